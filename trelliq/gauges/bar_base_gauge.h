// BarBaseGauge: the base of the bar and bar tacho gauge types: one input, a scale (start, end,
// graticule), line, background and fill colours, the separator and square flags, an editor-only
// preview value, the scale rules, and the defaults, loading and setup check they share.
#pragma once

#include "trelliq/gauges/gauge.h"

class BarBaseGauge : public Gauge
{
public:
    /// The type code is one of the bar codes (1-5).
    BarBaseGauge(GaugeModel& model, SetupItemPtr item, std::uint16_t typeCode);
    ~BarBaseGauge() override;

    /// "VTBar", "HTBar", "VSBar", "HSBar", "BarTacho"; "Bar" for another code.
    vork::String typeName() const;

    void buildProperties(MultiProperties& properties) override;
    void setupPreview(const GaugeRect& rect) override;
    vork::String inputName() override { return inputChannelName(); }
    /// storePosition.
    void updateLayout() override;
    void checkSetup(SetupCheckModel& model) override;
    /// range / 100 for a step at or below 0 or giving more than 100 steps, half the range for one
    /// giving fewer than 2; set through setGraticuleSize when it differs.
    virtual void normaliseStep();

    const GaugeColour& lineColour() const { return lineColour_; }
    const GaugeColour& backgroundColour() const { return backgroundColour_; }
    const GaugeColour& fillColour() const { return fillColour_; }
    void setLineColour(const GaugeColour& colour) { setColour(VID_LINE_RGB, lineColour_, colour); }
    void setBackgroundColour(const GaugeColour& colour) { setColour(VID_BK_RGB, backgroundColour_, colour); }
    void setFillColour(const GaugeColour& colour) { setColour(VID_FILL_RGB, fillColour_, colour); }

    double startValue() const { return startValue_; }
    double endValue() const { return endValue_; }
    double graticuleSize() const { return graticuleSize_; }
    /// PropertyError "The start value must be less than the end value." at or above the end.
    void setStartValue(double value);
    /// PropertyError "The end value must be greater than the start value." at or below the start.
    void setEndValue(double value);
    /// PropertyError "The graticule size must be greater than zero." at or below 0, "The graticule
    /// size is too small." for more than 100 steps.
    void setGraticuleSize(double value);

    bool separators() const { return separators_.value; }
    bool squareMode() const { return squareMode_.value; }
    void setSeparators(bool on);
    void setSquareMode(bool on);
    double previewValue() const { return previewValue_; }
    /// Not stored; a NaN always counts as a change.
    void setPreviewValue(double value);
    /// The slider range of the preview property: (minimum, maximum, step).
    struct SliderRange
    {
        double minimum;
        double maximum;
        double step;
    };
    SliderRange previewSliderRange() const;
    void addPreviewValueProperty(MultiProperties& properties);

    std::uint16_t barType() const { return barType_; }

protected:
    void add(const GaugeRect& rect) override;
    void load() override;

    GaugeValue<bool> separators_;
    GaugeValue<bool> squareMode_;

private:
    void setFlag(std::uint16_t vid, GaugeValue<bool>& field, bool on);

    GaugeColour lineColour_ { 0, 0, 0, 255 };
    GaugeColour backgroundColour_ { 0, 0, 0, 255 };
    GaugeColour fillColour_ { 0, 0, 0, 255 };
    double graticuleSize_ = 0.0;
    double startValue_ = 0.0;
    double endValue_ = 0.0;
    double previewValue_ = 0.0;
    std::uint16_t barType_;
};
