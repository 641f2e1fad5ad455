/*
 * Covers the J1939 identifier class, the PGN rules and the texts shown for an identifier. Two bit
 * layouts meet here: the class keeps the source address at the top, whereas a 29-bit CAN
 * identifier has the priority at the top and the source in its low byte. Most rules depend on the
 * PDU format byte: from 240 on, the PDU specific byte belongs to the PGN, and below that it is the
 * destination address. The formats 239 and 255 are proprietary and keep their source address where
 * other formats lose it.
 */
#include "editor/utilities/j1939_id.h"

#include "editor/shell/settings.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

// Runs with a number format and restores the default.
struct NumberFormat
{
    // The format is a global setting: 1 writes decimal and 2 hexadecimal. The object must have a
    // name, since a temporary would reset the format at the end of its own statement.
    explicit NumberFormat(int format) { SetNumberFormat(format); }
    ~NumberFormat() { SetNumberFormat(2); }
};

// Builds an identifier from its fields; note that the PDU bytes come first and the data page,
// usually 0, last.
J1939ExtendedId packed(
    std::uint32_t pf, std::uint32_t ps, std::uint32_t priority, std::uint32_t source, std::uint32_t dp = 0)
{
    J1939ExtendedId id;
    id.SetPduFormat(pf);
    id.SetPduSpecific(ps);
    id.SetPriority(priority);
    id.SetSourceAddress(source);
    id.SetDataPage(dp);
    return id;
}

// The source starts at bit 21, the priority at bit 18, the data page at bit 16, the PDU format at
// bit 8 and the PDU specific byte at bit 0. Setters cut a value that is too large down to the
// field's width instead of refusing it: 9 as priority becomes 9 & 7 = 1, and 2 as data page
// becomes 0.
TEST(J1939ExtendedId, FieldsAndLayout)
{
    const J1939ExtendedId id = packed(0xEA, 0x12, 6, 0x80, 1);
    EXPECT_EQ(id.GetValue(), (0x80u << 21) | (6u << 18) | (1u << 16) | (0xEAu << 8) | 0x12u);
    EXPECT_EQ(id.GetValueWithoutPriority(), (0x80u << 21) | (1u << 16) | (0xEAu << 8) | 0x12u);

    J1939ExtendedId masked;
    masked.SetPriority(9);
    masked.SetSourceAddress(0x1FF);
    masked.SetDataPage(2);
    EXPECT_EQ(masked.GetPriority(), 1u);
    EXPECT_EQ(masked.GetSourceAddress(), 0xFFu);
    EXPECT_EQ(masked.GetDataPage(), 0u);
}

// For format 0xEA the PGN is 0xEA00 and the byte 0x12 is the destination. For format 0xFE the byte
// 0xCA completes the PGN 0xFECA and the destination reads 0. The data page adds bit 16, as in
// 0x1F004.
TEST(J1939ExtendedId, PgnAndDestination)
{
    struct Case
    {
        const char* name;
        J1939ExtendedId id;
        std::uint32_t pgn;
        std::uint32_t destination;
        bool pdu2;
        bool proprietary;
    };
    const Case cases[] = {
        { "PDU 1", packed(0xEA, 0x12, 6, 0x80), 0xEA00, 0x12, false, false },
        { "PDU 2", packed(0xFE, 0xCA, 6, 0x80), 0xFECA, 0, true, false },
        { "data page", packed(0xF0, 0x04, 3, 0x00, 1), 0x1F004, 0, true, false },
        { "proprietary A", packed(239, 0x55, 6, 0x01), 0xEF00, 0x55, false, true },
        { "proprietary B", packed(255, 0x10, 6, 0x01), 0xFF10, 0, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.id.GetPgn(), c.pgn);
        EXPECT_EQ(c.id.GetDestinationAddress(), c.destination);
        EXPECT_EQ(c.id.IsPdu2(), c.pdu2);
        EXPECT_EQ(c.id.IsProprietary(), c.proprietary);
    }

    J1939ExtendedId pdu2 = packed(0xFE, 0xCA, 6, 0x80);
    // A PDU 2 identifier has no destination, so this call must not overwrite the group extension
    // 0xCA.
    pdu2.SetDestinationAddress(0x11);
    EXPECT_EQ(pdu2.GetValue(), packed(0xFE, 0xCA, 6, 0x80).GetValue());
    J1939ExtendedId pdu1 = packed(0xEA, 0x12, 6, 0x80);
    pdu1.SetDestinationAddress(0x11);
    EXPECT_EQ(pdu1.GetDestinationAddress(), 0x11u);
}

