#include "trelliq/settings/settings_event.h"

#include "trelliq/settings/user_settings.h"

#include <wx/app.h>
#include <wx/window.h>

wxDEFINE_EVENT(EVT_SETTINGS_CHANGED, SettingsChangedEvent);

SettingsChangedEvent::SettingsChangedEvent() : wxEvent(0, EVT_SETTINGS_CHANGED) { }

namespace {

void sendToTree(wxWindow* window, SettingsChangedEvent& event)
{
    for (wxWindow* child : window->GetChildren())
        sendToTree(child, event);
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
}

} // namespace

void broadcastSettingsChanged()
{
    if (!wxTheApp)
        return;
    wxWindow* top = wxTheApp->GetTopWindow();
    if (!top)
        return;
    SettingsChangedEvent event;
    sendToTree(top, event);
}
