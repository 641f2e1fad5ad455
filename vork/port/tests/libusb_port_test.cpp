/*
 * Runs LibUsbPort and readUsbString against a simulated USB bus, so that replies, short transfers
 * and failures can be scripted. The fixture installs a new bus as the USB backend before each test
 * and removes it afterwards. Tests set up simulated devices and then either plug them into the bus
 * and enumerate, or open a port on one directly. The device object stays shared between test and
 * port, so a test can queue replies or arm a failure after opening and then read back which
 * endpoints had their halt cleared.
 */
#include "vork/port/libusb_port.h"

#include "platform/usb/tests/sim_usb.h"
#include "vork/base/exception.h"

#include <gtest/gtest.h>

namespace {

using platform::usb::sim::SimBus;
using platform::usb::sim::SimDevice;

// Enumeration asks for this vendor; devices made with 0x9999 stand for another one.
constexpr std::uint16_t kVendor = 0x1234;

class LibUsbPortTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bus = std::make_shared<SimBus>();
        platform::usb::installBackend(bus);
    }
    void TearDown() override { platform::usb::installBackend(nullptr); }

    // The name doubles as the device path, so "1-1" gives the path "1-1" and the product "Product
    // 1-1". The manufacturer matches nothing that enumeration looks for, and no serial number is
    // set, so a test that needs either must set it.
    std::shared_ptr<SimDevice> device(std::uint16_t vendor, const std::string& name)
    {
        auto d = std::make_shared<SimDevice>(vendor, 0x0021, name);
        d->setManufacturer("Someone");
        d->setProduct("Product " + name);
        return d;
    }

    // The endpoints are set before opening. Bit 7 of a USB endpoint address marks the input
    // direction, so 0x82 is read from and 0x01 written to. The halt list is emptied after opening
    // so that tests see only what their own transfers cleared. The check is an EXPECT because an
    // ASSERT cannot be used in a function that returns a value.
    vork::RefCountedGuardedPtr<vork::LibUsbPort> openPort(const std::shared_ptr<SimDevice>& d)
    {
        vork::RefCountedGuardedPtr<vork::LibUsbPort> port(new vork::LibUsbPort);
        port->setReadEndpoint(0x82);
        port->setWriteEndpoint(0x01);
        EXPECT_EQ(port->open(d), 0u);
        d->haltsCleared.clear();
        return port;
    }

    std::shared_ptr<SimBus> bus;
};

// Devices 1-1, 1-2 and 1-6 are listed, in the order they were plugged in. A device qualifies by
// its vendor number or by an exact manufacturer string, so the trailing blank keeps 1-3 out.
TEST_F(LibUsbPortTest, EnumerateListsTheVendorsDevicesAndThoseOfTheMaker)
{
    auto own = device(kVendor, "1-1");
    own->setSerial("S42");
    auto maker = device(0x9999, "1-2");
    maker->setManufacturer("VORK Ltd.");
    auto makerLike = device(0x9999, "1-3");
    makerLike->setManufacturer("VORK Ltd. ");
    auto noProduct = device(kVendor, "1-4");
    // An unreadable product string drops the device, while a missing serial number, as on 1-6,
    // only leaves that field empty.
    noProduct->failString(2);
    auto closed = device(kVendor, "1-5");
    // A device that cannot be opened is passed over and does not end the enumeration.
    closed->openFails = true;
    auto noSerial = device(kVendor, "1-6");
    for (auto& d : { own, maker, makerLike, noProduct, closed, noSerial })
        bus->plug(d);

    const auto list = vork::LibUsbPort::enumerate(kVendor);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].path, vork::String("1-1"));
    EXPECT_EQ(list[0].serial, vork::String("S42"));
    EXPECT_EQ(list[0].product, vork::String("Product 1-1"));
    EXPECT_EQ(list[0].vendorId, kVendor);
    EXPECT_EQ(list[0].productId, 0x0021);
    EXPECT_EQ(list[1].path, vork::String("1-2"));
    EXPECT_EQ(list[2].path, vork::String("1-6"));
    EXPECT_TRUE(list[2].serial.empty());
}

TEST_F(LibUsbPortTest, EnumerateWithoutTheLibraryThrows)
{
    bus->present = false;
    EXPECT_FALSE(vork::LibUsbPort::isInstalled());
    try {
        vork::LibUsbPort::enumerate(kVendor);
        FAIL() << "no exception";
    } catch (const vork::LibUsbEnumException& e) {
        EXPECT_EQ(e.message(), vork::String("Libusb driver is not installed"));
    }
}

