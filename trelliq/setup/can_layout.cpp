// CAN signal placement, identifiers and message byte masks.
#include "trelliq/setup/can_layout.h"

#include <algorithm>
#include <cstring>

#include "vork/value/variant.h"

namespace {

std::uint64_t byteSwap(std::uint64_t v)
{
    return __builtin_bswap64(v);
}

std::uint64_t lowBits(unsigned count)
{
    return count >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << count) - 1;
}

struct PlacementIds
{
    std::uint16_t byteOrder, startBit, length, dataType;
};

constexpr PlacementIds plainIds { VID_BOOL, VID_CAN_DBC_START_BIT, VID_CAN_DBC_LENGTH, VID_CAN_DBC_DATA_TYPE };
constexpr PlacementIds protectedIds { VID_PROTECTED_LITTLE_ENDIAN, VID_PROTECTED_CAN_DBC_START_BIT,
    VID_PROTECTED_CAN_DBC_LENGTH, VID_PROTECTED_CAN_DBC_DATA_TYPE };

bool readPlacement(CanSignalLayout& layout, ValueInterface& item, const PlacementIds& ids)
{
    layout.littleEndian = item.getValueT<std::uint8_t>(ids.byteOrder, 0) != 0;
    std::uint8_t start = 0;
    if (!item.getValueTP<std::uint8_t>(ids.startBit, &start))
        return readMaskPlacement(layout, item);
    layout.startBit = start;
    layout.bitLength = item.getValueT<std::uint8_t>(ids.length, 0);
    layout.dataType = item.getValueT<std::uint8_t>(ids.dataType, 0);
    return true;
}

using IdReader = bool (*)(ValueInterface&, std::uint32_t&);

bool addSignal(CanMessageLayout& message, const SetupItemAdaptor& source, const PlacementIds& ids,
    IdReader readId, std::uint16_t multiplexIndexId)
{
    SetupItemAdaptor item(source);
    CanSignalLayout layout;
    if (!readPlacement(layout, item, ids) || !readId(item, message.canId))
        return false;
    std::uint8_t rate = 0;
    if (item.getValueTP<std::uint8_t>(VID_ABS_RATE, &rate))
        message.rate = rate;
    std::uint32_t index = 0;
    if (item.getValueTP<std::uint32_t>(multiplexIndexId, &index)) {
        message.multiplexIndex = index;
        message.multiplexed = true;
        item.getValueTP<std::uint8_t>(VID_CAN_MULTIPLEX_START_BIT, &message.multiplexStartBit);
        item.getValueTP<std::uint8_t>(VID_CAN_MULTIPLEX_LENGTH, &message.multiplexBitLength);
    }
    message.hasObdPid = item.getValueTP<std::uint8_t>(VID_OBDII_PID, &message.obdPid);
    layout.item = source;
    message.signals.push_back(layout);
    return true;
}

} // namespace

void setBitRange(std::uint32_t& mask, std::uint8_t first, std::uint8_t last)
{
    for (unsigned i = first; i <= last; ++i)
        mask |= std::uint32_t(1) << (i % 32);
}

CanSignalLayout CanSignalLayout::fromDbc(const DbcSignalPlacement& dbc)
{
    CanSignalLayout layout;
    layout.littleEndian = dbc.intel;
    layout.bitLength = dbc.length;
    switch (dbc.kind) {
    case DbcSignalPlacement::ValueKind::Signed: layout.dataType = Signed; break;
    case DbcSignalPlacement::ValueKind::Unsigned: layout.dataType = Unsigned; break;
    case DbcSignalPlacement::ValueKind::Float: layout.dataType = Float; break;
    case DbcSignalPlacement::ValueKind::Double: layout.dataType = Double; break;
    }
    if (dbc.intel) {
        layout.startBit = dbc.startBit;
    } else {
        // the DBC names the most significant bit; keep the least significant one
        std::uint8_t last = static_cast<std::uint8_t>(linearBitPosition(dbc.startBit) + dbc.length - 1);
        last = std::min<std::uint8_t>(last, 63);
        layout.startBit = linearBitPosition(last);
    }
    return layout;
}

