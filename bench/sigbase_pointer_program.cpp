// A pointer moved by one pixel in the built program, as a user moves it: over the Signals list of a
// large DBC file (the cell's tip shows, the list's scroll bars fade in and, two seconds later, out),
// and over a toolbar button (the toolkit's own tip: the anchor). Each round waits until the program
// has been quiet for a while, moves the pointer by one pixel and, for the next five seconds, adds up
// the processor time of the program's main thread (the kernel's run-time counter of the thread, as
// /proc/PID/task/PID/schedstat gives it) and of all its threads, noting when the tip's window was
// mapped. Needs a display (testing/with_display.sh).
//
//   editor_pointer_program_bench [ROUNDS] [DBC] [--window-manager] [--build DIR] [--screenshot NAME]
//     (default 6 rounds of each kind, the common generated file; --window-manager runs openbox;
//     --build takes the programs of another build folder, to compare builds side by side;
//     --screenshot saves the main window with the Signals list shown, before the rounds, as
//     <build>/screenshots/NAME.png: with GTK_OVERLAY_SCROLLING=0 in the environment it shows the room
//     the toolkit's classic scroll bars take)
#include "bench/generated_input.h"
#include "bench/program_home.h"
#include "testing/x_program.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

/// Nanoseconds the thread has run (first field of schedstat); -1 when it cannot be read.
long long threadNanoseconds(pid_t pid, pid_t tid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid) + "/schedstat");
    long long ran = -1;
    in >> ran;
    return ran;
}

/// Waits until the main thread has used under 0.5 ms in each of three 250 ms spans in a row (at most
/// 60 s), at least `atLeast` after the call.
void quiet(pid_t pid, std::chrono::milliseconds atLeast)
{
    const Clock::time_point start = Clock::now();
    int calm = 0;
    long long last = threadNanoseconds(pid, pid);
    while (Clock::now() - start < 60s) {
        std::this_thread::sleep_for(250ms);
        const long long now = threadNanoseconds(pid, pid);
        calm = now - last < 500'000 ? calm + 1 : 0;
        last = now;
        if (calm >= 3 && Clock::now() - start >= atLeast)
            return;
    }
}

struct Round
{
    std::string what;
    double mainMs = 0, allMs = 0, firstBurstMs = 0, tipAfterMs = -1;
};

