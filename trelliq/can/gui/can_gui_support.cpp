/*
 * Links the CAN windows to the user settings, the window help and the shared id formatting.
 * Property lists are loaded and saved under each property's own key.
 */
#include "trelliq/can/gui/internal/can_gui_support.h"

#include "trelliq/common/help_ids.h"
#include "trelliq/settings/can_id_format.h"
#include "trelliq/settings/user_settings.h"
#include "vork/gui/window_help.h"
#include "vork/settings/settings_property.h"
#include "vork/widgets/can_id.h"

#include <wx/window.h>

namespace cangui {

bool hexCanIdsPreferred()
{
    return hexCanIdsSetting();
}

std::uint8_t preferredIdFormat()
{
    // Format 0, without the decimal flag, is the hexadecimal form.
    return hexCanIdsPreferred() ? 0 : vork::gui::wx::canFormatDecimal;
}

void setHexCanIdsPreferred(bool hex)
{
    changeHexCanIds(hex);
}

void keepBestSizeNow(wxWindow* button)
{
    (void)button->GetBestSize();
}

void attachHelp(const char* id, wxWindow* window)
{
    // the table registers every id of the program the first time it is reached
    (void)trelliq_help::helpIds();
    vork::gui::wx::setWindowHelp(id, window);
}

vork::String canIdText(std::uint32_t id, std::uint8_t format)
{
    // Keeps the low 30 bits of the id and only the decimal flag of the format; other format flags
    // have no effect here.
    return vork::gui::wx::formatCanId(id & 0x3FFFFFFFu, format & vork::gui::wx::canFormatDecimal);
}

void loadProperties(const PropertyList& properties)
{
    UserSettings& settings = UserSettings::instance();
    for (const auto& property : properties) {
        // An invalid value is not applied, so the property keeps what it already holds.
        const vork::Variant value = settings.getValue(property->key());
        if (value.isValid())
            property->apply(value);
    }
}

void saveProperties(const PropertyList& properties)
{
    UserSettings& settings = UserSettings::instance();
    for (const auto& property : properties)
        settings.setValue(property->key(), property->value());
}

} // namespace cangui
