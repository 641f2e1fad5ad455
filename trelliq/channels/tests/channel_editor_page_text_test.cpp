// The text page: the conversion to a text sensor, the form it opens in, switching forms (with the
// simplify question answered both ways, the box clicked with the pointer), typing into the grid,
// add and remove, and the layout kept across pages.
#include "trelliq/channels/channel_editor_page_text.h"

#include <gtest/gtest.h>

#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/uiaction.h>

#include "editor_fixture.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "setupvocab/vocabulary.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/grid/grid_axis.h"
#include "vork/grid/generic_model_editor.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/splitter.h"
#include "vork/gui/task_button.h"
#include "vork/gui/task_dialog.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/text_edit.h"

namespace {

using editortest::Fixture;

// One entry of a text sensor as the tests write it. The braces in the test tables fill the fields
// by position, so { 4, 1, "four" } is mask 4 with priority 1; changing the order of the fields
// would change every table without necessarily failing to compile.
struct Entry
{
    std::uint32_t mask;
    std::uint16_t priority;
    const char* text;
};

// Hosts a text page on its own, without the channel editor around it. The members are made in the
// order they are declared, so the stored layouts are dealt with before the page is built, and the
// page has its frame from the base class. The page belongs to its parent window, which is why the
// fixture holds a plain pointer and deletes nothing.
struct TextFixture : Fixture
{
    editortest::ForgetLayouts forget { L"ChannelEditorPageText/splitter/main", L"ChannelEditorPageText/table" };
    ChannelEditorPageText* page = new ChannelEditorPageText(frame);
    UnifiedChannel* channel = add(L"Gear");

