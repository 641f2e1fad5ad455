// A real program under test and the X server seen from outside: windows by process, XTest input,
// screenshots read back from the server. Listed alone in unity builds: the X headers' macros clash.
#include "testing/x_program.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <png.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <poll.h>
#include <sstream>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <vector>
#include <unistd.h>

// Starts a program as a child process with its output captured in a file, then drives and watches
// its windows over X connections of the tests' own. Windows are found by process id and returned
// as snapshots; clicks and pictures use the stored position, so a window that moved must be looked
// up again. XTest delivers the input, sync brings it as far as the server, and inputHandled pings
// the window to learn that the program has read it. Pictures are 0xAARRGGBB words read from the
// screen. One process-wide error handler ignores errors about vanished windows on registered
// connections.
extern char** environ;

namespace qor::testing {

// Polls in the calling thread, about every 20 ms, so the condition may run many times. The check
// after the loop counts a condition that came true during the last sleep, and it makes sure that
// even a zero timeout asks once.
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

// ---- the program ----

namespace {

// Holds the one check of the process. As a function-local static it is built on first use, and it
// starts empty, which makes the destructor of ProgramRun skip the complaint search.
std::function<void(const std::string&, const std::string&)>& complaintCheck()
{
    static std::function<void(const std::string&, const std::string&)> check;
    return check;
}

} // namespace

// Replaces the check set before; an empty function turns checking off. The check is called from
// the destructor of ProgramRun, so it has to be set before the programs concerned are destroyed,
// and it must not let an exception out of a destructor.
void checkToolkitComplaintsWith(std::function<void(const std::string& program, const std::string& complaints)> check)
{
    complaintCheck() = std::move(check);
}

ProgramRun::ProgramRun(const std::string& program, const std::vector<std::string>& args,
    const std::vector<std::pair<std::string, std::string>>& env)
    : program_(program)
{
    const char* tmp = std::getenv("TMPDIR");
    // mkstemp writes the chosen name over the X's in place, which is why the pattern is a
    // modifiable string and can serve as the file's path afterwards. An empty TMPDIR counts as
    // unset.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/program-output-XXXXXX";
    const int out = mkstemp(pattern.data());
    if (out < 0)
        throw std::runtime_error("cannot make the output file of " + program);
    outputFile_ = pattern;

    // The child's environment is the inherited one with the caller's pairs laid over it. The map
    // keeps one value per name, so a given LANG replaces the inherited LANG instead of standing
    // beside it; entries without an equals sign are left out.
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const char* equals = std::strchr(*entry, '=');
        if (equals)
            variables[std::string(*entry, static_cast<std::size_t>(equals - *entry))] = equals + 1;
    }
    for (const auto& [name, value] : env)
        variables[name] = value;
    std::vector<std::string> envTexts;
    for (const auto& [name, value] : variables)
        envTexts.push_back(name + "=" + value);
    // These pointers lead into the strings of envTexts, so that vector must be complete before the
    // first one is taken: a later push_back could move the strings and leave the pointers
    // dangling. The list ends with a null pointer, as posix_spawn expects; argv below is built the
    // same way.
    std::vector<char*> envp;
    for (std::string& text : envTexts)
        envp.push_back(text.data());
    envp.push_back(nullptr);

    std::vector<std::string> argTexts { program };
    argTexts.insert(argTexts.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& text : argTexts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    // The actions run in the child in the order they are added. Standard input reads as empty, and
    // both output streams share one open file and thus one write position, so their text lands in
    // the order written. The duplicates have to be made before the original descriptor is closed.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    posix_spawn_file_actions_adddup2(&actions, out, 2);
    posix_spawn_file_actions_addclose(&actions, out);
    // The program is taken as a path, without a search through PATH. posix_spawn returns the error
    // number itself instead of setting errno, hence strerror on the result.
    const int error = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out);
    if (error != 0) {
        pid_ = -1;
        throw std::runtime_error("cannot start " + program + ": " + std::strerror(error));
    }
}

// A recorded status means the child was already reaped and its pid may belong to another process
// by now, so only an unreaped child is killed. Waiting for it first means that it writes no more
// when the output is searched, and the search has to come before the file is removed.
ProgramRun::~ProgramRun()
{
    if (pid_ > 0 && !status_) {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    if (complaintCheck() && !outputFile_.empty()) {
        const std::string complaints = toolkitComplaints();
        if (!complaints.empty())
            complaintCheck()(program_, complaints);
    }
    if (!outputFile_.empty() && !std::getenv("QOR_KEEP_TEST_DIR"))
        std::remove(outputFile_.c_str());
}

namespace {
// Follows the shell's convention: a program that exits with 3 gives 3, and one ended by SIGKILL
// (9) gives 128 + 9 = 137. A status that is neither an exit nor a death by signal gives -1.
int exitCode(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}
} // namespace

// More than a question: when the child has ended, this call reaps it and stores its exit code. A
// child can be waited for only once, so later calls answer from status_. With WNOHANG, waitpid
// returns 0 while the child still runs, and nothing is stored.
bool ProgramRun::running()
{
    if (status_ || pid_ <= 0)
        return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_)
        status_ = exitCode(status);
    return !status_;
}

// Gives nothing when the time runs out, and leaves the program running then.
std::optional<int> ProgramRun::waitForExit(std::chrono::milliseconds timeout)
{
    waitFor([this] { return !running(); }, timeout);
    return status_;
}

// Asks with SIGTERM first, so that the program can end in its own way, and uses SIGKILL only after
// the grace time. For a program that had already ended it returns the code stored back then.
int ProgramRun::stop(std::chrono::milliseconds grace)
{
    if (running()) {
        kill(pid_, SIGTERM);
        // Tests whether there is an exit code at all, not its value, so a program that ended with
        // 0 is not killed.
        if (!waitForExit(grace)) {
            kill(pid_, SIGKILL);
            int status = 0;
            waitpid(pid_, &status, 0);
            status_ = exitCode(status);
        }
    }
    return status_.value_or(-1);
}

