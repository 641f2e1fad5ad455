// The CAN items of a setup: the CAN id word and its two stored layouts, the shared enumerations and
// transmit value types, the receive signal handle CanSetupSignal with its undoable operations and
// multiplex bookkeeping, and the port handle CanConnection.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "trelliq/setup/setup_node.h"
#include "trelliq/setup/unit_and_quantity.h"
#include "vork/base/string.h"
#include "vork/signals/guarded.h"

class Channel;
class Setup;
class SetupChannel;
class SetupModel;

namespace vork {

/// Bits 0-28 the identifier, bit 29 set for an extended identifier; bits 30-31 never stored.
using CanId = std::uint32_t;
enum class CanEndian : std::uint8_t { Little = 0, Big = 1 };

} // namespace vork

namespace canid {

constexpr vork::CanId kExtended = 0x20000000u;
constexpr vork::CanId kIdentifier = 0x1FFFFFFFu;

inline bool isExtended(vork::CanId id)
{
    return (id & kExtended) != 0;
}

/// The output layout (VID_CAN_OUTPUT / VID_EXT_CAN_OUTPUT and the address masks).
std::uint16_t toOutput16(vork::CanId id);
std::uint32_t toOutput32(vork::CanId id);
/// Reads the 4-byte value first, then the 2-byte one; 0 when neither is there.
vork::CanId readOutput(ValueInterface& item, std::uint16_t vid16, std::uint16_t vid32);
/// Writes the width the id needs and removes the other.
void writeOutput(ValueInterface& item, std::uint16_t vid16, std::uint16_t vid32, vork::CanId id);

/// The code layout (respond-to and protected ids): 16-bit words with their bytes swapped.
std::uint16_t toCode16(vork::CanId id);
std::uint32_t toCode32(vork::CanId id);
vork::CanId fromCode16(std::uint16_t code);
vork::CanId fromCode32(std::uint32_t code);
std::optional<vork::CanId> readCode(ValueInterface& item, std::uint16_t vid16, std::uint16_t vid32);
void writeCode(ValueInterface& item, std::uint16_t vid16, std::uint16_t vid32, vork::CanId id);

/// The DBC form (bit 31 extended) to the setup's form (a standard id keeps 11 bits) and back.
vork::CanId fromDbc(std::uint32_t dbcId);
std::uint32_t toDbc(vork::CanId id);

} // namespace canid

/// DBC data types of VID_CAN_DBC_DATA_TYPE.
enum CanDbcDataType : std::uint8_t { kDbcSigned = 0, kDbcUnsigned = 1, kDbcFloat = 2, kDbcDouble = 3 };

enum CanMultiplexMode : std::int32_t { kMultiplexNone = 0, kMultiplexor = 1, kMultiplexed = 2 };

struct CanMultiplexor
{
    std::int32_t mode = kMultiplexNone;
    std::uint32_t index = 0;
    friend bool operator==(const CanMultiplexor& a, const CanMultiplexor& b)
    {
        return a.mode == b.mode && a.index == b.index;
    }
};

/// Port bit rate codes of VID_CONNECTION, in the order they are offered.
enum CanBitRate : std::uint8_t {
    kRate1M = 2,
    kRate500k = 4,
    kRate250k = 6,
    kRate160k = 1,
    kRate125k = 8,
    kRate100k = 7,
};

/// Transmit value types: translated text ("Undefined" for codes without one), size in bytes and
/// whether the type counts as big endian.
vork::String transmitTypeName(std::uint16_t code);
int transmitTypeSize(std::uint16_t code);
bool transmitTypeIsBigEndian(std::uint16_t code);
/// The codes offered for selection (0-22 and 33-43).
bool transmitTypeHasName(std::uint16_t code);

/// The last item of an item's chain of source references (key 1); the item itself without one.
SetupItemPtr lastOfSourceChain(SetupItem& item);
/// The setup channel of a channel: itself, or a unified channel's main channel.
SetupChannel* setupChannelOf(Channel* channel);

/// A received CAN signal: a channel whose source chain ends at a CAN source item. Empty once the
/// channel is gone: accessors then give defaults and setters do nothing.
class CanSetupSignal
{
public:
    CanSetupSignal() = default;
    /// Throws vork::EBadGuardedPtr for a channel being destroyed.
    explicit CanSetupSignal(const vork::GuardedPtr<Channel>& channel);

