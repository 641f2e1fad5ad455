// The toolkit's dark variant through its settings object; its scroll bars' least sizes.
#include "vork/widgets/toolkit_theme.h"

#include <wx/window.h>

#include <algorithm>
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

    // Null when an entry point is missing or GTK has no default settings object, so callers need
    // only this one check before they use set or get.
    void* object() const { return settings && set && get ? settings() : nullptr; }
};

const Settings& toolkit()
{
    // The lookups run once, on the first call, and their results stay for the life of the process.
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

    // The pointers are tested before screen() is called, which itself gives null when there is no
    // default screen to style.
    bool usable() const { return create && load && screen && add && remove && unref && freeError && screen(); }
};

struct ScrolledWindows
{
    using Type = unsigned long (*)();
    using IsA = int (*)(void* instance, unsigned long type);
    using Bar = void* (*)(void* scrolled);
    using Policy = void (*)(void* scrolled, int* horizontal, int* vertical);
    using Preferred = void (*)(void* widget, int* least, int* natural);

    Type type = reinterpret_cast<Type>(dlsym(RTLD_DEFAULT, "gtk_scrolled_window_get_type"));
    IsA isA = reinterpret_cast<IsA>(dlsym(RTLD_DEFAULT, "g_type_check_instance_is_a"));
    Bar horizontal = reinterpret_cast<Bar>(dlsym(RTLD_DEFAULT, "gtk_scrolled_window_get_hscrollbar"));
    Bar vertical = reinterpret_cast<Bar>(dlsym(RTLD_DEFAULT, "gtk_scrolled_window_get_vscrollbar"));
    Policy policy = reinterpret_cast<Policy>(dlsym(RTLD_DEFAULT, "gtk_scrolled_window_get_policy"));
    Preferred width = reinterpret_cast<Preferred>(dlsym(RTLD_DEFAULT, "gtk_widget_get_preferred_width"));
    Preferred height = reinterpret_cast<Preferred>(dlsym(RTLD_DEFAULT, "gtk_widget_get_preferred_height"));

    using Overlay = void (*)(void* scrolled, int overlay);
    // Left out of usable(), because measuring the bars does not need it;
    // showScrollBarsBesideContents tests it separately.
    Overlay overlay = reinterpret_cast<Overlay>(dlsym(RTLD_DEFAULT, "gtk_scrolled_window_set_overlay_scrolling"));

    bool usable() const { return type && isA && horizontal && vertical && policy && width && height; }
    // The instance check matters because a window's handle may be any kind of widget, and the
    // scrolled window calls accept only their own type.
    bool isScrolled(void* widget) const { return widget && usable() && isA(widget, type()); }
};

const ScrolledWindows& scrolledWindows()
{
    static const ScrolledWindows functions;
    return functions;
}

// the toolkit's policies that show a bar: always, and when the contents do not fit
constexpr int kPolicyAlways = 0;
constexpr int kPolicyAutomatic = 1;

bool mayShow(int policy)
{
    // Any other policy, and the -1 that scrollBarsLeastRoom starts from, counts as a bar that is
    // not shown.
    return policy == kPolicyAlways || policy == kPolicyAutomatic;
}

// above the theme and the settings, as an application's own rules are
constexpr unsigned kApplicationPriority = 600;
// The provider now laid over the screen, with one reference owned here so that the next call can
// remove it; null when no style sheet is in force.
void* g_styles = nullptr;

} // namespace

ScrollBarsRoom scrollBarsLeastRoom(const wxWindow* window)
{
    const ScrolledWindows& gtk = scrolledWindows();
    ScrollBarsRoom room;
    void* widget = window ? static_cast<void*>(window->GetHandle()) : nullptr;
    if (!gtk.isScrolled(widget))
        return room;
    int horizontalPolicy = -1;
    int verticalPolicy = -1;
    gtk.policy(widget, &horizontalPolicy, &verticalPolicy);
    void* horizontal = mayShow(horizontalPolicy) ? gtk.horizontal(widget) : nullptr;
    void* vertical = mayShow(verticalPolicy) ? gtk.vertical(widget) : nullptr;
    int natural = 0;
    int along = 0;
    int across = 0;
    if (horizontal) {
        // A horizontal bar's least width is its length and its least height is its thickness; for
        // the vertical bar below the two are swapped.
        gtk.width(horizontal, &along, &natural);
        gtk.height(horizontal, &across, &natural);
        room.width = std::max(room.width, along);
        room.height = std::max(room.height, across);
    }
    if (vertical) {
        int verticalAlong = 0;
        int verticalAcross = 0;
        gtk.height(vertical, &verticalAlong, &natural);
        gtk.width(vertical, &verticalAcross, &natural);
        // both bars: each runs beside the other
        room.width = std::max(room.width + (horizontal ? verticalAcross : 0), verticalAcross);
        // With both bars 40 long and 14 thick, the width is 40 + 14 = 54 and the height the same.
        // With the vertical bar alone, nothing is added and the room is 14 by 40.
        room.height = std::max(verticalAlong + (horizontal ? across : 0), room.height);
    }
    return room;
}

bool showScrollBarsBesideContents(wxWindow* window, bool beside)
{
    const ScrolledWindows& gtk = scrolledWindows();
    void* widget = window ? static_cast<void*>(window->GetHandle()) : nullptr;
    if (!gtk.isScrolled(widget) || !gtk.overlay)
        return false;
    // GTK's flag has the opposite sense: 1 lays the bars over the contents, 0 gives them their own
    // room.
    gtk.overlay(widget, beside ? 0 : 1);
    return true;
}

bool setToolkitDarkTheme(bool dark)
{
    void* settings = toolkit().object();
    if (!settings)
        return false;
    // g_object_set takes name and value pairs up to a null name, so the closing nullptr is
    // required. The value is passed as an int, which is what GLib's boolean is.
    toolkit().set(settings, kPreferDark, dark ? 1 : 0, nullptr);
    // The setting is read back, so true means that the toolkit now holds the wanted value, not
    // merely that the call was made.
    return toolkitDarkTheme() == dark;
}

bool setToolkitStyleSheet(const char* css)
{
    static const Styles gtk;
    // Tested before the old sheet is touched, so a toolkit that cannot take styles returns with
    // nothing changed.
    if (!gtk.usable())
        return false;
    // The old provider goes before the new text is parsed, so rules that fail to load leave the
    // plain theme and not the previous sheet. It is taken off the screen while the reference held
    // here still keeps it alive.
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
    // The length -1 tells GTK that the text ends at its null character. Either a zero result or a
    // filled error counts as failure, and the error, which the caller owns, is freed along with
    // the unused provider.
    if (!gtk.load(provider, css, -1, &error) || error) {
        if (error)
            gtk.freeError(error);
        gtk.unref(provider);
        return false;
    }
    // The screen takes a reference of its own; the one from create stays with g_styles and is
    // released when the sheet is replaced or cleared.
    gtk.add(gtk.screen(), provider, kApplicationPriority);
    g_styles = provider;
    return true;
}

bool toolkitDarkTheme()
{
    void* settings = toolkit().object();
    if (!settings)
        return false;
    // g_object_get writes a GLib boolean through this pointer, so the variable must be an int; a
    // C++ bool would be too small.
    int dark = 0;
    toolkit().get(settings, kPreferDark, &dark, nullptr);
    return dark != 0;
}

} // namespace vork::gui::wx
