// The editor program on real windows: start-up from the command line and the settings, the main
// window's menus, title and panes, the templates' one-database rule and the About window.
#include "editor/app/about_window.h"
#include "editor/app/diff_frame.h"
#include "editor/app/doc_templates.h"
#include "editor/app/help_book.h"
#include "vork/widgets/help_book_layout.h"
#include "editor/app/open_comparison.h"
#include "editor/app/tool_icons.h"
#include "editor/app/editor_app.h"
#include "editor/app/main_win.h"
#include "editor/app/matrix_frames.h"
#include "editor/checkview/gui/check_view.h"
#include "editor/explorer/gui/internal/explorer_panes.h"
#include "editor/matrix/com_matrix_view.h"
#include "editor/options/options_sheet.h"
#include "editor/matrix/j1939_matrix_view.h"
#include "editor/matrix/tests/j1939_fixture.h"
#include "editor/compare/gui/diff_list_view.h"
#include "editor/compare/gui/info_pane.h"
#include "editor/filters/filter.h"

#include "editor/adapters/message_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/document/export_objects.h"
#include "editor/document/export_prompts.h"
#include "editor/document/sgb_document.h"
#include "editor/document/kept_databases.h"
#include "editor/utilities/filename_util.h"
#include "editor/settings/editor_settings.h"
#include "editor/profile/profile.h"
#include "editor/shell/assertion.h"
#include "editor/shell/settings.h"
#include "editor/tests/table_reader.h"
#include "editor/tests/test_provider.h"
#include "mfc/menu_resource.h"
#include "platform/files/atomic_save.h"
#include "platform/files/kept_work.h"
#include "editor/gui/editor_lists.h"
#include "editor/gui/object_status_dialog.h"
#include "editor/compare/gui/export_diff_dialog.h"
#include "editor/tooldialogs/busload_dialogs.h"
#include "editor/options/template_dialog.h"
#include "editor/sheets/columns_dialog.h"
#include "editor/userinfo/column_manager.h"
#include "editor/netsheets/network_selection_dialog.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/network_views.h"
#include "editor/explorer/explorer_commands.h"

#include "platform/com/bstr.h"
#include "platform/ui/scripted_ui.h"
#include "testing/layout_table.h"
#include "testing/testsupport.h"
#include "editor/netsheets/network_selection_dialog.h"
#include "vork/gui/dialog.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"
#include "editor/app/tests/window_state_hint.h"

#include "platform/registry/registry.h"
#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpdlg.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <tuple>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace editor {
namespace {

namespace fs = std::filesystem;
using vork::gui::wx::testing::DialogAnswerer;
using vork::gui::wx::testing::saveScreenshot;

constexpr char kCarDbc[] = "VERSION \"\"\nNS_ :\nBS_:\nBU_: Engine Dash\n"
                           "BO_ 100 EngineData: 8 Engine\n SG_ Speed : 0|16@1+ (1,0) [0|65535] \"km/h\" Dash\n"
                           "BO_ 200 DashData: 2 Dash\n SG_ Lamp : 0|1@1+ (1,0) [0|1] \"\" Engine\n";

constexpr char kMuxDbc[] = "VERSION \"\"\nNS_ :\nBS_:\nBU_: N1\n"
                           "BO_ 100 Mux: 8 N1\n SG_ Sel M : 0|8@1+ (1,0) [0|255] \"\" N1\n"
                           " SG_ Sub m1M : 8|8@1+ (1,0) [0|255] \"\" N1\n"
                           " SG_ Deep m2 : 16|8@1+ (1,0) [0|255] \"\" N1\n"
                           "SG_MUL_VAL_ 100 Sub Sel 1-1;\nSG_MUL_VAL_ 100 Deep Sub 2-2;\n";

template <typename T> T* FindChild(wxWindow* window)
{
    if (auto* found = dynamic_cast<T*>(window))
        return found;
    for (wxWindow* child : window->GetChildren())
        if (T* found = FindChild<T>(child))
            return found;
    return nullptr;
}

template <typename T> void CollectChildren(wxWindow* window, std::vector<T*>& out)
{
    if (auto* found = dynamic_cast<T*>(window))
        out.push_back(found);
    for (wxWindow* child : window->GetChildren())
        CollectChildren<T>(child, out);
}

/// The check views open in the main window, in window order.
std::vector<VSgbValidationResultListView*> CheckViewsOf(wxWindow* main)
{
    std::vector<VSgbValidationResultListView*> views;
    CollectChildren<VSgbValidationResultListView>(main, views);
    return views;
}

wxTreeItemId TopItemNamed(wxTreeCtrl& tree, const std::string& text)
{
    wxTreeItemIdValue cookie;
    const wxTreeItemId root = tree.GetRootItem();
    if (!root.IsOk())
        return {};
    for (wxTreeItemId item = tree.GetFirstChild(root, cookie); item.IsOk(); item = tree.GetNextChild(root, cookie))
        if (tree.GetItemText(item).utf8_string() == text)
            return item;
    return {};
}

wxTreeItemId ChildNamed(wxTreeCtrl& tree, wxTreeItemId parent, const std::string& text)
{
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree.GetFirstChild(parent, cookie); item.IsOk(); item = tree.GetNextChild(parent, cookie))
        if (tree.GetItemText(item).utf8_string().rfind(text, 0) == 0)
            return item;
    return {};
}

std::string WriteFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

class EditorAppTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(testing::RegisterSigbaseProvider(), platform::com::S_OK);
        testing::RegisterTestTablesProvider();
        root = qor::testing::scratchFolder() / "install";
        programPath = (root / "bin" / "Sigbase").string();
        fs::create_directories(root / "bin");
        // The profile outlives a test: what an earlier one left open or wide must not carry over.
        WriteAppProfileString("Explorer", "TreeState", "");
        WriteAppProfileInt("Explorer", "Splitterwidth", 200);
    }
    void TearDown() override { Stop(); }

    static void ForgetProfileSection(const std::wstring& section)
    {
        platform::registry::deleteTree(
            platform::registry::HKEY_CURRENT_USER, L"Software\\Korvid\\Sigbase++\\" + section);
    }

    bool Start(std::vector<std::string> arguments = {})
    {
        app = std::make_unique<VSgbEditorApp>();
        arguments.insert(arguments.begin(), programPath);
        app->SetArguments(arguments);
        app->programPathOverride = programPath;
        app->promptDatabaseFile = [this](std::string& path, bool& readOnly) {
            if (prompted.empty())
                return false;
            path = prompted;
            readOnly = promptedReadOnly;
            return true;
        };
        return app->InitInstance();
    }
    /// Closes the main window as the user does, then the exit of the program.
    void Stop()
    {
        if (!app)
            return;
        if (app->m_pMainWnd)
            app->m_pMainWnd->Close(true);
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        app->ExitInstance();
        app.reset();
    }
    VSgbMainWin* Main() const { return app->GetMainWin(); }
    std::string Dbc(const std::string& name, const std::string& text = kCarDbc)
    {
        return WriteFile(qor::testing::scratchFolder() / name, text);
    }
    /// A database through the suite's provider over the file: it cannot save; vehicles when asked.
    CDocumentHolder* OpenUnsavable(const std::string& path, bool vehicleTable)
    {
        testing::TestTableContent content;
        content.overDbc = true;
        if (vehicleTable)
            content.vehicles = {};
        testing::SetTestTableContent(path, content);
        VSgbDataSourceDesc description;
        description.clsid = testing::CLSID_TestTables;
        description.dataSourceName = platform::com::Variant(std::u16string_view(platform::com::Utf16FromUtf8(path)));
        return app->OpenDataSource(description, false);
    }
    wxMenu* FileMenu() const
    {
        wxMenuBar* bar = Main()->GetCurrentMenuBar();
        return bar ? bar->GetMenu(0) : nullptr;
    }

    platform::ui::ScriptedUi ui;
    fs::path root;
    std::string programPath;
    std::string prompted;
    bool promptedReadOnly = false;
    std::unique_ptr<VSgbEditorApp> app;
};

TEST_F(EditorAppTest, CommandLineDecidesWhatOpens)
{
    const std::string file = Dbc("car.dbc");
    const std::string folder = (qor::testing::scratchFolder() / "databases").string();
    fs::create_directories(folder);
    struct Case
    {
        const char* name;
        std::vector<std::string> arguments;
        bool starts;
        bool opens;
        std::string lastOpenDir;
    };
    const Case cases[] = {
        { "a folder opens nothing", { folder }, true, false, folder },
        { "a file opens and is remembered", { file }, true, true, file },
        { "nothing to open", {}, true, false, "" },
        { "registration ends at once", { file, "-RegServer" }, false, false, "" },
        { "unregistration too", { "/UnregServer" }, false, false, "" },
        { "a missing file is reported and the start goes on", { "/no/such.dbc" }, true, false, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetLastFileOpenDir("");
        ASSERT_EQ(Start(c.arguments), c.starts);
        EXPECT_EQ(GetLastFileOpenDir(), c.lastOpenDir);
        if (c.starts) {
            ASSERT_NE(Main(), nullptr);
            EXPECT_EQ(app->GetFirstDocument() != nullptr, c.opens);
        } else {
            EXPECT_EQ(Main(), nullptr); // no window was made
        }
        Stop();
    }
}

// A registration switch ends the start; its status (the program's exit code) is 0 when the registry
// was written and 1 when it could not be; a start without a switch has none.
TEST_F(EditorAppTest, RegistrationStatusTellsWhetherTheRegistryWasWritten)
{
    namespace fault = platform::files::fault;
    struct Case
    {
        const char* name;
        const char* argument;
        bool failFirstWrite;
        std::optional<int> status;
    };
    const Case cases[] = {
        { "registered", "-RegServer", false, 0 },
        { "registration not written", "-RegServer", true, 1 },
        { "registered again", "/RegServer", false, 0 },
        { "unregistration not written", "-UnregServer", true, 1 },
        { "unregistered", "/UnregServer", false, 0 },
        { "no switch", nullptr, false, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fault::reset();
        if (c.failFirstWrite)
            fault::failAt(1);
        const bool started = Start(c.argument ? std::vector<std::string> { c.argument } : std::vector<std::string> {});
        const int steps = fault::steps();
        fault::reset();
        EXPECT_EQ(started, !c.argument);
        if (c.argument)
            EXPECT_GE(steps, 1) << "the registry was written to";
        EXPECT_EQ(app->RegistrationStatus(), c.status);
        Stop();
    }
}

TEST_F(EditorAppTest, AFileArgumentOpensOneExplorer)
{
    const std::string file = Dbc("car.dbc");
    ASSERT_TRUE(Start({ file }));
    VSgbDatabaseDocument* document = app->GetFirstDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetDatabase().GetMessageList().size(), 2u);
    auto* frame = dynamic_cast<VSgbExplFrame*>(Main()->MDIGetActive());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTitle(), "Overall View");
    EXPECT_EQ(app->GetExplDocTemplate()->GetDocuments().size(), 1u);
    EXPECT_TRUE(app->GetListDocTemplate()->GetDocuments().empty());
    frame->SetListCaption("Messages");
    EXPECT_EQ(frame->GetListCaption(), "Messages");
    wxTheApp->ProcessIdle();
    saveScreenshot(Main(), "sigbase_main_window");
    saveScreenshot(frame, "sigbase_explorer");
}

