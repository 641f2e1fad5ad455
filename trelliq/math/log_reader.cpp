/*
 * Runs a worker thread that opens one log, keeps its maths and distance channels current, and
 * computes readouts, lap points and distance requests from it. Setters store their input under
 * mutex_, raise a due flag and, in most cases, wake the worker; work() collects the flags, runs
 * the matching steps and leaves the results in ready fields. notify() then posts changesPending to
 * the GUI thread, where publishChanges() takes the results and emits the signals. mutex_ is not
 * recursive, so a method that locks it must not be called while it is held. Calls into the log
 * source, which reports back through the locking host methods here, are therefore made with it
 * free.
 */
#include "trelliq/math/log_reader.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "trelliq/logdata/access_prompt.h"
#include "trelliq/logdata/data_channels.h"
#include "trelliq/logdata/global_source.h"
#include "trelliq/logdata/log_file_type.h"
#include "trelliq/logdata/stf_access.h"
#include "trelliq/logdata/stf_data_source.h"
#include "trelliq/logdata/vezar_source.h"
#include "trelliq/math/math_functions.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/thread/delegate_server.h"

namespace zdm {

namespace {

// Stands in place of a file path: run() compares path_ with it and makes the global source without
// looking for a file type.
const char kGlobalLayer[] = "zdm:/global_layer";

// On Linux, setpriority() with a thread id changes that thread alone, so only the calling worker
// becomes nicer (5) and the rest of the process is unaffected.
void setBelowNormalPriority(bool below)
{
    ::setpriority(PRIO_PROCESS, id_t(::syscall(SYS_gettid)), below ? 5 : 0);
}

// Callers capture a counted reference to the reader, which keeps it alive until the delegate has
// run.
template <class F> void postToGui(F f)
{
    vork::MessageDelegateServer::instance().post(vork::makeMessageDelegate(std::move(f)));
}

// Compares by address, not by name. It is used under mutex_ to keep a channel from being queued
// twice before the next publish.
bool contains(const std::vector<LogChannelPtr>& list, LogChannel* channel)
{
    return std::any_of(list.begin(), list.end(), [&](const LogChannelPtr& c) { return c.get() == channel; });
}

} // namespace

LogReaderThread::LogReaderThread(const vork::String& path)
    : path_(path)
{
}

LogReaderThread::~LogReaderThread()
{
    // The worker must end before the members it uses go away.
    stop();
    vork::RCPtr<LogDataSource> source;
    std::deque<vork::RCPtr<LogReaderRequest>> dropped;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        // References are only moved out under the lock. Dropping requests and closing the source
        // can run foreign code, so both wait until the mutex is free.
        source.swap(source_);
        distanceChannel_.reset();
        cursors_.clear();
        // a closed log delivers nothing more
        dropped.swap(submitted_);
        dropped.insert(dropped.end(), finished_.begin(), finished_.end());
        finished_.clear();
    }
    dropped.clear();
    // The distance cursor is attached to a channel of the source, so it is let go before the
    // source closes.
    distance_ = DistanceCursor();
    if (source)
        source->close();
}

// --- options and inputs

void LogReaderThread::setMarkerEdits(const std::vector<LogDataMarker>& edits, std::int32_t mode)
{
    // Wakes nobody, unlike the setters below: run() picks up the pending edits while it loads the
    // log.
    std::lock_guard<std::mutex> hold(mutex_);
    markerEdits_ = edits;
    markerEditMode_ = mode;
    markerEditsPending_ = true;
}

// Each call replaces the whole set and marks it due, even when the definitions are the same as
// before. The index 0, 1 or 2 chosen by these three setters is the one installMathSet() switches
// on.
void LogReaderThread::setMathSetA(const std::vector<LogChannelInfoConstPtr>& definitions)
{
    std::lock_guard<std::mutex> hold(mutex_);
    mathSets_[0] = definitions;
    mathDue_[0] = true;
    condition_.notify_all();
}

void LogReaderThread::setMathSetB(const std::vector<LogChannelInfoConstPtr>& definitions)
{
    std::lock_guard<std::mutex> hold(mutex_);
    mathSets_[1] = definitions;
    mathDue_[1] = true;
    condition_.notify_all();
}

void LogReaderThread::setMathSetC(const std::vector<LogChannelInfoConstPtr>& definitions)
{
    std::lock_guard<std::mutex> hold(mutex_);
    mathSets_[2] = definitions;
    mathDue_[2] = true;
    condition_.notify_all();
}

// An empty list is valid input: computeReadouts() then publishes no rows, which clears the earlier
// ones.
void LogReaderThread::setReadoutPoints(const std::vector<ReadoutPoint>& points)
{
    std::lock_guard<std::mutex> hold(mutex_);
    points_ = points;
    pointsChanged_ = true;
    readoutsDue_ = true;
    condition_.notify_all();
}

void LogReaderThread::setReadoutMode(const ReadoutMode& mode)
{
    std::lock_guard<std::mutex> hold(mutex_);
    mode_ = mode;
    readoutsDue_ = true;
    condition_.notify_all();
}

void LogReaderThread::setReadoutChannels(const std::vector<vork::String>& names)
{
    std::lock_guard<std::mutex> hold(mutex_);
    readoutChannels_ = names;
    readoutsDue_ = true;
    condition_.notify_all();
}

// The values are distances from the start of a lap. computeLapPoints() applies each of them to
// every lap.
void LogReaderThread::setLapOffsets(const std::vector<double>& distances)
{
    std::lock_guard<std::mutex> hold(mutex_);
    lapOffsets_ = distances;
    lapPointsDue_ = true;
    condition_.notify_all();
}

