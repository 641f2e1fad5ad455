// The alarm trigger editor: the three-state box follows the choice, clicks select all or none.
#include "trelliq/alarms/alarm_trigger_model_editor.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include "alarm_fixture.h"
#include "testing/layout_table.h"
#include "testing/testsupport.h"
#include "trelliq/alarms/alarm_trigger_model.h"
#include "trelliq/gauges/page_properties.h"
#include "trelliq/setup/screen.h"
#include "vork/grid/grid_axis.h"
#include "vork/grid/model_grid.h"
#include "vork/grid/tests/grid_layout_words.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/tests/gui_util.h"

namespace {

using alarmtest::AlarmDocument;

// Drives the alarm trigger editor inside a real frame against a real document and checks that
// grid, box, model and undo history agree. A test adds its alarms, binds the editor to the
// document's setup, then changes the choice through the model, the select-all handler or simulated
// mouse clicks. The frame stays hidden until show() lays it out, which the tests that click need
// beforehand. A test that never shows it gets its screenshot from the destructor, which then takes
// the window down while the document is still alive.
struct TriggerEditor
{
    TriggerEditor()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "triggers", wxPoint(20, 20), wxSize(300, 400));
        editor = new AlarmTriggerModelEditor(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(editor, 1, wxEXPAND);
        frame->SetSizer(sizer);
    }
    ~TriggerEditor()
    {
        if (!frame->IsShown())
            show(std::string("alarm_triggers_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Destroy() on a top-level window only queues the deletion. The pumping after it gives the
        // event loop time to delete frame and editor before doc, a member, is destroyed once this
        // body ends.
        frame->Destroy();
        qor::testing::pumpFor(20);
    }
    wxCheckBoxState box() const { return editor->selectAllBox()->Get3StateValue(); }
    void show(const std::string& name)
    {
        frame->Layout();
        frame->Show();
        // The window has to paint before it can be captured, so events run between Show() and the
        // screenshot.
        qor::testing::pumpFor(50);
        vork::gui::wx::testing::saveScreenshot(frame, name);
    }

    AlarmDocument doc;
    wxFrame* frame = nullptr;
    // A child window of the frame, deleted with it, so the fixture never deletes it itself.
    AlarmTriggerModelEditor* editor = nullptr;
};

// Zero chosen out of zero must read as "none", not as "all".
TEST(AlarmTriggerEditor, WithoutAlarmsTheBoxIsClear)
{
    TriggerEditor f;
    f.editor->bind(&f.doc.setup());
    EXPECT_EQ(f.editor->grid()->model()->rowCount(), 0);
    EXPECT_EQ(f.box(), wxCHK_UNCHECKED);
}

// Three alarms, one of them chosen: the grid's rows and the box in its third state.
TEST(AlarmTriggerEditor, LayoutTable)
{
    TriggerEditor f;
    UnifiedChannel& hot = f.doc.alarm("Hot");
    f.doc.alarm("Cold");
    f.doc.alarm("Low Fuel");
    f.editor->bind(&f.doc.setup());
    // Chosen after bind(), so the grid and the box have to pick the change up from the model.
    f.doc.setup().alarmTriggerModel().setTrigger(&hot, true);
    f.show("alarm_trigger_editor_layout");
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*f.editor, QOR_TEST_DATA "/layouts/alarm_trigger_editor.txt"));
}

// At its smallest the editor keeps room for twelve rows of its list, no more.
TEST(AlarmTriggerEditor, ItAsksForTwelveRows)
{
    TriggerEditor f;
    f.editor->bind(&f.doc.setup());
    const int row = static_cast<int>(f.editor->grid()->rowAxis()->defaultSize());
    const int min = f.editor->GetMinSize().y;
    // With rows 20 pixels high, for example, the minimum height must lie from 240 to 259.
    EXPECT_GE(min, 12 * row);
    EXPECT_LT(min, 13 * row);
}

TEST(AlarmTriggerEditor, TheBoxFollowsAndSetsTheChoice)
{
    TriggerEditor f;
    UnifiedChannel& a = f.doc.alarm("A");
    UnifiedChannel& b = f.doc.alarm("B");
    f.doc.alarm("C");
    f.editor->bind(&f.doc.setup());
    AlarmTriggerModel& model = f.doc.setup().alarmTriggerModel();
    model.setTrigger(&a, true);
    model.setTrigger(&b, true);
    EXPECT_EQ(f.box(), wxCHK_UNDETERMINED);
    f.show("alarm_trigger_editor");

    // A partial choice is cleared first: two of three become none, and only the next call selects
    // all three.
    f.editor->onSelectAll();
    EXPECT_EQ(f.doc.lastStep(), "Alarm Triggers: Select None");
    EXPECT_EQ(model.selectedCount(), 0);
    EXPECT_EQ(f.box(), wxCHK_UNCHECKED);

    f.editor->onSelectAll();
    EXPECT_EQ(f.doc.lastStep(), "Alarm Triggers: Select All");
    EXPECT_EQ(model.selectedCount(), 3);
    EXPECT_EQ(f.box(), wxCHK_CHECKED);

    // Select All is a single step, so one undo takes all three choices back, and the box follows
    // without its handler being called.
    f.doc.history().undo();
    EXPECT_EQ(model.selectedCount(), 0);
    EXPECT_EQ(f.box(), wxCHK_UNCHECKED);
}

