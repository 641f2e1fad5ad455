// Where the built program's dialogs open, from an empty home folder, with or without a window manager
// (the tests run both ways, see testing/with_display.sh): at the first opening, at a second one after
// the dialog was moved, and at one after the main window moved. Each opens centred on the main window
// (the manager's frames counted: the frame of each is centred on the other's) unless it comes back to
// the place it was moved to (the setup browsers), at the same size every time; and the place the
// program writes into the user settings is the frame's corner where the dialog was.
#include "trelliq/app/tests/program_run_steps.h"
#include "trelliq/app/automation/tests/automation_client.h"

#include "testing/testsupport.h"
#include "testing/x_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace dialogplace {

namespace fs = std::filesystem;
namespace com = platform::com;
using automationtest::AutomationClient;
using qor::testing::ProgramRun;
using qor::testing::XSession;
using qor::testing::XWindow;

using namespace std::chrono_literals;

using programrun::AsyncAction;
using programrun::dataFolder;
using programrun::isMainWindow;
using programrun::slurp;
using programrun::socketPath;
using programrun::waitUntil;

/// A dialog of the program, what opens it and what it keeps.
struct DialogRow
{
    const char* name;
    const char* action;
    const char* page; // the sidebar page shown first ("" for none)
    bool addChannel; // a change to the setup first, so that the action asks to save it
    bool keepsPlace; // comes back where it was moved to
    const char* geometryKey; // where the program writes its geometry ("" for nowhere)
    // without an action: the click in the main window that opens it
    int clickX = -1;
    int clickY = -1;
};

const DialogRow kDialogs[] = {
    { "About", "actions/about", "", false, false, "" },
    { "OpenSetup", "actions/fileOpen", "", false, true, "OpenSetupDialog/geometry" },
    { "SaveSetup", "actions/fileSaveAs", "", false, true, "SaveSetupDialog/geometry" },
    { "SaveChanges", "actions/closeSetup", "channels.x100.png", true, false, "" },
    { "SaveScreenPackage", "actions/screenExport", "display.x100.png", false, true, "SaveSetupDialog/geometry" },
    { "ImportScreen", "actions/screenImport", "display.x100.png", false, false, "ScreenLibraryDialog/Import/geometry" },
    { "UnitPreferences", "actions/unitPreferences", "", false, false, "UnitPreferencesDialog/geometry" },
    { "KeyboardShortcuts", "actions/keyboardShortcuts", "", false, false, "" },
    { "UpdateMessage", "actions/checkForUpdate", "", false, false, "" },
    // the buttons beside a new channel's Display Units and Primary Input fields (points inside the
    // buttons whether the page lays its rows out 12 pixels lower or not)
    { "SelectUnits", "", "channels.x100.png", true, false, "", 794, 140 },
    { "ChannelSelection", "", "channels.x100.png", true, false, "", 1141, 105 },
};

void PrintTo(const DialogRow& row, std::ostream* out)
{
    *out << row.name;
}

/// Where the frame of `dialog` lands when it is centred on the frame of `owner`, kept on the screen.
std::pair<int, int> centredOn(const XWindow& owner, const XWindow& dialog, int screenWidth, int screenHeight)
{
    const int width = dialog.outerWidth(), height = dialog.outerHeight();
    const int x = owner.outerX() + (owner.outerWidth() - width) / 2;
    const int y = owner.outerY() + (owner.outerHeight() - height) / 2;
    return { std::clamp(x, 0, std::max(0, screenWidth - width)), std::clamp(y, 0, std::max(0, screenHeight - height)) };
}

/// The frame's corner of the window.
std::pair<int, int> cornerOf(const XWindow& window)
{
    return { window.outerX(), window.outerY() };
}

/// The x and y of a stored geometry text ("x,y,width,height,...") under `key` in the user settings
/// file; nothing when the key is not there.
std::optional<std::pair<int, int>> storedPlace(const std::string& settings, const std::string& key)
{
    const std::string quoted = "\"" + key + "\":\"";
    const std::size_t at = settings.find(quoted);
    if (at == std::string::npos)
        return std::nullopt;
    std::istringstream in(settings.substr(at + quoted.size()));
    int x = 0, y = 0;
    char comma = 0;
    if (!(in >> x >> comma >> y))
        return std::nullopt;
    return std::make_pair(x, y);
}

class DialogPlace : public ::testing::TestWithParam<DialogRow>
{
protected:
    void SetUp() override
    {
        programrun::firstRunWithTheme(dark());
    }

