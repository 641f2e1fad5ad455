// Bar gauges and the bar tachometer: frames, scale ticks, segment shapes and the update rules.
#include "displaysim/bar_gauges.h"

#include "displaysim/graphics.h"
#include "displaysim/internal/gauge_util.h"

#include "setupvocab/vocabulary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <new>

namespace displaysim {

namespace gu = gauge_util;

namespace {

double clampValue(double v, double low, double high) { return v < low ? low : v > high ? high : v; }

std::int16_t narrow(std::int64_t v) { return static_cast<std::int16_t>(std::clamp<std::int64_t>(v, -32000, 32000)); }

void polygon(std::initializer_list<Point> points, std::uint32_t outline, std::uint32_t fill)
{
    gfxPolygon(static_cast<int>(points.size()), points.begin(), outline, 1, fill, false);
}

} // namespace

// Bar

Bar::Bar(std::int16_t screen, std::int16_t typeCode)
    : Gauge(screen, typeCode)
{
}

int Bar::setProperty(std::uint16_t id, const void* value)
{
    switch (id) {
    case VID_LINE_COLOUR:
        lineColour_ = gu::colour(value);
        break;
    case VID_BK_COLOUR:
        backColour_ = gu::colour(value);
        break;
    case VID_FILL_COLOUR:
        fillColour_ = gu::colour(value);
        break;
    case VID_MIN: {
        const double v = gu::f64(value);
        minimum_ = v;
        if (v >= maximum_)
            maximum_ = v + step_;
        centre_ = (maximum_ - minimum_) * 0.5 + minimum_;
        break;
    }
    case VID_MAX: {
        const double v = gu::f64(value);
        maximum_ = v;
        if (v <= minimum_)
            minimum_ = v - step_;
        centre_ = (maximum_ - minimum_) * 0.5 + minimum_;
        break;
    }
    case VID_GRATICULE_SIZE: {
        const double v = gu::f64(value);
        if (v > 0)
            step_ = v;
        break;
    }
    case VID_SIZEX: {
        const std::int16_t w = gu::i16(value);
        if (w >= 10 && x_ + w <= kDisplayWidth)
            width_ = w;
        break;
    }
    case VID_SIZEY: {
        const std::int16_t h = gu::i16(value);
        if (h >= 10 && y_ + h <= kDisplayHeight)
            height_ = h;
        break;
    }
    case VID_POSX: {
        const std::int16_t x = gu::i16(value);
        if (x >= 0 && x <= kDisplayWidth)
            x_ = x;
        break;
    }
    case VID_POSY: {
        const std::int16_t y = gu::i16(value);
        if (y >= 0 && y <= kDisplayHeight - height_)
            y_ = y;
        break;
    }
    case VID_GAUGE_NO_FILL:
        noFill_ = gu::u8(value) != 0;
        break;
    case VID_BOOL:
        fromCentre_ = gu::u8(value) != 0;
        break;
    case VID_SEPARATOR:
        separators_ = gu::u8(value) != 0;
        break;
    case VID_SQUARE_TACHO:
        squareStart_ = gu::u8(value) != 0;
        break;
    default:
        break;
    }
    return 0;
}

int Bar::segmentOf(double value) const
{
    return std::clamp(gu::toInt((value - minimum_) / step_), 0, kMaxSegments);
}

void Bar::paintRange(int from, int to, std::uint32_t colour)
{
    from = std::max(from, 0);
    to = std::min(to, kMaxSegments);
    for (int i = from; i < to; ++i)
        paintSegment(i, colour);
}

template <class F>
void Bar::forEachTick(F tick) const
{
    for (int k = 1; k <= kMaxSegments; ++k) {
        const double v = minimum_ + k * step_;
        if (!(v < maximum_))
            break;
        tick(v);
    }
}

void Bar::setValue(double value, std::uint32_t, std::int16_t) { fillTo(value); }

void Bar::fillTo(double v)
{
    if (!drawn_ || std::isnan(v))
        return;
    const double a = hasLast_ ? lastValue_ : minimum_;
    if (v == a)
        return;
    v = clampValue(v, minimum_, maximum_);
    if (v > a)
        paintRange(segmentOf(a), segmentOf(v), fillColour_);
    else if (v < a)
        paintRange(segmentOf(v), segmentOf(a), backColour_);
    lastValue_ = v;
    hasLast_ = true;
}

// VTBar

void VTBar::draw()
{
    polygon({ gu::point(x_, y_ + height_), gu::point(x_, y_), gu::point(x_ + width_, y_) }, lineColour_, backColour_);
    if (step_ != 0 && separators_)
        forEachTick([this](double v) {
            const double f = (v - minimum_) / range();
            const int r = gu::toInt(height_ + y_ - height_ * f);
            gfxLine(x_, r, gu::toInt(width_ * f) + x_ + 1, r, lineColour_, 0);
        });
    drawn_ = true;
    hasLast_ = false;
}

void VTBar::paintSegment(int i, std::uint32_t colour)
{
    const int e = inset();
    const double r = range();
    const int yb = gu::toInt(height_ + y_ - height_ * i * step_ / r);
    const int yt = gu::toInt(height_ + y_ - height_ * (i + 1) * step_ / r);
    Point p1 = gu::point(x_ + e, yb);
    const Point p2 = gu::point(x_ + e, yt);
    const Point p3 = gu::point(gu::toInt((i + 1) * step_ * width_ / r + x_ - e), yt);
    const Point p4 = gu::point(gu::toInt(i * step_ * width_ / r + x_ - e), yb);
    if (!separators_ && i == 0)
        p1.y = narrow(yb - 3);
    if (p1.x == p4.x)
        polygon({ p1, p2, p3 }, outlineFor(colour), colour);
    else
        polygon({ p1, p2, p3, p4 }, outlineFor(colour), colour);
}

// HTBar

void HTBar::draw()
{
    polygon({ gu::point(x_, y_ + height_), gu::point(x_ + width_, y_), gu::point(x_ + width_, y_ + height_) },
        lineColour_, backColour_);
    forEachTick([this](double v) {
        const double f = (v - minimum_) / range();
        const int u = gu::toInt(width_ * f + x_);
        gfxLine(u, y_ + height_, u, gu::toInt(y_ + height_ + 1 - height_ * f), lineColour_, 0);
    });
    drawn_ = true;
    hasLast_ = false;
}

void HTBar::paintSegment(int i, std::uint32_t colour)
{
    const int e = inset();
    const double r = range();
    int m = gu::toInt(i * width_ * step_ / r + x_);
    const int l = gu::toInt(width_ * (i + 1) * step_ / r + x_) - e;
    const int t = y_ + height_ - e;
    const int rightY = gu::toInt(height_ + y_ - height_ * (i + 1) * step_ / r) + 2 * e;
    int leftY = 2 * e + gu::toInt(height_ + y_ - height_ * i * step_ / r);
    if (!separators_ && i == 0) {
        m += 3;
        leftY = t;
    }
    polygon({ gu::point(m, t), gu::point(l, t), gu::point(l, rightY), gu::point(m, leftY) }, outlineFor(colour),
        colour);
}

// Straight bars

void StraightBar::setValue(double v, std::uint32_t, std::int16_t)
{
    if (!drawn_ || std::isnan(v))
        return;
    if (noFill_) {
        v = clampValue(v, minimum_, maximum_);
        if (hasLast_ && v == lastValue_)
            return;
        if (hasLast_)
            drawMarker(lastValue_);
        drawMarker(v);
        lastValue_ = v;
        hasLast_ = true;
        return;
    }
    if (fromCentre_) {
        centreTo(v);
        return;
    }
    fillTo(v);
}

void StraightBar::paintCentreRange(int from, int to, std::uint32_t colour)
{
    from = std::max(from, 0);
    to = std::min(to, kMaxSegments);
    for (int i = from; i < to; ++i)
        paintCentreSegment(i, colour);
}

void StraightBar::centreTo(double v)
{
    double a = hasLast_ ? lastValue_ : centre_;
    v = clampValue(v, minimum_, maximum_);
    if (v == a)
        return;
    if (v > centre_) {
        if (a < centre_) {
            paintCentreRange(segmentOf(a), segmentOf(centre_) + 1, backColour_);
            a = centre_;
        }
        const int i = segmentOf(a), j = segmentOf(v);
        if (v > a)
            paintCentreRange(i, j, fillColour_);
        else if (v < a)
            paintCentreRange(j, i, backColour_);
    } else {
        if (a > centre_) {
            paintCentreRange(segmentOf(centre_), segmentOf(a), backColour_);
            a = centre_;
        }
        const int i = segmentOf(a), j = segmentOf(v);
        if (v > a)
            paintCentreRange(i, j, backColour_);
        else if (v < a)
            paintCentreRange(j, i, fillColour_);
    }
    lastValue_ = v;
    hasLast_ = true;
}

// VSBar

void VSBar::draw()
{
    const int k = fromCentre_ || squareStart_ ? y_ + height_
                                              : gu::toInt(height_ + y_ - height_ * 0.5 * step_ / range());
    polygon({ gu::point(x_, y_ + height_), gu::point(x_, y_), gu::point(x_ + width_, y_), gu::point(x_ + width_, k),
                gu::point(x_ + width_ / 2, y_ + height_) },
        lineColour_, backColour_);
    forEachTick([this](double v) {
        const int u = gu::toInt(height_ + y_ - (v - minimum_) / range() * height_);
        gfxLine(x_, u, x_ + width_, u, lineColour_, 0);
    });
    drawn_ = true;
    hasLast_ = false;
}

void VSBar::paintSegment(int i, std::uint32_t colour)
{
    const int e = inset();
    const double r = range();
    if (i > 0 || squareStart_) {
        gfxRect(x_ + e, gu::toInt(height_ + y_ - (i + 1) * step_ * height_ / r + e), x_ + width_ - e,
            gu::toInt(height_ + y_ - i * step_ * height_ / r), outlineFor(colour), 1, colour);
        return;
    }
    const int b = y_ + height_ - e;
    const int s = gu::toInt(step_ * height_ / r);
    const int s2 = gu::toInt(step_ * height_ / (2 * r));
    polygon({ gu::point(x_ + e, b), gu::point(x_ + e, b - s), gu::point(x_ + width_ - e, b - s),
                gu::point(x_ + width_ - e, b - s2), gu::point(x_ + width_ / 2, b) },
        outlineFor(colour), colour);
}

void VSBar::paintCentreSegment(int i, std::uint32_t colour)
{
    const int e = inset();
    const int c = i == 0 && !separators_ ? 1 : 0;
    const double r = range();
    gfxRect(x_ + e, gu::toInt(y_ + height_ - height_ * (i + 1) * step_ / r) + e, x_ + width_ - e,
        gu::toInt(y_ + height_ - i * height_ * step_ / r) - c, outlineFor(colour), 1, colour);
}

void VSBar::drawMarker(double v)
{
    const int o = gu::toInt(std::fabs(std::trunc((v - minimum_) * height_ / (minimum_ - maximum_))));
    const int ym = y_ + height_ - o;
    const Point p[4] = { gu::point(x_ + width_ + 3, ym - 2), gu::point(x_ + width_ + 3, ym + 2),
        gu::point(x_ - 3, ym + 2), gu::point(x_ - 3, ym - 2) };
    gfxPolygon(4, p, markerColour(), 1, markerColour(), true);
}

// HSBar

void HSBar::draw()
{
    const int k = fromCentre_ || squareStart_ ? x_ : gu::toInt(width_ * 0.5 * step_ / range() + x_);
    polygon({ gu::point(x_, y_ + height_), gu::point(x_ + width_, y_ + height_), gu::point(x_ + width_, y_),
                gu::point(k, y_), gu::point(x_, y_ + height_ / 2) },
        lineColour_, backColour_);
    forEachTick([this](double v) {
        const int u = gu::toInt((v - minimum_) / range() * width_ + x_);
        gfxLine(u, y_, u, y_ + height_, lineColour_, 0);
    });
    drawn_ = true;
    hasLast_ = false;
}

void HSBar::paintSegment(int i, std::uint32_t colour)
{
    const int e = inset();
    const double r = range();
    if (i > 0 || squareStart_) {
        gfxRect(gu::toInt(i * width_ * step_ / r + x_), y_ + e, gu::toInt(width_ * (i + 1) * step_ / r + x_ - e),
            y_ + height_ - e, outlineFor(colour), 1, colour);
        return;
    }
    const int d = gu::toInt(width_ * step_ / r + x_);
    polygon({ gu::point(x_ + e, y_ + height_ - e), gu::point(d, y_ + height_ - e), gu::point(d, y_ + e),
                gu::point(e + (x_ + e + d) / 2, y_ + e), gu::point(x_ + e, y_ + e + height_ / 2) },
        outlineFor(colour), colour);
}

void HSBar::paintCentreSegment(int i, std::uint32_t colour)
{
    const int e = inset();
    const int c = i == 0 && !separators_ ? 1 : 0;
    const double r = range();
    gfxRect(gu::toInt(x_ + i * width_ * step_ / r) + c, y_ + e, gu::toInt(width_ * (i + 1) * step_ / r + x_) - e,
        y_ + height_ - e, outlineFor(colour), 1, colour);
}

void HSBar::drawMarker(double v)
{
    const int o = gu::toInt(std::fabs(std::trunc((v - minimum_) * width_ / (minimum_ - maximum_))));
    const int xm = x_ + o;
    const Point p[4] = { gu::point(xm - 2, y_ + height_ + 3), gu::point(xm + 2, y_ + height_ + 3),
        gu::point(xm + 2, y_ - 3), gu::point(xm - 2, y_ - 3) };
    gfxPolygon(4, p, markerColour(), 1, markerColour(), true);
}

// BarTacho

BarTacho::BarTacho(std::int16_t screen, std::int16_t typeCode)
    : Bar(screen, typeCode)
{
}

int BarTacho::setProperty(std::uint16_t id, const void* value)
{
    switch (id) {
    case VID_FORMAT:
        formatter_.parse(gu::text(value));
        break;
    case VID_GRTCL_LABEL_FREQ:
        labelEvery_ = gu::u16(value);
        break;
    case VID_TEXT_COLOUR:
        labelColour_ = gu::colour(value);
        break;
    case VID_DIVISOR:
        divisor_ = gu::i32(value);
        break;
    case VID_FONT_ADDR:
        font_ = gu::fontAt(gu::u32(value));
        break;
    case VID_FONT_SIZE:
        fontSize_ = gu::u16(value);
        break;
    case VID_BOOL:
        upperActive_ = gu::u8(value) != 0;
        break;
    case VID_LIMITER_START:
        upperLimit_ = gu::f64(value);
        if (flashStart_ == -1.0)
            flashStart_ = upperLimit_;
        break;
    case VID_WARNING_COLOUR:
        warningColour_ = gu::colour(value);
        break;
    case VID_LOWER_LIMIT_ACTIVE:
        lowerActive_ = gu::u8(value) != 0;
        break;
    case VID_LOWER_LIMIT_END:
        lowerLimit_ = gu::f64(value);
        break;
    case VID_SCREEN_COLOUR:
        lowerColour_ = gu::colour(value);
        break;
    case VID_FLASH_BELOW_LOWER:
        flashBelowLower_ = gu::u8(value) != 0;
        break;
    case VID_FLASH_ABOVE_UPPER:
        flashAboveUpper_ = gu::u8(value) != 0;
        break;
    case VID_FLASH_ALL:
        flashAll_ = gu::u8(value) != 0;
        break;
    case VID_FLASH_ALL_START:
        flashStart_ = gu::f64(value);
        break;
    case VID_DURATION:
        flashPeriod_ = gu::f64(value);
        break;
    case VID_SMOOTH:
        smooth_ = gu::u8(value) != 0;
        break;
    default:
        return Bar::setProperty(id, value);
    }
    return 0;
}

int BarTacho::fontHeight() const
{
    // Without a font of its own the tacho measures and labels with the built-in 8 x 14 font.
    return font_ ? fontLineHeight(font_) : 14;
}

int BarTacho::indexOf(double value) const { return gu::toInt((value - minimum_) / segmentStep_); }

void BarTacho::computeGeometry()
{
    double c = range() / step_;
    double factor = 1.0;
    // Halved while the halved count still exceeds 100: a scale of 1000 steps has 125 segments.
    while (c > 200 && std::isfinite(c)) {
        c *= 0.5;
        factor *= 2.0;
    }
    if (segX_.empty()) {
        segmentCount_ = std::isfinite(c) ? std::clamp(gu::toInt(c), 0, 200) : 0;
        segmentStep_ = step_ * factor;
    }
    if (upperActive_)
        upperSegment_ = indexOf(upperLimit_);
    if (lowerActive_)
        lowerSegment_ = indexOf(lowerLimit_);
    if (!segX_.empty())
        return;
    const int n = segmentCount_;
    try {
        segX_.assign(std::size_t(n) + 1, 0);
        segBottom_.assign(std::size_t(n) + 1, 0);
        segHeight_.assign(std::size_t(n) + 1, 0);
    } catch (const std::bad_alloc&) {
        segX_.clear();
        segBottom_.clear();
        segHeight_.clear();
        segmentCount_ = 0;
        return;
    }
    const double g = 2.0 * width_ / (3.0 * c * (c - 1));
    const double k = 6.0 * height_ / (5.0 * c * (c - 1));
    const int fh = fontHeight();
    for (int i = 0; i <= n; ++i) {
        segX_[std::size_t(i)] = narrow(std::int64_t(x_) + gu::toInt((i - 1) * (i * g) * 0.5 + (c - 1) * (i * g)));
        int rise;
        if (squareStart_)
            rise = labelEvery_ != 0 ? fh + 5 : 0;
        else
            rise = gu::toInt(3 * height_ / 5 - 0.5 * (c - i) * (c - i - 1) * k);
        segBottom_[std::size_t(i)] = narrow(std::int64_t(y_) + height_ - rise);
        int h;
        if (squareStart_)
            h = labelEvery_ != 0 ? height_ - fh - 5 : height_;
        else
            h = gu::toInt(std::round(i / c * (4 * height_ / 25.0) + 6 * height_ / 25.0));
        segHeight_[std::size_t(i)] = narrow(h);
    }
}

void BarTacho::segmentShape(int i, int e, std::uint32_t outline, std::uint32_t fill)
{
    if (i < 0 || i >= segmentCount_)
        return;
    const auto at = [](const std::vector<std::int16_t>& v, int j) { return int(v[std::size_t(j)]); };
    const int xl = at(segX_, i) + e, xr = at(segX_, i + 1) - e;
    if (smooth_ && !squareStart_) {
        polygon({ gu::point(xl, at(segBottom_, i) - 1), gu::point(xl, at(segBottom_, i) - at(segHeight_, i) + 1),
                    gu::point(xr, at(segBottom_, i + 1) - at(segHeight_, i + 1) + 1),
                    gu::point(xr, at(segBottom_, i + 1) - 1) },
            outline, fill);
        return;
    }
    gfxRect(xl, at(segBottom_, i) - 1, xr, at(segBottom_, i + 1) - at(segHeight_, i + 1) + 1, outline, 1, fill);
}

void BarTacho::paintSegment(int i, std::uint32_t colour)
{
    if (i < 0 || i >= segmentCount_)
        return;
    const int e = separators_ || i == 0 || i == segmentCount_ - 1 ? 1 : 0;
    segmentShape(i, e, colour, colour);
}

void BarTacho::drawEmpty()
{
    const int n = segmentCount_;
    for (int i = 0; i < n; ++i)
        segmentShape(i, 0, separators_ ? lineColour_ : backColour_, backColour_);
    if (separators_ || n == 0)
        return;
    if (squareStart_) {
        gfxRect(x_, y_, x_ + width_, y_ + segHeight_[0], lineColour_, 1, backColour_);
        return;
    }
    const auto X = [this](int j) { return int(segX_[std::size_t(j)]); };
    const auto B = [this](int j) { return int(segBottom_[std::size_t(j)]); };
    const auto T = [this](int j) { return int(segBottom_[std::size_t(j)]) - segHeight_[std::size_t(j)]; };
    gfxLine(X(0), B(0), X(0), T(0), lineColour_, 0);
    gfxLine(X(n), B(n), X(n), T(n), lineColour_, 0);
    for (int i = 0; i < n; ++i) {
        if (smooth_) {
            gfxLine(X(i), B(i), X(i + 1), B(i + 1), lineColour_, 0);
            gfxLine(X(i), T(i), X(i + 1), T(i + 1), lineColour_, 0);
            continue;
        }
        if (i == 0)
            gfxLine(X(0) + 1, y_ + height_ - 1, X(1), y_ + height_ - 1, lineColour_, 0);
        else
            gfxLine(X(i), B(i), X(i + 1), B(i), lineColour_, 0);
        gfxLine(X(i + 1) + 1, B(i), X(i + 1) + 1, B(i + 1), lineColour_, 0);
        gfxLine(X(i) - 1, T(i), X(i) - 1, T(i + 1), lineColour_, 0);
        gfxLine(X(i) - 1, T(i + 1), X(i + 1) - 1, T(i + 1), lineColour_, 0);
    }
}

void BarTacho::draw()
{
    computeGeometry();
    drawEmpty();
    const int n = segmentCount_;
    if (labelEvery_ != 0 && !segX_.empty()) {
        for (int i = 0; i <= n; i += labelEvery_) {
            const int xi = segX_[std::size_t(i)];
            const int yb = segBottom_[std::size_t(i == 0 ? 0 : i - 1)];
            gfxLine(xi, yb, xi, yb + 5, lineColour_, 0);
            if (divisor_ == 0)
                continue;
            char text[FormatLabel::kTextSize] = "";
            formatter_.formatNumber(text, (i * segmentStep_ + minimum_) / divisor_);
            if (font_)
                drawText(0, font_, xi - fontTextWidth(text, font_) / 2, yb + 7, text, labelColour_);
            else
                gfxText8x14(text, xi - 4 * static_cast<int>(std::strlen(text)), yb + 7, labelColour_);
        }
    }
    drawn_ = true;
    hasLast_ = false;
    gfxInvalidate(x_, y_, x_ + width_, y_ + height_);
}

void BarTacho::setValue(double v, std::uint32_t timeMs, std::int16_t)
{
    if (std::isnan(v))
        return;
    const bool belowLower = flashBelowLower_ && v <= lowerLimit_;
    const bool aboveUpper = flashAboveUpper_ && v > upperLimit_;
    const bool overAll = flashAll_ && v >= flashStart_;
    std::uint32_t lowerColour = lowerColour_, normalColour = fillColour_;
    if (belowLower || aboveUpper || overAll) {
        const std::uint32_t d = timeMs - flashToggle_;
        if (d > flashPeriod_) {
            if (d > 2 * flashPeriod_)
                flashToggle_ = timeMs;
            else
                v = overAll || belowLower ? minimum_ : upperLimit_;
        }
        flashing_ = true;
        if (flashAll_ && v >= flashStart_)
            lowerColour = normalColour = warningColour_;
    } else if (flashing_) {
        if (drawn_)
            paintRange(0, segmentCount_, backColour_);
        lastValue_ = minimum_;
        flashing_ = false;
    }
    if (!drawn_)
        return;
    const double a = hasLast_ ? lastValue_ : minimum_;
    if (v == a)
        return;
    if (v < a) {
        v = std::max(v, minimum_);
        paintRange(indexOf(v), std::min(indexOf(a), lastSegment()) + 1, backColour_);
    } else {
        v = std::min(v, maximum_);
        int from = indexOf(a);
        const int to = indexOf(v);
        if (lowerActive_ && from < lowerSegment_) {
            paintRange(from, std::min(to, lowerSegment_), lowerColour);
            from = lowerSegment_;
        }
        if (upperActive_ && to >= upperSegment_) {
            if (from < upperSegment_)
                paintRange(from, upperSegment_, normalColour);
            from = std::max(from, upperSegment_);
            paintRange(from, to, warningColour_);
        } else {
            paintRange(from, to, normalColour);
        }
    }
    lastValue_ = v;
    hasLast_ = true;
}

} // namespace displaysim