// Mouse clicks: one on a row's check box chooses that alarm, the box below selects all, then none.
TEST(AlarmTriggerEditor, ClicksChooseRowsAndAll)
{
    TriggerEditor f;
    f.doc.alarm("A");
    UnifiedChannel& b = f.doc.alarm("B");
    f.doc.alarm("C");
    f.editor->bind(&f.doc.setup());
    f.show("alarm_trigger_editor_clicks");
    AlarmTriggerModel& model = f.doc.setup().alarmTriggerModel();
    wxUIActionSimulator sim;
    const auto click = [&](wxWindow* window, const wxPoint& at) {
        // The simulator works in screen coordinates. The pause after the move lets the window
        // handle the motion before the button goes down.
        sim.MouseMove(window->ClientToScreen(at));
        qor::testing::pumpFor(30);
        sim.MouseClick();
        qor::testing::pumpFor(50);
    };

    vork::gui::wx::AbstractModelGrid* grid = f.editor->grid();
    // Row 1 is B, the second alarm. The click lands 8 pixels inside the cell's left edge, at half
    // its height, where the check box is.
    const wxRect cell = grid->clientCellRect(1, 0);
    click(grid->viewport(), wxPoint(cell.x + 8, cell.y + cell.height / 2));
    // The click arrives through the event loop, so the test waits for its effect, and stops here
    // if none comes because the later clicks build on this state.
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return model.selectedCount() == 1; }));
    EXPECT_TRUE(model.isTrigger(&b));
    EXPECT_EQ(f.doc.lastStep(), "Set Alarm Trigger");
    EXPECT_EQ(f.box(), wxCHK_UNDETERMINED);

    wxCheckBox* box = f.editor->selectAllBox();
    const wxPoint onBox(8, box->GetSize().y / 2);
    click(box, onBox);
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return model.selectedCount() == 0; }));
    EXPECT_EQ(f.doc.lastStep(), "Alarm Triggers: Select None");
    EXPECT_EQ(f.box(), wxCHK_UNCHECKED);
    click(box, onBox);
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return model.selectedCount() == 3; }));
    EXPECT_EQ(f.doc.lastStep(), "Alarm Triggers: Select All");
    EXPECT_EQ(f.box(), wxCHK_CHECKED);
}

// The editor asks a sizer for room for twelve rows and never for less width than its own content.
TEST(AlarmTriggerEditor, ItsMinimumHoldsTheBoxAndTwelveRows)
{
    TriggerEditor f;
    f.editor->bind(&f.doc.setup());
    // GetEffectiveMinSize() is what sizers use: it fills any dimension the minimum size leaves
    // unset from the best size.
    const wxSize min = f.editor->GetEffectiveMinSize();
    EXPECT_GE(min.x, f.editor->selectAllBox()->GetBestSize().x);
    EXPECT_GE(min.y, 12 * static_cast<int>(f.editor->grid()->rowAxis()->defaultSize()));
}

TEST(AlarmTriggerEditor, TheAlarmPagePropertyMakesIt)
{
    TriggerEditor f;
    Properties properties(&f.doc.setup());
    SetupItemPtr page = f.doc.setup().pageItem(5);
    ASSERT_TRUE(page);
    ScreenPage* screenPage = f.doc.setup().screen().page(5);
    ASSERT_TRUE(screenPage);
    buildPageProperties(*screenPage, properties);
    std::shared_ptr<GaugeProperty> triggers;
    for (const auto& p : properties.list())
        if (p->key() == vork::String("screen/alarmTriggers"))
            triggers = p;
    ASSERT_TRUE(triggers);
    wxWindow* made = createAlarmTriggerPropertyEditor(f.frame, triggers, f.doc.shared());
    auto* editor = dynamic_cast<AlarmTriggerModelEditor*>(made);
    ASSERT_TRUE(editor);
    // Compares addresses: the editor must work on the setup's own model, not on a second one.
    EXPECT_EQ(editor->model(), &f.doc.setup().alarmTriggerModel());
    made->Destroy(); // it has no place in the frame's layout
    // The first property in the list is a different one, so the factory must answer null instead
    // of an editor.
    EXPECT_FALSE(createAlarmTriggerPropertyEditor(f.frame, properties.list().front(), f.doc.shared()));
    EXPECT_FALSE(createAlarmTriggerPropertyEditor(f.frame, triggers, nullptr)); // no setup to choose in
    EXPECT_FALSE(createAlarmTriggerPropertyEditor(f.frame, nullptr, f.doc.shared()));
}

} // namespace
