// XML access: safe parsing, typed selections, name items, scheduled timings and channel letters.
#include "fibex_test_support.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

using namespace Fibex;
using fibextest::fibex;
using fibextest::node;
using fibextest::parse;

namespace {

// Checks the XML layer below the FIBEX objects: opening a file, selecting typed values by XPath,
// and the helpers for names, codes, timings and channels built on those selections. Most tests
// parse a fragment wrapped by fibex(), preset the output arguments to marker values and then call
// a helper. The markers show whether a helper that finds nothing clears its output or leaves it
// alone, which differs between helpers and which callers can depend on. Opening is tested apart,
// with real files in a scratch folder that have to be refused.
struct BadInput
{
    const char* name;
    std::string text;
};

// Builds nested entities in which each level names the one below ten times. l1 stands for 10
// copies of "lol", l2 for 100 and l11 for 10 to the power of 11, so a text of a few hundred bytes
// per level would expand to about 300 GB if the parser followed it.
std::string billionLaughs()
{
    std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n<!ENTITY l0 \"lol\">\n";
    for (int i = 1; i < 12; ++i) {
        text += "<!ENTITY l" + std::to_string(i) + " \"";
        for (int j = 0; j < 10; ++j)
            text += "&l" + std::to_string(i - 1) + ";";
        text += "\">\n";
    }
    return text + "]>\n<fx:FIBEX xmlns:fx=\"http://www.asam.net/xml/fbx\">&l11;</fx:FIBEX>\n";
}

} // namespace

TEST(FibexXml, NullPathFails)
{
    XmlDocument document;
    EXPECT_EQ(OpenFibexXmlDocument(nullptr, document), kFibexFail);
    EXPECT_FALSE(document);
}

TEST(FibexXml, NamespaceLineHasTheSixDeclarations)
{
    // The leading blank and the closing quote let the line be placed directly behind an element
    // name inside a start tag. The count searches for " xmlns:" with its blank, so the first
    // declaration is counted just because the line starts with one.
    std::string line = kSelectionNamespaces;
    EXPECT_EQ(line.front(), ' ');
    EXPECT_EQ(line.back(), '"');
    std::size_t count = 0;
    for (std::size_t at = line.find(" xmlns:"); at != std::string::npos; at = line.find(" xmlns:", at + 1))
        ++count;
    EXPECT_EQ(count, 6u);
    EXPECT_NE(line.find("xmlns:asam=\"http://www.asam.net/xml\""), std::string::npos);
}

TEST(FibexXml, BadInputIsRefusedQuicklyWithoutReadingOtherFiles)
{
    auto folder = qor::testing::scratchFolder();
    // The target of the external entity really exists. Otherwise the document could be refused
    // because the file can't be opened, and the case would say nothing about external entities.
    qor::testing::writeFile(folder / "secret.txt", "SECRET-CONTENT");
    std::string external = "<?xml version=\"1.0\"?>\n<!DOCTYPE x [ <!ENTITY e SYSTEM \"file://"
        + (folder / "secret.txt").string()
        + "\"> ]>\n<fx:FIBEX xmlns:fx=\"http://www.asam.net/xml/fbx\">&e;</fx:FIBEX>";
    // The shift gives 104,857,600 characters in a single text node. The document is well formed,
    // so its size is the sole reason for refusal.
    std::string huge = "<fx:FIBEX xmlns:fx=\"http://www.asam.net/xml/fbx\"><a>" + std::string(100u << 20, 'x')
        + "</a></fx:FIBEX>";
    const BadInput cases[] = {
        { "malformed", "<fx:FIBEX xmlns:fx=\"http://www.asam.net/xml/fbx\"><a></b></fx:FIBEX>" },
        { "truncated", fibex("<fx:ELEMENTS><fx:CLUSTERS>").substr(0, 120) },
        { "empty", "" },
        { "nested entity expansion", billionLaughs() },
        { "external entity", external },
        { "text node of 100 MB", huge },
    };
    for (const BadInput& bad : cases) {
        SCOPED_TRACE(bad.name);
        auto path = folder / "bad.xml";
        qor::testing::writeFile(path, bad.text);
        // The clock starts after the file has been written, so the limit covers opening alone. It
        // is generous for a slow machine, yet an entity expansion that is really carried out would
        // exceed it.
        auto start = std::chrono::steady_clock::now();
        XmlDocument document;
        EXPECT_EQ(OpenFibexXmlDocument(path.c_str(), document), kFibexFail);
        EXPECT_FALSE(document);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    }
}

