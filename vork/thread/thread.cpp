// Worker-thread start, join and stop, and thread naming.
#include "vork/thread/thread.h"

#include "vork/base/string.h"
#include "vork/thread/mutex.h"

#include <pthread.h>

#include <cstdio>
#include <string>
#include <system_error>

namespace vork {

namespace {

// Per-thread crash-report handlers: no crash reporter on this platform, so both steps are empty.
void installThreadCrashHandlers() noexcept { }
void removeThreadCrashHandlers() noexcept { }

// The Thread object whose body runs on the calling thread, if any.
thread_local const Thread* currentBody = nullptr;

struct CrashHandlerScope
{
    CrashHandlerScope() noexcept { installThreadCrashHandlers(); }
    ~CrashHandlerScope() { removeThreadCrashHandlers(); }
};

} // namespace

Thread::Thread() noexcept = default;

Thread::~Thread()
{
    [this]() noexcept {
        running_ = false;
        requestStop();
        join();
    }();
}

void Thread::start()
{
    if (running_.exchange(false))
        requestStop();
    join();
    running_ = true;
    try {
        handle_ = std::make_unique<std::thread>([this] { body(); });
    } catch (const std::system_error&) {
        handle_.reset();
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    }
}

void Thread::body() noexcept
{
    CrashHandlerScope crashHandlers;
    currentBody = this;
    run();
    currentBody = nullptr;
    running_ = false;
}

void Thread::join()
{
    // the body's own thread must not read handle_, which start() may still be writing
    if (currentBody == this)
        throw std::system_error(std::make_error_code(std::errc::resource_deadlock_would_occur));
    if (handle_) {
        if (!handle_->joinable())
            throw std::system_error(std::make_error_code(std::errc::invalid_argument));
        handle_->join();
        handle_.reset();
    }
    running_ = false;
}

void Thread::stop()
{
    running_ = false;
    requestStop();
    join();
}

void Thread::signalStop()
{
    running_ = false;
    requestStop();
}

void setThreadName(std::uint32_t threadId, const char* name)
{
    if (!name)
        return;
    const std::string shortName = std::string(name).substr(0, 15);
    if (threadId == currentThreadId()) {
        pthread_setname_np(pthread_self(), shortName.c_str());
        return;
    }
    const std::string path = "/proc/self/task/" + std::to_string(threadId) + "/comm";
    if (FILE* f = std::fopen(path.c_str(), "w")) {
        std::fputs(shortName.c_str(), f);
        std::fclose(f);
    }
}

void setCurrentThreadName(const String& name)
{
    setThreadName(currentThreadId(), toNarrow(name).c_str());
}

} // namespace vork
