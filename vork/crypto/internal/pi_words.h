// The fractional hexadecimal digits of pi, the cipher's initial table.
#pragma once

#include <cstdint>

namespace vork::detail {

/// P-array (18 words), then the four S-boxes (256 words each).
extern const std::uint32_t piWords[18 + 4 * 256];

} // namespace vork::detail
