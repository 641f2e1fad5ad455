// Shortcut keys and menu letters of the main window before the focused control.
#include "trelliq/app/main_window_keys.h"

#include "trelliq/app/app_actions.h"
#include "vork/gui/menu.h"
#include "vork/gui/ui_action.h"

#include <wx/event.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/textentry.h>
#include <wx/toplevel.h>

#include <cctype>
#include <dlfcn.h>

namespace {

constexpr int kModifiers = wxMOD_ALT | wxMOD_CONTROL | wxMOD_SHIFT;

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

// Opens a menu of the bar as its letter does (the toolkit's own mnemonic activation).
bool openMenu(wxMenu* menu)
{
#ifdef __WXGTK__
    using Activate = int (*)(void* widget, int groupCycling);
    static const auto activate = reinterpret_cast<Activate>(dlsym(RTLD_DEFAULT, "gtk_widget_mnemonic_activate"));
    if (!activate || !menu || !menu->m_owner)
        return false;
    activate(menu->m_owner, 0);
    return true;
#else
    (void)menu;
    return false;
#endif
}

// Closes the menu of the bar that is open, as Escape in it does; false when the toolkit offers no way.
bool closeOpenMenu(wxMenuBar* bar)
{
#ifdef __WXGTK__
    using Cancel = void (*)(void* menuShell);
    static const auto cancel = reinterpret_cast<Cancel>(dlsym(RTLD_DEFAULT, "gtk_menu_shell_cancel"));
    if (!cancel || !bar->m_widget)
        return false;
    cancel(bar->m_widget);
    return true;
#else
    (void)bar;
    return false;
#endif
}

} // namespace

vork::gui::wx::UiAction* shortcutAction(const AppActions& actions, int modifiers, int keyCode, bool inTextEntry)
{
    modifiers &= kModifiers;
    if (keyCode >= 'a' && keyCode <= 'z')
        keyCode = std::toupper(keyCode);
    if (!(modifiers & (wxMOD_CONTROL | wxMOD_ALT)) && !isFunctionKey(keyCode))
        return nullptr;
    if (inTextEntry && isEditingKey(modifiers, keyCode))
        return nullptr;
    vork::gui::wx::UiAction* context = nullptr;
    for (const auto& action : actions.all()) {
        const vork::gui::wx::ActionAccelerator& key = action->accelerator();
        if (key.keyCode != keyCode || (key.modifiers & kModifiers) != modifiers || !action->isEnabled())
            continue;
        if (!action->helpId().startsWith("actions/context/"))
            return action.get();
        if (!context)
            context = action.get();
    }
    return context;
}

int menuOfMnemonic(const wxFrame& frame, int keyCode)
{
    const wxMenuBar* bar = frame.GetMenuBar();
    if (!bar || keyCode <= 0 || keyCode > 0x7F || !std::isalnum(keyCode))
        return -1;
    for (std::size_t i = 0; i < bar->GetMenuCount(); ++i) {
        const wxString label = bar->GetMenuLabel(i);
        const int at = vork::gui::wx::mnemonicIndex(vork::String(label));
        if (at < 0)
            continue;
        const wxString shown = wxMenuItem::GetLabelText(label);
        if (std::size_t(at) < shown.length() && wxToupper(shown[std::size_t(at)]) == wxToupper(wxChar(keyCode)))
            return int(i);
    }
    return -1;
}

MainWindowKeys::MainWindowKeys(wxFrame& frame, const AppActions& actions)
    : frame_(frame)
    , actions_(actions)
{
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
    if (!window || wxGetTopLevelParent(window) != &frame_)
        return Event_Skip;
    const auto& key = static_cast<wxKeyEvent&>(event);
    const int modifiers = key.GetModifiers() & kModifiers;
    const bool inTextEntry = dynamic_cast<wxTextEntry*>(window) != nullptr;
    // the bar has the key while one of its menus is open (opened by a click): Escape closes the menu
    if (key.GetKeyCode() == WXK_ESCAPE && modifiers == wxMOD_NONE)
        if (auto* bar = dynamic_cast<wxMenuBar*>(window); bar && closeOpenMenu(bar))
            return Event_Processed;
    if (vork::gui::wx::UiAction* action = shortcutAction(actions_, modifiers, key.GetKeyCode(), inTextEntry)) {
        vork::gui::wx::ActionEventArgs args(action);
        action->trigger(args);
        return Event_Processed;
    }
    if (modifiers == wxMOD_ALT) {
        const int menu = menuOfMnemonic(frame_, key.GetKeyCode());
        if (menu >= 0 && openMenu(frame_.GetMenuBar()->GetMenu(std::size_t(menu))))
            return Event_Processed;
    }
    return Event_Skip;
}
