// The simulator run: pipe and host start, the setup image, message dispatch, the input tick, the
// host's end and the stop.
#include "trelliq/simulator/simulator.h"

#include "platform/pipe/pipe.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/simulator/frame_memory.h"
#include "trelliq/simulator/host_io.h"
#include "trelliq/simulator/sim_inputs.h"
#include "vork/base/format.h"
#include "vork/base/log.h"
#include "vork/process/process.h"
#include "vork/port/can_port.h"
#include "vork/sys/uuid.h"
#include "vork/value/variant.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace asio = boost::asio;
namespace msg = simrunner::Message;
namespace logging = vork::logging;

namespace {

// Shared by all Simulator objects of the process. A value of 250 both adds "--startup-delay=250"
// to the host's command line and makes onConnected sleep 250 ms; 0 does neither.
std::atomic<std::uint16_t> startupDelayMs { 0 };

// Must fit in 16 bits, because sendSetupChunk casts the length of a chunk to std::uint16_t.
constexpr std::size_t kChunkSize = 32768;
// Pin number under which pressButton reports a button without a layout pin; the button's index
// then travels as the value and its state as the next argument.
constexpr std::uint32_t kBuiltInButtonPin = 20001;

/// The server end of the control pipe, waiting for the host.
struct PipeAcceptor
{
    // The listener gets a duplicate because a stream_descriptor closes the descriptor it owns,
    // while the server keeps using its own. It serves only to wait for readability; the accept
    // itself goes through the server. Until assign succeeds the duplicate belongs to nobody else,
    // hence the explicit close on failure.
    PipeAcceptor(asio::io_context& io, const std::string& text)
        : name(text)
        , server("\\\\.\\Pipe\\" + text)
        , listener(io)
    {
        const int fd = ::dup(server.nativeHandle());
        if (fd < 0)
            throw std::system_error(errno, std::generic_category(), "assign");
        boost::system::error_code error;
        listener.assign(fd, error);
        if (error) {
            ::close(fd);
            throw boost::system::system_error(error, "assign");
        }
    }

    std::string name;
    platform::pipe::PipeServer server;
    asio::posix::stream_descriptor listener;
};

} // namespace

// The asynchronous side of a run. A readable listener leads to completeAccept, which creates the
// connection; then the setup image goes out chunk by chunk, startHost follows, and from there the
// timer repeats tick. Handlers run only while runCompletions or stop drives io, so poll or update
// must be called regularly for a run to progress.
struct Simulator::Impl
{
    // Declared first so that it is destroyed last: the timer, the acceptor's listener and the
    // connection's socket are all bound to it.
    asio::io_context io;
    asio::steady_timer timer { io };
    std::unique_ptr<PipeAcceptor> acceptor;
    std::unique_ptr<HostIO> connection;
    vork::RefCountedGuardedPtr<vork::Process> process { new vork::Process };
    std::unique_ptr<FrameMemory> frames;
    std::ifstream image;
    std::uint64_t imageSize = 0;
    std::vector<std::uint8_t> chunk = std::vector<std::uint8_t>(kChunkSize);
    std::chrono::steady_clock::time_point epoch = std::chrono::steady_clock::now();
    // True only while stop drains io. Handlers that run then must not start new work: armTimer and
    // startHost return at once and completeAccept closes its socket.
    bool stopping = false;

    void waitForHost(Simulator& owner)
    {
        acceptor->listener.async_wait(asio::posix::stream_descriptor::wait_read,
            [this, &owner](const boost::system::error_code& error) { onReadable(owner, error); });
    }

    void onReadable(Simulator& owner, const boost::system::error_code& error)
    {
        // The wait may complete because stop cancelled it, or after the acceptor has gone; neither
        // is an error.
        if (error == asio::error::operation_aborted || !acceptor)
            return;
        if (error)
            throw std::runtime_error("Pipe accept failure: " + error.message());
        platform::pipe::PipeStream stream;
        try {
            // The zero timeout keeps this handler from blocking when the pipe was readable but no
            // client is left to accept.
            stream = acceptor->server.accept(std::chrono::milliseconds(0));
        } catch (const std::system_error& e) {
            if (e.code() == std::errc::timed_out) {
                waitForHost(owner); // the client left again
                return;
            }
            throw std::runtime_error(std::string("Pipe accept failure: ") + e.code().message());
        }
        // The duplicate stays open when stream goes out of scope; completeAccept takes over its
        // ownership.
        owner.completeAccept(::dup(stream.nativeHandle()));
    }
};

