// The FTDI library over libftdi1; without it (QOR_HAVE_LIBFTDI unset) no converter is present.
#include "platform/usb/ftdi.h"

#include <mutex>

#ifdef QOR_HAVE_LIBFTDI
#include <ftdi.h>
#endif

namespace platform::usb {

FtdiHandle::~FtdiHandle() = default;
FtdiLibrary::~FtdiLibrary() = default;

namespace {

#ifdef QOR_HAVE_LIBFTDI

// Owns an opened libftdi1 context. The library answers below 0 for an error and, in transfers, a
// byte count otherwise; read and write split this into a status and an out parameter.
class LibftdiHandle final : public FtdiHandle
{
public:
    explicit LibftdiHandle(ftdi_context* context)
        : ftdi_(context)
    {
    }
    ~LibftdiHandle() override
    {
        ftdi_usb_close(ftdi_);
        ftdi_free(ftdi_);
    }
    int read(std::uint8_t* data, std::uint32_t count, std::uint32_t& got) override
    {
        got = 0;
        const int n = ftdi_read_data(ftdi_, data, int(count));
        if (n < 0)
            return n;
        // A short read is a success: asked for 64 with 10 there, got is 10 and the status 0, so
        // callers must look at got.
        got = std::uint32_t(n);
        return 0;
    }
    int write(const std::uint8_t* data, std::uint32_t count, std::uint32_t& written) override
    {
        written = 0;
        const int n = ftdi_write_data(ftdi_, data, int(count));
        if (n < 0)
            return n;
        written = std::uint32_t(n);
        return 0;
    }
    int queueStatus(std::uint32_t& waiting) override
    {
        waiting = 0;
        return 0;
    }
    int deviceStatus(std::uint32_t& waiting) override
    {
        waiting = 0;
        return 0;
    }
    int purgeReceive() override { return ftdi_tciflush(ftdi_); }
    int setTransferSizes(std::uint32_t in, std::uint32_t) override
    {
        return ftdi_read_data_set_chunksize(ftdi_, in);
    }
    int setDataCharacteristics(const FtdiLineSettings& line) override
    {
        // Indexed by FtdiLineSettings::parity, so the order matters: 2 gives EVEN. Values outside
        // 0 to 4 fall back to NONE, data bits other than 7 to 8, and stop bits other than 2 to
        // one.
        const ftdi_parity_type parity[] = { NONE, ODD, EVEN, MARK, SPACE };
        return ftdi_set_line_property(ftdi_, line.dataBits == 7 ? BITS_7 : BITS_8,
            line.stopBits == 2 ? STOP_BIT_2 : STOP_BIT_1, parity[line.parity < 0 || line.parity > 4 ? 0 : line.parity]);
    }
    int setBaudRate(std::uint32_t baud) override { return ftdi_set_baudrate(ftdi_, int(baud)); }
    int setFlowControl(int) override { return ftdi_setflowctrl(ftdi_, SIO_DISABLE_FLOW_CTRL); }
    int setTimeouts(std::uint32_t readMs, std::uint32_t writeMs) override
    {
        // Kept in the context for later transfers; nothing is sent to the device, so there is no
        // failure to report.
        ftdi_->usb_read_timeout = int(readMs);
        ftdi_->usb_write_timeout = int(writeMs);
        return 0;
    }
    int setLatencyTimer(std::uint8_t ms) override { return ftdi_set_latency_timer(ftdi_, ms); }
    int modemStatus(std::uint32_t& bits) override
    {
        unsigned short status = 0;
        const int rc = ftdi_poll_modem_status(ftdi_, &status);
        // Keeps the four input lines and drops the rest: 0x6010 becomes 0x10, CTS alone.
        bits = status & 0xF0;
        return rc;
    }
    int setDtr(bool on) override { return ftdi_setdtr(ftdi_, on ? 1 : 0); }
    int setRts(bool on) override { return ftdi_setrts(ftdi_, on ? 1 : 0); }
    int setBreak(bool on) override
    {
        return ftdi_set_line_property2(ftdi_, BITS_8, STOP_BIT_1, NONE, on ? BREAK_ON : BREAK_OFF);
    }
    int readEepromIds(std::uint16_t& vendorId, std::uint16_t& productId) override
    {
        int vid = 0;
        int pid = 0;
        // The order is fixed: the read fills the context's EEPROM image, the decode parses it, and
        // the values come from the result. The first failure stops the chain and leaves both ids
        // untouched.
        if (ftdi_read_eeprom(ftdi_) < 0 || ftdi_eeprom_decode(ftdi_, 0) < 0
            || ftdi_get_eeprom_value(ftdi_, VENDOR_ID, &vid) < 0 || ftdi_get_eeprom_value(ftdi_, PRODUCT_ID, &pid) < 0)
            return -1;
        vendorId = std::uint16_t(vid);
        productId = std::uint16_t(pid);
        return 0;
    }

private:
    ftdi_context* ftdi_;
};

class Libftdi final : public FtdiLibrary
{
public:
    bool present() override { return true; }

