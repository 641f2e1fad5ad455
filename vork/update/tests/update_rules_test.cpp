// The updater's version comparison and installer file name.
#include "vork/update/update_rules.h"

#include "vork/files/special_folders.h"

#include <gtest/gtest.h>

using namespace vork;

TEST(UpdateRules, IsNewerVersion)
{
    const struct
    {
        const wchar_t* feed;
        const wchar_t* app;
        bool newer;
    } cases[] = {
        { L"2.10", L"2.9.9.9", true }, // numbers compare as integers; missing ones are 0
        { L"2.2.3.200", L"2.2.3.200", false },
        { L"2.2.3.201", L"2.2.3.200", true },
        { L"2.2.3", L"2.2.3.0", false },
        { L"3", L"2.99.99.99", true },
        { L"1.0.0.0", L"2.0.0.0", false },
        { L"2.3x.9", L"2.3.0.0", false }, // text after a number ends the scan
        { L"", L"0.0.0.0", false },
        { L"garbage", L"0.0.0.1", false },
        { L"99999999999.0", L"2147483646.0", true },
        { L"2.-1", L"2.0", false }, // a minus makes a number negative
        { L"2.0", L"2.-1", true },
        { L"2.+1", L"2.0", true }, // a plus is only a sign
        { L"2.+1", L"2.1", false },
        { L"-1", L"0", false },
        { L"0", L"-1", true },
        { L" 2. 3", L"2.2", true }, // blanks before a number are skipped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(String(c.feed) + L" vs " + c.app);
        EXPECT_EQ(isNewerVersion(c.feed, c.app), c.newer);
    }
}

TEST(UpdateRules, FileNameText)
{
    const struct
    {
        const wchar_t* text;
        const wchar_t* kept;
    } cases[] = {
        { L"Qor (Trelliq)  Studio_X", L"Qor Trelliq StudioX" },
        { L"2.3.0.1", L"2.3.0.1" },
        { L"a-b/c\\d:e", L"abcde" },
        { L"  two  blanks ", L" two blanks " },
        { L"\u00e4rger", L"rger" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(String(c.text));
        EXPECT_EQ(fileNameText(c.text), String(c.kept));
    }
}

TEST(UpdateRules, InstallerFileIsInDownloads)
{
    AppUpdateItem item;
    item.name = L"Qor Trelliq";
    item.version = L"2.3.0.1";
    EXPECT_EQ(installerFilePath(item), downloadsFolder() + L"/Setup Qor Trelliq 2.3.0.1 Update.exe");
}
