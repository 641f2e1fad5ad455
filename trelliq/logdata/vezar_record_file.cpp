// The VEZar record file: opening, descriptors, record times and the time index through the stream;
// cursors over mapped windows, every read of mapped memory under the mapped-read guard.
#include "trelliq/logdata/vezar_record_file.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/error_text/error_text.h"
#include "trelliq/logdata/sample_block.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/stream/tstream.h"
#include "vork/sys/mapped_file.h"

namespace zdm {

namespace {

// Builds the value by shifts, so the result doesn't depend on the machine's own byte order, and p
// needs no alignment. The bytes 00 00 02 04 give 0x204 when bigEndian is true; 04 02 00 00 give
// the same when it is false.
std::uint32_t loadWord(const std::uint8_t* p, bool bigEndian)
{
    if (bigEndian)
        return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16)
        | (std::uint32_t(p[3]) << 24);
}

std::uint64_t rawStamp(std::uint32_t high, std::uint32_t low)
{
    // The words join as one 64-bit number before the division, which drops the remainder: high 1
    // and low 4 give 4294967300 / 10 = 429496730. The quotient stays below 2^61, so the signed
    // difference of two stamps cannot overflow.
    return ((std::uint64_t(high) << 32) | low) / 10;
}

[[noreturn]] void throwMappedReadFailure()
{
    throw vork::EReadError(vork::translate("Mapped memory access violation."));
}

/// Runs a copy out of mapped memory under the guard; throws when a page cannot be read.
template <class Work> void guarded(const std::uint8_t* base, std::size_t length, Work& work)
{
    // The lambda captures nothing, so it can pass as a plain function pointer; the work object
    // travels as the context and is changed in place. Callers read results from it only after
    // guarded returns, because a failed read throws.
    auto run = [](void* context) { (*static_cast<Work*>(context))(); };
    if (!vork::guardMappedRead(base, length, run, &work))
        throwMappedReadFailure();
}

/// The channel a descriptor becomes: name and units from its text, a variable rate, and its word.
LogChannelInfoConstPtr channelOf(const VEZarChannelDescriptor& d, std::size_t position, bool bigEndian)
{
    // For "Speed[velocity:m/s]" the parts are "Speed" and "velocity:m/s]"; cutting at ']' and
    // splitting at ':' gives quantityId "velocity" and key "m/s". A text without '[' becomes the
    // name as a whole, whereas splitVEZarDescriptor leaves both of its parts empty for it.
    LogChannelInfoPtr info = LogChannelInfo::create();
    const vork::String text = vork::String::fromUtf8Bytes(d.text.data(), d.text.data() + d.text.size());
    const std::wstring wide = text.ToStdWstring();
    // Split at '[' with empty parts dropped: the first part is the name, the second the unit.
    std::vector<std::wstring> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = wide.find(L'[', from);
        const std::wstring part = wide.substr(from, at == std::wstring::npos ? std::wstring::npos : at - from);
        if (!part.empty())
            parts.push_back(part);
        if (at == std::wstring::npos)
            break;
        // When '[' is the last character, from equals the length; substr accepts that and gives an
        // empty part, which is dropped.
        from = at + 1;
    }
    if (!parts.empty())
        info->name = vork::String(parts[0]).trimmed();
    if (parts.size() > 1) {
        const std::wstring& second = parts[1];
        const vork::String unit = vork::String(second.substr(0, second.find(L']'))).trimmed();
        UnitReference units;
        const std::size_t colon = unit.find(L':');
        if (colon != vork::String::npos) {
            units.quantityId = unit.mid(0, colon);
            units.key = unit.mid(colon + 1);
        } else {
            // Without a colon there is only a key, and normalize runs on this branch alone.
            units.key = unit;
            units.normalize();
        }
        if (!units.isEmpty())
            info->setBaseUnits(units);
    }
    info->ownTimeBase = SampleRate { -1, -2 };
    info->format.typeCode = std::uint32_t(d.valueKind);
    info->format.size = d.rawSize;
    info->setFlag(LogChannelInfo::FlagBigEndian, bigEndian);
    info->setFlag(LogChannelInfo::FlagAvailable, true);
    info->setFlag(LogChannelInfo::FlagDoubleValues, d.valueKind != 68);
    info->position = std::int32_t(position);
    return info;
}

} // namespace

