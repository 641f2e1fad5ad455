// The worker-thread base: subclasses override run() and, where run() blocks, requestStop().
#pragma once

#include "vork/signals/guarded.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

namespace vork {

class String;

/// A restartable worker thread. A subclass destructor must stop its own thread before its own
/// members go away: the base destructor can only call the base requestStop().
class Thread : public GuardedObject
{
public:
    Thread() noexcept;
    /// Clears running, requests a stop and joins; a failure here ends the process.
    ~Thread() override;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    /// Stops and joins a body still marked running, then starts a new one running run().
    /// Throws std::system_error (resource_unavailable_try_again) when no thread can be created;
    /// running then stays true and no thread object remains.
    virtual void start();
    /// Waits for the body to end. Throws std::system_error: invalid_argument when the thread is not
    /// joinable, resource_deadlock_would_occur when called from the thread itself. Clears running.
    void join();
    /// Clears running, requests a stop and joins.
    void stop();
    /// Clears running and requests a stop without waiting.
    void signalStop();
    bool isRunning() const noexcept { return running_.load(); }

protected:
    /// The thread body; loops while isRunning(). An exception escaping it ends the process.
    virtual void run() = 0;
    /// Wakes a blocked run() (owner's thread); must not wait.
    virtual void requestStop() { }

private:
    void body() noexcept;

    std::unique_ptr<std::thread> handle_;
    std::atomic<bool> running_ { false };
};

/// Names a thread of this process (by system id) for debuggers; Linux keeps the first 15 bytes.
void setThreadName(std::uint32_t threadId, const char* name);
/// Names the calling thread; the text is converted to the ANSI code page.
void setCurrentThreadName(const String& name);

} // namespace vork
