// The binary interface between the simulator host and a display firmware plug-in: the host's
// operations (`Simrunner`), the plug-in object (`SimPlugin`), the pin request record and the two
// exports. Host and plug-in must be built against this same declaration, slot for slot.
#pragma once

#include <cstdint>

namespace simrunner {

/// What the host reads and sets of the plug-in's simulated hardware. 24 bytes, little-endian.
struct PinRequest
{
    std::uint32_t op; ///< 1 describe, 2 set, 3 get
    std::uint32_t id; ///< the simulated hardware item
    std::uint64_t value; ///< value to set, or the value returned
    std::uint64_t extra; ///< a second value
};
static_assert(sizeof(PinRequest) == 24);

/// Operation codes of PinRequest::op.
enum PinOp : std::uint32_t { PinDescribe = 1, PinSet = 2, PinGet = 3 };

/// Pin ids the host itself asks for.
enum HostPin : std::uint32_t {
    PinPageSize = 8000,
    PinEccSize = 8001,
    PinLoggingVersion = 8002,
    PinExtraInfo = 8003,
    PinFlashPartition = 10000,
    PinSetupPartition = 10003,
    PinButton = 20001,
    PinDisplaySize = 20002,
};

/// The host's operations, called by the plug-in on the host's thread. Operations that fail throw a
/// standard exception, which travels back through the running plug-in call to the host. The plug-in
/// never destroys the host.
class Simrunner
{
public:
    virtual std::int32_t interfaceVersion() = 0;
    virtual std::int32_t reserved1(std::uint32_t) = 0;
    virtual bool reserved2(std::uint32_t) = 0;
    virtual void requestReboot() = 0;
    virtual std::int32_t reserved4(std::uint32_t) = 0;
    virtual bool reserved5(std::uint32_t) = 0;
    virtual void reserved6(std::uint32_t, std::uint32_t) = 0;
    virtual std::uint16_t streamAvailable(std::uint16_t stream) = 0;
    virtual void streamRead(std::uint16_t stream, std::uint8_t* buffer, std::uint16_t maximum) = 0;
    virtual void streamWrite(std::uint16_t stream, const std::uint8_t* bytes, std::uint16_t length) = 0;
    virtual void canConfigure(std::uint16_t bus, const std::uint32_t* settings) = 0;
    virtual void canTransmit(
        std::uint8_t bus, std::uint32_t id, const std::uint8_t* data, std::uint8_t length)
        = 0;
    /// Fills data (8 bytes) and *length from the frame being delivered when it is on this bus.
    virtual void canReadData(std::uint16_t bus, std::uint8_t* data, std::uint8_t* length) = 0;
    virtual bool canReady(std::uint16_t bus) = 0;
    virtual std::uint8_t canStatus(std::uint16_t bus) = 0;
    virtual void setLedLevel(std::uint32_t led, double level) = 0;
    virtual void reserved16(std::uint32_t) = 0;
    virtual void reserved17() = 0;
    virtual void reserved18() = 0;
    virtual void setLedColour(std::uint32_t led, std::uint32_t colour) = 0;
    /// The panel's top-left pixel in the buffer to draw next; *pitch receives the row pitch in pixels.
    virtual std::uint32_t* frameBuffer(std::uint32_t* pitch) = 0;
    virtual void presentFrame() = 0;
    virtual void setBrightness(double percent) = 0;
    virtual void endDisplaySetup() = 0;
    virtual void beginDisplaySetup() = 0;
    virtual void memoryAllocate(std::uint32_t region, std::uint32_t size) = 0;
    virtual void memoryWrite(
        std::uint32_t region, std::uint32_t offset, const std::uint8_t* source, std::uint32_t length)
        = 0;
    virtual void memoryRead(
        std::uint32_t region, std::uint32_t offset, std::uint8_t* destination, std::uint32_t length)
        = 0;
    virtual void memorySet(
        std::uint32_t region, std::uint32_t offset, std::uint32_t value, std::uint32_t length)
        = 0;
    /// The region's bytes, valid until it is allocated larger; throws for a file-backed region.
    virtual std::uint8_t* memoryPointer(std::uint32_t region) = 0;
    virtual void nandInfo(std::uint32_t*, std::uint8_t*, std::uint8_t*, std::uint8_t*) = 0;

protected:
    ~Simrunner() = default;
};

/// The plug-in object, owned by the plug-in library.
class SimPlugin
{
public:
    virtual std::int32_t interfaceVersion() = 0;
    virtual std::int32_t extension(std::uint32_t) = 0;
    virtual const char* displayFamily() = 0;
    virtual const char* firmwareVersion() = 0;
    /// Name of the display shell beside the plug-in library, or null for none.
    virtual const char* shellLibraryName() = 0;
    virtual void lapTrigger() = 0;
    virtual void canReceive(std::uint32_t bus, std::uint32_t id) = 0;
    virtual void streamReady(std::uint32_t stream) = 0;
    virtual void tick() = 0;
    virtual void start() = 0;
    virtual void step() = 0;
    virtual void shutdown() = 0;
    /// Zero-terminated list of the pin ids the plug-in knows.
    virtual const std::uint32_t* pinMap() = 0;
    /// Describes, sets or gets one item; false when the plug-in does not answer.
    virtual bool pinRequest(PinRequest* request) = 0;
    virtual ~SimPlugin() = default;
};

/// The plug-in library's exports (plain C linkage).
using SimulatorInitFunction = SimPlugin* (*)(Simrunner* host);
using SimulatorCloseFunction = void (*)();
inline constexpr const char* kSimulatorInitExport = "SIM_simulator_init";
inline constexpr const char* kSimulatorCloseExport = "SIM_simulator_close";

} // namespace simrunner