VEZarRecordFile::VEZarRecordFile()
    : granularity_(vork::MemoryMappedFile::allocationGranularity())
{
}

VEZarRecordFile::~VEZarRecordFile()
{
    close();
}

bool VEZarRecordFile::open(const vork::String& path)
{
    close();
    try {
        stream_ = std::make_unique<vork::TFileStream>(path, vork::FileOpenReadAccess | vork::FileOpenShare);
        header_ = std::make_unique<VEZarHeader>();
        readVEZarHeader(*stream_, *header_);
        dataStart_ = std::uint64_t(stream_->position());
        // The end is fixed here: record count, windows and seeks all use this size, so records
        // appended later are not seen until the file is opened again.
        dataEnd_ = std::uint64_t(stream_->size());
        bigEndian_ = header_->bigEndian;
        timeHighIndex_ = header_->timeHighIndex;
        timeLowIndex_ = header_->timeLowIndex;

        std::vector<LogChannelInfoConstPtr> channels;
        channels.reserve(header_->descriptors.size());
        for (std::size_t i = 0; i < header_->descriptors.size(); ++i)
            channels.push_back(channelOf(header_->descriptors[i], i, bigEndian_));
        channels_ = std::move(channels);

        if (timeHighIndex_ == kVEZarNoChannel || timeLowIndex_ == kVEZarNoChannel)
            throw std::runtime_error("Failed to find time channels");
        timeHighOffset_ = 4 * std::uint64_t(timeHighIndex_);
        timeLowOffset_ = 4 * std::uint64_t(timeLowIndex_);
        recordSize_ = 4 * std::uint32_t(header_->descriptors.size());
        // A partial record at the end is not counted: with three channels a record is 12 bytes,
        // and 100 data bytes give 8 records with 4 bytes left over. The comparison keeps the
        // unsigned subtraction from wrapping when there is no data.
        recordCount_ = dataEnd_ > dataStart_ ? (dataEnd_ - dataStart_) / recordSize_ : 0;
        if (recordCount_ == 0)
            throw std::runtime_error("file has no data");

        // timeOfRecord subtracts baseTime_, so it must be zero while the first stamp is read. From
        // then on times are relative: record 0 is at 0, and lastTime_ must be read after this.
        baseTime_ = 0;
        baseTime_ = std::uint64_t(timeOfRecord(0));
        lastTime_ = timeOfRecord(recordCount_ - 1);
        // The descriptors are shared as const objects and were built before the record count was
        // known, so each is replaced by a copy that carries the count.
        for (LogChannelInfoConstPtr& channel : channels_) {
            LogChannelInfoPtr counted = channel->cloneDeep();
            counted->setSampleCount(std::int64_t(recordCount_));
            channel = std::move(counted);
        }
        buildTimeIndex();
    } catch (...) {
        close();
        throw;
    }
    // Set only on success. mapView opens the mapping by this path, so until here records can be
    // read through the stream only.
    path_ = path;
    return true;
}

void VEZarRecordFile::close()
{
    {
        // mapView and unmapView use mapping_ under this lock. The other fields are cleared without
        // it, so no other thread may be reading from the file during a close.
        vork::MutexLocker hold(lock_);
        mapping_.reset();
    }
    stream_.reset();
    path_ = vork::String();
    channels_.clear();
    bigEndian_ = false;
    baseTime_ = 0;
    lastTime_ = 0;
    dataStart_ = dataEnd_ = recordCount_ = 0;
    recordSize_ = 0;
    timeHighIndex_ = timeLowIndex_ = kVEZarNoChannel;
    timeHighOffset_ = timeLowOffset_ = 0;
    timeIndex_.clear();
    indexStep_ = 1;
    header_.reset();
}

