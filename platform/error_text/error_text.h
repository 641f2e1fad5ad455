// Texts of the Win32 error numbers the program shows, and a per-thread last error code.
#pragma once

#include <cstdint>
#include <string>

namespace platform::error_text {

/// The system text of a Win32 error code, ending in "\r\n", or empty when the code has no text.
/// Codes with bit 29 set made by fromErrno carry the C library's text of that errno.
std::wstring systemText(std::uint32_t code);

/// The Win32 error code closest to a POSIX errno value; unknown values become 0x20000000 | errno.
std::uint32_t fromErrno(int errnoValue);

/// The calling thread's last error code (0 until set).
std::uint32_t lastError();

/// Sets the calling thread's last error code.
void setLastError(std::uint32_t code);

} // namespace platform::error_text
