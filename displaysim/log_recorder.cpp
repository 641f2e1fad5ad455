// LogRecorder: start-up and formatting, sampling the definition, page assembly and writing, the
// position in the non-volatile store, and loop logging's erase ahead.
#include "displaysim/log_recorder.h"

#include "displaysim/data_mgr.h"
#include "displaysim/gps.h"
#include "displaysim/internal/output_util.h"
#include "displaysim/plugin.h"
#include "displaysim/singletons.h"
#include "displaysim/store.h"
#include "displaysim/system_clock.h"
#include "displaysim/zurur.h"

#include <algorithm>
#include <cstring>

namespace displaysim {

namespace {

constexpr std::uint16_t kFullMark = 0x8000;
constexpr std::uint16_t kBlockStart = 0x8000;
constexpr std::uint8_t kHeaderEvent = 0x08;
constexpr int kEventSize = 12;
constexpr std::uint8_t kLapMarkerLimit = 31;

void put32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

} // namespace

LogRecorder::LogRecorder()
{
    supported_ = simulatedInputs().loggingSupported != 0;
    const NandMgr* nand = fw().nand.get();
    if (!supported_)
        return;
    if (!nand) {
        status_ = LogUnusable;
        return;
    }
    switch (nand->status()) {
    case 0:
        status_ = LogStopped;
        break;
    case 2:
        status_ = LogWorn;
        break;
    default:
        status_ = LogUnusable;
        return;
    }
    start_ = framReadU16(LogNvStart);
    ringStart_ = framReadU16(LogNvRingStart);
    current_ = framReadU16(LogNvCurrent);
    pageWord_ = framReadU16(LogNvPageWord);
    wrapCount_ = framReadByte(LogNvWrapCount);
    for (int i = 0; i < kEntries; ++i) {
        entries_[static_cast<std::size_t>(i)].firstBlock = framReadU16(LogNvTable + 6u * static_cast<std::uint32_t>(i));
        entries_[static_cast<std::size_t>(i)].position = framReadU32(LogNvTable + 6u * static_cast<std::uint32_t>(i) + 2);
    }
    if (current_ & kFullMark) {
        status_ |= LogFull;
        return;
    }
    if ((pageWord_ >> 8) != 0x80 || start_ < kFirstBlock || current_ < kFirstBlock || start_ > kLastBlock
        || current_ > kLastBlock)
        format();
    if (!pageBlank(current_, pageWord_ - kBlockStart))
        advancePage();
    recordingNumber_ = lastRecordingNumber();
    if (recordingNumber_ == 0) {
        ringStart_ = start_;
        wrapCount_ = 0;
        framWriteU16(LogNvRingStart, ringStart_);
        framWriteByte(LogNvWrapCount, wrapCount_);
    }
    if (wrapCount_ > 0)
        status_ |= LogWrapped;
}

std::int32_t LogRecorder::firstGood() const
{
    const NandMgr* nand = fw().nand.get();
    for (std::int32_t b = kFirstBlock; b <= kLastBlock; ++b)
        if (nand && !nand->isBad(b))
            return b;
    return kFirstBlock;
}

bool LogRecorder::blockAfter(std::int32_t block, std::int32_t& next) const
{
    const NandMgr* nand = fw().nand.get();
    if (!nand)
        return false;
    std::int32_t b = block;
    for (int step = 0; step < kBlocks; ++step) {
        b = b >= kLastBlock ? kFirstBlock : b + 1;
        if (!nand->isBad(b)) {
            next = b;
            return true;
        }
    }
    return false;
}

void LogRecorder::format()
{
    const NandMgr* nand = fw().nand.get();
    for (std::int32_t b = kFirstBlock; b <= kLastBlock; ++b)
        if (!nand->isBad(b))
            nand->eraseBlock(b);
    start_ = ringStart_ = current_ = static_cast<std::uint16_t>(firstGood());
    pageWord_ = kBlockStart;
    framWriteU16(LogNvStart, start_);
    framWriteU16(LogNvRingStart, ringStart_);
    framWriteU16(LogNvCurrent, current_);
    framWriteU16(LogNvPageWord, pageWord_);
    for (int i = 0; i < kEntries; ++i) {
        entries_[static_cast<std::size_t>(i)] = Entry {};
        saveEntry(i);
    }
}

bool LogRecorder::pageBlank(std::int32_t block, int page) const
{
    std::array<std::uint8_t, kPage> bytes {};
    const NandMgr* nand = fw().nand.get();
    if (!nand || page < 0 || page >= NandMgr::kPagesPerBlock || !nand->readPage(block, page, bytes.data()))
        return true;
    return bytes[0] == 0xFF;
}

std::uint16_t LogRecorder::lastRecordingNumber() const
{
    if (start_ == current_ && pageWord_ == kBlockStart)
        return 0;
    const NandMgr* nand = fw().nand.get();
    std::int32_t block = current_;
    int page = pageWord_ - kBlockStart - 1;
    if (page < 0) {
        // The previous good block's last page.
        std::int32_t b = block;
        for (int step = 0; step < kBlocks; ++step) {
            b = b <= kFirstBlock ? kLastBlock : b - 1;
            if (!nand->isBad(b))
                break;
        }
        block = b;
        page = NandMgr::kPagesPerBlock - 1;
    }
    std::array<std::uint8_t, kPage> bytes {};
    if (!nand->readPage(block, page, bytes.data()))
        return 0;
    const auto number = static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
    return number == 0xFFFF ? 0 : number;
}

void LogRecorder::saveEntry(int i)
{
    const std::uint32_t at = LogNvTable + 6u * static_cast<std::uint32_t>(i);
    framWriteU16(at, entries_[static_cast<std::size_t>(i)].firstBlock);
    framWriteU32(at + 2, entries_[static_cast<std::size_t>(i)].position);
}

void LogRecorder::setDefinition(const std::uint8_t* bytes, std::size_t size)
{
    definition_.clear();
    for (std::size_t i = 0; i + 1 < size; i += 2)
        definition_.push_back(static_cast<std::uint16_t>(bytes[i] | (bytes[i + 1] << 8)));
    definitionPos_ = 0;
}

void LogRecorder::start()
{
    if (!supported_ || (status_ & (LogUnusable | LogRecording | LogFull | LogFailed)))
        return;
    const std::uint32_t t = output_util::nowMs();
    recordStart_ = t;
    nextSample_ = 0;
    markerCode_ = (status_ & LogOverflow) ? 6 : (t < 3000 ? 0 : 2);
    markerTime_ = 0;
    if (recordingNumber_ < 0x7FFF)
        ++recordingNumber_;
    for (Buffer& b : buffers_) {
        b.empty();
        b.events[0] = static_cast<std::uint8_t>(recordingNumber_);
        b.events[1] = static_cast<std::uint8_t>(recordingNumber_ >> 8);
    }
    filling_ = 0;
    overflowFill_ = 0;
    pageReady_ = false;
    definitionPos_ = 0;
    entryIndex_ = kEntries - 1;
    for (int i = 0; i < kEntries; ++i)
        if (entries_[static_cast<std::size_t>(i)].firstBlock == kNoBlock) {
            entryIndex_ = i;
            break;
        }
    markersSincePage_ = 0;
    firstPageWritten_ = false;
    status_ = static_cast<std::uint16_t>((status_ | LogRecording) & ~(LogOverflow | LogStopped));
    headerPending_ = true;
}

void LogRecorder::stop()
{
    status_ = static_cast<std::uint16_t>((status_ & ~LogRecording) | LogStopped);
}

void LogRecorder::setMarker(std::uint8_t code, std::uint32_t timeMs)
{
    markerCode_ = code;
    markerTime_ = timeMs;
}

void LogRecorder::addEvent(const std::uint8_t* record)
{
    Buffer& b = buffers_[static_cast<std::size_t>(filling_)];
    std::memcpy(b.events.data() + b.eventLength, record, kEventSize);
    b.eventLength += kEventSize;
}

void LogRecorder::writeMarker(std::uint32_t t)
{
    const Buffer& b = buffers_[static_cast<std::size_t>(filling_)];
    if (b.eventLength + b.fill + 14 < kPage) {
        TimeValue time;
        if (const SystemClock* clock = fw().clock)
            time = clock->shownTime;
        std::uint8_t record[kEventSize] = { markerCode_, time.year, time.month, time.day, time.hours, time.minutes,
            time.hundredths, time.seconds };
        put32(record + 8, sinceStart(markerTime_ ? markerTime_ : t));
        addEvent(record);
        if (markerCode_ > kLapMarkerLimit)
            ++markersSincePage_;
        markerCode_ = 255;
    }
    markerTime_ = 0;
}

void LogRecorder::writeHeader(std::uint32_t t)
{
    const Buffer& b = buffers_[static_cast<std::size_t>(filling_)];
    if (b.eventLength + b.fill + 14 >= kPage)
        return;
    std::uint8_t record[kEventSize] = { kHeaderEvent, 0, 0, 0, 0, wrapCount_, 0, 0 };
    put32(record + 8, sinceStart(t));
    addEvent(record);
    headerPending_ = false;
}

bool LogRecorder::appendWord(std::uint16_t word)
{
    if (status_ & LogOverflow) {
        if (overflowFill_ + 2 > kPage) {
            status_ = static_cast<std::uint16_t>((status_ & ~LogRecording) | LogStopped);
            return false;
        }
        overflow_[static_cast<std::size_t>(overflowFill_++)] = static_cast<std::uint8_t>(word);
        overflow_[static_cast<std::size_t>(overflowFill_++)] = static_cast<std::uint8_t>(word >> 8);
        return true;
    }
    Buffer& b = buffers_[static_cast<std::size_t>(filling_)];
    b.data[static_cast<std::size_t>(b.fill++)] = static_cast<std::uint8_t>(word);
    b.data[static_cast<std::size_t>(b.fill++)] = static_cast<std::uint8_t>(word >> 8);
    if (b.eventLength + 2 + b.fill >= kPage) {
        b.complete = true;
        Buffer& other = buffers_[static_cast<std::size_t>(1 - filling_)];
        if (other.complete) {
            status_ |= LogOverflow;
        } else {
            filling_ = 1 - filling_;
            headerPending_ = true;
        }
    }
    return true;
}

std::vector<std::uint16_t> LogRecorder::itemWords(std::uint16_t item, std::uint32_t t) const
{
    const int cls = item >> 8;
    const int index = item & 0xFF;
    const Firmware& f = fw();
    const DataMgr* data = f.dataMgr.get();
    switch (cls) {
    case 0x01:
        return { data && index <= 8 ? data->analogue.values[static_cast<std::size_t>(index)] : kFilled };
    case 0x02: {
        if (index > 1)
            return { kFilled };
        const double v = simulatedInputs().reals[static_cast<std::size_t>(index)];
        return { v > 65535.0 ? std::uint16_t(0xFFFF) : truncatedLow16(v) };
    }
    case 0x03:
        return { data ? data->logged[static_cast<std::size_t>(index)] : std::uint16_t(0) };
    case 0x07:
        switch (index) {
        case 0:
            return { static_cast<std::uint16_t>(t) };
        case 1:
            return { static_cast<std::uint16_t>(nextSample_) };
        case 2:
            return { current_ };
        case 3:
            return { static_cast<std::uint16_t>(pageWord_ - kBlockStart) };
        case 4:
            return { status_ };
        default:
            return { kFilled };
        }
    case 0x08:
    case 0x09: {
        std::uint16_t value = 0;
        std::uint32_t time = 0;
        if (const ZururDataMgr* zurur = f.zurur[static_cast<std::size_t>(cls - 0x08)].get())
            if (!zurur->channelValue(index, value, time))
                value = 0;
        return { value };
    }
    default:
        break;
    }
    if ((cls & 0xF8) == 0x10) {
        std::vector<std::uint16_t> words;
        const int n = ((cls & 7) + 1) / 2;
        for (int w = 0; w < n; ++w) {
            const auto& block = data ? data->blocks[static_cast<std::size_t>(index)] : std::array<std::uint8_t, 8> {};
            words.push_back(static_cast<std::uint16_t>(block[2 * std::size_t(w)] | (block[2 * std::size_t(w) + 1] << 8)));
        }
        return words;
    }
    if ((cls & 0xF8) == 0x30) {
        const int n = cls & 7;
        std::uint32_t value = 0;
        if (f.gps)
            f.gps->valueInt(index, n + 1, value);
        std::vector<std::uint16_t> words;
        const int count = (n + 1) / 2;
        // Words past the 32-bit value are written as 0.
        for (int w = 0; w < count; ++w)
            words.push_back(w == 0 ? static_cast<std::uint16_t>(value) : w == 1 ? static_cast<std::uint16_t>(value >> 16) : 0);
        return words;
    }
    return { kFilled };
}

void LogRecorder::sampleGroup(std::uint32_t t)
{
    if (definition_.empty() || definition_[0] == 0xFFFF)
        return;
    if (definitionPos_ >= definition_.size())
        definitionPos_ = 0;
    bool dropping = false;
    while (definitionPos_ < definition_.size()) {
        const std::uint16_t item = definition_[definitionPos_++];
        if ((item & 0xFF) == 0xFF)
            break;
        if (dropping)
            continue;
        for (std::uint16_t word : itemWords(item, t))
            if (!appendWord(word)) {
                // The overflow area is full: the rest of the group is dropped.
                dropping = true;
                break;
            }
    }
    if (definitionPos_ >= definition_.size() || definition_[definitionPos_] == 0xFFFF)
        definitionPos_ = 0;
}

void LogRecorder::sample(std::uint32_t t)
{
    if (!(status_ & LogRecording) || (status_ & LogOverflow))
        return;
    if (markerCode_ != 255)
        writeMarker(t);
    else
        markerTime_ = 0;
    if (headerPending_ && loopLogging_)
        writeHeader(t);
    if (sinceStart(t) >= nextSample_) {
        nextSample_ += period_;
        sampleGroup(t);
    }
}

void LogRecorder::writePages()
{
    if ((status_ & LogOverflow) && (status_ & LogStopped)) {
        start();
        return;
    }
    Buffer& other = buffers_[static_cast<std::size_t>(1 - filling_)];
    if (other.complete && !pageReady_) {
        other.events[static_cast<std::size_t>(other.eventLength)] = 0xFF;
        other.events[static_cast<std::size_t>(other.eventLength) + 1] = 0xFF;
        const int eventBytes = other.eventLength + 2;
        std::memcpy(page_.data(), other.events.data(), static_cast<std::size_t>(eventBytes));
        const int dataBytes = std::min(other.fill, kPage - eventBytes);
        std::memcpy(page_.data() + eventBytes, other.data.data(), static_cast<std::size_t>(dataBytes));
        std::fill(page_.begin() + eventBytes + dataBytes, page_.end(), 0xFF);
        pageReady_ = true;
        other.empty();
        if (status_ & LogOverflow) {
            std::memcpy(other.data.data(), overflow_.data(), static_cast<std::size_t>(overflowFill_));
            other.fill = overflowFill_;
            overflowFill_ = 0;
            filling_ = 1 - filling_;
            status_ = static_cast<std::uint16_t>(status_ & ~LogOverflow);
            markerCode_ = 5;
            headerPending_ = true;
        }
    }
    if (!pageReady_ || (current_ & kFullMark))
        return;
    const NandMgr* nand = fw().nand.get();
    const int page = pageWord_ - kBlockStart;
    if (!nand || !nand->writePage(current_, page, page_.data()))
        return;
    pageReady_ = false;
    if (entryIndex_ >= 0) {
        Entry& e = entries_[static_cast<std::size_t>(entryIndex_)];
        if (!firstPageWritten_) {
            e.firstBlock = current_;
            e.position = static_cast<std::uint32_t>(page) << 26;
            entryDirty_ = true;
            firstPageWritten_ = true;
        }
        const std::uint32_t pages = ((e.position >> 8) & 0x3FFFF) + 1;
        const std::uint32_t markers = std::min<std::uint32_t>((e.position & 0xFF) + static_cast<std::uint32_t>(markersSincePage_), 255);
        e.position = (e.position & 0xFC000000u) | ((pages & 0x3FFFF) << 8) | markers;
        wordDirty_ = true;
    }
    markersSincePage_ = 0;
    advancePage();
}

void LogRecorder::advancePage()
{
    ++pageWord_;
    positionDirty_ = true;
    if (pageWord_ - kBlockStart < NandMgr::kPagesPerBlock)
        return;
    std::int32_t next = 0;
    if (!blockAfter(current_, next) || next == start_) {
        // Older data would be overwritten: the log is full.
        current_ = static_cast<std::uint16_t>(current_ | kFullMark);
        status_ = static_cast<std::uint16_t>((status_ & ~LogRecording) | LogFull);
        return;
    }
    current_ = static_cast<std::uint16_t>(next);
    pageWord_ = kBlockStart;
    if (loopLogging_)
        eraseRequested_ = true;
}

void LogRecorder::savePosition()
{
    if (entryDirty_ && entryIndex_ >= 0) {
        saveEntry(entryIndex_);
    } else if (wordDirty_ && entryIndex_ >= 0) {
        framWriteU32(LogNvTable + 6u * static_cast<std::uint32_t>(entryIndex_) + 2,
            entries_[static_cast<std::size_t>(entryIndex_)].position);
    }
    entryDirty_ = wordDirty_ = false;
    if (positionDirty_) {
        framWriteU16(LogNvCurrent, current_);
        framWriteU16(LogNvPageWord, pageWord_);
        positionDirty_ = false;
    }
}

void LogRecorder::eraseAhead()
{
    const NandMgr* nand = fw().nand.get();
    if (!nand)
        return;
    if (pendingErase_ >= 0) {
        if (nand->eraseBlockChecked(pendingErase_)) {
            trim(pendingErase_);
            pendingErase_ = -1;
        }
        return;
    }
    if (!eraseRequested_)
        return;
    eraseRequested_ = false;
    std::int32_t next = 0, afterNext = 0;
    if (!blockAfter(current_ & ~kFullMark, next) || !blockAfter(next, afterNext) || afterNext != start_)
        return;
    const std::int32_t freed = start_;
    std::int32_t newStart = 0;
    if (!blockAfter(start_, newStart))
        return;
    start_ = static_cast<std::uint16_t>(newStart);
    framWriteU16(LogNvStart, start_);
    if (freed == ringStart_) {
        ++wrapCount_;
        framWriteByte(LogNvWrapCount, wrapCount_);
        status_ |= LogWrapped;
    }
    if (nand->eraseBlockChecked(freed))
        trim(freed);
    else
        pendingErase_ = freed;
}

void LogRecorder::trim(std::int32_t erased)
{
    while (entries_[0].firstBlock == erased) {
        Entry& oldest = entries_[0];
        const std::uint32_t pages = (oldest.position >> 8) & 0x3FFFF;
        if (pages > 64) {
            oldest.firstBlock = start_;
            oldest.position = (oldest.position & 0xFC0000FFu) | (((pages - 64) & 0x3FFFF) << 8);
            saveEntry(0);
            return;
        }
        for (int i = 0; i + 1 < kEntries; ++i)
            entries_[static_cast<std::size_t>(i)] = entries_[static_cast<std::size_t>(i + 1)];
        entries_[kEntries - 1] = Entry {};
        for (int i = 0; i < kEntries; ++i)
            saveEntry(i);
        // The recording being written moves down with the others; one that was removed has no entry.
        if (entryIndex_ > 0)
            --entryIndex_;
        else if (entryIndex_ == 0)
            entryIndex_ = -1;
    }
}

std::uint32_t LogRecorder::capacityKiB() const { return supported_ ? kCapacityKiB : 0; }

std::uint32_t LogRecorder::freeKiB() const
{
    if (!supported_ || (current_ & kFullMark))
        return 0;
    const int blocks = current_ >= start_ ? start_ - current_ + kBlocks : start_ - current_;
    return static_cast<std::uint32_t>(blocks) * 128u;
}

} // namespace displaysim
