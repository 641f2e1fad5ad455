// The managers' LIN and NCF side: databases found by their name text, the queries that answer for
// the other kinds, the write manager's LIN and NCF operations and iterators, and the plain record
// operations that leave LIN and NCF objects alone.
#include "zorov/lin/iterators.h"

#include "lin_test_support.h"
#include "zorov/db/tests/test_access.h"

#include "zorov/db/write_manager.h"
#include "zorov/lin/ncf_frame.h"
#include "zorov/lin/ncf_node.h"
#include "zorov/lin/schedule_interfaces.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// The fixture opens four databases in one manager, and the tests take the extension to fix the
// kind: .dbc for CAN, .ldf for LIN, .ncf for NCF. The creation order matters to the tests that
// walk several databases: an NCF database lies between the two LIN ones, so such a walk has to
// step over it to reach Lin2.
class LinManager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = qor::testing::scratchFolder();
        can = create("Can", "net.dbc");
        lin = create("Lin", "cluster.ldf");
        ncf = create("Ncf", "node.ncf");
        lin2 = create("Lin2", "second.ldf");
    }
    // The result is the manager's own pointer for the name, not the argument. Tests keep it
    // because iterators compare that address. EXPECT_EQ is used since the ASSERT macros cannot
    // appear in a function that returns a value.
    const char* create(const char* name, const char* file)
    {
        const char* stored = nullptr;
        EXPECT_EQ(manager.CreateDatabase(name, &stored, (folder / file).string().c_str()), kSigbaseOk);
        return stored;
    }
    // The iterator is taken by value, so walking it does not move the caller's. A null name
    // becomes "(null)", because building a std::string from a null pointer is undefined.
    template <class It> static Names walk(It it)
    {
        Names names;
        for (; it; ++it)
            names.push_back((*it)->GetName() ? (*it)->GetName() : "(null)");
        return names;
    }

    // Declared before the manager, so the scripted dialogs exist while the manager is built and
    // are still there while it is destroyed; members go in reverse order.
    platform::ui::ScriptedUi ui;
    std::filesystem::path folder;
    // The cast gives the null argument the type void*, which settles which constructor is meant.
    SigbaseWriteManager manager { static_cast<void*>(nullptr) };
    // These four hold the addresses handed out by CreateDatabase. They serve where the stored name
    // is needed; a literal such as "Lin" serves where the text is compared.
    const char* can = nullptr;
    const char* lin = nullptr;
    const char* ncf = nullptr;
    const char* lin2 = nullptr;
};

// Each row tries one creation and then checks what it left behind: an accepted row must be
// registered with its kind and path, a refused one must leave no database under its name.
TEST_F(LinManager, OverwritableDatabasesNeedALowerCaseExtension)
{
    // The text is written first and read back after the loop, to show that opening a database on
    // an existing path does not empty the file.
    const std::string existing = dbtest::writeText(folder / "exists.ldf", "LIN_description_file;\n");
    struct Case
    {
        const char* label;
        std::string dbName;
        std::string path;
        // False passes a null pointer as the path, which differs from passing the empty string in
        // the path field.
        bool withPath;
        SigbaseError result;
        // Read only for accepted rows; -1 fills the column for refused ones.
        int kind;
    };
    // The extension is compared with its case, so upper.LDF fails although exists.ldf is accepted.
    // The last row has an acceptable path, third.ldf, so only its name can be the reason for
    // kSigbaseNameUsed.
    const Case cases[] = {
        { "upper-case extension", "Upper", (folder / "upper.LDF").string(), true, kSigbaseFailed, -1 },
        { "a DBC path", "Dbc", (folder / "net2.dbc").string(), true, kSigbaseFailed, -1 },
        { "no path", "None", "", false, kSigbaseFailed, -1 },
        { "an existing LDF file", "Existing", existing, true, kSigbaseOk, SigbaseManager::kInterfaceLin },
        { "an NCF file", "Node", (folder / "other.ncf").string(), true, kSigbaseOk,
            SigbaseManager::kInterfaceNcf },
        { "a name in use", "Lin", (folder / "third.ldf").string(), true, kSigbaseNameUsed, -1 },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        const char* out = nullptr;
        EXPECT_EQ(manager.CreateLINOverwritableDatabase(
                      row.dbName.c_str(), &out, row.withPath ? row.path.c_str() : nullptr),
            row.result);
        if (row.result == kSigbaseOk) {
            // EXPECT_EQ on two char pointers compares addresses, so this requires the returned
            // name to be the very string the manager stores. The path below is compared as text
            // with EXPECT_STREQ.
            EXPECT_EQ(out, manager.GetUniqueDatabaseName(row.dbName.c_str()));
            EXPECT_EQ(manager.GetDBInterfaceType(out), row.kind);
            EXPECT_STREQ(manager.GetDatabasePath(out), row.path.c_str());
        } else if (row.dbName != "Lin") {
            // The row named Lin is left out, because the fixture's own database of that name must
            // still be found.
            EXPECT_EQ(manager.GetUniqueDatabaseName(row.dbName.c_str()), nullptr);
        }
    }
    // Read while the manager still holds the accepted database open on this path, so the check
    // covers creation alone and not a later write.
    std::ifstream file(existing);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "LIN_description_file;\n") << "the file is not touched";
    // The plain form refuses an existing file.
    const char* out = nullptr;
    EXPECT_EQ(manager.CreateDatabase("Again", &out, existing.c_str()), kSigbaseTargetExists);
}

