// The setup check panel: one instance, the messages of the frame's setup, Enter jumping to the item of
// the first selected message, refresh, and the grid layout kept across closing.
#include "trelliq/app/panels/setup_check_frame.h"

#include "testing/layout_table.h"
#include "testing/testsupport.h"
#include "trelliq/app/tests/shell_test_util.h"
#include "trelliq/dock/dock_panel.h"
#include "trelliq/settings/user_settings.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_check_model.h"
#include "vork/base/exception.h"
#include "vork/grid/generic_model_editor.h"
#include "vork/grid/header_view.h"
#include "vork/grid/model_grid.h"
#include "vork/model/model_selection.h"
#include "vork/model/sort_proxy.h"
#include "vork/model/standard_item_model.h"
#include "vork/grid/tests/grid_layout_words.h"
#include "vork/gui/splitter.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/uiaction.h>

#include <typeinfo>

namespace {

// Drives the setup check panel inside a real main frame. Messages pass from the setup's
// SetupCheckModel through a SetupCheckModelProxy and the editor's sort proxy to the grid; Enter or
// a double-click leads back from a grid row to the message, whose setup item goes to the view's
// navigator. The tests on this fixture start with two messages, an error tied to the root item and
// a warning tied to none. There is one panel at a time and its column layout lives in UserSettings
// under kGridKey, so a test that makes a panel itself destroys it and pumps events before it ends.
struct ChecksFixture : ::testing::Test
{
    void SetUp() override
    {
        frame = shelltest::makeFrame();
        ASSERT_TRUE(frame->newSetup(AppMainFrame::defaultModel()));
        SetupCheckModel& model = frame->setup()->setupCheckModel();
        // Removes whatever messages the new setup already carries, so that the tests can count on
        // two rows.
        model.clear();
        SetupCheckAlgorithmAdhoc& adhoc = model.algorithm<SetupCheckAlgorithmAdhoc>();
        model.beginUpdate(adhoc);
        model.addError("First", frame->setup()->rootItem(), true);
        model.addWarning("Second", nullptr, true);
        model.endUpdate(adhoc);
    }
    void TearDown() override
    {
        frame->Destroy();
        // Destroy() on a top-level window only schedules the deletion. Pumping events lets it
        // happen here and not in the middle of the next test.
        qor::testing::pumpFor(20);
    }
    // Hands a key event straight to the view's handler, so neither the focus nor a real keyboard
    // matters. The event starts as not skipped; a handler that calls Skip() lets the key go on to
    // the grid, and passedOn reports that.
    void pressOnGrid(SetupCheckView& view, int code, bool* passedOn)
    {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = code;
        key.Skip(false);
        view.onGridKey(key);
        *passedOn = key.GetSkipped();
    }
    AppMainFrame* frame = nullptr;
};

} // namespace

