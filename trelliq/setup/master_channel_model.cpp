// The master channel model: records of equipment and channel groups, the bound channels, their rows,
// the node events that keep them in step, the end of an update and the load repairs.
#include "trelliq/setup/master_channel_model.h"

#include <algorithm>
#include <set>
#include <string>
#include <unordered_set>

#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/base/format.h"
#include "vork/base/log.h"
#include "vork/base/string.h"

namespace {

/// The channel group types, in the order they are loaded for each equipment item.
constexpr std::uint16_t kChannelGroupTypes[]
    = { TID_A2D, TID_SOURCE, TID_SPEED_SSR, TID_ZURUR_CAN_SOURCE, TID_UBLOX_GPS_SOURCE, TID_OUTPUT };

// Mirrors the channel items of a setup as a flat list of rows. Equipment records hold channel
// group records, which own the channels; the rows and the lists of new channels hold guarded
// pointers that turn null when a channel goes. Node events adjust records and rows at once but
// just set flags for the rest. endOfUpdate then works these off in a fixed order: announce added
// channels, refresh links if the setup's change stamp moved, notify the views. load fills an empty
// model and ends with repairs of channel names and cross references.
bool sameText(const vork::String& a, const vork::String& b)
{
    return a.length() == b.length() && a == b;
}

// made once: every channel's name is looked at for them at each opening
const vork::String& stringSuffix()
{
    static const vork::String text(channel_suffix::string);
    return text;
}

const vork::String& revertSuffix()
{
    static const vork::String text(channel_suffix::revert);
    return text;
}

bool carries(const vork::String& name, const vork::String& suffix)
{
    return findChannelSuffix(name, suffix).has_value();
}

vork::String stripped(const vork::String& name, const vork::String& suffix)
{
    vork::String base = name;
    // cutChannelSuffix changes its argument, so it works on a copy.
    cutChannelSuffix(base, suffix);
    return base;
}

/// Tells the receivers of the channel's removal signal that it goes, then destroys it. A receiver
/// that throws is logged: the channel goes in any case.
void releaseChannel(SetupChannel* channel) noexcept
{
    if (!channel)
        return;
    // This function is noexcept, so an exception that got out of a receiver would end the program.
    try {
        if (const auto& signal = channel->removalSignal())
            signal->emit(*channel);
    } catch (const std::exception& e) {
        vork::logging::logError((std::string("MasterChannelModel: ") + e.what()).c_str());
    } catch (...) {
        vork::logging::logError("MasterChannelModel: unknown error while a channel went");
    }
    // Comes after the signal so that receivers are handed a channel that still exists.
    delete channel;
}

// These two switches are shared by all models of the process, not kept per model.
bool incrementalLinks = true;
bool linkCheck = false;

// As the deleter of the owning pointers it makes each erase, clear or scope end send the removal
// signal. Foreign code can therefore run wherever channels are dropped, so rows and records have
// to be consistent by then.
struct ChannelRelease
{
    void operator()(SetupChannel* channel) const noexcept { releaseChannel(channel); }
};

} // namespace

// Owns the channels made for one group of items of one type. Records are held by unique_ptr, so a
// reference to one stays good while the list around it grows.
struct MasterChannelModel::ChannelGroup
{
    SetupGroupPtr group;
    std::vector<std::unique_ptr<SetupChannel, ChannelRelease>> channels;
    /// The channels are those of the group's items in order, as the last full sync left them;
    /// cleared by a removal or move in the group.
    bool inOrder = false;
};

// node is the group whose items are the equipment items; groups is one flat list over all those
// items and channel types, and a record's equipment item is found through its group's parent.
struct MasterChannelModel::Equipment
{
    SetupGroupPtr node;
    std::vector<std::unique_ptr<ChannelGroup>> groups;
};

MasterChannelModel::MasterChannelModel(Setup& setup)
    : setup_(&setup)
{
    setup_->addSetupListener(this);
}

