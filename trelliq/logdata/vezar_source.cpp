// The VEZar data source: slots over the record file, a lent cursor per read.
#include "trelliq/logdata/vezar_source.h"

#include <stdexcept>

#include "trelliq/logdata/log_sensor_info.h"
#include "trelliq/logdata/sample_block.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/files/paths.h"

namespace zdm {

// The read methods declare a Lease after their shared guard, so it is destroyed first: the cursor
// is back in the pool before the source lock is let go.
class LogDataSourceVEZar::Lease
{
public:
    explicit Lease(LogDataSourceVEZar& source)
        : source_(source)
        , cursor_(source.pool_.acquire(source.poolLock_))
    {
        cursor_->attach(&source.file_);
    }
    ~Lease() { source_.pool_.release(cursor_, source_.poolLock_); }
    // A copy would release the same cursor twice.
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    VEZarCursor& operator*() const { return *cursor_; }
    VEZarCursor* operator->() const { return cursor_; }

private:
    LogDataSourceVEZar& source_;
    VEZarCursor* cursor_;
};

LogDataSourceVEZar::LogDataSourceVEZar(LogDataSourceHost* host)
    : LogDataSource(host)
{
}

LogDataSourceVEZar::~LogDataSourceVEZar()
{
    // Cursors unmap their windows before the file goes.
    pool_.takeAll(poolLock_).clear();
}

bool LogDataSourceVEZar::isStreamed()
{
    return true;
}

vork::String LogDataSourceVEZar::userText()
{
    return vork::String();
}

vork::String LogDataSourceVEZar::notesXml()
{
    return vork::String();
}

void LogDataSourceVEZar::setUserText(const vork::String&) { }
void LogDataSourceVEZar::setNotesXml(const vork::String&) { }
void LogDataSourceVEZar::setLoggerVersion(const vork::String&) { }
void LogDataSourceVEZar::setLoggerSerial(const vork::String&) { }

bool LogDataSourceVEZar::save(vork::String& error, const vork::String&)
{
    error = vork::translate("Cannot save VEZar files.");
    return false;
}

void LogDataSourceVEZar::storeMathDefinition(LogChannelInfoConstPtr) { }

std::uint64_t LogDataSourceVEZar::readSamples(std::uint64_t channelIndex, SampleBlock& block, std::uint64_t& nextIndex)
{
    // Shared is enough because each read moves only its own cursor; exportData() takes the same
    // lock exclusively.
    vork::RwMutexSharedGuard guard(sourceLock());
    // On this early return nextIndex keeps whatever the caller put in it; only a return value of 0
    // tells that nothing was read.
    if (!file_.isOpen() || channelIndex >= file_.channels().size())
        return 0;
    Lease cursor(*this);
    cursor->seekRecord(block.startIndex);
    const std::uint64_t got = cursor->read(std::uint32_t(channelIndex), block);
    nextIndex = cursor->index();
    return got;
}

// The channel index is ignored because the position found is a record, and a record holds a cell
// of every channel. sampleTime() ignores it for the same reason.
bool LogDataSourceVEZar::findSample(std::uint64_t, std::int64_t time, std::uint64_t& index)
{
    vork::RwMutexSharedGuard guard(sourceLock());
    if (!file_.isOpen())
        return false;
    Lease cursor(*this);
    cursor->seekTime(time < 0 ? 0 : time);
    index = cursor->index();
    return true;
}

std::int64_t LogDataSourceVEZar::sampleTime(std::uint64_t, std::uint64_t index)
{
    vork::RwMutexSharedGuard guard(sourceLock());
    if (!file_.isOpen())
        return 0;
    Lease cursor(*this);
    cursor->seekRecord(index);
    return cursor->time();
}

bool LogDataSourceVEZar::channelQuery(LogChannel*, std::int64_t&, std::int64_t&)
{
    return false;
}

std::int64_t LogDataSourceVEZar::endTime(LogChannel*)
{
    vork::RwMutexSharedGuard guard(sourceLock());
    return file_.isOpen() ? file_.lastTime() : 0;
}

bool LogDataSourceVEZar::extractSetup(const vork::String&)
{
    return false;
}

bool LogDataSourceVEZar::exportData(
    const LogExtractRequest& request, const LogProgressCallback& progress, const std::atomic<bool>* running)
{
    // The exclusive lock keeps sample reads out until the export ends, so a long export holds up
    // every reader.
    vork::RwMutexExclusiveGuard guard(sourceLock());
    if (!file_.isOpen())
        return false;
    return file_.exportRange(request, progress, running);
}

vork::String LogDataSourceVEZar::fileExtension()
{
    vork::RwMutexSharedGuard guard(sourceLock());
    if (file_.path().empty())
        return vork::String(".vezar");
    return vork::extensionOf(file_.path());
}

bool LogDataSourceVEZar::openFile(const vork::String& path, vork::String& error, SourceWriteLock&)
{
    clearActiveWhenSuspended();
    // Cursors hold mapped windows of the file opened before, so they are destroyed before file_ is
    // opened on another path.
    pool_.takeAll(poolLock_).clear();
    bool ok = false;
    try {
        ok = file_.open(path);
    } catch (const vork::Exception& e) {
        error = e.message();
        return false;
    } catch (const std::runtime_error& e) {
        error = vork::String(e.what());
        return false;
    }
    // open() can also fail without throwing; the caller then gets this general text. Each failure
    // returns before the markers, channels and laps below are touched.
    if (!ok) {
        error = vork::translate("Failed to open file");
        return false;
    }
    // An empty list is published so that markers of a file opened earlier do not stay visible.
    storedMarkers_.clear();
    publishMarkers(storedMarkers_);
    buildChannels();
    rebuildIndex();
    computeLaps();
    lapMarkerKind_ = 32;
    storedLapMarkerKind_ = 32;
    return true;
}

void LogDataSourceVEZar::closeFile(SourceWriteLock&)
{
    // Free cursors go before the file, the same order as in the destructor and openFile().
    pool_.takeFree(poolLock_).clear();
    file_.close();
}

void LogDataSourceVEZar::info(LogDataSourceInfo& record)
{
    const std::uint64_t channels = file_.channels().size();
    // Records and definitions have the same count because channelRecord() and channelDefinition()
    // both index file_.channels().
    record.channelRecords = channels;
    record.channelDefinitions = channels;
    record.outputs = 0;
    record.endTime = file_.lastTime();
    record.lapMarkerKind = lapMarkerKind_;
}

LogChannelInfoConstPtr LogDataSourceVEZar::channelRecord(std::uint64_t index)
{
    // This hands out the file's own description, while channelDefinition() makes a new one without
    // children. Both give null for an index at or past the end.
    return index < file_.channels().size() ? file_.channels()[index] : nullptr;
}

LogChannelInfoConstPtr LogDataSourceVEZar::channelDefinition(std::uint64_t index)
{
    if (index >= file_.channels().size())
        return nullptr;
    return file_.channels()[index]->cloneWithoutChildren();
}

LogChannelInfoConstPtr LogDataSourceVEZar::mathDefinition(std::uint64_t)
{
    return nullptr;
}

vork::RCPtr<LogSensorInfo> LogDataSourceVEZar::output(std::uint64_t)
{
    return nullptr;
}

std::size_t LogDataSourceVEZar::freeCursors()
{
    // The pool's counters take no lock argument, unlike its lending calls, so the mutex is held
    // here while other threads may be borrowing.
    vork::MutexLocker hold(poolLock_);
    return pool_.freeCount();
}

std::size_t LogDataSourceVEZar::lentCursors()
{
    vork::MutexLocker hold(poolLock_);
    return pool_.usedCount();
}

} // namespace zdm
