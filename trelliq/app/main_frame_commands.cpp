// The main frame's own commands: undo and redo, the layout lock, full screen, hexadecimal CAN
// identifiers, the theme switch, help, quitting and the frame's settings; and its menu bar.
#include "trelliq/app/main_frame.h"
#include "trelliq/app/configure_tab_link.h"

#include "trelliq/app/about_box.h"
#include "trelliq/app/action_config_dialog.h"
#include "trelliq/app/app.h"
#include "trelliq/app/app_actions.h"
#include "trelliq/app/command_history.h"
#include "trelliq/app/custom_toolbar_art.h"
#include "trelliq/app/panels/setup_check_frame.h"
#include "trelliq/app/panels/undo_history_panel.h"
#include "trelliq/common/product.h"
#include "trelliq/dock/dock_panel.h"
#include "trelliq/dock/docked_window.h"
#include "trelliq/settings/can_id_format.h"
#include "trelliq/settings/settings_event.h"
#include "trelliq/settings/shell_messages.h"
#include "trelliq/settings/themes.h"
#include "trelliq/settings/user_settings.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/base/log.h"
#include "vork/files/paths.h"
#include "vork/files/special_folders.h"
#include "vork/gui/action_handler.h"
#include "vork/gui/menu.h"
#include "vork/gui/message_box.h"
#include "vork/gui/toaster.h"
#include "vork/gui/ui_action.h"
#include "vork/settings/gui/window_geometry.h"
#include "vork/thread/app.h"
#include "vork/undo/command_history.h"

#include "platform/dynlib/dynlib.h"

#include "vork/settings/gui/window_frame.h"
#include "vork/widgets/help_book_layout.h"

#include <wx/accel.h>
#include <wx/aui/auibar.h>
#include <wx/dcscreen.h>
#include <wx/hyperlink.h>
#include <wx/generic/hyperlink.h>
#include <wx/uri.h>
#include <wx/weakref.h>
#include <wx/display.h>
#include <wx/fs_arc.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpwnd.h>
#include <wx/settings.h>
#include <wx/menu.h>
#include <wx/bookctrl.h>

#include <cstdlib>
#include <dlfcn.h>
#include <vector>

using vork::gui::wx::ActionEventArgs;
using vork::gui::wx::MenuPopup;
using vork::gui::wx::UiAction;

namespace {

void trace(const char* text)
{
    vork::logging::logInfo(text);
}

// The help book's window: a page of the book, or its contents for an empty or unknown page.
class HelpBook final : public vork::gui::wx::LaidOutHelpController
{
public:
    using vork::gui::wx::LaidOutHelpController::LaidOutHelpController;

    /// Shows the page in the book's window, made when it is not there yet; the window is not shown.
    void showPage(const wxString& page)
    {
        // This comes first because GetHelpWindow can only return a window once one has been made.
        // It may still return null, and then there is nothing to fill.
        CreateHelpWindow();
        wxHtmlHelpWindow* window = GetHelpWindow();
        if (!window)
            return;
        vork::gui::wx::followTheme(window);
        if (page.empty() || !window->Display(page))
            window->DisplayContents();
    }
    /// The book's frame or dialog.
    wxTopLevelWindow* window() { return dynamic_cast<wxTopLevelWindow*>(FindTopLevelWindow()); }
};

// Escape closes the help window, as it ends a dialog.
void closeOnEscape(wxTopLevelWindow* window)
{
    // The char hook reaches the top-level window before the control with the focus sees the key,
    // so Escape works wherever the focus is in the book. Close() sends the ordinary close event,
    // so handlers bound to wxEVT_CLOSE_WINDOW run for Escape too.
    window->Bind(wxEVT_CHAR_HOOK, [window](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE && event.GetModifiers() == wxMOD_NONE) {
            window->Close();
            return;
        }
        // Other keys, and Escape with a modifier, must be skipped, or the book's controls would
        // get no typing at all.
        event.Skip();
    });
}

// Dialog titles that the book describes on a page of another name.
struct HelpPageAlias
{
    const char* title; // a title, or its beginning and end around a "*"
    const char* page;
};

