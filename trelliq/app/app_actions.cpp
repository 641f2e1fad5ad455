/*
 * Turns a static table of commands into the main window's UI actions and routes a run of one to a
 * method of the frame. The constructor walks the table in order, puts the recent-file actions in
 * at a fixed position, and gives every action a handler and a gate that deals with a pending edit
 * first. One list owns the actions; the id map and the recent-file list hold plain pointers into
 * it, so they are filled alongside it and emptied before it. The first object built also serves as
 * the program-wide current one until it is destroyed.
 */
#include "trelliq/app/app_actions.h"

#include "trelliq/app/main_frame.h"
#include "trelliq/settings/user_settings.h"
#include "vork/base/format.h"
#include "vork/base/log.h"
#include "vork/files/paths.h"
#include "vork/gui/help.h"
#include "vork/gui/ui_action.h"
#include "vork/thread/app.h"
#include "vork/widgets/icon.h"
#include "vork/widgets/pending_edit.h"

#include <algorithm>

#include <wx/defs.h>

#include <functional>

using vork::gui::wx::ActionEventArgs;
using vork::gui::wx::UiAction;

namespace {

// Set by the first AppActions built and cleared only by that object's destructor. A second one
// built meanwhile does not move up when the first goes, so current() then answers null.
AppActions* g_current = nullptr;

using Handler = void (*)(AppMainFrame& frame, bool checked, ActionEventArgs& args);

// One command of the table. Handlers are lambdas that capture nothing, because only those convert
// to the plain Handler pointer. Rows for the active panel pass on just the event arguments, while
// rows for device commands pass their own id written out a second time, so a renamed id has to
// change in both places. Rows that use CallAfter do their work after the current event has been
// handled, not inside it.
struct ActionRow
{
    // Serves as the key in byId_, the key of the help entry that supplies the texts, and the
    // action's help id. It must be unique: with a repeated id find() would reach only the later
    // action, though both would stay in actions_.
    const char* id;
    // Used twice: as the id the action is built with, and to pick a stock shortcut in
    // withStockShortcut.
    int standardId; ///< -1: a fresh id
    // Tested by its first character, so a row without an icon needs an empty string and not a null
    // pointer.
    const char* icon; ///< empty: none
    // Receives the checked state with every run, but only the rows for "actions/lockLayout" and
    // "actions/hexCanIDs" use it; these are also the two actions made checkable below.
    Handler handler;
};

// In creation order; the ten recent-file actions follow "actions/closeSetup".
const ActionRow kRows[] = {
    { "actions/fileNew", wxID_NEW, "new.png", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)f; (void)checked; (void)args; f.onMenuNewSetup(); } },
    { "actions/fileOpen", wxID_OPEN, "folder-open.png", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)f; (void)checked; (void)args; f.openSetup(); } },
    { "actions/fileSave", wxID_SAVE, "save.png", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)f; (void)checked; (void)args; f.saveSetup(); } },
    { "actions/fileSaveAs", wxID_SAVEAS, "saveas.png", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)f; (void)checked; (void)args; f.saveSetupAs(); } },
    { "actions/fileSaveNewVersion", -1, "", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)f; (void)checked; (void)args; f.saveSetupNewVersion(); } },
    { "actions/uploadToDisplay", -1, "upload.png", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)f; (void)checked; (void)args; f.runDeviceCommand("actions/uploadToDisplay"); } },
    { "actions/downloadFromDisplay", -1, "download.png", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)f; (void)checked; (void)args; f.runDeviceCommand("actions/downloadFromDisplay"); } },
    { "actions/exportSetupBinary", -1, "", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)f; (void)checked; (void)args; } },
    { "actions/lockLayout", -1, "layout-edit.png", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)f; (void)checked; (void)args; f.toggleLockLayout(checked, args); } },
    { "actions/audit", -1, "", [](AppMainFrame& f, bool, ActionEventArgs&) { f.writeAuditGraph(); } },
    { "actions/closeSetup", wxID_CLOSE, "", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)f; (void)checked; (void)args; f.closeSetup(); } },
    { "actions/exit", wxID_EXIT, "cross.png", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)f; (void)checked; (void)args; f.onQuit(); } },
    { "actions/undo", -1, "undo.png", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)checked; (void)args; f.onUndo(); } },
    { "actions/redo", -1, "redo.png", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)checked; (void)args; f.onRedo(); } },
    // docking a panel moves the windows that the key asking for it still passes up through: the
    // panels dock once the key is done
    { "actions/undoHistory", -1, "history.png", [](AppMainFrame& f, bool, ActionEventArgs&) { f.CallAfter([&f] { f.onUndoHistory(); }); } },
    { "actions/editCut", -1, "cut.png", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)f; (void)checked; (void)args; f.dispatchToActivePanel(args); } },
    { "actions/editCopy", -1, "copy.png", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)f; (void)checked; (void)args; f.dispatchToActivePanel(args); } },
    { "actions/editPaste", -1, "paste.png", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)f; (void)checked; (void)args; f.dispatchToActivePanel(args); } },
    { "actions/editDelete", -1, "delete.png", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)f; (void)checked; (void)args; f.dispatchToActivePanel(args); } },
    { "actions/selectAll", wxID_SELECTALL, "select-all.png", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)f; (void)checked; (void)args; f.dispatchToActivePanel(args); } },
    { "actions/selectNone", -1, "select-none.png", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)f; (void)checked; (void)args; f.dispatchToActivePanel(args); } },
    { "actions/group", -1, "group.png", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)f; (void)checked; (void)args; f.dispatchToActivePanel(args); } },
    { "actions/ungroup", -1, "ungroup.png", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)f; (void)checked; (void)args; f.dispatchToActivePanel(args); } },
    { "actions/raise", -1, "z-raise.png", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)f; (void)checked; (void)args; f.dispatchToActivePanel(args); } },
    { "actions/lower", -1, "z-lower.png", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)f; (void)checked; (void)args; f.dispatchToActivePanel(args); } },
    { "actions/raiseToTop", -1, "z-to-front.png", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)f; (void)checked; (void)args; f.dispatchToActivePanel(args); } },
    { "actions/lowerToBottom", -1, "z-to-back.png", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)f; (void)checked; (void)args; f.dispatchToActivePanel(args); } },
    { "actions/selectPrevious", -1, "", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)f; (void)checked; (void)args; f.dispatchToActivePanel(args); } },
    { "actions/selectNext", -1, "", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)f; (void)checked; (void)args; f.dispatchToActivePanel(args); } },
    { "actions/screenClear", -1, "screen-clear.png", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)f; (void)checked; (void)args; f.dispatchToActivePanel(args); } },
    { "actions/screenDuplicate", -1, "screen-duplicate.png", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)f; (void)checked; (void)args; f.dispatchToActivePanel(args); } },
    { "actions/screenImport", -1, "", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)f; (void)checked; (void)args; f.dispatchToActivePanel(args); } },
    { "actions/screenExport", -1, "", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)f; (void)checked; (void)args; f.dispatchToActivePanel(args); } },
    { "actions/screenSelect", -1, "", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)f; (void)checked; (void)args; f.dispatchToActivePanel(args); } },
    { "actions/screenEnable", -1, "", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)f; (void)checked; (void)args; f.dispatchToActivePanel(args); } },
    { "actions/resetWorkspaceLayout", -1, "", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)checked; (void)args; f.resetWorkspace(); } },
    { "actions/toggleFullscreen", -1, "fullscreen.png", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)checked; (void)args; f.setFullScreen(!f.IsFullScreen()); } },
    { "actions/hexCanIDs", -1, "", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)f; (void)args; AppMainFrame::setHexCanIds(checked); } },
    { "actions/setupCheck", -1, "box-checked.png", [](AppMainFrame& f, bool, ActionEventArgs&) { f.CallAfter([&f] { f.showSetupCheck(); }); } },
    { "actions/programClock", -1, "program-clock.png", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)f; (void)checked; (void)args; f.runDeviceCommand("actions/programClock"); } },
    { "actions/uploadFirmware", -1, "firmware-upload.png", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)f; (void)checked; (void)args; f.runDeviceCommand("actions/uploadFirmware"); } },
    { "actions/scanVehicleObdii", -1, "obdii-scan.png", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)f; (void)checked; (void)args; f.runDeviceCommand("actions/scanVehicleObdii"); } },
    { "actions/unitPreferences", -1, "units.png", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)checked; (void)args; f.showUnitPreferences(); } },
    { "actions/keyboardShortcuts", -1, "keyboard.png", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)checked; (void)args; f.onActionConfig(); } },
    { "actions/darkTheme", -1, "theme.png", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)checked; (void)args; f.onDarkTheme(); } },
    { "actions/help", wxID_HELP, "help.png", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)checked; (void)args; f.onHelp(); } },
    { "actions/about", wxID_ABOUT, "info.png", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)checked; (void)args; f.onAbout(); } },
    { "actions/checkForUpdate", -1, "app-update.png", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)f; (void)checked; (void)args; f.onCheckForUpdate(); } },
    { "actions/checkForUpdateTest", -1, "app-update.png", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)f; (void)checked; (void)args; f.onCheckForUpdateTest(); } },
    { "actions/context/configureView", -1, "cog.png", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)f; (void)checked; (void)args; f.dispatchToActivePanel(args); } },
    { "actions/context/renameView", -1, "", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)f; (void)checked; (void)args; f.dispatchToActivePanel(args); } },
    { "actions/context/screenShot", -1, "camera.png", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)f; (void)checked; (void)args; f.dispatchToActivePanel(args); } },
    { "actions/context/copySensor", -1, "copy.png", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)f; (void)checked; (void)args; f.dispatchToActivePanel(args); } },
    { "actions/context/pasteSensor", -1, "paste.png", [](AppMainFrame& f, bool checked, ActionEventArgs& args) { (void)f; (void)checked; (void)args; f.dispatchToActivePanel(args); } },
};

