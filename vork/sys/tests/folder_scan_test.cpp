// Folder scans: order (files of a folder first, then its sub-folders depth first, each in the order
// the system lists them), filtering, separators, errors, stopping, links.
#include "vork/sys/folder_scan.h"

#include "testing/testsupport.h"
#include "vork/files/paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

namespace fs = std::filesystem;
using vork::String;

namespace {

// Each test gets a tree of seven files, two of them directly in root and five below sub1 and sub2,
// plus a folder without files. The counts 7, 5 and 2 in the tests come from this tree.
class FolderScan : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* f :
            { "a.log", "b.txt", "sub1/c.log", "sub1/x.LOG", "sub1/deep/d.log", "sub2/e.txt", "sub2/f.log" })
            qor::testing::writeFile(root / f, f);
        // Needs a call of its own, since no file is written there that would bring the folder into
        // being.
        fs::create_directories(root / "empty");
    }

    // The order a scan must give, built from the system's listing order.
    static void expectedOrder(const fs::path& folder, bool recursive, std::vector<std::string>& out)
    {
        // Sub-folders are put aside until the files of this folder are out, so a.log and b.txt
        // precede everything in sub1 even if the system lists sub1 first.
        std::vector<fs::path> folders;
        for (const auto& e : fs::directory_iterator(folder)) {
            // is_directory() follows links, so this helper suits only trees without link loops;
            // the test with links compares a count instead.
            if (e.is_directory())
                folders.push_back(e.path());
            else
                out.push_back(e.path().string());
        }
        if (recursive)
            for (const auto& f : folders)
                expectedOrder(f, true, out);
    }

    // Brings the result into the native form that expectedOrder() produces, so the two can be
    // compared as they are.
    static std::vector<std::string> strings(const std::list<String>& list)
    {
        std::vector<std::string> out;
        for (const String& s : list)
            out.push_back(vork::nativePath(s).string());
        return out;
    }

    // Has to stay above rootText, which is made from it: members are initialised in the order of
    // their declaration.
    fs::path root = qor::testing::scratchFolder();
    String rootText = vork::fromNativePath(root);
};

} // namespace

TEST_F(FolderScan, ListsFilesThenSubFoldersDepthFirst)
{
    for (bool recursive : { false, true }) {
        SCOPED_TRACE(recursive);
        std::list<String> found;
        ASSERT_TRUE(vork::scanFolder(rootText, found, recursive, nullptr));
        std::vector<std::string> expected;
        expectedOrder(root, recursive, expected);
        EXPECT_EQ(strings(found), expected);
        // The fixed count catches what the comparison cannot: two empty lists would be equal as
        // well.
        EXPECT_EQ(found.size(), recursive ? 7u : 2u);
    }
}

TEST_F(FolderScan, WildcardsKeepMatchingNamesInOrder)
{
    // The entry put in beforehand must still be first at the end, which shows that listFiles()
    // appends to the caller's list and does not clear it.
    std::list<String> found { L"kept" };
    ASSERT_TRUE(vork::listFiles(rootText, L"*.log", found, true));
    std::vector<std::string> all;
    expectedOrder(root, true, all);
    std::vector<std::string> expected { "kept" };
    for (const auto& p : all) {
        // Compares the last four characters by hand, so the expectation does not depend on the
        // matcher under test. Both spellings are accepted because "*.log" has to find x.LOG too.
        std::string name = fs::path(p).filename().string();
        if (name.size() > 4
            && (name.substr(name.size() - 4) == ".log" || name.substr(name.size() - 4) == ".LOG"))
            expected.push_back(p);
    }
    EXPECT_EQ(strings(found), expected);
    EXPECT_EQ(found.size(), 6u) << "kept, a.log, c.log, x.LOG, d.log, f.log";

    // A pattern that matches nothing is still a success; false is kept for scans that failed or
    // were stopped.
    std::list<String> none;
    ASSERT_TRUE(vork::listFiles(rootText, L"*.none", none, true));
    EXPECT_TRUE(none.empty());
}

TEST_F(FolderScan, FolderSpellingsGiveTheSamePaths)
{
    std::list<String> plain, slash, backslash, blank;
    ASSERT_TRUE(vork::scanFolder(rootText, plain, false, nullptr));
    ASSERT_TRUE(vork::scanFolder(rootText + L"/", slash, false, nullptr));
    String withBackslashes = rootText;
    // Turns every separator of the path, not just the last one, into a backslash.
    withBackslashes.Replace(L"/", L"\\");
    ASSERT_TRUE(vork::scanFolder(withBackslashes + L"\\", backslash, false, nullptr));
    ASSERT_TRUE(vork::scanFolder(rootText + String(L" \t", 2), blank, false, nullptr));
    EXPECT_EQ(plain, slash);
    EXPECT_EQ(plain, backslash);
    EXPECT_EQ(plain, blank);
    // The four lists are equal, so this one check holds for all of them: folder and name are
    // joined by a single slash, with no blank or second separator left in between.
    EXPECT_EQ(plain.front(), rootText + L"/" + vork::fileNameOf(plain.front()));
}

