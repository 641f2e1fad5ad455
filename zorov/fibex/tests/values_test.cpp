// Node readers, typed values and the timing objects.
#include "fibex_test_support.h"
#include "zorov/fibex/internal/document.h"
#include "zorov/fibex/internal/timings.h"

#include <gtest/gtest.h>

using namespace Fibex;
using fibextest::fibex;
using fibextest::node;
using fibextest::parse;

// Feeds small XML fragments through the node readers, VFibexValue and the timing classes, and pins
// the status and value that a read leaves behind. A fragment is wrapped by fibex() and parsed, a
// reader is set on a node, and a typed value reads a name through that reader, converts the text
// and keeps a status, 0 for success. The timing getters hand out the same pair as return value and
// output argument. Values are written on failure too, so the checks compare both: 65535 alone can
// stand for a real number, an overflow or a missing element.
TEST(FibexValues, Booleans)
{
    // The match is exact and case-sensitive once leading blanks are skipped: " 1" and "true" are
    // true, while "True" and "2" are false. Text that is no boolean, even an empty element, still
    // reads with status Ok and gives false, so the status tells that the element exists, not that
    // its text made sense.
    struct Case
    {
        const char* text;
        bool value;
    } cases[] = { { "1", true }, { "0", false }, { "2", false }, { "true", true }, { "True", false },
        { "yes", false }, { "", false }, { " 1", true } };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text);
        auto document = parse(fibex(std::string("<v>") + row.text + "</v>"));
        VTextXMLNodeReader reader(document->root());
        VFibexValue<bool> value;
        value.Read(reader, "v");
        EXPECT_EQ(value.status, XMLNodeReadOk);
        EXPECT_EQ(value.value, row.value);
    }
}

TEST(FibexValues, Numbers)
{
    auto document
        = parse(fibex("<a>65535</a><b>65536</b><c>-1</c><d>32768</d><e>x</e><f>-2.5</f><g> 12y</g>"));
    VTextXMLNodeReader reader(document->root());
    // An overflow keeps the low 16 bits and reports status 1: 65536 becomes 0 and -1 becomes
    // 65535. Conversion stops at the first character that is no digit, so " 12y" gives 12 and "x"
    // gives 0, both with status 0. A missing element gives status 3 and -1 converted to the type,
    // which is 65535 for an unsigned 16-bit value.
    struct Case
    {
        const char* name;
        std::int32_t status;
        std::uint16_t value;
    } unsignedCases[] = { { "a", 0, 65535 }, { "b", 1, 0 }, { "c", 1, 65535 }, { "e", 0, 0 }, { "g", 0, 12 },
        { "missing", 3, 65535 } };
    for (const Case& row : unsignedCases) {
        SCOPED_TRACE(row.name);
        VFibexValue<std::uint16_t> value;
        value.Read(reader, row.name);
        EXPECT_EQ(value.status, row.status);
        EXPECT_EQ(value.value, row.value);
    }
    // The signed type wraps in the same way: 32768 is one above the largest 16-bit value and comes
    // back as -32768 with status 1.
    VFibexValue<std::int16_t> small;
    small.Read(reader, "d");
    EXPECT_EQ(small.status, 1);
    EXPECT_EQ(small.value, -32768);
    VFibexValue<double> real;
    real.Read(reader, "f");
    EXPECT_EQ(real.status, 0);
    EXPECT_EQ(real.value, -2.5);
    VFibexValue<double> absent;
    absent.Read(reader, "missing");
    EXPECT_EQ(absent.status, 3);
    EXPECT_EQ(absent.value, -1.0);
    // A default passed by pointer turns a missing element into a success: the value becomes 42 and
    // the status 0 instead of -1 and 3. A caller that supplies one can no longer tell from the
    // status that the element was absent.
    const std::int32_t fallback = 42;
    VFibexValue<std::int32_t> defaulted;
    defaulted.Read(reader, "missing", &fallback);
    EXPECT_EQ(defaulted.status, 0);
    EXPECT_EQ(defaulted.value, 42);
}

