// Setup file commands: the save prompt, file options, opening, recent files, saving through the
// file dialog, the filter texts, and a save that fails in the store.
#include "trelliq/app/main_frame.h"

#include "platform/files/atomic_save.h"
#include "platform/files/kept_work.h"
#include "testing/testsupport.h"
#include "trelliq/app/app_actions.h"
#include "trelliq/app/panels/browse_setup_dialog.h"
#include "trelliq/app/panels/file_browser.h"
#include "trelliq/app/setup_file_dialog.h"
#include "trelliq/app/tests/file_browser_wait.h"
#include "trelliq/app/tests/forwarding_setup.h"
#include "vork/gui/ui_action.h"
#include "vork/widgets/tests/gui_util.h"
#include <wx/button.h>
#include "trelliq/app/tests/shell_test_util.h"
#include "trelliq/display/display_model.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/settings/shell_messages.h"
#include "trelliq/settings/user_settings.h"
#include "trelliq/setup/setup.h"
#include "vork/files/paths.h"
#include "vork/gui/menu.h"
#include "vork/gui/message_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using qor::testing::pumpUntil;
using vork::gui::wx::testing::DialogAnswerer;

namespace {

// Answers each dialog with the next step of a script and records what it showed.
struct Script
{
    explicit Script(std::string name)
        : answerer(std::move(name), [this](wxDialog* d) {
              seen.push_back({ d->GetTitle().utf8_string(), shelltest::dialogText(d) });
              if (steps.empty()) {
                  d->EndModal(wxID_CANCEL);
                  return;
              }
              auto step = steps.front();
              steps.pop_front();
              step(d);
          })
    {
    }
    std::deque<std::function<void(wxDialog*)>> steps;
    std::vector<std::pair<std::string, std::string>> seen;
    DialogAnswerer answerer;
};

std::function<void(wxDialog*)> end(int id)
{
    return [id](wxDialog* d) { d->EndModal(id); };
}

std::function<void(wxDialog*)> name(const vork::String& text)
{
    return [text](wxDialog* d) { shelltest::answerFileDialog(d, text); };
}

struct Commands : ::testing::Test
{
    void SetUp() override
    {
        comFileOptions() = kInteractiveFileOptions;
        folder = vork::fromNativePath(qor::testing::scratchFolder());
        UserSettings::instance().setLastSetupFolder(folder);
        // the setup browser starts at the last opened file: not one an earlier test opened
        UserSettings::instance().recentFiles().setLastFile(vork::String());
        // no layout lock chosen yet, as on a first run: an opened setup starts locked
        UserSettings::instance().setValue("app/layout_locked", vork::Variant());
        frame = shelltest::makeFrame();
        // the frame loads the stored settings, which an earlier test's frame saved with its folder
        UserSettings::instance().setLastSetupFolder(folder);
        UserSettings::instance().recentFiles().setLastFile(vork::String());
        ASSERT_TRUE(frame->newSetup(AppMainFrame::defaultModel()));
    }
    void TearDown() override
    {
        comFileOptions() = kInteractiveFileOptions;
        frame->Destroy();
        qor::testing::pumpFor(50);
    }
    void modify() { frame->setup()->setNotes("changed"); }
    vork::String savedFile(const char* file)
    {
        const vork::String path = vork::joinPath(folder, file);
        EXPECT_TRUE(SetupModel::createNew(8)->saveAs(path));
        return path;
    }
    vork::String folder;
    AppMainFrame* frame = nullptr;
};

} // namespace

TEST_F(Commands, CancelInThePromptKeepsEverything)
{
    modify();
    const std::shared_ptr<::Setup> before = frame->setup();
    Script script("prompt-cancel");
    int cancelOffset = 1000; // the Cancel button's distance from the middle of the dialog
    bool offersSave = true;
    script.steps = { [&cancelOffset, &offersSave](wxDialog* d) {
        // an untitled setup has no file to save to: Save As only
        offersSave = d->FindWindow(wxID_SAVE) != nullptr;
        if (wxWindow* cancel = d->FindWindow(wxID_CANCEL)) {
            const wxRect r = cancel->GetScreenRect();
            const wxRect whole = d->GetScreenRect();
            cancelOffset = std::abs((r.x + r.width / 2) - (whole.x + whole.width / 2));
        }
        d->EndModal(wxID_CANCEL);
    } };
    EXPECT_FALSE(frame->doCloseSetup());
    ASSERT_EQ(script.seen.size(), 1u);
    const std::string& text = script.seen[0].second;
    for (const char* part : { "Save Changes?", "The setup has unsaved modifications.", "Save As...", "Discard",
             "Cancel", "Save the setup with a new file name.", "Changes to the setup will be lost." }) {
        SCOPED_TRACE(part);
        EXPECT_NE(text.find(part), std::string::npos);
    }
    EXPECT_EQ(frame->setup(), before);
    EXPECT_TRUE(frame->setup()->isModified());
    // Cancel sits in the middle of the button row, as in the program's other task dialogs
    EXPECT_LE(cancelOffset, 10);
    EXPECT_FALSE(offersSave) << "an untitled setup is offered Save";
    qor::testing::pumpFor(50);
    const bool hadSettings = vork::pathExists(userSettingsFilePath());
    const std::string settingsBefore = hadSettings ? qor::testing::readFile(vork::nativePath(userSettingsFilePath())) : "";
    frame->Close();
    qor::testing::pumpFor(50);
    EXPECT_EQ(script.seen.size(), 2u);
    EXPECT_EQ(AppMainFrame::instance(), frame);
    EXPECT_FALSE(frame->IsBeingDeleted());
    EXPECT_EQ(frame->setup(), before);
    EXPECT_EQ(vork::pathExists(userSettingsFilePath()), hadSettings);
    if (hadSettings) {
        EXPECT_EQ(qor::testing::readFile(vork::nativePath(userSettingsFilePath())), settingsBefore);
    }
}

TEST_F(Commands, CancelledFileDialogShowsThePromptAgain)
{
    modify();
    Script script("prompt-again");
    script.steps = { end(wxID_YES), end(wxID_CANCEL), end(wxID_CANCEL) };
    EXPECT_FALSE(frame->doCloseSetup());
    ASSERT_EQ(script.seen.size(), 3u);
    EXPECT_NE(script.seen[0].second.find("Save Changes?"), std::string::npos);
    EXPECT_EQ(script.seen[1].first, "Save Setup");
    EXPECT_NE(script.seen[2].second.find("Save Changes?"), std::string::npos);
}

