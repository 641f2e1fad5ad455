// Reflow numbering.
#include "vork/model/reflow_proxy.h"

#include "vork/base/exception.h"

#include <algorithm>

namespace vork {

// Cells are renumbered by plain arithmetic on the column count. No table is stored, so each
// mapping to the source goes by its row count at that moment. Since one inserted or removed row
// shifts the items after it, the source's structural handlers reset the proxy instead of
// translating the range.
ModelProxyReflow::~ModelProxyReflow() = default;

void ModelProxyReflow::setColumnCount(int n)
{
    // The count is a divisor in rowCount() and mapFromSource(), so it must stay above zero.
    if (n <= 0)
        throw Exception(String("ModelProxyReflow: Invalid number of columns."));
    columns_ = n;
    notifyAllChanged();
}

int ModelProxyReflow::sourceRows() const
{
    Model* src = sourceModel();
    return src ? std::max(0, src->rowCount(ModelIndex())) : 0;
}

int ModelProxyReflow::rowCount(const ModelIndex&) const
{
    const int k = sourceRows();
    // With 3 columns, 7 source rows fill 2 rows and the remainder adds a third.
    return k / columns_ + (k % columns_ != 0 ? 1 : 0);
}

int ModelProxyReflow::columnCount(const ModelIndex&) const
{
    return columns_;
}

ModelIndex ModelProxyReflow::mapToSource(const ModelIndex& index) const
{
    if (!sourceModel() || index.row() < 0 || index.column() < 0 || index.column() >= columns_)
        return ModelIndex();
    // The product is taken in 64 bits because a large row could overflow int before the range
    // check.
    const long long s = static_cast<long long>(index.row()) * columns_ + index.column();
    if (s >= sourceRows())
        return ModelIndex();
    return ModelIndex(static_cast<int>(s), 0);
}

ModelIndex ModelProxyReflow::mapFromSource(const ModelIndex& index) const
{
    if (index.row() < 0)
        return ModelIndex();
    return ModelIndex(index.row() / columns_, index.row() % columns_);
}

void ModelProxyReflow::onSourceRowsInserted(const ModelIndex&, int, int)
{
    reset();
}

void ModelProxyReflow::onSourceRowsRemoved(const ModelIndex&, int, int)
{
    reset();
}

void ModelProxyReflow::onSourceColumnsInserted(const ModelIndex&, int, int)
{
    reset();
}

void ModelProxyReflow::onSourceColumnsRemoved(const ModelIndex&, int, int)
{
    reset();
}

} // namespace vork
