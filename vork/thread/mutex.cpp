// Recursive mutex bookkeeping and thread ids.
#include "vork/thread/mutex.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace vork {

// Marks ownership with the kernel thread id. Owner and depth change only while the recursive lock
// is held, so unlock() clears the owner before releasing it.
std::uint32_t currentThreadId() noexcept
{
    thread_local const std::uint32_t id = static_cast<std::uint32_t>(::syscall(SYS_gettid));
    return id;
}

void Mutex::lock()
{
    section_.lock();
    ++count_;
    owner_.store(currentThreadId(), std::memory_order_relaxed);
}

void Mutex::unlock()
{
    if (--count_ == 0)
        owner_.store(0, std::memory_order_relaxed);
    section_.unlock();
}

} // namespace vork
