// CanSim, the bus manager's status and time-outs, and the receive, transmit and request engine.
#include "displaysim/can_bus.h"

#include "displaysim/host.h"
#include "displaysim/internal/output_util.h"
#include "displaysim/output.h"
#include "displaysim/singletons.h"
#include "displaysim/system_clock.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace displaysim {

namespace {

// Frames leave each bus through one queue that mixes one-shot frames, owned by oneShots, with
// periodic entries, owned by tx. queuePeriodic and pollRequests fill the queue, and sendQueued
// drains it by at most one frame per bus and call. Incoming frames enter through canFrameArrived
// and onFrame, which hands them to the outputs registered for the ID or, for diagnostic responses,
// lets transport cut them into single values. A finished response from the expected ECU triggers
// the next request at once. pollStatus reads the controller flags that checkActivity combines with
// the receive and transmit marks into the bus status.
constexpr std::size_t kRxGrowth = 16;
constexpr std::size_t kTxGrowth = 4;
constexpr std::uint32_t kFunctionalStd = 0x7DF;
constexpr std::uint32_t kFunctionalExt = 0x18DB33F1 | kExtendedMark;
// The mask leaves out the low byte, which ecuIndex reads as the ECU's address, so one comparison
// covers the whole group of responders: 0x38DAF110 and 0x38DAF118 both reduce to kExtResponseBase.
constexpr std::uint32_t kExtResponseMask = 0x3FFFFF00;
constexpr std::uint32_t kExtResponseBase = 0x38DAF100;
constexpr std::uint32_t kExtResponseReg = 0xD7C60088;
constexpr std::uint8_t kPad = 0x55;

} // namespace

// Data bytes that follow a PID in a mode 01 response. transport relies on it to find where one
// value ends and the next PID begins, so a wrong length shifts everything after it in the same
// response.
std::uint8_t obdParameterLength(std::uint8_t pid)
{
    struct Range
    {
        std::uint8_t last;
        std::uint8_t length;
    };
    // Each row covers the PIDs after the previous row's last up to its own, so the rows must stay
    // in ascending order. PID 0x0D passes the rows ending at 0x01, 0x03, 0x0B and 0x0C and stops
    // at 0x0F, giving 1 byte.
    static constexpr Range kTable[] = { { 0x01, 4 }, { 0x03, 2 }, { 0x0B, 1 }, { 0x0C, 2 }, { 0x0F, 1 }, { 0x10, 2 },
        { 0x13, 1 }, { 0x1B, 2 }, { 0x1E, 1 }, { 0x1F, 2 }, { 0x20, 4 }, { 0x23, 2 }, { 0x2B, 4 }, { 0x30, 1 },
        { 0x32, 2 }, { 0x33, 1 }, { 0x3B, 4 }, { 0x3F, 2 }, { 0x41, 4 }, { 0x44, 2 }, { 0x4C, 1 }, { 0x4E, 2 },
        { 0x50, 4 }, { 0x52, 1 }, { 0x59, 2 }, { 0x5C, 1 }, { 0x5E, 2 }, { 0x5F, 1 }, { 0x60, 4 }, { 0x62, 1 },
        { 0x63, 2 }, { 0x64, 5 }, { 0x65, 2 }, { 0x66, 5 }, { 0x67, 3 }, { 0x69, 7 }, { 0x6C, 5 }, { 0x6D, 6 },
        { 0x6E, 5 }, { 0x6F, 3 }, { 0x70, 9 }, { 0x74, 5 }, { 0x76, 7 }, { 0x77, 5 }, { 0x79, 9 }, { 0x7B, 7 },
        { 0x7C, 9 }, { 0x7E, 1 }, { 0x7F, 13 }, { 0x80, 4 }, { 0x82, 21 }, { 0x83, 5 } };
    for (const Range& r : kTable)
        if (pid <= r.last)
            return r.length;
    // PIDs above 0x83 have no row; transport delivers such an item at once with a zeroed buffer.
    return 0;
}

// CanSim

CanSim::CanSim(std::uint16_t bus)
    : bus_(bus)
{
}

void CanSim::configure(std::uint16_t value)
{
    const std::uint32_t settings[2] = { 8, value };
    hostCanConfigure(bus_, settings);
}

void CanSim::transmit(std::uint32_t id, const std::uint8_t* data, std::uint8_t length)
{
    hostCanTransmit(static_cast<std::uint8_t>(bus_), id, data, length);
}

std::uint8_t CanSim::status() { return hostCanStatus(bus_); }

bool CanSim::readyToSend() { return hostCanReady(bus_); }

// Fills the rest of the buffer with zeros up to eight bytes, so the caller must supply room for
// eight and can read them all after a shorter frame.
std::uint8_t CanSim::receive(std::uint8_t* buffer)
{
    hostCanReadData(bus_, buffer, &lastLength_);
    for (int i = lastLength_; i < 8; ++i)
        buffer[i] = 0;
    return lastLength_;
}

