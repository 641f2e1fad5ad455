// The filter windows: the parameters form (a kind's properties, writing at once), the picker dialog
// (OK and Cancel), the list panel of a chain with its refusals shown as messages, and the filter
// page that hosts it.
#include "trelliq/channels/channel_filter_forms.h"

#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/uiaction.h>

#include "editor_fixture.h"
#include "platform/ui/scripted_ui.h"
#include "trelliq/channels/channel_editor_page_filter.h"
#include "trelliq/channels/channel_picker.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "setupvocab/vocabulary.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/grid/generic_model_editor.h"
#include "vork/grid/model_grid.h"
#include "testing/layout_table.h"
#include "vork/grid/tests/grid_layout_words.h"
#include "vork/gui/splitter.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/property/property_model.h"
#include "vork/widgets/combo_box.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/text_edit.h"

namespace {

using editortest::Fixture;

// Rows of the kind list as chooseKind() takes them and selectedKind() returns them. Other tests
// pass further rows (0, 1, 3, 4, 9) as bare numbers, so a change in the order of the kinds breaks
// more than these two.
constexpr int kRollingAverage = 7;
constexpr int kSampleAndHold = 8;

/// A filter page showing the channel "Speed" with two filters in front of it.
struct FilterFixture : Fixture
{
    // Members are initialised in this order, after the base Fixture that supplies frame and add().
    // The layouts have to be forgotten before the page is built, because a new page takes its
    // splitter sizes from the settings.
    editortest::ForgetLayouts forget { L"ChannelEditorPageFilter/splitter_x", L"ChannelEditorPageFilter/splitter_y" };
    ChannelEditorPageFilter* page = new ChannelEditorPageFilter(frame);
    UnifiedChannel* channel = add(L"Speed");

    // setChannel() turns the channel into a filter chain of one row, the channel itself. Each
    // addFilter() then puts one filter in front of it, so every test starts with filters in rows 0
    // and 1 and the channel in row 2. The flush delivers the setup's pending notifications, so
    // that the list model has all three rows.
    FilterFixture()
    {
        host(page);
        page->setChannel(guard(channel));
        panel()->addFilter();
        panel()->addFilter();
        doc.setup->flushNodeEvents();
    }
    ChannelFilterListPanel* panel() { return page->filterListPanel(); }
    // Valid only while the page shows a channel: without one the panel's model is null and this
    // would dereference it.
    ChannelFilter::ListModel& model() { return *panel()->model(); }
    SetupItemPtr filterItem(int row) { return model().at(row).channelItem(); }
    // Reads the kind back from the setup item, not from the form, so a test sees what was really
    // written.
    int kindOf(int row)
    {
        ChannelFilter::Item params;
        params.load(filterItem(row));
        return ChannelFilter::TypeModel::instance().indexOf(params);
    }
    // Replaces the whole selection through the grid, the way a user's click does, so the panel
    // reacts and the parameters form follows.
    void select(std::initializer_list<int> rows)
    {
        vork::ModelSelection selection;
        for (int r : rows)
            selection.add(vork::ModelIndex(r, 0));
        panel()->grid()->setSelection(selection);
    }
    std::vector<std::string> labels(vork::PropertyModel& properties)
    {
        std::vector<std::string> out;
        for (int r = 0; r < properties.rowCount(); ++r)
            out.push_back(properties.propertyAt(properties.index(r, 0))->label().utf8_string());
        return out;
    }
};

TEST(ChannelEditorPageFilter, ShowingItMakesAFilterOnce)
{
    Fixture f;
    auto* page = new ChannelEditorPageFilter(f.frame);
    f.host(page);
    UnifiedChannel* channel = f.add(L"Speed");
    // Taken after add(), so that the difference below counts only what setChannel() does: one
    // command for the first showing and none for the second.
    const int before = f.commands();
    page->setChannel(f.guard(channel));
    EXPECT_EQ(channel->getSensor()->tid(), TID_RATE_FILTER);
    EXPECT_EQ(f.commands(), before + 1);
    // A channel classified as a filter keeps its sensor.
    page->setChannel(f.guard(channel));
    EXPECT_EQ(f.commands(), before + 1);
    ASSERT_TRUE(page->filterListPanel()->model());
    EXPECT_EQ(page->filterListPanel()->model()->size(), 1); // the channel itself
    // No channel: no model.
    page->setChannel(vork::GuardedPtr<Channel>());
    // The form stays in place without a channel but is disabled, so callers have to check model()
    // before they use it.
    EXPECT_EQ(page->filterListPanel()->model(), nullptr);
    EXPECT_FALSE(page->filterListPanel()->paramsForm()->IsEnabled());
}

// Height beyond what both need is shared evenly by the chain's grid and the parameters form.
TEST(ChannelFilterListPanel, TheGridAndTheFormShareATallPanel)
{
    Fixture f;
    auto* panel = new ChannelFilterListPanel(f.frame, 0);
    f.frame->SetSize(wxSize(720, 1400));
    f.host(panel);
    // The new frame size reaches the panel through events, so the geometry is read only once the
    // panel has really grown.
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return panel->GetSize().y > 1200; }));
    ChannelFilter::ParamsForm* form = panel->paramsForm();
    const int formTop = form->GetPosition().y;
    const int formHeight = form->GetSize().y;
    const int gridBottom = panel->grid()->GetPosition().y + panel->grid()->GetSize().y;
    EXPECT_GT(formHeight, form->GetEffectiveMinSize().y);
    EXPECT_NEAR(formTop, panel->GetSize().y - formHeight, 1); // the form ends the panel
    // The space above the form (grid, buttons and gaps) and the form itself should be about equal.
    // On a panel 1300 high the tolerance is 1300 / 8 = 162, so the form may be between 569 and 731
    // high.
    EXPECT_NEAR(formHeight, formTop, panel->GetSize().y / 8);
    EXPECT_LT(gridBottom, formTop);
}

