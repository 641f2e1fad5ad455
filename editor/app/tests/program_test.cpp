// The editor program as its own start-up makes it: the test's application is the program's
// application class, started with the program's arguments, so every event handler runs under the
// program's watch and every window and service is the one the program installs.
#include "editor/app/tests/program_fixture.h"

#include "editor/app/doc_templates.h"
#include "editor/app/editor_app.h"
#include "editor/app/main_win.h"
#include "editor/app/help_book.h"
#include "editor/gui/help.h"
#include "editor/app/program_dialogs.h"
#include "editor/utilities/filename_util.h"
#include "editor/matrix/j1939_matrix_view.h"
#include "editor/plugins/plugin_manager.h"
#include "editor/plugins/plugin_menu.h"
#include "editor/plugins/modify_rights.h"
#include "mfc/assertion.h"
#include "platform/files/kept_work.h"
#include "mfc/tree_ctrl.h"
#include "editor/clipboard/gui/system_clipboard.h"
#include "editor/dialogs/confirm_dialogs.h"
#include "editor/dialogs/confirm_questions.h"
#include "editor/dialogs/object_status.h"
#include "editor/dialogs/oledb_check.h"
#include "editor/gui/object_status_dialog.h"
#include "editor/gui/oledb_errors_dialog.h"
#include "editor/options/import_dialog.h"
#include "editor/profile/profile.h"
#include "editor/shell/settings.h"
#include "editor/settings/editor_settings.h"
#include "editor/adapters/message_ad.h"
#include "editor/data/database.h"
#include "editor/data/data_ad_list.h"
#include "editor/explorer/gui/explorer_window.h"
#include "editor/gui/editor_lists.h"
#include "editor/msgsheet/message_sheet.h"
#include "editor/msgsheet/signals_page.h"
#include "editor/viewdata/message_views.h"
#include "editor/explorer/gui/internal/explorer_panes.h"
#include "editor/viewdata/view_data_root.h"
#include "vork/grid/cell_renderer_interface.h"
#include "vork/widgets/tests/gui_util.h"
#include "editor/shell/assertion.h"
#include "editor/shell/wait_cursor.h"

#include "platform/crash/crash_report.h"
#include "platform/ui/ui.h"

#include "editor/shell/output.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpdlg.h>
#include <wx/html/helpwnd.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <map>
#include <set>
#include <optional>
#include <ostream>

namespace editor {
namespace {

namespace fs = std::filesystem;
using testing::ProgramTest;
using vork::gui::wx::testing::clickButton;
using vork::gui::wx::testing::DialogAnswerer;

/// The texts of a dialog's labels, run together.
std::string LabelTexts(wxWindow& dialog)
{
    std::string text;
    for (wxWindow* child : dialog.GetChildren())
        if (auto* label = dynamic_cast<wxStaticText*>(child))
            text += label->GetLabel().utf8_string();
    return text;
}

TEST_F(ProgramTest, StartsWithTheDatabaseNamedOnTheCommandLine)
{
    const fs::path dbc = CopyOfSample("cantools/socialledge.dbc");
    ASSERT_TRUE(Start({ dbc.string() }));
    VSgbDatabaseDocument* document = Editor().GetFirstDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetPathName(), dbc.string());
    EXPECT_EQ(document->GetDatabase().GetMessageList().size(), 5u);
}

// The components' first document is the program's first database while the editor runs, and none
// once the editor is going: the main window it deletes last asks in vain.
TEST_F(ProgramTest, TheFirstDocumentOfTheComponentsEndsWithTheEditor)
{
    const fs::path dbc = CopyOfSample("cantools/socialledge.dbc");
    ASSERT_TRUE(Start({ dbc.string() }));
    ASSERT_NE(Editor().GetFirstDocument(), nullptr);
    EXPECT_EQ(editor::GetFirstDocument(), Editor().GetFirstDocument());
    auto* main = dynamic_cast<wxWindow*>(Editor().m_pMainWnd);
    ASSERT_NE(main, nullptr);
    int asked = 0;
    VSgbDocument* seen = Editor().GetFirstDocument();
    main->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == main) {
            ++asked;
            seen = editor::GetFirstDocument();
        }
        event.Skip();
    });
    testing::TheProgram().Finish();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(seen, nullptr);
    EXPECT_EQ(editor::GetFirstDocument(), nullptr);
}

// The crash reporter holds from the start to the end of the program: files join its reports while
// the program runs and none once it has ended.
TEST_F(ProgramTest, TheCrashReporterLastsAsLongAsTheProgram)
{
    const fs::path probe = qor::testing::scratchFolder() / "probe.txt";
    qor::testing::writeFile(probe, "probe");
    ASSERT_TRUE(Start({}));
    EXPECT_EQ(platform::crash::addFile(probe, "probe", 0), 0);
    Stop();
    EXPECT_EQ(platform::crash::addFile(probe, "probe", 0), -1);
    ASSERT_TRUE(Start({}));
    EXPECT_EQ(platform::crash::addFile(probe, "probe", 0), 0) << "installed again by the next start";
}

// A database opens under the toolkit's busy cursor, which is gone once the file has been read.
TEST_F(ProgramTest, ADatabaseOpensUnderTheBusyCursor)
{
    ASSERT_TRUE(Start({}));
    std::vector<std::pair<bool, bool>> seen; // the change, and whether the toolkit is busy after it
    const VSgbWaitCursorShow program = SetWaitCursorShow({});
    ASSERT_TRUE(program);
    SetWaitCursorShow([&](bool shown) {
        program(shown);
        seen.emplace_back(shown, wxIsBusy());
    });
    EXPECT_NE(Editor().OpenDatabaseFile(CopyOfSample("cantools/socialledge.dbc").string(), false, false), nullptr);
    SetWaitCursorShow(program);
    EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>> { { true, true }, { false, false } }));
    EXPECT_FALSE(wxIsBusy());
}

// A refused command's Beep() reaches the toolkit's bell: the program installs its handler at start
// and takes it away at the end.
TEST_F(ProgramTest, BeepRingsTheToolkitsBellWhileTheProgramRuns)
{
    ASSERT_TRUE(Start({}));
    const BeepHandler program = SetBeepHandler({});
    SetBeepHandler(program);
    ASSERT_TRUE(program) << "no bell installed";
    Stop();
    const BeepHandler after = SetBeepHandler({});
    EXPECT_FALSE(after) << "the bell outlives the program";
}

/// The number of assertion boxes the answerer has seen.
long AssertionBoxes(const DialogAnswerer& answerer)
{
    return std::count(answerer.titles().begin(), answerer.titles().end(), "Sigbase++ Assertion");
}

struct SampleCase
{
    const char* name;
    const char* file;
};

void PrintTo(const SampleCase& sample, std::ostream* out)
{
    *out << sample.name;
}

class ExplorerOfSample : public ProgramTest, public ::testing::WithParamInterface<SampleCase>
{
};

