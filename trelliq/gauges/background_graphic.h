// The picture a gauge draws behind itself: which graphic of the setup, whether one of its colours is
// transparent and which, the masked bitmap ready for drawing, and their stored form in the gauge's
// item (VID_BK_RGB, VID_TRANSPARENT and the reference 69 to the graphic's element).
#pragma once

#include "trelliq/gauges/gauge.h"
#include "trelliq/gauges/gauge_background.h"
#include "trelliq/gauges/gauge_properties.h"
#include "vork/signals/guarded.h"

#include <wx/bitmap.h>

class Graphic;
class GaugeRenderer;

class BackgroundGraphic final : public GaugeBackground
{
public:
    static constexpr std::uint16_t kGraphicReference = 69;

    /// Magenta as the transparent colour, transparency off, no graphic.
    explicit BackgroundGraphic(Gauge& gauge);
    ~BackgroundGraphic() override;
    BackgroundGraphic(const BackgroundGraphic&) = delete;
    BackgroundGraphic& operator=(const BackgroundGraphic&) = delete;

    const vork::GuardedPtr<Graphic>& graphic() const { return graphic_; }
    const vork::String& graphicName() const { return graphicName_; }
    GaugeColour transparentColour() const { return transparentColour_.value; }
    bool isTransparent() const { return transparent_.value; }
    /// The picture to draw (with its mask while transparency is on); null without a live graphic.
    const wxBitmap& bitmap() const { return bitmap_; }

    /// An equal flag writes nothing; else VID_TRANSPARENT in one gauge property change, then the
    /// bitmap again.
    void setTransparent(bool on);
    /// A colour equal in all four channels writes nothing; else VID_BK_RGB (alpha not stored),
    /// then the bitmap again.
    void setTransparentColour(const GaugeColour& colour);
    /// The same graphic writes nothing; else reference 69 to its element (removed for none), its
    /// name, the bitmap and, with a picture, the gauge's size fitted to it, in one gauge property
    /// change; then the gauge's change notice.
    void setGraphic(const vork::GuardedPtr<Graphic>& graphic);
    /// The graphic's picture, masked by the transparent colour while transparency is on; then the
    /// gauge's layout.
    void updateBitmap();

    /// Writes the colour and the flag (a new gauge).
    void store() override;
    /// Reads colour, flag and graphic from the item; a live graphic sizes a resizable gauge.
    void load() override;
    /// A resizable gauge takes the bitmap's size; nothing without a bitmap.
    void fitGauge() override;
    /// The bitmap at the gauge's origin; nothing without one.
    void draw(GaugeRenderer& renderer) override;
    /// The graphic, transparent-colour and transparency properties, in that order, in the
    /// appearance category (keys "gauge/backgroundImage", "gauge/transparentColour",
    /// "gauge/transparent").
    void addProperties(MultiProperties& properties) override;

    /// Adapters through which assigned values pass (empty: none).
    GaugeValue<GaugeColour> transparentColour_;
    GaugeValue<bool> transparent_;

private:
    Gauge& gauge_;
    vork::GuardedPtr<Graphic> graphic_;
    vork::String graphicName_;
    wxBitmap bitmap_;
};

/// Makes the picture gauges own a BackgroundGraphic from now on (the program's start-up calls it).
void installBackgroundGraphics();
