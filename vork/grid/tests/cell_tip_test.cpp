// The grid's cell tip: where it goes, that the mouse passes through it to the cells, and what takes it
// away.
#include "vork/grid/cell_tip.h"
#include "vork/grid/tests/test_grid.h"
#include "vork/widgets/tests/gui_util.h"

#include "testing/testsupport.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/panel.h>
#include <wx/popupwin.h>
#include <wx/uiaction.h>

#include <functional>
#include <string>
#include <vector>

namespace vork::gui::wx::testing {
namespace {

using qor::testing::pumpFor;
using qor::testing::pumpUntil;

/// The X window of a toolkit window.
unsigned long xWindowOf(wxWindow* window)
{
    using WidgetWindow = void* (*)(void*);
    using Xid = unsigned long (*)(void*);
    static const auto widgetWindow = reinterpret_cast<WidgetWindow>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static const auto xid = reinterpret_cast<Xid>(dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
    void* gdkWindow = widgetWindow && window->GetHandle() ? widgetWindow(window->GetHandle()) : nullptr;
    return gdkWindow && xid ? xid(gdkWindow) : 0;
}

/// The top-level X window that the server gives the pointer's events at a screen point (the X
/// library reached directly, whose macros would spill into the other sources of a unity build).
unsigned long xWindowTakingThePointerAt(const wxPoint& at)
{
    using Open = void* (*)(const char*);
    using Close = int (*)(void*);
    using Root = unsigned long (*)(void*);
    using Translate = int (*)(void*, unsigned long, unsigned long, int, int, int*, int*, unsigned long*);
    static const auto open = reinterpret_cast<Open>(dlsym(RTLD_DEFAULT, "XOpenDisplay"));
    static const auto close = reinterpret_cast<Close>(dlsym(RTLD_DEFAULT, "XCloseDisplay"));
    static const auto root = reinterpret_cast<Root>(dlsym(RTLD_DEFAULT, "XDefaultRootWindow"));
    static const auto translate = reinterpret_cast<Translate>(dlsym(RTLD_DEFAULT, "XTranslateCoordinates"));
    void* display = open && close && root && translate ? open(nullptr) : nullptr;
    if (!display)
        return 0;
    const unsigned long rootWindow = root(display);
    unsigned long child = 0;
    int x = 0;
    int y = 0;
    translate(display, rootWindow, rootWindow, at.x, at.y, &x, &y, &child);
    close(display);
    return child;
}

/// A tooltip window of the toolkit's own is on the screen.
bool toolkitTipShown()
{
    struct List
    {
        void* data;
        List* next;
        List* prev;
    };
    using Toplevels = List* (*)();
    using Free = void (*)(List*);
    using TypeName = const char* (*)(void*);
    using Mapped = int (*)(void*);
    static const auto toplevels = reinterpret_cast<Toplevels>(dlsym(RTLD_DEFAULT, "gtk_window_list_toplevels"));
    static const auto freeList = reinterpret_cast<Free>(dlsym(RTLD_DEFAULT, "g_list_free"));
    static const auto typeName = reinterpret_cast<TypeName>(dlsym(RTLD_DEFAULT, "g_type_name_from_instance"));
    static const auto mapped = reinterpret_cast<Mapped>(dlsym(RTLD_DEFAULT, "gtk_widget_get_mapped"));
    if (!toplevels || !freeList || !typeName || !mapped)
        return false;
    bool shown = false;
    List* all = toplevels();
    for (List* l = all; l; l = l->next)
        if (std::string(typeName(l->data)) == "GtkTooltipWindow" && mapped(l->data))
            shown = true;
    freeList(all);
    return shown;
}

/// GTK's own has-tooltip flag of the window's widget, read directly.
bool toolkitHasTip(wxWindow* window)
{
    using HasTooltip = int (*)(void*);
    static const auto get = reinterpret_cast<HasTooltip>(dlsym(RTLD_DEFAULT, "gtk_widget_get_has_tooltip"));
    return get && get(window->GetHandle()) != 0;
}

// --- placement: never over the pointer's cell nor the row below it

struct PlacementCase
{
    const char* name;
    wxRect cell;
    wxPoint pointer;
    wxRect expected;
};

TEST(CellTipPlacement, AboveTheRowOrBelowTheNextOneAndInsideTheDisplay)
{
    const wxRect display(0, 0, 1024, 768);
    const wxSize tip(120, 24);
    const PlacementCase cases[] = {
        { "above the row, centred on the pointer", wxRect(100, 300, 300, 20), wxPoint(200, 310), wxRect(140, 274, 120, 24) },
        { "kept from the left edge", wxRect(0, 300, 300, 20), wxPoint(10, 310), wxRect(0, 274, 120, 24) },
        { "kept from the right edge", wxRect(800, 300, 224, 20), wxPoint(1020, 310), wxRect(904, 274, 120, 24) },
        { "just room above", wxRect(100, 26, 300, 20), wxPoint(200, 30), wxRect(140, 0, 120, 24) },
        { "no room above: below the next row", wxRect(100, 10, 300, 20), wxPoint(200, 20), wxRect(140, 52, 120, 24) },
        { "a tall cell, no room above", wxRect(0, 0, 64, 64), wxPoint(30, 30), wxRect(0, 130, 120, 24) },
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        const wxRect r = CellTip::placement(tip, c.cell, c.pointer, display);
        EXPECT_EQ(r, c.expected);
        const wxRect nextRow(c.cell.x, c.cell.GetBottom() + 1, c.cell.width, c.cell.height);
        EXPECT_FALSE(r.Intersects(c.cell)) << "over the pointer's cell";
        EXPECT_FALSE(r.Intersects(nextRow)) << "over the row below";
        EXPECT_FALSE(r.Contains(c.pointer));
    }
}

// --- in a grid on the screen

wxRect screenCell(TestGrid* grid, int row, int column)
{
    const wxRect r = grid->clientCellRect(row, column);
    return wxRect(grid->viewport()->ClientToScreen(r.GetTopLeft()), r.GetSize());
}

class CellTipOnScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        f.grid->setTable(12, 2);
        f.grid->enableToolTips(true);
        f.settle();
        f.grid->cellPressed.connect(nullptr, [this](GridCellEvent& e) {
            pressed.push_back(std::to_string(e.row) + "," + std::to_string(e.column));
        });
    }

