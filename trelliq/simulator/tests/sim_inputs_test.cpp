// The simulated inputs: ZuRuR data sets, plain CAN frames and their refresh marks, the PC port
// bridge, the channel links, the GPS stream and the frames the host sends.
#include "trelliq/simulator/sim_inputs.h"

#include "../../setup/tests/channel_helpers.h"
#include "trelliq/simulator/obdii_responder.h"
#include "trelliq/simulator/simulator_layout.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <deque>

namespace {

using setuptest::ChannelDocument;
using Bytes = std::vector<std::uint8_t>;

// One sendCanFrame call as the host saw it. data has all eight bytes whatever length says, so a
// test can also look past the frame's end.
struct SentFrame
{
    std::uint8_t port;
    std::uint8_t length;
    std::uint32_t id;
    Bytes data;
};

// Takes the place of the host and keeps the calls in three lists. The lists grow over a whole
// test, so sizes add up across ticks unless the test clears them.
struct HostRecorder : SimHostOutput
{
    void sendCanFrame(std::uint8_t port, std::uint8_t length, std::uint32_t id, const std::uint8_t data[8]) override
    {
        // The bytes are copied, because the pointer need not stay valid after the call.
        frames.push_back({ port, length, id, Bytes(data, data + 8) });
    }
    void sendPortData(std::uint8_t port, std::uint16_t length, const std::uint8_t* bytes) override
    {
        portData.emplace_back(port, Bytes(bytes, bytes + length));
    }
    // The third argument is not kept, so these tests say nothing about it.
    void sendPinValue(std::uint32_t id, std::uint64_t value, std::uint64_t) override { pins.emplace_back(id, value); }
    std::vector<SentFrame> frames;
    std::vector<std::pair<std::uint8_t, Bytes>> portData;
    std::vector<std::pair<std::uint32_t, std::uint64_t>> pins;
};

/// A PC CAN port that keeps what is written and hands out queued frames, then a final status.
class FakeCanPort : public vork::CanPort
{
public:
    bool isOpen() override { return true; }
    std::uint64_t nearestBitRate(std::uint64_t r) override { return r; }
    vork::CanStatus open(std::uint64_t) override { return 0; }
    void close() override {}
    vork::CanStatus flush() override { return 0; }
    vork::CanStatus status() override { return 0; }
    // Hands out the queued frames one per call and then returns endStatus for ever, so a caller
    // that does not stop on that status would loop without end. A null frame still takes one off
    // the queue.
    vork::CanStatus read(vork::CanPortFrame* frame, std::uint64_t*, std::uint32_t timeout) override
    {
        ++reads;
        lastTimeout = timeout;
        if (queue.empty())
            return endStatus;
        if (frame)
            *frame = queue.front();
        queue.pop_front();
        return 0;
    }
    vork::CanStatus write(const vork::CanPortFrame& frame) override
    {
        written.push_back(frame);
        return 0;
    }
    void wake() override {}

    std::deque<vork::CanPortFrame> queue;
    std::vector<vork::CanPortFrame> written;
    // Set by a test to choose how a drain ends.
    vork::CanStatus endStatus = vork::CanNoFrame;
    int reads = 0;
    // Starts at a value that the tests do not expect, which shows whether a read came at all.
    std::uint32_t lastTimeout = 99;
};

// Builds channels in a document, hands them to inputs through rebuild and then runs ticks; what
// comes out is read from host or from a fake port. Changes to an item's layout are made before
// rebuild, while values may change between ticks.
class SimInputsTest : public ::testing::Test
{
protected:
    /// A ZuRuR M800 raw source on port 0 at position idnum, data set type, base id 0x100.
    SetupChannel& zurur(std::uint16_t idnum, std::uint8_t dataSet, std::uint16_t value)
    {
        SetupItemPtr item;
        {
            // The item is filled inside the undo scope, and the scope has ended before bind makes
            // a channel of the item.
            SetupUndoScope scope(d.setup(), vork::String("zurur"));
            item = d.top().appendChild(TID_ZURUR_CAN_SOURCE);
            item->insertValueT<std::uint16_t>(VID_IDNUM, idnum);
            item->insertValueT<std::uint8_t>(VID_DATA_TYPE, dataSet);
            item->insertValueT<std::uint16_t>(VID_CANCODE, 0x0020); // 0x100 << 5, bytes swapped
            item->insertValueT<std::uint8_t>(VID_CAN_PORT, 0);
        }
        SetupChannel& c = d.bind(item);
        c.setValue(vork::Variant(std::uint64_t(value)));
        return c;
    }

