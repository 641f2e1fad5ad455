// CAN: identifier layout, port configuration, the bus manager's status and time-outs, receiving,
// transmitting, OBD-II requests with multi-frame answers, and the CAN receive and transmit outputs.
#include "firmware_fixture.h"
#include "image_writer.h"
#include "output_rig.h"
#include "test_outputs.h"

#include "displaysim/can_bus.h"
#include "displaysim/can_hal.h"
#include "displaysim/can_outputs.h"
#include "displaysim/can_tx_outputs.h"
#include "displaysim/data_mgr.h"
#include "displaysim/setup_reader.h"
#include "displaysim/singletons.h"
#include "displaysim/system_clock.h"
#include "displaysim/value_gauges.h"
#include "displaysim/screen_mgr.h"
#include "displaysim/zurur.h"

#include "setupvocab/vocabulary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <set>

namespace {

using namespace displaysim;
using dstest::Rig;
using dstest::TagList;
using dstest::TestHost;
using Frame = TestHost::CanFrame;
using Bytes = std::array<std::uint8_t, 8>;

// Register words of standard identifiers: the low byte holds bits 10..3, bits 15..13 bits 2..0.
constexpr std::uint16_t stdReg(std::uint32_t id) { return static_cast<std::uint16_t>(((id >> 3) & 0xFF) | ((id & 7) << 13)); }

// The extended register word of a 29-bit identifier (layout of the controller registers).
constexpr std::uint32_t extReg(std::uint32_t id)
{
    // Packs the 29 bits into four register bytes: the lowest holds bits 12..5, the next bits 4..0
    // in its upper five bits, then bits 28..21, and the highest bits 20..13. For 0x18DA10F1 these
    // are 0x87, 0x88, 0xC6 and 0xD0, giving 0xD0C68887.
    return ((id >> 5) & 0xFF) | (((id & 0x1F) << 3) << 8) | (((id >> 21) & 0xFF) << 16) | (((id >> 13) & 0xFF) << 24);
}

// One connection record: the type goes first and any further tags follow inside the same record,
// so they are read as that connection's settings.
std::string connection(std::uint8_t type, const TagList& more = {})
{
    return dstest::record(TagList().u8(VID_CONNECTION, type).raw(more.str()));
}

// Makes a complete set-up from connection records. The order of the records matters, as the CAN
// ports are numbered by it.
std::string imageWithPorts(const std::vector<std::string>& connections, const std::vector<std::string>& screens = {})
{
    TagList top;
    // The connection count is taken from the list, so it agrees with the records written after it.
    top.count(143, static_cast<std::uint16_t>(connections.size())).count(105, 1).count(107, 0);
    std::string list;
    for (const std::string& c : connections)
        list += c;
    // A set-up needs its one screen even when a test is about the bus alone, so an empty one
    // stands in if none is given.
    std::string screenList = screens.empty() ? dstest::screenRecord(0, 0, {}) : screens.front();
    return dstest::setupImage(top, { list, screenList });
}

// Builds a frame as the host delivers it. The identifier is the plain one, not a register word,
// and a 29-bit identifier has to carry kExtendedMark.
Frame canFrame(std::uint8_t bus, std::uint32_t id, Bytes data, std::uint8_t length = 8)
{
    Frame f;
    f.bus = bus;
    f.id = id;
    f.data = data;
    f.length = length;
    return f;
}

// Boots the firmware with chosen ports and plays the other side of the bus: frames go in through
// deliver and come out of the host's list of sent frames.
class CanTest : public dstest::FirmwareTest
{
protected:
    // Can be called again within one test, since the image of the boot before is reset first. By
    // default there are two ports: the type 2 record becomes port 0, the type 4 record port 1.
    void bootPorts(const std::vector<std::string>& connections = { connection(2), connection(4) })
    {
        resetSetupImage();
        boot(imageWithPorts(connections));
    }
    // Looked up at each call, so that after another boot the tests work with the new manager and
    // not with one kept from before.
    CanBusMgr& bus() { return *fw().canBus; }
    // Hands a frame to the firmware at once: receivers have been called when this returns, without
    // a main-loop pass. Outputs publish what they received at their own update.
    void deliver(std::uint8_t port, std::uint32_t id, Bytes data, std::uint8_t length = 8)
    {
        host.deliverCan(*plugin, canFrame(port, id, data, length));
    }
    // Changes the time without running a pass, for checks of the time stamp on a frame.
    void setNow(std::uint32_t ms) { fw().clock->nowMs = ms; }
    // Copies of the frames sent with this identifier, oldest first. Extended identifiers are
    // compared with their mark, so a caller must add it.
    std::vector<Frame> sentTo(std::uint32_t id) const
    {
        std::vector<Frame> out;
        for (const Frame& f : host.sentFrames)
            if (f.id == id)
                out.push_back(f);
        return out;
    }
};

TEST(CanIdentifiers, RegisterWordsGiveIdentifiers)
{
    // 253 is 0xFD; shifted up by three bits it gives 0x7E8. The next check adds 7 in bits 15..13,
    // which are the identifier's low three bits.
    EXPECT_EQ(canStdIdFromReg(253), 0x7E8u);
    EXPECT_EQ(canStdIdFromReg(253 + 7 * 8192), 0x7EFu);
    EXPECT_EQ(canStdIdFromReg(stdReg(0x123)), 0x123u);
    // The low register byte starts at bit 3 of the identifier, so a request's word plus 1 is the
    // word of its answer: 0x7E0 gives 0x7E8. This holds as long as that byte does not overflow.
    EXPECT_EQ(canStdIdFromReg(static_cast<std::uint16_t>(stdReg(0x7E0) + 1)), 0x7E8u) << "adding 1 adds 8";
    // The expected value includes the mark: the register word stands for 0x18DAF100, and
    // 0x20000000 is added to tell it from a standard identifier.
    EXPECT_EQ(canExtIdFromReg(0xD7C60088), 0x38DAF100u);
    EXPECT_EQ(canExtIdFromReg(extReg(0x18DA10F1)), 0x18DA10F1u | kExtendedMark);
    CanSim sim(0);
    // Masking must strip the mark even with all mask bits set; otherwise masked words would differ
    // from plain 29-bit identifiers.
    for (std::uint32_t mask : { 0xFFFFFFFFu, 0u, 0x12345678u })
        EXPECT_EQ(sim.maskExt(0xFFFFFFFF, mask) & kExtendedMark, 0u);
    // The arguments are identifier, wanted word and mask word. Mask bits that are 0 are not
    // compared, so with mask 0x7F0 identifier 0x124 matches 0x120, while the full mask tells 0x124
    // from 0x123.
    EXPECT_TRUE(sim.matchStd(0x123, stdReg(0x123), stdReg(0x7FF)));
    EXPECT_FALSE(sim.matchStd(0x124, stdReg(0x123), stdReg(0x7FF)));
    EXPECT_TRUE(sim.matchStd(0x124, stdReg(0x120), stdReg(0x7F0)));
}

// Connection types 1, 2, 4, 6, 7 and 8 are CAN ports; no other byte is.
TEST(CanIdentifiers, OnlyTheCanConnectionTypesMakePortRecords)
{
    const std::set<int> can { 1, 2, 4, 6, 7, 8 };
    // The counter is an int, because an 8-bit one would wrap from 255 to 0 and the loop would not
    // end.
    for (int type = 0; type <= 255; ++type) {
        SCOPED_TRACE(type);
        EXPECT_EQ(isCanConnection(static_cast<std::uint8_t>(type)), can.count(type) == 1);
    }
}

TEST(CanIdentifiers, MillisecondsOfATimeOfDay)
{
    // Hundredths count 10 ms and thousandths are the single digit below them: 1 h 2 min 3 s is
    // 3723000 ms, and 4 and 5 add 45. The top bit of the hours is a sign and is left out of the
    // sum, so 0x82 counts as 2 hours.
    const struct
    {
        const char* name;
        std::uint8_t hours, minutes, seconds, hundredths, thousandths;
        std::uint32_t ms;
    } rows[] = {
        { "every field", 1, 2, 3, 4, 5, 3723045 },
        { "the last millisecond of a day", 23, 59, 59, 99, 9, 86399999 },
        { "the negative mark is not an hour", 0x80 | 2, 0, 0, 0, 0, 7200000 },
        { "midnight", 0, 0, 0, 0, 0, 0 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TimeValue t;
        t.hours = row.hours;
        t.minutes = row.minutes;
        t.seconds = row.seconds;
        t.hundredths = row.hundredths;
        t.thousandths = row.thousandths;
        EXPECT_EQ(timeValueToMs(t), row.ms);
    }
}

TEST(ObdParameters, DataLengthsOfServiceOneParameters)
{
    // first, last parameter number and the length of their data in bytes
    struct Range
    {
        int first;
        int last;
        int length;
    };
    // The ranges join without a gap from 0x00 to 0xFF, so each parameter number is checked once.
    // These lengths are what steps through an answer: after 0x0C come two data bytes, then the
    // next number. Length 0, from 0x84 on, means no data length is known.
    const Range ranges[] = { { 0x00, 0x01, 4 }, { 0x02, 0x03, 2 }, { 0x04, 0x0B, 1 }, { 0x0C, 0x0C, 2 },
        { 0x0D, 0x0F, 1 }, { 0x10, 0x10, 2 }, { 0x11, 0x13, 1 }, { 0x14, 0x1B, 2 }, { 0x1C, 0x1E, 1 },
        { 0x1F, 0x1F, 2 }, { 0x20, 0x20, 4 }, { 0x21, 0x23, 2 }, { 0x24, 0x2B, 4 }, { 0x2C, 0x30, 1 },
        { 0x31, 0x32, 2 }, { 0x33, 0x33, 1 }, { 0x34, 0x3B, 4 }, { 0x3C, 0x3F, 2 }, { 0x40, 0x41, 4 },
        { 0x42, 0x44, 2 }, { 0x45, 0x4C, 1 }, { 0x4D, 0x4E, 2 }, { 0x4F, 0x50, 4 }, { 0x51, 0x52, 1 },
        { 0x53, 0x59, 2 }, { 0x5A, 0x5C, 1 }, { 0x5D, 0x5E, 2 }, { 0x5F, 0x5F, 1 }, { 0x60, 0x60, 4 },
        { 0x61, 0x62, 1 }, { 0x63, 0x63, 2 }, { 0x64, 0x64, 5 }, { 0x65, 0x65, 2 }, { 0x66, 0x66, 5 },
        { 0x67, 0x67, 3 }, { 0x68, 0x69, 7 }, { 0x6A, 0x6C, 5 }, { 0x6D, 0x6D, 6 }, { 0x6E, 0x6E, 5 },
        { 0x6F, 0x6F, 3 }, { 0x70, 0x70, 9 }, { 0x71, 0x74, 5 }, { 0x75, 0x76, 7 }, { 0x77, 0x77, 5 },
        { 0x78, 0x79, 9 }, { 0x7A, 0x7B, 7 }, { 0x7C, 0x7C, 9 }, { 0x7D, 0x7E, 1 }, { 0x7F, 0x7F, 13 },
        { 0x80, 0x80, 4 }, { 0x81, 0x82, 21 }, { 0x83, 0x83, 5 }, { 0x84, 0xFF, 0 } };
    for (const Range& r : ranges)
        for (int pid = r.first; pid <= r.last; ++pid) {
            SCOPED_TRACE(testing::Message() << "parameter 0x" << std::hex << pid);
            EXPECT_EQ(obdParameterLength(static_cast<std::uint8_t>(pid)), r.length);
        }
}

TEST_F(CanTest, PortsFollowTheirConnectionRecords)
{
    // Of the three records just the middle one is a CAN port; types 3 and 5 are passed over but
    // still read for their settings.
    bootPorts({ connection(3, TagList().u16(VID_MILLISECS, 7)), connection(2), connection(5, TagList().u16(VID_MILLISECS, 9)) });
    CanPortConfig config;
    // The return value is the connection type of the port's record. The spacing of 7 comes from
    // the record before it, because reading starts at the first record and stops at the port's
    // own.
    EXPECT_EQ(readCanPortConfig(0, config), 2) << "the first CAN record belongs to port 0";
    EXPECT_EQ(config.spacingMs, 7u) << "read up to the port's record";
    CanPortConfig none;
    // There is no second CAN record, so the search runs to the end and returns 0. The
    // configuration has been written to by then, so a caller must go by the return value.
    EXPECT_EQ(readCanPortConfig(1, none), 0);
    EXPECT_EQ(none.spacingMs, 9u) << "the last record read wins";

    bootPorts({ connection(255, TagList().u32(VID_ADDRESS_MASK_32, 0x12345678)) });
    CanPortConfig seven;
    EXPECT_EQ(readCanPortConfig(0, seven), 7) << "255 reads as 7";
    // The mask's bytes are swapped within each 16-bit half before use: 0x12345678 becomes
    // 0x34127856, which is then read as a register word.
    EXPECT_EQ(receiveMaskOf(seven), canExtIdFromReg(0x34127856));
    seven.addressMask16 = 1;
    EXPECT_EQ(receiveMaskOf(seven), 0u) << "a 16-bit mask leaves the port unmasked";
}

// A type 1 record has no driver but still takes port 0, so the next CAN record is port 1.
TEST_F(CanTest, ADriverlessCanRecordStillTakesItsPort)
{
    bootPorts({ connection(1, TagList().u8(VID_CAN_LOAD_ENABLED, 1)), connection(4) });
    CanPortConfig first, second;
    EXPECT_EQ(readCanPortConfig(0, first), 1);
    EXPECT_EQ(first.loadEnabled, 1);
    EXPECT_EQ(readCanPortConfig(1, second), 4);
    // The load flag of the first record belongs to port 0 and must not show up in port 1's
    // configuration.
    EXPECT_EQ(second.loadEnabled, 0);
    // Drivers are indexed by port and not packed together, so an index can hold null while a later
    // one has a driver.
    EXPECT_EQ(bus().driver(0), nullptr);
    EXPECT_NE(bus().driver(1), nullptr);
}

TEST_F(CanTest, ConnectionTypesMakeDriversAndStatus)
{
    // For each connection type, the number the host is given when the controller is set up, and
    // the status of port 0. For types that make no CAN record the status column is not used;
    // BusNoDriver is expected instead.
    struct Row
    {
        std::uint8_t type;
        int configured; // -1: no driver
        std::uint16_t status;
    };
    const Row rows[] = { { 2, 1, 0 }, { 4, 2, 0 }, { 6, 3, 0 }, { 7, 4, 0 }, { 8, 6, 0 }, { 1, -1, 0 }, { 0, -1, 1 },
        { 3, -1, 1 }, { 9, -1, 1 } };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.type));
        // The host outlives a boot, so entries of the row before have to go for the count of
        // exactly one to mean anything.
        host.canConfigured.clear();
        // Type 0 and types without a CAN port make no CAN record: port 0 then has none.
        bootPorts({ connection(row.type) });
        EXPECT_EQ(bus().driver(0) != nullptr, row.configured >= 0);
        if (row.configured >= 0) {
            ASSERT_EQ(host.canConfigured.size(), 1u);
            EXPECT_EQ(host.canConfigured[0], std::make_pair(std::uint16_t(0), std::uint32_t(row.configured)));
        }
        // Type 1 does make a record though it gets no driver, so its status is 0 and not
        // BusNoDriver. That is why the status check asks for the record and not for the driver.
        const bool canRecord = isCanConnection(row.type);
        EXPECT_EQ(bus().busStatus(0), canRecord ? row.status : std::uint16_t(BusNoDriver));
        EXPECT_EQ(bus().busStatus(1), BusNoDriver) << "no second record";
    }
}