TEST_F(Commands, CloseSetupAsksOnce)
{
    modify();
    Script script("close-once");
    script.steps = { end(wxID_NO) };
    EXPECT_TRUE(frame->closeSetup());
    EXPECT_EQ(script.seen.size(), 1u);
    EXPECT_FALSE(frame->setup()->isModified());
}

TEST_F(Commands, FileOptionsDecideWithoutAsking)
{
    Script script("options");
    modify();
    comFileOptions() = 6;
    EXPECT_TRUE(frame->doCloseSetup());
    comFileOptions() = 0;
    EXPECT_FALSE(frame->doCloseSetup());
    EXPECT_FALSE(frame->closeSetup());
    EXPECT_TRUE(frame->setup()->isModified());
    EXPECT_EQ(script.seen.size(), 0u);
}

TEST_F(Commands, OpenTakesTheFileChosenInTheBrowserAndCancelKeepsTheSetup)
{
    const vork::String path = savedFile("chosen.qorvx7");
    {
        Script script("open-cancel");
        script.steps = { end(wxID_CANCEL) };
        const std::shared_ptr<::Setup> before = frame->setup();
        EXPECT_FALSE(frame->openSetup());
        ASSERT_EQ(script.seen.size(), 1u);
        EXPECT_EQ(script.seen[0].first, "Open Setup");
        EXPECT_EQ(frame->setup(), before);
    }
    Script script("open-chosen");
    script.steps = { [](wxDialog* d) {
        shelltest::answerFileDialog(d, "chosen.qorvx7");
        if (d->IsModal())
            d->EndModal(wxID_CANCEL); // not taken: fail rather than wait
    } };
    EXPECT_TRUE(frame->openSetup());
    ASSERT_EQ(script.seen.size(), 1u);
    ASSERT_NE(frame->setup(), nullptr);
    EXPECT_EQ(frame->setup()->path(), path);
    EXPECT_EQ(UserSettings::instance().lastSetupFolder(), folder);
}

TEST_F(Commands, MissingFileIsRefused)
{
    Script script("missing");
    script.steps = { end(wxID_OK) };
    const std::shared_ptr<::Setup> before = frame->setup();
    const vork::String missing = vork::joinPath(folder, "nothing.qorvx7");
    EXPECT_FALSE(frame->openSetupFile(missing));
    ASSERT_EQ(script.seen.size(), 1u);
    EXPECT_EQ(script.seen[0].second, "Selected file does not exist:\n" + vork::toUtf8(missing));
    EXPECT_EQ(frame->setup(), before);
}

