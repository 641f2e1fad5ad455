// What the LDF grammar accepts and the exact error of what it refuses: message, kind and line.
#include "ldf_test_support.h"

#include "zorov/ldf/syntax_error.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ldf_test::baseLdf;
using ldf_test::edited;

// A null message means the text must be accepted, and then kind, line and token are not looked at.
// With a message set, kind and line are compared in every case, so a row that left them out would
// expect 0 for both.
struct GrammarCase
{
    // Handed to SCOPED_TRACE, which is how a failed check tells the row it came from.
    const char* name;
    // Owned by the row because the texts are put together at run time by edits; message and token
    // point to literals and need no owner.
    std::string text;
    const char* message; ///< null: accepted
    // In the table 0 is a parse error within a section or header item, or a wrong number of PIDs;
    // 1 is a name that is not unique and 2 one that is not defined; 3 is a reserved identifier
    // next to MasterReq, 4 an event frame over a sporadic one; 5 is a section or header item
    // missing, repeated or out of place; 6 is the J2602 grammar under another language and 7 a
    // sporadic frame in AssignFrameId.
    int kind = 0;
    int line = 0;
    const char* token = nullptr; ///< the token text or near-text of the report, when checked
};

const std::string kNodeAttributes = "Node_attributes {\n" // 21
                                    "  S1 {\n" // 22
                                    "    LIN_protocol = \"2.1\";\n" // 23
                                    "    configured_NAD = 1;\n" // 24
                                    "    product_id = 1, 2, 3;\n" // 25
                                    "    P2_min = 50 ms;\n" // 26
                                    "  }\n"
                                    "}\n";

std::string withNodeAttributes(std::string attributes = kNodeAttributes)
{
    return edited(baseLdf(), "Schedule_tables {\n", attributes + "Schedule_tables {\n");
}

// Frames with a sporadic frame SF (over F1) and an event-triggered frame section given by the test.
std::string withFrameSections(const std::string& sections, const std::string& tables = "")
{
    std::string text = edited(baseLdf(), "Schedule_tables {\n", sections + "Schedule_tables {\n");
    if (!tables.empty())
        text = edited(text, "  T1 {\n", tables + "  T1 {\n");
    return text;
}

// Node attributes right after the nodes, before the signals and frames they name (lines 9 to 19).
std::string withEarlyNodeAttributes(std::string_view from = {}, std::string_view to = {})
{
    // Both Sig1 and F1 are declared further down, so accepting this text takes a look at sections
    // that have not been read yet.
    std::string attributes = "Node_attributes {\n" // 9
                             "  S1 {\n" // 10
                             "    LIN_protocol = \"2.1\";\n" // 11
                             "    configured_NAD = 1;\n" // 12
                             "    product_id = 1, 2, 3;\n" // 13
                             "    response_error = Sig1;\n" // 14
                             "    configurable_frames {\n" // 15
                             "      F1;\n" // 16
                             "    }\n"
                             "  }\n"
                             "}\n";
    // The edit is made on the attributes alone, before they join the file, so the declarations of
    // Sig1 and F1 keep their names and the changed reference is what has no declaration. An empty
    // from means no edit.
    if (!from.empty())
        attributes = edited(attributes, from, to);
    return edited(baseLdf(), "  Slaves: S1, S2;\n}\n", "  Slaves: S1, S2;\n}\n" + attributes);
}

// The schedule tables (with a MasterReq command) before the frames; F2 gets the identifier given (line 23).
std::string scheduleTablesBeforeFrames(const std::string& id)
{
    // MasterReq is in the table whatever identifier is passed, so the identifier of F2 alone
    // decides the result: 17 is accepted and 61 is refused.
    const std::string tables = "Schedule_tables {\n" // 13
                               "  T1 {\n"
                               "    F1 delay 10 ms;\n"
                               "    MasterReq delay 10 ms;\n"
                               "  }\n"
                               "}\n"; // 18
    // The base section is taken out whole, because a section may be given only once and the file
    // would otherwise be refused for that.
    std::string text = edited(baseLdf(), "Schedule_tables {\n  T1 {\n    F1 delay 10 ms;\n    F2 delay 10 ms;\n  }\n}\n", "");
    text = edited(text, "Frames {\n", tables + "Frames {\n");
    return edited(text, "F2: 17, M {", "F2: " + id + ", M {");
}

