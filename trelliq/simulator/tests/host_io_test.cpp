// HostIO over a socket pair: framing of received messages, reader errors, and the queued writes.
#include "trelliq/simulator/host_io.h"

#include "sim_test_peer.h"

#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>

#include "vork/base/log.h"

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

namespace {

namespace msg = simrunner::Message;
using simtest::Body;
using simtest::Peer;

// Keeps what arrived in three lists that a test reads after pumping. types and lengths grow with
// each message but texts just with type 1, so an index into texts need not match one into types.
struct Recorder : msg::Handler
{
    void handleMessage(msg::Record& record) override
    {
        types.push_back(record.type);
        // Taken before msg::parse gets the record, so it counts the body as it arrived.
        lengths.push_back(record.remaining());
        // std::get throws std::bad_variant_access when the parsed message is not an Alert, so the
        // type is checked first.
        if (record.type == 1)
            texts.emplace_back(std::get<msg::Alert>(msg::parse(record)).text);
    }
    std::vector<std::uint16_t> types;
    std::vector<std::size_t> lengths;
    std::vector<std::string> texts;
};

class HostIOTest : public ::testing::Test
{
protected:
    // The peer hands over the descriptor of the front end's side, which the asio socket then owns.
    // Reading starts here, so a test can send from the peer and pump straight away.
    HostIOTest()
    {
        HostIO::Socket socket(io);
        socket.assign(boost::asio::local::stream_protocol(), peer.takeFrontEnd());
        host = std::make_unique<HostIO>(std::move(socket), recorder);
        host->startReading();
    }

    // Runs the handlers that are ready and returns without blocking. An io_context that ran out of
    // work stays stopped, and poll would then do nothing, hence the restart before each round.
    void pump()
    {
        io.restart();
        io.poll();
    }
    bool pumpUntil(const std::function<bool()>& done)
    {
        return simtest::pumpUntil([this] { pump(); }, done);
    }