MasterChannelModel::~MasterChannelModel()
{
    // Takes this model off the groups and drops the channels while the setup can still be reached
    // through setup_.
    clear();
    setup_->removeSetupListener(this);
}

void MasterChannelModel::clear()
{
    for (const auto& equipment : equipment_) {
        equipment->node->removeListener(this);
        for (const auto& record : equipment->groups)
            record->group->removeListener(this);
    }
    // The rows are emptied before a channel is destroyed, so a receiver of a removal signal that
    // asks the model finds nothing instead of a half cleared list.
    channels_.clear();
    added_.clear();
    unlinked_.clear();
    fullRefreshDue_ = true;
    rowsDirty_ = true;
    // each record's channels go before the record
    std::vector<std::unique_ptr<Equipment>> doomed;
    // Swapped out first for the same reason: equipment_ is already empty when the signals run.
    doomed.swap(equipment_);
    for (auto& equipment : doomed)
        for (auto& record : equipment->groups)
            record->channels.clear();
}

// --- load

void MasterChannelModel::addEquipment(const SetupGroupPtr& node)
{
    if (!node)
        return;
    auto equipment = std::make_unique<Equipment>();
    equipment->node = node;
    node->addListener(this);
    equipment_.push_back(std::move(equipment));
}

void MasterChannelModel::loadGroup(Equipment& equipment, SetupItem& item, std::uint16_t tid)
{
    auto record = std::make_unique<ChannelGroup>();
    record->group = item.childGroup(tid, true);
    if (!record->group)
        return;
    record->group->addListener(this);
    // Taken before the pointer is moved into the list; the record itself stays where it is, so the
    // reference remains good.
    ChannelGroup& r = *record;
    equipment.groups.push_back(std::move(record));
    for (int i = 0; i < r.group->size(); ++i)
        if (SetupItemPtr child = r.group->item(i)) {
            r.channels.emplace_back(new SetupChannel(child, 1));
            // Appends at the end whatever the place of the record, which is why
            // handleEquipGroupChanged rebuilds the rows afterwards.
            channels_.emplace_back(r.channels.back().get());
            noteNewChannel(r.channels.back().get());
            rowsDirty_ = true;
        }
}

void MasterChannelModel::load()
{
    // A second load would make further records and channels for the same items. clear empties the
    // records and so allows a new load.
    if (!equipment_.empty())
        throw vork::InternalException("MasterChannelModel can only be loaded once");
    fullRefreshDue_ = true;
    SetupItemPtr root = setup_->rootItem();
    if (root)
        for (std::uint16_t tid : setup_->externalEquipmentTypes())
            addEquipment(root->childGroup(tid, true));
    if (SetupItemPtr top = setup_->setupItem())
        addEquipment(top->group());
    // The type is the outer loop, so the first rows come type by type: with two equipment groups,
    // the TID_A2D channels of both stand before the first TID_SOURCE channel. rebuildRows lists
    // them equipment by equipment.
    for (std::uint16_t tid : kChannelGroupTypes)
        for (const auto& equipment : equipment_)
            for (int i = 0; i < equipment->node->size(); ++i)
                if (SetupItemPtr item = equipment->node->item(i))
                    loadGroup(*equipment, *item, tid);
    // Must come last, because the repairs look for partner channels by name among all rows.
    runLoadRepairs();
}

void MasterChannelModel::rebuildRows()
{
    // Just the rows are made again; the channels in the records are kept.
    channels_.clear();
    rowsDirty_ = true;
    for (const auto& equipment : equipment_)
        for (const auto& record : equipment->groups)
            for (const auto& channel : record->channels)
                channels_.emplace_back(channel.get());
}

