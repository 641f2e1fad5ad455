// The Design page as a user meets it in the started program: every gauge type in the palette with its
// picture and name, a gauge placed by dragging a tile or by the keyboard, a window that keeps
// listening after a click on the palette, and a property form that follows the gauge it shows.
#include "trelliq/app/tests/program_harness.h"
#include "trelliq/app/tests/x_popups.h"

#include "trelliq/app/configure/configure_tab.h"
#include "trelliq/app/configure/screens_tab.h"
#include "trelliq/app/configure/config_page_sidebar.h"
#include "trelliq/app/app_actions.h"
#include "vork/gui/ui_action.h"
#include "trelliq/app/panels/setup_check_frame.h"
#include "trelliq/app/panels/undo_history_panel.h"
#include "trelliq/dock/dock_panel.h"
#include "trelliq/dock/docked_window.h"
#include "trelliq/gauges/gauge.h"
#include "trelliq/gauges/gauge_font_selector.h"
#include "vork/widgets/bitmap_button.h"
#include "trelliq/gauges/gauge_group.h"
#include "trelliq/gauges/gauge_model.h"
#include "trelliq/gauges/gauge_selection.h"
#include "trelliq/screens/gui/gauge_list_panel.h"
#include "trelliq/screens/gui/gauge_property_rows.h"
#include "trelliq/screens/gui/property_form.h"
#include "trelliq/screens/gui/screen_editor.h"
#include "trelliq/screens/gui/screen_panel.h"
#include "trelliq/setup/screen.h"
#include "trelliq/setup/setup.h"
#include "trelliq/settings/themes.h"
#include "vork/files/paths.h"
#include "vork/grid/cell_tip.h"
#include "vork/grid/model_grid.h"
#include "vork/grid/tree_grid.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "trelliq/screens/gui/gauge_tree_panel.h"
#include "trelliq/gauges/gauge_selection.h"
#include "vork/gui/icon_lookup.h"
#include "testing/testsupport.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/spin_box.h"
#include "vork/widgets/text_edit.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <map>
#include <filesystem>
#include <wx/checkbox.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

namespace {

using namespace programtest;

class DesignPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // the page has the window's whole width, as in a new session: panels that tests before
        // docked beside it (the undo history on the left, the setup check below) squeeze it until
        // the form runs out of the window
        for (wxWindow* panel : { static_cast<wxWindow*>(UndoHistoryPanel::existing()),
                 static_cast<wxWindow*>(SetupCheckFrame::existing()) })
            ASSERT_TRUE(!panel || closeDockedPanel(panel)) << "a docked panel stays open";
        newSetup();
        ConfigureTab& tab = configureTab();
        tab.selectPage(tab.designTab());
        design = tab.designTab();
        ASSERT_TRUE(waitUntil([&] { return design->IsShownOnScreen() && palette().model().size() > 0; }));
        // the keyboard on the canvas, as on a page just opened: a test before may leave it on the
        // palette, where Select None and the other edit actions act on the tiles instead
        canvas().SetFocus();
        ASSERT_TRUE(waitUntil([&] { return wxWindow::FindFocus() == &canvas(); })) << "the canvas takes no focus";
    }

    GaugeListPanel& palette() const { return *design->palette(); }
    ScreenPanel& canvas() const { return design->editor()->canvas(); }
    GaugeModel& gauges() const { return canvas().page()->gaugeModel(); }
    /// The page's gauges but the page's own placeholder text.
    std::vector<Gauge*> placed() const
    {
        std::vector<Gauge*> out;
        GaugeRoot& root = gauges().root();
        for (int i = 0; i < root.childCount(); ++i)
            if (Gauge* g = root.child(i); g && g->typeCode() != 7)
                out.push_back(g);
        return out;
    }
    int rowOf(std::uint16_t code) const
    {
        for (int row = 0; row < palette().model().size(); ++row)
            if (palette().model().at(row)->typeCode() == code)
                return row;
        return -1;
    }
    /// The screen point at the middle of a tile.
    wxPoint tileCentre(int row) const
    {
        vork::gui::wx::ModelGrid* grid = palette().grid();
        const wxRect cell = grid->cellRect(0, row);
        return grid->viewport()->ClientToScreen(cell.GetPosition() + cell.GetSize() / 2);
    }
    /// The text the form's editor of a property shows.
    std::string formText(const char* key) const
    {
        for (const auto& category : design->propertyForm()->categories())
            for (const auto& row : category->properties)
                if (auto* p = dynamic_cast<GaugePropertyRow*>(row->property.get()); p && p->name() == vork::String(key)) {
                    if (auto* text = dynamic_cast<wxTextEntry*>(row->editor))
                        return text->GetValue().utf8_string();
                    return "<no text editor>";
                }
        return "<no row>";
    }
    /// Puts the pointer over a page point of the canvas, reading back where it landed; its screen
    /// point.
    wxPoint pointAt(wxUIActionSimulator& sim, wxPoint page)
    {
        wxPoint screen = canvas().GetScreenRect().GetTopLeft() + canvas().GetClientSize() / 2;
        for (int i = 0; i < 4; ++i) {
            sim.MouseMove(screen);
            waitUntil([] { return false; }, 60);
            const wxPoint at = canvas().toPage(canvas().ScreenToClient(wxGetMousePosition()));
            if (at == page)
                break;
            screen += wxPoint(static_cast<int>((page.x - at.x) * canvas().scale()),
                static_cast<int>((page.y - at.y) * canvas().scale()));
        }
        return screen;
    }
    void moveInSteps(wxUIActionSimulator& sim, wxPoint from, wxPoint to)
    {
        for (int i = 1; i <= 10; ++i) {
            sim.MouseMove(from + (to - from) * i / 10);
            waitUntil([] { return false; }, 30);
        }
    }

    ScreensTabPanel* design = nullptr;
};

// A tile's tooltip goes when the window under it moves: it does not stand where the tile was.
TEST_F(DesignPage, ATilesTooltipGoesWhenItsWindowMoves)
{
    KeepMainWindowPlace kept;
    const int row = rowOf(4);
    ASSERT_GE(row, 0);
    ASSERT_FALSE(palette().grid()->cellToolTip(0, row).empty()) << "the tile has a tooltip";
    wxUIActionSimulator sim;
    const wxPoint at = tileCentre(row);
    sim.MouseMove(at + wxPoint(0, 3));
    waitUntil([] { return false; }, 60);
    sim.MouseMove(at);
    ASSERT_TRUE(waitUntil([] { return !viewablePopups().empty(); }, 5000)) << "no tooltip came";
    const PopupRect tip = viewablePopups().front();
    vork::gui::wx::testing::saveImage(
        vork::gui::wx::testing::grabScreen(wxRect(tip.x, tip.y, tip.width, tip.height)), "program-design-tile-tooltip");
    const wxPoint place = frame().GetPosition();
    frame().Move(place + wxPoint(60, 40));
    EXPECT_TRUE(waitUntil([] { return viewablePopups().empty(); }, 3000))
        << "the tooltip stays after its window moved";
}