TEST(FibexXml, TextIsTheDescendantTextInTheAnsiCodePage)
{
    // The input is UTF-8 and the result has one byte per character: C3 BC becomes FC, C3 9F
    // becomes DF and the euro sign E2 82 AC becomes 80, its place in Windows code page 1252. The
    // text inside the nested element is joined in document order with the text around it.
    auto document = parse(fibex("<a>Gr\xC3\xBC\xC3\x9F<b>e \xE2\x82\xAC</b>!</a>"));
    std::string text;
    ASSERT_TRUE(SelectText(document->root(), "/fx:FIBEX/a", text));
    // The literal is split because a hex escape takes every hex digit that follows it: written in
    // one piece, the "e" would become part of the escape for DF.
    EXPECT_EQ(text,
        "Gr\xFC\xDF"
        "e \x80!");
}

TEST(FibexXml, TypedSelections)
{
    auto document
        = parse(fibex("<v>True</v><w>TRUE</w><x>12abc</x><y>abc</y><z> 7</z><d>2.5e1</d><n>-3</n>"));
    XmlNode* root = document->root();
    // Here "TRUE" gives 1, and "True" gives 0 although the node is found. This differs from
    // VFibexValue<bool>, which accepts "true" and "1", so the two can't be swapped.
    struct BoolCase
    {
        const char* path;
        bool found;
        unsigned char value;
    } bools[] = { { "/fx:FIBEX/v", true, 0 }, { "/fx:FIBEX/w", true, 1 }, { "/fx:FIBEX/z", true, 0 },
        { "/fx:FIBEX/none", false, 0 } };
    for (const BoolCase& row : bools) {
        SCOPED_TRACE(row.path);
        unsigned char value = 9;
        EXPECT_EQ(SelectBool(root, row.path, value), row.found);
        EXPECT_EQ(value, row.value);
    }
    // The return value says whether the node exists, not whether its text is a number: "abc" is
    // found and gives 0, and "12abc" gives 12. For a missing node the marker 99 is overwritten by
    // 0.
    struct IntCase
    {
        const char* path;
        bool found;
        std::int32_t value;
    } ints[] = { { "/fx:FIBEX/x", true, 12 }, { "/fx:FIBEX/y", true, 0 }, { "/fx:FIBEX/z", true, 7 },
        { "/fx:FIBEX/n", true, -3 }, { "/fx:FIBEX/none", false, 0 } };
    for (const IntCase& row : ints) {
        SCOPED_TRACE(row.path);
        std::int32_t value = 99;
        EXPECT_EQ(SelectInt(root, row.path, value), row.found);
        EXPECT_EQ(value, row.value);
    }
    double number = 0;
    EXPECT_TRUE(SelectDouble(root, "/fx:FIBEX/d", number));
    EXPECT_DOUBLE_EQ(number, 25.0);
    std::uint32_t unsignedValue = 1;
    // A null context node counts as nothing found, and the output is still reset to 0.
    EXPECT_FALSE(SelectUnsigned(nullptr, "/fx:FIBEX/x", unsignedValue));
    EXPECT_EQ(unsignedValue, 0u);
    // The old entry must be gone afterwards: the result holds the seven text nodes alone, starting
    // with the first in document order.
    std::vector<std::string> texts { "stale" };
    EXPECT_EQ(SelectTexts(root, "/fx:FIBEX/*/text()", texts), 7u);
    EXPECT_EQ(texts.front(), "True");
    EXPECT_TRUE(NodeExists(root, "/fx:FIBEX/x"));
    EXPECT_FALSE(NodeExists(nullptr, "/fx:FIBEX/x"));
    // A malformed path is a programming error and throws, unlike a path that merely matches
    // nothing.
    EXPECT_THROW(SelectNodes(root, "/fx:FIBEX/[["), XmlError);
}

