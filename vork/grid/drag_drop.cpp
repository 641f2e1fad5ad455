// The drag event handler and the model grid's row drag and drop.
#include "vork/grid/drag_drop.h"

#include "vork/base/exception.h"
#include "vork/grid/model_grid.h"

#include <cstdlib>

#include <wx/app.h>
#include <wx/settings.h>
#include <wx/window.h>

namespace vork::gui::wx {

DragEventHandler& DragEventHandler::instance()
{
    static DragEventHandler* one = new DragEventHandler; // lives as long as the process
    return *one;
}

DragEventHandler::DragEventHandler()
    : timer_(this)
{
    Bind(wxEVT_TIMER, &DragEventHandler::onTimer, this);
    Bind(wxEVT_MOTION, &DragEventHandler::onMotion, this);
    for (const auto& type : { wxEVT_LEFT_UP, wxEVT_MIDDLE_UP, wxEVT_RIGHT_UP })
        Bind(type, &DragEventHandler::onButtonUp, this);
    // the focused window gets the keys; the char hook travels up to the top window
    Bind(wxEVT_CHAR_HOOK, &DragEventHandler::onKey, this);
    Bind(wxEVT_KEY_UP, &DragEventHandler::onKey, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &DragEventHandler::onCaptureLost, this);
}

DragEventHandler::~DragEventHandler() = default;

void DragEventHandler::beginDrag(
    IDragHandler* handler, int button, const wxPoint& screenPosition, IDragSource* source)
{
    instance().begin(handler, button, screenPosition, source);
}

bool DragEventHandler::isDragging(const IDragHandler* handler)
{
    return handler && instance().handler_ == handler;
}

int DragEventHandler::pressedButton(const wxMouseEvent& event)
{
    if (event.LeftIsDown())
        return 1;
    if (event.MiddleIsDown())
        return 2;
    if (event.RightIsDown())
        return 3;
    return 0;
}

int DragEventHandler::elapsedMs() const
{
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begun_)
            .count());
}

void DragEventHandler::begin(
    IDragHandler* handler, int button, const wxPoint& screenPosition, IDragSource* source)
{
    if (handler_ || !handler)
        return;
    wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    if (!top)
        return;
    for (wxEvtHandler* h = top->GetEventHandler(); h; h = h->GetNextHandler())
        if (h == this)
            throw Exception(String("Drag event handler already registered with window"));
    handler_ = handler;
    state_ = DragState();
    state_.source = source;
    state_.button = button;
    state_.position = state_.startPosition = screenPosition;
    started_ = false;
    window_ = top;
    window_->PushEventHandler(this);
    if (!window_->HasCapture())
        window_->CaptureMouse();
    // while the pointer is grabbed the focused window's keys do not always pass the top window's
    // char hook: Escape is also taken from the focused window's key-down
    focusWindow_ = wxWindow::FindFocus();
    if (focusWindow_ && focusWindow_ != window_)
        focusWindow_->Bind(wxEVT_KEY_DOWN, &DragEventHandler::onKey, this);
    begun_ = std::chrono::steady_clock::now();
    if (!handler_->startsAtOnce(state_))
        timer_.Start(50);
}

void DragEventHandler::checkDragStart(const wxPoint& p)
{
    if (!handler_)
        return;
    bool start = handler_->startsAtOnce(state_);
    if (!start) {
        if (elapsedMs() < 200)
            return;
        const int dx = std::max(4, std::abs(wxSystemSettings::GetMetric(wxSYS_DRAG_X)));
        const int dy = std::max(4, std::abs(wxSystemSettings::GetMetric(wxSYS_DRAG_Y)));
        start = std::abs(p.x - state_.startPosition.x) >= dx || std::abs(p.y - state_.startPosition.y) >= dy;
    }
    started_ = start;
    if (started_)
        handler_->onDragStart(state_);
}

void DragEventHandler::onMotion(wxMouseEvent& event)
{
    state_.mouseEvent = &event;
    if (window_ && window_->HasCapture()) {
        state_.position = window_->ClientToScreen(event.GetPosition());
        if (started_) {
            state_.moved = true;
            handler_->onDragMove(state_);
        } else {
            checkDragStart(state_.position);
        }
    }
    state_.mouseEvent = nullptr;
}

void DragEventHandler::onButtonUp(wxMouseEvent& event)
{
    state_.mouseEvent = &event;
    const int released = event.GetButton();
    if (state_.button == 0 || released == state_.button) {
        if (window_ && window_->HasCapture())
            window_->ReleaseMouse();
        state_.mouseEvent = nullptr;
        endDrag(false);
        return;
    }
    state_.mouseEvent = nullptr;
}

void DragEventHandler::onKey(wxKeyEvent& event)
{
    state_.mouseEvent = nullptr;
    if (event.GetKeyCode() != WXK_ESCAPE) {
        event.Skip();
        return;
    }
    if (window_ && window_->HasCapture())
        window_->ReleaseMouse();
    endDrag(true);
}

void DragEventHandler::onCaptureLost(wxMouseCaptureLostEvent&)
{
    state_.mouseEvent = nullptr;
    endDrag(true);
}

