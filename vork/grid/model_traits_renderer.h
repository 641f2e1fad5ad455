// A cell renderer that draws beside each text the icon that a list model's field traits give for
// the item of that row (the traits' icon of kind 10, or 11 for an item in its marked state).
#pragma once

#include "vork/grid/abstract_grid.h"
#include "vork/grid/cell_renderer.h"
#include "vork/signals/guarded.h"
#include "vork/value/variant.h"
#include "vork/widgets/icon.h"

namespace vork {

/// M is a model with traits() and at(row), such as a DequeModel or VectorModel. The grid may show
/// M through proxies: cells are mapped down to M.
template <class M> class ModelTraitsRenderer : public gui::wx::AbstractBitmapGridCellRenderer
{
public:
    explicit ModelTraitsRenderer(M* model = nullptr)
        : model_(model)
    {
    }
    void setModel(M* model) { model_ = model; }
    M* model() const { return model_.get(); }

    void paint(gui::wx::GridCellPaintContext& c) override
    {
        M* m = model_.get();
        if (!m) {
            // the model is gone: the bitmap held from the last cell
            prepareCellText(c);
            draw(c, policy.bitmap);
            return;
        }
        ModelIndex index;
        if (c.grid) {
            index = c.grid->index(c.row, c.column);
            Model* shown = c.grid->model();
            if (shown && shown != m)
                index = shown->mapToModel(index, m);
        }
        prepareCellText(c);
        if (!index.isValid() || index.row() < 0 || index.row() >= m->rowCount()) {
            draw(c, wxBitmap());
            return;
        }
        gui::wx::Icon icon;
        if (m->traits().icon(m->at(index.row()), index).getIcon(icon))
            drawIcon(c, icon);
        else
            draw(c, wxBitmap());
    }

private:
    GuardedPtr<M> model_;
};

} // namespace vork
