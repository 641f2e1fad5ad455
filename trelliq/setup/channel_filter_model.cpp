// Filtered channel lists over the unified channel model, and the column of plain channel lists.
#include "trelliq/setup/channel_filter_model.h"

#include <algorithm>
#include <cstddef>

#include "trelliq/setup/unified_channel_model.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"

// Maintains the subset of a source model's channels whose flags pass one filter word, in the
// source's order. A change signal leads to onSourceChanged, which first tries to apply the
// source's recorded row edits and otherwise rebuilds, then notifies its own views. The stamp in
// syncedAt_ says which source state the rows match and has to move together with them. Edits are
// passed on to the source, and indexes are translated between the two models through the channel
// pointer.
ChannelFilterModel::ChannelFilterModel(ChannelFilterMask filter)
    : filter_(filter)
{
}

ChannelFilterModel::~ChannelFilterModel()
{
    // Disconnected first, so that no source signal can reach the model while its rows are being
    // torn down.
    connection_.disconnect();
    rows_.clear();
}

void ChannelFilterModel::setSource(UnifiedChannelModel* model)
{
    // The old connection is dropped even when the new model is null; rebuild then empties the rows
    // and resets the stamp.
    connection_.disconnect();
    source_ = model;
    if (model)
        connection_ = model->dataChanged.connect(this, &ChannelFilterModel::onSourceChanged);
    rebuild();
}

void ChannelFilterModel::onSourceChanged()
{
    UnifiedChannelModel* source = source_.get();
    if (!source || !follow(*source)) {
        rebuild();
    } else if (MasterChannelModel::refreshCheck()) {
        // A copy is needed because rebuild alters rows_ in place. On a mismatch the rebuilt rows
        // remain, and the exception leaves before the change is announced.
        const std::vector<vork::GuardedPtr<UnifiedChannel>> followed = rows_;
        rebuild();
        if (followed != rows_)
            throw vork::InternalException("Channel filter rows differ from a rebuild after following edits");
    }
    notifyAllChanged();
}

// All reasons to give up are checked before rows_ or syncedAt_ is touched, so after false the
// rebuild starts from the unchanged old rows.
bool ChannelFilterModel::follow(UnifiedChannelModel& source)
{
    std::vector<UnifiedChannelModel::RowEdit> edits;
    if (!source.rowEditsSince(syncedAt_, edits))
        return false;
    // rows appended since the last update are judged once, by their flags now
    std::vector<UnifiedChannel*> appended;
    for (const auto& edit : edits)
        if (edit.appended)
            appended.push_back(edit.row);
    // Sorted by address only to allow the binary search below; the order of the rows does not come
    // from this list.
    std::sort(appended.begin(), appended.end());
    for (const auto& edit : edits) {
        // A row can be appended and then have its flags edited within the same batch. It is not in
        // rows_ yet, so the test for older rows would wrongly ask for a rebuild.
        if (edit.appended || std::binary_search(appended.begin(), appended.end(), edit.row))
            continue;
        // an older row whose flags changed: fine while it stays on the same side of the filter
        const bool passes = channelPassesFilter(filter_, edit.row->getFlags());
        // If an older row starts or stops passing, it would have to be inserted or removed in the
        // middle, which appending cannot do. A flag change that leaves the result of the filter
        // alone needs no work.
        if (passes != (filterRowOf(source, edit.row) >= 0))
            return false;
    }
    // New rows go at the end in the order of their edits, which keeps rows_ in the source order
    // that filterRowOf searches by.
    for (const auto& edit : edits)
        if (edit.appended && channelPassesFilter(filter_, edit.row->getFlags()))
            rows_.emplace_back(edit.row);
    // Set only once all edits are applied; the next call asks for the edits after this stamp.
    syncedAt_ = source.rowStamp();
    return true;
}

int ChannelFilterModel::filterRowOf(UnifiedChannelModel& source, UnifiedChannel* channel) const
{
    // the rows are in source order
    const int position = source.positionOf(channel);
    if (position < 0)
        return -1;
    // Finds the first row whose source position is not below the wanted one, then checks that it
    // is this very channel. With rows at source positions 1, 4 and 7, a channel at 4 gives row 1,
    // while one at 5 lands on the row at 7 and gives -1.
    auto it = std::lower_bound(rows_.begin(), rows_.end(), position,
        [&source](const vork::GuardedPtr<UnifiedChannel>& row, int wanted) {
            return source.positionOf(row.get()) < wanted;
        });
    return it != rows_.end() && it->get() == channel ? static_cast<int>(it - rows_.begin()) : -1;
}

void ChannelFilterModel::rebuild()
{
    UnifiedChannelModel* source = source_.get();
    if (!source) {
        rows_.clear();
        syncedAt_ = 0;
        return;
    }
    // The rows are read in full from the source below, so they match its present stamp whatever
    // edits came before.
    syncedAt_ = source->rowStamp();
    // the rows up to the first difference stay as they are
    const int n = source->size();
    std::size_t kept = 0;
    int r = 0;
    // Walks source and rows in step while they agree. If the rows are A B C and the source now
    // passes A C D, the walk stops at C with kept at 1.
    for (; r < n; ++r) {
        UnifiedChannel* channel = source->at(r);
        if (!channel || !channelPassesFilter(filter_, channel->getFlags()))
            continue;
        if (kept < rows_.size() && rows_[kept].get() == channel) {
            ++kept;
            continue;
        }
        break;
    }
    // Drops the rows from the first difference on, B and C in that example, or just the surplus
    // tail when the source ran out first.
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(kept), rows_.end());
    // The source size is an upper limit for the rows, so the loop below does not reallocate.
    rows_.reserve(static_cast<std::size_t>(n));
    // Continues at the r where the first loop broke off, because that channel passed the filter
    // but has not been added yet.
    for (; r < n; ++r)
        if (UnifiedChannel* channel = source->at(r);
            channel && channelPassesFilter(filter_, channel->getFlags()))
            rows_.emplace_back(channel);
}

