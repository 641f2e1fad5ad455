// User settings: recent files, their file, folder lookups.
#include "trelliq/settings/user_settings.h"

#include "testing/testsupport.h"
#include "vork/files/paths.h"
#include "vork/files/special_folders.h"

#include <gtest/gtest.h>

namespace {

// Gives a path in the scratch folder and creates nothing there. Four tests share the name
// recent_files.xml, and SaveWritesOnlyAfterAnAdd expects no such file at its start, so the folder
// must not carry files over from one test to the next.
vork::String scratch(const char* name)
{
    return vork::fromNativePath(qor::testing::scratchFolder() / name);
}

std::vector<vork::String> list(std::initializer_list<const char*> items)
{
    std::vector<vork::String> out;
    for (const char* item : items)
        out.push_back(vork::String(item));
    return out;
}

} // namespace

TEST(RecentFiles, AddMovesToTheFrontAndKeepsTen)
{
    RecentFileList recent(scratch("recent_files.xml"));
    recent.add("/a.qorvx7");
    recent.add("/b.qorvx7");
    // Adding a path already in the list must move it, not duplicate it: two entries remain after
    // three adds.
    recent.add("/a.qorvx7");
    EXPECT_EQ(recent.files(), list({ "/a.qorvx7", "/b.qorvx7" }));
    EXPECT_EQ(recent.lastFile(), vork::String("/a.qorvx7"));
    // Eleven adds on top of the two paths make 13 distinct ones. The ten newest, /f10 down to /f1,
    // stay; /f0, /a.qorvx7 and /b.qorvx7 drop off the end.
    for (int i = 0; i < 11; ++i)
        recent.add(vork::String("/f") + vork::String(std::to_wstring(i)));
    ASSERT_EQ(recent.files().size(), 10u);
    EXPECT_EQ(recent.files().front(), vork::String("/f10"));
    EXPECT_EQ(recent.files().back(), vork::String("/f1"));
    // With ten entries, index 10 is one past the last; it must give an empty string instead of
    // failing.
    EXPECT_EQ(recent.at(10), vork::String());
}

TEST(RecentFiles, FileReadsBack)
{
    const vork::String path = scratch("recent_files.xml");
    RecentFileList recent(path);
    recent.add("/x/one.qorvx7");
    recent.add("/x/two.qorvx7");
    // No save() comes before this read: add() itself has to write the file.
    const std::string text = qor::testing::readFile(vork::nativePath(path));
    // The core XML archive writes the single values as attributes.
    EXPECT_NE(text.find("<recent_files last_file=\"/x/two.qorvx7\">"), std::string::npos);
    EXPECT_NE(text.find("<files length=\"2\">"), std::string::npos);
    EXPECT_NE(text.find("<item>/x/two.qorvx7</item>"), std::string::npos);
    // A second object on the same path, so what it holds after load() can come from the file
    // alone.
    RecentFileList again(path);
    again.load();
    EXPECT_EQ(again.files(), list({ "/x/two.qorvx7", "/x/one.qorvx7" }));
    EXPECT_EQ(again.lastFile(), vork::String("/x/two.qorvx7"));
}

TEST(RecentFiles, LengthThreeWithTwoItemsLoadsTwo)
{
    const vork::String path = scratch("recent_files.xml");
    // Here the length is a child element, not an attribute as in the file the list writes, and
    // load must read this form too. It promises three items but two follow; the missing one must
    // not turn into an empty entry.
    qor::testing::writeFile(vork::nativePath(path),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<recent_files><last_file>/b</last_file><files>"
        "<length>3</length><item>/a</item><item>/b</item></files></recent_files>\n");
    RecentFileList recent(path);
    recent.load();
    EXPECT_EQ(recent.files(), list({ "/a", "/b" }));
}

TEST(RecentFiles, SaveWritesOnlyAfterAnAdd)
{
    const vork::String path = scratch("recent_files.xml");
    RecentFileList recent(path);
    // Changing the last file alone does not make the list worth writing, so the save() after it
    // leaves no file. The add() further down creates it without a further save().
    recent.setLastFile("/changed");
    recent.save();
    EXPECT_FALSE(vork::pathExists(path));
    recent.add("/now");
    EXPECT_TRUE(vork::pathExists(path));
}

TEST(UserSettingsFolders, StoredFolderTrimmedOrDefault)
{
    UserSettings& settings = UserSettings::instance();
    const vork::String folder = vork::fromNativePath(qor::testing::scratchFolder());
    // The settings object is shared by the whole process, so values set here outlive the test.
    settings.setValue("folders/last_setup", "  " + folder + " \t");
    EXPECT_EQ(settings.lastSetupFolder(), folder);
    // The folder "gone" is never created, so the stored value cannot be used and the lookup has to
    // fall back to the default.
    settings.setValue("folders/last_setup", vork::joinPath(folder, "gone"));
    const vork::String fallback = vork::joinPath(vork::documentsFolder(true), "Setups");
    EXPECT_EQ(settings.lastSetupFolder(), fallback);
    // The fallback folder has to exist once the lookup returns, so a caller can open it directly.
    EXPECT_TRUE(vork::isDirectory(fallback));
    settings.setLastFolder("dbc", folder);
    EXPECT_EQ(settings.dbcFolder(), folder);
}
