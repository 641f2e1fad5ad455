// The configure pages' sashes in the built program: each dragged by the mouse, the program ended
// by its window's close box, the File menu's Exit, an automation exit or its last automation client
// letting go, and started again; the sash comes back where it was left, in the saved settings and on
// the screen.
#include "trelliq/app/tests/program_run_steps.h"
#include "trelliq/app/automation/tests/automation_client.h"

#include "testing/testsupport.h"
#include "testing/x_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace program_layout_e2e {

namespace fs = std::filesystem;
namespace com = platform::com;
using automationtest::AutomationClient;
using qor::testing::Picture;
using qor::testing::ProgramRun;
using qor::testing::XSession;
using qor::testing::XWindow;

enum class Ending { CloseBox, MenuExit, AutomationExit, LastClientRelease };

struct PageCase
{
    const char* name;
    int row; ///< the page's row in the sidebar
    const char* key; ///< where the page keeps the sash in the user settings
    int sashX; ///< about where the sash lies in the program's window at its first start
    int sashY;
    int dragBy; ///< how far the sash is dragged to the right
    Ending ending;
    bool dark;
    /// The right and bottom ends of the part compared after the restart; 0: to just past the sash's
    /// farther place, and to the status bar
    int compareRight = 0;
    int compareBottom = 0;
};

using programrun::ShownProgram;

/// Waits until the program has handled the input sent so far and its window has stopped changing
/// (but for a caret, a frame rate that counts or the outline that runs round a chosen gauge).
void settle(ShownProgram& run)
{
    run.screen.settled(*run.main(), 2000);
}

/// Moves the main window's frame corner (its own corner without a window manager) to (x, y) and waits
/// until the program has seen it at its new place.
bool moveMain(ShownProgram& run, int x, int y)
{
    const XWindow main = *run.main();
    run.screen.moveWindow(main, x + main.frameLeft, y + main.frameTop);
    const bool there = programrun::waitUntil([&] {
        for (const XWindow& w : run.screen.windowsOf(run.program().pid()))
            if (w.id == main.id)
                return w.outerX() == x && w.outerY() == y;
        return false;
    }, std::chrono::seconds(60));
    return there && run.screen.inputHandled(*run.main());
}

/// Ends the program as the user or a client does; its exit status.
std::optional<int> endProgram(ShownProgram& run, Ending how)
{
    switch (how) {
    case Ending::CloseBox:
        run.screen.closeWindow(*run.main());
        break;
    case Ending::MenuExit:
        // Exit is the File menu's last item
        run.screen.activate(*run.main());
        run.screen.key("alt+f");
        run.screen.inputHandled(*run.main());
        run.screen.key("Up");
        run.screen.inputHandled(*run.main());
        run.screen.key("Return");
        break;
    case Ending::AutomationExit:
        run.client()->method(run.app(), u"InvokeAction", { automationtest::wireText(u"actions/exit") });
        break;
    case Ending::LastClientRelease:
        return run.release();
    }
    return run.waitForExit();
}

class PageLayoutEndToEnd : public ::testing::TestWithParam<PageCase>
{
protected:
    void SetUp() override
    {
        programrun::firstRunWithTheme(GetParam().dark);
        programrun::mainWindowAt1366x768();
    }

    std::string shot(const std::string& what) const
    {
        return std::string("e2e-layout-") + GetParam().name + "-" + what;
    }

    /// The page shown by a click on its row of the sidebar, the pointer parked away from it.
    static void showPage(ShownProgram& run, int row)
    {
        settle(run);
        run.screen.click(*run.main(), 16, 67 + 34 * row);
        settle(run);
        park(run);
    }
    /// The pointer in the window's lower right, where no page has a control that a click changes.
    static void park(ShownProgram& run)
    {
        run.screen.click(*run.main(), run.main()->width - 60, run.main()->height - 90);
        settle(run);
    }
    static int differing(const Picture& a, const Picture& b, int right = 0, int bottom = 0)
    {
        int count = 0;
        const int width = right > 0 ? std::min({ right, a.width, b.width }) : std::min(a.width, b.width);
        const int height = bottom > 0 ? std::min({ bottom, a.height, b.height }) : std::min(a.height, b.height) - 40;
        for (int y = 50; y < height; ++y)
            for (int x = 40; x < width; ++x)
                count += a.at(x, y) != b.at(x, y);
        return count;
    }
    /// The window's pixels once they stay the same for a moment (a loaded machine paints late).
    static Picture settled(ShownProgram& run)
    {
        Picture last = run.screen.pixels(*run.main());
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < end) {
            // each grab after the program has had its turn to paint, 300 ms apart at least
            run.screen.inputHandled(*run.main());
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            Picture now = run.screen.pixels(*run.main());
            if (differing(last, now) == 0)
                return now;
            last = now;
        }
        return last;
    }
    /// A value of the saved user settings as its JSON text holds it; empty when missing.
    static std::string savedValue(const std::string& key)
    {
        const std::string text = programrun::slurp(programrun::dataFolder() / "user_settings.xml");
        const std::string head = "\"" + key + "\":\"";
        const std::size_t at = text.find(head);
        if (at == std::string::npos)
            return std::string();
        const std::size_t end = text.find('"', at + head.size());
        return text.substr(at + head.size(), end - at - head.size());
    }
};