// helpPageNameFor searches the table from the top and takes the first match, so a narrower title
// must stand above a pattern that also covers it. "Select * Trigger" does not cover "Select
// Trigger": its two parts need 7 + 8 = 15 characters and that title has 14, hence the entry of its
// own.
const HelpPageAlias kHelpPageAliases[] = {
    { "Configure Keyboard Shortcuts", "Keyboard Shortcuts" },
    { "Configure Action Schemes", "Keyboard Shortcuts" },
    { "Open Setup", "Open Setup and Save Setup" },
    { "Save Setup", "Open Setup and Save Setup" },
    { "Save Setup As", "Open Setup and Save Setup" },
    { "Save Setup As New Version", "Open Setup and Save Setup" },
    { "Upload Setup", "Upload Setup and the display's tasks" },
    { "Download Setup", "Upload Setup and the display's tasks" },
    { "Program Clock", "Upload Setup and the display's tasks" },
    { "Upload Firmware", "Upload Setup and the display's tasks" },
    { "Scan Vehicle OBDII", "Upload Setup and the display's tasks" },
    { "Select * Trigger", "Select Trigger and On Change Triggers" },
    { "Select Trigger", "Select Trigger and On Change Triggers" },
    { "On Change Triggers", "Select Trigger and On Change Triggers" },
    { "Speed Timer", "Distance Timer and Speed Timer" },
    { "Distance Timer", "Distance Timer and Speed Timer" },
    { "Import Screen", "Duplicate Screen and Import Screen" },
    { "Duplicate Screen", "Duplicate Screen and Import Screen" },
    { "Select Graphic", "Select Graphic and Resize Graphic" },
    { "Resize Graphic", "Select Graphic and Resize Graphic" },
    { "Resize Graphic for Selector", "Select Graphic and Resize Graphic" },
    { "Resize to fit screen", "Select Graphic and Resize Graphic" },
    { "Select Merge Graphic", "Select Graphic and Resize Graphic" },
    { "Configure Color Map", "Configure Colour Map" },
    // the font picker is described with the Design page's properties
    { "Font", "Design" },
    { "Pick Colour", "Pick Color" },
    // the channel editor's own dialogs are described with its page
    { "Text Channel", "Channels" },
    { "Configure Filter", "Channels" },
    { "Check for Updates", "Check for Update" },
    { "Import OBDII on Port *", "Import CAN" },
    { "Select CAN Port", "Simulator" },
    { "About *", "About" },
};

// Compares exactly, case included. The first "*" stands for any run of characters, even none; a
// second one would be compared as a plain character.
bool titleMatches(const std::string& title, const std::string& pattern)
{
    const std::size_t star = pattern.find('*');
    if (star == std::string::npos)
        return title == pattern;
    const std::string head = pattern.substr(0, star);
    const std::string tail = pattern.substr(star + 1);
    // The length is tested first for two reasons: the beginning and end may not share characters,
    // and title.size() - tail.size() would wrap around for a title shorter than the tail. For
    // "About *" the tail is empty, so any title that begins with "About " matches.
    return title.size() >= head.size() + tail.size() && title.compare(0, head.size(), head) == 0
        && title.compare(title.size() - tail.size(), tail.size(), tail) == 0;
}

// The user's last own choice of the lock. toggleLockLayout writes it, and layoutLockedOnOpen falls
// back on it for a setup that is not in the saved list.
constexpr const char* kLayoutLockKey = "app/layout_locked";
// the lock each setup saved here last had, newest first: one line of "1 " (locked) or "0 " and the path
constexpr const char* kSavedLocksKey = "app/layout_lock_of_saved_setups";
// The limit includes the line of the setup being saved, so at most 49 others stay beside it.
constexpr std::size_t kSavedLocksKept = 50;

// Reads the list back in its stored order, newest first. "1 /a" and "0 /b" on two lines give
// (true, "/a") and (false, "/b"). A line with another first character, without the space or
// without a path is passed over, so a damaged entry costs just itself.
std::vector<std::pair<bool, vork::String>> savedLayoutLocks()
{
    std::vector<std::pair<bool, vork::String>> out;
    const vork::String text = UserSettings::instance().getValue(kSavedLocksKey).toString();
    std::size_t start = 0;
    while (start < text.length()) {
        std::size_t end = text.find(L'\n', start);
        if (end == vork::String::npos)
            end = text.length();
        const vork::String line = text.Mid(start, end - start);
        if (line.length() > 2 && (line[0] == L'0' || line[0] == L'1') && line[1] == L' ')
            out.emplace_back(line[0] == L'1', line.Mid(2));
        // Steps over the line break. For the last line, end is the text's length, so start goes
        // past it and the loop ends.
        start = end + 1;
    }
    return out;
}

// The position in this list is the menu's index everywhere: fixedMenus() has one entry for each
// label in the same order, and the fill functions use menus_[0] and menus_[5]. A menu inserted or
// moved here needs those indexes, and the 0, 5 and 6 in createMenuBar, changed with it.
const char* const kMenuLabels[] = { "&File", "&Edit", "&Screen", "&View", "&Tools", "&Configure", "&Help" };

// Action ids of the fixed menus; "-" is a separator.
const std::vector<std::vector<const char*>>& fixedMenus()
{
    // The two empty entries are File and Configure, which fillFileMenu and fillConfigureMenu fill;
    // they hold the places so that the indexes still agree with kMenuLabels.
    static const std::vector<std::vector<const char*>> menus {
        {},
        { "actions/undo", "actions/redo", "actions/undoHistory", "-", "actions/editCut", "actions/editCopy",
            "actions/editPaste", "actions/editDelete", "-", "actions/selectAll", "actions/selectNone", "-",
            "actions/group", "actions/ungroup", "-", "actions/raise", "actions/lower", "actions/raiseToTop",
            "actions/lowerToBottom", "-", "actions/selectPrevious", "actions/selectNext" },
        { "actions/screenClear", "actions/screenDuplicate", "actions/screenImport", "actions/screenExport", "-",
            "actions/screenSelect", "actions/screenEnable" },
        { "actions/toggleFullscreen", "-", "actions/resetWorkspaceLayout", "-", "actions/hexCanIDs", "-",
            "actions/setupCheck" },
        { "actions/programClock", "actions/uploadFirmware", "actions/scanVehicleObdii" },
        {},
        { "actions/help", "actions/about", "-", "actions/checkForUpdate" },
    };
    return menus;
}

