// UnifiedChannelModel: the channel list of an open setup as editors, pickers and panels show it, one
// row per unified channel, built over the embedded master channel model; new channels with default
// names, renames and removal with their refusals, primary sources, and cached filtered views.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "trelliq/setup/hash_slots.h"
#include "trelliq/setup/master_channel_model.h"
#include "trelliq/setup/unified_channel.h"
#include "vork/model/field_traits.h"
#include "vork/model/list_model.h"

class ChannelFilterModel;

/// The rows: owned unified channels.
class UnifiedChannelModelBase : public vork::Model
{
public:
    using Element = std::unique_ptr<UnifiedChannel>;

    int size() const { return static_cast<int>(rows_.size()); }
    bool validRow(int row) const { return row >= 0 && row < size(); }
    /// The unified channel of a row, or null.
    UnifiedChannel* at(int row) const
    {
        return validRow(row) ? rows_[static_cast<std::size_t>(row)].get() : nullptr;
    }
    const Element* item(const vork::ModelIndex& index) const
    {
        return validRow(index.row()) ? &rows_[static_cast<std::size_t>(index.row())] : nullptr;
    }
    Element* item(const vork::ModelIndex& index)
    {
        return validRow(index.row()) ? &rows_[static_cast<std::size_t>(index.row())] : nullptr;
    }

protected:
    std::vector<Element> rows_;
};

/// One column "Channel": kinds 5, 6 and 17 the name; flags 7.
class UnifiedChannelModelTraits : public vork::FieldTraits<std::unique_ptr<UnifiedChannel>>
{
public:
    UnifiedChannelModelTraits();
};

