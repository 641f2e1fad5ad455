// zdm::SampleCache keeps computed samples by index: a sorted table of valid runs over storage that
// is a list of memory blocks up to 1 MiB and a self-deleting temporary file above that. The owner
// serialises readers against writers; only the file transfers take the cache's own lock.
// zdm::StridedSampleCache keeps every 128th sample of one in such a cache.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "vork/base/string.h"
#include "vork/thread/mutex.h"

namespace vork {
class TempFileStream;
}

namespace zdm {

/// One value of a channel that follows another channel's time stamps.
struct TimedSample
{
    double value = 0.0;
    std::int64_t time = 0; ///< microseconds
};

/// A run of valid indexes: first index and count (lookups use the count's low 32 bits).
struct SampleRange
{
    std::uint32_t start = 0;
    std::uint64_t count = 0;
};

namespace sample_cache_detail {

inline constexpr std::uint64_t kMemoryLimit = 1048576; ///< bytes kept in memory blocks at most
inline constexpr std::uint64_t kFreeSpaceMargin = 10485760;

/// Destroys the stream, which deletes its file.
struct FileCloser
{
    void operator()(vork::TempFileStream* file) const;
};
using CacheFile = std::unique_ptr<vork::TempFileStream, FileCloser>;

/// Opens the cache file for byteSize bytes in the temporary folder and gives it that length. Throws
/// vork::Exception with the cache's texts (free space query, too little space, failed extension).
CacheFile openCacheFile(std::uint64_t byteSize);
/// Positions and transfers; false when positioning fails. A short transfer throws the stream's error.
bool readAt(vork::TempFileStream& file, std::uint64_t offset, void* destination, std::uint64_t bytes);
bool writeAt(vork::TempFileStream& file, std::uint64_t offset, const void* source, std::uint64_t bytes);
[[noreturn]] void throwReadSeek();
[[noreturn]] void throwWriteSeek();

} // namespace sample_cache_detail

/// A fresh path for a temporary file: the prefix, "-", a new UUID and ".tmp" in the program's
/// temporary folder (created when missing). Throws vork::Exception "Failed to generate temporary
/// file name" without a usable folder.
vork::String makeTempFilePath(const vork::String& prefix);
/// The application installs its own path maker (null restores the default: the system's temporary
/// folder).
void setTempFilePathMaker(std::function<vork::String(const vork::String& prefix)> maker);
/// Bytes available to the caller in the folder; false when the query fails. Replaceable for tests
/// (null restores the statvfs query).
bool queryFreeSpace(const vork::String& folder, std::uint64_t& bytes);
void setFreeSpaceQuery(std::function<bool(const vork::String& folder, std::uint64_t& bytes)> query);

template <class T> class SampleCache
{
public:
    /// Blocks after a clear and after switching to a file: as many elements as fill 1 MiB.
    static constexpr std::uint64_t kLargeBlockSize = sample_cache_detail::kMemoryLimit / sizeof(T);

    explicit SampleCache(std::uint64_t blockSize)
        : blockSize_(blockSize ? blockSize : kLargeBlockSize)
    {
    }
    /// New memory blocks are filled with the default element.
    SampleCache(std::uint64_t blockSize, const T& defaultElement)
        : blockSize_(blockSize ? blockSize : kLargeBlockSize)
        , default_(defaultElement)
    {
    }
    ~SampleCache() { clear(); }
    SampleCache(const SampleCache&) = delete;
    SampleCache& operator=(const SampleCache&) = delete;

    /// Storage for indexes 0 to n - 1: memory blocks up to 1 MiB (existing blocks kept), else a file
    /// of the full size. Leaves the range table alone (the owner empties it first). Throws
    /// vork::Exception when the file cannot be had; the blocks are freed by then.
    void allocate(std::uint64_t n)
    {
        const std::uint64_t bytes = n * sizeof(T);
        if (bytes <= sample_cache_detail::kMemoryLimit) {
            if (file_)
                file_.reset();
            growBlocks(n);
            return;
        }
        freeBlocks();
        blockSize_ = kLargeBlockSize;
        file_ = sample_cache_detail::openCacheFile(bytes);
    }
    /// No ranges, no blocks (large block size from now on), no file.
    void clear()
    {
        ranges_.clear();
        ranges_.shrink_to_fit();
        freeBlocks();
        blockSize_ = kLargeBlockSize;
        if (file_)
            file_.reset();
    }
    /// The owner's reset of the range table before allocate.
    void clearRanges() { ranges_.clear(); }
    /// Exchanges the contents (ranges, memory blocks with their block size, the file) with another
    /// cache; the locks and default elements stay. Neither cache may be in use meanwhile.
    void swap(SampleCache& other) noexcept
    {
        ranges_.swap(other.ranges_);
        blocks_.swap(other.blocks_);
        std::swap(blockSize_, other.blockSize_);
        file_.swap(other.file_);
    }

    /// Copies the element at a valid index to out and returns out; null when not valid.
    const T* get(std::uint64_t index, T& out)
    {
        if (!findRange(index))
            return nullptr;
        if (file_)
            return read(index, &out, 1) == 1 ? &out : nullptr;
        out = blocks_[index / blockSize_][index % blockSize_];
        return &out;
    }
    /// Copies up to count valid elements from start; returns how many (0 when start is not valid).
    std::uint64_t read(std::uint64_t start, T* destination, std::uint64_t count)
    {
        const std::uint64_t n = std::min(count, availableFrom(start));
        if (n == 0)
            return 0;
        if (file_) {
            vork::MutexLocker hold(fileLock_);
            if (!sample_cache_detail::readAt(*file_, start * sizeof(T), destination, n * sizeof(T)))
                sample_cache_detail::throwReadSeek();
            return n;
        }
        std::uint64_t done = 0;
        while (done < n) {
            const std::uint64_t index = start + done;
            const std::uint64_t within = index % blockSize_;
            const std::uint64_t run = std::min(n - done, blockSize_ - within);
            std::memcpy(static_cast<void*>(destination + done), blocks_[index / blockSize_].get() + within,
                run * sizeof(T));
            done += run;
        }
        return n;
    }
    /// Stores count elements from start and records them valid, merging runs that meet.
    void write(std::uint64_t start, const T* source, std::uint64_t count)
    {
        std::size_t r = 0;
        if (!findRange(start, &r)) {
            if (findRange(start - 1, &r)) {
                ranges_[r].count += count;
            } else {
                r = 0;
                while (r < ranges_.size() && ranges_[r].start <= start)
                    ++r;
                if (ranges_.size() == ranges_.capacity())
                    ranges_.reserve(ranges_.empty() ? 1 : 2 * ranges_.capacity());
                ranges_.insert(ranges_.begin() + std::ptrdiff_t(r), SampleRange { std::uint32_t(start), 0 });
            }
        }
        store(start, source, count);
        SampleRange& range = ranges_[r];
        range.count = std::max<std::uint64_t>(range.count, start + count - range.start);
        if (r + 1 < ranges_.size() && range.start + range.count >= ranges_[r + 1].start)
            mergeForward(r);
        if (r > 0)
            mergeForward(r - 1);
    }
    void write(std::uint64_t index, const T& sample) { write(index, &sample, 1); }

    /// Valid elements from the index to the end of its run; 0 outside every run.
    std::uint64_t availableFrom(std::uint64_t index) const
    {
        std::size_t r = 0;
        if (!findRange(index, &r))
            return 0;
        return std::uint64_t(ranges_[r].start) + std::uint32_t(ranges_[r].count) - index;
    }
    /// The highest valid index below the given one; -1 when no run starts below it.
    std::int64_t lastCachedBefore(std::uint64_t index) const
    {
        std::int64_t result = -1;
        for (const SampleRange& range : ranges_) {
            if (range.start >= index)
                break;
            result = std::min<std::int64_t>(std::int64_t(index) - 1,
                std::int64_t(range.start) + std::int64_t(std::uint32_t(range.count)) - 1);
        }
        return result;
    }

    const std::vector<SampleRange>& ranges() const { return ranges_; }
    std::uint64_t blockSize() const { return blockSize_; }
    std::uint64_t blockCount() const { return blocks_.size(); }
    bool inFile() const { return file_ != nullptr; }
    const vork::TempFileStream* file() const { return file_.get(); }

private:
    bool findRange(std::uint64_t index, std::size_t* at = nullptr) const
    {
        for (std::size_t i = 0; i < ranges_.size(); ++i) {
            const SampleRange& range = ranges_[i];
            const std::uint32_t end = range.start + std::uint32_t(range.count);
            if (range.start <= index && end > index) {
                if (at)
                    *at = i;
                return true;
            }
        }
        return false;
    }
    void mergeForward(std::size_t p)
    {
        while (p + 1 < ranges_.size()) {
            SampleRange& first = ranges_[p];
            const SampleRange& next = ranges_[p + 1];
            const std::uint32_t end = first.start + std::uint32_t(first.count);
            if (end < next.start)
                return;
            if (end < next.start + std::uint32_t(next.count))
                first.count += next.count - (end - next.start);
            ranges_.erase(ranges_.begin() + std::ptrdiff_t(p + 1));
        }
    }
    void growBlocks(std::uint64_t n)
    {
        const std::uint64_t needed = (n + blockSize_ - 1) / blockSize_;
        while (blocks_.size() < needed) {
            blocks_.emplace_back(new T[blockSize_]);
            if (default_)
                std::fill(blocks_.back().get(), blocks_.back().get() + blockSize_, *default_);
        }
    }
    void freeBlocks() { std::vector<std::unique_ptr<T[]>>().swap(blocks_); }
    void store(std::uint64_t start, const T* source, std::uint64_t count)
    {
        if (file_) {
            vork::MutexLocker hold(fileLock_);
            if (!sample_cache_detail::writeAt(*file_, start * sizeof(T), source, count * sizeof(T)))
                sample_cache_detail::throwWriteSeek();
            return;
        }
        growBlocks(start + count);
        std::uint64_t done = 0;
        while (done < count) {
            const std::uint64_t index = start + done;
            const std::uint64_t within = index % blockSize_;
            const std::uint64_t run = std::min(count - done, blockSize_ - within);
            std::memcpy(static_cast<void*>(blocks_[index / blockSize_].get() + within), source + done,
                run * sizeof(T));
            done += run;
        }
    }

    std::vector<SampleRange> ranges_;
    std::vector<std::unique_ptr<T[]>> blocks_;
    std::uint64_t blockSize_;
    sample_cache_detail::CacheFile file_;
    vork::Mutex fileLock_;
    std::optional<T> default_;
};

/// Every stride-th value of a call site's intermediate results: sample index i * 128 is kept as cache
/// element i, other indexes are not kept.
class StridedSampleCache
{
public:
    static constexpr std::uint64_t kStride = 128;
    static constexpr std::uint64_t kMask = kStride - 1;
    static constexpr unsigned kShift = 7;

