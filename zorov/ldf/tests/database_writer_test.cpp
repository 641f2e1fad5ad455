// The run that fills a database: every element reaches the registered import interface as one call,
// with the arguments converted as the import expects them.
#include "import_recording.h"
#include "ldf_test_support.h"

#include "zorov/ldf/converter.h"
#include "zorov/ldf/internal/write_zurividid.h"
#include "zorov/ldf/parser_interface.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using ldf_test::Calls;
using ldf_test::ImportRun;
using ldf_test::importText;

// Compares entire lines, so a call with one differing argument does not count as found.
bool has(const Calls& calls, const std::string& line)
{
    return std::find(calls.begin(), calls.end(), line) != calls.end();
}

// Puts a newline after each call, which lets a failed comparison of two lists show up as a line by
// line difference instead of two vectors.
std::string listed(const Calls& calls)
{
    std::string all;
    for (const std::string& line : calls)
        all += line + "\n";
    return all;
}

TEST(LdfDatabaseWriter, TheBaseFileArrivesAsCallsInPassOrder)
{
    const ImportRun run = importText(ldf_test::baseLdf());
    ASSERT_EQ(run.parseErrors, 0);
    EXPECT_EQ(run.printResult, 0);
    // The signal "Sig2: 4, 1, M, S1, S2;" shows the pattern: CreateSignal carries size 4, initial
    // value 1 and publisher M, then each further name becomes its own AddSignalSubscriber. That
    // call does not name the signal, and AddFrameSignal and AddFrameSlot do not name their frame
    // or table being filled either, so each belongs to the Create call before it and the order
    // carries meaning.
    const Calls expected = {
        "SetFileConsistencyFlags '2.1' 0 0 0 0",
        "ExpectElements signals 2 frames 2 placed 2 encodings 0",
        "SetProtocolVersion '2.1'",
        "SetLanguageVersion '2.1'",
        "SetSpeed 19.2",
        "CreateMasterNode 'M' 5 0.1 1",
        "CreateSlaveNode 'S1'",
        "CreateSlaveNode 'S2'",
        "CreateSignal 'Sig1' 8 0 'S1'",
        "AddSignalSubscriber 'M'",
        "CreateSignal 'Sig2' 4 1 'M'",
        "AddSignalSubscriber 'S1'",
        "AddSignalSubscriber 'S2'",
        "CreateUnconditionalFrame 'F1' 16 'S1' 2",
        "AddFrameSignal 'Sig1' 0",
        // The length from the identifier.
        "CreateUnconditionalFrame 'F2' 17 'M' 2",
        "AddFrameSignal 'Sig2' 0",
        "CreateScheduleTable 'T1'",
        "AddFrameSlot 'F1' 10",
        "AddFrameSlot 'F2' 10",
    };
    // Comparing the complete lists also catches extra, repeated or swapped calls, which a search
    // for single lines would let through.
    EXPECT_EQ(listed(run.calls), listed(expected));
}