    /// A CAN input on the port with a 16-bit Intel signal in bytes 0 and 1 of the identifier.
    SetupChannel& canInput(const char* name, std::uint8_t port, std::uint16_t id, double value)
    {
        SetupChannel& c = d.canInput(name);
        SetupUndoScope s(d.setup(), vork::String("can"));
        SetupItem& item = *c.item();
        item.deleteValue(VID_EXT_CAN_OUTPUT);
        // The identifier goes into the upper 11 bits, so 0x123 is stored as 0x2460.
        item.insertValueT<std::uint16_t>(VID_CAN_OUTPUT, static_cast<std::uint16_t>(id << 5));
        // Start bit 0, 16 bits, low byte first: 0x0102 arrives as 02 01 in bytes 0 and 1.
        item.insertValueT<std::uint8_t>(VID_CAN_DBC_START_BIT, 0);
        item.insertValueT<std::uint8_t>(VID_CAN_DBC_LENGTH, 16);
        item.insertValueT<std::uint8_t>(VID_CAN_DBC_DATA_TYPE, 1);
        item.insertValueT<std::uint8_t>(VID_BOOL, 1);
        item.insertValueT<std::uint8_t>(VID_CAN_PORT, port);
        c.setValue(vork::Variant(value));
        return c;
    }

    // Passes the same channels in both lists of inputs.rebuild. The analogue and GPS tests call it
    // themselves, with the second list empty.
    void rebuild(const std::vector<SetupChannel*>& channels)
    {
        std::vector<vork::GuardedPtr<Channel>> list;
        for (SetupChannel* c : channels)
            list.emplace_back(c);
        inputs.rebuild(d.setup(), list, list);
    }

    // refresh packs the channels' present values and send puts out what was packed. In the other
    // order a changed value would go out one tick late.
    void tick()
    {
        inputs.refresh();
        inputs.send(layout, host);
    }

    ChannelDocument d;
    SimInputs inputs;
    SimulatorLayout layout;
    HostRecorder host;
};

TEST_F(SimInputsTest, DataSetOneIsSummedAndCutIntoFrames)
{
    rebuild({ &zurur(0, 1, 0x1234), &zurur(1, 1, 0x00FF) });
    tick();
    ASSERT_EQ(host.frames.size(), 2u);
    EXPECT_EQ(host.frames[0].length, 8);
    EXPECT_EQ(host.frames[1].length, 1);
    EXPECT_EQ(host.frames[0].id, 0x100u);
    // The values go high byte first, followed by four fixed bytes. The ninth byte is the low byte
    // of the sum of the eight before it: 0x145 for the values and 0x2F5 for the rest make 0x43A,
    // so 0x3A. Nine bytes cut into frames of eight leave one for the second frame.
    EXPECT_EQ(host.frames[0].data, (Bytes { 0x12, 0x34, 0x00, 0xFF, 0x04, 0xFC, 0xFB, 0xFA }));
    EXPECT_EQ(host.frames[1].data[0], 0x3A);
    tick();
    EXPECT_EQ(host.frames.size(), 4u) << "data sets go out at every send";
}

TEST_F(SimInputsTest, DataSetThreeCarriesACrc)
{
    rebuild({ &zurur(0, 3, 0x1234), &zurur(1, 3, 0x00FF) });
    tick();
    ASSERT_EQ(host.frames.size(), 2u);
    EXPECT_EQ(host.frames[0].length, 8);
    EXPECT_EQ(host.frames[1].length, 4);
    // Four bytes of head come before the values here, and they count in the CRC.
    const Bytes head { 0x82, 0x81, 0x80, 0x02, 0x12, 0x34, 0x00, 0xFF };
    EXPECT_EQ(host.frames[0].data, head);
    // The CRC-32 covers the whole first frame and follows it high byte first. 4 + 4 + 4 bytes make
    // one frame of eight and one of four.
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), head.data(), 8);
    EXPECT_EQ(Bytes(host.frames[1].data.begin(), host.frames[1].data.begin() + 4),
        (Bytes { std::uint8_t(crc >> 24), std::uint8_t(crc >> 16), std::uint8_t(crc >> 8), std::uint8_t(crc) }));
}

TEST_F(SimInputsTest, ADataSetOfWholeFramesSendsNoEmptyFrameAfterThem)
{
    // four values: 8 bytes of values and a head and CRC of 8, two full frames
    rebuild({ &zurur(0, 3, 1), &zurur(1, 3, 2), &zurur(2, 3, 3), &zurur(3, 3, 4) });
    // 4 bytes of head, 8 of values and 4 of CRC are exactly 16, so the cutting must stop at the
    // end of the data and not add a frame of length 0.
    tick();
    ASSERT_EQ(host.frames.size(), 2u);
    EXPECT_EQ(host.frames[0].length, 8);
    EXPECT_EQ(host.frames[1].length, 8);
}

