// Exports into new database files: the program's template copied and made writable, a network in a
// DBC target with its signals prepared for DBC, the proposals of the DBC export dialog, and failures
// that are reported and leave this database as it was.
#include "editor/document/export_objects.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/database/tests/database_fixture.h"
#include "editor/dialogs/object_status.h"
#include "editor/document/export_prompts.h"
#include "editor/document/sgb_document.h"
#include "editor/exports/list_texts.h"
#include "editor/filters/filter.h"
#include "editor/shell/settings.h"
#include "editor/utilities/filename_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace editor {
namespace {

using testing::DatabaseFixture;

// Five signals in one message, which is why the exports below expect 1 message and 5 signals. F1
// to F3 and Text are written unsigned and Plain signed, and they read back as value types 1 and 0.
// The text gives no signal a Boolean or text type; SetValueType puts those in after the file is
// opened.
constexpr char kExportBody[] = R"(BU_: Engine Dash
BO_ 100 Flags: 8 Engine
 SG_ F1 : 0|1@1+ (1,0) [0|1] "" Dash
 SG_ F2 : 1|1@1+ (1,0) [0|1] "" Dash
 SG_ F3 : 2|1@1+ (1,0) [0|1] "" Dash
 SG_ Text : 8|8@1+ (1,0) [0|255] "" Dash
 SG_ Plain : 16|8@1- (1,0) [0|100] "" Dash
)";

// Gives each test a document opened from a freshly written source.dbc, with its first network at
// hand. The database is changed in memory by some tests, while the file behind path stays as
// written, so a test can get a clean state back by opening it again.
class ExportObjectsTest : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        // Exports into new files begin with a copy of a template from this folder, so it has to be
        // set before a test exports. Tests that need a missing, read-only or clashing template set
        // another folder, and TearDown clears the setting.
        SetProgramTemplateFolder(EDITOR_TEMPLATE_DIR);
        // The profile outlives a test: every test starts without an export folder.
        WriteAppProfileString("Settings", "LastExportDir", "");
        path = testing::WriteDbc(std::string(testing::kHeader) + kExportBody, "source.dbc");
        document = std::make_unique<VSgbDatabaseDocument>();
        // A fatal failure here leaves SetUp at once, with network still null. GoogleTest then
        // skips the test body, so no test runs with the null pointer.
        ASSERT_TRUE(document->OpenReadOnly(path, false));
        // Points into the database that the document owns. A test that replaces the document has
        // to fetch the network again before it uses it.
        network = *db().GetNetworkList().begin();
    }
    void TearDown() override
    {
        // The template folder and the handlers are set through free functions and not on the
        // document, so they outlive it. The lambdas the tests install capture local variables by
        // reference; clearing them here keeps a later test from calling one whose variables are
        // gone.
        SetProgramTemplateFolder({});
        SetDbcExportPrompt({});
        SetCsvExportPrompt({});
        SetNetworkXmlWriter({});
        SetFileDialogHandler({});
        document.reset();
        DatabaseFixture::TearDown();
    }
    VSgbDatabase& db() { return document->GetDatabase(); }
    /// Runs an export whose save question is cancelled: one question, under the title, proposing the
    /// name, with that many file types; nothing exported and nothing reported.
    void ExpectOneCancelledSaveQuestion(const std::function<bool()>& run, const std::string& title,
        const std::string& proposal, std::size_t filters)
    {
        // Holds a copy of the question, because the dialog object belongs to the export that asks
        // and can't be looked at once run has returned.
        VSgbFileDialog asked;
        int questions = 0;
        SetFileDialogHandler([&](VSgbFileDialog& dialog) {
            asked = dialog;
            ++questions;
            // False answers the question as cancelled, and the export is expected to pass that on
            // as its own false.
            return false;
        });
        EXPECT_FALSE(run());
        EXPECT_EQ(questions, 1);
        EXPECT_FALSE(asked.open);
        EXPECT_EQ(asked.title, title);
        EXPECT_EQ(asked.path, proposal);
        EXPECT_EQ(asked.filters.size(), filters);
        // The texts are not cleared first, so this also requires that nothing was reported earlier
        // in the calling test.
        EXPECT_TRUE(ui.texts().empty());
    }
    /// Gives the signal the value type, as a database of another format may have it.
    void SetValueType(VSgbDatabase& database, const std::string& name, int valueType)
    {
        // The ASSERT lines in this helper leave only the helper when they fail. The calling test
        // runs on, with the failure recorded.
        VSignalAd* signal = database.FindSignal(name);
        ASSERT_NE(signal, nullptr) << name;
        // The new type goes onto a copy, which is then assigned through the database. The signal
        // in the database is thus changed by the database's own path and keeps its address, so it
        // can be read again through the same pointer below.
        VSignalAd changed(*signal);
        changed.SetValuetype(valueType);
        // A result code below 120 is taken as success here, as with the result sets of
        // PrepareDbcSignals below; lesser codes do not fail the test.
        ASSERT_LT(database.AssignDataAdImp(*signal, changed, false).Code(), 120);
        ASSERT_EQ(signal->GetValueType(), valueType) << name;
    }
    // Builds the path and creates nothing, so a later check that the file exists tells whether the
    // export wrote it.
    std::string Target(const std::string& name) { return (qor::testing::scratchFolder() / name).string(); }
    /// Runs a ZOD export command: no file question, nothing written, one box saying why ZOD is not
    /// written here (the File menu's text), and false.
    void ExpectNoZodExport(const std::function<bool()>& run)
    {
        int questions = 0;
        SetFileDialogHandler([&](VSgbFileDialog&) {
            ++questions;
            return false;
        });
        // Cleared so that the single box counted below comes from this run. It lets a test call
        // the helper for several commands in a row.
        ui.clear();
        EXPECT_FALSE(run());
        EXPECT_EQ(questions, 0);
        // Fatal, because the next checks read element 0 and need it to exist.
        ASSERT_EQ(ui.boxes().size(), 1u);
        EXPECT_EQ(ui.boxes()[0].text, kNoZodExportText);
        EXPECT_EQ(ui.boxes()[0].style, platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
        // The comparison with the constant above would hold for whatever wording the constant has.
        // This literal phrase pins the reason the user is given.
        EXPECT_NE(ui.boxes()[0].text.find("the ZOD format needs the Jet database engine"), std::string::npos);
    }

    // The source file of the open document, kept so that a test can open it again. Two tests
    // replace it with a file of their own that has variables.
    std::string path;
    std::unique_ptr<VSgbDatabaseDocument> document;
    // Borrowed from the document's database, not owned, and valid only as long as that document
    // is.
    VNetworkAd* network = nullptr;
};

TEST_F(ExportObjectsTest, BooleanSignalsShareOneValueTableAndAsciiBecomesUnsigned)
{
    for (const char* name : { "F1", "F2", "F3" })
        SetValueType(db(), name, 4);
    SetValueType(db(), "Text", 5);
    // Counted before the preparation, so the check below measures what was added and does not
    // depend on how many tables the opened file brings.
    const std::size_t tables = db().GetValueTableList().size();
    VValidationResultSet result;
    // Works on the database it is given, in place. The network export further down shows the other
    // side: there the open database keeps its Boolean types.
    PrepareDbcSignals(result, db());
    EXPECT_LT(result.Type(), 120) << result.GetAllHints();

    // Three Boolean signals add one table, not three. A table made per signal would give tables +
    // 3 here.
    ASSERT_EQ(db().GetValueTableList().size(), tables + 1);
    VValueTableAd* table = db().FindValueTableByName("vt_BooleanValues");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetComment(), "System defined value table for signals with boolean value type");
    std::vector<VValueDescriptionAd*> descriptions;
    // Collected without sorting, so the checks below also hold the order in which the table
    // carries its descriptions: 0 first, then 1.
    db().CollectMatching(*table, descriptions);
    ASSERT_EQ(descriptions.size(), 2U);
    EXPECT_EQ(descriptions[0]->GetValue(), 0);
    EXPECT_EQ(descriptions[0]->GetDescription(), "false");
    EXPECT_EQ(descriptions[1]->GetValue(), 1);
    EXPECT_EQ(descriptions[1]->GetDescription(), "true");
    for (const char* name : { "F1", "F2", "F3" }) {
        SCOPED_TRACE(name);
        EXPECT_EQ(db().FindSignal(name)->GetValueType(), 1);
        // Compares addresses, so the three signals have to be linked to the very same table and
        // not to tables with equal content.
        EXPECT_EQ(db().FindValueTableOfObject(*db().FindSignal(name)), table);
    }
    // Sharing is done by link objects between a signal and a table: one table, three links for F1,
    // F2 and F3. A fourth would mean that Text or Plain was linked as well.
    std::vector<VObjectValueTableAd*> links;
    EXPECT_EQ(db().CollectObjectValueTablesOfValueTable(*table, links).size(), 3U);
    EXPECT_EQ(db().FindSignal("Text")->GetValueType(), 1);
    // Text also ends as type 1, like the Boolean signals, but it has no false and true to name and
    // so gets no table.
    EXPECT_EQ(db().FindValueTableOfObject(*db().FindSignal("Text")), nullptr);
    // Plain started as 0 and stays 0, which shows that signals of a number type are passed over.
    EXPECT_EQ(db().FindSignal("Plain")->GetValueType(), 0);
}

