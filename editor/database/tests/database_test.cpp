// The open database against the real provider: opening, table names from the profile, the adapter
// lists and their keys, saving through the provider.
#include "editor/data/database.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/multiplex_ext_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/vt_entry_ad.h"
#include "editor/adapters/group_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/database/db_info_ad.h"
#include "editor/database/save_interfaces.h"
#include "editor/database/session.h"
#include "editor/shell/assertion.h"
#include "editor/database/tests/database_fixture.h"
#include "editor/tests/table_reader.h"
#include "editor/tests/test_provider.h"

#include "platform/com/bstr.h"
#include "platform/oledb/consumer.h"
#include "provider/sigbase_ids.h"
#include "platform/ui/scripted_ui.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace editor {
namespace {

using testing::RegisterSigbaseProvider;
using testing::WriteDbc;

// The folder comes from a macro that expands to a string literal; wrapping it in std::string makes
// the + a string concatenation. The files there are shared by the tests, so a test copies one with
// ScratchCopy before it opens it through the database.
std::string FixturePath(const std::string& name)
{
    return std::string(EDITOR_PROVIDER_TEST_DATA) + "/" + name;
}

// Puts a private copy of a fixture into the scratch folder and gives its path, so that a save
// never reaches the fixture itself. The name matters beyond the test's own use: the database looks
// up its profile section by the file's name without extension.
std::string ScratchCopy(const std::string& source, const std::string& name)
{
    const auto path = qor::testing::scratchFolder() / name;
    // Overwriting lets several tests, or several rounds of one loop, use the same name, each
    // starting from the source's contents. copy_file throws when the source is missing, which ends
    // the test here and not in a later open.
    std::filesystem::copy_file(source, path, std::filesystem::copy_options::overwrite_existing);
    return path.string();
}

/// A profile of the test's own, installed for the test's life.
class ScopedProfile
{
public:
    // The file is written before the profile object is made over its path, and the object is
    // installed last. The profile must be in place before a database opens, so the tests declare
    // it ahead of their VSgbDatabase; the database is then destroyed first, while the profile
    // still exists.
    explicit ScopedProfile(const std::string& text)
        : mPath((qor::testing::scratchFolder() / "sigbase.ini").string())
    {
        qor::testing::writeFile(mPath, text);
        mProfile = std::make_unique<VSgbProfile>(mPath.c_str());
        InstallSgbProfile(mProfile.get());
    }
    // The installed pointer does not own the profile. The destructor's body runs before the
    // members are destroyed, so the pointer is taken back while mProfile is still alive.
    ~ScopedProfile() { InstallSgbProfile(nullptr); }

private:
    // Declared ahead of mProfile, so it is initialised before the profile and destroyed after it.
    std::string mPath;
    std::unique_ptr<VSgbProfile> mProfile;
};

// Base of the tests that need the real DBC provider. Each test gets a fresh object, so its
// scripted user interface starts without texts and nothing shown in one test is seen in the next.
class DatabaseTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes googletest skip the test's body, so no test runs on without
    // the provider.
    void SetUp() override { ASSERT_EQ(RegisterSigbaseProvider(), platform::com::S_OK); }

    /// Opens the file through its provider; the result code.
    int Open(VSgbDatabase& database, const std::string& path)
    {
        // Reduces the result set to its type code: 0 is a full open, and 276 is what the tests
        // below expect when a required table or the provider is not there. Tests that need the
        // parameters of the result call Open on the database themselves.
        return database.Open(DescribeDataSource(path), false).Type();
    }

    // Collects the texts the editor would show, so tests can check a warning or its absence
    // without a window.
    platform::ui::ScriptedUi ui;
};

TEST_F(DatabaseTest, ADbcFileOpensWithTheListsOfItsTables)
{
    VSgbDatabase database;
    const std::string path = ScratchCopy(FixturePath("features.dbc"), "features.dbc");
    ASSERT_EQ(Open(database, path), 0) << ::testing::PrintToString(ui.texts());
    EXPECT_TRUE(database.TablesRetrievedOk());
    EXPECT_TRUE(database.ProviderCanSave());
    EXPECT_EQ(database.GetName(), path);
    EXPECT_TRUE(ui.texts().empty()) << ::testing::PrintToString(ui.texts());

    std::vector<std::string> messages;
    for (VMessageAd* m : database.GetMessageList())
        messages.push_back(m->GetName());
    // The provider keeps the message of independent signals to itself; the signal stays.
    EXPECT_EQ(messages, (std::vector<std::string> { "EngineData", "NoSender" }));
    // One more than the message-signal rows below: a signal whose message is not listed still has
    // a row of its own.
    EXPECT_EQ(database.GetSignalList().size(), 5u);
    EXPECT_EQ(database.GetMessageSignalList().size(), 4u);
    EXPECT_EQ(database.GetNodeList().size(), 2u);
    EXPECT_GT(database.GetAttrDefList().size(), 0u);
    EXPECT_EQ(database.GetMultiplexExtList().size(), 1u);
    EXPECT_TRUE(database.HasExtMultiplexingData());
    EXPECT_TRUE(database.HasEnvVars());
    // Tables the DBC provider does not serve.
    EXPECT_FALSE(database.HasVehicleTable());
    EXPECT_FALSE(database.HasDbInfoTable());
    EXPECT_FALSE(database.HasVTEntryTable());
    EXPECT_TRUE(database.HasMultiplexExtTable());
    EXPECT_TRUE(database.HasAttrRelValTable());

    // Keyed lookups through the index; null keys find nothing.
    VMessageAd* first = database.GetMessageList().front();
    EXPECT_EQ(database.FindMessageByKey(*first->GetDbID()), first);
    // The id is the one just found, with a null status. The status alone must make the lookup
    // fail, whatever the id says.
    EXPECT_EQ(database.FindMessageByKey({ first->GetDbID()->id, DBSTATUS_S_ISNULL }), nullptr);
    // 8 is the type number of messages, as in ListsByType below; the lookup by type must reach the
    // same adapter as the one by message key.
    EXPECT_EQ(database.FindObjectByKey(8, *first->GetDbID()), first);
    std::vector<VDataAdRoot*> all;
    // -1 is the number of no table. It must add nothing, and not act as a wildcard for all types.
    database.CollectObjectsOfType(-1, all);
    EXPECT_TRUE(all.empty());
    database.CollectObjectsOfType(8, all);
    EXPECT_EQ(all.size(), 2u);

    // Receivers of a file without transmitter columns are base objects, linked to their nodes.
    ASSERT_GT(database.GetNodeRxSignalList().size(), 0u);
    for (VNodeRxSignalAd* rx : database.GetNodeRxSignalList())
        EXPECT_TRUE(rx->IsBaseObj());
    // Receptions are spread over two lists. Here all are base objects, so the second one stays
    // empty; the sample-file test further down compares the sum of both lists with the provider's
    // rows.
    EXPECT_EQ(database.GetNodeRxSignalSubObjList().size(), 0u);

    // The folders of the tree: one root each, asked for without complaint while the file is open.
    const std::vector<VDataAdRoot*> roots { database.GetDatabaseRoot(), database.GetAttrDefsRoot(),
        database.GetNetworksRoot(), database.GetMessagesRoot(), database.GetSignalsRoot(), database.GetNodesRoot() };
    EXPECT_EQ(std::count(roots.begin(), roots.end(), nullptr), 0);
    // The set drops repeated pointers, so equal sizes mean that the six roots are six different
    // objects. The null count before it covers the case of one root that is missing.
    EXPECT_EQ(std::set<VDataAdRoot*>(roots.begin(), roots.end()).size(), roots.size());

    // From here on only the database is asked. The adapters and roots gathered above belong to the
    // open state and are not used again.
    database.Close();
    EXPECT_FALSE(database.HasRoots());
    EXPECT_EQ(database.GetMessageList().size(), 0u);
}

