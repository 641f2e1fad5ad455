/*
 * Decides whether an installer file may be run by hashing it and comparing the result with the
 * expected digest, then turns the outcome into a yes or a translated message. The comparison
 * yields a TrustVerdict, which one overload of verifyInstallerTrust maps to text; the other
 * overload chains both steps. Errors thrown while the file is hashed become codes in the verdict
 * and reach the caller through the same table. No state is kept between calls.
 */
#include "vork/update/installer_trust.h"

#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/crypto/file_digest.h"

#include <cstdio>

namespace vork {
namespace {

constexpr std::uint32_t E_FAIL = 0x80004005;

std::string lowerHex(const std::array<std::uint8_t, 32>& digest)
{
    std::string out;
    // Two hex digits and the terminating null.
    char pair[3];
    for (std::uint8_t b : digest) {
        std::snprintf(pair, sizeof pair, "%02x", b);
        out += pair;
    }
    return out;
}

std::string lowered(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Puts the low 16 bits of a Win32 error under 0x80070000: 2, file not found, becomes 0x80070002.
// Codes with the top bit set are taken as HRESULTs already.
std::uint32_t hresultFromWin32(std::uint32_t code)
{
    return code == 0 || (code & 0x80000000u) ? code : 0x80070000u | (code & 0xFFFFu);
}

} // namespace

TrustVerdict checkInstallerDigest(const String& path, const String& sha256)
{
    try {
        const std::string actual = lowerHex(fileSha256(path));
        if (actual == lowered(toNarrow(sha256)))
            return {};
        return { TRUST_E_BAD_DIGEST, 0 };
    } catch (const WinApiException& e) {
        return { hresultFromWin32(e.code()), 0 };
    } catch (...) {
        return { E_FAIL, 0 };
    }
}

String trustCodeText(std::uint32_t code)
{
    char text[24];
    // Must be tested first: the last branch would take these codes too and print 8 digits instead
    // of 16.
    if (code & 0x80000000u)
        std::snprintf(text, sizeof text, "00000000%08X", code);
    else if (code <= 0xFF)
        std::snprintf(text, sizeof text, "%02X", code);
    else if (code <= 0xFFFF)
        std::snprintf(text, sizeof text, "%04X", code);
    else
        std::snprintf(text, sizeof text, "%08X", code);
    return String(text);
}

// On success `error` keeps what the caller had in it.
bool verifyInstallerTrust(const TrustVerdict& verdict, String& error)
{
    switch (verdict.result) {
    case 0:
        return true;
    case CRYPT_E_SECURITY_SETTINGS:
        error = translate(
            "The hash representing the subject or the publisher wasn't explicitly trusted by the "
            "admin and admin policy has disabled user trust. No signature, publisher or timestamp "
            "errors.");
        break;
    case TRUST_E_SUBJECT_NOT_TRUSTED:
        error = translate("The installer signature is present but not trusted.");
        break;
    case TRUST_E_NOSIGNATURE:
        // This result alone does not say that the file is unsigned; lastError decides between the
        // two texts.
        if (verdict.lastError == TRUST_E_NOSIGNATURE || verdict.lastError == TRUST_E_SUBJECT_FORM_UNKNOWN
            || verdict.lastError == TRUST_E_PROVIDER_UNKNOWN)
            error = translate("The installer is not signed.");
        else
            error = translate("An unknown error occurred trying to verify the installer signature.");
        break;
    case TRUST_E_EXPLICIT_DISTRUST:
        error = translate("The installer signature was explicitly disallowed.");
        break;
    default:
        error = FormatArgs(translate("Trust verification on the installer file failed with error code %1."))
                    .arg(trustCodeText(verdict.result))
                    .str();
        break;
    }
    return false;
}

bool verifyInstallerTrust(const String& path, const String& sha256, String& error)
{
    return verifyInstallerTrust(checkInstallerDigest(path, sha256), error);
}

} // namespace vork
