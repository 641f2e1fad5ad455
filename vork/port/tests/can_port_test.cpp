// The CAN ports: the nearest-rate rule of every adapter, the PCAN and Kvaser ports over the
// simulated adapter library, the Kantrel records over the simulated FTDI converter, and CAN over
// UDP on loopback sockets.
#include "vork/port/can_adapters.h"
#include "vork/port/can_port_udp.h"
#include "vork/port/kantrel_port.h"

#include "platform/dynlib/dynlib.h"
#include "platform/usb/tests/sim_ftdi.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>

namespace {

using Bytes = std::vector<std::uint8_t>;

std::string text(const vork::String& s)
{
    return vork::toUtf8(s);
}

// The ports here are never opened, so the rounding rule must work without a driver, a device or a
// socket. Each row names its port through the shared base pointer, which checks the override of
// that adapter.
TEST(CanBitRateTest, NearestRateOfEveryAdapter)
{
    struct Case
    {
        const char* name;
        vork::CanPort* port;
        std::uint64_t requested;
        std::uint64_t expected;
    };
    vork::PCanPort pcan(0x51);
    vork::KvaserCanPort kvaser(0);
    vork::KantrelCanPort kantrel(0);
    vork::CanPortUDP udp("localhost");
    // A request goes to the closer of its two neighbouring table rates, and an exact middle goes
    // to the lower one. For PCAN, 600000 lies between 500000 and 800000 with the middle at 650000,
    // so both 600000 and 650000 give 500000. For Kvaser, 72000 is 10000 above 62000 and 11000
    // below 83000, so it goes down. Requests outside a table are clamped to its end; UDP has no
    // table and returns the request.
    const Case cases[] = {
        { "pcan nearer lower", &pcan, 600000, 500000 },
        { "pcan tie goes lower", &pcan, 650000, 500000 },
        { "pcan above the table", &pcan, 2000000, 1000000 },
        { "pcan top exact", &pcan, 1000000, 1000000 },
        { "pcan between the top two nearer upper", &pcan, 950000, 1000000 },
        { "pcan between the top two tie goes lower", &pcan, 900000, 800000 },
        { "pcan between the top two nearer lower", &pcan, 850000, 800000 },
        { "pcan second exact", &pcan, 800000, 800000 },
        { "pcan below the table", &pcan, 1, 5000 },
        { "pcan exact", &pcan, 95238, 95238 },
        { "kvaser nearer lower", &kvaser, 72000, 62000 },
        { "kvaser nearer upper", &kvaser, 80000, 83000 },
        { "kvaser just under the top", &kvaser, 990000, 1000000 },
        { "kvaser nearer the second", &kvaser, 700000, 500000 },
        { "kvaser lowest exact", &kvaser, 10000, 10000 },
        { "kantrel", &kantrel, 300000, 250000 },
        { "kantrel below", &kantrel, 10000, 125000 },
        { "kantrel just under the top", &kantrel, 800000, 1000000 },
        { "kantrel nearer the second", &kantrel, 700000, 500000 },
        { "udp keeps the request", &udp, 123456, 123456 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.port->nearestBitRate(c.requested), c.expected);
    }
}

TEST(CanBitRateTest, NearestEntryOfShortTables)
{
    // Tables run from the highest rate to the lowest, each entry being a rate and the adapter's
    // code for it. The codes differ within a table, so comparing the code alone tells which entry
    // was chosen.
    const vork::CanBitRate two[] = { { 1000, 1 }, { 500, 2 } };
    const vork::CanBitRate one[] = { { 250, 7 } };
    const vork::CanBitRate three[] = { { 1000, 1 }, { 500, 2 }, { 100, 3 } };
    const struct
    {
        const char* name;
        const vork::CanBitRate* table;
        std::size_t count;
        std::uint64_t requested;
        std::int64_t code;
    } cases[] = {
        { "two above", two, 2, 5000, 1 },
        { "two top", two, 2, 1000, 1 },
        { "two nearer upper", two, 2, 800, 1 },
        { "two tie goes lower", two, 2, 750, 2 },
        { "two nearer lower", two, 2, 600, 2 },
        { "two bottom", two, 2, 500, 2 },
        { "two below", two, 2, 1, 2 },
        { "one above", one, 1, 1000, 7 },
        { "one below", one, 1, 0, 7 },
        // only the counted entries: the third, lower one is not looked at
        { "counted two of three, below both", three, 2, 200, 2 },
        { "counted one of three, below it", three, 1, 600, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(vork::nearestCanBitRate(c.table, c.count, c.requested).code, c.code);
    }
}

/// The simulated adapter library, held loaded so that its state lives across the ports' loads.
class AdapterLibrary
{
public:
    // The reset matters because the library's state is shared by whatever loads it in this
    // process; without it, frames and settings of an earlier test could show up in the next.
    // EXPECT is used since a constructor cannot contain the ASSERT macros, which return from the
    // function.
    explicit AdapterLibrary(const char* name)
    {
        EXPECT_TRUE(library_.load(std::filesystem::path(ADAPTER_FOLDER) / name)) << library_.error();
        call<void (*)()>("simReset")();
    }
    // Returns the function pointer and does not call it, hence the second pair of parentheses at
    // each use. The cast is unchecked: the signature written at the call must match the exported
    // function exactly, or the behaviour is undefined.
    template <class F> F call(const char* symbol) { return reinterpret_cast<F>(library_.symbol(symbol)); }
    // The data is taken by value and brought to exactly eight bytes, so the pointer handed over
    // covers eight bytes however few the test lists. The length is passed separately and may
    // differ from the list: data { 9 } with length 8 is a nine followed by seven zeros.
    void push(long id, unsigned flags, std::uint8_t type, unsigned length, Bytes data)
    {
        data.resize(8);
        call<void (*)(long, unsigned, std::uint8_t, unsigned, const std::uint8_t*)>("simPush")(id, flags, type, length, data.data());
    }
    std::size_t writtenCount() { return call<std::size_t (*)()>("simWrittenCount")(); }
    struct Written
    {
        long id = 0;
        unsigned flags = 0;
        std::uint8_t type = 0;
        unsigned length = 0;
        std::uint8_t data[8] = {};
    };
    // Reads back the i-th frame that a port handed to the library, through out-parameters. Check
    // writtenCount first, as the tests do, so that the index is known to exist.
    Written written(std::size_t i)
    {
        Written w;
        call<void (*)(std::size_t, long*, unsigned*, std::uint8_t*, unsigned*, std::uint8_t*)>("simWritten")(
            i, &w.id, &w.flags, &w.type, &w.length, w.data);
        return w;
    }

private:
    platform::dynlib::Library library_;
};

class PCanTest : public ::testing::Test
{
protected:
    // The folder is a static setting shared by all PCAN ports, so it outlives the test unless the
    // destructor clears it. The simulator is a member and is therefore loaded and reset before
    // this body runs, and unloaded only after the destructor body.
    PCanTest() { vork::PCanPort::setLibraryFolder(ADAPTER_FOLDER); }
    ~PCanTest() override { vork::PCanPort::setLibraryFolder({}); }
    AdapterLibrary sim { "PCANBasic.dll" };
};

TEST_F(PCanTest, ChannelsListOnlyAvailableOnesWithTheirNames)
{
    auto add = sim.call<void (*)(std::uint16_t, std::uint32_t, const char*)>("simPcanChannel");
    // The channels are added out of order on purpose: the list must come back by rising handle,
    // 0x21 before 0x51. Handle 0x52 is registered with condition 0 and must be left out.
    add(0x51, 1, "PCAN-USB Pro");
    add(0x52, 0, "unplugged");
    add(0x21, 1, "");
    const auto channels = vork::PCanPort::channels();
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(channels[0].handle, 0x21);
    EXPECT_EQ(text(channels[0].name), "PCAN-ISA interface, channel 1");
    EXPECT_EQ(channels[1].handle, 0x51);
    EXPECT_EQ(text(channels[1].name), "PCAN-USB Pro");
    EXPECT_TRUE(vork::PCanPort::isIsaChannel(0x28));
    EXPECT_TRUE(vork::PCanPort::isDongleChannel(0x31));
    EXPECT_EQ(text(vork::PCanPort::channelName(0x62)), "PCAN-PC Card interface, channel 2");
    EXPECT_EQ(text(vork::PCanPort::channelName(0x30)), "");
    // every kind of interface numbers its channels from 1
    for (const auto [handle, channel] : { std::pair { 0x21, 1 }, { 0x28, 8 }, { 0x31, 1 }, { 0x41, 1 }, { 0x48, 8 },
             { 0x51, 1 }, { 0x58, 8 }, { 0x61, 1 }, { 0x62, 2 } }) {
        SCOPED_TRACE(handle);
        // In each handle of this list the low hexadecimal digit is the channel number, so 0x48 is
        // channel 8 and 0x62 is channel 2. Only the end of the name is compared, as the beginning
        // differs by interface kind.
        EXPECT_TRUE(text(vork::PCanPort::channelName(static_cast<std::uint8_t>(handle))).ends_with(", channel " + std::to_string(channel)))
            << text(vork::PCanPort::channelName(static_cast<std::uint8_t>(handle)));
    }
}

TEST_F(PCanTest, MissingLibraryListsNothingAndDoesNotOpen)
{
    // The fixture still holds the simulator loaded from the other folder, so this also shows that
    // a port goes by the folder that is set and does not pick up a copy already in the process.
    vork::PCanPort::setLibraryFolder(qor::testing::scratchFolder());
    EXPECT_TRUE(vork::PCanPort::channels().empty());
    vork::PCanPort port(0x51);
    EXPECT_EQ(port.open(500000), vork::CanNoDriver);
    EXPECT_FALSE(port.isOpen());
}

TEST_F(PCanTest, OpenReadAndWrite)
{
    vork::PCanPort port(0x51);
    ASSERT_EQ(port.open(500000), 0u);
    EXPECT_TRUE(port.isOpen());
    // The bit rate reaches the library as a timing word; this is the one for 500000, taken from
    // the exact table entry.
    EXPECT_EQ(sim.call<std::uint16_t (*)()>("simLastTiming")(), 0x001C);

    vork::CanPortFrame frame;
    EXPECT_EQ(port.read(&frame, nullptr, 0), vork::CanNoFrame) << "empty queue, no wait";

    sim.push(0x18FEF100, 0, vork::CanFrameExtended, 3, { 1, 2, 3 });
    std::uint64_t stamp = 0;
    ASSERT_EQ(port.read(&frame, &stamp, 0), 0u);
    EXPECT_EQ(frame.id, 0x18FEF100u);
    EXPECT_EQ(frame.type, vork::CanFrameExtended);
    EXPECT_EQ(frame.length, 3);
    EXPECT_EQ(frame.data[2], 3);
    // The stamp is in microseconds and is put together from three parts: one wrap of the 32-bit
    // millisecond counter, 5 milliseconds and 7 microseconds. That makes (4294967296 + 5) * 1000 +
    // 7 = 4294967301007, which needs 64-bit arithmetic throughout; a 32-bit step would lose the
    // wrap.
    EXPECT_EQ(stamp, ((std::uint64_t(1) << 32) + 5) * 1000 + 7);

    frame.id = 0x123;
    frame.type = vork::CanFrameStandard;
    frame.length = 2;
    EXPECT_EQ(port.write(frame), 0u);
    ASSERT_EQ(sim.writtenCount(), 1u);
    EXPECT_EQ(sim.written(0).id, 0x123);
    EXPECT_EQ(sim.written(0).length, 2u);

    // The read is given 5 ms to wait, yet the failure must not be turned into CanNoFrame when that
    // time is over. Callers can therefore tell a broken channel from a quiet bus.
    sim.call<void (*)(std::uint32_t)>("simReadFailure")(0x1400);
    EXPECT_EQ(port.read(&frame, nullptr, 5), 0x1400u) << "a failure comes back as the library's status";
    port.close();
    EXPECT_FALSE(port.isOpen());
}

using qor::testing::descriptorOpen;

// A port holds a wake-up descriptor of its own; a process started without standard input gives it
// descriptor 0, which must come back like any other.
TEST(CanAdapterPortTest, DestroyedPortGivesBackItsDescriptorEvenTheLowest)
{
    struct Row
    {
        const char* name;
        std::function<void()> makeAndDrop;
    };
    // The ports are only constructed and destroyed, never opened, so the descriptor in question is
    // one the constructor takes and the destructor has to close.
    const Row rows[] = {
        { "PCAN", [] { vork::PCanPort port(0x51); } },
        { "Kvaser", [] { vork::KvaserCanPort port(0); } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        bool leaked = true;
        {
            // Closing standard input makes 0 the lowest free descriptor, and POSIX gives out the
            // lowest free one first. The port made next therefore gets 0, the value that a test
            // such as "greater than zero" in a destructor would miss.
            qor::testing::StandardInputClosed input;
            ASSERT_FALSE(descriptorOpen(0));
            row.makeAndDrop();
            // The answer is stored and checked only after the scope has ended, so the check of the
            // leak does not run while descriptor 0 is taken away.
            leaked = input.takeBackZero();
        }
        EXPECT_FALSE(leaked);

        // the next free descriptor comes back too
        const int next = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        ASSERT_GE(next, 0);
        ::close(next);
        // The descriptor just opened and closed was the lowest free one, so the port built here
        // gets the same number. If it is open afterwards, the destructor did not close it. Nothing
        // else may open a descriptor between the two steps, or the number would no longer be the
        // port's.
        row.makeAndDrop();
        EXPECT_FALSE(descriptorOpen(next));
    }
}

class KvaserTest : public ::testing::Test
{
protected:
    // As with PCAN the folder is a static setting, so it has to be in place before a test calls a
    // static function of the port or opens one.
    KvaserTest() { vork::KvaserCanPort::setLibraryFolder(ADAPTER_FOLDER); }
    AdapterLibrary sim { "canlib32.dll" };
};

TEST_F(KvaserTest, ChannelsAndTheirNames)
{
    ASSERT_TRUE(vork::KvaserCanPort::initializeLibrary());
    EXPECT_TRUE(vork::KvaserCanPort::libraryLoaded());
    // Channel 0 is given no description and falls back to a numbered name. Library channels count
    // from 0 and the shown numbers from 1, so channel 0 becomes "Kvaser CAN Port 1".
    sim.call<void (*)(int)>("simKvChannels")(2);
    sim.call<void (*)(int, const char16_t*)>("simKvDescription")(1, u"Leaf Light v2");
    // The arguments are the channel and its card type. Channel 1 gets type 1, which marks it as
    // virtual, while channel 0 keeps what the reset left and must not count as virtual.
    sim.call<void (*)(int, std::uint32_t)>("simKvCardType")(1, 1);
    const auto channels = vork::KvaserCanPort::channels();
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(text(channels[0].name), "Kvaser CAN Port 1");
    EXPECT_EQ(text(channels[1].name), "Leaf Light v2");
    EXPECT_FALSE(vork::KvaserCanPort::isVirtualChannel(0));
    EXPECT_TRUE(vork::KvaserCanPort::isVirtualChannel(1));
    // One more than the highest accepted count. An implausible count becomes 0 and is not cut down
    // to 300, so no code loops over channels that do not exist.
    sim.call<void (*)(int)>("simKvChannels")(301);
    EXPECT_EQ(vork::KvaserCanPort::channelCount(), 0) << "counts outside 1 to 300 read as none";
}

TEST_F(KvaserTest, ReadsKindsAndErrorFrames)
{
    sim.call<void (*)(int)>("simKvChannels")(1);
    vork::KvaserCanPort port(0);
    // Opening applies the nearest-rate rule: 72000 becomes 62000, and the library is given its
    // predefined code -6 for that rate, not the number of bits per second.
    ASSERT_EQ(port.open(72000), 0u);
    EXPECT_EQ(sim.call<long (*)()>("simLastRate")(), -6);

    vork::CanPortFrame frame;
    // Flag 0x4 marks an extended identifier and 0x1 a remote frame. With both set the remote kind
    // wins, and the identifier is masked to its low 11 bits: 0x18FEF123 & 0x7FF = 0x123.
    sim.push(0x18FEF123, 0x4 | 0x1, 0, 0, {});
    ASSERT_EQ(port.read(&frame, nullptr, 0), 0u);
    EXPECT_EQ(frame.type, vork::CanFrameRemote);
    EXPECT_EQ(frame.id, 0x123u) << "a remote frame keeps 11 bits";

    sim.push(0x18FEF100, 0x4, 0, 8, { 9 });
    std::uint64_t stamp = 0;
    ASSERT_EQ(port.read(&frame, &stamp, 0), 0u);
    EXPECT_EQ(frame.type, vork::CanFrameExtended);
    EXPECT_EQ(frame.id, 0x18FEF100u);
    EXPECT_EQ(stamp, 12000u);

    sim.push(0, 0x20, 0, 0, {});
    EXPECT_EQ(port.read(&frame, nullptr, 0), vork::CanNoFrame) << "an error frame reads as no frame";
    EXPECT_GE(sim.call<int (*)()>("simKvResets")(), 1);
    // A second read finds the queue empty, which shows that the error frame was consumed and is
    // not handed back again.
    EXPECT_EQ(port.read(&frame, nullptr, 0), vork::CanNoFrame);

    frame.id = 0x18FEF100;
    frame.type = vork::CanFrameExtended;
    frame.length = 1;
    EXPECT_EQ(port.write(frame), 0u);
    ASSERT_EQ(sim.writtenCount(), 1u);
    // Writing uses the same flag 0x4 that marks an extended frame on reading, so the kind survives
    // in both directions.
    EXPECT_EQ(sim.written(0).flags, 0x4u);

    // Two library status bits are set together, and both must appear in the port's status. The
    // bits are translated separately and combined, so one condition does not hide the other.
    sim.call<void (*)(unsigned long)>("simKvStatus")(0x2 | 0x200);
    EXPECT_EQ(port.status(), vork::CanBusOff | vork::CanReceiveOverrun);
}

// With the library's event handle a waiting read waits on it and on the port's own wake-up, never in
// the library's own wait (which nothing could end early), whatever descriptor the handle is: a
// process started without standard input may get 0.
TEST_F(KvaserTest, AWaitingReadWatchesTheEventHandleEvenAtDescriptorZero)
{
    for (const bool zero : { true, false }) {
        SCOPED_TRACE(zero ? "descriptor 0" : "another descriptor");
        // The simulator stays loaded between the two rounds, so its counters and its event handle
        // have to be cleared by hand. Otherwise the wait count checked at the end could include
        // the previous round.
        sim.call<void (*)()>("simReset")();
        sim.call<void (*)(int)>("simKvChannels")(1);
        // The port must exist before standard input is closed. It takes its own wake-up descriptor
        // on construction, and built later it would get descriptor 0 itself, leaving another
        // number for the event handle.
        vork::KvaserCanPort port(0);
        std::optional<qor::testing::StandardInputClosed> input;
        if (zero)
            input.emplace();
        const int event = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        ASSERT_GE(event, 0);
        if (zero)
            ASSERT_EQ(event, 0);
        sim.call<void (*)(int)>("simKvEventHandle")(event);
        ASSERT_EQ(port.open(500000), 0u);

        // The reads below may wait 600000 ms. A read that missed its wake-up would hold the test
        // for ten minutes, so the deadline ends it after one.
        const qor::testing::Deadline deadline(60000, "a read that the port's wake-up should end");
        vork::CanPortFrame frame;
        // The wake-up comes before the read starts and must still end it: a wake-up is remembered
        // until a read uses it up. The next read waits normally again and ends because of the
        // frame.
        port.wake();
        EXPECT_EQ(port.read(&frame, nullptr, 600000), vork::CanNoFrame) << "the wake-up ends the wait";
        sim.push(0x123, 0, 0, 2, { 7, 8 });
        ASSERT_EQ(port.read(&frame, nullptr, 600000), 0u) << "a frame signalled on the handle ends the wait";
        EXPECT_EQ(frame.id, 0x123u);
        EXPECT_EQ(frame.data[1], 8);
        // Zero means that neither read entered the library's own blocking wait, although both were
        // allowed to wait.
        EXPECT_EQ(sim.call<int (*)()>("simKvReadWaits")(), 0);
        // The port is closed first because it watches the handle. The descriptor was created by
        // this test, so the test closes it as well.
        port.close();
        ::close(event);
    }
}

TEST(KvaserResultTest, LibraryResultsMapToPortStatus)
{
    // The mapping joins several library results into one status, for instance -2 and -7 both into
    // 0x20, so a status cannot be turned back into the library result. A code without an entry of
    // its own, here -99, gives 0x10000 and never 0, so it is not taken for success.
    const std::pair<int, vork::CanStatus> cases[] = { { 0, 0 }, { -1, 0x8000 }, { -43, 0x8000 }, { -3, 0x1400 },
        { -24, 0x1400 }, { -16, 0x200 }, { -13, 0x1 }, { -2, 0x20 }, { -7, 0x20 }, { -4, 0x2000 }, { -99, 0x10000 } };
    for (const auto& [result, status] : cases) {
        SCOPED_TRACE(result);
        EXPECT_EQ(vork::KvaserCanPort::mapResult(result), status);
    }
}

class KantrelTest : public ::testing::Test
{
protected:
    // The simulated FTDI library is installed for the whole process and removed again in the
    // destructor. The test keeps shared pointers to the library and the device, so it can feed
    // bytes, read what was written or make calls fail while a port is using them.
    KantrelTest()
    {
        library = std::make_shared<platform::usb::sim::SimFtdi>();
        device = std::make_shared<platform::usb::sim::SimFtdiDevice>();
        device->entry.description = "Kantrel USB CAN";
        library->devices.push_back(device);
        platform::usb::installFtdiLibrary(library);
    }
    ~KantrelTest() override { platform::usb::installFtdiLibrary(nullptr); }

    /// A 15-byte adapter record with its checksum.
    static Bytes record(std::uint8_t kind, Bytes body)
    {
        body.insert(body.begin(), kind);
        // Kind and body together are cut or filled with zeros to 14 bytes, and the checksum
        // becomes the fifteenth. It is the sum of the 14 bytes modulo 256: for frameRecord(0x12,
        // 0x123, 0xAA) the sum is 417, so the last byte is 417 - 256 = 161.
        body.resize(14);
        unsigned sum = 0;
        for (std::uint8_t b : body)
            sum += b;
        body.push_back(static_cast<std::uint8_t>(sum));
        return body;
    }
    // The first body byte holds the length in its low four bits and, in 0x10, the mark that the
    // frame is to be delivered. The identifier word follows low byte first, then the data, of
    // which only the first byte is set and the rest is zero.
    static Bytes frameRecord(std::uint8_t lengthAndFlags, std::uint32_t word, std::uint8_t first)
    {
        return record(0xC1, { lengthAndFlags, std::uint8_t(word), std::uint8_t(word >> 8), std::uint8_t(word >> 16),
                                std::uint8_t(word >> 24), first });
    }
    // Bytes are appended behind what is still unread, so several calls queue several records for
    // the port to take apart.
    void feed(const Bytes& bytes) { device->toRead.insert(device->toRead.end(), bytes.begin(), bytes.end()); }

    std::shared_ptr<platform::usb::sim::SimFtdi> library;
    std::shared_ptr<platform::usb::sim::SimFtdiDevice> device;
};

TEST_F(KantrelTest, TransmitRecords)
{
    vork::CanPortFrame frame;
    frame.id = 0x18FEF100;
    frame.type = vork::CanFrameExtended;
    frame.length = 8;
    auto r = vork::KantrelCanPort::transmitRecord(frame);
    // The identifier is sent low byte first, and an extended frame has bit 29 set in that word:
    // the top byte 0x18 becomes 0x18 | 0x20 = 0x38. The standard frame further down carries no
    // such mark.
    EXPECT_EQ(Bytes(r.begin() + 6, r.begin() + 10), (Bytes { 0x00, 0xF1, 0xFE, 0x38 }));
    EXPECT_EQ(r[0], 0xCF);
    EXPECT_EQ(r[1], 8);
    EXPECT_EQ(r[18], vork::KantrelCanPort::checksum(r.data(), 0, 17));
    frame.id = 0x123;
    frame.type = vork::CanFrameStandard;
    r = vork::KantrelCanPort::transmitRecord(frame);
    EXPECT_EQ(Bytes(r.begin() + 6, r.begin() + 10), (Bytes { 0x23, 0x01, 0x00, 0x00 }));
}

TEST_F(KantrelTest, DevicesNeedBothWords)
{
    auto other = std::make_shared<platform::usb::sim::SimFtdiDevice>();
    // This description has the first word in common with the real adapter, so a search for that
    // word alone would list a plain serial converter as a CAN adapter.
    other->entry.description = "Kantrel serial";
    library->devices.push_back(other);
    const auto devices = vork::KantrelCanPort::devices();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(text(devices[0].description), "Kantrel USB CAN");
    // Without the FTDI library the list is simply empty, whereas FtdiPort::enumerate is declared
    // to throw when enumeration fails. Callers of devices() need no handler for that case.
    library->installed = false;
    EXPECT_TRUE(vork::KantrelCanPort::devices().empty());
}

TEST_F(KantrelTest, OpenSendsTheConfiguration)
{
    vork::KantrelCanPort port(0);
    EXPECT_EQ(port.status(), vork::CanNoDriver);
    EXPECT_FALSE(port.isAvailable());
    ASSERT_EQ(port.open(500000), 0u);
    EXPECT_TRUE(port.isOpen());
    EXPECT_TRUE(port.isAvailable());
    ASSERT_EQ(device->written.size(), 19u);
    EXPECT_EQ(device->written[0], 0xCE);
    EXPECT_EQ(device->written[1], 7);
    EXPECT_EQ(device->written[8], 1);
    // The record is 19 bytes long, but its checksum stands at index 14. With 0xCE, the rate code 7
    // and the 1 at index 8, the sum is 206 + 7 + 1 = 214, so the other bytes before it must add
    // nothing.
    EXPECT_EQ(device->written[14], static_cast<std::uint8_t>(0xCE + 7 + 1));
    EXPECT_EQ(port.status(), 0u);
    ASSERT_EQ(port.open(1000000), 0u) << "reopening closes first without blocking itself";
    // The device's record of written bytes is not cleared, so the second configuration starts at
    // offset 19 and its rate code is at 20. Code 3 stands for 1000000, where 7 stood for 500000.
    EXPECT_EQ(device->written[19 + 1], 3);
    port.close();
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(port.isAvailable());
}

// A restart sends the adapter the same start record as the open did.
TEST_F(KantrelTest, RestartSendsTheStartRecordAgain)
{
    vork::KantrelCanPort port(0);
    ASSERT_EQ(port.open(500000), 0u);
    ASSERT_EQ(device->written.size(), 19u);
    const Bytes opened = device->written;
    EXPECT_EQ(opened[8], 1);
    device->written.clear();
    EXPECT_EQ(port.restart(), 0u);
    EXPECT_EQ(device->written, opened);
    EXPECT_TRUE(port.isOpen());
}

TEST_F(KantrelTest, ReadsFramesStatusAndResynchronises)
{
    vork::KantrelCanPort port(0);
    ASSERT_EQ(port.open(500000), 0u);
    vork::CanPortFrame frame;

    // 0x12 is the delivery mark 0x10 together with length 2.
    feed(frameRecord(0x12, 0x123, 0xAA));
    ASSERT_EQ(port.read(&frame, nullptr, 0), 0u);
    EXPECT_EQ(frame.id, 0x123u);
    EXPECT_EQ(frame.length, 2);
    EXPECT_EQ(frame.data[0], 0xAA);

    feed(frameRecord(0x02, 0x123, 0)); // not to be delivered
    // Only the CanNoFrame bit is tested, because a read without a frame also returns the adapter's
    // current status bits, as the bus warning below shows.
    EXPECT_EQ(port.read(&frame, nullptr, 0) & vork::CanNoFrame, vork::CanNoFrame);

    // A status record is not a frame: the read takes it in, keeps its state for status() and
    // returns that state together with CanNoFrame.
    feed(record(0xC2, { 1, 6, 0x70, 0x10 }));
    EXPECT_EQ(port.read(&frame, nullptr, 0), vork::CanBusWarning | vork::CanNoFrame);
    EXPECT_EQ(port.status(), vork::CanBusWarning);
    feed(frameRecord(0x10, 0x40000123, 0));
    ASSERT_EQ(port.read(&frame, nullptr, 0), 0u);
    EXPECT_EQ(frame.type, vork::CanFrameStandard) << "an old adapter's bit 30 is not a remote frame";

    // This read is made only so that the port takes in the new status record, hence the ignored
    // result. The new state replaces the bus warning. It also changes how later frames are read:
    // the same word 0x40000123 was a standard frame after the first status record and is a remote
    // frame after this one.
    feed(record(0xC2, { 2, 0, 0xFF, 0 }));
    port.read(&frame, nullptr, 0);
    EXPECT_EQ(port.status(), vork::CanBusOff);
    feed(frameRecord(0x10, 0x40000123, 0));
    ASSERT_EQ(port.read(&frame, nullptr, 0), 0u);
    EXPECT_EQ(frame.type, vork::CanFrameRemote);

    // Five bytes of an earlier record, then a status record and a frame record.
    feed({ 0x11, 0x22, 0x33, 0x44, 0x55 });
    feed(record(0xC2, { 2, 0, 0, 0 }));
    // Now 35 bytes wait: 5 stray ones and two records of 15. Taking 15 at a time from the start
    // would stay five bytes out of step for good. The port has to find a record boundary again, so
    // that the second read starts exactly at this record.
    feed(frameRecord(0x11, 0x7FF, 0x5A));
    EXPECT_EQ(port.read(&frame, nullptr, 0) & vork::CanNoFrame, vork::CanNoFrame);
    ASSERT_EQ(port.read(&frame, nullptr, 0), 0u) << "the next record is read whole";
    EXPECT_EQ(frame.id, 0x7FFu);
    EXPECT_EQ(frame.data[0], 0x5A);
}

// Without a record to read, a read keeps trying until its timeout has passed; 0 tries once.
TEST_F(KantrelTest, ReadWithoutARecordWaitsForItsTimeout)
{
    vork::KantrelCanPort port(0);
    ASSERT_EQ(port.open(500000), 0u);
    vork::CanPortFrame frame;
    for (const std::uint32_t timeoutMs : { 0u, 200u }) {
        SCOPED_TRACE(timeoutMs);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(port.read(&frame, nullptr, timeoutMs) & vork::CanNoFrame, vork::CanNoFrame);
        const auto waited
            = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        // For 200 ms the lower bound is 150, and for 0 it is 0. The upper bound of 150 for the
        // zero timeout keeps the two cases apart, so a read that ignored its timeout would fail
        // one of them.
        EXPECT_GE(waited.count(), std::int64_t(timeoutMs) * 3 / 4); // the port's clock has coarser steps
        if (timeoutMs == 0)
            EXPECT_LT(waited.count(), 150);
    }
    feed(frameRecord(0x11, 0x321, 0x42));
    ASSERT_EQ(port.read(&frame, nullptr, 5000), 0u) << "a waiting record ends the read at once";
    EXPECT_EQ(frame.id, 0x321u);
}

class RecordingSink final : public vork::PortMonitorSink
{
public:
    std::vector<std::uint16_t> kinds;
    std::vector<Bytes> bytes;
    // The ranges are only pointers into the port's data, so the bytes are copied here and not kept
    // by address. Only the first range is recorded, and at() throws if a transfer comes without
    // one. Each call adds one entry to both lists, which keeps their indexes matched.
    void transfer(const vork::PortTransferRecord& record,
        const std::vector<std::pair<const std::uint8_t*, std::size_t>>& ranges) override
    {
        kinds.push_back(record.kind);
        bytes.emplace_back(ranges.at(0).first, ranges.at(0).first + ranges.at(0).second);
    }
};

TEST_F(KantrelTest, MonitorSeesAtMostTheEightDataBytesOfAFrame)
{
    // The length field has four bits and can say up to 15, but a classic frame carries at most 8
    // data bytes. The number shown is therefore the smaller of the length and 8.
    const struct
    {
        std::uint8_t length;
        std::size_t shown;
    } cases[] = { { 0, 0 }, { 3, 3 }, { 7, 7 }, { 8, 8 }, { 9, 8 }, { 12, 8 }, { 15, 8 } };
    vork::KantrelCanPort port(0);
    ASSERT_EQ(port.open(500000), 0u);
    auto sink = std::make_shared<RecordingSink>();
    port.setSink(sink);
    // Every byte has a different value, from 0x10 to 0x4F, and all 64 are copied into the outgoing
    // frame. If the monitor were shown too many bytes or the wrong ones, the comparison would
    // catch it, which zeros could hide.
    Bytes data(64);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(0x10 + i);
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.length));
        const Bytes shown(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(c.shown));

        vork::CanPortFrame out;
        out.id = 0x321;
        out.length = c.length;
        std::copy(data.begin(), data.end(), out.data);
        sink->kinds.clear();
        sink->bytes.clear();
        ASSERT_EQ(port.write(out), 0u);
        ASSERT_EQ(sink->kinds.size(), 1u);
        EXPECT_EQ(sink->kinds[0], 1);
        EXPECT_EQ(sink->bytes[0], shown) << "written";

        // Five bytes of length and identifier 0x321 plus eight of data give the 13 body bytes that
        // a record holds, so nothing is filled up or cut off.
        Bytes body { static_cast<std::uint8_t>(0x10 | c.length), 0x21, 0x03, 0, 0 };
        body.insert(body.end(), data.begin(), data.begin() + 8);
        feed(record(0xC1, body));
        sink->kinds.clear();
        sink->bytes.clear();
        vork::CanPortFrame in;
        ASSERT_EQ(port.read(&in, nullptr, 0), 0u);
        // The length is passed on as received, even 15; only the monitor's view is limited to 8.
        // Code that copies data by this length must apply its own limit.
        EXPECT_EQ(in.length, c.length);
        ASSERT_EQ(sink->kinds.size(), 1u);
        EXPECT_EQ(sink->kinds[0], 2);
        EXPECT_EQ(sink->bytes[0], shown) << "read";
    }
}

