// Shapes with gradient fills, pictures, the cross-hair marker and the scrolling graph.
#include "displaysim/picture_gauges.h"

#include "displaysim/colour_gradient.h"
#include "displaysim/graphics.h"
#include "displaysim/internal/gauge_util.h"

#include "setupvocab/vocabulary.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace displaysim {

namespace gu = gauge_util;

// ShapeGauge

int ShapeGauge::setProperty(std::uint16_t id, const void* value)
{
    // Values are stored without drawing, so a change shows at the next draw(). Ids not listed here
    // are ignored and also return 0.
    switch (id) {
    case VID_LINE_COLOUR:
        lineColour_ = gu::colour(value);
        break;
    case VID_FILL_COLOUR:
        fillColour_ = gu::colour(value);
        break;
    case VID_POSX:
        x_ = gu::u16(value);
        break;
    case VID_POSY:
        y_ = gu::u16(value);
        break;
    case VID_SIZEX:
        width_ = gu::u16(value);
        break;
    case VID_SIZEY:
        height_ = gu::u16(value);
        break;
    case VID_SHAPE:
        shape_ = gu::u8(value);
        break;
    case VID_THICKNESS:
        thickness_ = gu::u8(value);
        break;
    case VID_GRADIENT_FILL_ACTIVE:
        gradient_ = gu::u8(value) != 0;
        break;
    case VID_GRADIENT_START_COLOUR_RGB:
        gradientStart_ = swapRedBlue(gu::u32(value));
        break;
    case VID_GRADIENT_END_COLOUR_RGB:
        gradientEnd_ = swapRedBlue(gu::u32(value));
        break;
    case VID_DIRECTION:
        gradientDirection_ = gu::u8(value);
        break;
    default:
        break;
    }
    return 0;
}

// The gradient applies to the rectangle (shape 1) alone, the ellipse (2) keeps its plain fill, and
// other codes draw nothing.
void ShapeGauge::draw()
{
    if (shape_ == 2) {
        gfxFilledEllipse(x_ + width_ / 2, y_ + height_ / 2, width_ / 2, height_ / 2, lineColour_, fillColour_);
        return;
    }
    if (shape_ != 1)
        return;
    // This comes before the gradient, whose lines start one pixel inside the shape and so leave
    // the border's left and top edges visible.
    gfxRect(x_, y_, x_ + width_, y_ + height_, lineColour_, 1, fillColour_);
    if (!gradient_)
        return;
    ColourGradient colours;
    colours.init();
    colours.setPreset(ColourGradient::kCustom);
    colours.clear();
    colours.addStop(gradientStart_, 0.0);
    colours.addStop(gradientEnd_, 1.0);
    // Lines outside the display are left out, and the others cut to it: they would draw nothing there.
    if (gradientDirection_ != 0) {
        // A double, so that i / rows is a fraction. With height_ 102 the 100 lines take the
        // colours at 0.00 to 0.99. With height_ 2 this is zero, but the loop then has no pass and
        // nothing is divided.
        const double rows = height_ - 2;
        const int left = std::max(x_ + 1, 0), right = std::min(x_ + width_ - 2, kDisplayWidth - 1);
        // i counts from the top of the shape, so cutting the loop at the display's lower edge
        // leaves the colours of the visible lines unchanged.
        for (int r = y_ + 1, i = 0; r <= y_ + height_ - 2 && r < kDisplayHeight; ++r, ++i)
            if (left <= right)
                gfxLine(left, r, right, r, colours.colourAt(i / rows), 0);
    } else {
        const double columns = width_ - 2;
        const int top = std::max(y_ + 1, 0), bottom = std::min(y_ + height_ - 2, kDisplayHeight - 1);
        for (int c = x_ + 1, i = 0; c <= x_ + width_ - 2 && c < kDisplayWidth; ++c, ++i)
            if (top <= bottom)
                gfxLine(c, top, c, bottom, colours.colourAt(i / columns), 0);
    }
}

// BitmapGauge

int BitmapGauge::setProperty(std::uint16_t id, const void* value)
{
    const std::uint16_t v = gu::u16(value);
    switch (id) {
    case VID_POSX:
        // A value beyond the display is dropped and the former one stays; it is not clamped as in
        // GraphGauge. The limit itself is accepted.
        if (v <= kDisplayWidth)
            x_ = v;
        break;
    case VID_SIZEX:
        if (v <= kDisplayWidth)
            width_ = v;
        break;
    case VID_POSY:
        if (v <= kDisplayHeight)
            y_ = v;
        break;
    case VID_SIZEY:
        if (v <= kDisplayHeight)
            height_ = v;
        break;
    default:
        break;
    }
    return 0;
}