TEST_F(CanTest, BusOffAndActivityTimeouts)
{
    bootPorts();
    // A receiver for 0x100, so that the delivered frame has somewhere to go.
    dstest::RecordingOutput listener("rx", 9);
    ASSERT_TRUE(bus().addReceiver(&listener, stdReg(0x100), false, 0, 1, -1, 0));
    run(10);
    EXPECT_EQ(bus().busStatus(0) & (BusTxTimeout | BusRxTimeout), 0) << "fresh after boot";
    // More than 3000 ms without traffic: both time-outs are set. The transmit one stays to the end
    // of the test, as nothing here reports a transmission.
    run(3000);
    EXPECT_EQ(bus().busStatus(0), BusTxTimeout | BusRxTimeout) << "the host never reports a transmission";

    deliver(0, 0x100, { 1 });
    step();
    EXPECT_EQ(bus().busStatus(0) & BusRxTimeout, 0) << "a frame clears the receive time-out";
    // The time-out counts from the pass that noticed the frame, so the time is read after that
    // pass and not before the delivery.
    const std::uint32_t seen = fw().clock->nowMs;
    // Goes on pass by pass to exactly 3000 ms, where the bit is still clear; the one pass after it
    // sets the bit, which shows that the limit is exclusive.
    while (fw().clock->nowMs < seen + 3000)
        run(1);
    EXPECT_EQ(bus().busStatus(0) & BusRxTimeout, 0);
    run(1);
    EXPECT_NE(bus().busStatus(0) & BusRxTimeout, 0) << "set 3001 ms after the pass that saw the frame";

    // 0xC0 includes the 0x40 bit that means a warning by itself, yet bus off alone is reported.
    // The time-out bits are kept apart from both.
    host.canStatusAnswer[0] = 0xC0;
    run(5);
    EXPECT_EQ(bus().busStatus(0), BusOff | BusTxTimeout | BusRxTimeout) << "other bits keep their values";
    host.canStatusAnswer[0] = 0x40;
    run(5);
    EXPECT_EQ(bus().busStatus(0), BusWarning | BusTxTimeout | BusRxTimeout);
    // The manager keeps plain pointers to its receivers, and the listener is a local that ends
    // with this body, before the firmware is taken down. It has to be removed first.
    bus().removeReceiver(&listener, stdReg(0x100), false, 0, -1, 0);
}

TEST_F(CanTest, FramesReachTheirReceiversWithZerosPastTheirLength)
{
    bootPorts();
    dstest::RecordingOutput a("a", 1), b("b", 2), whole("z", 3);
    // Two outputs on one identifier share an entry, each with its own role. The role given here
    // comes back as an argument with every frame.
    ASSERT_TRUE(bus().addReceiver(&a, stdReg(0x200), false, 0, 7, -1, 0));
    ASSERT_TRUE(bus().addReceiver(&b, stdReg(0x200), false, 0, 8, -1, 0));
    // Role 0x30 asks for whole frames; the call then carries role 0x40, as checked below.
    ASSERT_TRUE(bus().addReceiver(&whole, extReg(0x1234567), true, 1, 0x30, -1, 0));
    EXPECT_FALSE(bus().addReceiver(&a, stdReg(0x200), false, 2, 7, -1, 0)) << "port 2 does not exist";
    setNow(77);
    // The length is 3, so the five bytes of 9 after it are not data. They must arrive as zeros, or
    // a field decoded from them would read leftovers.
    deliver(0, 0x200, { 1, 2, 3, 9, 9, 9, 9, 9 }, 3);
    ASSERT_EQ(a.frames.size(), 1u);
    EXPECT_EQ(a.frames[0], (Bytes { 1, 2, 3, 0, 0, 0, 0, 0 }));
    EXPECT_EQ(a.frameCalls[0].role, 7);
    EXPECT_EQ(a.frameCalls[0].stamp, 77u);
    EXPECT_EQ(b.frameCalls.at(0).role, 8);
    // The receiver was registered with a register word and an extended flag; the frame carries the
    // same identifier with the mark.
    deliver(1, 0x1234567 | kExtendedMark, { 5 });
    ASSERT_EQ(whole.frames.size(), 1u);
    EXPECT_EQ(whole.frameCalls[0].role, 0x40) << "a whole-frame reader gets role 0x40";
    deliver(0, 0x201, { 1 });
    // The identifier matches but the bus does not: receivers are kept for each port separately.
    deliver(1, 0x200, { 1 });
    EXPECT_EQ(a.frames.size(), 1u) << "other identifiers and buses pass by";
    EXPECT_TRUE(bus().frameReceived(0));

    // Taking one output off leaves the shared entry working for the other. The entry itself
    // disappears with its last output.
    EXPECT_TRUE(bus().removeReceiver(&a, stdReg(0x200), false, 0, -1, 0));
    deliver(0, 0x200, { 4 });
    EXPECT_EQ(a.frames.size(), 1u);
    EXPECT_EQ(b.frames.size(), 2u);
    EXPECT_TRUE(bus().removeReceiver(&b, stdReg(0x200), false, 0, -1, 0));
    EXPECT_TRUE(bus().removeReceiver(&whole, extReg(0x1234567), true, 1, -1, 0));
    for (std::size_t slot = 1; slot < bus().receiveSlots(0); ++slot)
        EXPECT_EQ(bus().receiveEntry(0, slot), nullptr) << "an entry without outputs is gone";
}

// Removing the later of two receivers of one identifier leaves the first with its own role.
TEST_F(CanTest, RemovingTheSecondReceiverKeepsTheFirst)
{
    bootPorts();
    dstest::RecordingOutput a("a", 1), b("b", 2), c("c", 3);
    ASSERT_TRUE(bus().addReceiver(&a, stdReg(0x200), false, 0, 7, -1, 0));
    ASSERT_TRUE(bus().addReceiver(&b, stdReg(0x200), false, 0, 8, -1, 0));
    ASSERT_TRUE(bus().addReceiver(&c, stdReg(0x200), false, 0, 9, -1, 0));
    // Outputs and roles are two lists side by side, so both must lose the same place. Dropping the
    // wrong role would hand c the role 8 of b, or change the 7 of a.
    EXPECT_TRUE(bus().removeReceiver(&b, stdReg(0x200), false, 0, -1, 0));
    deliver(0, 0x200, { 4 });
    ASSERT_EQ(a.frameCalls.size(), 1u);
    EXPECT_EQ(a.frameCalls[0].role, 7);
    EXPECT_TRUE(b.frameCalls.empty());
    ASSERT_EQ(c.frameCalls.size(), 1u);
    EXPECT_EQ(c.frameCalls[0].role, 9);
    EXPECT_TRUE(bus().removeReceiver(&c, stdReg(0x200), false, 0, -1, 0));
    EXPECT_TRUE(bus().removeReceiver(&a, stdReg(0x200), false, 0, -1, 0));
    // A second removal finds nothing and says so, which lets a caller notice that it was not
    // registered.
    EXPECT_FALSE(bus().removeReceiver(&a, stdReg(0x200), false, 0, -1, 0)) << "already gone";
}

TEST_F(CanTest, ReceiveTablesGrowBySixteen)
{
    bootPorts();
    // Held through pointers, since the manager stores their addresses: growing a vector of the
    // objects themselves would move them.
    std::vector<std::unique_ptr<dstest::RecordingOutput>> many;
    for (int i = 0; i < 20; ++i) {
        many.push_back(std::make_unique<dstest::RecordingOutput>("r", 1));
        ASSERT_TRUE(bus().addReceiver(many.back().get(), stdReg(0x300 + i), false, 0, 1, -1, 0));
    }
    // Twenty identifiers do not fit into 16 slots, so the table has grown once, to 32.
    EXPECT_EQ(bus().receiveSlots(0), 32u);
    // 0x313 is the twentieth identifier, registered after the growth, and its output must be the
    // one reached.
    deliver(0, 0x313, { 1 });
    EXPECT_EQ(many[19]->frames.size(), 1u);
    // Each receiver is taken off while its output still exists; the vector is destroyed at the end
    // of this body.
    for (int i = 0; i < 20; ++i)
        bus().removeReceiver(many[static_cast<std::size_t>(i)].get(), stdReg(0x300 + i), false, 0, -1, 0);
}

// OBD-II requests

struct Requester
{
    // A set of outputs that ask the ECU at 0x7E0 for one parameter each. The rigs sit behind
    // pointers so that their addresses stay put once the outputs have registered themselves.
    std::vector<std::unique_ptr<Rig<CanOutput>>> outputs;
    void add(std::uint8_t pid, std::uint8_t list = 0)
    {
        // Builds and starts one request. VID_REL_RATE selects the list the request is put in, list
        // 0 unless told otherwise.
        auto rig = std::make_unique<Rig<CanOutput>>();
        rig->u16(VID_CANCODE, stdReg(0x7E0)).u8(VID_OBDII_PID, pid).u8(VID_REL_RATE, list);
        // The answer's data bytes start at buffer byte 3: an unsigned 8-bit field there.
        rig->u8(VID_CAN_DBC_START_BIT, 24).u8(VID_CAN_DBC_LENGTH, 8).u8(VID_CAN_DBC_DATA_TYPE, 1);
        EXPECT_TRUE(rig->start());
        outputs.push_back(std::move(rig));
    }
};

TEST_F(CanTest, SevenParametersGoOutAsSixThenOne)
{
    bootPorts();
    Requester r;
    for (std::uint8_t pid = 4; pid <= 10; ++pid)
        r.add(pid);
    run(450);
    const auto requests = sentTo(0x7E0);
    ASSERT_GE(requests.size(), 2u);
    // The first byte counts what follows: the service byte 0x01 and up to six parameter numbers
    // make 7, which fills a frame. The seventh parameter goes into a second request.
    EXPECT_EQ(requests[0].data, (Bytes { 7, 0x01, 4, 5, 6, 7, 8, 9 }));
    // Count 2 is the service and one number. The unused bytes are padded with 0x55.
    EXPECT_EQ(requests[1].data, (Bytes { 2, 0x01, 10, 0x55, 0x55, 0x55, 0x55, 0x55 }));
    EXPECT_EQ(requests[0].length, 8);
}