// The monitor sees each frame a PCAN port moves and each failure as an "ERROR" record; an empty
// receive queue is no failure.
TEST_F(PCanTest, MonitorSeesFramesAndFailures)
{
    const Bytes error { 'E', 'R', 'R', 'O', 'R' };
    struct Case
    {
        const char* name;
        bool write;
        std::uint32_t library; // the library's answer; 0 with a frame waiting for a read
        std::vector<std::uint16_t> kinds;
        Bytes shown;
    };
    // Kinds 1 and 2 are a written and a read frame, 7 and 8 a failed write and a failed read. Only
    // a status of exactly CanNoFrame counts as an empty queue: combined with bus off it is a
    // failure and must be recorded, so testing just that bit would be wrong.
    const Case cases[] = {
        { "frame read", false, 0, { 2 }, { 1, 2, 3 } },
        { "empty queue", false, vork::CanNoFrame, {}, {} },
        { "receive overrun", false, vork::CanReceiveOverrun, { 8 }, error },
        { "queue overrun", false, vork::CanQueueOverrun, { 8 }, error },
        { "illegal handle", false, vork::CanIllegalHandle, { 8 }, error },
        { "bus off", false, vork::CanBusOff, { 8 }, error },
        { "bus warning", false, vork::CanBusWarning, { 8 }, error },
        { "bus off, queue empty", false, vork::CanBusOff | vork::CanNoFrame, { 8 }, error },
        { "frame written", true, 0, { 1 }, { 9, 8 } },
        { "transmit queue full", true, vork::CanTransmitFull, { 7 }, error },
        { "bus off on a write", true, vork::CanBusOff, { 7 }, error },
        { "illegal handle on a write", true, vork::CanIllegalHandle, { 7 }, error },
    };
    vork::PCanPort port(0x51);
    ASSERT_EQ(port.open(500000), 0u);
    auto sink = std::make_shared<RecordingSink>();
    port.setSink(sink);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink->kinds.clear();
        sink->bytes.clear();
        if (c.write) {
            sim.call<void (*)(int)>("simWriteResult")(static_cast<int>(c.library));
            vork::CanPortFrame frame;
            frame.id = 0x100;
            frame.length = 2;
            frame.data[0] = 9;
            frame.data[1] = 8;
            EXPECT_EQ(port.write(frame), c.library);
        } else {
            // The answer is set for every case, since 0 also has to undo the failure of the case
            // before. A frame is pushed only with answer 0, so the failing cases leave nothing in
            // the queue for a later one.
            sim.call<void (*)(std::uint32_t)>("simReadFailure")(c.library);
            if (c.library == 0)
                sim.push(0x7, 0, vork::CanFrameStandard, 3, { 1, 2, 3 });
            vork::CanPortFrame frame;
            EXPECT_EQ(port.read(&frame, nullptr, 0), c.library);
        }
        // The whole list is compared, so a transfer reported twice fails just like one that is
        // missing.
        EXPECT_EQ(sink->kinds, c.kinds);
        if (!c.kinds.empty()) {
            ASSERT_EQ(sink->bytes.size(), 1u);
            EXPECT_EQ(sink->bytes[0], c.shown);
        }
    }
    sim.call<void (*)(std::uint32_t)>("simReadFailure")(0);
    sim.call<void (*)(int)>("simWriteResult")(0);
}