// --- requests

LogRequestHandle::LogRequestHandle(vork::RCPtr<LogReaderRequest> request)
    : request_(std::move(request))
{
    // handles_ counts handles only, apart from the references that the queues hold. It tells
    // whether somebody still wants the result.
    if (request_)
        request_->handles_.fetch_add(1);
}

// Delegates to the constructor above so that the copy is counted as well.
LogRequestHandle::LogRequestHandle(const LogRequestHandle& other)
    : LogRequestHandle(other.request_)
{
}

// The count stays as it is because the handle only changes place. The source is emptied so that
// its destructor gives nothing back.
LogRequestHandle::LogRequestHandle(LogRequestHandle&& other) noexcept
    : request_(std::move(other.request_))
{
    other.request_.reset();
}

// Taking the argument by value serves copy and move alike. The old request ends up in other and is
// released when that is destroyed, which also makes self-assignment harmless.
LogRequestHandle& LogRequestHandle::operator=(LogRequestHandle other) noexcept
{
    request_.swap(other.request_);
    return *this;
}

LogRequestHandle::~LogRequestHandle()
{
    reset();
}

void LogRequestHandle::reset()
{
    // The local reference keeps the request alive to the end of this function, even if the handle
    // held the last one.
    const vork::RCPtr<LogReaderRequest> request = std::move(request_);
    request_.reset();
    // fetch_sub() returns the count before the decrement: with two handles the first reset sees 2
    // and leaves, the second sees 1 and goes on to release.
    if (!request || request->handles_.fetch_sub(1) != 1)
        return;
    // With the reader gone there is no pool to take the buffer, so the request is only marked as
    // released.
    if (LogReaderThread* reader = request->reader_.get())
        reader->releaseRequest(request.get());
    else
        request->released_.store(1);
}

LogRequestHandle LogReaderThread::submitRequest(const vork::RCPtr<LogReaderRequest>& request)
{
    if (!request)
        return LogRequestHandle();
    // Made before the request is queued, so the worker and publishChanges() never see a queued
    // request with a count of zero from this call.
    LogRequestHandle handle(request);
    std::lock_guard<std::mutex> hold(mutex_);
    request->reader_ = vork::GuardedPtr<LogReaderThread>(this);
    request->done_.store(0);
    // A request submitted again while it still owns a buffer keeps it. Otherwise a pooled vector
    // is swapped in, whose capacity saves an allocation.
    if (!request->holdsBuffer_) {
        if (!bufferPool_.empty()) {
            request->result.swap(bufferPool_.back());
            bufferPool_.pop_back();
        }
        request->result.clear();
        request->holdsBuffer_ = true;
    }
    submitted_.push_back(request);
    condition_.notify_all();
    return handle;
}

// Moves a request from the submitted queue to the finished one, where publishChanges() finds it. A
// request that is not queued is left alone apart from its done mark.
void LogReaderThread::finishRequest(LogReaderRequest* request)
{
    request->done_.store(1);
    std::lock_guard<std::mutex> hold(mutex_);
    const auto queued = std::find_if(submitted_.begin(), submitted_.end(),
        [request](const vork::RCPtr<LogReaderRequest>& r) { return r.get() == request; });
    const bool finished = std::any_of(finished_.begin(), finished_.end(),
        [request](const vork::RCPtr<LogReaderRequest>& r) { return r.get() == request; });
    if (queued == submitted_.end())
        return;
    // The test keeps a request that was submitted again before it was published from being listed
    // twice. The push comes before the erase, so a counted reference exists throughout.
    if (!finished)
        finished_.push_back(*queued);
    submitted_.erase(queued);
}

void LogReaderThread::releaseRequest(LogReaderRequest* request)
{
    std::lock_guard<std::mutex> hold(mutex_);
    request->released_.store(1);
    // The count is read again under the lock, since a new handle may have been made after it fell
    // to zero.
    if (request->handles_.load() == 0)
        returnBuffer(*request);
}

// The caller must hold mutex_, which guards the pool. Both releaseRequest() and publishChanges()
// may get here for one request; holdsBuffer_ turns the second call into a no-op.
void LogReaderThread::returnBuffer(LogReaderRequest& request)
{
    if (!request.holdsBuffer_)
        return;
    request.holdsBuffer_ = false;
    request.result.clear();
    bufferPool_.push_back(std::move(request.result));
    // A moved-from vector has no specified content, so the request gets a definitely empty one.
    request.result = std::vector<double>();
}

std::size_t LogReaderThread::submittedRequests()
{
    std::lock_guard<std::mutex> hold(mutex_);
    return submitted_.size();
}

std::size_t LogReaderThread::finishedRequests()
{
    std::lock_guard<std::mutex> hold(mutex_);
    return finished_.size();
}

std::size_t LogReaderThread::pooledBuffers()
{
    std::lock_guard<std::mutex> hold(mutex_);
    return bufferPool_.size();
}

