// The LDF scanner: longest match, the earlier form on a tie, values and line counting.
#include "zorov/ldf/internal/ldf_scanner.h"
#include "zorov/ldf/internal/node_pool.h"
#include "zorov/ldf/internal/parse_tree.h"
#include "zorov/ldf/internal/parser_actions.h"
#include "zorov/ldf/internal/run_state.h"
#include "zorov/ldf/lexical.h"
#include "zorov/ldf/syntax_error.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zorov_ldf;

// Gives the shortest text that reads back as the same double, so the expected tokens can be
// written by hand: 1.5e3 becomes "1500" and .5 becomes "0.5". std::to_string would give
// "1500.000000" and would round small fractions away.
std::string numberText(double value)
{
    // The longest shortest form of a double has 24 characters, as in -2.2250738585072014e-308, so
    // to_chars can't run out of room. It writes no terminating NUL, hence the string is built from
    // the start of the buffer and the returned end pointer.
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// Turns a token into the text the tables below expect: the token's name, then the value its node
// holds. dynamic_cast of a null pointer gives null, so a token without a node, such as a
// semicolon, falls through every branch and stays a bare name. A command keyword carries an
// identifier node and so reads "TOKEN_MasterReq MasterReq".
std::string describe(int token, const VGNode* value)
{
    std::string text(ldfTokenName(token));
    if (auto* identifier = dynamic_cast<const VGIdentifier*>(value))
        text += " " + identifier->name();
    else if (auto* integer = dynamic_cast<const VGInt*>(value))
        text += " " + std::to_string(integer->value);
    else if (auto* real = dynamic_cast<const VGReal*>(value))
        text += " " + numberText(real->value);
    else if (auto* string = dynamic_cast<const VGString*>(value))
        text += " \"" + string->text + "\"";
    return text;
}

// The tokens of text, each with its line when withLines.
std::vector<std::string> scan(std::string_view text, bool withLines = false)
{
    // The line, the names and the wide integers live in the run state, outside the scanner object,
    // so one scan could colour the next. Cleaning before and after keeps each call independent of
    // what ran earlier in the same process.
    cleanupRun();
    LdfScanner scanner;
    scanner.restart(text);
    std::vector<std::string> tokens;
    // Each node is owned within one turn of the loop, so all of them are gone before cleanupRun is
    // called. The end token 0 is not put in the list, which is why a text of nothing but ignored
    // bytes compares equal to an empty list.
    for (;;) {
        VGNode* value = nullptr;
        const int token = scanner.LDFScan(&value);
        std::unique_ptr<VGNode> owned(value);
        if (token == 0)
            break;
        std::string item = describe(token, value);
        // The line has to be read before the next LDFScan call, which moves the shared run state
        // on to the following token.
        if (withLines)
            item += " @" + std::to_string(runState().line);
        tokens.push_back(item);
    }
    cleanupRun();
    return tokens;
}

struct ScanCase
{
    const char* name;
    // A std::string and not a C string, because one case holds a NUL byte: std::string("A\0B", 3)
    // keeps all three bytes, where a plain literal would end after the A.
    std::string text;
    std::vector<std::string> tokens;
};

// Shows where one form wins over another. In "12msx" the name form covers five bytes and the
// integer only two, so the name wins; yet "12ms" is split into number and unit, although a name
// could cover it whole. That split is for plain digits: "1e3ms" stays one name.
TEST(LdfScanner, TokenForms)
{
    // Spaces and ends in these texts are part of the case. "0x3C;" is the integer 60, but "0x3C"
    // with nothing after it is a name, since the hexadecimal form wants a non-word byte behind it.
    // Likewise "1e5 " is a name, while "1.5e3" with its point is a real. Adding or trimming a
    // trailing byte can therefore change the expected tokens.
    const std::vector<ScanCase> cases = {
        { "digits glued to a unit are the number and the unit", "12ms 19kbps 8bits",
            { "TOKEN_integer 12", "TOKEN_ms", "TOKEN_integer 19", "TOKEN_kbps", "TOKEN_integer 8", "TOKEN_bits" } },
        { "digits glued to other letters are a name", "12msx 12bit", { "TOKEN_identifier 12msx", "TOKEN_identifier 12bit" } },
        { "digits with exponent glued to ms are a name", "1e3ms", { "TOKEN_identifier 1e3ms" } },
        { "number and ms", "10 ms", { "TOKEN_integer 10", "TOKEN_ms" } },
        { "real glued to ms", "10.0ms", { "TOKEN_real 10", "TOKEN_ms" } },
        { "names of both forms", "_abc A_1 Nodes1 a",
            { "TOKEN_identifier _abc", "TOKEN_identifier A_1", "TOKEN_identifier Nodes1",
                "TOKEN_identifier a" } },
        { "underscore before a digit is skipped", "_1", { "TOKEN_integer 1" } },
        { "keyword over name", "Nodes", { "TOKEN_Nodes" } },
        { "both representation keywords", "Signal_representation Signal_representations",
            { "TOKEN_Signal_representations", "TOKEN_Signal_representations" } },
        { "hexadecimal before a semicolon", "0x3C;", { "TOKEN_integer 60", "TOKEN_Semis" } },
        { "hexadecimal at the very end is a name", "0x3C", { "TOKEN_identifier 0x3C" } },
        { "negative hexadecimal", "-0x10,", { "TOKEN_integer -16", "TOKEN_Comma" } },
        { "hexadecimal glued to a letter is a name", "0x1Fms ", { "TOKEN_identifier 0x1Fms" } },
        { "digits with exponent are a name", "1e5 ", { "TOKEN_identifier 1e5" } },
        { "reals", "1.5e3 .5 2. -0.25",
            { "TOKEN_real 1500", "TOKEN_real 0.5", "TOKEN_real 2", "TOKEN_real -0.25" } },
        { "digits then a name", "1e", { "TOKEN_integer 1", "TOKEN_identifier e" } },
        { "signed integers", "+7 -8", { "TOKEN_integer 7", "TOKEN_integer -8" } },
        { "sign apart from its digits", "- 5", { "TOKEN_unexpexted_char", "TOKEN_integer 5" } },
        { "integer beyond 32 bits keeps its value", "2147483648 -2147483649 30000000000",
            { "TOKEN_integer 2147483648", "TOKEN_integer -2147483649", "TOKEN_integer 30000000000" } },
        { "integer beyond 64 bits", "99999999999999999999", { "TOKEN_integer 9223372036854775807" } },
        { "leading zeros are decimal", "010", { "TOKEN_integer 10" } },
        { "text", "\"a b\"", { "TOKEN_char_string \"a b\"" } },
        { "open quote", "\"open", { "TOKEN_unexpexted_char", "TOKEN_identifier open" } },
        { "punctuation", "{}:;=,()%",
            { "TOKEN_LBrace", "TOKEN_RBrace", "TOKEN_Colon", "TOKEN_Semis", "TOKEN_Equal", "TOKEN_Comma",
                "TOKEN_LParenthesis", "TOKEN_RParenthesis", "TOKEN_Percent" } },
        { "unexpected characters", "!#$&'*<>?^~@`", std::vector<std::string>(13, "TOKEN_unexpexted_char") },
        { "ignored bytes", std::string("\x01\x7f\xa0.[\\]_|/\t\r", 12) + "X", { "TOKEN_identifier X" } },
        { "bytes from 161 are unexpected", "\xa1\xff", { "TOKEN_unexpexted_char", "TOKEN_unexpexted_char" } },
        { "NUL byte is skipped", std::string("A\0B", 3), { "TOKEN_identifier A", "TOKEN_identifier B" } },
        { "command keywords carry their name", "MasterReq SlaveResp AssignFrameIdRange",
            { "TOKEN_MasterReq MasterReq", "TOKEN_SlaveResp SlaveResp",
                "TOKEN_AssignFrameIdRange AssignFrameIdRange" } },
        { "diagnostic signal names are names", "MasterReqB0", { "TOKEN_identifier MasterReqB0" } },
        { "keywords no rule uses", "diagnostic_class", { "TOKEN_diagnostic_class" } },
        { "comments", "A // x y\n/* B\n */ C /* open", { "TOKEN_identifier A", "TOKEN_identifier C" } },
        { "empty block comment", "A /**/ B", { "TOKEN_identifier A", "TOKEN_identifier B" } },
        { "block comment of one star", "A /***/ B", { "TOKEN_identifier A", "TOKEN_identifier B" } },
        { "a slash after the opening does not close", "A /*/ B */ C", { "TOKEN_identifier A", "TOKEN_identifier C" } },
        { "block comment glued to a name", "A/*x*/B", { "TOKEN_identifier A", "TOKEN_identifier B" } },
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A failed EXPECT lets the loop go on, so one run reports every row that differs, each
        // under its own name.
        EXPECT_EQ(scan(c.text), c.tokens);
    }
}

// Every keyword reads as its token; a word that differs from one in its first byte, its last byte, its
// case or its length is a name.
TEST(LdfScanner, EveryKeywordAndItsNearMisses)
{
    struct KeywordCase
    {
        const char* text;
        // Kept beside the word because it can't be derived from it: "Sporadic_frames" reads as
        // TOKEN_sporadic, "Diagnostic_signals" as TOKEN_Diagnostic_Signals, and the singular and
        // plural of "Signal_representation" share one token.
        const char* token;
        bool command; // the token carries the word as a name
    };
    // The table serves twice: as the words to scan and as the set that decides whether a near miss
    // is itself a keyword. A keyword known to the scanner but absent here goes unnoticed, unless
    // it happens to equal one of the near misses.
    const KeywordCase keywords[] = {
        { "LIN_description_file", "TOKEN_LIN_description_file", false },
        { "LIN_protocol_version", "TOKEN_LIN_protocol_version", false },
        { "LIN_language_version", "TOKEN_LIN_language_version", false },
        { "LIN_speed", "TOKEN_LIN_speed", false },
        { "Channel_name", "TOKEN_Channel_name", false },
        { "LDF_file_revision", "TOKEN_LDF_file_revision", false },
        { "LIN_sig_byte_order_big_endian", "TOKEN_LIN_sig_byte_order_big_endian", false },
        { "LIN_sig_byte_order_little_endian", "TOKEN_LIN_sig_byte_order_little_endian", false },
        { "Nodes", "TOKEN_Nodes", false },
        { "Master", "TOKEN_Master", false },
        { "Slaves", "TOKEN_Slaves", false },
        { "composite", "TOKEN_composite", false },
        { "configuration", "TOKEN_configuration", false },
        { "Diagnostic_addresses", "TOKEN_Diagnostic_addresses", false },
        { "Signals", "TOKEN_Signals", false },
        { "Diagnostic_signals", "TOKEN_Diagnostic_Signals", false },
        { "dynamic_frames", "TOKEN_dynamic_frames", false },
        { "Frames", "TOKEN_Frames", false },
        { "Sporadic_frames", "TOKEN_sporadic", false },
        { "Event_triggered_frames", "TOKEN_Event_triggered_frames", false },
        { "Diagnostic_frames", "TOKEN_Diagnostic_frames", false },
        { "Node_attributes", "TOKEN_Node_attributes", false },
        { "Schedule_tables", "TOKEN_Schedule_tables", false },
        { "Signal_groups", "TOKEN_Signal_groups", false },
        { "Signal_encoding_types", "TOKEN_Signal_encoding_types", false },
        { "Signal_representation", "TOKEN_Signal_representations", false },
        { "Signal_representations", "TOKEN_Signal_representations", false },
        { "logical_value", "TOKEN_logical_value", false },
        { "physical_value", "TOKEN_physical_value", false },
        { "bcd_value", "TOKEN_bcd_value", false },
        { "ascii_value", "TOKEN_ascii_value", false },
        { "kbps", "TOKEN_kbps", false },
        { "configured_NAD", "TOKEN_configured_NAD", false },
        { "product_id", "TOKEN_product_id", false },
        { "response_error", "TOKEN_response_error", false },
        { "diagnostic_class", "TOKEN_diagnostic_class", false },
        { "LIN_protocol", "TOKEN_LIN_protocol", false },
        { "P2_min", "TOKEN_P2_min", false },
        { "ST_min", "TOKEN_ST_min", false },
        { "N_As_timeout", "TOKEN_N_As_timeout", false },
        { "N_Cr_timeout", "TOKEN_N_Cr_timeout", false },
        { "initial_NAD", "TOKEN_initial_NAD", false },
        { "fault_state_signals", "TOKEN_fault_state_signals", false },
        { "configurable_frames", "TOKEN_configurable_frames", false },
        { "response_tolerance", "TOKEN_response_tolerance", false },
        { "wakeup_time", "TOKEN_wakeup_time", false },
        { "poweron_time", "TOKEN_poweron_time", false },
        { "delay", "TOKEN_delay", false },
        { "MasterReq", "TOKEN_MasterReq", true },
        { "SlaveResp", "TOKEN_SlaveResp", true },
        { "AssignFrameId", "TOKEN_AssignFrameId", true },
        { "UnassignFrameId", "TOKEN_UnassignFrameId", true },
        { "AssignNAD", "TOKEN_AssignNAD", true },
        { "FreeFormat", "TOKEN_FreeFormat", true },
        { "AssignFrameIdRange", "TOKEN_AssignFrameIdRange", true },
        { "ConditionalChangeNAD", "TOKEN_ConditionalChangeNAD", true },
        { "DataDump", "TOKEN_DataDump", true },
        { "SaveConfiguration", "TOKEN_SaveConfiguration", true },
        { "ms", "TOKEN_ms", false },
        { "bits", "TOKEN_bits", false },
    };
    const auto name = [](const std::string& text) { return "TOKEN_identifier " + text; };
    // Expects an ASCII letter, which holds as every word in the table starts with one: 'd' - 'a' +
    // 'A' is 'D'. Any other byte would be shifted to an unrelated one and the changed word might
    // no longer read as a name.
    const auto otherCase
        = [](char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c - 'A' + 'a'); };
    for (const KeywordCase& k : keywords) {
        const std::string text = k.text;
        SCOPED_TRACE(text);
        EXPECT_EQ(
            scan(text), std::vector<std::string> { k.command ? std::string(k.token) + " " + text : k.token });
        std::string initialCase = text;
        initialCase[0] = otherCase(initialCase[0]);
        std::string otherInitial = text;
        // Q is a letter, so the changed word still has the form of a name; the second choice, R,
        // makes sure that a word starting with Q would change too.
        otherInitial[0] = otherInitial[0] == 'Q' ? 'R' : 'Q';
        std::string otherLast = text;
        // A digit is allowed inside a name, so "delay" becomes the single name "dela9". With 8 as
        // the second choice the last byte differs even if the word ended in 9.
        otherLast.back() = otherLast.back() == '9' ? '8' : '9';
        // Every word here has at least two bytes, so at least one is left: "ms" gives "m". A
        // keyword of one letter would leave an empty text, which scans to no token at all and
        // would fail the comparison below.
        const std::string shorter = text.substr(0, text.size() - 1);
        for (const std::string& miss : { initialCase, otherInitial, otherLast, text + "x", shorter }) {
            // A shorter word can be another keyword ("Signal_representation").
            bool keyword = false;
            for (const KeywordCase& other : keywords)
                keyword = keyword || miss == other.text;
            if (!keyword) {
                EXPECT_EQ(scan(miss), std::vector<std::string> { name(miss) }) << miss;
            }
        }
    }
}

