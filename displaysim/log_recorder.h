// LogRecorder: writes the channels a logger definition names into the log area of the NAND flash as a
// ring of recordings that survives power cycles. Its write position and a table of recordings live in
// the triple-copy non-volatile store. Sampled every millisecond, pages written every 5 ms, position
// saved and blocks erased ahead once per main-loop pass. Records nothing without logging support.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace displaysim {

/// Status flags of the log recorder.
enum LogStatus : std::uint16_t {
    LogUnusable = 0x0001,
    LogRecording = 0x0004,
    LogFull = 0x0008,
    LogWrapped = 0x0020,
    LogWorn = 0x0080,
    LogFailed = 0x0100,
    LogOverflow = 0x0200,
    LogStopped = 0x0400,
};

/// Non-volatile addresses of the log position and the recording table.
enum LogNvAddress : std::uint32_t {
    LogNvStart = 388,
    LogNvCurrent = 390,
    LogNvPageWord = 392,
    LogNvRate = 394,
    LogNvTable = 396,
    LogNvRingStart = 1177,
    LogNvWrapCount = 1179,
};

class LogRecorder
{
public:
    static constexpr std::int32_t kFirstBlock = 449;
    static constexpr std::int32_t kLastBlock = 2047;
    static constexpr std::int32_t kBlocks = 1599;
    static constexpr std::uint32_t kCapacityKiB = 204672;
    static constexpr int kEntries = 128;
    static constexpr int kPage = 2048;
    static constexpr std::uint16_t kNoBlock = 0xFFFF;
    static constexpr std::uint16_t kFilled = 0x5A5A;

    /// Start-up: takes the NAND state, reads the position and formats the log area when it is not.
    LogRecorder();

    void setDefinition(const std::uint8_t* bytes, std::size_t size);
    void setPeriod(int ms) { period_ = static_cast<std::uint16_t>(ms < 1 ? 1 : ms); }
    void setLoopLogging(bool on) { loopLogging_ = on; }
    void start();
    void stop();
    void setMarker(std::uint8_t code, std::uint32_t timeMs);
    /// Every millisecond.
    void sample(std::uint32_t now);
    /// Every 5 ms.
    void writePages();
    /// Once per main-loop pass, before eraseAhead.
    void savePosition();
    void eraseAhead();

    std::uint32_t freeKiB() const;
    std::uint32_t freePercent() const { return freeKiB() * 100 / kCapacityKiB; }
    std::uint32_t capacityKiB() const;
    bool running() const { return (status_ & LogRecording) != 0; }
    bool supported() const { return supported_; }

    std::uint16_t status() const { return status_; }
    std::uint16_t startBlock() const { return start_; }
    std::uint16_t currentBlock() const { return current_; }
    std::uint16_t pageWord() const { return pageWord_; }
    std::uint16_t ringStart() const { return ringStart_; }
    std::uint8_t wrapCount() const { return wrapCount_; }
    std::uint16_t recordingNumber() const { return recordingNumber_; }
    std::uint16_t period() const { return period_; }
    bool loopLogging() const { return loopLogging_; }

    struct Entry
    {
        std::uint16_t firstBlock = kNoBlock;
        std::uint32_t position = 0; ///< first page << 26 | page count << 8 | markers
    };
    const Entry& entry(int i) const { return entries_[static_cast<std::size_t>(i)]; }
    int currentEntry() const { return entryIndex_; }

    /// The words one definition item adds (for tests and the logger gauge's rate).
    std::vector<std::uint16_t> itemWords(std::uint16_t item, std::uint32_t now) const;

private:
    struct Buffer
    {
        std::array<std::uint8_t, kPage> events {};
        int eventLength = 2;
        std::array<std::uint8_t, kPage> data {};
        int fill = 0;
        bool complete = false;
        void empty()
        {
            eventLength = 2;
            fill = 0;
            complete = false;
        }
    };

    bool blockAfter(std::int32_t block, std::int32_t& next) const;
    std::int32_t firstGood() const;
    void format();
    bool pageBlank(std::int32_t block, int page) const;
    void advancePage();
    std::uint16_t lastRecordingNumber() const;
    bool appendWord(std::uint16_t word);
    void addEvent(const std::uint8_t* record);
    void writeMarker(std::uint32_t now);
    void writeHeader(std::uint32_t now);
    void sampleGroup(std::uint32_t now);
    void trim(std::int32_t erased);
    void saveEntry(int i);
    std::uint32_t sinceStart(std::uint32_t t) const { return t - recordStart_; }

    bool supported_ = false;
    std::uint16_t status_ = 0;
    std::uint8_t markerCode_ = 255;
    std::uint32_t markerTime_ = 0;
    std::uint16_t recordingNumber_ = 0;
    std::vector<std::uint16_t> definition_;
    std::size_t definitionPos_ = 0;
    std::uint16_t start_ = 0;
    std::uint16_t ringStart_ = 0;
    std::uint16_t current_ = 0;
    std::uint16_t pageWord_ = 0x8000;
    std::uint8_t wrapCount_ = 0;
    std::uint32_t recordStart_ = 0;
    std::uint32_t nextSample_ = 0;
    std::uint16_t period_ = 10;
    bool loopLogging_ = false;
    bool eraseRequested_ = false;
    std::int32_t pendingErase_ = -1;
    std::array<Buffer, 2> buffers_ {};
    int filling_ = 0;
    std::array<std::uint8_t, kPage> overflow_ {};
    int overflowFill_ = 0;
    std::array<std::uint8_t, kPage> page_ {};
    std::array<Entry, kEntries> entries_ {};
    int entryIndex_ = -1;
    int markersSincePage_ = 0;
    bool entryDirty_ = false;
    bool wordDirty_ = false;
    bool positionDirty_ = false;
    bool headerPending_ = false;
    bool pageReady_ = false;
    bool firstPageWritten_ = false;
};

} // namespace displaysim
