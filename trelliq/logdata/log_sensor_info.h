// zdm::LogSensorInfo, the logged-sensor description of a channel: how a raw logged word becomes an
// engineering value (width, sign, byte order, a byte slice of a 16-bit word, a bit mask, then a
// function table or a multiplier and offset), how the value is named and shown, the bulk decoding
// of a sample block, and the description's stored form on a log item.
#pragma once

#include <cstdint>
#include <vector>

#include "trelliq/ecu/function_table.h"
#include "trelliq/mathbase/formatter.h"
#include "trelliq/mathbase/log_channel_info.h"
#include "trelliq/mathbase/units.h"
#include "vork/value/bit_string_table.h"
#include "vork/value/number.h"

typedef struct StoreItem StoreItem;

namespace zdm {

class SampleBlock;

/// Numbers from typed integers: the tags 129/1, 130/2, 132/4, 136/8.
inline vork::Number makeNumberI8(std::int8_t v)
{
    return vork::Number::fromBits(129, std::uint64_t(std::int64_t(v)));
}
inline vork::Number makeNumberU8(std::uint8_t v)
{
    return vork::Number::fromBits(1, v);
}
inline vork::Number makeNumberI16(std::int16_t v)
{
    return vork::Number::fromBits(130, std::uint64_t(std::int64_t(v)));
}
inline vork::Number makeNumberU16(std::uint16_t v)
{
    return vork::Number::fromBits(2, v);
}
inline vork::Number makeNumberI32(std::int32_t v)
{
    return vork::Number::fromBits(132, std::uint64_t(std::int64_t(v)));
}
inline vork::Number makeNumberU32(std::uint32_t v)
{
    return vork::Number::fromBits(4, v);
}
inline vork::Number makeNumberI64(std::int64_t v)
{
    return vork::Number::fromBits(136, std::uint64_t(v));
}
inline vork::Number makeNumberU64(std::uint64_t v)
{
    return vork::Number::fromBits(8, v);
}

/// multiplier × x + offset as a double (tag 72); the number itself when the multiplier is exactly 1
/// and the offset exactly 0.
vork::Number scaleNumber(double multiplier, double offset, const vork::Number& number);

/// The number type of a stored data-type byte and whether its bytes are swapped; 0 for an unknown
/// code.
std::uint32_t decodeDataType(std::uint8_t code, bool& swap);
/// The stored code of a number type (the unswapped code of a pair); 0 for an unknown type.
std::uint8_t encodeDataType(std::uint32_t type);

/// Where and how a log stores a value that comes from an ECU description item.
struct EcuValueStorage
{
    std::int32_t byteIndex = 0;
    std::int32_t size = 0;
};

/// The fields of an ECU description item that a logged-sensor description is built from.
struct EcuSensorItem
{
    struct Scaling
    {
        vork::Number numerator;
        vork::Number denominator;
        vork::Number offset;
    };

    vork::String name;
    std::uint32_t numberType = 0;
    std::uint8_t signedIndicator = 0;
    std::uint64_t bitMask = 0;
    vork::Number minimum;
    vork::Number maximum;
    bool hasScaling = false;
    Scaling scaling;
    vork::RCPtr<const vorkcom::FunctionTable> functionTable;
    bool hasBitStrings = false;
    vork::BitStringTable bitStrings;
    std::uint8_t byteOrder = 0; ///< 2 big-endian
    std::int32_t storageKind = 0;
    std::int32_t bytePosition = 0;
    std::int16_t bitPosition = 0;
    vork::Number extraGain = vork::Number::fromUnsigned(1, vork::Number::U32);
    vork::Number extraOffset = vork::Number::fromUnsigned(0, vork::Number::U32);
};

class LogSensorInfo : public SensorRecord
{
public:
    enum Flag : std::uint32_t {
        FlagSigned = 0x1,
        FlagScalar = 0x2,
        FlagIntegrator = 0x4,
        FlagBitMask = 0x8,
        FlagFunctionTable = 0x10,
        FlagFunctionString = 0x20,
        FlagCountedString = 0x40,
        FlagBitString = 0x80,
        FlagMaths = 0x100,
        FlagByteOrderGiven = 0x200,
        FlagLittleEndian = 0x400,
        KindFlags = 0x1FE,
    };