// The explorer is built once, at the frame's first initial update: another update of the same frame
// keeps the window it has, the program's own explorer as well as a plain window of another maker.
TEST_F(EditorAppTest, AnotherInitialUpdateKeepsTheExplorerWindow)
{
    struct Case
    {
        const char* name;
        bool ownExplorer;
    };
    const Case cases[] = {
        { "the program's explorer", true },
        { "a maker's plain window without children", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int made = 0;
        if (!c.ownExplorer)
            SetExplorerWindowMaker([&made](wxWindow* parent, VSgbDatabaseDocument&, std::function<void(const std::string&)>) {
                ++made;
                return new wxWindow(parent, wxID_ANY);
            });
        ASSERT_TRUE(Start({ Dbc("car.dbc") }));
        CDocumentHolder* holder = app->GetFirstDocumentHolder();
        auto* frame = dynamic_cast<VSgbExplFrame*>(Main()->MDIGetActive());
        ASSERT_NE(holder, nullptr);
        ASSERT_NE(frame, nullptr);
        wxWindow* explorer = frame->GetExplorerWindow();
        ASSERT_NE(explorer, nullptr);
        EXPECT_EQ(explorer->GetChildren().empty(), !c.ownExplorer);
        EXPECT_EQ(made, c.ownExplorer ? 0 : 1);
        const std::size_t children = frame->GetChildren().size();
        app->GetExplDocTemplate()->InitialUpdateFrame(frame, holder, true);
        wxTheApp->ProcessPendingEvents();
        EXPECT_EQ(frame->GetExplorerWindow(), explorer);
        EXPECT_EQ(frame->GetChildren().size(), children);
        EXPECT_EQ(made, c.ownExplorer ? 0 : 1);
        Stop();
        SetExplorerWindowMaker({});
    }
}

TEST_F(EditorAppTest, ReadOnlyFilesOpenReadOnlyThroughOpen)
{
    const std::string file = Dbc("locked.dbc");
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string writable = Dbc("open.dbc");
    ASSERT_TRUE(Start());
    struct Case
    {
        const char* name;
        std::string path;
        bool box;
        bool readOnly;
    };
    const Case cases[] = {
        { "read-only file, box cleared", file, false, true },
        { "writable file, box cleared", writable, false, false },
        { "writable file, box ticked", writable, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompted = c.path;
        promptedReadOnly = c.box;
        app->OnCommand(57601);
        VSgbDatabaseDocument* document = app->GetFirstDocument();
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(document->IsReadOnly(), c.readOnly);
        EXPECT_EQ(GetLastFileOpenDir(), c.path);
    }
    // A cancelled question opens nothing new.
    VSgbDatabaseDocument* before = app->GetFirstDocument();
    prompted.clear();
    app->OnCommand(57601);
    EXPECT_EQ(app->GetFirstDocument(), before);
    // A file of a type no provider serves is reported as such, in one box; the open database stays.
    prompted = Dbc("notes.txt", "hello");
    ui.clear();
    app->OnCommand(57601);
    const auto texts = ui.texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts.back(), "'" + prompted + "' cannot be opened:\nits file type .txt is not one that Sigbase++ "
                            "opens: Sigbase++ opens .dbc files.");
    EXPECT_EQ(app->GetFirstDocument(), before);
}

// File > Open of a file the reader refuses, or whose save question is cancelled: the open database
// stays open with its changes, and only the refusal is told (nothing after a Cancel).
TEST_F(EditorAppTest, AFailedOrCancelledOpenKeepsTheOpenDatabase)
{
    const std::string first = Dbc("first.dbc");
    ASSERT_TRUE(Start({ first }));
    CDocumentHolder* holder = app->GetFirstDocumentHolder();
    ASSERT_NE(holder, nullptr);
    const std::string broken = Dbc("broken.dbc", "VERSION \"\"\n\nBS_:\n\nBU_: A\nBO_ x\n");
    const std::string good = Dbc("second.dbc");
    const std::string noType = Dbc("notes", "hello");
    const struct
    {
        const char* name;
        std::string path;
        bool modified;
        std::vector<int> answers;
        std::vector<std::string> says; ///< a part of each box, in order
    } cases[] = {
        { "a refused file, unmodified", broken, false, {}, { "'" + broken + "' cannot be opened!" } },
        { "a refused file, changes kept by No", broken, true, { platform::ui::IDNO },
            { "Save changes to", "'" + broken + "' cannot be opened!" } },
        // Refused before the question.
        { "a name without a file type", noType, true, {},
            { "'" + noType + "' cannot be opened:\nits name has no file type: Sigbase++ opens .dbc files." } },
        { "Cancel in the save question", good, true, { platform::ui::IDCANCEL }, { "Save changes to" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        holder->Modify(c.modified);
        ui.clear();
        for (int answer : c.answers)
            ui.answer(answer);
        prompted = c.path;
        app->OnCommand(57601);
        EXPECT_EQ(app->GetFirstDocumentHolder(), holder);
        EXPECT_EQ(app->GetFirstDocument()->GetPathName(), first);
        EXPECT_EQ(holder->IsModified(), c.modified);
        const std::vector<std::string> texts = ui.texts();
        ASSERT_EQ(texts.size(), c.says.size());
        for (std::size_t i = 0; i < texts.size(); ++i)
            EXPECT_NE(texts[i].find(c.says[i]), std::string::npos) << texts[i];
    }
    // A file that opens replaces it once it is open.
    holder->Modify(false);
    ui.clear();
    prompted = good;
    app->OnCommand(57601);
    ASSERT_NE(app->GetFirstDocument(), nullptr);
    EXPECT_EQ(app->GetFirstDocument()->GetPathName(), good);
    EXPECT_EQ(app->GetExplDocTemplate()->GetDocuments().size(), 1u);
    EXPECT_EQ(app->GetDocManager().GetDocumentsVector().size(), 1u);
    EXPECT_TRUE(ui.texts().empty());
}

// A file named relative to the folder the program runs in is listed by its absolute name: the list
// entry opens it from another folder too.
TEST_F(EditorAppTest, TheRecentFileListNamesFilesAbsolutely)
{
    const std::string file = Dbc("relative.dbc");
    const fs::path folder = fs::path(file).parent_path();
    ASSERT_TRUE(Start());
    const fs::path started = fs::current_path();
    fs::current_path(folder);
    CDocumentHolder* opened = app->OpenDatabaseFile("relative.dbc", false, true);
    fs::current_path(started);
    ASSERT_NE(opened, nullptr) << (ui.texts().empty() ? "" : ui.texts().front());
    ASSERT_NE(app->GetSettings().RecentFileList(), nullptr);
    const std::vector<std::string>& files = app->GetSettings().RecentFileList()->Files();
    ASSERT_FALSE(files.empty());
    EXPECT_EQ(files.front(), file);
    EXPECT_EQ(app->GetFirstDocument()->GetPathName(), file);
    // From another folder, File > 1 opens it again.
    const std::string other = Dbc("other.dbc");
    app->OpenDatabaseFile(other, false, true);
    ASSERT_EQ(app->GetFirstDocument()->GetPathName(), other);
    ui.clear();
    EXPECT_TRUE(app->OnCommand(57617));
    ASSERT_NE(app->GetFirstDocument(), nullptr);
    EXPECT_EQ(app->GetFirstDocument()->GetPathName(), file);
    EXPECT_TRUE(ui.texts().empty()) << ui.texts().front();
}

TEST_F(EditorAppTest, CountryChoosesHelpAndIsWrittenBack)
{
    struct Case
    {
        int country;
        bool helpFolder;
        std::string help;
        const char* written;
    };
    const Case cases[] = {
        { 49, true, (root / "Help49" / "Sigbase.htb").string(), "49" },
        { 49, false, (root / "bin" / "Sigbase49.htb").string(), "49" },
        { 7, false, (root / "bin" / "Sigbase07.htb").string(), "1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.help);
        std::string settingsFile;
        GetSettingsFile(settingsFile, programPath);
        WriteFile(settingsFile, "[Language]\nCountry=" + std::to_string(c.country) + "\n");
        fs::remove_all(root / "Help49");
        if (c.helpFolder)
            WriteFile(root / "Help49" / "Sigbase.htb", "help");
        ASSERT_TRUE(Start());
        EXPECT_EQ(app->m_pszHelpFilePath, c.help);
        EXPECT_EQ(app->m_eHelpType, CWinApp::afxHTMLHelp);
        Stop();
        std::ifstream in(settingsFile);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find(std::string("Country=") + c.written), std::string::npos) << text;
    }
}

TEST_F(EditorAppTest, CountryWithoutItsBookUsesTheDefaultBook)
{
    for (const int country : { 49, 81 }) {
        SCOPED_TRACE(country);
        std::string settingsFile;
        GetSettingsFile(settingsFile, programPath);
        WriteFile(settingsFile, "[Language]\nCountry=" + std::to_string(country) + "\n");
        WriteFile(root / "bin" / "Sigbase01.htb", "help");
        ASSERT_TRUE(Start());
        EXPECT_EQ(app->m_pszHelpFilePath, (root / "bin" / "Sigbase01.htb").string());
        Stop();
    }
}

// Installed, the program lies in lib/qor/sigbase and its books and template in share/qor/sigbase;
// in the build tree they lie beside it.
TEST_F(EditorAppTest, BooksAndTemplateComeFromTheInstalledDataFolder)
{
    const fs::path installed = root / "usr/lib/qor/sigbase";
    const fs::path data = root / "usr/share/qor/sigbase";
    fs::create_directories(installed);
    WriteFile(data / "Sigbase01.htb", "help");
    WriteFile(installed / "Sigbase01.htb", "not this one");
    programPath = (installed / "Sigbase").string();
    ASSERT_TRUE(Start());
    EXPECT_EQ(app->m_pszHelpFilePath, (data / "Sigbase01.htb").string());
    EXPECT_EQ(ProgramTemplatePath(1), (data / "ProgTemplate.dbc").string());
    Stop();
    // without the data folder: beside the program
    fs::remove_all(root / "usr/share");
    ASSERT_TRUE(Start());
    EXPECT_EQ(app->m_pszHelpFilePath, (installed / "Sigbase01.htb").string());
    EXPECT_EQ(ProgramTemplatePath(1), (installed / "ProgTemplate.dbc").string());
}

TEST_F(EditorAppTest, HelpWithoutItsFileIsReported)
{
    ASSERT_TRUE(Start());
    ui.clear();
    app->OnCommand(57671);
    ASSERT_EQ(ui.texts().size(), 1u);
    EXPECT_EQ(ui.texts()[0], "Unable to start help.");
}

// File > Exit asks the main window to close, as its close box does.
TEST_F(EditorAppTest, ExitAsksTheMainWindowToClose)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(Main(), nullptr);
    int asked = 0;
    Main()->Bind(wxEVT_CLOSE_WINDOW, [&asked](wxCloseEvent& event) {
        if (!event.CanVeto()) {
            event.Skip();
            return;
        }
        ++asked;
        event.Veto();
    });
    EXPECT_TRUE(app->OnCommand(57665));
    EXPECT_EQ(asked, 1);
    EXPECT_NE(app->m_pMainWnd, nullptr) << "the vetoed close keeps the window";
}

TEST_F(EditorAppTest, NumberFormatToggleAndAssertionCancel)
{
    WriteAppProfileInt("Settings", "NumberFormat", 0);
    ASSERT_TRUE(Start());
    EXPECT_EQ(GetNumberFormat(), 0);
    app->OnCommand(33579);
    EXPECT_EQ(GetNumberFormat(), 1);
    app->OnCommand(33579);
    EXPECT_EQ(GetNumberFormat(), 2);
    app->OnCommand(33579);
    EXPECT_EQ(GetNumberFormat(), 1);

    // OK in the assertion box goes on; Cancel ends without the exit, so nothing is saved.
    ui.answer(platform::ui::IDOK);
    try {
        AssertFailed("x", "test", 1);
    } catch (const VSgbAssertException& assertion) {
        EXPECT_TRUE(app->OnAssertionInLoop(assertion));
    }
    EXPECT_FALSE(app->EndsWithoutExit());
    ui.answer(platform::ui::IDCANCEL);
    try {
        AssertFailed("x", "test", 2);
    } catch (const VSgbAssertException& assertion) {
        EXPECT_FALSE(app->OnAssertionInLoop(assertion));
    }
    EXPECT_TRUE(app->EndsWithoutExit());
    if (app->m_pMainWnd)
        app->m_pMainWnd->Close(true);
    wxTheApp->ProcessIdle();
    EXPECT_EQ(app->OnToolkitExit(), 0);
    app.reset();
    EXPECT_EQ(GetAppProfileInt("Settings", "NumberFormat", -1), 0);

    // A normal exit saves it.
    ASSERT_TRUE(Start());
    app->OnCommand(33579);
    Stop();
    EXPECT_EQ(GetAppProfileInt("Settings", "NumberFormat", -1), 1);
}

TEST_F(EditorAppTest, SaveItemsFollowTheFirstDatabase)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(OpenUnsavable(Dbc("fixed.dbc"), false), nullptr);
    ASSERT_NE(FileMenu(), nullptr);
    Main()->OnInitMenuPopup(FileMenu());
    wxMenu* file = FileMenu();
    EXPECT_EQ(FindMenuItemById(*file, 57603), -1);
    EXPECT_EQ(FindMenuItemById(*file, 57604), -1);
    const int exportAt = FindMenuItemByText(*file, "&Export");
    ASSERT_GE(exportAt, 0);
    wxMenu* exports = file->FindItemByPosition(static_cast<std::size_t>(exportAt))->GetSubMenu();
    ASSERT_NE(exports, nullptr);
    const int messagesAt = FindMenuItemByText(*exports, "&Messages and Signals into DBC Database...");
    EXPECT_GE(messagesAt, 0);
    EXPECT_EQ(FindMenuItemById(*exports, 34267), messagesAt) << "the command the document exports them by";
    // Opening the menu again offers the export once.
    const std::size_t count = exports->GetMenuItemCount();
    Main()->OnInitMenuPopup(FileMenu());
    EXPECT_EQ(exports->GetMenuItemCount(), count);

    // A savable database brings them back, in their places.
    ASSERT_NE(app->OpenDatabaseFile(Dbc("free.dbc"), false, true), nullptr);
    Main()->OnInitMenuPopup(FileMenu());
    file = FileMenu();
    EXPECT_EQ(FindMenuItemById(*file, 57603), 2);
    EXPECT_EQ(FindMenuItemById(*file, 57604), 3);
}

// File > Save writes the active database into its file, which reads back with the change.
TEST_F(EditorAppTest, SaveWritesTheActiveDatabaseIntoItsFile)
{
    const std::string file = Dbc("saved.dbc");
    ASSERT_TRUE(Start({ file }));
    VSgbDatabaseDocument* document = app->GetFirstDocument();
    ASSERT_NE(document, nullptr);
    VMessageAd* message = document->GetDatabase().FindMessage("DashData");
    ASSERT_NE(message, nullptr);
    VMessageAd renamed(*message);
    ASSERT_LT(renamed.SetName("Cluster").Type(), 120);
    ASSERT_LT(document->AssignObject(*message, renamed, nullptr).Type(), 120);
    ASSERT_TRUE(document->IsModified());
    EXPECT_EQ(qor::testing::readFile(file).find("Cluster"), std::string::npos);
    EXPECT_TRUE(app->OnCommand(57603));
    EXPECT_FALSE(document->IsModified());
    const std::string saved = qor::testing::readFile(file);
    EXPECT_NE(saved.find("BO_ 200 Cluster: 2 Dash"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("DashData"), std::string::npos) << saved;
    EXPECT_NE(saved.find("BO_ 100 EngineData: 8 Engine"), std::string::npos) << saved;
}

// A database opened read-only loses Save and Save As from its File menu; saved under another name it
// is writable, and the same menu gets them back in their places.
TEST_F(EditorAppTest, SaveItemsReturnToTheMenuOnceTheReadOnlyDatabaseIsSavedAs)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(app->OpenDatabaseFile(Dbc("locked.dbc"), true, false), nullptr);
    ASSERT_TRUE(app->GetFirstDocument()->IsReadOnly());
    wxMenu* file = FileMenu();
    ASSERT_NE(file, nullptr);
    Main()->OnInitMenuPopup(file);
    EXPECT_EQ(FindMenuItemById(*file, 57603), -1);
    EXPECT_EQ(FindMenuItemById(*file, 57604), -1);
    const std::string target = (qor::testing::scratchFolder() / "unlocked.dbc").string();
    std::string proposed;
    SetFileDialogHandler([&](VSgbFileDialog& dialog) {
        proposed = dialog.path;
        dialog.path = target;
        return true;
    });
    // Another dialog's folder is remembered last: Save As starts at the open file all the same.
    WriteAppProfileString("Settings", "LastFileOpenDir", qor::testing::scratchFolder().string());
    const std::string open = app->GetFirstDocument()->GetPathName();
    const bool saved = app->GetFirstDocument()->OnFileSaveAs();
    SetFileDialogHandler({});
    EXPECT_EQ(proposed, open);
    EXPECT_EQ(fs::path(open).filename(), "locked.dbc");
    ASSERT_TRUE(saved);
    ASSERT_FALSE(app->GetFirstDocument()->IsReadOnly());
    ASSERT_EQ(FileMenu(), file);
    Main()->OnInitMenuPopup(file);
    EXPECT_EQ(FindMenuItemById(*file, 57603), 2);
    EXPECT_EQ(FindMenuItemById(*file, 57604), 3);
    EXPECT_EQ(file->FindItemByPosition(2)->GetItemLabel(), "&Save\tCtrl+S");
}

TEST_F(EditorAppTest, ReopeningThroughTheTemplateAsksToSaveTheFirst)
{
    ASSERT_TRUE(Start({ Dbc("first.dbc") }));
    CDocumentHolder* first = app->GetFirstDocumentHolder();
    ASSERT_NE(first, nullptr);
    first->Modify(true);
    ui.answer(platform::ui::IDCANCEL);
    EXPECT_EQ(app->OpenDatabaseFile(Dbc("second.dbc"), false, true), nullptr);
    EXPECT_EQ(app->GetFirstDocumentHolder(), first);
    EXPECT_NE(ui.texts().front().find("Save changes to"), std::string::npos);

    ui.clear();
    ui.answer(platform::ui::IDNO);
    CDocumentHolder* second = app->OpenDatabaseFile(Dbc("second.dbc"), false, true);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(app->GetFirstDocumentHolder(), second);
    EXPECT_EQ(app->GetExplDocTemplate()->GetDocuments().size(), 1u);
    EXPECT_EQ(app->GetDocManager().GetDocumentsVector().size(), 1u);
}

// Only a database with unsaved changes and a file of its own is kept, beside the file.
// The session's end keeps a modified database in a folder of its own below the settings folder,
// under the file's name: the file and a file of the user's named as a backup beside it stay as they
// were; an unmodified database is not kept.
TEST_F(EditorAppTest, BackupsAreWrittenForModifiedDatabasesOnly)
{
    const std::string file = Dbc("kept.dbc");
    const std::string original = qor::testing::readFile(file);
    const fs::path users = fs::path(file).replace_extension(".bak");
    WriteFile(users, "the user's notes\n");
    ASSERT_TRUE(Start({ file }));
    VSgbDatabaseDocument* document = app->GetFirstDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(app->KeepUnsavedDatabases().empty());
    EXPECT_TRUE(KeptDatabases().pieces().empty());

    document->SetModifiedFlag(true);
    const std::vector<std::string> kept = app->KeepUnsavedDatabases();
    ASSERT_EQ(kept.size(), 1u);
    const std::vector<platform::files::KeptPiece> pieces = KeptDatabases().piecesOf(file);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].copy.string(), kept[0]);
    EXPECT_EQ(pieces[0].copy.filename(), "kept.dbc");
    EXPECT_EQ(pieces[0].copy.parent_path().parent_path(), KeptDatabases().folder());
    EXPECT_NE(qor::testing::readFile(kept[0]).find("EngineData"), std::string::npos);
    EXPECT_EQ(qor::testing::readFile(file), original);
    EXPECT_EQ(qor::testing::readFile(users), "the user's notes\n");
    document->SetModifiedFlag(false);
    platform::files::KeptWorkFolder::discard(pieces[0]);
}

// The session's end while a dialog's run is under way (a sheet's OK pressed just before the end
// request, or the end cancelling it): the kept work is the database as it is once the run has
// returned to its caller, which applies what the OK took; it replaces the piece the end's start
// kept, and a Cancel that took every change back leaves no piece at all.
TEST_F(EditorAppTest, TheEndKeepsWhatADialogsCallerAppliesOnceItsRunHasReturned)
{
    const struct
    {
        const char* name;
        bool changedBefore; ///< DashData renamed Cluster before the dialog
        bool okFirst; ///< OK ends the run just before the end comes
        bool cancelTakesBack; ///< the caller undoes the change before at Cancel
        std::vector<std::string> kept; ///< the names the piece holds; none: no piece
        std::vector<std::string> notKept;
    } cases[] = {
        { "OK, nothing changed before", false, true, false, { "Qwilmotor", "DashData" }, { "EngineData" } },
        { "OK after a change", true, true, false, { "Qwilmotor", "Cluster" }, { "EngineData", "DashData" } },
        { "the end cancels", true, false, false, { "EngineData", "Cluster" }, { "Qwilmotor" } },
        { "the end cancels, the change taken back", true, false, true, {}, {} },
    };
    vork::gui::wx::watchModalRuns();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = Dbc("ended.dbc");
        const std::string original = qor::testing::readFile(file);
        ASSERT_TRUE(Start({ file }));
        VSgbDatabaseDocument* document = app->GetFirstDocument();
        ASSERT_NE(document, nullptr);
        const auto rename = [&](const std::string& from, const std::string& to) {
            VMessageAd* message = document->GetDatabase().FindMessage(from);
            ASSERT_NE(message, nullptr);
            VMessageAd renamed(*message);
            ASSERT_LT(renamed.SetName(to).Type(), 120);
            ASSERT_LT(document->AssignObject(*message, renamed, nullptr).Type(), 120);
        };
        if (c.changedBefore)
            rename("DashData", "Cluster");
        int answer = wxID_NONE;
        {
            DialogAnswerer ending("end-during-a-run", [&](wxDialog* dialog) {
                if (c.okFirst)
                    dialog->EndModal(wxID_OK);
                app->EndSession();
            });
            wxDialog dialog(Main(), wxID_ANY, "Qwil");
            answer = dialog.ShowModal();
        }
        // the caller, as a sheet's applies its values
        if (answer == wxID_OK)
            rename("EngineData", "Qwilmotor");
        if (answer != wxID_OK && c.cancelTakesBack) {
            rename("Cluster", "DashData");
            document->SetModifiedFlag(false);
        }
        EXPECT_EQ(answer == wxID_OK, c.okFirst);
        EXPECT_TRUE(qor::testing::pumpUntil([&] { return app->m_pMainWnd == nullptr; }, 30000)) << "the end did not close";
        const std::vector<platform::files::KeptPiece> pieces = KeptDatabases().piecesOf(file);
        ASSERT_EQ(pieces.size(), c.kept.empty() ? 0u : 1u);
        for (const platform::files::KeptPiece& piece : pieces) {
            const std::string text = qor::testing::readFile(piece.copy);
            for (const std::string& name : c.kept)
                EXPECT_NE(text.find("BO_ " + std::string(name == "Qwilmotor" || name == "EngineData" ? "100 " : "200 ") + name + ":"),
                    std::string::npos) << name << "\n" << text;
            for (const std::string& name : c.notKept)
                EXPECT_EQ(text.find(name), std::string::npos) << name << "\n" << text;
            platform::files::KeptWorkFolder::discard(piece);
        }
        EXPECT_EQ(qor::testing::readFile(file), original);
        Stop();
        EXPECT_TRUE(KeptDatabases().pieces().empty());
    }
}

