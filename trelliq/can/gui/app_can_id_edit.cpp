/*
 * Shows ids in the preferred form and reads the preference again on a settings event, so an open
 * edit follows the change.
 */
#include "trelliq/can/gui/app_can_id_edit.h"

#include "trelliq/can/gui/internal/can_gui_support.h"
#include "trelliq/settings/settings_event.h"

AppCanIdEdit::AppCanIdEdit(wxWindow* parent, std::uint32_t id, long style)
    : CanIdEdit(parent, id, cangui::preferredIdFormat(), style)
{
    Bind(EVT_SETTINGS_CHANGED, &AppCanIdEdit::onSettingsChanged, this);
}

void AppCanIdEdit::applyHexPreference()
{
    setFormat(cangui::preferredIdFormat());
}

void AppCanIdEdit::onSettingsChanged(SettingsChangedEvent& event)
{
    // Passed on so other handlers still receive it.
    event.Skip();
    applyHexPreference();
}