TEST_F(SimInputsTest, DataSetLeavesOutPositionsBeyondItsValues)
{
    // Two channels make a set of two values, positions 0 and 1. Position 5 lies outside and is
    // left out, and position 1, which no channel feeds, stays 0. The size is 4 bytes of values, 4
    // fixed ones and the sum.
    rebuild({ &zurur(0, 1, 0x1111), &zurur(5, 1, 0x2222) });
    // buildDataSet returns a reference to a buffer that the next call fills again, so a result
    // that has to last must be copied.
    const Bytes& set = inputs.can.buildDataSet(inputs.can.connections[0]);
    inputs.refresh();
    const Bytes& filled = inputs.can.buildDataSet(inputs.can.connections[0]);
    ASSERT_EQ(filled.size(), 9u);
    EXPECT_EQ(Bytes(filled.begin(), filled.begin() + 4), (Bytes { 0x11, 0x11, 0x00, 0x00 }));
    EXPECT_EQ(&set, &filled) << "one buffer, reused";
}

TEST_F(SimInputsTest, UnchangedMessageGoesOutOnlyAtFullRefreshMarks)
{
    SetupChannel& speed = canInput("Speed", 0, 0x123, 0x0102);
    rebuild({ &speed });
    // The mark lasts for one send: the two ticks further down, with the same value, add nothing
    // until it is set again.
    inputs.markFullRefresh();
    tick();
    ASSERT_EQ(host.frames.size(), 1u);
    EXPECT_EQ(host.frames[0].id, 0x123u);
    EXPECT_EQ(host.frames[0].length, 8);
    EXPECT_EQ(host.frames[0].data[0], 0x02);
    EXPECT_EQ(host.frames[0].data[1], 0x01);
    tick();
    tick();
    EXPECT_EQ(host.frames.size(), 1u);
    inputs.markFullRefresh();
    tick();
    EXPECT_EQ(host.frames.size(), 2u);
    // A changed value needs no mark.
    speed.setValue(vork::Variant(7.0));
    tick();
    ASSERT_EQ(host.frames.size(), 3u) << "a changed value goes out";
    EXPECT_EQ(host.frames[2].data[0], 7);
}

// A channel without a value (invalid or null) writes nothing: its bits keep the last value packed,
// a frame only it feeds does not go out, and the other signals of its frame still do.
TEST_F(SimInputsTest, AChannelWithoutAValueLeavesItsBitsOfTheFrameAlone)
{
    const vork::Variant noValues[] = { vork::Variant(), vork::Variant::null() };
    int round = 0;
    for (const vork::Variant& none : noValues) {
        SCOPED_TRACE(none.isNull() ? "null" : "invalid");
        // The document keeps the channels of the first round, so each round gives its channels
        // names of their own.
        const std::string tag = std::to_string(round++);
        SetupChannel& a = canInput(("A" + tag).c_str(), 0, 0x123, 0x0102);
        SetupChannel& b = canInput(("B" + tag).c_str(), 0, 0x123, 0x0304);
        SetupChannel& alone = canInput(("Alone" + tag).c_str(), 0, 0x124, 0x0506);
        {
            SetupUndoScope scope(d.setup(), vork::String("bits"));
            // Moves B to bytes 2 and 3, beside A in the frame 0x123. This has to happen before
            // rebuild, which takes the layout from the items.
            b.item()->insertValueT<std::uint8_t>(VID_CAN_DBC_START_BIT, 16);
        }
        alone.setValue(none);
        rebuild({ &a, &b, &alone });
        // A and B share a message; Alone has the other one.
        ASSERT_EQ(inputs.can.connections[0].messages.size(), 2u);
        host.frames.clear();
        inputs.markFullRefresh();
        // refresh returns whether any packed byte changed. The full refresh does not help the
        // frame of Alone: it has never had a value and stays back.
        EXPECT_TRUE(inputs.refresh());
        inputs.send(layout, host);
        ASSERT_EQ(host.frames.size(), 1u) << "nothing for the frame whose only channel has no value";
        EXPECT_EQ(host.frames[0].id, 0x123u);
        EXPECT_EQ(host.frames[0].data, (Bytes { 0x02, 0x01, 0x04, 0x03, 0, 0, 0, 0 }));

        b.setValue(none);
        EXPECT_FALSE(inputs.refresh()) << "a lost value changes no bytes";
        inputs.send(layout, host);
        EXPECT_EQ(host.frames.size(), 1u);

        a.setValue(vork::Variant(std::uint64_t(0x0A0B)));
        // A's change sends the whole frame, so B's bytes go along although B has no value at the
        // moment.
        tick();
        ASSERT_EQ(host.frames.size(), 2u);
        EXPECT_EQ(host.frames[1].data, (Bytes { 0x0B, 0x0A, 0x04, 0x03, 0, 0, 0, 0 })) << "B's last value stays";

        b.setValue(vork::Variant(std::uint64_t(0x0304)));
        // Whether to send is decided by the packed bytes: 0x0304 was still there, so setting it
        // again changes nothing.
        tick();
        EXPECT_EQ(host.frames.size(), 2u) << "B's value back unchanged: nothing new";
        alone.setValue(vork::Variant(std::uint64_t(0x0506)));
        // The first value a message ever gets sends it, without a mark.
        tick();
        ASSERT_EQ(host.frames.size(), 3u) << "a value arriving sends its frame";
        EXPECT_EQ(host.frames[2].id, 0x124u);
        EXPECT_EQ(host.frames[2].data, (Bytes { 0x06, 0x05, 0, 0, 0, 0, 0, 0 }));
    }
}

