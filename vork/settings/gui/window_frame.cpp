// The manager's frame read from the X server. The toolkit's own functions come from the toolkit
// library the process has loaded already (looked up, not compiled against: no toolkit development
// package is needed); the X requests go over the toolkit's own display connection.
#include "vork/settings/gui/window_frame.h"

#include <wx/display.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <optional>
#include <thread>
#include <vector>

namespace vork {

namespace {

struct Allocation
{
    int x, y, width, height;
};

// The few toolkit functions used here; all null when one of them is missing.
struct Toolkit
{
    int (*realized)(void*) = nullptr;
    int (*mapped)(void*) = nullptr;
    void (*realize)(void*) = nullptr;
    void* (*gdkWindow)(void*) = nullptr;
    void (*getAllocation)(void*, Allocation*) = nullptr;
    void (*setAllocation)(void*, const Allocation*) = nullptr;
    void (*requestedSize)(void*, int*, int*) = nullptr;
    void (*resize)(void*, int, int) = nullptr;
    unsigned long (*xid)(void*) = nullptr;
    int (*visible)(void*) = nullptr;
    unsigned long (*connect)(void*, const char*, void (*)(), void*, void (*)(void*, void*), int) = nullptr;
    void (*disconnect)(void*, unsigned long) = nullptr;
    void (*requestedPlace)(void*, int*, int*) = nullptr;
    void (*placeServerWindow)(void*, int, int, int, int) = nullptr;
    void (*queueResize)(void*) = nullptr;

