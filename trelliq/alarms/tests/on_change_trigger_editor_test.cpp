// The channel selector panel and the on-change trigger editor with its popup, over real windows.
#include "trelliq/alarms/on_change_trigger_editor.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <algorithm>

#include "alarm_fixture.h"
#include "cell_typing.h"
#include "platform/ui/scripted_ui.h"
#include "testing/layout_table.h"
#include "testing/testsupport.h"
#include "trelliq/alarms/channel_list_model.h"
#include "trelliq/alarms/channel_selector_interface.h"
#include "trelliq/alarms/channel_selector_panel.h"
#include "trelliq/alarms/on_change_trigger_model.h"
#include "trelliq/gauges/page_properties.h"
#include "trelliq/setup/screen.h"
#include "setupvocab/vocabulary.h"
#include "vork/grid/model_grid.h"
#include "vork/grid/tests/grid_layout_words.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/tests/gui_util.h"
#include "vork/widgets/text_edit.h"

namespace {

using alarmtest::AlarmDocument;

std::string testName()
{
    return ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

std::vector<std::string> shown(vork::Model* model)
{
    std::vector<std::string> out;
    for (int r = 0; model && r < model->rowCount(); ++r)
        out.push_back(alarmtest::u8(model->text(model->index(r, 0), vork::RoleDisplay)));
    return out;
}

void type(vork::gui::wx::TextEdit* edit, const char* text)
{
    edit->wxTextCtrl::SetValue(text);
    edit->commit();
}

/// Records what the panel hands over; its lists hold channels in a fixed, unsorted order.
class RecordingSelector final : public ChannelSelectorInterface
{
public:
    vork::Model& availableModel() override { return *available; }
    vork::Model& selectedModel() override { return *selected; }
    void moveToSelected(const vork::ModelSelection& s) override { toSelected.push_back(s.sortedRows()); }
    void moveToAvailable(const vork::ModelSelection& s) override { toAvailable.push_back(s.sortedRows()); }
    void apply() override { }
    void reload() override { }

    vork::RefCountedGuardedPtr<ChannelModel> available { new ChannelModel };
    vork::RefCountedGuardedPtr<ChannelModel> selected { new ChannelModel };
    std::vector<std::vector<int>> toSelected;
    std::vector<std::vector<int>> toAvailable;
};

struct Frame
{
    Frame()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "on change", wxPoint(20, 20), wxSize(420, 480));
        sizer = new wxBoxSizer(wxVERTICAL);
        frame->SetSizer(sizer);
    }
    ~Frame()
    {
        frame->Destroy();
        qor::testing::pumpFor(20);
    }
    void show(wxWindow* content)
    {
        sizer->Add(content, 1, wxEXPAND);
        frame->Layout();
        frame->Show();
        qor::testing::pumpFor(50);
        vork::gui::wx::testing::saveScreenshot(frame, "on_change_" + testName());
    }
    SetupItemPtr child(std::uint16_t tid, const char* name)
    {
        return doc.setup().setupItem()->findShallowUtf8(tid, VID_NAME, name);
    }

    AlarmDocument doc;
    wxFrame* frame = nullptr;
    wxBoxSizer* sizer = nullptr;
};

TEST(ChannelSelectorPanel, BothGridsSortAndHandOverRowsOfTheInterfacesModels)
{
    Frame f;
    RecordingSelector selector;
    for (const char* n : { "Water", "Boost", "Oil" })
        selector.available->appendChannel(vork::GuardedPtr<Channel>(&f.doc.output(n)));
    for (const char* n : { "Zeta", "Alpha" })
        selector.selected->appendChannel(vork::GuardedPtr<Channel>(&f.doc.output(n)));
    auto* panel = new ChannelSelectorPanel(f.frame);
    panel->setInterface(&selector);
    f.show(panel);
    EXPECT_EQ(shown(panel->availableGrid()->model()), (std::vector<std::string> { "Boost", "Oil", "Water" }));
    EXPECT_EQ(shown(panel->selectedGrid()->model()), (std::vector<std::string> { "Alpha", "Zeta" }));

    // nothing chosen: an empty selection
    panel->moveToSelectedButton()->SendClick();
    panel->moveToAvailableButton()->SendClick();
    ASSERT_EQ(selector.toSelected.size(), 1u);
    EXPECT_TRUE(selector.toSelected[0].empty());
    EXPECT_TRUE(selector.toAvailable[0].empty());

    // "Boost" is shown first but is row 1 of the interface's model
    panel->availableGrid()->setSelection(vork::ModelSelection(panel->availableGrid()->model()->index(0, 0)));
    panel->moveToSelectedButton()->SendClick();
    panel->availableGrid()->indexActivated->emit(panel->availableGrid()->model()->index(0, 0));
    ASSERT_EQ(selector.toSelected.size(), 3u);
    EXPECT_EQ(selector.toSelected[1], std::vector<int> { 1 });
    EXPECT_EQ(selector.toSelected[2], selector.toSelected[1]) << "activation moves like the button";
    panel->selectedGrid()->setSelection(vork::ModelSelection(panel->selectedGrid()->model()->index(0, 0)));
    panel->selectedGrid()->indexActivated->emit(panel->selectedGrid()->model()->index(0, 0));
    EXPECT_EQ(selector.toAvailable.back(), std::vector<int> { 1 });
    panel->setInterface(nullptr);
}