// Every branch and every network of real databases lists its objects, all columns painted, without
// an assertion: with and without attribute definitions, a CAN FD network, a large file.
TEST_P(ExplorerOfSample, EveryBranchAndNetworkListsWithoutAssertion)
{
    const fs::path dbc = CopyOfSample(GetParam().file);
    DialogAnswerer answerer(std::string("program_explorer_") + GetParam().name,
        [](wxDialog* box) { clickButton(box, platform::ui::IDOK); });
    ASSERT_TRUE(Start({ dbc.string() }));
    VSgbExplTreeView* tree = ExplorerTree();
    ASSERT_NE(tree, nullptr);
    std::vector<wxTreeItemId> items;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree->GetFirstChild(tree->GetRootItem(), cookie); item.IsOk();
         item = tree->GetNextChild(tree->GetRootItem(), cookie)) {
        items.push_back(item);
        if (tree->GetItemText(item).StartsWith("Networks")) {
            tree->wxTreeCtrl::Expand(item);
            wxTreeItemIdValue inner;
            for (wxTreeItemId network = tree->GetFirstChild(item, inner); network.IsOk();
                 network = tree->GetNextChild(item, inner))
                items.push_back(network);
        }
    }
    ASSERT_GE(items.size(), 3u);
    for (const wxTreeItemId& item : items) {
        SCOPED_TRACE(tree->GetItemText(item).utf8_string());
        tree->SelectItem(item);
        wxTheApp->ProcessPendingEvents();
        PaintEveryColumn();
        EXPECT_EQ(AssertionBoxes(answerer), 0);
    }
    ASSERT_TRUE(SelectTreeItem("Signals"));
    PaintEveryColumn();
    EXPECT_EQ(AssertionBoxes(answerer), 0);
    EXPECT_GT(ExplorerList()->GetItemCount(), 0);
    vork::gui::wx::testing::saveScreenshot(Editor().GetMainWin(), std::string("program_signals_") + GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Samples, ExplorerOfSample,
    ::testing::Values(SampleCase { "attributes", "cantools/socialledge.dbc" },
        SampleCase { "no_attributes", "cantools/is_in_phys_range.dbc" }, SampleCase { "can_fd", "cantools/fd_test.dbc" },
        SampleCase { "large", "opendbc/gm_global_a_lowspeed_1818125.dbc" }),
    [](const ::testing::TestParamInfo<SampleCase>& info) { return std::string(info.param.name); });

// The list of every signal has the columns its header names: the Comment column holds the comment,
// the Value Table column says "<none>" for a signal without a table.
TEST_F(ProgramTest, TheSignalsListShowsEachTextUnderItsTitle)
{
    const fs::path dbc = qor::testing::scratchFolder() / "comments.dbc";
    qor::testing::writeFile(dbc,
        "VERSION \"\"\nNS_ :\nBS_:\nBU_: N1\nBO_ 100 M1: 8 N1\n SG_ Gear : 0|8@1+ (1,0) [0|255] \"rpm\" N1\n"
        "CM_ SG_ 100 Gear \"the gear\";\n");
    DialogAnswerer answerer("program_signal_columns", [](wxDialog* box) { clickButton(box, platform::ui::IDOK); });
    ASSERT_TRUE(Start({ dbc.string() }));
    ASSERT_TRUE(SelectTreeItem("Signals"));
    VSgbExplListView* list = ExplorerList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetItemCount(), 1);
    std::map<std::string, std::string> shown;
    for (int column = 0; column < list->GetColumnCount(); ++column)
        shown[list->GetColumnTitle(column)] = list->Logic().GetCellText(0, column);
    EXPECT_EQ(shown["Name"], "Gear");
    EXPECT_EQ(shown["Unit"], "rpm");
    EXPECT_EQ(shown["Comment"], "the gear");
    EXPECT_EQ(shown["Value Table"], "<none>");
    EXPECT_EQ(AssertionBoxes(answerer), 0);
}

/// The message of the document named so; null when there is none.
VMessageAd* MessageNamed(VSgbDatabaseDocument& document, const std::string& name)
{
    for (VMessageAd* message : document.GetDatabase().GetMessageList())
        if (message->GetName() == name)
            return message;
    return nullptr;
}

// The message sheet of a message whose signals carry attribute values: every page opens, the
// Signals page lists each signal with those values under their own titles.
TEST_F(ProgramTest, EveryPageOfTheMessageSheetOpens)
{
    const fs::path dbc = CopyOfSample("cantools/socialledge.dbc");
    ASSERT_TRUE(Start({ dbc.string() }));
    VSgbDatabaseDocument* document = Editor().GetFirstDocument();
    ASSERT_NE(document, nullptr);
    VMessageAd* message = MessageNamed(*document, "IO_DEBUG");
    ASSERT_NE(message, nullptr);
    std::vector<std::string> pages;
    std::map<std::string, std::string> enumSignal;
    int signalRows = -1;
    DialogAnswerer answerer("program_message_sheet", [&](wxDialog* dialog) {
        auto* sheet = dynamic_cast<VSgbMessageSheet*>(dialog);
        if (!sheet) {
            clickButton(dialog, platform::ui::IDOK);
            return;
        }
        wxBookCtrlBase* book = sheet->GetBookCtrl();
        for (std::size_t page = 0; page < book->GetPageCount(); ++page) {
            book->SetSelection(page);
            wxTheApp->ProcessPendingEvents();
            pages.push_back(book->GetPageText(page).utf8_string());
            vork::gui::wx::testing::saveScreenshot(sheet, "program_message_sheet_page" + std::to_string(page));
        }
        VSgbListCtrlEx* list = sheet->SignalsPage().List();
        signalRows = list->GetItemCount();
        for (int row = 0; row < list->GetItemCount(); ++row)
            if (list->GetItemText(row, 0) == "IO_DEBUG_test_enum")
                for (int column = 0; column < list->GetColumnCount(); ++column)
                    enumSignal[list->GetColumnTitle(column)] = list->GetItemText(row, column);
        sheet->EndModal(wxID_CANCEL);
    });
    VSgbViewMessage view(*message, *document, 30);
    view.EditProperties();
    EXPECT_EQ(AssertionBoxes(answerer), 0);
    EXPECT_GE(pages.size(), 5u);
    EXPECT_EQ(signalRows, 4);
    EXPECT_EQ(enumSignal["Startbit"], "8");
    EXPECT_EQ(enumSignal["FieldType"], "IO_DEBUG_test_enum");
}

struct CloseCase
{
    const char* name;
    int sheetAnswer; ///< of the new signal's sheet
    std::size_t signals; ///< in the database after the sheet
    int answer; ///< of the save question
    bool openAnother; ///< another database opens instead of Exit
    bool saved;
};

void PrintTo(const CloseCase& c, std::ostream* out)
{
    *out << c.name;
}

class CloseAfterNewSignal : public ProgramTest, public ::testing::WithParamInterface<CloseCase>
{
};

// A signal made with the Signals branch's New... and the sheet's OK (or Cancel, which takes it back),
// then the database closed: by Exit, saving or not, or by opening another one.
TEST_P(CloseAfterNewSignal, ClosesAndKeepsWhatWasChosen)
{
    const fs::path dbc = CopyOfSample("cantools/socialledge.dbc");
    const fs::path other = CopyOfSample("cantools/is_in_phys_range.dbc");
    const std::string original = qor::testing::readFile(dbc);
    ASSERT_TRUE(Start({ dbc.string() }));
    const int saveAnswer = GetParam().answer;
    const int sheetAnswer = GetParam().sheetAnswer;
    DialogAnswerer answerer(std::string("program_new_signal_") + GetParam().name, [=](wxDialog* dialog) {
        if (dialog->GetTitle() == "Sigbase++ Assertion")
            clickButton(dialog, platform::ui::IDOK);
        else if (dialog->FindWindow(platform::ui::IDYES))
            clickButton(dialog, saveAnswer);
        else
            clickButton(dialog, sheetAnswer); // the new signal's sheet
    });
    ASSERT_TRUE(SelectTreeItem("Signals"));
    wxWindow* explorer = ExplorerList()->GetParent();
    while (explorer && !RouteExplorerCommand(explorer, 32781))
        explorer = explorer->GetParent();
    ASSERT_NE(explorer, nullptr);
    VSgbDatabaseDocument* document = Editor().GetFirstDocument();
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->GetDatabase().GetSignalList().size(), GetParam().signals);
    if (GetParam().openAnother) {
        ASSERT_NE(Editor().OpenDocumentFile(other.string()), nullptr);
        EXPECT_EQ(Editor().GetFirstDocument()->GetPathName(), other.string());
    }
    Stop();
    EXPECT_EQ(AssertionBoxes(answerer), 0);
    const std::string now = qor::testing::readFile(dbc);
    if (GetParam().saved)
        EXPECT_NE(now, original);
    else
        EXPECT_EQ(now, original);
}

