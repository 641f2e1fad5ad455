// Forwarding behaviour of the model base and its defaults without a source.
#include "vork/model/model.h"

namespace vork {

ModelPrivate::~ModelPrivate() = default;

bool ModelPrivate::equals(const ModelPrivate& other) const
{
    return this == &other;
}

Model::~Model() = default;

const ModelSelection& Model::emptySelection()
{
    static const ModelSelection empty;
    return empty;
}

String Model::text(const ModelIndex& index, int kind) const
{
    if (Model* src = sourceModel())
        return src->text(mapToSource(index), kind);
    return String();
}

Variant Model::data(const ModelIndex& index, int role) const
{
    if (Model* src = sourceModel())
        return src->data(mapToSource(index), role);
    return noValue();
}

bool Model::setData(const ModelIndex& index, int role, const Variant& value)
{
    if (Model* src = sourceModel())
        return src->setData(mapToSource(index), role, value);
    return false;
}

Variant Model::headerData(const ModelIndex& index, int kind) const
{
    if (Model* src = sourceModel()) {
        ModelIndex mapped = mapToSource(index);
        mapped.setRow(index.row());
        return src->headerData(mapped, kind);
    }
    if (kind == RoleDisplay)
        return Variant(columnTitle(index.column(), ModelIndex()));
    return noValue();
}

bool Model::setHeaderData(const ModelIndex& index, int kind, const Variant& value)
{
    if (Model* src = sourceModel()) {
        ModelIndex mapped = mapToSource(index);
        mapped.setRow(index.row());
        return src->setData(mapped, kind, value);
    }
    return false;
}

Variant Model::rowHeaderData(const ModelIndex& index, int kind) const
{
    if (Model* src = sourceModel()) {
        ModelIndex mapped = mapToSource(index);
        mapped.setColumn(index.column());
        return src->rowHeaderData(mapped, kind);
    }
    if (kind == RoleDisplay)
        return Variant(rowTitle(index.row(), ModelIndex()));
    return noValue();
}

bool Model::setRowHeaderData(const ModelIndex& index, int kind, const Variant& value)
{
    if (Model* src = sourceModel()) {
        ModelIndex mapped = mapToSource(index);
        mapped.setColumn(index.column());
        return src->setData(mapped, kind, value);
    }
    return false;
}

void Model::notifyIndex(const ModelIndex& index, int kind, const Variant& value)
{
    if (Model* src = sourceModel())
        src->notifyIndex(mapToSource(index), kind, value);
}

ModelIndex Model::find(const String& text, int kind, bool caseSensitive) const
{
    if (Model* src = sourceModel())
        return src->find(text, kind, caseSensitive);
    const int n = rowCount(ModelIndex());
    for (int i = 0; i < n; ++i) {
        const ModelIndex candidate = index(i, 0, ModelIndex());
        const String t = this->text(candidate, kind);
        const bool match = caseSensitive ? (t.length() == text.length() && t.IsSameAs(text, true))
                                         : t.CmpNoCase(text) == 0;
        if (match)
            return candidate;
    }
    return ModelIndex();
}

int Model::rowCount(const ModelIndex& parent) const
{
    if (Model* src = sourceModel())
        return src->rowCount(mapToSource(parent));
    return 0;
}

String Model::rowTitle(int row, const ModelIndex& parent) const
{
    if (Model* src = sourceModel())
        return src->rowTitle(row, mapToSource(parent));
    return String();
}

int Model::columnCount(const ModelIndex& parent) const
{
    if (Model* src = sourceModel())
        return src->columnCount(mapToSource(parent));
    return 1;
}

String Model::columnTitle(int column, const ModelIndex& parent) const
{
    if (Model* src = sourceModel())
        return src->columnTitle(column, mapToSource(parent));
    return String();
}

std::uint32_t Model::flags(const ModelIndex& index) const
{
    Model* src = sourceModel();
    if (!src)
        return ItemPlain;
    const ModelIndex mapped = mapToSource(index);
    if (!mapped.isValid())
        return 0;
    return src->flags(mapped);
}

Variant Model::itemData(const ModelIndex& index, int role) const
{
    if (Model* src = sourceModel())
        return src->itemData(mapToSource(index), role);
    return noValue();
}

bool Model::colour(const ModelIndex& index, int role, ModelColour& out) const
{
    if (Model* src = sourceModel())
        return src->colour(mapToSource(index), role, out);
    return false;
}

bool Model::hasChildren(const ModelIndex& index) const
{
    if (Model* src = sourceModel())
        return src->hasChildren(mapToSource(index));
    return false;
}

bool Model::canHaveChildren(const ModelIndex& index) const
{
    if (Model* src = sourceModel())
        return src->canHaveChildren(mapToSource(index));
    return hasChildren(index);
}

int Model::columnSpan(const ModelIndex& index) const
{
    if (Model* src = sourceModel())
        return src->columnSpan(mapToSource(index));
    return 1;
}

int Model::rowSpan(const ModelIndex& index) const
{
    if (Model* src = sourceModel())
        return src->rowSpan(mapToSource(index));
    return 1;
}

ModelIndex Model::index(int row, int column, const ModelIndex&) const
{
    return ModelIndex(row, column);
}

ModelIndex Model::parent(const ModelIndex& index) const
{
    if (Model* src = sourceModel())
        return src->parent(mapToSource(index));
    return ModelIndex();
}

void Model::requestSelection(const ModelIndex& index)
{
    selectionRequested.emit(ModelSelection(index), this);
}

void Model::notifyAllChanged()
{
    dataChanged.emit(emptySelection(), this);
}

void Model::notifyDataChanged(const ModelSelection& cells)
{
    dataChanged.emit(cells, this);
}

bool Model::reservedQuery() const
{
    return false;
}

bool Model::removeRow(int, const ModelIndex&)
{
    return false;
}

bool Model::isExpanded(const ModelIndex& index) const
{
    Model* src = sourceModel();
    if (!src)
        return index.isRoot();
    const ModelIndex mapped = mapToSource(index);
    if (mapped.isRoot())
        return true;
    return src->isExpanded(mapped);
}

void Model::setExpanded(const ModelIndex& index, bool expanded)
{
    Model* src = sourceModel();
    if (!src)
        return;
    const ModelIndex mapped = mapToSource(index);
    if (mapped.isValid())
        src->setExpanded(mapped, expanded);
}

void Model::insertNewItem(const ModelSelection& selection)
{
    if (Model* src = sourceModel())
        src->insertNewItem(mapSelectionToSource(selection));
}

bool Model::removeSelection(const ModelSelection& selection)
{
    Model* src = sourceModel();
    if (!src)
        return false;
    const ModelSelection mapped = mapSelectionToSource(selection);
    return !mapped.isEmpty() && src->removeSelection(mapped);
}

bool Model::moveSelection(const ModelSelection& selection, int direction)
{
    Model* src = sourceModel();
    if (!src)
        return false;
    const ModelSelection mapped = mapSelectionToSource(selection);
    return !mapped.isEmpty() && src->moveSelection(mapped, direction);
}

bool Model::dropSelection(
    int action, const ModelIndex& target, const ModelSelection& items, ModelSelection* out)
{
    Model* src = sourceModel();
    if (!src)
        return false;
    const ModelSelection mappedItems = mapSelectionToSource(items);
    const ModelIndex mappedTarget = mapToSource(target);
    if (mappedItems.isEmpty() || mappedTarget.isRoot())
        return false;
    ModelSelection result;
    if (!src->dropSelection(action, mappedTarget, mappedItems, out ? &result : nullptr))
        return false;
    if (out)
        *out = mapSelectionFromSource(result);
    return true;
}

int Model::compare(const ModelIndex& a, const ModelIndex& b) const
{
    if (Model* src = sourceModel())
        return src->compare(mapToSource(a), mapToSource(b));
    const Variant keyA = data(a, RoleSortKey);
    if (isBlank(keyA))
        return text(a, RoleDisplay).CmpNoCase(text(b, RoleDisplay));
    return keyA.compare(data(b, RoleSortKey));
}

bool Model::isRowExpanded(const ModelIndex& index) const
{
    if (Model* src = sourceModel())
        return src->isRowExpanded(mapToSource(index));
    return false;
}

Model* Model::baseModel() const
{
    if (Model* src = sourceModel())
        return src->baseModel();
    return const_cast<Model*>(this);
}

Model* Model::sourceModel() const
{
    return nullptr;
}

ModelIndex Model::mapToSource(const ModelIndex& index) const
{
    return index;
}

ModelIndex Model::mapFromSource(const ModelIndex& index) const
{
    return index;
}

ModelIndex Model::mapToBase(const ModelIndex& index) const
{
    Model* src = sourceModel();
    if (!src)
        return index;
    ModelIndex mapped = mapToSource(index);
    if (!mapped.isValid())
        return mapped;
    return src->mapToBase(mapped);
}

ModelIndex Model::mapFromBase(const ModelIndex& index) const
{
    Model* src = sourceModel();
    if (!src)
        return index;
    return mapFromSource(src->mapFromBase(index));
}

ModelSelection Model::mapSelectionFromBase(const ModelSelection& selection) const
{
    if (!sourceModel())
        return selection;
    ModelSelection result;
    for (const ModelIndex& entry : selection) {
        const ModelIndex mapped = mapFromBase(entry);
        if (mapped.isValid())
            result.add(mapped);
    }
    return result;
}

ModelSelection Model::mapSelectionToBase(const ModelSelection& selection) const
{
    if (!sourceModel())
        return selection;
    ModelSelection result;
    for (const ModelIndex& entry : selection) {
        const ModelIndex mapped = mapToBase(entry);
        if (mapped.isValid())
            result.add(mapped);
    }
    return result;
}

ModelSelection Model::mapSelectionFromSource(const ModelSelection& selection) const
{
    if (!sourceModel())
        return selection;
    ModelSelection result;
    for (const ModelIndex& entry : selection) {
        const ModelIndex mapped = mapFromSource(entry);
        if (mapped.isValid())
            result.add(mapped);
    }
    result.setRange(mapFromSource(selection.anchor()), mapFromSource(selection.current()));
    return result;
}

ModelSelection Model::mapSelectionToSource(const ModelSelection& selection) const
{
    if (!sourceModel())
        return selection;
    ModelSelection result;
    for (const ModelIndex& entry : selection) {
        const ModelIndex mapped = mapToSource(entry);
        if (mapped.isValid())
            result.add(mapped);
    }
    result.setRange(mapToSource(selection.anchor()), mapToSource(selection.current()));
    return result;
}

ModelIndex Model::mapToModel(const ModelIndex& index, const Model* target) const
{
    if (target == this)
        return index;
    Model* src = sourceModel();
    if (!src)
        return ModelIndex();
    const ModelIndex mapped = mapToSource(index);
    if (src == target)
        return mapped;
    return src->mapToModel(mapped, target);
}

ModelIndex Model::mapFromModel(const Model* origin, const ModelIndex& index) const
{
    if (origin == this)
        return index;
    Model* src = sourceModel();
    if (!src)
        return ModelIndex();
    if (origin == src)
        return mapFromSource(index);
    const ModelIndex below = src->mapFromModel(origin, index);
    if (!below.isValid())
        return below;
    return mapFromSource(below);
}

ModelSelection Model::mapSelectionToModel(const ModelSelection& selection, const Model* target) const
{
    if (target == this)
        return selection;
    Model* src = sourceModel();
    if (!src)
        return ModelSelection();
    ModelSelection mapped = mapSelectionToSource(selection);
    if (src == target)
        return mapped;
    return src->mapSelectionToModel(mapped, target);
}

ModelSelection Model::mapSelectionFromModel(const Model* origin, const ModelSelection& selection) const
{
    if (origin == this)
        return selection;
    Model* src = sourceModel();
    if (!src)
        return ModelSelection();
    if (origin == src)
        return mapSelectionFromSource(selection);
    return mapSelectionFromSource(src->mapSelectionFromModel(origin, selection));
}

void Model::announceSource(Model* source)
{
    sourceChanged.emit(this, source);
}

void Model::reset()
{
    modelReset.emit();
    notifyAllChanged();
}

void Model::beginReset()
{
    modelAboutToBeReset.emit();
}

void Model::notifyRowsInserted(const ModelIndex& parent, int first, int last)
{
    rowsInserted.emit(parent, first, last);
}

void Model::notifyRowsRemoved(const ModelIndex& parent, int first, int last)
{
    rowsRemoved.emit(parent, first, last);
}

void Model::notifyColumnsInserted(const ModelIndex& parent, int first, int last)
{
    columnsInserted.emit(parent, first, last);
}

void Model::notifyColumnsRemoved(const ModelIndex& parent, int first, int last)
{
    columnsRemoved.emit(parent, first, last);
}

bool Model::moveIndex(ModelIndex& index, int columnDelta, int rowDelta) const
{
    const ModelIndex parentIndex = parent(index);
    int row = index.row();
    int column = index.column();
    if (row != -1)
        row += rowDelta;
    if (column != -1)
        column += columnDelta;
    if (row < -1 || column < -1 || (index.row() != -1 && row < 0) || (index.column() != -1 && column < 0))
        return false;
    if (column >= columnCount(parentIndex) || row >= rowCount(parentIndex))
        return false;
    const ModelIndex moved = this->index(row, column, parentIndex);
    if (!moved.isValid())
        return false;
    index = moved;
    return true;
}

ModelIndex Model::indexOfBaseRow(int row, int column) const
{
    return mapFromBase(baseModel()->index(row, column, ModelIndex()));
}

} // namespace vork
