// The layout lock of a setup saved in the built program, as a fresh process opens the file again:
// a setup never locked comes back unlocked, one locked by the user and saved so comes back locked.
// The lock shows on the Design page: its palette of gauges only while the layout may be edited.
#include "trelliq/app/tests/program_run_steps.h"
#include "trelliq/app/automation/tests/automation_client.h"

#include "testing/testsupport.h"
#include "testing/x_program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace program_lock_e2e {

namespace fs = std::filesystem;
namespace com = platform::com;
using qor::testing::Picture;
using qor::testing::XWindow;

const fs::path kIcons = TRELLIQ_ICONS;

class ProgramLockEndToEnd : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override { programrun::firstRunWithTheme(GetParam()); }
    std::string shot(const std::string& name) const
    {
        return std::string("e2e-lock-") + (GetParam() ? "dark-" : "light-") + name;
    }
};

/// The Design page shown by its row of the sidebar, the pointer then moved off onto the status bar.
void showDesignPage(programrun::ShownProgram& shown)
{
    const XWindow& main = *shown.main();
    shown.screen.settled(main, 2000);
    shown.screen.click(main, 16, 67 + 34);
    shown.screen.settled(main, 2000);
    shown.screen.click(main, 400, main.height - 12);
    shown.screen.settled(main, 2000);
}

/// Whether the Design page shows its palette (a value gauge's tile): the layout may be edited.
bool unlocked(programrun::ShownProgram& shown)
{
    const Picture tile = qor::testing::readPng(kIcons / "gauge-value.16x16.x100.png");
    return qor::testing::findImage(shown.screen.settledPixels(*shown.main()), tile).has_value();
}

/// The setup opened in a fresh program; the main window shown with it.
void openInFreshProgram(std::optional<programrun::ShownProgram>& shown, const fs::path& file)
{
    shown.emplace();
    ASSERT_TRUE(shown->main()) << "no main window\n" << shown->program().output();
    ASSERT_EQ(shown->client()->method(shown->app(), u"OpenSetup", { automationtest::wireText(file.u16string()) }).hr,
        com::S_OK);
    const XWindow main = *shown->main();
    ASSERT_TRUE(qor::testing::waitFor(
        [&] {
            for (const XWindow& w : shown->screen.windowsOf(shown->program().pid()))
                if (w.id == main.id)
                    return w.title.find(file.stem().string()) != std::string::npos;
            return false;
        },
        std::chrono::seconds(60)));
    showDesignPage(*shown);
}

/// The main window's title as the window system shows it.
std::string titleOf(programrun::ShownProgram& shown)
{
    const XWindow main = *shown.main();
    for (const XWindow& w : shown.screen.windowsOf(shown.program().pid()))
        if (w.id == main.id)
            return w.title;
    return {};
}

bool titleSaysModified(programrun::ShownProgram& shown)
{
    return titleOf(shown).find("[Modified]") != std::string::npos;
}

/// The first item of the canvas's menu (Lock Layout or Unlock Layout) chosen by the keyboard, and
/// the Design page then showing the layout as wanted.
void toggleLockByTheCanvasMenu(programrun::ShownProgram& shown, bool wantUnlocked)
{
    const XWindow main = *shown.main();
    // clicked again only once the program has handled the click before and shows no menu (a click
    // that came before the canvas took its events opens none)
    ASSERT_TRUE(qor::testing::waitFor(
        [&] {
            shown.screen.click(main, 560, 700, 3);
            shown.screen.inputHandled(main);
            return qor::testing::waitFor([&] { return shown.screen.pointerGrabbed(); }, std::chrono::seconds(3));
        },
        std::chrono::seconds(60)))
        << "no menu opened on the canvas";
    shown.screen.key("Down");
    shown.screen.key("Return");
    ASSERT_TRUE(qor::testing::waitFor([&] { return unlocked(shown) == wantUnlocked; }, std::chrono::seconds(60)))
        << "the canvas's menu did not " << (wantUnlocked ? "unlock" : "lock") << " the layout";
}

/// Ctrl+S: the title no longer says modified and the file was written again.
void saveByCtrlS(programrun::ShownProgram& shown, const fs::path& file)
{
    const fs::file_time_type written = fs::last_write_time(file);
    shown.screen.key("ctrl+s");
    EXPECT_TRUE(qor::testing::waitFor(
        [&] { return !titleSaysModified(shown) && fs::last_write_time(file) != written; }, std::chrono::seconds(60)))
        << "Ctrl+S did not save the setup: " << titleOf(shown);
}

void endCleanly(std::optional<programrun::ShownProgram>& shown)
{
    EXPECT_EQ(shown->release(), 0) << shown->program().output();
    EXPECT_EQ(shown->program().toolkitComplaints(), "");
    shown.reset();
}

