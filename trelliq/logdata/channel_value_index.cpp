// Building and searching the value index of a non-decreasing channel.
#include "trelliq/logdata/channel_value_index.h"

#include <algorithm>

#include "trelliq/logdata/sample_cursor.h"

namespace zdm {

// Trades precision for size: build samples the channel at the spacing layout picks, and find
// binary-searches those entries for a starting sample at or before the wanted value. The search
// relies on keys that never fall, which build ensures by stopping early.
std::pair<std::uint64_t, std::uint64_t> ChannelValueIndex::layout(std::uint64_t n)
{
    if (n < 64)
        return { 0, 0 };
    // Integer division keeps both results whole: 130 samples give 2 entries at step 65, and 65,599
    // still give 1024.
    const std::uint64_t count = n > 65599 ? 1024 : n / 64;
    return { count, n / count };
}

void ChannelValueIndex::build(LogChannel& channel)
{
    entries_.clear();
    const auto [count, step] = layout(std::uint64_t(std::max<std::int64_t>(channel.sampleCount(), 0)));
    if (count == 0)
        return;
    entries_.reserve(count);
    SampleCursor cursor(&channel);
    cursor.rewind();
    while (cursor.onData() && entries_.size() < count) {
        const vork::Number value = cursor.value();
        if (!entries_.empty() && value < entries_.back().key)
            break;
        entries_.push_back({ value, std::int64_t(cursor.index()) });
        cursor.advance(step);
    }
}

std::optional<std::int64_t> ChannelValueIndex::find(double x) const
{
    if (entries_.empty())
        return std::nullopt;
    const vork::Number key = vork::Number::fromDouble(x);
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
        [](const ValueIndexEntry& e, const vork::Number& v) { return e.key < v; });
    if (it == entries_.end())
        return entries_.back().sampleIndex;
    if (it->key == key || it == entries_.begin())
        return it->sampleIndex;
    // With keys 0, 10 and 20, x = 15 lands on 20 and steps back to 10.
    return std::prev(it)->sampleIndex;
}

} // namespace zdm