TEST_F(CanTest, CollectingStopsAtADataIdentifier)
{
    bootPorts();
    Requester r;
    r.add(0x0C);
    r.add(0x0D);
    auto did = std::make_unique<Rig<CanOutput>>();
    // The data identifier is asked for with service 0x22 and takes two bytes, so it cannot share a
    // request with parameters of service 0x01, quite apart from its other ECU.
    did->u16(VID_CANCODE, stdReg(0x7E1)).u16(VID_EXTENDED_OBDII_PID, 0x1234).u8(VID_EXTENDED_OBDII_SIZE, 2).u8(VID_REL_RATE, 0);
    ASSERT_TRUE(did->start());
    run(450);
    ASSERT_GE(host.sentFrames.size(), 2u);
    EXPECT_EQ(host.sentFrames[0].id, 0x7E0u);
    // Both parameters of the first ECU fit in one request of count 3, in the order they were
    // added. The data identifier follows as the second frame sent.
    EXPECT_EQ(host.sentFrames[0].data, (Bytes { 3, 0x01, 0x0C, 0x0D, 0x55, 0x55, 0x55, 0x55 }));
    EXPECT_EQ(host.sentFrames[1].id, 0x7E1u);
    EXPECT_EQ(host.sentFrames[1].data, (Bytes { 3, 0x22, 0x12, 0x34, 0x55, 0x55, 0x55, 0x55 }));
}

// Parameters of another ECU are not collected into a request: each ECU is asked for its own (the
// first ECU for both of its parameters).
TEST_F(CanTest, CollectingStopsAtAnotherEcusParameter)
{
    bootPorts();
    Requester r;
    r.add(0x0C);
    Rig<CanOutput> other;
    other.u16(VID_CANCODE, stdReg(0x7E1)).u8(VID_OBDII_PID, 0x0D).u8(VID_REL_RATE, 0);
    ASSERT_TRUE(other.start());
    // Added after the other ECU's parameter and still collected with 0x0C: collecting passes over
    // entries of another ECU, so the request to 0x7E0 holds both of its own.
    r.add(0x05);
    run(450);
    ASSERT_FALSE(sentTo(0x7E0).empty());
    ASSERT_FALSE(sentTo(0x7E1).empty());
    EXPECT_EQ(sentTo(0x7E0)[0].data, (Bytes { 3, 0x01, 0x0C, 0x05, 0x55, 0x55, 0x55, 0x55 }));
    EXPECT_EQ(sentTo(0x7E1)[0].data, (Bytes { 2, 0x01, 0x0D, 0x55, 0x55, 0x55, 0x55, 0x55 }));
}

// A data identifier's answer takes as many bytes as its size says.
TEST_F(CanTest, ADataIdentifiersAnswerIsReadWithItsSize)
{
    bootPorts();
    auto did = std::make_unique<Rig<CanOutput>>();
    did->u16(VID_CANCODE, stdReg(0x7E1)).u16(VID_EXTENDED_OBDII_PID, 0x1234).u8(VID_EXTENDED_OBDII_SIZE, 2).u8(VID_REL_RATE, 0);
    // The start bit names the lowest bit of a big-endian field. Bit 32 is in byte 4, so a field of
    // 16 bits takes bytes 3 and 4.
    did->u8(VID_CAN_DBC_START_BIT, 32).u8(VID_CAN_DBC_LENGTH, 16).u8(VID_CAN_DBC_DATA_TYPE, 1);
    ASSERT_TRUE(did->start());
    // Waits for the request, since an answer counts only once the parameter is registered and
    // asked for; the bound keeps a request that is missing from hanging the run.
    for (int ms = 0; ms < 1000 && sentTo(0x7E1).empty(); ++ms)
        run(1);
    ASSERT_FALSE(sentTo(0x7E1).empty());
    // Answers come 8 above the request: 0x7E9 for 0x7E1. Five bytes follow the count: service 0x22
    // + 0x40 = 0x62, the identifier 0x1234 and two data bytes, as the size of 2 says.
    deliver(0, 0x7E9, { 5, 0x62, 0x12, 0x34, 0xAB, 0xCD });
    ASSERT_TRUE(did->update());
    EXPECT_EQ(did->reader.last(), 0xABCD);
    // A destroyed output takes its request with it.
    did.reset();
    // Cleared after the output is gone, so any request seen in the next second would have come
    // from a registration left behind.
    host.sentFrames.clear();
    run(1000);
    EXPECT_TRUE(sentTo(0x7E1).empty());
}

// The first ECU (requests to 0x7E0, answers from 0x7E8) reads its data identifiers with their sizes
// too.
TEST_F(CanTest, TheFirstEcusDataIdentifierIsReadWithItsSize)
{
    bootPorts();
    Rig<CanOutput> did;
    // Same request as for 0x7E1, but to the ECU whose parameters the other tests ask for, so its
    // answers must also be told apart by service: 0x62 leads to the identifier's configured size
    // and not to a parameter's length.
    did.u16(VID_CANCODE, stdReg(0x7E0)).u16(VID_EXTENDED_OBDII_PID, 0x1234).u8(VID_EXTENDED_OBDII_SIZE, 2).u8(VID_REL_RATE, 0);
    did.u8(VID_CAN_DBC_START_BIT, 32).u8(VID_CAN_DBC_LENGTH, 16).u8(VID_CAN_DBC_DATA_TYPE, 1);
    ASSERT_TRUE(did.start());
    for (int ms = 0; ms < 1000 && sentTo(0x7E0).empty(); ++ms)
        run(1);
    ASSERT_FALSE(sentTo(0x7E0).empty());
    deliver(0, 0x7E8, { 5, 0x62, 0x12, 0x34, 0xAB, 0xCD });
    ASSERT_TRUE(did.update());
    EXPECT_EQ(did.reader.last(), 0xABCD);
}

// An answer of data identifiers over two frames: the first frame's service byte marks it.
TEST_F(CanTest, ADataIdentifiersAnswerOverTwoFramesIsRead)
{
    bootPorts();
    auto did = std::make_unique<Rig<CanOutput>>();
    did->u16(VID_CANCODE, stdReg(0x7E1)).u16(VID_EXTENDED_OBDII_PID, 0x1234).u8(VID_EXTENDED_OBDII_SIZE, 2)
        .u8(VID_REL_RATE, 0);
    did->u8(VID_CAN_DBC_START_BIT, 32).u8(VID_CAN_DBC_LENGTH, 16).u8(VID_CAN_DBC_DATA_TYPE, 1);
    ASSERT_TRUE(did->start());
    for (int ms = 0; ms < 1000 && sentTo(0x7E1).empty(); ++ms)
        run(1);
    ASSERT_FALSE(sentTo(0x7E1).empty());
    // 0x1234 with its two bytes, then 0x5678 (not asked for) with one.
    deliver(0, 0x7E9, { 0x10, 9, 0x62, 0x12, 0x34, 0xAB, 0xCD, 0x56 });
    run(2);
    // Sequence number 1 and the rest. The unasked identifier 0x5678 is split between the two
    // frames, so the answer can be read properly only after both parts are joined.
    deliver(0, 0x7E9, { 0x21, 0x78, 0x99, 0, 0, 0, 0, 0 });
    run(2);
    // A further pass before the update, so that the assembled answer has been passed on to the
    // outputs.
    step();
    ASSERT_TRUE(did->update());
    EXPECT_EQ(did->reader.last(), 0xABCD);
}

// A request of a 29-bit identifier to one ECU (0x18DA10F1): the answer comes from that ECU's
// response identifier (0x18DAF110) and reaches the output.
TEST_F(CanTest, AnExtendedRequestIsAnsweredFromItsEcusResponseIdentifier)
{
    bootPorts();
    Rig<CanOutput> speed;
    // A 29-bit request carries the ECU's address in its third byte and the tester's in the last:
    // 0x18DA10F1 asks 0x10 from 0xF1.
    speed.u32(VID_EXT_CAN_CODE, extReg(0x18DA10F1)).u8(VID_OBDII_PID, 0x0D).u8(VID_REL_RATE, 0);
    speed.u8(VID_CAN_DBC_START_BIT, 24).u8(VID_CAN_DBC_LENGTH, 8).u8(VID_CAN_DBC_DATA_TYPE, 1);
    ASSERT_TRUE(speed.start());
    // The host sees identifiers with the mark, so the search in the sent frames has to include it.
    const std::uint32_t request = 0x18DA10F1u | kExtendedMark;
    for (int ms = 0; ms < 1000 && sentTo(request).empty(); ++ms)
        run(1);
    ASSERT_FALSE(sentTo(request).empty());
    EXPECT_EQ(sentTo(request)[0].data, (Bytes { 2, 0x01, 0x0D, 0x55, 0x55, 0x55, 0x55, 0x55 }));
    // In the response identifier the two addresses change places: 10F1 becomes F110. An offset of
    // 8, as for 11-bit identifiers, would miss it.
    deliver(0, 0x18DAF110u | kExtendedMark, { 3, 0x41, 0x0D, 0x40 });
    ASSERT_TRUE(speed.update());
    EXPECT_EQ(speed.reader.last(), 0x40);
}

// A data identifier asked of the ECU at address 0 on a 29-bit identifier (0x18DA00F1) is read from
// 0x18DAF100 with its size, like any other ECU's.
TEST_F(CanTest, AnExtendedDataIdentifierOfTheEcuAtAddressZeroIsReadWithItsSize)
{
    bootPorts();
    Rig<CanOutput> did;
    // Address 0 is an ordinary address: 0x18DA00F1 is answered from 0x18DAF100. A zero in that
    // place must not be taken for a missing ECU, or the size of 2 would not be found.
    did.u32(VID_EXT_CAN_CODE, extReg(0x18DA00F1)).u16(VID_EXTENDED_OBDII_PID, 0x1234).u8(VID_EXTENDED_OBDII_SIZE, 2)
        .u8(VID_REL_RATE, 0);
    did.u8(VID_CAN_DBC_START_BIT, 32).u8(VID_CAN_DBC_LENGTH, 16).u8(VID_CAN_DBC_DATA_TYPE, 1);
    ASSERT_TRUE(did.start());
    const std::uint32_t request = 0x18DA00F1u | kExtendedMark;
    for (int ms = 0; ms < 1000 && sentTo(request).empty(); ++ms)
        run(1);
    ASSERT_FALSE(sentTo(request).empty());
    EXPECT_EQ(sentTo(request)[0].data, (Bytes { 3, 0x22, 0x12, 0x34, 0x55, 0x55, 0x55, 0x55 }));
    deliver(0, 0x18DAF100u | kExtendedMark, { 5, 0x62, 0x12, 0x34, 0xAB, 0xCD });
    ASSERT_TRUE(did.update());
    EXPECT_EQ(did.reader.last(), 0xABCD);
}

// An identifier the display did not ask for takes one byte of the answer; the answer goes on with
// the next identifier.
TEST_F(CanTest, AnUnaskedDataIdentifierInAnAnswerTakesOneByte)
{
    bootPorts();
    Rig<CanOutput> did;
    did.u16(VID_CANCODE, stdReg(0x7E1)).u16(VID_EXTENDED_OBDII_PID, 0x1234).u8(VID_EXTENDED_OBDII_SIZE, 1).u8(VID_REL_RATE, 0);
    did.u8(VID_CAN_DBC_START_BIT, 24).u8(VID_CAN_DBC_LENGTH, 8).u8(VID_CAN_DBC_DATA_TYPE, 1);
    ASSERT_TRUE(did.start());
    for (int ms = 0; ms < 1000 && sentTo(0x7E1).empty(); ++ms)
        run(1);
    ASSERT_FALSE(sentTo(0x7E1).empty());
    // Count 7 is the service, then 0xABCD with one byte 0x11, then 0x1234 with 0x77. Skipping no
    // byte, or two, after 0xABCD would lose the place of 0x1234.
    deliver(0, 0x7E9, { 7, 0x62, 0xAB, 0xCD, 0x11, 0x12, 0x34, 0x77 });
    ASSERT_TRUE(did.update());
    EXPECT_EQ(did.reader.last(), 0x77);
}

// A single frame's answer ends at its length: the bytes after it are no parameters, even when they
// read as one.
TEST_F(CanTest, ASingleFrameAnswerEndsAtItsLength)
{
    struct Row
    {
        // A frame with plausible bytes past its length, and the last value each of two outputs
        // should hold afterwards.
        const char* name;
        Bytes frame;
        double speed;   ///< the last value of parameter 0x0D, -1e300 for none
        double coolant; ///< of parameter 0x05
    };
    // In the first row the count 3 covers 0x41, 0x0D and 0x40, so 0x05 0x7B behind it must not
    // become a coolant value. In the second the count 5 takes that pair in and stops before 0x05
    // 0x7C.
    const Row rows[] = {
        { "one parameter, another after the length", { 3, 0x41, 0x0D, 0x40, 0x05, 0x7B, 0x05, 0x7C }, 0x40, -1e300 },
        { "two parameters", { 5, 0x41, 0x0D, 0x41, 0x05, 0x7B, 0x05, 0x7C }, 0x41, 0x7B },
        { "two parameters, a third after the length", { 5, 0x41, 0x05, 0x7A, 0x0D, 0x42, 0x05, 0x7C }, 0x42, 0x7A },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        bootPorts();
        Rig<CanOutput> speed;
        speed.u16(VID_CANCODE, stdReg(0x7E1)).u8(VID_OBDII_PID, 0x0D).u8(VID_REL_RATE, 0);
        speed.u8(VID_CAN_DBC_START_BIT, 24).u8(VID_CAN_DBC_LENGTH, 8).u8(VID_CAN_DBC_DATA_TYPE, 1);
        ASSERT_TRUE(speed.start());
        Rig<CanOutput> coolant;
        coolant.u16(VID_CANCODE, stdReg(0x7E1)).u8(VID_OBDII_PID, 0x05).u8(VID_REL_RATE, 0);
        coolant.u8(VID_CAN_DBC_START_BIT, 24).u8(VID_CAN_DBC_LENGTH, 8).u8(VID_CAN_DBC_DATA_TYPE, 1);
        ASSERT_TRUE(coolant.start());
        for (int ms = 0; ms < 1000 && sentTo(0x7E1).empty(); ++ms)
            run(1);
        ASSERT_FALSE(sentTo(0x7E1).empty());
        deliver(0, 0x7E9, row.frame);
        // The results are not checked, as the first row leaves the coolant output without a value.
        // What counts is the last value read.
        speed.update();
        coolant.update();
        EXPECT_EQ(speed.reader.last(), row.speed);
        EXPECT_EQ(coolant.reader.last(), row.coolant);
    }
}

