// Enumeration name tables: their pairs and order, lookups both ways, and archiving by name in text
// and binary archives.
#include "trelliq/setup/enum_names.h"

#include <gtest/gtest.h>

#include <sstream>

#include "vork/xml/archive_xml.h"

namespace {

// One expected row of a table. The value is signed because some tables, such as interpolationNames
// and layerNames, use negative numbers.
struct Pair
{
    const wchar_t* text;
    std::int32_t value;
};

// Compares a whole table row by row, so a reordered table fails as well as a changed one. Each
// name is also looked up on its own, which only fits tables without repeated names: when a name is
// added twice with different values, the lookup gives the later value while both rows stay in
// pairs().
void expectPairs(const EnumNameTable& table, std::initializer_list<Pair> pairs)
{
    // A failed ASSERT leaves only this helper, and the calling test goes on with its next table.
    // It also keeps the index below inside pairs() when a table has fewer rows than expected.
    ASSERT_EQ(table.pairs().size(), pairs.size());
    std::size_t i = 0;
    for (const Pair& p : pairs) {
        SCOPED_TRACE(vork::toUtf8(p.text));
        EXPECT_EQ(table.pairs()[i].first, vork::String(p.text));
        EXPECT_EQ(table.pairs()[i].second, p.value);
        // 99 is the value of no row passed to this helper, so a name that is not found cannot pass
        // for a real 0.
        EXPECT_EQ(table.valueOf(p.text, 99), p.value);
        ++i;
    }
}

TEST(EnumNames, TablesInTheirOrder)
{
    expectPairs(turnDirectionNames(), { { L"Straight", 0 }, { L"Left Turn", 1 }, { L"Right Turn", 2 } });
    expectPairs(sortOrderNames(), { { L"None", 0 }, { L"Ascending", 1 }, { L"Descending", 2 } });
    // The last kind is spelled "Guassian", and that spelling is what lookups and text archives
    // match. "Gaussian" counts as unknown in the tests below.
    expectPairs(filterKindNames(),
        { { L"None", 0 }, { L"Average", 1 }, { L"Lowpass", 2 }, { L"Highpass", 3 }, { L"Bandpass", 4 },
            { L"Bandstop", 5 }, { L"Guassian", 6 } });
    expectPairs(declickKindNames(), { { L"None", 0 }, { L"Declick", 1 } });
    expectPairs(interpolationNames(),
        { { L"Undefined", -1 }, { L"Default", -2 }, { L"MultiSelect", -3 }, { L"Hold", 0 }, { L"Linear", 1 },
            { L"Cosine", 2 }, { L"Cubic", 3 } });
    expectPairs(byteOrderNames(), { { L"Not Set", 0 }, { L"Retain", 1 }, { L"Swap", 2 } });
    expectPairs(
        numberFormatNames(), { { L"Not Set", 0 }, { L"Unsigned", 1 }, { L"Signed", 2 }, { L"Float", 3 } });
    expectPairs(lapKindNames(),
        { { L"Undefined", -1 }, { L"Power", 0 }, { L"Hand", 1 }, { L"Record", 2 }, { L"Custom", 3 },
            { L"Looped", 4 }, { L"Overrun", 5 }, { L"OverrunReset", 6 }, { L"Beacon", 255 } });
    expectPairs(layerNames(),
        { { L"All", -1 }, { L"Time", -2 }, { L"Selection", -3 }, { L"MainLayer", -4 }, { L"View", -5 },
            { L"Undefined", -6 } });
    // In the names with a bit size, the value is the size in bytes plus a base for the prefix: 0
    // for u, 128 for i, 64 for f and 32 for cc. So i24 is 128 + 3 = 131 and f64 is 64 + 8 = 72.
    expectPairs(rawSampleTypeNames(),
        { { L"-", 0 }, { L"bool", 17 }, { L"i8", 129 }, { L"i16", 130 }, { L"i24", 131 }, { L"i32", 132 },
            { L"i64", 136 }, { L"u8", 1 }, { L"u16", 2 }, { L"u24", 3 }, { L"u32", 4 }, { L"u64", 8 },
            { L"f32", 68 }, { L"f64", 72 }, { L"cc16", 34 }, { L"cc24", 35 }, { L"cc32", 36 } });
    expectPairs(checkKindNames(), { { L"Additive", 0 }, { L"CRC", 1 }, { L"InNextRegion", 2 }, { L"None", 3 } });
    expectPairs(writeKindNames(),
        { { L"ROM", 0 }, { L"SlowWrite", 1 }, { L"FastWrite", 2 }, { L"InstantWrite", 3 }, { L"Flash", 4 } });
}

TEST(EnumNames, NumberTypeNamesBothWays)
{
    const EnumNameTable& table = rawSampleTypeNames();
    EXPECT_EQ(table.textOf(3), L"u24");
    EXPECT_EQ(table.valueOf(L"i24"), 131);
    EXPECT_EQ(table.textOf(0), L"-");
    // The fallback of -1 shows that this 0 comes from the "-" row and not from a failed lookup.
    EXPECT_EQ(table.valueOf(L"-", -1), 0);
    EXPECT_EQ(writeKindNames().valueOf(L"InstantWrite", -1), 3);
    EXPECT_EQ(checkKindNames().textOf(2), L"InNextRegion");
}

TEST(EnumNames, ComparisonAndLogicTablesAreExact)
{
    expectPairs(comparisonNames(),
        { { L"Equal", 0 }, { L"NotEqual", 1 }, { L"LessOrEqual", 2 }, { L"GreaterOrEqual", 3 }, { L"Less", 4 },
            { L"Greater", 5 } });
    expectPairs(logicOperatorNames(), { { L"Or", 0 }, { L"XOR", 1 }, { L"And", 2 }, { L"AndNot", 3 } });
    EXPECT_EQ(matchModeNames().valueOf(L"All"), 1);
    EXPECT_FALSE(comparisonNames().contains(L"greater"));
    // A miss without a fallback gives 0, which is also the value of Equal, so the contains() check
    // above is what tells a miss from a match.
    EXPECT_EQ(comparisonNames().valueOf(L"greater"), 0);
    EXPECT_FALSE(logicOperatorNames().contains(L"Xor"));
    EXPECT_EQ(logicOperatorNames().textOf(3), vork::String(L"AndNot"));
    EXPECT_EQ(comparisonNames().textOf(6), vork::String());
}

// Reserved names match exactly: neither another case nor a trailing blank is forgiven, so "EVENT
// MGR" is a member while "Event Mgr" and "EVENT MGR " are not.
TEST(EnumNames, ReservedNameSets)
{
    struct Case
    {
        const char* name;
        const NameSet& set;
        const wchar_t* text;
        bool member;
    } cases[] = {
        { "event manager", specialChannelNames(), L"EVENT MGR", true },
        { "menu control", specialChannelNames(), L"MENU CONTROL", true },
        { "other case", specialChannelNames(), L"Event Mgr", false },
        { "trailing blank", specialChannelNames(), L"EVENT MGR ", false },
        { "layout key", skippedLayoutKeys(), L"layout", true },
        { "layout other case", skippedLayoutKeys(), L"Layout", false },
        { "gauge name key", skippedGaugeNameKeys(), L"gauge/name", true },
        { "layout is not a gauge name key", skippedGaugeNameKeys(), L"layout", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.set.contains(c.text), c.member);
    }
}

TEST(EnumNames, CaselessTablesInTheirOrder)
{
    expectPairs(gaugeDirectionNames(), { { L"Right", 0 }, { L"Left", 1 }, { L"Up", 2 }, { L"Down", 3 } });
    expectPairs(alarmModeNames(), { { L"Normal", 0 }, { L"Alarm", 1 }, { L"Direct", 2 } });
    expectPairs(alarmModeWithLimitNames(), { { L"Normal", 0 }, { L"Limit", 1 }, { L"Alarm", 2 }, { L"Direct", 3 } });
    expectPairs(horizontalAlignmentNames(), { { L"Left", 0 }, { L"Centre", 1 }, { L"Right", 2 } });
    expectPairs(matchModeNames(), { { L"Any", 0 }, { L"All", 1 } });
    expectPairs(screenLibrarySortNames(),
        { { L"None", 0 }, { L"NameAsc", 1 }, { L"NameDesc", 2 }, { L"DateAsc", 3 }, { L"DateDesc", 4 },
            { L"FileNameAsc", 5 }, { L"FileNameDesc", 6 } });
    expectPairs(channelListSortNames(), { { L"None", 0 }, { L"Ascending", 1 }, { L"Descending", 2 } });
    // The rates are listed from fastest to slowest, but their codes do not follow that order: 100,
    // 83, 62 and 50 kBit/s are -5, -8, -6 and -7. Sorting the rows by value would move the 83
    // kBit/s row.
    expectPairs(kvaserBitRateNames(),
        { { L"1 MBit/s", -1 }, { L"500 kBit/s", -2 }, { L"250 kBit/s", -3 }, { L"125 kBit/s", -4 },
            { L"100 kBit/s", -5 }, { L"83 kBit/s", -8 }, { L"62 kBit/s", -6 }, { L"50 kBit/s", -7 },
            { L"10 kBit/s", -9 } });
    expectPairs(canPortKindNames(),
        { { L"", -1 }, { L"COM", 0 }, { L"GSB", 1 }, { L"USB", 2 }, { L"Simulator", 3 }, { L"FTDI", 4 },
            { L"HID", 5 }, { L"PCAN", 6 }, { L"Ethernet", 7 }, { L"KantrelCAN", 8 }, { L"DebugCAN", 9 },
            { L"XcpCAN", 10 }, { L"KvaserCAN", 11 }, { L"vCAN_UDP", 12 }, { L"XcpTCP", 13 }, { L"XcpUDP", 14 } });
}

// Ignoring case loosens nothing else: the whole word has to match, so "Rig" and "Upward" both give
// the default 0. In gaugeDirectionNames 0 is also Right, so a miss reads as that direction unless
// the caller passes a fallback or asks findValue.
TEST(EnumNames, CaselessLookups)
{
    struct Case
    {
        const char* name;
        const EnumNameTable& table;
        const wchar_t* text;
        std::int32_t value;
    } cases[] = {
        { "lower case", gaugeDirectionNames(), L"up", 2 },
        { "upper case", gaugeDirectionNames(), L"DOWN", 3 },
        { "unknown word", gaugeDirectionNames(), L"sideways", 0 },
        { "prefix only", gaugeDirectionNames(), L"Rig", 0 },
        { "longer word", gaugeDirectionNames(), L"Upward", 0 },
        { "mixed case", screenLibrarySortNames(), L"filenamedesc", 6 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.table.valueOf(c.text), c.value);
    }
    EXPECT_EQ(horizontalAlignmentNames().textOf(4), vork::String());
    EXPECT_EQ(horizontalAlignmentNames().textOf(1), vork::String(L"Centre"));
    // The exact tables still tell case apart.
    EXPECT_EQ(sortOrderNames().valueOf(L"ascending", 7), 7);

    // Names are kept in caseless alphabetical order; the pairs in the order added.
    EnumNameTable copy = alarmModeWithLimitNames();
    std::vector<std::int32_t> byName;
    for (const auto& [text, value] : copy.pairs())
        byName.push_back(value);
    // Alphabetical order would be Alarm, Direct, Limit, Normal and would give 2, 3, 1, 0.
    EXPECT_EQ(byName, (std::vector<std::int32_t> { 0, 1, 2, 3 }));
    EnumNameTable sameValue(EnumNameTable::Compare::IgnoreCase);
    // Three names share the value 5 and are added out of alphabetical order, so textOf(5) shows
    // which order the reverse lookup follows: "A" wins over the earlier "b".
    sameValue.add(L"b", 5).add(L"A", 5).add(L"c", 5);
    EXPECT_EQ(sameValue.textOf(5), vork::String(L"A"));
    // A name added again in another case replaces the value of the first.
    sameValue.add(L"B", 6);
    EXPECT_EQ(sameValue.valueOf(L"b"), 6);
}

TEST(EnumNames, LookupsBothWays)
{
    EnumNameTable t;
    // Adding "b" twice leaves two different names but three pairs, so the size of pairs() is not
    // the number of names that can be found.
    t.add(L"b", 1).add(L"a", 1).add(L"b", 2);
    EXPECT_EQ(t.valueOf(L"b"), 2); // a later pair replaces the value
    EXPECT_EQ(t.pairs().size(), 3u); // and is appended
    EXPECT_EQ(t.textOf(1), vork::String(L"a")); // first in map order
    EXPECT_EQ(t.textOf(7), vork::String());
    EXPECT_EQ(t.valueOf(L"B", -5), -5); // case-sensitive
    EXPECT_FALSE(t.contains(L"A"));
}

// Returns what archiveEnumByName leaves in the value. It starts at 42, a number no filter kind
// has, so an attribute that was never read shows up as 42 and an unknown name as 0.
std::int32_t loadFilter(const char* xml)
{
    vork::ArchiveXml archive(vork::ArchiveLoad);
    archive.fromString(xml);
    std::int32_t value = 42;
    if (archive.beginGroup(L"d"))
        archiveEnumByName(archive, L"filter", value, filterKindNames());
    archive.endGroup();
    return value;
}

// A missing attribute keeps the caller's value, so defaults set before loading survive. An
// attribute that is present with an unknown or empty name overwrites the value with 0, which is
// None.
TEST(EnumNames, TextArchiveReadsNamesAndUnknownAsZero)
{
    struct Case
    {
        const char* name;
        const char* xml;
        std::int32_t value;
    };
    const Case cases[] = {
        { "Lowpass", "<d filter=\"Lowpass\"/>", 2 },
        { "Guassian", "<d filter=\"Guassian\"/>", 6 },
        { "Gaussian is unknown", "<d filter=\"Gaussian\"/>", 0 },
        { "case matters", "<d filter=\"lowpass\"/>", 0 },
        { "empty", "<d filter=\"\"/>", 0 },
        { "missing leaves the value", "<d other=\"Lowpass\"/>", 42 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(loadFilter(c.xml), c.value);
    }
}

// 6 is the last filter kind and 7 has no name. An unnamed value is written as an empty attribute,
// which the loading test above reads as 0, so 7 does not survive a trip through text.
TEST(EnumNames, TextArchiveWritesNamesAndUnknownAsEmpty)
{
    for (std::int32_t value : { 6, 7 }) {
        vork::ArchiveXml archive(vork::ArchiveMode(0));
        archive.beginGroup(L"d");
        archiveEnumByName(archive, L"filter", value, filterKindNames());
        archive.endGroup();
        const vork::String text = archive.toString(false);
        EXPECT_NE(
            text.find(value == 6 ? L"<d filter=\"Guassian\"/>" : L"<d filter=\"\"/>"), vork::String::npos)
            << vork::toUtf8(text);
    }
}

// The binary form is the number itself in four bytes, lowest byte first, so 7 comes back intact
// although the table has no name for it.
TEST(EnumNames, BinaryArchiveHoldsTheNumber)
{
    std::stringstream stream;
    {
        // A stringstream is both an input and an output stream, so the cast picks the constructor
        // that writes. The enclosing block ends the archive's life before the bytes are compared.
        vork::Archive out(static_cast<std::ostream*>(&stream), vork::ArchiveMode(0));
        std::int32_t value = 7;
        archiveEnumByName(out, L"filter", value, filterKindNames());
    }
    // The length is given because a string built from the literal alone would stop at the first
    // zero byte and hold one character.
    EXPECT_EQ(stream.str(), std::string("\x07\x00\x00\x00", 4));
    vork::Archive in(static_cast<std::istream*>(&stream), vork::ArchiveLoad);
    std::int32_t back = 0;
    archiveEnumByName(in, L"filter", back, filterKindNames());
    EXPECT_EQ(back, 7);
}

} // namespace

// findValue reports a hit apart from the value, so a stored 0 and a miss can be told apart. A miss
// returns false and still writes the output: the 42 it starts with must become 0.
TEST(EnumNames, OutValueLookups)
{
    struct Case
    {
        const char* name;
        const EnumNameTable& table;
        const wchar_t* text;
        bool found;
        std::int32_t value;
    } cases[] = {
        { "sort order in lower case", channelListSortNames(), L"ascending", true, 1 },
        { "sort order prefix", channelListSortNames(), L"Ascend", false, 0 },
        { "filter type as stored", filterKindNames(), L"Guassian", true, 6 },
        { "unknown filter type", filterKindNames(), L"Gaussian", false, 0 },
        { "empty port kind", canPortKindNames(), L"", true, -1 },
        { "port kind any case", canPortKindNames(), L"kvasercan", true, 11 },
        { "frame kind", canFrameKindNames(), L"Status", true, 128 },
        { "pcan rate", pcanBitRateNames(), L"95.238 kBit/s", true, 0xC34E },
        { "kvaser 83 kbit", kvaserBitRateNames(), L"83 kBit/s", true, -8 },
        { "four-rate code", canPortBitRateNames(), L"125 KBIT/S", true, 31 },
        { "bit gauge", bitGaugeDirectionNames(), L"pos 0 bottom", true, 3 },
        { "no shape 0", shapeGaugeShapeNames(), L"Triangle", false, 0 },
        { "thickness", shapeGaugeThicknessNames(), L"THICK", true, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::int32_t out = 42;
        EXPECT_EQ(c.table.findValue(vork::String(c.text), out), c.found);
        EXPECT_EQ(out, c.value);
    }
    // The old text must be gone after a miss, so a caller that ignores the result shows nothing
    // instead of the previous name.
    vork::String text = L"stale";
    EXPECT_FALSE(channelListSortNames().nameOf(3, text));
    EXPECT_EQ(text, vork::String());
    EXPECT_TRUE(channelListSortNames().nameOf(2, text));
    EXPECT_EQ(text, vork::String(L"Descending"));
    // The name of -1 is itself empty, so an empty text alone does not mean a miss; the return
    // value decides.
    EXPECT_TRUE(canPortKindNames().nameOf(-1, text));
    EXPECT_EQ(text, vork::String());
}

// byText() gives the rows sorted by name and leaves pairs() as it was: Square Block, added first
// with value 0, comes eighth here. Each value has to move together with its name.
TEST(EnumNames, ChoiceListsInTextOrder)
{
    std::vector<vork::String> texts;
    std::vector<std::int32_t> values;
    for (const auto& [text, value] : crossHairTypeNames().byText()) {
        texts.push_back(text);
        values.push_back(value);
    }
    EXPECT_EQ(texts,
        (std::vector<vork::String> { L"Circle", L"Corners", L"Diamond", L"Open Plus", L"Plus", L"Round Block",
            L"Square", L"Square Block", L"Target", L"Times" }));
    EXPECT_EQ(values, (std::vector<std::int32_t> { 3, 9, 5, 7, 6, 1, 4, 0, 2, 8 }));
    // The list order stays the order added.
    EXPECT_EQ(crossHairTypeNames().pairs().front().first, vork::String(L"Square Block"));
    EXPECT_EQ(kvaserBitRateNames().pairs().size(), 9u);
    EXPECT_EQ(pcanBitRateNames().pairs().size(), 14u);
    EXPECT_EQ(canPortKindNames().pairs().size(), 16u);
}
