// Needle gauges: the round tachometer with its own dial (RoundTacho) and the needle over a picture
// (RTachoBMP). A needle wider than one pixel is a retained polygon redrawn over every frame; a
// one-pixel needle is an exclusive-or line in the drawing layer. Needles move only when the value
// moves by a quantisation step.
#pragma once

#include "displaysim/format_label.h"
#include "displaysim/gauge.h"

#include <cstdint>
#include <vector>

namespace displaysim {

/// A one-pixel needle as drawn by exclusive-or, so that it can be taken away again.
struct XorNeedle
{
    bool shown = false;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::uint32_t colour = 0;
    void draw(int ax, int ay, int bx, int by, std::uint32_t c);
    void remove();
};

class RoundTacho final : public Gauge
{
public:
    RoundTacho(std::int16_t screen, std::int16_t typeCode);
    /// Frees the needle's retained polygon.
    ~RoundTacho() override;

    void draw() override;
    void setValue(double value, std::uint32_t timeMs, std::int16_t inputId) override;
    int setProperty(std::uint16_t valueId, const void* value) override;

    /// Angles of the scale ticks drawn by the last draw.
    const std::vector<double>& tickAngles() const { return tickAngles_; }
    /// Needle angle of a value: 5.497625 at the minimum, three quarters of a turn further at the maximum.
    double needleAngle(double value) const;
    int needleShape() const { return needleShape_; }
    int diameter() const { return diameter_; }

private:
    void drawNeedle(double value);
    void drawHub();
    void tickLine(double angle);

    std::uint32_t labelColour_ = 0;
    std::uint32_t ringColour_ = 0;
    std::uint32_t faceColour_ = 0;
    std::uint32_t needleColour_ = 0;
    double minimum_ = 0.0;
    double maximum_ = 1.0;
    double step_ = 1.0;
    std::uint16_t labelEvery_ = 1;
    std::int32_t divisor_ = 1;
    FormatLabel formatter_ { "#" };
    std::int16_t x_ = 0;
    std::int16_t y_ = 0;
    std::int16_t diameter_ = 20;
    std::uint16_t fontSize_ = 1;
    const BitmapFont* font_ = nullptr;
    double lastValue_ = 0.0;
    bool hasValue_ = false;
    int lastStep_ = 0;
    std::int32_t needleWidth_ = 0;
    std::int32_t cx_ = 0;
    std::int32_t cy_ = 0;
    int needleShape_ = -1;
    XorNeedle thinNeedle_;
    std::vector<double> tickAngles_;
};

class RTachoBMP final : public Gauge
{
public:
    RTachoBMP(std::int16_t screen, std::int16_t typeCode);
    /// Frees the needle's retained polygon.
    ~RTachoBMP() override;

    void draw() override;
    void setValue(double value, std::uint32_t timeMs, std::int16_t inputId) override;
    /// An RGB565 picture of the gauge's size: the dial.
    void setData(const void* data, std::uint32_t timeMs) override;
    int setProperty(std::uint16_t valueId, const void* value) override;

    double startRad() const { return startRad_; }
    double sweepRad() const { return sweepRad_; }
    bool reversed() const { return reversed_; }
    /// The needle angle of the last drawn needle.
    double needleAngle() const { return angle_; }
    int needleShape() const { return needleShape_; }

private:
    void drawNeedle(double value);
    void drawHub();

    std::uint32_t needleColour_ = 0;
    std::uint32_t keyColour_ = 0;
    double minimum_ = 0.0;
    double maximum_ = 0.0;
    double step_ = 1.0;
    std::uint16_t picX_ = 0;
    std::uint16_t picY_ = 0;
    std::uint16_t picWidth_ = 20;
    std::uint16_t picHeight_ = 20;
    std::uint16_t pivotX_ = 0;
    std::uint16_t pivotY_ = 0;
    std::uint16_t tailOffset_ = 0;
    std::uint16_t needleLength_ = 0;
    std::uint16_t startAngle_ = 0;
    std::uint16_t endAngle_ = 0;
    std::int16_t needleWidth_ = -1;
    bool transparent_ = false;
    bool drawHub_ = true;
    bool reversed_ = false;
    double startRad_ = 0.0;
    double sweepRad_ = 6.28;
    double range_ = 0.0;
    double lastValue_ = 0.0;
    bool hasValue_ = false;
    int lastStep_ = 0;
    bool needleShown_ = false;
    double angle_ = 0.0;
    int needleShape_ = -1;
    XorNeedle thinNeedle_;
};

} // namespace displaysim
