#include "editor/app/editor_app.h"

#include "editor/app/doc_templates.h"
#include "editor/app/diff_frame.h"
#include "editor/app/help_book.h"
#include "editor/app/list_export_command.h"
#include "editor/app/main_win.h"
#include "editor/app/matrix_frames.h"
#include "editor/app/open_comparison.h"
#include "editor/app/startup.h"
#include "editor/app/about_report.h"
#include "editor/automation/application_server.h"
#include "platform/com/activation.h"
#include "platform/dynlib/dynlib.h"

#include "editor/checkview/gui/check_view.h"
#include "editor/compare/gui/import_dialog.h"
#include "editor/adapters/network_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/database/file_check.h"
#include "editor/dialogs/confirm_dialogs.h"
#include "editor/document/export_objects.h"
#include "editor/document/kept_databases.h"
#include "editor/document/export_prompts.h"
#include "editor/document/sgb_document.h"
#include "editor/clipboard/gui/system_clipboard.h"
#include "editor/sheets/columns_dialog.h"
#include "editor/sheets/common_attributes_dialog.h"
#include "editor/sheets/definition_sheet_install.h"
#include "mfc/windows.h"
#include "vork/gui/dialog.h"
#include "editor/explorer/explorer_commands.h"
#include "editor/compare/diff_record.h"
#include "editor/compare/gui/diff_list_view.h"
#include "editor/compare/view_records.h"
#include "editor/viewdata/network_xml.h"
#include "editor/explorer/gui/explorer_window.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/viewdata/control_unit_views.h"
#include "editor/viewdata/vehicle_views.h"
#include "editor/viewdata/set_folder_views.h"
#include "editor/viewdata/folder_views.h"
#include "editor/viewdata/env_var_views.h"
#include "editor/viewdata/network_views.h"
#include "editor/viewdata/value_table_views.h"
#include "editor/tooldialogs/busload_dialogs.h"
#include "editor/tooldialogs/signal_mapping_dialog.h"
#include "editor/sigmap/sig_map_command.h"
#include "editor/netsheets/gateway_dialog.h"
#include "editor/netsheets/network_selection_dialog.h"
#include "editor/netsheets/multiplexing_dialogs.h"
#include "editor/sheets/categories_dialog.h"
#include "editor/data/attribute_ad.h"
#include "editor/filters/filter.h"
#include "editor/globals/editor_context.h"
#include "editor/gui/image_lists.h"
#include "editor/gui/object_status_dialog.h"
#include "editor/options/archive_explorer.h"
#include "editor/options/export_dialogs.h"
#include "editor/options/import_dialog.h"
#include "editor/options/option_rules.h"
#include "editor/options/provider_options.h"
#include "editor/options/options_sheet.h"
#include "editor/options/template_dialog.h"
#include "editor/msgsheet/message_sheet.h"
#include "editor/grids/grid_makers.h"
#include "editor/netsheets/sheet_install.h"
#include "editor/nodesheets/node_sheet_install.h"
#include "editor/plugins/plugin_interfaces.h"
#include "editor/plugins/plugin_manager.h"
#include "editor/plugins/plugin_menu.h"
#include "editor/profile/profile.h"
#include "editor/settings/accessors.h"
#include "editor/sigsheet/signal_sheet.h"
#include "editor/settings/editor_settings.h"
#include "editor/shell/assertion.h"
#include "editor/shell/command_line.h"
#include "editor/shell/output.h"
#include "editor/shell/settings.h"
#include "editor/strings/language.h"
#include "editor/strings/res_string.h"
#include "editor/utilities/filename_util.h"

#include "platform/files/atomic_save.h"
#include "platform/ini/ini.h"
#include "platform/ui/ui.h"

#include <wx/app.h>

#include <cstdio>
#include <dlfcn.h>
#include <wx/dialog.h>
#include <wx/docview.h>
#include <wx/event.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include <algorithm>
#include <optional>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <system_error>
#include <typeinfo>