INSTANTIATE_TEST_SUITE_P(Ways, CloseAfterNewSignal,
    ::testing::Values(CloseCase { "exit_saving", wxID_OK, 20, platform::ui::IDYES, false, true },
        CloseCase { "exit_without_saving", wxID_OK, 20, platform::ui::IDNO, false, false },
        CloseCase { "opening_another", wxID_OK, 20, platform::ui::IDNO, true, false },
        CloseCase { "cancelled_sheet", wxID_CANCEL, 19, platform::ui::IDNO, false, false }),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

struct FileCommand
{
    const char* name;
    unsigned id;
    const char* title; ///< of the first dialog (a file dialog's message)
    bool fileDialog; ///< the first dialog is the file dialog (else a dialog of the command's own)
    bool lastFolder; ///< it starts in the folder of the database opened last
};

void PrintTo(const FileCommand& c, std::ostream* out)
{
    *out << c.name;
}

class FileCommandOf : public ProgramTest, public ::testing::WithParamInterface<FileCommand>
{
};

bool SameFolder(const fs::path& a, const fs::path& b)
{
    std::error_code error;
    return fs::equivalent(a, b, error);
}

// Every command that asks for a file opens its dialog, the database's questions in the folder of
// the database opened last; Cancel there ends the command with nothing written.
TEST_P(FileCommandOf, OpensItsDialog)
{
    const fs::path dbc = CopyOfSample("cantools/socialledge.dbc");
    ASSERT_TRUE(Start({ dbc.string() }));
    struct Seen
    {
        std::string title;
        bool files = false;
        std::string folder;
    };
    std::vector<Seen> seen;
    DialogAnswerer answerer(std::string("program_file_command_") + GetParam().name, [&](wxDialog* dialog) {
        if (auto* files = dynamic_cast<wxFileDialog*>(dialog))
            seen.push_back({ files->GetMessage().utf8_string(), true, files->GetDirectory().utf8_string() });
        else
            seen.push_back({ dialog->GetTitle().utf8_string(), false, std::string() });
        dialog->EndModal(wxID_CANCEL);
    });
    const auto before = fs::last_write_time(dbc);
    Editor().OnCommand(GetParam().id);
    wxTheApp->ProcessPendingEvents();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front().title, GetParam().title);
    EXPECT_EQ(seen.front().files, GetParam().fileDialog);
    if (GetParam().lastFolder) {
        EXPECT_TRUE(SameFolder(seen.front().folder, dbc.parent_path())) << seen.front().folder;
    }
    EXPECT_EQ(AssertionBoxes(answerer), 0);
    EXPECT_EQ(fs::last_write_time(dbc), before);
}

INSTANTIATE_TEST_SUITE_P(Commands, FileCommandOf,
    ::testing::Values(FileCommand { "save_as", 57604, "Save As", true, true },
        FileCommand { "difference", 32780, "Compare", true, true },
        FileCommand { "import_database", 33647, "Import Database", true, true },
        FileCommand { "import_attribute_definitions", 33876, "Import Attribute Definitions from", true, true },
        FileCommand { "execute_script", 33487, "Run Script", true, false },
        FileCommand { "export_dbc", 33399, "Export Sigbase++ data", false, false },
        FileCommand { "export_xml", 313, "Export Network Under", true, false },
        FileCommand { "export_csv", 290, "Export Object List Under", true, false },
        FileCommand { "open", 57601, "Open", true, true }),
    [](const ::testing::TestParamInfo<FileCommand>& info) { return std::string(info.param.name); });

TEST(DialogFolder, ARememberedFileGivesItsFolder)
{
    const fs::path folder = qor::testing::scratchFolder();
    qor::testing::writeFile(folder / "car.dbc", "");
    struct Case
    {
        const char* name;
        std::string remembered;
        std::string folder;
    };
    const Case cases[] = {
        { "nothing remembered", "", "" },
        { "a folder", folder.string(), folder.string() },
        { "a folder with its separator", folder.string() + "/", folder.string() + "/" },
        { "a file", (folder / "car.dbc").string(), folder.string() + "/" },
        { "a file that is gone", (folder / "gone.dbc").string(), folder.string() + "/" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DialogFolderOf(c.remembered), c.folder);
    }
}

// Save As through its dialog writes the database to the chosen file, which becomes the document's.
// The folder question the program installs opens in the folder given; only OK answers it.
TEST_F(ProgramTest, TheFolderDialogAnswersOnlyOnOk)
{
    const fs::path dbc = CopyOfSample("cantools/socialledge.dbc");
    const fs::path folder = dbc.parent_path() / "exports";
    fs::create_directories(folder);
    ASSERT_TRUE(Start({}));
    for (const bool ok : { false, true }) {
        SCOPED_TRACE(ok);
        std::vector<std::string> asked;
        DialogAnswerer answerer(ok ? "program_folder_ok" : "program_folder_cancel", [&](wxDialog* dialog) {
            auto* folders = dynamic_cast<wxDirDialog*>(dialog);
            if (!folders) {
                dialog->EndModal(wxID_CANCEL);
                return;
            }
            asked.push_back(folders->GetMessage().utf8_string());
            // As the native dialog's own buttons answer.
            if (ok)
                folders->GTKOnAccept();
            else
                folders->GTKOnCancel();
        });
        std::string path = folder.string();
        EXPECT_EQ(BrowseForFolder(path, "Export Folder", nullptr), ok);
        EXPECT_EQ(asked, std::vector<std::string> { "Export Folder" });
        EXPECT_TRUE(SameFolder(path, folder)) << path;
    }
}

TEST_F(ProgramTest, SaveAsWritesTheChosenFile)
{
    const fs::path dbc = CopyOfSample("cantools/socialledge.dbc");
    const fs::path target = dbc.parent_path() / "saved" / "copy.dbc";
    fs::create_directories(target.parent_path());
    ASSERT_TRUE(Start({ dbc.string() }));
    VSgbDatabaseDocument* document = Editor().GetFirstDocument();
    ASSERT_TRUE(SetSignalFactor(*document, "MOTOR_CMD_steer", "0.5"));
    DialogAnswerer answerer("program_save_as", [&](wxDialog* dialog) {
        if (auto* files = dynamic_cast<wxFileDialog*>(dialog)) {
            files->SetPath(wxString::FromUTF8(target.string()));
            qor::testing::pumpUntil([&] { return files->GetPath().utf8_string() == target.string(); }, 5000);
            files->EndModal(wxID_OK);
        } else {
            dialog->EndModal(wxID_CANCEL);
        }
    });
    Editor().OnCommand(57604);
    ASSERT_TRUE(fs::exists(target));
    EXPECT_NE(qor::testing::readFile(target).find("MOTOR_CMD_steer : 0|4@1- (0.5,-5)"), std::string::npos);
    EXPECT_EQ(document->GetPathName(), target.string());
    EXPECT_FALSE(document->IsModified());
    // The next question starts in the folder of the file saved.
    EXPECT_TRUE(SameFolder(DialogFolderOf(GetLastFileOpenDir()), target.parent_path()));
}

struct ServiceCase
{
    const char* name;
    std::function<void(VSgbDatabaseDocument& document)> ask;
    std::function<bool(wxDialog*)> isItsDialog;
};

template <typename T> std::function<bool(wxDialog*)> DialogOf()
{
    return [](wxDialog* dialog) { return dynamic_cast<T*>(dialog) != nullptr; };
}

