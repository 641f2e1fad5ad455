// GaugeBackground: the picture a gauge may draw behind itself, as the gauge model sees it. The
// picture component works over the toolkit (background_graphic.h); the program installs its maker
// at start-up, and a gauge made without one simply has no background picture.
#pragma once

#include <functional>
#include <memory>

class Gauge;
class GaugeRenderer;
class MultiProperties;

class GaugeBackground
{
public:
    virtual ~GaugeBackground();

    /// Writes its values into a new gauge's item.
    virtual void store() = 0;
    /// Reads its values from the gauge's item; a live picture sizes a resizable gauge.
    virtual void load() = 0;
    /// A resizable gauge takes the picture's size; nothing without a picture.
    virtual void fitGauge() = 0;
    /// The picture at the gauge's origin; nothing without one.
    virtual void draw(GaugeRenderer& renderer) = 0;
    /// Its properties, in the appearance category.
    virtual void addProperties(MultiProperties& properties) = 0;
};

using GaugeBackgroundMaker = std::function<std::unique_ptr<GaugeBackground>(Gauge& gauge)>;

/// The maker the picture gauges use from now on (empty: none).
void setGaugeBackgroundMaker(GaugeBackgroundMaker maker);
/// A background for the gauge from the installed maker; null without one.
std::unique_ptr<GaugeBackground> makeGaugeBackground(Gauge& gauge);
