// The dialog base: button routing to a guarded accept and reject, the geometry settings property,
// centring over another window, and self-destruction when hidden.
#pragma once

#include "vork/base/string.h"
#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"

#include <wx/dialog.h>

#include <functional>
#include <memory>
#include <optional>

class wxMenu;
class wxTimer;

namespace vork {
class SettingsProperty;
}

namespace vork::gui::wx {

class Dialog : public wxDialog, public GuardedObject
{
public:
    /// Binds onButton for button events of every identifier. The affirmative identifier is wxID_OK
    /// and the escape identifier wxID_ANY until changed (SetAffirmativeId, SetEscapeId).
    Dialog(wxWindow* parent, const String& title, long style = wxDEFAULT_DIALOG_STYLE);
    ~Dialog() override;

    /// The affirmative identifier accepts (runGuarded); wxID_APPLY validates and transfers the
    /// controls' values and keeps the dialog open; the escape identifier, or wxID_CANCEL while the
    /// escape identifier is wxID_ANY, rejects (rejectGuarded); anything else is skipped.
    void onButton(wxCommandEvent& event);
    /// Validates and transfers the values (a failure keeps the dialog open), then ends a modal
    /// dialog with wxID_OK or hides a modeless one with that return code, and emits accepted.
    /// Calls while one runs are ignored.
    virtual void runGuarded(wxCommandEvent& event);
    /// Ends or hides the dialog with wxID_CANCEL and emits rejected; calls while one runs are ignored.
    virtual void rejectGuarded(wxCommandEvent& event);

    /// Ends the modal run with wxID_OK.
    virtual void accept();
    /// Ends the modal run with wxID_CANCEL.
    virtual void reject();

    /// A settings property whose value is the dialog's geometry text.
    std::shared_ptr<SettingsProperty> geometryProperty(const String& key);
    /// Centres the dialog over the window, kept inside the client area of that window's display;
    /// over the screen for null.
    void centreOn(wxWindow* window);
    /// Grows the dialog to its least size (the size hints) and to a width that shows its title,
    /// within its display's client area.
    void fitToContent();
    /// The window a showing dialog is centred on: its parent's top-level window, else the
    /// application's top window; null when there is none (the screen then).
    wxWindow* centringOwner() const;
    /// When set, showing keeps the dialog where it stands (a remembered position was applied);
    /// otherwise every showing centres it on centringOwner(). A place partly off the displays or at
    /// the screen's corner is never kept (vork::isKeepablePlace).
    void setKeepsPosition(bool on) { keepsPosition_ = on; }
    /// The answer that Escape and the window's close box give while the escape identifier is
    /// wxID_ANY: the first shown and enabled button of Cancel, No and Close; the OK button when it is
    /// the dialog's only button; wxID_NONE otherwise (Escape then does nothing). Never an answer that
    /// confirms something.
    int negativeAnswerId() const;
    /// When set, hiding the dialog destroys it (later, through the toolkit's pending deletion).
    void setDestroyOnHide(bool on) { destroyOnHide_ = on; }
    /// Showing a hidden dialog first fits it to its content and centres it (setKeepsPosition).
    bool Show(bool show = true) override;
    /// Ends the modal run with the code; while another modal run goes on over this one (one opened
    /// from it, or one that has ended and still handles what came meanwhile before it returns),
    /// once that run has returned: the toolkit ends a run only from within its own loop, and would
    /// otherwise hide the dialog and leave its run going, its parent disabled.
    void EndModal(int code) override;
    /// What F1 in any dialog does (the program's help for that dialog); none: F1 is left to the
    /// dialog's controls.
    static void setHelpOpener(std::function<void(Dialog&)> opener);
    /// Return or Enter anywhere in the dialog presses that button while it is enabled, after the
    /// focused field took its text; a focused button, a multi-line field and a grid's cell editor
    /// keep their own Return. Null: Return is left to the controls.
    void setEnterButton(wxWindow* button);

    Signal<> accepted;
    Signal<> rejected;

private:
    void finish(int code);
    void onCharHook(wxKeyEvent& event);
    void onCloseWindow(wxCloseEvent& event);
    /// Sends a button event from the window of that id; false when there is none.
    bool pressButton(int id);

    bool running_ = false;
    bool destroyOnHide_ = false;
    bool destroying_ = false;
    bool closing_ = false;
    bool keepsPosition_ = false;
    wxWindow* enterButton_ = nullptr;
    std::optional<int> endLater_; // the code of an end put off until the runs over this one return
    std::unique_ptr<wxTimer> endRetry_;
};

/// Watches every dialog's modal run from now on (a Dialog's construction does so too).
void watchModalRuns();
/// Whether a dialog's modal run or a popup menu's run (popupMenuSelection) is under way: entered,
/// and its loop not yet returned (ended runs still handle what came meanwhile before they return).
bool modalRunUnderWay();
/// Shows the popup menu at `at` (in the window's coordinates) and gives the chosen item's id,
/// wxID_NONE when none was chosen. Until the call returns its run counts as a modal run: the
/// caller still runs the chosen command on the window under the menu.
int popupMenuSelection(wxWindow& window, wxMenu& menu, const wxPoint& at = wxDefaultPosition);

} // namespace vork::gui::wx
