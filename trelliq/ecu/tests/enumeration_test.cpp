// Enumerations: which entry covers a value, texts, steps, limits, names and the value-text table.
#include <gtest/gtest.h>

#include "ecu_fixtures.h"
#include "trelliq/ecu/qin.h"
#include "trelliq/ecu/value_text_table.h"

namespace {

using namespace vorkcom;
using namespace ecutest;
using vork::String;

// Checks an Enumeration by hand-worked answers: from raw value to entry and text, from text back
// to raw value, then steps, limits, names given by a Qin and the copy into a ValueTextTable. Most
// tests start from gears(), which builds a fresh object on each call, so entries pushed in one
// test do not reach the next. Results are compared through show(), whose strings such as "132:20"
// hold the type before the value, so a right value of the wrong type fails too.
Enumeration gears()
{
    // Tests refer to these entries by position, 0 to 3, so a new one belongs at the end. Reverse
    // has the smallest value but the last position, which keeps order by value and order by
    // position apart. An empty second Number makes an entry cover a single value.
    Enumeration e;
    e.entries = { { "Neutral", s32(0), Number() }, { "Low", s32(10), s32(20) }, { "High", s32(20), s32(30) },
        { "Reverse", s32(-1), Number() } };
    e.invalidText = "?";
    return e;
}

TEST(Enumeration, Covering)
{
    Enumeration e = gears();
    struct Case
    {
        const char* name;
        Number value;
        std::int32_t entry;
        const char* text;
    } cases[] = {
        { "single value", s32(0), 0, "Neutral" },
        { "single value of another type", d(0.0), 0, "Neutral" },
        { "range start", s32(10), 1, "Low" },
        { "range inside", s32(19), 1, "Low" },
        { "range end belongs to the next", s32(20), 2, "High" },
        { "fraction in a range", d(19.5), 1, "Low" },
        { "negative", Number::fromSigned(-1, Number::S8), 3, "Reverse" },
        { "past every entry", s32(30), -1, "?" },
        { "between entries", s32(5), -1, "?" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ranges include their low and exclude their high: 20 ends Low and starts High, and the
        // answer is index 2. So 19.5 is still Low, and 30 is covered by nothing.
        EXPECT_EQ(e.findEntry(c.value), c.entry);
        String text;
        e.rawToText(text, c.value, {}, 3, nullptr);
        EXPECT_EQ(text, String(c.text));
    }
    // Overlapping entries resolve to the earlier one.
    e.entries.push_back({ "Shadow", s32(15), Number() });
    // 15 lies in Low, from 10 up to 20 at index 1, and also equals the new entry at index 4.
    EXPECT_EQ(e.findEntry(s32(15)), 1);
}

// A text has to match whole and in case. A miss gives 0 here, which is also Neutral's value, so
// callers must look at ok to tell the two apart.
TEST(Enumeration, TextsAreCaseSensitive)
{
    Enumeration e = gears();
    bool ok = false;
    EXPECT_EQ(show(e.textToRaw("High", {}, &ok, nullptr)), "132:20");
    EXPECT_TRUE(ok);
    EXPECT_EQ(show(e.textToRaw("high", {}, &ok, nullptr)), "132:0");
    EXPECT_FALSE(ok);
    EXPECT_EQ(e.findText("Low"), 1);
    EXPECT_EQ(e.findText("Lo"), -1);
    // 4 is one past the last of the four entries. Indexes out of range are answered, with the
    // invalid text or with 0, and need no check by the caller.
    EXPECT_EQ(e.entryText(4), String("?"));
    EXPECT_EQ(e.entryText(-1), String("?"));
    EXPECT_EQ(show(e.entryValue(7)), "132:0");
    EXPECT_EQ(show(e.entryValue(3)), "132:-1");
}

// A range's text leads back to its low, so a trip through text can move a value: 15 reads as Low,
// and Low gives 10.
TEST(Enumeration, EachEntrysTextGivesItsLowValue)
{
    Enumeration e = gears();
    for (const Enumeration::Entry& entry : e.entries) {
        SCOPED_TRACE(entry.text.utf8_string());
        bool ok = false;
        EXPECT_EQ(show(e.textToRaw(entry.text, {}, &ok, nullptr)), show(entry.low));
        EXPECT_TRUE(ok);
    }
}

// Steps move by position in the entries, not by value, and stop at both ends. 15 is in entry 1, so
// one step gives entry 2 and its low, 20; 12 with -5 steps would land on -4 and is held at 0. For
// 5, which no entry covers, the steps are not applied.
TEST(Enumeration, Steps)
{
    Enumeration e = gears();
    struct Case
    {
        const char* name;
        Number from;
        int steps;
        std::string to;
    } cases[] = {
        { "next", s32(0), 1, "132:10" },
        { "inside a range", s32(15), 1, "132:20" },
        { "last stays last", s32(-1), 1, "132:-1" },
        { "first stays first", s32(12), -5, "132:0" },
        { "not covered gives the first", s32(5), 2, "132:0" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(show(e.stepRaw(c.from, c.steps, {}, nullptr)), c.to);
    }
}

TEST(Enumeration, LimitsAndWidestText)
{
    Enumeration e = gears();
    Number low, high;
    e.minimum(low, nullptr);
    e.maximum(high, nullptr);
    EXPECT_EQ(show(low), "132:-1");
    // The maximum is thus a value that findEntry does not cover, because a range excludes its end.
    EXPECT_EQ(show(high), "132:30"); // the largest low is a range: its end
    e.rawLimits(&low, &high, {}, nullptr);
    EXPECT_EQ(show(low), "132:-1");
    EXPECT_EQ(show(high), "132:30");
    e.engineeringLimits(&low, &high, {}, nullptr);
    EXPECT_EQ(show(high), "132:30");
    // A later single value at the same largest low does not hide the range's end.
    Enumeration twin = gears();
    twin.entries.push_back({ "Top", s32(20), Number() });
    twin.maximum(high, nullptr);
    EXPECT_EQ(show(high), "132:30");
    // Likewise a later entry at the same smallest low, in another type, leaves the first one's.
    twin.entries.push_back({ "Back", d(-1.0), Number() });
    twin.minimum(low, nullptr);
    // The 132 in the expected string tells the first entry's integer -1 from the double -1.0 of
    // the later one.
    EXPECT_EQ(show(low), "132:-1");
    EXPECT_EQ(e.rawType(nullptr), 132u);
    EXPECT_EQ(e.kind(), 14);

    // The argument is input and output at once: it brings the length to beat and takes the winning
    // text, or "-" when no entry is longer. It has to be set again before each call.
    String text = "Lowest";
    e.widestEntryText(text);
    EXPECT_EQ(text, String("Reverse"));
    text = "abc";
    e.widestEntryText(text);
    EXPECT_EQ(text, String("Reverse"));
    text = "Much longer than any";
    e.widestEntryText(text);
    EXPECT_EQ(text, String("-"));
}

// Entries are measured against the given text, not against the best one so far. With "Fiv" both
// Longest and Four are longer than three characters, and the later, shorter Four wins.
TEST(Enumeration, TheWidestTextIsTheLastEntryStrictlyLongerThanTheOneGiven)
{
    auto named = [](std::initializer_list<const char*> texts) {
        Enumeration e;
        std::int32_t value = 0;
        for (const char* text : texts)
            e.entries.push_back({ text, s32(value++), Number() });
        return e;
    };
    const struct Case
    {
        const char* name;
        Enumeration e;
        const char* given;
        const char* expected;
    } cases[] = {
        { "nothing given", gears(), "", "Reverse" },
        { "one shorter than the longest", gears(), "Second", "Reverse" },
        { "as long as the longest", gears(), "Seventh", "-" },
        { "an earlier longer entry", named({ "Longest", "Mid", "Four" }), "Four", "Longest" },
        { "the last one is as long", named({ "Longest", "Mid", "Four" }), "Fiv", "Four" },
        { "an empty entry is never longer", named({ "" }), "", "-" },
        { "the last of two equal", named({ "Ab", "Cd" }), "X", "Cd" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        String text = c.given;
        c.e.widestEntryText(text);
        EXPECT_EQ(text, String(c.expected));
    }
}

TEST(Enumeration, Empty)
{
    Enumeration e;
    e.invalidText = "none";
    EXPECT_EQ(e.rawType(nullptr), 132u);
    // Both start at 5, so "none" shows that the calls overwrite them even without entries.
    Number low = s32(5), high = s32(5);
    e.minimum(low, nullptr);
    e.maximum(high, nullptr);
    EXPECT_EQ(show(low), "none");
    EXPECT_EQ(show(high), "none");
    String text;
    e.rawToText(text, s32(1), {}, -1, nullptr);
    EXPECT_EQ(text, String("none"));
    // Starts as true, so the false below must come from the call.
    bool ok = true;
    EXPECT_EQ(show(e.textToRaw("x", {}, &ok, nullptr)), "none");
    EXPECT_FALSE(ok);
    EXPECT_EQ(show(e.stepRaw(s32(1), 1, {}, nullptr)), "none");
    text = "";
    e.widestEntryText(text);
    EXPECT_EQ(text, String("-"));
}

// Unlike widestEntryText, widestText goes by the size of the limits and not by text length: for -5
// and 1 it gives "Low", although "High" has more letters.
TEST(Enumeration, AnswersOfAnItemWithoutData)
{
    // The limit of the larger magnitude names the widest text, the lower one on a tie.
    struct Case
    {
        const char* name;
        std::int64_t low, high;
        const char* widest;
    } cases[] = {
        { "lower", -5, 1, "Low" },
        { "upper", -1, 4, "High" },
        { "tie", -4, 4, "Low" },
    };
    Enumeration e;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e.entries = { { "Off", s32(0), Number() }, { "Low", s32(c.low), Number() }, { "High", s32(c.high), Number() } };
        String text;
        e.widestText(text, -1, nullptr);
        EXPECT_EQ(text, String(c.widest));
    }

    Number scale, shift, step;
    EXPECT_EQ(e.userScalarCoefficients(&scale, &shift), std::uint32_t(Number::S32));
    EXPECT_EQ(show(scale), show(s32(1)));
    EXPECT_EQ(show(shift), show(s32(0)));
    // The step is an unsigned 1 although the value passed in is a signed 3.
    e.resolution(step, s32(3), {}, nullptr);
    EXPECT_EQ(show(step), show(Number::fromUnsigned(1, Number::U32)));
    const EcuDataRef at = e.elementAddress({}, nullptr);
    EXPECT_EQ(at.address, kNoAddress);
    // The element still reports one byte although it has no address and dataSize is 0.
    EXPECT_EQ(at.byteCount, 1u);
    EXPECT_EQ(e.dataSize(nullptr), 0u);
}

TEST(Enumeration, NameFromIndex)
{
    Qin qin;
    qin.addEnumeration(std::make_unique<Enumeration>());
    qin.addEnumeration(std::make_unique<Enumeration>());
    qin.addEnumeration(std::make_unique<Enumeration>(nullptr, "Named"));
    qin.addEnumeration(std::make_unique<Enumeration>());
    // The Qin takes ownership, and the returned reference gives access to the stored object.
    Enumeration& fifth = qin.addEnumeration(std::make_unique<Enumeration>());
    EXPECT_EQ(fifth.index(), 4);
    // The index counts from 0 and the generated name from 1, so index 4 becomes 5. The named entry
    // before it still takes up a number.
    EXPECT_EQ(fifth.name(nullptr), String("Enumeration 5"));
    EXPECT_EQ(fifth.QinItem::storedName(), String("Enumeration 5")); // kept
    EXPECT_EQ(qin.enumerationAt(2)->name(nullptr), String("Named"));
    Enumeration loose;
    EXPECT_EQ(loose.name(nullptr), String());
    // One dependency is counted even outside a Qin, but fetching it gives null, so code that walks
    // the dependencies must expect that.
    EXPECT_EQ(loose.dependencyCount(nullptr), 1u);
    EXPECT_EQ(loose.getDependency(0, nullptr), nullptr);
}

TEST(Enumeration, ValueTextTable)
{
    Enumeration e;
    e.entries
        = { { "five", s32(5), Number() }, { "minus one", s32(-1), Number() }, { "two", s32(2), Number() } };
    zdm::ValueTextTable table;
    // The old entry and status show that toTextTable replaces what the table held.
    table.entries.push_back({ 9, 9, "old" });
    table.secondStatus = 7;
    e.toTextTable(table);
    EXPECT_EQ(table.firstStatus, 1u);
    EXPECT_EQ(table.secondStatus, 0u);
    EXPECT_TRUE(table.secondEntries.empty());
    ASSERT_EQ(table.entries.size(), 3u);
    // Payloads compared as unsigned: the negative value sorts last.
    EXPECT_EQ(table.entries[0].sequence, 0);
    EXPECT_EQ(table.entries[0].payload, 2u);
    EXPECT_EQ(table.entries[0].text, String("two"));
    EXPECT_EQ(table.entries[1].payload, 5u);
    // The sequence is the position after sorting: "minus one" came second in the enumeration and
    // gets 2 here.
    EXPECT_EQ(table.entries[2].sequence, 2);
    EXPECT_EQ(table.entries[2].payload, ~std::uint64_t(0));
    EXPECT_EQ(table.entries[2].text, String("minus one"));

    // Entries of one value keep their order, so the display shows the first one's text.
    Enumeration alike;
    alike.entries = { { "on", s32(1), Number() }, { "also on", s32(1), Number() }, { "off", s32(0), Number() } };
    // The same table is filled again, so a count of 3 and not 6 confirms the replacement.
    alike.toTextTable(table);
    ASSERT_EQ(table.entries.size(), 3u);
    EXPECT_EQ(table.entries[0].text, String("off"));
    EXPECT_EQ(table.entries[1].text, String("on"));
    EXPECT_EQ(table.entries[2].text, String("also on"));
}

} // namespace
