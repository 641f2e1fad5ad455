// The identifier field's texts, the J1939 row identifier and its 29-bit identifier, and the
// "Add. Info:" rows.
#include "editor/msgsheet/message_id_text.h"

#include "editor/shell/settings.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace editor {
namespace {

// Checks the conversions behind a message's identifier field against fixed numbers: typed text to
// a number and back, frame formats to their texts, J1939 identifiers between two layouts, and the
// info rows. The row identifier holds the PGN in its low bits and the source address from bit 21,
// while the 29-bit CAN identifier holds priority, PGN and source from the top down. The last test
// sets the number format, a setting shared with the other tests of the program.
TEST(MessageIdText, ReadsByTheNumberFormat)
{
    const struct
    {
        const char* text;
        int format;
        // Signed, so eight F digits fill all 32 bits and come back as -1, while the nine digits of
        // 100000000 no longer fit and give 0.
        std::int32_t expected;
    } cases[] = {
        { "7FF", 2, 0x7FF },
        { "0x7FF", 2, 0x7FF },
        { "0x7FF", 1, 0x7FF }, // decimal mode still reads the prefix as hexadecimal
        { "0X1f", 1, 0x1F },
        { "2047", 1, 2047 },
        { "-5", 1, -5 },
        { "12a", 1, 0 }, // no number: 0, judged by the identifier check
        { "", 1, 0 },
        { "0x", 2, 0 },
        { "G1", 2, 0 },
        { "1FFFFFFF", 2, 0x1FFFFFFF },
        { "FFFFFFFF", 2, -1 }, // the largest number read: too large for any identifier
        { "100000000", 2, 0 },
        { "123456789012", 1, 0 },
        // the signed 32-bit range in decimal
        { "2147483647", 1, 2147483647 },
        { "2147483648", 1, 0 },
        { "-2147483648", 1, INT32_MIN },
        { "-2147483649", 1, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.format));
        EXPECT_EQ(ReadIdText(c.text, c.format), c.expected);
    }
    EXPECT_EQ(FormatIdText(0x7FF, 2), "0x7FF");
    EXPECT_EQ(FormatIdText(2047, 1), "2047");
}

TEST(MessageIdText, FrameFormatTexts)
{
    EXPECT_EQ(FrameFormatText(14), "CAN FD Standard");
    EXPECT_EQ(FrameFormatText(-1), "Unspecified");
    EXPECT_EQ(FrameFormatText(0), "CAN Standard");
    EXPECT_EQ(FrameFormatText(16), "ARINC429");
    EXPECT_EQ(FrameFormatText(17), "Unspecified");
    EXPECT_EQ(FrameFormatOfText("ARINC429"), 16);
    // The lookup is case-sensitive: format 0 reads "CAN Standard", but with a small s nothing
    // matches and the result is -1.
    EXPECT_EQ(FrameFormatOfText("CAN standard"), -1);
    EXPECT_TRUE(IsCanFdFormat(15));
    EXPECT_FALSE(IsCanFdFormat(1));
}

constexpr std::uint32_t kSource = 0x33u << 21;

// PF is bits 8 to 15 of the PGN and decides what the merge keeps of the previous identifier. From
// 240 up the typed low byte belongs to the PGN; in the cases below 240 it is ignored, so 0x77
// typed with PF 239 leaves destination 0x45 in place.
TEST(MessageIdText, TypedPgnMergesIntoTheRowIdentifier)
{
    const std::uint32_t previous = kSource | (200u << 8) | 0x45u; // PF 200, destination 0x45
    const struct
    {
        const char* name;
        std::uint32_t pgn;
        std::uint32_t expected;
    } cases[] = {
        { "PF 239 keeps destination and source", 239u << 8 | 0x77u, kSource | (239u << 8) | 0x45u },
        { "PF 240 takes the group extension, source 0", 240u << 8 | 0x12u, (240u << 8) | 0x12u },
        { "PF 254 takes the group extension, source 0", 0x1FE34u, (1u << 16) | (254u << 8) | 0x34u },
        { "PF 255 keeps the source", 255u << 8 | 0x34u, kSource | (255u << 8) | 0x34u },
        { "PF 100 clears destination and source", 100u << 8 | 0x99u, 100u << 8 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MergeJ1939Pgn(previous, c.pgn), c.expected);
    }
    EXPECT_EQ(J1939PgnOfInternal(kSource | (240u << 8) | 0x12u), 0xF012u);
    // Below PF 240 the low byte is a destination and no part of the PGN, so 0xEF45 is reported as
    // 0xEF00.
    EXPECT_EQ(J1939PgnOfInternal(kSource | (239u << 8) | 0x45u), 0xEF00u);
}

