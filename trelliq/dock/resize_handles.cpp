#include "trelliq/dock/resize_handles.h"

#include "trelliq/dock/dock_geometry.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/event.h>

namespace {

DockRect toDock(const wxRect& r)
{
    return { r.x, r.y, r.width, r.height };
}

wxRect toWx(const DockRect& r)
{
    return wxRect(r.x, r.y, r.width, r.height);
}

wxStockCursor cursorFor(int zone)
{
    switch (zone) {
    case ResizeTop:
    case ResizeBottom: return wxCURSOR_SIZENS;
    case ResizeLeft:
    case ResizeRight: return wxCURSOR_SIZEWE;
    case ResizeTop | ResizeLeft:
    case ResizeBottom | ResizeRight: return wxCURSOR_SIZENWSE;
    case ResizeBottom | ResizeLeft:
    case ResizeTop | ResizeRight: return wxCURSOR_SIZENESW;
    case ResizeGrip: return wxCURSOR_SIZING;
    default: return wxCURSOR_ARROW;
    }
}

} // namespace

// --- tracker

void ResizeDragTracker::updateZone(const wxPoint& p)
{
    if (!target)
        return;
    const wxRect r = target->getRect();
    const int before = zone;
    zone = resizeZoneAt(p.x, p.y, r.width, r.height, toDock(target->moveGripRect(r.width)));
    if (zone != before && window)
        window->SetCursor(wxCursor(cursorFor(zone)));
}

void ResizeDragTracker::onMouse(wxMouseEvent& event)
{
    event.Skip();
    if (!target || !window)
        return;
    const wxPoint s = window->ClientToScreen(event.GetPosition());
    if (!dragging) {
        if (event.Leaving()) {
            zone = 0;
            window->SetCursor(wxCursor(wxCURSOR_ARROW));
            return;
        }
        // a press needs no motion before it: the frame may have appeared under a still pointer
        if (event.Moving() || event.Dragging() || event.LeftDown())
            updateZone(event.GetPosition());
    }
    if (event.LeftDown()) {
        if (zone == ResizeGrip && target->gripPressed(1, s))
            return;
        if (zone != 0) {
            if (!window->HasCapture())
                window->CaptureMouse();
            lastPoint = s;
            dragging = true;
        }
        return;
    }
    if (event.LeftUp()) {
        if (!dragging)
            return;
        dragging = false;
        updateZone(event.GetPosition());
        if (window->HasCapture()) {
            window->ReleaseMouse();
            target->endResize();
        }
        return;
    }
    if (dragging && event.Dragging()) {
        const wxPoint delta = s - lastPoint;
        if (delta != wxPoint(0, 0))
            lastPoint += applyDelta(delta, event.ShiftDown());
    }
}

void ResizeDragTracker::onCaptureLost()
{
    if (dragging) {
        dragging = false;
        if (target)
            target->endResize();
    }
    zone = 0;
    if (window)
        window->SetCursor(wxCursor(wxCURSOR_ARROW));
}

wxPoint ResizeDragTracker::applyDelta(const wxPoint& d, bool shift)
{
    if (!target)
        return wxPoint(0, 0);
    const DockRect r0 = toDock(target->getRect());
    const DockRect r = resizeStep(r0, d.x, d.y, zone);
    target->setRect(zone | (shift ? ResizeShift : 0), toWx(r));
    const DockPoint applied = appliedResize(r0, toDock(target->getRect()), zone);
    return wxPoint(applied.x, applied.y);
}

// --- handle frame

ResizeHandleWin::ResizeHandleWin(wxWindow* parent, int options)
    : wxFrame(parent, wxID_ANY, wxString(), parent ? parent->GetScreenPosition() : wxDefaultPosition,
          wxDefaultSize, wxBORDER_NONE | wxFRAME_SHAPED | wxFRAME_FLOAT_ON_PARENT | wxFRAME_NO_TASKBAR,
          "ResizeHandleWin")
    , options_(options)
{
    tracker_.window = this;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(*wxWHITE);
    if (CanSetTransparent())
        SetTransparent(127);
    Hide();
    Bind(wxEVT_IDLE, &ResizeHandleWin::onIdle, this);
    Bind(wxEVT_UPDATE_UI, &ResizeHandleWin::onUpdateUi, this);
    Bind(wxEVT_CHAR_HOOK, &ResizeHandleWin::onKey, this);
    Bind(wxEVT_PAINT, &ResizeHandleWin::onPaint, this);
    for (const auto& type : { wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_MOTION, wxEVT_LEAVE_WINDOW, wxEVT_ENTER_WINDOW })
        Bind(type, &ResizeHandleWin::onMouse, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &ResizeHandleWin::onCaptureLost, this);
    Bind(wxEVT_SIZE, &ResizeHandleWin::onSize, this);
}

ResizeHandleWin::~ResizeHandleWin()
{
    if (HasCapture())
        ReleaseMouse();
}

int ResizeHandleWin::margin() const
{
    return resizeHandleMargin((options_ & WideMargin) != 0);
}

