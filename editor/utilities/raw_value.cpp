#include "editor/utilities/raw_value.h"

#include <bit>
#include <cmath>
#include <limits>

namespace editor {

double RoundToDecimals(double value, int digits)
{
    const double scale = digits == 2 ? 100.0 : std::pow(10.0, digits);
    const double product = value * scale;
    const double rounded = product >= 0 ? std::floor(product + 0.5) : std::ceil(product - 0.5);
    return rounded / scale;
}

double PhysicalToRawValue(double value, double factor, double offset, bool convert)
{
    return convert ? (value - offset) / factor : value;
}

std::uint32_t PhysicalToRawBits(double value, double factor, double offset, bool convert, int valueType)
{
    if (convert)
        value = RoundToDecimals((value - offset) / factor, 0);
    switch (valueType) {
    case 1:
    case 5: {
        const double whole = std::trunc(value);
        if (!(whole >= -9.2e18 && whole <= 9.2e18))
            return 0;
        return static_cast<std::uint32_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(whole)));
    }
    case 2: {
        // A double beyond the single range rounds to infinity, as the hardware conversion does.
        float single = std::numeric_limits<float>::infinity();
        if (std::isnan(value) || std::fabs(value) <= std::numeric_limits<float>::max())
            single = static_cast<float>(value);
        else if (value < 0)
            single = -single;
        return std::bit_cast<std::uint32_t>(single);
    }
    case 3:
        return static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(value));
    default: {
        const double whole = std::trunc(value);
        if (!(whole >= -2147483648.0 && whole <= 2147483647.0))
            return 0x80000000u;
        return static_cast<std::uint32_t>(static_cast<std::int32_t>(whole));
    }
    }
}

} // namespace editor