TEST(ChannelFilterListPanel, TwoFiltersShowThreeRowsAndTheRefusalsAreShown)
{
    FilterFixture f;
    ASSERT_EQ(f.model().size(), 3);
    // The last row is the channel's own item, not a copy or a placeholder. That is why it can
    // neither be moved nor removed.
    EXPECT_EQ(f.model().at(2).channelItem().get(), f.channel->getMainChannel()->item().get());
    // With rows 0 and 1 as filters and row 2 as the channel, moving row 1 down would push the
    // channel off the end, so it is refused with the same message as moving row 2 up. The first
    // row moving up has nowhere to go and does nothing, without a message.
    const struct
    {
        const char* name;
        std::vector<int> rows;
        int direction;
        const char* message;
    } cases[] = {
        { "second-last row down", { 1 }, 1, "Can't move the last item in a channel filter chain" },
        { "last row up", { 2 }, -1, "Can't move the last item in a channel filter chain" },
        { "two rows up", { 0, 1 }, -1, "Multiple selection not supported" },
        { "first row up", { 0 }, -1, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new one for each case, so that texts() holds only the message of this one move.
        platform::ui::ScriptedUi ui;
        vork::ModelSelection selection;
        for (int r : c.rows)
            selection.add(vork::ModelIndex(r, 0));
        f.panel()->grid()->setSelection(selection);
        const SetupItemPtr first = f.filterItem(0);
        f.panel()->moveSelection(c.direction);
        // A move would reach the model only with the setup's notifications. Without the flush the
        // check of row 0 could pass merely because the model is behind.
        f.doc.setup->flushNodeEvents();
        if (c.message)
            EXPECT_EQ(ui.texts(), std::vector<std::string> { c.message });
        else
            EXPECT_TRUE(ui.texts().empty());
        EXPECT_EQ(f.filterItem(0), first);
    }
    // A move that works: the rows follow the chain.
    const SetupItemPtr first = f.filterItem(0);
    // Row 0 can move down because row 1 is a filter too. The selection has to end on row 1, or a
    // second move would act on the wrong filter.
    f.select({ 0 });
    f.panel()->moveSelection(1);
    f.doc.setup->flushNodeEvents();
    EXPECT_EQ(f.filterItem(1), first);
    EXPECT_EQ(f.lastUndo(), "Change Filter Order");
    EXPECT_EQ(f.panel()->grid()->selection().sortedRows(), std::vector<int> { 1 });
}

// A cell of a row of the chain gets a kind picker; a row outside it gets no editor.
TEST(ChannelFilterListPanel, AnEditorIsMadeOnlyForARowOfTheChain)
{
    FilterFixture f;
    ASSERT_EQ(f.model().size(), 3);
    // The chain has rows 0 to 2, so 3 is the first row past its end and -1 is the row of an
    // invalid index.
    for (int row : { -1, 3, 7 }) {
        SCOPED_TRACE(row);
        EXPECT_EQ(f.panel()->createEditor(f.frame, &f.model(), vork::ModelIndex(row, 0), {}, nullptr), nullptr);
    }
    wxWindow* editor = f.panel()->createEditor(f.frame, &f.model(), vork::ModelIndex(0, 0), {}, nullptr);
    ASSERT_NE(dynamic_cast<ChannelFilter::Picker*>(editor), nullptr);
    // The editor was made by a direct call and not by the grid's own editing, so the test has to
    // destroy it.
    editor->Destroy();
}

/// The panel's list button with the given tip.
vork::gui::wx::Button* listButton(wxWindow* panel, const char* tip)
{
    // Looks only at direct children and tells the buttons apart by their tooltip, so a changed
    // tooltip makes this return null and the caller's assertion fail.
    for (wxWindow* child : panel->GetChildren())
        if (auto* b = dynamic_cast<vork::gui::wx::Button*>(child); b && b->GetToolTipText() == tip)
            return b;
    return nullptr;
}

// The Up and Down buttons move the selected filter one place and the selection with it.
TEST(ChannelFilterListPanel, UpAndDownButtonsMoveTheFilterOnePlace)
{
    FilterFixture f;
    vork::gui::wx::Button* up = listButton(f.panel(), "Up");
    vork::gui::wx::Button* down = listButton(f.panel(), "Down");
    ASSERT_TRUE(up && down);
    // The items are held by pointer, so the checks follow the filters themselves and not their row
    // numbers, which change with each move.
    const SetupItemPtr first = f.filterItem(0);
    const SetupItemPtr second = f.filterItem(1);
    f.select({ 1 });
    up->SendClick();
    f.doc.setup->flushNodeEvents();
    EXPECT_EQ(f.filterItem(0), second);
    EXPECT_EQ(f.filterItem(1), first);
    EXPECT_EQ(f.panel()->grid()->selection().sortedRows(), std::vector<int> { 0 });
    // Nothing is selected again here: Down acts on the selection that Up left on row 0. If the
    // selection had stayed on row 1, this click would try to move the other filter.
    down->SendClick();
    f.doc.setup->flushNodeEvents();
    EXPECT_EQ(f.filterItem(0), first);
    EXPECT_EQ(f.filterItem(1), second);
    EXPECT_EQ(f.panel()->grid()->selection().sortedRows(), std::vector<int> { 1 });
}

TEST(ChannelFilterListPanel, DraggingAFilterBelowAnotherReordersTheChain)
{
    // This test drives the real mouse pointer. Each step waits for its effect, because simulated
    // input arrives through the event queue and a later step would otherwise overtake it.
    FilterFixture f;
    const int rows = f.model().size();
    ASSERT_GE(rows, 3) << "filters, then the channel";
    // The last row is the channel, so the last filter is one above it: row 1 of 3.
    const int lastFilter = rows - 2;
    std::vector<SetupItem*> before;
    for (int r = 0; r < rows; ++r)
        before.push_back(f.filterItem(r).get());
    vork::gui::wx::AbstractModelGrid* grid = f.panel()->grid();
    // Screen coordinates mean something only once the viewport is on the screen.
    qor::testing::pumpUntil([grid] { return grid->viewport()->IsShownOnScreen(); });
    // Gives a screen point 20 pixels into the row, at a fraction of its height. In a row 20 high,
    // 0.5 is 10 pixels down, the middle, and 0.8 is 16 pixels down, in the lower part, which asks
    // for a drop below that row.
    auto point = [grid](int row, double fraction) {
        const wxRect r = grid->clientCellRect(row, 0);
        return grid->viewport()->ClientToScreen(wxPoint(r.x + 20, r.y + static_cast<int>(r.height * fraction)));
    };
    wxUIActionSimulator sim;
    // Waits until the pointer has arrived, so that a press or release after it happens at the
    // intended place.
    auto moveTo = [&sim](const wxPoint& p) {
        sim.MouseMove(p);
        qor::testing::pumpUntil([p] { return wxGetMousePosition() == p; });
    };
    // The row is selected by a full click first; the drag starts with a separate press on the row
    // that is already selected.
    moveTo(point(0, 0.5));
    sim.MouseClick();
    ASSERT_TRUE(qor::testing::pumpUntil([grid] { return grid->isCellSelected(0, 0); }));
    qor::testing::pumpFor(600); // the next press is no double click
    sim.MouseDown();
    // A short move with the button held takes the pointer away from the press point before the
    // long one, so that the press counts as a drag and not as a click.
    moveTo(point(0, 0.5) + wxPoint(0, 12));
    moveTo(point(lastFilter, 0.8));
    // One more pixel gives the grid another motion event over the target row, from which it can
    // place the drop marker.
    moveTo(point(lastFilter, 0.8) + wxPoint(1, 0));
    ASSERT_TRUE(qor::testing::pumpUntil([grid] { return grid->dropMarkerIndex().isValid(); }));
    // The marker names the row the filter is dropped at, here row 1, and not the channel's row
    // below it. A drop after the channel would break the rule that the channel ends the chain.
    EXPECT_EQ(grid->dropMarkerIndex().row(), lastFilter);
    vork::gui::wx::testing::saveScreenshot(f.frame, "filter_list_drag");
    sim.MouseUp();
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return f.filterItem(lastFilter).get() == before[0]; }))
        << "the first filter went below the last one";
    // Each filter after the first moves up one place: with three rows only r = 1 runs, and row 0
    // now holds what was in row 1.
    for (int r = 1; r <= lastFilter; ++r)
        EXPECT_EQ(f.filterItem(r - 1).get(), before[static_cast<std::size_t>(r)]) << "row " << r << " moved up";
    EXPECT_EQ(f.filterItem(rows - 1).get(), before.back()) << "the channel stays last";
    EXPECT_TRUE(grid->isCellSelected(lastFilter, 0)) << "the moved row stays selected";
    EXPECT_EQ(f.lastUndo(), "Change Filter Order");
}