Simulator::Simulator(std::shared_ptr<Setup> setup)
    : impl_(std::make_unique<Impl>())
    , setup_(std::move(setup))
    , inputs_(std::make_unique<SimInputs>())
{
    // Tests the member, since the parameter has been moved from. With a null setup the inputs keep
    // their empty tables.
    if (setup_)
        inputs_->rebuild(*setup_);
    impl_->process->finished().connect(this, &Simulator::onHostExit);
}

Simulator::~Simulator()
{
    // An exception leaving a destructor would end the program, so whatever stop throws is dropped
    // here. The frame memory is released after it, as stop itself leaves the mapping in place.
    try {
        stop();
    } catch (...) {
    }
    impl_->frames.reset();
    impl_->connection.reset();
    impl_->acceptor.reset();
}

void Simulator::setStartupDelay(std::uint16_t milliseconds)
{
    startupDelayMs = milliseconds;
}

std::uint16_t Simulator::startupDelay()
{
    return startupDelayMs;
}

// Milliseconds since the Impl was created, on the steady clock, so a change of the system time
// cannot disturb the refresh interval in tick.
std::uint64_t Simulator::clock()
{
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - impl_->epoch)
                                          .count());
}

HostIO* Simulator::connection() const
{
    return impl_->connection.get();
}

std::uint8_t* Simulator::frameMemory() const
{
    return impl_->frames ? impl_->frames->data() : nullptr;
}

std::size_t Simulator::frameMemorySize() const
{
    return impl_->frames ? impl_->frames->size() : 0;
}

void Simulator::setBackgroundColour(std::uint32_t colour)
{
    // Drops the top byte: 0xFF102030 is kept as 0x102030. Before the host is ready the colour is
    // only stored, and startHost sends it.
    backgroundColour_ = colour & 0x00FFFFFF;
    if (hostReady_ && impl_->connection)
        impl_->connection->sendBackgroundColour(backgroundColour_);
}

void Simulator::start(const vork::String& hostProgram, const vork::String& plugin)
{
    started_ = true;
    pipeName_ = vork::uuidToNarrowString(vork::Uuid(true));
    impl_->acceptor.reset();
    try {
        // The pipe exists and is being waited on before the process starts, so the host can
        // connect as soon as it runs. The name is a new UUID for each run and reaches the host as
        // its first argument.
        impl_->acceptor = std::make_unique<PipeAcceptor>(impl_->io, pipeName_);
    } catch (const std::system_error& e) {
        throw std::runtime_error(std::string("Failed to open pipe acceptor: ") + e.code().message());
    } catch (const std::invalid_argument& e) {
        throw std::runtime_error(std::string("Failed to open pipe acceptor: ") + e.what());
    }
    impl_->waitForHost(*this);
    running_ = true;

    const std::string program = vork::toUtf8(hostProgram);
    const bool quote = program.find_first_of(" \t") != std::string::npos;
    // The program is quoted only when its path has a space or tab, whereas the pipe name and the
    // plugin are always quoted.
    std::string line = (quote ? "\"" + program + "\"" : program) + " \"" + pipeName_ + "\" \"" + vork::toUtf8(plugin) + "\"";
    if (const std::uint16_t delay = startupDelay())
        line += " --startup-delay=" + std::to_string(delay);
    commandLine_ = vork::String::fromUtf8(line.data(), line.size());
    vork::Process& process = *impl_->process;
    process.setMergeStderr(true);
    process.start(commandLine_);
}

void Simulator::completeAccept(int connectedSocket)
{
    // Posted rather than done in place, so the connection is created inside an io handler and an
    // exception from it reaches serviceException through poll or update. The descriptor is closed
    // here until assign succeeds; after that the socket owns it.
    asio::post(impl_->io, [this, connectedSocket] {
        if (impl_->stopping) {
            ::close(connectedSocket);
            return;
        }
        HostIO::Socket socket(impl_->io);
        boost::system::error_code error;
        socket.assign(asio::local::stream_protocol(), connectedSocket, error);
        if (error) {
            ::close(connectedSocket);
            throw std::runtime_error("Pipe accept failure: " + error.message());
        }
        // One connection per run: stop has to reset the old one before another host can be
        // accepted.
        if (impl_->connection)
            throw std::logic_error("Host IO already created");
        impl_->connection = std::make_unique<HostIO>(std::move(socket), *this);
        impl_->connection->startReading();
        onConnected();
    });
}

void Simulator::onConnected()
{
    if (const std::uint16_t delay = startupDelay())
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    if (!imagePath_.empty())
        sendSetupImage();
    else
        startHost();
}