/// Owned by the setup document. GUI thread only.
class UnifiedChannelModel final
    : public vork::ModelAddTraits<UnifiedChannelModelBase, UnifiedChannelModelTraits>,
      public SetupUpdateListener
{
public:
    /// Builds the master over the setup and registers as the setup's update listener.
    explicit UnifiedChannelModel(Setup& setup);
    ~UnifiedChannelModel() override;

    Setup& setup() const { return master_->setup(); }
    MasterChannelModel& master() const { return *master_; }

    /// One row per stored channel (previews).
    void loadFlat();
    /// Rows grouped through the channels' RID_SENSOR_OUTPUT references. Throws vork::InternalException
    /// "Invalid reference in file (RID_SENSOR_OUTPUT)" for a reference to an item without channel.
    void loadGrouped();
    /// Places every stored channel that has no row yet, then updates every row.
    void regroup();
    /// After mere additions (the setup's reshape count as at the last placing) places only the
    /// channels the master made since; otherwise regroup. With the master's refresh check on, a
    /// stored channel left without a row throws vork::InternalException.
    void placeAdded();
    /// Destroys the rows, then the master's channels (the document's teardown).
    void clear();

    // --- new channels
    /// The kind's pattern ("Text %1", "Timer %1", ..., "Channel %1") with the first number no row has.
    vork::String defaultChannelName(int kind) const;
    /// A channel of the kind with the default name; its unified channel, or null.
    UnifiedChannel* addChannel(int kind);
    UnifiedChannel* addChannelNamed(int kind, const vork::String& name);
    /// The same, as the new row's index (or the invalid index).
    vork::ModelIndex indexOfNewChannel(int kind);
    vork::ModelIndex indexOfNewChannelNamed(int kind, const vork::String& name);

    // --- lookups
    UnifiedChannel* findByName(const vork::String& name) const;
    /// The row of a unified channel, -1 when it is not listed.
    int positionOf(const UnifiedChannel* row) const;
    /// The row of a unified channel, or of the one that holds a stored channel; -1 when none.
    int rowOf(const Channel* channel) const;
    vork::ModelIndex indexOf(const Channel* channel) const;
    /// The unified channel that shows a stored channel (through its display owner), or null.
    UnifiedChannel* unifiedFor(SetupChannel& channel) const;
    UnifiedChannel* unifiedForItem(SetupItem* item) const;
    /// The channel's own unified channel when alive, else the first row that contains it.
    UnifiedChannel* findUnifiedChannel(SetupChannel& channel) const;
    /// The display name of the row of that name, else of the unified channel of the stored channel of
    /// that name, else the master's answer.
    vork::String displayNameOf(const vork::String& name) const;
    vork::String uniqueName(const vork::String& name, const vork::String& pattern) const
    {
        return master_->uniqueName(name, pattern);
    }
    SetupChannel* findByNameAndType(const vork::String& name, std::uint16_t tid) const
    {
        return master_->findByNameAndType(name, tid);
    }

    // --- editing
    /// The user's rename: "_string" is cut; a reserved, blank or taken name is refused with a message
    /// through platform::ui and changes nothing; otherwise one undo step "Rename channel '%0' to '%1'".
    void rename(const vork::GuardedPtr<UnifiedChannel>& channel, const vork::String& requested);
    /// One undo step "Set primary source on channel '%0'" unless the source is primary already.
    void setPrimarySource(
        const vork::GuardedPtr<UnifiedChannel>& channel, const vork::GuardedPtr<Channel>& source);
    /// Removes the selected rows' channels in one undo step ("Remove Channel: %0", "Remove Channels").
    /// A predefined channel throws vork::Exception "Can't delete predefined channel "%0"" before
    /// anything is removed.
    bool removeSelection(const vork::ModelSelection& selection) override;
    bool removeRows(const vork::ModelSelection& selection) { return removeSelection(selection); }
    /// Makes the setup end an update (a change bracket), which announces the change.
    void markChanged();
    /// The master's end of update, the refresh of marked rows, and a pending announcement.
    void finishUpdate();
    /// Refreshes the rows marked for refresh, in row order, until none is.
    void refreshDirty();
    /// Re-derives every row's name; markChanged when any changed.
    void syncNames();
    /// Updates the unified channels of the outputs that take the channel's main source as a source.
    void updateDependentOutputs(UnifiedChannel& channel);
    /// updateUnitsChannel of every row (applying the unit preferences).
    void updateUnitChannels();
    /// While on, a refreshed row leaves its units companion as it is (a later updateUnitChannels does it).
    void deferUnitsUpdates(bool on) { deferUnits_ = on; }
    bool defersUnitsUpdates() const { return deferUnits_; }
    /// The cached filter model of a filter word, made on first request.
    ChannelFilterModel& filterModel(ChannelFilterMask flags);
    /// The first row of that filter model with that name, or null.
    UnifiedChannel* findFiltered(const vork::String& name, ChannelFilterMask flags);

    // --- for the unified channels
    /// A companion channel of a kind (4 or 15); null when none resulted.
    SetupChannel* createCompanion(int kind, const vork::String& name)
    {
        return master_->addChannel(kind, name);
    }
    void channelUnitsChanged() { markChanged(); }
    /// A row was marked for refresh (refreshDirty takes only the rows so noted).
    void noteDirty(UnifiedChannel& row);
    /// A listed row's flags changed in a refresh.
    void noteFlagsChanged(UnifiedChannel& row);
    /// A row took the channel as a member; findUnifiedChannel looks among those rows first.
    void noteMember(SetupChannel& channel, UnifiedChannel& row) { memberRows_.add(&channel, &row); }
    /// A row goes: the channels it took are forgotten.
    void forgetMembers(const std::vector<SetupChannel*>& channels, UnifiedChannel& row);
    /// rebuildRawChannel on every other unified channel that takes this one's units channel as a
    /// source, in one undo step.
    void reevaluateDependants(UnifiedChannel& channel);

    // --- for views that follow the rows
    /// An edit of the rows: a row appended at the end, or a listed row whose flags changed.
    struct RowEdit
    {
        std::uint64_t stamp = 0;
        UnifiedChannel* row = nullptr;
        bool appended = false;
    };
    /// The stamp of the latest edit of the rows.
    std::uint64_t rowStamp() const { return rowStamp_; }
    /// The edits after `since` (a rowStamp taken earlier), oldest first; false when the rows changed
    /// otherwise since then (a removal, an insertion before the end, a reload), so that a view must
    /// rebuild. The rows of the edits are alive and listed; appended ones in that order at the end.
    bool rowEditsSince(std::uint64_t since, std::vector<RowEdit>& edits) const;

    // --- vork::Model
    vork::Variant data(const vork::ModelIndex& index, int role) const override;
    vork::Variant headerData(const vork::ModelIndex& index, int kind) const override;
    int rowCount(const vork::ModelIndex& = vork::ModelIndex()) const override { return size(); }
    std::uint32_t flags(const vork::ModelIndex& index) const override;

    // --- SetupUpdateListener
    void beginUpdate() override { ++updateDepth_; }
    void endUpdate(bool changed) override;

private:
    UnifiedChannel* placeChannel(SetupChannel& channel);
    UnifiedChannel* addUnified(SetupChannel& channel);
    int insertPosition(SetupChannel& channel) const;
    void onUnifiedRemoved(Channel& channel);
    void clearRows();
    void reportRefusal(const vork::String& text) const;
    /// Rows inserted before the end, removed or reloaded: views rebuild, row positions are recounted.
    void rowsReshaped();
    void recordRowEdit(UnifiedChannel& row, bool appended);

    std::unique_ptr<MasterChannelModel> master_;
    std::map<ChannelFilterMask, vork::RefCountedGuardedPtr<ChannelFilterModel>> filterModels_;
    bool loading_ = false;
    bool deferUnits_ = false;
    std::int32_t updateDepth_ = 0;
    bool changedPending_ = false;
    std::vector<SetupChannel*> placing_;
    /// The setup's reshape count at the last regroup.
    std::uint64_t placedAtReshape_ = ~std::uint64_t(0);
    // the rows each channel was made a member of (a superset of those holding it), and the rows in rows_
    HashSlots<const SetupChannel*, UnifiedChannel*> memberRows_;
    HashSlots<const UnifiedChannel*, bool> listed_;
    // rows marked for refresh since the last refreshDirty (may hold doubles and rows refreshed since)
    std::vector<vork::GuardedPtr<UnifiedChannel>> dirtyRows_;
    // the position of each row, valid while rowPositionsValid_
    mutable HashSlots<const UnifiedChannel*, int> rowPositions_;
    mutable bool rowPositionsValid_ = true;
    // edits of the rows after the last reshape (or the last trim), for the filter models
    std::vector<RowEdit> rowEdits_;
    std::uint64_t rowStamp_ = 0;
    std::uint64_t rowEditsFloor_ = 0;
};
