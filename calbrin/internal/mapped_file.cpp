// Mapped session images under read leases. A broken lease signals one watching thread, which copies
// the image into anonymous memory at the same address and only then gives the lease up: the writer's
// open or cut waits in the kernel until the copy is made.
#include "calbrin/internal/mapped_file.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <mutex>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace calbrin {

namespace {

// The number of images held under leases at once (each keeps a descriptor); more are copied.
constexpr size_t kMaxImages = 128;

struct Image
{
    uint8_t* ptr;
    uint64_t size;
    int fd; // holds the lease; -1 once the image is copied out
    pid_t process; // the process that took the lease (a forked child shares its descriptor)
};

struct Watch
{
    Watch() { images.reserve(kMaxImages); }
    std::mutex lock;
    std::vector<Image> images; // never grows past its first capacity
    pid_t process = 0; // the process the thread below runs in
    pid_t thread = -1;
};

Watch& watch()
{
    static Watch* w = new Watch; // used by the watching thread until the process ends
    return *w;
}

// Sent for a broken lease; SIGIO comes instead when the queue of real-time signals is full.
int leaseSignal()
{
    return SIGRTMIN + 4;
}

// A writer waits this long for a broken lease before the kernel takes it away: the copy must be made
// well within it (at 200 MiB a second, with 5 seconds to spare), or the file is read instead.
bool copyFitsLeaseTime(uint64_t n)
{
    std::FILE* f = std::fopen("/proc/sys/fs/lease-break-time", "re");
    long seconds = 0;
    if (f) {
        if (std::fscanf(f, "%ld", &seconds) != 1)
            seconds = 0;
        std::fclose(f);
    }
    return seconds >= 5 + static_cast<long>(n / (200u << 20));
}

void giveUpLease(Image& i)
{
    if (i.process == ::getpid())
        ::fcntl(i.fd, F_SETLEASE, F_UNLCK);
    ::close(i.fd);
    i.fd = -1;
}

// Puts a copy of the image in its place; the image keeps the file's bytes if memory runs out.
void copyOut(Image& i)
{
    void* copy = ::mmap(nullptr, i.size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (copy != MAP_FAILED) {
        std::memcpy(copy, i.ptr, i.size);
        ::mprotect(copy, i.size, PROT_READ);
        if (::mremap(copy, i.size, i.size, MREMAP_MAYMOVE | MREMAP_FIXED, i.ptr) == MAP_FAILED)
            ::munmap(copy, i.size);
    }
    giveUpLease(i);
}

// Copies out every image whose lease is being broken (fd -1: look at all of them).
void onLeaseBroken(int fd)
{
    Watch& w = watch();
    std::lock_guard<std::mutex> guard(w.lock);
    for (Image& i : w.images) {
        if (i.fd < 0 || i.process != ::getpid() || (fd >= 0 && i.fd != fd))
            continue;
        if (::fcntl(i.fd, F_GETLEASE) != F_RDLCK)
            copyOut(i);
    }
}

// The thread that lease breaks are sent to, started at first use in each process; -1 when it
// cannot start. Called with the watch locked.
pid_t watchingThread(Watch& w)
{
    if (w.process == ::getpid())
        return w.thread;
    w.process = ::getpid();
    w.thread = -1;
    try {
        std::promise<pid_t> started;
        std::future<pid_t> tid = started.get_future();
        std::thread([started = std::move(started)]() mutable {
            sigset_t set;
            sigemptyset(&set);
            sigaddset(&set, leaseSignal());
            sigaddset(&set, SIGIO);
            ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
            started.set_value(::gettid());
            for (;;) {
                siginfo_t info {};
                if (::sigwaitinfo(&set, &info) > 0)
                    onLeaseBroken(info.si_signo == SIGIO ? -1 : info.si_fd);
            }
        }).detach();
        w.thread = tid.get();
    } catch (...) {
    }
    return w.thread;
}

// Whether every page of the mapping is in the file cache.
bool wholeFileCached(void* p, uint64_t n)
{
    const uint64_t pageSize = static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> resident(static_cast<size_t>((n + pageSize - 1) / pageSize));
    if (::mincore(p, n, resident.data()) != 0)
        return false;
    for (unsigned char page : resident)
        if ((page & 1) == 0)
            return false;
    return true;
}

} // namespace

uint8_t* mapFile(int fd, uint64_t n)
{
    if (fd < 0 || n == 0)
        return nullptr;
    // A description of its own, so that the caller's descriptor keeps its owner and signal.
    const int own = ::open(
        ("/proc/self/fd/" + std::to_string(fd)).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (own < 0)
        return nullptr;
    Watch& w = watch();
    std::unique_lock<std::mutex> guard(w.lock);
    struct stat given
    {
    }, opened {};
    f_owner_ex owner { F_OWNER_TID, watchingThread(w) };
    bool leased = owner.pid > 0 && w.images.size() < kMaxImages && copyFitsLeaseTime(n)
        && ::fstat(fd, &given) == 0 && ::fstat(own, &opened) == 0 && S_ISREG(opened.st_mode)
        && given.st_dev == opened.st_dev && given.st_ino == opened.st_ino
        && ::fcntl(own, F_SETSIG, leaseSignal()) == 0 && ::fcntl(own, F_SETOWN_EX, &owner) == 0
        && ::fcntl(own, F_SETLEASE, F_RDLCK) == 0;
    // The length under the lease: no page is mapped past the end of the file.
    void* p = MAP_FAILED;
    if (leased && ::fstat(own, &opened) == 0 && static_cast<uint64_t>(opened.st_size) >= n)
        p = ::mmap(nullptr, n, PROT_READ, MAP_PRIVATE, own, 0);
    if (p == MAP_FAILED) {
        ::close(own);
        return nullptr;
    }
    w.images.push_back({ static_cast<uint8_t*>(p), n, own, ::getpid() });
    guard.unlock();
#ifdef MADV_POPULATE_READ
    // Every page in memory now, as reading the file into memory would, in one call instead of a fault
    // each; a page that cannot be read leaves the file to the caller, who reports the error. A file
    // wholly in the file cache needs no reading: its pages are mapped as they are first read, each
    // fault mapping the cached pages around it too, which costs less than mapping them one by one.
    if (!wholeFileCached(p, n) && ::madvise(p, n, MADV_POPULATE_READ) != 0 && errno == EFAULT) {
        unmapFile(static_cast<uint8_t*>(p), n);
        return nullptr;
    }
#endif
    return static_cast<uint8_t*>(p);
}

void unmapFile(uint8_t* p, uint64_t n)
{
    {
        Watch& w = watch();
        std::lock_guard<std::mutex> guard(w.lock);
        for (size_t k = 0; k < w.images.size(); ++k) {
            if (w.images[k].ptr != p)
                continue;
            if (w.images[k].fd >= 0)
                giveUpLease(w.images[k]);
            w.images.erase(w.images.begin() + static_cast<std::ptrdiff_t>(k));
            break;
        }
    }
    ::munmap(p, n);
}

} // namespace calbrin
