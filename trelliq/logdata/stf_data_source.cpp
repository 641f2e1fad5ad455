// The native log data source: slots over the log file object, reads through lent handles.
#include "trelliq/logdata/stf_data_source.h"

#include <algorithm>
#include <stdexcept>

#include "calbrin/calbrin.h"
#include "trelliq/logdata/sample_block.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/files/paths.h"

namespace zdm {

namespace {

/// The process-wide count of channel bytes copied into memory and its limit.
struct MemoryBudget
{
    // One lock guards both numbers, so the test and the addition in reserve() are a single step.
    // Two sources filling copies at once cannot both take the last free bytes.
    vork::Mutex lock;
    std::uint64_t used = 0;
    std::uint64_t limit = LogDataSourceStf::kMemoryBudget;

    /// Adds bytes when they fit under the limit.
    bool reserve(std::uint64_t bytes)
    {
        vork::MutexLocker hold(lock);
        // The second test catches a sum that wraps past 64 bits and would otherwise look small
        // enough. With a limit of 100 and 80 in use, 20 more bytes fit and 21 are refused, leaving
        // used unchanged.
        if (used + bytes > limit || used + bytes < used)
            return false;
        used += bytes;
        return true;
    }
    void give(std::uint64_t bytes)
    {
        vork::MutexLocker hold(lock);
        // Clamped at zero: used is unsigned, so taking away more than it holds would wrap to a
        // huge count and later reservations would fail.
        used -= std::min(used, bytes);
    }
};

MemoryBudget& budget()
{
    // Built on first use and shared by all callers; the language runs this initialisation once
    // even when threads race to it.
    static MemoryBudget instance;
    return instance;
}

bool isVariableRate(std::int64_t period)
{
    // Neither value can serve as a step to multiply or divide by, so findSample() and sampleTime()
    // turn to the reader's own lookup for these periods.
    return period == -1 || period == -3;
}

bool dateExists(int year, int month, int day)
{
    static const int days[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    // The month must pass this test before it indexes days[] below.
    if (year < 1400 || year > 9999 || month < 1 || month > 12 || day < 1)
        return false;
    // 2024 and 2000 are leap years and 1900 is not, so 29 February passes for the first two only.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= days[month - 1] + (month == 2 && leap ? 1 : 0);
}

} // namespace

LogDataSourceStf::LogDataSourceStf(LogDataSourceHost* host)
    : LogDataSource(host)
{
}

LogDataSourceStf::~LogDataSourceStf()
{
    // The budget outlives this source, so the bytes go back here; otherwise they would stay
    // counted and shrink what other sources can cache.
    dropMemoryCopies();
    releaseIdleHandles(context_);
}

bool LogDataSourceStf::isStreamed()
{
    vork::RwMutexSharedGuard guard(sourceLock());
    return file_.isStreamed();
}

vork::String LogDataSourceStf::userText()
{
    vork::RwMutexSharedGuard guard(sourceLock());
    return file_.notesText;
}

vork::String LogDataSourceStf::notesXml()
{
    vork::RwMutexSharedGuard guard(sourceLock());
    return file_.metadataXml();
}

void LogDataSourceStf::setUserText(const vork::String& text)
{
    vork::RwMutexExclusiveGuard guard(sourceLock());
    file_.notesText = text;
}

void LogDataSourceStf::setNotesXml(const vork::String& text)
{
    vork::RwMutexExclusiveGuard guard(sourceLock());
    file_.setMetadataXml(text);
}

void LogDataSourceStf::setLoggerVersion(const vork::String& text)
{
    vork::RwMutexExclusiveGuard guard(sourceLock());
    file_.metadata->setLoggerVersion(text);
}

void LogDataSourceStf::setLoggerSerial(const vork::String& text)
{
    vork::RwMutexExclusiveGuard guard(sourceLock());
    file_.metadata->setLoggerSerial(text);
}

bool LogDataSourceStf::save(vork::String& error, const vork::String& path)
{
    // Exclusive, because storeMarkers() changes the file object before anything is written.
    vork::RwMutexExclusiveGuard guard(sourceLock());
    vork::String target;
    try {
        target = path.empty() ? file_.path : path;
        if (target.empty()) {
            error = vork::translate("Invalid filename");
            return false;
        }
        // Replacing a file goes through a rename, which a read-only file does not stop: refuse first.
        if (vork::isReadOnlyFile(target)) {
            error = vork::formatPlaceholders(vork::translate("'%0' is read only."), { target });
            return false;
        }
        const vork::RCPtr<LogDataMarkerInfo> current = markerInfo();
        // The current markers and the lap marker kind are kept outside file_, so they are handed
        // over before saving; without this step the file would be written with whatever file_ last
        // held. When no markers are published, an empty list is stored.
        file_.storeMarkers(current ? current->markers : std::vector<LogDataMarker>(), lapMarkerKind_);
        if (file_.saveAsAndKeepPath(target))
            return true;
        error = vork::formatPlaceholders(vork::translate("Failed to save '%0'"), { target });
        return false;
    } catch (const vork::Exception& e) {
        error = e.message();
    } catch (const std::exception& e) {
        error = vork::String(e.what());
    }
    // Reached only from the two handlers, after error has taken the exception's text.
    return false;
}

void LogDataSourceStf::storeMathDefinition(LogChannelInfoConstPtr definition)
{
    if (!definition)
        return;
    // Cloned before the lock is taken, so readers do not wait for the copying.
    LogChannelInfoPtr copy = definition->cloneDeep();
    vork::RwMutexExclusiveGuard guard(sourceLock());
    file_.addMathDefinition(copy);
}

std::uint64_t LogDataSourceStf::readSamples(std::uint64_t channelIndex, SampleBlock& block, std::uint64_t& nextIndex)
{
    vork::RwMutexSharedGuard guard(sourceLock());
    // Set before the checks, so a refused read returns 0 samples and leaves the caller at its
    // starting position.
    nextIndex = block.startIndex;
    if (!openFlag() || !file_.session() || channelIndex >= file_.outputs.size())
        return 0;
    // The index was compared at its full 64-bit width above, so narrowing it here cannot turn one
    // that is too large into a valid one.
    StfChannelReader reader(guard, context_, static_cast<std::uint32_t>(channelIndex));
    return reader.read(block, nextIndex);
}

bool LogDataSourceStf::findSample(std::uint64_t channelIndex, std::int64_t time, std::uint64_t& index)
{
    vork::RwMutexSharedGuard guard(sourceLock());
    if (!openFlag() || !file_.session() || channelIndex >= file_.outputs.size())
        return false;
    StfChannelReader reader(guard, context_, static_cast<std::uint32_t>(channelIndex));
    stf::Source* source = reader.source();
    if (source == nullptr)
        return false;
    const std::int64_t period = source->info()->ownTimeBase.period;
    if (isVariableRate(period))
        return reader.indexAt(time, index);
    const std::int64_t step = static_cast<std::int32_t>(period);
    // Also keeps zero out of the division below.
    if (step <= 0)
        return false;
    // Times before the start count as 0, and the division rounds down to the sample at or before
    // the time: with a step of 1000, time 2500 gives index 2 and time -5 gives index 0.
    index = static_cast<std::uint64_t>(std::max<std::int64_t>(time, 0) / step);
    return true;
}

std::int64_t LogDataSourceStf::sampleTime(std::uint64_t channelIndex, std::uint64_t index)
{
    vork::RwMutexSharedGuard guard(sourceLock());
    if (!openFlag() || !file_.session() || channelIndex >= file_.outputs.size())
        return 0;
    StfChannelReader reader(guard, context_, static_cast<std::uint32_t>(channelIndex));
    stf::Source* source = reader.source();
    if (source == nullptr)
        return 0;
    const std::int64_t period = source->info()->ownTimeBase.period;
    if (isVariableRate(period)) {
        // Preset, so a lookup that leaves it alone yields 0.
        std::int64_t time = 0;
        reader.timeAt(index, time);
        return time;
    }
    // The inverse of findSample() for fixed rates: index 2 at period 1000 gives 2000.
    return static_cast<std::int64_t>(index) * static_cast<std::int32_t>(period);
}

bool LogDataSourceStf::channelQuery(LogChannel*, std::int64_t&, std::int64_t&)
{
    return false;
}

std::int64_t LogDataSourceStf::endTime(LogChannel* channel)
{
    vork::RwMutexSharedGuard guard(sourceLock());
    if (!file_.session())
        return 0;
    // Widened before multiplying, so the product is computed in 64 bits.
    const std::int64_t logEnd = static_cast<std::int64_t>(file_.runTime) * 1000;
    if (channel == nullptr)
        return logEnd;
    const LogChannelInfoConstPtr info = channel->info();
    if (!info)
        return logEnd;
    const SampleRate rate = info->timeBase();
    // The variable-rate periods are negative and end up here too: period times count says nothing
    // about where such a channel ends, so the log's end is used.
    if (rate.period <= 0)
        return logEnd;
    // The earlier end wins. With a runTime of 60000 the log ends at 60000000; a channel of 500
    // samples at period 10000 ends at 5000000, which is returned.
    return std::min(logEnd, rate.period * info->sampleCount);
}

bool LogDataSourceStf::extractSetup(const vork::String& target)
{
    // Exclusive, because a failed save writes to file_.lastError.
    vork::RwMutexExclusiveGuard guard(sourceLock());
    stf::File setup;
    if (!file_.extractSetup(setup))
        return false;
    if (!setup.saveAs(target)) {
        // The local setup file is destroyed on return, so its error text is copied to the file
        // object that outlives it.
        file_.lastError = setup.lastError;
        return false;
    }
    return true;
}

bool LogDataSourceStf::exportData(
    const LogExtractRequest& request, const LogProgressCallback& progress, const std::atomic<bool>* running)
{
    // Held for the whole export, so sample reads on other threads wait until it returns.
    vork::RwMutexExclusiveGuard guard(sourceLock());
    return file_.exportData(request, progress, running);
}

vork::String LogDataSourceStf::fileExtension()
{
    const vork::String extension = vork::extensionOf(file_.path);
    return extension.empty() ? vork::String(".stf") : extension;
}

bool LogDataSourceStf::storeFlagA()
{
    vork::RwMutexSharedGuard guard(sourceLock());
    return file_.isEcuLog != 0;
}

bool LogDataSourceStf::hasLinkedObject()
{
    vork::RwMutexSharedGuard guard(sourceLock());
    return file_.ecuDescription != nullptr;
}

bool LogDataSourceStf::storeQuery()
{
    return false;
}

bool LogDataSourceStf::storeFlagB()
{
    // Takes no guard of its own: storeFlagA() locks, and a guard here would lock twice on one
    // thread.
    return storeFlagA();
}

bool LogDataSourceStf::saveNotes(const vork::String& path, vork::String& error)
{
    // Writing the notes changes the session, which readers' streams must not see half done.
    vork::RwMutexExclusiveGuard guard(sourceLock());
    return file_.saveNotes(path, &error);
}

bool LogDataSourceStf::loadCalibration(std::uint32_t, vork::String* error, std::uint32_t)
{
    vork::RwMutexExclusiveGuard guard(sourceLock());
    return file_.loadCalibration(error);
}

vorkcom::EcuIdentity LogDataSourceStf::fileEntries()
{
    vork::RwMutexSharedGuard guard(sourceLock());
    return file_.ecuIdentity;
}

SetupAclInterface* LogDataSourceStf::accessControl()
{
    // Points into this object, so it must not be used once the source is destroyed.
    return &file_;
}

bool LogDataSourceStf::openFile(const vork::String& path, vork::String& error, SourceWriteLock&)
{
    streamsAllowed_ = true;
    clearActiveWhenSuspended();
    const bool ok = streamedFlag() ? file_.openStreamed(path) : file_.openInMemory(path);
    // On failure the reason is copied out and none of the steps below run, so no markers or
    // channels of a half-opened file are published.
    if (!ok) {
        error = file_.lastError;
        return false;
    }
    lapMarkerKind_ = file_.lapStartBeacon;
    storedLapMarkerKind_ = file_.lapStartBeacon;
    // Uses the helper that takes no lock, because the caller already holds the write lock that the
    // SourceWriteLock argument represents. Markers go out before computeLaps(), as in
    // setStoredMarkers().
    publishStoredMarkers(file_.markers);
    buildChannels();
    rebuildIndex();
    computeLaps();
    return true;
}

void LogDataSourceStf::closeFile(SourceWriteLock&)
{
    releaseIdleHandles(context_);
    // Must come before close(): the copies are found by walking file_.sources, and bytes that are
    // not returned would stay charged to the process.
    dropMemoryCopies();
    file_.close();
}

void LogDataSourceStf::info(LogDataSourceInfo& record)
{
    record.channelRecords = file_.sources.size();
    record.channelDefinitions = file_.outputs.size();
    record.outputs = file_.sensors.size();
    record.mathDefinitions = file_.mathLibrary.channelCount();
    record.endTime = static_cast<std::int64_t>(file_.runTime) * 1000;
    record.lapMarkerKind = lapMarkerKind_;
    record.flag = 1;
}

LogChannelInfoConstPtr LogDataSourceStf::channelRecord(std::uint64_t index)
{
    return index < file_.sources.size() && file_.sources[index] ? file_.sources[index]->info() : nullptr;
}

LogChannelInfoConstPtr LogDataSourceStf::channelDefinition(std::uint64_t index)
{
    if (index >= file_.outputs.size() || !file_.outputs[index])
        return nullptr;
    stf::Output& out = *file_.outputs[index];
    LogChannelInfoPtr copy = out.info()->cloneWithoutChildren();
    // Only the clone is written, so the output's own info keeps its values. Without a source, the
    // clone's rate and count stay as they were copied.
    if (stf::Source* source = out.dataSource()) {
        copy->ownTimeBase = source->info()->ownTimeBase;
        const std::uint32_t size = source->sampleSize();
        // A sample size of 0 gives a count of 0 instead of a division by zero. 1003 bytes at 4 per
        // sample give 250; the partial sample is not counted.
        copy->sampleCount = size == 0 ? 0 : static_cast<std::int64_t>(source->dataSize() / size);
    }
    return copy;
}

LogChannelInfoConstPtr LogDataSourceStf::mathDefinition(std::uint64_t index)
{
    return index < file_.mathLibrary.channelCount() ? file_.mathLibrary.channelAt(index) : nullptr;
}

vork::RCPtr<LogSensorInfo> LogDataSourceStf::output(std::uint64_t index)
{
    return index < file_.sensors.size() ? file_.sensors[index] : nullptr;
}

void LogDataSourceStf::setDataCached(bool on)
{
    vork::RwMutexExclusiveGuard guard(sourceLock());
    if (!on) {
        dropMemoryCopies();
        return;
    }
    if (!file_.session())
        return;
    for (const stf::SourcePtr& source : file_.sources) {
        // Only streamed data is copied: data already in memory needs no copy and no budget.
        if (!source || source->hasMemoryCopy() || source->dataSize() == 0 || source->dataHandle() == nullptr)
            continue;
        const std::uint64_t size = source->dataSize();
        // Reserved before copying, so sources that fill at the same time cannot pass the limit
        // together. A channel that does not fit is skipped rather than ending the loop, since a
        // smaller one after it may still fit.
        if (!budget().reserve(size))
            continue;
        if (!source->fillMemoryCopy(file_.session()) || !source->hasMemoryCopy()) {
            source->dropMemoryCopy();
            // Nothing is held after a failed copy, so the whole reservation goes back.
            budget().give(size);
            continue;
        }
        // The copy holds whole samples only; the budget counts what it holds.
        budget().give(size - std::min<std::uint64_t>(size, source->memoryCopySize()));
    }
}

void LogDataSourceStf::dropMemoryCopies()
{
    for (const stf::SourcePtr& source : file_.sources) {
        if (!source || !source->hasMemoryCopy())
            continue;
        // The size is read while the copy still exists, so this must stay ahead of
        // dropMemoryCopy().
        budget().give(source->memoryCopySize());
        source->dropMemoryCopy();
    }
}

void LogDataSourceStf::setStreamed(bool on)
{
    if (on)
        return;
    // Handles and copies are let go before the file's data moves. A copy kept past this point
    // would still be charged to the budget, although data in memory needs none.
    releaseIdleHandles(context_);
    dropMemoryCopies();
    file_.moveToMemory();
}

void LogDataSourceStf::storeLapMarkerKind(std::uint8_t kind)
{
    vork::RwMutexExclusiveGuard guard(sourceLock());
    // Changes the current kind only; storedLapMarkerKind_ keeps the one read at opening, and laps
    // are not recomputed here.
    lapMarkerKind_ = kind;
}

LogDataMarker LogDataSourceStf::convertMarker(const stf::StoredMarker& stored)
{
    LogDataMarker marker;
    // A value of 0 or more in extendedType wins. Otherwise codes up to 3 pass through and larger
    // ones share one group: code 3 gives 3, code 4 gives 255.
    if (stored.extendedType >= 0)
        marker.group = stored.extendedType;
    else
        marker.group = stored.beaconCode <= 3 ? stored.beaconCode : 255;
    marker.time = static_cast<std::int64_t>(stored.runTime) * 1000;
    marker.kind = static_cast<std::uint8_t>(stored.beaconCode);
    marker.enabled = stored.enabled;
    marker.userFlag = stored.visible;
    marker.split = stored.split;
    marker.text1 = stored.name;
    marker.text2 = stored.longText;
    // Nanoseconds since midnight, widened at the first factor so the sum runs in 64 bits:
    // 01:02:03.004 gives 3723004000000.
    const std::int64_t timeOfDay
        = ((static_cast<std::int64_t>(stored.hours) * 60 + stored.minutes) * 60 + stored.seconds) * 1000000000LL
        + static_cast<std::int64_t>(stored.milliseconds) * 1000000LL;
    // The day stays 0 when the stored date turns out unusable; the time of day is kept either way.
    marker.dateTime = { 0, timeOfDay };
    if (stored.month >= 1 && stored.month <= 12) {
        int year = stored.year;
        // Two-digit years turn over at 80: 79 becomes 2079, 80 becomes 1980, and 2015 is left
        // alone.
        if (year < 80)
            year += 2000;
        else if (year < 100)
            year += 1900;
        // Keeps dates such as 30 February away from fromDateAndTime().
        if (dateExists(year, stored.month, stored.day))
            marker.dateTime[0] = vork::DateTime::fromDateAndTime(year, stored.month, stored.day, 0).dayNumber();
    }
    marker.uuid = stored.identity.bytes();
    return marker;
}

void LogDataSourceStf::setStoredMarkers(const std::vector<stf::StoredMarker>& stored)
{
    vork::RwMutexExclusiveGuard guard(sourceLock());
    publishStoredMarkers(stored);
    computeLaps();
}

void LogDataSourceStf::publishStoredMarkers(const std::vector<stf::StoredMarker>& stored)
{
    std::vector<LogDataMarker> markers;
    markers.reserve(stored.size());
    for (const stf::StoredMarker& s : stored)
        markers.push_back(convertMarker(s));
    // A stable sort, so markers with equal times keep their stored order.
    std::stable_sort(markers.begin(), markers.end(),
        [](const LogDataMarker& a, const LogDataMarker& b) { return a.time < b.time; });
    storedMarkers_ = markers;
    publishMarkers(markers);
}

std::uint64_t LogDataSourceStf::cachedBytes()
{
    vork::MutexLocker hold(budget().lock);
    return budget().used;
}

std::uint64_t LogDataSourceStf::memoryBudget()
{
    vork::MutexLocker hold(budget().lock);
    return budget().limit;
}

void LogDataSourceStf::setMemoryBudget(std::uint64_t bytes)
{
    vork::MutexLocker hold(budget().lock);
    // Lowering the limit frees nothing. If more is already in use, reserve() refuses until enough
    // copies have been dropped.
    budget().limit = bytes;
}

} // namespace zdm