/// The adapter lists of an open database under their table's type number.
struct TypeList
{
    // The number by which FindObject and CollectObjectsOfType choose a table.
    int type;
    std::vector<VDataAdRoot*> items;
};

// Pairs each list with its type number by hand, through the typed getters. The tests below compare
// this table with the database's own choice by number, so a new type needs its entry here too.
// Numbers without an entry, such as 25 to 27 and 32, are not covered.
std::vector<TypeList> ListsByType(VSgbDatabase& database)
{
    // The lists hold different adapter types. Copying each pointer into a vector of the common
    // base gives them one type to compare by, and keeps the list's order.
    const auto entries = [](auto& list) {
        std::vector<VDataAdRoot*> out;
        for (auto* item : list)
            out.push_back(item);
        return out;
    };
    return {
        { 0, entries(database.GetVehicleList()) },
        { 1, entries(database.GetVehicleNetworkList()) },
        { 2, entries(database.GetNetworkList()) },
        { 3, entries(database.GetNetworkNodeList()) },
        { 4, entries(database.GetControlUnitList()) },
        { 5, entries(database.GetControlUnitNodeList()) },
        { 6, entries(database.GetNodeList()) },
        { 7, entries(database.GetNodeRxSignalList()) },
        { 8, entries(database.GetMessageList()) },
        { 9, entries(database.GetMessageSignalList()) },
        { 10, entries(database.GetSignalList()) },
        { 11, entries(database.GetAttrDefList()) },
        { 12, entries(database.GetAttrValList()) },
        { 13, entries(database.GetVehicleControlUnitList()) },
        { 14, entries(database.GetNodeGroupList()) },
        { 15, entries(database.GetNodeGroupNodeList()) },
        { 16, entries(database.GetNetworkNodeGroupList()) },
        { 17, entries(database.GetSignalGroupList()) },
        { 18, entries(database.GetSignalGroupSignalList()) },
        { 19, entries(database.GetMessageSignalGroupList()) },
        { 20, entries(database.GetEnvVarList()) },
        { 21, entries(database.GetControlUnitEnvVarList()) },
        { 22, entries(database.GetValueTableList()) },
        { 23, entries(database.GetValueDescriptionList()) },
        { 24, entries(database.GetObjectValueTableList()) },
        { 28, entries(database.GetSignalGroupSignalGroupList()) },
        { 29, entries(database.GetControlUnitGroupList()) },
        { 30, entries(database.GetControlUnitGroupControlUnitList()) },
        { 31, entries(database.GetVehicleControlUnitGroupList()) },
        { 33, entries(database.GetNodeRxSigList()) },
        { 34, entries(database.GetNodeTxSigList()) },
        { 35, entries(database.GetNodeTxMsgList()) },
        { 36, entries(database.GetDbInfoList()) },
        { 39, entries(database.GetSignalSubsignalList()) },
        { 40, entries(database.GetGatewaySignalList()) },
    };
}

// Every adapter of a table is found again under its type number by its own keys.
TEST_F(DatabaseTest, EveryAdapterIsFoundByItsTypeAndKeys)
{
    VSgbDatabase database;
    ASSERT_EQ(Open(database, ScratchCopy(FixturePath("features.dbc"), "findobject.dbc")), 0);
    std::vector<TypeList> cases;
    // Picks the types checked by key. The loop variable is a non-const reference into the
    // temporary vector, which lives as long as the loop, so the chosen entries can be moved out of
    // it and not copied.
    for (TypeList& list : ListsByType(database))
        if (std::set<int> { 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 20, 21, 22, 35 }.count(list.type))
            cases.push_back(std::move(list));
    // The set above names 14 types. A smaller count means that ListsByType has lost one of them,
    // which the loop below could not notice.
    ASSERT_EQ(cases.size(), 14u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Without rows the inner loop would check nothing and the type would pass unseen.
        EXPECT_FALSE(c.items.empty());
        // The lookup takes the type, the adapter's key and its two optional ids, and must return
        // the very same object, not one with equal contents.
        for (VDataAdRoot* item : c.items)
            EXPECT_EQ(
                database.FindObject(c.type, *item->GetDbID(), *item->GetOptID1(), *item->GetOptID2()), item);
    }
}

