// A cell renderer that draws beside each text the icon that a list model's field traits give for
// the item of that row (the traits' icon of kind 10, or 11 for an item in its marked state).
#pragma once

#include "vork/grid/abstract_grid.h"
#include "vork/grid/cell_renderer.h"
#include "vork/model/model.h"
#include "vork/model/standard_item_model.h"
#include "vork/signals/guarded.h"
#include "vork/value/variant.h"
#include "vork/widgets/icon.h"

#include <algorithm>
#include <type_traits>

namespace vork {

/// M is a model with traits() and at(row), such as a DequeModel or VectorModel, or a
/// StandardItemModel. The grid may show M through proxies: cells are mapped down to M.
template <class M> class ModelTraitsRenderer : public gui::wx::AbstractBitmapGridCellRenderer
{
public:
    explicit ModelTraitsRenderer(M* model = nullptr)
        : model_(model)
    {
    }
    void setModel(M* model) { model_ = model; }
    M* model() const { return model_.get(); }

    /// Text width and margin, plus the icon's width less the margin (never below 0) when the row's
    /// item has an icon.
    int preferredWidth(gui::wx::GridCellPaintContext& c) override
    {
        const int margin = policy.marginX;
        int width = policy.textWidth(c) + margin;
        gui::wx::Icon icon;
        wxBitmap bitmap;
        const Image kind = imageOf(c, icon, bitmap);
        if (kind == Image::Icon && icon.source() && c.grid)
            bitmap = icon.bitmapForWindow(c.grid);
        if (kind != Image::None && bitmap.IsOk())
            width += std::max(0, bitmap.GetWidth() - (margin > 0 ? margin : 0));
        return width;
    }

    void paint(gui::wx::GridCellPaintContext& c) override
    {
        M* m = model_.get();
        if (!m) {
            // the model is gone: the bitmap held from the last cell
            prepareCellText(c);
            draw(c, policy.bitmap);
            return;
        }
        prepareCellText(c);
        gui::wx::Icon icon;
        wxBitmap bitmap;
        const Image kind = imageOf(c, icon, bitmap);
        if (kind == Image::Icon)
            drawIcon(c, icon);
        else
            draw(c, bitmap);
    }

private:
    enum class Image { None, Icon, Bitmap };

    /// The cell's icon or bitmap: none without a model or outside its rows. A standard item model
    /// gives the item's role-10 value in the cell's column (an icon reference, or any other value
    /// as a bitmap, empty when it holds none); other models their traits' icon of the row's item.
    Image imageOf(gui::wx::GridCellPaintContext& c, gui::wx::Icon& icon, wxBitmap& bitmap) const
    {
        M* m = model_.get();
        if (!m || !c.grid)
            return Image::None;
        ModelIndex index = c.grid->index(c.row, c.column);
        Model* shown = c.grid->model();
        if (shown && shown != m)
            index = shown->mapToModel(index, m);
        if (!index.isValid() || index.row() < 0 || index.row() >= m->rowCount())
            return Image::None;
        if constexpr (std::is_base_of_v<StandardItemModel, M>) {
            const Variant value = m->data(index, RoleIcon);
            if (value.getIcon(icon))
                return Image::Icon;
            bitmap = value.toBitmap();
            return Image::Bitmap;
        } else {
            return m->traits().icon(m->at(index.row()), index).getIcon(icon) ? Image::Icon : Image::None;
        }
    }

    GuardedPtr<M> model_;
};

} // namespace vork