    /// The defaults: reduction code 10, multiplier 1, offset 0, flags 0x800, no formatter.
    LogSensorInfo();
    /// Every member but the store bookmark (the copy names no stored item); the formatter shared.
    LogSensorInfo(const LogSensorInfo& other);
    LogSensorInfo& operator=(const LogSensorInfo&) = delete;
    /// A description of a value logged from an ECU description item.
    LogSensorInfo(const EcuValueStorage& storage, const EcuSensorItem& item);
    ~LogSensorInfo() override;

    vork::RCPtr<SensorRecord> clone() const override;
    vork::RCPtr<LogSensorInfo> copy() const;

    /// 2^(code - 1) for codes 1 to 9, else 1.
    static double binaryScale(std::int8_t code);

    // --- single values

    bool isSigned() const { return (flags & FlagSigned) != 0; }
    bool isByteSlice() const { return reductionCode >= 1 && reductionCode <= 9; }
    bool isLittleEndian() const { return (flags & FlagByteOrderGiven) != 0 && (flags & FlagLittleEndian) != 0; }
    std::uint64_t sliceWord(std::uint64_t word) const;
    std::uint64_t swapBytes(std::uint64_t word, std::uint32_t width) const;
    std::uint64_t fitWidth(std::uint64_t word, std::uint32_t width) const;
    std::uint64_t maskAndFit(std::uint64_t word, std::uint32_t width) const;
    /// swapBytes, the slice for width 2, then the width fit of the (masked) word; with a mask a signed
    /// value is extended from the mask's highest bit.
    std::uint64_t rawToWord(std::uint64_t word, std::uint32_t width) const;
    /// An engineering value back to its raw form.
    vork::Number valueToRaw(const vork::Number& value, std::uint32_t width) const;
    /// The engineering value of a raw number: the table, or multiplier and offset.
    vork::Number convert(const vork::Number& raw) const;

    // --- blocks

    /// The block's decoded raw numbers become engineering values in place.
    void convertBlock(SampleBlock& block) const;
    /// Decodes the block's raw samples through this description into its values.
    void decodeBlock(SampleBlock& block) const;

    // --- stored form

    /// Reads the description from a log item; false for an item type that is no sensor kind (and
    /// for a maths item holding a long text).
    bool load(StoreItem* item);
    /// Writes it back; true.
    bool save(StoreItem* item) const;

    // --- members (declaration order of the record)

    std::int32_t bookmark = -1;
    std::int8_t reductionCode = 10;
    vork::String name;
    vork::String comment;
    std::int32_t widthClass = 2;
    std::uint64_t bitMask = 0;
    double minimum = 0.0;
    double maximum = 0.0;
    double multiplier = 1.0;
    double offset = 0.0;
    std::uint32_t flags = 0x800;
    std::uint32_t dataType = 0;
    vorkcom::FunctionTable functionTable;
    vorkcom::FunctionString functionStrings;
    vork::BitStringTable bitStrings;
    std::uint16_t count = 0;
    std::uint16_t itemType = 0;
    std::int32_t itemTypeStatus = -1;
    vork::String formatText;
    vork::RCPtr<const Formatter> formatter;
    /// The maths part: kept and copied; compiled maths are the maths code's.
    struct Maths
    {
        std::vector<std::uint8_t> entries;
        vork::String text;
        std::uint8_t mode = 1;
        double low = 0.0;
        double high = 65535.0;
        std::vector<std::uint8_t> more;
    } maths;
    vork::String mathText;
    UnitReference unit;
    std::uint64_t extra = 0;
};

/// The descriptor's sensor description, or null.
inline const LogSensorInfo* sensorOf(const LogChannelInfo& info)
{
    return static_cast<const LogSensorInfo*>(info.sensor.get());
}

/// The descriptor decodes a filled block: with the math flag, without a source descriptor, or with
/// one that has the availability flag, through its own sensor description (or the block's readers);
/// otherwise the source descriptor decodes first and its own description converts the result.
void decodeSamples(const LogChannelInfo& info, SampleBlock& block);
/// A raw number through the descriptor's (or its source descriptor's) sensor conversion; unchanged
/// without one.
vork::Number convertRaw(const LogChannelInfo& info, const vork::Number& raw);

} // namespace zdm