void LogReaderThread::serveRequest(const vork::RCPtr<LogReaderRequest>& request)
{
    // Nobody wants the result any more, so the work is skipped. The request must still be
    // finished, or it would stay at the front of the queue and block those behind it.
    if (request->isReleased()) {
        finishRequest(request.get());
        return;
    }
    std::vector<double> result;
    switch (request->kind) {
    case LogReaderRequest::DistanceSpan:
        // The sign is kept: an end time before the start gives a negative span on a log whose
        // distance grows.
        result.push_back(distanceAt(request->endTime) - distanceAt(request->startTime));
        // The times are used up here. Submitting the same request again without setting new ones
        // gives a span of 0.
        request->startTime = 0;
        request->endTime = 0;
        break;
    // Converts between times and distances relative to a reference. If the reference time lies at
    // distance 500, times at distances 450 and 620 become -50 and 120; the other way round, -50
    // becomes the time at distance 450.
    case LogReaderRequest::RangeConversion: {
        const double reference = distanceAt(request->referenceTime);
        double a = 0.0;
        double b = 0.0;
        if (request->rangeIsTimes) {
            a = distanceAt(std::int64_t(request->range[0])) - reference;
            b = distanceAt(std::int64_t(request->range[1])) - reference;
        } else {
            a = double(distance_.timeAtDistance(reference + request->range[0]));
            b = double(distance_.timeAtDistance(reference + request->range[1]));
        }
        // The result is put in ascending order, whatever the order of the input.
        result.push_back(std::min(a, b));
        result.push_back(std::max(a, b));
        // After the flip the flag describes the values in result, not those in range.
        request->rangeIsTimes = !request->rangeIsTimes;
        break;
    }
    }
    {
        // Only the copy needs the lock, as returnBuffer() moves this vector away under it. The
        // distance lookups above take the mutex themselves and so had to come first.
        std::lock_guard<std::mutex> hold(mutex_);
        request->result.assign(result.begin(), result.end());
    }
    finishRequest(request.get());
}

// --- state

bool LogReaderThread::isLoaded()
{
    std::lock_guard<std::mutex> hold(mutex_);
    // Both parts matter: source_ is set early in run(), while loaded_ becomes 1 only when the
    // channels have been prepared.
    return source_ && loaded_.load() == 1;
}

vork::String LogReaderThread::lastError()
{
    std::lock_guard<std::mutex> hold(mutex_);
    return lastError_;
}

vork::RCPtr<LogDataSource> LogReaderThread::source()
{
    // May give a source that is still being prepared. Code that needs finished channels uses
    // loadedSource().
    std::lock_guard<std::mutex> hold(mutex_);
    return source_;
}

vork::RCPtr<LogDataSource> LogReaderThread::loadedSource()
{
    std::lock_guard<std::mutex> hold(mutex_);
    return loaded_.load() == 1 ? source_ : vork::RCPtr<LogDataSource>();
}

LogChannelPtr LogReaderThread::findChannel(const vork::String& name)
{
    // The reader's own channels win over those of the same name in the linked reader.
    if (vork::RCPtr<LogDataSource> source = loadedSource())
        if (LogChannelPtr found = source->findChannel(name))
            return found;
    vork::RCPtr<LogReaderThread> linked;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        linked = linkedReader;
    }
    // Recurses with the lock already free, since the linked reader locks its own mutex. Linked
    // readers must not form a ring, or an unknown name would never be given up.
    return linked ? linked->findChannel(name) : LogChannelPtr();
}

void LogReaderThread::appendChannels(LogChannelList& list)
{
    // Plain pointers: a counted one here could end up as the reader's last reference on this thread.
    for (LogReaderThread* reader = this; reader != nullptr; reader = reader->linkedReader.get()) {
        vork::RCPtr<LogDataSource> source = reader->loadedSource();
        // The first reader without a loaded source ends the walk, so readers linked behind it add
        // nothing.
        if (!source)
            return;
        source->appendChannels(list);
    }
}

void LogReaderThread::loadLimitsCaches()
{
    LogChannelList channels;
    appendChannels(channels);
    for (const LogChannelPtr& channel : channels)
        channel->loadLimitsCache();
}

void LogReaderThread::mathInfoChanged()
{
    {
        std::lock_guard<std::mutex> hold(mutex_);
        // Marked stale before the channels are told, because mathContext() goes through mathInfo()
        // and would otherwise hand them the cached description.
        mathStale_ = true;
    }
    mathInfoNotify(0);
    LogChannelList channels;
    appendChannels(channels);
    for (const LogChannelPtr& channel : channels)
        channel->attachContext();
}

// A missing access interface grants the right. Otherwise the user is asked on the GUI thread while
// this one blocks, so it must not be called from the GUI thread itself.
bool LogReaderThread::checkRight(SetupAclInterface* access, const vork::String& path, const std::string& right)
{
    if (access == nullptr || access->canAccess(right))
        return true;
    // The request lives as long as either side needs it; the delegate keeps the reader (and so the
    // mutex and condition) alive.
    auto holder = std::make_shared<SetupAclInterface*>(access);
    auto request = std::make_shared<AccessPromptRequest>(AccessPromptRequest { path, *holder, right, mutex_, condition_ });
    std::unique_lock<std::mutex> hold(mutex_);
    postToGui([self = vork::RCPtr<LogReaderThread>(this), request, holder] { request->run(); });
    // A stop gives up waiting: the prompt then answers into the request alone.
    condition_.wait(hold, [&] { return request->done || !isRunning(); });
    // False when the wait ended because of a stop, as no answer has come by then.
    return request->done && request->answer;
}

// --- host operations