TEST(ChannelFilterListPanel, RemovingEveryRowKeepsTheChannel)
{
    FilterFixture f;
    platform::ui::ScriptedUi ui;
    // The selection includes the channel's row. The two filters are removed all the same, the
    // channel is refused with a single message, and one undo brings both filters back, so the
    // removal is one step.
    f.select({ 0, 1, 2 });
    f.panel()->removeSelection();
    f.doc.setup->flushNodeEvents();
    EXPECT_EQ(ui.texts(), std::vector<std::string> { "Can't remove the last item in a channel filter chain" });
    EXPECT_EQ(f.model().size(), 1);
    EXPECT_EQ(f.lastUndo(), "Remove Filter");
    // Undo brings the filters back.
    f.doc.history.undo();
    f.doc.setup->flushNodeEvents();
    EXPECT_EQ(f.model().size(), 3);
}

TEST(ChannelFilterListPanel, TheFormFollowsOneSelectedRow)
{
    FilterFixture f;
    f.select({ 0 });
    EXPECT_TRUE(f.panel()->paramsForm()->IsEnabled());
    EXPECT_EQ(f.panel()->paramsForm()->item().channelItem(), f.filterItem(0));
    // Two selected rows have no common item to edit, so the form is disabled and also lets go of
    // its item. A form that kept the old item could still write to it.
    f.select({ 0, 1 });
    EXPECT_FALSE(f.panel()->paramsForm()->IsEnabled());
    EXPECT_FALSE(f.panel()->paramsForm()->item().channelItem());
    // Add selects the new filter's row.
    f.panel()->addFilter();
    f.doc.setup->flushNodeEvents();
    // Three rows from the fixture and the new one. The selection is then that single row, so the
    // form can edit the new filter straight away.
    EXPECT_EQ(f.model().size(), 4);
    EXPECT_EQ(f.panel()->grid()->selection().size(), 1);
    EXPECT_EQ(f.lastUndo(), "Add Filter");
    vork::gui::wx::testing::saveScreenshot(f.frame, "filter_page");
}

