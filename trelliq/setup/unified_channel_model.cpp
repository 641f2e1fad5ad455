// The unified channel model: loading and regrouping the rows, placing stored channels, default names,
// lookups, renames, primary sources, removal, refreshes and the announcement of changes.
#include "trelliq/setup/unified_channel_model.h"

#include <algorithm>

#include "platform/ui/ui.h"
#include "trelliq/setup/channel_filter_model.h"
#include "trelliq/setup/channel_undo_macros.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/base/flag_scope.h"
#include "vork/base/format.h"
#include "vork/base/log.h"

namespace {

// Comparing the lengths first settles most mismatches without looking at the characters; the
// lookups by name run this against one row after another.
bool sameText(const vork::String& a, const vork::String& b)
{
    return a.length() == b.length() && a == b;
}

// The returned text is still untranslated; defaultChannelName translates it and fills in the
// number. Kinds 13 and 14 share a pattern, and numbers are chosen by name, so with "Timer 1"
// present from kind 13 a new channel of kind 14 becomes "Timer 2".
const char* defaultPattern(int kind)
{
    switch (kind) {
    case 2:
        return "CAN1 %1";
    case 3:
        return "CAN2 %1";
    case 5:
        return "Text %1";
    case 8:
        return "Alarm %1";
    case 9:
        return "Warning Text %1";
    case 10:
        return "Selector %1";
    case 11:
        return "Gradient %1";
    case 12:
        return "Filter %1";
    case 13:
    case 14:
        return "Timer %1";
    default:
        return "Channel %1";
    }
}

} // namespace

UnifiedChannelModelTraits::UnifiedChannelModelTraits()
{
    using Row = std::unique_ptr<UnifiedChannel>;
    Field& channel = addField(vork::translate("Channel"));
    // One function serves the display text, the alternative text and text slot 17, so the three
    // cannot drift apart. An element without a channel gives an empty string.
    const auto name
        = [](const Row& row, const vork::ModelIndex&) { return row ? row->getName() : vork::String(); };
    channel.displayText = name;
    channel.altText = name;
    channel.texts[17] = name;
    channel.flags = 7;
}

UnifiedChannelModel::UnifiedChannelModel(Setup& setup)
    : master_(std::make_unique<MasterChannelModel>(setup))
{
    // Later additions to the master reach the rows through this signal; the load methods place
    // channels themselves.
    master_->channelsAdded.connect(this, &UnifiedChannelModel::placeAdded);
    setup.addSetupListener(this);
}

UnifiedChannelModel::~UnifiedChannelModel()
{
    // The filter models have this model as their source, so the references to them are dropped
    // before the rows are torn down.
    filterModels_.clear();
    // the rows go before the channels they watch, so that no removal reaches a row
    clear();
    // setup() is reached through master_, so the listener has to be taken off here, while the
    // master still exists.
    setup().removeSetupListener(this);
}

// Unlike clearRows, this sends no row notifications and also empties the master.
void UnifiedChannelModel::clear()
{
    // The rows are moved into a local first, so whatever their destructors call back into finds an
    // empty model instead of a half-destroyed list. rowsReshaped runs before the rows die because
    // the recorded edits hold plain pointers to them.
    std::vector<Element> rows;
    rows.swap(rows_);
    listed_.clear();
    rowsReshaped();
    rows.clear();
    master_->clear();
}

void UnifiedChannelModel::clearRows()
{
    // The count is taken before the swap, since size() is 0 afterwards. Three rows are announced
    // as removed 0 to 2; an empty model skips that notice, because the range would be 0 to -1.
    const int n = size();
    std::vector<Element> rows;
    rows.swap(rows_);
    listed_.clear();
    rowsReshaped();
    rows.clear();
    if (n > 0)
        notifyRowsRemoved(vork::ModelIndex(), 0, n - 1);
    notifyAllChanged();
}

// --- loading and placing

void UnifiedChannelModel::loadFlat()
{
    // While this flag is set, addUnified appends without searching for a position, and a
    // placeAdded that comes in between turns into a full regroup.
    vork::FlagScope loading(loading_, true);
    clearRows();
    master_->load();
    for (const auto& c : master_->channels())
        if (SetupChannel* channel = c.get())
            addUnified(*channel);
    refreshDirty();
    master_->endOfUpdate();
}

