// The extra insert row.
#include "vork/model/back_inserter_proxy.h"

namespace vork {

// Shows a source model with one more row after its last top-level row. Source and proxy use the
// same indices, so mapping changes nothing, and the extra row is recognised only by its row number
// being the source's current row count. That number moves as the source grows or shrinks: an index
// kept from before an append then names the new item. Ask for the insert row again after such a
// change.
ModelProxyBackInserter::~ModelProxyBackInserter() = default;

int ModelProxyBackInserter::sourceRows() const
{
    Model* src = sourceModel();
    return src ? src->rowCount(ModelIndex()) : 0;
}

ModelIndex ModelProxyBackInserter::insertRowIndex() const
{
    if (!enabled_ || !sourceModel())
        return ModelIndex();
    return ModelIndex(sourceRows(), 0);
}

bool ModelProxyBackInserter::isInsertRow(const ModelIndex& index) const
{
    // The node test keeps out an index that has the same row number but carries a node.
    return enabled_ && sourceModel() && index.row() == sourceRows() && !index.node();
}

bool ModelProxyBackInserter::setData(const ModelIndex& index, int role, const Variant& value)
{
    Model* src = sourceModel();
    if (!src)
        return false;
    if (isInsertRow(index))
        return src->setData(src->index(sourceRows(), index.column(), ModelIndex()), role, value);
    return src->setData(index, role, value);
}

void ModelProxyBackInserter::notifyIndex(const ModelIndex& index, int kind, const Variant& value)
{
    Model* src = sourceModel();
    if (!src)
        return;
    if (isInsertRow(index))
        src->notifyIndex(src->index(sourceRows(), index.column(), ModelIndex()), kind, value);
    else
        src->notifyIndex(index, kind, value);
}

int ModelProxyBackInserter::rowCount(const ModelIndex& parent) const
{
    if (!sourceModel())
        return 0;
    // Three source rows give 4 for the root while enabled and 3 while disabled.
    return sourceRows() + (enabled_ && parent.isRoot() ? 1 : 0);
}

std::uint32_t ModelProxyBackInserter::flags(const ModelIndex& index) const
{
    // The insert row has no source item behind it, so its flags are fixed here.
    if (isInsertRow(index))
        return ItemPlain;
    return Model::flags(index);
}

ModelIndex ModelProxyBackInserter::index(int row, int column, const ModelIndex& parent) const
{
    Model* src = sourceModel();
    if (!src)
        return ModelIndex();
    // Tested before the source is asked, because this row lies past the source's end.
    if (enabled_ && row == sourceRows() && parent.isRoot())
        return ModelIndex(row, column);
    return src->index(row, column, mapToSource(parent));
}

ModelIndex ModelProxyBackInserter::mapToSource(const ModelIndex& index) const
{
    // The insert row passes through as well, as a row past the source's end; callers that need to
    // tell it apart use isInsertRow().
    return index;
}

ModelIndex ModelProxyBackInserter::mapFromSource(const ModelIndex& index) const
{
    return index;
}

ModelSelection ModelProxyBackInserter::mapSelectionFromBase(const ModelSelection& selection) const
{
    Model* src = sourceModel();
    if (!src)
        return selection;
    // The source maps from the base first, then this proxy from the source; mapSelectionToBase()
    // goes the opposite way.
    return mapSelectionFromSource(src->mapSelectionFromBase(selection));
}

ModelSelection ModelProxyBackInserter::mapSelectionToBase(const ModelSelection& selection) const
{
    Model* src = sourceModel();
    if (!src)
        return selection;
    return src->mapSelectionToBase(mapSelectionToSource(selection));
}

ModelSelection ModelProxyBackInserter::mapSelectionFromSource(const ModelSelection& selection) const
{
    ModelSelection result;
    for (const ModelIndex& entry : selection)
        result.add(mapFromSource(entry));
    return result;
}

ModelSelection ModelProxyBackInserter::mapSelectionToSource(const ModelSelection& selection) const
{
    ModelSelection result;
    for (const ModelIndex& entry : selection) {
        const ModelIndex mapped = mapToSource(entry);
        // Entries without a valid source index are dropped, so the result can be shorter than the
        // selection.
        if (mapped.isValid())
            result.add(mapped);
    }
    return result;
}

void ModelProxyBackInserter::onSourceRowsInserted(const ModelIndex& parent, int first, int last)
{
    // Positions need no shift, since the extra row comes after the source's rows. An append to
    // three rows is reported as 3 to 3, and the insert row becomes row 4.
    notifyRowsInserted(parent, first, last);
}

void ModelProxyBackInserter::onSourceRowsRemoved(const ModelIndex& parent, int first, int last)
{
    notifyRowsRemoved(parent, first, last);
}

void ModelProxyBackInserter::onSourceColumnsInserted(const ModelIndex& parent, int first, int last)
{
    notifyColumnsInserted(parent, first, last);
}

void ModelProxyBackInserter::onSourceColumnsRemoved(const ModelIndex& parent, int first, int last)
{
    notifyColumnsRemoved(parent, first, last);
}

} // namespace vork
