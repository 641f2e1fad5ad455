// End-to-end tests of the real programs: a built program started as a child process, and the test's
// X server seen from outside (its windows, synthetic keys and clicks, screenshots). No toolkit and no
// X header here: tests include this beside GoogleTest.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace qor::testing {

/// Calls `done` every 20 ms until it answers true or `timeout` has passed; its last answer.
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout);

/// A program started for a test, with its standard output and error kept in a file. Killed when
/// the object goes, unless it has ended.
class ProgramRun
{
public:
    /// Starts `program` with `args` and the test's environment, plus `env` (name, value) pairs.
    /// Throws std::runtime_error when the program cannot be started.
    ProgramRun(const std::string& program, const std::vector<std::string>& args,
        const std::vector<std::pair<std::string, std::string>>& env = {});
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    pid_t pid() const { return pid_; }
    /// True while the process has not ended.
    bool running();
    /// The exit status (0-255), or 128 + the signal that ended it; nothing when it is still
    /// running after `timeout`.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);
    /// SIGTERM, then SIGKILL after `grace`; the status as waitForExit gives it.
    int stop(std::chrono::milliseconds grace = std::chrono::milliseconds(5000));
    /// What the program wrote to its standard output and error so far.
    std::string output() const;
    /// The lines of output() in which the toolkit complains (Gtk-CRITICAL, Gtk-WARNING, GLib-CRITICAL
    /// and the like), joined with new lines; empty for a clean run.
    std::string toolkitComplaints() const;

private:
    std::string program_;
    pid_t pid_ = -1;
    std::optional<int> status_;
    std::string outputFile_;
};

/// What a ProgramRun does when it goes with toolkit complaints on the program's output: `check` is
/// called with the program and the complaint lines (nothing is done by default). A test program
/// installs one that fails the running test, so that no run of a program escapes the check.
void checkToolkitComplaintsWith(std::function<void(const std::string& program, const std::string& complaints)> check);

/// The lines of a program's `output` in which the toolkit complains, as ProgramRun::toolkitComplaints.
std::string toolkitComplaints(const std::string& output);

/// An image as 0xAARRGGBB pixels, rows top to bottom.
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

/// Reads a PNG file; throws std::runtime_error when it cannot.
Picture readPng(const std::filesystem::path& path);
/// Writes a PNG file, making its folder; false when it cannot.
bool writePng(const Picture& picture, const std::filesystem::path& path);
/// Saves the picture as <build>/screenshots/<name>.png, as XSession::screenshot saves a window.
bool saveScreenshot(const Picture& picture, const std::string& name);
/// The centre of the first place where `icon` shows on `screen`: every opaque pixel as drawn, or all
/// in one colour over a background of another (a theme recolours icons), each colour channel within
/// `tolerance`; nothing when it is not there.
std::optional<std::pair<int, int>> findImage(const Picture& screen, const Picture& icon, int tolerance = 24);

/// True when both pictures have one size and every pixel's colour channels lie within `tolerance`:
/// the same values and text, whatever shade a control's state gives its face.
bool looksAlike(const Picture& a, const Picture& b, int tolerance = 24);

/// A top-level window of the X server.
struct XWindow
{
    unsigned long id = 0;
    std::string title;
    bool dialog = false; // marked as a dialog or a transient of another window
    bool popup = false; // placed by the program alone (override-redirect): a menu, a list, a tip
    int x = 0, y = 0, width = 0, height = 0; // the program's own area on the screen
    /// The window manager's frame around that area (its _NET_FRAME_EXTENTS); 0 without one.
    int frameLeft = 0, frameRight = 0, frameTop = 0, frameBottom = 0;

    /// The frame's top-left corner: where a program puts and keeps its top-level windows.
    int outerX() const { return x - frameLeft; }
    int outerY() const { return y - frameTop; }
    int outerWidth() const { return width + frameLeft + frameRight; }
    int outerHeight() const { return height + frameTop + frameBottom; }
};

