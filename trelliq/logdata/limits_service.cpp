// The limits service: the queue and its dispatch to the pool, and the scan of one channel.
#include "trelliq/logdata/limits_service.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <exception>
#include <thread>

#include "trelliq/logdata/sample_cursor.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/base/log.h"

namespace zdm {

namespace {

// Computes value limits, statistics and envelopes of channels on a pool of worker threads. A
// channel enters the queue as a task, dispatch hands it to a worker, and run calls compute, which
// publishes to the channel as it scans; the finished worker then asks the service for more work.
// The service's lock_ guards the queue and the slots, while each worker's mutex_ guards its
// current task and busy state. Where both are needed, lock_ is taken first, so a worker must let
// go of its mutex_ before calling back into the service.
constexpr std::uint64_t kPublicationSpacing = 6000000; ///< microseconds between intermediate limits

// The steady clock does not jump when the wall clock is set. The result moves in steps of 1000,
// which is fine enough for spacing measured in seconds.
std::uint64_t tickMicros()
{
    using namespace std::chrono;
    return std::uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count()) * 1000;
}

/// A sample as a double: doubles as they are, floats widened, integers converted; a sample without a
/// value counts as its payload.
double sampleValue(const vork::Number& v)
{
    // For Float the low 32 bits of the payload are the value's bit pattern: 0x3FC00000 gives 1.5.
    switch (v.type()) {
    case vork::Number::Double:
        return std::bit_cast<double>(v.payload());
    case vork::Number::Float:
        return double(std::bit_cast<float>(std::uint32_t(v.payload())));
    case vork::Number::None:
        return double(v.payload());
    default:
        return v.toDouble();
    }
}

// A negative scale turns the range round, hence the swap: 1 to 5 with scale -2 and offset 3 gives
// 1 and -7, handed on as -7 to 1.
std::array<double, 2> scaledRange(double low, double high, double scale, double offset)
{
    double a = low * scale + offset;
    double b = high * scale + offset;
    std::array<double, 2> range = b < a ? std::array<double, 2> { b, a } : std::array<double, 2> { a, b };
    normaliseRange(range);
    return range;
}

// NaN fails both comparisons, so it is rejected along with the infinities.
bool isFinite(double x)
{
    return x >= -std::numeric_limits<double>::max() && x <= std::numeric_limits<double>::max();
}

} // namespace

// The progress entry is registered when the task is made, so a channel is listed while it still
// waits in the queue.
LimitThreadTask::LimitThreadTask(LogChannel* c, TaskProgressHandler& registry)
    : channel(c)
    , progress(registry.addTask(vork::FormatArgs(vork::translate("Calculate Limits: %0")).arg(c->name()).str()),
          &registry)
{
}

// --- threads

LimitsThread::LimitsThread(LimitsService* service)
    : service_(service)
{
}

LimitsThread::~LimitsThread()
{
    // Stopped here because run uses the mutex and the condition variable, which are destroyed once
    // this body ends.
    stop();
}

// The worker must not be busy, since the current task is simply replaced. Clearing the cancel mark
// together with the new task keeps an earlier cancellation from hitting it, and setting busy here
// rather than in run lets the same dispatch pass see the worker as taken.
void LimitsThread::assign(std::shared_ptr<LimitThreadTask> task)
{
    {
        std::lock_guard<std::mutex> hold(mutex_);
        current_ = std::move(task);
        cancel_.store(0);
        busy_ = true;
    }
    wake_.notify_all();
}

void LimitsThread::cancelCurrent()
{
    {
        std::lock_guard<std::mutex> hold(mutex_);
        if (!current_)
            return;
        cancel_.store(1);
        // The running compute holds its own reference to the task, so dropping this one is no
        // danger to it. busy_ stays true until the worker has left compute, which keeps dispatch
        // from choosing it too early.
        current_.reset();
    }
    wake_.notify_all();
}

bool LimitsThread::cancelIfComputing(const LogChannel* channel)
{
    {
        std::lock_guard<std::mutex> hold(mutex_);
        if (!current_ || current_->channel.get() != channel)
            return false;
        cancel_.store(1);
        current_.reset();
    }
    wake_.notify_all();
    return true;
}

bool LimitsThread::isBusy()
{
    std::lock_guard<std::mutex> hold(mutex_);
    return busy_;
}

bool LimitsThread::isComputing(const LogChannel* channel)
{
    std::lock_guard<std::mutex> hold(mutex_);
    return current_ && current_->channel.get() == channel;
}

bool LimitsThread::isComputingInUse()
{
    std::lock_guard<std::mutex> hold(mutex_);
    return current_ && current_->channel->isInUse();
}

