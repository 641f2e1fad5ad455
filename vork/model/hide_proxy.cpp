// Filtering pass and index translation of the hide proxy.
#include "vork/model/hide_proxy.h"

#include <algorithm>

namespace vork {

ModelProxyHide::~ModelProxyHide() = default;

void ModelProxyHide::setFilterEnabled(bool enabled)
{
    enabled_ = enabled;
    refilter();
    notifyAllChanged();
}

void ModelProxyHide::refilter()
{
    Model* src = sourceModel();
    if (!src) {
        map_.clear();
        inverse_.clear();
        return;
    }
    const int n = std::max(0, src->rowCount(ModelIndex()));
    if (!isActive()) {
        // nothing reads the map now; keeping it at "every row" means that setting a predicate
        // alone does not change what the proxy shows
        if (static_cast<int>(map_.size()) != n) {
            map_.resize(static_cast<std::size_t>(n));
            for (int r = 0; r < n; ++r)
                map_[r] = r;
            inverse_ = map_;
        }
        return;
    }
    std::vector<std::int32_t> visible;
    std::vector<std::int32_t> inverse(static_cast<std::size_t>(n), -1);
    visible.reserve(static_cast<std::size_t>(n));
    for (int r = 0; r < n; ++r) {
        if (!predicate_(src, r)) {
            inverse[r] = static_cast<std::int32_t>(visible.size());
            visible.push_back(r);
        }
    }
    map_.swap(visible);
    inverse_.swap(inverse);
}

int ModelProxyHide::sourceRowAt(int proxyRow) const
{
    return isValidRow(proxyRow) ? map_[proxyRow] : -1;
}

int ModelProxyHide::proxyRowOf(int sourceRow) const
{
    if (sourceRow < 0)
        return sourceRow;
    return sourceRow < static_cast<int>(inverse_.size()) ? inverse_[sourceRow] : -1;
}

bool ModelProxyHide::isValidRow(int proxyRow) const
{
    return proxyRow >= 0 && proxyRow < static_cast<int>(map_.size());
}

int ModelProxyHide::rowCount(const ModelIndex& parent) const
{
    if (isActive() && sourceModel())
        return static_cast<int>(map_.size());
    return Model::rowCount(parent);
}

ModelIndex ModelProxyHide::index(int row, int column, const ModelIndex& parent) const
{
    if (parent.isRoot())
        return ModelIndex(row, column);
    if (Model* src = sourceModel())
        return src->index(row, column, parent);
    return Model::index(row, column, parent);
}

ModelIndex ModelProxyHide::mapToSource(const ModelIndex& index) const
{
    Model* src = sourceModel();
    if (!src)
        return ModelIndex();
    if (!isActive())
        return index;
    if (!src->parent(index).isRoot())
        return index;
    if (index.isRoot())
        return index;
    return src->index(sourceRowAt(index.row()), index.column(), ModelIndex());
}

ModelIndex ModelProxyHide::mapFromSource(const ModelIndex& index) const
{
    Model* src = sourceModel();
    if (!src)
        return ModelIndex();
    if (!isActive())
        return index;
    if (!src->parent(index).isRoot())
        return index;
    return ModelIndex(proxyRowOf(index.row()), index.column());
}

ModelIndex ModelProxyHide::mapToBase(const ModelIndex& index) const
{
    const ModelIndex mapped = mapToSource(index);
    if (!mapped.isValid())
        return mapped;
    return sourceModel()->mapToBase(mapped);
}

ModelIndex ModelProxyHide::mapFromBase(const ModelIndex& index) const
{
    Model* src = sourceModel();
    if (!src)
        return ModelIndex();
    return mapFromSource(src->mapFromBase(index));
}

ModelIndex ModelProxyHide::mapVisibleFromSource(const ModelIndex& index) const
{
    const ModelIndex mapped = mapFromSource(index);
    // a hidden row maps to row -1, which in a selection would read as a whole column
    if (index.row() >= 0 && mapped.row() < 0)
        return ModelIndex();
    return mapped;
}

ModelSelection ModelProxyHide::mapSelectionFromBase(const ModelSelection& selection) const
{
    Model* src = sourceModel();
    if (!src)
        return selection;
    ModelSelection below = src->mapSelectionFromBase(selection);
    if (!isActive())
        return below;
    ModelSelection result;
    for (const ModelIndex& entry : below) {
        const ModelIndex mapped = mapVisibleFromSource(entry);
        if (mapped.isValid())
            result.select(mapped);
    }
    return result;
}

ModelSelection ModelProxyHide::mapSelectionFromSource(const ModelSelection& selection) const
{
    if (!sourceModel())
        return selection;
    ModelSelection result;
    for (const ModelIndex& entry : selection) {
        const ModelIndex mapped = mapVisibleFromSource(entry);
        if (mapped.isValid())
            result.add(mapped);
    }
    result.setRange(mapVisibleFromSource(selection.anchor()), mapVisibleFromSource(selection.current()));
    return result;
}

ModelSelection ModelProxyHide::mapSelectionToBase(const ModelSelection& selection) const
{
    Model* src = sourceModel();
    if (!src)
        return selection;
    if (!isActive())
        return src->mapSelectionToBase(selection);
    ModelSelection translated;
    for (const ModelIndex& entry : selection) {
        const int row = entry.row();
        if (row >= static_cast<int>(map_.size()))
            continue;
        translated.add(row < 0 ? entry : ModelIndex(map_[row], entry.column()));
    }
    return src->mapSelectionToBase(translated);
}

void ModelProxyHide::announceSource(Model* source)
{
    refilter();
    ModelProxy::announceSource(source);
}

void ModelProxyHide::onSourceRowsInserted(const ModelIndex& parent, int first, int last)
{
    if (enabled_ && sourceModel()) {
        beginReset();
        refilter();
        reset();
        return;
    }
    notifyRowsInserted(parent, first, last);
}

void ModelProxyHide::onSourceRowsRemoved(const ModelIndex& parent, int first, int last)
{
    if (enabled_ && sourceModel()) {
        beginReset();
        refilter();
        reset();
        return;
    }
    notifyRowsRemoved(parent, first, last);
}

void ModelProxyHide::onSourceColumnsInserted(const ModelIndex& parent, int first, int last)
{
    notifyColumnsInserted(mapFromSource(parent), first, last);
}

void ModelProxyHide::onSourceColumnsRemoved(const ModelIndex& parent, int first, int last)
{
    notifyColumnsRemoved(mapFromSource(parent), first, last);
}

void ModelProxyHide::onSourceReset()
{
    refilter();
    ModelProxy::onSourceReset();
}

void ModelProxyHide::onSourceDataChanged(const ModelSelection& cells, const Model* model)
{
    if (!isActive()) {
        refilter();
        ModelProxy::onSourceDataChanged(cells, model);
        return;
    }
    const std::vector<std::int32_t> before = map_;
    refilter();
    // a row that appeared or vanished moves every row after it and changes the count
    if (map_ != before)
        notifyAllChanged();
    else
        ModelProxy::onSourceDataChanged(cells, model);
}

} // namespace vork
