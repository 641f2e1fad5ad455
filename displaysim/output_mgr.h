// OutputMgr: the registry of the outputs the loaded screens use. It finds an output by its reference
// index or builds it from the setup image, wires it to gauges and other outputs, grants persistent
// slots to outputs of the permanent screen, runs the update pass and releases outputs whose last user
// went. It also owns the system clock.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace displaysim {

class EventOutput;
class Gauge;
class Output;
class SystemClock;

/// Output type codes the factories know.
enum OutputType : std::int16_t {
    OutputEventMgr = 39,
    OutputColourGradient = 242,
};

class OutputMgr
{
public:
    static constexpr std::uint32_t kFirstPersistentSlot = 3216;
    static constexpr std::uint32_t kPersistentSlotSize = 20;
    /// Inputs nested deeper than this are not resolved.
    static constexpr std::size_t kMaxNesting = 64;

    /// Creates the system clock and clears the event manager.
    OutputMgr();
    /// Destroys every output and the system clock.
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

    std::vector<std::unique_ptr<Output>> outputs_;
    std::vector<std::unique_ptr<Output>> pending_;
    std::vector<std::uint16_t> buildingIndices_;
    std::vector<const Output*> buildingOutputs_;
    std::uint32_t nextPersistent_ = kFirstPersistentSlot;
    std::unique_ptr<SystemClock> clock_;
};

} // namespace displaysim