TEST(ChannelFilterParamsForm, ChoosingAKindShowsItsParametersAndWritesAtOnce)
{
    const struct
    {
        int kind;
        std::vector<std::string> labels;
    } cases[] = {
        { kSampleAndHold, { "Update Period [ms]" } },
        { kRollingAverage, { "Update Period [ms]", "Rolling Period [ms]" } },
        { 0, { "Reset Trigger", "Reset Source" } },
        { 3, { "Minimum", "Maximum" } },
        { 4, { "Max Rate [/s]" } },
        { 9, { "Fallback Value", "Timeout Value" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // A new fixture for each case, so that every kind is chosen on a newly added filter and no
        // parameter is left over from the case before.
        FilterFixture f;
        f.select({ 0 });
        ChannelFilter::ParamsForm& form = *f.panel()->paramsForm();
        const int before = f.commands();
        form.chooseKind(c.kind);
        EXPECT_EQ(f.labels(form.properties()), c.labels);
        EXPECT_EQ(f.kindOf(0), c.kind);
        // Choosing a kind is one command, however many values it sets, so a single undo takes it
        // back.
        EXPECT_EQ(f.commands(), before + 1);
    }
}

// A row outside the kinds chooses none, in the form and in the filter's dialog: nothing is shown for
// it and the filter keeps its kind.
TEST(ChannelFilterParamsForm, ARowOutsideTheKindsChoosesNone)
{
    FilterFixture f;
    f.select({ 0 });
    ChannelFilter::ParamsForm& form = *f.panel()->paramsForm();
    const int kind = f.kindOf(0);
    for (int row : { 1000, -1 }) {
        SCOPED_TRACE(row);
        // The form drops to no kind while the filter keeps its own, so selectedKind() and the
        // stored kind may differ after such a call.
        form.chooseKind(row);
        EXPECT_EQ(form.selectedKind(), -1);
        EXPECT_EQ(f.kindOf(0), kind);
    }
    ChannelFilter::Picker* picker = new ChannelFilter::Picker(f.frame, f.filterItem(0));
    // The answerer has to exist before openDialog(), which returns only when the dialog has ended;
    // the function given here runs while the dialog is open.
    vork::gui::wx::testing::DialogAnswerer answerer("filter_picker_outside", [](wxDialog* dialog) {
        auto* d = dynamic_cast<ChannelFilter::PickerDialog*>(dialog);
        ASSERT_NE(d, nullptr);
        // A valid kind comes first, so that the drop from one property to none shows the list
        // being emptied and not merely never filled.
        d->chooseKind(kSampleAndHold);
        EXPECT_EQ(d->properties().rowCount(), 1);
        d->chooseKind(1000);
        EXPECT_EQ(d->selectedKind(), -1);
        EXPECT_EQ(d->properties().rowCount(), 0);
        vork::gui::wx::testing::clickButton(dialog, wxID_CANCEL);
    });
    picker->openDialog();
    EXPECT_EQ(answerer.count(), 1);
    EXPECT_EQ(f.kindOf(0), kind);
    picker->Destroy();
}

// A filter's editor in the chain (F2 on its row) reaches its "..." by the keyboard: F4, Alt+Down
// and Alt+Up open Configure Filter from the field; a plain Down does not.
TEST(ChannelFilterListPanel, TheEditorsKeysOpenConfigureFilter)
{
    const struct
    {
        const char* name;
        int key;
        int modifiers;
        bool opens;
    } cases[] = {
        { "F4", WXK_F4, wxMOD_NONE, true },
        { "Alt+Down", WXK_DOWN, wxMOD_ALT, true },
        { "Alt+Up", WXK_UP, wxMOD_ALT, true },
        { "Down", WXK_DOWN, wxMOD_NONE, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FilterFixture f;
        f.select({ 0 });
        vork::gui::wx::AbstractModelGrid* grid = f.panel()->grid();
        grid->SetFocus();
        wxUIActionSimulator sim;
        const wxRect r = grid->GetScreenRect();
        sim.MouseMove(r.x + r.width / 2, r.y + r.height / 2);
        // Simulated keys go to whichever window has the keyboard, so the focus is made sure of
        // here, and again below for the editor's field.
        ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(grid->viewport()));
        sim.Char(WXK_F2);
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return grid->editor() != nullptr; }, 2000));
        auto* picker = dynamic_cast<ChannelFilter::Picker*>(grid->editor());
        ASSERT_NE(picker, nullptr);
        ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(picker->edit()));
        vork::gui::wx::testing::saveScreenshot(f.frame, std::string("filter_editor_keys_") + c.name);
        std::vector<std::string> titles;
        vork::gui::wx::testing::DialogAnswerer answerer(std::string("filter_editor_keys_") + c.name, [&](wxDialog* dialog) {
            titles.push_back(dialog->GetTitle().ToStdString());
            vork::gui::wx::testing::clickButton(dialog, wxID_CANCEL);
        });
        sim.Char(c.key, c.modifiers);
        // An expected dialog may take up to 3 seconds, and the wait ends as soon as its title is
        // noted. For a plain Down nothing will come, so half a second of silence counts as proof.
        qor::testing::pumpUntil([&] { return !titles.empty(); }, c.opens ? 3000 : 500);
        if (c.opens)
            EXPECT_EQ(titles, std::vector<std::string> { "Configure Filter" });
        else
            EXPECT_TRUE(titles.empty());
        // Ends the edit while this case's grid still exists; the short pump lets what is still
        // queued for the editor run before the fixture goes.
        grid->endEdit(vork::CloseEditorAction::Cancel);
        qor::testing::pumpFor(20);
    }
}