    bool complete() const
    {
        return realized && mapped && realize && gdkWindow && getAllocation && setAllocation && requestedSize && resize
            && xid && visible && connect && disconnect && requestedPlace && placeServerWindow && queueResize;
    }
};

template <typename Function>
void lookUp(Function& function, const char* name)
{
    function = reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

const Toolkit* toolkit()
{
    static const Toolkit found = [] {
        Toolkit t;
        lookUp(t.realized, "gtk_widget_get_realized");
        lookUp(t.mapped, "gtk_widget_get_mapped");
        lookUp(t.realize, "gtk_widget_realize");
        lookUp(t.gdkWindow, "gtk_widget_get_window");
        lookUp(t.getAllocation, "gtk_widget_get_allocation");
        lookUp(t.setAllocation, "gtk_widget_set_allocation");
        lookUp(t.requestedSize, "gtk_window_get_size");
        lookUp(t.resize, "gtk_window_resize");
        lookUp(t.xid, "gdk_x11_window_get_xid");
        lookUp(t.visible, "gtk_widget_get_visible");
        lookUp(t.connect, "g_signal_connect_data");
        lookUp(t.disconnect, "g_signal_handler_disconnect");
        lookUp(t.requestedPlace, "gtk_window_get_position");
        lookUp(t.placeServerWindow, "gdk_window_move_resize");
        lookUp(t.queueResize, "gtk_widget_queue_resize");
        return t;
    }();
    return found.complete() ? &found : nullptr;
}

Display* xDisplay()
{
    const wxDisplayInfo info = wxGetDisplayInfo();
    return info.type == wxDisplayX11 ? static_cast<Display*>(info.dpy) : nullptr;
}

// The 32-bit items of a window's property (none when it is not there).
std::vector<unsigned long> cardinals(Display* display, Window window, const char* name, Atom type)
{
    std::vector<unsigned long> items;
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(display, name, False);
    if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actual, &format, &count, &after, &data)
            == Success
        && data) {
        if (format == 32) {
            const auto* values = reinterpret_cast<const unsigned long*>(data);
            items.assign(values, values + count);
        }
        XFree(data);
    }
    return items;
}

// The manager's check window on the root, pointing at itself; 0 when none runs.
Window managerWindow(Display* display)
{
    const Window root = DefaultRootWindow(display);
    const std::vector<unsigned long> check = cardinals(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (check.size() != 1 || check[0] == 0)
        return 0;
    const std::vector<unsigned long> self = cardinals(display, check[0], "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    return self.size() == 1 && self[0] == check[0] ? check[0] : 0;
}

bool managerAnswers(Display* display, const char* request)
{
    const Atom wanted = XInternAtom(display, request, False);
    for (unsigned long atom : cardinals(display, DefaultRootWindow(display), "_NET_SUPPORTED", XA_ATOM))
        if (atom == wanted)
            return true;
    return false;
}

// The X window of a top-level window, realized first when `realize` asks for it; 0 when there is
// none (yet).
// The toolkit lays a window out (a size event) before it first shows only when it realizes the window
// there itself. For a window realized earlier the layout is made at the same point: the window's
// "check-resize", whose own handler runs last, comes as the showing begins and before the window
// places its children.
struct FirstLayout
{
    wxWeakRef<wxTopLevelWindow> window;
    unsigned long handler = 0;
};

// Puts the server window of a top-level window not shown yet where and as large as the toolkit asks
// for it. The toolkit configures it only as the window shows, and not when the size asked for is
// the window's allocation already; meanwhile it lays the window out at the size the server last
// reported for it (a pixel or two after a realizing) whenever the server reports one.
void placeOnServerAsRequested(const Toolkit& gtk, void* widget)
{
    void* gdk = gtk.gdkWindow(widget);
    if (!gdk)
        return;
    int width = 0, height = 0, x = 0, y = 0;
    gtk.requestedSize(widget, &width, &height);
    gtk.requestedPlace(widget, &x, &y);
    gtk.placeServerWindow(gdk, x, y, std::max(width, 1), std::max(height, 1));
}

void layOutAsItShows(void* container, void* data)
{
    const Toolkit* gtk = toolkit();
    auto* pending = static_cast<FirstLayout*>(data);
    if (!gtk || !gtk->visible(container) || gtk->mapped(container))
        return; // not showing yet
    // the window's children are placed in its allocation before the manager has answered its size:
    // the allocation a realizing left (a pixel or two) becomes the size it asks for, as the toolkit's
    // own realizing at the showing would make it
    int width = 0, height = 0;
    gtk->requestedSize(container, &width, &height);
    Allocation allocation {};
    gtk->getAllocation(container, &allocation);
    if (allocation.width < width || allocation.height < height) {
        allocation = Allocation { 0, 0, width, height };
        gtk->setAllocation(container, &allocation);
    }
    // the server window as large as that allocation, and, for a window that waited hidden with no
    // layout pending, the whole window laid out afresh in it
    placeOnServerAsRequested(*gtk, container);
    gtk->queueResize(container);
    if (wxTopLevelWindow* window = pending->window.get())
        window->SendSizeEvent();
    gtk->disconnect(container, pending->handler); // deletes `pending`
}

void forgetFirstLayout(void* data, void*)
{
    delete static_cast<FirstLayout*>(data);
}

Window xWindowOf(const Toolkit& gtk, wxTopLevelWindow* window, bool realize)
{
    void* widget = window->GetHandle();
    if (!widget)
        return 0;
    if (!gtk.realized(widget)) {
        if (!realize)
            return 0;
        // as the toolkit itself realizes a window it has not shown: an allocation other than the
        // initial 1 x 1 keeps the realizing from laying the window out at its least size
        Allocation allocation {};
        gtk.getAllocation(widget, &allocation);
        const bool initial = allocation.width == 1;
        if (initial) {
            allocation.width = 2;
            gtk.setAllocation(widget, &allocation);
        }
        gtk.realize(widget);
        if (initial) {
            allocation.width = 1;
            gtk.setAllocation(widget, &allocation);
        }
        placeOnServerAsRequested(gtk, widget);
        auto* pending = new FirstLayout { wxWeakRef<wxTopLevelWindow>(window), 0 };
        pending->handler = gtk.connect(widget, "check-resize", reinterpret_cast<void (*)()>(&layOutAsItShows), pending,
            &forgetFirstLayout, 0);
    }
    void* gdk = gtk.gdkWindow(widget);
    return gdk ? gtk.xid(gdk) : 0;
}

bool readEdges(Display* display, Window window, FrameEdges& edges)
{
    const std::vector<unsigned long> items = cardinals(display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    if (items.size() != 4)
        return false;
    edges = FrameEdges { int(items[0]), int(items[1]), int(items[2]), int(items[3]) };
    return true;
}

// The rectangle of the root's child that holds the window (the manager's frame, or the window
// itself when nothing frames it).
std::optional<wxRect> outerOnServer(Display* display, Window window)
{
    const Window rootWindow = DefaultRootWindow(display);
    Window top = window;
    for (;;) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, top, &root, &parent, &children, &count))
            return std::nullopt;
        if (children)
            XFree(children);
        if (parent == rootWindow || parent == 0)
            break;
        top = parent;
    }
    XWindowAttributes frame;
    if (!XGetWindowAttributes(display, top, &frame))
        return std::nullopt;
    return wxRect(frame.x, frame.y, frame.width + 2 * frame.border_width, frame.height + 2 * frame.border_width);
}

// What was seen of a window on the server while it showed: the manager withdraws the frame (and
// may clear the edges it wrote) once the window hides, but a hidden window's place and frame are
// still asked for (a dialog keeps its place after it closes, shows again with the same frame).
struct Seen
{
    bool tracked = false;
    std::optional<wxRect> outer;
    std::optional<FrameEdges> edges;
};

std::map<const wxTopLevelWindow*, Seen>& seenWindows()
{
    static std::map<const wxTopLevelWindow*, Seen> windows;
    return windows;
}

// The window's rectangle and frame edges where the server shows it, remembered; nothing when it
// does not show.
std::optional<wxRect> measureShown(const Toolkit& gtk, Display* display, wxTopLevelWindow* window);

void track(wxTopLevelWindow* window)
{
    Seen& seen = seenWindows()[window];
    if (seen.tracked)
        return;
    seen.tracked = true;
    auto remeasure = [window](wxEvent& event) {
        event.Skip();
        if (const Toolkit* gtk = toolkit())
            if (Display* display = xDisplay())
                measureShown(*gtk, display, window);
    };
    window->Bind(wxEVT_MOVE, remeasure);
    window->Bind(wxEVT_SIZE, remeasure);
    window->Bind(wxEVT_DESTROY, [window](wxWindowDestroyEvent& event) {
        event.Skip();
        if (event.GetEventObject() == window)
            seenWindows().erase(window);
    });
}

// A hidden window the program has put elsewhere stands where it was put, not where it last showed.
void forgetShownPlace(wxTopLevelWindow* window)
{
    auto it = seenWindows().find(window);
    if (it != seenWindows().end() && !(window->IsShown() && toolkit() && toolkit()->mapped(window->GetHandle())))
        it->second.outer.reset();
}

std::optional<wxRect> measureShown(const Toolkit& gtk, Display* display, wxTopLevelWindow* window)
{
    if (!window->IsShown() || !gtk.mapped(window->GetHandle()))
        return std::nullopt;
    const Window xwindow = xWindowOf(gtk, window, false);
    const std::optional<wxRect> outer = xwindow ? outerOnServer(display, xwindow) : std::nullopt;
    XWindowAttributes attributes;
    Window child = 0;
    int x = 0, y = 0;
    if (!outer || !XGetWindowAttributes(display, xwindow, &attributes)
        || !XTranslateCoordinates(display, xwindow, DefaultRootWindow(display), 0, 0, &x, &y, &child))
        return std::nullopt;
    Seen& seen = seenWindows()[window];
    seen.outer = outer;
    const FrameEdges edges { x - outer->x, outer->GetRight() + 1 - (x + attributes.width), y - outer->y,
        outer->GetBottom() + 1 - (y + attributes.height) };
    // a window not framed yet is its own outer rectangle: its frame is still to come
    if (edges.size() != wxSize(0, 0) || !seen.edges)
        seen.edges = edges;
    return outer;
}

} // namespace

