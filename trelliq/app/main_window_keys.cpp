// Shortcut keys and menu letters of the main window before the focused control.
#include "trelliq/app/main_window_keys.h"

#include "trelliq/app/app_actions.h"
#include "vork/gui/ui_action.h"

#include <wx/event.h>
#include <wx/frame.h>
#include <wx/textentry.h>
#include <wx/toplevel.h>

#include <cctype>

namespace {

// Catches key presses for the main window before the focused control sees them and triggers the
// matching action. FilterEvent passes on key hooks from this frame alone, and shortcutAction picks
// the action or returns null, in which case the key takes its normal way. Modifiers outside this
// mask are ignored in the comparison.
constexpr int kModifiers = wxMOD_ALT | wxMOD_CONTROL | wxMOD_SHIFT;

// The modifiers must match exactly, so Ctrl+C belongs to the text field but Ctrl+Alt+C can still
// be a shortcut.
bool isEditingKey(int modifiers, int keyCode)
{
    if (modifiers == wxMOD_CONTROL)
        return keyCode == 'A' || keyCode == 'C' || keyCode == 'V' || keyCode == 'X' || keyCode == 'Y'
            || keyCode == 'Z' || keyCode == WXK_INSERT;
    return modifiers == (wxMOD_CONTROL | wxMOD_SHIFT) && keyCode == 'Z';
}

bool isFunctionKey(int keyCode)
{
    return keyCode >= WXK_F1 && keyCode <= WXK_F24;
}

} // namespace

vork::gui::wx::UiAction* shortcutAction(const AppActions& actions, int modifiers, int keyCode, bool inTextEntry)
{
    modifiers &= kModifiers;
    if (keyCode >= 'a' && keyCode <= 'z')
        keyCode = std::toupper(keyCode);
    // Plain and shifted characters are left for typing; function keys work without Ctrl or Alt.
    if (!(modifiers & (wxMOD_CONTROL | wxMOD_ALT)) && !isFunctionKey(keyCode))
        return nullptr;
    if (inTextEntry && isEditingKey(modifiers, keyCode))
        return nullptr;
    vork::gui::wx::UiAction* context = nullptr;
    for (const auto& action : actions.all()) {
        const vork::gui::wx::ActionAccelerator& key = action->accelerator();
        if (key.keyCode != keyCode || (key.modifiers & kModifiers) != modifiers || !action->isEnabled())
            continue;
        // An ordinary action wins at once, even over a context action found earlier; the first
        // matching context action is used only if no ordinary one matches.
        if (!action->helpId().startsWith("actions/context/"))
            return action.get();
        if (!context)
            context = action.get();
    }
    return context;
}

MainWindowKeys::MainWindowKeys(wxFrame& frame, const AppActions& actions)
    : frame_(frame)
    , actions_(actions)
    , letters_(frame, [&frame] { return frame.GetMenuBar(); })
{
    // asked before the letters (the filter added last is asked first)
    wxEvtHandler::AddFilter(this);
}

MainWindowKeys::~MainWindowKeys()
{
    wxEvtHandler::RemoveFilter(this);
}

int MainWindowKeys::FilterEvent(wxEvent& event)
{
    if (event.GetEventType() != wxEVT_CHAR_HOOK)
        return Event_Skip;
    auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
    // Keys pressed in dialogs and other top-level windows do not trigger the frame's actions.
    if (!window || wxGetTopLevelParent(window) != &frame_)
        return Event_Skip;
    const auto& key = static_cast<wxKeyEvent&>(event);
    const bool inTextEntry = dynamic_cast<wxTextEntry*>(window) != nullptr;
    vork::gui::wx::UiAction* action
        = shortcutAction(actions_, key.GetModifiers(), key.GetKeyCode(), inTextEntry);
    if (!action)
        return Event_Skip;
    vork::gui::wx::ActionEventArgs args(action);
    action->trigger(args);
    return Event_Processed;
}