// Integers beyond 32 bits: the range and the real as written, whatever else the scanner made in
// between, and none of it for a later small integer.
// A token read without its value: the value taken afterwards is the one LDFScan gives, a plain
// number of up to nine digits reads without a node, a name without a node is entered once, and a
// value is taken at most once.
TEST(LdfScanner, ValuesTakenAfterTheTokenAreTheValuesOfTheScan)
{
    // Only one of these numbers is a small integer for smallInteger: 123456789. 1234567890 has ten
    // digits, -5 has a sign, 0x10 is hexadecimal, 2.5 is a real, and the 12 of 12ms is glued to
    // its unit. Nine digits reach at most 999999999, which fits an std::int32_t, whereas ten can
    // pass 2147483647.
    const std::string text = "Frame_1 delay 123456789 1234567890 -5 0x10 2.5 12ms \"a b\" Nodes MasterReq ; Frame_1";
    std::vector<std::string> deferred;
    std::vector<std::string> smalls;
    cleanupRun();
    {
        LdfScanner scanner;
        scanner.restart(text);
        for (int token; (token = scanner.nextToken()) != 0;) {
            std::int32_t number = 0;
            // Reading the small number does not use the value up. takeValue still has to give the
            // node for 123456789 afterwards, or the list of deferred tokens would differ from that
            // of scan().
            if (scanner.smallInteger(number))
                smalls.push_back(std::to_string(number));
            std::unique_ptr<VGNode> value(scanner.takeValue());
            deferred.push_back(describe(token, value.get()));
            // Taken once: nothing is left for a second request.
            EXPECT_EQ(scanner.takeValue(), nullptr);
            // The three ways to take a value share one "taken" state, so once takeValue has been
            // called the name and the string text are refused as well, whatever the kind of token.
            EXPECT_EQ(scanner.takeName(), nullptr);
            std::string_view text;
            EXPECT_FALSE(scanner.takeStringText(text));
        }
    }
    cleanupRun();
    // scan() reads the same text through LDFScan, with its own scanner and its own cleanup. Both
    // loops leave out the end token, so the lists match entry by entry.
    EXPECT_EQ(deferred, scan(text));
    EXPECT_EQ(smalls, (std::vector<std::string> { "123456789" }));

    // A name without a node is the entry its identifier node would have; other tokens give none.
    LdfScanner scanner;
    scanner.restart("Frame_1 5 Frame_1 \"Frame_1\"");
    ASSERT_EQ(ldfTokenName(scanner.nextToken()), "TOKEN_identifier");
    // The returned pointer is used further down to tell whether the second Frame_1 leads to the
    // same entry, so the run must not be cleaned up in between.
    NameEntry* first = scanner.takeName();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text, "Frame_1");
    // Taking the name counts as taking the value: no identifier node can be had for this token any
    // more.
    EXPECT_EQ(scanner.takeValue(), nullptr);
    ASSERT_EQ(ldfTokenName(scanner.nextToken()), "TOKEN_integer");
    EXPECT_EQ(scanner.takeName(), nullptr);
    ASSERT_EQ(ldfTokenName(scanner.nextToken()), "TOKEN_identifier");
    std::unique_ptr<VGNode> node(scanner.takeValue());
    auto* identifier = dynamic_cast<VGIdentifier*>(node.get());
    ASSERT_NE(identifier, nullptr);
    // Addresses are compared, not texts: equal texts would also pass if the name had been entered
    // twice. One entry is reached here by both routes, takeName for the first Frame_1 and an
    // identifier node for the second.
    EXPECT_EQ(&identifier->nameEntry(), first);
    ASSERT_EQ(ldfTokenName(scanner.nextToken()), "TOKEN_char_string");
    // The quoted text has the same letters as the name entered before, but it is the kind of token
    // that decides, so no entry is given.
    EXPECT_EQ(scanner.takeName(), nullptr);
    node.reset();
    cleanupRun();

    // A string's text without a node is what its node would hold; other tokens give none and keep
    // their values.
    scanner.restart("\"a \\ b\" Frame_1 \"\" 5");
    std::string_view quoted;
    ASSERT_EQ(ldfTokenName(scanner.nextToken()), "TOKEN_char_string");
    ASSERT_TRUE(scanner.takeStringText(quoted));
    EXPECT_EQ(quoted, "a \\ b");
    EXPECT_EQ(scanner.takeValue(), nullptr);
    EXPECT_FALSE(scanner.takeStringText(quoted));
    ASSERT_EQ(ldfTokenName(scanner.nextToken()), "TOKEN_identifier");
    // A refused request must leave the value in place, which the takeName call below shows by
    // still getting Frame_1.
    EXPECT_FALSE(scanner.takeStringText(quoted));
    NameEntry* name = scanner.takeName();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text, "Frame_1");
    ASSERT_EQ(ldfTokenName(scanner.nextToken()), "TOKEN_char_string");
    // An empty text is a success with an empty view. The caller has to go by the returned bool,
    // since the view alone can't tell "" from a token that has no text.
    ASSERT_TRUE(scanner.takeStringText(quoted));
    EXPECT_EQ(quoted, "");
    ASSERT_EQ(ldfTokenName(scanner.nextToken()), "TOKEN_integer");
    EXPECT_FALSE(scanner.takeStringText(quoted));
    std::int32_t number = 0;
    EXPECT_TRUE(scanner.smallInteger(number));
    EXPECT_EQ(number, 5);
    cleanupRun();
}

