// DataMgr: the logged-value table behind gauge type code 21.
#include "displaysim/data_mgr.h"

#include <cmath>

namespace displaysim {

std::uint16_t truncatedLow16(double value)
{
    if (!std::isfinite(value))
        return 0;
    // The remainder is taken before the cast, so huge values still fit an int32. 70000.9 gives
    // 4464, and -1.5 gives 0xFFFF.
    const double whole = std::fmod(std::trunc(value), 65536.0);
    const auto low = static_cast<std::int32_t>(whole);
    return static_cast<std::uint16_t>(low);
}

DataMgr::DataMgr()
    : LoggerGauge(0, 0)
{
}

void DataMgr::setValue(double value, std::uint32_t, std::int16_t role)
{
    const auto code = static_cast<std::uint16_t>(role);
    // Roles with another high byte are ignored; 0x0305 fills entry 5.
    if ((code >> 8) == 3)
        logged[code & 0xFF] = truncatedLow16(value);
}

} // namespace displaysim