// Before the first element the import is told how many signals, frames, frame signals and encoding
// types the file gives, whether they are read as records or as nodes.
TEST(LdfDatabaseWriter, TheImportIsToldTheFileCountsFirst)
{
    using ldf_test::edited;
    const std::string base = ldf_test::baseLdf();
    const std::string encodings = "Signal_encoding_types {\n"
                                  "  EncA {\n    logical_value, 0, \"off\";\n  }\n"
                                  "  EncB {\n    physical_value, 0, 10, 1, 0;\n  }\n"
                                  "  EncC {\n    bcd_value;\n  }\n"
                                  "}\n";
    const struct
    {
        const char* label;
        std::string ldf;
        // The complete expected line. In the second row Sig3 raises the signals to 3 and, placed
        // in F2, the placed signals to 3; F3 has an empty body, so it raises the frames to 3 but
        // adds nothing to the placed ones. In the third row Sig1 lies in F1 and F2: still 2
        // signals, but 3 placements.
        const char* told;
    } cases[] = {
        { "the base file", base, "ExpectElements signals 2 frames 2 placed 2 encodings 0" },
        { "a byte array signal, a frame of two signals and one without any",
            edited(edited(base, "  Sig2: 4, 1, M, S1, S2;\n",
                       "  Sig2: 4, 1, M, S1, S2;\n  Sig3: 16, {1, 2}, S2, M;\n"),
                "    Sig2, 0;\n  }\n", "    Sig2, 0;\n    Sig3, 8;\n  }\n  F3: 18, S2, 2 {\n  }\n"),
            "ExpectElements signals 3 frames 3 placed 3 encodings 0" },
        { "a signal placed in two frames counts twice",
            edited(base, "    Sig2, 0;\n", "    Sig2, 0;\n    Sig1, 8;\n"),
            "ExpectElements signals 2 frames 2 placed 3 encodings 0" },
        { "encoding types", base + encodings, "ExpectElements signals 2 frames 2 placed 2 encodings 3" },
        { "frames without signals", edited(edited(base, "    Sig1, 0;\n", ""), "    Sig2, 0;\n", ""),
            "ExpectElements signals 2 frames 2 placed 0 encodings 0" },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.label);
        const ImportRun run = importText(row.ldf);
        ASSERT_EQ(run.parseErrors, 0) << listed(run.calls);
        ASSERT_GE(run.calls.size(), 2u);
        // Index 1 because the run opens with SetFileConsistencyFlags; the counts come next, ahead
        // of the version, node and signal calls.
        EXPECT_EQ(run.calls[1], row.told) << listed(run.calls);
        // rfind with position 0 can match only at the start of the string, which makes it a prefix
        // test. The result of 1 shows that the counts are not announced again later in the run.
        EXPECT_EQ(std::count_if(run.calls.begin(), run.calls.end(),
                      [](const std::string& call) { return call.rfind("ExpectElements", 0) == 0; }),
            1);
    }
}

// A table's frame entries among its other commands, and the logical values among the other
// clauses of an encoding type, reach the import in file order.
TEST(LdfDatabaseWriter, ScheduleSlotsAndEncodingValuesKeepTheirFileOrder)
{
    using ldf_test::edited;
    // The replacement text closes T1 and opens T2 itself; the closing braces that follow in the
    // base file then end T2 and the section. F1 and F2 are repeated and mixed with commands so
    // that grouping the slots by frame or by kind would change the order.
    const std::string ldf = edited(ldf_test::baseLdf(), "    F1 delay 10 ms;\n    F2 delay 10 ms;\n",
                                "    F2 delay 5 ms;\n"
                                "    SaveConfiguration {S2} delay 6 ms;\n"
                                "    F1 delay 7.5 ms;\n"
                                "    F1 delay 8 ms;\n"
                                "    AssignNAD {S1} delay 9 ms;\n"
                                "    F2 delay 10 ms;\n"
                                "  }\n"
                                "  T2 {\n"
                                "    FreeFormat {1, 2, 3, 4, 5, 6, 7, 8} delay 11 ms;\n"
                                "    F1 delay 12 ms;\n")
        + "Signal_encoding_types {\n"
          "  Enc {\n"
          "    logical_value, 3, \"three\";\n"
          "    physical_value, 4, 10, 1, 0;\n"
          "    logical_value, 1;\n"
          "    ascii_value;\n"
          "    logical_value, 2, \"a text of more than fifteen bytes\";\n"
          "  }\n"
          "}\n";
    const ImportRun run = importText(ldf);
    ASSERT_EQ(run.parseErrors, 0) << listed(run.calls);
    EXPECT_EQ(run.printResult, 0);
    Calls ordered;
    for (const std::string& call : run.calls) {
        // The slot calls have differing names but begin with Add and contain Slot, so AddFrameSlot
        // and AddFreeFormatSlot pass while AddFrameSignal is left out.
        if (call.rfind("CreateScheduleTable", 0) == 0 || call.rfind("CreateEncodingType", 0) == 0
            || (call.rfind("Add", 0) == 0 && call.find("Slot") != std::string::npos)
            || call.rfind("AddLogicalValue", 0) == 0 || call.rfind("AddPhysicalRange", 0) == 0
            || call.rfind("SetEncodingMarker", 0) == 0)
            ordered.push_back(call);
    }
    // The values come as 3, then the range 4 to 10, then 1, then 2, so sorting by value or sending
    // ranges apart from logical values would show. A logical value without a text, as in
    // "logical_value, 1;", arrives with none in place of the text.
    const Calls expected = {
        "CreateScheduleTable 'T1'",
        "AddFrameSlot 'F2' 5",
        "AddSaveConfigurationSlot 'S2' 6",
        "AddFrameSlot 'F1' 7.5",
        "AddFrameSlot 'F1' 8",
        "AddAssignNADSlotForNode 'S1' 9",
        "AddFrameSlot 'F2' 10",
        "CreateScheduleTable 'T2'",
        "AddFreeFormatSlot 11 1 2 3 4 5 6 7 8",
        "AddFrameSlot 'F1' 12",
        "CreateEncodingType 'Enc'",
        "AddLogicalValue 'three' 3",
        "AddPhysicalRange64 none 4 10 1 0",
        "AddLogicalValue none 1",
        "AddLogicalValue 'a text of more than fifteen bytes' 2",
    };
    EXPECT_EQ(listed(ordered), listed(expected));
}

