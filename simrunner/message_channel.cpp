// Connecting to the control pipe, the read loop and the batched writes.
#include "simrunner/message_channel.h"

#include "platform/pipe/pipe.h"
#include "vork/base/log.h"

#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <boost/system/system_error.hpp>

#include <fcntl.h>
#include <sys/un.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace asio = boost::asio;
namespace logging = vork::logging;

namespace simrunner {

// Polls for the front end's socket until it accepts, then runs a framed message stream over it.
// Reading alternates between a 6-byte header and a body of the announced length; a complete
// message goes to the handler before the next read starts, so at most one read is outstanding.
// Writing keeps one batch in flight and gathers later messages into a pending batch that goes out
// when the first completes. A read or write error closes the stream and sets closing_, after which
// sends are dropped.
PipeClient::PipeClient(asio::io_context& io)
    : asio::local::stream_protocol::socket(io)
{
}

PipeClient::~PipeClient()
{
    boost::system::error_code ignored;
    close(ignored);
}

boost::system::error_code PipeClient::connect(const std::string& name, unsigned timeoutMs)
{
    const std::string path = platform::pipe::pathForName("\\\\.\\Pipe\\" + name).native();
    // sun_path must hold the path and its terminating NUL, so a path exactly as long as the array
    // is refused too, before any attempt.
    if (path.size() >= sizeof(sockaddr_un::sun_path))
        return asio::error::name_too_long;
    const asio::local::stream_protocol::endpoint endpoint(path);
    // 5000 ms gives 500 attempts; 0 to 9 ms divide to 0 and are raised to one. Only the pauses are
    // counted, not the time the attempts take.
    const unsigned attempts = std::max(1u, timeoutMs / 10);
    boost::system::error_code error;
    for (unsigned attempt = 0; attempt < attempts; ++attempt) {
        boost::system::error_code ignored;
        // connect opens a closed socket by itself, so each attempt gets a fresh descriptor instead
        // of one whose last connect failed.
        close(ignored);
        asio::local::stream_protocol::socket::connect(endpoint, error);
        if (!error) {
            ::fcntl(native_handle(), F_SETFD, FD_CLOEXEC);
            return error;
        }
        close(ignored);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return error;
}

namespace Message {

Channel::Channel(PipeClient& stream, Handler& handler)
    : stream_(stream)
    , handler_(handler)
{
}

void Channel::startRead()
{
    if (closing_)
        return;
    reading_ = true;
    asio::async_read(stream_, asio::buffer(header_, kHeaderSize),
        [this](const boost::system::error_code& error, std::size_t n) { readHeader(error, n); });
}

void Channel::readHeader(const boost::system::error_code& error, std::size_t transferred)
{
    reading_ = false;
    if (error) {
        onReadError(error);
        return;
    }
    // async_read completes without error only when its buffer is full, so a short count is a
    // broken assumption, not a short message.
    if (transferred != kHeaderSize)
        throw std::logic_error("Header read incorrect length");
    const Header header = decodeHeader(header_);
    type_ = header.type;
    length_ = header.length;
    // Checked before the resize, so that an announced length cannot force a huge allocation:
    // 1048576 passes, 1048577 ends the channel.
    if (length_ > kMaxBodyLength) {
        onReadError(asio::error::message_size);
        return;
    }
    if (length_ == 0) {
        dispatch(nullptr, nullptr);
        startRead();
        return;
    }
    body_.resize(length_);
    if (closing_)
        return;
    reading_ = true;
    asio::async_read(stream_, asio::buffer(body_),
        [this](const boost::system::error_code& error, std::size_t n) { readBody(error, n); });
}

void Channel::readBody(const boost::system::error_code& error, std::size_t transferred)
{
    reading_ = false;
    if (error) {
        onReadError(error);
        return;
    }
    if (transferred != body_.size())
        throw std::logic_error("Body read incorrect length");
    dispatch(body_.data(), body_.data() + body_.size());
    // The next read may start only after the handler has returned, because it reuses body_, into
    // which the record points. If the handler set closing, startRead does nothing and reading ends
    // here.
    startRead();
}

void Channel::dispatch(const std::uint8_t* begin, const std::uint8_t* end)
{
    Record record { type_, length_, begin, end };
    handler_.handleMessage(record);
}

void Channel::closeStream()
{
    boost::system::error_code error;
    stream_.close(error);
    if (error)
        throw boost::system::system_error(error, "close");
}

void Channel::onReadError(const boost::system::error_code& error)
{
    // An abort follows from cancelling or closing on this side; other errors, the peer's end of
    // file included, are logged.
    if (error != asio::error::operation_aborted)
        logging::write(logging::Level::Error, ("Host IO read error:" + error.message()).c_str());
    closeStream();
    closing_ = true;
}

template <class Fill> void Channel::send(Type type, Fill&& fill)
{
    if (closing_)
        return;
    // At most one batch is ever pending: a new one is made only when the list is empty, and later
    // messages are appended to it.
    if (pending_.empty())
        pending_.emplace_back();
    Writer writer(pending_.back(), type);
    fill(writer);
    // Must come before writeNext, which takes the addresses and sizes of the buffers that finish()
    // still changes.
    writer.finish();
    if (inFlight_.buffers.empty())
        writeNext();
}

void Channel::sendText(const char* text)
{
    send(Type::SharedMemoryName, [&](Writer& w) { w.writeCString(text); });
}

void Channel::sendInfo(const char* text)
{
    send(Type::PluginInfo, [&](Writer& w) { w.writeCString(text); });
}

void Channel::sendCanFrame(const CanFrameRecord& frame)
{
    send(Type::CanFrame, [&](Writer& w) { writeBody(w, CanFrame { frame }); });
}

void Channel::sendStreamData(std::uint8_t stream, std::uint16_t length, const std::uint8_t* bytes)
{
    send(Type::StreamData, [&](Writer& w) { writeBody(w, StreamData { stream, length, bytes }); });
}

void Channel::sendPinValue(std::uint32_t id, std::uint64_t value, std::uint64_t extra)
{
    send(Type::PinValue, [&](Writer& w) { writeBody(w, PinValue { id, value, extra }); });
}

void Channel::writeNext()
{
    if (closing_ || pending_.empty())
        return;
    // The batch moves into the member first: the asio buffers only point at its bytes, which must
    // stay alive until onWriteDone.
    inFlight_ = std::move(pending_.front());
    pending_.pop_front();
    std::vector<asio::const_buffer> buffers;
    buffers.reserve(inFlight_.buffers.size());
    for (const auto& buffer : inFlight_.buffers)
        buffers.emplace_back(asio::buffer(buffer));
    asio::async_write(stream_, buffers,
        [this](const boost::system::error_code& error, std::size_t n) { onWriteDone(error, n); });
}

void Channel::onWriteDone(const boost::system::error_code& error, std::size_t)
{
    Batch finished = std::move(inFlight_);
    // send() and busy() take a non-empty inFlight_ for a write under way, and a moved-from list is
    // not guaranteed to be empty.
    inFlight_.buffers.clear();
    if (!error) {
        if (!pending_.empty())
            writeNext();
        return; // the finished batch is freed here
    }
    if (error != asio::error::operation_aborted)
        logging::write(logging::Level::Error, ("Host IO write error:" + error.message()).c_str());
    // Nothing queued will be written any more.
    pending_.clear();
    closeStream();
    closing_ = true;
}

} // namespace Message
} // namespace simrunner
