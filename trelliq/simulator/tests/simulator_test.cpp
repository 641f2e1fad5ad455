// The Simulator over a socket pair standing in for the host: the setup image and start, reader
// errors through the service exception path, the frame memory messages, alerts, the host's end,
// stop, and the layout's pins and button presses.
#include "trelliq/simulator/simulator.h"

#include "../../setup/tests/channel_helpers.h"
#include "platform/pipe/pipe.h"
#include "sim_test_peer.h"
#include "simrunner/frame_memory.h"
#include "testing/testsupport.h"
#include "trelliq/simulator/host_io.h"
#include "trelliq/simulator/sim_inputs.h"
#include "vork/base/log.h"
#include "vork/process/process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using setuptest::ChannelDocument;
using simtest::Body;
using simtest::Peer;
using simtest::PeerMessage;

std::string text(const vork::String& s)
{
    return vork::toUtf8(s);
}

class SimulatorTest : public ::testing::Test
{
protected:
    // The counters are hooked up before any test body runs, so each count covers the simulator's
    // whole life from construction on. A test that reads a count in the middle of a run has to
    // compare it with an earlier reading.
    SimulatorTest()
        : sim(std::make_unique<Simulator>(d.doc.setup))
    {
        sim->stopped.connect(nullptr, [this] { ++stoppedCount; });
        sim->inputsChanged.connect(nullptr, [this] { ++inputsChangedCount; });
        sim->memoryReady.connect(nullptr, [this] { ++memoryReadyCount; });
    }

    // Hands one end of the peer's socket pair straight to completeAccept. No host process is
    // started and start() is bypassed, so tests that use this have no pipe name or command line to
    // look at.
    void connect() { sim->completeAccept(peer.takeFrontEnd()); }
    // Drives the simulator with poll() alone and never calls update(). A test that needs the
    // update step must call it itself or pass its own pump to simtest::pumpUntil.
    bool pumpUntil(const std::function<bool()>& done)
    {
        return simtest::pumpUntil([this] { sim->poll(); }, done);
    }
    /// Pumps until the front end has sent Start.
    void connectAndStart()
    {
        connect();
        // ASSERT_TRUE needs a function returning void, and a failure here leaves only this helper.
        // The calling test is marked as failed but still runs on.
        ASSERT_TRUE(pumpUntil([this] { return !peer.ofType(5).empty(); }));
    }
    // Lists the message types in order of arrival, for checks on the order between different kinds
    // of message, which ofType() cannot show.
    std::vector<std::uint16_t> types()
    {
        std::vector<std::uint16_t> out;
        for (const PeerMessage& m : peer.read())
            out.push_back(m.type);
        return out;
    }
    /// The PinValue bodies received so far as (id, value, extra).
    std::vector<std::array<std::uint64_t, 3>> pinValues()
    {
        std::vector<std::array<std::uint64_t, 3>> out;
        // The body is 20 bytes, little-endian: a 4-byte id at 0, an 8-byte value at 4 and an
        // 8-byte extra at 12. The id is widened to 64 bits so that all three fit in one array.
        for (const PeerMessage& m : peer.ofType(9))
            out.push_back({ simtest::le32(m.body.data()), simtest::le64(m.body.data() + 4), simtest::le64(m.body.data() + 12) });
        return out;
    }

    // Declaration order matters. The constructor builds sim from d.doc.setup, so d must come
    // first, and members are destroyed in reverse, so the simulator goes before the peer and the
    // setup it was given.
    ChannelDocument d;
    Peer peer;
    std::unique_ptr<Simulator> sim;
    int stoppedCount = 0;
    int inputsChangedCount = 0;
    int memoryReadyCount = 0;
};