// Every table is collected under its type number: the list's adapters in its order, and nothing else.
TEST_F(DatabaseTest, EveryTableIsCollectedUnderItsTypeNumber)
{
    VSgbDatabase database;
    ASSERT_EQ(Open(database, ScratchCopy(FixturePath("features.dbc"), "collect.dbc")), 0);
    const std::vector<TypeList> cases = ListsByType(database);
    std::size_t filled = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // The null entry marks what the vector held before the call. If the call cleared the
        // vector or inserted at its start, the front would no longer be this null.
        std::vector<VDataAdRoot*> collected { nullptr };
        database.CollectObjectsOfType(c.type, collected);
        // Appended after what the vector held.
        ASSERT_FALSE(collected.empty());
        EXPECT_EQ(collected.front(), nullptr);
        // With the marker gone the rest must equal the list element by element, so a wrong order
        // fails as well as a missing or extra adapter.
        collected.erase(collected.begin());
        EXPECT_EQ(collected, c.items);
        // Counts the types that have rows. Two empty lists compare equal whatever was collected,
        // so only filled ones prove that a type number leads to its own list.
        filled += c.items.empty() ? 0 : 1;
    }
    // The file fills most of the tables, so a type collecting another's list shows.
    EXPECT_GE(filled, 17u);
}

// The receptions of one placed signal: its receivers, none of another placement's.
TEST_F(DatabaseTest, TheReceptionsOfAPlacedSignalAreItsReceivers)
{
    VSgbDatabase database;
    ASSERT_EQ(Open(database, ScratchCopy(FixturePath("features.dbc"), "receptions.dbc")), 0);
    VMessageAd* engine = database.FindMessage("EngineData");
    ASSERT_NE(engine, nullptr);
    struct Case
    {
        const char* signal;
        std::set<std::string> receivers;
    };
    // One signal with a single receiver and one with two, both in the same message. If receptions
    // were chosen by message alone, Switch would also get Engine.
    for (const Case& c : { Case { "Switch", { "Dash" } }, Case { "Muxed", { "Dash", "Engine" } } }) {
        SCOPED_TRACE(c.signal);
        // A placement is identified by the keys of its message and its signal together, since one
        // signal can sit in several messages.
        VMessageSignalAd* placed = database.FindItem(*engine->GetDbID(), *database.FindSignal(c.signal)->GetDbID());
        ASSERT_NE(placed, nullptr);
        std::set<std::string> receivers;
        for (const VNodeRxSignalAd* reception : database.CollectNodeRxSignalsOfMessageSignal(*placed)) {
            // Compares addresses: the reception must refer to the same placement adapter that was
            // asked about.
            EXPECT_EQ(&reception->GetMessageSignalAd(), placed);
            // A set, because the order in which the receptions come back is not part of the check.
            receivers.insert(reception->GetNodeAd().GetName());
        }
        EXPECT_EQ(receivers, c.receivers);
    }
}

// The database's own INI section renames tables under its own keys; the profile keys there do nothing.
TEST_F(DatabaseTest, TheDatabaseSectionOfTheProfileNamesItsTables)
{
    // The section is called tablerename because the file opened below is tablerename.dbc.
    // GatwaySignal, spelled that way, is the key the database reads for the gateway signals;
    // GatewaySignal and ECU_Node are keys it must pass over here.
    ScopedProfile profile("[tablerename]\nGatwaySignal=GatewayByOwnKey\nGatewaySignal=Ignored\n"
                          "ECU_Node=IgnoredToo\nMessage=Sgb_Message\n");
    VSgbDatabase database;
    ASSERT_EQ(Open(database, ScratchCopy(FixturePath("features.dbc"), "tablerename.dbc")), 0);
    VSgbSession& session = database.GetSession();
    // Had the other spelling been read, the name would be Ignored.
    EXPECT_EQ(session.GetRowsetGatewaySignal().GetTableName(), "GatewayByOwnKey");
    // Keeps its default name although the section has an ECU_Node line. The key that renames this
    // table in a database section is ControlUnitNode, as the cases of OpenResultTest show.
    EXPECT_EQ(session.GetRowsetControlUnitNode().GetTableName(), "Sgb_ECU_Node");
    // The section gives the default name again, so this required table is still found and the open
    // succeeds.
    EXPECT_EQ(session.GetRowsetMessage().GetTableName(), "Sgb_Message");
    EXPECT_EQ(session.GetRowsetNode().GetTableName(), "Sgb_Node");
    // The provider has no table called GatewayByOwnKey, so the table counts as absent. It is
    // optional, which is why the open above still gave 0.
    EXPECT_FALSE(database.HasGatewaySignalTable());
}

// One profile section and the result that opening with it must give.
struct OpenCase
{
    // Used three times: as the section's name, as the name of the copied file, which must match
    // the section, and as the name of the test case. It may therefore hold just letters, digits
    // and underscores.
    const char* name;
    const char* section; ///< the database's INI section
    // Expected type code of the open: 0 when every required table was found, 276 when one was not.
    int code;
};

// Takes its setup and user interface from DatabaseTest, so the provider is registered before each
// case too.
class OpenResultTest : public DatabaseTest, public ::testing::WithParamInterface<OpenCase>
{
};

TEST_P(OpenResultTest, GivesTheResultOfItsTables)
{
    const OpenCase& c = GetParam();
    // Builds the whole file text; for the last case it is "[nomessages]", a line end and
    // "Message=None".
    ScopedProfile profile(std::string("[") + c.name + "]\n" + c.section);
    VSgbDatabase database;
    EXPECT_EQ(Open(database, ScratchCopy(FixturePath("features.dbc"), std::string(c.name) + ".dbc")), c.code);
    // The flag must agree with the code: it is set after an open with 0 and stays unset after 276.
    EXPECT_EQ(database.TablesRetrievedOk(), c.code == 0);
}

