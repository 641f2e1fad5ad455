// Round tachometer and picture needle gauge: dial, scale, labels, hub and the needle.
#include "displaysim/needle_gauges.h"

#include "displaysim/graphics.h"
#include "displaysim/internal/gauge_util.h"

#include "setupvocab/vocabulary.h"

#include <algorithm>
#include <cmath>

namespace displaysim {

namespace gu = gauge_util;

namespace {

// Draws two dial gauges and moves their needles. Properties are stored first, draw takes a fresh
// polygon slot, and setValue turns a value into a step number and redraws the needle when that
// number changes. RoundTacho paints its own face, ticks and labels in draw; RTachoBMP gets its
// dial as a picture through setData and converts its properties once, at the first value. In both,
// angle 0 points towards larger y and a quarter turn more towards smaller x. Needles two or more
// pixels wide are polygons, thinner ones go through XorNeedle, which must remove the old line
// first.
constexpr double kHalfPi = 1.57075;
constexpr double kTwoPi = 6.283;
// This is 3.5 * 1.57075, towards larger x and larger y. With the sweep of 3 * 1.57075 the maximum
// lies at 10.209875, towards larger x and smaller y.
constexpr double kFirstTick = 5.497625;
constexpr double kSweep = 4.71225;
// One degree in radians with 22/7 for pi, so 180 degrees give 3.142857 here, slightly more than
// twice kHalfPi.
constexpr double kDegree = 0.01746031746031746;
constexpr int kMaxTicks = 1000;

double clampValue(double v, double low, double high) { return v < low ? low : v > high ? high : v; }

// The triangle of a wide needle: its base 2w wide across (bx, by), its tip at distance l from the
// pivot (px, py) at angle a.
void needleTriangle(int& handle, double a, double bx, double by, double px, double py, double w, double l,
    std::uint32_t colour)
{
    // The quarter turn puts the tip at (-sin a, cos a) times l from the pivot, the direction the
    // one-pixel needles use. The base corners lie at a and half a turn further, square to the
    // needle.
    const double a2 = a + kHalfPi;
    double a3 = a2 + kHalfPi;
    if (a3 >= kTwoPi)
        a3 -= kTwoPi;
    const Point points[3] = { gu::point(gu::toInt(std::cos(a3) * w + bx), gu::toInt(std::sin(a3) * w + by)),
        gu::point(gu::toInt(std::cos(a2) * l + px), gu::toInt(std::sin(a2) * l + py)),
        gu::point(gu::toInt(std::cos(a) * w + bx), gu::toInt(std::sin(a) * w + by)) };
    // Without a slot of its own (the table was full) the wide needle is not shown.
    if (handle >= 0)
        shapeSetPolygon(handle, 3, points, colour, colour, true);
}

} // namespace

// Ends and colour are kept because remove restores the pixels only by drawing exactly the same
// line again.
void XorNeedle::draw(int ax, int ay, int bx, int by, std::uint32_t c)
{
    x0 = ax;
    y0 = ay;
    x1 = bx;
    y1 = by;
    colour = c;
    shown = true;
    gfxLine(x0, y0, x1, y1, colour, 1);
    gfxInvalidate(std::min(x0, x1) - 1, std::min(y0, y1) - 1, std::max(x0, x1) + 2, std::max(y0, y1) + 2);
}

void XorNeedle::remove()
{
    // With no line on show, the exclusive-or would add one instead of taking one away.
    if (!shown)
        return;
    shown = false;
    gfxLine(x0, y0, x1, y1, colour, 1);
    gfxInvalidate(std::min(x0, x1) - 1, std::min(y0, y1) - 1, std::max(x0, x1) + 2, std::max(y0, y1) + 2);
}

// RoundTacho

RoundTacho::RoundTacho(std::int16_t screen, std::int16_t typeCode)
    : Gauge(screen, typeCode)
{
}

RoundTacho::~RoundTacho() { shapeFreePolygon(needleShape_); }

int RoundTacho::setProperty(std::uint16_t id, const void* value)
{
    switch (id) {
    case VID_TEXT_COLOUR:
        labelColour_ = gu::colour(value);
        break;
    case VID_LINE_COLOUR:
        ringColour_ = gu::colour(value);
        break;
    case VID_BK_COLOUR:
        faceColour_ = gu::colour(value);
        break;
    case VID_FILL_COLOUR:
        needleColour_ = gu::colour(value);
        break;
    case VID_MIN: {
        const double v = gu::f64(value);
        // A minimum at or above the maximum pushes the maximum one step above it, which keeps the
        // divisor in needleAngle above zero. From the initial 0 to 1 with step 1, a minimum of
        // 1000 gives 1000 to 1001 until a maximum arrives.
        minimum_ = v;
        if (v >= maximum_)
            maximum_ = v + step_;
        break;
    }
    case VID_MAX: {
        const double v = gu::f64(value);
        maximum_ = v;
        if (v <= minimum_)
            minimum_ = v - step_;
        break;
    }
    case VID_GRATICULE_SIZE: {
        const double v = gu::f64(value);
        // The step is a divisor in draw, needleAngle and setValue, so zero or negative sizes leave
        // the old one in place.
        if (v > 0)
            step_ = v;
        break;
    }
    case VID_GRTCL_LABEL_FREQ:
        if (const std::uint16_t every = gu::u16(value); every != 0)
            labelEvery_ = every;
        break;
    case VID_DIVISOR:
        // Only the label numbers are divided; limits, ticks and needle stay in undivided units.
        divisor_ = gu::i32(value);
        break;
    case VID_FORMAT:
        formatter_.parse(gu::text(value));
        break;
    case VID_POSX: {
        const std::int16_t x = gu::i16(value);
        if (x >= 0 && x <= 629)
            x_ = x;
        break;
    }
    case VID_POSY: {
        const std::int16_t y = gu::i16(value);
        // The bound uses the diameter held at this moment, 20 until a size arrives, so the order
        // in which size and position are set matters.
        if (y >= 0 && y <= kDisplayHeight - 1 - diameter_)
            y_ = y;
        break;
    }
    case VID_SIZE: {
        int d = gu::i16(value);
        if (y_ + d > kDisplayHeight)
            d = kDisplayHeight - y_;
        else if (x_ + d > kDisplayWidth)
            d = kDisplayWidth - x_;
        diameter_ = static_cast<std::int16_t>(d);
        break;
    }
    case VID_FONT_SIZE:
        fontSize_ = gu::u16(value);
        break;
    case VID_FONT_ADDR:
        font_ = gu::fontAt(gu::u32(value));
        break;
    default:
        break;
    }
    return 0;
}

void RoundTacho::tickLine(double a)
{
    // Ticks run from 45% of the diameter to one pixel inside the ring; a diameter of 200 gives
    // radii 90 to 99.
    const double inner = 9.0 * diameter_ / 20.0, outer = (diameter_ - 2) * 0.5;
    gfxLine(gu::toInt(cx_ - inner * std::sin(a)), gu::toInt(cy_ + inner * std::cos(a)),
        gu::toInt(cx_ - outer * std::sin(a)), gu::toInt(cy_ + outer * std::cos(a)), ringColour_, 0);
}

void RoundTacho::drawHub() { gfxFilledCircle(cx_, cy_, needleWidth_ + 3, needleColour_, false); }

void RoundTacho::draw()
{
    // Integer division decides the kind of needle: a diameter of 59 gives width 1 and a line, 60
    // gives width 2 and a polygon.
    needleWidth_ = diameter_ / 30;
    cx_ = x_ + diameter_ / 2;
    cy_ = y_ + diameter_ / 2;
    const int r = diameter_ / 2;
    gfxFilledCircle(cx_, cy_, r, faceColour_, false);
    gfxCircle(cx_, cy_, r, ringColour_, false);
    tickAngles_.clear();
    // The number of steps in the range, not always whole. A range of 0 to 8000 with step 1000
    // gives 8 and nine ticks, tick 4 at 7.85375; a range of 10 with step 3 gives 3.33, so the last
    // tick falls short of the maximum.
    const double f = (maximum_ - minimum_) / step_;
    if (step_ != 0 && f > 0) {
        for (int i = 0; i <= f && i <= kMaxTicks; ++i) {
            const double a = i * 3 * 3.1415 * 0.5 / f + kFirstTick;
            tickLine(a);
            tickAngles_.push_back(a);
        }
        if (labelEvery_ != 0) {
            const double exactX = x_ + diameter_ * 0.5, exactY = y_ + diameter_ * 0.5;
            for (int g = 0; g <= f && g <= kMaxTicks; g += labelEvery_) {
                const double a = g * 3 * 3.1415 * 0.5 / f + kFirstTick;
                tickLine(a);
                char text[FormatLabel::kTextSize] = "";
                // With step 1000, minimum 0 and divisor 1000, tick 4 is labelled with the value 4.
                formatter_.formatNumber(text, (g * step_ + minimum_) / divisor_);
                drawText(0, font_, gu::toInt(exactX - 0.4 * diameter_ * std::sin(a) - 4),
                    gu::toInt(exactY + 0.4 * diameter_ * std::cos(a) - fontLineHeight(font_) / 2), text,
                    labelColour_);
            }
        }
    }
    drawHub();
    // A redraw takes a fresh slot for the needle; the slot of an earlier draw is given back.
    shapeFreePolygon(needleShape_);
    needleShape_ = shapeNewPolygonHandle();
    // The face was painted over any one-pixel needle, so a later remove would draw a stray line if
    // this stayed set.
    thinNeedle_.shown = false;
    drawn_ = true;
    // Makes the next setValue draw the needle even when the step has not changed.
    hasValue_ = false;
}

double RoundTacho::needleAngle(double v) const
{
    // Rounds to a multiple of the step before limiting. With 0 to 8000 and step 1000, a value of
    // 3600 becomes 4000 and the angle 7.85375.
    const double q = std::min(maximum_, std::trunc(v / step_ + 0.5) * step_);
    return (std::max(minimum_, q) - minimum_) * kSweep / (maximum_ - minimum_) + kFirstTick;
}

void RoundTacho::drawNeedle(double v)
{
    const double a = needleAngle(v);
    const int l = diameter_ / 2 - 10;
    if (needleWidth_ < 2) {
        // The needle at its previous place is taken away first.
        thinNeedle_.remove();
        thinNeedle_.draw(cx_, cy_, gu::toInt(cx_ - l * std::sin(a)), gu::toInt(cy_ + l * std::cos(a)), needleColour_);
        return;
    }
    // New points replace the old ones in the retained polygon, so nothing has to be erased.
    needleTriangle(needleShape_, a, cx_, cy_, cx_, cy_, needleWidth_, l, needleColour_);
}

void RoundTacho::setValue(double v, std::uint32_t, std::int16_t)
{
    if (!drawn_ || std::isnan(v))
        return;
    // The first value is not limited here because needleAngle does that itself. Its step number
    // may therefore lie beyond the range, which at worst costs one more redraw at the same place.
    if (!hasValue_) {
        drawNeedle(v);
        // A one-pixel needle starts at the centre and inverts pixels of the hub, so the hub is
        // painted again on top.
        if (needleWidth_ < 2)
            drawHub();
        hasValue_ = true;
        lastValue_ = v;
        lastStep_ = gu::toInt(v / step_ + 0.5);
        return;
    }
    v = clampValue(v, minimum_, maximum_);
    const int s = gu::toInt(v / step_ + 0.5);
    if (s != lastStep_) {
        drawNeedle(v);
        if (needleWidth_ < 2)
            drawHub();
        lastStep_ = s;
    }
    lastValue_ = v;
}

// RTachoBMP

RTachoBMP::RTachoBMP(std::int16_t screen, std::int16_t typeCode)
    : Gauge(screen, typeCode)
{
}

RTachoBMP::~RTachoBMP() { shapeFreePolygon(needleShape_); }

int RTachoBMP::setProperty(std::uint16_t id, const void* value)
{
    switch (id) {
    case VID_LINE_COLOUR:
        needleColour_ = gu::colour(value);
        break;
    case VID_BK_COLOUR:
        keyColour_ = gu::colour(value);
        break;
    case VID_MIN:
        minimum_ = gu::f64(value);
        break;
    case VID_MAX:
        maximum_ = gu::f64(value);
        break;
    case VID_GRATICULE_SIZE: {
        const double v = gu::f64(value);
        if (v > 0)
            step_ = v;
        break;
    }
    case VID_POSX:
        picX_ = gu::u16(value);
        break;
    case VID_POSY:
        picY_ = gu::u16(value);
        break;
    case VID_SIZEX:
        picWidth_ = gu::u16(value);
        break;
    case VID_SIZEY:
        picHeight_ = gu::u16(value);
        break;
    case VID_RT_X_CENTRE:
        // Pivot coordinates count from the picture's corner until the first setValue adds the
        // picture's position.
        pivotX_ = gu::u16(value);
        break;
    case VID_RT_Y_CENTRE:
        pivotY_ = gu::u16(value);
        break;
    case VID_RT_CENTRE_OFFSET:
        tailOffset_ = gu::u16(value);
        break;
    case VID_SIZE:
        needleLength_ = gu::u16(value);
        break;
    case VID_RT_START_ANGLE:
        startAngle_ = gu::u16(value);
        break;
    case VID_RT_END_ANGLE:
        endAngle_ = gu::u16(value);
        break;
    case VID_NEEDLE_WIDTH:
        needleWidth_ = gu::i16(value);
        break;
    case VID_TRANSPARENT:
        transparent_ = gu::u8(value) != 0;
        break;
    case VID_DRAW_CENTRE:
        drawHub_ = gu::u8(value) != 0;
        break;
    default:
        break;
    }
    return 0;
}

// Paints nothing itself, as the dial comes through setData. hasValue_ is left alone so that the
// one-time conversion in setValue is not repeated.
void RTachoBMP::draw()
{
    shapeFreePolygon(needleShape_);
    needleShape_ = shapeNewPolygonHandle();
    // The needle is shown again at the next value.
    thinNeedle_.shown = false;
    needleShown_ = false;
    drawn_ = true;
}

void RTachoBMP::setData(const void* data, std::uint32_t)
{
    if (!data)
        return;
    gfxDrawImage(picX_, picY_, picWidth_, picHeight_, static_cast<const std::uint16_t*>(data), transparent_, keyColour_);
    // The picture is the dial: a one-pixel needle is drawn again over it.
    if (thinNeedle_.shown) {
        // The new picture has covered the old line; clearing the flag keeps drawNeedle from
        // drawing that line back in.
        thinNeedle_.shown = false;
        drawNeedle(lastValue_);
        if (drawHub_)
            drawHub();
    }
}

void RTachoBMP::drawHub() { gfxFilledCircle(pivotX_, pivotY_, needleWidth_ + 3, needleColour_, false); }

void RTachoBMP::drawNeedle(double v)
{
    const double d = std::trunc(v / step_ + 0.5) * step_ - minimum_;
    // A reversed scale runs back from the end angle. With 45 to 315 degrees and values 0 to 270, a
    // value of 90 lies at 135 degrees, or 2.357 here.
    const double a = reversed_ ? startRad_ - d * sweepRad_ / range_ : startRad_ + d * sweepRad_ / range_;
    angle_ = a;
    const double t = tailOffset_, length = needleLength_;
    if (needleWidth_ > 1) {
        // The offset moves the base towards the tip, while the length still counts from the pivot:
        // offset 10 and length 80 cover distances 10 to 80.
        const double bx = std::cos(a + kHalfPi) * t + pivotX_, by = std::sin(a + kHalfPi) * t + pivotY_;
        needleTriangle(needleShape_, a, bx, by, pivotX_, pivotY_, needleWidth_, length, needleColour_);
        return;
    }
    thinNeedle_.remove();
    thinNeedle_.draw(gu::toInt(pivotX_ - t * std::sin(a)), gu::toInt(pivotY_ + t * std::cos(a)),
        gu::toInt(pivotX_ - length * std::sin(a)), gu::toInt(pivotY_ + length * std::cos(a)), needleColour_);
}

void RTachoBMP::setValue(double v, std::uint32_t, std::int16_t)
{
    if (std::isnan(v))
        return;
    // Runs once, so limits, angles and pivot must be set before the first value. Equal limits are
    // parted before anything divides by the range.
    if (!hasValue_) {
        if (maximum_ == minimum_)
            maximum_ = minimum_ + step_;
        std::uint16_t start = startAngle_;
        // For limits 100 to 0 and angles 45 to 315 the range becomes 0 to 100, counted back from
        // 315: value 0 lies at 315 and value 100 at 45.
        if (minimum_ > maximum_) {
            reversed_ = true;
            std::swap(minimum_, maximum_);
            start = endAngle_;
        }
        startRad_ = start * kDegree;
        range_ = maximum_ - minimum_;
        int end = endAngle_;
        // A scale that passes through zero degrees gets an end beyond 360: 225 to 135 becomes 225
        // to 495, a sweep of 270.
        if (end < startAngle_)
            end += 360;
        endAngle_ = static_cast<std::uint16_t>(end);
        // Replaces the configured step so that one step is one degree; a range of 100 over 270
        // degrees gives about 0.37.
        if (startAngle_ != end)
            step_ = range_ / (end - startAngle_);
        pivotX_ = static_cast<std::uint16_t>(pivotX_ + picX_);
        pivotY_ = static_cast<std::uint16_t>(pivotY_ + picY_);
        sweepRad_ = (end - startAngle_) * kDegree;
        // Width -1 asks for a fifteenth of the length, 6 for a length of 90. It must be settled
        // before the needle and hub are drawn from it.
        if (needleWidth_ == -1)
            needleWidth_ = static_cast<std::int16_t>(needleLength_ / 15);
        v = clampValue(v, minimum_, maximum_);
        drawNeedle(v);
        if (drawHub_)
            drawHub();
        hasValue_ = true;
        lastValue_ = v;
        lastStep_ = gu::toInt(v / step_ + 0.5);
        needleShown_ = true;
        return;
    }
    v = clampValue(v, minimum_, maximum_);
    const int s = gu::toInt(v / step_ + 0.5);
    if (s != lastStep_ || !needleShown_) {
        drawNeedle(v);
        if (needleWidth_ < 2 && drawHub_)
            drawHub();
        lastStep_ = s;
        needleShown_ = true;
    }
    lastValue_ = v;
}

} // namespace displaysim