bool windowManagerRuns()
{
    Display* display = xDisplay();
    return display && managerWindow(display) != 0;
}

namespace {

// The edges as frameEdges finds them, the toolkit's guess left as it is.
FrameEdges askedEdges(wxTopLevelWindow* window)
{
    FrameEdges edges;
    const Toolkit* gtk = toolkit();
    Display* display = xDisplay();
    if (!window || !gtk || !display || !managerWindow(display))
        return edges;
    track(window);
    const Window xwindow = xWindowOf(*gtk, window, true);
    if (!xwindow)
        return edges;
    Seen& seen = seenWindows()[window];
    if (seen.edges && seen.edges->size() != wxSize(0, 0))
        return *seen.edges;
    // edges of 0 may be what the manager left on a window it has withdrawn: asked again
    if (readEdges(display, xwindow, edges) && edges.size() != wxSize(0, 0)) {
        seen.edges = edges;
        return edges;
    }
    if (!managerAnswers(display, "_NET_REQUEST_FRAME_EXTENTS"))
        return FrameEdges();
    XDeleteProperty(display, xwindow, XInternAtom(display, "_NET_FRAME_EXTENTS", False));
    if (!window->HasFlag(wxRESIZE_BORDER)) {
        // the manager frames a window of a fixed size differently (no handle to resize it by): the
        // fixed size is stated now, as the toolkit states it when the window shows
        int width = 0, height = 0;
        gtk->requestedSize(window->GetHandle(), &width, &height);
        if (XSizeHints* hints = XAllocSizeHints()) {
            long supplied = 0;
            XGetWMNormalHints(display, xwindow, hints, &supplied);
            hints->flags |= PMinSize | PMaxSize;
            hints->min_width = hints->max_width = width;
            hints->min_height = hints->max_height = height;
            XSetWMNormalHints(display, xwindow, hints);
            XFree(hints);
        }
    }
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = xwindow;
    event.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    event.xclient.format = 32;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureNotifyMask | SubstructureRedirectMask, &event);
    // the manager writes the answer on the window; a manager that does not is given a second
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    do {
        XSync(display, False);
        if (readEdges(display, xwindow, edges)) {
            seen.edges = edges;
            return edges;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (std::chrono::steady_clock::now() < end);
    return FrameEdges();
}

// Makes the toolkit's guess of the frame around a window that has not shown yet `edges`, the
// window's own area left as it is; false when there is nothing to take (no toolkit, a window
// shown, no frame, the guess right already).
bool takeGuess(wxTopLevelWindow* window, const FrameEdges& edges)
{
    if (!window || !toolkit() || window->IsShown() || edges.size() == wxSize(0, 0))
        return false;
#ifdef __WXGTK__
    auto& guess = window->m_decorSize;
    if (FrameEdges { guess.left, guess.right, guess.top, guess.bottom } == edges)
        return false;
    guess.left = edges.left;
    guess.right = edges.right;
    guess.top = edges.top;
    guess.bottom = edges.bottom;
    // the toolkit hands the window's least and greatest sizes on less its guess of the frame, as it
    // was when they were set: handed on again with the real one
    if (window->GetMinSize() != wxDefaultSize || window->GetMaxSize() != wxDefaultSize)
        window->SetSizeHints(window->GetMinSize(), window->GetMaxSize());
#ifdef __WXGTK3__
    // a size its sizer fits is a client size: the toolkit makes its least size and its size from
    // it by the guess only as the window shows; made now, by the real frame
    window->GTKUpdateClientSizeIfNecessary();
#endif
    forgetShownPlace(window);
    return true;
#else
    return false;
#endif
}

// The window's own area as large as the toolkit's record of its outer size less its guess of the
// frame: the toolkit sizes it only when that record changes.
void ownAreaByRecord(wxTopLevelWindow* window)
{
    const Toolkit* gtk = toolkit();
    if (!gtk || window->IsShown())
        return;
#ifdef __WXGTK__
    const auto& guess = window->m_decorSize;
    const wxSize own = window->GetSize() - wxSize(guess.left + guess.right, guess.top + guess.bottom);
    int width = 0, height = 0;
    gtk->requestedSize(window->GetHandle(), &width, &height);
    if (wxSize(width, height) != own)
        gtk->resize(window->GetHandle(), std::max(own.x, 1), std::max(own.y, 1));
#endif
}

// Makes the toolkit's guess of the frame around a window that has not shown yet `edges`, the `kept`
// size staying as it was given.
void takeEdges(wxTopLevelWindow* window, const FrameEdges& edges, KeptSize kept)
{
    if (!window)
        return;
    const wxSize client = window->GetClientSize();
    if (!takeGuess(window, edges))
        return;
    if (kept == KeptSize::Client)
        window->SetSize(client + edges.size()); // the toolkit's record of the outer size changes
    // the record stays (or has just changed): the window's own area is sized by it
    ownAreaByRecord(window);
}

} // namespace

FrameEdges frameEdges(wxTopLevelWindow* window)
{
    // The toolkit takes the manager's answer in only as its loop next runs: a window still hidden
    // then would be sized by it once more, after it was sized by the real frame here already. The
    // answer is its guess from now on, the window's own area staying as it was made.
    const FrameEdges edges = askedEdges(window);
    takeEdges(window, edges, KeptSize::Client);
    return edges;
}

wxRect outerRect(wxTopLevelWindow* window)
{
    if (!window)
        return wxRect();
    const Toolkit* gtk = toolkit();
    Display* display = xDisplay();
    if (!gtk || !display || !managerWindow(display))
        return window->GetRect();
    const Window xwindow = xWindowOf(*gtk, window, false);
    if (!xwindow)
        return window->GetRect();
    track(window);
    // where the server has the window and the frame holding it now: the toolkit's record, and the
    // edges the manager writes on the window, can still be a step behind
    if (const std::optional<wxRect> shown = measureShown(*gtk, display, window))
        return *shown;
    const Seen& seen = seenWindows()[window];
    if (seen.outer)
        return *seen.outer;
    // the frame's edges as they were learnt for it; what the manager left on the window is not
    // trusted once the window has hidden
    if (!seen.edges)
        return window->GetRect();
    const FrameEdges edges = *seen.edges;
    // not shown: where it was put or last stood, at the size it asks for with the frame the
    // manager has named
    int width = 0, height = 0;
    gtk->requestedSize(window->GetHandle(), &width, &height);
    return wxRect(window->GetPosition(), wxSize(width, height) + edges.size());
}

namespace {

// The toolkit sizes a window's own area by its guess of the frame: sized again by the real frame.
void sizeByTheRealFrame(wxTopLevelWindow* window, const wxSize& outer)
{
    const Toolkit* gtk = toolkit();
    if (!gtk || !windowManagerRuns())
        return;
    const FrameEdges edges = askedEdges(window);
    takeEdges(window, edges, KeptSize::Outer);
    const wxSize own = outer - edges.size();
    int width = 0, height = 0;
    gtk->requestedSize(window->GetHandle(), &width, &height);
    if (wxSize(width, height) != own)
        window->SetSize(outer.x + own.x - width, outer.y + own.y - height);
}

} // namespace

void setOuterRect(wxTopLevelWindow* window, const wxRect& outer)
{
    if (!window)
        return;
    window->SetSize(outer);
    forgetShownPlace(window);
    sizeByTheRealFrame(window, outer.GetSize());
}

void setOuterSize(wxTopLevelWindow* window, const wxSize& outer)
{
    if (!window)
        return;
    window->SetSize(outer);
    forgetShownPlace(window);
    sizeByTheRealFrame(window, outer);
}

void trustRealFrame(wxTopLevelWindow* window, KeptSize kept)
{
    if (window && !window->IsShown())
        takeEdges(window, askedEdges(window), kept);
}

void setClientSizeByRealFrame(wxTopLevelWindow* window, const wxSize& client)
{
    if (!window)
        return;
    const bool taken = !window->IsShown() && takeGuess(window, askedEdges(window));
    window->SetClientSize(client);
    if (taken)
        ownAreaByRecord(window);
}

void moveOuter(wxTopLevelWindow* window, const wxPoint& corner)
{
    if (!window)
        return;
    window->Move(corner);
    forgetShownPlace(window);
}

wxRect workAreaFor(const wxRect& rect)
{
    int index = wxDisplay::GetFromPoint(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
    if (index == wxNOT_FOUND)
        index = wxDisplay::GetFromPoint(rect.GetTopLeft());
    return wxDisplay(index == wxNOT_FOUND ? 0u : unsigned(index)).GetClientArea();
}

void centreOuterOn(wxTopLevelWindow* window, wxWindow* over)
{
    if (!window)
        return;
    frameEdges(window); // known before it shows, so that its own size counts its frame
    const wxRect own = outerRect(window);
    wxRect under = wxDisplay(0u).GetClientArea();
    if (auto* top = dynamic_cast<wxTopLevelWindow*>(over); top && top != window)
        under = outerRect(top);
    else if (over && over != window)
        under = over->GetScreenRect();
    const wxRect area = workAreaFor(under);
    int x = under.x + (under.width - own.width) / 2;
    int y = under.y + (under.height - own.height) / 2;
    x = std::max(area.x, std::min(x, area.GetRight() + 1 - own.width));
    y = std::max(area.y, std::min(y, area.GetBottom() + 1 - own.height));
    moveOuter(window, wxPoint(x, y));
}

} // namespace vork
