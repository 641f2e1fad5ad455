// Screen pages drawn off screen.
#include "trelliq/screens/screen_image.h"

#include "trelliq/gauges/gauge_model.h"
#include "trelliq/gauges/gauge_renderer.h"
#include "trelliq/gauges/screen_graphics.h"
#include "trelliq/setup/screen.h"

#include <algorithm>

// Taking the renderer from the graphics object once lets later drawings share it. No bitmap exists
// until allocate() has run, so render() before that returns without drawing.
ScreenImage::ScreenImage(ScreenGraphics& graphics)
    : renderer_(graphics.createRenderer())
{
}

ScreenImage::~ScreenImage() = default;

void ScreenImage::allocate(const Screen& screen)
{
    const auto [width, height] = screen.displaySize();
    // A wxBitmap needs at least one pixel each way, so a 0 by 0 screen gets a 1 by 1 bitmap.
    bitmap_ = wxBitmap(std::max(width, 1), std::max(height, 1), 24);
    target_ = { 0, 0, bitmap_.GetWidth(), bitmap_.GetHeight() };
}

void ScreenImage::render(ScreenPage& page)
{
    if (!bitmap_.IsOk())
        return;
    const GaugeRect whole { 0, 0, bitmap_.GetWidth(), bitmap_.GetHeight() };
    if (target_.width <= 0 || target_.height <= 0 || target_ == whole) {
        target_ = whole;
        renderer_->beginDrawUnclipped(bitmap_);
    } else {
        renderer_->beginDraw(bitmap_, target_);
    }
    try {
        const ColourRgba& colour = page.screenColour();
        // Alpha only chooses here: 0 gives opaque black, while 128 gives the page's colour at full
        // 255.
        renderer_->setBrush(colour.alpha != 0 ? GaugeColour { colour.red, colour.green, colour.blue, 255 }
                                              : GaugeColour { 0, 0, 0, 255 });
        renderer_->clear();
        renderer_->setClip(target_);
        if (page.hasGaugeModel())
            page.gaugeModel().paint(*renderer_);
    } catch (...) {
        // beginDraw and endDraw must pair even when a gauge throws, or the renderer would stay in
        // the middle of a drawing.
        renderer_->endDraw();
        throw;
    }
    target_ = GaugeRect();
    renderer_->endDraw();
}

void ScreenImage::renderEditing(ScreenPage& page)
{
    renderer_->hideSelectionOverlay = false;
    render(page);
}

void ScreenImage::renderPreview(ScreenPage& page)
{
    renderer_->hideSelectionOverlay = true;
    render(page);
}
