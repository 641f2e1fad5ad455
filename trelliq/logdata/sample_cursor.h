// zdm::SampleCursor walks the samples of one log channel by index or time, reading the channel in
// blocks and keeping the block read before, and answers the value at a time, or at a run of times,
// with hold, linear, cosine or cubic interpolation. A plain value object for one thread at a time.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "trelliq/logdata/log_channel.h"
#include "trelliq/logdata/sample_block.h"

namespace zdm {

namespace detail {

inline double asDouble(const vork::Number& v)
{
    return v.type() == vork::Number::Double ? std::bit_cast<double>(v.payload()) : v.toDouble();
}

} // namespace detail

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
    /// valueAt as a double (NaN for the empty number), as the math engine reads channels.
    double realAt(std::int64_t time);
    /// realAt at the n times first, first + step, ... into out, standing where the last one leaves
    /// the cursor. The descriptor's revision is looked at once a call: one published during the call
    /// may be seen only from the next call on.
    void realsAt(std::int64_t first, std::int64_t step, double* out, std::uint64_t n);
    /// realAt at each of the n times into out, as the stepped form.
    void realsAt(const std::int64_t* times, double* out, std::uint64_t n);
    class RealReader;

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
    /// into out; stands on the last one read, or on no data when fewer than n were there. Returns how
    /// many there were.
    std::uint64_t readReals(std::uint64_t index, double* out, std::uint64_t n);
    /// readReals as numbers: what value() answers on each of the samples, into out.
    std::uint64_t readValues(std::uint64_t index, vork::Number* out, std::uint64_t n);
    /// readReals, with each sample's time into times as time() answers on it.
    std::uint64_t readSamples(std::uint64_t index, double* out, std::int64_t* times, std::uint64_t n);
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
    void setInterpolationOverride(std::int32_t mode)
    {
        interpolationOverride_ = mode;
        dropFastReads();
    }
    /// Applied to every value read; reset to 1 and 0 by every attach.
    void setGain(double gain, double offset)
    {
        gain_ = gain;
        offset_ = offset;
        scaled_ = gain != 1.0 || offset != 0.0;
        dropFastReads();
    }
    double gain() const { return gain_; }
    double offset() const { return offset_; }
    /// Re-reads the channel's descriptor (period of a computed channel, count, mode, single-sample).
    void refresh();

    std::uint64_t sampleCount() const { return sampleCount_; }
    std::int64_t period() const { return period_; }
    std::uint64_t blockSize() const { return blockSize_; }
    bool hasLeadingSample() const { return leadingSample_; }
    const SampleBlock& currentBlock() const { return current_; }

private:
    /// Seeks index and hands copy(done, run) each run of samples in one block from the position on,
    /// until n are read or the channel ends; the count read.
    template <class Copy> std::uint64_t readRuns(std::uint64_t index, std::uint64_t n, Copy&& copy);
    /// How the inline read interpolates; other types: values not all doubles, in modes 1 to 3.
    enum FastMode : std::int32_t { kFastHold, kFastLinear, kFastCosine, kFastCubic, kFastOtherTypes };

    vork::Number valueAtGeneral(std::int64_t time);
    /// realAt through valueAt, then realAt's inline state from the interval valueAt left current.
    double realAtOther(std::int64_t time);
    /// realsAt over times(i) for i below n.
    template <class Times> void realsAtTimes(const Times& times, double* out, std::uint64_t n);
    /// realAt's inline read in mode M from times(i) on, while the times stay in the prepared block
    /// and go forward; returns the first index it did not read.
    template <FastMode M, class Times>
    std::uint64_t realsInBlock(const Times& times, double* out, std::uint64_t i, std::uint64_t n);
    /// valueAtGeneral, then the inline read's state for the block it leaves current.
    vork::Number valueAtSlow(std::int64_t time);
    /// When the interval of the time starts in the current block and ends past it, reads the
    /// block again from the interval's first sample (the one before for cubic).
    void holdIntervalInOneBlock(std::int64_t time);
    /// Sets up the inline read for the current block, period and mode, when they allow it.
    void prepareFastReads();
    /// The inline read's interpolation when the block holds other values than doubles.
    vork::Number fastReadOtherTypes(std::uint64_t q, double m) const;
    /// Everything that changes the current block, period, mode or gain calls this.
    void dropFastReads()
    {
        fastBegin_ = std::numeric_limits<std::int64_t>::max();
        fastEnd_ = std::numeric_limits<std::int64_t>::min();
        innerSpan_ = 0;
        holdSpan_ = 0;
        realPeriod_ = 0;
    }
    /// Makes sample q of the prepared block, at time, the interval of the inline read.
    void enterInterval(std::uint64_t q, std::uint64_t time)
    {
        intervalTime_ = time;
        intervalIndex_ = q;
        intervalPosition_ = q + 1;
        intervalValues_ = fastValues_ + q;
        intervalPrevious_ = fastValues_ + (q > 0 ? q - 1 : 0);
        holdValue_ = fastValues_[q];
    }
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

