// Writes to the tables a DBC file lacks, through the suite's test provider laid over the real one with
// its tables writable: vehicles and their links, node groups, receptions per transmitter, the
// value-description evaluation entries and the database information. A reopened database reads
// what the rowsets wrote.
#include "editor/data/database.h"

#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/adapters/vt_entry_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/database/db_info_ad.h"
#include "editor/database/tests/database_fixture.h"

#include "platform/com/bstr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace editor {
namespace {

using testing::DatabaseFixture;
using testing::Key;

// Two nodes, one value table and one message signal, A in the low eight bits of M1, sent by N1 and
// received by N2. The message-signal and reception lists therefore hold one item each, which is
// why the tests take front() of them; a further signal or receiver here would make that choice
// depend on list order.
constexpr char kExtraTablesBody[] = R"(BU_: N1 N2
VAL_TABLE_ Levels 1 "high" 0 "low" ;
BO_ 100 M1: 8 N1
 SG_ A : 0|8@1+ (1,0) [0|255] "" N2
)";

// A test calls Prepare once to lay the starting rows over a fresh DBC file, then Reopen for each
// session on it. Only Prepare hands rows to the provider, so whatever a later session finds beyond
// them was written by an earlier one.
class ExtraTablesTest : public DatabaseFixture
{
protected:
    /// The DBC file with the writable extra tables; base receptions of the file's receivers.
    std::string Prepare(const std::string& name)
    {
        const std::string path = testing::WriteDbc(std::string(testing::kHeader) + kExtraTablesBody, name);
        // The rows below refer to nodes, message and signal by key, so the file's keys are looked
        // up by name first. at() throws on a name the file lacks instead of inserting an empty
        // key.
        const std::map<std::string, DB_ID> ids = IdsOf(path);
        testing::TestTableContent content;
        content.writable = true;
        // Both group tables start without rows, so the one group and one member found after
        // reopening can only come from the test.
        content.groups = std::vector<VGroup> {};
        content.groupObjects = std::vector<VGroupObject> {};
        // The base row says that N2 receives A of M1. Its transmitter column holds a marker
        // instead of a node's key, here the one for a reception without rows per transmitter;
        // creating or deleting such rows must switch that marker.
        VNodeRxSignal base;
        base.node = Key(ids.at("N2"));
        base.message = Key(ids.at("M1"));
        base.signal = Key(ids.at("A"));
        base.txNode = Key(VNodeRxSignalAd::cDBIDBaseNodeRxSignalWithoutTxNodes);
        content.nodeRxSignalsWithTxNode = std::vector<VNodeRxSignal> { base };
        // Only the key and the version are filled in. The version 3 is read back by the test of
        // the refused delete, and value4 is left alone so that a 42 found there later must come
        // from an assignment.
        VDbInfo info;
        info.dbId = Key(1);
        info.editorVersion.Set(3, DBSTATUS_S_OK);
        content.dbInfos = { info };
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this
        // function returns a string. After a failure here the test goes on and its own Reopen has
        // to catch the problem.
        EXPECT_EQ(OpenOverDbc(mProbe, path, content), 0);
        mProbe.Disconnect();
        return path;
    }
    /// Opens the path through the test provider again, keeping what earlier rowsets wrote.
    int Reopen(VSgbDatabase& database, const std::string& path)
    {
        // The descriptor names the test provider and the file but carries no table content, which
        // is what leaves the stored rows as they are. The result is the bare type number, 0 on
        // success, so that callers can compare it directly.
        VSgbDataSourceDesc desc;
        desc.clsid = testing::CLSID_TestTables;
        desc.dataSourceName = platform::com::Variant(std::u16string_view(platform::com::Utf16FromUtf8(path)));
        return database.Open(desc, false).Type();
    }

private:
    // Used within Prepare only, to hand over the starting rows; the tests work on databases of
    // their own.
    VSgbDatabase mProbe;
};

