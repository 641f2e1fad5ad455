// The light popup and the handlers that decide when it closes.
#include "vork/gui/transient_window.h"

#include "vork/thread/app.h"

#include <wx/display.h>

#include <algorithm>

namespace vork::gui::wx {

namespace {

// popup(), dismiss() and the destructor build the entry here, so the one removed matches the one
// added.
App::ListenerEntry listenerOf(TransientWindow* popup)
{
    // The cast starts from TransientWindow*, the type filterEvent() casts back to; with several
    // base classes, a void pointer made from one of the bases could lead back to a wrong address.
    return { static_cast<void*>(popup), &TransientWindow::filterEvent };
}

} // namespace

TransientWindow::TransientWindow(wxWindow* owner, wxWindow* parent)
    : wxPopupWindow(parent, wxBORDER_SIMPLE | wxWANTS_CHARS)
    , owner_(owner)
    , focusRoot_(this)
{
    bindKeys();
}

TransientWindow::TransientWindow(wxWindow* parent)
    : wxPopupWindow(parent, wxBORDER_SIMPLE)
    , focusRoot_(this)
{
    bindKeys();
}

TransientWindow::~TransientWindow()
{
    // The entry holds a plain pointer to the popup, so it must go even when the popup is destroyed
    // while still shown and dismiss() never ran. theApp is null when no application object exists.
    if (theApp)
        theApp->removeListener(listenerOf(this));
}

void TransientWindow::bindKeys()
{
    // All three key events share one handler, so the owner is offered presses, releases and
    // characters alike.
    Bind(wxEVT_KEY_DOWN, &TransientWindow::onKeyDown, this);
    Bind(wxEVT_KEY_UP, &TransientWindow::onKeyDown, this);
    Bind(wxEVT_CHAR, &TransientWindow::onKeyDown, this);
}

void TransientWindow::popup()
{
    Show();
    shown_ = true;
    if (theApp) {
        theApp->addListener(listenerOf(this));
        theApp->focusChangedSignal().connect(this, &TransientWindow::onFocusChanged);
    }
}

void TransientWindow::dismiss()
{
    if (!shown_)
        return;
    // The flag falls before the capture is released and the window hidden: both can raise capture
    // and focus events that lead back into dismiss(), which then returns at once, so onDismiss
    // runs only once.
    shown_ = false;
    if (HasCapture())
        ReleaseMouse();
    if (theApp) {
        theApp->focusChangedSignal().disconnect(static_cast<const GuardedObject*>(this));
        theApp->removeListener(listenerOf(this));
    }
    Hide();
    if (onDismiss) {
        auto callback = onDismiss; // the callback may destroy the popup
        // No member may be used after this call.
        callback();
    }
}

bool TransientWindow::contains(const wxWindow* window) const
{
    // A null window gives false, so filterEvent() takes a focus, capture or sizing event without a
    // window as one from outside.
    for (const wxWindow* w = window; w; w = w->GetParent())
        if (w == this)
            return true;
    return false;
}

int TransientWindow::filterEvent(void* object, wxEvent& event)
{
    auto* popup = static_cast<TransientWindow*>(object);
    const wxEventType type = event.GetEventType();
    auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (type == wxEVT_LEFT_DOWN || type == wxEVT_MIDDLE_DOWN || type == wxEVT_RIGHT_DOWN) {
        if (window) {
            // Mouse positions are relative to the window that received the press: (5, 5) in a
            // client area starting at (300, 200) becomes (305, 205), which can be compared with
            // the popup's screen rectangle.
            const wxPoint at = window->ClientToScreen(static_cast<wxMouseEvent&>(event).GetPosition());
            if (!popup->GetScreenRect().Contains(at))
                popup->dismiss();
        }
    } else if (type == wxEVT_ACTIVATE_APP) {
        if (!static_cast<wxActivateEvent&>(event).GetActive())
            popup->dismiss();
    } else if (type == wxEVT_SET_FOCUS || type == wxEVT_MOUSE_CAPTURE_CHANGED) {
        if (!popup->contains(window))
            popup->dismiss();
    } else if (type == wxEVT_SIZING || (type == wxEVT_SIZE && window && window->IsTopLevel())) {
        // the platform reports no sizing in progress: a top-level window's new size stands in for it
        if (!popup->contains(window))
            popup->dismiss();
    }
    // The event goes on even after a dismissal, so the click that closes the popup still reaches
    // its target.
    return -1;
}

void TransientWindow::onFocusChanged(wxWindow*, wxWindow* focus)
{
    if (!focus)
        return;
    for (const wxWindow* w = focus; w; w = w->GetParent())
        if (w == focusRoot_)
            return;
    dismiss();
}

void TransientWindow::onKeyDown(wxKeyEvent& event)
{
    if (owner_) {
        // The owner's handler may destroy the popup; the guard shows this before any member is
        // used again.
        GuardedPtr<TransientWindow> self(this);
        if (owner_->GetEventHandler()->ProcessEvent(event))
            return; // the owner used the key
        if (!self)
            return;
    }
    event.Skip();
    if (event.GetKeyCode() == WXK_ESCAPE) {
        // Escape is consumed here, while other keys stay skipped and go on to the default
        // handling.
        event.Skip(false);
        dismiss();
    }
}

void TransientWindow::placeAt(int maxHeight, const wxRect& anchor)
{
    SetSize(popupPlacement(maxHeight, anchor, GetMinWidth()));
    Layout();
}

wxRect popupPlacement(int maxHeight, const wxRect& anchor, int minWidth)
{
    int index = wxDisplay::GetFromPoint(anchor.GetTopLeft());
    if (index == wxNOT_FOUND)
        index = 0;
    const wxRect work = wxDisplay(unsigned(index)).GetClientArea();
    const int below = work.height + 1 - (anchor.y + anchor.height);
    const int above = anchor.y;
    const bool openAbove = above > below;
    const int height = std::min(maxHeight, std::max(above, below));
    const int width = std::max({ minWidth, anchor.width, 200 });
    int left = anchor.x;
    // With a work area from 0 to 1920, an anchor at 1800 and a width of 200, 2000 exceeds 1919 and
    // left becomes 1719. The left edge is checked last, so it wins when the popup is wider than
    // the work area.
    if (left + width > work.x + work.width - 1)
        left = work.x + work.width - 1 - width;
    if (left < work.x)
        left = work.x;
    const int top = openAbove ? anchor.y - height : anchor.y + anchor.height - 1;
    return wxRect(left, top, width, height);
}

} // namespace vork::gui::wx
