// Identity records (texts, versions, the match) and the list of installed descriptions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "trelliq/ecu/ecu_identity.h"
#include "trelliq/ecu/ecu_install_handler.h"

namespace {

using namespace vorkcom;
using vork::String;

EcuIdentity record(const char* json)
{
    EcuIdentity identity;
    EXPECT_TRUE(identity.fromJsonText(json)) << json;
    return identity;
}

TEST(EcuIdentity, Versions)
{
    struct Case
    {
        const char* name;
        const char* json;
        const char* version;
    } cases[] = {
        { "version key", R"({"Version":"1.2","ProjectVersion":"9"})", "1.2" },
        { "virtual version first", R"({"Version":"1.2","VirtualVersion":"v"})", "v" },
        { "empty string counts", R"({"Version":"","ModuleVersion":"3"})", "" },
        { "not a string is skipped", R"({"Version":5,"ModuleVersion":"3"})", "3" },
        { "project Engine_vX_vY", R"({"ProjectName":"Engine_vX_vY"})", "vY" },
        { "project starting _v", R"({"ProjectName":"_v3","ModuleName":"M"})", "v3" },
        { "project ending _v", R"({"ProjectName":"Engine_v"})", "v" },
        { "module prefix", R"({"ProjectName":"Box_abc","ModuleName":"Box"})", "abc" },
        { "module without underscore", R"({"ProjectName":"Boxabc","ModuleName":"Box"})", "" },
        { "nothing", R"({"Name":"x"})", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(versionOf(record(c.json)), c.version);
    }
}

TEST(EcuIdentity, TextsAndKinds)
{
    struct Case
    {
        const char* name;
        const char* json;
        const char* display;
        bool isQin;
    } cases[] = {
        { "name and version", R"({"Name":"ECU","Version":"1"})", "ECU-1", true },
        { "component versions",
            R"({"Name":"E","Version":"1","ModelVersion":[{"n":"b","v":"2"},{"n":"a","v":"3"}]})",
            "E-1 SL-3/2", true },
        { "component entries without both texts are left out",
            R"({"Name":"E","Version":"1","ModelVersion":[{"n":"a"},{"v":"4"},{"n":5,"v":"6"},)"
            R"({"n":"c","v":7},3,{"n":"b","v":"2"}]})",
            "E-1 SL-2", true },
        { "access level", R"({"Name":"E","VirtualVersion":"7","AccessLevel":"Dev"})", "E-7 - Dev", true },
        { "name only", R"({"Name":"E"})", "E", false },
        { "station without name", R"({"EPK":"k","XcpStationID":"st"})", "st", false },
        { "definition type in capitals", R"({"Name":"E","Version":"1","DefinitionType":"QIN"})", "E-1",
            false },
        { "path extension in capitals", R"({"Name":"E","Path":"/x/E.QIN"})", "E", true },
        { "other path extension", R"({"Name":"E","Version":"1","Path":"/x/E.cal"})", "E-1", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EcuIdentity identity = record(c.json);
        EXPECT_EQ(displayText(identity), c.display);
        EXPECT_EQ(isQinIdentity(identity), c.isQin);
    }
    EXPECT_EQ(displayTextOrUnknown(EcuIdentity()), String("Unknown"));
    EcuIdentity edited = record(R"({"Name":true})");
    edited.setText("Name", "now text");
    edited.setText("Extra", "x");
    EXPECT_EQ(edited.toJsonText(), R"({"Name":"now text","Extra":"x"})");
    EXPECT_FALSE(edited.fromJsonText("[1,2]"));
    EXPECT_EQ(edited.text("Extra"), "x");
}

TEST(EcuIdentity, Match)
{
    struct Case
    {
        const char* name;
        const char* a;
        const char* b;
        bool match;
    } cases[] = {
        { "descriptions, build ids differ",
            R"({"DefinitionType":"qin","Name":"E","Version":"1","ModelBuildID":"a"})",
            R"({"DefinitionType":"qin","Name":"E","Version":"1","ModelBuildID":"b"})", false },
        { "descriptions, legacy identity",
            R"({"DefinitionType":"qin","Name":"E","Version":"1","ModelBuildID":"a","LegacyIdentity":true})",
            R"({"DefinitionType":"qin","Name":"E","Version":"1","ModelBuildID":"b"})", true },
        { "descriptions, empty build ids", R"({"DefinitionType":"qin","Name":"E","Version":"1"})",
            R"({"DefinitionType":"qin","Name":"E","Version":"1"})", true },
        { "descriptions, versions differ", R"({"DefinitionType":"qin","Name":"E","Version":"1"})",
            R"({"DefinitionType":"qin","Name":"E","Version":"2"})", false },
        { "descriptions, same build id",
            R"({"DefinitionType":"qin","Name":"E","Version":"1","ModelBuildID":"z"})",
            R"({"DefinitionType":"qin","Name":"F","Version":"2","ModelBuildID":"z"})", true },
        { "one description", R"({"DefinitionType":"qin","Name":"E","Version":"1"})", R"({"FileName":"f"})",
            false },
        { "a description and another kind of the same name and version",
            R"({"DefinitionType":"qin","Name":"E","Version":"1"})",
            R"({"DefinitionType":"a2l","Name":"E","Version":"1"})", false },
        { "equal FileSha1, other EPK", R"({"FileSha1":"ab","EPK":"1"})", R"({"FileSha1":"ab","EPK":"2"})",
            true },
        { "one empty FileSha1", R"({"FileSha1":"","EPK":"1"})", R"({"FileSha1":"","EPK":"2"})", false },
        { "force match", R"({"ForceMatch":0})", R"({"FileName":"x"})", true },
        { "xcp station against EPK", R"({"EPK":"S"})", R"({"IsXcpConnect":1,"XcpStationID":"S"})", true },
        { "xcp station against project name", R"({"ProjectName":"S"})",
            R"({"IsXcpConnect":1,"XcpStationID":"S"})", true },
        { "same EPK, project agrees", R"({"EPK":"k","ProjectName":"P"})", R"({"EPK":"k","ProjectName":"P"})",
            true },
        { "other EPK, project agrees", R"({"EPK":"k","ProjectName":"P"})", R"({"EPK":"j","ProjectName":"P"})",
            false },
        { "project names agree", R"({"ProjectName":"P"})", R"({"ProjectName":"P"})", true },
        { "project agrees, module differs", R"({"ProjectName":"P","ModuleName":"a"})",
            R"({"ProjectName":"P","ModuleName":"b"})", false },
        { "six empty texts, file names differ", R"({"FileName":"a"})", R"({"FileName":"b"})", false },
        { "six empty texts, file names agree", R"({"FileName":"a"})", R"({"FileName":"a"})", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(identitiesMatch(record(c.a), record(c.b)), c.match);
        EXPECT_EQ(identitiesMatch(record(c.b), record(c.a)), c.match);
    }
}

// ---------------------------------------------------------------------------------------------
// Installed descriptions

class Installations : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path()
            / ("ecu-install-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "config");
        std::filesystem::create_directories(folder_ / "data");
        ::setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
        list_ = folder_ / "ecu_installations.xml";
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    void writeList(const std::string& entries)
    {
        std::ofstream(list_) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<installations>" << entries
                             << "</installations>\n";
    }

    std::filesystem::path folder_;
    std::filesystem::path list_;
};

TEST_F(Installations, FindByNameAliasAndIdentity)
{
    // The listed name has blanks around it; the description's own record names it without them.
    writeList(R"(<ecu name=" Spaced ECU " version="1.0" filename="spaced.qin" origpath='{"Name":"Spaced ECU","Version":"1.0","DefinitionType":"qin"}'/>)"
              R"(<ecu name="Other" version="2.0" filename="/abs/other.qin" origpath="" check_updates="0"/>)"
              R"(<ecu name="Json" version="3" filename="json.qin" origpath='{"Name":"Json","Version":"3","DefinitionType":"qin","OriginalPath":"/o/j.qin","ModelBuildID":"m"}'/>)");
    EcuInstallHandler handler(String(list_.wstring()));
    EXPECT_EQ(handler.lastDigest().size(), 40u);
    ASSERT_EQ(handler.installations().size(), 3u);
    EXPECT_EQ(handler.aliases().at(String("Spaced ECU")), String(" Spaced ECU "));

    struct Case
    {
        const char* name;
        EcuIdentity identity;
        const char* file; // null: none
    } cases[] = {
        { "name with blanks through its alias", defaultIdentity("Spaced ECU", "1.0"), "spaced.qin" },
        { "absolute file name", defaultIdentity("Other", "2.0"), "/abs/other.qin" },
        { "identity from JSON needs the build id", defaultIdentity("Json", "3"), nullptr },
        { "no such version", defaultIdentity("Other", "9"), nullptr },
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        EcuInstallation found;
        const bool ok = handler.findInstallation(c.identity, &found);
        EXPECT_EQ(ok, c.file != nullptr);
        if (c.file)
            EXPECT_EQ(found.fileName, String(c.file));
    }
    EcuIdentity json = defaultIdentity("Json", "3");
    json.setText("ModelBuildID", "m");
    EcuInstallation found;
    ASSERT_TRUE(handler.findInstallation(json, &found));
    EXPECT_EQ(found.originalPath, String("/o/j.qin"));
    EXPECT_TRUE(found.checkUpdates);
    // Relative names resolve into the shared description folder.
    const String resolved = handler.resolve(String("spaced.qin"));
    EXPECT_NE(resolved.find(String("VORK/QIN/spaced.qin")), String::npos) << vork::toUtf8(resolved);
    EXPECT_EQ(handler.installations().at(String("Other")).at(String("2.0")).checkUpdates, false);
    // Without an original path the identity is the listed name and version.
    const auto listed = handler.installations();
    const EcuInstallation& other = listed.at(String("Other")).at(String("2.0"));
    EXPECT_EQ(other.identity.text("Name"), "Other");
    EXPECT_EQ(other.identity.text("Version"), "2.0");
    EXPECT_TRUE(other.originalPath.empty());
}

TEST_F(Installations, AnInstalledDescriptionNeedsItsFile)
{
    const std::filesystem::path here = folder_ / "here.qin";
    std::ofstream(here) << "x";
    const std::filesystem::path listPath(EcuInstallHandler::defaultListPath().utf8_string());
    std::filesystem::create_directories(listPath.parent_path());
    std::ofstream(listPath) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<installations>"
                            << "<ecu name=\"Here\" version=\"1\" filename=\"" << here.string()
                            << "\" origpath=\"\"/>"
                            << "<ecu name=\"Gone\" version=\"1\" filename=\""
                            << (folder_ / "gone.qin").string() << "\" origpath=\"\"/>"
                            << "</installations>\n";
    EXPECT_TRUE(isInstalled(defaultIdentity("Here", "1")));
    EXPECT_FALSE(isInstalled(defaultIdentity("Gone", "1"))) << "listed, but its file is missing";
    EXPECT_FALSE(isInstalled(defaultIdentity("Nobody", "1")));
}

TEST_F(Installations, APlainOriginalPathJoinsTheListedIdentity)
{
    writeList(R"(<ecu name="Plain" version="4" filename="plain.qin" origpath="/o/plain.qin"/>)");
    EcuInstallHandler handler(String(list_.wstring()));
    const auto listed = handler.installations();
    const EcuInstallation& plain = listed.at(String("Plain")).at(String("4"));
    EXPECT_EQ(plain.identity.text("Name"), "Plain");
    EXPECT_EQ(plain.identity.text("Version"), "4");
    EXPECT_EQ(plain.identity.text("OriginalPath"), "/o/plain.qin");
    EXPECT_EQ(plain.originalPath, String("/o/plain.qin"));
}

TEST_F(Installations, UpdatesAreCheckedUnlessTheListTurnsThemOff)
{
    struct Case
    {
        const char* attribute; // null: none
        bool checked;
    } cases[] = {
        { nullptr, true },
        { "", true },
        { "0", false },
        { "false", false },
        { "No", false },
        { "1", true },
        { "yes", true },
        { "maybe", true },
    };
    std::string entries;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        entries += "<ecu name=\"E" + std::to_string(i) + "\" version=\"1\" filename=\"e.qin\" origpath=\"\"";
        if (cases[i].attribute)
            entries += std::string(" check_updates=\"") + cases[i].attribute + "\"";
        entries += "/>";
    }
    writeList(entries);
    EcuInstallHandler handler(String(list_.wstring()));
    ASSERT_EQ(handler.installations().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].attribute ? cases[i].attribute : "no attribute");
        const String name("E" + std::to_string(i));
        EXPECT_EQ(handler.installations().at(name).at(String("1")).checkUpdates, cases[i].checked);
    }
}

TEST_F(Installations, AListedNameWithBlanksComesBeforeAnotherEntryThatFits)
{
    // Both entries fit the identity; the one listed under the name (with a trailing blank) is
    // served, not the first of the whole list.
    writeList(R"(<ecu name="Alpha" version="1" filename="alpha.qin" origpath='{"Name":"Zed","Version":"1","DefinitionType":"qin"}'/>)"
              R"(<ecu name="Zed " version="1" filename="zed.qin" origpath='{"Name":"Zed","Version":"1","DefinitionType":"qin"}'/>)");
    EcuInstallHandler handler(String(list_.wstring()));
    ASSERT_EQ(handler.aliases().count(String("Zed")), 1u);
    EcuInstallation found;
    ASSERT_TRUE(handler.findInstallation(defaultIdentity("Zed", "1"), &found));
    EXPECT_EQ(found.fileName, String("zed.qin"));
}

TEST_F(Installations, DeletedListIsRecreatedAndKept)
{
    writeList(R"(<ecu name="Kept" version="1" filename="/abs/kept.qin" origpath=""/>)");
    EcuInstallHandler handler(String(list_.wstring()));
    int reads = 0;
    handler.changed.connect(nullptr, [&reads](EcuInstallHandler*) { ++reads; });
    std::filesystem::remove(list_);
    EXPECT_TRUE(handler.findInstallation(defaultIdentity("Kept", "1"), nullptr));
    EXPECT_TRUE(std::filesystem::exists(list_));
    EXPECT_TRUE(handler.lastDigest().empty());
    EXPECT_EQ(reads, 1);
    // An unchanged file is not read again.
    handler.refresh();
    const std::string digest = handler.lastDigest();
    handler.refresh();
    EXPECT_EQ(handler.lastDigest(), digest);
}

TEST_F(Installations, SameFileByInstallPath)
{
    const auto file = folder_ / "real.qin";
    std::ofstream(file) << "x";
    std::filesystem::create_symlink(file, folder_ / "link.qin");
    writeList("<ecu name=\"A\" version=\"1\" filename=\"" + file.string() + "\" origpath=\"\"/>");
    EcuInstallHandler handler(String(list_.wstring()));
    EcuIdentity identity;
    identity.setText("FileName", "unrelated");
    identity.setText("InstallPath", (folder_ / "link.qin").string());
    EcuInstallation found;
    ASSERT_TRUE(handler.findInstallation(identity, &found));
    EXPECT_NE(found.fileTime, 0u);

    // Without an install path, or with one of another file, only the identity could fit.
    const auto other = folder_ / "other.qin";
    std::ofstream(other) << "y";
    for (const std::string& path : { std::string(), other.string() }) {
        SCOPED_TRACE(path);
        EcuIdentity stranger;
        stranger.setText("FileName", "unrelated");
        if (!path.empty())
            stranger.setText("InstallPath", path);
        EXPECT_FALSE(handler.findInstallation(stranger, &found));
    }
}

TEST_F(Installations, MalformedListRaises)
{
    std::ofstream(list_) << "<installations><ecu name=";
    EXPECT_ANY_THROW(EcuInstallHandler(String(list_.wstring())));
}

} // namespace
