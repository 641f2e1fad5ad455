// The check pass and the write passes over the tree: numbered findings, frame lengths, schedule-table
// numbering and encoding texts, seen in the run's messages and the DBC text.
#include "ldf_test_support.h"

#include "zorov/core/tests/dbc_test_support.h"
#include "zorov/ldf/internal/converter_internal.h"
#include "zorov/ldf/internal/ldf_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ldf_test::baseLdf;
using ldf_test::edited;

// Restarts the search one byte after each hit, so overlapping matches count too: "aa" occurs twice
// in "aaa". The tests compare the result with 1, which also catches a finding written twice.
std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Writes the anchor line back behind the sections, so a caller can go on to edit the tables after
// it, as the sporadic frame case does at "  T1 {".
std::string beforeSchedules(const std::string& sections)
{
    return edited(baseLdf(), "Schedule_tables {\n", sections + "Schedule_tables {\n");
}

// Puts whole lines ahead of F2, whose opening line is written back. The text needs its closing
// line feed, since F2 follows directly; it may hold several frames, as F3 and F4 in the first
// case.
std::string withFrame(const std::string& frame)
{
    return edited(baseLdf(), "  F2: 17, M {\n", frame + "  F2: 17, M {\n");
}

// One edited description and what its run must give, used by the first two tests. The strings are
// looked for as parts of the output, so the blanks and line feeds in them count.
struct CheckCase
{
    const char* name;
    std::string text;
    std::vector<std::string> messages; ///< each exactly once in the run's messages
    std::vector<std::string> dbcLines; ///< each in the DBC text (none when it is not written)
    // The result expected of the DBC write: 1 where two frames, or a frame and an event frame,
    // share an identifier, 0 where the run has just warnings or nothing to report.
    int printResult = 0;
    std::vector<std::string> absent = {}; ///< in neither
};

