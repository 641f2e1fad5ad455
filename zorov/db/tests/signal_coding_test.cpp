// Signal value coding: raw bits of Intel and Motorola signals of every length, signed and unsigned,
// IEEE values, conversions, multiplexor checks and the text formats; checked against a bit-by-bit
// model of the layout and by encode-then-decode over random signals.
#include "zorov/db/manager.h"

#include "platform/ui/scripted_ui.h"

#include <gtest/gtest.h>

#include <array>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <string>
#include <utility>
#include <vector>

// Counts allocations while a test asks for it.
namespace {
// Off by default, so allocations made by the test framework and by the other tests are not
// counted. Both variables are plain, not atomic, so the count holds only while a single thread
// allocates.
bool gCountAllocations = false;
int gAllocations = 0;
} // namespace

// Replaces the global operator new for the whole test program, not just this file. The default
// array form forwards to it, so new[] is counted as well.
void* operator new(std::size_t size)
{
    if (gCountAllocations)
        ++gAllocations;
    // malloc(0) may return null, yet operator new must return a usable pointer, so an empty
    // request is raised to one byte.
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

// Blocks come from malloc in both replaced forms of new, so they must go back through free.
// free(nullptr) does nothing, which keeps deleting a null pointer valid.
void operator delete(void* block) noexcept
{
    std::free(block);
}

// The sized form, which the compiler may call when it knows the type's size. The size is not
// needed, because free finds the block by its address.
void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

// The nothrow forms too, so that a block from new (std::nothrow) meets the delete above.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // A failed request is counted too: the counter goes up before malloc is tried, and null is
    // then returned instead of an exception.
    if (gCountAllocations)
        ++gAllocations;
    return std::malloc(size ? size : 1);
}

// Reached when a constructor throws inside a new (std::nothrow) expression; a normal delete goes
// to the forms above.
void operator delete(void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}

namespace {

using Data = std::array<unsigned char, 16>;

// An aggregate that the tests fill by position, as in { 12, 8, true }, so reordering or inserting
// fields would silently change the meaning of the tables. The defaults describe an unsigned Intel
// integer with an identity conversion.
struct Spec
{
    // Bit position counted as byte * 8 + bit, with bit 0 the lowest of its byte. For an Intel
    // signal it is the place of the lowest bit, for a Motorola signal that of the highest bit.
    unsigned start;
    unsigned length;
    bool motorola = false;
    bool isSigned = false;
    std::uint32_t valueType = kSigValueInteger;
    double factor = 1;
    double offset = 0;
    // With min and max both 0 the conversions report no range error: the plain signals below
    // convert 2.5 and 4294967295 with kSigvalueOk.
    double min = 0;
    double max = 0;
};

// Builds a signal without a multiplexor, value list or ranges; tests that need those set them on
// the result. The signal keeps a pointer to the message, so the message must outlive it.
sigblk makeSignal(const Spec& spec, msgblk& message)
{
    sigblk signal {};
    // The field is a non-const char*, so the cast lets it point at a literal. Nothing may write
    // through this pointer.
    signal.name = const_cast<char*>("S");
    signal.start_bit = static_cast<std::uint16_t>(spec.start);
    signal.length = static_cast<std::uint16_t>(spec.length);
    signal.flags = static_cast<std::uint16_t>(
        (spec.motorola ? kSigFlagMotorola : 0) | (spec.isSigned ? kSigFlagSigned : 0));
    signal.value_type = spec.valueType;
    signal.factor = spec.factor;
    signal.offset = spec.offset;
    signal.min = spec.min;
    signal.max = spec.max;
    signal.message = &message;
    return signal;
}

// The default length of 16 bytes equals the size of Data, so a signal may use any of its 128 bits.
msgblk makeMessage(unsigned dlc = 16)
{
    msgblk message {};
    message.dlc = static_cast<std::uint16_t>(dlc);
    return message;
}

// The layout model: the data position of bit i of the raw value.
unsigned flip(unsigned p)
{
    // Mirrors the bit number inside its byte: 12 becomes 8 + 7 - 4 = 11, and 11 becomes 12 again.
    // In mirrored numbers a Motorola signal is one unbroken run from its highest bit to its
    // lowest.
    return (p & ~7u) + 7 - (p & 7u);
}

// For Motorola the run starts at the mirrored start bit and bit 0 lies at its end. With start 12
// and length 8, bit 0 is at flip(11 + 7) = flip(18) = 21, which is bit 5 of byte 2, while bit 7
// gives flip(11) = 12, the start itself.
unsigned positionOf(const Spec& spec, unsigned bit)
{
    if (!spec.motorola)
        return spec.start + bit;
    return flip(flip(spec.start) + spec.length - 1 - bit);
}

// The position is not checked against the array, so a Spec must keep every bit below 128.
unsigned bitAt(const Data& data, unsigned p)
{
    return (data[p / 8] >> (p % 8)) & 1;
}

// Collects the bits one at a time, lowest first, with no sign extension. It stops at 64 bits,
// because a wider shift of the 64-bit value would be undefined; a longer signal yields its low 64
// bits.
std::uint64_t modelRead(const Data& data, const Spec& spec)
{
    std::uint64_t value = 0;
    for (unsigned i = 0; i < spec.length && i < 64; ++i)
        value |= std::uint64_t(bitAt(data, positionOf(spec, i))) << i;
    return value;
}

// Replaces each bit of the signal and leaves its neighbours as they were. Bits 64 and up are
// written as 0, since the value has none to give and shifting by 64 or more would be undefined.
void modelWrite(Data& data, const Spec& spec, std::uint64_t value)
{
    for (unsigned i = 0; i < spec.length; ++i) {
        const unsigned p = positionOf(spec, i);
        const unsigned bit = i < 64 ? (value >> i) & 1 : 0;
        data[p / 8] = static_cast<unsigned char>((data[p / 8] & ~(1u << (p % 8))) | (bit << (p % 8)));
    }
}

// Needs a length of at least 1 and no bits set above it. Flipping the sign bit and then
// subtracting it moves the upper half below zero: for 8 bits 0xFF becomes 0x7F - 0x80 = -1, while
// 0x7F becomes 0xFF - 0x80 = 127.
std::int64_t signExtend(std::uint64_t value, unsigned length)
{
    if (length >= 64)
        return static_cast<std::int64_t>(value);
    const std::uint64_t sign = std::uint64_t(1) << (length - 1);
    return static_cast<std::int64_t>((value ^ sign) - sign);
}

// Bytes that are not listed stay 0, and each value is cut to 8 bits. More than 16 values would run
// past the array, since the index is not checked.
Data bytes(std::initializer_list<unsigned> values)
{
    Data data {};
    std::size_t i = 0;
    for (unsigned v : values)
        data[i++] = static_cast<unsigned char>(v);
    return data;
}

// Expected values here are worked out by hand. Motorola 8 bits at 12 takes 10110 from the low end
// of 0xF6 and 101 from the top of 0xBF, giving 10110101 = 0xB5. Motorola 12 bits at 0 joins 1,
// 00100011 and 010 into 0x91A.
TEST(SignalCoding, RawBitsOfTheLayouts)
{
    struct Case
    {
        const char* label;
        Spec spec;
        Data data;
        std::uint64_t raw;
    } cases[] = {
        { "Intel 8 bits at 12: nibbles of bytes 1 and 2", { 12, 8 }, bytes({ 0, 0xA0, 0x05 }), 0x5A },
        { "Motorola 16 bits at 7: byte 0 high, byte 1 low", { 7, 16, true }, bytes({ 0x12, 0x34 }), 0x1234 },
        { "Motorola 8 bits at 12: bits 4..0 of byte 1, 7..5 of byte 2", { 12, 8, true },
            bytes({ 0, 0xF6, 0xBF }), 0xB5 },
        { "Intel 64 bits at 0", { 0, 64 }, bytes({ 1, 2, 3, 4, 5, 6, 7, 0x88 }), 0x8807060504030201 },
        { "Motorola 64 bits at 7", { 7, 64, true }, bytes({ 0x88, 7, 6, 5, 4, 3, 2, 1 }),
            0x8807060504030201 },
        { "Intel 64 bits over 9 bytes", { 3, 64 }, bytes({ 0x08, 0, 0, 0, 0, 0, 0, 0, 0x04 }),
            0x8000000000000001 },
        { "Motorola 64 bits over 9 bytes", { 4, 64, true }, bytes({ 0x10, 0, 0, 0, 0, 0, 0, 0, 0x20 }),
            0x8000000000000001 },
        { "Intel 1 bit at 63", { 63, 1 }, bytes({ 0, 0, 0, 0, 0, 0, 0, 0x80 }), 1 },
        { "Motorola 1 bit at 0", { 0, 1, true }, bytes({ 0x01 }), 1 },
        { "Motorola 12 bits at 0", { 0, 12, true }, bytes({ 0x01, 0x23, 0x40 }), 0x91A },
    };
    msgblk message = makeMessage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The model itself is checked first. The random tests take their expected bytes from it,
        // so a mistake in the model should show here rather than there.
        EXPECT_EQ(modelRead(c.data, c.spec), c.raw);
        EXPECT_EQ(
            SigbaseManager::ExtractInt64(c.data[0], c.spec.start, c.spec.length, c.spec.motorola), c.raw);
        // The 32-bit extraction must give the low half for longer signals: 0x04030201 for the
        // 64-bit value 0x8807060504030201.
        EXPECT_EQ(SigbaseManager::ExtractLong(c.data[0], c.spec.start, c.spec.length, c.spec.motorola),
            static_cast<std::uint32_t>(c.raw));
        const sigblk signal = makeSignal(c.spec, message);
        std::int64_t raw = 0;
        EXPECT_EQ(SigbaseManager::GetSignalRawValueInt64(c.data[0], signal, message, raw), kSigvalueOk);
        // The cases are unsigned, so the raw value is a bare bit pattern. With bit 63 set the
        // signed result is negative, and the cast back compares the bits.
        EXPECT_EQ(static_cast<std::uint64_t>(raw), c.raw);
    }
}

