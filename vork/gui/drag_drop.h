// Dragging inside the program on top of the toolkit's mouse capture: a control starts a drag with
// its IDragHandler; the one DragEventHandler owns the mouse until the drag ends, tells the window
// under the pointer of enter and leave, and handlers ask windows what a drop would do and drop
// there through DragDropEvent.
#pragma once

#include "vork/base/string.h"

#include <cstdint>
#include <functional>

#include <wx/dnd.h>
#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/window.h>

class wxDataObject;

namespace vork::gui::wx {

class IDragSource;

/// The state every handler operation receives; valid while a drag is in progress.
struct DragState
{
    wxPoint position { -1, -1 }; ///< screen coordinates
    wxPoint startPosition { -1, -1 }; ///< screen position of the press
    int button = -1; ///< 1 left, 2 middle, 3 right; 0: any release ends the drag
    IDragSource* source = nullptr; ///< not owned; null without data
    wxMouseEvent* mouseEvent = nullptr; ///< the mouse event being handled, else null
    bool moved = false;
};

class IDragHandler
{
public:
    virtual ~IDragHandler() { }
    virtual void onDragStart(const DragState&) { }
    virtual void onDragMove(const DragState&) { }
    /// cancelled after Escape or the loss of the capture; true when the drop was carried out.
    virtual bool onDrop(bool, const DragState&) { return false; }
    virtual void onDragEnd(bool, const DragState&) { }
    /// True: the drag starts at the first move, without delay and distance.
    virtual bool startsAtOnce(const DragState&) { return false; }
    virtual void onClick(const DragState&) { }
};

/// Sent to windows during a drag; not a command event, so it stays with its window.
class DragDropEvent : public wxEvent
{
public:
    DragDropEvent(wxEventType type, const DragState* state);
    wxEvent* Clone() const override { return new DragDropEvent(*this); }

    const DragState& getState() const { return *state_; }
    wxDragResult getResult() const { return result_; }
    void setResult(wxDragResult result) { result_ = result; }
    /// The source's data object (owned by the source), or null without a source.
    wxDataObject* getDataObject() const;
    bool hasFormat(const String& formatId) const;
    /// The dragged text, or an empty text when the data offers no text format.
    String getText() const;

private:
    const DragState* state_;
    wxDragResult result_ = wxDragNone;
};

wxDECLARE_EVENT(EVT_DRAG_ENTER, DragDropEvent);
wxDECLARE_EVENT(EVT_DRAG_LEAVE, DragDropEvent);
/// The receiver sets what a drop would do.
wxDECLARE_EVENT(EVT_DRAG_QUERY, DragDropEvent);
/// The receiver sets what it did.
wxDECLARE_EVENT(EVT_DRAG_DROP, DragDropEvent);

/// The one handler of the drag in progress: pushed on the top window, which holds the capture.
class DragEventHandler : public wxEvtHandler
{
public:
    /// Microseconds from any fixed point; the drag delay is measured with it.
    using Clock = std::function<std::int64_t()>;

    static DragEventHandler& instance();
    /// Ignored while a drag runs. Throws vork::Exception "Drag event handler already registered
    /// with window" when the instance is already in the top window's handler chain.
    static void beginDrag(
        IDragHandler* handler, int button, const wxPoint& screenPosition, IDragSource* source);
    /// Ends the drag in progress (harmless when idle).
    void endDrag(bool cancel);
    static void endDragNow(bool cancel) { instance().endDrag(cancel); }
    static bool isDragging(const IDragHandler* handler);
    const DragState& state() const { return state_; }
    bool started() const { return started_; }
    wxWindow* hoverWindow() const { return hoverWindow_; }
    /// Replaces the monotonic clock (null restores it).
    void setClock(Clock clock);
    /// 1 left, 2 middle, 3 right, 0 none, from the event's button state.
    static int pressedButton(const wxMouseEvent& event);

private:
    DragEventHandler();
    ~DragEventHandler() override;
    void begin(IDragHandler* handler, int button, const wxPoint& screenPosition, IDragSource* source);
    void checkDragStart(const wxPoint& screenPoint);
    void setHoverWindow(wxWindow* window);
    void onHoverDestroyed(wxWindowDestroyEvent& event);
    void onMotion(wxMouseEvent& event);
    void onButtonUp(wxMouseEvent& event);
    void onPressedWindowButtonUp(wxMouseEvent& event);
    void unbindPressedWindow();
    void onKey(wxKeyEvent& event);
    void onCaptureLost(wxMouseCaptureLostEvent& event);
    void onWindowDestroyed(wxWindowDestroyEvent& event);
    void onTimer(wxTimerEvent& event);
    std::int64_t elapsedMs() const;

    IDragHandler* handler_ = nullptr;
    wxWindow* window_ = nullptr;
    wxWeakRef<wxWindow> focusWindow_;
    wxWeakRef<wxWindow> pressedWindow_;
    DragState state_;
    bool started_ = false;
    wxTimer timer_;
    Clock clock_;
    std::int64_t begun_ = 0;
    wxWindow* hoverWindow_ = nullptr;
};

/// What a drop on target would do (EVT_DRAG_QUERY).
wxDragResult sendDragQuery(const DragState& state, wxWindow* target);
/// sendDragQuery to the topmost visible window at the point; wxDragNone where there is none.
wxDragResult queryDropAt(const DragState& state, const wxPoint& screenPoint);
bool canDropAt(const DragState& state, const wxPoint& screenPoint);
/// Drops on target (EVT_DRAG_DROP) and gives what it did.
wxDragResult sendDrop(const DragState& state, wxWindow* target);
wxDragResult dropAt(const DragState& state, const wxPoint& screenPoint);
/// 1 left, 2 middle, 3 right, 0 none, from the event's button state.
inline int pressedButton(const wxMouseEvent& event)
{
    return DragEventHandler::pressedButton(event);
}
/// True for copy, move and link.
bool isDropResultOk(wxDragResult result);
/// Moves data between two data objects in the first of from's formats that to accepts (to's
/// preferred one first); false when either is null, they share no format or reading fails.
bool copyDataObject(wxDataObject* from, wxDataObject* to);

} // namespace vork::gui::wx