// Runs each case on its own text and compares the messages and the DBC text. A case names the
// findings it is about; other messages of the run do not fail it unless they are listed as absent.
TEST(LdfChecks, FindingsAndWrittenLines)
{
    // F3 states 8 bytes, although its identifier 18 would give 2. Beside the 2 bytes of F1 this
    // makes the two lengths of the event frame case, and the publisher S1, shared with F1, makes
    // the second warning. E1 is expected with the longer 8.
    const std::string f3 = "  F3: 18, S1, 8 {\n  }\n";
    // SF stands for F1, so a table that has both is warned about and left out of the DBC text. It
    // uses up no number: T1 after it is expected as LinScheduleTable0.
    const std::string sporadic = "Sporadic_frames {\n  SF: F1;\n}\n";
    // The items must end with a line feed, as the closing brace is appended directly. An address
    // from these attributes is expected as BA_"LinDiagAddress" without a blank, one from
    // Diagnostic_addresses with a blank after BA_; by that the case with both sections tells that
    // the latter was not written.
    auto attributes = [](const std::string& node, const std::string& items) {
        return "Node_attributes {\n  " + node + " {\n" + items + "  }\n}\n";
    };
    // Values that raise no finding, so a warning comes from what a case adds or from the node it
    // names. The product_id case adds the least values that do not fit 15, 16 and 8 bits: 0x8000,
    // 0x10000 and 256.
    const std::string plainAttributes = "    LIN_protocol = 2.0;\n    configured_NAD = 1;\n";
    // The DBC range is the raw range after scaling: 0 * 0.5 + 10 = 10 and 200 * 0.5 + 10 = 110,
    // hence [10|110]. When a case adds the range 201 to 250, the line keeps the values of the
    // first one.
    const std::string encoded
        = "Signal_encoding_types {\n  E {\n    physical_value, 0, 200, 0.5, 10, \"V\";\n  }\n}\n";
    // Through the group G these values reach both signals. The two VAL_ lines are expected as one
    // string, which also fixes their order: Sig2 first, as the group lists it, though its frame
    // has the higher identifier.
    const std::string logical = "Signal_encoding_types {\n  L {\n    logical_value, 0, \"off\";\n    "
                                "logical_value, 1, \"on\";\n  }\n}\n";
    // Without a stated length, bits 5 and 4 of the identifier give it: 0x20 has 10 and 4 bytes,
    // 0x30 has 11 and 8, 17 has 01 and 2. An event frame goes by its frames instead: E1 with 60,
    // whose bits are 11, is expected with the 2 bytes of F1 and F2, and with 0 when it lists none.
    // A byte array needs whole bytes and one initial value for each: 16 bits with three values
    // give one warning, 12 bits with two give both.
    const std::vector<CheckCase> cases = {
        { "frame length from identifier bits 4 and 5",
            withFrame("  F3: 0x20, S1 {\n  }\n  F4: 0x30, S2 {\n  }\n"),
            { "Warning: Frame F3 has no signals.\n" },
            { "BO_ 32 F3: 4 S1\n", "BO_ 48 F4: 8 S2\n", "BO_ 17 F2: 2 M\n" } },
        { "identifier used twice", edited(baseLdf(), "F2: 17, M {", "F2: 16, M {"),
            { "Error: Frame F2 has a non unique id.\n", "DBC is corrupted! No file written!\n" }, {}, 1 },
        { "event frame over frames of two lengths and one publisher",
            edited(withFrame(f3), "Schedule_tables {\n",
                "Event_triggered_frames {\n  E1: 58, F1, F3;\n}\nSchedule_tables {\n"),
            { "Warning: The DLC's of the associated frames in event triggered frame E1 are different.\n",
                "Warning: Event triggered frame E1 includes associated frames with identical publishers.\n" },
            { "BO_ 58 E1: 8 Korvid__XXX\n" }, 0, { "is out of range" } },
        { "event frame with a reserved identifier",
            beforeSchedules("Event_triggered_frames {\n  E1: 60, F1, F2;\n}\n"),
            { "Warning: The ID of event triggered frame E1 is out of range.\n" },
            { "BO_ 60 E1: 2 Korvid__XXX\n" }, 0, { "are different", "identical publishers" } },
        // An event frame's identifier is a frame's on the bus.
        { "event frame of a frame's identifier", beforeSchedules("Event_triggered_frames {\n  E1: 17, F1;\n}\n"),
            { "Error: Event triggered frame E1 has a non unique id.\n", "DBC is corrupted! No file written!\n" }, {},
            1 },
        { "event frame without frames", beforeSchedules("Event_triggered_frames {\n  E1: 58;\n}\n"),
            { "Warning: Event triggered frame E1 has no mapped frames.\n" },
            { "BO_ 58 E1: 0 Korvid__XXX\n" } },
        { "sporadic frame in a schedule table",
            edited(beforeSchedules(sporadic), "  T1 {\n",
                "  T0 {\n    SF delay 10 ms;\n    F1 delay 10 ms;\n    F2 delay 10 ms;\n  }\n  T1 {\n"),
            { "Warning: In schedule table T0 occur frames which are associated with an sporadic frame\n",
                "Warning: No output produced for schedule table T0\n" },
            { "BA_DEF_DEF_  \"LinScheduleTable0_Name\" \"T1\";\n",
                "BA_ \"LinScheduleTable0_1\" BO_ 17 10;\n" },
            0, { "\"T0\"", "LinScheduleTable1" } },
        { "signal without subscribers", edited(baseLdf(), "Sig1: 8, 0, S1, M;", "Sig1: 8, 0, S1;"),
            { "Warning: Signal Sig1 has no subscribers.\n" },
            { " SG_ Sig1 : 0|8@1+ (1,0) [0|0] \"\" Korvid__XXX\n" } },
        { "byte array of three bytes in 16 bits",
            edited(baseLdf(), "  Sig2: 4, 1, M, S1, S2;\n",
                "  Sig2: 4, 1, M, S1, S2;\n  Arr: 16, {1, 2, 3}, S1, M;\n"),
            { "Warning: Signal Arr byte array size differs from number of init values.\n" }, {}, 0,
            { "has wrong byte array size" } },
        { "byte array of 12 bits",
            edited(baseLdf(), "  Sig2: 4, 1, M, S1, S2;\n",
                "  Sig2: 4, 1, M, S1, S2;\n  Arr: 12, {1, 2}, S1, M;\n"),
            { "Warning: Signal Arr has wrong byte array size.\n",
                "Warning: Signal Arr byte array size differs from number of init values.\n" },
            {} },
        { "byte array of two bytes in 16 bits",
            edited(baseLdf(), "  Sig2: 4, 1, M, S1, S2;\n",
                "  Sig2: 4, 1, M, S1, S2;\n  Arr: 16, {1, 2}, S1, M;\n"),
            {}, {}, 0, { "has wrong byte array size", "differs from number of init values" } },
        { "scalar of 17 bits", edited(baseLdf(), "Sig1: 8, 0, S1, M;", "Sig1: 17, 0, S1, M;"),
            { "Warning: Signal Sig1 has wrong scalar size.\n" }, { " SG_ Sig1 : 0|17@1+" } },
        { "signal in two frames", withFrame("  F3: 18, S1 {\n    Sig1, 0;\n  }\n"),
            { "Warning: Signal Sig1 used in several frames \n" }, { "BO_ 18 F3: 2 S1\n SG_ Sig1 : 0|8" } },
        { "node protocol 2.1",
            beforeSchedules(attributes("S1", "    LIN_protocol = \"2.1\";\n    configured_NAD = 1;\n")),
            { "Warning: Node S1: Node protocol version \"2.1\" is neither 1.2, 1.3 nor 2.0. \n" },
            { "BA_\"LinDiagAddress\" BU_ S1 1;\n" } },
        // A name is no number: no value, no range widened to take 0 in.
        { "node protocol of a name",
            beforeSchedules(attributes("S1", "    LIN_protocol = \"ISO17987:2016\";\n    configured_NAD = 1;\n")),
            { "Warning: Node S1: Node protocol version \"ISO17987:2016\" is neither 1.2, 1.3 nor 2.0. \n" },
            { "BA_\"LinDiagAddress\" BU_ S1 1;\n", "BA_DEF_ BU_  \"LinNodeProtocolVersion\" FLOAT 1.2 2;\n" }, 0,
            { "\"LinNodeProtocolVersion\" BU_ S1" } },
        { "protocol and language versions of a name",
            edited(edited(baseLdf(), "LIN_protocol_version = \"2.1\";", "LIN_protocol_version = \"ISO17987:2016\";"),
                "LIN_language_version = \"2.1\";", "LIN_language_version = \"Z 2016\";"),
            { "Warning: The LIN protocol version \"ISO17987:2016\" is no version number: LinProtocolVersion keeps "
              "its default.\n",
                "Warning: The LIN language version \"Z 2016\" is no version number: LinLanguageVersion keeps its "
                "default.\n" },
            { "BA_DEF_DEF_  \"LinProtocolVersion\" 1.1;\n", "BA_DEF_DEF_  \"LinLanguageVersion\" 1.11;\n" }, 0,
            { "BA_ \"LinProtocolVersion\"", "BA_ \"LinLanguageVersion\"" } },
        { "a protocol version past its definition",
            edited(baseLdf(), "LIN_protocol_version = \"2.1\";", "LIN_protocol_version = \"100.0\";"),
            { "Warning: The LIN protocol version \"100.0\" is no version number: LinProtocolVersion keeps its "
              "default.\n" },
            { "BA_ \"LinLanguageVersion\" 2.1;\n" }, 0, { "BA_ \"LinProtocolVersion\"" } },
        { "versions as numbers", baseLdf(), {},
            { "BA_ \"LinProtocolVersion\" 2.1;\n", "BA_ \"LinLanguageVersion\" 2.1;\n" }, 0,
            { "is no version number" } },
        // NAD 1, the least a node may have.
        { "node protocol 2.0", beforeSchedules(attributes("S1", plainAttributes)), {},
            { "BA_ \"LinNodeProtocolVersion\" BU_ S1 2;\n" }, 0, { "neither 1.2", "is out of range" } },
        { "NAD 126, the greatest a node may have",
            beforeSchedules(attributes("S1", "    LIN_protocol = 2.0;\n    configured_NAD = 126;\n")), {},
            { "BA_\"LinDiagAddress\" BU_ S1 126;\n" }, 0, { "is out of range" } },
        { "node protocol of J2602",
            beforeSchedules(
                attributes("S1", "    LIN_protocol = \"J2602_1_1.0\";\n    configured_NAD = 1;\n")),
            {}, { "BA_ \"LinNodeProtocolVersion\" BU_ S1 2;\n" }, 0, { "neither 1.2" } },
        { "NAD out of range",
            beforeSchedules(attributes("S1", "    LIN_protocol = 2.0;\n    configured_NAD = 0;\n")),
            { "Warning: Node S1: The \"LinNAD\" value is out of range.\n" }, {} },
        { "product identifiers out of range",
            beforeSchedules(attributes("S1", plainAttributes + "    product_id = 0x8000, 0x10000, 256;\n")),
            { "Warning: Node S1: The \"LinFunctionId\" value is out of range.\n",
                "Warning: Node S1: The \"LinSupplierId\" value is out of range.\n",
                "Warning: Node S1: The \"LinVariant\" value is out of range.\n" },
            {} },
        { "response error of another node's signal",
            beforeSchedules(attributes("S2", plainAttributes + "    response_error = Sig1;\n")),
            { "Warning: Node S2: The response error signal Sig1 is not a one bit signal. \n",
                "Warning: Node S2: The response error signal Sig1 is not published by the specified node. "
                "\n" },
            {} },
        { "master with node attributes", beforeSchedules(attributes("M", plainAttributes)),
            { "Warning: Node M: The diagnostic node is the master but should be a slave node. \n" }, {} },
        { "diagnostic addresses and node attributes",
            beforeSchedules(attributes("S1", plainAttributes))
                .replace(baseLdf().find("Signals {"), 0, "Diagnostic_addresses {\n  S1: 1;\n}\n"),
            { "Warning: Node Diagnostic Address and Node attributes definitions must not be in one LDF. \n",
                "Warning: The section \"Diagnostic Address Definition\" is included in this LDF file. This "
                "section "
                "is not allowed in LIN 2.x\n" },
            {}, 0, { "BA_ \"LinDiagAddress\" BU_ S1 1;" } },
        { "diagnostic addresses of LIN 1",
            edited(edited(baseLdf(), "Signals {", "Diagnostic_addresses {\n  S1: 1;\n}\nSignals {"),
                "LIN_protocol_version = \"2.1\"", "LIN_protocol_version = \"1.3\""),
            {}, { "BA_ \"LinDiagAddress\" BU_ S1 1;\n" } },
        { "LIN 2 without node attributes",
            edited(baseLdf(), "Frames {", "dynamic_frames {\n  20, 21\n}\nFrames {"),
            { "Warning: The LIN 2.0 mandatory section \"Node Attributes Definition\" is NOT included in this "
              "LDF "
              "file.\n" },
            {} },
        { "one physical range", baseLdf() + encoded + "Signal_representation {\n  E: Sig1;\n}\n", {},
            { " SG_ Sig1 : 0|8@1+ (0.5,10) [10|110] \"V\"   M\n", "VAL_ 16 Sig1  ;\n" } },
        { "two physical ranges",
            baseLdf()
                + edited(
                    encoded, "\"V\";\n", "\"V\";\n    physical_value, 201, 250, 1, 0;\n    ascii_value;\n")
                + "Signal_representation {\n  E: Sig1;\n}\n",
            { "Warning: Several physical_value clauses for  E\n" },
            { " SG_ Sig1 : 0|8@1+ (0.5,10) [10|110] \"V\"   M\n" } },
        { "representation of a signal group",
            baseLdf() + "Signal_groups {\n  G: 16 {\n    Sig2, 8;\n    Sig1, 0;\n  }\n}\n" + logical
                + "Signal_representation {\n  L: G;\n}\n",
            {}, { "VAL_ 17 Sig2 0 \"off\" 1 \"on\"  ;\nVAL_ 16 Sig1 0 \"off\" 1 \"on\"  ;\n" } },
        { "representation of an unknown name",
            baseLdf() + logical + "Signal_representation {\n  L: Nope;\n}\n",
            { "Warning: Referencing undefined \"Signal or group name\" Nope\n" }, {} },
        { "representation by an unknown encoding type",
            edited(
                baseLdf(), "  Sig2: 4, 1, M, S1, S2;\n", "  Sig2: 4, 1, M, S1, S2;\n  Lone: 4, 0, M, S1;\n")
                + "Signal_representation {\n  X: Lone;\n}\n",
            { "Warning  : Cannot retrieve signal enconding type definition X\n" }, {} },
        { "encoding type without clauses", baseLdf() + "Signal_encoding_types {\n  E {\n  }\n}\n",
            { "Warning: Signal Encoding Type E has no defining clauses.\n" }, {} },
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto conversion = ldf_test::convert(c.text);
        // A text that does not parse says nothing about the check pass, so the test ends here and
        // the cases after it are not run.
        ASSERT_EQ(conversion.parseErrors, 0) << conversion.messages;
        EXPECT_EQ(conversion.printResult, c.printResult) << conversion.messages;
        for (const std::string& message : c.messages)
            EXPECT_EQ(occurrences(conversion.messages, message), 1u) << message << "\n"
                                                                     << conversion.messages;
        // A run that refuses to write must leave no DBC text at all. With a result of 0, empty
        // dbcLines ask for nothing.
        if (c.dbcLines.empty() && c.printResult != 0) {
            EXPECT_TRUE(conversion.dbc.empty());
        }
        for (const std::string& line : c.dbcLines)
            EXPECT_NE(conversion.dbc.find(line), std::string::npos) << line;
        // Both outputs are searched, so quotes in a part matter: "T0" with its quotes matches the
        // name attribute of a schedule table, but not the warning, which names T0 without them.
        for (const std::string& part : c.absent) {
            EXPECT_EQ(conversion.messages.find(part), std::string::npos) << part;
            EXPECT_EQ(conversion.dbc.find(part), std::string::npos) << part;
        }
        // Whatever was written, also in cases without expected lines, has to be accepted by the
        // DBC reader. Each text goes into a new database, so no case depends on the one before.
        if (!conversion.dbc.empty()) {
            zorov_test::Db db;
            EXPECT_EQ(db.readText(conversion.dbc), 0) << zorov_test::lastError(1);
        }
    }
}

} // namespace