TEST_F(ChecksFixture, ShowsTheMessagesAndEnterGoesToTheItem)
{
    frame->showSetupCheck();
    SetupCheckFrame* panel = SetupCheckFrame::existing();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(SetupCheckFrame::instance(frame->dockPanel()->contentWindow()), panel) << "one instance";
    frame->showSetupCheck(); // docked already: only revealed
    EXPECT_EQ(SetupCheckFrame::existing(), panel);
    SetupCheckView& view = *panel->view();
    ASSERT_EQ(view.model(), &frame->setup()->setupCheckModel());
    EXPECT_EQ(view.grid()->rowCount(), 2);
    // the first frame of a process is painted late: wait until the rows show some text
    const auto rowsPainted = [&view] {
        // Compares a strip 40 pixels high at the top of the rows with its own corner pixel. While
        // the strip has one colour nothing has been drawn yet, and the wait goes on.
        const wxRect area = view.grid()->viewport()->GetScreenRect();
        const wxImage shot = vork::gui::wx::testing::grabScreen(wxRect(area.x, area.y, area.width, 40));
        // A failed screen grab counts as not painted yet, so pumpUntil tries again until its time
        // is up.
        if (!shot.IsOk())
            return false;
        for (int y = 0; y < shot.GetHeight(); ++y)
            for (int x = 0; x < shot.GetWidth(); ++x)
                if (shot.GetRed(x, y) != shot.GetRed(0, 0) || shot.GetBlue(x, y) != shot.GetBlue(0, 0))
                    return true;
        return false;
    };
    EXPECT_TRUE(qor::testing::pumpUntil(rowsPainted, 5000));
    vork::gui::wx::testing::saveScreenshot(frame, "setup-check-frame");

    std::vector<SetupItemPtr> shown;
    view.setNavigator([&shown](const SetupItemPtr& item) { shown.push_back(item); });
    bool passedOn = true;
    // Without a selected row Enter must not reach the navigator, yet the key still counts as
    // handled and is not passed on.
    view.grid()->clearSelection();
    pressOnGrid(view, WXK_RETURN, &passedOn);
    EXPECT_TRUE(shown.empty()) << "no selection: nothing";
    EXPECT_FALSE(passedOn);

    const SetupCheckModel& model = *view.model();
    // The row is looked up by its text, so the test does not depend on the order of the messages.
    // If the text is missing, first stays -1 and the ASSERT stops the test before an invalid index
    // is used.
    int first = -1;
    for (int r = 0; r < model.size(); ++r)
        if (model.at(r)->message == "First")
            first = r;
    ASSERT_GE(first, 0);
    view.grid()->setSelection(vork::ModelSelection(model.index(first, 0)));
    // Enter on the keypad has a key code of its own and has to work like WXK_RETURN.
    pressOnGrid(view, WXK_NUMPAD_ENTER, &passedOn);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], frame->setup()->rootItem());
    pressOnGrid(view, 'A', &passedOn);
    EXPECT_TRUE(passedOn) << "other keys go on to the grid";
    EXPECT_EQ(shown.size(), 1u);

    // a new setup replaces the model
    ASSERT_TRUE(frame->newSetup(AppMainFrame::defaultModel()));
    EXPECT_EQ(view.model(), &frame->setup()->setupCheckModel());
}

// the two messages in the grid and the panel's buttons, as docked in the main window
TEST_F(ChecksFixture, LayoutTable)
{
    // the first column widths: not the ones an earlier test left stored
    UserSettings::instance().setValue(SetupCheckFrame::kGridKey, vork::String());
    // A fixed frame size gives the docked panel the same room on each run, which the comparison
    // with a stored layout needs.
    frame->SetSize(wxSize(900, 600));
    frame->showSetupCheck();
    SetupCheckFrame* panel = SetupCheckFrame::existing();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*panel, QOR_TEST_DATA "/layouts/setup_check_frame.txt"));
}

TEST_F(ChecksFixture, RefreshWithoutASetupDoesNothing)
{
    // The panel is made with the frame as its parent and is not docked, so it gets a setup only
    // through setSetup().
    SetupCheckFrame* panel = SetupCheckFrame::instance(frame);
    panel->setSetup(nullptr);
    EXPECT_EQ(panel->view()->model(), nullptr);
    EXPECT_EQ(panel->view()->grid()->rowCount(), 0);
    panel->view()->onRefresh();
    // The two messages come back because they live in the setup's model; taking the setup away
    // from the panel does not remove them.
    panel->setSetup(frame->setup());
    EXPECT_EQ(panel->view()->grid()->rowCount(), 2);
    panel->view()->onRefresh(); // the user's refresh: the kept messages go, the checks run again
    // Compared with the model and not with a fixed number, because how many messages remain
    // depends on what the checks find in this setup.
    EXPECT_EQ(panel->view()->grid()->rowCount(), frame->setup()->setupCheckModel().size());
    panel->Destroy();
    qor::testing::pumpFor(20);
    EXPECT_EQ(SetupCheckFrame::existing(), nullptr);
}