MathInfoPtr LogReaderThread::mathInfo()
{
    {
        std::lock_guard<std::mutex> hold(mutex_);
        // Reuses the cached description until a change of channels or maths marks it stale.
        if (!mathStale_ && mathInfo_)
            return mathInfo_;
    }
    // Built without the lock, because the parent, the linked readers and the source are all called
    // on the way.
    MathInfoPtr info(new MathInfo);
    if (parentMaths) {
        if (MathInfoPtr parent = parentMaths->mathInfo()) {
            info->functions = parent->functions;
            info->constants = parent->constants;
            info->units = parent->units;
        }
    } else {
        info->functions = builtInMathFunctionModel();
    }
    // For itself the reader uses source() and not loadedSource(): run() installs the maths sets
    // before loaded_ is set, and the log's channels must already be known then. Linked readers
    // count only once loaded.
    for (LogReaderThread* reader = this; reader != nullptr; reader = reader->linkedReader.get())
        if (vork::RCPtr<LogDataSource> source = reader == this ? this->source() : reader->loadedSource())
            source->appendChannelInfos(info->channelDefinitions);
    std::lock_guard<std::mutex> hold(mutex_);
    mathInfo_ = info;
    mathStale_ = false;
    return info;
}

MathInfoPtr LogReaderThread::currentMathInfo()
{
    std::lock_guard<std::mutex> hold(mutex_);
    // Returns the cached description without a rebuild. It can be stale, or null before the first
    // mathInfo() call.
    return mathInfo_;
}

MathInfoPtr LogReaderThread::mathContext()
{
    return mathInfo();
}

void LogReaderThread::requestMathEvaluation()
{
    channelSetChanged();
}

void LogReaderThread::channelSetChanged()
{
    std::lock_guard<std::mutex> hold(mutex_);
    // Several calls before the worker looks collapse into one refresh.
    refreshRequested_ = true;
    condition_.notify_all();
}

void LogReaderThread::channelChanged(LogChannel* channel)
{
    bool isDistance = false;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        if (channel && !contains(changedChannels_, channel))
            changedChannels_.push_back(LogChannelPtr(channel));
        // A change in the distance channel makes the cached distances wrong, so the worker is
        // woken to clear them. Other channels are only queued for publishing.
        if (channel && channel == distanceChannel_.get()) {
            distanceSourceChanged_ = true;
            isDistance = true;
            condition_.notify_all();
        }
    }
    // Must follow the block above, since notify() locks the same mutex.
    notify();
    if (isDistance)
        postToGui([self = vork::RCPtr<LogReaderThread>(this)] { self->distanceChanged.emit(self.get()); });
}

void LogReaderThread::channelUpdated(LogChannel*)
{
    bool newly = false;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        // Only the first event since the last publish posts a notice; later ones find the flag set
        // and add nothing. channelEventA() works the same way.
        newly = !updatedEvent_;
        updatedEvent_ = true;
    }
    if (newly)
        notify();
}

void LogReaderThread::channelEventA(LogChannel*, std::int64_t, std::int64_t)
{
    bool newly = false;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        newly = !eventA_;
        eventA_ = true;
    }
    if (newly)
        notify();
}

void LogReaderThread::channelEventB(LogChannel* channel, std::int64_t, std::int64_t)
{
    bool added = false;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        // Here the channel itself is reported, so repeats are merged per channel and not for all
        // channels together.
        if (channel && !contains(eventBChannels_, channel)) {
            eventBChannels_.push_back(LogChannelPtr(channel));
            added = true;
        }
    }
    if (added)
        notify();
}

vork::RCPtr<LogDataLapInfo> LogReaderThread::lapInfo()
{
    vork::RCPtr<LogDataSource> source = loadedSource();
    return source ? source->ownLapInfo() : vork::RCPtr<LogDataLapInfo>();
}

vork::String LogReaderThread::sourcePath()
{
    return path_;
}

// --- the thread

void LogReaderThread::requestStop()
{
    vork::RCPtr<LogDataSource> source;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        // Taking the mutex first means the worker is either before its isRunning() test or already
        // waiting, so the wake-up cannot fall between the two.
        condition_.notify_all();
        source = source_;
    }
    if (source)
        source->markAllDeleted();
}

void LogReaderThread::postLoaded(bool ok, const vork::String& error)
{
    postToGui([self = vork::RCPtr<LogReaderThread>(this), ok, error] { self->loaded.emit(ok, error, self.get()); });
}

void LogReaderThread::notify()
{
    // While work() installs maths sets its changes are not complete. They stay flagged, and a
    // later notify() reports them together.
    if (busy_.load() != 0)
        return;
    bool pending = false;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        // These are the things that publishChanges() takes away. With none of them pending no
        // notice is posted.
        pending = readoutsReady_ || lapPointsReady_ || updatedEvent_ || eventA_ || !changedChannels_.empty()
            || !eventBChannels_.empty() || channelListChanged_.load() != 0 || !finished_.empty();
    }
    if (pending)
        postToGui([self = vork::RCPtr<LogReaderThread>(this)] { self->changesPending.emit(self.get()); });
}

