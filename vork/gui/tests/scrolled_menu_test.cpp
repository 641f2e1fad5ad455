// The scrolled menu in its transient frame: keyboard moves and scrolling, press and release on
// rows, rows without actions, keys consumed or passed on, clicks outside, and the highlight image.
#include "vork/gui/scrolled_menu.h"

#include "testing/testsupport.h"
#include "vork/thread/app.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <string>
#include <algorithm>
#include <vector>

namespace {

using namespace vork::gui::wx;
using qor::testing::pumpFor;
using qor::testing::pumpUntil;

// A frame with a text field, a button and a menu of rows, plus records of what ran. Each test
// makes its own, so no highlight, press or scroll position carries over.
struct Scene
{
    // Members are initialised in the order they are declared. The frame has to stay first, because
    // the field and the button are created as its children.
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "menu owner", wxPoint(40, 40), wxSize(600, 500));
    wxTextCtrl* field = new wxTextCtrl(frame, wxID_ANY, "", wxPoint(10, 10), wxSize(150, 30));
    wxButton* other = new wxButton(frame, wxID_ANY, "other", wxPoint(400, 400), wxSize(120, 40));
    ScrolledMenu* menu = nullptr;
    std::vector<int> ran;
    std::vector<int> fieldKeys;
    int dismissals = 0;
    int otherClicks = 0;

    explicit Scene(int rows = 30, bool withActions = true)
    {
        frame->Show();
        pumpUntil([this] { return frame->IsShownOnScreen(); });
        field->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
            fieldKeys.push_back(e.GetKeyCode());
            // Skipping lets the field still handle the key after it was noted.
            e.Skip();
        });
        other->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ++otherClicks; });
        menu = new ScrolledMenu(frame);
        for (int i = 0; i < rows; ++i) {
            // Left empty when the scene is made without actions. Such a row can be highlighted but
            // runs nothing.
            std::function<void()> action;
            if (withActions)
                action = [this, i] { ran.push_back(i); };
            menu->panel()->addItem(wxString::Format("Folder %d", i), wxBitmap(), action);
        }
        menu->dismissed.connect(nullptr, [this](TransientFrame*) { ++dismissals; });
        menu->SetPosition(frame->ClientToScreen(wxPoint(180, 10)));
        // Room for twelve whole rows, with two pixels more for what surrounds the panel. The
        // expected page steps and scroll positions all rest on these twelve rows.
        menu->SetClientSize(200, 12 * menu->panel()->itemHeight() + 2);
        menu->Layout();
    }
    ~Scene()
    {
        // A test whose menu destroys itself sets the pointer to null first, so that it is not
        // destroyed a second time here.
        if (menu)
            menu->Destroy();
        frame->Destroy();
        // Top-level windows are deleted from the event loop, so this waits up to two seconds for
        // them. Otherwise an old window could still take the pointer or the focus of the next
        // scene.
        pumpUntil([] { return wxTopLevelWindows.empty(); }, 2000);
    }
    void show()
    {
        menu->Show(true);
        pumpUntil([this] { return menu->IsShownOnScreen(); });
        pumpFor(30);
    }
    // Passes a key straight to the menu's filter, without the window system. A result of 1 means
    // that the menu consumed it.
    int key(int code)
    {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.SetEventObject(field);
        return TransientFrame::filterEvent(menu, event);
    }
    void moveTo(const wxPoint& screen)
    {
        wxUIActionSimulator sim;
        sim.MouseMove(screen);
        // The pointer moves asynchronously, so wait until it has arrived and then let the motion
        // events be handled.
        pumpUntil([&] { return wxGetMousePosition() == screen; });
        pumpFor(30);
    }
    wxPoint rowPoint(int row)
    {
        const int h = menu->panel()->itemHeight();
        // The middle of the row in screen coordinates. Subtracting the view start keeps the point
        // right when the menu is scrolled.
        return menu->panel()->ClientToScreen(wxPoint(60, row * h + h / 2 - menu->panel()->viewStartPixels()));
    }
};