// The names are copied into strings of their own, so a lookup that compared addresses would find
// nothing. The queries with a database name argument have to match the text, unlike the iterators
// tested further down.
TEST_F(LinManager, QueriesFindDatabasesByACopyOfTheirName)
{
    const std::string linCopy = "Lin";
    const std::string ncfCopy = "Ncf";
    LINdbDatabase* database = manager.GetLINDatabase(linCopy.c_str());
    ASSERT_NE(database, nullptr);
    // The cast goes to the base class so that both sides have the same pointer type; the compiler
    // adjusts the address if the base does not lie at the start of the object.
    EXPECT_EQ(static_cast<SigbaseDatabase*>(database), manager.ListFindDatabase(lin));
    EXPECT_EQ(manager.GetLINDatabase(ncfCopy.c_str()), nullptr);
    EXPECT_EQ(manager.GetLINDatabase("Can"), nullptr);
    EXPECT_EQ(manager.GetLINDatabase(nullptr), nullptr);
    EXPECT_NE(manager.GetNCFDatabase(ncfCopy.c_str()), nullptr);
    EXPECT_EQ(manager.GetNCFDatabase(linCopy.c_str()), nullptr);

    // This has to run before CreateLINGlobal: a new LIN database holds no global data, and the
    // query then answers null.
    EXPECT_EQ(manager.GetLINGlobalData("Lin"), nullptr);
    I_lin_db_global_t* global = manager.CreateLINGlobal("2.1", "2.1", 19.2, "Lin");
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(manager.GetLINGlobalData(linCopy.c_str()), global);
    // Calls through the const reference pick the const overloads, which are separate functions and
    // need their own checks.
    const SigbaseManager& reader = manager;
    EXPECT_EQ(reader.GetLINGlobalData("Lin"), global);
    I_lin_db_sym_t* master = manager.CreateLINNode("M", "Lin", 0);
    // The master is known by this flag and not by its name or position; the queries below find the
    // node once it is set.
    master->SetMaster(true);
    EXPECT_EQ(manager.GetLINMasterNode("Lin"), master);
    EXPECT_EQ(reader.GetLINMasterNode("Lin"), master);
    I_lin_db_global_t* ncfGlobal = manager.CreateNCFGlobal("2.1", "Ncf");
    EXPECT_EQ(reader.GetNCFGlobalData("Ncf"), ncfGlobal);
    // Lin does have global data by now, so the null answer comes from the kind of the database and
    // not from missing data.
    EXPECT_EQ(manager.GetNCFGlobalData("Lin"), nullptr);
}