void Simulator::sendSetupImage()
{
    // The image is optional for the run: when it cannot be opened or its first chunk fails, the
    // file is released and the host is started without it.
    try {
        impl_->image = std::ifstream(vork::toUtf8(imagePath_), std::ios::binary);
        if (!impl_->image)
            throw std::runtime_error("cannot open the setup image");
        impl_->image.seekg(0, std::ios::end);
        impl_->imageSize = static_cast<std::uint64_t>(impl_->image.tellg());
        impl_->image.seekg(0);
        // A failed seek or tellg leaves the stream in a failed state and imageSize holding -1 cast
        // to unsigned. This check stops that size from being used.
        if (!impl_->image)
            throw std::runtime_error("cannot read the setup image");
        sendSetupChunk();
    } catch (const std::exception&) {
        impl_->image = std::ifstream();
        startHost();
    }
}

// Sends one chunk and continues from the completion callback, so the single buffer is refilled
// only after the previous send has completed. An image of 70000 bytes goes out as 32768 bytes at
// 0, 32768 at 32768 and 4464 at 65536; there 65536 + 4464 reaches the size and the callback calls
// startHost. An empty image gives one chunk of length 0, which is also the last.
void Simulator::sendSetupChunk()
{
    std::ifstream& image = impl_->image;
    const auto position = static_cast<std::uint64_t>(image.tellg());
    const std::uint64_t size = impl_->imageSize;
    const auto length = static_cast<std::uint16_t>(std::min<std::uint64_t>(size - position, kChunkSize));
    std::uint8_t* chunk = impl_->chunk.data();
    if (!image.read(reinterpret_cast<char*>(chunk), length))
        throw std::runtime_error("Failed to read from stream: End of stream");
    // Writes the image size into bytes 10 to 13 of the first chunk, low byte first, in the buffer
    // only; the file is untouched. For 70000 (0x11170) the bytes are 70 11 01 00 in hexadecimal.
    // The length test keeps the write inside a very short image.
    if (position == 0)
        for (int i = 0; i < 4 && 10 + i < length; ++i)
            chunk[10 + i] = static_cast<std::uint8_t>(size >> (8 * i));
    const bool last = position + length >= size;
    impl_->connection->sendFileData(0, position, length, chunk, [this, last] {
        if (last)
            startHost();
        else
            sendSetupChunk();
    });
}

void Simulator::startHost()
{
    // The callback of the last chunk can still arrive while stop is draining, when nothing may be
    // sent or armed any more.
    if (!impl_->connection || impl_->stopping)
        return;
    impl_->connection->sendBackgroundColour(backgroundColour_);
    impl_->connection->sendStart();
    // Set only after Start has been handed over, because update and setBackgroundColour use it to
    // decide whether they may send. The full refresh makes the first tick send every CAN slot, not
    // just changed ones.
    hostReady_ = true;
    inputs_->markFullRefresh();
    lastFullRefresh_ = clock();
    tick();
}

void Simulator::tick()
{
    const std::uint64_t now = clock();
    // Strictly more than 100 ms: at 100 elapsed nothing is marked, at 101 every slot is.
    if (now - lastFullRefresh_ > 100) {
        lastFullRefresh_ = now;
        inputs_->markFullRefresh();
    }
    // While earlier output is still queued the tick sends nothing, so a slow host does not build
    // up a growing backlog. Slots marked for a full refresh wait for a later send.
    if (HostIO* connection = impl_->connection.get(); connection && connection->queuedCount() == 0) {
        inputs_->refresh();
        inputs_->send(layout_, *connection);
    }
    armTimer();
}

void Simulator::armTimer()
{
    if (impl_->stopping)
        return;
    // Cancelling first keeps a single chain of ticks: a wait that is cut short completes with an
    // error and does not call tick.
    impl_->timer.cancel();
    impl_->timer.expires_after(std::chrono::milliseconds(100));
    impl_->timer.async_wait([this](const boost::system::error_code& error) {
        if (!error)
            tick();
    });
}

// Runs ready handlers without blocking, for about 10 ms at most. The time is checked between
// handlers, so one long handler can exceed it. The restart is needed because an io_context that
// ran out of work stays stopped and would run nothing.
void Simulator::runCompletions()
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    impl_->io.restart();
    while (Clock::now() - start < std::chrono::milliseconds(10))
        if (impl_->io.poll_one() == 0)
            break;
}