namespace {

// Findings of the check pass that the grammar lets through: an undefined node of a diagnostic
// address, signal groups next to LIN 2 sections, an event-triggered frame beside its own frames.
TEST(LdfChecks, MoreFindings)
{
    // The section that makes a description count as LIN 2 here. Both signal group cases keep the
    // protocol version 2.1 of the base text; the warning about the group is expected with this
    // section and must be absent without it.
    const std::string nodeAttributes
        = "Node_attributes {\n  S1 {\n    LIN_protocol = 2.0;\n    configured_NAD = 1;\n  }\n}\n";
    const std::string group = "Signal_groups {\n  G: 16 {\n    Sig2, 8;\n    Sig1, 0;\n  }\n}\n";
    // The count of 1 in the first case shows that the undefined node is the whole report, and the
    // absent "%s" that its name was put into the text. T0 gets no output with E1 beside F1 or
    // beside F2, but the association warning needs F1, the frame that E1 stands for.
    const std::vector<CheckCase> cases = {
        { "diagnostic address of an undefined node",
            edited(baseLdf(), "Signals {", "Diagnostic_addresses {\n  SX: 1;\n}\nSignals {"),
            { "Warning: Looking up undefined Symbol: \nReferencing NodeName SX from Diag_addr_def.\n",
                "\tNumber of Warnings\t\t\t\t==\t1\n" },
            {}, 0, { "%s" } },
        { "signal groups in LIN 2", beforeSchedules(nodeAttributes + group),
            { "\nATTENTION: There's no DBC output provided for LIN 2.0 LDF sections! \n",
                "Warning: The section \"Signal Groups\" is included in this LDF file. This section is not "
                "allowed in LIN 2.x\n" },
            {}, 0, { "Node Attributes Definition\" is NOT included" } },
        { "signal groups in LIN 1", beforeSchedules(group), {}, {}, 0, { "\"Signal Groups\" is included" } },
        { "event-triggered frame with its own frame in a schedule table",
            edited(beforeSchedules("Event_triggered_frames {\n  E1: 58, F1;\n}\n"), "  T1 {\n",
                "  T0 {\n    E1 delay 10 ms;\n    F1 delay 10 ms;\n  }\n  T1 {\n"),
            { "Warning: In schedule table T0 occur frames which are associated with an event triggered "
              "frame\n",
                "Warning: No output produced for schedule table T0\n" },
            { "BA_DEF_DEF_  \"LinScheduleTable0_Name\" \"T1\";\n" }, 0,
            { "\"T0\"", "associated with an sporadic frame" } },
        { "event-triggered frame beside other frames",
            edited(beforeSchedules("Event_triggered_frames {\n  E1: 58, F1;\n}\n"), "  T1 {\n",
                "  T0 {\n    E1 delay 10 ms;\n    F2 delay 10 ms;\n  }\n  T1 {\n"),
            { "Warning: No output produced for schedule table T0\n" }, {}, 0,
            { "associated with an event triggered frame" } },
    };
    // The same steps as in the test above, without reading the DBC text back.
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto conversion = ldf_test::convert(c.text);
        ASSERT_EQ(conversion.parseErrors, 0) << conversion.messages;
        EXPECT_EQ(conversion.printResult, c.printResult) << conversion.messages;
        for (const std::string& message : c.messages)
            EXPECT_EQ(occurrences(conversion.messages, message), 1u) << message << "\n"
                                                                     << conversion.messages;
        for (const std::string& line : c.dbcLines)
            EXPECT_NE(conversion.dbc.find(line), std::string::npos) << line;
        for (const std::string& part : c.absent) {
            EXPECT_EQ(conversion.messages.find(part), std::string::npos) << part;
            EXPECT_EQ(conversion.dbc.find(part), std::string::npos) << part;
        }
    }
}

} // namespace

