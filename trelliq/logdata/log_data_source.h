// zdm::LogDataSource, the base of everything that supplies logged data: one open log with the
// channels built over it, its laps and markers, and the hooks through which channels, the limits
// calculator and the host learn of changes; zdm::LogDataSourceHost, the interface of its creator.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "trelliq/logdata/laps.h"
#include "trelliq/logdata/log_channel.h"
#include "trelliq/logdata/log_export.h"
#include "trelliq/logdata/log_sensor_info.h"
#include "trelliq/mathbase/math_info.h"
#include "vork/thread/rw_mutex.h"
#include "vork/value/datetime.h"

namespace vorkcom {
class EcuIdentity;
}

namespace zdm {

class LogDataSource;
class SampleBlock;
class SetupAclInterface;
struct DistanceSettings;

using LogChannelPtr = vork::RCPtr<LogChannel>;
using LogChannelList = std::vector<LogChannelPtr>;

/// The creator of a source: receives its notifications and supplies laps and the source path.
class LogDataSourceHost
{
public:
    virtual ~LogDataSourceHost();
    virtual void channelSetChanged() = 0;
    virtual void channelChanged(LogChannel* channel) = 0;
    virtual void channelUpdated(LogChannel* channel) = 0;
    virtual void channelEventA(LogChannel* channel, std::int64_t a, std::int64_t b) = 0;
    virtual void channelEventB(LogChannel* channel, std::int64_t a, std::int64_t b) = 0;
    /// The laps of the host's current source once it has loaded one, else null.
    virtual vork::RCPtr<LogDataLapInfo> lapInfo() = 0;
    virtual vork::String sourcePath() = 0;
};

/// The process-wide calculator of channel limits, when one is installed.
class LimitsQueue
{
public:
    virtual ~LimitsQueue();
    virtual void enqueue(LogChannel* channel) = 0;
    virtual void cancel(LogChannel* channel) = 0;
    /// Moves the channel's pending request to the front.
    virtual void prioritise(LogChannel* channel) = 0;
};
/// Installs the calculator (null removes it); the caller keeps it alive while installed.
void setLimitsQueue(LimitsQueue* queue);

/// Makes the computed channels of a source, when the math channels are linked in.
class ComputedChannelFactory
{
public:
    virtual ~ComputedChannelFactory();
    virtual LogChannelPtr makeMathChannel(LogChannelInfoConstPtr info, LogDataSource* source) = 0;
    virtual LogChannelPtr makeDerivedMathChannel(LogDataSource* source, LogChannelInfoConstPtr info) = 0;
    /// Hands an edited definition to a math channel the factory made; whether that changed it.
    virtual bool applyDefinition(LogChannel* channel, const LogChannelInfo& definition) = 0;
};
/// Installs the factory (null removes it); the caller keeps it alive while installed.
void setComputedChannelFactory(ComputedChannelFactory* factory);
/// The installed factory, or null.
ComputedChannelFactory* computedChannelFactory();

/// What `info` reports of an open log. Callers preset the lap marker kind to 255 and the flag to 1.
struct LogDataSourceInfo
{
    std::uint64_t channelRecords = 0;
    std::uint64_t channelDefinitions = 0;
    std::uint64_t outputs = 0;
    std::uint64_t mathDefinitions = 0;
    std::int64_t endTime = 0;
    std::uint8_t lapMarkerKind = 255;
    std::uint8_t flag = 1;
};

/// Exclusive hold of a source's lock that a subclass may release and take again while it works.
class SourceWriteLock
{
public:
    explicit SourceWriteLock(vork::RwMutex& mutex);
    ~SourceWriteLock();
    void unlock();
    void lock();
    SourceWriteLock(const SourceWriteLock&) = delete;
    SourceWriteLock& operator=(const SourceWriteLock&) = delete;

private:
    vork::RwMutex& mutex_;
    bool held_ = false;
};

class LogDataSource : public vork::RCObject
{
public:
    explicit LogDataSource(LogDataSourceHost* host);
    ~LogDataSource() override;

    // --- operations of the source kinds, in slot order