/// A connection to the test's X server (DISPLAY). While one lives the server stays up: it ends when
/// its last client leaves. Keys and clicks go through the XTest extension, as a user's would. With a
/// window manager on the server (testing/with_display.sh) the programs' windows sit in its frames:
/// they are found inside them, activated and moved through it, and their positions are those the
/// manager gave them.
class XSession
{
public:
    /// Throws std::runtime_error without a display or without XTest.
    XSession();
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    /// The name a window manager on the server gives itself (_NET_SUPPORTING_WM_CHECK), empty when
    /// none runs.
    std::string windowManager();

    /// The viewable top-level windows of process `pid` (by _NET_WM_PID), in stacking order; under a
    /// window manager those it has framed and mapped (with their frame extents) and the pop-ups that
    /// bypass it.
    std::vector<XWindow> windowsOf(pid_t pid);
    /// The first window of `pid` that `match` accepts, waiting up to `timeout` for it.
    std::optional<XWindow> waitForWindow(pid_t pid, const std::function<bool(const XWindow&)>& match,
        std::chrono::milliseconds timeout);
    /// The window titled `title` exactly.
    std::optional<XWindow> waitForTitle(pid_t pid, const std::string& title, std::chrono::milliseconds timeout);
    /// The first window of `pid` that `match` accepts once it stands still: its place, size and frame
    /// the same at ten looks in a row (a window manager places and frames a new window, the toolkit
    /// sizes it again once it knows the frame); nothing when none does within `timeout`.
    std::optional<XWindow> waitForStillWindow(pid_t pid, const std::function<bool(const XWindow&)>& match,
        std::chrono::milliseconds timeout);

    /// Raises the window and gives it the keyboard focus: under a window manager by asking it
    /// (_NET_ACTIVE_WINDOW, as a task bar does) and waiting until it has done so, otherwise directly.
    void activate(const XWindow& window);
    /// Asks the window to close as a window manager does for its close button or Alt+F4 (the
    /// WM_DELETE_WINDOW message).
    void closeWindow(const XWindow& window);
    /// Moves the window so that its own area's top-left corner lands at (x, y) of the screen, as a
    /// user's drag of its title bar ends; under a window manager the request goes to the manager,
    /// which moves the frame. Does not wait for the move.
    void moveWindow(const XWindow& window, int x, int y);
    /// Asks for the window's own area to be `width` x `height`, its frame's corner staying where it
    /// is (as a user's drag of the frame's bottom-right corner ends; under a window manager the
    /// manager sizes the frame around it); true once the server has it at that size within
    /// `timeout`. A test whose clicks are placed for a window of one size gets it with a frame or
    /// without one (a manager's title bar takes its height from a window kept at its outer size).
    bool resizeWindow(const XWindow& window, int width, int height,
        std::chrono::milliseconds timeout = std::chrono::seconds(30));
    /// The window that has the keyboard focus (0 for none), and whether a client holds the keyboard grabbed.
    unsigned long focusWindow();
    bool keyboardGrabbed();
    /// Whether a client holds the pointer grabbed (a menu open, a drag under way, a manager's grab).
    bool pointerGrabbed();
    /// Presses and releases a key with modifiers, written as "ctrl+shift+s", "alt+f", "Return", "F2",
    /// "Escape", "Down" (X key names; a single character stands for its key). Throws on an unknown name.
    void key(const std::string& chord);
    /// Presses the key, then again every `interval` until `done` answers true or `timeout` has
    /// passed; its last answer. For a window that drops a key while it is busy (a file dialog
    /// still reading its folder answers no Return).
    bool keyUntil(const std::string& chord, const std::function<bool()>& done, std::chrono::milliseconds timeout,
        std::chrono::milliseconds interval = std::chrono::milliseconds(2000));
    /// Presses (down) or releases a single key and leaves it so, for a click made while a key is
    /// held ("Home"; the names of key()).
    void hold(const std::string& name, bool down);
    /// Types the text character by character (printable ASCII).
    void type(const std::string& text);
    /// Moves the pointer to (x, y) inside the window and clicks `button` (`clicks` times).
    void click(const XWindow& window, int x, int y, int button = 1, int clicks = 1);
    /// The same at a point of the screen.
    void clickAt(int x, int y, int button = 1, int clicks = 1);
    /// Presses the button at `from`, moves in steps to `to`, releases it (window coordinates). With
    /// `atTarget`, the pointer moves a pixel to and fro over `to` before the release until `atTarget`,
    /// asked after each move, answers true (the target shows that the drag is over it: a drag that
    /// starts only after a while, or drops only where the target answered), at most 600 moves.
    void drag(const XWindow& window, int fromX, int fromY, int toX, int toY,
        const std::function<bool()>& atTarget = {});
    /// Waits until the server has handled every request sent so far.
    void sync();
    /// Waits until the program owning `window` has handled every event the server gave it so far
    /// (the keys and clicks sent before among them): a ping sent to the window (_NET_WM_PING) comes
    /// back once the toolkit has dispatched everything before it. False at once when the window has
    /// gone, and when no answer comes within `timeout` (a program stuck).
    bool inputHandled(const XWindow& window, std::chrono::milliseconds timeout = std::chrono::seconds(60));

