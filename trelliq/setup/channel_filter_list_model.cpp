// The list model of one filter chain.
#include "trelliq/setup/channel_filter_list_model.h"

#include <algorithm>

#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/base/format.h"

namespace ChannelFilter {

namespace {

// Keeps one row for each filter of a chain, plus a last row for the owner when that is a channel.
// The edits change the chain inside an undo scope and not the rows; the rows catch up when the
// setup calls endUpdate, which reloads them, and moveRowsTo also reloads by itself. Rows are
// matched to chain entries by item pointer, so a row number is first turned into an item and then
// into a chain position. The listener registration belongs to the current chain's owner and has to
// be exchanged together with the chain.
Item loaded(const Item& row)
{
    Item params;
    params.load(row.channelItem());
    return params;
}

// Returns the index of the first entry equal to the item, or -1 when the list lacks it.
int positionIn(const std::vector<SetupItemPtr>& list, const SetupItemPtr& item)
{
    const auto at = std::find(list.begin(), list.end(), item);
    return at == list.end() ? -1 : static_cast<int>(at - list.begin());
}

} // namespace

ListModelTraits::ListModelTraits()
{
    auto& field = addField(vork::translate("Filter / Modifier"));
    // The record is read from the item on each call, so edited parameters show up without the rows
    // being rebuilt.
    field.displayText = [](const Item& row, const vork::ModelIndex&) {
        return row.channelItem() ? TypeModel::instance().typeName(loaded(row)) : vork::String();
    };
    field.altText = [](const Item& row, const vork::ModelIndex&) {
        return row.channelItem() ? TypeModel::instance().typeDescription(loaded(row)) : vork::String();
    };
}

ListModel::ListModel(const InputModifierChain& chain)
    : chain_(chain)
{
    listen(true);
    reload();
}

ListModel::~ListModel()
{
    listen(false);
}

void ListModel::listen(bool on)
{
    if (!on) {
        // The setup is reached through the owner, so chain_ must still be the chain that was
        // registered; listened_ only tells that a registration was made.
        if (listened_ && chain_.owner()) {
            try {
                chain_.owner()->setup().removeSetupListener(this);
            } catch (const vork::Exception&) {
                // the setup has gone; it holds no listeners any more
            }
        }
        listened_ = nullptr;
        return;
    }
    // With no valid owner listened_ stays null, and a later listen(false) then has nothing to
    // remove.
    if (chain_.owner() && chain_.owner()->isValid()) {
        listened_ = &chain_.owner()->setup();
        listened_->addSetupListener(this);
    }
}

void ListModel::setChain(const InputModifierChain& chain)
{
    // Must come before the assignment, since listen(false) finds the old setup through chain_.
    listen(false);
    chain_ = chain;
    listen(true);
    reload();
}

void ListModel::reload()
{
    const SetupItemPtr& owner = chain_.owner();
    if (!owner || !owner->isValid()) {
        clear();
        return;
    }
    std::vector<SetupItemPtr> pending = chain_.filtersFromSource();
    // The owner goes last; moveRowsTo and dropSelection count on this when they subtract one row
    // for a TID_OUTPUT owner.
    if (owner->tid() == TID_OUTPUT)
        pending.push_back(owner);
    const int before = size();
    const int after = static_cast<int>(pending.size());
    // The size test comes first because std::equal is given no end for elements_ and would read
    // past it if pending were longer. Only item identity counts, so changed parameters within the
    // same items leave the list "same".
    const bool same = before == after
        && std::equal(pending.begin(), pending.end(), elements_.begin(),
            [](const SetupItemPtr& item, const Item& row) { return item == row.channelItem(); });
    if (!same) {
        elements_.clear();
        for (SetupItemPtr& item : pending) {
            Item row;
            row.setChannelItem(std::move(item));
            elements_.push_back(std::move(row));
        }
        // Only the difference in length is announced, as if it lay at the end: going from 3 to 5
        // rows reports 3 to 4 inserted, going from 5 to 3 reports 3 to 4 removed. Shifted or
        // reordered contents are covered by the notifyAllChanged below.
        if (after > before)
            notifyRowsInserted(vork::ModelIndex(), before, after - 1);
        else if (after < before)
            notifyRowsRemoved(vork::ModelIndex(), after, before - 1);
    }
    // Needed for an unchanged list too, because the texts come from the items' current parameters.
    notifyAllChanged();
}

int ListModel::rowOf(const SetupItem* item) const
{
    for (int row = 0; row < size(); ++row)
        if (at(row).channelItem().get() == item)
            return row;
    return -1;
}

bool ListModel::moveRows(const vork::ModelSelection& selection, int direction)
{
    if (!chain_.owner())
        return false;
    SetupUndoScope scope(*chain_.owner(), vork::translate("Change Filter Order"));
    const std::vector<int> rows = selection.sortedRows();
    if (rows.size() > 1)
        throw vork::InternalException("Multiple selection not supported");
    if (rows.empty())
        return false;
    const int b = rows.front();
    const bool up = direction < 0;
    // The last row stays in place. With 4 rows, moving up is refused for row 3, and moving down
    // already for row 2, since that would swap it with row 3.
    if (b >= size() - (up ? 1 : 2))
        throw vork::Exception(vork::translate("Can't move the last item in a channel filter chain"));
    if (up && b == 0)
        return false;
    // The upper row of the pair to swap: up from row 2 and down from row 1 both give rows 1 and 2.
    const int first = up ? b - 1 : b;
    if (first < 0)
        return false;
    // swapItems is given positions in the modifier list, so both rows are looked up there by item
    // instead of using their row numbers.
    const std::vector<SetupItemPtr> modifiers = chain_.modifiersFromSource();
    chain_.swapItems(
        positionIn(modifiers, at(first).channelItem()), positionIn(modifiers, at(first + 1).channelItem()));
    return false;
}

bool ListModel::removeRows(const vork::ModelSelection& selection)
{
    if (!chain_.owner())
        return false;
    SetupUndoScope scope(*chain_.owner(), vork::translate("Remove Filter"));
    // All items are gathered before the first removal, because a removal can lead to a reload that
    // renumbers the rows.
    std::vector<SetupItemPtr> items;
    for (int row : selection.sortedRows())
        if (validRow(row))
            items.push_back(at(row).channelItem());
    bool refused = false;
    for (const SetupItemPtr& item : items)
        if (!chain_.removeModifier(item.get()))
            refused = true;
    if (refused)
        throw vork::Exception(vork::translate("Can't remove the last item in a channel filter chain"));
    return true;
}

int ListModel::moveRowsTo(const vork::ModelSelection& selection, int target)
{
    const SetupItemPtr& owner = chain_.owner();
    if (!owner || !owner->isValid())
        return -1;
    const int filters = size() - (owner->tid() == TID_OUTPUT ? 1 : 0);
    // One mark per filter row; this leaves out the owner row and foreign rows. The max covers an
    // owner without any rows, where filters would be -1.
    std::vector<bool> moved(static_cast<std::size_t>(std::max(filters, 0)), false);
    bool any = false;
    for (int row : selection.sortedRows())
        if (row >= 0 && row < filters)
            any = moved[static_cast<std::size_t>(row)] = true;
    if (!any)
        return -1;
    // A target behind the owner row is pulled back to just before it. The limits are in order
    // here, since a marked row means filters is at least 1.
    target = std::clamp(target, 0, filters);
    // the order wanted: the rows that stay before the target, the moved ones, the rest
    std::vector<SetupItemPtr> wanted;
    int result = 0;
    // Pass 0 takes unmarked rows before the target, pass 1 the marked ones, pass 2 the remaining
    // unmarked ones. Moving A and C of A B C D to target 3 gives B, then A C, then D; result is 1,
    // the number of rows that stay in front.
    for (int pass = 0; pass < 3; ++pass)
        for (int row = 0; row < filters; ++row) {
            const bool take = pass == 1 ? moved[static_cast<std::size_t>(row)]
                                        : !moved[static_cast<std::size_t>(row)] && (pass == 0) == (row < target);
            if (take)
                wanted.push_back(at(row).channelItem());
            if (take && pass == 0)
                ++result;
        }
    {
        SetupUndoScope scope(*owner, vork::translate("Change Filter Order"));
        std::vector<SetupItemPtr> current;
        for (int row = 0; row < filters; ++row)
            current.push_back(at(row).channelItem());
        // Brings each wanted item forward to place i by swaps of neighbours: for C A B from A B C
        // it swaps B with C, then A with C. Both lists hold the same items, so positionIn finds
        // each one and the cast never sees -1.
        for (std::size_t i = 0; i < wanted.size(); ++i)
            for (auto j = static_cast<std::size_t>(positionIn(current, wanted[i])); j > i; --j) {
                // Read again for each swap, because the previous one changed the chain's order;
                // current tracks the filter order independently of the model rows, which an update
                // may reload meanwhile.
                const std::vector<SetupItemPtr> modifiers = chain_.modifiersFromSource();
                chain_.swapItems(positionIn(modifiers, current[j - 1]), positionIn(modifiers, current[j]));
                std::swap(current[j - 1], current[j]);
            }
    }
    reload();
    return result;
}

bool ListModel::dropSelection(
    int action, const vork::ModelIndex& target, const vork::ModelSelection& items, vork::ModelSelection* out)
{
    if (action != 0 && action != 1)
        return false;
    // Action 0 or 1 is added to the row: before row 2 gives 2, after row 2 gives 3. A drop outside
    // the rows aims at the end, which moveRowsTo limits to the place before the owner row.
    const int row = target.isValid() ? target.row() + action : size();
    const int first = moveRowsTo(items, row);
    if (first < 0)
        return false;
    // The moved filters now lie side by side from first on, so their count is enough to select
    // them: rows 0 and 2 dropped before row 3 end up as rows 1 and 2.
    if (out) {
        int count = 0;
        for (int r : items.sortedRows())
            if (r >= 0 && r < size() - (chain_.owner()->tid() == TID_OUTPUT ? 1 : 0))
                ++count;
        *out = vork::ModelSelection();
        for (int r = first; r < first + count; ++r)
            out->add(index(r, 0));
    }
    return true;
}

vork::ModelIndex ListModel::addFilter()
{
    if (!chain_.owner())
        return vork::ModelIndex();
    SetupItemPtr added;
    {
        SetupUndoScope scope(*chain_.owner(), vork::translate("Add Filter"));
        added = chain_.addModifier(12);
    }
    const int row = rowOf(added.get());
    return row < 0 ? vork::ModelIndex() : vork::ModelIndex(row, 0);
}

bool ListModel::moveSelection(const vork::ModelSelection& selection, int direction)
{
    return moveRows(selection, direction);
}

bool ListModel::removeSelection(const vork::ModelSelection& selection)
{
    return removeRows(selection);
}

bool ListModel::removeRow(int row, const vork::ModelIndex&)
{
    // Goes through removeRows so that a single row gets the same undo macro and the same refusal.
    return removeRows(vork::ModelSelection(vork::ModelIndex(row, 0)));
}

void ListModel::endUpdate(bool changed)
{
    if (changed)
        reload();
}

} // namespace ChannelFilter
