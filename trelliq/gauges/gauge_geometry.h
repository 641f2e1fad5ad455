// Points, sizes and rectangles of gauges and renderers, in whole pixels.
#pragma once

#include <algorithm>
#include <cstdint>

#include "vork/value/colour.h"

using GaugeColour = vork::ColourRgba<std::uint8_t>;

struct GaugePoint
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const GaugePoint&, const GaugePoint&) = default;
};

struct GaugeSize
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const GaugeSize&, const GaugeSize&) = default;
};

struct GaugeRect
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    GaugePoint topLeft() const { return { x, y }; }
    GaugeSize size() const { return { width, height }; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    /// Inclusive of the left and top edge, exclusive of the right and bottom.
    bool contains(GaugePoint p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    /// The other rectangle lies wholly inside this one.
    bool contains(const GaugeRect& r) const
    {
        return r.x >= x && r.y >= y && r.x + r.width <= x + width && r.y + r.height <= y + height;
    }
    bool intersects(const GaugeRect& r) const
    {
        return !isEmpty() && !r.isEmpty() && r.x < x + width && x < r.x + r.width && r.y < y + height
            && y < r.y + r.height;
    }
    /// The smallest rectangle holding both; an empty side gives the other.
    GaugeRect united(const GaugeRect& r) const
    {
        if (isEmpty())
            return r;
        if (r.isEmpty())
            return *this;
        const std::int32_t left = std::min(x, r.x);
        const std::int32_t top = std::min(y, r.y);
        const std::int32_t right = std::max(x + width, r.x + r.width);
        const std::int32_t bottom = std::max(y + height, r.y + r.height);
        return { left, top, right - left, bottom - top };
    }
    friend bool operator==(const GaugeRect&, const GaugeRect&) = default;
};