void LogReaderThread::run()
{
    // Loading runs at the priority the caller chose. It is set to normal once the channels are
    // ready.
    setBelowNormalPriority(lowPriority);
    vork::String error;
    try {
        bool suspendedOption = false;
        {
            std::lock_guard<std::mutex> hold(mutex_);
            suspendedOption = suspended;
        }
        vork::RCPtr<LogDataSource> source;
        // Tested first because the global layer is no file whose type could be detected.
        if (path_ == kGlobalLayer) {
            source = vork::RCPtr<LogDataSource>(new LogDataSourceGlobal(this));
        } else {
            switch (detectLogFileType(path_)) {
            case LogFileStore:
                source = vork::RCPtr<LogDataSource>(new LogDataSourceStf(this));
                break;
            case LogFileVEZar:
                source = vork::RCPtr<LogDataSource>(new LogDataSourceVEZar(this));
                break;
            default: {
                vork::String text = vork::translate("Unrecognised file type for '%1'");
                text.Replace("%1", path_);
                // source stays null, so control reaches the failure branch below with this text.
                error = text;
            }
            }
        }
        if (source) {
            // These two settings hold for the opening only. The caller's own values replace the
            // streamed mode, and the suspended state is set again, once the log is open.
            source->setSuspended(suspendedOption);
            source->setStreamedMode(true);
            if (source->openAndPrepare(path_, &error)) {
                SetupAclInterface* access = source->accessControl();
                // The user is asked only for logs that carry an access list. A refusal closes the
                // log and ends in the failure branch like any other error.
                if (access && access->hasAccessList() && !checkRight(access, path_, "view_log")) {
                    source->close();
                    source.reset();
                    error = vork::translate("Access denied");
                }
            } else {
                source.reset();
            }
        }
        // Three ways on from here: a usable log is prepared and served, a failed one is reported,
        // and a stop during loading closes the source without a loaded signal.
        if (source && isRunning()) {
            if (lapMarkerKind != -1)
                source->setLapMarkerKind(static_cast<std::uint8_t>(lapMarkerKind));
            source->setSuspended(suspended);
            source->setStreamedMode(streamed);
            LogDataSourceInfo info;
            source->getInfo(info);
            {
                std::lock_guard<std::mutex> hold(mutex_);
                // Must come before the calls below, which fetch the source through source_.
                // loaded_ is still 0, so isLoaded() keeps answering false.
                source_ = source;
                info_ = info;
                lapPointsDue_ = true;
                mathFlag_ = info.flag != 0;
                mathStale_ = true;
            }
            applyMarkerEdits();
            // Sets A and B are installed before the distance channel is chosen. Set C, if it is
            // due, waits for the first pass of work().
            installMathSet(0);
            installMathSet(1);
            chooseDistanceChannel();
            source->refreshChannels();
            rebuildChannelList();
            setBelowNormalPriority(false);
            // Set only after the channel list exists, because from now on loadedSource() hands the
            // log to other threads and linked readers.
            loaded_.store(1);
            notify();
            loadLimitsCaches();
            postLoaded(true, vork::String());
            while (isRunning() && work()) {
            }
        } else if (isRunning()) {
            if (source)
                source->close();
            if (error.empty())
                error = vork::translate("Failed to load file");
            postLoaded(false, error);
            notify();
        } else {
            if (source)
                source->close();
            notify();
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory is not reported as a load error but passed on. The handlers below
        // also cover the work loop, so loaded(false) can follow an earlier loaded(true).
        throw;
    } catch (const vork::Exception& e) {
        error = e.message();
        postLoaded(false, error);
        notify();
    } catch (const std::exception& e) {
        error = vork::String::FromUTF8(e.what());
        postLoaded(false, error);
        notify();
    }
    std::lock_guard<std::mutex> hold(mutex_);
    // Stays empty after a normal end.
    lastError_ = error;
}

// --- the work loop

bool LogReaderThread::work()
{
    // One pass of the worker: collect what is due, wait if there is nothing, then do it in the
    // order maths, distance, channel list, readouts, lap points, one request. False ends the loop
    // in run().
    vork::RCPtr<LogDataSource> source;
    LogChannelPtr distance;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        source = source_;
        distance = distanceChannel_;
    }
    if (!source)
        return false;
    bool active = source->isActive();
    // A changed program gives the same channel other values, so the revision is compared as well
    // as the channel.
    const std::uint32_t revision = distance ? distance->programRevision() : 0;
    bool mathDue = false;
    bool distanceDue = false;
    bool readoutsDue = false;
    bool lapPointsDue = false;
    bool refresh = false;
    bool distanceSourceChanged = false;
    vork::RCPtr<LogReaderRequest> request;
    {
        std::unique_lock<std::mutex> hold(mutex_);
        if (distance && distance == distanceChannel_ && revision != distanceStamp_)
            distanceDue_ = true;
        distanceSourceChanged = std::exchange(distanceSourceChanged_, false);
        const auto nothingDue = [&] {
            return !distanceDue_ && !readoutsDue_ && !lapPointsDue_ && !mathDue_[0] && !mathDue_[1] && !mathDue_[2]
                && !refreshRequested_ && refreshDue_.load() != 1 && !distanceSourceChanged_;
        };
        // submitted requests keep an active source's worker going
        if ((!active || (nothingDue() && submitted_.empty())) && !distanceSourceChanged) {
            // Running is tested under the mutex: a stop request takes it before it wakes us.
            if (!isRunning())
                return false;
            // There is no predicate because a spurious wake-up does no harm: the pass finds
            // nothing due and comes back here.
            condition_.wait(hold);
            if (!source_)
                return false;
            // isActive() is a call into the source and so runs unlocked. The flags are read after
            // relocking, which catches anything set in between.
            hold.unlock();
            active = source->isActive();
            hold.lock();
        }
        if (!submitted_.empty())
            request = submitted_.front();
        mathDue = mathDue_[0] || mathDue_[1] || mathDue_[2];
        distanceDue = distanceDue_;
        readoutsDue = readoutsDue_;
        lapPointsDue = lapPointsDue_;
        refresh = std::exchange(refreshRequested_, false) || refreshDue_.load() == 1;
        // Without a distance channel so far, a new maths set may supply one.
        if (mathDue && !distanceChannel_)
            distanceDue = true;
        // For an inactive source both flags stay raised, so the work is done once it becomes
        // active.
        if (active) {
            readoutsDue_ = false;
            lapPointsDue_ = false;
        }
    }
    if (distanceSourceChanged) {
        {
            std::lock_guard<std::mutex> hold(mutex_);
            // Cleared here because chooseDistanceChannel() returns early when channel and revision
            // are unchanged, which would leave distances of the old data in the cache.
            distanceCache_.clear();
        }
        chooseDistanceChannel();
    }
    if (!active)
        return true;
    if (isRunning() && (mathDue || distanceDue)) {
        busy_.fetch_add(1);
        for (int which = 0; which < 3; ++which) {
            bool due = false;
            {
                std::lock_guard<std::mutex> hold(mutex_);
                // Read again for each set, so one that arrives while an earlier set is being
                // installed is still handled in this pass.
                due = mathDue_[which];
            }
            if (due)
                installMathSet(which);
        }
        {
            std::lock_guard<std::mutex> hold(mutex_);
            // installMathSet() raises distanceDue_, and so the copy taken at the start of the pass
            // may be out of date.
            distanceDue = distanceDue || distanceDue_;
        }
        if (distanceDue)
            chooseDistanceChannel();
        refreshDue_.store(1);
        refresh = true;
        busy_.fetch_sub(1);
    }
    if (refresh) {
        source->refreshChannels();
        rebuildChannelList();
        std::int32_t run = 1;
        // A refresh can ask for another one. Up to 100 extra rounds are done at once; a request
        // left after that waits for the next pass, so channels that keep triggering each other
        // cannot hold the worker here.
        for (int extra = 0; extra < 100; ++extra) {
            bool again = false;
            {
                std::lock_guard<std::mutex> hold(mutex_);
                again = std::exchange(refreshRequested_, false);
            }
            if (!again)
                break;
            source->refreshChannels();
            rebuildChannelList();
            ++run;
        }
        if (run > largestRefreshRun_.load())
            largestRefreshRun_.store(run);
    }
    if (isRunning()) {
        {
            std::lock_guard<std::mutex> hold(mutex_);
            // The steps above raise readoutsDue_ again, and this picks it up in the same pass.
            // lapPointsDue_ is not read again, so lap points made due by a new distance channel
            // come in the next pass.
            readoutsDue = readoutsDue || readoutsDue_;
            if (active)
                readoutsDue_ = false;
        }
        if (readoutsDue)
            computeReadouts();
        if (lapPointsDue)
            computeLapPoints();
        // One request per pass keeps readouts and maths changes from waiting behind a long queue.
        if (request)
            serveRequest(request);
        notify();
    }
    return true;
}