// Adds rows for the last count channels of the record without rebuilding. On false nothing was
// changed and the caller has to call rebuildRows.
bool MasterChannelModel::appendRows(const ChannelGroup& record, std::size_t count)
{
    if (count > record.channels.size())
        return false;
    // only when no later record holds channels do the new ones end the rows
    bool after = false;
    for (const auto& equipment : equipment_)
        for (const auto& r : equipment->groups) {
            if (after && !r->channels.empty())
                return false;
            if (r.get() == &record)
                after = true;
        }
    // The rows and the new channels together must make up all channels of the records. With 10
    // rows, 2 new channels and 12 in the records the rows can be appended; with 13 in the records
    // some row is missing already and a rebuild is needed.
    if (!after || channels_.size() + count != [this] {
            std::size_t n = 0;
            for (const auto& equipment : equipment_)
                for (const auto& r : equipment->groups)
                    n += r->channels.size();
            return n;
        }())
        return false;
    for (std::size_t i = record.channels.size() - count; i < record.channels.size(); ++i) {
        SetupChannel* channel = record.channels[i].get();
        // If the index is current, it is extended along with the rows, so the next indexOf need
        // not build it again. The row number is the size before the append.
        if (!rowsDirty_)
            rowOf_.addOnce(channel, static_cast<int>(channels_.size()));
        channels_.emplace_back(channel);
    }
    return true;
}

void MasterChannelModel::noteNewChannel(SetupChannel* channel)
{
    // Two lists with different readers: added_ waits for takeAdded, unlinked_ for the next link
    // refresh.
    added_.emplace_back(channel);
    unlinked_.emplace_back(channel);
}

std::vector<vork::GuardedPtr<SetupChannel>> MasterChannelModel::takeAdded()
{
    std::vector<vork::GuardedPtr<SetupChannel>> taken;
    // The swap empties the member, so each new channel is handed out once.
    taken.swap(added_);
    return taken;
}

void MasterChannelModel::setIncrementalRefresh(bool on)
{
    incrementalLinks = on;
}

bool MasterChannelModel::incrementalRefresh()
{
    return incrementalLinks;
}

void MasterChannelModel::setRefreshCheck(bool on)
{
    linkCheck = on;
}

bool MasterChannelModel::refreshCheck()
{
    return linkCheck;
}

// --- lookups

SetupChannel* MasterChannelModel::findByName(const vork::String& name) const
{
    // A linear search in row order: with duplicate names the first row wins, and rows whose
    // channel has gone are passed over.
    for (const auto& c : channels_)
        if (SetupChannel* channel = c.get(); channel && sameText(channel->getName(), name))
            return channel;
    return nullptr;
}

SetupChannel* MasterChannelModel::findByNameAndType(const vork::String& name, std::uint16_t tid) const
{
    for (const auto& c : channels_)
        if (SetupChannel* channel = c.get();
            channel && channel->item()->tid() == tid && sameText(channel->getName(), name))
            return channel;
    return nullptr;
}

SetupChannel* MasterChannelModel::channelForItem(SetupItem* item) const
{
    // The item itself knows its channel, so this also finds one whose row has not been made yet.
    return item ? item->associatedChannel() : nullptr;
}

int MasterChannelModel::indexOf(const vork::GuardedPtr<SetupChannel>& channel) const
{
    const SetupChannel* wanted = channel.get();
    auto scan = [this, wanted] {
        for (std::size_t i = 0; i < channels_.size(); ++i)
            if (channels_[i].get() == wanted)
                return static_cast<int>(i);
        return -1;
    };
    if (!wanted)
        return scan(); // a dead entry reads as null too
    // The index is built on demand, so a const call may still change rowOf_ and rowsDirty_.
    if (rowsDirty_) {
        // the rows by channel, the first row of each, made again after any change of the rows
        rowOf_.clear();
        rowOf_.reserve(channels_.size());
        for (std::size_t i = 0; i < channels_.size(); ++i)
            if (const SetupChannel* c = channels_[i].get())
                rowOf_.addOnce(c, static_cast<int>(i));
        rowsDirty_ = false;
    }
    const int* found = rowOf_.find(wanted);
    if (!found)
        return -1;
    // a channel made at the address of one gone since the rows were indexed
    if (channels_[static_cast<std::size_t>(*found)].get() != wanted)
        return scan();
    return *found;
}