TEST_F(ChecksFixture, GridLayoutSurvivesClosing)
{
    SetupCheckFrame* panel = SetupCheckFrame::instance(frame);
    panel->setSetup(frame->setup());
    panel->SetSize(480, 300);
    qor::testing::pumpFor(20);
    vork::gui::wx::AbstractModelGrid* grid = panel->view()->grid();
    // Taken after the resize and the pumping, so that column widths settled by the panel's new
    // size do not pass for the change made below.
    const vork::String before = grid->saveColumnWidths();
    grid->columnAxis()->resize(0, 150);
    const vork::String changed = grid->saveColumnWidths();
    // If column 0 were 150 wide from the start, the comparison at the end would hold even with
    // nothing stored, so the test stops here in that case.
    ASSERT_NE(changed, before);
    // Read while the panel still exists; the stored text is checked against it after the panel is
    // gone.
    const vork::String layout = panel->view()->editor().saveLayout();
    ASSERT_FALSE(layout.empty());
    panel->Destroy();
    qor::testing::pumpFor(20);
    EXPECT_EQ(UserSettings::instance().getValue(SetupCheckFrame::kGridKey, vork::String()).toString().utf8_string(),
        layout.utf8_string());
    SetupCheckFrame* again = SetupCheckFrame::instance(frame);
    again->setSetup(frame->setup());
    // This panel is not set to 480 x 300 as the first one was. Its widths have to come from the
    // stored layout.
    EXPECT_EQ(again->view()->grid()->saveColumnWidths().utf8_string(), changed.utf8_string());
    again->Destroy();
    qor::testing::pumpFor(20);
}

// At the least size the docked panel is measured at (what its contents need), the message grid's
// header shows whole in either theme: it has its own height, and the grid's room inside its frame
// and scroll bars holds it.
class ChecksAtTheLeastSize : public ChecksFixture, public ::testing::WithParamInterface<bool>
{
};

TEST_P(ChecksAtTheLeastSize, TheGridsHeaderShowsWhole)
{
    // The theme is chosen before the panel is made, so that the header and the panel's least size
    // are measured in that theme.
    vork::gui::wx::testing::ThemeScope theme(GetParam() ? 1 : 0);
    SetupCheckFrame* panel = SetupCheckFrame::instance(frame);
    panel->setSetup(frame->setup());
    panel->SetSize(vork::gui::wx::SplitterLayout::contentsLeastOf(panel));
    // The layout and the pumping come before the measuring, so that the child windows have the
    // sizes that follow from the new panel size.
    panel->Layout();
    qor::testing::pumpFor(20);
    vork::gui::wx::AbstractModelGrid* grid = panel->view()->grid();
    wxWindow* header = panel->view()->editor().header();
    ASSERT_NE(header, nullptr);
    // The header's own best height is the yardstick for both checks below. It must be above zero,
    // since a height of 0 would fit into any grid and prove nothing.
    const int height = header->GetBestSize().y;
    EXPECT_GT(height, 0);
    EXPECT_EQ(header->GetSize().y, height);
    // The client size leaves out the frame and the scroll bars, so this is the room the header can
    // really use.
    EXPECT_GE(grid->GetClientSize().y, height) << "the panel at " << panel->GetSize().x << "x" << panel->GetSize().y;
    panel->Destroy();
    qor::testing::pumpFor(20);
}

// Runs the test once per theme. The function names the runs light and dark, as test names may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Themes, ChecksAtTheLeastSize, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& info) { return std::string(info.param ? "dark" : "light"); });

