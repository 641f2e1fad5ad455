// Digests of whole files read through memory-mapped views of 64 MiB.
#pragma once

#include <array>
#include <cstdint>

#include "vork/base/string.h"

namespace vork {

/// The SHA-256 digest of the file, in standard byte order. Opening errors of the mapping propagate
/// unchanged (vork::WinApiException); a view that cannot be mapped throws vork::EReadError "FileHash:
/// failed to map memory from file", a page that cannot be read (the file shrank, its volume went away)
/// vork::EReadError "Mapped memory access violation.".
std::array<std::uint8_t, 32> fileSha256(const String& path);
/// The SHA-1 digest of the file, in standard byte order; fails as fileSha256.
std::array<std::uint8_t, 20> fileSha1(const String& path);

} // namespace vork
