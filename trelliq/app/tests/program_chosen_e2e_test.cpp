// The built program acts on what its user chose and keeps what another window saved: a screen chosen
// on the Screens page stays the one the Screen menu's commands act on when the tiles are sorted
// again; two programs on one setup do not overwrite each other's saves unasked; setups named on the
// command line open as they are named. Each saved, and the file read back through the data store.
#include "trelliq/app/tests/program_edit_steps.h"
#include "trelliq/app/tests/program_run_steps.h"
#include "trelliq/app/automation/tests/automation_client.h"

#include "testing/testsupport.h"
#include "testing/x_program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace program_chosen_e2e {

namespace fs = std::filesystem;
namespace com = platform::com;
using automationtest::AutomationClient;
using editsteps::SavedSetup;
using editsteps::Theme;
using qor::testing::Picture;
using qor::testing::ProgramRun;
using qor::testing::XSession;
using qor::testing::XWindow;

bool waitUntil(const std::function<bool()>& done, int milliseconds)
{
    return qor::testing::waitFor(done, std::chrono::milliseconds(milliseconds));
}

/// The names of the setup's screens that hold gauges, with their gauge counts.
std::map<std::string, int> gaugesByScreen(const SavedSetup& file)
{
    std::map<std::string, int> out;
    StoreItem* top = file.top();
    for (std::uint32_t i = 0; top && i < CBX_getItemCount(top, TID_SCREEN_PAGES); ++i) {
        StoreItem* page = CBX_getItem(top, TID_SCREEN_PAGES, i);
        std::uint16_t number = 0;
        CBX_getValue(page, VID_IDNUM, &number, sizeof number);
        out["page " + std::to_string(number) + " " + SavedSetup::name(page)] = static_cast<int>(CBX_getItemCount(page, TID_GAUGE));
    }
    return out;
}

class ProgramChosenEndToEnd : public ::testing::TestWithParam<Theme>
{
protected:
    void SetUp() override { programrun::firstRunWithTheme(GetParam().dark); }
    void TearDown() override { client = nullptr; }

    std::string shot(const std::string& name) { return std::string("e2e-chosen-") + GetParam().name + "-" + name; }

    /// Starts the program over automation with a new setup shown, its main window at the size the
    /// clicks are placed for.
    void start()
    {
        run.emplace();
        ASSERT_TRUE(run->main()) << "no main window\n" << run->program().output();
        client = run->client();
        app = run->app();
        pid = run->program().pid();
        main = *run->main();
        caughtUp();
        ASSERT_TRUE(screen.resizeWindow(main, kPlacedWidth, kPlacedHeight)) << "the main window keeps its size";
        const std::optional<XWindow> placed
            = screen.waitForStillWindow(pid, [&](const XWindow& w) { return w.id == main.id; }, std::chrono::seconds(30));
        ASSERT_TRUE(placed && placed->width == kPlacedWidth && placed->height == kPlacedHeight);
        main = *placed;
    }
    /// The last client let go: the program ends cleanly, without a toolkit complaint.
    void finish()
    {
        client = nullptr;
        EXPECT_EQ(run->release(), 0) << run->program().output();
        EXPECT_EQ(run->program().toolkitComplaints(), "");
    }
    void caughtUp() { programrun::caughtUp(screen, main, client, app); }
    void pause(int milliseconds) { programrun::pauseAfter([this] { caughtUp(); }, milliseconds); }
    /// An action of the main window's menus over automation; its result.
    com::HRESULT invoke(const char* action)
    {
        return client->method(app, u"InvokeAction", { automationtest::wireText(com::Utf16FromUtf8(action)) }).hr;
    }
    /// Shows a page of the window (the main window's, or another program's) by its sidebar row.
    void showPage(int row, const XWindow* in = nullptr)
    {
        const XWindow& window = in ? *in : main;
        programrun::showSidebarPage(screen, window, row,
            [&] { programrun::caughtUp(screen, window, in ? nullptr : client, app); });
    }
    /// A channel added to the window's setup on the Channels page by its add button, named by
    /// typing and Return, and the setup saved by Ctrl+S.
    void addChannelAndSave(const XWindow& window, const std::string& name)
    {
        screen.activate(window);
        showPage(Channels, &window);
        const Picture plus = qor::testing::readPng(std::string(TRELLIQ_TEST_DATA) + "/add-button-" + GetParam().name + ".png");
        std::optional<std::pair<int, int>> at;
        ASSERT_TRUE(waitUntil([&] { return (at = qor::testing::findImage(screen.pixels(window), plus)).has_value(); }, 30000))
            << "no add button";
        screen.click(window, at->first, at->second);
        screen.inputHandled(window);
        editsteps::pause(600);
        screen.type(name);
        screen.key("Return");
        screen.inputHandled(window);
        editsteps::pause(400);
        screen.key("ctrl+s");
        screen.inputHandled(window);
    }
    /// The window's title as it is now.
    std::string titleOf(pid_t owner, const XWindow& window)
    {
        for (const XWindow& w : screen.windowsOf(owner))
            if (w.id == window.id)
                return w.title;
        return {};
    }
    enum Row { Screens = 0, Design = 1, Channels = 3 };