// Ends the run after an exception from a handler or a send. The inner try lets stop run even when
// closing the connection fails too, and the text kept in errorText_ makes onHostExit log a
// warning.
void Simulator::serviceException(const std::exception& e)
{
    const vork::String text = vork::String::fromUtf8(e.what(), std::strlen(e.what()));
    logging::write(logging::Level::Error, vork::FormatArgs(vork::translate("Simulator service exception: %0")).arg(text).str());
    errorText_ += text + vork::String("\n");
    if (impl_->connection) {
        try {
            impl_->connection->close();
        } catch (const std::exception&) {
        }
    }
    stop();
}

void Simulator::poll()
{
    try {
        runCompletions();
    } catch (const std::exception& e) {
        serviceException(e);
    }
}

// Sends the current inputs at once instead of at the next tick. Unlike tick it does not look at
// the queue and leaves the timer alone.
void Simulator::update()
{
    try {
        if (hostReady_ && impl_->connection) {
            HostIO& connection = *impl_->connection;
            inputs_->refresh();
            inputs_->send(layout_, connection);
        }
        runCompletions();
    } catch (const std::exception& e) {
        serviceException(e);
    }
}

void Simulator::handleMessage(msg::Record& record)
{
    const msg::Body body = msg::parse(record);
    switch (static_cast<msg::Type>(record.type)) {
    case msg::Type::Close:
        if (impl_->connection)
            impl_->connection->close();
        break;
    case msg::Type::Alert: {
        const auto& alert = std::get<msg::Alert>(body);
        onAlert(alert.code, alert.text);
        break;
    }
    case msg::Type::SharedMemoryName:
        openFrameMemory(std::string(std::get<msg::SharedMemoryName>(body).text));
        // Emitted after the mapping exists, so a listener can call frameMemory straight away.
        memoryReady.emit();
        break;
    case msg::Type::PluginInfo:
        layout_.onLayout(std::get<msg::PluginInfo>(body).text);
        layoutReceived.emit();
        break;
    case msg::Type::FileData:
        logging::write(logging::Level::Warning, "Simulator: Unexpected FileData from client");
        break;
    case msg::Type::CanFrame: {
        const simrunner::CanFrameRecord& in = std::get<msg::CanFrame>(body).frame;
        // Only connections 0 and 1 exist; a frame for another bus is dropped before its number
        // could be used as an index.
        if (in.bus > 1)
            break;
        SimCanFrame frame;
        frame.connection = in.bus;
        frame.length = in.length;
        frame.id = in.id;
        std::copy(in.data, in.data + 8, frame.data);
        inputs_->can.receiveFrame(frame);
        break;
    }
    case msg::Type::StreamData: {
        const auto& data = std::get<msg::StreamData>(body);
        inputs_->receivePortData(data.stream, data.bytes, data.length);
        break;
    }
    default:
        break;
    }
}

void Simulator::onAlert(std::uint32_t code, std::string_view text)
{
    const vork::String alert = vork::String::fromUtf8(text.data(), text.size());
    // The log line is built only when there is a log; errorText_ receives the alert in either
    // case.
    if (logging::hasLog())
        logging::write(logging::Level::Warning,
            (vork::String("Received Alert:") + vork::FormatArgs("%0 ").argNumber(code).str() + alert));
    errorText_ += vork::FormatArgs(vork::translate("Simulator host sent alert code %0:\n%1\n"))
                      .argNumber(code)
                      .arg(alert)
                      .str();
}

