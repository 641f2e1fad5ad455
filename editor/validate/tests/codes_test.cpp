// Every validation code against the table of codes and texts kept in tests/data.
#include "editor/validate/codes.h"
#include "editor/validate/validation_result.h"

#include "editor/shell/output.h"
#include "editor/shell/settings.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace editor {
namespace {

// One row of the table file. Without ids the title and explanation stay empty, because the parser
// reads the last two columns only for rows that have ids.
struct CodeRow
{
    int code = 0;
    std::string enumerator;
    bool hasIds = false;
    unsigned titleId = 0;
    unsigned textId = 0;
    std::string title;
    std::string explanation;
};

// The parsed table file: the codes that have a row, by number, and the codes listed as having no
// text. TableCoversEveryCode requires each code from 0 to 282 to be in exactly one of the two.
struct CodeTable
{
    std::map<int, CodeRow> rows;
    std::set<int> withoutText;
};

// The text of a C-notation literal (\n, \r, \" and \\).
std::string unescape(const std::string& literal)
{
    std::string text;
    for (std::size_t i = 0; i < literal.size(); ++i) {
        // A backslash at the very end has nothing to escape, so the else branch copies it as it
        // stands.
        if (literal[i] == '\\' && i + 1 < literal.size()) {
            const char c = literal[++i];
            // After a backslash, quotes and backslashes stand for themselves, so they need no case
            // of their own.
            text += c == 'n' ? '\n' : c == 'r' ? '\r' : c;
        } else {
            text += literal[i];
        }
    }
    return text;
}

const CodeTable& codeTable()
{
    // The file is read once, at the first call, and the tests share the result. The checks inside
    // are EXPECT and not ASSERT because ASSERT returns without a value, which a lambda returning a
    // table does not allow. A failure is reported in whichever test calls first.
    static const CodeTable table = [] {
        CodeTable t;
        std::istringstream lines(qor::testing::readFile(QOR_TEST_DATA "/validation_codes.txt"));
        // The columns are code, enumerator with optional backquotes, the two ids as title/text,
        // title and explanation. The id pair is optional as a whole, so group 3 alone tells
        // whether the row has ids.
        const std::regex row(R"(^\| (\d+) \| `?([A-Za-z_:]*)`? *\| (?:(\d+)/(\d+))? *\| (.*) \| (.*) \|$)");
        // Takes the text between the outer quotes and ignores a note in parentheses after it. The
        // raw string needs a delimiter of its own because the pattern contains a closing
        // parenthesis followed by a quote.
        const std::regex quoted(R"re(^"(.*)"(?: \(.*\))?$)re");
        std::string line;
        while (std::getline(lines, line)) {
            if (line.rfind("without text:", 0) == 0) {
                // 13 is the length of the prefix just matched, colon included.
                std::istringstream list(line.substr(13));
                std::string item;
                while (std::getline(list, item, ',')) {
                    int first = 0, last = 0;
                    // Both numbers are read only from an item such as 7 to 9, which adds 7, 8 and
                    // 9. A lone number makes sscanf return 1 and goes to stoi.
                    if (std::sscanf(item.c_str(), " %d to %d", &first, &last) == 2)
                        for (int c = first; c <= last; ++c)
                            t.withoutText.insert(c);
                    else
                        t.withoutText.insert(std::stoi(item));
                }
                continue;
            }
            std::smatch m;
            // Headings and other text are passed over. A row with a slip in its layout is passed
            // over too, which the row count in TableCoversEveryCode then reveals.
            if (!std::regex_match(line, m, row))
                continue;
            CodeRow r;
            r.code = std::stoi(m[1]);
            r.enumerator = m[2];
            r.hasIds = m[3].matched;
            if (r.hasIds) {
                r.titleId = static_cast<unsigned>(std::stoul(m[3]));
                r.textId = static_cast<unsigned>(std::stoul(m[4]));
                std::smatch q;
                // Match results point into the string they were made from, so title and
                // explanation are named copies that live until unescape has read q[1].
                const std::string title = m[5];
                const std::string explanation = m[6];
                EXPECT_TRUE(std::regex_match(title, q, quoted)) << line;
                r.title = unescape(q[1]);
                EXPECT_TRUE(std::regex_match(explanation, q, quoted)) << line;
                r.explanation = unescape(q[1]);
            }
            // emplace keeps the first row of a code and reports false for a second one.
            EXPECT_TRUE(t.rows.emplace(r.code, r).second) << "code given twice: " << r.code;
        }
        return t;
    }();
    return table;
}

// Counts beeps and trace lines while it lives.
struct Observer
{
    // Both handlers capture this object, so it must stay where it is until the destructor has put
    // the old ones back.
    Observer()
    {
        oldBeep = SetBeepHandler([this] { ++beeps; });
        oldSink = SetDebugOutputSink([this](const std::string& line) { traces.push_back(line); });
    }
    ~Observer()
    {
        SetBeepHandler(oldBeep);
        SetDebugOutputSink(oldSink);
    }
    int beeps = 0;
    std::vector<std::string> traces;
    BeepHandler oldBeep;
    DebugOutputSink oldSink;
};

TEST(ValidationCodes, TableCoversEveryCode)
{
    const CodeTable& table = codeTable();
    // The range 0 to 282 holds 283 codes, so 252 rows within it leave 31 for the list without
    // text.
    EXPECT_EQ(table.rows.size(), 252u);
    // Comparing the two memberships with NE demands exactly one: a code found in both places fails
    // just like one found in neither.
    for (int code = 0; code <= 282; ++code)
        EXPECT_NE(table.rows.count(code) > 0, table.withoutText.count(code) > 0) << code;
}

TEST(ValidationCodes, TextsOfEveryCodeOfTheTable)
{
    // The bounds that the explanations of the identifier field codes name.
    const std::map<int, long long> upperBounds
        = { { 146, 7 }, { 147, 8191 }, { 148, 255 }, { 149, 31 }, { 150, 536870911 } };
    for (const auto& [code, row] : codeTable().rows) {
        if (!row.hasIds)
            continue;
        SCOPED_TRACE(code);
        const ValidationCodeTexts* ids = FindValidationCodeTexts(code);
        // ids is dereferenced next, so a null pointer has to end the test.
        ASSERT_NE(ids, nullptr);
        EXPECT_EQ(ids->titleId, row.titleId);
        EXPECT_EQ(ids->textId, row.textId);

        std::string explanation = row.explanation;
        // The table keeps the placeholders of these five explanations, while the result fills them
        // in itself without any AddParam. Code 147, for example, is expected with 0x0 and 0x1FFF,
        // which holds only while the number format is a hexadecimal one. Other explanations are
        // compared with their placeholders still in place, as no parameters are given.
        if (const auto bound = upperBounds.find(code); bound != upperBounds.end()) {
            explanation = std::regex_replace(explanation, std::regex("<VarArg1>"), "0x0");
            char upper[32];
            std::snprintf(upper, sizeof upper, "0x%llX", bound->second);
            explanation = std::regex_replace(explanation, std::regex("<VarArg2>"), upper);
        }
        // Made anew for each row, so the zero counts below speak of this code alone.
        Observer observer;
        const VValidationResult result(code);
        EXPECT_EQ(result.GetExplanation(true, false), row.title);
        EXPECT_EQ(result.GetExplanation(false, true), explanation);
        EXPECT_EQ(result.GetExplanation(true, true), row.title + "\n\n" + explanation);
        EXPECT_EQ(result.GetExplanation(false, false), "");
        EXPECT_EQ(observer.beeps, 0);
        EXPECT_TRUE(observer.traces.empty());
    }
}

TEST(ValidationCodes, CodesWithoutText)
{
    std::set<int> codes = codeTable().withoutText;
    // Adds codes on both sides of the range, to show that negative and too large numbers take the
    // same fallback.
    codes.insert({ -1, -100, 283, 300, 100000 });
    for (int code : codes) {
        SCOPED_TRACE(code);
        EXPECT_EQ(FindValidationCodeTexts(code), nullptr);
        // From 120 to 244 the fallback is the silent invalid input text; outside that band it is
        // the unknown error text with a beep. The trace line is written in both cases.
        const bool invalidInput = code >= 120 && code <= 244;
        Observer observer;
        const std::string text = VValidationResult(code).GetExplanation(true, true);
        if (invalidInput)
            EXPECT_EQ(text, "Invalid input\n\n(Code = " + std::to_string(code) + ")");
        else
            EXPECT_EQ(
                text, "Unknown Error\n\n No text entry was found for code = " + std::to_string(code) + "!");
        EXPECT_EQ(observer.beeps, invalidInput ? 0 : 1);
        ASSERT_EQ(observer.traces.size(), 1u);
        // The file name and line number in the middle of the trace are left open; only its start
        // and end are fixed.
        EXPECT_EQ(
            observer.traces[0].rfind(
                "ERROR: Invalid value = " + std::to_string(code) + " received from 'mCode' in file '", 0),
            0u);
        EXPECT_TRUE(observer.traces[0].ends_with("!\n"));

        // Asked again, only for the title: the beep and the trace come again.
        VValidationResult(code).GetExplanation(true, false);
        // The observer is still the same one, so the counts of the two calls add up: two traces
        // for any code, and two beeps outside 120 to 244.
        EXPECT_EQ(observer.beeps, invalidInput ? 0 : 2);
        EXPECT_EQ(observer.traces.size(), 2u);
    }
}

// A rule message uses its first parameter as the title and its second as the explanation. Both
// must be there: with one alone the generic text of the code's band comes back and the parameter
// is not shown.
TEST(ValidationCodes, RuleMessagesTakeTheirTextsFromTheParameters)
{
    for (const auto& [code, row] : codeTable().rows) {
        if (row.hasIds)
            continue;
        SCOPED_TRACE(code);
        EXPECT_EQ(FindValidationCodeTexts(code), nullptr);
        Observer observer;
        VValidationResult result(code);
        result.AddParam("T").AddParam("X");
        EXPECT_EQ(result.GetExplanation(true, true), "T\n\nX");
        EXPECT_EQ(observer.beeps, 0);

        VValidationResult one(code);
        one.AddParam("T");
        // Codes 31 and 106 lie below 120 and expect the unknown error text, while 229 expects
        // invalid input with its code in parentheses.
        EXPECT_EQ(one.GetExplanation(true, true),
            (code < 120 || code > 244 ? "Unknown Error\n\n No text entry was found for code = "
                                      : "Invalid input\n\n(Code = ")
                + std::to_string(code) + (code < 120 || code > 244 ? "!" : ")"));
    }
    // The loop above would pass without checking anything if every row had ids, so the three rule
    // codes are asked for by number; at throws if one has no row.
    const std::set<int> ruleCodes = { 31, 106, 229 };
    for (int code : ruleCodes)
        EXPECT_FALSE(codeTable().rows.at(code).hasIds) << code;
}

TEST(ValidationCodes, EnumeratorsMatchTheTable)
{
    const std::map<std::string, int> enumerators = {
        { "Warning_TableControlUnitGroupNotExists",
            VValidationResult::Warning_TableControlUnitGroupNotExists },
        { "Warning_TableControlUnitGroupControlUnitNotExists",
            VValidationResult::Warning_TableControlUnitGroupControlUnitNotExists },
        { "Warning_TableVehicleControlUnitGroupNotExists",
            VValidationResult::Warning_TableVehicleControlUnitGroupNotExists },
        { "Warning_TableNodeGroupNotExists", VValidationResult::Warning_TableNodeGroupNotExists },
        { "Warning_TableNodeGroupNodeNotExists", VValidationResult::Warning_TableNodeGroupNodeNotExists },
        { "Warning_TableNetworkNodeGroupNotExists",
            VValidationResult::Warning_TableNetworkNodeGroupNotExists },
        { "Warning_TableSignalGroupNotExists", VValidationResult::Warning_TableSignalGroupNotExists },
        { "Warning_TableSignalGroupSignalNotExists",
            VValidationResult::Warning_TableSignalGroupSignalNotExists },
        { "Warning_TableMessageSignalGroupNotExists",
            VValidationResult::Warning_TableMessageSignalGroupNotExists },
        { "Warning_TableSignalGroupSignalGroupNotExists",
            VValidationResult::Warning_TableSignalGroupSignalGroupNotExists },
        { "Warning_TableNodeTxMsgNotExists", VValidationResult::Warning_TableNodeTxMsgNotExists },
        { "Warning_TableNodeRxSigNotExists", VValidationResult::Warning_TableNodeRxSigNotExists },
        { "Warning_TableNodeTxSigNotExists", VValidationResult::Warning_TableNodeTxSigNotExists },
        { "Warning_TableVTEntryNotExists", VValidationResult::Warning_TableVTEntryNotExists },
        { "Warning_TableMultiplexExtNotExists", VValidationResult::Warning_TableMultiplexExtNotExists },
        { "Warning_TableGatewaySignalNotExists", VValidationResult::Warning_TableGatewaySignalNotExists },
        { "UserError_EmptyStringNotAllowed", VValidationResult::UserError_EmptyStringNotAllowed },
        { "UserError_SymbolLongerMaxSpecifiedLen", VValidationResult::UserError_SymbolLongerMaxSpecifiedLen },
        { "UserError_StringNotInList", VValidationResult::UserError_StringNotInList },
        { "UserError_InvalidLongString", VValidationResult::UserError_InvalidLongString },
        { "UserError_ValueAlreadyExists_Compact", VValidationResult::UserError_ValueAlreadyExists_Compact },
        { "UserError_MinMaxRange", VValidationResult::UserError_MinMaxRange },
        { "UserError_TableAttrDefNotExists", VValidationResult::UserError_TableAttrDefNotExists },
        { "UserError_TableEnvVarNotExists", VValidationResult::UserError_TableEnvVarNotExists },
        { "UserError_TableControlUnitNotExists", VValidationResult::UserError_TableControlUnitNotExists },
        { "UserError_TableControlUnitEnvVarNotExists",
            VValidationResult::UserError_TableControlUnitEnvVarNotExists },
        { "UserError_TableControlUnitNodeNotExists",
            VValidationResult::UserError_TableControlUnitNodeNotExists },
        { "UserError_TableMessageNotExists", VValidationResult::UserError_TableMessageNotExists },
        { "UserError_TableMessageSignalNotExists", VValidationResult::UserError_TableMessageSignalNotExists },
        { "UserError_TableNetworkNotExists", VValidationResult::UserError_TableNetworkNotExists },
        { "UserError_TableNetworkNodeNotExists", VValidationResult::UserError_TableNetworkNodeNotExists },
        { "UserError_TableNodeNotExists", VValidationResult::UserError_TableNodeNotExists },
        { "UserError_TableNodeRxSignalNotExists", VValidationResult::UserError_TableNodeRxSignalNotExists },
        { "UserError_TableObjectValueTableNotExists",
            VValidationResult::UserError_TableObjectValueTableNotExists },
        { "UserError_TableSignalNotExists", VValidationResult::UserError_TableSignalNotExists },
        { "UserError_TableValueDescriptionNotExists",
            VValidationResult::UserError_TableValueDescriptionNotExists },
        { "UserError_TableValueTableNotExists", VValidationResult::UserError_TableValueTableNotExists },
        { "UserError_TableVehicleNotExists", VValidationResult::UserError_TableVehicleNotExists },
        { "UserError_TableVehicleControlUnitNotExists",
            VValidationResult::UserError_TableVehicleControlUnitNotExists },
        { "UserError_TableVehicleNetworkNotExists",
            VValidationResult::UserError_TableVehicleNetworkNotExists },
        { "RuntimeError_CanNotCreateNewName", VValidationResult::RuntimeError_CanNotCreateNewName },
    };
    // Counts the named rows. Comparing it with the map's size at the end catches an enumerator
    // that is in the map but missing from the table, which the loop cannot see.
    std::size_t named = 0;
    for (const auto& [code, row] : codeTable().rows) {
        if (row.enumerator.empty())
            continue;
        ++named;
        const std::string prefix = "VValidationResult::";
        // Ends the test on a wrong prefix, since substr would otherwise cut at the wrong place, or
        // throw for a shorter name.
        ASSERT_EQ(row.enumerator.rfind(prefix, 0), 0u) << row.enumerator;
        const auto it = enumerators.find(row.enumerator.substr(prefix.size()));
        ASSERT_NE(it, enumerators.end()) << row.enumerator;
        EXPECT_EQ(it->second, code) << row.enumerator;
    }
    EXPECT_EQ(named, enumerators.size());
    // These three are not in the map above, so their values are checked directly.
    EXPECT_EQ(VValidationResult::Info_Ok, 0);
    EXPECT_EQ(VValidationResult::RuntimeError_UnexpectedCase, 280);
    EXPECT_EQ(VValidationResult::RuntimeError_Unspecified, 282);
}

TEST(ValidationCodes, IdentifierBoundsFollowTheNumberFormat)
{
    struct Case
    {
        const char* name;
        int code;
        int format;
        const char* explanation;
    };
    // Formats 2 and 0 write the bounds in hexadecimal and 1 in decimal: the upper bound of code
    // 147 reads 0x1FFF in one and 8191 in the other.
    const Case cases[] = {
        { "parameter id, hexadecimal", 147, 2,
            "A valid entry for the value range of a Parameter ID: '0x0' <= Parameter ID <= '0x1FFF'" },
        { "parameter id, decimal", 147, 1,
            "A valid entry for the value range of a Parameter ID: '0' <= Parameter ID <= '8191'" },
        { "priority, format 0 is hexadecimal", 146, 0,
            "A valid entry for the value range of a Priority: '0x0' <= Priority <= '0x7'" },
        { "extended id, decimal", 150, 1,
            "A valid entry for the value range of an Extended ID: '0' <= Extended ID <= '536870911'" },
        { "source id, hexadecimal", 148, 2,
            "A valid entry for the value range of a Source ID: '0x0' <= Source Id <= '0xFF'" },
        { "reserved, decimal", 149, 1,
            "A valid entry for the value range of a Reserved field: '0' <= Value <= '31'" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The number format is a shared setting and not an argument of GetExplanation, so it has
        // to be set before the call.
        SetNumberFormat(c.format);
        EXPECT_EQ(VValidationResult(c.code).GetExplanation(false, true), c.explanation);
        EXPECT_EQ(VValidationResult(c.code).GetExplanation(true, false), "Invalid value");
    }
    // Leaves a hexadecimal format for tests that run later in the same process;
    // TextsOfEveryCodeOfTheTable expects bounds such as 0x7.
    SetNumberFormat(2);
}

} // namespace
} // namespace editor
