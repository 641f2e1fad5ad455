// The program's temporary folder: file names, the start-up check and its problem dialog.
#include "trelliq/settings/temp_folder.h"

#include "shell_test_util.h"
#include "testing/testsupport.h"
#include "trelliq/settings/user_settings.h"
#include "vork/base/exception.h"
#include "vork/files/paths.h"
#include "vork/gui/task_dialog.h"

#include <wx/checkbox.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A path inside the test's scratch folder in the form vork uses. It makes nothing on disk, so a
// test can put a file there or leave it to the code under test to make a folder.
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
        // The settings and the folder chooser are shared by the whole process. All that the tests
        // change is kept here for TearDown, which runs even after a failed assertion.
        oldFolder_ = UserSettings::instance().temporaryFolder();
        oldChooser_ = temp_folder::chooseFolder;
        oldDontShow_ = UserSettings::instance().getValue("dont_show_tempdir_problems", false);
        base_ = scratch("tempbase");
        UserSettings::instance().setTemporaryFolder(base_);
        // Starts with problems shown, since a true value left in the settings would keep the
        // dialogs from appearing.
        UserSettings::instance().setValue("dont_show_tempdir_problems", false);
    }
    void TearDown() override
    {
        UserSettings::instance().setTemporaryFolder(oldFolder_);
        UserSettings::instance().setValue("dont_show_tempdir_problems", oldDontShow_);
        temp_folder::chooseFolder = oldChooser_;
    }

    // Stands in for the disk queries, so the results don't depend on the machine's drives. With
    // known false the query reports failure although it has filled in a number, which shows
    // whether the code heeds the failure.
    static temp_folder::FolderProbe probe(std::uint64_t freeBytes, bool known = true, std::uint32_t drive = vork::DriveFixed)
    {
        temp_folder::FolderProbe p;
        // Captures by value, because the function is called after probe() has returned and its
        // parameters are gone.
        p.freeSpace = [=](const vork::String&, std::uint64_t& bytes) {
            bytes = freeBytes;
            return known;
        };
        p.driveType = [=](const vork::String&) { return drive; };
        return p;
    }

    vork::String oldFolder_;
    // Kept because a test puts in a chooser that refers to its own local counter, which must not
    // be called once that test is over.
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
    // Skips the folder and the slash after it, leaving the bare file name.
    const vork::String file = name.Mid(folder.size() + 1);
    // The prefix, a hyphen, a 36-character identifier and the extension: 3 + 1 + 36 + 4 = 44.
    ASSERT_EQ(file.size(), 3u + 1 + 36 + 4) << file;
    EXPECT_TRUE(file.EndsWith(".tmp"));
    // The identifier starts at index 4, and its first group of eight digits ends at index 11, so
    // its first hyphen is at 12.
    EXPECT_EQ(file[12], '-');
    // Just the name is made; creating the file is up to the caller.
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
    // The value is copied before setenv, which may make the pointer from getenv invalid.
    const std::string saved = oldTmp ? oldTmp : "";
    // Nothing can be created below a regular file, so the fallback to the system's folder fails as
    // the configured one does.
    setenv("TMPDIR", (vork::toUtf8(blocker) + "/below").c_str(), 1);
    // The exception is caught here so that TMPDIR is put back afterwards for the tests that
    // follow.
    try {
        temp_folder::makeTempFileName("abc");
        ADD_FAILURE() << "no exception";
    } catch (const vork::Exception& e) {
        EXPECT_STREQ(e.what(), "Failed to generate temporary file name");
    }
    // A variable that was not set is removed again rather than left empty, which would be a
    // different state.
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
    // Deletes the files and the sub-folder with them, but the next makeTempFileName makes the
    // folder again.
    temp_folder::deleteTempFiles();
    EXPECT_FALSE(vork::pathExists(name));
    EXPECT_FALSE(vork::pathExists(vork::joinPath(base_, temp_folder::kSubFolderName)));
}

// The limit is 2000000000 bytes in decimal, not 2 GiB: that amount passes and 1999999999 does not.
// When the space can't be queried, the number it gave is not trusted: 5000000000 would be plenty,
// yet the low-space text follows the query's own, with a blank line between the two.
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
    // A path below a regular file, which can't be made into a folder.
    const vork::String setting = blocker + "/inside";
    UserSettings::instance().setTemporaryFolder(setting);
    // An unusable setting gives an empty path rather than the path itself.
    EXPECT_EQ(temp_folder::configuredBaseTempFolder(), vork::String());
    // The message names the setting as the user entered it. Nothing about space is added, since
    // the probe reports enough for the folder that is used instead.
    EXPECT_EQ(vork::toUtf8(temp_folder::checkTempFolder(probe(2000000000))),
        vork::toUtf8("Base temporary folder path is invalid or inaccessible:\n" + setting));
}

