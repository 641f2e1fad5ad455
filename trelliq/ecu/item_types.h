// Small types shared by the ECU description items: element indexes, raw bytes, item kinds, the raw
// codec of a stored value, rounding, and the names of the classes.
#pragma once

#include <cstdint>
#include <typeinfo>

#include "vork/value/number.h"

namespace vorkcom {

class Axis;
class Calibration;
class Category;
class ComType;
class DataStream;
class EcuLogBuffer;
class EcuObject;
class EcuRegister;
class EcuString;
class Enumeration;
class FunctionTable;
class ICalibration;
class LogMap;
class LogMapTarget;
class Map;
class MetaObject;
class MetaObjectListener;
class Option;
class Parameter;
class ParameterTable;
class Profile;
class Qin;
class QinItem;
class Region;
class SecurityChar;
class Table;
class UserScalar;

/// Element indexes, one per axis (at most three); a count of 0 names element 0.
struct ElementIndexes
{
    std::uint32_t count = 0;
    std::int32_t at[3] = { 0, 0, 0 };

    static ElementIndexes of(std::int32_t i) { return { 1, { i, 0, 0 } }; }
    static ElementIndexes of(std::int32_t i, std::int32_t j) { return { 2, { i, j, 0 } }; }
};

/// Up to 8 raw bytes in ECU memory order (byte i in bits 8i to 8i + 7) and their count.
struct EcuRaw
{
    std::uint64_t word = 0;
    std::uint8_t count = 0;

    EcuRaw() = default;
    /// Throws std::domain_error "Invalid size for vorkcom::EcuRaw" for a count above 8.
    EcuRaw(std::uint64_t word, std::uint32_t count);
    std::uint8_t byte(std::uint32_t i) const { return static_cast<std::uint8_t>(word >> (8 * i)); }

    friend bool operator==(const EcuRaw&, const EcuRaw&) = default;
};

/// Item kinds; the same numbers are the groups in which a Qin walks its items.
enum ItemKind : int {
    KindRegister = 0,
    KindLogBuffer = 1,
    KindSecurity = 6,
    KindOption = 7,
    KindParameter = 8,
    KindTable = 9,
    KindMap = 10,
    KindString = 11,
    KindDataStreamGroup = 12,
    KindUserScalar = 13,
    KindEnumeration = 14,
    KindParameterTable = 15,
    KindProfile = 16,
    KindLogMap = 17,
    KindCategory = 18,
    KindLogMapTarget = 19,
    KindNoGroup = 23,
};

/// How a stored value is turned into a raw value and back: byte orders, the bits that hold the
/// value, its sign bit and the shifts that bring it into place.
struct RawCodec
{
    std::uint64_t decodeOrder = 0x0706050403020100ull;
    std::uint64_t encodeOrder = 0x0706050403020100ull;
    std::uint64_t valueMask = ~std::uint64_t(0);
    std::uint64_t signMask = 0;
    std::uint8_t firstShift = 0;
    std::uint8_t secondShift = 0;

    /// The codec of a value of width bytes in byte order mode (1 little-endian, 2 big-endian, 3 and 4
    /// word orders) with a bit mask (0: none), a bit shift and a value class (1 unsigned, 2 signed,
    /// 3 floating).
    static RawCodec make(int width, int mode, std::uint64_t bitMask, std::int16_t shift, int valueClass);
    /// Reorders, shifts, masks and sign-extends the stored word; the type is the one given.
    vork::Number decode(const EcuRaw& raw, std::uint32_t type) const;
    /// Masks, shifts and reorders the value into count bytes (above 8: std::domain_error).
    EcuRaw encode(const vork::Number& value, std::uint32_t count) const;
    /// The payload masked with valueMask and sign-extended with signMask, the type kept.
    vork::Number signExtend(const vork::Number& value) const;
};

/// Rounds half away from zero in place: a double as a double, a float in double precision stored
/// back as a float, a half through a float; other types unchanged. A negative result of zero is 0.
void roundNumber(vork::Number& value);
/// The nearest whole number, halves away from zero; never -0.
double roundHalfAway(double x);

/// The display name of a run-time class, from the kind name table; a class not in the table is
/// named by its demangled class name.
vork::String kindNameOf(const std::type_info& type);
/// The demangled name of a run-time class ("vorkcom::Region").
vork::String classNameOf(const std::type_info& type);

} // namespace vorkcom
