#include "vork/gui/end_signal.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/evtloopsrc.h>

#include <array>
#include <atomic>
#include <csignal>
#include <memory>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace vork::gui::wx {

namespace {

constexpr int kSignals = 65; // signal numbers the flags cover (1 to 64)

std::array<volatile std::sig_atomic_t, kSignals> g_pending {};
std::atomic<int> g_writeEnd { -1 };

// The signal's context: a flag and a byte into the pipe, nothing else.
extern "C" void noteSignal(int signal)
{
    const int saved = errno;
    if (signal > 0 && signal < kSignals)
        g_pending[static_cast<std::size_t>(signal)] = 1;
    const int fd = g_writeEnd.load(std::memory_order_relaxed);
    if (fd >= 0) {
        const char byte = 1;
        // a full pipe already wakes the loop
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = saved;
}

class PipeWatch : public wxEventLoopSourceHandler
{
public:
    void OnReadWaiting() override
    {
        char bytes[64];
        while (::read(readEnd, bytes, sizeof bytes) > 0) {
        }
        for (int signal = 1; signal < kSignals; ++signal) {
            if (!g_pending[static_cast<std::size_t>(signal)])
                continue;
            g_pending[static_cast<std::size_t>(signal)] = 0;
            // copied: the handler may replace or stop itself
            const std::function<void()> handler = handlers[static_cast<std::size_t>(signal)];
            if (handler)
                handler();
        }
        // what the handler left for the idle time (windows it closed, calls it queued) runs now,
        // not at the next window event
        wxWakeUpIdle();
    }
    void OnWriteWaiting() override { }
    void OnExceptionWaiting() override { }

    int readEnd = -1;
    wxEventLoopSource* source = nullptr;
    std::array<std::function<void()>, kSignals> handlers;
};

// Kept for the life of the process once made (the toolkit may still look at the source at exit).
PipeWatch* g_watch = nullptr;

PipeWatch* watch()
{
    if (g_watch)
        return g_watch;
    int ends[2] = { -1, -1 };
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return nullptr;
    auto made = std::make_unique<PipeWatch>();
    made->readEnd = ends[0];
    made->source = wxEventLoopBase::AddSourceForFD(ends[0], made.get(), wxEVENT_SOURCE_INPUT);
    if (!made->source) {
        ::close(ends[0]);
        ::close(ends[1]);
        return nullptr;
    }
    g_writeEnd.store(ends[1]);
    g_watch = made.release();
    return g_watch;
}

} // namespace

bool handleSignalInLoop(int signal, std::function<void()> handler)
{
    if (signal <= 0 || signal >= kSignals || !handler)
        return false;
    PipeWatch* pipe = watch();
    if (!pipe)
        return false;
    pipe->handlers[static_cast<std::size_t>(signal)] = std::move(handler);
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (::sigaction(signal, &action, nullptr) != 0) {
        pipe->handlers[static_cast<std::size_t>(signal)] = nullptr;
        return false;
    }
    return true;
}

void stopHandlingSignal(int signal)
{
    if (signal <= 0 || signal >= kSignals || !g_watch || !g_watch->handlers[static_cast<std::size_t>(signal)])
        return;
    std::signal(signal, SIG_DFL);
    g_pending[static_cast<std::size_t>(signal)] = 0;
    g_watch->handlers[static_cast<std::size_t>(signal)] = nullptr;
}

} // namespace vork::gui::wx