TEST_F(TempFolderTest, ContinueAnywayWithTheBoxTickedStopsAsking)
{
    // The problem dialog needs a main window as its parent; it is destroyed at the end of the
    // test.
    AppMainFrame* frame = shelltest::makeFrame();
    std::string text;
    vork::gui::wx::testing::DialogAnswerer answerer("temp-folder-problem", [&](wxDialog* dialog) {
        text = shelltest::dialogText(dialog);
        std::replace(text.begin(), text.end(), '\n', ' '); // labels wrap
        auto* task = dynamic_cast<vork::gui::wx::TaskDialog*>(dialog);
        ASSERT_NE(task, nullptr);
        ASSERT_NE(task->verificationBox(), nullptr);
        // The tick by itself changes nothing that is checked here; it is stored when the dialog
        // ends with Ignore, the button to continue anyway.
        task->verificationBox()->SetValue(true);
        dialog->EndModal(wxID_IGNORE);
    });
    // 1000 free bytes are far below the limit, so the check surely finds a problem, on any
    // machine.
    temp_folder::ensureTempFolder(frame, probe(1000));
    EXPECT_EQ(answerer.count(), 1);
    EXPECT_NE(text.find("You need to fix a problem with the temporary folder setup."), std::string::npos) << text;
    EXPECT_NE(text.find("less than the recommended 2GB"), std::string::npos) << text;
    EXPECT_NE(text.find("Continue anyway"), std::string::npos) << text;
    EXPECT_TRUE(UserSettings::instance().getValue("dont_show_tempdir_problems", false).toBool());

    // A later start asks nothing.
    temp_folder::ensureTempFolder(frame, probe(1000));
    // The same answerer is still waiting, so a second dialog would have raised its count to 2.
    EXPECT_EQ(answerer.count(), 1);
    frame->Destroy();
}

TEST_F(TempFolderTest, CancelledFolderChoiceChecksAgainWithoutChangingTheSetting)
{
    AppMainFrame* frame = shelltest::makeFrame();
    int chooserCalls = 0;
    // An empty path is how the chooser says that the user cancelled.
    temp_folder::chooseFolder = [&](const vork::String&) {
        ++chooserCalls;
        return vork::String();
    };
    {
        // The first dialog is answered with OK, which calls the chooser. Its empty path leads back
        // to the check, the problem is still there, and the second dialog finds chooserCalls at 1
        // and ends with Ignore. Answering OK each time would go round without end.
        vork::gui::wx::testing::DialogAnswerer answerer("temp-folder-select", [&](wxDialog* dialog) {
            // First a new folder (cancelled), then go on without ticking the box.
            dialog->EndModal(chooserCalls == 0 ? wxID_OK : wxID_IGNORE);
        });
        temp_folder::ensureTempFolder(frame, probe(1000));
        EXPECT_EQ(answerer.count(), 2);
    }
    EXPECT_EQ(chooserCalls, 1);
    EXPECT_EQ(UserSettings::instance().temporaryFolder(), base_);
    // Ignoring without the tick holds for this one time, so the next part of the test is asked
    // again.
    EXPECT_FALSE(UserSettings::instance().getValue("dont_show_tempdir_problems", false).toBool());

    // The system's default folder becomes the setting.
    int round = 0;
    // The first answer takes the system's folder. The probe reports too little space for that one
    // as well, so a second dialog follows and needs the Ignore to finish.
    vork::gui::wx::testing::DialogAnswerer second("temp-folder-default",
        [&](wxDialog* dialog) { dialog->EndModal(round++ == 0 ? wxID_DEFAULT : wxID_IGNORE); });
    temp_folder::ensureTempFolder(frame, probe(1000));
    EXPECT_NE(UserSettings::instance().temporaryFolder(), base_);
    EXPECT_TRUE(vork::isDirectory(UserSettings::instance().temporaryFolder()));
    frame->Destroy();
}

// The owner and permission bits of a folder (not following a link); -1 owner when it is missing.
std::pair<long, unsigned> ownerAndMode(const vork::String& path)
{
    struct stat info
    {
    };
    // lstat looks at the link itself. With stat, a link to a private folder of this user would
    // pass as the folder.
    if (::lstat(vork::nativePath(path).c_str(), &info) != 0)
        return { -1, 0 };
    // The mask drops the file type and keeps the permission bits together with the set-id and
    // sticky bits, so a comparison with 0700 also demands that those are off.
    return { static_cast<long>(info.st_uid), static_cast<unsigned>(info.st_mode & 07777) };
}

