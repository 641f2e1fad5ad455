// Number texts of the number fields and the message dialog's field rules, without windows.
#include "plugins/j1939/j1939_numbers.h"

#include "plugins/j1939/j1939_id.h"

#include <gtest/gtest.h>

namespace j1939 {
namespace {

TEST(J1939Numbers, EditTextFollowsTheBase)
{
    struct Case
    {
        const char* name;
        const char* text;
        // Base the text is read in when it has no prefix, and the base to write.
        int from, to;
        bool upper;
        const char* expected;
    };
    // A 0x prefix overrides the source base, so "0x1F" in a decimal edit is 31, while "010" is
    // plain 10. Text without digits counts as 0, but a lone "0x" and blanks give an empty text.
    // Target 1 reads hexadecimal up to the first other character: "0x1AG5" ends at G and leaves
    // 0x1a. A source base of 0 or a target of 8 changes nothing.
    const Case cases[] = {
        {"typed hexadecimal in a decimal edit", "0x1F", 10, 10, false, "31"},
        {"an upper-case prefix is hexadecimal too", "0X1F", 10, 10, false, "31"},
        {"a leading zero is no prefix", "010", 10, 10, false, "10"},
        {"a prefix alone is no number", "0x", 10, 10, false, ""},
        {"decimal to upper-case hexadecimal", "31", 10, 16, true, "0x1F"},
        {"hexadecimal stays the same number", "31", 16, 16, false, "0x31"},
        {"free hexadecimal text stops at the first other character", "0x1AG5", 10, 1, false, "0x1a"},
        {"no number in base 10", "zz", 10, 10, false, "0"},
        {"no number in base 16", "zz", 16, 16, false, "0x0"},
        {"empty stays empty", "  ", 10, 16, false, ""},
        {"spaces are trimmed", " 42 ", 10, 16, false, "0x2a"},
        {"negative decimal", "-5", 10, 10, false, "-5"},
        {"no base: no rewrite", "abc", 0, 16, false, "abc"},
        {"unknown target: unchanged", "12", 10, 8, false, "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RewriteEditText(c.text, c.from, c.to, c.upper), c.expected);
    }
}

TEST(J1939Numbers, ComboEntriesFollowTheBaseWithTheirZeroFill)
{
    struct Case
    {
        const char* name;
        const char* text;
        // Minimum width in bytes, two hexadecimal digits each; 0 means no padding.
        int from, to, zeroFill;
        bool upper;
        const char* expected;
    };
    // Unlike the edit text, an empty entry becomes the number 0. Only a number at the start is
    // converted and the rest is kept, so "7 low" turns into "0x7 low", and entries that start with
    // a letter or "*" stay whole.
    const Case cases[] = {
        {"four digits", "5", 10, 16, 2, true, "0x0005"},
        {"four digits, three needed", "300", 10, 16, 2, true, "0x012C"},
        {"two digits", "5", 10, 16, 1, true, "0x05"},
        {"no fill", "5", 10, 16, 0, true, "0x5"},
        {"no fill, lower case", "300", 10, 16, 0, false, "0x12c"},
        {"back to decimal", "0x12C", 16, 10, 0, true, "300"},
        {"null address entry stays", "* (Null Address)", 10, 16, 2, true, "* (Null Address)"},
        {"All stays", "All", 10, 16, 2, true, "All"},
        {"letters behind the number are kept", "7 low", 10, 16, 0, true, "0x7 low"},
        {"empty text is the number 0", "", 10, 16, 0, false, "0x0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RewriteEntryText(c.text, c.from, c.to, c.zeroFill, c.upper), c.expected);
    }
}

TEST(J1939Numbers, TypedNumberSelectsItsEntry)
{
    // Three kinds of list: hexadecimal numbers, numbers behind two text entries, and plain
    // decimals.
    const std::vector<std::string> numbers{"0x0", "0x8", "0x10", "0x20"};
    const std::vector<std::string> addresses{"* (Null Address)", "All", "0x0", "0x10"};
    const std::vector<std::string> decimals{"3", "5", "7"};
    struct Case
    {
        const char* name;
        // A pointer lets the rows share the lists above without copying them.
        const std::vector<std::string>* entries;
        const char* text;
        int base;
        int expected;
    };
    // The base applies to typed text without a prefix: "10" in base 16 is 0x10 at index 2, and
    // "07" in base 10 equals the entry "7". "zz" must give -1 and not pass for 0, which would
    // select index 0.
    const Case cases[] = {
        {"typed in base 16", &numbers, "10", 16, 2},
        {"typed with prefix in base 10", &numbers, "0x20", 10, 3},
        {"typed decimal", &numbers, "8", 10, 1},
        {"typed zero", &numbers, "00", 16, 0},
        {"decimal entries by value", &decimals, "07", 10, 2},
        {"no number", &numbers, "zz", 16, -1},
        {"no entry of that number", &numbers, "0x30", 16, -1},
        // A first entry that is no number ends the search by value; only equal text matches.
        {"by value behind a text entry", &addresses, "16", 10, -1},
        {"equal text in any case", &addresses, "all", 16, 1},
        {"equal number text", &addresses, "0x10", 16, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MatchNumberEntry(*c.entries, c.text, c.base), c.expected);
    }
}

TEST(J1939Numbers, AddressTextsAndCNumbers)
{
    EXPECT_EQ(ReadAddressText("* (null address)"), 254);
    EXPECT_EQ(ReadAddressText("*"), 254);
    EXPECT_EQ(ReadAddressText("ALL"), 255);
    EXPECT_EQ(ReadAddressText("0x21"), 0x21);
    // Addresses follow the C rules, so a leading zero means octal and "010" is 8; RewriteEditText
    // reads the same text as 10.
    EXPECT_EQ(ReadAddressText("010"), 8);
    EXPECT_EQ(ReadAddressText("x"), std::nullopt);
    // The sign is kept, which lets the range checks refuse -1 instead of seeing a huge unsigned
    // number.
    EXPECT_EQ(ReadCNumber("-1"), -1);
    EXPECT_EQ(DisplayNumber(65265, false), "65265");
    EXPECT_EQ(DisplayNumber(0xFEF1, true), "0xFEF1");
}

TEST(J1939Numbers, OpeningFieldsOfAnIdentifier)
{
    // Starts as true so that the first call must write false to pass.
    bool reset = true;
    const MessageFields eec1 = OpenMessageFields(0x18FEF100, &reset);
    EXPECT_FALSE(reset);
    EXPECT_EQ(eec1.pgn, 0xFEF1u);
    EXPECT_EQ(eec1.priority, 6u);
    EXPECT_EQ(eec1.source, 0u);
    EXPECT_EQ(eec1.destination, 255u);
    // 0x1D on top is priority 7 and page 1. The page also appears in bit 16 of the PGN, giving
    // 0x1EA00, and the source 0xFF is replaced by 0.
    const MessageFields request = OpenMessageFields(0x1DEA21FF, &reset);
    EXPECT_TRUE(reset); // source 255 is no address
    EXPECT_EQ(request.source, 0u);
    EXPECT_EQ(request.pgn, 0x1EA00u);
    EXPECT_EQ(request.destination, 0x21u);
    EXPECT_EQ(request.dataPage, 1u);
    EXPECT_EQ(request.priority, 7u);
}

TEST(J1939Numbers, PgnRulesMoveTheDestinationOut)
{
    // The second argument selects the legacy rules. 0xEA is below 240, so the low byte 0x21
    // becomes the destination and is cleared from the PGN.
    const PgnRuling typed = ApplyPgnRules(0xEA21, false);
    EXPECT_EQ(typed.pgn, 0xEA00u);
    EXPECT_EQ(typed.destination, 0x21u);
    EXPECT_TRUE(typed.destinationEnabled);
    const PgnRuling broadcast = ApplyPgnRules(0xFEF1, false);
    EXPECT_EQ(broadcast.pgn, 0xFEF1u);
    EXPECT_EQ(broadcast.destination, 255u);
    EXPECT_FALSE(broadcast.destinationEnabled);
    // Legacy: only the proprietary groups keep their addresses open.
    EXPECT_TRUE(ApplyPgnRules(0xEF00, true).destinationEnabled);
    // A group from 0xFF00 up is a broadcast, so it keeps a source but has no destination to
    // choose.
    EXPECT_FALSE(ApplyPgnRules(0xFF12, true).destinationEnabled);
    EXPECT_TRUE(ApplyPgnRules(0xFF12, true).sourceEnabled);
    // Other groups store no addresses in the legacy form, so both fields are disabled and hold the
    // null address 254.
    const PgnRuling other = ApplyPgnRules(0xEA00, true);
    EXPECT_FALSE(other.sourceEnabled);
    EXPECT_EQ(other.source, 254u);
    EXPECT_EQ(other.destination, 254u);
}

TEST(J1939Numbers, DialogFieldsAreRefusedWithTheirRanges)
{
    struct Case
    {
        const char* name;
        const char* source;
        const char* destination;
        const char* priority;
        const char* pgn;
        int field; ///< -1: accepted
        std::uint32_t high;
    };
    // Rows sit on the limits or one step beyond: 0x3FFFF is the highest 18-bit PGN and 0x40000 the
    // first refused. "All" reads as 255, which is valid as a destination but not as a source. An
    // empty PGN is refused with the same range as one that is too large.
    const Case cases[] = {
        {"valid", "0x10", "All", "6", "0xFEF1", -1, 0},
        {"the highest priority and PGN", "0x10", "All", "7", "0x3FFFF", -1, 0},
        {"priority 8", "0", "0", "8", "0xEA00", FieldError::priority, 7},
        {"source 255", "255", "All", "6", "0xFEF1", FieldError::source, 254},
        {"All as source", "All", "All", "6", "0xFEF1", FieldError::source, 254},
        {"destination 256", "0", "256", "6", "0xFEF1", FieldError::destination, 255},
        {"priority -1", "0", "0", "-1", "0xEA00", FieldError::priority, 7},
        {"PGN 0x40000", "0", "0", "3", "0x40000", FieldError::pgn, 0x3FFFF},
        {"PGN no number", "0", "0", "3", "", FieldError::pgn, 0x3FFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageFields fields;
        const auto error = ReadMessageFields(c.source, c.destination, c.priority, c.pgn, fields);
        // Accepted rows share source 0x10 and destination "All", so their results can be checked
        // with fixed numbers.
        if (c.field < 0) {
            EXPECT_FALSE(error);
            EXPECT_EQ(fields.source, 0x10u);
            EXPECT_EQ(fields.destination, 255u);
        } else {
            // Must be fatal, because the lines below dereference the error.
            ASSERT_TRUE(error);
            EXPECT_EQ(error->field, c.field);
            EXPECT_EQ(error->low, 0u);
            EXPECT_EQ(error->high, c.high);
        }
    }
}

// The PGN field's bits 16 and 17 are the data page; the identifier made from the fields carries both.
TEST(J1939Numbers, DialogFieldsTakeTheDataPageFromThePgn)
{
    // The top byte is priority 6 * 4 plus the page: page 2 gives 0x1A and page 3 gives 0x1B. The
    // decimal 131072 is 0x20000, page 2 with group 0; that is PDU1, so the destination 0xFF fills
    // the third byte and the result is 0x1A00FF10.
    const struct
    {
        const char* pgn;
        std::uint32_t value;
        std::uint32_t dataPage;
        std::uint32_t id; // priority 6, source 0x10, destination All
    } cases[] = {
        {"0xFEF1", 0xFEF1, 0, 0x18FEF110},
        {"0x1FEF1", 0x1FEF1, 1, 0x19FEF110},
        {"0x2FEF1", 0x2FEF1, 2, 0x1AFEF110},
        {"0x3FEF1", 0x3FEF1, 3, 0x1BFEF110},
        {"0x2EA00", 0x2EA00, 2, 0x1AEAFF10},
        {"131072", 0x20000, 2, 0x1A00FF10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pgn);
        MessageFields fields;
        ASSERT_FALSE(ReadMessageFields("0x10", "All", "6", c.pgn, fields));
        // The PGN keeps its page bits although dataPage repeats them; composing with both must not
        // count the page twice.
        EXPECT_EQ(fields.pgn, c.value);
        EXPECT_EQ(fields.dataPage, c.dataPage);
        EXPECT_EQ(ComposeJ1939Id(fields.pgn, fields.source, fields.destination, fields.priority, fields.dataPage), c.id);
    }
}

} // namespace
} // namespace j1939