// The three queries return plain numbers, so a database of the wrong kind needs agreed answers
// too. A CAN database and an unknown name give the same three values, 0, 2 and 0x80000000, and a
// caller cannot tell them apart by these.
TEST_F(LinManager, QueriesOfOtherKinds)
{
    struct Case
    {
        const char* label;
        const char* dbName;
        unsigned conflicts;
        unsigned consistent;
        unsigned writeConsistent;
    };
    // The two empty databases differ only in the conflicts: the LIN one reports its missing
    // schedule tables, the NCF one reports 0. IsLINdbConsistent answers 0 for both, even with that
    // conflict present, while the write check reports missing global data for both.
    const Case cases[] = {
        { "a CAN database", "Can", 0, 2, 0x80000000u },
        { "no open database", "Missing", 0, 2, 0x80000000u },
        { "an empty LIN database", "Lin", VLDFFileConsistencyConflicts::kNoScheduleTablesInFile, 0,
            VLINWriteErrors::kNoGlobalDataDefined },
        { "an empty NCF database", "Ncf", 0, 0, VLINWriteErrors::kNoGlobalDataDefined },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(manager.GetLINdbConflicts(row.dbName), row.conflicts);
        EXPECT_EQ(manager.IsLINdbConsistent(row.dbName), row.consistent);
        EXPECT_EQ(manager.IsLINdbWriteConsistent(row.dbName), row.writeConsistent);
    }
}

// A dynamic frame is found by four numbers that are spread over three objects: the frame, the
// node, and the entry that joins them.
TEST_F(LinManager, DynamicFramesThroughTheManager)
{
    I_lin_db_sym_t* node = manager.CreateLINNode("S", "Lin", 0);
    node->SetConfiguredNAD(3);
    node->SetSupplierID(7);
    I_lin_db_uncond_frame_t* frame = manager.CreateLINUnconditionalFrame("D", 50, "Lin", 0);
    frame->SetIDDynamic(true);
    // AddConfigurableFrame returns the entry between node and frame. The message identifier
    // belongs to that entry, so it is set there and not on the frame.
    node->AddConfigurableFrame(frame, 0)->SetMessageID(0x20);
    // The arguments are the frame's 50, the node's configured NAD 3, the entry's message
    // identifier 0x20 and the node's supplier 7. The same numbers asked of a CAN database give
    // null.
    EXPECT_EQ(manager.GetLINDynamicFrame(50, 3, 0x20, 7, "Lin"), frame);
    EXPECT_EQ(manager.GetLINDynamicFrame(50, 3, 0x20, 7, "Can"), nullptr);
    const I_lin_db_dynamic_frame_relations* relations = manager.GetLINDynamicFrameRelations(*frame, "Lin");
    ASSERT_NE(relations, nullptr);
    // The relations are reached from the frame, yet the 3 was set on the node, so the answer must
    // have come through the configurable frame entry.
    EXPECT_EQ(relations->GetNAD(), 3);
    EXPECT_EQ(manager.GetLINDynamicFrameRelations(*frame, "Ncf"), nullptr);
}