// In both grids Shift and an arrow key widen the selection, so several channels move at once.
TEST(ChannelSelectorPanel, ShiftAndAnArrowKeyWidenTheSelectionInBothGrids)
{
    Frame f;
    RecordingSelector selector;
    for (const char* n : { "Water", "Boost", "Oil" })
        selector.available->appendChannel(vork::GuardedPtr<Channel>(&f.doc.output(n)));
    for (const char* n : { "Zeta", "Alpha" })
        selector.selected->appendChannel(vork::GuardedPtr<Channel>(&f.doc.output(n)));
    auto* panel = new ChannelSelectorPanel(f.frame);
    panel->setInterface(&selector);
    f.show(panel);
    for (vork::gui::wx::ModelGridAuto* grid : { panel->availableGrid(), panel->selectedGrid() }) {
        SCOPED_TRACE(grid == panel->availableGrid() ? "available" : "selected");
        grid->setSelection(vork::ModelSelection(grid->model()->index(0, 0)));
        wxKeyEvent down(wxEVT_KEY_DOWN);
        down.m_keyCode = WXK_DOWN;
        down.m_shiftDown = true;
        grid->viewport()->GetEventHandler()->ProcessEvent(down);
        EXPECT_EQ(grid->selection().size(), 2);
    }
    panel->moveToSelectedButton()->SendClick();
    ASSERT_EQ(selector.toSelected.size(), 1u);
    EXPECT_EQ(selector.toSelected[0].size(), 2u);
    panel->setInterface(nullptr);
}

// The two lists take equal shares of the panel's width beside the buttons between them.
TEST(ChannelSelectorPanel, TheTwoListsShareTheWidth)
{
    Frame f;
    auto* panel = new ChannelSelectorPanel(f.frame);
    f.frame->SetSize(wxSize(900, 480));
    f.show(panel);
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return panel->GetSize().x > 800; }));
    const wxSize available = panel->availableGrid()->GetSize();
    const wxSize selected = panel->selectedGrid()->GetSize();
    EXPECT_GT(available.x, panel->GetSize().x / 3);
    EXPECT_NEAR(available.x, selected.x, 1);
    EXPECT_EQ(available.y, selected.y);
}

TEST(ChannelSelectorPanel, WithoutInterfaceNothingHappens)
{
    Frame f;
    auto* panel = new ChannelSelectorPanel(f.frame);
    f.show(panel);
    panel->moveToSelected();
    panel->moveToAvailable();
    EXPECT_EQ(panel->availableGrid()->model()->rowCount(), 0);
}

struct EditorFrame : Frame
{
    EditorFrame()
    {
        for (const char* n : { "Gear", "Boost", "Oil" })
            doc.output(n);
        editor = new OnChangeTriggerEditor(frame);
        editor->setSetup(&doc.setup());
        show(editor);
    }
    SetupItemPtr trigger() { return child(TID_ON_CHANGE, "On Change Trigger"); }
    SetupItemPtr revert() { return child(TID_ON_CHANGE, "On Change Revert Trigger"); }
    void settle()
    {
        qor::testing::pumpFor(20);
    }
    OnChangeTriggerEditor* editor = nullptr;
};