TEST(FibexValues, RangeChecks)
{
    auto document = parse(fibex("<a>70000</a><b>5</b>"));
    VTextXMLNodeReader reader(document->root());
    VFibexValue<std::int32_t> wide;
    wide.Read(reader, "a");
    // A range of a single number passes when the value equals it, which proves that neither the
    // lower nor the upper end is exclusive.
    wide.CheckRange(70000, 70000);
    EXPECT_EQ(wide.status, 0) << "both ends belong to the range";
    wide.CheckRange(1284, 1283846);
    EXPECT_EQ(wide.status, 0);
    VFibexValue<std::uint16_t> small;
    small.Read(reader, "b");
    small.CheckRange(5, 5);
    EXPECT_EQ(small.status, 0);
    small.CheckRange(6, 9);
    EXPECT_EQ(small.status, 1);
    // A failed check changes the status from 0 to 1 and records the upper limit in maximum, here
    // 10 for the value 70000.
    wide.CheckRange(1, 10);
    EXPECT_EQ(wide.status, 1);
    EXPECT_EQ(wide.maximum, 10);
    // A value that was not read must keep its status 3 when a range is checked. Its placeholder
    // 65535 lies outside 2 to 31, so checking it anyway would replace "missing" by "out of range";
    // maximum staying at 0 shows that the check left the value alone.
    VFibexValue<std::uint16_t> absent;
    absent.Read(reader, "missing");
    absent.CheckRange(2, 31);
    EXPECT_EQ(absent.status, 3);
    EXPECT_EQ(absent.maximum, 0);
}

TEST(FibexValues, ReaderStatuses)
{
    auto document = parse(fibex("<fx:X ID=\"i\"><fx:CONTROLLER-REF ID-REF=\"c\"/></fx:X>"));
    XmlNode* x = node(*document, "/fx:FIBEX/fx:X");
    std::string text;
    // A reader may be built on a null node; the problem is reported by Read as NoContext and not
    // by the constructor.
    VTextXMLNodeReader none(nullptr);
    EXPECT_EQ(none.Read("a", text), XMLNodeReadNoContext);
    VTextXMLNodeReader texts(x);
    EXPECT_EQ(texts.Read("", text), XMLNodeReadNoName);
    EXPECT_EQ(texts.Read("fx:MISSING", text), XMLNodeReadNotFound);
    VAttributeXMLNodeReader attributes(x);
    EXPECT_EQ(attributes.Read("ID", text), XMLNodeReadOk);
    EXPECT_EQ(text, "i");
    EXPECT_EQ(attributes.Read("NAME", text), XMLNodeReadNotFound);
    VChildAttributeXMLNodeReader reference(x, "fx:CONTROLLER-REF");
    EXPECT_EQ(reference.Read("ID-REF", text), XMLNodeReadOk);
    EXPECT_EQ(text, "c");
    // The child is looked up from the node given to the constructor, so a missing child element
    // counts as having no node to read from. The result is NoContext, whereas a missing attribute
    // on an existing child would be a matter of the name.
    VChildAttributeXMLNodeReader missing(x, "fx:FRAME-REF");
    EXPECT_EQ(missing.Read("ID-REF", text), XMLNodeReadNoContext);
    // The typed value passes on the status of its reader unchanged, so NoContext stays distinct
    // from the status of a missing element.
    VFibexValue<std::uint16_t> unreadable;
    unreadable.Read(none, "a");
    EXPECT_EQ(unreadable.status, XMLNodeReadNoContext);
}