// A tile's tip goes when a dialog opens over the window, when the window loses the focus and when
// the pointer leaves the palette; it never stays over the main window.
TEST_F(DesignPage, ATilesTipGoesWhenADialogOpensTheWindowLosesTheFocusOrThePointerLeaves)
{
    KeepMainWindowPlace kept;
    vork::gui::wx::ModelGrid* grid = palette().grid();
    wxUIActionSimulator sim;
    auto tipOver = [&](int code) {
        const wxPoint at = tileCentre(rowOf(code));
        sim.MouseMove(at + wxPoint(0, 3));
        waitUntil([] { return false; }, 60);
        sim.MouseMove(at);
        return waitUntil([&] { return grid->cellTip() && grid->cellTip()->isShown() && !viewablePopups().empty(); }, 5000);
    };
    {
        SCOPED_TRACE("a dialog opens");
        ASSERT_TRUE(tipOver(4)) << "no tip came";
        bool tipInDialog = true;
        std::size_t popupsInDialog = 99;
        DialogAnswerer answer("design-tile-tip-dialog", [&](wxDialog* d) {
            waitUntil([] { return false; }, 300);
            tipInDialog = grid->cellTip()->isShown();
            popupsInDialog = viewablePopups().size();
            d->EndModal(wxID_OK);
        });
        trigger("actions/about");
        EXPECT_EQ(answer.count(), 1);
        EXPECT_FALSE(tipInDialog) << "the tip stayed over the main window";
        EXPECT_EQ(popupsInDialog, 0u) << "a popup stayed over the main window";
        waitUntil([] { return false; }, vork::gui::wx::CellTip::delayMs + 200);
        EXPECT_FALSE(grid->cellTip()->isShown()) << "the tip came back with the pointer still";
    }
    {
        SCOPED_TRACE("the window loses the focus");
        ASSERT_TRUE(tipOver(5)) << "no tip came";
        wxActivateEvent away(wxEVT_ACTIVATE, false, frame().GetId());
        away.SetEventObject(&frame());
        frame().GetEventHandler()->ProcessEvent(away);
        EXPECT_TRUE(waitUntil([] { return viewablePopups().empty(); }, 3000)) << "the tip stays";
    }
    {
        SCOPED_TRACE("the pointer leaves");
        ASSERT_TRUE(tipOver(6)) << "no tip came";
        sim.MouseMove(canvas().GetScreenRect().GetTopLeft() + canvas().GetClientSize() / 2);
        EXPECT_TRUE(waitUntil([] { return viewablePopups().empty(); }, 3000)) << "the tip stays";
    }
}

// The rows of the gauge tree take every click while their tips show: a tip sits above its row,
// never over the row below, and the toolkit shows none of its own beside it.
TEST_F(DesignPage, TheGaugeTreeTakesEveryClickWhileItsTipsShow)
{
    for (int i = 0; i < 6; ++i)
        ASSERT_NE(canvas().addGaugeAt(3, GaugePoint { 20 + 30 * i, 20 + 20 * i }), nullptr);
    vork::gui::wx::TreeGridAuto* tree = design->gaugeTree()->tree();
    ASSERT_TRUE(waitUntil([&] { return tree->rowCount() >= 7 && tree->IsShownOnScreen(); }));
    const int rows = tree->rowCount();
    auto rowCentre = [&](int row) {
        const wxRect r = tree->clientCellRect(row, 0);
        return tree->viewport()->ClientToScreen(wxPoint(r.x + std::min(r.width / 2, 40), r.y + r.height / 2));
    };
    auto screenRow = [&](int row) {
        const wxRect r = tree->clientCellRect(row, 0);
        return wxRect(tree->viewport()->ClientToScreen(r.GetTopLeft()), r.GetSize());
    };
    wxUIActionSimulator sim;
    int clicks = 0;
    for (int i = 0; i < 12; ++i) {
        // down the rows and back up
        const int from = i % (2 * (rows - 1)) < rows - 1 ? i % (rows - 1) : rows - 1 - i % (rows - 1);
        const int to = from + (i % (2 * (rows - 1)) < rows - 1 ? 1 : -1);
        SCOPED_TRACE("from row " + std::to_string(from) + " to row " + std::to_string(to));
        // off the tree and back: a row clicked shows no tip again until the pointer leaves it
        sim.MouseMove(canvas().GetScreenRect().GetTopLeft() + wxPoint(5, 5));
        waitUntil([] { return false; }, 60);
        sim.MouseMove(rowCentre(from) + wxPoint(3, 0));
        waitUntil([] { return false; }, 60);
        sim.MouseMove(rowCentre(from));
        ASSERT_TRUE(waitUntil([&] { return tree->cellTip() && tree->cellTip()->isShown(); }, 5000)) << "no tip came";
        waitUntil([] { return false; }, 100);
        const std::vector<PopupRect> popups = viewablePopups();
        EXPECT_EQ(popups.size(), 1u) << "the toolkit shows a tip of its own";
        for (const PopupRect& p : popups) {
            const wxRect shown(p.x, p.y, p.width, p.height);
            EXPECT_FALSE(shown.Intersects(screenRow(from))) << "a tip covers the pointer's row";
            EXPECT_FALSE(shown.Intersects(screenRow(from + 1 < rows ? from + 1 : from))) << "a tip covers the next row";
        }
        if (i == 0)
            vork::gui::wx::testing::saveImage(vork::gui::wx::testing::grabScreen(
                tree->GetScreenRect().Union(tree->cellTip()->shownRect()).Inflate(4)), "program-design-tree-tip");
        sim.MouseMove(rowCentre(to));
        sim.MouseClick();
        const vork::ModelIndex wanted = tree->model()->mapToBase(tree->model()->index(to, 0));
        if (waitUntil([&] { return tree->sourceSelection().size() == 1 && tree->sourceSelection().at(0).row() == wanted.row(); }, 3000))
            ++clicks;
    }
    EXPECT_EQ(clicks, 12) << "clicks went nowhere";
}

