// zdm::LogReaderThread: opens one log on a worker thread, hosts its data source and the source's math
// channels, and keeps what the user interface shows of the log (channel names, readouts, lap points)
// up to date, handing every result to the GUI thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "trelliq/logdata/distance_channel.h"
#include "trelliq/logdata/log_data_source.h"
#include "trelliq/logdata/sample_cursor.h"
#include "trelliq/math/math_channel.h"
#include "trelliq/mathbase/math_info.h"
#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"
#include "vork/thread/thread.h"
#include "vork/value/number.h"

namespace zdm {

class SetupAclInterface;

/// A point of the log whose channel values are read out.
struct ReadoutPoint
{
    std::int32_t id = 0;
    std::int64_t timeAddend = 0;
    std::int64_t time = 0;
    std::int64_t timeOffset = 0;
    double distanceOffset = 0.0;
};

/// How the points are read: relative to a reference time, or at a distance from a base time.
struct ReadoutMode
{
    bool relative = false;
    std::int64_t referenceTime = 0;
    double distanceOffset = 0.0;
    std::int64_t baseTime = 0;
};

/// One selected channel's value at a readout point.
struct ReadoutCell
{
    vork::String name;
    vork::Number raw;
    vork::Number value;
    double scaled = 0.0;
    std::int64_t widthClass = 4;
    std::uint8_t flagBit1 = 0;
    std::uint8_t flagBit6 = 0;
};

struct ReadoutRow
{
    std::int32_t id = 0;
    double distance = 0.0;
    double distanceDelta = 0.0;
    double lapDistance = 0.0;
    std::int64_t time = 0;
    std::int64_t timeOffset = 0;
    std::int64_t pointTime = 0;
    std::vector<ReadoutCell> cells;
};

class LogReaderThread;

/// Work for a reader's worker whose result comes back on the GUI thread, in publishChanges.
class LogReaderRequest : public vork::RCObject
{
public:
    enum Kind {
        /// result[0]: distance at endTime minus distance at startTime; both times are cleared.
        DistanceSpan,
        /// Times (rangeIsTimes) become the distances from the reference time's distance; distances
        /// from it become times. result[0..1], smaller first; rangeIsTimes flips.
        RangeConversion
    };
    explicit LogReaderRequest(Kind kind)
        : kind(kind)
    {
    }

    const Kind kind;
    std::int64_t startTime = 0;
    std::int64_t endTime = 0;
    std::int64_t referenceTime = 0;
    bool rangeIsTimes = true;
    double range[2] = { 0.0, 0.0 };
    /// Taken from the reader's pool at submission; back in it once the request is done with.
    std::vector<double> result;
    /// Runs on the GUI thread with the finished request unless every handle was dropped first.
    std::function<void(LogReaderRequest&)> completion;

    bool isDone() const { return done_.load() != 0; }
    bool isReleased() const { return released_.load() != 0; }

private:
    friend class LogReaderThread;
    friend class LogRequestHandle;
    std::atomic<std::int32_t> done_ { 0 };
    std::atomic<std::int32_t> released_ { 0 };
    std::atomic<std::int32_t> handles_ { 0 };
    bool holdsBuffer_ = false;
    vork::GuardedPtr<LogReaderThread> reader_;
};

/// Keeps a submitted request wanted; dropping the last handle cancels it (no completion) and gives
/// its result buffer back.
class LogRequestHandle
{
public:
    LogRequestHandle() = default;
    explicit LogRequestHandle(vork::RCPtr<LogReaderRequest> request);
    LogRequestHandle(const LogRequestHandle& other);
    LogRequestHandle(LogRequestHandle&& other) noexcept;
    LogRequestHandle& operator=(LogRequestHandle other) noexcept;
    ~LogRequestHandle();

