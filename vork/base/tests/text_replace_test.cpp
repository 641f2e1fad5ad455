// The text helpers: collapsing blanks, removing without regard to case, replacing and filling
// format texts.
#include "vork/base/text_replace.h"

#include <gtest/gtest.h>

namespace vork {
namespace {

TEST(TextReplace, CollapsingBlanks)
{
    const struct
    {
        const char* name;
        const wchar_t* text;
        const wchar_t* result;
    } cases[] = {
        { "runs of three and of two", L"a   b  c", L"a b c" },
        { "single blanks stay", L"a b", L"a b" },
        { "tabs are not touched", L"a\t\tb \t c", L"a\t\tb \t c" },
        { "leading and trailing runs", L"  a  ", L" a " },
        { "empty", L"", L"" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        String text = c.text;
        collapseSpaces(text);
        EXPECT_EQ(text, String(c.result));
    }
}

TEST(TextReplace, RemovingWithoutRegardToCase)
{
    const struct
    {
        const char* name;
        const wchar_t* text;
        const wchar_t* pattern;
        const wchar_t* result;
    } cases[] = {
        { "ab from xABabyAb", L"xABabyAb", L"ab", L"xy" },
        { "removals do not overlap", L"aaa", L"aa", L"a" },
        { "an empty pattern", L"abc", L"", L"abc" },
        { "only a to z fold", L"\u00e9\u00c9x", L"\u00e9", L"\u00c9x" },
        { "a pattern longer than the text", L"ab", L"abc", L"ab" },
        { "z folds", L"xZzy", L"z", L"xy" },
        { "Z folds", L"zoo ZOO", L"Z", L"oo OO" },
        { "a folds", L"Anna", L"a", L"nn" },
        { "the whole alphabet", L"<ABCDEFGHIJKLMNOPQRSTUVWXYZ>", L"abcdefghijklmnopqrstuvwxyz", L"<>" },
        { "backquote is not a letter", L"`@`", L"`", L"@" },
        { "brace is not a letter", L"{[{", L"{", L"[" },
        { "at sign is not a letter", L"@`@", L"@", L"`" },
        { "bracket is not a letter", L"[{[", L"[", L"{" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        String text = c.text;
        removeAllNoCase(text, c.pattern);
        EXPECT_EQ(text, String(c.result));
    }
}

TEST(TextReplace, ReplacingEveryOccurrence)
{
    const struct
    {
        const char* name;
        const wchar_t* text;
        const wchar_t* searched;
        const wchar_t* replacement;
        const wchar_t* result;
    } cases[] = {
        { "aa by a in aaaa", L"aaaa", L"aa", L"a", L"aa" },
        { "replacements are not searched again", L"ab", L"a", L"aa", L"aab" },
        { "nothing found", L"abc", L"x", L"y", L"abc" },
        { "an empty searched text", L"abc", L"", L"y", L"abc" },
        { "at both ends", L"%1 and %1", L"%1", L"x", L"x and x" },
        { "by nothing", L"a-b-c", L"-", L"", L"abc" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        String text = c.text;
        replaceAll(text, c.searched, c.replacement);
        EXPECT_EQ(text, String(c.result));
    }
}

TEST(TextReplace, FormatTexts)
{
    EXPECT_EQ(formatString3("\"%0\" -g \"%1\" %2", "a", "b", "c"), String("\"a\" -g \"b\" c"));
    EXPECT_EQ(formatString3("%{2}%{1}%3", "x", "y", "z"), String("yxz"));
    EXPECT_EQ(formatString4("%1%2%3%4", "1", "2", "3", "4"), String("1234"));
    EXPECT_EQ(formatString4("%4 %1", "a", "b", "c", "d"), String("b a"));
}

} // namespace
} // namespace vork
