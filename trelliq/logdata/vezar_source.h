// zdm::LogDataSourceVEZar, the data source of VEZar files: a thin adapter over the record file that
// lends each sample read a cursor of its own, so many threads read at once. Read-only: nothing of
// a VEZar file can be saved.
#pragma once

#include "trelliq/logdata/log_data_source.h"
#include "trelliq/logdata/vezar_record_file.h"

namespace zdm {

class LogDataSourceVEZar : public LogDataSource
{
public:
    explicit LogDataSourceVEZar(LogDataSourceHost* host = nullptr);
    ~LogDataSourceVEZar() override;

    bool isStreamed() override;
    vork::String userText() override;
    vork::String notesXml() override;
    void setUserText(const vork::String& text) override;
    void setNotesXml(const vork::String& text) override;
    void setLoggerVersion(const vork::String& text) override;
    void setLoggerSerial(const vork::String& text) override;
    /// False with "Cannot save VEZar files.".
    bool save(vork::String& error, const vork::String& path) override;
    void storeMathDefinition(LogChannelInfoConstPtr definition) override;
    /// Cell channelIndex of the records from the block's start index; nextIndex is the record after
    /// the last one read. Throws vork::WinApiException when a window cannot be mapped and
    /// vork::EReadError when the file was cut short.
    std::uint64_t readSamples(std::uint64_t channelIndex, SampleBlock& block, std::uint64_t& nextIndex) override;
    /// The last record at or before the time (a negative time counts as 0); false when closed.
    bool findSample(std::uint64_t channelIndex, std::int64_t time, std::uint64_t& index) override;
    /// The record's time; the last record's at or past the end; 0 when closed.
    std::int64_t sampleTime(std::uint64_t channelIndex, std::uint64_t index) override;
    bool channelQuery(LogChannel* channel, std::int64_t& a, std::int64_t& b) override;
    std::int64_t endTime(LogChannel* channel) override;
    bool extractSetup(const vork::String& target) override;
    /// Under the write lock: false when closed, else the extractor's result.
    bool exportData(const LogExtractRequest& request, const LogProgressCallback& progress,
        const std::atomic<bool>* running) override;
    /// The open file's extension with its dot; ".vezar" without a file.
    vork::String fileExtension() override;
    /// Failures become the error text; nothing is thrown.
    bool openFile(const vork::String& path, vork::String& error, SourceWriteLock& guard) override;
    void closeFile(SourceWriteLock& guard) override;
    void info(LogDataSourceInfo& record) override;
    LogChannelInfoConstPtr channelRecord(std::uint64_t index) override;
    LogChannelInfoConstPtr channelDefinition(std::uint64_t index) override;
    LogChannelInfoConstPtr mathDefinition(std::uint64_t index) override;
    vork::RCPtr<LogSensorInfo> output(std::uint64_t index) override;

    /// Cursors of the pool: free ones and lent ones.
    std::size_t freeCursors();
    std::size_t lentCursors();

private:
    /// Lends a cursor attached to the file for one operation; gives it back also on an exception.
    class Lease;

    VEZarRecordFile file_;
    vork::Mutex poolLock_;
    VEZarCursorPool pool_;
};

} // namespace zdm
