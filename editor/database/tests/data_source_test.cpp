// Which provider a file opens with: the provider table, descriptions from a path and from the profile.
#include "editor/data/database.h"

#include "editor/database/tests/database_fixture.h"

#include "platform/com/activation.h"
#include "platform/com/bstr.h"
#include "platform/oledb/consumer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace editor {
namespace {

using testing::DatabaseFixture;

// The lookup ignores case but needs the leading dot: ".Dbc" gives 1 while "dbc" gives 0, the
// answer for no match. The way back is not an exact inverse, since ".MDB" and ".zod" both map to
// kind 2 and kind 2 yields only ".zod".
TEST(ProviderTable, KindsAndExtensions)
{
    struct Case
    {
        const char* extension;
        int kind;
    };
    const Case cases[] = {
        { ".dbc", 1 },
        { ".DBC", 1 },
        { ".Dbc", 1 },
        { ".zod", 2 },
        { ".MDB", 2 },
        { ".xml", 3 },
        { ".dbf", 4 },
        { ".txt", 0 },
        { "", 0 },
        { "dbc", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        EXPECT_EQ(ProviderKindFromExtension(c.extension), c.kind);
    }
    EXPECT_EQ(DefaultExtensionOfKind(1), ".dbc");
    EXPECT_EQ(DefaultExtensionOfKind(2), ".zod");
    EXPECT_EQ(DefaultExtensionOfKind(4), ".dbf");
    // Kinds outside the table give an empty extension instead of failing.
    EXPECT_EQ(DefaultExtensionOfKind(0), "");
    EXPECT_EQ(DefaultExtensionOfKind(5), "");
}

// Adds nothing to the fixture but a suite name. The tests rely on its SetUp having registered the
// DBC provider, and on its `ui` member to collect the message boxes they inspect.
class DataSourceTest : public DatabaseFixture
{
};

/// A data source of the DBC provider for the text, made the way a caller of OpenWithDataSource makes it.
platform::com::ComPtr<platform::oledb::IDBInitialize> GivenSource(
    const std::string& body, const std::string& name)
{
    // The body follows kHeader, so callers pass only what comes after the "BS_:" line.
    const std::string path = testing::WriteDbc(std::string(testing::kHeader) + body, name);
    platform::com::ComPtr<platform::oledb::IDBInitialize> made;
    // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that returns a
    // value. A failure is recorded and `made` is returned regardless, so callers check the pointer
    // themselves.
    EXPECT_EQ(platform::oledb::consumer::CreateDataSource(
                  DescribeDataSource(path).clsid, platform::com::Utf16FromUtf8(path), made),
        platform::com::S_OK);
    return made;
}

// Names come in the order of the message list, and comparing whole vectors also catches a surplus
// or missing message.
std::vector<std::string> MessageNames(VSgbDatabase& database)
{
    std::vector<std::string> out;
    for (VMessageAd* message : database.GetMessageList())
        out.push_back(message->GetName());
    return out;
}

// A database opened with a data source made by the caller reads that source's file and keeps it.
TEST_F(DataSourceTest, ADataSourceGivenByTheCallerIsTheOneRead)
{
    // The two files need different names: both are written to the same scratch folder before
    // either is opened. Their message names differ too, which is how the test tells which file was
    // read.
    const auto first = GivenSource("BU_: N1\nBO_ 100 First: 8 N1\n", "given_first.dbc");
    const auto second = GivenSource("BU_: N1\nBO_ 200 Second: 8 N1\n", "given_second.dbc");
    ASSERT_TRUE(first && second);
    for (const auto* given : { &first, &second }) {
        VSgbDatabase database;
        ASSERT_EQ(database.OpenWithDataSource(given->get()).Type(), 0);
        // Compares pointers: the database must hold the caller's own object, not another one made
        // for the same file.
        EXPECT_EQ(database.GetDataSource(), given->get());
        // `given` points at the variables themselves, so its address picks the expected name:
        // &first expects "First", otherwise "Second".
        EXPECT_EQ(MessageNames(database),
            std::vector<std::string> { given == &first ? "First" : "Second" });
    }
}

// After a Disconnect the data source given to OpenWithDataSource is read, not the earlier file whose
// description the Disconnect kept.
TEST_F(DataSourceTest, ADataSourceGivenAfterADisconnectIsTheOneRead)
{
    const auto first = GivenSource("BU_: N1\nBO_ 100 First: 8 N1\n", "given_first.dbc");
    const auto second = GivenSource("BU_: N1\nBO_ 200 Second: 8 N1\n", "given_second.dbc");
    ASSERT_TRUE(first && second);
    VSgbDatabase database;
    ASSERT_EQ(database.OpenWithDataSource(first.get()).Type(), 0);
    // The same database object is reused on purpose. Were the kept description to win over the new
    // source, the list below would hold "First".
    database.Disconnect();
    ASSERT_EQ(database.OpenWithDataSource(second.get()).Type(), 0);
    EXPECT_EQ(MessageNames(database), std::vector<std::string> { "Second" });
}

TEST_F(DataSourceTest, APathGivesTheProviderOfItsExtension)
{
    platform::com::CLSID dbc {};
    ASSERT_EQ(platform::com::CLSIDFromProgID(u"SigbasePrv.Sigbase", &dbc), platform::com::S_OK);
    EXPECT_EQ(ProviderKindFromClsid(dbc), 1);
    EXPECT_EQ(ProviderKindFromClsid(platform::com::CLSID {}), 0);
    struct Case
    {
        const char* path;
        bool opens;
        // The word expected in "for ... files was not installed"; null for paths that open, where
        // no box may appear.
        const char* box;
    };
    // The ZOD provider is not installed here: every other file is offered to it and refused.
    const Case cases[] = {
        { "/data/car.dbc", true, nullptr },
        { "/data/CAR.DBC", true, nullptr },
        { "/data/car.txt", false, "ZOD" },
        { "/data/car", false, "ZOD" },
        { "/data.d/car", false, "ZOD" },
        { "/data/car.mdb", false, "ZOD" },
    };
    // The test creates none of these paths, so the provider follows from the path text alone. In
    // "/data.d/car" the only dot belongs to the folder, so it must behave like "/data/car", which
    // has no extension.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Boxes accumulate across cases; without this the count of one below would include earlier
        // refusals.
        ui.clear();
        VSgbDataSourceDesc desc;
        EXPECT_EQ(desc.InitFromFilePath(c.path), c.opens);
        // Checked for refused paths as well: the description keeps the file name even when no
        // provider is found.
        EXPECT_EQ(platform::com::Utf8FromUtf16(platform::com::bstrView(desc.dataSourceName.v.bstrVal)), c.path);
        if (c.opens) {
            EXPECT_EQ(desc.clsid, dbc);
            EXPECT_TRUE(ui.boxes().empty());
        } else {
            ASSERT_EQ(ui.boxes().size(), 1u);
            EXPECT_NE(ui.boxes()[0].text.find(std::string("for ") + c.box + " files was not installed"),
                std::string::npos);
        }
    }
    ui.clear();
    VSgbDataSourceDesc none;
    EXPECT_FALSE(none.SetProviderKind(7));
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_NE(ui.boxes()[0].text.find("Unknown file type."), std::string::npos);
}

// Whatever bytes a file's name holds, the provider opens that file and the database names it so:
// the UTF-16 data source name carries every byte, in the open and in a save under another name.
TEST_F(DataSourceTest, AFileNameThatIsNotUtf8OpensAndSavesTheFileItNames)
{
    // In "r\xe9glage" the byte E9 would start a multi-byte UTF-8 sequence, but "g" can't continue
    // one. FF and FE never occur in UTF-8, and 80 is a continuation byte with nothing before it. A
    // hex escape runs on over every hex digit that follows, so a new name must not put 0-9 or a-f
    // directly after one.
    const struct
    {
        const char* name;
        std::string file;
    } cases[] = {
        { "UTF-8", "r\xc3\xa9glage.dbc" },
        { "Latin-1", "r\xe9glage.dbc" },
        { "a byte that is no UTF-8 anywhere", "\xff\xfe-\x80.dbc" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = testing::WriteDbc(std::string(testing::kHeader) + "BU_: N1\nBO_ 100 M1: 8 N1\n", c.file);
        VSgbDataSourceDesc desc;
        ASSERT_TRUE(desc.InitFromFilePath(path));
        VSgbDatabase database;
        // Accepts any result type below 120, not just 0 as the other opens here do.
        ASSERT_LT(database.Open(desc, false).Type(), 120);
        EXPECT_EQ(database.GetName(), path);
        EXPECT_NE(database.FindMessage("M1"), nullptr);
        const std::string copy = (std::filesystem::path(path).parent_path() / ("copy-" + c.file)).string();
        EXPECT_TRUE(database.SaveAs(copy));
        // Reads back through the byte path, so the save must have landed under exactly that name.
        EXPECT_NE(qor::testing::readFile(copy).find("BO_ 100 M1"), std::string::npos);
        database.Close();
    }
}

TEST_F(DataSourceTest, AnUnregisteredDbcProviderIsNamed)
{
    // A registry folder of its own, where nothing is registered.
    const std::string saved = std::getenv("XDG_CONFIG_HOME");
    const std::string empty = (qor::testing::scratchFolder() / "config").string();
    setenv("XDG_CONFIG_HOME", empty.c_str(), 1);
    VSgbDataSourceDesc desc;
    const bool found = desc.InitFromFilePath("/data/car.dbc");
    // Restored before the first assertion, because a failing ASSERT returns at once and would
    // leave later tests with the empty registry folder. `saved` is a string copy since setenv may
    // invalidate the pointer getenv returned.
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    EXPECT_FALSE(found);
    EXPECT_EQ(desc.clsid, platform::com::CLSID {});
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_NE(ui.boxes()[0].text.find("The OLE DB provider for DBC files was not installed."), std::string::npos);
    // The tip names the program that registers the provider here.
    EXPECT_NE(ui.boxes()[0].text.find("(Tip: Run Register to register the provider.)"), std::string::npos)
        << ui.boxes()[0].text;
    EXPECT_EQ(ui.boxes()[0].text.find("RegSvr32"), std::string::npos);
}

TEST_F(DataSourceTest, TheProfileNamesTheProviderLastUsed)
{
    const std::string path = testing::WriteDbc(std::string(testing::kHeader) + "BU_: N1\n", "remembered.dbc");
    const std::string other = testing::WriteDbc(std::string(testing::kHeader) + "BU_: N1\n", "other.dbc");
    // The section is keyed by the path asked for, while its DataSourceName points to a different
    // file, so the check below shows that the stored name wins over the key. The profile stays
    // installed until this object is destroyed, so it must outlive each ReadFromProfile call.
    testing::TestProfile profile("[MRU_" + path + "]\nProvider_ProgID=SigbasePrv.Sigbase\nDataSourceName=" + other
        + "\n[MRU_/gone.dbc]\nProvider_ProgID=Vanished.Provider\n");
    VSgbDataSourceDesc desc;
    ASSERT_TRUE(desc.ReadFromProfile(path));
    EXPECT_EQ(platform::com::Utf8FromUtf16(platform::com::bstrView(desc.dataSourceName.v.bstrVal)), other);
    EXPECT_EQ(ProviderKindFromClsid(desc.clsid), 1);
    EXPECT_TRUE(ui.boxes().empty());

    // A path with no section fails silently, unlike the next case, where a section exists but its
    // ProgID is not registered and the user is told.
    VSgbDataSourceDesc unknown;
    EXPECT_FALSE(unknown.ReadFromProfile("/never/opened.dbc"));
    EXPECT_TRUE(ui.boxes().empty());

    VSgbDataSourceDesc gone;
    EXPECT_FALSE(gone.ReadFromProfile("/gone.dbc"));
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_NE(ui.boxes()[0].text.find("The OLE DB provider 'Vanished.Provider' was not correctly installed."),
        std::string::npos);
    EXPECT_NE(ui.boxes()[0].text.find("(Tip: Run Register to register the provider.)"), std::string::npos)
        << ui.boxes()[0].text;
}

} // namespace
} // namespace editor
