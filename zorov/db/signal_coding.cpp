// Signal value coding: raw bits in and out of message data, physical conversion, multiplexor
// checks and the text forms of a value. Everything but the text form is allocation-free.
#include "zorov/db/manager.h"

#include "zorov/core/check.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// Converts between message bytes, raw numbers, physical numbers and text. The bit position of a
// signal is first reduced to a Layout, either computed from the signal or taken from a prepared
// mask; gather and scatter then move bits without caring about byte order. Reading goes from
// gathered bits through sign handling to factor and offset, and writing takes the reverse path. A
// multiplexed signal is checked by reading its multiplexor from the same data, recursively when
// that one is multiplexed too. Results are usually delivered even when the status is not
// kSigvalueOk, so callers must look at the status.
constexpr const char* kSource = "SigbaseManager";
// present and readRaw32 call each other once per nesting level. This limit ends the recursion when
// multiplexors refer to each other in a circle.
constexpr int kMaxMultiplexorDepth = 32;

using u128 = unsigned __int128;

// The bit flip of Motorola positions, without the 16-bit limit of ic.
constexpr unsigned flip(unsigned position)
{
    // Mirrors a position within its byte: 0 and 7 swap, 10 becomes 13. Applying it twice gives the
    // original, so code can flip, step along consecutive bits and flip back.
    return (position & ~7u) + 7 - (position & 7u);
}

// Where a signal's bits lie: the byte with the least significant bit, the bit position within it,
// the number of bytes, and the direction (Motorola walks toward byte 0).
struct Layout
{
    unsigned first;
    unsigned shift;
    unsigned bytes;
    bool motorola;

    // Byte k counts from the least significant end. With first 3, k = 1 is byte 2 for Motorola and
    // byte 4 otherwise.
    unsigned index(unsigned k) const { return motorola ? first - k : first + k; }
};

// For Motorola the start bit is the most significant one, so the least significant end has to be
// computed: start 7, length 12 flips to 0, steps to 11 and flips back to 12, giving first 1, shift
// 4 and 2 bytes. In the other order start 12, length 10 gives first 1, shift 4 and 2 bytes
// directly. Length 0 can wrap the unsigned arithmetic and yield a huge byte count, which is why
// gather and scatter test the length before they use the layout.
inline Layout layoutOf(unsigned startBit, unsigned length, bool motorola)
{
    Layout layout {};
    layout.motorola = motorola;
    if (motorola) {
        const unsigned last = flip(flip(startBit) + length - 1);
        layout.shift = last % 8;
        layout.first = last / 8;
    } else {
        layout.shift = startBit % 8;
        layout.first = startBit / 8;
    }
    layout.bytes = (length + layout.shift - 1) / 8 + 1;
    return layout;
}

// Takes the mask as it is, so it must have been made by GetSignalAccessMask for the signal being
// read.
inline Layout layoutOf(const sig_db_sig_mask_t& mask)
{
    return Layout { mask.first_byte, mask.shift, mask.byte_count, mask.motorola != 0 };
}

// The raw value of at most 64 bits.
inline std::uint64_t gather64(const unsigned char* data, const Layout& layout, unsigned length)
{
    if (length == 0)
        return 0;
    // A 64-bit signal that does not start on a byte boundary touches nine bytes, one more than the
    // accumulator holds. The ninth is added after the shift.
    const unsigned low = layout.bytes < 8 ? layout.bytes : 8;
    std::uint64_t value = 0;
    for (unsigned k = 0; k < low; ++k)
        value |= std::uint64_t(data[layout.index(k)]) << (8 * k);
    value >>= layout.shift;
    if (layout.bytes > 8)
        value |= std::uint64_t(data[layout.index(8)]) << (64 - layout.shift);
    // At 64 bits nothing needs cutting off, and shifting by 64 would be undefined.
    if (length < 64)
        value &= (std::uint64_t(1) << length) - 1;
    return value;
}

// The raw value of at most 96 bits.
u128 gather128(const unsigned char* data, const Layout& layout, unsigned length)
{
    if (length == 0)
        return 0;
    // At 96 bits and the largest shift, 7, the signal covers 103 bits or 13 bytes, so the 128-bit
    // accumulator holds everything and needs no special last byte.
    u128 value = 0;
    for (unsigned k = 0; k < layout.bytes; ++k)
        value |= u128(data[layout.index(k)]) << (8 * k);
    value >>= layout.shift;
    if (length < 128)
        value &= (u128(1) << length) - 1;
    return value;
}

// Writes the low length bits of a value, given byte by byte (little-endian) by byteOf, into the
// signal's place; bits of the data outside the signal keep their values.
template <class ByteOf>
void scatter(unsigned char* data, const Layout& layout, unsigned length, ByteOf byteOf)
{
    if (length == 0)
        return;
    // Delivers byte k of the value with the bits beyond length cleared. Because of the shift the
    // target may have one byte more than the value; for that byte 0 is returned without calling
    // byteOf, so a caller's array is not read past its end.
    auto masked = [&](unsigned k) -> unsigned {
        if (8 * k >= length)
            return 0;
        const unsigned byte = byteOf(k);
        const unsigned left = length - 8 * k;
        return left >= 8 ? byte : byte & ((1u << left) - 1);
    };
    const unsigned shift = layout.shift;
    // The number of bits the signal uses in its last byte, where 0 stands for all eight.
    const unsigned endBits = (length + shift) % 8;
    unsigned previous = 0;
    for (unsigned k = 0; k < layout.bytes; ++k) {
        const unsigned current = masked(k);
        // Each target byte joins the low part of the current value byte with the high part left
        // over from the previous one. Writing 0xABC with shift 4 produces 0xC0 and then 0xAB.
        const unsigned out = ((current << shift) | (shift ? previous >> (8 - shift) : 0)) & 0xFF;
        previous = current;
        // Marks neighbouring bits that must survive: those below the signal in its first byte and
        // those above it in its last. When both are the same byte the masks combine; length 3 at
        // shift 2 keeps 0xE3.
        unsigned keep = 0;
        if (k == 0)
            keep |= (1u << shift) - 1;
        if (k + 1 == layout.bytes && endBits)
            keep |= (0xFFu << endBits) & 0xFF;
        unsigned char& target = data[layout.index(k)];
        target = static_cast<unsigned char>((target & keep) | (out & ~keep));
    }
}