/// The box for a settings file that could not be read or written, with the reason under its text.
void tellSettingsFileFailure(const vork::String& text, const vork::Exception& e)
{
    showDetailedMessage(text, e.message(), okButtonList(vork::String(), true, vork::gui::wx::Icon()));
}

} // namespace

// --- menu helpers

void clearMenu(wxMenu* menu)
{
    if (!menu)
        return;
    // The items are copied out first, because Destroy takes each one off the very list that
    // GetMenuItems returns, which would upset a loop running over it.
    std::vector<wxMenuItem*> items;
    for (wxMenuItem* item : menu->GetMenuItems())
        items.push_back(item);
    for (wxMenuItem* item : items)
        menu->Destroy(item);
}

// Finds the menu by its address, not its label, so translated titles do not matter. Gives -1 for a
// null argument or a menu that is not on the bar.
int findTopMenu(const wxMenuBar* bar, const wxMenu* menu)
{
    if (!bar || !menu)
        return -1;
    for (std::size_t i = 0; i < bar->GetMenuCount(); ++i)
        if (bar->GetMenu(i) == menu)
            return static_cast<int>(i);
    return -1;
}

void enableTopMenu(wxMenuBar* bar, const wxMenu* menu, bool enable)
{
    const int position = findTopMenu(bar, menu);
    if (position < 0)
        return;
    // The bar is touched just when the state differs, so callers may repeat the call freely.
    if (bar->IsEnabledTop(static_cast<std::size_t>(position)) != enable)
        bar->EnableTop(static_cast<std::size_t>(position), enable);
}

// --- menu bar

void AppMainFrame::addMenuActions(MenuPopup& menu, const std::vector<const char*>& ids)
{
    // An id that finds no action, or a frame without actions_, leaves its entry out without a
    // message; the separators around it are still added.
    for (const char* id : ids) {
        if (id[0] == '-') {
            menu.appendSeparator();
            continue;
        }
        if (UiAction* action = actions_ ? actions_->find(id) : nullptr)
            action->addToMenu(menu);
    }
}

void AppMainFrame::createMenuBar()
{
    // Cleared before the loop, so that fillFileMenu takes no submenu of an earlier bar for one it
    // has to remove.
    recentFilesMenu_ = nullptr;
    menuBar_ = new vork::gui::wx::MenuBar();
    Bind(wxEVT_MENU, &vork::gui::wx::MenuBar::onMenu, menuBar_);
    menus_.clear();
    for (std::size_t i = 0; i < std::size(kMenuLabels); ++i) {
        auto* popup = new MenuPopup();
        // Stored before the menu is filled, because the fill functions reach it through menus_:
        // fillConfigureMenu returns at once while there are fewer than six entries, and at i == 5
        // this is the sixth.
        menus_.push_back(popup);
        // From here the bar owns the menu, and menus_ holds plain pointers to it that are good for
        // as long as the bar lives.
        menuBar_->Append(popup, vork::translate(kMenuLabels[i]));
        if (i == 0) {
            fillFileMenu();
        } else if (i == 5) {
            fillConfigureMenu();
        } else {
            addMenuActions(*popup, fixedMenus()[i]);
            if (i == 6) {
                // The extra update entry appears when this environment variable is set and not
                // empty at the time the bar is built; a later change of it has no effect on this
                // bar.
                const char* testing = std::getenv("QEL_UPDATES_TESTING_URL");
                if (testing && testing[0] != '\0')
                    addMenuActions(*popup, { "actions/checkForUpdateTest" });
            }
        }
    }
    updateRecentFilesMenu(true);
    vork::gui::wx::ActionHandler::instance().attachWindow(this);
    vork::gui::wx::ActionHandler::instance().requestFullRefresh();
    vork::gui::wx::ActionHandler::instance().detachWindow(this);
    SetMenuBar(menuBar_);
    menuBar_->applyTheme();
}

// May be called again to rebuild the menu in place: the popup on the bar stays the same object and
// just its items are replaced.
void AppMainFrame::fillFileMenu()
{
    if (menus_.empty())
        return;
    MenuPopup* file = menus_[0];
    if (recentFilesMenu_) {
        // Must come before clearMenu, which destroys the submenu together with its item. Otherwise
        // the action handler would not be told, and recentFilesMenu_ would be left pointing at a
        // deleted menu.
        vork::gui::wx::ActionHandler::instance().removeMenu(recentFilesMenu_);
        recentFilesMenu_ = nullptr;
    }
    clearMenu(file);
    addMenuActions(*file, { "actions/fileNew", "actions/fileOpen", "-" });
    // The submenu is not an action, so the list of ids is split in two around it. It is left empty
    // here.
    recentFilesMenu_ = file->appendSubMenu(vork::translate("Recent Files"));
    addMenuActions(*file, { "-", "actions/fileSave", "actions/fileSaveAs", "actions/fileSaveNewVersion", "-",
                              "actions/uploadToDisplay", "actions/downloadFromDisplay", "-", "actions/lockLayout", "-",
                              "actions/closeSetup", "actions/exit" });
}

