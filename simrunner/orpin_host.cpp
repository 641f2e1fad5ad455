// The host object: message dispatch, the run in pipe and standalone mode, and the tick loop.
#include "simrunner/orpin_host.h"

#include "simrunner/message_channel.h"

#include "setupvocab/setup_image.h"

#include "platform/error_text/error_text.h"
#include "platform/files/atomic_save.h"
#include "platform/files/file_kind.h"
#include "vork/base/exception.h"
#include "vork/base/log.h"
#include "vork/files/paths.h"
#include "vork/files/special_folders.h"

#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/numeric/conversion/cast.hpp>
#include <boost/system/system_error.hpp>

#include <algorithm>
#include <csignal>
#include <functional>
#include <iostream>
#include <limits>
#include <stdexcept>
#include <variant>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace asio = boost::asio;
namespace logging = vork::logging;

namespace simrunner {
namespace {

// Drives one simulation run from a single-threaded event loop in which pipe messages, tick timer
// waits and signals all complete. In pipe mode the front end's messages fill the flash, start the
// firmware and set pins; in standalone mode a setup file is checked, stored in the flash and
// started at once. After the start, a 1 ms timer repeatedly runs a pass that delivers inputs,
// ticks the firmware and steps it. stop() only sets flags and cancels waits, so the run ends when
// the outstanding operations have completed and the loop finds nothing left to wait for.
template <class... F> struct Overload : F...
{
    using F::operator()...;
};
template <class... F> Overload(F...) -> Overload<F...>;

constexpr unsigned kConnectTimeoutMs = 5000;

// The flash offset of a setup image piece; an offset past 4 GiB can only overrun the flash.
std::uint32_t flashOffset(std::uint32_t base, std::uint32_t offset)
{
    // Added in 64 bits so that the sum cannot wrap: 0xFFFFFFF0 + 0x20 is 0x100000010 and throws,
    // where a 32-bit sum would give 0x10 and hit the start of the flash.
    const std::uint64_t at = std::uint64_t(base) + offset;
    if (at > std::numeric_limits<std::uint32_t>::max())
        throw std::runtime_error("SimMemory::write overrun");
    return static_cast<std::uint32_t>(at);
}

} // namespace

// Keeps the asio objects out of the header. The member order matters: the timer and the pipe are
// built on ioContext and the channel refers to the pipe, so each is constructed after, and
// destroyed before, what it uses.
struct OrpinHost::Io
{
    explicit Io(Message::Handler& handler)
        : tickTimer(ioContext)
        , pipe(ioContext)
        , channel(pipe, handler)
    {
    }

