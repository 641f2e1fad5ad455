// SimPluginImpl: the plug-in object the host drives, its simulated inputs (switch ports, simulated
// values, the logging flag), the flash partitions and display size it reports through pin requests,
// and the attach and detach of a host.
#pragma once

#include "simrunner/sim_plugin.h"

#include <array>
#include <cstdint>

namespace displaysim {

constexpr const char* kDisplayFamily = "Qor Vx";
constexpr const char* kFirmwareVersion = "15x10";
constexpr const char* kShellName = "Qor_Vx.shell";

class SimPluginImpl final : public simrunner::SimPlugin
{
public:
    std::int32_t interfaceVersion() override { return 1; }
    std::int32_t extension(std::uint32_t) override { return 0; }
    const char* displayFamily() override { return kDisplayFamily; }
    const char* firmwareVersion() override { return kFirmwareVersion; }
    const char* shellLibraryName() override { return kShellName; }
    void lapTrigger() override;
    void canReceive(std::uint32_t bus, std::uint32_t id) override;
    void streamReady(std::uint32_t stream) override;
    void tick() override;
    void start() override;
    void step() override;
    void shutdown() override;
    const std::uint32_t* pinMap() override;
    bool pinRequest(simrunner::PinRequest* request) override;
};

/// SIM_simulator_init: the plug-in object, or null when a host is attached already.
simrunner::SimPlugin* simulatorInit(simrunner::Simrunner* host);
/// SIM_simulator_close: shuts the firmware down and forgets the host.
void simulatorClose();

/// The simulated inputs the plug-in keeps for the firmware.
struct SimulatedInputs
{
    std::array<std::uint32_t, 5> ports {};
    std::uint32_t loggingSupported = 0;
    std::array<std::uint32_t, 9> integers {};
    std::array<double, 9> reals {};
    std::array<std::uint32_t, 9> realStamps {};
};

SimulatedInputs& simulatedInputs();
/// Input ports at boot: port 0 0x00400000, port 4 0x01D00000 (every active-low input inactive).
void resetInputPorts();

/// The simulated real-input source: reads the simulated values by index.
class SimInputSource
{
public:
    std::uint32_t integer(int index) const;
    /// The value and, when stamp is not null, the time it was set.
    double real(int index, std::uint32_t* stamp = nullptr) const;
};

} // namespace displaysim
