// The program's temporary folder: file names, the start-up check and its problem dialog.
#include "trelliq/app/temp_folder.h"

#include "shell_test_util.h"
#include "testing/testsupport.h"
#include "trelliq/app/user_settings.h"
#include "vork/base/exception.h"
#include "vork/files/paths.h"
#include "vork/gui/task_dialog.h"

#include <wx/checkbox.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

vork::String scratch(const char* name)
{
    return vork::fromNativePath(qor::testing::scratchFolder() / name);
}

// Points the setting at a folder of its own and restores it afterwards.
class TempFolderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        oldFolder_ = UserSettings::instance().temporaryFolder();
        oldChooser_ = temp_folder::chooseFolder;
        oldDontShow_ = UserSettings::instance().getValue("dont_show_tempdir_problems", false);
        base_ = scratch("tempbase");
        UserSettings::instance().setTemporaryFolder(base_);
        UserSettings::instance().setValue("dont_show_tempdir_problems", false);
    }
    void TearDown() override
    {
        UserSettings::instance().setTemporaryFolder(oldFolder_);
        UserSettings::instance().setValue("dont_show_tempdir_problems", oldDontShow_);
        temp_folder::chooseFolder = oldChooser_;
    }

    static temp_folder::FolderProbe probe(std::uint64_t freeBytes, bool known = true, std::uint32_t drive = vork::DriveFixed)
    {
        temp_folder::FolderProbe p;
        p.freeSpace = [=](const vork::String&, std::uint64_t& bytes) {
            bytes = freeBytes;
            return known;
        };
        p.driveType = [=](const vork::String&) { return drive; };
        return p;
    }

    vork::String oldFolder_;
    std::function<vork::String(const vork::String&)> oldChooser_;
    vork::Variant oldDontShow_;
    vork::String base_;
};

TEST_F(TempFolderTest, FileNamesLieInTheSubFolder)
{
    const vork::String name = temp_folder::makeTempFileName("abc");
    const vork::String folder = vork::joinPath(base_, temp_folder::kSubFolderName);
    EXPECT_TRUE(vork::isDirectory(folder));
    EXPECT_TRUE(name.StartsWith(folder + "/abc-"));
    const vork::String file = name.Mid(folder.size() + 1);
    ASSERT_EQ(file.size(), 3u + 1 + 36 + 4) << file;
    EXPECT_TRUE(file.EndsWith(".tmp"));
    EXPECT_EQ(file[12], '-');
    EXPECT_FALSE(vork::pathExists(name));
    EXPECT_NE(temp_folder::makeTempFileName("abc"), name);
}

