// The provider's profile: where it is found, the shared settings file beside it, and the export
// decision for attribute definitions.
#include "provider/settings.h"
#include "provider/table_rows.h"

#include "provider_test_support.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using namespace provider;
namespace fs = std::filesystem;

namespace {

// Lays out real files in a scratch folder, asks GetProfilePath or GetSharedIniPath about a program
// path and compares the returned text, so the files on disk are the input of the lookup cases.
// Cases of one table share a folder tree and therefore delete what the previous case left before
// writing their own files. The export test writes small profiles and asks IsAttrDefExported about
// rows built by definition(). The filter switch keeps its first answer for the whole process, so
// the order of reads matters there.
TEST(Profile, LiesBesideTheProgramUnlessTheSettingsFolderHoldsOne)
{
    const fs::path root = qor::testing::scratchFolder();
    // Only the text of this path counts: no program file is created. vcustom.ini is written to the
    // parent of bin, not to bin itself.
    const std::string program = (root / "bin" / "Sigbase").string();
    fs::create_directories(root / "bin");
    fs::create_directories(root / "settings");
    fs::create_directories(root / "empty");

    struct Case
    {
        const char* name;
        std::string vcustom; // contents of vcustom.ini beside bin; empty: no file
        bool profileInSettings;
        std::string expected;
    } cases[] = {
        { "no vcustom.ini", "", false, (root / "bin" / "Sigbase.ini").string() },
        { "folder with the profile",
            "[UserSelection]\r\nSettingsFolder=" + (root / "settings").string() + "\r\n", true,
            (root / "settings" / "Sigbase.ini").string() },
        { "folder with a trailing slash",
            "[UserSelection]\r\nSettingsFolder=" + (root / "settings").string() + "/\r\n", true,
            (root / "settings" / "Sigbase.ini").string() },
        { "folder without the profile",
            "[UserSelection]\r\nSettingsFolder=" + (root / "empty").string() + "\r\n", false,
            (root / "bin" / "Sigbase.ini").string() },
        { "empty folder name", "[UserSelection]\r\nSettingsFolder=\r\n", false,
            (root / "bin" / "Sigbase.ini").string() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A file left by the previous case would answer for this one. fs::remove just returns
        // false when there is nothing to delete, so the first case needs no special handling.
        fs::remove(root / "vcustom.ini");
        fs::remove(root / "settings" / "Sigbase.ini");
        if (!c.vcustom.empty())
            qor::testing::writeFile(root / "vcustom.ini", c.vcustom);
        if (c.profileInSettings)
            qor::testing::writeFile(root / "settings" / "Sigbase.ini", "[SigbasePrv]\r\n");
        // No case writes bin/Sigbase.ini, so the path beside the program is returned as the
        // fallback even though no file lies there.
        EXPECT_EQ(GetProfilePath(program), c.expected);
    }
}

// The editor's profile (sigbase.ini, in lower case) is the provider's profile in the program Sigbase:
// in the folder vcustom.ini names, else in the editor's settings folder below $XDG_DATA_HOME; a
// program of another name keeps its own profile beside it.
TEST(Profile, TheEditorsProfileInAnyCaseIsTheSigbaseProfile)
{
    const fs::path root = qor::testing::scratchFolder();
    fs::create_directories(root / "bin");
    fs::create_directories(root / "settings");
    const char* data = std::getenv("XDG_DATA_HOME");
    // The environment of the test run must set XDG_DATA_HOME. The fatal check stops the test
    // before a path is built from a null pointer.
    ASSERT_NE(data, nullptr);
    const fs::path common = fs::path(data) / "Korvid" / "Sigbase++ 3.1";
    fs::create_directories(common);
    const std::string vcustom = "[UserSelection]\r\nSettingsFolder=" + (root / "settings").string() + "\r\n";
    struct Case
    {
        const char* name;
        std::string program;
        bool vcustom;
        fs::path profile; ///< the lower-case profile written; empty: none
        std::string expected;
    } cases[] = {
        { "in the editor's settings folder", (root / "bin" / "Sigbase").string(), false, common / "sigbase.ini",
            (common / "sigbase.ini").string() },
        { "in the folder vcustom.ini names", (root / "bin" / "Sigbase").string(), true,
            root / "settings" / "sigbase.ini", (root / "settings" / "sigbase.ini").string() },
        { "vcustom.ini's folder without one: beside the program", (root / "bin" / "Sigbase").string(), true,
            common / "sigbase.ini", (root / "bin" / "Sigbase.ini").string() },
        { "another program keeps its own", (root / "bin" / "clonedefs").string(), false, common / "sigbase.ini",
            (root / "bin" / "clonedefs.ini").string() },
        { "none anywhere", (root / "bin" / "Sigbase").string(), false, {}, (root / "bin" / "Sigbase.ini").string() },
    };
    // Once vcustom.ini names a folder, the editor's settings folder is no longer tried: the third
    // case writes common/sigbase.ini and still expects the path beside the program. The expected
    // names also show the spelling rule: a profile that was found keeps its lower-case name, while
    // the fallback is spelled after the program.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(root / "vcustom.ini");
        fs::remove(root / "settings" / "sigbase.ini");
        fs::remove(common / "sigbase.ini");
        if (c.vcustom)
            qor::testing::writeFile(root / "vcustom.ini", vcustom);
        if (!c.profile.empty())
            qor::testing::writeFile(c.profile, "[SigbasePrv]\r\n");
        EXPECT_EQ(GetProfilePath(c.program), c.expected);
    }
    // This folder lies below the data home and not in the scratch folder. A profile left here
    // would be found by other tests that ask for a program named Sigbase without a vcustom.ini.
    fs::remove(common / "sigbase.ini");
}

// The settings folder's name counts its first 260 characters only.
TEST(Profile, SettingsFolderNameIsCutAt260Characters)
{
    const fs::path root = qor::testing::scratchFolder();
    const std::string program = (root / "bin" / "Sigbase").string();
    fs::create_directories(root / "bin");
    // Fills the path up to exactly 260 characters; the 1 is the slash between root and the new
    // name. With a root of 40 characters, room is 219, and 40 + 1 + 219 gives 260.
    const std::size_t room = 260 - root.string().size() - 1;
    ASSERT_GT(room, 10u);
    // The subtraction is unsigned, so a root longer than 259 characters would wrap to a huge
    // number, which this upper bound catches. It also keeps the folder name, one character longer
    // in at261, below the usual limit of 255 for a single name.
    ASSERT_LT(room, 250u);
    const std::string at260 = (root / std::string(room, 'f')).string();
    ASSERT_EQ(at260.size(), 260u);
    const std::string at261 = at260 + "g";
    fs::create_directories(at260);
    // Both folders exist, so a wrong cut would find a real folder instead of failing for lack of
    // one.
    fs::create_directories(at261);
    const std::string beside = (root / "bin" / "Sigbase.ini").string();

    struct Case
    {
        const char* name;
        std::string folder; // SettingsFolder
        std::string holder; // the folder that holds the profile
        std::string expected;
    } cases[] = {
        { "260 characters", at260, at260, at260 + "/Sigbase.ini" },
        { "a 261st character is dropped", at260 + "z", at260, at260 + "/Sigbase.ini" },
        { "a 261st slash is dropped", at260 + "/", at260, at260 + "/Sigbase.ini" },
        { "a folder of 261 characters is not reached", at261, at261, beside },
        { "259 characters name another folder", at260.substr(0, 259), at260, beside },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The profile moves between the two folders from case to case, so both are cleared;
        // otherwise the 261-character case would find the copy left in at260.
        fs::remove(fs::path(at260) / "Sigbase.ini");
        fs::remove(fs::path(at261) / "Sigbase.ini");
        qor::testing::writeFile(fs::path(c.holder) / "Sigbase.ini", "[SigbasePrv]\r\n");
        qor::testing::writeFile(
            root / "vcustom.ini", "[UserSelection]\r\nSettingsFolder=" + c.folder + "\r\n");
        // The folder ending in "z" was never created, so only the cut can lead to at260. In the
        // 261-character case the cut drops the "g" and leads to at260 as well, which is empty
        // there, and the lookup falls back to the path beside the program.
        EXPECT_EQ(GetProfilePath(program), c.expected);
    }
}

TEST(Profile, AcceptsEitherSeparatorAndDropsTheExtension)
{
    EXPECT_EQ(GetProfilePath("/opt/qor/bin/Tool.exe"), "/opt/qor/bin/Tool.ini");
    EXPECT_EQ(GetProfilePath("C:\\Korvid\\Exec\\Sigbase.exe"), "C:\\Korvid\\Exec\\Sigbase.ini");
    // The root alone is enough of a folder, in contrast to the bare names in
    // PathWithoutFolderFailsTheCall.
    EXPECT_EQ(GetProfilePath("/Sigbase"), "/Sigbase.ini");
    EXPECT_EQ(GetSharedIniPath("/opt/qor/bin/Tool.ini"), "/opt/qor/bin/KORVID.INI");
    EXPECT_EQ(GetSharedIniPath("C:\\Exec\\Tool.ini"), "C:\\Exec\\KORVID.INI");

    // The running program has a path with a folder.
    const std::string own = GetProfilePath();
    EXPECT_EQ(fs::path(own).filename(), "provider_core_tests.ini");
    EXPECT_EQ(fs::path(GetSharedIniPath()).filename(), "KORVID.INI");
}

TEST(Profile, PathWithoutFolderFailsTheCall)
{
    // The sink is silenced because the failures below are expected. EXPECT_THROW lets the test go
    // on after a failure, so the previous sink is put back in either case.
    auto previous = SetDiagnosticSink([](const std::string&) {});
    EXPECT_THROW(GetProfilePath("Sigbase"), VSigbaseInvariantError);
    EXPECT_THROW(GetSharedIniPath("KORVID.INI"), VSigbaseInvariantError);
    SetDiagnosticSink(previous);
    // Takes away whatever records the failed calls left, so that later tests that count records
    // start from an empty list.
    provider::testing::TakeErrorRecords();
}

// Builds a row with just the two fields the export decision is asked about; the others keep their
// constructed values. The name must fit mName together with its terminating zero, as strcpy checks
// no length.
VSigbaseTableRowAttrDef definition(const char* name, std::int32_t objecttype)
{
    VSigbaseTableRowAttrDef row;
    std::strcpy(row.mName, name);
    row.mObjecttype = objecttype;
    return row;
}

TEST(Profile, HiddenAttributesAreNotExportedWhenAsked)
{
    const fs::path folder = qor::testing::scratchFolder();
    const std::string withExport = (folder / "export.ini").string();
    const std::string withoutExport = (folder / "plain.ini").string();
    qor::testing::writeFile(withExport, "[SigbasePrv]\r\nVamrelExport=1\r\n");
    qor::testing::writeFile(withoutExport, "[SigbasePrv]\r\nOther=1\r\n");
    struct Case
    {
        const char* name;
        const char* attribute;
        std::int32_t objecttype;
        const std::string* profile;
        bool exported;
    } cases[] = {
        { "hidden name at the start", "_Sgb_Sc_Mode", 8, &withExport, false },
        { "hidden name inside", "Gen_Sgb_Sc_X", 10, &withExport, false },
        { "plain name", "GenMsgCycleTime", 8, &withExport, true },
        { "hidden name without export", "_Sgb_Sc_Mode", 8, &withoutExport, true },
        { "relation kind outside the compatible format", "RxTimeout", 7, &withExport, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first and fourth cases have the same name and object type and differ only in the
        // profile: VamrelExport=1 holds the attribute back, a profile without that key lets it
        // through. The second shows that the hidden part may stand inside the name.
        EXPECT_EQ(IsAttrDefExported(definition(c.attribute, c.objecttype), *c.profile), c.exported);
    }
    // FilterHiddenAttributes is read once per process: a later change is not seen.
    EXPECT_TRUE(FilterHiddenAttributes(withExport));
    // VamrelExport=1 stays in the file, so the decision below hangs on the filter switch alone: a
    // fresh read of 0 would let _Sgb_Sc_Mode through.
    qor::testing::writeFile(withExport, "[SigbasePrv]\r\nVamrelExport=1\r\nFilterHiddenAttributes=0\r\n");
    EXPECT_TRUE(FilterHiddenAttributes(withExport));
    EXPECT_FALSE(IsAttrDefExported(definition("_Sgb_Sc_Mode", 8), withExport));
    EXPECT_FALSE(IsCompatibleDbcFormat());
    EXPECT_TRUE(IsCreateBusspecificAttributes());
    EXPECT_TRUE(IsCreateGatewayAttribute());
    EXPECT_TRUE(IsStoreEcuNameWithNode());
}

TEST(Profile, NamePatternsMatchPrefixAnywhereOrWholeName)
{
    struct Case
    {
        const char* pattern;
        const char* name;
        bool matches;
    } cases[] = {
        { "_Sgb_Sc_*", "_Sgb_Sc_A", true },
        { "_Sgb_Sc_*", "X_Sgb_Sc_", true },
        { "_Sgb_Sc_*", "_Sgb_Sx_", false },
        { "Gen*Time", "XGenY", true },
        { "GenMsg", "GenMsg", true },
        { "GenMsg", "GenMsgX", false },
        { "GenMsg", "genmsg", false },
        { "*", "anything", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.name);
        // The text before the star is searched for anywhere in the name and the text after it is
        // ignored, so "Gen*Time" accepts "XGenY". Without a star the whole name must be equal,
        // case included. A lone star leaves an empty text to search for, which every name
        // contains.
        EXPECT_EQ(ComparatorSimilarNameEq(c.pattern)(c.name), c.matches);
    }
}

} // namespace
