// Window geometry text: writing, restoring, and the record of each tracked window's normal rectangle.
#include "vork/settings/gui/window_geometry.h"

#include "vork/base/format.h"
#include "vork/settings/gui/window_frame.h"
#include "vork/settings/settings_property.h"

#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include <algorithm>
#include <map>
#include <set>

namespace vork {

namespace {

// One tracked window's normal rectangle as recordNormal last saw it, with the one before it.
// windowGeometryText writes `current` for an iconized or maximized window, and the maximize
// handler in trackNormalGeometry falls back on `previous`.
struct NormalRect
{
    wxRect current;
    wxRect previous; // before the last change: a size event can come before the maximized state
};

std::map<const wxWindow*, NormalRect>& normalRects()
{
    static std::map<const wxWindow*, NormalRect> rects;
    return rects;
}

// A rectangle seen while maximized or iconized is no normal one, so it is dropped. An unchanged
// rectangle is dropped too, since shifting it would overwrite `previous` with a copy of `current`.
void recordNormal(wxTopLevelWindow* window)
{
    if (window->IsMaximized() || window->IsIconized())
        return;
    NormalRect& r = normalRects()[window];
    wxRect now = outerRect(window);
    if (now != r.current) {
        r.previous = r.current;
        r.current = now;
    }
}

// Dialogs that restoreWindowGeometry put at a kept place, each until it goes or is restored again.
std::set<const wxWindow*>& keptPlaces()
{
    static std::set<const wxWindow*> windows;
    return windows;
}

// The set holds bare pointers as keys, so an entry has to go with its window: a later window at
// the same address would otherwise count as restored.
void markKeptPlace(wxWindow* window, bool kept)
{
    if (!kept) {
        keptPlaces().erase(window);
        return;
    }
    if (!keptPlaces().insert(window).second)
        return;
    // Destroy events of child windows propagate up to this handler, hence the test of the event
    // object.
    window->Bind(wxEVT_DESTROY, [window](wxWindowDestroyEvent& event) {
        event.Skip();
        if (event.GetEventObject() == window)
            keptPlaces().erase(window);
    });
}

} // namespace

bool isKeepablePlace(int x, int y, int width, int height)
{
    if (x == 0 && y == 0)
        return false;
    // An empty rectangle has its right edge left of its corner, so each side counts as at least 1
    // for the containment test.
    const wxRect rect(x, y, std::max(width, 1), std::max(height, 1));
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i)
        if (wxDisplay(i).GetClientArea().Contains(rect))
            return true;
    return false;
}

// Only restoreWindowGeometry and the window's destruction change the answer; moving the dialog
// afterwards does not.
bool hasKeptPlace(const wxWindow* window)
{
    return keptPlaces().count(window) != 0;
}

void trackNormalGeometry(wxTopLevelWindow* window)
{
    if (!window || normalRects().count(window))
        return;
    const wxRect now = outerRect(window);
    // Both start equal, so a maximize event before any recorded change has a usable rectangle to
    // fall back on.
    normalRects()[window] = NormalRect { now, now };
    auto record = [window](wxEvent& event) {
        event.Skip();
        recordNormal(window);
    };
    window->Bind(wxEVT_SIZE, record);
    window->Bind(wxEVT_MOVE, record);
    // Takes back a maximized rectangle recorded too early. From (100, 100, 800, 600), a size event
    // with (0, 0, 1920, 1040) that comes before the state makes that `current`; here it equals the
    // outer rectangle, so `previous` returns. If the state came first, `current` is still the
    // normal rectangle, differs, and stays.
    window->Bind(wxEVT_MAXIMIZE, [window](wxMaximizeEvent& event) {
        event.Skip();
        auto it = normalRects().find(window);
        if (it != normalRects().end() && it->second.current == outerRect(window))
            it->second.current = it->second.previous;
    });
    window->Bind(wxEVT_DESTROY, [window](wxWindowDestroyEvent& event) {
        event.Skip();
        if (event.GetEventObject() == window)
            normalRects().erase(window);
    });
}