TEST(LdfScanner, WideIntegersKeepTheirRangeAndReal)
{
    struct WideCase
    {
        const char* name;
        const char* text;
        std::int64_t value;
        VGInt::Range range;
        // 0.0 means that the real of this row is not compared; no row expects a real of zero.
        double real;
    };
    // Near the 64-bit ends the real can't tell neighbours apart: 9223372036854775807 and
    // 9223372036854775808 both round to the double 2^63, so only the range separates them.
    // Hexadecimal wraps instead: 0xFFFFFFFFFFFFFFFF becomes -1 and counts as kFits32, and
    // 0x8000000000000000 becomes INT64_MIN, while its real stays positive. 0xFFFFFFFF is kFits32
    // too, although it is above the largest signed 32-bit number.
    const WideCase cases[] = {
        { "small", "-5 ", -5, VGInt::kFits32, -5.0 },
        { "hexadecimal up to 32 bits", "0xFFFFFFFF ", 0xFFFFFFFF, VGInt::kFits32, 4294967295.0 },
        { "beyond 32 bits", "30000000000 ", 30000000000, VGInt::kFits64, 30000000000.0 },
        { "hexadecimal of 64 bits", "0x8000000000000000 ", INT64_MIN, VGInt::kFits64, 9223372036854775808.0 },
        { "hexadecimal of 64 bits that wraps to 32", "0xFFFFFFFFFFFFFFFF ", -1, VGInt::kFits32, -1.0 },
        { "largest of 64 bits", "9223372036854775807 ", INT64_MAX, VGInt::kFits64, 9223372036854775807.0 },
        { "one beyond the largest", "9223372036854775808 ", INT64_MAX, VGInt::kTooLarge, 9223372036854775808.0 },
        { "smallest of 64 bits", "-9223372036854775808 ", INT64_MIN, VGInt::kFits64, -9223372036854775808.0 },
        { "one below the smallest", "-9223372036854775809 ", INT64_MIN, VGInt::kTooLarge, -9223372036854775809.0 },
        { "beyond 64 bits", "99999999999999999999 ", INT64_MAX, VGInt::kTooLarge, 99999999999999999999.0 },
        { "hexadecimal beyond 64 bits", "0x10000000000000000 ", 0, VGInt::kTooLarge, 0.0 },
    };
    cleanupRun();
    startNodeReuse(); // a freed node's block is taken again, as while parsing
    // Holds the small integer of each row until the end, so ever more live nodes surround the wide
    // integers of later rows.
    std::vector<std::unique_ptr<VGNode>> kept;
    for (const WideCase& c : cases) {
        SCOPED_TRACE(c.name);
        LdfScanner scanner;
        // The space that ends each row's text does two jobs: it keeps the 7 a token of its own,
        // and it gives the hexadecimal rows the non-word byte without which they would read as
        // names.
        const std::string text = std::string(c.text) + "7 ";
        scanner.restart(text);
        VGNode* value = nullptr;
        ASSERT_EQ(std::string(ldfTokenName(scanner.LDFScan(&value))), "TOKEN_integer");
        std::unique_ptr<VGNode> owned(value);
        auto* integer = nodeAs<VGInt>(value);
        ASSERT_NE(integer, nullptr);
        // A row with kTooLarge and value 0 leaves the value open. This applies to the hexadecimal
        // number beyond 64 bits only; the decimal ones must stop at INT64_MAX or INT64_MIN.
        if (c.range != VGInt::kTooLarge || c.value != 0)
            EXPECT_EQ(integer->value, c.value);
        EXPECT_EQ(integer->range(), c.range);
        if (c.real != 0.0)
            EXPECT_EQ(integer->asReal(), c.real);
        // A small integer made while this one lives, and one made where it was.
        VGNode* next = nullptr;
        scanner.LDFScan(&next);
        std::unique_ptr<VGNode> small(next);
        ASSERT_NE(nodeAs<VGInt>(next), nullptr);
        EXPECT_EQ(nodeAs<VGInt>(next)->range(), VGInt::kFits32);
        EXPECT_EQ(nodeAs<VGInt>(next)->asReal(), 7.0);
        // Asked again after the 7 was made: a second integer must not disturb what is kept for the
        // first.
        EXPECT_EQ(integer->range(), c.range);
        // The wide node has to go before the next one is made, so that its block is free to be
        // taken again. Anything left behind from 99999999999999999999 could then show up as
        // kTooLarge on the new 3.
        owned.reset();
        auto again = std::make_unique<VGInt>(3);
        EXPECT_EQ(again->range(), VGInt::kFits32);
        EXPECT_EQ(again->asReal(), 3.0);
        kept.push_back(std::move(small));
    }
    kept.clear();
    // Checked before cleanupRun, so it is the end of the nodes themselves, and not the cleanup,
    // that must have emptied the record of wide integers.
    EXPECT_TRUE(runState().wideIntegers.empty());
    cleanupRun();
}