// Each reader answers a null or empty name with its own status before looking, leaves the text
// alone unless it found the node, and says when it has no node to read from.
TEST(FibexValues, ReaderStatusesByName)
{
    auto document = parse(fibex("<fx:X ID=\"i\" EMPTY=\"\"><fx:CONTROLLER-REF ID-REF=\"c\"/></fx:X>"));
    XmlNode* x = node(*document, "/fx:FIBEX/fx:X");
    VTextXMLNodeReader texts(x);
    VTextXMLNodeReader noText(nullptr);
    VAttributeXMLNodeReader attributes(x);
    VAttributeXMLNodeReader noAttributes(nullptr);
    VChildAttributeXMLNodeReader child(x, "fx:CONTROLLER-REF");
    VChildAttributeXMLNodeReader noChild(x, "fx:FRAME-REF");
    // The reader is held by reference, so the readers above have to be declared before the table
    // and outlive it. Going through IXMLNodeReader lets one loop cover all three reader classes.
    struct Case
    {
        const char* label;
        IXMLNodeReader& reader;
        const char* name;
        XMLNodeReadStatus status;
        const char* text;
    };
    // Rows with neither node nor name fix the order of the two tests: NoContext wins over NoName.
    // The row for EMPTY separates an attribute that exists with no text, which is Ok and
    // overwrites the string, from one that is absent.
    const Case cases[] = {
        { "text, null name", texts, nullptr, XMLNodeReadNoName, "before" },
        { "text, empty name", texts, "", XMLNodeReadNoName, "before" },
        { "text, no node", noText, nullptr, XMLNodeReadNoContext, "before" },
        { "attribute, null name", attributes, nullptr, XMLNodeReadNoName, "before" },
        { "attribute, empty name", attributes, "", XMLNodeReadNoName, "before" },
        { "attribute", attributes, "ID", XMLNodeReadOk, "i" },
        { "empty attribute", attributes, "EMPTY", XMLNodeReadOk, "" },
        { "missing attribute", attributes, "NAME", XMLNodeReadNotFound, "before" },
        { "attribute, no node", noAttributes, "ID", XMLNodeReadNoContext, "before" },
        { "attribute, no node and no name", noAttributes, nullptr, XMLNodeReadNoContext, "before" },
        { "child attribute, null name", child, nullptr, XMLNodeReadNoName, "before" },
        { "child attribute, empty name", child, "", XMLNodeReadNoName, "before" },
        { "child attribute", child, "ID-REF", XMLNodeReadOk, "c" },
        { "child attribute, no child", noChild, "", XMLNodeReadNoContext, "before" },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        // The marker is set anew for every row, since a successful read replaces it and would hide
        // whether the next reader left the string untouched.
        std::string text = "before";
        EXPECT_EQ(row.reader.Read(row.name, text), row.status);
        EXPECT_EQ(text, row.text);
    }
}

TEST(FibexTimings, TimeRangesWithoutValueAreDropped)
{
    // Three ranges are given, but the middle one has just a tolerance and no VALUE. The list must
    // therefore link PT1S directly to PT2S and end there.
    auto document = parse(
        fibex("<fx:CYCLIC-TIMING><fx:REPEATING-TIME-RANGE><fx:VALUE>PT1S</fx:VALUE>"
              "<fx:TOLERANCE><fx:RELATIVE>5</fx:RELATIVE></fx:TOLERANCE></fx:REPEATING-TIME-RANGE>"
              "<fx:REPEATING-TIME-RANGE><fx:TOLERANCE><fx:ABSOLUTE>x</fx:ABSOLUTE></fx:TOLERANCE>"
              "</fx:REPEATING-TIME-RANGE><fx:REPEATING-TIME-RANGE><fx:VALUE>PT2S</fx:VALUE>"
              "</fx:REPEATING-TIME-RANGE><fx:START-CONDITION>KEY_RELEASED</fx:START-CONDITION>"
              "<fx:STOP-CONDITION>NONE</fx:STOP-CONDITION><fx:FINAL-REPETITIONS>3</fx:FINAL-REPETITIONS>"
              "</fx:CYCLIC-TIMING>"));
    VFibexCyclicTiming timing(node(*document, "/fx:FIBEX/fx:CYCLIC-TIMING"));
    IFibexTimeRange* first = timing.GetFirstRepeatingTimeRange();
    ASSERT_NE(first, nullptr);
    const char* text = nullptr;
    EXPECT_EQ(first->GetValue(&text), 0);
    EXPECT_STREQ(text, "PT1S");
    unsigned short relative = 0;
    EXPECT_EQ(first->GetRelativeTolerance(&relative), 0);
    EXPECT_EQ(relative, 5);
    // The pointer still holds PT1S from the call above. The absent tolerance returns 3 and
    // redirects it to an empty string, so a caller gets readable text even when the status is not
    // 0.
    EXPECT_EQ(first->GetAbsoluteTolerance(&text), 3);
    EXPECT_STREQ(text, "");
    IFibexTimeRange* second = first->GetNext();
    ASSERT_NE(second, nullptr);
    second->GetValue(&text);
    EXPECT_STREQ(text, "PT2S");
    EXPECT_EQ(second->GetNext(), nullptr);
    EXPECT_EQ(timing.GetFirstStartingTimeRange(), nullptr);
    // An absent condition yields status 3 together with code 6, the same code ActiveConditionCode
    // gives for text it doesn't know.
    int code = 0;
    EXPECT_EQ(timing.GetActiveCondition(&code), 3);
    EXPECT_EQ(code, 6);
    EXPECT_EQ(timing.GetStartCondition(&code), 0);
    EXPECT_EQ(code, 13);
    timing.GetStopCondition(&code);
    EXPECT_EQ(code, 16);
    unsigned short repetitions = 0;
    EXPECT_EQ(timing.GetFinalRepetitions(&repetitions), 0);
    EXPECT_EQ(repetitions, 3);
}