void UnifiedChannelModel::loadGrouped()
{
    vork::FlagScope loading(loading_, true);
    clearRows();
    master_->load();
    regroup();
    master_->endOfUpdate();
}

void UnifiedChannelModel::regroup()
{
    // The count is noted before any placing, so a reshape that happens during the work makes the
    // next placeAdded regroup instead of trusting this pass. The master's list of new channels is
    // emptied unread, as the loop below visits all channels anyway.
    placedAtReshape_ = setup().reshapeCount();
    master_->takeAdded();
    {
        // Signals for single rows are held back while many rows are placed; markChanged at the end
        // has the whole change announced once.
        vork::SignalBlocker changed(dataChanged);
        vork::SignalBlocker inserted(rowsInserted);
        SetupUndoScope scope(setup(), SetupUndoScope::Immediate);
        // A copy is walked because placing may add channels to the master, for example through
        // createCompanion. The guarded pointers turn null for channels that go meanwhile, and
        // those are skipped.
        const std::vector<vork::GuardedPtr<SetupChannel>> channels = master_->channels();
        for (const auto& c : channels)
            if (SetupChannel* channel = c.get())
                placeChannel(*channel);
    }
    refreshDirty();
    {
        SetupUndoScope scope(setup(), SetupUndoScope::Immediate);
        // The same precaution for the rows: update may change rows_, which would invalidate an
        // iterator over it.
        std::vector<vork::GuardedPtr<UnifiedChannel>> rows;
        for (const auto& row : rows_)
            rows.emplace_back(row.get());
        for (const auto& row : rows)
            if (UnifiedChannel* channel = row.get())
                channel->update();
    }
    markChanged();
}