void LimitsThread::requestStop()
{
    std::lock_guard<std::mutex> hold(mutex_);
    wake_.notify_all();
}

void LimitsThread::run()
{
    // Below normal: a little nicer than the threads that show the data.
    ::setpriority(PRIO_PROCESS, id_t(::syscall(SYS_gettid)), 5);
    while (isRunning()) {
        std::shared_ptr<LimitThreadTask> task;
        {
            std::unique_lock<std::mutex> hold(mutex_);
            if (!current_) {
                busy_ = false;
                // Running is tested under the mutex: a stop request takes it before it wakes us.
                if (isRunning())
                    wake_.wait(hold);
            }
            if (current_ && cancel_.load() == 0) {
                task = current_;
                busy_ = true;
            }
        }
        if (task && isRunning()) {
            // An exception ends only this task: it is logged and the worker goes on to the next.
            // Let out of run, it would take the thread down.
            try {
                compute(*task);
            } catch (const std::exception& e) {
                vork::logging::logError(
                    "Calculate Limits: ", task->channel->name() + vork::String(": ") + vork::String(e.what()));
            } catch (...) {
                vork::logging::logError("Calculate Limits: ", task->channel->name() + vork::String(": failed"));
            }
        }
        task.reset();
        if (isRunning()) {
            {
                std::lock_guard<std::mutex> hold(mutex_);
                current_.reset();
                busy_ = false;
            }
            // Called with mutex_ released: dispatch holds the service's lock while it takes worker
            // mutexes, so the opposite order here could deadlock.
            service_->dispatchLocked();
        }
    }
}

void LimitsThread::compute(LimitThreadTask& task)
{
    LogChannel& channel = *task.channel;
    if (channel.needsValidation() && !channel.validate().ok)
        return;
    lastPublication_ = tickMicros();
    SampleCursor cursor(&channel, channel.isInUse() ? 1024 : 512);
    const std::uint64_t n = cursor.sampleCount();
    if (n == 0)
        return;

    const LogChannelInfoConstPtr info = channel.info();
    const bool autoRange = info->hasFlag(LogChannelInfo::FlagAutoRange);
    const double scale = cursor.gain();
    const double offset = cursor.offset();
    TaskProgressHandler& registry = service_->registry();
    // The envelope store is made first: when it cannot be had (a full temporary folder), the task
    // ends before it published anything.
    ChannelEnvelope envelope;
    const std::uint64_t bucketSize = envelopeBucketSize(n);
    if (bucketSize != 0) {
        envelope.bucketSize = bucketSize;
        envelope.store.allocate(envelopeBucketCount(n, bucketSize));
    }
    // A configured range does not depend on the samples, so it goes out at once and as final. The
    // scan that may follow then serves only the envelope.
    if (!autoRange)
        channel.setLimits(scaledRange(info->displayMinimum, info->displayMaximum, scale, offset), 0.0, 0.0, 0, true);
    if (bucketSize == 0 && !autoRange) {
        channel.swapEnvelope(envelope);
        return;
    }
    cursor.rewind(); // the first samples are read here, after the configured range went out

    LimitThreadTask::Statistics& stats = task.statistics;
    stats = LimitThreadTask::Statistics();
    // Starting from crossed infinities makes the first finite sample set both ends. A minimum
    // still above the maximum tells publish that no finite sample was seen.
    double runMinimum = std::numeric_limits<double>::infinity();
    double runMaximum = -std::numeric_limits<double>::infinity();
    double shownMinimum = runMinimum;
    double shownMaximum = runMaximum;
    bool published = false;
    EnvelopeBucket bucket;
    std::uint64_t inBucket = 0;
    std::uint64_t entry = 0;

    auto publish = [&](bool isFinal) {
        const std::array<double, 2> range = runMinimum <= runMaximum
            ? scaledRange(runMinimum, runMaximum, scale, offset)
            : scaledRange(0.0, 0.0, scale, offset);
        // Dividing by the count, not by the count less one, gives the population deviation;
        // without samples it is 0.
        const double deviation = stats.count ? std::sqrt(stats.sum / double(stats.count)) : 0.0;
        stats.deviation = deviation;
        channel.setLimits(range, stats.mean, deviation, stats.tracker.decimals(), isFinal);
    };

    while (cursor.onData()) {
        // Tested once per block, so a stop or cancellation takes effect after at most one more
        // block. Leaving here discards the partial envelope, but limits already published stay.
        if (!isRunning() || cancelled() || channel.isDeleted())
            return;
        const SampleBlock& block = cursor.currentBlock();
        for (std::uint64_t i = 0; i < block.count; ++i) {
            const double x = sampleValue(block.values[i]);
            if (autoRange && isFinite(x)) {
                runMinimum = std::min(runMinimum, x);
                runMaximum = std::max(runMaximum, x);
            }
            // Mean and sum of squared differences are updated sample by sample, so no second pass
            // is needed. Samples 2 and 4 give mean 2 and sum 0, then mean 3 and sum 1/2 × 2 × 2 =
            // 2, hence a deviation of 1. A NaN would spoil every later value and is left out.
            if (!std::isnan(x)) {
                const double before = double(stats.count);
                ++stats.count;
                const double delta = x - stats.mean;
                stats.mean += delta / double(stats.count);
                stats.sum += before / double(stats.count) * delta * delta;
            }
            stats.tracker.feed(x);
            if (bucketSize != 0) {
                bucket.feed(x);
                if (++inBucket == bucketSize) {
                    envelope.store.write(entry++, bucket.entry());
                    bucket.reset();
                    inBucket = 0;
                }
            }
        }
        cursor.nextWindow();
        // Progress counts to the end of the block just loaded. With 4000 samples and 1024 reached,
        // the result is 256, shown as 0.256; the registry is called only when this whole number
        // changes.
        const std::uint64_t reached = cursor.onData()
            ? cursor.currentBlock().startIndex + cursor.currentBlock().count
            : n;
        const auto permille = std::int32_t(std::min<std::uint64_t>(reached, n) * 1000 / n);
        if (permille != task.lastProgress) {
            task.lastProgress = permille;
            registry.setProgress(task.progress.entry(), double(permille) / 1000.0);
        }
        if (autoRange && (runMinimum != shownMinimum || runMaximum != shownMaximum)) {
            if (channel.isDeleted() || channel.needsValidation())
                return;
            const std::uint64_t now = tickMicros();
            // The first range goes out without delay, later ones only after the spacing has
            // passed. The shown values change only on publication, so a widening held back now is
            // still seen as a difference after the next block.
            if (!published || now - lastPublication_ > kPublicationSpacing) {
                shownMinimum = runMinimum;
                shownMaximum = runMaximum;
                publish(false);
                published = true;
                lastPublication_ = now;
            }
        }
    }
    // Stores the samples left over from the last full bucket: 10 samples in buckets of 4 write
    // entries 0 and 1 in the loop and entry 2 here.
    if (bucketSize != 0)
        envelope.store.write(entry++, bucket.entry());
    if (!cancelled()) {
        if (autoRange)
            publish(true);
        // A channel that needs validation again by now gets neither this envelope nor a saved
        // cache, as the samples read may no longer be its own.
        if (!channel.needsValidation()) {
            channel.swapEnvelope(envelope);
            channel.saveLimitsCache();
        }
    }
    registry.setProgress(task.progress.entry(), 1.0);
}