std::uint64_t CanSignalLayout::insertValue(std::uint64_t& word, std::uint64_t raw) const
{
    const unsigned shift = littleEndian ? startBit : (startBit & 7u) + 56u - (startBit & 0xF8u);
    if (shift >= 64)
        return 0; // a start bit beyond the frame places nothing
    std::uint64_t mask = lowBits(bitLength) << shift;
    std::uint64_t bits = raw << shift;
    if (!littleEndian) {
        mask = byteSwap(mask);
        bits = byteSwap(bits);
    }
    word = (bits & mask) | (word & ~mask);
    return mask;
}

std::uint64_t CanSignalLayout::rawValue(const vork::Variant& value) const
{
    switch (dataType) {
    case Signed:
        return static_cast<std::uint64_t>(value.toInt64());
    case Unsigned:
        return value.toUInt64();
    case Float: {
        const float f = value.toFloat();
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        return bits;
    }
    case Double: {
        const double d = value.toDouble();
        std::uint64_t bits = 0;
        std::memcpy(&bits, &d, sizeof bits);
        return bits;
    }
    default:
        return 0;
    }
}

CanMessageLayout CanMessageLayout::withSignal(
    std::uint32_t canId, const CanSignalLayout& signal, const CanMessageLayout& settings)
{
    CanMessageLayout message;
    message.canId = canId;
    message.multiplexed = settings.multiplexed;
    message.multiplexIndex = settings.multiplexIndex;
    message.multiplexStartBit = settings.multiplexStartBit;
    message.multiplexBitLength = settings.multiplexBitLength;
    message.hasObdPid = settings.hasObdPid;
    message.obdPid = settings.obdPid;
    message.rate = 1;
    message.signals.push_back(signal);
    return message;
}

std::uint8_t CanMessageLayout::addSignal(const CanSignalLayout& signal, std::uint8_t signalRate)
{
    signals.push_back(signal);
    rate = std::min(rate, signalRate);
    return rate;
}

CanMessageLayout::ByteMask CanMessageLayout::byteMask() const
{
    std::uint32_t mask = 0;
    for (const CanSignalLayout& s : signals) {
        const int n = s.bitLength;
        if (s.littleEndian) {
            setBitRange(mask, static_cast<std::uint8_t>(s.startBit / 8),
                static_cast<std::uint8_t>((s.startBit + n - 1) / 8));
        } else {
            const int m = linearBitPosition(s.startBit);
            setBitRange(mask, static_cast<std::uint8_t>((m - n + 1) / 8), static_cast<std::uint8_t>(m / 8));
        }
    }
    if (multiplexed)
        setBitRange(mask, static_cast<std::uint8_t>(multiplexStartBit / 8),
            static_cast<std::uint8_t>((multiplexStartBit + multiplexBitLength - 1) / 8));
    ByteMask result;
    for (int b = 0; b < 8; ++b)
        if (mask & (1u << b))
            ++result.count;
    if (result.count % 2 != 0) {
        for (int b = 0; b < 8; ++b)
            if (!(mask & (1u << b))) {
                mask |= 1u << b;
                break;
            }
        ++result.count;
    }
    result.mask = mask;
    return result;
}

bool readSignalPlacement(CanSignalLayout& layout, ValueInterface& item)
{
    return readPlacement(layout, item, plainIds);
}

bool readProtectedSignalPlacement(CanSignalLayout& layout, ValueInterface& item)
{
    return readPlacement(layout, item, protectedIds);
}

bool readMaskPlacement(CanSignalLayout& layout, ValueInterface& item)
{
    std::uint8_t mask = 0;
    if (!item.getValueTP<std::uint8_t>(VID_CANMASK, &mask))
        return false;
    std::uint32_t kind = 0;
    item.getValueTP<std::uint32_t>(VID_CAN_DATA_TYPE, &kind);
    unsigned k = 0;
    while (k < 7 && !(mask & (1u << k)))
        ++k;
    layout.dataType = CanSignalLayout::Unsigned;
    layout.startBit = static_cast<std::uint8_t>(8 * k);
    switch ((kind >> 8) & 0xFF) {
    case 0: layout.bitLength = (mask >> k) == 3 ? 16 : 8; break;
    case 1: layout.bitLength = 32; layout.dataType = CanSignalLayout::Float; break;
    case 2: layout.bitLength = 64; layout.dataType = CanSignalLayout::Double; break;
    case 3: layout.bitLength = 32; break;
    case 4: layout.bitLength = 64; break;
    default: break;
    }
    return true;
}