void AppMainFrame::fillConfigureMenu()
{
    // Index 5 has to exist, so a call before createMenuBar has got that far does nothing.
    if (menus_.size() < 6)
        return;
    clearMenu(menus_[5]);
    addMenuActions(*menus_[5], { "actions/unitPreferences", "actions/keyboardShortcuts", "actions/darkTheme" });
}

MenuPopup* AppMainFrame::topMenu(int index) const
{
    return index >= 0 && index < static_cast<int>(menus_.size()) ? menus_[static_cast<std::size_t>(index)] : nullptr;
}

// --- undo and redo

void AppMainFrame::onUndo()
{
    trace("AppMainFrame::onUndo");
    // The answer is kept in a variable so that Thaw runs exactly when Freeze did, even if the
    // command starts the deletion of the frame. The freeze lets the windows repaint once after all
    // the command's changes.
    const bool freeze = !IsBeingDeleted();
    if (freeze)
        Freeze();
    appCommandHistory().undo();
    if (freeze)
        Thaw();
}

void AppMainFrame::onRedo()
{
    trace("AppMainFrame::onRedo");
    const bool freeze = !IsBeingDeleted();
    if (freeze)
        Freeze();
    appCommandHistory().redo();
    if (freeze)
        Thaw();
}

// --- modes

void AppMainFrame::toggleLockLayout(bool, ActionEventArgs&)
{
    trace("AppMainFrame::toggleLockLayout");
    UiAction* lock = actions_ ? actions_->find("actions/lockLayout") : nullptr;
    if (!lock)
        return;
    // The label names what the next click will do, not the present state: a checked lock reads
    // "Unlock Layout". The arguments are ignored and the state is read from the action itself.
    lock->setLabel(vork::translate(lock->isChecked() ? "Unlock Layout" : "Lock Layout"));
    // an opened setup starts as the user last left the lock
    if (!settingLayoutLock_)
        UserSettings::instance().setValue(kLayoutLockKey, lock->isChecked());
    // a lock other than the saved one is an unsaved change of the setup
    requestTitleUpdate();
}

bool AppMainFrame::layoutLocked() const
{
    const UiAction* lock = actions_ ? actions_->find("actions/lockLayout") : nullptr;
    return lock && lock->isChecked();
}

// The list is searched first and the general choice is the fallback. An empty path matches no
// entry, so a setup without a file gets the general choice.
bool AppMainFrame::layoutLockedOnOpen(const vork::String& path)
{
    // a setup saved here comes back with the lock it was saved with (one never locked came back
    // locked); any other with the user's last choice, else locked
    for (const auto& [locked, saved] : savedLayoutLocks())
        if (!path.empty() && saved == path)
            return locked;
    const vork::Variant locked = UserSettings::instance().getValue(kLayoutLockKey);
    // A value that is not a Bool, such as one that was not stored yet, counts as locked; toBool is
    // reached just for a real Bool.
    return locked.type() != vork::Variant::Type::Bool || locked.toBool();
}

// Puts the path at the head of the list with the present lock and rewrites the whole text. An
// older line of the same path is dropped, so a path occurs once.
void AppMainFrame::rememberLayoutLockOf(const vork::String& path)
{
    UiAction* lock = actions_ ? actions_->find("actions/lockLayout") : nullptr;
    if (!lock || path.empty())
        return;
    // The present lock becomes the one that counts as saved, so it is no longer an unsaved change
    // of the setup.
    lockOfSetup_ = lock->isChecked();
    vork::String text = vork::String(lock->isChecked() ? L"1 " : L"0 ") + path;
    // Starts at 1 for the line just written. The path is compared before kept++ runs, so the
    // dropped old line of this path uses no place. With 50 other setups stored, the first 49 are
    // added while kept goes from 1 to 49; at the last, kept is 50 and the oldest one falls out.
    std::size_t kept = 1;
    for (const auto& [locked, saved] : savedLayoutLocks())
        if (saved != path && kept++ < kSavedLocksKept)
            text += vork::String(locked ? L"\n1 " : L"\n0 ") + saved;
    UserSettings::instance().setValue(kSavedLocksKey, vork::Variant(text));
}

void AppMainFrame::setLayoutLockForSetup(bool locked)
{
    UiAction* lock = actions_ ? actions_->find("actions/lockLayout") : nullptr;
    if (!lock)
        return;
    // The flag covers just the setChecked call: if that runs toggleLockLayout, the label changes
    // but the user's own last choice is not overwritten by the lock of an opened setup.
    settingLayoutLock_ = true;
    lock->setChecked(locked);
    settingLayoutLock_ = false;
    lockOfSetup_ = locked;
    // Asked for after lockOfSetup_ is set, so that the title is worked out against the new setup's
    // lock and not the one before.
    requestTitleUpdate();
}

void AppMainFrame::onQuit()
{
    trace("AppMainFrame::onQuit");
    requestExit();
}

bool AppMainFrame::hexCanIds()
{
    return hexCanIdsSetting();
}