    // The page is hosted but has no channel yet. A test gives it one through show() or
    // setChannel(), so it can count the commands that this step makes.
    TextFixture() { host(page); }
    /// Gives the channel a text sensor with these entries (and a stored mode when not -1), then
    /// shows it.
    void show(std::initializer_list<Entry> entries, int mode = -1)
    {
        {
            // The scope ends with the inner block, before the page gets the channel, so the page
            // meets a finished sensor and the preparing writes are not mixed with its own.
            SetupUndoScope scope(*doc.setup, L"text sensor");
            SetupItemPtr sensor = channel->setSensorType(TID_BIT_STRING);
            for (const Entry& e : entries) {
                // Index -1 puts the entry after those already there. The expected strings of
                // entries() rely on the items standing in the order of the list.
                SetupItemPtr item = sensor->insertChild(TID_GROUP, -1);
                item->insertValueT<std::uint32_t>(VID_LONG_BITMASK, e.mask);
                item->insertValueT<std::uint16_t>(VID_PRIORITY, e.priority);
                item->insertUtf16(VID_VARSTR, vork::String(e.text));
            }
            // Mode 0 is stored for the advanced form and 1 for the simple one. With -1 no value is
            // written, and the page has to work the form out from the entries.
            if (mode >= 0)
                sensor->insertValueT<std::uint8_t>(VID_KEY_ID, static_cast<std::uint8_t>(mode));
        }
        page->setChannel(guard(channel));
    }
    // Joins the column titles of the model the grid shows at the moment, which is how the tests
    // tell the forms apart: "Value,Text" is the simple one and "Mask,Priority,Text" the advanced
    // one. A grid without a model gives an empty string.
    std::string titles()
    {
        std::string out;
        vork::Model* m = page->grid()->model();
        for (int c = 0; m && c < m->columnCount(); ++c)
            out += (out.empty() ? "" : ",") + m->columnTitle(c).utf8_string();
        return out;
    }
    // Lists the entries as value/priority pairs, such as "1/2 2/1". It reads the setup items and
    // not the grid's model, so the grid's trailing empty row does not appear and changes are seen
    // without flushing events first.
    std::string entries()
    {
        std::string out;
        for (const SetupItemPtr& item : textSensorItems(page->sensorItem().get())) {
            const BitStringItem row(item);
            out += (out.empty() ? "" : " ") + std::to_string(row.value()) + "/" + std::to_string(row.priority());
        }
        return out;
    }
    /// Clicks the Advanced box with the pointer.
    void clickAdvanced()
    {
        // The simulator works in screen coordinates, so the point is converted from the box's own.
        // It lies 8 pixels in from the left edge at half the height, which hits the box even when
        // its window is wider than its label.
        wxWindow* box = page->advancedBox();
        const wxPoint centre = box->ClientToScreen(wxPoint(8, box->GetClientSize().y / 2));
        wxUIActionSimulator sim;
        sim.MouseMove(centre);
        // Simulated pointer input is handled when the event loop runs. The move is let through
        // before the click, and the longer wait after the click gives the page time to react,
        // including to a question it opens.
        qor::testing::pumpFor(30);
        sim.MouseClick();
        qor::testing::pumpFor(60);
    }
};

TEST(ChannelEditorPageText, ShowingItMakesATextSensor)
{
    TextFixture f;
    const int before = f.commands();
    // The channel has no text sensor here, so handing it to the page is what converts it. The
    // count below allows exactly one command for the conversion.
    f.page->setChannel(f.guard(f.channel));
    ASSERT_TRUE(f.page->sensorItem());
    EXPECT_EQ(f.page->sensorItem()->tid(), TID_BIT_STRING);
    EXPECT_EQ(f.commands(), before + 1);
    // Without entries: one empty row, the simple form.
    EXPECT_FALSE(f.page->advancedBox()->GetValue());
    // The models are compared by address: the grid has to show the page's own simple model, not
    // another one with the same titles.
    EXPECT_EQ(f.page->shownModel(), &f.page->simpleModel());
    EXPECT_EQ(f.titles(), "Value,Text");
    EXPECT_EQ(f.page->grid()->model()->rowCount(), 1);
    vork::gui::wx::testing::saveScreenshot(f.frame, "text_page_empty");
}

// Without a stored mode the form follows from the order of the entries. Masks 1, 2, 4 with
// priorities 3, 2, 1 open simple, because the larger mask has the smaller priority number; masks
// 1, 2 with priorities 1, 2 run the other way and open advanced. A stored mode wins over the
// order, which the last two cases show in both directions.
TEST(ChannelEditorPageText, TheFormItOpensIn)
{
    const struct
    {
        const char* name;
        std::vector<Entry> entries;
        int mode;
        bool advanced;
    } cases[] = {
        { "masks 1 2 4 by priorities 3 2 1", { { 1, 3, "a" }, { 2, 2, "b" }, { 4, 1, "c" } }, -1, false },
        { "masks 1 2 by priorities 1 2", { { 1, 1, "a" }, { 2, 2, "b" } }, -1, true },
        { "stored simple keeps an order that is not", { { 1, 1, "a" }, { 2, 2, "b" } }, 1, false },
        { "stored advanced keeps an order that is", { { 4, 1, "a" }, { 2, 2, "b" } }, 0, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextFixture f;
        {
            // The items get a mask and a priority but no text, so the expected forms rest on those
            // two numbers and the stored mode. The writing is done here and not through show(),
            // because the command count has to be taken between it and setChannel().
            SetupUndoScope scope(*f.doc.setup, L"text sensor");
            SetupItemPtr sensor = f.channel->setSensorType(TID_BIT_STRING);
            for (const Entry& e : c.entries) {
                SetupItemPtr item = sensor->insertChild(TID_GROUP, -1);
                item->insertValueT<std::uint32_t>(VID_LONG_BITMASK, e.mask);
                item->insertValueT<std::uint16_t>(VID_PRIORITY, e.priority);
            }
            if (c.mode >= 0)
                sensor->insertValueT<std::uint8_t>(VID_KEY_ID, static_cast<std::uint8_t>(c.mode));
        }
        const int before = f.commands();
        f.page->setChannel(f.guard(f.channel));
        EXPECT_EQ(f.commands(), before); // opening writes nothing
        EXPECT_EQ(f.page->advancedBox()->GetValue(), c.advanced);
        EXPECT_EQ(f.titles(), c.advanced ? "Mask,Priority,Text" : "Value,Text");
        // The grid has one row more than there are entries, the trailing row for a new one: three
        // entries give four rows.
        EXPECT_EQ(f.page->grid()->model()->rowCount(), static_cast<int>(c.entries.size()) + 1);
    }
}

// Entries 1/1 and 2/2 do not fit the simple form, so clearing the box has to ask first.
// Simplifying keeps the masks and the order of the items and renumbers the priorities so that the
// larger mask comes first: 1/1 2/2 becomes 1/2 2/1. Cancelling leaves the entries as they were and
// the box ticked again.
TEST(ChannelEditorPageText, ClearingAdvancedAsksToSimplify)
{
    const struct
    {
        const char* name;
        const char* button;
        bool advanced;
        const char* entries;
    } cases[] = {
        { "simplify", "Simplify", false, "1/2 2/1" },
        { "cancel", "Cancel", true, "1/1 2/2" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextFixture f;
        // No mode is stored, so the page opens in the advanced form by the order alone. The
        // assertion after this matters because the click toggles the box: from a cleared box it
        // would ask nothing.
        f.show({ { 1, 1, "one" }, { 2, 2, "two" } });
        ASSERT_TRUE(f.page->advancedBox()->GetValue());
        const int before = f.commands();
        std::string heading;
        // the answer is the id of the command link the user reads (a click ends the dialog with it)
        vork::gui::wx::testing::DialogAnswerer answerer(std::string("text_simplify_") + c.name, [&c](wxDialog* dialog) {
            // The callback runs while the dialog is modal, inside the pumping of clickAdvanced(),
            // so the answerer has to exist before the click.
            auto* task = dynamic_cast<vork::gui::wx::TaskDialog*>(dialog);
            if (task)
                for (vork::gui::wx::TaskButton* button : task->commandButtons())
                    if (button->content().title == vork::String(c.button)) {
                        // Returning here keeps a found button from running on into the failure
                        // below.
                        dialog->EndModal(button->GetId());
                        return;
                    }
            ADD_FAILURE() << "no command link " << c.button;
            // The dialog is ended even when the wanted link is missing. Otherwise the modal loop
            // would go on and the test would hang instead of failing.
            dialog->EndModal(wxID_CANCEL);
        });
        f.clickAdvanced();
        // This has to be an assertion that stops the test, since front() below needs at least one
        // title.
        ASSERT_EQ(answerer.count(), 1);
        EXPECT_EQ(answerer.titles().front(), "Text Channel");
        EXPECT_EQ(f.page->advancedBox()->GetValue(), c.advanced);
        EXPECT_EQ(f.entries(), c.entries);
        if (c.advanced) {
            EXPECT_EQ(f.commands(), before);
            EXPECT_EQ(f.titles(), "Mask,Priority,Text");
        } else {
            // The fallback 9 is neither of the two modes, so a value that was not stored fails the
            // comparison instead of passing for one.
            EXPECT_EQ(f.page->sensorItem()->getValueT<std::uint8_t>(VID_KEY_ID, 9), 1);
            EXPECT_EQ(f.titles(), "Value,Text");
            EXPECT_EQ(f.lastUndo(), "Change advanced channel text mode");
        }
    }
}

TEST(ChannelEditorPageText, TickingAdvancedStoresTheForm)
{
    TextFixture f;
    // Mask 4 has priority 1 and mask 2 priority 2, an order the simple form can hold, so the page
    // opens simple without a stored mode.
    f.show({ { 4, 1, "four" }, { 2, 2, "two" } });
    ASSERT_FALSE(f.page->advancedBox()->GetValue());
    // No question is expected here. The answerer counts dialogs and closes one that opens by
    // mistake, so the test fails on the count and does not hang.
    vork::gui::wx::testing::DialogAnswerer answerer("text_no_question", [](wxDialog* dialog) { dialog->EndModal(5101); });
    f.clickAdvanced();
    EXPECT_EQ(answerer.count(), 0);
    EXPECT_TRUE(f.page->advancedBox()->GetValue());
    EXPECT_EQ(f.page->sensorItem()->getValueT<std::uint8_t>(VID_KEY_ID, 9), 0);
    EXPECT_EQ(f.titles(), "Mask,Priority,Text");
    // Back to simple: the order allows it, so nothing is asked.
    f.clickAdvanced();
    EXPECT_EQ(answerer.count(), 0);
    EXPECT_EQ(f.page->sensorItem()->getValueT<std::uint8_t>(VID_KEY_ID, 9), 1);
    // Undo of the mode follows into the page.
    f.doc.history.undo();
    // The undo changes the setup items; flushing delivers the change to the page. The last step
    // had stored 1 over 0, so undoing it brings back 0, the advanced form.
    f.doc.setup->flushNodeEvents();
    EXPECT_TRUE(f.page->advancedBox()->GetValue());
    EXPECT_EQ(f.titles(), "Mask,Priority,Text");
    vork::gui::wx::testing::saveScreenshot(f.frame, "text_page_advanced");
}

TEST(ChannelEditorPageText, TypingIntoTheGrid)
{
    TextFixture f;
    f.page->setChannel(f.guard(f.channel));
    // Counts how often an editor asks to be closed. It does not close or destroy anything, so the
    // test destroys each editor itself.
    struct Host : vork::ModelEditorHost
    {
        void endEdit(vork::CloseEditorAction) override { ++ended; }
        int ended = 0;
    } host;
    // The trailing Value cell in the simple form: a new entry with priority 1, in one step.
    vork::Model* model = f.page->grid()->model();
    // The channel has no entries yet, so row 0 is the trailing row and committing there has to
    // create an entry.
    wxWindow* editor = f.page->createEditor(f.page->grid(), model, vork::ModelIndex(0, 0), {}, &host);
    auto* value = dynamic_cast<vork::gui::wx::UIntEdit*>(editor);
    ASSERT_NE(value, nullptr);
    const int before = f.commands();
    value->setValue(5ull);
    // The commit is signalled by hand with the same number the field holds, so both ways of
    // reading the typed value give 5.
    value->textCommitted.emit(L"5");
    EXPECT_EQ(host.ended, 1);
    EXPECT_EQ(f.commands(), before + 1);
    EXPECT_EQ(f.lastUndo(), "Set Text Sensor Item Value");
    EXPECT_EQ(f.entries(), "5/1");
    value->Destroy();
    // The text cell of the entry.
    wxWindow* textEditor = f.page->createEditor(f.page->grid(), model, vork::ModelIndex(0, 1), {}, &host);
    auto* text = dynamic_cast<vork::gui::wx::TextEdit*>(textEditor);
    ASSERT_NE(text, nullptr);
    text->textCommitted.emit(L"Fifth");
    // The text is read from the setup item straight after the commit. The grid's model is checked
    // after the flush below, which lets it catch up with the item.
    EXPECT_EQ(BitStringItem(textSensorItemAt(f.page->sensorItem().get(), 0)).text().utf8_string(), "Fifth");
    text->Destroy();
    f.doc.setup->flushNodeEvents();
    EXPECT_EQ(model->text(model->index(0, 1), vork::RoleDisplay).utf8_string(), "Fifth");
    // Row 0 has become a real entry and a new trailing row stands below it.
    EXPECT_EQ(model->rowCount(), 2);
}

// The Value cell of an entry a signal's value table gave a negative number: its editor starts with
// the number's sign, takes another negative value typed (stored as its 32-bit form), and refuses
// what no value is while it is typed.
TEST(ChannelEditorPageText, AValueCellTakesANegativeValue)
{
    TextFixture f;
    // 0xFFFFFF80 read as a signed 32-bit number is -128, since 0x100000000 - 0x80 = 4294967168 and
    // 4294967168 - 4294967296 = -128. Mode 1 is stored so that the Value column is shown whatever
    // the order of the masks.
    f.show({ { 0xFFFFFF80u, 1, "Fault" }, { 3, 2, "Run" } }, 1);
    ASSERT_EQ(f.titles(), "Value,Text");
    struct Host : vork::ModelEditorHost
    {
        void endEdit(vork::CloseEditorAction) override { ++ended; }
        int ended = 0;
    } host;
    vork::Model* model = f.page->grid()->model();
    EXPECT_EQ(model->text(model->index(0, 0), vork::RoleDisplay).utf8_string(), "-128");
    wxWindow* editor = f.page->createEditor(f.page->grid(), model, model->index(0, 0), {}, &host);
    auto* value = dynamic_cast<vork::gui::wx::TextEdit*>(editor);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->getValue().utf8_string(), "-128");
    for (const char* typed : { "x", "-x", "1.5" }) {
        SCOPED_TRACE(typed);
        // Each attempt replaces the whole content, so what one attempt leaves behind does not mix
        // with the next. The check asks that the field does not hold the typed text as it stands;
        // it does not say which characters remain.
        value->SelectAll();
        value->WriteText(typed);
        EXPECT_NE(value->getValue().utf8_string(), typed) << "typed as a value";
    }
    value->SelectAll();
    value->WriteText("-5");
    value->commit();
    EXPECT_EQ(host.ended, 1);
    EXPECT_EQ(f.lastUndo(), "Set Text Sensor Item Value");
    // -5 is kept in the unsigned field as 4294967296 - 5 = 4294967291, which is 0xFFFFFFFB.
    EXPECT_EQ(BitStringItem(textSensorItemAt(f.page->sensorItem().get(), 0)).value(), 0xFFFFFFFBu);
    value->Destroy();
}

TEST(ChannelEditorPageText, AddAndRemoveButtons)
{
    TextFixture f;
    f.show({ { 4, 1, "four" } });
    f.page->editor().onAdd();
    EXPECT_EQ(f.lastUndo(), "Append to Text Sensor");
    // The new entry comes last, with value 0 and priority 0.
    EXPECT_EQ(f.entries(), "4/1 0/0");
    // The model has to learn of the new entry before rows are picked: entries are then rows 0 and
    // 1, and the trailing row is row 2.
    f.doc.setup->flushNodeEvents();
    vork::ModelSelection selection;
    selection.add(vork::ModelIndex(0, 0));
    selection.add(vork::ModelIndex(2, 0)); // the trailing row is no entry
    f.page->grid()->setSelection(selection);
    f.page->editor().onRemove();
    EXPECT_EQ(f.lastUndo(), "Erase text sensor items");
    // Row 0, the entry 4/1, is gone, and the selected trailing row has neither stopped the removal
    // nor taken another entry with it.
    EXPECT_EQ(f.entries(), "0/0");
    // Nothing selected: nothing removed, no step.
    f.doc.setup->flushNodeEvents();
    f.page->grid()->clearSelection();
    const int before = f.commands();
    f.page->editor().onRemove();
    EXPECT_EQ(f.commands(), before);
}

// The grid's pane and the other pane stand side by side, the grid's on the left.
TEST(ChannelEditorPageText, TheGridsPaneStandsLeftOfTheOther)
{
    TextFixture f;
    f.show({ { 1, 1, "First" } });
    // The positions compared below come from the sizers, so the layout has to run first.
    f.frame->Layout();
    wxWindow* gridPane = nullptr;
    wxWindow* other = nullptr;
    for (wxWindow* child : f.page->splitter()->GetChildren()) {
        if (!child->IsShown())
            continue;
        // The grid may be the pane itself or sit deeper inside it, so a child also counts as the
        // grid's pane when the grid is its descendant. Among the remaining children the one with
        // the largest area is taken.
        if (child == f.page->grid() || child->IsDescendant(f.page->grid()))
            gridPane = child;
        else if (!other || child->GetSize().x * child->GetSize().y > other->GetSize().x * other->GetSize().y)
            other = child; // the pane, not the sash between
    }
    ASSERT_TRUE(gridPane && other);
    const wxRect left = gridPane->GetRect();
    const wxRect right = other->GetRect();
    EXPECT_EQ(left.y, right.y);
    EXPECT_EQ(left.height, right.height);
    // GetRight() is the last column of pixels inside the rectangle, so the strict comparison means
    // that the panes do not overlap.
    EXPECT_LT(left.GetRight(), right.x);
}

// A number cell's editor starts with the cell's own number in decimal; every editor takes the
// cell's alignment.
TEST(ChannelEditorPageText, CellEditorsStartWithTheCellsOwnValues)
{
    TextFixture f;
    f.show({ { 16, 11, "sixteen" } }, 0);
    ASSERT_EQ(f.titles(), "Mask,Priority,Text");
    vork::Model* model = f.page->grid()->model();
    // Horizontal 0, 1 and 2 stand for left, centre and right. Left has no style bit of its own, so
    // its row expects 0 after masking with the other two.
    const struct
    {
        int column;
        int horizontal;
        const char* text;
        long align;
    } cases[] = {
        { 0, 0, "16", 0 },
        { 1, 1, "11", wxTE_CENTRE },
        { 2, 2, "sixteen", wxTE_RIGHT },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        vork::EditorAlignment alignment;
        alignment.horizontal = c.horizontal;
        // The editor gets no host, since nothing is committed here; what it holds and its style
        // are read as soon as it is made.
        wxWindow* editor
            = f.page->createEditor(f.page->grid(), model, model->index(0, c.column), alignment, nullptr);
        auto* edit = dynamic_cast<vork::gui::wx::TextEdit*>(editor);
        ASSERT_TRUE(edit);
        EXPECT_EQ(edit->getValue().utf8_string(), c.text);
        EXPECT_EQ(edit->GetWindowStyleFlag() & (wxTE_CENTRE | wxTE_RIGHT), c.align);
        editor->Destroy();
    }
}

// Without a remembered layout the grid's pane is three nineteen-digit columns wide, every column
// holds its sample, and the Advanced box leads the row of the grid's buttons, two spacings before
// the first of them.
TEST(ChannelEditorPageText, FirstLayout)
{
    TextFixture f;
    f.show({ { 16, 11, "sixteen" } }, 0);
    f.frame->Layout();
    wxClientDC dc(f.page);
    dc.SetFont(f.page->GetFont());
    // Each of the three columns is as wide as the sample text plus 8 pixels: a sample 133 pixels
    // wide would give 3 * (133 + 8) = 423. The font is set on the device context first, because
    // the extent depends on it.
    EXPECT_EQ(f.page->splitter()->firstSize(), 3 * (dc.GetTextExtent(L"9999999999999999999").x + 8));
    vork::Model* model = f.page->grid()->model();
    BitStringModel& bits = f.page->advancedModel();
    // The loop ends before the last column: with Mask, Priority and Text it checks columns 0 and
    // 1. The sample is looked up by field number, so the column is translated first.
    for (int c = 0; c + 1 < model->columnCount(); ++c) {
        SCOPED_TRACE(c);
        const wxString sample = BitStringModelTraits::widthSampleOf(bits.traits().fieldNumberOf(c));
        EXPECT_GT(f.page->grid()->columnAxis()->size(c), dc.GetTextExtent(sample).x);
    }
    const wxRect box = f.page->advancedBox()->GetRect();
    wxWindow* next = nullptr;
    // Finds the nearest shown button to the right of the box. Positions decide, not the order of
    // the enumeration, so the check does not depend on which buttons are hidden.
    for (int b = vork::gui::wx::GenericModelEditor::Add; b <= vork::gui::wx::GenericModelEditor::Help; ++b) {
        using Index = vork::gui::wx::GenericModelEditor::ButtonIndex;
        wxWindow* button = f.page->editor().button(static_cast<Index>(b));
        if (button && button->IsShown() && button->GetPosition().x > box.x
            && (!next || button->GetPosition().x < next->GetPosition().x))
            next = button;
    }
    ASSERT_TRUE(next);
    const wxRect first = next->GetRect();
    // The middle of the box has to fall within the button's height, which puts both in one row
    // even if their heights differ.
    EXPECT_TRUE(first.Contains(first.x, box.y + box.height / 2));
    // GetRight() is still inside the box, so one more is taken off to get the free pixels between
    // them: a box ending at 99 and a button starting at 112 are 12 apart.
    EXPECT_EQ(first.x - box.GetRight() - 1, 2 * vork::gui::wx::defaultSpacing());
}

// The sash dragged with the pointer as far left as it goes stops where the grid's pane still holds
// the whole button row below the grid.
TEST(ChannelEditorPageText, TheSashStopsBeforeTheButtonRowIsCut)
{
    TextFixture f;
    f.show({ { 1, 0, "One" } });
    vork::gui::wx::SplitterSash* sash = f.page->splitter()->layout()->sash();
    ASSERT_TRUE(sash);
    // The drag uses real screen positions, so the sash has to be on screen before its rectangle is
    // read.
    ASSERT_TRUE(qor::testing::pumpUntil([sash] { return sash->IsShownOnScreen(); }));
    const wxRect r = sash->GetScreenRect();
    const wxPoint from(r.x + r.width / 2, r.y + r.height / 2);
    wxUIActionSimulator sim;
    sim.MouseMove(from);
    qor::testing::pumpFor(30);
    sim.MouseDown();
    qor::testing::pumpFor(30);
    // The pointer goes left in steps of 40 pixels with the loop pumped after each, so the splitter
    // sees a series of moves as in a real drag. It runs towards the frame's left edge, well past
    // where the sash should stop.
    for (int x = from.x; x > f.frame->GetScreenPosition().x; x -= 40) {
        sim.MouseMove(x, from.y);
        qor::testing::pumpFor(10);
    }
    sim.MouseUp();
    qor::testing::pumpFor(50);
    // Without this the checks below could pass on a sash that the drag had missed.
    EXPECT_LT(sash->GetScreenRect().x, r.x) << "the sash did not move";
    std::vector<wxWindow*> row { f.page->advancedBox() };
    for (int b = vork::gui::wx::GenericModelEditor::Add; b <= vork::gui::wx::GenericModelEditor::Help; ++b)
        if (wxWindow* button = f.page->editor().button(static_cast<vork::gui::wx::GenericModelEditor::ButtonIndex>(b)))
            row.push_back(button);
    for (wxWindow* w : row) {
        if (!w->IsShown())
            continue;
        SCOPED_TRACE(w->GetLabel().utf8_string());
        EXPECT_GE(w->GetSize().x, w->GetBestSize().x) << "cut below its width";
        EXPECT_LE(w->GetScreenRect().GetRight(), sash->GetScreenRect().x) << "behind the sash";
    }
    vork::gui::wx::testing::saveScreenshot(f.frame, "channel_text_page_sash_at_its_stop");
}

TEST(ChannelEditorPageText, LayoutSurvivesReopening)
{
    TextFixture f;
    f.page->splitter()->setSizes(210, -1);
    // Both states are read before the page is destroyed, as f.page must not be used after that.
    // The second page gets no sizes from the test, so equal states mean that it took up what the
    // first one left.
    const vork::String split = f.page->splitter()->saveState();
    const vork::String table = f.page->editor().saveLayout();
    f.page->Destroy();
    auto* again = new ChannelEditorPageText(f.frame);
    f.host(again);
    EXPECT_EQ(again->splitter()->saveState(), split);
    EXPECT_EQ(again->editor().saveLayout().utf8_string(), table.utf8_string());
}

} // namespace
