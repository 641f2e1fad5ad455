// The toolkit's dark variant through its settings object.
#include "vork/widgets/toolkit_theme.h"

#include <dlfcn.h>

namespace vork::gui::wx {

namespace {

constexpr const char* kPreferDark = "gtk-application-prefer-dark-theme";

// GTK and GLib are loaded with the toolkit; their entry points are looked up in the process, so that
// no development headers of them are needed.
struct Settings
{
    using Default = void* (*)();
    using Access = void (*)(void* object, const char* first, ...);

    Default settings = reinterpret_cast<Default>(dlsym(RTLD_DEFAULT, "gtk_settings_get_default"));
    Access set = reinterpret_cast<Access>(dlsym(RTLD_DEFAULT, "g_object_set"));
    Access get = reinterpret_cast<Access>(dlsym(RTLD_DEFAULT, "g_object_get"));

    void* object() const { return settings && set && get ? settings() : nullptr; }
};

const Settings& toolkit()
{
    static const Settings functions;
    return functions;
}

} // namespace

bool setToolkitDarkTheme(bool dark)
{
    void* settings = toolkit().object();
    if (!settings)
        return false;
    toolkit().set(settings, kPreferDark, dark ? 1 : 0, nullptr);
    return toolkitDarkTheme() == dark;
}

bool toolkitDarkTheme()
{
    void* settings = toolkit().object();
    if (!settings)
        return false;
    int dark = 0;
    toolkit().get(settings, kPreferDark, &dark, nullptr);
    return dark != 0;
}

} // namespace vork::gui::wx