bool CanSim::matchExt(std::uint32_t id, std::uint32_t filter, std::uint32_t mask) const
{
    // Filter and mask are both in register layout and are converted before comparing, while the ID
    // is already plain. Bits that are clear in the mask take no part.
    return (extIdFromReg(mask) & extIdFromReg(filter)) == (id & extIdFromReg(mask));
}

bool CanSim::matchStd(std::uint32_t id, std::uint16_t filter, std::uint16_t mask) const
{
    return (stdIdFromReg(mask) & stdIdFromReg(filter)) == (id & stdIdFromReg(mask));
}

std::uint32_t CanSim::maskExt(std::uint32_t id, std::uint32_t mask) const
{
    // Unlike matchExt, this drops the extended mark, so the result can't be compared directly with
    // an ID that still carries it.
    return id & extIdFromReg(mask) & ~kExtendedMark;
}

std::uint32_t CanSim::maskStd(std::uint32_t id, std::uint16_t mask) const { return id & stdIdFromReg(mask); }

// Construction, status and time-outs

CanBusMgr::CanBusMgr(const std::array<std::uint8_t, kBuses>& types, const std::array<CanPortConfig, kBuses>& ports)
{
    for (int b = 0; b < kBuses; ++b) {
        Bus& bus = buses_[b];
        bus.spacing = ports[b].spacingMs;
        bus.singleObdEcu = ports[b].singleObdEcu;
        bus.loadEnabled = ports[b].loadEnabled;
        bus.rx.resize(kRxGrowth);
        bus.tx.resize(kTxGrowth);
        // A negative address marks a free slot; ecuIndex hands slots out to extended responders in
        // order of first use.
        bus.ecuAddresses.fill(-1);
        std::uint16_t code = 0;
        switch (types[b]) {
        case 1:
            // This type leaves the bus without a driver but sets no status flag, whereas an
            // unknown type is reported as BusNoDriver. Either way usable() then rejects the port.
            continue;
        case 2:
            code = 1;
            break;
        case 4:
            code = 2;
            break;
        case 6:
            code = 3;
            break;
        case 7:
            code = 4;
            break;
        case 8:
            code = 6;
            break;
        default:
            bus.busStatus = BusNoDriver;
            continue;
        }
        try {
            bus.driver = std::make_unique<CanSim>(static_cast<std::uint16_t>(b));
        } catch (const std::bad_alloc&) {
            // Without memory the bus stays driverless, and the other bus is still set up.
            continue;
        }
        bus.driver->configure(code);
        setReceiveHandler(canFrameArrived);
        // The eight standard response IDs differ in the top three bits of the register value.
        // Their index here doubles as the ECU index for reassembly and data lengths.
        for (std::uint32_t j = 0; j < 8; ++j)
            bus.obdResponseIds[j] = bus.driver->stdIdFromReg(static_cast<std::uint16_t>(j * 8192 + 253));
    }
}

CanBusMgr::~CanBusMgr()
{
    // Clears the handler just when it is still this one, so a handler installed by someone else in
    // the meantime survives.
    if (receiveHandler() == canFrameArrived)
        setReceiveHandler(nullptr);
}

// Samples the controllers for checkActivity, which works from the stored controllerStatus and
// txMark, so this has to run first for the bus status to be current.
void CanBusMgr::pollStatus()
{
    for (Bus& bus : buses_) {
        if (!bus.driver)
            continue;
        bus.controllerStatus = bus.driver->status();
        if (bus.controllerStatus & 0x10)
            bus.txMark = true;
        if (bus.controllerStatus & 0x80)
            bus.driver->recover();
    }
}

void CanBusMgr::checkActivity()
{
    const std::uint32_t now = output_util::nowMs();
    for (Bus& bus : buses_) {
        if (!bus.driver)
            continue;
        // The marks are consumed here: each turns into a time stamp once, and the time-outs count
        // from the last check that found a mark rather than from the frame itself.
        if (bus.txMark) {
            bus.lastTxMs = now;
            bus.txMark = false;
        }
        if (bus.rxMark) {
            bus.lastRxMs = now;
            bus.rxMark = false;
        }
        if (bus.controllerStatus & 0x80) {
            bus.busStatus |= BusOff;
            // While the bus is off the time-out and warning flags keep their last values; they are
            // worked out again on the first check after recovery.
            continue;
        }
        // Just the flags recomputed here are cleared, so others such as BusTooManyMessages stay as
        // they were.
        std::uint16_t s = bus.busStatus & ~(BusOff | BusTxTimeout | BusRxTimeout | BusWarning);
        if (now > bus.lastTxMs + kActivityTimeout)
            s |= BusTxTimeout;
        if (now > bus.lastRxMs + kActivityTimeout)
            s |= BusRxTimeout;
        if (bus.controllerStatus & 0x40)
            s |= BusWarning;
        bus.busStatus = s;
    }
}

void CanBusMgr::setReceiveMask(int port, std::uint32_t mask)
{
    if (port >= 0 && port < kBuses)
        buses_[port].receiveMask = mask;
}

