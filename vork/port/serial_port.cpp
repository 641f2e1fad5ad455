/*
 * Drives two kinds of serial line from one settings structure: a terminal device handed over as an
 * open descriptor, and an FTDI converter opened by its position in the device list. Opening stores
 * the handle and then runs configure, and a refusal there closes the port again. Reads combine the
 * port status with timeout and error bits and purge the input when they fail. Writes end with an
 * RTS pulse if toggling was enabled by a successful open.
 */
#include "vork/port/serial_port.h"

#include "platform/usb/ftdi.h"
#include "vork/base/exception.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace vork {

// Shared

double SerialPortBase::byteTime()
{
    // A rate of 0 would divide by zero below.
    if (settings_.baudRate == 0)
        return 0;
    // Data bit codes 0 to 3 stand for 5 to 8 bits, and this sum already includes the start bit.
    // The last increment adds the first stop bit. Code 3 without parity and with stop code 0 makes
    // 9 + 1 = 10 bits, about 1.04 ms at 9600 baud.
    int bits = settings_.dataBits <= 2 ? int(settings_.dataBits) + 6 : 9;
    if (settings_.parity != 0)
        ++bits;
    if (settings_.stopBits != 0)
        ++bits;
    ++bits;
    return bits * 1000.0 / settings_.baudRate;
}

void SerialPortBase::pulseRts()
{
    // With flow control on, RTS belongs to the handshake and is left alone. Operation 5 raises the
    // line and 2 drops it.
    if (activeToggleRts_ != 0 && settings_.flowControl == 0) {
        setLine(5);
        setLine(2);
    }
}

// Both configure methods give parity codes 4 and 5 the same line setting; this mask is where they
// differ.
std::uint32_t SerialPortBase::errorMaskFor(const SerialSettings& settings)
{
    // Parity code 5 ignores parity errors (bit 0x4).
    return settings.parity == 5 ? ~std::uint32_t(0x4) : 0xFFFFFFFF;
}

// Terminal devices

namespace {

// termios takes coded speeds, so only rates with a constant in the table are accepted. On any
// other rate out is left untouched.
bool baudConstant(std::uint32_t baud, speed_t& out)
{
    static const std::pair<std::uint32_t, speed_t> rates[] = { { 50, B50 }, { 75, B75 }, { 110, B110 },
        { 134, B134 }, { 150, B150 }, { 200, B200 }, { 300, B300 }, { 600, B600 }, { 1200, B1200 },
        { 1800, B1800 }, { 2400, B2400 }, { 4800, B4800 }, { 9600, B9600 }, { 19200, B19200 }, { 38400, B38400 },
        { 57600, B57600 }, { 115200, B115200 }, { 230400, B230400 }, { 460800, B460800 }, { 500000, B500000 },
        { 921600, B921600 }, { 1000000, B1000000 }, { 2000000, B2000000 } };
    for (const auto& [rate, constant] : rates)
        if (rate == baud) {
            out = constant;
            return true;
        }
    return false;
}

} // namespace

SerialPort::SerialPort(const SerialSettings& settings)
    : SerialPortBase(settings)
{
}

SerialPort::~SerialPort()
{
    close();
}

// The port takes over the descriptor and closes it even when configure refuses, so the caller must
// not close it. It must not be the one already held, as that is closed first.
PortStatus SerialPort::attach(int descriptor)
{
    std::lock_guard<std::recursive_mutex> hold(portLock_);
    close();
    fd_ = descriptor;
    const PortStatus result = configure(settings_);
    if (result != 0)
        close();
    else
        activeToggleRts_ = settings_.toggleRts;
    return result;
}

