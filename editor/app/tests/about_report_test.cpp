// The About window's installation report and the version texts of version records.
#include "editor/app/about_report.h"

#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <map>

namespace editor {
namespace {

namespace reg = platform::registry;

void SetClassesRootDefault(const std::wstring& key, const std::wstring& value)
{
    // The empty value name below addresses the key's default value. A failed ASSERT leaves just
    // this helper, so the calling test still runs on.
    reg::HKEY handle {};
    ASSERT_EQ(reg::createKey(reg::HKEY_CLASSES_ROOT, key, reg::KEY_ALL_ACCESS, &handle), 0u);
    const auto data = reg::stringData(value);
    ASSERT_EQ(reg::setValue(handle, L"", reg::REG_SZ, data.data(), data.size()), 0u);
    reg::closeKey(handle);
}

void RegisterServer(const std::wstring& progId, const std::wstring& clsid, const std::wstring& path)
{
    // The ProgID's CLSID key names the class, and the class's InProcServer32 key holds the library
    // path. A lookup by ProgID has to follow both steps.
    SetClassesRootDefault(progId + L"\\CLSID", clsid);
    SetClassesRootDefault(L"CLSID\\" + clsid + L"\\InProcServer32", path);
}

void ForgetServers()
{
    // Results are ignored because the keys are usually absent. A test that registers another
    // ProgID or class must add it here, or its keys outlive the test.
    reg::deleteTree(reg::HKEY_CLASSES_ROOT, L"SigbasePrv.Sigbase");
    reg::deleteTree(reg::HKEY_CLASSES_ROOT, L"SigbasePrv_FIBEX_XML_Pelm.Sigbase");
    reg::deleteTree(reg::HKEY_CLASSES_ROOT, L"CLSID\\{11111111-2222-3333-4444-555555555555}");
    reg::deleteTree(reg::HKEY_CLASSES_ROOT, L"CLSID\\{66666666-2222-3333-4444-555555555555}");
}

class AboutReport : public ::testing::Test
{
protected:
    // Clearing before each test as well as after it removes keys that an aborted run left behind.
    void SetUp() override { ForgetServers(); }
    void TearDown() override { ForgetServers(); }
};

TEST_F(AboutReport, WithoutProvidersOnlyTheDbcProviderIsNamed)
{
    VSgbInstallationFacts facts;
    facts.programPath = "/opt/bin/Sigbase";
    facts.profilePath = "/home/u/sigbase.ini";
    facts.callerPath = "/opt/bin/";
    facts.templateFolder = "/home/u/Templates";
    // The text is compared whole, so line ends count: the missing DBC provider is reported with a
    // lone \n at the end, and the missing FIBEX provider gets no entry at all.
    const std::string report = BuildInstallationReport(facts);
    EXPECT_EQ(report,
        "Sigbase: \r\n    /opt/bin/Sigbase\r\n\r\n"
        "sigbase.ini: \r\n    /home/u/sigbase.ini\r\n\r\n"
        "Called from: \r\n    /opt/bin/\r\n\r\n"
        "Template directory: \r\n    /home/u/Templates\r\n\r\n"
        "DBC Provider: \r\n    Unable to find a registered Dbc provider!\n");
}

TEST_F(AboutReport, EmptyFactsAreLeftOutAndPlugInsFollow)
{
    VSgbInstallationFacts facts;
    // The plug-in text brings its own blank line in front, and the report is expected to append it
    // unchanged.
    facts.plugInReport = "\r\n\r\nPlugIns:\r\n    one";
    // These callbacks supply the paths and versions, so no server needs registering here. Every
    // ProgID other than the first gets the xml path.
    facts.serverPath = [](const std::string& progId) {
        return std::string(progId == "SigbasePrv.Sigbase" ? "/lib/dbc.so" : "/lib/xml.so");
    };
    facts.versionText = [](const std::string& path) { return "Version of " + path; };
    EXPECT_EQ(BuildInstallationReport(facts),
        "DBC Provider: \r\n    Version of /lib/dbc.so\r\n    Path: /lib/dbc.so"
        "\r\n\r\nXML Provider (FIBEX for Pelm): \r\n    Version of /lib/xml.so\r\n    Path: /lib/xml.so"
        "\r\n\r\nPlugIns:\r\n    one");
}

TEST_F(AboutReport, ServerPathsComeFromTheRegistryOrTheLoadedLibrary)
{
    EXPECT_EQ(GetInprocServerPath("SigbasePrv.Sigbase"), "");
    // No such file exists or is loaded, so the registered path is expected back as it stands.
    RegisterServer(L"SigbasePrv.Sigbase", L"{11111111-2222-3333-4444-555555555555}", L"/nowhere/libNotLoaded.so");
    EXPECT_EQ(GetInprocServerPath("SigbasePrv.Sigbase"), "/nowhere/libNotLoaded.so");

    // A library of that name in the process is reported where it was loaded from.
    const std::string loaded = LoadedModulePath("libstdc++.so.6");
    // The next checks need this library loaded in the test process. Without it the registered path
    // would be the right answer and the comparison would prove nothing.
    ASSERT_FALSE(loaded.empty());
    EXPECT_NE(loaded, "/nowhere/libstdc++.so.6");
    RegisterServer(L"SigbasePrv_FIBEX_XML_Pelm.Sigbase", L"{66666666-2222-3333-4444-555555555555}",
        L"/nowhere/libstdc++.so.6");
    EXPECT_EQ(GetInprocServerPath("SigbasePrv_FIBEX_XML_Pelm.Sigbase"), loaded);

    // Registry texts are read up to 260 characters: one more is cut.
    const std::wstring longPath = L"/nowhere/" + std::wstring(252, L'p');
    // "/nowhere/" has 9 characters, so the path has 9 + 252 = 261, and the expected text keeps 9 +
    // 251 = 260.
    RegisterServer(L"SigbasePrv.Sigbase", L"{11111111-2222-3333-4444-555555555555}", longPath);
    EXPECT_EQ(GetInprocServerPath("SigbasePrv.Sigbase"), "/nowhere/" + std::string(251, 'p'));

    // Characters beyond ASCII come back as UTF-8, each of its two-, three- and four-byte forms.
    const struct
    {
        const char* name;
        // The four-byte rows put a code point above 0xFFFF into one wchar_t, which needs the
        // 32-bit type of Linux. The "fung" literals are split because a hex escape takes in every
        // hex digit that follows, and "f" is one.
        std::wstring path;
        std::string text;
    } paths[] = {
        { "last one-byte", L"/opt/\x7F.so", "/opt/\x7F.so" },
        { "first two-byte", L"/opt/\x80.so", "/opt/\xC2\x80.so" },
        { "two-byte", L"/opt/Pr\xFC" L"fung.so", "/opt/Pr\xC3\xBC" "fung.so" },
        { "last two-byte", L"/opt/\x7FF.so", "/opt/\xDF\xBF.so" },
        { "first three-byte", L"/opt/\x800.so", "/opt/\xE0\xA0\x80.so" },
        { "three-byte", L"/opt/\x20AC.so", "/opt/\xE2\x82\xAC.so" },
        { "last three-byte", L"/opt/\xFFFF.so", "/opt/\xEF\xBF\xBF.so" },
        { "first four-byte", L"/opt/\x10000.so", "/opt/\xF0\x90\x80\x80.so" },
        { "four-byte", L"/opt/\x1F600.so", "/opt/\xF0\x9F\x98\x80.so" },
    };
    for (const auto& row : paths) {
        SCOPED_TRACE(row.name);
        // Each row overwrites the path of the same class, so the ProgID looked up stays the same.
        RegisterServer(L"SigbasePrv.Sigbase", L"{11111111-2222-3333-4444-555555555555}", row.path);
        EXPECT_EQ(GetInprocServerPath("SigbasePrv.Sigbase"), row.text);
    }

    // A class without a server entry gives nothing.
    reg::deleteTree(reg::HKEY_CLASSES_ROOT, L"CLSID\\{11111111-2222-3333-4444-555555555555}");
    // The ProgID still names the class, but the class key is gone, so the second step of the
    // lookup finds nothing.
    EXPECT_EQ(GetInprocServerPath("SigbasePrv.Sigbase"), "");
}

TEST(VersionText, FlagsChooseTheForm)
{
    struct Case
    {
        const char* name;
        std::string block;
        std::string expected;
    };
    // Words as qor_version_record writes 3.1.21.7: the build number before the third number.
    const std::string head = "VORKVERSION 1\nFILEVERSION 3 1 7 21\n";
    // The words 3 1 7 21 are shown as first, second and fourth, with the third as a build number
    // padded to four digits. Flag 0x2 adds BETA and 0x20 puts the SpecialBuild text in place of
    // the number; with both set (0x22) the special form wins and BETA is dropped.
    const Case cases[] = {
        { "release", head + "FILEFLAGS 0\n", "Version 3.1.21 (Build 0007)" },
        { "prerelease", head + "FILEFLAGS 0x2\n", "Version 3.1.21 BETA (Build 0007)" },
        { "special build", head + "FILEFLAGS 0x20\nTRANSLATION 0409 04B0\nBLOCK 040904b0\nVALUE SpecialBuild for Anna\n",
            "Version 3.1.21 (Build for Anna)" },
        { "special prerelease", head + "FILEFLAGS 0x22\nBLOCK 040904b0\nVALUE SpecialBuild x\n",
            "Version 3.1.21 (Build x)" },
        { "special without text", head + "FILEFLAGS 0x20\n", "Version 3.1.21 (Build )" },
        { "no record", "not a record", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VersionTextOfBlock(c.block), c.expected);
    }
    const std::string longSpecial = head + "FILEFLAGS 0x20\nBLOCK 040904b0\nVALUE SpecialBuild " + std::string(200, 's') + "\n";
    // Uncut, the text would have 22 characters before the special text, 200 in it and a closing
    // bracket, 223 in all; the result is held to 127.
    EXPECT_EQ(VersionTextOfBlock(longSpecial).size(), 127u);
}

TEST(VersionText, FilesWithAndWithoutRecords)
{
    // The test program carries a record of version 3.1.21.7.
    EXPECT_EQ(GetFileVersionText(""), "Version 3.1.21 (Build 0007)");
    // The empty path above and this link both lead to the running test program, so both expect its
    // own record. The two texts must change together with that record.
    EXPECT_EQ(GetFileVersionText("/proc/self/exe"), "Version 3.1.21 (Build 0007)");
    // An existing file without a record gives the same empty text as a missing file, so callers
    // cannot tell the two apart.
    EXPECT_EQ(GetFileVersionText("/bin/sh"), "");
    EXPECT_EQ(GetFileVersionText("/no/such/file"), "");
}

} // namespace
} // namespace editor
