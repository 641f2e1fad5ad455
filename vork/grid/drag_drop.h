// Dragging inside the program on top of the toolkit's mouse capture: one drag event handler that a
// control starts with its drag handler, and the row drag and drop of model grids built on it.
// Only what the grids use is here: no drag-over events to other windows and no data transfer.
#pragma once

#include "vork/model/model_selection.h"
#include "vork/signals/guarded.h"

#include <chrono>

#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/window.h>

namespace vork::gui::wx {

class AbstractModelGrid;
class IDragSource;
struct GridCellEvent;

/// The state every handler operation receives; valid while a drag is in progress.
struct DragState
{
    wxPoint position { -1, -1 }; ///< screen coordinates
    wxPoint startPosition { -1, -1 }; ///< screen position of the press
    int button = -1; ///< 1 left, 2 middle, 3 right; 0: any release ends the drag
    IDragSource* source = nullptr;
    wxMouseEvent* mouseEvent = nullptr;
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

/// The one handler of the drag in progress: pushed on the top window, which holds the capture.
class DragEventHandler : public wxEvtHandler
{
public:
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
    /// 1 left, 2 middle, 3 right, 0 none, from the event's button state.
    static int pressedButton(const wxMouseEvent& event);

private:
    DragEventHandler();
    ~DragEventHandler() override;
    void begin(IDragHandler* handler, int button, const wxPoint& screenPosition, IDragSource* source);
    void checkDragStart(const wxPoint& screenPoint);
    void onMotion(wxMouseEvent& event);
    void onButtonUp(wxMouseEvent& event);
    void onKey(wxKeyEvent& event);
    void onCaptureLost(wxMouseCaptureLostEvent& event);
    void onTimer(wxTimerEvent& event);
    int elapsedMs() const;

    IDragHandler* handler_ = nullptr;
    wxWindow* window_ = nullptr;
    wxWeakRef<wxWindow> focusWindow_;
    DragState state_;
    bool started_ = false;
    wxTimer timer_;
    std::chrono::steady_clock::time_point begun_;
};

/// Moves the selected rows of a model grid by dragging them within it.
class ModelGridDragDrop : public GuardedObject, public IDragHandler
{
public:
    /// Starts drags from the grid's cellDragStarted; the grid outlives this object.
    explicit ModelGridDragDrop(AbstractModelGrid* grid);
    ~ModelGridDragDrop() override;

    void onDragStart(const DragState& state) override;
    void onDragMove(const DragState& state) override;
    bool onDrop(bool cancelled, const DragState& state) override;
    void onDragEnd(bool nothingDropped, const DragState& state) override;
    bool startsAtOnce(const DragState&) override { return true; }
    const ModelSelection& draggedItems() const { return dragged_; }

private:
    void onCellDragStarted(GridCellEvent& event);
    bool overGrid(const wxPoint& screenPoint) const;

    AbstractModelGrid* grid_;
    ModelSelection dragged_;
};

} // namespace vork::gui::wx
