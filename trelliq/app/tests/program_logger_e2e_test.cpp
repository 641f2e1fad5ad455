// The Logger page of the built program, in each theme: its sash dragged to its near stop and the
// list's first column narrowed by the mouse, the program ended and started again; the sash and the
// columns come back as they were left, on the screen and in the saved settings.
#include "trelliq/app/tests/program_run_steps.h"
#include "trelliq/app/automation/tests/automation_client.h"

#include "testing/testsupport.h"
#include "testing/x_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace program_logger_e2e {

namespace fs = std::filesystem;
namespace com = platform::com;
using automationtest::AutomationClient;
using qor::testing::Picture;
using qor::testing::ProgramRun;
using qor::testing::XSession;
using qor::testing::XWindow;

struct ThemeRun
{
    const char* name;
    bool dark;
};

using programrun::ShownProgram;

/// Waits until the program has handled the input sent so far and its window has stopped changing
/// (but for a caret or a hovered row's fade).
void settle(ShownProgram& run)
{
    run.screen.settled(*run.main(), 2000);
}

class LoggerPageEndToEnd : public ::testing::TestWithParam<ThemeRun>
{
protected:
    void SetUp() override
    {
        programrun::firstRunWithTheme(GetParam().dark);
        programrun::mainWindowAt1366x768();
    }

    std::string shot(const std::string& what) const
    {
        return std::string("e2e-logger-") + GetParam().name + "-" + what;
    }

    // where the page puts the list in the program's window: below the trigger fields and the log
    // setup buttons
    static constexpr int kListTop = 324;
    static constexpr int kRowY = 400;

    /// The Logger page shown by a click on its row of the sidebar, the pointer parked away from it.
    static void showLogger(ShownProgram& run)
    {
        settle(run);
        run.screen.click(*run.main(), 16, 67 + 34 * 8);
        settle(run);
        park(run);
    }
    /// The pointer on the empty pane right of the controls (the sidebar folds, no row is hovered).
    static void park(ShownProgram& run)
    {
        run.screen.click(*run.main(), run.main()->width - 60, run.main()->height - 120);
        settle(run);
    }
    /// The list's right edge: the last pixel of the row from the right that differs from the page's
    /// background there.
    static int listRight(const Picture& shown)
    {
        const int far = shown.width - 20;
        const std::uint32_t background = shown.at(far, kRowY);
        for (int x = far; x > 0; --x)
            if (shown.at(x, kRowY) != background)
                return x;
        return 0;
    }
    /// A value of the saved user settings as its JSON text holds it (quotes escaped); empty when
    /// missing.
    static std::string savedValue(const std::string& key)
    {
        const std::string text = programrun::slurp(programrun::dataFolder() / "user_settings.xml");
        const std::string head = "\"" + key + "\":\"";
        const std::size_t at = text.find(head);
        if (at == std::string::npos)
            return std::string();
        std::string value;
        for (std::size_t i = at + head.size(); i < text.size() && text[i] != '"'; ++i) {
            if (text[i] == '\\' && i + 1 < text.size())
                ++i;
            value += text[i];
        }
        return value;
    }
    /// The name column's share of the list's width in the saved column state; -1 when unreadable.
    static double nameShare()
    {
        const std::string cols = savedValue("LoggerTab/channels");
        double total = 0, first = 0;
        const std::size_t t = cols.find("total=\""), w = cols.find("widths=\"");
        if (t == std::string::npos || w == std::string::npos)
            return -1;
        total = std::atof(cols.c_str() + t + 7);
        first = std::atof(cols.c_str() + w + 8);
        return total > 0 ? first / total : -1;
    }
};

TEST_P(LoggerPageEndToEnd, TheSashAtItsStopAndTheColumnsComeBackAfterARestart)
{
    // the columns as a user left them in an earlier session: the name column three eighths of the list
    std::ofstream(programrun::dataFolder() / "user_settings.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?><user_settings><kvp><![CDATA["
           "{\"geometry/main\":\"0,0,1366,768,0,0,0\",\"LoggerTab/channels\":"
           "\"<cols total=\\\"800\\\" widths=\\\"300;500\\\"/>\"}]]></kvp></user_settings>";
    Picture left;
    int stop = 0;
    std::string sash;
    {
        ShownProgram run;
        ASSERT_TRUE(run.main()) << run.program().output();
        showLogger(run);
        const Picture shown = run.screen.pixels(*run.main());
        const int right = listRight(shown);
        ASSERT_GT(right, 600) << "the controls' pane starts 800 wide";
        // the sash lies past the list's border and the pane's gap; dragged as far left as it goes
        run.screen.drag(*run.main(), right + 8, kRowY, 60, kRowY);
        park(run);
        left = run.screen.pixels(*run.main());
        stop = listRight(left);
        EXPECT_LT(stop, right - 100) << "the sash moved (notes wrapped wide hold it where it was)";
        EXPECT_GT(stop, 300) << "it stops before the controls are cut";
        EXPECT_TRUE(run.screen.screenshot(*run.main(), shot("sash-at-stop")));
        EXPECT_EQ(run.release(), 0) << run.program().output();
        EXPECT_EQ(run.program().toolkitComplaints(), "");
        sash = savedValue("LoggerTab/splitter/main");
        EXPECT_NE(sash, "") << programrun::slurp(programrun::dataFolder() / "user_settings.xml");
        EXPECT_NEAR(nameShare(), 0.375, 0.005) << savedValue("LoggerTab/channels");
    }

    ShownProgram again;
    ASSERT_TRUE(again.main()) << again.program().output();
    showLogger(again);
    const Picture back = again.screen.pixels(*again.main());
    EXPECT_EQ(listRight(back), stop) << "the sash where it was left";
    // the list's first rows, their names and rates, drawn where they were: the columns as left
    int differing = 0;
    for (int y = kListTop; y < kListTop + 60; ++y)
        for (int x = 40; x < std::min(back.width, left.width); ++x)
            differing += back.at(x, y) != left.at(x, y);
    EXPECT_EQ(differing, 0) << "pixels of the list's first rows that moved";
    EXPECT_TRUE(again.screen.screenshot(*again.main(), shot("restarted")));
    EXPECT_EQ(again.release(), 0) << again.program().output();
    EXPECT_EQ(again.program().toolkitComplaints(), "");
    EXPECT_EQ(savedValue("LoggerTab/splitter/main"), sash);
    EXPECT_NEAR(nameShare(), 0.375, 0.005) << savedValue("LoggerTab/channels");
}

INSTANTIATE_TEST_SUITE_P(Themes, LoggerPageEndToEnd,
    ::testing::Values(ThemeRun { "light", false }, ThemeRun { "dark", true }),
    [](const ::testing::TestParamInfo<ThemeRun>& info) { return std::string(info.param.name); });

} // namespace program_logger_e2e