    static constexpr int kPlacedWidth = 1159, kPlacedHeight = 820;
    XSession& screen = qor::testing::sharedXSession();
    std::optional<programrun::ShownProgram> run;
    AutomationClient* client = nullptr;
    std::int64_t app = 0;
    XWindow main;
    pid_t pid = 0;
};

TEST_P(ProgramChosenEndToEnd, TheScreenMenuActsOnTheChosenScreenAfterTheTilesAreSortedAgain)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const fs::path home = std::getenv("HOME");
    const fs::path base = home / (std::string("chosen-base-") + GetParam().name + ".qorvx7");
    ASSERT_EQ(client->method(app, u"SaveSetupAs", { automationtest::wireText(base.u16string()) }).hr, com::S_OK);
    std::map<std::string, int> expected;
    {
        SavedSetup file(base);
        ASSERT_TRUE(file.opened());
        expected = gaugesByScreen(file);
    }
    ASSERT_EQ(expected["page 253 "], 1) << "the splash screen's text";
    showPage(Screens);

    // the tiles sorted by name from Z to A, the first one (the Splash Screen) chosen by a click, then
    // sorted from A to Z: the Splash Screen stays chosen, now the last tile
    const auto sortBy = [&](const std::vector<std::string>& keys) {
        screen.click(main, 258, 72);
        ASSERT_TRUE(screen.waitForWindow(pid, [](const XWindow& w) { return w.popup; }, std::chrono::seconds(30)))
            << "the Sorting list does not open";
        pause(300);
        for (const std::string& key : keys)
            programrun::pressKeyStep(screen, main, key);
        screen.key("Return");
        pause(500);
        screen.settled(main, 2000);
    };
    ASSERT_NO_FATAL_FAILURE(sortBy({ "Down", "Down" })); // None, A-Z, Z-A
    screen.click(main, 420, 200);
    pause(500);
    screen.screenshot(main, shot("splash-chosen"));
    ASSERT_NO_FATAL_FAILURE(sortBy({ "Up" }));
    screen.screenshot(main, shot("sorted-again"));
    ASSERT_EQ(invoke("actions/screenClear"), com::S_OK);
    expected["page 253 "] = 0;

    const fs::path cleared = home / (std::string("chosen-cleared-") + GetParam().name + ".qorvx7");
    ASSERT_EQ(client->method(app, u"SaveSetupAs", { automationtest::wireText(cleared.u16string()) }).hr, com::S_OK);
    finish();
    SavedSetup file(cleared);
    ASSERT_TRUE(file.opened());
    EXPECT_EQ(gaugesByScreen(file), expected) << "only the Splash Screen is cleared";
}

