// The built program at the size it takes on a 1366 by 768 screen (and at its least size), in each
// theme: every page of the sidebar shown in turn by the keyboard, as a user walks them; the run ends
// cleanly without a toolkit complaint on its standard error. A screenshot of each page.
#include "trelliq/app/tests/program_run_steps.h"
#include "trelliq/app/automation/tests/automation_client.h"

#include "testing/testsupport.h"
#include "testing/x_program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace program_squeeze_e2e {

namespace fs = std::filesystem;
namespace com = platform::com;
using automationtest::AutomationClient;
using qor::testing::ProgramRun;
using qor::testing::XSession;
using qor::testing::XWindow;

struct SizeRun
{
    const char* name;
    const char* geometry; // the main window's kept geometry: x, y, width, height, display, -, maximized
    int width, height;
    bool dark;
};


class ProgramSqueezeEndToEnd : public ::testing::TestWithParam<SizeRun>
{
};

TEST_P(ProgramSqueezeEndToEnd, EveryPageIsShownWithoutAToolkitComplaint)
{
    const SizeRun& run = GetParam();
    programrun::firstRunWithTheme(run.dark);
    std::ofstream(programrun::dataFolder() / "user_settings.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?><user_settings><kvp><![CDATA[{\"geometry/main\":\""
        << run.geometry << "\"}]]></kvp></user_settings>";
    XSession& screen = qor::testing::sharedXSession();
    ProgramRun program(TRELLIQ_PROGRAM, { "-embedding" });
    ASSERT_TRUE(qor::testing::waitFor([&] { return fs::exists(programrun::socketPath()); }, std::chrono::seconds(120)))
        << "no automation socket\n" << program.output();
    std::optional<AutomationClient> client(std::in_place, programrun::socketPath());
    const com::AutomationReply created = client->create(u"QorTrelliq.Application");
    ASSERT_EQ(created.hr, com::S_OK);
    const std::int64_t app = created.result.integer;
    ASSERT_EQ(client->method(app, u"NewSetup").hr, com::S_OK);
    com::WireValue shown;
    shown.vt = com::VT_I4;
    shown.integer = 1;
    ASSERT_EQ(client->put(app, u"Visible", shown).hr, com::S_OK);
    std::optional<XWindow> main = screen.waitForWindow(program.pid(), programrun::isMainWindow, std::chrono::seconds(60));
    ASSERT_TRUE(main) << "no main window";
    EXPECT_EQ(main->width, run.width);
    EXPECT_EQ(main->height, run.height);
    screen.activate(*main);
    // each step once the program has handled it and the window has stopped changing (but for the
    // outline that runs round a chosen gauge)
    screen.settled(*main, 2000);

    // the first page of the sidebar clicked, then each next one by the Down key
    screen.click(*main, 16, 67);
    screen.settled(*main, 2000);
    const std::string prefix = std::string("e2e-squeeze-") + (run.dark ? "dark-" : "light-") + run.name + "-page-";
    for (int row = 0; row < 12; ++row) {
        if (row > 0)
            screen.key("Down");
        screen.settled(*main, 2000);
        screen.screenshot(*main, prefix + std::to_string(row));
    }

    EXPECT_EQ(client->release(app).hr, com::S_OK);
    client.reset();
    EXPECT_EQ(program.waitForExit(std::chrono::seconds(60)), 0) << program.output();
    EXPECT_EQ(program.toolkitComplaints(), "");
}

// The program's size on a 1366 by 768 screen: the whole screen, there being no window manager here.
INSTANTIATE_TEST_SUITE_P(ProgramSize, ProgramSqueezeEndToEnd,
    ::testing::Values(SizeRun { "1366x768-light", "0,0,1366,768,0,0,0", 1366, 768, false },
        SizeRun { "1366x768-dark", "0,0,1366,768,0,0,0", 1366, 768, true }),
    [](const ::testing::TestParamInfo<SizeRun>& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (c == '-')
                c = '_';
        return name;
    });

// A kept size below the window's least: the window opens at its least size (its menu bar's width,
// 200 pixels high) and every page scrolls rather than squeezes: no scrolling pane is laid out below
// what its scroll bars need (a bar that fades in is laid out again at every step).
INSTANTIATE_TEST_SUITE_P(LeastSize, ProgramSqueezeEndToEnd,
    ::testing::Values(SizeRun { "least-light", "0,0,200,200,0,0,0", 361, 200, false },
        SizeRun { "least-dark", "0,0,200,200,0,0,0", 361, 200, true }),
    [](const ::testing::TestParamInfo<SizeRun>& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (c == '-')
                c = '_';
        return name;
    });

} // namespace program_squeeze_e2e
