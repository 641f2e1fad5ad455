// zdm::SampleCursor walks the samples of one log channel by index or time, reading the channel in
// blocks and keeping the block read before, and answers the value at a time with hold, linear,
// cosine or cubic interpolation. A plain value object for one thread at a time.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "trelliq/logdata/log_channel.h"
#include "trelliq/logdata/sample_block.h"

namespace zdm {

class SampleCursor
{
public:
    static constexpr std::uint64_t kNoIndex = ~0ull;
    static constexpr std::int32_t kUseChannelMode = -2;

    /// No channel, block size 256.
    SampleCursor();
    /// Holds a reference to the channel and attaches to it.
    explicit SampleCursor(LogChannel* channel, std::uint64_t blockSize = 256);

    /// Nothing when it is the channel held; otherwise drops both blocks and attaches to the channel.
    void setChannel(LogChannel* channel);
    /// Block size 1, then setChannel.
    void setChannelUnbuffered(LogChannel* channel);
    LogChannel* channel() const { return channel_.get(); }

    /// Stands on the last sample at or before the time; false (and no data) when there is none.
    bool seekTime(std::int64_t time);
    /// The value at the time by the interpolation mode; the empty number when the seek fails.
    vork::Number valueAt(std::int64_t time);

    /// Stands on the sample of that index (kNoIndex drops to no data); true when on data.
    bool seekIndex(std::uint64_t index);
    bool seekLast();
    /// Moves n samples forward, reading the following block when the position runs past this one.
    void advance(std::uint64_t n);
    /// Reads the block after the current one.
    bool nextWindow();
    /// Goes to index 0; returns 0.
    std::uint64_t rewind();
    /// Past the block's end on data: reads the block at the current start index (callers advance
    /// the start first).
    void nextBlockIfNeeded();
    /// Reads the block at the current start index.
    void loadBlock();
    /// Start none, arrays emptied (memory kept); returns 0.
    std::uint64_t clear();
    /// Frees both blocks' memory; no data.
    void releaseBlocks();
    void swap(SampleCursor& other) noexcept;

    /// The current value through gain and offset; the NaN double on no data.
    vork::Number value() const;
    /// The values of up to n consecutive samples from the index, as doubles through gain and offset,
    /// into out; stands on the last one read. Returns how many there were.
    std::uint64_t readReals(std::uint64_t index, double* out, std::uint64_t n);
    /// The current sample again through the block's reader, as an integer through the channel's
    /// sensor conversion; the empty number without a reader or data.
    vork::Number rawValue() const;
    /// The time of the current sample; 0 off the block.
    std::int64_t time() const
    {
        if (!onData())
            return 0;
        if (period_ > 0)
            return period_ * std::int64_t(current_.startIndex + position_);
        if (!current_.times.empty())
            return current_.times[position_];
        return channelTimeAt(current_.startIndex + position_);
    }
    /// The absolute index of the current sample; kNoIndex on no data.
    std::uint64_t index() const;
    bool onData() const { return current_.startIndex != SampleBlock::kNoBlock && position_ < current_.count; }

    std::uint64_t indexOfTime(std::int64_t time);
    std::int64_t timeOfIndex(std::uint64_t index);
    /// 1,000,000 / period for a fixed rate; 0 for stored times and -3; -1 for -2 and other negatives.
    double rateHz();
    /// The override unless it is kUseChannelMode, else the channel descriptor's mode.
    std::int32_t interpolationMode();
    void setInterpolationOverride(std::int32_t mode) { interpolationOverride_ = mode; }
    /// Applied to every value read; reset to 1 and 0 by every attach.
    void setGain(double gain, double offset)
    {
        gain_ = gain;
        offset_ = offset;
        scaled_ = gain != 1.0 || offset != 0.0;
    }
    /// Re-reads the channel's descriptor (period of a computed channel, count, mode, single-sample).
    void refresh();

    std::uint64_t sampleCount() const { return sampleCount_; }
    std::int64_t period() const { return period_; }
    std::uint64_t blockSize() const { return blockSize_; }
    bool hasLeadingSample() const { return leadingSample_; }
    const SampleBlock& currentBlock() const { return current_; }

private:
    vork::Number valueAtGeneral(std::int64_t time);
    void attach();
    void drop();
    bool refreshIfMoved()
    {
        if (channel_ && channel_->infoRevision() != revision_) {
            refresh();
            return true;
        }
        return false;
    }
    bool stepForward()
    {
        if (singleSample_)
            return false;
        if (position_ + 1 < current_.count) {
            ++position_;
            return true;
        }
        return seekIndex(current_.startIndex + current_.count);
    }
    /// The channel's time of an absolute cursor index.
    std::int64_t channelTimeAt(std::uint64_t index) const;
    vork::Number valueAtPosition(std::uint64_t position) const
    {
        const vork::Number v = current_.values[position];
        if (scaled_) [[unlikely]]
            return vork::Number::fromDouble(gain_ * v.toDouble() + offset_);
        return v;
    }
    /// Value and time of an absolute index, standing on it afterwards when it lies outside the block.
    bool sampleAt(std::uint64_t index, double& value, std::int64_t& time);
    double cubic(std::int64_t time, std::uint64_t i0, std::int64_t t0, double p0, std::int64_t t1, double p1);