void scatter64(unsigned char* data, const Layout& layout, unsigned length, std::uint64_t value)
{
    // Value bytes from the ninth on read as 0, so a signal longer than 64 bits has its upper part
    // cleared, and the shift stays below 64.
    scatter(data, layout, length,
        [value](unsigned k) -> unsigned { return k < 8 ? (value >> (8 * k)) & 0xFF : 0; });
}

bool isSigned(const sigblk& signal)
{
    return (signal.flags & kSigFlagSigned) != 0;
}

bool isMotorola(const sigblk& signal)
{
    return (signal.flags & kSigFlagMotorola) != 0;
}

// Two's complement of the low length bits, for 1 to 32 bits.
std::uint32_t signAdjust32(std::uint32_t raw, unsigned length)
{
    if (length == 0 || length >= 32)
        return raw;
    // With 8 bits, 255 is above 127, so 256 is subtracted and the unsigned wrap gives 0xFFFFFFFF,
    // the pattern of -1. 127 stays as it is.
    if (raw > (std::uint32_t(1) << (length - 1)) - 1)
        raw -= std::uint32_t(1) << length;
    return raw;
}

std::int64_t signExtend64(std::uint64_t raw, unsigned length)
{
    if (length == 0 || length >= 64)
        return static_cast<std::int64_t>(raw);
    // Sets all bits above the sign bit when that bit is set: 0x800 in 12 bits becomes -2048.
    // Full-width values have returned above, since there is nothing left to fill.
    const std::uint64_t sign = std::uint64_t(1) << (length - 1);
    if (raw & sign)
        raw |= ~((sign << 1) - 1);
    return static_cast<std::int64_t>(raw);
}

inline SigbaseSigvalueResult rangeCheck(const sigblk& signal, double physical)
{
    // Both limits at 0 mean that the signal has no limits. Otherwise the limits themselves are
    // allowed, and the check changes only the status, never the physical value.
    if (signal.min == 0 && signal.max == 0)
        return kSigvalueOk;
    return physical > signal.max || physical < signal.min ? kSigvalueOutOfRange : kSigvalueOk;
}

