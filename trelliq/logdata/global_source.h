// zdm::LogDataSourceGlobal, the data source of maths that needs no logged data: no file, only the
// internal channels and the global maths channels its host hands in. Every file operation is empty
// or refused.
#pragma once

#include "trelliq/logdata/log_data_source.h"

namespace zdm {

class LogDataSourceGlobal : public LogDataSource
{
public:
    /// A source whose maths sets take the global programs.
    explicit LogDataSourceGlobal(LogDataSourceHost* host = nullptr);
    ~LogDataSourceGlobal() override;

    bool isStreamed() override;
    vork::String userText() override;
    vork::String notesXml() override;
    void setUserText(const vork::String& text) override;
    void setNotesXml(const vork::String& text) override;
    void setLoggerVersion(const vork::String& text) override;
    void setLoggerSerial(const vork::String& text) override;
    /// False with "Cannot save global maths data source"; the disk is never touched.
    bool save(vork::String& error, const vork::String& path) override;
    void storeMathDefinition(LogChannelInfoConstPtr definition) override;
    std::uint64_t readSamples(std::uint64_t channelIndex, SampleBlock& block, std::uint64_t& nextIndex) override;
    bool findSample(std::uint64_t channelIndex, std::int64_t time, std::uint64_t& index) override;
    std::int64_t sampleTime(std::uint64_t channelIndex, std::uint64_t index) override;
    bool channelQuery(LogChannel* channel, std::int64_t& a, std::int64_t& b) override;
    std::int64_t endTime(LogChannel* channel) override;
    bool extractSetup(const vork::String& target) override;
    bool exportData(const LogExtractRequest& request, const LogProgressCallback& progress,
        const std::atomic<bool>* running) override;
    vork::String fileExtension() override;
    /// Publishes an empty marker set and builds the internal channels; always true.
    bool openFile(const vork::String& path, vork::String& error, SourceWriteLock& guard) override;
    void closeFile(SourceWriteLock& guard) override;
    /// Every count and the end time 0, lap marker kind 255, flag 1.
    void info(LogDataSourceInfo& record) override;
    LogChannelInfoConstPtr channelRecord(std::uint64_t index) override;
    LogChannelInfoConstPtr channelDefinition(std::uint64_t index) override;
    LogChannelInfoConstPtr mathDefinition(std::uint64_t index) override;
    vork::RCPtr<LogSensorInfo> output(std::uint64_t index) override;
    void setDataCached(bool on) override;
    /// Does nothing.
    virtual void storeLapMarkerKind(std::uint8_t kind);
};

} // namespace zdm