TEST_F(SimulatorTest, SetupImageGoesOutInChunksBeforeColourAndStart)
{
    const auto path = qor::testing::scratchFolder() / "image.bin";
    {
        std::ofstream out(path, std::ios::binary);
        // Byte i is i * 7 modulo 256, so neighbouring bytes differ and a shifted chunk shows up.
        // The 70000 bytes split into 32768 + 32768 + 4464.
        for (int i = 0; i < 70000; ++i)
            out.put(static_cast<char>(i * 7));
    }
    // Both settings are made before there is a connection, so they have to be kept and sent once
    // the peer is accepted.
    sim->setBackgroundColour(0x00ABCDEF);
    sim->setSetupImagePath(vork::String(path.c_str()));
    connect();
    ASSERT_TRUE(pumpUntil([this] { return !peer.ofType(5).empty(); }));
    const std::vector<std::uint16_t> order = types();
    // Guards the begin() + 5 below and the indexing of three chunks. The expected order is three
    // file chunks (6), the colour (4), then Start (5).
    ASSERT_GE(order.size(), 5u);
    EXPECT_EQ(std::vector<std::uint16_t>(order.begin(), order.begin() + 5), (std::vector<std::uint16_t> { 6, 6, 6, 4, 5 }));
    const auto chunks = peer.ofType(6);
    const std::uint64_t offsets[3] = { 0, 32768, 65536 };
    const std::uint16_t lengths[3] = { 32768, 32768, 4464 };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // A chunk body is a 12-byte header followed by data: two bytes that are 0 here, the 8-byte
        // file offset at 2 and the 2-byte data length at 10. Image byte n of the first chunk is
        // therefore at body index 12 + n.
        const auto& b = chunks[i].body;
        EXPECT_EQ(b[0] | b[1] << 8, 0);
        EXPECT_EQ(simtest::le64(b.data() + 2), offsets[i]);
        EXPECT_EQ(b[10] | b[11] << 8, lengths[i]);
        EXPECT_EQ(b.size(), 12u + lengths[i]);
    }
    EXPECT_EQ(simtest::le32(chunks[0].body.data() + 12 + 10), 70000u) << "the total length in bytes 10-13";
    // Image byte 9 is the last one before the patched length and must still be the file's own, 9 *
    // 7 = 63. The second chunk's first byte is 32768 * 7 modulo 256 = 0.
    EXPECT_EQ(chunks[0].body[12 + 9], static_cast<std::uint8_t>(9 * 7));
    EXPECT_EQ(chunks[1].body[12], static_cast<std::uint8_t>(32768 * 7));
    EXPECT_EQ(simtest::le32(peer.ofType(4)[0].body.data()), 0x00ABCDEFu);
    EXPECT_TRUE(sim->hostReady());
}

// The total length goes into bytes 10-13 of the first chunk only as far as the chunk reaches;
// every other byte is sent as read.
TEST_F(SimulatorTest, TheTotalLengthPatchStopsAtTheEndOfAShortFirstChunk)
{
    // No byte of the lengths tried here equals 0xEE, so a patched byte can't be mistaken for one
    // left as read.
    constexpr std::uint8_t kFill = 0xEE;
    // The sizes sit around two limits. With 10 bytes none of the length field exists, 11 to 13
    // hold part of it, and 14 is the first size to hold all of it. 32768 bytes fill one chunk
    // exactly and 32769 spill one byte into a second.
    for (const std::uint64_t size : { 0u, 1u, 10u, 11u, 12u, 13u, 14u, 15u, 300u, 32768u, 32769u }) {
        SCOPED_TRACE(size);
        const auto path = qor::testing::scratchFolder() / ("short" + std::to_string(size) + ".bin");
        {
            std::ofstream out(path, std::ios::binary);
            for (std::uint64_t i = 0; i < size; ++i)
                out.put(static_cast<char>(kFill));
        }
        // Each size gets its own peer and simulator, because a second completeAccept on a
        // connected simulator is an error that stops the run.
        Peer other;
        Simulator run(d.doc.setup);
        run.setSetupImagePath(vork::String(path.c_str()));
        run.completeAccept(other.takeFrontEnd());
        // The chunks go out ahead of Start, so once Start has arrived the whole image has too.
        ASSERT_TRUE(simtest::pumpUntil([&] { run.poll(); }, [&] { return !other.ofType(5).empty(); }));
        std::vector<std::uint8_t> sent;
        for (const PeerMessage& m : other.ofType(6)) {
            ASSERT_GE(m.body.size(), 12u);
            // Each chunk's offset must equal the number of bytes gathered so far, which rules out
            // gaps, overlaps and chunks out of order.
            EXPECT_EQ(simtest::le64(m.body.data() + 2), sent.size());
            sent.insert(sent.end(), m.body.begin() + 12, m.body.end());
        }
        // This must be fatal: the comparisons below walk both vectors by the same offsets, and
        // std::equal reads as many bytes from expected as sent has left.
        ASSERT_EQ(sent.size(), size);
        std::vector<std::uint8_t> expected(size, kFill);
        // Builds the little-endian length, cut off where the image ends. Size 300 gives 0x2C,
        // 0x01, 0, 0 in bytes 10 to 13, while size 12 gives only 12 and 0 in bytes 10 and 11.
        for (std::uint64_t i = 10; i < 14 && i < size; ++i)
            expected[i] = static_cast<std::uint8_t>(size >> (8 * (i - 10)));
        // The first bytes are compared as vectors so that a failure prints them, and the long
        // remainder as a single yes or no. The minimum keeps begin() + head inside images shorter
        // than 16 bytes, down to an empty one.
        const std::size_t head = std::min<std::size_t>(size, 16);
        EXPECT_EQ(std::vector<std::uint8_t>(sent.begin(), sent.begin() + head),
                  std::vector<std::uint8_t>(expected.begin(), expected.begin() + head));
        EXPECT_TRUE(std::equal(sent.begin() + head, sent.end(), expected.begin() + head)) << "bytes after the 16th";
        EXPECT_TRUE(run.hostReady());
    }
}