    explicit StridedSampleCache(std::uint64_t blockSize)
        : cache_(blockSize)
    {
    }

    /// Room for the kept values of a run of sampleCount samples; once, before the first store.
    void allocate(std::uint64_t sampleCount)
    {
        cache_.allocate((sampleCount >> kShift) + 1);
        allocated_ = true;
    }
    bool allocated() const { return allocated_; }

    /// Keeps the value when the index is a multiple of the stride (elements past 32-bit indexes are
    /// not representable and are dropped).
    void store(std::uint64_t index, double value)
    {
        if ((index & kMask) != 0 || (index >> kShift) > 0xFFFFFFFFu)
            return;
        cache_.write(index >> kShift, value);
    }
    /// The value kept for the index; false when the index is no stride multiple or was not stored.
    bool find(std::uint64_t index, double& value)
    {
        if ((index & kMask) != 0 || (index >> kShift) > 0xFFFFFFFFu)
            return false;
        return cache_.get(index >> kShift, value) != nullptr;
    }
    /// The latest kept sample index before the stride multiple at or after index, with its value;
    /// -1 when none is kept there.
    std::int64_t latestBefore(std::uint64_t index, double& value)
    {
        if (!allocated_)
            return -1;
        const std::int64_t kept = cache_.lastCachedBefore((index + kMask) >> kShift);
        if (kept < 0 || !cache_.get(std::uint64_t(kept), value))
            return -1;
        return kept << kShift;
    }
    void clear()
    {
        cache_.clear();
        allocated_ = false;
    }
    SampleCache<double>& cache() { return cache_; }

private:
    SampleCache<double> cache_;
    bool allocated_ = false;
};

} // namespace zdm