    /// A new signal on port 0 or 1 (undo step "Create CAN signal"), laid out like the template when
    /// its channel is alive. Throws vork::InternalException "Unhandled port index", or "Unexpected
    /// failure to create channel" (and "... (2)") after taking the setup back.
    static CanSetupSignal create(SetupModel& setup, const CanSetupSignal& templ, int port);

    vork::GuardedPtr<Channel> channel;
    vork::GuardedPtr<SetupChannel> setupChannel;
    /// The channel whose sensor scales the signal's number and whose units it has: the ":Value"
    /// companion of a signal shown as text (its value table), else the signal's own channel.
    vork::GuardedPtr<SetupChannel> valueChannel;
    SetupItemPtr sourceItem;
    SetupItemPtr sensorItem; ///< the value channel's sensor

    bool isEmpty() const;

    // --- accessors
    vork::String name() const;
    vork::String comment() const;
    vork::String description() const;
    vork::UnitAndQuantity units() const;
    vork::CanId canId() const;
    std::uint8_t startBit() const;
    std::uint8_t bitLength() const;
    std::uint8_t dbcDataType() const;
    vork::CanEndian byteOrder() const;
    bool isSigned() const;
    double multiplier() const;
    double offset() const;
    bool isReciprocal() const;
    std::int32_t multiplexMode() const;
    std::uint32_t multiplexIndex() const;
    CanMultiplexor multiplexor() const;
    bool isMultiplexor() const { return multiplexMode() == kMultiplexor; }
    bool isMultiplexed() const { return multiplexMode() == kMultiplexed; }
    bool isMultiplexParticipant() const { return multiplexMode() != kMultiplexNone; }
    bool isProtected() const;
    std::uint8_t requestRate() const;
    /// False only for a multiplexed signal of another multiplex value.
    bool appliesToMultiplexValue(std::uint32_t value) const;
    /// "-" for a protected signal; else "Multiplexor", "m=<index>" or "Off" (translated).
    vork::String multiplexText() const;
    /// "-" for a protected signal; else the mode explained, with the index in decimal and hexadecimal.
    vork::String multiplexToolTip() const;
    /// The first multiplexor among the port's sources with this signal's id, or null.
    SetupItemPtr findMultiplexor() const;
    bool needsMultiplexRefresh() const;

    // --- multiplex bookkeeping (no undo macro of its own)
    void refreshMultiplexData();
    void refreshPortMultiplexData();

    // --- undoable setters
    void setCanId(vork::CanId id);
    void setStartBit(std::uint8_t bit);
    void setBitLength(std::uint8_t length);
    void setDbcDataType(std::uint8_t type);
    void setByteOrder(vork::CanEndian order);
    void setSigned(bool isSigned);
    void setMultiplier(double value);
    void setOffset(double value);
    void setReciprocal(bool reciprocal);
    void setUnits(const vork::UnitAndQuantity& units);
    /// Throws vork::InternalException "Unexpected multiplex mode value" for modes other than 0-2.
    void setMultiplexor(std::int32_t mode, std::uint32_t index);
    /// No macro of its own.
    void setRequestRate(std::uint8_t rate);
    void setName(const vork::String& name);

    friend bool operator==(const CanSetupSignal& a, const CanSetupSignal& b) { return a.channel.get() == b.channel.get(); }

private:
    void convertToDbcForm(std::uint16_t ownVid);
    /// The private sensor for a scaling write; null when the signal has none.
    SetupItem* scalingSensor();
};

/// A display CAN port: the root's TID_CONNECTION child.
class CanConnection
{
public:
    CanConnection() = default;
    explicit CanConnection(SetupItemPtr port)
        : item(std::move(port))
    {
    }
    /// One per TID_CONNECTION child of the setup root, in order.
    static std::vector<CanConnection> list(Setup& setup);

    /// The port's position among the root's ports; -1 without item.
    int index() const;
    /// The CAN receive channels of the setup that belong to this port, in list order.
    std::vector<vork::GuardedPtr<Channel>> channels() const;
    /// True when the end of the channel's source chain has no setup channel or is on this port.
    bool belongsTo(Channel& channel) const;

    SetupItemPtr item;
};

/// What refreshMultiplexData does for every receive signal of every port (after an import), in one
/// walk over each port's receive sources.
void refreshAllMultiplexData(Setup& setup);