TEST_F(SimulatorTest, WithoutAnImageColourAndStartGoOutAtOnce)
{
    // An empty path and a file that can't be found are treated alike: no file chunk is sent, the
    // first message is already the colour, and no error text is recorded.
    for (const char* path : { "", "/nonexistent/image.bin" }) {
        SCOPED_TRACE(path);
        Peer other;
        Simulator run(d.doc.setup);
        run.setSetupImagePath(vork::String(path));
        run.completeAccept(other.takeFrontEnd());
        ASSERT_TRUE(simtest::pumpUntil([&] { run.poll(); }, [&] { return !other.ofType(5).empty(); }));
        EXPECT_EQ(other.read()[0].type, 4);
        EXPECT_EQ(other.read()[1].type, 5);
        EXPECT_TRUE(run.errorText().empty());
    }
}

TEST_F(SimulatorTest, ColourSetWhenReadyIsSentAtOnce)
{
    connectAndStart();
    sim->setBackgroundColour(0xFF112233);
    // The first colour message was sent while connecting, although this test had set no colour by
    // then. The new colour is therefore the second one, at index 1, and its top byte 0xFF is sent
    // as 0.
    ASSERT_TRUE(pumpUntil([this] { return peer.ofType(4).size() == 2; }));
    EXPECT_EQ(simtest::le32(peer.ofType(4)[1].body.data()), 0x112233u);
}

struct ReaderCase
{
    const char* name;
    std::uint16_t type;
    std::vector<std::uint8_t> body;
    const char* error; ///< null when the message is accepted
};

// GoogleTest finds this overload through the argument's namespace, so it must stay in the same
// namespace as ReaderCase. It prints the case's name in place of its raw bytes.
void PrintTo(const ReaderCase& c, std::ostream* os)
{
    *os << c.name;
}

class SimulatorReaderTest : public SimulatorTest, public ::testing::WithParamInterface<ReaderCase>
{
};

TEST_P(SimulatorReaderTest, MalformedBodiesStopTheRun)
{
    const ReaderCase& c = GetParam();
    connectAndStart();
    peer.send(c.type, c.body);
    // The probe is a valid alert sent right behind the message under test, so either outcome ends
    // in error text to wait for. If the message is accepted, the probe's text is all there is. If
    // it is refused, the run stops first and the probe leaves no trace.
    peer.send(1, Body().u32(1).text("probe").data);
    ASSERT_TRUE(pumpUntil([this] { return !sim->errorText().empty(); }));
    const std::string errors = text(sim->errorText());
    if (c.error) {
        EXPECT_EQ(errors, std::string(c.error) + "\n");
        EXPECT_EQ(sim->connection(), nullptr) << "the run stopped";
        EXPECT_TRUE(peer.ofType(0).empty()) << "the pipe is cancelled before the stop, so no Close";
    } else {
        EXPECT_EQ(errors, "Simulator host sent alert code 1:\nprobe\n");
        EXPECT_NE(sim->connection(), nullptr);
    }
}

// The cases sit on both sides of each size limit. A CAN frame needs 14 bytes (1 + 1 + 4 + 8) and
// bytes beyond that are ignored, so 13 fails and 16 passes. A pin value needs 20. An alert needs
// its 4-byte code and a text that ends in a NUL. The lambda puts each name into the test's name,
// so names must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Bodies, SimulatorReaderTest,
    ::testing::Values(ReaderCase { "AlertUnder4Bytes", 1, { 1, 2, 3 }, "Message Read Error" },
        ReaderCase { "AlertWithoutNul", 1, Body().u32(2).u8('x').data, "Message Read Error" },
        ReaderCase { "CanFrameOf13Bytes", 7, std::vector<std::uint8_t>(13), "Message Read Error" },
        ReaderCase { "CanFrameWithExtraBytes", 7, Body().u8(2).u8(8).u32(0x123).u64(0).u16(0xFFFF).data, nullptr },
        ReaderCase { "PinValueOf19Bytes", 9, std::vector<std::uint8_t>(19), "Message Read Error" },
        ReaderCase { "PinValueOf20Bytes", 9, std::vector<std::uint8_t>(20), nullptr },
        ReaderCase { "UnknownType", 12, {}, "Unknown message ID" },
        ReaderCase { "SharedMemoryNameNotFromTheHost", 2, Body().text("../../etc/x").data, "Invalid shared memory name" },
        ReaderCase { "SharedMemoryNameOf31HexDigits", 2, Body().text(std::string(31, 'a')).data, "Invalid shared memory name" },
        ReaderCase { "SharedMemoryNameOf32WithANonHexDigit", 2, Body().text(std::string(31, '0') + "g").data,
            "Invalid shared memory name" },
        ReaderCase { "UnexpectedFileData", 6, Body().u16(0).u64(0).u16(1).u8(9).data, nullptr }),
    [](const ::testing::TestParamInfo<ReaderCase>& info) { return info.param.name; });