SetupChannel* MasterChannelModel::at(int row) const
{
    // Null means either a row out of range or a row whose channel has gone.
    return row >= 0 && row < static_cast<int>(channels_.size())
        ? channels_[static_cast<std::size_t>(row)].get()
        : nullptr;
}

vork::String MasterChannelModel::displayName(const vork::String& name) const
{
    SetupChannel* channel = findByName(name);
    return channel ? channel->getDisplayName() : vork::String();
}

vork::String MasterChannelModel::uniqueName(const vork::String& name, const vork::String& pattern) const
{
    if (!findByName(name))
        return name;
    // Counts up until a name is free: with "Speed" and "Speed1" taken, the pattern "Speed%0" gives
    // "Speed2". The pattern needs a place for the number, since otherwise each turn tries the same
    // text and the loop cannot end once that text is taken.
    for (unsigned long long n = 1;; ++n) {
        const vork::String candidate = vork::FormatArgs(pattern).argNumber(n).str();
        if (!findByName(candidate))
            return candidate;
    }
}

SetupChannel* MasterChannelModel::addChannel(int kind, const vork::String& name)
{
    SetupItemPtr item = setup_->addChannelUndoable(kind, name);
    if (!item)
        return nullptr;
    if (SetupChannel* channel = channelForItem(item.get()))
        return channel;
    // the node events that make its channel are still queued
    for (const auto& equipment : equipment_)
        for (const auto& record : equipment->groups)
            syncGroupChannels(*record);
    // The queued insert event later finds the group in step and adds no second channel. The result
    // is null if the item is in none of the recorded groups.
    return channelForItem(item.get());
}

// --- vork::Model

vork::String MasterChannelModel::text(const vork::ModelIndex& index, int) const
{
    SetupChannel* channel = at(index.row());
    return channel ? channel->getName() : vork::String();
}

int MasterChannelModel::rowCount(const vork::ModelIndex& parent) const
{
    // The list is flat, so a row has no rows below it.
    return parent.isValid() ? 0 : static_cast<int>(channels_.size());
}

int MasterChannelModel::columnCount(const vork::ModelIndex&) const
{
    return 1;
}

// --- node events

void MasterChannelModel::onNodeEvent(const SetupNodeEvent& event)
{
    if (!(event.flags & NodeGroup))
        return;
    const SetupNode* node = event.node.get();
    // Equipment groups are looked at first; their events concern whole sets of channel groups and
    // not single channels.
    for (const auto& equipment : equipment_)
        if (equipment->node.get() == node) {
            handleEquipGroupChanged(*equipment);
            return;
        }
    for (const auto& equipment : equipment_)
        for (const auto& record : equipment->groups) {
            if (record->group.get() != node)
                continue;
            // Cleared before the sync below, because appendTailChannels trusts this flag and would
            // otherwise take its short way on a list whose order may have changed.
            if (event.flags & (NodeRemoved | NodeMoved))
                record->inOrder = false;
            // One event can carry several flags. Channels of removed items go first, since they
            // would shift the positions that the insert step compares.
            if (event.flags & NodeRemoved)
                removeDeletedChannels(*record);
            if (event.flags & NodeInserted)
                syncGroupChannels(*record);
            if (event.flags & NodeMoved)
                updateGroupChannelOrder(*record);
            changedPending_ = true;
            return;
        }
}

