// Wildcard matching without recursion: on a mismatch the last "*" takes one more character.
#include "vork/sys/wildcard.h"

#include "vork/base/exception.h"
#include "vork/base/format.h"

namespace vork {

namespace {

// The C library's toupper in its default locale: only a-z change.
inline wchar_t upper(wchar_t c)
{
    return (c >= L'a' && c <= L'z') ? wchar_t(c - L'a' + L'A') : c;
}

} // namespace

Wildcard::Wildcard(const String& patterns)
{
    splitString(patterns_, patterns, L';', false);
}

bool Wildcard::match(const String& name) const
{
    const std::wstring text = name.ToStdWstring();
    for (const String& pattern : patterns_)
        if (wildcardMatch(text.c_str(), pattern.wc_str()))
            return true;
    return false;
}

bool wildcardMatch(const wchar_t* name, const wchar_t* pattern)
{
    // Same answers as trying each "*" with the shortest run first and backtracking, but only the
    // latest "*" ever needs to grow: earlier ones can never help where it fails.
    const wchar_t* star = nullptr;
    const wchar_t* resume = nullptr;
    for (;;) {
        if (*pattern == L'*') {
            star = ++pattern;
            resume = name;
            continue;
        }
        if (*name == 0) {
            if (*pattern == 0)
                return true;
        } else if (*pattern == L'?' || (*pattern != 0 && upper(*pattern) == upper(*name))) {
            ++pattern;
            ++name;
            continue;
        }
        if (!star || *resume == 0)
            return false;
        pattern = star;
        name = ++resume;
    }
}

void TestCase::assertEqual(const String& location, bool expected, bool actual) const
{
    if (expected == actual)
        return;
    String comparison = FormatArgs(translate("expected: <%1> but was: <%2>"))
                            .argInt(expected ? 1 : 0)
                            .argInt(actual ? 1 : 0)
                            .str();
    fail(location + L" " + comparison);
}

void TestCase::fail(const String& message) const
{
    throw TestFailed(FormatArgs(translate("%1::%2 failed:\n%3")).arg(suite).arg(name).arg(message).str());
}

void wildcardSelfTest()
{
    const String file = "externals\\vork\\vork\\src\\vork_wildcard";
    struct Row
    {
        int line;
        const wchar_t* name;
        const wchar_t* pattern;
        bool expected;
    };
    static const Row rows[] = {
        { __LINE__, L"foo.bar", L"foo.bar", true },
        { __LINE__, L"foo.bar", L"*.*", true },
        { __LINE__, L"foo.bar", L"*oo.*", true },
        { __LINE__, L"foo.bar", L"f*.*", true },
        { __LINE__, L"foo.bar", L"*O*.*", true },
        { __LINE__, L"foo.bar", L"?O?.*", true },
        { __LINE__, L"foo.bar", L"???.*", true },
        { __LINE__, L"foo.bar", L"???*.*", true },
        { __LINE__, L"foo.bar", L"??*.*", true },
        { __LINE__, L"foo.bar", L"??*.bar", true },
        { __LINE__, L"template/no_button/gauge v1.2.3 large.gtp", L"template/no_button/*.gtp", true },
        { __LINE__, L"template/no_button/gauge v1.2.3 large.gtp", L"*/no_button/*.gtp", true },
        { __LINE__, L"1.2.gtp", L"*.*.*.gtp", false },
        { __LINE__, L"C:\\Data\\Logs\\run 12.daqproj", L"*.daq", false },
        { __LINE__, L"C:\\Data\\Logs\\run 12.daq", L"*.daq", true },
    };
    TestCase test { "Wildcard", "match" };
    for (const Row& row : rows) {
        String location = FormatArgs("%1 (%2) : ").arg(file).argInt(row.line).str();
        test.assertEqual(location, row.expected, Wildcard(row.pattern).match(row.name));
    }
}

} // namespace vork
