// Favourite folders as link files: adding, loading, removing, texts and finding rows.
#include "trelliq/app/panels/favourite_links.h"

#include "testing/testsupport.h"
#include "vork/files/paths.h"
#include "vork/sys/uuid.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

// Each test gets its own fixture object, so these paths are worked out afresh for it. SetUp makes
// only the target folder (and with it base); "favourites/setup" is left uncreated, so loadFolder
// has to cope with a folder that isn't there yet.
struct Favourites : ::testing::Test
{
    fs::path base = qor::testing::scratchFolder();
    fs::path folder = base / "favourites" / "setup";
    fs::path target = base / "Race Data";
    void SetUp() override { fs::create_directories(target); }

    // A set, because directory_iterator gives no fixed order. The iterator throws when the folder
    // is missing, so this is for use after loadFolder has run.
    std::set<std::string> linkFiles() const
    {
        std::set<std::string> names;
        for (const auto& item : fs::directory_iterator(folder))
            names.insert(item.path().filename().string());
        return names;
    }
    vork::ShellPath targetPath() const { return vork::ShellPath(vork::fromNativePath(target)); }
};

} // namespace

TEST_F(Favourites, MissingFolderIsCreatedAndListsNothing)
{
    FavouriteLinks links;
    links.loadFolder(vork::fromNativePath(folder));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(links.rowCount(vork::ModelIndex()), 0);
    EXPECT_EQ(links.columnCount(), 1);
}

TEST_F(Favourites, AddedFavouritesAreUuidLinkFilesAndComeBackOnLoad)
{
    FavouriteLinks links;
    links.loadFolder(vork::fromNativePath(folder));
    ASSERT_TRUE(links.addLink(targetPath(), "Races"));
    // The same target under the same name on purpose: duplicates are not merged, each becomes a
    // row and a file of its own.
    ASSERT_TRUE(links.addLink(targetPath(), "Races"));
    EXPECT_EQ(links.rowCount(vork::ModelIndex()), 2);
    const std::set<std::string> files = linkFiles();
    ASSERT_EQ(files.size(), 2u);
    for (const std::string& name : files) {
        SCOPED_TRACE(name);
        // 36 characters of UUID text, then the 4 of ".lnk". This is asserted first because the
        // substr calls below rely on the length.
        ASSERT_EQ(name.size(), 36u + 4u);
        EXPECT_EQ(name.substr(36), ".lnk");
        vork::Uuid id;
        EXPECT_TRUE(vork::Uuid::parse(id, name.substr(0, 36)));
    }
    // a damaged link file and a file of another kind are skipped
    qor::testing::writeFile(folder / "broken.lnk", "no link");
    qor::testing::writeFile(folder / "notes.txt", "x");

    // A second list that has seen none of the addLink calls, so whatever it shows was read from
    // the link files.
    FavouriteLinks again;
    again.loadFolder(vork::fromNativePath(folder));
    ASSERT_EQ(again.rowCount(vork::ModelIndex()), 2);
    // Both files carry the same name and target, so the checks hold in whichever order the files
    // are read.
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(again.text(again.index(row, 0), vork::RoleDisplay), vork::String("Races"));
        EXPECT_EQ(again.text(again.index(row, 0), 6), vork::fromNativePath(target));
        EXPECT_TRUE(again.link(row)->target() == targetPath());
    }
    // Two rows match this target; the first one is reported.
    EXPECT_EQ(again.rowOf(targetPath()), 0);
}

TEST_F(Favourites, LoadingAnotherFolderReplacesTheRowsAndAnUnknownTargetHasNone)
{
    FavouriteLinks links;
    links.loadFolder(vork::fromNativePath(folder));
    ASSERT_TRUE(links.addLink(targetPath(), "Races"));
    EXPECT_EQ(links.rowOf(vork::ShellPath(vork::fromNativePath(base / "Elsewhere"))), -1);
    std::vector<std::pair<int, int>> removed;
    // The lambda writes into the local vector, so the test sees each announced range. First and
    // last are both inclusive: one removed row is { 0, 0 }.
    links.rowsRemoved.connect(nullptr, [&](const vork::ModelIndex&, int first, int last) { removed.emplace_back(first, last); });
    links.loadFolder(vork::fromNativePath(base / "other"));
    EXPECT_EQ(links.rowCount(vork::ModelIndex()), 0);
    EXPECT_EQ(removed, (std::vector<std::pair<int, int>> { { 0, 0 } })) << "the one row is announced gone";
    // Emptied so that the second load is judged by its own announcements alone.
    removed.clear();
    links.loadFolder(vork::fromNativePath(base / "other"));
    EXPECT_TRUE(removed.empty()) << "nothing to announce for an empty list";
    EXPECT_EQ(links.rowOf(targetPath()), -1);
}