    int deviceList(std::vector<FtdiListEntry>& list) override
    {
        list.clear();
        ftdi_context* context = ftdi_new();
        if (!context)
            return -1;
        ftdi_device_list* devices = nullptr;
        const int n = ftdi_usb_find_all(context, &devices, 0, 0);
        if (n < 0) {
            ftdi_free(context);
            return n;
        }
        for (ftdi_device_list* d = devices; d; d = d->next) {
            char description[128] = {};
            char serial[128] = {};
            // A failed read is tolerated: the zeroed buffers give empty strings and the entry
            // stays, which keeps list positions equal to the indexes open() takes.
            ftdi_usb_get_strings(context, d->dev, nullptr, 0, description, sizeof description, serial, sizeof serial);
            list.push_back({ serial, description });
        }
        ftdi_list_free(&devices);
        ftdi_free(context);
        return 0;
    }

    // The index counts in a fresh search, so it matches a deviceList result while the same
    // converters stay attached.
    std::unique_ptr<FtdiHandle> open(int index) override
    {
        ftdi_context* context = ftdi_new();
        if (!context)
            return nullptr;
        ftdi_device_list* devices = nullptr;
        const int n = ftdi_usb_find_all(context, &devices, 0, 0);
        ftdi_device_list* d = devices;
        // Stops with d null when the list is too short. A negative index skips the loop and leaves
        // d on the first device, hence the index >= 0 test below.
        for (int i = 0; d && i < index; ++i)
            d = d->next;
        const bool opened = n > 0 && index >= 0 && d && ftdi_usb_open_dev(context, d->dev) == 0;
        // Freed after the open, because d points into the list.
        if (devices)
            ftdi_list_free(&devices);
        if (!opened) {
            ftdi_free(context);
            return nullptr;
        }
        return std::make_unique<LibftdiHandle>(context);
    }
};

std::shared_ptr<FtdiLibrary> makeLibrary()
{
    return std::make_shared<Libftdi>();
}

#else

class AbsentFtdi final : public FtdiLibrary
{
public:
    bool present() override { return false; }
    int deviceList(std::vector<FtdiListEntry>& list) override
    {
        list.clear();
        return -1;
    }
    std::unique_ptr<FtdiHandle> open(int) override { return nullptr; }
};

std::shared_ptr<FtdiLibrary> makeLibrary()
{
    return std::make_shared<AbsentFtdi>();
}

#endif

std::mutex& libraryLock()
{
    static std::mutex lock;
    return lock;
}

// Access needs libraryLock() to be held. Null means that the default library is yet to be made.
std::shared_ptr<FtdiLibrary>& installedLibrary()
{
    static std::shared_ptr<FtdiLibrary> library;
    return library;
}

} // namespace

// Makes the default library on first use. The caller shares ownership, so a library it holds
// survives a later install.
std::shared_ptr<FtdiLibrary> ftdiLibrary()
{
    std::lock_guard<std::mutex> hold(libraryLock());
    if (!installedLibrary())
        installedLibrary() = makeLibrary();
    return installedLibrary();
}

void installFtdiLibrary(std::shared_ptr<FtdiLibrary> library)
{
    // Declared before the lock, so destroyed after it is released: if this was the last owner, the
    // old library's destructor runs without the mutex and may call ftdiLibrary().
    std::shared_ptr<FtdiLibrary> old;
    std::lock_guard<std::mutex> hold(libraryLock());
    old.swap(installedLibrary());
    installedLibrary() = std::move(library);
}

} // namespace platform::usb