    /// What the screen shows of the window (opaque pixels); empty when it cannot be read.
    Picture pixels(const XWindow& window);
    /// The window's pixels once they have stopped changing: the same picture for 300 ms, three grabs
    /// or more, each taken after the program answered a ping (so a program slowed down by a busy
    /// machine has had its turn to paint, and a fade or another transition of the toolkit has
    /// ended). The last grab when it still changes after `timeout`.
    Picture settledPixels(const XWindow& window, std::chrono::milliseconds timeout = std::chrono::seconds(60));
    /// The same for a part of the window (window coordinates), clipped to the screen: what is
    /// compared there, whatever changes elsewhere (a caret blinking, a status that counts).
    Picture settledPixels(const XWindow& window, int x, int y, int width, int height,
        std::chrono::milliseconds timeout = std::chrono::seconds(60));
    /// Waits as settledPixels does until the window has stopped changing but for at most `moving`
    /// pixels from one grab to the next (an outline that runs round a chosen item, a caret): for a
    /// layout to be done before the next click. False when it still changes after `timeout`.
    bool settled(const XWindow& window, std::size_t moving = 0, std::chrono::milliseconds timeout = std::chrono::seconds(60));
    /// The whole screen.
    Picture grabScreen();
    /// Saves the window as <build>/screenshots/<name>.png (<name>-wm.png under a window manager);
    /// false when it cannot be read or written.
    bool screenshot(const XWindow& window, const std::string& name);
    /// Saves the whole screen the same way.
    bool screenshot(const std::string& name);

private:
    bool settle(const XWindow& window, int x, int y, int width, int height, std::size_t moving,
        std::chrono::milliseconds timeout, Picture* shown);
    std::string shotName(const std::string& name);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// Another client of the screen holding the pointer grabbed from its making until let() or its end, as
/// a screen grabber or a window manager does for a moment.
class PointerHeldElsewhere
{
public:
    PointerHeldElsewhere();
    ~PointerHeldElsewhere();
    PointerHeldElsewhere(const PointerHeldElsewhere&) = delete;
    PointerHeldElsewhere& operator=(const PointerHeldElsewhere&) = delete;

    bool held() const { return held_; }
    void let();

private:
    void* display_ = nullptr;
    bool held_ = false;
};

/// Presses `chord` (as XSession::key) while another client holds the pointer, or with the pointer
/// free when `held` is false, and waits until the program owning `window` has handled it; the pointer
/// is let go then. Empty when done, else what failed.
std::string keyWithPointerHeldElsewhere(
    XSession& screen, const XWindow& window, const std::string& chord, bool held);

/// One connection for the rest of the test process, made at the first call (throws as XSession()
/// does). A test program without a toolkit holds no connection of its own: with one session per test,
/// its X server ends when the first test's last client leaves and the later tests find no display.
XSession& sharedXSession();

} // namespace qor::testing