    virtual bool isStreamed() = 0;
    virtual vork::String userText() = 0;
    virtual vork::String notesXml() = 0;
    virtual void setUserText(const vork::String& text) = 0;
    virtual void setNotesXml(const vork::String& text) = 0;
    virtual void setLoggerVersion(const vork::String& text) = 0;
    virtual void setLoggerSerial(const vork::String& text) = 0;
    virtual bool save(vork::String& error, const vork::String& path) = 0;
    virtual void storeMathDefinition(LogChannelInfoConstPtr definition) = 0;
    virtual std::uint64_t readSamples(
        std::uint64_t channelIndex, SampleBlock& block, std::uint64_t& nextIndex)
        = 0;
    /// A channel's samples stored as doubles, as LogChannel::readDoubles; false (the default) when
    /// the source has no bulk path for the channel.
    virtual bool readDoubles(
        std::uint64_t channelIndex, std::uint64_t start, std::uint64_t n, double* out, std::uint64_t& got);
    virtual bool findSample(std::uint64_t channelIndex, std::int64_t time, std::uint64_t& index) = 0;
    virtual std::int64_t sampleTime(std::uint64_t channelIndex, std::uint64_t index) = 0;
    virtual bool channelQuery(LogChannel* channel, std::int64_t& a, std::int64_t& b) = 0;
    virtual std::int64_t endTime(LogChannel* channel) = 0;
    /// Every channel's onChannelChanged (list copied under the read lock, called after), then the host.
    virtual void channelChanged(LogChannel* channel);
    virtual void channelUpdated(LogChannel* channel, std::int64_t a, std::int64_t b);
    virtual void channelEventA(LogChannel* channel, std::int64_t a, std::int64_t b);
    virtual void channelEventB(LogChannel* channel, std::int64_t a, std::int64_t b);
    /// Moves the channel's pending limits request to the front (no lock).
    virtual void limitsChanged(LogChannel* channel);
    virtual bool extractSetup(const vork::String& target) = 0;
    /// Copies the requested channels over the time range into a new file; false when the source
    /// cannot. running is the caller's flag: the copy stops when it reads false.
    virtual bool exportData(
        const LogExtractRequest& request, const LogProgressCallback& progress, const std::atomic<bool>* running)
        = 0;
    virtual vork::String fileExtension() = 0;
    /// Under the write lock, while active or not suspended, and open: queues the channel's limits.
    virtual void requestLimits(LogChannel* channel);
    virtual void cancelLimits(LogChannel* channel);
    /// "notes/main/dates/logged" of the notes; the empty value without notes or such a date.
    virtual vork::DateTime loggedDate();
    /// The logged date, else "notes/main/dates/created", else (with notes and a path) the file's last
    /// write time; the empty value without notes.
    virtual vork::DateTime logDate();
    virtual bool storeFlagA();
    virtual bool hasLinkedObject();
    virtual bool storeQuery();
    virtual bool storeFlagB();
    /// Calibration data held in the log; false (the base) when there is none. The two words are
    /// passed through to the log's own loader.
    virtual bool loadCalibration(std::uint32_t a, vork::String* error, std::uint32_t b);
    /// save(error, path).
    virtual bool saveNotes(const vork::String& path, vork::String& error);
    /// A copy of the named entries of the ECU identity the log names; empty (the base) for logs
    /// that name no ECU.
    virtual vorkcom::EcuIdentity fileEntries();
    /// The log's access control; null (the base) for logs without one.
    virtual SetupAclInterface* accessControl();
    /// Called with the write lock held through guard.
    virtual bool openFile(const vork::String& path, vork::String& error, SourceWriteLock& guard) = 0;
    virtual void closeFile(SourceWriteLock& guard) = 0;
    virtual void info(LogDataSourceInfo& record) = 0;
    virtual LogChannelInfoConstPtr channelRecord(std::uint64_t index) = 0;
    virtual LogChannelInfoConstPtr channelDefinition(std::uint64_t index) = 0;
    virtual LogChannelInfoConstPtr mathDefinition(std::uint64_t index) = 0;
    /// The log's sensor record of an output; null for logs without outputs.
    virtual vork::RCPtr<LogSensorInfo> output(std::uint64_t index) = 0;
    virtual void setDataCached(bool on);
    virtual void setStreamed(bool on);

    // --- life cycle and state

    /// False with "File is already open." while open; otherwise openFile under the write lock, the
    /// path kept on success. An exception from openFile clears open and passes on.
    bool open(const vork::String& path, vork::String* error);
    /// open, then links derived channels to their source channels and requests every channel's limits.
    bool openAndPrepare(const vork::String& path, vork::String* error);
    /// Marks every channel deleted, closes the file, tells the channels, updates the activity.
    void close();
    void setSuspended(bool on);
    void setStreamedMode(bool on);
    bool setLapMarkerKind(std::uint8_t kind);
    bool isActive();
    bool isOpen();
    void updateActivity();
    void getInfo(LogDataSourceInfo& record);
    std::int32_t fastestInterval() const { return fastestInterval_.load(); }
    /// The host's laps with a host, else the source's own.
    vork::RCPtr<LogDataLapInfo> lapInfo();
    /// The laps the source computed or was given, whatever its host says.
    vork::RCPtr<LogDataLapInfo> ownLapInfo() const { return lapInfo_.load(); }
    std::pair<std::int64_t, std::int64_t> lapRange(int index);
    vork::RCPtr<LogDataMarkerInfo> markerInfo() const { return markerInfo_.load(); }
    vork::String sourcePath();
    vork::String path();
    void notifyHost();
    /// The lock channels check their lock order against.
    const vork::RwMutex& lock() const { return lock_; }
    /// The creator given at construction, or null.
    LogDataSourceHost* host() const { return host_; }

    // --- channel set

