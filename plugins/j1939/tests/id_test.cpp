// Identifier arithmetic and name building, without a database.
#include "plugins/j1939/j1939_id.h"
#include "plugins/j1939/j1939_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace j1939 {
namespace {

// One identifier with the fields it must split into. The pgn here is the 16-bit group without its
// page, which is checked apart in dataPage; PgnOfJ1939Id, tested further down, keeps the page in
// its result.
struct SplitCase
{
    const char* name;
    std::uint32_t id, pgn, source, destination, priority, dataPage;
};

TEST(J1939Id, SplitsIdentifiers)
{
    // The top byte holds priority and page: 0x1D is 11101 in binary, so priority 7 and page 1,
    // while 0x03 gives priority 0 and page 3. The next byte decides about the third: 0xEA lies
    // below 240, so 0x21 is a destination and leaves the PGN; 0xFE does not, so 0xF1 stays in the
    // PGN and the destination reads 0xFF.
    const SplitCase cases[] = {
        {"pdu1", 0x18EA2100, 0xEA00, 0x00, 0x21, 6, 0},
        {"pdu2", 0x0CFEF100, 0xFEF1, 0x00, 0xFF, 3, 0},
        {"data page", 0x1DEA2110, 0xEA00, 0x10, 0x21, 7, 1},
        {"extended data page", 0x03FEF1AB, 0xFEF1, 0xAB, 0xFF, 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SplitId parts = SplitJ1939Id(c.id);
        EXPECT_EQ(parts.pgn, c.pgn);
        EXPECT_EQ(parts.source, c.source);
        EXPECT_EQ(parts.destination, c.destination);
        EXPECT_EQ(parts.priority, c.priority);
        EXPECT_EQ(parts.dataPage, c.dataPage);
        // 99 fits no three-bit priority, so the check below passes only if the call really wrote
        // through the pointer.
        std::uint32_t priority = 99;
        // The overload with pointers accepts null for fields the caller doesn't want.
        SplitJ1939Id(c.id, nullptr, nullptr, nullptr, &priority, nullptr);
        EXPECT_EQ(priority, c.priority);
        // Putting the fields together again gives the identifier back.
        EXPECT_EQ(ComposeJ1939Id(parts), c.id);
    }
}

// Inputs in the argument order of ComposeJ1939Id, followed by the identifier they must give.
struct ComposeCase
{
    const char* name;
    std::uint32_t pgn, source, destination, priority, dataPage, id;
};

TEST(J1939Id, ComposesIdentifiers)
{
    // In the last row the inputs overflow: source 0x110 is cut to 0x10, destination 0x121 to 0x21,
    // priority 9 to 1 and page 5 to 1, so the top byte is 1 * 4 + 1 = 0x05. A page argument of 0
    // doesn't clear a page already in the PGN: 0x1FEF1 still yields 0x19 on top.
    const ComposeCase cases[] = {
        {"pdu1 takes the destination", 0xEA00, 0x10, 0x21, 6, 0, 0x18EA2110},
        {"pdu2 ignores the destination", 0xFEF1, 0x10, 0x21, 6, 0, 0x18FEF110},
        {"data page 1 sets bit 24", 0xEA00, 0x10, 0x21, 6, 1, 0x19EA2110},
        {"data page 0 keeps the pgn's page", 0x1FEF1, 0x10, 0x21, 6, 0, 0x19FEF110},
        {"pdu1 pgn's own ps byte is replaced", 0xEAFF, 0x10, 0x21, 6, 0, 0x18EA2110},
        {"fields are cut to their widths", 0xEA00, 0x110, 0x121, 9, 5, 0x05EA2110},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ComposeJ1939Id(c.pgn, c.source, c.destination, c.priority, c.dataPage), c.id);
    }
}

TEST(J1939Id, PgnAndLegacyForms)
{
    // The destination 0x21 is dropped from a PDU1 group, and the data page appears as bit 16 of
    // the PGN.
    EXPECT_EQ(PgnOfJ1939Id(0x18EA2110), 0xEA00u);
    EXPECT_EQ(PgnOfJ1939Id(0x19FEF110), 0x1FEF1u);
    // Proprietary groups are 0xEF00 and those from 0xFF00 up, here with 0x12 as low byte.
    EXPECT_TRUE(IsProprietaryPgn(0xEF00));
    EXPECT_TRUE(IsProprietaryPgn(0xFF12));
    EXPECT_FALSE(IsProprietaryPgn(0xEA00));

    // The legacy form drops the priority. A proprietary message keeps its source above the group,
    // 0x10 shifted left by 21 bits being 0x02000000, and its low byte 0x21 or 0x34. Other messages
    // shrink to the bare PGN and lose their addresses.
    EXPECT_EQ(ToLegacyId(0x18EF2110), 0x0200EF21u);
    EXPECT_EQ(ToLegacyId(0x18FEF110), 0xFEF1u);
    EXPECT_EQ(ToLegacyId(0x18EA2110), 0xEA00u);
    EXPECT_EQ(ToLegacyId(0x18FF3410), 0x0200FF34u);

    // Reading back, 0xEF21 is group 0xEF00 with destination 0x21, whereas 0xFF34 is a broadcast
    // and answers 0xFF.
    EXPECT_EQ(PgnOfLegacyId(0x0200EF21), 0xEF00u);
    EXPECT_EQ(LegacySourceAddress(0x0200EF21), 0x10u);
    EXPECT_EQ(LegacyDestinationAddress(0x0200EF21), 0x21u);
    EXPECT_EQ(LegacyDestinationAddress(0x0200FF34), 0xFFu);
    // Without stored addresses both readers answer 0xFE, the null address.
    EXPECT_EQ(LegacySourceAddress(0xEA00), 0xFEu);
    EXPECT_EQ(LegacyDestinationAddress(0xEA00), 0xFEu);

    // Legacy to 29 bits and back gives the same legacy message.
    for (std::uint32_t legacy : {0x0200EF21u, 0xFEF1u, 0xEA00u, 0x0200FF34u}) {
        // The priority 6 has to be supplied because the legacy form holds none; ToLegacyId drops
        // it again, so it can't disturb the comparison.
        SCOPED_TRACE(legacy);
        EXPECT_EQ(ToLegacyId(FromLegacyId(legacy, 6)), legacy);
    }
    // Missing addresses are filled with 0xFE in both bytes, and priority 3 becomes 3 * 4 = 0x0C on
    // top.
    EXPECT_EQ(FromLegacyId(0xEA00, 6), 0x18EAFEFEu);
    EXPECT_EQ(FromLegacyId(0x0200EF21, 3), 0x0CEF2110u);
}

TEST(J1939Names, ChecksObjectNames)
{
    // The result is a code: 0 accepts the name, 1 means longer than 32 characters, 2 empty, and 3
    // a bad first character such as a digit.
    EXPECT_EQ(CheckObjectName("Engine_1"), 0);
    EXPECT_EQ(CheckObjectName("_x"), 0);
    EXPECT_EQ(CheckObjectName(std::string(32, 'a')), 0);
    EXPECT_EQ(CheckObjectName(std::string(33, 'a')), 1);
    EXPECT_EQ(CheckObjectName(""), 2);
    EXPECT_EQ(CheckObjectName("1abc"), 3);
}

TEST(J1939Names, MessageNamesCountUpFromTheSuffixedName)
{
    std::set<std::string> names;
    // The set is captured by reference, so a name inserted between two calls counts as taken in
    // the next one.
    auto taken = [&](const std::string& name) { return names.count(name) > 0; };
    EXPECT_EQ(MakeUniqueMessageName("'Engine'", "EEC1", taken).value(), "EEC1_Engine");
    names.insert("EEC1_Engine");
    // The counter starts at 0000 and is appended only once the plain name is taken.
    EXPECT_EQ(MakeUniqueMessageName("'Engine'", "EEC1", taken).value(), "EEC1_Engine_0000");
    names.insert("EEC1_Engine_0000");
    EXPECT_EQ(MakeUniqueMessageName("'Engine'", "EEC1", taken).value(), "EEC1_Engine_0001");
    // A copy of a copy continues from its digits and does not repeat the suffix.
    names.insert("EEC1_Engine");
    // The counter is hexadecimal with four digits, so 00ff is followed by 0100.
    EXPECT_EQ(MakeUniqueMessageName("Engine", "EEC1_Engine_00ff", taken).value(), "EEC1_Engine_0100");
    // Suffix rules.
    EXPECT_EQ(ShortenNameSuffix("'RetarderControl'"), "RC");
    // Ten characters stay whole. One more and the suffix is cut to its capitals, digits and
    // underscores: "Retarder_2x" leaves "R_2".
    EXPECT_EQ(ShortenNameSuffix("Retarder_2"), "Retarder_2");
    EXPECT_EQ(ShortenNameSuffix("Retarder_2x"), "R_2");
    // Long names keep their last 255 characters.
    const std::string longBase(300, 'm');
    // 300 letters plus "_E" make 302 characters; the first 47 go, so the suffix survives.
    const std::string longName = MakeUniqueMessageName("E", longBase, taken).value();
    EXPECT_EQ(longName.size(), 255u);
    EXPECT_EQ(longName.substr(longName.size() - 2), "_E");
    // Every candidate taken.
    EXPECT_FALSE(MakeUniqueMessageName("E", "M", [](const std::string&) { return true; }).has_value());
}

// A name that already is the suffix gets no second one; a name that is nothing but a counter
// loses it.
TEST(J1939Names, MessageNamesAtTheLengthsOfSuffixAndCounter)
{
    const auto none = [](const std::string&) { return false; };
    // "ngine" is shorter than the suffix and must not be taken for one that ends in it. "_0001" is
    // a whole counter and leaves an empty stem, giving "_E". "x0001" and "0001" lack the
    // underscore, so their digits belong to the name.
    const struct
    {
        const char* suffix;
        const char* base;
        const char* name;
    } rows[] = {
        {"Engine", "Engine", "Engine"},
        {"Engine", "ngine", "ngine_Engine"},
        {"E", "_0001", "_E"},
        {"E", "x0001", "x0001_E"},
        {"E", "0001", "0001_E"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.base);
        EXPECT_EQ(MakeUniqueMessageName(row.suffix, row.base, none).value(), row.name);
    }
}

TEST(J1939Names, NodeNamesCountCopies)
{
    std::set<std::string> names{"Engine"};
    auto taken = [&](const std::string& name) { return names.count(name) > 0; };
    // Copies start at 1, unlike the message counter, which starts at 0000.
    EXPECT_EQ(MakeUniqueNodeName("Engine", taken).value(), "Engine_Copy_1");
    names.insert("Engine_Copy_1");
    EXPECT_EQ(MakeUniqueNodeName("Engine", taken).value(), "Engine_Copy_2");
    // Counting goes on from the number in the given name, not from the lowest free one:
    // Engine_Copy_2 is still free here.
    EXPECT_EQ(MakeUniqueNodeName("Engine_Copy_7", taken).value(), "Engine_Copy_8");
    // A hexadecimal copy number is understood, but the next is written in decimal: 0x10 is 16, so
    // 17 follows.
    EXPECT_EQ(MakeUniqueNodeName("Engine_Copy_0x10", taken).value(), "Engine_Copy_17");
    // Text after the separator that is no number stays part of the stem.
    EXPECT_EQ(MakeUniqueNodeName("Engine_Copy_x", taken).value(), "Engine_Copy_x_Copy_1");
    // With no free name the result is empty, so callers must test it before taking the value.
    EXPECT_FALSE(MakeUniqueNodeName("Engine", [](const std::string&) { return true; }).has_value());
}

} // namespace
} // namespace j1939