// A gauge that joins the page shows in the gauge tree at once, however it came: the palette, a
// paste, the undo of its delete, the redo of its placing.
TEST_F(DesignPage, TheGaugeTreeListsAGaugeAtOnce)
{
    vork::gui::wx::TreeGridAuto* tree = design->gaugeTree()->tree();
    auto treeNames = [&] {
        std::vector<std::string> names;
        for (int row = 0; row < tree->rowCount(); ++row)
            names.push_back(tree->cellText(row, 0).utf8_string());
        return names;
    };
    // the page's gauges as the tree should show them: a group's members while it is open
    auto pageNames = [&] {
        std::vector<std::string> names;
        std::function<void(Gauge&)> add = [&](Gauge& container) {
            for (int i = 0; i < container.childCount(); ++i) {
                Gauge* g = container.child(i);
                names.push_back(vork::toUtf8(g->name()));
                if (g->childCount() > 0 && tree->isSourceExpanded(gauges().indexOf(g)))
                    add(*g);
            }
        };
        add(gauges().root());
        return names;
    };
    auto listed = [&](const std::string& what) {
        SCOPED_TRACE(what);
        // the event loop runs a moment, but nothing touches the canvas
        waitUntil([] { return false; }, 150);
        std::vector<std::string> shown = treeNames();
        std::vector<std::string> page = pageNames();
        std::sort(shown.begin(), shown.end());
        std::sort(page.begin(), page.end());
        EXPECT_EQ(shown, page) << "the tree and the page differ";
    };
    {
        // the palette's keyboard add
        palette().grid()->viewport()->SetFocus();
        ASSERT_TRUE(waitUntil([&] { return wxWindow::FindFocus() == palette().grid()->viewport(); }));
        wxUIActionSimulator sim;
        sim.MouseMove(palette().grid()->viewport()->GetScreenRect().GetTopLeft() + wxPoint(2, 2));
        waitUntil([] { return false; }, 100);
        const int before = gauges().root().childCount();
        sim.Char(WXK_RIGHT);
        waitUntil([] { return false; }, 100);
        sim.Char(WXK_RETURN);
        ASSERT_TRUE(waitUntil([&] { return gauges().root().childCount() == before + 1; })) << "no gauge was added";
        listed("added by the palette");
    }
    {
        // a click on a tile, then one on the screen
        const int before = gauges().root().childCount();
        wxUIActionSimulator sim;
        sim.MouseMove(tileCentre(rowOf(4)));
        waitUntil([] { return false; }, 100);
        sim.MouseClick();
        ASSERT_TRUE(waitUntil([&] { return palette().currentGaugeType() == 4; }, 3000)) << "the tile was not chosen";
        waitUntil([] { return false; }, 100);
        pointAt(sim, wxPoint(150, 80));
        sim.MouseClick();
        ASSERT_TRUE(waitUntil([&] { return gauges().root().childCount() == before + 1; }, 5000)) << "no gauge was placed";
        // the pointer off the canvas, so that nothing more reaches it
        sim.MouseMove(palette().GetScreenRect().GetTopLeft() + wxPoint(2, 2));
        listed("placed by a tile and a click");
    }
    {
        // a drag from a tile
        const int before = gauges().root().childCount();
        const wxPoint drop = canvas().ClientToScreen(wxPoint(canvas().GetClientSize().x / 3, canvas().GetClientSize().y / 3));
        wxUIActionSimulator sim;
        sim.MouseMove(tileCentre(rowOf(5)));
        waitUntil([] { return false; }, 100);
        sim.MouseDown();
        moveInSteps(sim, tileCentre(rowOf(5)), drop);
        sim.MouseUp();
        ASSERT_TRUE(waitUntil([&] { return gauges().root().childCount() == before + 1; }, 5000)) << "no gauge was dropped";
        sim.MouseMove(palette().GetScreenRect().GetTopLeft() + wxPoint(2, 2));
        listed("dropped from a tile");
    }
    std::shared_ptr<Gauge> placedOne = canvas().addGaugeAt(3, GaugePoint { 60, 60 });
    ASSERT_NE(placedOne, nullptr);
    listed("placed on the canvas");
    const int withBoth = gauges().root().childCount();
    {
        gauges().selection().setSelection(gauges().selectionOf({ placedOne }));
        gauges().selection().copy();
        gauges().selection().paste();
        ASSERT_TRUE(waitUntil([&] { return gauges().root().childCount() == withBoth + 1; })) << "nothing was pasted";
        listed("pasted");
    }
    {
        gauges().selection().setSelection(gauges().selectionOf({ placedOne }));
        ASSERT_TRUE(gauges().selection().deleteSelected());
        listed("deleted");
        trigger("actions/undo");
        ASSERT_TRUE(waitUntil([&] { return gauges().root().childCount() == withBoth + 1; })) << "undo brought nothing back";
        listed("brought back by undo");
        trigger("actions/redo");
        listed("deleted again by redo");
        trigger("actions/undo");
        listed("brought back by a second undo");
        // the undo brought back a gauge of its own over the stored item: the one placed is that one now
        placedOne = nullptr;
        for (int i = 0; i < gauges().root().childCount(); ++i)
            if (Gauge* g = gauges().root().child(i); g->typeCode() == 3 && g->position() == GaugePoint { 60, 60 })
                placedOne = g->shared_from_this();
        ASSERT_NE(placedOne, nullptr) << "the gauge brought back is not on the page";
    }
    {
        std::shared_ptr<Gauge> second = canvas().addGaugeAt(3, GaugePoint { 120, 90 });
        ASSERT_NE(second, nullptr);
        gauges().selection().setSelection(gauges().selectionOf({ placedOne, second }));
        ASSERT_TRUE(gauges().selection().group());
        ASSERT_NE(placedOne->parentGroup(), &gauges().root()) << "not grouped";
        EXPECT_EQ(placedOne->parentGroup()->childCount(), 2);
        listed("grouped");
        trigger("actions/undo");
        listed("the group undone");
        trigger("actions/redo");
        listed("the group redone");
        tree->expandAll(true);
        listed("the group opened");
        gauges().selection().setSelection(gauges().selectionOf({ placedOne }));
        gauges().selection().lowerToBottom();
        listed("a member lowered");
        trigger("actions/undo");
        listed("the lowering undone");
        gauges().selection().setSelection(gauges().selectionOf({ placedOne }));
        gauges().selection().copy();
        gauges().selection().paste();
        listed("a member pasted");
        trigger("actions/undo");
        listed("the paste undone");
        trigger("actions/redo");
        listed("the paste redone");
        Gauge* group = placedOne->parentGroup();
        ASSERT_TRUE(group && group != &gauges().root()) << "the grouped gauge is in no group";
        EXPECT_EQ(group->childCount(), 3) << "the two grouped gauges and the pasted one";
        gauges().selection().setSelection(gauges().selectionOf({ group->shared_from_this() }));
        ASSERT_TRUE(gauges().selection().ungroup());
        listed("ungrouped");
        trigger("actions/undo");
        listed("the ungrouping undone");
        trigger("actions/redo");
        listed("the ungrouping redone");
    }
}