TEST(LdfScanner, LineEndsCountOutsideTexts)
{
    EXPECT_EQ(scan("A\n\"x\ny\"\nB /* \n\n */ C // z\nD", true),
        (std::vector<std::string> { "TOKEN_identifier A @1", "TOKEN_char_string \"x\ny\" @2",
            "TOKEN_identifier B @3", "TOKEN_identifier C @5", "TOKEN_identifier D @6" }));
    // A line end right after a comment's opening counts too.
    EXPECT_EQ(scan("A /*\n*/ B /*\n\n*/\nC", true),
        (std::vector<std::string> { "TOKEN_identifier A @1", "TOKEN_identifier B @2", "TOKEN_identifier C @5" }));
}

// The open comment swallows the rest of the first text, so that text ends while the scanner is
// still in comment mode. Were the mode kept over restart, B would be skipped as part of the
// comment and the last scan would give 0.
TEST(LdfScanner, RestartLeavesCommentMode)
{
    cleanupRun();
    LdfScanner scanner;
    scanner.restart("A /* open");
    VGNode* value = nullptr;
    EXPECT_EQ(ldfTokenName(scanner.LDFScan(&value)), "TOKEN_identifier");
    // The node belongs to the caller of LDFScan. It is deleted by hand because the same pointer
    // receives the next token's value.
    delete value;
    EXPECT_EQ(scanner.LDFScan(&value), 0);
    scanner.restart("B");
    EXPECT_EQ(ldfTokenName(scanner.LDFScan(&value)), "TOKEN_identifier");
    delete value;
    cleanupRun();
}

