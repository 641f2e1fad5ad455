// The one-column channel list.
#include "trelliq/alarms/channel_list_model.h"

#include <algorithm>

#include "vork/base/format.h"

// Keeps a list of guarded channels and tells the views when it grows, shrinks or is replaced as a
// whole.
void ChannelModel::appendChannel(const vork::GuardedPtr<Channel>& channel)
{
    append(channel);
    notifyAllChanged();
}

void ChannelModel::assign(const std::vector<vork::GuardedPtr<Channel>>& channels)
{
    // Taken before the clear, since the notice names the old rows: three rows give 0 to 2. An
    // empty list sends none, as its range would end at -1.
    const int n = size();
    if (n > 0) {
        elements_.clear();
        notifyRowsRemoved(vork::ModelIndex(), 0, n - 1);
    }
    for (const vork::GuardedPtr<Channel>& channel : channels)
        elements_.push_back(channel);
    if (!channels.empty())
        notifyRowsInserted(vork::ModelIndex(), 0, static_cast<int>(channels.size()) - 1);
    notifyAllChanged();
}

bool ChannelModel::contains(const Channel* channel) const
{
    // Dead guards read as null, so a null argument would otherwise match one.
    return channel && std::any_of(elements_.begin(), elements_.end(),
                          [channel](const vork::GuardedPtr<Channel>& c) { return c.get() == channel; });
}

std::vector<vork::GuardedPtr<Channel>> ChannelModel::channels() const
{
    return std::vector<vork::GuardedPtr<Channel>>(elements_.begin(), elements_.end());
}

bool ChannelModel::removeRows(const vork::ModelSelection& selection)
{
    return removeSelection(selection);
}
