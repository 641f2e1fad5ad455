// HostIO: the front end's end of the simulator's control pipe once the host has connected. It reads
// framed messages and hands each to a handler, and writes the front end's messages in queue entries
// of whole messages, one gathered write at a time. Completions run only inside the owner's poll of
// the I/O context.
#pragma once

#include "simrunner/message.h"
#include "trelliq/simulator/sim_host_output.h"

#include <boost/asio/local/stream_protocol.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

class HostIO final : public SimHostOutput
{
public:
    using Socket = boost::asio::local::stream_protocol::socket;
    using Callback = std::function<void()>;

    /// Takes over the connected socket; nothing is read before startReading.
    HostIO(Socket socket, simrunner::Message::Handler& handler);
    ~HostIO() override;
    HostIO(const HostIO&) = delete;
    HostIO& operator=(const HostIO&) = delete;

    /// Begins the next header read; nothing once closing.
    void startReading();

    void sendClose();
    void sendBackgroundColour(std::uint32_t colour);
    void sendStart();
    /// The callback, when given, runs once the write that carries this message has completed.
    void sendFileData(std::uint16_t file, std::uint64_t offset, std::uint16_t length, const std::uint8_t* bytes,
        Callback done = {});
    void sendCanFrame(std::uint8_t port, std::uint8_t length, std::uint32_t id, const std::uint8_t data[8]) override;
    void sendPortData(std::uint8_t port, std::uint16_t length, const std::uint8_t* bytes) override;
    void sendPinValue(std::uint32_t id, std::uint64_t value, std::uint64_t extra) override;

    /// Sets the closing flag and cancels pending operations. Throws boost::system::system_error
    /// "cancel" when the cancel fails.
    void close();
    bool closing() const { return closing_; }
    bool socketOpen() const { return socket_.is_open(); }
    /// Entries waiting to be written, without the one in flight.
    std::size_t queuedCount() const { return queue_.size(); }
    bool writing() const { return inFlight_.has_value(); }

private:
    struct Entry
    {
        simrunner::Message::Batch batch;
        Callback done;
    };

    template <class Fill> void send(simrunner::Message::Type type, Fill&& fill, Callback done = {});
    void onHeader(const boost::system::error_code& error, std::size_t transferred);
    void onBody(const boost::system::error_code& error, std::size_t transferred);
    void dispatch(const std::uint8_t* begin, const std::uint8_t* end);
    void fail(const boost::system::error_code& error, const char* what);
    void writeNext();
    void onWritten(const boost::system::error_code& error, std::size_t transferred);

    Socket socket_;
    simrunner::Message::Handler& handler_;
    std::uint8_t header_[simrunner::Message::kHeaderSize] = {};
    std::vector<std::uint8_t> body_;
    std::uint16_t type_ = 0;
    std::uint32_t length_ = 0;
    std::optional<Entry> inFlight_;
    std::deque<Entry> queue_;
    bool closing_ = false;
};
