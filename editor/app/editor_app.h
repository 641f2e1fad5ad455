// The database editor's application object: start-up (settings, command line, language and help, the
// six document templates, the main window, the plug-ins, the first database or a comparison), the
// application commands, the handling of assertions in the message loop and the settings at exit.
#pragma once

#include "mfc/win_app.h"

#include "editor/viewdata/explorer_list.h"
#include "platform/files/kept_work.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class wxTimer;
class wxUpdateUIEvent;

namespace editor {

class CDocumentHolder;
class VSgbAppSettings;
enum class VSgbExplCommand;
class VSgbDatabaseDocument;
class VSgbDiffData;
class VSgbDocTemplate;
class VSgbFilter;
class CMDIChildWnd;
class VSgbImageListObject;
class VSgbImageListStatus;
class VSgbMainWin;
class VSgbPlugInManager;
class VSgbViewDataRoot;
struct VSgbAssertException;
struct VSgbDataSourceDesc;

class VSgbEditorApp : public CWinApp, public VSgbExplorerHost
{
public:
    VSgbEditorApp();
    ~VSgbEditorApp() override;

    /// The running editor application; the assertion when the application object is another one.
    static VSgbEditorApp& GetApp();

    /// The program's arguments, the program's path first (start-up reads them).
    void SetArguments(std::vector<std::string> arguments) { mArguments = std::move(arguments); }
    /// Start-up; false ends the program without a window (registration switches, a failed main
    /// window or a first file that does not open).
    bool InitInstance() override;
    /// Saves the settings; the exit code.
    int ExitInstance() override;
    /// An assertion left the message loop: true goes on (OK); false (Cancel) ends the program, and
    /// ExitInstance will not save the settings.
    bool OnAssertionInLoop(const VSgbAssertException& assertion);
    bool EndsWithoutExit() const { return mEndWithoutExit; }
    /// After "-RegServer" or "-UnregServer": 0 when the registry was written, else 1.
    std::optional<int> RegistrationStatus() const { return mRegistrationStatus; }
    /// Keeps every open database with unsaved changes as a piece of kept work (KeptDatabases, a
    /// folder of its own for each in the settings folder), the files and whatever lies beside them
    /// untouched; the kept copies written. Each is named on the debug output.
    std::vector<std::string> KeepUnsavedDatabases();
    /// Offers the kept work of databases that this run has not asked about yet, newest first, until
    /// one is opened: at the start, once the main window is up.
    void OfferKeptWork();
    /// The system ends the session (a logout or shutdown): nobody can answer a question, so every
    /// database with unsaved changes is kept (KeepUnsavedDatabases) and closed
    /// without asking, the open dialogs are cancelled, and the main window closes as File > Exit
    /// closes it: a clean exit. The files themselves keep what was saved last. Runs in steps from
    /// the event loop; a second request while it runs changes nothing.
    void EndSession();
    /// One step of EndSession: cancels the modal dialogs and comes back, or closes. Where a dialog's
    /// run was under way, the work is kept again once every run has returned to its caller (what an
    /// OK applied then is in it); each earlier piece of the end goes only once its successor is
    /// written, or once its database holds no unsaved change any more.
    void ContinueEndSession();
    /// The toolkit's exit: ExitInstance, unless an assertion ended the program.
    int OnToolkitExit() { return mEndWithoutExit ? 0 : ExitInstance(); }
    bool IsEndingSession() const { return mEndingSession; }

    /// The framework's open: a database file, not read-only, into the recent-file list.
    CDocumentHolder* OpenDocumentFile(const std::string& path);
    /// Describes and opens the file (read-only when asked or when the file is read-only); 33369 and
    /// null when it cannot.
    virtual CDocumentHolder* OpenDatabaseFile(const std::string& path, bool readOnly, bool addToRecentList);
    CDocumentHolder* OpenDataSource(const VSgbDataSourceDesc& description, bool readOnly);

