// zdm::LogChannelProxy shows a logged channel either unchanged or, with its adjustment switched on,
// through a hidden math channel that subtracts the channel "~Z:" + name wherever that is valid. It
// follows its target's changes and keeps its descriptor in step with whichever channel feeds it.
#pragma once

#include <utility>

#include "trelliq/logdata/log_channel.h"

namespace zdm {

class LogChannelProxy : public LogChannel
{
public:
    /// A copy of the target's descriptor without derived descriptors and sensor, marked proxy, over
    /// the target's source.
    explicit LogChannelProxy(LogChannel* target);
    ~LogChannelProxy() override;

    /// Forwards to the current source when the block's format is the one that source's descriptor
    /// gives; no samples otherwise.
    std::uint64_t readBlock(SampleBlock& block, std::uint64_t& nextIndex) override;
    bool indexAtTime(std::int64_t time, std::uint64_t& index) override;
    std::int64_t timeAtIndex(std::uint64_t index) override;
    bool auxiliaryRange(std::int64_t& first, std::int64_t& second) override;
    bool hasData() override;
    std::int64_t endTime() override;
    bool isComputed() override;
    /// The current source's change refreshes the adjustment and the descriptor and asks for limits.
    bool onChannelChanged(LogChannel* channel) override;
    /// Refreshes the adjustment, then resets as every channel does.
    void reset() override;
    /// The target's cached limits, made final on the proxy, while the target feeds it.
    bool loadLimitsCache() override;

    /// The adjustment channel when one is applied, else the target.
    vork::RCPtr<LogChannel> currentSource();
    LogChannel* target() const { return target_.get(); }
    /// The math channel that applies the adjustment, or null.
    vork::RCPtr<LogChannel> adjustmentChannel();

    /// Builds, replaces or drops the adjustment channel as the descriptors now ask.
    void refreshAdjustment();
    /// Under the lock: value type, size, format, count and sensor from the current source; ranges
    /// zeroed.
    void refreshDescriptor();

    /// Target revision × 2^32 + proxy revision, and the two descriptors, read without locks.
    struct Snapshot
    {
        std::uint64_t stamp = 0;
        LogChannelInfoConstPtr proxy;
        LogChannelInfoConstPtr target;
    };
    Snapshot snapshot() const;
    /// The adjustment expression, empty when no adjustment applies or no "~Z:" channel exists.
    vork::String adjustmentExpression(const Snapshot& snapshot) const;
    /// {proxy revision, target revision}.
    std::pair<std::uint32_t, std::uint32_t> revisions() const;

private:
    bool installOverride(const vork::RCPtr<LogChannel>& channel, const Snapshot& snapshot);
    bool removeOverride(const Snapshot& snapshot);
    void addToTargetSource(const vork::RCPtr<LogChannel>& channel);
    void removeFromTargetSource(const vork::RCPtr<LogChannel>& channel);
    /// Under the lock.
    void refreshDescriptorLocked();

    vork::RCPtr<LogChannel> target_;
    vork::RCPtr<LogChannel> override_;
};

} // namespace zdm