// For a signal longer than 32 bits value_mask covers the topmost 32-bit word in use: 40 bits leave
// 8 there, so 0xFF, and 70 bits leave 6, so 0x3F. A full word gives 0xFFFFFFFF, as for 64 bits.
TEST(SignalCoding, AccessMasks)
{
    // The positions start at the signal's lowest bit in both byte orders. Motorola 8 at 12 has its
    // lowest bit at position 21, so first_byte is 2 and shift is 5; span_bits is 5 + 8 = 13, which
    // takes 2 bytes. end_byte is one past the highest byte used, here 3.
    struct Case
    {
        const char* label;
        Spec spec;
        sig_db_sig_mask_t
            mask; // value_mask, shift, motorola, bitcount, byte_count, first_byte, span_bits, end_byte
    } cases[] = {
        { "Intel 8 at 12", { 12, 8 }, { 0xFF, 4, 0, 8, 2, 1, 12, 3 } },
        { "Motorola 8 at 12", { 12, 8, true }, { 0xFF, 5, 1, 8, 2, 2, 13, 3 } },
        { "Motorola 16 at 7", { 7, 16, true }, { 0xFFFF, 0, 1, 16, 2, 1, 16, 2 } },
        { "Intel 32 at 0", { 0, 32 }, { 0xFFFFFFFF, 0, 0, 32, 4, 0, 32, 4 } },
        { "Intel 40 at 0", { 0, 40 }, { 0xFF, 0, 0, 40, 5, 0, 40, 5 } },
        { "Intel 64 at 3", { 3, 64 }, { 0xFFFFFFFF, 3, 0, 64, 9, 0, 67, 9 } },
        { "Intel 70 at 0", { 0, 70 }, { 0x3F, 0, 0, 70, 9, 0, 70, 9 } },
    };
    msgblk message = makeMessage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const sigblk signal = makeSignal(c.spec, message);
        sig_db_sig_mask_t mask {};
        SigbaseManager::GetSignalAccessMask(signal, mask);
        EXPECT_EQ(mask.value_mask, c.mask.value_mask);
        EXPECT_EQ(mask.shift, c.mask.shift);
        EXPECT_EQ(mask.motorola, c.mask.motorola);
        EXPECT_EQ(mask.bitcount, c.mask.bitcount);
        EXPECT_EQ(mask.byte_count, c.mask.byte_count);
        EXPECT_EQ(mask.first_byte, c.mask.first_byte);
        EXPECT_EQ(mask.span_bits, c.mask.span_bits);
        EXPECT_EQ(mask.end_byte, c.mask.end_byte);
    }
    // A signal of 90 bits or more leaves the value mask as it was.
    sig_db_sig_mask_t mask {};
    // A value other than 0 tells a mask left alone from one that was cleared.
    mask.value_mask = 0x1234;
    SigbaseManager::GetSignalAccessMask(makeSignal({ 0, 90 }, message), mask);
    EXPECT_EQ(mask.value_mask, 0x1234u);
}

// Signed values are extended to the full width of the output, so 0xFF in 8 bits reads as
// 0xFFFFFFFF. Beyond 32 bits the 32-bit form still delivers the low word, but reports
// kSigvalueBadLength for signed signals and kSigvalueOk for unsigned ones up to 64 bits.
TEST(SignalCoding, ReadFormsAndLengths)
{
    struct Case
    {
        const char* label;
        Spec spec;
        // The raw bits before any sign extension. The signed 40-bit pattern 0x8000000001 is 2^39 +
        // 1, and less 2^40 that is -549755813887.
        std::uint64_t bits;
        SigbaseSigvalueResult result32;
        std::uint32_t raw32;
        SigbaseSigvalueResult result64;
        std::int64_t raw64;
    } cases[] = {
        { "signed 8 bits all ones", { 0, 8, false, true }, 0xFF, kSigvalueOk, 0xFFFFFFFF, kSigvalueOk, -1 },
        { "signed 8 bits largest", { 0, 8, false, true }, 0x7F, kSigvalueOk, 0x7F, kSigvalueOk, 127 },
        { "unsigned 8 bits all ones", { 0, 8 }, 0xFF, kSigvalueOk, 0xFF, kSigvalueOk, 255 },
        { "signed 32 bits smallest", { 0, 32, false, true }, 0x80000000, kSigvalueOk, 0x80000000, kSigvalueOk,
            -2147483648LL },
        { "unsigned 40 bits", { 0, 40 }, 0x123456789A, kSigvalueOk, 0x3456789A, kSigvalueOk, 0x123456789A },
        { "signed 40 bits", { 0, 40, false, true }, 0x8000000001, kSigvalueBadLength, 0x00000001, kSigvalueOk,
            -549755813887LL },
        { "signed 64 bits all ones", { 0, 64, false, true }, ~0ull, kSigvalueBadLength, 0xFFFFFFFF,
            kSigvalueOk, -1 },
        { "unsigned 64 bits top bit", { 0, 64 }, 0x8000000000000000, kSigvalueOk, 0, kSigvalueOk,
            static_cast<std::int64_t>(0x8000000000000000) },
        { "Motorola signed 12 bits", { 7, 12, true, true }, 0x800, kSigvalueOk, 0xFFFFF800, kSigvalueOk,
            -2048 },
        { "65 bits", { 0, 65 }, 0, kSigvalueBadLength, 0, kSigvalueBadLength, 0 },
    };
    msgblk message = makeMessage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const sigblk signal = makeSignal(c.spec, message);
        Data data {};
        // The bits are placed by the model, not by a setter, so an error made alike in encoding
        // and decoding cannot cancel out.
        modelWrite(data, c.spec, c.bits);
        std::uint32_t raw32 = 0;
        EXPECT_EQ(SigbaseManager::GetSignalRawValue(data[0], signal, message, raw32), c.result32);
        EXPECT_EQ(raw32, c.raw32);
        std::int64_t raw64 = 0;
        EXPECT_EQ(SigbaseManager::GetSignalRawValueInt64(data[0], signal, message, raw64), c.result64);
        EXPECT_EQ(raw64, c.raw64);
        sig_db_sig_mask_t mask {};
        SigbaseManager::GetSignalAccessMask(signal, mask);
        std::uint32_t masked32 = 0;
        // Reading through a prepared mask must agree with the direct read in value and in result
        // code, failures included.
        EXPECT_EQ(SigbaseManager::GetSignalRawValue(data[0], mask, signal, message, masked32), c.result32);
        EXPECT_EQ(masked32, c.raw32);
    }
}