// Reads the file from its start each time, so it can be called while the program runs and then
// gives what has been written so far.
std::string ProgramRun::output() const
{
    std::ifstream in(outputFile_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Keeps the lines in which a source name is directly followed by one of the level marks, wherever
// in the line that stands: "(app:12): Gtk-WARNING **: text" matches through Gtk and "-WARNING **".
// GLib-GObject needs an entry of its own because "GLib" is not followed by the mark there. The
// flag adds a line once however many pairs match, and the result has no newline at its end.
std::string toolkitComplaints(const std::string& output)
{
    static const char* const kinds[] = {"-CRITICAL **", "-WARNING **", "-CRITICAL:", "-WARNING:"};
    static const char* const sources[] = {"Gtk", "Gdk", "GLib", "GLib-GObject", "GLib-GIO", "Pango", "GdkPixbuf"};
    std::string found;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        bool complaint = false;
        for (const char* source : sources)
            for (const char* kind : kinds)
                if (line.find(std::string(source) + kind) != std::string::npos)
                    complaint = true;
        if (complaint)
            found += (found.empty() ? "" : "\n") + line;
    }
    return found;
}

std::string ProgramRun::toolkitComplaints() const
{
    // The qualified name is needed: inside the class the member of the same name hides the free
    // function.
    return qor::testing::toolkitComplaints(output());
}

// ---- the X server ----

namespace {

// The program's windows come and go while the session looks at them: an error about a window that
// is gone answers the request on the session's own connections and ends nothing. Every other error,
// and those of other connections (the toolkit's in a GUI test), go to the handler that was there.
std::mutex gErrorMutex;
// Holds the main connection of each session and its ping connection once opened. Xlib has one
// error handler for the whole process, so this list is what tells the sessions' errors from those
// of other connections.
std::vector<Display*> gSessionDisplays;
XErrorHandler gPreviousHandler = nullptr;

// Xlib's default handler ends the process, which a window closing between two requests would
// otherwise bring about. The lock covers only the look at the list and is released before the
// previous handler is called. Being called during error processing, this function must not send X
// requests itself.
int OnXError(Display* display, XErrorEvent* error)
{
    {
        std::lock_guard<std::mutex> lock(gErrorMutex);
        const bool ours = std::find(gSessionDisplays.begin(), gSessionDisplays.end(), display) != gSessionDisplays.end();
        if (ours
            && (error->error_code == BadWindow || error->error_code == BadDrawable || error->error_code == BadMatch))
            return 0;
    }
    return gPreviousHandler ? gPreviousHandler(display, error) : 0;
}

void AddSessionDisplay(Display* display)
{
    std::lock_guard<std::mutex> lock(gErrorMutex);
    // Only the first connection installs the handler. Installing it again for a second one would
    // return OnXError as its own predecessor, and a passed-on error would then recurse without
    // end.
    if (gSessionDisplays.empty())
        gPreviousHandler = XSetErrorHandler(OnXError);
    gSessionDisplays.push_back(display);
}

// Puts the earlier handler back once the last connection is gone. Call it before XCloseDisplay,
// while the pointer still stands for this connection, and after an XSync, so that errors under way
// are still recognised.
void RemoveSessionDisplay(Display* display)
{
    std::lock_guard<std::mutex> lock(gErrorMutex);
    gSessionDisplays.erase(std::remove(gSessionDisplays.begin(), gSessionDisplays.end(), display), gSessionDisplays.end());
    if (gSessionDisplays.empty()) {
        XSetErrorHandler(gPreviousHandler);
        gPreviousHandler = nullptr;
    }
}

} // namespace

// The atoms are None until the constructor of XSession fills them, and the destructor of XSession
// closes both connections, not this struct. The helpers leave their requests' errors to OnXError
// and judge by return values, since a window may vanish between two calls.
struct XSession::Impl
{
    Display* display = nullptr;
    Atom pidAtom = None;
    Atom nameAtom = None;
    Atom utf8Atom = None;
    Atom typeAtom = None;
    Atom dialogAtom = None;
    Display* pingDisplay = nullptr; // a connection of its own that watches the root for pings' answers
    // The number of the latest ping. It is raised before each one, so the first carries 1 and a
    // late answer to an earlier ping has a smaller number.
    long pings = 0;
    Atom wmStateAtom = None;
    Atom activeAtom = None;
    Atom checkAtom = None;

    // The window a window manager keeps on the root (_NET_SUPPORTING_WM_CHECK, pointing at itself),
    // 0 when none runs.
    Window managerWindow()
    {
        const Window root = DefaultRootWindow(display);
        const std::vector<unsigned long> check = cardinals(root, checkAtom, XA_WINDOW);
        if (check.size() != 1 || check[0] == 0)
            return 0;
        // The root's property can outlast the manager that wrote it. Reading the same property
        // from the named window settles it: a window that is gone yields no items, and an id
        // reused for another window does not point at itself.
        const std::vector<unsigned long> self = cardinals(check[0], checkAtom, XA_WINDOW);
        return self.size() == 1 && self[0] == check[0] ? check[0] : 0;
    }

    // The edges of the frame a window manager has put the window in: where the root's child that
    // holds it lies around it (whatever the manager has written on the window yet); 0 unframed.
    void frameAround(Window window, XWindow& info)
    {
        const Window rootWindow = DefaultRootWindow(display);
        Window top = window;
        // Climbs from the window until the next parent is the root, which leaves the root's own
        // child in top. The list of children is not used here, but Xlib allocates it and the
        // caller has to free it.
        for (;;) {
            Window root = 0, parent = 0;
            Window* children = nullptr;
            unsigned int count = 0;
            if (!XQueryTree(display, top, &root, &parent, &children, &count))
                return;
            if (children)
                XFree(children);
            if (parent == rootWindow || parent == 0)
                break;
            top = parent;
        }
        XWindowAttributes frame;
        int x = 0, y = 0, width = 0, height = 0;
        Window child = 0;
        XWindowAttributes own;
        // When top is still the window itself there is no frame. This return, like the one above,
        // leaves the edges in info as they were, so the caller must pass them in as zero.
        if (top == window || !XGetWindowAttributes(display, top, &frame) || !XGetWindowAttributes(display, window, &own)
            || !XTranslateCoordinates(display, window, rootWindow, 0, 0, &x, &y, &child))
            return;
        width = own.width;
        height = own.height;
        // With a borderless frame at (100, 80) of 812x640 and the window's area at (106, 110) of
        // 800x600, the edges are left 6, top 30, right 812 - 6 - 800 = 6 and bottom 640 - 30 - 600
        // = 10. X leaves the border out of a window's width, so it is added twice.
        info.frameLeft = x - frame.x;
        info.frameTop = y - frame.y;
        info.frameRight = frame.width + 2 * frame.border_width - info.frameLeft - width;
        info.frameBottom = frame.height + 2 * frame.border_width - info.frameTop - height;
    }

    // Whether `inner` is `outer` or lies inside it.
    bool holds(Window outer, Window inner)
    {
        // Climbs from the inner window towards the root. An inner window of 0, which focusWindow
        // gives for no focus, is held by nothing, and so is a window that vanishes during the
        // climb.
        const Window rootWindow = DefaultRootWindow(display);
        for (Window at = inner; at != 0 && at != rootWindow;) {
            if (at == outer)
                return true;
            Window root = 0, parent = 0;
            Window* children = nullptr;
            unsigned int count = 0;
            if (!XQueryTree(display, at, &root, &parent, &children, &count))
                return false;
            if (children)
                XFree(children);
            at = parent;
        }
        return false;
    }

    bool hasProperty(Window window, Atom property)
    {
        Atom actual = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // A length of 0 asks for the type alone and transfers no data. The type comes back as None
        // when the window has no such property; Xlib may still hand out a buffer, which is freed
        // below.
        const bool there = XGetWindowProperty(display, window, property, 0, 0, False, AnyPropertyType, &actual,
                               &format, &count, &after, &data)
                == Success
            && actual != None;
        if (data)
            XFree(data);
        return there;
    }

    // The program's window in a root child: the child itself when a window manager does not frame
    // it (none runs, or the child bypasses it), else the window below that carries WM_STATE.
    Window clientIn(Window top, int depth = 0)
    {
        // A child of the root also counts as the client by its process id or by bypassing the
        // manager; further down only WM_STATE does. Take a frame holding a container that holds
        // the client: the frame is looked at with depth 0, the container with 1, and the client is
        // found with 2. Windows at depth 3 are still tested, but not their children.
        if (depth == 0) {
            XWindowAttributes attributes;
            if (hasProperty(top, wmStateAtom) || hasProperty(top, pidAtom)
                || (XGetWindowAttributes(display, top, &attributes) && attributes.override_redirect))
                return top;
        } else if (hasProperty(top, wmStateAtom)) {
            return top;
        }
        if (depth >= 3)
            return 0;
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        Window found = 0;
        if (XQueryTree(display, top, &root, &parent, &children, &count)) {
            // XQueryTree lists children from the bottom of the stack up, so counting down tries
            // the topmost first.
            for (unsigned int i = count; i-- > 0 && !found;)
                found = clientIn(children[i], depth + 1);
            if (children)
                XFree(children);
        }
        return found;
    }

    // The property's 32-bit items, or nothing.
    std::vector<unsigned long> cardinals(Window window, Atom property, Atom type)
    {
        // A missing property, one of another type or one not made of 32-bit items gives an empty
        // list. The request covers 64 units of 32 bits, so at most 64 items come back.
        std::vector<unsigned long> items;
        Atom actual = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (property != None
            && XGetWindowProperty(display, window, property, 0, 64, False, type, &actual, &format, &count,
                   &after, &data)
                == Success
            && data) {
            if (format == 32) {
                // Xlib hands out 32-bit items as C longs, which take 8 bytes each on 64-bit Linux;
                // reading them as 32-bit integers would split every item in two.
                const auto* values = reinterpret_cast<const unsigned long*>(data);
                items.assign(values, values + count);
            }
            XFree(data);
        }
        return items;
    }

    // Prefers the UTF-8 name and falls back to the older WM_NAME when the window has none; a UTF-8
    // name that is there but empty stays empty. The 1024 counts 32-bit units, so at most 4096
    // bytes are read.
    std::string title(Window window)
    {
        std::string text;
        Atom actual = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (nameAtom != None
            && XGetWindowProperty(display, window, nameAtom, 0, 1024, False, utf8Atom, &actual, &format, &count,
                   &after, &data)
                == Success
            && data) {
            text.assign(reinterpret_cast<const char*>(data), count);
            XFree(data);
            return text;
        }
        char* name = nullptr;
        if (XFetchName(display, window, &name) && name) {
            text = name;
            XFree(name);
        }
        return text;
    }

    // Reports whether Shift is needed by looking at the first two levels of the key's first group.
    // On a US layout "A" shares its key with "a": the plain level differs and the shifted one
    // matches, so shift is true, while "1" sits on the plain level and leaves it false. The code
    // is 0 when no key has the symbol.
    KeyCode keycode(KeySym sym, bool& shift)
    {
        const KeyCode code = XKeysymToKeycode(display, sym);
        shift = code != 0 && XkbKeycodeToKeysym(display, code, 0, 0) != sym
            && XkbKeycodeToKeysym(display, code, 0, 1) == sym;
        return code;
    }

    // Only queues the request, so callers follow it with sync. The last argument is XTest's delay
    // in milliseconds, for which CurrentTime is simply 0.
    void press(KeyCode code, bool down) { XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime); }

    // Waits until the server has handled the button releases sent: a window manager's grab holds
    // pointer events back while it looks at a press (keys are not held), so a key sent next could
    // otherwise reach the program before the click.
    void buttonsReleased()
    {
        const unsigned int buttons = Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask;
        // The outcome is not passed on: after ten seconds with a button still down the caller
        // carries on.
        waitFor(
            [&] {
                Window root = 0, child = 0;
                int rootX = 0, rootY = 0, x = 0, y = 0;
                unsigned int mask = 0;
                XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y, &mask);
                return (mask & buttons) == 0;
            },
            std::chrono::seconds(10));
    }
};