TEST_F(DesignPage, ThePaletteShowsEveryTypeWithItsPictureAndName)
{
    const std::vector<int> expected { 5, 6, 7, 28, 9, 12, 13, 4, 3, 2, 1, 14, 8, 15, 23, 11 };
    GaugeListModel& model = palette().model();
    ASSERT_EQ(model.size(), static_cast<int>(expected.size()));
    for (int row = 0; row < model.size(); ++row) {
        const Gauge& sample = *model.at(row)->gauge;
        SCOPED_TRACE(vork::toUtf8(sample.classKey()));
        EXPECT_EQ(sample.typeCode(), expected[static_cast<std::size_t>(row)]);
        const std::string title = vork::toUtf8(model.text(model.index(row, 0), 5));
        EXPECT_FALSE(title.empty());
        EXPECT_NE(title, "Gauge") << "the type's own name";
        EXPECT_FALSE(vork::toUtf8(model.text(model.index(row, 0), 6)).empty()) << "and what it shows";
        EXPECT_TRUE(vork::gui::wx::FindPng(sample.icon(vork::String(".16x16"))).bitmapForWindow(&palette()).IsOk())
            << "its picture";
    }
    vork::gui::wx::testing::saveScreenshot(&frame(), "program-design-palette");
}

TEST_F(DesignPage, ADragFromATilePlacesThatGaugeWhereItIsDropped)
{
    const int row = rowOf(4); // HS Bar
    ASSERT_GE(row, 0);
    const std::size_t before = placed().size();
    const wxPoint drop = canvas().ClientToScreen(wxPoint(canvas().GetClientSize().x / 2, canvas().GetClientSize().y / 2));
    wxUIActionSimulator sim;
    sim.MouseMove(tileCentre(row));
    waitUntil([] { return false; }, 100);
    sim.MouseDown();
    moveInSteps(sim, tileCentre(row), drop);
    sim.MouseUp();
    ASSERT_TRUE(waitUntil([&] { return placed().size() == before + 1; })) << "no gauge was placed";
    Gauge* gauge = placed().back();
    EXPECT_EQ(gauge->typeCode(), 4);
    EXPECT_EQ(gauge->size(), gauge->defaultSize());
    // the drop point is the gauge's top left, on the page
    EXPECT_GT(gauge->position().x, 0);
    EXPECT_LT(gauge->position().x, gauge->displaySize().width);
    EXPECT_TRUE(gauge->isSelected());
    EXPECT_EQ(palette().currentGaugeType(), 0) << "no tile stays selected";
    EXPECT_EQ(formText("gauge/left"), std::to_string(gauge->position().x));
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
    vork::gui::wx::testing::saveScreenshot(&frame(), "program-design-gauge");
}

TEST_F(DesignPage, TheKeyboardPlacesTheTileItChooses)
{
    const std::size_t before = placed().size();
    vork::gui::wx::ModelGrid* grid = palette().grid();
    grid->viewport()->SetFocus();
    ASSERT_TRUE(waitUntil([&] { return wxWindow::FindFocus() == grid->viewport(); }));
    wxUIActionSimulator sim;
    // without a window manager the keyboard goes where the pointer is
    sim.MouseMove(grid->viewport()->GetScreenRect().GetTopLeft() + wxPoint(2, 2));
    waitUntil([] { return false; }, 100);
    sim.Char(WXK_RIGHT);
    sim.Char(WXK_RIGHT);
    sim.Char(WXK_RIGHT); // the third tile: Text
    waitUntil([] { return false; }, 100);
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(waitUntil([&] { return gauges().root().childCount() == static_cast<int>(before) + 2; }))
        << "no gauge was added";
    Gauge* added = gauges().root().child(gauges().root().childCount() - 1);
    EXPECT_EQ(added->typeCode(), 7) << "a new Text gauge";
    EXPECT_TRUE(added->isSelected());
    EXPECT_EQ(palette().currentGaugeType(), 0);
    // with nothing selected before, in the middle of the screen, as the help says
    const GaugeRect r = added->rect();
    const wxSize screen = canvas().screenSize();
    EXPECT_NEAR(r.x + r.width / 2, screen.x / 2, 1) << r.x << "," << r.y << " " << r.width << "x" << r.height;
    EXPECT_NEAR(r.y + r.height / 2, screen.y / 2, 1) << r.x << "," << r.y << " " << r.width << "x" << r.height;

    // the arrows go on from the tile just added: Right and Return add the fourth tile's type, below
    // the gauge added before (the chosen one)
    ASSERT_EQ(wxWindow::FindFocus(), grid->viewport());
    sim.Char(WXK_RIGHT);
    waitUntil([] { return false; }, 100);
    EXPECT_EQ(palette().currentGaugeType(), palette().model().at(3)->typeCode()) << "the palette starts again";
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(waitUntil([&] { return gauges().root().childCount() == static_cast<int>(before) + 3; }))
        << "no second gauge was added";
    Gauge* second = gauges().root().child(gauges().root().childCount() - 1);
    EXPECT_EQ(second->typeCode(), palette().model().at(3)->typeCode());
    EXPECT_EQ(second->rect().x, r.x) << "at the left edge of the gauge chosen before";
    EXPECT_GT(second->rect().y, r.y) << "below it";
}

// The canvas's commands run on the shown screen wherever the keyboard is on the page, or when it is
// nowhere in the window (a script's call): selecting, copying, grouping and the order of gauges.
TEST_F(DesignPage, TheCanvasCommandsRunWithoutTheKeyboardOnTheCanvas)
{
    canvas().addGaugeOfType(4);
    canvas().addGaugeOfType(4);
    ASSERT_GE(placed().size(), 2u);
    ConfigureTab& tab = configureTab();
    wxWindow* sidebar = descendant<ConfigPageSidebar>(&tab);
    ASSERT_NE(sidebar, nullptr);
    sidebar->SetFocus();
    ASSERT_TRUE(waitUntil([&] { return wxWindow::FindFocus() != &canvas(); }));
    const auto runs = [&](const char* id) {
        frame().updateActionStates();
        return frame().actions()->find(id)->isEnabled();
    };
    // one gauge, not the top one
    canvas().selection().clear();
    canvas().selection().add(gauges().root().child(gauges().root().childCount() - 2)->shared_from_this());
    EXPECT_TRUE(runs("actions/raiseToTop"));
    trigger("actions/raiseToTop");
    for (const char* id : { "actions/selectAll", "actions/selectNone" })
        EXPECT_TRUE(runs(id)) << id;
    trigger("actions/selectAll");
    EXPECT_GE(canvas().selection().gauges().size(), 2u);
    EXPECT_TRUE(runs("actions/editCopy"));
    EXPECT_TRUE(runs("actions/group"));
    const int before = gauges().root().childCount();
    trigger("actions/group");
    EXPECT_EQ(gauges().root().childCount(), 1) << "of " << before;
    trigger("actions/selectNone");
    EXPECT_TRUE(canvas().selection().isEmpty());
}