// Used as user and as group. chown and setuid take a bare number, so no account with this id is
// needed.
constexpr uid_t kOtherUser = 65534;

// The folder must be a real directory, owned by this user and closed to others. The fixed name is
// used if it is free or already this user's folder; a link, a file or another user's folder there
// moves the choice to the name with the user id, and if that is taken too, to a fresh name. What
// holds a name is left alone.
TEST_F(TempFolderTest, TheFolderIsTheUsersOwnWhateverHoldsItsName)
{
    namespace fs = std::filesystem;
    const fs::path base = vork::nativePath(base_);
    fs::create_directories(base);
    const fs::path fixed = base / temp_folder::kSubFolderName;
    // The second choice: the fixed name, a hyphen and the effective user id, so user 1000 gets a
    // name ending in -1000.
    const vork::String own = vork::fromNativePath(fixed) + "-" + vork::String(std::to_string(::geteuid()));
    const bool root = ::geteuid() == 0;
    struct Case
    {
        const char* name;
        bool needsRoot;
        std::function<void()> plant;
        // True when the fixed name is the one used, false when the name with the user id takes
        // over.
        bool fixedKept;
    };
    const Case cases[] = {
        { "nothing", false, [] {}, true },
        { "this user's folder open to others", false,
            [&] {
                fs::create_directory(fixed);
                // The user's own folder is kept although others may enter it; the check for 0700
                // below shows that it is closed to them on use.
                fs::permissions(fixed, fs::perms::all);
            },
            true },
        { "a link to another folder", false,
            [&] {
                fs::create_directory(base / "elsewhere");
                // The link's target is this user's own folder, so following the link would look
                // fine. It must be refused for being a link.
                fs::create_directory_symlink(base / "elsewhere", fixed);
            },
            false },
        { "a file", false, [&] { std::ofstream(fixed) << "x"; }, false },
        { "another user's folder", true,
            [&] {
                fs::create_directory(fixed);
                fs::permissions(fixed, fs::perms::all);
                ASSERT_EQ(::chown(fixed.c_str(), kOtherUser, kOtherUser), 0);
            },
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !root)
            continue; // making another user's folder takes root
        // Each case starts from an empty base, or what the case before planted would decide the
        // result.
        fs::remove_all(base);
        fs::create_directories(base);
        c.plant();
        const vork::String folder = temp_folder::tempFolder();
        EXPECT_EQ(folder, c.fixedKept ? vork::fromNativePath(fixed) : own);
        // Checked for each name alike: owned by this user and open to nobody else.
        EXPECT_EQ(ownerAndMode(folder), std::make_pair(static_cast<long>(::geteuid()), 0700u));
        const vork::String name = temp_folder::makeTempFileName("abc");
        EXPECT_TRUE(name.StartsWith(folder + "/abc-")) << vork::toUtf8(name);
        EXPECT_EQ(temp_folder::checkTempFolder(probe(2000000000)), "");
        // What was planted stays as it was.
        if (!c.fixedKept && fs::is_symlink(fs::symlink_status(fixed)))
            EXPECT_TRUE(fs::is_empty(base / "elsewhere"));
    }
    if (!root)
        return;
    // Both names taken by another user: a fresh folder made for this process, the same each time.
    fs::remove_all(base);
    fs::create_directories(base);
    // With both names held by another user's folders there is neither a fixed nor a user name
    // left.
    for (const fs::path& taken : { fixed, vork::nativePath(own) }) {
        fs::create_directory(taken);
        ASSERT_EQ(::chown(taken.c_str(), kOtherUser, kOtherUser), 0);
    }
    const vork::String fresh = temp_folder::tempFolder();
    EXPECT_TRUE(fresh.StartsWith(own + "-")) << vork::toUtf8(fresh);
    // Seven characters more than the user's name: the hyphen and six that make it unique.
    EXPECT_EQ(fresh.size(), own.size() + 7);
    EXPECT_EQ(ownerAndMode(fresh), std::make_pair(static_cast<long>(::geteuid()), 0700u));
    // The fresh folder is remembered for the process. Without that each call would make another
    // one, and files of one run would be spread over many folders.
    EXPECT_EQ(temp_folder::tempFolder(), fresh);
}