TEST_F(CanTest, AParameterAnsweredByAnotherEcuWaitsTwoSeconds)
{
    bootPorts();
    Requester r;
    r.add(0x05);
    auto other = std::make_unique<Rig<CanOutput>>();
    other->u16(VID_CANCODE, stdReg(0x7E1)).u8(VID_OBDII_PID, 0x0D).u8(VID_REL_RATE, 0);
    other->u8(VID_CAN_DBC_START_BIT, 24).u8(VID_CAN_DBC_LENGTH, 8).u8(VID_CAN_DBC_DATA_TYPE, 1);
    ASSERT_TRUE(other->start());
    // Stops at the first request, which is to 0x7E0. Its answer is still due, so the second ECU
    // has not been asked.
    while (sentTo(0x7E0).empty())
        run(1);
    EXPECT_TRUE(sentTo(0x7E1).empty());
    // The ECU on 0x7E9 answers while 0x7E8 is expected.
    deliver(0, 0x7E9, { 3, 0x41, 0x0D, 0x40 });
    // An unexpected answer is used nevertheless: the value reaches its output although no request
    // to 0x7E1 has been sent.
    ASSERT_TRUE(other->update());
    EXPECT_EQ(other->reader.last(), 0x40);
    // Having just been answered, the parameter counts as fresh for 2000 ms. At 1800 ms it is still
    // held back while requests to 0x7E0 repeat without any answer.
    run(1800);
    EXPECT_TRUE(sentTo(0x7E1).empty()) << "not asked again within 2000 ms";
    EXPECT_GE(sentTo(0x7E0).size(), 5u) << "the other request goes on";
    // Together with the 1800 ms before, this passes the 2000 ms, and the first request to 0x7E1
    // goes out.
    run(700);
    EXPECT_FALSE(sentTo(0x7E1).empty());
}

TEST_F(CanTest, AFirstFrameOfTwentyExpectsTwoConsecutiveFrames)
{
    bootPorts();
    Requester r;
    // Seven parameters, one more than a request holds, so 0x11 is left for the next request.
    for (std::uint8_t pid : { 0x00, 0x20, 0x0C, 0x0D, 0x05, 0x0F, 0x11 })
        r.add(pid);
    // The 16-bit engine speed field: A at buffer byte 3, B at byte 4.
    auto rpm = std::make_unique<Rig<CanOutput>>();
    rpm->u16(VID_CANCODE, stdReg(0x7E0)).u8(VID_OBDII_PID, 0x0C).u8(VID_REL_RATE, 0);
    rpm->u8(VID_CAN_DBC_START_BIT, 32).u8(VID_CAN_DBC_LENGTH, 16).u8(VID_CAN_DBC_DATA_TYPE, 1);
    // A second output for 0x0C. It shares the parameter, so the request below lists 0x0C once.
    ASSERT_TRUE(rpm->start());
    while (sentTo(0x7E0).empty())
        run(1);
    EXPECT_EQ(sentTo(0x7E0)[0].data, (Bytes { 7, 0x01, 0x00, 0x20, 0x0C, 0x0D, 0x05, 0x0F }));

    // 0x10 marks a first frame and 20 is the length of the whole answer. Six bytes are here and 14
    // remain, two consecutive frames of seven.
    deliver(0, 0x7E8, { 0x10, 20, 0x41, 0x00, 0xBE, 0x1F, 0xA8, 0x13 });
    run(2);
    ASSERT_EQ(sentTo(0x7E0).size(), 2u);
    // The display answers the first frame on the request identifier; the sending ECU waits for
    // this before it goes on.
    EXPECT_EQ(sentTo(0x7E0)[1].data, (Bytes { 0x30, 0, 0, 0, 0, 0, 0, 0 })) << "flow control";
    // Sequence 1 holds 0x0C with 0x1AF8, 0x0D with 0x40 and 0x0F with 0x33. Parameter 0x00 took
    // the last four bytes of the first frame.
    deliver(0, 0x7E8, { 0x21, 0x0C, 0x1A, 0xF8, 0x0D, 0x40, 0x0F, 0x33 });
    run(2);
    EXPECT_EQ(sentTo(0x7E0).size(), 2u) << "one more frame expected";
    // Sequence 2 holds 0x11 with 0x10, then 0x20 with its four bytes. That uses up exactly 20: 1 +
    // 5 + 3 + 2 + 2 + 2 + 5.
    deliver(0, 0x7E8, { 0x22, 0x11, 0x10, 0x20, 0x01, 0x02, 0x03, 0x04 });
    run(2);
    // With the answer complete nothing holds back the queue, so the parameter left over is
    // requested within the same two passes.
    ASSERT_EQ(sentTo(0x7E0).size(), 3u) << "after the last frame the next request goes out at once";
    EXPECT_EQ(sentTo(0x7E0)[2].data, (Bytes { 2, 0x01, 0x11, 0x55, 0x55, 0x55, 0x55, 0x55 }));

    step();
    EXPECT_TRUE(rpm->update());
    EXPECT_EQ(rpm->reader.last(), 0x1AF8) << "an item split over frames";
    // Outputs in the order added: 00, 20, 0C, 0D, 05, 0F, 11.
    EXPECT_TRUE(r.outputs[0]->update());
    EXPECT_EQ(r.outputs[0]->reader.last(), 0xBE) << "the first byte of a 4-byte item";
    EXPECT_TRUE(r.outputs[1]->update());
    EXPECT_EQ(r.outputs[1]->reader.last(), 0x01);
    // A parameter that was asked for but not answered gives its output nothing, and the others are
    // not shifted by its absence.
    EXPECT_FALSE(r.outputs[4]->update()) << "0x05 was not in the answer";
    EXPECT_TRUE(r.outputs[3]->update());
    EXPECT_EQ(r.outputs[3]->reader.last(), 0x40) << "vehicle speed";
    EXPECT_TRUE(r.outputs[6]->update());
    EXPECT_EQ(r.outputs[6]->reader.last(), 0x10);
}

TEST_F(CanTest, ResponseIdentifiersReachTheTransportOnlyWithRequests)
{
    bootPorts();
    dstest::RecordingOutput plain("plain", 1);
    // An ordinary receiver on an identifier in the range of ECU answers.
    ASSERT_TRUE(bus().addReceiver(&plain, stdReg(0x7E9), false, 0, 1, -1, 0));
    deliver(0, 0x7E9, { 3, 0x41, 0x05, 0x50 });
    EXPECT_EQ(plain.frames.size(), 1u) << "no requests: an ordinary frame";
    Requester r;
    // One request is enough, and it is to 0x7E0: from then on frames of 0x7E9 go to the request
    // handling too and no longer reach the ordinary receiver.
    r.add(0x05);
    deliver(0, 0x7E9, { 3, 0x41, 0x05, 0x50 });
    EXPECT_EQ(plain.frames.size(), 1u) << "with requests the transport takes it";
    bus().removeReceiver(&plain, stdReg(0x7E9), false, 0, -1, 0);
}

TEST_F(CanTest, AConsecutiveFrameWithoutAFirstIsDropped)
{
    bootPorts();
    Requester r;
    r.add(0x0C);
    // 0x21 continues an answer whose first frame was not seen. The bytes would read as engine
    // speed, so they must be dropped and not decoded by themselves.
    deliver(0, 0x7E8, { 0x21, 0x0C, 0x1A, 0xF8, 0, 0, 0, 0 });
    EXPECT_FALSE(r.outputs[0]->update());
}

// CanOutput decoding

struct DecodeRow
{
    // One way to describe a field, the frame it is read from and the value expected. The set-up is
    // a function because a byte mask and a bit field need different tags.
    const char* name;
    std::function<void(Rig<CanOutput>&)> setup;
    Bytes data;
    double expected;
};

TEST_F(CanTest, CanOutputDecodes)
{
    bootPorts();
    // Makes a set-up for a field given by start bit and length. VID_BOOL at 1 selects Intel order,
    // least significant byte first; otherwise it is Motorola.
    const auto bits = [](int start, int length, int type, bool intel) {
        // Captures by copy, as the returned function runs long after these arguments are gone.
        return [=](Rig<CanOutput>& r) {
            r.u8(VID_CAN_DBC_START_BIT, static_cast<std::uint8_t>(start)).u8(VID_CAN_DBC_LENGTH, static_cast<std::uint8_t>(length));
            r.u8(VID_CAN_DBC_DATA_TYPE, static_cast<std::uint8_t>(type)).u8(VID_BOOL, intel ? 1 : 0);
        };
    };
    // Makes a set-up for a field given by byte mask, where bit n stands for byte n: 3 is bytes 0
    // and 1, 192 is bytes 6 and 7. The kind chooses the layout: 0 plain, 0x100 float, 0x200
    // double, 0x300 32 bits, 0x400 64 bits.
    const auto mask = [](std::uint8_t m, std::uint16_t kind, bool intel) {
        return [=](Rig<CanOutput>& r) {
            r.u8(VID_CANMASK, m).u16(VID_COMCODE_EX, kind).u8(VID_BOOL, intel ? 1 : 0);
        };
    };
    float f = 1.5f;
    std::uint32_t fb;
    // Takes the bits of 1.5f, 0x3FC00000, without a conversion, so the rows can lay them out in
    // either byte order.
    std::memcpy(&fb, &f, 4);
    // The bytes 0x12 0x34 are 4660 in Motorola order and 13330 (0x3412) in Intel order. The 12-bit
    // field reads 0xBCA0 and drops the four low bits. A 4-byte value fits from byte 4 at the
    // latest; what does not fit, or has an unknown mask or kind, gives 0.
    const DecodeRow rows[] = {
        { "byte mask 0x003 Motorola", mask(3, 0, false), { 0x12, 0x34 }, 4660 },
        { "byte mask 0x003 Intel", mask(3, 0, true), { 0x12, 0x34 }, 13330 },
        { "byte mask 0x0C0 Intel", mask(192, 0, true), { 0, 0, 0, 0, 0, 0, 0x01, 0x02 }, 0x0201 },
        { "single byte 5", mask(32, 0, false), { 0, 0, 0, 0, 0, 0xAB }, 0xAB },
        { "unknown mask byte ignored", mask(5, 0, false), { 0x12, 0x34 }, 0 },
        { "u32 from byte 2", mask(4, 0x300, false), { 0, 0, 0x01, 0x02, 0x03, 0x04 }, 0x01020304 },
        { "float from byte 0, Intel", mask(1, 0x100, true),
            { std::uint8_t(fb), std::uint8_t(fb >> 8), std::uint8_t(fb >> 16), std::uint8_t(fb >> 24) }, 1.5 },
        { "byte mask 0x00C Motorola", mask(12, 0, false), { 0, 0, 0x12, 0x34 }, 4660 },
        { "byte mask 0x030 Motorola", mask(48, 0, false), { 0, 0, 0, 0, 0x12, 0x34 }, 4660 },
        { "u32 from byte 4, the last that fits", mask(16, 0x300, false), { 0, 0, 0, 0, 0x01, 0x02, 0x03, 0x04 },
            0x01020304 },
        { "u32 from byte 5 does not fit", mask(32, 0x300, false), { 0, 0, 0, 0, 0, 0x01, 0x02, 0x03 }, 0 },
        { "float from byte 4, Intel", mask(16, 0x100, true),
            { 0, 0, 0, 0, std::uint8_t(fb), std::uint8_t(fb >> 8), std::uint8_t(fb >> 16), std::uint8_t(fb >> 24) }, 1.5 },
        { "float from byte 5 does not fit", mask(32, 0x100, false), { 0, 0, 0, 0, 0, 0x3F, 0xC0, 0 }, 0 },
        { "double, Intel", mask(1, 0x200, true), { 0, 0, 0, 0, 0, 0, 0xF8, 0x3F }, 1.5 },
        { "a double starts at byte 0 only", mask(2, 0x200, true), { 0, 0, 0, 0, 0, 0, 0xF8, 0x3F }, 0 },
        { "u64 Motorola", mask(1, 0x400, false), { 0, 0, 0, 0, 0, 0, 0x01, 0x02 }, 258 },
        { "layout not in the table", mask(3, 0x500, false), { 0x12, 0x34 }, 0 },
        { "signed 8-bit 0xFF", bits(0, 8, 0, true), { 0xFF }, -1 },
        { "signed 8-bit 0x7F", bits(0, 8, 0, true), { 0x7F }, 127 },
        { "12-bit Intel at bit 4", bits(4, 12, 1, true), { 0xA0, 0xBC }, 0xBCA },
        { "16-bit Motorola", bits(8, 16, 1, false), { 0x12, 0x34 }, 0x1234 },
        { "signed 16-bit Motorola", bits(8, 16, 0, false), { 0xFF, 0xFE }, -2 },
        { "double Motorola", [](Rig<CanOutput>& r) { r.u8(VID_CAN_DBC_DATA_TYPE, 3); }, { 0x3F, 0xF8 }, 1.5 },
        { "float bit field Intel", bits(0, 32, 2, true),
            { std::uint8_t(fb), std::uint8_t(fb >> 8), std::uint8_t(fb >> 16), std::uint8_t(fb >> 24) },
            1.5 },
        { "float bit field Motorola", bits(24, 32, 2, false),
            { std::uint8_t(fb >> 24), std::uint8_t(fb >> 16), std::uint8_t(fb >> 8), std::uint8_t(fb) },
            1.5 },
    };
    for (const DecodeRow& row : rows) {
        SCOPED_TRACE(row.name);
        Rig<CanOutput> r;
        r.u16(VID_CANCODE, stdReg(0x400));
        row.setup(r);
        ASSERT_TRUE(r.start());
        // A decoder without an initial value publishes nothing until a frame has come.
        EXPECT_FALSE(r.update()) << "nothing before a frame";
        deliver(0, 0x400, row.data);
        // True for the rows that expect 0 for an unusable mask as well: the frame counts, and the
        // value stays 0.
        ASSERT_TRUE(r.update());
        EXPECT_DOUBLE_EQ(r.reader.last(), row.expected);
    }
}