TEST_F(SimulatorTest, AnObdRequestFromTheHostIsAnsweredOnItsBus)
{
    connectAndStart();
    for (std::uint8_t bus : { 0, 1 }) {
        SCOPED_TRACE(int(bus));
        // Every connection gets a new responder in each round, so whichever bus the request names
        // has one to answer it.
        for (SimCanConnection& c : sim->inputs().can.connections)
            c.obdResponder = std::make_unique<ObdiiResponder>();
        // The peer keeps the answers of earlier rounds, so the second bus is checked against this
        // count and not against zero.
        const std::size_t before = peer.ofType(7).size();
        // bus, length, id, then service 1 asks for its supported PIDs 00-1F
        peer.send(7, Body().u8(bus).u8(8).u32(0x7E0).bytes({ 2, 1, 0x00, 0, 0, 0, 0, 0xAB }).data);
        // Only update() runs in this loop, so reading the request and sending the answer both have
        // to happen within it.
        ASSERT_TRUE(simtest::pumpUntil([this] { sim->update(); }, [&] { return peer.ofType(7).size() > before; }));
        const std::vector<PeerMessage> frames = peer.ofType(7);
        ASSERT_EQ(frames.size(), before + 1) << "one answer";
        const std::vector<std::uint8_t>& answer = frames.back().body;
        ASSERT_EQ(answer.size(), 14u);
        EXPECT_EQ(answer[0], bus) << "on the bus asked";
        EXPECT_EQ(answer[1], 8);
        // The reply's id is the request's plus 8 (0x7E0 to 0x7E8), and its service byte is the
        // request's plus 0x40 (1 to 0x41). The frame's data starts at body index 6, after the bus,
        // the length and the 4-byte id.
        EXPECT_EQ(simtest::le32(answer.data() + 2), 0x7E8u);
        EXPECT_EQ(answer[6], 6) << "service, PID and four bytes of supported PIDs";
        EXPECT_EQ(answer[7], 0x41);
        EXPECT_EQ(answer[8], 0x00);
    }
    EXPECT_TRUE(sim->errorText().empty());
}

TEST_F(SimulatorTest, FrameMemoryIsMappedOnceAndASecondNameStopsTheRun)
{
    simrunner::DisplayLayout layout;
    layout.panel = { 0, 0, 16, 8 };
    simrunner::SharedFrameMemory host(layout, nullptr, 0);
    connectAndStart();
    EXPECT_EQ(sim->frameMemory(), nullptr);
    peer.send(2, Body().text(host.name()).data);
    ASSERT_TRUE(pumpUntil([this] { return sim->frameMemory() != nullptr; }));
    EXPECT_EQ(memoryReadyCount, 1);
    const std::uint8_t* mapped = sim->frameMemory();
    // The very same name is sent again, which shows that repeating a valid name is refused too and
    // not quietly ignored.
    peer.send(2, Body().text(host.name()).data);
    ASSERT_TRUE(pumpUntil([this] { return !sim->errorText().empty(); }));
    EXPECT_EQ(text(sim->errorText()), "Shared memory already intialized\n");
    EXPECT_EQ(sim->connection(), nullptr);
    EXPECT_EQ(sim->frameMemory(), mapped) << "the first mapping stays";
}

TEST_F(SimulatorTest, SecondAcceptRaisesHostIOAlreadyCreated)
{
    connectAndStart();
    Peer second;
    // The call itself must return normally. The refusal is seen in the error text, and the first
    // connection is dropped along with the second.
    sim->completeAccept(second.takeFrontEnd());
    ASSERT_TRUE(pumpUntil([this] { return !sim->errorText().empty(); }));
    EXPECT_EQ(text(sim->errorText()), "Host IO already created\n");
    EXPECT_EQ(sim->connection(), nullptr);
    // The stop ran every cancelled completion: later polls find none of the freed connection's.
    peer.closeEnd();
    for (int i = 0; i < 5; ++i)
        sim->poll();
    EXPECT_EQ(text(sim->errorText()), "Host IO already created\n");
}

TEST_F(SimulatorTest, StopTwiceSendsOneClose)
{
    connectAndStart();
    // Nothing polls after this, so stop() has to get the Close message out before it returns. The
    // second stop() finds no connection and must add nothing.
    sim->stop();
    EXPECT_EQ(sim->connection(), nullptr);
    sim->stop();
    peer.read();
    EXPECT_EQ(peer.ofType(0).size(), 1u);
    EXPECT_EQ(peer.read().back().type, 0) << "Close is the last message";
}

// One way for the host to end and the error text it must leave. An empty text stands for a clean
// end and also selects which log checks apply.
struct ExitCase
{
    const char* name;
    int code;
    vork::ProcessStatus state;
    const char* text;
};

void PrintTo(const ExitCase& c, std::ostream* os)
{
    *os << c.name;
}

class SimulatorExitTest : public SimulatorTest, public ::testing::WithParamInterface<ExitCase>
{
};