TEST(ScrolledMenu, KeyboardMovesAndScrollsByWholeRows)
{
    Scene s;
    s.show();
    ScrolledMenuPanel* panel = s.menu->panel();
    ASSERT_EQ(panel->GetClientSize().y, 12 * panel->itemHeight());
    // Nothing is highlighted at first, so the first Down goes to row 0 and the twelfth to row 11,
    // the last one visible without scrolling.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(s.key(WXK_DOWN), 1);
    EXPECT_EQ(panel->highlighted(), 11);
    EXPECT_EQ(panel->viewStartPixels(), 0);
    // Row 12 lies just below the view, which moves by one whole row and now shows rows 1 to 12.
    s.key(WXK_DOWN);
    EXPECT_EQ(panel->highlighted(), 12);
    EXPECT_EQ(panel->viewStartPixels(), panel->itemHeight());
    // A page is the twelve visible rows: 12 + 12 = 24. End then goes to row 29, with 30 - 12 = 18
    // as the first visible row, and Page Up comes back to 29 - 12 = 17.
    s.key(WXK_PAGEDOWN);
    EXPECT_EQ(panel->highlighted(), 24);
    s.key(WXK_END);
    EXPECT_EQ(panel->highlighted(), 29);
    EXPECT_EQ(panel->viewStartPixels(), 18 * panel->itemHeight()); // the last row at the bottom
    s.key(WXK_PAGEUP);
    EXPECT_EQ(panel->highlighted(), 17);
    s.key(WXK_HOME);
    EXPECT_EQ(panel->highlighted(), 0);
    EXPECT_EQ(panel->viewStartPixels(), 0);
    s.key(WXK_UP); // clamped
    EXPECT_EQ(panel->highlighted(), 0);
    vork::gui::wx::testing::saveScreenshot(s.menu, "scrolled-menu");
    EXPECT_TRUE(s.ran.empty());
    s.key(WXK_RETURN);
    EXPECT_EQ(s.ran, std::vector<int>({ 0 }));
    EXPECT_FALSE(s.menu->IsShown());
}

TEST(ScrolledMenu, UpFromTheStartAndHomeOnAnEmptyMenu)
{
    {
        Scene s;
        s.show();
        // With no row highlighted yet, Up also lands on the first row.
        s.key(WXK_UP);
        EXPECT_EQ(s.menu->panel()->highlighted(), 0);
    }
    {
        Scene s(0);
        s.show();
        // Without rows there is nothing to land on. The highlight stays at -1, and Return, having
        // no row to run, leaves the menu open.
        s.key(WXK_HOME);
        EXPECT_EQ(s.menu->panel()->highlighted(), -1);
        s.key(WXK_DOWN);
        EXPECT_EQ(s.menu->panel()->highlighted(), -1);
        s.key(WXK_RETURN);
        EXPECT_TRUE(s.menu->IsShown());
    }
}

TEST(ScrolledMenu, KeysAreConsumedExceptTab)
{
    struct Case
    {
        const char* name;
        int code;
        bool reachesField;
        bool closes;
    };
    const Case cases[] = {
        { "Tab closes and goes on", WXK_TAB, true, true },
        { "Escape closes and is consumed", WXK_ESCAPE, false, true },
        { "a letter is consumed", 'A', false, false },
        { "Down is consumed", WXK_DOWN, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        s.show();
        // The field keeps the keyboard focus while the menu is open. Keys typed there pass through
        // the menu's filter first, which decides whether the field gets them.
        ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(s.field));
        // Drops whatever the field received while it was being focused, so that the search below
        // sees this case's key alone.
        s.fieldKeys.clear();
        wxUIActionSimulator sim;
        sim.Char(c.code);
        pumpFor(150);
        const bool reached = std::find(s.fieldKeys.begin(), s.fieldKeys.end(), c.code) != s.fieldKeys.end();
        EXPECT_EQ(reached, c.reachesField);
        EXPECT_EQ(!s.menu->IsShown(), c.closes);
        EXPECT_EQ(s.dismissals > 0, c.closes);
    }
    Scene s;
    s.show();
    wxKeyEvent up(wxEVT_KEY_UP);
    up.m_keyCode = 'A';
    // The release of a key is consumed like its press, so the field does not receive half a
    // keystroke.
    EXPECT_EQ(TransientFrame::filterEvent(s.menu, up), 1);
    wxKeyEvent cancel(wxEVT_KEY_DOWN);
    cancel.m_keyCode = WXK_CANCEL;
    EXPECT_EQ(TransientFrame::filterEvent(s.menu, cancel), 1);
    EXPECT_FALSE(s.menu->IsShown());
    // Closing also takes the event filter out, so later keys reach the rest of the program again.
    EXPECT_FALSE(s.menu->filterInstalled());
}