void BitmapGauge::draw()
{
    if (picture_)
        gfxDrawImage(x_, y_, width_, height_, picture_, false, 0);
}

// Shows the picture at once and keeps the pointer, not a copy, for later draw() calls. The caller
// must keep the pixels alive until another picture replaces them or the gauge is no longer drawn.
// Null leaves the present picture in place.
void BitmapGauge::setData(const void* data, std::uint32_t)
{
    if (!data)
        return;
    const auto* picture = static_cast<const std::uint16_t*>(data);
    gfxDrawImage(x_, y_, width_, height_, picture, false, 0);
    // This tests for an earlier picture, so it must come before picture_ is replaced below. The
    // first picture sets drawn_; later ones save the background rectangle instead.
    if (picture_)
        gfxSaveBackgroundRect(x_, y_, width_, height_);
    else
        drawn_ = true;
    picture_ = picture;
}

// XHairGauge

XHairGauge::~XHairGauge() { freeShapes(); }

int XHairGauge::setProperty(std::uint16_t id, const void* value)
{
    // A start and end of an axis set in turn: equal ones are moved one apart, a start above the end
    // reverses the axis.
    const auto setStart = [](double v, double& start, double& end, bool& normal) {
        // The end not being set is the one that moves, because pixelX and pixelY divide by the
        // distance between the two. With the axis at 0 to 50, a start of 50 moves the end to 51. A
        // start of 80 reverses the axis until an end above 80 arrives.
        start = v;
        if (end > v) {
            normal = true;
        } else if (end == v) {
            end = v + 1;
            normal = true;
        } else {
            normal = false;
        }
    };
    const auto setEnd = [](double v, double& start, double& end, bool& normal) {
        end = v;
        if (v > start) {
            normal = true;
        } else if (v == start) {
            start = v - 1;
            normal = true;
        } else {
            normal = false;
        }
    };
    switch (id) {
    case VID_LINE_COLOUR:
        markerColour_ = gu::colour(value);
        break;
    case VID_BK_COLOUR:
        keyColour_ = gu::colour(value);
        break;
    case VID_POSX:
        x_ = gu::i16(value);
        break;
    case VID_POSY:
        y_ = gu::i16(value);
        break;
    case VID_SIZEX:
        width_ = gu::i16(value);
        break;
    case VID_SIZEY:
        height_ = gu::i16(value);
        break;
    case VID_X_AXIS_START:
        setStart(gu::f64(value), xStart_, xEnd_, xNormal_);
        break;
    case VID_X_AXIS_OFFSET:
        setEnd(gu::f64(value), xStart_, xEnd_, xNormal_);
        break;
    case VID_Y_AXIS_START:
        setStart(gu::f64(value), yStart_, yEnd_, yNormal_);
        break;
    case VID_Y_AXIS_OFFSET:
        setEnd(gu::f64(value), yStart_, yEnd_, yNormal_);
        break;
    case VID_SIZE:
        // Half the size, rounded down: 21 gives 10, and the marker reaches 10 pixels to each side
        // of its centre.
        half_ = static_cast<std::int16_t>(gu::u16(value) / 2);
        break;
    case VID_XHAIR_TYPE:
        // Larger codes become 9, which drawMarker handles in its default branch.
        markerType_ = std::min<std::uint8_t>(gu::u8(value), 9);
        break;
    case VID_LINE_WIDTH:
        lineWidth_ = std::clamp<std::uint8_t>(gu::u8(value), 1, 25);
        break;
    case VID_TRANSPARENT:
        transparent_ = gu::u8(value) != 0;
        break;
    default:
        break;
    }
    return 0;
}

void XHairGauge::freeShapes()
{
    for (int i = 0; i < kShapes; ++i) {
        shapeFreeLine(lineShapes_[std::size_t(i)]);
        shapeFreeCircle(circleShapes_[std::size_t(i)]);
        shapeFreePolygon(polygonShapes_[std::size_t(i)]);
    }
    // -1 stands for no shape, so handles already given back are not used again by drawMarker or
    // the destructor.
    lineShapes_.fill(-1);
    circleShapes_.fill(-1);
    polygonShapes_.fill(-1);
}