void AppMainFrame::setHexCanIds(bool hex)
{
    AppMainFrame* frame = instance();
    // Without a main frame nothing is changed or stored. An equal value ends here too, so setting
    // the same mode twice sends no second broadcast.
    if (!frame || hex == hexCanIds())
        return;
    UserSettings::instance().setValue("app/hex_can_ids", hex);
    if (UiAction* action = frame->actions_ ? frame->actions_->find("actions/hexCanIDs") : nullptr)
        action->setChecked(hex);
    // Comes last, so that windows which redraw their identifiers on this message find the setting
    // and the menu's check mark already changed.
    broadcastSettingsChanged();
}

void AppMainFrame::setFullScreen(bool on)
{
    vork::logging::logInfo("AppMainFrame::setFullScreen: ", vork::String(on ? "1" : "0"));
    // wxFULLSCREEN_NOMENUBAR is left out, so the menu bar is not among the parts this call is told
    // to hide.
    ShowFullScreen(on, wxFULLSCREEN_NOTOOLBAR | wxFULLSCREEN_NOSTATUSBAR | wxFULLSCREEN_NOBORDER | wxFULLSCREEN_NOCAPTION);
    // The tool bar sits in the frame's sizer and was not given to the frame with SetToolBar, so
    // wxFULLSCREEN_NOTOOLBAR does not reach it. It is hidden by hand, and Layout then gives its
    // space to the rest.
    if (toolBar_)
        toolBar_->Show(!on);
    Layout();
    if (on && comCallDepth() == 0) {
        auto* toaster = new vork::gui::wx::SimpleToaster(this);
        // The toaster destroys itself when it hides, so the frame keeps a reference that is asked
        // through get() and tested before each use.
        fullScreenToaster_ = toaster;
        toaster->setDestroyOnHide(true);
        toaster->setPlacement(wxPoint(1, 1), wxRIGHT | wxBOTTOM);
        toaster->makeTranslucent();
        vork::String shortcut;
        if (UiAction* action = actions_ ? actions_->find("actions/toggleFullscreen") : nullptr) {
            const vork::gui::wx::ActionAccelerator& accel = action->accelerator();
            // A key code of 0 means that the action has no shortcut. The shortcut is read each
            // time, so a key the user has reassigned is the one shown.
            if (accel.keyCode != 0)
                shortcut = vork::String(wxAcceleratorEntry(accel.modifiers, accel.keyCode).ToString());
        }
        toaster->setText(vork::translate("Fullscreen Mode"),
            vork::FormatArgs(vork::translate("Press '%0' to exit full screen mode.")).arg(shortcut).str());
        toaster->setIcon(vork::gui::wx::App::findThemedIcon("big_info.png"));
        toaster->setTitleColour(*wxBLUE);
        toaster->fitToContents();
        toaster->showToast(800, 1);
    } else if (!on) {
        // Leaving full screen early takes the hint away with it; if it has already gone by itself,
        // there is nothing to hide.
        if (vork::gui::wx::SimpleToaster* toaster = fullScreenToaster_.get())
            toaster->hideToast(800, 1);
    }
}

vork::gui::wx::SimpleToaster* AppMainFrame::fullScreenToaster() const
{
    return fullScreenToaster_.get();
}

void AppMainFrame::onDarkTheme()
{
    const vork::String question
        = vork::FormatArgs(vork::translate("Changing the theme will require restarting %0\n\nContinue?"))
              .arg(vork::String(product::kFullName))
              .str();
    // The answer is compared with wxID_YES, the id of the button, and not with wxYES, which is the
    // style flag.
    if (vork::gui::wx::AppMessageBox(question, wxYES_NO | wxICON_QUESTION, this) != wxID_YES)
        return;
    try {
        // The theme is switched before the restart. If that throws, the reason is shown and the
        // program goes on running without a restart.
        setDarkTheme(!isDarkTheme());
    } catch (const std::exception& e) {
        showErrorMessage(vork::String(e.what()), this);
        return;
    }
    if (vork::gui::wx::theApp)
        vork::gui::wx::theApp->restart();
}

// --- help

vork::String AppMainFrame::helpBookPath()
{
    const std::filesystem::path folder
        = platform::dynlib::shippedDataFolder(vork::nativePath(vork::appFolder()), QOR_SHIPPED_DATA);
    return vork::joinPath(vork::fromNativePath(folder), "QorTQ.htb");
}

// Makes the book's controller at the first request for help and keeps it; later calls return true
// at once. help_ is set just on success, so after a failure the next request tries again from the
// start.
bool AppMainFrame::createHelp()
{
    trace("AppMainFrame::createHelp");
    if (help_)
        return true;
    const vork::String path = helpBookPath();
    if (!vork::pathExists(path)) {
        showErrorMessage(vork::translate("Cannot find help file."), this);
        return false;
    }
    // the book is a zip archive
    static const bool zipFiles = [] {
        // The toolkit's list of handlers belongs to the whole process and takes ownership of this
        // one. The static makes it run once, even when createHelp is repeated after a failure.
        wxFileSystem::AddHandler(new wxArchiveFSHandler);
        return true;
    }();
    (void)zipFiles;
    auto help = std::make_unique<HelpBook>(wxHF_DEFAULT_STYLE, this);
    bool ok = false;
    {
        wxLogNull quiet; // the failure gets our own message
        ok = help->AddBook(wxFileName(path), false);
    }
    if (!ok) {
        showErrorMessage(vork::translate("An error occurred when initializing the Help system."), this);
        return false;
    }
    help_ = std::move(help);
    return true;
}