TEST_P(PageLayoutEndToEnd, TheDraggedSashComesBackAfterARestart)
{
    const PageCase& page = GetParam();
    Picture left;
    std::string saved;
    {
        ShownProgram run;
        ASSERT_TRUE(run.main()) << run.program().output();
        showPage(run, page.row);
        const Picture before = settled(run);
        // the sash is looked for near where it lies: a drag anywhere else leaves the page as it was
        bool moved = false;
        for (int dx = 0; dx <= 12 && !moved; dx = dx > 0 ? -dx : 2 - dx) {
            run.screen.drag(*run.main(), page.sashX + dx, page.sashY, page.sashX + dx + page.dragBy, page.sashY);
            park(run);
            left = settled(run);
            moved = differing(before, left) > 2000;
        }
        ASSERT_TRUE(moved) << "no sash near " << page.sashX << "," << page.sashY;
        EXPECT_TRUE(run.screen.screenshot(*run.main(), shot("dragged")));
        EXPECT_EQ(endProgram(run, page.ending), 0) << run.program().output();
        EXPECT_EQ(run.program().toolkitComplaints(), "");
        saved = savedValue(page.key);
        EXPECT_NE(saved, "") << programrun::slurp(programrun::dataFolder() / "user_settings.xml");
    }

    ShownProgram again;
    ASSERT_TRUE(again.main()) << again.program().output();
    showPage(again, page.row);
    const Picture back = settled(again);
    // the pane before the sash and the sash: the panes after it may lay out their rows a little
    // apart after a drag
    const int compareRight = page.compareRight > 0 ? page.compareRight : std::max(page.sashX, page.sashX + page.dragBy) + 8;
    // a sash a pixel off moves a whole column of pixels; the simulator's frame rate text may change
    EXPECT_LT(differing(back, left, compareRight, page.compareBottom), 100) << "pixels of the page that moved after the restart";
    EXPECT_TRUE(again.screen.screenshot(*again.main(), shot("restarted")));
    EXPECT_EQ(endProgram(again, Ending::CloseBox), 0) << again.program().output();
    EXPECT_EQ(again.program().toolkitComplaints(), "");
    EXPECT_EQ(savedValue(page.key), saved);
}