    /// Rests the pointer on a cell until its tip shows.
    bool tipOver(int row, int column)
    {
        wxUIActionSimulator sim;
        const wxPoint at = cellCentre(f.grid, row, column);
        sim.MouseMove(at + wxPoint(0, 2));
        pumpFor(30);
        sim.MouseMove(at);
        return pumpUntil([&] { return tip() && tip()->isShown(); }, 3000);
    }
    CellTip* tip() const { return f.grid->cellTip(); }
    /// What happens to the grid or its window, and how it is undone.
    struct Change
    {
        const char* name;
        std::function<void()> before;
        std::function<void()> after;
    };

    GridFrame f { wxSize(300, 320) };
    std::vector<std::string> pressed;
};

// The tip of the pointer's cell shows its text and leaves that row and the row below in view.
TEST_F(CellTipOnScreen, ItLeavesThePointersRowAndTheNextInView)
{
    for (int row : { 2, 6, 9 }) {
        SCOPED_TRACE(row);
        ASSERT_TRUE(tipOver(row, 1)) << "no tip came";
        EXPECT_EQ(tip()->text(), wxString::Format("r%dc1", row));
        const wxRect shown = tip()->shownRect();
        // room for the whole text, and not much more
        wxClientDC dc(f.grid->viewport());
        dc.SetFont(f.grid->viewport()->GetFont());
        const wxSize text = dc.GetTextExtent(tip()->text());
        EXPECT_GE(shown.width, text.x + 4);
        EXPECT_GE(shown.height, text.y + 4);
        EXPECT_LE(shown.width, text.x + f.grid->FromDIP(24));
        EXPECT_LE(shown.height, text.y + f.grid->FromDIP(16));
        EXPECT_FALSE(shown.Intersects(screenCell(f.grid, row, 1))) << "the tip covers its own row";
        EXPECT_FALSE(shown.Intersects(screenCell(f.grid, row + 1, 0))) << "the tip covers the next row";
        EXPECT_FALSE(shown.Intersects(screenCell(f.grid, row + 1, 1))) << "the tip covers the next row";
    }
    saveScreenshot(f.frame, "grid-cell-tip");
}

// A press the moment the pointer lands where the tip shows goes to the cell under the tip, and so do
// presses on the next rows, one after the other.
TEST_F(CellTipOnScreen, APressWhereTheTipShowsReachesTheCellUnderIt)
{
    ASSERT_TRUE(tipOver(5, 0));
    const wxRect shown = tip()->shownRect();
    const wxPoint inTip(shown.x + shown.width / 2, shown.y + shown.height / 2);
    int under = -1;
    int column = -1;
    const wxPoint logical = f.grid->viewport()->ScreenToClient(inTip) + f.grid->viewStartPixels();
    f.grid->cellAt(logical.x, logical.y, &under, &column);
    ASSERT_GE(under, 0);
    // the server gives a press there to the grid's window, not to the tip
    wxWindow* tipWindow = nullptr;
    for (wxWindow* w : f.frame->GetChildren())
        if (dynamic_cast<wxPopupWindow*>(w) && w->IsShown())
            tipWindow = w;
    ASSERT_NE(tipWindow, nullptr);
    ASSERT_NE(xWindowOf(tipWindow), 0u);
    EXPECT_NE(xWindowTakingThePointerAt(inTip), xWindowOf(tipWindow)) << "the tip takes the mouse";
    wxUIActionSimulator sim;
    // no event handled in between: the press lands on whatever the server shows there
    sim.MouseMove(inTip);
    sim.MouseDown();
    sim.MouseUp();
    ASSERT_TRUE(pumpUntil([&] { return !pressed.empty(); }, 3000)) << "the press went nowhere";
    EXPECT_EQ(pressed.front(), std::to_string(under) + "," + std::to_string(column));
    EXPECT_FALSE(tip()->isShown()) << "the press left the tip";

    pressed.clear();
    for (int row = 6; row < 10; ++row) {
        ASSERT_TRUE(tipOver(row, 1));
        sim.MouseMove(cellCentre(f.grid, row + 1, 0));
        sim.MouseDown();
        sim.MouseUp();
        ASSERT_TRUE(pumpUntil([&] { return pressed.size() == static_cast<std::size_t>(row - 5); }, 3000))
            << "the press on row " << row + 1 << " went nowhere";
        EXPECT_EQ(pressed.back(), std::to_string(row + 1) + ",0");
    }
}

// A press takes the tip away and it stays away over that cell; the next cell brings a tip again.
TEST_F(CellTipOnScreen, APressTakesItAwayUntilAnotherCell)
{
    ASSERT_TRUE(tipOver(3, 1));
    wxUIActionSimulator sim;
    sim.MouseDown();
    sim.MouseUp();
    ASSERT_TRUE(pumpUntil([&] { return !tip()->isShown(); }, 2000));
    sim.MouseMove(cellCentre(f.grid, 3, 1) + wxPoint(3, 1));
    pumpFor(CellTip::delayMs + 300);
    EXPECT_FALSE(tip()->isShown()) << "the tip came back over the pressed cell";
    EXPECT_TRUE(tipOver(4, 1)) << "no tip over the next cell";
}

// What else takes the tip away: the pointer leaving, a key, a modal dialog, its window moving.
TEST_F(CellTipOnScreen, ItGoesWhenThePointerLeavesAKeyADialogOrTheWindowMoves)
{
    wxUIActionSimulator sim;
    {
        SCOPED_TRACE("the pointer leaves");
        ASSERT_TRUE(tipOver(2, 0));
        sim.MouseMove(f.frame->GetScreenRect().GetBottomRight() + wxPoint(40, 40));
        EXPECT_TRUE(pumpUntil([&] { return !tip()->isShown(); }, 2000));
    }
    {
        SCOPED_TRACE("a key");
        ASSERT_TRUE(tipOver(2, 0));
        f.grid->viewport()->SetFocus();
        pumpFor(50);
        sim.Char(WXK_DOWN);
        EXPECT_TRUE(pumpUntil([&] { return !tip()->isShown(); }, 2000));
    }
    {
        SCOPED_TRACE("a modal dialog");
        ASSERT_TRUE(tipOver(4, 0));
        bool shownInDialog = true;
        auto* dialog = new wxDialog(f.frame, wxID_ANY, "dialog", wxPoint(500, 400), wxSize(120, 80));
        dialog->CallAfter([&, dialog] {
            shownInDialog = tip()->isShown();
            dialog->EndModal(wxID_OK);
        });
        dialog->ShowModal();
        dialog->Destroy();
        EXPECT_FALSE(shownInDialog) << "the tip stayed over the window behind the dialog";
        pumpFor(CellTip::delayMs + 200);
        EXPECT_FALSE(tip()->isShown());
    }
    {
        SCOPED_TRACE("a window opens");
        ASSERT_TRUE(tipOver(5, 0));
        auto* other = new wxFrame(nullptr, wxID_ANY, "other", wxPoint(500, 400), wxSize(120, 80));
        other->Show();
        EXPECT_TRUE(pumpUntil([&] { return !tip()->isShown(); }, 2000));
        other->Destroy();
    }
    {
        SCOPED_TRACE("a window made before shows");
        auto* other = new wxFrame(nullptr, wxID_ANY, "other", wxPoint(500, 400), wxSize(120, 80));
        ASSERT_TRUE(tipOver(7, 0));
        other->Show();
        EXPECT_TRUE(pumpUntil([&] { return !tip()->isShown(); }, 2000));
        other->Destroy();
    }
    {
        SCOPED_TRACE("the window moves");
        ASSERT_TRUE(tipOver(6, 0));
        f.frame->Move(f.frame->GetPosition() + wxPoint(20, 10));
        EXPECT_TRUE(pumpUntil([&] { return !tip()->isShown(); }, 2000));
    }
}

// A shown tip also goes when, without a move of the pointer, its grid is hidden (a page change),
// its window disabled or another window shown: once the program goes idle, and by the check it makes
// then on its own, whatever the pointer's crossing events told the grid.
TEST_F(CellTipOnScreen, AShownTipGoesWhenTheGridCannotTakeThePointer)
{
    wxFrame* other = nullptr;
    const Change cases[] = {
        { "the window disabled", [&] { f.frame->Disable(); }, [&] { f.frame->Enable(); } },
        { "the grid hidden", [&] { f.grid->Hide(); }, [&] { f.grid->Show(); } },
        { "another window shown",
            [&] {
                other = new wxFrame(nullptr, wxID_ANY, "other", wxPoint(500, 400), wxSize(120, 80));
                other->Show();
            },
            [&] { other->Destroy(); } },
    };
    for (bool idle : { false, true }) {
        int row = 2;
        for (const Change& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (idle ? ", the program idle" : ", the check alone"));
            ASSERT_TRUE(tipOver(row, 0));
            c.before();
            if (idle) {
                EXPECT_TRUE(pumpUntil([&] { return !tip()->isShown(); }, 2000)) << "the tip stayed";
            } else {
                tip()->checkShown();
                EXPECT_FALSE(tip()->isShown()) << "the tip stayed";
            }
            c.after();
            ASSERT_TRUE(pumpUntil([&] { return f.grid->IsShownOnScreen() && f.frame->IsEnabled(); }));
            row += 3;
        }
    }
    // nothing changed: the tip stays
    ASSERT_TRUE(tipOver(3, 1));
    tip()->checkShown();
    EXPECT_TRUE(tip()->isShown());
}

