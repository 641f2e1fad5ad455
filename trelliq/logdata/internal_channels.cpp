// Internal channels: their descriptors and the time, lap time and lap values at fixed steps.
#include "trelliq/logdata/internal_channels.h"

#include "trelliq/logdata/data_channels.h"
#include "trelliq/logdata/formatters.h"
#include "trelliq/logdata/log_data_source.h"
#include "trelliq/logdata/log_sensor_info.h"
#include "trelliq/logdata/sample_block.h"

namespace zdm {

namespace {

// Changes the given info in place and returns the same object, so the makeInfo functions can wrap
// the base call in one expression.
LogChannelInfoPtr named(LogChannelInfoPtr info, const char* name, const Formatter* formatter)
{
    info->name = name;
    info->formatter = formatter;
    return info;
}

/// The lap holding the time; -1 for an empty list.
std::int32_t lapAt(const LogDataLapInfo& laps, std::int64_t time)
{
    return lapIndexAtTime(&laps, time);
}

} // namespace

InternalChannel::InternalChannel(LogChannelInfoConstPtr info, LogDataSource* source)
    : LogChannel(std::move(info), source)
    , source_(source)
{
}

std::int64_t InternalChannel::periodFor(std::int32_t fastestInterval)
{
    // Times are in microseconds. An interval of 0 would make makeInfo divide by zero, so a step of
    // 1000, one millisecond, takes its place.
    return fastestInterval == 0 ? 1000 : fastestInterval;
}

LogChannelInfoPtr InternalChannel::makeInfo(LogDataSource* source)
{
    LogChannelInfoPtr info = LogChannelInfo::create();
    info->setFlag(LogChannelInfo::FlagInternal, true);
    info->format.typeCode = 72;
    info->format.size = 8;
    if (!info->sensor)
        info->sensor = vork::RCPtr<const SensorRecord>(new LogSensorInfo);
    // The sample count below is the end time divided by this step, rounded down: an end time of
    // 10500 with a step of 1000 gives 10 samples, at 0 to 9000.
    const std::int64_t period = periodFor(source ? source->fastestInterval() : 0);
    info->ownTimeBase = SampleRate { period, -2 };
    LogDataSourceInfo record;
    if (source)
        source->info(record);
    // A log whose last record lies before its first (records out of order) has no length.
    info->setSampleCount(record.endTime > 0 ? record.endTime / period : 0);
    return info;
}

bool InternalChannel::hasData()
{
    return sampleCount() != 0;
}

bool InternalChannel::onChannelChanged(LogChannel*)
{
    return false;
}

std::int64_t InternalChannel::endTime()
{
    // InternalChannelFixedRate overrides this with an end worked out from its own count and step.
    return source_ ? source_->lapRange(-1).second : 0;
}

bool InternalChannel::auxiliaryRange(std::int64_t&, std::int64_t&)
{
    return false;
}

bool InternalChannel::isComputed()
{
    return false;
}

// The info is copied to the base and not moved, because the base is initialised first and the two
// fields after it still read the info.
InternalChannelFixedRate::InternalChannelFixedRate(LogChannelInfoConstPtr info, LogDataSource* source)
    : InternalChannel(info, source)
    , period_(info->timeBase().period)
    , count_(info->sampleCount)
{
}

bool InternalChannelFixedRate::indexAtTime(std::int64_t time, std::uint64_t& index)
{
    return fixedRateIndexAtTime(time, period_, count_, index);
}

std::int64_t InternalChannelFixedRate::timeAtIndex(std::uint64_t index)
{
    // The index is not checked against the count, so an index past the end gives a time past the
    // end.
    return std::int64_t(index) * period_;
}

std::int64_t InternalChannelFixedRate::endTime()
{
    // One step after the last sample: 10 samples of 1000 end at 10000, while the last one lies at
    // 9000.
    return count_ * period_;
}

// Shared by the readBlock methods: clips the request to the channel, then calls value with each
// sample's time and stores the result.
template <class Value>
std::uint64_t InternalChannelFixedRate::readTimes(SampleBlock& block, std::uint64_t& nextIndex, Value&& value)
{
    const std::uint64_t first = block.startIndex;
    // Set before the early returns, so a read that delivers nothing leaves the position where it
    // was.
    nextIndex = first;
    const auto total = std::uint64_t(sampleCount());
    if (first >= total)
        return 0;
    // A start of 8 in a channel of 10 samples with a block of 64 gives 2 samples, and the next
    // index becomes 10. The test above keeps the subtraction from wrapping round.
    const std::uint64_t n = std::min(total - first, block.count);
    if (n == 0)
        return 0;
    // The vectors only grow; entries from n on may be left from an earlier read, so the returned
    // count is what tells the valid ones.
    if (block.values.size() < n)
        block.values.resize(n);
    // An empty times vector means the caller wants values only.
    const bool times = !block.times.empty();
    if (times && block.times.size() < n)
        block.times.resize(n);
    std::int64_t t = std::int64_t(first) * period_;
    for (std::uint64_t j = 0; j < n; ++j, t += period_) {
        if (times)
            block.times[j] = t;
        block.values[j] = vork::Number::fromDouble(value(t));
    }
    nextIndex = first + n;
    return n;
}

InternalChannelTime::InternalChannelTime(LogDataSource* source)
    : InternalChannelFixedRate(makeInfo(source), source)
{
}

LogChannelInfoPtr InternalChannelTime::makeInfo(LogDataSource* source)
{
    return named(InternalChannel::makeInfo(source), ":Time", new TimeFormatter);
}

std::uint64_t InternalChannelTime::readBlock(SampleBlock& block, std::uint64_t& nextIndex)
{
    // Microseconds to seconds: 1500000 becomes 1.5.
    return readTimes(block, nextIndex, [](std::int64_t t) { return double(t) / 1000000.0; });
}

InternalChannelLapTime::InternalChannelLapTime(LogDataSource* source)
    : InternalChannelFixedRate(makeInfo(source), source)
{
}

LogChannelInfoPtr InternalChannelLapTime::makeInfo(LogDataSource* source)
{
    return named(InternalChannel::makeInfo(source), ":LapTime", new TimeFormatter);
}

std::uint64_t InternalChannelLapTime::readBlock(SampleBlock& block, std::uint64_t& nextIndex)
{
    // Fetched once per block; the counted pointer keeps this lap list alive, and all samples of
    // the block use the same one.
    const vork::RCPtr<LogDataLapInfo> laps = internalSource() ? internalSource()->lapInfo() : nullptr;
    return readTimes(block, nextIndex, [&laps](std::int64_t t) {
        // Without a lap list the value is the time from the start of the log.
        if (!laps)
            return double(t) / 1000000.0;
        const std::int32_t k = lapAt(*laps, t);
        // Keeps a time without a lap, for which lapAt gives -1, from indexing the list; its value
        // is 0.
        if (k < 0 || std::size_t(k) >= laps->laps.size())
            return 0.0;
        // A lap starting at 60000000 gives 1.5 at time 61500000.
        return double(t - laps->laps[std::size_t(k)].start) / 1000000.0;
    });
}

InternalChannelLap::InternalChannelLap(LogDataSource* source)
    : InternalChannelFixedRate(makeInfo(source), source)
{
}

LogChannelInfoPtr InternalChannelLap::makeInfo(LogDataSource* source)
{
    LogChannelInfoPtr info = named(InternalChannel::makeInfo(source), ":Lap", new LapFormatter);
    info->displayWord.store(0);
    return info;
}

std::uint64_t InternalChannelLap::readBlock(SampleBlock& block, std::uint64_t& nextIndex)
{
    const vork::RCPtr<LogDataLapInfo> laps = internalSource() ? internalSource()->lapInfo() : nullptr;
    // The value is the lap's index in the list, and -1 when there is no list.
    return readTimes(block, nextIndex, [&laps](std::int64_t t) { return laps ? double(lapAt(*laps, t)) : -1.0; });
}

// Gives the same values as readBlock, but into plain arrays. Either may be null to leave it out;
// one that is given needs room for the returned number of samples.
std::uint64_t InternalChannelLap::read(
    std::uint64_t first, std::uint64_t count, std::int64_t* times, vork::Number* values)
{
    const auto total = std::uint64_t(info()->sampleCount);
    if (first >= total)
        return 0;
    const std::uint64_t n = std::min(count, total - first);
    const vork::RCPtr<LogDataLapInfo> laps = internalSource() ? internalSource()->lapInfo() : nullptr;
    for (std::uint64_t j = 0; j < n; ++j) {
        // Worked out from the absolute index, so a read starting in mid-channel gets the same
        // times as one from the start.
        const std::int64_t t = std::int64_t(first + j) * period();
        if (times)
            times[j] = t;
        if (values)
            values[j] = vork::Number::fromDouble(laps ? double(lapAt(*laps, t)) : -1.0);
    }
    return n;
}

} // namespace zdm
