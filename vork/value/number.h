// vork::Number, a typed numeric value: a 64-bit payload and a type code giving the storage width,
// signedness, floating point, boolean or one of three packed forms; with conversions, arithmetic
// across types, text and archive forms and interpolation. vork::NumberPointList holds (x, y) points
// with cached bounds.
#pragma once

#include "vork/base/string.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace vork {

class Archive;

class Number
{
public:
    /// Type codes: low 4 bits the width in bytes, 0x80 signed, 0x40 floating point, 0x20 packed.
    enum Code : std::uint32_t {
        None = 0,
        U8 = 1,
        U16 = 2,
        U24 = 3,
        U32 = 4,
        U64 = 8,
        Boolean = 17,
        Packed16 = 34,
        Packed24 = 35,
        Packed32 = 36,
        Float = 68,
        Double = 72,
        S8 = 129,
        S16 = 130,
        S24 = 131,
        S32 = 132,
        S64 = 136,
    };

    /// Type 0, payload 0.
    Number() = default;
    /// A value of a code from its raw payload bits.
    static Number fromBits(std::uint32_t code, std::uint64_t payload)
    {
        Number n;
        n.type_ = code;
        n.payload_ = payload;
        return n;
    }
    static Number fromSigned(std::int64_t value, std::uint32_t code = S64);
    static Number fromUnsigned(std::uint64_t value, std::uint32_t code = U64);
    static Number fromDouble(double value) { return fromBits(Double, std::bit_cast<std::uint64_t>(value)); }
    static Number fromFloat(float value);

    std::uint32_t type() const { return type_; }
    std::uint64_t payload() const { return payload_; }
    bool isFloating() const { return (type_ & 0x40) != 0; }
    bool isSigned() const { return (type_ & 0xE0) == 0x80; }
    bool isPacked() const { return (type_ & 0x20) != 0; }
    /// The value as a double (integers by value, packed forms by their raw bits).
    double toDouble() const { return type_ == Double ? std::bit_cast<double>(payload_) : otherToDouble(); }
    std::int64_t toInt64() const { return static_cast<std::int64_t>(payload_); }

    /// Converts in place; the same code or an unknown code does nothing.
    void convertTo(std::uint32_t code);

    /// Arithmetic on a copy of the left operand; the result keeps its type unless floating point
    /// takes over. An integer division by zero leaves the left value unchanged.
    Number operator+(const Number& right) const;
    Number operator-(const Number& right) const;
    Number operator*(const Number& right) const;
    Number operator/(const Number& right) const;

    bool operator==(const Number& right) const;
    bool operator!=(const Number& right) const { return !(*this == right); }
    bool operator<(const Number& right) const;
    bool operator>(const Number& right) const;
    bool operator<=(const Number& right) const { return *this == right || *this < right; }
    bool operator>=(const Number& right) const { return *this == right || *this > right; }

    /// Floating: clears the sign; signed: negates a negative value; others unchanged.
    Number abs() const;
    /// Shift by count modulo 64; arithmetic right shift for signed codes.
    Number shiftLeft(int count) const;
    Number shiftRight(int count) const;

    /// Floating: fixed-point with up to ten decimals, trailing zeros removed; else decimal.
    String toString() const;
    /// Floating: the real with that conversion letter and precision; else decimal.
    String toText(char conversion, int precision) const;
    /// 10: decimal; 16: "0x" and two upper-case digits per byte of the width; 2: "0b" and eight
    /// digits per byte. Other bases return false and leave out untouched.
    bool toTextInBase(int base, String& out) const;
    /// Empty text gives type 0; "@" and a type prefix parse as that type; binary and hexadecimal text
    /// become unsigned 32 or 64 bits; other text a double, or a 64-bit integer beyond 2^48. Text that
    /// cannot be read gives type 0.
    static Number fromString(const String& text);
    /// Parses text as the given type (automatic base); type 0 and *ok false when it cannot.
    static Number parseAs(const String& text, std::uint32_t code, bool* ok = nullptr);
    /// The text read as a number of the type, the payload not cut to the type's width: binary or
    /// hexadecimal text (by its prefix) gives its unsigned 64-bit value as the payload whatever the
    /// type (for a float or double, the bit pattern); otherwise a double (72), a float (68), a signed
    /// 64-bit integer (signed codes) or an unsigned 64-bit integer, in decimal. Text that is no
    /// number gives the type with payload 0 and *ok false.
    static Number parse(const String& text, std::uint32_t code, bool* ok = nullptr);
    /// Recognises "@<i|u|f><width>:" ("@i2:" is signed 16-bit); the code and the prefix length 4.
    static bool parseTypePrefix(const String& text, std::uint32_t& code, std::size_t& length);

