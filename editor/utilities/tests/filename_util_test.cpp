/*
 * Checks the questions that ask for file and folder names by replacing the real dialogs with
 * handlers that record the question and give a prepared answer. The answers then go through the
 * code under test, which completes the path and remembers folder and filter in the application
 * profile for the next question. Handler and profile are shared by the whole process, so the
 * fixture clears the stored settings before and after a test and puts the earlier handler back.
 */
#include "editor/utilities/filename_util.h"

#include "editor/profile/profile.h"
#include "editor/shell/settings.h"
#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace editor {
namespace {

namespace reg = platform::registry;

// A scripted dialog: records what it was asked and answers with a chosen file and filter.
class FileDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Stored folders and filters would otherwise leak in from an earlier test and change the
        // starting values.
        reg::deleteTree(reg::HKEY_CURRENT_USER, L"Software\\Korvid\\Sigbase++");
        mPrevious = SetFileDialogHandler([this](VSgbFileDialog& dialog) {
            // The copy is taken before the answer is written, so asked holds what the question
            // proposed, not what was chosen.
            asked.push_back(dialog);
            // A cancelled dialog returns before path and filter are filled in.
            if (!confirm)
                return false;
            dialog.path = answerPath;
            dialog.filterIndex = answerFilter;
            return true;
        });
    }
    void TearDown() override
    {
        // The installed handler captures this fixture, so it must be gone before the fixture is
        // destroyed.
        SetFileDialogHandler(mPrevious);
        reg::deleteTree(reg::HKEY_CURRENT_USER, L"Software\\Korvid\\Sigbase++");
    }

    std::vector<VSgbFileDialog> asked;
    bool confirm = true;
    std::string answerPath = "/data/cars/engine.dbc";
    // Filter indexes count from 1, as the expectations on a dialog with a single filter show.
    int answerFilter = 1;

private:
    FileDialogHandler mPrevious;
};

// The last argument selects opening (true) or saving (false). Opening writes LastFileOpenDir and
// LastFileOpenFilter and leaves the save filter alone. The remembered folder keeps its closing
// separator: "/data/cars/engine.dbc" is stored as "/data/cars/".
TEST_F(FileDialogs, DbcOpenRemembersFolderAndFilter)
{
    unsigned flags = OFN_FILEMUSTEXIST;
    std::string path;
    ASSERT_TRUE(AskDbcFileName(path, "Open", flags, true));
    EXPECT_EQ(path, "/data/cars/engine.dbc");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].filterIndex, 1); // the stored default 2 is limited to the one filter
    ASSERT_EQ(asked[0].filters.size(), 1u);
    EXPECT_EQ(asked[0].filters[0].first, "DBC database");
    EXPECT_EQ(asked[0].filters[0].second, "*.dbc");
    EXPECT_EQ(asked[0].flags & OFN_HIDEREADONLY, 0u);
    EXPECT_NE(asked[0].flags & OFN_ENABLESIZING, 0u);
    EXPECT_NE(asked[0].flags & OFN_FILEMUSTEXIST, 0u);
    EXPECT_EQ(GetAppProfileString("Settings", "LastFileOpenDir", ""), "/data/cars/");
    EXPECT_EQ(GetAppProfileInt("Settings", "LastFileOpenFilter", 0), 1);
    // Reading with default 0 shows that no save filter was stored.
    EXPECT_EQ(GetAppProfileInt("Settings", "LastFileSaveFilter", 0), 0);

    // The next dialog starts in the remembered folder.
    ASSERT_TRUE(AskAnyFileName(path, "Open", flags, true));
    EXPECT_EQ(asked[1].initialFolder, "/data/cars/");
}

