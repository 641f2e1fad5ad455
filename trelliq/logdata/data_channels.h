// Channels stored in a log, which forward their sample operations to their data source, their
// fixed-rate form, and the null channel that has a time base but no data.
#pragma once

#include "trelliq/logdata/log_channel.h"

namespace zdm {

/// A stored channel; samples and times come from the source under the channel's handle.
class LogDataChannel : public LogChannel
{
public:
    LogDataChannel(LogDataSource* source, LogChannelInfoConstPtr info, std::uint64_t handle);

    std::uint64_t readBlock(SampleBlock& block, std::uint64_t& nextIndex) override;
    /// The source's bulk path.
    bool readDoubles(std::uint64_t start, std::uint64_t n, double* out, std::uint64_t& got) override;
    bool indexAtTime(std::int64_t time, std::uint64_t& index) override;
    std::int64_t timeAtIndex(std::uint64_t index) override;
    bool hasData() override;
    bool onChannelChanged(LogChannel* channel) override;
    std::int64_t endTime() override;
    bool auxiliaryRange(std::int64_t& first, std::int64_t& second) override;
    bool isComputed() override;

    std::uint64_t handle() const { return handle_; }

private:
    std::uint64_t handle_;
};

/// Time divided by the period, truncating toward 0; false when the quotient, read unsigned, is not
/// below the count.
bool fixedRateIndexAtTime(std::int64_t time, std::int64_t period, std::int64_t count, std::uint64_t& index);

/// A stored channel with a fixed period, answering the time arithmetic itself. Period and count are
/// taken from the descriptor once.
class LogDataChannelFixedRate : public LogDataChannel
{
public:
    /// Throws vork::Exception "LogDataChannelFixedRate: Variable rate channel." for period -1.
    LogDataChannelFixedRate(LogDataSource* source, LogChannelInfoConstPtr info, std::uint64_t handle);

    bool indexAtTime(std::int64_t time, std::uint64_t& index) override;
    std::int64_t timeAtIndex(std::uint64_t index) override;
    std::int64_t endTime() override;

private:
    std::int64_t period_;
    std::int64_t count_;
};

/// A time base without data: empty values at the right times.
class NullChannel : public LogChannel
{
public:
    /// Throws vork::Exception "NullChannel: Cannot be a variable rate channel." for period -1.
    explicit NullChannel(LogChannelInfoConstPtr info);

    std::uint64_t readBlock(SampleBlock& block, std::uint64_t& nextIndex) override;
    bool indexAtTime(std::int64_t time, std::uint64_t& index) override;
    std::int64_t timeAtIndex(std::uint64_t index) override;
    bool hasData() override;
    bool onChannelChanged(LogChannel* channel) override;
    std::int64_t endTime() override;
    /// 0 and 0.
    bool auxiliaryRange(std::int64_t& first, std::int64_t& second) override;
    bool isComputed() override;

private:
    std::int64_t period_;
    std::int64_t count_;
};

} // namespace zdm