bool LogReaderThread::installMathSet(int which)
{
    std::vector<LogChannelInfoConstPtr> definitions;
    bool mathFlag = true;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        mathFlag = mathFlag_;
        if (mathFlag || which == 2) {
            // Deep copies keep the caller's definitions apart from what the source does with
            // these.
            for (const LogChannelInfoConstPtr& d : mathSets_[which])
                definitions.push_back(d ? LogChannelInfoConstPtr(d->cloneDeep()) : d);
        } else if (which == 1) {
            // Without the maths flag set B keeps its channels but not their expressions.
            for (const LogChannelInfoConstPtr& d : mathSets_[which]) {
                if (!d)
                    continue;
                LogChannelInfoPtr copy = d->cloneDeep();
                copy->script.clear();
                copy->setFlag(0x40000, false);
                definitions.push_back(copy);
            }
        }
        // Cleared before the update, so a set stored while it runs raises the flag again and is
        // installed next.
        mathDue_[which] = false;
        readoutsDue_ = true;
        distanceDue_ = true;
    }
    vork::RCPtr<LogDataSource> source = this->source();
    // Without the maths flag set A is not installed at all; sets B and C still are.
    if (!source || (which == 0 && !mathFlag))
        return false;
    const MathInfoPtr info = mathInfo();
    bool changed = false;
    switch (which) {
    case 0:
        changed = source->updateMathSetA(definitions, info);
        break;
    case 1:
        changed = source->updateMathSetB(definitions, info);
        break;
    default:
        changed = source->updateMathSetC(definitions, info);
    }
    if (changed) {
        // New channels learn the context now; the descriptions of the set join it.
        mathInfoChanged();
        // The channel list must be rebuilt, as the set may have added or removed names.
        refreshDue_.store(1);
    }
    return changed;
}

void LogReaderThread::chooseDistanceChannel()
{
    vork::RCPtr<LogDataSource> source;
    LogChannelPtr current;
    std::uint32_t stamp = 0;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        source = source_;
        current = distanceChannel_;
        stamp = distanceStamp_;
    }
    if (!source)
        return;
    // The source picks the channel. It is called unlocked and may return null, in which case the
    // cursor below stays unattached.
    const LogChannelPtr chosen = source->setDistanceSource(distanceSettings);
    const std::uint32_t revision = chosen ? chosen->programRevision() : 0;
    // Same channel and same program: the cursor and the cached distances remain valid and are
    // kept.
    if (chosen == current && revision == stamp) {
        std::lock_guard<std::mutex> hold(mutex_);
        distanceDue_ = false;
        return;
    }
    DistanceCursor fresh;
    if (chosen)
        fresh.attach(chosen.get());
    {
        std::lock_guard<std::mutex> hold(mutex_);
        distanceCache_.clear();
        distanceStamp_ = revision;
        // The new cursor was attached outside the lock. The swap leaves the old one in fresh, to
        // be destroyed after the lock is released.
        distance_.swap(fresh);
        distanceChannel_ = chosen;
        cursors_.clear();
        distanceDue_ = false;
        refreshDue_.store(1);
        // Readouts and lap points both depend on distance, so a new channel makes both due.
        readoutsDue_ = true;
        lapPointsDue_ = true;
    }
    postToGui([self = vork::RCPtr<LogReaderThread>(this)] { self->distanceChanged.emit(self.get()); });
}

