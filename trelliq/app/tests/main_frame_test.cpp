// The main frame: title, current setup, actions and their states, the inter-process socket.
#include "trelliq/app/main_frame.h"

#include "platform/crash/crash_report.h"
#include "platform/pipe/pipe.h"
#include "testing/layout_table.h"
#include "testing/testsupport.h"
#include "trelliq/app/app.h"
#include "trelliq/app/app_actions.h"
#include "trelliq/app/attached_display_panel.h"
#include "trelliq/app/cache_context.h"
#include "trelliq/app/drop_target.h"
#include "trelliq/common/device_commands.h"
#include "trelliq/devices/driver_factory.h"
#include "trelliq/devices/driver_info.h"
#include "trelliq/app/ipc_server.h"
#include "trelliq/app/panels/browse_setup_dialog.h"
#include "trelliq/app/tests/shell_test_util.h"
#include "trelliq/display/display_model.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/settings/shell_messages.h"
#include "trelliq/settings/temp_folder.h"
#include "trelliq/settings/user_settings.h"
#include "trelliq/setup/setup.h"
#include "vork/base/log.h"
#include "vork/files/paths.h"
#include "vork/files/special_folders.h"
#include "vork/gui/tests/log_capture.h"
#include "vork/gui/ui_action.h"
#include "vork/sys/shutdown_checker.h"
#include "vork/sys/uuid.h"
#include "vork/update/gui/app_updater.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>
#include <wx/evtloop.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/weakref.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>

using qor::testing::pumpUntil;
using vork::gui::wx::UiAction;
using vork::gui::wx::testing::DialogAnswerer;

namespace {

// The ids of the action tables, in table order.
const char* const kActionIds[] = { "actions/fileNew", "actions/fileOpen", "actions/fileSave", "actions/fileSaveAs",
    "actions/fileSaveNewVersion", "actions/uploadToDisplay", "actions/downloadFromDisplay",
    "actions/exportSetupBinary", "actions/lockLayout", "actions/audit", "actions/closeSetup", "actions/exit",
    "actions/undo", "actions/redo", "actions/undoHistory", "actions/editCut", "actions/editCopy",
    "actions/editPaste", "actions/editDelete", "actions/selectAll", "actions/selectNone", "actions/group",
    "actions/ungroup", "actions/raise", "actions/lower", "actions/raiseToTop", "actions/lowerToBottom",
    "actions/selectPrevious", "actions/selectNext", "actions/screenClear", "actions/screenDuplicate",
    "actions/screenImport", "actions/screenExport", "actions/screenSelect", "actions/screenEnable",
    "actions/resetWorkspaceLayout", "actions/toggleFullscreen", "actions/hexCanIDs", "actions/setupCheck", "actions/programClock",
    "actions/uploadFirmware", "actions/scanVehicleObdii", "actions/unitPreferences", "actions/keyboardShortcuts",
    "actions/darkTheme", "actions/help", "actions/about", "actions/checkForUpdate", "actions/checkForUpdateTest",
    "actions/context/configureView", "actions/context/renameView", "actions/context/screenShot",
    "actions/context/copySensor", "actions/context/pasteSensor" };

struct FrameFixture : ::testing::Test
{
    void SetUp() override { frame = shelltest::makeFrame(); }
    void TearDown() override
    {
        frame->Destroy();
        qor::testing::pumpFor(50);
    }
    bool titleIs(const char* title)
    {
        return pumpUntil([&] { return frame->GetTitle() == title; });
    }
    AppMainFrame* frame = nullptr;
};

// Sends one request over the program's socket and waits for the answer; -1 without one.
int askOverSocket(std::uint32_t id, const std::u16string& path)
{
    platform::pipe::PipeStream client = platform::pipe::connect(kIpcPipeName);
    client.write(encodeIpcRequest(id, path));
    std::uint8_t answer[4] = {};
    std::size_t got = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (got < 4 && std::chrono::steady_clock::now() < end) {
        if (!client.waitReadable(std::chrono::milliseconds(50))) {
            qor::testing::pumpFor(10);
            continue;
        }
        const std::size_t n = client.read(answer + got, 4 - got);
        if (n == 0)
            break;
        got += n;
    }
    return got == 4 ? answer[0] | answer[1] << 8 | answer[2] << 16 | answer[3] << 24 : -1;
}

std::u16string u16(const vork::String& text)
{
    std::u16string out;
    for (wchar_t c : text.ToStdWstring())
        out.push_back(static_cast<char16_t>(c));
    return out;
}

} // namespace

// the main window over a new setup at a fixed size: tool bar, docked panels and status bar
TEST_F(FrameFixture, LayoutTable)
{
    frame->SetSize(wxSize(1000, 700));
    ASSERT_TRUE(frame->newSetup(AppMainFrame::defaultModel()));
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*frame, QOR_TEST_DATA "/layouts/main_frame.txt"));
}

TEST_F(FrameFixture, TitleFollowsTheSetup)
{
    ASSERT_TRUE(frame->newSetup(AppMainFrame::defaultModel()));
    EXPECT_TRUE(titleIs("Untitled - Qor Trelliq Studio"));
    vork::gui::wx::testing::saveScreenshot(frame, "main-frame-new-setup");
    frame->setup()->setNotes("edited");
    EXPECT_TRUE(titleIs("*Untitled [Modified] - Qor Trelliq Studio"));
}

TEST_F(FrameFixture, TwoChangesInOneTurnGiveOneTitleChange)
{
    ASSERT_TRUE(frame->newSetup(AppMainFrame::defaultModel()));
    ASSERT_TRUE(titleIs("Untitled - Qor Trelliq Studio"));
    int changes = 0;
    wxString last = frame->GetTitle();
    frame->Bind(wxEVT_IDLE, [&](wxIdleEvent& event) {
        if (frame->GetTitle() != last) {
            ++changes;
            last = frame->GetTitle();
        }
        event.Skip();
    });
    frame->setup()->setNotes("one");
    frame->requestTitleUpdate();
    frame->setup()->setNotes("two");
    frame->requestTitleUpdate();
    EXPECT_TRUE(titleIs("*Untitled [Modified] - Qor Trelliq Studio"));
    qor::testing::pumpFor(100);
    // No idle event need follow the last change on a busy machine.
    if (frame->GetTitle() != last)
        ++changes;
    EXPECT_EQ(changes, 1);
}

TEST_F(FrameFixture, NoSetupGivesTheProductNameAndStillSignals)
{
    ASSERT_TRUE(frame->newSetup(AppMainFrame::defaultModel()));
    bool emitted = false;
    std::shared_ptr<::Setup> seen = frame->setup();
    frame->setupChanged.connect(nullptr, [&](std::shared_ptr<::Setup> setup) {
        emitted = true;
        seen = setup;
    });
    frame->setSetup(nullptr);
    EXPECT_TRUE(emitted);
    EXPECT_EQ(seen, nullptr);
    EXPECT_TRUE(titleIs("Qor Trelliq Studio"));
}