// The background 0xAA alternates ones and zeros, so a neighbour wrongly set or cleared shows up.
// Unsigned 3 bits at 9 written as 2 puts 010 into bits 3..1 of byte 1 and turns 0xAA into 0xA4.
TEST(SignalCoding, WritesChangeOnlyTheSignalBits)
{
    struct Case
    {
        const char* label;
        Spec spec;
        std::uint32_t raw;
        Data expected;
    } cases[] = {
        { "signed 8 at 4 written as -1", { 4, 8, false, true }, static_cast<std::uint32_t>(-1),
            bytes({ 0xFA, 0xAF, 0xAA, 0xAA }) },
        { "unsigned 3 at 9", { 9, 3 }, 0x2, bytes({ 0xAA, 0xA4, 0xAA, 0xAA }) },
        { "Motorola 8 at 12", { 12, 8, true }, 0x00, bytes({ 0xAA, 0xA0, 0x0A, 0xAA }) },
        { "Motorola signed 6 at 3 written as -2", { 3, 6, true, true }, static_cast<std::uint32_t>(-2),
            bytes({ 0xAF, 0xAA, 0xAA, 0xAA }) },
    };
    msgblk message = makeMessage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const sigblk signal = makeSignal(c.spec, message);
        Data data = bytes({ 0xAA, 0xAA, 0xAA, 0xAA });
        EXPECT_EQ(SigbaseManager::SetSignalRawValue(data[0], signal, message, c.raw), kSigvalueOk);
        EXPECT_EQ(data, c.expected);
        std::uint32_t back = 0;
        EXPECT_EQ(SigbaseManager::GetSignalRawValue(data[0], signal, message, back), kSigvalueOk);
        // A signed signal comes back extended to 32 bits, so -1 written into 8 bits equals the
        // original 0xFFFFFFFF again.
        EXPECT_EQ(back, c.raw);
    }
    // Writing a longer than 32-bit signal through the 32-bit form stores the low bits and says so.
    Data data {};
    const sigblk wide = makeSignal({ 0, 40 }, message);
    // The cast picks the 32-bit overload; the same name also takes a double or a pointer to bytes.
    EXPECT_EQ(SigbaseManager::SetSignalRawValue(data[0], wide, message, std::uint32_t(0xDEADBEEF)),
        kSigvalueBadLength);
    EXPECT_EQ(modelRead(data, { 0, 40 }), 0xDEADBEEFu);
    // The byte form takes the value lowest byte first and uses just the signal's length. Of 0x1234
    // the low 12 bits, 0x234, land in bits 4 to 15, giving 0x4F and 0x23. The third byte, 0xFF,
    // must not reach the data.
    const unsigned char value[3] = { 0x34, 0x12, 0xFF };
    const sigblk twelve = makeSignal({ 4, 12 }, message);
    data = bytes({ 0x0F, 0, 0x00 });
    EXPECT_EQ(SigbaseManager::SetSignalRawValue(data[0], twelve, message, value), kSigvalueOk);
    EXPECT_EQ(data, bytes({ 0x4F, 0x23, 0x00 }));
}

// Going to raw subtracts the offset, divides by the factor and rounds halves away from zero: for
// the scaled signal -9.25 gives (-9.25 + 10) / 0.5 = 1.5, so 2. A range error changes the result
// code but the raw value is still delivered.
TEST(SignalCoding, Conversions)
{
    msgblk message = makeMessage();
    const sigblk plain = makeSignal({ 0, 16 }, message);
    const sigblk withSign = makeSignal({ 0, 16, false, true }, message);
    // Limited by min 0 and max 100 on the physical value; it has no kSigFlagRanged and no list of
    // ranges.
    const sigblk ranged = makeSignal({ 0, 16, false, false, kSigValueInteger, 0.1, 0, 0, 100 }, message);
    const sigblk scaled = makeSignal({ 0, 16, false, true, kSigValueInteger, 0.5, -10 }, message);

    struct ToRaw
    {
        const char* label;
        // A reference, so the signals declared above must live as long as the table.
        const sigblk& signal;
        double physical;
        std::uint32_t raw;
        SigbaseSigvalueResult result;
    } toRaw[] = {
        { "half rounds up", plain, 2.5, 3, kSigvalueOk },
        { "below half rounds down", plain, 2.4, 2, kSigvalueOk },
        { "negative half rounds away from zero", withSign, -2.5, static_cast<std::uint32_t>(-3),
            kSigvalueOk },
        { "unsigned negative keeps the low bits", plain, -2.5, static_cast<std::uint32_t>(-3), kSigvalueOk },
        { "factor and offset", scaled, -9.25, 2, kSigvalueOk },
        { "outside the range", ranged, 100.5, 1005, kSigvalueOutOfRange },
        { "inside the range", ranged, 100, 1000, kSigvalueOk },
    };
    for (const ToRaw& c : toRaw) {
        SCOPED_TRACE(c.label);
        std::uint32_t raw = 0;
        EXPECT_EQ(SigbaseManager::PhysicalToRawValue(c.physical, c.signal, raw), c.result);
        EXPECT_EQ(raw, c.raw);
    }

    double physical = 0;
    EXPECT_EQ(SigbaseManager::RawToPhysicalValue(std::uint32_t(1005), ranged, physical), kSigvalueOutOfRange);
    EXPECT_DOUBLE_EQ(physical, 100.5);
    // The same 32 bits are read by the signal's sign flag, as -1 here and as 4294967295 for the
    // unsigned signal. The raw value is taken whole and not cut to the signal's 16 bits.
    EXPECT_EQ(SigbaseManager::RawToPhysicalValue(std::uint32_t(0xFFFFFFFF), withSign, physical), kSigvalueOk);
    EXPECT_EQ(physical, -1);
    EXPECT_EQ(SigbaseManager::RawToPhysicalValue(std::uint32_t(0xFFFFFFFF), plain, physical), kSigvalueOk);
    EXPECT_EQ(physical, 4294967295.0);
    // -4 * 0.5 - 10 = -12.
    EXPECT_EQ(SigbaseManager::RawToPhysicalValueInt64(-4, scaled, physical), kSigvalueOk);
    EXPECT_EQ(physical, -12);
    // For an unsigned signal the 64-bit raw value is taken as unsigned, so -1 stands for 2^64 - 1,
    // which a double rounds to 2^64.
    EXPECT_EQ(SigbaseManager::RawToPhysicalValueInt64(-1, plain, physical), kSigvalueOk);
    EXPECT_EQ(physical, 18446744073709551615.0);

    std::int64_t raw64 = 0;
    EXPECT_EQ(SigbaseManager::PhysicalToRawValueInt64(-2.5, withSign, raw64), kSigvalueOk);
    EXPECT_EQ(raw64, -3);
    // A physical value too large for the raw type ends at the largest raw value, yet the result
    // stays kSigvalueOk because the signal has no range of its own.
    EXPECT_EQ(SigbaseManager::PhysicalToRawValueInt64(1e300, withSign, raw64), kSigvalueOk);
    EXPECT_EQ(raw64, INT64_MAX);
    // This is 2^64 - 2048, the largest double below 2^64, so it must still convert exactly and not
    // be held at the maximum.
    EXPECT_EQ(SigbaseManager::PhysicalToRawValueInt64(18446744073709549568.0, plain, raw64), kSigvalueOk);
    EXPECT_EQ(static_cast<std::uint64_t>(raw64), 18446744073709549568ull);
    // 18446744073709551615 reads as 2^64, the first double above every 64-bit raw value.
    for (double beyond : { 18446744073709551615.0, 1e300 }) {
        SCOPED_TRACE(beyond);
        EXPECT_EQ(SigbaseManager::PhysicalToRawValueInt64(beyond, plain, raw64), kSigvalueOk);
        EXPECT_EQ(static_cast<std::uint64_t>(raw64), UINT64_MAX);
    }
    double rawDouble = 0;
    // With a double as output the raw value is not rounded: 2.5 stays 2.5, where the integer form
    // gave 3.
    EXPECT_EQ(SigbaseManager::PhysicalToRawValue(2.5, plain, rawDouble), kSigvalueOk);
    EXPECT_EQ(rawDouble, 2.5);
    EXPECT_EQ(SigbaseManager::PhysicalToRawValue(200.0, ranged, rawDouble), kSigvalueOutOfRange);
    EXPECT_DOUBLE_EQ(rawDouble, 2000);

    // The written value stands even when it is out of range.
    Data data {};
    EXPECT_EQ(SigbaseManager::SetSignalPhysicalValue(data[0], ranged, message, 100.5), kSigvalueOutOfRange);
    EXPECT_EQ(modelRead(data, { 0, 16 }), 1005u);
    EXPECT_EQ(
        SigbaseManager::GetSignalPhysicalValue(data[0], ranged, message, physical), kSigvalueOutOfRange);
    EXPECT_DOUBLE_EQ(physical, 100.5);
}