void AppMainFrame::onHelp()
{
    trace("AppMainFrame::onHelp");
    // the keyboard on a page of the configure tab: that page's help
    vork::String topic;
    // Climbs from the focused control through its parents until it meets the configure tab or runs
    // out of windows. A null focus after the loop means that the keyboard was elsewhere; the topic
    // then stays empty and the book opens at its contents.
    const wxWindow* focus = wxWindow::FindFocus();
    AppPanel* tab = configureTab_.get();
    while (tab && focus && focus != tab)
        focus = focus->GetParent();
    if (tab && focus && configureLink_)
        topic = configureLink_->shownPageName();
    showHelpFor(topic);
}

// Turns a dialog's title into the name of a page: "Select CAN Trigger" gives "Select Trigger and
// On Change Triggers". A title without an alias is returned as it is, because many pages bear the
// dialog's own name.
vork::String AppMainFrame::helpPageNameFor(const vork::String& title)
{
    const std::string text = vork::toUtf8(title);
    for (const HelpPageAlias& alias : kHelpPageAliases)
        if (titleMatches(text, alias.title))
            return vork::String(alias.page);
    return title;
}

// The page is looked up in the main window's help_ in both cases, so createHelp must succeed even
// for a modal dialog, whose own book is made further down from the same file.
void AppMainFrame::showHelpFor(const vork::String& title, wxWindow* modal)
{
    if (!createHelp())
        return;
    // the page of the book's contents with that name; the toolkit's own lookup would start a search
    wxString page;
    if (!title.empty()) {
        const wxString wanted(helpPageNameFor(title));
        const wxHtmlHelpDataItems& contents = help_->GetHelpData()->GetContentsArray();
        for (std::size_t i = 0; i < contents.size(); ++i)
            if (contents[i].name == wanted) {
                // The full path includes the book's own base path, which Display needs to find the
                // page. With no match the page stays empty and showPage falls back on the
                // contents.
                page = contents[i].GetFullPath();
                break;
            }
    }
    if (modal && modal->IsShown()) {
        // A modal dialog leaves no other window the input while it runs: the book runs modally
        // over it, and closing the book gives the dialog back.
        wxWeakRef<wxDialog> shown;
        {
            // This controller lives just for the one modal run, in a block of its own, so that it
            // is gone before the dialog it may leave behind is dealt with below.
            HelpBook book(wxHF_DEFAULT_STYLE | wxHF_DIALOG | wxHF_MODAL, modal);
            {
                wxLogNull quiet;
                if (!book.AddBook(wxFileName(helpBookPath()), false))
                    return;
            }
            book.showPage(page);
            auto* dialog = dynamic_cast<wxDialog*>(book.window());
            if (!dialog)
                return;
            // The weak reference turns null if the controller's destructor takes the dialog along,
            // so the code after the block destroys it just when it is still there.
            shown = dialog;
            // titled by its page, as the main window's help is
            const wxString pageTitle = book.GetHelpWindow() && book.GetHelpWindow()->GetHtmlWindow()
                ? book.GetHelpWindow()->GetHtmlWindow()->GetOpenedPageTitle()
                : wxString();
            dialog->SetTitle(pageTitle.empty() ? wxString(vork::translate("Help")) : wxString::Format(_("Help: %s"), pageTitle));
            closeOnEscape(dialog);
            vork::centreOuterOn(dialog, modal);
            vork::gui::wx::layOutBookPages(dialog);
            dialog->ShowModal();
        }
        // a book closed by its close box is left to its parent by the toolkit: it goes now
        if (wxDialog* dialog = shown.get()) {
            dialog->Hide();
            dialog->Destroy();
        }
        return;
    }
    // Both this and the focus must be read before showPage, which makes the window when there is
    // none and may change what is seen here afterwards.
    const bool opening = !help_->GetFrame() || !help_->GetFrame()->IsShown();
    wxWindow* asking = wxWindow::FindFocus();
    static_cast<HelpBook&>(*help_).showPage(page);
    if (wxFrame* window = help_->GetFrame()) {
        // Help asked for from inside the help window leaves the earlier asker in place; otherwise
        // closing the book would hand the keyboard to the book itself.
        if (asking && wxGetTopLevelParent(asking) != window)
            helpAskedFrom_ = asking;
        if (opening) {
            // the help window opens over the main window, not where the toolkit puts it
            vork::centreOuterOn(window, this);
            vork::gui::wx::layOutBookPages(window);
            // The client data serves as a mark that the handlers are bound. A frame that was made
            // anew after a close has none, so it gets its own handlers, while a frame shown again
            // does not get them twice.
            if (!window->GetClientData()) {
                closeOnEscape(window);
                // closed, it gives the keyboard back to the window it was asked from (a dialog
                // left without a focused control would take no key until it is clicked)
                window->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
                    event.Skip();
                    // Put off until the close has been dealt with: the skipped event still has to
                    // reach the toolkit's own handler, and a focus set before the window goes
                    // could be lost again.
                    CallAfter([this] {
                        // a help window opened again before this turn (F1 at once) keeps the
                        // keyboard, and gives it back when it closes in its turn
                        if (help_ && help_->GetFrame() && help_->GetFrame()->IsShown())
                            return;
                        // Null if the asking window has been destroyed in the meantime. The member
                        // is cleared at once, so one request gives the keyboard back once.
                        wxWindow* back = helpAskedFrom_.get();
                        helpAskedFrom_ = nullptr;
                        wxWindow* top = back ? wxGetTopLevelParent(back) : nullptr;
                        // A top-level window that is hidden, or disabled because a modal dialog
                        // runs over it, must not be raised or given the keyboard.
                        if (!top || !top->IsShown() || !top->IsEnabled())
                            return;
                        top->Raise();
                        (back->IsShownOnScreen() && back->IsEnabled() ? back : top)->SetFocus();
                    });
                });
                window->SetClientData(window); // bound once
            }
        }
        window->Show();
        window->Raise();
    }
}