namespace editor {

namespace {

constexpr const char* kAppSource = "Main/SgbEditorApp";
constexpr const char* kDocumentString
    = "\nKorvid Sigbase++ Editor\nNew Sigbase\nCAN Database (*.dbc)\n.dbc\nCANDatabase\nCAN Database";

bool IsExistingFolder(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error);
}

bool IsExistingFile(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

/// Why an automation client may not open or close a database now: a dialog runs, whose caller goes
/// on with the database once it ends; empty when none runs.
std::string AutomationRefusalWhileModal()
{
    const wxDialog* dialog = TopModalDialog();
    if (!dialog)
        return {};
    return "the program shows the dialog \"" + dialog->GetTitle().utf8_string()
        + "\": no database is opened or closed while a dialog is open; close the dialog first";
}

/// No write permission for anyone: the file carries the read-only attribute.
bool HasReadOnlyAttribute(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && (info.st_mode & 0222) == 0;
}

/// A note line of at most about 80 bytes: its longest word (the text a reader quotes from the file)
/// is cut short, never the words around it, which say what is wrong.
std::string ShortenedNoteLine(const std::string& line)
{
    constexpr std::size_t kLongestLine = 80;
    constexpr std::size_t kShortestQuote = 16;
    if (line.size() <= kLongestLine)
        return line;
    std::size_t start = 0, length = 0;
    for (std::size_t at = 0; at < line.size();) {
        const std::size_t end = std::min(line.find(' ', at), line.size());
        if (end - at > length) {
            start = at;
            length = end - at;
        }
        at = end + 1;
    }
    const std::size_t around = line.size() - length;
    std::size_t keep = around + kShortestQuote < kLongestLine ? kLongestLine - around : kShortestQuote;
    if (keep >= length)
        return line;
    while (keep > 0 && (static_cast<unsigned char>(line[start + keep]) & 0xC0) == 0x80)
        --keep;
    return line.substr(0, start + keep) + "..." + line.substr(start + length);
}

// Holds back the plain notes (OK-only boxes) that the database layers show while a database opens,
// so that a failed open says everything in one box; questions still go to the user at once.
class HeldNotes
{
public:
    HeldNotes()
    {
        mPrevious
            = platform::ui::setMessageBoxHandler([this](const platform::ui::MessageBoxRequest& request) {
                  if ((request.style & platform::ui::MB_TYPEMASK) != platform::ui::MB_OK)
                      return Pass(request);
                  if (std::find_if(mNotes.begin(), mNotes.end(),
                          [&](const auto& held) { return held.text == request.text; })
                      == mNotes.end())
                      mNotes.push_back(request);
                  return platform::ui::IDOK;
              });
    }
    ~HeldNotes() { Release(); }
    HeldNotes(const HeldNotes&) = delete;
    HeldNotes& operator=(const HeldNotes&) = delete;

    /// The notes held, each once, every long line shortened in its quoted text, after the text of the
    /// failure.
    std::string After(const std::string& text) const
    {
        constexpr int kMostLines = 6;
        std::string all = text;
        int lines = 0;
        for (const platform::ui::MessageBoxRequest& note : mNotes) {
            std::istringstream stream(note.text);
            for (std::string line; std::getline(stream, line) && lines < kMostLines;) {
                if (line.empty())
                    continue;
                all += (lines++ == 0 ? "\n\n" : "\n") + ShortenedNoteLine(line);
            }
        }
        return all;
    }
    /// Gives the boxes back to the handler that showed them before; once.
    void Release()
    {
        if (!mReleased)
            platform::ui::setMessageBoxHandler(mPrevious);
        mReleased = true;
    }
    /// Shows the notes held as they came (the open went on after them); after Release.
    void ShowThem() const
    {
        for (const platform::ui::MessageBoxRequest& note : mNotes)
            platform::ui::messageBox(note.text, note.caption, note.style, note.owner);
    }

private:
    int Pass(const platform::ui::MessageBoxRequest& request) const
    {
        return mPrevious ? mPrevious(request) : platform::ui::defaultAnswer(request.style);
    }

    platform::ui::MessageBoxHandler mPrevious;
    std::vector<platform::ui::MessageBoxRequest> mNotes;
    bool mReleased = false;
};

// An open that an automation client asked for: no box comes up on the editor's screen. The notes
// are kept for the client's answer; a question gets the answer that changes nothing.
class BoxesForClient
{
public:
    BoxesForClient()
    {
        mPrevious = platform::ui::setMessageBoxHandler([this](const platform::ui::MessageBoxRequest& request) {
            mTexts.push_back(request.text);
            const std::vector<int> buttons = platform::ui::buttonsOf(request.style);
            for (const int quiet : { platform::ui::IDCANCEL, platform::ui::IDNO })
                if (std::find(buttons.begin(), buttons.end(), quiet) != buttons.end())
                    return quiet;
            return platform::ui::defaultAnswer(request.style);
        });
    }
    ~BoxesForClient() { platform::ui::setMessageBoxHandler(mPrevious); }
    BoxesForClient(const BoxesForClient&) = delete;
    BoxesForClient& operator=(const BoxesForClient&) = delete;

    /// The failure's text, then each text the boxes would have shown.
    std::string After(const std::string& text) const
    {
        std::string all = text;
        for (const std::string& shown : mTexts)
            if (all.find(shown) == std::string::npos)
                all += "\n\n" + shown;
        return all;
    }

private:
    platform::ui::MessageBoxHandler mPrevious;
    std::vector<std::string> mTexts;
};

/// Why a file whose name carries no file type a provider serves cannot open, when the provider the
/// open falls back to is not installed either: the types that do open are named. Empty otherwise.
std::string UnservedFileTypeRefusal(const std::string& path)
{
    const std::filesystem::path name(path);
    const std::string extension = name.filename().has_extension() ? name.extension().string() : std::string();
    if (ProviderKindFromExtension(extension) != 0)
        return {};
    const auto served = [](int type) {
        pcom::CLSID clsid {};
        return pcom::SUCCEEDED(pcom::CLSIDFromProgID(DataSourceProgId(type), &clsid)) && clsid != pcom::CLSID {};
    };
    // Names without a provider's type go to the type-2 provider.
    if (served(2))
        return {};
    std::string types;
    for (const char* known : { ".dbc", ".zod", ".mdb", ".xml", ".dbf" })
        if (served(ProviderKindFromExtension(known)))
            types += std::string(types.empty() ? "" : ", ") + known;
    const std::string opens = types.empty() ? "no provider of database files is registered (run Register)."
                                            : "Sigbase++ opens " + types + " files.";
    const std::string why = extension.empty() ? "its name has no file type: " + opens
                                              : "its file type " + extension + " is not one that Sigbase++ opens: " + opens;
    return "'" + path + "' cannot be opened:\n" + why;
}

void ShowCannotOpen(const std::string& path)
{
    const std::string refusal = DatabaseFileRefusal(path);
    platform::ui::messageBox(refusal.empty() ? VResString(33369, path).str() : refusal, {},
        platform::ui::MB_OK | platform::ui::MB_ICONWARNING);
}

/// Removes every item with the command from the menu and its submenus.
// The Settings sheet learns the open documents from the application and refreshes its views.
void InstallSettingsSheetHost()
{
    VSettingsSheetHost host;
    host.context = [] {
        VOptionsContext context;
        const VSgbProfile& profile = GetSgbProfile();
        context.maxEnvVarNameLen = profile.GetMaxEnvVarNameLen();
        context.maxSignalNameLen = profile.GetMaxSignalNameLen();
        context.maxMsgNameLen = profile.GetMaxMsgNameLen();
        context.maxNodeNameLen = profile.GetMaxNodeNameLen();
        context.withVersionPage = profile.IsSupportVersionControl();
        if (VSgbDatabaseDocument* first = VSgbEditorApp::GetApp().GetFirstDocument()) {
            const VSgbDatabase& database = first->GetDatabase();
            context.documentOpen = true;
            context.firstIsDbc = database.ProviderCanSave();
            context.firstHasExtMultiplexing = database.IsExtMultiplexing();
        }
        return context;
    };
    host.refreshViews = [] { VSgbEditorApp::GetApp().UpdateAllViews(); };
    // After new version-control settings each open document connects afresh on its next command.
    host.closeVersionConnections = [] {
        for (CDocumentHolder* holder : VSgbEditorApp::GetApp().GetExplDocTemplate()->GetDocuments())
            if (VSgbDatabaseDocument* document = DatabaseDocumentOf(holder))
                document->ResetVersionControl();
    };
    SetSettingsSheetHost(host);
}

void RemoveCommand(wxMenu& menu, unsigned id)
{
    for (std::size_t i = menu.GetMenuItemCount(); i-- > 0;) {
        wxMenuItem* item = menu.FindItemByPosition(i);
        if (item->IsSubMenu())
            RemoveCommand(*item->GetSubMenu(), id);
        else if (!item->IsSeparator() && item->GetId() == ToToolkitId(id))
            menu.Destroy(item);
    }
}

} // namespace

VSgbEditorApp::VSgbEditorApp()
    : mPlugInManager(std::make_unique<VSgbPlugInManager>())
    , mSettings(std::make_unique<VSgbAppSettings>())
{
}

VSgbEditorApp::~VSgbEditorApp()
{
    // No client reaches the documents while they go.
    ShutDownComServer();
    // Documents go before the settings and the plug-ins they use.
    GetDocManager().CloseDocuments(true);
    if (m_pMainWnd) {
        wxWindow* main = m_pMainWnd;
        m_pMainWnd = nullptr;
        delete main;
    }
    mCompareDocument.reset();
    if (mOpenerInstalled)
        SetComparisonOpener(std::move(mPreviousComparisonOpener));
    if (mHostInstalled)
        SetExplorerHost(mPreviousHost);
    if (mSettingsInstalled)
        SetEditorAppSettings(nullptr);
}

VSgbEditorApp& VSgbEditorApp::GetApp()
{
    auto* app = dynamic_cast<VSgbEditorApp*>(CWinApp::GetCurrent());
    if (!app)
        AssertFailed("(app)->IsKindOf((VSgbEditorApp::GetThisClass()))", kAppSource, 160);
    return *app;
}

bool VSgbEditorApp::InitComServer()
{
    mComServerStarted = true;
    if (pcom::FAILED(pcom::CoInitialize(nullptr))) {
        mComServerStarted = false;
        return false;
    }
    const RegistrationSwitch action = FindRegistrationSwitch(mArguments);
    if (action == RegistrationSwitch::Unregister) {
        mRegistrationStatus = pcom::SUCCEEDED(automation::UnregisterApplicationServer()) ? 0 : 1;
        ShutDownComServer();
        return false;
    }
    if (action == RegistrationSwitch::Register) {
        mRegistrationStatus = pcom::SUCCEEDED(automation::RegisterApplicationServer(
                                  programPathOverride.empty() ? ProgramPath() : programPathOverride))
            ? 0
            : 1;
        ShutDownComServer();
        return false;
    }
    automation::ApplicationHost host;
    host.open = [this](const std::string& path, bool readOnly, std::string& failure) {
        return DatabaseDocumentOf(OpenDatabase(path, readOnly, false, &failure));
    };
    host.close = [this](VSgbDatabaseDocument& document) { CloseDatabase(document); };
    // A dialog's caller goes on with the database once the dialog ends: it must still be there.
    host.busy = [] { return AutomationRefusalWhileModal(); };
    host.dispatch = [](std::function<void()> call) {
        if (wxTheApp)
            wxTheApp->CallAfter(std::move(call));
    };
    if (pcom::FAILED(automation::StartApplicationServer(std::move(host)))) {
        mComServerStarted = false;
        pcom::CoUninitialize();
        return false;
    }
    return true;
}

void VSgbEditorApp::ShutDownComServer()
{
    if (!mComServerStarted)
        return;
    mComServerStarted = false;
    automation::StopApplicationServer();
    pcom::CoUninitialize();
}

void VSgbEditorApp::CloseDatabase(VSgbDatabaseDocument& document)
{
    for (CDocumentHolder* holder : GetExplDocTemplate()->GetDocuments()) {
        if (DatabaseDocumentOf(holder) == &document) {
            holder->Modify(false);
            holder->CloseAllFrames();
            return;
        }
    }
}

std::filesystem::path VSgbEditorApp::ShippedDataFolder() const
{
    return platform::dynlib::shippedDataFolder(std::filesystem::path(mProgramPath).parent_path(), QOR_SHIPPED_DATA);
}

void VSgbEditorApp::InitLanguage()
{
    std::string settingsFile;
    GetSettingsFile(settingsFile, mProgramPath);
    const int country = settingsFile.empty() ? 1 : platform::ini::readInt(settingsFile, "Language", "Country", 1);
    const std::string code = CountryCodeText(country);
    mSettings->Settings().country = SettingsCountry(country);
    // The books lie in the program's data folder, named after the program.
    const std::filesystem::path program(mProgramPath);
    const std::string bookBase = (ShippedDataFolder() / program.filename()).string();
    m_pszHelpFilePath = ChooseHelpBook(bookBase, code, [](const std::string& path) { return IsExistingFile(path); });
    m_eHelpType = afxHTMLHelp;
    LoadLanguageModule(code);
}

void VSgbEditorApp::CreateDocTemplates()
{
    wxDocManager* manager = &GetDocManager();
    VSgbPlugInManager* plugIns = mPlugInManager.get();
    const auto makeDocument = [plugIns]() -> std::unique_ptr<CDocument> {
        auto document = std::make_unique<VSgbDatabaseDocument>();
        document->SetPlugInManager(plugIns);
        return document;
    };
    const auto make = [&](unsigned resource, const char* docString, CDocTemplate::FrameMaker frame, const char* name) {
        auto* docTemplate = new VSgbDocTemplate(manager, resource, docString, makeDocument, std::move(frame));
        SgbAssert(docTemplate != nullptr, name, kAppSource, 300);
        docTemplate->LoadTemplate();
        AddDocTemplate(docTemplate);
        return docTemplate;
    };
    mExplDocTemplate = make(121, kDocumentString, VSgbExplFrame::Make, "mExplDocTemplate");
    // The list windows come with their views; until then their frames open empty. The check result
    // frames hold the consistency check's view, the matrix frames their matrices of the networks given
    // at the opening; the difference frames get their lists from whoever opens them.
    mListDocTemplate = make(121, kDocumentString, VSgbChildWnd::Make, "mListDocTemplate");
    mDiffListDocTemplate = make(121, kDocumentString, VSgbDiffListFrame::Make, "mDiffListDocTemplate");
    mValResListDocTemplate = make(121, kDocumentString, VSgbChildWnd::Make, "mValResListDocTemplate");
    mValResListDocTemplate->SetViewMaker([](wxWindow* parent, CDocumentHolder& holder) -> wxWindow* {
        VSgbDatabaseDocument* document = DatabaseDocumentOf(&holder);
        return document ? CreateCheckViewWindow(parent, *document) : nullptr;
    });
    mComMatrixDocTemplate = make(121, kDocumentString, VSgbComMatrixFrame::Make, "mComMatrixDocTemplate");
    mJ1939ComMatrixDocTemplate = make(306, "", VSgbJ1939ComMatrixFrame::Make, "mJ1939ComMatrixDocTemplate");
}

bool VSgbEditorApp::InitInstance()
{
    if (!InitComServer())
        return false;
    mProgramPath = programPathOverride.empty() ? ProgramPath() : programPathOverride;
    SetRegistryKey("Korvid");
    mSettings->LoadSettings();
    SetEditorAppSettings(mSettings.get());
    mSettingsInstalled = true;
    SetExplorerSplitterWidth(mSettings->SplitterWidth());

    VSgbCommandLineInfo info;
    std::vector<std::string> parameters;
    if (mArguments.size() > 1)
        parameters.assign(mArguments.begin() + 1, mArguments.end());
    ParseCommandLine(info, parameters);
    mReadOnlyStart = info.m_nReadOnly != 0;
    SetOpenDatabasesReadOnly(mReadOnlyStart);
    mComparePath = info.m_strCompareTo;
    mCompareMode = !mComparePath.empty();
    SetDefaultMessageType(info.m_nMessageType);
    mCallerPath = !info.m_strCallerPath.empty() ? info.m_strCallerPath : FolderOfPath(mProgramPath);
    if (!info.m_strTemplates.empty()) {
        mTemplateFolder = info.m_strTemplates;
    } else {
        std::string userFolder;
        GetUserSelectionFolder(userFolder, "UserFolder", mProgramPath);
        mTemplateFolder = TemplateFolderBelow(userFolder);
    }
    InitLanguage();

    mObjectImages = std::make_unique<VSgbImageListObject>();
    mStatusImages = std::make_unique<VSgbImageListStatus>(false);
    mPaddedStatusImages = std::make_unique<VSgbImageListStatus>(true);
    // Every list's rows show their state from these.
    SetStatusImages(mStatusImages->Images());
    CreateDocTemplates();
    InstallNetworkXmlWriter();
    SetProfileWriteCheck([](const std::string& profilePath) { CheckProviderProfileWritable(profilePath); });
    SetProgramTemplateFolder(ShippedDataFolder().string());
    mPreviousComparisonOpener = SetComparisonOpener(&OpenComparison);
    mOpenerInstalled = true;
    mPreviousHost = SetExplorerHost(this);
    mHostInstalled = true;

    auto* main = new VSgbMainWin;
    SgbAssert(main != nullptr, "pMainFrame", kAppSource, 420);
    if (!main->LoadFrame(&GetDocManager())) {
        delete main;
        return false;
    }
    m_pMainWnd = main;
    // The document's delete and copy questions, the comparison's overwrite question: as dialogs.
    InstallConfirmDialogs();
    // The message views open the message sheet.
    InstallMessageSheet();
    // The signal and message-signal views open the signal sheets.
    InstallSignalSheets();
    // Networks, vehicles, group placements and virtual signals; nodes, ECUs, variables and node groups.
    InstallNetworkSheets();
    InstallNodeSheets();
    // Cells typed into plain list rows and the common attributes dialog write through the rows' grids.
    InstallGridMakers();
    InstallDefinitionSheets();
    InstallImportQuestion(main);
    InstallSettingsSheetHost();
    // "&Configure Display..." of the check views: the sheet on its consistency-check page, whose OK
    // stores the options and refreshes every view.
    SetCheckDisplaySettingsHandler(
        [](wxWindow* parent) { OpenSettingsSheet(parent, VSgbOptionsDialog::kCheckPage); });
    // The DBC export's target files and the CSV export's target and separator: as dialogs.
    InstallExportDialogs(main);
    // The database import's choices and its results window.
    InstallImportDialog(main);
    if (wxMenuBar* bar = main->GetMenuBar()) {
        if (bar->GetMenuCount() > 0)
            RemoveCommand(*bar->GetMenu(0), 32850);
        for (std::size_t i = 0; i < bar->GetMenuCount(); ++i) {
            RemoveCommand(*bar->GetMenu(i), 32842);
            RemoveCommand(*bar->GetMenu(i), 32811);
        }
    }

    mPlugInManager->Init(mCallerPath);
    mPlugInManager->AcquireMappingTxType();
    InstallExplorerCommands();

    if (m_nCmdShow == 3)
        main->Maximize();
    else if (m_nCmdShow == 2)
        main->Iconize();
    // Shown, not painted at once: a paint forced before the toolkit has laid the window out draws
    // its panes at the sizes they had while hidden.
    main->Show();
    // The command line's database opens in the shown window: a box of its open (a refusal, the
    // offer of kept work) then has the window laid out behind it.
    if (info.m_nShellCommand != CCommandLineInfo::FileNew && !info.m_strFileName.empty()) {
        if (IsExistingFolder(info.m_strFileName)) {
            SetLastFileOpenDir(info.m_strFileName);
            platform::ui::messageBox(DatabaseFileRefusal(info.m_strFileName)
                    + "\nNo database was opened; File > Open starts in this folder.",
                {}, platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
        } else {
            // A file that does not open has said why; the program stays open for another.
            OpenDocumentFile(info.m_strFileName);
        }
    }
    if (mCompareMode)
        StartComparison();
    else
        main->DragAcceptFiles(true);
    // Work a session's end kept is offered once the window is up; a client's start shows no box.
    if (!mCompareMode && !info.m_bRunEmbedded && !info.m_bRunAutomated && wxTheApp)
        wxTheApp->CallAfter([this, alive = std::weak_ptr<int>(mAlive)] {
            if (!alive.expired())
                OfferKeptWork();
        });
    return true;
}

void VSgbEditorApp::StartComparison()
{
    CDocumentHolder* first = GetFirstDocumentHolder();
    if (!first)
        return; // nothing to compare with
    // The explorer's frame is minimised once the difference has a frame of its own: a tab strip
    // with no tab shown is drawn with no room at all.
    CMDIChildWnd* explorer = GetMainWin()->MDIGetActive();
    auto other = std::make_unique<VSgbDatabaseDocument>();
    other->SetPlugInManager(mPlugInManager.get());
    // The database compared with is never changed: it opens read-only whatever the switch says.
    if (!other->OpenReadOnly(mComparePath, true)) {
        ShowCannotOpen(mComparePath);
        return;
    }
    mCompareDocument = std::move(other);
    if (VSgbDatabaseDocument* document = DatabaseDocumentOf(first)) {
        document->mSaveListLayouts = false;
        OpenDatabaseComparison(*document, *mCompareDocument, document->GetPathName(), mComparePath);
    }
    if (explorer && explorer != GetMainWin()->MDIGetActive())
        explorer->Iconize();
}

int VSgbEditorApp::ExitInstance()
{
    ShutDownComServer();
    RemoveNetworkSheets();
    RemoveNodeSheets();
    RemoveGridMakers();
    RemoveDefinitionSheets();
    SetSettingsSheetHost({});
    SetCheckDisplaySettingsHandler(nullptr);
    SetDbcExportPrompt({});
    SetCsvExportPrompt({});
    SetProfileWriteCheck({});
    if (mSettingsInstalled) {
        mSettings->SetSplitterWidth(GetExplorerSplitterWidth());
        mSettings->SaveSettings();
    }
    return 0;
}

bool VSgbEditorApp::OnAssertionInLoop(const VSgbAssertException& assertion)
{
    if (assertion.quit) {
        mEndWithoutExit = true;
        return false;
    }
    return true;
}

std::vector<std::string> VSgbEditorApp::KeepUnsavedDatabases()
{
    std::vector<std::string> kept;
    for (const platform::files::KeptPiece& piece : KeepUnsaved())
        kept.push_back(piece.copy.string());
    return kept;
}

std::vector<platform::files::KeptPiece> VSgbEditorApp::KeepUnsaved()
{
    std::vector<platform::files::KeptPiece> kept;
    const platform::files::KeptWorkFolder folder = KeptDatabases();
    for (wxDocument* candidate : GetDocManager().GetDocumentsVector()) {
        auto* holder = dynamic_cast<CDocumentHolder*>(candidate);
        VSgbDatabaseDocument* document = DatabaseDocumentOf(holder);
        if (!document || !document->IsModified() || document->GetPathName().empty())
            continue;
        const std::string origin = document->GetPathName();
        std::string failure;
        const std::optional<platform::files::KeptPiece> piece = folder.keep(origin,
            std::filesystem::path(origin).filename().string(),
            [document](const std::filesystem::path& copy) { return document->WriteCopyTo(copy.string()); }, &failure);
        if (piece) {
            kept.push_back(*piece);
            OutputDebugText("The unsaved changes of " + origin + " are kept in " + piece->copy.string() + "\n");
        } else {
            OutputDebugText("The unsaved changes of " + origin + " could not be kept: " + failure + "\n");
        }
    }
    return kept;
}

CDocumentHolder* VSgbEditorApp::OpenKeptWork(const platform::files::KeptPiece& piece, bool addToRecentList)
{
    mKeptWorkAsked.insert(piece.copy.string());
    VSgbDataSourceDesc description;
    if (!description.InitFromFilePath(piece.copy.string())) {
        ShowCannotOpen(piece.copy.string());
        return nullptr;
    }
    CDocumentHolder* holder = OpenDataSource(description, false);
    VSgbDatabaseDocument* document = DatabaseDocumentOf(holder);
    if (!document)
        return nullptr;
    const std::string origin = piece.origin.string();
    document->TakeOverFile(origin, piece.copy.string());
    SetLastFileOpenDir(origin);
    if (addToRecentList && mSettings->RecentFileList())
        mSettings->RecentFileList()->Add(origin);
    return holder;
}

namespace {

// The complete copies that saves cut short left beside the file: offered at every open of it by a
// user, whatever their age, until the user deletes them.
void OfferCopiesOfUnfinishedSaves(const std::string& path)
{
    for (const std::filesystem::path& copy : platform::files::copiesOfUnfinishedSaves(path)) {
        const int answer = platform::ui::messageBox(platform::files::unfinishedSaveQuestion(copy, path, "database"), {},
            platform::ui::MB_YESNOCANCEL | platform::ui::MB_ICONWARNING);
        std::error_code error;
        if (answer == platform::ui::IDNO && std::filesystem::remove(copy, error))
            OutputDebugText("Removed the copy of an unfinished save: " + copy.string() + "\n");
    }
}

} // namespace

CDocumentHolder* VSgbEditorApp::OfferKeptWorkOf(const std::string& path, bool addToRecentList, bool& opened)
{
    opened = false;
    const std::vector<platform::files::KeptPiece> pieces = KeptDatabases().piecesOf(path);
    if (pieces.empty())
        return nullptr;
    const platform::files::KeptPiece& newest = pieces.back();
    mKeptWorkAsked.insert(newest.copy.string());
    const int answer = platform::ui::messageBox(platform::files::keptWorkQuestion(newest, "Sigbase++", "database"),
        {}, platform::ui::MB_YESNOCANCEL | platform::ui::MB_ICONQUESTION);
    if (answer == platform::ui::IDYES) {
        opened = true;
        return OpenKeptWork(newest, addToRecentList);
    }
    if (answer == platform::ui::IDNO)
        platform::files::KeptWorkFolder::discard(newest);
    return nullptr;
}

void VSgbEditorApp::OfferKeptWork()
{
    std::vector<platform::files::KeptPiece> pieces = KeptDatabases().pieces();
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
        if (mKeptWorkAsked.count(it->copy.string()) || it->origin.empty())
            continue;
        mKeptWorkAsked.insert(it->copy.string());
        // one database at a time: Yes closes the one open now (the command line's, say)
        const VSgbDatabaseDocument* open = GetFirstDocument();
        const std::string openPath = open ? std::string(open->GetPathName()) : std::string();
        const int answer = platform::ui::messageBox(
            platform::files::keptWorkQuestion(*it, "Sigbase++", "database", openPath),
            {}, platform::ui::MB_YESNOCANCEL | platform::ui::MB_ICONQUESTION);
        if (answer == platform::ui::IDYES) {
            OpenKeptWork(*it, true);
            return;
        }
        if (answer == platform::ui::IDNO)
            platform::files::KeptWorkFolder::discard(*it);
    }
}

void VSgbEditorApp::EndSession()
{
    if (mEndingSession)
        return;
    mEndingSession = true;
    OutputDebugText("VSgbEditorApp::EndSession: the session ends, the program closes \n");
    // nobody is there to ask: where the unsaved changes went is said on the way out
    mKeptAtEnd = KeepUnsaved();
    for (const platform::files::KeptPiece& kept : mKeptAtEnd)
        std::fprintf(stderr, "Sigbase++: the unsaved changes are kept in %s\n", kept.copy.c_str());
    ContinueEndSession();
}

void VSgbEditorApp::KeepAgainAtTheEnd()
{
    // the pieces of the end's start stay until what replaces them is written: a crash on the way
    // leaves them
    const std::vector<platform::files::KeptPiece> now = KeepUnsaved();
    for (const platform::files::KeptPiece& kept : now)
        std::fprintf(stderr, "Sigbase++: the unsaved changes are kept in %s\n", kept.copy.c_str());
    const auto sameFile = [](const std::filesystem::path& a, const std::filesystem::path& b) {
        return std::filesystem::absolute(a).lexically_normal() == std::filesystem::absolute(b).lexically_normal();
    };
    for (const platform::files::KeptPiece& earlier : mKeptAtEnd) {
        bool replaced = std::any_of(now.begin(), now.end(),
            [&](const platform::files::KeptPiece& piece) { return sameFile(piece.origin, earlier.origin); });
        // a dialog's Cancel took back every change
        for (wxDocument* candidate : GetDocManager().GetDocumentsVector()) {
            VSgbDatabaseDocument* document = DatabaseDocumentOf(dynamic_cast<CDocumentHolder*>(candidate));
            if (document && !document->IsModified() && !document->GetPathName().empty()
                && sameFile(document->GetPathName(), earlier.origin))
                replaced = true;
        }
        if (replaced)
            platform::files::KeptWorkFolder::discard(earlier);
    }
    mKeptAtEnd.clear();
}

namespace {

// Closes the popup menus that are open, as Escape in them does: each runs a loop of its own that
// no window's close ends. False when none is open.
bool CancelOpenPopupMenus()
{
    bool cancelled = false;
#ifdef __WXGTK__
    using Current = void* (*)();
    using TypeGetter = unsigned long (*)();
    using IsA = int (*)(void* instance, unsigned long type);
    using Cancel = void (*)(void* menuShell);
    static const auto current = reinterpret_cast<Current>(dlsym(RTLD_DEFAULT, "gtk_grab_get_current"));
    static const auto shellType = reinterpret_cast<TypeGetter>(dlsym(RTLD_DEFAULT, "gtk_menu_shell_get_type"));
    static const auto isA = reinterpret_cast<IsA>(dlsym(RTLD_DEFAULT, "g_type_check_instance_is_a"));
    static const auto cancel = reinterpret_cast<Cancel>(dlsym(RTLD_DEFAULT, "gtk_menu_shell_cancel"));
    if (!current || !shellType || !isA || !cancel)
        return false;
    // the innermost menu holds the grab; a submenu's cancel hands it to the menu under it
    void* last = nullptr;
    for (void* grab = current(); grab && grab != last && isA(grab, shellType()); grab = current()) {
        cancel(grab);
        last = grab;
        cancelled = true;
    }
#endif
    return cancelled;
}

} // namespace

void VSgbEditorApp::ContinueEndSession()
{
    // A popup menu's or a dialog's own loop must end before the windows under it go.
    bool modal = CancelOpenPopupMenus();
    if (wxDialog* innermost = vork::gui::wx::innermostModalRun()) {
        // the innermost first, one a step: an outer dialog's loop ended while a nested one runs
        // never returns
        if (!modal && innermost->IsModal()) {
            innermost->EndModal(wxID_CANCEL);
            modal = true;
        }
    } else {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal()) {
                dialog->EndModal(wxID_CANCEL);
                modal = true;
            }
    }
    // a run that has ended still returns to its caller, which may apply the dialog's values to
    // the database: the windows go once it has
    if (modal || vork::gui::wx::modalRunUnderWay()) {
        mEndWaitedForRuns = true;
        // not a queued call: the queue is emptied within one turn, and an ended dialog's loop
        // returns only once the turn is over
        if (!mEndSteps) {
            mEndSteps = std::make_unique<wxTimer>();
            mEndSteps->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ContinueEndSession(); });
        }
        mEndSteps->StartOnce(10);
        return;
    }
    if (mEndWaitedForRuns) {
        mEndWaitedForRuns = false;
        KeepAgainAtTheEnd();
    }
    // The changes are in the backups: no save question.
    for (wxDocument* document : GetDocManager().GetDocumentsVector())
        document->Modify(false);
    if (auto* main = dynamic_cast<wxWindow*>(m_pMainWnd))
        main->Close(true);
    else if (wxTheApp)
        wxTheApp->ExitMainLoop();
}

