// Standard items, their traits and the standard item model.
#include "vork/model/standard_item_model.h"

#include <algorithm>

namespace vork {

namespace {
// Callers get a const reference, so a missing role needs an object that outlives the call. The
// function-local static is built on first use and then shared.
const Variant& sharedNoValue()
{
    static const Variant none = Variant::null();
    return none;
}
} // namespace

StandardModelItem::StandardModelItem(std::uint32_t flags)
    : flags_(flags)
{
}

StandardModelItem::StandardModelItem(const String& text, std::uint32_t flags)
    : flags_(flags)
{
    values_[RoleDisplay] = Variant(text);
}

StandardModelItem::~StandardModelItem() = default;

bool StandardModelItem::setValue(int role, const Variant& value)
{
    values_[role] = value;
    return true;
}

const Variant& StandardModelItem::value(int role) const
{
    auto it = values_.find(role);
    return it != values_.end() ? it->second : sharedNoValue();
}

// Once an item has column records, its own values are bypassed, even for column 0: an item built
// with a text shows the text of its first record instead. The lookup goes one level deep, since a
// record answers with value(), not valueAt().
const Variant& StandardModelItem::valueAt(int role, int column) const
{
    if (columns_.empty())
        return column == 0 ? value(role) : sharedNoValue();
    // The range test must come before the subscript. A null record counts as a missing column.
    if (column < 0 || column >= static_cast<int>(columns_.size()) || !columns_[column])
        return sharedNoValue();
    return columns_[column]->value(role);
}

bool StandardModelItem::setValueAt(int role, int column, const Variant& value)
{
    // The && short-circuits, so column 3 of an item without records returns false and stores
    // nothing.
    if (columns_.empty())
        return column == 0 && setValue(role, value);
    if (column < 0 || column >= static_cast<int>(columns_.size()) || !columns_[column])
        return false;
    return columns_[column]->setValue(role, value);
}

int StandardModelItem::columnSpanAt(int column) const
{
    // Here the column is not checked: without records every column reports the item's own span.
    if (columns_.empty())
        return columnSpan_;
    if (column < 0 || column >= static_cast<int>(columns_.size()) || !columns_[column])
        return 1;
    return columns_[column]->columnSpan();
}

bool StandardModelItemTraits::setData(
    RCPtr<StandardModelItem>& item, const ModelIndex& index, int role, const Variant& value)
{
    return item && item->setValueAt(role, index.column(), value);
}

StandardItemModel::StandardItemModel()
    : titles_(1)
{
    // The traits keep a plain, uncounted pointer back to the model that holds them.
    traits().setModel(this);
}

StandardItemModel::~StandardItemModel() = default;

void StandardItemModel::appendItem(const RCPtr<StandardModelItem>& item)
{
    append(item);
    notifyAllChanged();
}

StandardModelItem* StandardItemModel::itemAt(int row) const
{
    // Null means either a row outside the list or a stored null item, so one test covers both in
    // the callers. The pointer is borrowed; the list keeps the counted reference.
    return validRow(row) ? at(row).get() : nullptr;
}

void StandardItemModel::setColumnTitles(const std::vector<String>& titles)
{
    // An empty list becomes one default title, which keeps columnCount() at 1 or more.
    titles_ = titles.empty() ? std::vector<String>(1) : titles;
    notifyAllChanged();
}

String StandardItemModel::text(const ModelIndex& index, int kind) const
{
    if (StandardModelItem* item = itemAt(index.row()))
        return item->valueAt(kind, index.column()).toString();
    return String();
}

Variant StandardItemModel::data(const ModelIndex& index, int role) const
{
    if (index.row() < 0)
        return Variant();
    if (StandardModelItem* item = itemAt(index.row()))
        return item->valueAt(role, index.column());
    return noValue();
}

Variant StandardItemModel::itemData(const ModelIndex& index, int role) const
{
    if (StandardModelItem* item = itemAt(index.row()))
        return item->valueAt(role, index.column());
    return noValue();
}

std::uint32_t StandardItemModel::flags(const ModelIndex& index) const
{
    // Flags belong to the whole row. Flags set on a column record are not consulted here.
    if (StandardModelItem* item = itemAt(index.row()))
        return item->flags();
    return 0;
}

int StandardItemModel::columnCount(const ModelIndex&) const
{
    // The titles decide the count, not the items: a row with three column records under one title
    // still reports one column.
    return static_cast<int>(titles_.size());
}

String StandardItemModel::columnTitle(int column, const ModelIndex&) const
{
    if (column < 0 || column >= static_cast<int>(titles_.size()))
        return String();
    return titles_[column];
}

int StandardItemModel::columnSpan(const ModelIndex& index) const
{
    if (StandardModelItem* item = itemAt(index.row()))
        return item->columnSpanAt(index.column());
    return 1;
}

int StandardItemModel::rowSpan(const ModelIndex& index) const
{
    if (StandardModelItem* item = itemAt(index.row()))
        return item->rowSpan();
    return 1;
}

ModelIndex StandardItemModel::find(const String& text, int kind, bool caseSensitive) const
{
    for (int row = 0; row < size(); ++row) {
        // A null item is compared as an empty text rather than skipped.
        const String t = itemAt(row) ? itemAt(row)->valueAt(kind, 0).toString() : String();
        const bool match = caseSensitive ? (t.length() == text.length() && t.IsSameAs(text, true))
                                         : t.CmpNoCase(text) == 0;
        if (match)
            return ModelIndex(row, 0);
    }
    return ModelIndex();
}

void StandardItemModel::sort(Model* source, ModelRowMap& rowMap, int column, ModelSortMode mode)
{
    if (!source || (mode != ModelSortMode::Ascending && mode != ModelSortMode::Descending))
        return;
    // one key per source row, read once
    std::vector<String> keys(rowMap.size());
    for (std::size_t i = 0; i < rowMap.size(); ++i) {
        // The map holds rows of source, which may lie above this model, so each one is translated
        // down before its item is read. A row without an item keeps an empty key.
        const ModelIndex mine = source->mapToModel(source->index(rowMap[i], column), this);
        if (StandardModelItem* item = itemAt(mine.row()))
            keys[i] = item->valueAt(RoleDisplay, mine.column()).toString();
    }
    std::vector<std::size_t> order(rowMap.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    const bool descending = mode == ModelSortMode::Descending;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        // Equal keys must give false in both directions, as std::sort requires, so descending
        // tests c > 0 instead of negating the ascending result.
        const int c = keys[a].CmpNoCase(keys[b]);
        return descending ? c > 0 : c < 0;
    });
    ModelRowMap sorted(rowMap.size());
    // With rowMap {4, 7, 9} and keys "b", "C", "a", ascending order is {2, 0, 1} and the result is
    // {9, 4, 7}.
    for (std::size_t i = 0; i < order.size(); ++i)
        sorted[i] = rowMap[order[i]];
    rowMap.swap(sorted);
}

} // namespace vork
