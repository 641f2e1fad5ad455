// ChannelFilterModel: a read-only view of the unified channel model that keeps the unified channels
// whose flags pass a filter word, brought up to date whenever the source announces a change; and the column
// traits of the plain channel lists of the alarm and feature panels.
#pragma once

#include <cstdint>
#include <vector>

#include "trelliq/setup/channel.h"
#include "vork/model/field_traits.h"
#include "vork/model/model.h"

class UnifiedChannel;
class UnifiedChannelModel;

/// The filter test of channel lists (channelFilterAccepts with the arguments the other way round).
inline bool channelPassesFilter(ChannelFilterMask filter, ChannelFlags flags)
{
    return channelFilterAccepts(flags, filter);
}

/// Made by UnifiedChannelModel::filterModel. Without a source it has no rows. GUI thread only.
class ChannelFilterModel final : public vork::Model
{
public:
    explicit ChannelFilterModel(ChannelFilterMask filter);
    ~ChannelFilterModel() override;

    ChannelFilterMask filter() const { return filter_; }
    /// Follows the source's change signal (null detaches) and rebuilds the rows.
    void setSource(UnifiedChannelModel* model);
    UnifiedChannelModel* source() const { return source_.get(); }
    /// Brings the rows up to date (following appended rows and changed flags, else rebuilding), then
    /// announces the change. With the master's refresh check on, a difference between the rows
    /// followed and a rebuild throws vork::InternalException.
    void onSourceChanged();

    /// The unified channel of a row, or null.
    UnifiedChannel* objectAt(int row) const;
    vork::ModelIndex indexOf(const vork::GuardedPtr<UnifiedChannel>& channel) const;
    bool contains(const vork::GuardedPtr<UnifiedChannel>& channel) const
    {
        return indexOf(channel).isValid();
    }
    /// The first row named exactly so; null for an empty name.
    UnifiedChannel* findByName(const vork::String& name) const;
    /// The first row with a member bound to the item; null without item.
    UnifiedChannel* findByItem(SetupItem* item) const;
    /// The first member of the channel that passes this filter, or empty.
    vork::GuardedPtr<Channel> sourcePassing(UnifiedChannel& channel) const;
    /// A new channel of the kind in the source; its index here.
    vork::ModelIndex addChannel(int kind);
    /// Removes the selected rows through the source (which refuses predefined channels).
    bool removeSelection(const vork::ModelSelection& selection) override;
    bool removeRows(const vork::ModelSelection& selection) { return removeSelection(selection); }
    void setPrimarySource(
        const vork::GuardedPtr<UnifiedChannel>& channel, const vork::GuardedPtr<Channel>& source);
    bool isValidRow(int row) const { return row >= 0 && row < static_cast<int>(rows_.size()); }

    // --- vork::Model
    /// The row's list text, for every kind.
    vork::String text(const vork::ModelIndex& index, int kind) const override;
    vork::ModelIndex find(const vork::String& text, int kind, bool caseSensitive) const override;
    int rowCount(const vork::ModelIndex& parent = vork::ModelIndex()) const override;
    int columnCount(const vork::ModelIndex& parent = vork::ModelIndex()) const override;
    vork::String columnTitle(int column, const vork::ModelIndex& parent = vork::ModelIndex()) const override;
    vork::Model* sourceModel() const override;
    vork::ModelIndex mapToSource(const vork::ModelIndex& index) const override;
    vork::ModelIndex mapFromSource(const vork::ModelIndex& index) const override;
    vork::ModelSelection mapSelectionFromSource(const vork::ModelSelection& selection) const override;
    vork::ModelSelection mapSelectionToSource(const vork::ModelSelection& selection) const override;

private:
    void rebuild();
    /// Applies the source's row edits since the last update; false when a rebuild is needed.
    bool follow(UnifiedChannelModel& source);
    /// The filter row of a source row in the append order, or -1.
    int filterRowOf(UnifiedChannelModel& source, UnifiedChannel* channel) const;

    vork::GuardedPtr<UnifiedChannelModel> source_;
    ChannelFilterMask filter_;
    std::vector<vork::GuardedPtr<UnifiedChannel>> rows_;
    vork::Connection connection_;
    std::uint64_t syncedAt_ = 0; // the source's row stamp the rows agree with
};

/// The column of a list of guarded channel pointers: "Channel", the channel's name, flags 7.
class ChannelModelTraits : public vork::FieldTraits<vork::GuardedPtr<Channel>>
{
public:
    ChannelModelTraits();
};