// A reset clears the source, and for PDU 1 the destination too, but not for proprietary formats.
// The priority survives every case. Without a reset, a PDU 1 number such as 0xEC00 leaves the
// destination 0x12 alone rather than writing its zero low byte there.
TEST(J1939ExtendedId, SetPgn)
{
    struct Case
    {
        const char* name;
        std::uint32_t pgn;
        bool reset;
        J1939ExtendedId expected; ///< starting from PF 0xEA, PS 0x12, priority 6, source 0x80
    };
    const Case cases[] = {
        { "PDU 1 without reset keeps destination and source", 0xEC00, false, packed(0xEC, 0x12, 6, 0x80) },
        { "PDU 1 with reset", 0xEC00, true, packed(0xEC, 0x00, 6, 0x00) },
        { "PDU 2 takes the group extension", 0xFECA, false, packed(0xFE, 0xCA, 6, 0x80) },
        { "PDU 2 with reset drops the source", 0x1FECA, true, packed(0xFE, 0xCA, 6, 0x00, 1) },
        { "proprietary A with reset keeps destination and source", 0xEF00, true,
            packed(0xEF, 0x12, 6, 0x80) },
        { "proprietary B with reset keeps the source", 0xFF34, true, packed(0xFF, 0x34, 6, 0x80) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        J1939ExtendedId id = packed(0xEA, 0x12, 6, 0x80);
        id.SetPgn(c.pgn, c.reset);
        EXPECT_EQ(id.GetValue(), c.expected.GetValue());
    }
}

// The refused values have bit 17 set and bit 16 clear, the page combination that the identifier
// rows call reserved. Both bits set, as in 0x3EA00, is accepted, and so is a PDU 1 number with a
// non-zero low byte, such as 0x1EFFF.
TEST(J1939, PgnValidity)
{
    struct Case
    {
        std::uint32_t value;
        bool valid;
    };
    const Case cases[] = {
        { 0x0F000, true },
        { 0x2F000, false },
        { 0x0EA00, true },
        { 0x1F000, true },
        { 0x1FFFF, true },
        { 0x1EA00, true },
        { 0x3EA00, true },
        { 0x1F0FF, true },
        { 0x20000 | 0xF000, false },
        { 0x10FFF, true },
        { 0x1EFFF, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.value);
        EXPECT_EQ(IsValidPgn(c.value), c.valid);
        EXPECT_EQ(ValidatePgn(c.value).Code(), c.valid ? 0 : 147);
    }
    EXPECT_EQ(ValidateJ1939Priority(8).Code(), 146);
    EXPECT_EQ(ValidateJ1939Priority(7).Code(), 0);
    EXPECT_EQ(ValidateJ1939Destination(256).Code(), 148);
    EXPECT_EQ(ValidateJ1939Source(static_cast<unsigned long>(-1)).Code(), 148);
    EXPECT_EQ(ValidateJ1939Source(255).Code(), 0);
    EXPECT_TRUE(IsPdu2Format(240));
    EXPECT_FALSE(IsPdu2Format(239));
    EXPECT_TRUE(IsProprietaryFormat(239));
    EXPECT_TRUE(IsProprietaryFormat(255));
    EXPECT_FALSE(IsProprietaryFormat(254));
}

// The key leaves out the priority, so messages that differ only in priority share one. For
// 0x18EF1234 the source 0x34 moves to bit 21 (0x6800000) and joins 0xEF12, giving 0x680EF12. For
// 0x1BFECA00 both page bits are set and give 0x3FECA.
TEST(J1939, PgnKeyFromCanId)
{
    struct Case
    {
        const char* name;
        std::uint32_t canId;
        std::uint32_t key;
    };
    const Case cases[] = {
        { "proprietary A keeps the source", 0x18EF1234, 0x680EF12 },
        { "PDU 2", 0x18FECA00, 0xFECA },
        { "PDU 1 drops the destination", 0x18EA5500, 0xEA00 },
        { "data page bits", 0x1BFECA00, 0x3FECA },
        { "proprietary B", 0x18FF1099, (0x99u << 21) | 0xFF10 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PgnKeyFromCanId(c.canId), c.key);
    }
}

TEST(J1939, AddressTexts)
{
    EXPECT_EQ(J1939AddressText(1, 254), "* (Null Address)");
    EXPECT_EQ(J1939AddressText(2, 255), "All");
    EXPECT_EQ(J1939AddressText(1, 17), "17");
    EXPECT_EQ(J1939AddressText(2, 17), "0x11");
    // 0x1FE is 510, so it does not match the name for 254, although its low byte is 254.
    EXPECT_EQ(J1939AddressText(0, 0x1FE), "254"); // the low byte is written, not named
}

TEST(J1939, IdentifierRows)
{
    struct Case
    {
        const char* name;
        int format;
        std::uint32_t canId;
        IdentifierRows rows;
    };
    // In the second row, 0x0DFECA31 splits into priority 3, page bits 01, format 0xFE, specific
    // byte 0xCA and source 0x31. In the third, page bits 11 and format 0x12 give PGN 0x31200,
    // which is 201216. The page bits are written as two binary digits in either number format.
    const Case cases[] = {
        { "request, decimal", 1, 0x18EA00FE,
            { { "PGN:", "59904" }, { "Priority:", "6" }, { "Source:", "* (Null Address)" },
                { "Destination:", "0" }, { "Format:", "PDU 1" },
                { "EDP and DP:", "00 (SAE 1939 page 0 PGNs)" } } },
        { "PDU 2, hexadecimal", 2, 0x0DFECA31,
            { { "PGN:", "0x1FECA" }, { "Priority:", "0x3" }, { "Source:", "0x31" }, { "Destination:", "All" },
                { "Format:", "PDU 2" }, { "EDP and DP:", "01 (SAE 1939 page 1 PGNs)" } } },
        { "ISO 15765-3 page: both page bits in the PGN", 1, 0x1F120000 | 0x3400 | 0xFF,
            { { "PGN:", "201216" }, { "Priority:", "7" }, { "Source:", "All" }, { "Destination:", "52" },
                { "Format:", "PDU 1" }, { "EDP and DP:", "11 (ISO 15765-3 defined)" } } },
        { "reserved page", 1, 0x02F00000,
            { { "PGN:", "192512" }, { "Priority:", "0" }, { "Source:", "0" }, { "Destination:", "All" },
                { "Format:", "PDU 2" }, { "EDP and DP:", "10 (SAE 1939 reserved)" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NumberFormat format(c.format);
        // The row already present shows that new rows are appended: one before and six added make
        // seven.
        IdentifierRows rows { { "before", "x" } };
        AddJ1939IdRows(c.canId, rows);
        ASSERT_EQ(rows.size(), 7u);
        EXPECT_EQ(IdentifierRows(rows.begin() + 1, rows.end()), c.rows);
    }

    NumberFormat decimal(1);
    IdentifierRows rows;
    // Here the PDU specific byte 0x42 is shown as 66, and the source 0xFE gets its name.
    AddAppPiRows(0x18FF42FE, rows);
    EXPECT_EQ(rows, (IdentifierRows { { "AppPI:", "66" }, { "Source:", "* (Null Address)" } }));
}

} // namespace
} // namespace editor