// --- the service

LimitsService::LimitsService(std::size_t threads, TaskProgressHandler* registry)
    : registry_(registry ? registry : &TaskProgressHandler::instance())
{
    // Eight processors give 16 slots; an unknown processor count, reported as 0, gives 2. The
    // slots start empty, and dispatch starts a thread when it first uses one.
    if (threads == 0) {
        const unsigned processors = std::thread::hardware_concurrency();
        threads = processors > 0 ? 2 * std::size_t(processors) : 2;
    }
    slots_.resize(threads);
}

LimitsService::~LimitsService()
{
    std::vector<std::shared_ptr<LimitsThread>> threads;
    {
        // The workers are joined from a copy and without the lock, because a finishing worker
        // takes that lock in dispatchLocked and would otherwise never end. Clearing enabled_ first
        // keeps it from being given more work.
        vork::MutexLocker hold(lock_);
        enabled_ = false;
        threads = slots_;
    }
    // All are signalled before the first join, so they wind down side by side.
    for (const auto& thread : threads)
        if (thread)
            thread->signalStop();
    for (const auto& thread : threads)
        if (thread)
            thread->join();
    vork::MutexLocker hold(lock_);
    queue_.clear();
    slots_.clear();
}

LimitsService& LimitsService::instance()
{
    // The registry is made first, so it outlives the service's last task at exit.
    TaskProgressHandler::instance();
    static struct Installed
    {
        // The service member is complete before this body runs, and the destructor's body runs
        // before the member is destroyed, so the installed pointer never outlasts the service.
        Installed() { setLimitsQueue(&service); }
        ~Installed() { setLimitsQueue(nullptr); }
        LimitsService service;
    } installed;
    return installed.service;
}

