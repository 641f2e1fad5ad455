// A signal's sheet opened from the Signals list of the built program, as a user opens it: the program
// started on a large DBC file (4,000 messages of 16 signals), its Signals list shown, then a double
// click on a row, time and again on other rows (the first rows, rows further down after Page Down,
// the last row after End, and every row selected with Ctrl+A). Each round measures, from the double
// click's press to the sheet's window being mapped and to its first painted frame, the elapsed time
// and the program's processor time (all its threads, from the kernel's run-time counters), then
// closes the sheet with Escape; last the program's peak memory. Needs a display
// (testing/with_display.sh) and no window manager.
//
//   editor_sheet_program_bench [ROUNDS]     (default 14)
#include "bench/generated_input.h"
#include "bench/program_home.h"
#include "testing/x_program.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

/// The process's peak resident memory in MiB (VmHWM), 0 when it cannot be read.
double peakMiB(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

std::string titleOf(Display* display, Window window)
{
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data)
            == Success
        && data) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    if (title.empty()) {
        char* name = nullptr;
        if (XFetchName(display, window, &name) && name) {
            title = name;
            XFree(name);
        }
    }
    return title;
}

/// The number of different pixel values in a sample grid of the window: 1 or 2 before the toolkit
/// draws it, many once its controls are drawn.
std::size_t coloursIn(Display* display, Window window)
{
    XWindowAttributes attributes {};
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return 0;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
        static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        return 0;
    std::set<unsigned long> colours;
    for (int y = 0; y < attributes.height; y += 7)
        for (int x = 0; x < attributes.width; x += 7)
            colours.insert(XGetPixel(image, x, y));
    XDestroyImage(image);
    return colours.size();
}

struct Round
{
    std::string what;
    double mappedMs = 0, paintedMs = 0, cpuMs = 0, keysCpuMs = 0;
    bool ok = false;
};

/// Waits on the root window's structure events for a top-level window titled "Signal '..." to be
/// mapped, then for it to show its drawing.
class SheetWatch
{
public:
    SheetWatch()
        : display_(XOpenDisplay(nullptr))
    {
        if (display_)
            XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    }
    ~SheetWatch()
    {
        if (display_)
            XCloseDisplay(display_);
    }
    bool ok() const { return display_ != nullptr; }

    void drain()
    {
        XSync(display_, False);
        while (XPending(display_)) {
            XEvent event;
            XNextEvent(display_, &event);
        }
    }

    /// The moment the sheet was mapped and the moment it showed its drawing; none after the timeout.
    std::optional<std::pair<Clock::time_point, Clock::time_point>> waitForSheet(std::chrono::milliseconds timeout)
    {
        const Clock::time_point end = Clock::now() + timeout;
        while (Clock::now() < end) {
            while (XPending(display_)) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type != MapNotify)
                    continue;
                const Clock::time_point mapped = Clock::now();
                const Window window = event.xmap.window;
                if (titleOf(display_, window).rfind("Signal '", 0) != 0)
                    continue;
                while (Clock::now() < end) {
                    if (coloursIn(display_, window) > 8)
                        return std::make_pair(mapped, Clock::now());
                    std::this_thread::sleep_for(1ms);
                }
                return std::nullopt;
            }
            pollfd wait { ConnectionNumber(display_), POLLIN, 0 };
            poll(&wait, 1, 5);
        }
        return std::nullopt;
    }

    Display* display() const { return display_; }

private:
    Display* display_;
};

void key(Display* display, const char* name, bool withControl = false)
{
    const KeyCode control = XKeysymToKeycode(display, XK_Control_L);
    const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(name));
    if (withControl)
        XTestFakeKeyEvent(display, control, True, CurrentTime);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    if (withControl)
        XTestFakeKeyEvent(display, control, False, CurrentTime);
    XSync(display, False);
}

void settle(std::chrono::milliseconds time)
{
    std::this_thread::sleep_for(time);
}

