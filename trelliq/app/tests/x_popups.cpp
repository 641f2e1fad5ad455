// Reads where the X server shows the program's popup windows (menus), which the toolkit does not
// tell (kept apart: Xlib's macros clash with the test framework's names).
#include "trelliq/app/tests/x_popups.h"

#include <X11/Xlib.h>

std::vector<PopupRect> viewablePopups()
{
    std::vector<PopupRect> out;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return out;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int n = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n; ++i) {
            XWindowAttributes a;
            if (XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable && a.override_redirect
                && a.width > 8 && a.height > 8)
                out.push_back(PopupRect { a.x, a.y, a.width, a.height });
        }
        if (children)
            XFree(children);
    }
    XCloseDisplay(display);
    return out;
}