// Each question that remembers its folder hands the next one the chosen folder's bytes, a name that
// is not UTF-8 too.
TEST_F(FileDialogs, TheNextQuestionStartsInTheChosenFoldersBytes)
{
    const struct
    {
        const char* name;
        std::function<bool(std::string&)> ask;
    } rows[] = {
        { "DBC", [](std::string& path) {
             unsigned flags = 0;
             return AskDbcFileName(path, "Open", flags, true);
         } },
        { "database", [](std::string& path) {
             unsigned flags = 0;
             return AskDatabaseFileName(path, "Open", flags, true);
         } },
        { "database to save", [](std::string& path) {
             int formats = kSaveFormatDbc;
             return AskDatabaseSaveName(path, formats, "Save");
         } },
        { "script", [](std::string& path) { return AskScriptFileName(path); } },
        { "XML export", [](std::string& path) { return AskXmlExportFileName(path); } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Several questions can share a settings key, so a folder left by the previous row could
        // make this one pass by accident.
        reg::deleteTree(reg::HKEY_CURRENT_USER, L"Software\\Korvid\\Sigbase++");
        asked.clear();
        // The bytes E9 and F4 stand alone here, which UTF-8 does not allow. A conversion through
        // UTF-8 on the way to the profile and back would change them. Each hexadecimal escape ends
        // where it should because p and t are not hexadecimal digits.
        answerPath = "/data/d\xe9p\xf4t/engine.dbc";
        std::string path;
        ASSERT_TRUE(row.ask(path));
        answerPath = "/data/other.dbc";
        // Emptied so that the first answer cannot reach the second question through the path
        // argument; the folder has to come from the profile.
        path.clear();
        ASSERT_TRUE(row.ask(path));
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_EQ(asked[1].initialFolder, "/data/d\xe9p\xf4t/");
    }
}

// A question with one filter starts at that filter, whatever index was stored.
TEST_F(FileDialogs, OneFilterQuestionsStartAtTheirFilter)
{
    const struct
    {
        const char* name;
        const char* title;
        std::function<bool()> ask;
        std::pair<std::string, std::string> filter;
    } rows[] = {
        { "DBC", "Open", [] {
             std::string path;
             unsigned flags = 0;
             return AskDbcFileName(path, "Open", flags, true);
         }, { "DBC database", "*.dbc" } },
        { "any file to open", "Open", [] {
             std::string path;
             unsigned flags = 0;
             return AskAnyFileName(path, "Open", flags, true);
         }, { "All Files (*.*)", "*.*" } },
        { "any file to save", "Save", [] {
             std::string path;
             unsigned flags = 0;
             return AskAnyFileName(path, "Save", flags, false);
         }, { "All Files (*.*)", "*.*" } },
        { "script", "Run Script", [] {
             std::string path;
             return AskScriptFileName(path);
         }, { "Sigbase++ Script (a program or shell script)", "*" } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        asked.clear();
        // The questions read different keys, so 2 is put into all three. It is written again for
        // every row because an answered question can store its own index over it.
        for (const char* key : { "LastFileOpenFilter", "LastFileSaveFilter", "LastScriptOpenFilter" })
            WriteAppProfileInt("Settings", key, 2);
        ASSERT_TRUE(row.ask());
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].title, row.title);
        ASSERT_EQ(asked[0].filters.size(), 1u);
        EXPECT_EQ(asked[0].filters[0], row.filter);
        EXPECT_EQ(asked[0].filterIndex, 1);
    }
}

TEST_F(FileDialogs, CancelStoresNothing)
{
    confirm = false;
    unsigned flags = 0;
    std::string path = "keep.dbc";
    EXPECT_FALSE(AskDatabaseFileName(path, "Open", flags, false));
    EXPECT_EQ(path, "keep.dbc");
    EXPECT_EQ(GetAppProfileString("Settings", "LastFileOpenDir", "<none>"), "<none>");
    EXPECT_EQ(GetAppProfileInt("Settings", "LastFileSaveFilter", -1), -1);
    ASSERT_EQ(asked.size(), 1u);
    // ZOD databases never open here: the DBC filter first, then all files.
    ASSERT_EQ(asked[0].filters.size(), 2u);
    EXPECT_EQ(asked[0].filters[0], (std::pair<std::string, std::string> { "DBC database", "*.dbc" }));
    EXPECT_EQ(asked[0].filters[1].second, "*.*");
    EXPECT_EQ(asked[0].filterIndex, 1) << "the DBC filter, though 2 was remembered";
}

// The XML filter follows the DBC filter only when EnableXMLSupport is exactly 1. The setting is read
// once per process, so each value is asked in a fresh one.
TEST_F(FileDialogs, XmlFilterOnlyWhenTheProfileEnablesIt)
{
    // In this style the child process starts the test program again and runs this test from its
    // beginning, SetUp included, so it has not yet read the setting. A plain fork would inherit
    // whatever the parent had already read.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct
    {
        const char* name;
        int value;
        bool xml;
    } rows[] = { { "off", 0, false }, { "on", 1, true }, { "two", 2, false }, { "minus one", -1, false } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Runs in the child process, which can report back only through its exit code. What it
        // adds to asked is not seen by the parent.
        const auto check = [&] {
            const std::string ini = VProfile::GetDefaultPath();
            // The folder of the profile file may not exist yet, so it is made before the write.
            std::filesystem::create_directories(std::filesystem::path(ini).parent_path());
            const bool written = VProfile().WriteProfileInt("GUI_Settings", "EnableXMLSupport", row.value);
            std::string path;
            unsigned flags = 0;
            const bool once = AskDatabaseFileName(path, "Open", flags, true) && asked.size() == 1;
            std::vector<std::pair<std::string, std::string>> expected = { { "DBC database", "*.dbc" } };
            if (row.xml)
                expected.emplace_back("XML Files (.xml)", "*.xml");
            expected.emplace_back("All Files (*.*)", "*.*");
            // The test of once comes first because asked[0] exists only if the question was really
            // asked.
            const bool filters = once && asked[0].filters == expected;
            // One bit for each failed step: 1 for the write, 2 for the question, 4 for the filter
            // list. An exit code of 6, for example, means that the question failed and the filters
            // therefore could not match.
            return (written ? 0 : 1) | (once ? 0 : 2) | (filters ? 0 : 4);
        };
        EXPECT_EXIT(std::exit(check()), ::testing::ExitedWithCode(0), "");
    }
}