// min and max of a sigtype bound the raw value, and the range that holds it supplies factor and
// offset: raw 150 falls into 100..199 and becomes 150 * 0.5 + 10 = 85. The signal's own factor 2
// and its range 0..1 apply when no entry matches.
TEST(SignalCoding, RangedSignalsConvertThroughTheirRanges)
{
    msgblk message = makeMessage();
    sigtype low {};
    std::strcpy(low.unit, "low");
    low.min = 0;
    low.max = 99;
    low.factor = 1;
    sigtype high {};
    std::strcpy(high.unit, "high");
    high.min = 100;
    high.max = 199;
    high.factor = 0.5;
    high.offset = 10;
    low.next = &high;
    // Not const, because a conversion through a range also sets the unit in the signal, as the
    // checks on signal.unit show.
    sigblk signal = makeSignal({ 0, 16, false, false, kSigValueInteger, 2, 0, 0, 1 }, message);
    signal.flags |= kSigFlagRanged;
    signal.sig_type = &low;

    double physical = 0;
    EXPECT_EQ(SigbaseManager::RawToPhysicalValue(std::uint32_t(150), signal, physical), kSigvalueOk);
    EXPECT_EQ(physical, 85);
    EXPECT_STREQ(signal.unit, "high");
    EXPECT_EQ(SigbaseManager::RawToPhysicalValue(std::uint32_t(7), signal, physical), kSigvalueOk);
    EXPECT_EQ(physical, 7);
    EXPECT_STREQ(signal.unit, "low");
    // No range holds the value: the signal's own conversion and range check.
    EXPECT_EQ(SigbaseManager::RawToPhysicalValue(std::uint32_t(300), signal, physical), kSigvalueOutOfRange);
    EXPECT_EQ(physical, 600);

    // Going back, each range is tried with its own factor and must hold the raw value it yields.
    // 105 gives 105 in the first, beyond 99, and (105 - 10) / 0.5 = 190 in the second. 85 fits
    // both, as 85 and 150; the first one's raw value is delivered with kSigvalueOutOfRange.
    struct Case
    {
        const char* label;
        double physical;
        std::uint32_t raw;
        SigbaseSigvalueResult result;
    } cases[] = {
        { "one range matches", 50, 50, kSigvalueOk },
        { "the second range matches", 105, 190, kSigvalueOk },
        { "two ranges match", 85, 85, kSigvalueOutOfRange },
        { "no range matches", 1000, 500, kSigvalueOutOfRange },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::uint32_t raw = 0;
        EXPECT_EQ(SigbaseManager::PhysicalToRawValue(c.physical, signal, raw), c.result);
        EXPECT_EQ(raw, c.raw);
    }
    // Everything in this entry is 0, the factor included, so it has no inverse. It must be passed
    // over so that the next range can take 50; when nothing matches, the raw value comes out as 0
    // rather than the 500 of the signal's own factor.
    sigtype flat {};
    flat.next = &low;
    signal.sig_type = &flat;
    std::uint32_t raw = 99;
    EXPECT_EQ(SigbaseManager::PhysicalToRawValue(50, signal, raw), kSigvalueOk);
    EXPECT_EQ(raw, 50u);
    EXPECT_EQ(SigbaseManager::PhysicalToRawValue(1000, signal, raw), kSigvalueOutOfRange);
    EXPECT_EQ(raw, 0u);
}

// Physical writes of integer signals around the 32-bit boundary: up to 32 bits an unsigned ranged signal
// takes the raw value of the one range that holds the value; longer signals use the signal's own
// factor and offset. Each write is read back with the get function of the same width.
TEST(SignalCoding, PhysicalWritesAroundThirtyTwoBits)
{
    // The list covers raw 0..99 with factor 1 and raw 100..199 with factor 0.5 and offset 10,
    // while the signal's own factor is 2. Physical 104 therefore gives raw 188 through the second
    // range but 52 through the signal, so the raw bits tell which way was taken.
    msgblk message = makeMessage();
    sigtype low {};
    low.min = 0;
    low.max = 99;
    low.factor = 1;
    sigtype high {};
    high.min = 100;
    high.max = 199;
    high.factor = 0.5;
    high.offset = 10;
    low.next = &high;

    constexpr auto Ok = kSigvalueOk;
    constexpr auto Out = kSigvalueOutOfRange;
    struct Case
    {
        unsigned length;
        bool isSigned;
        bool ranged;
        double physical;
        // Cutting to the length matters for negative values: -4 with factor 2 is raw -2, stored as
        // 0x7FFFFFFE in 31 bits and 0x1FFFFFFFE in 33.
        std::uint64_t raw; // the bits written, cut to the length
        SigbaseSigvalueResult written;
        // The value read back can differ from the one written. 85 in 33 bits becomes 42.5, rounds
        // to 43 and returns as 86. For the signed 32-bit signal raw 52 is found in the first
        // range, with factor 1, and returns as 52.
        double readBack;
    } cases[] = {
        // unsigned, plain: the signal's factor everywhere
        { 31, false, false, 104, 52, Ok, 104 },
        { 32, false, false, 104, 52, Ok, 104 },
        { 33, false, false, 104, 52, Ok, 104 },
        { 64, false, false, 104, 52, Ok, 104 },
        { 32, false, false, 8589934590.0, 0xFFFFFFFF, Ok, 8589934590.0 },
        { 33, false, false, 8589934590.0, 0xFFFFFFFF, Ok, 8589934590.0 },
        { 32, false, false, -2, 0xFFFFFFFF, Ok, 8589934590.0 },
        { 33, false, false, -2, 0x1FFFFFFFF, Ok, 17179869182.0 },
        // unsigned, ranged: the second range up to 32 bits, the signal's factor beyond
        { 31, false, true, 104, 188, Ok, 104 },
        { 32, false, true, 104, 188, Ok, 104 },
        { 33, false, true, 104, 52, Ok, 104 },
        { 64, false, true, 104, 52, Ok, 104 },
        { 32, false, true, 50, 50, Ok, 50 },
        { 33, false, true, 50, 25, Ok, 50 },
        // two ranges hold 85, none holds 1000
        { 31, false, true, 85, 85, Out, 85 },
        { 32, false, true, 85, 85, Out, 85 },
        { 33, false, true, 85, 43, Ok, 86 },
        { 32, false, true, 1000, 500, Out, 1000 },
        { 33, false, true, 1000, 500, Ok, 1000 },
        // signed: ranges play no part in the write
        { 31, true, false, -4, 0x7FFFFFFE, Ok, -4 },
        { 32, true, false, -4, 0xFFFFFFFE, Ok, -4 },
        { 33, true, false, -4, 0x1FFFFFFFE, Ok, -4 },
        { 64, true, false, -4, 0xFFFFFFFFFFFFFFFE, Ok, -4 },
        { 32, true, false, 4294967294.0, 0x7FFFFFFF, Ok, 4294967294.0 },
        { 32, true, true, -4, 0xFFFFFFFE, Ok, -4 },
        { 33, true, true, -4, 0x1FFFFFFFE, Ok, -4 },
        // the 32-bit read searches the ranges by the unsigned raw bits, signed or not
        { 32, true, true, 104, 52, Ok, 52 },
        { 33, true, true, 104, 52, Ok, 104 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << (c.isSigned ? " signed" : " unsigned")
                                        << (c.ranged ? " ranged " : " plain ") << c.physical);
        // Starting at bit 4 leaves foreign bits in the first byte, and makes even a 32-bit signal
        // spread over 5 bytes.
        const Spec spec { 4, c.length, false, c.isSigned, kSigValueInteger, 2 };
        sigblk signal = makeSignal(spec, message);
        if (c.ranged) {
            signal.flags |= kSigFlagRanged;
            signal.sig_type = &low;
        }
        Data data;
        data.fill(0xA5);
        Data expected = data;
        // Laid over the same 0xA5 background, so the comparison covers the signal's bits and
        // everything around them.
        modelWrite(expected, spec, c.raw);

        EXPECT_EQ(SigbaseManager::SetSignalPhysicalValue(data[0], signal, message, c.physical), c.written);
        EXPECT_EQ(data, expected);

        double physical = 0;
        if (c.length <= 32) {
            std::uint32_t raw = 0;
            EXPECT_EQ(SigbaseManager::GetSignalValue(data[0], signal, message, raw, physical), Ok);
            // The 32-bit get extends the sign to 32 bits and no further, so the extended 64-bit
            // value is cut before comparing: 0x7FFFFFFE in 31 bits is expected as 0xFFFFFFFE.
            const std::uint64_t want
                = c.isSigned ? static_cast<std::uint32_t>(signExtend(c.raw, c.length)) : c.raw;
            EXPECT_EQ(raw, want);
        } else {
            std::int64_t raw = 0;
            EXPECT_EQ(SigbaseManager::GetSignalValueInt64(data[0], signal, message, raw, physical), Ok);
            EXPECT_EQ(raw, c.isSigned ? signExtend(c.raw, c.length) : static_cast<std::int64_t>(c.raw));
        }
        EXPECT_EQ(physical, c.readBack);
    }
}