// Each case hides tables by renaming them to names the provider does not have. The first hides
// several optional ones at once and still opens; each of the others hides a single required one
// and fails. The last argument names each case after its section, which gives test names ending in
// /nomessages and the like.
INSTANTIATE_TEST_SUITE_P(Tables, OpenResultTest,
    ::testing::Values(
        // The DBC provider serves six of the fourteen optional tables; without them it still opens.
        OpenCase { "nooptional",
            "AttrRelVal=None1\nNodeTxMsg=None2\nGroup=None3\nGroupObject=None4\nGatwaySignal=None5\n"
            "MultiplexExt=None6\n",
            0 },
        OpenCase { "nocontrolunitnode", "ControlUnitNode=None\n", 276 },
        OpenCase { "nocontrolunitenvvar", "ControlUnitEnvVar=None\n", 276 },
        OpenCase { "nomessages", "Message=None\n", 276 }),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

TEST_F(DatabaseTest, MissingCoreTablesAreNamedInOneWarning)
{
    // Renaming the node table to a name that does not exist has the same effect as a file without
    // that table.
    ScopedProfile profile("[nonode]\nNode=NoNodes\n");
    VSgbDatabase database;
    EXPECT_EQ(Open(database, ScratchCopy(FixturePath("features.dbc"), "nonode.dbc")), 276);
    ASSERT_FALSE(ui.texts().empty());
    // The text gives the name from the profile, NoNodes, and not the default Sgb_Node, so the user
    // sees which name was looked for. The first text is compared, as others may follow it.
    EXPECT_EQ(ui.texts().front(),
        "DB Schema not in agreement with Sigbase!\n  Cannot find network node table for \"NoNodes\".");
}

TEST_F(DatabaseTest, AFileWithoutARegisteredProviderFailsCleanly)
{
    // Both extensions the editor has a type number for, such as .mdb, and ones that are foreign to
    // it; none has a provider registered here.
    for (const char* extension : { ".zod", ".mdb", ".xml", ".dbf", ".txt" }) {
        SCOPED_TRACE(extension);
        const std::string path = WriteDbc("x", std::string("foreign") + extension);
        const VSgbDataSourceDesc desc = DescribeDataSource(path);
        // Without a provider the description keeps the default class id, and the open below must
        // end with a result code and not with an exception.
        EXPECT_EQ(desc.clsid, platform::com::CLSID {});
        VSgbDatabase database;
        EXPECT_EQ(database.Open(desc, false).Type(), 276);
        EXPECT_FALSE(database.HasRoots());
    }
    // The lookup ignores case. An extension can have a type number although no provider is
    // registered for it: .mdb gives 2 here, while the loop above shows its description without a
    // class id.
    EXPECT_EQ(DataSourceTypeOfExtension(".DBC"), 1);
    EXPECT_EQ(DataSourceTypeOfExtension(".Mdb"), 2);
}

// The DBC provider gives each signal's value descriptions a table of their own.
TEST_F(DatabaseTest, ValueTableUsageOfAFileNamesTheMessageSignalOfEachTable)
{
    // Both messages have a signal S with the same descriptions, each with its own VAL_ line. T has
    // none, so it must not turn up among the texts.
    const std::string path = WriteDbc(R"(VERSION ""
NS_ :
BS_:
BU_: N1 N2
BO_ 100 A: 8 N1
 SG_ S : 0|8@1+ (1,0) [0|255] "" N2
BO_ 200 B: 8 N1
 SG_ S : 0|8@1+ (1,0) [0|255] "" N2
 SG_ T : 8|8@1+ (1,0) [0|255] "" N2
VAL_ 100 S 0 "Off" 1 "On" ;
VAL_ 200 S 0 "Off" 1 "On" ;
)", "usage.dbc");
    VSgbDatabase database;
    ASSERT_EQ(Open(database, path), 0);
    std::vector<std::string> texts;
    // Each entry is a table's key with its text; the keys do not matter here.
    for (const auto& [table, text] : database.GetValueTableUsageTexts())
        texts.push_back(text);
    // Sorting takes the order of the tables out of the comparison.
    std::sort(texts.begin(), texts.end());
    // Two texts and not one "A::S, B::S": the descriptions are equal, but each signal's table is a
    // separate one.
    EXPECT_EQ(texts, (std::vector<std::string> { "A::S", "B::S" })) << ::testing::PrintToString(texts);
}

TEST(ValueTableUsage, OneSignalInTwoMessagesIsNamedOncePerMessageInListOrder)
{
    // Never opened: the rows are made by hand and put into the database's lists. This allows what
    // the DBC provider does not give, one signal and one value table shared by two messages.
    VSgbDatabase database;
    auto key = [](DB_ID id) { return VSgbKey { id, DBSTATUS_S_OK }; };
    // Makes a message adapter from a row and hands it to the database's list. The test keeps the
    // pointer for the placements below and never deletes it.
    auto message = [&](const char* name, DB_ID id) {
        VMessage row;
        row.dbId = key(id);
        row.name.Set(name, DBSTATUS_S_OK);
        auto* ad = new VMessageAd(row, nullptr, database);
        database.GetMessageList().AddDataAd(*ad);
        return ad;
    };
    VMessageAd* a = message("A", 1);
    VMessageAd* b = message("B", 2);
    VSignal signalRow;
    signalRow.dbId = key(5);
    signalRow.name.Set("S", DBSTATUS_S_OK);
    auto* s = new VSignalAd(signalRow, nullptr, database);
    database.GetSignalList().AddDataAd(*s);
    VSignal unusedRow;
    unusedRow.dbId = key(6);
    unusedRow.name.Set("Alone", DBSTATUS_S_OK);
    database.GetSignalList().AddDataAd(*new VSignalAd(unusedRow, nullptr, database));
    // Places the one signal in A and then in B. This order is the one in which the text must name
    // the messages.
    for (VMessageAd* m : { a, b }) {
        VMessageSignal row;
        row.message = *m->GetDbID();
        row.signal = *s->GetDbID();
        database.GetMessageSignalList().AddDataAd(*new VMessageSignalAd(row, *m, *s, nullptr, database));
    }
    for (DB_ID signal : { 5, 6 }) {
        VObjectValueTable link;
        // 10 is the type number of signals. It says which kind of object the key beside it belongs
        // to, since keys of different tables may be equal.
        link.objectType = { 10, DBSTATUS_S_OK };
        link.objectDbId = key(signal);
        // Signal 5 gets table 7 and signal 6 gets table 8.
        link.valueTable = key(signal == 5 ? 7 : 8);
        database.GetObjectValueTableList().AddDataAd(*new VObjectValueTableAd(link, nullptr, database));
    }
    // Called by hand because nothing was opened; in the test above, the texts are there after the
    // open. It has to come after all rows are in the lists, as it works from their contents.
    database.BuildValueTableUsageTexts();
    // One entry per placement, written message::signal and joined by a comma and a space.
    EXPECT_EQ(database.GetValueTableUsage(7), "A::S, B::S");
    EXPECT_EQ(database.GetValueTableUsage(8), "Alone"); // carried by no message: the signal's name
    // No link leads to table 9, and asking for it gives an empty text.
    EXPECT_EQ(database.GetValueTableUsage(9), "");
}

// A signal linked to two tables counts for the one linked last; signals that no message carries are
// named in the order of their keys, whatever the order of the links.
TEST(ValueTableUsage, LastLinkOfASignalCountsAndUncarriedSignalsGoInKeyOrder)
{
    VSgbDatabase database;
    auto key = [](DB_ID id) { return VSgbKey { id, DBSTATUS_S_OK }; };
    // Added in the order 9, 4, 6, so the order of the list differs from that of the keys.
    for (const auto& [id, name] :
        { std::pair<DB_ID, const char*> { 9, "Nine" }, { 4, "Four" }, { 6, "Six" } }) {
        VSignal row;
        row.dbId = key(id);
        row.name.Set(name, DBSTATUS_S_OK);
        database.GetSignalList().AddDataAd(*new VSignalAd(row, nullptr, database));
    }
    // Read in order: 9 goes to table 1, 6 to table 2, 4 to table 1, then 6 moves to table 1. That
    // leaves 4, 6 and 9 at table 1 and nothing at table 2. The last link names signal 12, which
    // has no adapter and must be left out.
    const std::pair<DB_ID, DB_ID> links[] = { { 9, 1 }, { 6, 2 }, { 4, 1 }, { 6, 1 }, { 12, 1 } };
    for (const auto& [signal, table] : links) {
        VObjectValueTable link;
        link.objectType = { 10, DBSTATUS_S_OK };
        link.objectDbId = key(signal);
        link.valueTable = key(table);
        database.GetObjectValueTableList().AddDataAd(*new VObjectValueTableAd(link, nullptr, database));
    }
    database.BuildValueTableUsageTexts();
    EXPECT_EQ(database.GetValueTableUsage(1), "Four, Six, Nine"); // 12 is no signal
    // The later link of signal 6 replaced this one, so the table has no user left.
    EXPECT_EQ(database.GetValueTableUsage(2), "");
}

TEST(DataAdList, CopyNamesSkipTakenNamesByExactBytes)
{
    VSgbDatabase database;
    VSgbDataAdList<VValueTableAd> list(true);
    // Each call allocates an adapter and gives it to the list. Names and keys may repeat; the
    // checks below rely on that.
    auto add = [&](const std::string& name, DB_ID id) {
        VValueTable row;
        row.dbId = { id, DBSTATUS_S_OK };
        row.name.Set(name, DBSTATUS_S_OK);
        list.AddDataAd(*new VValueTableAd(row, nullptr, database));
    };
    add("A", 1);
    add("A_Copy_1", 2);
    add("A_Copy_3", 3);
    add("b_Copy_1", 4);
    std::string name;
    // Returns 0 and writes the name into its second argument. Numbers are tried from 1: _Copy_1 is
    // taken and _Copy_2 is free, so the later _Copy_3 plays no part.
    EXPECT_EQ(list.MakeCopyName("A", name), 0);
    EXPECT_EQ(name, "A_Copy_2");
    EXPECT_EQ(list.MakeCopyName("B", name), 0);
    EXPECT_EQ(name, "B_Copy_1"); // b_Copy_1 differs in case
    // 250 bytes and the 7 of "_Copy_1" make 257, two more than the 255 a name may have. The name
    // gives up two bytes and the suffix stays whole: 248 + 7 = 255.
    const std::string longName(250, 'x');
    EXPECT_EQ(list.MakeCopyName(longName, name), 0);
    EXPECT_EQ(name.size(), 255u);
    EXPECT_EQ(name, longName.substr(2) + "_Copy_1");

    // The first adapter of a key wins; a null key finds nothing.
    add("Second", 1);
    // Two adapters now have key 1; the one added first, A, is still found.
    EXPECT_EQ(list.Find({ 1, DBSTATUS_S_OK })->GetName(), "A");
    EXPECT_EQ(list.Find({ 1, DBSTATUS_S_ISNULL }), nullptr);
    // With no adapter to leave out, the A in the list counts as a clash.
    EXPECT_FALSE(list.IsNameUnique(nullptr, "A"));
    // The front adapter is the one called A. It is left out of the comparison, so an object does
    // not clash with its own name.
    EXPECT_TRUE(list.IsNameUnique(list.front(), "A"));
    list.RemoveAllDataAd();
    // The key was found a moment ago, so this shows that removing the adapters also clears the
    // index behind Find.
    EXPECT_EQ(list.Find({ 1, DBSTATUS_S_OK }), nullptr);
}

TEST(DataAdList, FormatIdValueWritesHexadecimalOrDecimal)
{
    struct Case
    {
        std::uint32_t value;
        int format;
        const char* text;
    };
    // Format 2 writes hexadecimal with a 0x prefix, capital digits and no leading zeros; 0 and 1
    // write decimal. The largest 32-bit value must come out as 4294967295, which a signed
    // conversion would turn into -1.
    for (const Case& c : { Case { 2047, 2, "0x7FF" }, Case { 2047, 1, "2047" }, Case { 0, 2, "0x0" },
             Case { 4294967295u, 0, "4294967295" }, Case { 4294967295u, 2, "0xFFFFFFFF" },
             Case { 0x1ABCDEF0u, 2, "0x1ABCDEF0" } }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatIdValue(c.value, c.format), c.text);
    }
}

