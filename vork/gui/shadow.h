// Drop shadows: a painter that draws a soft shadow around a rectangle from a blurred template, and
// a floating frame carrying a shadow window that follows it wherever it goes.
#pragma once

#include "vork/signals/guarded.h"

#include <wx/bitmap.h>
#include <wx/frame.h>

class wxDC;

namespace vork::gui::wx {

class DropShadow
{
public:
    DropShadow(int radius = 0, double opacity = 1.0);

    /// The shadow reaches radius pixels beyond each edge of rect and radius pixels into it.
    /// Nothing is drawn when the template cannot be made (radius 0). A caller that covers the
    /// rectangle itself passes inside false: the part more than radius within it is left alone.
    void draw(wxDC& dc, const wxRect& rect, bool inside = true);
    void setRadius(int radius);
    int radius() const { return radius_; }
    double opacity() const { return opacity_; }
    /// Drops the template: the next draw makes it again.
    void reset();
    /// The 4r x 4r template (empty before the first draw).
    const wxBitmap& templateBitmap() const { return template_; }
    /// A black square of alpha opacity inside a transparent 4r x 4r picture, blurred by r; empty for
    /// a radius of 0.
    static wxImage makeTemplate(int radius, double opacity);

private:
    int radius_;
    double opacity_;
    wxBitmap template_;
};

using ShadowPainter = DropShadow;

class ShadowDecoratorFrame;

/// A borderless floating frame with a drop shadow around it.
class ShadowFrame : public wxFrame
{
public:
    ShadowFrame() = default;
    /// Destroys the shadow window.
    ~ShadowFrame() override;
    /// Creates the frame and its shadow (16 pixels at the window's scale, opacity 1).
    bool create(wxWindow* parent, const wxString& title, const wxString& name = "frame");
    ShadowDecoratorFrame* decorator() const { return decorator_; }

private:
    ShadowDecoratorFrame* decorator_ = nullptr;
};

/// The shadow window of a frame: slightly larger than its owner, with a hole where the owner is,
/// showing, hiding, moving and resizing with it at the next event the application filters. Where
/// the display composites, the shadow is drawn with per-pixel alpha at half opacity; elsewhere the
/// window is only shaped (the ring around the owner) and shows the shadow over the window colour.
class ShadowDecoratorFrame : public wxFrame
{
public:
    ShadowDecoratorFrame(wxWindow* owner, const DropShadow& shadow);
    ~ShadowDecoratorFrame() override;

    /// The application listener: follows the owner; always -1.
    static int onAppEvent(void* decorator, wxEvent& event);
    void syncVisibility();
    void syncGeometry();
    void renderShadow();
    void applyLayeredBitmap(double alpha);

    const wxRect& followedRect() const { return followedRect_; }
    const wxRect& innerRect() const { return innerRect_; }
    const wxBitmap& bitmap() const { return bitmap_; }
    /// What the window paints: the shadow at the opacity last applied.
    const wxBitmap& shownBitmap() const { return shown_; }
    /// How often the shadow was rendered.
    int renders() const { return renders_; }
    bool perPixelAlpha() const { return perPixelAlpha_; }

private:
    void onPaint(wxPaintEvent& event);

    wxWindow* owner_;
    DropShadow painter_;
    wxBitmap bitmap_;
    wxBitmap shown_;
    bool listening_ = false;
    bool perPixelAlpha_ = false;
    bool following_ = false;
    wxRect followedRect_ { 0, 0, 0, 0 };
    wxRect innerRect_ { 0, 0, 0, 0 };
    int renders_ = 0;
};

} // namespace vork::gui::wx
