// The trust check of a downloaded installer. This platform has no code signatures: an installer is
// trusted when its SHA-256 digest equals the one the update feed gave. The verdict is reported with
// the result codes and texts of a signature check.
#pragma once

#include "vork/base/string.h"

#include <cstdint>

namespace vork {

/// 0 when the file is trusted, else a failure code (an HRESULT), with the thread's last error that
/// some codes consult.
struct TrustVerdict
{
    std::uint32_t result = 0;
    std::uint32_t lastError = 0;
};

inline constexpr std::uint32_t TRUST_E_SUBJECT_FORM_UNKNOWN = 0x800B0003;
inline constexpr std::uint32_t TRUST_E_PROVIDER_UNKNOWN = 0x800B0001;
inline constexpr std::uint32_t TRUST_E_SUBJECT_NOT_TRUSTED = 0x800B0004;
inline constexpr std::uint32_t TRUST_E_NOSIGNATURE = 0x800B0100;
inline constexpr std::uint32_t TRUST_E_EXPLICIT_DISTRUST = 0x800B0111;
inline constexpr std::uint32_t TRUST_E_BAD_DIGEST = 0x80096010;
inline constexpr std::uint32_t CRYPT_E_SECURITY_SETTINGS = 0x80092026;

/// Compares the file's SHA-256 digest with `sha256` (hexadecimal, either case): equal gives 0, a
/// different digest TRUST_E_BAD_DIGEST, a file that cannot be read the HRESULT of its error. Never
/// throws.
TrustVerdict checkInstallerDigest(const String& path, const String& sha256);

/// The result table: true for a result of 0; otherwise false with the translated text of the result
/// in `error`.
bool verifyInstallerTrust(const TrustVerdict& verdict, String& error);

/// checkInstallerDigest, then the result table.
bool verifyInstallerTrust(const String& path, const String& sha256, String& error);

/// A code as the table's last row shows it: upper-case hexadecimal without prefix, 2, 4 or 8 digits
/// by size, 16 (eight zeros first) when the top bit is set.
String trustCodeText(std::uint32_t code);

} // namespace vork