TEST_P(ProgramLockEndToEnd, ASetupComesBackInAFreshProcessWithTheLockItWasSavedWith)
{
    const fs::path file = fs::path(std::getenv("HOME")) / shot("setup.qorvx7");
    std::optional<programrun::ShownProgram> shown(std::in_place);
    ASSERT_TRUE(shown->main()) << "no main window\n" << shown->program().output();
    showDesignPage(*shown);
    ASSERT_TRUE(unlocked(*shown)) << "a new setup's layout is locked";
    ASSERT_EQ(shown->client()->method(shown->app(), u"SaveSetupAs", { automationtest::wireText(file.u16string()) }).hr,
        com::S_OK);
    ASSERT_NO_FATAL_FAILURE(endCleanly(shown));

    // never locked: unlocked again; then locked by the canvas's menu and saved
    ASSERT_NO_FATAL_FAILURE(openInFreshProgram(shown, file));
    shown->screen.screenshot(*shown->main(), shot("reopened-unlocked"));
    ASSERT_TRUE(unlocked(*shown)) << "a setup never locked came back locked";
    const XWindow main = *shown->main();
    shown->screen.click(main, 560, 700, 3);
    ASSERT_TRUE(qor::testing::waitFor([&] { return shown->screen.pointerGrabbed(); }, std::chrono::seconds(60)))
        << "no menu opened on the canvas";
    shown->screen.key("Down"); // its first item: Lock Layout
    shown->screen.key("Return");
    ASSERT_TRUE(qor::testing::waitFor([&] { return !unlocked(*shown); }, std::chrono::seconds(60)))
        << "the canvas's Lock Layout did not lock the layout";
    const fs::path lockedFile = fs::path(std::getenv("HOME")) / shot("locked.qorvx7");
    ASSERT_EQ(
        shown->client()->method(shown->app(), u"SaveSetupAs", { automationtest::wireText(lockedFile.u16string()) }).hr,
        com::S_OK);
    ASSERT_NO_FATAL_FAILURE(endCleanly(shown));

    // saved locked: locked again
    ASSERT_NO_FATAL_FAILURE(openInFreshProgram(shown, lockedFile));
    shown->screen.screenshot(*shown->main(), shot("reopened-locked"));
    EXPECT_FALSE(unlocked(*shown)) << "a setup saved locked came back unlocked";
    ASSERT_NO_FATAL_FAILURE(endCleanly(shown));
}

// Locking by the canvas's menu is an unsaved change: the title says so, Ctrl+S saves it, and a fresh
// process opens the setup locked; unlocking and Ctrl+S likewise bring it back unlocked.
TEST_P(ProgramLockEndToEnd, ALockOrUnlockSavedByCtrlSComesBackInAFreshProcess)
{
    const fs::path file = fs::path(std::getenv("HOME")) / shot("ctrl-s.qorvx7");
    std::optional<programrun::ShownProgram> shown(std::in_place);
    ASSERT_TRUE(shown->main()) << "no main window\n" << shown->program().output();
    ASSERT_EQ(shown->client()->method(shown->app(), u"SaveSetupAs", { automationtest::wireText(file.u16string()) }).hr,
        com::S_OK);
    ASSERT_NO_FATAL_FAILURE(endCleanly(shown));

    for (const bool lock : { true, false }) {
        SCOPED_TRACE(lock ? "locked" : "unlocked");
        ASSERT_NO_FATAL_FAILURE(openInFreshProgram(shown, file));
        ASSERT_EQ(unlocked(*shown), lock) << "the setup did not come back as saved";
        ASSERT_FALSE(titleSaysModified(*shown)) << titleOf(*shown);
        ASSERT_NO_FATAL_FAILURE(toggleLockByTheCanvasMenu(*shown, !lock));
        EXPECT_TRUE(qor::testing::waitFor([&] { return titleSaysModified(*shown); }, std::chrono::seconds(60)))
            << "the lock change left the setup unmodified: " << titleOf(*shown);
        ASSERT_NO_FATAL_FAILURE(saveByCtrlS(*shown, file));
        shown->screen.screenshot(*shown->main(), shot(lock ? "ctrl-s-locked" : "ctrl-s-unlocked"));
        ASSERT_NO_FATAL_FAILURE(endCleanly(shown));
    }

    ASSERT_NO_FATAL_FAILURE(openInFreshProgram(shown, file));
    EXPECT_TRUE(unlocked(*shown)) << "a setup unlocked and saved by Ctrl+S came back locked";
    EXPECT_FALSE(titleSaysModified(*shown)) << titleOf(*shown);
    ASSERT_NO_FATAL_FAILURE(endCleanly(shown));
}

INSTANTIATE_TEST_SUITE_P(Themes, ProgramLockEndToEnd, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& info) { return std::string(info.param ? "dark" : "light"); });

} // namespace program_lock_e2e