UnifiedChannel* ChannelFilterModel::objectAt(int row) const
{
    return isValidRow(row) ? rows_[static_cast<std::size_t>(row)].get() : nullptr;
}

vork::ModelIndex ChannelFilterModel::indexOf(const vork::GuardedPtr<UnifiedChannel>& channel) const
{
    // A plain scan by pointer, which works without a source and does not depend on the row order.
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].get() == channel.get())
            return vork::ModelIndex(static_cast<int>(i), 0);
    return vork::ModelIndex();
}

UnifiedChannel* ChannelFilterModel::findByName(const vork::String& name) const
{
    if (name.empty())
        return nullptr;
    for (const auto& row : rows_)
        if (UnifiedChannel* channel = row.get();
            channel && channel->getName().length() == name.length() && channel->getName() == name)
            return channel;
    return nullptr;
}

UnifiedChannel* ChannelFilterModel::findByItem(SetupItem* item) const
{
    if (!item)
        return nullptr;
    for (const auto& row : rows_)
        if (UnifiedChannel* channel = row.get(); channel && channel->findChannelForItem(item))
            return channel;
    return nullptr;
}

vork::GuardedPtr<Channel> ChannelFilterModel::sourcePassing(UnifiedChannel& channel) const
{
    return channel.sourcePassing(filter_);
}

vork::ModelIndex ChannelFilterModel::addChannel(int kind)
{
    UnifiedChannelModel* source = source_.get();
    // The result is valid only if the new channel passes the filter and its row has already
    // arrived here through the source's change signal; otherwise mapFromSource finds no row.
    return source ? mapFromSource(source->indexOfNewChannel(kind)) : vork::ModelIndex();
}

bool ChannelFilterModel::removeSelection(const vork::ModelSelection& selection)
{
    UnifiedChannelModel* source = source_.get();
    // The rows here are not touched directly; they follow when the source announces the removal.
    return source && source->removeSelection(mapSelectionToSource(selection));
}

void ChannelFilterModel::setPrimarySource(
    const vork::GuardedPtr<UnifiedChannel>& channel, const vork::GuardedPtr<Channel>& source)
{
    if (UnifiedChannelModel* model = source_.get())
        model->setPrimarySource(channel, source);
}

vork::String ChannelFilterModel::text(const vork::ModelIndex& index, int) const
{
    UnifiedChannel* channel = objectAt(index.row());
    return channel ? channel->listText() : vork::String();
}

vork::ModelIndex ChannelFilterModel::find(const vork::String& text, int kind, bool caseSensitive) const
{
    for (int r = 0; r < rowCount(); ++r) {
        const vork::String t = this->text(vork::ModelIndex(r, 0), kind);
        // The whole text has to match in both modes, not just its beginning. The search starts at
        // row 0 and returns the first hit.
        if (caseSensitive ? (t.length() == text.length() && t == text) : t.CmpNoCase(text) == 0)
            return vork::ModelIndex(r, 0);
    }
    return vork::ModelIndex();
}

int ChannelFilterModel::rowCount(const vork::ModelIndex&) const
{
    return static_cast<int>(rows_.size());
}

int ChannelFilterModel::columnCount(const vork::ModelIndex&) const
{
    return 1;
}

vork::String ChannelFilterModel::columnTitle(int, const vork::ModelIndex&) const
{
    return vork::translate("Channel");
}

vork::Model* ChannelFilterModel::sourceModel() const
{
    return source_.get();
}

// Translates through the channel, since the row numbers differ: filter row 1 may be source row 4.
// Without a source or a channel in the row the index is invalid.
vork::ModelIndex ChannelFilterModel::mapToSource(const vork::ModelIndex& index) const
{
    UnifiedChannelModel* source = source_.get();
    UnifiedChannel* channel = objectAt(index.row());
    return source && channel ? source->indexOf(channel) : vork::ModelIndex();
}

vork::ModelIndex ChannelFilterModel::mapFromSource(const vork::ModelIndex& index) const
{
    UnifiedChannelModel* source = source_.get();
    // The row is checked against the source's size before at is called; a channel the filter
    // leaves out gives an invalid index from indexOf.
    if (!source || index.row() < 0 || index.row() >= source->size())
        return vork::ModelIndex();
    UnifiedChannel* channel = source->at(index.row());
    return channel ? indexOf(vork::GuardedPtr<UnifiedChannel>(channel)) : vork::ModelIndex();
}

vork::ModelSelection ChannelFilterModel::mapSelectionFromSource(const vork::ModelSelection& selection) const
{
    vork::ModelSelection mapped;
    // An entry without a counterpart here is still handed to add, as an invalid index, and not
    // skipped by this loop.
    for (int i = 0; i < selection.size(); ++i)
        mapped.add(mapFromSource(selection.at(i)));
    return mapped;
}

vork::ModelSelection ChannelFilterModel::mapSelectionToSource(const vork::ModelSelection& selection) const
{
    vork::ModelSelection mapped;
    for (int i = 0; i < selection.size(); ++i)
        mapped.add(mapToSource(selection.at(i)));
    return mapped;
}

ChannelModelTraits::ChannelModelTraits()
{
    Field& channel = addField(vork::translate("Channel"));
    // The pointer is tested for each text, so an entry without a channel shows as empty.
    channel.displayText = [](const vork::GuardedPtr<Channel>& c, const vork::ModelIndex&) {
        return c ? c->getName() : vork::String();
    };
    channel.flags = 7;
}