// A number parameter takes a text that reads as a number, and nothing else: an empty text or one
// that does not read keeps the value it had.
TEST(ChannelFilterParamsForm, ANumberParameterTakesOnlyTextsThatReadAsNumbers)
{
    FilterFixture f;
    f.select({ 0 });
    ChannelFilter::ParamsForm& form = *f.panel()->paramsForm();
    form.chooseKind(3); // a limit: minimum and maximum
    f.doc.setup->flushNodeEvents();
    ASSERT_EQ(form.properties().rowCount(), 2);
    vork::Property* minimum = form.properties().propertyAt(form.properties().index(0, 0));
    // The texts are typed one after another into the same property, so each expected value depends
    // on the rows before it. After 1e3 is stored as 1000, the unreadable x1 leaves 1000. The last
    // row shows that 0 is taken as a number and not as an empty value.
    const struct
    {
        const wchar_t* text;
        const char* shown;
    } typed[] = {
        { L"-2.5", "-2.5" },
        { L"abc", "-2.5" },
        { L"", "-2.5" },
        { L"1e3", "1000" },
        { L"x1", "1000" },
        { L"0", "0" },
    };
    for (const auto& t : typed) {
        SCOPED_TRACE(vork::String(t.text).utf8_string());
        minimum->setValueText(t.text);
        EXPECT_EQ(minimum->valueText().utf8_string(), t.shown);
    }
}

TEST(ChannelFilterParamsForm, ARollingPeriodIsWrittenAtOnce)
{
    FilterFixture f;
    f.select({ 0 });
    ChannelFilter::ParamsForm& form = *f.panel()->paramsForm();
    form.chooseKind(kRollingAverage);
    f.doc.setup->flushNodeEvents();
    ASSERT_EQ(form.properties().rowCount(), 2);
    vork::Property* rolling = form.properties().propertyAt(form.properties().index(1, 0));
    rolling->setValueText(L"250");
    // The period is stored on the item behind this reference, not on the filter's item, which
    // holds the reset trigger directly.
    SetupItemPtr sensor = f.filterItem(0)->getReference(65);
    ASSERT_TRUE(sensor);
    EXPECT_EQ(sensor->getValueT<std::uint16_t>(VID_ROLLING_PERIOD, 0), 250);
    EXPECT_EQ(rolling->valueText().utf8_string(), "250");
    // A text that does not read changes nothing; a period beyond the limit is kept at it.
    const int before = f.commands();
    rolling->setValueText(L"soon");
    EXPECT_EQ(f.commands(), before);
    // Unlike an unreadable text, a number that is too large is still written, but as 5000. That
    // makes it a step of its own, which the undo below takes back to 250.
    rolling->setValueText(L"9000");
    EXPECT_EQ(sensor->getValueT<std::uint16_t>(VID_ROLLING_PERIOD, 0), 5000);
    // Undo reaches the form through the setup.
    f.doc.history.undo();
    f.doc.setup->flushNodeEvents();
    // The same property object is read after the undo: the form must refresh its properties in
    // place, since replacing them would leave this pointer dangling.
    EXPECT_EQ(rolling->valueText().utf8_string(), "250");
    // The largest 16-bit number still reads (and is kept at the limit); one more does not.
    const struct
    {
        const wchar_t* text;
        int stored;
    } typed[] = { { L"65535", 5000 }, { L"65536", 250 } };
    // Each case goes back to 250 first, as the one before may have left 5000. 65535 reads and is
    // limited to 5000, while 65536 is refused as a whole and 250 stays; cut to 16 bits it would
    // have become 0.
    for (const auto& t : typed) {
        SCOPED_TRACE(vork::String(t.text).utf8_string());
        rolling->setValueText(L"250");
        rolling->setValueText(t.text);
        EXPECT_EQ(sensor->getValueT<std::uint16_t>(VID_ROLLING_PERIOD, 0), t.stored);
    }
}

