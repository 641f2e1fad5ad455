// Job queue thread: takes jobs in arrival order and runs them outside the lock.
#include "vork/thread/runnable_thread.h"

namespace vork {

// Runs queued jobs one at a time on the thread's own loop. add() appends under the mutex and wakes
// run(), which moves the front job to the active list, executes or dispatches it unlocked, then
// deletes it if owned. Stopping clears the accepting flag, which run() tests between jobs, so a
// job already running finishes first.
RunnableThread::RunnableThread() = default;

RunnableThread::~RunnableThread()
{
    // Emptying the queue first keeps the worker from picking up another waiting job while it
    // stops.
    discardQueue();
    [this]() noexcept {
        signalStop();
        join();
        requestStop();
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return busy_.load() == 0; });
    }();
    discardQueue();
}

void RunnableThread::add(Runnable* job)
{
    if (!job)
        return;
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(job);
    }
    wake_.notify_all();
}

void RunnableThread::start()
{
    if (isRunning())
        signalStop();
    // The old loop must have ended before accepting_ returns to 1, or it would carry on.
    join();
    accepting_.store(1);
    Thread::start();
}

std::size_t RunnableThread::pendingCount() const
{
    std::lock_guard lock(mutex_);
    return pending_.size();
}

void RunnableThread::run()
{
    busy_.fetch_add(1);
    while (accepting_.load()) {
        Runnable* job = nullptr;
        {
            std::unique_lock lock(mutex_);
            if (accepting_.load() && pending_.empty())
                wake_.wait(lock);
            if (accepting_.load() && !pending_.empty()) {
                job = pending_.front();
                active_.splice(active_.end(), pending_, pending_.begin());
            }
        }
        if (!job)
            continue;
        if (job->dispatcher && job->dispatcher->isAvailable())
            job->dispatcher->dispatch(*job);
        else
            job->execute();
        {
            std::lock_guard lock(mutex_);
            active_.remove(job);
        }
        if (job->owned)
            delete job;
    }
    {
        std::lock_guard lock(mutex_);
        // Changed under the mutex so the destructor cannot miss it between testing busy_ and
        // sleeping.
        busy_.fetch_sub(1);
    }
    wake_.notify_all();
}

void RunnableThread::requestStop()
{
    std::lock_guard lock(mutex_);
    accepting_.store(0);
    wake_.notify_all();
}

void RunnableThread::discardQueue() noexcept
{
    // Swapped out so that job destructors run without the mutex held.
    std::list<Runnable*> taken;
    {
        std::lock_guard lock(mutex_);
        taken.swap(pending_);
    }
    for (Runnable* job : taken)
        if (job->owned)
            delete job;
}

} // namespace vork