void SerialPort::close()
{
    std::lock_guard<std::recursive_mutex> hold(portLock_);
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool SerialPort::isOpen()
{
    return fd_ >= 0;
}

PortStatus SerialPort::inputStatus(std::uint32_t& count)
{
    count = 0;
    if (!isOpen())
        return PortNotOpen;
    int waiting = 0;
    // A failed query leaves the count at 0 and still returns success.
    if (::ioctl(fd_, FIONREAD, &waiting) == 0 && waiting > 0)
        count = std::uint32_t(waiting);
    // The terminal layer reports no line error bits, so errorMask_ has nothing to mask here.
    return 0;
}

void SerialPort::purgeInput()
{
    if (isOpen())
        ::tcflush(fd_, TCIFLUSH);
}

PortStatus SerialPort::read(void* destination, std::uint32_t count, std::uint32_t& countRead,
    const PortCanRunChecker& checker)
{
    countRead = 0;
    if (!isOpen())
        return PortNotOpen;
    auto* out = static_cast<std::uint8_t*>(destination);
    std::uint32_t received = 0;
    bool lastFailed = false;
    PortStatus result = 0;
    while (received < count) {
        // A stop by the checker hands back the bytes so far in countRead, unlike the failure path
        // below.
        if (!checker.canRun()) {
            result = lastFailed ? PortIoError : (PortTimeout | (received > 0 ? PortIncomplete : 0));
            report(1, destination, received, result);
            countRead = received;
            return result;
        }
        pollfd p { fd_, POLLIN, 0 };
        // The wait shrinks with the bytes still missing: a constant of 100 and a multiplier of 2
        // give 120 ms for 10 bytes, then 112 ms once 4 have come. Each pass starts a new wait, so
        // a whole read can last longer than one.
        const int wait = int(settings_.readTimeoutConstant + settings_.readTimeoutMultiplier * (count - received));
        ssize_t n = 0;
        // When poll times out or fails, n stays 0 and the pass counts as a timeout.
        if (::poll(&p, 1, wait) > 0)
            n = ::read(fd_, out + received, count - received);
        lastFailed = n < 0;
        if (n > 0)
            received += std::uint32_t(n);
        result = status();
        if (n <= 0)
            result |= n < 0 ? PortIoError : PortTimeout;
        if (result != 0) {
            if (received > 0)
                result |= PortIncomplete;
            // The partial bytes are given up: if 4 of 10 arrive and the line goes silent, the
            // status is 0x81000000 and countRead stays 0.
            purgeInput();
            report(1, destination, 0, result);
            return result;
        }
    }
    report(1, destination, count, 0);
    countRead = count;
    return 0;
}

PortStatus SerialPort::write(const void* bytes, std::uint32_t count, std::uint32_t& written)
{
    written = 0;
    if (!isOpen())
        return PortNotOpen;
    // A single call is made, and a short write returns 0 with the smaller count in written.
    // writeAll turns that into PortIncomplete.
    const ssize_t n = ::write(fd_, bytes, count);
    PortStatus result = 0;
    if (n < 0)
        result = status() | PortIoError; // a refused write is never a success
    else
        written = std::uint32_t(n);
    report(0, bytes, written, result);
    pulseRts();
    return result;
}

PortStatus SerialPort::configure(const SerialSettings& settings)
{
    if (!isOpen())
        return PortNotOpen;
    // The settings are stored before any step can fail, so after a refusal they hold what was
    // asked for, not what the line runs at.
    settings_ = settings;
    errorMask_ = errorMaskFor(settings);
    termios t {};
    // The current attributes are the base. Raw mode is applied to them first because it resets
    // character size and parity, which would undo the choices below.
    if (::tcgetattr(fd_, &t) != 0)
        return PortSettingsFailed;
    ::cfmakeraw(&t);
    speed_t speed = B0;
    if (!baudConstant(settings.baudRate, speed))
        return PortSettingsFailed;
    ::cfsetispeed(&t, speed);
    ::cfsetospeed(&t, speed);
    static const tcflag_t sizes[] = { CS5, CS6, CS7, CS8 };
    // CREAD enables the receiver, and CLOCAL makes the line ignore the carrier signal.
    t.c_cflag = (t.c_cflag & ~CSIZE) | sizes[settings.dataBits <= 3 ? settings.dataBits : 3] | CREAD | CLOCAL;
    // Flags left by an earlier user of the device are cleared, so only what the settings ask for
    // is switched on below.
    t.c_cflag &= ~(PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    t.c_iflag &= ~(INPCK | IXON | IXOFF);
    // Code 1 is odd and 2 even. CMSPAR makes the parity bit constant: mark together with PARODD
    // (3), space without it (4 and 5).
    switch (settings.parity) {
    case 1: t.c_cflag |= PARENB | PARODD; break;
    case 2: t.c_cflag |= PARENB; break;
    case 3: t.c_cflag |= PARENB | PARODD | CMSPAR; break;
    case 4:
    case 5: t.c_cflag |= PARENB | CMSPAR; break;
    default: break;
    }
    if (settings.parity != 0)
        t.c_iflag |= INPCK;
    // termios has no setting for one and a half stop bits, so codes 1 and 2 both give two.
    if (settings.stopBits == 1 || settings.stopBits == 2)
        t.c_cflag |= CSTOPB;
    if (settings.flowControl == 1)
        t.c_cflag |= CRTSCTS;
    else if (settings.flowControl == 2)
        t.c_iflag |= IXON | IXOFF;
    // With both at 0 a read returns at once with what is there, which leaves all waiting to poll
    // in read.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (::tcsetattr(fd_, TCSANOW, &t) != 0)
        return PortSettingsFailed;
    return 0;
}

PortStatus SerialPort::setReadTimeout(std::uint32_t milliseconds)
{
    settings_.readTimeoutConstant = milliseconds;
    return 0; // every read waits by the stored settings
}

PortStatus SerialPort::setLine(std::uint32_t operation)
{
    if (!isOpen())
        return PortIoError;
    int rc = -1;
    int bits = 0;
    // TIOCMBIC and TIOCMBIS change only the line named in bits, so DTR and RTS do not disturb each
    // other. An unknown operation leaves rc at -1 and returns PortIoError.
    switch (operation) {
    case 0: rc = ::ioctl(fd_, TIOCCBRK); break;
    case 1: bits = TIOCM_DTR, rc = ::ioctl(fd_, TIOCMBIC, &bits); break;
    case 2: bits = TIOCM_RTS, rc = ::ioctl(fd_, TIOCMBIC, &bits); break;
    case 3: rc = ::ioctl(fd_, TIOCSBRK); break;
    case 4: bits = TIOCM_DTR, rc = ::ioctl(fd_, TIOCMBIS, &bits); break;
    case 5: bits = TIOCM_RTS, rc = ::ioctl(fd_, TIOCMBIS, &bits); break;
    case 6: rc = ::tcflow(fd_, TCOOFF); break;
    case 7: rc = ::tcflow(fd_, TCOON); break;
    default: break;
    }
    return rc == 0 ? 0 : PortIoError;
}

std::uint32_t SerialPort::modemStatus()
{
    int bits = 0;
    // A closed port or failed query gives 0, the same as no line being active.
    if (!isOpen() || ::ioctl(fd_, TIOCMGET, &bits) != 0)
        return 0;
    return (bits & TIOCM_CTS ? ModemCts : 0) | (bits & TIOCM_DSR ? ModemDsr : 0) | (bits & TIOCM_RI ? ModemRing : 0)
        | (bits & TIOCM_CD ? ModemReceiveLine : 0);
}

// FTDI converters

FtdiPort::FtdiPort(const SerialSettings& settings)
    : SerialPortBase(settings)
{
}

FtdiPort::~FtdiPort()
{
    close();
}

bool FtdiPort::isInstalled()
{
    return platform::usb::ftdiLibrary()->present();
}

std::vector<FtdiDevice> FtdiPort::enumerate()
{
    std::vector<platform::usb::FtdiListEntry> list;
    if (platform::usb::ftdiLibrary()->deviceList(list) != 0)
        throw FtdiEnumException("Failed to enumerate ftdi devices");
    std::vector<FtdiDevice> devices;
    // The position in this list is the index that openByIndex takes.
    for (std::size_t i = 0; i < list.size(); ++i)
        devices.push_back({ std::int32_t(i), String(list[i].description.c_str()), list[i].serialNumber });
    return devices;
}

PortStatus FtdiPort::openByIndex(std::int32_t index)
{
    std::lock_guard<std::recursive_mutex> hold(portLock_);
    closeUnlocked();
    // Checked before the device is opened, but after any earlier connection has been closed.
    if (settings_.baudRate == 0)
        return PortSettingsFailed;
    handle_ = platform::usb::ftdiLibrary()->open(index);
    if (!handle_)
        return PortNotOpen;
    const PortStatus result = configure(settings_);
    if (result != 0) {
        closeUnlocked();
        return result;
    }
    activeToggleRts_ = settings_.toggleRts;
    // Drops bytes received before the new line settings took effect.
    purgeInput();
    // The ids are optional: when they cannot be read both become 0 and the open still succeeds.
    if (handle_->readEepromIds(vendorId_, productId_) != 0)
        vendorId_ = productId_ = 0;
    return 0;
}

void FtdiPort::close()
{
    std::lock_guard<std::recursive_mutex> hold(portLock_);
    closeUnlocked();
}

void FtdiPort::closeUnlocked()
{
    handle_.reset();
}

bool FtdiPort::isOpen()
{
    return handle_ != nullptr;
}

PortStatus FtdiPort::inputStatus(std::uint32_t& count)
{
    count = 0;
    if (!isOpen())
        return PortNotOpen;
    return handle_->deviceStatus(count) == 0 ? 0 : PortIoError;
}

void FtdiPort::purgeInput()
{
    if (isOpen())
        handle_->purgeReceive();
}

// The checker is not consulted, so a read cannot be stopped early; its length is bounded by the
// timeouts given to the library.
PortStatus FtdiPort::read(void* destination, std::uint32_t count, std::uint32_t& countRead, const PortCanRunChecker&)
{
    countRead = 0;
    if (!isOpen())
        return PortNotOpen;
    std::uint32_t waiting = 0;
    handle_->queueStatus(waiting);
    std::uint32_t got = 0;
    const bool failed = handle_->read(static_cast<std::uint8_t*>(destination), count, got) != 0;
    // The status is asked even after a successful read, so a device that stops answering turns the
    // read into an error.
    PortStatus result = status() | (failed ? PortIoError : 0);
    if (result != 0) {
        purgeInput();
        got = 0;
    } else if (got >= count) {
        if (monitored_)
            report(1, destination, count, 0);
    } else {
        // A timeout keeps its partial count: 4 of 15 bytes give 0x81000000 with countRead 4, where
        // the terminal port returns 0. An error above sets the count to 0.
        result = PortTimeout | (got > 0 ? PortIncomplete : 0);
        purgeInput();
    }
    if (result != 0 && monitored_)
        report(1, destination, got, result);
    countRead = got;
    return result;
}

PortStatus FtdiPort::write(const void* bytes, std::uint32_t count, std::uint32_t& written)
{
    written = 0;
    if (!isOpen())
        return PortNotOpen;
    PortStatus result = 0;
    if (handle_->write(static_cast<const std::uint8_t*>(bytes), count, written) != 0)
        result = status() | PortIoError;
    else if (written < count)
        result = PortIncomplete;
    if (monitored_)
        report(0, bytes, written, result);
    pulseRts();
    return result;
}

PortStatus FtdiPort::configure(const SerialSettings& settings)
{
    if (!isOpen())
        return PortNotOpen;
    settings_ = settings;
    handle_->setTransferSizes(4096, 0);
    errorMask_ = errorMaskFor(settings);
    platform::usb::FtdiLineSettings line;
    // Code 2 selects 7 data bits and every other code 8, so codes 0 and 1 also run with 8.
    line.dataBits = settings.dataBits == 2 ? 7 : 8;
    // Here only code 2 gives two stop bits; code 1 gives one.
    line.stopBits = settings.stopBits == 2 ? 2 : 1;
    line.parity = settings.parity == 5 ? 4 : int(settings.parity);
    const bool lineRefused = handle_->setDataCharacteristics(line) != 0;
    // Both calls are made before either result is tested, so the rate is tried even when the line
    // format was refused.
    const bool baudRefused = handle_->setBaudRate(settings.baudRate) != 0;
    // Flow control is not offered on this port.
    if (lineRefused || baudRefused || settings.flowControl != 0)
        return PortSettingsFailed;
    handle_->setFlowControl(0);
    handle_->setTimeouts(settings.readTimeoutConstant, settings.writeTimeoutConstant);
    // The converter holds back a partly filled packet until this timer, in milliseconds, runs out,
    // so a small value brings short replies in sooner.
    handle_->setLatencyTimer(2);
    return 0;
}

PortStatus FtdiPort::setReadTimeout(std::uint32_t milliseconds)
{
    // The value is kept even when the port is closed and PortTimeoutsFailed is returned; the next
    // open applies it through configure.
    settings_.readTimeoutConstant = milliseconds;
    if (!isOpen() || handle_->setTimeouts(milliseconds, settings_.writeTimeoutConstant) != 0)
        return PortTimeoutsFailed;
    return 0;
}

PortStatus FtdiPort::setLine(std::uint32_t operation)
{
    if (!isOpen())
        return PortNotOpen;
    // Operations 6 and 7, which pause and resume output on a terminal device, have no case here
    // and return PortIoError.
    int rc = -1;
    switch (operation) {
    case 0: rc = handle_->setBreak(false); break;
    case 1: rc = handle_->setDtr(false); break;
    case 2: rc = handle_->setRts(false); break;
    case 3: rc = handle_->setBreak(true); break;
    case 4: rc = handle_->setDtr(true); break;
    case 5: rc = handle_->setRts(true); break;
    default: break;
    }
    return rc == 0 ? 0 : PortIoError;
}

std::uint32_t FtdiPort::modemStatus()
{
    // The lock is taken here because this call may come from a thread other than the one using the
    // port, and close resets the handle.
    std::lock_guard<std::recursive_mutex> hold(portLock_);
    std::uint32_t bits = 0;
    if (!isOpen() || handle_->modemStatus(bits) != 0)
        return 0;
    // Bits 4 to 7 are the CTS, DSR, ring and carrier lines; the rest is masked off.
    return bits & 0xF0;
}

} // namespace vork
