// The math grammar: the builder calls of texts in postfix order, literals, references with their
// columns, the "Expected: ..." messages and columns of broken texts, and deep nesting.
#include "trelliq/mathbase/math_builder.h"

#include <gtest/gtest.h>

#include <charconv>
#include <map>
#include <string>
#include <vector>

namespace {

using zdm::MathParseResult;
using zdm::MathReference;

/// Writes every call down as text: operators by name, constants by value, names with their column.
class RecordingBuilder : public zdm::IMathProgramBuilder
{
public:
    // One entry for each builder call since the last reset, in call order. Because operators
    // arrive after their operands, this list is the postfix program itself.
    std::vector<std::string> calls;
    vork::String source;
    // Counts resets across the whole life of the builder and is not cleared by reset(), so a
    // second reset during one parse shows up as 2.
    int resets = 0;

    // Puts the separator in front of an entry once out holds text, so there is no leading or
    // trailing comma. With no calls the result is an empty string, which is what the tables expect
    // for texts that fail before anything is emitted.
    std::string joined() const
    {
        std::string out;
        for (const std::string& c : calls)
            out += (out.empty() ? "" : ", ") + c;
        return out;
    }

    void setSource(const vork::String& text) override { source = text; }
    // Drops the recorded calls but leaves source alone, so the check on source holds whether the
    // parser calls setSource before or after the reset.
    void reset() override
    {
        ++resets;
        calls.clear();
    }
    void addOperator(std::int32_t op) override
    {
        // Keyed by the numeric operator codes that reach addOperator, so the numbers must agree
        // with the ones the parser emits. If a code is renumbered there, the expected texts below
        // stop matching even though the grammar is unchanged.
        static const std::map<int, const char*> names { { 3, "Negate" }, { 4, "Not" }, { 5, "Add" },
            { 6, "Subtract" }, { 7, "Multiply" }, { 8, "Divide" }, { 9, "ShiftLeft" }, { 10, "ShiftRight" },
            { 11, "Modulo" }, { 12, "Power" }, { 13, "BitAnd" }, { 14, "BitOr" }, { 15, "BitXor" },
            { 16, "LogicalAnd" }, { 17, "LogicalOr" }, { 18, "Equal" }, { 19, "NotEqual" }, { 20, "Greater" },
            { 21, "Less" }, { 22, "GreaterEqual" }, { 23, "LessEqual" }, { 36, "Assign" },
            { 37, "AddAssign" }, { 38, "SubtractAssign" }, { 39, "MultiplyAssign" }, { 40, "DivideAssign" },
            { 41, "ShiftLeftAssign" }, { 42, "ShiftRightAssign" }, { 43, "ModuloAssign" },
            { 44, "BitAndAssign" }, { 45, "BitOrAssign" }, { 46, "BitXorAssign" }, { 49, "LayerBegin" },
            { 50, "LayerEnd" }, { 51, "End" } };
        const auto it = names.find(op);
        // A code without a name is still recorded, as "op 99" for 99, so an unexpected operator
        // appears in the failure output and doesn't vanish from the list.
        calls.push_back(it != names.end() ? it->second : "op " + std::to_string(op));
    }
    // The prefix keeps the signed and unsigned calls apart in the expected texts. Hexadecimal
    // literals are expected through this one: 0xffffffff becomes "int 4294967295", which needs the
    // 64-bit type.
    void addIntConstant(std::int64_t value) override { calls.push_back("int " + std::to_string(value)); }
    void addUIntConstant(std::uint64_t value) override { calls.push_back("uint " + std::to_string(value)); }
    void addRealConstant(double value) override
    {
        char text[64];
        // to_chars without a format writes the shortest text that reads back to the same double
        // and ignores the locale, so 0.1 stays "0.1" and 5e3 becomes "5000". It writes no
        // terminating zero, hence the string is built from the range up to r.ptr. 64 characters
        // are more than the shortest form of a double takes.
        const auto r = std::to_chars(text, text + sizeof text, value);
        calls.push_back("real " + std::string(text, r.ptr));
    }
    // The column is that of the first character inside the quotes: 'c' at the very start of a text
    // is recorded with @1, not @0.
    void addChannelReference(const vork::String& name, std::int32_t column, const zdm::MathInfoPtr&) override
    {
        calls.push_back("channel '" + name.utf8_string() + "'@" + std::to_string(column));
    }
    // The brackets are added here, while the column points behind the opening one. In "(1) [m]"
    // the bracket stands at 4 and the entry reads "units [m]@5".
    void addUnitsReference(const vork::String& units, std::int32_t column, const zdm::MathInfoPtr&) override
    {
        calls.push_back("units [" + units.utf8_string() + "]@" + std::to_string(column));
    }
    void addVariable(const vork::String& text, std::int32_t column, const zdm::MathInfoPtr&) override
    {
        calls.push_back("variable " + text.utf8_string() + "@" + std::to_string(column));
    }
    // Written as name/argument count@column. The call comes after its arguments, so in
    // "max(sin(x), 2)" the entry sin/1@4 precedes max/2@0 although max stands first in the text.
    void addFunctionCall(
        const vork::String& name, std::int32_t count, std::int32_t column, const zdm::MathInfoPtr&) override
    {
        calls.push_back(
            "call " + name.utf8_string() + "/" + std::to_string(count) + "@" + std::to_string(column));
    }
    // A leading @ belongs to the name, so "@abc_1" is recorded as "name @abc_1@0"; the last @ is
    // the recorder's separator before the column.
    void addIdentifier(const vork::String& name, std::int32_t column, const zdm::MathInfoPtr&) override
    {
        calls.push_back("name " + name.utf8_string() + "@" + std::to_string(column));
    }
};

struct Parsed
{
    MathParseResult result;
    std::string calls;
};

// Runs one text through a fresh recorder. The two checks inside apply to failing texts as well:
// the builder must receive the unchanged text and exactly one reset either way.
Parsed parse(const vork::String& text, std::vector<MathReference>* references = nullptr)
{
    RecordingBuilder builder;
    // The braces matter: initialisers in a braced list are evaluated from left to right, so
    // joined() runs after the parse has filled the builder. Passed as ordinary function arguments,
    // the two could run in either order and calls could come out empty.
    Parsed p { zdm::parseMathText(text, builder, references, zdm::MathInfoPtr()), builder.joined() };
    // These have to be EXPECT checks, because the ASSERT macros return without a value and don't
    // compile in a function that returns Parsed.
    EXPECT_EQ(builder.source, text);
    EXPECT_EQ(builder.resets, 1);
    return p;
}

struct CallCase
{
    const wchar_t* text;
    const char* calls; ///< End included
};

// Checks the half-open range from first to last, so tables of different lengths can share it. Each
// text must succeed and match its whole call list, not just a part of it.
void expectCalls(const CallCase* first, const CallCase* last)
{
    for (; first != last; ++first) {
        // All rows run through the same checks, so the trace is what tells which text failed.
        SCOPED_TRACE(vork::String(first->text).utf8_string());
        const Parsed p = parse(first->text);
        EXPECT_TRUE(p.result.ok) << p.result.message;
        // Success is reported as position 0, length 1 and an empty message.
        EXPECT_EQ(p.result.position, 0);
        EXPECT_EQ(p.result.length, 1);
        EXPECT_TRUE(p.result.message.empty());
        EXPECT_EQ(p.calls, first->calls);
    }
}

// Pins down grouping. Power groups from the left: "2 ** 3 ** 2" is (2 ** 3) ** 2, that is 64 and
// not 512. Assignment does too: "a = b = 1" assigns b to a before it takes the 1. && binds tighter
// than ||, while &, ^ and | simply run from left to right. A sign directly before a number is
// folded into the constant ("3*-2" gives "real -2"), but before a name it becomes a Negate,
// emitted after any units.
TEST(MathGrammar, OperatorsInPostfixOrder)
{
    // Columns count from 0. A layer body takes the whole following expression: in "x * layer(2) a
    // + b" the Add falls between LayerBegin and LayerEnd, and Multiply comes last. A semicolon
    // emits nothing, and one may trail. Comments run to \r or \n and may hold characters beyond
    // ASCII, while a # inside quotes or brackets is plain text.
    const CallCase cases[] = {
        { L"2 ** 3 ** 2", "real 2, real 3, Power, real 2, Power, End" },
        { L"3-2", "real 3, real 2, Subtract, End" },
        { L"3*-2", "real 3, real -2, Multiply, End" },
        { L"- x", "name x@2, Negate, End" },
        { L"+x", "name x@1, End" },
        { L"!x", "name x@1, Not, End" },
        { L"-x [m]", "name x@1, units [m]@4, Negate, End" },
        { L"1 + 2 * 3", "real 1, real 2, real 3, Multiply, Add, End" },
        { L"1 * 2 + 3", "real 1, real 2, Multiply, real 3, Add, End" },
        { L"1 - 2 - 3", "real 1, real 2, Subtract, real 3, Subtract, End" },
        { L"1 - (2 - 3)", "real 1, real 2, real 3, Subtract, Subtract, End" },
        { L"a >>= 1", "name a@0, real 1, ShiftRightAssign, End" },
        { L"a >> 1", "name a@0, real 1, ShiftRight, End" },
        { L"a > 1", "name a@0, real 1, Greater, End" },
        { L"a >= 1", "name a@0, real 1, GreaterEqual, End" },
        { L"a << 1 <= b", "name a@0, real 1, ShiftLeft, name b@10, LessEqual, End" },
        { L"a <<= 1", "name a@0, real 1, ShiftLeftAssign, End" },
        { L"a < b", "name a@0, name b@4, Less, End" },
        { L"a<b", "name a@0, name b@2, Less, End" },
        { L"a>b", "name a@0, name b@2, Greater, End" },
        { L"a<=b", "name a@0, name b@3, LessEqual, End" },
        { L"a>=b", "name a@0, name b@3, GreaterEqual, End" },
        { L"a<<b", "name a@0, name b@3, ShiftLeft, End" },
        { L"a>>b", "name a@0, name b@3, ShiftRight, End" },
        { L"a==b", "name a@0, name b@3, Equal, End" },
        { L"a!=b", "name a@0, name b@3, NotEqual, End" },
        { L"a == b != c", "name a@0, name b@5, Equal, name c@10, NotEqual, End" },
        { L"a & b ^ c | d", "name a@0, name b@4, BitAnd, name c@8, BitXor, name d@12, BitOr, End" },
        // Without blanks each operator takes only its own characters.
        { L"a&b^c|d", "name a@0, name b@2, BitAnd, name c@4, BitXor, name d@6, BitOr, End" },
        { L"a%b/c*d", "name a@0, name b@2, Modulo, name c@4, Divide, name d@6, Multiply, End" },
        { L"a||b&&c", "name a@0, name b@3, name c@6, LogicalAnd, LogicalOr, End" },
        { L"a=b+c", "name a@0, name b@2, name c@4, Add, Assign, End" },
        { L"a&=b", "name a@0, name b@3, BitAndAssign, End" },
        { L"a<<=b", "name a@0, name b@4, ShiftLeftAssign, End" },
        { L"a || b && c", "name a@0, name b@5, name c@10, LogicalAnd, LogicalOr, End" },
        { L"a % b / c", "name a@0, name b@4, Modulo, name c@8, Divide, End" },
        { L"a = b = 1", "name a@0, name b@4, Assign, real 1, Assign, End" },
        { L"a += 1", "name a@0, real 1, AddAssign, End" },
        { L"a -= 1", "name a@0, real 1, SubtractAssign, End" },
        { L"a *= 1", "name a@0, real 1, MultiplyAssign, End" },
        { L"a /= 1", "name a@0, real 1, DivideAssign, End" },
        { L"a %= 1", "name a@0, real 1, ModuloAssign, End" },
        { L"a &= 1", "name a@0, real 1, BitAndAssign, End" },
        { L"a |= 1", "name a@0, real 1, BitOrAssign, End" },
        { L"a ^= 1", "name a@0, real 1, BitXorAssign, End" },
        { L"a = b + 1 > 2", "name a@0, name b@4, real 1, Add, real 2, Greater, Assign, End" },
        { L"a--b", "name a@0, name b@3, Negate, Subtract, End" },
        { L"a = 1; a * 2", "name a@0, real 1, Assign, name a@7, real 2, Multiply, End" },
        { L"1; 2;", "real 1, real 2, End" },
        { L"x * layer(2) a + b",
            "name x@0, real 2, LayerBegin, name a@13, name b@17, Add, LayerEnd, Multiply, End" },
        { L"layer (1 + 1) 'c'", "real 1, real 1, Add, LayerBegin, channel 'c'@15, LayerEnd, End" },
        { L"max(sin(x), 2)", "name x@8, call sin/1@4, real 2, call max/2@0, End" },
        { L"f()", "call f/0@0, End" },
        { L"f", "name f@0, End" },
        { L"f (1)", "real 1, call f/1@0, End" },
        { L"f( 1 , 2 , 3 )", "real 1, real 2, real 3, call f/3@0, End" },
        { L"layers(1)", "real 1, call layers/1@0, End" },
        { L"layer_seconds() + layer_metres()", "call layer_seconds/0@0, call layer_metres/0@18, Add, End" },
        { L"(1) [m] [s]", "real 1, units [m]@5, units [s]@9, End" },
        { L"'a b' [km/h] [mph]", "channel 'a b'@1, units [km/h]@7, units [mph]@14, End" },
        { L"$speed * $1", "variable $speed@0, variable $1@9, Multiply, End" },
        { L"@abc_1", "name @abc_1@0, End" },
        { L"_x9", "name _x9@0, End" },
        { L"  1  # comment\n  ", "real 1, End" },
        { L"1 # h\u00e9llo\n+ 2", "real 1, real 2, Add, End" },
        { L"1 # x\r\n# y \u20ac \u00e9\r+ 2", "real 1, real 2, Add, End" },
        { L"'a#b'", "channel 'a#b'@1, End" },
        { L"1 [#]", "real 1, units [#]@3, End" },
        { L"1 [[x]", "real 1, units [[x]@3, End" },
        { L"''", "channel ''@1, End" },
    };
    expectCalls(std::begin(cases), std::end(cases));
}

// Hexadecimal goes to the integer call, other numbers to the real one. Leading zeros don't count
// against the hexadecimal size, so 0x00000000FF is 255. Decimal values out of range become inf or
// 0 without an error. The words inf, infinity and nan match in any case, but only as whole words:
// "inform" and "nan1" stay names, and "-inform" therefore needs a Negate where "-INF" is a single
// constant.
TEST(MathGrammar, Literals)
{
    const CallCase cases[] = {
        { L"0x1F", "int 31, End" },
        { L"0xffffffff", "int 4294967295, End" },
        { L"0x00000000FF", "int 255, End" },
        { L"0x0", "int 0, End" },
        { L"0xAa", "int 170, End" },
        { L"5", "real 5, End" },
        { L"5.", "real 5, End" },
        { L".5", "real 0.5, End" },
        { L"5e3", "real 5000, End" },
        { L"5E-3", "real 0.005, End" },
        { L"5.e+2", "real 500, End" },
        { L"-5", "real -5, End" },
        { L"+5", "real 5, End" },
        { L"-.25", "real -0.25, End" },
        { L"0.1", "real 0.1, End" },
        { L"123456789012345678901234567890", "real 1.2345678901234568e+29, End" },
        { L"1e400", "real inf, End" },
        { L"1e-400", "real 0, End" },
        { L"inf", "real inf, End" },
        { L"-INF", "real -inf, End" },
        { L"Infinity", "real inf, End" },
        { L"nan", "real nan, End" },
        { L"NaN(123)", "real nan, End" },
        { L"inform", "name inform@0, End" },
        { L"-inform", "name inform@1, Negate, End" },
        { L"infinityx", "name infinityx@0, End" },
        { L"nan1", "name nan1@0, End" },
        { L"nan_", "name nan_@0, End" },
        { L"nanny(1)", "real 1, call nanny/1@0, End" },
        { L"E", "name E@0, End" },
        { L"e5", "name e5@0, End" },
    };
    expectCalls(std::begin(cases), std::end(cases));
}

// These texts stop matching at a place where the grammar names no expectation. Position 0 and
// length 1 are the same values as for success, so ok and the message alone tell the two apart.
TEST(MathGrammar, TextsThatDoNotMatchFailWithoutADescription)
{
    const struct
    {
        const wchar_t* text;
        // What was emitted before matching stopped, which shows how far the text was read. "0X1F"
        // gives "real 0" because the prefix needs a lower-case x; "2e" gives "real 2" because an
        // exponent without digits is not taken; "-0x10" gives "real -0" because a sign cannot
        // precede a hexadecimal literal.
        const char* callsBefore;
    } cases[] = {
        { L"", "" },
        { L"# only a comment", "" },
        { L";", "" },
        { L"1;;", "real 1" },
        { L"1 2", "real 1" },
        { L")", "" },
        { L"1)", "real 1" },
        { L"0X1F", "real 0" },
        { L"2e", "real 2" },
        { L"1e+", "real 1" },
        { L"$1abc", "variable $1@0" },
        { L"@1", "" },
        { L"5abc", "real 5" },
        { L"-0x10", "real -0" },
        { L"nan (1)", "real nan" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vork::String(c.text).utf8_string());
        const Parsed p = parse(c.text);
        EXPECT_FALSE(p.result.ok);
        EXPECT_EQ(p.result.position, 0);
        EXPECT_EQ(p.result.length, 1);
        EXPECT_EQ(p.result.message, vork::String(L"Parse failure"));
        EXPECT_EQ(p.calls, c.callsBefore); // no End
    }
}

// The column is where the last accepted piece ends, not where the offending character stands. "1 -
// " reports 3, directly behind the minus, however many blanks follow. "f(1,)" also reports 3, in
// front of the comma, since a comma without an argument is not accepted. In "(1 + 'x) * (" the
// open quote swallows the rest as a channel name, so the error lies at the end of the text, 12.
TEST(MathGrammar, ExpectationFailures)
{
    const struct
    {
        const wchar_t* text;
        int column;
        const wchar_t* message;
    } cases[] = {
        { L"-", 1, L"Expected: <factor>" },
        { L"!", 1, L"Expected: <factor>" },
        { L"+ ", 1, L"Expected: <factor>" },
        { L"1 +", 3, L"Expected: <term>" },
        { L"1 -   ", 3, L"Expected: <term>" },
        { L"1 **", 4, L"Expected: <factor>" },
        { L"1 ** = 2", 4, L"Expected: <factor>" },
        { L"1 %", 3, L"Expected: <factor>" },
        { L"1 * )", 3, L"Expected: <factor>" },
        { L"a =", 3, L"Expected: <expression>" },
        { L"a <<", 4, L"Expected: <expression>" },
        { L"a && ", 4, L"Expected: <expression>" },
        { L"a == ;", 4, L"Expected: <expression>" },
        { L"a &&= 1", 4, L"Expected: <expression>" },
        { L"(", 1, L"Expected: <expression>" },
        { L"(1", 2, L"Expected: <sequence>\")\"<units>" },
        { L"(1 2)", 2, L"Expected: <sequence>\")\"<units>" },
        { L"layer 1", 5, L"Expected: \"(\"" },
        { L"layer", 5, L"Expected: \"(\"" },
        { L"layer()", 6, L"Expected: <expression>" },
        { L"layer(1", 7, L"Expected: <sequence>\")\"<expression>" },
        { L"layer(1)", 7, L"Expected: <sequence>\")\"<expression>" },
        { L"layer(1) ;", 7, L"Expected: <sequence>\")\"<expression>" },
        { L"f(1", 3, L"Expected: \")\"" },
        { L"f(", 2, L"Expected: \")\"" },
        { L"f(1, 2", 6, L"Expected: \")\"" },
        { L"f(1,)", 3, L"Expected: \")\"" },
        { L"f(1 2)", 3, L"Expected: \")\"" },
        { L"'abc", 4, L"Expected: \"'\"" },
        { L"'ab\u00b0c'", 3, L"Expected: \"'\"" },
        { L"'Temp\u00b0C'", 5, L"Expected: \"'\"" },
        { L"1 [m", 4, L"Expected: \"]\"" },
        { L"1 [\u00b0C]", 3, L"Expected: \"]\"" },
        { L"0x", 2, L"Expected: <unsigned-integer>" },
        { L"0xZ", 2, L"Expected: <unsigned-integer>" },
        { L"0x123456789", 2, L"Expected: <unsigned-integer>" },
        { L"1 + 0x100000000", 6, L"Expected: <unsigned-integer>" },
        { L"$ ", 1,
            L"Expected: "
            L"<alternative><sequence><alternative><alpha>\"_\"<alternative><alnum>\"_\"<sequence><digit>"
            L"<digit>" },
        { L"x + $", 5,
            L"Expected: "
            L"<alternative><sequence><alternative><alpha>\"_\"<alternative><alnum>\"_\"<sequence><digit>"
            L"<digit>" },
        // Only the first failure counts.
        { L"f(1 + ", 5, L"Expected: <term>" },
        { L"1 + ; (2", 3, L"Expected: <term>" },
        { L"(1 + 'x) * (", 12, L"Expected: \"'\"" },
        // Columns count UTF-16 units: a character beyond the basic plane takes two.
        { L"1 # \U0001F600\n + ", 9, L"Expected: <term>" },
        { L"1 # \U00010000\n + ", 9, L"Expected: <term>" },
        { L"1 # \U0010FFFF\n + ", 9, L"Expected: <term>" },
        { L"1 # \uFFFF\n + ", 8, L"Expected: <term>" },
        { L"'\U0001F600'", 1, L"Expected: \"'\"" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vork::String(c.text).utf8_string());
        const Parsed p = parse(c.text);
        EXPECT_FALSE(p.result.ok);
        EXPECT_EQ(p.result.position, c.column);
        EXPECT_EQ(p.result.length, 1);
        EXPECT_EQ(p.result.message, vork::String(c.message));
        // End marks a complete program, so no failing text may produce it, whatever else was
        // emitted earlier.
        EXPECT_EQ(p.calls.find("End"), std::string::npos);
    }
}

TEST(MathGrammar, CallsBeforeAFailureStayWithTheBuilder)
{
    // Nothing is rolled back on failure. The three operands are already out, but Multiply and Add
    // were still waiting for the bracket to close, so the list holds no operator. A builder's
    // content is a whole program only if ok is true.
    const Parsed p = parse(L"a + b * (c");
    EXPECT_FALSE(p.result.ok);
    EXPECT_EQ(p.calls, "name a@0, name b@4, name c@9");
}

// Covers the optional second output, the reference list, which is filled in the same parse as the
// builder calls.
TEST(MathGrammar, ReferencesOfTheWorkedExample)
{
    std::vector<MathReference> references;
    const Parsed p = parse(L"'Engine Speed' [rpm] * 2 + sin($1)", &references);
    ASSERT_TRUE(p.result.ok);
    EXPECT_EQ(p.calls,
        "channel 'Engine Speed'@1, units [rpm]@16, real 2, Multiply, variable $1@31, call sin/1@27, Add, "
        "End");
    // Begin and end form a half-open range: "Engine Speed" has 12 characters, from 1 up to but not
    // including 13. Quotes and brackets lie outside the range, the $ of a variable inside. Entries
    // follow the order of the builder calls, so $1 comes before sin. The last number is the
    // argument count, 0 for everything that is not a call.
    const std::vector<MathReference> expected {
        { 1, 13, L"Engine Speed", MathReference::Channel, 0 },
        { 16, 19, L"rpm", MathReference::Units, 0 },
        { 31, 33, L"$1", MathReference::Variable, 0 },
        { 27, 30, L"sin", MathReference::Call, 1 },
    };
    EXPECT_EQ(references, expected);

    // Emptied so that the second comparison sees just the entries of the second text.
    references.clear();
    parse(L"x + f()", &references);
    const std::vector<MathReference> names {
        { 0, 1, L"x", MathReference::Name, 0 },
        { 4, 5, L"f", MathReference::Call, 0 },
    };
    EXPECT_EQ(references, names);
}

TEST(MathGrammar, DeepNestingIsAnErrorNotACrash)
{
    // Read from the parser's own constant, so the cases follow a changed limit. They need it to be
    // at most 5000, the smallest fixed depth used below.
    const int limit = zdm::kMaxMathNesting;
    struct Case
    {
        // Owns its text, unlike the pointer tables above, because these texts are built at run
        // time.
        std::wstring text;
        bool ok;
        // Compared for failing cases only.
        int column;
    };
    // The first two rows fix the boundary: limit - 1 brackets pass, limit brackets fail at column
    // limit. Signs and ! count as levels like brackets do. In the last row the four characters of
    // "1 + " move the column to 4 + limit.
    const std::vector<Case> cases {
        { std::wstring(limit - 1, L'(') + L"1" + std::wstring(limit - 1, L')'), true, 0 },
        { std::wstring(limit, L'(') + L"1" + std::wstring(limit, L')'), false, limit },
        { std::wstring(100000, L'(') + L"1", false, limit },
        { std::wstring(100000, L'-') + L"x", false, limit },
        { std::wstring(100000, L'!') + L"x", false, limit },
        { L"1 + " + std::wstring(5000, L'(') + L"1", false, 4 + limit },
    };
    for (const Case& c : cases) {
        // Traces the length, because printing a text of 100000 characters would bury the failure
        // message.
        SCOPED_TRACE(c.text.size());
        const Parsed p = parse(c.text);
        EXPECT_EQ(p.result.ok, c.ok);
        if (!c.ok) {
            EXPECT_EQ(p.result.position, c.column);
            // The message has to be checked: several of these texts never close their brackets and
            // would fail even without a nesting limit.
            EXPECT_EQ(p.result.message, vork::String(L"Expression is nested too deeply"));
        }
    }
    // Nested calls recurse through argument lists, a different path from plain brackets. The text
    // is unclosed and fails in any case; what counts is that the parse returns at all and doesn't
    // exhaust the stack.
    std::wstring calls;
    for (int i = 0; i < 100000; ++i)
        calls += L"f(";
    EXPECT_FALSE(parse(calls).result.ok);
    // Long flat texts are no deeper than their operators.
    std::wstring sum = L"1";
    // Builds 20000 additions in a row at one level. They must succeed, so chained terms may not
    // add to the nesting depth.
    for (int i = 0; i < 20000; ++i)
        sum += L" + 1";
    EXPECT_TRUE(parse(sum).result.ok);
}

} // namespace
