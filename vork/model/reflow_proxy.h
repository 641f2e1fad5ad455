// The reflow proxy: the rows of a one-column list laid out N to a row.
#pragma once

#include "vork/model/model_proxy.h"

namespace vork {

/// Source row s sits at proxy row s / N, column s % N; cells after the last item map to nothing.
class ModelProxyReflow : public ModelProxy
{
public:
    ModelProxyReflow() = default;
    ~ModelProxyReflow() override;

    /// Throws vork::Exception for n <= 0 (nothing changed); otherwise announces everything changed.
    void setColumnCount(int n);

    int rowCount(const ModelIndex& parent = ModelIndex()) const override;
    int columnCount(const ModelIndex& parent = ModelIndex()) const override;
    ModelIndex mapToSource(const ModelIndex& index) const override;
    ModelIndex mapFromSource(const ModelIndex& index) const override;
    /// Any structural change of the source resets the proxy.
    void onSourceRowsInserted(const ModelIndex& parent, int first, int last) override;
    void onSourceRowsRemoved(const ModelIndex& parent, int first, int last) override;
    void onSourceColumnsInserted(const ModelIndex& parent, int first, int last) override;
    void onSourceColumnsRemoved(const ModelIndex& parent, int first, int last) override;

private:
    int sourceRows() const;

    int columns_ = 1;
};

} // namespace vork
