// Two readers of LDF text against each other: every input is read both ways, and everything a run
// gives is compared: the error count, the DBC text, the message log, each error report (text, line,
// token, kind) and the calls a database import receives. The reader against the table-driven parser
// it replaced compares the parse trees too; the tree-less reader against the reader compares only
// what a user sees, as it makes no tree where it can.
#include "import_recording.h"
#include "ldf_test_support.h"
#include "reference_parser.h"

#include "zorov/ldf/converter.h"
#include "zorov/ldf/internal/converter_internal.h"
#include "zorov/ldf/internal/ldf_reader.h"
#include "zorov/ldf/internal/ldf_scanner.h"
#include "zorov/ldf/internal/write_interface.h"
#include "zorov/ldf/syntax_error.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace zorov_ldf;

class TextSink final : public OutputSink
{
public:
    void write(const std::string& part) override { text += part; }
    std::string text;
};

struct Outcome
{
    int errors = 0;
    std::string tree;
    int printed = -1;
    std::string dbc;
    std::string messages;
    int recordedErrors = 0;
    std::vector<ldf_test::Report> reports;
    ldf_test::ImportRun import;
    std::vector<int> results; ///< what the parser returned, run by run
    bool tableRecords = false; ///< the schedule tables were read as records
    bool encodingRecords = false; ///< the encoding types were read as records
    bool signalRecords = false; ///< the signals were read as records
    bool representationRecords = false; ///< the representations were read as records
};

// The parser of the current comparison, and what it returned in each run; with a count, the
// scanner fails for want of memory at that token value of each run.
int (*gParser)(ParseContext&) = nullptr;
std::vector<int> gResults;
int gFailAfter = 0;

int recordedParser(ParseContext& context)
{
    fault::failScannerAfter(gFailAfter);
    gResults.push_back(gParser(context));
    fault::failScannerAfter(0);
    return gResults.back();
}

// A run from a file (so that error reports carry the source lines), a run with a recording
// database writer and one as the database import makes it, all with parser.
Outcome readWith(int (*parser)(ParseContext&), const fs::path& path, std::string_view text, bool tree)
{
    gParser = parser;
    gResults.clear();
    fault::useParser(recordedParser);
    Outcome outcome;
    outcome.errors = ParseFile(path.c_str());
    outcome.tableRecords = runState().root && runState().root->scheduleRecords;
    outcome.encodingRecords = runState().root && runState().root->encodingRecords;
    outcome.signalRecords = runState().root && runState().root->signalRecords;
    outcome.representationRecords = runState().root && runState().root->representationRecords;
    if (tree)
        outcome.tree = PrintParseTree();
    if (outcome.errors == 0) {
        TextSink sink;
        outcome.printed = PrintDBToSink(&sink, "Korvid");
        outcome.dbc = sink.text;
    }
    outcome.messages = RunMessages();
    cleanupRun();
    const ldf_test::Parsed recorded = ldf_test::parseRecorded(text);
    outcome.recordedErrors = recorded.errors;
    outcome.reports = recorded.reports;
    outcome.import = ldf_test::importText(std::string(text));
    outcome.results = gResults;
    fault::useParser(nullptr);
    return outcome;
}

// The two readers of a comparison; the first is the one whose results are known good.
struct ReaderPair
{
    const char* name;
    int (*first)(ParseContext&);
    int (*second)(ParseContext&);
    bool compareTrees;
};