// What a DBC file can hold of each value type: Boolean becomes unsigned with the value table, the
// text types become unsigned, the number types stay.
TEST_F(ExportObjectsTest, EachValueTypeIsPreparedForTheDbcFile)
{
    // Each row gives the type put on F1, the type expected after the preparation, and whether the
    // value table must exist. For example { 4, 1, true } turns type 4 into 1 and makes the table,
    // while { 5, 1, false } gives the same type without one.
    const struct
    {
        int type;
        int written;
        bool table;
    } cases[] = { { 0, 0, false }, { 1, 1, false }, { 2, 2, false }, { 3, 3, false }, { 4, 1, true },
        { 5, 1, false }, { 6, 1, false }, { 7, 1, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        SetValueType(db(), "F1", c.type);
        VValidationResultSet result;
        PrepareDbcSignals(result, db());
        EXPECT_LT(result.Type(), 120) << result.GetAllHints();
        EXPECT_EQ(db().FindSignal("F1")->GetValueType(), c.written);
        EXPECT_EQ(db().FindValueTableOfObject(*db().FindSignal("F1")) != nullptr, c.table);
        // Checked apart from the signal's link above: a table that was made but linked to nothing
        // would pass that check and fail this one.
        EXPECT_EQ(db().FindValueTableByName("vt_BooleanValues") != nullptr, c.table);
        // Opens the file again so that the next row starts clean. Without this the table made in
        // the row for type 4 would still be there in the row for type 5, where none is expected.
        // The fixture's network belonged to the document replaced here and is not used in this
        // test.
        document = std::make_unique<VSgbDatabaseDocument>();
        ASSERT_TRUE(document->OpenReadOnly(path, false));
    }
}

TEST_F(ExportObjectsTest, WithoutBooleanSignalsNoTableIsMade)
{
    const std::size_t tables = db().GetValueTableList().size();
    VValidationResultSet result;
    PrepareDbcSignals(result, db());
    // Stricter than the limit of 120 used elsewhere: with nothing to convert, the result has to
    // stay at 0, without even a lesser message.
    EXPECT_EQ(result.Type(), 0);
    EXPECT_EQ(db().GetValueTableList().size(), tables);
    EXPECT_EQ(db().FindValueTableByName("vt_BooleanValues"), nullptr);
}

TEST_F(ExportObjectsTest, NetworkIntoDbcTargetIsPreparedAndTheSourceKeepsItsTypes)
{
    // Set in memory only; source.dbc still has them unsigned. What the export writes therefore has
    // to come from the open database and not from the file.
    for (const char* name : { "F1", "F2", "F3" })
        SetValueType(db(), name, 4);
    const std::string target = Target("net.dbc");
    const VSgbFilterAll all(db());
    EXPECT_TRUE(document->ExportNetwork(*network, target, 1, all)) << ::testing::PrintToString(ui.texts());
    // The conversion is made for the target alone. If it reached the open database, an export
    // would change the types the user sees and leave an extra value table behind.
    EXPECT_EQ(db().FindSignal("F1")->GetValueType(), 4);
    EXPECT_EQ(db().FindValueTableByName("vt_BooleanValues"), nullptr);

    VSgbDatabase written;
    // The target is opened as a new database, so the checks below see what the file holds and not
    // what the export had in memory.
    ASSERT_EQ(written.Open(DescribeDataSource(target), true).Type(), 0);
    EXPECT_EQ(written.GetMessageList().size(), 1U);
    EXPECT_EQ(written.GetSignalList().size(), 5U);
    EXPECT_NE(written.FindValueTableByName("vt_BooleanValues"), nullptr);
    // The file names the values per signal: each Boolean signal reads back false and true.
    for (const char* name : { "F1", "F2", "F3" }) {
        SCOPED_TRACE(name);
        VSignalAd* signal = written.FindSignal(name);
        ASSERT_NE(signal, nullptr);
        EXPECT_EQ(signal->GetValueType(), 1);
        VValueTableAd* table = written.FindValueTableOfObject(*signal);
        ASSERT_NE(table, nullptr);
        std::vector<VValueDescriptionAd*> descriptions;
        // Sorted, so that index 0 is the description of 0 and index 1 that of 1, whatever order
        // the file was read in.
        written.CollectValueDescriptionsSorted(*table, descriptions);
        ASSERT_EQ(descriptions.size(), 2U);
        EXPECT_EQ(descriptions[0]->GetDescription(), "false");
        EXPECT_EQ(descriptions[1]->GetDescription(), "true");
    }
    // Guards against the table being given to signals that were not Boolean.
    EXPECT_EQ(written.FindValueTableOfObject(*written.FindSignal("Plain")), nullptr);
}

TEST_F(ExportObjectsTest, AReadOnlyTemplateStillGivesAWritableTarget)
{
    namespace fs = std::filesystem;
    // A folder of its own under the scratch folder, so that the template made read-only here is a
    // copy and the one in the source tree keeps its permissions.
    const fs::path folder = qor::testing::scratchFolder() / "program";
    fs::create_directories(folder);
    fs::copy_file(fs::path(EDITOR_TEMPLATE_DIR) / "ProgTemplate.dbc", folder / "ProgTemplate.dbc");
    // Without further options this call replaces the permissions, so the owner's write bit is gone
    // from the template.
    fs::permissions(folder / "ProgTemplate.dbc", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    SetProgramTemplateFolder(folder.string());
    const std::string target = Target("copy.dbc");
    // The copy is tried by itself first, then through a whole export below. Copying a file can
    // carry its permissions along, and the export has to write into the copy afterwards.
    ASSERT_TRUE(CopyTemplateFile(target, ProgramTemplatePath(1)));
    EXPECT_NE(fs::status(target).permissions() & fs::perms::owner_write, fs::perms::none);
    const VSgbFilterAll all(db());
    EXPECT_TRUE(document->ExportNetwork(*network, Target("net.dbc"), 1, all));
}

TEST_F(ExportObjectsTest, AMissingTemplateIsReportedAndNothingIsWritten)
{
    // This folder is not created, so the export fails at its first step, the copy of the template.
    SetProgramTemplateFolder((qor::testing::scratchFolder() / "nowhere").string());
    const std::string target = Target("net.dbc");
    const VSgbFilterAll all(db());
    EXPECT_FALSE(document->ExportNetwork(*network, target, 1, all));
    ASSERT_EQ(ui.texts().size(), 1U);
    EXPECT_NE(ui.texts()[0].find("Error when copying from"), std::string::npos) << ui.texts()[0];
    // Neither an empty nor a half-written target may stay behind after the failure.
    EXPECT_FALSE(std::filesystem::exists(target));
}

// The first check takes the last 17 characters of the path, the length of "/ProgTemplate.zod", so
// it does not depend on the folder. Kind 2 selects that template just as kind 1 selects the one
// for DBC.
TEST_F(ExportObjectsTest, ZodTargetsFailWithoutTheirTemplate)
{
    // No ZOD template ships: the export stops at the copy, as the Jet provider is missing too.
    EXPECT_EQ(ProgramTemplatePath(2).substr(ProgramTemplatePath(2).size() - 17), "/ProgTemplate.zod");
    const VSgbFilterAll all(db());
    EXPECT_FALSE(document->ExportNetwork(*network, Target("net.zod"), 2, all));
    EXPECT_FALSE(ui.texts().empty());
}

TEST_F(ExportObjectsTest, TheWholeDatabaseIntoANewFile)
{
    const std::string target = Target("all.dbc");
    EXPECT_TRUE(document->ExportDatabase(target, 1)) << ::testing::PrintToString(ui.texts());
    VSgbDatabase written;
    ASSERT_EQ(written.Open(DescribeDataSource(target), true).Type(), 0);
    // Compared with the counts of the open database rather than with fixed numbers, so the check
    // still holds when kExportBody changes.
    EXPECT_EQ(written.GetSignalList().size(), db().GetSignalList().size());
    EXPECT_EQ(written.GetNodeList().size(), db().GetNodeList().size());
    // ZOD databases cannot be written here (no Jet engine): the menu command says so and asks nothing.
    bool asked = false;
    SetFileDialogHandler([&](VSgbFileDialog&) {
        asked = true;
        return false;
    });
    // True means that the command was taken care of, not that something was exported: the text box
    // is the whole outcome.
    EXPECT_TRUE(document->OnDatabaseCommand(33447));
    EXPECT_FALSE(asked);
    ASSERT_EQ(ui.texts().size(), 1U);
    EXPECT_NE(ui.texts()[0].find("needs the Jet database engine"), std::string::npos) << ui.texts()[0];
    EXPECT_NE(ui.texts()[0].find("Save As"), std::string::npos) << ui.texts()[0];
    // The handler refers to the local variable asked, so it is removed before that variable goes
    // away.
    SetFileDialogHandler({});
}

// A file with long node names, empty value tables, a table no signal uses and a version string with
// quotes in it.
constexpr char kLongNodesDbc[] = R"(VERSION "2.7 \"field\" build"


NS_ :

BS_:

BU_: FrontAxleControllerMain RearAxleControllerMain FrontAxleControllerSpare

VAL_TABLE_ Unused ;
VAL_TABLE_ Spare ;
VAL_TABLE_ Gears 0 "Neutral" 1 "First" 2 "Second" ;


BO_ 100 AxleStatus: 8 FrontAxleControllerMain
 SG_ Gear : 0|8@1+ (1,0) [0|255] "" RearAxleControllerMain
 SG_ Torque : 8|16@1- (0.5,0) [-1000|1000] "Nm" RearAxleControllerMain,FrontAxleControllerSpare

BO_ 200 AxleCommand: 2 RearAxleControllerMain
 SG_ Mode : 0|8@1+ (1,0) [0|3] "" FrontAxleControllerMain

BA_DEF_ BU_  "NodeLevel" INT 0 10;
BA_DEF_DEF_  "NodeLevel" 0;
VAL_ 100 Gear 0 "Neutral" 1 "First" 2 "Second" ;
)";

// Returns the names sorted, so two databases can be compared without regard to the order of their
// tables. Names that occur twice are kept twice, so a doubled table would show as a difference.
std::vector<std::string> ValueTableNames(VSgbDatabase& database)
{
    std::vector<std::string> names;
    for (const VValueTableAd* table : database.GetValueTableList())
        names.push_back(table->GetName());
    std::sort(names.begin(), names.end());
    return names;
}

// File > Export > Database into DBC Databases in the compatible format (the provider's default):
// the file's version string, its value tables (also those no signal uses, and the empty ones) and its
// nodes with their long names come over.
TEST_F(ExportObjectsTest, TheDatabaseIntoDbcKeepsTheVersionStringAndEveryValueTable)
{
    const std::filesystem::path folder = qor::testing::scratchFolder();
    const std::string source = (folder / "axles.dbc").string();
    qor::testing::writeFile(source, kLongNodesDbc);
    VSgbDatabaseDocument axles;
    ASSERT_TRUE(axles.OpenReadOnly(source, false)) << ::testing::PrintToString(ui.texts());
    const std::string target = (folder / "exported.dbc").string();
    // Stands in for the dialog: the request comes by reference with its proposals, the handler
    // changes the paths, and true confirms. The export then writes to the paths it finds in the
    // request.
    SetDbcExportPrompt([&](VSgbDatabaseDocument&, VSgbDbcExportRequest& request) {
        EXPECT_EQ(request.networks.size(), 1u);
        for (VSgbDbcExportEntry& entry : request.networks)
            entry.path = target;
        return true;
    });
    // Runs the menu command rather than the export method, so the way from the command to the
    // dialog and on to the file is covered too.
    EXPECT_TRUE(axles.OnDatabaseCommand(33399));
    EXPECT_TRUE(ui.texts().empty()) << ::testing::PrintToString(ui.texts());
    const std::string written = qor::testing::readFile(target);
    // The quotes inside the version string have to stay escaped in the file. Written bare, the
    // first of them would end the string after 2.7.
    EXPECT_TRUE(written.starts_with("VERSION \"2.7 \\\"field\\\" build\"\n")) << written;
    VSgbDatabase exported;
    ASSERT_EQ(exported.Open(DescribeDataSource(target), true).Type(), 0);
    EXPECT_EQ(ValueTableNames(exported), ValueTableNames(axles.GetDatabase()));
    // Three names come from the VAL_TABLE_ lines. The fourth, VtSig_Gear, stands for the VAL_ line
    // that gives signal Gear values of its own. Fixed names are needed besides the comparison
    // above, which would also pass if both databases had lost the same table.
    EXPECT_EQ(ValueTableNames(exported), (std::vector<std::string> { "Gears", "Spare", "Unused", "VtSig_Gear" })) << written;
    std::vector<std::string> nodes;
    for (const VNodeAd* node : exported.GetNodeList())
        nodes.push_back(node->GetName());
    // Not sorted, so the order of the nodes counts as well. The first and third names agree in
    // their first 19 characters, so names cut to that length or less could not be told apart.
    EXPECT_EQ(nodes,
        (std::vector<std::string> { "FrontAxleControllerMain", "RearAxleControllerMain", "FrontAxleControllerSpare" }));
    // An export reads the open file's database and must leave the file itself byte for byte as it
    // was.
    EXPECT_EQ(qor::testing::readFile(source), kLongNodesDbc);
}

// The open file is never the export's target, by any path: the export says why and writes the other
// targets; the file on disk keeps all it holds.
TEST_F(ExportObjectsTest, TheOpenFileIsRefusedAsTheExportsTarget)
{
    const std::filesystem::path folder = qor::testing::scratchFolder();
    const std::string source = (folder / "axles.dbc").string();
    qor::testing::writeFile(source, kLongNodesDbc);
    // The link has another name in the same folder, so comparing the paths as text would not show
    // that it leads to the open file.
    std::filesystem::create_symlink(source, folder / "link.dbc");
    VSgbDatabaseDocument axles;
    ASSERT_TRUE(axles.OpenReadOnly(source, false));
    // The three paths lead to one file: the same text, a text with an extra "." in it, and a
    // symbolic link. The refusal has to go by the file and not by how its path is written.
    const struct
    {
        const char* name;
        std::string path;
    } cases[] = {
        { "its own path", source },
        { "another spelling", (folder / "." / "axles.dbc").string() },
        { "a link to it", (folder / "link.dbc").string() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The document stays the same for all rows, so the text of the row before has to go, or
        // the count of one would fail from the second row on.
        ui.clear();
        SetDbcExportPrompt([&](VSgbDatabaseDocument&, VSgbDbcExportRequest& request) {
            // The dialog is confirmed with the forbidden path, so the refusal comes from the
            // export after the dialog and not from the dialog.
            request.networks.at(0).path = c.path;
            return true;
        });
        EXPECT_FALSE(axles.ExportNetworksToDbc({ *axles.GetDatabase().GetNetworkList().begin() },
            VSgbFilterAll(axles.GetDatabase())));
        ASSERT_EQ(ui.texts().size(), 1u);
        // The message names the path as it was chosen, such as the link's own, and not the file it
        // leads to. The user can thus recognise the entry.
        EXPECT_EQ(ui.texts()[0],
            "This target file is the open database:\n\n" + c.path
                + "\n\nAn export writes only part of what the database holds, so the rest would be lost from the "
                  "file. Choose another file, or use File > Save to write the whole database.");
        // Checked in each row, because a refusal that came after the template had been copied over
        // the target would already have destroyed the file.
        EXPECT_EQ(qor::testing::readFile(source), kLongNodesDbc);
    }
}

// The VERSION statement as the reader takes it, moved into the template's place.
TEST(DbcVersionStatement, IsFoundAsTheReaderTakesItAndReplacesTheTemplates)
{
    // The statement expected runs from the keyword to the closing quote, with its inner blanks and
    // escapes untouched; nullopt means that none is found. The row with the backslash shows the
    // rule for quotes: in "a\\" the last quote follows a backslash and so does not end the text,
    // even though that backslash follows another one.
    const struct
    {
        const char* name;
        std::string text;
        std::optional<std::string> statement;
    } cases[] = {
        { "plain", "VERSION \"1.0\"\n\nNS_ :\n", "VERSION \"1.0\"" },
        { "empty", "VERSION \"\"\nBS_:\n", "VERSION \"\"" },
        { "escaped quotes", "VERSION \"a \\\"b\\\" c\"\n", "VERSION \"a \\\"b\\\" c\"" },
        { "a backslash before the end", "VERSION \"a\\\\\"\n", std::nullopt },
        { "after blank lines, a mark and comments", "\xEF\xBB\xBF\r\n// note\n  \tVERSION  \"x\"", "VERSION  \"x\"" },
        { "no blank after the keyword", "VERSION\"x\"\n", std::nullopt },
        { "no quote", "VERSION x\n", std::nullopt },
        { "not ended", "VERSION \"x\n", std::nullopt },
        { "another statement first", "NS_ :\nVERSION \"x\"\n", std::nullopt },
        { "empty text", "", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One file is written anew for each row, so each result depends on that row's text alone.
        const std::filesystem::path file = qor::testing::scratchFolder() / "version.dbc";
        qor::testing::writeFile(file, c.text);
        EXPECT_EQ(DbcVersionStatement(file.string()), c.statement);
    }
    // A file that cannot be read counts as one without a statement; no error is raised.
    EXPECT_EQ(DbcVersionStatement((qor::testing::scratchFolder() / "missing.dbc").string()), std::nullopt);
    // Only the statement is exchanged. The three line ends after it stay, so the rest of the
    // template keeps its place.
    EXPECT_EQ(WithVersionStatement("VERSION \"\"\n\n\nNS_ :\n", "VERSION \"2 \\\"x\\\"\""),
        "VERSION \"2 \\\"x\\\"\"\n\n\nNS_ :\n");
    // The comment line before the statement and the blank after its closing quote are kept, which
    // shows that the replacement covers neither the whole line nor the start of the file.
    EXPECT_EQ(WithVersionStatement("// t\nVERSION \"old\" \nBS_:\n", "VERSION \"new\""), "// t\nVERSION \"new\" \nBS_:\n");
    // With no statement to replace, the new one is put in front, followed by an empty line.
    EXPECT_EQ(WithVersionStatement("NS_ :\n", "VERSION \"v\""), "VERSION \"v\"\n\nNS_ :\n");
}

TEST_F(ExportObjectsTest, ProposalsUseLastExportDirAndOfferNoVariablesWithoutAny)
{
    const VSgbFilterAll all(db());
    // Unset: the open file's folder, never the open file itself (the network is named as the file);
    // a network listed twice is one entry.
    const std::filesystem::path open = std::filesystem::absolute(document->GetPathName());
    // The proposal below depends on this: the network is named source like source.dbc, so the
    // plain proposal, source.dbc in the same folder, would be the open file. The addition
    // "_export" avoids that and gives source_export.dbc.
    ASSERT_EQ(open.filename(), network->GetName() + ".dbc");
    VSgbDbcExportRequest request = document->ProposeDbcExport({ network, network }, all);
    ASSERT_EQ(request.networks.size(), 1U);
    EXPECT_EQ(request.networks[0].path, (open.parent_path() / (network->GetName() + "_export.dbc")).string());
    EXPECT_EQ(request.openPath, open.string());
    EXPECT_EQ(request.networks[0].kind, 1);
    // kExportBody has no variables, so the dialog is told not to offer them and gets no path for
    // them.
    EXPECT_FALSE(request.offersEnvVars);
    EXPECT_TRUE(request.envVarPath.empty());

    WriteAppProfileString("Settings", "LastExportDir", "/data/out/");
    request = document->ProposeDbcExport({ network }, all);
    // In another folder the plain name no longer meets the open file, so "_export" is left out:
    // /data/out/source.dbc. The stored folder ends with a slash, and the path must not get a
    // second one.
    EXPECT_EQ(request.networks[0].path, "/data/out/" + network->GetName() + ".dbc");
}

TEST_F(ExportObjectsTest, NetworksToDbcSkipClearedEntriesAndCancelIsTrue)
{
    const VSgbFilterAll all(db());
    const std::string target = Target("chosen.dbc");
    // Starts as true so that the false expected below proves that the prompt was called and set
    // it.
    bool offered = true;
    SetDbcExportPrompt([&](VSgbDatabaseDocument&, VSgbDbcExportRequest& request) {
        offered = request.offersEnvVars;
        request.networks[0].path = target;
        return true;
    });
    EXPECT_TRUE(document->ExportNetworksToDbc({ network }, all));
    EXPECT_FALSE(offered);
    EXPECT_TRUE(std::filesystem::exists(target));

    const std::string cleared = Target("cleared.dbc");
    // An empty path leaves that network out. With its one entry cleared the export has nothing to
    // write, and that still counts as success.
    SetDbcExportPrompt([&](VSgbDatabaseDocument&, VSgbDbcExportRequest& request) {
        request.networks[0].path.clear();
        return true;
    });
    EXPECT_TRUE(document->ExportNetworksToDbc({ network }, all));
    // The path is filled in before the cancel, so an export that overlooked the false would write
    // this file and fail the check below.
    SetDbcExportPrompt([&](VSgbDatabaseDocument&, VSgbDbcExportRequest& request) {
        request.networks[0].path = cleared;
        return false;
    });
    EXPECT_TRUE(document->ExportNetworksToDbc({ network }, all));
    EXPECT_FALSE(std::filesystem::exists(cleared));
}

// No export prompt is installed here, so the export falls back to one file question for each
// network.
TEST_F(ExportObjectsTest, WithoutADialogEachNetworkIsAskedForItsFile)
{
    const VSgbFilterAll all(db());
    const std::string target = Target("asked.dbc");
    std::vector<std::string> proposed;
    SetFileDialogHandler([&](VSgbFileDialog& dialog) {
        // The proposal is noted before the path is overwritten, since the same field carries the
        // proposal in and the answer out.
        proposed.push_back(dialog.path);
        dialog.path = target;
        return true;
    });
    EXPECT_TRUE(document->ExportNetworksToDbc({ network }, all));
    ASSERT_EQ(proposed.size(), 1U);
    EXPECT_EQ(proposed[0],
        (std::filesystem::absolute(document->GetPathName()).parent_path() / (network->GetName() + "_export.dbc"))
            .string());
    EXPECT_TRUE(std::filesystem::exists(target));
}

// The problems an export collects are shown once, in one status dialog under the export's own
// caption, a row for each problem; an export without problems shows none.
TEST_F(ExportObjectsTest, EachExportShowsItsProblemsUnderItsOwnCaption)
{
    // Holds a variable besides the node and the message, because two of the exports below write
    // variables. Both documents are made from this same text; what sets them apart is the
    // attribute definitions added to the second.
    const std::string body = std::string(testing::kHeader) + "BU_: N1\nBO_ 100 M1: 8 N1\n"
        + "EV_ Heater: 0 [0|1] \"\" 0 1 DUMMY_NODE_KORVID0 N1;\n";
    const std::string cleanPath = testing::WriteDbc(body, "problems_clean.dbc");
    VSgbDatabaseDocument clean;
    ASSERT_TRUE(clean.OpenReadOnly(cleanPath, false));
    // Definitions whose default text is one character longer than a file's column takes: the
    // target refuses them.
    testing::TestTableContent content;
    // Filled in as a row of the attribute definition table, each value paired with its status.
    // DBSTATUS_S_ISNULL marks a column as empty, which is not the same as an empty string that is
    // present.
    VAttrDef definition;
    definition.dbId = testing::Key(900);
    definition.name = { "Level", DBSTATUS_S_OK };
    definition.objectType = { 20, DBSTATUS_S_OK };
    definition.valueType = { 0, DBSTATUS_S_OK };
    definition.minimum = { 0, DBSTATUS_S_OK };
    definition.maximum = { 9, DBSTATUS_S_OK };
    definition.enumValues = { "", DBSTATUS_S_ISNULL };
    definition.defaultNumber = { 1, DBSTATUS_S_OK };
    // The column takes 255 characters, so 256 is the shortest text that is refused. The open
    // database can hold it because the row is put in directly and not read from a file.
    definition.defaultString = { std::string(256, 'D'), DBSTATUS_S_OK };
    definition.columnIndex = { 0, DBSTATUS_S_OK };
    definition.comment = { "", DBSTATUS_S_ISNULL };
    // The second definition differs in key, name and object type. With one kind of object alone,
    // an export that does not take that kind along might have nothing to refuse.
    VAttrDef onNodes = definition;
    onNodes.dbId = testing::Key(901);
    onNodes.name = { "NodeLevel", DBSTATUS_S_OK };
    onNodes.objectType = { 6, DBSTATUS_S_OK };
    content.attrDefs = std::vector<VAttrDef> { definition, onNodes };
    auto refused = std::make_unique<VSgbDatabase>();
    ASSERT_EQ(OpenOverDbc(*refused, testing::WriteDbc(body, "problems_refused.dbc"), content), 0)
        << ::testing::PrintToString(ui.texts());
    // The document takes the database over; refused is empty from here on, so the database is
    // reached through the document.
    VSgbDatabaseDocument problems(std::move(refused));
    // Makes sure that the source really holds both definitions. Without them the exports would
    // have no problem to show.
    ASSERT_EQ(problems.GetDatabase().GetAttrDefList().size(), 2u);

    std::vector<ObjectStatusInfo> shown;
    // The handler collects what would be shown and opens no dialog. The one installed before is
    // kept and put back at the end, because the fixture's TearDown does not reset this handler.
    const ObjectStatusDialogHandler previous
        = SetObjectStatusDialogHandler([&shown](const ObjectStatusInfo& info) { shown.push_back(info); });
    using Run = std::function<bool(VSgbDatabaseDocument&, const std::string&)>;
    // Makes the filter from whichever document is being exported, since each row runs with two
    // documents and a filter belongs to one database.
    const auto all = [](VSgbDatabaseDocument& from) { return VSgbFilterAll(from.GetDatabase()); };
    const struct
    {
        const char* name;
        Run run;
        std::string caption;
    } cases[] = {
        { "variables", [](VSgbDatabaseDocument& from, const std::string& target) { return from.ExportEnvVars(target, 1); },
            "Export Environmental Variables Under" },
        { "filtered variables",
            [&all](VSgbDatabaseDocument& from, const std::string& target) {
                return from.ExportEnvVarsFiltered(all(from), target, 1);
            },
            "Export Vehicle" },
        { "database", [](VSgbDatabaseDocument& from, const std::string& target) { return from.ExportDatabase(target, 1); },
            "Export Under" },
        { "network",
            [&all](VSgbDatabaseDocument& from, const std::string& target) {
                return from.ExportNetwork(**from.GetDatabase().GetNetworkList().begin(), target, 1, all(from));
            },
            "Export Network 'problems_refused'" },
        { "node",
            [](VSgbDatabaseDocument& from, const std::string& target) {
                return from.ExportNode(*from.GetDatabase().FindNode("N1"), target, 1);
            },
            "Export network node under the name" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The row's index, taken from its address, keeps the target names apart. This works
        // because c is a reference into the array; a copy would have an address elsewhere.
        const std::string suffix = std::to_string(&c - cases);
        shown.clear();
        ui.clear();
        const std::string cleanTarget = Target("clean" + suffix + ".dbc");
        // The clean document goes first and must show nothing. This proves that the dialog seen
        // afterwards comes from the refused definitions and not from the export itself.
        EXPECT_TRUE(c.run(clean, cleanTarget)) << ::testing::PrintToString(ui.texts());
        EXPECT_TRUE(std::filesystem::exists(cleanTarget));
        EXPECT_TRUE(shown.empty()) << "no problem, no dialog";
        // The result is left unchecked on purpose of this row's question, which is what gets shown
        // and under which caption.
        c.run(problems, Target("refused" + suffix + ".dbc"));
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].caption, c.caption);
        EXPECT_EQ(shown[0].icon, platform::ui::MB_ICONWARNING);
        // The source has two definitions that are too long, yet one row is expected for each of
        // the five exports.
        ASSERT_EQ(shown[0].rows.size(), 1u);
        EXPECT_EQ(shown[0].rows[0].type, "Database Error");
        EXPECT_EQ(shown[0].rows[0].title, "Error when adding data");
    }
    SetObjectStatusDialogHandler(previous);
}

} // namespace
} // namespace editor