// A move the program sees over another of its windows takes a shown tip away when it is outside the
// grid (its leaving went unseen), not when it is still over the grid's cells.
TEST_F(CellTipOnScreen, AMoveOverAnotherWindowOutsideTheGridEndsTheTip)
{
    struct Case
    {
        const char* name;
        bool overTheCells;
        bool stays;
    };
    const Case cases[] = {
        { "beside the grid", false, false },
        { "over the grid's cells", true, true },
    };
    int row = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(tipOver(row, 0));
        const wxPoint cell = f.frame->ScreenToClient(cellCentre(f.grid, row + 2, 1));
        const wxPoint beside(f.frame->GetClientSize().x + 30, cell.y);
        wxMouseEvent move(wxEVT_MOTION);
        move.SetEventObject(f.frame);
        move.SetPosition(c.overTheCells ? cell : beside);
        f.frame->GetEventHandler()->ProcessEvent(move);
        EXPECT_EQ(tip()->isShown(), c.stays);
        row += 3;
    }
}

/// Counts the timer events the program handles.
class TimerEvents : public wxEventFilter
{
public:
    TimerEvents() { wxEvtHandler::AddFilter(this); }
    ~TimerEvents() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_TIMER)
            ++count;
        return Event_Skip;
    }
    int count = 0;
};