    // The inline read of valueAt: times in [fastBegin_, fastEnd_) fall between two samples of the
    // current block (four for cubic), sample q at fastBase_ + q * period_. Empty when not prepared.
    std::int64_t fastBegin_ = std::numeric_limits<std::int64_t>::max();
    std::int64_t fastEnd_ = std::numeric_limits<std::int64_t>::min();
    std::int64_t fastBase_ = 0;
    const vork::Number* fastValues_ = nullptr;
    double fastInverse_ = 0.0; ///< 1 / period_, for the quotient's first guess
    double fastPeriod_ = 0.0; ///< period_ as a double
    FastMode fastMode_ = kFastHold;
    bool currentDoubles_ = false; ///< every value of current_ is a double
    bool otherDoubles_ = false;
    // The sample interval of the last inline read: sample intervalIndex_ of the block at
    // intervalTime_; the times 1 to innerSpan_ after it lie between that sample and the next
    // (innerSpan_ 0 when not prepared). Their answers need the values from intervalValues_ on (and
    // intervalPrevious_ for cubic), or holdValue_ for hold; the cursor then stands on
    // intervalPosition_.
    std::uint64_t intervalTime_ = 0;
    std::uint64_t innerSpan_ = 0;
    std::uint64_t holdSpan_ = 0; ///< innerSpan_ when the inline read holds, else 0
    std::uint64_t intervalIndex_ = 0;
    std::uint64_t intervalPosition_ = 0;
    const vork::Number* intervalValues_ = nullptr;
    const vork::Number* intervalPrevious_ = nullptr;
    vork::Number holdValue_;
    // The inline read of realAt in a prepared block of doubles: the times from realTime_ on, for
    // realPeriod_ of them, lie in the interval of sample realIndex_ of the block (realPeriod_ 0 when
    // not prepared).
    std::uint64_t realTime_ = 0;
    std::uint64_t realPeriod_ = 0;
    std::uint64_t realIndex_ = 0;
};