// Fault: the recent-file entries past the end of a shorter list on disk (another instance wrote it)
// keep their old labels, so the menu offers files that are no longer in the list and open nothing.
TEST_F(FrameFixture, ARecentListShorterOnDiskEmptiesTheEntriesPastItsEnd)
{
    RecentFileList& recent = UserSettings::instance().recentFiles();
    const vork::String folder = vork::fromNativePath(qor::testing::scratchFolder());
    for (const char* name : { "a.qorvx7", "b.qorvx7", "c.qorvx7" })
        recent.add(vork::joinPath(folder, name));
    AppActions* actions = frame->actions();
    actions->updateRecentFileLabels();
    ASSERT_FALSE(actions->recentFileAction(2)->label().empty());
    RecentFileList other(recent.path());
    other.add(vork::joinPath(folder, "d.qorvx7")); // saved at once: a list of one
    actions->updateRecentFileLabels();
    EXPECT_FALSE(actions->recentFileAction(0)->label().empty());
    EXPECT_TRUE(actions->recentFileAction(1)->label().empty());
    EXPECT_TRUE(actions->recentFileAction(2)->label().empty());
}

TEST_F(FrameFixture, NewSetupUnlocksTheLayout)
{
    UiAction* lock = frame->actions()->find("actions/lockLayout");
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(lock->isCheckable());
    lock->setChecked(true);
    ASSERT_TRUE(frame->newSetup(AppMainFrame::defaultModel()));
    EXPECT_FALSE(lock->isChecked());
}

TEST_F(FrameFixture, ActionsByIdText)
{
    AppActions* actions = frame->actions();
    EXPECT_EQ(actions->size(), 64u);
    EXPECT_EQ(std::size(kActionIds), 54u);
    for (const char* id : kActionIds) {
        SCOPED_TRACE(id);
        UiAction* action = actions->find(id);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->helpId(), vork::String(id));
        EXPECT_FALSE(action->label().empty());
    }
    EXPECT_EQ(actions->find("actions/preferences"), nullptr);
    EXPECT_EQ(actions->find("actions/dataCollection"), nullptr);
    EXPECT_EQ(actions->find("actions/FileSave"), nullptr);
    UiAction* save = actions->find("actions/fileSave");
    EXPECT_EQ(save->id(), wxID_SAVE);
    EXPECT_EQ(save->plainLabel(), vork::String("Save Setup"));
    EXPECT_EQ(save->accelerator().keyCode, 'S');
    EXPECT_EQ(save->accelerator().modifiers, wxACCEL_CTRL);
    EXPECT_EQ(save->statusText(), vork::String("Save setup to disk"));
    EXPECT_EQ(AppActions::current(), actions);
}

TEST_F(FrameFixture, ActionsHaveTheirStandardIdOrAFreshOneOfTheirOwn)
{
    struct Row
    {
        const char* id;
        int standardId;
    };
    const Row standard[] = { { "actions/fileNew", wxID_NEW }, { "actions/fileOpen", wxID_OPEN },
        { "actions/fileSave", wxID_SAVE }, { "actions/fileSaveAs", wxID_SAVEAS }, { "actions/closeSetup", wxID_CLOSE },
        { "actions/exit", wxID_EXIT }, { "actions/selectAll", wxID_SELECTALL }, { "actions/help", wxID_HELP },
        { "actions/about", wxID_ABOUT } };
    AppActions* actions = frame->actions();
    std::set<int> ids;
    auto isFresh = [](int id) { return id >= wxID_AUTO_LOWEST && id <= wxID_AUTO_HIGHEST; };
    for (const char* name : kActionIds) {
        SCOPED_TRACE(name);
        const UiAction* action = actions->find(name);
        ASSERT_NE(action, nullptr);
        const Row* row = std::find_if(std::begin(standard), std::end(standard),
            [name](const Row& r) { return std::strcmp(r.id, name) == 0; });
        if (row != std::end(standard))
            EXPECT_EQ(action->id(), row->standardId);
        else
            EXPECT_TRUE(isFresh(action->id())) << action->id();
        EXPECT_TRUE(ids.insert(action->id()).second) << "another action has id " << action->id();
    }
    for (int i = 0; i < AppActions::kRecentFileCount; ++i) {
        SCOPED_TRACE(i);
        const UiAction* recent = actions->recentFileAction(i);
        ASSERT_NE(recent, nullptr);
        EXPECT_TRUE(isFresh(recent->id())) << recent->id();
        EXPECT_TRUE(ids.insert(recent->id()).second);
        EXPECT_EQ(actions->recentFileTag(recent), i);
    }
    EXPECT_EQ(ids.size(), actions->size());
    EXPECT_EQ(actions->recentFileAction(-1), nullptr);
    EXPECT_EQ(actions->recentFileAction(AppActions::kRecentFileCount), nullptr);
    EXPECT_EQ(actions->recentFileTag(actions->find("actions/fileOpen")), -1) << "not a recent file";
}

TEST_F(FrameFixture, PanelActionsNeedAnActivePanel)
{
    frame->updateActionStates();
    AppActions* actions = frame->actions();
    for (const char* id : { "actions/editCut", "actions/editCopy", "actions/editPaste", "actions/editDelete",
             "actions/selectAll", "actions/selectNone", "actions/group", "actions/ungroup", "actions/raise",
             "actions/lower", "actions/raiseToTop", "actions/lowerToBottom", "actions/selectPrevious",
             "actions/selectNext", "actions/screenClear", "actions/screenDuplicate", "actions/screenImport",
             "actions/screenExport", "actions/screenEnable" }) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(actions->find(id)->isEnabled());
    }
    EXPECT_TRUE(actions->find("actions/screenSelect")->isEnabled());
    EXPECT_TRUE(actions->find("actions/fileOpen")->isEnabled());
    EXPECT_FALSE(actions->find("actions/fileSave")->isEnabled());
    vork::gui::wx::ActionEventArgs args(actions->find("actions/context/configureView"));
    actions->find("actions/context/configureView")->trigger(args);
    EXPECT_FALSE(args.handled);
}

TEST_F(FrameFixture, NeverSavedSetupHasNoNewVersion)
{
    ASSERT_TRUE(frame->newSetup(AppMainFrame::defaultModel()));
    frame->updateActionStates();
    AppActions* actions = frame->actions();
    EXPECT_TRUE(actions->find("actions/fileSave")->isEnabled());
    EXPECT_TRUE(actions->find("actions/fileSaveAs")->isEnabled());
    EXPECT_FALSE(actions->find("actions/fileSaveNewVersion")->isEnabled());
}

