// Tests of the pipe client and the message channel over real sockets.
#include "simrunner/message_channel.h"

#include "platform/pipe/pipe.h"
#include "sim_test_support.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <boost/asio/write.hpp>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

using namespace simrunner;
namespace asio = boost::asio;

namespace {

// Holds copies of a record's fields, so a test can look at them after the callback has returned.
// hasCursor is kept apart because an empty body alone would not show whether the cursor was null.
struct Received
{
    std::uint16_t type;
    std::uint32_t length;
    bool hasCursor;
    std::string body;
};

class RecordingHandler : public Message::Handler
{
public:
    void handleMessage(Message::Record& record) override
    {
        received.push_back({ record.type, record.length, record.cursor != nullptr,
            std::string(reinterpret_cast<const char*>(record.cursor), record.remaining()) });
        // Type 0 closes the channel from inside its own callback. The record is stored first, so
        // the closing message still counts as received.
        if (channel && record.type == 0)
            channel->setClosing();
    }
    std::vector<Received> received;
    Message::Channel* channel = nullptr;
};

// A channel on one end of a socket pair; the test holds the other end as the front end.
struct Connected
{
    Connected()
        : pipe(io)
        , channel(pipe, handler)
    {
        int fds[2];
        EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
        pipe.assign(asio::local::stream_protocol(), fds[0]);
        peer = fds[1];
        handler.channel = &channel;
    }
    ~Connected()
    {
        // A test that closes the peer itself sets it to -1, so the descriptor is not closed twice.
        if (peer >= 0)
            close(peer);
    }
    // The write blocks while the socket buffer is full, so a message larger than that buffer must
    // be sent from a second thread while the channel reads.
    void send(const std::string& bytes)
    {
        ASSERT_EQ(write(peer, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    std::string receive(std::size_t count)
    {
        // A stream socket may return fewer bytes than asked for, hence the loop. End of file or an
        // error leaves the result short, and the caller's comparison then fails.
        std::string out(count, '\0');
        std::size_t got = 0;
        while (got < count) {
            const ssize_t n = read(peer, out.data() + got, count - got);
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        out.resize(got);
        return out;
    }

    // The order of these members matters: the pipe is built on io, and the channel on the pipe and
    // the handler. Destruction runs the other way, so the channel goes before what it refers to.
    asio::io_context io;
    PipeClient pipe;
    RecordingHandler handler;
    Message::Channel channel;
    int peer = -1;
};

} // namespace

TEST(PipeClient, ConnectsByThePipeNamingRule)
{
    // The process id keeps test runs going on at the same time from meeting on one name.
    const std::string name = "simtest-" + std::to_string(getpid());
    asio::io_context io;
    {
        PipeClient client(io);
        // No server exists yet, so the client has to give up with the "no such file" error and
        // stay closed.
        const auto error = client.connect(name, 30);
        EXPECT_EQ(error, boost::system::errc::no_such_file_or_directory);
        EXPECT_FALSE(client.is_open());
    }
    // The front end names it "\\.\pipe\<name>"; the host adds "\\.\Pipe\".
    platform::pipe::PipeServer server("\\\\.\\pipe\\" + name);
    PipeClient client(io);
    // The connection succeeds before accept() is called, which lets one thread play both ends.
    EXPECT_FALSE(client.connect(name, 5000));
    EXPECT_TRUE(client.is_open());
    platform::pipe::PipeStream front = server.accept(std::chrono::milliseconds(5000));
    const std::string hello = "hello";
    asio::write(client, asio::buffer(hello));
    char back[5];
    EXPECT_EQ(front.read(back, 5), 5u);
    EXPECT_EQ(std::string(back, 5), hello);
}

TEST(PipeClient, RetriesUntilTheFrontEndCreatesThePipe)
{
    const std::string name = "simtest-late-" + std::to_string(getpid());
    asio::io_context io;
    PipeClient client(io);
    std::unique_ptr<platform::pipe::PipeServer> server;
    // The pipe appears about 50 ms after this thread starts, so the client normally finds nothing
    // at first and has to try again.
    std::thread frontEnd([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        server = std::make_unique<platform::pipe::PipeServer>("\\\\.\\pipe\\" + name);
    });
    const auto error = client.connect(name, 60000);
    // Joined before server goes out of scope, because the thread writes to it by reference.
    frontEnd.join();
    EXPECT_FALSE(error) << error.message();
}

TEST(Channel, ReadsWholeMessagesOneAtATime)
{
    Connected c;
    const std::string big(100000, 'b');
    // All three messages are written before any reading starts, so together they must fit in the
    // socket buffer or this call would block for good.
    c.send(simtest::framed(5, "") + simtest::framed(8, big) + simtest::framed(4, "abcd"));
    c.channel.startRead();
    EXPECT_TRUE(c.channel.busy());
    // Handlers are run one by one because the peer stays open: a read still waiting for a fourth
    // message would keep run() from returning.
    while (c.handler.received.size() < 3)
        c.io.run_one();
    EXPECT_EQ(c.handler.received[0].type, 5);
    EXPECT_EQ(c.handler.received[0].length, 0u);
    EXPECT_FALSE(c.handler.received[0].hasCursor);
    EXPECT_EQ(c.handler.received[1].body, big);
    EXPECT_EQ(c.handler.received[2].body, "abcd");
}

TEST(Channel, TheFrontEndClosingEndsReadingWithOneLogLine)
{
    simtest::CapturedLog log;
    Connected c;
    c.send(simtest::framed(4, "abcd"));
    // Bytes already sent stay readable after the close, so the message arrives first and the end
    // of file after it.
    close(c.peer);
    c.peer = -1;
    c.channel.startRead();
    c.io.run();
    EXPECT_EQ(c.handler.received.size(), 1u);
    EXPECT_TRUE(c.channel.closing());
    EXPECT_FALSE(c.pipe.is_open());
    EXPECT_FALSE(c.channel.busy());
    EXPECT_EQ(log.lines(), std::vector<std::string> { "<Error> :Host IO read error:End of file" });
    // Nothing is written any more.
    c.channel.sendPinValue(1, 2, 3);
    EXPECT_TRUE(c.channel.pending().empty());
    EXPECT_FALSE(c.channel.busy());
}

TEST(Channel, AnOversizedBodyLengthIsAReadErrorNotAnAllocation)
{
    simtest::CapturedLog log;
    Connected c;
    std::string header;
    simtest::put16(header, 8);
    // No body follows this header, so the error has to come from the length field alone.
    simtest::put32(header, 0xFFFFFFFF);
    c.send(header);
    c.channel.startRead();
    c.io.run();
    EXPECT_TRUE(c.handler.received.empty());
    EXPECT_TRUE(c.channel.closing());
    EXPECT_EQ(log.lines(), std::vector<std::string> { "<Error> :Host IO read error:Message too long" });

    // The largest length read is accepted.
    Connected d;
    std::string largest;
    simtest::put16(largest, 8);
    simtest::put32(largest, Message::kMaxBodyLength);
    d.channel.startRead();
    // More than the socket holds: written while the channel reads.
    std::thread frontEnd([&] { d.send(largest + std::string(Message::kMaxBodyLength, 'x')); });
    // The loop ends with the delivery of the body. By then the writer's bytes have all been read,
    // so the join that follows does not hang.
    while (d.handler.received.empty())
        d.io.run_one();
    frontEnd.join();
    EXPECT_EQ(d.handler.received[0].length, Message::kMaxBodyLength);
}

TEST(Channel, AHandlerThatClosesStopsTheReading)
{
    Connected c;
    c.send(simtest::framed(0, "") + simtest::framed(4, "abcd"));
    c.channel.startRead();
    // run() returns although the peer is still open, which shows that no further read was started;
    // the type 4 message stays unread in the socket.
    c.io.run();
    ASSERT_EQ(c.handler.received.size(), 1u);
    EXPECT_FALSE(c.channel.busy());
    EXPECT_TRUE(c.pipe.is_open()) << "the handle stays open until its owner ends";
}

TEST(Channel, MessagesSentDuringAWriteGoOutTogetherInOrder)
{
    Connected c;
    const std::uint8_t bytes[2] = { 0xAA, 0xBB };
    // The first send starts a write at once. No handler runs until run_one() below, so that write
    // still counts as in flight and the next two messages have to queue.
    c.channel.sendText("first");
    EXPECT_FALSE(c.channel.inFlight().buffers.empty());
    EXPECT_TRUE(c.channel.pending().empty());
    c.channel.sendStreamData(3, 2, bytes);
    c.channel.sendPinValue(9, 10, 11);
    ASSERT_EQ(c.channel.pending().size(), 1u);
    EXPECT_EQ(c.channel.pending().front().buffers.size(), 4u);
    while (c.channel.busy())
        c.io.run_one();

    std::string pin;
    simtest::put32(pin, 9);
    simtest::put64(pin, 10);
    simtest::put64(pin, 11);
    // The literals contain zero bytes, so their lengths are given. The text body is "first" with
    // its terminator, 6 bytes. The stream body is one byte for stream 3, two for length 2, low
    // byte first, then the data.
    const std::string expected = simtest::framed(2, std::string("first\0", 6))
        + simtest::framed(8, std::string("\x03\x02\x00\xAA\xBB", 5)) + simtest::framed(9, pin);
    EXPECT_EQ(c.receive(expected.size()), expected);
}

TEST(Channel, WithoutAPipeTheFirstWriteFailsOnceAndTheRestIsDropped)
{
    simtest::CapturedLog log;
    asio::io_context io;
    PipeClient pipe(io);
    RecordingHandler handler;
    Message::Channel channel(pipe, handler);
    // The pipe was never connected. This message starts the write that fails, and the next one
    // waits in the queue that the failure has to empty.
    channel.sendText("name");
    channel.sendInfo("{}");
    io.run();
    EXPECT_TRUE(channel.closing());
    EXPECT_FALSE(channel.busy());
    EXPECT_TRUE(channel.pending().empty());
    // Repeated sends after the failure must not let the queue grow or add log lines.
    for (int i = 0; i < 1000; ++i)
        channel.sendStreamData(0, 0, nullptr);
    EXPECT_TRUE(channel.pending().empty());
    EXPECT_EQ(log.lines(), std::vector<std::string> { "<Error> :Host IO write error:Bad file descriptor" });
}

TEST(Channel, ClosingDuringAWriteFinishesItAndWritesNothingMore)
{
    Connected c;
    c.channel.sendText("first");
    c.channel.sendPinValue(9, 10, 11);
    ASSERT_EQ(c.channel.pending().size(), 1u);
    // At this point "first" is in flight and the pin value is queued. Only the running write may
    // finish; the queued batch must not be started.
    c.channel.setClosing();
    while (c.channel.busy())
        c.io.run_one();
    // poll() runs whatever is ready without waiting, so a write started by mistake would show up
    // here.
    c.io.poll();
    EXPECT_FALSE(c.channel.busy());

    const std::string first = simtest::framed(2, std::string("first\0", 6));
    EXPECT_EQ(c.receive(first.size()), first);
    c.channel.sendPinValue(1, 2, 3);
    EXPECT_FALSE(c.channel.busy()) << "nothing is sent once closing";
    c.io.poll();
    // Nothing after the batch that was already going out.
    ASSERT_EQ(fcntl(c.peer, F_SETFL, fcntl(c.peer, F_GETFL) | O_NONBLOCK), 0);
    char extra = 0;
    // With the socket non-blocking, -1 with EAGAIN means open but empty. A result of 0 would mean
    // the channel's end had been closed, and 1 that extra data was sent.
    EXPECT_EQ(read(c.peer, &extra, 1), -1);
    EXPECT_EQ(errno, EAGAIN);
}
