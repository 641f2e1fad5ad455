// The output rate codes of the setup (transmit messages, logging and outputs) and their texts.
#pragma once

#include <cstdint>

#include "vork/base/string.h"

/// "1kHz" for 0 up to "5m" for 16; "-" for any other code. Not translated.
vork::String rateCodeText(std::uint32_t code);
