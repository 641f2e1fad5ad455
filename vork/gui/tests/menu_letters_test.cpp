// A bar's menus opened by their letters: the letter finds its menu, and a menu asked for while
// another client of the screen holds the pointer opens once the pointer is free, or not at all when
// Escape took the asking back.
#include "vork/gui/menu_letters.h"

#include "testing/testsupport.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>
#include <wx/eventfilter.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <X11/Xlib.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using vork::gui::wx::menuOfMnemonic;

wxMenuBar* newBar()
{
    auto* bar = new wxMenuBar;
    const char* labels[] = { "&File", "&Edit", "Se&tup", "Plain", "&9 Numbered" };
    for (const char* label : labels) {
        auto* menu = new wxMenu;
        menu->Append(wxID_ANY, "Item");
        bar->Append(menu, label);
    }
    return bar;
}

TEST(MenuLetters, EachLetterFindsItsMenu)
{
    wxFrame frame(nullptr, wxID_ANY, "letters");
    frame.SetMenuBar(newBar());
    struct Row
    {
        int key;
        int menu;
    };
    const Row rows[] = { { 'F', 0 }, { 'f', 0 }, { 'E', 1 }, { 't', 2 }, { 'T', 2 }, { 'S', -1 }, { 'P', -1 },
        { '9', 4 }, { 'N', -1 }, { '#', -1 }, { 0, -1 }, { -70, -1 }, { 0xC6, -1 }, { 0x146, -1 } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(menuOfMnemonic(frame.GetMenuBar(), row.key), row.menu);
    }
    EXPECT_EQ(menuOfMnemonic(nullptr, 'F'), -1);
}

// A bar counts as on screen only while the toolkit shows it: not before its window shows, not once
// the window is hidden.
TEST(MenuLetters, ABarIsOnScreenOnlyWhileItsWindowShowsIt)
{
    EXPECT_FALSE(vork::gui::wx::menuBarOnScreen(nullptr));
    auto frame = std::make_unique<wxFrame>(nullptr, wxID_ANY, "bar", wxPoint(40, 40), wxSize(320, 200));
    frame->SetMenuBar(newBar());
    EXPECT_FALSE(vork::gui::wx::menuBarOnScreen(frame->GetMenuBar())) << "before the window shows";
    frame->Show();
    EXPECT_TRUE(
        qor::testing::pumpUntil([&] { return vork::gui::wx::menuBarOnScreen(frame->GetMenuBar()); }, 60000));
    frame->Hide();
    EXPECT_TRUE(
        qor::testing::pumpUntil([&] { return !vork::gui::wx::menuBarOnScreen(frame->GetMenuBar()); }, 60000));
    frame->Destroy();
    frame.release();
    ASSERT_TRUE(qor::testing::pumpUntil([] { return wxTopLevelWindows.IsEmpty(); }, 60000));
}

/// Another client of the screen holding the pointer until let() or its end.
class PointerHeld
{
public:
    PointerHeld()
        : display_(XOpenDisplay(std::getenv("DISPLAY")))
    {
        if (display_)
            held_ = XGrabPointer(display_, DefaultRootWindow(display_), False, 0, GrabModeAsync,
                        GrabModeAsync, None, None, CurrentTime)
                == GrabSuccess;
        if (display_)
            XSync(display_, False);
    }
    ~PointerHeld() { let(); }
    PointerHeld(const PointerHeld&) = delete;
    PointerHeld& operator=(const PointerHeld&) = delete;

    bool held() const { return held_; }
    void let()
    {
        if (!display_)
            return;
        XUngrabPointer(display_, CurrentTime);
        XCloseDisplay(display_);
        display_ = nullptr;
    }

private:
    Display* display_ = nullptr;
    bool held_ = false;
};

/// Counts the key presses that reach the window after the filters before it (added first, it is
/// asked last) and the menus of the frame that open.
class Seen : public wxEventFilter
{
public:
    explicit Seen(wxFrame& frame)
    {
        frame.Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& event) {
            opened.push_back(event.GetMenu());
            event.Skip();
        });
        frame.Bind(wxEVT_MENU_CLOSE, [this](wxMenuEvent& event) {
            ++closed;
            event.Skip();
        });
        wxEvtHandler::AddFilter(this);
    }
    ~Seen() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_KEY_DOWN
            && static_cast<wxKeyEvent&>(event).GetKeyCode() == WXK_SHIFT)
            ++shifts;
        return Event_Skip;
    }

    int shifts = 0;
    int closed = 0;
    std::vector<wxMenu*> opened;
};

struct HeldCase
{
    const char* name;
    bool escape; ///< Escape comes before the pointer is let go
    bool field; ///< a control has the focus (else the keys reach no window of the program)
};

// Alt+F while the pointer is held elsewhere: no menu opens then; once the pointer is let go the File
// menu opens, unless Escape took the asking back; also when no control has the focus, so that the
// key takes the toolkit's own way to the menu.
TEST(MenuLetters, AMenuAskedForWhileThePointerIsHeldOpensOnceItIsFree)
{
    const HeldCase cases[] = { { "let go", false, true }, { "Escape first", true, true },
        { "let go, no control focused", false, false } };
    for (const HeldCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto frame
            = std::make_unique<wxFrame>(nullptr, wxID_ANY, "letters", wxPoint(40, 40), wxSize(320, 200));
        frame->SetMenuBar(newBar());
        // the keys come through the window that has the focus
        wxWindow* field = c.field ? new wxTextCtrl(frame.get(), wxID_ANY) : nullptr;
        {
            Seen seen(*frame);
            vork::gui::wx::MenuLetterKeys keys(*frame, [&] { return frame->GetMenuBar(); });
            frame->Show();
            if (field)
                ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(field));
            else
                ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(frame.get()));
            wxUIActionSimulator sim;
            // a Shift press after the keys shows when the program has had them
            const auto handled = [&] {
                if (!field)
                    return vork::gui::wx::testing::handleDisplayEvents();
                const int before = seen.shifts;
                sim.KeyDown(WXK_SHIFT);
                sim.KeyUp(WXK_SHIFT);
                return qor::testing::pumpUntil([&] { return seen.shifts > before; }, 60000);
            };
            {
                PointerHeld elsewhere;
                ASSERT_TRUE(elsewhere.held());
                sim.Char('f', wxMOD_ALT);
                ASSERT_TRUE(handled());
                EXPECT_TRUE(seen.opened.empty()) << "a menu opened while the pointer was held";
                if (c.escape) {
                    sim.Char(WXK_ESCAPE);
                    ASSERT_TRUE(handled());
                }
            }
            if (c.escape) {
                // the letter would have come again every 50 ms: ten times that
                bool waited = false;
                wxTimer timer;
                timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { waited = true; });
                timer.StartOnce(500);
                ASSERT_TRUE(qor::testing::pumpUntil([&] { return waited; }, 60000));
                EXPECT_TRUE(seen.opened.empty()) << "the menu opened after Escape";
            } else {
                ASSERT_TRUE(qor::testing::pumpUntil([&] { return !seen.opened.empty(); }, 60000))
                    << "the File menu did not open";
                EXPECT_EQ(seen.opened.front(), frame->GetMenuBar()->GetMenu(0));
                sim.Char(WXK_ESCAPE);
                EXPECT_TRUE(qor::testing::pumpUntil([&] { return seen.closed > 0; }, 60000))
                    << "the menu stays open";
            }
        }
        frame->Destroy();
        frame.release();
        ASSERT_TRUE(qor::testing::pumpUntil([] { return wxTopLevelWindows.IsEmpty(); }, 60000));
    }
}

} // namespace
