// Fuzz target: arbitrary bytes on the telemetry pipe, read by the same reader as the control pipe and
// parsed as channel data messages. Malformed framing and messages only throw their read errors.
#include "trelliq/simulator/host_io.h"
#include "trelliq/simulator/telemetry_data.h"

#include <boost/asio/io_context.hpp>

#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>

namespace {

struct Collector : simrunner::Message::Handler
{
    void handleMessage(simrunner::Message::Record& record) override { Zdm::handleChannelMessage(record, values); }
    Zdm::ChannelValues values;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    int fd[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fd) != 0)
        return 0;
    boost::asio::io_context io;
    Collector collector;
    {
        HostIO::Socket socket(io);
        socket.assign(boost::asio::local::stream_protocol(), fd[0]);
        HostIO reader(std::move(socket), collector);
        reader.startReading();
        std::size_t sent = 0;
        bool failed = false;
        auto run = [&] {
            try {
                io.restart();
                io.poll();
            } catch (const std::exception&) {
                failed = true; // the client logs it and stops
            }
        };
        while (sent < size && !failed) {
            const ssize_t n = ::send(fd[1], data + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n <= 0)
                break;
            sent += static_cast<std::size_t>(n);
            run();
        }
        ::shutdown(fd[1], SHUT_WR);
        for (int i = 0; i < 64 && !failed && !reader.closing(); ++i)
            run();
    }
    ::close(fd[1]);
    return 0;
}
