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

    Draw draw = nullptr;
    Drawable isDrawable = nullptr;
    CairoFn save = nullptr;
    CairoFn restore = nullptr;
    Target target = nullptr;
    SurfaceFn flush = nullptr;
    WidgetFn layOut = nullptr; // a window's pending size negotiation, done at once

    Offscreen()
    {
        layOut = reinterpret_cast<WidgetFn>(dlsym(RTLD_DEFAULT, "gtk_container_check_resize"));
        draw = reinterpret_cast<Draw>(dlsym(RTLD_DEFAULT, "gtk_widget_draw"));
        isDrawable = reinterpret_cast<Drawable>(dlsym(RTLD_DEFAULT, "gtk_widget_is_drawable"));
        save = reinterpret_cast<CairoFn>(dlsym(RTLD_DEFAULT, "cairo_save"));
        restore = reinterpret_cast<CairoFn>(dlsym(RTLD_DEFAULT, "cairo_restore"));
        target = reinterpret_cast<Target>(dlsym(RTLD_DEFAULT, "cairo_get_target"));
        flush = reinterpret_cast<SurfaceFn>(dlsym(RTLD_DEFAULT, "cairo_surface_flush"));
    }
    bool ok() const { return draw && isDrawable && save && restore && target && flush; }
};

const Offscreen& offscreen()
{
    static const Offscreen functions;
    return functions;
}
#endif

} // namespace

bool visualThemesActive()
{
    return true;
}

int themedBorderForPrint(int border, bool themesActive)
{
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
    if (!gtk.ok() || !cairo || !widget || !gtk.isDrawable(widget))
        return false;
    // pending size changes first: the platform draws only what has been laid out, and lays out a
    // window on its next frame only
    wxWindow* top = wxGetTopLevelParent(window);
    if (gtk.layOut && top && top->GetHandle())
        gtk.layOut(top->GetHandle());
    window->Update();
    gtk.save(cairo);
    gtk.draw(widget, cairo);
    gtk.restore(cairo);
    gtk.flush(gtk.target(cairo));
    return true;
#else
    (void)dc;
    return false;
#endif
}

} // namespace vork::gui::wx