// Two programs on one setup: a save of the second, then one of the first, which finds the file
// saved by the other since it opened it. The question's default (Return) leaves the file as the
// second saved it, as does an automation save whose options allow no overwrite; one that allows
// it replaces the file.
TEST_P(ProgramChosenEndToEnd, ASaveDoesNotReplaceWhatAnotherWindowSavedUnasked)
{
    const fs::path home = std::getenv("HOME");
    const fs::path setup = home / (std::string("two-windows-") + GetParam().name + ".qorvx7");
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_EQ(client->method(app, u"SaveSetupAs", { automationtest::wireText(setup.u16string()) }).hr, com::S_OK);

    // the second program opens the file as a file manager starts it
    ProgramRun second(TRELLIQ_PROGRAM, { setup.string() });
    std::optional<XWindow> other = screen.waitForWindow(
        second.pid(), [&](const XWindow& w) { return !w.dialog && w.title.find(setup.filename().string()) != std::string::npos; },
        std::chrono::seconds(120));
    ASSERT_TRUE(other) << "the second program shows no window of the setup\n" << second.output();
    ASSERT_TRUE(waitUntil([&] {
        for (const XWindow& w : screen.windowsOf(second.pid()))
            if (w.id != other->id)
                return false; // the splash
        return true;
    }, 60000));
    ASSERT_TRUE(screen.resizeWindow(*other, kPlacedWidth, kPlacedHeight));
    other = screen.waitForStillWindow(second.pid(), [&](const XWindow& w) { return w.id == other->id; }, std::chrono::seconds(30));
    ASSERT_TRUE(other);
    ASSERT_NO_FATAL_FAILURE(addChannelAndSave(*other, "Bravo"));
    ASSERT_TRUE(waitUntil([&] { return titleOf(second.pid(), *other).rfind('*', 0) != 0; }, 30000))
        << "the second program did not save: " << titleOf(second.pid(), *other);
    {
        SavedSetup file(setup);
        ASSERT_TRUE(file.opened());
        EXPECT_TRUE(file.hasChannel("Bravo"));
    }
    const std::string secondsSave = programrun::slurp(setup);

    // the first one's save asks; Return takes its default, No
    ASSERT_NO_FATAL_FAILURE(addChannelAndSave(main, "Alpha"));
    std::optional<XWindow> box = screen.waitForWindow(pid, [](const XWindow& w) { return w.dialog; }, std::chrono::seconds(60));
    ASSERT_TRUE(box) << "no question before the file another window saved is replaced";
    screen.activate(*box);
    screen.settledPixels(*box);
    screen.screenshot(*box, shot("file-saved-elsewhere"));
    screen.key("Return");
    ASSERT_TRUE(waitUntil([&] { return !screen.waitForWindow(pid, [&](const XWindow& w) { return w.id == box->id; },
                                    std::chrono::milliseconds(50)); },
        30000));
    caughtUp();
    EXPECT_EQ(programrun::slurp(setup), secondsSave) << "the file was replaced";
    EXPECT_EQ(titleOf(pid, main).rfind('*', 0), 0u) << "the first window's setup shows saved: " << titleOf(pid, main);

    // an automation save answers at once: refused under the default options, done when they allow
    // overwrites
    EXPECT_EQ(client->method(app, u"SaveSetup").hr, com::E_FAIL);
    const com::AutomationReply why = client->get(app, u"LastErrorString");
    EXPECT_NE(com::Utf8FromUtf16(why.result.text).find("was saved by another program"), std::string::npos)
        << com::Utf8FromUtf16(why.result.text);
    EXPECT_EQ(programrun::slurp(setup), secondsSave) << "the file was replaced";
    EXPECT_EQ(client->method(app, u"SaveSetup",
                  { automationtest::wireOptions({ { u"allowFileOverwrite", true }, { u"silentFileOverwrite", true } }) })
                  .hr,
        com::S_OK);
    finish();
    EXPECT_EQ(second.stop(), 0) << second.output();
    SavedSetup file(setup);
    ASSERT_TRUE(file.opened());
    EXPECT_TRUE(file.hasChannel("Alpha"));
    EXPECT_FALSE(file.hasChannel("Bravo"));
}

/// The text of the automation server's last error.
std::string lastError(AutomationClient& client, std::int64_t app)
{
    return com::Utf8FromUtf16(client.get(app, u"LastErrorString").result.text);
}