// Rounding half away from zero into 64 bits, saturating outside the range (NaN gives 0).
std::int64_t roundToInt64(double value)
{
    if (std::isnan(value))
        return 0;
    // The cast truncates toward zero, so adding a half with the sign of the value gives 3 for 2.5
    // and -3 for -2.5.
    value = value >= 0 ? value + 0.5 : value - 0.5;
    // The bound is 2 to the power 63, which a double holds exactly, unlike the largest 64-bit
    // integer. It is tested before the cast because converting a value outside the range is
    // undefined.
    if (value >= 9223372036854775808.0)
        return std::numeric_limits<std::int64_t>::max();
    if (value <= -9223372036854775808.0)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

std::uint64_t roundToUint64(double value)
{
    if (std::isnan(value))
        return 0;
    const double rounded = value >= 0 ? value + 0.5 : value - 0.5;
    // Everything below 2 to the power 63, negative numbers included, uses the signed conversion;
    // -1 thus becomes the pattern with all 64 bits set. The upper half of the unsigned range is
    // cast directly and larger values saturate.
    if (rounded < 9223372036854775808.0)
        return static_cast<std::uint64_t>(roundToInt64(value));
    if (rounded >= 18446744073709551616.0)
        return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(rounded);
}

// Declared ahead because readRaw32 asks present about a signal's selection, and present reads the
// multiplexor with readRaw32.
bool present(const unsigned char& data, const sigblk& signal, const msgblk& message, int depth);

// The unsigned 32-bit read with the signal's own multiplexor check.
inline SigbaseSigvalueResult readRaw32(const unsigned char& data, const Layout& layout, const sigblk& signal,
    const msgblk& message, std::uint32_t& raw, int depth)
{
    if (signal.length > 64) {
        raw = 0;
        return kSigvalueBadLength;
    }
    // Keeps the low 32 bits. An unsigned signal of 33 to 64 bits is cut without an error, while a
    // signed one is refused below because its sign bit would be lost.
    raw = static_cast<std::uint32_t>(gather64(&data, layout, signal.length));
    if (isSigned(signal)) {
        if (signal.length > 32)
            return kSigvalueBadLength;
        raw = signAdjust32(raw, signal.length);
    }
    // raw has been assigned by this point, so a signal that is not selected still delivers the
    // number found in its place.
    if (!signal.multiplexor && !signal.mux_ranges)
        return kSigvalueOk;
    return present(data, signal, message, depth) ? kSigvalueOk : kSigvalueNotSelected;
}

bool present(const unsigned char& data, const sigblk& signal, const msgblk& message, int depth)
{
    if (!signal.multiplexor && !signal.mux_ranges)
        return true;
    const sigblk* multiplexor = signal.multiplexor;
    // A chain of multiplexors that loops is never present.
    if (!multiplexor || depth > kMaxMultiplexorDepth)
        return false;
    // The multiplexor is read from the message data, so its bytes must lie within the message's
    // length. One that does not fit makes the signal count as absent.
    if (multiplexor->length == 0 || SigbaseManager::RequiredDatafieldSize(*multiplexor) > message.dlc)
        return false;
    std::uint32_t value = 0;
    const Layout layout = layoutOf(multiplexor->start_bit, multiplexor->length, isMotorola(*multiplexor));
    // This read includes the multiplexor's own selection check. A nested signal is therefore
    // present only when each multiplexor above it is selected as well.
    if (readRaw32(data, layout, *multiplexor, message, value, depth + 1) != kSigvalueOk)
        return false;
    for (const muxor_val_range* range = signal.mux_ranges; range; range = range->next) {
        // The raw value of the multiplexor is compared, with both range ends included. A signal
        // that has a multiplexor but no ranges is not present for any value.
        if (range->first <= value && value <= range->last)
            return true;
    }
    return false;
}

// Ordinary signals are answered without reading the data again. The multiplexor is read from the
// data as it stands at the time of the call.
inline SigbaseSigvalueResult muxResult(const unsigned char& data, const sigblk& signal, const msgblk& message)
{
    if (!signal.multiplexor && !signal.mux_ranges)
        return kSigvalueOk;
    return present(data, signal, message, 0) ? kSigvalueOk : kSigvalueNotSelected;
}

inline Layout signalLayout(const sigblk& signal)
{
    return layoutOf(signal.start_bit, signal.length, isMotorola(signal));
}

// data must be the first byte of a buffer that covers the whole signal; only multiplexors are
// compared with the message's dlc. RequiredDatafieldSize gives the number of bytes needed.
inline SigbaseSigvalueResult readRaw64(const unsigned char& data, const Layout& layout, const sigblk& signal,
    const msgblk& message, std::int64_t& raw)
{
    if (signal.length > 64) {
        raw = 0;
        return kSigvalueBadLength;
    }
    const std::uint64_t bits = gather64(&data, layout, signal.length);
    // An unsigned 64-bit value with its top bit set appears negative here. No bits are lost, and
    // RawToPhysicalValueInt64 casts it back before converting.
    raw = isSigned(signal) ? signExtend64(bits, signal.length) : static_cast<std::int64_t>(bits);
    return muxResult(data, signal, message);
}

// IEEE values are read from the start bit in the signal's byte order whatever its length says.
SigbaseSigvalueResult readFloating(const unsigned char& data, const Layout* maskLayout, const sigblk& signal,
    const msgblk& message, double& raw)
{
    unsigned width;
    if (signal.value_type == kSigValueDouble) {
        width = 64;
    } else if (signal.value_type == kSigValueFloat) {
        width = 32;
    } else {
        raw = 0;
        return kSigvalueWrongType;
    }
    // A given mask layout spares the computation, but it must cover exactly width bits; the caller
    // makes sure of that.
    const Layout layout = maskLayout ? *maskLayout : layoutOf(signal.start_bit, width, isMotorola(signal));
    const std::uint64_t bits = gather64(&data, layout, width);
    // The gathered bits are already in numeric order, so copying them into a floating variable
    // reinterprets the pattern without a byte swap or a numeric conversion.
    if (width == 64) {
        std::memcpy(&raw, &bits, sizeof raw);
    } else {
        const std::uint32_t low = static_cast<std::uint32_t>(bits);
        float value;
        std::memcpy(&value, &low, sizeof value);
        raw = value;
    }
    return muxResult(data, signal, message);
}

// A read or write problem hides a conversion problem: a signal that is both not selected and out
// of range reports kSigvalueNotSelected.
SigbaseSigvalueResult combine(SigbaseSigvalueResult read, SigbaseSigvalueResult conversion)
{
    return read != kSigvalueOk ? read : conversion;
}

} // namespace

// ---- access mask and raw bits ----

void SigbaseManager::GetSignalAccessMask(const sigblk& signal, sig_db_sig_mask_t& mask) noexcept
{
    // Computes the same position as layoutOf, so that repeated reads of one signal can skip that
    // work. The mask must be made again after the signal's start, length or byte order changes.
    const unsigned length = signal.length;
    mask.bitcount = length;
    mask.motorola = isMotorola(signal) ? 1 : 0;
    if (mask.motorola) {
        const unsigned last = flip(flip(signal.start_bit) + length - 1);
        mask.shift = last % 8;
        mask.first_byte = last / 8;
        // end_byte is one past the highest byte used. A Motorola signal runs from first_byte
        // toward byte 0, so that is simply the next one; the other order counts to the last bit,
        // and start 12, length 10 gives 3.
        mask.end_byte = mask.first_byte + 1;
    } else {
        mask.shift = signal.start_bit % 8;
        mask.first_byte = signal.start_bit / 8;
        mask.end_byte = (static_cast<int>(signal.start_bit) + static_cast<int>(length) - 1) / 8 + 1;
    }
    mask.span_bits = length + mask.shift;
    // The subtraction is signed so that an empty span gives 1 instead of wrapping to a huge count.
    mask.byte_count = (static_cast<int>(mask.span_bits) - 1) / 8 + 1;
    // Covers the topmost 32-bit word of the value: length 40 gives 0xFF and length 70 gives 0x3F.
    // Lengths 32 and 64 have their own case because the formula would shift by 32, which is
    // undefined. From 90 bits on value_mask is left as it was.
    if (length < 32)
        mask.value_mask = (std::uint32_t(1) << length) - 1;
    else if (length == 32 || length == 64)
        mask.value_mask = 0xFFFFFFFFu;
    else if (length < 64)
        mask.value_mask = (std::uint32_t(1) << (length - 32)) - 1;
    else if (length < 90)
        mask.value_mask = (std::uint32_t(1) << (length - 64)) - 1;
}

