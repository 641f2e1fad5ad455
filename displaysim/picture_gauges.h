// Gauges that draw pictures: a static rectangle (with a gradient fill) or ellipse (ShapeGauge), the
// picture a bitmap output delivers (BitmapGauge), a marker moving over an X-Y field (XHairGauge) and
// up to ten traces scrolling over time (GraphGauge).
#pragma once

#include "displaysim/gauge.h"

#include <array>
#include <cstdint>
#include <vector>

namespace displaysim {

class ShapeGauge final : public Gauge
{
public:
    using Gauge::Gauge;
    void draw() override;
    int setProperty(std::uint16_t valueId, const void* value) override;

private:
    std::uint32_t lineColour_ = 1;
    std::uint32_t fillColour_ = 0;
    std::uint16_t x_ = 0;
    std::uint16_t y_ = 0;
    std::uint16_t width_ = 20;
    std::uint16_t height_ = 20;
    std::uint8_t shape_ = 1;
    std::uint8_t thickness_ = 0;
    bool gradient_ = false;
    std::uint32_t gradientStart_ = 0x800000;
    std::uint32_t gradientEnd_ = 0;
    std::uint8_t gradientDirection_ = 0;
};

class BitmapGauge final : public Gauge
{
public:
    using Gauge::Gauge;
    void draw() override;
    /// An RGB565 picture of the gauge's size; kept (not owned) to be drawn again by draw.
    void setData(const void* data, std::uint32_t timeMs) override;
    int setProperty(std::uint16_t valueId, const void* value) override;

private:
    std::uint16_t x_ = 0;
    std::uint16_t y_ = 0;
    std::uint16_t width_ = 0;
    std::uint16_t height_ = 0;
    const std::uint16_t* picture_ = nullptr;
};

class XHairGauge final : public Gauge
{
public:
    static constexpr std::int16_t kXInput = 75;
    static constexpr std::int16_t kYInput = 76;
    static constexpr int kShapes = 8;

    using Gauge::Gauge;
    /// Frees the marker's retained shapes.
    ~XHairGauge() override;

    void draw() override;
    void setValue(double value, std::uint32_t timeMs, std::int16_t inputId) override;
    /// An RGB565 background picture of the field's size.
    void setData(const void* data, std::uint32_t timeMs) override;
    int setProperty(std::uint16_t valueId, const void* value) override;

    std::int16_t markerX() const { return markerX_; }
    std::int16_t markerY() const { return markerY_; }
    bool markerShown() const { return hasX_ && hasY_; }
    bool xNormal() const { return xNormal_; }
    /// The pixel column of an X value and the row of a Y value.
    int pixelX(double value) const;
    int pixelY(double value) const;

private:
    void drawMarker();
    void freeShapes();

    std::uint32_t markerColour_ = 0;
    std::uint32_t keyColour_ = 0;
    std::int16_t x_ = 0;
    std::int16_t y_ = 0;
    std::int16_t width_ = 100;
    std::int16_t height_ = 100;
    double xStart_ = 0.0;
    double xEnd_ = 100.0;
    double yStart_ = 0.0;
    double yEnd_ = 100.0;
    bool xNormal_ = true;
    bool yNormal_ = true;
    std::int16_t half_ = 5;
    std::uint8_t markerType_ = 0;
    std::uint8_t lineWidth_ = 2;
    bool transparent_ = false;
    double lastX_ = 0.0;
    double lastY_ = 0.0;
    bool receivedX_ = false;
    bool receivedY_ = false;
    bool hasX_ = false;
    bool hasY_ = false;
    std::int16_t markerX_ = -1;
    std::int16_t markerY_ = -1;
    std::array<int, kShapes> lineShapes_ { -1, -1, -1, -1, -1, -1, -1, -1 };
    std::array<int, kShapes> circleShapes_ { -1, -1, -1, -1, -1, -1, -1, -1 };
    std::array<int, kShapes> polygonShapes_ { -1, -1, -1, -1, -1, -1, -1, -1 };
};

class GraphGauge final : public Gauge
{
public:
    static constexpr int kMaxTraces = 10;

    using Gauge::Gauge;
    void draw() override;
    /// A point of trace inputId (1 .. the trace count) at timeMs.
    void setValue(double value, std::uint32_t timeMs, std::int16_t inputId) override;
    int setProperty(std::uint16_t valueId, const void* value) override;

    std::int16_t traceCount() const { return traceCount_; }
    std::uint32_t windowStart() const { return windowStart_; }
    std::int32_t span() const { return span_; }
    std::int16_t lastX(int trace) const { return traceLastX_[std::size_t(trace - 1)]; }
    std::int16_t lastY(int trace) const { return traceLastY_[std::size_t(trace - 1)]; }

private:
    void clear();
    void scroll(std::uint32_t t);

    std::int16_t x_ = 0;
    std::int16_t y_ = 0;
    std::int16_t width_ = 100;
    std::int16_t height_ = 100;
    std::uint32_t backColour_ = 0;
    std::int16_t traceCount_ = 0;
    std::vector<double> traceMin_;
    std::vector<double> traceMax_;
    std::vector<std::uint32_t> traceColour_;
    std::vector<std::int16_t> traceLastX_;
    std::vector<std::int16_t> traceLastY_;
    std::size_t nextMin_ = 0;
    std::size_t nextMax_ = 0;
    std::size_t nextColour_ = 0;
    std::int32_t span_ = 60000;
    std::uint32_t windowStart_ = 0;
};

} // namespace displaysim
