// A worker thread that runs queued jobs one after another.
#pragma once

#include "vork/thread/thread.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <list>
#include <mutex>

namespace vork {

class Runnable;

/// Runs jobs elsewhere when available (for example on another loop).
class RunnableDispatcher
{
public:
    virtual ~RunnableDispatcher() = default;
    virtual bool isAvailable() const = 0;
    virtual void dispatch(Runnable& job) = 0;
};

/// A queued job. An owned job is deleted after it ran or when it is discarded.
class Runnable
{
public:
    explicit Runnable(bool owned = true, RunnableDispatcher* dispatcher = nullptr) noexcept
        : owned(owned)
        , dispatcher(dispatcher)
    {
    }
    virtual ~Runnable() = default;
    virtual void execute() = 0;

    bool owned;
    RunnableDispatcher* dispatcher;
};

class RunnableThread : public Thread
{
public:
    RunnableThread();
    /// Discards pending jobs (owned ones are deleted, none runs), then stops and joins.
    ~RunnableThread() override;

    /// Queues a job in arrival order and wakes the thread. Jobs queued after a stop are only
    /// discarded.
    void add(Runnable* job);
    /// Starts (or restarts) the thread with the queue accepting jobs again.
    void start() override;
    std::size_t pendingCount() const;

protected:
    void run() override;
    void requestStop() override;

private:
    void discardQueue() noexcept;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::list<Runnable*> pending_;
    std::list<Runnable*> active_;
    std::atomic<int> accepting_ { 1 };
    std::atomic<int> busy_ { 0 };
};

} // namespace vork