TEST_F(KantrelTest, ClosedPortRefuses)
{
    vork::KantrelCanPort port(0);
    vork::CanPortFrame frame;
    // Reading, writing and restarting a closed port give CanIllegalHandle, while status() on a
    // port that was never opened gives CanNoDriver. A device that is present but cannot be opened
    // has a status of its own, CanOpenFailed.
    EXPECT_EQ(port.read(&frame, nullptr, 0), vork::CanIllegalHandle);
    EXPECT_EQ(port.write(frame), vork::CanIllegalHandle);
    EXPECT_EQ(port.restart(), vork::CanIllegalHandle);
    EXPECT_FALSE(port.isOpen());
    device->openFails = true;
    EXPECT_EQ(port.open(500000), vork::CanOpenFailed);
}

TEST(CanPortUdpTest, DatagramsOfSentFrames)
{
    vork::CanPortFrame frame;
    frame.id = 0x123;
    frame.length = 2;
    frame.data[0] = 0xA;
    frame.data[1] = 0xB;
    // A datagram starts with the four letters, a version byte 0 and the number of records. Each
    // record has a type, a two-byte length with the low byte first, and its content. Here the
    // length is 6: four bytes of identifier word and two of data, 15 bytes in all.
    EXPECT_EQ(vork::CanPortUDP::buildDatagram(frame),
        (Bytes { 'v', 'C', 'A', 'N', 0, 1, 2, 6, 0, 0x23, 0x01, 0x00, 0x00, 0xA, 0xB }));
    // Skips the six header bytes and the three that begin the record. As the frames below have
    // length 0, just the identifier word is left.
    auto word = [](const vork::CanPortFrame& f) {
        const Bytes d = vork::CanPortUDP::buildDatagram(f);
        return Bytes(d.begin() + 9, d.end());
    };
    frame.length = 0;
    frame.type = vork::CanFrameRemote;
    // In this format bit 30 marks a remote frame and bit 31 an extended one, so the top byte 0x18
    // of the last identifier becomes 0x18 | 0x80 = 0x98. The Kantrel transmit record uses bit 29
    // for extended, so the two words are not interchangeable.
    EXPECT_EQ(word(frame), (Bytes { 0x23, 0x01, 0x00, 0x40 }));
    frame.id = 0x18FEF100;
    frame.type = vork::CanFrameExtended;
    EXPECT_EQ(word(frame), (Bytes { 0x00, 0xF1, 0xFE, 0x98 }));
}

