/*
 * Exercises the two serial port kinds through the calls they share: reading, writing, line
 * operations and settings. SerialPort is attached to the slave end of a real pseudo terminal, and
 * the test plays the remote side on the master end. FtdiPort runs on a simulated library that
 * records each device call by name and can be told to fail one. The two differ in places that the
 * tests pin down, such as which line operations they accept and what they return when closed.
 */
#include "vork/port/serial_port.h"

#include "platform/usb/tests/sim_ftdi.h"
#include "vork/base/exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

using platform::usb::sim::SimFtdi;
using platform::usb::sim::SimFtdiDevice;

TEST(SerialPortBase, ByteTime)
{
    // The settings hold codes, not plain numbers: data bits 0, 2 and 3 mean 5, 7 and 8, and stop
    // bits 0, 1 and 2 mean 1, 1.5 and 2.
    struct Case
    {
        const char* name;
        std::uint32_t baud, dataBits, parity, stopBits;
        double expected;
    };
    // The time is in milliseconds and counts the start bit, data bits, parity bit and stop bits.
    // 7E2 is 1 + 7 + 1 + 2 = 11 bits, which is 11 ms at 1000 baud. 5N1.5 would be 7.5 bits but is
    // expected as 8, so the half bit counts as a whole one. Baud rate 0 gives 0 and not a division
    // by zero.
    const Case cases[] = {
        { "8N1 at 19200", 19200, 3, 0, 0, 10 * 1000.0 / 19200 },
        { "8N1 at 2000", 2000, 3, 0, 0, 5 },
        { "7E2 at 1000", 1000, 2, 2, 2, 11 },
        { "5N1.5 at 1000", 1000, 0, 0, 1, 8 },
        { "baud rate 0", 0, 3, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vork::SerialSettings s;
        s.baudRate = c.baud;
        s.dataBits = c.dataBits;
        s.parity = c.parity;
        s.stopBits = c.stopBits;
        vork::RefCountedGuardedPtr<vork::SerialPort> port(new vork::SerialPort(s));
        EXPECT_DOUBLE_EQ(port->byteTime(), c.expected);
    }
}

// A connected terminal pair: what is written to the master arrives as input on the slave, and the
// other way round. Tests hand the slave to a port through attach(), and the destructor closes only
// the master.
class PseudoTerminal
{
public:
    PseudoTerminal()
    {
        // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process.
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        ::grantpt(master);
        ::unlockpt(master);
        // The slave can be opened only once grantpt and unlockpt have been called on the master. A
        // failure leaves -1 here, which most tests check before they attach.
        slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    }
    ~PseudoTerminal() { ::close(master); }
    int master = -1;
    int slave = -1;
};

TEST(SerialPort, TransfersOverAPseudoTerminal)
{
    PseudoTerminal pty;
    ASSERT_GE(pty.slave, 0);
    vork::SerialSettings s;
    s.baudRate = 115200;
    // Kept short because the last read of this test has to wait it out.
    s.readTimeoutConstant = 100;
    vork::RefCountedGuardedPtr<vork::SerialPort> port(new vork::SerialPort(s));
    std::uint32_t n = 0;
    EXPECT_EQ(port->write("x", 1, n), vork::PortNotOpen);
    ASSERT_EQ(port->attach(pty.slave), 0u);

    // There is no newline in the data, so it can be read only if the port has taken the terminal
    // out of its line by line mode.
    ASSERT_EQ(::write(pty.master, "hello", 5), 5);
    std::vector<std::uint8_t> array { '>' };
    vork::PortCanRunCheckerAlways always;
    EXPECT_EQ(port->readAppend(array, 5, always), 0u);
    EXPECT_EQ(std::string(array.begin(), array.end()), ">hello");

    EXPECT_EQ(port->writeAll({ 'o', 'k' }), 0u);
    char back[2] = {};
    ASSERT_EQ(::read(pty.master, back, 2), 2);
    EXPECT_EQ(std::string(back, 2), "ok");

    // Nothing more comes: the read times out with what arrived.
    ASSERT_EQ(::write(pty.master, "ab", 2), 2);
    std::uint8_t buffer[4];
    std::uint32_t got = 9;
    // Two of four bytes came, but they show only in the incomplete flag; the count goes from 9 to
    // 0. A read stopped by its checker, tested further down, does report its bytes.
    EXPECT_EQ(port->readLocked(buffer, 4, got, always), vork::PortTimeout | vork::PortIncomplete);
    EXPECT_EQ(got, 0u);

    port->close();
    EXPECT_EQ(port->read(buffer, 1, got, always), vork::PortNotOpen);
}

// Lets a read run a number of rounds, then stops it.
class RoundsChecker final : public vork::PortCanRunChecker
{
public:
    explicit RoundsChecker(int rounds)
        : rounds_(rounds)
    {
    }
    // Gives true for the set number of calls and false afterwards. The counter is mutable because
    // the interface makes this method const.
    bool canRun() const override { return rounds_-- > 0; }

private:
    mutable int rounds_;
};

// Keeps the kind and the first byte range of each record, copied because the range is only a
// pointer into the caller's data.
class SerialSink final : public vork::PortMonitorSink
{
public:
    std::vector<std::uint16_t> kinds;
    std::vector<std::string> bytes;
    void transfer(const vork::PortTransferRecord& record,
        const std::vector<std::pair<const std::uint8_t*, std::size_t>>& ranges) override
    {
        kinds.push_back(record.kind);
        bytes.emplace_back(reinterpret_cast<const char*>(ranges.at(0).first), ranges.at(0).second);
    }
};

// A read stopped by its caller ends as timed out, incomplete when some bytes came, and keeps them.
TEST(SerialPort, AStoppedReadKeepsWhatCame)
{
    const struct
    {
        const char* name;
        int rounds;
        std::uint32_t got;
        vork::PortStatus status;
    } cases[] = {
        { "stopped at once", 0, 0, vork::PortTimeout },
        { "stopped after a round", 1, 2, vork::PortTimeout | vork::PortIncomplete },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PseudoTerminal pty;
        ASSERT_GE(pty.slave, 0);
        vork::SerialSettings s;
        s.baudRate = 115200;
        // Long enough that the checker ends the read and not the timeout.
        s.readTimeoutConstant = 2000;
        vork::RefCountedGuardedPtr<vork::SerialPort> port(new vork::SerialPort(s));
        ASSERT_EQ(port->attach(pty.slave), 0u);
        auto sink = std::make_shared<SerialSink>();
        port->setSink(sink);
        // Written before the read starts, so that the first round already finds both bytes; the
        // second question to the checker then stops the read at 2 of 4.
        ASSERT_EQ(::write(pty.master, "ab", 2), 2);
        std::uint8_t buffer[4] = {};
        std::uint32_t got = 9;
        const RoundsChecker checker(c.rounds);
        EXPECT_EQ(port->read(buffer, 4, got, checker), c.status);
        EXPECT_EQ(got, c.got);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer), c.got), std::string("ab", c.got));
        // Although the two bytes are kept for the caller, the sink gets a single record of a
        // failed read with the text "ERROR" and not the bytes.
        EXPECT_EQ(sink->kinds, std::vector<std::uint16_t> { 8 }) << "a failed read";
        EXPECT_EQ(sink->bytes, std::vector<std::string> { "ERROR" });
    }
}