TEST(FibexXml, NameItems)
{
    auto document
        = parse(fibex("<fx:X ID=\"own\"><ho:SHORT-NAME>S</ho:SHORT-NAME><ho:LONG-NAME>L</ho:LONG-NAME>"
                      "<ho:DESC>D</ho:DESC><fx:Y ID=\"child\"/></fx:X>"));
    XmlNode* x = node(*document, "/fx:FIBEX/fx:X");
    // The base path counts for some kinds and not for others. A short name is searched below the
    // base, so "./fx:Y" finds none and clears the text, while the identifier comes from the
    // context node itself and gives "own" despite that base. kFibexBasePath reads the base path as
    // it stands, here the ID of the child.
    struct Case
    {
        std::int32_t kind;
        const char* base;
        bool found;
        const char* text;
    } cases[] = { { kFibexLongName, ".", true, "L" }, { kFibexShortName, ".", true, "S" },
        { kFibexIdentifier, "./fx:Y", true, "own" }, { kFibexDescription, ".", true, "D" },
        { kFibexBasePath, "./fx:Y/@ID", true, "child" }, { kFibexShortName, "./fx:Y", false, "" },
        { 7, ".", false, "" } };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.kind);
        std::string text = "stale";
        EXPECT_EQ(ReadNameItem(x, row.base, text, row.kind), row.found);
        // For an unknown kind just the return value is fixed; the content of the text is left
        // open.
        if (row.kind != 7) {
            EXPECT_EQ(text, row.text);
        }
    }
    std::string text;
    EXPECT_FALSE(ReadOwnNameItem(nullptr, text, kFibexShortName));
}

TEST(FibexXml, Codes)
{
    // Frame type texts match by exact case, and -1 marks an unknown one because 0 is already
    // APPLICATION. Signal status differs: unknown text gives 0.
    EXPECT_EQ(FrameTypeCodeFromText("APPLICATION"), 0);
    EXPECT_EQ(FrameTypeCodeFromText("BAP"), 10);
    EXPECT_EQ(FrameTypeCodeFromText("application"), -1);
    EXPECT_EQ(SignalStatusFromText("NOT-AVAILABLE"), 1);
    EXPECT_EQ(SignalStatusFromText("ERROR"), 5);
    EXPECT_EQ(SignalStatusFromText("error"), 0);
    auto document = parse(fibex("<fx:FRAME-TYPE>NM</fx:FRAME-TYPE>"));
    EXPECT_EQ(FrameTypeCodeAt(document->root(), "./fx:FRAME-TYPE/text()"), 1);
    EXPECT_EQ(FrameTypeCodeAt(document->root(), "./fx:MISSING/text()"), -1);
}

TEST(FibexXml, ScheduledTimings)
{
    // Slots run from 1 to 2047, and a refused or absent slot leaves the caller's 5 in place. A
    // base of 64 is replaced by 0 and a repetition of 3 by 64 without failing. A counter stands in
    // for the base: 5 alone gives base 5 and repetition 64, but next to both other values, or at
    // 64, it makes the read fail.
    struct Case
    {
        const char* name;
        const char* timing;
        bool ok;
        std::uint32_t slot, base, repetition;
    } cases[] = {
        { "slot 0", "<fx:SLOT-ID>0</fx:SLOT-ID>", false, 5, 0, 0 },
        { "slot 2048", "<fx:SLOT-ID>2048</fx:SLOT-ID>", false, 5, 0, 0 },
        { "slot 2047",
            "<fx:SLOT-ID>2047</fx:SLOT-ID><fx:BASE-CYCLE>1</fx:BASE-CYCLE>"
            "<fx:CYCLE-REPETITION>2</fx:CYCLE-REPETITION>",
            true, 2047, 1, 2 },
        { "repetition 3", "<fx:SLOT-ID>9</fx:SLOT-ID><fx:CYCLE-REPETITION>3</fx:CYCLE-REPETITION>", true, 9,
            0, 64 },
        { "base 64", "<fx:BASE-CYCLE>64</fx:BASE-CYCLE><fx:CYCLE-REPETITION>4</fx:CYCLE-REPETITION>", true, 5,
            0, 4 },
        { "counter alone", "<fx:CYCLE-COUNTER>5</fx:CYCLE-COUNTER>", true, 5, 5, 64 },
        { "counter with both",
            "<fx:BASE-CYCLE>1</fx:BASE-CYCLE><fx:CYCLE-REPETITION>2</fx:CYCLE-REPETITION>"
            "<fx:CYCLE-COUNTER>5</fx:CYCLE-COUNTER>",
            false, 5, 1, 2 },
        { "counter 64", "<fx:CYCLE-COUNTER>64</fx:CYCLE-COUNTER>", false, 5, 0, 64 },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        auto document = parse(fibex(std::string("<fx:TIMINGS><fx:ABSOLUTELY-SCHEDULED-TIMING>") + row.timing
            + "<fx:MANUFACTURER-EXTENSION><fx:PDU-POSITION>3</fx:PDU-POSITION></fx:MANUFACTURER-EXTENSION>"
              "</fx:ABSOLUTELY-SCHEDULED-TIMING></fx:TIMINGS>"));
        std::uint32_t slot = 5, base = 77, repetition = 77, pdu = 77;
        EXPECT_EQ(ReadScheduledTimingOf(document->root(), slot, base, repetition, pdu), row.ok);
        EXPECT_EQ(slot, row.slot);
        EXPECT_EQ(base, row.base);
        EXPECT_EQ(repetition, row.repetition);
    }
    // Without a node the slot keeps its old value while the other three outputs are set to 0.
    std::uint32_t slot = 5, base = 1, repetition = 1, pdu = 1;
    EXPECT_FALSE(ReadScheduledTiming(nullptr, slot, base, repetition, pdu));
    EXPECT_EQ(slot, 5u);
    EXPECT_EQ(base + repetition + pdu, 0u);
}

