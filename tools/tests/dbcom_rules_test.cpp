// The rules of the database access that need no database: counting the next DB_ID and column index,
// the field readers, and the quoting of the Jet statements.
#include "tools/common/dbcom.h"
#include "tools/common/failure.h"
#include "tools/common/internal/dbcom_rules.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace {

using platform::com::Variant;
namespace internal = tools::internal;

// The next DB_ID ends one past the largest seen: 3, 7, 5 take it from 1 to 4, then to 8, where 5
// leaves it. The column index does not follow the largest value: 5, 1, 2 ends at 3, not at 6.
// Null, zero and negative values move neither counter.
TEST(DbcomCounters, FollowTheirTwoRules)
{
    struct Case
    {
        const char* name;
        std::vector<std::optional<double>> dbIds;
        std::vector<std::optional<double>> columnIndexes;
        int nextDbId;
        int nextColind;
    };
    const std::optional<double> null;
    const Case cases[] = {
        { "empty table", {}, {}, 1, 1 },
        { "DB_IDs 3, 7, 5", { 3, 7, 5 }, { 0, 0, 0 }, 8, 1 },
        { "column indexes ascending", { 1, 2, 3 }, { 1, 2, 3 }, 4, 4 },
        { "column indexes 5, 1, 2 as stated", { 1, 2, 3 }, { 5, 1, 2 }, 4, 3 },
        { "Null values change nothing", { null, 4, null }, { null, null, 1 }, 5, 2 },
        { "zero and negative DB_IDs", { 0, -4 }, { 0, -1 }, 1, 1 },
        { "repeated DB_ID", { 2, 2 }, { 1, 1 }, 3, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both counters start at 1, which is also the answer for an empty table. countRow changes
        // them in place, so the rows have to be fed in table order.
        std::int16_t nextDbId = 1, nextColind = 1;
        for (std::size_t i = 0; i < c.dbIds.size(); ++i)
            internal::countRow(c.dbIds[i], c.columnIndexes[i], nextDbId, nextColind);
        EXPECT_EQ(nextDbId, c.nextDbId);
        EXPECT_EQ(nextColind, c.nextColind);
    }
}

// 32766 is the highest DB_ID that still has a successor in sixteen bits. 32767 would need 32768,
// so it has to throw instead of wrapping round to a negative number.
TEST(DbcomCounters, OverflowPastTheSixteenBitRange)
{
    std::int16_t nextDbId = 1, nextColind = 1;
    EXPECT_NO_THROW(internal::countRow(32766, std::nullopt, nextDbId, nextColind));
    EXPECT_EQ(nextDbId, 32767);
    EXPECT_THROW(internal::countRow(32767, std::nullopt, nextDbId, nextColind), tools::ToolFailure);
    EXPECT_THROW(internal::stepped(32767), tools::ToolFailure);
    EXPECT_EQ(internal::stepped(32766), 32767);
    EXPECT_EQ(internal::stepped(-1), 0);
}

// Builds a database Null, which differs from an empty text or a zero and which the readers must
// turn into one of those.
Variant nullValue()
{
    Variant v;
    v.v.vt = platform::com::VT_NULL;
    return v;
}

// Covers the three readers: text, sixteen-bit integer and real. Null becomes an empty text or 0,
// and text is accepted as a number when it reads as one.
TEST(FieldReaders, NullAndValues)
{
    EXPECT_EQ(tools::field_text(nullValue()), u"");
    EXPECT_EQ(tools::field_text(Variant(u"It's")), u"It's");
    EXPECT_EQ(tools::field_text(Variant(42)), u"42");
    EXPECT_EQ(tools::field_text(Variant(2.5)), u"2.5");

    struct IntCase
    {
        const char* name;
        Variant value;
        std::optional<int> expected; // nothing: overflow
    };
    // Rounding goes towards minus infinity, so -2.1 gives -3, not -2. It comes before the range
    // check: 32767.5 becomes 32767 and is accepted, while 32768 overflows.
    const IntCase ints[] = {
        { "null", nullValue(), 0 },
        { "integer", Variant(17), 17 },
        { "rounded down", Variant(2.9), 2 },
        { "negative rounded down", Variant(-2.1), -3 },
        { "lowest", Variant(-32768), -32768 },
        { "highest", Variant(32767.5), 32767 },
        { "above", Variant(32768), std::nullopt },
        { "below", Variant(-32769), std::nullopt },
        { "text number", Variant(u"12"), 12 },
    };
    for (const IntCase& c : ints) {
        SCOPED_TRACE(c.name);
        if (c.expected) {
            EXPECT_EQ(tools::field_int(c.value), *c.expected);
        } else {
            try {
                tools::field_int(c.value);
                // ADD_FAILURE records the failure and lets the remaining cases run, where FAIL
                // would end the test.
                ADD_FAILURE() << "no overflow";
            } catch (const tools::ToolFailure& e) {
                EXPECT_EQ(e.Number(), tools::kOverflow);
            }
        }
    }
    // A text that is no number is a type mismatch, error 13.
    try {
        tools::field_int(Variant(u"twelve"));
        ADD_FAILURE() << "no error";
    } catch (const tools::ToolFailure& e) {
        EXPECT_EQ(e.Number(), 13);
        EXPECT_STREQ(e.what(), "Type mismatch");
    }
    // So is a value of a type the reader takes no number from.
    Variant byte;
    // The type and value are set directly to get a one-byte integer. The 5 would fit easily, so
    // the refusal comes from the type alone.
    byte.v.vt = platform::com::VT_UI1;
    byte.v.bVal = 5;
    try {
        tools::field_int(byte);
        ADD_FAILURE() << "no error";
    } catch (const tools::ToolFailure& e) {
        EXPECT_EQ(e.Number(), 13);
    }
    EXPECT_EQ(tools::field_real(nullValue()), 0.0);
    // 1e11 is far beyond the range of field_int; the real reader has no such limit.
    EXPECT_EQ(tools::field_real(Variant(1e11)), 1e11);
    EXPECT_EQ(tools::field_real(Variant::i2(-7)), -7.0);
    EXPECT_EQ(tools::field_real(Variant(u"2.5")), 2.5) << "a number kept as text";
    try {
        tools::field_real(Variant(u"abc"));
        ADD_FAILURE() << "text that is no number was read";
    } catch (const tools::ToolFailure& e) {
        EXPECT_EQ(e.Number(), 13);
    }
}

// A quote inside a text is doubled, so text from a database stays within its literal and cannot
// end the statement early.
TEST(JetStatements, QuoteEveryTextAndNumber)
{
    EXPECT_EQ(internal::sqlLiteral(u""), u"''");
    EXPECT_EQ(internal::sqlLiteral(u"It's"), u"'It''s'");
    // Two quotes are doubled to four, and the enclosing pair makes six.
    EXPECT_EQ(internal::sqlLiteral(u"''"), u"''''''");
    internal::Definition d;
    d.dbId = 12;
    // Holds a quote followed by SQL. In the expected statement the quote is doubled and the rest
    // remains part of the name.
    d.name = u"A'; DROP TABLE x; --";
    d.objectType = 8;
    d.valueType = 3;
    d.minimum = 0;
    d.maximum = 1e11;
    d.enumValues = u"No\r\nYes'";
    d.defaultNumber = 2.5;
    d.defaultString = u"'";
    d.columnIndex = 3;
    d.comment = u"c";
    // Minimum, maximum and default number are written as quoted text, with 1e11 spelled out in
    // digits and without an exponent, while the ids, types and column index stand bare. The line
    // break in the enumeration values is passed on unchanged.
    EXPECT_EQ(internal::zodInsertStatement(d),
        u"INSERT INTO Sgb_Attribute_Definition VALUES (12, 'A''; DROP TABLE x; --', 8, 3, '0', "
        u"'100000000000', 'No\r\nYes''', '2.5', '''', 3, 'c')");
    EXPECT_TRUE(internal::sameNameNoCase(u"GenMsgCycleTime", u"genmsgcycletime"));
    EXPECT_FALSE(internal::sameNameNoCase(u"GenMsgCycleTime", u"GenMsgCycleTimes"));
    EXPECT_TRUE(internal::sameNameNoCase(u"AZ_az", u"az_AZ")) << "the first and last letters";
    // '@' and '`' lie 32 apart, as do '[' and '{', just like the two cases of a letter. A
    // comparison that folds case by that distance without checking for letters would call them
    // equal.
    EXPECT_FALSE(internal::sameNameNoCase(u"@[", u"`{")) << "the characters next to them";
    // Each view covers four characters, "Name" and "nAME"; reading on to the fifth would meet A
    // and B and find a difference.
    EXPECT_TRUE(internal::sameNameNoCase(std::u16string_view(u"NameA", 4), std::u16string_view(u"nAMEB", 4)))
        << "views that end inside longer texts";
}

// A DBC file keeps 32 characters of a definition name: names equal in those are one definition there.
TEST(DbcomNames, ADbcDatabaseComparesTheCharactersItKeeps)
{
    // The prefix "GenMsgTimeoutTime_" has 18 characters and "FrontAxleContr" 14. The cases below
    // rely on the sum being exactly the length kept, hence the ASSERT that follows.
    const std::u16string kept = u"GenMsgTimeoutTime_FrontAxleContr"; // 32
    ASSERT_EQ(kept.size(), tools::internal::kDbcNameLength);
    struct Case
    {
        const char* name;
        std::u16string a;
        std::u16string b;
        bool same;
    };
    // Names are compared by their first 32 characters with case counting, and a shorter name must
    // match in full: 31 characters against 32 is a difference, while two names that part at the
    // 33rd character are the same.
    const Case cases[] = {
        { "equal short names", u"GenMsgCycleTime", u"GenMsgCycleTime", true },
        { "case counts", u"GenMsgCycleTime", u"genmsgcycletime", false },
        { "a prefix is another name", u"GenMsgCycleTime", u"GenMsgCycleTimeFast", false },
        { "a long name and the form kept of it", kept + u"ollerMain", kept, true },
        { "two long names alike in what is kept", kept + u"ollerMain", kept + u"ollerSpare", true },
        { "long names apart within what is kept", u"GenMsgTimeoutTime_RearAxleControllerMain", kept + u"ollerMain",
            false },
        { "31 characters and one more", kept.substr(0, 31), kept, false },
        { "33 characters apart in the last", kept + u"A", kept + u"B", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(internal::sameDbcName(c.a, c.b), c.same);
        // The arguments are swapped to show that the order does not matter, whichever side is the
        // longer one.
        EXPECT_EQ(internal::sameDbcName(c.b, c.a), c.same);
    }
}

// Nodes whose per-node definition names would be one in the 32 characters kept: the first two in list
// order, the name they share and how many characters of a node name it holds.
TEST(DbcomNames, NodesThatWouldShareTheirPerNodeDefinitions)
{
    // The prefixes have 18 and 17 characters, so of the 32 kept they leave 14 and 15 for the
    // node's name. The longer prefix therefore clashes sooner.
    const std::vector<std::u16string_view> prefixes = { u"GenMsgTimeoutTime_", u"GenSigTimeoutMsg_" };
    struct Case
    {
        const char* name;
        std::vector<std::u16string> nodes;
        std::optional<internal::NodeClash> clash;
    };
    // "PowertrainCont" is 14 characters long. Two nodes that share it clash under the first
    // prefix, but nodes that differ in the 14th character, such as "PowertrainConX" and
    // "PowertrainConY", stay apart under both. In the first clash "Gateway" stands ahead in the
    // list and must not be reported.
    const Case cases[] = {
        { "no nodes", {}, std::nullopt },
        { "short names", { u"N1", u"N2" }, std::nullopt },
        { "one node twice is no clash", { u"PowertrainControlModuleFront", u"PowertrainControlModuleFront" },
            std::nullopt },
        { "alike in 14 characters",
            { u"Gateway", u"PowertrainControlModuleFront", u"PowertrainControlModuleRear" },
            internal::NodeClash { u"PowertrainControlModuleFront", u"PowertrainControlModuleRear",
                u"GenMsgTimeoutTime_PowertrainCont", 14 } },
        { "apart in the 14th character", { u"PowertrainConXFront", u"PowertrainConYRear" }, std::nullopt },
        // The shorter prefix keeps one character more: apart there, alike for the longer one.
        { "alike in 14, apart in the 15th", { u"PowertrainContXFront", u"PowertrainContYRear" },
            internal::NodeClash { u"PowertrainContXFront", u"PowertrainContYRear", u"GenMsgTimeoutTime_PowertrainCont", 14 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<internal::NodeClash> clash = internal::clashingNodes(c.nodes, prefixes);
        // An ASSERT, because the lines below read both results: past it either both hold a clash
        // or neither does, and the second case is skipped.
        ASSERT_EQ(clash.has_value(), c.clash.has_value());
        if (!clash)
            continue;
        EXPECT_TRUE(clash->first == c.clash->first);
        EXPECT_TRUE(clash->second == c.clash->second);
        EXPECT_TRUE(clash->name == c.clash->name);
        EXPECT_EQ(clash->significant, c.clash->significant);
    }
    // Only the second prefix clashes: its name and length.
    const auto second = internal::clashingNodes({ u"PowertrainControlXA", u"PowertrainControlXB" }, { u"GenSigTimeoutMsg_" });
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->name == u"GenSigTimeoutMsg_PowertrainContr");
    EXPECT_EQ(second->significant, 15u);
}

} // namespace