// Work a session's end kept is offered at the next open of its file: Yes opens the kept changes
// in place of the saved file, modified, the file changing only at the save, which takes the piece
// away; No deletes the piece and opens the file; Cancel opens the file and keeps the piece, which
// this run does not offer again.
TEST_F(EditorAppTest, KeptWorkIsOfferedAtTheOpenOfItsFile)
{
    const std::string withKeptMessage = std::string(kCarDbc) + "BO_ 300 KeptMsg: 1 Engine\n";
    const struct
    {
        const char* name;
        int answer;
        bool keptChangesOpen;
        bool pieceStays;
    } cases[] = {
        { "Yes", platform::ui::IDYES, true, true },
        { "No", platform::ui::IDNO, false, false },
        { "Cancel", platform::ui::IDCANCEL, false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = Dbc(std::string("car_") + c.name + ".dbc");
        const std::string original = qor::testing::readFile(file);
        const std::optional<platform::files::KeptPiece> piece = KeptDatabases().keep(file, fs::path(file).filename(),
            [&](const fs::path& copy) { return !WriteFile(copy, withKeptMessage).empty(); });
        ASSERT_TRUE(piece);
        ui.clear();
        ui.answer(c.answer);
        ASSERT_TRUE(Start({ file }));
        ASSERT_FALSE(ui.texts().empty());
        const std::string asked = ui.texts()[0];
        EXPECT_NE(asked.find("Sigbase++ was ended before it could save the changes to this database:\n" + file),
            std::string::npos)
            << asked;
        EXPECT_NE(asked.find(piece->copy.string()), std::string::npos) << asked;
        EXPECT_EQ(ui.boxes()[0].style & platform::ui::MB_TYPEMASK, platform::ui::MB_YESNOCANCEL);
        VSgbDatabaseDocument* document = app->GetFirstDocument();
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(document->GetPathName(), file);
        EXPECT_EQ(document->GetDatabase().FindMessage("KeptMsg") != nullptr, c.keptChangesOpen);
        EXPECT_EQ(document->IsModified(), c.keptChangesOpen);
        EXPECT_EQ(qor::testing::readFile(file), original);
        EXPECT_EQ(fs::exists(piece->copy), c.pieceStays);
        // the start's offer of what is left asks nothing more in this run
        qor::testing::pumpFor(20);
        wxTheApp->ProcessPendingEvents();
        EXPECT_EQ(ui.texts().size(), 1u) << ::testing::PrintToString(ui.texts());
        if (c.keptChangesOpen) {
            ASSERT_TRUE(document->DoFileSave());
            EXPECT_NE(qor::testing::readFile(file).find("KeptMsg"), std::string::npos);
            EXPECT_FALSE(fs::exists(piece->copy)) << "the saved work's piece is gone";
            EXPECT_FALSE(document->IsModified());
            // the saved file is the database's now: a further save writes it again
            ASSERT_TRUE(document->DoFileSave());
            EXPECT_NE(qor::testing::readFile(file).find("KeptMsg"), std::string::npos);
        }
        Stop();
        if (c.pieceStays && fs::exists(piece->copy))
            platform::files::KeptWorkFolder::discard(*piece);
    }
    EXPECT_TRUE(KeptDatabases().pieces().empty());
}

// At the start the kept work of other files is offered, newest first, until one opens: Yes opens
// the kept changes as the document of their file; the older piece waits for another time.
TEST_F(EditorAppTest, KeptWorkOfOtherFilesIsOfferedAtTheStart)
{
    const std::string older = Dbc("older.dbc");
    const std::string newer = Dbc("newer.dbc");
    const std::string withKeptMessage = std::string(kCarDbc) + "BO_ 300 KeptMsg: 1 Engine\n";
    const auto keep = [&](const std::string& file) {
        return KeptDatabases().keep(
            file, fs::path(file).filename(), [&](const fs::path& copy) { return !WriteFile(copy, withKeptMessage).empty(); });
    };
    const std::optional<platform::files::KeptPiece> first = keep(older);
    const std::optional<platform::files::KeptPiece> second = keep(newer);
    ASSERT_TRUE(first && second);
    ui.clear();
    ui.answer(platform::ui::IDYES);
    ASSERT_TRUE(Start());
    EXPECT_TRUE(qor::testing::pumpUntil([&] { return !ui.texts().empty(); }));
    ASSERT_EQ(ui.texts().size(), 1u);
    EXPECT_NE(ui.texts()[0].find("database:\n" + newer), std::string::npos) << ui.texts()[0];
    VSgbDatabaseDocument* document = app->GetFirstDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetPathName(), newer);
    EXPECT_NE(document->GetDatabase().FindMessage("KeptMsg"), nullptr);
    EXPECT_TRUE(document->IsModified());
    EXPECT_TRUE(fs::exists(first->copy));
    // closed without saving: the user gave the work up, its piece goes
    document->SetModifiedFlag(false);
    Stop();
    EXPECT_FALSE(fs::exists(second->copy));
    ASSERT_EQ(KeptDatabases().pieces().size(), 1u);
    platform::files::KeptWorkFolder::discard(*first);
}

// The program holds one database: the start's offer of another file's kept work, over the file the
// command line opened, says that Yes closes it. Cancel leaves that file open; Yes opens the work.
TEST_F(EditorAppTest, TheStartsOfferOfAnotherFilesWorkSaysThatYesClosesTheOpenOne)
{
    const std::string withKeptMessage = std::string(kCarDbc) + "BO_ 300 KeptMsg: 1 Engine\n";
    for (const int answer : { platform::ui::IDCANCEL, platform::ui::IDYES }) {
        SCOPED_TRACE(answer == platform::ui::IDYES ? "Yes" : "Cancel");
        const std::string kept = Dbc("kept.dbc");
        const std::string asked = Dbc("asked.dbc");
        const std::optional<platform::files::KeptPiece> piece = KeptDatabases().keep(
            kept, "kept.dbc", [&](const fs::path& copy) { return !WriteFile(copy, withKeptMessage).empty(); });
        ASSERT_TRUE(piece);
        ui.clear();
        ui.answer(answer);
        ASSERT_TRUE(Start({ asked }));
        EXPECT_TRUE(qor::testing::pumpUntil([&] { return !ui.texts().empty(); }));
        ASSERT_EQ(ui.texts().size(), 1u);
        EXPECT_EQ(ui.texts()[0], platform::files::keptWorkQuestion(*piece, "Sigbase++", "database") +
            "\n\nYes closes the database that is open now:\n" + asked);
        VSgbDatabaseDocument* document = app->GetFirstDocument();
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(document->GetPathName(), answer == platform::ui::IDYES ? kept : asked);
        EXPECT_EQ(document->IsModified(), answer == platform::ui::IDYES);
        document->SetModifiedFlag(false);
        Stop();
        if (fs::exists(piece->copy))
            platform::files::KeptWorkFolder::discard(*piece);
    }
}