// The line operations on a pseudo terminal, which has a break and output flow but no modem lines:
// 0 and 3 clear and set the break, 1 2 4 5 the modem lines, 6 and 7 stop and restart the output.
TEST(SerialPort, LineOperationsReachTheTerminal)
{
    PseudoTerminal pty;
    ASSERT_GE(pty.slave, 0);
    vork::SerialSettings s;
    s.baudRate = 115200;
    vork::RefCountedGuardedPtr<vork::SerialPort> port(new vork::SerialPort(s));
    // A closed SerialPort answers PortIoError here, where a closed FtdiPort answers PortNotOpen.
    // Operation 8 lies past the last known one and is refused in both states.
    for (std::uint32_t operation = 0; operation < 9; ++operation)
        EXPECT_EQ(port->setLine(operation), vork::PortIoError) << "closed: " << operation;
    ASSERT_EQ(port->attach(pty.slave), 0u);
    // Indexed by operation number: 0, 3, 6 and 7 succeed, the rest fail.
    const vork::PortStatus expected[] = { 0, vork::PortIoError, vork::PortIoError, 0, vork::PortIoError,
        vork::PortIoError, 0, 0, vork::PortIoError };
    for (std::uint32_t operation = 0; operation < 9; ++operation)
        EXPECT_EQ(port->setLine(operation), expected[operation]) << operation;
    EXPECT_EQ(port->modemStatus(), 0u) << "no modem lines";

    // Returns what the port has sent, waiting up to 200 ms for it, or an empty string if nothing
    // came. The check that nothing arrived therefore takes the full wait.
    const auto arrived = [&] {
        pollfd p { pty.master, POLLIN, 0 };
        if (::poll(&p, 1, 200) <= 0)
            return std::string();
        char buffer[8];
        const ssize_t n = ::read(pty.master, buffer, sizeof buffer);
        return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
    };
    // Without blocking, a write to stopped output is refused instead of waiting.
    ASSERT_EQ(::fcntl(pty.slave, F_SETFL, ::fcntl(pty.slave, F_GETFL) | O_NONBLOCK), 0);
    ASSERT_EQ(port->setLine(6), 0u);
    std::uint32_t written = 9;
    // Only the error bit is tested, so other bits in the status do not matter here.
    EXPECT_EQ(port->write("x", 1, written) & vork::PortIoError, vork::PortIoError) << "output stopped";
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(arrived(), "");
    ASSERT_EQ(port->setLine(7), 0u);
    // The refused "x" was not queued anywhere, so after the restart "y" has to arrive alone.
    EXPECT_EQ(port->write("y", 1, written), 0u);
    EXPECT_EQ(written, 1u);
    EXPECT_EQ(arrived(), "y") << "output restarted";
    port->close();
    EXPECT_EQ(port->modemStatus(), 0u);
}

