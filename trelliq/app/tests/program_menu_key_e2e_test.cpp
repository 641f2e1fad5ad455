// The built program's menus opened by their letters (Alt+V) while another program on the screen
// holds the pointer for a moment, as a screen grabber or a window manager does: the menu opens once
// the pointer is free, the program's keys and clicks are not kept by a menu that never showed, and
// the run ends cleanly without a toolkit complaint.
#include "trelliq/app/tests/program_run_steps.h"

#include "testing/testsupport.h"
#include "testing/x_program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>

namespace program_menu_key_e2e {

using qor::testing::XSession;
using qor::testing::XWindow;

struct MenuKeyCase
{
    const char* name;
    bool pointerHeld; ///< another client holds the pointer when the letter comes

    friend void PrintTo(const MenuKeyCase& c, std::ostream* out) { *out << c.name; }
};

class ProgramMenuKeyEndToEnd : public ::testing::TestWithParam<MenuKeyCase>
{
};

// Alt+V, the pointer held by another client in one case until the program has handled the key and
// let go then: the View menu opens (the program's menu grab comes), Escape closes it, and Alt+V
// opens it again at once; the program then ends cleanly without a toolkit complaint.
TEST_P(ProgramMenuKeyEndToEnd, TheViewMenuOpensByItsLetterOnceThePointerIsFree)
{
    const MenuKeyCase& c = GetParam();
    programrun::firstRunWithTheme(false);
    programrun::ShownProgram shown;
    ASSERT_TRUE(shown.main()) << "no main window\n" << shown.program().output();
    XSession& screen = shown.screen;
    const XWindow main = *shown.main();
    screen.settled(main, 2000);
    ASSERT_FALSE(screen.pointerGrabbed());

    ASSERT_EQ(qor::testing::keyWithPointerHeldElsewhere(screen, main, "alt+v", c.pointerHeld), "");
    ASSERT_TRUE(qor::testing::waitFor([&] { return screen.pointerGrabbed(); }, std::chrono::seconds(60)))
        << "the View menu did not open\n"
        << shown.program().toolkitComplaints();
    screen.key("Escape");
    ASSERT_TRUE(qor::testing::waitFor([&] { return !screen.pointerGrabbed(); }, std::chrono::seconds(60)))
        << "the View menu stays open";
    screen.key("alt+v");
    ASSERT_TRUE(qor::testing::waitFor([&] { return screen.pointerGrabbed(); }, std::chrono::seconds(60)))
        << "the View menu did not open again";
    screen.key("Escape");
    ASSERT_TRUE(qor::testing::waitFor([&] { return !screen.pointerGrabbed(); }, std::chrono::seconds(60)))
        << "the View menu stays open";

    EXPECT_EQ(shown.release(), 0) << shown.program().output();
    EXPECT_EQ(shown.program().toolkitComplaints(), "");
}

INSTANTIATE_TEST_SUITE_P(Ways, ProgramMenuKeyEndToEnd,
    ::testing::Values(MenuKeyCase { "pointer-free", false }, MenuKeyCase { "pointer-held-elsewhere", true }),
    [](const ::testing::TestParamInfo<MenuKeyCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == '-')
                ch = '_';
        return name;
    });

} // namespace program_menu_key_e2e