XSession::XSession()
    : impl_(std::make_unique<Impl>())
{
    impl_->display = XOpenDisplay(nullptr);
    if (!impl_->display)
        throw std::runtime_error("no X display");
    int event = 0, error = 0, major = 0, minor = 0;
    // A constructor that throws gets no destructor call, so the connection is closed by hand here.
    // It joins the handler's list only after this check, which leaves nothing else to undo.
    if (!XTestQueryExtension(impl_->display, &event, &error, &major, &minor)) {
        XCloseDisplay(impl_->display);
        throw std::runtime_error("the X server has no XTest extension");
    }
    AddSessionDisplay(impl_->display);
    // False lets the server create an atom that no client has named yet, so the look-ups below
    // need no manager or toolkit to have run before.
    impl_->pidAtom = XInternAtom(impl_->display, "_NET_WM_PID", False);
    impl_->nameAtom = XInternAtom(impl_->display, "_NET_WM_NAME", False);
    impl_->utf8Atom = XInternAtom(impl_->display, "UTF8_STRING", False);
    impl_->typeAtom = XInternAtom(impl_->display, "_NET_WM_WINDOW_TYPE", False);
    impl_->dialogAtom = XInternAtom(impl_->display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    impl_->wmStateAtom = XInternAtom(impl_->display, "WM_STATE", False);
    impl_->activeAtom = XInternAtom(impl_->display, "_NET_ACTIVE_WINDOW", False);
    impl_->checkAtom = XInternAtom(impl_->display, "_NET_SUPPORTING_WM_CHECK", False);
}

XSession::~XSession()
{
    XSync(impl_->display, False); // errors of requests still under way arrive while the handler knows us
    RemoveSessionDisplay(impl_->display);
    XCloseDisplay(impl_->display);
    if (impl_->pingDisplay) {
        XSync(impl_->pingDisplay, False);
        RemoveSessionDisplay(impl_->pingDisplay);
        XCloseDisplay(impl_->pingDisplay);
    }
}

// The session is opened by the first call. When that throws for want of a display, the static
// stays uninitialised and the next call tries again.
XSession& sharedXSession()
{
    static XSession* session = new XSession; // lives to the end of the process
    return *session;
}

// An empty result means that no manager runs, and shotName relies on it. A manager without a name
// is therefore reported as "unnamed" rather than as an empty string.
std::string XSession::windowManager()
{
    const Window manager = impl_->managerWindow();
    if (!manager)
        return std::string();
    const std::string name = impl_->title(manager);
    return name.empty() ? std::string("unnamed") : name;
}

// Goes through the root's children from the bottom of the stack to the top and keeps that order,
// so a caller taking the first match gets the lowest one. Only windows on view that carry the
// process id in _NET_WM_PID are listed. A window that vanishes between two requests is passed
// over.
std::vector<XWindow> XSession::windowsOf(pid_t pid)
{
    std::vector<XWindow> windows;
    Display* display = impl_->display;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return windows;
    for (unsigned int i = 0; i < count; ++i) {
        const Window window = impl_->clientIn(children[i]);
        XWindowAttributes attributes;
        if (!window || !XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
            continue;
        const std::vector<unsigned long> owner = impl_->cardinals(window, impl_->pidAtom, XA_CARDINAL);
        if (owner.size() != 1 || static_cast<pid_t>(owner[0]) != pid)
            continue;
        XWindow info;
        info.id = window;
        info.title = impl_->title(window);
        Window transient = 0;
        // A window counts as a dialog when it names another window it belongs to or when one of
        // its types says so; either sign is enough.
        bool dialog = XGetTransientForHint(display, window, &transient) && transient != 0;
        for (unsigned long type : impl_->cardinals(window, impl_->typeAtom, XA_ATOM))
            dialog = dialog || type == impl_->dialogAtom;
        info.dialog = dialog;
        info.popup = attributes.override_redirect != False;
        Window child = 0;
        // The attributes give a position relative to the parent, which is the frame under a window
        // manager. Translating the point (0, 0) gives the window's own corner on the screen, which
        // clicks and pictures start from.
        XTranslateCoordinates(display, window, root, 0, 0, &info.x, &info.y, &child);
        info.width = attributes.width;
        info.height = attributes.height;
        impl_->frameAround(window, info);
        windows.push_back(info);
    }
    if (children)
        XFree(children);
    return windows;
}

// The predicate runs on every listed window at each poll until one matches, so it should be cheap
// and free of side effects. The result is a copy of what was seen at that moment, or nothing on
// timeout.
std::optional<XWindow> XSession::waitForWindow(
    pid_t pid, const std::function<bool(const XWindow&)>& match, std::chrono::milliseconds timeout)
{
    std::optional<XWindow> found;
    waitFor(
        [&] {
            for (const XWindow& window : windowsOf(pid))
                if (match(window)) {
                    found = window;
                    return true;
                }
            return false;
        },
        timeout);
    return found;
}

std::optional<XWindow> XSession::waitForTitle(pid_t pid, const std::string& title, std::chrono::milliseconds timeout)
{
    return waitForWindow(pid, [&](const XWindow& window) { return window.title == title; }, timeout);
}

// Wants ten comparisons in a row without a change of id, place, size or frame edges. The looks are
// at least 20 ms apart, so the window has held still for some 200 ms when it is returned. A change
// starts the count again, and so does a look without a match; the title is not compared.
std::optional<XWindow> XSession::waitForStillWindow(
    pid_t pid, const std::function<bool(const XWindow&)>& match, std::chrono::milliseconds timeout)
{
    std::optional<XWindow> last;
    int same = 0;
    const bool still = waitFor(
        [&] {
            std::optional<XWindow> now;
            for (const XWindow& window : windowsOf(pid))
                if (match(window)) {
                    now = window;
                    break;
                }
            const bool unchanged = now && last && now->id == last->id && now->x == last->x && now->y == last->y
                && now->width == last->width && now->height == last->height && now->frameLeft == last->frameLeft
                && now->frameTop == last->frameTop && now->frameRight == last->frameRight
                && now->frameBottom == last->frameBottom;
            same = unchanged ? same + 1 : 0;
            last = now;
            // The count grows only when both this look and the one before found the window, so ten
            // means eleven matching looks.
            return same >= 10;
        },
        timeout);
    return still ? last : std::nullopt;
}

void XSession::activate(const XWindow& window)
{
    Display* display = impl_->display;
    const Window root = DefaultRootWindow(display);
    if (impl_->managerWindow()) {
        // as a task bar asks (source 2): the manager raises and focuses the window, or the dialog
        // that holds it modally
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window.id;
        event.xclient.message_type = impl_->activeAtom;
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2;
        event.xclient.data.l[1] = CurrentTime;
        // A message about a window's activation goes to the root with these two masks, because
        // that is where a window manager listens for clients' requests.
        XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        sync();
        // done once the manager names it (or the dialog that holds it) active and the keyboard's
        // focus is inside that window: a key sent earlier could still reach a window just closed
        const bool done = waitFor(
            [&] {
                const std::vector<unsigned long> active = impl_->cardinals(root, impl_->activeAtom, XA_WINDOW);
                if (active.size() != 1 || active[0] == 0)
                    return false;
                // The manager may activate a dialog instead of the window asked for. That counts
                // when the dialog names the window as the one it belongs to; the focus must then
                // lie inside the dialog, not inside the window.
                Window owner = 0;
                const bool named = active[0] == window.id
                    || (XGetTransientForHint(display, active[0], &owner) && owner == window.id);
                return named && impl_->holds(active[0], focusWindow());
            },
            std::chrono::seconds(10));
        if (done)
            return;
    }
    // Reached without a manager, or when the manager has not complied within ten seconds. The
    // server refuses the focus with BadMatch for a window that is not viewable, which OnXError
    // ignores.
    XRaiseWindow(display, window.id);
    XSetInputFocus(display, window.id, RevertToParent, CurrentTime);
    sync();
}

// Asks the program to close the window, as a title bar's button does, and does not destroy it. The
// program may put up a question first or keep the window, so the return says nothing about the
// window being gone.
void XSession::closeWindow(const XWindow& window)
{
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window.id;
    event.xclient.message_type = XInternAtom(impl_->display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(impl_->display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(impl_->display, window.id, False, NoEventMask, &event);
    // A toolkit idle in its loop may read the message only with its next input: a shift key's press
    // and release, which changes nothing, as a user's hands would give it.
    const KeyCode shift = XKeysymToKeycode(impl_->display, XK_Shift_L);
    XTestFakeKeyEvent(impl_->display, shift, True, CurrentTime);
    XTestFakeKeyEvent(impl_->display, shift, False, CurrentTime);
    sync();
}

void XSession::moveWindow(const XWindow& window, int x, int y)
{
    // a framed window's request places its frame's corner (north-west gravity): the frame's edges
    // come off, so that the window's own area lands at (x, y)
    XWindow now = window;
    // The caller's snapshot may date from before the window was framed, so the edges are measured
    // anew. They are zeroed first because frameAround leaves them alone for an unframed window.
    now.frameLeft = now.frameTop = 0;
    impl_->frameAround(window.id, now);
    const int left = now.frameLeft, top = now.frameTop;
    // With a left edge of 6 and a top edge of 30, a move to (200, 150) requests (194, 120).
    XMoveWindow(impl_->display, window.id, x - left, y - top);
    sync();
}

// True only when the window reaches exactly this size within the time. A manager may hold it to
// other limits, and then the whole timeout passes before false comes back.
bool XSession::resizeWindow(const XWindow& window, int width, int height, std::chrono::milliseconds timeout)
{
    Display* display = impl_->display;
    const auto sized = [&] {
        XWindowAttributes attributes {};
        return XGetWindowAttributes(display, window.id, &attributes) && attributes.width == width
            && attributes.height == height;
    };
    // a manager takes the request as the client's own configure request and sizes its frame to fit
    XResizeWindow(display, window.id, static_cast<unsigned>(width), static_cast<unsigned>(height));
    sync();
    return waitFor(sized, timeout);
}

// The server answers None (0) or the constant PointerRoot when no particular window has the focus.
// Both become 0 here, so that a caller never takes the constant for a window's id.
unsigned long XSession::focusWindow()
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(impl_->display, &focus, &revert);
    return focus == PointerRoot ? 0 : focus;
}

bool XSession::keyboardGrabbed()
{
    // A grab of another client makes ours fail; a successful one is let go at once.
    const int answer = XGrabKeyboard(impl_->display, DefaultRootWindow(impl_->display), False, GrabModeAsync,
        GrabModeAsync, CurrentTime);
    if (answer == GrabSuccess)
        XUngrabKeyboard(impl_->display, CurrentTime);
    sync();
    return answer == AlreadyGrabbed;
}

bool XSession::pointerGrabbed()
{
    const int answer = XGrabPointer(impl_->display, DefaultRootWindow(impl_->display), False, 0, GrabModeAsync,
        GrabModeAsync, None, None, CurrentTime);
    if (answer == GrabSuccess)
        XUngrabPointer(impl_->display, CurrentTime);
    sync();
    // GrabFrozen means that another client's grab has frozen the pointer, so it counts as held
    // too. Other refusals do not.
    return answer == AlreadyGrabbed || answer == GrabFrozen;
}

namespace {
// Turns a key's name into its symbol. The short names are matched in any case, so "PageUp" becomes
// "Prior", while other names go to Xlib as written, since X's own names depend on case. A single
// printable character keeps its case too: "A" and "a" are different symbols.
KeySym keysymOf(const std::string& name)
{
    static const std::map<std::string, std::string> aliases = {
        { "enter", "Return" }, { "esc", "Escape" }, { "del", "Delete" }, { "space", "space" },
        { "tab", "Tab" }, { "backspace", "BackSpace" }, { "up", "Up" }, { "down", "Down" },
        { "left", "Left" }, { "right", "Right" }, { "home", "Home" }, { "end", "End" },
        { "pageup", "Prior" }, { "pagedown", "Next" }, { "menu", "Menu" },
    };
    if (name.size() == 1) {
        const unsigned char c = static_cast<unsigned char>(name[0]);
        if (c >= 0x20 && c < 0x7f)
            return c; // printable Latin-1 characters are their own key symbols
    }
    std::string lower = name;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto alias = aliases.find(lower);
    const KeySym sym = XStringToKeysym(alias != aliases.end() ? alias->second.c_str() : name.c_str());
    if (sym == NoSymbol)
        throw std::runtime_error("unknown key name " + name);
    return sym;
}
} // namespace

// Everything is looked up before the first key goes down, so an unknown name or a symbol without a
// key throws while no modifier is held.
void XSession::key(const std::string& chord)
{
    std::vector<std::string> parts;
    std::string part;
    for (std::size_t i = 0; i < chord.size(); ++i) {
        // "+" alone or at the end is the plus key itself.
        if (chord[i] == '+' && !part.empty()) {
            parts.push_back(part);
            part.clear();
        } else {
            part += chord[i];
        }
    }
    parts.push_back(part);
    std::vector<KeyCode> modifiers;
    bool shiftAsked = false;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        std::string name = parts[i];
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        KeySym sym = NoSymbol;
        if (name == "ctrl" || name == "control")
            sym = XK_Control_L;
        else if (name == "shift")
            sym = XK_Shift_L, shiftAsked = true;
        else if (name == "alt")
            sym = XK_Alt_L;
        else if (name == "super")
            sym = XK_Super_L;
        else
            throw std::runtime_error("unknown modifier " + parts[i]);
        modifiers.push_back(XKeysymToKeycode(impl_->display, sym));
    }
    bool shift = false;
    const KeyCode code = impl_->keycode(keysymOf(parts.back()), shift);
    if (code == 0)
        throw std::runtime_error("no key for " + parts.back());
    // A symbol on the shifted level brings its own Shift: on a US layout "ctrl+A" presses Control,
    // Shift and the key of "a". When the chord already names shift, it is not pressed twice.
    if (shift && !shiftAsked)
        modifiers.push_back(XKeysymToKeycode(impl_->display, XK_Shift_L));
    for (KeyCode modifier : modifiers)
        impl_->press(modifier, true);
    impl_->press(code, true);
    impl_->press(code, false);
    // The modifiers come up in reverse order and after the key itself, so the key is both pressed
    // and released with all of them down.
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
        impl_->press(*it, false);
    sync();
}

// Sends nothing when the condition already holds, otherwise the chord again after each interval,
// so it must be one that does no harm when repeated. With a timeout of 1000 ms and an interval of
// 300 ms the presses come at about 0, 300, 600 and 900 ms, and the last wait is cut to the 100 ms
// left.
bool XSession::keyUntil(const std::string& chord, const std::function<bool()>& done,
    std::chrono::milliseconds timeout, std::chrono::milliseconds interval)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left <= std::chrono::milliseconds(0))
            return false;
        key(chord);
        if (waitFor(done, std::min(interval, left)))
            return true;
    }
    return true;
}

