// Native pictures and clipping through the toolkit's graphics library.
#include "vork/gui/native_image.h"

#include <cstring>

#include <wx/dc.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>

#include <dlfcn.h>

namespace vork::gui::wx {

namespace {

#ifdef __WXGTK3__
// The graphics library is loaded with the toolkit; its few entry points are looked up in the
// process, so that no development headers of it are needed.
struct Cairo
{
    // These must equal the graphics library's own format values, as they are passed to it as plain
    // integers.
    enum { FormatArgb32 = 0, FormatRgb24 = 1 };
    using Create = void* (*)(int format, int width, int height);
    using SurfaceFn = void (*)(void* surface);
    using Status = int (*)(void* surface);
    using Data = unsigned char* (*)(void* surface);
    using Stride = int (*)(void* surface);
    using ContextFn = void (*)(void* cairo);
    using SetSource = void (*)(void* cairo, void* surface, double x, double y);
    using Rectangle = void (*)(void* cairo, double x, double y, double width, double height);
    using Target = void* (*)(void* cairo);
    using Similar = void* (*)(void* surface, int content, int width, int height);
    using Map = void* (*)(void* surface, const void* extents);
    using Unmap = void (*)(void* surface, void* image);
    using Format = int (*)(void* surface);

    Create create = nullptr;
    SurfaceFn destroy = nullptr;
    SurfaceFn flush = nullptr;
    SurfaceFn markDirty = nullptr;
    Status status = nullptr;
    Data data = nullptr;
    Stride stride = nullptr;
    ContextFn save = nullptr;
    ContextFn restore = nullptr;
    ContextFn paint = nullptr;
    ContextFn newPath = nullptr;
    ContextFn fill = nullptr;
    ContextFn clip = nullptr;
    SetSource setSource = nullptr;
    Rectangle rectangle = nullptr;
    Target target = nullptr;
    Similar similar = nullptr;
    Target createContext = nullptr;
    ContextFn destroyContext = nullptr;
    Map map = nullptr;
    Unmap unmap = nullptr;
    Format format = nullptr;
    Stride imageWidth = nullptr;
    Stride imageHeight = nullptr;