/// The rows of every table of the file as the provider serves them, one text per row.
std::vector<std::string> ProviderRows(const std::string& path)
{
    SCOPED_TRACE(path);
    // Talks to the provider directly, without the editor's database, so the rows are an
    // independent measure for the adapter lists.
    testing::ProviderConnection connection;
    // EXPECT and not ASSERT, here and below: the fatal macros return without a value, which a
    // function with a result does not allow.
    EXPECT_EQ(connection.Open(testing::kSigbaseProgId, path), platform::com::S_OK);
    std::vector<std::string> out;
    for (const char* table : { "Sgb_Attribute_Definition", "Sgb_Attribute_Value", "Sgb_AttributeRel_Value",
             "Sgb_Network", "Sgb_ECU", "Sgb_Node", "Sgb_Message", "Sgb_Signal", "Sgb_EnvVar", "Sgb_Valuetable",
             "Sgb_Value_Description", "Sgb_Object_Valuetable", "Sgb_Network_Node", "Sgb_Message_Signal",
             "Sgb_Node_RxSignal", "Sgb_Node_TxMessage", "Sgb_ECU_Node", "Sgb_ECU_EnvVar", "Sgb_Multiplexing_Ext",
             "Sgb_Group", "Sgb_Group_Object" }) {
        platform::oledb::consumer::Table rows;
        EXPECT_TRUE(platform::com::SUCCEEDED(rows.Open(connection.session.get(), platform::com::Utf16FromUtf8(table), false)))
            << table;
        // Every column as text of the provider's size.
        std::vector<platform::oledb::DBBINDING> bindings;
        // Each column takes 8 bytes for its status and 2048 for its text. The first has its status
        // at 0 and its value at 8, the second at 2056 and 2064.
        std::size_t offset = 0;
        for (const auto& c : rows.Columns()) {
            platform::oledb::DBBINDING b {};
            b.iOrdinal = c.ordinal;
            b.obStatus = offset;
            b.obValue = offset + 8;
            // For a string binding this length includes the terminating zero. It must not exceed
            // the 2048 bytes the offset advances by, or a long value would run into the next
            // column's status.
            b.cbMaxLen = 2048;
            b.dwPart = platform::oledb::DBPART_VALUE | platform::oledb::DBPART_STATUS;
            // Asks the provider to convert each column to text, so rows of all tables can be
            // handled alike whatever their column types.
            b.wType = platform::oledb::DBTYPE_STR;
            bindings.push_back(b);
            offset += 8 + 2048;
        }
        EXPECT_EQ(rows.Bind(bindings), platform::com::S_OK) << table;
        // The extra 8 bytes keep the buffer from being empty for a table without columns.
        std::vector<char> buffer(offset + 8);
        // Each move fills the same buffer again, so a row has to be turned into text before the
        // next one. The loop ends at the first result other than S_OK, which includes the end of
        // the rows.
        for (auto hr = rows.MoveFirst(buffer.data()); hr == platform::com::S_OK; hr = rows.MoveNext(buffer.data())) {
            // The table's name and a colon begin each text, and callers count rows by this prefix.
            // Each column then adds its value and status: the text N1 with status 0 becomes "
            // N1/0".
            std::string text = std::string(table) + ":";
            for (const auto& b : bindings)
                text += " " + std::string(&buffer[b.obValue]) + "/" + std::to_string(buffer[b.obStatus]);
            out.push_back(text);
        }
    }
    return out;
}

