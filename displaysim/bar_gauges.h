// The bar family: a value shown as a bar of equal segments, one per scale step. Tapered bars (VTBar,
// HTBar), straight bars with a marker and a centre mode (VSBar, HSBar), and the bar tachometer
// (BarTacho) whose segments widen and rise along a curve and change colour in warning zones. Each
// draws its frame once and then repaints only the segments between the old and the new value.
#pragma once

#include "displaysim/format_label.h"
#include "displaysim/gauge.h"

#include <cstdint>
#include <vector>

namespace displaysim {

class Bar : public Gauge
{
public:
    /// Scales with more steps than this are drawn and painted as far as this many segments.
    static constexpr int kMaxSegments = 1000;

    Bar(std::int16_t screen, std::int16_t typeCode);

    void setValue(double value, std::uint32_t timeMs, std::int16_t inputId) override;
    int setProperty(std::uint16_t valueId, const void* value) override;

    double minimum() const { return minimum_; }
    double maximum() const { return maximum_; }
    double lastValue() const { return lastValue_; }
    /// Segment index of a value: whole steps from the minimum, kept within 0..kMaxSegments.
    int segmentOf(double value) const;

protected:
    /// Paints segments from .. to - 1 in a colour.
    void paintRange(int from, int to, std::uint32_t colour);
    virtual void paintSegment(int i, std::uint32_t colour) = 0;
    /// The outline of a painted segment: the line colour with separators, else its own colour.
    std::uint32_t outlineFor(std::uint32_t colour) const { return separators_ ? lineColour_ : colour; }
    int inset() const { return separators_ ? 0 : 1; }
    double range() const { return maximum_ - minimum_; }
    /// Scale values minimum + step, minimum + 2 step, ... below maximum.
    template <class F>
    void forEachTick(F tick) const;
    /// The common rule: segments between the old and the new value filled or cleared.
    void fillTo(double value);

    std::uint32_t lineColour_ = 3;
    std::uint32_t backColour_ = 1;
    std::uint32_t fillColour_ = 2;
    double minimum_ = 0.0;
    double maximum_ = 1.0;
    double step_ = 1.0;
    std::int16_t x_ = 0;
    std::int16_t y_ = 0;
    std::int16_t width_ = 10;
    std::int16_t height_ = 10;
    bool noFill_ = false;
    bool fromCentre_ = false;
    double lastValue_ = 0.0;
    double centre_ = 0.5;
    bool hasLast_ = false;
    bool separators_ = true;
    bool squareStart_ = false;
};

/// A right triangle on its vertical left edge, widening upwards (type code 1).
class VTBar final : public Bar
{
public:
    using Bar::Bar;
    void draw() override;

private:
    void paintSegment(int i, std::uint32_t colour) override;
};

/// A right triangle on its bottom edge, growing to the right (type code 2).
class HTBar final : public Bar
{
public:
    using Bar::Bar;
    void draw() override;

private:
    void paintSegment(int i, std::uint32_t colour) override;
};

/// Straight bars: fill, marker (no fill) or from the centre of the scale.
class StraightBar : public Bar
{
public:
    using Bar::Bar;
    void setValue(double value, std::uint32_t timeMs, std::int16_t inputId) override;

protected:
    virtual void drawMarker(double value) = 0;
    virtual void paintCentreSegment(int i, std::uint32_t colour) = 0;
    void centreTo(double value);
    void paintCentreRange(int from, int to, std::uint32_t colour);
    /// The marker's exclusive-or colour: it shows in the fill colour over the empty bar.
    std::uint32_t markerColour() const { return fillColour_ ^ backColour_; }
};

/// A vertical rectangle filled from the bottom (type code 3).
class VSBar final : public StraightBar
{
public:
    using StraightBar::StraightBar;
    void draw() override;

private:
    void paintSegment(int i, std::uint32_t colour) override;
    void paintCentreSegment(int i, std::uint32_t colour) override;
    void drawMarker(double value) override;
};

/// A horizontal rectangle filled from the left (type code 4).
class HSBar final : public StraightBar
{
public:
    using StraightBar::StraightBar;
    void draw() override;

private:
    void paintSegment(int i, std::uint32_t colour) override;
    void paintCentreSegment(int i, std::uint32_t colour) override;
    void drawMarker(double value) override;
};

/// The bar tachometer (type code 5): at most 200 segments, widths growing to the right, bottoms
/// rising along a parabola (or flat), lower and upper colour zones, flashing.
class BarTacho final : public Bar
{
public:
    BarTacho(std::int16_t screen, std::int16_t typeCode);

    void draw() override;
    void setValue(double value, std::uint32_t timeMs, std::int16_t inputId) override;
    int setProperty(std::uint16_t valueId, const void* value) override;

    int segmentCount() const { return segmentCount_; }
    const std::vector<std::int16_t>& segX() const { return segX_; }
    const std::vector<std::int16_t>& segBottom() const { return segBottom_; }
    const std::vector<std::int16_t>& segHeight() const { return segHeight_; }
    /// The value one segment covers: the step, doubled as often as the segment count was halved.
    double segmentStep() const { return segmentStep_; }

private:
    void paintSegment(int i, std::uint32_t colour) override;
    /// Segment i as a rectangle or, smooth, a quadrilateral, with inset e.
    void segmentShape(int i, int e, std::uint32_t outline, std::uint32_t fill);
    void computeGeometry();
    void drawEmpty();
    int fontHeight() const;
    int indexOf(double value) const;
    int lastSegment() const { return segmentCount_ - 1; }

    FormatLabel formatter_ { "#" };
    std::uint16_t labelEvery_ = 1;
    std::uint32_t labelColour_ = 0;
    std::int32_t divisor_ = 0;
    const BitmapFont* font_ = nullptr;
    std::uint16_t fontSize_ = 1;
    bool upperActive_ = false;
    double upperLimit_ = 0.0;
    std::uint32_t warningColour_ = 0;
    bool lowerActive_ = false;
    double lowerLimit_ = 0.0;
    std::uint32_t lowerColour_ = 0;
    bool flashBelowLower_ = false;
    bool flashAboveUpper_ = false;
    bool flashAll_ = false;
    double flashStart_ = -1.0;
    double flashPeriod_ = 500.0;
    std::uint32_t flashToggle_ = 0;
    bool flashing_ = false;
    bool smooth_ = false;
    std::int32_t segmentCount_ = 0;
    double segmentStep_ = 1.0;
    std::int32_t upperSegment_ = 101;
    std::int32_t lowerSegment_ = 0;
    std::vector<std::int16_t> segX_;
    std::vector<std::int16_t> segBottom_;
    std::vector<std::int16_t> segHeight_;
};

} // namespace displaysim
