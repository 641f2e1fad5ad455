// The plug-in object: pin requests for the simulated inputs, flash partitions and display size, and
// the forwarding of the host's calls to the firmware.
#include "displaysim/plugin.h"

#include "displaysim/firmware.h"
#include "displaysim/graphics.h"
#include "displaysim/host.h"
#include "displaysim/setup_reader.h"
#include "displaysim/singletons.h"
#include "displaysim/system_clock.h"

namespace displaysim {

namespace {

using simrunner::PinRequest;

constexpr std::uint32_t kPort0Boot = 0x00400000;
// Bits 20, 22, 23 and 24 are set, 19 and 21 clear. Those four are the active-low bits of
// kSwitches, so each switch on port 4 reads 0 at boot.
constexpr std::uint32_t kPort4Boot = 0x01D00000;

// Ties a switch id to one bit of SimulatedInputs::ports. With activeLow the bit is clear while the
// switch is on.
struct SwitchPin
{
    std::uint32_t id;
    int port;
    int bit;
    bool activeLow;
};

// Two ids may share one bit, so setting one changes what the other reads: 3 and 10 are both port 4
// bit 20. Such pairs must agree on activeLow, or they would read opposite values.
constexpr SwitchPin kSwitches[] = {
    { 1, 0, 24, false },
    { 2, 4, 19, false },
    { 3, 4, 20, true },
    { 10, 4, 20, true },
    { 4, 4, 21, false },
    { 9, 4, 21, false },
    { 5, 4, 22, true },
    { 11, 4, 22, true },
    { 6, 4, 23, true },
    { 12, 4, 23, true },
    { 7, 4, 24, true },
    { 13, 4, 24, true },
};

struct Partition
{
    std::uint32_t offset;
    std::uint32_t size;
};

// Indexed by pin id minus kFirstPartitionPin, so the order is part of the pin interface. Entry 0
// spans the whole range and the last entry ends exactly with it: 0x3820000 + 0xC7E0000 =
// 0x10000000.
constexpr Partition kPartitions[] = {
    { 0, 0x10000000 },
    { 0, 0x20000 },
    { 0x20000, 0x80000 },
    { 0x140000, 0x1A00000 },
    { 0x1BE0000, 0x1A00000 },
    { 0x3680000, 0x100000 },
    { 0x3820000, 0xC7E0000 },
};

// The closing 0 marks the end, since pinMap hands out a bare pointer without a count. pinRequest
// also answers ids that are not listed here, such as 2 to 7 and 20001.
constexpr std::uint32_t kPinMap[] = { 1, 8, 9, 10, 11, 12, 13, 10000, 10001, 10002, 10003, 10004, 10005, 10006, 9000,
    9001, 9002, 9003, 9004, 9005, 9006, 9007, 9008, 0 };

constexpr std::uint32_t kLoggingPin = 8;
constexpr std::uint32_t kPageSizePin = 8000;
constexpr std::uint32_t kEccSizePin = 8001;
constexpr std::uint32_t kLoggingVersionPin = 8002;
constexpr std::uint32_t kFirstIntegerPin = 9000;
constexpr std::uint32_t kFirstRealPin = 9500;
constexpr std::uint32_t kFirstPartitionPin = 10000;
constexpr std::uint32_t kButtonPin = 20001;
constexpr std::uint32_t kDisplaySizePin = 20002;
constexpr std::uint32_t kPageSize = 2048;

// Both objects are static and outlive an attached host; simulatorClose does not reset the inputs.
SimPluginImpl plugin;
SimulatedInputs inputs;

// The high half is widened before the shift; shifting a 32-bit value by 32 would be undefined.
std::uint64_t halves(std::uint32_t low, std::uint32_t high) { return (std::uint64_t(high) << 32) | low; }

bool switchRequest(SimPluginImpl& self, PinRequest& request, const SwitchPin& pin)
{
    std::uint32_t& port = inputs.ports[static_cast<std::size_t>(pin.port)];
    const std::uint32_t mask = 1u << pin.bit;
    switch (request.op) {
    case simrunner::PinDescribe:
        // For bit 20 the low half is 0x00140002 and the high half 0x00100000.
        request.value = halves(2u | (std::uint32_t(pin.bit) << 16), mask);
        return true;
    case simrunner::PinSet: {
        bool level;
        if (pin.activeLow) {
            // Setting switch 10 to 1 gives a low level and clears bit 20, so port 4 goes from
            // 0x01D00000 to 0x01C00000. The request is overwritten with the resulting level, so
            // the caller's value does not survive the call.
            level = request.value == 0;
            request.value = level ? 1 : 0;
        } else {
            // Only the low byte decides: 0x100 counts as off.
            level = (request.value & 0xFF) != 0;
        }
        port = level ? (port | mask) : (port & ~mask);
        if (pin.bit == 24 && !level)
            self.lapTrigger();
        return true;
    }
    case simrunner::PinGet: {
        const bool set = (port & mask) != 0;
        // Undoes the inversion of PinSet, so an active-low switch that was set to 1 reads 1 again
        // although its bit is clear.
        request.value = (pin.activeLow ? !set : set) ? 1 : 0;
        return true;
    }
    default:
        return false;
    }
}

} // namespace

SimulatedInputs& simulatedInputs() { return inputs; }

void resetInputPorts()
{
    // Replaces all five ports but leaves the logging flag, the integers, the reals and their
    // stamps as they are.
    inputs.ports = { kPort0Boot, 0, 0, 0, kPort4Boot };
}

std::uint32_t SimInputSource::integer(int index) const
{
    return index >= 0 && index < 9 ? inputs.integers[static_cast<std::size_t>(index)] : 0;
}

double SimInputSource::real(int index, std::uint32_t* stamp) const
{
    // An index outside 0 to 8 yields 0.0 and leaves *stamp untouched, so a caller that passes a
    // stamp should initialise it.
    if (index < 0 || index >= 9)
        return 0.0;
    if (stamp)
        *stamp = inputs.realStamps[static_cast<std::size_t>(index)];
    return inputs.reals[static_cast<std::size_t>(index)];
}

void SimPluginImpl::lapTrigger()
{
    // The lap timer takes the trigger once it exists.
}

void SimPluginImpl::canReceive(std::uint32_t, std::uint32_t)
{
    // No CAN receive handler is registered until the CAN engine exists.
}

void SimPluginImpl::streamReady(std::uint32_t)
{
    // Stream 0 feeds the GPS receiver once it exists; other streams are ignored.
}

void SimPluginImpl::tick() { firmwareTick(); }

void SimPluginImpl::start() { firmwareStart(); }

void SimPluginImpl::step() { firmwareStep(); }

void SimPluginImpl::shutdown() { firmwareShutdown(); }

const std::uint32_t* SimPluginImpl::pinMap() { return kPinMap; }

bool SimPluginImpl::pinRequest(PinRequest* request)
{
    if (!request)
        return false;
    PinRequest& r = *request;
    for (const SwitchPin& pin : kSwitches)
        if (pin.id == r.id)
            return switchRequest(*this, r, pin);
    if (r.id == kLoggingPin) {
        switch (r.op) {
        case simrunner::PinDescribe:
            r.value = halves(2, 0xFFFFFFFF);
            return true;
        case simrunner::PinSet:
            inputs.loggingSupported = static_cast<std::uint32_t>(r.value);
            return true;
        case simrunner::PinGet:
            r.value = inputs.loggingSupported;
            return true;
        default:
            return false;
        }
    }
    if (r.id == kPageSizePin || r.id == kEccSizePin || r.id == kLoggingVersionPin) {
        // These pins are read-only: a set is refused and the request stays unchanged. Of the other
        // operations only a get of the page size yields a nonzero value.
        if (r.op == simrunner::PinSet)
            return false;
        r.value = r.id == kPageSizePin && r.op == simrunner::PinGet ? kPageSize : 0;
        r.extra = 0;
        return true;
    }
    if (r.id >= kFirstIntegerPin && r.id < kFirstIntegerPin + 9) {
        // A set is kept for SimInputSource::integer, while any other operation gets zeros. The
        // result is false in both cases.
        if (r.op == simrunner::PinSet) {
            inputs.integers[r.id - kFirstIntegerPin] = static_cast<std::uint32_t>(r.value);
        } else {
            r.value = 0;
            r.extra = 0;
        }
        return false;
    }
    if (r.id >= kFirstRealPin && r.id < kFirstRealPin + 9) {
        if (r.op == simrunner::PinSet) {
            inputs.reals[r.id - kFirstRealPin] = static_cast<double>(r.value);
            // Without a clock the value is stored but the earlier stamp stays.
            if (const SystemClock* clock = fw().clock)
                inputs.realStamps[r.id - kFirstRealPin] = clock->nowMs;
        } else {
            r.value = 0;
            r.extra = 0;
        }
        return false;
    }
    if (r.id >= kFirstPartitionPin && r.id < kFirstPartitionPin + 7) {
        // The range test above keeps the index within the seven entries; a new partition needs the
        // 7 there raised too.
        const Partition& partition = kPartitions[r.id - kFirstPartitionPin];
        if (r.op == simrunner::PinGet) {
            r.value = partition.offset;
            r.extra = partition.size;
        } else {
            r.value = 0;
            r.extra = 0;
        }
        return true;
    }
    if (r.id == kButtonPin) {
        // The low 16 bits of value choose the button and the low byte of extra is its state.
        // Button 0 drives switch 11 and button 1 switch 10; other numbers are accepted without
        // effect.
        const std::uint32_t button = r.value & 0xFFFF;
        if (button == 0 || button == 1) {
            // A separate request keeps the caller's one intact, because an active-low set rewrites
            // its value. Ids 10 and 11 are found in kSwitches, so the recursion ends after one
            // level.
            PinRequest set { simrunner::PinSet, button == 0 ? 11u : 10u, r.extra & 0xFF, 0 };
            pinRequest(&set);
        }
        return true;
    }
    if (r.id == kDisplaySizePin) {
        // Width in the low 16 bits, height in the high 16, whatever the operation.
        r.value = std::uint32_t(kDisplayWidth) | (std::uint32_t(kDisplayHeight) << 16);
        r.extra = 0;
        return true;
    }
    return false;
}

simrunner::SimPlugin* simulatorInit(simrunner::Simrunner* host)
{
    if (!host || !attachHost(host))
        return nullptr;
    return &plugin;
}

void simulatorClose()
{
    // The firmware shuts down while the host is still attached; detaching first would leave it
    // without a host during its shutdown.
    plugin.shutdown();
    detachHost();
    // The next host brings new memory: the image is copied again.
    resetSetupImage();
}

} // namespace displaysim