/// Waits until the program has used no processor time for 300 ms (at most 60 s); the milliseconds
/// of processor time it used from `since` on.
double idleAfter(pid_t pid, long long since)
{
    long long last = bench::processNanoseconds(pid);
    const Clock::time_point end = Clock::now() + 60s;
    while (Clock::now() < end) {
        settle(300ms);
        const long long now = bench::processNanoseconds(pid);
        if (now - last < 1'000'000)
            break;
        last = now;
    }
    return static_cast<double>(last - since) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 14;
    // The program's per-user folders in a fresh folder, as on a first run.
    const auto copied = bench::freshHomeWith(
        "/tmp/sheet-program-XXXXXX", bench::standardDbcFile(), "large.dbc", REGISTER_PROGRAM);
    if (!copied)
        return 1;
    const fs::path file = *copied;

    SheetWatch watch;
    if (!watch.ok()) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    Display* display = watch.display();
    qor::testing::XSession& screen = qor::testing::sharedXSession();
    qor::testing::ProgramRun program(SIGBASE_PROGRAM, { file.string() });
    const auto main = screen.waitForWindow(
        program.pid(), [&](const qor::testing::XWindow& w) { return w.title.find("large") != std::string::npos; },
        180s);
    if (!main) {
        std::fprintf(stderr, "no main window: %s\n", program.output().c_str());
        return 1;
    }
    // The explorer's first branch, then End: the Signals branch, the last of the first level.
    screen.activate(*main);
    screen.click(*main, 80, 118);
    settle(800ms);
    key(display, "End");
    settle(3s);
    // A first click on the list makes its first row current.
    screen.click(*main, 260, 142);
    settle(1s);
    key(display, "Escape");
    settle(500ms);

    std::vector<Round> results;
    for (int i = 0; i < rounds; ++i) {
        Round round;
        // Rows to open: the visible rows in turn, every fourth round further down, the last row, and
        // once every row selected.
        const long long keysFrom = bench::processNanoseconds(program.pid());
        int rowOffset = (i % 4) * 20;
        round.what = "row at +" + std::to_string(rowOffset) + " px";
        if (i % 4 == 3) {
            key(display, "Next");
            round.what += " after Page Down";
        }
        if (i == rounds - 2) {
            key(display, "End");
            round.what = "last row (End)";
            rowOffset = -1;
        }
        if (i == rounds - 1) {
            key(display, "a", true);
            round.what = "every row selected (Ctrl+A)";
        }
        settle(100ms);
        round.keysCpuMs = idleAfter(program.pid(), keysFrom);
        int x = main->x + 260, y = main->y + 142 + std::max(rowOffset, 0);
        if (rowOffset < 0) {
            // the last row is the lowest visible one: found by the list's height
            y = main->y + main->height - 80;
        }
        XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
        XSync(display, False);
        settle(200ms);
        watch.drain();
        const long long cpuBefore = bench::processNanoseconds(program.pid());
        const Clock::time_point pressed = Clock::now();
        for (int c = 0; c < 2; ++c) {
            XTestFakeButtonEvent(display, 1, True, CurrentTime);
            XTestFakeButtonEvent(display, 1, False, CurrentTime);
        }
        XSync(display, False);
        const auto shown = watch.waitForSheet(30s);
        const long long cpuAfter = bench::processNanoseconds(program.pid());
        if (shown) {
            round.ok = true;
            round.mappedMs = msSince(pressed, shown->first);
            round.paintedMs = msSince(pressed, shown->second);
            round.cpuMs = static_cast<double>(cpuAfter - cpuBefore) / 1e6;
        }
        results.push_back(round);
        std::printf("%2d  %-34s %s mapped %7.1f ms  painted %7.1f ms  program CPU %7.1f ms  (keys before: %.1f ms CPU)\n",
            i + 1, round.what.c_str(), round.ok ? "  " : "NO", round.mappedMs, round.paintedMs, round.cpuMs,
            round.keysCpuMs);
        std::fflush(stdout);
        idleAfter(program.pid(), cpuAfter);
        // Escape closes the sheet.
        const long long closeFrom = bench::processNanoseconds(program.pid());
        key(display, "Escape");
        settle(50ms);
        const double closeMs = idleAfter(program.pid(), closeFrom);
        std::printf("    closing it by Escape: %.1f ms CPU\n", closeMs);
        XTestFakeMotionEvent(display, -1, main->x + 260, main->y + 142, CurrentTime);
        XSync(display, False);
    }
    std::vector<double> painted;
    for (const Round& r : results)
        if (r.ok)
            painted.push_back(r.paintedMs);
    std::sort(painted.begin(), painted.end());
    if (!painted.empty())
        std::printf("painted: median %.1f ms, min %.1f, max %.1f, over 100 ms: %zu of %zu (%zu not opened)\n",
            painted[painted.size() / 2], painted.front(), painted.back(),
            static_cast<std::size_t>(std::count_if(painted.begin(), painted.end(), [](double v) { return v >= 100; })),
            painted.size(), results.size() - painted.size());
    std::printf("program peak memory: %.1f MiB\n", peakMiB(program.pid()));
    program.stop(5s);
    std::error_code error;
    fs::remove_all(file.parent_path(), error);
    return painted.size() == results.size() ? 0 : 1;
}
