// The simulated inputs of a run: the CAN frames of the setup's two CAN connections built from the
// channels' current values (frame slots, channel links, ZuRuR M800 data sets, the OBD-II responder
// and an attached PC CAN port), the analogue input pins and the serial GPS receiver.
#pragma once

#include "trelliq/display/gps_receiver.h"
#include "trelliq/setup/can_layout.h"
#include "trelliq/simulator/obdii_responder.h"
#include "trelliq/simulator/sim_host_output.h"
#include "vork/port/can_port.h"
#include "vork/signals/guarded.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class Channel;
class Setup;
class SetupChannel;
class SimulatorLayout;

/// A frame between the parts of the front end; id carries bit 29 for an extended identifier.
struct SimCanFrame
{
    std::uint8_t connection = 0;
    std::uint8_t length = 0;
    std::uint32_t id = 0;
    std::uint8_t data[8] = {};
};

using SimCanMessage = CanMessageLayout;
using SimCanSignal = CanSignalLayout;

struct SimCanSlot
{
    const SimCanMessage* message = nullptr;
    std::uint8_t data[8] = {};
    bool pending = false;
    bool first = true;
};

struct SimChannelLink
{
    vork::GuardedPtr<Channel> channel;
    std::vector<std::pair<SimCanSlot*, const SimCanSignal*>> pairs;
};

struct SimCanConnection
{
    std::uint8_t index = 0;
    std::vector<SimCanMessage> messages;
    std::deque<SimCanSlot> slots;
    std::unique_ptr<ObdiiResponder> obdResponder;
    /// 0 none, 1 ZuRuR M800 Set 1, 3 Set 3.
    std::uint8_t dataSetType = 0;
    std::uint32_t dataSetId = 0;
    /// Positions (VID_IDNUM) of the ZuRuR messages, in message order.
    std::vector<std::uint16_t> dataSetPositions;
    vork::RefCountedGuardedPtr<vork::CanPort> port;
};

class SimInputFrame
{
public:
    SimInputFrame();

    /// Empties every table, then builds the connections from the setup and its channels with a CAN
    /// source (port 0 or 1; others are skipped).
    void rebuild(Setup& setup, const std::vector<vork::GuardedPtr<Channel>>& canChannels);
    void rebuildChannelLinks();
    void bindSlots(SimCanConnection& connection);
    void linkSlotSignals(SimCanSlot& slot);
    void addChannelLink(const SimCanSignal& signal, SimCanSlot& slot, const vork::GuardedPtr<Channel>& channel);
    SimChannelLink& channelLinkFor(const vork::GuardedPtr<Channel>& channel);

    /// Packs the channels' values into their slots; true when any slot became pending.
    bool refresh();
    /// Every slot goes out at the next send.
    void markFullRefresh();
    /// Reads the attached ports, then sends each connection's frames.
    void send(SimHostOutput& host);

    void pollAttachedPorts();
    void drainPort(std::uint8_t index, vork::CanPort& port);
    bool readPortFrame(std::uint8_t index, vork::CanPort& port);
    static vork::CanStatus writePortFrame(const SimCanFrame& frame, vork::CanPort& port);

    /// A frame from the host: to the port's OBD-II responder, when it has one.
    void receiveFrame(const SimCanFrame& frame);
    /// The data set bytes of a connection (empty for type 0 or other types). Throws
    /// vork::NarrowCastError above 127 values.
    const std::vector<std::uint8_t>& buildDataSet(SimCanConnection& connection);
    /// Stores the port of a connection (0 or 1), replacing an earlier one.
    void attachPort(int connection, vork::RefCountedGuardedPtr<vork::CanPort> port);

    std::array<SimCanConnection, 2> connections;
    std::vector<SimChannelLink> channelLinks;

private:
    void sendFrame(SimCanConnection& connection, const SimCanFrame& frame, SimHostOutput& host);
    void addMessage(SimCanConnection& connection, const SimCanMessage& message);

    std::vector<std::uint8_t> dataSet_;
};

/// The analogue input channels of the setup and their pins.
class AnalogInputs
{
public:
    struct Entry
    {
        vork::GuardedPtr<Channel> channel;
        std::uint16_t input = 0;
    };

    /// The channels whose source item is TID_A2D, with their VID_IDNUM (-1 as u16 when absent).
    void rebuild(const std::vector<vork::GuardedPtr<Channel>>& inputChannels);
    /// The live channel of an input number, or null.
    SetupChannel* channelFor(std::uint16_t input) const;
    /// PinValue of every entry with a pin, changed or not.
    void send(const SimulatorLayout& layout, SimHostOutput& host) const;

    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

/// Everything the simulator feeds the display each tick.
class SimInputs
{
public:
    /// The serial stream of the GPS receiver.
    static constexpr std::uint8_t kGpsPort = 0;

    explicit SimInputs(SimulatedGpsReceiver::TickSource tick = {});

    /// From the setup's input channels (filter 2) and CAN channels (filter 0x10002).
    void rebuild(Setup& setup);
    /// The same from given channel lists.
    void rebuild(Setup& setup, const std::vector<vork::GuardedPtr<Channel>>& inputChannels,
        const std::vector<vork::GuardedPtr<Channel>>& canChannels);

    bool refresh() { return can.refresh(); }
    void markFullRefresh() { can.markFullRefresh(); }
    void send(const SimulatorLayout& layout, SimHostOutput& host);
    void receivePortData(std::uint8_t port, const std::uint8_t* bytes, std::size_t count);

    SimInputFrame can;
    AnalogInputs analog;
    SimulatedGpsReceiver gps;
    std::vector<std::pair<std::uint16_t, vork::GuardedPtr<Channel>>> gpsChannels;
    /// A GPS quantity's value as its channel last had it, and whether it had one then.
    struct GpsSlot
    {
        double value = 0;
        bool valid = false;
    };
    /// By quantity number, filled at each send from the listed channels.
    std::array<GpsSlot, GpsInputCount> gpsSlots {};

private:
    void sendGps(SimHostOutput& host);
};

/// The live setup channels of the channel filter model of that filter, in model order.
std::vector<vork::GuardedPtr<Channel>> setupChannelsPassing(Setup& setup, std::uint32_t filter);
