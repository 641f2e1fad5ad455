// An open VEZar file: its header, one channel descriptor per header descriptor, the record geometry,
// record times and a coarse time index; and the cursors that read records through memory-mapped
// windows of at most 1 MiB, lent to reading threads by a pool. Mapped reads are guarded: a file cut
// short while open gives vork::EReadError, never a crash.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "trelliq/logdata/vezar_format.h"
#include "trelliq/mathbase/log_channel_info.h"
#include "vork/thread/mutex.h"

namespace vork {
class MemoryMappedFile;
class TFileStream;
} // namespace vork

namespace zdm {

class SampleBlock;

class VEZarRecordFile
{
public:
    static constexpr std::uint64_t kIndexEntries = 8192;
    static constexpr std::uint32_t kWindowBytes = 0x100000;

    VEZarRecordFile();
    ~VEZarRecordFile();
    VEZarRecordFile(const VEZarRecordFile&) = delete;
    VEZarRecordFile& operator=(const VEZarRecordFile&) = delete;

    /// Opens and checks the file, builds the descriptors and the time index. Throws the stream's
    /// vork::WinApiException "Failed to open file", the header's std::runtime_error, and
    /// std::runtime_error "Failed to find time channels" or "file has no data". The file is closed
    /// again after a failure.
    bool open(const vork::String& path);
    void close();
    bool isOpen() const { return stream_ != nullptr; }

    /// The record time of a record's bytes (the cell words of the time channels).
    std::int64_t recordTime(const std::uint8_t* record) const;
    /// The time of a record read through the stream. Throws the stream's errors.
    std::int64_t timeOfRecord(std::uint64_t index);
    /// False without a file; otherwise extracts through a VEZarExtractor and returns its result.
    bool exportRange(
        const LogExtractRequest& request, const LogProgressCallback& progress, const std::atomic<bool>* running);

    const vork::String& path() const { return path_; }
    const std::vector<LogChannelInfoConstPtr>& channels() const { return channels_; }
    const VEZarHeader* header() const { return header_.get(); }
    vork::TFileStream* stream() { return stream_.get(); }
    bool bigEndian() const { return bigEndian_; }
    std::uint64_t dataStart() const { return dataStart_; }
    std::uint64_t dataEnd() const { return dataEnd_; }
    std::uint64_t recordCount() const { return recordCount_; }
    std::uint32_t recordSize() const { return recordSize_; }
    std::int64_t lastTime() const { return lastTime_; }
    const std::vector<std::int64_t>& timeIndex() const { return timeIndex_; }
    std::uint64_t indexStep() const { return indexStep_; }
    std::uint32_t granularity() const { return granularity_; }

    /// Under the file's lock: a read-only view of length bytes at an aligned offset, the mapping made
    /// on first use. Throws vork::WinApiException "Failed to create file mapping for log file" or
    /// "Failed to map view of the log file.".
    const std::uint8_t* mapView(std::uint64_t offset, std::size_t length);
    /// Under the file's lock.
    void unmapView(const std::uint8_t* view);

private:
    void buildTimeIndex();

    std::unique_ptr<vork::TFileStream> stream_;
    vork::String path_;
    std::vector<LogChannelInfoConstPtr> channels_;
    bool bigEndian_ = false;
    std::uint64_t baseTime_ = 0;
    std::int64_t lastTime_ = 0;
    std::uint64_t dataStart_ = 0;
    std::uint64_t dataEnd_ = 0;
    std::uint64_t recordCount_ = 0;
    std::uint32_t recordSize_ = 0;
    std::uint16_t timeHighIndex_ = kVEZarNoChannel;
    std::uint16_t timeLowIndex_ = kVEZarNoChannel;
    std::uint64_t timeHighOffset_ = 0;
    std::uint64_t timeLowOffset_ = 0;
    std::vector<std::int64_t> timeIndex_;
    std::uint64_t indexStep_ = 1;
    vork::Mutex lock_;
    std::unique_ptr<vork::MemoryMappedFile> mapping_;
    std::uint32_t granularity_;
    std::unique_ptr<VEZarHeader> header_;
};

/// Reads records of one file through a mapped window of its own; used by one thread at a time.
class VEZarCursor
{
public:
    VEZarCursor() = default;
    /// Unmaps its view.
    ~VEZarCursor();
    VEZarCursor(const VEZarCursor&) = delete;
    VEZarCursor& operator=(const VEZarCursor&) = delete;

    /// Nothing when attached to that file already; otherwise the cursor stands past its end.
    void attach(VEZarRecordFile* file);
    /// Stands on the record (mapping a new window when it lies outside the current one); false and
    /// past the end for an index at or past the record count.
    bool seekRecord(std::uint64_t index);
    /// Stands on the last record at or before the time, the first record when the time precedes it,
    /// past the end when it follows the last record.
    void seekTime(std::int64_t time);
    /// Reads cell wordIndex of consecutive records from the current one into the block's values (and
    /// times when the block has a time array), up to the block's count; stands on the record after
    /// the last one read. Returns the number read.
    std::uint64_t read(std::uint32_t wordIndex, SampleBlock& block);
    void unmap();

    std::uint64_t index() const { return index_; }
    std::int64_t time() const { return time_; }
    VEZarRecordFile* file() const { return file_; }

private:
    /// The time of a record of the current view.
    std::int64_t timeAt(const std::uint8_t* record);

    VEZarRecordFile* file_ = nullptr;
    const std::uint8_t* view_ = nullptr;
    const std::uint8_t* record_ = nullptr;
    std::uint64_t viewOffset_ = 0;
    std::size_t viewLength_ = 0;
    std::uint32_t window_ = 0;
    std::uint64_t dataSize_ = 0;
    std::int64_t time_ = 0;
    std::uint64_t index_ = 0;
};

/// Free and lent cursors. The pool has no lock: callers pass the lock that guards it.
class VEZarCursorPool
{
public:
    using CursorList = std::list<std::unique_ptr<VEZarCursor>>;

    /// limit 0: any number of cursors in use.
    explicit VEZarCursorPool(std::size_t limit = 0);

    /// The first free cursor, or a new one; null when the limit is reached.
    VEZarCursor* acquire(vork::Mutex& lock);
    /// Back to the end of the free list.
    void release(VEZarCursor* cursor, vork::Mutex& lock);
    /// One free cursor: the free list trimmed from the back, or one made.
    void keepOne();
    /// Hands out the whole free list (the caller deletes it outside the lock).
    CursorList takeFree(vork::Mutex& lock);
    /// Both lists (the caller makes sure no cursor is in use).
    CursorList takeAll(vork::Mutex& lock);

    std::size_t freeCount() const { return free_.size(); }
    std::size_t usedCount() const { return used_.size(); }

private:
    CursorList free_;
    CursorList used_;
    std::size_t limit_;
};

} // namespace zdm