namespace editor {
namespace {

// E is N1: N3 is its diagnostic partner through D1; D4, which N3 sends to N1, is no diagnostic
// message, nor are D3, which N1 sends itself, and D5, which no node sends; the network carries a bus
// speed of its own.
const char kDiagnosticBody[] = R"(BU_: N1 N2 N3
BO_ 1 D1: 8 N3
 SG_ Q1 : 0|8@1+ (1,0) [0|255] "" N1
BO_ 2 D2: 8 N1
 SG_ Q2 : 0|8@1+ (1,0) [0|255] "" N3
BO_ 3 D3: 8 N1
 SG_ Q3 : 0|8@1+ (1,0) [0|255] "" N3
BO_ 4 D4: 8 N3
 SG_ Q4 : 0|8@1+ (1,0) [0|255] "" N1
BO_ 5 D5: 8 Korvid__XXX
 SG_ Q5 : 0|8@1+ (1,0) [0|255] "" N1
BA_DEF_ BO_ "DiagRequest" ENUM "No","YES";
BA_DEF_ "BusSpeed" INT 0 1000;
BA_DEF_DEF_ "DiagRequest" "No";
BA_DEF_DEF_ "BusSpeed" 0;
BA_ "BusSpeed" 500;
BA_ "DiagRequest" BO_ 1 1;
BA_ "DiagRequest" BO_ 2 1;
)";

// Separate from ExportObjectsTest because it needs a source with diagnostic messages and a bus
// speed. Its one test installs no handlers, so only the template folder has to be reset.
class ExportForQbTest : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        SetProgramTemplateFolder(EDITOR_TEMPLATE_DIR);
        const std::string path = testing::WriteDbc(std::string(testing::kHeader) + kDiagnosticBody, "diagnostic.dbc");
        document = std::make_unique<VSgbDatabaseDocument>();
        ASSERT_TRUE(document->OpenReadOnly(path, false));
    }
    void TearDown() override
    {
        SetProgramTemplateFolder({});
        document.reset();
        DatabaseFixture::TearDown();
    }
    std::unique_ptr<VSgbDatabaseDocument> document;
};

