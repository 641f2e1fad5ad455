// Reading the samples of a native log's channels: reader handles (a byte buffer and at most one
// store stream) lent from a pool, the per-width sample copies into a sample block, and
// zdm::StfChannelReader, which binds one data channel for one read or time look-up.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "calbrin/calbrin.h"
#include "vork/thread/mutex.h"
#include "vork/thread/rw_mutex.h"

namespace zdm {

class SampleBlock;

namespace stf {
class File;
class Output;
class Source;
}

/// A buffer for bytes read through the store and the stream that reads them (null when none).
struct StfReaderHandle
{
    std::vector<std::uint8_t> buffer;
    StoreStreamHandle* stream = nullptr;
};

/// Handles lent out one at a time: idle ones wait in a list, lent ones are counted.
template <class T> class ResourcePool
{
public:
    /// limit: most handles lent at once; 0 for no limit.
    explicit ResourcePool(std::size_t limit = 0, std::size_t initialIdle = 0)
        : limit_(limit)
    {
        for (std::size_t i = 0; i < initialIdle; ++i)
            idle_.push_back(std::make_unique<T>());
    }

    /// The first idle handle (a new one when none waits), or null when the limit is reached.
    T* acquire(vork::Mutex& lock)
    {
        vork::MutexLocker hold(lock);
        if (idle_.empty()) {
            if (limit_ != 0 && inUse_.size() >= limit_)
                return nullptr;
            idle_.push_back(std::make_unique<T>());
        }
        inUse_.splice(inUse_.end(), idle_, idle_.begin());
        return inUse_.back().get();
    }

    /// Moves a lent handle back to the idle list; nothing for a handle not lent from here.
    void release(T* handle, vork::Mutex& lock)
    {
        vork::MutexLocker hold(lock);
        for (auto it = inUse_.begin(); it != inUse_.end(); ++it)
            if (it->get() == handle) {
                idle_.splice(idle_.end(), inUse_, it);
                return;
            }
    }

    /// Takes every idle handle out of the pool; lent ones stay.
    std::list<std::unique_ptr<T>> takeIdle(vork::Mutex& lock)
    {
        vork::MutexLocker hold(lock);
        std::list<std::unique_ptr<T>> taken;
        taken.swap(idle_);
        return taken;
    }

    std::size_t idleCount(vork::Mutex& lock)
    {
        vork::MutexLocker hold(lock);
        return idle_.size();
    }
    std::size_t inUseCount(vork::Mutex& lock)
    {
        vork::MutexLocker hold(lock);
        return inUse_.size();
    }
    void setLimit(std::size_t limit, vork::Mutex& lock)
    {
        vork::MutexLocker hold(lock);
        limit_ = limit;
    }

private:
    std::list<std::unique_ptr<T>> idle_;
    std::list<std::unique_ptr<T>> inUse_;
    std::size_t limit_;
};

using StfReaderPool = ResourcePool<StfReaderHandle>;

/// What the readers of one data source share: its log file, its handle pool with the pool's lock,
/// and whether new streams may still be tried.
struct StfReaderContext
{
    stf::File& file;
    StfReaderPool& pool;
    vork::Mutex& poolLock;
    std::atomic<bool>& streamsAllowed;
};

/// Destroys the streams of the pool's idle handles and frees them; lent handles are left alone.
void releaseIdleHandles(StfReaderContext& context);

/// Copies count raw samples of width bytes (1 to 8) from raw into the block's raw bytes in
/// little-endian order, reversing each sample when bigEndian; with times (when the block carries
/// them) firstTime, firstTime + period, ... Throws vork::Exception "BufferCpy: raw size mismatch"
/// when the block's element size is not width, "Invalid sample size" for other widths.
void bufferCopy(unsigned width, bool bigEndian, const std::uint8_t* raw, std::uint64_t count, SampleBlock& block,
    std::int64_t firstTime, std::int64_t period);

/// As bufferCopy, but lends the count samples at raw to the block (SampleBlock::acceptsLentBytes)
/// instead of copying them, where they need no reordering. False (nothing done) when the block does
/// not take lent bytes or the samples are big-endian; the same exceptions as bufferCopy.
bool lendSamples(unsigned width, bool bigEndian, const std::uint8_t* raw, std::uint64_t count, SampleBlock& block,
    std::int64_t firstTime, std::int64_t period);

/// Binds output channelIndex of the file for one operation under the caller's shared hold of the
/// data source's lock; upgrades that hold only to create a stream. Its handle goes back to the
/// pool when it is destroyed.
class StfChannelReader
{
public:
    StfChannelReader(vork::RwMutexSharedGuard& guard, StfReaderContext& context, std::uint32_t channelIndex);
    ~StfChannelReader();
    StfChannelReader(const StfChannelReader&) = delete;
    StfChannelReader& operator=(const StfChannelReader&) = delete;

    /// Finds a way to the sample source's bytes: its bytes in memory, else a lent handle with a
    /// stream when one can be had. False when there is nothing to read.
    bool prepare();
    /// Creates the handle's stream when the data is streamed and streams are allowed. False when
    /// the channel set changed while the lock was upgraded.
    bool ensureStream();
    /// Fills the block from its start index; nextIndex is the sample after the last one read.
    std::uint64_t read(SampleBlock& block, std::uint64_t& nextIndex);
    /// The copy step of read, from the current raw range.
    void copySamples(SampleBlock& block, std::uint64_t count, std::int64_t firstTime);
    /// Gives the lent handle back.
    void release();

    /// Variable rate: the time of sample index from the time source. False for "nothing".
    bool timeAt(std::uint64_t index, std::int64_t& time);
    /// Variable rate: the last sample at or before time from the time source. False for "nothing".
    bool indexAt(std::int64_t time, std::uint64_t& index);

    stf::Output* output() const { return output_; }
    stf::Source* source() const { return source_; }
    StfReaderHandle* handle() const { return handle_; }

private:
    /// prepare for the given bytes (the sample source's or its time source's).
    bool prepareFor(stf::Source* data);
    bool borrow();
    static bool whollyInMemory(const stf::Source* data);
    /// The bytes of data in memory (pointer or whole memory copy) with their length; null when none.
    static const std::uint8_t* memoryBytes(const stf::Source* data, std::uint64_t& length);

    vork::RwMutexSharedGuard& guard_;
    StfReaderContext& context_;
    std::uint32_t channelIndex_;
    stf::Output* output_ = nullptr;
    stf::File& file_;
    stf::Source* source_ = nullptr;
    StfReaderHandle* handle_ = nullptr;
    StoreStreamHandle* stream_ = nullptr;
    const std::uint8_t* memory_ = nullptr;
    std::uint64_t memoryLength_ = 0;
    const std::uint8_t* rawFirst_ = nullptr;
    const std::uint8_t* rawEnd_ = nullptr;
};

} // namespace zdm