// On a locked layout the Edit menu offers no command that changes the layout: Cut, Paste and Delete
// are drawn disabled wherever the keyboard is on the page, Copy stays.
TEST_F(DesignPage, ALockedLayoutDisablesTheEditCommandsThatChangeIt)
{
    canvas().addGaugeOfType(4);
    trigger("actions/selectAll");
    trigger("actions/editCopy");
    vork::gui::wx::UiAction* lock = frame().actions()->find("actions/lockLayout");
    ASSERT_NE(lock, nullptr);
    const bool before = lock->isChecked();
    const auto enabled = [&](const char* id) {
        frame().updateActionStates();
        return frame().actions()->find(id)->isEnabled();
    };
    for (bool locked : { true, false }) {
        SCOPED_TRACE(locked ? "locked" : "unlocked");
        if (lock->isChecked() != locked)
            trigger("actions/lockLayout");
        ASSERT_EQ(lock->isChecked(), locked);
        for (wxWindow* focus : { static_cast<wxWindow*>(&canvas()), static_cast<wxWindow*>(design->gaugeTree()) }) {
            SCOPED_TRACE(focus->GetName().utf8_string());
            focus->SetFocus();
            waitUntil([&] { return false; }, 50);
            trigger("actions/selectAll");
            for (const char* id : { "actions/editCut", "actions/editPaste", "actions/editDelete" })
                EXPECT_EQ(enabled(id), !locked) << id;
            EXPECT_TRUE(enabled("actions/editCopy"));
        }
    }
    if (lock->isChecked() != before)
        trigger("actions/lockLayout");
}

TEST_F(DesignPage, AClickOnThePaletteLeavesTheWindowListening)
{
    vork::gui::wx::ModelGrid* grid = palette().grid();
    struct Case
    {
        const char* name;
        wxPoint at;
    };
    const wxRect strip = grid->viewport()->GetScreenRect();
    const Case cases[] = {
        { "a tile", tileCentre(rowOf(28)) },
        { "the empty strip", wxPoint(strip.GetRight() - 5, strip.GetTop() + strip.GetHeight() / 2) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        configureTab().selectPage(design);
        waitUntil([&] { return design->IsShownOnScreen(); });
        wxUIActionSimulator sim;
        sim.MouseMove(c.at);
        waitUntil([] { return false; }, 100);
        sim.MouseClick();
        waitUntil([] { return false; }, 200);
        EXPECT_EQ(wxWindow::GetCapture(), nullptr) << "no window holds the pointer";
        // a click elsewhere still lands: the sidebar's Screens row
        ConfigPageSidebar* sidebar = configureTab().sidebar();
        const wxPoint row = sidebar->ClientToScreen(wxPoint(sidebar->GetClientSize().x / 2, 12));
        sim.MouseMove(row);
        waitUntil([] { return false; }, 100);
        sim.MouseClick();
        EXPECT_TRUE(waitUntil([&] { return configureTab().currentPage() != design; }, 5000))
            << "the sidebar did not hear the click";
    }
}

TEST_F(DesignPage, TheFormFollowsAGaugeMovedWithTheMouse)
{
    std::shared_ptr<Gauge> gauge = canvas().addGaugeAt(3, GaugePoint { 40, 40 });
    ASSERT_NE(gauge, nullptr);
    ASSERT_TRUE(waitUntil([&] { return formText("gauge/left") == "40"; })) << formText("gauge/left");
    const double scale = canvas().scale();
    wxUIActionSimulator sim;
    const wxPoint from = pointAt(sim, wxPoint(52, 90));
    const wxPoint to = from + wxPoint(static_cast<int>(50 * scale), static_cast<int>(30 * scale));
    sim.MouseDown();
    moveInSteps(sim, from, to);
    sim.MouseUp();
    ASSERT_TRUE(waitUntil([&] { return gauge->position().x > 60; })) << "the gauge did not move";
    waitUntil([] { return false; }, 100);
    EXPECT_EQ(formText("gauge/left"), std::to_string(gauge->position().x));
    EXPECT_EQ(formText("gauge/top"), std::to_string(gauge->position().y));
}

// The help's other way: a click on a tile, then a click on the screen places that gauge there.
TEST_F(DesignPage, AClickOnATileThenOnTheScreenPlacesThatGauge)
{
    const int row = rowOf(4); // HS Bar
    ASSERT_GE(row, 0);
    const std::size_t before = placed().size();
    wxUIActionSimulator sim;
    sim.MouseMove(tileCentre(row));
    waitUntil([] { return false; }, 100);
    sim.MouseClick();
    ASSERT_TRUE(waitUntil([&] { return palette().currentGaugeType() == 4; }, 3000)) << "the tile was not chosen";
    waitUntil([] { return false; }, 100);
    const wxPoint target(60, 50);
    pointAt(sim, target);
    sim.MouseClick();
    ASSERT_TRUE(waitUntil([&] { return placed().size() == before + 1; }, 5000)) << "no gauge was placed";
    Gauge* gauge = placed().back();
    EXPECT_EQ(gauge->typeCode(), 4);
    EXPECT_LE(std::abs(gauge->position().x - target.x), 2);
    EXPECT_LE(std::abs(gauge->position().y - target.y), 2);
    EXPECT_EQ(palette().currentGaugeType(), 0) << "the tile stays chosen";
    // a second click places nothing more
    sim.MouseMove(canvas().ClientToScreen(wxPoint(5, 5)));
    waitUntil([] { return false; }, 100);
    sim.MouseClick();
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(placed().size(), before + 1);
}

// Undo and redo by their keys while the canvas has the keyboard, a click on a gauge between them.
TEST_F(DesignPage, CtrlZAndCtrlYWorkWhileTheCanvasHasTheFocus)
{
    std::shared_ptr<Gauge> first = canvas().addGaugeAt(3, GaugePoint { 40, 40 });
    ASSERT_NE(first, nullptr);
    std::shared_ptr<Gauge> second = canvas().addGaugeAt(3, GaugePoint { 150, 40 });
    ASSERT_NE(second, nullptr);
    const std::size_t withGauge = placed().size();
    wxUIActionSimulator sim;
    // the pointer over an empty corner of the canvas, the canvas focused
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(&canvas()));
    sim.MouseMove(canvas().ClientToScreen(wxPoint(3, 3)));
    waitUntil([] { return false; }, 100);
    ASSERT_EQ(wxWindow::FindFocus(), &canvas());
    sim.Char('Z', wxMOD_CONTROL);
    ASSERT_TRUE(waitUntil([&] { return placed().size() == withGauge - 1; }, 3000)) << "Ctrl+Z did not undo";
    // a click that selects the first gauge
    pointAt(sim, wxPoint(first->position().x + 5, first->position().y + 5));
    sim.MouseClick();
    ASSERT_TRUE(waitUntil([&] { return first->isSelected(); }, 3000)) << "the click did not select";
    waitUntil([] { return false; }, 100);
    ASSERT_EQ(wxWindow::FindFocus(), &canvas());
    sim.Char('Y', wxMOD_CONTROL);
    EXPECT_TRUE(waitUntil([&] { return placed().size() == withGauge; }, 3000)) << "Ctrl+Y did not redo";
}

