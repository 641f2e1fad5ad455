// The telemetry pipe client: connecting, the tick-driven reads and stopping.
#include "trelliq/simulator/gui/telemetry.h"

#include "platform/error_text/error_text.h"
#include "platform/pipe/pipe.h"
#include "platform/ui/ui.h"
#include "trelliq/simulator/host_io.h"
#include "vork/base/appinfo.h"
#include "vork/base/format.h"
#include "vork/base/log.h"
#include "vork/gui/anim_timer.h"

#include <boost/asio/io_context.hpp>

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace {

namespace logging = vork::logging;

// Connects to a local stream socket, hands it to a HostIO reader and runs that reader's
// completions from a timer tick. connect ends in attach, which builds the reader and starts the
// ticks; a tick calls poll, which runs ready handlers of the io context, and a received message
// comes back through handleMessage, which updates the accumulated values and emits them. The
// context makes progress only inside poll and stop, so reads and emissions run on the thread that
// calls those. stop undoes attach and runs before each new connection and on destruction.
std::uint64_t milliseconds()
{
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

vork::String narrowText(const char* text)
{
    return vork::String::fromUtf8(text, std::strlen(text));
}

} // namespace

struct ZdmTelemetry::Impl
{
    // Declared before reader so that it is destroyed after it: the reader's socket belongs to this
    // context and must not outlive it.
    boost::asio::io_context io;
    std::unique_ptr<HostIO> reader;
    vork::RefCountedGuardedPtr<vork::gui::wx::AnimTimer> timer;
    vork::Connection tick;
    bool ticking = false;
};

ZdmTelemetry::ZdmTelemetry()
    : impl_(std::make_unique<Impl>())
{
}

ZdmTelemetry::~ZdmTelemetry()
{
    stop();
}

bool ZdmTelemetry::connected() const
{
    return impl_->reader != nullptr;
}

bool ZdmTelemetry::connect()
{
    // Dropped before the attempts, so no earlier connection remains after a failed connect.
    stop();
    int lastError = 0;
    platform::pipe::PipeStream stream;
    // The sleeps block the calling thread, at least 200 ms in total when every attempt fails. Only
    // the last attempt's error is kept for the message.
    for (int attempt = 0; attempt < 20; ++attempt) {
        try {
            stream = platform::pipe::connect(Zdm::channelDataPipe);
            break;
        } catch (const std::system_error& e) {
            lastError = e.code().value();
        } catch (const std::exception&) {
            lastError = EINVAL;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!stream.isOpen()) {
        vork::String text = vork::FormatArgs(vork::translate("Failed to connect\n\n%0"))
                                .arg(vork::String(platform::error_text::systemText(platform::error_text::fromErrno(lastError)).c_str()))
                                .str();
        if (platform::error_text::fromErrno(lastError) == 5) // access denied
            text += vork::FormatArgs(vork::translate("\n\nIf %0 is running in administrator mode then you will need to run\n"
                                                     "%2 with elevated permissions or update %0 to version 4.01.89+."))
                        .arg(vork::String("RODerar"))
                        .arg(vork::appTitle)
                        .str();
        platform::ui::messageBox(vork::toUtf8(text), std::string(), platform::ui::MB_OK | platform::ui::MB_ICONERROR);
        return false;
    }
    attach(::dup(stream.nativeHandle()));
    return true;
}

void ZdmTelemetry::attach(int connectedSocket)
{
    stop();
    HostIO::Socket socket(impl_->io);
    boost::system::error_code error;
    socket.assign(boost::asio::local::stream_protocol(), connectedSocket, error);
    // A failed assign leaves the descriptor with this method, so it has to be closed here.
    if (error) {
        ::close(connectedSocket);
        return;
    }
    impl_->reader = std::make_unique<HostIO>(std::move(socket), *this);
    impl_->reader->startReading();
    startTicks();
}

void ZdmTelemetry::startTicks()
{
    try {
        impl_->timer = vork::gui::wx::AnimTimer::addClient();
        impl_->tick = impl_->timer->tick.connect(this, [this] { poll(); });
        impl_->ticking = true;
    } catch (const std::exception&) {
        // without the animation clock the owner polls
    }
}

void ZdmTelemetry::poll()
{
    if (!impl_->reader)
        return;
    try {
        impl_->io.restart();
        const std::uint64_t start = milliseconds();
        // The clock is compared after a handler has run, so at least one ready handler gets its
        // turn per call. The rest wait for the next tick once the millisecond changes, which keeps
        // a burst of messages from holding the thread.
        while (impl_->io.poll_one() != 0 && milliseconds() == start) {
        }
    } catch (const std::exception& e) {
        logging::write(logging::Level::Error,
            vork::FormatArgs(vork::translate("ZozTelemetry exception: %0")).arg(narrowText(e.what())).str());
        stop();
    }
}

void ZdmTelemetry::handleMessage(simrunner::Message::Record& record)
{
    if (Zdm::handleChannelMessage(record, values_))
        values.emit(values_);
}

void ZdmTelemetry::stop()
{
    if (impl_->ticking) {
        impl_->tick.disconnect();
        impl_->timer = {};
        impl_->ticking = false;
    }
    if (!impl_->reader)
        return;
    try {
        impl_->reader->close();
        // Cancelling only queues the aborted completions. They hold a raw pointer to the reader,
        // so they are run here while it still exists; restart is needed because a stopped context
        // would run nothing.
        impl_->io.restart();
        impl_->io.poll();
    } catch (const std::exception& e) {
        logging::write(logging::Level::Error,
            vork::FormatArgs(vork::translate("ZozTelemetry stop exception: %0")).arg(narrowText(e.what())).str());
        impl_->io.stop();
    }
    impl_->reader.reset();
}
