// The sample cursor: attaching to a channel, the two-block cache, seeking by index and time, and
// interpolation between samples.
#include "trelliq/logdata/sample_cursor.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numbers>

namespace zdm {

namespace {

// The NaN is tagged as a double, so a block holding it still passes the all-doubles test that the
// fast reads depend on.
vork::Number nanDouble()
{
    return vork::Number::fromDouble(std::numeric_limits<double>::quiet_NaN());
}

} // namespace

vork::Number detail::interpolateOther(const vork::Number& y0, const vork::Number& y1, double fraction)
{
    return y0.interpolate(y1, fraction);
}

SampleCursor::SampleCursor()
{
    attach();
}

// A block size of 0 becomes 1, because loadBlock would otherwise ask for no samples, get none and
// drop the cursor at every seek.
SampleCursor::SampleCursor(LogChannel* channel, std::uint64_t blockSize)
    : channel_(channel)
    , blockSize_(blockSize == 0 ? 1 : blockSize)
{
    attach();
}

// Setting the channel already held returns at once and keeps blocks, position, gain and offset.
// For another channel both blocks are emptied first: seekIndex looks them up by index alone and
// would serve the old channel's samples.
void SampleCursor::setChannel(LogChannel* channel)
{
    if (channel == channel_.get())
        return;
    current_.empty();
    other_.empty();
    channel_.reset(channel);
    position_ = 0;
    attach();
}

void SampleCursor::setChannelUnbuffered(LogChannel* channel)
{
    // The size is set before the call, so it holds even when setChannel returns early for the same
    // channel. Blocks already read keep their length; the next load reads one sample.
    blockSize_ = 1;
    setChannel(channel);
}

// Takes the channel's layout into the cursor: period, sample count, formats and interpolation
// mode. Gain and offset go back to 1 and 0, while an interpolation override survives. The held
// blocks and the position are reset here only without a channel, so setChannel clears them itself.
void SampleCursor::attach()
{
    if (channel_) {
        computed_ = channel_->isComputed();
        // Revision and descriptor are read after the announcement, so what is stored here belongs
        // to the state the announcement leaves behind.
        if (channel_->needsValidation())
            channel_->announceChange();
        revision_ = channel_->infoRevision();
        const LogChannelInfoConstPtr info = channel_->info();
        const std::int64_t period = info->timeBase().period;
        sampleCount_ = std::uint64_t(std::max<std::int64_t>(info->sampleCount, 0));
        // With period -1 the channel is never treated as a single sample, however few samples it
        // has.
        singleSample_ = period != -1 && info->sampleCount <= 1;
        // Each period below 1 is stored as 0, meaning that times are looked up, not computed. If
        // the first stamp is later than 0, the cursor puts an extra sample at index 0 with time 0
        // and a NaN value. Cursor indexes then run one ahead of the channel's: with a first stamp
        // of 500, cursor index 0 is the NaN and index 1 is channel sample 0.
        if (period < 1) {
            period_ = 0;
            firstTime_ = channel_->timeAtIndex(0);
            leadingSample_ = firstTime_ > 0;
            if (leadingSample_)
                ++sampleCount_;
        } else {
            period_ = period;
            firstTime_ = 0;
            leadingSample_ = false;
        }
        // Both blocks get the same format, since seekIndex swaps them and loads into either one.
        SampleFormat format;
        info->readingPlan(format);
        current_.setFormat(format);
        other_.setFormat(format);
        mode_ = info->interpolation;
    } else {
        period_ = 0;
        sampleCount_ = 0;
        singleSample_ = false;
        leadingSample_ = false;
        firstTime_ = 0;
        current_.setFormat(SampleFormat());
        other_.setFormat(SampleFormat());
        current_.empty();
        other_.empty();
        position_ = 0;
        revision_ = 0;
    }
    gain_ = 1.0;
    offset_ = 0.0;
    scaled_ = false;
    dropFastReads();
}

// Takes over a changed descriptor without reading samples again: blocks, position, formats, gain
// and the leading sample stay as attach and the seeks left them. Use attach when the format may
// have changed.
void SampleCursor::refresh()
{
    if (!channel_)
        return;
    dropFastReads();
    revision_ = channel_->infoRevision();
    const LogChannelInfoConstPtr info = channel_->info();
    const std::int64_t period = info->timeBase().period;
    mode_ = info->interpolation;
    // A computed channel gets its period unchanged here, including the codes below 1 that attach
    // stores as 0. The tests for -2 and -3 in seekTime, indexOfTime, timeOfIndex and rateHz rely
    // on this.
    if (computed_)
        period_ = period;
    // The count comes from the channel, so the leading sample has to be added again, as in attach.
    sampleCount_ = std::uint64_t(std::max<std::int64_t>(info->sampleCount, 0)) + (leadingSample_ ? 1 : 0);
    singleSample_ = period != -1 && info->sampleCount < 2;
}

// Takes the cursor off the data. The other block is kept, so a later seek into its range still
// reads nothing.
void SampleCursor::drop()
{
    dropFastReads();
    current_.empty();
    position_ = 0;
}

// Fills the current block from its startIndex, which the caller sets beforehand; position_ is the
// caller's to set as well. If nothing can be read, the block ends up empty with startIndex
// kNoBlock, which is how callers recognise the end of the data.
void SampleCursor::loadBlock()
{
    // The load may replace or overwrite the values that the fast reads point to, so they are
    // dropped before anything else.
    dropFastReads();
    SampleBlock& b = current_;
    if (!channel_ || (b.format().typeCode == 0 && b.format().secondTypeCode == 0)) {
        drop();
        currentDoubles_ = false;
        return;
    }
    // The leading sample exists only in the cursor, so its block is built here and holds just that
    // one sample. The raw bytes are zeroed so that rawValue has an element to read, and the time 0
    // is stored so that no channel lookup is made for it.
    if (b.startIndex == 0 && leadingSample_) {
        b.count = 1;
        b.values.resize(1);
        b.values[0] = nanDouble();
        if (b.reader()) {
            b.rawBytes.resize(b.elementSize());
            std::memset(b.rawBytes.data(), 0, b.elementSize());
        } else {
            b.rawBytes.clear();
        }
        b.times.resize(1);
        b.times[0] = 0;
        currentDoubles_ = true;
        return;
    }
    const std::uint64_t wanted = singleSample_ ? 1 : blockSize_;
    b.count = wanted;
    b.values.resize(wanted);
    if (b.reader())
        b.rawBytes.resize(std::size_t(wanted) * b.elementSize());
    else
        b.rawBytes.clear();
    // Stamps are requested only when times cannot be computed from the period. A single-sample
    // block has none either, and readSamples then asks the channel.
    if (period_ <= 0 && !singleSample_)
        b.times.resize(wanted);
    else
        b.times.clear();

    // The channel does not know the leading sample, so its numbering is one lower: cursor index 5
    // is read as channel sample 4. Index 0 was handled above, so the subtraction cannot wrap.
    if (leadingSample_)
        --b.startIndex;
    std::uint64_t next = 0;
    const std::uint64_t delivered = channel_->readBlock(b, next);
    if (leadingSample_)
        ++b.startIndex;

    // A short delivery, as at the end of the channel, shrinks the arrays to what arrived. Later
    // range checks use count and so never reach elements that were not filled.
    if (delivered < wanted) {
        b.count = delivered;
        b.values.resize(delivered);
        if (b.reader())
            b.rawBytes.resize(std::size_t(delivered) * b.elementSize());
        // The test keeps a block without stamps that way; resizing would give it a length and make
        // unset entries look like times.
        if (!b.times.empty())
            b.times.resize(delivered);
    }
    // With a reader the channel delivers raw bytes, which become numbers here. Without one the
    // values stay as readBlock left them.
    if (b.reader() && delivered > 0)
        channel_->decodeSamples(b);
    if (delivered == 0)
        drop();
    // Worked out once per load, so that fast reads can take the stored payload as a double without
    // testing each number's type. An empty block counts as true, so users also check that the
    // block holds data.
    currentDoubles_ = std::all_of(b.values.data(), b.values.data() + b.values.size(),
        [](const vork::Number& v) { return v.type() == vork::Number::Double; });
}

// Tries the current block, then the other one, and only then reads. Returns whether the cursor
// stands on a sample. kNoIndex is a valid argument that takes the cursor off the data.
bool SampleCursor::seekIndex(std::uint64_t i)
{
    if (i == kNoIndex) {
        drop();
        return false;
    }
    const std::uint64_t start = current_.startIndex;
    if (start != SampleBlock::kNoBlock && i >= start && i < start + current_.count) {
        if (!singleSample_)
            position_ = i - start;
        return true;
    }
    // A single-sample channel answers every index with its sample 0.
    const std::uint64_t target = singleSample_ ? 0 : i;
    const std::uint64_t step = singleSample_ ? 1 : blockSize_;
    const std::uint64_t saved = other_.startIndex;
    dropFastReads();
    // On a hit in the other block the two change places together with their all-doubles flags; a
    // flag left behind would describe the wrong values.
    if (saved != SampleBlock::kNoBlock && target >= saved && target < saved + other_.count) {
        current_.swap(other_);
        std::swap(currentDoubles_, otherDoubles_);
        position_ = target - current_.startIndex;
        return onData();
    }
    // The block read before stays as the other block, so that stepping back over the boundary
    // reads nothing.
    if (start != SampleBlock::kNoBlock) {
        current_.swap(other_);
        std::swap(currentDoubles_, otherDoubles_);
    }
    // For a target shortly before the current block, the new block ends where the old one begins,
    // so reading backwards does not load at every step. With a block at 1000 and a size of 100, a
    // seek to 950 loads 900 to 999 and sets position 50. Other targets become the first sample of
    // their block.
    if (start != SampleBlock::kNoBlock && target < start && target >= (start < step ? 0 : start - step))
        current_.startIndex = start < step ? 0 : start - step;
    else
        current_.startIndex = target;
    loadBlock();
    // loadBlock leaves kNoBlock when nothing was delivered, and the subtraction would then wrap.
    position_ = current_.startIndex == SampleBlock::kNoBlock ? 0 : target - current_.startIndex;
    return onData();
}

bool SampleCursor::seekLast()
{
    // The count is that of the last attach or refresh and includes the leading sample.
    if (sampleCount_ == 0)
        return false;
    return seekIndex(sampleCount_ - 1);
}

// Moves forward by n samples, in the block as far as it goes. At its end the next block is loaded
// over the current one, starting at the sample reached, and the other block is not touched. From
// position 90 in a block of 100 to 199, n = 25 uses up 10, and the new block starts at 100 + 100 +
// 15 = 215.
void SampleCursor::advance(std::uint64_t n)
{
    if (n == 0 || current_.startIndex == SampleBlock::kNoBlock)
        return;
    const std::uint64_t room = current_.count > position_ ? current_.count - position_ : 0;
    const std::uint64_t step = std::min(n, room);
    position_ += step;
    if (position_ >= current_.count) {
        current_.startIndex += current_.count + (n - step);
        position_ = 0;
        loadBlock();
    }
}

// Steps to the block that follows directly, for reading a channel block by block. False means that
// nothing was delivered there and the cursor is off the data.
bool SampleCursor::nextWindow()
{
    if (current_.startIndex == SampleBlock::kNoBlock)
        return false;
    current_.startIndex += current_.count;
    position_ = 0;
    loadBlock();
    return current_.startIndex != SampleBlock::kNoBlock;
}

std::uint64_t SampleCursor::rewind()
{
    seekIndex(0);
    return 0;
}

void SampleCursor::nextBlockIfNeeded()
{
    if (current_.startIndex != SampleBlock::kNoBlock && position_ >= current_.count) {
        position_ = 0;
        loadBlock();
    }
}

std::uint64_t SampleCursor::clear()
{
    drop();
    return 0;
}

void SampleCursor::releaseBlocks()
{
    dropFastReads();
    current_.release();
    other_.release();
    // release leaves the start index as it was. It is cleared here because advance and nextWindow
    // test only that index and would go on from a freed block.
    current_.startIndex = SampleBlock::kNoBlock;
    other_.startIndex = SampleBlock::kNoBlock;
    position_ = 0;
}

void SampleCursor::swap(SampleCursor& other) noexcept
{
    channel_.swap(other.channel_);
    current_.swap(other.current_);
    other_.swap(other.other_);
    std::swap(position_, other.position_);
    std::swap(blockSize_, other.blockSize_);
    std::swap(gain_, other.gain_);
    std::swap(offset_, other.offset_);
    std::swap(scaled_, other.scaled_);
    std::swap(period_, other.period_);
    std::swap(sampleCount_, other.sampleCount_);
    std::swap(interpolationOverride_, other.interpolationOverride_);
    std::swap(computed_, other.computed_);
    std::swap(mode_, other.mode_);
    std::swap(revision_, other.revision_);
    std::swap(singleSample_, other.singleSample_);
    std::swap(leadingSample_, other.leadingSample_);
    std::swap(firstTime_, other.firstTime_);
    std::swap(currentDoubles_, other.currentDoubles_);
    std::swap(otherDoubles_, other.otherDoubles_);
    // The fast-read state points into a block's values and is not exchanged above, so both cursors
    // drop theirs and prepare it again at a later read.
    dropFastReads();
    other.dropFastReads();
}

// Off the data the result is a double NaN, while rawValue gives the empty number.
vork::Number SampleCursor::value() const
{
    if (!onData())
        return nanDouble();
    return valueAtPosition(position_);
}

// Splits a range into runs that each lie in one block and hands copy the output offset and the
// length, with position_ at the run's first sample. Returns how many samples were copied, fewer
// than n when a seek fails. A single-sample channel yields runs of 1, so its one sample is
// repeated n times.
template <class Copy> std::uint64_t SampleCursor::readRuns(std::uint64_t index, std::uint64_t n, Copy&& copy)
{
    std::uint64_t done = 0;
    while (done < n) {
        if (!seekIndex(index + done))
            break;
        const std::uint64_t run
            = singleSample_ ? 1 : std::min<std::uint64_t>(n - done, current_.count - position_);
        copy(done, run);
        // Leaves the cursor on the last sample copied, not past it, so it stays on data after the
        // call.
        if (!singleSample_)
            position_ += run - 1;
        done += run;
    }
    return done;
}

std::uint64_t SampleCursor::readReals(std::uint64_t index, double* out, std::uint64_t n)
{
    return readRuns(index, n, [&](std::uint64_t done, std::uint64_t run) {
        const vork::Number* v = current_.values.data() + position_;
        if (scaled_) {
            for (std::uint64_t k = 0; k < run; ++k)
                out[done + k] = gain_ * v[k].toDouble() + offset_;
        } else {
            for (std::uint64_t k = 0; k < run; ++k)
                out[done + k] = detail::asDouble(v[k]);
        }
    });
}

std::uint64_t SampleCursor::readValues(std::uint64_t index, vork::Number* out, std::uint64_t n)
{
    return readRuns(index, n, [&](std::uint64_t done, std::uint64_t run) {
        for (std::uint64_t k = 0; k < run; ++k)
            out[done + k] = valueAtPosition(position_ + k);
    });
}

std::uint64_t SampleCursor::readSamples(std::uint64_t index, double* out, std::int64_t* times, std::uint64_t n)
{
    return readRuns(index, n, [&](std::uint64_t done, std::uint64_t run) {
        // The index at the run's start counts the leading sample. Times come from the period if
        // there is one, otherwise from the block's stamps, and from the channel when the block has
        // none.
        const std::uint64_t start = current_.startIndex + position_;
        for (std::uint64_t k = 0; k < run; ++k) {
            const vork::Number& v = current_.values[position_ + k];
            out[done + k] = scaled_ ? gain_ * v.toDouble() + offset_ : detail::asDouble(v);
            if (period_ > 0)
                times[done + k] = period_ * std::int64_t(start + k);
            else if (!current_.times.empty())
                times[done + k] = current_.times[position_ + k];
            else
                times[done + k] = channelTimeAt(start + k);
        }
    });
}

// Reads the raw element again through the block's reader, without gain and offset, and passes it
// through the sensor conversion as an integer. A floating raw value loses its fraction on the way:
// 2.7 goes in as 2.
vork::Number SampleCursor::rawValue() const
{
    if (!onData() || !current_.reader() || !channel_)
        return vork::Number();
    const vork::Number v = current_.readSample(position_);
    const std::int64_t raw = v.isFloating() ? static_cast<std::int64_t>(v.toDouble()) : v.toInt64();
    return vork::Number::fromSigned(channel_->convertThroughSensor(raw), vork::Number::S64);
}

// Turns a cursor index into a channel index. It must not be 0 when there is a leading sample,
// because the subtraction would wrap; that sample's time is kept in its block.
std::int64_t SampleCursor::channelTimeAt(std::uint64_t absolute) const
{
    return channel_->timeAtIndex(leadingSample_ ? absolute - 1 : absolute);
}

std::uint64_t SampleCursor::index() const
{
    return onData() ? current_.startIndex + position_ : kNoIndex;
}

// Puts the cursor on the sample at or before t where there is one. With a fixed period the index
// is computed; otherwise the block's stamps are searched before the channel is asked. The refresh
// comes first because it can change the period that selects the path.
bool SampleCursor::seekTime(std::int64_t t)
{
    refreshIfMoved();
    if (!channel_ || period_ == -2)
        return false;
    // A channel with period -3 has data at time 0 only.
    if (period_ == -3) {
        if (current_.startIndex == SampleBlock::kNoBlock)
            seekIndex(0);
        return t == 0 && onData();
    }
    const bool held = current_.startIndex != SampleBlock::kNoBlock && current_.count > 0;
    if (period_ > 0) {
        if (held) {
            // Inside the block the position is (time - first time) / period.
            const std::int64_t offset = t - period_ * std::int64_t(current_.startIndex);
            // Division rounds toward zero, so a time just before the block must be ruled out
            // first. With period 10 and a block starting at 50, t = 45 gives offset -5 and
            // quotient 0, which would pass for the block's first sample.
            if (offset >= 0) {
                const auto q = std::uint64_t(offset / period_);
                if (q < current_.count) {
                    position_ = q;
                    return true;
                }
            }
        }
        if (t < 0) {
            drop();
            return false;
        }
        return seekIndex(std::uint64_t(t / period_));
    }
    if (held && !current_.times.empty()) {
        const std::int64_t* times = current_.times.data();
        const std::uint64_t count = current_.count;
        if (t == times[0]) {
            position_ = 0;
            return true;
        }
        if (t == times[count - 1]) {
            position_ = count - 1;
            return true;
        }
        if (t > times[0] && t < times[count - 1]) {
            // lower_bound finds the first stamp not below t, and one step back gives the sample
            // before t. With stamps 10, 20, 20, 30 a t of 20 gives position 1, the first of the
            // equal stamps, and 25 gives position 2, the last of them.
            std::uint64_t k = std::uint64_t(std::lower_bound(times, times + count, t) - times);
            if (times[k] > t && k > 0)
                --k;
            position_ = k;
            return true;
        }
    }
    std::uint64_t target = 0;
    if (leadingSample_ && t < firstTime_) {
        target = 0;
    } else {
        std::uint64_t found = 0;
        channel_->indexAtTime(t, found);
        target = leadingSample_ ? found + 1 : found;
    }
    return seekIndex(target);
}

// Reads one sample by index. Inside the current block the position is restored, but otherwise the
// cursor moves, so callers that need their place must seek back. On false, value and time are
// unchanged.
bool SampleCursor::sampleAt(std::uint64_t i, double& value, std::int64_t& time)
{
    const std::uint64_t start = current_.startIndex;
    if (start != SampleBlock::kNoBlock && i >= start && i < start + current_.count) {
        const std::uint64_t keep = position_;
        position_ = i - start;
        value = valueAtPosition(position_).toDouble();
        time = this->time();
        position_ = keep;
        return true;
    }
    if (!seekIndex(i))
        return false;
    value = this->value().toDouble();
    time = this->time();
    return true;
}

// Interpolates between p0 and p1 using one neighbour on each side. The cursor must stand on the
// sample of t1 at the call, and t1 must be later than t0. The neighbour reads may change blocks,
// so the cursor is put back on that sample before the calculation.
double SampleCursor::cubic(
    std::int64_t t, std::uint64_t i0, std::int64_t t0, double p0, std::int64_t t1, double p1)
{
    const std::uint64_t i1 = index();
    double pPrev = p0;
    std::int64_t tPrev = t0;
    if (i0 > 0 && !sampleAt(i0 - 1, pPrev, tPrev)) {
        pPrev = p0;
        tPrev = t0;
    }
    // After the last sample the curve repeats it, as it repeats the first before the first.
    double p2 = p1;
    std::int64_t t2 = t1;
    if (!sampleAt(i1 + 1, p2, t2)) {
        p2 = p1;
        t2 = t1;
    }
    seekIndex(i1);

    const double m = double(t - t0) / double(t1 - t0);
    if (period_ > 0 || singleSample_) {
        // Evenly spaced samples: the curve passes through p0 at m = 0 and p1 at m = 1. For the
        // values 0, 1, 3, 2 the terms are a0 = 0, a1 = -1, a2 = 3, and m = 0.5 gives 2.25.
        const double a0 = p2 - p1 - pPrev + p0;
        const double a1 = pPrev - p0 - a0;
        const double a2 = p1 - pPrev;
        return ((a0 * m + a1) * m + a2) * m + p0;
    }
    const double span = double(t1 - t0);
    // Uneven spacing: the slope at each end is taken across its two neighbours and scaled to this
    // interval. For values 0, 1, 3 at times 0, 10, 20 it is m0 = 3 / (1 + 1) = 1.5. A repeated end
    // sample makes the divisor 1, so the slope is the plain difference.
    const double m0 = (p1 - pPrev) / (double(t0 - tPrev) / span + 1.0);
    const double m1 = (p2 - p0) / (double(t2 - t1) / span + 1.0);
    const double d = m1 - m0;
    const double l = 3.0 * (p1 - p0 - m0) - d;
    return (((d - 2.0 * l) / 3.0 * m + l) * m + m0) * m + p0;
}

// Reads the value at t by seeking, for every kind of channel. An exact hit leaves the cursor on
// that sample, and an interpolation leaves it on the later sample of the interval; realsInBlock
// sets its position the same way.
vork::Number SampleCursor::valueAtGeneral(std::int64_t t)
{
    if (!seekTime(t)) {
        // A single-sample channel gives its value for times that cannot be sought as well.
        if (singleSample_ && seekLast())
            return value();
        return vork::Number();
    }
    const std::int64_t t0 = time();
    const vork::Number y0 = valueAtPosition(position_);
    if (t == t0)
        return y0;
    const std::uint64_t i0 = current_.startIndex + position_;

    std::int64_t t1 = t0;
    // Samples that share the stamp t0 are skipped, so the division by t1 - t0 below never meets
    // zero. If no later sample exists, the cursor returns to i0 and its value holds.
    do {
        if (!stepForward()) {
            seekIndex(i0);
            return y0;
        }
        t1 = time();
    } while (t1 <= t0);
    const vork::Number y1 = valueAtPosition(position_);
    if (t == t1)
        return y1;

    const double m = double(t - t0) / double(t1 - t0);
    switch (interpolationMode()) {
    case LogChannelInfo::InterpolationHold:
        return t < t1 ? y0 : y1;
    case LogChannelInfo::InterpolationLinear:
        return detail::interpolateNumbers(y0, y1, m);
    case LogChannelInfo::InterpolationCosine:
        return detail::interpolateNumbers(y0, y1, (1.0 - std::cos(m * std::numbers::pi)) / 2.0);
    case LogChannelInfo::InterpolationCubic:
        return vork::Number::fromDouble(cubic(t, i0, t0, y0.toDouble(), t1, y1.toDouble()));
    default:
        return y0;
    }
}

void SampleCursor::holdIntervalInOneBlock(std::int64_t t)
{
    refreshIfMoved();
    const std::uint64_t start = current_.startIndex;
    const std::uint64_t count = current_.count;
    // Needs a fixed period and a block of at least two samples. A time exactly on a sample needs
    // no neighbour, so nothing is loaded for it.
    if (period_ <= 0 || singleSample_ || !channel_ || start == SampleBlock::kNoBlock || count < 2 || t < 0
        || t % period_ == 0)
        return;
    const auto q = std::uint64_t(t / period_);
    const bool cubic = interpolationMode() == LogChannelInfo::InterpolationCubic;
    // Only an interval whose later samples (two for cubic) lie past the block's end, with a sample
    // after it in the channel.
    const std::uint64_t end = start + count;
    if (q < start || q >= end || q + (cubic ? 2 : 1) < end || q + 1 >= sampleCount_)
        return;
    // For a block of 0 to 99 and period 10, t = 995 lies in interval 99, and the block is read
    // again from 99. Cubic already does so for interval 98, from sample 97. If this would not move
    // the block forward, it is left alone.
    const std::uint64_t first = cubic && q > 0 ? q - 1 : q;
    if (first <= start)
        return;
    // The block read before stays as the other block, as in seekIndex.
    current_.swap(other_);
    std::swap(currentDoubles_, otherDoubles_);
    current_.startIndex = first;
    loadBlock();
    position_ = current_.startIndex == SampleBlock::kNoBlock ? 0 : q - first;
}

vork::Number SampleCursor::valueAtSlow(std::int64_t t)
{
    // Reading on in time across the block's end, the block is read again from the interval's first
    // sample (the one before it for cubic): the interval's samples then lie in one block and the
    // next reads stay inline instead of swapping between the two blocks on every read.
    holdIntervalInOneBlock(t);
    const vork::Number v = valueAtGeneral(t);
    // Prepared last, because the state has to describe the block in which the read above ended.
    prepareFastReads();
    return v;
}

double SampleCursor::realAtOther(std::int64_t t)
{
    const double value = detail::asDouble(valueAt(t));
    // realsInBlock reads payloads as doubles without checking types, so it is enabled only for a
    // prepared block that holds nothing but doubles. realPeriod_ = 0 marks it as off.
    if (fastBegin_ < fastEnd_ && fastMode_ != kFastOtherTypes && currentDoubles_) {
        realTime_ = intervalTime_;
        realIndex_ = intervalIndex_;
        realPeriod_ = std::uint64_t(period_);
    } else {
        realPeriod_ = 0;
    }
    return value;
}

template <SampleCursor::FastMode M, class Times>
std::uint64_t SampleCursor::realsInBlock(const Times& times, double* out, std::uint64_t i, std::uint64_t n)
{
    // realAt's inline read, its state kept in locals for the run and what depends only on the
    // interval's samples worked out when it is entered.
    const std::uint64_t period = realPeriod_;
    const std::int64_t end = fastEnd_;
    const vork::Number* values = fastValues_;
    const double periodReal = fastPeriod_;
    std::uint64_t intervalTime = realTime_;
    std::uint64_t q = realIndex_;
    std::uint64_t lastWithin = 0;
    const std::uint64_t from = i;
    auto real = [values](std::uint64_t k) { return std::bit_cast<double>(values[k].payload()); };
    double y0 = 0.0;
    detail::LinearSpan linear;
    detail::CubicSpan cubic;
    auto enter = [&] {
        y0 = real(q);
        if constexpr (M == kFastLinear || M == kFastCosine)
            linear.set(y0, real(q + 1));
        if constexpr (M == kFastCubic)
            // The first interval of the channel uses the first sample twice.
            cubic.set(real(q > 0 ? q - 1 : 0), y0, real(q + 1), real(q + 2));
    };
    enter();
    for (; i < n; ++i) {
        const std::int64_t t = times(i);
        std::uint64_t within = std::uint64_t(t) - intervalTime;
        // The unsigned difference turns times before the interval into huge values, so one
        // comparison catches both sides. With period 10 and an interval at 50, t = 63 gives 13 and
        // moves to the next interval with 3 left, while 75 and 45 end the run. The check against
        // end keeps the samples that enter reads inside the block.
        if (within >= period) [[unlikely]] {
            if (within - period >= period || t >= end)
                break;
            within -= period;
            intervalTime += period;
            ++q;
            enter();
        }
        lastWithin = within;
        if constexpr (M == kFastHold) {
            out[i] = y0;
        } else {
            if (within == 0) {
                out[i] = y0;
                continue;
            }
            const double m = double(std::int64_t(within)) / periodReal;
            if constexpr (M == kFastLinear)
                out[i] = linear.at(m);
            else if constexpr (M == kFastCosine)
                out[i] = linear.at((1.0 - std::cos(m * std::numbers::pi)) / 2.0);
            else
                out[i] = cubic.at(m);
        }
    }
    realTime_ = intervalTime;
    realIndex_ = q;
    // Leaves the cursor where the general read would: on the sample itself for an exact hit,
    // otherwise on the later one. If nothing was written, the position stays.
    if (i != from)
        position_ = q + (lastWithin != 0);
    return i;
}

template <class Times> void SampleCursor::realsAtTimes(const Times& times, double* out, std::uint64_t n)
{
    std::uint64_t i = 0;
    // A prepared block implies a channel; its descriptor is looked at once for the call.
    if (n > 0 && realPeriod_ != 0 && channel_->infoRevision() != revision_) {
        out[0] = realAtOther(times(0));
        i = 1;
    }
    // Each pass either finishes the run or takes one time through realAtOther, so the loop moves
    // on even when realsInBlock writes nothing. That read may prepare another block, and the next
    // pass then uses it.
    while (i < n) {
        if (realPeriod_ != 0) {
            switch (fastMode_) {
            case kFastHold:
                i = realsInBlock<kFastHold>(times, out, i, n);
                break;
            case kFastLinear:
                i = realsInBlock<kFastLinear>(times, out, i, n);
                break;
            case kFastCosine:
                i = realsInBlock<kFastCosine>(times, out, i, n);
                break;
            case kFastCubic:
                i = realsInBlock<kFastCubic>(times, out, i, n);
                break;
            default:
                break;
            }
            if (i == n)
                break;
        }
        // Past the block, back in time, or not prepared: as realAt.
        out[i] = realAtOther(times(i));
        ++i;
    }
}

void SampleCursor::realsAt(std::int64_t first, std::int64_t step, double* out, std::uint64_t n)
{
    // In unsigned arithmetic: times past the range wrap instead of overflowing.
    const auto at = [first, step](std::uint64_t i) {
        // A negative step works through the same wrap: first 100, step -10 and i = 3 give 70.
        return std::int64_t(std::uint64_t(first) + i * std::uint64_t(step));
    };
    realsAtTimes(at, out, n);
}

void SampleCursor::realsAt(const std::int64_t* times, double* out, std::uint64_t n)
{
    realsAtTimes([times](std::uint64_t i) { return times[i]; }, out, n);
}

// Interpolates a prepared interval whose block holds numbers other than doubles; q counts from the
// block's start. Hold never gets here, because prepareFastReads keeps its own mode for it, so the
// default case is cubic.
vork::Number SampleCursor::fastReadOtherTypes(std::uint64_t q, double m) const
{
    const vork::Number* v = fastValues_ + q;
    const std::int32_t mode = interpolationOverride_ != kUseChannelMode ? interpolationOverride_ : mode_;
    switch (mode) {
    case LogChannelInfo::InterpolationLinear:
        return detail::interpolateNumbers(v[0], v[1], m);
    case LogChannelInfo::InterpolationCosine:
        return detail::interpolateNumbers(v[0], v[1], (1.0 - std::cos(m * std::numbers::pi)) / 2.0);
    default: {
        const double p0 = detail::asDouble(v[0]);
        const double previous = q > 0 ? detail::asDouble(v[-1]) : p0;
        return vork::Number::fromDouble(
            detail::cubicBetween(previous, p0, detail::asDouble(v[1]), detail::asDouble(v[2]), m));
    }
    }
}

// Works out the time range in which a read needs samples of the current block alone. Without a
// fixed period, with gain or offset set, or with fewer than two samples nothing is prepared and
// reads take the general path.
void SampleCursor::prepareFastReads()
{
    dropFastReads();
    const std::uint64_t start = current_.startIndex;
    const std::uint64_t count = current_.count;
    if (period_ <= 0 || scaled_ || !channel_ || start == SampleBlock::kNoBlock || count < 2)
        return;
    const std::int32_t mode = interpolationOverride_ != kUseChannelMode ? interpolationOverride_ : mode_;
    // Sample q needs q + 1 in the block; cubic also q + 2, and q - 1 unless q is the channel's first.
    std::uint64_t first = 0;
    std::uint64_t end = count - 1;
    // For a block from index 100 with 100 samples and period 10, linear covers times from 1000 up
    // to but not including 1990, and cubic from 1010 to 1980. The count is at least 2 here, so
    // count - 2 cannot wrap.
    if (mode == LogChannelInfo::InterpolationCubic) {
        first = start != 0 ? 1 : 0;
        end = count - 2;
    }
    if (first >= end)
        return;
    // Offsets from the block's first time stay exact in a double.
    std::int64_t base = 0;
    std::int64_t span = 0;
    std::int64_t last = 0;
    // Block times that would overflow 64 bits leave the fast reads off. last is computed only for
    // this check.
    if (start > std::uint64_t(std::numeric_limits<std::int64_t>::max())
        || __builtin_mul_overflow(period_, std::int64_t(start), &base)
        || __builtin_mul_overflow(period_, std::int64_t(count), &span) || span > (std::int64_t(1) << 52)
        || __builtin_add_overflow(base, span, &last))
        return;
    fastBase_ = base;
    fastBegin_ = base + std::int64_t(first) * period_;
    fastEnd_ = base + std::int64_t(end) * period_;
    fastValues_ = current_.values.data();
    fastInverse_ = 1.0 / double(period_);
    fastPeriod_ = double(period_);
    switch (mode) {
    case LogChannelInfo::InterpolationLinear:
        fastMode_ = kFastLinear;
        break;
    case LogChannelInfo::InterpolationCosine:
        fastMode_ = kFastCosine;
        break;
    case LogChannelInfo::InterpolationCubic:
        fastMode_ = kFastCubic;
        break;
    default:
        fastMode_ = kFastHold;
        break;
    }
    // Hold does no arithmetic on the values, so it keeps its mode for every number type.
    if (fastMode_ != kFastHold && !currentDoubles_)
        fastMode_ = kFastOtherTypes;
    enterInterval(first, std::uint64_t(fastBegin_));
    innerSpan_ = std::uint64_t(period_ - 1);
    holdSpan_ = fastMode_ == kFastHold ? innerSpan_ : 0;
}

// An override wins without looking at the channel; otherwise the mode is refreshed before it is
// returned.
std::int32_t SampleCursor::interpolationMode()
{
    if (interpolationOverride_ != kUseChannelMode)
        return interpolationOverride_;
    refreshIfMoved();
    return mode_;
}

// The period counts microseconds, so 1000 gives 1000 Hz. Periods 0, -1 and -3 have no rate and
// give 0, and -2 gives -1.
double SampleCursor::rateHz()
{
    refreshIfMoved();
    if (period_ > 0)
        return 1000000.0 / double(period_);
    if (period_ == 0 || period_ == -1 || period_ == -3)
        return 0.0;
    return -1.0;
}

// Computes the index without moving the cursor. With a fixed period it is not limited to the
// sample count, so it can lie past the last sample.
std::uint64_t SampleCursor::indexOfTime(std::int64_t t)
{
    refreshIfMoved();
    if (period_ > 0)
        return std::uint64_t(t / period_);
    if (period_ == -2 || period_ == -3 || !channel_)
        return kNoIndex;
    if (leadingSample_ && t < firstTime_)
        return 0;
    std::uint64_t found = 0;
    channel_->indexAtTime(t, found);
    return leadingSample_ ? found + 1 : found;
}

std::int64_t SampleCursor::timeOfIndex(std::uint64_t i)
{
    refreshIfMoved();
    if (period_ > 0)
        return std::int64_t(i) * period_;
    if (period_ == -2 || period_ == -3 || !channel_)
        return 0;
    // The leading sample has time 0 by definition, and returning here keeps i - 1 below from
    // wrapping.
    if (leadingSample_ && i == 0)
        return 0;
    const std::uint64_t start = current_.startIndex;
    // A stamp already in the current block saves the channel lookup.
    if (start != SampleBlock::kNoBlock && i >= start && i < start + current_.count && !current_.times.empty())
        return current_.times[i - start];
    return channel_->timeAtIndex(leadingSample_ ? i - 1 : i);
}

} // namespace zdm