    vork::RCPtr<LogChannel> channel_;
    SampleBlock current_;
    SampleBlock other_;
    std::uint64_t position_ = 0;
    std::uint64_t blockSize_ = 256;
    double gain_ = 1.0;
    double offset_ = 0.0;
    bool scaled_ = false; ///< gain or offset differ from 1 and 0
    std::int64_t period_ = 0;
    std::uint64_t sampleCount_ = 0;
    std::int32_t interpolationOverride_ = kUseChannelMode;
    bool computed_ = false;
    std::int32_t mode_ = 0;
    std::uint32_t revision_ = 0;
    bool singleSample_ = false;
    bool leadingSample_ = false;
    std::int64_t firstTime_ = 0;
};

namespace detail {

inline double asDouble(const vork::Number& v)
{
    return v.type() == vork::Number::Double ? std::bit_cast<double>(v.payload()) : v.toDouble();
}

/// vork::Number::interpolate for anything but two doubles.
[[gnu::cold]] vork::Number interpolateOther(const vork::Number& y0, const vork::Number& y1, double fraction);

/// vork::Number::interpolate, with the computation for two doubles done in place.
inline vork::Number interpolateNumbers(const vork::Number& y0, const vork::Number& y1, double fraction)
{
    if (y0.type() != vork::Number::Double || y1.type() != vork::Number::Double) [[unlikely]]
        return interpolateOther(y0, y1, fraction);
    const double a = std::bit_cast<double>(y0.payload());
    const double b = std::bit_cast<double>(y1.payload());
    // From the smaller end: low is b only when a > b.
    double low = b < a ? b : a;
    double high = b < a ? a : b;
    const double f = b < a ? 1.0 - fraction : fraction;
    if (high > 1e24) [[unlikely]] {
        low /= 1000.0;
        high /= 1000.0;
        return vork::Number::fromDouble((low + (high - low) * f) * 1000.0);
    }
    return vork::Number::fromDouble(low + (high - low) * f);
}

} // namespace detail

// Every graph and math channel reads through valueAt once per sample. Its common case, a fixed-rate
// channel whose block holds the sample at the time and the one after it, is inline; everything else
// goes to valueAtGeneral, which gives the same answers.
[[gnu::always_inline]] inline vork::Number SampleCursor::valueAt(std::int64_t t)
{
    // A block on data implies a channel. Gain and offset are applied by the general path.
    if (period_ <= 0 || current_.startIndex == SampleBlock::kNoBlock || scaled_
        || channel_->infoRevision() != revision_) [[unlikely]]
        return valueAtGeneral(t);
    const std::uint64_t start = current_.startIndex;
    const std::int64_t offset = t - period_ * std::int64_t(start);
    // The division does not depend on the previous read, so consecutive reads overlap.
    const auto q = std::uint64_t(offset / period_);
    const std::int64_t within = offset % period_; // t - t0, from the same division
    if (offset < 0 || q + 1 >= current_.count) [[unlikely]]
        return valueAtGeneral(t);
    // The samples are read in place: copies of them would pass through memory.
    const vork::Number* v = current_.values.data() + q;
    if (within == 0) {
        position_ = q;
        return v[0];
    }
    const std::int32_t mode = interpolationOverride_ != kUseChannelMode ? interpolationOverride_ : mode_;
    if (mode == LogChannelInfo::InterpolationLinear) {
        position_ = q + 1;
        return detail::interpolateNumbers(v[0], v[1], double(within) / double(period_));
    }
    switch (mode) {
    case LogChannelInfo::InterpolationCosine: {
        position_ = q + 1;
        const double m = double(within) / double(period_);
        return detail::interpolateNumbers(v[0], v[1], (1.0 - std::cos(m * std::numbers::pi)) / 2.0);
    }
    case LogChannelInfo::InterpolationCubic: {
        // The four points must lie in the block; the first interval uses the first sample twice.
        if ((q == 0 && start != 0) || q + 2 >= current_.count) [[unlikely]]
            return valueAtGeneral(t);
        position_ = q + 1;
        const double m = double(within) / double(period_);
        const double p0 = detail::asDouble(v[0]);
        const double p1 = detail::asDouble(v[1]);
        const double previous = q > 0 ? detail::asDouble(v[-1]) : p0;
        const double p2 = detail::asDouble(v[2]);
        const double a0 = p2 - p1 - previous + p0;
        const double a1 = previous - p0 - a0;
        const double a2 = p1 - previous;
        return vork::Number::fromDouble(((a0 * m + a1) * m + a2) * m + p0);
    }
    default:
        // Hold, and modes outside 0 to 3: the earlier sample; the cursor stays on the later one.
        position_ = q + 1;
        return v[0];
    }
}

} // namespace zdm
