// The NCF reader: tokens, the grammar's version and name rules, error codes, and what reaches the
// import, seen through an import that records every call.
#include "zorov/ldf/ncf_reader.h"

#include "zorov/ldf/internal/ncf_reader_state.h"
#include "zorov/ldf/internal/ncf_scanner.h"
#include "zorov/ldf/ncf_parser_interface.h"
#include "zorov/ldf/syntax_error.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace zorov_ldf::ncf;

// A null pointer becomes "-", which keeps an optional value that was not given apart from a given
// 0.
std::string opt(const int* value)
{
    return value ? std::to_string(*value) : "-";
}
std::string opt(const double* value)
{
    if (!value)
        return "-";
    // %g keeps six significant digits and drops trailing zeros: 100.0 becomes "100" and 0.5 stays
    // "0.5". The expected lines of the tests are written in that form.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", *value);
    return buffer;
}
std::string opt(const char* text)
{
    return text ? text : "-";
}

// Turns calls of the import interface into lines of text that the tests compare. Some methods
// record just a fixed word, such as "values" or "physical32", so a test sees that the call came
// but not its arguments.
class Recorder : public INCFParserInterface
{
public:
    std::vector<std::string> calls;
    void add(std::string call) { calls.push_back(std::move(call)); }
    std::string all() const
    {
        std::string text;
        for (const std::string& call : calls)
            text += call + "\n";
        return text;
    }

    unsigned SetLanguageVersion(const char* version) override
    {
        add("language " + opt(version));
        return 0;
    }
    void BeginNode(const char* name) override { add(std::string("node ") + name); }
    void SetGeneralValues(const char*, int, int, int, int, int, int, int, const char*) override
    {
        add("values");
    }
    void AddSelectBitrate(int value) override { add("select " + std::to_string(value)); }
    void SetAutomaticBitrate(int value, bool isMinimum) override
    {
        add(std::string(isMinimum ? "min " : "max ") + std::to_string(value));
    }
    void SetFixedBitrate(int value) override { add("fixed " + std::to_string(value)); }
    void SetNADPair(int, int) override { add("pair"); }
    void SetP2min(double ms) override { add("P2 " + opt(&ms)); }
    void SetSTmin(double ms) override { add("ST " + opt(&ms)); }
    void SetMaxMessageLength(int length) override { add("length " + std::to_string(length)); }
    void AddSupportSid(int sid) override { add("sid " + std::to_string(sid)); }
    void BeginFrameValues(const char*, bool, int, int, int, int, int) override { add("frame values"); }
    void AddSignal(const char* name, bool byteArray, int initValue, int size, int startBit) override
    {
        // For a byte array the word "array" takes the place of initValue, and the bytes follow as
        // AddInitValue calls. A 16-bit signal with {1, 2} gives "signal S array 16 0", "init 1"
        // and "init 2".
        add(std::string("signal ") + name + " " + (byteArray ? "array" : std::to_string(initValue)) + " "
            + std::to_string(size) + " " + std::to_string(startBit));
    }
    void AddInitValue(int value) override { add("init " + std::to_string(value)); }
    void BeginEncoding(const char* name) override { add(std::string("encoding ") + name); }
    void AddEncodingValue(const char* keyword) override { add(keyword); }
    void AddLogicalValue(const char* keyword, int value, const char* text) override
    {
        add(std::string(keyword) + " " + std::to_string(value) + " " + opt(text));
    }
    void AddPhysicalValue32(const char*, int, int, double, double, const char*) override
    {
        add("physical32");
    }
    void SetResponseErrorSignal(const char* name) override { add(std::string("response_error ") + name); }
    void SetFreeText(const char* text) override { add(std::string("free_text [") + text + "]"); }
    void ReportParseError(int, const char*) override { add("parse error"); }
    void ReportError(const char* text, unsigned kind, int line) override
    {
        add("error " + std::to_string(kind) + " line " + std::to_string(line) + " [" + text + "]");
    }
    void SetGeneralWithTolerance(
        const char*, int, int, int, int, int, int, int, const char*, const double*) override
    {
        add("tolerance");
    }
    void SetGeneral(const char* protocol, int supplier, int function, const int* variant,
        const double* minVoltage, const double* maxVoltage, const double*, const double*,
        const char* conformance, const double* tolerance, const unsigned char* wakeUp) override
    {
        // Widens the unsigned char so that the int form of opt can print it. The -1 does not reach
        // the line, because a null wakeUp passes nullptr on and gives "-".
        const int wake = wakeUp ? *wakeUp : -1;
        // After protocol, supplier and function come variant, lowest and highest voltage,
        // conformance, tolerance and wake-up. "general 2.1 30 2 - 7 18 - - -" is supplier 0x1E
        // with volt_range 7, 18 and no other optional item. The two unnamed doubles are left out
        // of the line.
        add(std::string("general ") + protocol + " " + std::to_string(supplier) + " "
            + std::to_string(function) + " " + opt(variant) + " " + opt(minVoltage) + " " + opt(maxVoltage)
            + " " + opt(conformance) + " " + opt(tolerance) + " " + opt(wakeUp ? &wake : nullptr));
    }
    void SetNADValues(const int*, unsigned) override { add("nad values"); }
    void SetDiagnosticTimeouts(const int* diagnosticClass, const double* nAs, const double* nCr) override
    {
        add("timeouts " + opt(diagnosticClass) + " " + opt(nAs) + " " + opt(nCr));
    }
    void BeginFrame(const char* name, bool published, const int* messageID, int size, const int* minPeriod,
        const int* maxPeriod, const int* etfID, const char* etfName) override
    {
        // After the size come the shortest and longest period, then the reference to another frame
        // by number and by name. "frame G subscribe - 1 - - - H" has no message ID and refers to H
        // by name.
        add(std::string("frame ") + name + (published ? " publish " : " subscribe ") + opt(messageID) + " "
            + std::to_string(size) + " " + opt(minPeriod) + " " + opt(maxPeriod) + " " + opt(etfID) + " "
            + opt(etfName));
    }
    void EndFrame() override { add("end frame"); }
    void AddFaultStateSignal(const char* name) override { add(std::string("fault ") + name); }
    void SetNADs(const int* values, unsigned count, int form) override
    {
        std::string text = "nads";
        for (unsigned i = 0; i < count; ++i)
            text += " " + std::to_string(values[i]);
        // The form goes last, behind the values: the range 1 to 5 reads "nads 1 5 form 1", its two
        // ends and not five numbers.
        add(text + " form " + std::to_string(form));
    }
    void AddPhysicalValue(const char* keyword, std::int64_t minimum, std::int64_t maximum, double scale,
        double offset, const char* text) override
    {
        add(std::string(keyword) + " " + std::to_string(minimum) + " " + std::to_string(maximum) + " "
            + opt(&scale) + " " + opt(&offset) + " " + opt(text));
    }
};

