// The limits calculation service: one queue of channels whose limits and envelopes are computed in
// the background by a pool of worker threads (two per processor), channels in use first, each task
// shown in the task progress registry as "Calculate Limits: %0", intermediate limits published
// while a long scan runs, and the results swapped into the channel and saved to its cache file.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

#include "trelliq/logdata/channel_limits.h"
#include "trelliq/logdata/log_data_source.h"
#include "trelliq/logdata/task_progress.h"
#include "vork/thread/thread.h"

namespace zdm {

class LimitsService;

/// One request: the channel, its progress entry and the running statistics of its scan.
struct LimitThreadTask
{
    LimitThreadTask(LogChannel* channel, TaskProgressHandler& registry);

    vork::RCPtr<LogChannel> channel;
    TaskHolder progress;
    std::int32_t lastProgress = -1;
    struct Statistics
    {
        std::int64_t count = 0;
        double mean = 0.0;
        double deviation = 0.0;
        double sum = 0.0; ///< summed squared deviation
        DecimalTracker tracker;
    } statistics;
};

class LimitsThread : public vork::Thread
{
public:
    explicit LimitsThread(LimitsService* service);
    ~LimitsThread() override;

    /// Under the mutex: the task becomes current, not cancelled, busy; the thread wakes.
    void assign(std::shared_ptr<LimitThreadTask> task);
    /// Cancels the current task (its scan stops at the next block, publishing nothing more).
    void cancelCurrent();
    /// cancelCurrent when the current task is the channel's; true when it was.
    bool cancelIfComputing(const LogChannel* channel);
    bool isBusy();
    bool isComputing(const LogChannel* channel);
    bool isComputingInUse();

protected:
    void run() override;
    void requestStop() override;

private:
    void compute(LimitThreadTask& task);
    bool cancelled() const { return cancel_.load() != 0; }

    LimitsService* service_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::shared_ptr<LimitThreadTask> current_;
    std::atomic<std::int32_t> cancel_ { 0 };
    bool busy_ = false;
    std::uint64_t lastPublication_ = 0;
};

class LimitsService : public LimitsQueue
{
public:
    /// threads 0: two per processor (2 when the count is unknown). registry null: the process's.
    explicit LimitsService(std::size_t threads = 0, TaskProgressHandler* registry = nullptr);
    /// Stops and joins every thread, then drops the queue.
    ~LimitsService() override;
    LimitsService(const LimitsService&) = delete;
    LimitsService& operator=(const LimitsService&) = delete;

    /// The process's service, installed as the sources' limits queue on first use.
    static LimitsService& instance();

    /// Replaces the channel's queued request by a new one (at the front for a channel in use),
    /// cancels a thread computing it, dispatches.
    void enqueue(LogChannel* channel) override;
    /// Moves the channel's queued request to the front; dispatches.
    void prioritise(LogChannel* channel) override;
    /// Drops the channel's queued request and cancels a thread computing it; dispatches.
    void cancel(LogChannel* channel) override;
    /// Dispatches under the service's lock (each thread after a task).
    void dispatchLocked();

    /// No new work is started (every entry point does nothing) while disabled.
    void setEnabled(bool on);
    std::size_t queuedCount();
    std::size_t threadCount();
    /// True when no request is queued and no thread is busy.
    bool isIdle();
    TaskProgressHandler& registry() const { return *registry_; }

private:
    void dispatch();

    vork::Mutex lock_;
    std::vector<std::shared_ptr<LimitsThread>> slots_;
    std::list<std::shared_ptr<LimitThreadTask>> queue_;
    bool enabled_ = true;
    TaskProgressHandler* registry_;
};

} // namespace zdm
