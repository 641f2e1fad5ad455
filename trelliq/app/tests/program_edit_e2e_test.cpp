// Edits through the built program as a user makes them, in each theme: a log rate set on the Logger
// page with Space and a typed rate, an alarm named by typing right after Add, a GPS input picked on a
// gauge with the keyboard, undo, a click on the canvas, redo, Save As by typing, reopening; then a new
// setup whose Save As offers no name, and a Return on the overwrite question that keeps the other
// file. The saved file is read back through the data store.
#include "trelliq/app/tests/program_edit_steps.h"
#include "trelliq/app/tests/program_run_steps.h"
#include "trelliq/app/automation/tests/automation_client.h"

#include "calbrin/calbrin.h"
#include "setupvocab/vocabulary.h"
#include "testing/testsupport.h"
#include "testing/x_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

// a namespace of its own: the test program builds its files as one unit
namespace program_edit_e2e {

namespace fs = std::filesystem;
namespace com = platform::com;
using automationtest::AutomationClient;
using qor::testing::Picture;
using qor::testing::looksAlike;
using qor::testing::ProgramRun;
using qor::testing::XSession;
using qor::testing::XWindow;

const fs::path kIcons = TRELLIQ_ICONS;

bool waitUntil(const std::function<bool()>& done, int seconds)
{
    return qor::testing::waitFor(done, std::chrono::seconds(seconds));
}

using editsteps::lineDifferences;
using editsteps::SavedSetup;
using editsteps::Theme;

class ProgramEditEndToEnd : public ::testing::TestWithParam<Theme>
{
protected:
    void SetUp() override
    {
        // each test starts the program as on a first run, whatever an earlier one's run left
        programrun::firstRunWithTheme(GetParam().dark);
    }

    std::string shot(const std::string& name)
    {
        return std::string("e2e-edit-") + GetParam().name + "-" + name;
    }

    /// The program whose steps pause() waits for, by its main window.
    void watch(const XWindow& main) { watched = main; }
    /// Waits until the watched program has handled what was sent to it and what its handlers put
    /// off to its loop's later turns: the toolkit answers a ping once it has dispatched the input
    /// before it, and an automation call runs after the calls queued before it.
    void caughtUp()
    {
        if (!watched || !screen.inputHandled(*watched))
            return; // no program, or its window has gone
        try {
            AutomationClient caller(programrun::socketPath());
            const com::AutomationReply made = caller.create(u"QorTrelliq.Application");
            if (made.hr == com::S_OK)
                caller.release(made.result.integer);
        } catch (const std::exception&) {
            // the program has gone
        }
        screen.inputHandled(*watched);
    }
    /// As a user between two steps: the program has caught up with them, and two clicks are at least
    /// `milliseconds` apart (a double-click's time for the ones that must stay two clicks).
    void pause(int milliseconds)
    {
        const auto earliest = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        caughtUp();
        std::this_thread::sleep_until(earliest);
    }

    std::optional<std::pair<int, int>> findIcon(const std::string& file, int seconds = 30)
    {
        const Picture icon = qor::testing::readPng(kIcons / file);
        std::optional<std::pair<int, int>> at;
        waitUntil(
            [&] { return (at = qor::testing::findImage(screen.grabScreen(), icon)).has_value(); }, seconds);
        if (!at)
            screen.screenshot(shot("missing-" + file));
        return at;
    }
    bool clickIcon(const std::string& file)
    {
        const std::optional<std::pair<int, int>> at = findIcon(file);
        if (at)
            screen.clickAt(at->first, at->second);
        return at.has_value();
    }
    /// Shows a configure page by a click on its row of the sidebar at the window's left edge (its
    /// pictures show elsewhere too, in the gauge palette), clicked again until the window changes.
    void showPage(const XWindow& window, int row)
    {
        const int y = 67 + 34 * row;
        const Picture before = screen.pixels(window);
        for (int tries = 0; tries < 3; ++tries) {
            screen.click(window, 16, y);
            caughtUp();
            if (waitUntil([&] { return screen.pixels(window).pixels != before.pixels; }, 10))
                break;
        }
        pause(400);
        screen.settled(window, 2000); // laid out (but for the outline that runs round a chosen gauge)
    }
    enum Row { Design = 1, Channels = 3, Alarms = 4, Warnings = 5, Timers = 6, Logger = 8 };
    /// The setup file of that name anywhere below the home folder; empty while there is none.
    fs::path findSaved(const std::string& fileName)
    {
        fs::path found;
        std::error_code ec;
        for (fs::recursive_directory_iterator it(std::getenv("HOME"), ec), end; !ec && it != end;
             it.increment(ec))
            if (it->path().filename() == fileName)
                found = it->path();
        return found;
    }
    /// Runs a menu action through automation on a thread of its own, as the menu does (its dialog
    /// holds the call until it closes).
    void invokeAsync(const char* action)
    {
        pending = std::thread([this, action] {
            AutomationClient caller(socket);
            com::AutomationReply made = caller.create(u"QorTrelliq.Application");
            if (made.hr == com::S_OK) {
                caller.method(made.result.integer, u"InvokeAction",
                    { automationtest::wireText(com::Utf16FromUtf8(action)),
                        automationtest::wireOptions({ { u"promptSaveModified", true } }) });
                caller.release(made.result.integer);
            }
        });
    }
    void finishAsync()
    {
        if (pending.joinable())
            pending.join();
    }
    void TearDown() override { finishAsync(); }

