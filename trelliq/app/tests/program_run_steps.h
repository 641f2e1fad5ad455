// Steps the end-to-end tests of the built program share: its folders under the test's user folders,
// its main window among the X windows, and a main window action run over the automation socket on a
// thread of its own (for a modal dialog the call returns only once the dialog has ended).
#pragma once

#include "trelliq/app/automation/tests/automation_client.h"

#include "testing/testsupport.h"
#include "testing/x_program.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

namespace programrun {

inline bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    return qor::testing::waitFor(done, timeout);
}

/// The program's settings and logs.
inline std::filesystem::path dataFolder()
{
    return std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "Qor" / "Trelliq";
}

inline std::filesystem::path socketPath()
{
    return std::filesystem::path(std::getenv("XDG_RUNTIME_DIR")) / "Trelliq" / "automation.sock";
}

/// The file's bytes; empty when it cannot be read.
inline std::string slurp(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// Fresh user folders, as on a first run whatever an earlier run left, with the theme chosen: a
/// setting the program reads at its start.
inline void firstRunWithTheme(bool dark)
{
    qor::testing::freshUserFolders();
    std::filesystem::create_directories(dataFolder());
    std::ofstream(dataFolder() / "theme.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?><settings><kvp><![CDATA[{\"theme/dark\":"
        << (dark ? "true" : "false") << "}]]></kvp></settings>";
}

inline bool isMainWindow(const qor::testing::XWindow& w)
{
    return !w.dialog && w.title.find("Qor Trelliq Studio") != std::string::npos;
}

/// Waits for the main window of a program started plainly and for its automation socket, moves the
/// pointer off the window (a tile's tooltip would stand for a window of the program), lets the splash
/// go by itself and activates the main window. What did not come ("no main window", "no automation
/// socket"), or empty; `main` holds the window once it has come.
inline std::string waitPastSplash(qor::testing::XSession& screen, const qor::testing::ProgramRun& program,
    std::optional<qor::testing::XWindow>& main)
{
    main = screen.waitForWindow(program.pid(), isMainWindow, std::chrono::seconds(120));
    if (!main)
        return "no main window";
    if (!waitUntil([] { return std::filesystem::exists(socketPath()); }, std::chrono::seconds(120)))
        return "no automation socket";
    screen.clickAt(1, 1);
    // the dialogs are looked for once the splash has gone
    waitUntil([&] {
        for (const qor::testing::XWindow& w : screen.windowsOf(program.pid()))
            if (!isMainWindow(w))
                return false;
        return true;
    }, std::chrono::seconds(60));
    screen.activate(*main);
    return {};
}

/// Runs a main window action over the automation socket with the options that let it ask as it asks
/// a user; joined when it goes out of scope.
class AsyncAction
{
public:
    explicit AsyncAction(const std::string& action)
        : thread_([action] {
            namespace com = platform::com;
            try {
                automationtest::AutomationClient caller(socketPath());
                const com::AutomationReply made = caller.create(u"QorTrelliq.Application");
                if (made.hr == com::S_OK) {
                    caller.method(made.result.integer, u"InvokeAction",
                        { automationtest::wireText(com::Utf16FromUtf8(action)),
                            automationtest::wireOptions({ { u"promptSaveModified", true } }) });
                    caller.release(made.result.integer);
                }
            } catch (const std::exception&) {
                // the program went while the call waited: the test looks at how it ended
            }
        })
    {
    }
    AsyncAction(const AsyncAction&) = delete;
    AsyncAction& operator=(const AsyncAction&) = delete;
    ~AsyncAction()
    {
        if (thread_.joinable())
            thread_.join();
    }

private:
    std::thread thread_;
};

/// Types the text into a file chooser of the program once the chooser has settled (`ready` runs then,
/// a screenshot say) and presses Return, again while the chooser stays: one still reading its folder
/// takes no Return. True once the chooser has gone.
inline bool typeIntoChooser(qor::testing::XSession& screen, pid_t pid, const qor::testing::XWindow& chooser,
    const std::string& text, const std::function<void()>& ready = {})
{
    // (a caret blinks in its name field)
    screen.settled(chooser, 400);
    if (ready)
        ready();
    screen.activate(chooser);
    screen.type(text);
    screen.settled(chooser, 400);
    const auto gone = [&] {
        for (const qor::testing::XWindow& w : screen.windowsOf(pid))
            if (w.id == chooser.id)
                return false;
        return true;
    };
    return screen.keyUntil("Return", gone, std::chrono::seconds(60), std::chrono::seconds(5));
}

/// Settings that place the main window as on a 1366 by 768 screen at the next start.
inline void mainWindowAt1366x768()
{
    std::ofstream(dataFolder() / "user_settings.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?><user_settings><kvp><![CDATA["
           "{\"geometry/main\":\"0,0,1366,768,0,0,0\"}]]></kvp></user_settings>";
}

/// The program started for automation, shown with a new setup open; main() is empty when a step
/// failed.
class ShownProgram
{
public:
    ShownProgram()
        : program_(TRELLIQ_PROGRAM, { "-embedding" })
    {
        namespace com = platform::com;
        if (!qor::testing::waitFor([] { return std::filesystem::exists(socketPath()); }, std::chrono::seconds(120)))
            return;
        client_.emplace(socketPath());
        const com::AutomationReply created = client_->create(u"QorTrelliq.Application");
        if (created.hr != com::S_OK)
            return;
        app_ = created.result.integer;
        if (client_->method(app_, u"NewSetup").hr != com::S_OK)
            return;
        com::WireValue shown;
        shown.vt = com::VT_I4;
        shown.integer = 1;
        if (client_->put(app_, u"Visible", shown).hr != com::S_OK)
            return;
        main_ = screen.waitForWindow(program_.pid(), isMainWindow, std::chrono::seconds(60));
        if (main_)
            screen.activate(*main_);
    }

    /// Released as the last client goes; the program's exit status.
    std::optional<int> release()
    {
        if (client_ && app_)
            client_->release(app_);
        client_.reset();
        return program_.waitForExit(std::chrono::seconds(60));
    }

    /// The client let go once the program ended; its exit status.
    std::optional<int> waitForExit()
    {
        const std::optional<int> status = program_.waitForExit(std::chrono::seconds(60));
        client_.reset();
        return status;
    }

    const std::optional<qor::testing::XWindow>& main() const { return main_; }
    qor::testing::ProgramRun& program() { return program_; }
    automationtest::AutomationClient* client() { return client_ ? &*client_ : nullptr; }
    std::int64_t app() const { return app_; }

    qor::testing::XSession& screen = qor::testing::sharedXSession();

private:
    qor::testing::ProgramRun program_;
    std::optional<automationtest::AutomationClient> client_;
    std::int64_t app_ = 0;
    std::optional<qor::testing::XWindow> main_;
};

/// Drags a gauge from its tile (the tile's picture file) down onto the screen of the main window,
/// where it is chosen; false when no such tile shows.
inline bool dropFromTile(qor::testing::XSession& screen, const qor::testing::XWindow& main, const std::filesystem::path& tile)
{
    const qor::testing::Picture picture = qor::testing::readPng(tile);
    std::optional<std::pair<int, int>> at;
    if (!waitUntil([&] { return (at = qor::testing::findImage(screen.grabScreen(), picture)).has_value(); },
            std::chrono::seconds(30)))
        return false;
    screen.drag(main, at->first - main.x, at->second - main.y, at->first - main.x, at->second - main.y + 330);
    return true;
}

/// Waits until the program owning the window has handled what was sent to it and what its handlers
/// put off to its loop's later turns: the toolkit answers a ping once it has dispatched the input
/// before it, and an automation call runs after the calls queued before it (none without a client).
inline void caughtUp(qor::testing::XSession& screen, const qor::testing::XWindow& window,
    automationtest::AutomationClient* client, std::int64_t app)
{
    screen.inputHandled(window);
    if (!client)
        return;
    client->get(app, u"Visible");
    screen.inputHandled(window);
}

/// As a user between two steps: the program has caught up (`caughtUp`), and the steps are at least
/// `milliseconds` apart (a double-click's time for clicks that must stay two).
inline void pauseAfter(const std::function<void()>& caughtUp, int milliseconds)
{
    const auto earliest = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    caughtUp();
    std::this_thread::sleep_until(earliest);
}

/// Shows a page of the main window's configure tab by a click on its row of the sidebar, again until
/// the window changes; then the pointer goes off the sidebar (it unfolds under it) onto the status
/// bar, and the window is laid out (but for the outline that runs round a chosen gauge).
inline void showSidebarPage(qor::testing::XSession& screen, const qor::testing::XWindow& window, int row,
    const std::function<void()>& caughtUp)
{
    const int y = 67 + 34 * row;
    const qor::testing::Picture before = screen.pixels(window);
    for (int tries = 0; tries < 3; ++tries) {
        screen.click(window, 16, y);
        caughtUp();
        if (waitUntil([&] { return screen.pixels(window).pixels != before.pixels; }, std::chrono::seconds(10)))
            break;
    }
    screen.click(window, 400, window.height - 12);
    pauseAfter(caughtUp, 700);
    screen.settled(window, 2000);
}

/// A key step, "Down" or "Down*3": the key as often as given, each handled before the next.
inline void pressKeyStep(qor::testing::XSession& screen, const qor::testing::XWindow& window, const std::string& step)
{
    const std::size_t times = step.find('*');
    const int count = times == std::string::npos ? 1 : std::stoi(step.substr(times + 1));
    for (int i = 0; i < count; ++i) {
        screen.key(step.substr(0, times));
        screen.inputHandled(window);
    }
}

} // namespace programrun
