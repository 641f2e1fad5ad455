// zdm::ChannelValueIndex, a coarse index over a channel whose values do not decrease (a distance
// channel): every step-th sample's value and index, up to the first value that falls.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "trelliq/logdata/log_channel.h"

namespace zdm {

class ChannelValueIndex
{
public:
    /// Replaces the entries by an index of the channel: none below 64 samples; else n / 64 entries
    /// (1024 above 65,599 samples) at a step of n divided by that count, from the first sample,
    /// ending early at the end of the data or before a value below the previous entry's.
    void build(LogChannel& channel);
    /// The sample index of the entry with the greatest value not above x (the first entry below every
    /// value, the last above every value); none for an empty index.
    std::optional<std::int64_t> find(double x) const;

    const std::vector<ValueIndexEntry>& entries() const { return entries_; }
    /// Hands the entries over (for LogChannel::setValueIndex); the index is empty afterwards.
    std::vector<ValueIndexEntry> take() { return std::move(entries_); }
    /// The entry count and step that build uses for n samples (0 and 0 below 64 samples).
    static std::pair<std::uint64_t, std::uint64_t> layout(std::uint64_t samples);

private:
    std::vector<ValueIndexEntry> entries_;
};

} // namespace zdm
