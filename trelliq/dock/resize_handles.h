// Resizing by the mouse: what a resizable thing offers, the tracker that turns mouse drags on
// edges, corners and a move grip into new rectangles, and the shaped half-transparent frame that
// draws handles around a free-floating window.
#pragma once

#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"

#include <wx/frame.h>
#include <wx/region.h>

class wxMouseEvent;

/// Something a drag can resize; rectangles in screen coordinates.
class IDragResizable
{
public:
    virtual ~IDragResizable() = default;
    /// flags: the tracker's zone flags, plus ResizeShift when Shift was held.
    virtual void setRect(int flags, const wxRect& rect) = 0;
    virtual wxRect getRect() const = 0;
    virtual void endResize() = 0;
    /// The move grip in the tracked window's coordinates for a window of that width; empty for none.
    virtual wxRect moveGripRect(int width) const = 0;
    /// True when the object took the press over (for example to move itself).
    virtual bool gripPressed(int button, const wxPoint& screenPoint) = 0;
    virtual wxRect screenRect() const { return getRect(); }
};

/// The mouse logic of resizing by edges and corners; a plain member of the window it serves.
class ResizeDragTracker
{
public:
    IDragResizable* target = nullptr;
    wxWindow* window = nullptr;
    bool dragging = false;
    wxPoint lastPoint;
    int zone = 0;

    /// Lets the event go on, then follows it.
    void onMouse(wxMouseEvent& event);
    void onCaptureLost();
    /// Applies one step; returns how far the edges really moved.
    wxPoint applyDelta(const wxPoint& delta, bool shift);
    /// Sets the zone (and the cursor when it changed) for a point in the window's coordinates.
    void updateZone(const wxPoint& point);
};

/// The frame of handles around a target; follows it at idle time and at UI updates.
class ResizeHandleWin : public wxFrame, public IDragResizable, public vork::GuardedObject
{
public:
    enum : int { WideMargin = 1, MoveGrip = 2 };

    ResizeHandleWin(wxWindow* parent, int options);
    ~ResizeHandleWin() override;

    void setTarget(IDragResizable* target);
    IDragResizable* target() const { return target_; }
    int options() const { return options_; }
    int margin() const;
    ResizeDragTracker& tracker() { return tracker_; }

    void setRect(int flags, const wxRect& rect) override;
    wxRect getRect() const override;
    void endResize() override;
    wxRect moveGripRect(int width) const override;
    bool gripPressed(int button, const wxPoint& screenPoint) override;

    /// Moves the frame around the target unless the target's rectangle is the one last placed.
    void followTarget();
    void place() { followTarget(); }
    /// The UI-update reaction: follows a moved target, records a moved parent.
    void onUpdateUi(wxUpdateUIEvent& event);
    void onIdle(wxIdleEvent& event);
    /// The shape as last set (frame coordinates).
    const wxRegion& shapeRegion() const { return region_; }
    const wxRect& placedRect() const { return placedRect_; }
    const wxPoint& lastParentPosition() const { return lastParentPosition_; }
    /// Draws the handles at the frame's size.
    void paintTo(wxDC& dc);

    vork::Signal<> deleteRequested;

private:
    void rebuildShape();
    void onPaint(wxPaintEvent& event);
    void onMouse(wxMouseEvent& event);
    void onCaptureLost(wxMouseCaptureLostEvent& event);
    void onSize(wxSizeEvent& event);
    void onKey(wxKeyEvent& event);

    int options_;
    IDragResizable* target_ = nullptr;
    ResizeDragTracker tracker_;
    wxRect placedRect_;
    wxSize size_;
    wxPoint lastParentPosition_;
    wxRegion region_;
};
