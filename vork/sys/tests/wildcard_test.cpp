// Wildcards: the matcher's own self-test, the pattern list rules and patterns that would take
// exponential time with naive backtracking.
#include "vork/sys/wildcard.h"

#include "vork/base/exception.h"

#include <gtest/gtest.h>

#include <chrono>

using vork::String;
using vork::Wildcard;

TEST(Wildcard, SelfTestPasses)
{
    EXPECT_NO_THROW(vork::wildcardSelfTest());
}

TEST(Wildcard, Matches)
{
    const struct
    {
        const wchar_t* patterns;
        const wchar_t* name;
        bool match;
    } cases[] = {
        { L"*.*", L"README", false },
        { L"*.*", L".", true },
        { L"*", L"", true },
        { L"", L"", false },
        { L";;", L"", false },
        { L";;", L"x", false },
        { L"*.log;*.txt", L"run.TXT", true },
        { L"*.log; *.txt", L"run.txt", false },
        { L"*.log; *.txt", L" run.txt", true },
        { L"a?", L"a", false },
        { L"a?", L"ab", true },
        { L"?", L"\u00e9", true },
        { L"\u00e9", L"\u00c9", false },
        { L"[ab]", L"[ab]", true },
        { L"[ab]", L"a", false },
        { L"dir\\*.gtp", L"DIR\\x.gtp", true },
        { L"*a*b*c", L"aXbXcXc", true },
        { L"*a*b*c", L"aXbXcX", false },
        { L"**", L"anything", true },
        { L"*?", L"", false },
        { L"*.qorvx7", L"/home/user/setups/car 1.QORVX7", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(String(c.patterns) + " ~ " + String(c.name));
        EXPECT_EQ(Wildcard(c.patterns).match(c.name), c.match);
    }
}

TEST(Wildcard, OnlyAsciiLettersMatchInEitherCase)
{
    const struct
    {
        const wchar_t* pattern;
        const wchar_t* name;
        bool match;
    } cases[] = {
        { L"a", L"A", true },
        { L"A", L"a", true },
        { L"z", L"Z", true },
        { L"Z", L"z", true },
        { L"*.zip", L"ARCHIVE.ZIP", true },
        { L"*.ZIP", L"archive.zip", true },
        { L"m?n", L"MAN", true },
        { L"abcdefghijklmnopqrstuvwxyz", L"ABCDEFGHIJKLMNOPQRSTUVWXYZ", true },
        { L"`", L"@", false },
        { L"@", L"`", false },
        { L"{", L"[", false },
        { L"[", L"{", false },
        { L"ÿ", L"Ÿ", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(String(c.pattern) + " ~ " + String(c.name));
        EXPECT_EQ(Wildcard(c.pattern).match(c.name), c.match);
        EXPECT_EQ(vork::wildcardMatch(c.name, c.pattern), c.match);
    }
}

TEST(Wildcard, PatternListKeepsOrderAndBlanks)
{
    Wildcard w(L"*.a;; *.b;");
    std::list<String> expected { L"*.a", L" *.b" };
    EXPECT_EQ(w.patterns(), expected);
}

TEST(Wildcard, ManyStarsStayFast)
{
    const std::wstring name(4000, L'a');
    const std::wstring pattern = L"*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b";
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(vork::wildcardMatch(name.c_str(), pattern.c_str()));
    EXPECT_TRUE(vork::wildcardMatch((name + L"b").c_str(), pattern.c_str()));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(Wildcard, FailureReportNamesSuiteTestAndValues)
{
    vork::TestCase test { "Suite", "case" };
    EXPECT_NO_THROW(test.assertEqual("here : ", true, true));
    try {
        test.assertEqual("file (12) : ", true, false);
        ADD_FAILURE() << "no exception";
    } catch (const vork::TestFailed& e) {
        EXPECT_EQ(e.message(), String("Suite::case failed:\nfile (12) :  expected: <1> but was: <0>"));
    }
}

// The report shows each value as 1 or 0, whichever way round they differ; equal values pass.
TEST(Wildcard, FailureReportShowsBothValuesAsOneOrZero)
{
    const struct
    {
        bool expected;
        bool actual;
        const char* report; // empty: no failure
    } cases[] = {
        { true, false, "S::t failed:\nat expected: <1> but was: <0>" },
        { false, true, "S::t failed:\nat expected: <0> but was: <1>" },
        { true, true, "" },
        { false, false, "" },
    };
    const vork::TestCase test { "S", "t" };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.expected) + " " + std::to_string(c.actual));
        String report;
        try {
            test.assertEqual("at", c.expected, c.actual);
        } catch (const vork::TestFailed& e) {
            report = e.message();
        }
        EXPECT_EQ(report, String(c.report));
    }
}