/// The process log's lines while it lives.
class ExitLogLines final : public vork::logging::LoggerPolicy
{
public:
    explicit ExitLogLines(std::shared_ptr<std::vector<std::string>> lines)
        : lines_(std::move(lines))
    {
    }
    void write(const std::string& line) override { lines_->push_back(line); }
    void flush() override { }

private:
    // Ownership is shared with the test, so the lines can still be read whatever becomes of this
    // policy once the log stream is replaced.
    std::shared_ptr<std::vector<std::string>> lines_;
};

TEST_P(SimulatorExitTest, HostExitIsRecorded)
{
    const ExitCase& c = GetParam();
    auto lines = std::make_shared<std::vector<std::string>>();
    vork::logging::setLogStream(std::make_unique<vork::logging::LogStream>(std::make_unique<ExitLogLines>(lines)));
    // Called directly with no process started, so the result depends only on the code and the
    // status passed in.
    sim->onHostExit(c.code, c.state);
    // The stream is taken away before the checks, so the collected lines are only those logged
    // during the call above.
    vork::logging::setLogStream(nullptr);
    EXPECT_EQ(text(sim->errorText()), c.text);
    // the log says how the host ended: a clean end is no warning, an error is given in full
    std::string all;
    for (const std::string& line : *lines)
        all += line + "\n";
    if (*c.text == '\0') {
        // "Simrunner finished" also begins the message for a failed end, so finding it proves a
        // clean end only together with the absence of "with errors".
        EXPECT_EQ(all.find("with errors"), std::string::npos) << all;
        EXPECT_NE(all.find("Simrunner finished"), std::string::npos) << all;
    } else {
        EXPECT_NE(all.find("<Warning>"), std::string::npos) << all;
        // Only the text up to the first line break is searched for. For the crash that is
        // "Simulator host exited unexpectedly", without the line giving its error code.
        const std::string firstLine = std::string(c.text).substr(0, std::string(c.text).find('\n'));
        EXPECT_NE(all.find("Simrunner finished with errors:"), std::string::npos) << all;
        EXPECT_NE(all.find(firstLine), std::string::npos) << all;
    }
    EXPECT_EQ(stoppedCount, 1);
    EXPECT_FALSE(sim->running());
    EXPECT_FALSE(sim->started());
}

// Exit codes from -100 to 100 are written in decimal and those outside as eight hex digits of the
// 32-bit value, so 101 becomes 0x00000065 and -101 becomes 0xFFFFFF9B. A crash shows its code in
// hex and, unlike the other errors, has no line break at the end. A failed start shows no code.
INSTANTIATE_TEST_SUITE_P(Ends, SimulatorExitTest,
    ::testing::Values(ExitCase { "NormalEnd", 0, vork::ProcessStatus::Exited, "" },
        ExitCase { "Crash", static_cast<int>(0xC0000005u), vork::ProcessStatus::Crashed,
            "Simulator host exited unexpectedly\nError code 0xC0000005" },
        ExitCase { "MinusOne", -1, vork::ProcessStatus::Exited, "Simulator host exited with code -1\n" },
        ExitCase { "LargeCode", 255, vork::ProcessStatus::Exited, "Simulator host exited with code 0x000000FF\n" },
        ExitCase { "HundredIsDecimal", 100, vork::ProcessStatus::Exited, "Simulator host exited with code 100\n" },
        ExitCase { "HundredAndOneIsHex", 101, vork::ProcessStatus::Exited, "Simulator host exited with code 0x00000065\n" },
        ExitCase { "MinusHundredIsDecimal", -100, vork::ProcessStatus::Exited, "Simulator host exited with code -100\n" },
        ExitCase { "MinusHundredAndOneIsHex", -101, vork::ProcessStatus::Exited,
            "Simulator host exited with code 0xFFFFFF9B\n" },
        ExitCase { "NotStarted", 0, vork::ProcessStatus::StartFailed, "Simulator host failed to start\n" }),
    [](const ::testing::TestParamInfo<ExitCase>& info) { return info.param.name; });

TEST_F(SimulatorTest, HostThatCannotStartLeavesTheStartWithItsError)
{
    Simulator::setStartupDelay(4000);
    EXPECT_ANY_THROW(sim->start(vork::String("/nonexistent folder/Simrunner"), vork::String("/x/Qor_Vx.15x10.so")));
    // The delay is static and so shared by every simulator in the process. It is put back at once,
    // and the check above is an EXPECT so that this line is reached even if start() doesn't throw.
    Simulator::setStartupDelay(0);
    // A start that throws still counts as started, and its pipe name and command line stay
    // readable. The command line quotes the program, the pipe name and the library in that order,
    // with the delay option last.
    EXPECT_TRUE(sim->started());
    EXPECT_EQ(sim->pipeName().size(), 36u);
    EXPECT_EQ(text(sim->commandLine()), "\"/nonexistent folder/Simrunner\" \"" + sim->pipeName()
            + "\" \"/x/Qor_Vx.15x10.so\" --startup-delay=4000");
    sim->stop();
    EXPECT_EQ(sim->connection(), nullptr);
}