    /// The first document of the explorer template; null when it holds none.
    VSgbDatabaseDocument* GetFirstDocument() const;
    CDocumentHolder* GetFirstDocumentHolder() const;
    VSgbDocTemplate* GetExplDocTemplate() const;
    VSgbDocTemplate* GetListDocTemplate() const;
    VSgbDocTemplate* GetDiffListDocTemplate() const;
    VSgbDocTemplate* GetValResListDocTemplate() const;
    VSgbDocTemplate* GetComMatrixDocTemplate() const;
    VSgbDocTemplate* GetJ1939ComMatrixDocTemplate() const;
    VSgbImageListObject* GetObjectImageList() const { return mObjectImages.get(); }
    VSgbImageListStatus* GetStatusImageList() const { return mStatusImages.get(); }
    VSgbImageListStatus* GetPaddedStatusImageList() const { return mPaddedStatusImages.get(); }
    VSgbPlugInManager& GetPlugInManager() const { return *mPlugInManager; }
    VSgbAppSettings& GetSettings() const { return *mSettings; }
    VSgbMainWin* GetMainWin() const;

    /// A list frame of the list template on the open document; its list, null without a frame.
    VSgbExplorerList* OpenListFrame(VSgbDatabaseDocument& document, VSgbViewDataRoot& owner) override;

    /// "Consistency Chec&k": one more check frame of the document (its check covers what the filter
    /// admits; without one, the filter waiting in the document or every object). A beep and null
    /// when no frame can be made.
    CMDIChildWnd* OpenConsistencyCheck(CDocumentHolder* holder, std::unique_ptr<VSgbFilter> filter = nullptr);

    /// A full update of the views of the explorer, list and communication-matrix templates.
    void UpdateAllViews();

    /// The template list, the new file's path, then the copy of the template opened.
    void OnFileNew();
    /// Copies the template to the path and opens the copy; null (after a message) when it fails.
    CDocumentHolder* InitNewDatabase(const std::string& templatePath, const std::string& path);
    /// The archive explorer over the version-control client (32850).
    void OnOpenFromArchive();
    /// The Plug-Ins submenu of the File menu in the main window's current menu: its placeholder
    /// (33772) gives way to the plug-ins' File features; nothing when either is not there.
    void FillPlugInMenu();
    /// The Settings sheet on that page.
    void OnSettings(unsigned page = 0);
    void OnFileOpen();
    void OnToggleNumberFormat();
    void OnAppAbout();
    /// The About window's report of the installation.
    std::string BuildMoreInfoReport() const;

    bool OnCommand(unsigned id) override;
    /// The explorer's clipboard, drag and plug-in commands reach the toolkit and the plug-in host.
    void InstallExplorerCommands();
    /// The explorer's object commands whose windows the program has: whether the command applies to
    /// the object (run false), or runs it.
    /// The list window of a database branch for the View menu's command (vehicles, networks, ECUs,
    /// environment variables, nodes, messages, signals, attribute definitions).
    VSgbExplorerList* OpenBranchList(VSgbDatabaseDocument& document, unsigned id);
    /// The attribute categories dialog of the document; true on OK.
    bool EditAttributeCategories(VSgbDatabaseDocument& document);
    bool RunObjectCommand(VSgbExplCommand kind, VSgbViewDataRoot* object, VSgbDatabaseDocument& document, bool run);
    /// A difference window on the objects' comparison data, with its caption and list title; false
    /// when none could be made.
    bool OpenObjectDifference(VSgbDatabaseDocument& document, const std::string& caption, const std::string& title,
        std::unique_ptr<VSgbDiffData> data);
    bool OnUpdateCommand(unsigned id, wxUpdateUIEvent& event) override;

    /// The main window is going: the templates go with the document manager's list.
    void OnMainWindowDestroyed();

    const std::string& GetProgramPath() const { return mProgramPath; }
    /// The folder of the help books and the export template: the installed data folder, or the
    /// program's own folder in the build tree.
    std::filesystem::path ShippedDataFolder() const;
    const std::string& GetCallerPath() const { return mCallerPath; }
    const std::string& GetTemplateFolder() const { return mTemplateFolder; }
    bool IsReadOnlyStart() const { return mReadOnlyStart; }
    bool IsCompareMode() const { return mCompareMode; }
    /// The database opened for the comparison (read-only); null when there is none.
    VSgbDatabaseDocument* GetCompareDocument() const { return mCompareDocument.get(); }