// --- settings

void AppMainFrame::loadSettings()
{
    trace("AppMainFrame::loadSettings");
    try {
        // Must come first, as the geometry and the hexadecimal mode below are read from what it
        // loads. With no geometry stored the frame keeps the place it has.
        UserSettings::instance().loadAll();
        // the normal rectangle is kept while maximized, so that both come back at the next start
        vork::trackNormalGeometry(this);
        const vork::String geometry = UserSettings::instance().getValue("geometry/main", vork::String()).toString();
        if (!geometry.empty())
            vork::restoreWindowGeometry(this, geometry);
        if (UiAction* hex = actions_ ? actions_->find("actions/hexCanIDs") : nullptr)
            hex->setChecked(hexCanIds());
    } catch (const vork::Exception& e) {
        tellSettingsFileFailure(vork::translate("Could not load settings file."), e);
    }
}

// Collects the frame's own values first and then writes everything. Returns false after the user
// has been told of a failure, so the caller need not show it again.
bool AppMainFrame::saveSettings()
{
    trace("AppMainFrame::saveSettings");
    try {
        UserSettings& settings = UserSettings::instance();
        settings.setValue("geometry/main", vork::windowGeometryText(this));
        const int display = wxDisplay::GetFromWindow(this);
        // A window that lies on no display is stored as display 0, so wxNOT_FOUND, which is -1,
        // does not get into the settings.
        settings.setValue("display_index", display == wxNOT_FOUND ? 0 : display);
        settings.saveAll();
        return true;
    } catch (const vork::Exception& e) {
        tellSettingsFileFailure(vork::translate("Could not save settings file."), e);
        return false;
    }
}

void AppMainFrame::saveSettingsLeftByPages(bool failureShown)
{
    trace("AppMainFrame::saveSettingsLeftByPages");
    // pages keep their sashes and columns as they are destroyed, after the first write
    UserSettings& settings = UserSettings::instance();
    // When the pages left nothing to write, the file is not touched a second time.
    if (!settings.isPending())
        return;
    try {
        settings.saveDefault();
    } catch (const vork::Exception& e) {
        // When the first write failed and was reported, the second would most likely fail for the
        // same reason, and one box is enough. The error is dropped in that case.
        if (!failureShown)
            tellSettingsFileFailure(vork::translate("Could not save settings file."), e);
    }
}

// --- toolbar

#ifndef TRELLIQ_MAKER_URL
#define TRELLIQ_MAKER_URL ""
#endif

// The label shows just the server's name, while a click opens the whole address; a text without a
// server part is shown in full.
wxGenericHyperlinkCtrl* createToolbarLink(wxWindow* parent, const vork::String& url, bool dark)
{
    const wxURI uri(url);
    const vork::String host = uri.HasServer() ? vork::String(uri.GetServer()) : url;
    auto* link = new wxGenericHyperlinkCtrl(
        parent, wxID_ANY, host, url, wxDefaultPosition, wxDefaultSize, wxHL_DEFAULT_STYLE, "hyperlink");
    const wxColour colour = dark ? wxColour(255, 255, 255) : wxColour(44, 59, 62);
    // The three states share one colour, so the link does not change when it is hovered over or
    // has been visited.
    link->SetNormalColour(colour);
    link->SetVisitedColour(colour);
    link->SetHoverColour(colour);
    wxFont font = link->GetFont();
    font.SetPointSize(10);
    font.SetUnderlined(false);
    font.SetWeight(wxFONTWEIGHT_BOLD);
    link->SetFont(font);
    // Measured with the bold font set above, as a width taken from the default font would be too
    // small. The 8 pixels are spare room, and -1 leaves the height to the control.
    wxScreenDC dc;
    dc.SetFont(font);
    link->SetMinSize(wxSize(dc.GetTextExtent(host).x + 8, -1));
    return link;
}