    /// Exact lookup of a name or a UUID key ("~{" and 32 hexadecimal digits).
    LogChannelPtr findChannel(const vork::String& name);
    LogChannelPtr findChannel(const vork::Uuid& uuid);
    /// The first candidate that equals a channel name ignoring case, as the set spells it.
    vork::String firstKnownName(const std::vector<vork::String>& candidates);
    LogChannelPtr findChannel(const std::vector<vork::String>& candidates);
    /// The channel of every name-map entry in key order (a channel with a UUID twice).
    void appendChannels(LogChannelList& list);
    void appendChannelInfos(std::vector<LogChannelInfoConstPtr>& list);
    void channelNames(std::vector<vork::String>& list);
    void addChannel(const LogChannelPtr& channel);
    void removeChannel(const LogChannelPtr& channel);
    /// Validates every channel, then prepares the distance channel (in use, exact limits, value
    /// index).
    void refreshChannels();
    void markAllDeleted();
    void linkChannels();
    /// Every proxy re-resolves its target.
    void reresolveProxies();
    void requestAllLimits();
    /// A copy of the all-channel list.
    LogChannelList allChannels();
    /// The distance channel, when one is chosen.
    LogChannelPtr distanceChannel();
    /// Chooses the distance channel from the settings: a logged one, else a calculated maths
    /// channel integrating speed or summing GPS steps (made through the computed channel factory);
    /// null when nothing fits. Installs it and tells the channels when it replaced another.
    LogChannelPtr setDistanceSource(const DistanceSettings& settings);

    /// Brings one maths set up to the definitions: a channel per enabled definition (kept by UUID
    /// and handed the definition, or made new), the others marked deleted. Programs are never
    /// global here, so the global maths source takes none. True when anything changed.
    bool updateMathSetA(const std::vector<LogChannelInfoConstPtr>& definitions, const MathInfoPtr& info);
    bool updateMathSetB(const std::vector<LogChannelInfoConstPtr>& definitions, const MathInfoPtr& info);
    bool updateMathSetC(const std::vector<LogChannelInfoConstPtr>& definitions, const MathInfoPtr& info);

    // --- laps and markers

    /// Publishes the markers with their lap and split times, then recomputes the laps.
    void setMarkers(const std::vector<LogDataMarker>& markers);
    /// Publishes laps a host computed; when they differ every channel hears onLapsChanged.
    void setLaps(const std::vector<LogDataLap>& laps);

protected:
    /// Marks every channel deleted and sets detached, just before destruction.
    void onLastRelease() override;
    /// Builds the data and computed channels of the open log; the write lock is held.
    void buildChannels();
    /// Rebuilds the all-channel list, the maps and the fastest interval; the write lock is held.
    void rebuildIndex();
    bool updateMathSet(LogChannelList& set, const std::vector<LogChannelInfoConstPtr>& definitions);
    /// The laps from the current markers; the write lock is held.
    void computeLaps();
    /// Publishes markers with their lap and split times; the write lock is held.
    void publishMarkers(const std::vector<LogDataMarker>& markers);
    /// The info record with the lap marker bytes preset.
    LogDataSourceInfo presetInfo();
    /// Opens with the active flag cleared when suspended (sources that read files do so).
    void clearActiveWhenSuspended();
    bool isGlobal() const { return global_; }
    vork::RwMutex& sourceLock() { return lock_; }
    /// The open flag; read with the lock held.
    bool openFlag() const { return open_; }
    /// Whether the host wants the file read on demand rather than wholly into memory.
    bool streamedFlag() const { return streamed_; }
    void setGlobal(bool on) { global_ = on; }

    std::vector<LogDataMarker> storedMarkers_;
    std::uint8_t lapMarkerKind_ = 0;
    std::uint8_t storedLapMarkerKind_ = 0;

private:
    static std::u16string mapKey(const vork::String& text);
    static vork::String uuidKey(const vork::Uuid& uuid);

    LogDataSourceHost* host_;
    AtomicRCRef<LogDataLapInfo> lapInfo_;
    AtomicRCRef<LogDataMarkerInfo> markerInfo_;
    vork::RwMutex lock_;
    bool suspended_ = true;
    bool streamed_ = true;
    bool active_ = true;
    bool open_ = false;
    bool global_ = false;
    bool detached_ = false;
    std::atomic<std::int32_t> fastestInterval_ { 1000 };

    std::vector<vork::String> nameList_;
    struct NameEntry
    {
        vork::String name;
        LogChannelPtr channel;
    };
    /// Keyed by the UTF-16 code units of each name and UUID key, compared unsigned.
    std::map<std::u16string, NameEntry> nameMap_;
    std::map<std::array<std::uint8_t, 16>, LogChannelPtr> uuidMap_;
    LogChannelList allChannels_;
    LogChannelList internalChannels_;
    LogChannelList dataChannels_;
    LogChannelList derivedChannels_;
    LogChannelList fileMathChannels_;
    LogChannelList mathSetA_;
    LogChannelList mathSetB_;
    LogChannelList mathSetC_;
    LogChannelList proxies_;
    LogChannelList addedChannels_;
    LogChannelPtr distanceChannel_;
    LogChannelPtr calculatedDistance_;
    vork::String path_;
};

} // namespace zdm
