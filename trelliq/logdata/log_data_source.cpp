// The data source base: open, close and detach, activity, notifications fanned out to channels
// and host, limits hooks, the channel set with its lists and maps, and laps and markers.
#include "trelliq/logdata/log_data_source.h"

#include <algorithm>

#include "trelliq/ecu/ecu_identity.h"
#include "trelliq/logdata/channel_proxy.h"
#include "trelliq/logdata/data_channels.h"
#include "trelliq/logdata/distance_channel.h"
#include "trelliq/logdata/internal_channels.h"
#include "trelliq/logdata/log_sensor_info.h"
#include "vork/base/format.h"
#include "vork/files/paths.h"
#include "vork/xml/dom.h"
#include "vork/xml/xml_serializer.h"

namespace zdm {

namespace {

// Both pointers are process-wide, not owned here, and null until installed, so each user loads the
// pointer once and tests that copy.
std::atomic<LimitsQueue*> gLimitsQueue { nullptr };
std::atomic<ComputedChannelFactory*> gFactory { nullptr };

void append(LogChannelList& to, const LogChannelList& from)
{
    to.insert(to.end(), from.begin(), from.end());
}

/// Whether the info or one of its ancestors is a math description.
bool derivesFromMath(const LogChannelInfoConstPtr& info)
{
    return info->sourceInfo() != nullptr;
}

/// The date in the "value" of the notes element at the key, read by the three date readers in turn;
/// the empty value when there is none or it does not read.
vork::DateTime notesDate(const vork::String& notes, const vork::String& key)
{
    vork::RCPtr<vork::Dom> document(new vork::Dom);
    vork::XmlSerializer reader;
    // Notes that are not valid XML must give an empty date, not an exception, so the parser
    // reports failure through ok.
    reader.setThrowOnError(false);
    if (!reader.parse(*document, notes).ok)
        return vork::DateTime();
    vork::DomElement* element = document->root().findElementByPath(key);
    if (!element)
        return vork::DateTime();
    const vork::String text = element->attribute("value");
    if (text.empty())
        return vork::DateTime();
    bool ok = false;
    // The order of the readers decides ambiguous texts: one that both the day-month and the
    // month-day reader accept is taken as day first.
    vork::DateTime date = vork::DateTime::parseDayMonthYear(text, ok);
    if (!ok)
        date = vork::DateTime::parseMonthDayYear(text, ok);
    if (!ok)
        date = vork::DateTime::parseTimeString(text, ok);
    return ok ? date : vork::DateTime();
}

} // namespace

LogDataSourceHost::~LogDataSourceHost() = default;
LimitsQueue::~LimitsQueue() = default;
ComputedChannelFactory::~ComputedChannelFactory() = default;

void setLimitsQueue(LimitsQueue* queue)
{
    gLimitsQueue.store(queue);
}

void setComputedChannelFactory(ComputedChannelFactory* factory)
{
    gFactory.store(factory);
}

ComputedChannelFactory* computedChannelFactory()
{
    return gFactory.load();
}

SourceWriteLock::SourceWriteLock(vork::RwMutex& mutex)
    : mutex_(mutex)
{
    // Goes through lock() so that held_ records the ownership the destructor later acts on.
    lock();
}

SourceWriteLock::~SourceWriteLock()
{
    // Does nothing when the holder has already unlocked, so the mutex is not released twice.
    unlock();
}

void SourceWriteLock::unlock()
{
    if (held_) {
        held_ = false;
        mutex_.unlockExclusive();
    }
}

void SourceWriteLock::lock()
{
    // Locking a guard that is already held does nothing. open() depends on this: it calls lock()
    // after openFile without knowing whether openFile released the guard.
    if (!held_) {
        mutex_.lockExclusive();
        held_ = true;
    }
}

LogDataSource::LogDataSource(LogDataSourceHost* host)
    : host_(host)
{
}

LogDataSource::~LogDataSource() = default;

void LogDataSource::onLastRelease()
{
    // Channels are shared and can outlive the source's own references, so holders learn from the
    // deleted flag that the log is gone. detached_ then makes updateActivity treat the source as
    // inactive.
    for (const LogChannelPtr& channel : allChannels_)
        channel->markDeleted();
    detached_ = true;
}

// --- default operations

bool LogDataSource::readDoubles(std::uint64_t, std::uint64_t, std::uint64_t, double*, std::uint64_t& got)
{
    got = 0;
    return false;
}

void LogDataSource::channelChanged(LogChannel* channel)
{
    // allChannels() returns a copy made under the shared lock, so the handlers run with no source
    // lock held and may call back into the source. The changed channel is told as well, and the
    // host comes last.
    for (const LogChannelPtr& c : allChannels())
        c->onChannelChanged(channel);
    if (host_)
        host_->channelChanged(channel);
}

void LogDataSource::channelUpdated(LogChannel* channel, std::int64_t, std::int64_t)
{
    // Channels react exactly as in channelChanged; only the host can tell the two events apart.
    // The two numbers are not passed on.
    for (const LogChannelPtr& c : allChannels())
        c->onChannelChanged(channel);
    if (host_)
        host_->channelUpdated(channel);
}

void LogDataSource::channelEventA(LogChannel* channel, std::int64_t a, std::int64_t b)
{
    if (host_)
        host_->channelEventA(channel, a, b);
}

void LogDataSource::channelEventB(LogChannel* channel, std::int64_t a, std::int64_t b)
{
    if (host_)
        host_->channelEventB(channel, a, b);
}

void LogDataSource::limitsChanged(LogChannel* channel)
{
    // Only reorders work that is already queued, so neither the source's state nor its lock is
    // involved.
    if (LimitsQueue* queue = gLimitsQueue.load())
        queue->prioritise(channel);
}

void LogDataSource::requestLimits(LogChannel* channel)
{
    // The lock stays held across enqueue so the source cannot be closed or suspended between the
    // test and the queueing. The queue's own lock is therefore taken inside the source's lock, and
    // code holding the queue's lock must not wait for this one.
    vork::RwMutexExclusiveGuard guard(lock_);
    // A suspended source still accepts requests while active_ is set, that is, until
    // updateActivity has taken the suspension into account.
    if ((active_ || !suspended_) && open_)
        if (LimitsQueue* queue = gLimitsQueue.load())
            queue->enqueue(channel);
}

void LogDataSource::cancelLimits(LogChannel* channel)
{
    vork::RwMutexExclusiveGuard guard(lock_);
    // Cancelling has no state test, since requests may have to be withdrawn after the source was
    // closed or suspended.
    if (LimitsQueue* queue = gLimitsQueue.load())
        queue->cancel(channel);
}

vork::DateTime LogDataSource::loggedDate()
{
    const vork::String notes = notesXml();
    if (notes.empty())
        return vork::DateTime();
    return notesDate(notes, "notes/main/dates/logged");
}

vork::DateTime LogDataSource::logDate()
{
    const vork::String notes = notesXml();
    if (notes.empty())
        return vork::DateTime();
    // Falls back in three steps: the logged date, the created date, then the write time of the
    // file. A source with neither notes nor a path ends with an empty date.
    vork::DateTime date = notesDate(notes, "notes/main/dates/logged");
    if (date.isEmpty())
        date = notesDate(notes, "notes/main/dates/created");
    if (date.isEmpty()) {
        // Only path_ needs the lock; the notes were fetched and parsed without it.
        vork::RwMutexSharedGuard guard(lock_);
        if (!path_.empty())
            date = vork::DateTime::fromFileTime(vork::fileWriteTime(path_));
    }
    return date;
}

bool LogDataSource::storeFlagA()
{
    return false;
}

bool LogDataSource::hasLinkedObject()
{
    return false;
}

bool LogDataSource::storeQuery()
{
    return false;
}

bool LogDataSource::storeFlagB()
{
    return false;
}

bool LogDataSource::loadCalibration(std::uint32_t, vork::String*, std::uint32_t)
{
    return false;
}

bool LogDataSource::saveNotes(const vork::String& path, vork::String& error)
{
    return save(error, path);
}

vorkcom::EcuIdentity LogDataSource::fileEntries()
{
    return {};
}

SetupAclInterface* LogDataSource::accessControl()
{
    return nullptr;
}

void LogDataSource::setDataCached(bool) { }

void LogDataSource::setStreamed(bool) { }

// --- life cycle

bool LogDataSource::open(const vork::String& path, vork::String* error)
{
    // The guard is handed to openFile, which may release it during long work. For that reason the
    // state is changed only after lock() has been called again.
    SourceWriteLock guard(lock_);
    if (open_) {
        if (error)
            *error = vork::translate("File is already open.");
        return false;
    }
    // Set before openFile runs, so that a second open arriving while the guard is released is
    // refused instead of starting alongside this one.
    open_ = true;
    vork::String text;
    bool ok = false;
    try {
        ok = openFile(path, text, guard);
    } catch (...) {
        // The lock may be free at this point, and open_ has to be cleared under it. Without the
        // reset, a failed open would block every later attempt.
        guard.lock();
        open_ = false;
        throw;
    }
    guard.lock();
    // The path is stored only on success, so a failed open leaves the previous path in place.
    if (ok)
        path_ = path;
    else
        open_ = false;
    if (!ok && error)
        *error = text;
    return ok;
}

bool LogDataSource::openAndPrepare(const vork::String& path, vork::String* error)
{
    if (!open(path, error))
        return false;
    // Parents are linked before the proxies are reset and before any limits are queued, so the
    // background work starts on channels whose descriptors already refer to their parents.
    linkChannels();
    reresolveProxies();
    requestAllLimits();
    return true;
}

void LogDataSource::close()
{
    LogChannelList channels;
    {
        SourceWriteLock guard(lock_);
        open_ = false;
        // The copy keeps the channels alive and reachable for onSourceClosed, whatever closeFile
        // does to the source's own lists.
        channels = allChannels_;
        // The flags are set before the file is closed, so anyone testing isDeleted() sees the
        // channel as gone before its data is.
        for (const LogChannelPtr& channel : channels)
            channel->markDeleted();
        closeFile(guard);
    }
    // Called after the lock is released, so a channel may use the source from its handler.
    for (const LogChannelPtr& channel : channels)
        channel->onSourceClosed();
    updateActivity();
}

void LogDataSource::setSuspended(bool on)
{
    vork::RwMutexExclusiveGuard guard(lock_);
    // Only records the wish; updateActivity turns it into a change of active_ and starts or stops
    // the work.
    suspended_ = on;
}

void LogDataSource::setStreamedMode(bool on)
{
    vork::RwMutexExclusiveGuard guard(lock_);
    streamed_ = on;
    // The hook runs with the exclusive lock held, so an override must not take the source's lock
    // itself.
    setStreamed(on);
}

bool LogDataSource::setLapMarkerKind(std::uint8_t kind)
{
    vork::RwMutexExclusiveGuard guard(lock_);
    // The result tells the caller whether the laps are out of date; they are not recomputed here.
    const bool changed = lapMarkerKind_ != kind;
    lapMarkerKind_ = kind;
    return changed;
}

bool LogDataSource::isActive()
{
    vork::RwMutexSharedGuard guard(lock_);
    return active_;
}

bool LogDataSource::isOpen()
{
    vork::RwMutexSharedGuard guard(lock_);
    return open_;
}

void LogDataSource::updateActivity()
{
    bool wanted = false;
    bool changed = false;
    LogChannelList channels;
    {
        vork::RwMutexExclusiveGuard guard(lock_);
        wanted = !suspended_ && !detached_;
        // The comparison and the change happen under one lock, so of several simultaneous callers
        // only one carries out a given transition.
        if (wanted != active_) {
            active_ = wanted;
            changed = true;
            channels = allChannels_;
        }
    }
    if (!changed)
        return;
    // Everything from here on runs without the lock, because requestLimits, cancelLimits and
    // refreshChannels each take it themselves.
    setDataCached(wanted);
    if (wanted) {
        // Channels are validated before their limits are requested, so the scans do not start on
        // unchecked definitions.
        refreshChannels();
        for (const LogChannelPtr& channel : channels)
            requestLimits(channel.get());
    } else {
        for (const LogChannelPtr& channel : channels) {
            // The queued calculation is withdrawn before the cache is released, so that it does
            // not start later and read the data in again.
            cancelLimits(channel.get());
            channel->releaseCache();
        }
    }
}

void LogDataSource::getInfo(LogDataSourceInfo& record)
{
    vork::RwMutexSharedGuard guard(lock_);
    info(record);
}

vork::RCPtr<LogDataLapInfo> LogDataSource::lapInfo()
{
    // With a host, its laps replace the source's own, even when the host returns null.
    if (host_)
        return host_->lapInfo();
    return lapInfo_.load();
}

std::pair<std::int64_t, std::int64_t> LogDataSource::lapRange(int index)
{
    const vork::RCPtr<LogDataLapInfo> laps = lapInfo();
    // Without any laps the range is 0 to 0, so callers need no null test.
    return laps ? laps->lapRange(index) : std::pair<std::int64_t, std::int64_t>(0, 0);
}

vork::String LogDataSource::sourcePath()
{
    return host_ ? host_->sourcePath() : vork::String();
}

vork::String LogDataSource::path()
{
    vork::RwMutexSharedGuard guard(lock_);
    return path_;
}

void LogDataSource::notifyHost()
{
    if (host_)
        host_->channelSetChanged();
}

LogDataSourceInfo LogDataSource::presetInfo()
{
    LogDataSourceInfo record;
    // These defaults are set before info() fills the record and survive wherever info() leaves the
    // fields alone. No lock is taken here, because setMarkers gets here with the exclusive lock
    // held.
    record.lapMarkerKind = 255;
    record.flag = 1;
    info(record);
    return record;
}

void LogDataSource::clearActiveWhenSuspended()
{
    // Clears the flag without the work of updateActivity. A later updateActivity then finds
    // nothing changed, so it neither cancels limits nor releases caches.
    if (suspended_)
        active_ = false;
}

// --- channel set

std::u16string LogDataSource::mapKey(const vork::String& text)
{
    std::u16string key;
    for (wchar_t c : text.ToStdWstring()) {
        const auto cp = std::uint32_t(c);
        // Where wchar_t has 32 bits, a code point above 0xFFFF becomes a surrogate pair: 0x1F600
        // less 0x10000 is 0xF600, which gives 0xD83D and 0xDE00. Where it has 16 bits, the pairs
        // are already present and pass through unit by unit.
        if (cp > 0xFFFF) {
            key.push_back(char16_t(0xD800 + ((cp - 0x10000) >> 10)));
            key.push_back(char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            key.push_back(char16_t(cp));
        }
    }
    return key;
}

vork::String LogDataSource::uuidKey(const vork::Uuid& uuid)
{
    // Room for 32 digits and the terminator. The result has the form of LogChannel::idString, so a
    // channel can also be found by passing that text to findChannel as a name.
    char hex[33];
    vork::uuidToHex(uuid.data(), hex);
    return vork::String("~{") + vork::String(hex);
}

void LogDataSource::buildChannels()
{
    // Only the lists filled from the file are rebuilt; added channels, math sets and the
    // calculated distance stay. rebuildIndex has to follow, since both maps are now empty and
    // allChannels_ still holds the previous set.
    proxies_.clear();
    internalChannels_.clear();
    dataChannels_.clear();
    fileMathChannels_.clear();
    derivedChannels_.clear();
    nameMap_.clear();
    uuidMap_.clear();

    // Internal channels take the fastest interval of the previous build (1000 at the first).
    internalChannels_.push_back(LogChannelPtr(new InternalChannelTime(this)));
    internalChannels_.push_back(LogChannelPtr(new InternalChannelLapTime(this)));
    internalChannels_.push_back(LogChannelPtr(new InternalChannelLap(this)));

    const LogDataSourceInfo record = presetInfo();
    ComputedChannelFactory* factory = gFactory.load();
    for (std::uint64_t i = 0; i < record.channelDefinitions; ++i) {
        const LogChannelInfoConstPtr info = channelDefinition(i);
        if (!info)
            continue;
        // Math definitions are sorted out before the sample count is tested, so one without
        // samples still gets its channel. Without a factory, or when the factory returns null, the
        // definition is skipped.
        if (info->hasFlag(LogChannelInfo::FlagMath)) {
            if (factory)
                if (LogChannelPtr c = factory->makeMathChannel(info, this))
                    fileMathChannels_.push_back(c);
            continue;
        }
        if (derivesFromMath(info)) {
            if (factory)
                if (LogChannelPtr c = factory->makeDerivedMathChannel(this, info))
                    derivedChannels_.push_back(c);
            continue;
        }
        const std::int64_t interval = info->timeBase().period;
        if (info->sampleCount == 0)
            continue;
        LogChannelPtr channel;
        // A period of 1 or more gives a fixed-rate channel, and -1 or -3 a channel of the general
        // kind; other values such as 0 or -2 give none. The channel keeps i, its definition index:
        // if definition 1 has no samples, definition 2 is the second channel in the list but still
        // reads with index 2.
        if (interval >= 1)
            channel = LogChannelPtr(new LogDataChannelFixedRate(this, info, i));
        else if (interval == -1 || interval == -3)
            channel = LogChannelPtr(new LogDataChannel(this, info, i));
        if (!channel)
            continue;
        dataChannels_.push_back(channel);
        // The proxy is added beside the data channel, not in place of it, and rebuildIndex puts
        // the proxies first.
        if (info->zeroTriggerIndex >= 0)
            proxies_.push_back(LogChannelPtr(new LogChannelProxy(channel.get())));
    }
    if (factory)
        for (std::uint64_t i = 0; i < record.mathDefinitions; ++i)
            if (const LogChannelInfoConstPtr info = mathDefinition(i))
                if (LogChannelPtr c = factory->makeMathChannel(info, this))
                    fileMathChannels_.push_back(c);
}

void LogDataSource::rebuildIndex()
{
    // The caller must hold the exclusive lock. The order of the appends is a precedence: of
    // channels sharing a name, the first one appended owns it. Proxies therefore hide data
    // channels, and math sets C and B hide channels of the file, while set A and added channels
    // give way to them.
    allChannels_.clear();
    append(allChannels_, proxies_);
    append(allChannels_, mathSetC_);
    append(allChannels_, mathSetB_);
    append(allChannels_, internalChannels_);
    append(allChannels_, dataChannels_);
    append(allChannels_, fileMathChannels_);
    append(allChannels_, derivedChannels_);
    if (calculatedDistance_)
        allChannels_.push_back(calculatedDistance_);
    append(allChannels_, mathSetA_);
    append(allChannels_, addedChannels_);

    nameList_.clear();
    nameMap_.clear();
    uuidMap_.clear();
    for (const LogChannelPtr& channel : allChannels_) {
        const vork::String name = channel->name();
        // emplace leaves an existing entry alone. If a proxy and a data channel are both called
        // "Speed", the name finds the proxy, yet both stay in allChannels_.
        nameMap_.emplace(mapKey(name), NameEntry { name, channel });
        if (!channel->channelId().isNil()) {
            const vork::String key = uuidKey(channel->channelId());
            // Assignment replaces an existing entry, so for a shared GUID the last channel wins,
            // the opposite of the rule for names.
            nameMap_[mapKey(key)] = NameEntry { key, channel };
        }
    }
    // The list follows the map's order and holds the GUID keys as well as the plain names.
    for (const auto& entry : nameMap_)
        nameList_.push_back(entry.second.name);
    for (const LogChannelPtr& channel : allChannels_)
        uuidMap_[channel->channelId().bytes()] = channel;

    std::int64_t fastest = 0;
    for (const auto& entry : nameMap_) {
        const LogChannelPtr& channel = entry.second.channel;
        if (channel->isDeleted())
            continue;
        const LogChannelInfoConstPtr info = channel->info();
        // Internal channels follow the fastest interval; they do not set it.
        if (!info->hasFlag(LogChannelInfo::FlagEnabled) || info->hasFlag(LogChannelInfo::FlagInternal))
            continue;
        const std::int64_t interval = info->timeBase().period;
        // Zero means none found yet. Intervals of 10000, 1000 and -1 give 1000, since variable
        // rates are not positive and do not count.
        if (interval > 0 && (fastest == 0 || interval < fastest))
            fastest = interval;
    }
    // 1000 also stands in when no channel has a positive interval or the smallest one does not fit
    // 32 bits.
    fastestInterval_.store(fastest > 0 && fastest <= INT32_MAX ? std::int32_t(fastest) : 1000);
}

LogChannelPtr LogDataSource::findChannel(const vork::String& name)
{
    vork::RwMutexSharedGuard guard(lock_);
    const auto it = nameMap_.find(mapKey(name));
    // The counted pointer is copied under the lock, so the channel stays valid for the caller even
    // if it is removed right afterwards.
    return it == nameMap_.end() ? LogChannelPtr() : it->second.channel;
}

LogChannelPtr LogDataSource::findChannel(const vork::Uuid& uuid)
{
    vork::RwMutexSharedGuard guard(lock_);
    const auto it = uuidMap_.find(uuid.bytes());
    return it == uuidMap_.end() ? LogChannelPtr() : it->second;
}

vork::String LogDataSource::firstKnownName(const std::vector<vork::String>& candidates)
{
    vork::RwMutexSharedGuard guard(lock_);
    // The order of the candidates outranks the order of the list: for "rpm" then "speed", a list
    // of "SPEED", "RPM" gives "RPM". The list's own spelling is returned, because the lookup by
    // name needs the stored form.
    for (const vork::String& candidate : candidates)
        for (const vork::String& name : nameList_)
            if (candidate.CmpNoCase(name) == 0)
                return name;
    return vork::String();
}

LogChannelPtr LogDataSource::findChannel(const std::vector<vork::String>& candidates)
{
    const vork::String name = firstKnownName(candidates);
    // The lock is released between the two steps, so the name may have gone by then; the result is
    // null in that case.
    return name.empty() ? LogChannelPtr() : findChannel(name);
}

void LogDataSource::appendChannels(LogChannelList& list)
{
    vork::RwMutexSharedGuard guard(lock_);
    list.reserve(list.size() + nameMap_.size());
    for (const auto& entry : nameMap_)
        list.push_back(entry.second.channel);
}

void LogDataSource::appendChannelInfos(std::vector<LogChannelInfoConstPtr>& list)
{
    vork::RwMutexSharedGuard guard(lock_);
    for (const auto& entry : nameMap_)
        list.push_back(entry.second.channel->info());
}

void LogDataSource::channelNames(std::vector<vork::String>& list)
{
    vork::RwMutexSharedGuard guard(lock_);
    list = nameList_;
}

void LogDataSource::addChannel(const LogChannelPtr& channel)
{
    if (channel) {
        vork::RwMutexExclusiveGuard guard(lock_);
        // Adding a channel twice leaves the set as it is. The host is notified regardless, even
        // for a null channel.
        if (std::find(addedChannels_.begin(), addedChannels_.end(), channel) == addedChannels_.end()) {
            addedChannels_.push_back(channel);
            allChannels_.push_back(channel);
            rebuildIndex();
        }
    }
    // Called after the lock is released, so the host can read the new set from its handler.
    notifyHost();
}

void LogDataSource::removeChannel(const LogChannelPtr& channel)
{
    if (channel) {
        // Marked first, so that background users can notice before the channel leaves the set. The
        // flag is set even for a channel that was never added here, and it is never cleared again.
        channel->markDeleted();
        vork::RwMutexExclusiveGuard guard(lock_);
        const auto before = addedChannels_.size();
        addedChannels_.erase(
            std::remove(addedChannels_.begin(), addedChannels_.end(), channel), addedChannels_.end());
        // Only added channels can be taken out this way; for others the lists and maps stay
        // unchanged.
        if (addedChannels_.size() != before) {
            allChannels_.erase(
                std::remove(allChannels_.begin(), allChannels_.end(), channel), allChannels_.end());
            rebuildIndex();
        }
    }
    notifyHost();
}

void LogDataSource::refreshChannels()
{
    LogChannelList channels;
    {
        vork::RwMutexSharedGuard guard(lock_);
        if (!active_ && suspended_)
            return;
        channels = allChannels_;
    }
    // Validation runs on a copy, without the lock. The second pass begins only when every channel
    // has been validated.
    for (const LogChannelPtr& channel : channels)
        channel->validate();
    for (const LogChannelPtr& channel : channels)
        channel->needsValidation();
    // The distance channel comes last, after the channels it may draw on have been validated.
    if (const LogChannelPtr distance = distanceChannel())
        prepareDistanceChannel(*distance);
}

void LogDataSource::markAllDeleted()
{
    for (const LogChannelPtr& channel : allChannels())
        channel->markDeleted();
}

void LogDataSource::linkChannels()
{
    LogChannelList channels;
    {
        vork::RwMutexExclusiveGuard guard(lock_);
        channels = allChannels_;
    }
    // Matches each channel's parent GUID against the other channels and takes the first hit. A
    // channel is never its own parent, and one whose parent is not in the set keeps its descriptor
    // unchanged.
    for (const LogChannelPtr& channel : channels) {
        const vork::Uuid parent = channel->info()->parentGuid();
        if (parent.isNil())
            continue;
        for (const LogChannelPtr& candidate : channels)
            if (candidate != channel && candidate->channelId() == parent) {
                channel->fixupSourceChannel(candidate.get());
                break;
            }
    }
}

void LogDataSource::reresolveProxies()
{
    LogChannelList proxies;
    {
        vork::RwMutexSharedGuard guard(lock_);
        proxies = proxies_;
    }
    // reset() notifies the source, which takes the shared lock again and calls all channels, so it
    // must run outside the lock.
    for (const LogChannelPtr& proxy : proxies)
        proxy->reset();
}

void LogDataSource::requestAllLimits()
{
    LogChannelList channels;
    {
        vork::RwMutexExclusiveGuard guard(lock_);
        if (!(active_ || !suspended_) || !open_)
            return;
        channels = allChannels_;
        // Enqueues directly instead of through requestLimits, which would try to take the
        // exclusive lock already held here. One lock for the whole loop also means that the set
        // cannot change halfway through.
        if (LimitsQueue* queue = gLimitsQueue.load())
            for (const LogChannelPtr& channel : channels)
                queue->enqueue(channel.get());
    }
}

LogChannelPtr LogDataSource::distanceChannel()
{
    vork::RwMutexSharedGuard guard(lock_);
    return distanceChannel_;
}

LogChannelList LogDataSource::allChannels()
{
    vork::RwMutexSharedGuard guard(lock_);
    return allChannels_;
}

// --- laps and markers

void LogDataSource::publishMarkers(const std::vector<LogDataMarker>& markers)
{
    // A new object is filled completely and then exchanged, so readers holding the previous
    // markers keep an unchanged set.
    vork::RCPtr<LogDataMarkerInfo> fresh(new LogDataMarkerInfo);
    fresh->markers = markers;
    computeLapTimes(fresh->markers, presetInfo().lapMarkerKind);
    markerInfo_.exchange(fresh);
}

void LogDataSource::setMarkers(const std::vector<LogDataMarker>& markers)
{
    vork::RwMutexExclusiveGuard guard(lock_);
    // The markers must be published before computeLaps, which reads them back from markerInfo_.
    // The exclusive lock keeps another setMarkers from slipping in between.
    publishMarkers(markers);
    computeLaps();
}

bool LogDataSource::updateMathSetA(const std::vector<LogChannelInfoConstPtr>& definitions, const MathInfoPtr&)
{
    // The three sets are updated alike; what separates them is their place in rebuildIndex, which
    // decides who keeps a shared name.
    return updateMathSet(mathSetA_, definitions);
}

bool LogDataSource::updateMathSetB(const std::vector<LogChannelInfoConstPtr>& definitions, const MathInfoPtr&)
{
    return updateMathSet(mathSetB_, definitions);
}

bool LogDataSource::updateMathSetC(const std::vector<LogChannelInfoConstPtr>& definitions, const MathInfoPtr&)
{
    return updateMathSet(mathSetC_, definitions);
}

bool LogDataSource::updateMathSet(LogChannelList& set, const std::vector<LogChannelInfoConstPtr>& definitions)
{
    LogChannelList current;
    {
        vork::RwMutexSharedGuard guard(lock_);
        // Works on a copy, so the factory is called without the source's lock.
        current = set;
    }
    ComputedChannelFactory* factory = computedChannelFactory();
    const auto sameUuid = [](const LogChannelPtr& channel, const LogChannelInfo& info) {
        const LogChannelInfoConstPtr own = channel->info();
        return own && own->guid == info.guid;
    };
    bool changed = false;
    LogChannelList fresh;
    for (const LogChannelInfoConstPtr& definition : definitions) {
        // No program is marked global: the global maths source takes none of them.
        if (!definition || global_)
            continue;
        LogChannelPtr found;
        for (const LogChannelPtr& channel : current)
            if (sameUuid(channel, *definition)) {
                found = channel;
                break;
            }
        // Channels are matched by GUID and updated in place, so views holding one keep the same
        // object. This comes before the test of the enabled flag, so a disabled definition is
        // still applied to its channel.
        if (found && factory && factory->applyDefinition(found.get(), *definition))
            changed = true;
        // A disabled definition does not enter fresh, and a channel it already had is marked
        // deleted below.
        if (!definition->hasFlag(LogChannelInfo::FlagEnabled))
            continue;
        if (!found) {
            if (!factory || !(found = factory->makeMathChannel(definition, this)))
                continue;
            changed = true;
        }
        fresh.push_back(found);
    }
    // With channels A and B present and definitions for an unchanged B and a new C, C is created,
    // A is marked deleted and the set becomes B, C.
    for (const LogChannelPtr& channel : current) {
        const bool kept = std::any_of(fresh.begin(), fresh.end(), [&](const LogChannelPtr& c) { return c == channel; });
        if (!kept) {
            channel->markDeleted();
            changed = true;
        }
    }
    // A different order of the same channels does not count as a change, so the set then keeps its
    // old order.
    if (!changed)
        return false;
    {
        // The set and the index change under one lock, so no reader finds a name that leads to a
        // channel already dropped from the set.
        vork::RwMutexExclusiveGuard guard(lock_);
        set = fresh;
        rebuildIndex();
    }
    // Validation waits until the index is rebuilt and the lock released, so a definition can look
    // up other channels by name, including the new ones.
    for (const LogChannelPtr& channel : fresh)
        channel->validate();
    return true;
}

void LogDataSource::computeLaps()
{
    const LogDataSourceInfo record = presetInfo();
    const vork::RCPtr<LogDataLapInfo> old = lapInfo_.load();
    vork::RCPtr<LogDataLapInfo> fresh(new LogDataLapInfo);
    // The generation grows by one with each new lap table, starting at 0, which lets a holder
    // notice that its copy is out of date.
    fresh->generation = old ? old->generation + 1 : 0;
    fresh->endTime = record.endTime;

    std::int64_t start = 0;
    std::vector<std::int64_t> splits;
    if (const vork::RCPtr<LogDataMarkerInfo> markers = markerInfo_.load())
        for (const LogDataMarker& m : markers->markers) {
            if (!m.enabled)
                continue;
            // A marker of another kind, or one flagged as a split, does not end the lap; its time
            // is kept for the lap in progress. The loop relies on the markers being in time order.
            // With lap markers at 40 and 70, a split at 30 and an end time of 100, the laps are 0
            // to 40 with split 30, 40 to 70, and 70 to 100.
            if (m.kind != record.lapMarkerKind || m.split) {
                splits.push_back(m.time);
                continue;
            }
            LogDataLap lap;
            lap.start = start;
            lap.end = m.time;
            lap.duration = lap.end - lap.start;
            // The swap also empties splits, so the next lap starts without the times of this one.
            lap.splits.swap(splits);
            fresh->laps.push_back(std::move(lap));
            start = m.time;
        }
    // The stretch after the last lap marker is always added, so the table is never empty: without
    // markers it is one lap from 0 to the end time.
    LogDataLap last;
    last.start = start;
    last.end = record.endTime;
    last.duration = last.end - last.start;
    fresh->laps.push_back(std::move(last));
    lapInfo_.exchange(fresh);
}

void LogDataSource::setLaps(const std::vector<LogDataLap>& laps)
{
    bool changed = false;
    {
        vork::RwMutexExclusiveGuard guard(lock_);
        const vork::RCPtr<LogDataLapInfo> old = lapInfo_.load();
        // Equal laps publish nothing, so the generation stays and no channel is disturbed.
        if (!old || old->laps != laps) {
            vork::RCPtr<LogDataLapInfo> fresh(new LogDataLapInfo);
            fresh->laps = laps;
            // The caller supplies only the laps; the end time carries over from the previous
            // table, or is 0 when there was none.
            fresh->endTime = old ? old->endTime : 0;
            fresh->generation = old ? old->generation + 1 : 0;
            lapInfo_.exchange(fresh);
            changed = true;
        }
    }
    // The channels are told after the exclusive lock is released, since allChannels() takes the
    // lock itself and the handlers may read the laps.
    if (changed)
        for (const LogChannelPtr& channel : allChannels())
            channel->onLapsChanged();
}

} // namespace zdm