TEST(FibexXml, FirstScheduledTimingAndRawValues)
{
    auto document
        = parse(fibex("<fx:TIMINGS><fx:ABSOLUTELY-SCHEDULED-TIMING><fx:SLOT-ID>0</fx:SLOT-ID>"
                      "<fx:BASE-CYCLE>70</fx:BASE-CYCLE><fx:CYCLE-REPETITION>3</fx:CYCLE-REPETITION>"
                      "<fx:MANUFACTURER-EXTENSION><fx:UPDATE-BIT-POSITION>12</fx:UPDATE-BIT-POSITION>"
                      "</fx:MANUFACTURER-EXTENSION></fx:ABSOLUTELY-SCHEDULED-TIMING></fx:TIMINGS>"));
    // This helper passes the numbers on without range checks: slot 0, base 70 and repetition 3 are
    // returned as written, and the call succeeds.
    std::uint32_t slot = 1, base = 1, repetition = 1;
    EXPECT_TRUE(ReadFirstScheduledTiming(document->root(), slot, base, repetition));
    EXPECT_EQ(slot, 0u);
    EXPECT_EQ(base, 70u);
    EXPECT_EQ(repetition, 3u);
    XmlNode* timing = node(*document, "//fx:ABSOLUTELY-SCHEDULED-TIMING");
    std::int32_t rawSlot = 1, rawBase = 1, rawRepetition = 1;
    std::uint32_t pdu = 1;
    // The raw variant fails on the same element but has still stored the base of 70, so its
    // outputs can be filled although it returns false.
    EXPECT_FALSE(ReadScheduledTimingRaw(timing, rawSlot, rawBase, rawRepetition, pdu));
    EXPECT_EQ(rawBase, 70);
    EXPECT_EQ(ReadUpdateBitPosition(timing), 12);
    // The position is looked up relative to the given node. From the root, the extension deeper in
    // the tree isn't found and the result is -1.
    EXPECT_EQ(ReadUpdateBitPosition(document->root()), -1);
}

TEST(FibexXml, ChannelLetters)
{
    // Just the single capitals match, A as 1 and B as 2. Other text leaves the channel at 9, where
    // SelectInt would have reset its output to 0.
    struct Case
    {
        const char* text;
        bool found;
        std::int32_t channel;
    } cases[] = { { "A", true, 1 }, { "B", true, 2 }, { "a", false, 9 }, { "AB", false, 9 } };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text);
        auto document = parse(fibex(
            std::string("<flexray:FLEXRAY-CHANNEL-NAME>") + row.text + "</flexray:FLEXRAY-CHANNEL-NAME>"));
        std::int32_t channel = 9;
        EXPECT_EQ(ReadChannelLetter(document->root(), channel), row.found);
        EXPECT_EQ(channel, row.channel);
    }
}

TEST(FibexXml, LiteralsQuoteAnyName)
{
    // An XPath 1.0 literal can't escape its own quote character, so a name with both kinds of
    // quotes doesn't fit into one literal. Selecting each name by its own text proves that the
    // quoted form stands for exactly that name.
    auto document = parse(fibex("<n>plain</n><n>it's</n><n>say \"hi\"</n><n>it's \"both\"</n>"));
    for (const char* name : { "plain", "it's", "say \"hi\"", "it's \"both\"" }) {
        SCOPED_TRACE(name);
        std::string text;
        EXPECT_TRUE(SelectText(document->root(), "/fx:FIBEX/n[text() = " + XPathLiteral(name) + "]", text));
        EXPECT_EQ(text, name);
    }
}
