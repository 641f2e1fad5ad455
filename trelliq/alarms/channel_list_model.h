// ChannelModel: a one-column list of guarded channels (ChannelModelTraits: "Channel", the name),
// used by the trigger dialog and the on-change trigger.
#pragma once

#include <vector>

#include "trelliq/setup/channel.h"
#include "trelliq/setup/channel_filter_model.h"
#include "vork/model/list_model.h"

class ChannelModel final
    : public vork::ModelAddTraits<vork::DequeModel<vork::GuardedPtr<Channel>, ChannelModelTraits>, ChannelModelTraits>
{
public:
    /// Adds one row and announces it.
    void appendChannel(const vork::GuardedPtr<Channel>& channel);
    /// Replaces every row with the channels, in order.
    void assign(const std::vector<vork::GuardedPtr<Channel>>& channels);
    bool contains(const Channel* channel) const;
    std::vector<vork::GuardedPtr<Channel>> channels() const;
    /// Removes the selection's rows; false when none was inside the list.
    bool removeRows(const vork::ModelSelection& selection);
};