// Signals up to 64 bits are accepted, but only the low 32 bits are returned and no sign is
// applied. A refused length gives 0, the same as a real zero.
std::uint32_t SigbaseManager::ExtractLong(
    const unsigned char& data, unsigned startBit, unsigned length, bool motorola) noexcept
{
    if (!SIG_DB_CHECK(length <= 64, "bitcount <= 64", kSource))
        return 0;
    return static_cast<std::uint32_t>(gather64(&data, layoutOf(startBit, length, motorola), length));
}

std::uint32_t SigbaseManager::ExtractLong(const unsigned char& data, const sig_db_sig_mask_t& mask) noexcept
{
    if (!SIG_DB_CHECK(mask.bitcount <= 64, "mask.bitcount <= 64", kSource))
        return 0;
    return static_cast<std::uint32_t>(gather64(&data, layoutOf(mask), mask.bitcount));
}

std::uint64_t SigbaseManager::ExtractInt64(
    const unsigned char& data, unsigned startBit, unsigned length, bool motorola) noexcept
{
    if (!SIG_DB_CHECK(length <= 64, "bitcount <= 64", kSource))
        return 0;
    return gather64(&data, layoutOf(startBit, length, motorola), length);
}

std::uint64_t SigbaseManager::ExtractInt64(const unsigned char& data, const sig_db_sig_mask_t& mask) noexcept
{
    if (!SIG_DB_CHECK(mask.bitcount <= 64, "mask.bitcount <= 64", kSource))
        return 0;
    return gather64(&data, layoutOf(mask), mask.bitcount);
}

namespace {

unsigned char* extractWords(
    const unsigned char& data, const Layout& layout, unsigned length, unsigned char* buffer, unsigned size)
{
    // Both refusals come before the first write, so a null result leaves the buffer unchanged.
    // Lengths from 90 on are refused here although the callers let 96 pass.
    if (length >= 90 || !buffer)
        return nullptr;
    // The output is made of whole 32-bit words plus a closing zero byte: 40 bits take two words
    // and need a buffer of 9 bytes.
    const unsigned words = length <= 32 ? 1 : length <= 64 ? 2 : 3;
    if (size < 4 * words + 1)
        return nullptr;
    const u128 value = gather128(&data, layout, length);
    // Least significant byte first, whatever the byte order of the signal. Bytes above the
    // signal's length come out as 0.
    for (unsigned i = 0; i < 4 * words; ++i)
        buffer[i] = static_cast<unsigned char>(value >> (8 * i));
    buffer[4 * words] = 0;
    return buffer;
}

} // namespace

unsigned char* SigbaseManager::ExtractString(const unsigned char& data, unsigned startBit, unsigned length,
    bool motorola, unsigned char* buffer, unsigned size) noexcept
{
    if (!SIG_DB_CHECK(length <= 96, "bitcount <= 96", kSource))
        return nullptr;
    return extractWords(data, layoutOf(startBit, length, motorola), length, buffer, size);
}

unsigned char* SigbaseManager::ExtractString(
    const unsigned char& data, const sig_db_sig_mask_t& mask, unsigned char* buffer, unsigned size) noexcept
{
    if (!SIG_DB_CHECK(mask.bitcount <= 96, "mask.bitcount <= 96", kSource))
        return nullptr;
    return extractWords(data, layoutOf(mask), mask.bitcount, buffer, size);
}

// value holds the bits least significant byte first and must supply enough bytes for length. For
// 12 bits two bytes are read and the upper half of the second is ignored. The data bits around the
// signal are preserved.
void SigbaseManager::IncorporateValue(const unsigned char* value, unsigned startBit, unsigned length,
    bool motorola, unsigned char& data) noexcept
{
    if (!value)
        return;
    scatter(&data, layoutOf(startBit, length, motorola), length,
        [value](unsigned k) -> unsigned { return value[k]; });
}

// ---- raw values ----

SigbaseSigvalueResult SigbaseManager::GetSignalRawValue(
    const unsigned char& data, const sigblk& signal, const msgblk& message, std::uint32_t& raw) noexcept
{
    // Depth 0 starts the count of nested multiplexors.
    return readRaw32(data, signalLayout(signal), signal, message, raw, 0);
}

SigbaseSigvalueResult SigbaseManager::GetSignalRawValue(const unsigned char& data,
    const sig_db_sig_mask_t& mask, const sigblk& signal, const msgblk& message, std::uint32_t& raw) noexcept
{
    // The mask replaces only the position; length, sign and multiplexing still come from the
    // signal, so both must describe the same one.
    return readRaw32(data, layoutOf(mask), signal, message, raw, 0);
}

SigbaseSigvalueResult SigbaseManager::GetSignalRawValueInt64(
    const unsigned char& data, const sigblk& signal, const msgblk& message, std::int64_t& raw) noexcept
{
    return readRaw64(data, signalLayout(signal), signal, message, raw);
}

SigbaseSigvalueResult SigbaseManager::GetSignalRawValueInt64(const unsigned char& data,
    const sig_db_sig_mask_t& mask, const sigblk& signal, const msgblk& message, std::int64_t& raw) noexcept
{
    return readRaw64(data, layoutOf(mask), signal, message, raw);
}

