// zdm::SampleCursor walks the samples of one log channel by index or time, reading the channel in
// blocks and keeping the block read before, and answers the value at a time with hold, linear,
// cosine or cubic interpolation. A plain value object for one thread at a time.
#pragma once

#include <cstdint>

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
    /// The current sample again through the block's reader, as an integer through the channel's
    /// sensor conversion; the empty number without a reader or data.
    vork::Number rawValue() const;
    /// The time of the current sample; 0 off the block.
    std::int64_t time() const;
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
    }
    /// Re-reads the channel's descriptor (period of a computed channel, count, mode, single-sample).
    void refresh();

    std::uint64_t sampleCount() const { return sampleCount_; }
    std::int64_t period() const { return period_; }
    std::uint64_t blockSize() const { return blockSize_; }
    bool hasLeadingSample() const { return leadingSample_; }
    const SampleBlock& currentBlock() const { return current_; }

private:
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
    bool stepForward();
    vork::Number valueAtPosition(std::uint64_t position) const;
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

} // namespace zdm