// A path that leads to no file says why: each kind its own reason, the file named; for a script the
// same text on one line.
TEST_F(Commands, AnUnreachablePathSaysWhy)
{
    namespace fs = std::filesystem;
    const fs::path base = vork::nativePath(folder);
    fs::create_symlink(base / "loop-b.qorvx7", base / "loop-a.qorvx7");
    fs::create_symlink(base / "loop-a.qorvx7", base / "loop-b.qorvx7");
    fs::create_symlink(base / "gone.qorvx7", base / "dangling.qorvx7");
    qor::testing::writeFile(base / "plain.txt", "a file");
    struct Case
    {
        const char* name;
        fs::path path;
        std::string reason; // after the path; empty for a plain missing file
        const char* heading;
    };
    const Case cases[] = {
        { "missing", base / "nothing.qorvx7", "", "Selected file does not exist" },
        { "a link to nothing", base / "dangling.qorvx7", "it is a link to '" + (base / "gone.qorvx7").string() + "', which does not exist.",
            "Selected file does not exist" },
        { "a loop of links", base / "loop-a.qorvx7", "it is a loop of symbolic links (too many levels of symbolic links).",
            "Selected file cannot be opened" },
        { "below a file", base / "plain.txt" / "setup.qorvx7", "a part of its path is a file, not a folder.",
            "Selected file cannot be opened" },
        { "a name too long", base / (std::string(300, 'n') + ".qorvx7"), "its name is too long.", "Selected file cannot be opened" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const vork::String path = vork::fromNativePath(c.path);
        const std::string shown = c.path.string();
        const std::string box = std::string(c.heading) + ":\n" + shown + (c.reason.empty() ? "" : "\n\n" + c.reason);
        const std::string line = std::string(c.heading) + ": " + shown + (c.reason.empty() ? "" : ": " + c.reason);
        EXPECT_EQ(vork::toUtf8(unreachableFileText(path, true)), box);
        EXPECT_EQ(vork::toUtf8(unreachableFileText(path, false)), line);
        Script script("unreachable");
        script.steps = { end(wxID_OK) };
        const std::shared_ptr<::Setup> before = frame->setup();
        EXPECT_FALSE(frame->openSetupFile(path));
        ASSERT_EQ(script.seen.size(), 1u);
        EXPECT_EQ(script.seen[0].second, box);
        EXPECT_EQ(frame->setup(), before);
    }
    // a file that is there is not refused here
    EXPECT_EQ(unreachableFileText(vork::fromNativePath(base / "plain.txt"), true), vork::String());
}

TEST_F(Commands, DamagedFileShowsTheStoreText)
{
    const vork::String path = vork::joinPath(folder, "damaged.qorvx7");
    qor::testing::writeFile(vork::nativePath(path), "not a setup at all");
    Script script("damaged");
    script.steps = { end(wxID_OK) };
    EXPECT_FALSE(frame->openSetupFile(path));
    ASSERT_EQ(script.seen.size(), 1u);
    EXPECT_NE(script.seen[0].second.find("Could not open setup file"), std::string::npos);
}

// A whole setup a save left beside the setup is offered at every open, whatever its age, until the
// user deletes it; a save keeps it; a damaged one goes once a minute old; a save at work is let be.
TEST_F(Commands, TheCopyOfAnUnfinishedSaveIsOfferedAtEveryOpen)
{
    namespace fs = std::filesystem;
    using Clock = fs::file_time_type::clock;
    const vork::String setupPath = savedFile("setup.qorvx7");
    const fs::path setup = vork::nativePath(setupPath);
    // the hidden copy a save writes, and the visible name earlier versions left
    const fs::path hidden = setup.parent_path() / ".setup.qorvx7.~tmp";
    const fs::path visible = fs::path(setup.string() + ".~tmp");
    const vork::String complete = savedFile("complete.qorvx7");
    struct Case
    {
        const char* name;
        bool whole; ///< a complete setup, else damaged bytes
        int copyAgeS; ///< seconds since the copy was written
        int setupAgeS; ///< seconds since the setup was written
        int answer; ///< the answer to the question, 0 when none is to be asked
        bool kept;
        bool oldName = false; ///< the copy under the visible name
        const char* renamed = nullptr; ///< the copy under a name a replacing save gives it for its rename
        bool held = false; ///< a save at work holds it
    };
    const Case cases[] = {
        { "complete and newer, deleted", true, 120, 600, wxID_NO, false },
        { "complete and newer, kept", true, 120, 600, wxID_YES, true },
        { "complete and newer, kept by Escape", true, 120, 600, wxID_CANCEL, true },
        { "complete but older, kept", true, 600, 120, wxID_YES, true },
        { "complete but older, deleted", true, 600, 120, wxID_NO, false },
        { "complete, as old as the setup, deleted", true, 120, 120, wxID_NO, false },
        { "complete, written a moment ago", true, 0, 600, wxID_YES, true },
        { "damaged", false, 120, 600, 0, false },
        { "damaged, written a moment ago", false, 0, 600, 0, true },
        { "damaged, over a minute old", false, 90, 600, 0, false },
        { "an old visible copy, damaged", false, 120, 600, 0, false, true },
        { "an old visible copy, complete and newer, deleted", true, 120, 600, wxID_NO, false, true },
        { "left at the rename, complete and newer, kept", true, 120, 600, wxID_YES, true, false, "setup.qorvx7.~tmp-a1B2c3" },
        { "left at the rename a moment ago, kept", true, 0, 600, wxID_YES, true, false, "setup.qorvx7.~tmp-a1B2c3" },
        { "left at the rename, complete but older, deleted", true, 600, 120, wxID_NO, false, false, "setup.qorvx7.~tmp-a1B2c3" },
        { "left at the rename, damaged", false, 120, 600, 0, false, false, "setup.qorvx7.~tmp-Zz9Yy8" },
        { "a save at work, let be", true, 120, 600, 0, true, false, "setup.qorvx7.~tmp-Live01", true },
        { "another setup's, left alone", false, 120, 600, 0, true, false, "other.qorvx7.~tmp-a1B2c3" },
        { "not a rename's name, left alone", false, 120, 600, 0, true, false, "setup.qorvx7.~tmp-a1B2c" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path copy = c.renamed ? setup.parent_path() / c.renamed : c.oldName ? visible : hidden;
        if (c.whole)
            fs::copy_file(vork::nativePath(complete), copy, fs::copy_options::overwrite_existing);
        else
            qor::testing::writeFile(copy, "half a setup");
        const auto now = Clock::now();
        fs::last_write_time(copy, now - std::chrono::seconds(c.copyAgeS));
        fs::last_write_time(setup, now - std::chrono::seconds(c.setupAgeS));
        const int held = c.held ? ::open(copy.c_str(), O_RDONLY | O_CLOEXEC) : -1;
        if (c.held) {
            ASSERT_EQ(::flock(held, LOCK_EX), 0);
        }
        {
            Script script(std::string("unfinished-") + std::to_string(&c - cases));
            if (c.answer)
                script.steps = { end(c.answer) };
            EXPECT_TRUE(frame->openSetupFile(setupPath));
            ASSERT_EQ(script.seen.size(), c.answer ? 1u : 0u);
            if (c.answer) {
                const std::string age = c.copyAgeS < c.setupAgeS ? "newer" : "not newer";
                EXPECT_EQ(script.seen[0].second,
                    "A save of this setup did not finish. Its complete copy, " + age + " than the setup, is still beside it:\n"
                        + copy.string() + "\n\nKeep the copy? Yes and Cancel keep it, and it is offered again at the next open; No deletes it.");
            }
        }
        EXPECT_EQ(fs::exists(copy), c.kept);
        EXPECT_EQ(frame->setup()->path(), setupPath);
        if (held >= 0)
            ::close(held);
        if (c.kept && c.answer) {
            // a save leaves it, and the next open offers it again
            frame->setup()->setNotes(vork::String("saved beside the copy"));
            EXPECT_TRUE(frame->saveSetup());
            EXPECT_TRUE(fs::exists(copy));
            Script again(std::string("unfinished-again-") + std::to_string(&c - cases));
            again.steps = { end(wxID_NO) };
            EXPECT_TRUE(frame->openSetupFile(setupPath));
            EXPECT_EQ(again.seen.size(), 1u);
            EXPECT_FALSE(fs::exists(copy));
        }
        fs::remove(copy);
    }
}

// The start's offer of kept work, over a setup open now: its text says that Yes closes that setup;
// Cancel keeps the piece and the setup open, No deletes the piece, Yes opens the kept work.
TEST_F(Commands, TheOfferOfKeptWorkSaysThatYesClosesTheOpenSetup)
{
    const vork::String asked = savedFile("asked.qorvx7");
    const vork::String kept = savedFile("kept.qorvx7");
    ASSERT_TRUE(frame->openSetupFile(asked));
    const auto keep = [&] {
        return AppMainFrame::keptWork().keep(vork::nativePath(kept), "kept.qorvx7", [&](const std::filesystem::path& copy) {
            std::filesystem::copy_file(vork::nativePath(kept), copy);
            return true;
        });
    };
    const struct
    {
        const char* name;
        int answer;
        bool pieceStays;
        const char* open; ///< the setup open after the answer
    } cases[] = {
        { "Cancel", wxID_CANCEL, true, "asked.qorvx7" },
        { "No", wxID_NO, false, "asked.qorvx7" },
        { "Yes", wxID_YES, true, "kept.qorvx7" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<platform::files::KeptPiece> piece = keep();
        ASSERT_TRUE(piece);
        Script script(std::string("kept-offer-") + c.name);
        script.steps = { end(c.answer) };
        frame->offerKeptWork();
        ASSERT_EQ(script.seen.size(), 1u);
        EXPECT_EQ(script.seen[0].second,
            platform::files::keptWorkQuestion(*piece, "Trelliq Studio", "setup")
                + "\n\nYes closes the setup that is open now:\n" + vork::toUtf8(asked));
        EXPECT_EQ(std::filesystem::exists(piece->copy), c.pieceStays);
        EXPECT_EQ(vork::fileNameOf(frame->setup()->path()), vork::String(c.open));
        EXPECT_EQ(frame->setupModified(), c.answer == wxID_YES);
        if (c.pieceStays && c.answer != wxID_YES)
            platform::files::KeptWorkFolder::discard(*piece);
    }
}

TEST_F(Commands, OpenLastSetupOpensTheFileAndKeepsItLast)
{
    const vork::String file = savedFile("again.qorvx7");
    ASSERT_TRUE(frame->openSetupFile(file));
    ASSERT_TRUE(frame->closeSetup());
    UserSettings::instance().recentFiles().setLastFile(file);
    Script script("open-last"); // no dialog is expected
    EXPECT_TRUE(frame->openLastSetup());
    ASSERT_NE(frame->setup(), nullptr);
    EXPECT_EQ(frame->setup()->path(), file);
    EXPECT_EQ(UserSettings::instance().recentFiles().lastFile(), file);
    EXPECT_TRUE(script.seen.empty()) << script.seen.front().second;
}

// The table offers one display model: a new setup of it is made without asking which.
TEST_F(Commands, NewSetupOfTheOneModelAsksNothing)
{
    ASSERT_EQ(DisplayModelTable::newSetupModels().size(), 1u);
    const vork::String file = savedFile("before-new.qorvx7");
    ASSERT_TRUE(frame->openSetupFile(file));
    Script script("new-one-model");
    EXPECT_TRUE(frame->onMenuNewSetup());
    EXPECT_TRUE(script.seen.empty()) << script.seen.front().first;
    ASSERT_NE(frame->setup(), nullptr);
    EXPECT_TRUE(frame->setup()->path().empty());
    EXPECT_EQ(frame->currentModel(), static_cast<std::uint16_t>(DisplayModelTable::newSetupModels().front()));
}

// The Recent Files submenu holds one entry per listed file, the newest first.
TEST_F(Commands, TheRecentFilesMenuListsOnlyTheKnownFiles)
{
    const vork::String first = savedFile("menu-first.qorvx7");
    const vork::String second = savedFile("menu-second.qorvx7");
    // a frame made over a list of two files
    frame->Destroy();
    qor::testing::pumpFor(50);
    RecentFileList two(recentFilesFilePath());
    two.add(first);
    two.add(second);
    two.save();
    UserSettings::instance().recentFiles().load();
    ASSERT_EQ(UserSettings::instance().recentFiles().files().size(), 2u);
    frame = shelltest::makeFrame();
    frame->updateRecentFilesMenu(false);
    vork::gui::wx::MenuPopup* menu = frame->recentFilesMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetMenuItemCount(), 2u);
    EXPECT_EQ(menu->FindItemByPosition(0)->GetItemLabel().utf8_string(), "&1 " + vork::toUtf8(second));
    EXPECT_EQ(menu->FindItemByPosition(1)->GetItemLabel().utf8_string(), "&2 " + vork::toUtf8(first));
}

// An opened setup starts locked, unless the user last unlocked the layout; a new one unlocked.
TEST_F(Commands, AnOpenedSetupKeepsTheLockTheUserLastChose)
{
    const vork::String file = savedFile("lock.qorvx7");
    vork::gui::wx::UiAction* lock = frame->actions()->find("actions/lockLayout");
    ASSERT_NE(lock, nullptr);
    auto userToggles = [&] {
        vork::gui::wx::ActionEventArgs args(lock);
        lock->trigger(args);
    };
    ASSERT_TRUE(frame->openSetupFile(file));
    // a lock change is an unsaved change of the setup: the setup is left unsaved each time
    Script script("lock-discarded");
    script.steps = { end(wxID_NO), end(wxID_NO), end(wxID_NO) };
    if (!lock->isChecked())
        userToggles(); // an earlier test's choice: locked again
    ASSERT_TRUE(lock->isChecked());
    userToggles();
    ASSERT_FALSE(lock->isChecked());
    ASSERT_TRUE(frame->newSetup(AppMainFrame::defaultModel()));
    EXPECT_FALSE(lock->isChecked());
    ASSERT_TRUE(frame->openSetupFile(file));
    EXPECT_FALSE(lock->isChecked()) << "the user's unlock was not kept";
    userToggles();
    ASSERT_TRUE(frame->newSetup(AppMainFrame::defaultModel()));
    EXPECT_FALSE(lock->isChecked()) << "a new setup starts unlocked";
    ASSERT_TRUE(frame->openSetupFile(file));
    EXPECT_TRUE(lock->isChecked()) << "the user's lock was not kept";
    EXPECT_GE(script.seen.size(), 1u) << "a lock change asked nothing before the setup was closed";
    for (const auto& [title, text] : script.seen)
        EXPECT_NE(text.find("Save Changes?"), std::string::npos) << text;
}

/// The layout lock's settings forgotten for a test and put back afterwards.
struct NoLockSettings
{
    NoLockSettings()
    {
        for (const char* key : keys)
            UserSettings::instance().setValue(key, vork::Variant());
    }
    ~NoLockSettings()
    {
        for (std::size_t i = 0; i < std::size(keys); ++i)
            UserSettings::instance().setValue(keys[i], kept[i]);
    }
    NoLockSettings(const NoLockSettings&) = delete;
    NoLockSettings& operator=(const NoLockSettings&) = delete;

    static constexpr const char* keys[] = { "app/layout_locked", "app/layout_lock_of_saved_setups" };
    vork::Variant kept[2] = { UserSettings::instance().getValue(keys[0]), UserSettings::instance().getValue(keys[1]) };
};

// A setup saved here comes back with the lock it was saved with: one made here, never locked, comes
// back unlocked (it came back locked), one saved locked comes back locked, whatever the user chose
// last; a setup this program never saved starts as the user last chose, else locked.
TEST_F(Commands, ASetupSavedHereComesBackWithTheLockItWasSavedWith)
{
    vork::gui::wx::UiAction* lock = frame->actions()->find("actions/lockLayout");
    ASSERT_NE(lock, nullptr);
    const NoLockSettings none;
    auto userToggles = [&] {
        vork::gui::wx::ActionEventArgs args(lock);
        lock->trigger(args);
    };
    // an unlock not saved is left unsaved when the next setup opens
    Script script("lock-left-unsaved");
    script.steps = { end(wxID_NO), end(wxID_NO) };
    const vork::String other = savedFile("other.qorvx7");
    const vork::String made = vork::joinPath(folder, "made.qorvx7");

    ASSERT_TRUE(frame->openSetupFile(other));
    EXPECT_TRUE(lock->isChecked()) << "a setup never saved here, without a choice of the user's";

    ASSERT_TRUE(frame->newSetup(AppMainFrame::defaultModel()));
    ASSERT_FALSE(lock->isChecked());
    ASSERT_TRUE(frame->saveSetup(made));
    ASSERT_TRUE(frame->openSetupFile(other));
    ASSERT_TRUE(frame->openSetupFile(made));
    EXPECT_FALSE(lock->isChecked()) << "a setup never locked came back locked";

    // locked by the user and saved so: locked again, though the user unlocks for other setups
    userToggles();
    ASSERT_TRUE(lock->isChecked());
    ASSERT_TRUE(frame->saveSetup(made));
    userToggles();
    ASSERT_TRUE(frame->openSetupFile(other));
    EXPECT_FALSE(lock->isChecked()) << "the user's unlock for a setup not saved here";
    ASSERT_TRUE(frame->openSetupFile(made));
    EXPECT_TRUE(lock->isChecked()) << "a setup saved locked came back unlocked";

    // what the settings keep is what a fresh process goes by
    EXPECT_TRUE(AppMainFrame::layoutLockedOnOpen(made));
    EXPECT_FALSE(AppMainFrame::layoutLockedOnOpen(other));
    UserSettings::instance().setValue("app/layout_locked", vork::Variant());
    EXPECT_TRUE(AppMainFrame::layoutLockedOnOpen(other));
}

// A lock or unlock is an unsaved change of the setup: the title says so and closing asks; a save
// keeps it and leaves the setup unmodified; toggling back to the saved lock is no change.
TEST_F(Commands, ALockChangeIsAChangeOfTheSetupThatASaveKeeps)
{
    vork::gui::wx::UiAction* lock = frame->actions()->find("actions/lockLayout");
    ASSERT_NE(lock, nullptr);
    const NoLockSettings none;
    auto userToggles = [&] {
        vork::gui::wx::ActionEventArgs args(lock);
        lock->trigger(args);
    };
    auto titleIs = [&](const char* title) { return pumpUntil([&] { return frame->GetTitle() == title; }); };
    const vork::String file = savedFile("locks.qorvx7");
    const vork::String other = savedFile("other.qorvx7");
    ASSERT_TRUE(frame->openSetupFile(file));
    ASSERT_TRUE(lock->isChecked());
    const char* const saved = "locks.qorvx7 - Qor Trelliq Studio";
    EXPECT_TRUE(titleIs(saved)) << "an opened setup: " << frame->GetTitle();

    userToggles();
    EXPECT_TRUE(titleIs("*locks.qorvx7 [Modified] - Qor Trelliq Studio")) << "unlocked: " << frame->GetTitle();
    userToggles();
    EXPECT_TRUE(titleIs(saved)) << "locked again as it was opened: " << frame->GetTitle();

    for (const bool keepIt : { false, true }) {
        SCOPED_TRACE(keepIt ? "saved from the question" : "saved first");
        userToggles();
        ASSERT_FALSE(lock->isChecked());
        Script script(keepIt ? "lock-asked" : "lock-saved");
        if (keepIt) {
            // the question on closing saves it
            script.steps = { end(wxID_SAVE) };
            EXPECT_TRUE(frame->closeSetup());
            ASSERT_EQ(script.seen.size(), 1u) << "closing did not ask";
            EXPECT_NE(script.seen[0].second.find("Save Changes?"), std::string::npos);
        } else {
            ASSERT_TRUE(frame->saveSetup());
            EXPECT_TRUE(script.seen.empty());
            EXPECT_TRUE(titleIs(saved)) << "saved: " << frame->GetTitle();
            EXPECT_TRUE(frame->closeSetup());
            EXPECT_TRUE(script.seen.empty()) << "a saved lock asked again";
        }
        ASSERT_TRUE(frame->openSetupFile(other));
        ASSERT_TRUE(frame->openSetupFile(file));
        EXPECT_FALSE(lock->isChecked()) << "the saved unlock was lost";
        EXPECT_TRUE(titleIs(saved)) << "reopened: " << frame->GetTitle();
        userToggles(); // locked again, and saved so
        ASSERT_TRUE(frame->saveSetup());
        ASSERT_TRUE(frame->openSetupFile(other));
        ASSERT_TRUE(frame->openSetupFile(file));
        EXPECT_TRUE(lock->isChecked()) << "the saved lock was lost";
    }
}

// The setups saved here are kept newest first, each once, the last fifty.
TEST_F(Commands, TheLocksOfTheLastFiftySetupsSavedAreKept)
{
    const NoLockSettings none;
    ASSERT_TRUE(frame->newSetup(AppMainFrame::defaultModel()));
    const auto path = [&](int i) { return vork::joinPath(folder, vork::String("n") + vork::String(std::to_string(i)) + ".qorvx7"); };
    for (int i = 0; i < 52; ++i)
        frame->rememberLayoutLockOf(path(i));
    frame->rememberLayoutLockOf(path(51)); // again: still once
    const std::string kept = vork::toUtf8(UserSettings::instance().getValue("app/layout_lock_of_saved_setups").toString());
    EXPECT_EQ(std::count(kept.begin(), kept.end(), '\n'), 49) << "fifty lines";
    EXPECT_EQ(kept.rfind("0 " + vork::toUtf8(path(51)), 0), 0u) << "the newest first";
    for (const int i : { 0, 1 }) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(AppMainFrame::layoutLockedOnOpen(path(i))) << "an old one forgotten";
    }
    for (const int i : { 2, 30, 51 }) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(AppMainFrame::layoutLockedOnOpen(path(i)));
    }
}

