// File-type filters: pairing the parts of a filter and choosing a default extension.
#include "vork/files/file_filter.h"

#include <gtest/gtest.h>

using vork::FileFilterPair;
using vork::String;

// Parts pair up from the left as description and pattern, so an odd count ends in a pair with an
// empty pattern: "A|*.a|B" gives {A, *.a} and {B, ""}. An empty filter still gives one pair of
// empty strings.
TEST(FileFilter, Parse)
{
    const struct
    {
        const char* name;
        const wchar_t* filter;
        std::vector<FileFilterPair> pairs;
    } cases[] = {
        { "two pairs", L"Logs (*.log)|*.log|All files|*.*",
            { { L"Logs (*.log)", L"*.log" }, { L"All files", L"*.*" } } },
        { "unpaired last part", L"A|*.a|B", { { L"A", L"*.a" }, { L"B", L"" } } },
        { "empty parts kept", L"|*.a||", { { L"", L"*.a" }, { L"", L"" } } },
        { "empty filter", L"", { { L"", L"" } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(vork::parseFileFilter(c.filter), c.pairs);
    }
}

// The first pattern with a usable extension wins: "*.*;*.daq" passes over "*.*" and gives "daq".
// All text after the first dot counts, so "*.tar.gz" gives "tar.gz".
TEST(FileFilter, DefaultExtension)
{
    const struct
    {
        const wchar_t* pattern;
        const wchar_t* extension;
    } cases[] = {
        { L"*.abc;*.def", L"abc" },
        { L"*.*", L"" },
        { L"*.*;*.daq", L"daq" },
        { L";;*.x", L"x" },
        { L"README", L"" },
        { L"*.tar.gz", L"tar.gz" },
        { L"*.a*", L"" },
        { L"", L"" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(String(c.pattern));
        EXPECT_EQ(vork::defaultExtension({ L"desc", c.pattern }), String(c.extension));
    }
}