TEST_F(SimInputsTest, AttachedPortTakesOverItsConnection)
{
    SetupChannel& a = canInput("A", 0, 0x100, 1);
    SetupChannel& b = canInput("B", 1, 0x200, 2);
    rebuild({ &a, &b });
    auto* port = new FakeCanPort;
    // The counted pointer keeps the port alive; the raw one beside it is for reading the results
    // and is good just as long.
    vork::RefCountedGuardedPtr<vork::CanPort> held(port);
    inputs.can.attachPort(1, held);
    inputs.markFullRefresh();
    tick();
    ASSERT_EQ(host.frames.size(), 1u);
    // Connection 0 has no port and still sends to the host, while the frame of connection 1 goes
    // to its port and not to the host as well.
    EXPECT_EQ(host.frames[0].port, 0);
    ASSERT_EQ(port->written.size(), 1u);
    EXPECT_EQ(port->written[0].id, 0x200u);
    EXPECT_EQ(port->written[0].type, vork::CanFrameStandard);
    EXPECT_EQ(port->written[0].length, 8);
    EXPECT_EQ(port->written[0].data[0], 2);
    // The tick also reads from the attached port, with a timeout of 1.
    EXPECT_EQ(port->lastTimeout, 1u);
}

// Only connections 0 and 1 take a port; another number leaves both connections sending to the
// host, and a port attached again, or replaced, is the one that gets the frames.
TEST_F(SimInputsTest, OnlyConnectionsZeroAndOneTakeAPort)
{
    SetupChannel& a = canInput("A", 0, 0x100, 1);
    SetupChannel& b = canInput("B", 1, 0x200, 2);
    rebuild({ &a, &b });
    const struct
    {
        const char* name;
        int connection;
        int toPort; // the connection whose frame goes to the port, -1 for none
    } cases[] = {
        { "below the first", -1, -1 },
        { "the first", 0, 0 },
        { "the second", 1, 1 },
        { "past the second", 2, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A null pointer detaches a port. Both connections are reset because the inputs live
        // through all cases and would keep the port of the one before.
        inputs.can.attachPort(0, {});
        inputs.can.attachPort(1, {});
        host.frames.clear();
        auto* port = new FakeCanPort;
        vork::RefCountedGuardedPtr<vork::CanPort> held(port);
        inputs.can.attachPort(c.connection, held);
        inputs.markFullRefresh();
        tick();
        // Collects the connections that still went to the host, in sending order. With a port on
        // connection 0 that leaves 1, and the other way round, hence 1 - toPort below.
        std::vector<std::uint8_t> hostPorts;
        for (const SentFrame& f : host.frames)
            hostPorts.push_back(f.port);
        if (c.toPort < 0) {
            EXPECT_EQ(hostPorts, (std::vector<std::uint8_t> { 0, 1 }));
            EXPECT_TRUE(port->written.empty());
        } else {
            EXPECT_EQ(hostPorts, (std::vector<std::uint8_t> { static_cast<std::uint8_t>(1 - c.toPort) }));
            ASSERT_EQ(port->written.size(), 1u);
            EXPECT_EQ(port->written[0].id, c.toPort == 0 ? 0x100u : 0x200u);
        }
    }
    // Attaching the same port twice keeps it; a second port replaces the first.
    auto* first = new FakeCanPort;
    vork::RefCountedGuardedPtr<vork::CanPort> firstHeld(first);
    inputs.can.attachPort(0, firstHeld);
    // Attaching again must not drop or double the port. The frames are looked at after the
    // replacement, when the first port must have got nothing.
    inputs.can.attachPort(0, firstHeld);
    auto* second = new FakeCanPort;
    vork::RefCountedGuardedPtr<vork::CanPort> secondHeld(second);
    inputs.can.attachPort(0, secondHeld);
    inputs.markFullRefresh();
    tick();
    EXPECT_TRUE(first->written.empty());
    EXPECT_EQ(second->written.size(), 1u);
}

TEST_F(SimInputsTest, ExtendedFramesStayExtendedAcrossThePort)
{
    FakeCanPort port;
    SimCanFrame frame;
    // Inside the simulator the extended mark is a bit of the identifier. On the port it becomes
    // the frame's type, and the identifier goes out without it.
    frame.id = 0x18FEF100 | CanMessageLayout::extendedFlag;
    frame.length = 3;
    SimInputFrame::writePortFrame(frame, port);
    ASSERT_EQ(port.written.size(), 1u);
    EXPECT_EQ(port.written[0].id, 0x18FEF100u);
    EXPECT_EQ(port.written[0].type, vork::CanFrameExtended);
    EXPECT_EQ(port.written[0].length, 3);
    frame.length = 12; // a length no CAN frame has: at most the 8 data bytes go out
    SimInputFrame::writePortFrame(frame, port);
    ASSERT_EQ(port.written.size(), 2u);
    EXPECT_EQ(port.written[1].length, 8);
}

TEST_F(SimInputsTest, DrainEndsOnNoFrameAndOnErrors)
{
    for (vork::CanStatus end : { vork::CanNoFrame, vork::CanIllegalHandle, vork::CanOtherError }) {
        SCOPED_TRACE(end);
        FakeCanPort port;
        port.endStatus = end;
        port.queue.resize(3);
        inputs.can.drainPort(0, port);
        // Three frames and the read that returned the end status. An error status has to end the
        // loop just like CanNoFrame, since this port would go on returning it.
        EXPECT_EQ(port.reads, 4);
        EXPECT_TRUE(port.queue.empty()) << "frames without a responder are read and dropped";
    }
}

TEST_F(SimInputsTest, ThePortsDataFramesReachTheResponderAndItsStatusRecordsDoNot)
{
    FakeCanPort port;
    // Makes a frame holding a complete request for one PID, whatever its type. The status record
    // is thus a valid request in all but its type, which is what must keep it from the responder.
    const auto record = [](std::uint32_t type, std::uint8_t pid) {
        vork::CanPortFrame frame {};
        frame.type = type;
        frame.id = 0x7E0;
        frame.length = 8;
        const std::uint8_t data[8] = { 2, 1, pid, 0, 0, 0, 0, 0 };
        std::copy(std::begin(data), std::end(data), frame.data);
        return frame;
    };
    port.queue = { record(vork::CanFrameStatus, 0x20), record(vork::CanFrameStandard, 0x00) };
    // The responder has no channels, but a request for supported PIDs is answered even then, so an
    // answer shows that the frame arrived.
    inputs.can.connections[0].obdResponder = std::make_unique<ObdiiResponder>();
    ObdiiResponder& responder = *inputs.can.connections[0].obdResponder;
    inputs.can.drainPort(0, port);
    EXPECT_TRUE(port.queue.empty());
    const std::optional<CanFrameRecord> answer = responder.takeAnswer();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->data[1], 0x41);
    EXPECT_EQ(answer->data[2], 0x00) << "the answer to the data frame's request";
    EXPECT_FALSE(responder.takeAnswer()) << "nothing for the status record";
}