// The header of an ISO 17987 file: versions, file revision and signal byte order (line 5).
std::string isoHeader(const std::string& text)
{
    std::string iso = edited(text, "LIN_protocol_version = \"2.1\"", "LIN_protocol_version = \"ISO17987:2015\"");
    iso = edited(iso, "LIN_language_version = \"2.1\";\n",
        "LIN_language_version = \"ISO17987:2015\";\nLDF_file_revision = \"14.23.01\";\n");
    return edited(iso, "LIN_speed = 19.2 kbps;\n", "LIN_sig_byte_order_big_endian;\nLIN_speed = 19.2 kbps;\n");
}

std::string diagnosticSignals(int count)
{
    std::string text = "Diagnostic_signals {\n";
    // The running number gives each signal a name of its own, D0 upwards.
    for (int i = 0; i < count; ++i)
        text += "  D" + std::to_string(i) + ": 8, 0;\n";
    return text + "}\n";
}

std::vector<GrammarCase> grammarCases()
{
    // The number rows sit on the limits. 4294967296 is 2 to the power of 32, one more than
    // 0xFFFFFFFF, which still fits an identifier. A delay of 1.0e39 fits a double but not a float,
    // whose largest value is about 3.4e38. 1.0e999 is beyond a double too. The speed is not bound
    // to 32 bits, so 30000000000 is accepted there.
    const std::string base = baseLdf();
    // Used before and after an event frame section. In both orders the refusal of an event frame
    // over SF points to the event frame's line, 25 or 22, and not to the line that declares SF.
    const std::string sporadic = "Sporadic_frames {\n  SF: F1;\n}\n"; // lines 21 to 23
    // Some rows come in pairs that mark a boundary, and changing one affects what the other
    // proves. AssignFrameIdRange takes no PIDs or four, while three and five are refused. The
    // undeclared collision table CT is an error while the file has a table T1, but is accepted
    // once the schedule table section is empty. A sign has to touch its digits, so -5 is read as a
    // number and - 5 is not.
    return {
        { "base file", base, nullptr },
        // Sections in another order than the grammar's, each at most once.
        { "node attributes before signals and frames", withEarlyNodeAttributes(), nullptr },
        { "undefined signal in node attributes before the signals",
            withEarlyNodeAttributes("Sig1", "Sig9"), "Identifier Not Defined", 2, 14, "Sig9" },
        { "undefined frame in node attributes before the frames", withEarlyNodeAttributes("F1;", "F9;"),
            "Identifier Not Defined", 2, 16, "F9" },
        // A quote without its end is one unexpected byte: a section right after it is still later.
        { "a stray quote before the later signals", edited(withEarlyNodeAttributes(), "Signals {", "\"Signals {"),
            "parse error, expecting `TOKEN_Signals' or `TOKEN_Frames' or `TOKEN_Schedule_tables'", 5, 20, "\"" },
        { "schedule tables before frames", scheduleTablesBeforeFrames("17"), nullptr },
        { "reserved identifier declared after the schedule tables", scheduleTablesBeforeFrames("61"),
            "Reserved ID used for non diagnostic frames but diagnostic frames in schedule tables found", 3,
            23, "F2" },
        { "event frame over a sporadic frame declared later",
            withFrameSections("Event_triggered_frames {\n  E1: 58, SF;\n}\n" + sporadic),
            "The ETF is associated with sporadic frames", 4, 22, "SF" },
        { "event frames after the schedule tables with their table",
            base + "Event_triggered_frames {\n  E1: T1, 58, F2;\n}\n", nullptr },
        { "event frames after the schedule tables with an undeclared table",
            base + "Event_triggered_frames {\n  E1: CT, 58, F2;\n}\n", "Identifier Not Defined", 2, 28, "CT" },
        { "section given twice", base + "Signals {\n  Sig3: 1, 0, M;\n}\n",
            "parse error, `TOKEN_Signals' given twice", 5, 27, "Signals" },
        { "no schedule tables",
            edited(base, "Schedule_tables {\n  T1 {\n    F1 delay 10 ms;\n    F2 delay 10 ms;\n  }\n}\n", ""),
            "parse error, expecting `TOKEN_Schedule_tables'", 5, 21 },
        { "no speed", edited(base, "LIN_speed = 19.2 kbps;\n", ""), "parse error, expecting `TOKEN_LIN_speed'", 5,
            4, "Nodes" },
        { "speed given twice", edited(base, "LIN_speed = 19.2 kbps;\n", "LIN_speed = 19.2 kbps;\nLIN_speed = 10 kbps;\n"),
            "parse error, `TOKEN_LIN_speed' given twice", 5, 5 },
        // ISO 17987 header items.
        { "ISO 17987 header", isoHeader(base), nullptr },
        { "byte order given twice",
            edited(isoHeader(base), "LIN_speed", "LIN_sig_byte_order_little_endian;\nLIN_speed"),
            "parse error, `TOKEN_LIN_sig_byte_order_big_endian' or `TOKEN_LIN_sig_byte_order_little_endian' given twice",
            5, 6 },
        // Numbers that do not fit where they stand.
        { "frame identifier beyond 32 bits", edited(base, "F1: 16, S1, 2", "F1: 4294967296, S1, 2"),
            "parse error, number out of range", 0, 14, "4294967296" },
        { "hexadecimal identifier of 32 bits", edited(base, "F1: 16, S1, 2", "F1: 0xFFFFFFFF, S1, 2"), nullptr },
        { "hexadecimal identifier beyond 32 bits", edited(base, "F1: 16, S1, 2", "F1: 0x100000000, S1, 2"),
            "parse error, number out of range", 0, 14, "0x100000000" },
        { "speed beyond the double range", edited(base, "LIN_speed = 19.2 kbps;", "LIN_speed = 1.0e999 kbps;"),
            "parse error, number out of range", 0, 4, "1.0e999" },
        { "speed as an integer beyond 32 bits", edited(base, "LIN_speed = 19.2 kbps;", "LIN_speed = 30000000000 kbps;"),
            nullptr },
        { "delay beyond single precision", edited(base, "F1 delay 10 ms;", "F1 delay 1.0e39 ms;"),
            "parse error, number out of range", 0, 23, "1.0e39" },
        { "version beyond the double range",
            edited(base, "LIN_protocol_version = \"2.1\"", "LIN_protocol_version = 1.0e999"),
            "parse error, number out of range", 0, 2, "1.0e999" },
        { "protocol version as real",
            edited(base, "LIN_protocol_version = \"2.1\"", "LIN_protocol_version = 2.0"), nullptr },
        { "protocol version as integer",
            edited(base, "LIN_protocol_version = \"2.1\"", "LIN_protocol_version = 2"),
            "parse error, expecting `TOKEN_real' or `TOKEN_char_string'", 0, 2, "2" },
        { "empty file", "", "parse error, expecting `TOKEN_LIN_description_file'", 5, 1 },
        { "speed before the versions", "LIN_description_file;\nLIN_speed = 19.2 kbps;\n",
            "parse error, expecting `TOKEN_LIN_protocol_version'", 5, 2, "LIN_speed" },
        { "number glued to ms", edited(base, "F1 delay 10 ms;", "F1 delay 10ms;"), nullptr },
        { "number glued to kbps", edited(base, "LIN_speed = 19.2 kbps;", "LIN_speed = 19kbps;"), nullptr },
        { "real glued to ms", edited(base, "F1 delay 10 ms;", "F1 delay 10.0ms;"), nullptr },
        { "hexadecimal identifier", edited(base, "F1: 16, S1, 2", "F1: 0x10, S1, 2"), nullptr },
        { "P2_min after product_id", withNodeAttributes(), nullptr },
        { "P2_min before product_id",
            withNodeAttributes(edited(kNodeAttributes, "    product_id = 1, 2, 3;\n    P2_min = 50 ms;\n",
                "    P2_min = 50 ms;\n    product_id = 1, 2, 3;\n")),
            "parse error, expecting `TOKEN_RBrace'", 0, 26, "product_id" },
        { "node attributes twice for a node",
            withNodeAttributes(edited(kNodeAttributes, "  }\n}\n",
                "  }\n  S1 {\n    LIN_protocol = \"2.1\";\n    configured_NAD = 2;\n  }\n}\n")),
            "Identifier Not Unique", 1, 28, "S1" },
        { "master also a slave", edited(base, "Slaves: S1, S2;", "Slaves: S1, M;"), "Identifier Not Unique",
            1, 7, "M" },
        { "signal declared twice", edited(base, "Sig2: 4, 1, M, S1, S2;", "Sig1: 4, 1, M, S1, S2;"),
            "Identifier Not Unique", 1, 11, "Sig1" },
        { "undefined publisher", edited(base, "Sig1: 8, 0, S1, M;", "Sig1: 8, 0, S9, M;"),
            "Identifier Not Defined", 2, 10, "S9" },
        { "brace where the semicolon belongs",
            edited(base, "Sig2: 4, 1, M, S1, S2;", "Sig2: 4, 1, M, S1, S2}"),
            "parse error, expecting `TOKEN_Semis'", 0, 11, "}" },
        { "sign apart from its digits", edited(base, "Sig1: 8, 0, S1, M;", "Sig1: 8, - 5, S1, M;"),
            "parse error, expecting `TOKEN_integer' or `TOKEN_LBrace'", 0, 10, "-" },
        { "sign with its digits", edited(base, "Sig1: 8, 0, S1, M;", "Sig1: 8, -5, S1, M;"), nullptr },
        { "no signal", edited(base, "  Sig1: 8, 0, S1, M;\n  Sig2: 4, 1, M, S1, S2;\n", ""),
            "parse error, expecting `TOKEN_identifier'", 0, 10, "}" },
        { "no frame",
            edited(base, "  F1: 16, S1, 2 {\n    Sig1, 0;\n  }\n  F2: 17, M {\n    Sig2, 0;\n  }\n", ""),
            "parse error, expecting `TOKEN_identifier'", 0, 14, "}" },
        { "signal and frame of one name",
            edited(
                edited(base, "  F1: 16, S1, 2 {", "  Sig1: 16, S1, 2 {"), "    F1 delay", "    Sig1 delay"),
            nullptr },
        { "sixteen diagnostic signals", edited(base, "Frames {\n", diagnosticSignals(16) + "Frames {\n"),
            nullptr },
        { "fifteen diagnostic signals", edited(base, "Frames {\n", diagnosticSignals(15) + "Frames {\n"),
            "parse error, expecting `TOKEN_identifier'", 0, 29, "}" },
        { "empty schedule table section",
            edited(base, "  T1 {\n    F1 delay 10 ms;\n    F2 delay 10 ms;\n  }\n", ""), nullptr },
        { "empty signal group section", base + "Signal_groups {\n}\n", nullptr },
        { "J2602 frame factors with language 2.1",
            edited(base, "Master: M, 5 ms, 0.1 ms;", "Master: M, 5 ms, 0.1 ms, 24 bits;"),
            "LDF J2602 Grammar and language Version do not match", 6, 6, "2.1" },
        { "J2602 frame factors with the J2602 language",
            edited(edited(base, "Master: M, 5 ms, 0.1 ms;", "Master: M, 5 ms, 0.1 ms, 24 bits, 30 %;"),
                "LIN_language_version = \"2.1\"", "LIN_language_version = \"J2602_3_1.0\""),
            nullptr },
        { "reserved identifier and MasterReq",
            edited(edited(base, "F2: 17, M {", "F2: 61, M {"), "    F2 delay 10 ms;\n",
                "    F2 delay 10 ms;\n    MasterReq delay 10 ms;\n"),
            "Reserved ID used for non diagnostic frames but diagnostic frames in schedule tables found", 3,
            17, "F2" },
        { "MasterReq without reserved identifier",
            edited(base, "    F2 delay 10 ms;\n", "    F2 delay 10 ms;\n    MasterReq delay 10 ms;\n"),
            nullptr },
        { "AssignFrameIdRange without PIDs",
            edited(base, "    F1 delay 10 ms;\n", "    AssignFrameIdRange {S1, 0} delay 10 ms;\n"), nullptr },
        { "AssignFrameIdRange with four PIDs",
            edited(
                base, "    F1 delay 10 ms;\n", "    AssignFrameIdRange {S1, 0, 1, 2, 3, 4} delay 10 ms;\n"),
            nullptr },
        { "AssignFrameIdRange with three PIDs",
            edited(base, "    F1 delay 10 ms;\n", "    AssignFrameIdRange {S1, 0, 1, 2, 3} delay 10 ms;\n"),
            "There have to be four pids", 0, 23, "Wrong number of PIDs" },
        { "AssignFrameIdRange with five PIDs",
            edited(base, "    F1 delay 10 ms;\n",
                "    AssignFrameIdRange {S1, 0, 1, 2, 3, 4, 5} delay 10 ms;\n"),
            "There have to be four pids", 0, 23, "Wrong number of PIDs" },
        { "event frame after sporadic frames",
            withFrameSections(sporadic + "Event_triggered_frames {\n  E1: 58, F2;\n}\n"), nullptr },
        { "sporadic frames after event frames",
            withFrameSections("Event_triggered_frames {\n  E1: 58, F2;\n}\n" + sporadic), nullptr },
        { "event frame over a sporadic frame",
            withFrameSections(sporadic + "Event_triggered_frames {\n  E1: 58, SF;\n}\n"),
            "The ETF is associated with sporadic frames", 4, 25, "SF" },
        { "sporadic frame in AssignFrameId",
            withFrameSections(sporadic, "  C1 {\n    AssignFrameId {S1, SF} delay 10 ms;\n  }\n"),
            "Sporadic Frame in Assign ID Command", 7, 26, "SF" },
        { "undeclared collision table", withFrameSections("Event_triggered_frames {\n  E1: CT, 58, F2;\n}\n"),
            "Identifier Not Defined", 2, 22, "CT" },
        { "undeclared collision table without tables",
            edited(withFrameSections("Event_triggered_frames {\n  E1: CT, 58, F2;\n}\n"),
                "  T1 {\n    F1 delay 10 ms;\n    F2 delay 10 ms;\n  }\n", ""),
            nullptr },
        { "collision table declared later",
            withFrameSections(
                "Event_triggered_frames {\n  E1: CT, 58, F2;\n}\n", "  CT {\n    F2 delay 5 ms;\n  }\n"),
            nullptr },
        { "text after the file", base + "junk\n", "parse error, expecting `$'", 5, 27, "junk" },
        { "unexpected character", edited(base, "Sig1: 8, 0, S1, M;", "Sig1: 8, 0, S1, M#;"),
            "parse error, expecting `TOKEN_Semis'", 0, 10, "#" },
    };
}