void CanBusMgr::removeEntry(int port, std::size_t slot)
{
    if (port < 0 || port >= kBuses || slot >= buses_[port].rx.size())
        return;
    // Leaves a hole instead of shifting the list, so the other slot numbers stay valid;
    // addReceiverEntry fills the hole later.
    buses_[port].rx[slot].reset();
}

// Registrations

CanBusMgr::Bus* CanBusMgr::usable(int port)
{
    // Common gate for the registration methods: a port out of range and a bus without a driver
    // both come back as null, which the callers report as false.
    if (port < 0 || port >= kBuses || !buses_[port].driver)
        return nullptr;
    return &buses_[port];
}

std::uint32_t CanBusMgr::plainId(std::uint32_t idReg, bool extended) const
{
    return extended ? canExtIdFromReg(idReg) : canStdIdFromReg(static_cast<std::uint16_t>(idReg));
}

// A negative item looks for an entry that takes whole frames, stored as kNoItem, and then the mode
// is ignored. With an item, the mode must match too, since the same number can be a PID in one
// mode and a data identifier in another.
CanEntry* CanBusMgr::findReceiver(Bus& bus, std::uint32_t id, std::int32_t item, std::uint8_t mode, std::size_t from)
{
    const auto wanted = static_cast<std::uint16_t>(item < 0 ? CanEntry::kNoItem : item);
    // The search starts at slot 1 at the earliest because slot 0 is kept empty; addReceiverEntry
    // uses 0 to mean that no free slot was found.
    for (std::size_t i = std::max<std::size_t>(from, 1); i < bus.rx.size(); ++i) {
        CanEntry* e = bus.rx[i].get();
        if (e && e->id == id && e->itemId == wanted && (item < 0 || e->mode == mode))
            return e;
    }
    return nullptr;
}

CanEntry* CanBusMgr::addReceiverEntry(Bus& bus, std::uint32_t id, bool standard, std::int32_t item, std::uint8_t mode)
{
    std::size_t slot = 0;
    for (std::size_t i = 1; i < bus.rx.size() && slot == 0; ++i)
        if (!bus.rx[i])
            slot = i;
    // With no hole left the new entry takes the first added slot: when slots 1 to 15 of 16 are
    // taken, the list grows to 32 and the entry goes to slot 16.
    if (slot == 0) {
        slot = bus.rx.size();
        bus.rx.resize(bus.rx.size() + kRxGrowth);
    }
    auto entry = std::make_unique<CanEntry>();
    entry->id = id;
    entry->isStandard = standard;
    entry->itemId = static_cast<std::uint16_t>(item < 0 ? CanEntry::kNoItem : item);
    entry->mode = mode;
    bus.rx[slot] = std::move(entry);
    bus.busStatus &= ~BusTooManyMessages;
    return bus.rx[slot].get();
}

