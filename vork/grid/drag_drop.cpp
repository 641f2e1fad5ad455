// The model grid's row drag and drop.
#include "vork/grid/drag_drop.h"

#include "vork/base/exception.h"
#include "vork/grid/model_grid.h"

#include <cstdlib>

#include <wx/app.h>
#include <wx/settings.h>
#include <wx/window.h>

namespace vork::gui::wx {

// --- model grid rows

ModelGridDragDrop::ModelGridDragDrop(AbstractModelGrid* grid)
    : grid_(grid)
{
    grid_->cellDragStarted.connect(this, &ModelGridDragDrop::onCellDragStarted);
}

ModelGridDragDrop::~ModelGridDragDrop()
{
    // The running drag was begun with this object as its source, so it must end before the object
    // goes.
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
    // The window found is usually the viewport or another child, so the parents are climbed until
    // the grid turns up.
    for (wxWindow* w = wxFindWindowAtPoint(screenPoint); w; w = w->GetParent())
        if (w == grid_)
            return true;
    return false;
}

void ModelGridDragDrop::onDragStart(const DragState& state)
{
    // The selection is taken once here, so the drop moves these rows even if the grid's selection
    // changes during the drag.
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
    // Adding the scroll offset gives content coordinates, which cellAt and the row rectangle below
    // are compared in.
    const wxPoint p = grid_->viewStartPixels() + client;
    int row = -1;
    grid_->cellAt(p.x, p.y, &row, nullptr);
    const ModelIndex target
        = row >= 0 && row < grid_->rowCount() ? m->index(row, -1, ModelIndex()) : ModelIndex();
    // Over the grid but past its rows the cursor stays an arrow, yet no marker or target is set,
    // so a drop there does nothing.
    if (!own || !target.isValid()) {
        grid_->clearDropFeedback();
        grid_->viewport()->SetCursor(own ? wxCursor(wxCURSOR_RIGHT_ARROW) : wxCursor(wxCURSOR_NO_ENTRY));
        return;
    }
    const wxRect r = grid_->rowRect(row);
    const int y0 = r.y;
    const int h = r.height;
    // The middle third of a row that can have children drops onto it. With y0 100 and h 24, 109 to
    // 114 is the target; 100 to 108 sets marker flag 1 and 115 to 123 flag 0. Each branch resets
    // the other's index, so at most one is valid.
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
    // Marker and target are copied before the feedback is cleared, since the last move left the
    // drop position only there.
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
        // Action 0 is the upper part of the row, 1 the lower, 2 the row itself.
        action = flag == 1 ? 0 : 1;
    }
    ModelSelection selected;
    const bool done = m->dropSelection(action, where, dragged_, &selected);
    // A refused drop leaves the grid's selection as it was.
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