    XSession& screen = qor::testing::sharedXSession();
    fs::path socket;
    std::thread pending;
    std::optional<XWindow> watched;
};

TEST_P(ProgramEditEndToEnd, EditsMadeByKeyboardAndMouseSurviveUndoRedoSaveAndReopening)
{
    socket = fs::path(std::getenv("XDG_RUNTIME_DIR")) / "Trelliq" / "automation.sock";
    ProgramRun program(TRELLIQ_PROGRAM, { "-embedding" });
    ASSERT_TRUE(waitUntil([&] { return fs::exists(socket); }, 120)) << "no automation socket\n"
                                                                    << program.output();
    AutomationClient client(socket);
    const com::AutomationReply created = client.create(u"QorTrelliq.Application");
    ASSERT_EQ(created.hr, com::S_OK);
    const std::int64_t app = created.result.integer;
    ASSERT_EQ(client.method(app, u"NewSetup").hr, com::S_OK);
    com::WireValue shown;
    shown.vt = com::VT_I4;
    shown.integer = 1;
    ASSERT_EQ(client.put(app, u"Visible", shown).hr, com::S_OK);
    std::optional<XWindow> main;
    ASSERT_TRUE(main = screen.waitForWindow(
                    program.pid(),
                    [](const XWindow& w) {
                        return !w.dialog && w.title.find("Qor Trelliq Studio") != std::string::npos;
                    },
                    std::chrono::seconds(60)));
    watch(*main);
    screen.activate(*main);
    ASSERT_TRUE(findIcon("display-all.x100.png").has_value()) << "the main window is not drawn";

    // the Logger page: a click on the first row, Space opens its rate list, "10" and Return take 10Hz
    // (where the page puts its controls in the program's window: the grid's first row below the
    // trigger fields and the log setup buttons)
    showPage(*main, Logger);
    pause(500);
    // clicked until the row shows as selected (its background changes)
    // (right of where the sidebar unfolds under the pointer)
    const std::uint32_t unselected = screen.pixels(*main).at(360, 334);
    for (int tries = 0; tries < 5; ++tries) {
        screen.click(*main, 300, 334);
        if (waitUntil(
                [&] {
                    const Picture now = screen.pixels(*main);
                    return now.width > 360 && now.at(360, 334) != unselected;
                },
                2))
            break;
    }
    pause(200);
    screen.key("space");
    pause(300);
    screen.type("10");
    screen.key("Return");
    pause(300);
    EXPECT_TRUE(screen.screenshot(*main, shot("logger-rate")));

    // the Alarms page: Add, and the name typed at once
    showPage(*main, Alarms);
    pause(300);
    screen.click(*main, 213, main->height - 39); // the list's Add button, beside "Show Predefined"
    pause(500);
    screen.type("Low Oil Pressure");
    screen.key("Return");
    pause(300);
    EXPECT_TRUE(screen.screenshot(*main, shot("alarm-named")));

    // the Design page: a bar gauge dragged onto the screen, its input the GPS speed picked with the
    // keyboard from the form's list (the 29th entry of a new setup's channels)
    showPage(*main, Design);
    const std::optional<std::pair<int, int>> tile = findIcon("gauge-bar-hs.16x16.x100.png");
    ASSERT_TRUE(tile) << "no horizontal bar in the palette";
    main = screen.waitForWindow(
        program.pid(), [](const XWindow& w) { return !w.dialog; }, std::chrono::seconds(60));
    ASSERT_TRUE(main);
    watch(*main);
    const int dropX = tile->first - main->x;
    const int dropY = tile->second - main->y + 330;
    screen.drag(*main, tile->first - main->x, tile->second - main->y, dropX, dropY);
    pause(500);
    screen.click(*main, main->width - 80, 119); // the Input list of the form
    pause(400);
    screen.key("Escape"); // its popup closed, the list keeps the keyboard
    pause(200);
    for (int i = 0; i < 29; ++i)
        screen.key("Down");
    pause(300);
    EXPECT_TRUE(screen.screenshot(*main, shot("gauge-input")));

    // undo takes the input back; a click on the canvas beside the gauge; redo brings it again
    ASSERT_TRUE(clickIcon("undo.x100.png"));
    pause(300);
    screen.click(*main, dropX + 150, dropY + 120);
    pause(300);
    ASSERT_TRUE(clickIcon("redo.x100.png"));
    pause(300);

    // Save As, the name typed and Return
    const std::string fileName = std::string("e2e-edit-") + GetParam().name;
    invokeAsync("actions/fileSaveAs");
    std::optional<XWindow> save = screen.waitForTitle(program.pid(), "Save Setup", std::chrono::seconds(30));
    ASSERT_TRUE(save) << "no Save dialog";
    screen.activate(*save);
    pause(300);
    screen.type(fileName); // without the extension: the dialog adds it
    screen.key("Return");
    finishAsync();
    fs::path saved;
    ASSERT_TRUE(waitUntil([&] { return !(saved = findSaved(fileName + ".qorvx7")).empty(); }, 30))
        << "not saved";
    {
        SavedSetup file(saved);
        ASSERT_TRUE(file.opened());
        const std::vector<std::pair<std::string, int>> rates = file.logRates();
        ASSERT_EQ(rates.size(), 1u) << "one logged channel";
        EXPECT_EQ(rates[0].second, 6) << "at 10Hz (" << rates[0].first << ")";
        EXPECT_TRUE(file.hasChannel("Low Oil Pressure")) << "the alarm named by typing";
        EXPECT_FALSE(file.hasChannel("Alarm 1"));
        EXPECT_EQ(file.gaugeInputs(4), std::vector<std::string> { "GPSi_Speed" })
            << "the gauge's input, redone";
    }
    const std::string kept = qor::testing::readFile(saved);

    // opened again through the Open dialog
    ASSERT_EQ(client.method(app, u"NewSetup").hr, com::S_OK);
    invokeAsync("actions/fileOpen");
    std::optional<XWindow> open = screen.waitForTitle(program.pid(), "Open Setup", std::chrono::seconds(30));
    ASSERT_TRUE(open) << "no Open dialog";
    screen.activate(*open);
    pause(300);
    screen.type(fileName + ".qorvx7");
    screen.key("Return");
    finishAsync();
    ASSERT_TRUE(screen.waitForWindow(
        program.pid(), [&](const XWindow& w) { return w.title.rfind(fileName, 0) == 0; },
        std::chrono::seconds(30)))
        << "the saved setup is not open";

    // Ctrl+N, then Ctrl+Shift+S: no name offered; the other setup's name and Return ask, and Return
    // on the question keeps that file
    main = screen.waitForWindow(
        program.pid(), [](const XWindow& w) { return !w.dialog; }, std::chrono::seconds(60));
    ASSERT_TRUE(main);
    watch(*main);
    screen.activate(*main);
    screen.key("ctrl+n");
    ASSERT_TRUE(screen.waitForWindow(
        program.pid(), [&](const XWindow& w) { return !w.dialog && w.title.rfind(fileName, 0) != 0; },
        std::chrono::seconds(30)))
        << "Ctrl+N made no new setup";
    screen.key("ctrl+shift+s");
    save = screen.waitForTitle(program.pid(), "Save Setup", std::chrono::seconds(30));
    ASSERT_TRUE(save) << "Ctrl+Shift+S opened no Save dialog";
    screen.activate(*save);
    pause(300);
    EXPECT_TRUE(screen.screenshot(*save, shot("save-as-new")));
    screen.type(fileName);
    screen.key("Return");
    std::optional<XWindow> question = screen.waitForWindow(
        program.pid(), [&](const XWindow& w) { return w.dialog && w.id != save->id; },
        std::chrono::seconds(20));
    ASSERT_TRUE(question) << "no overwrite question";
    screen.activate(*question);
    pause(300);
    EXPECT_TRUE(screen.screenshot(*question, shot("overwrite-question")));
    screen.key("Return");
    pause(500);
    EXPECT_TRUE(screen.waitForTitle(program.pid(), "Save Setup", std::chrono::seconds(5)))
        << "the Save dialog stays";
    screen.key("Escape");
    pause(500);
    EXPECT_EQ(qor::testing::readFile(saved) == kept, true) << "the other setup was replaced";

    EXPECT_EQ(client.release(app).hr, com::S_OK);
    EXPECT_EQ(program.waitForExit(std::chrono::seconds(60)), 0) << program.output();
}

// On each page with an item list and an Add button (Channels, Alarms, Warning Messages, Timers): Add,
// then the name typed at once, with nothing shown yet and with the item before still shown, ended by
// Return, Tab or a click on the list; undo, a click elsewhere, redo; the setup saved, read back, and
// opened and saved again in a fresh process: the same setup whole. No run complains of the toolkit.
TEST_P(ProgramEditEndToEnd, EveryListPageNamesANewItemByEachGestureAndTheSetupComesBackWhole)
{
    socket = fs::path(std::getenv("XDG_RUNTIME_DIR")) / "Trelliq" / "automation.sock";
    ProgramRun program(TRELLIQ_PROGRAM, { "-embedding" });
    ASSERT_TRUE(waitUntil([&] { return fs::exists(socket); }, 120)) << "no automation socket\n" << program.output();
    std::optional<AutomationClient> client(std::in_place, socket);
    com::AutomationReply created = client->create(u"QorTrelliq.Application");
    ASSERT_EQ(created.hr, com::S_OK);
    std::int64_t app = created.result.integer;
    ASSERT_EQ(client->method(app, u"NewSetup").hr, com::S_OK);
    com::WireValue shown;
    shown.vt = com::VT_I4;
    shown.integer = 1;
    ASSERT_EQ(client->put(app, u"Visible", shown).hr, com::S_OK);
    std::optional<XWindow> main;
    ASSERT_TRUE(main = screen.waitForWindow(
                    program.pid(),
                    [](const XWindow& w) { return !w.dialog && w.title.find("Qor Trelliq Studio") != std::string::npos; },
                    std::chrono::seconds(60)));
    watch(*main);
    screen.activate(*main);
    ASSERT_TRUE(findIcon("display-all.x100.png").has_value()) << "the main window is not drawn";

    struct Page
    {
        const char* name;
        int row;
        const char* prefix;
    };
    const Page pages[] = { { "channels", Channels, "Gear" }, { "alarms", Alarms, "Oil" },
        { "warnings", Warnings, "Hot" }, { "timers", Timers, "Lap" } };
    struct Commit
    {
        const char* name;
        const char* key; // null: a click on the list's first row
    };
    const Commit commits[] = { { "Return", "Return" }, { "Tab", "Tab" }, { "Click", nullptr } };
    std::vector<std::string> typed;
    for (const Page& page : pages) {
        showPage(*main, page.row);
        pause(300);
        for (const Commit& commit : commits)
            for (const char* which : { "A", "B" }) { // B: with the item named just before still shown
                const std::string name = std::string(page.prefix) + " " + commit.name + " " + which;
                screen.click(*main, 213, main->height - 39); // the list's Add button
                pause(600);
                screen.type(name);
                if (commit.key)
                    screen.key(commit.key);
                else
                    screen.click(*main, 120, 100); // the list's first row
                pause(500);
                typed.push_back(name);
            }
        EXPECT_TRUE(screen.screenshot(*main, shot(std::string("named-") + page.name)));
    }

    // undo takes the last name back, a click on the list changes the selection, redo brings the name again
    ASSERT_TRUE(clickIcon("undo.x100.png"));
    pause(400);
    screen.click(*main, 120, 100);
    pause(400);
    ASSERT_TRUE(clickIcon("redo.x100.png"));
    pause(400);

    const fs::path saved = fs::path(std::getenv("HOME")) / (std::string("e2e-gestures-") + GetParam().name + ".qorvx7");
    // the copy in a folder of its own under the same name: a setup keeps its file's name
    const fs::path again = fs::path(std::getenv("HOME")) / "again" / saved.filename();
    fs::create_directories(again.parent_path());
    ASSERT_EQ(client->method(app, u"SaveSetupAs", { automationtest::wireText(saved.u16string()) }).hr, com::S_OK);
    ASSERT_TRUE(fs::exists(saved));
    std::string before;
    {
        SavedSetup file(saved);
        ASSERT_TRUE(file.opened());
        for (const std::string& name : typed) {
            SCOPED_TRACE(name);
            EXPECT_TRUE(file.hasChannel(name)) << "the typed name is not kept";
        }
        for (const char* unnamed : { "Channel 1", "Alarm 1", "Warning Text 1", "Timer 1" })
            EXPECT_FALSE(file.hasChannel(unnamed)) << unnamed << " kept its first name";
        before = file.dump();
    }
    EXPECT_EQ(client->release(app).hr, com::S_OK);
    client.reset();
    EXPECT_EQ(program.waitForExit(std::chrono::seconds(60)), 0) << program.output();
    EXPECT_EQ(program.toolkitComplaints(), "");

    // a fresh process opens the file and saves it again: the same setup, whole
    {
        ProgramRun fresh(TRELLIQ_PROGRAM, { "-embedding" });
        ASSERT_TRUE(waitUntil([&] { return fs::exists(socket); }, 120)) << "no automation socket\n" << fresh.output();
        AutomationClient second(socket);
        com::AutomationReply made = second.create(u"QorTrelliq.Application");
        ASSERT_EQ(made.hr, com::S_OK);
        EXPECT_EQ(second.method(made.result.integer, u"OpenSetup", { automationtest::wireText(saved.u16string()) }).hr,
            com::S_OK);
        EXPECT_EQ(second.method(made.result.integer, u"SaveSetupAs", { automationtest::wireText(again.u16string()) }).hr,
            com::S_OK);
        EXPECT_EQ(second.release(made.result.integer).hr, com::S_OK);
        EXPECT_EQ(fresh.waitForExit(std::chrono::seconds(60)), 0) << fresh.output();
        EXPECT_EQ(fresh.toolkitComplaints(), "");
    }
    SavedSetup reopened(again);
    ASSERT_TRUE(reopened.opened());
    EXPECT_EQ(lineDifferences(before, reopened.dump()), "") << "the setup opened in a fresh process is not the one saved";
}

// The Timers page of a setup whose display has no stopwatch or count-down source (a setup saved for
// such a display, opened while the page shows a timer): Stopwatch chosen by a click, by the arrow key
// from the type that has the keyboard after Tab, and by Space where the keyboard stays; Count Down by a
// click; the timer's own name typed as its input (a loop). Each is refused with a box, answered by
// Return, Escape or a click on OK, and nothing changes: the type, every field and the setup as before,
// the setup not modified. Then a start limit typed and Tab, Ctrl+S, undo past the save, redo, Ctrl+S:
// the file differs from the one saved before by exactly that value, and a fresh process shows the page
// as the first one did and saves the same setup.
TEST_P(ProgramEditEndToEnd, ATimerTypeOrInputTheSetupCannotGiveIsRefusedInABoxAndChangesNothing)
{
    socket = programrun::socketPath();
    const fs::path home = std::getenv("HOME");
    const fs::path saved = home / (std::string("e2e-timer-") + GetParam().name + ".vx34");
    std::optional<XWindow> main;
    pid_t pid = 0;
    std::optional<programrun::ShownProgram> run(std::in_place);
    ASSERT_TRUE(main = run->main()) << "no main window\n" << run->program().output();
    watch(*main);
    pid = run->program().pid();
    ASSERT_TRUE(findIcon("display-all.x100.png").has_value()) << "the main window is not drawn";
    const auto title = [&] {
        for (const XWindow& w : screen.windowsOf(pid))
            if (w.id == main->id)
                return w.title;
        return std::string();
    };
    const auto modified = [&] { return title().rfind("*", 0) == 0; };
    const auto showsModified = [&](bool wanted) {
        caughtUp();
        return waitUntil([&] { return modified() == wanted; }, 30);
    };
    const auto open = [&](const fs::path& file) {
        return run->client()->method(run->app(), u"OpenSetup", { automationtest::wireText(file.u16string()) }).hr;
    };

    // a timer added and named on the Timers page, saved, and the file made one for a display without
    // the timers' sources; opened while the page shows the timer
    showPage(*main, Timers);
    screen.click(*main, 400, main->height - 12); // the pointer off the sidebar, which unfolds under it
    pause(500);
    screen.click(*main, 213, main->height - 39); // the list's Add button
    pause(600);
    screen.type("Sprint");
    screen.key("Return");
    pause(500);
    const fs::path made = home / "made.qorvx7";
    ASSERT_EQ(run->client()->method(run->app(), u"SaveSetupAs", { automationtest::wireText(made.u16string()) }).hr, com::S_OK);
    ASSERT_TRUE(editsteps::withoutTimerSources(made, saved));
    ASSERT_EQ(open(saved), com::S_OK);
    pause(800);
    screen.activate(*main);
    const fs::file_time_type written = fs::last_write_time(saved);
    screen.key("ctrl+s"); // the setup as this program keeps it
    ASSERT_TRUE(waitUntil([&] { return fs::last_write_time(saved) != written && !modified(); }, 60)) << title();
    pause(300);
    std::optional<SavedSetup> base(std::in_place, saved);
    ASSERT_TRUE(base->opened());

    // where the page puts the timer's fields in the program's window
    const int row = 88, name = 632, typeY = 120, performance = 390, stopwatch = 484, countDown = 584, inputX = 552, inputY = 225,
              limitX = 767, limitY = 305;
    // the page as it shows the timer, the keyboard on the list's row (compared by what it reads: the
    // choice buttons' faces come back a shade apart once the input's completion list has been open)
    const auto pagePicture = [&](const std::string& which) {
        screen.click(*main, 120, row);
        pause(400);
        const Picture out = screen.settledPixels(*main, 350, 55, 600, 450);
        screen.screenshot(*main, shot(which));
        return out;
    };
    const Picture before = pagePicture("timer-before");
    // the page as it shows the timer, looked at again while it differs from `before` (a control
    // enabled again fades back in, late on a busy machine); the last look
    const auto pageAsBefore = [&](const std::string& which) {
        Picture out = pagePicture(which);
        waitUntil([&] { return looksAlike(out, before) || looksAlike(out = screen.settledPixels(*main, 350, 55, 600, 450), before); }, 30);
        screen.screenshot(*main, shot(which));
        return out;
    };

    // each refusal: the box, photographed, answered one way
    enum class Answer { Return, Escape, ClickOk };
    struct Refusal
    {
        const char* name;
        std::function<void()> make;
        Answer answer;
    };
    const Refusal refusals[] = {
        { "Stopwatch by a click, Return", [&] { screen.click(*main, stopwatch, typeY); }, Answer::Return },
        { "Stopwatch by Tab and Right, Escape",
            [&] { screen.click(*main, name, 69); pause(200); screen.key("Tab"); pause(200); screen.key("Right"); },
            Answer::Escape },
        // the keyboard stays on Stopwatch after a refusal
        { "Stopwatch by Space, a click on OK", [&] { screen.key("space"); }, Answer::ClickOk },
        { "Count Down by a click, Return", [&] { screen.click(*main, countDown, typeY); }, Answer::Return },
        { "its own name as input, Return",
            [&] {
                screen.click(*main, inputX, inputY);
                pause(200);
                screen.type("Sprint");
                // taken from the completion list once it shows
                waitUntil([&] { return screen.waitForWindow(pid, [&](const XWindow& w) { return w.dialog && w.height <= 60; },
                                    std::chrono::milliseconds(50)).has_value(); }, 30);
                pause(300);
                screen.key("Return");
            },
            Answer::Return },
    };
    int n = 0;
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        r.make();
        // (the input's completion list is a window of the program too, one line high)
        std::optional<XWindow> box = screen.waitForWindow(
            pid, [&](const XWindow& w) { return w.dialog && w.id != main->id && w.height > 60; }, std::chrono::seconds(60));
        ASSERT_TRUE(box) << "no box says it is refused";
        screen.activate(*box);
        screen.settledPixels(*box);
        screen.screenshot(*box, shot("timer-refused-" + std::to_string(++n)));
        switch (r.answer) {
        case Answer::Return:
            screen.key("Return");
            break;
        case Answer::Escape:
            screen.key("Escape");
            break;
        case Answer::ClickOk:
            screen.click(*box, box->width - 65, box->height - 28);
            break;
        }
        EXPECT_TRUE(waitUntil([&] { return !screen.waitForWindow(pid, [&](const XWindow& w) { return w.id == box->id; },
                                             std::chrono::milliseconds(50)); },
            30))
            << "the box stays";
        pause(400);
        EXPECT_FALSE(modified()) << title();
        // (after Escape the keyboard stays on Stopwatch for the Space that follows: no picture then)
        if (r.answer != Answer::Escape) {
            EXPECT_TRUE(looksAlike(pageAsBefore("timer-after-refusal-" + std::to_string(n)), before))
                << "the page shows another type or value after the refusal";
        }
    }