TEST(ScrolledMenu, PressAndReleaseOnTheSameRowRunsIt)
{
    Scene s;
    s.show();
    wxUIActionSimulator sim;
    s.moveTo(s.rowPoint(2));
    sim.MouseDown();
    pumpFor(50);
    // The button goes down on row 2 and up on row 4. Neither row runs and the menu stays open,
    // while the highlight follows the pointer.
    s.moveTo(s.rowPoint(4));
    sim.MouseUp();
    pumpFor(80);
    EXPECT_TRUE(s.ran.empty());
    EXPECT_TRUE(s.menu->IsShown());
    EXPECT_EQ(s.menu->panel()->highlighted(), 4);

    s.moveTo(s.rowPoint(3));
    sim.MouseClick();
    pumpUntil([&] { return !s.ran.empty(); }, 2000);
    EXPECT_EQ(s.ran, std::vector<int>({ 3 }));
    pumpFor(30);
    EXPECT_FALSE(s.menu->IsShown());
    EXPECT_GE(s.dismissals, 1);
}

TEST(ScrolledMenu, PressedRowIsDroppedOnceThePointerLeavesIt)
{
    Scene s;
    s.show();
    ScrolledMenuPanel* panel = s.menu->panel();
    wxUIActionSimulator sim;
    EXPECT_EQ(panel->pressed(), -1);
    s.moveTo(s.rowPoint(2));
    sim.MouseDown();
    pumpFor(50);
    EXPECT_EQ(panel->pressed(), 2);
    s.moveTo(s.rowPoint(2) + wxPoint(20, 3)); // still on the row
    EXPECT_EQ(panel->pressed(), 2);
    s.moveTo(s.rowPoint(3));
    EXPECT_EQ(panel->pressed(), -1);
    // The press belongs to one unbroken stay on the row. Coming back makes row 2 hovered again but
    // not pressed, so the release below runs nothing.
    s.moveTo(s.rowPoint(2)); // back again: the press stays dropped
    EXPECT_EQ(panel->pressed(), -1);
    EXPECT_EQ(panel->hovered(), 2);
    sim.MouseUp();
    pumpFor(80);
    EXPECT_TRUE(s.ran.empty());
    EXPECT_TRUE(s.menu->IsShown());

    s.moveTo(s.rowPoint(5));
    sim.MouseDown();
    pumpFor(50);
    EXPECT_EQ(panel->pressed(), 5);
    // The rows go while the button is still down. The pressed index has to go with them, or the
    // release would refer to a row that no longer exists.
    panel->clear();
    EXPECT_EQ(panel->pressed(), -1);
    EXPECT_EQ(panel->count(), 0);
    sim.MouseUp();
    pumpFor(80);
    EXPECT_TRUE(s.ran.empty());
}