// The canvas's context menu opens at the pointer, by a right click or by the keyboard's menu key.
TEST_F(DesignPage, TheContextMenuOpensAtThePointer)
{
    for (const bool byKey : { false, true }) {
        SCOPED_TRACE(byKey ? "the menu key" : "a right click");
        wxUIActionSimulator sim;
        const wxPoint click = canvas().ClientToScreen(wxPoint(120, byKey ? 90 : 70));
        ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(&canvas()));
        sim.MouseMove(click);
        waitUntil([&] { return wxGetMousePosition() == click; }, 2000);
        waitUntil([] { return false; }, 100);
        std::vector<PopupRect> seen;
        bool looked = false;
        wxTimer look;
        look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            seen = viewablePopups();
            if (seen.empty() && !looked) {
                look.StartOnce(200); // once more, the menu may still be coming
                looked = true;
                return;
            }
            looked = true;
            wxUIActionSimulator().Char(WXK_ESCAPE);
        });
        look.StartOnce(500);
        if (byKey)
            sim.Char(WXK_MENU);
        else
            sim.MouseClick(wxMOUSE_BTN_RIGHT);
        ASSERT_TRUE(waitUntil([&] { return looked && !look.IsRunning(); }, 8000));
        waitUntil([] { return false; }, 300);
        ASSERT_FALSE(seen.empty()) << "no menu opened";
        const PopupRect& menu = seen.back();
        const std::string where = "the menu is at " + std::to_string(menu.x) + "," + std::to_string(menu.y)
            + ", the pointer at " + std::to_string(click.x) + "," + std::to_string(click.y);
        EXPECT_LE(std::abs(menu.x - click.x), 12) << where;
        EXPECT_LE(std::abs(menu.y - click.y), 12) << where;
    }
}

/// The form's text field of a property, or null.
wxTextEntry* formField(ScreensTabPanel* design, const char* key)
{
    for (const auto& category : design->propertyForm()->categories())
        for (const auto& row : category->properties)
            if (auto* p = dynamic_cast<GaugePropertyRow*>(row->property.get()); p && p->name() == vork::String(key))
                return dynamic_cast<wxTextEntry*>(row->editor);
    return nullptr;
}

// What a new screen and the gauges placed on it are called: the screen by its number until the user
// names it (its empty name field says so), each gauge by its type, never by the page number text the
// screen starts with; a typed screen name and the gauges' names come back after a save and reopening.
TEST_F(DesignPage, ANewScreenAndItsNewGaugesCarryTheirNamesThroughASave)
{
    ScreenPage* page = canvas().page();
    ASSERT_NE(page, nullptr);
    const std::uint16_t number = page->number();
    const std::string shown = "Screen " + std::to_string(number);
    EXPECT_EQ(vork::toUtf8(Screen::displayName(*frame().setup(), page->item().get(), number)), shown);
    // with no gauge chosen the form is the screen's: an empty name with the shown name as its hint
    wxTextEntry* name = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (name = formField(design, "screen/name")) != nullptr; })) << "no name field";
    EXPECT_EQ(name->GetValue().utf8_string(), "");
    EXPECT_EQ(name->GetHint().utf8_string(), shown);
    vork::gui::wx::testing::saveScreenshot(&frame(), std::string("design-new-screen-name-") + (isDarkTheme() ? "dark" : "light"));

    struct Placed
    {
        std::uint16_t type;
        const char* name;
    };
    const Placed rows[] = { { 3, "VS Bar" }, { 4, "HS Bar" }, { 7, "Text" }, { 1, "VT Bar" } };
    std::map<std::uint16_t, std::string> names;
    int x = 30;
    for (const Placed& row : rows) {
        SCOPED_TRACE(row.name);
        std::shared_ptr<Gauge> gauge = canvas().addGaugeAt(row.type, GaugePoint { x, 40 });
        x += 60;
        ASSERT_NE(gauge, nullptr);
        EXPECT_EQ(vork::toUtf8(gauge->name()), row.name);
        EXPECT_EQ(vork::toUtf8(gauge->item()->getString(VID_NAME)), row.name) << "as stored";
        // the form shows the chosen gauge's name
        EXPECT_TRUE(waitUntil([&] { return formText("gauge/name") == row.name; }, 3000)) << formText("gauge/name");
        names[row.type] = row.name;
    }
    // the screen named through its form field, typed and committed with Tab
    trigger("actions/selectNone");
    ASSERT_TRUE(waitUntil([&] { return (name = formField(design, "screen/name")) != nullptr; })) << "no name field";
    auto* field = dynamic_cast<wxWindow*>(name);
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(field));
    name->SelectAll();
    wxUIActionSimulator sim;
    sim.Text("Dash");
    sim.Char(WXK_TAB);
    EXPECT_TRUE(waitUntil([&] { return vork::toUtf8(canvas().page()->name()) == "Dash"; }, 3000));

    const std::filesystem::path file = std::filesystem::path(std::getenv("HOME")) / "names.qorvx7";
    std::filesystem::remove(file);
    ASSERT_TRUE(frame().saveSetup(vork::fromNativePath(file)));
    ASSERT_TRUE(frame().openSetupFile(vork::fromNativePath(file)));
    ASSERT_TRUE(waitUntil([&] { return canvas().page() && canvas().page()->number() == number; }));
    page = canvas().page();
    EXPECT_EQ(vork::toUtf8(page->name()), "Dash");
    EXPECT_EQ(vork::toUtf8(Screen::displayName(*frame().setup(), page->item().get(), number)), "Dash");
    // every gauge has the name it had: the placed ones their types', the page number text its own
    // (named for what it shows)
    std::map<std::uint16_t, std::string> reopened;
    int numberTexts = 0;
    GaugeRoot& root = page->gaugeModel().root();
    for (int i = 0; i < root.childCount(); ++i) {
        Gauge* g = root.child(i);
        if (vork::toUtf8(g->name()) == "Screen Number")
            ++numberTexts;
        else
            reopened[g->typeCode()] = vork::toUtf8(g->name());
    }
    EXPECT_EQ(reopened, names);
    EXPECT_EQ(numberTexts, 1) << "the screen's page number text";
    std::filesystem::remove(file);
}