TEST_F(ExportForQbTest, TheNetworksValuesFollowAndForeignTransmittersOfPlainMessagesGo)
{
    VSgbDatabase& source = document->GetDatabase();
    // The file names nodes, not control units; reading it yields a unit under the node's name, and
    // this finds the one for N1.
    VControlUnitAd* unit = source.FindControlUnit("N1");
    ASSERT_NE(unit, nullptr);
    const std::string target = (qor::testing::scratchFolder() / "qb.dbc").string();
    const VSgbFilterAll all(source);
    EXPECT_TRUE(document->ExportControlUnitForQb(*unit, target, 1, all)) << ::testing::PrintToString(ui.texts());
    VSgbDatabase written;
    ASSERT_EQ(written.Open(DescribeDataSource(target), true).Type(), 0);
    ASSERT_EQ(written.GetNetworkList().size(), 1u);
    VAttrDefAd* speed = written.FindAttrDef("BusSpeed");
    ASSERT_NE(speed, nullptr);
    const VSgbAttribute* attribute = (*written.GetNetworkList().begin())->FindAttribute(*speed);
    ASSERT_NE(attribute, nullptr);
    // The definition's default is 0 and the source network sets 500. Reading 500 shows that the
    // network's own value came over, where the definition alone would have given 0.
    EXPECT_EQ(attribute->GetValueText(false), "500");
    struct Case
    {
        const char* message;
        const char* transmitter; // empty: none
    };
    // D1 and D2 are marked as diagnostic and keep their senders, D1 even though N3 is not the
    // exported unit. D3 is a plain message but sent by N1 itself. D4 is plain and comes from N3,
    // so its sender goes, and D5 had none in the source.
    const Case cases[] = { { "D1", "N3" }, { "D2", "N1" }, { "D3", "N1" }, { "D4", "" }, { "D5", "" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        VMessageAd* message = written.FindMessage(c.message);
        // All five messages have to be in the target. What the export takes away is the sender,
        // not the message.
        ASSERT_NE(message, nullptr);
        VDataAdRoot* sender = message->GetTransmitterAd(written);
        // A message without a sender gives a null pointer, which is turned into the empty string
        // that the table above uses for none.
        EXPECT_EQ(sender ? sender->GetName() : std::string(), c.transmitter);
    }
}

// A fixed list of two columns and two rows, enough to tell a changed column order from a changed
// row order in the written text.
class TwoColumnList : public VSgbListTexts
{
public:
    int GetHeaderCount() const override { return 2; }
    std::string GetHeaderText(int column) const override { return column == 0 ? "Name" : "ID"; }
    int GetRowCount() const override { return 2; }
    std::string GetCellText(int row, int column) const override
    {
        static const char* const cells[2][2] = { { "Flags", "100" }, { "Status", "200" } };
        // Reads the array directly, so row and column have to stay within the counts of 2 given
        // above.
        return cells[row][column];
    }
};

TEST_F(ExportObjectsTest, AListIsSavedAsCsvUnderTheObjectListQuestion)
{
    VSgbFileDialog asked;
    const std::string target = Target("list.csv");
    SetFileDialogHandler([&](VSgbFileDialog& dialog) {
        asked = dialog;
        dialog.path = target;
        return true;
    });
    // Shown in the order of the list's columns: the ID first.
    ASSERT_TRUE(document->ExportListToCsv(TwoColumnList(), { 1, 0 }));
    // The list was passed with the column order { 1, 0 }. The numbers are column indexes, so ID,
    // which is column 1, comes first.
    EXPECT_FALSE(asked.open);
    EXPECT_EQ(asked.title, "Export Object List Under");
    EXPECT_EQ(asked.path, "ObjectList.csv");
    EXPECT_EQ(asked.filters, (std::vector<std::pair<std::string, std::string>> {
                                 { "CSV Files (.csv)", "*.csv" }, { "All Files (*.*)", "*.*" } }));
    // Without a CSV prompt the separator is a semicolon. The header line follows the same column
    // order as the rows, and each line, the last one included, ends with a carriage return and a
    // line feed.
    EXPECT_EQ(qor::testing::readFile(target), "ID;Name\r\n100;Flags\r\n200;Status\r\n");
    EXPECT_TRUE(ui.texts().empty());
    // Cancelled: nothing more.
    SetFileDialogHandler([](VSgbFileDialog&) { return false; });
    EXPECT_FALSE(document->ExportListToCsv(TwoColumnList(), { 1, 0 }));
    EXPECT_TRUE(ui.texts().empty());
}

TEST_F(ExportObjectsTest, AListExportCancelledOrNotWrittenLeavesNoFile)
{
    // The installed question gives the separator.
    const std::string target = Target("commas.csv");
    // When this prompt is installed it takes the place of the file question. Both arguments go in
    // and out: the path arrives with the proposed name, and the handler sets the target and the
    // separator.
    SetCsvExportPrompt([&](std::string& path, std::string& separator) {
        EXPECT_EQ(path, "ObjectList.csv");
        path = target;
        separator = ",";
        return true;
    });
    ASSERT_TRUE(document->ExportListToCsv(TwoColumnList(), { 0, 1 }));
    EXPECT_EQ(qor::testing::readFile(target), "Name,ID\r\nFlags,100\r\nStatus,200\r\n");

    SetCsvExportPrompt([](std::string&, std::string&) { return false; });
    EXPECT_FALSE(document->ExportListToCsv(TwoColumnList(), { 0, 1 }));
    EXPECT_TRUE(ui.texts().empty());

    // The folder is missing, so the file cannot be created even though the question was answered.
    // This is the case that has to be reported, unlike the cancel above, which stays silent.
    const std::string unwritable = Target("no_such_folder/list.csv");
    SetCsvExportPrompt([&](std::string& path, std::string&) {
        path = unwritable;
        return true;
    });
    EXPECT_FALSE(document->ExportListToCsv(TwoColumnList(), { 0, 1 }));
    ASSERT_EQ(ui.texts().size(), 1u);
    EXPECT_NE(ui.texts()[0].find("When storing the file '" + unwritable + "' an error occurred!"), std::string::npos)
        << ui.texts()[0];
    EXPECT_FALSE(std::filesystem::exists(unwritable));
}

TEST_F(ExportObjectsTest, TheOnlyNetworkIsWrittenAsXmlByTheInstalledWriter)
{
    VSgbFileDialog asked;
    // Has no extension, so the files checked below are found under network_export.xml only if the
    // export adds it.
    const std::string target = Target("network_export");
    SetFileDialogHandler([&](VSgbFileDialog& dialog) {
        asked = dialog;
        dialog.path = target;
        return true;
    });
    // Without a writer: the write error, no file.
    EXPECT_FALSE(document->ExportSingleNetworkToXml());
    // The target is asked for even though no writer is installed, so the missing writer shows up
    // as a write error after the question and not before it.
    ASSERT_EQ(ui.texts().size(), 1u);
    EXPECT_EQ(ui.texts()[0], "There was an error while writing the XML file.");
    EXPECT_EQ(asked.title, "Export Network Under");
    // the network's name to type over, in the database's own folder
    EXPECT_EQ(asked.path, (std::filesystem::path(document->GetPathName()).parent_path() / (network->GetName() + ".xml")).string());
    EXPECT_FALSE(std::filesystem::exists(target + ".xml"));

    const VNetworkAd* written = nullptr;
    // The writer only fills the text and reports success; opening and writing the file is left to
    // the export. That is why a short string is enough here.
    SetNetworkXmlWriter([&](VSgbDatabaseDocument&, const VNetworkAd& net, std::string& text) {
        // Keeps the address, so the check below can prove that the writer was given the document's
        // own network and not a copy.
        written = &net;
        text = "<network/>";
        return true;
    });
    ui.clear();
    EXPECT_TRUE(document->ExportSingleNetworkToXml());
    EXPECT_EQ(written, network);
    EXPECT_EQ(qor::testing::readFile(target + ".xml"), "<network/>") << "the extension is added";
    EXPECT_TRUE(ui.texts().empty());

    // A file that cannot be opened is reported.
    SetFileDialogHandler([&](VSgbFileDialog& dialog) {
        // A path that already has its extension, in a folder that does not exist. The writer is
        // still installed and succeeds, so the error can come only from opening the file.
        dialog.path = Target("no_such_folder/network.xml");
        return true;
    });
    EXPECT_FALSE(document->ExportSingleNetworkToXml());
    ASSERT_EQ(ui.texts().size(), 1u);
    EXPECT_NE(ui.texts()[0].find("The XML file could not be opened."), std::string::npos) << ui.texts()[0];
}

// The variables' export asks for the target under its own title and offers the DBC type alone; a
// cancelled question writes nothing and reports nothing. The ZOD exports of a network and a control
// unit say why there are none here and ask nothing.
TEST_F(ExportObjectsTest, EachExportCommandAsksUnderItsOwnTitle)
{
    // front() below needs at least one unit. The DBC text lists only nodes, and the units come
    // from reading them.
    ASSERT_FALSE(db().GetControlUnitList().empty());
    VControlUnitAd& unit = *db().GetControlUnitList().front();
    ExpectOneCancelledSaveQuestion(
        [&] { return document->OnExportEnvVarsToDbc(); }, "Export Environmental Variables Under", "", 1);
    VSgbFileDialog asked;
    SetFileDialogHandler([&](VSgbFileDialog& dialog) {
        asked = dialog;
        return false;
    });
    // Asked a second time because the helper above checks only the number of file types. This run
    // looks at the one pattern itself.
    document->OnExportEnvVarsToDbc();
    ASSERT_EQ(asked.filters.size(), 1u);
    EXPECT_EQ(asked.filters[0].second, "*.dbc");
    const struct
    {
        const char* name;
        std::function<bool()> run;
    } zod[] = {
        { "network", [&] { return document->OnExportNetworkToZod(*network); } },
        { "control unit", [&] { return document->OnExportControlUnitToZod(unit); } },
    };
    for (const auto& c : zod) {
        SCOPED_TRACE(c.name);
        ExpectNoZodExport(c.run);
    }
}

// A vehicle and its links to a network and a control unit: their ZOD exports say why there are none.
TEST_F(ExportObjectsTest, AVehicleAndItsLinksAskUnderTheirOwnTitles)
{
    const std::string carPath = testing::WriteDbc(std::string(testing::kHeader) + kExportBody, "cars.dbc");
    // Reads the keys the objects of this file get, because the vehicle's links are added as table
    // rows and have to name the network and the unit by key.
    std::map<std::string, DB_ID> ids = IdsOf(carPath);
    ++ids["net"]; // the next open's network is one on
    testing::TestTableContent content;
    // at() is used so that a name missing from the map stops the test with an exception, where []
    // would quietly insert an entry.
    testing::AddCar(content, ids.at("net"), ids.at("ecu:Engine"));
    auto database = std::make_unique<VSgbDatabase>();
    ASSERT_EQ(OpenOverDbc(*database, carPath, content), 0) << ::testing::PrintToString(ui.texts());
    VSgbDatabaseDocument withCar(std::move(database));
    VSgbDatabase& cars = withCar.GetDatabase();
    // The three counts make sure that the added rows became one vehicle with one link of each
    // kind; the references and commands below use the first of each.
    ASSERT_EQ(cars.GetVehicleList().size(), 1u);
    ASSERT_EQ(cars.GetVehicleNetworkAds().size(), 1u);
    ASSERT_EQ(cars.GetVehicleControlUnitAds().size(), 1u);
    VVehicleNetworkAd& onNetwork = *cars.GetVehicleNetworkAds().front();
    VVehicleControlUnitAd& withUnit = *cars.GetVehicleControlUnitAds().front();
    const struct
    {
        const char* name;
        std::function<bool()> run;
    } cases[] = {
        { "vehicle", [&] { return withCar.OnExportVehicleToZod(*cars.GetVehicleList().front()); } },
        { "vehicle network", [&] { return withCar.OnExportVehicleNetworkToZod(onNetwork); } },
        { "vehicle control unit", [&] { return withCar.OnExportVehicleControlUnitToZod(withUnit); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNoZodExport(c.run);
    }
}

// A target the database refuses to save (its template has a message with the exported message's
// identifier) is reported as a store error naming the target.
TEST_F(ExportObjectsTest, ATargetThatCannotBeSavedIsReportedAsAStoreError)
{
    const auto folder = qor::testing::scratchFolder() / "clashing";
    std::filesystem::create_directories(folder);
    // The template brings a message with identifier 100, the same as Flags in kExportBody. The
    // copy succeeds, and the clash arises only when the exported message joins it in the target.
    qor::testing::writeFile(folder / "ProgTemplate.dbc", std::string(testing::kHeader) + "BU_: Other\nBO_ 100 Taken: 8 Other\n");
    SetProgramTemplateFolder(folder.string());
    const std::string target = Target("clash.dbc");
    const VSgbFilterAll all(db());
    EXPECT_FALSE(document->ExportNetwork(*network, target, 1, all));
    // the clash is explained first, then the store error
    ASSERT_EQ(ui.texts().size(), 2u);
    EXPECT_NE(ui.texts()[0].find("'Flags' and message 'Taken'"), std::string::npos) << ui.texts()[0];
    EXPECT_EQ(ui.texts()[1], "When storing the file '" + target + "' an error occurred!");
}

// With variables the export dialog offers their file too: they are written into a DBC file of
// their own, the network into its file.
TEST_F(ExportObjectsTest, NetworksToDbcWriteTheOfferedVariablesIntoADbcFile)
{
    path = testing::WriteDbc(std::string(testing::kHeader) + "BU_: N1\nBO_ 100 M1: 8 N1\n"
            "EV_ Heater: 0 [0|1] \"\" 0 1 DUMMY_NODE_KORVID0 N1;\n",
        "with_variables.dbc");
    document = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(document->OpenReadOnly(path, false));
    // The network fetched in SetUp belonged to the document that was just replaced, so it is
    // fetched again from the new one.
    network = *db().GetNetworkList().begin();
    const VSgbFilterAll all(db());
    const std::string networkFile = Target("net.dbc");
    const std::string variablesFile = Target("variables.dbc");
    // Starts as false, so true below proves both that the prompt was called and that the variables
    // were offered.
    bool offered = false;
    SetDbcExportPrompt([&](VSgbDatabaseDocument&, VSgbDbcExportRequest& request) {
        offered = request.offersEnvVars;
        request.networks[0].path = networkFile;
        request.envVarPath = variablesFile;
        return true;
    });
    EXPECT_TRUE(document->ExportNetworksToDbc({ network }, all)) << ::testing::PrintToString(ui.texts());
    EXPECT_TRUE(offered);
    EXPECT_TRUE(std::filesystem::exists(networkFile));
    VSgbDatabase written;
    ASSERT_EQ(written.Open(DescribeDataSource(variablesFile), true).Type(), 0);
    std::vector<std::string> names;
    for (VEnvVarAd* variable : written.GetEnvVarList())
        names.push_back(variable->GetName());
    // Reading back exactly Heater shows that the variables' file holds the variable from the EV_
    // line and no others.
    EXPECT_EQ(names, std::vector<std::string> { "Heater" });
}

// Without the export dialog the network and then the variables are asked for, each under its own
// title; the variables' file is written only when its question is answered.
TEST_F(ExportObjectsTest, WithoutADialogTheVariablesAreAskedForUnderTheirOwnTitle)
{
    path = testing::WriteDbc(std::string(testing::kHeader) + "BU_: N1\nBO_ 100 M1: 8 N1\n"
            "EV_ Heater: 0 [0|1] \"\" 0 1 DUMMY_NODE_KORVID0 N1;\n",
        "asked_variables.dbc");
    document = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(document->OpenReadOnly(path, false));
    network = *db().GetNetworkList().begin();
    const VSgbFilterAll all(db());
    const struct
    {
        const char* name;
        bool variablesAnswered;
    } cases[] = { { "both answered", true }, { "variables cancelled", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Separate names for each row. With shared names the variables' file of the first row
        // would still exist in the second, where it must not.
        const std::string suffix = std::to_string(&c - cases);
        const std::string networkFile = Target("asked_net" + suffix + ".dbc");
        const std::string variablesFile = Target("asked_vars" + suffix + ".dbc");
        std::vector<std::string> titles;
        SetFileDialogHandler([&](VSgbFileDialog& dialog) {
            titles.push_back(dialog.title);
            EXPECT_FALSE(dialog.open);
            // The title has just been added, so a size of 2 means the second question, the one for
            // the variables. The answer thus follows the order of the questions, and the titles
            // are checked afterwards.
            const bool variables = titles.size() == 2;
            dialog.path = variables ? variablesFile : networkFile;
            // The network's question is confirmed in both rows; the variables' question is
            // confirmed only where the row says so.
            return !variables || c.variablesAnswered;
        });
        ui.clear();
        // Cancelling the variables does not turn the export into a failure: the network's file is
        // written and the result is still true.
        EXPECT_TRUE(document->ExportNetworksToDbc({ network }, all)) << ::testing::PrintToString(ui.texts());
        EXPECT_EQ(titles, (std::vector<std::string> { "Export Network Under", "Export Environmental Variables Under" }));
        EXPECT_TRUE(std::filesystem::exists(networkFile));
        EXPECT_EQ(std::filesystem::exists(variablesFile), c.variablesAnswered);
        if (c.variablesAnswered) {
            VSgbDatabase written;
            ASSERT_EQ(written.Open(DescribeDataSource(variablesFile), true).Type(), 0);
            ASSERT_EQ(written.GetEnvVarList().size(), 1U);
            EXPECT_EQ((*written.GetEnvVarList().begin())->GetName(), "Heater");
        }
    }
}

} // namespace
} // namespace editor

namespace editor {
namespace {

// S1 names A twice; the signals after it, in its message and the next, have receivers of their own.
constexpr char kTwiceReceivedDbc[] = R"(VERSION ""


NS_ :

BS_:

BU_: A B C
BO_ 1 M1: 8 C
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" A,B,A
 SG_ S2 : 8|8@1+ (1,0) [0|255] "" B
 SG_ S3 : 16|8@1+ (1,0) [0|255] "" C
BO_ 2 M2: 8 C
 SG_ S4 : 0|8@1+ (1,0) [0|255] "" A,B
)";

// File > Export > Database into DBC Databases of a file whose signal names a receiver twice: the
// receiver is kept once, every other signal keeps its receivers, and nothing is reported as a problem.
TEST_F(ExportObjectsTest, AReceiverNamedTwiceIsExportedOnceAndTheSignalsAfterItKeepTheirs)
{
    const std::filesystem::path folder = qor::testing::scratchFolder();
    const std::string source = (folder / "twice.dbc").string();
    qor::testing::writeFile(source, kTwiceReceivedDbc);
    VSgbDatabaseDocument twice;
    ASSERT_TRUE(twice.OpenReadOnly(source, false)) << ::testing::PrintToString(ui.texts());
    const std::string target = (folder / "exported.dbc").string();
    SetDbcExportPrompt([&](VSgbDatabaseDocument&, VSgbDbcExportRequest& request) {
        for (VSgbDbcExportEntry& entry : request.networks)
            entry.path = target;
        return true;
    });
    std::vector<ObjectStatusInfo> shown;
    const ObjectStatusDialogHandler previous
        = SetObjectStatusDialogHandler([&shown](const ObjectStatusInfo& info) { shown.push_back(info); });
    EXPECT_TRUE(twice.OnDatabaseCommand(33399));
    // Put back before the checks, so that it happens whatever they find; the handler refers to the
    // local vector shown.
    SetObjectStatusDialogHandler(previous);
    // The text after << is evaluated only when the check fails. The vector then has an element, so
    // front() is not called on an empty one.
    EXPECT_TRUE(shown.empty()) << shown.front().rows.front().title;
    EXPECT_TRUE(ui.texts().empty()) << ::testing::PrintToString(ui.texts());
    const std::string written = qor::testing::readFile(target);
    // A,B,A becomes A,B for S1, with the first mention deciding the place. S2 to S4 are checked
    // because a failure at the doubled receiver could cost the signals after it their receivers,
    // in the same message or the next. The two blanks before the receivers are the writer's
    // spacing; the source has one.
    for (const char* line : { "SG_ S1 : 0|8@1+ (1,0) [0|255] \"\"  A,B\n", "SG_ S2 : 8|8@1+ (1,0) [0|255] \"\"  B\n",
             "SG_ S3 : 16|8@1+ (1,0) [0|255] \"\"  C\n", "SG_ S4 : 0|8@1+ (1,0) [0|255] \"\"  A,B\n" })
        EXPECT_NE(written.find(line), std::string::npos) << line << "---\n" << written;
    // The source does not contain this word, so finding it would mean that the export put in a
    // name of its own.
    EXPECT_EQ(written.find("Korvid"), std::string::npos) << written;
    EXPECT_EQ(qor::testing::readFile(source), kTwiceReceivedDbc);
}

} // namespace
} // namespace editor

namespace editor {
namespace {

// N1 sends M1 to N2 and receives S3 of M3; M2 goes between N2 and N3 alone.
constexpr char kThreeNodesDbc[] = R"(VERSION ""


NS_ :

BS_:

BU_: N1 N2 N3
BO_ 1 M1: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" N2
BO_ 2 M2: 8 N2
 SG_ S2 : 0|8@1+ (1,0) [0|255] "" N3
BO_ 3 M3: 8 N3
 SG_ S3 : 0|8@1+ (1,0) [0|255] "" N1
 SG_ S4 : 8|8@1+ (1,0) [0|255] "" N2
)";

// Export ECUs of N1: the messages N1 sends, and those it receives a signal of with that signal alone.
TEST_F(ExportObjectsTest, AControlUnitsExportHoldsTheMessagesItsNodeSendsOrReceives)
{
    const std::filesystem::path folder = qor::testing::scratchFolder();
    const std::string source = (folder / "three.dbc").string();
    qor::testing::writeFile(source, kThreeNodesDbc);
    VSgbDatabaseDocument three;
    ASSERT_TRUE(three.OpenReadOnly(source, false)) << ::testing::PrintToString(ui.texts());
    VControlUnitAd* unit = nullptr;
    // Looks the unit up by name, as the list may hold one for each of the three nodes. If none is
    // called N1 the pointer stays null and the check below ends the test.
    for (VControlUnitAd* candidate : three.GetDatabase().GetControlUnitList())
        if (candidate->GetName() == "N1")
            unit = candidate;
    ASSERT_NE(unit, nullptr);
    const VSgbFilterAll all(three.GetDatabase());
    // The unit alone, and the unit's networks as the ECU's context menu exports them.
    const struct
    {
        const char* name;
        std::function<bool(const std::string&)> run;
    } cases[] = {
        { "the control unit", [&](const std::string& target) { return three.ExportControlUnit(*unit, target, 1, all); } },
        { "its networks",
            [&](const std::string& target) {
                // Installed inside the row because the second way asks for its path through the
                // prompt, while the first takes the target directly. The handler refers to target,
                // which lives until the export started below has returned.
                SetDbcExportPrompt([&](VSgbDatabaseDocument&, VSgbDbcExportRequest& request) {
                    for (VSgbDbcExportEntry& entry : request.networks)
                        entry.path = target;
                    return true;
                });
                return three.OnExportControlUnitNetworksToDbc(*unit);
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = (folder / (std::string(c.name) + ".dbc")).string();
        EXPECT_TRUE(c.run(target)) << ::testing::PrintToString(ui.texts());
        const std::string written = qor::testing::readFile(target);
        // M2 goes between the other nodes: not a word of it; of M3 only what N1 receives.
        EXPECT_NE(written.find("BO_ 1 M1: 8 N1\n"), std::string::npos) << written;
        // Stops before the sender's name, so the check holds that M3 is there with its identifier
        // and length and leaves open which sender the file gives it.
        EXPECT_NE(written.find("BO_ 3 M3: 8 "), std::string::npos) << written;
        EXPECT_NE(written.find(" SG_ S3 : "), std::string::npos) << written;
        // S4 is the telling one: it is in M3, which is exported, but is received by N2 alone. M2,
        // S2 and "BO_ 2 " cover the message between the other nodes, by name, signal and
        // identifier.
        for (const char* absent : { "M2", "S2", "S4", "BO_ 2 " })
            EXPECT_EQ(written.find(absent), std::string::npos) << absent << "\n" << written;
    }
}

} // namespace
} // namespace editor