TEST_F(TempFolderTest, NoUsableFolderFailsToNameAFile)
{
    // A regular file where the base folder should be, and no system folder to fall back on.
    const vork::String blocker = scratch("blocker");
    std::ofstream(vork::nativePath(blocker)) << "x";
    UserSettings::instance().setTemporaryFolder(blocker);
    const char* oldTmp = std::getenv("TMPDIR");
    const std::string saved = oldTmp ? oldTmp : "";
    setenv("TMPDIR", (vork::toUtf8(blocker) + "/below").c_str(), 1);
    try {
        temp_folder::makeTempFileName("abc");
        ADD_FAILURE() << "no exception";
    } catch (const vork::Exception& e) {
        EXPECT_STREQ(e.what(), "Failed to generate temporary file name");
    }
    if (oldTmp)
        setenv("TMPDIR", saved.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

TEST_F(TempFolderTest, DeletingEmptiesTheSubFolder)
{
    const vork::String name = temp_folder::makeTempFileName("x");
    std::ofstream(vork::nativePath(name)) << "data";
    ASSERT_TRUE(vork::pathExists(name));
    temp_folder::deleteTempFiles();
    EXPECT_FALSE(vork::pathExists(name));
    EXPECT_FALSE(vork::pathExists(vork::joinPath(base_, temp_folder::kSubFolderName)));
}

TEST_F(TempFolderTest, ProblemsOfTheCheck)
{
    const vork::String lowSpace = "Temporary folder has less than the recommended 2GB of free space.";
    const vork::String notFixed = "Temporary folder does not appear to be on a fixed disk.\n"
                                  "It is recommended that you use a fast, fixed local disk.";
    const vork::String noQuery = "Could not query free space in folder.";
    struct Case
    {
        const char* name;
        temp_folder::FolderProbe probe;
        vork::String expected;
    } cases[] = {
        { "enough space", probe(2000000000), "" },
        { "one byte short", probe(1999999999), lowSpace },
        { "network share", probe(5000000000ull, true, vork::DriveRemote), notFixed },
        { "space unknown", probe(5000000000ull, false), noQuery + "\n\n" + lowSpace },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(vork::toUtf8(temp_folder::checkTempFolder(c.probe)), vork::toUtf8(c.expected));
    }
}

TEST_F(TempFolderTest, UnusableBaseFolderIsNamedAndTheSystemFolderChecked)
{
    const vork::String blocker = scratch("blocker2");
    std::ofstream(vork::nativePath(blocker)) << "x";
    const vork::String setting = blocker + "/inside";
    UserSettings::instance().setTemporaryFolder(setting);
    EXPECT_EQ(temp_folder::configuredBaseTempFolder(), vork::String());
    EXPECT_EQ(vork::toUtf8(temp_folder::checkTempFolder(probe(2000000000))),
        vork::toUtf8("Base temporary folder path is invalid or inaccessible:\n" + setting));
}

TEST_F(TempFolderTest, ContinueAnywayWithTheBoxTickedStopsAsking)
{
    AppMainFrame* frame = shelltest::makeFrame();
    std::string text;
    vork::gui::wx::testing::DialogAnswerer answerer("temp-folder-problem", [&](wxDialog* dialog) {
        text = shelltest::dialogText(dialog);
        std::replace(text.begin(), text.end(), '\n', ' '); // labels wrap
        auto* task = dynamic_cast<vork::gui::wx::TaskDialog*>(dialog);
        ASSERT_NE(task, nullptr);
        ASSERT_NE(task->verificationBox(), nullptr);
        task->verificationBox()->SetValue(true);
        dialog->EndModal(wxID_IGNORE);
    });
    temp_folder::ensureTempFolder(frame, probe(1000));
    EXPECT_EQ(answerer.count(), 1);
    EXPECT_NE(text.find("You need to fix a problem with the temporary folder setup."), std::string::npos) << text;
    EXPECT_NE(text.find("less than the recommended 2GB"), std::string::npos) << text;
    EXPECT_NE(text.find("Continue anyway"), std::string::npos) << text;
    EXPECT_TRUE(UserSettings::instance().getValue("dont_show_tempdir_problems", false).toBool());

    // A later start asks nothing.
    temp_folder::ensureTempFolder(frame, probe(1000));
    EXPECT_EQ(answerer.count(), 1);
    frame->Destroy();
}

TEST_F(TempFolderTest, CancelledFolderChoiceChecksAgainWithoutChangingTheSetting)
{
    AppMainFrame* frame = shelltest::makeFrame();
    int chooserCalls = 0;
    temp_folder::chooseFolder = [&](const vork::String&) {
        ++chooserCalls;
        return vork::String();
    };
    {
        vork::gui::wx::testing::DialogAnswerer answerer("temp-folder-select", [&](wxDialog* dialog) {
            // First a new folder (cancelled), then go on without ticking the box.
            dialog->EndModal(chooserCalls == 0 ? wxID_OK : wxID_IGNORE);
        });
        temp_folder::ensureTempFolder(frame, probe(1000));
        EXPECT_EQ(answerer.count(), 2);
    }
    EXPECT_EQ(chooserCalls, 1);
    EXPECT_EQ(UserSettings::instance().temporaryFolder(), base_);
    EXPECT_FALSE(UserSettings::instance().getValue("dont_show_tempdir_problems", false).toBool());

    // The system's default folder becomes the setting.
    int round = 0;
    vork::gui::wx::testing::DialogAnswerer second("temp-folder-default",
        [&](wxDialog* dialog) { dialog->EndModal(round++ == 0 ? wxID_DEFAULT : wxID_IGNORE); });
    temp_folder::ensureTempFolder(frame, probe(1000));
    EXPECT_NE(UserSettings::instance().temporaryFolder(), base_);
    EXPECT_TRUE(vork::isDirectory(UserSettings::instance().temporaryFolder()));
    frame->Destroy();
}

} // namespace
