// The global maths source: no file, no samples of its own.
#include "trelliq/logdata/global_source.h"

#include "trelliq/logdata/log_sensor_info.h"
#include "vork/base/format.h"

namespace zdm {

LogDataSourceGlobal::LogDataSourceGlobal(LogDataSourceHost* host)
    : LogDataSource(host)
{
    // Marked global here, before openFile can run, so the mark is already in place when the
    // channels are built.
    setGlobal(true);
}

LogDataSourceGlobal::~LogDataSourceGlobal() = default;

bool LogDataSourceGlobal::isStreamed()
{
    return false;
}

vork::String LogDataSourceGlobal::userText()
{
    return vork::String();
}

vork::String LogDataSourceGlobal::notesXml()
{
    return vork::String();
}

void LogDataSourceGlobal::setUserText(const vork::String&) { }
void LogDataSourceGlobal::setNotesXml(const vork::String&) { }
void LogDataSourceGlobal::setLoggerVersion(const vork::String&) { }
void LogDataSourceGlobal::setLoggerSerial(const vork::String&) { }

bool LogDataSourceGlobal::save(vork::String& error, const vork::String&)
{
    // The path is ignored; the caller gets a reason as well as the false result.
    error = vork::translate("Cannot save global maths data source");
    return false;
}

void LogDataSourceGlobal::storeMathDefinition(LogChannelInfoConstPtr) { }

std::uint64_t LogDataSourceGlobal::readSamples(std::uint64_t, SampleBlock&, std::uint64_t& nextIndex)
{
    // Nothing is read, so the next index is 0 whatever start index the block carries.
    nextIndex = 0;
    return 0;
}

bool LogDataSourceGlobal::findSample(std::uint64_t, std::int64_t, std::uint64_t& index)
{
    // The index is written even though nothing is found, so the caller's variable has a defined
    // value.
    index = 0;
    return false;
}

std::int64_t LogDataSourceGlobal::sampleTime(std::uint64_t, std::uint64_t)
{
    return 0;
}

bool LogDataSourceGlobal::channelQuery(LogChannel*, std::int64_t&, std::int64_t&)
{
    // Both output values are left untouched, so they carry no result after this false.
    return false;
}

std::int64_t LogDataSourceGlobal::endTime(LogChannel*)
{
    return 0;
}

bool LogDataSourceGlobal::extractSetup(const vork::String&)
{
    return false;
}

bool LogDataSourceGlobal::exportData(const LogExtractRequest&, const LogProgressCallback&, const std::atomic<bool>*)
{
    // Returns before any work: progress is not called and the running flag is not read.
    return false;
}

vork::String LogDataSourceGlobal::fileExtension()
{
    return vork::String();
}

bool LogDataSourceGlobal::openFile(const vork::String&, vork::String& error, SourceWriteLock&)
{
    // Opening has no failing path here, so error text left by an earlier attempt is cleared.
    error = vork::String();
    storedMarkers_.clear();
    publishMarkers(storedMarkers_);
    buildChannels();
    rebuildIndex();
    computeLaps();
    return true;
}

void LogDataSourceGlobal::closeFile(SourceWriteLock&) { }

void LogDataSourceGlobal::info(LogDataSourceInfo& record)
{
    // With the end time 0, InternalChannel::makeInfo gives an internal channel of this source a
    // sample count of 0, so it exists but is empty. The zero counts match the null results of the
    // record and definition lookups below.
    record.channelRecords = 0;
    record.channelDefinitions = 0;
    record.outputs = 0;
    record.mathDefinitions = 0;
    record.endTime = 0;
    record.lapMarkerKind = 255;
    record.flag = 1;
}

LogChannelInfoConstPtr LogDataSourceGlobal::channelRecord(std::uint64_t)
{
    return nullptr;
}

LogChannelInfoConstPtr LogDataSourceGlobal::channelDefinition(std::uint64_t)
{
    return nullptr;
}

LogChannelInfoConstPtr LogDataSourceGlobal::mathDefinition(std::uint64_t)
{
    return nullptr;
}

vork::RCPtr<LogSensorInfo> LogDataSourceGlobal::output(std::uint64_t)
{
    return nullptr;
}

void LogDataSourceGlobal::setDataCached(bool) { }

void LogDataSourceGlobal::storeLapMarkerKind(std::uint8_t) { }

} // namespace zdm