TEST_F(CanTest, AnInvalidBitFieldNeverGivesAValue)
{
    bootPorts();
    Rig<CanOutput> r;
    // Bits 60 to 67 run past the 64 of a frame. Starting still succeeds, but frames do not lead to
    // a value, unlike an unknown byte mask, which publishes 0.
    r.u16(VID_CANCODE, stdReg(0x401)).u8(VID_CAN_DBC_START_BIT, 60).u8(VID_CAN_DBC_LENGTH, 8).u8(VID_BOOL, 1);
    ASSERT_TRUE(r.start());
    deliver(0, 0x401, { 1, 2, 3 });
    EXPECT_FALSE(r.update());
}

TEST_F(CanTest, MultiplexedSignalsKeepTheirValue)
{
    bootPorts();
    Rig<CanOutput> r;
    r.u16(VID_CANCODE, stdReg(0x402)).u8(VID_CAN_DBC_START_BIT, 8).u8(VID_CAN_DBC_LENGTH, 8).u8(VID_CAN_DBC_DATA_TYPE, 1);
    // Byte 0 says which signal a frame carries, and this output wants number 2.
    r.u8(VID_CAN_MULTIPLEX_START_BIT, 0).u8(VID_CAN_MULTIPLEX_LENGTH, 8).u32(VID_CAN_DBC_MULTIPLEX_INDEX, 2);
    ASSERT_TRUE(r.start());
    deliver(0, 0x402, { 2, 50 });
    ASSERT_TRUE(r.update());
    EXPECT_EQ(r.reader.last(), 50);
    // Number 3 belongs to another signal. Its 99 sits in the same byte and must not replace the
    // 50.
    deliver(0, 0x402, { 3, 99 });
    r.update();
    EXPECT_EQ(r.reader.last(), 50);
}

// A controller's read fills the eight bytes of a frame and nothing past them.
TEST_F(CanTest, AReadFillsEightBytesAndNoMore)
{
    bootPorts();
    CanSim sim(0);
    // Four bytes more than a frame, filled with a pattern, so a write past the eighth byte would
    // be seen.
    std::array<std::uint8_t, 12> buffer;
    buffer.fill(0xAA);
    // Without a frame the return value is 0, and the eight bytes are cleared, so a caller finds no
    // bytes of an earlier read.
    EXPECT_EQ(sim.receive(buffer.data()), 0) << "no frame on offer";
    EXPECT_EQ(buffer, (std::array<std::uint8_t, 12> { 0, 0, 0, 0, 0, 0, 0, 0, 0xAA, 0xAA, 0xAA, 0xAA }));
}

TEST_F(CanTest, TwoFrameAnswersNeedTheirFirstPart)
{
    bootPorts();
    Rig<CanOutput> r;
    // Mux byte 0; the value is a 16-bit Motorola field at bytes 5-6 of the assembly; first part from
    // byte 3 (5 bytes), 7 bytes in all.
    r.u16(VID_CANCODE, stdReg(0x7E0)).u8(VID_OBDII_PID, 0x40).u8(VID_REL_RATE, 3);
    r.u8(VID_CAN_DBC_START_BIT, 48).u8(VID_CAN_DBC_LENGTH, 16).u8(VID_CAN_DBC_DATA_TYPE, 1);
    // The first frame is known by 0x10 in byte 0 and the second by 0x11, one more. Bytes 3 to 7 of
    // the first frame and the two after the mark in the second make up the seven.
    r.u8(VID_CAN_MULTIPLEX_START_BIT, 0).u8(VID_CAN_MULTIPLEX_LENGTH, 8).u32(VID_CAN_DBC_MULTIPLEX_INDEX, 0x3710);
    ASSERT_TRUE(r.start());
    const std::uint8_t second[8] = { 0x11, 0xAA, 0xBB, 0, 0, 0, 0, 0 };
    // Fed directly into the output as data, time and role, past the bus, to control exactly which
    // part arrives.
    r.out->onInputBytes(second, 5, 0);
    EXPECT_FALSE(r.update()) << "a second frame without the first is ignored";
    const std::uint8_t first[8] = { 0x10, 9, 9, 1, 2, 3, 4, 5 };
    // Supplies 1 to 5 as the first five bytes of the assembly, which leaves places 5 and 6 open.
    r.out->onInputBytes(first, 6, 0);
    EXPECT_FALSE(r.update()) << "decoded only after both";
    // Adds 0xAA and 0xBB at places 5 and 6. The field ends in the byte of bit 48, which is byte 6,
    // so it reads 0xAABB.
    r.out->onInputBytes(second, 7, 0);
    ASSERT_TRUE(r.update());
    EXPECT_EQ(r.reader.last(), 0xAABB);
}

TEST_F(CanTest, AnInitialValueStandsUntilTheFirstFrame)
{
    bootPorts();
    Rig<CanOutput> r;
    r.u16(VID_CANCODE, stdReg(0x403)).u8(VID_CANMASK, 1).f64(VID_INITIAL_VALUE_DOUBLE, 42.5);
    ASSERT_TRUE(r.start());
    // The initial value is published at every pass and not just once, so readers that join late
    // get it too.
    EXPECT_TRUE(r.update());
    EXPECT_TRUE(r.update());
    EXPECT_EQ(r.reader.values.size(), 2u) << "every pass";
    EXPECT_EQ(r.reader.last(), 42.5);
    deliver(0, 0x403, { 7 });
    r.update();
    EXPECT_EQ(r.reader.last(), 7);
}

// A notice on the data role (1) counts as a frame received: the initial value gives way to the
// frame's bytes (none yet: 0). A notice on another role leaves it.
TEST_F(CanTest, OnlyANoticeOnTheDataRoleEndsTheInitialValue)
{
    bootPorts();
    Rig<CanOutput> r;
    r.u16(VID_CANCODE, stdReg(0x403)).u8(VID_CANMASK, 1).f64(VID_INITIAL_VALUE_DOUBLE, 42.5);
    ASSERT_TRUE(r.start());
    // The arguments are value, time and role. Role 2 is not the data role, so 42.5 remains.
    r.out->onInputInteger(9, 10, 2);
    EXPECT_TRUE(r.update());
    EXPECT_EQ(r.reader.last(), 42.5);
    // The 9 itself is not used as the value: the notice merely says that data came, and decoding
    // then reads the frame buffer, still zero.
    r.out->onInputInteger(9, 11, 1);
    EXPECT_TRUE(r.update());
    EXPECT_EQ(r.reader.last(), 0);
}

// The set-up numbers ports from 1: an input and an ECU text of port 2 take the frames of the second
// bus, not those of the first.
TEST_F(CanTest, PortTwoInputsListenOnTheSecondBus)
{
    bootPorts();
    Rig<CanOutput> input;
    // Port 2 in the set-up is bus 1 of the manager, which the deliveries below number from 0.
    input.u16(VID_CANCODE, stdReg(0x403)).u8(VID_CANMASK, 1).u8(VID_CAN_PORT, 2);
    ASSERT_TRUE(input.start());
    Rig<ECUStrOutput> text;
    text.i16(VID_COUNT, 6).u16(VID_CANCODE, stdReg(0x500)).u8(VID_CANMASK, 4).u8(VID_CAN_PORT, 2);
    ASSERT_TRUE(text.start());
    // Same identifiers on the first bus. They are the bait: an output that ignored or misnumbered
    // its port would publish these.
    deliver(0, 0x403, { 7 });
    deliver(0, 0x500, { 'x', 'x', 'A', 'B', 'C', 'D', 'E', 'F' });
    input.update();
    text.update();
    EXPECT_TRUE(input.reader.values.empty()) << "a frame of the first bus";
    EXPECT_TRUE(text.reader.texts.empty());
    deliver(1, 0x403, { 9 });
    deliver(1, 0x500, { 'x', 'x', 'A', 'B', 'C', 'D', 'E', 'F' });
    input.update();
    text.update();
    ASSERT_FALSE(input.reader.values.empty());
    EXPECT_EQ(input.reader.last(), 9);
    ASSERT_EQ(text.reader.texts.size(), 1u);
    EXPECT_EQ(text.reader.texts[0], "ABCDEF");
}

TEST_F(CanTest, LoggedChannelsReachTheDataManager)
{
    bootPorts();
    Rig<CanOutput> logged, raw;
    // Role of the log index: each frame's value is also stored for the data manager under index 5.
    logged.u16(VID_CANCODE, stdReg(0x404)).u8(VID_CANMASK, 3).u8(VID_LOG_INDEX, 5);
    raw.u16(VID_CANCODE, stdReg(0x405)).u8(VID_CAN_DBC_START_BIT, 0).u8(VID_CAN_DBC_LENGTH, 8).u8(VID_BOOL, 1);
    // Byte mask 0x0A has bits 1 and 3 set, so of each frame just bytes 1 and 3 are logged, packed
    // together.
    raw.u8(VID_LOG_INDEX, 9).u32(VID_BYTE_MASK, 0x0A);
    ASSERT_TRUE(logged.start());
    ASSERT_TRUE(raw.start());
    // The log code joins how the value is read with where it goes: mask 3 in the high byte and
    // index 5 in the low one.
    EXPECT_EQ(logged.out->logCode(), 0x305);
    EXPECT_EQ(raw.out->logCode(), ((0 * 16 + 2 + 15) * 256 + 9));
    deliver(0, 0x404, { 0x01, 0x02 });
    // Logged on arrival, before any update of the output.
    EXPECT_EQ(fw().dataMgr->logged[5], 0x0102);
    deliver(0, 0x405, { 10, 11, 12, 13 });
    EXPECT_EQ(fw().dataMgr->blocks[9][0], 11);
    EXPECT_EQ(fw().dataMgr->blocks[9][1], 13);
}

TEST_F(CanTest, ASecondStartRegistersOnce)
{
    bootPorts();
    {
        Rig<CanOutput> r;
        r.u16(VID_CANCODE, stdReg(0x406)).u8(VID_CANMASK, 1);
        ASSERT_TRUE(r.start());
        // A second start must not register again, or the frame would be handled twice.
        ASSERT_TRUE(r.start());
        deliver(0, 0x406, { 1 });
        // Receiving stores the bytes; publishing waits for the update.
        EXPECT_EQ(r.reader.values.size(), 0u);
        r.update();
        EXPECT_EQ(r.reader.values.size(), 1u);
    }
    // The destroyed output left no entry behind.
    deliver(0, 0x406, { 2 });
    for (std::size_t slot = 1; slot < bus().receiveSlots(0); ++slot)
        EXPECT_EQ(bus().receiveEntry(0, slot), nullptr);
}

