// The main window's shortcuts and menu keys wherever the focus is in the window: they come before
// the focused control, which would otherwise keep a key it has no use for.
#pragma once

#include <wx/eventfilter.h>
#include <wx/timer.h>

class AppActions;
class wxFrame;

namespace vork::gui::wx {
class UiAction;
}

/// The enabled action whose shortcut is the key with the modifiers (wxMOD_ values), or null. Only
/// keys with Ctrl or Alt and the function keys are shortcuts here; in a text entry the editing keys
/// (Ctrl+A, C, V, X, Y, Z and Ctrl+Shift+Z) stay the entry's. A main window action comes before a
/// context action of the same key.
vork::gui::wx::UiAction* shortcutAction(const AppActions& actions, int modifiers, int keyCode, bool inTextEntry);

/// The menu of the bar whose mnemonic is the letter (any case), or -1.
int menuOfMnemonic(const wxFrame& frame, int keyCode);

/// Sees every key press of the program first; those made in `frame` (not in its dialogs) that are a
/// shortcut run the action, Alt with a menu's letter opens that menu (while another program holds
/// the pointer or the keyboard, as soon as it lets go: for a few seconds at most).
class MainWindowKeys : public wxEventFilter
{
public:
    MainWindowKeys(wxFrame& frame, const AppActions& actions);
    ~MainWindowKeys() override;
    MainWindowKeys(const MainWindowKeys&) = delete;
    MainWindowKeys& operator=(const MainWindowKeys&) = delete;

    int FilterEvent(wxEvent& event) override;

private:
    static constexpr int kRetryMilliseconds = 50;
    static constexpr int kRetries = 100;

    void keepKeyForLater();
    void sendKeyAgain();
    void forgetKey();

    wxFrame& frame_;
    const AppActions& actions_;
    wxTimer retry_;
    void* key_ = nullptr; ///< the toolkit's copy of a menu's letter that came while the grab was not to be had
    bool resent_ = false; ///< that key is on its way again
    int retries_ = 0;
};