// Automation calls answer at once: a question gets its default (the workspace is reset without
// one), a dialog that would ask where to save is refused with the option that lets it ask, a call
// while a dialog is open is refused, an id without its prefix is named with it. The Design page's
// commands run on its screen wherever the keyboard is; what they did is in the saved file.
TEST_P(ProgramChosenEndToEnd, AutomationCallsAnswerAtOnceAndTheDesignCommandsRunWithoutTheKeyboard)
{
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(invoke("undo"), com::E_INVALIDARG);
    EXPECT_NE(lastError(*client, app).find("did you mean \"actions/undo\"?"), std::string::npos) << lastError(*client, app);
    EXPECT_EQ(invoke("nothing/ofThat"), com::E_INVALIDARG);
    EXPECT_NE(lastError(*client, app).find("begin with \"actions/\""), std::string::npos) << lastError(*client, app);
    EXPECT_EQ(invoke("actions/resetWorkspaceLayout"), com::S_OK) << lastError(*client, app);
    caughtUp();
    EXPECT_EQ(screen.windowsOf(pid).size(), 1u) << "a question stands";

    showPage(Design);
    ASSERT_TRUE(programrun::dropFromTile(screen, main, fs::path(TRELLIQ_ICONS) / "gauge-bar-hs.16x16.x100.png"));
    caughtUp();
    screen.screenshot(main, shot("design-dropped"));
    // the keyboard on the sidebar, not on the canvas
    screen.click(main, 16, 67 + 34 * Design);
    caughtUp();
    EXPECT_EQ(invoke("actions/screenExport"), com::E_FAIL);
    EXPECT_NE(lastError(*client, app).find("promptSaveModified"), std::string::npos) << lastError(*client, app);
    caughtUp();
    EXPECT_EQ(screen.windowsOf(pid).size(), 1u) << "a dialog stands";
    for (const char* action : { "actions/lowerToBottom", "actions/raiseToTop", "actions/selectAll", "actions/editCopy",
             "actions/group", "actions/selectNone" }) {
        SCOPED_TRACE(action);
        EXPECT_EQ(invoke(action), com::S_OK) << lastError(*client, app);
    }
    // the display enables and disables its screens 3 and 4 alone: Screen 3, by the page button
    for (int i = 0; i < 2; ++i) {
        screen.click(main, 443, 770);
        caughtUp();
    }
    screen.click(main, 16, 67 + 34 * Design);
    caughtUp();
    EXPECT_EQ(invoke("actions/screenEnable"), com::S_OK) << lastError(*client, app);

    // while a dialog is open another call is refused at once
    {
        programrun::AsyncAction opening("actions/fileOpen");
        std::optional<XWindow> dialog = screen.waitForTitle(pid, "Open Setup", std::chrono::seconds(60));
        ASSERT_TRUE(dialog) << "no Open dialog";
        EXPECT_EQ(invoke("actions/selectAll"), com::E_FAIL);
        EXPECT_NE(lastError(*client, app).find("shows a dialog"), std::string::npos) << lastError(*client, app);
        screen.activate(*dialog);
        screen.key("Escape");
    }

    const fs::path saved = fs::path(std::getenv("HOME")) / (std::string("automation-design-") + GetParam().name + ".qorvx7");
    ASSERT_EQ(client->method(app, u"SaveSetupAs", { automationtest::wireText(saved.u16string()) }).hr, com::S_OK);
    finish();
    SavedSetup file(saved);
    ASSERT_TRUE(file.opened());
    StoreItem* top = file.top();
    ASSERT_NE(top, nullptr);
    bool checked = false;
    for (std::uint32_t i = 0; i < CBX_getItemCount(top, TID_SCREEN_PAGES); ++i) {
        StoreItem* page = CBX_getItem(top, TID_SCREEN_PAGES, i);
        std::uint16_t number = 0;
        CBX_getValue(page, VID_IDNUM, &number, sizeof number);
        std::uint8_t enabled = 1;
        CBX_getValue(page, VID_ENABLED, &enabled, sizeof enabled);
        EXPECT_EQ(enabled, number == 3 ? 0 : 1) << "screen " << number;
        if (number != 1)
            continue;
        checked = true;
        // a group is a gauge of its own (type 38) that its members refer to
        int groups = 0, members = 0;
        for (std::uint32_t g = 0; g < CBX_getItemCount(page, TID_GAUGE); ++g) {
            StoreItem* gauge = CBX_getItem(page, TID_GAUGE, g);
            std::uint16_t type = 0;
            CBX_getValue(gauge, VID_GAUGE, &type, sizeof type);
            if (type == 38)
                ++groups;
            else if (CBX_getItemCount(gauge, TID_XREF) > 0)
                ++members;
        }
        EXPECT_EQ(groups, 1);
        EXPECT_EQ(members, 2) << "the page's two gauges in the group";
    }
    EXPECT_TRUE(checked) << "no Screen 1";
}

