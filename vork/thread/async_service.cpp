// Worker pool with pooled queue nodes and coalesced completion drains.
#include "vork/thread/async_service.h"

#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/signals/message_delegate.h"
#include "vork/thread/delegate_server.h"

#include <chrono>
#include <system_error>

namespace vork {

void AsyncService::JobQueue::enqueue(Callable callable)
{
    {
        std::lock_guard guard(lock);
        if (spare.empty())
            spare.push_back(std::move(callable));
        else
            spare.front() = std::move(callable);
        pending.splice(pending.end(), spare, spare.begin());
    }
    wake.notify_all();
}

AsyncService::AsyncService(AsyncServiceListener* listener, unsigned threads)
    : listener_(listener)
{
    if (threads == 0)
        threads = std::thread::hardware_concurrency();
    if (threads == 0)
        threads = 1;
    workers_.reserve(threads);
    try {
        for (unsigned i = 0; i < threads; ++i)
            workers_.emplace_back([this] { workerLoop(); });
    } catch (const std::system_error&) {
        signalStop();
        joinWorkers();
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    }
}

AsyncService::~AsyncService()
{
    stop();
}

void AsyncService::enqueueJob(Callable job)
{
    if (!running_.load())
        throw Exception(translate("AsyncService::post: service is stopped"));
    work_.enqueue(std::move(job));
}

void AsyncService::enqueueCompletion(Callable completion)
{
    completions_.enqueue(std::move(completion));
}

void AsyncService::requestDrain()
{
    bool expected = false;
    if (!notifyPending_.compare_exchange_strong(expected, true))
        return; // one drain request is outstanding
    if (listener_) {
        listener_->completionsPending(*this);
        return;
    }
    MessageDelegateServer::instance().post(makeMessageDelegate([service = GuardedPtr<AsyncService>(this)] {
        if (AsyncService* s = service.get())
            s->drainCompletions();
    }));
}

void AsyncService::drainCompletions()
{
    drainCompletionsUntil(std::chrono::steady_clock::time_point::max());
}

bool AsyncService::drainCompletionsUntil(std::chrono::steady_clock::time_point deadline)
{
    notifyPending_.store(false);
    GuardedPtr<AsyncService> self(this);
    for (;;) {
        std::list<Callable> batch;
        {
            std::lock_guard guard(completions_.lock);
            if (completions_.pending.empty())
                return false;
            batch.splice(batch.end(), completions_.pending, completions_.pending.begin());
        }
        batch.front()();
        batch.front() = nullptr;
        if (!self)
            return false; // destroyed by the handler
        std::lock_guard guard(completions_.lock);
        completions_.spare.splice(completions_.spare.end(), batch);
        if (std::chrono::steady_clock::now() >= deadline)
            return !completions_.pending.empty();
    }
}

bool AsyncService::isIdle() const
{
    std::lock_guard guard(work_.lock);
    return work_.pending.empty() && busy_.load() == 0;
}

void AsyncService::signalStop()
{
    {
        std::lock_guard guard(work_.lock);
        running_.store(false);
    }
    work_.wake.notify_all();
}

void AsyncService::stop()
{
    signalStop();
    joinWorkers();
}

void AsyncService::joinWorkers() noexcept
{
    for (auto& worker : workers_)
        if (worker.joinable() && worker.get_id() != std::this_thread::get_id())
            worker.join();
}

void AsyncService::workerLoop() noexcept
{
    std::list<Callable> batch;
    while (running_.load()) {
        {
            std::unique_lock guard(work_.lock);
            if (work_.pending.empty() && running_.load())
                work_.wake.wait_for(guard, std::chrono::milliseconds(10000));
            if (!work_.pending.empty() && running_.load()) {
                batch.splice(batch.end(), work_.pending, work_.pending.begin());
                busy_.fetch_add(1); // counted under the lock, so isIdle never misses a taken job
            }
        }
        if (batch.empty())
            continue;
        for (auto& job : batch) {
            if (!running_.load())
                break;
            job();
            job = nullptr; // drop captured state here, early
        }
        std::lock_guard guard(work_.lock);
        work_.spare.splice(work_.spare.end(), batch);
        busy_.fetch_sub(1);
    }
}

} // namespace vork