    // the type the timer has, pressed again: a click on Performance, and Space on it once Tab from
    // the name has reached it (a radio group's one stop is its checked button); nothing is written
    const std::pair<const char*, std::function<void()>> samePresses[] = {
        { "a click on Performance", [&] { screen.click(*main, performance, typeY); } },
        { "Space on Performance",
            [&] { screen.click(*main, name, 69); pause(200); screen.key("Tab"); pause(200); screen.key("space"); } },
    };
    for (const auto& [what, press] : samePresses) {
        SCOPED_TRACE(what);
        press();
        pause(600);
        EXPECT_FALSE(modified()) << title();
        EXPECT_TRUE(looksAlike(pageAsBefore("timer-same-type"), before)) << "the page shows another type or value";
    }

    // a valid edit: the start limit typed and Tab
    screen.click(*main, limitX, limitY);
    pause(200);
    screen.key("ctrl+a");
    screen.type("7.5");
    screen.key("Tab");
    ASSERT_TRUE(showsModified(true)) << "the start limit was not taken";
    screen.key("ctrl+s");
    ASSERT_TRUE(showsModified(false)) << title();
    ASSERT_TRUE(clickIcon("undo.x100.png"));
    EXPECT_TRUE(showsModified(true)) << "undo past the save: " << title();
    ASSERT_TRUE(clickIcon("redo.x100.png"));
    pause(300);
    screen.activate(*main);
    screen.key("ctrl+s");
    ASSERT_TRUE(showsModified(false)) << title();
    const Picture after = pagePicture("timer-edited");
    EXPECT_FALSE(looksAlike(after, before));
    EXPECT_EQ(run->release(), 0) << run->program().output();
    EXPECT_EQ(run->program().toolkitComplaints(), "");
    run.reset();