// The key stays down in the server until a second call with down as false. The short modifier
// names of key are not known here, so Shift is "Shift_L". The key is pressed alone, without the
// Shift its symbol may need.
void XSession::hold(const std::string& name, bool down)
{
    bool shift = false;
    const KeyCode code = impl_->keycode(keysymOf(name), shift);
    if (code == 0)
        throw std::runtime_error("no key for " + name);
    impl_->press(code, down);
    sync();
}

// Sends one chord per byte, so the text has to be printable ASCII. A line break or a byte of a
// longer UTF-8 character throws, with the characters before it already typed.
void XSession::type(const std::string& text)
{
    for (char c : text)
        key(std::string(1, c));
}

// The position is relative to the window's own area as the snapshot has it: (10, 5) in a window at
// (300, 200) clicks at (310, 205).
void XSession::click(const XWindow& window, int x, int y, int button, int clicks)
{
    clickAt(window.x + x, window.y + y, button, clicks);
}

void XSession::clickAt(int x, int y, int button, int clicks)
{
    XTestFakeMotionEvent(impl_->display, -1, x, y, CurrentTime);
    sync();
    // The toolkit sees the pointer arrive before the press, as with a real mouse.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The clicks follow each other without a pause, which keeps two of them within a toolkit's
    // double-click time.
    for (int i = 0; i < clicks; ++i) {
        XTestFakeButtonEvent(impl_->display, static_cast<unsigned>(button), True, CurrentTime);
        XTestFakeButtonEvent(impl_->display, static_cast<unsigned>(button), False, CurrentTime);
    }
    sync();
    impl_->buttonsReleased();
}

