// The transient frame: shown without activation, closed by the application-wide listener.
#include "vork/gui/transient_frame.h"

#include "vork/thread/app.h"

#include <dlfcn.h>

namespace vork::gui::wx {

namespace {

App::ListenerEntry listenerOf(TransientFrame* frame)
{
    return { static_cast<void*>(frame), &TransientFrame::filterEvent };
}

/// Tells the window system never to give the window the focus (on show or on a click).
void refuseFocus(wxWindow* window)
{
    using SetFlag = void (*)(void*, int);
    static const SetFlag acceptFocus
        = reinterpret_cast<SetFlag>(dlsym(RTLD_DEFAULT, "gtk_window_set_accept_focus"));
    static const SetFlag focusOnMap
        = reinterpret_cast<SetFlag>(dlsym(RTLD_DEFAULT, "gtk_window_set_focus_on_map"));
    void* handle = window->GetHandle();
    if (!handle)
        return;
    if (acceptFocus)
        acceptFocus(handle, 0);
    if (focusOnMap)
        focusOnMap(handle, 0);
}

bool isMouseEvent(wxEventType type)
{
    return type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_UP || type == wxEVT_LEFT_DCLICK
        || type == wxEVT_MIDDLE_DOWN || type == wxEVT_MIDDLE_UP || type == wxEVT_MIDDLE_DCLICK
        || type == wxEVT_RIGHT_DOWN || type == wxEVT_RIGHT_UP || type == wxEVT_RIGHT_DCLICK
        || type == wxEVT_MOTION || type == wxEVT_ENTER_WINDOW || type == wxEVT_LEAVE_WINDOW
        || type == wxEVT_MOUSEWHEEL;
}

bool isPress(wxEventType type)
{
    return type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK || type == wxEVT_MIDDLE_DOWN
        || type == wxEVT_MIDDLE_DCLICK || type == wxEVT_RIGHT_DOWN || type == wxEVT_RIGHT_DCLICK;
}

} // namespace

TransientFrame::TransientFrame(wxWindow* parent)
    : wxFrame(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
        wxFRAME_NO_TASKBAR | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT | wxBORDER_NONE, "frame")
{
    refuseFocus(this);
    Bind(wxEVT_CLOSE_WINDOW, &TransientFrame::onClose, this);
}

TransientFrame::~TransientFrame()
{
    installFilter(false);
}

bool TransientFrame::Show(bool show)
{
    if (IsShown() && !show) {
        GuardedPtr<TransientFrame> self(this);
        dismissed.emit(this);
        if (!self)
            return false;
    }
    const bool result = wxFrame::Show(show);
    installFilter(show);
    return result;
}

bool TransientFrame::Destroy()
{
    if (IsShown())
        dismissed.emit(this);
    installFilter(false);
    return wxFrame::Destroy();
}

void TransientFrame::dismiss()
{
    if (Close(false))
        installFilter(false);
}

void TransientFrame::installFilter(bool install)
{
    if (install == filterInstalled_ || !theApp)
        return;
    if (install)
        theApp->addListener(listenerOf(this));
    else
        theApp->removeListener(listenerOf(this));
    filterInstalled_ = install;
}

void TransientFrame::onClose(wxCloseEvent&)
{
    GuardedPtr<TransientFrame> self(this);
    dismissed.emit(this);
    if (!self)
        return;
    if (destroyOnClose_)
        Destroy();
    else
        Show(false);
}

bool TransientFrame::contains(const wxWindow* window) const
{
    for (const wxWindow* w = window; w; w = w->GetParent())
        if (w == this)
            return true;
    return false;
}

int TransientFrame::filterEvent(void* frame, wxEvent& event)
{
    return static_cast<TransientFrame*>(frame)->filterEvent(event);
}

int TransientFrame::filterEvent(wxEvent& event)
{
    if (!IsShown())
        return -1;
    const wxEventType type = event.GetEventType();
    auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (isMouseEvent(type)) {
        auto& mouse = static_cast<wxMouseEvent&>(event);
        wxPoint at = mouse.GetPosition();
        if (window)
            at = window->ClientToScreen(at);
        if (isPress(type) && !GetScreenRect().Contains(at)) {
            dismiss();
            return -1; // the click still reaches what was clicked
        }
        return filterMouseEvent(mouse);
    }
    if (type == wxEVT_KEY_DOWN) {
        auto& key = static_cast<wxKeyEvent&>(event);
        if (key.GetKeyCode() == WXK_ESCAPE || key.GetKeyCode() == WXK_CANCEL) {
            dismiss();
            return 1;
        }
        return filterKeyDown(key);
    }
    if (type == wxEVT_KEY_UP)
        return filterKeyUp(static_cast<wxKeyEvent&>(event));
    if (type == wxEVT_ACTIVATE_APP) {
        if (!static_cast<wxActivateEvent&>(event).GetActive())
            dismiss();
        return -1;
    }
    if (type == wxEVT_MOUSE_CAPTURE_CHANGED || type == wxEVT_SIZING) {
        if (!window || !contains(window))
            dismiss();
        return -1;
    }
    return -1;
}

int TransientFrame::filterMouseEvent(wxMouseEvent&)
{
    return -1;
}

int TransientFrame::filterKeyDown(wxKeyEvent&)
{
    return -1;
}

int TransientFrame::filterKeyUp(wxKeyEvent&)
{
    return -1;
}

} // namespace vork::gui::wx
