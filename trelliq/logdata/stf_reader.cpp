// Native log sample reads: lent handles, per-width copies and the channel reader.
#include "trelliq/logdata/stf_reader.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "trelliq/logdata/sample_block.h"
#include "trelliq/logdata/stf_file.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"

namespace zdm {

namespace {

constexpr char kInvalidHandle[] = "StfChannelReader: Invalid reader handle.";

// Writes count samples of W bytes in little-endian order. One-byte samples have no byte order and
// take the plain copy even when marked big-endian.
template <unsigned W> void copyWidth(const std::uint8_t* raw, std::uint64_t count, bool bigEndian, std::uint8_t* out)
{
    if (!bigEndian || W == 1) {
        std::memcpy(out, raw, static_cast<std::size_t>(count) * W);
        return;
    }
    for (std::uint64_t i = 0; i < count; ++i, raw += W, out += W) {
        // Widths 2, 4 and 8 have a byte swap instruction; 3, 5, 6 and 7 are reversed byte by byte,
        // so 01 02 03 becomes 03 02 01.
        if constexpr (W == 2 || W == 4 || W == 8) {
            using Word = std::conditional_t<W == 2, std::uint16_t, std::conditional_t<W == 4, std::uint32_t, std::uint64_t>>;
            Word word;
            // Goes through memcpy because raw may lie at any address, not only at a multiple of W.
            // Bytes 12 34 load as 0x3412 on a little-endian machine, swap to 0x1234 and are stored
            // as 34 12.
            std::memcpy(&word, raw, W);
            if constexpr (W == 2)
                word = __builtin_bswap16(word);
            else if constexpr (W == 4)
                word = __builtin_bswap32(word);
            else
                word = __builtin_bswap64(word);
            std::memcpy(out, &word, W);
        } else {
            for (unsigned b = 0; b < W; ++b)
                out[b] = raw[W - 1 - b];
        }
    }
}

using CopyRoutine = void (*)(const std::uint8_t*, std::uint64_t, bool, std::uint8_t*);

// Indexed by the width itself. Entry 0 is never called, as checkWidth refuses widths outside 1 to
// 8 before the table is used.
constexpr CopyRoutine kCopies[9] = { nullptr, copyWidth<1>, copyWidth<2>, copyWidth<3>, copyWidth<4>, copyWidth<5>,
    copyWidth<6>, copyWidth<7>, copyWidth<8> };

// An empty times vector means the block does not carry times. Otherwise it grows as needed but
// never shrinks, so only the first count entries belong to this read. From 5000 with period 10
// they are 5000, 5010, 5020.
void fixedRateTimes(SampleBlock& block, std::uint64_t count, std::int64_t firstTime, std::int64_t period)
{
    if (block.times.empty())
        return;
    if (block.times.size() < count)
        block.times.resize(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i)
        block.times[i] = firstTime + static_cast<std::int64_t>(i) * period;
}

// The first test keeps the index into kCopies in range; the second keeps the block's own element
// size in step with the bytes put into it.
void checkWidth(unsigned width, const SampleBlock& block)
{
    if (width < 1 || width > 8)
        throw vork::Exception(vork::translate("Invalid sample size"));
    if (block.elementSize() != width)
        throw vork::Exception(vork::String("BufferCpy: raw size mismatch"));
}

} // namespace

// takeIdle locks poolLock itself, so the lock is taken here only after it returns. By then no
// reader can acquire these handles any more.
void releaseIdleHandles(StfReaderContext& context)
{
    auto idle = context.pool.takeIdle(context.poolLock);
    vork::MutexLocker hold(context.poolLock);
    // A handle has no destructor that ends its stream, so the stream must be destroyed here before
    // the list frees the handle.
    for (auto& handle : idle)
        if (handle->stream != nullptr)
            handle->stream = CBX_destroyStream(handle->stream);
}

void bufferCopy(unsigned width, bool bigEndian, const std::uint8_t* raw, std::uint64_t count, SampleBlock& block,
    std::int64_t firstTime, std::int64_t period)
{
    checkWidth(width, block);
    // Bytes lent by an earlier read are not kept: the copy replaces them.
    if (block.rawBytes.isLent())
        block.rawBytes.clear();
    // The buffer only grows; callers go by count, not by its size. When raw already points into
    // this buffer, read has sized it beforehand, so no resize moves the bytes under raw.
    const std::size_t bytes = static_cast<std::size_t>(count) * width;
    if (block.rawBytes.size() < bytes)
        block.rawBytes.resize(bytes);
    // Samples read straight into the block are in place already.
    if (count != 0 && raw != block.rawBytes.data())
        kCopies[width](raw, count, bigEndian, block.rawBytes.data());
    fixedRateTimes(block, count, firstTime, period);
}

// Afterwards the block points at raw itself, so those bytes must outlive the block's use of them.
// The width checks run first and can throw even where lending would be declined.
bool lendSamples(unsigned width, bool bigEndian, const std::uint8_t* raw, std::uint64_t count, SampleBlock& block,
    std::int64_t firstTime, std::int64_t period)
{
    checkWidth(width, block);
    if (!block.acceptsLentBytes || (bigEndian && width != 1))
        return false;
    block.rawBytes.lend(raw, static_cast<std::size_t>(count) * width);
    fixedRateTimes(block, count, firstTime, period);
    return true;
}

// ---- StfChannelReader

StfChannelReader::StfChannelReader(vork::RwMutexSharedGuard& guard, StfReaderContext& context, std::uint32_t channelIndex)
    : guard_(guard)
    , context_(context)
    , channelIndex_(channelIndex)
    , file_(context.file)
{
    if (channelIndex < file_.outputs.size()) {
        output_ = file_.outputs[channelIndex].get();
        if (output_ != nullptr)
            source_ = output_->dataSource();
    }
}

StfChannelReader::~StfChannelReader()
{
    release();
}

// The stream belongs to the handle, which another reader may borrow next, so stream_ must be
// forgotten with it. Calling this twice does no harm.
void StfChannelReader::release()
{
    if (handle_ != nullptr) {
        context_.pool.release(handle_, context_.poolLock);
        handle_ = nullptr;
    }
    stream_ = nullptr;
}

// Gives back the current handle first, so a reader holds at most one; in a pool with a limit of 1,
// it would otherwise block itself. A null handle means the limit is reached and is thrown as an
// error.
bool StfChannelReader::borrow()
{
    release();
    handle_ = context_.pool.acquire(context_.poolLock);
    if (handle_ == nullptr)
        throw std::logic_error(kInvalidHandle);
    return true;
}

// A direct pointer is preferred over the memory copy. The length returned may be less than
// dataSize, because a copy may lack the trailing part sample.
const std::uint8_t* StfChannelReader::memoryBytes(const stf::Source* data, std::uint64_t& length)
{
    if (data->dataPointer() != nullptr) {
        length = data->dataSize();
        return data->dataPointer();
    }
    if (whollyInMemory(data)) {
        length = data->memoryCopySize();
        return data->memoryCopyData();
    }
    length = 0;
    return nullptr;
}

bool StfChannelReader::whollyInMemory(const stf::Source* data)
{
    if (!data->hasMemoryCopy())
        return false;
    // The copy holds the whole samples; a trailing part sample is never read.
    const std::uint64_t width = std::max<std::uint32_t>(data->sampleSize(), 1);
    return data->memoryCopySize() >= data->dataSize() / width * width;
}

bool StfChannelReader::prepare()
{
    return prepareFor(source_);
}

// Memory needs no handle, so the pool is touched only for streamed data. The fields are cleared
// first because timeAt and indexAt rebind the same reader to the time source's bytes.
bool StfChannelReader::prepareFor(stf::Source* data)
{
    memory_ = nullptr;
    memoryLength_ = 0;
    stream_ = nullptr;
    if (data == nullptr)
        return false;
    if (const std::uint8_t* bytes = memoryBytes(data, memoryLength_)) {
        memory_ = bytes;
        return true;
    }
    if (!file_.isStreamed())
        return false;
    borrow();
    if (handle_->stream == nullptr)
        return ensureStream();
    // A handle that comes back from the pool with a stream is used as it is, which spares the lock
    // upgrade in ensureStream.
    stream_ = handle_->stream;
    return true;
}

// True does not promise a stream: where streams are not allowed or creation fails, stream_ stays
// null, and read passes that null on to readBytes along with the session.
bool StfChannelReader::ensureStream()
{
    if (handle_ == nullptr)
        throw std::logic_error(kInvalidHandle);
    guard_.upgrade();
    // Another writer may have run while the lock was upgraded.
    if (channelIndex_ >= file_.outputs.size() || file_.outputs[channelIndex_].get() != output_
        || output_->dataSource() != source_)
        return false;
    // One failed creation switches streams off for every reader that shares this context, so later
    // reads do not try again.
    if (handle_->stream == nullptr && file_.isStreamed() && context_.streamsAllowed.load()) {
        handle_->stream = CBX_createStream(file_.session());
        if (handle_->stream == nullptr)
            context_.streamsAllowed = false;
    }
    stream_ = handle_->stream;
    return true;
}

// On every path that returns 0, nextIndex stays at the start index, so the caller can see that
// nothing was consumed.
std::uint64_t StfChannelReader::read(SampleBlock& block, std::uint64_t& nextIndex)
{
    const std::uint64_t s = block.startIndex;
    nextIndex = s;
    if (source_ == nullptr)
        return 0;
    const std::uint32_t w = source_->sampleSize();
    if (w < 1 || w > 8)
        throw vork::Exception(vork::translate("Invalid sample size"));
    std::uint64_t size = source_->dataSize();
    // The first test bounds s before s * w is computed, so a huge start index cannot overflow the
    // product. With 10 bytes and w = 4, s = 3 stops at the first test.
    if (s >= size / w + 1 || s * w >= size || !prepare())
        return 0;
    // Memory may end before dataSize when a trailing part sample was not copied.
    if (memory_ != nullptr)
        size = std::min(size, memoryLength_);
    const std::uint64_t first = s * w;
    if (first >= size)
        return 0;
    const std::uint64_t available = size - first;
    // The count is compared by division, so block.count * w is only computed when it fits. With 40
    // bytes, w = 4 and s = 7, first is 28 and 12 bytes remain: a count of 100 ends at 40 and gives
    // 3 samples, a count of 2 ends at 36.
    const std::uint64_t end = first + (block.count > available / w ? available : block.count * w);
    if (memory_ != nullptr) {
        rawFirst_ = memory_ + first;
        rawEnd_ = memory_ + end;
    } else {
        if (handle_ == nullptr)
            throw std::logic_error(kInvalidHandle);
        const LogChannelInfo& info = *source_->info();
        const std::size_t bytes = static_cast<std::size_t>(end - first);
        // Samples that need no reordering go straight into the block; the others through the handle.
        const bool direct = info.format.typeCode != 72 && block.elementSize() == w
            && (w == 1 || !info.hasFlag(LogChannelInfo::FlagBigEndian));
        std::uint8_t* target;
        if (direct) {
            if (block.rawBytes.isLent())
                block.rawBytes.clear();
            if (block.rawBytes.size() < bytes)
                block.rawBytes.resize(bytes);
            target = block.rawBytes.data();
        } else {
            // These bytes live in the handle and are overwritten by its next use, so copySamples
            // copies them out and never lends them.
            handle_->buffer.resize(bytes);
            target = handle_->buffer.data();
        }
        if (!source_->readBytes(stream_, first, target, bytes, file_.session()))
            return 0;
        rawFirst_ = target;
        rawEnd_ = rawFirst_ + bytes;
    }
    // The division drops a trailing part sample.
    const std::uint64_t count = (end - first) / w;
    const std::int64_t period = static_cast<std::int32_t>(source_->info()->ownTimeBase.period);
    // Fixed-rate time starts at 0 with the first sample: sample 7 at period 10 gets 70.
    copySamples(block, count, static_cast<std::int64_t>(s) * period);
    // Has to follow copySamples, which sizes the times and fills them as if the rate were fixed;
    // the real times then replace those.
    if (!block.times.empty() && source_->timeSource != nullptr && count != 0) {
        // Variable rate: the time index holds the times.
        if (!source_->timeSource->readTimes(s, block.times.data(), static_cast<std::size_t>(count), stream_))
            return 0;
    }
    nextIndex = s + count;
    return count;
}

// Expects rawFirst_ to cover count samples, as read leaves it. Type code 72 goes into the block's
// values; everything else goes into its raw bytes, lent or copied.
void StfChannelReader::copySamples(SampleBlock& block, std::uint64_t count, std::int64_t firstTime)
{
    const LogChannelInfo& info = *source_->info();
    const std::int64_t period = static_cast<std::int32_t>(info.ownTimeBase.period);
    const std::uint32_t w = info.format.size;
    if (info.format.typeCode == 72) {
        if (w != 8)
            throw vork::Exception(vork::translate("Invalid sample size"));
        if (block.values.size() < count)
            block.values.resize(static_cast<std::size_t>(count));
        for (std::uint64_t i = 0; i < count; ++i) {
            std::uint64_t bits;
            // Copied out because the raw address need not be aligned for a 64-bit load.
            std::memcpy(&bits, rawFirst_ + i * 8, 8);
            block.values[i] = vork::Number::fromBits(72, bits);
        }
        if (!block.times.empty()) {
            if (block.times.size() < count)
                block.times.resize(static_cast<std::size_t>(count));
            for (std::uint64_t i = 0; i < count; ++i)
                block.times[i] = firstTime + static_cast<std::int64_t>(i) * period;
        }
        return;
    }
    const bool bigEndian = info.hasFlag(LogChannelInfo::FlagBigEndian);
    // Samples in memory in the block's byte order are lent where the block takes them.
    if (memory_ != nullptr && lendSamples(w, bigEndian, rawFirst_, count, block, firstTime, period))
        return;
    // Also reached when read put the samples straight into the block; bufferCopy then sees the
    // same address, skips the copy and only fills the times.
    bufferCopy(w, bigEndian, rawFirst_, count, block, firstTime, period);
}

// Binds the reader to the time source's data instead of the samples, so a later read has to
// prepare again, as it does itself.
bool StfChannelReader::timeAt(std::uint64_t index, std::int64_t& time)
{
    time = 0;
    if (source_ == nullptr || source_->timeSource == nullptr)
        return false;
    stf::TimeSource* times = source_->timeSource;
    if (!prepareFor(times->dataSource()))
        return false;
    time = times->timeAt(index, stream_);
    return true;
}

// When there is no time source or no way to its bytes, index is left as the caller passed it.
bool StfChannelReader::indexAt(std::int64_t time, std::uint64_t& index)
{
    if (source_ == nullptr || source_->timeSource == nullptr)
        return false;
    stf::TimeSource* times = source_->timeSource;
    if (!prepareFor(times->dataSource()))
        return false;
    return times->indexAt(time, index, stream_);
}

} // namespace zdm
