// Where a channel's signal sits in a CAN frame: the placement values of a setup item read into a
// CanSignalLayout, CAN identifiers in their plain and protected forms, messages with their signals
// and the data bytes they cover, and a raw value placed into a frame's 8 data bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "trelliq/setup/value_interface.h"

namespace vork {
class Variant;
}

/// The position counted from the most significant bit of byte 0; the same formula turns it back.
inline std::uint8_t linearBitPosition(std::uint8_t bit)
{
    return static_cast<std::uint8_t>((bit & 0xF8) - (bit & 7) + 7);
}

/// Sets bits first..last (each modulo 32) of mask; nothing when first is above last.
void setBitRange(std::uint32_t& mask, std::uint8_t first, std::uint8_t last);

/// A signal of a DBC file as the import hands it over.
struct DbcSignalPlacement
{
    enum class ValueKind { Signed, Unsigned, Float, Double };
    std::uint8_t startBit = 0; ///< Intel: the least significant bit; Motorola: the most significant
    std::uint8_t length = 0;
    bool intel = true;
    ValueKind kind = ValueKind::Unsigned;
};

struct CanSignalLayout
{
    enum DataType : std::uint8_t { Signed = 0, Unsigned = 1, Float = 2, Double = 3 };

    std::string name;
    std::uint8_t startBit = 0; ///< bit number of the least significant bit, both byte orders
    std::uint8_t bitLength = 0;
    std::uint8_t dataType = Signed;
    bool littleEndian = false;
    SetupItemAdaptor item;

    static CanSignalLayout fromDbc(const DbcSignalPlacement& dbc);

    /// Writes raw into the 64-bit little-endian word of the 8 data bytes (byte 0 lowest) and returns
    /// the mask of the signal's bits; bits of raw above the length are dropped.
    std::uint64_t insertValue(std::uint64_t& word, std::uint64_t raw) const;
    /// The raw bit pattern of a value for this signal's data type.
    std::uint64_t rawValue(const vork::Variant& value) const;
};

struct CanMessageLayout
{
    static constexpr std::uint32_t extendedFlag = 0x20000000; ///< bit 29: a 29-bit identifier

    std::string name;
    std::uint32_t canId = 0;
    bool multiplexed = false;
    std::uint32_t multiplexIndex = 0;
    std::uint8_t multiplexStartBit = 0;
    std::uint8_t multiplexBitLength = 0;
    bool hasObdPid = false;
    std::uint8_t obdPid = 0;
    std::uint8_t rate = 255;
    std::vector<CanSignalLayout> signals;

    /// A message of one signal with the identifier, rate 1 and the multiplex and PID settings of
    /// settings.
    static CanMessageLayout withSignal(std::uint32_t canId, const CanSignalLayout& signal,
        const CanMessageLayout& settings);

    /// Appends the signal; the rate becomes the smaller of both; returns it.
    std::uint8_t addSignal(const CanSignalLayout& signal, std::uint8_t signalRate);

    struct ByteMask
    {
        std::uint32_t mask = 0;
        std::uint8_t count = 0;
    };
    /// The data bytes the signals (and a multiplexor) cover, made an even count.
    ByteMask byteMask() const;
};

/// One logged message: the same identifier and PID and, when b is multiplexed, the same multiplexing.
bool isSameCanMessage(const CanMessageLayout& a, const CanMessageLayout& b);

bool readSignalPlacement(CanSignalLayout& layout, ValueInterface& item);
bool readProtectedSignalPlacement(CanSignalLayout& layout, ValueInterface& item);
/// The old form: a byte mask (VID_CANMASK) and a value kind (VID_CAN_DATA_TYPE).
bool readMaskPlacement(CanSignalLayout& layout, ValueInterface& item);
bool isProtectedSignal(ValueInterface& item);

bool readCanId(ValueInterface& item, std::uint32_t& canId);
bool readProtectedCanId(ValueInterface& item, std::uint32_t& canId);

/// The plain placement when the item has one, else the protected one.
bool readSignalLayout(CanSignalLayout& layout, ValueInterface& item);

bool addPlainReceiveSignal(CanMessageLayout& message, const SetupItemAdaptor& item);
bool addProtectedReceiveSignal(CanMessageLayout& message, const SetupItemAdaptor& item);
/// The protected reading when the item is a protected signal, else the plain one.
bool addReceiveSignal(CanMessageLayout& message, const SetupItemAdaptor& item);

/// The layout of a CAN-sourced channel item; false when it has none (readSignalLayout).
bool readCanSignalLayout(const SetupItemAdaptor& item, CanSignalLayout& layout);

/// Bit length and value kind of an item's CAN signal.
struct CanSignalDefinition
{
    enum class ValueType { SignedInteger, UnsignedInteger, FloatingPoint };
    std::uint8_t bitLength = 0;
    ValueType type = ValueType::UnsignedInteger;
};
bool readCanSignalDefinition(const SetupItemAdaptor& item, CanSignalDefinition& definition);

/// The received message of a CAN input item: identifier, rate (255 when absent), multiplexing,
/// OBD-II PID and its signal; false when the item has no layout or no identifier.
bool readCanInputDefinition(const SetupItemAdaptor& item, CanMessageLayout& message);