// Every create call here names an existing database of the wrong kind and must return null. LIN
// and NCF refuse each other's objects as well, not only those meant for CAN.
TEST_F(LinManager, OperationsOnADatabaseOfAnotherKindDoNothing)
{
    EXPECT_EQ(manager.CreateLINNode("N", "Can", 0), nullptr);
    EXPECT_EQ(manager.CreateLINNode("N", "Ncf", 0), nullptr);
    EXPECT_EQ(manager.CreateNCFNode("N", "Lin", 0), nullptr);
    EXPECT_EQ(manager.CreateLINGlobal("2.1", "2.1", 19.2, "Can"), nullptr);
    EXPECT_EQ(manager.CreateNCFGlobal("2.1", "Can"), nullptr);
    EXPECT_EQ(manager.CreateLINUnconditionalFrame("F", 1, "Ncf", 0), nullptr);
    I_lin_db_sym_t* node = manager.CreateLINNode("N", "Lin", 0);
    manager.DeleteLINNode(node, "Can");
    // Lin2 has the right kind but does not own the node. The kind alone is therefore not enough:
    // the node must be found in the named database before it is deleted.
    manager.DeleteLINNode(node, "Lin2");
    // The iterator is tested before it is dereferenced, so an empty list shows up as a failed
    // comparison with null.
    EXPECT_EQ(manager.GetLINNodeIterator(lin) ? *manager.GetLINNodeIterator(lin) : nullptr, node);
    EXPECT_FALSE(manager.AddLINFileHeader("header", "Can"));
    EXPECT_TRUE(manager.AddLINFileHeader("header", "Lin"));
    // The file header is an operation that LIN and NCF databases share, so here Ncf answers true
    // and only Can answers false.
    EXPECT_TRUE(manager.AddLINFileHeader("header", "Ncf"));
    // These four calls return nothing that could be checked; they only have to pass without harm,
    // three of them on a database of the wrong kind.
    manager.SetLDFWriteMode("Can", false);
    manager.SetLINValidWriteMode("Lin", true);
    manager.DeleteLINGlobal("Can");
    manager.DeleteNCFGlobal("Lin");
    // The node must still be alive here after the two refused deletions above. With the right name
    // it goes, and the list is empty.
    manager.DeleteLINNode(node, "Lin");
    EXPECT_FALSE(manager.GetLINNodeIterator(lin));
}

