// Window snapshots through the toolkit's offscreen drawing.
#include "vork/gui/window_snapshot.h"

#include <wx/dc.h>
#include <wx/graphics.h>
#include <wx/window.h>

#include <dlfcn.h>

namespace vork::gui::wx {

namespace {

#ifdef __WXGTK3__
// GTK and cairo are loaded with the toolkit; their few entry points are looked up in the process,
// so that no development headers of them are needed.
struct Offscreen
{
    using Draw = void (*)(void* widget, void* cairo);
    using CairoFn = void (*)(void* cairo);
    using Target = void* (*)(void* cairo);
    using SurfaceFn = void (*)(void* surface);
    using Drawable = int (*)(void* widget);
    using WidgetFn = void (*)(void* widget);

    // A pointer stays null when its symbol is not found in the process, so ok() has to be true
    // before the drawing functions are called.
    Draw draw = nullptr;
    Drawable isDrawable = nullptr;
    CairoFn save = nullptr;
    CairoFn restore = nullptr;
    Target target = nullptr;
    SurfaceFn flush = nullptr;
    WidgetFn layOut = nullptr; // a window's pending size negotiation, done at once

    Offscreen()
    {
        // The casts are unchecked: an alias has to match the C signature of the function named
        // beside it, with GTK and cairo objects passed as plain void pointers.
        layOut = reinterpret_cast<WidgetFn>(dlsym(RTLD_DEFAULT, "gtk_container_check_resize"));
        draw = reinterpret_cast<Draw>(dlsym(RTLD_DEFAULT, "gtk_widget_draw"));
        isDrawable = reinterpret_cast<Drawable>(dlsym(RTLD_DEFAULT, "gtk_widget_is_drawable"));
        save = reinterpret_cast<CairoFn>(dlsym(RTLD_DEFAULT, "cairo_save"));
        restore = reinterpret_cast<CairoFn>(dlsym(RTLD_DEFAULT, "cairo_restore"));
        target = reinterpret_cast<Target>(dlsym(RTLD_DEFAULT, "cairo_get_target"));
        flush = reinterpret_cast<SurfaceFn>(dlsym(RTLD_DEFAULT, "cairo_surface_flush"));
    }
    // layOut is not required here: without it drawing still works, but pending size changes are
    // not applied first. renderWindowTo() tests it separately.
    bool ok() const { return draw && isDrawable && save && restore && target && flush; }
};

// The text rendering settings of a drawing surface, handed to another context.
struct FontOptions
{
    using Create = void* (*)();
    using Destroy = void (*)(void* options);
    using FromSurface = void (*)(void* surface, void* options);
    using ToContext = void (*)(void* cairo, const void* options);
    using Target = void* (*)(void* cairo);

    Create create = nullptr;
    Destroy destroy = nullptr;
    FromSurface fromSurface = nullptr;
    ToContext toContext = nullptr;
    Target target = nullptr;

    FontOptions()
    {
        create = reinterpret_cast<Create>(dlsym(RTLD_DEFAULT, "cairo_font_options_create"));
        destroy = reinterpret_cast<Destroy>(dlsym(RTLD_DEFAULT, "cairo_font_options_destroy"));
        fromSurface = reinterpret_cast<FromSurface>(dlsym(RTLD_DEFAULT, "cairo_surface_get_font_options"));
        toContext = reinterpret_cast<ToContext>(dlsym(RTLD_DEFAULT, "cairo_set_font_options"));
        target = reinterpret_cast<Target>(dlsym(RTLD_DEFAULT, "cairo_get_target"));
    }
    bool ok() const { return create && destroy && fromSurface && toContext && target; }
};

// The symbols are looked up once, on the first call, and a failed lookup stays null for the rest
// of the run; the toolkit has to be loaded by then.
const Offscreen& offscreen()
{
    static const Offscreen functions;
    return functions;
}

// The result is borrowed from the graphics context of the dc: do not destroy it or keep it beyond
// that context.
void* cairoOf(const wxDC& dc)
{
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    return gc ? gc->GetNativeContext() : nullptr;
}
#endif

} // namespace

// Carries the settings over in a temporary options object. They are read from the surface, so
// options set only on the screen's cairo context are not carried along.
bool takeTextRendering(const wxDC& screen, wxDC& target)
{
#ifdef __WXGTK3__
    static const FontOptions cairo;
    void* from = cairoOf(screen);
    void* to = cairoOf(target);
    // The order matters: ok() comes before cairo.target is called, which would otherwise be a call
    // through a null pointer.
    if (!cairo.ok() || !from || !to || !cairo.target(from))
        return false;
    void* options = cairo.create();
    if (!options)
        return false;
    cairo.fromSurface(cairo.target(from), options);
    cairo.toContext(to, options);
    // cairo keeps its own copy of the options in the context, so the temporary object can go at
    // once.
    cairo.destroy(options);
    return true;
#else
    (void)screen;
    (void)target;
    return false;
#endif
}

bool visualThemesActive()
{
    return true;
}

int themedBorderForPrint(int border, bool themesActive)
{
    // Compares the whole value: wxBORDER_THEME combined with other style bits does not match and
    // comes back unchanged.
    if (border == wxBORDER_THEME && !themesActive)
        return wxBORDER_SUNKEN;
    return border;
}

bool renderWindowTo(wxWindow* window, wxDC& dc)
{
    if (!window)
        return false;
#ifdef __WXGTK3__
    const Offscreen& gtk = offscreen();
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    void* cairo = gc ? gc->GetNativeContext() : nullptr;
    void* widget = window->GetHandle();
    // GTK counts a widget as drawable when it is visible and mapped, so a window not yet shown
    // ends here.
    if (!gtk.ok() || !cairo || !widget || !gtk.isDrawable(widget))
        return false;
    // pending size changes first: the platform draws only what has been laid out, and lays out a
    // window on its next frame only
    wxWindow* top = wxGetTopLevelParent(window);
    if (gtk.layOut && top && top->GetHandle())
        gtk.layOut(top->GetHandle());
    window->Update();
    // The save and restore pair keeps changes that the widget's drawing makes to clip,
    // transformation or source out of the caller's context.
    gtk.save(cairo);
    gtk.draw(widget, cairo);
    gtk.restore(cairo);
    // Completes pending drawing on the surface, for code that reads its pixels without going
    // through cairo.
    gtk.flush(gtk.target(cairo));
    return true;
#else
    (void)dc;
    return false;
#endif
}

} // namespace vork::gui::wx