TEST_F(Commands, RecentFilesKeepOneEntryPerFile)
{
    const vork::String first = savedFile("first.qorvx7");
    const vork::String second = savedFile("second.qorvx7");
    EXPECT_TRUE(frame->openSetupFile(first));
    EXPECT_TRUE(frame->openSetupFile(second));
    EXPECT_TRUE(frame->openSetupFile(first));
    // the list is the process's: earlier tests may have left entries behind these two
    const std::vector<vork::String>& files = UserSettings::instance().recentFiles().files();
    ASSERT_GE(files.size(), 2u);
    EXPECT_EQ(files[0], first);
    EXPECT_EQ(files[1], second);
    EXPECT_EQ(std::count(files.begin(), files.end(), first), 1);
    EXPECT_EQ(std::count(files.begin(), files.end(), second), 1);
    EXPECT_TRUE(frame->actions()->find("actions/lockLayout")->isChecked());
}

// Saving where nothing can be written: the box names the path and the system's reason, and an
// unchanged setup stays unchanged (no "[Modified]" in the title).
TEST_F(Commands, AFailedSaveSaysWhyAndChangesNothing)
{
    const vork::String file = savedFile("mine.qorvx7");
    ASSERT_TRUE(frame->openSetupFile(file));
    ASSERT_FALSE(frame->setup()->isModified());
    Script script("failed-save");
    script.steps = { name("missing/copy"), end(wxID_OK) };
    EXPECT_FALSE(frame->saveSetupAs());
    ASSERT_EQ(script.seen.size(), 2u);
    const std::string& text = script.seen[1].second;
    EXPECT_NE(text.find(vork::toUtf8(vork::joinPath(folder, "missing/copy.qorvx7"))), std::string::npos) << text;
    EXPECT_NE(text.find("No such file or directory"), std::string::npos) << text;
    EXPECT_EQ(text.find("Calbrin Error"), std::string::npos) << text;
    EXPECT_FALSE(frame->setup()->isModified());
    EXPECT_EQ(frame->setup()->path(), file);
    EXPECT_TRUE(pumpUntil([&] { return frame->GetTitle() == "mine.qorvx7 - Qor Trelliq Studio"; }))
        << frame->GetTitle();
}