// The reset trigger is picked from its five names in alphabetical order; a pick is written at once.
TEST(ChannelFilterParamsForm, TheResetTriggerIsPickedFromItsNames)
{
    FilterFixture f;
    f.select({ 0 });
    ChannelFilter::ParamsForm& form = *f.panel()->paramsForm();
    form.chooseKind(0); // minimum since reset
    f.doc.setup->flushNodeEvents();
    auto* trigger = dynamic_cast<ChannelFilter::ParameterProperty*>(form.properties().propertyAt(form.properties().index(0, 0)));
    ASSERT_TRUE(trigger);
    std::vector<std::string> names;
    for (const vork::String& name : trigger->choices())
        names.push_back(name.utf8_string());
    EXPECT_EQ(names, (std::vector<std::string> { "Any Edge", "Falling Edge", "Level: OFF", "Level: ON", "Rising Edge" }));
    EXPECT_EQ(trigger->valueText().utf8_string(), "Rising Edge");

    wxWindow* editor = trigger->createEditor(&form.properties(), f.frame);
    auto* box = dynamic_cast<vork::gui::wx::ComboBox*>(editor);
    ASSERT_TRUE(box);
    // The position in the box is that in the sorted names and not the stored number: Rising Edge
    // is at position 4 but is stored as 0, and Any Edge is at position 0 but is stored as 4.
    EXPECT_EQ(box->GetSelection(), 4);
    const int before = f.commands();
    box->notifySelection(0);
    // The default of 99 is no trigger's number, so a value that was never written cannot pass for
    // a valid one.
    EXPECT_EQ(f.filterItem(0)->getValueT<std::uint16_t>(VID_RESET_TYPE, 99), ChannelFilter::AnyEdge);
    EXPECT_EQ(trigger->valueText().utf8_string(), "Any Edge");
    EXPECT_EQ(f.commands(), before + 1);
    editor->Destroy();

    // Typed: a name in any case, or the trigger's number up to 4; other texts (also a number beyond
    // 16 bits) change nothing.
    const struct
    {
        const wchar_t* text;
        int stored;
    } typed[] = {
        { L"falling edge", ChannelFilter::FallingEdge },
        { L"4", ChannelFilter::AnyEdge },
        { L"5", ChannelFilter::AnyEdge },
        { L"0", ChannelFilter::RisingEdge },
        { L"3", ChannelFilter::LevelOff },
        { L"", ChannelFilter::LevelOff },
        { L"65536", ChannelFilter::LevelOff },
        { L"edge", ChannelFilter::LevelOff },
    };
    // The cases build on each other: 5 leaves the Any Edge set by 4, and the last three leave the
    // Level: OFF set by 3. Typed numbers are the stored ones, not positions in the list. 65536 cut
    // to 16 bits would be 0 and wrongly choose Rising Edge, and part of a name, such as edge,
    // matches nothing.
    for (const auto& t : typed) {
        SCOPED_TRACE(vork::String(t.text).utf8_string());
        trigger->setValueText(t.text);
        EXPECT_EQ(f.filterItem(0)->getValueT<std::uint16_t>(VID_RESET_TYPE, 99), t.stored);
    }
}

// The reset source is picked from the setup's channels; the pick is written at once, one undo step.
TEST(ChannelFilterParamsForm, TheResetSourceIsPickedFromTheChannels)
{
    FilterFixture f;
    UnifiedChannel* reset = f.add(L"Lap Reset");
    f.select({ 0 });
    ChannelFilter::ParamsForm& form = *f.panel()->paramsForm();
    form.chooseKind(1); // maximum since reset
    f.doc.setup->flushNodeEvents();
    vork::Property* source = form.properties().propertyAt(form.properties().index(1, 0));
    ASSERT_TRUE(source);
    EXPECT_TRUE(source->isEditable());
    EXPECT_EQ(source->valueText().utf8_string(), "");
    wxWindow* editor = source->createEditor(&form.properties(), f.frame);
    auto* picker = dynamic_cast<ChannelPicker*>(editor);
    ASSERT_TRUE(picker);
    const int before = f.commands();
    // Setting the channel on the picker stands for the user's pick; the property has to store it
    // without a further call.
    picker->setChannel(f.guard(reset));
    f.doc.setup->flushNodeEvents();
    SetupItemPtr stored = f.filterItem(0)->getReference(67);
    ASSERT_TRUE(stored);
    // The reference points at the very item the picker holds, so the source shows that item's
    // name.
    EXPECT_EQ(stored, picker->channelItem());
    EXPECT_EQ(f.commands(), before + 1);
    EXPECT_EQ(source->valueText(), stored->name());
    editor->Destroy();
    // Undo takes the reference back.
    f.doc.history.undo();
    f.doc.setup->flushNodeEvents();
    // The undo has to remove the reference altogether, since before the pick there was none.
    EXPECT_FALSE(f.filterItem(0)->getReference(67));
}

TEST(ChannelFilterParamsForm, AnItemSelectsItsKind)
{
    FilterFixture f;
    f.select({ 0 });
    f.panel()->paramsForm()->chooseKind(kRollingAverage);
    f.select({ 1 });
    // The form has to take its kind from the newly selected filter and not keep the one last
    // chosen for row 0.
    EXPECT_NE(f.panel()->paramsForm()->selectedKind(), kRollingAverage);
    // Rolling modifier 2 is the average, not the minimum of the same sensor type.
    f.select({ 0 });
    EXPECT_EQ(f.panel()->paramsForm()->selectedKind(), kRollingAverage);
    EXPECT_EQ(f.panel()->paramsForm()->kindGrid()->selection().sortedRows(), std::vector<int> { kRollingAverage });
    // The combo form shows the same.
    ChannelFilter::ParamsForm combo(f.frame, 1);
    // This form gets its item directly, with no panel around it. It lives on the stack and is
    // declared after the fixture, so it is destroyed before its parent frame, which would
    // otherwise try to delete it as a child.
    combo.setItem(f.filterItem(0));
    EXPECT_EQ(combo.selectedKind(), kRollingAverage);
    EXPECT_EQ(combo.properties().rowCount(), 2);
}