bool isProtectedSignal(ValueInterface& item)
{
    for (std::uint16_t vid : { VID_PROTECTED_CANCODE, VID_PROTECTED_CAN_DBC_START_BIT,
             VID_PROTECTED_CAN_DBC_LENGTH, VID_PROTECTED_CAN_DBC_DATA_TYPE })
        if (item.hasValue(vid))
            return true;
    return false;
}

bool readCanId(ValueInterface& item, std::uint32_t& canId)
{
    std::uint32_t extended = 0;
    if (item.getValueTP<std::uint32_t>(VID_EXT_CAN_OUTPUT, &extended)) {
        canId = (extended >> 3) | CanMessageLayout::extendedFlag;
        return true;
    }
    std::uint16_t standard = 0;
    if (item.getValueTP<std::uint16_t>(VID_CAN_OUTPUT, &standard)) {
        canId = standard >> 5;
        return true;
    }
    return false;
}

bool readProtectedCanId(ValueInterface& item, std::uint32_t& canId)
{
    std::uint32_t code = 0;
    if (item.getValueTP<std::uint32_t>(VID_PROTECTED_EXT_CAN_CODE, &code)) {
        const std::uint32_t b0 = code & 0xFF, b1 = (code >> 8) & 0xFF, b2 = (code >> 16) & 0xFF,
                            b3 = code >> 24;
        canId = (b2 << 21) | (b3 << 13) | (b0 << 5) | (b1 >> 3) | CanMessageLayout::extendedFlag;
        return true;
    }
    std::uint16_t word = 0;
    if (item.getValueTP<std::uint16_t>(VID_PROTECTED_CANCODE, &word)) {
        canId = static_cast<std::uint16_t>((word >> 8) | (word << 8)) >> 5;
        return true;
    }
    return false;
}

bool readSignalLayout(CanSignalLayout& layout, ValueInterface& item)
{
    return readSignalPlacement(layout, item) || readProtectedSignalPlacement(layout, item);
}

bool addPlainReceiveSignal(CanMessageLayout& message, const SetupItemAdaptor& item)
{
    return addSignal(message, item, plainIds, readCanId, VID_CAN_DBC_MULTIPLEX_INDEX);
}

bool addProtectedReceiveSignal(CanMessageLayout& message, const SetupItemAdaptor& item)
{
    return addSignal(message, item, protectedIds, readProtectedCanId, VID_PROTECTED_CAN_DBC_MULTIPLEX_INDEX);
}

bool addReceiveSignal(CanMessageLayout& message, const SetupItemAdaptor& item)
{
    SetupItemAdaptor probe(item);
    return isProtectedSignal(probe) ? addProtectedReceiveSignal(message, item)
                                    : addPlainReceiveSignal(message, item);
}

bool readCanSignalLayout(const SetupItemAdaptor& item, CanSignalLayout& layout)
{
    SetupItemAdaptor reader(item);
    if (!readSignalLayout(layout, reader))
        return false;
    layout.item = item;
    return true;
}

bool readCanSignalDefinition(const SetupItemAdaptor& item, CanSignalDefinition& definition)
{
    CanSignalLayout layout;
    if (!readCanSignalLayout(item, layout))
        return false;
    definition.bitLength = layout.bitLength;
    switch (layout.dataType) {
    case CanSignalLayout::Signed: definition.type = CanSignalDefinition::ValueType::SignedInteger; break;
    case CanSignalLayout::Float:
    case CanSignalLayout::Double: definition.type = CanSignalDefinition::ValueType::FloatingPoint; break;
    default: definition.type = CanSignalDefinition::ValueType::UnsignedInteger; break;
    }
    return true;
}

bool readCanInputDefinition(const SetupItemAdaptor& item, CanMessageLayout& message)
{
    message = CanMessageLayout();
    return addReceiveSignal(message, item);
}

bool isSameCanMessage(const CanMessageLayout& a, const CanMessageLayout& b)
{
    if (a.canId != b.canId || a.hasObdPid != b.hasObdPid || (a.hasObdPid && a.obdPid != b.obdPid))
        return false;
    if (!b.multiplexed)
        return true;
    return a.multiplexed == b.multiplexed && a.multiplexIndex == b.multiplexIndex
        && a.multiplexStartBit == b.multiplexStartBit && a.multiplexBitLength == b.multiplexBitLength;
}