// A save through the database writes what a save through the provider alone writes.
TEST_F(DatabaseTest, SavingWritesWhatTheProviderWrites)
{
    for (const char* fixture : { "features.dbc", "round_trip.dbc" }) {
        SCOPED_TRACE(fixture);
        // Two copies of the same fixture under different names, so neither save can touch the
        // other's file.
        const std::string viaEditor = ScratchCopy(FixturePath(fixture), std::string("editor_") + fixture);
        const std::string viaProvider = ScratchCopy(FixturePath(fixture), std::string("provider_") + fixture);
        {
            // The block ends the database's life before the file is read and reopened below.
            VSgbDatabase database;
            ASSERT_EQ(Open(database, viaEditor), 0);
            EXPECT_TRUE(database.Save());
        }
        {
            testing::ProviderConnection connection;
            ASSERT_EQ(connection.Open(testing::kSigbaseProgId, viaProvider), platform::com::S_OK);
            // Saving is not part of the OLE DB session itself; the provider offers it through this
            // extra interface, which has to be queried from the session.
            platform::com::ComPtr<ISigbaseManagerSupport> save;
            ASSERT_EQ(connection.session->QueryInterface(ISigbaseManagerSupport::iid, save.putVoid()),
                platform::com::S_OK);
            ASSERT_EQ(save->WriteDatabase(), platform::com::S_OK);
        }
        // Byte for byte, so differences in order, spacing or line ends fail too.
        EXPECT_EQ(qor::testing::readFile(viaEditor), qor::testing::readFile(viaProvider));
        VSgbDatabase reopened;
        // The saved file must also be readable again.
        ASSERT_EQ(Open(reopened, viaEditor), 0);
    }
}