// A value typed in the form and not yet committed is kept when another screen is shown by the page
// buttons below the canvas, the wheel over the page button or another part of the program (a check's
// place), none of which takes the focus from the field: the screen's name and a gauge's place, each
// stored on the screen it was typed for.
TEST_F(DesignPage, AValueTypedInTheFormIsKeptWhenThePageButtonsShowAnotherScreen)
{
    ScreenEditor& editor = *design->editor();
    ASSERT_GE(editor.previews().size(), 3) << "a new setup has fewer screens";
    const std::uint16_t middle = static_cast<std::uint16_t>(editor.previews().at(1)->page);
    enum class Way { Next, Previous, Wheel, Shown };
    struct Case
    {
        const char* name;
        const char* key;
        Way way;
        const char* typed;
    };
    const Case cases[] = {
        { "the screen's name, then >", "screen/name", Way::Next, "Home" },
        { "the screen's name, then <", "screen/name", Way::Previous, "Away" },
        { "the screen's name, then the wheel", "screen/name", Way::Wheel, "Spun" },
        { "the screen's name, then another screen shown for a check", "screen/name", Way::Shown, "Seen" },
        { "a gauge's left, then >", "gauge/left", Way::Next, "77" },
        { "a gauge's left, then <", "gauge/left", Way::Previous, "88" },
    };
    wxUIActionSimulator sim;
    int x = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        canvas().SetFocus();
        ASSERT_TRUE(waitUntil([&] { return wxWindow::FindFocus() == &canvas(); })) << "the canvas takes no focus";
        design->showPage(middle);
        ASSERT_EQ(canvas().currentPage(), middle);
        std::shared_ptr<Gauge> gauge;
        if (std::string(c.key) == "gauge/left") {
            gauge = canvas().addGaugeAt(3, GaugePoint { x, 40 });
            x += 60;
            ASSERT_NE(gauge, nullptr);
        } else {
            trigger("actions/selectNone");
        }
        // the form of the gauge placed, or of the screen
        const auto stored = [&] { return gauge ? std::to_string(gauge->x.value) : vork::toUtf8(canvas().page()->name()); };
        const std::string before = stored();
        ASSERT_TRUE(waitUntil([&] { return formText(c.key) == before; }, 3000)) << formText(c.key);
        waitUntil([] { return false; }, 300);
        wxTextEntry* name = formField(design, c.key);
        auto* field = dynamic_cast<wxWindow*>(name);
        ASSERT_TRUE(field && vork::gui::wx::testing::focusForTyping(field));
        name->SelectAll();
        sim.Text(c.typed);
        ASSERT_TRUE(waitUntil([&] { return name->GetValue().utf8_string() == c.typed; }, 3000))
            << "the typing did not arrive: " << name->GetValue().utf8_string();
        ScreenPage* page = canvas().page();
        ASSERT_NE(page, nullptr);
        ASSERT_NE(stored(), c.typed) << "taken before the screen changed";
        ASSERT_EQ(wxWindow::FindFocus(), field);
        if (c.way == Way::Wheel) {
            editor.onPageButtonWheel(-120, 120);
        } else if (c.way == Way::Shown) {
            design->showPage(static_cast<std::uint16_t>(editor.previews().at(2)->page));
        } else {
            wxWindow* button = c.way == Way::Next ? static_cast<wxWindow*>(editor.nextPageButton())
                                                  : static_cast<wxWindow*>(editor.previousPageButton());
            const wxRect at = button->GetScreenRect();
            sim.MouseMove(at.GetPosition() + at.GetSize() / 2);
            waitUntil([] { return false; }, 60);
            sim.MouseClick();
        }
        ASSERT_TRUE(waitUntil([&] { return canvas().currentPage() != middle; }, 3000)) << "the screen did not change";
        EXPECT_EQ(gauge ? std::to_string(gauge->x.value) : vork::toUtf8(page->name()), c.typed) << "the typed value is lost";
        EXPECT_TRUE(frame().setup()->isModified());
    }
}

} // namespace