    asio::io_context ioContext;
    asio::steady_timer tickTimer;
    PipeClient pipe;
    Message::Channel channel;
};

// io_ is declared before host_, so the channel already exists while the host interface is built
// with this object as its owner, and still exists while that interface is destroyed.
OrpinHost::OrpinHost(const HostOptions& options, SimulationClock::Counter counter)
    : pipeName_(options.pipeName)
    , setupName_(options.setupName)
    , io_(std::make_unique<Io>(*this))
    , host_(this, vork::String::fromUtf8(options.pluginPath.data(), options.pluginPath.size()))
    , clock_(std::move(counter))
{
}

// Defined here because unique_ptr needs the complete Io type to delete it, and the header only
// declares that type.
OrpinHost::~OrpinHost() = default;

Message::Channel& OrpinHost::channel()
{
    return io_->channel;
}

void OrpinHost::sendCanFrame(const CanFrameRecord& frame)
{
    io_->channel.sendCanFrame(frame);
}

void OrpinHost::sendStreamData(std::uint8_t stream, std::uint16_t length, const std::uint8_t* bytes)
{
    io_->channel.sendStreamData(stream, length, bytes);
}

void OrpinHost::sendPluginInfo()
{
    io_->channel.sendInfo(host_.pluginInfo().c_str());
}

// Runs inside the channel's read completion, so an exception from parsing or from a case below
// leaves through the event loop and run(). The visit compiles only while every alternative of Body
// has a matching case, so a new message type must be given one here.
void OrpinHost::handleMessage(Message::Record& record)
{
    const Message::Body body = Message::parse(record);
    std::visit(
        Overload {
            [&](const Message::Close&) { stop(); },
            [&](const Message::Alert& alert) {
                const std::string text(alert.text);
                logging::write(
                    logging::Level::Warning, ("Received Alert:" + std::to_string(alert.code) + text).c_str());
                std::cout << "Alert: " << '\n' << text << '\n' << std::flush;
            },
            [](const Message::SharedMemoryName&) {},
            [](const Message::PluginInfo&) {},
            [&](const Message::BackgroundColour& m) { host_.setBackgroundColour(m.colour); },
            [&](const Message::Start&) {
                // Without image data since the last Start there is nothing new to check, and the
                // firmware starts with the flash as it is. A refused image throws, so start() is
                // not reached.
                if (imageSent_)
                    checkSentImage();
                start();
            },
            [&](const Message::FileData& data) {
                // Data for other areas is dropped before imageSent_ is set, so it does not cause
                // an image check at Start.
                if (data.area != 0)
                    return;
                imageSent_ = true;
                const std::uint32_t base = host_.setupImageOffset();
                SimMemory& flash = host_.flashRegion();
                flash.write(
                    flashOffset(base, static_cast<std::uint32_t>(data.offset)), data.bytes, data.length);
            },
            [&](const Message::CanFrame& m) { host_.queueCanFrame(m.frame); },
            [&](const Message::StreamData& m) { host_.receiveStreamBytes(m.stream, m.length, m.bytes); },
            [&](const Message::PinValue& m) {
                PinRequest request { PinSet, m.id, m.value, m.extra };
                host_.pluginRequest(&request);
            },
            [&](const Message::PinQuery& m) {
                // The request carries zeros in and the plug-in's answer out. When the plug-in does
                // not take the request, no reply is sent at all.
                PinRequest request { PinGet, m.id, 0, 0 };
                if (host_.pluginRequest(&request))
                    io_->channel.sendPinValue(m.id, request.value, request.extra);
            },
            [&](const Message::ButtonState& m) {
                // The button has no message path of its own into the plug-in: its state travels as
                // the value of a set request for the pin PinButton.
                PinRequest request { PinSet, PinButton, m.state, 0 };
                host_.pluginRequest(&request);
            },
        },
        body);
}

void OrpinHost::stop()
{
    // Set before anything is cancelled. Cancelling runs no completion here; the aborted waits
    // complete later in the event loop, where onTick and the channel see the flags and start
    // nothing new.
    stopped_ = true;
    io_->channel.setClosing();
    // Cancelling a closed socket reports an error, and in standalone mode the pipe is never
    // opened.
    if (io_->pipe.is_open()) {
        boost::system::error_code error;
        io_->pipe.cancel(error);
        if (error)
            throw boost::system::system_error(error, "cancel");
    }
    io_->tickTimer.cancel();
}

// The first pass is written out with exactly one tick instead of asking the clock for a count as
// runPass does. The clock restarts after the firmware's start, so the time that start took is not
// counted as ticks.
void OrpinHost::start()
{
    host_.startFirmware();
    clock_.restart();
    host_.deliverInputs();
    host_.tickFirmware();
    host_.stepFirmware();
    scheduleTick();
}

void OrpinHost::scheduleTick()
{
    // After Close no pass arms the timer again, so the run always ends.
    if (stopped_)
        return;
    // Setting a new expiry aborts a wait still pending, so a second Start does not leave two tick
    // loops running. That is why tickWaits_ is a count: it goes from 1 to 2 here, and the aborted
    // completion brings it back to 1.
    io_->tickTimer.expires_after(std::chrono::milliseconds(1));
    ++tickWaits_;
    io_->tickTimer.async_wait([this](const boost::system::error_code& error) {
        // Counted down before onTick, so that afterwards tickArmed() is true only if a wait is
        // really outstanding.
        --tickWaits_;
        onTick(error);
    });
}

void OrpinHost::onTick(const boost::system::error_code& error)
{
    // The flag is tested besides the error because a wait that had already expired when stop()
    // cancelled the timer still completes without an error.
    if (error || stopped_)
        return;
    // In pipe mode a closed pipe means the front end is gone, and not arming the timer again lets
    // the run end. Standalone mode has an empty pipe name and passes this test.
    if (!io_->pipe.is_open() && !pipeName_.empty())
        return;
    runPass();
    scheduleTick();
}

// The number of ticks follows the elapsed time, but inputs and the step happen once per pass: a
// count of 3 gives one delivery, three ticks and one step.
void OrpinHost::runPass()
{
    const std::uint32_t ticks = clock_.nextPass();
    host_.deliverInputs();
    for (std::uint32_t i = 0; i < ticks; ++i)
        host_.tickFirmware();
    host_.stepFirmware();
}

std::vector<std::uint8_t> readWholeFile(const std::string& path)
{
    // A folder or FIFO would get the system's Windows texts, which do not say what the path is.
    if (const std::string why = platform::files::notRegularFileText(path, "a setup image file"); !why.empty()) {
        const std::string text = "Cannot open the setup file " + path + ": " + why + " Nothing was started";
        throw vork::Exception(vork::String::fromUtf8(text.data(), text.size()));
    }
    // The name's bytes go to the system as they are: a name that is no UTF-8 opens its file too.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    const auto failed = [&path](int error) {
        // one line with the file and the system's reason
        std::wstring reason = platform::error_text::systemText(platform::error_text::fromErrno(error));
        // System texts may end in a line break, which would split the one-line message.
        while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r' || reason.back() == L' '))
            reason.pop_back();
        const std::string head = "Cannot open the setup file " + path + ": ";
        return vork::Exception(vork::String::fromUtf8(head.data(), head.size()) + vork::String(reason));
    };
    if (fd < 0)
        throw failed(errno);
    // the file's bytes, or the errno of the step that failed
    const auto readAll = [fd](std::vector<std::uint8_t>& bytes) {
        struct stat info
        {
        };
        if (::fstat(fd, &info) != 0)
            return errno;
        // The cast throws for a size that does not fit 32 bits; the catch below closes the
        // descriptor before passing that on. The size is fixed here, so bytes appended to the file
        // during the read are not taken in.
        bytes.resize(boost::numeric_cast<std::uint32_t>(info.st_size));
        for (std::size_t at = 0; at < bytes.size();) {
            // A read may return fewer bytes than asked for, so the loop goes on from the offset
            // reached until the buffer is full, and repeats a call that a signal interrupted.
            const ssize_t n = ::pread(fd, bytes.data() + at, bytes.size() - at, static_cast<off_t>(at));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return errno;
            if (n == 0) {
                bytes.resize(at); // cut short while read
                break;
            }
            at += static_cast<std::size_t>(n);
        }
        return 0;
    };
    std::vector<std::uint8_t> bytes;
    int error = 0;
    try {
        error = readAll(bytes);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
    // The errno was kept in a local variable, so closing the descriptor first could not overwrite
    // it.
    if (error != 0)
        throw failed(error);
    return bytes;
}

// Runs all checks on the copy in memory and writes to the flash last. Each refusal leaves by
// exception, so a normal return means the image is stored.
bool OrpinHost::loadSetupFile()
{
    std::vector<std::uint8_t> image = readWholeFile(setupName_);
    const auto refuse = [this](const std::string& problem) {
        const std::string text = "The setup file " + setupName_ + " is " + problem + "; nothing was started";
        throw vork::Exception(vork::String::fromUtf8(text.data(), text.size()));
    };
    // nothing to start is an error the user hears of, not a run that ends in silence
    if (const std::string problem = setup_image::headerProblem(image); !problem.empty())
        refuse(problem);
    const std::uint64_t capacity = host_.setupPartitionSize();
    // A capacity of 0 sets no limit here; the size is then bounded only by the flash checks
    // further down.
    if (capacity > 0 && image.size() > capacity)
        refuse("too big: " + std::to_string(image.size()) + " bytes, the display's setup partition holds "
            + std::to_string(capacity));
    // checked before bytes 10 to 13 take the file's length, so that a cut file is seen as cut
    if (const std::string problem = setup_image::structureProblem(image); !problem.empty())
        refuse(problem);
    const auto length = static_cast<std::uint32_t>(image.size());
    // Stored lowest byte first: a length of 0x00012345 puts 45 23 01 00 (hex) into bytes 10 to 13.
    for (int i = 0; i < 4; ++i)
        image[10 + i] = static_cast<std::uint8_t>(length >> (8 * i));
    const std::uint32_t base = host_.setupImageOffset();
    SimMemory& flash = host_.flashRegion();
    // The whole image must fit below 4 GiB as well as in the flash.
    if (std::uint64_t(base) + length > std::numeric_limits<std::uint32_t>::max())
        throw std::runtime_error("SimMemory::write overrun");
    flash.write(base, image.data(), length);
    return true;
}

void OrpinHost::checkSentImage()
{
    // Cleared first, so that a later Start without new image data is not checked again.
    imageSent_ = false;
    const auto refuse = [](const std::string& problem) {
        const std::string text = "The setup image from the front end is " + problem + "; nothing was started";
        throw vork::Exception(vork::String::fromUtf8(text.data(), text.size()));
    };
    const std::uint32_t base = host_.setupImageOffset();
    SimMemory& flash = host_.flashRegion();
    // The room is what the flash holds past the base, cut down to the partition size if one is
    // known, and 0 when the base lies at or past the flash's end. With 0x400000 bytes of flash,
    // base 0x300000 and a 0x80000 partition it is 0x80000.
    std::uint64_t room = flash.size() > base ? flash.size() - base : 0;
    if (const std::uint64_t capacity = host_.setupPartitionSize(); capacity > 0)
        room = std::min(room, capacity);
    // the front end wrote the image's total length into bytes 10 to 13
    std::uint8_t head[14] = {};
    const auto headLength = static_cast<std::uint32_t>(std::min<std::uint64_t>(room, sizeof head));
    flash.read(base, head, headLength);
    // Bytes 00 10 00 00 (hex) give a total of 4096. With less room than 14 bytes the length field
    // cannot be read, so whatever fits is taken as the image and left to the soundness check.
    const std::uint32_t total = headLength == sizeof head
        ? std::uint32_t(head[10]) | std::uint32_t(head[11]) << 8 | std::uint32_t(head[12]) << 16 | std::uint32_t(head[13]) << 24
        : headLength;
    // Tested before the vector is made, because the total comes from the received data and could
    // ask for nearly 4 GiB.
    if (total > room)
        refuse("too big: " + std::to_string(total) + " bytes, the display's setup partition holds " + std::to_string(room));
    std::vector<std::uint8_t> image(total);
    if (total > 0)
        flash.read(base, image.data(), total);
    if (const std::string problem = setup_image::problem(image); !problem.empty())
        refuse(problem);
}

std::string OrpinHost::saveFramePicture()
{
    const FrameGeometry& geometry = host_.sharedMemory().geometry();
    const std::string png = encodePng(geometry.width, geometry.height, host_.sharedMemory().copyFrontFrame());
    if (png.empty())
        throw std::runtime_error("The frame could not be encoded");
    // The file name is fixed, so every picture goes to the same path.
    const vork::String path = vork::joinPath(vork::getSpecialFolder(vork::FolderAppData, true), L"frame.png");
    platform::files::saveFileAtomically(vork::nativePath(path), png);
    return vork::toUtf8(path);
}

void OrpinHost::run()
{
    Io& io = *io_;
    // Stopping from outside ends the run like Close, so that the frame memory is removed.
    asio::signal_set signals(io.ioContext, SIGINT, SIGTERM, SIGHUP);
    // A std::function rather than a plain lambda, because the handler passes itself to async_wait
    // again after a picture.
    std::function<void(const boost::system::error_code&, int)> onSignal
        = [&](const boost::system::error_code& error, int number) {
              // The wait is cancelled when the run becomes idle; returning without a new wait lets
              // the event loop run out of work.
              if (error)
                  return;
              if (number == SIGUSR1) {
                  // A picture that cannot be saved is only logged, so the failure does not end the
                  // simulation.
                  try {
                      logging::write(logging::Level::Info, ("Frame saved: " + saveFramePicture()).c_str());
                  } catch (const std::exception& e) {
                      logging::write(
                          logging::Level::Error, ("Frame not saved: " + std::string(e.what())).c_str());
                  }
                  signals.async_wait(onSignal);
                  return;
              }
              logging::write(logging::Level::Info, ("Stopping on signal " + std::to_string(number)).c_str());
              stop();
          };

    if (!pipeName_.empty()) {
        standalone_ = false;
        const boost::system::error_code error = io.pipe.connect(pipeName_, kConnectTimeoutMs);
        if (error)
            throw std::runtime_error(error.message());
        // The frame memory's name is written first and at once. The plug-in information waits in
        // the pending batch, since the first write's completion can run only in the loop below.
        io.channel.sendText(host_.sharedMemory().name().c_str());
        sendPluginInfo();
        io.channel.startRead();
    } else {
        standalone_ = true;
        // No front end: what the plug-in sends (CAN frames, stream bytes) is dropped unsent.
        io.channel.setClosing();
        signals.add(SIGUSR1);
        if (loadSetupFile())
            start();
    }

    // A signal caught since the set was built, for example while connecting, was queued by it and
    // completes this wait in the loop.
    signals.async_wait(onSignal);
    // The signal wait alone keeps no run going.
    auto idle = [&] { return !io.channel.busy() && !tickArmed(); };
    // Tested before the loop too: with only the signal wait outstanding, run_one would block until
    // a signal came.
    if (idle())
        signals.cancel();
    // run_one returns 0 once no work is left. When the pipe closes, the next tick completion arms
    // no new wait, idle() becomes true, the signal wait is cancelled, and its completion is the
    // last one.
    while (io.ioContext.run_one())
        if (idle())
            signals.cancel();
}

} // namespace simrunner
