// The channels every open log offers without storing them: ":Time" (seconds since the start),
// ":LapTime" (seconds since the start of the current lap) and ":Lap" (the current lap's number), at a
// fixed period taken from the source's fastest interval. Values are doubles made on demand.
#pragma once

#include "trelliq/logdata/log_channel.h"

namespace zdm {

class LogDataLapInfo;

class InternalChannel : public LogChannel
{
public:
    InternalChannel(LogChannelInfoConstPtr info, LogDataSource* source);

    /// The sample period of internal channels over a source of that fastest interval (1000 µs for 0).
    static std::int64_t periodFor(std::int32_t fastestInterval);
    /// A new descriptor: internal, doubles, the default sensor, the source's period and its end time
    /// divided by the period as the sample count.
    static LogChannelInfoPtr makeInfo(LogDataSource* source);

    /// The descriptor's sample count is not 0.
    bool hasData() override;
    bool onChannelChanged(LogChannel* channel) override;
    /// The end of the whole log: the end of the source's lap range -1.
    std::int64_t endTime() override;
    bool auxiliaryRange(std::int64_t& first, std::int64_t& second) override;
    bool isComputed() override;

    LogDataSource* internalSource() const { return source_; }

private:
    LogDataSource* source_;
};

/// Sample i at i × period; period and count copied from the descriptor once.
class InternalChannelFixedRate : public InternalChannel
{
public:
    InternalChannelFixedRate(LogChannelInfoConstPtr info, LogDataSource* source);

    bool indexAtTime(std::int64_t time, std::uint64_t& index) override;
    std::int64_t timeAtIndex(std::uint64_t index) override;
    /// count × period.
    std::int64_t endTime() override;

    std::int64_t period() const { return period_; }
    std::int64_t count() const { return count_; }

protected:
    /// The common frame of the kinds' reads: up to the block's count from its start index, the value
    /// of each sample's time from value(t), times stored when the block has a time array.
    template <class Value> std::uint64_t readTimes(SampleBlock& block, std::uint64_t& nextIndex, Value&& value);

private:
    std::int64_t period_;
    std::int64_t count_;
};

class InternalChannelTime : public InternalChannelFixedRate
{
public:
    explicit InternalChannelTime(LogDataSource* source);
    static LogChannelInfoPtr makeInfo(LogDataSource* source);
    /// Seconds.
    std::uint64_t readBlock(SampleBlock& block, std::uint64_t& nextIndex) override;
};

class InternalChannelLapTime : public InternalChannelFixedRate
{
public:
    explicit InternalChannelLapTime(LogDataSource* source);
    static LogChannelInfoPtr makeInfo(LogDataSource* source);
    /// Seconds since the start of the lap holding the time; the time itself without laps.
    std::uint64_t readBlock(SampleBlock& block, std::uint64_t& nextIndex) override;
};

class InternalChannelLap : public InternalChannelFixedRate
{
public:
    explicit InternalChannelLap(LogDataSource* source);
    /// ":Lap" with a lap formatter and its display word 0.
    static LogChannelInfoPtr makeInfo(LogDataSource* source);
    /// The index of the lap holding each time; -1 without laps.
    std::uint64_t readBlock(SampleBlock& block, std::uint64_t& nextIndex) override;
    /// The same as a plain read request: times (when asked) and values of up to count samples from
    /// first. Returns how many.
    std::uint64_t read(std::uint64_t first, std::uint64_t count, std::int64_t* times, vork::Number* values);
};

} // namespace zdm