// A complete node around the given general items, diagnostic items, frames and what follows them.
std::string file(const std::string& language, const std::string& protocol, const std::string& general,
    const std::string& diagnostic = "NAD = 1;",
    const std::string& frames
    = "publish F { message_ID = 0x10; length = 1; signals { S { init_value = 0; size = 8; offset = 0; } } }",
    const std::string& rest = "status_management { error_response = S; }")
{
    return "node_capability_file;\nLIN_language_version = " + language
        + ";\nnode N {\n general { LIN_protocol_version = " + protocol
        + "; supplier = 0x1E; function = 2; bitrate = " + general + "\n }\n diagnostic { " + diagnostic
        + " }\n frames { " + frames + " }\n " + rest + "\n}\n";
}

struct Read
{
    int result = 0;
    Recorder calls;
};

Read read(const std::string& text)
{
    Read outcome;
    // The reader gets a pointer to the local recorder, so it is set before the read and taken back
    // before outcome goes away. What the reader itself keeps, such as lastReport, can still be
    // examined after this function returns.
    zorov_ldf::NCFSetParserInterface(&outcome.calls);
    outcome.result = zorov_ldf::NCFReadText(text);
    zorov_ldf::NCFSetParserInterface(nullptr);
    return outcome;
}

std::string find(const Read& outcome, std::string_view prefix)
{
    for (const std::string& call : outcome.calls.calls) {
        // rfind with position 0 tests just the start of the call. The first match wins, so a
        // longer prefix can pick a later call: "select 19" passes over "select 9600" and finds
        // "select 19200".
        if (call.rfind(prefix, 0) == 0)
            return call;
    }
    return "(none)";
}

std::string lastError(const Read& outcome)
{
    // Gives the last call of whatever kind; it is an error only where the reader's last act was to
    // report one.
    return outcome.calls.calls.empty() ? "(none)" : outcome.calls.calls.back();
}