// How many rows are created before the recent-file actions: rows 0 ("actions/fileNew") to 10
// ("actions/closeSetup"), so that row 11, "actions/exit", comes after them. Adding or removing a
// row up to "actions/closeSetup" means changing this number too, or the recent files move to
// another place in the creation order.
constexpr std::size_t kFirstFileActions = 11;

// New, Open and Exit have no shortcut in their texts; the menu shows the toolkit's standard keys
// for them, so the actions take those keys.
vork::String withStockShortcut(const vork::String& title, int standardId)
{
    // A tab separates the title from its shortcut, so a title that has one already keeps its own
    // key and never gets a second.
    if (title.Find(L'\t') != wxNOT_FOUND)
        return title;
    // The title "New" with wxID_NEW becomes "New", a tab and "Ctrl+N". Other standard ids, such as
    // wxID_SAVE, fall to the default and keep their title as it is, as do rows with -1.
    switch (standardId) {
    case wxID_NEW:
        return title + vork::String(L"\tCtrl+N");
    case wxID_OPEN:
        return title + vork::String(L"\tCtrl+O");
    case wxID_EXIT:
        return title + vork::String(L"\tCtrl+Q");
    default:
        return title;
    }
}

} // namespace

// The frame pointer is captured by every handler and gate, so the frame has to be alive whenever
// an action runs. The order of the steps counts: all actions must exist before the gate loop, and
// the table's rows must be in byId_ before the two checkable ones are looked up.
AppActions::AppActions(AppMainFrame* frame) : frame_(frame)
{
    // Builds one action from its row. It runs for the rows before and after the recent files, so
    // both parts of the table are set up alike.
    auto bind = [this, frame](const ActionRow& row) {
        auto action = std::make_unique<UiAction>(row.standardId);
        const vork::gui::wx::HelpEntry& help = vork::gui::wx::helpEntryFor(row.id);
        vork::gui::wx::Icon icon;
        // Without an icon name the default-made icon goes to setup, and no theme lookup takes
        // place.
        if (row.icon[0] != '\0')
            icon = vork::gui::wx::App::findThemedIcon(vork::String(row.icon));
        // The title is translated first and the shortcut added afterwards, so the test for a tab
        // sees the translated text, and a translation that carries its own key wins over the stock
        // one.
        action->setup(frame, withStockShortcut(vork::translate(help.title), row.standardId), vork::String(), icon);
        // A copy of the function pointer, so the closure holds two plain pointers and does not
        // depend on the lambda's row parameter.
        const Handler handler = row.handler;
        action->toggled.connect(static_cast<const vork::GuardedObject*>(frame),
            [frame, handler](bool checked, ActionEventArgs& args) { handler(*frame, checked, args); });
        action->setStatusText(vork::translate(help.status));
        // The tool tip is set only when the help entry has one; title and status text are set in
        // any case.
        if (!help.tip.empty())
            action->setToolTip(vork::translate(help.tip));
        action->setHelpId(vork::String(row.id));
        // The plain pointer has to be taken before the move in the next line empties the
        // unique_ptr. It stays valid when actions_ grows, because growth moves the unique_ptrs and
        // not the actions they own.
        byId_[row.id] = action.get();
        actions_.push_back(std::move(action));
    };
    // Shared by both loops over the table: the second goes on where the first stopped, so each row
    // is bound exactly once.
    std::size_t index = 0;
    for (; index < kFirstFileActions; ++index)
        bind(kRows[index]);
    // These actions start with an empty label, which updateRecentFileLabels fills in later. They
    // are not entered in byId_ and are reached by position through recent_.
    for (int i = 0; i < kRecentFileCount; ++i) {
        auto action = std::make_unique<UiAction>();
        action->setup(frame, vork::String());
        UiAction* raw = action.get();
        // The closure keeps the action's pointer and looks up its position when it runs: the third
        // action is recent_[2], so the frame gets onRecentFile(2). As it also captures this, the
        // AppActions object must still exist at that moment.
        action->toggled.connect(static_cast<const vork::GuardedObject*>(frame),
            [this, frame, raw](bool, ActionEventArgs&) { frame->onRecentFile(recentFileTag(raw)); });
        recent_.push_back(raw);
        actions_.push_back(std::move(action));
    }
    // Goes on at row 11, after the recent-file actions have taken their ten places in actions_.
    for (; index < std::size(kRows); ++index)
        bind(kRows[index]);
    // whatever runs the command (its key, menu, tool or automation), the value being typed in the
    // main window is taken first; a value the field refuses (its box says so) keeps the command from
    // running
    for (const auto& action : actions_)
        action->setGate([frame] { return vork::gui::wx::commitFocusedEdit(frame); });
    // The row's own icon, "layout-edit.png", stands for the unchecked state, and the checked state
    // gets a second one here. The null test lets the row be taken out of the table without
    // breaking the constructor.
    if (UiAction* lock = find("actions/lockLayout")) {
        lock->setCheckable();
        lock->setCheckedIcon(vork::gui::wx::App::findThemedIcon("layout-lock.png"));
    }
    if (UiAction* hex = find("actions/hexCanIDs"))
        hex->setCheckable();
    // Done last, so current() does not hand out an object whose actions are still being built.
    if (!g_current)
        g_current = this;
}