void ResizeHandleWin::setTarget(IDragResizable* target)
{
    target_ = target;
    tracker_.target = target ? static_cast<IDragResizable*>(this) : nullptr;
    if (target) {
        placedRect_ = wxRect();
        followTarget();
    }
}

void ResizeHandleWin::setRect(int flags, const wxRect& rect)
{
    if (!target_)
        return;
    target_->setRect(flags, toWx(resizeHandleInner(toDock(rect), (options_ & WideMargin) != 0, flags)));
    followTarget();
}

wxRect ResizeHandleWin::getRect() const
{
    if (!target_)
        return wxRect();
    const int m = margin();
    return target_->getRect().Inflate(m, m);
}

void ResizeHandleWin::endResize()
{
    if (target_)
        target_->endResize();
}

wxRect ResizeHandleWin::moveGripRect(int) const
{
    return (options_ & MoveGrip) ? wxRect(11, 0, 10, 10) : wxRect();
}

bool ResizeHandleWin::gripPressed(int button, const wxPoint& screenPoint)
{
    return target_ && target_->gripPressed(button, screenPoint);
}

void ResizeHandleWin::followTarget()
{
    if (!target_)
        return;
    const wxRect r = target_->screenRect();
    if (r == placedRect_)
        return;
    const int m = margin();
    const wxRect outer = wxRect(r).Inflate(m, m);
    SetSize(outer);
    if (outer.GetSize() != size_) {
        size_ = outer.GetSize();
        rebuildShape();
    }
    placedRect_ = r;
}

void ResizeHandleWin::onUpdateUi(wxUpdateUIEvent&)
{
    wxWindow* parent = GetParent();
    if (!target_ || !IsShown() || !parent)
        return;
    const wxPoint p = parent->GetScreenPosition();
    if (p == lastParentPosition_ && target_->screenRect() == placedRect_)
        return;
    if (p != lastParentPosition_)
        lastParentPosition_ = p;
    place();
}

void ResizeHandleWin::onIdle(wxIdleEvent& event)
{
    event.Skip();
    wxWindow* parent = GetParent();
    if (!target_ || !IsShown() || !parent)
        return;
    const wxPoint p = parent->GetScreenPosition();
    if (p != lastParentPosition_) {
        lastParentPosition_ = p;
        followTarget();
    } else if (target_->screenRect() != placedRect_) {
        followTarget();
    }
}

void ResizeHandleWin::rebuildShape()
{
    region_ = wxRegion();
    for (const DockRect& r : resizeHandleShape(size_.x, size_.y, (options_ & WideMargin) != 0, (options_ & MoveGrip) != 0))
        if (r.width > 0 && r.height > 0)
            region_.Union(toWx(r));
    SetShape(region_);
}

void ResizeHandleWin::paintTo(wxDC& dc)
{
    const wxSize s = GetClientSize();
    const int W = s.x, H = s.y;
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(wxPen(*wxBLACK, 1));
    dc.SetBrush(*wxWHITE_BRUSH);
    if (!(options_ & WideMargin)) {
        dc.DrawRectangle(4, 4, W - 10, 3);
        dc.DrawRectangle(W - 6, 4, 3, H - 10);
        dc.DrawRectangle(4, H - 6, W - 10, 3);
        dc.DrawRectangle(4, 4, 3, H - 10);
    }
    for (const DockPoint& p : resizeHandleCorners(W, H, (options_ & MoveGrip) != 0))
        dc.DrawRoundedRectangle(p.x, p.y, 10, 10, 1);
    if (options_ & MoveGrip) {
        const int lines[8][4] = { { 12, 4, 20, 4 }, { 12, 5, 20, 5 }, { 15, 1, 15, 9 }, { 16, 1, 16, 9 },
            { 14, 2, 18, 2 }, { 14, 7, 18, 7 }, { 13, 3, 13, 7 }, { 18, 3, 18, 7 } };
        for (const auto& l : lines)
            dc.DrawLine(l[0], l[1], l[2], l[3]);
    }
}

void ResizeHandleWin::onPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    paintTo(dc);
}

void ResizeHandleWin::onMouse(wxMouseEvent& event)
{
    vork::GuardedPtr<ResizeHandleWin> self(this);
    tracker_.onMouse(event);
    if (self)
        followTarget();
}

void ResizeHandleWin::onCaptureLost(wxMouseCaptureLostEvent&)
{
    tracker_.onCaptureLost();
}

void ResizeHandleWin::onSize(wxSizeEvent& event)
{
    event.Skip();
    if (event.GetSize() != size_) {
        size_ = event.GetSize();
        rebuildShape();
    }
    Refresh();
    if (GetParent())
        GetParent()->Refresh();
}

void ResizeHandleWin::onKey(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    const bool deleting = key == WXK_BACK || key == WXK_DELETE || key == WXK_NUMPAD_DELETE;
    if (deleting && deleteRequested->liveSlotCount() > 0) {
        deleteRequested.emit();
        return;
    }
    event.Skip();
}