// The windows the components ask for through the program are the program's dialogs, not the plain
// message boxes (or nothing) that stand in for them without the program.
// A file on the command line that does not open: one short box naming it, and the program stays.
TEST_F(ProgramTest, ABadFileOnTheCommandLineIsOneBoxAndTheProgramStays)
{
    const fs::path folder = qor::testing::scratchFolder();
    const std::string sample = qor::testing::readFile(CopyOfSample("cantools/socialledge.dbc"));
    std::string utf16 = "\xFF\xFE";
    for (char c : sample.substr(0, 2000))
        utf16 += std::string { c, '\0' };
    const auto special = qor::testing::specialFilesByName();
    fs::create_directories(folder / "databases");
    struct Case
    {
        const char* name;
        fs::path path;
        std::string bytes; ///< written to path unless empty
        std::vector<std::string> says; ///< parts of the box's text besides the file's name
    };
    const std::string syntax = "VERSION \"\"\n\nNS_ :\n\nBS_:\n\nBU_: A B\n\nBO_ 1 M1: 8 A\n SG_ S1 : 0|8@1+ "
                               "(1,0) [0|255] \"\" B\n"
                               "\nBO_ 2 M2 8 A\n";
    std::string noise(1 << 20, '\0');
    std::uint32_t seed = 12345;
    for (char& c : noise) {
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 24);
    }
    // One byte of a message's name ("M1") changed to 0x8B.
    std::string badName = syntax.substr(0, syntax.find("\nBO_ 2"));
    badName[badName.find("M1") + 1] = '\x8B';
    // The message's identifier ("1") changed to 0x8B: a byte above 127 parts tokens, so the name
    // stands where the identifier belongs.
    std::string badId = syntax.substr(0, syntax.find("\nBO_ 2"));
    badId[badId.find("BO_ 1") + 4] = '\x8B';
    const fs::path empty = folder / "empty.dbc";
    qor::testing::writeFile(empty, "");
    fs::create_symlink(folder / "gone.dbc", folder / "dangling.dbc");
    fs::create_symlink(folder / "loop.dbc", folder / "loop.dbc");
    const Case cases[] = {
        { "a missing file", folder / "missing.dbc", "", { "does not exist" } },
        { "a dangling link", folder / "dangling.dbc", "", { "is a link to", "gone.dbc", "does not exist" } },
        { "a link loop", folder / "loop.dbc", "", { "loop.dbc' cannot be opened", "is a link in a loop",
                                                     "Too many levels of symbolic links" } },
        { "an empty file", empty, "", { "is empty" } },
        { "garbage", folder / "garbage.dbc", "\x01\x02\x03 this is no database \xFF\xFE\n",
            { "Line 1: syntax error" } },
        { "1 MiB of random bytes", folder / "noise.dbc", noise, { "Line 1: syntax error", "holds a zero byte" } },
        { "64 random bytes", folder / "noise64.dbc", noise.substr(0, 64), { "Line 1: syntax error" } },
        { "a name with byte 0x8B", folder / "badname.dbc", badName, { "Line 9: M", "byte 0x8B is no character of a name" } },
        { "an identifier with byte 0x8B", folder / "badid.dbc", badId,
            { "Line 9: syntax error" } },
        { "a truncated file", folder / "truncated.dbc", syntax.substr(0, syntax.find("[0|255]") + 3),
            { "Line 10: syntax error: the text ends inside the SG_ statement" } },
        { "a syntax error", folder / "syntax.dbc", syntax, { "Line 12: syntax error" } },
        { "a line of 2 MB", folder / "long.dbc", syntax.substr(0, 20) + std::string(2'000'000, 'x') + "\n",
            { "\n\nLine 5: B" + std::string(19, 'x') + "...: a name over the 1023 characters a name may have" } },
        { "UTF-16", folder / "wide.dbc", utf16, { "UTF-16", "not read" } },
        { "a folder", folder / "databases", "", { "it is a folder", "File > Open starts in this folder" } },
        { "a FIFO", special.at("FIFO without a writer"), "", { "it is a FIFO" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.bytes.empty())
            qor::testing::writeFile(c.path, c.bytes);
        std::vector<std::string> texts;
        bool windowBehind = false;
        DialogAnswerer answerer(std::string("program_bad_file_") + c.name, [&](wxDialog* dialog) {
            texts.push_back(LabelTexts(*dialog));
            const auto* main = dynamic_cast<wxWindow*>(Editor().m_pMainWnd);
            windowBehind = main && main->IsShown();
            vork::gui::wx::testing::escapeOrEnd(dialog, wxID_OK);
        });
        const qor::testing::Deadline deadline(60000, std::string("starting with ") + c.name);
        ASSERT_TRUE(Start({ c.path.string() }));
        ASSERT_EQ(texts.size(), 1u) << ::testing::PrintToString(texts);
        EXPECT_TRUE(windowBehind) << "the box came before the main window showed";
        const std::string& text = texts.front();
        EXPECT_NE(text.find(c.path.filename().string()), std::string::npos) << text;
        EXPECT_LT(text.size(), 400u) << text.substr(0, 400);
        for (const std::string& part : c.says)
            EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
        // The program stays, with its window and without a database, for the user's next step.
        auto* main = dynamic_cast<wxWindow*>(Editor().m_pMainWnd);
        ASSERT_NE(main, nullptr);
        EXPECT_TRUE(main->IsShown());
        EXPECT_EQ(Editor().GetFirstDocument(), nullptr);
        Stop();
    }
}

TEST_F(ProgramTest, TheComponentsAskThroughTheProgramsDialogs)
{
    const fs::path dbc = CopyOfSample("cantools/socialledge.dbc");
    const fs::path other = CopyOfSample("cantools/is_in_phys_range.dbc");
    const ServiceCase cases[] = {
        { "object status",
            [](VSgbDatabaseDocument&) {
                ObjectStatusInfo info;
                info.caption = "Object Status Of M1";
                info.rows.push_back({ "Warning", "a finding", 0, [] { return std::string("why"); } });
                ShowObjectStatusDialog(info);
            },
            DialogOf<VSgbObjectStatusInfoDialog>() },
        { "OLE DB errors",
            [](VSgbDatabaseDocument&) {
                CheckOleDbResult(platform::com::E_FAIL, nullptr, platform::com::IUnknown::iid, 0, 1);
            },
            DialogOf<VSgbOLEDBErrorsDialog>() },
        { "delete question", [](VSgbDatabaseDocument&) { EXPECT_TRUE(AskDeleteConfirmation("Delete?").has_value()); },
            DialogOf<VSgbDelConfirmDialog>() },
        { "copy or move question",
            [](VSgbDatabaseDocument&) { EXPECT_TRUE(AskCopyMoveConfirmation("Copy or move?").has_value()); },
            DialogOf<VSgbCopyMoveConfirmDialog>() },
        { "import database", [](VSgbDatabaseDocument& document) { document.OnCmdMsg(33647, 0, nullptr, nullptr); },
            DialogOf<VSgbImportConfigurationDialog>() },
    };
    ASSERT_TRUE(Start({ dbc.string() }));
    VSgbDatabaseDocument* document = Editor().GetFirstDocument();
    ASSERT_NE(document, nullptr);
    for (const ServiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        bool shown = false;
        DialogAnswerer answerer(std::string("program_service_") + c.name, [&](wxDialog* dialog) {
            if (auto* files = dynamic_cast<wxFileDialog*>(dialog)) {
                files->SetPath(wxString::FromUTF8(other.string()));
                qor::testing::pumpUntil([&] { return files->GetPath().utf8_string() == other.string(); }, 5000);
                files->EndModal(wxID_OK);
                return;
            }
            shown = shown || c.isItsDialog(dialog);
            dialog->EndModal(wxID_CANCEL);
        });
        c.ask(*document);
        wxTheApp->ProcessPendingEvents();
        EXPECT_TRUE(shown) << ::testing::PrintToString(answerer.titles());
    }
}

// Copy puts the object on the system clipboard under the editor's format.
TEST_F(ProgramTest, CopyReachesTheSystemClipboard)
{
    const fs::path dbc = CopyOfSample("cantools/socialledge.dbc");
    ASSERT_TRUE(Start({ dbc.string() }));
    if (wxTheClipboard->Open()) {
        wxTheClipboard->Clear();
        wxTheClipboard->Close();
    }
    ASSERT_TRUE(ReadEditorClipboard().empty());
    ASSERT_TRUE(SelectTreeItem("Messages"));
    VSgbExplListView* list = ExplorerList();
    ASSERT_GT(list->GetItemCount(), 0);
    list->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list->Commands().Execute(57634);
    EXPECT_FALSE(ReadEditorClipboard().empty());
}