    /// The light theme unless TRELLIQ_TEST_THEME asks for the dark one.
    static bool dark()
    {
        const char* theme = std::getenv("TRELLIQ_TEST_THEME");
        return theme && std::string(theme) == "dark";
    }

    bool clickIcon(const fs::path& file)
    {
        const qor::testing::Picture icon = qor::testing::readPng(file);
        std::optional<std::pair<int, int>> at;
        if (!waitUntil([&] { return (at = qor::testing::findImage(screen.grabScreen(), icon)).has_value(); }, 30s))
            return false;
        screen.clickAt(at->first, at->second);
        return true;
    }

    std::optional<XWindow> window(pid_t pid, unsigned long id)
    {
        for (const XWindow& w : screen.windowsOf(pid))
            if (w.id == id)
                return w;
        return std::nullopt;
    }

    /// The first window of the program other than the main window, once its place has settled
    /// (the toolkit moves a dialog once more when it has learnt its size, a manager frames it).
    std::optional<XWindow> openedDialog(pid_t pid, const std::vector<unsigned long>& known)
    {
        return screen.waitForStillWindow(pid,
            [&](const XWindow& w) {
                return !isMainWindow(w) && std::find(known.begin(), known.end(), w.id) == known.end() && w.width > 50;
            },
            30s);
    }

    void close(pid_t pid, const XWindow& dialog)
    {
        screen.activate(dialog);
        if (!screen.keyUntil("Escape", [&] { return !window(pid, dialog.id); }, 10s, 2s))
            screen.closeWindow(dialog);
        EXPECT_TRUE(waitUntil([&] { return !window(pid, dialog.id); }, 10s)) << "the dialog stays open";
    }

    /// Waits for the main window and the automation socket, lets the splash go and shows the row's
    /// page.
    void start(ProgramRun& program, const DialogRow& row, std::optional<XWindow>& main)
    {
        ASSERT_EQ(programrun::waitPastSplash(screen, program, main), "") << program.output();
        if (*row.page) {
            ASSERT_TRUE(clickIcon(fs::path(TRELLIQ_ICONS) / row.page)) << "no page " << row.page;
        }
        if (row.addChannel) {
            ASSERT_TRUE(clickIcon(fs::path(TRELLIQ_TEST_DATA) / (dark() ? "add-button-dark.png" : "add-button-light.png")))
                << "no add button";
        }
        screen.sync();
    }

    /// Ends the program as a user's Exit does.
    void endProgram(ProgramRun& program)
    {
        AutomationClient client(socketPath());
        const com::AutomationReply made = client.create(u"QorTrelliq.Application");
        ASSERT_EQ(made.hr, com::S_OK);
        client.method(made.result.integer, u"InvokeAction", { automationtest::wireText(u"actions/exit") });
        ASSERT_TRUE(program.waitForExit(60s)) << "the program runs on after Exit";
    }

    XSession& screen = qor::testing::sharedXSession();
};