// The shared pointer goes first, so that nothing run while the actions are destroyed can reach
// this object through current().
AppActions::~AppActions()
{
    if (g_current == this)
        g_current = nullptr;
    // The map and the recent list do not own what they point to; emptying them first leaves no
    // dangling pointers while the actions go.
    byId_.clear();
    recent_.clear();
    // Destroys the actions one by one from the back, the reverse of their creation order; clearing
    // the vector would not promise that order.
    while (!actions_.empty())
        actions_.pop_back();
}

// Null before the first AppActions is built and after that one is destroyed, so callers have to
// test the result.
AppActions* AppActions::current()
{
    return g_current;
}

UiAction* AppActions::find(const std::string& id) const
{
    // Uses find and not the map's index operator, which would insert a null entry for an unknown
    // id and could not be used in a const method.
    auto found = byId_.find(id);
    return found == byId_.end() ? nullptr : found->second;
}

UiAction* AppActions::recentFileAction(int index) const
{
    // Positions run from 0 to 9 once construction is done; -1 or 10 gives null. The sign is tested
    // before the cast, which would turn a negative index into a huge one.
    return index >= 0 && index < static_cast<int>(recent_.size()) ? recent_[static_cast<std::size_t>(index)] : nullptr;
}

int AppActions::recentFileTag(const UiAction* action) const
{
    // Compares addresses, so the answer is the position in recent_ and has nothing to do with the
    // label. A null pointer matches no entry and gives -1 as well.
    for (std::size_t i = 0; i < recent_.size(); ++i)
        if (recent_[i] == action)
            return static_cast<int>(i);
    return -1;
}

void AppActions::updateRecentFileLabels()
{
    RecentFileList& recent = UserSettings::instance().recentFiles();
    // The list is read again from its file on each call. When the file does not exist, the labels
    // are made from the entries already in memory.
    if (vork::pathExists(recent.path())) {
        try {
            recent.load();
        } catch (const std::exception&) {
            // a damaged list keeps what is in memory
        }
    }
    // Entries past the list's end are emptied: the list read may be shorter than the one shown.
    const std::size_t count = std::min<std::size_t>(recent.files().size(), kRecentFileCount);
    // Goes over all ten actions and not just the count entries. With three files, actions 0 to 2
    // get labels and 3 to 9 are emptied, which removes texts left from a longer list.
    for (std::size_t i = 0; i < recent_.size(); ++i) {
        // The test against count keeps at() within the list. Labels count from 1, so entry 0
        // becomes "&1" and its path, with the ampersand marking the digit as the menu's access
        // key.
        const vork::String entry = i < count ? recent.at(i) : vork::String();
        recent_[i]->setLabel(entry.empty()
                ? vork::String()
                : vork::FormatArgs(vork::translate("&%1 %2")).argInt(static_cast<int>(i + 1)).arg(entry).str());
    }
}