// Being a keyword is not enough for a true result: TOKEN_response_tolerance and
// TOKEN_diagnostic_class give false, as do punctuation, numbers and units. `$' gives true although
// it is no word of the language, and a message without an expected token gives false.
TEST(LdfScanner, KeywordTokenNamesDecideTheKind)
{
    struct Case
    {
        const char* text;
        bool named;
    };
    const Case cases[] = {
        { "parse error, expecting `TOKEN_Nodes'", true },
        { "parse error, expecting `$'", true },
        { "parse error, expecting `TOKEN_LIN_protocol_version'", true },
        { "parse error, expecting `TOKEN_Semis'", false },
        { "parse error, expecting `TOKEN_real' or `TOKEN_integer'", false },
        { "parse error, expecting `TOKEN_ms'", false },
        { "parse error, expecting `TOKEN_bits' or `TOKEN_Percent'", false },
        { "parse error, expecting `TOKEN_response_tolerance'", false },
        { "parse error, expecting `TOKEN_diagnostic_class'", false },
        { "parse error", false },
        { "Identifier Not Unique", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LDFIsTokenNameText(c.text), c.named);
    }
}

// Up to four expected names are listed, in the order given and joined by "or"; with five the list
// is dropped whole, not cut, and the text is the same as for none. The `A' quoting is the form
// that the LDFIsTokenNameText cases contain, so the two have to change together.
TEST(LdfScanner, SyntaxErrorTexts)
{
    const std::string_view names[] = { "A", "B", "C", "D", "E" };
    EXPECT_EQ(syntaxErrorText({}), "parse error");
    EXPECT_EQ(syntaxErrorText(std::span(names, 1)), "parse error, expecting `A'");
    EXPECT_EQ(syntaxErrorText(std::span(names, 2)), "parse error, expecting `A' or `B'");
    EXPECT_EQ(syntaxErrorText(std::span(names, 4)), "parse error, expecting `A' or `B' or `C' or `D'");
    EXPECT_EQ(syntaxErrorText(std::span(names, 5)), "parse error");
}