TEST(CanPortUdpTest, ParsingReceivedDatagrams)
{
    struct Case
    {
        const char* name;
        Bytes datagram;
        bool accepted;
        std::size_t frames;
    };
    // An FD record is type 3 and has a flags byte between the identifier word and the data: 4 + 1
    // + 64 = 69. The second datagram announces 70, which would be 65 data bytes and more than a
    // frame may have.
    Bytes fd69 { 'v', 'C', 'A', 'N', 0, 1, 3, 69, 0, 0x01, 0, 0, 0, 0x05 };
    fd69.resize(fd69.size() + 64, 0x77);
    Bytes fd70 { 'v', 'C', 'A', 'N', 0, 1, 3, 70, 0, 0x01, 0, 0, 0, 0x05 };
    fd70.resize(fd70.size() + 65);
    // Records of an unknown type are skipped by their length, and the rest of the datagram still
    // counts. A fault in a known record rejects the datagram as a whole: in the last case the
    // first record is complete, yet no frame reaches the queue, because the second announces 8
    // bytes where one is left.
    const Case cases[] = {
        { "two records", { 'v', 'C', 'A', 'N', 0, 2, 2, 5, 0, 1, 0, 0, 0, 9, 2, 4, 0, 2, 0, 0, 0 }, true, 2 },
        { "version byte 1", { 'v', 'C', 'A', 'N', 1, 1, 2, 4, 0, 1, 0, 0, 0 }, false, 0 },
        { "bad header", { 'v', 'C', 'A', 'X', 0, 0 }, false, 0 },
        { "fd of 64 bytes", fd69, true, 1 },
        { "fd of 65 bytes", fd70, false, 0 },
        { "type 5 skipped", { 'v', 'C', 'A', 'N', 0, 2, 5, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 4, 0, 1, 0, 0, 0 },
            true, 1 },
        { "classic over 8", { 'v', 'C', 'A', 'N', 0, 1, 2, 13, 0, 1, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }, false, 0 },
        { "record past the end", { 'v', 'C', 'A', 'N', 0, 2, 2, 4, 0, 1, 0, 0, 0, 2, 8, 0, 1 }, false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::deque<vork::CanPortFrame> queue;
        EXPECT_EQ(vork::CanPortUDP::parseDatagram(c.datagram.data(), c.datagram.size(), queue), c.accepted);
        EXPECT_EQ(queue.size(), c.frames);
    }
    // The top byte 0xD8 is 0x18 with both the extended bit 0x80 and the remote bit 0x40. Remote
    // wins as the frame type, but unlike on the Kvaser port the identifier is not cut to 11 bits.
    const Bytes kinds { 'v', 'C', 'A', 'N', 0, 1, 2, 4, 0, 0x00, 0xF1, 0xFE, 0xD8 };
    std::deque<vork::CanPortFrame> queue;
    ASSERT_TRUE(vork::CanPortUDP::parseDatagram(kinds.data(), kinds.size(), queue));
    EXPECT_EQ(queue.front().type, vork::CanFrameRemote);
    EXPECT_EQ(queue.front().id, 0x18FEF100u) << "the remote frame keeps all 29 bits";
    queue.clear();
    ASSERT_TRUE(vork::CanPortUDP::parseDatagram(fd69.data(), fd69.size(), queue));
    EXPECT_EQ(queue.front().length, 64);
    EXPECT_EQ(queue.front().fdFlags, 5);
    EXPECT_EQ(queue.front().data[63], 0x77);
}

TEST(CanPortUdpTest, LoopbackRoundTrip)
{
    const int peer = ::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(peer, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port number is still 0, so the system picks a free one, and getsockname reads it back
    // for the port under test. A fixed number could collide with another program or a parallel
    // run.
    ASSERT_EQ(::bind(peer, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t size = sizeof address;
    ::getsockname(peer, reinterpret_cast<sockaddr*>(&address), &size);

    vork::CanPortUDP port("localhost", ntohs(address.sin_port));
    vork::CanPortFrame frame;
    EXPECT_EQ(port.read(&frame, nullptr, 0), vork::CanNoDriver) << "closed";
    ASSERT_EQ(port.open(500000), 0u);
    EXPECT_EQ(port.read(&frame, nullptr, 10), vork::CanNoFrame) << "nothing came within the time-out";

    frame.id = 0x123;
    frame.length = 2;
    ASSERT_EQ(port.write(frame), 0u);
    std::uint8_t buffer[64];
    sockaddr_in from {};
    socklen_t fromSize = sizeof from;
    pollfd p { peer, POLLIN, 0 };
    // Waiting here with a limit makes a lost datagram fail the test after five seconds; recvfrom
    // alone would block without end.
    ASSERT_EQ(::poll(&p, 1, 5000), 1);
    EXPECT_EQ(::recvfrom(peer, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromSize), 15);
    // The datagram must come from the socket that the port is bound to, because the reply below is
    // sent to this source address.
    EXPECT_EQ(ntohs(from.sin_port), port.boundPort());

    // One datagram with two records. The first read returns one frame and leaves the other in the
    // port's queue, which is why the second read succeeds with no waiting time.
    const Bytes reply { 'v', 'C', 'A', 'N', 0, 2, 2, 5, 0, 0x55, 0, 0, 0, 9, 2, 4, 0, 0x66, 0, 0, 0 };
    ::sendto(peer, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from), fromSize);
    ASSERT_EQ(port.read(&frame, nullptr, 5000), 0u);
    EXPECT_EQ(frame.id, 0x55u);
    EXPECT_EQ(frame.data[0], 9);
    ASSERT_EQ(port.read(&frame, nullptr, 0), 0u) << "the second record waited in the queue";
    EXPECT_EQ(frame.id, 0x66u);
    EXPECT_EQ(port.read(&frame, nullptr, 0), vork::CanNoFrame);
    ::close(peer);
}

// A port whose socket is descriptor 0 (started with standard input closed) works like any other:
// it sends, receives, flushes what waits and closes its socket.
TEST(CanPortUdpTest, APortOnDescriptorZeroWorks)
{
    const int peer = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(peer, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(peer, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t size = sizeof address;
    ::getsockname(peer, reinterpret_cast<sockaddr*>(&address), &size);

    // Standard input is closed only after the peer socket exists; in the other order the peer
    // would take descriptor 0 and the port would get another one.
    qor::testing::StandardInputClosed input;
    // The outcomes are collected here and checked only after descriptor 0 has been dealt with. The
    // starting values are ones that the checks reject, so a step that was skipped, for example
    // because no datagram arrived, shows up as a failure.
    struct Results
    {
        bool open = false, zero = false, stillOpen = true;
        std::uint16_t bound = 0;
        unsigned written = 99, flushed = 99, afterFlush = 99, status = 99, read = 99, closedRead = 0;
        std::uint32_t id = 0;
    } r;
    {
        vork::CanPortUDP port("localhost", ntohs(address.sin_port));
        const bool opened = port.open(500000) == 0u;
        // Descriptor 0 was closed before, so finding it open right after a successful open means
        // that the port took it.
        r.zero = opened && descriptorOpen(0);
        r.open = port.isOpen();
        r.bound = port.boundPort();
        vork::CanPortFrame frame;
        frame.id = 0x321;
        frame.length = 1;
        r.written = port.write(frame);
        std::uint8_t buffer[64];
        sockaddr_in from {};
        socklen_t fromSize = sizeof from;
        pollfd p { peer, POLLIN, 0 };
        if (::poll(&p, 1, 5000) == 1
            && ::recvfrom(peer, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromSize) > 0) {
            const Bytes reply { 'v', 'C', 'A', 'N', 0, 2, 2, 5, 0, 0x55, 0, 0, 0, 9, 2, 4, 0, 0x66, 0, 0, 0 };
            ::sendto(peer, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from), fromSize);
            ::usleep(100000); // let it arrive
            // Both frames of the reply are waiting by now. The flush has to drop them all, so the
            // read after it must find nothing.
            r.flushed = port.flush();
            r.afterFlush = port.read(&frame, nullptr, 0);
            ::sendto(peer, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from), fromSize);
            // Polls the port's own socket, which is descriptor 0, until the second reply is there.
            // Without this, the status and the read with no waiting time could run before the
            // datagram arrives.
            pollfd q { 0, POLLIN, 0 };
            ::poll(&q, 1, 5000);
            r.status = port.status();
            r.read = port.read(&frame, nullptr, 0);
            r.id = frame.id;
        }
        port.close();
        // Checked while the port object still exists, so it is close() and not the destructor that
        // has to give the descriptor back.
        r.stillOpen = descriptorOpen(0);
        r.closedRead = port.read(&frame, nullptr, 0);
    }
    input.takeBackZero();
    ::close(peer);

    // Comes first and ends the test on failure, since the results below say nothing about
    // descriptor 0 if the socket got another number.
    ASSERT_TRUE(r.zero) << "the socket took descriptor 0";
    EXPECT_TRUE(r.open);
    EXPECT_NE(r.bound, 0u);
    EXPECT_EQ(r.written, 0u);
    EXPECT_EQ(r.flushed, 0u);
    EXPECT_EQ(r.afterFlush, static_cast<unsigned>(vork::CanNoFrame)) << "the flush dropped what waited";
    EXPECT_EQ(r.status, 0u) << "a frame waits";
    EXPECT_EQ(r.read, 0u);
    EXPECT_EQ(r.id, 0x55u);
    EXPECT_FALSE(r.stillOpen) << "closing gives descriptor 0 back";
    EXPECT_EQ(r.closedRead, static_cast<unsigned>(vork::CanNoDriver));
}

TEST(CanPortUdpTest, UnresolvableHostIsRefused)
{
    // The top-level name "invalid" is reserved and never resolves, so the test does not depend on
    // the network it runs in.
    vork::CanPortUDP port("no-such-host.invalid");
    EXPECT_EQ(port.open(0), vork::CanResolveFailed);
    EXPECT_EQ(vork::CanPortUDP::resolveHost("localhost"), 0x7F000001u);
}

} // namespace