namespace {

/// The main tool bar: its buttons are for the mouse (the menus carry every command and key), so Tab
/// passes over it instead of stopping where no focus can be shown.
class MainToolBar : public wxAuiToolBar
{
public:
    using wxAuiToolBar::wxAuiToolBar;
    bool AcceptsFocusFromKeyboard() const override { return false; }
};

} // namespace

void AppMainFrame::createToolBar()
{
    toolBar_ = new MainToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_HORZ_LAYOUT | wxAUI_TB_NO_AUTORESIZE);
    toolBar_->SetName("toolBar");
    // The tool bar takes ownership of the art provider and deletes it.
    toolBar_->SetArtProvider(new CustomToolBarArt());
    // Position 0 puts the bar above everything already in the frame's sizer, so the sizer has to
    // be set before this call; without one the bar is made but not placed.
    if (wxSizer* sizer = GetSizer())
        sizer->Insert(0, toolBar_, 0, wxEXPAND);
    fillToolBar();
}

// Can be called again to rebuild the bar: the tools are cleared and added anew, while the link
// control is kept and put back.
void AppMainFrame::fillToolBar()
{
    const bool freeze = !IsBeingDeleted();
    if (freeze)
        Freeze();
    {
        vork::gui::wx::WindowUpdateLock lock(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
        toolBar_->ClearTools();
        for (const char* id : { "actions/fileNew", "actions/fileOpen", "actions/fileSave", "-", "actions/uploadToDisplay", "-",
                 "actions/editCut", "actions/editCopy", "actions/editPaste", "-", "actions/undo", "actions/redo", "-",
                 "actions/unitPreferences" }) {
            if (id[0] == '-')
                toolBar_->AddSeparator();
            else if (UiAction* action = actions_ ? actions_->find(id) : nullptr)
                action->addToToolBar(toolBar_);
        }
        const vork::String url(TRELLIQ_MAKER_URL);
        // Made once, as a child of the tool bar. Its colour is picked here and not updated later,
        // which is enough because onDarkTheme restarts the program.
        if (!hyperlink_ && !url.empty()) {
            hyperlink_ = createToolbarLink(toolBar_, url, isDarkTheme());
        }
        // The stretching spacer takes up the free width and so pushes the link to the far end of
        // the bar.
        toolBar_->AddStretchSpacer(1);
        if (hyperlink_)
            toolBar_->AddControl(hyperlink_, wxString());
        // Tools added since ClearTools are not laid out until Realize has run, so it must follow
        // the last of them.
        toolBar_->Realize();
    }
    if (freeze)
        Thaw();
}

// --- setup check window

void AppMainFrame::showSetupCheck()
{
    trace("AppMainFrame::showSetupCheck");
    // existing() is asked first so that a panel already docked is just brought into view.
    // Otherwise instance() supplies the panel, which gets the current setup before it is docked.
    SetupCheckFrame* panel = SetupCheckFrame::existing();
    if (panel && dockPanel_ && dockPanel_->revealWindow(panel))
        return;
    if (!dockPanel_)
        return;
    panel = SetupCheckFrame::instance(dockPanel_->contentWindow());
    panel->setSetup(setup_);
    connectSetupCheckNavigator();
    DockIcon icon;
    icon.name = "box-checked.png";
    DockComponentRef window(new DockedWindow(panel, vork::translate("Setup Check"), icon, 0));
    dockPanel_->dockComponent(window, DockBottom, dockPanel_->root());
}

// --- about box

void AppMainFrame::onAbout()
{
    trace("AppMainFrame::onAbout");
    AboutBox box(this);
    box.ShowModal();
}

// --- keyboard shortcuts

void AppMainFrame::onActionConfig()
{
    trace("AppMainFrame::onActionConfig");
    // The dialog is not modal, so the command can come again while it is open. The open one is
    // then brought forward, and no second one is made to edit the same actions.
    if (wxDialog* open = actionConfig_.get()) {
        open->Show();
        open->Raise();
        open->SetFocus();
        return;
    }
    if (!actions_)
        return;
    auto* dialog = new ActionConfigDialog(this, *actions_);
    actionConfig_ = dialog;
    dialog->Show();
}

// --- undo history window

void AppMainFrame::onUndoHistory()
{
    trace("AppMainFrame::onUndoHistory");
    UndoHistoryPanel* panel = UndoHistoryPanel::existing();
    if (!panel) {
        panel = UndoHistoryPanel::instance(this);
        // Runs for a panel that was just made; one that already existed is revealed or docked
        // without its setup being set again.
        panel->setSetup(setup_);
    } else if (dockPanel_ && dockPanel_->revealWindow(panel)) {
        return;
    }
    if (!dockPanel_)
        return;
    UndoHistoryPanel::instance(dockPanel_->contentWindow());
    DockIcon icon;
    icon.name = "history.png";
    DockComponentRef window(new DockedWindow(panel, vork::translate("Undo History"), icon, 0));
    dockPanel_->dockComponent(window, DockLeft, dockPanel_->root());
    // Activated so that the window comes to the front even when it shares its place with others.
    // The check guards against a component that is not a docked window.
    if (DockedWindow* docked = window->asDockedWindow())
        docked->activate();
}