// The number forms measured in a view that ends where its text does: what follows the view in
// memory (more digits here) is never read.
// Decimal integers saturate at the ends of the signed 32-bit range, whichever sign they carry.
TEST(LexicalForms, DecimalValuesStayInTheSigned32BitRange)
{
    constexpr std::int32_t high = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t low = std::numeric_limits<std::int32_t>::min();
    // Each end is tested from both sides to tell stopping from wrapping: 2147483648 must stay at
    // 2147483647, and -2147483648 is reached exactly. Reading ends at the first byte that is no
    // digit, so "12ab" is 12, and without any digit the result is 0. This differs from the
    // scanner's integer node, which keeps 2147483648 as it is.
    const struct
    {
        const char* text;
        std::int32_t value;
    } cases[] = {
        { "0", 0 }, { "7", 7 }, { "+5", 5 }, { "-8", -8 }, { "010", 10 },
        { "2147483646", high - 1 }, { "2147483647", high }, { "2147483648", high }, { "2147483649", high },
        { "99999999999999999999", high },
        { "-2147483647", low + 1 }, { "-2147483648", low }, { "-2147483649", low },
        { "-99999999999999999999", low },
        { "12ab", 12 }, { "", 0 }, { "-", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(decimalValue(c.text), c.value);
    }
}

TEST(LexicalForms, LengthsStopAtTheEndOfTheView)
{
    // The offsets in the table count into this string: the point is at 10, the exponent mark at
    // 12, the first 0x at 19 and the second at 25. Inserting a byte shifts every row behind it.
    const std::string memory = "1234567890.5e12345x0x1F9 0x2A;";
    const struct
    {
        const char* name;
        std::size_t from;
        std::size_t size;
        // Counted from the start of the view, not of the memory: from 10 and pos 1 mean the 5 at
        // offset 11. The three lengths after it are 0 where that form does not start at pos.
        std::size_t pos;
        std::size_t decimal;
        std::size_t real;
        std::size_t hex;
    } cases[] = {
        { "digits cut", 0, 3, 0, 3, 0, 0 },
        { "digits from inside", 0, 5, 2, 3, 0, 0 },
        { "whole integer", 0, 10, 0, 10, 0, 0 },
        { "real cut after the point", 0, 11, 0, 10, 11, 0 },
        { "real with fraction", 0, 12, 0, 10, 12, 0 },
        { "exponent mark without digits", 0, 13, 0, 10, 12, 0 },
        { "exponent cut", 0, 15, 0, 10, 15, 0 },
        { "fraction alone", 10, 4, 0, 0, 4, 0 },
        { "digits then exponent", 10, 7, 1, 1, 6, 0 },
        { "nothing at the end", 0, 3, 3, 0, 0, 0 },
        { "hex needs a byte after it", 19, 5, 0, 1, 0, 0 },
        { "hex before a non-word byte", 25, 5, 0, 1, 0, 4 },
        { "hex whose next byte lies past the view", 25, 4, 0, 1, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cut is made on a string_view, so the bytes behind it stay in memory. For the row
        // with from 25 and size 4 the semicolon lies directly after the view, and a hexLength that
        // looked there would give 4 and not 0. std::string::substr would make a copy and hide such
        // a read.
        const std::string_view view = std::string_view(memory).substr(c.from, c.size);
        EXPECT_EQ(decimalLength(view, c.pos), c.decimal);
        EXPECT_EQ(realLength(view, c.pos), c.real);
        EXPECT_EQ(hexLength(view, c.pos), c.hex);
    }
}

} // namespace

// Hexadecimal values with an optional sign: a minus gives the two's complement; digits beyond 64
// bits stop at the largest value.
TEST(LexicalForms, HexadecimalValuesWithTheirSign)
{
    constexpr std::uint64_t all = std::numeric_limits<std::uint64_t>::max();
    // -0x10 gives 0xFFFFFFFFFFFFFFF0. Three rows share the value with all bits set: -0x1, the
    // largest 64-bit number and a number beyond it, so a caller can't detect overflow from the
    // result. Unlike hexLength, hexValue wants no byte after the digits; it stops at the first
    // that is not hexadecimal, so "0x12g4" is 0x12.
    const struct
    {
        const char* text;
        std::uint64_t value;
    } cases[] = {
        { "0x1F", 0x1F }, { "0XaB", 0xAB }, { "+0x10", 0x10 }, { "-0x10", ~std::uint64_t(0x10) + 1 },
        { "-0x1", all }, { "0xFFFFFFFFFFFFFFFF", all }, { "0x1FFFFFFFFFFFFFFFF", all }, { "0x12g4", 0x12 },
        { "0x", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(hexValue(c.text), c.value);
    }
}