// A request started twice and destroyed leaves no receiver of its answer behind, and while it
// lives each answer reaches it once: a parameter by its number, a data identifier by its own.
TEST_F(CanTest, ARequestStartedTwiceAndDestroyedLeavesNoReceiver)
{
    struct Case
    {
        // Two kinds of request that end up with one and the same field, byte 3 of what the output
        // is given, so one expected value serves both.
        const char* name;
        std::uint8_t pid;
        std::uint16_t dataId;
        Bytes answer;
    };
    const Case cases[] = {
        { "parameter", 0x0D, 0, { 3, 0x41, 0x0D, 0x40 } },
        { "data identifier", 0x0C, 0x1234, { 4, 0x62, 0x12, 0x34, 0x40 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bootPorts();
        {
            Rig<CanOutput> r;
            r.u16(VID_CANCODE, stdReg(0x7E1)).u8(VID_OBDII_PID, c.pid).u8(VID_REL_RATE, 0);
            // The second case has a parameter number as well. The data identifier set after it
            // decides what is asked for and which answer fits.
            if (c.dataId != 0)
                r.u16(VID_EXTENDED_OBDII_PID, c.dataId).u8(VID_EXTENDED_OBDII_SIZE, 1);
            r.u8(VID_CAN_DBC_START_BIT, 24).u8(VID_CAN_DBC_LENGTH, 8).u8(VID_CAN_DBC_DATA_TYPE, 1);
            ASSERT_TRUE(r.start());
            ASSERT_TRUE(r.start());
            std::size_t entries = 0;
            // After two starts there must be one entry holding the output once; a second copy
            // would survive the removal done when the output is destroyed.
            for (std::size_t slot = 1; slot < bus().receiveSlots(0); ++slot)
                if (const CanEntry* e = bus().receiveEntry(0, slot)) {
                    ++entries;
                    EXPECT_EQ(e->outputs.size(), 1u);
                }
            EXPECT_EQ(entries, 1u);
            deliver(0, 0x7E9, c.answer);
            ASSERT_TRUE(r.update());
            EXPECT_EQ(r.reader.last(), 0x40);
        }
        // The inner block has ended and the output with it, so an entry found here would point to
        // a destroyed object.
        for (std::size_t slot = 1; slot < bus().receiveSlots(0); ++slot)
            EXPECT_EQ(bus().receiveEntry(0, slot), nullptr) << "slot " << slot;
    }
}

// Two outputs asking for the same parameter share its receiver: removing either leaves the other
// with its own role.
TEST_F(CanTest, RemovingOneOfTwoRequestsOfAParameterKeepsTheOtherWithItsRole)
{
    // Both orders are tried, because removing the first place and removing the last go wrong in
    // different ways when outputs and roles are kept in two lists.
    for (const bool removeFirst : { true, false }) {
        SCOPED_TRACE(removeFirst ? "first removed" : "second removed");
        bootPorts();
        dstest::RecordingOutput a("a", 1), b("b", 2);
        // Registered straight with the manager, with roles 11 and 22, so the roles in the shared
        // entry can be read back.
        ASSERT_TRUE(bus().addRequest(&a, stdReg(0x7E1), false, 0x0D, 0, 0, 11, 0, 0, 1));
        ASSERT_TRUE(bus().addRequest(&b, stdReg(0x7E1), false, 0x0D, 0, 0, 22, 0, 0, 1));
        dstest::RecordingOutput& gone = removeFirst ? a : b;
        dstest::RecordingOutput& kept = removeFirst ? b : a;
        EXPECT_TRUE(bus().removeRequest(&gone, stdReg(0x7E1), false, 0x0D, 0, 0, 0, 0));
        std::vector<const CanEntry*> entries;
        for (std::size_t slot = 1; slot < bus().receiveSlots(0); ++slot)
            if (const CanEntry* e = bus().receiveEntry(0, slot))
                entries.push_back(e);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0]->outputs, (std::vector<Output*> { &kept }));
        // The role must belong to the output that stayed: 22 when the first was removed, 11 when
        // the second was.
        EXPECT_EQ(entries[0]->roles, (std::vector<std::uint16_t> { static_cast<std::uint16_t>(removeFirst ? 22 : 11) }));
        EXPECT_TRUE(bus().removeRequest(&kept, stdReg(0x7E1), false, 0x0D, 0, 0, 0, 0));
    }
}

// An ECU text listens on the one identifier it waits for: moving on leaves the one before, and a
// destroyed text leaves no receiver behind.
TEST_F(CanTest, AnEcuTextListensOnOneIdentifierAtATimeAndOnNoneOnceDestroyed)
{
    bootPorts();
    // The identifiers that currently have a receiver on the first port, in slot order.
    const auto receivers = [this] {
        std::vector<std::uint32_t> ids;
        for (std::size_t slot = 1; slot < bus().receiveSlots(0); ++slot)
            if (const CanEntry* e = bus().receiveEntry(0, slot))
                ids.push_back(e->id);
        return ids;
    };
    {
        Rig<ECUStrOutput> r;
        // Mask 4 starts the text at byte 2, so the first frame gives six of the ten characters and
        // the next identifier the other four.
        r.i16(VID_COUNT, 10).u16(VID_CANCODE, stdReg(0x500)).u8(VID_CANMASK, 4);
        ASSERT_TRUE(r.start());
        EXPECT_EQ(receivers(), (std::vector<std::uint32_t> { 0x500 }));
        deliver(0, 0x500, { 'x', 'x', 'A', 'B', 'C', 'D', 'E', 'F' });
        r.update();
        // The move happens in the update, not on arrival: the old receiver is removed and one for
        // the following identifier added.
        ASSERT_EQ(r.out->currentIdentifier(), stdReg(0x501));
        EXPECT_EQ(receivers(), (std::vector<std::uint32_t> { 0x501 }));
    }
    EXPECT_TRUE(receivers().empty());
}

TEST_F(CanTest, EcuTextsSpanConsecutiveIdentifiers)
{
    bootPorts();
    Rig<ECUStrOutput> r;
    r.i16(VID_COUNT, 10).u16(VID_CANCODE, stdReg(0x500)).u8(VID_CANMASK, 4);
    ASSERT_TRUE(r.start());
    // The two x before the start byte and the four y past the tenth character must not turn up in
    // the text.
    deliver(0, 0x500, { 'x', 'x', 'A', 'B', 'C', 'D', 'E', 'F' });
    r.update();
    EXPECT_EQ(r.out->currentIdentifier(), stdReg(0x501));
    deliver(0, 0x501, { 'G', 'H', 'I', 'J', 'y', 'y', 'y', 'y' });
    r.update();
    ASSERT_EQ(r.reader.texts.size(), 1u);
    EXPECT_EQ(r.reader.texts[0], "ABCDEFGHIJ");
    // Once whole, the text is published and the output goes back to compare new frames with what
    // it has.
    EXPECT_EQ(r.out->currentIdentifier(), stdReg(0x500)) << "back to the first identifier";

    // Compared again; a changed character collects the text afresh from the first identifier.
    for (int pass = 0; pass < 20 && r.out->currentIdentifier() == stdReg(0x500); ++pass) {
        // Delivered repeatedly, with a bound on the passes, until the output moves on; if it does
        // not, the check after the loop fails. Bytes 0 and 1 changed from x to 0, which is of no
        // account as the text starts at byte 2.
        deliver(0, 0x500, { 0, 0, 'A', 'B', 'C', 'D', 'E', 'F' });
        r.update();
    }
    EXPECT_EQ(r.out->currentIdentifier(), stdReg(0x501));
    EXPECT_EQ(r.reader.texts.size(), 1u) << "an unchanged text is not published again";
    // K in place of J: the comparison fails at the tenth character. This frame only starts the
    // collecting again, and its characters are not used.
    deliver(0, 0x501, { 'G', 'H', 'I', 'K' });
    EXPECT_TRUE(r.out->collecting());
    r.update();
    // The output returns to the first identifier, since a text put together from an old beginning
    // and a new end might be one that was not sent.
    EXPECT_EQ(r.out->currentIdentifier(), stdReg(0x500));
    deliver(0, 0x500, { 0, 0, 'A', 'B', 'C', 'D', 'E', 'F' });
    r.update();
    deliver(0, 0x501, { 'G', 'H', 'I', 'K' });
    r.update();
    EXPECT_EQ(r.reader.texts.back(), "ABCDEFGHIK");
    EXPECT_EQ(r.reader.texts.size(), 2u) << "the changed text once it is whole";
}

// An ECU text that cannot stop listening on its identifier (its receiver is gone) answers false and
// stays on that identifier.
TEST_F(CanTest, AnEcuTextWhoseReceiverIsGoneStaysOnItsIdentifier)
{
    bootPorts();
    Rig<ECUStrOutput> r;
    r.i16(VID_COUNT, 10).u16(VID_CANCODE, stdReg(0x500)).u8(VID_CANMASK, 4);
    ASSERT_TRUE(r.start());
    deliver(0, 0x500, { 'x', 'x', 'A', 'B', 'C', 'D', 'E', 'F' });
    // Takes the receiver away behind the output's back, so its own removal during the update finds
    // nothing.
    ASSERT_TRUE(bus().removeReceiver(r.out.get(), stdReg(0x500), false, 0, -1, 0));
    // The failed removal stops the move. Going on would leave the output's idea of its identifier
    // out of step with the bus manager's table.
    EXPECT_FALSE(r.update());
    EXPECT_EQ(r.out->currentIdentifier(), stdReg(0x500));
}

// A second frame of the identifier the text waits on, before the output moved on, is not taken.
TEST_F(CanTest, AnEcuTextTakesOneFrameOfEachIdentifier)
{
    bootPorts();
    Rig<ECUStrOutput> r;
    r.i16(VID_COUNT, 10).u16(VID_CANCODE, stdReg(0x500)).u8(VID_CANMASK, 4);
    ASSERT_TRUE(r.start());
    deliver(0, 0x500, { 'x', 'x', 'A', 'B', 'C', 'D', 'E', 'F' });
    // Arrives before the update has moved the output on. The lower-case letters would show in the
    // text if the second frame were taken or overwrote the first.
    deliver(0, 0x500, { 'x', 'x', 'a', 'b', 'c', 'd', 'e', 'f' });
    r.update();
    deliver(0, 0x501, { 'G', 'H', 'I', 'J', 'y', 'y', 'y', 'y' });
    deliver(0, 0x501, { 'g', 'h', 'i', 'j', 'y', 'y', 'y', 'y' });
    r.update();
    ASSERT_EQ(r.reader.texts.size(), 1u);
    EXPECT_EQ(r.reader.texts[0], "ABCDEFGHIJ");
}

// An ECU text listens on as many consecutive identifiers as its bytes fill from the byte of its
// mask on, then starts again from the first.
TEST_F(CanTest, AnEcuTextListensOnAsManyIdentifiersAsItsBytesFill)
{
    struct Row
    {
        std::int16_t count;
        std::uint8_t mask;
        int frames;
    };
    // The number of frames is the start byte plus the count, divided by 8 and rounded up. From
    // mask 4, which is byte 2, 6 characters end exactly at the frame's end, 7 need a second one,
    // and 15 make 17 bytes and a third.
    const Row rows[] = { { 1, 1, 1 }, { 7, 1, 1 }, { 8, 1, 1 }, { 9, 1, 2 }, { 6, 4, 1 }, { 7, 4, 2 }, { 14, 4, 2 },
        { 15, 4, 3 }, { 16, 1, 2 }, { 17, 1, 3 } };
    bootPorts();
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.count << " from mask " << int(row.mask));
        Rig<ECUStrOutput> r;
        r.i16(VID_COUNT, row.count).u16(VID_CANCODE, stdReg(0x500)).u8(VID_CANMASK, row.mask);
        ASSERT_TRUE(r.start());
        std::string sent;
        for (int frame = 0; frame < row.frames; ++frame) {
            // Asked before each frame, so an output that moves on too early or too late is caught
            // at the frame where it happens.
            ASSERT_EQ(r.out->currentIdentifier(), stdReg(0x500 + static_cast<std::uint32_t>(frame)));
            Bytes data {};
            for (std::size_t i = 0; i < data.size(); ++i)
                data[i] = static_cast<std::uint8_t>('A' + 8 * frame + static_cast<int>(i));
            sent.append(data.begin(), data.end());
            deliver(0, 0x500 + static_cast<std::uint32_t>(frame), data);
            r.update();
        }
        EXPECT_EQ(r.out->currentIdentifier(), stdReg(0x500)) << "back to the first identifier";
        // The text is the stretch of all bytes sent that begins at the start byte. The letters run
        // from A to X over three frames without repeating, so a wrong cut cannot look right.
        const std::size_t first = row.mask == 4 ? 2 : 0;
        ASSERT_EQ(r.reader.texts.size(), 1u);
        EXPECT_EQ(r.reader.texts[0], sent.substr(first, static_cast<std::size_t>(row.count)));
    }
}

// The byte mask of an ECU text names the byte its text starts at; masks of two or more bytes take
// the lowest of them, other values the first byte.
TEST_F(CanTest, EcuTextsStartAtTheByteOfTheirMask)
{
    struct Row
    {
        std::uint8_t mask;
        char first;
    };
    // The lowest set bit decides: 12 is bytes 2 and 3 and starts at 2, 192 starts at 6. Mask 0
    // names no byte and falls back to the first.
    const Row rows[] = { { 1, 'a' }, { 4, 'c' }, { 12, 'c' }, { 48, 'e' }, { 192, 'g' }, { 128, 'h' }, { 3, 'a' },
        { 0, 'a' }, { 2, 'b' }, { 16, 'e' }, { 64, 'g' } };
    bootPorts();
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.mask));
        Rig<ECUStrOutput> r;
        r.i16(VID_COUNT, 1).u16(VID_CANCODE, stdReg(0x500)).u8(VID_CANMASK, row.mask);
        ASSERT_TRUE(r.start());
        deliver(0, 0x500, { 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h' });
        r.update();
        ASSERT_EQ(r.reader.texts.size(), 1u);
        EXPECT_EQ(r.reader.texts[0], std::string(1, row.first));
    }
}

