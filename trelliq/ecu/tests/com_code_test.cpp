// Packed com codes in their three widths, data references and the CRC-16, with expectations worked
// out by hand from the bit layouts and from the published check values.
#include "trelliq/ecu/com_code.h"
#include "trelliq/ecu/crc16.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace {

using vorkcom::EcuComCode;
using vorkcom::EcuDataRef;

TEST(EcuComCode, SixteenBitForm)
{
    // The low 13 bits are the address and bit 13 means two bytes, so 0x2005 is two bytes at 5. A
    // high byte of 0x7F has to be recognised first: read as an address, 0x7F12 would be two bytes
    // at 0x1F12.
    struct Case
    {
        const char* name;
        std::uint16_t packed;
        std::uint32_t code;
        // One byte at address 0 would pack to 0x0000, which is taken as the empty code, so its
        // count is 0. Two bytes at address 0 stay distinct through bit 13.
        std::uint32_t bytes;
        bool special;
        std::uint16_t repacked;
    } cases[] = {
        { "special code", 0x7F12, 0x12, 1, true, 0x7F12 },
        { "last special code", 0x7FFF, 0xFF, 1, true, 0x7FFF },
        { "two bytes", 0x2005, 5, 2, false, 0x2005 },
        { "one byte", 0x0005, 5, 1, false, 0x0005 },
        { "empty", 0x0000, 0, 0, false, 0x0000 },
        { "address 0 with two bytes", 0x2000, 0, 2, false, 0x2000 },
        { "bits 14 and 15 are not address bits", 0xC123, 0x0123, 1, false, 0x0123 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EcuComCode code = EcuComCode::fromPacked16(c.packed);
        EXPECT_EQ(code.code, c.code);
        EXPECT_EQ(code.byteCount(), c.bytes);
        EXPECT_EQ(code.isSpecial(), c.special);
        EXPECT_EQ(code.toPacked16(), c.repacked);
    }
    EXPECT_EQ(EcuComCode::fromPacked16(0x7F12).toDataRef(), (EcuDataRef { 0xFFFFFFFFu, 1, 0 }));
    // Size code 1 in the low bits plus 0x40, the bit that marks a special code.
    EXPECT_EQ(EcuComCode::fromPacked16(0x7F12).flags, 0x41);

    // Byte counts above 2 cannot be told apart in the 16-bit form.
    EcuComCode four { 0x100, 0 };
    ASSERT_TRUE(four.setByteCount(4));
    // Four bytes at 0x100 set the same bit 13 as two bytes do, 0x100 | 0x2000, and the page set
    // below has no place in this form.
    EXPECT_EQ(four.toPacked16(), 0x2100);
    four.setPage(5);
    EXPECT_EQ(four.toPacked16(), 0x2100);
}

TEST(EcuComCode, WideFormsKeepThePage)
{
    // The literals are unsigned because 7 << 29 does not fit a signed int. The result, 0xE4000012,
    // holds the page in bits 29 to 31, the size code in bits 24 to 26 and the address below.
    const std::uint32_t packed = (7u << 29) | (4u << 24) | 0x12u;
    const EcuComCode code = EcuComCode::fromPacked32(packed);
    EXPECT_EQ(code.code, 0x12u);
    EXPECT_EQ(code.sizeCode(), 4);
    EXPECT_EQ(code.byteCount(), 4u);
    EXPECT_EQ(code.page(), 7);
    EXPECT_FALSE(code.isSpecial());
    EXPECT_EQ(code.toPacked32(), packed);
    // Bits 27 and 28 are ignored when read and never written.
    EXPECT_EQ(EcuComCode::fromPacked32(packed | (3u << 27)), code);
    EXPECT_EQ(EcuComCode::fromPacked32(packed | (3u << 27)).toPacked32(), packed);

    // 24 bits: address 0-15, size 16-18, page 21-23 (bit 23 is page bit 2).
    const EcuComCode c24 = EcuComCode::fromPacked24(0x80000u | 0x7ABCDu | (1u << 23));
    EXPECT_EQ(c24.code, 0xABCDu);
    EXPECT_EQ(c24.sizeCode(), 7);
    EXPECT_EQ(c24.byteCount(), 32u);
    EXPECT_EQ(c24.page(), 4);
    EXPECT_EQ(c24.toPacked24(), 0x87ABCDu & ~0x180000u);
    // size and page fields whose neighbouring bits differ
    const EcuComCode mixed = EcuComCode::fromPacked24((2u << 21) | (5u << 16) | 0x1234u);
    EXPECT_EQ(mixed.code, 0x1234u);
    EXPECT_EQ(mixed.sizeCode(), 5);
    EXPECT_EQ(mixed.byteCount(), 8u);
    EXPECT_EQ(mixed.page(), 2);
    EXPECT_EQ(mixed.toPacked24(), (2u << 21) | (5u << 16) | 0x1234u);
    const EcuComCode mixed32 = EcuComCode::fromPacked32((2u << 29) | (5u << 24) | 0x123456u);
    EXPECT_EQ(mixed32.code, 0x123456u);
    EXPECT_EQ(mixed32.sizeCode(), 5);
    EXPECT_EQ(mixed32.page(), 2);

    // The special flag does not survive the wide forms, the page not the narrow one.
    const EcuComCode special = EcuComCode::fromPacked16(0x7F42);
    // What comes back is an ordinary code for one byte at 0x42, so a special code has to travel in
    // the 16-bit form.
    EXPECT_EQ(special.toPacked32(), (1u << 24) | 0x42u);
    EXPECT_EQ(EcuComCode::fromPacked32(special.toPacked32()).isSpecial(), false);
}

TEST(EcuComCode, SetPageKeepsThreeBitsAndTheOtherFlags)
{
    const struct
    {
        std::uint8_t page;
        // The page is taken modulo 8: 9 is 0b1001 and leaves 1, 0xFE leaves 6.
        std::uint8_t kept;
    } cases[] = { { 0, 0 }, { 1, 1 }, { 5, 5 }, { 7, 7 }, { 9, 1 }, { 0xFE, 6 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.page));
        // Starts from page 3, so that setting page 0 shows the old bits being cleared and not
        // merely combined with the new ones.
        EcuComCode code = EcuComCode::fromPacked32((3u << 29) | (4u << 24) | 0x12u);
        code.setPage(c.page);
        EXPECT_EQ(code.page(), c.kept);
        EXPECT_EQ(code.sizeCode(), 4);
        EXPECT_EQ(code.code, 0x12u);
        EXPECT_EQ(code.toPacked32(), (std::uint32_t(c.kept) << 29) | (4u << 24) | 0x12u);
    }
}