// The editor with one chosen channel and both delays set, and its popup with the other two channels
// still to choose from.
TEST(OnChangeTriggerEditor, LayoutTable)
{
    EditorFrame f;
    OnChangeTriggerModel& model = *f.editor->model();
    model.moveToSelected(vork::ModelSelection(model.availableModel().index(0, 0)));
    model.apply();
    type(f.editor->initialDelayEdit(), "1.25");
    type(f.editor->revertTimeoutEdit(), "3");
    f.frame->Layout();
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*f.editor, QOR_TEST_DATA "/layouts/on_change_trigger_editor.txt"));

    f.editor->openPopup();
    OnChangeTriggerEditorPopup* popup = f.editor->popup();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*popup, QOR_TEST_DATA "/layouts/on_change_trigger_popup.txt"));
    wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
    popup->rejectGuarded(cancel);
    f.settle();
}

TEST(OnChangeTriggerEditor, RevertTimeoutIsStoredInBothItemsAndShownClamped)
{
    EditorFrame f;
    type(f.editor->revertTimeoutEdit(), "2.5");
    ASSERT_TRUE(f.trigger() && f.revert());
    EXPECT_EQ(f.trigger()->getValueT<std::uint16_t>(VID_MILLISECS, 0), 2500);
    EXPECT_EQ(f.revert()->getValueT<std::uint16_t>(VID_MILLISECS, 0), 2500);
    type(f.editor->revertTimeoutEdit(), "0.2");
    f.settle();
    EXPECT_EQ(f.trigger()->getValueT<std::uint16_t>(VID_MILLISECS, 0), 1000);
    EXPECT_EQ(f.revert()->getValueT<std::uint16_t>(VID_MILLISECS, 0), 1000);
    EXPECT_DOUBLE_EQ(f.editor->revertTimeoutEdit()->value(), 1.0);
}

TEST(OnChangeTriggerEditor, InitialDelayAboveTheSixteenBitRangeIsRefused)
{
    EditorFrame f;
    type(f.editor->initialDelayEdit(), "1.25");
    ASSERT_TRUE(f.trigger());
    EXPECT_EQ(f.trigger()->getValueT<std::uint16_t>(VID_TIME_DELAY_MS, 0), 1250);
    EXPECT_EQ(f.revert()->getValueT<std::uint16_t>(VID_TIME_DELAY_MS, 0), 1250);
    const int steps = f.doc.steps();
    // each refusal is said in a box that names the field and the typed text
    for (const char* refused : { "65.536", "100", "-1", "abc", "2s" }) {
        SCOPED_TRACE(refused);
        platform::ui::ScriptedUi ui;
        type(f.editor->initialDelayEdit(), refused);
        f.settle();
        EXPECT_EQ(ui.texts(),
            std::vector<std::string> { std::string("\"") + refused
                + "\" is not a value for Initial Delay [s]: it keeps its value." });
        EXPECT_EQ(f.trigger()->getValueT<std::uint16_t>(VID_TIME_DELAY_MS, 0), 1250);
        EXPECT_DOUBLE_EQ(f.editor->initialDelayEdit()->value(), 1.25) << "the stored value is shown again";
    }
    EXPECT_EQ(f.doc.steps(), steps);
    // a revert timeout the field cannot read is said too; one it can read is clamped without a word
    type(f.editor->revertTimeoutEdit(), "3");
    for (const auto& [typed, said] : { std::pair<const char*, bool> { "x3", true }, { "45", false } }) {
        SCOPED_TRACE(typed);
        platform::ui::ScriptedUi ui;
        type(f.editor->revertTimeoutEdit(), typed);
        f.settle();
        EXPECT_EQ(ui.texts(), said ? std::vector<std::string> { std::string("\"") + typed
                                         + "\" is not a value for Revert Timeout [s]: it keeps its value." }
                                   : std::vector<std::string> {});
        EXPECT_EQ(f.revert()->getValueT<std::uint16_t>(VID_MILLISECS, 0), said ? 3000 : 30000);
        EXPECT_EQ(f.trigger()->getValueT<std::uint16_t>(VID_TIME_DELAY_MS, 0), 1250);
    }
    platform::ui::ScriptedUi quiet;
    type(f.editor->initialDelayEdit(), "65.535");
    EXPECT_EQ(f.trigger()->getValueT<std::uint16_t>(VID_TIME_DELAY_MS, 0), 65535);
    type(f.editor->initialDelayEdit(), "0"); // no delay is a delay in range
    EXPECT_EQ(f.trigger()->getValueT<std::uint16_t>(VID_TIME_DELAY_MS, 9), 0);
    // a hair above the limit, below a microsecond, is the limit
    type(f.editor->initialDelayEdit(), "65.5350000005");
    EXPECT_EQ(f.trigger()->getValueT<std::uint16_t>(VID_TIME_DELAY_MS, 0), 65535);
    f.settle();
    EXPECT_TRUE(quiet.texts().empty()) << "a delay in range is said to be refused";
}