// While the pointer rests under a shown tip, no timer wakes the program, and the tip stays.
TEST_F(CellTipOnScreen, ARestingPointerWakesNothing)
{
    ASSERT_TRUE(tipOver(4, 1));
    TimerEvents timers;
    pumpFor(1000);
    EXPECT_TRUE(tip()->isShown());
    EXPECT_EQ(timers.count, 0);
}

// A tip that waits for the hover delay does not come when, by then, the grid is hidden or its
// window disabled (as a modal dialog's run disables it) or the pointer went without a leave event.
TEST_F(CellTipOnScreen, AWaitingTipDoesNotComeWhenTheGridCannotTakeThePointer)
{
    wxUIActionSimulator sim;
    const Change cases[] = {
        { "the window disabled", [&] { f.frame->Disable(); }, [&] { f.frame->Enable(); } },
        { "the grid hidden", [&] { f.grid->Hide(); }, [&] { f.grid->Show(); } },
        { "the pointer warped away",
            [&] { f.frame->WarpPointer(-1, -1); },
            [] {} },
    };
    int row = 2;
    for (const Change& c : cases) {
        SCOPED_TRACE(c.name);
        const wxPoint at = cellCentre(f.grid, row, 0);
        sim.MouseMove(at + wxPoint(0, 2));
        pumpFor(30);
        sim.MouseMove(at);
        ASSERT_TRUE(pumpUntil([&] { return tip() != nullptr; }, 1000));
        c.before();
        pumpFor(CellTip::delayMs + 300);
        EXPECT_FALSE(tip()->isShown()) << "the tip came";
        c.after();
        pumpFor(50);
        row += 2;
    }
}