    static Number minimumOf(std::uint32_t code);
    static Number maximumOf(std::uint32_t code);
    static Number nan();
    bool isNanOrEmpty() const;
    /// Sets 0x80 unless 0x40 or 0x20 is set.
    static std::uint32_t makeSigned(std::uint32_t code);
    static std::uint32_t signedCodeOf(std::uint32_t width) { return width | 0x80; }
    static std::uint32_t widthOf(std::uint32_t code) { return code & 0x0F; }
    /// Calibration storage index of a code (the unflagged one), 255 for others.
    static std::uint32_t storageIndex(std::uint32_t code);
    /// The code of a storage index 0-35 and whether it is the flagged variant; 0 for others.
    static std::uint32_t fromStorageIndex(std::uint32_t index, bool& flagged);

    /// Tries signed 32, unsigned 32, signed 64, unsigned 64 bits and keeps the first that still
    /// equals the value; true when one was kept.
    bool narrowToInteger();
    /// Floating: value * (1 + n / 100); integers: value + n (unsigned stop at 0); packed unchanged.
    void stepBy(int n);
    /// this + (other - this) * fraction, computed from the smaller end.
    Number interpolate(const Number& other, double fraction) const;
    /// Position of this value between low and high; 0 when they are equal.
    double fraction(const Number& low, const Number& high) const;
    static double nearestFraction(double fraction) { return fraction > 0.5 ? 1.0 : 0.0; }
    /// Byte i names the source byte of destination byte i, 0xFF from the width up. Order 2 is big
    /// endian, 3 swaps the bytes of each 16-bit word (entry i of 1 0 3 2 5 4 7 6), 4 reverses the
    /// words (entry i + 8 - width of 6 7 4 5 2 3 0 1); others keep the order. For odd widths orders
    /// 3 and 4 name one source byte past the width.
    static std::uint64_t byteOrderMap(int order, int width);

    /// Two named values of the current group: the code under typeName, the value under valueName.
    void exchangeNamed(Archive& archive, const wchar_t* valueName, const wchar_t* typeName);
    /// The code as 16 bits and the payload's low width bytes.
    void exchangeBinary(Archive& archive);

private:
    double otherToDouble() const;

    std::uint64_t payload_ = 0;
    std::uint32_t type_ = 0;
};

/// Points (x, y) with cached bounds, for characteristic curves.
class NumberPointList
{
public:
    struct Point
    {
        Number x;
        Number y;
    };

    std::vector<Point>& points() { return points_; }
    const std::vector<Point>& points() const { return points_; }
    const Number& xMin() const { return xMin_; }
    const Number& xMax() const { return xMax_; }
    const Number& yMin() const { return yMin_; }
    const Number& yMax() const { return yMax_; }
    void setXMin(const Number& n) { xMin_ = n; }
    void setXMax(const Number& n) { xMax_ = n; }
    void setYMin(const Number& n) { yMin_ = n; }
    void setYMax(const Number& n) { yMax_ = n; }

    std::uint8_t headerFirst = 0;
    std::uint8_t headerSecond = 0;
    String headerName;
    Number extra;

    /// The smallest and largest x and y over all points; an empty list leaves the bounds as they are.
    void updateBounds();
    /// The archive form of the given archive version (31 and later: bounds and points in the binary
    /// Number form; 33 and later: the header; 34 and later: its second byte).
    void exchange(Archive& archive, int version);

private:
    std::vector<Point> points_;
    Number yMin_;
    Number yMax_;
    Number xMin_;
    Number xMax_;
};

/// d truncated toward zero into the signed 64-bit range: beyond the range its nearest end, NaN 0.
std::int64_t truncateToInt64(double d);
/// The same into the signed 32-bit range.
std::int32_t truncateToInt32(double d);
/// d truncated toward zero as a 64-bit word: up to 2^64 unsigned, negative values in two's
/// complement of their signed truncation; NaN 0.
std::uint64_t truncateToWord64(double d);

} // namespace vork