TEST(LdfDatabaseWriter, ArgumentsAreConvertedAsTheImportTakesThem)
{
    using ldf_test::edited;
    const std::string base = ldf_test::baseLdf();
    // S1 leaves optional attributes out and S2 gives many of them, so the two expected lines show
    // absent and present arguments side by side. Hexadecimal values arrive as plain numbers:
    // product_id 0x1234, 0x5679, 3 becomes 4660 22137 3.
    const std::string attributes = "Node_attributes {\n"
                                   "  S1 {\n"
                                   "    LIN_protocol = \"2.1\";\n"
                                   "    configured_NAD = 0x10;\n"
                                   "    response_error = Sig1;\n"
                                   "    configurable_frames { F1; }\n"
                                   "  }\n"
                                   "  S2 {\n"
                                   "    LIN_protocol = \"2.0\";\n"
                                   "    configured_NAD = 0x11;\n"
                                   "    initial_NAD = 0x21;\n"
                                   "    product_id = 0x1234, 0x5679, 3;\n"
                                   "    response_error = Sig1;\n"
                                   "    fault_state_signals = Sig2, Sig1;\n"
                                   "    P2_min = 150 ms;\n"
                                   "    ST_min = 20 ms;\n"
                                   "    N_As_timeout = 900 ms;\n"
                                   "    configurable_frames { F1 = 0x2; F2 = 0x3; }\n"
                                   "  }\n"
                                   "}\n";
    struct Case
    {
        const char* label;
        std::string ldf;
        // Lines that must be among the recorded calls. Each is looked up by itself, so a row says
        // nothing about the order or about further calls.
        Calls present;
        // Lines that must not occur, for a call that another one replaces: the J2602 master is
        // created by CreateJ2602MasterNode alone.
        Calls absent;
    };
    // The arguments do not always keep the file's order. "AssignNAD {0x10, 0x1234, 0x5678, 0x11}
    // delay 16 ms" arrives as delay 16, function 22136, new 17, initial 16, supplier 4660. A
    // configurable frame without a number passes 0 and a final 1, while "F1 = 0x2" passes 2 and a
    // final 0. Physical ranges pass the unit first, although the file gives it last.
    const Case cases[] = {
        { "a 2.1 diagnostic address takes the network's protocol number",
            edited(base, "Signals {", "Diagnostic_addresses {\n  S1: 0x7;\n}\nSignals {"),
            { "SetFileConsistencyFlags '2.1' 0 1 0 0", "SetNodeAttributes 'S1' 2.1 7 -1 -1 -1 none -1 -1" },
            {} },
        { "node attributes: absent values as -1 and none",
            edited(base, "Schedule_tables", attributes + "Schedule_tables"),
            { "SetFileConsistencyFlags '2.1' 0 0 1 1",
                "SetNodeAttributesExtended 'S1' 2.1 '2.1' 16 none -1 -1 none 'Sig1' -1 -1 none none none",
                "AddConfigurableFrameEntry 'F1' 0 1",
                "SetNodeAttributesExtended 'S2' 2 '2.0' 17 33 4660 22137 3 'Sig1' 150 20 900 none none",
                "SetFaultStateSignals 'Sig2' 'Sig1'", "AddConfigurableFrameEntry 'F1' 2 0",
                "AddConfigurableFrameEntry 'F2' 3 0" },
            {} },
        { "a J2602 master with frame factors",
            edited(edited(edited(base, "Master: M, 5 ms, 0.1 ms;", "Master: M, 5 ms, 0.1 ms, 24 bits, 30 %;"),
                       "LIN_protocol_version = \"2.1\"", "LIN_protocol_version = \"J2602_1_1.0\""),
                "LIN_language_version = \"2.1\"", "LIN_language_version = \"J2602_3_1.0\""),
            { "SetFileConsistencyFlags 'J2602_1_1.0' 0 0 0 0", "SetProtocolVersion 'J2602_1_1.0'",
                "CreateJ2602MasterNode 'M' 5 0.1 1 24 30" },
            { "CreateMasterNode 'M' 5 0.1 1" } },
        { "an event-triggered frame without its length",
            edited(
                base, "Schedule_tables", "Event_triggered_frames {\n  E1: T1, 0x20, F1;\n}\nSchedule_tables"),
            { "CreateEventTriggeredFrameWithTable 'E1' 32 'T1'" }, {} },
        { "the commands of a schedule table",
            edited(base, "    F2 delay 10 ms;\n",
                "    F2 delay 10 ms;\n"
                "    AssignNAD {S1} delay 15 ms;\n"
                "    AssignNAD {0x10, 0x1234, 0x5678, 0x11} delay 16 ms;\n"
                "    AssignFrameIdRange {S1, 1, 2, 3, 0x104, 5} delay 17 ms;\n"
                "    AssignFrameId {S1, F1} delay 18 ms;\n"
                "    FreeFormat {1, 2, 3, 4, 5, 6, 7, 8} delay 19 ms;\n"
                "    DataDump {S2, 1, 2, 3, 4, 5} delay 20 ms;\n"
                "    SaveConfiguration {S2} delay 21 ms;\n"
                "    ConditionalChangeNAD {0x17, 0, 0x20, 0xFF, 0x00, 0x18} delay 22 ms;\n"),
            { "AddAssignNADSlotForNode 'S1' 15",
                "AddAssignNADSlot 16 function 22136 new 17 initial 16 supplier 4660",
                "AddAssignFrameIdRangeSlot 'S1' 17 1 2 3 260 5",
                "AddFrameIdSlot 'AssignFrameId' 18 'F1' 'S1'", "AddFreeFormatSlot 19 1 2 3 4 5 6 7 8",
                "AddDataDumpSlot 'S2' 20 1 2 3 4 5", "AddSaveConfigurationSlot 'S2' 21",
                "AddConditionalChangeNADSlot 22 23 0 32 255 0 24" },
            {} },
        { "encodings and representations",
            base
                + "Signal_encoding_types {\n"
                  "  Enc {\n"
                  "    logical_value, 0, \"off\";\n"
                  "    physical_value, 1, 254, 0.5, -10, \"V\";\n"
                  "  }\n"
                  "}\n"
                  "Signal_representation {\n"
                  "  Enc: Sig1;\n"
                  "}\n",
            { "CreateEncodingType 'Enc'", "AddLogicalValue 'off' 0", "AddPhysicalRange64 'V' 1 254 0.5 -10",
                "SetSignalRepresentation 'Enc' 'Sig1'" },
            {} },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        const ImportRun run = importText(row.ldf);
        // On a parse error the printed calls include the ReportError line with the offending token
        // and its line.
        ASSERT_EQ(run.parseErrors, 0) << listed(run.calls);
        EXPECT_EQ(run.printResult, 0);
        for (const std::string& line : row.present)
            EXPECT_TRUE(has(run.calls, line)) << line << "\nin\n" << listed(run.calls);
        for (const std::string& line : row.absent)
            EXPECT_FALSE(has(run.calls, line)) << line;
        // The file's elements are all the run hands over: the import completes the rest itself.
        EXPECT_FALSE(has(run.calls, "CreateDiagnosticSignals"));
        EXPECT_FALSE(has(run.calls, "ResolveCollisionTables"));
    }
}