CDocumentHolder* VSgbEditorApp::OpenDocumentFile(const std::string& path)
{
    OutputDebugText("VSgbEditorApp::OpenDocumentFile starts \n");
    const auto start = std::chrono::steady_clock::now();
    CDocumentHolder* document = OpenDatabaseFile(path, false, true);
    const auto elapsed
        = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    OutputDebugText("VSgbEditorApp::OpenDocumentFile (ends and) consumed: " + std::to_string(elapsed) + " ms \n");
    return document;
}

CDocumentHolder* VSgbEditorApp::OpenDatabaseFile(const std::string& path, bool readOnly, bool addToRecentList)
{
    return OpenDatabase(path, readOnly, addToRecentList, nullptr);
}

CDocumentHolder* VSgbEditorApp::OpenDatabase(
    const std::string& given, bool readOnly, bool addToRecentList, std::string* failure)
{
    // The document, its messages and the recent-file list name the file as it is found from anywhere.
    std::string path = given;
    if (!given.empty() && !std::filesystem::path(given).is_absolute()) {
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(given, error);
        if (!error)
            path = absolute.lexically_normal().string();
    }
    std::optional<BoxesForClient> client;
    const auto refuse = [failure, &client](const std::string& text) -> CDocumentHolder* {
        if (failure)
            *failure = client ? client->After(text) : text;
        else
            platform::ui::messageBox(text, {}, platform::ui::MB_OK | platform::ui::MB_ICONWARNING);
        return nullptr;
    };
    if (const std::string text = DatabaseFileRefusal(path); !text.empty())
        return refuse(text);
    if (failure) {
        // The open would close the only database, whose changes a client cannot be asked about.
        const std::vector<CDocTemplate*> templates = GetDocTemplates();
        const std::vector<CDocumentHolder*> open = templates.empty() ? std::vector<CDocumentHolder*>() : templates.front()->GetDocuments();
        if (!open.empty() && open.front()->IsModified())
            return refuse("the open database " + open.front()->Document().GetTitle()
                + " is modified: save or close it before another one opens");
        client.emplace();
    }
    // A user's open asks about the changes a session's end kept of this file; a client's does not.
    if (!failure && !readOnly && !mCompareMode) {
        bool opened = false;
        CDocumentHolder* kept = OfferKeptWorkOf(path, addToRecentList, opened);
        if (opened)
            return kept;
    }
    VSgbDataSourceDesc description;
    if (!description.ReadFromProfile(path)) {
        if (const std::string text = UnservedFileTypeRefusal(path); !text.empty())
            return refuse(text);
        description = VSgbDataSourceDesc();
        if (!description.InitFromFilePath(path))
            return refuse(VResString(33369, path).str());
    }
    if (IsExistingFile(path))
        readOnly = readOnly || HasReadOnlyAttribute(path);
    HeldNotes notes;
    CDocumentHolder* document = OpenDataSource(description, readOnly);
    notes.Release();
    // Cancel in the open database's save question: the user knows, nothing more is said.
    if (!document && mExplDocTemplate && mExplDocTemplate->OpenWasCancelled())
        return nullptr;
    if (!document) {
        const std::string binary = BinaryContentNote(path);
        return refuse(notes.After(VResString(33369, path).str()) + (binary.empty() ? "" : "\n" + binary));
    }
    if (!failure) {
        notes.ShowThem();
        // asked once the database's windows stand, so that the box comes over them
        if (!mCompareMode && wxTheApp)
            wxTheApp->CallAfter([this, path, alive = std::weak_ptr<int>(mAlive)] {
                if (!alive.expired() && !mEndingSession)
                    OfferCopiesOfUnfinishedSaves(path);
            });
    }
    if (!mCompareMode) {
        SetLastFileOpenDir(path);
        if (addToRecentList && mSettings->RecentFileList())
            mSettings->RecentFileList()->Add(path);
    }
    return document;
}