// A host that connects to the pipe the start named becomes the run's connection.
TEST_F(SimulatorTest, AHostConnectingToTheStartsPipeBecomesTheConnection)
{
    const std::filesystem::path host = qor::testing::scratchFolder() / "host.sh";
    {
        // The block closes the script before it is run. That writes out its contents, and Linux
        // refuses to execute a file that is still open for writing. With exec the shell turns into
        // the sleep itself, so the process started is the one that stays alive. It never connects,
        // which leaves that to the test.
        std::ofstream out(host);
        out << "#!/bin/sh\nexec sleep 60\n";
    }
    // A newly created file has no execute permission, and without it the start would fail.
    std::filesystem::permissions(host, std::filesystem::perms::owner_all);
    sim->start(vork::String(host.string()), vork::String("/x/Qor_Vx.15x10.so"));
    EXPECT_TRUE(sim->running());
    EXPECT_EQ(sim->connection(), nullptr);
    // the host reaches the name it is given under the pipe prefix
    platform::pipe::PipeStream client = platform::pipe::connect("\\\\.\\pipe\\" + sim->pipeName());
    ASSERT_TRUE(client.isOpen());
    // Connecting the client is not enough: the connection appears only once polling has completed
    // the accept. The client has to stay open until then.
    EXPECT_TRUE(pumpUntil([this] { return sim->connection() != nullptr; }));
    sim->stop();
    EXPECT_EQ(sim->connection(), nullptr);
}

TEST_F(SimulatorTest, AlertIsAddedToTheErrorText)
{
    connectAndStart();
    peer.send(1, Body().u32(7).text("Low memory").data);
    ASSERT_TRUE(pumpUntil([this] { return !sim->errorText().empty(); }));
    EXPECT_EQ(text(sim->errorText()), "Simulator host sent alert code 7:\nLow memory\n");
}

TEST_F(SimulatorTest, ButtonsWithoutLayoutAndWithTheBuiltInPins)
{
    connectAndStart();
    sim->pressButton(0, 1); // no layout yet: the built-in button index
    // This layout names two buttons but has no "ids", so the built-in pins apply: 5 and 3 for the
    // buttons and 1 for the beacon.
    peer.send(3, Body().text(R"({"layout":{"buttons":[{"name":"Menu"},{"name":"Set"}]}})").data);
    ASSERT_TRUE(pumpUntil([this] { return sim->layout().received(); }));
    EXPECT_EQ(sim->layoutButtonName(1), "Set");
    EXPECT_EQ(sim->layoutButtonName(5), "");
    sim->pressButton(0, 1);
    sim->pressButton(0, 0);
    // Button 7 is beyond the two built-in pins, so it takes the same path as a press without a
    // layout: id 20001, the button's index as the value and the state as the extra. A button with
    // a pin sends the pin as id, the state as the value and 0 as the extra.
    sim->pressButton(7, 1);
    sim->setBeacon(1);
    ASSERT_TRUE(pumpUntil([this] { return pinValues().size() == 5; }));
    using P = std::array<std::uint64_t, 3>;
    EXPECT_EQ(pinValues(), (std::vector<P> { { 20001, 0, 1 }, { 5, 1, 0 }, { 5, 0, 0 }, { 20001, 7, 1 }, { 1, 1, 0 } }));
    // There is no analogue channel here for a press to change, so every press went out as a
    // message and no input change was signalled.
    EXPECT_EQ(inputsChangedCount, 0);
}

TEST_F(SimulatorTest, ABeaconWithoutAUsablePinSendsNothing)
{
    connectAndStart();
    // The beacon entry has an idnum but no pin, so its pin reads as -1. The entry still counts as
    // given, so the built-in beacon pin 1 is not used in its place.
    peer.send(3, Body().text(R"({"ids":{"beacon":[{"idnum":4}],"button":[{"pin":9,"idnum":0}]}})").data);
    ASSERT_TRUE(pumpUntil([this] { return sim->layout().received(); }));
    ASSERT_EQ(sim->layout().beaconPins(), (std::vector<SimPin> { { -1, 4 } }));
    sim->setBeacon(1);
    sim->pressButton(0, 1); // sent after the beacon would have been
    ASSERT_TRUE(pumpUntil([this] { return !pinValues().empty(); }));
    using P = std::array<std::uint64_t, 3>;
    EXPECT_EQ(pinValues(), (std::vector<P> { { 9, 1, 0 } }));
}

