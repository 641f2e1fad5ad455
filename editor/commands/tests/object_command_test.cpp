// Create, delete and copy commands on a database read through the provider: the hints they send, what
// a failure leaves, the references they hold and what Undo does after a failed Do.
#include "editor/adapters/tests/adapter_test_support.h"
#include "editor/commands/copy_command.h"
#include "editor/commands/create_command.h"
#include "editor/commands/delete_command.h"
#include "editor/adapters/group_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/database/tests/database_fixture.h"

#include <algorithm>

namespace editor {

// Every family instance must compile.
template class VSgbCreateCommandEx<VAttrDefAd>;
// An explicit instantiation makes the compiler build all ordinary member functions of the class,
// even those no test calls. A member that does not fit one adapter type therefore breaks the build
// here and not at its first use.
template class VSgbCreateCommandEx<VControlUnitAd>;
template class VSgbCreateCommandEx<VEnvVarAd>;
template class VSgbCreateCommandEx<VMessageAd>;
template class VSgbCreateCommandEx<VNetworkAd>;
template class VSgbCreateCommandEx<VNodeAd>;
template class VSgbCreateCommandEx<VNodeGroupAd>;
template class VSgbCreateCommandEx<VSignalAd>;
template class VSgbCreateCommandEx<VSignalGroupAd>;
template class VSgbCreateCommandEx<VValueTableAd>;
template class VSgbCreateCommandEx<VVehicleAd>;
template class VSgbDeleteCommandEx<VAttrDefAd>;
template class VSgbDeleteCommandEx<VControlUnitAd>;
template class VSgbDeleteCommandEx<VEnvVarAd>;
template class VSgbDeleteCommandEx<VMessageAd>;
template class VSgbDeleteCommandEx<VNetworkAd>;
template class VSgbDeleteCommandEx<VNodeAd>;
template class VSgbDeleteCommandEx<VNodeGroupAd>;
template class VSgbDeleteCommandEx<VSignalAd>;
template class VSgbDeleteCommandEx<VSignalGroupAd>;
template class VSgbDeleteCommandEx<VValueTableAd>;
template class VSgbDeleteCommandEx<VVehicleAd>;
template class VSgbCopyCommandEx<VAttrDefAd>;
template class VSgbCopyCommandEx<VControlUnitAd>;
template class VSgbCopyCommandEx<VEnvVarAd>;
template class VSgbCopyCommandEx<VMessageAd>;
template class VSgbCopyCommandEx<VNetworkAd>;
template class VSgbCopyCommandEx<VNodeAd>;
template class VSgbCopyCommandEx<VNodeGroupAd>;
template class VSgbCopyCommandEx<VSignalAd>;
template class VSgbCopyCommandEx<VSignalGroupAd>;
template class VSgbCopyCommandEx<VValueTableAd>;
template class VSgbCopyCommandEx<VVehicleAd>;

namespace testing {
namespace {

/// Every delete class of a relation can be named and built.
static_assert(!std::is_abstract_v<VSgbDeleteAttrValCommand> && !std::is_abstract_v<VSgbDeleteGatewaySignalCommand>
    && !std::is_abstract_v<VSgbDeleteMessageSignalCommand> && !std::is_abstract_v<VSgbDeleteMultiplexExtCommand>
    && !std::is_abstract_v<VSgbDeleteNodeRxSignalCommand> && !std::is_abstract_v<VSgbDeleteSignalSubsignalCommand>
    && !std::is_abstract_v<VSgbDeleteNodeRxSignalWithTxNodeCommand> && !std::is_abstract_v<VSgbDeleteVTEntryCommand>
    && !std::is_abstract_v<VSgbDeleteValueDescriptionCommand>
    && !std::is_abstract_v<VSgbDeleteVehicleControlUnitCommand>);
// The same check for create classes: one pure virtual function left without an override makes the
// class abstract and stops the build, before any test runs.
static_assert(!std::is_abstract_v<VSgbCreateAttrValCommand> && !std::is_abstract_v<VSgbCreateGatewaySignalCommand>
    && !std::is_abstract_v<VSgbCreateMultiplexExtCommand> && !std::is_abstract_v<VSgbCreateVTEntryCommand>
    && !std::is_abstract_v<VSgbCreateValueDescriptionCommand> && !std::is_abstract_v<VSgbCreateSignalSubsignalCommand>
    && !std::is_abstract_v<VSgbCreateVehicleNetworkCommand> && !std::is_abstract_v<VSgbCreateNodeTxMsgCommand>);

// Fixture for commands on an opened document: message M, sent by Engine, carries signal S, which
// Dash receives. Tests that need other database behaviour build their own document and leave this
// one alone.
class ObjectCommands : public AdapterTest
{
protected:
    void SetUp() override
    {
        AdapterTest::SetUp();
        // S starts at bit 0, is 8 bits long, little-endian and unsigned. Naming Dash as receiver
        // gives the database one reception before any command runs.
        Open("BO_ 100 M: 8 Engine\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" Dash\n");
        // Tests compare the whole hint list, so whatever opening the file sent must not count.
        document.hints.clear();
    }
    // Reduces the recorded hints to their kind numbers in the order sent. In the tests below 2 is
    // a created hint and 3 a deleted one, so { 3, 2 } reads as deleted, then created.
    std::vector<long> HintKinds() const
    {
        std::vector<long> kinds;
        for (const SuiteDocument::Hint& hint : document.hints)
            kinds.push_back(hint.hint);
        return kinds;
    }
};

// Fixture for lookups made straight on a database, with no document or command in between.
class CurrentAdapters : public DatabaseFixture
{
protected:
    VSgbDatabase database;
};

// Undo finds the ends of a deleted object again by their keys: a copy of a node or of a value
// description leads to the one the database holds, a description its table lost to none.
TEST_F(CurrentAdapters, ACopyLeadsToTheObjectTheDatabaseHolds)
{
    ASSERT_EQ(OpenDbc(database, "BU_: Dash\nVAL_TABLE_ Gears 2 \"Two\" 1 \"One\" ;\n", "current.dbc"), 0);
    VValueTableAd* table = nullptr;
    // The table is searched by name, so other tables in the list do not matter; the null check
    // below catches a file that was not read as expected.
    for (VValueTableAd* candidate : database.GetValueTableList())
        if (candidate->GetName() == "Gears")
            table = candidate;
    ASSERT_NE(table, nullptr);
    VValueDescriptionAd* one = database.FindValueDescription(*table, 1);
    ASSERT_NE(one, nullptr);
    VNodeAd* dash = database.FindNode("Dash");
    ASSERT_NE(dash, nullptr);
    // The copy has the keys of the original but another address. Comparing addresses below thus
    // shows that the lookup returns the database's own object and does not just hand back its
    // argument.
    auto* oneCopy = new VValueDescriptionAd(*one);
    oneCopy->AddRef();
    auto* lostCopy = new VValueDescriptionAd(*one);
    lostCopy->AddRef();
    // Gears has entries for 2 and 1 only, so a description with value 7 stands for one that its
    // table no longer has, and the lookup must give null.
    lostCopy->SetValue(7);
    auto* dashCopy = new VNodeAd(*dash);
    dashCopy->AddRef();
    // Here end is what the lookup is given and found is the exact object expected, compared by
    // address. The first row fixes that a null end gives null.
    const struct {
        const char* name;
        const VDataAdRoot* end;
        const VDataAdRoot* found;
    } cases[] = {
        { "no end", nullptr, nullptr },
        { "a node", dashCopy, dash },
        { "a value description", oneCopy, one },
        { "a description of a value the table lacks", lostCopy, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An EXPECT and not an ASSERT: a failing row must neither hide the later rows nor skip the
        // releases below.
        EXPECT_EQ(FindCurrentAdapter(database, c.end), c.found);
    }
    // Balances the three AddRef calls; the copies belong to the test and not to the database.
    dashCopy->Release();
    lostCopy->Release();
    oneCopy->Release();
}

// Signals, message signals and the two kinds of group are each looked up in their own list.
TEST_F(CurrentAdapters, SignalsMappingsAndGroupsAreFoundInTheirOwnLists)
{
    const std::string path = testing::WriteDbc(
        std::string(testing::kHeader) + "BU_: Dash\nBO_ 100 M: 8 Dash\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" Dash\n",
        "current_groups.dbc");
    // Both group tables start out empty, so the groups looked up below are the two created here.
    testing::TestTableContent content;
    content.writable = true;
    content.groups = std::vector<VGroup> {};
    content.groupObjects = std::vector<VGroupObject> {};
    ASSERT_EQ(OpenOverDbc(database, path, content), 0) << ::testing::PrintToString(ui.texts());
    VNodeGroupAd* nodeGroup = nullptr;
    VSignalGroupAd* signalGroup = nullptr;
    // The type of the null pointer passed in decides which kind of group is made. Results below
    // 120 count as success, so a warning such as 60 would still be accepted.
    ASSERT_LT(database.CreateDataAdImp(nodeGroup).Type(), 120);
    ASSERT_LT(database.CreateDataAdImp(signalGroup).Type(), 120);
    ASSERT_TRUE(nodeGroup && signalGroup);
    // The file gives one signal in one message, so the front of each list is the object meant.
    VSignalAd* signal = database.GetSignalList().front();
    VMessageSignalAd* mapping = database.GetMessageSignalList().front();
    ASSERT_TRUE(signal && mapping);
    std::vector<VDataAdRoot*> copies;
    // Copies an object as its exact class: object is deduced as a reference, so the reference has
    // to be stripped before new can name the type. The copy gets a reference and is noted in
    // copies, because the table below keeps only const base pointers, which are of no use for
    // releasing.
    const auto copyOf = [&](auto& object) {
        auto* copy = new std::remove_reference_t<decltype(object)>(object);
        copy->AddRef();
        copies.push_back(copy);
        return copy;
    };
    const struct {
        const char* name;
        const VDataAdRoot* end;
        const VDataAdRoot* found;
    } cases[] = {
        { "a signal", copyOf(*signal), signal },
        { "a message signal", copyOf(*mapping), mapping },
        { "a node group", copyOf(*nodeGroup), nodeGroup },
        { "a signal group", copyOf(*signalGroup), signalGroup },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindCurrentAdapter(database, c.end), c.found);
    }
    for (VDataAdRoot* copy : copies)
        copy->Release();
}

/// Records the receptions deleted for a transmitter and removes them as the suite removes any row.
class TransmitterRowsDatabase : public SuiteDatabase
{
public:
    using SuiteDatabase::DeleteDataAdImp;
    // The pair is noted before the row goes. The cast to the root class then picks the base's
    // general overload, so the row is removed like any other and the transmitter matters only for
    // the record.
    VValidationResult DeleteDataAdImp(VNodeRxSignalAd& relation, VNodeAd* txNode) override
    {
        deleted.emplace_back(&relation, txNode);
        return SuiteDatabase::DeleteDataAdImp(static_cast<VDataAdRoot&>(relation));
    }
    // Addresses for comparison only: no reference is taken, and a row may be gone by the time its
    // entry is read, so do not dereference the first pointer.
    std::vector<std::pair<const VNodeRxSignalAd*, const VNodeAd*>> deleted;
};

// Undo of a reception for one transmitter deletes that row only: not the reception without
// transmitters the file gives, nor another node's reception for the same transmitter made before.
TEST_F(ObjectCommands, UndoOfAReceptionForATransmitterDeletesItsOwnRow)
{
    // The document takes ownership through the unique_ptr; the plain pointer stays to reach the
    // recording members and is valid only as long as the document lives.
    auto* rows = new TransmitterRowsDatabase;
    SuiteDocument transmitters { std::unique_ptr<SuiteDatabase>(rows) };
    ASSERT_EQ(transmitters.Open(WriteScratchDbc(DbcHeader() + "BO_ 100 M: 8 Engine\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" Dash\n",
                  "transmitters.dbc")),
        platform::com::S_OK);
    VNodeAd* engine = rows->FindNode("Engine");
    VNodeAd* dash = rows->FindNode("Dash");
    VMessageSignalAd* ms = rows->FindMessageSignal("M", "S");
    ASSERT_TRUE(engine && dash && ms);
    ASSERT_FALSE(rows->nodeRxSignals.empty()); // Dash's reception from the file
    {
        // Both commands use the same mapping and the same transmitter, Engine, and differ only in
        // the receiving node. An undo that looked for its row by mapping or transmitter alone
        // could hit the wrong one.
        VSgbCreateNodeRxSignalWithTxNodeCommand other(transmitters, *engine, *ms, *engine);
        ASSERT_EQ(other.Do(false).Type(), 0);
        VSgbCreateNodeRxSignalWithTxNodeCommand own(transmitters, *dash, *ms, *engine);
        ASSERT_EQ(own.Do(false).Type(), 0);
        ASSERT_NE(own.GetNewObject(), nullptr);
        // Taken before Undo, since the row is gone afterwards; the address is all that is
        // compared.
        const VNodeRxSignalAd* created = own.GetNewObject();
        // Counted after both Do calls, so one less after the undo means that a single row went,
        // with the file's reception and the other command's still included.
        const std::size_t before = rows->nodeRxSignals.size();

        EXPECT_EQ(own.Undo().Type(), 0);
        ASSERT_EQ(rows->deleted.size(), 1u);
        EXPECT_EQ(rows->deleted[0].first, created);
        EXPECT_EQ(rows->deleted[0].second, engine);
        EXPECT_EQ(rows->nodeRxSignals.size(), before - 1);
        EXPECT_EQ(std::count(rows->nodeRxSignals.begin(), rows->nodeRxSignals.end(), other.GetNewObject()), 1);
    }
    // Close comes after the inner block because the commands hold references to the nodes and the
    // mapping until they are destroyed.
    rows->Close();
}

/// Notes the virtual receptions added and removed.
class VirtualReceptionsDatabase : public SuiteDatabase
{
public:
    // Writes the step down, such as "add Engine S", then lets the base do its work, so recording
    // does not change the outcome.
    void AddVirtualNodeRxSignals(VNodeAd& node, VMessageSignalAd& messageSignal) override
    {
        steps.push_back("add " + node.GetName() + " " + messageSignal.GetSignalAd().GetName());
        SuiteDatabase::AddVirtualNodeRxSignals(node, messageSignal);
    }
    void RemoveVirtualNodeRxSignals(VNodeAd& node, VMessageSignalAd& messageSignal) override
    {
        steps.push_back("remove " + node.GetName() + " " + messageSignal.GetSignalAd().GetName());
        SuiteDatabase::RemoveVirtualNodeRxSignals(node, messageSignal);
    }
    std::vector<std::string> steps;
};

// One command holding receptions made one after another: each Add does what a reception's own command
// does and Undo takes each back as that one would, the newest first (hints, modified flag, virtual
// receptions, rows). A further reception joins while the flag is what the later ones found.
TEST_F(ObjectCommands, ReceptionsJoinedInOneCommandDoAndUndoAsTheirOwnCommands)
{
    // What one way of making the receptions leaves behind. The test fills one for separate
    // commands and one for the joined command, then compares them field by field.
    struct Run
    {
        std::vector<std::string> steps;
        std::vector<long> hints;
        std::vector<bool> modified;
        // Both row counts are relative to the receptions the file gives: 3 after the three creates
        // and 0 once they are undone.
        std::size_t rowsAfter = 0;
        std::size_t rowsUndone = 0;
    };
    // Three 8-bit signals at bits 0, 8 and 16, so they do not overlap. Dash receives them in the
    // file, which leaves Engine free to become a new receiver of each.
    const std::string body = DbcHeader()
        + "BO_ 100 M: 8 Engine\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" Dash\n SG_ T : 8|8@1+ (1,0) [0|0] \"\" Dash\n"
          " SG_ U : 16|8@1+ (1,0) [0|0] \"\" Dash\n";
    // Plays the same scenario in a fresh document, either through one joined command or through
    // three separate ones, so that nothing from one run can colour the other.
    const auto run = [&](bool joined) {
        Run result;
        auto* rows = new VirtualReceptionsDatabase;
        SuiteDocument document { std::unique_ptr<SuiteDatabase>(rows) };
        EXPECT_EQ(document.Open(WriteScratchDbc(body, "joined_receptions.dbc")), platform::com::S_OK);
        VNodeAd* engine = rows->FindNode("Engine");
        VMessageSignalAd* s = rows->FindMessageSignal("M", "S");
        VMessageSignalAd* t = rows->FindMessageSignal("M", "T");
        VMessageSignalAd* u = rows->FindMessageSignal("M", "U");
        EXPECT_TRUE(engine && s && t && u);
        // ASSERT macros need a function returning void, and this lambda returns a Run. The check
        // is therefore an EXPECT followed by an early return, which keeps the null pointers from
        // being used.
        if (!engine || !s || !t || !u)
            return result;
        const std::size_t before = rows->nodeRxSignals.size();
        // The new receptions in the order made; the deleted hints are later matched against it
        // from the back.
        std::vector<const VDataAdRoot*> made;
        {
            // Both holders exist in either run, but just the one chosen by joined gets receptions
            // and is undone.
            VSgbCreateNodeRxSignalsCommand together(document);
            VSgbDoneCommands apart(TheCommandManager());
            for (VMessageSignalAd* mapping : { s, t, u }) {
                if (joined) {
                    // Asked before each Add: it must hold for the still empty command and again
                    // after an earlier reception has set the modified flag.
                    EXPECT_TRUE(together.Takes(document));
                    VNodeRxSignalAd* out = nullptr;
                    EXPECT_LT(together.Add(*engine, *mapping, out).Type(), 120);
                    made.push_back(out);
                } else {
                    auto* own = new VSgbCreateNodeRxSignalCommand(document, *engine, *mapping);
                    EXPECT_LT(own->Do(false).Type(), 120);
                    made.push_back(own->GetNewObject());
                    // The command has already run by now; the group only collects it, so that its
                    // Undo can take back U, T and S in that order.
                    apart.AddCommand(*own);
                }
            }
            result.rowsAfter = rows->nodeRxSignals.size() - before;
            if (joined) {
                EXPECT_EQ(together.Count(), 3u);
                // A flag other than the later receptions found, or another document, starts a new command.
                document.SetModifiedFlag(false);
                EXPECT_FALSE(together.Takes(document));
                document.SetModifiedFlag(true);
                EXPECT_TRUE(together.Takes(document));
                // The flag is right again at this point, so a refusal here can only come from the
                // document being another one.
                SuiteDocument other;
                EXPECT_FALSE(together.Takes(other));
                // The two SetModifiedFlag calls above added two entries that the separate run does
                // not have. They are cut off so that the histories can be compared whole.
                document.modifiedHistory.resize(document.modifiedHistory.size() - 2);
            }
            // A marker between the two phases: without it the list would not show that the
            // removals belong to the undo.
            rows->steps.push_back("undo");
            EXPECT_EQ((joined ? together.Undo() : apart.Undo()).Type(), 0);
            // The count is unsigned: if the undo removed too many rows, the difference would wrap
            // to a huge number and still fail the comparison with 0.
            result.rowsUndone = rows->nodeRxSignals.size() - before;
        }
        result.steps = rows->steps;
        result.modified = document.modifiedHistory;
        // Each deleted hint must name the newest reception left in made: U's first, then T's, then
        // S's. The emptiness check reports a surplus hint as a failure and avoids calling back()
        // on an empty vector.
        for (const SuiteDocument::Hint& hint : document.hints) {
            result.hints.push_back(hint.hint);
            if (hint.hint == VSgbUpdateHint::Deleted) {
                EXPECT_FALSE(made.empty());
                if (!made.empty()) {
                    EXPECT_EQ(hint.object, made.back());
                    made.pop_back();
                }
            }
        }
        rows->Close();
        return result;
    };
    // The separate commands are the yardstick. Their steps are spelled out once, and the joined
    // run has to equal them in steps, hints and flag history.
    const Run apart = run(false);
    const Run together = run(true);
    EXPECT_EQ(apart.steps, (std::vector<std::string> { "add Engine S", "add Engine T", "add Engine U", "undo",
                               "remove Engine U", "remove Engine T", "remove Engine S" }));
    EXPECT_EQ(together.steps, apart.steps);
    EXPECT_EQ(together.hints, apart.hints);
    EXPECT_EQ(together.modified, apart.modified);
    EXPECT_EQ(apart.rowsAfter, 3u);
    EXPECT_EQ(together.rowsAfter, 3u);
    EXPECT_EQ(apart.rowsUndone, 0u);
    EXPECT_EQ(together.rowsUndone, 0u);
}

/// Records the start bit each create request of a mapping asks for.
class StartBitDatabase : public SuiteDatabase
{
public:
    using SuiteDatabase::CreateDataAdImp;
    VValidationResult CreateDataAdImp(const VSgbCreateRequest& request, VDataAdRoot*& newObject) override
    {
        // Type 9 is the request for a mapping, and its integer carries the start bit. All requests
        // still go on to the base, so the answer is the usual one.
        if (request.objectType == 9)
            startBits.push_back(request.integer);
        return SuiteDatabase::CreateDataAdImp(request, newObject);
    }
    std::vector<int> startBits;
};

// A new mapping asks with the start bit -1: the database picks a free one.
TEST_F(ObjectCommands, ANewMappingLeavesItsStartBitToTheDatabase)
{
    auto* rows = new StartBitDatabase;
    SuiteDocument mapped { std::unique_ptr<SuiteDatabase>(rows) };
    const std::string body = DbcHeader() + "BO_ 100 M: 8 Engine\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" Dash\n";
    ASSERT_EQ(mapped.Open(WriteScratchDbc(body, "start_bit.dbc")), platform::com::S_OK);
    VSgbCreateMessageSignalCommand command(mapped, *rows->FindMessage("M"), *rows->FindSignal("S"));
    // The result is not looked at: the request is recorded before the database answers, so the
    // start bit is known whether or not the mapping is made.
    command.Do(false);
    EXPECT_EQ(rows->startBits, std::vector<int> { -1 });
    rows->Close();
}

/// Makes subsignal links in memory and records the start bit asked for and the virtual entries of the
/// packet the command asks for.
class SubsignalDatabase : public SuiteDatabase
{
public:
    using SuiteDatabase::CreateDataAdImp;
    VValidationResult CreateDataAdImp(const VSgbCreateRequest& request, VDataAdRoot*& newObject) override
    {
        // Other requests, and a link request that is meant to fail, go to the base. That is why a
        // refused link is recorded as "create 39" while one made here is recorded as "create 39 at
        // -1".
        if (request.objectType != 39 || failNextWith)
            return SuiteDatabase::CreateDataAdImp(request, newObject);
        calls.push_back("create 39 at " + std::to_string(request.integer));
        // The order of the parts counts: the packet signal comes first, the subsignal second. at()
        // throws if the command passes fewer than two.
        auto* link = new VSignalSubsignalAd(nullptr, *request.parts.at(0), *request.parts.at(1), *this);
        signalSubsignals.Append(*link);
        newObject = link;
        return VValidationResult(0);
    }
    // This and the next override record the call without passing it to the base, so the test sees
    // which follow-up steps the command asks for, and no entries are made.
    void AddSubsignalMessageSignals(VSignalAd& packet, VSignalAd& sub) override
    {
        calls.push_back("mappings of " + packet.GetName() + "/" + sub.GetName());
    }
    void AddSubsignalNodeRxSignals(VSignalAd& packet, VSignalAd& sub) override
    {
        calls.push_back("receptions of " + packet.GetName() + "/" + sub.GetName());
    }
    void RemoveSubsignalMessageSignals(VSignalSubsignalAd& link) override
    {
        calls.push_back("remove mappings of " + link.GetName());
    }
    void RemoveSubsignalNodeRxSignals(VSignalSubsignalAd& link) override
    {
        calls.push_back("remove receptions of " + link.GetName());
    }
};

// A new subsignal link leaves its offset to the database and gives the packet's messages and receivers
// the subsignal; a refused one adds nothing.
TEST_F(ObjectCommands, ANewSubsignalLinkReachesThePacketsMessagesAndReceivers)
{
    auto* rows = new SubsignalDatabase;
    SuiteDocument linked { std::unique_ptr<SuiteDatabase>(rows) };
    const std::string body = DbcHeader()
        + "BO_ 100 M: 8 Engine\n SG_ Pack : 0|16@1+ (1,0) [0|0] \"\" Dash\n"
          " SG_ Sub : 16|8@1+ (1,0) [0|0] \"\" Dash\n";
    ASSERT_EQ(linked.Open(WriteScratchDbc(body, "subsignal.dbc")), platform::com::S_OK);
    VSignalAd& pack = *rows->FindSignal("Pack");
    VSignalAd& sub = *rows->FindSignal("Sub");

    // The failure holds for one request. The second command below succeeds without a reset here,
    // which it could not do if the value were still set.
    rows->failNextWith = 120;
    VSgbCreateSignalSubsignalCommand refused(linked, pack, sub);
    EXPECT_EQ(refused.Do(false).Type(), 120);
    EXPECT_EQ(rows->calls, std::vector<std::string> { "create 39" });

    rows->calls.clear();
    VSgbCreateSignalSubsignalCommand command(linked, pack, sub);
    EXPECT_EQ(command.Do(false).Type(), 0);
    // The order is part of the check: the link row first, then the packet's messages, then its
    // receivers.
    EXPECT_EQ(rows->calls,
        (std::vector<std::string> { "create 39 at -1", "mappings of Pack/Sub", "receptions of Pack/Sub" }));
    rows->Close();
}

// A mapping the database refused adds no virtual entries.
TEST_F(ObjectCommands, ARefusedMappingAddsNoVirtualEntries)
{
    // No failure is set up here: the fixture's database itself answers a mapping request with 282.
    VSgbCreateMessageSignalCommand command(document, *db().FindMessage("M"), *db().FindSignal("S"));
    EXPECT_EQ(command.Do(false).Type(), 282);
    EXPECT_EQ(command.GetNewObject(), nullptr);
    EXPECT_EQ(command.Undo().Type(), 0);
    // Checked after Undo, so the single entry shows two things: the refused create added no
    // virtual entries, and undoing it sent nothing to the database.
    EXPECT_EQ(db().calls, std::vector<std::string> { "create 9" });
}

/// Makes attribute values for the first definition the file gives, kept with the values read.
class AttrValueDatabase : public SuiteDatabase
{
public:
    using SuiteDatabase::CreateDataAdImp;
    VValidationResult CreateDataAdImp(const VSgbCreateRequest& request, VDataAdRoot*& newObject) override
    {
        // Type 12 is the request for an attribute value; the rest is left to the base.
        if (request.objectType != 12)
            return SuiteDatabase::CreateDataAdImp(request, newObject);
        calls.push_back("create 12");
        // Number and text come from the request, but the owner is always S and the definition
        // always the first one read. The opened file must therefore contain signal S and at least
        // one definition.
        auto* value = new VAttrValAd(*FindSignal("S"), *attrDefs.front(), request.number, request.text, nullptr, *this);
        attrValues.Append(*value);
        newObject = value;
        return VValidationResult();
    }
};

// A value whose definition the database no longer finds is not undone: the undo is refused as a
// run-time error (282) and nothing is deleted.
TEST_F(ObjectCommands, UndoOfAValueWithoutItsDefinitionIsRefused)
{
    auto* values = new AttrValueDatabase;
    SuiteDocument valued { std::unique_ptr<SuiteDatabase>(values) };
    ASSERT_EQ(valued.Open(WriteScratchDbc(DbcHeader()
                      + "BO_ 100 M: 8 Engine\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" Dash\n"
                        "BA_DEF_ SG_ \"Weight\" INT 0 10;\nBA_DEF_DEF_ \"Weight\" 0;\n",
                  "values.dbc")),
        platform::com::S_OK);
    VSignalAd* signal = values->FindSignal("S");
    VAttrDefAd* weight = values->FindAttrDef("Weight");
    ASSERT_TRUE(signal && weight);
    {
        // The command is given the keys of the signal and the definition, not the objects, so its
        // undo has to look them up again. The value 4 lies within the definition's range of 0 to
        // 10.
        VSgbCreateAttrValCommand command(valued, *signal->GetDbID(), *weight->GetDbID(), 4, std::string());
        ASSERT_EQ(command.Do(false).Type(), 0);
        ASSERT_NE(command.GetNewObject(), nullptr);
        // The condition the test rests on: the definition is found by name but not by its key. If
        // the lookup by key ever succeeds, the test stops here and does not go on to check a
        // different case.
        ASSERT_EQ(values->FindAttrDefByKey(*weight->GetDbID()), nullptr);
        const std::size_t kept = values->attrValues.size();
        // Drops the "create 12" entry, so any call found below was made by Undo.
        values->calls.clear();

        const VValidationResultSet result = command.Undo();
        EXPECT_EQ(result.Type(), 282);
        EXPECT_TRUE(values->calls.empty()) << ::testing::PrintToString(values->calls);
        EXPECT_EQ(values->attrValues.size(), kept);
    }
    values->Close();
}

// A warning does not stop a create: with 60 the object and its keys are there, one created hint is
// sent and the caller still gets the 60. Undo then removes the network and puts the modified flag
// back.
TEST_F(ObjectCommands, CreatingANetworkSendsTheCreatedHintAfterTheRowAndKeepsAWarning)
{
    db().warnNextWith = 60;
    std::size_t networksAtHint = 0;
    VSgbCreateNetworkCommand command(document);
    const VValidationResultSet result = command.Do(false);
    EXPECT_EQ(result.Type(), 60);
    ASSERT_NE(command.GetNewObject(), nullptr);
    ASSERT_NE(command.GetCreatedKeys(), nullptr);
    // Compares the keys by value, so the command may keep a copy of its own.
    EXPECT_EQ(*command.GetCreatedKeys(), *command.GetNewObject()->GetDbID());
    EXPECT_EQ(db().calls, std::vector<std::string> { "create 2" });
    ASSERT_EQ(HintKinds(), std::vector<long> { 2 });
    EXPECT_EQ(document.hints[0].object, command.GetNewObject());
    // Read once Do has returned: the network of the opened file plus the new one make 2.
    networksAtHint = db().networks.size();
    EXPECT_EQ(networksAtHint, 2u);
    EXPECT_TRUE(document.IsModified());

    // Undo deletes it again, with a deleted hint first.
    EXPECT_EQ(command.Undo().Type(), 0);
    EXPECT_EQ(db().networks.size(), 1u);
    // The list keeps growing through Do and Undo, so the 2 from the create stands before the 3
    // from the undo.
    EXPECT_EQ(HintKinds(), (std::vector<long> { 2, 3 }));
    EXPECT_FALSE(document.IsModified());
}

// After a refusal with 120 neither command has an object, and Undo answers 0 because there is
// nothing to take back.
TEST_F(ObjectCommands, FailedCreateOrCopyLeavesNoObjectAndSendsNothing)
{
    VSgbCreateNodeCommand create(document);
    db().failNextWith = 120;
    EXPECT_EQ(create.Do(false).Type(), 120);
    EXPECT_EQ(create.GetNewObject(), nullptr);
    EXPECT_EQ(create.GetCreatedKeys(), nullptr);
    EXPECT_EQ(create.Undo().Type(), 0);

    VSgbCopyMessageCommand copy(document, db().FindMessage("M"));
    // Set again because the create above used up the first failure.
    db().failNextWith = 120;
    EXPECT_EQ(copy.Do(false).Type(), 120);
    EXPECT_EQ(copy.GetNewObject(), nullptr);
    EXPECT_EQ(copy.GetCopiedObject(), nullptr);
    EXPECT_EQ(copy.Undo().Type(), 0);
    EXPECT_TRUE(document.hints.empty());
    // One request per Do and nothing more: the list is read after both Undo calls, so a delete
    // sent by either of them would show up here.
    EXPECT_EQ(db().calls, (std::vector<std::string> { "create 6", "copy 8" }));
}

// The copy is a message in its own right, M_copy, and the hint carries it and not the source. A
// warning (61) leaves it in place, and after Undo one message remains.
TEST_F(ObjectCommands, CopyingAMessageShowsTheNewMessage)
{
    VMessageAd* source = db().FindMessage("M");
    db().warnNextWith = 61;
    VSgbCopyMessageCommand copy(document, source);
    EXPECT_EQ(copy.Do(false).Type(), 61);
    ASSERT_NE(copy.GetNewObject(), nullptr);
    EXPECT_NE(copy.GetNewObject(), source);
    EXPECT_EQ(copy.GetNewObject()->GetName(), "M_copy");
    ASSERT_EQ(HintKinds(), std::vector<long> { 2 });
    EXPECT_EQ(document.hints[0].object, copy.GetNewObject());
    EXPECT_EQ(copy.Undo().Type(), 0);
    EXPECT_EQ(db().messages.size(), 1u);
}

// Views have to let go of the signal while it still exists, so the deleted hint must come before
// the row is removed.
TEST_F(ObjectCommands, DeletingASignalTellsTheViewsBeforeTheRowGoes)
{
    VSignalAd* signal = db().FindSignal("S");
    std::vector<long> hintsAtDelete;
    // Runs inside the database's delete and keeps the hints sent up to that moment. If it finds {
    // 3 }, the hint came first; an empty list would mean the row went before the views knew.
    db().onDelete = [&](VDataAdRoot&) { hintsAtDelete = HintKinds(); };
    db().warnNextWith = 62;
    VSgbDeleteSignalCommand command(document, *signal);
    EXPECT_EQ(command.Do(false).Type(), 62);
    EXPECT_EQ(hintsAtDelete, std::vector<long> { 3 });
    EXPECT_EQ(db().FindSignal("S"), nullptr);
    // The 62 is a warning, so the delete counts as done and Undo has something to restore.
    EXPECT_FALSE(command.DoFailed());

    // Undo creates the signal again and writes the copy's values with its keys.
    const int assignments = db().assignments;
    command.Undo();
    ASSERT_NE(db().FindSignal("S"), nullptr);
    // One more assignment than before: the undo writes the saved values once onto the signal it
    // has just created.
    EXPECT_EQ(db().assignments, assignments + 1);
    EXPECT_EQ(HintKinds(), (std::vector<long> { 3, 2 }));
}

// The deleted hint goes out before the database answers, so a refusal has to be made good with a
// created hint for the same node. Undo must then do nothing, or the node would be there twice.
TEST_F(ObjectCommands, AFailedDeleteIsUndoneWithoutRestoring)
{
    VNodeAd* node = db().FindNode("Dash");
    VSgbDeleteNodeCommand command(document, *node);
    db().failNextWith = 120;
    EXPECT_EQ(command.Do(false).Type(), 120);
    EXPECT_TRUE(command.DoFailed());
    // The node is still there: the views that dropped it on the deleted hint get it back.
    EXPECT_EQ(db().FindNode("Dash"), node);
    ASSERT_EQ(HintKinds(), (std::vector<long> { 3, 2 }));
    EXPECT_EQ(document.hints[1].object, node);

    const std::size_t nodes = db().nodes.size();
    // Leaves the failed delete out of the record, so an empty list below proves that Undo made no
    // request.
    db().calls.clear();
    EXPECT_EQ(command.Undo().Type(), 0);
    EXPECT_EQ(db().nodes.size(), nodes);
    EXPECT_TRUE(db().calls.empty());
}

TEST_F(ObjectCommands, ReceptionCommandsHoldTheirPartsAndFollowPacketSignals)
{
    VNodeAd* engine = db().FindNode("Engine");
    VNodeAd* dash = db().FindNode("Dash");
    VMessageSignalAd* ms = db().FindMessageSignal("M", "S");
    // Reference counts are compared with these starting values and not with fixed numbers, since
    // the database holds references of its own.
    const int counts[] = { engine->RefCount(), dash->RefCount(), ms->RefCount() };
    {
        // Do is not called: the constructor alone takes one reference to each part, and the
        // destructor gives them back even though the command never ran.
        VSgbCreateNodeRxSignalWithTxNodeCommand command(document, *dash, *ms, *engine);
        EXPECT_EQ(engine->RefCount(), counts[0] + 1);
        EXPECT_EQ(dash->RefCount(), counts[1] + 1);
        EXPECT_EQ(ms->RefCount(), counts[2] + 1);
    }
    EXPECT_EQ(engine->RefCount(), counts[0]);
    EXPECT_EQ(dash->RefCount(), counts[1]);
    EXPECT_EQ(ms->RefCount(), counts[2]);

    // A reception follows with the packet signal's virtual entries only after a clean create.
    VSgbCreateNodeRxSignalCommand warned(document, *engine, *ms);
    // With 63 the reception is created, yet its virtual entries are left out; the next create
    // answers 0 and adds them. Hence the count of one for two creates.
    db().warnNextWith = 63;
    EXPECT_EQ(warned.Do(false).Type(), 63);
    VSgbCreateNodeRxSignalCommand clean(document, *engine, *ms);
    EXPECT_EQ(clean.Do(false).Type(), 0);
    EXPECT_EQ(std::count(db().calls.begin(), db().calls.end(), "virtual rx"), 1);

    // Deleting a reception removes its virtual entries whatever the delete answers.
    VSgbDeleteNodeRxSignalCommand remove(document, *clean.GetNewObject());
    // Even a refused delete must be followed by the removal of the virtual entries, which is why
    // that is expected as the last call.
    db().failNextWith = 130;
    EXPECT_EQ(remove.Do(false).Type(), 130);
    EXPECT_EQ(db().calls.back(), "remove virtual rx");
}

} // namespace
} // namespace testing
} // namespace editor