void XHairGauge::draw()
{
    // The marker takes new slots; those of an earlier draw are given back, and a marker already
    // placed is shown again.
    freeShapes();
    // Starting from empty slots matters after a change of markerType_: going from eight lines to
    // the two of type 6 would otherwise leave six old lines standing.
    drawMarker();
}

void XHairGauge::setData(const void* data, std::uint32_t)
{
    // The picture is drawn once and not remembered, so draw() brings back the marker but not this
    // picture.
    if (data)
        gfxDrawImage(x_, y_, width_, height_, static_cast<const std::uint16_t*>(data), transparent_, keyColour_);
}

// Maps a value to a column, holding values beyond the axis at the nearer edge. With x_ 100, width_
// 200 and an axis from 0 to 50, 10 gives 10 * 200 / 50 + 100 = 140. On the reversed axis from 50
// to 0 it gives 260.
int XHairGauge::pixelX(double v) const
{
    if (xNormal_) {
        if (v < xStart_)
            return x_;
        if (v > xEnd_)
            return x_ + width_;
        return gu::toInt((v - xStart_) * width_ / (xEnd_ - xStart_) + x_);
    }
    if (v < xEnd_)
        return x_ + width_;
    if (v > xStart_)
        return x_;
    return gu::toInt((xStart_ - v) * width_ / (xStart_ - xEnd_) + x_);
}

// Rows grow downwards, so the start of a normal axis lies at the bottom. With y_ 20, height_ 100
// and an axis from 0 to 50, 10 gives 40 * 100 / 50 + 20 = 100; reversed, it gives 40.
int XHairGauge::pixelY(double v) const
{
    if (yNormal_) {
        if (v < yStart_)
            return y_ + height_;
        if (v > yEnd_)
            return y_;
        return gu::toInt((yEnd_ - v) * height_ / (yEnd_ - yStart_) + y_);
    }
    if (v < yEnd_)
        return y_;
    if (v > yStart_)
        return y_ + height_;
    return gu::toInt((v - yEnd_) * height_ / (yStart_ - yEnd_) + y_);
}

void XHairGauge::setValue(double v, std::uint32_t, std::int16_t inputId)
{
    // Position plus size can exceed 16 bits: 30000 + 10000 is held at 32000 instead of turning
    // negative.
    const auto narrow = [](int p) { return static_cast<std::int16_t>(std::clamp(p, -32000, 32000)); };
    if (inputId == kXInput) {
        // receivedX_ lets the first value through even if it equals the initial lastX_.
        if (receivedX_ && v == lastX_)
            return;
        const std::int16_t px = narrow(pixelX(v));
        // A new value that falls on the same pixel is remembered below but causes no redraw.
        if (px != markerX_) {
            markerX_ = px;
            hasX_ = true;
            drawMarker();
        }
        lastX_ = v;
        receivedX_ = true;
    } else if (inputId == kYInput) {
        if (receivedY_ && v == lastY_)
            return;
        const std::int16_t py = narrow(pixelY(v));
        if (py != markerY_) {
            markerY_ = py;
            hasY_ = true;
            drawMarker();
        }
        lastY_ = v;
        receivedY_ = true;
    }
}