void DragEventHandler::onTimer(wxTimerEvent&)
{
    if (!handler_) {
        timer_.Stop();
        return;
    }
    if (elapsedMs() > 200) {
        timer_.Stop();
        if (!started_)
            checkDragStart(wxGetMousePosition());
    }
}

void DragEventHandler::endDrag(bool cancel)
{
    timer_.Stop();
    if (!window_)
        return;
    if (window_->HasCapture())
        window_->ReleaseMouse();
    window_->RemoveEventHandler(this);
    window_ = nullptr;
    if (focusWindow_) {
        focusWindow_->Unbind(wxEVT_KEY_DOWN, &DragEventHandler::onKey, this);
        focusWindow_ = nullptr;
    }
    IDragHandler* handler = handler_;
    bool nothingDropped = true;
    if (started_) {
        started_ = false;
        nothingDropped = !handler->onDrop(cancel, state_);
    } else if (!cancel) {
        handler->onClick(state_);
    }
    if (IDragSource* source = state_.source) {
        state_.source = nullptr;
        (void)source; // the grids drag no data
    }
    handler_ = nullptr;
    handler->onDragEnd(nothingDropped, state_);
}

// --- model grid rows

ModelGridDragDrop::ModelGridDragDrop(AbstractModelGrid* grid)
    : grid_(grid)
{
    grid_->cellDragStarted.connect(this, &ModelGridDragDrop::onCellDragStarted);
}

ModelGridDragDrop::~ModelGridDragDrop()
{
    if (DragEventHandler::isDragging(this))
        DragEventHandler::instance().endDrag(true);
}

void ModelGridDragDrop::onCellDragStarted(GridCellEvent& event)
{
    if (!event.event || DragEventHandler::isDragging(this))
        return;
    const int button = DragEventHandler::pressedButton(*event.event);
    if (button == 0)
        return;
    // the drag takes the capture for the top window; the grid's own would outlive the drag
    if (grid_->viewport()->HasCapture())
        grid_->viewport()->ReleaseMouse();
    DragEventHandler::beginDrag(
        this, button, grid_->viewport()->ClientToScreen(event.event->GetPosition()), nullptr);
}

bool ModelGridDragDrop::overGrid(const wxPoint& screenPoint) const
{
    for (wxWindow* w = wxFindWindowAtPoint(screenPoint); w; w = w->GetParent())
        if (w == grid_)
            return true;
    return false;
}

void ModelGridDragDrop::onDragStart(const DragState& state)
{
    dragged_ = grid_->selection();
    onDragMove(state);
}

void ModelGridDragDrop::onDragMove(const DragState& state)
{
    const bool own = DragEventHandler::isDragging(this) && overGrid(state.position);
    Model* m = grid_->model();
    if (!m) {
        grid_->clearDropFeedback();
        return;
    }
    const wxPoint client = grid_->viewport()->ScreenToClient(state.position);
    const wxPoint p = grid_->viewStartPixels() + client;
    int row = -1;
    grid_->cellAt(p.x, p.y, &row, nullptr);
    const ModelIndex target
        = row >= 0 && row < grid_->rowCount() ? m->index(row, -1, ModelIndex()) : ModelIndex();
    if (!own || !target.isValid()) {
        grid_->clearDropFeedback();
        grid_->viewport()->SetCursor(own ? wxCursor(wxCURSOR_RIGHT_ARROW) : wxCursor(wxCURSOR_NO_ENTRY));
        return;
    }
    const wxRect r = grid_->rowRect(row);
    const int y0 = r.y;
    const int h = r.height;
    if (m->canHaveChildren(target) && y0 + h / 3 < p.y && p.y < y0 + h - h / 3 - 1) {
        grid_->setDropMarker(ModelIndex(), 0);
        grid_->setDropTarget(target);
    } else {
        grid_->setDropMarker(target, p.y < y0 + h / 2 ? 1 : 0);
        grid_->setDropTarget(ModelIndex());
    }
    grid_->viewport()->SetCursor(wxCursor(wxCURSOR_RIGHT_ARROW));
}

bool ModelGridDragDrop::onDrop(bool cancelled, const DragState& state)
{
    const ModelIndex marker = grid_->dropMarkerIndex();
    const int flag = grid_->dropMarkerFlag();
    const ModelIndex target = grid_->dropTargetIndex();
    grid_->clearDropFeedback();
    Model* m = grid_->model();
    if (cancelled || !m || !overGrid(state.position))
        return false;
    ModelIndex where;
    int action = 0;
    if (!marker.isValid()) {
        if (!target.isValid())
            return false;
        where = target;
        action = 2;
    } else {
        where = marker;
        action = flag == 1 ? 0 : 1;
    }
    ModelSelection selected;
    const bool done = m->dropSelection(action, where, dragged_, &selected);
    if (done)
        grid_->setSelection(selected);
    return done;
}

void ModelGridDragDrop::onDragEnd(bool, const DragState&)
{
    grid_->clearDropFeedback();
    grid_->viewport()->SetCursor(wxNullCursor);
}

} // namespace vork::gui::wx