TEST_F(Commands, OpenLastSetupOfAVanishedFile)
{
    const vork::String file = savedFile("vanish.qorvx7");
    EXPECT_TRUE(frame->openSetupFile(file));
    EXPECT_TRUE(frame->closeSetup());
    std::filesystem::remove(vork::nativePath(file));
    EXPECT_FALSE(frame->openLastSetup());
    EXPECT_TRUE(UserSettings::instance().recentFiles().lastFile().empty());
    RecentFileList reread(recentFilesFilePath());
    reread.load();
    EXPECT_TRUE(reread.lastFile().empty());
}

TEST_F(Commands, SaveAsAsksBeforeOverwriting)
{
    const vork::String existing = savedFile("taken.qorvx7");
    modify();
    Script script("overwrite");
    script.steps = { [](wxDialog* d) {
                        shelltest::answerFileDialog(d, "taken"); // asks, answered No: the browser stays
                        shelltest::answerFileDialog(d, "free");
                    },
        end(wxID_NO) };
    ASSERT_TRUE(frame->saveSetupAs());
    ASSERT_EQ(script.seen.size(), 2u);
    EXPECT_EQ(script.seen[1].second, "\"taken.qorvx7\" already exists.  Overwrite?");
    EXPECT_EQ(frame->setup()->path(), vork::joinPath(folder, "free.qorvx7"));
    EXPECT_FALSE(frame->setup()->isModified());
    EXPECT_EQ(UserSettings::instance().recentFiles().at(0), vork::joinPath(folder, "free.qorvx7"));
    (void)existing;
}