// 1.5 is 0x3FC00000 as a float, so Intel order stores 00 00 C0 3F. For the double signal (5 - 1) /
// 2 = 2.0 is 0x4000000000000000, and Motorola order puts its 0x40 first.
TEST(SignalCoding, FloatAndDoubleSignals)
{
    msgblk message = makeMessage();
    // A float signal is read and written as 32 bits whatever its length says.
    const sigblk single = makeSignal({ 0, 8, false, false, kSigValueFloat }, message);
    Data data {};
    EXPECT_EQ(SigbaseManager::SetSignalRawValue(data[0], single, message, 1.5), kSigvalueOk);
    EXPECT_EQ(data, bytes({ 0x00, 0x00, 0xC0, 0x3F }));
    double raw = 0;
    EXPECT_EQ(SigbaseManager::GetSignalRawValue(data[0], single, message, raw), kSigvalueOk);
    EXPECT_EQ(raw, 1.5);

    const sigblk doubleMotorola = makeSignal({ 7, 64, true, false, kSigValueDouble, 2, 1 }, message);
    data = {};
    EXPECT_EQ(SigbaseManager::SetSignalPhysicalValue(data[0], doubleMotorola, message, 5.0), kSigvalueOk);
    EXPECT_EQ(data, bytes({ 0x40, 0x00, 0, 0, 0, 0, 0, 0 }));
    double physical = 0;
    EXPECT_EQ(
        SigbaseManager::GetSignalPhysicalValue(data[0], doubleMotorola, message, physical), kSigvalueOk);
    EXPECT_EQ(physical, 5.0);
    sig_db_sig_mask_t mask {};
    SigbaseManager::GetSignalAccessMask(doubleMotorola, mask);
    EXPECT_EQ(
        SigbaseManager::GetSignalValue(data[0], mask, doubleMotorola, message, raw, physical), kSigvalueOk);
    EXPECT_EQ(raw, 2.0);

    // IEEE access on an integer signal, and masks of other lengths.
    const sigblk integer = makeSignal({ 0, 32 }, message);
    data = bytes({ 1, 2, 3, 4 });
    // A double given to an integer signal is refused, and the data must stay as it was; reading
    // one into a double is refused as well.
    EXPECT_EQ(SigbaseManager::SetSignalRawValue(data[0], integer, message, 1.0), kSigvalueWrongType);
    EXPECT_EQ(data, bytes({ 1, 2, 3, 4 }));
    EXPECT_EQ(SigbaseManager::GetSignalRawValue(data[0], integer, message, raw), kSigvalueWrongType);
    // The mask counts the 8 bits the signal declares. The read through a mask goes by that count
    // and fails, while the direct read above took 32 bits.
    SigbaseManager::GetSignalAccessMask(single, mask);
    EXPECT_EQ(SigbaseManager::GetSignalRawValue(data[0], mask, single, message, raw), kSigvalueBadLength);
}

// Value 3 of the multiplexor selects the signal, and byte 0 holds 4. The get and set calls still
// do their work and merely report kSigvalueNotSelected, so a caller who ignores the result gets or
// changes data that currently belongs to something else.
TEST(SignalCoding, ASignalNotSelectedByItsMultiplexor)
{
    msgblk message = makeMessage(8);
    sigblk multiplexor = makeSignal({ 0, 8 }, message);
    multiplexor.flags |= kSigFlagMultiplexor;
    muxor_val_range range { 3, 3, nullptr };
    sigblk signal = makeSignal({ 8, 8 }, message);
    signal.multiplexor = &multiplexor;
    signal.mux_ranges = &range;

    Data data = bytes({ 4, 0x11 });
    std::uint32_t raw32 = 0;
    std::int64_t raw64 = 0;
    double physical = 0;
    char text[32] = {};
    EXPECT_FALSE(SigbaseManager::CheckSignalModeValue(data[0], signal, message));
    EXPECT_EQ(SigbaseManager::GetSignalRawValue(data[0], signal, message, raw32), kSigvalueNotSelected);
    EXPECT_EQ(raw32, 0x11u);
    EXPECT_EQ(SigbaseManager::GetSignalRawValueInt64(data[0], signal, message, raw64), kSigvalueNotSelected);
    EXPECT_EQ(raw64, 0x11);
    EXPECT_EQ(
        SigbaseManager::GetSignalValue(data[0], signal, message, raw32, physical), kSigvalueNotSelected);
    EXPECT_EQ(physical, 0x11);
    EXPECT_EQ(
        SigbaseManager::GetSignalPhysicalValue(data[0], signal, message, physical), kSigvalueNotSelected);
    // The cast settles which constructor a null argument means. The text form is called on an
    // object here, unlike the static numeric forms.
    SigbaseManager manager(static_cast<void*>(nullptr));
    EXPECT_EQ(
        manager.GetSignalValue(data[0], signal, message, text, sizeof text, kSigvalueFormatDecimal, nullptr),
        kSigvalueNotSelected);
    EXPECT_STREQ(text, "17");
    // Each setter writes a different value, so the check of data[1] after it proves that this very
    // call stored something.
    EXPECT_EQ(SigbaseManager::SetSignalRawValue(data[0], signal, message, std::uint32_t(0x22)),
        kSigvalueNotSelected);
    EXPECT_EQ(data[1], 0x22);
    EXPECT_EQ(SigbaseManager::SetSignalRawValueInt64(data[0], signal, message, 0x33), kSigvalueNotSelected);
    EXPECT_EQ(data[1], 0x33);
    EXPECT_EQ(SigbaseManager::SetSignalPhysicalValue(data[0], signal, message, 0x44), kSigvalueNotSelected);
    EXPECT_EQ(data[1], 0x44);
    const unsigned char value = 0x55;
    EXPECT_EQ(SigbaseManager::SetSignalRawValue(data[0], signal, message, &value), kSigvalueNotSelected);
    EXPECT_EQ(data[1], 0x55);

    data[0] = 3;
    EXPECT_TRUE(SigbaseManager::CheckSignalModeValue(data[0], signal, message));
    EXPECT_EQ(SigbaseManager::GetSignalRawValue(data[0], signal, message, raw32), kSigvalueOk);

    // A multiplexor beyond the message's data length, and a loop of multiplexors, select nothing.
    message.dlc = 0;
    EXPECT_FALSE(SigbaseManager::CheckSignalModeValue(data[0], signal, message));
    message.dlc = 8;
    // The range admits every 32-bit value, so the selection can fail on the loop alone. The check
    // must also come to an end although the two signals point at each other.
    muxor_val_range loopRange { 0, 0xFFFFFFFF, nullptr };
    multiplexor.multiplexor = &signal;
    multiplexor.mux_ranges = &loopRange;
    EXPECT_FALSE(SigbaseManager::CheckSignalModeValue(data[0], signal, message));
    EXPECT_EQ(SigbaseManager::GetSignalRawValue(data[0], signal, message, raw32), kSigvalueNotSelected);
}

