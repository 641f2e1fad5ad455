// Row map upkeep and index translation of the sort proxy.
#include "vork/model/sort_proxy.h"

#include <algorithm>

namespace vork {

namespace {
// Proxy rows are translated through a map from proxy row to source row and its inverse, both built
// on demand. Setters and source changes mark the map invalid and notify; the next translation
// calls ensureSorted(), which adapts the old map to the current row count, sorts it and rebuilds
// the inverse. A change to a single cell entry is first tried as a move of that one row. In
// unsorted mode the maps are bypassed and indexes pass straight through.
bool isOrdering(ModelSortMode mode)
{
    return mode == ModelSortMode::Ascending || mode == ModelSortMode::Descending;
}
} // namespace

ModelProxySort::~ModelProxySort() = default;

// The old map is kept as the starting order for the next sort. With the built-in stable sort,
// ordering by column 1 and, once that map is built, by column 0 leaves rows equal in column 0
// ordered by column 1. The map is invalidated before the notification, so a listener that asks for
// an index during it gets the new order.
void ModelProxySort::setSort(int column, ModelSortMode mode)
{
    column_ = column;
    mode_ = mode;
    valid_ = false;
    notifyAllChanged();
}

void ModelProxySort::setSortMode(ModelSortMode mode)
{
    mode_ = mode;
    valid_ = false;
    notifyAllChanged();
}

void ModelProxySort::resetSortColumn()
{
    column_ = 0;
    valid_ = false;
    notifyAllChanged();
}

void ModelProxySort::buildInverse() const
{
    const std::size_t n = map_.size();
    inverse_.assign(n, -1);
    for (std::size_t p = 0; p < n; ++p) {
        const std::int32_t v = map_[p];
        // A policy may hand back a map with repeated or out-of-range rows: the first position wins
        // and bad values are skipped. The map {2, 0, 1} gives the inverse {1, 2, 0}.
        if (v >= 0 && static_cast<std::size_t>(v) < n && inverse_[v] < 0)
            inverse_[v] = static_cast<std::int32_t>(p);
    }
}

void ModelProxySort::ensureSorted() const
{
    if (valid_)
        return;
    Model* src = sourceModel();
    if (!src) {
        map_.clear();
        inverse_.clear();
        return;
    }
    if (!sorting())
        return;
    const int n = std::max(0, src->rowCount(ModelIndex()));
    // work on a copy so that a throwing comparison leaves the map intact
    ModelRowMap work = map_;
    const int m = static_cast<int>(work.size());
    // New source rows are appended in source order behind the existing ones: {2, 0, 1} with 5 rows
    // becomes {2, 0, 1, 3, 4} before sorting.
    if (m < n) {
        work.resize(static_cast<std::size_t>(n));
        for (int i = m; i < n; ++i)
            work[i] = i;
    } else if (n < m) {
        // Dropping the values past the end keeps a permutation: {2, 0, 3, 1} with 3 rows becomes
        // {2, 0, 1}.
        if (n > 0)
            work.erase(
                std::remove_if(work.begin(), work.end(), [n](std::int32_t v) { return v >= n; }), work.end());
        else
            work.clear();
    }
    // A policy takes over for every mode but Unsorted, and gets the previous order as its input.
    if (policy_)
        policy_->sort(src, work, column_, mode_);
    else if (isOrdering(mode_))
        std::stable_sort(
            work.begin(), work.end(), ModelRowLess { src, column_, mode_ == ModelSortMode::Descending });
    // The map is replaced only after the comparisons have finished, and valid_ is set last, once
    // the inverse matches it.
    map_.swap(work);
    buildInverse();
    valid_ = true;
}

int ModelProxySort::rowCount(const ModelIndex& parent) const
{
    Model* src = sourceModel();
    if (src && parent.isRoot())
        return src->rowCount(ModelIndex());
    return Model::rowCount(parent);
}

int ModelProxySort::columnCount(const ModelIndex& parent) const
{
    Model* src = sourceModel();
    if (src && parent.isRoot())
        return src->columnCount(ModelIndex());
    return Model::columnCount(parent);
}

ModelIndex ModelProxySort::index(int row, int column, const ModelIndex& parent) const
{
    if (parent.isRoot())
        return ModelIndex(row, column);
    if (Model* src = sourceModel())
        return src->index(row, column, parent);
    return Model::index(row, column, parent);
}

ModelIndex ModelProxySort::mapToSource(const ModelIndex& index) const
{
    Model* src = sourceModel();
    if (!src)
        return ModelIndex();
    if (!sorting() || index.isRoot())
        return index;
    ensureSorted();
    const int row = index.row();
    // A row outside the map becomes -1, which is handed on to the source's index().
    const int sourceRow = row >= 0 && row < static_cast<int>(map_.size()) ? map_[row] : -1;
    return src->index(sourceRow, index.column(), ModelIndex());
}

ModelIndex ModelProxySort::mapFromSource(const ModelIndex& index) const
{
    Model* src = sourceModel();
    if (!src)
        return ModelIndex();
    if (!sorting() || index.isRoot())
        return index;
    ensureSorted();
    const int row = index.row();
    // The map covers top-level rows only, so an index below another item has no counterpart here.
    if (row < 0 || row >= static_cast<int>(map_.size()) || !src->parent(index).isRoot())
        return ModelIndex();
    const std::int32_t p = inverse_.size() == map_.size() ? inverse_[row] : -1;
    if (p < 0)
        return ModelIndex();
    return ModelIndex(p, index.column());
}

ModelIndex ModelProxySort::mapToBase(const ModelIndex& index) const
{
    const ModelIndex mapped = mapToSource(index);
    if (!mapped.isValid())
        return mapped;
    // A valid result implies a source, since mapToSource() returns an invalid index without one.
    return sourceModel()->mapToBase(mapped);
}

ModelIndex ModelProxySort::mapFromBase(const ModelIndex& index) const
{
    Model* src = sourceModel();
    if (!src)
        return ModelIndex();
    return mapFromSource(src->mapFromBase(index));
}

ModelSelection ModelProxySort::mapSelectionFromBase(const ModelSelection& selection) const
{
    Model* src = sourceModel();
    if (!src)
        return selection;
    ModelSelection below = src->mapSelectionFromBase(selection);
    if (!sorting())
        return below;
    ensureSorted();
    ModelSelection result;
    // Entries without a proxy row are left out. select() also moves anchor and current, so both
    // end at the last entry mapped.
    for (const ModelIndex& entry : below) {
        const ModelIndex mapped = mapFromSource(entry);
        if (mapped.isValid())
            result.select(mapped);
    }
    return result;
}

ModelSelection ModelProxySort::mapSelectionToBase(const ModelSelection& selection) const
{
    Model* src = sourceModel();
    if (!src)
        return selection;
    if (!sorting())
        return src->mapSelectionToBase(selection);
    ensureSorted();
    ModelSelection translated;
    for (const ModelIndex& entry : selection) {
        const int row = entry.row();
        if (row >= static_cast<int>(map_.size()))
            continue;
        // Entries with a negative row, such as whole columns, do not depend on row order and pass
        // unchanged.
        translated.add(row < 0 ? entry : ModelIndex(map_[row], entry.column()));
    }
    return src->mapSelectionToBase(translated);
}

void ModelProxySort::announceSource(Model* source)
{
    valid_ = false;
    // a new source starts from its own order
    map_.clear();
    inverse_.clear();
    ModelProxy::announceSource(source);
}

void ModelProxySort::onSourceRowsInserted(const ModelIndex& parent, int first, int last)
{
    if (!sorting()) {
        notifyRowsInserted(parent, first, last);
        return;
    }
    // The map keeps its old length here; ensureSorted() fits it to the new row count.
    valid_ = false;
    reset();
}

void ModelProxySort::onSourceRowsRemoved(const ModelIndex& parent, int first, int last)
{
    if (!sorting()) {
        notifyRowsRemoved(parent, first, last);
        return;
    }
    valid_ = false;
    reset();
}

void ModelProxySort::onSourceColumnsInserted(const ModelIndex& parent, int first, int last)
{
    notifyColumnsInserted(parent, first, last);
}

void ModelProxySort::onSourceColumnsRemoved(const ModelIndex& parent, int first, int last)
{
    notifyColumnsRemoved(parent, first, last);
}

void ModelProxySort::onSourceDataChanged(const ModelSelection& cells, const Model* model)
{
    if (cells.isEmpty() || !sorting() || !sourceModel()) {
        valid_ = false;
        ModelProxy::onSourceDataChanged(cells, model);
        return;
    }
    bool moved = false;
    if (!resortOneRow(cells, moved)) {
        const bool wasValid = valid_;
        ModelRowMap before;
        // The old order is saved to detect whether the full sort moved anything. If the map was
        // already invalid there is no reliable order to compare with, so the rows count as moved.
        if (wasValid)
            before = map_;
        valid_ = false;
        ensureSorted();
        moved = !wasValid || map_ != before;
    }
    // rows that changed places show other items now: the cells alone would leave them stale
    if (moved)
        notifyAllChanged();
    else
        ModelProxy::onSourceDataChanged(cells, model);
}

// Relies on the map being in order except for the changed row, hence the demand for a valid map,
// the built-in ordering and an unchanged row count. A false return leaves the map and valid_
// untouched, so the caller can fall back to a full sort.
bool ModelProxySort::resortOneRow(const ModelSelection& cells, bool& moved)
{
    if (!valid_ || policy_ || !isOrdering(mode_) || cells.size() != 1)
        return false;
    Model* src = sourceModel();
    if (!src)
        return false;
    const ModelIndex changed = cells.at(0);
    const int r = changed.row();
    const int n = static_cast<int>(map_.size());
    if (r < 0 || r >= n || inverse_.size() != map_.size() || !src->parent(changed).isRoot()
        || src->rowCount(ModelIndex()) != n)
        return false;
    const int p = inverse_[r];
    if (p < 0)
        return false;

    // The rest of the map is still in order. A stable sort from the present order would put the
    // row among its equals by its present position: so search the equal range and clamp.
    valid_ = false; // stays false if a comparison throws
    const ModelRowLess less { src, column_, mode_ == ModelSortMode::Descending };
    // Views the map as if position p were cut out, leaving n - 1 ordered rows to search.
    auto at = [&](int k) { return map_[k < p ? k : k + 1]; };
    int lo = 0;
    int hi = n - 1;
    while (lo < hi) { // first k with !(at(k) < r)
        const int mid = lo + (hi - lo) / 2;
        if (less(at(mid), r))
            lo = mid + 1;
        else
            hi = mid;
    }
    int upper = lo;
    hi = n - 1;
    while (upper < hi) { // first k with r < at(k)
        const int mid = upper + (hi - upper) / 2;
        if (less(r, at(mid)))
            hi = mid;
        else
            upper = mid + 1;
    }
    // Any place from lo to upper is in order; clamping picks the one nearest to p, so a row still
    // among its equals stays put. With p = 1, lo = 0 and upper = 3, q is 1 and nothing moves.
    const int q = std::clamp(p, lo, upper);
    moved = q != p;
    auto first = map_.begin();
    // The rotation shifts the rows between both places by one. For the map {0, 1, 2, 3}, if row 0
    // now belongs between rows 2 and 3, p = 0 and q = 2 give {1, 2, 0, 3}.
    if (p < q)
        std::rotate(first + p, first + p + 1, first + q + 1);
    else if (q < p)
        std::rotate(first + q, first + p, first + p + 1);
    // Only positions between p and q changed, so the rest of the inverse still holds.
    for (int k = std::min(p, q); k <= std::max(p, q); ++k)
        inverse_[map_[k]] = k;
    valid_ = true;
    return true;
}

} // namespace vork