String windowGeometryText(const wxWindow* window)
{
    bool iconized = false;
    bool maximized = false;
    // the place of a top-level window is its frame's corner where the display server has it
    auto* top = const_cast<wxTopLevelWindow*>(dynamic_cast<const wxTopLevelWindow*>(window));
    if (top) {
        iconized = top->IsIconized();
        maximized = top->IsMaximized();
    }
    // The negative size tells restoreWindowGeometry that no rectangle is known.
    wxRect rect(0, 0, -1, -1);
    if (iconized || maximized) {
        auto it = normalRects().find(window);
        if (it != normalRects().end())
            rect = it->second.current;
    } else if (dynamic_cast<const wxDialog*>(window)) {
        // a dialog keeps its client size: the frame around it is the window manager's
        rect = wxRect(outerRect(top).GetPosition(), window->GetClientSize());
    } else if (top) {
        rect = outerRect(top);
    } else {
        rect = wxRect(window->GetPosition(), window->GetSize());
    }
    // Display and iconized state are written but ignored on restoring, so a window stored iconized
    // is not iconized again.
    const int display = wxDisplay::GetFromWindow(window);
    return FormatArgs("%0,%1,%2,%3,%4,%5,%6")
        .argInt(rect.x)
        .argInt(rect.y)
        .argInt(rect.width)
        .argInt(rect.height)
        .argInt(display)
        .argInt(iconized ? 1 : 0)
        .argInt(maximized ? 1 : 0)
        .str();
}

bool restoreWindowGeometry(wxWindow* window, const String& text)
{
    if (text.empty())
        return false;
    const std::vector<String> parts = splitCommaList(text);
    int x = 0, y = 0, width = -1, height = -1, maximized = 0, unused = 0;
    intAt(parts, 0, x);
    intAt(parts, 1, y);
    intAt(parts, 2, width);
    intAt(parts, 3, height);
    intAt(parts, 4, unused);
    intAt(parts, 5, unused);
    intAt(parts, 6, maximized);
    auto* top = dynamic_cast<wxTopLevelWindow*>(window);
    // Reached by a text such as "0,0,-1,-1,0,0,1", which an untracked maximized frame writes.
    if (top && (width < 0 || height < 0) && maximized != 0 && !dynamic_cast<wxDialog*>(top)) {
        // maximized with no normal rectangle kept: maximized where it stands
        top->Maximize();
        return true;
    }
    if (!top || width < 0 || height < 0)
        return true;
    const wxRect rect(x, y, width, height);
    if (dynamic_cast<wxDialog*>(top)) {
        // the size is the client area's; a place partly off the displays, or the corner that a
        // dialog the toolkit never placed reports, is left alone
        setClientSizeByRealFrame(top, wxSize(width, height));
        const wxSize size = outerRect(top).GetSize();
        const bool kept = isKeepablePlace(x, y, size.x, size.y);
        if (kept)
            moveOuter(top, wxPoint(x, y));
        markKeptPlace(top, kept);
        return true;
    }
    // The displays serve only as a test that some part would be visible; the rectangle is applied
    // unclipped, and once even if it spans two displays.
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
        if (!wxDisplay(i).GetClientArea().Intersects(rect))
            continue;
        // The normal rectangle is set before maximizing, so that the window has it to return to.
        setOuterRect(top, rect);
        if (maximized != 0)
            top->Maximize();
        break;
    }
    return true;
}

std::shared_ptr<SettingsPropertyLambda> SettingsPropertyLambda::create(const String& key, wxWindow* window)
{
    if (auto* top = dynamic_cast<wxTopLevelWindow*>(window))
        trackNormalGeometry(top);
    // The property can outlive its window: reading then gives an empty Variant and writing does
    // nothing.
    wxWeakRef<wxWindow> weak(window);
    return std::make_shared<SettingsPropertyLambda>(
        key,
        [weak]() -> Variant {
            wxWindow* w = weak.get();
            return w ? Variant(windowGeometryText(w)) : Variant();
        },
        [weak](const Variant& value) {
            if (wxWindow* w = weak.get())
                restoreWindowGeometry(w, value.toString());
        });
}

} // namespace vork