void LogReaderThread::rebuildChannelList()
{
    vork::RCPtr<LogDataSource> source;
    vork::RCPtr<LogReaderThread> linked;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        source = source_;
        linked = linkedReader;
    }
    std::vector<vork::String> names;
    if (source)
        source->channelNames(names);
    if (linked)
        if (vork::RCPtr<LogDataSource> other = linked->loadedSource()) {
            std::vector<vork::String> more;
            other->channelNames(more);
            for (const vork::String& name : more)
                if (std::find(names.begin(), names.end(), name) == names.end())
                    names.push_back(name);
        }
    {
        std::lock_guard<std::mutex> hold(mutex_);
        names_.swap(names);
        refreshDue_.store(0);
        channelListChanged_.store(1);
        mathStale_ = true;
        // The cursors are not cleared here but at the start of the next computeReadouts().
        cursorCacheClear_ = true;
        readoutsDue_ = true;
    }
    rebuilds_.fetch_add(1);
    notify();
}

void LogReaderThread::applyMarkerEdits()
{
    std::vector<LogDataMarker> edits;
    std::int32_t mode = 0;
    vork::RCPtr<LogDataSource> source;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        if (!markerEditsPending_)
            return;
        edits.swap(markerEdits_);
        mode = markerEditMode_;
        markerEditsPending_ = false;
        source = source_;
    }
    if (!source)
        return;
    // A positive mode replaces all markers with the edits. Otherwise the edits only change flags
    // of existing markers.
    if (mode > 0) {
        source->setMarkers(edits);
        return;
    }
    std::vector<LogDataMarker> markers;
    if (const vork::RCPtr<LogDataMarkerInfo> current = source->markerInfo())
        markers = current->markers;
    for (const LogDataMarker& edit : edits)
        for (LogDataMarker& marker : markers)
            if (marker.group == edit.group && marker.time == edit.time && marker.kind == edit.kind) {
                marker.enabled = edit.enabled;
                marker.userFlag = edit.userFlag;
                marker.split = edit.split;
                break;
            }
    source->setMarkers(markers);
}

// For the worker only, as it moves distance_ without a lock. The mutex guards just the cache, so
// callers must not hold it.
double LogReaderThread::distanceAt(std::int64_t time)
{
    {
        std::lock_guard<std::mutex> hold(mutex_);
        const auto found = distanceCache_.find(time);
        if (found != distanceCache_.end())
            return found->second;
    }
    const double value = distance_.distanceAtTime(time).toDouble();
    // A time without a distance counts as 0 and is cached as 0, which keeps NaN out of the sums
    // built on it.
    const double distance = std::isnan(value) ? 0.0 : value;
    std::lock_guard<std::mutex> hold(mutex_);
    distanceCache_[time] = distance;
    return distance;
}

void LogReaderThread::computeReadouts()
{
    ReadoutMode mode;
    std::vector<ReadoutPoint> points;
    std::vector<vork::String> names;
    {
        // Works on copies of the inputs. A setter called during the calculation raises
        // readoutsDue_ again, and the next pass uses its values.
        std::lock_guard<std::mutex> hold(mutex_);
        mode = mode_;
        points = points_;
        pointsChanged_ = false;
        names = readoutChannels_;
        if (cursorCacheClear_) {
            cursors_.clear();
            cursorCacheClear_ = false;
        }
    }
    std::vector<ReadoutRow> rows;
    if (!points.empty()) {
        // The distance between the reference and the base (relative), else the mode's offset.
        const double offset = mode.relative ? distanceAt(mode.referenceTime) - distanceAt(mode.baseTime)
                                            : mode.distanceOffset;
        const vork::RCPtr<LogDataLapInfo> laps = lapInfo();
        std::vector<LogChannelPtr> channels;
        for (const vork::String& name : names)
            channels.push_back(findChannel(name));
        for (const ReadoutPoint& point : points) {
            ReadoutRow row;
            const std::int64_t h = point.time;
            const double t = distanceAt(h);
            row.id = point.id;
            row.distance = t;
            std::int64_t v = 0;
            double w = 0.0;
            // Relative mode starts from the reference time. For a point at 1000, reference 5000,
            // addend 200, time offset 30 and no distance offset, v is 5230 and row.timeOffset
            // 4230. A distance offset adds the time the log takes from the point to that much
            // further on.
            if (mode.relative) {
                v = mode.referenceTime + point.timeAddend;
                if (point.distanceOffset != 0.0)
                    v += distance_.timeAtDistance(point.distanceOffset + t) - h;
                v += point.timeOffset;
                row.time = v;
                row.timeOffset = v - h;
                row.pointTime = h;
                w = distanceAt(v);
                row.distanceDelta = w - t;
            } else {
                row.distanceDelta = offset;
                // Here the target is found by distance: a point at distance 100 with mode offset
                // 50 and its own offset 5 gives w = 155, and v is the time at which the log
                // reaches 155. A time offset shifts the point before its distance is read.
                w = point.timeOffset != 0 ? distanceAt(h + point.timeOffset) + point.distanceOffset + offset
                                          : offset + t + point.distanceOffset;
                v = distance_.timeAtDistance(w);
                row.time = v;
                row.timeOffset = v - h;
                row.pointTime = h;
            }
            // -1 means no lap holds the time, and the lap distance is then 0.
            const std::int32_t lap = laps ? lapIndexAtTime(laps.get(), v) : -1;
            row.lapDistance = lap >= 0 ? w - distanceAt(laps->laps[std::size_t(lap)].start) : 0.0;

            for (std::size_t i = 0; i < names.size(); ++i) {
                ReadoutCell cell;
                cell.name = names[i];
                LogChannel* channel = channels[i].get();
                const LogChannelInfoConstPtr info = channel ? channel->info() : LogChannelInfoConstPtr();
                // Such a channel is evaluated for the first row only and copied to the rest. Index
                // i fits because each row gets exactly one cell per name.
                if (channel && info && info->hasFlag(1u << 6) && !rows.empty()) {
                    cell = rows.front().cells[i];
                    row.cells.push_back(cell);
                    continue;
                }
                if (channel && info) {
                    SampleCursor* cursor = nullptr;
                    {
                        std::lock_guard<std::mutex> hold(mutex_);
                        auto& entry = cursors_[channel];
                        if (!entry.first || entry.first.get() != channel) {
                            // The entry holds a counted reference, so the address used as key
                            // cannot pass to another channel while the entry exists.
                            entry.first = channels[i];
                            entry.second = SampleCursor(channel, 1);
                        }
                        cursor = &entry.second;
                    }
                    if (cursor->seekTime(v)) {
                        cell.raw = cursor->rawValue();
                        cell.value = cursor->valueAt(v);
                        // Several samples can share a time: with samples at 10, 20, 20, 30 and v =
                        // 20, raw ends as the second one at 20. The value was taken before the
                        // cursor moves on.
                        while (cursor->onData() && cursor->time() <= v) {
                            cell.raw = cursor->rawValue();
                            cursor->advance(1);
                        }
                    } else if (cursor->seekLast()) {
                        cell.raw = cursor->rawValue();
                        cell.value = cursor->value();
                    }
                    const double shift = info->offset.toDouble();
                    // A NaN offset counts as none: scale 2 and value 10 give 20.
                    cell.scaled = info->scale1 * cell.value.toDouble() + (std::isnan(shift) ? 0.0 : shift);
                    cell.widthClass = info->valueSize();
                    cell.flagBit1 = info->hasFlag(1u << 1) ? 1 : 0;
                    cell.flagBit6 = info->hasFlag(1u << 6) ? 1 : 0;
                }
                // Also done for a missing channel, so that columns keep lining up with the names.
                row.cells.push_back(cell);
            }
            rows.push_back(std::move(row));
        }
    }
    std::lock_guard<std::mutex> hold(mutex_);
    rows_ = std::move(rows);
    readyRows_ = rows_;
    readoutsReady_ = true;
}