SigbaseSigvalueResult SigbaseManager::GetSignalRawValue(
    const unsigned char& data, const sigblk& signal, const msgblk& message, double& raw) noexcept
{
    return readFloating(data, nullptr, signal, message, raw);
}

SigbaseSigvalueResult SigbaseManager::GetSignalRawValue(const unsigned char& data,
    const sig_db_sig_mask_t& mask, const sigblk& signal, const msgblk& message, double& raw) noexcept
{
    if (signal.value_type != kSigValueFloat && signal.value_type != kSigValueDouble) {
        raw = 0;
        return kSigvalueWrongType;
    }
    if (mask.bitcount != 32 && mask.bitcount != 64) {
        raw = 0;
        return kSigvalueBadLength;
    }
    // The mask fits the IEEE width only when it was made for that many bits.
    const unsigned width = signal.value_type == kSigValueDouble ? 64 : 32;
    const Layout layout = layoutOf(mask);
    // A 64-bit mask on a float signal, or a 32-bit one on a double, passes null, and the position
    // is computed from the start bit instead.
    return readFloating(data, mask.bitcount == width ? &layout : nullptr, signal, message, raw);
}

// ---- conversions ----

namespace {

// The first range of a ranged signal that holds the raw value converts it; false when none does.
bool rangedToPhysical(std::uint32_t raw, const sigblk& signal, double& physical)
{
    // The bounds of a range are raw values, compared with the unsigned raw number, both ends
    // included.
    for (const sigtype* range = signal.sig_type; range; range = range->next) {
        const double value = raw;
        if (range->min <= value && value <= range->max) {
            physical = value * range->factor + range->offset;
            // The unit of the range becomes the signal's unit.
            char* unit = const_cast<sigblk&>(signal).unit;
            // Limits the scan in case the range's unit fills its field without a terminator. The
            // signal's unit must have room for kSigDbNameMax characters and the closing zero. The
            // record is changed although it is passed as const.
            const std::size_t length = strnlen(range->unit, kSigDbNameMax);
            std::memmove(unit, range->unit, length);
            unit[length] = '\0';
            return true;
        }
    }
    return false;
}

inline SigbaseSigvalueResult toPhysical32(std::uint32_t raw, const sigblk& signal, double& physical)
{
    // A matching range decides alone, without the signal's limits being checked. If none matches,
    // the signal's own factor and offset apply.
    if ((signal.flags & kSigFlagRanged) && rangedToPhysical(raw, signal, physical))
        return kSigvalueOk;
    // Expects a signed raw value to be extended to 32 bits already, as readRaw32 does. 0xFFFFFFFF
    // with factor 0.5 and offset 10 then gives 9.5, not about two billion.
    const double value = isSigned(signal) ? double(static_cast<std::int32_t>(raw)) : double(raw);
    physical = value * signal.factor + signal.offset;
    return rangeCheck(signal, physical);
}

} // namespace

SigbaseSigvalueResult SigbaseManager::RawToPhysicalValue(
    std::uint32_t raw, const sigblk& signal, double& physical) noexcept
{
    return toPhysical32(raw, signal, physical);
}

SigbaseSigvalueResult SigbaseManager::RawToPhysicalValueInt64(
    std::int64_t raw, const sigblk& signal, double& physical) noexcept
{
    // The signal's type decides how the 64 bits are understood. A double is exact only up to 53
    // bits, so larger raw values are rounded.
    const double value = isSigned(signal) ? double(raw) : double(static_cast<std::uint64_t>(raw));
    physical = value * signal.factor + signal.offset;
    return rangeCheck(signal, physical);
}

SigbaseSigvalueResult SigbaseManager::RawToPhysicalValue(
    double raw, const sigblk& signal, double& physical) noexcept
{
    physical = raw * signal.factor + signal.offset;
    return rangeCheck(signal, physical);
}

SigbaseSigvalueResult SigbaseManager::PhysicalToRawValue(
    double physical, const sigblk& signal, std::uint32_t& raw) noexcept
{
    // Inverts factor and offset and rounds to the nearest raw step: 20.25 with factor 0.5 and
    // offset -40 gives 120.5 and so 121. A factor of 0 yields infinity or NaN, which the rounding
    // turns into a limit or 0.
    const std::int64_t rounded = roundToInt64((physical - signal.offset) / signal.factor);
    if (isSigned(signal)) {
        // Keeps the low 32 bits, so -3 becomes 0xFFFFFFFD. The cut to the signal's length happens
        // when the value is written.
        raw = static_cast<std::uint32_t>(static_cast<std::int32_t>(rounded));
        return rangeCheck(signal, physical);
    }
    raw = static_cast<std::uint32_t>(rounded);
    // raw already holds the result of the signal's own factor and offset; it remains the answer
    // when no range accepts its candidate.
    if (!(signal.flags & kSigFlagRanged))
        return rangeCheck(signal, physical);
    // A ranged signal: exactly one range must hold its own candidate.
    int matches = 0;
    for (const sigtype* range = signal.sig_type; range; range = range->next) {
        if (range->factor == 0) {
            // A factor of 0 cannot be inverted, so the range never counts as a match. It still
            // replaces raw with 0 as long as no range has matched.
            if (matches == 0)
                raw = 0;
            continue;
        }
        const std::uint32_t candidate
            = static_cast<std::uint32_t>(roundToInt64((physical - range->offset) / range->factor));
        // The candidate is tested against raw bounds: with range 0 to 100, factor 2 and offset 0,
        // physical 50 gives candidate 25, which fits. A second match leaves raw at the first
        // candidate but makes the result kSigvalueOutOfRange.
        if (range->min <= candidate && candidate <= range->max) {
            if (matches == 0)
                raw = candidate;
            ++matches;
        }
    }
    return matches == 1 ? kSigvalueOk : kSigvalueOutOfRange;
}