// The profile is the one of this run: read at each start-up from the settings folder's file.
TEST_F(ProgramTest, TheProfileIsReadAtEachStart)
{
    std::string profile;
    GetSettingsFile(profile);
    for (int length : { 40, 60 }) {
        SCOPED_TRACE(length);
        qor::testing::writeFile(profile, "[System]\nMaxSignalNameLen=" + std::to_string(length) + "\n");
        ASSERT_TRUE(Start({}));
        EXPECT_EQ(GetSgbProfile().GetMaxSignalNameLen(), length);
        EXPECT_EQ(GetSgbProfile().GetPath(), profile);
        Stop();
    }
}

/// Every item text of the tree below the item.
void CollectTexts(CTreeCtrl& tree, HTREEITEM parent, std::vector<std::string>& texts)
{
    for (HTREEITEM child = tree.GetChildItem(parent); child; child = tree.GetNextSiblingItem(child)) {
        texts.push_back(tree.GetItemText(child));
        CollectTexts(tree, child, texts);
    }
}

template <typename T> T* FindWindowOf(wxWindow* window)
{
    if (auto* found = dynamic_cast<T*>(window))
        return found;
    for (wxWindow* child : window->GetChildren())
        if (T* found = FindWindowOf<T>(child))
            return found;
    return nullptr;
}

/// The id of the menu item with the text, in the menu or its submenus; 0 when there is none.
int MenuIdOf(const VSgbMenu& menu, const std::string& text)
{
    for (const VSgbMenuItem& item : menu.Items()) {
        if (item.text == text)
            return item.id;
        if (item.submenu)
            if (const int id = MenuIdOf(*item.submenu, text))
                return id;
    }
    return 0;
}

// The J1939 plug-in from the program's PlugIns folder serves a J1939 database: the File menu's
// Plug-Ins names it, its columns show in the message list, its message dialog opens from a message's
// menu, and the J1939 communication matrix shows the database's messages.
TEST_F(ProgramTest, TheJ1939PlugInServesAJ1939Database)
{
    const fs::path dbc = CopyOfSample("cantools/j1939.dbc");
    std::vector<std::string> titles;
    DialogAnswerer answerer("program_j1939", [&](wxDialog* dialog) {
        titles.push_back(dialog->GetTitle().utf8_string());
        if (dialog->GetTitle() == "Sigbase++ Assertion")
            clickButton(dialog, platform::ui::IDOK);
        else
            dialog->EndModal(wxID_CANCEL);
    });
    ASSERT_TRUE(Start({ dbc.string() }));
    VSgbPlugInManager& plugIns = Editor().GetPlugInManager();
    EXPECT_NE(plugIns.GetPlugInInfoText().find("J1939SigbasePlugIn"), std::string::npos) << plugIns.GetPlugInInfoText();

    // File > Plug-Ins, as the File menu opens.
    wxMenu* file = Editor().GetMainWin()->GetCurrentMenuBar()->GetMenu(0);
    wxMenuEvent opened(wxEVT_MENU_OPEN, 0, file);
    opened.SetEventObject(Editor().GetMainWin());
    Editor().GetMainWin()->GetEventHandler()->ProcessEvent(opened);
    wxMenu* plugInMenu = nullptr;
    for (wxMenuItem* item : file->GetMenuItems())
        if (item->GetItemLabelText() == "Plug-Ins")
            plugInMenu = item->GetSubMenu();
    ASSERT_NE(plugInMenu, nullptr);
    std::vector<std::string> features;
    for (wxMenuItem* item : plugInMenu->GetMenuItems())
        if (!item->IsSeparator())
            features.push_back(item->GetItemLabelText().utf8_string());
    // Its features are all for objects: the submenu names the plug-in instead of staying empty.
    EXPECT_EQ(features, (std::vector<std::string> { "J1939SigbasePlugIn" }));

    // A message's Edit J1939 Properties...
    ASSERT_TRUE(SelectTreeItem("Messages"));
    VSgbExplListView* list = ExplorerList();
    int row = -1;
    for (int i = 0; i < list->GetItemCount(); ++i)
        if (list->GetItemText(i, 0) == "Message1")
            row = i;
    ASSERT_GE(row, 0);
    // The plug-in's columns, filled by its column events.
    std::map<std::string, std::string> cells;
    for (int column = 0; column < list->GetColumnCount(); ++column)
        cells[list->GetColumnTitle(column)] = list->Logic().GetCellText(row, column);
    EXPECT_EQ(cells["PGN"], "0x13400") << ::testing::PrintToString(cells);
    EXPECT_EQ(cells["Source"], "0x1");
    // An extended identifier wider than its column is painted shortened, with an ellipsis, inside
    // its cell: it no longer seems to run on into the next columns.
    int idColumn = -1;
    for (int column = 0; column < list->GetColumnCount(); ++column)
        if (list->GetColumnTitle(column) == "ID")
            idColumn = column;
    ASSERT_GE(idColumn, 0);
    const std::string id = list->Logic().GetCellText(row, idColumn);
    {
        wxBitmap bitmap(8, 8);
        wxMemoryDC dc(bitmap);
        dc.SetFont(list->GetFont());
        const wxRect cell = list->cellRect(row, idColumn);
        ASSERT_GT(dc.GetTextExtent(wxString::FromUTF8(id)).x, cell.width) << id << " is narrower than its column";
        vork::gui::wx::GridCellPaintContext context(list, dc, cell, row, idColumn, 0);
        list->renderer()->paint(context);
        EXPECT_TRUE(context.text.EndsWith(wxString::FromUTF8("\u2026"))) << context.text;
        EXPECT_TRUE(wxString::FromUTF8(id).StartsWith(context.text.Left(context.text.length() - 1))) << context.text;
        EXPECT_LE(dc.GetTextExtent(context.text).x, cell.width) << context.text;
    }
    vork::gui::wx::testing::saveScreenshot(Editor().GetMainWin(), "program_j1939_messages");
    list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    const std::optional<VSgbMenu> menu = list->Commands().ContextMenu();
    ASSERT_TRUE(menu.has_value());
    const int edit = MenuIdOf(*menu, "Edit J1939 Properties...");
    ASSERT_NE(edit, 0);
    titles.clear();
    list->Commands().Execute(static_cast<unsigned>(edit));
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(AssertionBoxes(answerer), 0);
    ASSERT_EQ(titles.size(), 1u) << ::testing::PrintToString(titles);
    EXPECT_EQ(titles.front().rfind("Message 'Message1 (", 0), 0u) << titles.front();

    // The J1939 communication matrix.
    Editor().OnCommand(34300);
    wxTheApp->ProcessPendingEvents();
    auto* matrix = FindWindowOf<VSgbJ1939ComMatrixTreeView>(Editor().GetMainWin());
    ASSERT_NE(matrix, nullptr);
    std::vector<std::string> shown;
    CollectTexts(matrix->GetTreeCtrl(), matrix->GetRootItem(), shown);
    for (const char* message : { "Message1", "Message2" })
        EXPECT_NE(std::find_if(shown.begin(), shown.end(), [&](const std::string& t) { return t.find(message) != std::string::npos; }),
            shown.end())
            << message << " in " << ::testing::PrintToString(shown);
    EXPECT_EQ(AssertionBoxes(answerer), 0);
    CTreeCtrl& tree = matrix->GetTreeCtrl();
    for (HTREEITEM node = tree.GetChildItem(matrix->GetRootItem()); node; node = tree.GetNextSiblingItem(node))
        tree.Expand(node, true);
    wxTheApp->ProcessPendingEvents();
    vork::gui::wx::testing::saveScreenshot(Editor().GetMainWin(), "program_j1939_matrix");
}