// Needs the record's time cells to be readable; on mapped memory, call it from inside guarded. The
// subtraction is unsigned and then cast, so a stamp of 990 against a base of 1000 gives -10.
std::int64_t VEZarRecordFile::recordTime(const std::uint8_t* record) const
{
    const std::uint32_t high = loadWord(record + timeHighOffset_, bigEndian_);
    const std::uint32_t low = loadWord(record + timeLowOffset_, bigEndian_);
    return std::int64_t(rawStamp(high, low) - baseTime_);
}

// Two seeks, because the high and low cells need not be neighbours. It moves the shared stream's
// position and doesn't check index against recordCount_.
std::int64_t VEZarRecordFile::timeOfRecord(std::uint64_t index)
{
    const std::uint64_t at = dataStart_ + index * recordSize_;
    std::uint8_t word[4];
    if (!stream_->seek(std::int64_t(at + timeHighOffset_), vork::SeekBegin))
        throw vork::EReadError(vork::translate("Failed to read from stream: End of stream"));
    stream_->read(word, 4);
    const std::uint32_t high = loadWord(word, bigEndian_);
    if (!stream_->seek(std::int64_t(at + timeLowOffset_), vork::SeekBegin))
        throw vork::EReadError(vork::translate("Failed to read from stream: End of stream"));
    stream_->read(word, 4);
    const std::uint32_t low = loadWord(word, bigEndian_);
    return std::int64_t(rawStamp(high, low) - baseTime_);
}

// Samples the time of every indexStep_-th record. With 20000 records the step is 2 and the 8192
// entries cover records 0 to 16382; the records after that are reached through seekTime's branch
// for times beyond the last entry. Below 8192 records each record has its own entry.
void VEZarRecordFile::buildTimeIndex()
{
    const std::uint64_t n = recordCount_;
    const std::uint64_t entries = n >= kIndexEntries ? kIndexEntries : n;
    indexStep_ = n >= kIndexEntries ? n / kIndexEntries : 1;
    std::vector<std::int64_t> index;
    index.reserve(entries);
    for (std::uint64_t i = 0; i < entries; ++i) {
        const std::int64_t t = timeOfRecord(i * indexStep_);
        // One step backwards in time empties the index, since a binary search needs rising
        // entries; equal neighbours are kept. An empty index tells seekTime to search the records
        // themselves.
        if (!index.empty() && t < index.back()) {
            index.clear();
            break;
        }
        index.push_back(t);
    }
    timeIndex_ = std::move(index);
}

bool VEZarRecordFile::exportRange(
    const LogExtractRequest& request, const LogProgressCallback& progress, const std::atomic<bool>* running)
{
    if (!header_ || !stream_)
        return false;
    VEZarExtractor extractor(*this, request, progress, running);
    return extractor.run();
}

const std::uint8_t* VEZarRecordFile::mapView(std::uint64_t offset, std::size_t length)
{
    vork::MutexLocker hold(lock_);
    if (!mapping_) {
        try {
            mapping_ = std::make_unique<vork::MemoryMappedFile>(path_);
        } catch (const vork::WinApiException& error) {
            throw vork::WinApiException(vork::translate("Failed to create file mapping for log file"), error.code());
        }
    }
    // Cleared so that an older error isn't reported for this call; if map fails without setting
    // errno, EIO stands in for it.
    errno = 0;
    void* view = nullptr;
    try {
        view = mapping_->map(offset, length);
    } catch (const vork::Exception&) {
        view = nullptr; // a file that shrank to nothing
    }
    if (!view)
        throw vork::WinApiException(
            vork::translate("Failed to map view of the log file."), platform::error_text::fromErrno(errno ? errno : EIO));
    return static_cast<const std::uint8_t*>(view);
}