// The complete copy a save cut short before its rename left beside the database is offered at every
// open of the file by a user, whatever its age; Yes and Cancel keep it, through saves too; No
// deletes it. A copy a save at work holds, and a client's open, ask nothing.
TEST_F(EditorAppTest, TheCopyOfAnUnfinishedSaveIsOfferedAtEveryOpen)
{
    const std::string file = Dbc("car.dbc");
    const fs::path copy = file + ".~tmp-Ab12Cd";
    WriteFile(copy, std::string(kCarDbc) + "BO_ 300 NewerMsg: 1 Engine\n");
    const auto now = fs::file_time_type::clock::now();
    fs::last_write_time(file, now - std::chrono::minutes(10));
    fs::last_write_time(copy, now - std::chrono::minutes(2));
    const std::string newer = platform::files::unfinishedSaveQuestion(copy, file, "database");
    EXPECT_NE(newer.find("newer than the database"), std::string::npos) << newer;
    const struct
    {
        const char* name;
        int answer;
        bool save; ///< a change saved after the answer
        bool kept;
    } cases[] = {
        { "Yes, then a save", platform::ui::IDYES, true, true },
        { "Cancel", platform::ui::IDCANCEL, false, true },
        { "No", platform::ui::IDNO, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string asks = platform::files::unfinishedSaveQuestion(copy, file, "database");
        ui.clear();
        ui.answer(c.answer);
        ASSERT_TRUE(Start({ file }));
        EXPECT_TRUE(qor::testing::pumpUntil([&] { return !ui.texts().empty(); }));
        ASSERT_EQ(ui.texts().size(), 1u) << ::testing::PrintToString(ui.texts());
        EXPECT_EQ(ui.texts()[0], asks);
        EXPECT_EQ(ui.boxes()[0].style & platform::ui::MB_TYPEMASK, platform::ui::MB_YESNOCANCEL);
        VSgbDatabaseDocument* document = app->GetFirstDocument();
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(document->GetPathName(), file);
        if (c.save) {
            document->SetModifiedFlag(true);
            ASSERT_TRUE(document->DoFileSave());
        }
        EXPECT_EQ(fs::exists(copy), c.kept);
        Stop();
    }
    // a copy a save at work holds is no leftover
    WriteFile(copy, kCarDbc);
    const int held = ::open(copy.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const auto settle = [] {
        qor::testing::pumpFor(20);
        wxTheApp->ProcessPendingEvents();
    };
    ui.clear();
    ASSERT_TRUE(Start({ file }));
    settle();
    EXPECT_TRUE(ui.texts().empty()) << ::testing::PrintToString(ui.texts());
    Stop();
    ::close(held);
    // a client's open asks nothing
    ui.clear();
    ASSERT_TRUE(Start());
    std::string failure;
    EXPECT_NE(app->OpenDatabase(file, false, false, &failure), nullptr) << failure;
    settle();
    EXPECT_TRUE(ui.texts().empty()) << ::testing::PrintToString(ui.texts());
    EXPECT_TRUE(fs::exists(copy));
}

// An open asked for by an automation client shows no box on the editor's screen: each refusal is
// the client's answer at once, with what the box would have said; the database already open stays.
TEST_F(EditorAppTest, AClientsOpenAnswersWithoutABox)
{
    const std::string file = Dbc("open.dbc");
    const std::string other = Dbc("other.dbc");
    const std::string notDbc = WriteFile(qor::testing::scratchFolder() / "notes.txt", "plain text\n");
    const std::string ldf = WriteFile(qor::testing::scratchFolder() / "bus.ldf", "LIN_description_file;\n");
    const std::string missing = (qor::testing::scratchFolder() / "missing.dbc").string();
    ASSERT_TRUE(Start({ file }));
    VSgbDatabaseDocument* document = app->GetFirstDocument();
    ASSERT_NE(document, nullptr);
    struct Case
    {
        const char* name;
        std::string path;
        bool modified;
        const char* says; // a part of the answer
        bool keeps; // the open database stays
    };
    const Case cases[] = {
        { "a text file", notDbc, false, notDbc.c_str(), true },
        { "an LDF file", ldf, false, ldf.c_str(), true },
        { "over a modified database", other, true, "is modified", true },
        { "a missing DBC file", missing, false, missing.c_str(), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.clear();
        if (VSgbDatabaseDocument* open = app->GetFirstDocument())
            open->SetModifiedFlag(c.modified);
        std::string failure;
        EXPECT_EQ(app->OpenDatabase(c.path, false, false, &failure), nullptr);
        EXPECT_NE(failure.find(c.says), std::string::npos) << failure;
        EXPECT_TRUE(ui.texts().empty()) << ui.texts().front();
        if (c.keeps)
            EXPECT_EQ(app->GetFirstDocument(), document);
        if (VSgbDatabaseDocument* open = app->GetFirstDocument())
            open->SetModifiedFlag(false);
    }
    // An unmodified database gives way to the file the client names.
    ui.clear();
    std::string failure;
    EXPECT_NE(app->OpenDatabase(other, false, false, &failure), nullptr) << failure;
    EXPECT_TRUE(ui.texts().empty());
    ASSERT_NE(app->GetFirstDocument(), nullptr);
    EXPECT_EQ(app->GetFirstDocument()->GetPathName(), other);
}

// A client's open of a file the reader refuses answers with the reader's notes after the refusal,
// each once and every long line shortened to about 80 bytes in its quoted text, never inside a
// character and never in the words that say what is wrong.
TEST_F(EditorAppTest, AClientsFailedOpenCarriesTheReadersNotesCutShort)
{
    ASSERT_TRUE(Start());
    const std::string syntax = "VERSION \"\"\n\nNS_ :\n\nBS_:\n\nBU_: A B\n\nBO_ 1 M1: 8 A\n SG_ S1 : 0|8@1+ "
                               "(1,0) [0|255] \"\" B\n"
                               "\nBO_ 2 M2 8 A\n";
    // "Line 5: " and the line's text: the cut falls at byte 80, in the quoted text, never in the reason.
    const std::string head = syntax.substr(0, 20);
    const struct
    {
        const char* name;
        std::string text;
        std::string says; // follows the refusal
        std::string never;
    } cases[] = {
        { "a syntax error", syntax, "Line 12: syntax error", "" },
        { "a long line", head + std::string(2'000'000, 'x') + "\n",
            "\n\nLine 5: B" + std::string(19, 'x') + "...: a name over the 1023 characters a name may have",
            std::string(72, 'x') },
        { "a long name before a byte that ends it", syntax.substr(0, 60) + std::string(300, 'a') + "\xE4sch: 8 A\n",
            "\n\nLine 10: " + std::string(30, 'a') + "... :\xE4 (byte 0xE4 is no character of a name)",
            std::string(31, 'a') },
        { "a character across the cut", head + std::string(70, 'x') + "\xC3\xA9" + std::string(2'000'000, 'z') + "\n",
            "\n\nLine 5: B" + std::string(70, 'x') + "...", "\xC3" },
        { "a character before the cut", head + std::string(69, 'x') + "\xC3\xA9" + std::string(2'000'000, 'z') + "\n",
            "\n\nLine 5: B" + std::string(69, 'x') + "\xC3\xA9...", "zz" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.clear();
        const std::string file = Dbc(std::string("notes_") + std::to_string(&c - cases) + ".dbc", c.text);
        std::string failure;
        EXPECT_EQ(app->OpenDatabase(file, false, false, &failure), nullptr);
        const std::size_t named = failure.find(file);
        ASSERT_NE(named, std::string::npos) << failure;
        const std::size_t at = failure.find(c.says);
        ASSERT_NE(at, std::string::npos) << failure;
        EXPECT_GT(at, named) << failure;
        // Each note once.
        EXPECT_EQ(failure.find(c.says, at + 1), std::string::npos) << failure;
        if (!c.never.empty())
            EXPECT_EQ(failure.find(c.never), std::string::npos) << failure;
        EXPECT_TRUE(ui.texts().empty());
    }
}

TEST_F(EditorAppTest, MenuFollowsTheDatabasesTables)
{
    ASSERT_TRUE(Start());
    struct Case
    {
        const char* name;
        bool vehicleTable;
        bool vehicles;
    };
    const Case cases[] = { { "vehicle table without vehicles", true, true }, { "no vehicle table", false, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Dbc(std::string(c.name) + ".dbc");
        // The suite's provider always has the vehicle table; a DBC file never has one.
        ASSERT_NE(c.vehicleTable ? OpenUnsavable(path, true) : app->OpenDatabaseFile(path, false, false), nullptr);
        wxMenuBar* bar = Main()->GetCurrentMenuBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->FindItem(ToToolkitId(33433)) != nullptr, c.vehicles);
        // Version control is off: no archive items, no reservation popup, no database connects.
        EXPECT_EQ(bar->FindItem(ToToolkitId(32850)), nullptr);
        EXPECT_EQ(bar->FindItem(ToToolkitId(32832)), nullptr);
        EXPECT_EQ(bar->FindItem(ToToolkitId(33553)), nullptr);
        EXPECT_EQ(bar->FindItem(ToToolkitId(32811)), nullptr);
        EXPECT_EQ(bar->FindMenu("&Version Control"), wxNOT_FOUND);
        // No environment variables in the file.
        EXPECT_EQ(bar->FindItem(ToToolkitId(33436)), nullptr);
    }
    // The main menu lost its archive, version-control toolbar and database connect items.
    wxMenuBar* own = Main()->GetMenuBar();
    EXPECT_EQ(own->FindItem(ToToolkitId(32850)), nullptr);
    EXPECT_EQ(own->FindItem(ToToolkitId(32842)), nullptr);
    EXPECT_EQ(own->FindItem(ToToolkitId(32811)), nullptr);
    EXPECT_NE(own->FindItem(ToToolkitId(57664)), nullptr);
}

// The environment variable command stays in the menu only for a database that holds some.
TEST_F(EditorAppTest, TheEnvironmentVariableCommandFollowsTheDatabasesVariables)
{
    ASSERT_TRUE(Start());
    struct Case
    {
        const char* name;
        std::string text;
        bool shown;
    };
    const Case cases[] = {
        { "without variables", kCarDbc, false },
        { "with a variable", std::string(kCarDbc) + "EV_ Level: 0 [0|100] \"\" 0 1 DUMMY_NODE_KORVID0 Engine;\n", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(app->OpenDatabaseFile(Dbc(std::string(c.name) + ".dbc", c.text), false, false), nullptr);
        wxMenuBar* bar = Main()->GetCurrentMenuBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->FindItem(ToToolkitId(33436)) != nullptr, c.shown);
        EXPECT_EQ(bar->FindItem(ToToolkitId(33433)), nullptr) << "a DBC file has no vehicle table";
    }
}

TEST_F(EditorAppTest, TitleAndExtMultiplexingPaneFollowTheActiveWindow)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(Main()->ExtMultiplexingPaneText(), "");
    ASSERT_NE(app->OpenDatabaseFile(Dbc("plain.dbc"), false, true), nullptr);
    EXPECT_EQ(Main()->ExtMultiplexingPaneText(), "");
    ASSERT_NE(app->OpenDatabaseFile(Dbc("mux.dbc", kMuxDbc), false, true), nullptr) << ::testing::PrintToString(ui.texts());
    EXPECT_EQ(Main()->ExtMultiplexingPaneText(), "Ext. Multiplexing");
    Main()->UpdateStatusPanes();
    EXPECT_EQ(Main()->GetStatusBarPanes()->GetPaneText(1), "Ext. Multiplexing");

    CDocumentHolder* document = app->GetFirstDocumentHolder();
    document->Document().SetTitle(std::string(300, 't'));
    Main()->OnUpdateFrameTitle(true);
    const std::string title = Main()->GetTitle().utf8_string();
    EXPECT_EQ(title, "Sigbase++ - " + std::string(252, 't') + "...");
}

// The status bar's lock panes follow the lock keys a user presses (read at every idle).
TEST_F(EditorAppTest, LockPanesFollowTheLockKeys)
{
    ASSERT_TRUE(Start());
    const struct
    {
        const char* name;
        int key;
        int pane;
        const char* text;
    } cases[] = {
        { "Caps Lock", WXK_CAPITAL, 2, "CAP" },
        { "Num Lock", WXK_NUMLOCK, 3, "NUM" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool before = wxGetKeyState(static_cast<wxKeyCode>(c.key));
        wxUIActionSimulator sim;
        for (const bool on : { !before, before }) {
            sim.KeyDown(c.key);
            sim.KeyUp(c.key);
            const std::string wanted = on ? c.text : "";
            EXPECT_TRUE(qor::testing::pumpUntil(
                [&] { return Main()->GetStatusBarPanes()->GetPaneText(c.pane) == wanted; }))
                << Main()->GetStatusBarPanes()->GetPaneText(c.pane);
        }
    }
}

TEST_F(EditorAppTest, AcceleratorsOfTheMainWindowReachTheApplication)
{
    ASSERT_TRUE(Start());
    prompted = Dbc("typed.dbc");
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(Main()));
    wxUIActionSimulator sim;
    sim.Char('O', wxMOD_CONTROL);
    ASSERT_TRUE(qor::testing::pumpUntil([this] { return app->GetFirstDocument() != nullptr; }));
    EXPECT_EQ(app->GetFirstDocumentHolder()->Document().GetPathName(), prompted);
}

// The main window's keys are the program's own table: F1 asks for the help of the active window
// (the Help menu's item opens the book's contents), Ctrl+N and Ctrl+O create and open databases.
TEST_F(EditorAppTest, TheMainWindowsKeysComeFromTheProgramsTable)
{
    ASSERT_TRUE(Start());
    const wxAcceleratorTable* table = Main()->GetAcceleratorTable();
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(table->IsOk());
    struct Case
    {
        int key;
        bool ctrl;
        int command;
    };
    const Case cases[] = {
        { WXK_F1, false, ToToolkitId(57670) },
        { 'N', true, ToToolkitId(57600) },
        { 'O', true, ToToolkitId(57601) },
        { 'N', false, -1 },
        { 'O', false, -1 },
        { 'S', true, -1 },
        { WXK_F2, false, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = c.key;
        key.SetControlDown(c.ctrl);
        EXPECT_EQ(table->GetCommand(key), c.command);
    }
}

// Every button of the main toolbar has a picture of its own.
TEST_F(EditorAppTest, EachToolbarButtonHasAPictureOfItsOwn)
{
    ASSERT_TRUE(Start());
    wxToolBar* bar = Main()->GetMainToolBar();
    ASSERT_NE(bar, nullptr);
    std::set<std::string> pictures;
    int buttons = 0;
    for (std::size_t i = 0; i < bar->GetToolsCount(); ++i) {
        const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(i));
        if (tool->IsSeparator())
            continue;
        ++buttons;
        const unsigned command = FromToolkitId(tool->GetId());
        SCOPED_TRACE(command);
        const std::string svg = ToolIconSvg(command);
        EXPECT_FALSE(svg.empty());
        EXPECT_EQ(ToolIcon(command).GetDefaultSize(), wxSize(16, 16));
        pictures.insert(svg);
    }
    EXPECT_EQ(buttons, 16);
    EXPECT_EQ(pictures.size(), static_cast<std::size_t>(buttons));
    EXPECT_TRUE(ToolIconSvg(57600).empty()) << "a command without a button";
}

TEST_F(EditorAppTest, RecentFilesFollowTheOpens)
{
    ForgetProfileSection(L"Recent File List"); // no file opened by an earlier test of the process
    ASSERT_TRUE(Start());
    const auto labels = [this] {
        std::vector<std::string> found;
        wxMenu* file = Main()->GetMenuBar()->GetMenu(0);
        for (unsigned id = 57616; id < 57632; ++id)
            if (wxMenuItem* item = file->FindChildItem(ToToolkitId(id)))
                found.push_back(item->GetItemLabel().utf8_string() + (item->IsEnabled() ? "" : " (off)"));
        return found;
    };
    struct Case
    {
        const char* name;
        std::vector<std::string> files;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        { "none", {}, { "Last File (off)" } },
        { "one", { "/a.dbc" }, { "&1 /a.dbc" } },
        { "three", { "/c.dbc", "/b.dbc", "/a.dbc" }, { "&1 /c.dbc", "&2 /b.dbc", "&3 /a.dbc" } },
        // each entry its own key: the tenth 0, none beyond
        { "twelve", { "/1.dbc", "/2.dbc", "/3.dbc", "/4.dbc", "/5.dbc", "/6.dbc", "/7.dbc", "/8.dbc", "/9.dbc", "/10.dbc",
                        "/11.dbc", "/12.dbc" },
            { "&1 /1.dbc", "&2 /2.dbc", "&3 /3.dbc", "&4 /4.dbc", "&5 /5.dbc", "&6 /6.dbc", "&7 /7.dbc", "&8 /8.dbc",
                "&9 /9.dbc", "1&0 /10.dbc", "11 /11.dbc", "12 /12.dbc" } },
        { "back to one", { "/z.dbc" }, { "&1 /z.dbc" } },
        // a byte that is not UTF-8 shows as the replacement character, the rest of the name as it is
        { "not UTF-8", { "/r\xe9glage.dbc", "/caf\xc3\xa9.dbc" }, { "&1 /r\xef\xbf\xbdglage.dbc", "&2 /caf\xc3\xa9.dbc" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VSgbMainWin::ShowRecentFiles(*Main()->GetMenuBar()->GetMenu(0), c.files);
        EXPECT_EQ(labels(), c.shown);
    }
    // An open puts the file first; its entry opens it again.
    const auto offered = [this] {
        wxUpdateUIEvent update(ToToolkitId(57616));
        update.Enable(false);
        EXPECT_TRUE(app->OnUpdateCommand(57616, update));
        return update.GetEnabled();
    };
    EXPECT_FALSE(offered()) << "no file opened yet";
    const std::string file = Dbc("recent.dbc");
    ASSERT_NE(app->OpenDocumentFile(file), nullptr);
    EXPECT_TRUE(offered());
    ASSERT_NE(app->GetSettings().RecentFileList(), nullptr);
    EXPECT_EQ(app->GetSettings().RecentFileList()->Files().front(), file);
    Main()->OnInitMenuPopup(Main()->GetMenuBar()->GetMenu(0));
    EXPECT_EQ(labels().front(), "&1 " + file);

    // Each entry opens its own file; an entry past the list's end opens nothing.
    const std::string second = Dbc("recent_second.dbc");
    ASSERT_NE(app->OpenDocumentFile(second), nullptr);
    ASSERT_EQ(app->GetSettings().RecentFileList()->Files().size(), 2u);
    EXPECT_EQ(app->GetFirstDocument()->GetPathName(), second);
    EXPECT_TRUE(app->OnCommand(57617));
    ASSERT_NE(app->GetFirstDocument(), nullptr);
    EXPECT_EQ(app->GetFirstDocument()->GetPathName(), file);
    EXPECT_EQ(app->GetSettings().RecentFileList()->Files().front(), file);
    EXPECT_TRUE(app->OnCommand(57617));
    EXPECT_EQ(app->GetFirstDocument()->GetPathName(), second);
    EXPECT_TRUE(app->OnCommand(57618));
    EXPECT_EQ(app->GetFirstDocument()->GetPathName(), second);
    EXPECT_TRUE(app->OnCommand(57631));
    EXPECT_EQ(app->GetFirstDocument()->GetPathName(), second);
    EXPECT_TRUE(app->OnCommand(57616));
    EXPECT_EQ(app->GetFirstDocument()->GetPathName(), second);
    EXPECT_FALSE(app->OnCommand(57632));
    EXPECT_FALSE(app->OnCommand(57615));
    EXPECT_EQ(app->GetFirstDocument()->GetPathName(), second);

    // A name that is not UTF-8 goes into the list as its bytes, and its entry opens that file.
    const std::string latin1 = Dbc("recent_r\xe9glage.dbc");
    ASSERT_NE(app->OpenDocumentFile(latin1), nullptr);
    EXPECT_EQ(app->GetSettings().RecentFileList()->Files().front(), latin1);
    ASSERT_NE(app->OpenDocumentFile(second), nullptr);
    EXPECT_TRUE(app->OnCommand(57617));
    ASSERT_NE(app->GetFirstDocument(), nullptr);
    EXPECT_EQ(app->GetFirstDocument()->GetPathName(), latin1);
}

TEST_F(EditorAppTest, EndToEndExplorerOfADbcFileAndItsStateAtTheNextStart)
{
    const std::string file = Dbc("car.dbc");
    ASSERT_TRUE(Start({ file }));
    Main()->SetSize(60, 40, 820, 560);
    auto* frame = dynamic_cast<VSgbExplFrame*>(Main()->MDIGetActive());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTitle(), "Overall View");
    ASSERT_TRUE(qor::testing::pumpUntil([frame] { return frame->IsShownOnScreen(); }));
    auto* tree = FindChild<wxTreeCtrl>(frame);
    auto* list = FindChild<VSgbListCtrlEx>(frame);
    auto* splitter = FindChild<wxSplitterWindow>(frame);
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->GetSashPosition(), 200);

    const wxTreeItemId messages = TopItemNamed(*tree, "Messages");
    ASSERT_TRUE(messages.IsOk());
    tree->SelectItem(messages);
    qor::testing::pumpFor(20);
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->GetItemText(0, 0), "DashData");
    EXPECT_EQ(list->GetItemText(1, 0), "EngineData");

    // A rename through the view data changes the tree item and the list row in place.
    const wxTreeItemId engine = ChildNamed(*tree, messages, "EngineData");
    ASSERT_TRUE(engine.IsOk());
    VSgbDatabaseDocument& document = *app->GetFirstDocument();
    VSgbViewMessage view(*document.GetDatabase().FindMessage("EngineData"), document, 30);
    ASSERT_LT(view.SetName("Aardvark", true, nullptr).Type(), 120);
    qor::testing::pumpFor(20);
    EXPECT_TRUE(ChildNamed(*tree, messages, "Aardvark") == engine);
    EXPECT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->GetItemText(1, 0), "Aardvark");
    saveScreenshot(Main(), "sigbase_explorer_messages");

    // A second explorer takes the width the first one was given.
    splitter->SetSashPosition(240);
    ASSERT_TRUE(qor::testing::pumpUntil([splitter] { return splitter->GetWindow1()->GetSize().x == 240; }));
    app->OnCommand(32783);
    qor::testing::pumpFor(20);
    auto* second = dynamic_cast<VSgbExplFrame*>(Main()->MDIGetActive());
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, frame);
    EXPECT_EQ(FindChild<wxSplitterWindow>(second)->GetSashPosition(), 240);
    EXPECT_EQ(app->GetExplDocTemplate()->GetDocuments().size(), 1u);
    second->Close(true);
    wxTheApp->ProcessIdle();
    EXPECT_EQ(app->GetExplDocTemplate()->GetDocuments().size(), 1u) << "the first frame keeps the database";

    document.SetModifiedFlag(false);
    tree->Expand(messages);
    const wxRect placed = Main()->GetRect();
    const wxRect explorer = frame->GetRect();
    Stop();
    EXPECT_EQ(GetAppProfileInt("Explorer", "Splitterwidth", -1), 240);
    EXPECT_EQ(GetAppProfileString("Explorer", "TreeState", ""), "7,7,");
    // The explorer window's last place: shown normally, its rectangle with the far edges outside.
    EXPECT_EQ(GetAppProfileInt("Explorer", "ShowCmd", -1), 1);
    EXPECT_EQ(GetAppProfileInt("Explorer", "Left", -1), explorer.x);
    EXPECT_EQ(GetAppProfileInt("Explorer", "Top", -1), explorer.y);
    EXPECT_EQ(GetAppProfileInt("Explorer", "Right", -1), explorer.x + explorer.width);
    EXPECT_EQ(GetAppProfileInt("Explorer", "Bottom", -1), explorer.y + explorer.height);

    ASSERT_TRUE(Start({ file }));
    EXPECT_EQ(Main()->GetRect(), placed);
    frame = dynamic_cast<VSgbExplFrame*>(Main()->MDIGetActive());
    ASSERT_NE(frame, nullptr);
    tree = FindChild<wxTreeCtrl>(frame);
    ASSERT_NE(tree, nullptr);
    const wxTreeItemId restored = tree->GetSelection();
    ASSERT_TRUE(restored.IsOk());
    EXPECT_EQ(tree->GetItemText(restored), "Messages");
    EXPECT_TRUE(tree->IsExpanded(restored));
    EXPECT_EQ(FindChild<wxSplitterWindow>(frame)->GetSashPosition(), 240);
}

TEST_F(EditorAppTest, DatabaseMenuItemsAskTheActiveDatabase)
{
    ASSERT_TRUE(Start({ Dbc("car.dbc") }));
    qor::testing::pumpFor(20);
    struct Case
    {
        unsigned id;
        bool enabled;
    };
    // One network: the XML export is offered; no J1939 network: its matrix is not.
    for (const Case c : { Case { 313, true }, Case { 34300, false }, Case { 57604, true }, Case { 57643, false } }) {
        SCOPED_TRACE(c.id);
        wxUpdateUIEvent update(ToToolkitId(c.id));
        update.Enable(!c.enabled);
        EXPECT_TRUE(app->OnUpdateCommand(c.id, update));
        EXPECT_EQ(update.GetEnabled(), c.enabled);
    }
    saveScreenshot(Main(), "sigbase_database_menu");
}

TEST_F(EditorAppTest, SaveAsMakesTheChosenFileTheDatabases)
{
    ASSERT_TRUE(Start({ Dbc("car.dbc") }));
    qor::testing::pumpFor(20);
    const std::string target = (qor::testing::scratchFolder() / "saved as.dbc").string();
    std::string title;
    SetFileDialogHandler([&](VSgbFileDialog& dialog) {
        title = dialog.title;
        dialog.path = target;
        return true;
    });
    app->OnCommand(57604);
    SetFileDialogHandler({});
    EXPECT_EQ(title, "Save As");
    ASSERT_TRUE(fs::exists(target));
    EXPECT_NE(qor::testing::readFile(target).find("EngineData"), std::string::npos);
    EXPECT_EQ(app->GetFirstDocument()->GetPathName(), target);
    EXPECT_EQ(app->GetFirstDocument()->GetTitle(), target);
    EXPECT_TRUE(ui.texts().empty()) << ::testing::PrintToString(ui.texts());
    // the new name is the first recent file, offered by the File menu's first entry
    ASSERT_NE(app->GetSettings().RecentFileList(), nullptr);
    ASSERT_FALSE(app->GetSettings().RecentFileList()->Files().empty());
    EXPECT_EQ(app->GetSettings().RecentFileList()->Files().front(), target);
    Main()->OnInitMenuPopup(Main()->GetMenuBar()->GetMenu(0));
    wxMenuItem* first = Main()->GetMenuBar()->GetMenu(0)->FindChildItem(ToToolkitId(57616));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetItemLabel().utf8_string(), "&1 " + target);
}