TEST(FibexTimings, ConditionCodes)
{
    // One text has different codes in the three tables, and unknown text falls back to 6, 17 and
    // 15 for active, trigger and send. CHANNEL_ACTIVE is known just to the first table, so it
    // gives 0, 17 and 15. A code has no meaning without its table: 14 is NONE for send but
    // NO_OTHER_TRIGGERING_RUNNING for trigger.
    struct Case
    {
        const char* text;
        std::int32_t active, trigger, send;
    } cases[] = { { "CHANNEL_ACTIVE", 0, 17, 15 }, { "NONE", 5, 16, 14 }, { "CLAMP_RADIO_OFF", 6, 9, 9 },
        { "NO_OTHER_TRIGGERING_RUNNING", 6, 14, 15 }, { "OTHER_TRIGGERING_RUNNING", 6, 15, 15 },
        { "KEY_PRESSED", 6, 12, 12 }, { "clamp_15", 6, 17, 15 }, { "", 6, 17, 15 } };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(ActiveConditionCode(row.text), row.active);
        EXPECT_EQ(TriggerConditionCode(row.text), row.trigger);
        EXPECT_EQ(SendConditionCode(row.text), row.send);
    }
}

TEST(FibexTimings, EventRequestAndRelativeTimings)
{
    auto document
        = parse(fibex("<e><fx:SEND-CONDITION>NONE</fx:SEND-CONDITION><fx:ACTIVE-CONDITION>CLAMP_15"
                      "</fx:ACTIVE-CONDITION><fx:DEBOUNCE-TIME-RANGE><fx:VALUE>1</fx:VALUE>"
                      "</fx:DEBOUNCE-TIME-RANGE></e><r><fx:RESPONSE-TIME-RANGE><fx:VALUE>2</fx:VALUE>"
                      "</fx:RESPONSE-TIME-RANGE></r><s><fx:DELAY>PT0S</fx:DELAY><fx:POSITION-IN-TABLE>"
                      "-4</fx:POSITION-IN-TABLE><fx:SCHEDULE-TABLE-NAME>T</fx:SCHEDULE-TABLE-NAME></s>"));
    VFibexEventControlledTiming event(node(*document, "/fx:FIBEX/e"));
    int code = 0;
    EXPECT_EQ(event.GetSendCondition(&code), 0);
    EXPECT_EQ(code, 14);
    event.GetActiveCondition(&code);
    EXPECT_EQ(code, 1);
    EXPECT_NE(event.GetFirstDebounceTimeRange(), nullptr);
    VFibexRequestControlledTiming request(node(*document, "/fx:FIBEX/r"));
    EXPECT_NE(request.GetFirstResponseTimeRange(), nullptr);
    // The request element has no repetitions, so the getter returns 3 and stores -1 as an unsigned
    // short, 65535.
    unsigned short repetitions = 0;
    EXPECT_EQ(request.GetFinalRepetitions(&repetitions), 3);
    EXPECT_EQ(repetitions, 65535);
    VFibexRelativelyScheduledTiming relative(node(*document, "/fx:FIBEX/s"));
    // The position is signed, so -4 must survive as it is.
    short position = 0;
    EXPECT_EQ(relative.GetPositionInTable(&position), 0);
    EXPECT_EQ(position, -4);
    EXPECT_TRUE(relative.IsValid());
    // The response element holds none of the three children of a relative timing, and the object
    // built on it reports itself invalid.
    VFibexRelativelyScheduledTiming empty(node(*document, "/fx:FIBEX/r"));
    EXPECT_FALSE(empty.IsValid());
}

