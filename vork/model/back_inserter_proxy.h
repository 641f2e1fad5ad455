// The back-inserter proxy: the source's rows plus one empty row at the end; writing into that row
// writes to the source's row one past its last, which a source that accepts it appends.
#pragma once

#include "vork/model/model_proxy.h"

namespace vork {

class ModelProxyBackInserter : public ModelProxy
{
public:
    ModelProxyBackInserter() = default;
    ~ModelProxyBackInserter() override;

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    /// {n, 0} while enabled with a live source (n = the source's row count), else the invalid index.
    ModelIndex insertRowIndex() const;
    bool isInsertRow(const ModelIndex& index) const;

    bool setData(const ModelIndex& index, int role, const Variant& value) override;
    void notifyIndex(const ModelIndex& index, int kind, const Variant& value) override;
    int rowCount(const ModelIndex& parent = ModelIndex()) const override;
    std::uint32_t flags(const ModelIndex& index) const override;
    ModelIndex index(int row, int column, const ModelIndex& parent = ModelIndex()) const override;
    ModelIndex mapToSource(const ModelIndex& index) const override;
    ModelIndex mapFromSource(const ModelIndex& index) const override;
    ModelSelection mapSelectionFromBase(const ModelSelection& selection) const override;
    ModelSelection mapSelectionToBase(const ModelSelection& selection) const override;
    ModelSelection mapSelectionFromSource(const ModelSelection& selection) const override;
    ModelSelection mapSelectionToSource(const ModelSelection& selection) const override;
    void onSourceRowsInserted(const ModelIndex& parent, int first, int last) override;
    void onSourceRowsRemoved(const ModelIndex& parent, int first, int last) override;
    void onSourceColumnsInserted(const ModelIndex& parent, int first, int last) override;
    void onSourceColumnsRemoved(const ModelIndex& parent, int first, int last) override;

private:
    int sourceRows() const;

    bool enabled_ = true;
};

} // namespace vork
