// Byte counts as the program shows them.
#pragma once

#include <cstdint>

#include "vork/base/string.h"

/// A byte count as "%0 B", "%0 KiB", "%0 MiB", "%0 GiB" or "%0 TiB" (two decimals above bytes).
vork::String formatByteSize(std::uint64_t bytes);