TEST_F(SimulatorTest, ButtonOnAnAnalogueInputSetsItsChannel)
{
    // The default layout's button 0 is on pin 5, the input 1002; a layout of its own can put a button on
    // input 0.
    const struct
    {
        const char* layout;
        std::uint16_t input;
        std::uint64_t pin;
    } cases[] = { { R"({"layout":{}})", 1002, 5 },
        { R"({"ids":{"button":[{"pin":9000,"idnum":0}],"a2d":[{"pin":9000,"idnum":0}]}})", 0, 9000 } };
    SetupItemPtr item;
    {
        SetupUndoScope scope(d.setup(), vork::String("a2d"));
        item = d.top().appendChild(TID_A2D);
    }
    SetupChannel& channel = d.bind(item);
    connectAndStart();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        {
            SetupUndoScope scope(d.setup(), vork::String("a2d"));
            item->insertValueT<std::uint16_t>(VID_IDNUM, c.input);
        }
        // The previous round leaves the channel at 1. Going back to 0 makes the check for 1 after
        // the press meaningful.
        channel.setValue(vork::Variant(std::int32_t(0)));
        sim->inputs().analog.rebuild({ vork::GuardedPtr<Channel>(&channel) });
        peer.send(3, Body().text(c.layout).data);
        // Waiting for received() would not do, as it is already true in the second round. The
        // first button's pin, 5 and then 9000, shows that this round's layout has arrived.
        ASSERT_TRUE(pumpUntil([&] {
            const std::vector<SimPin>& buttons = sim->layout().buttonPins();
            return !buttons.empty() && buttons[0].pin == static_cast<int>(c.pin);
        }));
        const std::size_t before = pinValues().size();
        const int changes = inputsChangedCount;
        sim->pressButton(0, 1);
        EXPECT_EQ(inputsChangedCount, changes + 1);
        EXPECT_EQ(channel.value().toInt64(), 1);
        // One poll gives a message queued by the press the chance to go out, so the unchanged
        // count shows that the press only set the channel.
        sim->poll();
        EXPECT_EQ(pinValues().size(), before) << "no PinValue at the press itself";
        sim->update();
        ASSERT_TRUE(pumpUntil([&] { return pinValues().size() > before; }));
        using P = std::array<std::uint64_t, 3>;
        EXPECT_EQ(pinValues().back(), (P { c.pin, 1, 0 })) << "the next analogue send carries the button's pin";
    }
}

// Between updates the timer's ticks send what changed: a button press goes out with only the
// connection being polled.
TEST_F(SimulatorTest, TimerTicksSendChangedInputsWithoutAnUpdate)
{
    SetupItemPtr item;
    {
        SetupUndoScope scope(d.setup(), vork::String("a2d"));
        item = d.top().appendChild(TID_A2D);
    }
    SetupChannel& channel = d.bind(item);
    connectAndStart();
    {
        SetupUndoScope scope(d.setup(), vork::String("a2d"));
        // With the default layout, input 1002 belongs to pin 5, which is also the pin of button 0.
        // That match is what sends the press to the channel.
        item->insertValueT<std::uint16_t>(VID_IDNUM, 1002);
    }
    channel.setValue(vork::Variant(std::int32_t(0)));
    sim->inputs().analog.rebuild({ vork::GuardedPtr<Channel>(&channel) });
    peer.send(3, Body().text(R"({"layout":{}})").data);
    ASSERT_TRUE(pumpUntil([&] {
        const std::vector<SimPin>& buttons = sim->layout().buttonPins();
        return !buttons.empty() && buttons[0].pin == 5;
    }));
    using P = std::array<std::uint64_t, 3>;
    // Press, release and press again, so that each step is a change from the one before and has to
    // be sent anew.
    for (const std::uint64_t value : { 1u, 0u, 1u }) {
        SCOPED_TRACE(value);
        const std::size_t before = pinValues().size();
        sim->pressButton(0, static_cast<int>(value));
        // The size is tested first, which ensures a new message and also keeps back() from being
        // called on an empty list. Only poll() runs while waiting.
        ASSERT_TRUE(pumpUntil([&] { return pinValues().size() > before && pinValues().back() == P { 5, value, 0 }; }))
            << "sent by a tick";
    }
    EXPECT_TRUE(sim->errorText().empty());
}

struct IntCase
{
    const char* json;
    bool ok;
    // What the output must hold afterwards, also when the conversion fails.
    int value;
};