/// The page the help window shows; empty without one.
std::string ShownHelpPage()
{
    wxHtmlHelpController* help = HelpController();
    wxHtmlHelpWindow* window = help ? help->GetHelpWindow() : nullptr;
    return window && window->GetHtmlWindow() ? window->GetHtmlWindow()->GetOpenedPage().utf8_string() : std::string();
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Help opens the editor's own book at the page of the window in front: the view of the active
// window from the menu, the sheet from a sheet's help request; every page of its contents opens.
TEST_F(ProgramTest, HelpOpensTheBookAtThePageOfTheWindow)
{
    const fs::path dbc = CopyOfSample("cantools/socialledge.dbc");
    ASSERT_TRUE(Start({ dbc.string() }));
    EXPECT_EQ(fs::path(Editor().m_pszHelpFilePath).extension(), ".htb");
    ASSERT_TRUE(fs::exists(Editor().m_pszHelpFilePath)) << Editor().m_pszHelpFilePath;
    std::vector<std::string> boxes;
    DialogAnswerer answerer("program_help", [&](wxDialog* dialog) {
        if (auto* sheet = dynamic_cast<VSgbMessageSheet*>(dialog)) {
            // F1 in a field of the sheet's page, as the user asks for help there.
            wxWindow* page = sheet->GetBookCtrl()->GetCurrentPage();
            ASSERT_FALSE(page->GetChildren().empty());
            wxWindow* field = page->GetChildren().front();
            wxHelpEvent help(wxEVT_HELP, field->GetId());
            help.SetEventObject(field);
            field->GetEventHandler()->ProcessEvent(help);
            sheet->EndModal(wxID_CANCEL);
            return;
        }
        if (auto* help = dynamic_cast<wxHtmlHelpDialog*>(dialog)) {
            // Over the modal sheet the book comes up in a modal dialog.
            wxHtmlWindow* html = help->GetHelpWindow() ? help->GetHelpWindow()->GetHtmlWindow() : nullptr;
            boxes.push_back("sheet:" + (html ? html->GetOpenedPage().utf8_string() : std::string()));
            help->Close();
            return;
        }
        boxes.push_back(dialog->GetTitle().utf8_string());
        dialog->EndModal(wxID_CANCEL);
    });
    Editor().OnCommand(57671);
    EXPECT_TRUE(EndsWith(ShownHelpPage(), "view_explorer.html")) << ShownHelpPage();
    ASSERT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
    ASSERT_NE(HelpController(), nullptr);
    ASSERT_NE(HelpController()->GetFrame(), nullptr);
    vork::gui::wx::testing::saveScreenshot(HelpController()->GetFrame(), "program_help_explorer");

    VSgbDatabaseDocument* document = Editor().GetFirstDocument();
    VSgbViewMessage view(*MessageNamed(*document, "MOTOR_CMD"), *document, 30);
    view.EditProperties();
    ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
    EXPECT_TRUE(EndsWith(boxes.front(), "sheet_message.html")) << boxes.front();

    // The contents: a page per menu, view and sheet, each of which opens.
    const wxHtmlHelpDataItems& contents = HelpController()->GetHelpWindow()->GetData()->GetContentsArray();
    std::set<std::string> pages;
    for (std::size_t i = 0; i < contents.size(); ++i) {
        const std::string page = contents[i].page.utf8_string();
        SCOPED_TRACE(page);
        pages.insert(page);
        EXPECT_TRUE(ShowHelpPage(Editor().m_pszHelpFilePath, page));
        EXPECT_TRUE(EndsWith(ShownHelpPage(), page)) << ShownHelpPage();
    }
    for (const char* page : { "menu_file.html", "menu_edit.html", "menu_view.html", "menu_options.html",
             "menu_window.html", "menu_help.html", "view_explorer.html", "view_object_list.html",
             "view_difference_list.html", "view_consistency_check.html", "view_communication_matrix.html",
             "view_j1939_matrix.html", "sheet_message.html", "sheet_signal.html", "sheet_network.html",
             "sheet_node.html", "sheet_settings.html" })
        EXPECT_EQ(pages.count(page), 1u) << page;
    EXPECT_EQ(AssertionBoxes(answerer), 0);
}

// A help request that names a book of its own (a plug-in's) opens that book, not the editor's; a
// book that cannot be read is one box.
TEST_F(ProgramTest, AHelpRequestNamingItsOwnBookOpensThatBook)
{
    ASSERT_TRUE(Start({ CopyOfSample("cantools/socialledge.dbc").string() }));
    const fs::path folder = qor::testing::scratchFolder();
    const fs::path own = folder / "own_plugin.htb";
    fs::copy_file(Editor().m_pszHelpFilePath, own);
    std::vector<std::string> texts;
    DialogAnswerer answerer("program_own_help_book", [&](wxDialog* dialog) {
        texts.push_back(LabelTexts(*dialog));
        vork::gui::wx::testing::escapeOrEnd(dialog, wxID_OK);
    });
    ShowHelp(own.string(), 0);
    EXPECT_NE(ShownHelpPage().find("own_plugin.htb"), std::string::npos) << ShownHelpPage();
    EXPECT_TRUE(texts.empty()) << ::testing::PrintToString(texts);
    ShowHelp((folder / "missing.htb").string(), 0);
    EXPECT_EQ(texts, (std::vector<std::string> { "Unable to start help." }));
    CloseHelp();
}

TEST_F(ProgramTest, TheDocumentTemplatesChecksFailAsTheEditorsAssertion)
{
    ASSERT_TRUE(Start({ CopyOfSample("cantools/socialledge.dbc").string() }));
    EXPECT_EQ(mfc::GetAssertHandler(), &AssertFailed);
    VSgbDocTemplate* explorer = Editor().GetExplDocTemplate();
    ASSERT_NE(explorer, nullptr);
    CDocumentHolder* only = explorer->GetOnlyDocument();
    ASSERT_NE(only, nullptr);
    std::string text;
    DialogAnswerer answerer("program_template_assertion", [&](wxDialog* box) {
        for (wxWindow* child : box->GetChildren())
            if (auto* label = dynamic_cast<wxStaticText*>(child))
                text += label->GetLabel().utf8_string() + "\n";
        clickButton(box, platform::ui::IDOK);
    });
    // A second document in the one-document template: the box, then OK abandons the call.
    bool okAnswered = false;
    try {
        explorer->AddDocument(only);
    } catch (const VSgbAssertException& assertion) {
        okAnswered = !assertion.quit;
    }
    EXPECT_TRUE(okAnswered);
    EXPECT_EQ(AssertionBoxes(answerer), 1);
    EXPECT_NE(text.find("File: Database/MultiViewDocTmpl\nLine: 95"), std::string::npos) << text;
    EXPECT_NE(text.find("Expression: m_pOnlyDoc == 0"), std::string::npos) << text;
    EXPECT_EQ(explorer->GetOnlyDocument(), only);
    EXPECT_NE(Editor().GetMainWin(), nullptr);
    // The program's exit takes its handler away again.
    Stop();
    EXPECT_EQ(mfc::GetAssertHandler(), nullptr);
}

/// A window whose painting fails the editor's assertion.
class FailingPaint : public wxFrame
{
public:
    FailingPaint()
        : wxFrame(nullptr, wxID_ANY, "failing paint", wxPoint(40, 40), wxSize(200, 120))
    {
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(this);
            ++paints;
            ++depth;
            deepest = std::max(deepest, depth);
            struct Leave
            {
                int& depth;
                ~Leave() { --depth; }
            } leave { depth };
            AssertFailed("painted", "tests\\FailingPaint", 7);
        });
    }
    /// Asks for three more paints and handles what they queue.
    void exposeThreeTimes()
    {
        for (int i = 0; i < 3; ++i) {
            Refresh();
            Update();
        }
        wxTheApp->ProcessPendingEvents();
    }
    int paints = 0;
    int depth = 0;
    int deepest = 0;
};