TEST_F(Commands, FailedSaveInThePromptKeepsTheChanges)
{
    modify();
    UserSettings::instance().setLastSetupFolder(folder);
    Script script("save-fails");
    script.steps = { end(wxID_YES), name("kept"), end(wxID_OK), end(wxID_CANCEL) };
    // The settings are saved before the setup: let their writes pass and fail the store's first.
    platform::files::fault::reset();
    UserSettings::instance().saveDefault();
    const int settingsSteps = platform::files::fault::steps();
    platform::files::fault::reset();
    platform::files::fault::failAt(settingsSteps + 1);
    EXPECT_FALSE(frame->doCloseSetup());
    platform::files::fault::reset();
    ASSERT_EQ(script.seen.size(), 4u);
    EXPECT_NE(script.seen[2].second.find("could not be saved"), std::string::npos);
    EXPECT_NE(script.seen[3].second.find("Save Changes?"), std::string::npos);
    EXPECT_TRUE(frame->setup()->isModified());
    EXPECT_FALSE(vork::pathExists(vork::joinPath(folder, "kept.qorvx7")));
}

TEST(SetupFileFilters, ByModeAndType)
{
    struct Row
    {
        int mode;
        std::int16_t type;
        const char* text;
    };
    const Row rows[] = {
        { 0, 0, "Setup Files (*.qorvx7)|*.qorvx7|All Files (*)|*" },
        { 3, 8, "Screen Packages (*.vxscreen)|*.vxscreen" },
        { 1, 0, "Setup Files ()||All Files (*)|*" },
        { 2, 0, "Screen Packages (*.vxscreen)|*.vxscreen|Setup Files (*.qorvx7)|*.qorvx7|All Files (*)|*" },
        { 0, 8, "Qor Vx7 Setup Files (*.qorvx7)|*.qorvx7" },
        { 1, 8, "Qor Vx7 Setup Files (*.qorvx7)|*.qorvx7" },
        { 2, 8, "Screen Packages (*.vxscreen)|*.vxscreen|Qor Vx7 Setup Files (*.qorvx7)|*.qorvx7" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(setupFileWildcard(row.mode, row.type), vork::String(row.text));
    }
    SetupFileFilter several(SetupOpen);
    several.addFilter("Logs", "*.a;*.b");
    several.addFilter("Text", "*.txt");
    EXPECT_EQ(several.text(), vork::String("Logs|*.a;*.b|Text (*.txt)|*.txt")) << "a list of patterns is not repeated";
    EXPECT_TRUE(isSaveMode(1));
    EXPECT_TRUE(isSaveMode(3));
    EXPECT_FALSE(isSaveMode(0));
    EXPECT_FALSE(isSaveMode(2));
}

TEST(SetupBrowser, VanishedFileShowsItsFolderAndName)
{
    const vork::String folder = vork::fromNativePath(qor::testing::scratchFolder());
    BrowseSetupDialog dialog(nullptr, "Open Setup", 0, 0);
    dialog.navigateTo(vork::joinPath(folder, "gone.qorvx7"));
    EXPECT_EQ(dialog.currentFolder(), folder);
    EXPECT_EQ(dialog.browser()->fileName(), vork::String("gone.qorvx7"));
    const vork::String before = dialog.currentFolder();
    dialog.navigateTo(vork::String());
    EXPECT_EQ(dialog.currentFolder(), before);
}

TEST(SetupBrowser, AFolderNameEntersTheFolder)
{
    // the default order: not a sort an earlier test left stored
    UserSettings::instance().setValue("SaveSetupDialog/browser", vork::String());
    const vork::String folder = vork::fromNativePath(qor::testing::scratchFolder());
    std::filesystem::create_directory(vork::nativePath(vork::joinPath(folder, "sub")));
    qor::testing::writeFile(vork::nativePath(vork::joinPath(folder, "b.qorvx7")), "x");
    qor::testing::writeFile(vork::nativePath(vork::joinPath(folder, "a.txt")), "x");
    BrowseSetupDialog dialog(nullptr, "Save Setup", 1, 8);
    dialog.navigateTo(folder);
    ASSERT_TRUE(waitListed(dialog.browser()));
    EXPECT_EQ(dialog.browser()->listedNames(), (std::vector<vork::String> { "sub", "b.qorvx7" }));
    dialog.browser()->setFileName("sub");
    dialog.acceptSelection();
    EXPECT_EQ(dialog.currentFolder(), vork::joinPath(folder, "sub"));
    EXPECT_TRUE(dialog.browser()->fileName().empty());
    dialog.browser()->setFileName("car");
    EXPECT_EQ(dialog.selectedPath(), vork::joinPath(vork::joinPath(folder, "sub"), "car.qorvx7"));
}

TEST(SetupBrowser, RefreshListsTheFolderAgain)
{
    const vork::String folder = vork::fromNativePath(qor::testing::scratchFolder());
    qor::testing::writeFile(vork::nativePath(vork::joinPath(folder, "a.qorvx7")), "x");
    BrowseSetupDialog dialog(nullptr, "Open Setup", 0, 0);
    dialog.navigateTo(folder);
    dialog.browser()->setFileName("typed");
    ASSERT_TRUE(waitListed(dialog.browser()));
    EXPECT_EQ(dialog.browser()->listedNames(), (std::vector<vork::String> { "a.qorvx7" }));
    qor::testing::writeFile(vork::nativePath(vork::joinPath(folder, "b.qorvx7")), "x");
    std::filesystem::remove(vork::nativePath(vork::joinPath(folder, "a.qorvx7")));
    EXPECT_EQ(dialog.browser()->listedNames(), (std::vector<vork::String> { "a.qorvx7" })); // not yet
    // the tool strip's Refresh tool
    FileBrowserToolBar* tools = dialog.toolBar();
    ASSERT_TRUE(tools->action(FileBrowserToolBar::ToolRefresh));
    const int refreshId = tools->action(FileBrowserToolBar::ToolRefresh)->id();
    ASSERT_TRUE(tools->FindTool(refreshId));
    wxCommandEvent click(wxEVT_TOOL, refreshId);
    click.SetEventObject(tools);
    tools->ProcessWindowEvent(click);
    ASSERT_TRUE(waitListed(dialog.browser()));
    EXPECT_EQ(dialog.browser()->listedNames(), (std::vector<vork::String> { "b.qorvx7" }));
    EXPECT_EQ(dialog.currentFolder(), folder);
    EXPECT_EQ(dialog.browser()->fileName(), vork::String("typed"));

    // a folder that is gone leaves the list as it was
    std::filesystem::remove_all(vork::nativePath(folder));
    EXPECT_FALSE(dialog.browser()->refresh());
    EXPECT_EQ(dialog.browser()->listedNames(), (std::vector<vork::String> { "b.qorvx7" }));
}

TEST(SetupBrowser, ModesAndNotes)
{
    // the default order: not a sort an earlier test left stored
    for (const char* key : { "OpenSetupDialog/browser", "SaveSetupDialog/browser" })
        UserSettings::instance().setValue(key, vork::String());
    const vork::String folder = vork::fromNativePath(qor::testing::scratchFolder());
    const vork::String withNotes = vork::joinPath(folder, "noted.qorvx7");
    {
        std::shared_ptr<SetupModel> setup = SetupModel::createNew(8);
        setup->setNotes("Track day\nwet");
        ASSERT_TRUE(setup->saveAs(withNotes));
    }
    const vork::String plain = vork::joinPath(folder, "plain.qorvx7");
    ASSERT_TRUE(SetupModel::createNew(8)->saveAs(plain));
    const vork::String junk = vork::joinPath(folder, "junk.qorvx7");
    qor::testing::writeFile(vork::nativePath(junk), "no store here");
    EXPECT_EQ(BrowseSetupDialog::readSetupNotes(withNotes), vork::String("Track day\nwet"));
    EXPECT_EQ(BrowseSetupDialog::readSetupNotes(plain), vork::String());
    const vork::String junkNotes = BrowseSetupDialog::readSetupNotes(junk);
    EXPECT_TRUE(junkNotes.empty() || junkNotes == vork::String("Error reading file"));

    BrowseSetupDialog save(nullptr, "Save Setup", 1, 8);
    EXPECT_EQ(save.mainButton()->GetLabel(), "&Save");
    EXPECT_TRUE(save.isSaveMode());
    BrowseSetupDialog open(nullptr, "Open Setup", 0, 0);
    EXPECT_EQ(open.mainButton()->GetLabel(), "&Open");
    open.navigateTo(folder);
    ASSERT_TRUE(waitListed(open.browser()));
    EXPECT_EQ(open.browser()->listedNames(), (std::vector<vork::String> { "junk.qorvx7", "noted.qorvx7", "plain.qorvx7" }));
    BrowseSetupDialog exportDialog(nullptr, "Save Screen Package", 3, 8);
    EXPECT_EQ(exportDialog.mainButton()->GetLabel(), "&Export");
    vork::gui::wx::testing::saveScreenshot(&save, "setup-browser-save");
}

// The File menu's commands through their actions: the first and the last of ten recent files by
// their entries, Save into the file the setup came from, and Close (a new setup in its place).
TEST_F(Commands, TheFileMenusActionsOpenSaveAndClose)
{
    std::vector<vork::String> files;
    for (int i = 0; i < AppActions::kRecentFileCount; ++i) {
        files.push_back(savedFile(("recent" + std::to_string(i) + ".qorvx7").c_str()));
        ASSERT_TRUE(frame->openSetupFile(files.back()));
    }
    const auto run = [this](vork::gui::wx::UiAction* action) {
        ASSERT_NE(action, nullptr);
        vork::gui::wx::ActionEventArgs args(action);
        action->trigger(args);
    };
    Script script("file-actions"); // no dialog is expected: any one is cancelled and counted
    ASSERT_TRUE(frame->closeSetup());
    struct Entry
    {
        int index;
        vork::String file;
    };
    // the list runs newest first: entry 1 is the last file opened, entry 10 the first, which an
    // open moves to the front
    for (const Entry& e : { Entry { 0, files[9] }, Entry { 9, files[0] }, Entry { 2, files[8] } }) {
        SCOPED_TRACE(e.index);
        vork::gui::wx::UiAction* entry = frame->actions()->recentFileAction(e.index);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(vork::toUtf8(entry->label()), "&" + std::to_string(e.index + 1) + " " + vork::toUtf8(e.file));
        run(entry);
        ASSERT_NE(frame->setup(), nullptr);
        EXPECT_EQ(frame->setup()->path(), e.file);
    }
    const vork::String opened = files[8];

    modify();
    ASSERT_TRUE(frame->setup()->isModified());
    run(frame->actions()->find("actions/fileSave"));
    EXPECT_FALSE(frame->setup()->isModified());
    EXPECT_EQ(frame->setup()->path(), opened);
    auto reread = SetupModel::openForPreview(opened);
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->notes(), "changed");
    modify();
    EXPECT_TRUE(frame->saveSetup()) << "a save that went through says so";

    run(frame->actions()->find("actions/closeSetup"));
    ASSERT_NE(frame->setup(), nullptr);
    EXPECT_TRUE(frame->setup()->path().empty()) << "a new setup in place of the closed one";
    EXPECT_TRUE(script.seen.empty()) << script.seen.front().first;
}