// One object of each kind is made, linked to the others, read back through the iterators and
// deleted again. Each list holds a single element, so dereferencing a fresh iterator gives the
// object made here.
TEST_F(LinManager, EveryKindThroughTheWriteManager)
{
    I_lin_db_sym_t* node = manager.CreateLINNode("N", "Lin", 0);
    I_lin_db_configuration_t* configuration = manager.CreateLINConfiguration("C", "Lin", 0);
    I_lin_db_sig_t_ext* signal = manager.CreateLINSignal("S", "Lin", 0);
    I_lin_db_uncond_frame_t* frame = manager.CreateLINUnconditionalFrame("F", 1, "Lin", 0);
    I_lin_db_sporadic_frames* sporadic = manager.CreateLINSporadicFrame("SP", "Lin", 0);
    I_lin_db_event_triggered_frames* triggered = manager.CreateLINEventTriggeredFrame("ET", 2, "Lin", 0);
    I_lin_db_signal_group* group = manager.CreateLINSignalGroup("G", "Lin", 0);
    I_lin_db_sched_t* table = manager.CreateLINScheduleTable("T", "Lin", 0);
    I_lin_db_signal_encoding_type* type = manager.CreateLINSignalEncodingType("E", "Lin", 0);
    // The nine pointers have unrelated types, so they are brought to const void* to fit in one
    // list.
    for (const void* object : std::initializer_list<const void*> {
             node, configuration, signal, frame, sporadic, triggered, group, table, type })
        EXPECT_NE(object, nullptr);
    // From here the objects are joined. Most of these calls make a relation object, and the
    // iterators below return that relation; GetFrame, GetNode or GetSignal then leads to the
    // object itself.
    frame->AddSignal(signal, 0);
    signal->AddSubscriber(node, 0);
    node->AddConfigurableFrame(frame, 0);
    sporadic->AddAssociatedFrame(frame, 0);
    triggered->AddAssociatedFrame(frame, 0);
    table->AddUncFrameSlot(10, frame, 0);
    type->AddValue(1, 0);
    group->AddSignal(signal, 0);
    configuration->AddCompositeNode(node, 0);

    // A null name walks all databases, a stored name just one. Both give the same result here,
    // since only Lin holds LIN objects.
    EXPECT_EQ(walk(manager.GetLINSporadicFrameIterator(nullptr)), Names { "SP" });
    EXPECT_EQ(walk(manager.GetLINEventTriggeredFrameIterator(lin)), Names { "ET" });
    EXPECT_EQ(walk(manager.GetLINScheduleTablesIterator(nullptr)), Names { "T" });
    EXPECT_EQ(walk(manager.GetLINFrameSignalsIterator(*frame)), Names { "S" });
    EXPECT_EQ((*manager.GetLINSporadicAssociatedFramesIterator(*sporadic))->GetFrame(), frame);
    EXPECT_EQ((*manager.GetLINEventTriggeredAssociatedFramesIterator(*triggered))->GetFrame(), frame);
    // Kept in a variable because it is tested, read, asked for its database name and then
    // advanced. DatabaseName must return the stored address, not a copy.
    auto slots = manager.GetLINScheduleTableSlotsIterator(*table, lin);
    ASSERT_TRUE(slots);
    EXPECT_EQ((*slots)->GetType(), 0);
    EXPECT_EQ(slots.DatabaseName(), lin);
    // The table has one slot, so a single step reaches the end and the iterator turns false.
    EXPECT_FALSE(++slots);
    EXPECT_EQ((*manager.GetLINSignalSubscriberIterator(*signal))->GetNode(), node);
    EXPECT_EQ((*manager.GetLINConfigurableFramesIterator(*node))->GetFrame(), frame);
    // The kind is the first argument of AddValue(1, 0) above. The NCF test does the same with 2.
    EXPECT_EQ((*manager.GetLINEncodingValueIterator(*type))->GetKind(), 1);
    EXPECT_EQ((*manager.GetLINSignalGroupSignalsIterator(*group))->GetSignal(), signal);
    EXPECT_EQ((*manager.GetLINCompNodeIterator(*configuration))->GetNode(), node);
    // The first star gives the pointer to the composite node entry, the second the entry itself.
    // No functional node was added to it, so its iterator is empty from the start.
    EXPECT_FALSE(manager.GetLINFuncNodeIterator(**manager.GetLINCompNodeIterator(*configuration)));
    // The read-only getters answer the same.
    const SigbaseManager& reader = manager;
    EXPECT_EQ(walk(reader.GetLINScheduleTablesIterator(nullptr)), Names { "T" });
    EXPECT_EQ((*reader.GetLINScheduleTableSlotsIterator(*table))->GetType(), 0);
    EXPECT_EQ((*reader.GetLINEventTriggeredAssociatedFramesIterator(*triggered))->GetFrame(), frame);
    EXPECT_EQ(walk(reader.GetLINSporadicFrameIterator(lin)), Names { "SP" });

    // Objects that refer to others go before the ones they refer to: table, triggered and sporadic
    // before the frame, the group before the signal, the configuration before the node. One link
    // runs the other way: the node still lists the frame as configurable when the frame is
    // deleted.
    manager.DeleteLINScheduleTable(table, "Lin");
    manager.DeleteLINEventTriggeredFrame(triggered, "Lin");
    manager.DeleteLINSporadicFrame(sporadic, "Lin");
    manager.DeleteLINSignalGroup(group, "Lin");
    manager.DeleteLINConfiguration(configuration, "Lin");
    manager.DeleteLINSignalEncodingType(type, "Lin");
    manager.DeleteLINUnconditionalFrame(frame, "Lin");
    manager.DeleteLINSignal(signal, "Lin");
    manager.DeleteLINNode(node, "Lin");
    // The iterators have different types, so each is turned into a bool to make the list possible.
    // They are evaluated together before the first check.
    for (auto empty : { bool(manager.GetLINNodeIterator(lin)), bool(manager.GetLINSignalIterator(lin)),
             bool(manager.GetLINUnconditionalFrameIterator(lin)),
             bool(manager.GetLINSporadicFrameIterator(lin)),
             bool(manager.GetLINEventTriggeredFrameIterator(lin)),
             bool(manager.GetLINScheduleTablesIterator(lin)), bool(manager.GetLINSignalGroupIterator(lin)),
             bool(manager.GetLINConfigurationIterator(lin)),
             bool(manager.GetLINSignalEncodingTypeIterator(lin)) })
        EXPECT_FALSE(empty);
}