TEST(JsonToIntTest, TextsNumbersAndKinds)
{
    // Text may start with 0x, 0X or $ for hex, or with b, B, 0b or 0B for binary. Otherwise it is
    // decimal, and a leading zero doesn't mean octal. Reading stops at the first character that
    // doesn't fit, so "12abc" gives 12 and "b10 1" gives 2. Text without a usable digit fails and
    // sets 0, while null, arrays and objects fail and leave the output alone. Fractions are cut
    // towards zero and large numbers held to the range of int.
    const IntCase cases[] = {
        { R"("0x10")", true, 16 }, { R"("b101")", true, 5 }, { R"("0B11")", true, 3 }, { R"("$ff")", true, 255 },
        { R"("-3")", true, -3 }, { R"("12abc")", true, 12 }, { R"("abc")", false, 0 }, { R"("")", false, 0 },
        { R"("-")", false, 0 }, { "true", true, 1 }, { "2.9", true, 2 }, { "-2.9", true, -2 },
        { "null", false, 42 }, { "[1]", false, 42 }, { "{}", false, 42 },
        { R"("0x")", false, 0 }, { R"("0x1")", true, 1 }, { R"("0X1f")", true, 31 }, { R"("0xg")", false, 0 },
        { R"("010")", true, 10 }, { R"("$")", false, 0 }, { R"("$1")", true, 1 }, { R"("$g")", false, 0 },
        { R"("B110")", true, 6 }, { R"("b10 1")", true, 2 },
        { R"("b11111111111111111111111111111111")", true, 2147483647 }, // the first 31 digits
        { "1e10", true, 2147483647 }, { "-1e10", true, -2147483647 - 1 },
    };
    for (const IntCase& c : cases) {
        SCOPED_TRACE(c.json);
        vork::JsonObject doc;
        ASSERT_TRUE(vork::parseJson(doc, std::string(R"({"v":)") + c.json + "}"));
        // No case converts to 42, so finding it afterwards means the output was not touched.
        int out = 42;
        EXPECT_EQ(jsonToInt(*doc.find("v"), out), c.ok);
        EXPECT_EQ(out, c.value);
    }
}

TEST(SimulatorLayoutTest, PinListsAndDefaults)
{
    SimulatorLayout layout;
    // The bare 3 is dropped without leaving a gap, so the third element becomes button 1, with pin
    // -1 as it gives none. "ids" is present without a beacon list, which yields an empty list and
    // not the built-in pin.
    layout.onLayout(R"({"ids":{"button":[{"pin":7,"idnum":"0x10"},3,{"idnum":1}],"a2d":[{"pin":40,"idnum":77}]}})");
    EXPECT_EQ(layout.buttonPins(), (std::vector<SimPin> { { 7, 16 }, { -1, 1 } })) << "a number element is skipped";
    EXPECT_TRUE(layout.beaconPins().empty());
    EXPECT_EQ(layout.pinForInput(77), 40);
    EXPECT_EQ(layout.inputForPin(40), 77);

    layout.onLayout("not json"); // the previous document stays
    EXPECT_EQ(layout.pinForInput(77), 40);

    // Without "ids" the button and beacon lists are replaced by the built-in ones, whose idnum is
    // -1. Inputs are filled in by rule: input n from 0 to 15 is on pin 9000 + n, and 1000 to 1004
    // are on pins 3 to 7.
    layout.onLayout("{}");
    EXPECT_EQ(layout.buttonPins(), (std::vector<SimPin> { { 5, -1 }, { 3, -1 } }));
    EXPECT_EQ(layout.beaconPins(), (std::vector<SimPin> { { 1, -1 } }));
    EXPECT_EQ(layout.pinForInput(15), 9015);
    EXPECT_EQ(layout.pinForInput(1004), 7);
    EXPECT_EQ(layout.pinForInput(77), 40) << "maps are updated, not emptied";
    EXPECT_EQ(layout.pinForInput(2), 9002);
    EXPECT_EQ(layout.pinForInput(1000), 3);
    // sixteen inputs from 0 and five from 1000, no more
    EXPECT_EQ(layout.pinForInput(16), -1);
    EXPECT_EQ(layout.pinForInput(1005), -1);
    EXPECT_EQ(layout.inputForPin(9000), 0);
    EXPECT_EQ(layout.pinForInput(999), -1);
    EXPECT_EQ(layout.inputForPin(12345), -1);
}

TEST(SimulatorLayoutTest, AButtonNameNeedsEveryStepOfItsKind)
{
    // Each failing case breaks one step on the way from "layout" to "buttons" to the index to
    // "name". All of them must give an empty name and none may throw.
    struct Case
    {
        const char* name;
        const char* json;
        std::size_t index;
        const char* expected;
    };
    const char* const twoButtons = R"({"layout":{"buttons":[{"name":"Menu"},{"name":"Set"}]}})";
    const Case cases[] = {
        { "first", twoButtons, 0, "Menu" },
        { "last", twoButtons, 1, "Set" },
        { "past the end", twoButtons, 2, "" },
        { "no layout", R"({"ids":{}})", 0, "" },
        { "a layout that is no object", R"({"layout":[{"name":"Menu"}]})", 0, "" },
        { "no buttons", R"({"layout":{}})", 0, "" },
        { "buttons that are no array", R"({"layout":{"buttons":{"name":"Menu"}}})", 0, "" },
        { "a button that is no object", R"({"layout":{"buttons":["Menu"]}})", 0, "" },
        { "a button without a name", R"({"layout":{"buttons":[{"label":"Menu"}]}})", 0, "" },
        { "a name that is no text", R"({"layout":{"buttons":[{"name":3}]}})", 0, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A layout keeps some state from one document to the next, so every case starts with a new
        // one.
        SimulatorLayout layout;
        layout.onLayout(c.json);
        EXPECT_EQ(layout.buttonName(c.index), c.expected);
    }
}

} // namespace
