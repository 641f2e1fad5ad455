// The standard item grid.
#include "vork/grid/standard_item_grid.h"

#include "vork/grid/model_traits_renderer.h"

namespace vork::gui::wx {

StandardItemGrid::StandardItemGrid(wxWindow* parent)
    : AbstractModelGrid(parent, new GridAxisAutoVariable, nullptr, static_cast<long>(0xD0000000L))
    , model_(new StandardItemModel)
    , proxy_(new ModelProxySort)
{
    setEllipsizeText(true);
    enableToolTips(true);
    // The proxy is set up and given its source before the grid sees it, so the grid attaches to a
    // complete chain.
    proxy_->resetSortColumn();
    proxy_->setSource(model_.get());
    setModel(proxy_.get());
    // the model keeps the renderer the grids share for it
    auto* renderer = dynamic_cast<IGridCellRenderer*>(model_->cachedRenderer());
    if (!renderer) {
        renderer = new ModelTraitsRenderer<StandardItemModel>(model_.get());
        model_->setCachedRenderer(renderer);
    }
    setDefaultRenderer(RCPtr<IGridCellRenderer>(renderer));
}

StandardItemGrid::~StandardItemGrid()
{
    // Order matters: the grid lets go of the proxy first, then the proxy is deleted, and last the
    // model it reads from.
    setModel(nullptr);
    if (ModelProxySort* p = proxy_.get())
        delete p;
    if (StandardItemModel* m = model_.get())
        delete m;
}

void StandardItemGrid::clear()
{
    // The selection goes first, while the rows it refers to still exist.
    clearSelection();
    model_->clear();
}

StandardModelItem* StandardItemGrid::itemAt(const wxPoint& position)
{
    const ModelIndex gridIndex = indexAt(position.x, position.y);
    if (!gridIndex.isValid() || !model())
        return nullptr;
    // The grid's row is a sorted position, so it is mapped back to the item model: the top row on
    // screen may be item 3 there.
    const ModelIndex i = model()->mapToModel(gridIndex, model_.get());
    StandardModelItem* item = model_->itemAt(i.row());
    if (!item)
        return nullptr;
    const auto& columns = item->columnItems();
    // An item without column items stands for column 0 itself. With three column items, columns 0
    // to 2 give those and column 3 gives null.
    if (columns.empty() && i.column() == 0)
        return item;
    if (i.column() >= 0 && i.column() < static_cast<int>(columns.size()))
        return columns[i.column()].get();
    return nullptr;
}

void StandardItemGrid::addItem(const RCPtr<StandardModelItem>& item)
{
    model_->appendItem(item);
}

} // namespace vork::gui::wx