// The line settings reach the terminal: parity, stop bits and flow control, clearing what the
// settings before set. (A pseudo terminal keeps these bits but forces eight data bits and no parity
// enable, so those are not read back; it also refuses mark or space parity set twice, so each row
// gets a terminal of its own.)
TEST(SerialPort, LineSettingsReachTheTerminal)
{
    struct Case
    {
        const char* name;
        std::uint32_t parity, stopBits, flowControl;
        tcflag_t cflag; // of PARODD, CMSPAR, CSTOPB, CRTSCTS
        tcflag_t iflag; // of INPCK, IXON, IXOFF
    };
    // Codes outside the known range fall back and are not refused: stop bits 3 act as one, flow
    // control 3 as none, and parity 6 sets no parity mode but still turns input checking on.
    const Case cases[] = {
        { "none", 0, 0, 0, 0, 0 },
        { "one and a half stop bits", 0, 1, 0, CSTOPB, 0 },
        { "two stop bits", 0, 2, 0, CSTOPB, 0 },
        { "unknown stop bits are one", 0, 3, 0, 0, 0 },
        { "odd", 1, 0, 0, PARODD, INPCK },
        { "even", 2, 0, 0, 0, INPCK },
        { "mark", 3, 0, 0, PARODD | CMSPAR, INPCK },
        { "space", 4, 0, 0, CMSPAR, INPCK },
        { "space ignoring errors", 5, 0, 0, CMSPAR, INPCK },
        { "unknown parity checks input", 6, 0, 0, 0, INPCK },
        { "CTS/RTS", 0, 0, 1, CRTSCTS, 0 },
        { "XON/XOFF", 0, 0, 2, 0, IXON | IXOFF },
        { "unknown flow control is none", 0, 0, 3, 0, 0 },
        { "all at once", 2, 1, 2, CSTOPB, INPCK | IXON | IXOFF },
    };
    // Between them these two rows switch on PARODD, CSTOPB, CRTSCTS, INPCK, IXON and IXOFF, so a
    // flag that configure() failed to clear would show in the "none" row. The last two fields are
    // not used here.
    const Case before[] = {
        { "after odd, two stop bits, CTS/RTS", 1, 2, 1, 0, 0 },
        { "after even, XON/XOFF", 2, 0, 2, 0, 0 },
    };
    for (const Case& b : before) {
        SCOPED_TRACE(b.name);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            PseudoTerminal pty;
            ASSERT_GE(pty.slave, 0);
            vork::SerialSettings s;
            s.baudRate = 9600;
            s.parity = b.parity;
            s.stopBits = b.stopBits;
            s.flowControl = b.flowControl;
            vork::RefCountedGuardedPtr<vork::SerialPort> port(new vork::SerialPort(s));
            ASSERT_EQ(port->attach(pty.slave), 0u);
            s.parity = c.parity;
            s.stopBits = c.stopBits;
            s.flowControl = c.flowControl;
            // The second set of settings goes to a port that is already open, on top of what
            // attach() applied.
            ASSERT_EQ(port->configure(s), 0u);
            termios t {};
            ASSERT_EQ(::tcgetattr(pty.slave, &t), 0);
            EXPECT_EQ(t.c_cflag & (PARODD | CMSPAR | CSTOPB | CRTSCTS), c.cflag);
            EXPECT_EQ(t.c_iflag & (INPCK | IXON | IXOFF), c.iflag);
            EXPECT_EQ(::cfgetospeed(&t), speed_t(B9600));
        }
    }
}

