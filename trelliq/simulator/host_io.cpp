// The control pipe's read loop and the queued, gathered writes of the front end.
#include "trelliq/simulator/host_io.h"

#include "vork/base/log.h"

#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <boost/system/system_error.hpp>

#include <algorithm>
#include <stdexcept>

namespace asio = boost::asio;
namespace msg = simrunner::Message;

// Moves framed messages both ways over one socket. Reading is a chain: startReading requests a
// header, onHeader decodes it and requests the body if there is one, dispatch hands the record to
// the handler, and the chain begins again. Writing goes through send, which fills a queue entry;
// writeNext moves the front entry into inFlight_ and onWritten goes on to the next. closing_, set
// by close and fail, ends both chains. The completion lambdas hold a raw this, so an owner has to
// let pending ones run before it destroys the object, as ZdmTelemetry::stop does.
HostIO::HostIO(Socket socket, msg::Handler& handler)
    : socket_(std::move(socket))
    , handler_(handler)
{
}

HostIO::~HostIO()
{
    boost::system::error_code ignored;
    socket_.close(ignored);
}

void HostIO::startReading()
{
    if (closing_)
        return;
    asio::async_read(socket_, asio::buffer(header_, msg::kHeaderSize),
        [this](const boost::system::error_code& error, std::size_t n) { onHeader(error, n); });
}

void HostIO::onHeader(const boost::system::error_code& error, std::size_t transferred)
{
    if (error) {
        fail(error, "Host IO read error:");
        return;
    }
    // async_read reports success only once the whole buffer is filled, so a mismatch is a broken
    // assumption and not a short read.
    if (transferred != msg::kHeaderSize)
        throw std::logic_error("Header read incorrect length");
    const msg::Header header = msg::decodeHeader(header_);
    type_ = header.type;
    length_ = header.length;
    // A length no message of the host comes near is never allocated.
    if (length_ > msg::kMaxBodyLength)
        throw msg::RecordExceptionRead();
    // Such a message is complete with its header; the handler gets null pointers for the empty
    // range.
    if (length_ == 0) {
        dispatch(nullptr, nullptr);
        startReading();
        return;
    }
    body_.resize(length_);
    if (closing_)
        return;
    asio::async_read(socket_, asio::buffer(body_),
        [this](const boost::system::error_code& error, std::size_t n) { onBody(error, n); });
}

void HostIO::onBody(const boost::system::error_code& error, std::size_t transferred)
{
    if (error) {
        fail(error, "Host IO read error:");
        return;
    }
    if (transferred != body_.size())
        throw std::logic_error("Body read incorrect length");
    // The handler runs before the next read starts, because body_ is reused. The pointers in a
    // record are valid only during handleMessage.
    dispatch(body_.data(), body_.data() + body_.size());
    startReading();
}

void HostIO::dispatch(const std::uint8_t* begin, const std::uint8_t* end)
{
    msg::Record record { type_, length_, begin, end };
    handler_.handleMessage(record);
}

void HostIO::fail(const boost::system::error_code& error, const char* what)
{
    // Pending operations end with operation_aborted when close cancels them, so an orderly
    // shutdown logs nothing.
    if (error != asio::error::operation_aborted)
        vork::logging::write(vork::logging::Level::Error, (what + error.message()).c_str());
    closing_ = true;
    boost::system::error_code closeError;
    socket_.close(closeError);
    if (closeError)
        throw boost::system::system_error(closeError, "close");
}

void HostIO::close()
{
    closing_ = true;
    // fail may have closed the socket already, and cancelling on a closed socket reports an error.
    if (!socket_.is_open())
        return;
    boost::system::error_code error;
    socket_.cancel(error);
    if (error && error != asio::error::not_found)
        throw boost::system::system_error(error, "cancel");
}

template <class Fill> void HostIO::send(msg::Type type, Fill&& fill, Callback done)
{
    if (closing_)
        return;
    // Messages share the last entry until one brings a callback, since an entry holds only one.
    // With a write in flight, sending A, then B with a callback, then C gives the entries {A, B}
    // and {C}.
    if (queue_.empty() || queue_.back().done)
        queue_.emplace_back();
    Entry& entry = queue_.back();
    msg::Writer writer(entry.batch, type);
    fill(writer);
    writer.finish();
    if (done)
        entry.done = std::move(done);
    if (!inFlight_ && !closing_)
        writeNext();
}

void HostIO::sendClose()
{
    send(msg::Type::Close, [](msg::Writer&) {});
}

void HostIO::sendBackgroundColour(std::uint32_t colour)
{
    send(msg::Type::BackgroundColour, [&](msg::Writer& w) { w.writeU32(colour); });
}

void HostIO::sendStart()
{
    send(msg::Type::Start, [](msg::Writer&) {});
}

void HostIO::sendFileData(
    std::uint16_t file, std::uint64_t offset, std::uint16_t length, const std::uint8_t* bytes, Callback done)
{
    send(msg::Type::FileData, [&](msg::Writer& w) { msg::writeBody(w, msg::FileData { file, offset, length, bytes }); },
        std::move(done));
}

void HostIO::sendCanFrame(std::uint8_t port, std::uint8_t length, std::uint32_t id, const std::uint8_t data[8])
{
    msg::CanFrame frame;
    frame.frame.bus = port;
    frame.frame.length = length;
    frame.frame.id = id;
    // All 8 bytes are copied whatever length says, so data must point to a full payload.
    std::copy_n(data, sizeof frame.frame.data, frame.frame.data);
    send(msg::Type::CanFrame, [&](msg::Writer& w) { msg::writeBody(w, frame); });
}

void HostIO::sendPortData(std::uint8_t port, std::uint16_t length, const std::uint8_t* bytes)
{
    send(msg::Type::StreamData, [&](msg::Writer& w) { msg::writeBody(w, msg::StreamData { port, length, bytes }); });
}

void HostIO::sendPinValue(std::uint32_t id, std::uint64_t value, std::uint64_t extra)
{
    send(msg::Type::PinValue, [&](msg::Writer& w) { msg::writeBody(w, msg::PinValue { id, value, extra }); });
}

void HostIO::writeNext()
{
    if (closing_ || queue_.empty())
        return;
    // Moved before the buffers are collected: async_write does not copy the bytes, so they must
    // stay in place until onWritten.
    inFlight_ = std::move(queue_.front());
    queue_.pop_front();
    std::vector<asio::const_buffer> buffers;
    buffers.reserve(inFlight_->batch.buffers.size());
    for (const auto& buffer : inFlight_->batch.buffers)
        buffers.emplace_back(asio::buffer(buffer));
    asio::async_write(socket_, buffers,
        [this](const boost::system::error_code& error, std::size_t n) { onWritten(error, n); });
}

void HostIO::onWritten(const boost::system::error_code& error, std::size_t)
{
    Entry written = std::move(*inFlight_);
    inFlight_.reset();
    if (error) {
        // Neither the failed entry's callback nor those of the dropped entries run.
        queue_.clear();
        fail(error, "Host IO write error:");
        return;
    }
    if (written.done)
        written.done();
    // The callback may have started a write through send already; a second one at the same time
    // could mix the bytes of both.
    if (!inFlight_)
        writeNext();
}