TEST_F(FrameFixture, SecondActionSetDoesNotBecomeCurrent)
{
    AppActions* first = frame->actions();
    {
        AppActions second(frame);
        EXPECT_EQ(AppActions::current(), first);
        EXPECT_EQ(second.size(), 64u);
    }
    EXPECT_EQ(AppActions::current(), first);
}

TEST_F(FrameFixture, SocketRequestsOpenAndRaise)
{
    ASSERT_TRUE(frame->isServingIpc());
    ASSERT_TRUE(frame->newSetup(AppMainFrame::defaultModel()));
    const vork::String file = vork::fromNativePath(qor::testing::scratchFolder() / "sent.qorvx7");
    ASSERT_TRUE(SetupModel::createNew(8)->saveAs(file));

    const std::filesystem::path socket = platform::pipe::pathForName(kIpcPipeName);
    struct stat info {};
    ASSERT_EQ(::stat(socket.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    auto ask = [](std::uint32_t id, const std::u16string& path) { return askOverSocket(id, path); };
    std::u16string path;
    for (wchar_t c : file.ToStdWstring())
        path.push_back(static_cast<char16_t>(c));
    EXPECT_EQ(ask(kIpcOpenFile, path), 1);
    EXPECT_TRUE(pumpUntil([&] { return frame->setup() && frame->setup()->path() == file; }));

    std::string seen;
    DialogAnswerer answerer("ipc-missing", [&seen](wxDialog* d) {
        seen = shelltest::dialogText(d);
        d->EndModal(wxID_OK);
    });
    EXPECT_EQ(ask(kIpcOpenFile, u"/no/such/setup.qorvx7"), 1);
    EXPECT_TRUE(pumpUntil([&] { return answerer.count() == 1; }));
    EXPECT_EQ(seen, "Selected file does not exist:\n/no/such/setup.qorvx7");
    EXPECT_EQ(frame->setup()->path(), file);
    EXPECT_EQ(ask(1228, u""), 0);
    EXPECT_EQ(ask(kIpcRaiseFrame, u""), 1);
}

// The socket carries UTF-16: characters beyond sixteen bits come as surrogate pairs and open the
// file of that name.
TEST_F(FrameFixture, ASocketPathWithCharactersBeyondSixteenBitsOpensThatFile)
{
    ASSERT_TRUE(frame->isServingIpc());
    const vork::String folder = vork::fromNativePath(qor::testing::scratchFolder());
    const vork::String file = vork::joinPath(folder, vork::String(L"car \U0001F697 \U00010000\U0010FFFF.qorvx7"));
    ASSERT_TRUE(SetupModel::createNew(8)->saveAs(file));
    const std::u16string path = u16(folder) + u"/car \xD83D\xDE97 \xD800\xDC00\xDBFF\xDFFF.qorvx7";
    std::vector<std::string> boxes;
    DialogAnswerer answerer("ipc-wide-path", [&boxes](wxDialog* d) {
        boxes.push_back(shelltest::dialogText(d));
        d->EndModal(wxID_OK);
    });
    EXPECT_EQ(askOverSocket(kIpcOpenFile, path), 1);
    EXPECT_TRUE(pumpUntil([&] { return (frame->setup() && frame->setup()->path() == file) || !boxes.empty(); }));
    EXPECT_TRUE(frame->setup() && frame->setup()->path() == file);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

// Halves of pairs standing alone in a socket path stay the characters they are: a high half before a
// plain letter and a low half after one are not joined with it.
TEST_F(FrameFixture, ASocketPathWithUnpairedHalvesKeepsThem)
{
    ASSERT_TRUE(frame->isServingIpc());
    const vork::String folder = vork::fromNativePath(qor::testing::scratchFolder());
    std::wstring name = L"/lone ";
    name += wchar_t(0xD83D);
    name += L"x y";
    name += wchar_t(0xDC00);
    name += L".qorvx7";
    const vork::String file(std::wstring(folder.ToStdWstring()) + name);
    ASSERT_TRUE(SetupModel::createNew(8)->saveAs(file));
    const std::u16string path = u16(folder) + u"/lone \xD83Dx y\xDC00.qorvx7";
    std::vector<std::string> boxes;
    DialogAnswerer answerer("ipc-unpaired-path", [&boxes](wxDialog* d) {
        boxes.push_back(shelltest::dialogText(d));
        d->EndModal(wxID_OK);
    });
    EXPECT_EQ(askOverSocket(kIpcOpenFile, path), 1);
    EXPECT_TRUE(pumpUntil([&] { return (frame->setup() && frame->setup()->path() == file) || !boxes.empty(); }));
    EXPECT_TRUE(frame->setup() && frame->setup()->path() == file);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

// An open request that comes while Save As is open waits for the dialog: the dialog saves the setup
// it was opened for, under the name chosen, and only then the other file opens.
TEST_F(FrameFixture, SocketRequestsWaitWhileAModalDialogRuns)
{
    ASSERT_TRUE(frame->isServingIpc());
    comFileOptions() = kInteractiveFileOptions;
    const vork::String folder = vork::fromNativePath(qor::testing::scratchFolder());
    UserSettings::instance().setLastSetupFolder(folder);
    const vork::String other = vork::joinPath(folder, "other.qorvx7");
    ASSERT_TRUE(SetupModel::createNew(8)->saveAs(other));
    ASSERT_TRUE(frame->newSetup(AppMainFrame::defaultModel()));
    frame->setup()->setNotes("mine");
    const std::shared_ptr<::Setup> mine = frame->setup();

    bool swappedUnderTheDialog = true;
    std::size_t waiting = 0;
    DialogAnswerer answerer("ipc-under-save-as", [&](wxDialog* d) {
        auto* browser = dynamic_cast<BrowseSetupDialog*>(d);
        if (!browser) {
            d->EndModal(wxID_NO);
            return;
        }
        browser->navigateTo(folder); // not the folder of a setup an earlier test opened
        EXPECT_EQ(askOverSocket(kIpcOpenFile, u16(other)), 1);
        EXPECT_EQ(askOverSocket(kIpcRaiseFrame, u""), 1);
        qor::testing::pumpFor(300);
        swappedUnderTheDialog = frame->setup() != mine;
        waiting = frame->waitingIpcRequests();
        shelltest::answerFileDialog(d, "saved");
    });
    EXPECT_TRUE(frame->saveSetupAs());
    EXPECT_FALSE(swappedUnderTheDialog);
    EXPECT_EQ(waiting, 2u);
    EXPECT_EQ(mine->path(), vork::joinPath(folder, "saved.qorvx7"));
    // the dialog is gone: the waiting requests run, in order
    EXPECT_TRUE(pumpUntil([&] { return frame->setup() && frame->setup()->path() == other; }));
    EXPECT_EQ(frame->waitingIpcRequests(), 0u);
    EXPECT_EQ(answerer.count(), 1);
}

// A popup menu counts as running while the toolkit shows it, as a modal dialog does: an exit or a
// socket request waits for it and ending the dialogs closes it. Once the toolkit has taken it down it
// counts no longer, even before its close event has come (or should none come).
TEST_F(FrameFixture, APopupMenuRunsOnlyWhileTheToolkitShowsIt)
{
    ASSERT_TRUE(frame->isServingIpc());
    ASSERT_TRUE(frame->newSetup(AppMainFrame::defaultModel()));
    frame->Show();
    ASSERT_TRUE(pumpUntil([&] { return frame->IsShownOnScreen(); }));

    // a real popup, ended as an exit request ends it
    wxMenu menu;
    menu.Append(wxID_ANY, "Qwil");
    bool runningInside = false;
    bool ended = false;
    frame->CallAfter([&] {
        runningInside = frame->modalDialogRunning();
        ended = frame->endModalDialogs();
    });
    frame->PopupMenu(&menu, 10, 10);
    EXPECT_TRUE(runningInside);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(pumpUntil([&] { return !frame->modalDialogRunning(); }));

    // taken down by the toolkit with its close event still to come
    wxMenu other;
    other.Append(wxID_ANY, "Zeta");
    other.m_popupShown = true;
    wxMenuEvent opened(wxEVT_MENU_OPEN, wxID_ANY, &other);
    opened.SetEventObject(&other);
    frame->GetEventHandler()->ProcessEvent(opened);
    EXPECT_TRUE(frame->modalDialogRunning());
    other.m_popupShown = false;
    EXPECT_FALSE(frame->modalDialogRunning());
    EXPECT_FALSE(frame->endModalDialogs()) << "nothing left to end";
    EXPECT_EQ(askOverSocket(kIpcRaiseFrame, u""), 1);
    EXPECT_EQ(frame->waitingIpcRequests(), 0u) << "a request waited for a menu no longer shown";
}

// The program's main window is the frame made last; a frame that goes leaves another one in
// place and the last one leaves none.
TEST(FrameInstance, TheLatestFrameIsTheMainWindowUntilItGoes)
{
    AppMainFrame* first = shelltest::makeFrame();
    EXPECT_EQ(AppMainFrame::instance(), first);
    AppMainFrame* second = shelltest::makeFrame();
    EXPECT_EQ(AppMainFrame::instance(), second);
    first->Destroy();
    EXPECT_TRUE(pumpUntil([&] { return !wxTopLevelWindows.Find(first); }));
    EXPECT_EQ(AppMainFrame::instance(), second) << "an earlier frame that goes leaves the main window";
    second->Destroy();
    EXPECT_TRUE(pumpUntil([&] { return !wxTopLevelWindows.Find(second); }));
    EXPECT_EQ(AppMainFrame::instance(), nullptr);
}

TEST_F(FrameFixture, DropsTakeCopyMoveOrLink)
{
    AppDropTarget target(frame);
    for (wxDragResult offered : { wxDragCopy, wxDragMove, wxDragLink }) {
        SCOPED_TRACE(int(offered));
        EXPECT_EQ(target.OnDragOver(5, 5, offered), offered);
        EXPECT_EQ(target.OnEnter(5, 5, offered), offered);
    }
}

// Dropped files: a setup file opens, a file of another type is refused with its extension named,
// CAN and scan-log files too while no CAN page takes them, a name without extension says nothing.
TEST_F(FrameFixture, DroppedFilesOpenSetupsAndRefuseOtherTypes)
{
    const vork::String folder = vork::fromNativePath(qor::testing::scratchFolder());
    const vork::String setupFile = vork::joinPath(folder, "dropped.qorvx7");
    ASSERT_TRUE(SetupModel::createNew(8)->saveAs(setupFile));
    AppDropTarget target(frame);
    std::vector<std::string> texts;
    DialogAnswerer answerer("dropped", [&](wxDialog* d) {
        texts.push_back(shelltest::dialogText(d));
        d->EndModal(wxID_OK);
    });
    struct Case
    {
        const char* name;
        std::vector<vork::String> files;
        const char* refusal; ///< the message's text; empty: none
    };
    const Case cases[] = {
        { "a text file", { vork::joinPath(folder, "notes.txt") }, "You cannot drop files of type '.txt' onto Trelliq Studio" },
        { "a CAN database", { vork::joinPath(folder, "bus.DBC") }, "You cannot drop files of type '.DBC' onto Trelliq Studio" },
        { "a scan log", { vork::joinPath(folder, "car.obdiilog") }, "You cannot drop files of type '.obdiilog' onto Trelliq Studio" },
        { "no extension", { vork::joinPath(folder, "README") }, "" },
        { "nothing", {}, "" },
    };
    const std::shared_ptr<::Setup> before = frame->setup();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        texts.clear();
        frame->openDroppedFiles(0, 0, c.files);
        if (*c.refusal) {
            EXPECT_EQ(texts, std::vector<std::string> { c.refusal });
        } else {
            EXPECT_TRUE(texts.empty());
        }
        EXPECT_EQ(frame->setup(), before) << "the setup stays";
    }
    // through the window's drop target, which hands the files on after the drop
    wxArrayString names;
    names.Add(wxString(setupFile));
    names.Add(wxString(vork::joinPath(folder, "notes.txt")));
    EXPECT_TRUE(target.OnDropFiles(3, 4, names));
    EXPECT_TRUE(pumpUntil([&] { return frame->setup() && frame->setup()->path() == setupFile; }))
        << "the first file dropped opens";
    EXPECT_TRUE(texts.empty());
}

wxDEFINE_EVENT(kNestingProbe, wxCommandEvent);

TEST_F(FrameFixture, DropsAreRefusedOnlyInsideANestedEvent)
{
    // an event of the frame's own (a menu command) takes drops; one handled inside another (a
    // message box shown from a command) does not
    AppDropTarget target(frame);
    std::vector<wxDragResult> seen;
    auto probe = [&](wxCommandEvent& event) {
        seen.push_back(target.OnDragOver(5, 5, wxDragCopy));
        if (event.GetInt() == 0) {
            wxCommandEvent inner(kNestingProbe);
            inner.SetInt(1);
            frame->ProcessEvent(inner);
        }
    };
    frame->Bind(kNestingProbe, probe);
    wxCommandEvent outer(kNestingProbe);
    frame->ProcessEvent(outer);
    frame->Unbind(kNestingProbe, probe);
    EXPECT_EQ(seen, (std::vector<wxDragResult> { wxDragCopy, wxDragNone }));
}

// A display that is really there, by name.
class NamedDisplay final : public Display::DriverFactory
{
public:
    std::tuple<Display::Error, Display::DriverPtr> open() override { return { Display::Error {}, nullptr }; }
    Display::DriverInfoRef driverInfo() const override { return {}; }
    bool isSameDevice(const DriverFactory& other) const override { return &other == this; }
    vork::String name() const override { return vork::String("Bench display"); }
};

// A display of a model from the catalogue.
class ModelDisplay final : public Display::DriverFactory
{
public:
    explicit ModelDisplay(Display::DriverInfoRef info) : info_(std::move(info)) { }
    std::tuple<Display::Error, Display::DriverPtr> open() override { return { Display::Error {}, nullptr }; }
    Display::DriverInfoRef driverInfo() const override { return info_; }
    bool isSameDevice(const DriverFactory& other) const override { return &other == this; }
    vork::String name() const override { return info_ ? info_->name : vork::String("Bench display"); }

private:
    Display::DriverInfoRef info_;
};

TEST(LoggingSupport, OnlyAConnectedModelWithoutALoggerHasNone)
{
    Display::DriverInfoRef withLogger, without;
    for (const Display::DriverInfoRef& info : Display::driverInfoCatalogue())
        (info->hasLogger() ? withLogger : without) = info;
    ASSERT_TRUE(withLogger && without) << "the catalogue has models of both kinds";
    const struct
    {
        const char* name;
        std::shared_ptr<Display::DriverFactory> display;
        bool supported;
    } cases[] = {
        { "nothing connected", nullptr, true },
        { "the list's placeholder row", std::make_shared<Display::NoDriverFactory>(), true },
        { "a display of no known model", std::make_shared<ModelDisplay>(nullptr), true },
        { "a model with a logger", std::make_shared<ModelDisplay>(withLogger), true },
        { "a model without one", std::make_shared<ModelDisplay>(without), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AppMainFrame::loggingSupportedBy(c.display.get()), c.supported);
    }
}

TEST_F(FrameFixture, TheStatusBarShowsOnlyARealDisplayAsAttached)
{
    auto* panel = new AttachedDisplayPanel(frame);
    const struct
    {
        const char* name;
        std::shared_ptr<Display::DriverFactory> display;
        const char* icon;
        const char* label;
    } cases[] = {
        { "a display", std::make_shared<NamedDisplay>(), "connect.png", "Bench display" },
        { "the list's placeholder row", std::make_shared<Display::NoDriverFactory>(), "disconnect.png", "Disconnected" },
        { "a display again", std::make_shared<NamedDisplay>(), "connect.png", "Bench display" },
        { "none", nullptr, "disconnect.png", "Disconnected" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        panel->showAttachedDisplay(c.display);
        EXPECT_EQ(panel->iconName(), vork::String(c.icon));
        EXPECT_EQ(panel->label()->GetLabel(), c.label);
    }
    panel->Destroy();
}

TEST_F(FrameFixture, DamagedRecentFilesWarnAndStartUpGoesOn)
{
    qor::testing::writeFile(vork::nativePath(recentFilesFilePath()), "<recent_files><files><item>");
    std::string seen;
    DialogAnswerer answerer("startup-warning", [&seen](wxDialog* d) {
        seen = shelltest::dialogText(d);
        d->EndModal(wxID_OK);
    });
    frame->startup();
    EXPECT_EQ(answerer.count(), 1);
    EXPECT_EQ(seen.rfind("An error occured during startup:\n", 0), 0u) << seen;
    EXPECT_GT(seen.size(), std::string("An error occured during startup:\n").size());
    EXPECT_TRUE(frame->startupFinished());
    ASSERT_NE(frame->setup(), nullptr);
    EXPECT_TRUE(titleIs("Untitled - Qor Trelliq Studio"));
    // the next frame reads its settings when it is made: leave no damaged file for it
    std::filesystem::remove(vork::nativePath(recentFilesFilePath()));
}

// After a run that died, start-up asks before it opens the last setup: Yes opens it, No starts a new
// one; after a clean end it opens the last setup without asking.
TEST_F(FrameFixture, AfterACrashStartUpAsksBeforeOpeningTheLastSetup)
{
    const vork::String folder = vork::fromNativePath(qor::testing::scratchFolder());
    const vork::String setupFile = vork::joinPath(folder, "last.qorvx7");
    ASSERT_TRUE(SetupModel::createNew(8)->saveAs(setupFile));
    const std::string checkFile = vork::nativePath(vork::ShutdownChecker::filePath());
    struct Case
    {
        const char* name;
        bool crashed;
        int answer;
        bool opensLast;
    };
    const Case cases[] = {
        { "clean end", false, wxID_NO, true },
        { "crash, answered yes", true, wxID_YES, true },
        { "crash, answered no", true, wxID_NO, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame->Destroy();
        qor::testing::pumpFor(50);
        if (c.crashed) {
            // a line whose instance no longer runs
            std::string before;
            if (std::filesystem::exists(checkFile))
                before = qor::testing::readFile(checkFile);
            qor::testing::writeFile(checkFile, before + vork::uuidToNarrowString(vork::Uuid(true)) + "\n");
        }
        vork::ShutdownChecker::unregister(); // checks the file again
        ASSERT_EQ(vork::ShutdownChecker::wasLastShutdownClean(), !c.crashed);
        frame = shelltest::makeFrame();
        // the list start-up reads: the making of the frame saved the settings
        RecentFileList recent(recentFilesFilePath());
        recent.add(setupFile);
        recent.save();
        std::vector<std::string> questions;
        DialogAnswerer answerer("crash-question", [&](wxDialog* d) {
            questions.push_back(shelltest::dialogText(d));
            d->EndModal(c.answer);
        });
        frame->startup();
        if (c.crashed) {
            EXPECT_EQ(questions, std::vector<std::string> { "It looks like Trelliq Studio may have crashed the last "
                                                             "time you were using it.\nAttempt to load last setup?" });
        } else {
            EXPECT_TRUE(questions.empty());
        }
        EXPECT_TRUE(frame->startupFinished());
        ASSERT_NE(frame->setup(), nullptr);
        EXPECT_EQ(vork::toUtf8(frame->setup()->path()), c.opensLast ? vork::toUtf8(setupFile) : "");
    }
    std::filesystem::remove(vork::nativePath(recentFilesFilePath()));
}

// Start-up opens the file named by the first argument after the program name in place of the last
// setup; without an argument it opens the last setup.
TEST_F(FrameFixture, StartUpOpensTheFileTheFirstArgumentNames)
{
    App* app = App::current();
    ASSERT_NE(app, nullptr);
    const vork::String folder = vork::fromNativePath(qor::testing::scratchFolder());
    const vork::String last = vork::joinPath(folder, "last.qorvx7");
    const vork::String named = vork::joinPath(folder, "named.qorvx7");
    const vork::String other = vork::joinPath(folder, "other.qorvx7");
    for (const vork::String& file : { last, named, other })
        ASSERT_TRUE(SetupModel::createNew(8)->saveAs(file));
    const struct
    {
        const char* name;
        std::vector<std::string> arguments;
        vork::String opened;
        bool inFolder = false; // started in the files' folder
    } cases[] = {
        { "no argument", {}, last },
        { "one file", { vork::toUtf8(named) }, named },
        { "two files", { vork::toUtf8(named), vork::toUtf8(other) }, named },
        // named from the folder the program starts in: opened under its full path
        { "a name relative to the start folder", { "named.qorvx7" }, named, true },
        // a file that does not open (it has said why): no other setup in its place, a new one
        { "a file that does not open", { vork::toUtf8(vork::joinPath(folder, "gone.qorvx7")) }, vork::String() },
    };
    const int savedArgc = app->argc;
    std::vector<std::string> savedWords;
    for (int i = 0; i < savedArgc; ++i)
        savedWords.push_back(app->argv[i].utf8_string());
    auto setWords = [&](std::vector<std::string> words) {
        std::vector<char*> pointers;
        for (std::string& w : words)
            pointers.push_back(w.data());
        pointers.push_back(nullptr);
        app->argc = static_cast<int>(words.size());
        app->argv.Init(app->argc, pointers.data());
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frame->Destroy();
        qor::testing::pumpFor(50);
        frame = shelltest::makeFrame();
        // the list start-up reads: the making of the frame saved the settings
        RecentFileList recent(recentFilesFilePath());
        recent.add(last);
        recent.save();
        // a question after an earlier test's crash is answered yes, so the last setup stays the choice
        DialogAnswerer answerer("startup-arguments", [](wxDialog* d) { d->EndModal(wxID_YES); });
        std::vector<std::string> words { "Trelliq" };
        words.insert(words.end(), c.arguments.begin(), c.arguments.end());
        setWords(words);
        const std::filesystem::path before = std::filesystem::current_path();
        if (c.inFolder)
            std::filesystem::current_path(vork::nativePath(folder));
        frame->startup();
        std::filesystem::current_path(before);
        setWords(savedWords);
        EXPECT_TRUE(frame->startupFinished());
        ASSERT_NE(frame->setup(), nullptr);
        EXPECT_EQ(vork::toUtf8(frame->setup()->path()), vork::toUtf8(c.opened));
    }
    std::filesystem::remove(vork::nativePath(recentFilesFilePath()));
}

// The end of the session asked for before the start-up has run its steps waits for them: the frame
// stays until the start-up is over, then closes as at the session's end.
TEST_F(FrameFixture, AnEndRequestDuringTheStartUpWaitsForItsLastStep)
{
    frame->Destroy();
    qor::testing::pumpFor(50);
    frame = shelltest::makeFrame();
    wxWeakRef<AppMainFrame> alive(frame);
    frame->endSessionAfterStartup();
    qor::testing::pumpFor(50);
    ASSERT_TRUE(alive) << "the frame went before its start-up ran";
    EXPECT_FALSE(frame->startupFinished());
    // (a question of the start-up, the crash warning of an earlier test's run say, is ended unanswered)
    frame->startup();
    EXPECT_TRUE(frame->startupFinished());
    EXPECT_TRUE(qor::testing::pumpUntil([&] { return !alive; }, 30000)) << "the frame did not close after the start-up";
    frame = alive ? alive.get() : shelltest::makeFrame();
}

// File > Exit (Ctrl+Q) taken by one of the start-up's yields, as a user who presses it while the splash
// stands: the window stays until the start-up is over, then closes.
TEST_F(FrameFixture, AnExitTakenWhileTheStartUpRunsClosesTheWindowOnceItIsOver)
{
    frame->Destroy();
    qor::testing::pumpFor(50);
    frame = shelltest::makeFrame();
    wxWeakRef<AppMainFrame> alive(frame);
    bool asked = false;
    bool aliveAtItsEnd = false;
    frame->CallAfter([&] {
        asked = true;
        alive->onQuit();
    });
    {
        // as in the program, whose start-up runs before its event loop does
        wxEventLoopBase* const loop = wxEventLoopBase::GetActive();
        wxEventLoopBase::SetActive(nullptr);
        frame->startup();
        wxEventLoopBase::SetActive(loop);
    }
    aliveAtItsEnd = alive && alive->startupFinished();
    EXPECT_TRUE(asked) << "the start-up took no input";
    ASSERT_TRUE(aliveAtItsEnd) << "the window closed inside the start-up";
    EXPECT_TRUE(qor::testing::pumpUntil([&] { return !alive; }, 30000)) << "the window did not close after the start-up";
    frame = alive ? alive.get() : shelltest::makeFrame();
}

// The application's own making of the main window: shown as the top window and started up, the
// automation hooks told around it, and, this process being the only instance, an earlier run's
// temporary files deleted.
TEST(AppStartUp, TheMainWindowIsMadeStartedAndTheOnlyInstanceClearsOldTempFiles)
{
    ASSERT_FALSE(App::startedByCom());
    const vork::String inUse = temp_folder::makeTempFileName("earlier");
    std::filesystem::create_directories(std::filesystem::path(vork::nativePath(inUse)).parent_path());
    qor::testing::writeFile(vork::nativePath(inUse), "left by an earlier run");
    ASSERT_TRUE(std::filesystem::exists(vork::nativePath(inUse)));
    std::vector<std::string> calls;
    AutomationHooks hooks;
    hooks.mainFrameCreated = [&calls](bool byCom) { calls.push_back(byCom ? "created by a client" : "created"); };
    hooks.mainFrameStarted = [&calls] { calls.push_back("started"); };
    setAutomationHooks(hooks);
    DialogAnswerer answerer("app-startup", [](wxDialog* d) { d->EndModal(wxID_YES); });
    App::current()->createMainFrame();
    setAutomationHooks(AutomationHooks());
    auto* frame = dynamic_cast<AppMainFrame*>(wxTheApp->GetTopWindow());
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_TRUE(frame->startupFinished());
    EXPECT_NE(frame->setup(), nullptr);
    EXPECT_EQ(calls, (std::vector<std::string> { "created", "started" }));
    EXPECT_FALSE(std::filesystem::exists(vork::nativePath(inUse))) << "an earlier run's file was kept";
    EXPECT_TRUE(std::filesystem::is_directory(vork::nativePath(temp_folder::tempFolder()))) << "made again";
    frame->Destroy();
    qor::testing::pumpFor(50);
}

TEST(CommandLine, SwitchesByTable)
{
    struct Row
    {
        const char* name;
        std::vector<std::string> arguments;
        bool embedding, automated, unregister, regserver;
    };
    const Row rows[] = {
        { "slash", { "/regserver" }, false, false, false, true },
        { "hyphen capitals", { "-REGSERVER" }, false, false, false, true },
        { "bare word", { "regserver" }, false, false, false, false },
        { "both", { "-unregister", "/RegServer" }, false, false, true, true },
        { "embedding", { "-Embedding" }, true, false, false, false },
        { "automated", { "/automated" }, false, true, false, false },
        { "longer word", { "-regservers" }, false, false, false, false },
        { "double prefix", { "--regserver" }, false, false, false, false },
        { "file name", { "/home/me/car.qorvx7" }, false, false, false, false },
        { "other first character", { "+regserver", "xautomated" }, false, false, false, false },
        { "empty word before a switch", { "", "-embedding" }, true, false, false, false },
        { "none", {}, false, false, false, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CommandSwitches s = scanCommandLine(row.arguments);
        EXPECT_EQ(s.embedding, row.embedding);
        EXPECT_EQ(s.automated, row.automated);
        EXPECT_EQ(s.unregister, row.unregister);
        EXPECT_EQ(s.regserver, row.regserver);
        EXPECT_EQ(s.startedByCom(), row.embedding || row.automated);
    }
}

TEST(CommandLine, SwitchesAreLogged)
{
    vork::gui::wx::testing::LogCapture capture;
    scanCommandLine({ "-embedding", "/REGSERVER", "regserver" });
    EXPECT_EQ(capture.matching("COM "), (std::vector<std::string> { "Info: COM embedding", "Info: COM regserver" }));
}

// The start-up reads every argument after the program name: with both registration switches the
// first one, "unregister", wins, and the run answers its status.
TEST(CommandLine, TheStartReadsTheFirstArgumentAfterTheProgramName)
{
    App* app = App::current();
    ASSERT_NE(app, nullptr);
    std::vector<std::string> ran;
    AutomationHooks hooks;
    hooks.registerServer = [&ran] { ran.push_back("regserver"); return 5; };
    hooks.unregisterServer = [&ran] { ran.push_back("unregister"); return 7; };
    setAutomationHooks(hooks);
    const int savedArgc = app->argc;
    std::vector<std::string> savedWords;
    for (int i = 0; i < savedArgc; ++i)
        savedWords.push_back(app->argv[i].utf8_string());
    char program[] = "Trelliq";
    char first[] = "-unregister";
    char second[] = "-regserver";
    char* words[] = { program, first, second, nullptr };
    app->argc = 3;
    app->argv.Init(3, words);

    const bool started = app->App::OnInit();
    const int status = app->App::OnRun();

    platform::crash::uninstall();
    vork::logging::setLogStream(nullptr);
    delete wxLog::SetActiveTarget(nullptr);
    setAutomationHooks({});
    std::vector<char*> saved;
    for (std::string& w : savedWords)
        saved.push_back(w.data());
    saved.push_back(nullptr);
    app->argc = savedArgc;
    app->argv.Init(savedArgc, saved.data());

    EXPECT_TRUE(started);
    EXPECT_EQ(ran, (std::vector<std::string> { "unregister" }));
    EXPECT_EQ(status, 7);
}

TEST(UpdateChecks, NoServerAndNoTestingUrlCheckNothing)
{
    EXPECT_TRUE(updateFeedAddress().empty());
    ::unsetenv("QEL_UPDATES_TESTING_URL");
    EXPECT_TRUE(updateTestingUrl().empty());
    ::setenv("QEL_UPDATES_TESTING_URL", "", 1);
    EXPECT_TRUE(updateTestingUrl().empty());
    vork::gui::wx::testing::LogCapture capture;
    checkForUpdateTest();
    App::current()->startAutomaticUpdateCheck();
    qor::testing::pumpFor(100);
    EXPECT_EQ(App::current()->updater().currentToaster(), nullptr);
    // nothing about updates (windows of earlier tests may still log their going)
    EXPECT_TRUE(capture.matching("pdate").empty());
    ::setenv("QEL_UPDATES_TESTING_URL", "https://updates.invalid/check/tq.xml", 1);
    EXPECT_EQ(updateTestingUrl(), vork::String("https://updates.invalid/check/tq.xml"));
    ::unsetenv("QEL_UPDATES_TESTING_URL");
}

TEST_F(FrameFixture, OneDisplayModelNeedsNoDialog)
{
    ASSERT_EQ(DisplayModelTable::newSetupModels().size(), 1u);
    DialogAnswerer answerer("new-setup", [](wxDialog* d) { d->EndModal(wxID_CANCEL); });
    EXPECT_TRUE(frame->onMenuNewSetup());
    EXPECT_EQ(answerer.count(), 0);
    EXPECT_EQ(frame->currentModel(), static_cast<std::uint16_t>(DisplayModelTable::newSetupModels().front()));
}

TEST(FrameCache, TheFrameOwnsAndPublishesTheOneCacheContext)
{
    AppMainFrame* frame = shelltest::makeFrame();
    CacheContext* context = CacheContext::current();
    ASSERT_NE(context, nullptr);
    EXPECT_TRUE(vork::isRegularFile(vork::joinPath(vork::commonDataPath("cache"), "index.db")));
    context->setValue("key", "value");
    EXPECT_EQ(context->getValue("key"), "value");
    frame->Destroy();
    EXPECT_TRUE(pumpUntil([] { return CacheContext::current() == nullptr; }));
}

namespace {

// Display commands that take every id but the firmware upload.
struct RecordedDeviceCommands : DeviceCommands
{
    explicit RecordedDeviceCommands(std::vector<std::string>& seen) : seen(seen) { }
    bool run(const std::string& actionId) override
    {
        seen.push_back(actionId);
        return actionId != "actions/uploadFirmware";
    }
    void setSetup(const std::shared_ptr<Setup>&) override { }
    std::vector<std::string>& seen;
};

} // namespace

// The display menu's commands go to the device component; one it does not run, or any without it,
// is only logged.
TEST(DeviceActions, TheDisplayCommandsGoToTheDeviceComponentElseAreLogged)
{
    const std::vector<std::string> ids = { "actions/uploadToDisplay", "actions/downloadFromDisplay",
        "actions/programClock", "actions/uploadFirmware", "actions/scanVehicleObdii" };
    const DeviceCommandsFactory before = deviceCommandsFactory();
    for (const bool withCommands : { false, true }) {
        SCOPED_TRACE(withCommands ? "with the device component" : "without it");
        std::vector<std::string> seen;
        setDeviceCommandsFactory(withCommands ? DeviceCommandsFactory([&seen](AppMainFrame&, UserTaskDelegate&) {
            return std::make_unique<RecordedDeviceCommands>(seen);
        })
                                              : DeviceCommandsFactory());
        AppMainFrame* frame = shelltest::makeFrame();
        setDeviceCommandsFactory(before);
        vork::gui::wx::testing::LogCapture capture;
        for (const std::string& id : ids) {
            UiAction* action = frame->actions()->find(id);
            ASSERT_NE(action, nullptr) << id;
            vork::gui::wx::ActionEventArgs args(action);
            action->trigger(args);
        }
        std::vector<std::string> logged;
        for (const std::string& id : withCommands ? std::vector<std::string> { "actions/uploadFirmware" } : ids)
            logged.push_back("Info: Action not available yet: " + id);
        EXPECT_EQ(capture.matching("Action not available yet"), logged);
        EXPECT_EQ(seen, withCommands ? ids : std::vector<std::string>());
        frame->Destroy();
        qor::testing::pumpFor(50);
    }
}

namespace {

/// A page that keeps its layout in the user settings as it goes, as the configure pages do.
class LayoutKeepingPage : public wxWindow
{
public:
    LayoutKeepingPage(wxWindow* parent, std::string value)
        : wxWindow(parent, wxID_ANY)
        , value_(std::move(value))
    {
    }
    ~LayoutKeepingPage() override { UserSettings::instance().setValue("FrameCloseTest/splitter", vork::String(value_)); }

private:
    std::string value_;
};

std::string savedSettingsText()
{
    return qor::testing::readFile(vork::toUtf8(userSettingsFilePath()));
}

} // namespace

// What a page writes to the settings as the main window's close destroys it reaches the file in
// the close.
TEST(FrameClose, WhatThePagesKeepAsTheyGoReachesTheSettingsFile)
{
    for (const char* value : { "310,-1", "-1,275" }) {
        SCOPED_TRACE(value);
        AppMainFrame* frame = shelltest::makeFrame();
        new LayoutKeepingPage(frame, value);
        int boxes = 0;
        DialogAnswerer answer("frame-close-settings", [&](wxDialog* d) {
            ++boxes;
            d->EndModal(wxID_OK);
        });
        ASSERT_TRUE(frame->Close());
        // written by the close itself, not by a save posted for later: the program's loop ends
        // with the close and may not run it
        const std::string saved = savedSettingsText();
        qor::testing::pumpFor(20);
        EXPECT_NE(saved.find(std::string("\"FrameCloseTest/splitter\":\"") + value + "\""), std::string::npos) << saved;
        EXPECT_EQ(boxes, 0);
    }
}

// A settings file that cannot be written is told once, though the close writes it twice.
TEST(FrameClose, ASettingsFileThatCannotBeWrittenIsToldOnce)
{
    AppMainFrame* frame = shelltest::makeFrame();
    new LayoutKeepingPage(frame, "123,-1");
    const std::filesystem::path file = vork::toUtf8(userSettingsFilePath());
    std::filesystem::remove(file);
    // a folder where the file goes: neither write can replace it
    std::filesystem::create_directories(file / "taken");
    std::vector<std::string> boxes;
    DialogAnswerer answer("frame-close-settings-fail", [&](wxDialog* d) {
        boxes.push_back(shelltest::dialogText(d));
        d->EndModal(wxID_OK);
    });
    ASSERT_TRUE(frame->Close());
    qor::testing::pumpFor(20);
    std::filesystem::remove_all(file);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Could not save settings file."), std::string::npos) << boxes[0];
    UserSettings::instance().saveDefault();
}

namespace {

/// Follows the main window's moves while it lives, as the grids do to take their tips down; the
/// window gets one more event as it goes, as windows do while their children go.
class MoveFollower : public wxWindow
{
public:
    explicit MoveFollower(wxWindow* top)
        : wxWindow(top, wxID_ANY)
        , top_(top)
    {
        top_->Bind(wxEVT_MOVE, &MoveFollower::onMoved, this);
    }
    ~MoveFollower() override
    {
        top_->Unbind(wxEVT_MOVE, &MoveFollower::onMoved, this);
        wxMoveEvent moved(top_->GetPosition(), top_->GetId());
        moved.SetEventObject(top_);
        top_->GetEventHandler()->ProcessEvent(moved);
    }

private:
    void onMoved(wxMoveEvent& event) { event.Skip(); }
    wxWindow* top_;
};

struct EarlierFollower : wxEvtHandler
{
    void onMoved(wxMoveEvent& event) { event.Skip(); }
};

} // namespace

// A child that lets go of the main window's events as the close destroys it, after another follower
// let go of them earlier: the close goes through without a toolkit assertion (the test program fails
// on one), the window is gone and the settings are written.
TEST(FrameClose, ChildrenLettingGoOfTheWindowsEventsAsTheyGoTripNoToolkitAssertion)
{
    AppMainFrame* frame = shelltest::makeFrame();
    new LayoutKeepingPage(frame, "222,-1");
    new MoveFollower(frame);
    // bound and let go last, with no window made after it: its emptied entry is still in the table
    // as the close comes
    EarlierFollower earlier;
    frame->Bind(wxEVT_MOVE, &EarlierFollower::onMoved, &earlier);
    frame->Unbind(wxEVT_MOVE, &EarlierFollower::onMoved, &earlier);
    wxWeakRef<wxWindow> window(frame);
    ASSERT_TRUE(frame->Close());
    EXPECT_TRUE(pumpUntil([&] { return !window; }));
    EXPECT_NE(savedSettingsText().find("\"FrameCloseTest/splitter\":\"222,-1\""), std::string::npos);
}

// The last automation client letting go closes the window as the automation's Exit closes it: the
// modified setup is not asked about (nobody may be there to answer) and the pages' layout reaches the
// settings file. A window closed already is not closed twice.
TEST(FrameClose, TheLastAutomationClientLettingGoClosesTheWindowWithoutAsking)
{
    AppMainFrame* frame = shelltest::makeFrame();
    ASSERT_TRUE(frame->newSetup(AppMainFrame::defaultModel()));
    frame->setup()->setNotes("edited");
    ASSERT_TRUE(frame->setup()->isModified());
    new LayoutKeepingPage(frame, "333,-1");
    int boxes = 0;
    DialogAnswerer answer("last-client", [&](wxDialog* d) {
        ++boxes;
        d->EndModal(wxID_CANCEL);
    });
    wxWeakRef<wxWindow> window(frame);
    frame->endForLastClient();
    EXPECT_TRUE(pumpUntil([&] { return !window; }));
    EXPECT_EQ(boxes, 0);
    EXPECT_NE(savedSettingsText().find("\"FrameCloseTest/splitter\":\"333,-1\""), std::string::npos);

    AppMainFrame* closed = shelltest::makeFrame();
    new LayoutKeepingPage(closed, "444,-1");
    wxWeakRef<wxWindow> closedWindow(closed);
    ASSERT_TRUE(closed->Close());
    closed->endForLastClient();
    EXPECT_TRUE(pumpUntil([&] { return !closedWindow; }));
    EXPECT_EQ(boxes, 0);
    EXPECT_NE(savedSettingsText().find("\"FrameCloseTest/splitter\":\"444,-1\""), std::string::npos);
}