TEST_F(Favourites, DisplayTexts)
{
    FavouriteLinks links;
    links.loadFolder(vork::fromNativePath(folder));
    const vork::String longName(300, L'n');
    ASSERT_TRUE(links.addLink(targetPath(), ""));
    ASSERT_TRUE(links.addLink(targetPath(), longName));
    // an empty name shows the target's display name
    EXPECT_EQ(links.text(links.index(0, 0), vork::RoleDisplay), vork::String("Race Data"));
    // A role the list has no text for gives an empty string.
    EXPECT_EQ(links.text(links.index(0, 0), 99), vork::String());

    FavouriteLinks again;
    again.loadFolder(vork::fromNativePath(folder));
    // Lengths are collected in a set because the order after a reload is not assumed. "Race Data"
    // has 9 characters, and the 300-character name returns with 254.
    std::set<std::size_t> lengths;
    for (int row = 0; row < again.rowCount(vork::ModelIndex()); ++row)
        lengths.insert(again.text(again.index(row, 0), vork::RoleDisplay).length());
    EXPECT_EQ(lengths, (std::set<std::size_t> { 9u, 254u })); // the long name comes back cut
}

TEST_F(Favourites, FindIgnoresCaseOnlyWhenAsked)
{
    FavouriteLinks links;
    links.loadFolder(vork::fromNativePath(folder));
    ASSERT_TRUE(links.addLink(targetPath(), "Other"));
    // Both rows lead to the same "Race Data" folder and only this one bears that name, so a hit on
    // row 1 rather than 0 shows that find goes by the displayed text.
    ASSERT_TRUE(links.addLink(targetPath(), "Race Data"));
    struct Case
    {
        const char* text;
        bool caseSensitive;
        int row;
    } cases[] = {
        { "Race Data", true, 1 },
        { "race data", false, 1 },
        { "race data", true, -1 },
        { "Race", false, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(links.find(c.text, vork::RoleDisplay, c.caseSensitive).row(), c.row);
    }
}

TEST_F(Favourites, RemovingDeletesTheFileAndAWriteProtectedOneStays)
{
    FavouriteLinks links;
    links.loadFolder(vork::fromNativePath(folder));
    ASSERT_TRUE(links.addLink(targetPath(), "Kept"));
    ASSERT_TRUE(links.addLink(targetPath(), "Gone"));
    // Both paths are taken before removing anything, since a removed row can no longer be asked
    // for its file.
    const fs::path kept = vork::nativePath(links.link(0)->linkFile());
    const fs::path gone = vork::nativePath(links.link(1)->linkFile());
    // fs::permissions replaces the whole mode by default, so nobody keeps write permission on this
    // file.
    fs::permissions(kept, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    // The row has to stay along with the file; otherwise the favourite would vanish from the list
    // and return at the next load.
    EXPECT_FALSE(links.removeLink(0));
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_EQ(links.rowCount(vork::ModelIndex()), 2);

    EXPECT_TRUE(links.removeLink(1));
    EXPECT_FALSE(fs::exists(gone));
    ASSERT_EQ(links.rowCount(vork::ModelIndex()), 1);
    EXPECT_EQ(links.text(links.index(0, 0), vork::RoleDisplay), vork::String("Kept"));
    // A row past the end is refused with false.
    EXPECT_FALSE(links.removeLink(5));
}

TEST_F(Favourites, NothingIsAddedWithoutAWritableFolder)
{
    FavouriteLinks links;
    // No folder has been loaded yet, so there is no place for the link file.
    EXPECT_FALSE(links.addLink(targetPath(), "No folder"));
    links.loadFolder(vork::fromNativePath(folder));
    fs::remove_all(folder);
    // A regular file now holds the folder's path, so no link file can be created below it,
    // whatever rights the test runs with.
    qor::testing::writeFile(folder, "a file where the folder was");
    EXPECT_FALSE(links.addLink(targetPath(), "Lost"));
    // A link that could not be saved must not leave a row behind.
    EXPECT_EQ(links.rowCount(vork::ModelIndex()), 0);
}
