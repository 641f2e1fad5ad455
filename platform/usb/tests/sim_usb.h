// A simulated USB bus for tests: devices with scripted descriptors and endpoints, and a display
// that answers the display command protocol from state it keeps. Install it with
// platform::usb::installBackend before anything enumerates.
#pragma once

#include "platform/usb/usb.h"

#include <array>
#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform::usb::sim {

using Bytes = std::vector<std::uint8_t>;

/// A raw string descriptor holding text (ASCII only).
Bytes stringDescriptor(const std::string& text);

/// A device on the simulated bus. The default endpoints do nothing: writes are taken whole, reads
/// time out; subclasses answer them.
class SimDevice : public Device, public std::enable_shared_from_this<SimDevice>
{
public:
    SimDevice(std::uint16_t vendorId, std::uint16_t productId, std::string fileName);

    DeviceDescriptor descriptor() const override;
    std::string fileName() const override { return fileName_; }
    std::unique_ptr<Handle> open() override;

    // Descriptors and strings (language 0x0409 unless changed).
    void setManufacturer(const std::string& text);
    void setProduct(const std::string& text);
    void setSerial(const std::string& text);
    /// Replaces the raw answer for a string index (index 0: the language list).
    void setRawString(std::uint8_t index, Bytes raw);
    /// The index is in the descriptor but reading it fails.
    void failString(std::uint8_t index);

    // Faults.
    bool openFails = false;
    bool claimFails = false;
    /// The Nth transfer (1-based, reads and writes counted together) fails; 0 for none.
    int failTransfer = 0;
    /// At most this many bytes per bulk read (reads arrive in chunks); 0 for no limit.
    int readChunk = 0;
    /// A bulk write takes at most this many bytes; 0 for no limit.
    int writeLimit = 0;

    // What happened.
    std::vector<std::uint8_t> haltsCleared;
    int transfers = 0;
    std::atomic<bool> unplugged { false };

    /// Bytes waiting on the read endpoint.
    void queueReply(const Bytes& bytes);
    std::size_t pendingReply() const;

    int transferWrite(std::uint8_t endpoint, const std::uint8_t* data, int size);
    int transferRead(std::uint8_t endpoint, std::uint8_t* data, int size);
    int getString(std::uint8_t index, std::uint16_t language, std::uint8_t* buffer, int size);
    int clearHalt(std::uint8_t endpoint);
    bool claim();

protected:
    /// Bytes the PC wrote (lock held).
    virtual void received(std::uint8_t endpoint, const std::uint8_t* data, int size);

    mutable std::recursive_mutex lock_;
    std::deque<std::uint8_t> reply_;

private:
    DeviceDescriptor descriptor_;
    std::string fileName_;
    std::map<std::uint8_t, Bytes> strings_;
    std::map<std::uint8_t, bool> failing_;
};

/// A display that keeps what it is sent and answers every command of the USB display protocol.
class SimDisplay : public SimDevice
{
public:
    SimDisplay(std::uint16_t vendorId, std::uint16_t productId, std::string fileName);

    struct Upload
    {
        std::array<std::uint8_t, 20> block {};
        Bytes data;
    };

    // State (read and set by tests; lock with lock() while a driver may run).
    Bytes setup;
    Bytes originalSetup; ///< as stored: bytes 0-3 hold the length the driver patched in
    Bytes loggerSetup;
    Bytes firmware;
    std::array<std::uint8_t, 6> clock {};
    std::vector<std::array<std::uint8_t, 12>> logRuns;
    Bytes deviceInfo; ///< the record the display answers; its length goes in front
    std::optional<std::uint16_t> deviceInfoLength; ///< announced instead of deviceInfo's size
    std::array<std::uint8_t, 5> bootloader { '1', 'X', '2', '0', '0' };
    Bytes appletLog; ///< sent in 2048-byte blocks for command 20
    /// Answers are cut to this many bytes (the rest never arrives); unset for whole answers.
    std::optional<std::size_t> replyLimit;

    /// Every command block in the order it came, with the data that followed it.
    std::vector<Upload> commands;

    std::unique_lock<std::recursive_mutex> lock() { return std::unique_lock<std::recursive_mutex>(lock_); }

protected:
    void received(std::uint8_t endpoint, const std::uint8_t* data, int size) override;

private:
    void finishUpload();
    void answer(Bytes bytes);
    static Bytes blocks(const Bytes& data);

    std::uint32_t expecting_ = 0;
};

/// The simulated bus: plugging and unplugging raise the same events as the real backend.
class SimBus : public Backend
{
public:
    bool initialised() override { return present; }
    std::vector<DeviceRef> devices() override;
    bool setHotplugHandler(HotplugHandler handler) override;

    void plug(std::shared_ptr<SimDevice> device);
    void unplug(const std::shared_ptr<SimDevice>& device);

    bool present = true;

private:
    std::mutex lock_;
    std::vector<std::shared_ptr<SimDevice>> devices_;
    HotplugHandler handler_;
};

} // namespace platform::usb::sim