void VEZarRecordFile::unmapView(const std::uint8_t* view)
{
    vork::MutexLocker hold(lock_);
    // After close the mapping is gone, so a cursor that still holds a view can be unmapped or
    // destroyed without effect here.
    if (!mapping_ || !view)
        return;
    // Nothing may escape: the cursor's destructor comes through here, and an exception leaving a
    // destructor ends the program.
    try {
        mapping_->unmap(const_cast<std::uint8_t*>(view));
    } catch (const vork::Exception&) {
        // not a view of this mapping (the mapping was made again meanwhile)
    }
}

// --- cursors

VEZarCursor::~VEZarCursor()
{
    unmap();
}

// The view goes back to the file that made it, so that file object must still exist. index_ and
// time_ keep their values; with view_ null, the next seekRecord maps a new window.
void VEZarCursor::unmap()
{
    if (file_ && view_)
        file_->unmapView(view_);
    view_ = nullptr;
    record_ = nullptr;
    viewLength_ = 0;
}

void VEZarCursor::attach(VEZarRecordFile* file)
{
    if (file == file_)
        return;
    // Must come before file_ changes, or the view would be handed to the wrong file.
    unmap();
    file_ = file;
    dataSize_ = file->dataEnd() - file->dataStart();
    const std::uint32_t recordSize = file->recordSize();
    // The window is cut to whole records: for 12-byte records 1048576 becomes 1048572. It is never
    // smaller than one record, so seekRecord can always fit its record in.
    std::uint64_t window = std::min<std::uint64_t>(dataSize_, VEZarRecordFile::kWindowBytes);
    if (recordSize != 0)
        window -= window % recordSize;
    window_ = std::uint32_t(std::max<std::uint64_t>(window, recordSize));
    time_ = file->lastTime();
    index_ = file->recordCount();
}

std::int64_t VEZarCursor::timeAt(const std::uint8_t* record)
{
    struct Work
    {
        const VEZarRecordFile* file;
        const std::uint8_t* record;
        std::int64_t time = 0;
        void operator()() { time = file->recordTime(record); }
    } work { file_, record };
    // The guard covers the current view only, so record must lie inside it.
    guarded(view_, viewLength_, work);
    return work.time;
}

bool VEZarCursor::seekRecord(std::uint64_t index)
{
    if (!file_ || index >= file_->recordCount()) {
        index_ = file_ ? file_->recordCount() : 0;
        time_ = file_ ? file_->lastTime() : 0;
        return false;
    }
    const std::uint32_t recordSize = file_->recordSize();
    const std::uint64_t offset = index * recordSize + file_->dataStart();
    try {
        if (!view_ || offset < viewOffset_ || offset + recordSize > viewOffset_ + viewLength_) {
            std::uint64_t start = offset;
            // Near the end the window slides back to finish at dataEnd. Its start may then fall
            // inside a record, which does no harm because record_ is computed from the record's
            // own offset.
            if (start + window_ > file_->dataEnd())
                start = file_->dataEnd() - window_;
            // A view must begin at a multiple of the granularity, so the start is rounded down and
            // the length grows by the same amount. With a granularity of 65536, start 70000
            // becomes 65536 and the view is 4464 bytes longer than window_.
            const std::uint64_t rounded = start - start % file_->granularity();
            const std::size_t length = std::size_t(window_ + (start - rounded));
            // Releasing the old view first means a cursor holds one view at most, and a failing
            // mapView leaves view_ null rather than stale.
            unmap();
            view_ = file_->mapView(rounded, length);
            viewOffset_ = rounded;
            viewLength_ = length;
        }
        record_ = view_ + (offset - viewOffset_);
        time_ = timeAt(record_);
    } catch (...) {
        // Past the end until the next successful seek.
        index_ = file_->recordCount();
        time_ = file_->lastTime();
        throw;
    }
    index_ = index;
    return true;
}