void UnifiedChannelModel::placeAdded()
{
    // The short way holds only if nothing but additions happened since the last regroup.
    // placedAtReshape_ starts at the largest 64-bit value, so before any regroup this test
    // practically always chooses the full pass.
    if (loading_ || !MasterChannelModel::incrementalRefresh() || setup().reshapeCount() != placedAtReshape_) {
        regroup();
        return;
    }
    std::vector<vork::GuardedPtr<SetupChannel>> added = master_->takeAdded();
    // in row order, as regroup meets them
    std::vector<std::pair<int, vork::GuardedPtr<SetupChannel>>> ordered;
    // Channels that died since they were noted are dropped. indexOf still sees a valid pointer,
    // because std::move is a mere cast and the move itself happens inside emplace_back.
    for (auto& c : added)
        if (c)
            ordered.emplace_back(master_->indexOf(c), std::move(c));
    std::stable_sort(
        ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    {
        vork::SignalBlocker changed(dataChanged);
        vork::SignalBlocker inserted(rowsInserted);
        SetupUndoScope scope(setup(), SetupUndoScope::Immediate);
        for (const auto& entry : ordered)
            if (SetupChannel* channel = entry.second.get())
                placeChannel(*channel);
    }
    refreshDirty();
    markChanged();
    if (MasterChannelModel::refreshCheck())
        for (const auto& c : master_->channels())
            if (SetupChannel* channel = c.get();
                channel && !channel->isSubordinate() && !unifiedFor(*channel))
                throw vork::InternalException(
                    vork::String(L"Channel without a row after placing the new ones: ") + channel->getName());
}

// Follows the RID_SENSOR_OUTPUT references to their end and makes the channel a source of the row
// found there. If A refers to B and B to C, placing A first creates the row for C, then inserts B
// and finally A into it. A channel already shown keeps its row, so repeated calls add nothing. The
// result is null for subordinate channels and for a channel met again in a loop.
UnifiedChannel* UnifiedChannelModel::placeChannel(SetupChannel& channel)
{
    if (channel.isSubordinate())
        return nullptr;
    if (UnifiedChannel* shown = unifiedFor(channel))
        return shown;
    // a channel met again while its own placement runs (references in a loop) gets a row of its own
    if (std::find(placing_.begin(), placing_.end(), &channel) != placing_.end())
        return nullptr;
    if (SetupItemPtr target = channel.item()->xrefTarget(RID_SENSOR_OUTPUT)) {
        SetupChannel* owner = target->associatedChannel();
        if (!owner)
            throw vork::InternalException("Invalid reference in file (RID_SENSOR_OUTPUT)");
        vork::GuardedPtr<SetupChannel> self(&channel);
        // placing_ is the chain of channels now being resolved. With A referring to B and B back
        // to A, the inner call for A returns null, B therefore gets its own row, and A then joins
        // that row. Without the chain the recursion would not end.
        placing_.push_back(&channel);
        UnifiedChannel* unified = nullptr;
        try {
            unified = placeChannel(*owner);
        } catch (...) {
            // The entry must also go when an exception passes through, or a later placement of
            // this channel would be mistaken for a loop and yield no row.
            placing_.pop_back();
            throw;
        }
        placing_.pop_back();
        if (unified && self) {
            unified->insertSource(self);
            return unified;
        }
    }
    return addUnified(channel);
}

UnifiedChannel* UnifiedChannelModel::addUnified(SetupChannel& channel)
{
    if (channel.isSubordinate())
        return nullptr;
    auto unified = std::make_unique<UnifiedChannel>(*this, vork::GuardedPtr<SetupChannel>(&channel));
    UnifiedChannel* added = unified.get();
    // Position -1 stands for the end. During a load the order of the calls already gives the row
    // order, so the search is skipped.
    int position = loading_ ? -1 : insertPosition(channel);
    if (position < 0 || position >= size())
        position = size();
    // This has to be decided before the insertion, as size() grows by one and the comparison would
    // then fail.
    const bool appended = position == size();
    rows_.insert(rows_.begin() + position, std::move(unified));
    listed_.addOnce(added, true);
    if (appended) {
        // An append shifts no other row, so a valid position table needs just one more entry, and
        // views can follow by a single recorded edit. An insertion at 2 among 5 rows moves rows 2
        // to 4, so everything is recounted and views rebuild.
        if (rowPositionsValid_)
            rowPositions_.addOnce(added, position);
        recordRowEdit(*added, true);
    } else {
        rowsReshaped();
    }
    // A mark set before the row was listed may already have been thrown away by refreshDirty,
    // which ignores unlisted rows, so the row is noted again here. Doubles do no harm there.
    if (added->needsRefresh())
        noteDirty(*added);
    added->onRemoval(this, [this](Channel& gone) { onUnifiedRemoved(gone); });
    notifyRowsInserted(vork::ModelIndex(), position, position);
    markChanged();
    return added;
}

// Finds the row that keeps the list in the master's order, judging each row by the lowest master
// position among its four members, and scanning from the end. With rows starting at 0, 3 and 6, a
// channel at master row 4 passes the row at 6, stops at the one at 3 and gets position 2; a
// channel at master row 2 meets 3 exactly and goes in front of it, at 1. A result of -1 means
// append.
int UnifiedChannelModel::insertPosition(SetupChannel& channel) const
{
    const int masterRow = master_->indexOf(vork::GuardedPtr<SetupChannel>(&channel));
    // The last channel of the master belongs at the end, which spares the usual case of a newly
    // added channel the scan.
    if (rows_.empty() || masterRow + 1 == master_->rowCount())
        return -1;
    for (int r = size() - 1; r >= 0; --r) {
        int first = -1;
        for (int slot = 0; slot < 4; ++slot)
            if (SetupChannel* source
                = rows_[static_cast<std::size_t>(r)]->member(static_cast<UnifiedChannel::Member>(slot))) {
                const int row = master_->indexOf(vork::GuardedPtr<SetupChannel>(source));
                if (row >= 0 && (first < 0 || row < first))
                    first = row;
            }
        // A row that starts with the direct successor in the master is the exact neighbour, so the
        // new row takes its place and pushes it down.
        if (first == masterRow + 1)
            return r;
        if (first <= masterRow)
            return r + 1 >= size() ? -1 : r + 1;
    }
    return -1;
}

// The lookup goes by the display owner, so a channel that is shown on behalf of another leads to
// that other one's row.
UnifiedChannel* UnifiedChannelModel::unifiedFor(SetupChannel& channel) const
{
    SetupChannel* owner = channel.displayOwner();
    if (!owner)
        return nullptr;
    return findUnifiedChannel(*owner);
}

UnifiedChannel* UnifiedChannelModel::findUnifiedChannel(SetupChannel& channel) const
{
    if (auto* own = dynamic_cast<UnifiedChannel*>(channel.getUnifiedChannel().get()))
        return own;
    if (channel.modifierKind() == 0) {
        // a plain channel is contained only as a member: look among the rows it was made a member of
        UnifiedChannel* found = nullptr;
        int holders = 0;
        // memberRows_ may still name rows that are unlisted or have given the channel up, so both
        // are checked, with listed_ first. The callback returns false so that the search goes on
        // and counts further holders.
        memberRows_.any(&channel, [&](UnifiedChannel* row) {
            if (listed_.contains(row) && row->contains(&channel)) {
                found = row;
                ++holders;
            }
            return false;
        });
        // No holder gives null and one holder gives that row. With two or more, the table says
        // nothing about row order, so the scan below picks the first row in the list.
        if (holders <= 1)
            return found;
    }
    for (const auto& row : rows_)
        if (row->hasSource(&channel))
            return row.get();
    return nullptr;
}

void UnifiedChannelModel::forgetMembers(const std::vector<SetupChannel*>& channels, UnifiedChannel& row)
{
    for (SetupChannel* channel : channels) {
        // Only the pairs with this row are removed; other rows that took the same channel keep
        // theirs.
        memberRows_.eraseIf(channel, [&](UnifiedChannel* member) { return member == &row; });
    }
}

UnifiedChannel* UnifiedChannelModel::unifiedForItem(SetupItem* item) const
{
    SetupChannel* channel = master_->channelForItem(item);
    return channel ? unifiedFor(*channel) : nullptr;
}

// --- new channels

vork::String UnifiedChannelModel::defaultChannelName(int kind) const
{
    const vork::String pattern = vork::translate(defaultPattern(kind));
    // Counts up until no row has the name, so gaps are filled: with "Text 1" and "Text 3" present,
    // kind 5 gets "Text 2".
    for (unsigned long long n = 1;; ++n) {
        const vork::String name = vork::FormatArgs(pattern).argNumber(n).str();
        if (!findByName(name))
            return name;
    }
}

UnifiedChannel* UnifiedChannelModel::addChannel(int kind)
{
    return addChannelNamed(kind, defaultChannelName(kind));
}

UnifiedChannel* UnifiedChannelModel::addChannelNamed(int kind, const vork::String& name)
{
    // This makes only the stored channel. Rows for new channels come from placeAdded through the
    // master's signal, so the lookup afterwards can give null.
    SetupChannel* channel = master_->addChannel(kind, name);
    return channel ? unifiedFor(*channel) : nullptr;
}

vork::ModelIndex UnifiedChannelModel::indexOfNewChannel(int kind)
{
    // A null channel passes through indexOf and rowOf and comes out as the invalid index, so no
    // separate check is needed.
    return indexOf(addChannel(kind));
}

vork::ModelIndex UnifiedChannelModel::indexOfNewChannelNamed(int kind, const vork::String& name)
{
    return indexOf(addChannelNamed(kind, name));
}

// --- lookups

UnifiedChannel* UnifiedChannelModel::findByName(const vork::String& name) const
{
    for (const auto& row : rows_)
        if (sameText(row->getName(), name))
            return row.get();
    return nullptr;
}

int UnifiedChannelModel::rowOf(const Channel* channel) const
{
    if (!channel)
        return -1;
    // Accepts a unified channel, matched by address, as well as a stored one, matched through the
    // row's sources. The cast away from const serves only that question; nothing is modified.
    auto* stored = dynamic_cast<SetupChannel*>(const_cast<Channel*>(channel));
    for (int r = 0; r < size(); ++r) {
        UnifiedChannel* row = at(r);
        if (row == channel || (stored && row->hasSource(stored)))
            return r;
    }
    return -1;
}

vork::ModelIndex UnifiedChannelModel::indexOf(const Channel* channel) const
{
    const int row = rowOf(channel);
    return row < 0 ? vork::ModelIndex() : vork::ModelIndex(row, 0);
}

vork::String UnifiedChannelModel::displayNameOf(const vork::String& name) const
{
    if (UnifiedChannel* row = findByName(name))
        return row->getDisplayName();
    // A stored channel can sit in a row that bears another name, so a miss among the rows is
    // followed by a lookup in the master and from there back to the row.
    if (SetupChannel* stored = master_->findByName(name))
        if (UnifiedChannel* unified = unifiedFor(*stored))
            return unified->getDisplayName();
    return master_->displayName(name);
}

// --- editing

void UnifiedChannelModel::reportRefusal(const vork::String& text) const
{
    vork::logging::write(vork::logging::Level::Error, text);
    platform::ui::messageBox(vork::toUtf8(text), {}, platform::ui::MB_OK | platform::ui::MB_ICONERROR);
}

void UnifiedChannelModel::rename(
    const vork::GuardedPtr<UnifiedChannel>& channel, const vork::String& requested)
{
    UnifiedChannel* c = channel.get();
    if (!c)
        return;
    vork::String name = requested;
    // The suffix goes before any check, so all of them judge the name that would really be set:
    // entering "Speed_string" for the channel "Speed" counts as no change and ends silently.
    cutChannelSuffix(name, vork::String(channel_suffix::string));
    if (sameText(name, c->getName()))
        return;
    if (setup().isReservedChannelName(vork::toUtf8(name))) {
        reportRefusal(
            vork::FormatArgs(vork::translate("Can't set channel to reserved name \"%0\"")).arg(name).str());
        return;
    }
    if (name.empty()) {
        reportRefusal(vork::translate("Can't set a blank channel name"));
        return;
    }
    // Both lists are asked, because a stored channel grouped into a row need not have that row's
    // name.
    if (findByName(name) || master_->findByName(name)) {
        reportRefusal(
            vork::FormatArgs(vork::translate("A channel already exists called \"%0\"")).arg(name).str());
        return;
    }
    // The text is built before applyName, while getName still returns the old name.
    const vork::String text
        = vork::FormatArgs(vork::translate("Rename channel '%0' to '%1'")).arg(c->getName()).arg(name).str();
    {
        SetupUndoScope scope(setup(), new RenameChannelUndoMacro(text, *this));
        c->applyName(name);
    }
    markChanged();
}

void UnifiedChannelModel::setPrimarySource(
    const vork::GuardedPtr<UnifiedChannel>& channel, const vork::GuardedPtr<Channel>& source)
{
    UnifiedChannel* c = channel.get();
    // Source 1 is the primary one. Returning early when it is unchanged avoids an empty undo step,
    // also when both the current and the requested source are null.
    if (!c || c->getSource(1).get() == source.get())
        return;
    const vork::String text = vork::FormatArgs(vork::translate("Set primary source on channel '%0'"))
                                  .arg(c->getDisplayName())
                                  .str();
    {
        SetupUndoScope scope(setup(), new SetPrimarySourceUndoMacro(text, *this));
        c->setSource(1, source);
    }
    markChanged();
}

bool UnifiedChannelModel::removeSelection(const vork::ModelSelection& selection)
{
    const std::vector<int> rows = selection.sortedRows();
    std::vector<vork::GuardedPtr<UnifiedChannel>> doomed;
    // Collects from the highest row down and checks the whole selection before removing anything,
    // so a predefined channel stops the operation with the list untouched. Rows outside the list
    // are skipped.
    for (auto r = rows.rbegin(); r != rows.rend(); ++r) {
        UnifiedChannel* row = at(*r);
        if (!row)
            continue;
        if (row->getFlags() & ChannelPredefined)
            throw vork::Exception(vork::FormatArgs(vork::translate("Can't delete predefined channel \"%0\""))
                                      .arg(row->getName())
                                      .str());
        doomed.emplace_back(row);
    }
    const vork::String text = rows.size() == 1 && !doomed.empty()
        ? vork::FormatArgs(vork::translate("Remove Channel: %0")).arg(doomed.front()->getName()).str()
        : vork::translate("Remove Channels");
    {
        SetupUndoScope scope(setup(), text);
        // Removing one channel may take others with it, so each guarded pointer is tested again
        // just before use. Row numbers would be no help here, since they shift with every removal.
        for (const auto& d : doomed)
            if (UnifiedChannel* channel = d.get())
                channel->remove();
    }
    return true;
}

void UnifiedChannelModel::onUnifiedRemoved(Channel& channel)
{
    for (int r = 0; r < size(); ++r) {
        if (at(r) != &channel)
            continue;
        // The channel is taken out of the vector but kept alive, so listed_ can be cleaned by its
        // address and the views hear of the removal before it is destroyed.
        Element gone = std::move(rows_[static_cast<std::size_t>(r)]);
        rows_.erase(rows_.begin() + r);
        listed_.erase(gone.get());
        rowsReshaped();
        notifyRowsRemoved(vork::ModelIndex(), r, r);
        // From here on the parameter may refer to a destroyed object, so nothing below may use it
        // and the loop must not continue.
        gone.reset();
        markChanged();
        return;
    }
}

// --- refreshes and announcements

void UnifiedChannelModel::markChanged()
{
    // An announcement is already owed, and finishUpdate will send it for this change too.
    if (changedPending_)
        return;
    Setup& s = setup();
    s.beginInsert();
    // The flag is set inside the bracket, so the endUpdate that the closing call leads to finds it
    // and announces the change, or leaves it pending while an outer update is still open.
    changedPending_ = true;
    s.endInsert();
}

void UnifiedChannelModel::endUpdate(bool)
{
    // The refresh runs while the depth is still 1. An update opened by a refresh then goes to 2
    // and back to 1, and does not reach finishUpdate from within.
    if (updateDepth_ == 1)
        refreshDirty();
    // An end without a matching begin leaves the depth at 0 instead of making it negative, and
    // still finishes the update.
    if (updateDepth_ > 0)
        --updateDepth_;
    if (updateDepth_ == 0)
        finishUpdate();
}

void UnifiedChannelModel::finishUpdate()
{
    master_->endOfUpdate();
    // This must precede the test of changedPending_, because refreshing any row sets that flag.
    refreshDirty();
    if (changedPending_) {
        // Cleared before the notice goes out, so a change made by a listener can call markChanged
        // and start an announcement of its own.
        changedPending_ = false;
        notifyAllChanged();
        // the filter models have followed the edits now; one that did not rebuilds
        rowEdits_.clear();
        // With the latest stamp at 40, a view that has reached 40 can go on following, while one
        // still at 39 is told to rebuild.
        rowEditsFloor_ = rowStamp_;
    }
}

void UnifiedChannelModel::refreshDirty()
{
    // Refreshing a row can mark others, so batches are taken until one contains no listed row that
    // still needs it.
    for (;;) {
        // the listed rows marked now, in row order
        std::vector<vork::GuardedPtr<UnifiedChannel>> noted;
        // The swap leaves dirtyRows_ empty, so marks made during this batch collect for the next
        // one.
        noted.swap(dirtyRows_);
        std::vector<std::pair<int, UnifiedChannel*>> ordered;
        for (const auto& n : noted)
            if (UnifiedChannel* row = n.get(); row && row->needsRefresh())
                if (const int position = positionOf(row); position >= 0)
                    ordered.emplace_back(position, row);
        if (ordered.empty())
            break;
        // Sorting by position gives row order and brings doubles of a row next to each other,
        // which is what std::unique needs to drop them.
        std::sort(ordered.begin(), ordered.end());
        ordered.erase(std::unique(ordered.begin(), ordered.end()), ordered.end());
        // The plain pointers become guarded ones again, since refreshing one row may destroy
        // another from the same batch.
        std::vector<vork::GuardedPtr<UnifiedChannel>> marked;
        marked.reserve(ordered.size());
        for (const auto& entry : ordered)
            marked.emplace_back(entry.second);
        {
            SetupUndoScope scope(setup(), SetupUndoScope::Immediate);
            for (const auto& m : marked)
                if (UnifiedChannel* channel = m.get())
                    channel->refresh();
        }
        changedPending_ = true;
    }
    if (MasterChannelModel::refreshCheck())
        for (const auto& row : rows_)
            if (row->needsRefresh())
                throw vork::InternalException(
                    vork::String(L"Row marked for refresh but not noted: ") + row->getName());
}

void UnifiedChannelModel::noteDirty(UnifiedChannel& row)
{
    dirtyRows_.emplace_back(&row);
}

// Flag changes of a row not yet listed are left out: its later insertion either records an edit or
// makes the views rebuild.
void UnifiedChannelModel::noteFlagsChanged(UnifiedChannel& row)
{
    if (listed_.contains(&row))
        recordRowEdit(row, false);
}

void UnifiedChannelModel::recordRowEdit(UnifiedChannel& row, bool appended)
{
    RowEdit edit;
    // Stamps strictly increase, and rowEditsSince relies on that for its binary search.
    edit.stamp = ++rowStamp_;
    edit.row = &row;
    edit.appended = appended;
    rowEdits_.push_back(edit);
    // views that fell this far behind rebuild
    if (rowEdits_.size() > 2 * rows_.size() + 256) {
        // With 100 rows the limit is 456, so the 457th edit drops the oldest 228 and keeps 229.
        // The floor becomes the stamp of the last one dropped; a view exactly at that stamp has
        // seen it and misses nothing.
        const std::size_t dropped = rowEdits_.size() / 2;
        rowEditsFloor_ = rowEdits_[dropped - 1].stamp;
        rowEdits_.erase(rowEdits_.begin(), rowEdits_.begin() + static_cast<std::ptrdiff_t>(dropped));
    }
}

void UnifiedChannelModel::rowsReshaped()
{
    // The new stamp is also the floor. If the stamp was 7, both become 8: views at 7 must rebuild,
    // and once they have taken 8 they can follow edits again. Clearing the edits also removes
    // their plain pointers to rows that may be about to die.
    rowEditsFloor_ = ++rowStamp_;
    rowEdits_.clear();
    rowPositions_.clear();
    rowPositionsValid_ = false;
}

bool UnifiedChannelModel::rowEditsSince(std::uint64_t since, std::vector<RowEdit>& edits) const
{
    edits.clear();
    if (since < rowEditsFloor_)
        return false;
    // Finds the first edit later than the given stamp: with stamps 9, 10 and 11 and a view at 10,
    // only 11 is returned. A view that is up to date gets true and an empty list.
    auto first = std::upper_bound(rowEdits_.begin(), rowEdits_.end(), since,
        [](std::uint64_t stamp, const RowEdit& edit) { return stamp < edit.stamp; });
    edits.assign(first, rowEdits_.end());
    return true;
}

int UnifiedChannelModel::positionOf(const UnifiedChannel* row) const
{
    if (!row || !listed_.contains(row))
        return -1;
    // The table is rebuilt on the first question after a reshape, so several removals in a row
    // cost one recount. That is why a const method changes it and the members are mutable.
    if (!rowPositionsValid_) {
        rowPositions_.clear();
        rowPositions_.reserve(rows_.size());
        for (std::size_t r = 0; r < rows_.size(); ++r)
            rowPositions_.addOnce(rows_[r].get(), static_cast<int>(r));
        rowPositionsValid_ = true;
    }
    const int* position = rowPositions_.find(row);
    return position ? *position : -1;
}

void UnifiedChannelModel::syncNames()
{
    std::vector<vork::GuardedPtr<UnifiedChannel>> rows;
    for (const auto& row : rows_)
        rows.emplace_back(row.get());
    bool changed = false;
    // The call stands to the left of the || on purpose: in the other order the rows after the
    // first changed name would be skipped.
    for (const auto& row : rows)
        if (UnifiedChannel* channel = row.get())
            changed = channel->refreshAndCheckName() || changed;
    if (changed)
        markChanged();
}

void UnifiedChannelModel::updateDependentOutputs(UnifiedChannel& channel)
{
    SetupChannel* source = channel.mainSource();
    if (!source)
        return;
    std::vector<SetupItemPtr> entries;
    source->item()->referrers(entries);
    std::vector<vork::GuardedPtr<UnifiedChannel>> dependants;
    // The referring entries lie inside the items that use the source, so the parent is the user,
    // and only TID_OUTPUT parents count. One output can refer to the source through several
    // entries; it is listed once and so updated once.
    for (const SetupItemPtr& entry : entries) {
        SetupItemPtr owner = entry->parentItem();
        if (!owner || owner->tid() != TID_OUTPUT)
            continue;
        SetupChannel* user = owner->associatedChannel();
        auto* unified = user ? dynamic_cast<UnifiedChannel*>(user->getUnifiedChannel().get()) : nullptr;
        if (unified
            && std::find(dependants.begin(), dependants.end(), vork::GuardedPtr<UnifiedChannel>(unified))
                == dependants.end())
            dependants.emplace_back(unified);
    }
    if (dependants.empty())
        return;
    SetupUndoScope scope(setup(), SetupUndoScope::Immediate);
    for (const auto& d : dependants)
        if (UnifiedChannel* unified = d.get())
            unified->update();
}

void UnifiedChannelModel::reevaluateDependants(UnifiedChannel& channel)
{
    vork::GuardedPtr<SetupChannel> units = channel.getUnitsChannel();
    if (!units)
        return;
    std::vector<SetupItemPtr> entries;
    units->item()->referrers(entries);
    std::vector<vork::GuardedPtr<UnifiedChannel>> dependants;
    for (const SetupItemPtr& entry : entries) {
        // An entry without the value reads as 0 and falls outside the accepted range of 1 to 64,
        // like all other references that do not count here.
        const auto key = entry->getValueT<std::uint16_t>(VID_RID, 0);
        SetupItemPtr owner = entry->parentItem();
        if (key < 1 || key > 64 || !owner || owner->tid() != TID_OUTPUT)
            continue;
        SetupChannel* user = owner->associatedChannel();
        // Unlike updateDependentOutputs, this also finds users that are merely contained in a row.
        // The channel itself is left out, so it does not rebuild itself.
        UnifiedChannel* unified = user ? findUnifiedChannel(*user) : nullptr;
        if (unified && unified != &channel
            && std::find(dependants.begin(), dependants.end(), vork::GuardedPtr<UnifiedChannel>(unified))
                == dependants.end())
            dependants.emplace_back(unified);
    }
    if (dependants.empty())
        return;
    SetupUndoScope scope(setup(), SetupUndoScope::Immediate);
    for (const auto& d : dependants)
        if (UnifiedChannel* unified = d.get())
            unified->rebuildRawChannel();
}

void UnifiedChannelModel::updateUnitChannels()
{
    // A guarded copy is walked, so the update may change the list of rows without disturbing the
    // loop.
    std::vector<vork::GuardedPtr<UnifiedChannel>> rows;
    for (const auto& row : rows_)
        rows.emplace_back(row.get());
    for (const auto& row : rows)
        if (UnifiedChannel* channel = row.get())
            channel->updateUnitsChannel();
}

ChannelFilterModel& UnifiedChannelModel::filterModel(ChannelFilterMask flags)
{
    // Indexing creates an empty slot for a new filter word. The reference stays valid even if
    // further filter words are added meanwhile, because std::map does not move its entries.
    auto& slot = filterModels_[flags];
    if (!slot) {
        slot = vork::RefCountedGuardedPtr<ChannelFilterModel>(new ChannelFilterModel(flags));
        slot->setSource(this);
    }
    return *slot;
}

UnifiedChannel* UnifiedChannelModel::findFiltered(const vork::String& name, ChannelFilterMask flags)
{
    return filterModel(flags).findByName(name);
}

// --- vork::Model

vork::Variant UnifiedChannelModel::data(const vork::ModelIndex& index, int role) const
{
    // Row -1 with a valid column addresses the header, so such an index is answered by the traits
    // before the row lookup.
    if (index.row() == -1 && index.column() >= 0)
        return traits().headerData(index.column(), role);
    return ModelAddTraits::data(index, role);
}

vork::Variant UnifiedChannelModel::headerData(const vork::ModelIndex& index, int kind) const
{
    switch (kind) {
    case vork::RoleDisplay:
        return vork::Variant(traits().title(index.column()));
    case vork::RoleAltText:
        return vork::Variant(vork::String());
    case vork::RoleFieldNumber:
        return traits().headerData(index.column(), kind);
    default:
        return vork::noValue();
    }
}

std::uint32_t UnifiedChannelModel::flags(const vork::ModelIndex& index) const
{
    // A negative column gets plain flags whatever the row is; otherwise a row outside the list
    // gets 0.
    if (index.column() < 0)
        return vork::ItemPlain;
    return validRow(index.row()) ? vork::ItemPlain : 0u;
}