// Characters given one by one as values or integers of role 1 make the text the same way.
TEST_F(CanTest, EcuTextsFromCharactersOneByOne)
{
    bootPorts();
    Rig<ECUStrOutput> r;
    // No byte mask is given and no frame is delivered; the characters come through the value
    // calls.
    r.i16(VID_COUNT, 3).u16(VID_CANCODE, stdReg(0x600));
    r.start();
    r.value('A', 10);
    // Characters on roles 2 and 3 belong to something else and must leave no gap in ABC.
    r.value('Z', 10, 2); // another role
    r.value('B', 11);
    // Integers and values feed the same text, so the last character may come in either way.
    r.out->onInputInteger('C', 12, 1);
    r.out->onInputInteger('Y', 12, 3);
    r.update();
    ASSERT_EQ(r.reader.texts.size(), 1u);
    EXPECT_EQ(r.reader.texts[0], "ABC");
    EXPECT_EQ(r.reader.dataTimes[0], 12u) << "the time of the last character";
    // The same three characters again are compared one by one, and nothing is published at the
    // end.
    for (char c : { 'A', 'B', 'C' })
        r.value(c, 20);
    r.update();
    EXPECT_EQ(r.reader.texts.size(), 1u) << "the same text again is not new";
    // A still matches the stored text and X does not. Neither becomes part of the new text, which
    // begins with Q.
    r.value('A', 30);
    r.value('X', 31); // differs: collecting starts afresh with the next character
    EXPECT_TRUE(r.out->collecting());
    for (char c : { 'Q', 'R', 'S' })
        r.value(c, 32);
    r.update();
    ASSERT_EQ(r.reader.texts.size(), 2u);
    EXPECT_EQ(r.reader.texts[1], "QRS");
}

// A ZuRuR manager registers once for its identifier, however often it is started.
TEST_F(CanTest, AZururManagerStartedTwiceReadsEachFrameOnce)
{
    bootPorts();
    {
        // A manager gone leaves no receiver behind.
        ZururDataMgr gone(0, stdReg(0x100), 1);
        // Started and then destroyed at the end of this block; its destructor has to undo the
        // registration.
        ASSERT_TRUE(gone.start());
    }
    for (std::size_t slot = 1; slot < bus().receiveSlots(0); ++slot)
        EXPECT_EQ(bus().receiveEntry(0, slot), nullptr) << "slot " << slot;
    ZururDataMgr mgr(0, stdReg(0x100), 1);
    ASSERT_TRUE(mgr.start());
    ASSERT_TRUE(mgr.start());
    int registrations = 0;
    // Counts how often the manager itself appears, over all entries. Registered twice, it would
    // add every frame's bytes to its stream two times and find no valid set.
    for (std::size_t slot = 1; slot < bus().receiveSlots(0); ++slot)
        if (const CanEntry* entry = bus().receiveEntry(0, slot))
            registrations += static_cast<int>(std::count(entry->outputs.begin(), entry->outputs.end(), &mgr));
    EXPECT_EQ(registrations, 1);
    // A kind 1 set: 0x0102, its length, the end marker and the sum.
    deliver(0, 0x100, { 0x01, 0x02, 0x02, 0xFC, 0xFB, 0xFA, 0xF6, 0x00 });
    std::uint16_t value = 0;
    std::uint32_t time = 0;
    // Arguments are the channel, then the value and its time, both filled in when the channel has
    // data.
    ASSERT_TRUE(mgr.channelValue(0, value, time));
    EXPECT_EQ(value, 0x0102);
}

// ZuRuR outputs: the first of a port makes the port's manager; each reads its channel.
TEST_F(CanTest, ZururOutputsShareTheirPortsManagerAndReadTheirChannel)
{
    bootPorts();
    Rig<ZururCANOutput> first, second, otherPort, noPort;
    // These outputs count ports from 0, unlike the CAN inputs: 0 is the first bus here and 1 the
    // second.
    first.u16(VID_IDNUM, 0).u16(VID_CANCODE, stdReg(0x120)).u8(VID_CAN_PORT, 0).u8(VID_DATA_TYPE, 1);
    second.u16(VID_IDNUM, 1).u16(VID_CANCODE, stdReg(0x130)).u8(VID_CAN_PORT, 0).u8(VID_DATA_TYPE, 1);
    otherPort.u16(VID_IDNUM, 0).u16(VID_CANCODE, stdReg(0x140)).u8(VID_CAN_PORT, 1).u8(VID_DATA_TYPE, 1);
    // Port 2 does not exist. The output still starts, but its updates bring no value.
    noPort.u16(VID_IDNUM, 0).u8(VID_CAN_PORT, 2);
    EXPECT_EQ(first.loaded, std::vector<bool>(4, true));
    EXPECT_FALSE(first.update()) << "no manager before the start";
    ASSERT_TRUE(first.start());
    ASSERT_NE(fw().zurur[0], nullptr);
    // Kept for comparing the address, to show the second output adopts this manager and does not
    // replace it.
    const ZururDataMgr* manager = fw().zurur[0].get();
    ASSERT_TRUE(second.start());
    EXPECT_EQ(fw().zurur[0].get(), manager) << "the second output of the port uses the first one's";
    ASSERT_TRUE(otherPort.start());
    EXPECT_TRUE(noPort.start());
    EXPECT_FALSE(first.update()) << "no set yet";
    // A kind 1 set on the first output's identifier (the second output's is not used): channels
    // 0x0102 and 0x0304.
    setNow(500);
    // Two channels of two bytes, their length 4 and the end marker fill the frame, so the sum
    // follows in the next. It is the low byte of 4 + 1 + 2 + 3 + 4 - 15 = -1, which is 0xFF.
    deliver(0, 0x120, { 0x01, 0x02, 0x03, 0x04, 0x04, 0xFC, 0xFB, 0xFA });
    // Completes the set; until this byte has come the values are not released.
    deliver(0, 0x120, { 0xFF, 0, 0, 0, 0, 0, 0, 0 });
    ASSERT_TRUE(first.update());
    EXPECT_EQ(first.reader.last(), 0x0102);
    // The time published is that of the frame, set to 500 above.
    EXPECT_EQ(first.reader.valueTimes.back(), 500u);
    ASSERT_TRUE(second.update());
    EXPECT_EQ(second.reader.last(), 0x0304);
    EXPECT_FALSE(otherPort.update()) << "nothing on the other port yet";
    deliver(1, 0x140, { 0x05, 0x06, 0x02, 0xFC, 0xFB, 0xFA, 0xFE, 0 }); // 2 + 5 + 6 - 15
    ASSERT_TRUE(otherPort.update());
    EXPECT_EQ(otherPort.reader.last(), 0x0506);
    EXPECT_FALSE(noPort.update());
}

// Transmitting

// The serial number goes out as its low word, big-endian, up to position 6; the set-up version as
// two big-endian words filling the frame from position 0 only.
TEST_F(CanTest, TheSerialNumberAndTheSetupVersionEncodings)
{
    bootPorts();
    // Stores the serial number with its lowest byte first: 0x12345678. The low word 0x5678 is what
    // goes out, high byte first.
    host.write(3, 16, { 0x78, 0x56, 0x34, 0x12 });
    const TimeValue time {};
    Bytes serial {};
    EXPECT_TRUE(CanTxOutput::encode(17, 6, 0, time, serial.data()));
    EXPECT_EQ(serial, (Bytes { 0, 0, 0, 0, 0, 0, 0x56, 0x78 }));
    // The two bytes would end past the frame at position 7, so nothing is written there.
    EXPECT_FALSE(CanTxOutput::encode(17, 7, 0, time, serial.data()));
    Bytes setup {};
    EXPECT_TRUE(CanTxOutput::encode(32, 0, 0, time, setup.data()));
    EXPECT_EQ(setup, (Bytes { 0, 0, 0, 0, 0x52, 0, 0, 0 })) << "number 0, label R";
    EXPECT_FALSE(CanTxOutput::encode(32, 1, 0, time, setup.data()));
}

TEST(CanTxEncoding, EncodingsPackAtTheirPositions)
{
    // One encoding at one position, with the bytes it should leave in a zeroed frame. Where
    // written is false, the frame must come back all zero.
    struct Row
    {
        const char* name;
        std::int16_t encoding;
        std::int16_t position;
        double value;
        bool written;
        Bytes expected;
    };
    // The last fields are day 17, month 12 and year 25, used by the date encodings; the year goes
    // out as 25 + 20 = 45.
    const TimeValue time { 0, 0, 0, 0, 17, 12, 25, 0 };
    // Times of day are taken from a value in milliseconds: 3600000 + 61000 is 61 seconds into its
    // hour, and 1234 leaves 234 ms of its second. A byte keeps the low eight bits, so 0x1FF gives
    // 0xFF. The version text is six bytes, so position 2 is its last.
    const Row rows[] = {
        { "u32 BE", 2, 0, 258, true, { 0, 0, 1, 2 } },
        { "u32 LE", 3, 0, 258, true, { 2, 1, 0, 0 } },
        { "i32 BE negative", 4, 4, -2, true, { 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFE } },
        { "u16 BE at 6", 6, 6, 0x1234, true, { 0, 0, 0, 0, 0, 0, 0x12, 0x34 } },
        { "u16 at 7 not allowed", 6, 7, 1, false, {} },
        { "u16 LE", 7, 1, 0x1234, true, { 0, 0x34, 0x12 } },
        { "byte", 10, 7, 0x1FF, true, { 0, 0, 0, 0, 0, 0, 0, 0xFF } },
        { "hours", 12, 0, 3 * 3600000 + 5, true, { 3 } },
        { "minutes", 13, 0, 3 * 3600000 + 7 * 60000, true, { 7 } },
        { "seconds of the hour BE", 15, 0, 3600000 + 61000, true, { 0, 61 } },
        { "milliseconds LE", 41, 0, 1234, true, { 234, 0 } },
        { "double LE only at 0", 0, 1, 1.0, false, {} },
        { "double BE", 33, 0, 1.5, true, { 0x3F, 0xF8 } },
        { "version text", 18, 0, 0, true, { '1', '5', 'x', '1', '0', ' ' } },
        { "version text at 3 not allowed", 18, 3, 0, false, {} },
        { "day", 36, 2, 0, true, { 0, 0, 17 } },
        { "year + 20", 42, 0, 0, true, { 45 } },
        { "unknown", 99, 0, 1, false, {} },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Bytes data {};
        EXPECT_EQ(CanTxOutput::encode(row.encoding, row.position, row.value, time, data.data()), row.written);
        EXPECT_EQ(data, row.expected);
    }
}

// Each encoding fits from position 0 up to the last position its bytes allow, never before 0.
TEST(CanTxEncoding, EachEncodingFitsUpToItsLastPosition)
{
    // The last position is 8 minus the width of the encoding: 7 for a byte, 6 for a word, 4 for 32
    // bits, 2 for the six-byte text and 0 for a double.
    const struct
    {
        std::int16_t encoding;
        std::int16_t last;
    } rows[] = {
        { 0, 0 }, { 1, 4 }, { 2, 4 }, { 3, 4 }, { 4, 4 }, { 5, 4 }, { 6, 6 }, { 7, 6 }, { 8, 6 }, { 9, 6 },
        { 10, 7 }, { 11, 7 }, { 12, 7 }, { 13, 7 }, { 14, 7 }, { 15, 6 }, { 16, 6 }, { 18, 2 }, { 33, 0 },
        { 34, 4 }, { 36, 7 }, { 37, 7 }, { 38, 7 }, { 40, 6 }, { 41, 6 }, { 42, 7 },
    };
    const TimeValue time { 0, 0, 0, 0, 17, 12, 25, 0 };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.encoding);
        // Tries both ends of the allowed range and the position just outside each. A negative
        // position would write before the buffer.
        for (int position : { -1, 0, static_cast<int>(row.last), row.last + 1 }) {
            SCOPED_TRACE(position);
            Bytes data {};
            EXPECT_EQ(CanTxOutput::encode(row.encoding, static_cast<std::int16_t>(position), 3, time, data.data()),
                position >= 0 && position <= row.last);
        }
    }
}

