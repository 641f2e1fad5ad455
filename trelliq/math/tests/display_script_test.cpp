// Display scripts: compiling texts into the display's token form, the builder's errors, reading
// stored tokens back into a tree and the texts made from a token list.
#include "trelliq/mathbase/display_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "trelliq/mathbase/math_info.h"
#include "vork/widgets/core_utils.h"

namespace {

using zdm::CalbrinMath::compileDisplayScript;
using zdm::CalbrinMath::DisplayArgumentNames;
using zdm::CalbrinMath::DisplayScriptAst;
using zdm::CalbrinMath::DisplayScriptToken;
using zdm::CalbrinMath::DisplayScriptTokens;
using zdm::CalbrinMath::LegacyDisplayScript;
using zdm::CalbrinMath::parseDisplayTokens;

// The expected lists below spell tokens out by code. Groups and argument lists share this pair:
// sqrt($1) becomes 21 5 0 6, and the group in ($1 + $2) * 3 is 5 0 1 -1 6.
constexpr std::int32_t kOpen = 5;
constexpr std::int32_t kClose = 6;
// Stands between the arguments of a call, as in pow($1, 2), which becomes 18 5 0 65534 #2 6 in the
// notation of describe.
constexpr std::int32_t kSeparator = 65534;

// A constant is the one token here whose value counts. Code 255 marks it, so a 2 in a script
// cannot be confused with code 2, the minus.
DisplayScriptToken number(double value)
{
    return { 255, value };
}

// The index counts from 0 while scripts count from $1, and the code is its negative: $1 is code 0,
// $2 is -1 and $64 is -63. Operators and functions therefore have the codes above 0.
DisplayScriptToken arg(int index)
{
    return { -index, 0.0 };
}

DisplayScriptToken op(std::int32_t code)
{
    return { code, 0.0 };
}

// Puts a token list on one line so that a failed comparison can be read. Constants get a # in
// front, the rest appear as bare codes: $1 - 2 gives "0 2 #2", where the first 2 is the operator
// and the second the number.
std::string describe(const DisplayScriptTokens& tokens)
{
    std::string out;
    for (const DisplayScriptToken& t : tokens) {
        if (!out.empty())
            out += " ";
        out += t.code == 255 ? "#" + vork::String::number(t.value).utf8_string() : std::to_string(t.code);
    }
    return out;
}

// Joins the errors in the order the tree holds them, as message@position+length with a semicolon
// after each. Comparing this one string checks the number of errors, their order and their places
// together.
std::string errorsOf(const DisplayScriptAst& tree)
{
    std::string out;
    for (const zdm::MathParseResult& e : tree.errors())
        out += e.message.utf8_string() + "@" + std::to_string(e.position) + "+" + std::to_string(e.length)
            + ";";
    return out;
}

// The display applies operators from left to right without precedence, so the writer has to add
// groups wherever the tree says otherwise. Without its group $1 + $2 * 3 would be 0 1 -1 3 #3,
// which reads as ($1 + $2) * 3.
TEST(DisplayScript, ScriptsWriteTheDisplaysTokens)
{
    const struct
    {
        const char* name;
        const wchar_t* text;
        // For functions such as derivative the constant parameter moves ahead of the group:
        // derivative($1 * 2, 10) is stored as 40 #10 5 0 3 #2 6. Without a parameter the group
        // follows the function code directly.
        DisplayScriptTokens tokens;
    } cases[] = {
        { "function", L"sqrt($1)", { op(21), op(kOpen), arg(0), op(kClose) } },
        { "pi is a call", L"PI", { op(17), op(kOpen), op(kClose) } },
        { "pow takes the separator", L"pow($1, 2)",
            { op(18), op(kOpen), arg(0), op(kSeparator), number(2), op(kClose) } },
        { "tighter right operand grouped", L"$1 + $2 * 3",
            { arg(0), op(1), op(kOpen), arg(1), op(3), number(3), op(kClose) } },
        { "looser left operand grouped", L"($1 + $2) * 3",
            { op(kOpen), arg(0), op(1), arg(1), op(kClose), op(3), number(3) } },
        { "negated group", L"-($1 + 1)", { op(2), op(kOpen), arg(0), op(1), number(1), op(kClose) } },
        // Read left to right, $1 - $2 - $3 would subtract in the wrong order.
        { "right operand of the same class", L"$1 - ($2 - $3)",
            { arg(0), op(2), op(kOpen), arg(1), op(2), arg(2), op(kClose) } },
        { "left chain needs none", L"$1 - $2 - $3", { arg(0), op(2), arg(1), op(2), arg(2) } },
        { "power on the right of times", L"$1 * ($2 ** 2)",
            { arg(0), op(3), op(kOpen), arg(1), op(18), number(2), op(kClose) } },
        { "highest argument", L"$64 / 2", { arg(63), op(4), number(2) } },
        { "named constants are numbers", L"PHI + true", { number(1.618033988749895), op(1), number(1) } },
        { "parameter before the expression", L"derivative($1 * 2, 10)",
            { op(40), number(10), op(kOpen), arg(0), op(3), number(2), op(kClose) } },
        { "one argument", L"derivative($1)", { op(40), op(kOpen), arg(0), op(kClose) } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DisplayScriptAst tree;
        ASSERT_TRUE(compileDisplayScript(c.text, tree).ok);
        // A compile can return ok and still have left errors in the tree, so both are checked
        // before tokens are asked for.
        ASSERT_EQ(errorsOf(tree), "");
        DisplayScriptTokens tokens;
        tree.writeTokens(tokens);
        // The texts are compared first for a readable message. The comparison of the tokens
        // themselves follows because it does not depend on how a number is printed, which matters
        // for a value such as 1.618033988749895.
        EXPECT_EQ(describe(tokens), describe(c.tokens));
        EXPECT_EQ(tokens, c.tokens);
    }
}

// The printed form need not equal the input: operands that are operations themselves come back in
// parentheses even where precedence would not ask for them, as in $1 + ($2 * 3). What must survive
// is the grouping and the order of the arguments.
TEST(DisplayScript, WrittenTokensReadBackAsTheSameValue)
{
    // The editor's check: compile, write, read back, print.
    const struct
    {
        const wchar_t* text;
        const char* printed;
    } cases[] = {
        { L"$1 + $2 * 3", "$1 + ($2 * 3)" },
        { L"$1 - ($2 - $3)", "$1 - ($2 - $3)" },
        { L"$1 / ($2 * $3)", "$1 / ($2 * $3)" },
        { L"-($1 + 1) * 2", "-($1 + 1) * 2" },
        { L"sqrt($1 * $1 + $2 * $2)", "sqrt(($1 * $1) + ($2 * $2))" },
        { L"derivative($1 * 2, 10)", "derivative($1 * 2, 10)" },
        { L"filter_avg($2, -3)", "filter_avg($2, -3)" },
        { L"PI * $1", "PI * $1" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vork::String(c.text).utf8_string());
        DisplayScriptAst tree;
        ASSERT_TRUE(compileDisplayScript(c.text, tree).ok);
        LegacyDisplayScript script;
        // The tokens go straight from the writer into the stored form. No argument names are set,
        // so the text shows $1 and $2 rather than quoted names.
        tree.writeTokens(script.tokens);
        vork::String text;
        script.normalizedText(text);
        EXPECT_EQ(text.utf8_string(), c.printed);
    }
}

// Refused names and arguments do not stop the compile: it returns ok and collects the errors in
// the tree. Positions count from 0 and cover the offending part alone, so foo in 1 + foo($1) is
// 4+3 and Speed, without its quotes, is 1+5.
TEST(DisplayScript, RefusedScriptsReportWhereAndWhy)
{
    const char* arguments = "Only function argument variables ($1, $2...$N) are supported";
    const struct
    {
        const wchar_t* text;
        // A refused operand leaves nothing for its operator, which adds an underflow with no place
        // in the text (-1+0). In $0 + $65 both arguments are refused and reported, and then the
        // sum finds its operands missing.
        std::string errors;
    } cases[] = {
        { L"$0", std::string(arguments) + "@0+2;" },
        { L"$65", std::string(arguments) + "@0+3;" },
        { L"1 + foo($1)", "Undefined function: foo@4+3;" },
        { L"XYZ", "Undefined constant: 'XYZ'.@0+3;" },
        { L"'Speed' * 2",
            "Channels may not be referenced by name.  Use argument variables (e.g. $1, $2...$N)@1+5;"
            "Stack underflow@-1+0;" },
        { L"$1 [km/h]", "Unit expressions are not supported: [km/h]@4+4;" },
        { L"$0 + $65", std::string(arguments) + "@0+2;" + arguments + "@5+3;Stack underflow@-1+0;" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vork::String(c.text).utf8_string());
        DisplayScriptAst tree;
        EXPECT_TRUE(compileDisplayScript(c.text, tree).ok);
        EXPECT_EQ(errorsOf(tree), c.errors);
        // A tree with errors writes nothing at all.
        DisplayScriptTokens tokens { op(99) };
        // The list starts with one token, so a size of 1 afterwards shows that the writer neither
        // added to it nor emptied it.
        tree.writeTokens(tokens);
        EXPECT_EQ(tokens.size(), 1u);
    }
}

// One tree is compiled into three times, so whatever a compile failed to reset would show up in
// the next checks.
TEST(DisplayScript, TreeKeepsTheHighestArgumentAndClearsOnEachCompile)
{
    DisplayScriptAst tree;
    ASSERT_TRUE(compileDisplayScript(L"$3 + $7 * $2", tree).ok);
    // The index counts from 0, so $7 gives 6, though it is neither the first nor the last argument
    // in the text. After XYZ the value is back at 0, which is also the index of $1; it does not
    // tell whether an argument was used.
    EXPECT_EQ(tree.highestArgument(), 6);
    ASSERT_EQ(tree.roots().size(), 1u);
    ASSERT_TRUE(compileDisplayScript(L"XYZ", tree).ok);
    EXPECT_EQ(tree.highestArgument(), 0);
    EXPECT_TRUE(tree.roots().empty());
    ASSERT_TRUE(compileDisplayScript(L"2", tree).ok);
    // The error about XYZ from the compile before must be gone, and the single node is the
    // constant 2, with none left over from the first script.
    EXPECT_TRUE(tree.errors().empty());
    EXPECT_EQ(tree.nodeCount(), 1u);
}

// These scripts are valid for the grammar and the builder, so the compile succeeds with no errors
// in the tree. Only writeTokens finds that there is no token form for them, and it answers with an
// exception instead of an entry in errors().
TEST(DisplayScript, WhatTheDisplayCannotComputeFailsWhenWritten)
{
    const struct
    {
        const wchar_t* text;
    } cases[] = {
        { L"$1 > 2" },
        { L"$1 % 2" },
        { L"$1 && $2" },
        // The display reads a second operand only after a constant parameter.
        { L"integrate($1, $2)" },
        // and takes just the one parameter
        { L"integrate($1, 2, 3)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vork::String(c.text).utf8_string());
        DisplayScriptAst tree;
        ASSERT_TRUE(compileDisplayScript(c.text, tree).ok);
        EXPECT_TRUE(tree.errors().empty());
        DisplayScriptTokens tokens;
        // Written out rather than with EXPECT_THROW because the message is checked too;
        // ADD_FAILURE is reached only if nothing was thrown.
        try {
            tree.writeTokens(tokens);
            ADD_FAILURE() << "no exception";
        } catch (const zdm::MathVMException& e) {
            EXPECT_STREQ(e.what(), "Instruction not supported");
        }
    }
}

// A text that does not parse is reported through the returned result, unlike an unknown name or
// argument, which leaves ok true and goes into the tree's errors.
TEST(DisplayScript, GrammarFailureIsTheParseResult)
{
    DisplayScriptAst tree;
    const zdm::MathParseResult r = compileDisplayScript(L"$1 +", tree);
    EXPECT_FALSE(r.ok);
}

// Reading is strictly from left to right, and the text shows it with parentheses: 0 1 -1 3 #2
// becomes ('Speed' + 'Rpm') * 2. A closing token outside a group ends the script, code 24 is
// passed over, and a leading plus disappears.
TEST(DisplayTokens, StoredTokensPrintAsScripts)
{
    // Only the first two arguments have names. The case with arg(2) goes beyond them and falls
    // back to $3.
    const DisplayArgumentNames names { L"Speed", L"Rpm" };
    const struct
    {
        const char* name;
        DisplayScriptTokens tokens;
        const char* printed;
    } cases[] = {
        { "parameter first", { op(40), number(10), op(kOpen), arg(0), op(kClose) },
            "derivative('Speed', 10)" },
        { "no parameter", { op(40), op(kOpen), arg(0), op(kClose) }, "derivative('Speed')" },
        { "left to right", { arg(0), op(1), arg(1), op(3), number(2) }, "('Speed' + 'Rpm') * 2" },
        { "pi alone", { op(17) }, "PI" },
        { "pi with parentheses", { op(17), op(kOpen), op(kClose) }, "PI" },
        { "unnamed argument", { arg(2), op(18), number(0.5) }, "$3 ** 0.5" },
        { "signs", { op(1), op(2), arg(0), op(2), op(2), number(1) }, "-'Speed' - -1" },
        { "fillers skipped", { arg(0), op(24), op(24), op(3), op(24), number(4) }, "'Speed' * 4" },
        { "later tokens ignored", { arg(0), op(kClose), op(1), arg(1) }, "'Speed'" },
        { "empty list", {}, "" },
        { "function over a function", { op(21), op(20), arg(1) }, "sqrt(sqr('Rpm'))" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LegacyDisplayScript script;
        script.tokens = c.tokens;
        script.argumentNames = names;
        vork::String text;
        script.normalizedText(text);
        EXPECT_EQ(text.utf8_string(), c.printed);
    }
}

// Token lists that break the grammar end in an exception, not in a failed result. Code 18 is the
// infix power when read, as in $3 ** 0.5, so it is refused after a plus, where an operand is due.
TEST(DisplayTokens, DamagedListsAreSyntaxErrors)
{
    const struct
    {
        const char* name;
        DisplayScriptTokens tokens;
    } cases[] = {
        { "pi with an argument", { op(17), op(kOpen), number(2) } },
        { "operator without operand", { arg(0), op(1) } },
        { "minus without operand", { op(2) } },
        { "open group", { op(kOpen), arg(0) } },
        { "separator in a group", { op(kOpen), arg(0), op(kSeparator), arg(1), op(kClose) } },
        { "function without operand", { op(21) } },
        { "parameter without expression", { op(43), number(5) } },
        { "pow as a call", { arg(0), op(1), op(18), op(kOpen), arg(0), op(kClose) } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DisplayScriptAst tree;
        try {
            parseDisplayTokens(c.tokens, tree);
            ADD_FAILURE() << "no exception";
        } catch (const zdm::MathVMException& e) {
            EXPECT_STREQ(e.what(), "Syntax Error");
        }
    }
}

// The constant becomes the parameter whichever side of the separator it is on, and the text puts
// it last: 41 5 #3 65534 -1 6 prints as integrate($2, 3). Two arguments without a constant, a
// third argument or a function outside this group, such as sin, are refused.
TEST(DisplayTokens, AParameterFirstCallWithASeparatorTakesItsConstantAsTheParameter)
{
    const struct
    {
        const char* name;
        DisplayScriptTokens tokens;
        const char* text; // "" for "Syntax Error"
    } cases[] = {
        { "expression first", { op(40), op(kOpen), arg(0), op(kSeparator), number(10), op(kClose) }, "derivative($1, 10)" },
        { "parameter first", { op(41), op(kOpen), number(3), op(kSeparator), arg(1), op(kClose) }, "integrate($2, 3)" },
        { "then an operator", { op(43), op(kOpen), arg(0), op(kSeparator), number(5), op(kClose), op(1), number(1) },
            "filter_avg($1, 5) + 1" },
        { "inside another call", { op(19), op(kOpen), op(42), op(kOpen), arg(0), op(kSeparator), number(2), op(kClose),
                                     op(kClose) },
            "sin(integrate_lap($1, 2))" },
        { "two arguments", { op(40), op(kOpen), arg(0), op(kSeparator), arg(1), op(kClose) }, "" },
        { "a third argument", { op(40), op(kOpen), arg(0), op(kSeparator), number(10), op(kSeparator), number(2),
                                  op(kClose) },
            "" },
        { "a second constant behind the parameter", { op(40), op(kOpen), number(1), op(kSeparator), arg(0), number(2),
                                                        op(kClose) },
            "" },
        { "nothing behind the separator", { op(40), op(kOpen), arg(0), op(kSeparator), op(kClose) }, "" },
        { "unclosed", { op(40), op(kOpen), arg(0), op(kSeparator), number(10) }, "" },
        { "a call of one operand", { op(19), op(kOpen), arg(0), op(kSeparator), number(2), op(kClose) }, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DisplayScriptAst tree;
        // An empty expected text marks a case that must throw. The tree is not looked at after
        // that, hence the continue.
        if (*c.text == '\0') {
            EXPECT_THROW(parseDisplayTokens(c.tokens, tree), zdm::MathVMException);
            continue;
        }
        ASSERT_NO_THROW(parseDisplayTokens(c.tokens, tree));
        EXPECT_EQ(errorsOf(tree), "");
        ASSERT_EQ(tree.roots().size(), 1u);
        vork::String text;
        tree.printText(text);
        EXPECT_EQ(text.utf8_string(), c.text);
    }
}

// Extreme input has to end in an exception of a known type: 100000 groups opened and never closed,
// and an argument index just past the largest one that fits.
TEST(DisplayTokens, DeepNestingAndWideArgumentCodesFailCleanly)
{
    DisplayScriptTokens deep(100000, op(kOpen));
    DisplayScriptAst tree;
    EXPECT_THROW(parseDisplayTokens(deep, tree), zdm::MathVMException);

    // Index 255 is the last that fits in eight bits and prints as $256; 256 fails the narrowing
    // both when printed and when parsed. Stored tokens thus reach further than scripts, which stop
    // at $64.
    EXPECT_EQ(zdm::CalbrinMath::tokenText(arg(255)).utf8_string(), "$256");
    EXPECT_THROW(zdm::CalbrinMath::tokenText(arg(256)), vork::narrow_cast_error);
    EXPECT_THROW(parseDisplayTokens({ arg(256) }, tree), vork::narrow_cast_error);
}

// The tokens read as $1 + (). The empty group is accepted but yields no operand, so the plus comes
// up short. That is a failed result with position -1, not the exception that a missing operand
// without a group causes.
TEST(DisplayTokens, EmptyGroupLeavesAnUnderflowResult)
{
    DisplayScriptAst tree;
    const zdm::MathParseResult r = parseDisplayTokens({ arg(0), op(1), op(kOpen), op(kClose) }, tree);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message.utf8_string(), "Stack underflow");
    EXPECT_EQ(r.position, -1);
}

// What parsing returns as a failed result becomes an exception here, since normalizedText has no
// result to return. The second list reads as derivative() - ($2 - derivative() - PI), with calls
// lacking their operand at two depths.
TEST(DisplayTokens, ATreeShortOfOperandsHasNoText)
{
    const DisplayScriptTokens cases[] = {
        { arg(0), op(1), op(kOpen), op(kClose) },
        { op(40), op(kOpen), op(kClose), op(2), op(kOpen), arg(1), op(2), op(40), op(kOpen), op(kClose), op(2), op(17), op(kClose) },
    };
    for (const auto& tokens : cases) {
        LegacyDisplayScript script;
        script.tokens = tokens;
        vork::String text;
        try {
            script.normalizedText(text);
            ADD_FAILURE() << "no exception for " << text.utf8_string();
        } catch (const zdm::MathVMException& e) {
            EXPECT_STREQ(e.what(), "Stack underflow");
        }
    }
}

// This text follows the stored tokens one by one without building a tree, so the group around a
// lone $2 stays and pow appears as its operator sign. A function name is joined to its
// parenthesis; PI and ** are not function tokens and keep the space.
TEST(DisplayTokens, LegacyTextSpacesTokensAsStored)
{
    const struct
    {
        const char* name;
        DisplayScriptTokens tokens;
        const char* text;
    } cases[] = {
        { "function call", { op(19), op(kOpen), arg(0), op(kClose) }, "sin($1)" },
        { "group after operator", { arg(0), op(1), op(kOpen), arg(1), op(kClose) }, "$1 + ($2)" },
        { "separator", { op(18), op(kOpen), arg(0), op(kSeparator), number(2.5), op(kClose) },
            "** ($1, 2.5)" },
        { "fillers print nothing", { arg(0), op(24), op(3), number(1e-7) }, "$1 * 1e-07" },
        { "pi is no function", { op(17), op(kOpen), op(kClose) }, "PI ()" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LegacyDisplayScript script;
        script.tokens = c.tokens;
        vork::String text;
        script.legacyText(text);
        EXPECT_EQ(text.utf8_string(), c.text);
    }
}

TEST(DisplayTokens, FunctionTokens)
{
    // Starts below 0 to take in argument codes and runs past 255, the code of constants. Codes 17
    // and 18 lie between the two lower function ranges but belong to neither.
    for (std::int32_t code = -2; code < 300; ++code) {
        const bool expected
            = (code >= 10 && code <= 16) || (code >= 19 && code <= 23) || (code >= 40 && code <= 43);
        EXPECT_EQ(zdm::CalbrinMath::isFunctionToken(code), expected) << code;
    }
    // A name can have a code without being a function token, as pow does. The lookup respects case
    // and gives 0 for a name it does not know; 0 is also the code of $1, so a caller must test it
    // before writing it as a token.
    EXPECT_EQ(zdm::CalbrinMath::displayFunctionCode(L"pow"), 18);
    EXPECT_EQ(zdm::CalbrinMath::displayFunctionCode(L"Sqrt"), 0);
}

TEST(DisplayTokens, OperandsOfEachNodeType)
{
    // Negation and the one-operand node types, the binary operators, leaves (constants, channels,
    // variables), then calls and unknown types (-1).
    const struct
    {
        // The ranges follow one another without gaps from -2 to 300, both ends included. A type
        // that moves to another operand count needs its range split here.
        std::int32_t first, last;
        int operands;
    } ranges[] = { { -2, 2, -1 }, { 3, 4, 1 }, { 5, 23, 2 }, { 24, 28, 0 }, { 29, 29, 1 }, { 30, 30, 0 },
        { 31, 31, -1 }, { 32, 35, 1 }, { 36, 46, 2 }, { 47, 49, 1 }, { 50, 50, 0 }, { 51, 300, -1 } };
    for (const auto& r : ranges)
        for (std::int32_t type = r.first; type <= r.last; ++type)
            EXPECT_EQ(zdm::CalbrinMath::operandCount(type), r.operands) << type;
}

} // namespace

namespace {

// Calls the writer on a single root, without the tree's writeTokens around it. Arguments of a call
// need no group of their own because the separator and parentheses already bound them: pow($1, $2
// * 3) becomes 18 5 0 65534 -1 3 #3 6.
TEST(DisplayScriptTokenWriter, OneStatementAtATime)
{
    const struct
    {
        const char* name;
        const wchar_t* text;
        DisplayScriptTokens tokens;
    } cases[] = {
        { "lone number", L"2.5", { number(2.5) } },
        { "third argument", L"$3", { arg(2) } },
        { "first argument", L"$1", { arg(0) } },
        { "left chain of minus", L"$1 - $2 - $3", { arg(0), op(2), arg(1), op(2), arg(2) } },
        { "times and divide share a class", L"$1 * $2 / $3", { arg(0), op(3), arg(1), op(4), arg(2) } },
        { "right operand of the same class keeps its group", L"$1 - ($2 - $3)",
            { arg(0), op(2), op(kOpen), arg(1), op(2), arg(2), op(kClose) } },
        { "product under a sum", L"$1 + 2 * $2", { arg(0), op(1), op(kOpen), number(2), op(3), arg(1), op(kClose) } },
        { "sum under a product", L"($1 + $2) * 2", { op(kOpen), arg(0), op(1), arg(1), op(kClose), op(3), number(2) } },
        { "negated sum", L"-($1 + 1)", { op(2), op(kOpen), arg(0), op(1), number(1), op(kClose) } },
        { "no groups inside arguments", L"pow($1, $2 * 3)",
            { op(18), op(kOpen), arg(0), op(kSeparator), arg(1), op(3), number(3), op(kClose) } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DisplayScriptAst tree;
        ASSERT_TRUE(compileDisplayScript(c.text, tree).ok);
        ASSERT_EQ(tree.roots().size(), 1u);
        DisplayScriptTokens tokens;
        zdm::CalbrinMath::writeDisplayScriptTokens(tokens, *tree.roots().front(), 0);
        EXPECT_EQ(describe(tokens), describe(c.tokens));
    }
}

// Type 51 as a whole statement is passed over silently, while type 13 as an operand throws.
TEST(DisplayScriptTokenWriter, EmptyStatementAndUnknownNodes)
{
    zdm::CalbrinMath::DisplayScriptNode empty;
    empty.type = 51;
    DisplayScriptTokens tokens;
    zdm::CalbrinMath::writeDisplayScriptTokens(tokens, empty, 0);
    EXPECT_TRUE(tokens.empty());

    // A node type the display has no token for fails; what was written before stays.
    zdm::CalbrinMath::DisplayScriptNode left;
    left.type = 30;
    zdm::CalbrinMath::DisplayScriptNode odd;
    odd.type = 13;
    zdm::CalbrinMath::DisplayScriptNode sum;
    sum.type = 5;
    // The children are addresses of the local nodes, which therefore have to live as long as the
    // sum is used.
    sum.children = { &left, &odd };
    EXPECT_THROW(zdm::CalbrinMath::writeDisplayScriptTokens(tokens, sum, 0), zdm::MathVMException);
    // The left argument and the plus are written before the right operand is visited, so 0 and 1
    // remain after the exception. A caller that catches it must not take the list as complete.
    EXPECT_EQ(describe(tokens), "0 1");
}

TEST(DisplayScriptTokenWriter, LeavesByNodeType)
{
    // Only numbers, channels by name and argument variables are leaves the display has tokens for;
    // a call the display does not know writes nothing.
    const struct
    {
        std::int32_t type;
        bool fails;
        std::string tokens;
    } cases[] = {
        { 24, true, "" }, { 25, true, "" }, { 26, false, "#2.5" }, { 27, false, "-3" }, { 28, true, "" },
        { 29, true, "" }, { 30, false, "-3" }, { 31, false, "" }, { 32, true, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        zdm::CalbrinMath::DisplayScriptNode node;
        node.type = c.type;
        // Only the low byte counts for an argument: 0x103 & 0xff is 3, so types 27 and 30 write
        // code -3. Type 26 ignores the operand and writes the value.
        node.operand = 0x103;
        node.value = 2.5;
        DisplayScriptTokens tokens;
        if (c.fails) {
            EXPECT_THROW(zdm::CalbrinMath::writeDisplayScriptTokens(tokens, node, 0), zdm::MathVMException);
        } else {
            zdm::CalbrinMath::writeDisplayScriptTokens(tokens, node, 0);
        }
        // Checked after an exception as well: a leaf that fails must not have written anything.
        EXPECT_EQ(describe(tokens), c.tokens);
    }
    // A known call of type 31 writes its name's token and its arguments.
    zdm::CalbrinMath::DisplayScriptNode argument;
    argument.type = 30;
    argument.operand = 1;
    zdm::CalbrinMath::DisplayScriptNode call;
    call.type = 31;
    call.name = L"sqrt";
    call.children = { &argument };
    DisplayScriptTokens tokens;
    zdm::CalbrinMath::writeDisplayScriptTokens(tokens, call, 0);
    // With sqrt at code 21 this is 21 5 -1 6, the same shape the compiler gives to sqrt($2).
    EXPECT_EQ(describe(tokens), std::to_string(zdm::CalbrinMath::displayFunctionCode(L"sqrt")) + " 5 -1 6");
}

// The missing operand is noticed before the left one is written, so the list stays empty, unlike
// the case of an unknown right operand, which leaves the first two tokens behind.
TEST(DisplayScriptTokenWriter, ABinaryNodeShortOfAnOperandFails)
{
    zdm::CalbrinMath::DisplayScriptNode left;
    left.type = 30;
    zdm::CalbrinMath::DisplayScriptNode sum;
    sum.type = 5;
    sum.children = { &left };
    DisplayScriptTokens tokens;
    EXPECT_THROW(zdm::CalbrinMath::writeDisplayScriptTokens(tokens, sum, 0), zdm::MathVMException);
    EXPECT_TRUE(tokens.empty());
}

// Types 27 and 30 write argument tokens, so a subtree containing one is not constant. Types 29 and
// 31 count as constant here because they have no children that say otherwise.
TEST(DisplayScript, ConstantSubtreesHoldNoChannelOrArgument)
{
    using zdm::CalbrinMath::DisplayScriptNode;
    const struct
    {
        std::int32_t type;
        bool constant;
    } leaves[] = { { 26, true }, { 27, false }, { 28, false }, { 29, true }, { 30, false }, { 31, true } };
    for (const auto& c : leaves) {
        SCOPED_TRACE(c.type);
        DisplayScriptNode leaf;
        leaf.type = c.type;
        EXPECT_EQ(DisplayScriptAst::isConstantSubtree(leaf), c.constant);
        // the same leaf as the right operand of a sum of constants
        DisplayScriptNode number;
        number.type = 26;
        DisplayScriptNode sum;
        sum.type = 5;
        // The first child is constant, so the answer hangs on the second; a check that looked at
        // the first child alone would fail for types 27, 28 and 30.
        sum.children = { &number, &leaf };
        EXPECT_EQ(DisplayScriptAst::isConstantSubtree(sum), c.constant);
    }
}

// An operand count of -1, which operandCount gives for calls and unknown types, makes popOperands
// take whatever is on the stack and also record an underflow in the tree.
TEST(DisplayScript, OperandsOfUnknownCountTakeTheWholeStackAndReportTheShortfall)
{
    DisplayScriptAst tree;
    zdm::CalbrinMath::DisplayScriptNode leaf;
    leaf.type = 26;
    tree.pushLeaf(leaf);
    tree.pushLeaf(leaf);
    zdm::CalbrinMath::DisplayScriptNode* node = tree.newNode(leaf);
    tree.popOperands(node, -1);
    EXPECT_EQ(node->children.size(), 2u);
    // Empty roots show that both leaves left the stack and that newNode did not put its own node
    // there.
    EXPECT_TRUE(tree.roots().empty());
    EXPECT_EQ(errorsOf(tree), "Stack underflow@-1+0;");
}

// Drives the builder without a parser, so the positions are simply the numbers passed in, and the
// errors must repeat them.
TEST(DisplayScript, DirectBuilderCallsFindConstantsAndCountUtf16Units)
{
    zdm::MathInfoPtr info(new zdm::MathInfo);
    // E is also a built-in constant. The entry here must win while the info is given, and PHI,
    // which is not listed, must still be found among the built-in ones.
    info->constants = { zdm::makeIntConstant(L"Gear", 3), zdm::makeRealConstant(L"Scale", 0.5),
        zdm::MathConstant { L"Mask", zdm::MathRaw, 7, 0 }, zdm::makeRealConstant(L"E", 9) };
    DisplayScriptAst tree;
    zdm::CalbrinMath::DisplayScriptAstBuilder builder(tree);
    for (const wchar_t* name : { L"Gear", L"Scale", L"Mask", L"E", L"PHI" })
        builder.addIdentifier(name, 0, info);
    // without an info only the built-in constants are known
    builder.addIdentifier(L"E", 0, nullptr);
    builder.addIdentifier(L"Gear", 3, nullptr);
    // a length counts UTF-16 units: a character beyond the first plane takes two
    builder.addUnitsReference(L"a\U00010000b", 7, nullptr);
    builder.addUnitsReference(L"\U0000FFFF", 9, nullptr);
    EXPECT_EQ(errorsOf(tree),
        "Undefined constant: 'Gear'.@3+4;Unit expressions are not supported: [a\U00010000b]@7+4;"
        "Unit expressions are not supported: [\U0000FFFF]@9+1;");
    std::vector<double> values;
    for (const auto* root : tree.roots())
        values.push_back(root->value);
    // The roots stand in the order of the calls: E is 9 with the info and 2.718281828459045
    // without it. Gear without the info and the two units add errors but no roots.
    EXPECT_EQ(values, (std::vector<double> { 3, 0.5, 7, 9, 1.618033988749895, 2.718281828459045 }));
}

} // namespace