CDocumentHolder* VSgbEditorApp::OpenDataSource(const VSgbDataSourceDesc& description, bool readOnly)
{
    if (!mExplDocTemplate) {
        platform::ui::messageBox("Failed to create empty document.", {}, platform::ui::MB_OK | platform::ui::MB_ICONERROR);
        return nullptr;
    }
    return mExplDocTemplate->OpenDocumentFile(description, readOnly, !mCompareMode);
}

CDocumentHolder* VSgbEditorApp::GetFirstDocumentHolder() const
{
    const std::vector<CDocTemplate*> templates = GetDocTemplates();
    if (templates.empty())
        AssertFailed("pDocTemplate", kAppSource, 520);
    const std::vector<CDocumentHolder*> documents = templates.front()->GetDocuments();
    return documents.empty() ? nullptr : documents.front();
}

VSgbDatabaseDocument* VSgbEditorApp::GetFirstDocument() const
{
    return DatabaseDocumentOf(GetFirstDocumentHolder());
}

#define SGB_TEMPLATE_GETTER(Getter, member)                                                                     \
    VSgbDocTemplate* VSgbEditorApp::Getter() const                                                              \
    {                                                                                                          \
        SgbAssert(member != nullptr, #member, kAppSource, __LINE__);                                          \
        return member;                                                                                         \
    }
SGB_TEMPLATE_GETTER(GetExplDocTemplate, mExplDocTemplate)
SGB_TEMPLATE_GETTER(GetListDocTemplate, mListDocTemplate)
SGB_TEMPLATE_GETTER(GetDiffListDocTemplate, mDiffListDocTemplate)
SGB_TEMPLATE_GETTER(GetValResListDocTemplate, mValResListDocTemplate)
SGB_TEMPLATE_GETTER(GetComMatrixDocTemplate, mComMatrixDocTemplate)
SGB_TEMPLATE_GETTER(GetJ1939ComMatrixDocTemplate, mJ1939ComMatrixDocTemplate)
#undef SGB_TEMPLATE_GETTER

void VSgbEditorApp::InstallExplorerCommands()
{
    InstallSystemClipboard();
    VSgbExplCommandHooks& hooks = ExplorerCommandHooks();
    VSgbPlugInManager* plugIns = mPlugInManager.get();
    hooks.executePlugIn = [plugIns](unsigned command, const std::vector<VDataAdRoot*>& objects, VSgbDatabaseDocument& document) {
        plugIns->ExecuteFeature(static_cast<int>(command), objects, document, VSgbPlugInManager::kContextGroup);
    };
    hooks.updatePlugIn = [plugIns](int indicator, unsigned command, VSgbDatabaseDocument& document) {
        return plugIns->UpdateFeatureCommand(indicator, static_cast<int>(command), document, VSgbPlugInManager::kContextGroup);
    };
    hooks.addPlugInItems = [plugIns](int objectType, VSgbMenu& menu) {
        plugIns->AddFeatureMenuItems(objectType, menu, VSgbPlugInManager::kContextGroup);
    };
    // The views' Compare asks the comparison for the record of the pair.
    InstallViewDiffRecords();
    hooks.openDifference = [this](VSgbDatabaseDocument& document, const std::string& caption, const std::string& title,
                               std::unique_ptr<VSgbDiffData> data, std::vector<std::unique_ptr<VSgbViewDataRoot>>) {
        return OpenObjectDifference(document, caption, title, std::move(data));
    };
    hooks.editCommonAttributes = [this](const std::vector<VSgbViewDataRoot*>& objects, bool editable) {
        VSgbCommonAttributesDialog dialog(objects, editable, dynamic_cast<wxWindow*>(m_pMainWnd));
        dialog.DoModal();
    };
    hooks.editCommonMultiplexor = [](VSgbDatabaseDocument& document, VMessageAd& message,
                                      const std::vector<VMessageSignalAd*>& signals) {
        RunMultiplexingDialog(document, message, signals);
    };
    hooks.editCategories = [this](VSgbDatabaseDocument& document) { return EditAttributeCategories(document); };
    hooks.objectCommand = [this](VSgbExplCommand kind, VSgbViewDataRoot* object, VSgbDatabaseDocument& document, bool run) {
        return RunObjectCommand(kind, object, document, run);
    };
    hooks.customizeColumns = [](VSgbColumnManager& manager, const VSgbColumnTitles& titles) {
        std::vector<std::string> names;
        for (const VSgbColumnTitle& title : titles)
            names.push_back(title.title);
        VSgbCustomizeColumnsDialog dialog(manager, std::move(names), wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
        return dialog.DoModal() == IDOK;
    };
}

VSgbExplorerList* VSgbEditorApp::OpenBranchList(VSgbDatabaseDocument& document, unsigned id)
{
    VSgbDatabase& database = document.GetDatabase();
    VDataAdRoot* branch = nullptr;
    switch (id) {
    case 33433: branch = database.GetVehiclesRoot(); break;
    case 32799: branch = database.GetNetworksRoot(); break;
    case 33435: branch = database.GetControlUnitsRoot(); break;
    case 33436: branch = database.GetEnvVarsRoot(); break;
    case 32785: branch = database.GetNodesRoot(); break;
    case 32786: branch = database.GetMessagesRoot(); break;
    case 32787: branch = database.GetSignalsRoot(); break;
    case 32826: branch = database.GetAttrDefsRoot(); break;
    case 32861: branch = database.GetValueTablesRoot(); break;
    default: break;
    }
    // The folder's view as the view factory makes it.
    std::unique_ptr<VSgbViewDataRoot> view = branch ? CreateViewFor(document, *branch, 30) : nullptr;
    if (!view) {
        Beep();
        return nullptr;
    }
    VSgbExplorerList* list = view->OpenView();
    if (list && id == 32826)
        list->SetWindowTitle(VResString(33375).str());
    FillPlugInMenu();
    return list;
}

bool VSgbEditorApp::EditAttributeCategories(VSgbDatabaseDocument& document)
{
    std::vector<VSgbAttrCategoriesDialog::Definition> definitions;
    for (VAttrDefAd* definition : document.GetDatabase().GetAttrDefList())
        definitions.push_back({ definition->GetName(), definition->GetDbID()->id });
    VSgbAttrCategoriesDialog dialog(
        document.GetUserInfos(), document.GetAttrCategories(), std::move(definitions), dynamic_cast<wxWindow*>(m_pMainWnd));
    return dialog.DoModal() == IDOK;
}

bool VSgbEditorApp::RunObjectCommand(VSgbExplCommand kind, VSgbViewDataRoot* object, VSgbDatabaseDocument& document, bool run)
{
    wxWindow* parent = dynamic_cast<wxWindow*>(m_pMainWnd);
    VSgbDatabase& database = document.GetDatabase();
    switch (kind) {
    case VSgbExplCommand::ConsistencyCheck:
        // The check of one network, in a window of its own.
        if (auto* network = dynamic_cast<VSgbViewNetwork*>(object)) {
            if (run)
                OpenConsistencyCheck(HolderOfDocument(document), std::make_unique<VSgbFilterNetwork>(database, network->GetData()));
            return true;
        }
        return false;
    case VSgbExplCommand::TimingAnalysis:
        if (auto* network = dynamic_cast<VSgbViewNetwork*>(object)) {
            if (run)
                RunTimingAnalysisCommand(parent, document, network->GetData(), nullptr);
            return true;
        }
        // A vehicle network: its network within the vehicle.
        if (auto* link = dynamic_cast<VSgbViewVehicleNetwork*>(object)) {
            if (run)
                RunTimingAnalysisCommand(parent, document, link->GetData().GetNetworkAd(), &link->GetData().GetVehicleAd());
            return true;
        }
        return false;
    case VSgbExplCommand::SignalMapping:
        if (auto* network = dynamic_cast<VSgbViewNetwork*>(object)) {
            if (run)
                RunSignalMapping(document, network->GetData(), SignalMappingDialogFor(parent, database));
            return true;
        }
        return false;
    case VSgbExplCommand::GatewaySignals:
        // Only where a gateway exists: a vehicle with a gateway ECU, or a vehicle ECU that is one.
        if (!database.HasGatewaySignalTable())
            return false;
        if (auto* vehicle = dynamic_cast<VSgbViewVehicle*>(object)) {
            std::vector<VControlUnitAd*> gateways;
            if (database.CollectGatewayControlUnitsOfVehicle(vehicle->GetData(), gateways).empty())
                return false;
            if (run)
                EditGatewaySignals(document, vehicle->GetData());
            return true;
        }
        // A vehicle's gateway-signals folder stands for its vehicle.
        if (auto* folder = dynamic_cast<VSgbViewVehicleGatewaySignals*>(object)) {
            std::vector<VControlUnitAd*> gateways;
            if (database.CollectGatewayControlUnitsOfVehicle(folder->GetVehicleAd(), gateways).empty())
                return false;
            if (run)
                EditGatewaySignals(document, folder->GetVehicleAd());
            return true;
        }
        if (auto* link = dynamic_cast<VSgbViewVehicleControlUnit*>(object)) {
            if (!database.IsGatewayControlUnit(link->GetData().GetControlUnitAd()))
                return false;
            if (run)
                EditGatewaySignals(document, link->GetData().GetVehicleAd(), &link->GetData().GetControlUnitAd());
            return true;
        }
        return false;
    case VSgbExplCommand::ExportEcusDialog:
        if (dynamic_cast<VSgbViewControlUnits*>(object) || dynamic_cast<VSgbViewControlUnit*>(object)) {
            if (run) {
                const std::string preselected
                    = dynamic_cast<VSgbViewControlUnit*>(object) ? object->GetData().GetName() : std::string();
                VSgbExportECUDialog dialog(database, document, GetSgbProfile().GetPath(), parent, preselected);
                dialog.DoModal();
            }
            return true;
        }
        return false;
    default:
        return false;
    }
}

namespace {

VSgbDiffListView* DiffListViewIn(wxWindow& window)
{
    if (auto* view = dynamic_cast<VSgbDiffListView*>(&window))
        return view;
    for (wxWindow* child : window.GetChildren())
        if (VSgbDiffListView* view = DiffListViewIn(*child))
            return view;
    return nullptr;
}

/// A list window that OpenView opened: its frame, its list and the document it shows.
struct OpenedList
{
    CMDIChildWnd* frame;
    VSgbExplorerList* list;
    const VSgbDatabaseDocument* document;
};

std::vector<OpenedList>& OpenedLists()
{
    static std::vector<OpenedList> lists;
    return lists;
}

/// The open list window of the document whose owner is the same object as `owner` (the same kind of
/// view over the same adapter), or none.
const OpenedList* FindOpenedList(const VSgbDatabaseDocument& document, const VSgbViewDataRoot& owner)
{
    for (const OpenedList& opened : OpenedLists()) {
        const VSgbViewDataRoot* shown = opened.document == &document ? opened.list->GetListOwner() : nullptr;
        if (shown && typeid(*shown) == typeid(owner) && &shown->GetData() == &owner.GetData())
            return &opened;
    }
    return nullptr;
}

} // namespace

bool VSgbEditorApp::OpenObjectDifference(
    VSgbDatabaseDocument& document, const std::string& caption, const std::string& title, std::unique_ptr<VSgbDiffData> data)
{
    auto* record = dynamic_cast<VSgbDiffDataRoot*>(data.get());
    if (!record || !mDiffListDocTemplate || !mExplDocTemplate)
        return false;
    CDocumentHolder* holder = nullptr;
    for (CDocumentHolder* candidate : mExplDocTemplate->GetDocuments())
        if (DatabaseDocumentOf(candidate) == &document)
            holder = candidate;
    CMDIChildWnd* frame = holder ? mDiffListDocTemplate->OpenAnotherFrame(holder) : nullptr;
    if (!frame)
        return false;
    // The caption names the objects; the document title stays out of it.
    frame->SetAddToTitleStyle(false);
    frame->SetTitle(wxString::FromUTF8(caption));
    if (VSgbDiffListView* view = DiffListViewIn(*frame)) {
        view->SetDatabaseName(document.GetPathName());
        view->SetReferenceName(document.GetPathName());
        data.release();
        view->ShowDiffData(std::unique_ptr<VSgbDiffDataRoot>(record), title);
    }
    return true;
}

VSgbMainWin* VSgbEditorApp::GetMainWin() const
{
    return dynamic_cast<VSgbMainWin*>(m_pMainWnd);
}

VSgbExplorerList* VSgbEditorApp::OpenListFrame(VSgbDatabaseDocument& document, VSgbViewDataRoot& owner)
{
    // A list that is open already comes to the front: no second window of it.
    if (const OpenedList* opened = FindOpenedList(document, owner)) {
        opened->frame->Activate();
        return opened->list;
    }
    CDocumentHolder* holder = nullptr;
    for (wxDocument* candidate : GetDocManager().GetDocumentsVector())
        if (auto* known = dynamic_cast<CDocumentHolder*>(candidate); known && &known->Document() == &document)
            holder = known;
    if (!holder || !mListDocTemplate)
        return nullptr;
    VSgbExplorerList* list = nullptr;
    wxWindow* listWindow = nullptr;
    mListDocTemplate->SetViewMaker([&list, &listWindow](wxWindow* parent, CDocumentHolder& target) -> wxWindow* {
        VSgbDatabaseDocument* database = DatabaseDocumentOf(&target);
        if (!database)
            return nullptr;
        list = CreateExplorerListWindow(parent, *database, &listWindow);
        return listWindow;
    });
    CMDIChildWnd* frame = mListDocTemplate->OpenAnotherFrame(holder);
    mListDocTemplate->SetViewMaker({});
    if (!frame)
        return nullptr;
    frame->SetAddToTitleStyle(false);
    RouteExplorerCommands(*frame, [listWindow] { return listWindow; });
    if (list) {
        OpenedLists().push_back({ frame, list, &document });
        frame->Bind(wxEVT_DESTROY, [frame](wxWindowDestroyEvent& event) {
            if (event.GetEventObject() == frame)
                std::erase_if(OpenedLists(), [frame](const OpenedList& opened) { return opened.frame == frame; });
            event.Skip();
        });
    }
    return list;
}

CMDIChildWnd* VSgbEditorApp::OpenConsistencyCheck(CDocumentHolder* holder, std::unique_ptr<VSgbFilter> filter)
{
    VSgbDatabaseDocument* document = DatabaseDocumentOf(holder);
    if (!document)
        return nullptr;
    SgbAssert(mValResListDocTemplate != nullptr, "docTemplate", kAppSource, 610);
    if (filter)
        document->SetPendingFilter(std::move(filter));
    CMDIChildWnd* frame = mValResListDocTemplate->OpenAnotherFrame(holder);
    if (!frame)
        wxBell();
    return frame;
}

void VSgbEditorApp::UpdateAllViews()
{
    for (VSgbDocTemplate* docTemplate : { GetExplDocTemplate(), GetListDocTemplate(), GetComMatrixDocTemplate() })
        docTemplate->UpdateAllDocuments();
}

std::string NewDatabaseTemplateFolder(const std::string& userFolder, const std::string& programPath)
{
    // The program's folder holds the template shipped beside the program.
    if (CollectTemplates(userFolder, "dbc").empty() && CollectTemplates(userFolder, "zod").empty())
        return std::filesystem::path(programPath).parent_path().string();
    return userFolder;
}

void VSgbEditorApp::OnFileNew()
{
    std::string templatePath;
    if (chooseTemplate) {
        if (!chooseTemplate(templatePath))
            return;
    } else {
        VTemplateListDialog dialog(NewDatabaseTemplateFolder(mTemplateFolder, mProgramPath), GetMainWin());
        if (dialog.DoModal() != IDOK)
            return;
        templatePath = dialog.GetTemplatePath();
    }
    std::string path;
    if (!promptNewDatabaseFile || !promptNewDatabaseFile(path))
        return;
    InitNewDatabase(templatePath, path);
}

CDocumentHolder* VSgbEditorApp::InitNewDatabase(const std::string& templatePath, const std::string& path)
{
    // a folder opens as a stream that reads nothing: only a file is a template
    const bool isFile = IsExistingFile(templatePath);
    std::ifstream in(templatePath, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!isFile || !in || path.empty()) {
        ShowCannotOpen(templatePath);
        return nullptr;
    }
    // The copy replaces an existing file only once it is complete.
    if (const std::error_code error = platform::files::trySaveFileAtomically(path, bytes.str())) {
        platform::ui::messageBox(
            "The file " + path + " could not be written: " + error.message(), {}, platform::ui::MB_OK | platform::ui::MB_ICONERROR);
        return nullptr;
    }
    CDocumentHolder* opened = OpenDocumentFile(path);
    // The template's network takes the new file's name.
    if (VSgbDatabaseDocument* document = DatabaseDocumentOf(opened))
        document->NameNetworkAfterFile();
    return opened;
}

void VSgbEditorApp::OnOpenFromArchive()
{
    const VSgbEditorSettings& settings = mSettings->Settings();
    auto link = MakeSourceSafeArchiveLink();
    // Without the version-control server the explorer reports the missing interface.
    if (link->IsInitialized() && link->Connect(settings.archivePath, settings.userName) != 0)
        return;
    VSgbArchiveExplorer explorer(std::move(link), settings.workingFolder, VSgbArchiveExplorer::kOpenFromArchive, GetMainWin());
    explorer.openDocument = [this](const std::string& file, const std::string& localPath, bool temporary) {
        CDocumentHolder* holder = OpenDatabaseFile(file, temporary, !temporary);
        if (!temporary)
            return holder != nullptr;
        // A viewed version is a temporary copy: its file goes with the document.
        if (VSgbDatabaseDocument* document = DatabaseDocumentOf(holder)) {
            document->mDeleteFileOnClose = true;
            document->mArchivePath = localPath;
        } else {
            std::error_code error;
            std::filesystem::remove(file, error);
        }
        return holder != nullptr;
    };
    if (explorer.Prepare())
        explorer.DoModal();
}

void VSgbEditorApp::OnSettings(unsigned page)
{
    OpenSettingsSheet(GetMainWin(), page);
}

void VSgbEditorApp::OnFileOpen()
{
    std::string path;
    bool readOnly = false;
    if (!promptDatabaseFile || !promptDatabaseFile(path, readOnly))
        return;
    OpenDatabaseFile(path, readOnly, true);
}

void VSgbEditorApp::OnToggleNumberFormat()
{
    SetNumberFormat(ToggledNumberFormat(GetNumberFormat()));
    UpdateAllViews();
}

void VSgbEditorApp::OnAppAbout()
{
    if (showAbout)
        showAbout(*this);
}

std::string VSgbEditorApp::BuildMoreInfoReport() const
{
    VSgbInstallationFacts facts;
    facts.programPath = mProgramPath;
    facts.profilePath = GetSgbProfile().GetPath();
    facts.callerPath = mCallerPath;
    facts.templateFolder = mTemplateFolder;
    facts.plugInReport = mPlugInManager->GetPlugInInfoText();
    return BuildInstallationReport(facts);
}

void VSgbEditorApp::OnMainWindowDestroyed()
{
    // The document manager deletes the templates with the main window.
    mExplDocTemplate = mListDocTemplate = mDiffListDocTemplate = nullptr;
    mValResListDocTemplate = mComMatrixDocTemplate = mJ1939ComMatrixDocTemplate = nullptr;
    m_pMainWnd = nullptr;
}

void VSgbEditorApp::FillPlugInMenu()
{
    VSgbMainWin* main = GetMainWin();
    wxMenuBar* bar = main ? main->GetCurrentMenuBar() : nullptr;
    if (!bar || !mPlugInManager)
        return;
    auto firstId = [](wxMenu& menu) {
        return menu.GetMenuItemCount() ? FromToolkitId(menu.FindItemByPosition(0)->GetId()) : 0u;
    };
    for (std::size_t i = bar->GetMenuCount(); i-- > 0;) {
        wxMenu* file = bar->GetMenu(i);
        if (!file || firstId(*file) != 57600)
            continue;
        for (std::size_t k = file->GetMenuItemCount(); k-- > 0;) {
            wxMenu* plugIns = file->FindItemByPosition(k)->GetSubMenu();
            if (!plugIns || firstId(*plugIns) != 33772)
                continue;
            plugIns->Destroy(plugIns->FindItemByPosition(0));
            VSgbMenu features;
            mPlugInManager->AddFeatureMenuItems(kFileMenuPlacement, features, VSgbPlugInManager::kFileGroup);
            for (const VSgbMenuItem& item : features.Items())
                if (item.separator)
                    plugIns->AppendSeparator();
                else if (item.id != 0)
                    plugIns->Append(ToToolkitId(static_cast<unsigned>(item.id)), wxString::FromUTF8(item.text));
            // Without File features the submenu names the plug-ins loaded (or says there are none).
            if (plugIns->GetMenuItemCount() == 0) {
                std::vector<std::string> names = mPlugInManager->GetPlugInNames();
                if (names.empty())
                    names.push_back("(none)");
                for (const std::string& name : names)
                    plugIns->Append(wxID_ANY, wxString::FromUTF8(name))->Enable(false);
            }
            return;
        }
        return;
    }
}

bool VSgbEditorApp::OnCommand(unsigned id)
{
    VSgbMainWin* main = GetMainWin();
    // The File menu's plug-in features run on an empty selection.
    if (id >= 33756 && id <= 33771) {
        if (main)
            if (VSgbDatabaseDocument* document = DatabaseDocumentOf(main->GetActiveDocument())) {
                mPlugInManager->ExecuteFeature(static_cast<int>(id), {}, *document, VSgbPlugInManager::kFileGroup);
                return true;
            }
        return false;
    }
    switch (id) {
    case 57600: OnFileNew(); return true;
    case 32788: OnSettings(); return true;
    case 32850: OnOpenFromArchive(); return true;
    case 57601: OnFileOpen(); return true;
    case 33579: OnToggleNumberFormat(); return true;
    case 57664: OnAppAbout(); return true;
    case 57665:
        if (main)
            main->Close();
        return true;
    case 57603:
        if (main)
            if (CDocumentHolder* document = main->GetActiveDocument())
                document->Save();
        return true;
    case 32783:
        if (main)
            if (CDocumentHolder* document = main->GetActiveDocument())
                GetExplDocTemplate()->OpenAnotherFrame(document);
        return true;
    case 32849:
        if (main)
            OpenConsistencyCheck(main->GetActiveDocument());
        return true;
    case 33553:
        // "Difference to Archive": the archive explorer compares the active database with a version.
        if (main)
            if (VSgbDatabaseDocument* document = DatabaseDocumentOf(main->GetActiveDocument())) {
                const VSgbEditorSettings& settings = mSettings->Settings();
                RunArchiveDifference(*document, MakeSourceSafeArchiveLink(), settings.archivePath, settings.userName,
                    settings.workingFolder, main);
            }
        return true;
    case 33433:
    case 32799:
    case 33435:
    case 33436:
    case 32785:
    case 32786:
    case 32787:
    case 32826:
    case 32861:
        if (main)
            if (VSgbDatabaseDocument* document = DatabaseDocumentOf(main->GetActiveDocument()))
                OpenBranchList(*document, id);
        return true;
    case 32784:
    case 34300:
        if (main)
            if (VSgbDatabaseDocument* document = DatabaseDocumentOf(main->GetActiveDocument())) {
                if (id == 32784)
                    RunComMatrixCommand(*document, main);
                else
                    RunJ1939ComMatrixCommand(*document, main);
                FillPlugInMenu();
            }
        return true;
    case 32843:
        if (main)
            main->ToggleToolBar();
        return true;
    case 59393:
        if (main)
            main->ToggleStatusBar();
        return true;
    case 57671:
        if (main)
            main->HtmlHelp(0, 0);
        return true;
    case 57670:
    case 57669:
        if (main)
            main->HtmlHelp(0, 0x000F);
        return true;
    case 57650:
        if (main)
            main->Cascade();
        return true;
    case 57651:
    case 57652:
        if (main)
            main->Tile(id == 57651 ? wxHORIZONTAL : wxVERTICAL);
        return true;
    default: break;
    }
    if (id == 290) {
        // The list of the active frame goes out; a frame without one exports nothing.
        if (main)
            if (CMDIChildWnd* frame = main->MDIGetActive())
                if (VSgbDatabaseDocument* document = DatabaseDocumentOf(frame->GetActiveDocument()))
                    ExportFrameListToCsv(*frame, *document);
        return true;
    }
    if (main && id != 57603)
        if (CDocumentHolder* holder = main->GetActiveDocument())
            if (DatabaseDocumentOf(holder) && holder->Document().OnCmdMsg(id, 0, nullptr, nullptr))
                return true;
    if (id >= 57616 && id < 57632 && mSettings->RecentFileList()) {
        const auto& files = mSettings->RecentFileList()->Files();
        const std::size_t index = id - 57616;
        if (index < files.size()) {
            const std::string path = files[index];
            OpenDocumentFile(path);
        }
        return true;
    }
    return false;
}

bool VSgbEditorApp::OnUpdateCommand(unsigned id, wxUpdateUIEvent& event)
{
    VSgbMainWin* main = GetMainWin();
    if (id >= 33756 && id <= 33771) {
        VSgbDatabaseDocument* document = main ? DatabaseDocumentOf(main->GetActiveDocument()) : nullptr;
        event.Enable(document
            && mPlugInManager->UpdateFeatureCommand(-2, static_cast<int>(id), *document, VSgbPlugInManager::kFileGroup));
        return true;
    }
    switch (id) {
    case 33579:
        event.Check(GetNumberFormat() != 2);
        return true;
    case 32789:
        event.Enable(false);
        return true;
    case 57616:
        event.Enable(mSettings->RecentFileList() && !mSettings->RecentFileList()->Files().empty());
        return true;
    case 32843:
        event.Check(main && main->GetMainToolBar() && main->GetMainToolBar()->IsShown());
        return true;
    case 59393:
        event.Check(main && main->GetStatusBarPanes() && main->GetStatusBarPanes()->IsShown());
        return true;
    default: break;
    }
    // The database menu's items ask the active database.
    if (main)
        if (CDocumentHolder* holder = main->GetActiveDocument()) {
            CCmdUI query;
            if (holder->Document().OnCmdMsg(id, -1, &query, nullptr)) {
                event.Enable(query.IsEnabled());
                return true;
            }
        }
    return false;
}

} // namespace editor
