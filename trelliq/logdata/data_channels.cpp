// Data channels forward to their source; fixed-rate and null channels do the time arithmetic.
#include "trelliq/logdata/data_channels.h"

#include "trelliq/logdata/log_data_source.h"
#include "trelliq/logdata/sample_block.h"
#include "vork/base/exception.h"

namespace zdm {

// Stored channels pass their handle to the data source for samples and times, while the fixed-rate
// and null channels work from a period and count copied out of the descriptor when they are
// constructed. Both of those share one index calculation and one period check. Because the copies
// are not refreshed, a later descriptor change does not reach their time arithmetic.
LogDataChannel::LogDataChannel(LogDataSource* source, LogChannelInfoConstPtr info, std::uint64_t handle)
    : LogChannel(std::move(info), source)
    , handle_(handle)
{
}

std::uint64_t LogDataChannel::readBlock(SampleBlock& block, std::uint64_t& nextIndex)
{
    return source()->readSamples(handle_, block, nextIndex);
}

bool LogDataChannel::readDoubles(std::uint64_t start, std::uint64_t n, double* out, std::uint64_t& got)
{
    return source()->readDoubles(handle_, start, n, out, got);
}

bool LogDataChannel::indexAtTime(std::int64_t time, std::uint64_t& index)
{
    return source()->findSample(handle_, time, index);
}

std::int64_t LogDataChannel::timeAtIndex(std::uint64_t index)
{
    return source()->sampleTime(handle_, index);
}

bool LogDataChannel::hasData()
{
    return sampleCount() != 0;
}

bool LogDataChannel::onChannelChanged(LogChannel*)
{
    return false;
}

std::int64_t LogDataChannel::endTime()
{
    return source()->endTime(this);
}

bool LogDataChannel::auxiliaryRange(std::int64_t& first, std::int64_t& second)
{
    return source()->channelQuery(this, first, second);
}

bool LogDataChannel::isComputed()
{
    return false;
}

bool fixedRateIndexAtTime(std::int64_t time, std::int64_t period, std::int64_t count, std::uint64_t& index)
{
    // Keeps a zero period from reaching the division; the constructors reject only -1.
    if (period <= 0)
        return false;
    // The unsigned cast lets one comparison reject both ends. With period 10 and count 100, time
    // 995 gives 99, time 1000 gives 100 and fails, and time -10 gives -1, which becomes huge and
    // fails. Time -5 truncates to 0 and is accepted as sample 0.
    const auto quotient = std::uint64_t(time / period);
    if (quotient >= std::uint64_t(count))
        return false;
    index = quotient;
    return true;
}

namespace {

std::int64_t fixedPeriod(const LogChannelInfoConstPtr& info, const char* message)
{
    const std::int64_t period = info->timeBase().period;
    if (period == -1)
        throw vork::Exception(message);
    return period;
}

} // namespace

// The descriptor is copied, not moved, into the base, because the two member initialisers after it
// still read it.
LogDataChannelFixedRate::LogDataChannelFixedRate(
    LogDataSource* source, LogChannelInfoConstPtr info, std::uint64_t handle)
    : LogDataChannel(source, info, handle)
    , period_(fixedPeriod(info, "LogDataChannelFixedRate: Variable rate channel."))
    , count_(info->sampleCount)
{
}

bool LogDataChannelFixedRate::indexAtTime(std::int64_t time, std::uint64_t& index)
{
    return fixedRateIndexAtTime(time, period_, count_, index);
}

std::int64_t LogDataChannelFixedRate::timeAtIndex(std::uint64_t index)
{
    return std::int64_t(index) * period_;
}

std::int64_t LogDataChannelFixedRate::endTime()
{
    // One period past the last sample's time: 100 samples at period 10 end at 1000, while sample
    // 99 lies at 990.
    return count_ * period_;
}

NullChannel::NullChannel(LogChannelInfoConstPtr info)
    : LogChannel(info, nullptr)
    , period_(fixedPeriod(info, "NullChannel: Cannot be a variable rate channel."))
    , count_(info->sampleCount)
{
}

std::uint64_t NullChannel::readBlock(SampleBlock& block, std::uint64_t& nextIndex)
{
    // The buffers are cleared whole, so entries past the returned count hold zeros rather than
    // data from an earlier read.
    if (block.rawBytes.size())
        std::memset(block.rawBytes.data(), 0, block.rawBytes.size());
    if (block.times.size())
        std::memset(block.times.data(), 0, block.times.size() * sizeof(std::int64_t));
    for (std::size_t i = 0; i < block.values.size(); ++i)
        block.values[i] = vork::Number();
    std::uint64_t i = block.startIndex;
    std::uint64_t j = 0;
    // The times buffer may be shorter than the block or empty; samples are still counted then. A
    // start at or past the count returns 0 and leaves nextIndex at the start.
    for (; j < block.count && i < std::uint64_t(count_); ++i, ++j)
        if (j < block.times.size())
            block.times[j] = std::int64_t(i) * period_;
    nextIndex = i;
    return j;
}

bool NullChannel::indexAtTime(std::int64_t time, std::uint64_t& index)
{
    return fixedRateIndexAtTime(time, period_, count_, index);
}

std::int64_t NullChannel::timeAtIndex(std::uint64_t index)
{
    return std::int64_t(index) * period_;
}

bool NullChannel::hasData()
{
    return count_ != 0;
}

bool NullChannel::onChannelChanged(LogChannel*)
{
    return false;
}

std::int64_t NullChannel::endTime()
{
    return count_ * period_;
}

bool NullChannel::auxiliaryRange(std::int64_t& first, std::int64_t& second)
{
    first = 0;
    second = 0;
    return true;
}

bool NullChannel::isComputed()
{
    return false;
}

} // namespace zdm