TEST(LdfGrammar, AcceptedAndRefusedFiles)
{
    // All rows run in one test; a failed EXPECT goes on to the next check, a failed ASSERT ends
    // the test and leaves the remaining rows unchecked.
    for (const GrammarCase& c : grammarCases()) {
        SCOPED_TRACE(c.name);
        const ldf_test::Parsed parsed = ldf_test::parseRecorded(c.text);
        // An accepted text must leave no report at all, not just a zero error count.
        if (!c.message) {
            EXPECT_EQ(parsed.errors, 0);
            // The streamed part is evaluated only when the expectation fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(parsed.reports.empty()) << parsed.reports.front().text;
            continue;
        }
        // Exactly one error: a refused text must not bring follow-up reports after the first.
        EXPECT_EQ(parsed.errors, 1);
        // Has to be an ASSERT, since the lines below index the first report.
        ASSERT_EQ(parsed.reports.size(), 1u);
        EXPECT_EQ(parsed.reports[0].text, c.message);
        EXPECT_EQ(parsed.reports[0].kind, c.kind);
        EXPECT_EQ(parsed.reports[0].line, c.line);
        // Rows without a token leave it open, such as those whose error is at the end of the text.
        if (c.token) {
            EXPECT_EQ(parsed.reports[0].token, c.token);
        }
    }
}