TEST(EcuComCode, ByteCountsAndDataReferences)
{
    struct Case
    {
        std::uint32_t count;
        bool ok;
        // Counts up to 4 are their own size code, then 8, 16 and 32 follow as 5, 6 and 7. For a
        // count without a code the expected 2 is the size code the object started with: a failed
        // call changes nothing.
        std::uint8_t sizeCode;
    } cases[] = { { 0, true, 0 }, { 1, true, 1 }, { 3, true, 3 }, { 4, true, 4 }, { 8, true, 5 },
        { 16, true, 6 }, { 32, true, 7 }, { 5, false, 2 }, { 6, false, 2 }, { 64, false, 2 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        EcuComCode code { 9, 2 };
        // Starts as the opposite of the expected answer, so a call that never writes the flag is
        // noticed.
        bool ok = !c.ok;
        EXPECT_EQ(code.setByteCount(c.count, &ok), c.ok);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(code.sizeCode(), c.sizeCode);
    }

    EXPECT_EQ(EcuComCode::fromDataRef(0x1234, 2).toDataRef(), (EcuDataRef { 0x1234, 2, 0 }));
    // The form with two arguments answers with an empty code, while the form taking an EcuDataRef
    // below throws for its size of 64.
    EXPECT_EQ(EcuComCode::fromDataRef(0xFFFFFFFFu, 64), EcuComCode {});
    try {
        EcuComCode::fromDataRef({ 0x1000, 64, 0 });
        // Reached just when nothing was thrown; without it the test would pass silently.
        FAIL() << "no error";
    } catch (const std::domain_error& e) {
        EXPECT_EQ(std::string(e.what()), "EcuComCode::fromDataRef: Invalid size");
    }
}

TEST(Crc16, PublishedCheckValues)
{
    // The text's bytes are read as unsigned, and the length comes from the string, so no
    // terminating zero enters the sum.
    auto crcOf = [](const std::string& text) {
        return vorkcom::crc16(
            reinterpret_cast<const std::uint8_t*>(text.data()), static_cast<std::uint32_t>(text.size()));
    };
    EXPECT_EQ(crcOf("123456789"), 0x29B1);
    EXPECT_EQ(crcOf("abc"), 0x514A);
    // With no bytes the start value 0xFFFF comes back as it is, so nothing is applied at the end
    // either.
    EXPECT_EQ(crcOf(""), 0xFFFF);
    const std::uint8_t digits[] = { '1', '2', '3', '4', '5', '6', '7', '8', '9' };
    EXPECT_EQ(vorkcom::crc16From(digits, 9, 0xFFFF), 0x29B1);
    // A length of 0 returns the given start value, which lets a sum be carried on from one block
    // to the next.
    EXPECT_EQ(vorkcom::crc16From(digits, 0, 0x1234), 0x1234);
    // Started from 0 the same polynomial gives the XMODEM check value.
    EXPECT_EQ(vorkcom::crc16From(digits, 9, 0), 0x31C3);
    // The table's first entries are the polynomial's multiples.
    const std::uint8_t one[] = { 0x01 };
    // The single set bit moves to the top in seven shifts and falls out in the eighth, which
    // leaves the polynomial 0x1021 itself.
    EXPECT_EQ(vorkcom::crc16From(one, 1, 0), 0x1021);
}

} // namespace