// The pointer travels in steps because toolkits begin a drag only once it has moved some way with
// the button down. Without a condition the button is released right after the last step.
void XSession::drag(
    const XWindow& window, int fromX, int fromY, int toX, int toY, const std::function<bool()>& atTarget)
{
    Display* display = impl_->display;
    XTestFakeMotionEvent(display, -1, window.x + fromX, window.y + fromY, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    sync();
    constexpr int steps = 12;
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing keeps the integer steps even and makes the last one land on
        // the target: from 10 to 34 the first step gives 10 + 24 * 1 / 12 = 12 and the twelfth 34.
        XTestFakeMotionEvent(display, -1, window.x + fromX + (toX - fromX) * i / steps,
            window.y + fromY + (toY - fromY) * i / steps, CurrentTime);
        sync();
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    // A pixel to and fro over the target until the caller sees the drag there.
    for (int i = 0; atTarget && i < 600; ++i) {
        // A move to where the pointer already is would give the program no motion event, hence the
        // alternating pixel. After 600 tries the button is released even if the condition never
        // held.
        XTestFakeMotionEvent(display, -1, window.x + toX + (i % 2), window.y + toY, CurrentTime);
        sync();
        if (atTarget())
            break;
    }
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    sync();
    impl_->buttonsReleased();
}

// Returns once the server has processed the requests sent so far. That does not mean the program
// has read the resulting events; inputHandled answers that. False keeps the events already queued.
void XSession::sync()
{
    XSync(impl_->display, False);
}

// Rests on order: the server has queued the input for the program before the ping, so a program
// that reads its events in turn answers only after it has handled them. The result is false on
// timeout, when the window has gone or when no second connection can be opened. A window whose
// toolkit does not answer pings uses up the whole timeout.
bool XSession::inputHandled(const XWindow& window, std::chrono::milliseconds timeout)
{
    sync(); // the input sent so far reaches the program before the ping
    if (!impl_->pingDisplay) {
        impl_->pingDisplay = XOpenDisplay(DisplayString(impl_->display));
        if (!impl_->pingDisplay)
            return false;
        AddSessionDisplay(impl_->pingDisplay);
    }
    Display* display = impl_->pingDisplay;
    const Window root = DefaultRootWindow(display);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    // The toolkit sends the ping back to the root window, for a window manager; this connection
    // watches the root while it waits. The count in the time field tells this answer from others.
    XSelectInput(display, root, SubstructureNotifyMask);
    const long stamp = ++impl_->pings;
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window.id;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(ping);
    event.xclient.data.l[1] = stamp;
    event.xclient.data.l[2] = static_cast<long>(window.id);
    XSendEvent(display, window.id, False, NoEventMask, &event);
    XFlush(display);
    const auto end = std::chrono::steady_clock::now() + timeout;
    bool answered = false;
    while (!answered) {
        // Empties Xlib's own queue before waiting. poll sees only the socket, and an event that
        // Xlib has already read from it would not wake the wait below.
        while (!answered && XPending(display) > 0) {
            XEvent got;
            XNextEvent(display, &got);
            answered = got.type == ClientMessage && got.xclient.message_type == protocols
                && static_cast<Atom>(got.xclient.data.l[0]) == ping && got.xclient.data.l[1] == stamp
                && static_cast<unsigned long>(got.xclient.data.l[2]) == window.id;
        }
        // Rounds up, so that a remainder of 0.4 ms waits 1 ms instead of turning into a poll with
        // no wait at all. Each wait is capped at 100 ms, which is also how often a silent window
        // is checked for still being there.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (answered || left.count() <= 0)
            break;
        pollfd wait { ConnectionNumber(display), POLLIN, 0 };
        if (::poll(&wait, 1, static_cast<int>(std::min<long long>(left.count(), 100))) == 0) {
            // a window that has gone answers nothing any more
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(display, window.id, &attributes))
                break;
        }
    }
    // Watching ends before the queue is emptied, so nothing new arrives behind it for the next
    // call. Only this connection's events are dropped.
    XSelectInput(display, root, NoEventMask);
    XSync(display, True); // what came meanwhile is dropped
    return answered;
}

