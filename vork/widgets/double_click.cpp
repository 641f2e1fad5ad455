// The double-click time. The toolkit offers no accessor for it, so the GTK setting is read
// through the GTK library the program already has loaded.
#include "vork/widgets/double_click.h"

#include "platform/dynlib/dynlib.h"

namespace vork::gui::wx {

namespace {

constexpr int fallbackTime = 500;
int overrideTime = -1;

int gtkDoubleClickTime()
{
    using SettingsDefault = void* (*)();
    using ObjectGet = void (*)(void*, const char*, ...);
    auto settingsDefault
        = reinterpret_cast<SettingsDefault>(platform::dynlib::loadedSymbol("gtk_settings_get_default"));
    auto objectGet = reinterpret_cast<ObjectGet>(platform::dynlib::loadedSymbol("g_object_get"));
    if (!settingsDefault || !objectGet)
        return -1;
    void* settings = settingsDefault(); // null before the toolkit has a display
    if (!settings)
        return -1;
    int time = -1;
    objectGet(settings, "gtk-double-click-time", &time, static_cast<const char*>(nullptr));
    return time;
}

} // namespace

int doubleClickTime()
{
    if (overrideTime >= 0)
        return overrideTime;
    const int time = gtkDoubleClickTime();
    return time > 0 ? time : fallbackTime;
}

void setDoubleClickTime(int milliseconds)
{
    overrideTime = milliseconds < 0 ? -1 : milliseconds;
}

} // namespace vork::gui::wx
