// The ready-made sortable list: a model grid that owns a standard item model behind a sort proxy.
#pragma once

#include "vork/grid/model_grid.h"
#include "vork/model/sort_proxy.h"
#include "vork/model/standard_item_model.h"

namespace vork::gui::wx {

class StandardItemGrid : public AbstractModelGrid
{
public:
    explicit StandardItemGrid(wxWindow* parent);
    ~StandardItemGrid() override;

    /// The grid's clearing, then the model's.
    void clear();
    /// The item (or its column item) under a logical grid position; null outside the list.
    StandardModelItem* itemAt(const wxPoint& position);
    /// Appends the item; rowsInserted (root, n, n), then everything announced.
    void addItem(const RCPtr<StandardModelItem>& item);

    StandardItemModel* itemModel() const { return model_.get(); }
    ModelProxySort* sortProxy() const { return proxy_.get(); }

private:
    RefCountedGuardedPtr<StandardItemModel> model_;
    RefCountedGuardedPtr<ModelProxySort> proxy_;
};

} // namespace vork::gui::wx