TEST_F(SimInputsTest, EachConnectionsRequestsAreAnsweredOnThatConnection)
{
    for (std::uint8_t index : { 0, 1 }) {
        SCOPED_TRACE(int(index));
        // Both connections get a fresh responder, so a request that landed at the wrong one would
        // be answered under the wrong port and not get lost unseen.
        for (SimCanConnection& c : inputs.can.connections)
            c.obdResponder = std::make_unique<ObdiiResponder>();
        FakeCanPort port;
        vork::CanPortFrame request {};
        request.type = vork::CanFrameStandard;
        request.id = 0x7E0;
        request.length = 8;
        const std::uint8_t data[8] = { 2, 1, 0x00, 0, 0, 0, 0, 0 };
        std::copy(std::begin(data), std::end(data), request.data);
        port.queue = { request };
        inputs.can.drainPort(index, port);
        host.frames.clear();
        // drainPort just hands the request over; the answer waits in the responder until send
        // takes it to the host.
        tick();
        ASSERT_EQ(host.frames.size(), 1u) << "one answer, from the responder of the connection asked";
        const SentFrame& answer = host.frames[0];
        EXPECT_EQ(answer.port, inputs.can.connections[index].index);
        EXPECT_EQ(answer.id, 0x7E8u);
        EXPECT_EQ(answer.length, 8);
        EXPECT_EQ(answer.data[0], 6) << "service, PID and four bytes of supported PIDs";
        EXPECT_EQ(answer.data[1], 0x41);
        EXPECT_EQ(answer.data[2], 0x00);
    }
    // If both indexes were equal, the port compared in the loop would prove nothing.
    EXPECT_NE(inputs.can.connections[0].index, inputs.can.connections[1].index);
}