// Saving an untouched database keeps the file as it was, line ends and all: an LF file and the same
// file with CR LF line ends come back byte for byte (the provider's tests hold the form of a changed
// save).
TEST_F(DatabaseTest, SavingKeepsTheLineEndsOfTheFile)
{
    // Puts a CR before each LF, so the input must have bare LF line ends; a CR LF in it would get
    // a second CR.
    const auto withCrLf = [](const std::string& text) {
        std::string out;
        for (char ch : text) {
            if (ch == '\n')
                out += '\r';
            out += ch;
        }
        return out;
    };
    const std::string input = qor::testing::readFile(FixturePath("line_ends.dbc"));
    for (bool crLf : { false, true }) {
        SCOPED_TRACE(crLf ? "CR LF" : "LF");
        // Both rounds write the same file name, so the second replaces what the first left.
        const std::string path = WriteDbc(crLf ? withCrLf(input) : input, "line_ends.dbc");
        {
            VSgbDatabase database;
            ASSERT_EQ(Open(database, path), 0);
            EXPECT_TRUE(database.Save());
        }
        EXPECT_EQ(qor::testing::readFile(path), crLf ? withCrLf(input) : input);
    }
}

// Names and comments are bound as long as the provider's columns, so nothing is cut on open and save.
TEST_F(DatabaseTest, ALongCommentSurvivesOpenAndSave)
{
    const std::string comment(1000, 'c');
    // The raw string stops right after the opening quote of the message comment. The 1000
    // characters are then spliced in, once for the message and once for its signal.
    const std::string path = WriteDbc(std::string(R"(VERSION ""
NS_ :
BS_:
BU_: N1
BO_ 100 A: 8 N1
 SG_ S : 0|8@1+ (1,0) [0|255] "" N1
CM_ BO_ 100 ")") + comment + "\";\nCM_ SG_ 100 S \"" + comment + "\";\n", "long_comment.dbc");
    // The second pass opens what the first one saved, so a comment cut on saving shows there.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        VSgbDatabase database;
        ASSERT_EQ(Open(database, path), 0);
        // Guards the call of front() on the message list below.
        ASSERT_EQ(database.GetMessageList().size(), 1u);
        EXPECT_EQ(database.GetMessageList().front()->GetComment(), comment);
        EXPECT_EQ(database.GetSignalList().front()->GetComment(), comment);
        EXPECT_TRUE(database.Save());
    }
    // Looks at the file itself, so the check does not depend on the editor's reading of it.
    EXPECT_NE(qor::testing::readFile(path).find(comment), std::string::npos);
}

// Every file of the shared test data that the provider reads opens, with one adapter per row.
TEST_F(DatabaseTest, EverySampleFileOpensWithOneAdapterPerProviderRow)
{
    // Counts the files that got as far as the comparison; the check after the loop needs it
    // because refused files are skipped.
    int opened = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(QOR_SHARED_TESTDATA "/dbc")) {
        if (entry.path().extension() != ".dbc")
            continue;
        SCOPED_TRACE(entry.path().string());
        // All samples share one scratch name, each replacing the one before.
        const std::string path = ScratchCopy(entry.path().string(), "sample.dbc");
        // Files the library refuses fail at the first table; they are not the editor's concern here.
        testing::ProviderConnection probe;
        if (probe.Open(testing::kSigbaseProgId, path) != platform::com::S_OK)
            continue;
        platform::com::ComPtr<platform::oledb::IRowset> rowset;
        // A connection can open even for a file that is then refused; the failure shows when a
        // table is asked for, so one is opened here.
        if (platform::com::FAILED(probe.OpenTable(u"Sgb_Message", rowset)))
            continue;
        // The rowset is let go before its connection closes, and both are gone before the same
        // file is opened again by ProviderRows and the editor.
        rowset.reset();
        probe.Close();
        const std::vector<std::string> rows = ProviderRows(path);
        // Counts the row texts that start with the table's name and a colon. The colon is needed:
        // without it Sgb_Node would also count the rows of Sgb_Node_RxSignal and
        // Sgb_Node_TxMessage.
        auto count = [&rows](const std::string& table) {
            return static_cast<std::size_t>(std::count_if(rows.begin(), rows.end(),
                [&](const std::string& r) { return r.compare(0, table.size() + 1, table + ":") == 0; }));
        };
        VSgbDatabase database;
        // No result code, so a run that never got one cannot pass for an open with 0.
        int code = -1;
        // An assertion of the editor is recorded as a failure of this file and the loop goes on to
        // the next; a wrong result code below ends the test.
        try {
            code = Open(database, path);
        } catch (const VSgbAssertException&) {
            ADD_FAILURE() << ::testing::PrintToString(ui.texts());
            continue;
        }
        ASSERT_EQ(code, 0) << ::testing::PrintToString(ui.texts());
        ++opened;
        EXPECT_EQ(database.GetNetworkList().size(), count("Sgb_Network"));
        EXPECT_EQ(database.GetControlUnitList().size(), count("Sgb_ECU"));
        EXPECT_EQ(database.GetNodeList().size(), count("Sgb_Node"));
        EXPECT_EQ(database.GetMessageList().size(), count("Sgb_Message"));
        EXPECT_EQ(database.GetSignalList().size(), count("Sgb_Signal"));
        EXPECT_EQ(database.GetEnvVarList().size(), count("Sgb_EnvVar"));
        EXPECT_EQ(database.GetValueTableList().size(), count("Sgb_Valuetable"));
        EXPECT_EQ(database.GetValueDescriptionList().size(), count("Sgb_Value_Description"));
        EXPECT_EQ(database.GetObjectValueTableList().size(), count("Sgb_Object_Valuetable"));
        EXPECT_EQ(database.GetNetworkNodeList().size(), count("Sgb_Network_Node"));
        EXPECT_EQ(database.GetMessageSignalList().size(), count("Sgb_Message_Signal"));
        EXPECT_EQ(database.GetNodeRxSignalList().size() + database.GetNodeRxSignalSubObjList().size(),
            count("Sgb_Node_RxSignal"));
        EXPECT_EQ(database.GetNodeTxMsgList().size(), count("Sgb_Node_TxMessage"));
        EXPECT_EQ(database.GetControlUnitNodeList().size(), count("Sgb_ECU_Node"));
        EXPECT_EQ(database.GetControlUnitEnvVarList().size(), count("Sgb_ECU_EnvVar"));
        EXPECT_EQ(database.GetMultiplexExtList().size(), count("Sgb_Multiplexing_Ext"));
        // Signal groups, with their member and message rows.
        EXPECT_EQ(database.GetNodeGroupList().size() + database.GetSignalGroupList().size()
                + database.GetControlUnitGroupList().size(),
            count("Sgb_Group"));
        // The same for the members: eight lists share the rows of one provider table, so a row put
        // into two lists or into none changes the sum.
        EXPECT_EQ(database.GetSignalGroupSignalList().size() + database.GetMessageSignalGroupList().size()
                + database.GetSignalGroupSignalGroupList().size() + database.GetSignalSubsignalList().size()
                + database.GetNodeGroupNodeList().size() + database.GetNetworkNodeGroupList().size()
                + database.GetControlUnitGroupControlUnitList().size() + database.GetVehicleControlUnitGroupList().size(),
            count("Sgb_Group_Object"));
        // Definitions of object types the editor does not show are left out, with their values.
        EXPECT_LE(database.GetAttrDefList().size(), count("Sgb_Attribute_Definition"));
        // Attribute values and relation values come from two provider tables but end in one list,
        // so their counts are added.
        EXPECT_LE(database.GetAttrValList().size(), count("Sgb_Attribute_Value") + count("Sgb_AttributeRel_Value"));
    }
    // If the folder were empty or most files were skipped, the loop would check little and still
    // pass; this makes that a failure.
    EXPECT_GT(opened, 50);
}

