// The sort proxy: shows the top-level rows of a flat source ordered by one column, ascending or
// descending, with a stable sort (or a pluggable policy).
#pragma once

#include "vork/model/grid_interfaces.h"
#include "vork/model/model_proxy.h"

#include <cstdint>

namespace vork {

/// With mode Unsorted the proxy is transparent. The row map is rebuilt lazily after invalidation;
/// between rebuilds it keeps its order, so equal rows keep their previous relative order.
class ModelProxySort : public ModelProxy
{
public:
    ModelProxySort() = default;
    ~ModelProxySort() override;

    /// The slot for a header's sort request.
    void setSort(int column, ModelSortMode mode);
    void setSortMode(ModelSortMode mode);
    /// Column 0, mode unchanged.
    void resetSortColumn();
    /// Not owned; nothing is re-sorted until the next invalidation.
    void setSortPolicy(ModelSortPolicy* policy) { policy_ = policy; }
    ModelSortPolicy* sortPolicy() const { return policy_; }
    int sortColumn() const { return column_; }
    ModelSortMode sortMode() const { return mode_; }

    /// Rebuilds the map when it is not valid. An exception from the comparison or the policy leaves
    /// the previous map in place (still invalid) and propagates.
    void ensureSorted() const;
    void invalidate() { valid_ = false; }
    bool isValid() const { return valid_; }
    /// The map as it stands (for inspection).
    const ModelRowMap& rowMap() const { return map_; }

    int rowCount(const ModelIndex& parent = ModelIndex()) const override;
    int columnCount(const ModelIndex& parent = ModelIndex()) const override;
    ModelIndex index(int row, int column, const ModelIndex& parent = ModelIndex()) const override;
    ModelIndex mapToSource(const ModelIndex& index) const override;
    ModelIndex mapFromSource(const ModelIndex& index) const override;
    ModelIndex mapToBase(const ModelIndex& index) const override;
    ModelIndex mapFromBase(const ModelIndex& index) const override;
    ModelSelection mapSelectionFromBase(const ModelSelection& selection) const override;
    ModelSelection mapSelectionToBase(const ModelSelection& selection) const override;
    void announceSource(Model* source) override;
    void onSourceRowsInserted(const ModelIndex& parent, int first, int last) override;
    void onSourceRowsRemoved(const ModelIndex& parent, int first, int last) override;
    void onSourceColumnsInserted(const ModelIndex& parent, int first, int last) override;
    void onSourceColumnsRemoved(const ModelIndex& parent, int first, int last) override;
    void onSourceDataChanged(const ModelSelection& cells, const Model* model) override;

private:
    bool sorting() const { return mode_ != ModelSortMode::Unsorted; }
    /// Moves one changed source row to its place without a full sort; false when not possible.
    bool resortOneRow(const ModelSelection& cells, bool& moved);
    void buildInverse() const;

    mutable ModelRowMap map_;
    mutable ModelRowMap inverse_; // source row -> first proxy row holding it, -1 when none
    int column_ = 0;
    ModelSortMode mode_ = ModelSortMode::Unsorted;
    ModelSortPolicy* policy_ = nullptr;
    mutable bool valid_ = false;
};

} // namespace vork
