// OutputMgr: the registry of the outputs the loaded screens use. It finds an output by its reference
// index or builds it from the setup image, wires it to gauges and other outputs, grants persistent
// slots to outputs of the permanent screen, runs the update pass and releases outputs whose last user
// went. It also owns the CAN bus manager, the GPS receiver, the system clock and the lap timer, and
// keeps the CAN ports' configuration.
#pragma once

#include "displaysim/can_hal.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace displaysim {

class CanBusMgr;
class EventOutput;
class Gauge;
class GpsReceiver;
class LapTimer;
class Output;
class SystemClock;

/// Output type codes the factories know.
enum OutputType : std::int16_t {
    OutputScalar = 1,
    OutputFunction = 2,
    OutputMax = 4,
    OutputMin = 5,
    OutputAverage = 6,
    OutputNoiseLimit = 7,
    OutputNoiseRate = 8,
    OutputOOR = 9,
    OutputBitString = 10,
    OutputError = 11,
    OutputFlag = 13,
    OutputEcuString = 15,
    OutputBit = 16,
    OutputBitmap = 17,
    OutputMath = 18,
    OutputCan = 19,
    OutputFuel = 20,
    OutputDistance = 21,
    OutputDistCountdown = 22,
    OutputTime = 23,
    OutputStopwatch = 24,
    OutputCalibration = 25,
    OutputFreeze = 27,
    OutputA2D = 28,
    OutputBMSelect = 34,
    OutputEventMgr = 39,
    OutputCanTx = 40,
    OutputLapTime = 41,
    OutputTimeFilter = 42,
    OutputTxtMsg = 46,
    OutputSpeed = 47,
    OutputETA = 49,
    OutputToggle = 53,
    OutputOdometer = 54,
    OutputLogInfo = 216,
    OutputCDwatch = 217,
    OutputMenu = 218,
    OutputTimeOut = 227,
    OutputOnChange = 234,
    OutputZururCan = 235,
    OutputCanTxWakeup = 237,
    OutputDisplayInfo = 238,
    OutputUbloxGps = 239,
    OutputColourGradient = 242,
    OutputPerformanceTimer = 260,
};

class OutputMgr
{
public:
    static constexpr std::uint32_t kFirstPersistentSlot = 3216;
    static constexpr std::uint32_t kPersistentSlotSize = 20;
    /// Inputs nested deeper than this are not resolved.
    static constexpr std::size_t kMaxNesting = 64;

    /// Reads the CAN ports' configuration, creates the CAN bus manager, the GPS receiver, the system
    /// clock and the lap timer, and clears the event manager.
    OutputMgr();
    /// Destroys every output, then the objects it owns.
    ~OutputMgr();
    OutputMgr(const OutputMgr&) = delete;
    OutputMgr& operator=(const OutputMgr&) = delete;

    /// The output of reference index for a gauge; null when it cannot be had.
    Output* outputForGauge(
        Gauge* gauge, const char* name, std::uint16_t referenceIndex, std::uint8_t rate, std::uint16_t role);
    /// The same for an output that takes it as an input.
    Output* inputForOutput(
        Output* owner, const char* name, std::uint16_t referenceIndex, std::uint8_t rate, std::uint16_t role);
    /// Binds an event record to its event output and hands it to the event manager.
    void eventOutput(const char* name, std::int32_t referenceIndex, std::uint16_t type, std::uint16_t button,
        std::uint16_t kind, std::uint16_t screen);

    /// The output factory: a new output of the class of code (or the one event manager for 39); null
    /// for a code without a class.
    Output* createOutput(std::int16_t code, const char* name, std::uint16_t referenceIndex);
    /// The factory of event outputs.
    Output* createEventOutput(std::int16_t code, const char* name, std::uint16_t referenceIndex);

    bool detachGauge(Gauge* gauge, Output* output);
    bool releaseInput(Output* owner, Output* input);
    void releaseOutput(Output* output);
    /// The update pass: preUpdate on every output, then update, stopping after a screen change.
    void update();

    void startEvents();
    void leaveScreenEvents(std::uint16_t screen);

    /// Tests only: a maker of outputs for codes the factory has no class of (null: none).
    using TestFactory = std::unique_ptr<Output> (*)(std::int16_t code, const char* name, std::uint16_t index);
    static void setTestFactory(TestFactory factory);

    std::size_t count() const { return outputs_.size(); }
    Output* output(std::size_t i) const { return outputs_[i].get(); }
    Output* find(std::uint16_t referenceIndex) const;
    std::uint32_t nextPersistentAddress() const { return nextPersistent_; }
    SystemClock* clock() const { return clock_.get(); }
    CanBusMgr* canBus() const { return canBus_.get(); }
    GpsReceiver* gps() const { return gps_.get(); }
    LapTimer* lapTimer() const { return lapTimer_.get(); }
    const CanPortConfig& portConfig(int port) const { return ports_[static_cast<std::size_t>(port)]; }
    std::uint8_t connectionType(int port) const { return connections_[static_cast<std::size_t>(port)]; }

private:
    enum class Bind { Gauge, Input, Event };
    Output* build(Bind bind, Gauge* gauge, Output* owner, const char* name, std::uint16_t referenceIndex,
        std::uint8_t rate, std::uint16_t role);
    bool inRegistry(const Output* output) const;
    bool underConstruction(const Output* output) const;
    /// Takes a new output out of the pending list into the registry.
    bool enter(Output* output);
    /// Destroys a pending output that did not make it into the registry.
    void discard(Output* output);
    /// Removes an output from the registry (the last entry moves into its place) and destroys it.
    void destroy(Output* output);
    void grantSlot(Output* output);
    /// Keeps a newly made output pending until it enters the registry; null stays null.
    Output* adopt(std::unique_ptr<Output> made);

    std::array<CanPortConfig, 2> ports_ {};
    std::array<std::uint8_t, 2> connections_ {};
    // Declared first: they outlive the outputs, which unregister from them.
    std::unique_ptr<CanBusMgr> canBus_;
    std::unique_ptr<GpsReceiver> gps_;
    std::unique_ptr<SystemClock> clock_;
    std::unique_ptr<LapTimer> lapTimer_;
    std::vector<std::unique_ptr<Output>> outputs_;
    std::vector<std::unique_ptr<Output>> pending_;
    std::vector<std::uint16_t> buildingIndices_;
    std::vector<const Output*> buildingOutputs_;
    std::uint32_t nextPersistent_ = kFirstPersistentSlot;
};

} // namespace displaysim