// Outputs that want the same ID, item and mode share one entry, so a frame is stored once and
// fanned out. An output registered twice is listed twice and gets the data twice.
bool CanBusMgr::addReceiver(Output* output, std::uint32_t idReg, bool extended, int port, std::uint16_t role,
    std::int32_t item, std::uint8_t mode)
{
    Bus* bus = usable(port);
    if (!bus)
        return false;
    try {
        const std::uint32_t id = plainId(idReg, extended);
        CanEntry* entry = findReceiver(*bus, id, item, mode);
        if (!entry)
            entry = addReceiverEntry(*bus, id, !extended, item, mode);
        entry->outputs.push_back(output);
        try {
            entry->roles.push_back(role);
        } catch (const std::bad_alloc&) {
            // outputs and roles are parallel lists read with one index, so a failed second push
            // must undo the first.
            entry->outputs.pop_back();
            throw;
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Removes one registration per call, so an output added twice needs two removals. The entry is
// freed with its last output.
bool CanBusMgr::removeReceiver(
    Output* output, std::uint32_t idReg, bool extended, int port, std::int32_t item, std::uint8_t mode)
{
    Bus* bus = usable(port);
    if (!bus)
        return false;
    const std::uint32_t id = plainId(idReg, extended);
    const auto wanted = static_cast<std::uint16_t>(item < 0 ? CanEntry::kNoItem : item);
    for (std::size_t i = 1; i < bus->rx.size(); ++i) {
        CanEntry* e = bus->rx[i].get();
        if (!e || e->id != id || e->itemId != wanted || (item >= 0 && e->mode != mode))
            continue;
        for (std::size_t k = 0; k < e->outputs.size(); ++k) {
            if (e->outputs[k] != output)
                continue;
            e->outputs.erase(e->outputs.begin() + static_cast<std::ptrdiff_t>(k));
            e->roles.erase(e->roles.begin() + static_cast<std::ptrdiff_t>(k));
            if (e->outputs.empty())
                bus->rx[i].reset();
            return true;
        }
    }
    return false;
}

std::uint32_t CanBusMgr::requestIdOf(const CanRequest& r) const
{
    return r.kind ? canExtIdFromReg(r.extReg) : canStdIdFromReg(r.stdReg);
}

std::uint32_t CanBusMgr::responseOf(const CanRequest& r) const
{
    // Standard responders answer at the register value plus one: a request at 252 expects 253, the
    // value from which the constructor derives obdResponseIds[0].
    if (r.kind == 0)
        return canStdIdFromReg(static_cast<std::uint16_t>(r.stdReg + 1));
    // For extended IDs, bits 3 to 8 of the request's register value move up eight places and are
    // added to the base response value.
    return canExtIdFromReg(kExtResponseReg + ((r.extReg & 0x1F8u) << 8));
}

// Maps a response ID to one of eight per-ECU slots, or -1. Standard IDs have fixed slots; an
// extended ID is known by its low byte and gets a free slot when assign is set. With all eight
// slots taken, a ninth extended address yields -1.
int CanBusMgr::ecuIndex(Bus& bus, std::uint32_t id, bool assign)
{
    if (!(id & kExtendedMark)) {
        for (int j = 0; j < 8; ++j)
            if (bus.obdResponseIds[j] == id)
                return j;
        return -1;
    }
    const auto address = static_cast<std::int32_t>(id & 0xFF);
    for (int j = 0; j < 8; ++j)
        if (bus.ecuAddresses[j] == address)
            return j;
    if (!assign)
        return -1;
    for (int j = 0; j < 8; ++j)
        if (bus.ecuAddresses[j] < 0) {
            bus.ecuAddresses[j] = address;
            return j;
        }
    return -1;
}

// Registers both halves of a polled value: a receiver entry under the response ID, and a request
// in the chosen list. Outputs asking for the same value share one request, counted in references,
// so it isn't sent more often for them. removeRequest must be called with the same list and port
// to undo it.
bool CanBusMgr::addRequest(Output* output, std::uint32_t idReg, bool extended, std::uint8_t pid, int list, int port,
    std::uint16_t role, std::uint16_t dataId, std::uint8_t mode, std::uint8_t dataLength)
{
    Bus* bus = usable(port);
    if (!bus || list < 0 || list >= kLists)
        return false;
    CanRequest request;
    request.kind = extended ? 1 : 0;
    if (extended)
        request.extReg = idReg;
    else
        request.stdReg = static_cast<std::uint16_t>(idReg);
    request.pid = pid;
    request.mode = mode;
    request.item = mode != 0 ? dataId : pid;
    const std::uint32_t response = responseOf(request);
    try {
        if (mode != 0) {
            const int ecu = ecuIndex(*bus, response, true);
            // A response to service 0x22 carries no value lengths, so the length is remembered per
            // ECU for transport, which falls back to one byte for an identifier it doesn't find.
            if (ecu >= 0)
                bus->dataLengths[ecu][dataId] = dataLength;
        }
        CanEntry* entry = findReceiver(*bus, response, request.item, mode);
        if (!entry)
            entry = addReceiverEntry(*bus, response, !extended, request.item, mode);
        entry->outputs.push_back(output);
        try {
            entry->roles.push_back(role);
        } catch (const std::bad_alloc&) {
            entry->outputs.pop_back();
            throw;
        }

        std::vector<CanRequest>& requests = bus->lists[list].requests;
        auto equal = [&](const CanRequest& r) {
            const bool sameId = r.kind == request.kind && (r.kind ? r.extReg == request.extReg : r.stdReg == request.stdReg);
            return sameId && r.mode == request.mode && (r.item == request.item || r.pid == request.pid);
        };
        const auto found = std::find_if(requests.begin(), requests.end(), equal);
        if (found != requests.end()) {
            ++found->references;
        } else {
            request.references = 1;
            requests.push_back(request);
            if (list == 0)
                std::stable_sort(requests.begin(), requests.end(), [](const CanRequest& a, const CanRequest& b) {
                    if (a.kind != b.kind)
                        return a.kind < b.kind;
                    return (a.kind ? a.extReg : a.stdReg) < (b.kind ? b.extReg : b.stdReg);
                });
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    // From now on onFrame sends diagnostic response IDs to transport instead of to whole-frame
    // receivers.
    bus->requestsActive = true;
    return true;
}

// Undoes addRequest in two independent steps: the output leaves the receiver entry, then the
// shared request loses one reference. The result tells about the request alone.
bool CanBusMgr::removeRequest(Output* output, std::uint32_t idReg, bool extended, std::uint8_t pid, int list, int port,
    std::uint16_t dataId, std::uint8_t mode)
{
    Bus* bus = usable(port);
    if (!bus || list < 0 || list >= kLists)
        return false;
    CanRequest key;
    key.kind = extended ? 1 : 0;
    key.extReg = extended ? idReg : 0;
    key.stdReg = extended ? 0 : static_cast<std::uint16_t>(idReg);
    key.item = mode != 0 ? dataId : pid;
    const std::uint32_t response = responseOf(key);
    for (std::size_t i = 1; i < bus->rx.size(); ++i) {
        CanEntry* e = bus->rx[i].get();
        if (!e || e->id != response || e->itemId != key.item || e->mode != mode)
            continue;
        const auto it = std::find(e->outputs.begin(), e->outputs.end(), output);
        if (it == e->outputs.end())
            continue;
        const auto k = it - e->outputs.begin();
        e->outputs.erase(it);
        e->roles.erase(e->roles.begin() + k);
        if (e->outputs.empty())
            bus->rx[i].reset();
        break;
    }
    RequestList& rl = bus->lists[list];
    for (std::size_t i = 0; i < rl.requests.size(); ++i) {
        CanRequest& r = rl.requests[i];
        const bool sameId = r.kind == key.kind && (r.kind ? r.extReg == key.extReg : r.stdReg == key.stdReg);
        if (!sameId || r.mode != mode || !(r.item == key.item || r.pid == pid))
            continue;
        // The request goes on being polled until the last output using it is gone.
        if (--r.references <= 0) {
            rl.requests.erase(rl.requests.begin() + static_cast<std::ptrdiff_t>(i));
            // Keeps the cursor at the end of the list at most; nextRequest reads that position as
            // a finished round and starts over.
            if (rl.cursor > rl.requests.size())
                rl.cursor = rl.requests.size();
        }
        return true;
    }
    return false;
}

// Queues a frame that is discarded after sending. oneShots owns it and the queue holds a plain
// pointer, so the two must change together. Refused once the queue holds more than kQueueLimit
// entries.
bool CanBusMgr::queueOneShot(Bus& bus, std::uint32_t id, bool standard, const std::uint8_t* data, std::uint8_t length)
{
    if (bus.queue.size() > static_cast<std::size_t>(kQueueLimit))
        return false;
    try {
        auto entry = std::make_unique<CanEntry>();
        entry->id = id;
        entry->isStandard = standard;
        entry->oneShot = true;
        entry->hasTxData = true;
        entry->length = length;
        std::memcpy(entry->txData, data, std::min<std::size_t>(length, 8));
        entry->queued = true;
        bus.queue.push_back(entry.get());
        try {
            bus.oneShots.push_back(std::move(entry));
        } catch (const std::bad_alloc&) {
            // The pointer must leave the queue before the entry is destroyed by the unwinding, or
            // sendQueued would read freed memory.
            bus.queue.pop_back();
            throw;
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool CanBusMgr::sendFrame(
    Output*, std::uint32_t idReg, bool extended, int port, const std::uint8_t* data, std::uint8_t length)
{
    Bus* bus = usable(port);
    if (!bus)
        return false;
    return queueOneShot(*bus, plainId(idReg, extended), !extended, data, length);
}

// Creates the periodic entry for an ID or updates the existing one in place. The queue points at
// the entry, so an update also changes a frame that is still waiting to go out.
bool CanBusMgr::setPeriodic(std::uint32_t idReg, bool extended, int port, const std::uint8_t* data,
    std::uint8_t length, std::uint32_t periodMs)
{
    Bus* bus = usable(port);
    if (!bus)
        return false;
    const std::uint32_t id = plainId(idReg, extended);
    CanEntry* entry = nullptr;
    for (auto& e : bus->tx)
        if (e && e->id == id)
            entry = e.get();
    try {
        if (!entry) {
            std::size_t slot = bus->tx.size();
            for (std::size_t i = 0; i < bus->tx.size() && slot == bus->tx.size(); ++i)
                if (!bus->tx[i])
                    slot = i;
            if (slot == bus->tx.size())
                bus->tx.resize(bus->tx.size() + kTxGrowth);
            bus->tx[slot] = std::make_unique<CanEntry>();
            entry = bus->tx[slot].get();
            entry->id = id;
            entry->isStandard = !extended;
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    entry->hasTxData = true;
    entry->length = length;
    // Copies eight bytes whatever the length, so data must point to at least eight readable bytes.
    std::memcpy(entry->txData, data, 8);
    entry->period = periodMs;
    return true;
}

// Must run before an entry is destroyed, because the queue holds a plain pointer to it.
void CanBusMgr::unqueue(Bus& bus, CanEntry* entry)
{
    bus.queue.erase(std::remove(bus.queue.begin(), bus.queue.end(), entry), bus.queue.end());
    entry->queued = false;
}

bool CanBusMgr::removePeriodic(std::uint32_t idReg, bool extended, int port)
{
    Bus* bus = usable(port);
    if (!bus)
        return false;
    const std::uint32_t id = plainId(idReg, extended);
    for (auto& e : bus->tx)
        if (e && e->id == id) {
            // A frame waiting in the queue goes with its entry.
            unqueue(*bus, e.get());
            e.reset();
            return true;
        }
    return false;
}

// Timed work

void CanBusMgr::sendQueued(std::uint32_t now)
{
    for (Bus& bus : buses_) {
        if (bus.queue.empty() || !bus.driver || now - bus.lastQueuedSend < bus.spacing)
            continue;
        if ((buses_[0].driver && !buses_[0].driver->readyToSend())
            || (buses_[1].driver && !buses_[1].driver->readyToSend()))
            return;
        CanEntry* head = bus.queue.front();
        bus.queue.pop_front();
        head->queued = false;
        bus.driver->transmit(head->id, head->txData, head->length);
        // A one-shot entry is destroyed here, so head must not be used afterwards. The search
        // relies on queueOneShot having put the entry in oneShots; a periodic entry stays in tx
        // for its next turn.
        if (head->oneShot)
            bus.oneShots.erase(std::find_if(bus.oneShots.begin(), bus.oneShots.end(),
                [head](const std::unique_ptr<CanEntry>& e) { return e.get() == head; }));
        bus.lastQueuedSend = now;
    }
}

void CanBusMgr::queuePeriodic(std::uint32_t now)
{
    for (Bus& bus : buses_) {
        if (!bus.driver)
            continue;
        for (auto& e : bus.tx) {
            if (bus.queue.size() > static_cast<std::size_t>(kQueueLimit))
                return;
            // An entry still waiting in the queue is not queued twice.
            if (!e || !e->hasTxData || e->queued || now - e->lastSent < e->period)
                continue;
            bus.queue.push_back(e.get());
            e->queued = true;
            // The period counts from queueing, not from sending, so waiting in the queue doesn't
            // stretch the cycle.
            e->lastSent = now;
        }
    }
}

void CanBusMgr::pollRequests(std::uint32_t now, bool force)
{
    for (int port = 0; port < kBuses; ++port)
        pollPort(port, now, force);
}

// Picks the next request, or null when there is none to send now. A list at its end is rewound and
// passed over for this call, so a lower list gets one request after each full round of the one
// above: with A, B in list 0 and C, D in list 1 the order is A, B, C, A, B, D. With peek set
// nothing changes, so the caller can look before taking.
CanRequest* CanBusMgr::nextRequest(Bus& bus, std::uint32_t now, bool peek)
{
    std::array<std::size_t, kLists> cursors {};
    for (int l = 0; l < kLists; ++l)
        cursors[l] = bus.lists[l].cursor;
    for (int l = 0; l < kLists; ++l) {
        RequestList& list = bus.lists[l];
        if (cursors[l] >= list.requests.size()) {
            cursors[l] = 0;
            if (!peek)
                list.cursor = 0;
            continue;
        }
        CanRequest& r = list.requests[cursors[l]];
        if (!peek)
            ++list.cursor;
        if (r.answered) {
            // Another ECU exchange has just delivered this value, so asking again is put off.
            // Outside a peek the cursor has already moved on, and the request waits for the next
            // round.
            if (now - r.answeredTime < kAnsweredHold)
                return nullptr;
            if (!peek)
                r.answered = false;
        }
        return &r;
    }
    return nullptr;
}

// Sends one diagnostic request. transport passes force when a response is complete, which skips
// the waiting time but not the check for an empty queue.
void CanBusMgr::pollPort(int port, std::uint32_t now, bool force)
{
    Bus& bus = buses_[port];
    if (!bus.driver || !bus.requestsActive)
        return;
    if (!force && now - bus.requestTime <= kRequestInterval)
        return;
    // A request goes out only on an empty queue; nothing is taken meanwhile.
    if (!bus.queue.empty())
        return;
    CanRequest* first = nextRequest(bus, now, false);
    if (!first) {
        // Sets the time back so that the next call in a later millisecond passes the interval
        // check; the end of a round then doesn't cost a full interval. The guard keeps the
        // subtraction from going below zero shortly after start.
        if (now > kRequestInterval)
            bus.requestTime = now - kRequestInterval;
        return;
    }
    const CanRequest request = *first;
    std::uint8_t frame[8] = { kPad, kPad, kPad, kPad, kPad, kPad, kPad, kPad };
    std::uint32_t destination = requestIdOf(request);
    if (request.mode != 0) {
        // Service 0x22 asks for one identifier per frame: item 0xF190 gives 03 22 F1 90, then
        // padding.
        frame[0] = 3;
        frame[1] = 0x22;
        frame[2] = static_cast<std::uint8_t>(request.item >> 8);
        frame[3] = static_cast<std::uint8_t>(request.item);
    } else {
        int count = 1;
        frame[2] = request.pid;
        // Up to six PIDs fit behind the length and service bytes. PIDs 0C, 0D and 05 give 04 01 0C
        // 0D 05 and three padding bytes, the length counting the service byte.
        while (count < 6) {
            // Peeking first leaves a request with another ID or mode in place, so it opens the
            // next frame instead of being lost from this round.
            const CanRequest* next = nextRequest(bus, now, true);
            if (!next || next->kind != request.kind || next->mode != 0
                || (request.kind ? next->extReg != request.extReg : next->stdReg != request.stdReg))
                break;
            frame[2 + count] = nextRequest(bus, now, false)->pid;
            ++count;
        }
        frame[0] = static_cast<std::uint8_t>(count + 1);
        frame[1] = 0x01;
        // Just the destination becomes the functional address; the expected response and the flow
        // control below still use the request's own ID.
        if (bus.singleObdEcu)
            destination = request.kind ? kFunctionalExt : kFunctionalStd;
    }
    if (!queueOneShot(bus, destination, request.kind == 0, frame, 8))
        return;
    bus.requestTime = now;
    // transport compares incoming IDs with this one to tell the answer to our request from other
    // responses; only the former drives the request cycle.
    bus.expectedResponse = responseOf(request);
    bus.flowControlId = requestIdOf(request);
}

// Receiving

void canFrameArrived(std::uint16_t port, std::uint16_t, std::uint32_t id)
{
    // The handler is a plain function without an object, so it reaches the manager through fw()
    // and drops the frame when there is none.
    if (CanBusMgr* bus = fw().canBus)
        bus->onFrame(port, id);
}

// Routes a frame one of two ways. While requests are active, diagnostic response IDs go to
// transport and don't reach whole-frame handling; other frames go to the first entry registered
// for the ID.
void CanBusMgr::onFrame(std::uint16_t port, std::uint32_t id)
{
    if (port >= kBuses || !buses_[port].driver)
        return;
    Bus& bus = buses_[port];
    std::uint8_t data[8] = {};
    const bool response = std::find(bus.obdResponseIds.begin(), bus.obdResponseIds.end(), id)
            != bus.obdResponseIds.end()
        || (id & kExtResponseMask) == kExtResponseBase;
    if (bus.requestsActive && response) {
        bus.driver->receive(data);
        transport(port, id, data);
        return;
    }
    // Just the incoming ID is masked, so a receiver meant for a group must be registered with the
    // masked value. With mask 0xFF0, frames 0x123 and 0x12F both look for 0x120. A zero mask means
    // no masking.
    const std::uint32_t key = bus.receiveMask ? id & bus.receiveMask : id;
    CanEntry* entry = nullptr;
    for (std::size_t i = 1; i < bus.rx.size() && !entry; ++i)
        if (bus.rx[i] && bus.rx[i]->id == key)
            entry = bus.rx[i].get();
    if (!entry)
        return;
    bus.driver->receive(data);
    const std::uint32_t now = output_util::nowMs();
    // When the first role is 0x30 the first output alone gets the bytes, under role 0x40, and the
    // entry keeps no copy of the frame.
    if (!entry->roles.empty() && entry->roles[0] == 0x30) {
        entry->outputs[0]->onInputBytes(data, now, 0x40);
    } else {
        std::memcpy(entry->rxData, data, 8);
        entry->hasRxData = true;
        entry->rxTime = now;
        // An output may unregister itself while it takes the frame: walk a copy.
        const std::vector<Output*> outputs = entry->outputs;
        const std::vector<std::uint16_t> roles = entry->roles;
        const std::uint32_t rxTime = entry->rxTime;
        std::uint8_t copy[8];
        std::memcpy(copy, data, 8);
        for (std::size_t k = 0; k < outputs.size(); ++k)
            outputs[k]->onInputBytes(copy, rxTime, roles[k]);
    }
    bus.frameReceived = true;
    // checkActivity turns this into the time of last reception.
    bus.rxMark = true;
}

// Hands one value, or one chunk of a long value, to every entry registered for the response ID,
// item and service. The output and role lists are copied first because a callback may change the
// registrations.
void CanBusMgr::deliverItem(Bus& bus, std::uint32_t id, const Reassembly& r, bool fromExpected)
{
    const std::uint32_t now = output_util::nowMs();
    const std::uint8_t mode = r.service22 ? 1 : 0;
    for (std::size_t i = 1; i < bus.rx.size(); ++i) {
        CanEntry* e = bus.rx[i].get();
        if (!e || e->id != id || e->itemId != static_cast<std::uint16_t>(r.item) || (e->mode != 0) != (mode != 0))
            continue;
        std::memcpy(e->rxData, r.buffer, 8);
        e->hasRxData = true;
        e->rxTime = now;
        const std::vector<Output*> outputs = e->outputs;
        const std::vector<std::uint16_t> roles = e->roles;
        for (std::size_t k = 0; k < outputs.size(); ++k)
            outputs[k]->onInputBytes(r.buffer, now, roles[k]);
    }
    bus.frameReceived = true;
    bus.rxMark = true;
    if (fromExpected)
        return;
    for (RequestList& list : bus.lists)
        for (CanRequest& request : list.requests)
            if (responseOf(request) == id && request.pid == static_cast<std::uint8_t>(r.item)) {
                // The value came from an ECU other than the one being waited for. Marking its
                // request answered makes nextRequest hold it back for a while.
                request.answered = true;
                request.answeredTime = now;
                return;
            }
}

// Reassembles diagnostic responses in the ISO-TP format and splits them into values. The state
// lives in the ECU's Reassembly, so a value begun in one frame can be finished by the next.
void CanBusMgr::transport(int port, std::uint32_t id, const std::uint8_t* data)
{
    Bus& bus = buses_[port];
    bool open = false;
    // Without a receiver the frame is dropped before ecuIndex can assign a slot, so unwanted
    // responders don't use up the eight slots.
    for (std::size_t i = 1; i < bus.rx.size() && !open; ++i)
        open = bus.rx[i] && bus.rx[i]->id == id;
    if (!open)
        return;
    const int ecu = ecuIndex(bus, id, true);
    if (ecu < 0)
        return;
    Reassembly& r = bus.reassembly[ecu];
    const std::uint32_t now = output_util::nowMs();
    const bool fromExpected = id == bus.expectedResponse;
    int pos = 0;
    bool lastConsecutive = false;
    const int kind = data[0] >> 4;
    if (kind == 0) {
        // The service byte is already taken off the count. For 04 41 0C 1A F8, remaining starts at
        // 3: one PID and two data bytes, which end up in buffer[3] and buffer[4].
        r.remaining = (data[0] & 0x0F) - 1;
        r.framesExpected = 0;
        r.service22 = data[1] == 0x62;
        r.item = -1;
        pos = 2;
    } else if (kind == 1) {
        r.remaining = data[1] - 1;
        // The first frame holds six payload bytes and each later one up to seven, so dividing the
        // total by 7 gives the number still to come: of 20 bytes 14 are left, and 20 / 7 is 2.
        r.framesExpected = data[1] / 7;
        r.service22 = data[2] == 0x62;
        r.item = -1;
        pos = 3;
    } else if (kind == 2) {
        // A consecutive frame without an open first frame can't be placed, so it is dropped and
        // the state cleared.
        if (r.framesExpected <= 0) {
            r.remaining = 0;
            r.item = -1;
            return;
        }
        --r.framesExpected;
        lastConsecutive = r.framesExpected == 0;
        pos = 1;
    } else {
        return;
    }

    while (pos < 8 && r.remaining > 0) {
        // A negative item means that the next bytes are an identifier, not data; it is set so at
        // the start of a response and after each finished value.
        if (r.item < 0) {
            if (r.service22) {
                if (pos + 1 >= 8)
                    break;
                r.item = (data[pos] << 8) | data[pos + 1];
                pos += 2;
                r.remaining -= 2;
                const auto& lengths = bus.dataLengths[ecu];
                const auto found = lengths.find(static_cast<std::uint16_t>(r.item));
                r.itemLength = found != lengths.end() ? found->second : 1;
            } else {
                r.item = data[pos++];
                r.remaining -= 1;
                r.itemLength = obdParameterLength(static_cast<std::uint8_t>(r.item));
            }
            r.itemRemaining = r.itemLength;
            r.chunk = 0;
            r.chunkFill = 0;
            std::memset(r.buffer, 0, sizeof r.buffer);
            if (r.itemLength == 0) {
                deliverItem(bus, id, r, fromExpected);
                r.item = -1;
            }
            continue;
        }
        // Up to five bytes fit in buffer[3] to buffer[7] and go out in one delivery. Longer values
        // are delivered in chunks, with the chunk number in buffer[0].
        const bool longItem = r.itemLength > 5;
        if (!longItem) {
            r.buffer[3 + (r.itemLength - r.itemRemaining)] = data[pos++];
        } else {
            // Chunk 0 holds four bytes from buffer[4], later chunks seven from buffer[1]. The 13
            // bytes of PID 0x7F therefore arrive as 4, 7 and 2 bytes in chunks 0, 1 and 2.
            const int first = r.chunk == 0 ? 4 : 1;
            r.buffer[first + r.chunkFill++] = data[pos++];
            r.buffer[0] = static_cast<std::uint8_t>(r.chunk);
        }
        --r.remaining;
        --r.itemRemaining;
        const int chunkRoom = r.chunk == 0 ? 4 : 7;
        if (r.itemRemaining == 0 || (longItem && r.chunkFill == chunkRoom)) {
            deliverItem(bus, id, r, fromExpected);
            if (r.itemRemaining == 0) {
                r.item = -1;
            } else {
                ++r.chunk;
                r.chunkFill = 0;
                // Zeroing keeps bytes of the previous chunk out of a last chunk that is only
                // partly filled.
                std::memset(r.buffer, 0, sizeof r.buffer);
            }
        }
    }

    if (!fromExpected)
        return;
    if ((kind == 0 && r.remaining <= 0) || lastConsecutive) {
        // The expected response is complete, so the next request goes out without waiting for the
        // interval.
        pollPort(port, now, true);
    } else if (kind == 1) {
        if (bus.queue.empty()) {
            // Flow control with status "continue", no block limit and no separation time; the ECU
            // waits for it before sending the rest of the response.
            const std::uint8_t flow[8] = { 0x30, 0, 0, 0, 0, 0, 0, 0 };
            queueOneShot(bus, bus.flowControlId, !(bus.flowControlId & kExtendedMark), flow, 8);
        }
        bus.requestTime = now;
    } else if (kind == 2) {
        // Each frame of a running response restarts the request interval, so a timed request
        // doesn't cut into the transfer.
        bus.requestTime = now;
    }
}

} // namespace displaysim