// A screen package is saved where its dialog says, which is remembered for the next one, with the
// notes typed there; a cancelled dialog saves nothing.
TEST_F(Commands, AScreenPackageIsSavedWhereItsDialogSays)
{
    UserSettings::instance().setLastScreenPackageFolder(vork::String());
    std::shared_ptr<::Setup> package = SetupModel::createNew(8);
    {
        Script cancel("package-cancelled");
        cancel.steps = { end(wxID_CANCEL) };
        EXPECT_FALSE(frame->saveScreenPackage(package));
        ASSERT_EQ(cancel.seen.size(), 1u);
        EXPECT_EQ(cancel.seen[0].first, "Save Screen Package");
    }
    Script script("package");
    script.steps = { [this](wxDialog* d) {
        if (auto* browser = dynamic_cast<BrowseSetupDialog*>(d)) {
            browser->navigateTo(folder);
            browser->setNotes("two pages");
        }
        shelltest::answerFileDialog(d, "pages");
    } };
    ASSERT_TRUE(frame->saveScreenPackage(package));
    EXPECT_EQ(package->notes(), "two pages") << "the notes typed in the dialog go with the package";
    ASSERT_EQ(script.seen.size(), 1u);
    std::vector<std::string> saved;
    for (const auto& entry : std::filesystem::directory_iterator(vork::nativePath(folder)))
        if (entry.path().stem() == "pages")
            saved.push_back(entry.path().filename().string());
    EXPECT_EQ(saved.size(), 1u) << "one file named as typed";
    EXPECT_EQ(UserSettings::instance().lastScreenPackageFolder(), folder);
    EXPECT_NE(frame->setup(), package) << "the package is saved, not opened";
}

