// Reads the X display's pixels back (the toolkit's screen device context answers from a stale copy
// after its first use in a process). Kept apart: the X headers define very common names.
#include "vork/widgets/tests/gui_util.h"

#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/utils.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <dlfcn.h>

namespace vork::gui::wx::testing {

namespace {
/// The channel of a pixel under an X colour mask, scaled to 0..255.
unsigned char channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    while ((mask & 1) == 0) {
        mask >>= 1;
        pixel >>= 1;
    }
    return static_cast<unsigned char>((pixel & mask) * 255 / mask);
}
} // namespace

wxImage grabScreen(const wxRect& area)
{
    auto* display = static_cast<Display*>(wxGetDisplay());
    if (!display)
        return wxImage();
    XSync(display, False);
    int screen = DefaultScreen(display);
    wxRect r = area.Intersect(wxRect(0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)));
    if (r.IsEmpty())
        return wxImage();
    XImage* pixels = XGetImage(display, DefaultRootWindow(display), r.x, r.y, unsigned(r.width),
        unsigned(r.height), AllPlanes, ZPixmap);
    if (!pixels)
        return wxImage();
    wxImage image(r.width, r.height);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            unsigned long p = XGetPixel(pixels, x, y);
            image.SetRGB(x, y, channel(p, pixels->red_mask), channel(p, pixels->green_mask),
                channel(p, pixels->blue_mask));
        }
    XDestroyImage(pixels);
    return image;
}

bool handleDisplayEvents()
{
    using Pending = int (*)();
    using Iteration = int (*)(int blocking);
    static const auto pending = reinterpret_cast<Pending>(dlsym(RTLD_DEFAULT, "gtk_events_pending"));
    static const auto iteration = reinterpret_cast<Iteration>(dlsym(RTLD_DEFAULT, "gtk_main_iteration_do"));
    auto* display = static_cast<Display*>(wxGetDisplay());
    if (!pending || !iteration || !display)
        return false;
    XSync(display, False);
    while (pending())
        iteration(0);
    return true;
}

} // namespace vork::gui::wx::testing