TEST_F(FolderScan, EmptyAndMissingFolders)
{
    std::list<String> found;
    std::vector<String> errors;
    auto onError = [&](const String& m) { errors.push_back(m); };
    EXPECT_TRUE(vork::scanFolder(vork::fromNativePath(root / "empty"), found, true, nullptr, onError));
    EXPECT_TRUE(found.empty());
    EXPECT_TRUE(errors.empty());

    const String missing = vork::fromNativePath(root / "missing");
    // Put in before the failing calls to show that they neither clear the list nor add to it.
    found.push_back(L"kept");
    EXPECT_FALSE(vork::scanFolder(missing, found, false, nullptr, onError));
    ASSERT_EQ(errors.size(), 1u);
    // The message names the folder with a slash at its end although it was given without one.
    EXPECT_EQ(errors[0], String(L"Folder not found \"") + missing + L"/\".\n");
    EXPECT_FALSE(vork::scanFolder(missing, found, false, nullptr)) << "fails silently without a callback";
    EXPECT_FALSE(vork::findFiles(missing, L"*", found, true, nullptr, onError));
    EXPECT_EQ(found, std::list<String> { L"kept" }) << "the caller's list is unchanged";
    EXPECT_FALSE(vork::listFiles(String(), L"*", found)) << "no folder given";
    EXPECT_FALSE(vork::scanFolder(vork::fromNativePath(root / "a.log"), found, false, nullptr)) << "a file";
}

TEST_F(FolderScan, ClearingTheFlagStopsTheScan)
{
    std::atomic<bool> running { true };
    int progress = 0;
    std::list<String> found;
    // Clearing the flag from the progress callback ties the stop to the third call and not to
    // timing.
    auto stopAfterThree = [&] {
        if (++progress == 3)
            running = false;
    };
    // A stopped scan answers false just as a failed one does, so a caller who needs the difference
    // has to look at its own flag.
    EXPECT_FALSE(vork::scanFolder(rootText, found, true, &running, {}, stopAfterThree));
    EXPECT_EQ(progress, 3) << "stops at the next test of the flag";
    EXPECT_LE(found.size(), 2u);

    // The flag is already down before the call, so not even the first folder may add a file.
    std::atomic<bool> stopped { false };
    found.clear();
    EXPECT_FALSE(vork::findFiles(rootText, L"*", found, true, &stopped));
    EXPECT_TRUE(found.empty());
}

TEST_F(FolderScan, DanglingLinksAreSkippedAndLoopsEnd)
{
    fs::create_symlink(root / "nowhere", root / "sub2" / "dangling.log");
    // Points back to the top of the tree. A scan that kept following it would find a.log again as
    // sub1/loop/a.log and exceed the seven files.
    fs::create_directory_symlink(root, root / "sub1" / "loop");
    std::list<String> found;
    std::vector<String> errors;
    ASSERT_TRUE(
        vork::scanFolder(rootText, found, true, nullptr, [&](const String& m) { errors.push_back(m); }));
    EXPECT_EQ(found.size(), 7u) << "every file once, the dangling link not at all";
    EXPECT_TRUE(errors.empty());
}

TEST_F(FolderScan, AnUnreadableSubFolderIsReportedAndSkipped)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not apply to root";
    fs::permissions(root / "sub2", fs::perms::none);
    std::list<String> found;
    std::vector<String> errors;
    EXPECT_TRUE(
        vork::scanFolder(rootText, found, true, nullptr, [&](const String& m) { errors.push_back(m); }));
    // Restored before the ASSERT below, which leaves the test when it fails and would keep the
    // folder locked. For the same reason the scan above is checked with EXPECT.
    fs::permissions(root / "sub2", fs::perms::owner_all);
    // The seven files less e.txt and f.log, the two in sub2.
    EXPECT_EQ(found.size(), 5u);
    ASSERT_EQ(errors.size(), 2u) << "files and folders listing of sub2";
    EXPECT_TRUE(errors[0].StartsWith(L"An error occurred whilst attempting to scan \"")) << errors[0];
    EXPECT_NE(errors[0].Find(L"Win32 error (5): Access is denied."), wxNOT_FOUND) << errors[0];
}
