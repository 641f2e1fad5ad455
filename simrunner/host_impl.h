// HostImpl: the host side of the plug-in interface. It loads and attaches the plug-in, serves the
// firmware's calls into its simulated hardware (memory, frames, LEDs, CAN, byte streams), queues what
// the front end sends for the firmware and describes the plug-in to the front end.
#pragma once

#include "simrunner/display_layout.h"
#include "simrunner/frame_memory.h"
#include "simrunner/message.h"
#include "simrunner/sim_memory.h"
#include "simrunner/sim_plugin.h"

#include "vork/files/special_folders.h"

#include <boost/circular_buffer.hpp>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace simrunner {

/// Where the host interface sends what the firmware transmits (the pipe, in this program).
class HostOwner
{
public:
    virtual void sendCanFrame(const CanFrameRecord& frame) = 0;
    virtual void sendStreamData(std::uint8_t stream, std::uint16_t length, const std::uint8_t* bytes) = 0;

protected:
    ~HostOwner() = default;
};

class HostImpl final : public Simrunner
{
public:
    static constexpr std::size_t kCanQueueLimit = 2049;
    static constexpr std::size_t kStreamCapacity = 1024;

    /// Loads the plug-in library, attaches to it and builds the shell layout and the shared frame
    /// memory. Throws vork::Exception "Failed to load library <path>", "SIM_simulator_init not found.",
    /// "SIM_simulator_close not found." or "Simulator plugin initialization failed.", or the errors of
    /// the display shell and the frame memory; once attached, the plug-in is closed again first.
    HostImpl(HostOwner* owner, const vork::String& pluginPath);
    /// Closes the plug-in, then removes the frame memory, frees the regions and unloads the library.
    ~HostImpl();
    HostImpl(const HostImpl&) = delete;
    HostImpl& operator=(const HostImpl&) = delete;

    // Simrunner: called by the plug-in.
    std::int32_t interfaceVersion() override { return 1; }
    std::int32_t reserved1(std::uint32_t) override { return 0; }
    bool reserved2(std::uint32_t) override { return false; }
    void requestReboot() override { }
    std::int32_t reserved4(std::uint32_t) override { return 0; }
    bool reserved5(std::uint32_t) override { return false; }
    void reserved6(std::uint32_t, std::uint32_t) override { }
    std::uint16_t streamAvailable(std::uint16_t stream) override;
    void streamRead(std::uint16_t stream, std::uint8_t* buffer, std::uint16_t maximum) override;
    void streamWrite(std::uint16_t stream, const std::uint8_t* bytes, std::uint16_t length) override;
    void canConfigure(std::uint16_t, const std::uint32_t*) override { }
    void canTransmit(
        std::uint8_t bus, std::uint32_t id, const std::uint8_t* data, std::uint8_t length) override;
    void canReadData(std::uint16_t bus, std::uint8_t* data, std::uint8_t* length) override;
    bool canReady(std::uint16_t) override { return true; }
    std::uint8_t canStatus(std::uint16_t) override { return 0; }
    void setLedLevel(std::uint32_t led, double level) override;
    void reserved16(std::uint32_t) override { }
    void reserved17() override { }
    void reserved18() override { }
    void setLedColour(std::uint32_t led, std::uint32_t colour) override;
    std::uint32_t* frameBuffer(std::uint32_t* pitch) override;
    void presentFrame() override;
    void setBrightness(double) override { }
    void endDisplaySetup() override { }
    void beginDisplaySetup() override { }
    void memoryAllocate(std::uint32_t region, std::uint32_t size) override;
    void memoryWrite(std::uint32_t region, std::uint32_t offset, const std::uint8_t* source,
        std::uint32_t length) override;
    void memoryRead(
        std::uint32_t region, std::uint32_t offset, std::uint8_t* destination, std::uint32_t length) override;
    void memorySet(
        std::uint32_t region, std::uint32_t offset, std::uint32_t value, std::uint32_t length) override;
    std::uint8_t* memoryPointer(std::uint32_t region) override;
    void nandInfo(std::uint32_t*, std::uint8_t*, std::uint8_t*, std::uint8_t*) override { }

    // Called by the rest of the host.
    /// Hands every queued CAN frame to the plug-in, oldest first, then signals each stream with bytes.
    void deliverInputs();
    void startFirmware();
    void tickFirmware();
    void stepFirmware();
    /// Queues a frame for the next pass; beyond kCanQueueLimit the oldest is dropped.
    void queueCanFrame(const CanFrameRecord& frame);
    /// Appends to the stream's ring; of more than kStreamCapacity bytes only the last are kept, and a
    /// full ring loses its oldest bytes.
    void receiveStreamBytes(std::uint8_t stream, std::uint16_t length, const std::uint8_t* bytes);
    void setBackgroundColour(std::uint32_t colour) { backgroundColour_ = colour; }
    bool pluginRequest(PinRequest* request);
    /// Region 1, allocated on first use with the flash size the plug-in gives for pin 10000.
    SimMemory& flashRegion();
    /// Where the setup image goes in flash: the plug-in's answer for pin 10003, else 0.
    std::uint32_t setupImageOffset();
    /// The size of the flash partition that holds the setup image; 0 when the plug-in does not say.
    std::uint64_t setupPartitionSize();
    SharedFrameMemory& sharedMemory() { return *sharedMemory_; }
    /// The plug-in information text (compact JSON): the layout's members, then "name", "version",
    /// "logging_version", "page_size", "ecc_size" and the plug-in's extra members.
    std::string pluginInfo();

    // State, for the host's own use and for tests.
    SimMemory& region(std::uint32_t number) { return regions_[number]; }
    const DisplayLayout& layout() const { return layout_; }
    const std::optional<ShellImage>& shellImage() const { return backgroundImage_; }
    const std::string& layoutText() const { return layoutText_; }
    const std::vector<LedState>& ledStates() const { return leds_; }
    std::size_t queuedCanFrames() const { return canQueue_.size(); }

private:
    void loadDisplayShell();
    void createSharedMemory();
    void closePlugin();
    boost::circular_buffer<std::uint8_t>& ring(std::uint16_t stream);
    LedState& led(std::uint32_t number);
    std::uint32_t askPin(std::uint32_t op, std::uint32_t id, std::uint64_t* extra = nullptr);

    HostOwner* owner_;
    vork::DllHandler library_;
    SimulatorCloseFunction close_ = nullptr;
    SimPlugin* plugin_ = nullptr;
    std::map<std::uint32_t, SimMemory> regions_;
    std::deque<CanFrameRecord> canQueue_;
    std::map<std::uint16_t, boost::circular_buffer<std::uint8_t>> streams_;
    std::vector<LedState> leds_;
    DisplayLayout layout_;
    std::optional<ShellImage> backgroundImage_;
    std::uint32_t backgroundColour_ = 0;
    std::unique_ptr<SharedFrameMemory> sharedMemory_;
    vork::String pluginPath_;
    std::string layoutText_;
};

} // namespace simrunner