void LogReaderThread::computeLapPoints()
{
    std::vector<double> offsets;
    vork::RCPtr<LogDataSource> source;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        offsets = lapOffsets_;
        source = source_;
    }
    if (!source)
        return;
    const vork::RCPtr<LogDataLapInfo> current = source->ownLapInfo();
    std::vector<LogDataLap> laps = current ? current->laps : std::vector<LogDataLap>();
    for (LogDataLap& lap : laps) {
        lap.points.clear();
        const double start = distanceAt(lap.start);
        // With a lap starting at distance 1200, an offset of 300 gives the point at distance 1500.
        // Earlier points were cleared above, so repeated runs do not pile up.
        for (double offset : offsets)
            lap.points.emplace_back(offset, distance_.timeBeforeDistance(start + offset));
    }
    source->setLaps(laps);
    std::lock_guard<std::mutex> hold(mutex_);
    lapPointsReady_ = true;
}

// --- publishing on the GUI thread

void LogReaderThread::publishChanges()
{
    // Results flagged before loading is complete stay flagged and are published by a later call.
    if (!isLoaded())
        return;
    bool readouts = false;
    bool lapPoints = false;
    bool listChanged = false;
    bool updated = false;
    bool eventA = false;
    std::vector<LogChannelPtr> changed;
    std::vector<LogChannelPtr> eventB;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        if (std::exchange(readoutsReady_, false)) {
            readouts = true;
            // The published copies change only here, so slots can read them while the worker fills
            // new rows.
            publishedRows_ = readyRows_;
        }
        lapPoints = std::exchange(lapPointsReady_, false);
        if (channelListChanged_.exchange(0) != 0) {
            listChanged = true;
            publishedNames_ = names_;
        }
        // Swapping out the lists and flags in one locked step means an event that comes later is
        // kept for the next publish. The signals below are emitted unlocked, since a slot may call
        // back into the reader.
        changed.swap(changedChannels_);
        eventB.swap(eventBChannels_);
        updated = std::exchange(updatedEvent_, false);
        eventA = std::exchange(eventA_, false);
    }
    if (readouts)
        readoutsChanged.emit(this);
    if (lapPoints)
        lapPointsChanged.emit(this);
    for (const LogChannelPtr& channel : changed)
        channelChangedSignal.emit(channel.get());
    for (const LogChannelPtr& channel : eventB)
        channelEventBSignal.emit(channel.get());
    if (updated)
        channelsUpdated.emit(this);
    if (listChanged || !changed.empty())
        channelSetChangedSignal.emit(this);
    // Requests are taken one at a time and the lock is dropped before each completion, which may
    // therefore submit another request.
    for (;;) {
        vork::RCPtr<LogReaderRequest> request;
        {
            std::lock_guard<std::mutex> hold(mutex_);
            if (finished_.empty())
                break;
            request = finished_.front();
            finished_.pop_front();
            // All handles are gone: the buffer returns to the pool and no completion is called.
            if (request->handles_.load() == 0) {
                returnBuffer(*request);
                continue;
            }
        }
        if (!request->isReleased() && request->completion)
            request->completion(*request);
    }
    if (eventA)
        channelEventASignal.emit();
}

} // namespace zdm