namespace {

// The screen's pixels in the area, clipped to the screen.
Picture readScreen(Display* display, int left, int top, int width, int height)
{
    // Reads the root window, so whatever covers the area on the screen is in the picture. The
    // result can be smaller than asked: a left of -10 with a width of 100 gives columns 0 to 89.
    // An area wholly off the screen gives an empty picture, and so does a failed read.
    Picture picture;
    const int screenWidth = DisplayWidth(display, DefaultScreen(display));
    const int screenHeight = DisplayHeight(display, DefaultScreen(display));
    const int x = std::max(0, left), y = std::max(0, top);
    const int right = std::min(left + width, screenWidth), bottom = std::min(top + height, screenHeight);
    if (right <= x || bottom <= y)
        return picture;
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(right - x),
        static_cast<unsigned>(bottom - y), AllPlanes, ZPixmap);
    if (!image)
        return picture;
    // each channel's place in a pixel, found once: the server's pixels read as 32-bit words in its
    // byte order where it has them so (the common case), through the library's reader otherwise
    struct Channel
    {
        int shift = 0;
        unsigned long mask = 0; ///< shifted down
    };
    // Splits a channel's mask into its place and its width: 0x00FF0000 becomes shift 16 and mask
    // 0xFF. A mask of zero must skip the loop, which would never find a set bit.
    const auto channelOf = [](unsigned long mask) {
        Channel c;
        if (mask != 0) {
            while ((mask & 1) == 0) {
                mask >>= 1;
                ++c.shift;
            }
            c.mask = mask;
        }
        return c;
    };
    const Channel red = channelOf(image->red_mask), green = channelOf(image->green_mask), blue = channelOf(image->blue_mask);
    const auto level = [](unsigned long pixel, const Channel& c) -> std::uint32_t {
        if (c.mask == 0)
            return 0;
        const unsigned long value = pixel >> c.shift & c.mask;
        // Scales narrower channels to 0..255: of 5 bits, 31 becomes 255 and 16 becomes 16 * 255 /
        // 31 = 131.
        return static_cast<std::uint32_t>(c.mask == 0xFF ? value : value * 255 / c.mask);
    };
    const auto colour = [&](unsigned long pixel) {
        return 0xFF000000u | level(pixel, red) << 16 | level(pixel, green) << 8 | level(pixel, blue);
    };
    picture.width = right - x;
    picture.height = bottom - y;
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    std::size_t at = 0;
    if (image->format == ZPixmap && image->bits_per_pixel == 32) {
        const bool lowFirst = image->byte_order == LSBFirst;
        for (int row = 0; row < picture.height; ++row) {
            // Each row starts from the image's own line length, since the server may pad lines
            // beyond the pixels.
            const auto* bytes = reinterpret_cast<const unsigned char*>(image->data) + static_cast<std::ptrdiff_t>(row) * image->bytes_per_line;
            for (int column = 0; column < picture.width; ++column, bytes += 4) {
                // Puts the word together byte by byte in the server's order, so the result does
                // not depend on the byte order of this machine.
                const unsigned long pixel = lowFirst
                    ? bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<unsigned long>(bytes[3]) << 24
                    : bytes[3] | bytes[2] << 8 | bytes[1] << 16 | static_cast<unsigned long>(bytes[0]) << 24;
                picture.pixels[at++] = colour(pixel);
            }
        }
    } else {
        for (int row = 0; row < picture.height; ++row)
            for (int column = 0; column < picture.width; ++column)
                picture.pixels[at++] = colour(XGetPixel(image, column, row));
    }
    XDestroyImage(image);
    return picture;
}