class ReaderEquality : public ::testing::TestWithParam<ReaderPair>
{
protected:
    void SetUp() override
    {
        SetErrorLogs(false);
        folder = fs::temp_directory_path() / ("ldf_reader_equality_" + std::to_string(getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        SetErrorLogs(true);
        fs::remove_all(folder);
    }

    // Reads text both ways; true when every part of the outcome is the same.
    bool same(const std::string& text)
    {
        const fs::path path = folder / "input.ldf";
        qor::testing::writeFile(path, text);
        const ReaderPair& pair = GetParam();
        const Outcome reference = readWith(pair.first, path, text, pair.compareTrees);
        const Outcome reader = readWith(pair.second, path, text, pair.compareTrees);
        ++compared;
        if (reader.tableRecords)
            ++withRecords;
        if (reader.encodingRecords)
            ++withEncodingRecords;
        if (reader.signalRecords)
            ++withSignalRecords;
        if (reader.representationRecords)
            ++withRepresentationRecords;
        if (reference.errors != 0)
            ++refused;
        if (std::find(reference.results.begin(), reference.results.end(), 2) != reference.results.end())
            ++tooLarge;
        bool equal = true;
        auto check = [&](bool holds, const char* what) {
            if (!holds) {
                ADD_FAILURE() << what << " differs for input:\n" << text;
                equal = false;
            }
        };
        check(reader.errors == reference.errors, "the error count");
        check(reader.tree == reference.tree, "the parse tree");
        check(reader.printed == reference.printed, "the print result");
        check(reader.dbc == reference.dbc, "the DBC text");
        EXPECT_EQ(reader.messages, reference.messages);
        check(reader.messages == reference.messages, "the message log");
        check(reader.recordedErrors == reference.recordedErrors, "the recorded error count");
        check(reader.results == reference.results, "the parser's result");
        check(reader.import.parseErrors == reference.import.parseErrors
                && reader.import.printResult == reference.import.printResult,
            "the import's results");
        EXPECT_EQ(reader.import.calls, reference.import.calls);
        check(reader.import.calls == reference.import.calls, "the import's calls");
        check(reader.reports.size() == reference.reports.size(), "the number of reports");
        for (std::size_t i = 0; i < std::min(reader.reports.size(), reference.reports.size()); ++i) {
            const ldf_test::Report& a = reader.reports[i];
            const ldf_test::Report& b = reference.reports[i];
            EXPECT_EQ(a.text, b.text);
            EXPECT_EQ(a.line, b.line) << a.text;
            EXPECT_EQ(a.token, b.token) << a.text;
            EXPECT_EQ(a.kind, b.kind) << a.text;
            check(a.text == b.text && a.line == b.line && a.token == b.token && a.kind == b.kind, "a report");
        }
        return equal;
    }

    fs::path folder;
    int compared = 0;
    int refused = 0;
    int tooLarge = 0;
    int withRecords = 0; ///< inputs the second reader read with schedule table records
    int withEncodingRecords = 0; ///< and with encoding type records
    int withSignalRecords = 0; ///< and with signal records
    int withRepresentationRecords = 0; ///< and with representation records
};

std::vector<fs::path> ldfFiles()
{
    std::vector<fs::path> files;
    for (const fs::path& root :
        { fs::path(QOR_SHARED_TESTDATA) / "ldf", fs::path(QOR_SOURCE_DIR) / "zorov/lin/tests/data",
            fs::path(QOR_SOURCE_DIR) / "zorov/ldf/tests/data" }) {
        if (!fs::is_directory(root))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (entry.is_regular_file() && entry.path().extension() == ".ldf")
                files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// A file with every construct of the grammar, with count signals and frames; with j2602 the items
// of that protocol too.
std::string everyConstruct(int count, bool j2602 = false)
{
    std::string text = std::string("LIN_description_file;\n")
        + (j2602 ? "LIN_protocol_version = \"J2602_1_1.0\";\n"
                   "LIN_language_version = \"J2602_3_1.0\";\n"
                 : "LIN_protocol_version = \"2.1\";\n"
                   "LIN_language_version = \"2.1\";\n")
        + "LIN_speed = 19.2 kbps;\n"
          "Channel_name = \"Body\";\n"
        + (j2602 ? "LIN_sig_byte_order_little_endian;\n"
                 : "LDF_file_revision = \"1.2\";\n"
                   "LIN_sig_byte_order_big_endian;\n")
        + "Nodes {\n"
        + (j2602 ? "  Master: M, 5 ms, 0.1 ms, 48 bits, 40 %;\n" : "  Master: M, 5 ms, 0.1 ms;\n")
        + "  Slaves: S0, S1, S2;\n"
          "}\n"
          "composite {\n"
          "  configuration C1 {\n"
          "    S2 { L1, L2 }\n"
          "  }\n"
          "}\n"
          "Signals {\n";
    for (int i = 0; i < count; ++i) {
        text += "  Sig" + std::to_string(i) + ": 8, " + std::to_string(i % 7) + ", S" + std::to_string(i % 2)
            + ", M" + (i % 3 == 0 ? ", S2" : "") + ";\n";
    }
    text += "  Arr: 16, {1, 0x2}, M, S0, S1;\n"
            "  RespErr: 1, 0, S0, M;\n"
            "  RespErr2: 1, 0, S1, M;\n"
            "}\n"
            "Diagnostic_signals {\n";
    for (const char* frame : { "MasterReqB", "SlaveRespB" }) {
        for (int i = 0; i < 8; ++i)
            text += "  " + std::string(frame) + std::to_string(i) + ": 8, 0;\n";
    }
    text += "}\n"
            "Frames {\n";
    for (int i = 0; i < count; ++i) {
        text += "  F" + std::to_string(i) + ": " + std::to_string(i % 50) + ", S" + std::to_string(i % 2)
            + ", 1 {\n" + "    Sig" + std::to_string(i) + ", 0;\n  }\n";
    }
    text += "  FArr: 55, M {\n    Arr, 0;\n  }\n"
            "  FEmpty: 56, M, 8 {\n  }\n"
            "}\n"
            "Sporadic_frames {\n"
            "  SP1: F0, FArr;\n"
            "}\n"
            "Event_triggered_frames {\n"
            "  ET1: 58, FArr, F0;\n"
            "  ET2: Coll, 59;\n"
            "}\n"
            "Diagnostic_frames {\n"
            "  MasterReq: 0x3c {\n";
    for (int i = 0; i < 8; ++i)
        text += "    MasterReqB" + std::to_string(i) + ", " + std::to_string(8 * i) + ";\n";
    text += "  }\n"
            "  SlaveResp: 0x3d {\n";
    for (int i = 0; i < 8; ++i)
        text += "    SlaveRespB" + std::to_string(i) + ", " + std::to_string(8 * i) + ";\n";
    text += "  }\n"
            "}\n"
            "Node_attributes {\n"
            "  S0 {\n"
            "    LIN_protocol = \"2.1\";\n"
            "    configured_NAD = 0x1;\n"
            "    initial_NAD = 0x2;\n"
            "    product_id = 0x1e, 0x1, 2;\n"
            "    response_error = RespErr;\n"
            "    fault_state_signals = Sig0, RespErr;\n"
            "    P2_min = 50 ms;\n"
            "    ST_min = 0 ms;\n"
            "    N_As_timeout = 1000 ms;\n"
            "    N_Cr_timeout = 1000 ms;\n"
            "    configurable_frames {\n"
            "      F0;\n"
            "      FArr = 0x10;\n"
            "    }\n";
    if (j2602)
        text += "    response_tolerance = 38 %;\n"
                "    wakeup_time = 50 ms;\n"
                "    poweron_time = 60 ms;\n";
    text += "  }\n"
            "  S1 {\n"
            "    LIN_protocol = 2.1;\n"
            "    configured_NAD = 3;\n"
            "    product_id = 0x1e, 0x2;\n"
            "  }\n"
            "}\n"
            "Schedule_tables {\n"
            "  Coll {\n"
            "    F0 delay 10 ms;\n"
            "  }\n"
            "  T1 {\n";
    for (int i = 0; i < count; ++i)
        text += "    F" + std::to_string(i) + " delay " + std::to_string(5 + i % 10) + " ms;\n";
    text += "    MasterReq delay 10 ms;\n"
            "    SlaveResp delay 10.5 ms;\n"
            "    AssignNAD { S0 } delay 10 ms;\n"
            "    AssignNAD { 1, 0x1e, 1, 2 } delay 10 ms;\n"
            "    AssignFrameId { S0, F0 } delay 10 ms;\n"
            "    UnassignFrameId { S0, FArr } delay 10 ms;\n"
            "    FreeFormat { 1, 2, 3, 4, 5, 6, 7, 8 } delay 10 ms;\n"
            "    SaveConfiguration { S0 } delay 10 ms;\n"
            "    ConditionalChangeNAD { 1, 2, 3, 4, 5, 6 } delay 10 ms;\n"
            "    DataDump { S0, 1, 2, 3, 4, 5 } delay 10 ms;\n"
            "    AssignFrameIdRange { S0, 0 } delay 10 ms;\n"
            "    AssignFrameIdRange { S0, 0, 1, 2, 3, 4 } delay 10 ms;\n"
            "  }\n"
            "  Empty {\n"
            "  }\n"
            "}\n"
            "Signal_groups {\n"
            "  G1: 16 {\n"
            "    Sig0, 0;\n"
            "    RespErr, 8;\n"
            "  }\n"
            "  G2: 8 {\n"
            "  }\n"
            "}\n"
            "Signal_encoding_types {\n"
            "  Enc1 {\n"
            "    logical_value, 0, \"off\";\n"
            "    logical_value, 1;\n"
            "    physical_value, 2, 254, 0.5, -10, \"V\";\n"
            "    physical_value, 255, 255, 1, 0;\n"
            "  }\n"
            "  Enc2 {\n"
            "    bcd_value;\n"
            "  }\n"
            "  Enc3 {\n"
            "    ascii_value;\n"
            "  }\n"
            "  Enc4 {\n"
            "  }\n"
            "}\n"
            "Signal_representation {\n"
            "  Enc1: Sig0, RespErr;\n"
            "  Enc2: RespErr2;\n"
            "}\n";
    return text;
}

// The tokens of text: where each starts and ends.
struct Span
{
    std::size_t start;
    std::size_t end;
};
std::vector<Span> tokens(const std::string& text)
{
    std::vector<Span> spans;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        if (c == '"') {
            end = text.find('"', i + 1);
            end = end == std::string::npos ? text.size() : end + 1;
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-') {
            while (end < text.size()
                && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'
                    || text[end] == '.'))
                ++end;
        }
        spans.push_back({ i, end });
        i = end;
    }
    return spans;
}

// Each token on a line of its own: a report at the wrong token then shows in its line.
std::string spread(const std::string& text)
{
    std::string lines;
    for (const Span& token : tokens(text))
        lines += text.substr(token.start, token.end - token.start) + "\n";
    return lines;
}

TEST_P(ReaderEquality, EveryLdfFileOfTheRepository)
{
    const std::vector<fs::path> files = ldfFiles();
    ASSERT_GE(files.size(), 10u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        EXPECT_TRUE(same(qor::testing::readFile(file)));
    }
    // The tree-less reader reads the tables, encoding types, signals and representations of the
    // files that have them as records.
    if (!GetParam().compareTrees) {
        EXPECT_GT(withRecords, 10);
        EXPECT_GT(withEncodingRecords, 5);
        EXPECT_GT(withSignalRecords, 10);
        EXPECT_GT(withRepresentationRecords, 5);
    }
}

TEST_P(ReaderEquality, GeneratedFiles)
{
    for (const int count : { 1, 40, 3000 }) {
        SCOPED_TRACE(count);
        EXPECT_TRUE(same(everyConstruct(count)));
        EXPECT_TRUE(same(everyConstruct(count, true)));
    }
    EXPECT_EQ(refused, 0);
    if (!GetParam().compareTrees) {
        EXPECT_EQ(withRecords, compared);
        EXPECT_EQ(withEncodingRecords, compared);
        EXPECT_EQ(withSignalRecords, compared);
        EXPECT_EQ(withRepresentationRecords, compared);
    }
}

// Cut after every token, and with the text of a token's end cut off: every place a file can end.
TEST_P(ReaderEquality, TruncatedAtEveryToken)
{
    for (const std::string& text :
        { everyConstruct(3), spread(everyConstruct(1, true)), ldf_test::baseLdf() }) {
        for (const Span& token : tokens(text)) {
            if (!same(text.substr(0, token.end)) || !same(text.substr(0, token.end - 1)))
                return;
        }
    }
    EXPECT_GT(refused, 500);
}

// Each token left out, doubled, and replaced by each of a set of tokens that do not fit everywhere:
// missing separators, unknown keywords, names where numbers stand and the reverse.
TEST_P(ReaderEquality, EveryTokenLeftOutDoubledOrReplaced)
{
    const std::vector<std::string> replacements = { ";", ",", "{", "}", ":", "=", "Zq", "7", "2.5", "\"t\"",
        "Frames", "delay", "ms", "Nodes_x", "@", "logical_value" };
    for (const std::string& text : { everyConstruct(2), spread(everyConstruct(1, true)) }) {
        for (const Span& token : tokens(text)) {
            const std::string before = text.substr(0, token.start);
            const std::string word = text.substr(token.start, token.end - token.start);
            const std::string after = text.substr(token.end);
            if (!same(before + after) || !same(before + word + " " + word + after))
                return;
            for (const std::string& replacement : replacements) {
                if (replacement != word && !same(before + replacement + after))
                    return;
            }
        }
    }
}

// Numbers that do not fit where they stand, and names declared twice.
TEST_P(ReaderEquality, BadNumbersAndDuplicates)
{
    for (const std::string& numbers : { everyConstruct(2), spread(everyConstruct(1, true)) }) {
        for (const Span& token : tokens(numbers)) {
            const std::string& text = numbers;
            const std::string word = text.substr(token.start, token.end - token.start);
            if (!std::isdigit(static_cast<unsigned char>(word[0])) && word[0] != '-')
                continue;
            for (const char* bad : { "99999999999", "-99999999999", "999999999999999999999999",
                     "0x1FFFFFFFFF", "0xFFFFFFFFFFFFFFFFFF", "1.0e999", "-1.0e999", "1.5e300", "-2.5e300",
                     "3.5e38", "-1", "256", "0x80000000" }) {
                if (!same(text.substr(0, token.start) + bad + text.substr(token.end)))
                    return;
            }
        }
    }
    const std::string text = everyConstruct(2);
    // Each line given twice; each section given twice.
    std::size_t lineStart = 0;
    while (lineStart < text.size()) {
        const std::size_t lineEnd = text.find('\n', lineStart) + 1;
        const std::string line = text.substr(lineStart, lineEnd - lineStart);
        if (!same(text.substr(0, lineEnd) + line + text.substr(lineEnd)))
            return;
        lineStart = lineEnd;
    }
    for (const char* section : { "Nodes {", "composite {", "Signals {", "Diagnostic_signals {", "Frames {",
             "Sporadic_frames {", "Event_triggered_frames {", "Diagnostic_frames {", "Node_attributes {",
             "Schedule_tables {", "Signal_groups {", "Signal_encoding_types {", "Signal_representation {" }) {
        SCOPED_TRACE(section);
        const std::size_t start = text.find(section);
        ASSERT_NE(start, std::string::npos);
        const std::size_t end = text.find("\n}\n", start) + 3;
        const std::string block = text.substr(start, end - start);
        EXPECT_TRUE(same(text + block));
        EXPECT_TRUE(same(text.substr(0, start) + text.substr(end)));
    }
}

// The files of the repository changed the ways a hand edit goes wrong: each line left out, each line
// given twice (a name declared twice, an entry twice in its list), each number one higher and far
// out of range, each name replaced by the name before it (a name used where another kind stands,
// a reference to a name of the same list).
TEST_P(ReaderEquality, RepositoryFilesEdited)
{
    struct Edit
    {
        const char* what;
        std::vector<std::string> (*variants)(const std::string& text);
    };
    static const Edit edits[] = {
        { "each line left out",
            [](const std::string& text) {
                std::vector<std::string> out;
                for (std::size_t start = 0; start < text.size();) {
                    const std::size_t feed = text.find('\n', start);
                    const std::size_t end = feed == std::string::npos ? text.size() : feed + 1;
                    out.push_back(text.substr(0, start) + text.substr(end));
                    start = end;
                }
                return out;
            } },
        { "each line twice",
            [](const std::string& text) {
                std::vector<std::string> out;
                for (std::size_t start = 0; start < text.size();) {
                    const std::size_t feed = text.find('\n', start);
                    const std::size_t end = feed == std::string::npos ? text.size() : feed + 1;
                    out.push_back(text.substr(0, end) + text.substr(start, end - start) + text.substr(end));
                    start = end;
                }
                return out;
            } },
        { "each number changed",
            [](const std::string& text) {
                std::vector<std::string> out;
                for (const Span& token : tokens(text)) {
                    const std::string word = text.substr(token.start, token.end - token.start);
                    if (!std::isdigit(static_cast<unsigned char>(word[0])))
                        continue;
                    const std::string before = text.substr(0, token.start);
                    const std::string after = text.substr(token.end);
                    const bool plain = word.find_first_not_of("0123456789") == std::string::npos;
                    if (plain && word.size() < 9)
                        out.push_back(before + std::to_string(std::stol(word) + 1) + after);
                    out.push_back(before + "4294967296" + after);
                    out.push_back(before + word + ".5" + after);
                }
                return out;
            } },
        { "each name replaced by the one before",
            [](const std::string& text) {
                std::vector<std::string> out;
                std::string previous;
                for (const Span& token : tokens(text)) {
                    const std::string word = text.substr(token.start, token.end - token.start);
                    if (!std::isalpha(static_cast<unsigned char>(word[0])) && word[0] != '_')
                        continue;
                    if (!previous.empty() && previous != word)
                        out.push_back(text.substr(0, token.start) + previous + text.substr(token.end));
                    previous = word;
                }
                return out;
            } },
    };
    const std::vector<fs::path> files = ldfFiles();
    ASSERT_GE(files.size(), 10u);
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        const int refusedBefore = refused;
        const int comparedBefore = compared;
        for (const fs::path& file : files) {
            SCOPED_TRACE(file.string());
            for (const std::string& text : edit.variants(qor::testing::readFile(file))) {
                if (!same(text))
                    return;
            }
        }
        // Every kind of edit gives broken files and files that still read.
        EXPECT_GT(refused - refusedBefore, 20);
        EXPECT_LT(refused - refusedBefore, compared - comparedBefore);
    }
}

// The scanner out of memory at each of the first tokens that have a value.
TEST_P(ReaderEquality, ScannerOutOfMemoryAtEveryToken)
{
    const std::string text = everyConstruct(1, true);
    for (gFailAfter = 1; gFailAfter < 700; gFailAfter += 3) {
        SCOPED_TRACE(gFailAfter);
        if (!same(text))
            break;
    }
    gFailAfter = 0;
    EXPECT_GT(refused, 100);
}

// With the stacks' limit lowered, lists around the limit: refused as too large at the same token.
TEST_P(ReaderEquality, ListsAroundTheStackLimit)
{
    struct Limit
    {
        Limit() { fault::setParserMaxDepth(400); }
        ~Limit() { fault::setParserMaxDepth(0); }
    } limit;
    for (int count = 150; count <= 420; count += 9) {
        SCOPED_TRACE(count);
        if (!same(everyConstruct(count)))
            return;
    }
    std::string slaves;
    for (int i = 0; i < 260; ++i) {
        slaves += ", N" + std::to_string(i);
        if (!same(ldf_test::edited(ldf_test::baseLdf(), "Slaves: S1, S2", "Slaves: S1, S2" + slaves)))
            return;
    }
    // A signal's subscribers and a representation's names, which the tree keeps as lists too.
    const std::string text = everyConstruct(1);
    std::string more;
    for (int i = 0; i < 260; ++i) {
        more += ", S1";
        if (i >= 150 && !same(ldf_test::edited(text, "Sig0: 8, 0, S0, M, S2;", "Sig0: 8, 0, S0, M, S2" + more + ";")))
            return;
    }
    more.clear();
    for (int i = 0; i < 260; ++i) {
        more += ", RespErr";
        if (i >= 150 && !same(ldf_test::edited(text, "Enc1: Sig0, RespErr;", "Enc1: Sig0" + more + ";")))
            return;
    }
    EXPECT_GT(tooLarge, 120);
    EXPECT_LT(tooLarge, compared - 100);
}

// Schedule tables whose frames come in the order of the table before them, in other orders, and
// with a name in the place of one seen there before: a name that differs only inside, a name of
// another kind, a name not declared, a name of another length.
TEST_P(ReaderEquality, ScheduleTablesInOrdersAlikeAndNot)
{
    const std::string base = everyConstruct(6);
    const std::string longFrames = "  Fr_alpha_mid_A_tail_end: 20, M, 8 {\n  }\n"
                                   "  Fr_alpha_mid_B_tail_end: 21, M, 8 {\n  }\n"
                                   "  Frame_with_a_rather_long_name_one_A_x: 22, M, 8 {\n  }\n"
                                   "  Frame_with_a_rather_long_name_one_B_x: 23, M, 8 {\n  }\n";
    const std::size_t framesEnd = base.find("  FArr: 55");
    const std::size_t start = base.find("Schedule_tables {");
    ASSERT_NE(framesEnd, std::string::npos);
    ASSERT_NE(start, std::string::npos);
    const std::size_t end = base.find("\n}\n", start) + 3;
    const std::string head = base.substr(0, framesEnd) + longFrames + base.substr(framesEnd, start - framesEnd);
    const std::string tail = base.substr(end);
    const auto table = [](const char* name, std::initializer_list<const char*> entries) {
        std::string text = std::string("  ") + name + " {\n";
        for (const char* entry : entries)
            text += std::string("    ") + entry + (std::string_view(entry).ends_with(';') ? "" : " delay 5 ms;") + "\n";
        return text + "  }\n";
    };
    const std::initializer_list<const char*> order
        = { "F0", "F1", "Fr_alpha_mid_A_tail_end", "F2", "Frame_with_a_rather_long_name_one_A_x", "F3" };
    const std::vector<std::string> sections = {
        table("T1", order) + table("T2", order) + table("T3", order),
        table("T1", order) + table("T2", { "F3", "F2", "F1", "F0" }) + table("T3", order),
        table("T1", order) + table("T2", { "F0", "F1", "Fr_alpha_mid_B_tail_end", "F2" }),
        table("T1", order)
            + table("T2", { "F0", "F1", "Fr_alpha_mid_A_tail_end", "F2", "Frame_with_a_rather_long_name_one_B_x" }),
        table("T1", order) + table("T2", { "F0", "F1", "F9" }),
        table("T1", order) + table("T2", { "F0", "Sig0" }),
        table("T1", order) + table("T2", { "F0", "S0" }),
        table("T1", order) + table("T2", { "F0", "F10" }),
        table("T1", order) + table("T2", { "F0", "F", "F1" }),
        table("T1", { "F0", "F0", "F0" }) + table("T2", { "F0", "F1", "F0", "F1" }),
        table("T1", order) + table("T2", { "F0", "MasterReq delay 10 ms;", "F1", "F2" }),
        table("T1", order) + table("T2", order) + table("T1", { "F1", "F0" }),
    };
    for (const std::string& section : sections) {
        SCOPED_TRACE(section);
        EXPECT_TRUE(same(head + "Schedule_tables {\n" + table("Coll", { "F0" }) + section + "}\n" + tail));
    }
    // Named each way, a table changed or not, the file is read alike.
    EXPECT_GE(refused, 5);
    EXPECT_LT(refused, static_cast<int>(sections.size()));
}

// A frame entry's delay in every form around the plain "delay N ms;": blanks, line ends and comments
// between its tokens, numbers of other forms and lengths, words that only start like its keywords,
// and the end of the entry missing. Each comes alone and before an entry whose frame is not
// declared, so that the lines counted in it show in that report.
TEST_P(ReaderEquality, FrameEntryDelaysInEveryForm)
{
    const std::string base = everyConstruct(3);
    const std::string entry = "    F1 delay 6 ms;\n";
    const std::size_t at = base.find(entry);
    ASSERT_NE(at, std::string::npos);
    const std::string head = base.substr(0, at) + "    F1 ";
    const std::string tail = "\n" + base.substr(at + entry.size());
    const char* const forms[] = {
        "delay 7 ms;",
        "delay 7  ms;",
        "delay  7 ms;",
        "delay 7 ms ;",
        "delay \n7 ms;",
        "delay 7 ms;delay",
        "delay\t7\tms\t;",
        "delay\n7\n\nms\n;",
        "delay   7 ms   ;",
        "\r\ndelay 7 ms;",
        "delay 123456789 ms;",
        "delay 1234567890 ms;",
        "delay 2147483648 ms;",
        "delay 9999999999 ms;",
        "delay 0007 ms;",
        "delay 0 ms;",
        "delay 7.5 ms;",
        "delay 7. ms;",
        "delay 7e1 ms;",
        "delay 0x7 ms;",
        "delay -7 ms;",
        "delay +7 ms;",
        "delay 7_ ms;",
        "delay 7ms;",
        "delay7 ms;",
        "delays 7 ms;",
        "Delay 7 ms;",
        "delay 7 mss;",
        "delay 7 ms_;",
        "delay 7 mS;",
        "delay 7 ms",
        "delay 7 ms,",
        "delay 7 ms;;",
        "delay 7 ;",
        "delay ms;",
        "delay \"7\" ms;",
        "delay 7 ms /* x */ ;",
        "delay /* x\n */ 7 ms;",
        "delay 7 // x\n ms;",
        "/* x */ delay 7 ms;",
        "delay 7 ms ! ;",
    };
    for (const char* form : forms) {
        SCOPED_TRACE(form);
        EXPECT_TRUE(same(head + form + tail));
        EXPECT_TRUE(same(head + form + "\n    Fnone delay 5 ms;" + tail));
    }
    EXPECT_GE(refused, static_cast<int>(std::size(forms)) + 10);
    EXPECT_LT(refused, 2 * static_cast<int>(std::size(forms)) - 8);
    // The end of the text at each byte of an entry.
    for (const std::string cut : { head + "delay\n12 ms  ;", head + "delay 12 ms;" }) {
        for (std::size_t length = head.size() - 3; length <= cut.size(); ++length) {
            SCOPED_TRACE(length);
            EXPECT_TRUE(same(cut.substr(0, length)));
        }
    }
}

// A logical value in every form around the plain "logical_value, N, "text";", as for the delays
// above; a line end inside the text is not one the lines count.
TEST_P(ReaderEquality, LogicalValuesInEveryForm)
{
    const std::string base = everyConstruct(3);
    const std::string value = "    logical_value, 0, \"off\";\n";
    const std::size_t at = base.find(value);
    ASSERT_NE(at, std::string::npos);
    const std::string head = base.substr(0, at) + "    logical_value";
    const std::string tail = "\n" + base.substr(at + value.size());
    const char* const forms[] = {
        ", 0, \"off\";",
        ",0,\"off\";",
        "\n,\n0\n,\n\"off\"\n;",
        " ,\t0 ,\r\n \"off\" ;",
        ", 0, \"two\nlines\";",
        ", 0, \"\";",
        ", 0;",
        ", 0, \"off\"",
        ", 0, \"off\",",
        ", 0, \"off\" \"on\";",
        ", 123456789, \"off\";",
        ", 9999999999, \"off\";",
        ", 0x0, \"off\";",
        ", -1, \"off\";",
        ", 0.5, \"off\";",
        ", 0x, \"off\";",
        ", 0_, \"off\";",
        ", 0, off;",
        ", \"off\";",
        ", 0 \"off\";",
        ",, 0, \"off\";",
        ", 0,, \"off\";",
        " 0, \"off\";",
        "/* x */, 0, \"off\";",
        ", 0 /* x */, \"off\";",
        ", 0, // x\n \"off\";",
        ", 0, \"off;",
    };
    for (const char* form : forms) {
        SCOPED_TRACE(form);
        EXPECT_TRUE(same(head + form + tail));
        EXPECT_TRUE(
            same(head + form + "\n    logical_value, 1, \"on\";\n    logical_value, 2, Sig0;" + tail));
    }
    EXPECT_GE(refused, static_cast<int>(std::size(forms)) + 10);
    EXPECT_LT(refused, 2 * static_cast<int>(std::size(forms)) - 8);
    if (!GetParam().compareTrees)
        EXPECT_GT(withEncodingRecords, 8);
    const std::string cut = head + " ,\n0, \"o\nff\"  ;";
    for (std::size_t length = head.size() - 3; length <= cut.size(); ++length) {
        SCOPED_TRACE(length);
        EXPECT_TRUE(same(cut.substr(0, length)));
    }
}

// With the stacks' limit at each place of a long schedule table's entries or of a long encoding
// type's values, the file is refused at the same token.
TEST_P(ReaderEquality, StackLimitInsideLongTablesAndEncodingTypes)
{
    const std::string base = everyConstruct(3);
    for (const std::string entry : { "    F1 delay 6 ms;\n", "    logical_value, 0, \"off\";\n" }) {
        SCOPED_TRACE(entry);
        const std::size_t at = base.find(entry);
        ASSERT_NE(at, std::string::npos);
        std::string entries;
        for (int i = 0; i < 300; ++i)
            entries += entry;
        const std::string text = base.substr(0, at) + entries + base.substr(at + entry.size());
        for (int depth = 230; depth < 242; ++depth) {
            SCOPED_TRACE(depth);
            fault::setParserMaxDepth(depth);
            const bool equal = same(text);
            fault::setParserMaxDepth(0);
            if (!equal)
                break;
        }
    }
    // Empty encoding types before the one with a value bring the stacks near the limit, so that it
    // is reached at each token of that value.
    const std::string type = "  Enc1 {\n";
    const std::size_t at = base.find(type);
    ASSERT_NE(at, std::string::npos);
    std::string empty;
    for (int count = 0; count < 180; ++count)
        empty += "  Empty" + std::to_string(count) + " {\n  }\n";
    const std::string text = base.substr(0, at) + empty + base.substr(at);
    for (int depth = 200; depth < 250; ++depth) {
        SCOPED_TRACE(depth);
        fault::setParserMaxDepth(depth);
        const bool equal = same(text);
        fault::setParserMaxDepth(0);
        if (!equal)
            break;
    }
    EXPECT_GT(tooLarge, 2 * 12 + 3);
    EXPECT_LT(tooLarge, compared);
}

// Records each signal's subscribers as the check pass hands them over: their names, and whether each
// is the symbol its name is bound to.
class SubscriberWriter final : public VWriteInterface
{
public:
    explicit SubscriberWriter(std::string& seen)
        : mSeen(seen)
    {
    }
    void DBWriteBeginFrameDefinition(Symbol*, int, Symbol*, int, const std::string&) override { }
    void DBWriteBeginSignalDefinition(
        Symbol* signal, int, int, Symbol*, const VGSignal_byte_array_defList*) override
    {
        mSeen += std::string(mSeen.empty() ? "" : "; ") + signal->name() + ":";
    }
    void DBWriteSubscriber(Symbol* node) override
    {
        mSeen += " " + node->name();
        if (node != runState().names.enter(node->name()).bound[kSymNode])
            mSeen += " (not bound)";
    }

private:
    std::string& mSeen;
};

// The check pass hands each signal's subscribers to the writer as the symbols their names are bound
// to, whichever way the signals were read.
TEST_P(ReaderEquality, SubscribersAreTheSymbolsOfTheirNames)
{
    const fs::path path = folder / "input.ldf";
    qor::testing::writeFile(path, everyConstruct(4));
    for (int (*parser)(ParseContext&) : { GetParam().first, GetParam().second }) {
        std::string seen;
        SetDatabaseWriterFactory([&](const WriterSetup&) { return std::make_unique<SubscriberWriter>(seen); });
        fault::useParser(parser);
        EXPECT_EQ(ParseFile(path.c_str()), 0);
        TextSink sink;
        EXPECT_EQ(PrintDBToSink(&sink, "Korvid"), 0);
        fault::useParser(nullptr);
        SetDatabaseWriterFactory(nullptr);
        EXPECT_EQ(seen, "Sig0: M S2; Sig1: M; Sig2: M; Sig3: M S2; Arr: S0 S1; RespErr: M; RespErr2: M");
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, ReaderEquality,
    ::testing::Values(ReaderPair { "ReaderAgainstTableParser", runReferenceLdfParser, runLdfReader, true },
        ReaderPair { "TreeLessAgainstReader", runLdfReader, runTreeLessLdfReader, false }),
    [](const ::testing::TestParamInfo<ReaderPair>& info) { return std::string(info.param.name); });

} // namespace
