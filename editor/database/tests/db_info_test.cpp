// The database-information row: the editor-version check when a database opens, the values of a new
// database and the column-status check.
#include "editor/database/db_info_ad.h"

#include "editor/database/tests/database_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace editor {
namespace {

using testing::DatabaseFixture;
using testing::Key;

// Runs the open against the test provider, whose information row each test chooses, so a version
// can be tried without a real database that stores it.
class DbInfoTest : public DatabaseFixture
{
protected:
    /// Opens a DBC file through the test provider with an information row of that version.
    int OpenWithVersion(VSgbDatabase& database, std::int32_t version, const std::string& name)
    {
        // A small valid DBC file with one node. The path also links the open to the content given
        // with it.
        const std::string path = testing::WriteDbc(std::string(testing::kHeader) + "BU_: N1\n", name);
        testing::TestTableContent content;
        VDbInfo info;
        info.dbId = Key(1);
        info.editorVersion.Set(version, DBSTATUS_S_OK);
        // One row; the test without the table further down shows the other case.
        content.dbInfos = { info };
        return OpenOverDbc(database, path, content);
    }
    // Takes the messages a refused open shows, so they reach no real window.
    platform::ui::ScriptedUi ui;
};

TEST_F(DbInfoTest, TheStoredVersionDecidesWhetherTheDatabaseOpens)
{
    struct Case
    {
        std::int32_t version;
        int code;
    };
    // 3 is the highest version let through and 4 the first refused, so the limit is tested from
    // both sides; 17 shows that it is a limit and not a single forbidden number.
    for (const Case& c : { Case { 2, 0 }, Case { 3, 0 }, Case { 4, 277 }, Case { 17, 277 } }) {
        SCOPED_TRACE(c.version);
        VSgbDatabase database;
        const int code = OpenWithVersion(database, c.version, "info" + std::to_string(c.version) + ".dbc");
        EXPECT_EQ(code, c.code);
        // Holds for the refused versions as well: the row is read before the decision and stays
        // available after it.
        ASSERT_NE(database.GetDbInfoAd(), nullptr);
        EXPECT_EQ(database.GetDbInfoAd()->GetRequiredEditorVersion(), c.version);
    }
}

TEST_F(DbInfoTest, ARefusalNamesTheRequiredVersion)
{
    const std::string path = testing::WriteDbc(std::string(testing::kHeader) + "BU_: N1\n", "named.dbc");
    testing::TestTableContent content;
    content.overDbc = true;
    VDbInfo info;
    info.dbId = Key(1);
    info.editorVersion.Set(4, DBSTATUS_S_OK);
    content.dbInfos = { info };
    testing::SetTestTableContent(path, content);
    // Built and opened by hand, because OpenWithVersion gives back just the code and this test
    // needs the parameters of the result.
    VSgbDataSourceDesc desc;
    desc.clsid = testing::CLSID_TestTables;
    desc.dataSourceName = platform::com::Variant(std::u16string_view(platform::com::Utf16FromUtf8(path)));
    VSgbDatabase database;
    const VValidationResultSet result = database.Open(desc, false);
    EXPECT_EQ(result.Type(), 277);
    EXPECT_EQ(result.ValidationResult().Params(), std::vector<std::string> { "4" });
}

TEST_F(DbInfoTest, ADatabaseWithoutTheTableSkipsTheCheck)
{
    VSgbDatabase database;
    // Through the plain DBC file there is no information row, so no version can be refused and the
    // open gives 0.
    EXPECT_EQ(OpenDbc(database, "BU_: N1\n", "plain.dbc"), 0);
    EXPECT_EQ(database.GetDbInfoAd(), nullptr);
}

TEST_F(DbInfoTest, DefaultsOfANewDatabase)
{
    VSgbDatabase database;
    ASSERT_EQ(OpenWithVersion(database, 3, "defaults.dbc"), 0);
    // The display settings of the editor, stored as numbers: the attribute formats as 1 (hexadecimal) or 0.
    struct Case
    {
        int motorola;
        int intel;
        bool hexAttributes;
        bool intAttributes;
    };
    // All four values differ between the rounds, and the two settings of each pair differ within a
    // round. A value left over or taken from the wrong setting therefore shows.
    for (const Case& c : { Case { 2, 1, false, true }, Case { 0, 2, true, false } }) {
        SCOPED_TRACE(c.motorola);
        // Works on a copy, so the database's own row keeps its values for the next round.
        VDbInfoAd info(*database.GetDbInfoAd());
        app.Settings().motSigDisplayFormat = c.motorola;
        app.Settings().intelSigDisplayFormat = c.intel;
        app.Settings().hexAttribDisplayFormat = c.hexAttributes;
        app.Settings().intAttribDisplayFormat = c.intAttributes;
        VValidationResultSet result;
        // Reads the application's settings at the time of the call, so they have to be assigned
        // first.
        info.SetDefaults(result);
        EXPECT_EQ(result.Type(), 0);
        EXPECT_EQ(info.GetExportObjectType(), -1);
        EXPECT_EQ(info.GetExportObjectName(), "Unspecified");
        EXPECT_EQ(info.GetDatabaseName(), database.GetName());
        EXPECT_EQ(info.GetRow().value6.value, c.motorola);
        EXPECT_EQ(info.GetRow().value7.value, c.intel);
        EXPECT_EQ(info.GetRow().value9.value, c.hexAttributes ? 1 : 0);
        EXPECT_EQ(info.GetRow().value10.value, c.intAttributes ? 1 : 0);
        // The version itself is not set by the defaults.
        EXPECT_EQ(info.GetRequiredEditorVersion(), 3);
    }
}

TEST_F(DbInfoTest, TextsKeepAtMost255BytesAndStatusesAreChecked)
{
    VSgbDatabase database;
    ASSERT_EQ(OpenWithVersion(database, 3, "texts.dbc"), 0);
    VDbInfoAd info(*database.GetDbInfoAd());
    // 45 of the 300 bytes are dropped, and the code is still 0: a text that is too long is
    // shortened and not refused.
    EXPECT_EQ(info.SetExportObjectName(std::string(300, 'x')).Code(), 0);
    EXPECT_EQ(info.GetExportObjectName().size(), 255u);
    VValidationResultSet defaults;
    info.SetDefaults(defaults);
    // The starting point: a row filled with defaults is valid, so the failure below comes from the
    // one status changed after it.
    EXPECT_EQ(info.Validate(database).Type(), 0);
    info.GetRow().value8.status = 2; // a truncated value
    EXPECT_GE(info.Validate(database).Type(), 248);
}

} // namespace
} // namespace editor