// Two multiplexed inputs of one CAN id share a frame only when their multiplexer is the same:
// index, start bit and length.
TEST_F(SimInputsTest, MultiplexedInputsShareAMessageOnlyWithTheSameMultiplexer)
{
    struct Mux
    {
        std::uint32_t index;
        std::uint8_t start;
        std::uint8_t length;
    };
    // The second input's multiplexer is compared with first. Each of the differing cases changes a
    // single one of the three fields, so each field is shown to count by itself.
    struct Case
    {
        const char* name;
        Mux second;
        std::size_t messages;
    };
    const Mux first { 1, 0, 8 };
    const Case cases[] = {
        { "the same multiplexer", { 1, 0, 8 }, 1 },
        { "another index", { 2, 0, 8 }, 2 },
        { "another start bit", { 1, 4, 8 }, 2 },
        { "another length", { 1, 0, 4 }, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SetupChannel*> channels;
        for (const Mux& mux : { first, c.second }) {
            // The name joins the case and the number of channels so far, which keeps it unique in
            // the document that all cases share.
            SetupChannel& input = canInput((std::string(c.name) + " " + std::to_string(channels.size())).c_str(), 0, 0x123, 1);
            SetupUndoScope scope(d.setup(), vork::String("mux"));
            input.item()->insertValueT<std::uint32_t>(VID_CAN_DBC_MULTIPLEX_INDEX, mux.index);
            input.item()->insertValueT<std::uint8_t>(VID_CAN_MULTIPLEX_START_BIT, mux.start);
            input.item()->insertValueT<std::uint8_t>(VID_CAN_MULTIPLEX_LENGTH, mux.length);
            channels.push_back(&input);
        }
        rebuild(channels);
        const std::vector<SimCanMessage>& messages = inputs.can.connections[0].messages;
        ASSERT_EQ(messages.size(), c.messages);
        EXPECT_TRUE(messages[0].multiplexed);
        // Sharing puts both signals into the one message; otherwise each message has the signal of
        // its own input.
        EXPECT_EQ(messages[0].signals.size(), c.messages == 1 ? 2u : 1u);
    }
}

TEST_F(SimInputsTest, OneLinkPerChannelInConnectionMessageSignalOrder)
{
    SetupChannel& a = canInput("A", 0, 0x100, 1);
    SetupChannel& other = canInput("Other", 0, 0x300, 1);
    // The messages are put together by hand, without rebuild, so that one channel can appear in
    // several of them and on both connections.
    CanSignalLayout signalA;
    signalA.bitLength = 8;
    signalA.item = SetupItemAdaptor(a.item().get());
    CanSignalLayout signalOther = signalA;
    signalOther.item = SetupItemAdaptor(other.item().get());
    SimInputFrame& f = inputs.can;
    SimCanMessage m1;
    m1.canId = 1;
    m1.signals = { signalA, signalOther };
    SimCanMessage m2;
    m2.canId = 2;
    m2.signals = { signalA };
    // A is then in both messages of connection 0 and in the one of connection 1, which makes three
    // pairs. Other is dropped from connection 1 and is left with one.
    f.connections[0].messages = { m1, m2 };
    f.connections[1].messages = { m1 };
    f.connections[1].messages[0].signals.pop_back();
    f.rebuildChannelLinks();
    ASSERT_EQ(f.channelLinks.size(), 2u);
    const SimChannelLink& link = f.channelLinks[0];
    EXPECT_EQ(link.channel.get(), &a);
    ASSERT_EQ(link.pairs.size(), 3u);
    // A pair points at the slot of the message, not at one of the signal: A's second pair is slot
    // 1, although its message comes after a message of two signals. The pointers go into the
    // slots, so the links have to be rebuilt whenever the slots are.
    EXPECT_EQ(link.pairs[0].first, &f.connections[0].slots[0]);
    EXPECT_EQ(link.pairs[1].first, &f.connections[0].slots[1]);
    EXPECT_EQ(link.pairs[2].first, &f.connections[1].slots[0]);
    EXPECT_EQ(f.channelLinks[1].pairs.size(), 1u);

    // Without messages a rebuild leaves neither slots nor links.
    f.connections[0].messages.clear();
    f.connections[1].messages.clear();
    f.channelLinks.clear();
    f.rebuildChannelLinks();
    EXPECT_TRUE(f.connections[0].slots.empty());
    EXPECT_TRUE(f.channelLinks.empty());
}

TEST_F(SimInputsTest, PortDataReachesOnlyTheGpsStream)
{
    rebuild({});
    const Bytes request { 0xB5, 0x62, 0x06, 0x02, 0x00, 0x00, 0x08, 0x1E };
    // The same request is sent to two ports, so its content cannot be why the first one gets no
    // answer.
    inputs.receivePortData(3, request.data(), request.size());
    tick();
    EXPECT_TRUE(host.portData.empty()) << "port 3 is dropped";
    inputs.receivePortData(0, request.data(), request.size());
    tick();
    // The stream takes the request in at receivePortData and its answer goes out with the next
    // send, on port 0.
    ASSERT_EQ(host.portData.size(), 1u);
    EXPECT_EQ(host.portData[0].first, 0);
    EXPECT_EQ(Bytes(host.portData[0].second.begin(), host.portData[0].second.begin() + 4), (Bytes { 0xB5, 0x62, 0x05, 0x01 }));
}

// A tick's GPS output past what one port message holds goes out in pieces of at most 65535 bytes,
// whole and in order.
TEST_F(SimInputsTest, GpsOutputOver64KiBGoesOutInWholePieces)
{
    rebuild({});
    const Bytes request { 0xB5, 0x62, 0x06, 0x02, 0x00, 0x00, 0x08, 0x1E };
    const Bytes ack { 0xB5, 0x62, 0x05, 0x01, 0x00, 0x00, 0x06, 0x17 };
    const std::size_t count = 9000; // 72000 bytes of acknowledgements
    Bytes requests;
    // Each request brings one acknowledgement of eight bytes, and all 9000 gather before the
    // single tick.
    for (std::size_t i = 0; i < count; ++i)
        requests.insert(requests.end(), request.begin(), request.end());
    inputs.receivePortData(0, requests.data(), requests.size());
    tick();
    ASSERT_EQ(host.portData.size(), 2u);
    EXPECT_EQ(host.portData[0].first, 0);
    EXPECT_EQ(host.portData[1].first, 0);
    // sendPortData counts in 16 bits, so 65535 is the most one call can carry. That is no multiple
    // of 8: the first piece ends 7 bytes into an acknowledgement, and the remaining 6465 bytes
    // start with its last one.
    EXPECT_EQ(host.portData[0].second.size(), 0xFFFFu);
    EXPECT_EQ(host.portData[1].second.size(), count * ack.size() - 0xFFFF);
    Bytes whole = host.portData[0].second;
    whole.insert(whole.end(), host.portData[1].second.begin(), host.portData[1].second.end());
    Bytes wanted;
    for (std::size_t i = 0; i < count; ++i)
        wanted.insert(wanted.end(), ack.begin(), ack.end());
    EXPECT_TRUE(whole == wanted);
}

TEST_F(SimInputsTest, HostFramesForUnknownPortsOrWithoutResponderAreDropped)
{
    rebuild({});
    SimCanFrame frame;
    // Connections are 0 and 1, so 2 must be turned away before it is used as an index. Connection
    // 0 exists but has no responder, as the rebuild was given no channel with a PID.
    frame.connection = 2;
    inputs.can.receiveFrame(frame);
    frame.connection = 0;
    inputs.can.receiveFrame(frame);
    tick();
    EXPECT_TRUE(host.frames.empty());
}

TEST_F(SimInputsTest, AnalogueInputsSendTheirPinsEveryTime)
{
    SetupItemPtr item;
    {
        SetupUndoScope scope(d.setup(), vork::String("a2d"));
        item = d.top().appendChild(TID_A2D);
        item->insertValueT<std::uint16_t>(VID_IDNUM, 3);
    }
    SetupChannel& input = d.bind(item);
    input.setValue(vork::Variant(std::int32_t(250)));
    std::vector<vork::GuardedPtr<Channel>> list { vork::GuardedPtr<Channel>(&input) };
    inputs.rebuild(d.setup(), list, {});
    // With the layout still unset the tick sends no pin at all, even though the input has a value.
    tick();
    EXPECT_TRUE(host.pins.empty()) << "no pin table before the layout";
    // A layout that names no pins is enough to start the sending; input 3 then goes out as pin
    // 9003. Both ticks send it although the value is the same, unlike a CAN message.
    layout.onLayout("{}");
    tick();
    tick();
    using Pin = std::pair<std::uint32_t, std::uint64_t>;
    EXPECT_EQ(host.pins, (std::vector<Pin> { { 9003, 250 }, { 9003, 250 } }));
    host.pins.clear();
    // A new layout replaces the pin table at once, without a rebuild of the inputs.
    layout.onLayout(R"({"ids":{"a2d":[{"pin":0,"idnum":3}]}})");
    tick();
    EXPECT_EQ(host.pins, (std::vector<Pin> { { 0, 250 } })) << "pin 0 is a pin like any other";
}

} // namespace

