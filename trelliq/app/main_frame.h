// AppMainFrame: the program's one main window. It holds the open setup, the main actions, the
// user-task delegate and the inter-process socket; it keeps its title in step with the setup, opens
// the first setup at start-up, and carries the setup file commands.
#pragma once

#include "trelliq/app/ipc_request.h"
#include "trelliq/setup/setup_node.h"
#include "vork/base/string.h"
#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"
#include "vork/undo/undo_handler.h"
#include "platform/files/kept_work.h"

#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/weakref.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <vector>

class AppActions;
class MainWindowKeys;
class CacheContext;
class DeviceCommands;
class IpcServer;
class StatusBar;
class wxAuiToolBar;
class wxGenericHyperlinkCtrl;
class wxHtmlHelpController;
class wxMenu;
class wxMenuBar;
class wxTimer;
namespace vork {
class Archive;
}
class MainDockPanel;
class Setup;
class UnitPreferencesDialog;
class UserTaskDelegate;

namespace vork::gui::wx {
class AnimTimer;
class MenuBar;
class MenuPopup;
class SimpleToaster;
class SplashFrame;
struct ActionEventArgs;
} // namespace vork::gui::wx

class AppPanel;
class ConfigureTabLink;

namespace Display {
class DriverFactory;
}

class AppMainFrame : public wxFrame,
                     public vork::GuardedObject,
                     public SetupUpdateListener,
                     public vork::UndoHandlerListener
{
public:
    AppMainFrame();
    ~AppMainFrame() override;

    /// The frame while it lives, else null.
    static AppMainFrame* instance();

    /// Opens the first setup (command line, demo setup, last setup, crash question, new setup).
    void startup();
    bool startupFinished() const { return startupFinished_; }

    // --- the current setup
    /// Makes the setup (or none) current and emits setupChanged.
    void setSetup(std::shared_ptr<Setup> setup);
    const std::shared_ptr<Setup>& setup() const { return setup_; }
    vork::Signal<std::shared_ptr<Setup>> setupChanged;
    /// The configure tab (the document page), or null without a configure tab factory.
    AppPanel* configureTab() const;
    std::uint16_t currentModel() const;
    /// Whether the connected display can log: true without one (or without its description).
    static bool loggingSupportedBy(const Display::DriverFactory* display);
    std::uint16_t currentOrDefaultModel() const;
    static std::uint16_t defaultModel();

    // --- window
    /// Rebuilds the title once the main thread is idle; requests before that coalesce.
    void requestTitleUpdate();
    void refreshFrame();
    void setStatusText(const vork::String& text);
    void setSplash(vork::gui::wx::SplashFrame* splash);
    void destroySplash();
    AppActions* actions() const { return actions_.get(); }
    /// Depth of the frame's own event processing (1 inside one handler).
    int messageDepth() const { return messageDepth_; }
    bool isServingIpc() const;
    /// Handles one request of the inter-process socket (on the GUI thread). While a modal dialog
    /// runs the request waits, so that no other program changes the setup under an open dialog; the
    /// waiting requests run in order once the last modal dialog has closed.
    void onIpcRequest(const IpcRequest& request);
    /// Requests waiting for the modal dialogs to close.
    std::size_t waitingIpcRequests() const { return waitingIpc_.size(); }
    MainDockPanel* dockPanel() const { return dockPanel_; }

    // --- workspace ("workspace2.xml")
    /// Exchanges the workspace with a reading or writing archive.
    void serializeWorkspace(vork::Archive& archive);
    /// Writes the workspace file; a failure shows an error box and leaves the old file.
    void saveWorkspace();
    /// Reads the workspace file; a missing, damaged or foreign file gives the default workspace.
    void loadWorkspace();
    void clearWorkspace();
    void doResetWorkspace();
    /// Asks first, then resets.
    void resetWorkspace();
    void setupDefaultWorkspace();
    void onArchiveWarning(const vork::String& text);
    static vork::String workspaceFilePath();

    // --- setup file commands
    bool openSetup();
    bool openSetupFile(const vork::String& path);
    bool openSetup_i(const vork::String& path);
    bool saveSetup();
    bool saveSetup(const vork::String& path);
    bool saveSetupAs();
    bool saveSetupNewVersion();
    bool saveScreenPackage(std::shared_ptr<Setup> setup);
    bool promptSaveSetup();
    /// The setup's own changes, or a layout lock other than the one it was opened or last saved with.
    bool setupModified() const;
    bool checkAndPromptSaveSetup();
    bool doCloseSetup();
    bool closeSetup();
    bool openLastSetup();
    bool openDemoSetup();
    /// Offers the work a session's end kept (the newest piece first) that this run has not asked
    /// about yet, until one is opened; at the end of the start-up.
    void offerKeptWork();
    /// Opens the kept copy as the setup of the piece's origin (a new untitled setup without one),
    /// modified; the piece goes once that setup is closed. False, after a message, when it fails.
    bool openKeptWork(const platform::files::KeptPiece& piece);
    void addRecentFile(const vork::String& path);
    void updateRecentFilesMenu(bool registerActions);
    void onRecentFile(int index);

    // --- display commands
    /// Runs a display command through the device component; without one only logs it.
    void runDeviceCommand(const char* actionId);
    DeviceCommands* deviceCommands() const { return deviceCommands_.get(); }
    UserTaskDelegate* taskDelegate() const { return taskDelegate_.get(); }
    /// Hands an OBD-II scan log to the CAN page's import (setCanImportEntries, drop_target.h);
    /// without a CAN page the path is only logged.
    void importObdiiScanLog(const vork::String& path);

    // --- new setup
    bool onMenuNewSetup();
    bool newSetupDialog();
    bool newSetup(std::uint16_t model);
    bool newSetupOfCurrentModel();

    // --- actions
    void updateActionStates();
    /// Relabels the layout lock after its check state changed.
    /// The user's lock or unlock, kept for the setups opened next.
    void toggleLockLayout(bool checked, vork::gui::wx::ActionEventArgs& args);
    /// The lock state a setup starts with, which the user's own choice does not follow.
    void setLayoutLockForSetup(bool locked);
    bool layoutLocked() const;
    /// How the setup at path starts when opened: as it was last saved here, else locked unless the
    /// user last unlocked the layout.
    static bool layoutLockedOnOpen(const vork::String& path);
    /// Keeps the layout's lock for the setup just saved at path (the last 50 saved are kept).
    void rememberLayoutLockOf(const vork::String& path);
    /// Closes the frame with force; the close handler may still ask to save and keep it open.
    /// Goes through requestExit, so a running modal dialog ends first.
    void onQuit();
    /// An exit request (the Exit command, automation, the system's end-of-session signal): every
    /// running modal dialog is ended with Cancel, one after the other from the innermost, and once their modal runs have
    /// returned the frame is closed with force under the file options current at the request (the
    /// close may still ask to save, as those options say). Without a modal dialog the close runs at once.
    void requestExit();
    /// The end of the session (the system asks the process to end): an exit request that asks
    /// nothing; changes of the setup that were not saved, named or untitled, are kept as a piece of
    /// kept work (keptWork()), offered at the next start, and everything else is kept as at an Exit.
    void endSession();
    /// Where the session's end keeps unsaved setups: "Kept work" in the user data folder.
    static platform::files::KeptWorkFolder keptWork();
    /// The end of the session asked for while the start-up still runs (its steps are on the call
    /// stack): the dialogs it shows are ended as they come, and endSession follows its last step.
    void endSessionAfterStartup();
    /// The last automation client has let go: the frame closes as the automation's Exit closes it
    /// (the running modal dialogs end first, nothing is asked, changes of the setup that were not
    /// saved are dropped), so the window's place and the pages' layout are written; the main loop
    /// ends even when the close does not go through, or when the frame has closed already.
    void endForLastClient();
    /// Ends the innermost running modal dialog with Cancel (the toolkit ends only the loop that runs
    /// now: the one under it can end once this one has returned); false when none runs.
    bool endModalDialogs();
    /// Whether a modal dialog runs now.
    bool modalDialogRunning() const;
    /// Ends the running modal dialogs one after the other (endModalDialogs), then runs `then` once
    /// their runs have returned; at once when none runs. A later call replaces a step still waiting.
    void afterModalDialogs(std::function<void()> then);
    void onUndo();
    void onRedo();
    /// Docks the undo history at the left; while it is docked the command only reveals it.
    void onUndoHistory();
    /// The keyboard-shortcut dialog (modeless, one at a time: a second call shows the open one).
    void onActionConfig();
    /// The about box, modal.
    void onAbout();
    wxDialog* actionConfigDialog() const { return actionConfig_.get(); }
    /// Asks, stores the other theme for the next start and asks the application to restart.
    void onDarkTheme();
    /// Full-screen mode; switching on outside automation calls shows a toaster with the way back.
    void setFullScreen(bool on);
    vork::gui::wx::SimpleToaster* fullScreenToaster() const;
    /// "app/hex_can_ids" (default true).
    static bool hexCanIds();
    /// With a frame and a new value: stores it, checks the action and broadcasts a settings change.
    static void setHexCanIds(bool hex);
    /// The help book "QorTQ.htb" in the program's data folder (beside the program in the build tree).
    static vork::String helpBookPath();
    /// Opens the help book once; a missing or unreadable book gives an error box and false.
    bool createHelp();
    void onHelp();
    /// The help book at the page for the window title (its contents when there is none). Opened from
    /// a running modal dialog, the book runs as a modal dialog over it until it is closed (its close
    /// box, Escape or an exit request), and the dialog then has the input again.
    void showHelpFor(const vork::String& title, wxWindow* modal = nullptr);
    /// The page of the book's contents that the help for a window of that title shows: the entry of
    /// that name, else the entry a dialog of that title is described on; empty for none.
    static vork::String helpPageNameFor(const vork::String& title);
    void loadSettings();
    /// Stores the window's place and writes the settings; a failure is shown. False when it failed.
    bool saveSettings();
    /// Writes what the pages left in the settings as they went, when anything changed; a failure is
    /// shown unless shown already.
    void saveSettingsLeftByPages(bool failureShown);

    // --- menu bar
    void createMenuBar();
    void fillFileMenu();
    void fillConfigureMenu();
    /// The menu bar's popups by position (File 0 ... Help 6); null out of range.
    vork::gui::wx::MenuPopup* topMenu(int index) const;
    vork::gui::wx::MenuPopup* recentFilesMenu() const { return recentFilesMenu_; }
    StatusBar* statusBar() const { return statusBar_; }
    wxAuiToolBar* toolBar() const { return toolBar_; }
    /// Opens or reveals the docked setup check window.
    void showSetupCheck();
    void onCheckForUpdate();
    void onCheckForUpdateTest();
    /// Shows the current setup's "Unit Preferences" dialog without a modal loop; while one is open,
    /// that one is shown again. Nothing without a setup.
    void showUnitPreferences();
    UnitPreferencesDialog* unitPreferencesDialog() const;
    /// No panel can be active yet: the action is not handled.
    void dispatchToActivePanel(vork::gui::wx::ActionEventArgs& args);
    /// "actions/audit": the open setup's channel dependencies as "Audit/audit.gv" in the documents
    /// folder, opened in the code editor; nothing without a setup.
    void writeAuditGraph();
    /// The file-drop handler: opens the first file by its type.
    void openDroppedFiles(int x, int y, const std::vector<vork::String>& files);
    /// The file the command line names: a setup (also one named without an extension, as
    /// automation opens it), a CAN file imported as a dropped one is; any other gets a box that says
    /// why it does not open.
    void openCommandLineFile(const vork::String& file);

    bool ProcessEvent(wxEvent& event) override;

    // SetupUpdateListener: nothing to do in the frame.
    void beginUpdate() override { }
    void endUpdate(bool) override { }
    // The undo history changed.
    void beginNotify() override { }
    void endNotify() override;

private:
    void createToolBar();
    void fillToolBar();
    void addMenuActions(vork::gui::wx::MenuPopup& menu, const std::vector<const char*>& ids);
    void onClose(wxCloseEvent& event);
    void onUpdateUi(wxUpdateUIEvent& event);
    void rebuildTitle();
    void applyInitialSize();
    /// The window's least size made what its docked layout needs.
    void followDockedLeastSize();
    void releaseMembers();
    void handleIpcRequest(const IpcRequest& request);
    void runWaitingIpcRequests();
    void createCacheContext();
    /// Docks the configure tab as the document unless it is docked already.
    void dockConfigureTab();
    void connectSetupCheckNavigator();
    /// The close of an exit request, once no modal dialog runs.
    void finishExit();
    void runAfterModalDialogs();
    class ModalWatch;

    std::shared_ptr<Setup> setup_;
    MainDockPanel* dockPanel_ = nullptr;
    ConfigureTabLink* configureLink_ = nullptr;
    vork::GuardedPtr<AppPanel> configureTab_;
    std::unique_ptr<CacheContext> cacheContext_;
    std::unique_ptr<AppActions> actions_;
    std::unique_ptr<MainWindowKeys> keys_;
    wxWeakRef<wxDialog> actionConfig_;
    std::unique_ptr<UserTaskDelegate> taskDelegate_;
    std::unique_ptr<DeviceCommands> deviceCommands_;
    std::unique_ptr<IpcServer> ipc_;
    std::unique_ptr<ModalWatch> modalWatch_;
    std::vector<IpcRequest> waitingIpc_;
    vork::Signal<> titleUpdateRequested;
    vork::GuardedPtr<vork::gui::wx::SplashFrame> splash_;
    vork::GuardedPtr<UnitPreferencesDialog> unitPreferencesDialog_;
    vork::RefCountedGuardedPtr<vork::gui::wx::AnimTimer> animTimer_;
    vork::GuardedPtr<vork::gui::wx::SimpleToaster> fullScreenToaster_;
    std::unique_ptr<wxHtmlHelpController> help_;
    wxWeakRef<wxWindow> helpAskedFrom_; // the control whose F1 opened the help window
    vork::gui::wx::MenuBar* menuBar_ = nullptr;
    std::vector<vork::gui::wx::MenuPopup*> menus_;
    vork::gui::wx::MenuPopup* recentFilesMenu_ = nullptr;
    wxAuiToolBar* toolBar_ = nullptr;
    wxGenericHyperlinkCtrl* hyperlink_ = nullptr;
    StatusBar* statusBar_ = nullptr;
    bool startupFinished_ = false;
    bool startingUp_ = false; // startup() runs (its yields dispatch the user's keys)
    bool settingLayoutLock_ = false;
    bool lockOfSetup_ = false; // the layout lock the setup was opened, made or last saved with
    bool titleUpdatePending_ = false;
    bool shownModified_ = false;
    bool startedWithArguments_ = false;
    bool closed_ = false;
    std::unique_ptr<wxTimer> modalRetry_; // while modal runs that were ended still return
    std::function<void()> afterModals_;
    int modalAttempts_ = 0;
    bool exitRequested_ = false;
    int exitOptions_ = 0;
    int messageDepth_ = 0;
    // the history as the last notice left it: an undo or redo moves the position alone
    int seenCommands_ = 0;
    int seenPosition_ = 0;
    bool recheckPending_ = false;
    bool endAfterStartup_ = false;
    std::unique_ptr<wxTimer> startupDialogsEnder_; // while the start-up runs after an end request
    // the setup opened from kept work and its kept copy, discarded when that setup closes
    const Setup* keptSetup_ = nullptr;
    std::filesystem::path keptCopy_;
    std::set<std::filesystem::path> keptAsked_; // the pieces this run asked about
    void discardKeptCopy(const Setup* closing);
};

/// Why a setup at path cannot even be looked at ("Selected file does not exist", a loop of symbolic
/// links, a folder on the path that may not be searched), naming the file; empty when it is there.
/// For a box the path and the reason stand on lines of their own; otherwise the text is one line.
vork::String unreachableFileText(const vork::String& path, bool forBox);

/// Destroys every item of the menu.
void clearMenu(wxMenu* menu);
/// The menu's position on the bar; -1 when either is null or the menu is not on it.
int findTopMenu(const wxMenuBar* bar, const wxMenu* menu);
/// Enables or disables the whole top menu when it is on the bar and its state differs.
void enableTopMenu(wxMenuBar* bar, const wxMenu* menu, bool enable);
