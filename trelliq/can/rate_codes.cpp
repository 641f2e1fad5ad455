/*
 * Looks the text up by index after a bounds check: 3 gives "100Hz", 17 gives "-".
 */
#include "trelliq/can/rate_codes.h"

#include <array>

vork::String rateCodeText(std::uint32_t code)
{
    static constexpr std::array<const char*, 17> texts = { "1kHz", "500Hz", "200Hz", "100Hz", "50Hz", "20Hz",
        "10Hz", "5Hz", "2Hz", "1Hz", "2s", "5s", "10s", "30s", "1m", "2m", "5m" };
    return code < texts.size() ? vork::String(texts[code]) : vork::String("-");
}