void VEZarCursor::seekTime(std::int64_t t)
{
    if (!file_)
        return;
    const std::uint64_t n = file_->recordCount();
    // Past the end, time_ holds the last record's time though the cursor stands on no record, so
    // time_ alone can't decide the early return.
    const bool positioned = index_ < n;
    if (positioned && t == time_)
        return;
    if (n <= 1) {
        seekRecord(0);
        return;
    }
    std::uint64_t first = 0;
    std::uint64_t last = n;
    const std::vector<std::int64_t>& entries = file_->timeIndex();
    if (!entries.empty()) {
        // The whole index is searched: its entries rise, so the first entry at or after t bounds the
        // record within two steps.
        const std::uint64_t s = file_->indexStep();
        // Entry j is the first at or after t, so the search starts at entry j - 1, which is before
        // t. With step 2 and entries 0, 20, 40 for records 0, 2, 4, a t of 25 finds j = 2 and
        // searches from record 2.
        const auto found = std::lower_bound(entries.begin(), entries.end(), t);
        if (found == entries.end()) {
            // t lies after the last entry, so the whole tail up to n is searched.
            first = s * (entries.size() - 1);
        } else {
            const auto j = std::uint64_t(found - entries.begin());
            first = j == 0 ? 0 : s * (j - 1);
            last = std::min(n, first + 2 * s);
        }
    } else if (positioned && t < time_) {
        // Without an index, the cursor's present record splits the file, and only the side that t
        // points to is searched.
        last = index_;
    } else if (positioned) {
        first = index_;
    }
    // The first record of the range whose time is at least t.
    const std::uint64_t rangeStart = first;
    while (first < last) {
        // Each probe moves the cursor and sets time_, and may map another window.
        const std::uint64_t middle = first + (last - first) / 2;
        seekRecord(middle);
        if (time_ < t)
            first = middle + 1;
        else
            last = middle;
    }
    // The last probe may have been another record, so the cursor is placed again. If first is n,
    // this puts it past the end.
    seekRecord(first);
    // Steps back when t falls between two records: with times 20 and 30, a t of 25 ends on 20. For
    // equal times the first of them is chosen. At the range's start there is nothing earlier to
    // step to, so the cursor stays there.
    if (t < time_ && first > rangeStart)
        seekRecord(first - 1);
}

std::uint64_t VEZarCursor::read(std::uint32_t wordIndex, SampleBlock& block)
{
    if (!file_ || index_ >= file_->recordCount())
        return 0;
    const std::uint64_t wanted = block.count;
    if (block.values.size() < wanted)
        block.values.resize(wanted);
    // A block with a type code gets the cell as an unsigned integer; one without gets its bits
    // read as a float, so 0x3F800000 becomes 1.0.
    const bool typed = block.format().typeCode != 0;
    // values is grown when needed, but rawBytes and times are filled only if the caller has
    // already made them large enough.
    const bool raw = typed && block.elementSize() == 4 && block.rawBytes.size() >= wanted * 4;
    const bool times = !block.times.empty() && block.times.size() >= wanted;
    const std::uint32_t recordSize = file_->recordSize();
    const std::uint64_t cell = 4 * std::uint64_t(wordIndex);

    struct Work
    {
        const VEZarRecordFile* file;
        const std::uint8_t* record;
        SampleBlock* block;
        std::uint64_t at; ///< first sample to fill
        std::uint64_t count;
        std::uint32_t recordSize;
        std::uint64_t cell;
        bool bigEndian, typed, raw, times;
        void operator()()
        {
            for (std::uint64_t j = 0; j < count; ++j) {
                const std::uint8_t* r = record + j * recordSize;
                const std::uint32_t word = loadWord(r + cell, bigEndian);
                if (typed) {
                    block->values[at + j] = vork::Number::fromBits(vork::Number::U64, word);
                    // word is already decoded, so the raw bytes are stored in the machine's byte
                    // order, not the file's.
                    if (raw)
                        std::memcpy(block->rawBytes.data() + 4 * (at + j), &word, 4);
                } else {
                    block->values[at + j] = vork::Number::fromDouble(double(std::bit_cast<float>(word)));
                }
                // Runs inside the guard because it reads the mapped record again.
                if (times)
                    block->times[at + j] = file->recordTime(r);
            }
        }
    };

    std::uint64_t done = 0;
    while (done < wanted) {
        // Whole records left in the view: 40 bytes hold three 12-byte records. A request for 10
        // takes those 3, and the seek below maps the next window for the rest. The minimum of 1
        // keeps the loop moving.
        const std::uint64_t inView = (viewLength_ - std::uint64_t(record_ - view_)) / recordSize;
        const std::uint64_t k = std::min({ wanted - done, std::max<std::uint64_t>(inView, 1),
            file_->recordCount() - index_ });
        Work work { file_, record_, &block, done, k, recordSize, cell, file_->bigEndian(), typed, raw, times };
        guarded(view_, viewLength_, work);
        done += k;
        // Also runs after the last chunk, so the cursor ends on the next unread record. At the end
        // of the file it returns false, and done may be less than wanted.
        if (!seekRecord(index_ + k))
            break;
    }
    return done;
}