// Save As writes provider values into the editor's profile: a write-protected one is offered to be
// freed first, before the file question; No leaves it protected and the save goes on.
TEST_F(EditorAppTest, SaveAsOffersToFreeAWriteProtectedProfileFirst)
{
    ASSERT_TRUE(Start({ Dbc("car.dbc") }));
    qor::testing::pumpFor(20);
    const std::string profile = GetSgbProfile().GetPath();
    ASSERT_FALSE(profile.empty());
    if (!fs::exists(profile))
        WriteFile(profile, "[SigbasePrv]\n");
    for (int answer : { platform::ui::IDNO, platform::ui::IDYES }) {
        SCOPED_TRACE(answer);
        fs::permissions(profile, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write, fs::perm_options::remove);
        ui.clear();
        ui.answer(answer);
        std::vector<std::string> order;
        const std::string target = (qor::testing::scratchFolder() / "protected profile.dbc").string();
        SetFileDialogHandler([&](VSgbFileDialog& dialog) {
            order.push_back("file dialog after " + std::to_string(ui.texts().size()) + " question");
            dialog.path = target;
            return true;
        });
        app->OnCommand(57604);
        SetFileDialogHandler({});
        ASSERT_FALSE(ui.texts().empty());
        EXPECT_EQ(ui.texts().front(), "The file " + profile + " is write-protected.\nDo you want to remove the write protection?");
        EXPECT_EQ(order, std::vector<std::string> { "file dialog after 1 question" });
        const bool writable = (fs::status(profile).permissions() & fs::perms::owner_write) != fs::perms::none;
        EXPECT_EQ(writable, answer == platform::ui::IDYES);
        EXPECT_TRUE(fs::exists(target));
    }
}

TEST_F(EditorAppTest, ExportsWriteNewFilesBesideWhatTheUserChose)
{
    // The program's empty template ships beside it.
    fs::copy_file(fs::path(EDITOR_TEMPLATE_DIR) / "ProgTemplate.dbc", root / "bin" / "ProgTemplate.dbc");
    ASSERT_TRUE(Start({ Dbc("car.dbc") }));
    Main()->SetSize(60, 40, 820, 560);
    auto* frame = dynamic_cast<VSgbExplFrame*>(Main()->MDIGetActive());
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(qor::testing::pumpUntil([frame] { return frame->IsShownOnScreen(); }));

    // Database into DBC databases: one file per network, asked through the export dialog's hook.
    const fs::path folder = qor::testing::scratchFolder() / "out";
    fs::create_directories(folder);
    std::size_t offered = 0;
    SetDbcExportPrompt([&](VSgbDatabaseDocument&, VSgbDbcExportRequest& request) {
        offered = request.networks.size();
        for (VSgbDbcExportEntry& entry : request.networks)
            entry.path = (folder / fs::path(entry.path).filename()).string();
        return true;
    });
    app->OnCommand(33399);
    SetDbcExportPrompt({});
    EXPECT_EQ(offered, 1u);
    std::size_t written = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        ++written;
        EXPECT_NE(qor::testing::readFile(entry.path()).find("EngineData"), std::string::npos);
    }
    EXPECT_EQ(written, 1u);

    // The list of the explorer into CSV, in its display order.
    auto* tree = FindChild<wxTreeCtrl>(frame);
    auto* list = FindChild<VSgbListCtrlEx>(frame);
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(list, nullptr);
    tree->SelectItem(TopItemNamed(*tree, "Messages"));
    qor::testing::pumpFor(20);
    ASSERT_EQ(list->GetItemCount(), 2);
    const fs::path csv = folder / "messages.csv";
    SetCsvExportPrompt([&](std::string& path, std::string& separator) {
        EXPECT_EQ(path, "ObjectList.csv");
        path = csv.string();
        separator = "Tab";
        return true;
    });
    app->OnCommand(290);
    SetCsvExportPrompt({});
    ASSERT_TRUE(fs::exists(csv));
    const std::string text = qor::testing::readFile(csv);
    EXPECT_EQ(text.rfind(list->GetColumnTitle(list->ColumnAtPosition(0)) + "\t", 0), 0u) << text;
    // the heading: every column once, in display order, and no more
    std::string heading;
    for (int position = 0; position < list->GetColumnCount(); ++position)
        heading += (position ? "\t" : "") + list->GetColumnTitle(list->ColumnAtPosition(position));
    EXPECT_EQ(text.substr(0, text.find("\r\n")), heading);
    EXPECT_NE(text.find("\r\nDashData\t"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\nEngineData\t"), std::string::npos) << text;
    saveScreenshot(Main(), "sigbase_exported_messages");

    // The network into XML, through the menu item the single network enables.
    const fs::path xml = folder / "network.xml";
    SetFileDialogHandler([&](VSgbFileDialog& dialog) {
        dialog.path = xml.string();
        return true;
    });
    app->OnCommand(313);
    SetFileDialogHandler({});
    ASSERT_TRUE(fs::exists(xml));
    EXPECT_EQ(qor::testing::readFile(xml).rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\r\n\r\n", 0), 0u);
    EXPECT_TRUE(ui.texts().empty()) << ::testing::PrintToString(ui.texts());
}

#ifdef SCRIPT_PROBE
TEST_F(EditorAppTest, AFailingScriptAsksToRestoreInARealBox)
{
    const std::string file = Dbc("car.dbc");
    const std::string original = qor::testing::readFile(file);
    ASSERT_TRUE(Start({ file }));
    Main()->SetSize(60, 40, 820, 560);
    qor::testing::pumpFor(20);
    app->InstallMessageBoxes();
    // The script changes the database and reports failure (bits 0 and 1).
    const fs::path probe = qor::testing::scratchFolder() / "probe.exe";
    fs::copy_file(SCRIPT_PROBE, probe);
    WriteFile(probe.string() + ".code", "3");
    SetFileDialogHandler([&](VSgbFileDialog& dialog) {
        dialog.path = probe.string();
        return true;
    });
    std::string text;
    DialogAnswerer answerer("sigbase_script_restore", [&](wxDialog* dialog) {
        for (wxWindow* child : dialog->GetChildren())
            if (auto* label = dynamic_cast<wxStaticText*>(child))
                text = label->GetLabel().utf8_string();
        vork::gui::wx::testing::clickButton(dialog, platform::ui::IDYES);
    });
    app->OnCommand(33487);
    SetFileDialogHandler({});
    EXPECT_EQ(answerer.count(), 1);
    EXPECT_EQ(text, "Error executing script \"" + probe.string()
            + "\": it ended with exit code 3, which reports a failure.\n\nThe database file was copied to \""
            + fs::path(file).replace_extension(".bak").string()
            + "\" before the script ran. Restore the database from that copy?");
    EXPECT_EQ(qor::testing::readFile(file), original) << "Yes put the backup back";
    EXPECT_TRUE(fs::exists(fs::path(file).replace_extension(".bak")));
}
#endif

TEST_F(EditorAppTest, ImportIntoAReadOnlyDatabaseSaysSoInARealBox)
{
    const std::string file = Dbc("car.dbc");
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    ASSERT_TRUE(Start({ file }));
    qor::testing::pumpFor(20);
    ASSERT_TRUE(app->GetFirstDocument()->IsReadOnly());
    app->InstallMessageBoxes();
    bool asked = false;
    SetFileDialogHandler([&](VSgbFileDialog&) { return asked = true; });
    DialogAnswerer answerer("sigbase_import_read_only", [](wxDialog* dialog) {
        vork::gui::wx::testing::clickButton(dialog, platform::ui::IDOK);
    });
    app->OnCommand(33876);
    SetFileDialogHandler({});
    EXPECT_EQ(answerer.count(), 1);
    EXPECT_FALSE(asked);
}

TEST_F(EditorAppTest, ListFramesOpenOnTheOpenDatabase)
{
    ASSERT_TRUE(Start({ Dbc("car.dbc") }));
    VSgbDatabaseDocument& document = *app->GetFirstDocument();
    ASSERT_EQ(GetExplorerHost(), app.get());
    VSgbViewMessage view(*document.GetDatabase().FindMessage("EngineData"), document, 30);
    VSgbExplorerList* list = app->OpenListFrame(document, view);
    ASSERT_NE(list, nullptr);
    qor::testing::pumpFor(20);
    auto* frame = Main()->MDIGetActive();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(dynamic_cast<VSgbExplFrame*>(frame), nullptr);
    EXPECT_EQ(app->GetListDocTemplate()->GetDocuments().size(), 0u) << "the database stays the explorer's";
    EXPECT_NE(FindChild<VSgbListCtrlEx>(frame), nullptr);
    frame->Close(true);
    wxTheApp->ProcessIdle();
    EXPECT_EQ(app->GetFirstDocument(), &document);
}

// The View menu's lists: each opens one more list window of its branch, filled with its objects.
TEST_F(EditorAppTest, ViewMenuListsOpenTheirBranchesInWindowsOfTheirOwn)
{
    ASSERT_TRUE(Start({ Dbc("car.dbc") }));
    VSgbDatabaseDocument& document = *app->GetFirstDocument();
    struct Case
    {
        unsigned id;
        const char* name;
        int rows; // -1: not looked at
        const char* title; // null: not looked at
    };
    const Case cases[] = {
        { 32799, "networks", -1, nullptr },
        { 33435, "control units", -1, nullptr },
        { 32785, "nodes", 2, nullptr },
        { 32786, "messages", 2, nullptr },
        { 32787, "signals", 2, nullptr },
        { 32826, "attribute definitions", -1, "Attribute Definitions" },
        { 32861, "value tables", 0, nullptr },
        { 33436, "environment variables", -1, nullptr },
        { 33433, "vehicles", -1, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMDIChildWnd* before = Main()->MDIGetActive();
        app->OnCommand(c.id);
        qor::testing::pumpFor(20);
        CMDIChildWnd* frame = Main()->MDIGetActive();
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(frame, before) << "a window of its own";
        EXPECT_EQ(dynamic_cast<VSgbExplFrame*>(frame), nullptr);
        auto* list = FindChild<VSgbListCtrlEx>(frame);
        ASSERT_NE(list, nullptr);
        if (c.rows >= 0)
            EXPECT_EQ(list->GetItemCount(), c.rows);
        if (c.title)
            EXPECT_EQ(frame->GetTitle(), c.title);
        if (c.id == 32786)
            vork::gui::wx::testing::saveScreenshot(frame, "view-menu-messages-list");
        frame->Close(true);
        wxTheApp->ProcessIdle();
    }
    EXPECT_EQ(app->GetFirstDocument(), &document);
}

// Opening a list window fills the File menu's Plug-Ins submenu with the plug-ins' File features, in
// place of its placeholder; their commands reach the plug-in.
TEST_F(EditorAppTest, AListWindowFillsThePlugInsMenu)
{
    fs::create_directories(root / "bin" / "PlugIns");
    fs::copy_file(TEST_PLUGIN_LIBRARY, root / "bin" / "PlugIns" / "library.so", fs::copy_options::overwrite_existing);
    ASSERT_TRUE(Start({ Dbc("car.dbc") }));
    auto plugInsMenu = [this]() -> wxMenu* {
        wxMenu* file = FileMenu();
        for (std::size_t i = 0; file && i < file->GetMenuItemCount(); ++i)
            if (wxMenu* sub = file->FindItemByPosition(i)->GetSubMenu();
                sub && file->FindItemByPosition(i)->GetItemLabelText() == "Plug-Ins")
                return sub;
        return nullptr;
    };
    app->OnCommand(32786);
    qor::testing::pumpFor(20);
    wxMenu* plugIns = plugInsMenu();
    ASSERT_NE(plugIns, nullptr);
    ASSERT_EQ(plugIns->GetMenuItemCount(), 1u);
    EXPECT_EQ(FromToolkitId(plugIns->FindItemByPosition(0)->GetId()), 33756u);
    EXPECT_EQ(plugIns->FindItemByPosition(0)->GetItemLabelText(), "Library file feature");
    wxUpdateUIEvent update(ToToolkitId(33756));
    EXPECT_TRUE(app->OnUpdateCommand(33756, update));
    EXPECT_TRUE(app->OnCommand(33756));
    Main()->MDIGetActive()->Close(true);
    wxTheApp->ProcessIdle();
}

// The explorer's object commands the program serves: which objects each one takes.
TEST_F(EditorAppTest, TheProgramsObjectCommandsTakeTheirObjectsOnly)
{
    ASSERT_TRUE(Start({ Dbc("car.dbc") }));
    VSgbDatabaseDocument& document = *app->GetFirstDocument();
    VSgbDatabase& database = document.GetDatabase();
    ASSERT_FALSE(database.GetNetworkList().empty());
    VSgbViewNetwork network(*database.GetNetworkList().front(), document, 30);
    VSgbViewMessage message(*database.FindMessage("EngineData"), document, 30);
    struct Case
    {
        const char* name;
        VSgbExplCommand kind;
        VSgbViewDataRoot* object;
        bool takes;
    };
    const Case cases[] = {
        { "signal mapping of a network", VSgbExplCommand::SignalMapping, &network, true },
        { "signal mapping of a message", VSgbExplCommand::SignalMapping, &message, false },
        { "timing analysis of a network", VSgbExplCommand::TimingAnalysis, &network, true },
        { "timing analysis of a message", VSgbExplCommand::TimingAnalysis, &message, false },
        { "consistency check of a network", VSgbExplCommand::ConsistencyCheck, &network, true },
        { "gateway signals without the gateway table", VSgbExplCommand::GatewaySignals, &network, false },
        { "nothing selected", VSgbExplCommand::SignalMapping, nullptr, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExplorerCommandHooks().objectCommand(c.kind, c.object, document, false), c.takes);
    }
    EXPECT_TRUE(static_cast<bool>(ExplorerCommandHooks().editCommonMultiplexor));
    EXPECT_TRUE(static_cast<bool>(ExplorerCommandHooks().editCategories));
}

// The explorer's column customizing asks in the columns dialog: OK answers true, Cancel false.
TEST_F(EditorAppTest, CustomizingColumnsAnswersTheDialogsButton)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(static_cast<bool>(ExplorerCommandHooks().customizeColumns));
    VSgbColumnManager manager({ "Name" }, "Customized");
    VSgbColumnTitles titles;
    titles.push_back({ "Name", 100 });
    titles.push_back({ "Comment", 100 });
    const struct {
        int button;
        bool answer;
    } cases[] = { { wxID_OK, true }, { wxID_CANCEL, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        int asked = 0;
        DialogAnswerer answerer("customize-columns", [&](wxDialog* dialog) {
            ++asked;
            EXPECT_NE(dynamic_cast<VSgbCustomizeColumnsDialog*>(dialog), nullptr);
            vork::gui::wx::testing::clickButton(dialog, c.button);
        });
        EXPECT_EQ(ExplorerCommandHooks().customizeColumns(manager, titles), c.answer);
        EXPECT_EQ(asked, 1);
    }
}

// "Consistency Chec&k" opens one more check frame each time, titled by its counts, never by the
// document; a frame given a filter covers only what it admits.
TEST_F(EditorAppTest, ConsistencyCheckOpensOneMoreFrameEachTime)
{
    ASSERT_TRUE(Start({ Dbc("car.dbc") }));
    VSgbDatabaseDocument& document = *app->GetFirstDocument();
    app->OnCommand(32849);
    qor::testing::pumpFor(20);
    CMDIChildWnd* first = Main()->MDIGetActive();
    ASSERT_NE(first, nullptr);
    auto* view = FindChild<VSgbValidationResultListView>(first);
    ASSERT_NE(view, nullptr);
    EXPECT_GT(view->GetItemCount(), 0);
    EXPECT_EQ(first->GetTitle(), "Consistency check");
    EXPECT_FALSE(first->HasAddToTitleStyle());
    EXPECT_EQ(app->GetValResListDocTemplate()->GetDocuments().size(), 0u) << "the database stays the explorer's";
    vork::gui::wx::testing::saveScreenshot(first, "check-frame");

    CDocumentHolder* holder = app->GetFirstDocumentHolder();
    CMDIChildWnd* scoped
        = app->OpenConsistencyCheck(holder, std::make_unique<VSgbFilterNone>(document.GetDatabase()));
    ASSERT_NE(scoped, nullptr);
    EXPECT_NE(scoped, first);
    auto* empty = FindChild<VSgbValidationResultListView>(scoped);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetItemCount(), 0);
    EXPECT_EQ(scoped->GetTitle(), "Consistency check");
    // Every update of the document refills both; the scoped one keeps its filter.
    document.UpdateAllViews(nullptr);
    EXPECT_EQ(empty->GetItemCount(), 0);
    EXPECT_EQ(view->GetItemCount(), FindChild<VSgbValidationResultListView>(first)->GetItemCount());
    scoped->Close(true);
    first->Close(true);
    wxTheApp->ProcessIdle();
    EXPECT_EQ(app->GetFirstDocument(), &document);
}

// "&Configure Display..." opens the settings on the consistency-check page; switching the messages
// off there hides the message rows of the open check, which counts them as found.
TEST_F(EditorAppTest, ConfigureDisplayOfACheckOpensItsSettingsPage)
{
    ASSERT_TRUE(Start({ Dbc("car.dbc") }));
    app->OnCommand(32849);
    CMDIChildWnd* frame = Main()->MDIGetActive();
    auto* view = FindChild<VSgbValidationResultListView>(frame);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetItemCount(), 2);
    DialogAnswerer answerer("check-display-settings", [](wxDialog* dialog) {
        auto* sheet = dynamic_cast<VSgbOptionsDialog*>(dialog);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->GetActiveIndex(), static_cast<int>(VSgbOptionsDialog::kCheckPage));
        const int id = VSgbCheckOptionsDialog::ControlIds()[ConsistencyCheckViewOptions::Messages];
        auto* box = dynamic_cast<wxCheckBox*>(sheet->CheckPage().GetSafeWnd()->FindWindow(ToToolkitId(id)));
        ASSERT_NE(box, nullptr);
        box->SetValue(false);
        wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
        event.SetEventObject(box);
        box->ProcessWindowEvent(event);
        sheet->PressOK();
    });
    view->OnCommand(VSgbValidationResultListView::kConfigureDisplay);
    EXPECT_EQ(answerer.count(), 1);
    EXPECT_EQ(view->GetItemCount(), 0);
    EXPECT_EQ(frame->GetTitle(), "Consistency check (0 of 2 displayed)");
    // The next start of this test run shows messages again.
    app->GetSettings().Settings().consistencyCheckViewOptions.flags[ConsistencyCheckViewOptions::Messages] = true;
}