TEST(SerialPort, UnsupportedBaudRateIsRefused)
{
    PseudoTerminal pty;
    vork::SerialSettings s;
    // There is no termios speed constant for this rate. The constructor accepts the settings, and
    // the refusal comes when attach() applies them, leaving the port closed.
    s.baudRate = 12345;
    vork::RefCountedGuardedPtr<vork::SerialPort> port(new vork::SerialPort(s));
    EXPECT_EQ(port->attach(pty.slave), vork::PortSettingsFailed);
    EXPECT_FALSE(port->isOpen());
}

// Installs a simulated library with one device before each test and removes it afterwards. Tests
// change the settings first and then build a port from them, and they watch the device through the
// shared pointer.
class FtdiPortTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        library = std::make_shared<SimFtdi>();
        device = std::make_shared<SimFtdiDevice>();
        device->entry = { "FT123", "USB Serial" };
        library->devices.push_back(device);
        platform::usb::installFtdiLibrary(library);
        settings.baudRate = 500000;
    }
    void TearDown() override { platform::usb::installFtdiLibrary(nullptr); }

    // Tells whether the device has recorded a call of this name since its list was last cleared.
    bool called(const char* name) const
    {
        return std::find(device->calls.begin(), device->calls.end(), name) != device->calls.end();
    }

    std::shared_ptr<SimFtdi> library;
    std::shared_ptr<SimFtdiDevice> device;
    vork::SerialSettings settings;
};

TEST_F(FtdiPortTest, EnumerateAndOpen)
{
    const auto devices = vork::FtdiPort::enumerate();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].index, 0);
    EXPECT_EQ(devices[0].description, vork::String("USB Serial"));
    EXPECT_EQ(devices[0].serialNumber, "FT123");

    vork::RefCountedGuardedPtr<vork::FtdiPort> port(new vork::FtdiPort(settings));
    ASSERT_EQ(port->openByIndex(0), 0u);
    EXPECT_TRUE(called("setLatencyTimer"));
    EXPECT_EQ(port->eepromVendorId(), 0x0403);
    // Only index 0 exists. The failed attempt also gives up the device opened before, so the port
    // ends closed and does not keep the old connection.
    EXPECT_EQ(port->openByIndex(3), vork::PortNotOpen);
    EXPECT_FALSE(port->isOpen());

    library->listFails = true;
    try {
        vork::FtdiPort::enumerate();
        FAIL();
    } catch (const vork::FtdiEnumException& e) {
        EXPECT_EQ(e.message(), vork::String("Failed to enumerate ftdi devices"));
    }
}

TEST_F(FtdiPortTest, FlowControlIsRefusedAfterLineAndBaudRate)
{
    // Data characteristics and baud rate are set first, and then flow control 1 is refused without
    // asking the device. The failure has to close the device again, or it would remain held by a
    // port that reports an error.
    settings.flowControl = 1;
    vork::RefCountedGuardedPtr<vork::FtdiPort> port(new vork::FtdiPort(settings));
    EXPECT_EQ(port->openByIndex(0), vork::PortSettingsFailed);
    EXPECT_TRUE(called("setDataCharacteristics"));
    EXPECT_TRUE(called("setBaudRate"));
    EXPECT_FALSE(called("setFlowControl"));
    EXPECT_FALSE(device->open);
}

TEST_F(FtdiPortTest, BaudRateZeroDoesNotTouchTheDevice)
{
    // The rate is checked before anything is opened, so the call list stays empty.
    settings.baudRate = 0;
    vork::RefCountedGuardedPtr<vork::FtdiPort> port(new vork::FtdiPort(settings));
    EXPECT_EQ(port->openByIndex(0), vork::PortSettingsFailed);
    EXPECT_TRUE(device->calls.empty());
}