    // the data store: exactly the start limit differs from the setup saved before the refusals
    std::optional<SavedSetup> file(std::in_place, saved);
    ASSERT_TRUE(file->opened());
    EXPECT_EQ(editsteps::valueChanges(*base, *file),
        "Sprint " + std::to_string(VID_LOW) + "=" + editsteps::storedHex<double>(7.5) + "\n");

    // a fresh process over the file: its page shows what the first one's showed, and its save (automation
    // gives a file the setups' own extension) is the same setup whole but for the name it records of its file
    run.emplace();
    ASSERT_TRUE(main = run->main()) << "no main window\n" << run->program().output();
    watch(*main);
    pid = run->program().pid();
    ASSERT_EQ(open(saved), com::S_OK);
    ASSERT_TRUE(findIcon("display-all.x100.png").has_value()) << "the main window is not drawn";
    pause(800);
    screen.activate(*main);
    showPage(*main, Timers);
    screen.click(*main, 400, main->height - 12); // the pointer off the sidebar, which unfolds under it
    pause(500);
    const Picture reopened = pagePicture("timer-reopened");
    EXPECT_TRUE(looksAlike(reopened, after)) << "the Timers page of the fresh process shows other values" << [&] {
        std::string out;
        for (const XWindow& w : screen.windowsOf(pid))
            out += "\n  \"" + w.title + "\" " + std::to_string(w.x) + "," + std::to_string(w.y) + " " + std::to_string(w.width) + "x" + std::to_string(w.height) + (w.dialog ? " dialog" : "");
        return out;
    }();
    const fs::path again = home / "again" / fs::path(saved).replace_extension(".qorvx7").filename();
    fs::create_directories(again.parent_path());
    ASSERT_EQ(run->client()->method(run->app(), u"SaveSetupAs", { automationtest::wireText(again.u16string()) }).hr, com::S_OK);
    EXPECT_EQ(run->release(), 0) << run->program().output();
    EXPECT_EQ(run->program().toolkitComplaints(), "");
    SavedSetup copy(again);
    ASSERT_TRUE(copy.opened());
    EXPECT_EQ(lineDifferences(editsteps::withoutOwnFileName(file->dump()), editsteps::withoutOwnFileName(copy.dump())), "")
        << "the setup saved by the fresh process is another";
}