// A widened column of a closed check frame is the width of the next one, also after a new start.
// The explorer's "Consistency Chec&k" on a network opens one more check frame over that network
// alone; once the network is gone, that frame lists nothing.
TEST_F(EditorAppTest, NetworkConsistencyCheckFromTheExplorerWindow)
{
    ASSERT_TRUE(Start({ Dbc("car.dbc") }));
    auto* frame = dynamic_cast<VSgbExplFrame*>(Main()->MDIGetActive());
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(qor::testing::pumpUntil([frame] { return frame->IsShownOnScreen(); }));
    auto* explorer = FindChild<VSgbExplorerWindow>(frame);
    auto* tree = FindChild<wxTreeCtrl>(frame);
    ASSERT_NE(explorer, nullptr);
    ASSERT_NE(tree, nullptr);
    const wxTreeItemId networks = TopItemNamed(*tree, "Networks");
    ASSERT_TRUE(networks.IsOk());
    tree->Expand(networks);
    wxTreeItemIdValue cookie;
    const wxTreeItemId network = tree->GetFirstChild(networks, cookie);
    ASSERT_TRUE(network.IsOk());
    tree->SelectItem(network);
    qor::testing::pumpFor(20);
    explorer->SetListActive(false);

    wxUpdateUIEvent update(ToToolkitId(33807));
    update.Enable(false);
    frame->ProcessWindowEvent(update);
    EXPECT_TRUE(update.GetEnabled());
    wxCommandEvent command(wxEVT_MENU, ToToolkitId(33807));
    frame->ProcessWindowEvent(command);
    ASSERT_TRUE(qor::testing::pumpUntil([this] { return CheckViewsOf(Main()).size() == 1; }));
    VSgbValidationResultListView* view = CheckViewsOf(Main()).front();
    EXPECT_EQ(view->GetItemCount(), 2) << "both messages of the file's one network";
    CMDIChildWnd* check = nullptr;
    for (wxWindow* window = view; window && !check; window = window->GetParent())
        check = dynamic_cast<CMDIChildWnd*>(window);
    ASSERT_NE(check, nullptr);
    EXPECT_NE(check, frame);
    EXPECT_EQ(check->GetTitle(), "Consistency check");

    // The document's check next to it covers everything; deleting the network empties only the scoped one.
    app->OnCommand(32849);
    ASSERT_TRUE(qor::testing::pumpUntil([this] { return CheckViewsOf(Main()).size() == 2; }));
    VSgbValidationResultListView* whole = nullptr;
    for (VSgbValidationResultListView* other : CheckViewsOf(Main()))
        if (other != view)
            whole = other;
    ASSERT_NE(whole, nullptr);
    VSgbDatabaseDocument& document = *app->GetFirstDocument();
    VSgbDatabase& database = document.GetDatabase();
    ASSERT_EQ(database.GetNetworkList().size(), 1u);
    ASSERT_EQ(document.DeleteObject(*database.GetNetworkList().front()).Type(), 0);
    document.UpdateAllViews(nullptr);
    EXPECT_EQ(view->GetItemCount(), 0);
    EXPECT_GE(whole->GetItemCount(), 2) << "the document's check still lists the messages";
}

// "&Edit..." on a row of the check opens that object's sheet, the one the program installed.
TEST_F(EditorAppTest, EditOnACheckRowOpensTheObjectsSheet)
{
    ASSERT_TRUE(Start({ Dbc("car.dbc") }));
    app->OnCommand(32849);
    ASSERT_TRUE(qor::testing::pumpUntil([this] { return CheckViewsOf(Main()).size() == 1; }));
    VSgbValidationResultListView* view = CheckViewsOf(Main()).front();
    ASSERT_EQ(view->GetItemCount(), 2);
    view->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    ASSERT_TRUE(view->IsCommandEnabled(VSgbValidationResultListView::kEdit));
    DialogAnswerer answerer("check-row-sheet", [](wxDialog* dialog) { dialog->EndModal(wxID_CANCEL); });
    view->OnCommand(VSgbValidationResultListView::kEdit);
    ASSERT_EQ(answerer.count(), 1);
    EXPECT_NE(answerer.titles().front().find(view->GetItemText(0, 2)), std::string::npos)
        << answerer.titles().front();
}

TEST_F(EditorAppTest, CheckColumnWidthsLastUntilTheNextStart)
{
    const std::string file = Dbc("car.dbc");
    ASSERT_TRUE(Start({ file }));
    app->OnCommand(32849);
    CMDIChildWnd* frame = Main()->MDIGetActive();
    auto* view = FindChild<VSgbValidationResultListView>(frame);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetColumnWidth(3), 150);
    view->SetColumnWidth(3, 333);
    frame->Close(true);
    wxTheApp->ProcessIdle();
    Stop();

    ASSERT_TRUE(Start({ file }));
    app->OnCommand(32849);
    auto* next = FindChild<VSgbValidationResultListView>(Main()->MDIGetActive());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetColumnWidth(3), 333);
}

constexpr char kOtherCarDbc[] = "VERSION \"\"\nNS_ :\nBS_:\nBU_: Engine Dash\n"
                                "BO_ 100 EngineData: 6 Engine\n SG_ Speed : 0|16@1+ (1,0) [0|65535] \"km/h\" Dash\n";

// "-compareTo" opens the difference list of the two databases: the pane above the list, the title
// naming both, the list's commands reached through the frame's menu events.
TEST_F(EditorAppTest, CompareToOpensTheDifferenceListOfBothDatabases)
{
    const std::string first = Dbc("car.dbc");
    const std::string second = Dbc("other.dbc", kOtherCarDbc);
    ASSERT_TRUE(Start({ first, "-compareTo", second }));
    qor::testing::pumpFor(20);
    auto* frame = dynamic_cast<VSgbDiffListFrame*>(Main()->MDIGetActive());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTitle().utf8_string(), "Difference " + first + " - " + second);
    VSgbDiffListView* view = frame->GetDiffListView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(frame->GetInfoPane(), nullptr);
    // The pane above the list in a vertical sizer.
    auto* sizer = dynamic_cast<wxBoxSizer*>(view->GetParent()->GetSizer());
    ASSERT_NE(sizer, nullptr);
    EXPECT_EQ(sizer->GetOrientation(), wxVERTICAL);
    ASSERT_EQ(sizer->GetItemCount(), 2u);
    EXPECT_EQ(sizer->GetItem(std::size_t(0))->GetWindow(), frame->GetInfoPane());
    EXPECT_EQ(sizer->GetItem(std::size_t(1))->GetWindow(), view);
    EXPECT_EQ(view->GetLevelCount(), 1u);
    EXPECT_GT(view->GetItemCount(), 0);
    vork::gui::wx::testing::saveScreenshot(frame, "difference-frame");

    // "Show differences only" through the frame, checked through its update query.
    wxUpdateUIEvent query(ToToolkitId(VSgbDiffListView::ID_SHOW_DIFF_ONLY));
    query.SetEventObject(frame);
    frame->ProcessWindowEvent(query);
    EXPECT_FALSE(query.GetChecked());
    wxCommandEvent command(wxEVT_MENU, ToToolkitId(VSgbDiffListView::ID_SHOW_DIFF_ONLY));
    command.SetEventObject(frame);
    frame->ProcessWindowEvent(command);
    EXPECT_TRUE(view->IsShowDiffOnly());
    wxUpdateUIEvent again(ToToolkitId(VSgbDiffListView::ID_SHOW_DIFF_ONLY));
    again.SetEventObject(frame);
    frame->ProcessWindowEvent(again);
    EXPECT_TRUE(again.GetChecked());
    wxUpdateUIEvent back(ToToolkitId(VSgbDiffListView::ID_BACK));
    back.SetEventObject(frame);
    frame->ProcessWindowEvent(back);
    EXPECT_FALSE(back.GetEnabled()) << "nothing to go back to at the first level";
    // A command that is not the list's is left to the others.
    wxUpdateUIEvent unknown(ToToolkitId(40999));
    unknown.SetEventObject(frame);
    frame->ProcessWindowEvent(unknown);
    EXPECT_FALSE(unknown.GetSetEnabled());
    // A menu command that is not the list's reaches the program through the frame.
    int abouts = 0;
    app->showAbout = [&](VSgbEditorApp&) { ++abouts; };
    wxCommandEvent about(wxEVT_MENU, ToToolkitId(57664));
    about.SetEventObject(frame);
    frame->ProcessWindowEvent(about);
    EXPECT_EQ(abouts, 1);
}

// The document's comparison and the comparison of two objects open frames of their own.
TEST_F(EditorAppTest, ComparisonFramesOfTheOpenDatabase)
{
    ASSERT_TRUE(Start({ Dbc("car.dbc") }));
    VSgbDatabaseDocument& document = *app->GetFirstDocument();
    auto other = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(other->OpenReadOnly(Dbc("other.dbc", kOtherCarDbc), true));
    document.CompareWithOwned(std::move(other), "mine", "");
    auto* frame = dynamic_cast<VSgbDiffListFrame*>(Main()->MDIGetActive());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTitle(), "Difference mine");
    EXPECT_EQ(frame->GetDiffListView()->GetDatabaseName(), "mine");
    EXPECT_EQ(document.ComparedDocumentCount(), 1u);
    frame->Close(true); // the document lets the other one go with it
    wxTheApp->ProcessIdle();
    EXPECT_EQ(document.ComparedDocumentCount(), 0u);

    VMessageAd* engine = document.GetDatabase().FindMessage("EngineData");
    VMessageAd* dash = document.GetDatabase().FindMessage("DashData");
    CMDIChildWnd* objects = OpenObjectComparison(document, *engine, *dash);
    ASSERT_NE(objects, nullptr);
    EXPECT_EQ(objects->GetTitle(), "Object Difference EngineData, DashData");
    auto* objectFrame = dynamic_cast<VSgbDiffListFrame*>(objects);
    ASSERT_NE(objectFrame, nullptr);
    EXPECT_GT(objectFrame->GetDiffListView()->GetItemCount(), 0);
    vork::gui::wx::testing::saveScreenshot(objects, "object-difference-frame");
    objects->Close(true);
    wxTheApp->ProcessIdle();
    // A database that no window holds gets no comparison frame.
    VSgbDatabaseDocument loose;
    ASSERT_TRUE(loose.OpenReadOnly(Dbc("loose.dbc", kOtherCarDbc), true));
    VMessageAd* looseEngine = loose.GetDatabase().FindMessage("EngineData");
    ASSERT_NE(looseEngine, nullptr);
    CMDIChildWnd* active = Main()->MDIGetActive();
    EXPECT_EQ(OpenObjectComparison(loose, *looseEngine, *looseEngine), nullptr);
    EXPECT_EQ(Main()->MDIGetActive(), active);
    EXPECT_EQ(app->GetFirstDocument(), &document);
}

// A comparison opened from Edit > Difference... has one owner: the document that keeps the other one
// lets it go when the window closes, and nothing is deleted twice when the document goes with its
// window still open, whether by File > Open of another file or by the exit.
TEST_F(EditorAppTest, ADifferenceWindowStillOpenGoesWithItsDocument)
{
    for (const bool byOpen : { true, false }) {
        SCOPED_TRACE(byOpen ? "File > Open" : "Exit");
        ASSERT_TRUE(Start({ Dbc("car.dbc") }));
        VSgbDatabaseDocument& document = *app->GetFirstDocument();
        const std::string other = Dbc("other.dbc", kOtherCarDbc);
        SetFileDialogHandler([other](VSgbFileDialog& dialog) {
            dialog.path = other;
            return true;
        });
        EXPECT_TRUE(document.OnDatabaseCommand(32780));
        SetFileDialogHandler({});
        auto* frame = dynamic_cast<VSgbDiffListFrame*>(Main()->MDIGetActive());
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(document.ComparedDocumentCount(), 1u);
        EXPECT_GT(frame->GetDiffListView()->GetItemCount(), 0);
        if (byOpen) {
            const std::string third = Dbc("third.dbc", kOtherCarDbc);
            ASSERT_NE(app->OpenDocumentFile(third), nullptr);
            wxTheApp->ProcessPendingEvents();
            wxTheApp->ProcessIdle();
            ASSERT_NE(app->GetFirstDocument(), nullptr);
            EXPECT_EQ(app->GetFirstDocument()->GetPathName(), third);
        }
        Stop();
    }
}

// The J1939 frame's menu ids reach its matrix: the view's own commands, its plug-in range with both
// ends, and the editor's numbers above 32767 less 20000; anything else is no command of the view.
TEST(J1939MatrixFrameCommands, TheViewsCommandOfAMenuId)
{
    using View = VSgbJ1939ComMatrixTreeView;
    const struct {
        const char* name;
        int menuId;
        int command;
    } cases[] = {
        { "an own command", View::kDeleteId, View::kDeleteId },
        { "copy", wxID_COPY, wxID_COPY },
        { "below the plug-ins", View::kFirstPlugInId - 1, 0 },
        { "the first plug-in", View::kFirstPlugInId, View::kFirstPlugInId },
        { "the last plug-in", View::kLastPlugInId, View::kLastPlugInId },
        { "above the plug-ins", View::kLastPlugInId + 1, 0 },
        { "the first plug-in's editor number", ToToolkitId(20000 + View::kFirstPlugInId), View::kFirstPlugInId },
        { "the last plug-in's editor number", ToToolkitId(20000 + View::kLastPlugInId), View::kLastPlugInId },
        { "an own command's editor number", ToToolkitId(20000 + View::kDeleteWithSignalsId), View::kDeleteWithSignalsId },
        { "an editor number past the plug-ins", ToToolkitId(20000 + View::kLastPlugInId + 1), 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VSgbJ1939ComMatrixFrame::ViewCommandOf(c.menuId), c.command);
    }
}

