// Reads the X server's top-level windows for the end-to-end test (kept apart: Xlib's macros clash
// with the test framework's names).
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <sys/types.h>

namespace {

// A window the toolkit marked as a dialog (a message box), not a main window.
bool isDialog(Display* display, Window window)
{
    const Atom typeAtom = XInternAtom(display, "_NET_WM_WINDOW_TYPE", True);
    const Atom dialogAtom = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", True);
    if (typeAtom == None || dialogAtom == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    bool dialog = false;
    if (XGetWindowProperty(
            display, window, typeAtom, 0, 8, False, XA_ATOM, &type, &format, &items, &after, &data)
            == Success
        && data) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < items; ++i)
            dialog = dialog || atoms[i] == dialogAtom;
        XFree(data);
    }
    return dialog;
}

} // namespace

// Viewable top-level windows on the X server whose _NET_WM_PID is `pid`, dialogs left out.
int viewableWindowsOf(pid_t pid)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return -1;
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    int count = 0;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int n = 0;
    if (pidAtom != None && XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n; ++i) {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable
                || isDialog(display, children[i]))
                continue;
            Atom type = None;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                    &items, &after, &data)
                    == Success
                && data) {
                if (format == 32 && items == 1
                    && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid)
                    ++count;
                XFree(data);
            }
        }
        if (children)
            XFree(children);
    }
    XCloseDisplay(display);
    return count;
}