TEST_F(ProgramTest, AnAssertionWhilePaintingIsShownOnceAfterThePaintAndNotPaintedAgain)
{
    ASSERT_TRUE(Start({}));
    DialogAnswerer answerer("program_paint_assertion", [](wxDialog* box) { clickButton(box, platform::ui::IDOK); });
    auto* window = new FailingPaint;
    window->Show();
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return answerer.count() == 1; }, 20000)) << window->paints;
    EXPECT_EQ(answerer.titles().front(), "Sigbase++ Assertion");
    EXPECT_EQ(window->paints, 1);
    EXPECT_EQ(window->deepest, 1);
    // More exposures neither paint the window again nor show another box.
    window->exposeThreeTimes();
    EXPECT_EQ(window->paints, 1);
    EXPECT_EQ(answerer.count(), 1);
    // OK kept the program running.
    EXPECT_NE(Editor().GetMainWin(), nullptr);
    window->Destroy();
}

// A child of the window going away leaves the window blank: only the window's own end forgets it.
TEST_F(ProgramTest, AWindowWhosePaintFailedStaysBlankWhenAChildOfItGoes)
{
    ASSERT_TRUE(Start({}));
    DialogAnswerer answerer("program_paint_child", [](wxDialog* box) { clickButton(box, platform::ui::IDOK); });
    auto* window = new FailingPaint;
    auto* child = new wxPanel(window, wxID_ANY, wxPoint(0, 0), wxSize(10, 10));
    new wxPanel(window, wxID_ANY, wxPoint(20, 0), wxSize(10, 10));
    window->Show();
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return answerer.count() == 1; }, 20000)) << window->paints;
    ASSERT_EQ(window->paints, 1);
    child->Destroy();
    window->exposeThreeTimes();
    EXPECT_EQ(window->paints, 1);
    EXPECT_EQ(answerer.count(), 1);
    window->Destroy();
}

TEST_F(ProgramTest, OkAbandonsTheFailedHandlerAndTheDialogAroundItGoesOn)
{
    ASSERT_TRUE(Start({}));
    DialogAnswerer answerer("program_handler_assertion", [](wxDialog* box) {
        if (box->GetTitle() == "Sigbase++ Assertion")
            clickButton(box, platform::ui::IDOK);
    });
    wxDialog dialog(nullptr, wxID_ANY, "Pages");
    auto* book = new wxNotebook(&dialog, wxID_ANY);
    // pages with room for the book's tabs: fitted to empty pages, the dialog would be narrower than
    // the tab strip
    for (const char* title : { "One", "Two" }) {
        auto* page = new wxPanel(book);
        page->SetMinSize(page->FromDIP(wxSize(240, 80)));
        book->AddPage(page, title);
    }
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(book, 1, wxEXPAND);
    dialog.SetSizerAndFit(sizer);
    // The book reports its page change outside the toolkit's guarded dispatch.
    book->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [](wxBookCtrlEvent&) { AssertFailed("page", "tests\\Pages", 3); });
    bool stillModal = false;
    bool escaped = false;
    dialog.CallAfter([&] {
        try {
            book->SetSelection(1);
        } catch (...) {
            escaped = true;
        }
        stillModal = dialog.IsModal();
        dialog.EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_FALSE(escaped);
    EXPECT_TRUE(stillModal);
    EXPECT_EQ(std::count(answerer.titles().begin(), answerer.titles().end(), "Sigbase++ Assertion"), 1);
}

TEST_F(ProgramTest, CancelKeepsTheUnsavedDatabaseAndEndsThroughTheCrashReporter)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The folder is shared with the death test's child, which runs this test again.
    const fs::path shared = SharedWithDeathTest("cancel");
    const fs::path dbc = shared / "socialledge.dbc";
    const std::string original = qor::testing::readFile(QOR_SHARED_TESTDATA "/dbc/cantools/socialledge.dbc");
    EXPECT_EXIT(
        {
            // The program's settings, and with them its crash reports, in the shared folder.
            ::setenv("XDG_DATA_HOME", (shared / "data").c_str(), 1);
            qor::testing::writeFile(dbc, original);
            if (!Start({ dbc.string() }))
                std::exit(3);
            VSgbDatabaseDocument* document = Editor().GetFirstDocument();
            if (!document || !SetSignalFactor(*document, "MOTOR_CMD_steer", "0.25") || !document->IsModified())
                std::exit(4);
            DialogAnswerer answerer("program_assertion_cancel", [](wxDialog* box) {
                clickButton(box, platform::ui::IDCANCEL);
            });
            wxTheApp->CallAfter([] { AssertFailed("cancelled", "tests\\Cancel", 9); });
            qor::testing::pumpUntil([] { return false; }, 60000);
            std::exit(5);
        },
        ::testing::KilledBySignal(SIGABRT), "");
    // The file is as it was, nothing is written beside it; the kept work holds the change.
    EXPECT_EQ(qor::testing::readFile(dbc), original);
    EXPECT_FALSE(fs::exists(shared / "socialledge.bak"));
    const std::vector<platform::files::KeptPiece> pieces
        = platform::files::KeptWorkFolder(shared / "data" / "Korvid" / "Sigbase++ 3.1" / "Kept work").piecesOf(dbc);
    ASSERT_EQ(pieces.size(), 1u);
    const fs::path backup = pieces[0].copy;
    const std::string kept = qor::testing::readFile(backup);
    EXPECT_NE(kept.find("MOTOR_CMD_steer : 0|4@1- (0.25,-5)"), std::string::npos) << kept;
    // The crash reporter wrote its report, naming the backup, and copied the backup beside it.
    const fs::path reports = shared / "data" / "Korvid" / "Sigbase++ 3.1" / "CrashReports";
    std::string report;
    fs::path reportFolder;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(reports))
        if (entry.path().filename() == "crash.txt") {
            report = qor::testing::readFile(entry.path());
            reportFolder = entry.path().parent_path();
        }
    EXPECT_NE(report.find("Sigbase++"), std::string::npos) << report;
    EXPECT_NE(report.find("File: " + backup.string() + " (Unsaved database)"), std::string::npos) << report;
    ASSERT_FALSE(reportFolder.empty());
    const fs::path copied = reportFolder / backup.filename();
    ASSERT_TRUE(fs::exists(copied)) << copied;
    EXPECT_EQ(qor::testing::readFile(copied), kept);
}

// The new database's file is asked in the toolkit's own dialog: the chosen file comes back on OK,
// nothing on Cancel.
TEST_F(ProgramTest, TheNewDatabaseFileIsAskedInTheToolkitsDialog)
{
    ASSERT_TRUE(Start({}));
    const fs::path folder = qor::testing::scratchFolder() / "chosen";
    fs::create_directories(folder);
    const std::string file = (folder / "Fresh.dbc").string();
    for (const bool accept : { true, false }) {
        SCOPED_TRACE(accept ? "OK" : "Cancel");
        int asked = 0;
        DialogAnswerer answerer("program_new_database_file", [&](wxDialog* dialog) {
            if (auto* files = dynamic_cast<wxFileDialog*>(dialog)) {
                ++asked;
                files->SetPath(wxString::FromUTF8(file));
                qor::testing::pumpUntil([&] { return files->GetPath().utf8_string() == file; }, 5000);
            }
            dialog->EndModal(accept ? wxID_OK : wxID_CANCEL);
        });
        std::string path;
        EXPECT_EQ(PromptNewDatabaseFile(path), accept);
        EXPECT_EQ(path, accept ? file : std::string());
        EXPECT_EQ(asked, 1);
    }
}

