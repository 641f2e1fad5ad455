// A small pool of worker threads that runs posted jobs in arrival order and hands each result to
// its requester on a completion thread (by default the GUI thread). Requesters are watched: one
// that dies before its job runs or before its result arrives is skipped.
#pragma once

#include "vork/signals/guarded.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <list>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace vork {

class AsyncService;

/// Told that completions are waiting; it must later call drainCompletions on the thread it wants
/// the results on.
class AsyncServiceListener
{
public:
    virtual ~AsyncServiceListener() = default;
    virtual void completionsPending(AsyncService& service) = 0;
};

class AsyncService : public GuardedObject
{
public:
    /// Starts the workers: threads 0 means one per logical processor (at least one). Throws
    /// std::system_error when a thread cannot be created.
    explicit AsyncService(AsyncServiceListener* listener = nullptr, unsigned threads = 0);
    /// Stops; jobs and completions still queued are destroyed without running.
    ~AsyncService() override;
    AsyncService(const AsyncService&) = delete;
    AsyncService& operator=(const AsyncService&) = delete;

    /// Queues work() for a worker, unless requester has died by then; its result goes to
    /// handler(*requester, result) on the completion thread while requester lives. handler may be a
    /// member function of Requester. Work must catch its own errors: an exception escaping a job
    /// ends the process. Throws vork::Exception "AsyncService::post: service is stopped".
    template <class Requester, class Work, class Handler>
    void post(Requester* requester, Work work, Handler handler);

    /// Runs every queued completion on the calling thread, one at a time in queued order; stops
    /// early when the service is destroyed by a handler.
    void drainCompletions();
    /// As drainCompletions, but returns after the completion during which the deadline passed;
    /// true when completions are left (the caller drains again later: nothing tells it anew).
    bool drainCompletionsUntil(std::chrono::steady_clock::time_point deadline);
    /// No job pending and no worker busy.
    bool isIdle() const;
    /// stop or signalStop has been called (any thread).
    bool isStopping() const noexcept { return !running_.load(); }
    /// Stops accepting jobs, wakes and joins the workers (each finishes its current job).
    void stop();
    /// Stops accepting jobs and wakes the workers without joining.
    void signalStop();
    std::size_t workerCount() const noexcept { return workers_.size(); }

private:
    using Callable = std::function<void()>;

    // Pending callables plus a pool of spare list nodes, reused by later posts.
    struct JobQueue
    {
        std::condition_variable wake;
        std::list<Callable> pending;
        std::list<Callable> spare;
        mutable std::mutex lock;
        void enqueue(Callable callable);
    };

    void enqueueJob(Callable job);
    void enqueueCompletion(Callable completion);
    void requestDrain();
    void workerLoop() noexcept;
    void joinWorkers() noexcept;

    JobQueue work_;
    JobQueue completions_;
    std::atomic<bool> running_ { true };
    std::atomic<int> busy_ { 0 };
    std::atomic<bool> notifyPending_ { false };
    std::vector<std::thread> workers_;
    AsyncServiceListener* listener_;
};

template <class Requester, class Work, class Handler>
void AsyncService::post(Requester* requester, Work work, Handler handler)
{
    using Result = std::invoke_result_t<Work&>;
    enqueueJob([this, watched = GuardedPtr<Requester>(requester), work = std::move(work),
                   handler = std::move(handler)]() mutable {
        if (!watched)
            return;
        if constexpr (std::is_void_v<Result>) {
            work();
            enqueueCompletion([watched, handler]() mutable {
                if (Requester* r = watched.get())
                    std::invoke(handler, *r);
            });
        } else {
            Result result = work();
            enqueueCompletion([watched, handler, result = std::move(result)]() mutable {
                if (Requester* r = watched.get())
                    std::invoke(handler, *r, std::move(result));
            });
        }
        requestDrain();
    });
}

} // namespace vork