// The first session creates a vehicle, a group and a link for each; the second counts them from
// the tables and deletes one link.
TEST_F(ExtraTablesTest, VehiclesNodeGroupsAndTheirLinksAreWrittenToTheirTables)
{
    const std::string path = Prepare("vehicles.dbc");
    {
        VSgbDatabase database;
        ASSERT_EQ(Reopen(database, path), 0) << ::testing::PrintToString(ui.texts());
        // States the condition for the group part below: the group tables are used only because
        // this provider does not save.
        EXPECT_FALSE(database.ProviderCanSave());
        VVehicleAd* vehicle = nullptr;
        ASSERT_EQ(database.CreateDataAdImp(vehicle).Type(), 0);
        // The DBC text names no control units; they come with the nodes, so the list is not empty
        // here.
        VControlUnitAd* unit = database.GetControlUnitList().front();
        VVehicleControlUnitAd* link = nullptr;
        ASSERT_EQ(database.CreateDataAdImp(*vehicle, *unit, link).Type(), 0);
        EXPECT_EQ(database.CollectVehiclesOfControlUnit(*unit), std::vector<VVehicleAd*> { vehicle });
        // Node groups: a database without a saving provider keeps them in its group tables.
        VNodeGroupAd* group = nullptr;
        ASSERT_EQ(database.CreateDataAdImp(group).Type(), 0);
        VNodeGroupNodeAd* member = nullptr;
        ASSERT_EQ(database.CreateDataAdImp(*group, *database.FindNode("N1"), member).Type(), 0);
        EXPECT_EQ(database.CollectNodesOfNodeGroup(*group), std::vector<VNodeAd*> { database.FindNode("N1") });
        // Closes the first session before the second opens, so the counts below are taken from the
        // tables and not from these objects.
        database.Disconnect();
    }
    VSgbDatabase reopened;
    ASSERT_EQ(Reopen(reopened, path), 0);
    ASSERT_EQ(reopened.GetVehicleList().size(), 1u);
    EXPECT_EQ(reopened.GetVehicleControlUnitList().size(), 1u);
    ASSERT_EQ(reopened.GetNodeGroupList().size(), 1u);
    EXPECT_EQ(reopened.CollectNodesOfNodeGroup(*reopened.GetNodeGroupList().front()).size(), 1u);
    // Deleting the link leaves the vehicle and the control unit.
    EXPECT_EQ(reopened.DeleteDataAdImp(*reopened.GetVehicleControlUnitList().front()).Code(), 0);
    // The deleted link was the only one, while the vehicle it pointed to must still be listed.
    EXPECT_TRUE(reopened.GetVehicleControlUnitList().empty());
    EXPECT_EQ(reopened.GetVehicleList().size(), 1u);
}

