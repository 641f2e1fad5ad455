// Reads a window's start-up state hint from the X server. Kept apart: the X headers define very
// common names.
#include "editor/app/tests/window_state_hint.h"

#include <wx/toplevel.h>
#include <wx/utils.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>

namespace editor::testing {
namespace {

// The first window at or under parent named title, or 0.
Window findNamed(Display* display, Window parent, const std::string& title)
{
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
            if (title == name)
                found = children[i];
            XFree(name);
        }
        if (!found)
            found = findNamed(display, children[i], title);
    }
    if (children)
        XFree(children);
    return found;
}

} // namespace

int AsksToAppearMinimised(const wxTopLevelWindow& window)
{
    auto* display = static_cast<Display*>(wxGetDisplay());
    if (!display)
        return -1;
    XSync(display, False);
    const Window x = findNamed(display, DefaultRootWindow(display), window.GetTitle().utf8_string());
    if (!x)
        return -1;
    XWMHints* hints = XGetWMHints(display, x);
    const bool iconic = hints && (hints->flags & StateHint) && hints->initial_state == IconicState;
    if (hints)
        XFree(hints);
    return iconic ? 1 : 0;
}

} // namespace editor::testing
