// zdm::LogDataSourceStf, the data source of native log files: the file's outputs are its data
// channels, read through lent reader handles; notes, metadata, maths definitions and saving go to
// the log file object under the source's lock. Channel data copied into memory draws on one
// budget shared by every such source of the process.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "trelliq/logdata/log_data_source.h"
#include "trelliq/logdata/stf_file.h"
#include "trelliq/logdata/stf_reader.h"

namespace zdm {

class LogDataSourceStf : public LogDataSource
{
public:
    /// The bytes of channel data all sources of the process may hold in memory.
    static constexpr std::uint64_t kMemoryBudget = 268435456;

    explicit LogDataSourceStf(LogDataSourceHost* host = nullptr);
    ~LogDataSourceStf() override;

    bool isStreamed() override;
    vork::String userText() override;
    vork::String notesXml() override;
    void setUserText(const vork::String& text) override;
    void setNotesXml(const vork::String& text) override;
    void setLoggerVersion(const vork::String& text) override;
    void setLoggerSerial(const vork::String& text) override;
    /// To path, or the file's own path when path is empty. False with "Invalid filename" without
    /// either, "'%0' is read only." for a read-only target (left untouched), else "Failed to save
    /// '%0'" or the text of what was thrown.
    bool save(vork::String& error, const vork::String& path) override;
    /// A deep copy goes into the file's maths library and gets a store item of its own.
    void storeMathDefinition(LogChannelInfoConstPtr definition) override;
    std::uint64_t readSamples(std::uint64_t channelIndex, SampleBlock& block, std::uint64_t& nextIndex) override;
    bool findSample(std::uint64_t channelIndex, std::int64_t time, std::uint64_t& index) override;
    std::int64_t sampleTime(std::uint64_t channelIndex, std::uint64_t index) override;
    bool channelQuery(LogChannel* channel, std::int64_t& a, std::int64_t& b) override;
    std::int64_t endTime(LogChannel* channel) override;
    bool extractSetup(const vork::String& target) override;
    bool exportData(const LogExtractRequest& request, const LogProgressCallback& progress,
        const std::atomic<bool>* running) override;
    /// The extension of the file's path with its dot; ".stf" when it has none.
    vork::String fileExtension() override;
    bool storeFlagA() override;
    /// Whether the log is linked to an installed ECU description.
    bool hasLinkedObject() override;
    bool storeQuery() override;
    bool storeFlagB() override;
    bool saveNotes(const vork::String& path, vork::String& error) override;
    bool loadCalibration(std::uint32_t a, vork::String* error, std::uint32_t b) override;
    /// A copy of the open log's ECU identity; empty when it names no ECU or nothing is open.
    vorkcom::EcuIdentity fileEntries() override;
    /// The open log's access list.
    SetupAclInterface* accessControl() override;
    bool openFile(const vork::String& path, vork::String& error, SourceWriteLock& guard) override;
    void closeFile(SourceWriteLock& guard) override;
    void info(LogDataSourceInfo& record) override;
    LogChannelInfoConstPtr channelRecord(std::uint64_t index) override;
    /// A copy of output index's info with its sample source's rate and sample count.
    LogChannelInfoConstPtr channelDefinition(std::uint64_t index) override;
    LogChannelInfoConstPtr mathDefinition(std::uint64_t index) override;
    vork::RCPtr<LogSensorInfo> output(std::uint64_t index) override;
    /// Copies streamed channel data into memory while the process budget allows (on), or frees
    /// the copies and returns their bytes to the budget (off).
    void setDataCached(bool on) override;
    /// Off: the whole file is read into memory and the idle handles are dropped.
    void setStreamed(bool on) override;

    /// The log file; callers hold the source's lock while they use it.
    stf::File& file() { return file_; }
    /// The lap marker kind of the log.
    std::uint8_t lapMarkerKind() const { return lapMarkerKind_; }
    void storeLapMarkerKind(std::uint8_t kind);
    /// Publishes the stored markers, converted, in time order.
    void setStoredMarkers(const std::vector<stf::StoredMarker>& stored);
    static LogDataMarker convertMarker(const stf::StoredMarker& stored);

    std::size_t idleHandles() { return pool_.idleCount(poolLock_); }
    std::size_t handlesInUse() { return pool_.inUseCount(poolLock_); }
    bool streamsAllowed() const { return streamsAllowed_.load(); }

    /// Bytes of channel data copied into memory by every source of the process.
    static std::uint64_t cachedBytes();
    /// The process budget (kMemoryBudget unless changed); tests lower it.
    static std::uint64_t memoryBudget();
    static void setMemoryBudget(std::uint64_t bytes);

private:
    /// Publishes the stored markers, converted, in time order; the write lock is held.
    void publishStoredMarkers(const std::vector<stf::StoredMarker>& stored);
    /// Returns every memory copy's bytes to the budget and frees the copies.
    void dropMemoryCopies();

    stf::File file_;
    vork::Mutex poolLock_;
    StfReaderPool pool_ { 0, 1 };
    std::atomic<bool> streamsAllowed_ { true };
    StfReaderContext context_ { file_, pool_, poolLock_, streamsAllowed_ };
};

} // namespace zdm