TEST(FibexTimings, AbsolutelyScheduled)
{
    // A slot of 0 or 2048 fails before the cycles are taken over, leaving base 65535 and
    // repetition 0. With a good slot, a base of 70 is replaced by 0 and a repetition of 3 by 64,
    // and the read still succeeds. A lone counter of 5 becomes base 5 with repetition 64; next to
    // a base and a repetition it has no effect. A slot without any cycle data fails.
    struct Case
    {
        const char* name;
        const char* body;
        bool plus;
        bool ok;
        unsigned short base, repetition;
    } cases[] = {
        { "slot 0",
            "<fx:SLOT-ID>0</fx:SLOT-ID><fx:BASE-CYCLE>1</fx:BASE-CYCLE><fx:CYCLE-REPETITION>2</"
            "fx:CYCLE-REPETITION>",
            false, false, 65535, 0 },
        { "slot 2048",
            "<fx:SLOT-ID>2048</fx:SLOT-ID><fx:BASE-CYCLE>1</fx:BASE-CYCLE><fx:CYCLE-REPETITION>2</"
            "fx:CYCLE-REPETITION>",
            false, false, 65535, 0 },
        { "base 70",
            "<fx:SLOT-ID>4</fx:SLOT-ID><fx:BASE-CYCLE>70</fx:BASE-CYCLE><fx:CYCLE-REPETITION>2</"
            "fx:CYCLE-REPETITION>",
            false, true, 0, 2 },
        { "repetition 3",
            "<fx:SLOT-ID>4</fx:SLOT-ID><fx:BASE-CYCLE>1</fx:BASE-CYCLE><fx:CYCLE-REPETITION>3</"
            "fx:CYCLE-REPETITION>",
            false, true, 1, 64 },
        { "counter alone", "<fx:SLOT-ID>4</fx:SLOT-ID><fx:CYCLE-COUNTER>5</fx:CYCLE-COUNTER>", false, true, 5,
            64 },
        { "counter ignored",
            "<fx:SLOT-ID>4</fx:SLOT-ID><fx:BASE-CYCLE>1</fx:BASE-CYCLE><fx:CYCLE-REPETITION>8</"
            "fx:CYCLE-REPETITION><fx:CYCLE-COUNTER>5</fx:CYCLE-COUNTER>",
            true, true, 1, 8 },
        { "no cycles", "<fx:SLOT-ID>4</fx:SLOT-ID>", true, false, 65535, 0 },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The extension element is added just for rows marked plus, because the version object
        // takes its FIBEX Plus state from that node.
        std::string project = row.plus ? "<fx:PROJECT><fx:MANUFACTURER-EXTENSION><fx:FIBEX-PLUS-VERSION>1"
                                         "</fx:FIBEX-PLUS-VERSION></fx:MANUFACTURER-EXTENSION></fx:PROJECT>"
                                       : "";
        auto document = parse(fibex(project + "<t>" + row.body + "</t>", "2.0"));
        VFibexVersion version;
        version.SetFibexPlusVersion(SelectNode(document->root(), "//fx:FIBEX-PLUS-VERSION"));
        VFibexAbsolutelyScheduledTiming timing;
        EXPECT_EQ(timing.Read(node(*document, "/fx:FIBEX/t"), version), row.ok);
        unsigned short base = 0, repetition = 0, counter = 0;
        timing.GetBaseCycle(&base);
        timing.GetCycleRepetition(&repetition);
        EXPECT_EQ(base, row.base);
        EXPECT_EQ(repetition, row.repetition);
        // The counter reads as absent in every row, even where the body contains one: its number
        // ends up in the base cycle or is passed over.
        EXPECT_EQ(timing.GetCycleCounter(&counter), 3);
        int pdu = 0, updateBit = 0;
        EXPECT_EQ(timing.GetPduPosition(&pdu), 3);
        EXPECT_EQ(pdu, -1);
        EXPECT_EQ(timing.GetUpdateBitPosition(&updateBit), row.plus && row.ok ? 0 : (row.plus ? 0 : 3));
        EXPECT_EQ(updateBit, -1);
    }
}