TEST(OnChangeTriggerEditor, CancelRestoresTheListsOkWithAnEmptyListRemovesTheOutputs)
{
    EditorFrame f;
    OnChangeTriggerModel& model = *f.editor->model();
    model.moveToSelected(vork::ModelSelection(model.availableModel().index(0, 0)));
    model.apply();
    ASSERT_TRUE(f.child(TID_OUTPUT, "On Change Trigger"));
    const std::vector<std::string> grid = shown(f.editor->grid()->model());
    ASSERT_EQ(grid.size(), 1u);

    f.editor->openPopup();
    OnChangeTriggerEditorPopup* popup = f.editor->popup();
    ASSERT_TRUE(popup);
    vork::gui::wx::testing::saveScreenshot(popup, "on_change_popup");
    model.moveToAvailable(vork::ModelSelection(model.selectedModel().index(0, 0)));
    EXPECT_TRUE(shown(f.editor->grid()->model()).empty()) << "moves show at once in the editor's grid";
    wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
    popup->rejectGuarded(cancel);
    f.settle();
    EXPECT_EQ(shown(f.editor->grid()->model()), grid);
    EXPECT_EQ(model.selected().rowCount(), 1);

    f.editor->openPopup();
    popup = f.editor->popup();
    ASSERT_TRUE(popup);
    model.moveToAvailable(vork::ModelSelection(model.selectedModel().index(0, 0)));
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    popup->runGuarded(ok);
    f.settle();
    EXPECT_FALSE(f.child(TID_OUTPUT, "On Change Trigger"));
    EXPECT_FALSE(f.child(TID_OUTPUT, "On Change Revert Trigger"));
}

// A name typed in either list of the popup chooses the row that starts with it (typed on, the text
// grows), and Return answers Ok with that choice: in Available the chosen channel moves over first;
// Escape cancels. What Ok stored is read back from the setup.
TEST(OnChangeTriggerEditor, TheTypedChannelIsChosenAndReturnTakesIt)
{
    enum List { Available, Selected };
    struct Case
    {
        const char* name;
        std::vector<const char*> before; ///< channels chosen before the popup opens
        List list;
        const char* typed;
        const char* chosen;
        int key;
        std::vector<std::string> stored;
    };
    const Case cases[] = {
        { "the first starting alike", {}, Available, "Qwil", "Qwilby", WXK_RETURN, { "Qwilby" } },
        { "the text grows past it", {}, Available, "Qwilo", "Qwilox", WXK_RETURN, { "Qwilox" } },
        { "in the selected list", { "Qwilby", "Gear" }, Selected, "Qw", "Qwilby", WXK_RETURN,
            { "Gear", "Qwilby" } },
        { "Escape cancels", { "Gear" }, Available, "Qwilox", "Qwilox", WXK_ESCAPE, { "Gear" } },
    };
    for (const Case& c : cases)
        for (const int theme : { 0, 1 }) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(theme ? "dark" : "light");
            vork::gui::wx::testing::ThemeScope themed(theme);
            Frame f;
            for (const char* n : { "Gear", "Qwilox", "Oil", "Qwilby" })
                f.doc.output(n);
            auto* editor = new OnChangeTriggerEditor(f.frame);
            editor->setSetup(&f.doc.setup());
            f.show(editor);
            OnChangeTriggerModel& model = *editor->model();
            for (const char* n : c.before) {
                vork::Model& available = model.availableModel();
                for (int r = 0; r < available.rowCount(); ++r)
                    if (alarmtest::u8(available.text(available.index(r, 0), vork::RoleDisplay)) == n) {
                        model.moveToSelected(vork::ModelSelection(available.index(r, 0)));
                        break;
                    }
            }
            if (!c.before.empty())
                model.apply();
            ASSERT_EQ(shown(editor->grid()->model()).size(), c.before.size());
            editor->openPopup();
            vork::GuardedPtr<OnChangeTriggerEditorPopup> popup(editor->popup());
            ASSERT_TRUE(popup);
            vork::gui::wx::ModelGridAuto* grid
                = c.list == Available ? popup->panel()->availableGrid() : popup->panel()->selectedGrid();
            EXPECT_TRUE(alarmtest::typeToChooseAndPress(grid, c.typed, c.chosen, c.key, [&] {
                if (&c == &cases[1])
                    vork::gui::wx::testing::saveScreenshot(
                        popup.get(), std::string("typing-on-change-") + (theme ? "dark" : "light"));
            }));
            EXPECT_TRUE(qor::testing::pumpUntil([&] { return !popup || !popup->IsShown(); }))
                << "the popup stays";
            // read back from the setup
            editor->setSetup(&f.doc.setup());
            std::vector<std::string> stored = shown(editor->grid()->model());
            std::sort(stored.begin(), stored.end());
            EXPECT_EQ(stored, c.stored);
        }
}