// A row's picture sits centred in the 30-pixel gutter (a pixel right of the middle) and in its row.
TEST(ScrolledMenu, RowPictureIsCentredInTheGutter)
{
    // Starts without rows, so that the picture can sit on the second one and its offset from the
    // top is checked as well.
    Scene s(0);
    wxImage picture(8, 6);
    picture.SetRGB(wxRect(0, 0, 8, 6), 255, 0, 0);
    s.menu->panel()->addItem("first", wxBitmap(), {});
    s.menu->panel()->addItem("pictured", wxBitmap(picture), {});
    s.show();
    ScrolledMenuPanel* panel = s.menu->panel();
    const wxSize size = panel->GetClientSize();
    wxBitmap target(size.x, size.y, 24);
    {
        wxMemoryDC dc(target);
        // Paints into a bitmap instead of reading the screen, so other windows and the pointer
        // cannot disturb the pixels.
        panel->paintTo(dc);
    }
    const wxImage image = target.ConvertToImage();
    // The bounds start at the opposite ends and close in on the red pixels. If none is found,
    // right and bottom stay at -1 and the checks fail.
    int left = size.x, right = -1, top = size.y, bottom = -1;
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
            if (image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 0 && image.GetBlue(x, y) == 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    const int h = panel->itemHeight();
    // (30 - 8) / 2 + 1 = 12, so the eight columns are 12 to 19.
    EXPECT_EQ(left, (30 - 8) / 2 + 1);
    EXPECT_EQ(right, left + 7);
    // One row down, then half of the height that the six-pixel picture leaves free.
    EXPECT_EQ(top, h + (h - 6) / 2);
    EXPECT_EQ(bottom, top + 5);
}

// Each row owns its pixels from its top one on; above the first row and below the last there is none.
TEST(ScrolledMenu, HitTestFromTheTopPixelOfEachRow)
{
    Scene s(3);
    s.show();
    ScrolledMenuPanel* panel = s.menu->panel();
    ASSERT_EQ(panel->viewStartPixels(), 0);
    const int h = panel->itemHeight();
    const struct
    {
        // With three rows the last pixel of row 2 is 3 * h - 1. The case -1 matters because -1 / h
        // is 0 in C++, so a plain division would report the first row for a point above it.
        int y, row;
    } cases[] = { { -1, -1 }, { 0, 0 }, { h - 1, 0 }, { h, 1 }, { 3 * h - 1, 2 }, { 3 * h, -1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(panel->hitTest(wxPoint(10, c.y)), c.row);
    }
}

// Leaving the panel drops the hovered row.
TEST(ScrolledMenu, LeavingDropsTheHoveredRow)
{
    Scene s;
    s.show();
    ScrolledMenuPanel* panel = s.menu->panel();
    const int h = panel->itemHeight();
    wxMouseEvent motion(wxEVT_MOTION);
    motion.SetPosition(wxPoint(60, 3 * h + h / 2 - panel->viewStartPixels()));
    motion.SetEventObject(panel);
    // Events made by hand go through the panel's handler chain, so the real pointer can be
    // anywhere during this test.
    panel->GetEventHandler()->ProcessEvent(motion);
    ASSERT_EQ(panel->hovered(), 3);
    wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
    leave.SetEventObject(panel);
    panel->GetEventHandler()->ProcessEvent(leave);
    EXPECT_EQ(panel->hovered(), -1);
}

TEST(ScrolledMenu, RowWithoutActionKeepsTheMenuOpen)
{
    Scene s(5, false);
    s.show();
    wxUIActionSimulator sim;
    s.moveTo(s.rowPoint(1));
    sim.MouseClick();
    pumpFor(80);
    // The click still moved the highlight to the row. Return on that row has no action to run
    // either, so it too leaves the menu open.
    EXPECT_EQ(s.menu->panel()->highlighted(), 1);
    EXPECT_TRUE(s.menu->IsShown());
    s.key(WXK_RETURN);
    EXPECT_TRUE(s.menu->IsShown());
    EXPECT_EQ(s.dismissals, 0);
}

TEST(ScrolledMenu, ClickOutsideClosesAndStillActs)
{
    Scene s;
    s.show();
    const wxRect r = s.other->GetScreenRect();
    // The menu spans 180 to 380 across the owner's client area and the button starts at 400, so
    // its middle is clear of the menu.
    s.moveTo(wxPoint(r.x + r.width / 2, r.y + r.height / 2));
    wxUIActionSimulator sim;
    sim.MouseClick();
    pumpUntil([&] { return s.otherClicks > 0; }, 2000);
    // One click does both: it closes the menu and is passed on to the button, which sees it
    // exactly once.
    EXPECT_EQ(s.otherClicks, 1);
    EXPECT_FALSE(s.menu->IsShown());
    EXPECT_FALSE(s.menu->filterInstalled());
    EXPECT_GE(s.dismissals, 1);
}

TEST(ScrolledMenu, DestroyOnCloseDestroysTheFrame)
{
    Scene s;
    s.menu->setDestroyOnClose(true);
    s.show();
    vork::GuardedPtr<TransientFrame> watch(s.menu);
    s.key(WXK_ESCAPE);
    // The frame is deleted from the event loop some time after the key, so the guarded pointer is
    // polled until it turns null.
    pumpUntil([&] { return !watch; }, 2000);
    EXPECT_FALSE(watch);
    // The frame is gone, and the scene's destructor must not destroy it again.
    s.menu = nullptr;
    EXPECT_GE(s.dismissals, 1);
}

TEST(ScrolledMenu, HighlightImageGrowsAndNeverShrinks)
{
    Scene s;
    s.show();
    ScrolledMenuPanel* panel = s.menu->panel();
    s.key(WXK_DOWN);
    // The second Down puts the highlight on row 1, which is the row sampled below.
    s.key(WXK_DOWN);
    const wxSize client = panel->GetClientSize();
    wxBitmap bitmap(client, 24);
    {
        wxMemoryDC dc(bitmap);
        panel->paintTo(dc);
    }
    ASSERT_TRUE(panel->selectionBitmap().IsOk());
    const int width = panel->selectionBitmap().GetWidth();
    // The highlight is painted from an image made for the panel's size: four pixels narrower than
    // the panel and three lower than a row.
    EXPECT_EQ(width, client.x - 4);
    EXPECT_EQ(panel->selectionBitmap().GetHeight(), panel->itemHeight() - 3);
    const wxImage image = bitmap.ConvertToImage();
    vork::gui::wx::testing::saveImage(image, "scrolled-menu-rows");
    // the highlighted row's middle is the light blue of the gradient, not the menu background
    const int y = 1 * panel->itemHeight() + panel->itemHeight() / 2;
    const wxColour middle(image.GetRed(client.x / 2, y), image.GetGreen(client.x / 2, y), image.GetBlue(client.x / 2, y));
    // Row 3 is not highlighted, so the same column there shows the plain menu background for
    // comparison.
    const wxColour plain(image.GetRed(client.x / 2, 3 * panel->itemHeight() + 12),
        image.GetGreen(client.x / 2, 3 * panel->itemHeight() + 12), image.GetBlue(client.x / 2, 3 * panel->itemHeight() + 12));
    EXPECT_NE(middle, plain);
    EXPECT_GT(middle.Blue(), middle.Red());
    const wxImage highlight = panel->selectionBitmap().ConvertToImage();
    EXPECT_EQ(vork::gui::wx::testing::compareGolden(highlight, "scrolled_menu_highlight.png"), "");

    // The image is brought up to size while painting, so each change of width is followed by
    // another paintTo() before the image is measured.
    s.menu->SetClientSize(300, s.menu->GetClientSize().y);
    s.menu->Layout();
    pumpFor(30);
    {
        wxBitmap wide(panel->GetClientSize(), 24);
        wxMemoryDC dc(wide);
        panel->paintTo(dc);
    }
    EXPECT_EQ(panel->selectionBitmap().GetWidth(), panel->GetClientSize().x - 4);
    const int grown = panel->selectionBitmap().GetWidth();
    EXPECT_GT(grown, width);
    s.menu->SetClientSize(150, s.menu->GetClientSize().y);
    s.menu->Layout();
    pumpFor(30);
    {
        wxBitmap narrow(panel->GetClientSize(), 24);
        wxMemoryDC dc(narrow);
        panel->paintTo(dc);
    }
    // The panel is now narrower than the image, which keeps its 300-pixel state instead of being
    // made anew.
    EXPECT_EQ(panel->selectionBitmap().GetWidth(), grown);
}

TEST(ScrolledMenu, GutterIsOneShadowColumnThenOneLightColumn)
{
    Scene s(5);
    s.show();
    ScrolledMenuPanel* panel = s.menu->panel();
    // A highlighted row would colour pixels in the sampled columns and be taken for gutter lines.
    ASSERT_EQ(panel->highlighted(), -1);
    const wxSize client = panel->GetClientSize();
    wxBitmap bitmap(client, 24);
    {
        wxMemoryDC dc(bitmap);
        panel->paintTo(dc);
    }
    const wxImage image = bitmap.ConvertToImage();
    auto at = [&](int x, int y) { return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)); };
    const int h = panel->itemHeight();
    struct Row
    {
        const char* name;
        int y;
        bool lines;
    };
    const Row rows[] = {
        { "top of the first row", 0, true },
        { "middle of a row", 2 * h + h / 2, true },
        { "bottom of the last row", 5 * h - 1, true },
        { "below the rows", 5 * h + 4, false },
    };
    // the columns left of the row texts: background but for the two gutter lines
    const wxColour background = at(1, 5 * h + 4);
    std::vector<int> marked;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_LT(row.y, client.y);
        std::vector<int> columns;
        for (int x = 0; x < 36; ++x)
            if (at(x, row.y) != background)
                columns.push_back(x);
        if (!row.lines) {
            EXPECT_TRUE(columns.empty());
            continue;
        }
        ASSERT_EQ(columns.size(), 2u);
        // The two lines touch and differ in colour, which tells a shadow beside a light from one
        // line two pixels wide.
        EXPECT_EQ(columns[1], columns[0] + 1);
        EXPECT_NE(at(columns[0], row.y), at(columns[1], row.y));
        // The first row checked sets the two columns, and the others must match them, so the lines
        // neither shift nor break between rows.
        if (marked.empty())
            marked = columns;
        EXPECT_EQ(columns, marked); // straight down
    }
}