void XHairGauge::drawMarker()
{
    // The two coordinates arrive in separate setValue calls, so nothing is placed until both are
    // known.
    if (!hasX_ || !hasY_)
        return;
    const int mx = markerX_, my = markerY_, s = half_, t = half_ / 3;
    const std::uint32_t c = markerColour_;
    const int w = lineWidth_;
    int nextLine = 0;
    const auto line = [&](int x0, int y0, int x1, int y1) {
        // Slots are taken from index 0 in each call, so a moved marker reuses its own lines. The
        // default branch draws eight, so lineShapes_ needs at least eight entries.
        shapeSetLine(lineShapes_[std::size_t(nextLine++)], x0, y0, x1, y1, c, w, true);
    };
    switch (markerType_) {
    case 0: {
        const Point p[4] = { gu::point(mx - s, my - s), gu::point(mx + s, my - s), gu::point(mx + s, my + s),
            gu::point(mx - s, my + s) };
        shapeSetPolygon(polygonShapes_[0], 4, p, c, c, true);
        break;
    }
    case 1:
        shapeSetCircle(circleShapes_[0], mx, my, s, s, c, true);
        break;
    case 2:
        shapeSetCircle(circleShapes_[0], mx, my, w, w, c, false);
        shapeSetCircle(circleShapes_[1], mx, my, s, s, c, false);
        break;
    case 3:
        shapeSetCircle(circleShapes_[0], mx, my, s, s, c, false);
        break;
    case 4:
        line(mx - s, my - s, mx + s, my - s);
        line(mx + s, my - s, mx + s, my + s);
        line(mx + s, my + s, mx - s, my + s);
        line(mx - s, my + s, mx - s, my - s);
        break;
    case 5: {
        // The top point is given twice, first and last, which closes the diamond's outline.
        const Point p[5] = { gu::point(mx, my - s), gu::point(mx + s, my), gu::point(mx, my + s), gu::point(mx - s, my),
            gu::point(mx, my - s) };
        shapeSetPolygon(polygonShapes_[0], 5, p, c, c, false);
        break;
    }
    case 6:
        line(mx, my - s, mx, my + s);
        line(mx - s, my, mx + s, my);
        break;
    case 7:
        // Four arms leave a gap around the centre: with s 10 and t 3 the upper one runs from my -
        // 10 to my - 3.
        line(mx, my - s, mx, my - t);
        line(mx, my + s, mx, my + t);
        line(mx - s, my, mx - t, my);
        line(mx + s, my, mx + t, my);
        break;
    case 8:
        line(mx - s, my - s, mx + s, my + s);
        line(mx - s, my + s, mx + s, my - s);
        break;
    default:
        // Four corner brackets of two lines each, open in the middle of each side.
        line(mx + t, my + s, mx + s, my + s);
        line(mx + s, my + s, mx + s, my + t);
        line(mx + s, my - t, mx + s, my - s);
        line(mx + s, my - s, mx + t, my - s);
        line(mx - t, my - s, mx - s, my - s);
        line(mx - s, my - s, mx - s, my - t);
        line(mx - s, my + t, mx - s, my + s);
        line(mx - s, my + s, mx - t, my + s);
        break;
    }
}

// GraphGauge

int GraphGauge::setProperty(std::uint16_t id, const void* value)
{
    switch (id) {
    case VID_POSX:
        x_ = std::clamp<std::int16_t>(gu::i16(value), 0, kDisplayWidth);
        break;
    case VID_POSY:
        y_ = std::clamp<std::int16_t>(gu::i16(value), 0, kDisplayHeight);
        break;
    case VID_SIZEX:
        // The minimum of 50 also keeps each fifth of the width that scroll() shifts by at 10
        // pixels or more.
        width_ = std::clamp<std::int16_t>(gu::i16(value), 50, kDisplayWidth);
        break;
    case VID_SIZEY:
        height_ = std::clamp<std::int16_t>(gu::i16(value), 50, kDisplayHeight);
        break;
    case VID_BK_COLOUR:
        backColour_ = gu::colour(value);
        break;
    // This must precede the ranges and colours of the traces, since it resets them and their
    // cursors. Each later minimum, maximum or colour goes to the next trace in turn, and surplus
    // ones are dropped. A count out of range leaves the present traces untouched.
    case VID_COUNT: {
        const std::int16_t n = gu::i16(value);
        if (n < 0 || n > kMaxTraces)
            break;
        traceCount_ = n;
        traceMin_.assign(std::size_t(n), 0.0);
        traceMax_.assign(std::size_t(n), 0.0);
        traceColour_.assign(std::size_t(n), 0);
        // -1 marks a trace that has no point yet.
        traceLastX_.assign(std::size_t(n), -1);
        traceLastY_.assign(std::size_t(n), -1);
        nextMin_ = nextMax_ = nextColour_ = 0;
        break;
    }
    case VID_MIN:
        if (nextMin_ < traceMin_.size()) {
            const double v = gu::f64(value);
            traceMin_[nextMin_] = v;
            // Keeps the range from being empty, as setValue divides by it. A fresh trace has 0 for
            // both, so a minimum of 0 sets the maximum to 1 until the real one arrives.
            if (v == traceMax_[nextMin_])
                traceMax_[nextMin_] = v + 1;
            ++nextMin_;
        }
        break;
    case VID_MAX:
        if (nextMax_ < traceMax_.size()) {
            const double v = gu::f64(value);
            traceMax_[nextMax_] = v;
            if (v == traceMin_[nextMax_])
                traceMin_[nextMax_] = v - 1;
            ++nextMax_;
        }
        break;
    case VID_LINE_COLOUR:
        if (nextColour_ < traceColour_.size())
            traceColour_[nextColour_++] = gu::colour(value);
        break;
    case VID_SECONDS_TIME_BASE: {
        const std::uint16_t seconds = gu::u16(value);
        // The span is in milliseconds, the unit setValue's times must share; 0 seconds selects one
        // minute.
        span_ = seconds == 0 ? 60000 : seconds * 1000;
        break;
    }
    default:
        break;
    }
    return 0;
}