TEST_P(DialogPlace, OpensOverTheMainWindowOrWhereItWasMoved)
{
    const DialogRow& row = GetParam();
    ProgramRun program(TRELLIQ_PROGRAM, {});
    std::optional<XWindow> main;
    ASSERT_NO_FATAL_FAILURE(start(program, row, main));
    const qor::testing::Picture whole = screen.grabScreen();
    const int screenWidth = whole.width;
    const int screenHeight = whole.height;

    // where a user moves the dialog to, and the main window at the third opening
    const std::pair<int, int> movedTo(37, 41);
    const std::pair<int, int> mainMovedTo(21, 33);
    std::optional<std::pair<int, int>> firstSize;
    std::pair<int, int> lastPlace;
    const char* openings[] = { "first opening", "second opening, after the dialog moved",
        "opening after the main window moved" };
    for (int opening = 0; opening < 3; ++opening) {
        SCOPED_TRACE(openings[opening]);
        if (opening == 2) {
            screen.moveWindow(*main, mainMovedTo.first, mainMovedTo.second);
            ASSERT_TRUE(waitUntil([&] {
                const std::optional<XWindow> now = window(program.pid(), main->id);
                return now && now->x == mainMovedTo.first && now->y == mainMovedTo.second;
            }, 10s)) << "the main window did not move";
            // the server has it there; the program centres on the place it has taken in, and an
            // automation call can overtake the server's word of the move
            ASSERT_TRUE(screen.inputHandled(*main)) << "the program did not take the move in";
        }
        main = window(program.pid(), main->id);
        ASSERT_TRUE(main);
        std::optional<XWindow> dialog;
        std::vector<unsigned long> known; // the splash, while it shows
        for (const XWindow& w : screen.windowsOf(program.pid()))
            known.push_back(w.id);
        {
            std::optional<AsyncAction> opener;
            if (*row.action)
                opener.emplace(row.action);
            else
                screen.click(*main, row.clickX, row.clickY);
            ASSERT_TRUE(dialog = openedDialog(program.pid(), known)) << "no dialog for " << row.name;
            // the whole screen: the dialog and the main window under it
            screen.screenshot(std::string("dialog-place-") + (dark() ? "dark-" : "light-") + row.name + "-"
                + std::to_string(opening + 1));
            const std::pair<int, int> size(dialog->width, dialog->height);
            if (!firstSize)
                firstSize = size;
            EXPECT_EQ(size, *firstSize) << "it changed its size";
            EXPECT_GE(dialog->width, 200);
            EXPECT_GE(dialog->height, 80);
            EXPECT_LE(dialog->x + dialog->width, screenWidth) << "it runs off the screen";
            EXPECT_LE(dialog->y + dialog->height, screenHeight) << "it runs off the screen";
            const std::pair<int, int> expected = row.keepsPlace && opening > 0
                ? lastPlace
                : centredOn(*main, *dialog, screenWidth, screenHeight);
            EXPECT_NEAR(dialog->outerX(), expected.first, 1)
                << "frame at " << dialog->outerX() << "," << dialog->outerY() << " " << dialog->outerWidth() << "x"
                << dialog->outerHeight() << " (main window's frame at " << main->outerX() << "," << main->outerY()
                << " " << main->outerWidth() << "x" << main->outerHeight() << ")";
            EXPECT_NEAR(dialog->outerY(), expected.second, 1) << "frame at " << dialog->outerX() << "," << dialog->outerY();
            lastPlace = cornerOf(*dialog);
            if (opening == 0) {
                // a user drags it elsewhere before closing it
                screen.moveWindow(*dialog, movedTo.first, movedTo.second);
                std::optional<XWindow> moved;
                EXPECT_TRUE(waitUntil([&] {
                    moved = window(program.pid(), dialog->id);
                    return moved && moved->x == movedTo.first && moved->y == movedTo.second;
                }, 10s));
                if (moved)
                    lastPlace = cornerOf(*moved);
            }
            close(program.pid(), *dialog);
        }
    }

    ASSERT_NO_FATAL_FAILURE(endProgram(program));
    if (*row.geometryKey) {
        // what the settings keep is where the dialog was last, not the screen's corner
        const std::optional<std::pair<int, int>> stored = storedPlace(slurp(dataFolder() / "user_settings.xml"), row.geometryKey);
        ASSERT_TRUE(stored) << "no " << row.geometryKey << " in the settings";
        EXPECT_EQ(*stored, lastPlace) << row.geometryKey;
    }
    EXPECT_EQ(program.toolkitComplaints(), "");
}

// A place the settings keep from an earlier run counts only where the dialog shows whole on the
// screen and it is not the screen's corner that a dialog never placed leaves there: otherwise the
// dialog opens over the main window, at the size kept with it.
class StoredPlace : public DialogPlace
{
};