TEST_F(FtdiPortTest, TransfersAndLines)
{
    // With this setting RTS is raised and lowered again after the write, in the order the call
    // list below shows, even though the device took only 2 of 3 bytes.
    settings.toggleRts = 1;
    vork::RefCountedGuardedPtr<vork::FtdiPort> port(new vork::FtdiPort(settings));
    ASSERT_EQ(port->openByIndex(0), 0u);
    // Drops the calls made while opening, so that the comparison below sees only the write.
    device->calls.clear();

    device->writeLimit = 2;
    std::uint32_t written = 0;
    EXPECT_EQ(port->write("abc", 3, written), vork::PortIncomplete);
    EXPECT_EQ(written, 2u);
    EXPECT_EQ(device->calls, (std::vector<std::string> { "write", "setRts", "clearRts" }));

    // Two of four bytes come. The status is the same as for a SerialPort read that times out, but
    // here the count keeps the 2 bytes.
    device->toRead = { 1, 2 };
    std::uint8_t buffer[4];
    std::uint32_t got = 0;
    vork::PortCanRunCheckerAlways always;
    EXPECT_EQ(port->read(buffer, 4, got, always), vork::PortTimeout | vork::PortIncomplete);
    EXPECT_EQ(got, 2u);
    device->toRead = { 1, 2, 3, 4 };
    EXPECT_EQ(port->read(buffer, 4, got, always), 0u);
    EXPECT_EQ(got, 4u);
    // A failing read returns a count of 0 and also empties the device's input, so bytes left from
    // the broken transfer cannot be taken for the start of the next reply.
    device->failing.insert("read");
    device->toRead = { 1 };
    EXPECT_EQ(port->read(buffer, 1, got, always), vork::PortIoError);
    EXPECT_EQ(got, 0u);
    EXPECT_TRUE(device->toRead.empty()); // purged

    EXPECT_EQ(port->setLine(6), vork::PortIoError);
    EXPECT_EQ(port->setLine(4), 0u);
    // Only the upper four bits are passed on: 0x3F becomes 0x30.
    device->modemBits = 0x3F;
    EXPECT_EQ(port->modemStatus(), 0x30u);
    port->close();
    EXPECT_EQ(port->setLine(4), vork::PortNotOpen);
    EXPECT_EQ(port->modemStatus(), 0u);
}

TEST_F(FtdiPortTest, LineOperationsAndReadTimeoutReachTheDevice)
{
    vork::RefCountedGuardedPtr<vork::FtdiPort> port(new vork::FtdiPort(settings));
    EXPECT_EQ(port->setReadTimeout(50), vork::PortTimeoutsFailed) << "closed";
    ASSERT_EQ(port->openByIndex(0), 0u);
    // Indexed by operation number, 0 to 5.
    const char* calls[] = { "clearBreak", "clearDtr", "clearRts", "setBreak", "setDtr", "setRts" };
    for (std::uint32_t operation = 0; operation < 6; ++operation) {
        device->calls.clear();
        EXPECT_EQ(port->setLine(operation), 0u) << operation;
        EXPECT_EQ(device->calls, std::vector<std::string> { calls[operation] }) << operation;
        // Each operation is tried once working and once failing. The marked names stay in the set,
        // but that does not disturb later rounds because each operation makes a different call.
        device->failing.insert(calls[operation]);
        EXPECT_EQ(port->setLine(operation), vork::PortIoError) << operation;
    }
    // Operations 6 and 7, which stop and restart output on a SerialPort, are refused here like the
    // unknown 8, and no device call is made.
    for (std::uint32_t operation : { 6u, 7u, 8u }) {
        device->calls.clear();
        EXPECT_EQ(port->setLine(operation), vork::PortIoError) << operation;
        EXPECT_TRUE(device->calls.empty()) << operation;
    }
    device->calls.clear();
    EXPECT_EQ(port->setReadTimeout(50), 0u);
    EXPECT_EQ(device->calls, std::vector<std::string> { "setTimeouts" });
    // A device error gives the same PortTimeoutsFailed as the closed port at the start of the
    // test.
    device->failing.insert("setTimeouts");
    EXPECT_EQ(port->setReadTimeout(60), vork::PortTimeoutsFailed);
}

} // namespace