// The marker clauses of encoding types reach the import on their own encoding, in file order:
// ascii_value as 2, bcd_value as 3.
TEST(LdfDatabaseWriter, EncodingMarkersFollowTheirEncodingsValues)
{
    const ImportRun run = importText(ldf_test::baseLdf()
        + "Signal_encoding_types {\n"
          "  A {\n"
          "    logical_value, 0, \"off\";\n"
          "    ascii_value;\n"
          "  }\n"
          "  B {\n"
          "    bcd_value;\n"
          "  }\n"
          "  C {\n"
          "    physical_value, 1, 254, 0.5, -10, \"V\";\n"
          "  }\n"
          "}\n"
          "Signal_representation {\n"
          "  A: Sig1;\n"
          "  B: Sig2;\n"
          "}\n");
    ASSERT_EQ(run.parseErrors, 0) << listed(run.calls);
    EXPECT_EQ(run.printResult, 0);
    Calls encodings;
    // Other calls, such as the SetSignalRepresentation lines, are dropped: the test is about what
    // lies between one CreateEncodingType and the next.
    for (const std::string& line : run.calls) {
        if (line.rfind("CreateEncodingType", 0) == 0 || line.rfind("AddEncodingMarker", 0) == 0
            || line.rfind("AddLogicalValue", 0) == 0 || line.rfind("AddPhysicalRange", 0) == 0)
            encodings.push_back(line);
    }
    // AddEncodingMarker carries only its number and no encoding name, so it applies to the
    // CreateEncodingType before it. A has its marker after a logical value, B a marker alone and C
    // a range without a marker, so a marker sent late would land on the wrong type and break the
    // list.
    const Calls expected = { "CreateEncodingType 'A'", "AddLogicalValue 'off' 0", "AddEncodingMarker 2",
        "CreateEncodingType 'B'", "AddEncodingMarker 3", "CreateEncodingType 'C'",
        "AddPhysicalRange64 'V' 1 254 0.5 -10" };
    EXPECT_EQ(listed(encodings), listed(expected));
}