// Opening a setup reads it: a setup of this model, one under an older model's extension (a copy, one
// made for a display without the timers' sources, the file the program itself just saved renamed),
// each opened while the Timers page shows a timer, keeps its bytes and its time; closing it too. Only
// the user's save writes the file, and then the setup it holds opens again.
TEST_P(ProgramEditEndToEnd, AnOpenLeavesTheFileAsItWasUntilTheUserSavesIt)
{
    socket = programrun::socketPath();
    const fs::path home = std::getenv("HOME");
    std::optional<XWindow> main;
    std::optional<programrun::ShownProgram> run(std::in_place);
    ASSERT_TRUE(main = run->main()) << "no main window\n" << run->program().output();
    watch(*main);
    const pid_t pid = run->program().pid();
    ASSERT_TRUE(findIcon("display-all.x100.png").has_value()) << "the main window is not drawn";
    const auto title = [&] {
        for (const XWindow& w : screen.windowsOf(pid))
            if (w.id == main->id)
                return w.title;
        return std::string();
    };
    const auto modified = [&] { return title().rfind("*", 0) == 0; };
    const auto open = [&](const fs::path& file) {
        return run->client()->method(run->app(), u"OpenSetup", { automationtest::wireText(file.u16string()) }).hr;
    };
    const auto bytes = [](const fs::path& file) { return qor::testing::readFile(file); };

    showPage(*main, Timers);
    screen.click(*main, 400, main->height - 12); // the pointer off the sidebar, which unfolds under it
    pause(500);
    screen.click(*main, 213, main->height - 39); // the list's Add button
    pause(600);
    screen.type("Sprint");
    screen.key("Return");
    pause(500);
    const fs::path made = home / (std::string("e2e-open-") + GetParam().name + ".qorvx7");
    ASSERT_EQ(run->client()->method(run->app(), u"SaveSetupAs", { automationtest::wireText(made.u16string()) }).hr, com::S_OK);
    // every file made before the first open: the saved one renamed last, under the program that
    // has just written it and still reads it
    struct Opened
    {
        const char* name;
        std::function<bool(const fs::path&)> make;
        fs::path file;
        fs::file_time_type time;
        std::string bytes;
    };
    Opened files[] = {
        { "copy.qorvx7", [&](const fs::path& to) { return fs::copy_file(made, to, fs::copy_options::overwrite_existing); } },
        { "copy.vx34", [&](const fs::path& to) { return fs::copy_file(made, to, fs::copy_options::overwrite_existing); } },
        { "sources.vx34", [&](const fs::path& to) { return editsteps::withoutTimerSources(made, to); } },
        { "copy.lmk4", [&](const fs::path& to) { return fs::copy_file(made, to, fs::copy_options::overwrite_existing); } },
        { "renamed.vx34", [&](const fs::path& to) {
             fs::rename(made, to);
             return true;
         } },
    };
    for (Opened& f : files) {
        f.file = home / (std::string("e2e-open-") + GetParam().name + "-" + f.name);
        ASSERT_TRUE(f.make(f.file)) << f.name;
        f.time = fs::last_write_time(f.file) - std::chrono::hours(1);
        fs::last_write_time(f.file, f.time);
        f.bytes = bytes(f.file);
    }
    std::rotate(std::begin(files), std::end(files) - 1, std::end(files));
    const Opened* last = nullptr;
    for (const Opened& f : files) {
        SCOPED_TRACE(f.name);
        ASSERT_EQ(open(f.file), com::S_OK);
        pause(1500);
        EXPECT_EQ(bytes(f.file), f.bytes) << "the open wrote the file";
        EXPECT_EQ(fs::last_write_time(f.file), f.time) << "the open wrote the file";
        // the file opened before, closed by this open
        if (last) {
            EXPECT_EQ(bytes(last->file), last->bytes) << "closing " << last->name << " wrote it";
            EXPECT_EQ(fs::last_write_time(last->file), last->time) << "closing " << last->name << " wrote it";
        }
        last = &f;
    }
    // the user's save writes the file opened last, which opens again
    screen.activate(*main);
    const bool wasModified = modified();
    screen.key("ctrl+s");
    ASSERT_TRUE(waitUntil([&] { return !modified() && bytes(last->file) != last->bytes; }, 10))
        << title() << (wasModified ? " (was modified)" : "");
    EXPECT_EQ(run->release(), 0) << run->program().output();
    EXPECT_EQ(run->program().toolkitComplaints(), "");
    run.reset();
    SavedSetup file(last->file);
    EXPECT_TRUE(file.opened());
}

INSTANTIATE_TEST_SUITE_P(Themes, ProgramEditEndToEnd,
    ::testing::Values(Theme { "light", false }, Theme { "dark", true }),
    [](const ::testing::TestParamInfo<Theme>& info) { return std::string(info.param.name); });

} // namespace program_edit_e2e
