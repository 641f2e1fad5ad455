// MasterChannelModel: one bound SetupChannel for every channel item of an open setup (inputs, sources,
// speed inputs, CAN and GPS sources and outputs of every piece of equipment), kept in step with the
// item tree, looked up by name, item and type, and the two load repairs of older setups.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "trelliq/setup/hash_slots.h"
#include "trelliq/setup/setup_channel.h"
#include "vork/model/model.h"

struct SetupChanges;

/// Rows are the channels, one column (the name). Embedded in the unified channel model. GUI thread.
class MasterChannelModel final : public vork::Model, public SetupNodeListener, public SetupUpdateListener
{
public:
    /// Registers as the setup's update listener.
    explicit MasterChannelModel(Setup& setup);
    ~MasterChannelModel() override;

    Setup& setup() const { return *setup_; }

    /// Builds the records and channels, then runs the load repairs. A second load throws
    /// vork::InternalException "MasterChannelModel can only be loaded once".
    void load();
    /// The reference repair, then the string-name repair; each repair is one undo step.
    void runLoadRepairs();
    /// Destroys every channel and stops listening (the document's teardown).
    void clear();

    // --- lookups (null, -1 or empty when nothing matches)
    SetupChannel* findByName(const vork::String& name) const;
    SetupChannel* findByNameAndType(const vork::String& name, std::uint16_t tid) const;
    SetupChannel* channelForItem(SetupItem* item) const;
    int indexOf(const vork::GuardedPtr<SetupChannel>& channel) const;
    /// The channel of a row, or null.
    SetupChannel* at(int row) const;
    const std::vector<vork::GuardedPtr<SetupChannel>>& channels() const { return channels_; }
    /// The display name of the channel of that name, or empty.
    vork::String displayName(const vork::String& name) const;
    /// name when no channel has it; else pattern (one placeholder) filled with 1, 2, ... until free.
    vork::String uniqueName(const vork::String& name, const vork::String& pattern) const;
    /// A channel of the kind through the setup's addChannelUndoable; its channel, or null.
    SetupChannel* addChannel(int kind, const vork::String& name);

    /// Emitted at the end of an update in which channels were created.
    vork::Signal<> channelsAdded;
    /// The channels made since the last call (those channelsAdded announced), in the order made.
    std::vector<vork::GuardedPtr<SetupChannel>> takeAdded();

    /// Whether a moved stamp after mere additions refreshes only the channels they touched (on by
    /// default; off refreshes every channel, as for any other change).
    static void setIncrementalRefresh(bool on);
    static bool incrementalRefresh();
    /// Whether every refresh is followed by a comparison with what a full refresh would find; a
    /// difference throws vork::InternalException. Off by default (tests turn it on).
    static void setRefreshCheck(bool on);
    static bool refreshCheck();
    /// The comparison alone: throws vork::InternalException "Channel links out of date: ..." for the
    /// first channel whose links a refresh now would change.
    void checkLinks() const;

    /// The end of an update: announces new channels, refreshes the links when the setup's stamp
    /// moved and updates the channels from the roots, then announces a pending change.
    void endOfUpdate();

    // --- vork::Model
    vork::String text(const vork::ModelIndex& index, int kind) const override;
    int rowCount(const vork::ModelIndex& parent = vork::ModelIndex()) const override;
    int columnCount(const vork::ModelIndex& parent = vork::ModelIndex()) const override;

    // --- listeners
    void onNodeEvent(const SetupNodeEvent& event) override;
    void beginUpdate() override { }
    void endUpdate(bool changed) override;

private:
    struct ChannelGroup;
    struct Equipment;

    void addEquipment(const SetupGroupPtr& node);
    /// An equipment item came or went: its channel groups (and their channels) follow.
    void handleEquipGroupChanged(Equipment& equipment);
    void loadGroup(Equipment& equipment, SetupItem& item, std::uint16_t tid);
    void rebuildRows();
    /// Rows for channels just appended to the record; false when they do not end the rows.
    bool appendRows(const ChannelGroup& record, std::size_t count);
    void noteNewChannel(SetupChannel* channel);
    /// The channels whose links the additions can have changed; false when a full refresh is needed.
    bool touchedChannels(const SetupChanges& changes, std::vector<vork::GuardedPtr<SetupChannel>>& out);
    void refreshAllLinks(std::int64_t stamp);
    void removeDeletedChannels(ChannelGroup& record);
    void syncGroupChannels(ChannelGroup& record);
    /// The common case of a sync: new items after the known ones; false when it is not that case.
    bool appendTailChannels(ChannelGroup& record);
    void updateGroupChannelOrder(ChannelGroup& record);
    void repairReferences();
    void repairRawChannel(SetupChannel& text);
    void associateOnChangeRevert(SetupChannel& revert);
    void repairStringNames();
    std::vector<vork::GuardedPtr<SetupChannel>> snapshot() const { return channels_; }

    Setup* setup_;
    std::vector<std::unique_ptr<Equipment>> equipment_;
    std::vector<vork::GuardedPtr<SetupChannel>> channels_;
    /// Made since the last takeAdded, and since the last refresh of links.
    std::vector<vork::GuardedPtr<SetupChannel>> added_;
    std::vector<vork::GuardedPtr<SetupChannel>> unlinked_;
    /// indexOf's rows by live channel, made again when rowsDirty_ (set by every change of channels_).
    mutable HashSlots<const SetupChannel*, int> rowOf_;
    mutable bool rowsDirty_ = true;
    bool channelsAddedPending_ = false;
    /// After a load or a change of equipment every channel's links are read again.
    bool fullRefreshDue_ = true;
    bool changedPending_ = false;
    std::int64_t lastChangeStamp_ = 0;
};