// The matrix commands open their frames titled with the matrix's caption: the communication matrix
// over the networks the user picks (Cancel opens none), the J1939 matrix of a provider that saves over
// every network without asking; a command of each reaches its matrix.
TEST_F(EditorAppTest, MatrixFramesOfTheOpenDatabase)
{
    ASSERT_TRUE(Start({ Dbc("j1939.dbc", std::string(testing::kHeader) + testing::kJ1939Body) }));
    int asked = 0;
    {
        DialogAnswerer cancel("matrix-networks-cancel", [&](wxDialog* dialog) {
            ++asked;
            vork::gui::wx::testing::clickButton(dialog, wxID_CANCEL);
        });
        app->OnCommand(32784);
    }
    qor::testing::pumpFor(20);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(dynamic_cast<VSgbComMatrixFrame*>(Main()->MDIGetActive()), nullptr);
    {
        DialogAnswerer all("matrix-networks", [&](wxDialog* dialog) {
            ++asked;
            vork::gui::wx::testing::clickButton(dialog, VSgbNetworkSelectionDialog::kSelectAll);
            vork::gui::wx::testing::clickButton(dialog, wxID_OK);
        });
        app->OnCommand(32784);
    }
    EXPECT_EQ(asked, 2);
    qor::testing::pumpFor(20);
    auto* matrix = dynamic_cast<VSgbComMatrixFrame*>(Main()->MDIGetActive());
    ASSERT_NE(matrix, nullptr);
    VSgbComMatrixView* view = matrix->GetMatrixView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(matrix->GetTitle().utf8_string(), view->GetCaption());
    EXPECT_FALSE(view->Model().Rows().empty());
    wxCommandEvent sort(wxEVT_MENU, VSgbComMatrixView::kSortByMessageIdId);
    view->GetEventHandler()->ProcessEvent(sort);
    EXPECT_EQ(view->Model().SortMode(), 2);
    vork::gui::wx::testing::saveScreenshot(matrix, "com-matrix-frame");

    app->OnCommand(34300);
    qor::testing::pumpFor(20);
    auto* j1939 = dynamic_cast<VSgbJ1939ComMatrixFrame*>(Main()->MDIGetActive());
    ASSERT_NE(j1939, nullptr);
    VSgbJ1939ComMatrixTreeView* tree = j1939->GetMatrixView();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(j1939->GetTitle().utf8_string(), tree->GetCaption());
    // The frame's menu command "all columns at minimum width" reaches the matrix.
    std::vector<int> wide;
    tree->GetColumnWidths(wide);
    ASSERT_FALSE(wide.empty());
    for (int& width : wide)
        width = 400;
    tree->SetColumnWidths(wide);
    wxCommandEvent narrow(wxEVT_MENU, ToToolkitId(33721));
    narrow.SetEventObject(j1939);
    j1939->ProcessWindowEvent(narrow);
    std::vector<int> after;
    tree->GetColumnWidths(after);
    EXPECT_NE(after, wide);
    // Its status line shows the matrix's texts.
    ASSERT_TRUE(tree->onStatus);
    tree->onStatus("Operation failed", VSgbJ1939ComMatrixTreeView::kWarningIcon);
    EXPECT_EQ(j1939->GetStatusBar()->GetStatusText(0), "Operation failed");
    EXPECT_TRUE(j1939->GetStatusIcon()->IsShown());
    // The icon sits 24 pixels in from the line's right end, clear of the size grip, and centred.
    const auto iconPlace = [j1939] {
        const wxSize line = j1939->GetStatusBar()->GetClientSize();
        return wxPoint(std::max(0, line.x - 16 - 24), std::max(0, (line.y - 16) / 2));
    };
    EXPECT_GT(j1939->GetStatusBar()->GetClientSize().y, 16);
    qor::testing::pumpUntil([&] { return j1939->GetStatusIcon()->GetPosition() == iconPlace(); }, 5000);
    EXPECT_EQ(j1939->GetStatusIcon()->GetPosition(), iconPlace());
    EXPECT_EQ(j1939->GetStatusIcon()->GetSize(), wxSize(16, 16));
    vork::gui::wx::testing::saveScreenshot(j1939, "j1939-com-matrix-frame");
    j1939->Close(true);
    matrix->Close(true);
    wxTheApp->ProcessIdle();
}

// The J1939 matrix of a database whose provider cannot save asks for its networks first; a
// cancelled choice opens nothing.
TEST_F(EditorAppTest, TheJ1939MatrixOfAnUnsavableDatabaseAsksForItsNetworks)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(OpenUnsavable(Dbc("j1939.dbc", std::string(testing::kHeader) + testing::kJ1939Body), false), nullptr);
    qor::testing::pumpFor(20);
    ASSERT_FALSE(app->GetFirstDocument()->ProviderCanSave());
    int asked = 0;
    {
        DialogAnswerer cancel("j1939-networks-cancel", [&](wxDialog* dialog) {
            ++asked;
            vork::gui::wx::testing::clickButton(dialog, wxID_CANCEL);
        });
        app->OnCommand(34300);
    }
    qor::testing::pumpFor(20);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(dynamic_cast<VSgbJ1939ComMatrixFrame*>(Main()->MDIGetActive()), nullptr);
    {
        DialogAnswerer all("j1939-networks", [&](wxDialog* dialog) {
            ++asked;
            vork::gui::wx::testing::clickButton(dialog, VSgbNetworkSelectionDialog::kSelectAll);
            vork::gui::wx::testing::clickButton(dialog, wxID_OK);
        });
        app->OnCommand(34300);
    }
    EXPECT_EQ(asked, 2);
    ASSERT_TRUE(qor::testing::pumpUntil(
        [this] { return dynamic_cast<VSgbJ1939ComMatrixFrame*>(Main()->MDIGetActive()) != nullptr; }));
    qor::testing::pumpFor(50);
    Main()->MDIGetActive()->Close(true);
    wxTheApp->ProcessIdle();
}

// New offers the user's templates folder while it holds a template of either kind (the extension in
// any case), the program's folder otherwise.
TEST(NewDatabaseTemplates, TheUsersFolderWhileItHoldsATemplate)
{
    const fs::path root = qor::testing::scratchFolder() / "template_folders";
    const std::string program = (root / "program" / "editor").string();
    const struct {
        const char* name;
        std::vector<const char*> files;
        bool users;
    } cases[] = {
        { "empty", {}, false },
        { "other files only", { "notes.txt", "dbc" }, false },
        { "a DBC template", { "Car.dbc" }, true },
        { "a ZOD template only", { "Car.zod" }, true },
        { "upper-case extension", { "CAR.ZOD" }, true },
        { "both kinds", { "Car.dbc", "Truck.zod" }, true },
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = root / ("user" + std::to_string(index++));
        fs::create_directories(folder);
        for (const char* file : c.files)
            WriteFile(folder / file, "VERSION \"\"\n");
        EXPECT_EQ(NewDatabaseTemplateFolder(folder.string(), program),
            c.users ? folder.string() : (root / "program").string());
    }
    EXPECT_EQ(NewDatabaseTemplateFolder((root / "missing").string(), program), (root / "program").string());
}

TEST_F(EditorAppTest, NewDatabaseIsACopyOfTheChosenTemplate)
{
    ASSERT_TRUE(Start());
    wxUpdateUIEvent update(ToToolkitId(57600));
    const bool handled = app->OnUpdateCommand(57600, update);
    EXPECT_TRUE(!handled || update.GetEnabled()) << "the command is usable";
    // No user templates: the template beside the program is offered.
    const std::string templatePath = WriteFile(fs::path(programPath).parent_path() / "ProgTemplate.dbc", kCarDbc);
    const std::string target = (qor::testing::scratchFolder() / "Fresh.dbc").string();

    struct Case
    {
        const char* name;
        bool pickTemplate;
        std::string path;
        bool opens;
    };
    const Case cases[] = {
        { "template list cancelled", false, target, false },
        { "no file name given", true, "", false },
        { "copied and opened", true, target, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app->promptNewDatabaseFile = [&](std::string& path) {
            path = c.path;
            return !c.path.empty();
        };
        DialogAnswerer answerer("new_database", [&](wxDialog* dialog) {
            auto* templates = dynamic_cast<VTemplateListDialog*>(dialog);
            ASSERT_NE(templates, nullptr);
            if (c.pickTemplate)
                templates->OnOK();
            else
                dialog->EndModal(wxID_CANCEL);
        });
        app->OnCommand(57600);
        EXPECT_EQ(answerer.count(), 1);
        EXPECT_EQ(app->GetFirstDocument() != nullptr, c.opens);
    }
    ASSERT_NE(app->GetFirstDocument(), nullptr);
    EXPECT_EQ(app->GetFirstDocument()->GetPathName(), target);
    EXPECT_EQ(qor::testing::readFile(target), qor::testing::readFile(templatePath));
    EXPECT_TRUE(ui.texts().empty());
}

// A template that cannot be read, or no file to make, is the box naming the template: no file is
// written and no database opens.
TEST_F(EditorAppTest, ANewDatabaseFromAnUnreadableTemplateIsRefused)
{
    ASSERT_TRUE(Start());
    const fs::path folder = qor::testing::scratchFolder();
    const std::string readable = WriteFile(folder / "Readable.dbc", kCarDbc);
    const struct
    {
        const char* name;
        std::string templatePath;
        std::string path;
    } rows[] = {
        { "missing template", (folder / "Missing.dbc").string(), (folder / "FromMissing.dbc").string() },
        { "no file name", readable, "" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ui.clear();
        EXPECT_EQ(app->InitNewDatabase(row.templatePath, row.path), nullptr);
        ASSERT_EQ(ui.texts().size(), 1u);
        EXPECT_NE(ui.texts()[0].find(row.templatePath), std::string::npos) << ui.texts()[0];
        if (!row.path.empty())
            EXPECT_FALSE(fs::exists(row.path));
        EXPECT_EQ(app->GetFirstDocument(), nullptr);
    }
}

// A folder opens as a stream that reads nothing: it is refused as a template, by its name, and the
// target keeps its contents.
TEST_F(EditorAppTest, ATemplateThatIsAFolderLeavesAnExistingTargetAlone)
{
    ASSERT_TRUE(Start());
    const fs::path folder = qor::testing::scratchFolder();
    fs::create_directories(folder / "Folder.dbc");
    const std::string target = WriteFile(folder / "Kept.dbc", kCarDbc);
    EXPECT_EQ(app->InitNewDatabase((folder / "Folder.dbc").string(), target), nullptr);
    ASSERT_EQ(ui.texts().size(), 1u);
    EXPECT_NE(ui.texts()[0].find("Folder.dbc"), std::string::npos) << ui.texts()[0];
    EXPECT_EQ(qor::testing::readFile(target), kCarDbc);
}

TEST_F(EditorAppTest, ArchiveWithoutTheVersionControlServerReportsTheInterface)
{
    ASSERT_TRUE(Start());
    EXPECT_TRUE(app->OnCommand(32850));
    EXPECT_EQ(ui.texts(), (std::vector<std::string> { "The interface to SourceSafe could not be initialized." }));
    // The difference to an archived version needs an open database, then reports the same.
    ui.clear();
    EXPECT_TRUE(app->OnCommand(33553));
    EXPECT_TRUE(ui.texts().empty());
    CDocumentHolder* holder = app->OpenDocumentFile(Dbc("car.dbc"));
    ASSERT_NE(holder, nullptr);
    qor::testing::pumpFor(20);
    EXPECT_TRUE(app->OnCommand(33553));
    EXPECT_EQ(ui.texts(), (std::vector<std::string> { "The interface to SourceSafe could not be initialized." }));
}

TEST_F(EditorAppTest, DifferenceToArchiveWithoutTheServerReportsTheInterface)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(app->OpenDocumentFile(Dbc("archived.dbc")), nullptr);
    EXPECT_TRUE(app->OnCommand(33553));
    EXPECT_EQ(ui.texts(), (std::vector<std::string> { "The interface to SourceSafe could not be initialized." }));
}

TEST_F(EditorAppTest, SettingsSheetAppliesToTheApplicationsRecord)
{
    ASSERT_TRUE(Start());
    wxUpdateUIEvent update(ToToolkitId(32788));
    const bool handled = app->OnUpdateCommand(32788, update);
    EXPECT_TRUE(!handled || update.GetEnabled()) << "the command is usable";
    const std::string path = Dbc("car.dbc");
    ASSERT_NE(app->OpenDocumentFile(path), nullptr);
    DialogAnswerer answerer("settings", [&](wxDialog* dialog) {
        auto* sheet = dynamic_cast<VSgbOptionsDialog*>(dialog);
        ASSERT_NE(sheet, nullptr);
        wxWindow* compare = sheet->DisplayPage().GetSafeWnd()->FindWindow(VSgbDisplayOptionsDialog::kCompareId);
        ASSERT_NE(compare, nullptr);
        EXPECT_FALSE(compare->IsEnabled()) << "a database is open";
        auto* decimal = dynamic_cast<wxRadioButton*>(
            sheet->DisplayPage().GetSafeWnd()->FindWindow(VSgbDisplayOptionsDialog::kDecimal));
        ASSERT_NE(decimal, nullptr);
        decimal->SetValue(true);
        wxCommandEvent click(wxEVT_RADIOBUTTON, decimal->GetId());
        click.SetEventObject(decimal);
        decimal->ProcessWindowEvent(click);
        sheet->PressOK();
    });
    app->OnCommand(32788);
    EXPECT_EQ(answerer.count(), 1);
    EXPECT_EQ(app->GetSettings().Settings().numberFormat, 1);
}

TEST_F(EditorAppTest, AboutWindowAndItsReport)
{
    ASSERT_TRUE(Start());
    const std::string report = app->BuildMoreInfoReport();
    EXPECT_EQ(report.rfind("Sigbase: \r\n    " + programPath + "\r\n\r\n", 0), 0u) << report;
    EXPECT_NE(report.find("Called from: \r\n    " + (root / "bin").string() + "/\r\n"), std::string::npos);
    EXPECT_NE(report.find("Template directory: \r\n    "), std::string::npos);
    // The provider the tests registered is in this process: its path is where it was loaded from.
    EXPECT_NE(report.find("DBC Provider: \r\n    "), std::string::npos);
    EXPECT_EQ(report.find("Unable to find a registered Dbc provider!"), std::string::npos);
    EXPECT_EQ(report.find("XML Provider"), std::string::npos);

    std::vector<std::string> infoTexts;
    DialogAnswerer answerer("sigbase_about", [&](wxDialog* dialog) {
        if (dialog->GetTitle() == "More Info") {
            for (wxWindow* child : dialog->GetChildren())
                if (auto* field = dynamic_cast<wxTextCtrl*>(child))
                    infoTexts.push_back(field->GetValue().utf8_string());
            dialog->EndModal(wxID_OK);
            return;
        }
        // The About window: its info button (Alt+I), then close it.
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = 'I';
        key.SetAltDown(true);
        dialog->GetEventHandler()->ProcessEvent(key);
        dialog->EndModal(wxID_OK);
    });
    app->showAbout = ShowAboutWindow;
    app->OnCommand(57664);
    ASSERT_GE(answerer.count(), 1);
    ASSERT_EQ(infoTexts.size(), 1u);
    EXPECT_NE(infoTexts[0].find("Sigbase: \n    " + programPath), std::string::npos);
}

// The More Info dialog with a fixed report: its field, lines and button as a person sees them.
TEST(AboutInfoDialog, LayoutTable)
{
    int shown = 0;
    DialogAnswerer answerer("about-info-layout", [&](wxDialog* dialog) {
        ++shown;
        EXPECT_TRUE(qor::testing::matchesLayoutTable(*dialog, QOR_TEST_DATA "/layouts/about_info_dialog.txt"));
        dialog->EndModal(wxID_OK);
    });
    ShowInfoDialog(nullptr, "Sigbase: \r\n    /opt/sigbase/bin/Sigbase\r\n\r\nDBC Provider: \r\n    none\r\n");
    EXPECT_EQ(shown, 1);
}

// The screen the templates place their frames on: the primary monitor first, with the display's edges
// and its work area, right and bottom one past the last pixel.
TEST(DocTemplateScreen, ThePrimaryMonitorHasTheDisplaysEdges)
{
    const SgbScreen screen = CurrentScreenLayout();
    ASSERT_EQ(screen.monitors.size(), static_cast<std::size_t>(wxDisplay::GetCount()));
    const wxRect area(wxPoint(0, 0), wxGetDisplaySize());
    const wxRect work = wxGetClientDisplayRect();
    const SgbMonitor& first = screen.monitors.front();
    for (const auto& [name, shown, expected] :
        { std::tuple { "area", first.area, area }, std::tuple { "work area", first.workArea, work } }) {
        SCOPED_TRACE(name);
        EXPECT_EQ(shown.left, expected.x);
        EXPECT_EQ(shown.top, expected.y);
        EXPECT_EQ(shown.right, expected.x + expected.width);
        EXPECT_EQ(shown.bottom, expected.y + expected.height);
    }
}

// The first start, with nothing stored, opens the main window whole on the screen, centred.
TEST_F(EditorAppTest, TheFirstStartOpensTheMainWindowCentredOnTheScreen)
{
    ForgetProfileSection(L"Frame"); // no placement stored by an earlier test of the process
    ASSERT_EQ(GetAppProfileInt("Frame", "ShowCmd", -1), -1);
    ASSERT_TRUE(Start({ Dbc("car.dbc") }));
    wxTheApp->ProcessIdle();
    const wxRect area = wxDisplay(0u).GetClientArea();
    const wxRect shown = Main()->GetRect();
    EXPECT_TRUE(area.Contains(shown)) << shown.x << "," << shown.y << " " << shown.width << "x" << shown.height;
    EXPECT_EQ(shown.GetSize(), wxSize(std::min(900, area.width - area.width / 10), std::min(640, area.height - area.height / 10)));
    EXPECT_NEAR(shown.x - area.x, area.GetRight() - shown.GetRight(), 2);
    EXPECT_NEAR(shown.y - area.y, area.GetBottom() - shown.GetBottom(), 2);
    Stop();
}

TEST_F(EditorAppTest, NextStartRestoresTheMainWindow)
{
    const std::string file = Dbc("car.dbc");
    ASSERT_TRUE(Start({ file }));
    Main()->SetSize(40, 50, 700, 500);
    wxTheApp->ProcessIdle();
    const wxRect placed = Main()->GetRect();
    Stop();
    EXPECT_EQ(GetAppProfileInt("Frame", "ShowCmd", -1), 1);

    ASSERT_TRUE(Start({ file }));
    const wxRect restored = Main()->GetRect();
    EXPECT_EQ(restored.GetSize(), placed.GetSize());
    EXPECT_EQ(restored.GetPosition(), placed.GetPosition());
    ASSERT_NE(dynamic_cast<VSgbExplFrame*>(Main()->MDIGetActive()), nullptr);
    Stop();

    // A stored maximised state comes back as the show command.
    WriteAppProfileInt("Frame", "ShowCmd", 3);
    ASSERT_TRUE(Start());
    EXPECT_EQ(app->m_nCmdShow, 3);
    Stop();

    // A comparison run leaves the stored placement alone.
    WriteAppProfileInt("Frame", "ShowCmd", 1);
    ASSERT_TRUE(Start({ file, "-compareTo", Dbc("other.dbc") }));
    ASSERT_NE(app->GetCompareDocument(), nullptr);
    EXPECT_TRUE(app->GetCompareDocument()->IsReadOnly());
    Main()->SetSize(10, 10, 300, 300);
    Stop();
    EXPECT_EQ(GetAppProfileInt("Frame", "Right", -1) - GetAppProfileInt("Frame", "Left", -1), placed.GetWidth());
}

// A stored show state comes back at the next start: normal, minimised or maximised.
TEST_F(EditorAppTest, NextStartShowsTheMainWindowInItsStoredState)
{
    const std::string file = Dbc("car.dbc");
    ASSERT_TRUE(Start({ file }));
    Main()->SetSize(40, 50, 700, 500);
    wxTheApp->ProcessIdle();
    Stop();
    const struct
    {
        const char* name;
        int showCmd;
        bool iconized;
        bool maximized;
    } rows[] = {
        { "normal", 1, false, false },
        { "minimised", 2, true, false },
        { "maximised", 3, false, true },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        WriteAppProfileInt("Frame", "ShowCmd", row.showCmd);
        ASSERT_TRUE(Start({ file }));
        EXPECT_EQ(app->m_nCmdShow, row.showCmd);
        // Without a window manager the test's display never minimises a window: the request is the
        // state hint of its first appearance.
        EXPECT_EQ(editor::testing::AsksToAppearMinimised(*Main()), row.iconized ? 1 : 0);
        EXPECT_EQ(Main()->IsMaximized(), row.maximized);
        Stop();
    }
    WriteAppProfileInt("Frame", "ShowCmd", 1);
}

// A window's help page is that of the first of it and its parents that has one: a dialog's, the
// general page for plain windows and for none.
TEST(HelpPages, AWindowTakesThePageOfItselfOrItsParents)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "plain");
    auto* inFrame = new wxPanel(frame);
    auto* dialog = new wxDialog(frame, wxID_ANY, "dialog");
    auto* inDialog = new wxPanel(dialog);
    auto* status = new VSgbObjectStatusInfoDialog(ObjectStatusInfo {}, frame);
    VSgbEditorSettings settings;
    auto* changeIndex = new VSgbExportDiffDialog(frame, "", "changes", "/tmp/", true, true, true, settings);
    auto* moreInfo = new VSgbInfoDialog("Program: /opt/qwil", frame);
    auto* timingStatus = new VTextMessageDialog(frame, std::string(), "no cycle time");
    const struct {
        const char* name;
        wxWindow* window;
        const char* page;
    } cases[] = {
        { "no window", nullptr, "index.html" },
        { "a plain frame", frame, "index.html" },
        { "a panel in it", inFrame, "index.html" },
        { "a dialog", dialog, "dialogs.html" },
        { "a panel in the dialog", inDialog, "dialogs.html" },
        { "Object Status", status, "dialog_object_status.html" },
        { "Export Change Index", changeIndex, "dialog_change_index.html" },
        { "More Info of the Settings", moreInfo, "sheet_settings.html" },
        { "the timing analysis' status", timingStatus, "dialog_timing_analysis.html#status" },
    };
    std::ifstream in(std::string(QOR_SOURCE_DIR) + "/editor/app/help/Sigbase.hhp");
    const std::string listed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HelpPageFor(c.window), c.page);
        // The book holds the page, and the section when one is named.
        const std::string page(c.page);
        const std::string file = page.substr(0, page.find('#'));
        std::ifstream text(std::string(QOR_SOURCE_DIR) + "/editor/app/help/" + file);
        ASSERT_TRUE(text);
        const std::string html((std::istreambuf_iterator<char>(text)), std::istreambuf_iterator<char>());
        if (file != page)
            EXPECT_NE(html.find("<a name=\"" + page.substr(file.size() + 1) + "\""), std::string::npos);
        EXPECT_NE(listed.find("\n" + file + "\n"), std::string::npos);
    }
    moreInfo->Destroy();
    timingStatus->Destroy();
    status->Destroy();
    changeIndex->Destroy();
    dialog->Destroy();
    frame->Destroy();
    wxTheApp->ProcessIdle();
}