void MasterChannelModel::handleEquipGroupChanged(Equipment& equipment)
{
    // the channel groups of equipment items that went, and their channels, go
    std::vector<std::unique_ptr<ChannelGroup>> doomed;
    auto& groups = equipment.groups;
    for (auto it = groups.begin(); it != groups.end();) {
        SetupItemPtr owner = (*it)->group->parentItem();
        if (!owner || !owner->isValid()) {
            (*it)->group->removeListener(this);
            // Set aside instead of destroyed, because the rows still refer to these channels at
            // this point.
            doomed.push_back(std::move(*it));
            it = groups.erase(it);
        } else {
            ++it;
        }
    }
    // new equipment items get their channel groups
    for (int i = 0; i < equipment.node->size(); ++i) {
        SetupItemPtr item = equipment.node->item(i);
        if (!item)
            continue;
        // An item counts as known as soon as one record has it as parent; loadGroup makes records
        // for empty groups too, so an item without channels is not loaded twice.
        const bool known = std::any_of(groups.begin(), groups.end(),
            [&](const std::unique_ptr<ChannelGroup>& g) { return g->group->parentItem() == item; });
        if (known)
            continue;
        for (std::uint16_t tid : kChannelGroupTypes) {
            // loadGroup returns nothing, so the row count tells whether it made channels that have
            // to be announced.
            const std::size_t before = channels_.size();
            loadGroup(equipment, *item, tid);
            if (channels_.size() != before)
                channelsAddedPending_ = true;
        }
    }
    // Drops the rows of the doomed channels and puts those that loadGroup appended in their
    // places.
    rebuildRows();
    // Whole groups came or went, so the next refresh covers all channels instead of working out
    // the touched ones.
    fullRefreshDue_ = true;
    changedPending_ = true;
    // The removal signals go out here, once rows and records no longer contain these channels.
    for (auto& record : doomed)
        record->channels.clear();
}

void MasterChannelModel::removeDeletedChannels(ChannelGroup& record)
{
    // Goes over all rows and not just those of this group. The test for a dead pointer must come
    // first, as the item is read through it.
    channels_.erase(std::remove_if(channels_.begin(), channels_.end(),
                        [](const vork::GuardedPtr<SetupChannel>& c) { return !c || !c->item()->isValid(); }),
        channels_.end());
    rowsDirty_ = true;
    // taken out first: a receiver of a removal signal may come back here
    std::vector<std::unique_ptr<SetupChannel, ChannelRelease>> doomed;
    auto& list = record.channels;
    for (auto it = list.begin(); it != list.end();) {
        if (!(*it)->item()->isValid()) {
            // The channel lives on in doomed until the function returns, so its signal is sent
            // after the list is complete again.
            doomed.push_back(std::move(*it));
            it = list.erase(it);
        } else {
            ++it;
        }
    }
}

// The short way for the common case of items added at the end. All checks come before the first
// change, so on false syncGroupChannels can start from an untouched record. With 3 channels and 5
// items it compares item 2 with the last channel, then makes channels for items 3 and 4.
bool MasterChannelModel::appendTailChannels(ChannelGroup& record)
{
    auto& list = record.channels;
    const int size = record.group->size();
    const int known = static_cast<int>(list.size());
    if (!record.inOrder || size < known)
        return false;
    // inOrder vouches for the earlier entries, so comparing the last known one is enough.
    if (known > 0) {
        SetupItemPtr last = record.group->item(known - 1);
        if (!last || list.back()->item() != last)
            return false;
    }
    if (size == known) {
        changedPending_ = true; // in step already
        return true;
    }
    // only new items (no channel yet) after the known ones
    std::vector<SetupItemPtr> tail;
    for (int i = known; i < size; ++i) {
        SetupItemPtr child = record.group->item(i);
        // An item that already has a channel was not newly made, so its place needs the full
        // comparison.
        if (!child || child->associatedChannel())
            return false;
        tail.push_back(std::move(child));
    }
    for (SetupItemPtr& child : tail) {
        list.emplace_back(new SetupChannel(std::move(child), 1));
        noteNewChannel(list.back().get());
    }
    channelsAddedPending_ = true;
    // If channels of a later record follow, the new rows belong in the middle and all rows are
    // made again.
    if (!appendRows(record, tail.size()))
        rebuildRows();
    changedPending_ = true;
    return true;
}