// The remembered folder is checked again on each call, as something else may stand in its place by
// then. If it has just gone, it is made again under the same name; if a file or a link holds the
// name, a new fresh name is taken.
TEST_F(TempFolderTest, AFreshFolderReplacedByAFileOrALinkIsMadeAnew)
{
    namespace fs = std::filesystem;
    const fs::path base = vork::nativePath(base_);
    fs::create_directories(base);
    const fs::path fixed = base / temp_folder::kSubFolderName;
    const fs::path own = fs::path(fixed.string() + "-" + std::to_string(::geteuid()));
    // files hold both names, so this process gets a fresh folder
    std::ofstream(fixed) << "x";
    std::ofstream(own) << "x";
    const vork::String first = temp_folder::tempFolder();
    ASSERT_TRUE(first.StartsWith(vork::fromNativePath(own) + "-")) << vork::toUtf8(first);
    struct Case
    {
        const char* name;
        std::function<void(const fs::path&)> spoil;
        // Whether the next call gives the same path again or has to move to another.
        bool sameName;
    };
    const Case cases[] = {
        { "removed", [](const fs::path& p) { fs::remove_all(p); }, true },
        { "a file in its place", [](const fs::path& p) { fs::remove_all(p); std::ofstream(p) << "x"; }, false },
        { "a link in its place",
            [&](const fs::path& p) {
                // The folder is removed first, since a link can't be made under a name that is in
                // use.
                fs::remove_all(p);
                fs::create_directory(base / "elsewhere");
                fs::create_directory_symlink(base / "elsewhere", p);
            },
            false },
    };
    // Each case spoils the folder that the one before ended with, so the changes add up within one
    // process as they would in a long run.
    vork::String last = first;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil(vork::nativePath(last));
        const vork::String again = temp_folder::tempFolder();
        // Compares the paths: equal after a plain removal, different once something else holds the
        // name.
        EXPECT_EQ(again == last, c.sameName) << vork::toUtf8(again);
        EXPECT_TRUE(again.StartsWith(vork::fromNativePath(own) + "-")) << vork::toUtf8(again);
        EXPECT_EQ(ownerAndMode(again), std::make_pair(static_cast<long>(::geteuid()), 0700u));
        EXPECT_EQ(temp_folder::tempFolder(), again) << "the same while it stays this user's";
        last = again;
    }
}

// Leaving, the last instance removes its folder while it is empty, whichever name it has; a folder
// made for this process alone goes even while other instances run; anything in it keeps it.
TEST_F(TempFolderTest, TheLastInstanceLeavingRemovesItsEmptyFolder)
{
    namespace fs = std::filesystem;
    // The three names in the order they are tried: the fixed one, the one with the user id, and
    // the one made for this process when both are taken.
    enum class Name { Fixed, Own, Fresh };
    const struct
    {
        const char* name;
        Name folder;
        // Handed to the function by its caller. It matters for the fixed and the user's name,
        // which other instances of the same user share.
        bool lastInstance;
        bool holdsAFile;
        bool removed;
    } cases[] = {
        { "the fixed name, last, empty", Name::Fixed, true, false, true },
        { "the fixed name, another instance runs", Name::Fixed, false, false, false },
        { "the fixed name, last, a file in it", Name::Fixed, true, true, false },
        { "the user's name, last, empty", Name::Own, true, false, true },
        { "the user's name, another instance runs", Name::Own, false, false, false },
        { "the user's name, last, a file in it", Name::Own, true, true, false },
        { "made for this process, another instance runs", Name::Fresh, false, false, true },
        { "made for this process, a file in it", Name::Fresh, true, true, false },
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A base for each case, numbered leaving0, leaving1 and so on, so that the blocking files
        // of one case don't steer the next.
        base_ = scratch(("leaving" + std::to_string(n++)).c_str());
        UserSettings::instance().setTemporaryFolder(base_);
        const fs::path base = vork::nativePath(base_);
        fs::create_directories(base);
        const fs::path fixed = base / temp_folder::kSubFolderName;
        const fs::path own = fs::path(fixed.string() + "-" + std::to_string(::geteuid()));
        // a file under a name stands for another user's folder there
        if (c.folder != Name::Fixed)
            std::ofstream(fixed) << "taken";
        if (c.folder == Name::Fresh)
            std::ofstream(own) << "taken";
        // Called after the blocking files are in place, because they decide which name it takes.
        const fs::path folder = vork::nativePath(temp_folder::tempFolder());
        ASSERT_TRUE(fs::is_directory(folder));
        if (c.folder == Name::Fixed)
            EXPECT_EQ(folder, fixed);
        else if (c.folder == Name::Own)
            EXPECT_EQ(folder, own);
        if (c.holdsAFile)
            std::ofstream(vork::nativePath(temp_folder::makeTempFileName("kept"))) << "work";
        // A shared folder goes when it is empty and this is the last instance. The process's own
        // folder needs to be empty but not the last, as no other instance uses it. With a file
        // inside, each of the three stays.
        temp_folder::removeTempFolderIfEmpty(c.lastInstance);
        EXPECT_EQ(fs::exists(folder), !c.removed);
        if (c.folder != Name::Fixed)
            EXPECT_TRUE(fs::is_regular_file(fixed)) << "what held the name stays";
        // a later call makes the folder again
        EXPECT_TRUE(fs::is_directory(vork::nativePath(temp_folder::tempFolder())));
    }
}