TEST_F(LinManager, NcfObjectsThroughTheManagers)
{
    // The name iterator yields strings and not objects with GetName, so walk cannot be used and
    // the names are collected by hand.
    Names none;
    for (auto it = manager.GetNCFDatabaseNameIterator(); it; ++it)
        none.push_back(*it);
    EXPECT_EQ(none, Names { "Ncf" });
    I_lin_db_ncf_node* a = manager.CreateNCFNode("A", "Ncf", 0);
    I_lin_db_ncf_node* b = manager.CreateNCFNode("B", "Ncf", 0);
    ASSERT_NE(a, nullptr);
    a->CreateBitrate(9600);
    I_lin_db_ncf_frame* frame = a->CreateFrame("F");
    frame->CreateSignal("S1");
    frame->CreateSignal("S2");
    a->CreateEncodingType("E", 0)->AddValue(2, 0);
    // The extra parentheses are needed because the preprocessor splits macro arguments at a comma
    // inside braces. Lists with one name do without them.
    EXPECT_EQ(walk(manager.GetNCFNodeIterator(nullptr)), (Names { "A", "B" }));
    EXPECT_EQ(walk(manager.GetNCFNodeIterator(lin)), Names {});
    const std::string copy = "Ncf";
    // The copy has the same text at another address, and the iterator finds nothing.
    // GetNCFDatabase accepts such a copy, so a name must first be turned into its stored form
    // before it is given to an iterator.
    EXPECT_EQ(walk(manager.GetNCFNodeIterator(copy.c_str())), Names {}) << "iterators need the stored name";
    const SigbaseManager& reader = manager;
    EXPECT_EQ(walk(reader.GetNCFNodeIterator(ncf)), (Names { "A", "B" }));
    EXPECT_EQ((*manager.GetNCFBitratesIterator(*a))->GetValue(), 9600);
    std::vector<int> sids;
    for (auto it = reader.GetNCFSidsIterator(*a, ncf); it; ++it)
        sids.push_back((*it)->GetValue());
    // The test adds neither value; a node made by CreateNCFNode already carries these two, in this
    // order.
    EXPECT_EQ(sids, (std::vector<int> { 0xB1, 0xB2 }));
    EXPECT_EQ(walk(manager.GetNCFFrameIterator(*a)), Names { "F" });
    EXPECT_EQ(walk(reader.GetNCFSignalIterator(*frame)), (Names { "S1", "S2" }));
    EXPECT_EQ(walk(manager.GetNCFSignalIterator(*frame)), (Names { "S1", "S2" }));
    EXPECT_EQ(walk(reader.GetNCFEncodingIterator(*a)), Names { "E" });
    EXPECT_EQ((*manager.GetNCFEncodingValueIterator(*a->GetEncodingTypes()))->GetKind(), 2);
    EXPECT_FALSE(manager.GetNCFFrameIterator(*b));
    // A deletion that names the wrong database leaves the node alive, which the next walk and the
    // second deletion both rely on.
    manager.DeleteNCFNode(a, "Lin");
    EXPECT_EQ(walk(manager.GetNCFNodeIterator(ncf)), (Names { "A", "B" }));
    // Neither a nor frame, which was made through it, may be used after this call.
    manager.DeleteNCFNode(a, "Ncf");
    EXPECT_EQ(walk(manager.GetNCFNodeIterator(ncf)), Names { "B" });
    // LIN iterators of all databases pass over the DBC and NCF databases.
    manager.CreateLINNode("L1", "Lin", 0);
    manager.CreateLINNode("L2", "Lin2", 0);
    // Lin and Lin2 each give one node, in the order the databases were created, although Ncf was
    // created between them.
    EXPECT_EQ(walk(manager.GetLINNodeIterator(nullptr)), (Names { "L1", "L2" }));
    EXPECT_EQ(walk(manager.GetLINNodeIterator(ncf)), Names {});
}