void MasterChannelModel::syncGroupChannels(ChannelGroup& record)
{
    if (appendTailChannels(record))
        return;
    auto& list = record.channels;
    bool reordered = false;
    std::size_t appended = 0;
    // Brings the list into item order position by position; places before i are settled and not
    // touched again.
    for (int i = 0; i < record.group->size(); ++i) {
        SetupItemPtr child = record.group->item(i);
        if (!child)
            continue;
        const auto at = static_cast<std::size_t>(i);
        if (at < list.size()) {
            if (list[at]->item() == child)
                continue;
            auto found = std::find_if(
                list.begin() + i, list.end(), [&](const auto& c) { return c->item() == child; });
            if (found != list.end()) {
                // The channel pushed aside lands further back and is placed when its own item
                // comes up. Channels A, B, C against items C, A, B become C, B, A after the first
                // step and C, A, B after the second.
                std::swap(list[at], *found);
                reordered = true;
                continue;
            }
        }
        if (at < list.size())
            reordered = true; // made in the middle
        else
            ++appended;
        // Null items are skipped without an entry, so i can run ahead of the list; the limit keeps
        // the insert position within it.
        const std::size_t position = std::min(at, list.size());
        list.emplace(list.begin() + static_cast<std::ptrdiff_t>(position), new SetupChannel(child, 1));
        noteNewChannel(list[position].get());
        channelsAddedPending_ = true;
    }
    // channels appended at the end of the rows get their rows alone; the rows of channels made by an
    // earlier call of this update are in place already
    if (reordered ? channelsAddedPending_ : appended > 0 && !appendRows(record, appended))
        rebuildRows();
    // A skipped item or a channel too many makes the counts differ, and the next call then takes
    // the full comparison again.
    record.inOrder = list.size() == static_cast<std::size_t>(record.group->size());
    changedPending_ = true;
}

void MasterChannelModel::updateGroupChannelOrder(ChannelGroup& record)
{
    std::set<int> positions;
    // Two channels whose items report the same index do not fit one group order: indexes 0, 1, 1
    // throw at the third channel, before the rows are touched.
    for (const auto& channel : record.channels)
        if (!positions.insert(channel->item()->index()).second)
            throw vork::InternalException(
                "MasterChannelModel::updateGroupChannelOrder: Unexpected item ordering");
    rebuildRows();
}

// --- end of an update

void MasterChannelModel::endUpdate(bool)
{
    endOfUpdate();
}