// Goes through the marker's whole cycle: set by the first transmitter row, taken back when that
// row goes, set again, and then both states read back through a new session.
TEST_F(ExtraTablesTest, AReceptionPerTransmitterMarksItsBaseObjectAndItsDeletionUnmarksIt)
{
    const std::string path = Prepare("per_transmitter.dbc");
    {
        VSgbDatabase database;
        ASSERT_EQ(Reopen(database, path), 0) << ::testing::PrintToString(ui.texts());
        // The rest relies on the reception table having a transmitter column, so the test stops
        // here without it.
        ASSERT_TRUE(database.NodeRxSignalTableHasTxNode());
        VNodeAd* receiver = database.FindNode("N2");
        VNodeAd* sender = database.FindNode("N1");
        VMessageSignalAd* ms = database.GetMessageSignalList().front();
        // This list holds base receptions only. Rows per transmitter go to the sub-object list, so
        // this count stays at 1 throughout while the other moves between 0 and 1.
        ASSERT_EQ(database.GetNodeRxSignalList().size(), 1u);
        VNodeRxSignalAd* base = database.GetNodeRxSignalList().front();
        VNodeRxSignalAd* sub = nullptr;
        ASSERT_EQ(database.CreateDataAdImp(*receiver, *ms, *sender, sub).Code(), 0);
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(base->GetTxNodeDbID().id, VNodeRxSignalAd::cDBIDBaseNodeRxSignalWithTxNodes);
        // The new row carries the sender's real key in the column where the base row carries a
        // marker.
        EXPECT_EQ(sub->GetTxNodeDbID(), *sender->GetDbID());
        EXPECT_EQ(database.GetNodeRxSignalSubObjList().size(), 1u);
        // The row itself given to the one-argument delete leaves its own list and unmarks the base.
        EXPECT_EQ(database.DeleteDataAdImp(*static_cast<VDataAdRoot*>(sub)).Code(), 0);
        EXPECT_TRUE(database.GetNodeRxSignalSubObjList().empty());
        EXPECT_EQ(database.GetNodeRxSignalList().size(), 1u);
        EXPECT_EQ(base->GetTxNodeDbID().id, VNodeRxSignalAd::cDBIDBaseNodeRxSignalWithoutTxNodes);
        // Makes the row again so that the next session has a marked base to find. The call sets
        // sub anew; the old pointer is not used after the delete.
        ASSERT_EQ(database.CreateDataAdImp(*receiver, *ms, *sender, sub).Code(), 0);
        EXPECT_EQ(base->GetTxNodeDbID().id, VNodeRxSignalAd::cDBIDBaseNodeRxSignalWithTxNodes);
        database.Disconnect();
    }
    VSgbDatabase reopened;
    ASSERT_EQ(Reopen(reopened, path), 0);
    ASSERT_EQ(reopened.GetNodeRxSignalList().size(), 1u);
    VNodeRxSignalAd* base = reopened.GetNodeRxSignalList().front();
    EXPECT_EQ(base->GetTxNodeDbID().id, VNodeRxSignalAd::cDBIDBaseNodeRxSignalWithTxNodes);
    ASSERT_EQ(reopened.GetNodeRxSignalSubObjList().size(), 1u);
    // This overload finds the row by base object and transmitter, where the delete above was given
    // the row itself. Both must end in the same state.
    EXPECT_EQ(reopened.DeleteDataAdImp(*base, reopened.FindNode("N1")).Code(), 0);
    EXPECT_TRUE(reopened.GetNodeRxSignalSubObjList().empty());
    EXPECT_EQ(base->GetTxNodeDbID().id, VNodeRxSignalAd::cDBIDBaseNodeRxSignalWithoutTxNodes);
    // No such transmitter any more: nothing to delete.
    EXPECT_EQ(reopened.DeleteDataAdImp(*base, reopened.FindNode("N1")).Code(), 282);
    reopened.Disconnect();
    // A third session shows that the removed row and the changed marker reached the table, not
    // just the objects in memory.
    VSgbDatabase again;
    ASSERT_EQ(Reopen(again, path), 0);
    EXPECT_TRUE(again.GetNodeRxSignalSubObjList().empty());
    EXPECT_EQ(again.GetNodeRxSignalList().front()->GetTxNodeDbID().id,
        VNodeRxSignalAd::cDBIDBaseNodeRxSignalWithoutTxNodes);
}

