// Output: the base of the firmware's computed channels. An output has a name, the reference index of
// its record in the setup image, the outputs it reads (inputs), the outputs that read it (dependents)
// and the gauges that show it (readers); it publishes each new value to both.
#pragma once

#include "displaysim/time_value.h"

#include <cstdint>
#include <string>
#include <vector>

namespace displaysim {

class EventOutput;
class Gauge;
class Output;

struct InputSlot
{
    Output* input = nullptr;
    double value = 0.0;
    bool have = false;
    double previous = 0.0;
    std::uint32_t stamp = 0;
    std::uint16_t role = 0;
};

struct DependentLink
{
    Output* output = nullptr;
    std::uint16_t role = 0;
    std::uint16_t rate = 0;
};

struct ReaderLink
{
    Gauge* gauge = nullptr;
    std::uint16_t rate = 0;
    std::uint16_t inputId = 0;
};

class Output
{
public:
    /// The slowest rate code; an output at this rate never passes a rate on to its inputs.
    static constexpr std::int16_t kSlowestRate = 7;

    Output(const char* name, std::uint16_t referenceIndex);
    virtual ~Output();
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    /// One value of the output's record; false for an id the class does not take.
    virtual bool loadValue(std::uint16_t valueId, const void* value) = 0;
    /// Publishes when there is something new; true when something was published.
    virtual bool update() = 0;
    virtual EventOutput* asEventOutput() { return nullptr; }
    /// Appends a link and recomputes the rate; false when out of memory (nothing changed).
    virtual bool addDependent(Output* dependent, std::uint16_t rate, std::uint16_t role);
    virtual bool addReader(Gauge* gauge, std::uint16_t rate, std::uint16_t inputId);
    virtual bool start() { return true; }
    virtual void reserved() { }
    virtual void onInputBytes(const std::uint8_t* data, std::uint32_t stamp, std::uint16_t role);
    virtual void onInputInteger(std::int32_t value, std::uint32_t stamp, std::uint16_t role);
    virtual void onInputValue(double value, std::uint32_t stamp, std::uint16_t role);
    virtual void onInputTime(const TimeValue* time, std::uint32_t stamp, std::uint16_t role);
    virtual void preUpdate() { }
    /// Unlinks this output from its inputs' dependents and empties the three lists.
    virtual void releaseInputs();
    virtual bool compute() { return true; }

    bool addInput(Output* input, std::uint16_t role);
    /// Index of the first input linked under role, or -1.
    int findInput(std::uint16_t role) const;
    bool removeInput(Output* input);
    /// Users left, or -1 when the link was not there.
    int removeDependent(Output* output);
    int removeReader(Gauge* gauge);
    void addUser() { ++extraUsers_; }
    int releaseUser();
    int users() const;
    void recomputeRate();
    /// update, then the same on every dependent, depth first.
    void propagateUpdate();
    /// Gives the output a persistent slot when enable and the address lies below the FRAM limit.
    void setPersistent(bool enable, std::uint32_t address);

    const std::string& name() const { return name_; }
    std::uint16_t referenceIndex() const { return referenceIndex_; }
    std::int16_t rate() const { return rate_; }
    bool valid() const { return valid_; }
    std::uint32_t stamp() const { return stamp_; }
    bool persistent() const { return persistent_; }
    std::uint32_t persistentAddress() const { return persistentAddress_; }
    const std::vector<InputSlot>& inputs() const { return inputs_; }
    const std::vector<DependentLink>& dependents() const { return dependents_; }
    const std::vector<ReaderLink>& readers() const { return readers_; }
    int extraUsers() const { return extraUsers_; }

protected:
    /// The numeric publishing pattern: dependents get onInputValue, then readers setValue.
    bool publishValue(double value, std::uint32_t stamp);
    /// The one-main-input pattern of onInputValue for the given main role.
    void takeMainInput(double value, std::uint32_t stamp, std::uint16_t role, std::uint16_t mainRole);

    std::string name_;
    std::uint16_t referenceIndex_ = 0;
    std::vector<InputSlot> inputs_;
    std::vector<DependentLink> dependents_;
    std::vector<ReaderLink> readers_;
    int extraUsers_ = 0;
    std::int16_t rate_ = 0;
    bool valid_ = false;
    std::uint32_t stamp_ = 0;
    bool persistent_ = false;
    std::uint32_t persistentAddress_ = 0;
};

/// The base of the outputs that react to screen events.
class EventOutput : public Output
{
public:
    using Output::Output;
    EventOutput* asEventOutput() override { return this; }
    virtual void onEvent(std::int16_t eventCode) = 0;
};

} // namespace displaysim