// A list of kinds chooses one kind, in the form and in the filter's dialog: Shift with an arrow key
// moves to the next kind instead of widening the selection.
TEST(ChannelFilterParamsForm, ShiftAndAnArrowKeyChooseTheNextKindAlone)
{
    editortest::ForgetLayouts forget({ L"ChannelFilter/PickerDialog/geometry", L"ChannelFilter/PickerDialog/splitter" });
    FilterFixture f;
    f.select({ 0 });
    ChannelFilter::ParamsForm& form = *f.panel()->paramsForm();
    // The dialog edits row 1 while the form edits row 0, so that neither changes the filter the
    // other one shows.
    auto* dialog = new ChannelFilter::PickerDialog(f.frame, f.filterItem(1));
    dialog->Show();
    qor::testing::pumpFor(20);
    for (vork::gui::wx::ModelGridAuto* grid : { form.kindGrid(), dialog->kindGrid() }) {
        SCOPED_TRACE(grid == form.kindGrid() ? "form" : "dialog");
        grid->setSelection(vork::ModelSelection(vork::ModelIndex(kRollingAverage, 0)));
        ASSERT_EQ(grid->selection().sortedRows(), std::vector<int> { kRollingAverage });
        // The key event is handed straight to the viewport, so no keyboard focus is needed. From
        // row 7 the selection must become row 8 alone; a widened one would be rows 7 and 8.
        wxKeyEvent down(wxEVT_KEY_DOWN);
        down.m_keyCode = WXK_DOWN;
        down.m_shiftDown = true;
        grid->viewport()->GetEventHandler()->ProcessEvent(down);
        EXPECT_EQ(grid->selection().sortedRows(), std::vector<int> { kSampleAndHold });
    }
    // The form writes a kind as soon as its row is selected, so the arrow key alone has changed
    // filter 0. The dialog only shows the new kind's properties, as it writes on OK.
    EXPECT_EQ(f.kindOf(0), kSampleAndHold);
    EXPECT_EQ(f.labels(dialog->properties()), std::vector<std::string> { "Update Period [ms]" });
    delete dialog;
}

TEST(ChannelFilterPickerDialog, OkWritesAndCancelLeavesTheFilter)
{
    const struct
    {
        const char* name;
        int button;
        int chosen;
        int kind;
    } cases[] = {
        { "cancel", wxID_CANCEL, kSampleAndHold, -1 },
        { "ok", wxID_OK, kSampleAndHold, kSampleAndHold },
        { "ok first kind", wxID_OK, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FilterFixture f;
        const int kind = f.kindOf(0);
        // The chosen kind must differ from the present one, or a Cancel that wrote and an OK that
        // did not would both go unnoticed.
        ASSERT_NE(kind, c.chosen);
        ChannelFilter::Picker* picker = new ChannelFilter::Picker(f.frame, f.filterItem(0));
        int changed = 0;
        picker->changed.connect(picker, [&changed] { ++changed; });
        const int before = f.commands();
        vork::gui::wx::testing::DialogAnswerer answerer(std::string("filter_picker_") + c.name, [&c](wxDialog* dialog) {
            auto* d = dynamic_cast<ChannelFilter::PickerDialog*>(dialog);
            ASSERT_NE(d, nullptr);
            d->chooseKind(c.chosen);
            // The period is typed while the dialog is open. It must reach the setup only with OK,
            // and in the same command as the kind.
            if (c.chosen == kSampleAndHold) {
                ASSERT_EQ(d->properties().rowCount(), 1);
                d->properties().propertyAt(d->properties().index(0, 0))->setValueText(L"40");
            }
            vork::gui::wx::testing::clickButton(dialog, c.button);
        });
        picker->openDialog();
        EXPECT_EQ(answerer.count(), 1);
        EXPECT_EQ(answerer.titles(), std::vector<std::string> { "Configure Filter" });
        // The signal comes once after Cancel too, so a listener cannot take it as a sign that
        // something was written.
        EXPECT_EQ(changed, 1);
        if (c.kind < 0) {
            EXPECT_EQ(f.kindOf(0), kind);
            EXPECT_EQ(f.commands(), before);
        } else {
            EXPECT_EQ(f.kindOf(0), c.kind);
            if (c.kind == kSampleAndHold) {
                EXPECT_EQ(f.filterItem(0)->getReference(65)->getValueT<std::uint16_t>(VID_UPDATE_PERIOD, 0), 40);
            }
            EXPECT_EQ(f.commands(), before + 1);
        }
        picker->Destroy();
    }
}

// The filter's dialog with a sample-and-hold chosen, and the chain's window with its drop-down kinds.
TEST(ChannelFilterPickerDialog, LayoutTable)
{
    // A size or splitter position kept from an earlier run would change the layout that is
    // compared with the stored tables.
    editortest::ForgetLayouts forget({ L"ChannelFilter/PickerDialog/geometry", L"ChannelFilter/PickerDialog/splitter",
        L"ChannelFilterListDialog/geometry3" });
    FilterFixture f;
    auto* dialog = new ChannelFilter::PickerDialog(f.frame, f.filterItem(0));
    dialog->chooseKind(kSampleAndHold);
    dialog->Show();
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*dialog, QOR_TEST_DATA "/layouts/channel_filter_picker_dialog.txt"));
    delete dialog;

    const InputModifierChain chain(f.channel->getMainChannel()->item(), 1);
    auto* picker = new ChannelFilterListPicker(f.frame, chain);
    // This call returns while its window stays open, unlike the one of ChannelFilter::Picker, so
    // the test can look at the window and has to close it itself.
    picker->openDialog();
    ASSERT_NE(picker->dialog(), nullptr);
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*picker->dialog(), QOR_TEST_DATA "/layouts/channel_filter_list_dialog.txt"));
    // closeWhenHidden() closes the window once the picker is hidden. The pump then lets the
    // closing finish before the picker is destroyed.
    picker->Hide();
    picker->closeWhenHidden();
    qor::testing::pumpFor(20);
    picker->Destroy();
}