// --- the pool

VEZarCursorPool::VEZarCursorPool(std::size_t limit)
    : limit_(limit)
{
    free_.push_back(std::make_unique<VEZarCursor>());
}

VEZarCursor* VEZarCursorPool::acquire(vork::Mutex& lock)
{
    {
        vork::MutexLocker hold(lock);
        if (!free_.empty()) {
            // splice moves the list node itself, so the cursor keeps its address and nothing is
            // allocated. The cursor comes as its last user left it; the borrower attaches it to a
            // file.
            used_.splice(used_.begin(), free_, free_.begin());
            return used_.front().get();
        }
        if (limit_ != 0 && used_.size() >= limit_)
            return nullptr;
    }
    auto fresh = std::make_unique<VEZarCursor>(); // made outside the lock
    vork::MutexLocker hold(lock);
    // Another thread may have released a cursor meanwhile; that one is then at the front and is
    // lent, while the new one stays free.
    free_.push_back(std::move(fresh));
    used_.splice(used_.begin(), free_, free_.begin());
    return used_.front().get();
}

void VEZarCursorPool::release(VEZarCursor* cursor, vork::Mutex& lock)
{
    vork::MutexLocker hold(lock);
    // A pointer that isn't in the used list is ignored. The cursor keeps its file and view, so a
    // later borrower on the same file can reuse the window.
    const auto it = std::find_if(
        used_.begin(), used_.end(), [cursor](const std::unique_ptr<VEZarCursor>& c) { return c.get() == cursor; });
    if (it != used_.end())
        free_.splice(free_.end(), used_, it);
}

// Takes no lock, so the caller must hold the pool's lock or be its only user. Dropped cursors
// unmap their views, which needs their files to exist still.
void VEZarCursorPool::keepOne()
{
    if (free_.empty())
        free_.push_back(std::make_unique<VEZarCursor>());
    while (free_.size() > 1)
        free_.pop_back();
}

VEZarCursorPool::CursorList VEZarCursorPool::takeFree(vork::Mutex& lock)
{
    vork::MutexLocker hold(lock);
    CursorList taken;
    // Swapping only moves the list; destroying cursors takes the file's lock to unmap, and that is
    // left until the pool's lock is released.
    taken.swap(free_);
    return taken;
}

VEZarCursorPool::CursorList VEZarCursorPool::takeAll(vork::Mutex& lock)
{
    vork::MutexLocker hold(lock);
    CursorList taken;
    taken.swap(free_);
    // The returned list now owns the lent cursors too, so pointers from acquire die with it, and a
    // later release of one finds nothing.
    taken.splice(taken.end(), used_);
    return taken;
}

} // namespace zdm