TEST(LdfGrammar, ProtocolVersionAsRealBecomesItsText)
{
    // The value is the text expected in the DBC output, not a number, so 2.0 and 2 are different
    // results here.
    struct Case
    {
        const char* written;
        const char* value;
    };
    // The last case ends in a bare point: 2. has to come out as 2.0, with a digit after the point.
    for (const Case& c :
        { Case { "2.0", "2.0" }, Case { "2.1", "2.1" }, Case { "1.3", "1.3" }, Case { "2.", "2.0" } }) {
        SCOPED_TRACE(c.written);
        // The version is inserted without quotes, which makes it a real for the grammar and not a
        // string.
        const auto conversion = ldf_test::convert(edited(
            baseLdf(), "LIN_protocol_version = \"2.1\"", std::string("LIN_protocol_version = ") + c.written));
        // The output is searched only after a parse without errors; otherwise the missing
        // attribute would hide the real cause.
        ASSERT_EQ(conversion.parseErrors, 0);
        // The blank before the value and the semicolon after it are part of the search, so the
        // whole value has to match: 2.0 is not found in 2.01.
        EXPECT_NE(conversion.dbc.find(std::string("BA_ \"LinProtocolVersion\" ") + c.value + ";\n"),
            std::string::npos);
    }
}

// A quoted version that is no number: a J2602 text stands for version 2, any other text for the
// number it begins with.
TEST(LdfGrammar, ProtocolVersionTextBecomesItsNumber)
{
    struct Case
    {
        // Holds the quotes as well, since it is put into the file as it stands.
        const char* written;
        const char* value;
    };
    // Both J2602 texts give 2 although the first also contains 1_1.0, so its digits are not what
    // counts. 2.1a is cut after the number it begins with and gives 2.1.
    for (const Case& c : { Case { "\"J2602_1_1.0\"", "2" }, Case { "\"SAE_J2602\"", "2" },
             Case { "\"2.1a\"", "2.1" }, Case { "\"2.2\"", "2.2" } }) {
        SCOPED_TRACE(c.written);
        const auto conversion = ldf_test::convert(edited(
            baseLdf(), "LIN_protocol_version = \"2.1\"", std::string("LIN_protocol_version = ") + c.written));
        ASSERT_EQ(conversion.parseErrors, 0);
        // The closing semicolon matters most for the value 2, which would otherwise also be found
        // at the start of 2.1.
        EXPECT_NE(conversion.dbc.find(std::string("BA_ \"LinProtocolVersion\" ") + c.value + ";\n"),
            std::string::npos);
    }
}