namespace detail {

/// vork::Number::interpolate for anything but two doubles.
[[gnu::cold]] vork::Number interpolateOther(const vork::Number& y0, const vork::Number& y1, double fraction);

/// vork::Number::interpolate of two doubles.
inline double interpolateDoubles(double a, double b, double fraction)
{
    // From the smaller end: low is b only when a > b (NaN compares false). Without branches where
    // SSE2 allows, as the order of neighbouring samples is hard to predict.
#if defined(__SSE2__)
    const __m128d va = _mm_set_sd(a);
    const __m128d vb = _mm_set_sd(b);
    const __m128d vf = _mm_set_sd(fraction);
    const __m128d reversed = _mm_cmplt_sd(vb, va);
    double low = _mm_cvtsd_f64(_mm_min_sd(vb, va));  // b < a ? b : a
    double high = _mm_cvtsd_f64(_mm_max_sd(va, vb)); // a > b ? a : b
    const double f = _mm_cvtsd_f64(_mm_or_pd(
        _mm_and_pd(reversed, _mm_sub_sd(_mm_set_sd(1.0), vf)), _mm_andnot_pd(reversed, vf)));
#else
    double low = b < a ? b : a;
    double high = b < a ? a : b;
    const double f = b < a ? 1.0 - fraction : fraction;
#endif
    if (high > 1e24) [[unlikely]] {
        low /= 1000.0;
        high /= 1000.0;
        return (low + (high - low) * f) * 1000.0;
    }
    return low + (high - low) * f;
}

/// vork::Number::interpolate, with the computation for two doubles done in place.
inline vork::Number interpolateNumbers(const vork::Number& y0, const vork::Number& y1, double fraction)
{
    if (y0.type() != vork::Number::Double || y1.type() != vork::Number::Double) [[unlikely]]
        return interpolateOther(y0, y1, fraction);
    return vork::Number::fromDouble(
        interpolateDoubles(std::bit_cast<double>(y0.payload()), std::bit_cast<double>(y1.payload()), fraction));
}

/// The cubic through p0 and p1 with the neighbours before and after, at m in [0, 1).
inline double cubicBetween(double previous, double p0, double p1, double p2, double m)
{
    const double a0 = p2 - p1 - previous + p0;
    const double a1 = previous - p0 - a0;
    const double a2 = p1 - previous;
    return ((a0 * m + a1) * m + a2) * m + p0;
}

/// interpolateDoubles between two samples with what does not depend on the fraction worked out
/// once: the same operations on the same operands, so the same results.
struct LinearSpan
{
    double low = 0.0;
    double rise = 0.0; ///< high - low
    double flipBase = 0.0; ///< with flipSign: the fraction from the smaller end, flipBase + flipSign * m
    double flipSign = 1.0;
    bool scaled = false; ///< above 1e24: low, rise in thousandths
    void set(double a, double b)
    {
        const bool reversed = b < a;
        double l = b < a ? b : a;
        double h = a > b ? a : b;
        // 1 + -m is 1 - m and 0 + 1 * m is m, exactly.
        flipBase = reversed ? 1.0 : 0.0;
        flipSign = reversed ? -1.0 : 1.0;
        scaled = h > 1e24;
        if (scaled) {
            l /= 1000.0;
            h /= 1000.0;
        }
        low = l;
        rise = h - l;
    }
    double at(double fraction) const
    {
        const double f = flipBase + flipSign * fraction;
        if (scaled) [[unlikely]]
            return (low + rise * f) * 1000.0;
        return low + rise * f;
    }
};

/// cubicBetween with its coefficients worked out once.
struct CubicSpan
{
    double a0 = 0.0, a1 = 0.0, a2 = 0.0, p0 = 0.0;
    void set(double previous, double y0, double y1, double y2)
    {
        a0 = y2 - y1 - previous + y0;
        a1 = previous - y0 - a0;
        a2 = y1 - previous;
        p0 = y0;
    }
    double at(double m) const { return ((a0 * m + a1) * m + a2) * m + p0; }
};

} // namespace detail

