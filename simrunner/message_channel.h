// The client end of the control pipe and the channel that reads framed messages from it and writes
// the host's messages to it in batches. Everything runs on the host's one I/O thread.
#pragma once

#include "simrunner/message.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/local/stream_protocol.hpp>

#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace simrunner {

/// The pipe's client end: a Unix domain stream socket named by the pipe naming rule.
class PipeClient : public boost::asio::local::stream_protocol::socket
{
public:
    explicit PipeClient(boost::asio::io_context& io);
    /// Closes the socket if open; errors are ignored.
    virtual ~PipeClient();

    /// Connects to "\\.\Pipe\<name>", trying every 10 ms for timeoutMs (at least once). Returns the
    /// last attempt's error, or success. Throws std::system_error when the pipe folder is unusable.
    boost::system::error_code connect(const std::string& name, unsigned timeoutMs);
};

namespace Message {

/// Reads one message at a time and hands it to the handler; gathers messages sent while a write is
/// under way into one batch. Once closing, nothing is read or written again and messages handed to
/// the send operations are dropped.
class Channel
{
public:
    Channel(PipeClient& stream, Handler& handler);
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    /// Starts reading the next message unless closing.
    void startRead();

    void sendText(const char* text);
    void sendInfo(const char* text);
    void sendCanFrame(const CanFrameRecord& frame);
    void sendStreamData(std::uint8_t stream, std::uint16_t length, const std::uint8_t* bytes);
    void sendPinValue(std::uint32_t id, std::uint64_t value, std::uint64_t extra);

    void setClosing() { closing_ = true; }
    bool closing() const { return closing_; }
    /// True while a read or a write is outstanding.
    bool busy() const { return reading_ || !inFlight_.buffers.empty(); }

    const Batch& inFlight() const { return inFlight_; }
    const std::list<Batch>& pending() const { return pending_; }

private:
    template <class Fill> void send(Type type, Fill&& fill);
    void readHeader(const boost::system::error_code& error, std::size_t transferred);
    void readBody(const boost::system::error_code& error, std::size_t transferred);
    void dispatch(const std::uint8_t* begin, const std::uint8_t* end);
    void onReadError(const boost::system::error_code& error);
    void writeNext();
    void onWriteDone(const boost::system::error_code& error, std::size_t transferred);
    void closeStream();

    PipeClient& stream_;
    Handler& handler_;
    std::uint8_t header_[kHeaderSize] = {};
    std::vector<std::uint8_t> body_;
    Batch inFlight_;
    std::list<Batch> pending_;
    std::uint16_t type_ = 0;
    std::uint32_t length_ = 0;
    bool closing_ = false;
    bool reading_ = false;
};

} // namespace Message
} // namespace simrunner