TEST(NcfReader, Table)
{
    struct Row
    {
        const char* name;
        std::string text;
        int result;
        const char* prefix;
        const char* expected;
    };
    // Some expected values are converted: 19.2 kbps is 19.2 * 1000 = 19200, supplier 0x1E is 30
    // and 0xB2 is 178. 19.2kbps splits into a number and a unit, while 10kbps is one identifier
    // and fails. The form of the NADs depends on how they are written: 0 for one value, 1 for a
    // range or a list parted by blanks, 2 for a list parted by commas.
    const Row rows[] = {
        { "10kbps is one identifier", file("\"2.1\"", "\"2.1\"", "10kbps;"), 1, "error",
            "error 3 line 4 [10kbps]" },
        { "19.2kbps", file("\"2.1\"", "\"2.1\"", "19.2kbps;"), 0, "fixed", "fixed 19200" },
        { "10 kbps", file("\"2.1\"", "\"2.1\"", "10 kbps;"), 0, "fixed", "fixed 10000" },
        { "automatic", file("\"2.1\"", "\"2.1\"", "automatic;"), 0, "min", "min 1000" },
        { "automatic max only", file("\"2.1\"", "\"2.1\"", "automatic max 20 kbps;"), 0, "max", "max 20000" },
        { "select", file("\"2.1\"", "\"2.1\"", "select { 9600, 19.2 kbps };"), 0, "select 19",
            "select 19200" },
        { "hex 0x1F", file("\"2.1\"", "\"2.1\"", "0x1F;"), 0, "fixed", "fixed 31" },
        { "language as real 2.0", file("2.0", "\"2.1\"", "1;"), 0, "language", "language 2.0" },
        { "protocol as real", file("\"2.1\"", "2.1", "1;"), 0, "general", "general 2.1 30 2 - - - - - -" },
        { "NAD range", file("\"2.1\"", "\"2.1\"", "1;", "NAD = 1 to 5;"), 0, "nads", "nads 1 5 form 1" },
        { "NAD list 2.1", file("\"2.1\"", "\"2.1\"", "1;", "NAD = 1, 2, 3;"), 0, "nads",
            "nads 1 2 3 form 2" },
        { "NAD list 2.0", file("\"2.0\"", "\"2.1\"", "1;", "NAD = 1 2 3;"), 0, "nads", "nads 1 2 3 form 1" },
        { "NAD list of two", file("\"2.1\"", "\"2.1\"", "1;", "NAD = 1, 2;"), 0, "nads", "nads 1 2 form 2" },
        { "NAD list of one", file("\"2.1\"", "\"2.1\"", "1;", "NAD = 7;"), 0, "nads", "nads 7 form 0" },
        { "NAD leading comma", file("\"2.1\"", "\"2.1\"", "1;", "NAD = , 5;"), 0, "nads", "nads 5 form 0" },
        { "SIDs", file("\"2.1\"", "\"2.1\"", "1;", "NAD = 1; support_sid { 0xB0, 0xB2 };"), 0, "sid 178",
            "sid 178" },
        { "J2602 item in a 2.1 file", file("\"2.1\"", "\"2.1\"", "1; response_tolerance = 30 %;"), 1, "error",
            "error 4 line 4 [2.1]" },
        { "wake-up string", file("\"2.1\"", "\"2.1\"", "1; sends_wake_up_signal = \"maybe\";"), 1, "error",
            "error 3 line 4 [\"maybe\"]" },
        { "wake-up yes", file("\"2.1\"", "\"2.1\"", "1; sends_wake_up_signal = \"yes\";"), 0, "general",
            "general 2.1 30 2 - - - - - 1" },
        { "no message_ID under 2.0",
            file("\"2.0\"", "\"2.0\"", "1;", "NAD = 1;", "publish F { length = 1; }"), 1, "error",
            "error 0 line 7 [length]" },
        { "bits is a syntax error", file("\"2.1\"", "bits", "1;"), 1, "error", "error 0 line 4 [bits]" },
        { "undeclared response error",
            file("\"2.1\"", "\"2.1\"", "1;", "NAD = 1;", "publish F { length = 1; }",
                "status_management { error_response = X; }"),
            1, "error", "error 2 line 8 [X]" },
        { "free text",
            file("\"2.1\"", "\"2.1\"", "1;", "NAD = 1;",
                "publish F { length = 1; signals { S { init_value = 0; size = 8; offset = 0; } } }",
                "status_management { error_response = S; } free_text { Hello, world +5 + \"a b\" }"),
            0, "free_text", "free_text [Hello , world +5 \"a b\" ]" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Read outcome = read(row.text);
        EXPECT_EQ(outcome.result, row.result) << outcome.calls.all();
        EXPECT_EQ(find(outcome, row.prefix), row.expected) << outcome.calls.all();
    }
}

// Each form of the bit rate reaches the import as exactly its own calls: a limit that is not given is
// not passed on.
TEST(NcfReader, BitrateFormsGiveOnlyTheirOwnCalls)
{
    // The calls are listed in call order. With both limits the maximum is passed on first although
    // the text names the minimum first, and automatic without limits still passes on a minimum of
    // 1000.
    const struct
    {
        const char* name;
        const char* bitrate;
        std::vector<std::string> calls;
    } rows[] = {
        { "fixed", "19.2 kbps;", { "fixed 19200" } },
        { "automatic, no limits", "automatic;", { "min 1000" } },
        { "automatic, maximum only", "automatic max 20 kbps;", { "max 20000" } },
        { "automatic, minimum only", "automatic min 2400;", { "min 2400" } },
        { "automatic, both limits", "automatic min 2400 max 19200;", { "max 19200", "min 2400" } },
        { "select", "select { 9600, 19.2 kbps };", { "select 9600", "select 19200" } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Read outcome = read(file("\"2.1\"", "\"2.1\"", row.bitrate));
        EXPECT_EQ(outcome.result, 0) << outcome.calls.all();
        // Keeps the bit rate calls and drops the rest, so that comparing the vectors catches an
        // extra or repeated call as well as an absent one. No two of the prefixes can start the
        // same call, so a call is taken at most once.
        std::vector<std::string> calls;
        for (const std::string& call : outcome.calls.calls)
            for (const char* kind : { "fixed ", "min ", "max ", "select " })
                if (call.rfind(kind, 0) == 0)
                    calls.push_back(call);
        EXPECT_EQ(calls, row.calls) << outcome.calls.all();
    }
}

TEST(NcfReader, EmptyFileHandsOverAnEmptyTreeThenReportsTheKeyword)
{
    const Read outcome = read("");
    EXPECT_EQ(outcome.result, 1);
    // Stops the test on a wrong count, because the next lines index the first two calls.
    ASSERT_EQ(outcome.calls.calls.size(), 2u) << outcome.calls.all();
    EXPECT_EQ(outcome.calls.calls[0], "language -");
    EXPECT_EQ(outcome.calls.calls[1], "error 3 line 1 []");
    // The expected token is named in the report that the reader keeps; the recorded error carries
    // just the kind, the line and the token's text, which is empty here.
    EXPECT_NE(reader().lastReport.find("expecting `TOKEN_node_capability_file'"), std::string::npos)
        << reader().lastReport;
}

TEST(NcfReader, DuplicateNodeNames)
{
    const std::string node = file("\"2.1\"", "\"2.1\"", "1;");
    const std::string second = node.substr(node.find("node N"));
    const Read outcome = read(node + second);
    EXPECT_EQ(outcome.result, 1);
    EXPECT_EQ(lastError(outcome), "error 1 line 10 [N]");
    // The tree is dropped: nothing reaches the import before the report.
    EXPECT_EQ(outcome.calls.calls.size(), 1u) << outcome.calls.all();
}

TEST(NcfReader, WholeNodeInFileOrder)
{
    const std::string text = file("\"2.1\"", "\"2.1\"", "automatic min 2400 max 19200; volt_range = 7, 18;",
        "NAD = 3; diagnostic_class = 2; P2_min = 100 ms; N_As_timeout = 1000 ms;",
        "publish F { message_ID = 0x10; length = 2; min_period = 10 ms;"
        " signals { S { init_value = {1, 2}; size = 16; offset = 0; E; } } }"
        " subscribe G { length = 1; event_triggered_frame = H; } subscribe H { length = 1; }",
        "encoding { E { logical_value, 0, \"off\"; physical_value, 1, 254, 0.5, -1, \"V\"; } U { bcd_value; "
        "} }"
        " status_management { error_response = S; fault_state_signals = S; }");
    const Read outcome = read(text);
    EXPECT_EQ(outcome.result, 0) << outcome.calls.all();
    // Some items appear without being written: ST 0 and length 4095. Encoding E is handed over
    // inside frame F, right after the signal that names it, while U, which no signal names,
    // follows the last frame. "end frame" is expected just for F, the one frame with signals.
    // message_ID 0x10 is recorded as 16.
    EXPECT_EQ(outcome.calls.all(),
        "language 2.1\n"
        "node N\n"
        "general 2.1 30 2 - 7 18 - - -\n"
        "max 19200\n"
        "min 2400\n"
        "nads 3 form 0\n"
        "P2 100\n"
        "ST 0\n"
        "timeouts 2 1000 -\n"
        "length 4095\n"
        "frame F publish 16 2 10 - - -\n"
        "signal S array 16 0\n"
        "init 1\n"
        "init 2\n"
        "encoding E\n"
        "logical_value 0 off\n"
        "physical_value 1 254 0.5 -1 V\n"
        "end frame\n"
        "frame G subscribe - 1 - - - H\n"
        "frame H subscribe - 1 - - - -\n"
        "encoding U\n"
        "bcd_value\n"
        "response_error S\n"
        "fault S\n");
}

TEST(NcfReader, EventTriggeredReferenceChecks)
{
    struct Row
    {
        const char* name;
        const char* frames;
        const char* expected;
    };
    // The kinds are 2 for a name that no frame has, 6 for a frame of the other direction, 5 for
    // one with signals and 7 for one that itself refers to a frame. Where F and G refer to each
    // other, the reference in F is reported first, so the token is G. The row by number uses 5,
    // the message_ID of G.
    const Row rows[] = {
        { "unknown frame", "publish F { length = 1; event_triggered_frame = X; }", "error 2 line 7 [X]" },
        { "other direction",
            "publish F { length = 1; event_triggered_frame = G; } subscribe G { length = 1; }",
            "error 6 line 7 [G]" },
        { "frame with signals", "publish F { length = 1; event_triggered_frame = Z; }",
            "error 5 line 7 [Z]" },
        { "frame with a reference",
            "publish F { length = 1; event_triggered_frame = G; }"
            " publish G { length = 1; event_triggered_frame = F; }",
            "error 7 line 7 [G]" },
        { "by number",
            "publish F { length = 1; event_triggered_message_ID = 5; }"
            " publish G { message_ID = 5; length = 1; }",
            "(none)" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string frames = std::string(row.frames)
            + " publish Z { length = 1; signals { S { init_value = 0; size = 8; offset = 0; } } }";
        const Read outcome = read(file(
            "\"2.1\"", "\"2.1\"", "1;", "NAD = 1;", frames, "status_management { error_response = S; }"));
        EXPECT_EQ(find(outcome, "error"), row.expected) << outcome.calls.all();
        // The expected result follows from the expected call: 0 where no error is recorded, 1
        // otherwise.
        EXPECT_EQ(outcome.result, std::string(row.expected) == "(none)" ? 0 : 1);
    }
}

TEST(NcfReader, EncodingFormFollowsTheProtocol)
{
    // 2.0 writes an encoding inside its signal; 2.1 names one from the encoding section.
    struct Row
    {
        const char* name;
        const char* protocol;
        const char* signal;
        const char* section;
        const char* expected;
    };
    const Row rows[] = {
        { "2.0 inline", "\"2.0\"", "encoding E { bcd_value; };", "", "(none)" },
        { "2.1 by name", "\"2.1\"", "E;", "encoding { E { bcd_value; } }", "(none)" },
        { "2.1 inline", "\"2.1\"", "encoding E { bcd_value; };", "", "error 8 line 7 [;]" },
        { "2.0 by name", "\"2.0\"", "E;", "encoding { E { bcd_value; } }", "error 9 line 7 [;]" },
        { "2.0 section", "\"2.0\"", "", "encoding { E { bcd_value; } }", "error 9 line 8 [encoding]" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // message_ID is written out because a frame without one can be a syntax error under 2.0,
        // as Table shows, and that would hide the encoding error.
        const std::string frames
            = std::string("publish F { message_ID = 0x10; length = 1; signals { S { init_value = 0;"
                          " size = 8; offset = 0; ")
            + row.signal + " } } }";
        // The language version stays 2.1 in all rows, so it is the protocol alone that decides
        // which form is accepted.
        const Read outcome = read(file("\"2.1\"", row.protocol, "1;", "NAD = 1;", frames,
            std::string(row.section) + " status_management { error_response = S; }"));
        EXPECT_EQ(find(outcome, "error"), row.expected) << outcome.calls.all();
        EXPECT_EQ(outcome.result, std::string(row.expected) == "(none)" ? 0 : 1);
    }
}

TEST(NcfReader, LongFreeTextOverflowsTheStack)
{
    // The stacks are limited as the file is large; the limit is lowered so that the test stays small.
    struct Limit
    {
        // The object lives to the end of the test, so the last read, of an ordinary file, runs
        // under the lowered limit too.
        Limit() { zorov_ldf::fault::setParserMaxDepth(10000); }
        // Runs on every normal way out of the test, a failed assertion included, so that the 10000
        // does not carry over to later tests.
        ~Limit() { zorov_ldf::fault::setParserMaxDepth(0); }
    } limit;
    std::string words;
    // As many words as the limit, 10000, on top of what the stack holds when the free text begins.
    for (int i = 0; i < 10000; ++i)
        words += "word ";
    const Read outcome = read(file("\"2.1\"", "\"2.1\"", "1;", "NAD = 1;",
        "publish F { length = 1; signals { S { init_value = 0; size = 8; offset = 0; } } }",
        "status_management { error_response = S; } free_text { " + words + "}"));
    EXPECT_EQ(outcome.result, 1);
    // The import gets the overflow as kind 0, the same as a syntax error, so it is the report that
    // tells the two apart.
    EXPECT_NE(reader().lastReport.find("parser stack overflow"), std::string::npos);
    EXPECT_EQ(lastError(outcome).rfind("error 0 ", 0), 0u) << lastError(outcome);
    // The next read starts afresh.
    EXPECT_EQ(read(file("\"2.1\"", "\"2.1\"", "1;")).result, 0);
}

// Every token of the text as "raw@line", then the line and mode at the end.
std::string scanAll(std::string_view text)
{
    NcfScanner scanner;
    scanner.start(text);
    std::string out;
    // Takes at most 100 tokens, so a scanner that stops moving forward gives a wrong string
    // instead of a test that hangs. A text passed here has to stay below that count.
    for (int guard = 0; guard < 100; ++guard) {
        const int token = scanner.NCFScan();
        if (token == kEnd)
            break;
        out += std::string(scanner.rawText()) + "@" + std::to_string(scanner.line()) + " ";
    }
    // Indexed by the value of the mode, so the names must stand in the order of its enumerators.
    const char* modes[] = { "normal", "freeText", "comment", "freeTextComment" };
    return out + "| " + std::to_string(scanner.line()) + " " + modes[static_cast<int>(scanner.mode())];
}

TEST(NcfScannerComments, AreSkippedWithTheirLines)
{
    const struct
    {
        const char* name;
        const char* text;
        const char* expected;
    } cases[] = {
        { "block comment", "a /* b */ c", "a@1 c@1 | 1 normal" },
        { "empty block comment", "a /**/ b", "a@1 b@1 | 1 normal" },
        { "two block comments", "a /* one */ b /* two */ c", "a@1 b@1 c@1 | 1 normal" },
        { "comment over lines", "a /* x\ny\n */ c\nd", "a@1 c@3 d@4 | 4 normal" },
        { "comment at the start", "/* x */a", "a@1 | 1 normal" },
        { "comment at the end", "a /* x */", "a@1 | 1 normal" },
        { "unclosed comment eats the rest", "a /* never\n closed b", "a@1 | 2 comment" },
        { "line comment", "a // b c\nd", "a@1 d@2 | 2 normal" },
        { "free text comment", "free_text { x /* y\n */ z } w",
            "free_text@1 {@1 x@1 z@2 }@2 w@2 | 2 normal" },
        { "free text two comments", "free_text { /* 1 */ x /* 2 */ y }", "free_text@1 {@1 x@1 y@1 }@1 | 1 normal" },
        { "free text unclosed comment", "free_text { x /* y }", "free_text@1 {@1 x@1 | 1 freeTextComment" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scanAll(c.text), c.expected);
    }
}

// Every token of the text as "kind[text]": s for a string, f for free text, t for others.
std::string scanTexts(std::string_view text)
{
    NcfScanner scanner;
    scanner.start(text);
    std::string out;
    for (int guard = 0; guard < 100; ++guard) {
        const int token = scanner.NCFScan();
        if (token == kEnd)
            break;
        const char kind = token == TOKEN_char_string ? 's' : token == TOKEN_ftext ? 'f' : 't';
        // The parentheses matter: kind + "[" on its own would add a number to a pointer. tokenText
        // gives a string without its quotes outside free text and with them inside, so the string
        // y z comes out as s[y z] or f["y z"].
        out += kind + ("[" + std::string(scanner.tokenText()) + "] ");
    }
    return out;
}

TEST(NcfScannerStrings, EndAtTheNextQuote)
{
    // A string stops at the nearest quote, so two strings on one line are two tokens and not one
    // long string with a blank and quotes inside. An empty string is still a token.
    const struct
    {
        const char* name;
        const char* text;
        const char* expected;
    } cases[] = {
        { "empty string", "\"\" x", "s[] t[x] " },
        { "empty string then a string", "\"\" \"b\"", "s[] s[b] " },
        { "two strings", "\"a\" \"b\"", "s[a] s[b] " },
        { "one letter", "\"a\";", "s[a] t[;] " },
        { "blank inside", "\"a b\" c", "s[a b] t[c] " },
        { "empty string in free text", "free_text { \"\" a }", "t[free_text] t[{] f[\"\"] f[a] t[}] " },
        { "strings in free text", "free_text { \"x\" \"y z\" }",
            "t[free_text] t[{] f[\"x\"] f[\"y z\"] t[}] " },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scanTexts(c.text), c.expected);
    }
}

// A number ends where the text ends, also when the bytes after the text are digits.
TEST(NcfScannerNumbers, EndWithTheText)
{
    // The cases are views into this array. Offset 0 with length 3 is 123 while 45 follows in
    // memory; offset 6 with length 4 is 7.25 with 999 behind it. A conversion that ran on to the
    // last digit would give 12345 and 7.25999.
    const char bytes[] = "12345 7.25999";
    const struct
    {
        const char* name;
        std::size_t from;
        std::size_t length;
        int token;
        std::int64_t integer;
        double real;
    } cases[] = {
        { "decimal cut after 3 digits", 0, 3, TOKEN_integer, 123, 0 },
        { "decimal cut after 1 digit", 0, 1, TOKEN_integer, 1, 0 },
        { "whole decimal", 0, 5, TOKEN_integer, 12345, 0 },
        { "real cut after 2 decimals", 6, 4, TOKEN_real, 0, 7.25 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NcfScanner scanner;
        scanner.start(std::string_view(bytes + c.from, c.length));
        ASSERT_EQ(scanner.NCFScan(), c.token);
        EXPECT_EQ(scanner.rawText(), std::string_view(bytes + c.from, c.length));
        // Compares just the value that belongs to the token; the other column is a filler 0. 7.25
        // has an exact binary form, so the reals can be compared for equality.
        if (c.token == TOKEN_integer)
            EXPECT_EQ(scanner.integerValue(), c.integer);
        else
            EXPECT_EQ(scanner.realValue(), c.real);
        EXPECT_EQ(scanner.NCFScan(), kEnd);
    }
}

// A file reads as its text does, with its carriage returns before line feeds dropped: the same
// result, the same calls and the same report, also for an error in its last line.
TEST(NcfReader, FileReadsAsItsText)
{
    const std::string whole = file("\"2.1\"", "\"2.1\"", "1;");
    const struct
    {
        const char* name;
        std::string text;
    } cases[] = {
        { "whole file", whole },
        { "cut in the last line", whole.substr(0, whole.find("frames")) + "frames { publish F { length" },
        { "last line without its line feed", whole.substr(0, whole.size() - 1) },
        { "bad token at the end", whole + "%" },
    };
    const std::filesystem::path folder = qor::testing::scratchFolder();
    // Gives each file a name of its own, as every text is written twice, once per form of line
    // end.
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Read fromText = read(c.text);
        // Copied here, because the file reads below replace the report that the reader keeps.
        const std::string textReport = reader().lastReport;
        for (const bool crlf : { false, true }) {
            SCOPED_TRACE(crlf ? "CR LF" : "LF");
            std::string bytes;
            for (const char ch : c.text) {
                if (crlf && ch == '\n')
                    bytes += '\r';
                bytes += ch;
            }
            const auto path = folder / ("f" + std::to_string(index++) + ".ncf");
            qor::testing::writeFile(path, bytes);
            // Repeats the steps of read with NCFReadFile in place of NCFReadText. fromFile is
            // local to the loop, so the interface is taken back before it goes away.
            Read fromFile;
            zorov_ldf::NCFSetParserInterface(&fromFile.calls);
            fromFile.result = zorov_ldf::NCFReadFile(path.c_str());
            zorov_ldf::NCFSetParserInterface(nullptr);
            EXPECT_EQ(fromFile.result, fromText.result);
            EXPECT_EQ(fromFile.calls.all(), fromText.calls.all());
            EXPECT_EQ(reader().lastReport, textReport);
            // The texts hold no zero byte, so one in the report would have come from beyond them.
            EXPECT_EQ(reader().lastReport.find('\0'), std::string::npos);
        }
    }
}

TEST(NcfReader, MissingFile)
{
    // -1 keeps a file that cannot be opened apart from 1, the result for a text with an error.
    EXPECT_EQ(zorov_ldf::NCFReadFile("/nonexistent/none.ncf"), -1);
}

// A file reads as its text with each CR LF turned into LF: the same calls, lines and result, and
// nothing added at its end (a hexadecimal number needs a byte after it: at the very end of the input
// it is an identifier, so a file cut after one stops at it).
TEST(NcfReader, FileReadsAsItsTextWithoutTheCarriageReturnsOfItsLineEnds)
{
    const std::string good = file("\"2.1\"", "\"2.1\"", "1;");
    const auto withCrLf = [](const std::string& text) {
        std::string out;
        for (char c : text)
            out += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return out;
    };
    const std::string cut = good.substr(0, good.find("0x10") + 4);
    // Strings of the free text keep what stands between their quotes, line ends included.
    const std::string freeText = file("\"2.1\"", "\"2.1\"", "1;", "NAD = 1;",
        "publish F { length = 1; signals { S { init_value = 0; size = 8; offset = 0; } } }",
        "status_management { error_response = S; } free_text { \"a\nb\" \"c\rd\" \"e\r\" }");
    const struct
    {
        const char* name;
        std::string bytes; ///< the file
        std::string text;  ///< what it reads as
        int result;
        std::string last; ///< the last call, "" for any
    } cases[] = {
        { "LF lines", good, good, 0, "" },
        { "CR LF lines", withCrLf(good), good, 0, "" },
        { "lone CR kept", "node_capability_file;\r\rLIN_language_version = bits;\r\n",
            "node_capability_file;\r\rLIN_language_version = bits;\n", 1, "error 0 line 1 [bits]" },
        { "CR at the end", good + "\r", good + "\r", 0, "" },
        { "strings over CR LF", withCrLf(freeText), freeText, 0, "" },
        { "CR CR LF", "node_capability_file;\r\r\nLIN_language_version = bits;",
            "node_capability_file;\r\nLIN_language_version = bits;", 1, "error 0 line 2 [bits]" },
        { "ends in a hexadecimal number", good + "0x1F", good + "0x1F", 1, "error 3 line 10 [0x1F]" },
        { "ends in a hexadecimal number after CR LF", withCrLf(good) + "0x1F", good + "0x1F", 1, "" },
        { "cut after a hexadecimal value", cut, cut, 1, "error 0 line 7 [0x10]" },
    };
    const std::filesystem::path folder = qor::testing::scratchFolder();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = folder / "node.ncf";
        qor::testing::writeFile(path, c.bytes);
        const Read fromText = read(c.text);
        Read fromFile;
        zorov_ldf::NCFSetParserInterface(&fromFile.calls);
        fromFile.result = zorov_ldf::NCFReadFile(path.c_str());
        zorov_ldf::NCFSetParserInterface(nullptr);
        EXPECT_EQ(fromFile.result, c.result);
        EXPECT_EQ(fromFile.calls.calls, fromText.calls.calls) << fromFile.calls.all();
        // An empty last leaves out this check; the calls have been compared with those of the text
        // above.
        if (!c.last.empty())
            EXPECT_EQ(lastError(fromFile), c.last);
    }
}

} // namespace

// Reals in free text: a point is needed, an exponent only counts with its digits.
TEST(NcfScannerFreeText, RealsAndSignedHexAreOneWord)
{
    // An exponent without digits is split off: 1.5e gives 1.5 and e. A lone minus is a token but a
    // lone plus is dropped, so 1.5e- gives three tokens and 1.5e+ two. The digits after the point
    // can be left out, as in 12.e5, but not those before it, so .5 is two tokens.
    const struct
    {
        const char* word;
        const char* expected;
    } cases[] = {
        { "1.5", "f[1.5] " },
        { "1.", "f[1.] " },
        { "1.5e3", "f[1.5e3] " },
        { "1.5E-3", "f[1.5E-3] " },
        { "-2.25e+2", "f[-2.25e+2] " },
        { "+1.5", "f[+1.5] " },
        { "12.e5", "f[12.e5] " },
        { "1.5e", "f[1.5] f[e] " },
        { "1.5e+", "f[1.5] f[e] " },
        { "1.5e-", "f[1.5] f[e] f[-] " },
        { "1.5e3x", "f[1.5e3] f[x] " },
        { ".5", "f[.] f[5] " },
        { "-0x1F", "f[-0x1F] " },
        { "0x1F;", "f[0x1F] f[;] " },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(scanTexts(std::string("free_text { ") + c.word + " }"),
            std::string("t[free_text] t[{] ") + c.expected + "t[}] ");
    }
}

// A word and a number at the very end of the view stop there, whatever bytes follow it.
TEST(NcfScannerFreeText, WordsEndWithTheView)
{
    const std::string bytes = "free_text { 1.5e34 1.57";
    // The lengths are 23, 22 and 17 of the 23 bytes. At 22 the final 7 is cut off and 1.5 is left;
    // at 17 the exponent loses its 4 and 1.5e3 is left. Reading past the view would bring the cut
    // digits back.
    const struct
    {
        std::size_t length;
        const char* expected;
    } cases[] = {
        { bytes.size(), "t[free_text] t[{] f[1.5e34] f[1.57] " },
        { bytes.size() - 1, "t[free_text] t[{] f[1.5e34] f[1.5] " },
        { bytes.find(" 1.57") - 1, "t[free_text] t[{] f[1.5e3] " },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        EXPECT_EQ(scanTexts(std::string_view(bytes.data(), c.length)), c.expected);
    }
}

// An identifier takes a point and one digit after it (a version such as v1.2).
TEST(NcfScannerIdentifiers, TakeAPointAndOneDigit)
{
    // Just one digit goes with the point, so v1.25 gives v1.2 and 5. A point with no digit after
    // it is dropped, which parts a.b into two tokens. The second point of a1.2.3 cannot join the
    // identifier and starts the token .3 instead.
    const struct
    {
        const char* text;
        const char* expected;
    } cases[] = {
        { "ab.5;", "t[ab.5] t[;] " },
        { "ab.5", "t[ab.5] " },
        { "ab.", "t[ab] " },
        { "v1.25 x", "t[v1.2] t[5] t[x] " },
        { "a.b", "t[a] t[b] " },
        { "a1.2.3", "t[a1.2] t[.3] " },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(scanTexts(c.text), c.expected);
    }
    // The view ends at the point while a 7 follows in memory; taking it in would give ab.7.
    const char bytes[] = "ab.7";
    EXPECT_EQ(scanTexts(std::string_view(bytes, 3)), "t[ab] ");
}

// Controls, blanks, brackets, bar, backslash and the bytes 0x7F to 0xA0 only separate tokens; other
// bytes such as '~' and 0xA1 are tokens of their own.
TEST(NcfScannerSeparators, AreIgnoredBetweenTokens)
{
    // Both sides of the upper limits are listed: 0x7E is a token and 0x7F a separator, 0xA0 a
    // separator and 0xA1 a token. byte is an int, so values above 0x7F stay positive and the trace
    // shows them as numbers.
    const struct
    {
        int byte;
        bool ignored;
    } cases[] = {
        { 0x00, true }, { 0x01, true }, { 0x09, true }, { 0x0D, true }, { 0x1F, true }, { ' ', true },
        { '[', true }, { ']', true }, { '|', true }, { '\\', true }, { 0x7F, true }, { 0x80, true },
        { 0xA0, true }, { 0x7E, false }, { 0xA1, false }, { '!', false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.byte);
        // Built from a count and a character, so that 0x00 is one byte of text; as a C string it
        // would be empty and the scanner would see ab.
        const std::string middle(1, static_cast<char>(c.byte));
        EXPECT_EQ(scanTexts("a" + middle + "b"), c.ignored ? "t[a] t[b] " : "t[a] t[" + middle + "] t[b] ");
    }
}
