// The drag value controller.
#include "vork/widgets/drag_value.h"

#include "vork/widgets/text_edit.h"

#include <wx/app.h>
#include <wx/cursor.h>
#include <wx/image.h>

#include <cmath>

namespace vork::gui::wx {

const wxCursor& DragValueController::invisibleCursor()
{
    // Built on the first call instead of during static initialisation, because a wxCursor can only
    // be made once the toolkit is running.
    static const wxCursor cursor = [] {
        wxImage image(1, 1);
        image.SetRGB(0, 0, 0, 0, 0);
        // The one pixel has the mask colour, so the whole image is transparent.
        image.SetMaskColour(0, 0, 0);
        return wxCursor(image);
    }();
    return cursor;
}

DragValueController::DragValueController(wxWindow* label)
    : window_(label)
{
    label->Bind(wxEVT_MOUSE_CAPTURE_LOST, &DragValueController::onCaptureLost, this);
    label->Bind(wxEVT_LEFT_DOWN, &DragValueController::onMouse, this);
    label->Bind(wxEVT_LEFT_UP, &DragValueController::onMouse, this);
    label->Bind(wxEVT_MOTION, &DragValueController::onMouse, this);
    label->Bind(wxEVT_DESTROY, &DragValueController::onLabelDestroyed, this);
    label->SetCursor(wxCursor(wxCURSOR_SIZENS));
}

// Ending the drag comes first, while window_ is still valid, so that the cursor and the capture
// are given back and dragEnded() follows every dragStarted().
DragValueController::~DragValueController()
{
    endDrag();
    if (window_) {
        unbindFrom(window_);
    }
    target_.Release();
}

// Unbind finds a handler only by the same event, method and object, so this list must mirror the
// binds in the constructor.
void DragValueController::unbindFrom(wxWindow* label)
{
    label->Unbind(wxEVT_MOUSE_CAPTURE_LOST, &DragValueController::onCaptureLost, this);
    label->Unbind(wxEVT_LEFT_DOWN, &DragValueController::onMouse, this);
    label->Unbind(wxEVT_LEFT_UP, &DragValueController::onMouse, this);
    label->Unbind(wxEVT_MOTION, &DragValueController::onMouse, this);
    label->Unbind(wxEVT_DESTROY, &DragValueController::onLabelDestroyed, this);
}

bool DragValueController::setTarget(wxWindow* edit, Buddyable* buddy)
{
    // buddy_ is a plain pointer into the same object that target_ watches weakly. onMouse tests
    // target_ before it uses buddy_, so the two must be set together.
    buddy_ = buddy;
    if (!buddy) {
        target_.Release();
        return false;
    }
    target_ = edit;
    return true;
}

void DragValueController::onMouse(wxMouseEvent& event)
{
    event.Skip();
    if (!target_ || !window_)
        return;
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_LEFT_DOWN) {
        // A second press during a drag is ignored and leaves the anchor position as it was.
        if (dragging_)
            return;
        pressPosition_ = event.GetPosition();
        dragging_ = true;
        dragStarted().emit();
        window_->SetCursor(invisibleCursor());
        if (!window_->HasCapture())
            window_->CaptureMouse();
    } else if (type == wxEVT_LEFT_UP) {
        if (dragging_)
            endDrag();
    } else if (type == wxEVT_MOTION && dragging_) {
        // The pointer is warped back to the anchor after each step, so dy is the movement since
        // the last event, not the whole drag. The motion event a warp causes has dy 0 and ends
        // here.
        const int dy = event.GetPosition().y - pressPosition_.y;
        if (dy == 0)
            return;
        const BuddyRange range = buddy_->buddyRange();
        // Screen y grows downwards, so dragging up gives a negative delta, which is subtracted
        // below. With step 0.5, 3 pixels up give -1.5 and turn 10 into 11.5; with Shift it is -15
        // and 25.
        double delta = dy * range.step;
        if (event.ShiftDown() && event.ControlDown())
            delta *= 100;
        else if (event.ShiftDown())
            delta *= 10;
        else if (event.ControlDown())
            delta *= 0.1;
        double value = buddy_->buddyValue();
        if (std::isnan(value))
            value = 0;
        window_->WarpPointer(pressPosition_.x, pressPosition_.y);
        double next = value - delta;
        if (next > range.maximum)
            next = range.maximum;
        if (next < range.minimum)
            next = range.minimum;
        // At a limit the clamped value equals the old one, and the edit is not set again.
        if (next != value)
            buddy_->setBuddyValue(next);
    }
}

void DragValueController::onCaptureLost(wxMouseCaptureLostEvent&)
{
    endDrag();
}

void DragValueController::endDrag()
{
    if (!dragging_)
        return;
    // Cleared before anything else, so a nested call made while the mouse is released or the
    // signal runs returns at once.
    dragging_ = false;
    if (window_) {
        window_->SetCursor(wxCursor(wxCURSOR_SIZENS));
        // The pointer reappears where the button went down.
        window_->WarpPointer(pressPosition_.x, pressPosition_.y);
        if (window_->HasCapture())
            window_->ReleaseMouse();
    }
    dragEnded().emit();
}

void DragValueController::onLabelDestroyed(wxWindowDestroyEvent& event)
{
    event.Skip();
    if (event.GetEventObject() != window_)
        return; // a child of the label
    // the label is going: finish with it now and go once the event is over
    endDrag();
    unbindFrom(window_);
    // The destructor runs later and must neither touch the label nor unbind from it again.
    window_ = nullptr;
    if (wxTheApp)
        wxTheApp->ScheduleForDestruction(this);
    else
        delete this;
}

DragValueController* attachDragValueController(wxWindow* label, wxWindow* edit)
{
    // The cast also yields null for a null edit. The caller does not own the controller, which
    // deletes itself after the label is destroyed.
    auto* buddy = dynamic_cast<Buddyable*>(edit);
    if (!label || !buddy)
        return nullptr;
    auto* controller = new DragValueController(label);
    controller->setTarget(edit, buddy);
    return controller;
}

} // namespace vork::gui::wx
