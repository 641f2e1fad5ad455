// NativeImage: a picture held in the toolkit's own drawing format (32-bit pixels), written in
// place and drawn onto a device context without a conversion; and drawing clipped to one
// rectangle of a device context. Both need a device context that draws through a native graphics
// context (every context with GTK 3); elsewhere they answer false and draw nothing.
#pragma once

#include <cstdint>
#include <functional>

#include <wx/gdicmn.h>

class wxDC;

namespace vork::gui::wx {

class NativeImage
{
public:
    NativeImage() = default;
    ~NativeImage();
    NativeImage(const NativeImage&) = delete;
    NativeImage& operator=(const NativeImage&) = delete;

    /// A new picture of the size (pixels undefined), opaque or with premultiplied alpha; the
    /// previous one is dropped. False when the toolkit offers none or the size is empty.
    bool create(int width, int height, bool alpha);
    void reset();
    bool isOk() const { return surface_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool hasAlpha() const { return alpha_; }
    /// Row y: 0xAARRGGBB per pixel (the alpha byte is ignored in an opaque picture). Call
    /// changed() after writing and before the next draw.
    std::uint32_t* row(int y);
    void changed();

    /// Runs paint on a DC over a new surface of the size made as the target DC's own surface (so
    /// that it draws and blends exactly as the target would), then takes that surface's pixels as
    /// an opaque picture. False when either DC has no native context.
    bool renderAs(wxDC& target, int width, int height, const std::function<void(wxDC&)>& paint);

    /// Draws the picture with its top left at (x, y) in the DC's logical coordinates.
    bool draw(wxDC& dc, int x, int y) const;
    /// Draws only the parts (rectangles in picture coordinates) of the picture placed at (x, y).
    bool drawParts(wxDC& dc, int x, int y, const wxRect* parts, int count) const;

private:
    void* surface_ = nullptr;
    unsigned char* data_ = nullptr;
    int stride_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool alpha_ = false;
};

/// Whether the DC draws through a native graphics context that the two above can use.
bool hasNativeContext(wxDC& dc);

/// Clips the DC's drawing to the rectangle (logical coordinates) from construction to
/// destruction, on top of any clipping it has; active() is false when it cannot clip (nothing
/// should then be drawn in its place).
class NativeClip
{
public:
    NativeClip(wxDC& dc, const wxRect& rect);
    ~NativeClip();
    NativeClip(const NativeClip&) = delete;
    NativeClip& operator=(const NativeClip&) = delete;
    bool active() const { return cairo_ != nullptr; }

private:
    void* cairo_ = nullptr;
};

} // namespace vork::gui::wx