// The words form fills 4, 8 or 12 bytes and a terminator, and nothing after them.
TEST(SignalCoding, ExtractStringWritesOnlyItsWords)
{
    // All source bits around the signal are ones, so any bit taken beyond its length would show in
    // the result.
    const Data ones = bytes({ 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF });
    struct Case
    {
        unsigned length;
        unsigned words;
    } cases[] = { { 1, 1 }, { 32, 1 }, { 33, 2 }, { 64, 2 }, { 65, 3 }, { 89, 3 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        std::array<unsigned char, 20> buffer;
        buffer.fill(0xEE);
        // The smallest buffer accepted: 4 bytes for each started 32-bit word and one for the
        // terminator, so 33 bits need 9.
        const unsigned used = 4 * c.words + 1;
        ASSERT_EQ(
            SigbaseManager::ExtractString(ones[0], 0, c.length, false, buffer.data(), used), buffer.data());
        // Whole bytes are 0xFF, the next one holds the remaining bits and the rest of the word is
        // 0. For 33 bits bytes 0 to 3 are 0xFF, byte 4 is 0xFF >> 7 = 1 and bytes 5 to 7 are 0. A
        // length divisible by 8 shifts by 8 and expects 0.
        for (unsigned i = 0; i < 4 * c.words; ++i)
            EXPECT_EQ(
                buffer[i], i < c.length / 8 ? 0xFF : (0xFFu >> (8 - c.length % 8)) * (i == c.length / 8))
                << i;
        EXPECT_EQ(buffer[4 * c.words], 0);
        for (unsigned i = used; i < buffer.size(); ++i)
            EXPECT_EQ(buffer[i], 0xEE) << i;
        // One byte short of the words and the terminator: nothing is written.
        buffer.fill(0xEE);
        EXPECT_EQ(
            SigbaseManager::ExtractString(ones[0], 0, c.length, false, buffer.data(), used - 1), nullptr);
        EXPECT_EQ(buffer[0], 0xEE);
    }
}

TEST(SignalCoding, TextFormats)
{
    // Set up before the manager is used, so that a message box raised by a text conversion is
    // recorded; the end of the test requires that there was none.
    platform::ui::ScriptedUi boxes;
    SigbaseManager manager(static_cast<void*>(nullptr));
    msgblk message = makeMessage();
    // Raw 0xABC is 2748, and 2748 * 0.5 + 1 = 1375 is the physical value the rows expect.
    sigblk twelve = makeSignal({ 0, 12, false, false, kSigValueInteger, 0.5, 1 }, message);
    std::strcpy(twelve.unit, "km/h");
    val description { 0xABC, const_cast<char*>("Maximum"), nullptr };
    twelve.value_list = &description;
    const sigblk signed8 = makeSignal({ 0, 8, false, true }, message);
    const sigblk wide = makeSignal({ 0, 40 }, message);
    const sigblk full32 = makeSignal({ 0, 32 }, message);
    const sigblk bits33 = makeSignal({ 0, 33 }, message);
    const sigblk motorola = makeSignal({ 7, 16, true }, message);
    const sigblk ieee = makeSignal({ 0, 32, false, false, kSigValueFloat, 2, 0 }, message);
    const sigblk tooLong = makeSignal({ 0, 97 }, message);
    const sigblk ninety = makeSignal({ 0, 90 }, message);
    sigblk noDescription = makeSignal({ 0, 12 }, message);

    Data bits12 {};
    modelWrite(bits12, { 0, 12 }, 0xABC);
    const Data ones = bytes({ 0xFF, 0xFF, 0xFF, 0xFF, 0xFF });
    const Data half = bytes({ 0x00, 0x00, 0xC0, 0x3F });

    // Decimal, hex and physical texts use the low 32 bits of a longer signal and report
    // kSigvalueBadLength; that is why 33 ones print as 4294967295. The byte and bit texts show the
    // whole value, highest part first in either byte order.
    struct Case
    {
        const char* label;
        const sigblk& signal;
        // One row binds this to a temporary made by bytes(). Brace initialization of an aggregate
        // keeps that temporary alive as long as the table, so Case must not be given a
        // constructor.
        const Data& data;
        SigbaseSigvalueFormat format;
        // A caller's format must hold exactly the conversions the value needs: one integer for
        // decimal and hex, one floating value for physical, and a text after it for the unit. The
        // rows with "%s", "%n", "%*d", "%lld" or two numbers must be refused before anything is
        // written.
        const char* formatText;
        // The size told to the manager, terminator included: "2748" fits 5 and fails with 4, and "
        // 10 188" needs 8. The real buffer is larger than every size in the table.
        unsigned size;
        SigbaseSigvalueResult result;
        const char* text;
    } cases[] = {
        { "decimal", twelve, bits12, kSigvalueFormatDecimal, nullptr, 32, kSigvalueOk, "2748" },
        { "decimal with a format", twelve, bits12, kSigvalueFormatDecimal, "%06d", 32, kSigvalueOk,
            "002748" },
        { "hex", twelve, bits12, kSigvalueFormatHex, nullptr, 32, kSigvalueOk, "abc" },
        { "hex with a format", twelve, bits12, kSigvalueFormatHex, "0x%04X", 32, kSigvalueOk, "0x0ABC" },
        { "byte decimal", twelve, bits12, kSigvalueFormatByteDecimal, nullptr, 8, kSigvalueOk, " 10 188" },
        { "byte hex", twelve, bits12, kSigvalueFormatByteHex, nullptr, 6, kSigvalueOk, "0A BC" },
        { "physical", twelve, bits12, kSigvalueFormatPhysical, nullptr, 32, kSigvalueOk, "1375" },
        { "physical with unit", twelve, bits12, kSigvalueFormatPhysicalUnit, nullptr, 32, kSigvalueOk,
            "1375 km/h" },
        { "physical with a format", twelve, bits12, kSigvalueFormatPhysicalUnit, "%.2f [%s]", 32, kSigvalueOk,
            "1375.00 [km/h]" },
        { "description", twelve, bits12, kSigvalueFormatDescription, nullptr, 32, kSigvalueOk, "Maximum" },
        { "raw writes nothing", twelve, bits12, kSigvalueFormatRaw, nullptr, 32, kSigvalueOk, "untouched" },
        { "bits", twelve, bits12, kSigvalueFormatBits, nullptr, 13, kSigvalueOk, "101010111100" },
        { "signed decimal", signed8, ones, kSigvalueFormatDecimal, nullptr, 32, kSigvalueOk, "-1" },
        { "signed hex is not sign adjusted", signed8, ones, kSigvalueFormatHex, nullptr, 32, kSigvalueOk,
            "ff" },
        { "signed physical", signed8, ones, kSigvalueFormatPhysical, nullptr, 32, kSigvalueOk, "-1" },
        { "unsigned 32 bits decimal", full32, ones, kSigvalueFormatDecimal, nullptr, 32, kSigvalueOk,
            "4294967295" },
        { "unsigned 32 bits hex", full32, ones, kSigvalueFormatHex, nullptr, 32, kSigvalueOk, "ffffffff" },
        { "unsigned 32 bits physical", full32, ones, kSigvalueFormatPhysical, nullptr, 32, kSigvalueOk,
            "4.29497e+09" },
        { "33 bits decimal: low 32 bits", bits33, ones, kSigvalueFormatDecimal, nullptr, 32,
            kSigvalueBadLength, "4294967295" },
        { "33 bits hex: low 32 bits", bits33, ones, kSigvalueFormatHex, nullptr, 32, kSigvalueBadLength,
            "ffffffff" },
        { "33 bits physical", bits33, ones, kSigvalueFormatPhysical, nullptr, 32, kSigvalueBadLength,
            "4.29497e+09" },
        { "40 bits decimal: low 32 bits", wide, ones, kSigvalueFormatDecimal, nullptr, 32, kSigvalueBadLength,
            "4294967295" },
        { "40 bits physical", wide, ones, kSigvalueFormatPhysical, nullptr, 32, kSigvalueBadLength,
            "4.29497e+09" },
        { "40 bits byte hex", wide, ones, kSigvalueFormatByteHex, nullptr, 15, kSigvalueOk,
            "FF FF FF FF FF" },
        { "Motorola byte hex", motorola, bytes({ 0x12, 0x34 }), kSigvalueFormatByteHex, nullptr, 6,
            kSigvalueOk, "12 34" },
        { "float physical", ieee, half, kSigvalueFormatPhysical, nullptr, 32, kSigvalueOk, "3" },
        { "float raw bits in hex", ieee, half, kSigvalueFormatHex, nullptr, 32, kSigvalueOk, "3fc00000" },
        { "no description", noDescription, bits12, kSigvalueFormatDescription, nullptr, 32, kSigvalueFailed,
            "untouched" },
        { "unknown format", twelve, bits12, static_cast<SigbaseSigvalueFormat>(9), nullptr, 32,
            kSigvalueFailed, "untouched" },
        { "format reading a text", twelve, bits12, kSigvalueFormatDecimal, "%s", 32, kSigvalueFailed,
            "untouched" },
        { "format with two numbers", twelve, bits12, kSigvalueFormatDecimal, "%d %d", 32, kSigvalueFailed,
            "untouched" },
        { "format with a star width", twelve, bits12, kSigvalueFormatDecimal, "%*d", 32, kSigvalueFailed,
            "untouched" },
        { "format storing a count", twelve, bits12, kSigvalueFormatDecimal, "%n", 32, kSigvalueFailed,
            "untouched" },
        { "format of a long long", twelve, bits12, kSigvalueFormatDecimal, "%lld", 32, kSigvalueFailed,
            "untouched" },
        { "integer format for a physical value", twelve, bits12, kSigvalueFormatPhysical, "%d", 32,
            kSigvalueFailed, "untouched" },
        { "unit format without its text", twelve, bits12, kSigvalueFormatPhysicalUnit, "%g", 32,
            kSigvalueFailed, "untouched" },
        { "decimal too long", twelve, bits12, kSigvalueFormatDecimal, nullptr, 4, kSigvalueBufferTooSmall,
            "untouched" },
        { "decimal just fits", twelve, bits12, kSigvalueFormatDecimal, nullptr, 5, kSigvalueOk, "2748" },
        { "byte hex too long", twelve, bits12, kSigvalueFormatByteHex, nullptr, 5, kSigvalueBufferTooSmall,
            "untouched" },
        { "byte decimal too long", twelve, bits12, kSigvalueFormatByteDecimal, nullptr, 7,
            kSigvalueBufferTooSmall, "untouched" },
        { "bits too long", twelve, bits12, kSigvalueFormatBits, nullptr, 12, kSigvalueBufferTooSmall,
            "untouched" },
        { "description too long", twelve, bits12, kSigvalueFormatDescription, nullptr, 7,
            kSigvalueBufferTooSmall, "untouched" },
        { "more than 99 characters", twelve, bits12, kSigvalueFormatDecimal, "%0120d", 200,
            kSigvalueBufferTooSmall, "untouched" },
        { "97 bits", tooLong, ones, kSigvalueFormatBits, nullptr, 128, kSigvalueBadLength, "untouched" },
        { "90 bits", ninety, ones, kSigvalueFormatBits, nullptr, 128, kSigvalueFailed, "untouched" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Data data = c.data;
        char buffer[256];
        // Failing calls must leave the caller's text as it was, and so must the raw format, which
        // succeeds without writing.
        std::strcpy(buffer, "untouched");
        EXPECT_EQ(manager.GetSignalValue(data[0], c.signal, message, buffer, c.size, c.format, c.formatText),
            c.result);
        EXPECT_STREQ(buffer, c.text);
    }
    EXPECT_TRUE(boxes.boxes().empty());
}

// Encode then decode random signals of every length, both byte orders, signed and unsigned; the
// bits land where the layout model says and nothing else changes.
TEST(SignalCoding, EncodeThenDecodeReturnsTheValue)
{
    // The fixed seed makes each run repeat the same trials. All draws come from this one
    // generator, so adding or moving a call to random() changes every trial after it.
    std::mt19937_64 random(20240611);
    SigbaseManager manager(static_cast<void*>(nullptr));
    msgblk message = makeMessage();
    for (unsigned length = 1; length <= 64; ++length) {
        for (int variant = 0; variant < 4; ++variant) {
            // The two low bits of variant give the four combinations; 3, for example, is Motorola
            // and signed.
            const bool motorola = variant & 1;
            const bool isSigned = variant & 2;
            for (int trial = 0; trial < 25; ++trial) {
                // A place that fits into 16 bytes: Intel by its start, Motorola by the flipped start.
                const unsigned offset = static_cast<unsigned>(random() % (128 - length + 1));
                // The mirrored run covers offset to offset + length - 1, at most 127, so mirroring
                // the offset gives a Motorola start whose last bit is still inside the data.
                Spec spec { motorola ? flip(offset) : offset, length, motorola, isSigned };
                // Factors are powers of two and offsets whole numbers, so the physical checks
                // further down can demand equality instead of a tolerance.
                spec.factor = std::array<double, 4> { 1, 0.5, 0.25, 2 }[random() % 4];
                spec.offset = static_cast<double>(static_cast<int>(random() % 200) - 100);
                const sigblk signal = makeSignal(spec, message);
                SCOPED_TRACE(testing::Message()
                    << "length " << length << (motorola ? " Motorola" : " Intel")
                    << (isSigned ? " signed" : " unsigned") << " start " << spec.start);
                // Stops before any access if the signal would need more than the 16 bytes of Data.
                ASSERT_LE(SigbaseManager::RequiredDatafieldSize(signal), 16u);

                Data before;
                for (unsigned char& byte : before)
                    byte = static_cast<unsigned char>(random());
                // A full 64-bit value is drawn apart, because building its mask would shift by 64,
                // which is undefined.
                const std::uint64_t bits
                    = length == 64 ? random() : random() & ((std::uint64_t(1) << length) - 1);
                const std::int64_t value
                    = isSigned ? signExtend(bits, length) : static_cast<std::int64_t>(bits);
                Data expected = before;
                modelWrite(expected, spec, bits);

                Data data = before;
                ASSERT_EQ(
                    SigbaseManager::SetSignalRawValueInt64(data[0], signal, message, value), kSigvalueOk);
                ASSERT_EQ(data, expected);
                std::int64_t back = 0;
                ASSERT_EQ(
                    SigbaseManager::GetSignalRawValueInt64(data[0], signal, message, back), kSigvalueOk);
                ASSERT_EQ(back, value);
                sig_db_sig_mask_t mask {};
                SigbaseManager::GetSignalAccessMask(signal, mask);
                // The extraction does not extend the sign, so it is compared with the bare bits,
                // whereas the raw value read is compared with the signed value.
                ASSERT_EQ(SigbaseManager::ExtractInt64(data[0], mask), bits);
                ASSERT_EQ(SigbaseManager::GetSignalRawValueInt64(data[0], mask, signal, message, back),
                    kSigvalueOk);
                ASSERT_EQ(back, value);

                // The words form and the byte and bit texts.
                unsigned char words[13];
                ASSERT_NE(SigbaseManager::ExtractString(data[0], mask, words, sizeof words), nullptr);
                std::uint64_t fromWords = 0;
                // Copies one word or two, low word first; the bytes line up with the integer on a
                // little-endian machine. fromWords starts at 0, so its upper half is right when a
                // single word is copied.
                std::memcpy(&fromWords, words, length <= 32 ? 4 : 8);
                ASSERT_EQ(fromWords, bits);
                ASSERT_EQ(words[length <= 32 ? 4 : 8], 0);
                std::string bitText;
                for (unsigned i = length; i-- > 0;)
                    bitText += (bits >> i) & 1 ? '1' : '0';
                char text[160];
                ASSERT_EQ(manager.GetSignalValue(
                              data[0], signal, message, text, sizeof text, kSigvalueFormatBits, nullptr),
                    kSigvalueOk);
                ASSERT_EQ(text, bitText);
                std::string hexText;
                // Counts the bytes of the value rounded up, so 12 bits give two, and runs from the
                // highest to the lowest as the text does.
                for (unsigned i = (length - 1) / 8 + 1; i-- > 0;) {
                    char part[4];
                    std::snprintf(part, sizeof part, "%02X", static_cast<unsigned>((bits >> (8 * i)) & 0xFF));
                    hexText += (hexText.empty() ? "" : " ") + std::string(part);
                }
                ASSERT_EQ(manager.GetSignalValue(
                              data[0], signal, message, text, sizeof text, kSigvalueFormatByteHex, nullptr),
                    kSigvalueOk);
                ASSERT_EQ(text, hexText);

                // The 32-bit forms and the decimal text for signals that fit them.
                if (length <= 32) {
                    // The data go back to the background; otherwise the result of the 64-bit write
                    // would hide a 32-bit write that did nothing.
                    data = before;
                    const auto value32 = static_cast<std::uint32_t>(value);
                    ASSERT_EQ(
                        SigbaseManager::SetSignalRawValue(data[0], signal, message, value32), kSigvalueOk);
                    ASSERT_EQ(data, expected);
                    std::uint32_t back32 = 0;
                    ASSERT_EQ(
                        SigbaseManager::GetSignalRawValue(data[0], signal, message, back32), kSigvalueOk);
                    ASSERT_EQ(back32, value32);
                    char decimal[32];
                    // Printed from the 64-bit value, so an unsigned 32-bit signal above 2147483647
                    // is expected as a positive number.
                    std::snprintf(decimal, sizeof decimal, "%" PRId64, value);
                    ASSERT_EQ(manager.GetSignalValue(data[0], signal, message, text, sizeof text,
                                  kSigvalueFormatDecimal, nullptr),
                        kSigvalueOk);
                    ASSERT_EQ(std::string(text), decimal);
                }

                // Physical values that a double holds exactly come back to the same raw value.
                if (length <= 52) {
                    // 52 bits leave room for the offset: with factor 0.25 and offset 99 the sum is
                    // value + 396 quarters, still below 2^53, so the double is exact. At 53 bits
                    // the sum could pass that limit and lose its lowest bit.
                    double physical = 0;
                    ASSERT_EQ(SigbaseManager::RawToPhysicalValueInt64(value, signal, physical), kSigvalueOk);
                    data = before;
                    ASSERT_EQ(SigbaseManager::SetSignalPhysicalValue(data[0], signal, message, physical),
                        kSigvalueOk);
                    ASSERT_EQ(data, expected);
                    double decoded = 0;
                    ASSERT_EQ(SigbaseManager::GetSignalPhysicalValue(data[0], signal, message, decoded),
                        kSigvalueOk);
                    ASSERT_EQ(decoded, physical);
                }
            }
        }
    }
}

TEST(SignalCoding, EncodeThenDecodeReturnsIeeeValues)
{
    std::mt19937_64 random(77);
    msgblk message = makeMessage();
    for (int trial = 0; trial < 2000; ++trial) {
        // The lowest two bits of trial choose width and byte order, so each of the four
        // combinations gets 500 of the 2000 trials.
        const bool isDouble = trial % 2;
        const bool motorola = (trial / 2) % 2;
        const unsigned width = isDouble ? 64 : 32;
        const unsigned offset = static_cast<unsigned>(random() % (128 - width + 1));
        const Spec spec { motorola ? flip(offset) : offset, width, motorola, false,
            isDouble ? kSigValueDouble : kSigValueFloat };
        const sigblk signal = makeSignal(spec, message);
        SCOPED_TRACE(testing::Message() << (isDouble ? "double" : "float")
                                        << (motorola ? " Motorola" : " Intel") << " start " << spec.start);
        std::uniform_real_distribution<double> values(-1e6, 1e6);
        // A value for a float signal is rounded to float first, as a double with more digits could
        // not come back equal.
        const double value = isDouble ? values(random) : static_cast<float>(values(random));
        Data data {};
        ASSERT_EQ(SigbaseManager::SetSignalRawValue(data[0], signal, message, value), kSigvalueOk);
        double back = 0;
        ASSERT_EQ(SigbaseManager::GetSignalRawValue(data[0], signal, message, back), kSigvalueOk);
        ASSERT_EQ(back, value);
        // The stored bits are also compared with the IEEE pattern of the value, because a round
        // trip alone would accept a wrong layout that encoding and decoding share. A float fills
        // the low 32 bits.
        std::uint64_t bits = 0;
        if (isDouble) {
            std::memcpy(&bits, &value, 8);
        } else {
            const float single = static_cast<float>(value);
            std::uint32_t low = 0;
            std::memcpy(&low, &single, 4);
            bits = low;
        }
        ASSERT_EQ(modelRead(data, spec), bits);
    }
}

// The signals cover different paths: a multiplexor, a signal it selects, an integer longer than 32
// bits and a float. Result codes are ignored, since calls that do not suit the signal, such as an
// IEEE read of an integer, must not allocate either.
TEST(SignalCoding, DecodingAndEncodingAllocateNothing)
{
    msgblk message = makeMessage(8);
    sigblk multiplexor = makeSignal({ 0, 8 }, message);
    multiplexor.flags |= kSigFlagMultiplexor;
    muxor_val_range range { 3, 3, nullptr };
    // Byte 0 is 3, so this signal is selected. Its raw bits are 0x123 = 291, and 291 * 0.5 + 3 =
    // 148.5 lies outside -10..10, so the range error path runs too.
    sigblk selected = makeSignal({ 15, 12, true, true, kSigValueInteger, 0.5, 3, -10, 10 }, message);
    selected.multiplexor = &multiplexor;
    selected.mux_ranges = &range;
    const sigblk wide = makeSignal({ 8, 56 }, message);
    const sigblk single = makeSignal({ 32, 32, false, false, kSigValueFloat }, message);
    // Checked at compile time; declval stands in for the arguments and nothing is called.
    static_assert(noexcept(SigbaseManager::GetSignalValue(std::declval<const unsigned char&>(), selected,
        message, std::declval<std::uint32_t&>(), std::declval<double&>())));
    static_assert(noexcept(SigbaseManager::GetSignalPhysicalValue(
        std::declval<const unsigned char&>(), selected, message, std::declval<double&>())));

    Data data = bytes({ 3, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE });
    sig_db_sig_mask_t mask {};
    std::uint32_t raw32 = 0;
    std::int64_t raw64 = 0;
    double raw = 0;
    double physical = 0;
    gAllocations = 0;
    // From here to the reset no test macro may run, as the framework could allocate and spoil the
    // count. The signals, mask and outputs are set up before this point.
    gCountAllocations = true;
    const sigblk* const signals[] = { &multiplexor, &selected, &wide, &single };
    for (const sigblk* signal : signals) {
        SigbaseManager::GetSignalAccessMask(*signal, mask);
        SigbaseManager::GetSignalValue(data[0], *signal, message, raw32, physical);
        SigbaseManager::GetSignalValue(data[0], mask, *signal, message, raw32, physical);
        SigbaseManager::GetSignalValueInt64(data[0], mask, *signal, message, raw64, physical);
        SigbaseManager::GetSignalValue(data[0], *signal, message, raw, physical);
        SigbaseManager::GetSignalPhysicalValue(data[0], *signal, message, physical);
        SigbaseManager::SetSignalPhysicalValue(data[0], *signal, message, physical);
        SigbaseManager::CheckSignalModeValue(data[0], *signal, message);
    }
    // Switched off before the check, so that its own allocations and those of later tests stay out
    // of the count.
    gCountAllocations = false;
    EXPECT_EQ(gAllocations, 0);
}

// In byte 0, 0xC0, the top bit is Enable, the next six, 100000, are the radius 32 * 0.1 = 3.2, and
// the last bit starts the temperature. That goes on with 0x06 and the top 111 of 0xE0:
// 000000110111 = 55, and 55 * 0.01 + 250 = 250.55.
TEST(SignalCoding, DecodesARealMotorolaMessage)
{
    // ExampleMessage of the MotoHawk sample: Temperature 0|12@0- (0.01,250), AverageRadius 6|6@0+
    // (0.1,0), Enable 7|1@0+.
    msgblk message = makeMessage(8);
    const sigblk temperature
        = makeSignal({ 0, 12, true, true, kSigValueInteger, 0.01, 250, 229.52, 270.47 }, message);
    const sigblk radius = makeSignal({ 6, 6, true, false, kSigValueInteger, 0.1, 0, 0, 5 }, message);
    const sigblk enable = makeSignal({ 7, 1, true }, message);
    const Data data = bytes({ 0xC0, 0x06, 0xE0, 0, 0, 0, 0, 0 });
    double physical = 0;
    EXPECT_EQ(SigbaseManager::GetSignalPhysicalValue(data[0], temperature, message, physical), kSigvalueOk);
    EXPECT_DOUBLE_EQ(physical, 250.55);
    EXPECT_EQ(SigbaseManager::GetSignalPhysicalValue(data[0], radius, message, physical), kSigvalueOk);
    EXPECT_DOUBLE_EQ(physical, 3.2);
    EXPECT_EQ(SigbaseManager::GetSignalPhysicalValue(data[0], enable, message, physical), kSigvalueOk);
    EXPECT_EQ(physical, 1);

    Data built {};
    // 0.01 has no exact double, so the quotient need not be exactly 55; rounding to the nearest
    // whole number settles it. All three signals share byte 0, so each write must keep the bits
    // the earlier ones placed there.
    EXPECT_EQ(SigbaseManager::SetSignalPhysicalValue(built[0], temperature, message, 250.55), kSigvalueOk);
    EXPECT_EQ(SigbaseManager::SetSignalPhysicalValue(built[0], radius, message, 3.2), kSigvalueOk);
    EXPECT_EQ(SigbaseManager::SetSignalPhysicalValue(built[0], enable, message, 1), kSigvalueOk);
    EXPECT_EQ(built, data);
}

} // namespace