// The result declares count + 2 signals, as Sig1 and Sig2 stay. The added ones are in no frame,
// which the grammar accepts.
std::string withSignals(int count)
{
    std::string signals;
    // Distinct names are needed, because a signal declared twice is refused as not unique and the
    // size of the list would no longer be what is tested.
    for (int i = 0; i < count; ++i)
        signals += "  X" + std::to_string(i) + ": 1, 0, S1, M;\n";
    return edited(baseLdf(), "  Sig1: 8, 0, S1, M;\n", "  Sig1: 8, 0, S1, M;\n" + signals);
}

// Every list is built on the parser's stacks: a file whose list does not fit them is refused as too
// large, not for a wrong reason.
TEST(LdfGrammar, AListBeyondTheStackLimitIsAFileTooLarge)
{
    // The depth is a setting outside this test, so it is put back by a destructor, which also runs
    // when the ASSERT below leaves the test early. A limit of 10000 left in place would make
    // LargeFilesRead fail with its 30000 signals.
    struct Limit
    {
        Limit() { zorov_ldf::fault::setParserMaxDepth(10000); }
        ~Limit() { zorov_ldf::fault::setParserMaxDepth(0); }
    } limit;
    // 9002 signals stay under the limit of 10000, which shows that the limit as such does not
    // refuse long lists.
    const auto fits = ldf_test::parseRecorded(withSignals(9000));
    EXPECT_EQ(fits.errors, 0);
    // 10002 signals are more than the 10000 entries allowed, even before counting what the parser
    // holds below the list.
    const auto deep = ldf_test::parseRecorded(withSignals(10000));
    EXPECT_EQ(deep.errors, 1);
    ASSERT_EQ(deep.reports.size(), 1u);
    EXPECT_EQ(deep.reports[0].text, "parser stack overflow");
    // The token field carries an explanation here and not a piece of the file. The line is left
    // unchecked.
    EXPECT_EQ(deep.reports[0].token, "The file is too large for the parser");
    EXPECT_EQ(deep.reports[0].kind, 0);
}