void MasterChannelModel::endOfUpdate()
{
    if (channelsAddedPending_) {
        // Cleared before the signal, so channels that a receiver adds set it again for the next
        // end of an update.
        channelsAddedPending_ = false;
        channelsAdded.emit();
    }
    // Read after the signal, so changes made by its receivers are covered by this refresh.
    const std::int64_t stamp = setup_->changeStamp();
    if (stamp != lastChangeStamp_) {
        lastChangeStamp_ = stamp;
        SetupChanges changes;
        const bool additions = setup_->takeChanges(changes);
        std::vector<vork::GuardedPtr<SetupChannel>> touched;
        // The order of the tests matters: touchedChannels comes last because it empties unlinked_.
        // If one of the tests fails, the full refresh in the other branch covers those channels as
        // well.
        if (additions && incrementalLinks && !fullRefreshDue_ && touchedChannels(changes, touched)) {
            // The links of all touched channels are refreshed before the first update, as the
            // choice of roots below asks each channel for its source entries.
            for (const auto& c : touched)
                if (SetupChannel* channel = c.get())
                    channel->refreshLinks(stamp);
            // as a full pass: the roots among them (what they take from is among them too), in row order
            std::vector<std::pair<int, vork::GuardedPtr<SetupChannel>>> roots;
            for (const auto& c : touched)
                if (SetupChannel* channel = c.get(); channel && channel->sourceEntries() == 0)
                    roots.emplace_back(indexOf(c), c);
            std::stable_sort(
                roots.begin(), roots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            for (const auto& root : roots)
                if (SetupChannel* channel = root.second.get())
                    channel->update();
        } else {
            refreshAllLinks(stamp);
        }
        if (linkCheck)
            checkLinks();
    }
    // Comes last so that views read the channels with their links already refreshed. The flag is
    // cleared first, so a change made by a view is not lost.
    if (changedPending_) {
        changedPending_ = false;
        notifyAllChanged();
    }
}

void MasterChannelModel::refreshAllLinks(std::int64_t stamp)
{
    fullRefreshDue_ = false;
    // All rows are refreshed below, so nothing has to be remembered for the next incremental pass.
    unlinked_.clear();
    // A copy of guarded pointers, so the loops hold even if rows change or channels go while a
    // channel is updated.
    const auto list = snapshot();
    for (const auto& c : list)
        if (SetupChannel* channel = c.get())
            channel->refreshLinks(stamp);
    for (const auto& c : list)
        if (SetupChannel* channel = c.get(); channel && channel->sourceEntries() == 0)
            channel->update();
}

// Works out which channels a stretch of changes can have affected. False means that this cannot be
// told from the changes and all channels must be refreshed; out is then left as it was.
bool MasterChannelModel::touchedChannels(
    const SetupChanges& changes, std::vector<vork::GuardedPtr<SetupChannel>>& out)
{
    std::unordered_set<const SetupChannel*> seen;
    std::vector<SetupChannel*> work;
    const auto touch = [&](SetupChannel* channel) {
        // seen admits each channel once, which also ends the source walk below if channels take
        // from each other in a circle.
        if (channel && seen.insert(channel).second)
            work.push_back(channel);
    };
    // channels made since the last refresh, whether or not their items were made in this stretch
    for (const auto& c : unlinked_)
        touch(c.get());
    // Can be emptied before the outcome is known, because on false the caller refreshes all
    // channels anyway.
    unlinked_.clear();
    std::unordered_set<const SetupItem*> fresh;
    for (const SetupItemPtr& item : changes.inserted)
        fresh.insert(item.get());
    // Walks up the parents, since an entry below a new item is just as new even if it is not
    // listed itself.
    const auto isFresh = [&](SetupItemPtr item) {
        for (; item; item = item->parentItem())
            if (fresh.count(item.get()))
                return true;
        return false;
    };
    std::vector<SetupItemPtr> entries;
    for (const SetupItemPtr& item : changes.inserted) {
        // Items made and removed again within the same stretch have nothing left to refresh.
        if (!item->isValid())
            continue;
        // the channels that hold the new item
        for (SetupItemPtr up = item; up; up = up->parentItem())
            touch(up->associatedChannel());
        // an older reference that now reaches a new item changed some other channel's links
        entries.clear();
        item->referrers(entries);
        for (const SetupItemPtr& entry : entries)
            if (!isFresh(entry))
                return false;
    }
    // the targets of new reference entries gain a referrer
    for (const SetupItemPtr& entry : changes.references) {
        if (!entry->isValid())
            continue;
        SetupItemPtr owner = entry->parentItem();
        // A missing key reads as 0 and is treated as no reference.
        const auto key = entry->getValueT<std::uint16_t>(VID_RID, 0);
        if (SetupItemPtr target = owner && key != 0 ? owner->getReference(key) : nullptr)
            touch(target->associatedChannel());
    }
    // a modifier finds its user through the chain above it: what a touched channel takes from is
    // touched too
    std::vector<SetupChannel*> sources;
    // Counts by index because touch appends to work during the loop, which would invalidate
    // iterators. If M takes from A and A from B, touching M brings in A and then B.
    for (std::size_t i = 0; i < work.size(); ++i) {
        sources.clear();
        work[i]->sourceChannels(sources);
        for (SetupChannel* source : sources)
            touch(source);
    }
    out.reserve(work.size());
    for (SetupChannel* channel : work)
        out.emplace_back(channel);
    return true;
}

void MasterChannelModel::checkLinks() const
{
    std::string why;
    // Stops at the first channel with stale links and names it together with the reason that
    // linksCurrent put in why.
    for (const auto& c : channels_)
        if (SetupChannel* channel = c.get(); channel && !channel->linksCurrent(why))
            throw vork::InternalException(vork::String(L"Channel links out of date: ") + channel->getName()
                + vork::String(L" (") + vork::String::fromUtf8(why.data(), why.size()) + vork::String(L")"));
}

// --- load repairs

void MasterChannelModel::runLoadRepairs()
{
    // This order matters. repairReferences can rename a raw channel from its base name to the one
    // with the value suffix, which frees the base name; repairStringNames then gives that name to
    // the text channel. The other way round the base name would still be taken.
    repairReferences();
    repairStringNames();
}

void MasterChannelModel::repairReferences()
{
    // Walks a copy of the rows, as the repairs rename channels and write to the setup.
    for (const auto& c : snapshot()) {
        SetupChannel* channel = c.get();
        if (!channel || !channel->item()->isValid())
            continue;
        if (carries(channel->getName(), stringSuffix())
            && !channel->item()->xrefTarget(RID_RAW_OUTPUT))
            repairRawChannel(*channel);
        // The guarded pointer is tested again because the repair just above may have changed the
        // setup.
        if (c && carries(channel->getName(), revertSuffix())
            && !channel->item()->xrefTarget(RID_SENSOR_OUTPUT))
            associateOnChangeRevert(*channel);
    }
}

void MasterChannelModel::repairRawChannel(SetupChannel& text)
{
    const vork::String base = stripped(text.getName(), stringSuffix());
    SetupChannel* raw = nullptr;
    // The name alone is not enough; the first channel that also accepts the text channel as its
    // partner is taken. Without one nothing is changed.
    for (const auto& c : channels_)
        if (SetupChannel* candidate = c.get();
            candidate && sameText(candidate->getName(), base) && candidate->isRawPartnerOf(text)) {
            raw = candidate;
            break;
        }
    if (!raw)
        return;
    const vork::String name = raw->getName() + channel_suffix::value;
    SetupUndoScope scope(*setup_, vork::translate("fixup raw channel"));
    // If the suffixed name is in use the raw channel keeps its own, but the pair is linked all the
    // same.
    if (!findByName(name))
        raw->applyName(name);
    // Both directions are set: the first is what repairReferences tests for, so a repaired pair is
    // not repaired again at the next load.
    text.setCrossReference(RID_RAW_OUTPUT, *raw);
    raw->setCrossReference(RID_SENSOR_OUTPUT, text);
}

void MasterChannelModel::associateOnChangeRevert(SetupChannel& revert)
{
    const vork::String base = stripped(revert.getName(), revertSuffix());
    // Becomes null if the revert channel goes during the loop, which keeps the reference parameter
    // from being used after that.
    vork::GuardedPtr<SetupChannel> keep(&revert);
    for (const auto& c : snapshot()) {
        SetupChannel* owner = c.get();
        if (!owner || !keep || !sameText(owner->getName(), base)
            || owner->item()->getReferenceId() != TID_ON_CHANGE)
            continue;
        // Opened for each match, so the undo text can name the two channels being linked.
        SetupUndoScope scope(*setup_,
            vork::FormatArgs(vork::translate("Associate %0 and %1"))
                .arg(owner->getName())
                .arg(revert.getName())
                .str());
        revert.setCrossReference(RID_SENSOR_OUTPUT, *owner);
        owner->setCrossReference(RID_REVERT_OUTPUT, revert);
    }
}

void MasterChannelModel::repairStringNames()
{
    for (const auto& c : snapshot()) {
        SetupChannel* channel = c.get();
        if (!channel || !carries(channel->getName(), stringSuffix()))
            continue;
        const vork::String base = stripped(channel->getName(), stringSuffix());
        // The suffix stays while another channel has the base name, so the repair makes no
        // duplicate. Of two text channels with the same base name, the first one gets it and the
        // second is left alone.
        if (findByName(base))
            continue;
        SetupUndoScope scope(*setup_, vork::translate("Fixup string channel name"));
        channel->applyName(base);
    }
}
