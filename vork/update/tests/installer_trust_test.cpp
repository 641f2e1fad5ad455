// The trust check's result table, each code injected, the code text, and the digest comparison.
#include "vork/update/installer_trust.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

using namespace vork;

// Feeds verdicts straight into the table, so no file is needed and codes that a digest check does
// not produce are covered too.
TEST(InstallerTrust, ResultTable)
{
    const struct
    {
        const char* name;
        // Written as plain numbers in the rows, so that a changed constant in the header makes a
        // row fail.
        std::uint32_t result;
        std::uint32_t lastError;
        const wchar_t* text; // null: trusted
    } cases[] = {
        { "trusted", 0, 0, nullptr },
        { "security settings", 0x80092026, 0,
            L"The hash representing the subject or the publisher wasn't explicitly trusted by the admin and "
            L"admin "
            L"policy has disabled user trust. No signature, publisher or timestamp errors." },
        { "not trusted", 0x800B0004, 0, L"The installer signature is present but not trusted." },
        { "no signature", 0x800B0100, 0x800B0100, L"The installer is not signed." },
        { "unknown form", 0x800B0100, 0x800B0003, L"The installer is not signed." },
        { "unknown provider", 0x800B0100, 0x800B0001, L"The installer is not signed." },
        { "no signature, other last error", 0x800B0100, 5,
            L"An unknown error occurred trying to verify the installer signature." },
        { "distrusted", 0x800B0111, 0, L"The installer signature was explicitly disallowed." },
        { "bad digest", 0x80096010, 0,
            L"Trust verification on the installer file failed with error code 0000000080096010." },
        { "small code", 0x5, 0, L"Trust verification on the installer file failed with error code 05." },
        { "16-bit code", 0x1234, 0,
            L"Trust verification on the installer file failed with error code 1234." },
        { "32-bit positive code", 0x123456, 0,
            L"Trust verification on the installer file failed with error code 00123456." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A starting value shows both sides: a refusal must replace it, and the trusted row must
        // leave it alone.
        String error = L"before";
        EXPECT_EQ(verifyInstallerTrust(TrustVerdict { c.result, c.lastError }, error), c.text == nullptr);
        EXPECT_EQ(error, String(c.text ? c.text : L"before"));
    }
}

// Runs the comparison on a real file and looks at the code only.
TEST(InstallerTrust, DigestComparison)
{
    const auto folder = qor::testing::scratchFolder();
    // "abc" is the standard's own test message, so the expected digest does not come from the code
    // under test.
    qor::testing::writeFile(folder / "setup.exe", "abc");
    const String path((folder / "setup.exe").c_str());
    const String abc = L"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    // The "different" row changes just the first digit, from b to 0. An empty digest can never
    // equal 64 digits and counts as a mismatch, not as a check left out. The missing file gives
    // Win32 error 2, hence 0x80070002.
    const struct
    {
        const char* name;
        String path;
        String sha256;
        std::uint32_t result;
    } cases[] = {
        { "equal", path, abc, 0 },
        { "equal in upper case", path, abc.Upper(), 0 },
        { "different", path, String(L"0").append(abc.Mid(1)), TRUST_E_BAD_DIGEST },
        { "empty digest", path, String(), TRUST_E_BAD_DIGEST },
        { "missing file", String((folder / "none.exe").c_str()), abc, 0x80070002 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(checkInstallerDigest(c.path, c.sha256).result, c.result);
    }
    String error;
    // Uses the overload that does both steps: the code 0x80096010 has its top bit set, so the
    // message shows it with eight zeros in front.
    EXPECT_FALSE(verifyInstallerTrust(path, String(64, L'0'), error));
    EXPECT_EQ(
        error, String(L"Trust verification on the installer file failed with error code 0000000080096010."));
}
