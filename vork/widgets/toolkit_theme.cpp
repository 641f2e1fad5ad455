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

struct Styles
{
    using New = void* (*)();
    using Load = int (*)(void* provider, const char* data, long length, void** error);
    using Screen = void* (*)();
    using Add = void (*)(void* screen, void* provider, unsigned priority);
    using Remove = void (*)(void* screen, void* provider);
    using Unref = void (*)(void* object);

    New create = reinterpret_cast<New>(dlsym(RTLD_DEFAULT, "gtk_css_provider_new"));
    Load load = reinterpret_cast<Load>(dlsym(RTLD_DEFAULT, "gtk_css_provider_load_from_data"));
    Screen screen = reinterpret_cast<Screen>(dlsym(RTLD_DEFAULT, "gdk_screen_get_default"));
    Add add = reinterpret_cast<Add>(dlsym(RTLD_DEFAULT, "gtk_style_context_add_provider_for_screen"));
    Remove remove = reinterpret_cast<Remove>(dlsym(RTLD_DEFAULT, "gtk_style_context_remove_provider_for_screen"));
    Unref unref = reinterpret_cast<Unref>(dlsym(RTLD_DEFAULT, "g_object_unref"));
    Unref freeError = reinterpret_cast<Unref>(dlsym(RTLD_DEFAULT, "g_error_free"));

    bool usable() const { return create && load && screen && add && remove && unref && freeError && screen(); }
};

// above the theme and the settings, as an application's own rules are
constexpr unsigned kApplicationPriority = 600;
void* g_styles = nullptr;

} // namespace

bool setToolkitDarkTheme(bool dark)
{
    void* settings = toolkit().object();
    if (!settings)
        return false;
    toolkit().set(settings, kPreferDark, dark ? 1 : 0, nullptr);
    return toolkitDarkTheme() == dark;
}

bool setToolkitStyleSheet(const char* css)
{
    static const Styles gtk;
    if (!gtk.usable())
        return false;
    if (g_styles) {
        gtk.remove(gtk.screen(), g_styles);
        gtk.unref(g_styles);
        g_styles = nullptr;
    }
    if (!css || !*css)
        return true;
    void* provider = gtk.create();
    if (!provider)
        return false;
    void* error = nullptr;
    if (!gtk.load(provider, css, -1, &error) || error) {
        if (error)
            gtk.freeError(error);
        gtk.unref(provider);
        return false;
    }
    gtk.add(gtk.screen(), provider, kApplicationPriority);
    g_styles = provider;
    return true;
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