#include "plugins/j1939/j1939_columns.h"
#include "plugins/j1939/j1939_texts.h"

namespace j1939 {
namespace {

TEST(J1939Columns, CellTextsByKindAndNumberFormat)
{
    struct Case
    {
        const char* name;
        std::uint32_t id;
        // Number format: 2 shows hexadecimal and 0 decimal.
        long format;
        const char* pgn;
        const char* source;
        const char* destination;
        const char* priority;
    };
    // The addresses 0xFF and 0xFE show as "All" and "*" instead of numbers. The PGN cell includes
    // the data page, so 0x19FEF100 shows 0x1FEF1.
    const Case cases[] = {
        {"pdu2 hex", 0x18FEF100, 2, "0xFEF1", "0x0", "All", "0x6"},
        {"pdu2 decimal", 0x18FEF100, 0, "65265", "0", "All", "6"},
        {"proprietary A to 0x21 from the null address", 0x18EF21FE, 2, "0xEF00", "*", "0x21", "0x6"},
        {"data page", 0x19FEF100, 2, "0x1FEF1", "0x0", "All", "0x6"},
        {"null destination", 0x0CEAFE10, 2, "0xEA00", "0x10", "*", "0x3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ColumnText(ColumnKind::pgn, c.id, true, c.format), c.pgn);
        EXPECT_EQ(ColumnText(ColumnKind::source, c.id, true, c.format), c.source);
        EXPECT_EQ(ColumnText(ColumnKind::destination, c.id, true, c.format), c.destination);
        EXPECT_EQ(ColumnText(ColumnKind::priority, c.id, true, c.format), c.priority);
    }
    // With false as third argument the cell stays blank for each column kind, whatever the
    // identifier.
    for (int kind = 0; kind < kColumnKinds; ++kind)
        EXPECT_EQ(ColumnText(static_cast<ColumnKind>(kind), 0x18FEF100, false, 2), "");
    EXPECT_EQ(Text(ColumnTitleId(ColumnKind::pgn)), "PGN");
    EXPECT_EQ(Text(ColumnTitleId(ColumnKind::priority)), "Priority");
}

// Language modules translate the texts by these numbers: each has an English text of its own, the
// numbers between them none.
TEST(J1939Texts, EveryMessageNumberHasATextOfItsOwn)
{
    std::vector<int> numbers;
    for (int first : {1000, 2000})
        for (int id = first; id <= first + 16; ++id)
            numbers.push_back(id);
    // Takes out the gaps 1010, 1012 and 1016, which leaves 1000 to 1009, 1011, 1013 to 1015 and
    // the whole run from 2000 to 2016.
    std::erase_if(numbers, [](int id) { return id == 1010 || id == 1012 || id > 2016 || (id > 1015 && id < 2000); });
    for (int id : {3001, 3002, 3003, 3004, 3106, 4000, 6000, 6004, 6005, 6006, 6007})
        numbers.push_back(id);
    std::set<std::string> texts;
    for (int id : numbers) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(EnglishText(id).empty());
        // insert reports false in second when the text is already in the set, which exposes two
        // numbers that share a text.
        EXPECT_TRUE(texts.insert(EnglishText(id)).second) << "the same text as another number";
    }
    // Numbers inside the gaps and just beside the used ranges must give an empty text.
    for (int id : {999, 1010, 1012, 1016, 2017, 3000, 3005, 3105, 3107, 4001, 6001, 6003, 6008}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(EnglishText(id), "");
    }
}

TEST(J1939Texts, LanguageLookupAnswersFirst)
{
    // The lookup knows a single number. An empty optional sends Text back to the English text, as
    // 1003 shows below.
    SetTextLookup([](int id) -> std::optional<std::string> {
        if (id == 1001)
            return std::string("Alle");
        return std::nullopt;
    });
    EXPECT_EQ(Text(1001), "Alle");
    EXPECT_EQ(Text(1003), "PGN");
    EXPECT_EQ(ColumnText(ColumnKind::destination, 0x18FEF100, true, 2), "Alle");
    // The lookup outlives the test, so it has to be removed here; otherwise later tests would read
    // "Alle" where they expect "All".
    SetTextLookup({});
    EXPECT_EQ(Text(1001), "All");
    EXPECT_EQ(FormatText(2003, {"0x1", "M"}),
        "Message ID '0x1' is already used by message 'M'. Cannot assign new messsge ID.");
}

// A translated pattern may put a placeholder anywhere, also last; a lone '%' stays as it is.
TEST(J1939Texts, FormatTextFillsThePlaceholdersOfATranslatedPattern)
{
    // Texts fill "%s" from left to right. "%d" is no placeholder and uses up no text, a surplus
    // text is dropped, and a third placeholder with two texts becomes empty, which leaves the
    // space at the end of "A B ".
    const struct
    {
        const char* pattern;
        const char* result;
    } rows[] = {
        {"%s", "A"},
        {"ID %s", "ID A"},
        {"%s und %s", "A und B"},
        {"%s%s", "AB"},
        {"100%", "100%"},
        {"%d %s", "%d A"},
        {"%s %s %s", "A B "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pattern);
        const std::string pattern = row.pattern;
        // The pattern is captured by value, so the stored lookup owns its text.
        SetTextLookup([pattern](int id) -> std::optional<std::string> {
            if (id == 2003)
                return pattern;
            return std::nullopt;
        });
        EXPECT_EQ(FormatText(2003, {"A", "B"}), row.result);
    }
    // Reached even after a mismatch, since EXPECT_EQ lets the test go on; an ASSERT in the loop
    // would leave the last pattern installed.
    SetTextLookup({});
}

} // namespace
} // namespace j1939