TEST(DesignPageLabels, KeysWithoutATitleReadAsWords)
{
    struct Row
    {
        const char* key;
        const char* group;
        const char* label;
    };
    const Row rows[] = {
        { "screen/defaultBgColour", "", "Default Background Colour" },
        { "screen/defaultBgColour", "defaults", "Background Colour" },
        { "screen/defaultFont", "defaults", "Font" },
        { "screen/screenId", "screen", "Screen ID" },
        { "screen/name", "screen", "Name" },
        { "screen/favourite", "tags", "Favourite" },
        { "screen/splashDuration", "splash_screen", "Splash Duration" },
        { "gauge/input_2", "", "Input 2" },
        { "gauge/canRxId", "", "CAN Rx ID" },
        { "default", "defaults", "Default" }, // a single word stays
        { "plain", "", "Plain" },
        { "", "", "" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(vork::toUtf8(readableKeyLabel(vork::String(row.key), vork::String(row.group))), row.label);
    }
}

// The page's form as a user reads it: names, not keys, and every label and value whole.
TEST_F(DesignPage, TheFontRowHasRoomForAFaceNameAndItsSize)
{
    PropertyForm* form = design->propertyForm();
    ASSERT_TRUE(waitUntil([&] { return !form->categories().empty() && form->IsShownOnScreen(); }));
    const wxRect shown = form->GetScreenRect().Intersect(frame().GetScreenRect());
    GaugeFontSelector* font = nullptr;
    wxWindow* label = nullptr;
    for (const auto& category : form->categories())
        for (const auto& row : category->properties)
            if (auto* selector = dynamic_cast<GaugeFontSelector*>(row->editor)) {
                font = selector;
                label = row->label;
            }
    ASSERT_NE(font, nullptr) << "the page's default font";
    ASSERT_NE(label, nullptr);
    qor::testing::pumpFor(50);
    vork::gui::wx::testing::saveScreenshot(&frame(), "design-page-font-row");
    // a face name as long as the common ones fits the face field
    const int nameWidth = font->faceEdit()->GetTextExtent("DejaVu Sans Mono").x;
    EXPECT_GE(font->faceEdit()->GetClientSize().x, nameWidth + 4) << "the face field is too narrow";
    for (wxWindow* part : { static_cast<wxWindow*>(font->faceEdit()), static_cast<wxWindow*>(font->boldButton()),
             static_cast<wxWindow*>(font->italicButton()), static_cast<wxWindow*>(font->pickerButton()),
             static_cast<wxWindow*>(font->sizeBox()) }) {
        SCOPED_TRACE(part->GetName().utf8_string());
        EXPECT_TRUE(shown.Contains(part->GetScreenRect())) << "not all shown";
        EXPECT_GE(part->GetSize().x, part->GetMinSize().x) << "squeezed below its minimum";
    }
    EXPECT_LE(label->GetScreenRect().GetBottom(), font->GetScreenRect().GetTop()) << "the editor lies below its label";
}

TEST_F(DesignPage, TheFormShowsNamesAndWholeTexts)
{
    PropertyForm* form = design->propertyForm();
    ASSERT_TRUE(waitUntil([&] { return !form->categories().empty() && form->IsShownOnScreen(); }));
    // what the window shows of the form
    const wxRect shown = form->GetScreenRect().Intersect(frame().GetScreenRect());
    int rows = 0;
    for (const auto& category : form->categories())
        for (const auto& row : category->properties) {
            if (!row->label)
                continue;
            const std::string text = row->label->GetLabel().utf8_string();
            SCOPED_TRACE(text);
            ++rows;
            EXPECT_EQ(text.find('/'), std::string::npos) << "a key for a label";
            EXPECT_GE(row->label->GetSize().x, row->label->GetBestSize().x) << "the label is cut";
            EXPECT_TRUE(shown.Contains(row->label->GetScreenRect())) << "the label is not all shown";
            // the font's face name shares its row with four buttons and is left aside here
            if (text == "Font")
                continue;
            if (auto* entry = dynamic_cast<wxTextCtrl*>(row->editor) ? dynamic_cast<wxTextCtrl*>(row->editor)
                                                                   : descendant<wxTextCtrl>(row->editor)) {
                const wxString value = entry->GetValue();
                if (value.empty())
                    continue;
                const int needed = entry->GetTextExtent(value).x;
                EXPECT_LE(needed, entry->GetClientSize().x - 4) << "the value " << value.utf8_string() << " is cut";
                EXPECT_TRUE(shown.Contains(entry->GetScreenRect())) << "the value is not all shown";
            }
        }
    EXPECT_GE(rows, 8);
    vork::gui::wx::testing::saveScreenshot(&frame(), "design-page-form");
}

// A gauge's check boxes stand in the value column with their own texts: the form never lays one out
// narrower than its text, which the toolkit cannot draw (and complains of), for any gauge type.
TEST_F(DesignPage, EveryGaugesCheckBoxesKeepTheirWholeText)
{
    PropertyForm* form = design->propertyForm();
    int boxes = 0;
    for (int row = 0; row < palette().model().size(); ++row) {
        const std::uint16_t code = palette().model().at(row)->typeCode();
        SCOPED_TRACE(testing::Message() << "gauge type " << code);
        canvas().selection().clear();
        ASSERT_TRUE(canvas().addGaugeOfType(code));
        ASSERT_TRUE(waitUntil([&] { return !form->categories().empty() && form->IsShownOnScreen(); }));
        wxYield();
        for (const auto& category : form->categories())
            for (const auto& property : category->properties)
                if (auto* box = dynamic_cast<wxCheckBox*>(property->editor)) {
                    SCOPED_TRACE(box->GetLabel().utf8_string());
                    ++boxes;
                    if (box->GetLabel() == "Separators Between Bars")
                        vork::gui::wx::testing::saveScreenshot(&frame(),
                            std::string("design-page-check-boxes-") + (isDarkTheme() ? "dark" : "light"));
                    EXPECT_GE(box->GetSize().x, box->GetBestSize().x) << "the check box is narrower than its text";
                    // (the form scrolls up and down, never sideways)
                    EXPECT_LE(box->GetScreenRect().GetRight(), frame().GetScreenRect().GetRight())
                        << "the form runs out of the window";
                }
        EXPECT_FALSE(form->showsNoProperties());
        EXPECT_EQ(form->noPropertiesLabel(), nullptr) << "a hidden label in the scrolled form";
    }
    EXPECT_GE(boxes, 2) << "no gauge type showed a check box";
}

// With the undo history docked beside the page and the setup check below it, the page is narrower
// than its panes' minimums: every pane stays inside the window, the form keeps its whole width and
// the gauge tree a width to read it by.
TEST_F(DesignPage, WithBothPanelsDockedEveryPaneStaysInTheWindow)
{
    const ClosePanelsAtEnd closed;
    trigger("actions/undoHistory");
    trigger("actions/setupCheck");
    ASSERT_TRUE(waitUntil([] {
        return UndoHistoryPanel::existing() && UndoHistoryPanel::existing()->IsShownOnScreen()
            && SetupCheckFrame::existing() && SetupCheckFrame::existing()->IsShownOnScreen();
    }, 3000)) << "the panels do not show";
    PropertyForm* form = design->propertyForm();
    ASSERT_TRUE(waitUntil([&] { return !form->categories().empty() && form->IsShownOnScreen(); }));
    qor::testing::pumpFor(100);
    vork::gui::wx::testing::saveScreenshot(
        &frame(), std::string("design-page-docked-panels-") + (isDarkTheme() ? "dark" : "light"));
    const wxRect window = frame().GetScreenRect();
    const wxRect page = design->GetScreenRect();
    // a page wider or taller than the room the window leaves it scrolls, its bars beside it
    auto* area = dynamic_cast<wxScrolledWindow*>(wxWindow::FindWindowByName("designArea", &frame()));
    ASSERT_NE(area, nullptr);
    if (!window.Contains(page)) {
        const wxSize shown = area->GetClientSize();
        EXPECT_TRUE(page.width <= shown.x || area->HasScrollbar(wxHORIZONTAL)) << "the page is cut, no bar scrolls it";
        EXPECT_TRUE(page.height <= shown.y || area->HasScrollbar(wxVERTICAL)) << "the page is cut, no bar scrolls it";
        EXPECT_GE(area->GetVirtualSize().x, page.width);
    }
    for (wxWindow* pane : { static_cast<wxWindow*>(design->gaugeTree()), static_cast<wxWindow*>(design->editor()),
             static_cast<wxWindow*>(form) }) {
        SCOPED_TRACE(pane->GetName().utf8_string());
        EXPECT_TRUE(page.Contains(pane->GetScreenRect())) << "the pane runs out of the page";
    }
    // every tile of the palette and every control of the bar below the canvas has its room
    EXPECT_GE(design->palette()->GetSize().x, design->palette()->rowWidth()) << "the palette is cut";
    const wxRect editor = design->editor()->GetScreenRect();
    for (wxWindow* control : design->editor()->toolbar()->GetChildren()) {
        SCOPED_TRACE(control->GetClassInfo()->GetClassName());
        if (control->IsShown())
            EXPECT_TRUE(editor.Contains(control->GetScreenRect())) << "a control of the bar is cut";
    }
    EXPECT_GE(form->GetSize().x, form->GetMinSize().x) << "the form is narrower than its rows";
    for (const auto& category : form->categories())
        for (const auto& row : category->properties)
            for (wxWindow* part : { static_cast<wxWindow*>(row->label), row->editor })
                if (part) {
                    EXPECT_LE(part->GetScreenRect().GetRight(), form->GetScreenRect().GetRight()) << "a row runs out of the form";
                }
    EXPECT_GE(design->gaugeTree()->GetSize().x, static_cast<int>(vork::gui::wx::dpiScale(design, 120u)))
        << "the gauge tree is too narrow to read";
    // no control of the bar is squeezed below its size
    for (wxWindow* control : design->editor()->toolbar()->GetChildren()) {
        SCOPED_TRACE(control->GetClassInfo()->GetClassName());
        EXPECT_GE(control->GetSize().x, control->GetEffectiveMinSize().x) << "a toolbar control is squeezed";
    }
}
