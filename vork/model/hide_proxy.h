// The hide proxy: the top-level rows of a flat source minus those a predicate hides, in source order.
#pragma once

#include "vork/model/model_proxy.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace vork {

/// Active while enabled and a predicate is set; inactive, it is transparent. Row changes of the
/// source are announced as a reset while enabled.
class ModelProxyHide : public ModelProxy
{
public:
    /// True hides the source row. Exceptions from it reach the caller of the filtering pass.
    using Predicate = std::function<bool(const Model* source, int sourceRow)>;

    ModelProxyHide() = default;
    ~ModelProxyHide() override;

    /// Replaces the predicate; nothing is re-filtered or announced.
    void setFilter(Predicate predicate) { predicate_ = std::move(predicate); }
    /// Stores the flag, re-filters and announces everything changed.
    void setFilterEnabled(bool enabled);
    bool isFilterEnabled() const { return enabled_; }
    bool isActive() const { return enabled_ && static_cast<bool>(predicate_); }
    /// Runs a filtering pass; emits nothing.
    void refilter();

    /// The map entry, or -1 outside the map.
    int sourceRowAt(int proxyRow) const;
    /// A negative row unchanged; else its proxy row, or -1 when hidden.
    int proxyRowOf(int sourceRow) const;
    bool isValidRow(int proxyRow) const;

    int rowCount(const ModelIndex& parent = ModelIndex()) const override;
    ModelIndex index(int row, int column, const ModelIndex& parent = ModelIndex()) const override;
    ModelIndex mapToSource(const ModelIndex& index) const override;
    ModelIndex mapFromSource(const ModelIndex& index) const override;
    ModelIndex mapToBase(const ModelIndex& index) const override;
    ModelIndex mapFromBase(const ModelIndex& index) const override;
    ModelSelection mapSelectionFromBase(const ModelSelection& selection) const override;
    ModelSelection mapSelectionToBase(const ModelSelection& selection) const override;
    /// Hidden rows are left out (mapFromSource gives them row -1).
    ModelSelection mapSelectionFromSource(const ModelSelection& selection) const override;
    void announceSource(Model* source) override;
    void onSourceRowsInserted(const ModelIndex& parent, int first, int last) override;
    void onSourceRowsRemoved(const ModelIndex& parent, int first, int last) override;
    void onSourceColumnsInserted(const ModelIndex& parent, int first, int last) override;
    void onSourceColumnsRemoved(const ModelIndex& parent, int first, int last) override;
    void onSourceDataChanged(const ModelSelection& cells, const Model* model) override;
    /// Filters the source's new rows before the reset is announced.
    void onSourceReset() override;

private:
    /// mapFromSource, but the invalid index for a hidden row.
    ModelIndex mapVisibleFromSource(const ModelIndex& index) const;

    std::vector<std::int32_t> map_;
    std::vector<std::int32_t> inverse_; // source row -> proxy row, -1 when hidden
    bool enabled_ = true;
    Predicate predicate_;
};

} // namespace vork