SigbaseSigvalueResult SigbaseManager::PhysicalToRawValueInt64(
    double physical, const sigblk& signal, std::int64_t& raw) noexcept
{
    const double value = (physical - signal.offset) / signal.factor;
    // Separate roundings let an unsigned signal use the upper half of the 64-bit range, which the
    // signed one would saturate.
    raw = isSigned(signal) ? roundToInt64(value) : static_cast<std::int64_t>(roundToUint64(value));
    return rangeCheck(signal, physical);
}

SigbaseSigvalueResult SigbaseManager::PhysicalToRawValue(
    double physical, const sigblk& signal, double& raw) noexcept
{
    // Not rounded, since the raw form of an IEEE signal is itself a floating number.
    raw = (physical - signal.offset) / signal.factor;
    return rangeCheck(signal, physical);
}

// ---- values ----

SigbaseSigvalueResult SigbaseManager::GetSignalValue(const unsigned char& data, const sigblk& signal,
    const msgblk& message, std::uint32_t& raw, double& physical) noexcept
{
    // The read has to finish first because the conversion uses the raw value it stores. The
    // conversion runs even after a failed read, so physical is assigned in each case.
    const SigbaseSigvalueResult read = readRaw32(data, signalLayout(signal), signal, message, raw, 0);
    return combine(read, toPhysical32(raw, signal, physical));
}

SigbaseSigvalueResult SigbaseManager::GetSignalValue(const unsigned char& data, const sig_db_sig_mask_t& mask,
    const sigblk& signal, const msgblk& message, std::uint32_t& raw, double& physical) noexcept
{
    const SigbaseSigvalueResult read = readRaw32(data, layoutOf(mask), signal, message, raw, 0);
    return combine(read, toPhysical32(raw, signal, physical));
}

SigbaseSigvalueResult SigbaseManager::GetSignalValueInt64(const unsigned char& data, const sigblk& signal,
    const msgblk& message, std::int64_t& raw, double& physical) noexcept
{
    const SigbaseSigvalueResult read = GetSignalRawValueInt64(data, signal, message, raw);
    return combine(read, RawToPhysicalValueInt64(raw, signal, physical));
}

SigbaseSigvalueResult SigbaseManager::GetSignalValueInt64(const unsigned char& data,
    const sig_db_sig_mask_t& mask, const sigblk& signal, const msgblk& message, std::int64_t& raw,
    double& physical) noexcept
{
    const SigbaseSigvalueResult read = GetSignalRawValueInt64(data, mask, signal, message, raw);
    return combine(read, RawToPhysicalValueInt64(raw, signal, physical));
}

SigbaseSigvalueResult SigbaseManager::GetSignalValue(const unsigned char& data, const sigblk& signal,
    const msgblk& message, double& raw, double& physical) noexcept
{
    const SigbaseSigvalueResult read = GetSignalRawValue(data, signal, message, raw);
    return combine(read, RawToPhysicalValue(raw, signal, physical));
}

SigbaseSigvalueResult SigbaseManager::GetSignalValue(const unsigned char& data, const sig_db_sig_mask_t& mask,
    const sigblk& signal, const msgblk& message, double& raw, double& physical) noexcept
{
    const SigbaseSigvalueResult read = GetSignalRawValue(data, mask, signal, message, raw);
    return combine(read, RawToPhysicalValue(raw, signal, physical));
}

SigbaseSigvalueResult SigbaseManager::GetSignalPhysicalValue(
    const unsigned char& data, const sigblk& signal, const msgblk& message, double& physical) noexcept
{
    // IEEE signals must be read as floating numbers, since their bits taken as an integer would be
    // meaningless. Other signals take the 64-bit path, which covers lengths up to 64.
    if (signal.value_type == kSigValueFloat || signal.value_type == kSigValueDouble) {
        double raw;
        return GetSignalValue(data, signal, message, raw, physical);
    }
    std::int64_t raw;
    return GetSignalValueInt64(data, signal, message, raw, physical);
}

// ---- writing ----

SigbaseSigvalueResult SigbaseManager::SetSignalRawValue(
    unsigned char& data, const sigblk& signal, const msgblk& message, std::uint32_t raw) noexcept
{
    const unsigned length = signal.length;
    // Maps a negative number into the signal's unsigned range: -1 in 8 bits becomes 255.
    if (isSigned(signal) && length < 32 && static_cast<std::int32_t>(raw) < 0)
        raw += std::uint32_t(1) << length;
    // The data is changed before any status is determined. A signal longer than 32 bits is written
    // zero-extended and then reported as kSigvalueBadLength.
    scatter64(&data, signalLayout(signal), length, raw);
    if (length > 32)
        return kSigvalueBadLength;
    // Selection is judged after the write. If the multiplexor has not been set yet, the bits are
    // in place but the result is kSigvalueNotSelected, so set the multiplexor first when the
    // status matters.
    return muxResult(data, signal, message);
}

SigbaseSigvalueResult SigbaseManager::SetSignalRawValueInt64(
    unsigned char& data, const sigblk& signal, const msgblk& message, std::int64_t raw) noexcept
{
    scatter64(&data, signalLayout(signal), signal.length, static_cast<std::uint64_t>(raw));
    if (signal.length > 64)
        return kSigvalueBadLength;
    return muxResult(data, signal, message);
}