namespace {

// Signals Sig1 and Qwil in frame 16, Sig2 and Zeta in frame 17, Lone in none.
std::string withEncodings(const std::string& sections)
{
    // Lone stays out of the frames and so gets no signal line, which lets a case tell a finding at
    // the representation from one at the signal in its frame.
    std::string text = edited(baseLdf(), "  Sig2: 4, 1, M, S1, S2;\n",
        "  Sig2: 4, 1, M, S1, S2;\n  Zeta: 8, 0, M, S1;\n  Qwil: 8, 0, S2, M;\n  Lone: 4, 0, M, S1;\n");
    // Sig1 fills bits 0 to 7 of the frame, so Qwil starts at 8 and is expected as 8|8.
    text = edited(text, "    Sig1, 0;\n", "    Sig1, 0;\n    Qwil, 8;\n");
    text = edited(text, "    Sig2, 0;\n", "    Sig2, 0;\n    Zeta, 8;\n");
    // The sections go to the end of the file in the order the case gives, which may put
    // representations before the types they name.
    return text + sections;
}

// The lines that begin with a warning.
std::vector<std::string> warningLines(const std::string& messages)
{
    // The search includes the line feed before the word. That skips the summary line, which starts
    // with a tab, and would also miss a warning on the very first line.
    std::vector<std::string> lines;
    // Here at is the line feed itself, so the line starts at at + 1: with feeds at 0 and 11 it is
    // the 10 bytes from 1 to 10. The search goes on from at + 1, so the feed that ends one warning
    // can begin the next.
    for (std::size_t at = messages.find("\nWarning"); at != std::string::npos;
         at = messages.find("\nWarning", at + 1))
        lines.push_back(messages.substr(at + 1, messages.find('\n', at + 1) - at - 1));
    return lines;
}

// Unlike CheckCase it lists the warnings completely, so an extra, missing or swapped one fails.
// There is no field for the result, as 0 is expected of each case.
struct EncodingCase
{
    const char* name;
    std::string sections; ///< after the signals and frames of withEncodings
    std::vector<std::string> warnings; ///< every warning line of the run, in order
    std::vector<std::string> dbcLines; ///< each in the DBC text
    std::vector<std::string> absent = {}; ///< not in the DBC text
};

// Has no line feed, as warningLines cuts it off. Representing one signal that lies in a frame
// gives this warning twice: at the representation and at the signal in its frame.
const char* const kMissing = "Warning  : Cannot retrieve signal enconding type definition Korvid";
// The line of a signal without a physical range. It has two blanks before the receiver where a
// line with a range has three, even if that range has no unit.
const char* const kPlainSig1 = " SG_ Sig1 : 0|8@1+ (1,0) [0|0] \"\"  M\n";

// What the encoding types that representations name give the signal lines and value descriptions,
// read with nodes and as records.
TEST(LdfChecks, EncodingTextsOfRepresentedSignals)
{
    // The VAL_ line keeps this order: 0 "off" 1 "on". A value given without a text is expected
    // with an empty one, as in the markers case.
    const std::string onOff = "    logical_value, 0, \"off\";\n    logical_value, 1, \"on\";\n";
    // Limits are raw value times factor plus offset: 1 and 254 with 0.25 and -3 give -2.75 and
    // 60.5. A type with several ranges warns once for each after the first, used or not: Qwil with
    // two once, Vorn with three twice. Korvid named for Sig1 and Lone makes three warnings, two at
    // the representation and one at Sig1 in its frame. A signal represented twice takes its
    // scaling from the first type but gets a VAL_ line from each.
    const std::vector<EncodingCase> cases = {
        { "one type for signals of two representations",
            "Signal_encoding_types {\n  Vorn {\n" + onOff
                + "    physical_value, 2, 200, 0.5, 10, \"V\";\n  }\n}\n"
                  "Signal_representation {\n  Vorn: Sig1;\n  Vorn: Sig2, Zeta;\n}\n",
            {},
            { " SG_ Sig1 : 0|8@1+ (0.5,10) [11|110] \"V\"   M\n",
                " SG_ Sig2 : 0|4@1+ (0.5,10) [11|110] \"V\"   S1,S2\n",
                " SG_ Zeta : 8|8@1+ (0.5,10) [11|110] \"V\"   S1\n", "VAL_ 16 Sig1 0 \"off\" 1 \"on\"  ;\n",
                "VAL_ 17 Sig2 0 \"off\" 1 \"on\"  ;\n", "VAL_ 17 Zeta 0 \"off\" 1 \"on\"  ;\n" },
            { "VAL_ 16 Qwil" } },
        { "a missing type, at each representation and at the frame signal",
            "Signal_encoding_types {\n  Vorn {\n" + onOff
                + "  }\n}\nSignal_representation {\n  Korvid: Sig1, Lone;\n  Vorn: Qwil;\n}\n",
            { kMissing, kMissing, kMissing }, { kPlainSig1, "VAL_ 16 Qwil 0 \"off\" 1 \"on\"  ;\n" },
            { "VAL_ 16 Sig1" } },
        { "a signal group",
            "Signal_groups {\n  G: 16 {\n    Sig2, 8;\n    Sig1, 0;\n  }\n}\n"
            "Signal_encoding_types {\n  Vorn {\n"
                + onOff
                + "    physical_value, 0, 15, 2, 1, \"A\";\n  }\n}\nSignal_representation {\n  Vorn: G;\n}\n",
            {},
            { " SG_ Sig1 : 0|8@1+ (2,1) [1|31] \"A\"   M\n",
                " SG_ Sig2 : 0|4@1+ (2,1) [1|31] \"A\"   S1,S2\n",
                "VAL_ 17 Sig2 0 \"off\" 1 \"on\"  ;\nVAL_ 16 Sig1 0 \"off\" 1 \"on\"  ;\n" } },
        { "types with several ranges, used and not",
            "Signal_encoding_types {\n  Qwil {\n    logical_value, 0, \"off\";\n"
            "    physical_value, 1, 10, 3, 1, \"K\";\n    physical_value, 11, 20, 2, 0;\n  }\n"
            "  Vorn {\n    physical_value, 0, 100, 1, 0, \"V\";\n    physical_value, 101, 200, 2, 5;\n"
            "    physical_value, 201, 250, 3, 5;\n  }\n"
            "  Zetad {\n    logical_value, 7, \"seven\";\n  }\n}\n"
            "Signal_representation {\n  Qwil: Sig1;\n  Korvid: Zeta;\n}\n",
            { "Warning: Several physical_value clauses for  Qwil",
                "Warning: Several physical_value clauses for  Vorn",
                "Warning: Several physical_value clauses for  Vorn", kMissing, kMissing },
            { " SG_ Sig1 : 0|8@1+ (3,1) [4|31] \"K\"   M\n", "VAL_ 16 Sig1 0 \"off\"  ;\n" },
            { "seven", "\"V\"" } },
        { "a signal named as a type",
            "Signal_encoding_types {\n  Zeta {\n    logical_value, 0, \"zero\";\n"
            "    physical_value, 1, 254, 0.25, -3, \"Zetad\";\n  }\n"
            "  Sig2 {\n    logical_value, 1, \"one\";\n  }\n}\n"
            "Signal_representation {\n  Zeta: Zeta, Sig1;\n  Sig2: Sig2;\n}\n",
            {},
            { " SG_ Zeta : 8|8@1+ (0.25,-3) [-2.75|60.5] \"Zetad\"   S1\n",
                " SG_ Sig1 : 0|8@1+ (0.25,-3) [-2.75|60.5] \"Zetad\"   M\n",
                " SG_ Sig2 : 0|4@1+ (1,0) [0|0] \"\"  S1,S2\n", "VAL_ 17 Zeta 0 \"zero\"  ;\n",
                "VAL_ 16 Sig1 0 \"zero\"  ;\n", "VAL_ 17 Sig2 1 \"one\"  ;\n" } },
        { "a signal represented twice: the first gives its encoding",
            "Signal_encoding_types {\n  Vorn {\n    logical_value, 0, \"off\";\n"
            "    physical_value, 1, 10, 3, 1, \"K\";\n  }\n"
            "  Qwil {\n    logical_value, 5, \"five\";\n    physical_value, 0, 100, 0.1, 0, \"m\";\n  }\n}\n"
            "Signal_representation {\n  Vorn: Sig1, Zeta;\n  Qwil: Zeta, Sig1, Qwil;\n}\n",
            {},
            { " SG_ Sig1 : 0|8@1+ (3,1) [4|31] \"K\"   M\n", " SG_ Zeta : 8|8@1+ (3,1) [4|31] \"K\"   S1\n",
                " SG_ Qwil : 8|8@1+ (0.1,0) [0|10] \"m\"   M\n", "VAL_ 16 Sig1 0 \"off\"  ;\n",
                "VAL_ 16 Sig1 5 \"five\"  ;\n", "VAL_ 17 Zeta 0 \"off\"  ;\n",
                "VAL_ 17 Zeta 5 \"five\"  ;\n" },
            { "\"m\"   S1\n" } },
        { "markers and values without text",
            "Signal_encoding_types {\n  Vorn {\n    ascii_value;\n    logical_value, 0;\n"
            "    logical_value, 1, \"on\";\n    logical_value, 2;\n  }\n"
            "  Qwil {\n    bcd_value;\n    physical_value, 0, 99, 1, 0;\n    logical_value, 100, \"over\";\n "
            " }\n}\n"
            "Signal_representation {\n  Vorn: Sig1;\n  Qwil: Zeta;\n}\n",
            {},
            { "VAL_ 16 Sig1 0 \"\" 1 \"on\" 2 \"\"  ;\n", kPlainSig1,
                " SG_ Zeta : 8|8@1+ (1,0) [0|99] \"\"   S1\n", "VAL_ 17 Zeta 100 \"over\"  ;\n" } },
        { "representations before the types in the file",
            "Signal_representation {\n  Vorn: Sig1;\n}\n"
            "Signal_encoding_types {\n  Vorn {\n    physical_value, 1, 10, 3, 1, \"K\";\n  }\n}\n",
            {}, { " SG_ Sig1 : 0|8@1+ (3,1) [4|31] \"K\"   M\n" } },
    };
    // Both readers must give the same texts and warnings for one table of expectations, so a
    // change to one of them that the other lacks fails here.
    for (int (*parser)(zorov_ldf::ParseContext&) :
        { zorov_ldf::runLdfReader, zorov_ldf::runTreeLessLdfReader }) {
        zorov_ldf::fault::useParser(parser);
        for (const EncodingCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (parser == zorov_ldf::runLdfReader ? ", nodes" : ", records"));
            const auto conversion = ldf_test::convert(withEncodings(c.sections));
            ASSERT_EQ(conversion.parseErrors, 0) << conversion.messages;
            EXPECT_EQ(conversion.printResult, 0) << conversion.messages;
            // Compares the whole list in order, so a warning at the wrong place fails even if its
            // text is expected elsewhere.
            EXPECT_EQ(warningLines(conversion.messages), c.warnings) << conversion.messages;
            // The summary has to agree with the lines: a warning that is written but not counted,
            // or counted twice, fails.
            EXPECT_EQ(occurrences(conversion.messages,
                          "\tNumber of Warnings\t\t\t\t==\t" + std::to_string(c.warnings.size()) + "\n"),
                1u);
            for (const std::string& line : c.dbcLines)
                EXPECT_NE(conversion.dbc.find(line), std::string::npos) << line << conversion.dbc;
            // These texts belong to values that must not reach a signal, such as "seven" of a type
            // that no representation names.
            for (const std::string& part : c.absent)
                EXPECT_EQ(conversion.dbc.find(part), std::string::npos) << part;
        }
    }
    // The choice is held outside this test; without the reset, later tests in the process would
    // still run with the last reader of the loop.
    zorov_ldf::fault::useParser(nullptr);
}