TEST(LdfDatabaseWriter, AnErrorIsOneReportWithTheTokenKindAndLine)
{
    // S9 is not among the nodes M, S1 and S2. The edit replaces one name within its line, so the
    // line numbers of the base text stay valid.
    const ImportRun run
        = importText(ldf_test::edited(ldf_test::baseLdf(), "Sig1: 8, 0, S1, M;", "Sig1: 8, 0, S9, M;"));
    EXPECT_EQ(run.parseErrors, 1);
    // Calling back() on an empty vector is undefined, so the list is checked first.
    ASSERT_FALSE(run.calls.empty());
    EXPECT_EQ(run.calls.back(), "ReportError 'S9' 2 10");
    // Counts calls by the prefix Report, so a second report under another name would be noticed as
    // well.
    EXPECT_EQ(std::count_if(run.calls.begin(), run.calls.end(),
                  [](const std::string& line) { return line.rfind("Report", 0) == 0; }),
        1);
    // The interface is forgotten with the run: the next run writes DBC text again.
    EXPECT_EQ(ldf_test::convert(ldf_test::baseLdf()).parseErrors, 0);
    // The frame line of F1 with its identifier 16 can be found only when this run wrote DBC text.
    EXPECT_NE(ldf_test::convert(ldf_test::baseLdf()).dbc.find("BO_ 16 F1"), std::string::npos);
}

TEST(LdfDatabaseWriter, TheProtocolNumberIsTheTextsLeadingNumber)
{
    struct Case
    {
        const char* text;
        double number;
    };
    // Reading stops at the first character that does not continue the number: "2.0a" gives 2.0. A
    // text that begins with no number, such as "J2602_1_1.0" or the empty text, gives 0.0 rather
    // than an error, and digits further on are not searched for.
    const Case cases[] = { { "2.1", 2.1 }, { "1.3", 1.3 }, { "2", 2.0 }, { "J2602_1_1.0", 0.0 }, { "", 0.0 },
        { "2.0a", 2.0 } };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_DOUBLE_EQ(zorov_ldf::leadingNumber(row.text), row.number);
    }
}

} // namespace