SigbaseSigvalueResult SigbaseManager::SetSignalRawValue(
    unsigned char& data, const sigblk& signal, const msgblk& message, double raw) noexcept
{
    std::uint64_t bits;
    unsigned width;
    if (signal.value_type == kSigValueDouble) {
        std::memcpy(&bits, &raw, sizeof bits);
        width = 64;
    } else if (signal.value_type == kSigValueFloat) {
        // Narrowing to float loses precision, so reading the signal back may not return exactly
        // the number passed in.
        const float value = static_cast<float>(raw);
        std::uint32_t low;
        std::memcpy(&low, &value, sizeof low);
        bits = low;
        width = 32;
    } else {
        return kSigvalueWrongType;
    }
    // The width follows the value type and not signal.length, the same rule as in readFloating, so
    // that a written value can be read back.
    scatter64(&data, layoutOf(signal.start_bit, width, isMotorola(signal)), width, bits);
    return muxResult(data, signal, message);
}

SigbaseSigvalueResult SigbaseManager::SetSignalRawValue(
    unsigned char& data, const sigblk& signal, const msgblk& message, const unsigned char* raw) noexcept
{
    if (!raw)
        return kSigvalueFailed;
    IncorporateValue(raw, signal.start_bit, signal.length, isMotorola(signal), data);
    return muxResult(data, signal, message);
}

SigbaseSigvalueResult SigbaseManager::SetSignalPhysicalValue(
    unsigned char& data, const sigblk& signal, const msgblk& message, double physical) noexcept
{
    SigbaseSigvalueResult conversion;
    SigbaseSigvalueResult write;
    // Each branch converts and writes with the same raw type. The 32-bit branch is the one whose
    // conversion looks at the ranges of a ranged signal.
    if (signal.value_type == kSigValueFloat || signal.value_type == kSigValueDouble) {
        double raw;
        conversion = PhysicalToRawValue(physical, signal, raw);
        write = SetSignalRawValue(data, signal, message, raw);
    } else if (signal.length > 32) {
        std::int64_t raw;
        conversion = PhysicalToRawValueInt64(physical, signal, raw);
        write = SetSignalRawValueInt64(data, signal, message, raw);
    } else {
        std::uint32_t raw;
        conversion = PhysicalToRawValue(physical, signal, raw);
        write = SetSignalRawValue(data, signal, message, raw);
    }
    // A physical value outside the limits has still been written; kSigvalueOutOfRange only reports
    // it.
    return combine(write, conversion);
}

bool SigbaseManager::CheckSignalModeValue(
    const unsigned char& data, const sigblk& signal, const msgblk& message) noexcept
{
    // Asks only for the selection and reads no value. A signal that is not multiplexed gives true.
    return present(data, signal, message, 0);
}

// ---- text ----

namespace {

// The argument classes the text output passes to snprintf; formatFits compares a caller's format
// with a list of them.
enum class Conversion { Integer, Floating, Text };

// True when format holds exactly the expected conversions in order: flags, a width and a precision
// given as digits, "l" before a floating conversion, and "%%" anywhere. Anything else could read
// arguments that are not there.
bool formatFits(const char* format, const Conversion* expected, int count)
{
    int seen = 0;
    for (const char* p = format; *p; ++p) {
        if (*p != '%')
            continue;
        ++p;
        if (*p == '%')
            continue;
        // strchr also finds the terminator of its set, so the end of the format has to be excluded
        // first or p would run past it.
        while (*p && std::strchr("-+ #0'", *p))
            ++p;
        while (*p >= '0' && *p <= '9')
            ++p;
        if (*p == '.') {
            ++p;
            while (*p >= '0' && *p <= '9')
                ++p;
        }
        bool longForm = false;
        if (*p == 'l') {
            longForm = true;
            ++p;
        }
        // Guards both what follows and the array: strchr would accept the terminator, and expected
        // has no element at count.
        if (!*p || seen == count)
            return false;
        Conversion kind;
        // The integers passed are 32 bits wide, so "%ld" is refused. A "*" width is refused too,
        // as it would take an argument of its own. "%5.1lf %s" passes for a floating number
        // followed by a text.
        if (std::strchr("diouxX", *p) && !longForm)
            kind = Conversion::Integer;
        else if (std::strchr("fFeEgGaA", *p))
            kind = Conversion::Floating;
        else if (*p == 's' && !longForm)
            kind = Conversion::Text;
        else
            return false;
        if (kind != expected[seen++])
            return false;
    }
    // Too few conversions are refused as well, so a format such as "abc" never fits.
    return seen == count;
}

// Formats into the caller's buffer through a 100-character scratch text; false when it does not fit.
template <class... Args> bool formatInto(char* buffer, unsigned size, const char* format, Args... args)
{
    char text[100];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const int length = std::snprintf(text, sizeof text, format, args...);
#pragma GCC diagnostic pop
    // The result may have at most 99 characters even if the caller's buffer is larger, and the
    // terminator must fit as well. The buffer is written only after this test, so false leaves it
    // unchanged.
    if (length < 0 || length >= static_cast<int>(sizeof text) || static_cast<unsigned>(length) + 1 > size)
        return false;
    std::memcpy(buffer, text, static_cast<std::size_t>(length) + 1);
    return true;
}

} // namespace

