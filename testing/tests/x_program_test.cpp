// The end-to-end helpers against a bare X client: its window found by process and title, keys with
// modifiers, typed text and clicks delivered as a user's would be, its pixels read back.
#include "testing/x_program.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace std::chrono_literals;
using qor::testing::ProgramRun;
using qor::testing::XSession;
using qor::testing::XWindow;

class XProgramTest : public ::testing::Test
{
protected:
    XSession x;
};

TEST_F(XProgramTest, AWindowIsFoundByItsProcessAndTitle)
{
    ProgramRun probe(X_PROBE_WINDOW, { "Probe window" });
    const std::optional<XWindow> window = x.waitForTitle(probe.pid(), "Probe window", 20s);
    ASSERT_TRUE(window) << probe.output();
    EXPECT_EQ(window->width, 200);
    EXPECT_EQ(window->height, 120);
    EXPECT_FALSE(window->dialog);
    EXPECT_TRUE(x.windowsOf(probe.pid() + 100000).empty()) << "another process owns no window";
    EXPECT_FALSE(x.waitForTitle(probe.pid(), "Other", 100ms));
}

TEST_F(XProgramTest, KeysTextAndClicksArriveWithTheirModifiers)
{
    ProgramRun probe(X_PROBE_WINDOW, { "Input" });
    const std::optional<XWindow> window = x.waitForTitle(probe.pid(), "Input", 20s);
    ASSERT_TRUE(window);
    x.activate(*window);
    x.key("ctrl+s");
    x.key("alt+F2");
    x.type("aZ:");
    x.key("shift+Return");
    x.click(*window, 10, 20);
    x.click(*window, 30, 40, 3);
    x.key("Escape");
    ASSERT_EQ(probe.waitForExit(20s), 0) << probe.output();
    // State bits: 1 shift, 4 control, 8 the first alternative modifier.
    EXPECT_EQ(probe.output(),
        "key s 4\nkey F2 8\nkey a 0\nkey Z 1\nkey colon 1\nkey Return 1\nbutton 1 10 20\nbutton 3 30 40\n"
        "key Escape 0\n");
}

TEST_F(XProgramTest, UnknownKeyNamesAreRefused)
{
    EXPECT_THROW(x.key("ctrl+NoSuchKey"), std::runtime_error);
    EXPECT_THROW(x.key("hyper+a"), std::runtime_error);
}

TEST_F(XProgramTest, PixelsAndScreenshotsShowTheWindow)
{
    ProgramRun probe(X_PROBE_WINDOW, { "Red" });
    const std::optional<XWindow> window = x.waitForTitle(probe.pid(), "Red", 20s);
    ASSERT_TRUE(window);
    std::vector<unsigned char> rgb;
    // The window is mapped before the server has painted its background.
    ASSERT_TRUE(qor::testing::waitFor(
        [&] {
            rgb = x.pixels(*window);
            return rgb.size() == 200u * 120u * 3u && rgb[0] == 255 && rgb[1] == 0 && rgb[2] == 0;
        },
        10s));
    EXPECT_EQ(rgb[rgb.size() - 3], 255);
    EXPECT_EQ(rgb[rgb.size() - 2], 0);
    ASSERT_TRUE(x.screenshot(*window, "x_program_probe"));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(QOR_SCREENSHOT_DIR) / "x_program_probe.png"));
}

TEST(ProgramRunTest, ExitStatusOutputAndStop)
{
    ProgramRun ok("/bin/sh", { "-c", "echo out; echo err >&2; exit 3" });
    EXPECT_EQ(ok.waitForExit(20s), 3);
    EXPECT_EQ(ok.output(), "out\nerr\n");
    ProgramRun sleeper("/bin/sh", { "-c", "exec sleep 60" }, { { "QOR_PROBE", "1" } });
    EXPECT_TRUE(sleeper.running());
    EXPECT_FALSE(sleeper.waitForExit(50ms));
    EXPECT_EQ(sleeper.stop(), 128 + 15);
    ProgramRun env("/bin/sh", { "-c", "printf %s \"$QOR_PROBE\"" }, { { "QOR_PROBE", "set" } });
    EXPECT_EQ(env.waitForExit(20s), 0);
    EXPECT_EQ(env.output(), "set");
    EXPECT_THROW(ProgramRun("/no/such/program", {}), std::runtime_error);
}

} // namespace
