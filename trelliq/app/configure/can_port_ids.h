// The PC CAN ports a user can bind to a bus of the simulated display: the list of ports found now
// (PCAN and Kvaser channels, Kantrel adapters, CAN over UDP), the port made for a chosen row and
// the bit rate a display CAN connection code stands for.
#pragma once

#include <cstdint>
#include <optional>

#include "vork/model/field_traits.h"
#include "vork/model/list_model.h"
#include "vork/signals/guarded.h"

class wxBoxSizer;
class wxWindow;

namespace vork {

class CanPort;

struct CanPortID
{
    /// Port kinds.
    enum : std::int32_t { PCan = 6, Kantrel = 8, Kvaser = 11, Udp = 12 };

    String name;
    std::int32_t kind = 0;
    /// PCAN: the handle's low byte; Kvaser: the channel number's low byte; Kantrel: the FTDI
    /// device index; UDP: 0.
    std::int32_t channel = 0;
};

/// One column "CAN Port" with the row's name.
class CanPortIDTraits : public FieldTraits<CanPortID>
{
public:
    CanPortIDTraits();
};

class CanPortIDModel : public VectorModel<CanPortID, CanPortIDTraits>
{
public:
    /// Filled at once with the default options.
    CanPortIDModel();

    /// Replaces the rows with the ports present now: PCAN, Kvaser, Kantrel, then "CAN over UDP".
    void populate();

    /// Leaves out the PCAN ISA and dongle channels (on in a new model).
    bool hideNonPnpPcanChannels = true;
    /// Leaves out virtual Kvaser channels (off in a new model).
    bool hideVirtualKvaserChannels = false;
};

} // namespace vork

namespace PortFactory {
/// A new port for the row; empty for a kind without a port class.
vork::RefCountedGuardedPtr<vork::CanPort> createCanPort(const vork::CanPortID& id);
}

/// The bit rate of a display CAN connection code; none for a code without one.
std::optional<std::uint64_t> canBitRateOfCode(std::uint8_t code);

/// A row for dialog buttons: a stretch, then the windows that exist, each at its own size.
wxBoxSizer* makeHorizontalPair(wxWindow* first, wxWindow* second);