namespace {

TEST_F(SimInputsTest, GpsFieldsFeedTheirQuantityOfTheSimulatedReceiver)
{
    // A channel's quantity is the VID_IDNUM of its item. GpsInputCount is one past the last valid
    // quantity and so tests the upper bound.
    struct Field
    {
        const char* name;
        std::uint16_t quantity;
        vork::Variant value;
    };
    const Field fields[] = {
        { "speed", GpsSpeed, vork::Variant(87.5) },
        { "the last quantity", GpsSatellitesInUse, vork::Variant(9.0) },
        { "past the last quantity", GpsInputCount, vork::Variant(5.0) },
        { "no value yet", GpsAltitude, vork::Variant() },
    };
    std::vector<vork::GuardedPtr<Channel>> list;
    for (const Field& f : fields) {
        SetupItemPtr item;
        {
            SetupUndoScope scope(d.setup(), vork::String("gps"));
            item = d.top().appendChild(TID_UBLOX_GPS_SOURCE);
            item->insertUtf16(VID_NAME, vork::String(f.name));
            item->insertValueT<std::uint16_t>(VID_IDNUM, f.quantity);
        }
        SetupChannel& channel = d.bind(item);
        ASSERT_TRUE(channel.isGpsField());
        // Skipping setValue leaves the channel as it was bound, without a value.
        if (f.value.isValid())
            channel.setValue(f.value);
        list.emplace_back(&channel);
    }
    // Gives the altitude a value of its own first. A channel that has none must not leave it
    // standing: the input is expected back at what a new receiver has.
    inputs.gps.setInput(GpsAltitude, 321.0);
    const double ownAltitude = SimulatedGpsReceiver().input(GpsAltitude);
    inputs.rebuild(d.setup(), list, {});
    EXPECT_EQ(inputs.gpsChannels.size(), 3u) << "a quantity the receiver lacks is left out";
    tick();
    EXPECT_EQ(inputs.gps.input(GpsSpeed), 87.5);
    EXPECT_TRUE(inputs.gps.inputKnown(GpsSpeed));
    // The slots are indexed by quantity, not by the place in gpsChannels.
    EXPECT_TRUE(inputs.gpsSlots[GpsSpeed].valid);
    EXPECT_EQ(inputs.gpsSlots[GpsSpeed].value, 87.5);
    EXPECT_EQ(inputs.gps.input(GpsSatellitesInUse), 9.0);
    // a channel without a value: its slot says so, and the receiver reports none, not the last value
    EXPECT_FALSE(inputs.gpsSlots[GpsAltitude].valid);
    EXPECT_EQ(inputs.gps.input(GpsAltitude), ownAltitude) << "the last value stays";
    EXPECT_FALSE(inputs.gps.inputKnown(GpsAltitude));
}

// A value that goes is not kept: the slot turns invalid at the next send, and a position without a
// value reports no fix.
TEST_F(SimInputsTest, AGpsValueThatGoesLeavesTheSlotInvalidAndThePositionWithoutAFix)
{
    SetupItemPtr item;
    {
        SetupUndoScope scope(d.setup(), vork::String("gps"));
        item = d.top().appendChild(TID_UBLOX_GPS_SOURCE);
        item->insertUtf16(VID_NAME, vork::String("lat"));
        item->insertValueT<std::uint16_t>(VID_IDNUM, GpsLatitude);
    }
    SetupChannel& channel = d.bind(item);
    channel.setValue(vork::Variant(515000000.0));
    inputs.rebuild(d.setup(), { vork::GuardedPtr<Channel>(&channel) }, {});
    tick();
    ASSERT_TRUE(inputs.gpsSlots[GpsLatitude].valid);
    EXPECT_EQ(inputs.gps.input(GpsLatitude), 515000000.0);
    // An invalid value is passed on at the next tick: the slot turns invalid, and the receiver
    // forgets the latitude and falls back to 0 instead of repeating the old one.
    channel.setValue(vork::Variant());
    tick();
    EXPECT_FALSE(inputs.gpsSlots[GpsLatitude].valid);
    EXPECT_FALSE(inputs.gps.inputKnown(GpsLatitude));
    EXPECT_EQ(inputs.gps.input(GpsLatitude), 0.0);
    // The loss is not final: the next value makes slot and input valid again without a rebuild.
    channel.setValue(vork::Variant(515000001.0));
    tick();
    EXPECT_TRUE(inputs.gpsSlots[GpsLatitude].valid);
    EXPECT_EQ(inputs.gps.input(GpsLatitude), 515000001.0);
}

// Only live GPS fields feed the receiver: a plain input carrying a quantity's number and a channel
// gone from the list are left out.
TEST_F(SimInputsTest, OnlyLiveGpsFieldsFeedTheReceiver)
{
    SetupChannel& plain = d.input("Plain");
    SetupItemPtr item;
    {
        SetupUndoScope scope(d.setup(), vork::String("gps"));
        // The plain input gets the number of the speed quantity, so what must keep it out is its
        // kind and not its number.
        plain.item()->insertValueT<std::uint16_t>(VID_IDNUM, GpsSpeed);
        item = d.top().appendChild(TID_UBLOX_GPS_SOURCE);
        item->insertUtf16(VID_NAME, vork::String("sats"));
        item->insertValueT<std::uint16_t>(VID_IDNUM, GpsSatellitesInUse);
    }
    ASSERT_FALSE(plain.isGpsField());
    plain.setValue(vork::Variant(55.0));
    SetupChannel& field = d.bind(item);
    field.setValue(vork::Variant(7.0));
    inputs.gps.setInput(GpsSpeed, 12.0);
    // The empty pointer is what a guarded pointer to a destroyed channel looks like; rebuild has
    // to skip it.
    inputs.rebuild(d.setup(), { vork::GuardedPtr<Channel>(), vork::GuardedPtr<Channel>(&plain), vork::GuardedPtr<Channel>(&field) }, {});
    ASSERT_EQ(inputs.gpsChannels.size(), 1u);
    EXPECT_EQ(inputs.gpsChannels[0].first, GpsSatellitesInUse);
    tick();
    // No channel feeds the speed, so the tick leaves the 12.0 set by hand alone. The plain input's
    // 55.0 would show here if it had been linked.
    EXPECT_EQ(inputs.gps.input(GpsSpeed), 12.0);
    EXPECT_EQ(inputs.gps.input(GpsSatellitesInUse), 7.0);
}

} // namespace