// Wipes the pixels alone. The window start and the last points stay, so after draw() the next line
// continues from the earlier point.
void GraphGauge::clear() { gfxRect(x_, y_, x_ + width_ - 1, y_ + height_, backColour_, 1, backColour_); }

void GraphGauge::draw() { clear(); }

void GraphGauge::scroll(std::uint32_t t)
{
    // Finds the smallest number of fifths of the span that brings t back into the window. With a
    // start of 1000, a span of 60000 and t 70000, one fifth suffices, as 70000 < 61000 + 12000.
    // The start becomes 13000, and a width of 200 shifts by 40 pixels.
    int i = 6;
    for (int k = 1; k <= 5; ++k)
        if (t < std::uint64_t(windowStart_) + span_ + (k * std::int64_t(span_)) / 5) {
            i = k;
            break;
        }
    if (i < 5) {
        const int l = i * width_ / 5;
        // The extra row is needed because a point may lie on y_ + height_ itself.
        gfxMoveRect(x_ + l, y_, x_, y_, width_ - l, height_ + 1);
        gfxRect(x_ + width_ - l, y_, x_ + width_ - 1, y_ + height_, backColour_, 1, backColour_);
        windowStart_ += static_cast<std::uint32_t>(i * std::int64_t(span_) / 5);
        // The last points move with the picture, so the next lines join up; those pushed out are
        // held at the left edge.
        for (std::int16_t& last : traceLastX_)
            if (last != -1)
                last = static_cast<std::int16_t>(std::max(last - l, int(x_)));
        return;
    }
    // Four fifths or more past the end, too little of the old picture would remain, so the window
    // starts anew at t. Last points keep their height but move to the left edge.
    clear();
    windowStart_ = t;
    for (std::int16_t& last : traceLastX_)
        if (last != -1)
            last = x_;
}

void GraphGauge::setValue(double v, std::uint32_t t, std::int16_t inputId)
{
    // Input ids count from 1, trace indices from 0.
    if (inputId < 1 || inputId > traceCount_ || std::isnan(v))
        return;
    const std::size_t k = std::size_t(inputId - 1);
    // Zero means that no window has begun. The first value of whichever trace comes first starts
    // the one window they share.
    if (windowStart_ == 0)
        windowStart_ = t;
    v = std::max(v, traceMin_[k]);
    // A point stays inside the graph, also for a trace whose range is upside down or empty.
    const int py = std::clamp(gu::toInt(y_ + height_
                                  - (std::min(traceMax_[k], v) - traceMin_[k]) * height_ / (traceMax_[k] - traceMin_[k])),
        int(y_), y_ + height_);
    // This must come before the column and the last point are read, because scroll() changes
    // windowStart_ and traceLastX_.
    if (std::uint64_t(windowStart_) + span_ < t)
        scroll(t);
    // The product needs 64 bits: a width of 200 times 60000000 ms exceeds 32. With x_ 10 and a
    // span of 60000, 30000 ms gives column 110.
    const std::int64_t elapsed = std::int64_t(width_) * std::int64_t(std::uint32_t(t - windowStart_));
    const int px = std::clamp(gu::toInt(elapsed / double(span_) + x_), int(x_), x_ + width_ - 1);
    std::int16_t& lastX = traceLastX_[k];
    std::int16_t& lastY = traceLastY_[k];
    // One point makes no line, so the first is just recorded as the start of the next.
    if (lastX == -1) {
        lastX = static_cast<std::int16_t>(px);
        lastY = static_cast<std::int16_t>(py);
        return;
    }
    if (px == lastX && py == lastY)
        return;
    gfxLine(lastX, lastY, px, py, traceColour_[k], 0);
    // The extra pixel keeps the box from being empty for an upright or level line.
    gfxInvalidate(std::min<int>(lastX, px), std::min<int>(lastY, py), std::max<int>(lastX, px) + 1,
        std::max<int>(lastY, py) + 1);
    lastX = static_cast<std::int16_t>(px);
    lastY = static_cast<std::int16_t>(py);
}

} // namespace displaysim