// The fixture always opens an NCF database, so this case builds a manager of its own: first with
// no database at all, then with one of LIN kind only.
TEST(LinManagerNames, NcfNameIteratorWithoutNcfDatabases)
{
    platform::ui::ScriptedUi ui;
    const std::filesystem::path folder = qor::testing::scratchFolder();
    SigbaseWriteManager manager(static_cast<void*>(nullptr));
    EXPECT_FALSE(manager.GetNCFDatabaseNameIterator());
    const char* name = nullptr;
    ASSERT_EQ(manager.CreateDatabase("Lin", &name, (folder / "a.ldf").string().c_str()), kSigbaseOk);
    auto it = manager.GetNCFDatabaseNameIterator();
    EXPECT_FALSE(it);
    // Reading an iterator that has no element is allowed and gives null, both for the name and for
    // the database.
    EXPECT_EQ(*it, nullptr);
    EXPECT_EQ(it.Database(), nullptr);
    EXPECT_FALSE(manager.GetNCFNodeIterator(nullptr));
}

// The write manager's plain record operations must not put plain records among LIN or NCF objects,
// nor free LIN or NCF objects as plain records.
TEST_F(LinManager, PlainRecordOperationsLeaveLinObjectsAlone)
{
    I_lin_db_uncond_frame_t* frame = manager.CreateLINUnconditionalFrame("F", 1, "Lin", 0);
    I_lin_db_sym_t* node = manager.CreateLINNode("N", "Lin", 0);
    I_lin_db_ncf_node* ncfNode = manager.CreateNCFNode("A", "Ncf", 0);
    I_lin_db_ncf_frame* ncfFrame = ncfNode->CreateFrame("G");
    manager.CreateLINSignalEncodingType("E", "Lin", 0)->AddValue(1, 0);
    // The calls with a database name and those with a parent object are both covered: a plain
    // signal or signal group must not enter a LIN or NCF frame either.
    EXPECT_EQ(manager.CreateNode(lin, 0), nullptr);
    EXPECT_EQ(manager.CreateMessage(lin, 0), nullptr);
    EXPECT_EQ(manager.CreateNode(ncf, 0), nullptr);
    EXPECT_EQ(manager.CreateSignal(*frame, 0), nullptr);
    // The NCF frame is also a msgblk, but the cast has to go down to V_lin_db_ncf_frame first and
    // from there up to the record type.
    EXPECT_EQ(
        manager.CreateSignal(*static_cast<msgblk*>(static_cast<V_lin_db_ncf_frame*>(ncfFrame)), 0), nullptr);
    EXPECT_EQ(manager.CreateSignalGroup(*frame, 0), nullptr);
    // The plain deletions return nothing, so the lookups further down show whether node, frame and
    // value table are still there.
    manager.DeleteNode(*node, lin);
    manager.DeleteMessage(*frame, lin);
    // The encoding type made above appears among the value tables of the database, which is why a
    // plain table deletion could reach it.
    valtable* table = manager.GetValueTableIterator(lin) ? *manager.GetValueTableIterator(lin) : nullptr;
    ASSERT_NE(table, nullptr);
    manager.DeleteValueTable(*table, lin);
    EXPECT_EQ(manager.GetNode("N", lin), node);
    EXPECT_EQ(manager.GetMessageA("F", lin), static_cast<msgblk*>(frame));
    EXPECT_TRUE(bool(manager.GetValueTableIterator(lin)));
    // Records of CAN databases are made as before.
    msgblk* message = manager.CreateMessage(can, 0);
    ASSERT_NE(message, nullptr);
    EXPECT_NE(manager.CreateSignal(*message, 0), nullptr);

    // Clearing frees the LIN and NCF objects themselves; the databases stay usable.
    manager.ClearDatabase(nullptr);
    EXPECT_FALSE(manager.GetLINNodeIterator(lin));
    EXPECT_FALSE(manager.GetNCFNodeIterator(ncf));
    EXPECT_FALSE(manager.GetNodeIterator(lin));
    // The names N, A and F and the frame number 1 were in use before the clearing; creating them
    // again shows that the indexes were emptied together with the lists.
    EXPECT_NE(manager.CreateLINNode("N", "Lin", 0), nullptr);
    EXPECT_NE(manager.CreateNCFNode("A", "Ncf", 0), nullptr);
    EXPECT_NE(manager.CreateLINUnconditionalFrame("F", 1, "Lin", 0), nullptr);
}

} // namespace