    boost::asio::io_context io;
    Peer peer;
    Recorder recorder;
    // Declared last and so destroyed first: its socket must go before the io_context it was made
    // with.
    std::unique_ptr<HostIO> host;
};

TEST_F(HostIOTest, EmptyBodyReachesHandlerAndNextHeaderFollows)
{
    peer.send(5, {});
    // The second message shows that the reader goes back to waiting for a header after a body of
    // length zero, where there are no body bytes to read.
    peer.send(1, Body().u32(7).text("next").data);
    ASSERT_TRUE(pumpUntil([&] { return recorder.types.size() == 2; }));
    EXPECT_EQ(recorder.types, (std::vector<std::uint16_t> { 5, 1 }));
    EXPECT_EQ(recorder.lengths[0], 0u);
    EXPECT_EQ(recorder.texts, (std::vector<std::string> { "next" }));
}

TEST_F(HostIOTest, HeaderInTwoPiecesDecodesLikeAWholeOne)
{
    // The header is six bytes, a 16-bit type and a 32-bit length. The pieces end after byte 2,
    // with the type alone, and after byte 6, with the header whole but the body still to come;
    // neither may reach the handler.
    const std::vector<std::uint8_t> whole = simtest::frameMessage(1, Body().u32(3).text("split").data);
    peer.write({ whole.begin(), whole.begin() + 2 });
    pump();
    EXPECT_TRUE(recorder.types.empty());
    peer.write({ whole.begin() + 2, whole.begin() + 6 });
    pump();
    EXPECT_TRUE(recorder.types.empty());
    peer.write({ whole.begin() + 6, whole.end() });
    ASSERT_TRUE(pumpUntil([&] { return !recorder.types.empty(); }));
    EXPECT_EQ(recorder.texts, (std::vector<std::string> { "split" }));
}

TEST_F(HostIOTest, LengthAboveTheHostLimitIsAReadErrorNotAnAllocation)
{
    // A header alone, type 3 with a length one above the limit. No body follows, so the error has
    // to come from the length itself.
    peer.write(Body().u16(3).u32(msg::kMaxBodyLength + 1).data);
    bool thrown = false;
    simtest::pumpUntil(
        [&] {
            // The error is thrown out of a handler run by poll and so leaves pump. It is caught
            // inside the pumping step, so that the loop can see the flag and end.
            try {
                pump();
            } catch (const msg::RecordExceptionRead& e) {
                thrown = true;
                EXPECT_STREQ(e.what(), "Message Read Error");
            }
        },
        [&] { return thrown; });
    EXPECT_TRUE(thrown);
}

// A body of exactly the host's limit is read like any other.
TEST_F(HostIOTest, ABodyOfTheHostLimitIsRead)
{
    const std::vector<std::uint8_t> body(msg::kMaxBodyLength, 0x5A);
    // more than the socket holds: written while the reader takes it in
    std::thread writer([&] {
        // An exception that leaves a thread's function ends the whole process, so it stops here.
        try {
            peer.send(9, body);
        } catch (const std::exception&) {
            // the reader gave up and closed its end
        }
    });
    bool read = false;
    // An exception must not leave the test while the writer is joinable, as the std::thread
    // destructor would then call std::terminate. For the same reason the ASSERT, which returns at
    // once, waits until after the join.
    try {
        read = pumpUntil([&] { return !recorder.types.empty(); });
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
    // Destroying the host closes its socket. If the reader gave up early, a writer blocked on a
    // full socket fails and returns; without this the join could wait for ever.
    host.reset();
    writer.join();
    ASSERT_TRUE(read);
    EXPECT_EQ(recorder.types, (std::vector<std::uint16_t> { 9 }));
    EXPECT_EQ(recorder.lengths, (std::vector<std::size_t> { msg::kMaxBodyLength }));
}

TEST_F(HostIOTest, PeerClosingEndsReading)
{
    // The end of the stream closes the host's own socket too, and no exception leaves pump, unlike
    // a length above the limit.
    peer.closeEnd();
    ASSERT_TRUE(pumpUntil([&] { return host->closing(); }));
    EXPECT_FALSE(host->socketOpen());
}

TEST_F(HostIOTest, MessagesSentDuringAWriteGoOutTogetherInOrder)
{
    // With nothing in flight the first message starts a write at once and does not count as
    // queued. The two after it find a write running and share one entry.
    host->sendStart();
    EXPECT_TRUE(host->writing());
    host->sendBackgroundColour(0x123456);
    host->sendPinValue(5, 1, 0);
    EXPECT_EQ(host->queuedCount(), 1u) << "both wait in one entry";
    ASSERT_TRUE(pumpUntil([&] { return peer.read().size() == 3; }));
    const auto& got = peer.read();
    EXPECT_EQ(got[0].type, 5);
    EXPECT_EQ(got[1].type, 4);
    EXPECT_EQ(simtest::le32(got[1].body.data()), 0x123456u);
    EXPECT_EQ(got[2].type, 9);
    // A 32-bit id and two 64-bit values: 4 + 8 + 8 bytes.
    EXPECT_EQ(got[2].body.size(), 20u);
    EXPECT_EQ(host->queuedCount(), 0u);
}

// Every message the front end sends goes out with its type and its fields little-endian, in the
// order they were sent.
TEST_F(HostIOTest, EachMessageGoesOutWithItsTypeAndLittleEndianFields)
{
    using Bytes = std::vector<std::uint8_t>;
    const std::uint8_t frameData[8] = { 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7 };
    const std::uint8_t portBytes[3] = { 9, 8, 7 };
    const std::uint8_t fileBytes[2] = { 5, 6 };
    // Each case pairs a call with the exact body it must give. The CAN frame has length 3 yet
    // carries all eight data bytes, while port data and file data carry just as many bytes as
    // their 16-bit count says.
    const struct
    {
        const char* name;
        std::function<void()> send;
        std::uint16_t type;
        Bytes body;
    } cases[] = {
        { "CAN frame", [&] { host->sendCanFrame(1, 3, 0x12345678, frameData); }, 7,
            { 1, 3, 0x78, 0x56, 0x34, 0x12, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7 } },
        { "port data", [&] { host->sendPortData(2, 3, portBytes); }, 8, { 2, 3, 0, 9, 8, 7 } },
        { "pin value", [&] { host->sendPinValue(0x01020304, 0x1122334455667788, 0x99); }, 9,
            { 4, 3, 2, 1, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11, 0x99, 0, 0, 0, 0, 0, 0, 0 } },
        { "background colour", [&] { host->sendBackgroundColour(0xAABBCC); }, 4, { 0xCC, 0xBB, 0xAA, 0 } },
        { "file data", [&] { host->sendFileData(0x0102, 0x0A0B0C0D, 2, fileBytes, {}); }, 6,
            { 2, 1, 0x0D, 0x0C, 0x0B, 0x0A, 0, 0, 0, 0, 2, 0, 5, 6 } },
        { "start", [&] { host->sendStart(); }, 5, {} },
        { "close", [&] { host->sendClose(); }, 0, {} },
    };
    for (const auto& c : cases)
        c.send();
    const std::size_t count = std::size(cases);
    // The count is asserted first, because the loop below indexes the received messages.
    ASSERT_TRUE(pumpUntil([&] { return peer.read().size() == count; }));
    const auto& got = peer.read();
    for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(got[i].type, cases[i].type);
        EXPECT_EQ(got[i].body, cases[i].body);
    }
}

TEST_F(HostIOTest, CallbackRunsAfterItsWriteAndBeforeLaterMessages)
{
    const std::uint8_t bytes[3] = { 1, 2, 3 };
    std::size_t seenAtCallback = 0;
    host->sendStart(); // in flight
    // The callback notes how many messages the peer has at that moment, which shows when it ran:
    // after its own entry was written, before the next one started.
    host->sendFileData(0, 0, 3, bytes, [&] { seenAtCallback = peer.read().size(); });
    host->sendClose(); // a new entry: the one above took a callback
    EXPECT_EQ(host->queuedCount(), 2u);
    ASSERT_TRUE(pumpUntil([&] { return peer.read().size() == 3; }));
    EXPECT_EQ(seenAtCallback, 2u) << "Start and FileData had arrived, Close not yet";
    const auto& got = peer.read();
    EXPECT_EQ(got[1].type, 6);
    EXPECT_EQ(got[1].body.size(), 2u + 8 + 2 + 3);
    EXPECT_EQ(got[2].type, 0);
}

TEST_F(HostIOTest, NothingIsWrittenOnceClosing)
{
    // Closing comes first, so the message after it is dropped: it neither starts a write nor
    // reaches the peer.
    host->close();
    host->sendStart();
    pump();
    EXPECT_TRUE(peer.read().empty());
    EXPECT_FALSE(host->writing());
}

/// The process log's lines while it lives.
class LogLines final : public vork::logging::LoggerPolicy
{
public:
    // The log stream takes ownership of this object, so the lines are shared with the test, which
    // reads them after the stream has been replaced.
    explicit LogLines(std::shared_ptr<std::vector<std::string>> lines)
        : lines_(std::move(lines))
    {
    }
    void write(const std::string& line) override { lines_->push_back(line); }
    void flush() override { }

private:
    std::shared_ptr<std::vector<std::string>> lines_;
};

// A read the front end ended itself is no error; a read the host's end broke is logged.
TEST_F(HostIOTest, OnlyAReadErrorNotCausedByClosingIsLogged)
{
    struct Case
    {
        const char* name;
        bool frontEndCloses;
        bool logged;
    };
    for (const Case c : { Case { "front end closes", true, false }, Case { "host end goes away", false, true } }) {
        SCOPED_TRACE(c.name);
        // Each case has its own pair and reader on the fixture's io_context. The Recorder is
        // declared before the reader that refers to it and so outlives it.
        Peer other;
        Recorder seen;
        HostIO::Socket socket(io);
        socket.assign(boost::asio::local::stream_protocol(), other.takeFrontEnd());
        HostIO reader(std::move(socket), seen);
        reader.startReading();
        auto lines = std::make_shared<std::vector<std::string>>();
        // Installed before either end closes, so that a line logged during the close or the
        // pumping is kept.
        vork::logging::setLogStream(std::make_unique<vork::logging::LogStream>(std::make_unique<LogLines>(lines)));
        if (c.frontEndCloses)
            reader.close();
        else
            other.closeEnd();
        const bool ended = pumpUntil([&] { return !reader.socketOpen(); });
        // Taken out before the ASSERT, which returns on failure and would leave this log in place
        // for later tests.
        vork::logging::setLogStream(nullptr);
        ASSERT_TRUE(ended);
        // Both cases end with the reader closing and its socket shut; the log is the one
        // difference.
        EXPECT_TRUE(reader.closing());
        if (c.logged) {
            ASSERT_EQ(lines->size(), 1u);
            EXPECT_NE(lines->front().find("<Error>"), std::string::npos) << lines->front();
            EXPECT_NE(lines->front().find("Host IO read error:"), std::string::npos) << lines->front();
        } else {
            EXPECT_EQ(*lines, std::vector<std::string> {});
        }
    }
}

} // namespace