void Simulator::openFrameMemory(const std::string& name)
{
    if (impl_->frames)
        throw std::runtime_error("Shared memory already intialized");
    // The name is mapped and later removed: only the host's form (32 hexadecimal digits) is taken.
    if (name.size() != 32 || !std::all_of(name.begin(), name.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        throw std::runtime_error("Invalid shared memory name");
    impl_->frames = std::make_unique<FrameMemory>(name);
}

// Takes one of three ways. Without a layout pin, say index 5 of 3 pins, the press goes out on
// kBuiltInButtonPin with value 5. A pin that feeds an analogue input with a live channel only
// changes that channel, and the value reaches the host with the next send of the inputs. Any other
// pin gets the state directly.
void Simulator::pressButton(unsigned index, int state)
{
    HostIO* connection = impl_->connection.get();
    const std::vector<SimPin>& pins = layout_.buttonPins();
    if (index >= pins.size() || pins[index].pin < 0) {
        if (connection)
            connection->sendPinValue(kBuiltInButtonPin, index, static_cast<std::uint64_t>(state));
        return;
    }
    const int pin = pins[index].pin;
    const int input = layout_.inputForPin(pin);
    if (input >= 0)
        if (SetupChannel* channel = inputs_->analog.channelFor(static_cast<std::uint16_t>(input))) {
            channel->setValue(vork::Variant(static_cast<std::int32_t>(state)));
            inputsChanged.emit();
            return;
        }
    if (connection)
        connection->sendPinValue(static_cast<std::uint32_t>(pin), static_cast<std::uint64_t>(state), 0);
}

void Simulator::setBeacon(int state)
{
    HostIO* connection = impl_->connection.get();
    const std::vector<SimPin>& pins = layout_.beaconPins();
    if (!connection || pins.empty() || pins.front().pin < 0)
        return;
    // Only the first beacon pin is driven, and the cast keeps the low eight bits of the state: 1
    // stays 1, -1 becomes 255.
    connection->sendPinValue(static_cast<std::uint32_t>(pins.front().pin), static_cast<std::uint8_t>(state), 0);
}

void Simulator::attachCanPort(int port, const vork::RefCountedGuardedPtr<vork::CanPort>& canPort)
{
    inputs_->can.attachPort(port, canPort);
}

void Simulator::onHostExit(int code, vork::ProcessStatus state)
{
    started_ = false;
    running_ = false;
    vork::String exitLine = vork::translate("Simulator host exited with code %0\n");
    if (state == vork::ProcessStatus::StartFailed) {
        errorText_ += vork::translate("Simulator host failed to start\n");
    } else if (state != vork::ProcessStatus::Exited) {
        errorText_ += vork::translate("Simulator host exited unexpectedly\n");
        exitLine = vork::translate("Error code %0");
    }
    // Code 0 adds no line, so errorText_ can stay empty after a clean end. Codes from -100 to 100
    // are written in decimal, others as eight hexadecimal digits: 3 gives 3, 256 gives 0x00000100.
    if (code != 0) {
        vork::FormatArgs line(exitLine);
        if (code >= -100 && code <= 100)
            line.argInt(code);
        else
            line.arg(vork::String("0x") + vork::FormatArgs("%0").argNumber(static_cast<unsigned>(code), 8, 16, L'0').str());
        errorText_ += line.str();
    }
    // Includes the host's error output, which start merged into stdout. Any output at all turns
    // the final log entry into a warning.
    const std::string output = impl_->process->takeStdout();
    if (!output.empty())
        errorText_ += vork::String(output.c_str()) + vork::String("\n");
    // a clean end is no warning
    if (errorText_.empty())
        logging::write(logging::Level::Info, "Simrunner finished");
    else
        logging::write(logging::Level::Warning, "Simrunner finished with errors:", errorText_);
    // Comes before the signal, so listeners find the connection already gone and may start a new
    // run.
    stop();
    stopped.emit();
}

void Simulator::stop()
{
    // Makes repeated calls harmless: the first one resets both pointers, and later ones return
    // here.
    if (!impl_->acceptor && !impl_->connection)
        return;
    impl_->stopping = true;
    bool closeSent = false;
    try {
        impl_->timer.cancel();
        if (impl_->connection && !impl_->connection->closing()) {
            impl_->connection->sendClose();
            closeSent = true;
            // Gives the Close message a short time to go out before the connection is closed
            // below.
            runCompletions();
        }
        if (impl_->connection)
            impl_->connection->close();
        if (impl_->acceptor) {
            boost::system::error_code error;
            impl_->acceptor->listener.cancel(error);
            impl_->acceptor->listener.close(error);
            if (error)
                throw boost::system::system_error(error, "close");
        }
    } catch (const std::exception& e) {
        logging::write(logging::Level::Error, "Simulator finalization exception: ",
            vork::String::fromUtf8(e.what(), std::strlen(e.what())));
    }
    // Every cancelled operation completes before the connection goes: a completion left queued
    // would run on a freed connection at the next poll.
    for (int attempt = 0; attempt < 100; ++attempt) {
        try {
            // A handler that throws leaves run early with others still queued, so it is run again,
            // up to 100 times. It can finish because stopping keeps the timer from being armed
            // again.
            impl_->io.restart();
            impl_->io.run();
            break;
        } catch (const std::exception& e) {
            logging::write(logging::Level::Error, "Simulator finalization exception: ",
                vork::String::fromUtf8(e.what(), std::strlen(e.what())));
        }
    }
    impl_->connection.reset();
    impl_->acceptor.reset();
    // Cleared only after the drain, so that a later start can accept a host again.
    impl_->stopping = false;
    vork::Process& process = *impl_->process;
    auto runs = [&process] {
        return process.status() == vork::ProcessStatus::Running || process.status() == vork::ProcessStatus::Starting;
    };
    // A host that got Close ends by itself; a close request while it is ending would kill it.
    if (closeSent && runs())
        process.pollFinished();
    if (runs()) {
        process.close();
        process.pollFinished();
    }
}
