// Helpers the gauge classes share: reading a setting from its stored bytes, safe conversions of
// computed positions to pixels, and the fonts of the setup image.
#pragma once

#include "displaysim/graphics.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace displaysim::gauge_util {

inline std::uint8_t u8(const void* value) { return *static_cast<const std::uint8_t*>(value); }

template <class T>
T read(const void* value)
{
    T result;
    std::memcpy(&result, value, sizeof(T));
    return result;
}

inline std::uint16_t u16(const void* value) { return read<std::uint16_t>(value); }
inline std::int16_t i16(const void* value) { return read<std::int16_t>(value); }
inline std::uint32_t u32(const void* value) { return read<std::uint32_t>(value); }
inline std::int32_t i32(const void* value) { return read<std::int32_t>(value); }
inline double f64(const void* value) { return read<double>(value); }
inline const char* text(const void* value) { return static_cast<const char*>(value); }
/// An RGB565 setting as 0xRRGGBB.
inline std::uint32_t colour(const void* value) { return rgb565To888(u16(value)); }

/// Truncation toward zero that saturates instead of overflowing; NaN gives 0.
inline int toInt(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

inline std::int64_t toInt64(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 9.2e18)
        return std::numeric_limits<std::int64_t>::max();
    if (v <= -9.2e18)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}

/// A polygon corner; coordinates far outside the display are pulled in to stay representable.
inline Point point(int x, int y)
{
    const auto clip = [](int v) { return static_cast<std::int16_t>(v < -32000 ? -32000 : v > 32000 ? 32000 : v); };
    return { clip(x), clip(y) };
}

/// The font of the setup image at offset, or null.
const BitmapFont* fontAt(std::uint32_t offset);

/// Asks every gauge to repaint what stands on the rectangle (nothing while no screen manager exists).
void broadcastRedrawArea(int left, int top, int right, int bottom, std::uint32_t colour);

} // namespace displaysim::gauge_util
