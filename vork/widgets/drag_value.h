// The drag value controller: turns a label into a handle that changes the number of the edit
// beside it by dragging up (more) or down (less), one step per pixel, with Shift for ten steps,
// Ctrl for a tenth and both for a hundred. The pointer is hidden and held in place meanwhile.
// Two process-wide signals tell when any such drag starts and ends.
#pragma once

#include "vork/signals/signal.h"

#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/weakref.h>
#include <wx/window.h>

namespace vork::gui::wx {

class Buddyable;

class DragValueController : public wxEvtHandler
{
public:
    /// Drives the label's mouse events; the controller is deleted after the label is destroyed.
    explicit DragValueController(wxWindow* label);
    /// Ends a drag in progress.
    ~DragValueController() override;

    /// Stores the edit; false (and no target) for a null buddy.
    bool setTarget(wxWindow* edit, Buddyable* buddy);
    bool hasTarget() const { return target_.get() != nullptr; }
    bool isDragging() const { return dragging_; }
    wxPoint pressPosition() const { return pressPosition_; }

    static Signal<>& dragStarted()
    {
        static Signal<> signal;
        return signal;
    }
    static Signal<>& dragEnded()
    {
        static Signal<> signal;
        return signal;
    }
    /// The same signals under their long names.
    static Signal<>& valueDragStarted() { return dragStarted(); }
    static Signal<>& valueDragFinished() { return dragEnded(); }

    /// The process-wide invisible cursor shown while dragging.
    static const wxCursor& invisibleCursor();

private:
    void onMouse(wxMouseEvent& event);
    void onCaptureLost(wxMouseCaptureLostEvent& event);
    void onLabelDestroyed(wxWindowDestroyEvent& event);
    /// Drops the mouse, capture and destroy handlers bound on the label.
    void unbindFrom(wxWindow* label);
    void endDrag();

    wxWindow* window_;
    wxPoint pressPosition_ { 0, 0 };
    bool dragging_ = false;
    wxWeakRef<wxWindow> target_;
    Buddyable* buddy_ = nullptr;
};

/// Attaches a controller to the label when the edit is a Buddyable; null otherwise.
DragValueController* attachDragValueController(wxWindow* label, wxWindow* edit);

} // namespace vork::gui::wx