SigbaseSigvalueResult SigbaseManager::GetSignalValue(const unsigned char& data, const sigblk& signal,
    const msgblk& message, char* buffer, unsigned size, SigbaseSigvalueFormat format, const char* formatText)
{
    const unsigned length = signal.length;
    if (length > 96)
        return kSigvalueBadLength;
    // Room for three 32-bit words and the closing zero that ExtractString adds.
    unsigned char bits[13];
    sig_db_sig_mask_t mask {};
    GetSignalAccessMask(signal, mask);
    if (!ExtractString(data, mask, bits, sizeof bits))
        return kSigvalueFailed;
    // The raw format writes no text, so it works without a buffer and serves to obtain the status
    // alone.
    if (!buffer && format != kSigvalueFormatRaw)
        return kSigvalueBufferTooSmall;
    std::uint32_t low;
    std::memcpy(&low, bits, sizeof low);
    // Hexadecimal output uses low and decimal output uses adjusted: -1 in 8 bits prints as "ff"
    // and as "-1".
    const std::uint32_t adjusted = isSigned(signal) && length <= 32 ? signAdjust32(low, length) : low;
    const bool floating = signal.value_type == kSigValueFloat || signal.value_type == kSigValueDouble;
    static constexpr Conversion kInteger[] = { Conversion::Integer };
    static constexpr Conversion kFloating[] = { Conversion::Floating };
    static constexpr Conversion kFloatingText[] = { Conversion::Floating, Conversion::Text };

    switch (format) {
    case kSigvalueFormatDecimal:
    case kSigvalueFormatHex: {
        const bool hex = format == kSigvalueFormatHex;
        const char* text = formatText ? formatText : hex ? "%x" : isSigned(signal) ? "%d" : "%u";
        // A format supplied by the caller reaches snprintf, so its conversions must match the one
        // integer argument.
        if (!formatFits(text, kInteger, 1))
            return kSigvalueFailed;
        const bool written = hex || !isSigned(signal)
            ? formatInto(buffer, size, text, hex ? low : adjusted)
            : formatInto(buffer, size, text, static_cast<std::int32_t>(adjusted));
        if (!written)
            return kSigvalueBufferTooSmall;
        // The text with the low 32 bits is already in the buffer when this is returned.
        if (length > 32)
            return kSigvalueBadLength;
        break;
    }
    case kSigvalueFormatByteDecimal:
    case kSigvalueFormatByteHex: {
        const bool hex = format == kSigvalueFormatByteHex;
        const unsigned count = length == 0 ? 1 : (length - 1) / 8 + 1;
        // Two hexadecimal or three decimal digits per byte, plus one character that is a space
        // between bytes and the terminator at the end. For 12 bits in hexadecimal, "0A BC" and its
        // terminator need 6.
        if (size < (hex ? 3 : 4) * count)
            return kSigvalueBufferTooSmall;
        char* out = buffer;
        // Runs from the most significant byte down, so the text reads like the number.
        for (unsigned i = count; i-- > 0;) {
            const bool firstByte = i + 1 == count;
            const char* form = hex ? (firstByte ? "%02X" : " %02X") : (firstByte ? "%3d" : " %3d");
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
            // Five characters are enough for a space, three digits and the terminator; the next
            // byte overwrites that terminator.
            out += std::snprintf(out, 5, form, bits[i]);
#pragma GCC diagnostic pop
        }
        break;
    }
    case kSigvalueFormatPhysical:
    case kSigvalueFormatPhysicalUnit: {
        const bool unit = format == kSigvalueFormatPhysicalUnit;
        const char* text = formatText ? formatText : unit ? "%lg %s" : "%lg";
        if (!formatFits(text, unit ? kFloatingText : kFloating, unit ? 2 : 1))
            return kSigvalueFailed;
        double physical = 0;
        SigbaseSigvalueResult conversion;
        if (floating) {
            double raw = 0;
            conversion = readFloating(data, nullptr, signal, message, raw);
            // A signal that is not selected is still converted and printed. The check at the end
            // of the function reports the selection.
            conversion = conversion == kSigvalueNotSelected ? kSigvalueOk : conversion;
            if (conversion == kSigvalueOk)
                conversion = RawToPhysicalValue(raw, signal, physical);
        } else {
            // Must come before the formatting: for a ranged signal this call also stores the
            // matching range's unit in the signal, which is printed next.
            conversion = RawToPhysicalValue(adjusted, signal, physical);
        }
        const bool written = unit ? formatInto(buffer, size, text, physical, signal.unit)
                                  : formatInto(buffer, size, text, physical);
        if (!written)
            return kSigvalueBufferTooSmall;
        if (!floating && length > 32)
            return kSigvalueBadLength;
        // The text has been written by now, so an out-of-range value is both shown and reported,
        // ahead of any selection result.
        if (conversion != kSigvalueOk)
            return conversion;
        break;
    }
    case kSigvalueFormatDescription: {
        // Also updates mStatus. No entry and an entry without text both give null and end in
        // kSigvalueFailed.
        const char* text = GetValueDescription(signal, static_cast<long>(low));
        if (!text)
            return kSigvalueFailed;
        const std::size_t textLength = std::strlen(text);
        if (textLength >= size)
            return kSigvalueBufferTooSmall;
        std::memcpy(buffer, text, textLength + 1);
        break;
    }
    case kSigvalueFormatRaw:
        break;
    case kSigvalueFormatBits: {
        if (size <= length)
            return kSigvalueBufferTooSmall;
        // Most significant bit first, one character per bit: the value 5 in 4 bits becomes "0101".
        for (unsigned i = 0; i < length; ++i) {
            const unsigned bit = length - 1 - i;
            buffer[i] = (bits[bit / 8] >> (bit % 8)) & 1 ? '1' : '0';
        }
        buffer[length] = '\0';
        break;
    }
    default:
        return kSigvalueFailed;
    }
    // Checked last, so the buffer already holds the text when the result is kSigvalueNotSelected.
    return muxResult(data, signal, message);
}