/// Everything the program's run logs hold.
std::string runLogs()
{
    std::string out;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(programrun::dataFolder() / "log", error))
        out += programrun::slurp(entry.path());
    return out;
}

// Files named on the command line, as a file manager or a shell starts the program: a setup without
// its extension opens as automation opens it (a channel added and saved there is in the file a fresh
// read finds); a screen package and a text file get a box that says, in terms of opening, why they
// do not open.
TEST_P(ProgramChosenEndToEnd, TheFileTheCommandLineNamesOpensOrTheBoxSaysWhyNot)
{
    const fs::path home = std::getenv("HOME");
    const fs::path named = home / (std::string("no-extension-") + GetParam().name);
    {
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_EQ(client->method(app, u"SaveSetupAs", { automationtest::wireText(named.u16string() + u".qorvx7") }).hr, com::S_OK);
        finish();
        fs::rename(named.string() + ".qorvx7", named);
    }
    {
        ProgramRun program(TRELLIQ_PROGRAM, { named.string() });
        std::optional<XWindow> window = screen.waitForWindow(
            program.pid(), [&](const XWindow& w) { return !w.dialog && w.title.find(named.filename().string()) != std::string::npos; },
            std::chrono::seconds(120));
        ASSERT_TRUE(window) << "the setup named without its extension is not open\n" << program.output();
        ASSERT_TRUE(waitUntil([&] { return screen.windowsOf(program.pid()).size() == 1; }, 60000)) << "a box or the splash stays";
        ASSERT_TRUE(screen.resizeWindow(*window, kPlacedWidth, kPlacedHeight));
        window = screen.waitForStillWindow(program.pid(), [&](const XWindow& w) { return w.id == window->id; }, std::chrono::seconds(30));
        ASSERT_TRUE(window);
        ASSERT_NO_FATAL_FAILURE(addChannelAndSave(*window, "Charlie"));
        ASSERT_TRUE(waitUntil([&] { return titleOf(program.pid(), *window).rfind('*', 0) != 0; }, 30000)) << titleOf(program.pid(), *window);
        EXPECT_EQ(program.stop(), 0);
        EXPECT_EQ(program.toolkitComplaints(), "");
    }
    {
        SavedSetup file(named);
        ASSERT_TRUE(file.opened());
        EXPECT_TRUE(file.hasChannel("Charlie"));
    }

    struct Case
    {
        const char* file;
        const char* said;
    };
    for (const Case& c : { Case { "dash.vxscreen", "cannot open the screen package" },
             Case { "notes.txt", "Files of type '.txt' are not setups" } }) {
        SCOPED_TRACE(c.file);
        const fs::path path = home / c.file;
        std::ofstream(path) << "some text\n";
        ProgramRun program(TRELLIQ_PROGRAM, { path.string() });
        std::optional<XWindow> box = screen.waitForWindow(program.pid(), [](const XWindow& w) { return w.dialog; }, std::chrono::seconds(120));
        ASSERT_TRUE(box) << "no box\n" << program.output();
        screen.activate(*box);
        screen.settledPixels(*box);
        screen.screenshot(*box, shot(std::string("command-line-") + path.extension().string().substr(1)));
        const std::string logs = runLogs();
        EXPECT_NE(logs.find(c.said), std::string::npos) << logs;
        EXPECT_EQ(logs.find("drop"), std::string::npos) << "nothing was dropped";
        screen.key("Return");
        EXPECT_TRUE(screen.waitForWindow(program.pid(), [](const XWindow& w) { return !w.dialog && w.title.find("Untitled") != std::string::npos; },
            std::chrono::seconds(60)))
            << "no new setup after the box";
        EXPECT_EQ(program.stop(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, ProgramChosenEndToEnd,
    ::testing::Values(Theme { "light", false }, Theme { "dark", true }),
    [](const ::testing::TestParamInfo<Theme>& info) { return info.param.name; });

} // namespace program_chosen_e2e