    void reset();
    LogReaderRequest* get() const { return request_.get(); }
    LogReaderRequest* operator->() const { return request_.get(); }
    explicit operator bool() const { return request_.get() != nullptr; }

private:
    vork::RCPtr<LogReaderRequest> request_;
};

class LogReaderThread : public vork::Thread,
                        public vork::RCObject,
                        public LogDataSourceHost,
                        public MathInfoProvider,
                        public MathContextHost
{
public:
    /// The path "zdm:/global_layer" opens the global maths layer instead of a file.
    explicit LogReaderThread(const vork::String& path);
    /// Stops and joins the worker, closes the source.
    ~LogReaderThread() override;

    // --- options, set before start

    bool lowPriority = false;
    bool suspended = false;
    bool streamed = true;
    std::int32_t lapMarkerKind = -1; ///< -1: the source's own
    DistanceSettings distanceSettings;
    vork::RCPtr<LogReaderThread> linkedReader;
    MathInfoProvider* parentMaths = nullptr;
    /// Marker edits applied once after loading: mode 0 or below writes the flags of matching
    /// markers, above 0 replaces the markers.
    void setMarkerEdits(const std::vector<LogDataMarker>& edits, std::int32_t mode);

    // --- inputs of the work loop (any thread)

    /// Replaces a maths set; the worker installs it on its next pass.
    void setMathSetA(const std::vector<LogChannelInfoConstPtr>& definitions);
    void setMathSetB(const std::vector<LogChannelInfoConstPtr>& definitions);
    void setMathSetC(const std::vector<LogChannelInfoConstPtr>& definitions);
    void setReadoutPoints(const std::vector<ReadoutPoint>& points);
    void setReadoutMode(const ReadoutMode& mode);
    void setReadoutChannels(const std::vector<vork::String>& names);
    /// Distances into each lap whose times the lap points give.
    void setLapOffsets(const std::vector<double>& distances);

    // --- state

    bool isLoaded();
    vork::String lastError();
    vork::RCPtr<LogDataSource> source();
    /// The own log's channel first, then the linked readers'.
    LogChannelPtr findChannel(const vork::String& name);
    /// Every loaded source of the chain appends its channels, the own first.
    void appendChannels(LogChannelList& list);
    void loadLimitsCaches();
    /// Marks the maths information stale and has every channel of the chain attach its context.
    void mathInfoChanged();
    /// Asks for the right; without it shows the access prompt on the GUI thread and waits for it.
    bool checkRight(SetupAclInterface* access, const vork::String& path, const std::string& right);

    // --- requests

    /// Queues the request behind the earlier ones; the worker serves one per pass after its other
    /// work. The request must not be queued already.
    LogRequestHandle submitRequest(const vork::RCPtr<LogReaderRequest>& request);
    /// Marks the request done and moves it to the finished queue (once).
    void finishRequest(LogReaderRequest* request);
    /// The last handle was dropped: the request is not delivered and its buffer returns.
    void releaseRequest(LogReaderRequest* request);
    std::size_t submittedRequests();
    std::size_t finishedRequests();
    /// Result buffers waiting in the pool for the next request.
    std::size_t pooledBuffers();

    // --- what publishChanges hands out (GUI thread)

    const std::vector<vork::String>& channelNames() const { return publishedNames_; }
    const std::vector<ReadoutRow>& readouts() const { return publishedRows_; }
    /// Publishes the prepared results and emits the signals (GUI thread, after changesPending).
    void publishChanges();

    // --- host operations

    MathInfoPtr mathInfo() override;
    void channelSetChanged() override;
    void channelChanged(LogChannel* channel) override;
    void channelUpdated(LogChannel* channel) override;
    void channelEventA(LogChannel* channel, std::int64_t a, std::int64_t b) override;
    void channelEventB(LogChannel* channel, std::int64_t a, std::int64_t b) override;
    vork::RCPtr<LogDataLapInfo> lapInfo() override;
    vork::String sourcePath() override;
    MathInfoPtr currentMathInfo();
    MathInfoPtr mathContext() override;
    void requestMathEvaluation() override;

    // --- signals, emitted on the GUI thread

    vork::Signal<bool, vork::String, LogReaderThread*> loaded;
    vork::Signal<LogReaderThread*> distanceChanged;
    vork::Signal<LogReaderThread*> changesPending;
    vork::Signal<LogReaderThread*> readoutsChanged;
    vork::Signal<LogReaderThread*> lapPointsChanged;
    vork::Signal<LogChannel*> channelChangedSignal;
    vork::Signal<LogChannel*> channelEventBSignal;
    vork::Signal<LogReaderThread*> channelsUpdated;
    vork::Signal<LogReaderThread*> channelSetChangedSignal;
    vork::Signal<> channelEventASignal;

    /// How many times the channel list was rebuilt (for tests).
    std::int32_t channelListRebuilds() const { return rebuilds_.load(); }
    /// The most refreshes one pass of the work loop made (for tests).
    std::int32_t largestRefreshRun() const { return largestRefreshRun_.load(); }

protected:
    void run() override;
    void requestStop() override;

private:
    /// One pass; false when the loop must end.
    bool work();
    void notify();
    void postLoaded(bool ok, const vork::String& error);
    bool installMathSet(int which);
    void chooseDistanceChannel();
    void rebuildChannelList();
    void applyMarkerEdits();
    void computeReadouts();
    void computeLapPoints();
    /// Step of a pass: the taken request is computed, or passed on when it was released.
    void serveRequest(const vork::RCPtr<LogReaderRequest>& request);
    /// Under the lock: the request's buffer goes back to the pool.
    void returnBuffer(LogReaderRequest& request);
    double distanceAt(std::int64_t time);
    /// The loaded source, or null.
    vork::RCPtr<LogDataSource> loadedSource();

    std::mutex mutex_;
    std::condition_variable condition_;
    const vork::String path_;
    vork::RCPtr<LogDataSource> source_;
    std::atomic<std::int32_t> loaded_ { 0 };
    LogDataSourceInfo info_;
    vork::String lastError_;
    bool mathFlag_ = true;

    // maths
    std::vector<LogChannelInfoConstPtr> mathSets_[3];
    bool mathDue_[3] = { false, false, false };
    MathInfoPtr mathInfo_;
    bool mathStale_ = true;

    // markers
    std::vector<LogDataMarker> markerEdits_;
    bool markerEditsPending_ = false;
    std::int32_t markerEditMode_ = 0;

    // due and ready state
    bool distanceDue_ = false;
    bool distanceSourceChanged_ = false;
    std::atomic<std::int32_t> refreshDue_ { 0 };
    bool refreshRequested_ = false;
    bool readoutsDue_ = false;
    bool lapPointsDue_ = false;
    bool readoutsReady_ = false;
    bool lapPointsReady_ = false;
    std::atomic<std::int32_t> channelListChanged_ { 0 };
    bool cursorCacheClear_ = false;
    std::atomic<std::int32_t> busy_ { 0 };
    std::atomic<std::int32_t> rebuilds_ { 0 };
    std::atomic<std::int32_t> largestRefreshRun_ { 0 };

    // pending for the GUI thread
    std::vector<LogChannelPtr> changedChannels_;
    std::vector<LogChannelPtr> eventBChannels_;
    bool updatedEvent_ = false;
    bool eventA_ = false;

    // distance
    DistanceCursor distance_;
    LogChannelPtr distanceChannel_;
    std::uint32_t distanceStamp_ = 0;
    std::map<std::int64_t, double> distanceCache_;
    std::map<LogChannel*, std::pair<LogChannelPtr, SampleCursor>> cursors_;

    // results
    std::vector<vork::String> names_;
    std::vector<vork::String> publishedNames_;
    std::vector<ReadoutPoint> points_;
    bool pointsChanged_ = false;
    ReadoutMode mode_;
    std::vector<vork::String> readoutChannels_;
    std::vector<ReadoutRow> rows_;
    std::vector<ReadoutRow> readyRows_;
    std::vector<ReadoutRow> publishedRows_;
    std::vector<double> lapOffsets_;

    // requests
    std::deque<vork::RCPtr<LogReaderRequest>> submitted_;
    std::deque<vork::RCPtr<LogReaderRequest>> finished_;
    std::vector<std::vector<double>> bufferPool_;
};

using LogReaderPtr = vork::RCPtr<LogReaderThread>;

} // namespace zdm
