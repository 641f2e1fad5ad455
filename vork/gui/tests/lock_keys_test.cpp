// The lock keys read from the toolkit's record follow the keys a user presses, as the display server
// has them.
#include "vork/gui/lock_keys.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <X11/Xlib.h>

namespace {

using vork::gui::lockKeys;

struct LockKeyCase
{
    const char* name;
    int key;
    bool (*on)();
};

TEST(LockKeys, FollowTheLockKeysAUserPresses)
{
    const LockKeyCase cases[] = {
        { "Caps Lock", WXK_CAPITAL, [] { return lockKeys().caps; } },
        { "Num Lock", WXK_NUMLOCK, [] { return lockKeys().num; } },
    };
    // the test server leaves Scroll Lock as it is: only its state at rest is compared
    EXPECT_EQ(lockKeys().scroll, wxGetKeyState(WXK_SCROLL));
    for (const LockKeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const bool before = wxGetKeyState(static_cast<wxKeyCode>(c.key));
        ASSERT_EQ(c.on(), before);
        wxUIActionSimulator sim;
        for (const bool expected : { !before, before }) {
            sim.KeyDown(c.key);
            sim.KeyUp(c.key);
            // the server's state first, then the toolkit's record of it
            ASSERT_TRUE(qor::testing::pumpUntil(
                [&] { return wxGetKeyState(static_cast<wxKeyCode>(c.key)) == expected; }));
            EXPECT_TRUE(qor::testing::pumpUntil([&] { return c.on() == expected; }));
        }
    }
}

// The status bar asks at every idle: the answer comes without a request to the display server.
TEST(LockKeys, AreReadWithoutARequestToTheServer)
{
    auto* display = static_cast<Display*>(wxGetX11Display());
    ASSERT_NE(display, nullptr);
    lockKeys(); // the toolkit makes its keymap on first use
    const unsigned long next = XNextRequest(display);
    for (int i = 0; i < 3; ++i)
        lockKeys();
    EXPECT_EQ(XNextRequest(display), next);
    // while the server's own answer takes requests
    wxGetKeyState(WXK_CAPITAL);
    EXPECT_NE(XNextRequest(display), next);
}

} // namespace