// Every graph and math channel reads through valueAt once per sample. Its common case, a fixed-rate
// channel whose current block holds the samples around the time, is inline; everything else goes to
// valueAtGeneral, which gives the same answers. The block, period and mode are checked when the
// block is prepared, not per read; the descriptor's revision is checked per read.
[[gnu::always_inline]] inline vork::Number SampleCursor::valueAt(std::int64_t t)
{
    // The time past the first sample of the last read's interval.
    std::uint64_t within = std::uint64_t(t) - intervalTime_;
    if (within - 1 < holdSpan_) [[likely]] {
        // Hold between the interval's samples: the earlier one; the cursor stays on the later.
        if (channel_->infoRevision() == revision_) [[likely]] {
            position_ = intervalPosition_;
            return holdValue_;
        }
        return valueAtSlow(t);
    }
    if (within - 1 >= innerSpan_) [[unlikely]] {
        // Another interval, or the time of a sample.
        std::uint64_t q;
        const auto period = std::uint64_t(period_);
        if (within - period < period && t < fastEnd_) {
            // The interval after it, as reading on in time does: no division.
            q = intervalIndex_ + 1;
            within -= period;
        } else {
            if (t < fastBegin_ || t >= fastEnd_) [[unlikely]]
                return valueAtSlow(t);
            // The quotient from the reciprocal is off by at most one (offsets stay below 2^52).
            const std::int64_t offset = t - fastBase_;
            auto guess = std::int64_t(double(offset) * fastInverse_);
            std::int64_t rest = offset - guess * period_;
            if (rest < 0) {
                --guess;
                rest += period_;
            } else if (rest >= period_) {
                ++guess;
                rest -= period_;
            }
            q = std::uint64_t(guess);
            within = std::uint64_t(rest);
        }
        // A prepared block implies a channel.
        if (channel_->infoRevision() != revision_) [[unlikely]]
            return valueAtSlow(t);
        enterInterval(q, std::uint64_t(t) - within);
        if (within == 0) {
            // On a sample: that sample.
            position_ = q;
            return fastValues_[q];
        }
    } else if (channel_->infoRevision() != revision_) [[unlikely]] {
        return valueAtSlow(t);
    }
    // Between two samples. Hold, and modes outside 0 to 3: the earlier sample; the cursor stays on
    // the later one. The samples are read in place: copies of them would pass through memory.
    position_ = intervalPosition_;
    if (fastMode_ == kFastHold)
        return holdValue_;
    const vork::Number* v = intervalValues_;
    const double m = double(std::int64_t(within)) / fastPeriod_;
    if (fastMode_ == kFastLinear)
        return vork::Number::fromDouble(
            detail::interpolateDoubles(std::bit_cast<double>(v[0].payload()), std::bit_cast<double>(v[1].payload()), m));
    if (fastMode_ == kFastCubic) {
        // The first interval of the channel uses the first sample twice.
        return vork::Number::fromDouble(detail::cubicBetween(std::bit_cast<double>(intervalPrevious_->payload()),
            std::bit_cast<double>(v[0].payload()), std::bit_cast<double>(v[1].payload()),
            std::bit_cast<double>(v[2].payload()), m));
    }
    if (fastMode_ == kFastCosine)
        return vork::Number::fromDouble(detail::interpolateDoubles(std::bit_cast<double>(v[0].payload()),
            std::bit_cast<double>(v[1].payload()), (1.0 - std::cos(m * std::numbers::pi)) / 2.0));
    return fastReadOtherTypes(intervalIndex_, m);
}

// realAt reads a block of doubles inline on its own: from the interval of the last read it steps to
// the next one as reading on in time does, and otherwise asks valueAt. The answers are valueAt's.
[[gnu::always_inline]] inline double SampleCursor::realAt(std::int64_t t)
{
    std::uint64_t within = std::uint64_t(t) - realTime_;
    if (within >= realPeriod_) [[unlikely]] {
        if (within - realPeriod_ >= realPeriod_ || t >= fastEnd_) [[unlikely]]
            return realAtOther(t);
        within -= realPeriod_;
        realTime_ += realPeriod_;
        ++realIndex_;
    }
    // A prepared block implies a channel.
    if (channel_->infoRevision() != revision_) [[unlikely]]
        return realAtOther(t);
    // On a sample the cursor stands on it; between two, on the later one.
    const std::uint64_t q = realIndex_;
    position_ = q + (within != 0);
    const vork::Number* v = fastValues_ + q;
    const double y0 = std::bit_cast<double>(v[0].payload());
    if (fastMode_ == kFastHold || within == 0) [[likely]]
        return y0;
    const double y1 = std::bit_cast<double>(v[1].payload());
    const double m = double(std::int64_t(within)) / fastPeriod_;
    if (fastMode_ == kFastLinear)
        return detail::interpolateDoubles(y0, y1, m);
    if (fastMode_ == kFastCubic) {
        // The first interval of the channel uses the first sample twice.
        const double previous = std::bit_cast<double>(fastValues_[q > 0 ? q - 1 : 0].payload());
        return detail::cubicBetween(previous, y0, y1, std::bit_cast<double>(v[2].payload()), m);
    }
    return detail::interpolateDoubles(y0, y1, (1.0 - std::cos(m * std::numbers::pi)) / 2.0);
}

/// realAt for a run of calls by one caller, one value a call with the same answers: the state of
/// the inline read is held in the reader (in registers, when it is a local of the caller's loop) and
/// handed back to the cursor when a read leaves the prepared block and when the reader ends. The
/// cursor is not to be used in another way while a reader of it lives.
class SampleCursor::RealReader
{
public:
    explicit RealReader(SampleCursor& cursor)
        : cursor_(cursor)
    {
        load();
    }
    ~RealReader() { store(); }
    RealReader(const RealReader&) = delete;
    RealReader& operator=(const RealReader&) = delete;