std::filesystem::path screenshotPath(const std::string& name)
{
    return std::filesystem::path(QOR_SCREENSHOT_DIR) / (name + ".png");
}

// Gives the largest difference among red, green and blue and leaves alpha out: 0xFF102030 against
// 0xFF122A30 differs by 2, 10 and 0, so the answer is 10. The casts to int come before the
// subtraction, which would wrap around in unsigned arithmetic.
int channelDistance(std::uint32_t a, std::uint32_t b)
{
    int worst = 0;
    for (int shift : { 0, 8, 16 }) {
        const int d = std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
        worst = std::max(worst, d);
    }
    return worst;
}

} // namespace

Picture XSession::pixels(const XWindow& window)
{
    return readScreen(impl_->display, window.x, window.y, window.width, window.height);
}

Picture XSession::settledPixels(const XWindow& window, std::chrono::milliseconds timeout)
{
    return settledPixels(window, 0, 0, window.width, window.height, timeout);
}

// Returns the last picture taken even when the time ran out before it came to rest; settled is the
// call that tells the two apart.
Picture XSession::settledPixels(
    const XWindow& window, int x, int y, int width, int height, std::chrono::milliseconds timeout)
{
    Picture shown;
    settle(window, x, y, width, height, 0, timeout, &shown);
    return shown;
}

// Up to `moving` pixels may differ from one look to the next, which leaves room for something
// small that keeps changing.
bool XSession::settled(const XWindow& window, std::size_t moving, std::chrono::milliseconds timeout)
{
    return settle(window, 0, 0, window.width, window.height, moving, timeout, nullptr);
}

// Each round lets the program handle its input, reads the area and compares it with the round
// before. The picture has settled after two alike comparisons in a row and 300 ms since the last
// change: the time outlasts transitions, the count makes sure that a slow program has been looked
// at often enough. At least one look is taken, even with no time left.
bool XSession::settle(const XWindow& window, int x, int y, int width, int height, std::size_t moving,
    std::chrono::milliseconds timeout, Picture* shown)
{
    // Longer than any of the toolkit's transitions (a fade, a check mark drawn in): one that is
    // under way changes the picture within it while the program answers.
    constexpr std::chrono::milliseconds still(300);
    const auto end = std::chrono::steady_clock::now() + timeout;
    Picture last;
    int alike = 0;
    auto since = std::chrono::steady_clock::now();
    const auto differing = [](const Picture& a, const Picture& b) {
        // An empty picture or a change of size counts as the greatest possible difference. The
        // first look has an empty one to compare with and so starts the count at zero, and an area
        // off the screen does not settle.
        if (a.pixels.empty() || a.width != b.width || a.height != b.height)
            return std::numeric_limits<std::size_t>::max();
        std::size_t count = 0;
        for (std::size_t i = 0; i < a.pixels.size(); ++i)
            count += a.pixels[i] != b.pixels[i];
        return count;
    };
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        // The answer is not needed: a program that does not reply uses up the time left, and the
        // look after it is then the last.
        inputHandled(window, std::max(left, std::chrono::milliseconds(0)));
        Picture now = readScreen(impl_->display, window.x + x, window.y + y, width, height);
        const auto at = std::chrono::steady_clock::now();
        if (differing(now, last) <= moving) {
            ++alike;
        } else {
            alike = 0;
            since = at;
        }
        const bool done = alike >= 2 && at - since >= still;
        if (done || at >= end) {
            // After a timeout, names the smallest rectangle around the pixels that differ between
            // the last two looks, relative to the window. With pictures of different sizes there
            // is nothing to compare.
            if (!done && now.width == last.width && now.height == last.height) {
                // where it still changes, for the failure this may lead to
                int left = now.width, top = now.height, right = -1, bottom = -1;
                for (int row = 0; row < now.height; ++row)
                    for (int column = 0; column < now.width; ++column)
                        if (now.at(column, row) != last.at(column, row)) {
                            left = std::min(left, column), right = std::max(right, column);
                            top = std::min(top, row), bottom = std::max(bottom, row);
                        }
                if (right >= 0)
                    std::fprintf(stderr, "the picture of \"%s\" still changes at %d,%d-%d,%d\n", window.title.c_str(),
                        x + left, y + top, x + right, y + bottom);
            }
            if (shown)
                *shown = std::move(now);
            return done;
        }
        last = std::move(now);
        // the toolkit paints at its frame rate after it has handled what came
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
}