// Of two transmitters' rows of one reception, the delete takes the named transmitter's; the base
// object stays marked while the other remains.
TEST_F(ExtraTablesTest, DeletingOneOfTwoTransmittersRowsKeepsTheOtherAndTheMark)
{
    const std::string path = Prepare("two_transmitters.dbc");
    VSgbDatabase database;
    ASSERT_EQ(Reopen(database, path), 0) << ::testing::PrintToString(ui.texts());
    // The file has only two nodes, so N2 is both the receiver and the second transmitter.
    VNodeAd* n1 = database.FindNode("N1");
    VNodeAd* n2 = database.FindNode("N2");
    VMessageSignalAd* ms = database.GetMessageSignalList().front();
    ASSERT_EQ(database.GetNodeRxSignalList().size(), 1u);
    VNodeRxSignalAd* base = database.GetNodeRxSignalList().front();
    for (VNodeAd* sender : { n1, n2 }) {
        VNodeRxSignalAd* sub = nullptr;
        ASSERT_EQ(database.CreateDataAdImp(*n2, *ms, *sender, sub).Code(), 0) << sender->GetName();
    }
    ASSERT_EQ(database.GetNodeRxSignalSubObjList().size(), 2u);
    // N2's row was made second, so a delete that simply took the first row made would leave the
    // wrong transmitter and fail the next check.
    EXPECT_EQ(database.DeleteDataAdImp(*base, n2).Code(), 0);
    ASSERT_EQ(database.GetNodeRxSignalSubObjList().size(), 1u);
    EXPECT_EQ(database.GetNodeRxSignalSubObjList().front()->GetTxNodeDbID(), *n1->GetDbID());
    EXPECT_EQ(base->GetTxNodeDbID().id, VNodeRxSignalAd::cDBIDBaseNodeRxSignalWithTxNodes);
    database.Disconnect();
    VSgbDatabase reopened;
    ASSERT_EQ(Reopen(reopened, path), 0);
    ASSERT_EQ(reopened.GetNodeRxSignalSubObjList().size(), 1u);
    // Compared with the key of this session's own N1, since the node objects of the first session
    // belong to another database.
    EXPECT_EQ(reopened.GetNodeRxSignalSubObjList().front()->GetTxNodeDbID(), *reopened.FindNode("N1")->GetDbID());
    EXPECT_EQ(reopened.GetNodeRxSignalList().front()->GetTxNodeDbID().id,
        VNodeRxSignalAd::cDBIDBaseNodeRxSignalWithTxNodes);
}

// One session sets an entry twice, the next clears it, and a third confirms that the table is
// empty.
TEST_F(ExtraTablesTest, AValueDescriptionEntryIsWrittenWhenSetAndDeletedWhenCleared)
{
    const std::string path = Prepare("vt_entries.dbc");
    {
        VSgbDatabase database;
        ASSERT_EQ(Reopen(database, path), 0) << ::testing::PrintToString(ui.texts());
        // The file's value table (the extra tables hold only the entries).
        VValueTableAd* table = database.FindValueTableByName("Levels");
        ASSERT_NE(table, nullptr);
        VNodeAd* sender = database.FindNode("N1");
        VNodeAd* receiver = database.FindNode("N2");
        VMessageSignalAd* ms = database.GetMessageSignalList().front();
        // The last argument chooses the action: false sets the entry, true clears it. The values
        // before it identify the entry, so the clearing call further down repeats them exactly.
        EXPECT_TRUE(database.SetVTEntry(*sender, *ms, *receiver, *table, 1, false));
        ASSERT_EQ(database.GetVTEntryList().size(), 1u);
        // Set twice: still one entry.
        EXPECT_TRUE(database.SetVTEntry(*sender, *ms, *receiver, *table, 1, false));
        EXPECT_EQ(database.GetVTEntryList().size(), 1u);
        database.Disconnect();
    }
    VSgbDatabase reopened;
    ASSERT_EQ(Reopen(reopened, path), 0);
    ASSERT_EQ(reopened.GetVTEntryList().size(), 1u);
    VValueTableAd* table = reopened.FindValueTableByName("Levels");
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(reopened.SetVTEntry(*reopened.FindNode("N1"), *reopened.GetMessageSignalList().front(),
        *reopened.FindNode("N2"), *table, 1, true));
    EXPECT_TRUE(reopened.GetVTEntryList().empty());
    reopened.Disconnect();
    // Opened once more because the empty list above could also come from a change made in memory
    // only.
    VSgbDatabase again;
    ASSERT_EQ(Reopen(again, path), 0);
    EXPECT_TRUE(again.GetVTEntryList().empty());
}