// The database to open is asked in the toolkit's dialog: OK gives the file and a cleared read-only
// box, Cancel nothing.
TEST_F(ProgramTest, TheDatabaseToOpenIsAskedInTheToolkitsDialog)
{
    ASSERT_TRUE(Start({}));
    const fs::path file = CopyOfSample("cantools/socialledge.dbc");
    for (const bool accept : { true, false }) {
        SCOPED_TRACE(accept ? "OK" : "Cancel");
        int asked = 0;
        DialogAnswerer answerer("program_open_database_file", [&](wxDialog* dialog) {
            if (auto* files = dynamic_cast<wxFileDialog*>(dialog)) {
                ++asked;
                files->SetPath(wxString::FromUTF8(file.string()));
                qor::testing::pumpUntil([&] { return files->GetPath().utf8_string() == file.string(); }, 5000);
            }
            dialog->EndModal(accept ? wxID_OK : wxID_CANCEL);
        });
        std::string path;
        bool readOnly = true;
        EXPECT_EQ(PromptDatabaseFile(path, readOnly), accept);
        EXPECT_EQ(path, accept ? file.string() : std::string());
        EXPECT_EQ(readOnly, !accept);
        EXPECT_EQ(asked, 1);
    }
}

// A CSV question offers the separators below the file list, starting at the one given; the one
// chosen there comes back also when the question is cancelled.
TEST_F(ProgramTest, TheCsvQuestionOffersItsSeparatorsBelowTheFileList)
{
    ASSERT_TRUE(Start({}));
    std::vector<std::string> offered;
    std::string shown;
    DialogAnswerer answerer("program_csv_separator", [&](wxDialog* dialog) {
        if (auto* files = dynamic_cast<wxFileDialog*>(dialog)) {
            wxWindow* extra = files->GetExtraControl();
            auto* box = extra ? dynamic_cast<wxComboBox*>(extra->FindWindow(1416)) : nullptr;
            if (box) {
                for (unsigned i = 0; i < box->GetCount(); ++i)
                    offered.push_back(box->GetString(i).utf8_string());
                shown = box->GetValue().utf8_string();
                box->SetValue("Tab");
            }
        }
        dialog->EndModal(wxID_CANCEL);
    });
    std::string separator = ",";
    VSgbFileDialog request;
    request.open = false;
    request.title = "Export";
    request.filters = { { "CSV files (*.csv)", "*.csv" } };
    request.path = "ObjectList.csv";
    request.separator = &separator;
    EXPECT_FALSE(ShowFileDialog(request));
    EXPECT_EQ(offered, (std::vector<std::string> { ";", ",", "Tab" }));
    EXPECT_EQ(shown, ",");
    EXPECT_EQ(separator, "Tab");
}

// A file question shows its filters whole (blanks taken out of the patterns), the filter asked for
// (kept within the list), the overwrite question only when saving and the existence check only when
// opening; the filter chosen comes back counted from 1.
TEST_F(ProgramTest, AFileQuestionShowsItsFiltersAndChecksAsAsked)
{
    ASSERT_TRUE(Start({}));
    const fs::path folder = qor::testing::scratchFolder() / "filters";
    fs::create_directories(folder);
    const std::string file = (folder / "list.txt").string();
    qor::testing::writeFile(file, "");
    struct Case
    {
        const char* name;
        bool open;
        unsigned flags;
        int filterIndex;
        int shownIndex;
        bool overwrite;
        bool mustExist;
        int choose;
    };
    const Case cases[] = {
        { "save with both checks", false, OFN_OVERWRITEPROMPT | OFN_FILEMUSTEXIST, 2, 1, true, false, 0 },
        { "open with both checks", true, OFN_OVERWRITEPROMPT | OFN_FILEMUSTEXIST, 1, 0, false, true, 2 },
        { "save without checks", false, 0, 3, 2, false, false, 1 },
        { "open without checks", true, OFN_HIDEREADONLY, 0, 0, false, false, 0 },
        { "an index past the list", false, OFN_OVERWRITEPROMPT, 9, 2, true, false, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        struct Seen
        {
            std::string wildcard;
            int index = -1;
            bool overwrite = false;
            bool mustExist = false;
        } seen;
        int chosenShown = -1;
        DialogAnswerer answerer("program_file_question", [&](wxDialog* dialog) {
            auto* files = dynamic_cast<wxFileDialog*>(dialog);
            if (!files) {
                dialog->EndModal(wxID_CANCEL);
                return;
            }
            seen = { files->GetWildcard().utf8_string(), files->GetFilterIndex(), files->HasFdFlag(wxFD_OVERWRITE_PROMPT),
                files->HasFdFlag(wxFD_FILE_MUST_EXIST) };
            files->SetPath(wxString::FromUTF8(file));
            qor::testing::pumpUntil([&] { return files->GetPath().utf8_string() == file; }, 5000);
            files->SetFilterIndex(c.choose);
            qor::testing::pumpUntil([&] { return files->GetFilterIndex() == c.choose; }, 5000);
            chosenShown = files->GetFilterIndex();
            files->EndModal(wxID_OK);
        });
        VSgbFileDialog request;
        request.open = c.open;
        request.title = "List";
        request.filters = { { "Text (*.txt, *.log)", "*.txt; *.log" }, { "CSV (*.csv)", " *.csv" },
            { "All Files (*.*)", "*.*" } };
        request.filterIndex = c.filterIndex;
        request.flags = c.flags;
        request.path = "list.txt";
        ASSERT_TRUE(ShowFileDialog(request));
        EXPECT_EQ(seen.wildcard, "Text (*.txt, *.log)|*.txt;*.log|CSV (*.csv)|*.csv|All Files (*.*)|*.*");
        EXPECT_EQ(seen.index, c.shownIndex);
        EXPECT_EQ(seen.overwrite, c.overwrite);
        EXPECT_EQ(seen.mustExist, c.mustExist);
        EXPECT_EQ(chosenShown, c.choose);
        EXPECT_EQ(request.filterIndex, c.choose + 1);
        EXPECT_EQ(request.path, file);
    }
}

// The boxes below the file list keep their margins: the read-only box and the separator choice
// each stand 4 pixels in from every edge, the choice 8 pixels right of its label.
TEST_F(ProgramTest, TheBoxesBelowTheFileListKeepTheirMargins)
{
    ASSERT_TRUE(Start({}));
    struct Measured
    {
        wxRect first;
        wxRect second;
        wxSize best;
    };
    const auto measure = [](wxWindow* extra) {
        Measured m;
        if (!extra || extra->GetChildren().empty())
            return m;
        const wxWindowList& children = extra->GetChildren();
        m.first = children.front()->GetRect();
        if (children.size() > 1)
            m.second = children[1]->GetRect();
        m.best = extra->GetBestSize();
        return m;
    };
    Measured readOnly;
    {
        DialogAnswerer answerer("program_read_only_box", [&](wxDialog* dialog) {
            if (auto* files = dynamic_cast<wxFileDialog*>(dialog))
                readOnly = measure(files->GetExtraControl());
            dialog->EndModal(wxID_CANCEL);
        });
        std::string path;
        bool flag = false;
        EXPECT_FALSE(PromptDatabaseFile(path, flag));
    }
    EXPECT_EQ(readOnly.first.GetPosition(), wxPoint(4, 4));
    EXPECT_GT(readOnly.first.width, 0);
    EXPECT_EQ(readOnly.best, readOnly.first.GetSize() + wxSize(8, 8));

    Measured separator;
    {
        DialogAnswerer answerer("program_separator_box", [&](wxDialog* dialog) {
            if (auto* files = dynamic_cast<wxFileDialog*>(dialog))
                separator = measure(files->GetExtraControl());
            dialog->EndModal(wxID_CANCEL);
        });
        std::string chosen = ";";
        VSgbFileDialog request;
        request.open = false;
        request.filters = { { "CSV files (*.csv)", "*.csv" } };
        request.separator = &chosen;
        EXPECT_FALSE(ShowFileDialog(request));
    }
    EXPECT_EQ(separator.first.x, 4);
    EXPECT_GT(separator.first.width, 0);
    EXPECT_EQ(separator.second.GetPosition(), wxPoint(separator.first.GetRight() + 1 + 8, 4));
    EXPECT_EQ(separator.best,
        wxSize(separator.second.GetRight() + 1 + 4, std::max(separator.first.height, separator.second.height) + 8));
}

} // namespace
} // namespace editor
