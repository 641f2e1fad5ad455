// A data source over channels held in memory: each a descriptor with its raw samples and, for
// channels with stored times, one time per sample. Channels are added before the source is opened.
#pragma once

#include <vector>

#include "trelliq/logdata/log_data_source.h"

namespace zdm {

class MemoryLogDataSource : public LogDataSource
{
public:
    explicit MemoryLogDataSource(LogDataSourceHost* host = nullptr);
    ~MemoryLogDataSource() override;

    /// Adds a channel: the descriptor's value type and size describe each raw sample (little-endian);
    /// times, when given, hold one time per sample for a variable-rate channel. The descriptor's
    /// sample count is set from the data. Returns the channel's handle. Throws vork::Exception when
    /// the sizes do not fit or the source is open.
    std::uint64_t addData(
        const LogChannelInfoPtr& info, std::vector<std::uint8_t> raw, std::vector<std::int64_t> times = {});
    /// A channel of doubles (type 72) at a fixed period, or at the given times when period is -1.
    std::uint64_t addDoubles(const vork::String& name, std::int64_t period, const std::vector<double>& values,
        std::vector<std::int64_t> times = {});
    /// The end time info reports; without one, the latest end of the channels.
    void setEndTime(std::int64_t time);
    /// Markers the source publishes when it opens.
    void setStoredMarkers(const std::vector<LogDataMarker>& markers);
    /// Makes the next opens fail with this text (empty: they succeed).
    void setOpenError(const vork::String& error);

    bool isStreamed() override;
    vork::String userText() override;
    vork::String notesXml() override;
    void setUserText(const vork::String& text) override;
    void setNotesXml(const vork::String& text) override;
    void setLoggerVersion(const vork::String& text) override;
    void setLoggerSerial(const vork::String& text) override;
    /// Refuses: false with "Cannot save in-memory logs.".
    bool save(vork::String& error, const vork::String& path) override;
    void storeMathDefinition(LogChannelInfoConstPtr definition) override;
    std::uint64_t readSamples(
        std::uint64_t channelIndex, SampleBlock& block, std::uint64_t& nextIndex) override;
    /// Channels of doubles (type 72): a copy of the stored values.
    bool readDoubles(std::uint64_t channelIndex, std::uint64_t start, std::uint64_t n, double* out,
        std::uint64_t& got) override;
    bool findSample(std::uint64_t channelIndex, std::int64_t time, std::uint64_t& index) override;
    std::int64_t sampleTime(std::uint64_t channelIndex, std::uint64_t index) override;
    bool channelQuery(LogChannel* channel, std::int64_t& a, std::int64_t& b) override;
    std::int64_t endTime(LogChannel* channel) override;
    bool extractSetup(const vork::String& target) override;
    /// False: nothing is exported from memory.
    bool exportData(const LogExtractRequest& request, const LogProgressCallback& progress,
        const std::atomic<bool>* running) override;
    vork::String fileExtension() override;
    bool openFile(const vork::String& path, vork::String& error, SourceWriteLock& guard) override;
    void closeFile(SourceWriteLock& guard) override;
    void info(LogDataSourceInfo& record) override;
    LogChannelInfoConstPtr channelRecord(std::uint64_t index) override;
    /// A copy of the channel's descriptor.
    LogChannelInfoConstPtr channelDefinition(std::uint64_t index) override;
    LogChannelInfoConstPtr mathDefinition(std::uint64_t index) override;
    vork::RCPtr<LogSensorInfo> output(std::uint64_t index) override;

private:
    struct Data
    {
        LogChannelInfoConstPtr info;
        std::vector<std::uint8_t> raw;
        std::vector<std::int64_t> times;
        std::uint64_t count = 0;
        std::uint32_t size = 0;
        std::int64_t period = 0;
    };
    std::int64_t endOf(const Data& d) const;

    std::vector<Data> data_;
    std::int64_t endTime_ = -1;
    vork::String openError_;
};

} // namespace zdm