/// Moves the pointer to (x, y) of the screen and measures the next five seconds.
Round measureMove(Display* display, pid_t pid, int x, int y)
{
    Round r;
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
    }
    const long long main0 = threadNanoseconds(pid, pid);
    const long long all0 = bench::processNanoseconds(pid);
    const Clock::time_point moved = Clock::now();
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XSync(display, False);
    // the first burst: until the main thread has been quiet for 400 ms after the first second
    long long last = main0;
    Clock::time_point lastBusy = moved;
    bool firstDone = false;
    while (Clock::now() - moved < 5s) {
        pollfd wait { ConnectionNumber(display), POLLIN, 0 };
        poll(&wait, 1, 20);
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && r.tipAfterMs < 0)
                r.tipAfterMs = std::chrono::duration<double, std::milli>(Clock::now() - moved).count();
        }
        const long long now = threadNanoseconds(pid, pid);
        if (now - last > 200'000)
            lastBusy = Clock::now();
        last = now;
        if (!firstDone && Clock::now() - lastBusy > 400ms && Clock::now() - moved > 1s) {
            firstDone = true;
            r.firstBurstMs = static_cast<double>(now - main0) / 1e6;
        }
    }
    r.mainMs = static_cast<double>(threadNanoseconds(pid, pid) - main0) / 1e6;
    r.allMs = static_cast<double>(bench::processNanoseconds(pid) - all0) / 1e6;
    if (!firstDone)
        r.firstBurstMs = r.mainMs;
    XSelectInput(display, DefaultRootWindow(display), NoEventMask);
    return r;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    int rounds = 6;
    std::string dbc;
    bool windowManager = false;
    std::string screenshotName;
    std::string sigbaseProgram = SIGBASE_PROGRAM, registerProgram = REGISTER_PROGRAM;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--window-manager")
            windowManager = true;
        else if (arg == "--build" && i + 1 < argc) {
            const fs::path folder = argv[++i];
            sigbaseProgram = (folder / "editor/app/Sigbase").string();
            registerProgram = (folder / "tools/Register").string();
        }
        else if (arg == "--screenshot" && i + 1 < argc)
            screenshotName = argv[++i];
        else if (!arg.empty() && arg.find_first_not_of("0123456789") == std::string::npos)
            rounds = std::max(1, std::atoi(arg.c_str()));
        else if (arg.rfind("--", 0) != 0)
            dbc = arg;
    }
    if (dbc.empty())
        dbc = bench::standardDbcFile();
    const auto copied
        = bench::freshHomeWith("/tmp/pointer-program-XXXXXX", dbc, "large.dbc", registerProgram);
    if (!copied)
        return 1;
    const fs::path file = *copied;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    std::optional<qor::testing::ProgramRun> manager;
    if (windowManager) {
        manager.emplace("/usr/bin/openbox", std::vector<std::string> {});
        std::this_thread::sleep_for(1s);
    }
    qor::testing::XSession& screen = qor::testing::sharedXSession();
    qor::testing::ProgramRun program(sigbaseProgram, { file.string() });
    const pid_t pid = program.pid();
    const auto main = screen.waitForWindow(
        pid, [&](const qor::testing::XWindow& w) { return w.title.find("large") != std::string::npos; }, 180s);
    if (!main) {
        std::fprintf(stderr, "no main window: %s\n", program.output().c_str());
        return 1;
    }
    // The explorer's first branch, then End: the Signals branch, the last of the first level.
    screen.activate(*main);
    screen.click(*main, 80, 118);
    quiet(pid, 500ms);
    screen.key("End");
    quiet(pid, 1s);
    if (!screenshotName.empty() && !screen.screenshot(*main, screenshotName))
        std::fprintf(stderr, "no screenshot %s\n", screenshotName.c_str());
    std::printf("%s, %s, %d rounds of each kind%s\n", sigbaseProgram.c_str(), dbc.c_str(), rounds, windowManager ? ", under openbox" : "");

    // A row in the list's middle, a place in the explorer's tree below its branches, and the
    // toolbar's second button (Save).
    const int listX = main->x + 300, listY = main->y + 300;
    const int treeX = main->x + 100, treeY = main->y + 400;
    const int toolX = main->x + 58, toolY = main->y + 46;
    struct Kind
    {
        const char* name;
        int fromX, fromY, toX, toY;
        std::vector<Round> done;
    };
    std::vector<Kind> kinds { { "list, 1 px in one cell", listX, listY, listX + 1, listY, {} },
        { "list, 1 px into the next row", listX + 40, listY + 9, listX + 40, listY + 10, {} },
        { "list, onto a cell from the tree", treeX, treeY, listX + 80, listY - 40, {} },
        { "toolbar, onto a button (anchor)", treeX, treeY, toolX, toolY, {} } };
    for (int i = 0; i < rounds; ++i) {
        for (Kind& kind : kinds) {
            // a place the pointer rests on first, quiet long enough for tips and scroll bars to settle
            XTestFakeMotionEvent(display, -1, kind.fromX, kind.fromY, CurrentTime);
            XSync(display, False);
            quiet(pid, 4s);
            Round r = measureMove(display, pid, kind.toX, kind.toY);
            r.what = kind.name;
            std::printf("%2d  %-32s main thread %7.1f ms (first burst %6.1f), all threads %7.1f ms, a window mapped after %.0f ms\n",
                i + 1, kind.name, r.mainMs, r.firstBurstMs, r.allMs, r.tipAfterMs);
            std::fflush(stdout);
            kind.done.push_back(r);
        }
    }
    for (const Kind& kind : kinds) {
        std::vector<double> mains;
        for (const Round& r : kind.done)
            mains.push_back(r.mainMs);
        std::printf("%-32s main thread: median %.1f ms, min %.1f, max %.1f\n", kind.name, median(mains),
            *std::min_element(mains.begin(), mains.end()), *std::max_element(mains.begin(), mains.end()));
    }
    program.stop(5s);
    if (manager)
        manager->stop(2s);
    XCloseDisplay(display);
    std::error_code error;
    fs::remove_all(file.parent_path(), error);
    return 0;
}