// The suite's test provider offers the database-information table but none of the required tables.
TEST_F(DatabaseTest, TheStoredEditorVersionDecidesBeforeAnyOtherTable)
{
    testing::RegisterTestTablesProvider();
    struct Case
    {
        std::int32_t version;
        int code;
    };
    // Version 4 is refused at once with 277. Version 3 passes that check and the open goes on to
    // the required tables, which this provider lacks, so it ends with 276.
    for (const Case& c : { Case { 4, 277 }, Case { 3, 276 } }) {
        SCOPED_TRACE(c.version);
        // The file is empty. Its path is what ties the open to the content set below, so each
        // version gets a name of its own.
        const std::string path = WriteDbc("", "dbinfo" + std::to_string(c.version) + ".dbc");
        testing::TestTableContent content;
        VDbInfo info;
        info.dbId = { 1, DBSTATUS_S_OK };
        info.editorVersion = { c.version, DBSTATUS_S_OK };
        content.dbInfos = { info };
        // Has to be set before the open, which reads the information row.
        testing::SetTestTableContent(path, content);
        VSgbDataSourceDesc desc;
        // Names the test provider directly; a description made from the .dbc extension would lead
        // to the DBC provider.
        desc.clsid = testing::CLSID_TestTables;
        desc.dataSourceName = platform::com::Variant(std::u16string_view(platform::com::Utf16FromUtf8(path)));
        // Removes the texts of the round before, so back() below belongs to this open.
        ui.clear();
        VSgbDatabase database;
        const VValidationResultSet result = database.Open(desc, false);
        EXPECT_EQ(result.Type(), c.code);
        EXPECT_TRUE(database.HasDbInfoTable());
        // The row is kept even when the open fails, so the stored version can still be asked for.
        ASSERT_NE(database.GetDbInfoAd(), nullptr);
        EXPECT_EQ(database.GetDbInfoAd()->GetEditorVersion(), c.version);
        if (c.code == 277) {
            // The refused version travels with the result as text, ready to be put into a message.
            EXPECT_EQ(result.ValidationResult().Params(), std::vector<std::string> { "4" });
            // Shown at once; nothing else was read.
            ASSERT_FALSE(ui.texts().empty());
            EXPECT_NE(ui.texts().back().find("version 4 or higher"), std::string::npos) << ui.texts().back();
            // The flag is still unset because the open stopped before it looked for this table.
            EXPECT_FALSE(database.HasAttrDefTable());
        }
    }
}

// Disconnect lets the provider go and keeps its description; Connect makes it anew and reads again.
TEST_F(DatabaseTest, DisconnectAndConnectReadTheFileAgain)
{
    VSgbDatabase database;
    const std::string path = ScratchCopy(FixturePath("features.dbc"), "reconnect.dbc");
    ASSERT_EQ(Open(database, path), 0);
    // Taken before the disconnect, which empties the lists.
    const std::size_t signals = database.GetSignalList().size();
    database.Disconnect();
    EXPECT_EQ(database.GetDataSource(), nullptr);
    EXPECT_FALSE(database.HasRoots());
    EXPECT_EQ(database.GetSignalList().size(), 0u);
    EXPECT_FALSE(database.TablesRetrievedOk());
    // The description kept here is what Connect opens from, since it is given no path of its own.
    ASSERT_NE(database.GetPendingDataSourceDesc(), nullptr);
    EXPECT_EQ(database.Connect(false).Type(), 0);
    // Once connected again, nothing is pending any more.
    EXPECT_EQ(database.GetPendingDataSourceDesc(), nullptr);
    EXPECT_EQ(database.GetSignalList().size(), signals);
    EXPECT_EQ(database.GetName(), path);
}

TEST_F(DatabaseTest, ANeverOpenedDatabaseIsDestroyedWithoutAssertion)
{
    // On the heap, so that reset() below runs the destructor inside the check and the texts can be
    // looked at afterwards.
    auto database = std::make_unique<VSgbDatabase>();
    EXPECT_FALSE(database->HasRoots());
    EXPECT_NO_THROW(database.reset());
    EXPECT_TRUE(ui.texts().empty());
}

} // namespace
} // namespace editor