// The popup opens with the keyboard in its Available list: a name typed at once chooses a channel
// there, and Return takes it.
TEST(OnChangeTriggerEditor, ThePopupOpensWithTheKeyboardInTheAvailableList)
{
    EditorFrame f;
    f.editor->editButton()->SendClick();
    vork::GuardedPtr<OnChangeTriggerEditorPopup> popup(f.editor->popup());
    ASSERT_TRUE(popup);
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return popup->IsShownOnScreen(); }));
    // without a window manager the keyboard follows the pointer
    const wxRect r = popup->GetScreenRect();
    const wxPoint centre(r.x + r.width / 2, r.y + r.height / 2);
    wxUIActionSimulator sim;
    sim.MouseMove(centre);
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return popup->IsActive(); }));
    vork::gui::wx::ModelGridAuto* available = popup->panel()->availableGrid();
    EXPECT_TRUE(qor::testing::pumpUntil([&] { return wxWindow::FindFocus() == available->viewport(); }))
        << "the keyboard is in " << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetName() : wxString("nothing"));
    sim.Text("Bo");
    const auto chosen = [&] {
        const vork::ModelSelection& s = available->selection();
        return s.isEmpty() ? std::string() : alarmtest::u8(available->cellText(s.at(0).row(), 0));
    };
    EXPECT_TRUE(qor::testing::pumpUntil([&] { return chosen() == "Boost"; })) << chosen();
    sim.Char(WXK_RETURN);
    EXPECT_TRUE(qor::testing::pumpUntil([&] { return !popup || !popup->IsShown(); })) << "the popup stays";
    EXPECT_EQ(shown(f.editor->grid()->model()), std::vector<std::string> { "Boost" });
}

TEST(OnChangeTriggerEditor, EditButtonTwiceShowsTheSamePopup)
{
    EditorFrame f;
    ASSERT_TRUE(f.editor->editButton());
    f.editor->editButton()->SendClick();
    OnChangeTriggerEditorPopup* first = f.editor->popup();
    ASSERT_TRUE(first);
    f.editor->editButton()->SendClick();
    EXPECT_EQ(f.editor->popup(), first);
    EXPECT_TRUE(first->IsShown());
}

// Its list asks for room for eight rows at its smallest, no more.
TEST(OnChangeTriggerEditor, TheListAsksForEightRows)
{
    EditorFrame f;
    const int row = static_cast<int>(f.editor->grid()->rowAxis()->defaultSize());
    const int min = f.editor->grid()->GetEffectiveMinSize().y;
    EXPECT_GE(min, 8 * row);
    EXPECT_LT(min, 9 * row);
}

TEST(OnChangeTriggerEditor, IsThePagePropertysEditor)
{
    Frame f;
    Properties properties(&f.doc.setup());
    ScreenPage* screenPage = f.doc.setup().screen().page(6);
    ASSERT_TRUE(screenPage) << "page 6 is the on-change page of display type 8";
    buildPageProperties(*screenPage, properties);
    const std::shared_ptr<::Setup> setup = f.doc.shared();
    std::shared_ptr<GaugeProperty> onChange;
    for (const auto& p : properties.list())
        if (p->key() == vork::String("screen/onChangeTriggers"))
            onChange = p;
    ASSERT_TRUE(onChange) << "the on-change page has the property";
    wxWindow* made = createOnChangeTriggerPropertyEditor(f.frame, onChange, setup);
    ASSERT_TRUE(dynamic_cast<OnChangeTriggerEditor*>(made));
    EXPECT_TRUE(dynamic_cast<OnChangeTriggerEditor*>(made)->model());
    EXPECT_FALSE(createOnChangeTriggerPropertyEditor(f.frame, properties.list().front(), setup));
}

} // namespace
