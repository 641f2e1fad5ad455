/*
 * Looks for an icon among the pixels of the X root window and plays mouse events at the point
 * found. PNG files and screen grabs share one pixel layout, so the results of readPng and grab
 * both go straight into find, and the point it returns is in screen coordinates that click takes
 * unchanged. The search itself needs no X server; grabbing, clicking and listing titles all use
 * the one connection that the constructor opens and the destructor closes.
 */
#include "screen_driver.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <png.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace installtest {

namespace {

Display* asDisplay(void* display)
{
    return static_cast<Display*>(display);
}

// The largest difference over red, green and blue; alpha, in the top byte, is left out. For
// 0xFF102030 and 0xFF122A30 the channels differ by 2, 10 and 0, so the result is 10.
int channelDistance(std::uint32_t a, std::uint32_t b)
{
    int worst = 0;
    for (int shift : { 0, 8, 16 }) {
        const int d = std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
        worst = std::max(worst, d);
    }
    return worst;
}

} // namespace

Picture readPng(const std::filesystem::path& path)
{
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        throw std::runtime_error("cannot read " + path.string());
    // Set after the header is read, because that call fills in the file's own format; changing it
    // asks libpng to convert. The bytes B, G, R, A form 0xAARRGGBB when a little-endian machine
    // reads them as one 32-bit value.
    image.format = PNG_FORMAT_BGRA;
    Picture picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.pixels.resize(std::size_t(image.width) * image.height);
    if (!png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        throw std::runtime_error("cannot decode " + path.string());
    }
    return picture;
}

bool writePng(const Picture& picture, const std::filesystem::path& path)
{
    std::error_code ec;
    // An error here is not reported on its own: if the folder is still missing, the write below
    // fails and the result is false.
    std::filesystem::create_directories(path.parent_path(), ec);
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_BGRA;
    return png_image_write_to_file(&image, path.c_str(), 0, picture.pixels.data(), 0, nullptr) != 0;
}

ScreenDriver::ScreenDriver()
    : display_(XOpenDisplay(nullptr))
{
    if (!display_)
        throw std::runtime_error("no X display");
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(asDisplay(display_), &event, &error, &major, &minor)) {
        // The destructor does not run for an object whose constructor throws, so the connection is
        // closed here.
        XCloseDisplay(asDisplay(display_));
        throw std::runtime_error("the X server has no XTest extension");
    }
}

ScreenDriver::~ScreenDriver()
{
    XCloseDisplay(asDisplay(display_));
}

Picture ScreenDriver::grab()
{
    Display* display = asDisplay(display_);
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes {};
    XGetWindowAttributes(display, root, &attributes);
    XImage* image = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
        static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    Picture picture;
    // A failed grab gives a 0 by 0 picture, in which find has no place to try and returns none.
    if (!image)
        return picture;
    picture.width = image->width;
    picture.height = image->height;
    picture.pixels.resize(std::size_t(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.pixels[std::size_t(y) * picture.width + x] = 0xFF000000u | (XGetPixel(image, x, y) & 0xFFFFFF);
    XDestroyImage(image);
    return picture;
}

std::optional<std::pair<int, int>> ScreenDriver::find(const Picture& screen, const Picture& icon, int tolerance)
{
    // Opaque and fully transparent pixels; the edges in between blend with whatever lies behind.
    std::vector<std::pair<int, int>> opaque, clear;
    for (int y = 0; y < icon.height; ++y)
        for (int x = 0; x < icon.width; ++x) {
            const std::uint32_t alpha = icon.pixels[std::size_t(y) * icon.width + x] >> 24;
            if (alpha == 0xFF)
                opaque.emplace_back(x, y);
            else if (alpha == 0)
                clear.emplace_back(x, y);
        }
    // Both sets must hold a pixel, since the coloured test reads the front of each; an icon
    // without a fully transparent pixel is therefore never found.
    if (opaque.empty() || clear.empty())
        return std::nullopt;
    const auto at = [&](int left, int top, const std::pair<int, int>& p) {
        return screen.pixels[std::size_t(top + p.second) * screen.width + left + p.first];
    };
    // As drawn, or in one colour over one background (the dark theme colours its icons).
    const auto drawn = [&](int left, int top) {
        for (const auto& p : opaque)
            if (channelDistance(icon.pixels[std::size_t(p.second) * icon.width + p.first], at(left, top, p)) > tolerance)
                return false;
        return true;
    };
    const auto uniform = [&](int left, int top, const std::vector<std::pair<int, int>>& set) {
        const std::uint32_t first = at(left, top, set.front());
        for (const auto& p : set)
            if (channelDistance(first, at(left, top, p)) > tolerance)
                return false;
        return true;
    };
    // Without the contrast test a plain area would match any icon, as both sets would be uniform
    // there. The 64 is fixed and does not follow the tolerance.
    const auto coloured = [&](int left, int top) {
        // the contrast first: most places are plain background
        return channelDistance(at(left, top, opaque.front()), at(left, top, clear.front())) > 64
            && uniform(left, top, opaque) && uniform(left, top, clear);
    };
    // Only places that hold the whole icon are tried. A 24 by 24 icon matched at left 100, top 40
    // gives the point (112, 52).
    for (int top = 0; top + icon.height <= screen.height; ++top)
        for (int left = 0; left + icon.width <= screen.width; ++left)
            if (drawn(left, top) || coloured(left, top))
                return std::make_pair(left + icon.width / 2, top + icon.height / 2);
    return std::nullopt;
}

void ScreenDriver::click(int x, int y)
{
    Display* display = asDisplay(display_);
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    // Xlib buffers requests; the sync sends the motion and waits until the server has handled it,
    // so the pause counts from then.
    XSync(display, False);
    // The toolkit sees the pointer arrive before the press, as with a real mouse.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
}

std::vector<std::string> ScreenDriver::windowTitles()
{
    Display* display = asDisplay(display_);
    std::vector<std::string> titles;
    // The lambda gets itself as an argument, since it cannot name itself in its own body. Depth 0
    // lists the root's children and depth 1 theirs, where a window manager that puts windows into
    // frames leaves the titled ones.
    const auto collect = [&](Window parent, int depth, const auto& self) -> void {
        Window root = 0, up = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, parent, &root, &up, &children, &count))
            return;
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes {};
            if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable) {
                char* name = nullptr;
                if (XFetchName(display, children[i], &name) && name) {
                    titles.emplace_back(name);
                    XFree(name);
                }
            }
            if (depth < 1)
                self(children[i], depth + 1, self);
        }
        if (children)
            XFree(children);
    };
    collect(DefaultRootWindow(display), 0, collect);
    return titles;
}

} // namespace installtest
