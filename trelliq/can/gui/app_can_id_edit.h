// AppCanIdEdit: the CAN id edit of the program's CAN editors, showing ids in hexadecimal or decimal
// by the application-wide preference and following it while open.
#pragma once

#include <cstdint>

#include "vork/widgets/text_edit.h"

class SettingsChangedEvent;

class AppCanIdEdit : public vork::gui::wx::CanIdEdit
{
public:
    AppCanIdEdit(wxWindow* parent, std::uint32_t id, long style = 0);

    /// Re-reads the preference; the text is redrawn only when the display form changed.
    void applyHexPreference();

private:
    void onSettingsChanged(SettingsChangedEvent& event);
};