Picture XSession::grabScreen()
{
    Display* display = impl_->display;
    return readScreen(display, 0, 0, DisplayWidth(display, DefaultScreen(display)),
        DisplayHeight(display, DefaultScreen(display)));
}

bool XSession::screenshot(const XWindow& window, const std::string& name)
{
    return saveScreenshot(pixels(window), shotName(name));
}

bool XSession::screenshot(const std::string& name)
{
    return saveScreenshot(grabScreen(), shotName(name));
}

std::string XSession::shotName(const std::string& name)
{
    // the run with a window manager keeps its pictures beside those of the run without
    return windowManager().empty() ? name : name + "-wm";
}

bool saveScreenshot(const Picture& picture, const std::string& name)
{
    return !picture.pixels.empty() && writePng(picture, screenshotPath(name));
}

// libpng's simplified reader converts to the format set here, so greyscale and palette files
// arrive as the same colour words as a screen picture. The version has to be filled in before the
// first call, and the size is known only after it. Throws when the file cannot be opened or
// decoded.
Picture readPng(const std::filesystem::path& path)
{
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        throw std::runtime_error("cannot read " + path.string());
    image.format = PNG_FORMAT_BGRA; // 0xAARRGGBB words on a little-endian machine
    Picture picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    if (!png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        throw std::runtime_error("cannot decode " + path.string());
    }
    return picture;
}

// Reports failure by its result instead of throwing. An error in making the folders is not looked
// at, because the write that follows then fails and says so.
bool writePng(const Picture& picture, const std::filesystem::path& path)
{
    if (picture.width <= 0 || picture.height <= 0
        || picture.pixels.size() < static_cast<std::size_t>(picture.width) * picture.height)
        return false;
    std::error_code error;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), error);
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_BGRA;
    return png_image_write_to_file(&image, path.c_str(), 0, picture.pixels.data(), 0, nullptr) != 0;
}

// Alpha is ignored and a difference equal to the tolerance still passes. Pictures of different
// sizes are never alike.
bool looksAlike(const Picture& a, const Picture& b, int tolerance)
{
    if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size())
        return false;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        if (channelDistance(a.pixels[i], b.pixels[i]) > tolerance)
            return false;
    return true;
}

// Searches row by row from the top left and returns the centre of the first match: a 16x16 icon
// found at (40, 10) gives (48, 18). An icon without opaque pixels, or one larger than the screen
// picture, gives nothing.
std::optional<std::pair<int, int>> findImage(const Picture& screen, const Picture& icon, int tolerance)
{
    // Opaque and fully transparent pixels; the edges in between blend with whatever lies behind.
    std::vector<std::pair<int, int>> opaque, clear;
    for (int y = 0; y < icon.height; ++y)
        for (int x = 0; x < icon.width; ++x) {
            const std::uint32_t alpha = icon.at(x, y) >> 24;
            if (alpha == 0xFF)
                opaque.emplace_back(x, y);
            else if (alpha == 0)
                clear.emplace_back(x, y);
        }
    if (opaque.empty())
        return std::nullopt;
    const auto at = [&](int left, int top, const std::pair<int, int>& p) {
        return screen.at(left + p.first, top + p.second);
    };
    const auto drawn = [&](int left, int top) {
        for (const auto& p : opaque)
            if (channelDistance(icon.at(p.first, p.second), at(left, top, p)) > tolerance)
                return false;
        return true;
    };
    // Measures each pixel against the first of the set, which therefore must not be empty;
    // recoloured tests clear first, and opaque is known to have entries by then.
    const auto uniform = [&](int left, int top, const std::vector<std::pair<int, int>>& set) {
        const std::uint32_t first = at(left, top, set.front());
        for (const auto& p : set)
            if (channelDistance(first, at(left, top, p)) > tolerance)
                return false;
        return true;
    };
    // Finds an icon whose shape is drawn in a single other colour, as themes do with symbolic
    // icons: the opaque places share one colour, the transparent ones another, and the two are
    // more than 64 apart in some channel. Without transparent pixels there is no shape to
    // recognise, so only drawn can match.
    const auto recoloured = [&](int left, int top) {
        // The contrast first: most places are plain background.
        return !clear.empty() && channelDistance(at(left, top, opaque.front()), at(left, top, clear.front())) > 64
            && uniform(left, top, opaque) && uniform(left, top, clear);
    };
    for (int top = 0; top + icon.height <= screen.height; ++top)
        for (int left = 0; left + icon.width <= screen.width; ++left)
            if (drawn(left, top) || recoloured(left, top))
                return std::make_pair(left + icon.width / 2, top + icon.height / 2);
    return std::nullopt;
}

// Takes the grab on a connection of its own, because a grab belongs to one client: to the session
// and to the program it is another client's. Without a display, or when the server refuses,
// nothing is held, and callers ask held() before relying on it.
PointerHeldElsewhere::PointerHeldElsewhere()
    : display_(XOpenDisplay(std::getenv("DISPLAY")))
{
    auto* display = static_cast<Display*>(display_);
    if (!display)
        return;
    held_ = XGrabPointer(display, DefaultRootWindow(display), False, 0, GrabModeAsync, GrabModeAsync, None,
                None, CurrentTime)
        == GrabSuccess;
    XSync(display, False);
}

PointerHeldElsewhere::~PointerHeldElsewhere()
{
    let();
}

// Can be called early and again: the null display_ makes the destructor's later call do nothing.
// The sync makes sure the server has let the pointer go before the connection closes.
void PointerHeldElsewhere::let()
{
    auto* display = static_cast<Display*>(display_);
    if (!display)
        return;
    XUngrabPointer(display, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
    display_ = nullptr;
    held_ = false;
}

// An empty text means success, otherwise it says what went wrong. The grab lasts until the
// function returns, so the program handles the key while the pointer is still held. With held as
// false the same steps run after the pointer has been let go.
std::string keyWithPointerHeldElsewhere(
    XSession& screen, const XWindow& window, const std::string& chord, bool held)
{
    PointerHeldElsewhere elsewhere;
    if (!held)
        elsewhere.let();
    else if (!elsewhere.held())
        return "the pointer could not be held";
    screen.key(chord);
    return screen.inputHandled(window) ? std::string() : "the program did not handle the key";
}

} // namespace qor::testing