TEST(CanTxEncoding, PackingLeavesTheRestOfTheFrameAlone)
{
    // Other values of the same frame sit beside each packed field.
    struct Row
    {
        const char* name;
        std::int16_t encoding;
        std::int16_t position;
        int width;
    };
    const TimeValue time { 0, 0, 0, 0, 17, 12, 25, 0 };
    const Row rows[] = {
        { "float LE", 1, 2, 4 },
        { "u32 BE", 2, 1, 4 },
        { "u32 LE", 3, 1, 4 },
        { "i32 LE", 5, 4, 4 },
        { "u16 BE", 6, 3, 2 },
        { "u16 LE", 7, 5, 2 },
        { "byte", 10, 4, 1 },
        { "minutes", 13, 2, 1 },
        { "seconds of the hour LE", 16, 3, 2 },
        { "milliseconds BE", 40, 1, 2 },
        { "version text", 18, 1, 6 },
        { "month", 37, 6, 1 },
    };
    // A filler unlike the zeros of a fresh frame, so a byte cleared by mistake shows as well as
    // one overwritten.
    constexpr std::uint8_t kOther = 0xEE;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Bytes data;
        data.fill(kOther);
        ASSERT_TRUE(CanTxOutput::encode(row.encoding, row.position, 3 * 3600000 + 7 * 60000 + 4321, time, data.data()));
        for (int i = 0; i < 8; ++i) {
            // Everything outside the field's own bytes has to keep the filler; the content of the
            // field is checked elsewhere.
            if (i < row.position || i >= row.position + row.width) {
                EXPECT_EQ(data[i], kOther) << "byte " << i;
            }
        }
    }
}

TEST_F(CanTest, PeriodicFramesCarryTheirInputs)
{
    bootPorts();
    Rig<CanTxOutput> r;
    // The count comes first, as it sets how many fields there are. Each encoding and each position
    // then goes to the next field in turn: 32 bits big-endian at 4, and the version text at 0.
    r.i16(VID_COUNT, 2).i16(VID_DATA_SPEC, 2).i16(VID_POS, 4).i16(VID_DATA_SPEC, 18).i16(VID_POS, 0);
    EXPECT_EQ(r.loaded, std::vector<bool>(5, true));
    r.i16(VID_DATA_SPEC, 3).i16(VID_POS, 2);
    EXPECT_FALSE(r.loaded[5]) << "a third encoding of two";
    EXPECT_FALSE(r.loaded[6]) << "a third position of two";
    // A rate of 5 gives a period of 50 ms, so one unit is 10 ms.
    r.u16(VID_CAN_OUTPUT, stdReg(0x600)).u8(VID_ABS_RATE, 5).u8(VID_BOOL, 1).u8(VID_CAN_DLC, 8);
    r.input(1).input(2);
    ASSERT_TRUE(r.start());
    EXPECT_EQ(r.out->period(), 50u);
    run(100);
    r.update();
    run(10);
    EXPECT_TRUE(sentTo(0x600).empty()) << "waiting for every input";
    // Just input 1 gets a value. The version text of the second field is made without an input, so
    // nothing is missing any more.
    r.value(258, fw().clock->nowMs, 1);
    run(60);
    r.update();
    run(10);
    ASSERT_FALSE(sentTo(0x600).empty());
    // 258 is written first as 0, 0, 1, 2 at bytes 4 to 7. The text then covers bytes 0 to 5 and
    // replaces the two zeros with its last two characters.
    EXPECT_EQ(sentTo(0x600).back().data, (Bytes { '1', '5', 'x', '1', '0', ' ', 1, 2 }))
        << "encoding 18 needs no input; later slots overwrite earlier ones";
}

// A field without an encoding of its own goes out as 16 bits, least significant byte first, and one
// without a position at byte 0; a new field count forgets the encodings and positions loaded before.
TEST_F(CanTest, FieldsWithoutTheirOwnEncodingOrPositionGoOutAsLittleEndianWordsAtByteZero)
{
    bootPorts();
    struct Case
    {
        // The tags each case loads, and the frame that goes out for inputs 0xAB and 0x1234.
        const char* name;
        std::function<void(Rig<CanTxOutput>&)> load;
        Bytes sent;
    };
    const Case cases[] = {
        { "two fields, nothing but their count", [](Rig<CanTxOutput>& r) { r.i16(VID_COUNT, 2); },
            { 0x34, 0x12, 0, 0, 0, 0, 0, 0 } },
        { "the second field with a position alone",
            [](Rig<CanTxOutput>& r) { r.i16(VID_COUNT, 2).i16(VID_DATA_SPEC, 10).i16(VID_POS, 6).i16(VID_POS, 3); },
            { 0, 0, 0, 0x34, 0x12, 0, 0xAB, 0 } },
        { "a second count after encodings and positions",
            [](Rig<CanTxOutput>& r) {
                r.i16(VID_COUNT, 2).i16(VID_DATA_SPEC, 10).i16(VID_DATA_SPEC, 6).i16(VID_POS, 7).i16(VID_POS, 5);
                r.i16(VID_COUNT, 2);
            },
            { 0x34, 0x12, 0, 0, 0, 0, 0, 0 } },
    };
    // Each case sends on its own identifier, since the host's list still holds the frames of the
    // cases before.
    std::uint32_t id = 0x610;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig<CanTxOutput> r;
        c.load(r);
        r.u16(VID_CAN_OUTPUT, stdReg(id)).u8(VID_ABS_RATE, 5).u8(VID_CAN_DLC, 8);
        EXPECT_EQ(r.loaded, std::vector<bool>(r.loaded.size(), true));
        r.input(1).input(2);
        ASSERT_TRUE(r.start());
        // Where both fields share a place, the second, written later, is what goes out.
        r.value(0xAB, fw().clock->nowMs, 1);
        // In the cases without positions both fields are at byte 0. The word 0x1234, sent as 0x34
        // 0x12, is written over the 0xAB. In the second case 0xAB goes to byte 6 and the word to
        // byte 3, and both remain.
        r.value(0x1234, fw().clock->nowMs, 2);
        run(60);
        r.update();
        run(10);
        ASSERT_FALSE(sentTo(id).empty());
        EXPECT_EQ(sentTo(id).back().data, c.sent);
        ++id;
    }
}

// The transmit table starts with room for four identifiers and grows for more.
TEST_F(CanTest, PeriodicFramesOfMoreIdentifiersThanTheFirstTableHoldsAllGoOut)
{
    bootPorts();
    const std::uint8_t data[8] = { 7 };
    for (std::uint32_t i = 0; i < 9; ++i)
        ASSERT_TRUE(bus().setPeriodic(stdReg(static_cast<std::uint16_t>(0x650 + i)), false, 0, data, 1, 10));
    // Ten periods of 10 ms. More than twice the first table's room is in use, so the entries made
    // before each growth must have kept their identifier, data and period.
    run(100);
    for (std::uint32_t i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        ASSERT_FALSE(sentTo(0x650 + i).empty());
        EXPECT_EQ(sentTo(0x650 + i).back().data[0], 7);
    }
}

TEST_F(CanTest, APeriodicOutputSendsAgainAfterTheClockStepsBack)
{
    bootPorts();
    Rig<CanTxOutput> r;
    r.i16(VID_COUNT, 1).i16(VID_DATA_SPEC, 10).i16(VID_POS, 0).u16(VID_CAN_OUTPUT, stdReg(0x601)).u8(VID_ABS_RATE, 5);
    r.input(1);
    ASSERT_TRUE(r.start());
    // A value must be there first, as the output waits for its input.
    r.value(1, 0);
    Rig<CanTxOutput>::at(1000);
    r.update();
    ASSERT_EQ(bus().queueLength(0), 0u);
    run(5);
    const std::size_t before = sentTo(0x601).size();
    EXPECT_GE(before, 1u);
    r.value(2, 0);
    // 10 ms after the last frame, with a period of 50 ms: too early, so the value 2 is held back.
    Rig<CanTxOutput>::at(1010);
    r.update();
    // The clock is now before the last sending. An output that waited for 1050 would be silent for
    // another 550 ms, so a step back has to count as due.
    Rig<CanTxOutput>::at(500);
    r.update();
    run(6);
    EXPECT_EQ(sentTo(0x601).back().data[0], 2) << "sent at once after the step back";
}

TEST_F(CanTest, WakeupFramesGoPeriodicallyOnceOrInAnswer)
{
    bootPorts();
    Rig<CanTxWakeupOutput> periodic;
    // Laid out with the lowest byte first, so the frame reads 1 to 8 in order.
    std::uint64_t payload = 0x0807060504030201ull;
    periodic.u16(VID_CAN_OUTPUT, stdReg(0x700)).u16(VID_MILLISECS, 20).load(VID_RAW_VALUE_64, payload);
    ASSERT_TRUE(periodic.start());
    EXPECT_EQ(periodic.out->period(), 15) << "20 is stored as 15";
    // Update and pass alternate every millisecond, as the output itself decides when its period is
    // over. At 15 ms per frame, 100 ms gives at least six chances, and five are asked for.
    for (int ms = 0; ms < 100; ++ms) {
        periodic.update();
        run(1);
    }
    const auto frames = sentTo(0x700);
    ASSERT_GE(frames.size(), 5u);
    EXPECT_EQ(frames[0].data, (Bytes { 1, 2, 3, 4, 5, 6, 7, 8 }));

    Rig<CanTxWakeupOutput> once;
    // A period of 0 does not mean as often as possible: one frame goes out at the first update and
    // then no more.
    once.u16(VID_CAN_OUTPUT, stdReg(0x701)).u16(VID_MILLISECS, 0);
    ASSERT_TRUE(once.start());
    for (int ms = 0; ms < 50; ++ms) {
        once.update();
        run(1);
    }
    EXPECT_EQ(sentTo(0x701).size(), 1u) << "period 0 sends once";

    Rig<CanTxWakeupOutput> answer;
    // With an identifier to respond to, the frame waits for a request instead of a period.
    answer.u16(VID_CAN_OUTPUT, stdReg(0x702)).u16(VID_RESPOND_TO_CAN_CODE, stdReg(0x703));
    ASSERT_TRUE(answer.start());
    answer.update();
    run(2);
    EXPECT_TRUE(sentTo(0x702).empty());
    // Two requests before the next update. A flag is enough to remember them, so the second update
    // has nothing left to send.
    deliver(0, 0x703, { 1 });
    deliver(0, 0x703, { 2 });
    answer.update();
    answer.update();
    run(2);
    EXPECT_EQ(sentTo(0x702).size(), 1u) << "two requests before a pass make one answer";
}

TEST_F(CanTest, TheQueueHoldsAtMostTwentySixFrames)
{
    bootPorts();
    // The controller takes nothing, so every frame stays in the queue and its limit can be
    // counted.
    host.canReadyAnswer = false;
    const std::uint8_t data[8] = {};
    int queued = 0;
    // Adds 1 for each frame accepted. The 14 beyond the limit are refused with false; the queued
    // ones are not pushed out.
    for (int i = 0; i < 40; ++i)
        queued += bus().sendFrame(nullptr, stdReg(0x710), false, 0, data, 8);
    EXPECT_EQ(queued, 26);
    run(5);
    EXPECT_TRUE(host.sentFrames.empty()) << "nothing goes while the controller is busy";
    host.canReadyAnswer = true;
    // The refused frames are lost for good: exactly the 26 queued ones go out once the controller
    // is ready.
    run(30);
    EXPECT_EQ(sentTo(0x710).size(), 26u);
}

TEST_F(CanTest, QueuedFramesGoOutTheirPortsSpacingApart)
{
    for (std::uint16_t spacing : { 1, 4 }) {
        SCOPED_TRACE(testing::Message() << "spacing " << spacing);
        // The spacing is part of the port's connection record, so each value needs a boot of its
        // own.
        bootPorts({ connection(2, TagList().u16(VID_MILLISECS, spacing)), connection(4) });
        host.sentFrames.clear();
        // Held back until all three are queued, so the gaps measured come from the spacing and not
        // from when the frames were put in.
        host.canReadyAnswer = false;
        const std::uint8_t data[8] = {};
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(bus().sendFrame(nullptr, stdReg(0x712), false, 0, data, 8));
        // Long enough for the spacing since any earlier frame to have passed, so the first frame
        // can go as soon as the controller is ready.
        run(2 * spacing + 2);
        host.canReadyAnswer = true;
        std::vector<std::uint32_t> sentAt;
        for (int ms = 0; ms < 40 && sentAt.size() < 3; ++ms) {
            // Compares the count around one pass of 1 ms and notes the time if it grew. Two frames
            // in one pass would give a single entry and leave fewer than three.
            const std::size_t before = sentTo(0x712).size();
            run(1);
            if (sentTo(0x712).size() > before)
                sentAt.push_back(fw().clock->nowMs);
        }
        ASSERT_EQ(sentAt.size(), 3u);
        EXPECT_EQ(sentAt[1] - sentAt[0], spacing);
        EXPECT_EQ(sentAt[2] - sentAt[1], spacing);
    }
}

TEST_F(CanTest, APortTakesMorePeriodicFramesThanItsFirstTableHolds)
{
    bootPorts();
    host.sentFrames.clear();
    const std::uint8_t data[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
    // Nine identifiers, each with all eight bytes in use and a period of 10 ms.
    for (std::uint32_t i = 0; i < 9; ++i)
        ASSERT_TRUE(bus().setPeriodic(stdReg(0x720 + i), false, 0, data, 8, 10)) << i;
    run(100);
    for (std::uint32_t i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        ASSERT_FALSE(sentTo(0x720 + i).empty());
        // The whole frame is compared, so data cut short or mixed up when the table grows would be
        // noticed.
        EXPECT_EQ(sentTo(0x720 + i).back().data, (Bytes { 1, 2, 3, 4, 5, 6, 7, 8 }));
    }
}

} // namespace