TEST_F(LibUsbPortTest, StringDescriptorLengthsFollowTheReply)
{
    auto d = device(kVendor, "1-1");
    // The first byte is the total length, the second the descriptor type, 3 for a string, and
    // UTF-16 units follow. Length 7 leaves five bytes of text, which is two whole units, so the
    // odd 'c' is dropped and "ab" remains.
    d->setRawString(5, { 7, 3, 'a', 0, 'b', 0, 'c' });
    d->setRawString(6, { 9, 3, 'a', 0 });       // claims more than came
    d->setRawString(7, { 4, 4, 'a', 0 });       // not a string descriptor
    bus->plug(d);
    auto handle = d->open();
    vork::String text;
    EXPECT_TRUE(vork::readUsbString(*handle, 5, 0x409, text));
    EXPECT_EQ(text, vork::String("ab"));
    EXPECT_FALSE(vork::readUsbString(*handle, 6, 0x409, text));
    EXPECT_FALSE(vork::readUsbString(*handle, 7, 0x409, text));
}

TEST_F(LibUsbPortTest, ReadTimingOutHalfWayIsIncompleteAndClearsTheHalt)
{
    auto d = device(kVendor, "1-1");
    bus->plug(d);
    auto port = openPort(d);
    // Only 10 of the 20 bytes asked for are queued. The status tells that something came, but the
    // count is set to 0, and the halt is cleared on the read endpoint alone.
    d->queueReply(std::vector<std::uint8_t>(10, 1));
    std::uint8_t buffer[20];
    std::uint32_t got = 99;
    vork::PortCanRunCheckerAlways always;
    EXPECT_EQ(port->readLocked(buffer, 20, got, always), vork::PortTimeout | vork::PortIncomplete);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(d->haltsCleared, std::vector<std::uint8_t> { 0x82 });
}

TEST_F(LibUsbPortTest, ReadsArriveInChunks)
{
    auto d = device(kVendor, "1-1");
    // Seven bytes then take three transfers of 3, 3 and 1, so the port has to go on reading and
    // move its place in the buffer; the last byte must land at index 6.
    d->readChunk = 3;
    bus->plug(d);
    auto port = openPort(d);
    d->queueReply({ 1, 2, 3, 4, 5, 6, 7 });
    std::uint8_t buffer[7] = {};
    std::uint32_t got = 0;
    vork::PortCanRunCheckerAlways always;
    EXPECT_EQ(port->readLocked(buffer, 7, got, always), 0u);
    EXPECT_EQ(got, 7u);
    EXPECT_EQ(buffer[6], 7);
}

// A checker that allows a set number of attempts.
class CountingChecker final : public vork::PortCanRunChecker
{
public:
    explicit CountingChecker(int allowed)
        : allowed_(allowed)
    {
    }
    // Answers yes for the set number of calls and no from then on: with 1 allowed, the first call
    // gives true and the second false.
    bool canRun() const override { return allowed_-- > 0; }

private:
    // Mutable because canRun() is const in the interface, yet each call has to use up an attempt.
    mutable int allowed_;
};

TEST_F(LibUsbPortTest, ReadStoppedByTheChecker)
{
    auto d = device(kVendor, "1-1");
    d->readChunk = 3;
    bus->plug(d);
    auto port = openPort(d);
    d->queueReply({ 1, 2, 3, 4, 5, 6 });
    std::uint8_t buffer[6];
    std::uint32_t got = 99;
    // The checker is asked before the first transfer, so with no attempts allowed nothing is taken
    // from the device, and the next read still finds the whole reply. That read gets one round of
    // 3 bytes and, unlike a read that timed out in a transfer, reports them in its count.
    EXPECT_EQ(port->read(buffer, 6, got, CountingChecker(0)), vork::PortTimeout);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(port->read(buffer, 6, got, CountingChecker(1)), vork::PortTimeout | vork::PortIncomplete);
    EXPECT_EQ(got, 3u);
}

TEST_F(LibUsbPortTest, FailedWriteClearsTheWriteHaltAndClosedPortsSayNotOpen)
{
    auto d = device(kVendor, "1-1");
    bus->plug(d);
    auto port = openPort(d);
    // Counted from the transfers made so far, so the next one fails however many the opening took.
    d->failTransfer = d->transfers + 1;
    std::uint32_t written = 7;
    EXPECT_EQ(port->write("abc", 3, written), vork::PortIoError);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(d->haltsCleared, std::vector<std::uint8_t> { 0x01 });
    port->close();
    EXPECT_EQ(port->write("abc", 3, written), vork::PortNotOpen);
    std::uint8_t b;
    std::uint32_t got;
    EXPECT_EQ(port->read(&b, 1, got, vork::PortCanRunCheckerAlways()), vork::PortNotOpen);
}

// The two failures come at different stages and give different statuses: refusing to open is
// PortOpenFailed, while a device that opens but cannot be claimed is PortIoError. The port stays
// closed after both, and the same object can be tried again.
TEST_F(LibUsbPortTest, OpenFailures)
{
    auto refused = device(kVendor, "1-1");
    refused->openFails = true;
    auto unclaimable = device(kVendor, "1-2");
    unclaimable->claimFails = true;
    vork::RefCountedGuardedPtr<vork::LibUsbPort> port(new vork::LibUsbPort);
    EXPECT_EQ(port->open(refused), vork::PortOpenFailed);
    EXPECT_EQ(port->open(unclaimable), vork::PortIoError);
    EXPECT_FALSE(port->isOpen());
}

} // namespace