    // Searches the libraries already loaded in the process and leaves null for a name that is not
    // found. F comes from the member passed in, so the declared signature must match the named
    // function; the compiler cannot check it.
    template <typename F> static void find(F& f, const char* name)
    {
        f = reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
    }
    Cairo()
    {
        find(create, "cairo_image_surface_create");
        find(destroy, "cairo_surface_destroy");
        find(flush, "cairo_surface_flush");
        find(markDirty, "cairo_surface_mark_dirty");
        find(status, "cairo_surface_status");
        find(data, "cairo_image_surface_get_data");
        find(stride, "cairo_image_surface_get_stride");
        find(save, "cairo_save");
        find(restore, "cairo_restore");
        find(paint, "cairo_paint");
        find(newPath, "cairo_new_path");
        find(fill, "cairo_fill");
        find(clip, "cairo_clip");
        find(setSource, "cairo_set_source_surface");
        find(rectangle, "cairo_rectangle");
        find(target, "cairo_get_target");
        find(similar, "cairo_surface_create_similar");
        find(createContext, "cairo_create");
        find(destroyContext, "cairo_destroy");
        find(map, "cairo_surface_map_to_image");
        find(unmap, "cairo_surface_unmap_image");
        find(format, "cairo_image_surface_get_format");
        find(imageWidth, "cairo_image_surface_get_width");
        find(imageHeight, "cairo_image_surface_get_height");
    }
    // All or nothing: one missing function makes cairo() return null, so callers test that single
    // pointer instead of each function.
    bool ok() const
    {
        return create && destroy && flush && markDirty && status && data && stride && save && restore && paint
            && newPath && fill && clip && setSource && rectangle && target && similar && createContext
            && destroyContext && map && unmap && format && imageWidth && imageHeight;
    }
};

// The lookup runs once, on the first call, and its outcome holds for the rest of the process.
const Cairo* cairo()
{
    static const Cairo functions;
    return functions.ok() ? &functions : nullptr;
}
#endif

// Null when the library functions are incomplete or when the DC has no graphics context. A
// non-null result therefore also proves that cairo() is non-null, which renderAs, drawParts and
// NativeClip rely on.
void* nativeContext(wxDC& dc)
{
#ifdef __WXGTK3__
    if (!cairo())
        return nullptr;
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    return gc ? gc->GetNativeContext() : nullptr;
#else
    (void)dc;
    return nullptr;
#endif
}

} // namespace

NativeImage::~NativeImage()
{
    reset();
}

void NativeImage::reset()
{
#ifdef __WXGTK3__
    // A surface exists only if cairo() was usable when it was made, so the pointer needs no test
    // here.
    if (surface_)
        cairo()->destroy(surface_);
#endif
    surface_ = nullptr;
    data_ = nullptr;
    stride_ = 0;
    width_ = 0;
    height_ = 0;
}

bool NativeImage::create(int width, int height, bool alpha)
{
    // The old picture goes first, so a failed call leaves an empty picture and not the previous
    // one.
    reset();
#ifdef __WXGTK3__
    const Cairo* c = cairo();
    if (!c || width <= 0 || height <= 0)
        return false;
    void* surface = c->create(alpha ? Cairo::FormatArgb32 : Cairo::FormatRgb24, width, height);
    // The library reports failure through a surface in an error state, not through null, so the
    // status is what has to be tested. Such a surface is still released.
    if (c->status(surface) != 0) {
        c->destroy(surface);
        return false;
    }
    // Required before the pixels are touched directly: it completes any drawing the library still
    // has pending.
    c->flush(surface);
    surface_ = surface;
    data_ = c->data(surface);
    // The library decides the row length, so rows are addressed by its stride and not by width *
    // 4.
    stride_ = c->stride(surface);
    width_ = width;
    height_ = height;
    alpha_ = alpha;
    return data_ != nullptr;
#else
    (void)width;
    (void)height;
    (void)alpha;
    return false;
#endif
}

// Paints on a surface like the target's, maps that surface to readable memory and copies the rows
// into a picture of its own made by create. Whatever step fails, the picture held before is gone.
bool NativeImage::renderAs(wxDC& target, int width, int height, const std::function<void(wxDC&)>& paint)
{
    reset();
#ifdef __WXGTK3__
    void* cr = nativeContext(target);
    if (!cr || width <= 0 || height <= 0)
        return false;
    const Cairo* c = cairo();
    // The library's value for a surface with colour and no alpha.
    constexpr int colourContent = 0x1000;
    void* surface = c->similar(c->target(cr), colourContent, width, height);
    if (c->status(surface) != 0) {
        c->destroy(surface);
        return false;
    }
    void* context = c->createContext(surface);
    {
        wxGCDC dc(wxGraphicsContext::CreateFromNative(context));
        // lines fall on the same pixels and blend the same as in the target
        wxGraphicsContext* own = target.GetGraphicsContext();
        wxGraphicsContext* gc = dc.GetGraphicsContext();
        gc->EnableOffset(own->OffsetEnabled());
        gc->SetAntialiasMode(own->GetAntialiasMode());
        gc->SetInterpolationQuality(own->GetInterpolationQuality());
        gc->SetCompositionMode(own->GetCompositionMode());
        paint(dc);
    }
    c->destroyContext(context);
    c->flush(surface);
    // Null extents map the whole surface. Mapping gives access to the pixels even when the surface
    // itself does not live in ordinary memory.
    void* image = c->map(surface, nullptr);
    // The status comes first, because a failed mapping also returns a surface. Both accepted
    // formats use four bytes per pixel, which the row copy depends on.
    const bool readable = c->status(image) == 0 && c->imageWidth(image) == width
        && c->imageHeight(image) == height
        && (c->format(image) == Cairo::FormatRgb24 || c->format(image) == Cairo::FormatArgb32);
    if (readable && create(width, height, false)) {
        const unsigned char* from = c->data(image);
        const int fromStride = c->stride(image);
        // Copied row by row because the two strides may differ: a width of 100 copies 400 bytes
        // and leaves any padding alone. Widening y before the multiplication keeps large offsets
        // from overflowing int.
        for (int y = 0; y < height; ++y)
            std::memcpy(row(y), from + static_cast<std::ptrdiff_t>(y) * fromStride,
                static_cast<std::size_t>(width) * 4);
        changed();
    }
    // Unmapping releases the image and must come before the surface is destroyed, also when the
    // pixels could not be used.
    c->unmap(surface, image);
    c->destroy(surface);
    // The picture was reset at the start, so this is true only if create succeeded in this call.
    return isOk();
#else
    (void)target;
    (void)width;
    (void)height;
    (void)paint;
    return false;
#endif
}

// Needs a created picture and a y from 0 to height() - 1. The pointer is valid until the next
// create, renderAs or reset.
std::uint32_t* NativeImage::row(int y)
{
    return reinterpret_cast<std::uint32_t*>(data_ + static_cast<std::ptrdiff_t>(y) * stride_);
}

void NativeImage::changed()
{
#ifdef __WXGTK3__
    // Tells the library that the pixels were changed behind its back, so that it does not draw
    // from an older cached copy.
    if (surface_)
        cairo()->markDirty(surface_);
#endif
}

bool NativeImage::draw(wxDC& dc, int x, int y) const
{
    const wxRect whole(0, 0, width_, height_);
    return drawParts(dc, x, y, &whole, 1);
}

bool NativeImage::drawParts(wxDC& dc, int x, int y, const wxRect* parts, int count) const
{
#ifdef __WXGTK3__
    void* cr = nativeContext(dc);
    if (!surface_ || !cr)
        return false;
    const Cairo* c = cairo();
    // Brackets the change of source, so the DC's own source is back in place afterwards.
    c->save(cr);
    // The picture's origin is put at (x, y), so the rectangles are shifted by the same amount:
    // with x = 10, a part at 5 of width 20 fills 15 to 35 with picture columns 5 to 24.
    c->setSource(cr, surface_, x, y);
    // A path left over from earlier drawing would otherwise be filled as well.
    c->newPath(cr);
    for (int i = 0; i < count; ++i)
        c->rectangle(cr, x + parts[i].x, y + parts[i].y, parts[i].width, parts[i].height);
    // With a count of 0 the path is empty: nothing is drawn and the result is still true.
    c->fill(cr);
    c->restore(cr);
    return true;
#else
    (void)dc;
    (void)x;
    (void)y;
    (void)parts;
    (void)count;
    return false;
#endif
}

bool hasNativeContext(wxDC& dc)
{
    return nativeContext(dc) != nullptr;
}

NativeClip::NativeClip(wxDC& dc, const wxRect& rect)
{
#ifdef __WXGTK3__
    void* cr = nativeContext(dc);
    if (!cr)
        return;
    const Cairo* c = cairo();
    // This save stays open until the destructor restores it, so nested clips must end in reverse
    // order and the DC must outlive them. Other native state set in between is undone too.
    c->save(cr);
    c->newPath(cr);
    c->rectangle(cr, rect.x, rect.y, rect.width, rect.height);
    c->clip(cr);
    // Set last, so the destructor restores only when a save was made.
    cairo_ = cr;
#else
    (void)dc;
    (void)rect;
#endif
}

NativeClip::~NativeClip()
{
#ifdef __WXGTK3__
    if (cairo_)
        cairo()->restore(cairo_);
#endif
}

} // namespace vork::gui::wx