// A run after one with representations starts without them.
TEST(LdfChecks, EncodingTextsEndWithTheirRun)
{
    // Raw 1 to 10 with factor 3 and offset 1 gives [4|31], unlike the [0|0] of the plain line, so
    // a leftover from the first run shows.
    const std::string types = "Signal_encoding_types {\n  Vorn {\n    logical_value, 0, \"off\";\n"
                              "    physical_value, 1, 10, 3, 1, \"K\";\n  }\n}\n";
    const auto first
        = ldf_test::convert(withEncodings(types + "Signal_representation {\n  Vorn: Sig1;\n}\n"));
    // Shows that the encoding was applied at all; without it the checks on the next runs would
    // prove nothing.
    EXPECT_NE(first.dbc.find(" SG_ Sig1 : 0|8@1+ (3,1) [4|31] \"K\"   M\n"), std::string::npos) << first.dbc;
    // The type is there, but no representation names it. A link to Sig1 kept from the first run
    // would bring back the scaling or the VAL_ line.
    const auto second = ldf_test::convert(withEncodings(types));
    EXPECT_NE(second.dbc.find(kPlainSig1), std::string::npos) << second.dbc;
    EXPECT_EQ(second.dbc.find("VAL_ 16 Sig1"), std::string::npos) << second.dbc;
    EXPECT_TRUE(warningLines(second.messages).empty()) << second.messages;
    // The reverse: the representation is there, the type is not. A type kept from an earlier run
    // would be found, and the two warnings, at the representation and at Sig1 in its frame, would
    // be missing.
    const auto third = ldf_test::convert(withEncodings("Signal_representation {\n  Vorn: Sig1;\n}\n"));
    EXPECT_NE(third.dbc.find(kPlainSig1), std::string::npos) << third.dbc;
    EXPECT_EQ(warningLines(third.messages),
        std::vector<std::string>(2, "Warning  : Cannot retrieve signal enconding type definition Vorn"));
}

} // namespace
