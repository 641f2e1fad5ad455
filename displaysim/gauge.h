// Gauge: the base of everything a screen shows. The screen loader hands a gauge its settings one
// value at a time, binds its inputs to outputs and asks it to draw; outputs push values into it and
// the main loop may tick it. Also the helpers the text-drawing gauges share.
#pragma once

#include "displaysim/time_value.h"

#include <cstdint>
#include <vector>

namespace displaysim {

class BitmapFont;
class Output;

/// Gauge type codes of the setup image.
enum GaugeType : std::int16_t {
    GaugeVTBar = 1,
    GaugeHTBar = 2,
    GaugeVSBar = 3,
    GaugeHSBar = 4,
    GaugeBarTacho = 5,
    GaugeValue = 6,
    GaugeText = 7,
    GaugeLimiter = 8,
    GaugeBitmap = 9,
    GaugeHidden = 10,
    GaugeRoundTacho = 11,
    GaugeWarning = 12,
    GaugeEcuText = 13,
    GaugeShape = 14,
    GaugeCrossHair = 15,
    GaugeEvent = 16,
    GaugeDataLogger = 21,
    GaugeGraph = 23,
    GaugeTextMessage = 25,
    GaugeLight = 26,
    GaugeSetup = 27,
    GaugeNeedleTacho = 28,
    GaugeLoggerControl = 30,
    GaugeMenu = 31,
    GaugeMonochromeLed = 33,
    GaugeHiddenToo = 37,
    GaugeBit = 39,
};

class Gauge
{
public:
    Gauge(std::int16_t screen, std::int16_t typeCode);
    /// Detaches the gauge from its sources through the output manager.
    virtual ~Gauge();
    Gauge(const Gauge&) = delete;
    Gauge& operator=(const Gauge&) = delete;

    virtual void draw() { }
    virtual void setValue(double value, std::uint32_t timeMs, std::int16_t inputId);
    virtual void setData(const void* data, std::uint32_t timeMs);
    virtual int command(std::int16_t code, std::int16_t argument);
    virtual void setTime(const TimeValue* time, std::uint32_t timeMs, std::int16_t inputId);
    virtual int setProperty(std::uint16_t valueId, const void* value);
    virtual void redrawArea(
        std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom, std::uint32_t background);
    virtual void tick(std::uint32_t nowMs);
    virtual bool wantsTick() const { return false; }

    /// Records a bound output; false when out of memory (nothing recorded).
    bool addSource(Output* output);
    /// Bitmap and shape gauges lie under the others.
    bool isBackground() const { return typeCode_ == GaugeBitmap || typeCode_ == GaugeShape; }

    std::int16_t screen() const { return screen_; }
    std::int16_t typeCode() const { return typeCode_; }
    const std::vector<Output*>& sources() const { return sources_; }
    bool drawn() const { return drawn_; }

    /// Text in a bitmap font: align 0 left edge at x, 1 centre, 2 right edge; y is the top.
    static void drawText(int align, const BitmapFont* font, int x, int y, const char* text, std::uint32_t colour);
    /// Style 0 as drawText, 1 characters reversed, 2 vertical bottom to top, 3 vertical top to bottom.
    static void drawStyledText(
        int style, int align, const BitmapFont* font, int x, int y, const char* text, std::uint32_t colour);
    /// Changes a drawn text into another with as little drawing as possible.
    static void updateText(int align, const BitmapFont* font, int x, int y, std::uint32_t colour,
        const char* newText, const char* oldText);

protected:
    /// Detaches from every source (the destructor does it; a class may do it earlier).
    void detachSources();

    std::int16_t screen_ = 0;
    std::vector<Output*> sources_;
    bool drawn_ = false;
    std::int16_t typeCode_ = 0;
    std::int16_t anchorY_ = 0;
    std::int16_t anchorX_ = 0;
};

/// A gauge with the base behaviour only: draws nothing, takes no settings, ignores values. Type codes
/// 10 and 37 (hidden gauges).
class HiddenGauge final : public Gauge
{
public:
    using Gauge::Gauge;
};

/// A setup gauge without behaviour (type code 27); its one field stays zero.
class Vx25SetupGauge final : public Gauge
{
public:
    using Gauge::Gauge;

private:
    [[maybe_unused]] std::int32_t field_ = 0;
};

} // namespace displaysim
