// The main window's shortcuts and menu keys wherever the focus is in the window: they come before
// the focused control, which would otherwise keep a key it has no use for.
#pragma once

#include "vork/gui/menu_letters.h"

#include <wx/eventfilter.h>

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

/// Sees every key press of the program first; those made in `frame` (not in its dialogs) that are a
/// shortcut run the action; the others go on to the frame's menu letters (Alt with a menu's letter
/// opens that menu; while another program holds the pointer or the keyboard, as soon as it lets go:
/// for a few seconds at most).
class MainWindowKeys : public wxEventFilter
{
public:
    MainWindowKeys(wxFrame& frame, const AppActions& actions);
    ~MainWindowKeys() override;
    MainWindowKeys(const MainWindowKeys&) = delete;
    MainWindowKeys& operator=(const MainWindowKeys&) = delete;

    int FilterEvent(wxEvent& event) override;

private:
    wxFrame& frame_;
    const AppActions& actions_;
    vork::gui::wx::MenuLetterKeys letters_;
};