    /// realAt(t). The descriptor's revision is looked at when a read leaves the sample interval of
    /// the one before: one published in between is seen from the next interval on.
    [[gnu::always_inline]] double at(std::int64_t t)
    {
        std::uint64_t within = std::uint64_t(t) - time_;
        if (mode_ == kFastHold && within < period_) [[likely]] {
            // Hold inside the interval: its first sample.
            last_ = t;
            return std::bit_cast<double>(values_->payload());
        }
        if (within >= period_) [[unlikely]] {
            // What stays the same while the reader lives is read from the cursor; a prepared block
            // implies a channel.
            if (within - period_ >= period_ || t >= cursor_.fastEnd_
                || cursor_.channel_->infoRevision() != cursor_.revision_) [[unlikely]]
                return other(t);
            within -= period_;
            time_ += period_;
            ++values_;
        }
        last_ = t;
        const vork::Number* v = values_;
        const double y0 = std::bit_cast<double>(v[0].payload());
        if (mode_ == kFastHold) [[likely]]
            return y0;
        if (within == 0)
            return y0;
        // Between two samples: the interval's span, worked out on its first read between them.
        if (spanOf_ != v) [[unlikely]]
            setSpan();
        const double m = double(std::int64_t(within)) / realPeriod_;
        if (mode_ == kFastLinear)
            return linear_.at(m);
        if (mode_ == kFastCubic)
            return cubic_.at(m);
        return linear_.at((1.0 - std::cos(m * std::numbers::pi)) / 2.0);
    }

private:
    static constexpr std::int64_t kNoTime = std::numeric_limits<std::int64_t>::min();

    void load()
    {
        time_ = cursor_.realTime_;
        period_ = cursor_.realPeriod_;
        values_ = cursor_.fastValues_ ? cursor_.fastValues_ + cursor_.realIndex_ : nullptr;
        mode_ = cursor_.fastMode_;
        realPeriod_ = cursor_.fastPeriod_;
        last_ = kNoTime;
        spanOf_ = nullptr;
        // The interval read first looks at the revision: the one it was prepared at may be gone.
        if (period_ != 0 && cursor_.channel_->infoRevision() != cursor_.revision_)
            period_ = 0;
    }
    /// The cursor's state as the reads since load leave it; nothing when there were none.
    void store()
    {
        if (last_ == kNoTime)
            return;
        const auto q = std::uint64_t(values_ - cursor_.fastValues_);
        cursor_.realTime_ = time_;
        cursor_.realIndex_ = q;
        // On a sample the cursor stands on it; between two, on the later one.
        cursor_.position_ = q + (std::uint64_t(last_) != time_ ? 1 : 0);
        last_ = kNoTime;
    }
    void setSpan()
    {
        const vork::Number* v = values_;
        const double y0 = std::bit_cast<double>(v[0].payload());
        const double y1 = std::bit_cast<double>(v[1].payload());
        if (mode_ == kFastCubic) {
            // The first interval of the channel uses the first sample twice.
            const double previous = std::bit_cast<double>((v == cursor_.fastValues_ ? v : v - 1)->payload());
            cubic_.set(previous, y0, y1, std::bit_cast<double>(v[2].payload()));
        } else {
            linear_.set(y0, y1);
        }
        spanOf_ = v;
    }
    double other(std::int64_t t)
    {
        store();
        const double value = cursor_.realAtOther(t);
        load();
        return value;
    }

    SampleCursor& cursor_;
    std::uint64_t time_ = 0;
    std::uint64_t period_ = 0; ///< 0: every read through the cursor
    const vork::Number* values_ = nullptr; ///< the interval's first sample in the prepared block
    FastMode mode_ = kFastHold;
    double realPeriod_ = 0.0;
    std::int64_t last_ = kNoTime; ///< the time of the last inline read since load
    const vork::Number* spanOf_ = nullptr; ///< the interval the span is of
    detail::LinearSpan linear_; ///< linear and cosine
    detail::CubicSpan cubic_;
};

} // namespace zdm