// Whichever row the keys highlight, the first and the last too, that row and no other shows the
// highlight when the menu is first painted.
TEST(ScrolledMenu, TheHighlightedRowAloneShowsTheHighlight)
{
    const struct
    {
        const char* name;
        std::vector<int> keys;
        int row;
    } cases[] = {
        { "first row", { WXK_HOME }, 0 },
        { "second row", { WXK_HOME, WXK_DOWN }, 1 },
        { "last row", { WXK_END }, 4 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new menu for each case, so its first painting with paintTo() already has the highlight
        // on the row in question.
        Scene s(5);
        s.show();
        for (int code : c.keys)
            s.key(code);
        ScrolledMenuPanel* panel = s.menu->panel();
        ASSERT_EQ(panel->highlighted(), c.row);
        const wxSize client = panel->GetClientSize();
        wxBitmap bitmap(client, 24);
        {
            wxMemoryDC dc(bitmap);
            panel->paintTo(dc);
        }
        const wxImage image = bitmap.ConvertToImage();
        auto at = [&](int x, int y) { return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)); };
        const int h = panel->itemHeight();
        const int x = client.x - 30; // right of the row texts
        const wxColour background = at(x, 5 * h + 4);
        for (int row = 0; row < 5; ++row) {
            SCOPED_TRACE(row);
            const wxColour middle = at(x, row * h + h / 2);
            // Must hold in both directions: the chosen row differs from the background and each of
            // the other four equals it. A highlight drawn one row off fails twice.
            EXPECT_EQ(middle != background, row == c.row);
            if (row == c.row) {
                EXPECT_GT(middle.Blue(), middle.Red());
            }
        }
    }
}

} // namespace