// The dialog keeps its size in the application's settings when it is given none of its own.
TEST(ChannelFilterPickerDialog, ItsSizeSurvivesReopening)
{
    editortest::ForgetLayouts forget({ L"ChannelFilter/PickerDialog/geometry", L"ChannelFilter/PickerDialog/splitter" });
    FilterFixture f;
    auto* first = new ChannelFilter::PickerDialog(f.frame, f.filterItem(0));
    // An uneven step away from the default size, so that a second dialog opening at its default
    // cannot pass the test.
    const wxSize wanted = first->GetSize() + wxSize(77, 55);
    first->SetSize(wanted);
    ASSERT_EQ(first->GetSize(), wanted);
    // The first dialog is gone before the second is made, so the size can reach it only through
    // the settings.
    delete first;
    auto* again = new ChannelFilter::PickerDialog(f.frame, f.filterItem(0));
    EXPECT_EQ(again->GetSize(), wanted);
    delete again;
}

// A new page's splitters give their first panes a width and leave the second panes free, and are
// kept so.
TEST(ChannelEditorPageFilter, FirstSplittersLeaveTheSecondPanesFree)
{
    FilterFixture f;
    // The widths are given before scaling. At a scale of 150% the first pane of 600 becomes 900
    // and the saved state reads 900,-1, where -1 marks the second pane as free. If both were
    // fixed, the second could no longer take up a change of the window's size.
    const struct
    {
        const char* name;
        vork::gui::wx::SplitterLayout* splitter;
        int first;
    } cases[] = {
        { "side by side", f.page->splitterX(), 600 },
        { "one above the other", f.page->splitterY(), 320 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int first = static_cast<int>(vork::gui::wx::dpiScale(f.page, c.first));
        EXPECT_EQ(c.splitter->firstSize(), first);
        EXPECT_EQ(c.splitter->saveState(), vork::String::number(first) + L",-1");
    }
}

TEST(ChannelEditorPageFilter, SplittersSurviveReopening)
{
    FilterFixture f;
    f.page->splitterX()->setSizes(333, -1);
    f.page->splitterY()->setSizes(222, -1);
    // A child window is deleted at once by Destroy(), so from here on the fixture's page pointer,
    // and panel() and model() with it, must not be used.
    f.page->Destroy();
    // No channel is set on the new page: the sizes have to be restored by its constructor alone.
    auto* again = new ChannelEditorPageFilter(f.frame);
    EXPECT_EQ(again->splitterX()->firstSize(), 333);
    EXPECT_EQ(again->splitterY()->firstSize(), 222);
}

TEST(ChannelFilterListPicker, SummaryOfTheChainAndItsWindow)
{
    FilterFixture f;
    const InputModifierChain chain(f.channel->getMainChannel()->item(), 1);
    auto* picker = new ChannelFilterListPicker(f.frame, chain);
    // The picker joins the frame's sizer so that it gets a real size, which the height check below
    // depends on.
    f.frame->GetSizer()->Add(picker, 0, wxEXPAND);
    f.frame->Layout();
    qor::testing::pumpFor(30);
    EXPECT_EQ(picker->textField()->getValue().utf8_string(), "Multiple Filters");
    EXPECT_EQ(picker->button()->GetLabel().utf8_string(), "\u2026");
    // the summary field is laid out a whole line of text high
    EXPECT_GE(picker->textField()->GetSize().y, vork::gui::wx::textHeight());
    // One filter, a rolling average: its kind's name.
    f.select({ 0 });
    f.panel()->removeSelection();
    f.doc.setup->flushNodeEvents();
    // After the removal row 0 is the former second filter. It is selected explicitly, so that the
    // form edits it.
    f.select({ 0 });
    f.panel()->paramsForm()->chooseKind(kRollingAverage);
    // The kind was changed through the page's panel, so the summary is refreshed by hand here. A
    // change made in the picker's own window, further down, updates the field without this call.
    picker->updateText();
    EXPECT_EQ(picker->textField()->getValue().utf8_string(), "Rolling Average");
    EXPECT_EQ(ChannelFilterListPicker::summaryOf(InputModifierChain()).first, vork::String());

    // The window: the chain's panel with the drop-down kinds; opened once.
    picker->openDialog();
    ChannelFilterListDialog* dialog = picker->dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetTitle().utf8_string(), "Input Filter");
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_NE(dialog->panel()->paramsForm()->kindCombo(), nullptr);
    ASSERT_NE(dialog->panel()->model(), nullptr);
    // One filter is left, and the channel's row counts as well.
    EXPECT_EQ(dialog->panel()->model()->size(), 2);
    picker->openDialog();
    EXPECT_EQ(picker->dialog(), dialog);
    int changed = 0;
    picker->changed.connect(picker, [&changed] { ++changed; });
    dialog->panel()->addFilter();
    f.doc.setup->flushNodeEvents();
    // Only that the picker signals the change is asked for; how often it does so for one added
    // filter is left open.
    EXPECT_GT(changed, 0);
    EXPECT_EQ(picker->textField()->getValue().utf8_string(), "Multiple Filters");
    qor::testing::pumpFor(30);
    vork::gui::wx::testing::saveScreenshot(dialog, "filter_list_dialog");

    // Hidden with its row: the window closes.
    picker->Hide();
    picker->closeWhenHidden();
    // The picker forgets its window at once, before any events are handled, so a later
    // openDialog() would not be given a window that is closing.
    EXPECT_EQ(picker->dialog(), nullptr);
    qor::testing::pumpFor(20);
    picker->Destroy();
}

} // namespace