void LimitsService::enqueue(LogChannel* channel)
{
    if (!channel)
        return;
    vork::MutexLocker hold(lock_);
    if (!enabled_)
        return;
    // Any waiting task for the channel goes first, so a channel has at most one place in the queue
    // however often it is enqueued. A scan already running is cancelled below, and the new task
    // starts over.
    queue_.remove_if([channel](const std::shared_ptr<LimitThreadTask>& t) { return t->channel.get() == channel; });
    auto task = std::make_shared<LimitThreadTask>(channel, *registry_);
    if (channel->isInUse())
        queue_.push_front(std::move(task));
    else
        queue_.push_back(std::move(task));
    for (const auto& thread : slots_)
        if (thread)
            thread->cancelIfComputing(channel);
    dispatch();
}

void LimitsService::prioritise(LogChannel* channel)
{
    vork::MutexLocker hold(lock_);
    if (!enabled_)
        return;
    const auto it = std::find_if(queue_.begin(), queue_.end(),
        [channel](const std::shared_ptr<LimitThreadTask>& t) { return t->channel.get() == channel; });
    // Splicing moves the existing task, so its progress entry stays as it is. A channel that is
    // not queued is not added.
    if (it != queue_.end() && it != queue_.begin())
        queue_.splice(queue_.begin(), queue_, it);
    dispatch();
}

void LimitsService::cancel(LogChannel* channel)
{
    vork::MutexLocker hold(lock_);
    if (!enabled_)
        return;
    queue_.remove_if([channel](const std::shared_ptr<LimitThreadTask>& t) { return t->channel.get() == channel; });
    for (const auto& thread : slots_)
        if (thread)
            thread->cancelIfComputing(channel);
    dispatch();
}

void LimitsService::dispatchLocked()
{
    vork::MutexLocker hold(lock_);
    dispatch();
}

// The caller holds lock_. Deleted channels at the head are dropped first, so that the in-use test
// looks at a task that can still run.
void LimitsService::dispatch()
{
    if (!enabled_ || queue_.empty())
        return;
    while (!queue_.empty() && queue_.front()->channel->isDeleted())
        queue_.pop_front();
    if (queue_.empty())
        return;
    // Background work at the head waits while a worker scans a channel in use. That worker's own
    // call to dispatchLocked at the end brings it back here.
    if (!queue_.front()->channel->isInUse())
        for (const auto& thread : slots_)
            if (thread && thread->isComputingInUse())
                return;
    // One task at most is handed out per slot and call.
    for (std::size_t round = 0; round < slots_.size() && !queue_.empty(); ++round) {
        std::shared_ptr<LimitsThread> picked;
        for (auto& slot : slots_) {
            // An empty slot is filled even when an idle worker came before it. With slots busy,
            // idle, empty, a new thread goes into the third; should it fail to start, the idle
            // second one gets the task.
            if (!slot) {
                auto fresh = std::make_shared<LimitsThread>(this);
                try {
                    fresh->start();
                } catch (const std::system_error& e) {
                    vork::logging::logError("Calculate Limits: ", vork::String(e.what()));
                    break;
                }
                slot = fresh;
                picked = fresh;
                break;
            }
            if (!slot->isBusy())
                picked = slot;
        }
        if (!picked)
            return;
        std::shared_ptr<LimitThreadTask> task;
        while (!queue_.empty() && !task) {
            task = queue_.front();
            queue_.pop_front();
            if (task->channel->isDeleted())
                task.reset();
        }
        if (!task)
            return;
        picked->assign(std::move(task));
    }
}

void LimitsService::setEnabled(bool on)
{
    vork::MutexLocker hold(lock_);
    // Switching off leaves running scans and queued tasks alone, but enqueue then ignores new
    // channels. Switching on does not dispatch: waiting tasks move with the next call that does.
    enabled_ = on;
}

std::size_t LimitsService::queuedCount()
{
    vork::MutexLocker hold(lock_);
    return queue_.size();
}

std::size_t LimitsService::threadCount()
{
    vork::MutexLocker hold(lock_);
    // Counts the slots whose thread has been started, busy or not.
    return std::size_t(std::count_if(slots_.begin(), slots_.end(), [](const auto& t) { return t != nullptr; }));
}

bool LimitsService::isIdle()
{
    vork::MutexLocker hold(lock_);
    // Waiting tasks count as work even when no worker is busy, as happens while the service is
    // disabled.
    if (!queue_.empty())
        return false;
    for (const auto& thread : slots_)
        if (thread && thread->isBusy())
            return false;
    return true;
}

} // namespace zdm
