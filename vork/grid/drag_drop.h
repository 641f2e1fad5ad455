// The row drag and drop of model grids, on the program's own drag machinery (vork/gui/drag_drop.h).
#pragma once

#include "vork/gui/drag_drop.h"
#include "vork/model/model_selection.h"
#include "vork/signals/guarded.h"

namespace vork::gui::wx {

class AbstractModelGrid;
struct GridCellEvent;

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