TEST_P(StoredPlace, OffTheScreenOrAtItsCornerIsNone)
{
    const DialogRow& row = GetParam();
    for (const char* stored : { "0,0,860,620,0,0,0", "500,450,860,620,0,0,0", "-3000,40,860,620,0,0,0" }) {
        SCOPED_TRACE(stored);
        qor::testing::freshUserFolders();
        SetUp();
        std::ofstream(dataFolder() / "user_settings.xml")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?><user_settings><kvp><![CDATA[{\""
            << row.geometryKey << "\":\"" << stored << "\"}]]></kvp></user_settings>";
        ProgramRun program(TRELLIQ_PROGRAM, {});
        std::optional<XWindow> main;
        ASSERT_NO_FATAL_FAILURE(start(program, row, main));
        const qor::testing::Picture whole = screen.grabScreen();
        main = window(program.pid(), main->id);
        ASSERT_TRUE(main);
        std::vector<unsigned long> known;
        for (const XWindow& w : screen.windowsOf(program.pid()))
            known.push_back(w.id);
        {
            AsyncAction opener(row.action);
            std::optional<XWindow> dialog;
            ASSERT_TRUE(dialog = openedDialog(program.pid(), known)) << "no dialog for " << row.action;
            const std::pair<int, int> expected = centredOn(*main, *dialog, whole.width, whole.height);
            EXPECT_NEAR(dialog->outerX(), expected.first, 1) << "frame at " << dialog->outerX() << "," << dialog->outerY();
            EXPECT_NEAR(dialog->outerY(), expected.second, 1) << "frame at " << dialog->outerX() << "," << dialog->outerY();
            EXPECT_EQ(dialog->width, 860) << "the kept width";
            EXPECT_EQ(dialog->height, 620) << "the kept height";
            close(program.pid(), *dialog);
        }
        ASSERT_NO_FATAL_FAILURE(endProgram(program));
        EXPECT_EQ(program.toolkitComplaints(), "");
    }
}

/// The main window of the program once it stands still.
std::optional<XWindow> settledMainWindow(XSession& screen, pid_t pid)
{
    return screen.waitForStillWindow(pid, isMainWindow, 120s);
}

std::string rectText(const XWindow& w)
{
    return std::to_string(w.outerX()) + "," + std::to_string(w.outerY()) + "," + std::to_string(w.outerWidth()) + ","
        + std::to_string(w.outerHeight());
}

// Started again and again, the main window stands where the last run left it, frame and all, and the
// settings keep that outer rectangle, whichever way the run ended (its close box, the automation's
// Exit, Ctrl+Q): the window manager's frame is counted once, never twice or not at all.
TEST(MainWindowPlace, ComesBackWhereItWasLeftAtEveryStart)
{
    programrun::firstRunWithTheme(false);
    XSession& screen = qor::testing::sharedXSession();
    enum class End { CloseBox, AutomationExit, CtrlQ };
    const struct
    {
        const char* name;
        End end;
        std::pair<int, int> to; // where the window's own area is moved to (the window whole on the screen)
    } runs[] = {
        { "close box", End::CloseBox, { 37, 41 } },
        { "automation exit", End::AutomationExit, { 103, 88 } },
        { "Ctrl+Q", End::CtrlQ, { 64, 130 } },
        { "close box again", End::CloseBox, { 12, 57 } },
        { "automation exit again", End::AutomationExit, { 91, 33 } },
    };
    std::optional<std::string> left;
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        ProgramRun program(TRELLIQ_PROGRAM, {});
        ASSERT_TRUE(waitUntil([] { return fs::exists(socketPath()); }, 120s)) << "no automation socket";
        std::optional<XWindow> main = settledMainWindow(screen, program.pid());
        ASSERT_TRUE(main) << program.output();
        if (left) {
            EXPECT_EQ(rectText(*main), *left) << "where the last run left it";
        }
        screen.moveWindow(*main, run.to.first, run.to.second);
        ASSERT_TRUE(waitUntil([&] {
            const std::optional<XWindow> now = screen.waitForWindow(program.pid(), isMainWindow, 100ms);
            return now && now->x == run.to.first && now->y == run.to.second;
        }, 10s)) << "the main window did not move";
        main = settledMainWindow(screen, program.pid());
        ASSERT_TRUE(main);
        // an automation exit can overtake the server's word of the move
        ASSERT_TRUE(screen.inputHandled(*main)) << "the program did not take the move in";
        left = rectText(*main);
        switch (run.end) {
        case End::CloseBox:
            screen.closeWindow(*main);
            break;
        case End::AutomationExit: {
            AutomationClient client(socketPath());
            const com::AutomationReply made = client.create(u"QorTrelliq.Application");
            ASSERT_EQ(made.hr, com::S_OK);
            client.method(made.result.integer, u"InvokeAction", { automationtest::wireText(u"actions/exit") });
            break;
        }
        case End::CtrlQ:
            screen.activate(*main);
            screen.key("ctrl+q");
            break;
        }
        ASSERT_EQ(program.waitForExit(60s), 0) << program.output();
        const std::string settings = slurp(dataFolder() / "user_settings.xml");
        EXPECT_NE(settings.find("\"geometry/main\":\"" + *left + ","), std::string::npos) << settings;
        EXPECT_EQ(program.toolkitComplaints(), "");
    }
}

std::string rowName(const ::testing::TestParamInfo<DialogRow>& info)
{
    return info.param.name;
}

std::vector<DialogRow> rowsWithGeometry()
{
    std::vector<DialogRow> rows;
    for (const DialogRow& row : kDialogs)
        if (*row.geometryKey)
            rows.push_back(row);
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogPlace, ::testing::ValuesIn(kDialogs), rowName);
INSTANTIATE_TEST_SUITE_P(Dialogs, StoredPlace, ::testing::ValuesIn(rowsWithGeometry()), rowName);

} // namespace dialogplace