TEST_F(FileDialogs, WithoutHandlerEveryDialogIsCancelled)
{
    // SetFileDialogHandler returns the handler it replaces, so the fixture's own one can be put
    // back after the check.
    const FileDialogHandler mine = SetFileDialogHandler({});
    unsigned flags = 0;
    std::string path;
    EXPECT_FALSE(AskDbcFileName(path, "Open", flags, true));
    SetFileDialogHandler(mine);
}

// The formats argument works both ways: it goes in as the set of allowed formats and comes back as
// the single chosen one. The chosen filter decides the format and the extension. With both formats
// allowed, filter 1 is ZOD and filter 2 is DBC; with DBC alone, filter 1 is DBC.
TEST_F(FileDialogs, DatabaseSaveName)
{
    struct Case
    {
        const char* name;
        int allowed;
        // With 0 nothing is stored before the question.
        int storedFilter;
        int chosenFilter;
        const char* typed;
        // With 0 the proposed filter is not checked.
        int expectedIndex;
        int expectedFormat;
        const char* expectedPath;
    };
    // The typed names cover how an extension is completed. "/d/x" gets ".dbc", "/d/x." gets only
    // "zod" after its point, "/d/x.dbc" stays as it is, and the point in the folder "/d.v" does
    // not count as an extension of "x".
    const Case cases[] = {
        { "only DBC caps a stored 3", kSaveFormatDbc, 3, 1, "/d/x", 1, kSaveFormatDbc, "/d/x.dbc" },
        { "ZOD first", kSaveFormatDbc | kSaveFormatZod, 0, 1, "/d/x.", 0, kSaveFormatZod, "/d/x.zod" },
        { "DBC second", kSaveFormatDbc | kSaveFormatZod, 0, 2, "/d/x.dbc", 2, kSaveFormatDbc, "/d/x.dbc" },
        { "dotted folder", kSaveFormatDbc, 0, 1, "/d.v/x", 0, kSaveFormatDbc, "/d.v/x.dbc" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        asked.clear();
        reg::deleteTree(reg::HKEY_CURRENT_USER, L"Software\\Korvid\\Sigbase++");
        if (c.storedFilter)
            WriteAppProfileInt("Settings", "LastFileSaveFilter", c.storedFilter);
        answerPath = c.typed;
        answerFilter = c.chosenFilter;
        // Copied for each case because the call overwrites it with the chosen format.
        int formats = c.allowed;
        std::string path;
        ASSERT_TRUE(AskDatabaseSaveName(path, formats));
        ASSERT_EQ(asked.size(), 1u);
        if (c.expectedIndex) {
            EXPECT_EQ(asked[0].filterIndex, c.expectedIndex);
        }
        EXPECT_EQ(asked[0].title, "Save As");
        EXPECT_EQ(formats, c.expectedFormat);
        EXPECT_EQ(path, c.expectedPath);
        EXPECT_EQ(GetAppProfileInt("Settings", "LastFileSaveFilter", 0), c.chosenFilter);
    }
}

// The XML export remembers its folder under its own key, LastXmlOpenDir, apart from the folder of
// the database questions.
TEST_F(FileDialogs, XmlExportAppendsExtension)
{
    answerPath = "/out/network";
    std::string path;
    ASSERT_TRUE(AskXmlExportFileName(path));
    EXPECT_EQ(path, "/out/network.xml");
    EXPECT_EQ(asked[0].title, "Export Network Under");
    EXPECT_EQ(GetAppProfileString("Settings", "LastXmlOpenDir", ""), "/out/");
}

TEST_F(FileDialogs, ExportFolderEndsWithSeparator)
{
    std::string seen;
    // The fixture replaces only the file dialog, so folder questions need a handler of their own.
    // It refers to the local seen and is therefore replaced again before the test ends.
    const FolderDialogHandler previous = SetFolderDialogHandler([&](VSgbFolderDialog& dialog) {
        seen = dialog.path;
        dialog.path = "/exports/today";
        return true;
    });
    std::string path;
    ASSERT_TRUE(AskExportFolder(path, "Export", nullptr));
    // The dialog answers without a closing separator; it is added both to the returned path and to
    // the remembered folder.
    EXPECT_EQ(path, "/exports/today/");
    EXPECT_EQ(GetLastExportDir(), "/exports/today/");
    ASSERT_TRUE(AskExportFolder(path, "Export", nullptr));
    EXPECT_EQ(seen, "/exports/today/");
    SetFolderDialogHandler(previous);
}

} // namespace
} // namespace editor