class WindowPlaceEndToEnd : public ::testing::TestWithParam<Ending>
{
protected:
    void SetUp() override
    {
        programrun::firstRunWithTheme(false);
        // a size that the test's screen holds whole at the place it is moved to, also in a window
        // manager's frame (which keeps a window on the screen)
        std::ofstream(programrun::dataFolder() / "user_settings.xml")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?><user_settings><kvp><![CDATA["
               "{\"geometry/main\":\"0,0,1100,700,0,0,0\"}]]></kvp></user_settings>";
    }
};

// However the program ends, the main window's place is written to the settings and the window
// comes back there at the next start.
TEST_P(WindowPlaceEndToEnd, TheMovedWindowComesBackWhereItWasLeft)
{
    {
        ShownProgram run;
        ASSERT_TRUE(run.main()) << run.program().output();
        settle(run);
        ASSERT_TRUE(moveMain(run, 37, 21)) << "the window did not move";
        EXPECT_EQ(endProgram(run, GetParam()), 0) << run.program().output();
        EXPECT_EQ(run.program().toolkitComplaints(), "");
    }
    const std::string text = programrun::slurp(programrun::dataFolder() / "user_settings.xml");
    EXPECT_NE(text.find("\"geometry/main\":\"37,21,"), std::string::npos) << text;
    ShownProgram again;
    ASSERT_TRUE(again.main()) << again.program().output();
    EXPECT_EQ(again.main()->outerX(), 37);
    EXPECT_EQ(again.main()->outerY(), 21);
    EXPECT_EQ(endProgram(again, Ending::CloseBox), 0) << again.program().output();
}

INSTANTIATE_TEST_SUITE_P(Endings, WindowPlaceEndToEnd,
    ::testing::Values(Ending::CloseBox, Ending::MenuExit, Ending::AutomationExit, Ending::LastClientRelease),
    [](const ::testing::TestParamInfo<Ending>& info) {
        switch (info.param) {
        case Ending::CloseBox:
            return std::string("CloseBox");
        case Ending::MenuExit:
            return std::string("MenuExit");
        case Ending::AutomationExit:
            return std::string("AutomationExit");
        case Ending::LastClientRelease:
            return std::string("LastClientRelease");
        }
        return std::string("other");
    });

// The last client letting go of a program whose setup has changes that were not saved: the program
// ends as the automation's Exit ends it, asking nothing (nobody may be there to answer) and dropping
// the changes, and the window's place is kept.
TEST(LastClientEndToEnd, AnUnsavedSetupEndsWithoutAQuestionAndTheWindowsPlaceIsKept)
{
    programrun::firstRunWithTheme(false);
    programrun::mainWindowAt1366x768();
    ShownProgram run;
    ASSERT_TRUE(run.main()) << run.program().output();
    // the first screen renamed in the Design page's form
    settle(run);
    run.screen.click(*run.main(), 16, 67 + 34);
    settle(run);
    run.screen.click(*run.main(), 1240, 112);
    run.screen.inputHandled(*run.main());
    run.screen.key("ctrl+a");
    run.screen.type("Renamed");
    run.screen.key("Return");
    const std::optional<XWindow> changed = run.screen.waitForWindow(run.program().pid(),
        [](const XWindow& w) { return programrun::isMainWindow(w) && w.title.find("Modified") != std::string::npos; },
        std::chrono::seconds(20));
    ASSERT_TRUE(changed) << "the setup shows no change";
    ASSERT_TRUE(moveMain(run, 53, 29)) << "the window did not move";
    EXPECT_EQ(run.release(), 0) << run.program().output();
    EXPECT_EQ(run.program().toolkitComplaints(), "");
    const std::string text = programrun::slurp(programrun::dataFolder() / "user_settings.xml");
    EXPECT_NE(text.find("\"geometry/main\":\"53,29,"), std::string::npos) << text;
}

// each page ends the program another way; four run in the dark theme. Of the design and simulator
// pages the whole window is compared (their drop-down lists below the canvas and in the controls
// column lie where they lay before the restart); of the image selectors page, the list and the sash
// above its buttons.
INSTANTIATE_TEST_SUITE_P(Pages, PageLayoutEndToEnd,
    ::testing::Values(
        PageCase { "design", 1, "ScreensTabPanel/splitter/left", 292, 400, 120, Ending::MenuExit, false, 1366 },
        PageCase { "design-dark", 1, "ScreensTabPanel/splitter/left", 292, 400, 120, Ending::LastClientRelease, true, 1366 },
        PageCase { "simulator", 2, "SimulatorTab/splitter", 336, 300, 120, Ending::MenuExit, false, 1366 },
        PageCase { "simulator-dark", 2, "SimulatorTab/splitter", 336, 300, 120, Ending::AutomationExit, true, 1366 },
        PageCase { "channels", 3, "ChannelsTab/splitter/main", 348, 300, 120, Ending::CloseBox, false },
        PageCase { "channels-dark", 3, "ChannelsTab/splitter/main", 348, 300, 120, Ending::CloseBox, true },
        PageCase { "logger", 8, "LoggerTab/splitter/main", 838, 400, -200, Ending::AutomationExit, false },
        PageCase { "logger-dark", 8, "LoggerTab/splitter/main", 838, 400, -200, Ending::CloseBox, true },
        PageCase { "images", 9, "GraphicBitmapPanel/splitter", 195, 400, 120, Ending::LastClientRelease, false },
        PageCase { "image-selectors", 10, "GraphicSelectorPanel/splitter/main", 225, 400, 120, Ending::CloseBox, false, 0, 690 },
        PageCase { "images-dark", 9, "GraphicBitmapPanel/splitter", 195, 400, 120, Ending::MenuExit, true }),
    [](const ::testing::TestParamInfo<PageCase>& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (c == '-')
                c = '_';
        return name;
    });

} // namespace program_layout_e2e
