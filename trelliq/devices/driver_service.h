// The device service: commands posted from the GUI thread run one at a time on a thread of their
// own, and come back to the GUI thread in the order they finished.
#pragma once

#include "trelliq/devices/device_task.h"
#include "vork/signals/signal.h"
#include "vork/thread/thread.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>

namespace Display {

using CommandPtr = std::shared_ptr<Command>;

/// A queue of commands whose list nodes are recycled.
class CommandQueue
{
public:
    void push(CommandPtr command);
    /// The front command (null when empty).
    CommandPtr take();
    bool empty() const { return waiting_.empty(); }
    /// Moves every waiting node to out.
    void takeAll(std::list<CommandPtr>& out) { out.splice(out.end(), waiting_); }
    /// Hands emptied nodes back.
    void recycle(std::list<CommandPtr>& nodes);

    std::condition_variable changed;

private:
    std::list<CommandPtr> waiting_;
    std::list<CommandPtr> spare_;
};

class DriverService
{
public:
    DriverService();
    DriverService(const DriverService&) = delete;
    DriverService& operator=(const DriverService&) = delete;
    virtual ~DriverService();

    /// Queues a command for the service thread. Any thread.
    void post(CommandPtr command);
    /// Queues a command straight as a result (in order with the results). Any thread.
    void postResult(CommandPtr command);
    /// The service thread's loop: runs commands until stop. An exception of a command becomes its
    /// failure (OperationAbortedException: Aborted, others: Failed with their text).
    void run();
    /// Ends the loop; commands still waiting fail with Aborted and go to the results in order.
    void stop();
    /// Completes every finished command, in order (GUI thread).
    void deliverResults();
    bool isRunning() const { return running_.load() != 0; }

    /// Called after results were queued (on the thread that queued them).
    std::function<void()> onResults;

private:
    void execute(const CommandPtr& command);
    void notifyResults();

    std::atomic<int> running_ { 1 };
    std::mutex lock_;
    CommandQueue requests_;
    CommandQueue results_;
};

/// The thread that runs a service; finished commands are completed on the GUI thread.
class DriverServiceThread final : public vork::Thread
{
public:
    explicit DriverServiceThread(DriverService& service);
    ~DriverServiceThread() override;

    /// Emitted on the GUI thread when results are waiting.
    vork::Signal<> resultsReady;

protected:
    void run() override;
    void requestStop() override;

private:
    DriverService* service_;
};

} // namespace Display