TEST_F(TempFolderTest, TwoUsersEachGetTheirOwn)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a second user takes root to switch to";
    namespace fs = std::filesystem;
    // A shared base as the system's temporary folder is: everyone may make folders in it. It lies in
    // the system's folder itself, since the test's own folders are closed to the other user.
    std::string pattern = "/tmp/trelliq-users-XXXXXX";
    // Replaces the X characters in the pattern with a unique ending and creates the folder, so
    // pattern holds the real path afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path base = pattern;
    // Removes the base however the test ends, including the early return of a failed ASSERT. The
    // child leaves through _exit, which runs no destructors, so it doesn't delete the folder the
    // parent still needs.
    struct Remove
    {
        fs::path path;
        ~Remove() { fs::remove_all(path); }
    } remove { base };
    // mkdtemp makes a folder that is closed to others, so it has to be opened. The sticky bit lets
    // anyone create entries but not remove those of other users.
    fs::permissions(base, fs::perms::all | fs::perms::sticky_bit);
    UserSettings::instance().setTemporaryFolder(vork::fromNativePath(base));
    // Made before the fork, so the other user finds the fixed name already taken by a folder of
    // root's.
    const vork::String mine = temp_folder::tempFolder();
    ASSERT_FALSE(mine.empty());
    std::ofstream(vork::nativePath(temp_folder::makeTempFileName("mine"))) << "root's";

    // The other user starts after us: it must neither fail nor use our folder.
    int report[2];
    // Assertions that fail in the child would not count in the parent, so the child sends its
    // result through a pipe and the parent does the checking.
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        std::string answer;
        // The group is changed first: once the user is no longer root, the process may not change
        // its group.
        if (::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0) {
            // A leading ! marks a failure. The answer otherwise starts with an absolute path, so
            // the two can't be mixed up.
            answer = "!setuid";
        } else {
            // An exception must not leave this block, or the child would go on as a second copy of
            // the test run.
            try {
                const vork::String folder = temp_folder::tempFolder();
                const vork::String file = temp_folder::makeTempFileName("theirs");
                std::ofstream(vork::nativePath(file)) << "theirs";
                // Two lines: the folder, then the file name made in it. The parent splits them at
                // the first line break.
                answer = vork::toUtf8(folder) + "\n" + vork::toUtf8(file);
            } catch (const std::exception& e) {
                answer = std::string("!") + e.what();
            }
        }
        [[maybe_unused]] const ssize_t n = ::write(report[1], answer.data(), answer.size());
        ::_exit(0);
    }
    ::close(report[1]);
    std::string answer;
    char buffer[512];
    // read gives 0 once no process holds the writing end, which is why the parent closes its own
    // copy first. The pipe is emptied before the wait, so the child can't get stuck on a full one.
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, static_cast<std::size_t>(n));
    ::close(report[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_FALSE(answer.empty());
    ASSERT_NE(answer[0], '!') << answer;
    const vork::String theirs = vork::String(answer.substr(0, answer.find('\n')));
    EXPECT_NE(theirs, mine);
    // The child's folder belongs to the user it switched to and is closed to others, root's folder
    // likewise; neither took over the other.
    EXPECT_EQ(ownerAndMode(theirs), std::make_pair(static_cast<long>(kOtherUser), 0700u));
    EXPECT_EQ(ownerAndMode(mine), std::make_pair(0L, 0700u));
    EXPECT_TRUE(vork::String(answer.substr(answer.find('\n') + 1)).StartsWith(theirs + "/theirs-"));
    // Neither sees the other's files.
    for (const auto& entry : std::filesystem::directory_iterator(vork::nativePath(mine)))
        EXPECT_EQ(entry.path().filename().string().rfind("mine-", 0), 0u) << entry.path();
}

} // namespace