    /// The database file question: the chosen path and the state of its read-only box; false when
    /// cancelled. The program's default asks with the toolkit's file dialog.
    std::function<bool(std::string& path, bool& readOnly)> promptDatabaseFile;
    /// The template for a new database: its path; false when cancelled. The program's default shows
    /// the template list.
    std::function<bool(std::string& templatePath)> chooseTemplate;
    /// Where the new database goes; false when cancelled. The program's default asks with the
    /// toolkit's save dialog.
    std::function<bool(std::string& path)> promptNewDatabaseFile;
    /// The About window: the program's default shows the splash library's window.
    std::function<void(VSgbEditorApp& app)> showAbout;
    /// The program path start-up uses (tests give one of theirs); empty: the running program's.
    std::string programPathOverride;

    /// OpenDatabaseFile; with failure (an automation client's open), no box is shown: the reason of
    /// a failure goes there, with what the boxes on the way would have said, and an open that would
    /// close a modified database is refused.
    CDocumentHolder* OpenDatabase(const std::string& path, bool readOnly, bool addToRecentList, std::string* failure);

private:
    bool InitComServer();
    void ShutDownComServer();
    /// Closes the document's windows without the save question.
    void CloseDatabase(VSgbDatabaseDocument& document);
    /// The question about the newest kept work of the file (none: no question): the document of
    /// the kept changes when Yes opened it, the flag set; Yes, No and Cancel as keptWorkQuestion says.
    CDocumentHolder* OfferKeptWorkOf(const std::string& path, bool addToRecentList, bool& opened);
    CDocumentHolder* OpenKeptWork(const platform::files::KeptPiece& piece, bool addToRecentList);
    /// KeepUnsavedDatabases with the pieces written.
    std::vector<platform::files::KeptPiece> KeepUnsaved();
    /// The end's second keep, once the dialogs' runs have returned: see ContinueEndSession.
    void KeepAgainAtTheEnd();
    void InitLanguage();
    void CreateDocTemplates();
    bool ProcessShellCommand();
    void StartComparison();

    std::vector<std::string> mArguments;
    std::unique_ptr<VSgbPlugInManager> mPlugInManager;
    std::unique_ptr<VSgbImageListObject> mObjectImages;
    std::unique_ptr<VSgbImageListStatus> mStatusImages;
    std::unique_ptr<VSgbImageListStatus> mPaddedStatusImages;
    VSgbDocTemplate* mExplDocTemplate = nullptr;
    VSgbDocTemplate* mListDocTemplate = nullptr;
    VSgbDocTemplate* mDiffListDocTemplate = nullptr;
    VSgbDocTemplate* mValResListDocTemplate = nullptr;
    VSgbDocTemplate* mComMatrixDocTemplate = nullptr;
    VSgbDocTemplate* mJ1939ComMatrixDocTemplate = nullptr;
    std::unique_ptr<VSgbAppSettings> mSettings;
    bool mReadOnlyStart = false;
    bool mCompareMode = false;
    std::string mComparePath;
    std::string mCallerPath;
    std::string mTemplateFolder;
    bool mComServerStarted = false;
    std::optional<int> mRegistrationStatus;
    std::string mProgramPath;
    bool mEndWithoutExit = false;
    bool mEndingSession = false;
    /// The pieces the end kept at its start, and whether it waited for a dialog's run since.
    std::vector<platform::files::KeptPiece> mKeptAtEnd;
    bool mEndWaitedForRuns = false;
    /// The end's next step: a turn of the event loop later, so an ended dialog's loop can return.
    std::unique_ptr<wxTimer> mEndSteps;
    bool mSettingsInstalled = false;
    VSgbExplorerHost* mPreviousHost = nullptr;
    bool mHostInstalled = false;
    std::unique_ptr<VSgbDatabaseDocument> mCompareDocument;
    std::function<void(VSgbDatabaseDocument&, VSgbDatabaseDocument&, const std::string&, const std::string&)>
        mPreviousComparisonOpener;
    bool mOpenerInstalled = false;
    /// The kept copies this run has asked about.
    std::set<std::string> mKeptWorkAsked;
    /// Calls queued for later see whether the application still lives.
    std::shared_ptr<int> mAlive = std::make_shared<int>(0);
};

/// The folder New offers its templates from: the user's while it holds a DBC or ZOD template, the
/// program's otherwise.
std::string NewDatabaseTemplateFolder(const std::string& userFolder, const std::string& programPath);

} // namespace editor