TEST_F(ExtraTablesTest, ARenamedNodeLeavesItsControlUnitsAloneWithoutASavingProvider)
{
    const std::string path = Prepare("rename_unsaved.dbc");
    VSgbDatabase database;
    ASSERT_EQ(Reopen(database, path), 0) << ::testing::PrintToString(ui.texts());
    // The name rule under test holds for this kind of provider, so the precondition is checked
    // first.
    ASSERT_FALSE(database.ProviderCanSave());
    VNodeAd* node = database.FindNode("N1");
    ASSERT_NE(node, nullptr);
    // Collected before the rename, so the same control unit object can be examined afterwards.
    const std::vector<VControlUnitAd*> units = database.CollectControlUnitsOfNode(*node);
    ASSERT_EQ(units.size(), 1u);
    // The change is made on a copy and then assigned over the original, so node stays the same
    // object and shows the new name.
    VNodeAd renamed(*node);
    // Any result type below 120 is accepted, not just 0.
    ASSERT_LT(renamed.SetName("Engine").Type(), 120);
    EXPECT_EQ(database.AssignDataAdImp(*node, renamed, true).Code(), 0);
    EXPECT_EQ(node->GetName(), "Engine");
    // The node is now Engine, but its control unit must still be called N1.
    EXPECT_EQ(units.front()->GetName(), "N1");
}

TEST_F(ExtraTablesTest, TheDatabaseInformationRowIsAssignedInPlace)
{
    const std::string path = Prepare("db_info.dbc");
    {
        VSgbDatabase database;
        ASSERT_EQ(Reopen(database, path), 0) << ::testing::PrintToString(ui.texts());
        VDbInfoAd* info = database.GetDbInfoAd();
        ASSERT_NE(info, nullptr);
        // Edits a copy, so the row in the database stays unchanged until the assignment.
        VDbInfoAd changed(*info);
        changed.GetRow().value4.Set(42, DBSTATUS_S_OK);
        // The key flag changes nothing for this row.
        EXPECT_EQ(database.AssignDataAdImp(*info, changed, false).Code(), 0);
        // Read through the pointer taken before the assignment, which shows that the existing
        // object was changed and not replaced.
        EXPECT_EQ(info->GetRow().value4.value, 42);
        database.Disconnect();
    }
    VSgbDatabase reopened;
    ASSERT_EQ(Reopen(reopened, path), 0);
    ASSERT_NE(reopened.GetDbInfoAd(), nullptr);
    EXPECT_EQ(reopened.GetDbInfoAd()->GetRow().value4.value, 42);
}

// The information row is changed in place only: a delete is refused and the row stays in the file.
TEST_F(ExtraTablesTest, TheDatabaseInformationRowIsNeverDeleted)
{
    const std::string path = Prepare("db_info_kept.dbc");
    {
        VSgbDatabase database;
        ASSERT_EQ(Reopen(database, path), 0) << ::testing::PrintToString(ui.texts());
        VDbInfoAd* info = database.GetDbInfoAd();
        ASSERT_NE(info, nullptr);
        // The cast to the root type selects the general delete, the one a caller has when it does
        // not know the row's type.
        EXPECT_EQ(database.DeleteDataAdImp(*static_cast<VDataAdRoot*>(info)).Code(),
            VValidationResult::RuntimeError_Unspecified);
        EXPECT_EQ(database.GetDbInfoList().size(), 1u);
        database.Disconnect();
    }
    VSgbDatabase reopened;
    ASSERT_EQ(Reopen(reopened, path), 0);
    ASSERT_NE(reopened.GetDbInfoAd(), nullptr);
    // 3 is the version Prepare stored, so the row is the original one and not a fresh default.
    EXPECT_EQ(reopened.GetDbInfoAd()->GetRow().editorVersion.value, 3);
}

} // namespace
} // namespace editor