// A column of the message grid is never narrower than 48 pixels at 96 DPI.
TEST_F(ChecksFixture, ColumnsKeepTheirMinimumWidth)
{
    SetupCheckFrame* panel = SetupCheckFrame::instance(frame);
    panel->setSetup(frame->setup());
    panel->SetSize(480, 300);
    qor::testing::pumpFor(20);
    vork::gui::wx::AbstractModelGrid* grid = panel->view()->grid();
    // FromDIP scales with the display: 48 stays 48 at 96 DPI and becomes 72 at 144 DPI. At 96 DPI
    // the cases below ask for 47 and get 48, and ask for 49 and get 49.
    const int least = panel->FromDIP(48);
    const struct
    {
        const char* name;
        float asked;
        int width;
    } cases[] = {
        { "far below the minimum", 10.0f, least },
        { "one pixel below", float(least - 1), least },
        { "the minimum", float(least), least },
        { "one pixel above", float(least + 1), least + 1 },
        { "wide", 150.0f, 150 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        grid->setColumnSize(0, c.asked);
        EXPECT_EQ(int(grid->columnAxis()->size(0)), c.width);
    }
    panel->Destroy();
    qor::testing::pumpFor(20);
}

// The layout stored by an earlier panel survives a panel that shows no setup until it closes, and
// applies when a setup comes after none.
TEST_F(ChecksFixture, APanelWithoutASetupKeepsTheStoredGridLayout)
{
    // Reads the setting anew on each call, so it can be compared before and after a panel closes.
    const auto stored = [] {
        return UserSettings::instance().getValue(SetupCheckFrame::kGridKey, vork::String()).toString().utf8_string();
    };
    SetupCheckFrame* first = SetupCheckFrame::instance(frame);
    first->setSetup(frame->setup());
    first->SetSize(480, 300);
    qor::testing::pumpFor(20);
    first->view()->grid()->columnAxis()->resize(0, 150);
    const std::string widths = first->view()->grid()->saveColumnWidths().utf8_string();
    const std::string layout = first->view()->editor().saveLayout().utf8_string();
    first->Destroy();
    qor::testing::pumpFor(20);
    ASSERT_FALSE(layout.empty());
    // The cases below compare with this text, so they mean something only if the first panel
    // really stored it.
    ASSERT_EQ(stored(), layout);

    const struct
    {
        const char* name;
        int emptySetups; ///< how often the panel is told that there is no setup
        bool thenASetup; ///< whether the frame's setup comes after that
    } cases[] = {
        { "never given a setup", 0, false },
        { "told once that there is none", 1, false },
        { "told twice", 2, false },
        { "a setup after none", 1, true },
        { "a setup at once", 0, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The panel of the previous case has been destroyed and the events pumped, so this makes a
        // new one and does not return the old.
        SetupCheckFrame* panel = SetupCheckFrame::instance(frame);
        for (int i = 0; i < c.emptySetups; ++i)
            panel->setSetup(nullptr);
        // Holds for the cases without a call to setSetup() too: a new panel starts with no model.
        EXPECT_EQ(panel->view()->model(), nullptr);
        if (c.thenASetup) {
            panel->setSetup(frame->setup());
            // Being told first that there is no setup must not use up the stored layout: it still
            // applies when the setup arrives.
            EXPECT_EQ(panel->view()->grid()->saveColumnWidths().utf8_string(), widths);
        }
        panel->Destroy();
        qor::testing::pumpFor(20);
        // Checked after closing, because closing is when a panel stores its layout. A panel that
        // showed no setup must leave the stored text alone and not replace it with its own.
        EXPECT_EQ(stored(), layout);
    }
}

TEST_F(ChecksFixture, SeverityCellsShowTheirLevelsIcon)
{
    frame->showSetupCheck();
    SetupCheckFrame* panel = SetupCheckFrame::existing();
    ASSERT_NE(panel, nullptr);
    SetupCheckView& view = *panel->view();
    ASSERT_NE(view.renderer(), nullptr);
    EXPECT_EQ(view.grid()->renderer(), view.renderer());
    const SetupCheckModel& model = *view.model();
    // A memory DC gives the renderer something to measure text on without painting to the screen.
    wxBitmap bitmap(200, 24, 24);
    wxMemoryDC dc(bitmap);
    for (int r = 0; r < model.size(); ++r) {
        // The expected icon follows from the message text and not from the row number, so the
        // order of the messages does not matter.
        const vork::String expected = model.at(r)->message == "First" ? "error.png" : "warning.png";
        SCOPED_TRACE(expected.utf8_string());
        vork::gui::wx::GridCellPaintContext severity(view.grid(), dc, wxRect(0, 0, 200, 24), r, 0, 0);
        const vork::gui::wx::Icon icon = view.renderer()->iconOf(severity);
        ASSERT_FALSE(icon.isNull());
        EXPECT_TRUE(icon.bitmapForWindow(view.grid()).IsOk()) << "the image exists";
        // Compares without the extension: error.png becomes error, which may stand anywhere in the
        // icon's name.
        EXPECT_TRUE(icon.name().Contains(expected.BeforeLast('.'))) << icon.name().utf8_string();
        // the icon's width comes before the text
        vork::gui::wx::GridCellPaintContext withIcon(view.grid(), dc, wxRect(0, 0, 200, 24), r, 0, 0);
        vork::gui::wx::GridCellPaintContext message(view.grid(), dc, wxRect(0, 0, 200, 24), r, 1, 0);
        EXPECT_TRUE(view.renderer()->iconOf(message).isNull()) << "the message column has no icon";
        // The text is prepared before the widths are asked for, here and for the message cell
        // below.
        view.renderer()->prepareCellText(withIcon);
        EXPECT_GT(view.renderer()->preferredWidth(withIcon), view.renderer()->policy.textWidth(withIcon));
        // the icon takes the place of the text's margin; a cell without one gets the margin
        const int iconWidth = icon.bitmapForWindow(view.grid()).GetWidth();
        // The check after this needs an icon wider than the margin, or the two rules could give
        // the same sum. With a text of 50, a margin of 4 and an icon of 16, the severity cell
        // wants 66 and not 70, and a message cell wants 54.
        ASSERT_GT(iconWidth, view.renderer()->policy.marginX);
        EXPECT_EQ(view.renderer()->preferredWidth(withIcon),
            view.renderer()->policy.textWidth(withIcon) + iconWidth);
        view.renderer()->prepareCellText(message);
        EXPECT_EQ(view.renderer()->preferredWidth(message),
            view.renderer()->policy.textWidth(message) + view.renderer()->policy.marginX);
    }
    // With two messages this is row 5, which has no message behind it. The renderer has to answer
    // with a null icon and not look for one.
    vork::gui::wx::GridCellPaintContext outside(view.grid(), dc, wxRect(0, 0, 200, 24), model.size() + 3, 0, 0);
    EXPECT_TRUE(view.renderer()->iconOf(outside).isNull());
    dc.SelectObject(wxNullBitmap);
}

TEST(SetupCheckModelProxy, AnswersThroughTheMessageTraits)
{
    SetupCheckModelProxy proxy;
    EXPECT_EQ(proxy.rowCount(), 0) << "no source";
    // Without a source there is no row behind the index, and item() answers null where message()
    // would throw.
    EXPECT_EQ(proxy.item(proxy.index(0, 0)), nullptr);
    vork::StandardItemModel other;
    // The proxy takes only a model of its own kind. The refused call leaves it without a source,
    // as the next check shows.
    EXPECT_THROW(proxy.setSource(&other), std::bad_cast);
    EXPECT_EQ(proxy.sourceModel(), nullptr);

    SetupCheckModel model(nullptr);
    SetupCheckAlgorithmAdhoc& adhoc = model.algorithm<SetupCheckAlgorithmAdhoc>();
    model.beginUpdate(adhoc);
    model.addError("Broken", nullptr, true);
    model.addWarning("Odd", nullptr, true);
    model.addInfo("Note", nullptr);
    model.endUpdate(adhoc);
    proxy.setSource(&model);
    ASSERT_EQ(proxy.rowCount(), model.size());
    EXPECT_EQ(proxy.columnCount(), 2);
    EXPECT_EQ(proxy.columnTitle(0).utf8_string(), "Severity");
    EXPECT_EQ(proxy.columnTitle(1).utf8_string(), "Message");
    for (int r = 0; r < model.size(); ++r) {
        SCOPED_TRACE(r);
        const SetupCheckItem& item = *model.at(r);
        // Compares addresses: the proxy hands out the model's own item, not a copy.
        EXPECT_EQ(&proxy.message(r), &item);
        EXPECT_EQ(proxy.text(proxy.index(r, 1), vork::RoleDisplay), item.message);
        EXPECT_EQ(proxy.text(proxy.index(r, 0), vork::RoleDisplay), SetupCheckModelTraits::severityName(item.severity));
        EXPECT_EQ(proxy.data(proxy.index(r, 0), vork::RoleIcon).toString(),
            SetupCheckModelTraits::severityIcon(item.severity));
    }
    // rows outside the count answer nothing; their message does not exist
    EXPECT_TRUE(proxy.text(proxy.index(model.size(), 1), vork::RoleDisplay).empty());
    // message() returns a reference and so has no empty answer to give. Rows run from 0 to size()
    // - 1; size() itself and -1 both throw.
    EXPECT_THROW(proxy.message(model.size()), vork::InternalException);
    EXPECT_THROW(proxy.message(-1), vork::InternalException);
    // The proxy was declared before the model and so outlives it at the end of the test. Taking
    // the source away first keeps it from pointing to a destroyed model.
    proxy.setSource(nullptr);
    EXPECT_EQ(proxy.rowCount(), 0);
}

TEST_F(ChecksFixture, TheGridListsTheColumnsAndADoubleClickGoesToTheItem)
{
    frame->showSetupCheck();
    SetupCheckFrame* panel = SetupCheckFrame::existing();
    ASSERT_NE(panel, nullptr);
    SetupCheckView& view = *panel->view();
    vork::gui::wx::AbstractModelGrid* grid = view.grid();
    ASSERT_EQ(grid->columnCount(), 2);
    vork::Model* shown = grid->model();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->columnTitle(0).utf8_string(), "Severity");
    EXPECT_EQ(shown->columnTitle(1).utf8_string(), "Message");
    EXPECT_EQ(view.editor().sortProxy()->sourceModel(), &view.proxy());
    EXPECT_EQ(view.proxy().sourceModel(), view.model());
    ASSERT_NE(view.editor().header(), nullptr);

    std::vector<SetupItemPtr> shownItems;
    view.setNavigator([&shownItems](const SetupItemPtr& item) { shownItems.push_back(item); });
    // The real mouse is used below, so the grid must be on the screen with both rows before a cell
    // position means anything.
    qor::testing::pumpUntil([&] { return grid->IsShownOnScreen() && grid->rowCount() == 2; });
    qor::testing::pumpFor(50);
    // the message rows sorted by severity, Warning first: the grid rows map to their messages
    view.editor().sortProxy()->setSort(0, vork::ModelSortMode::Descending);
    grid->invalidateAll();
    ASSERT_EQ(grid->cellText(0, 1).utf8_string(), "Second");
    ASSERT_EQ(grid->cellText(1, 1).utf8_string(), "First");
    // The cell rectangle is in client coordinates while the simulator wants screen coordinates. A
    // cell at x 100 that is 80 wide is aimed at in its middle, 140, and then converted.
    const wxRect cell = grid->clientCellRect(1, 1);
    const wxPoint at = grid->viewport()->ClientToScreen(wxPoint(cell.x + cell.width / 2, cell.y + cell.height / 2));
    wxUIActionSimulator sim;
    sim.MouseMove(at);
    // The double-click happens wherever the pointer is, so the test waits until it has arrived.
    qor::testing::pumpUntil([&] { return wxGetMousePosition() == at; });
    sim.MouseDblClick();
    // The simulated click comes in through the event loop; without pumping the navigator would not
    // be called.
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return !shownItems.empty(); }));
    EXPECT_EQ(shownItems.front(), frame->setup()->rootItem());
    shownItems.clear();
    // After the sort, grid row 0 is the warning. The navigator is called for it all the same, with
    // a null item.
    view.activateRow(0);
    ASSERT_EQ(shownItems.size(), 1u);
    EXPECT_EQ(shownItems.front(), nullptr) << "the warning concerns no item";
    // The grid has two rows, so 2 is the first row past the end.
    for (int beyond : { 2, 5, -1 }) {
        SCOPED_TRACE(beyond);
        EXPECT_NO_THROW(view.activateRow(beyond));
        EXPECT_EQ(shownItems.size(), 1u) << "a row beyond the grid does nothing";
    }
    // This also releases the function that refers to the local shownItems, while the view itself
    // lives on until TearDown.
    view.setNavigator(nullptr);
    EXPECT_NO_THROW(view.activateRow(0)) << "without a navigator nothing happens";
}