// A cell whose text was empty when the pointer came shows its new text once the pointer comes back.
TEST_F(CellTipOnScreen, ACellReadsItsTipAfreshWhenThePointerComesBack)
{
    f.grid->texts[3][1].clear();
    wxUIActionSimulator sim;
    const wxPoint at = cellCentre(f.grid, 3, 1);
    sim.MouseMove(at + wxPoint(0, 2));
    pumpFor(30);
    sim.MouseMove(at);
    pumpFor(CellTip::delayMs + 300);
    EXPECT_TRUE(!tip() || !tip()->isShown()) << "a tip for an empty cell";
    f.grid->texts[3][1] = "named now";
    // the grid goes from under the pointer (a page change), so it sees no leaving
    f.grid->Hide();
    pumpFor(50);
    sim.MouseMove(f.frame->GetScreenRect().GetBottomRight() + wxPoint(30, 30));
    pumpFor(50);
    f.grid->Show();
    pumpFor(100);
    ASSERT_TRUE(tipOver(3, 1)) << "no tip came";
    EXPECT_EQ(tip()->text(), "named now");
}

// The toolkit shows no tip of its own over the cells, also for a tip set on the whole grid.
TEST_F(CellTipOnScreen, TheToolkitShowsNoTipOfItsOwn)
{
    f.grid->SetToolTip("whole grid");
    f.grid->enableToolTips(false);
    ASSERT_TRUE(tipOver(3, 0));
    EXPECT_EQ(tip()->text(), "whole grid");
    EXPECT_FALSE(toolkitHasTip(f.grid->viewport()));
    EXPECT_FALSE(toolkitHasTip(f.grid));
}

// A cell without a tip of its own shows the tip of the window around the grid, drawn by the grid:
// the toolkit shows that window's tip only where the window itself is under the pointer.
TEST(CellTipAround, TheTipOfTheWindowAroundTheGridShowsThroughTheGrid)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "around", wxPoint(40, 40));
    frame->SetClientSize(300, 300);
    auto* panel = new wxPanel(frame);
    panel->SetSize(frame->GetClientSize());
    panel->SetToolTip("about the list");
    auto* grid = new TestGrid(panel);
    grid->SetSize(0, 0, 300, 200);
    grid->setTable(6, 2);
    grid->enableToolTips(false);
    frame->Show();
    ASSERT_TRUE(pumpUntil([&] { return grid->viewport()->IsShownOnScreen(); }));
    pumpFor(200);
    wxUIActionSimulator sim;
    const wxPoint cell = cellCentre(grid, 2, 0);
    sim.MouseMove(cell + wxPoint(0, 2));
    pumpFor(30);
    sim.MouseMove(cell);
    ASSERT_TRUE(pumpUntil([&] { return grid->cellTip() && grid->cellTip()->isShown(); }, 3000)) << "no tip came";
    EXPECT_EQ(grid->cellTip()->text(), "about the list");
    pumpFor(900);
    EXPECT_FALSE(toolkitTipShown()) << "the toolkit shows the window's tip over the cells as well";
    // below the grid the window itself is under the pointer: its tip is the toolkit's
    sim.MouseMove(panel->ClientToScreen(wxPoint(150, 260)));
    pumpFor(30);
    sim.MouseMove(panel->ClientToScreen(wxPoint(152, 260)));
    EXPECT_TRUE(pumpUntil([] { return toolkitTipShown(); }, 4000)) << "the window's own tip is gone";
    EXPECT_FALSE(grid->cellTip()->isShown());
    frame->Destroy();
    pumpFor(50);
}

} // namespace
} // namespace vork::gui::wx::testing