TEST(MessageIdText, ComposesThe29BitIdentifier)
{
    const struct
    {
        const char* name;
        std::uint32_t internal;
        // Only the low three bits reach the identifier: 9 & 7 = 1, so the last case gets priority
        // 1.
        int priority;
        std::uint32_t expected;
    } cases[] = {
        { "PDU 2, priority 6: source 254", kSource | (1u << 16) | (240u << 8) | 0x12u, 6,
            (6u << 26) | (0x1F012u << 8) | 254u },
        { "PF 255 keeps its source", kSource | (255u << 8) | 0x34u, 6, (6u << 26) | (0xFF34u << 8) | 0x33u },
        { "PF 239 keeps destination and source", kSource | (239u << 8) | 0x45u, 3, (3u << 26) | (0xEF45u << 8) | 0x33u },
        { "PDU 1: destination and source 254", kSource | (100u << 8) | 0x45u, 9, (1u << 26) | (0x64FEu << 8) | 254u },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint32_t id = ComposeJ1939CanId(c.internal, c.priority);
        EXPECT_EQ(id, c.expected);
        EXPECT_EQ((id >> 26) & 7u, static_cast<std::uint32_t>(c.priority) & 7u);
    }
    // back to the row identifier: proprietary PGNs keep the sender
    EXPECT_EQ(J1939CanIdToInternalId((6u << 26) | (0xFF34u << 8) | 0x33u), kSource | (255u << 8) | 0x34u);
    // With PF 240 the sender is lost: source 0x21 and priority 6 are dropped, which leaves 0xF012.
    EXPECT_EQ(J1939CanIdToInternalId((6u << 26) | (0xF012u << 8) | 0x21u), (240u << 8) | 0x12u);
}

TEST(MessageIdText, AddInfoRowsByFormatAndDatabase)
{
    SetNumberFormat(2);
    IdInfoContext plain;
    const IdentifierRows label = IdInfoRows(16, 0x41, plain);
    ASSERT_EQ(label.size(), 1u);
    EXPECT_EQ(label[0].first, "Label:");
    // The label is octal even under number format 2: 0x41 = 65 = 1*64 + 0*8 + 1.
    EXPECT_EQ(label[0].second, "101o");
    EXPECT_TRUE(IdInfoRows(0, 0x41, plain).empty());
    EXPECT_TRUE(IdInfoRows(9, 0x18FEF100, plain).empty()); // no J1939 network

    IdInfoContext j1939;
    j1939.j1939Network = true;
    EXPECT_EQ(IdInfoRows(9, 0x18FEF100, j1939).size(), 6u);
    EXPECT_TRUE(IdInfoRows(16, 0x41, j1939).empty()); // the J1939 rule comes first
    EXPECT_TRUE(IdInfoRows(14, 0x18FEF100, j1939).empty()) << "CAN FD rows only with the FD rule";
    // The flag adds rows for format 14 only; format 16 stays empty as long as the network is
    // J1939.
    j1939.j1939FdRows = true;
    const IdentifierRows appPi = IdInfoRows(14, 0x18FEF100, j1939);
    ASSERT_EQ(appPi.size(), 2u);
    EXPECT_EQ(appPi[0].first.rfind("AppPI", 0), 0u) << appPi[0].first;
    EXPECT_TRUE(IdInfoRows(16, 0x41, j1939).empty());

    IdInfoContext arinc;
    arinc.arinc825Version = 2;
    const IdentifierRows fields = IdInfoRows(1, 2u << 26, arinc);
    ASSERT_FALSE(fields.empty());
    // The same identifier that gave rows in format 1 gives none in format 0.
    EXPECT_TRUE(IdInfoRows(0, 2u << 26, arinc).empty());
}

} // namespace
} // namespace editor
