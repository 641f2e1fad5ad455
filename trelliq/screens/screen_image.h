// ScreenImage: one screen page of a setup drawn off screen into a bitmap of the screen's size by
// the gauge renderer.
#pragma once

#include <memory>

#include <wx/bitmap.h>

#include "trelliq/gauges/gauge_geometry.h"
#include "vork/signals/guarded.h"

class GaugeRenderer;
class Screen;
class ScreenGraphics;
class ScreenPage;

class ScreenImage : public vork::GuardedObject
{
public:
    explicit ScreenImage(ScreenGraphics& graphics);
    ~ScreenImage() override;
    ScreenImage(const ScreenImage&) = delete;
    ScreenImage& operator=(const ScreenImage&) = delete;

    /// A new 24-bit bitmap of the screen's size; the target becomes the whole bitmap.
    void allocate(const Screen& screen);
    /// Draws the page's gauges over its screen colour into the target rectangle (the whole image when
    /// it is empty); the target is the whole image again afterwards.
    void render(ScreenPage& page);
    /// The editing look (overlays of selected gauges shown).
    void renderEditing(ScreenPage& page);
    /// The preview look (no overlays).
    void renderPreview(ScreenPage& page);
    void setTarget(const GaugeRect& rect) { target_ = rect; }
    const GaugeRect& target() const { return target_; }
    /// Shares the bitmap's data.
    const wxBitmap& bitmap() const { return bitmap_; }
    GaugeRenderer& renderer() { return *renderer_; }

private:
    wxBitmap bitmap_;
    std::unique_ptr<GaugeRenderer> renderer_;
    GaugeRect target_;
};
