/*
 * Converts between the raw bytes of ECU items and typed Numbers, rounds Numbers, and gives display
 * names for item classes. RawCodec::make works out byte orders, masks and shifts from a field's
 * layout; decode then applies them to an EcuRaw, and encode applies the shifts in reverse to build
 * one. An EcuRaw holds at most eight bytes in one 64-bit word, which is why the bit work is done
 * on whole words. The naming functions are separate from this: one demangles a type's name and the
 * other looks that name up in a fixed table.
 */
#include "trelliq/ecu/item_types.h"

#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "vork/value/byte_layout.h"

namespace vorkcom {

using vork::Number;

namespace {

// Shifting a 64-bit word by 64 or more is undefined in C++, so this and shiftRight give 0 for such
// counts.
std::uint64_t shiftLeft(std::uint64_t x, unsigned n)
{
    return n >= 64 ? 0 : x << n;
}

std::uint64_t shiftRight(std::uint64_t x, unsigned n)
{
    return n >= 64 ? 0 : x >> n;
}

// Keeps the field's bits and, if the sign bit is set, fills all bits above it. With masks 0xFF and
// 0x80, 0xFE becomes 0xFFFFFFFFFFFFFFFE, which is -2. A sign mask of 0 leaves the value unsigned.
// The sign mask must be the top bit of the value mask.
std::uint64_t signExtendWord(std::uint64_t v, std::uint64_t valueMask, std::uint64_t signMask)
{
    v &= valueMask;
    return v | (std::uint64_t(0) - (v & signMask));
}

} // namespace

EcuRaw::EcuRaw(std::uint64_t word_, std::uint32_t count_)
{
    if (count_ > 8)
        throw std::domain_error("Invalid size for vorkcom::EcuRaw");
    // Clears bytes beyond the count: 0x12345678 with count 2 becomes 0x5678, and count 0 gives 0.
    // Eight is handled apart because the mask would need a shift by 64.
    word = count_ >= 8 ? word_ : (word_ & ((std::uint64_t(1) << (8 * count_)) - 1));
    count = static_cast<std::uint8_t>(count_);
}

RawCodec RawCodec::make(int width, int mode, std::uint64_t bitMask, std::int16_t shift, int valueClass)
{
    vork::ByteLayoutDescriptor descriptor;
    descriptor.byteOrder = Number::byteOrderMap(mode, width);
    descriptor.bitMask = bitMask;
    descriptor.shift = shift;
    descriptor.valueClass = valueClass;
    const vork::ByteLayout layout = vork::computeByteLayout(descriptor, width);
    RawCodec codec;
    codec.decodeOrder = layout.decodeOrder;
    codec.encodeOrder = layout.encodeOrder;
    codec.valueMask = layout.valueMask;
    codec.signMask = layout.signMask;
    codec.firstShift = layout.firstShift;
    codec.secondShift = layout.secondShift;
    return codec;
}

// After the bytes are put in order, the left shift pushes out bits above the field and the right
// shift brings it down to bit 0. For example, with unchanged byte order, shifts 56 and 60, value
// mask 0xF and sign mask 8, 0xA5 gives 0xA, which extends to -6.
Number RawCodec::decode(const EcuRaw& raw, std::uint32_t type) const
{
    const std::uint64_t y = vork::reorderBytes(raw.word, decodeOrder);
    const std::uint64_t v = shiftRight(shiftLeft(y, firstShift), secondShift);
    return Number::fromBits(type, signExtendWord(v, valueMask, signMask));
}

// Reverses decode: with the same shifts, 0xA goes back to 0xA0. Bits outside the field come out as
// zero, so its neighbours in the same bytes are not preserved here. A value too wide for the mask
// loses its upper bits without an error.
EcuRaw RawCodec::encode(const Number& value, std::uint32_t count) const
{
    const std::uint64_t y = shiftRight(shiftLeft(value.payload() & valueMask, secondShift), firstShift);
    return EcuRaw(vork::reorderBytes(y, encodeOrder), count);
}

Number RawCodec::signExtend(const Number& value) const
{
    return Number::fromBits(value.type(), signExtendWord(value.payload(), valueMask, signMask));
}

double roundHalfAway(double x)
{
    // Halves go away from zero: -2.5 gives -3 and 2.5 gives 3. Adding 0.0 turns the negative zero
    // that ceil gives for -0.3 into plain zero. NaN fails this test and passes through floor
    // unchanged.
    if (x < 0)
        return std::ceil(x - 0.5) + 0.0;
    return std::floor(x + 0.5);
}

// Works in place. Types without a case, integers among them, are left as they are.
void roundNumber(Number& value)
{
    switch (value.type()) {
    case Number::Double:
        value = Number::fromDouble(roundHalfAway(value.toDouble()));
        break;
    case Number::Float:
        value = Number::fromFloat(static_cast<float>(roundHalfAway(value.toDouble())));
        break;
    // The result is stored as a Float, so the value's type changes here.
    case 66: {
        // Half precision: sign, 5 exponent bits, 10 fraction bits.
        const auto bits = static_cast<std::uint32_t>(value.payload() & 0xFFFF);
        const int exponent = static_cast<int>((bits >> 10) & 0x1F);
        const double fraction = bits & 0x3FF;
        double h;
        // Exponent 0 covers zero and subnormals, and 31 covers infinity and NaN, which rounding
        // leaves alone. Otherwise the hidden bit adds 1024: 0x4100 has exponent 16 and fraction
        // 256, so 1280 / 512 = 2.5, which rounds to 3.
        if (exponent == 0)
            h = std::ldexp(fraction, -24);
        else if (exponent == 31)
            h = fraction ? std::nan("") : INFINITY;
        else
            h = std::ldexp(1024.0 + fraction, exponent - 25);
        if (bits & 0x8000)
            h = -h;
        value = Number::fromFloat(static_cast<float>(roundHalfAway(static_cast<float>(h))));
        break;
    }
    default:
        break;
    }
}

vork::String classNameOf(const std::type_info& type)
{
    int status = 0;
    // The demangler allocates its result with malloc, so it must be released with free. If
    // demangling fails, the mangled name is returned.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return vork::String(status == 0 && name ? name.get() : type.name());
}

// The keys must match the demangled names, namespace included, so renaming a class means changing
// its key too. A class without an entry shows its full class name, such as vorkcom::Region.
vork::String kindNameOf(const std::type_info& type)
{
    // Keyed by class name, so classes of other components need no registration.
    static const std::map<std::string, const char*> table = {
        { "vorkcom::EcuRegister", "ECU Register" },
        { "vorkcom::EcuLogBuffer", "Log Buffer" },
        { "vorkcom::Security", "Security" },
        { "vorkcom::Option", "Option" },
        { "vorkcom::Parameter", "Channel" },
        { "vorkcom::Table", "Table" },
        { "vorkcom::Map", "Map" },
        { "vorkcom::LogMap", "Log Map" },
        { "vorkcom::LogMapTarget", "Log Map Target" },
        { "vorkcom::EcuString", "String" },
        { "vorkcom::DataStream", "Data Stream" },
        { "vorkcom::UserScalar", "User Scalar" },
        { "vorkcom::Enumeration", "Enumeration" },
        { "vorkcom::ParameterTable", "Channel Table" },
        { "vorkcom::Profile", "Profile" },
        { "vorkcom::Category", "Category" },
    };
    const vork::String className = classNameOf(type);
    const auto found = table.find(vork::toUtf8(className));
    if (found == table.end())
        return className;
    return vork::String(found->second);
}

} // namespace vorkcom
