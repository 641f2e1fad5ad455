// SettingsChangedEvent: sent through the whole window tree when user settings changed.
#pragma once

#include <wx/event.h>

class SettingsChangedEvent : public wxEvent
{
public:
    SettingsChangedEvent();
    wxEvent* Clone() const override { return new SettingsChangedEvent(*this); }
};

wxDECLARE_EVENT(EVT_SETTINGS_CHANGED, SettingsChangedEvent);