// A package whose save fails says where it was to go, and why when its setup knows: a setup document
// gives the system's reason, another setup none.
TEST_F(Commands, AFailedScreenPackageSaveSaysWhereAndWhyWhenItKnows)
{
    struct Unsaved : shelltest::ForwardingSetup
    {
        using ForwardingSetup::ForwardingSetup;
        bool saveAs(const vork::String&) override { return false; }
    };
    struct Case
    {
        const char* name;
        std::shared_ptr<::Setup> package;
        const char* reason;
    };
    const Case cases[] = {
        { "setup document", SetupModel::createNew(8), "\n\nNo such file or directory" },
        { "another setup", std::make_shared<Unsaved>(SetupModel::createNew(8)), "" },
    };
    const vork::String gone = vork::joinPath(folder, "gone");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::create_directories(vork::nativePath(gone));
        vork::String typed;
        Script script("package-fails");
        script.steps = {
            [&](wxDialog* d) {
                auto* browser = dynamic_cast<BrowseSetupDialog*>(d);
                ASSERT_NE(browser, nullptr);
                browser->navigateTo(gone);
                // the folder goes while the dialog is open
                std::filesystem::remove_all(vork::nativePath(gone));
                shelltest::answerFileDialog(d, "pages");
                typed = browser->selectedPath();
            },
        };
        EXPECT_FALSE(frame->saveScreenPackage(c.package));
        ASSERT_EQ(script.seen.size(), 2u);
        EXPECT_EQ(vork::fileNameOf(vork::parentPathOf(typed)), vork::String("gone"));
        EXPECT_EQ(script.seen[1].second,
            "The setup could not be saved to:\n" + vork::toUtf8(typed) + c.reason);
    }
}

TEST_F(Commands, SaveToAPathAndAsTheNextVersionSayWhetherTheyWrote)
{
    const vork::String car = savedFile("car.qorvx7");
    ASSERT_TRUE(frame->openSetupFile(car));
    modify();
    Script script("save-versions");
    // the menu's Save As New Version: the next free number beside the file
    vork::gui::wx::UiAction* nextVersion = frame->actions()->find("actions/fileSaveNewVersion");
    frame->updateActionStates();
    ASSERT_TRUE(nextVersion->isEnabled());
    vork::gui::wx::ActionEventArgs args(nextVersion);
    nextVersion->trigger(args);
    const vork::String car2 = vork::joinPath(folder, "car2.qorvx7");
    EXPECT_EQ(frame->setup()->path(), car2);
    EXPECT_FALSE(frame->setup()->isModified());
    auto reread = SetupModel::openForPreview(car2);
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->notes(), "changed");
    EXPECT_TRUE(frame->saveSetupNewVersion());
    EXPECT_EQ(frame->setup()->path(), vork::joinPath(folder, "car3.qorvx7"));
    EXPECT_TRUE(vork::pathExists(vork::joinPath(folder, "car3.qorvx7")));

    const vork::String other = vork::joinPath(folder, "other.qorvx7");
    EXPECT_TRUE(frame->saveSetup(other));
    EXPECT_TRUE(vork::pathExists(other));
    EXPECT_TRUE(script.seen.empty()) << script.seen.front().second;
    // below a file no folder can be made: the error is shown and the save says it failed
    EXPECT_FALSE(frame->saveSetup(vork::joinPath(car, "inside.qorvx7")));
    ASSERT_EQ(script.seen.size(), 1u);
    EXPECT_NE(script.seen[0].second.find("could not be saved"), std::string::npos) << script.seen[0].second;
}