// Files with tens of thousands of definitions read.
TEST(LdfGrammar, LargeFilesRead)
{
    // Three times the limit of the test before, so this runs with that limit lifted.
    const auto large = ldf_test::parseRecorded(withSignals(30000));
    EXPECT_EQ(large.errors, 0);
    EXPECT_TRUE(large.reports.empty()) << large.reports.front().text;
}

} // namespace

// A name may be used before the section that declares it; the section is looked for outside
// comments, so a section name in a comment declares nothing.
TEST(LdfGrammar, NamesOfALaterSectionOutsideComments)
{
    const std::string base = ldf_test::baseLdf();
    // The three offsets have to be found and to rise in this order, since the lengths below are
    // their differences. A base file with its sections in another order would break the pieces,
    // not just the cases.
    const std::size_t signalsAt = base.find("Signals {");
    const std::size_t framesAt = base.find("Frames {");
    const std::size_t schedulesAt = base.find("Schedule_tables {");
    // Everything up to the signals: the header and the nodes. Head, signals, frames and tail
    // joined in that order give the base file again.
    const std::string head = base.substr(0, signalsAt);
    const std::string signals = base.substr(signalsAt, framesAt - signalsAt);
    const std::string frames = base.substr(framesAt, schedulesAt - framesAt);
    const std::string tail = base.substr(schedulesAt);
    // The comment cases test both directions: a section name in a comment must not count as the
    // section, and a comment must not hide a real one. After the empty block comment, a search for
    // its end that started too late would run over the Signals section; the case ending in a line
    // comment has no newline to close it.
    const struct
    {
        const char* name;
        std::string text;
        int errors;
    } cases[] = {
        { "signals after the frames", head + frames + signals + tail, 0 },
        { "line comment naming the section first", head + "// Signals\n" + frames + signals + tail, 0 },
        { "block comment naming the section first", head + "/* Signals */\n" + frames + signals + tail, 0 },
        { "empty block comment first", head + "/**/" + frames + signals + tail, 0 },
        { "section right after a block comment", head + frames + "/* x */" + signals + tail, 0 },
        { "line comment at the very end", head + frames + signals + tail + "// end", 0 },
        { "no signals section", head + frames + tail, 1 },
        { "the section only in a line comment", head + "// Signals\n" + frames + tail, 1 },
        { "the section only in a block comment", head + frames + "/* Signals {\n} */\n" + tail, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the number of errors is compared, so these cases do not fix which message a missing
        // section gives.
        EXPECT_EQ(ldf_test::parseRecorded(c.text).errors, c.errors);
    }
}