// Every page of the help folder is in the book's file list and in its contents, and every file the
// list names is there: a page left out cannot be found from the contents.
TEST(HelpPages, TheBookListsEveryPageItHolds)
{
    const fs::path folder = fs::path(QOR_SOURCE_DIR) / "editor/app/help";
    const auto read = [](const fs::path& path) {
        std::ifstream in(path);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string project = read(folder / "Sigbase.hhp");
    const std::string contents = read(folder / "Sigbase.hhc");
    ASSERT_FALSE(project.empty());
    std::set<std::string> pages;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".html")
            pages.insert(entry.path().filename().string());
    EXPECT_GT(pages.size(), 40u);
    for (const std::string& page : pages) {
        SCOPED_TRACE(page);
        EXPECT_NE(project.find("\n" + page + "\n"), std::string::npos) << "not in the file list";
        EXPECT_NE(contents.find("value=\"" + page + "\""), std::string::npos) << "not in the contents";
    }
    std::istringstream lines(project.substr(project.find("[FILES]")));
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line))
        if (!line.empty())
            EXPECT_TRUE(pages.count(line)) << line << " is listed but not there";
}

// The J1939 plug-in's dialogs ask for help by context: each has a section of its own in the
// plug-in's page of the book; other contexts follow the window.
TEST(HelpContexts, EachJ1939DialogOpensItsOwnSectionOfThePluginsPage)
{
    const struct {
        unsigned context;
        const char* section;
    } dialogs[] = {
        { 102, "assign_tx" }, { 200, "assign_rx" }, { 202, "remove_rx" }, { 203, "remove_tx" },
        { 204, "message" }, { 205, "envvars" }, { 212, "insert_node" },
    };
    std::ifstream in(std::string(QOR_SOURCE_DIR) + "/editor/app/help/dialogs_j1939.html");
    ASSERT_TRUE(in);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.context);
        EXPECT_EQ(HelpPageForContext(d.context), std::string("dialogs_j1939.html#") + d.section);
        EXPECT_NE(text.find(std::string("<a name=\"") + d.section + "\""), std::string::npos);
    }
    // The change-index export's Help button and F1.
    EXPECT_EQ(HelpPageForContext(270), "dialog_change_index.html");
    for (unsigned other : { 0u, 1u, 101u, 103u, 201u, 206u, 211u, 213u, 269u, 271u, 0xFFFFFFFFu }) {
        SCOPED_TRACE(other);
        EXPECT_EQ(HelpPageForContext(other), "");
    }
}

/// A help book of two pages, index.html and second.html, in a zip file of that name.
std::string WriteHelpBook(const fs::path& folder, const std::string& name)
{
    const fs::path path = folder / (name + ".htb");
    wxFFileOutputStream file(wxString::FromUTF8(path.string()));
    wxZipOutputStream zip(file);
    const auto entry = [&zip](const std::string& entryName, const std::string& text) {
        zip.PutNextEntry(wxString::FromUTF8(entryName));
        zip.Write(text.data(), text.size());
    };
    entry("book.hhp", "[OPTIONS]\nContents file=book.hhc\nTitle=" + name + "\nDefault topic=index.html\n");
    entry("book.hhc",
        "<html><body><ul>\n"
        "<li><object type=\"text/sitemap\"><param name=\"Name\" value=\"Start\"><param name=\"Local\" value=\"index.html\"></object>\n"
        "<li><object type=\"text/sitemap\"><param name=\"Name\" value=\"Next\"><param name=\"Local\" value=\"second.html\"></object>\n"
        "</ul></body></html>\n");
    entry("index.html", "<html><body>" + name + " start</body></html>");
    entry("second.html", "<html><body>" + name + " next</body></html>");
    zip.Close();
    file.Close();
    return path.string();
}

std::string HelpWindowPage(wxHtmlHelpController* help)
{
    wxHtmlHelpWindow* window = help ? help->GetHelpWindow() : nullptr;
    return window && window->GetHtmlWindow() ? window->GetHtmlWindow()->GetOpenedPage().utf8_string() : std::string();
}

// The help window's pages take the theme's window colours (the toolkit draws them black on white
// whatever the theme); a page with a background of its own keeps it.
TEST(HelpBook, ThePagesFollowTheTheme)
{
    const fs::path folder = qor::testing::scratchFolder();
    const std::string book = WriteHelpBook(folder, "themed");
    CloseHelp();
    ASSERT_TRUE(ShowHelpPage(book, "index.html"));
    wxHtmlHelpWindow* window = HelpController() ? HelpController()->GetHelpWindow() : nullptr;
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->GetHtmlWindow(), nullptr);
    EXPECT_NE(window->GetHtmlWindow()->GetClientData(), nullptr) << "the page view has the theme's processor";
    const wxString background = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW).GetAsString(wxC2S_HTML_SYNTAX);
    const wxString words = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT).GetAsString(wxC2S_HTML_SYNTAX);
    const vork::gui::wx::ThemedHelpPages pages;
    EXPECT_EQ(pages.Process("<html><BODY class=\"a\">x</BODY></html>"),
        "<html><BODY bgcolor=\"" + background + "\" text=\"" + words + "\" class=\"a\">x</BODY></html>");
    for (const char* kept : { "<html><body bgcolor=\"#FFEEDD\">x</body></html>", "<p>no body</p>" })
        EXPECT_EQ(pages.Process(kept), kept);
    CloseHelp();
    wxTheApp->ProcessIdle();
}

// One help window serves every page of its book; another book replaces it, and a book that cannot be
// read leaves the open one as it is.
TEST(HelpBook, OneWindowPerBookAndAnUnreadableBookKeepsIt)
{
    const fs::path folder = qor::testing::scratchFolder();
    const std::string first = WriteHelpBook(folder, "first");
    const std::string other = WriteHelpBook(folder, "other");
    CloseHelp();
    ASSERT_TRUE(ShowHelpPage(first, "index.html"));
    wxHtmlHelpController* shown = HelpController();
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(HelpWindowPage(shown).find("first.htb"), std::string::npos) << HelpWindowPage(shown);

    ASSERT_TRUE(ShowHelpPage(first, "second.html"));
    EXPECT_EQ(HelpController(), shown) << "the same book keeps its window";
    EXPECT_NE(HelpWindowPage(shown).find("first.htb#zip:second.html"), std::string::npos) << HelpWindowPage(shown);

    for (const std::string& unreadable : { std::string(), (folder / "missing.htb").string() }) {
        SCOPED_TRACE(unreadable);
        EXPECT_FALSE(ShowHelpPage(unreadable, "index.html"));
        EXPECT_EQ(HelpController(), shown);
    }

    ASSERT_TRUE(ShowHelpPage(other, "index.html"));
    ASSERT_NE(HelpController(), nullptr);
    EXPECT_NE(HelpController(), shown);
    EXPECT_NE(HelpWindowPage(HelpController()).find("other.htb#zip:index.html"), std::string::npos)
        << HelpWindowPage(HelpController());
    CloseHelp();
    EXPECT_EQ(HelpController(), nullptr);
    wxTheApp->ProcessIdle();
}

// Over a modal dialog the page opens in a modal help dialog of its own, and help requests come from the
// modal dialog; a modeless dialog or a frame is no request window without the program's main window.
TEST(HelpBook, AModalDialogGetsTheRequestsAndAModalBook)
{
    const std::string book = WriteHelpBook(qor::testing::scratchFolder(), "modal");
    CloseHelp();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "plain");
    frame->Show();
    auto* modeless = new wxDialog(frame, wxID_ANY, "modeless");
    modeless->Show();
    EXPECT_EQ(HelpRequestWindow(), nullptr);

    wxDialog modal(nullptr, wxID_ANY, "modal");
    wxWindow* requester = nullptr;
    bool shownInDialog = false;
    std::string page;
    vork::gui::wx::testing::DialogAnswerer answerer("help_over_modal", [&](wxDialog* dialog) {
        if (auto* help = dynamic_cast<wxHtmlHelpDialog*>(dialog)) {
            wxHtmlWindow* html = help->GetHelpWindow() ? help->GetHelpWindow()->GetHtmlWindow() : nullptr;
            page = html ? html->GetOpenedPage().utf8_string() : std::string();
            help->Close();
            return;
        }
        requester = HelpRequestWindow();
        shownInDialog = ShowHelpPage(book, "second.html");
        dialog->EndModal(wxID_OK);
    });
    EXPECT_EQ(modal.ShowModal(), wxID_OK);
    EXPECT_EQ(requester, &modal);
    EXPECT_TRUE(shownInDialog);
    EXPECT_NE(page.find("modal.htb#zip:second.html"), std::string::npos) << page;
    EXPECT_EQ(HelpController(), nullptr) << "no help frame of its own";
    modeless->Destroy();
    frame->Destroy();
    wxTheApp->ProcessIdle();
}

// Without a database: Customize is never offered, the plug-ins' file features (33756 to 33771) are
// answered and greyed, ids beside that range are left to others; the number format's tick follows it.
TEST_F(EditorAppTest, ApplicationMenuStatesWithoutADatabase)
{
    WriteAppProfileInt("Settings", "NumberFormat", 1);
    ASSERT_TRUE(Start());
    const struct
    {
        unsigned id;
        bool handled;
        bool enabled;
    } rows[] = {
        { 32789, true, false },
        { 33755, false, true },
        { 33756, true, false },
        { 33771, true, false },
        { 33772, false, true },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        wxUpdateUIEvent update(ToToolkitId(row.id));
        update.Enable(true);
        EXPECT_EQ(app->OnUpdateCommand(row.id, update), row.handled);
        EXPECT_EQ(update.GetEnabled(), row.enabled);
    }
    for (const bool ticked : { true, false }) {
        SCOPED_TRACE(GetNumberFormat());
        wxUpdateUIEvent update(ToToolkitId(33579));
        EXPECT_TRUE(app->OnUpdateCommand(33579, update));
        EXPECT_TRUE(update.GetSetChecked());
        EXPECT_EQ(update.GetChecked(), ticked);
        app->OnCommand(33579);
    }
    // The toolbar and the status bar: each command hides or shows its bar, the tick follows.
    for (const unsigned id : { 32843u, 59393u }) {
        SCOPED_TRACE(id);
        for (const bool shown : { true, false, true }) {
            wxUpdateUIEvent update(ToToolkitId(id));
            EXPECT_TRUE(app->OnUpdateCommand(id, update));
            EXPECT_EQ(update.GetChecked(), shown);
            EXPECT_TRUE(app->OnCommand(id));
        }
        EXPECT_TRUE(app->OnCommand(id));
    }
}

// Every frame of the templates is made inside the main window: without an application, or before it
// has its main window, none is made.
TEST_F(EditorAppTest, FramesAreMadeOnlyInsideTheMainWindow)
{
    const struct
    {
        const char* name;
        CMDIChildWnd* (*make)(CCreateContext&);
    } makers[] = {
        { "list", VSgbChildWnd::Make },
        { "explorer", VSgbExplFrame::Make },
        { "difference list", VSgbDiffListFrame::Make },
        { "matrix", VSgbComMatrixFrame::Make },
        { "J1939 matrix", VSgbJ1939ComMatrixFrame::Make },
    };
    ASSERT_EQ(CWinApp::GetCurrent(), nullptr);
    for (const auto& maker : makers) {
        SCOPED_TRACE(std::string(maker.name) + " without an application");
        CCreateContext context;
        EXPECT_EQ(maker.make(context), nullptr);
    }
    auto unstarted = std::make_unique<VSgbEditorApp>();
    ASSERT_EQ(CWinApp::GetCurrent(), unstarted.get());
    ASSERT_EQ(unstarted->m_pMainWnd, nullptr);
    for (const auto& maker : makers) {
        SCOPED_TRACE(std::string(maker.name) + " before the main window");
        CCreateContext context;
        EXPECT_EQ(maker.make(context), nullptr);
    }
}

// Files dropped on the main window open as databases.
TEST_F(EditorAppTest, AFileDroppedOnTheMainWindowOpens)
{
    ASSERT_TRUE(Start());
    const std::string file = Dbc("dropped.dbc");
    auto* files = new wxString[1] { wxString::FromUTF8(file) }; // the event owns the list
    wxDropFilesEvent drop(wxEVT_DROP_FILES, 1, files);
    drop.SetEventObject(Main());
    Main()->GetEventHandler()->ProcessEvent(drop);
    ASSERT_NE(app->GetFirstDocument(), nullptr);
    EXPECT_EQ(app->GetFirstDocument()->GetPathName(), file);
}

} // namespace
} // namespace editor
