// The PC CAN ports for the simulator.
#include "trelliq/app/configure/can_port_ids.h"

#include <exception>

#include <wx/sizer.h>
#include <wx/window.h>

#include "vork/base/format.h"
#include "vork/port/can_adapters.h"
#include "vork/port/can_port_udp.h"
#include "vork/port/kantrel_port.h"
#include "vork/port/serial_port.h"
#include "vork/widgets/dpi.h"

namespace vork {

// Gathers the CAN ports of the PC into a one-column list and turns a chosen row back into a port
// object. populate() writes a kind and a channel number into each row, and createCanPort()
// switches on that kind and hands the number to the matching port class, so the two must agree on
// what the number means. The list is a snapshot: a port plugged in later appears after another
// populate(). The two free functions at the end stand apart from the list.
CanPortIDTraits::CanPortIDTraits()
{
    Field& f = addField(translate("CAN Port"));
    f.displayText = [](const CanPortID& id, const ModelIndex&) { return id.name; };
}

CanPortIDModel::CanPortIDModel()
{
    populate();
}

// A change to one of the two hide options takes effect with the next call.
void CanPortIDModel::populate()
{
    std::vector<CanPortID> rows;
    for (const PCanChannel& c : PCanPort::channels()) {
        if (hideNonPnpPcanChannels && (PCanPort::isIsaChannel(c.handle) || PCanPort::isDongleChannel(c.handle)))
            continue;
        rows.push_back(CanPortID { c.name, CanPortID::PCan, c.handle });
    }
    for (const KvaserChannel& c : KvaserCanPort::channels()) {
        if (hideVirtualKvaserChannels && KvaserCanPort::isVirtualChannel(c.number))
            continue;
        rows.push_back(CanPortID { c.name, CanPortID::Kvaser, c.number & 0xFF });
    }
    // Declared outside the try, so a failed listing leaves it empty and the other ports are still
    // offered.
    std::vector<FtdiDevice> adapters;
    try {
        adapters = KantrelCanPort::devices();
    } catch (const std::exception&) {
        // the FTDI library could not list its devices: no Kantrel rows
    }
    for (const FtdiDevice& d : adapters)
        rows.push_back(CanPortID { d.description, CanPortID::Kantrel, d.index });
    rows.push_back(CanPortID { translate("CAN over UDP"), CanPortID::Udp, 0 });

    // The new rows are complete before the old ones go, so an exception while collecting leaves
    // the list as it was.
    while (size() > 0)
        removeAt(size() - 1);
    for (CanPortID& row : rows)
        append(std::move(row));
    notifyAllChanged();
}

} // namespace vork

namespace PortFactory {

vork::RefCountedGuardedPtr<vork::CanPort> createCanPort(const vork::CanPortID& id)
{
    switch (id.kind) {
    case vork::CanPortID::Kvaser:
        return vork::RefCountedGuardedPtr<vork::CanPort>(new vork::KvaserCanPort(id.channel & 0xFF));
    case vork::CanPortID::PCan:
        return vork::RefCountedGuardedPtr<vork::CanPort>(new vork::PCanPort(static_cast<std::uint8_t>(id.channel & 0xFF)));
    case vork::CanPortID::Kantrel:
        return vork::RefCountedGuardedPtr<vork::CanPort>(new vork::KantrelCanPort(id.channel));
    case vork::CanPortID::Udp:
        return vork::RefCountedGuardedPtr<vork::CanPort>(new vork::CanPortUDP("localhost"));
    default:
        return {};
    }
}

} // namespace PortFactory

// A code outside the table, such as 3, gives no value rather than 0, so callers must test the
// result.
std::optional<std::uint64_t> canBitRateOfCode(std::uint8_t code)
{
    switch (code) {
    case 1: return 160000;
    case 2: return 1000000;
    case 4: return 500000;
    case 6: return 250000;
    case 7: return 100000;
    case 8: return 125000;
    default: return std::nullopt;
    }
}

// The gap goes only between two windows: with one of them null the other stands alone after the
// stretch, and with both null the row is just the stretch.
wxBoxSizer* makeHorizontalPair(wxWindow* first, wxWindow* second)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddStretchSpacer(1);
    wxWindow* any = first ? first : second;
    const int gap = any ? static_cast<int>(vork::gui::wx::dpiScale(any, 5u)) : 5;
    bool placed = false;
    for (wxWindow* w : { first, second }) {
        if (!w)
            continue;
        if (placed)
            row->AddSpacer(gap);
        row->Add(w, 0, wxEXPAND);
        placed = true;
    }
    return row;
}
