// The relation list pages' apply steps against a document: kept, created and deleted relations, the
// undo steps they make, the first error that stops them, and the transmitter and receiver lists of
// the node relation sheets.
#include "editor/nodesheets/relation_lists.h"

#include "editor/nodesheets/tests/relation_fixture.h"

#include "editor/sheets/sheet_done_commands.h"
#include "editor/viewdata/message_signal_views.h"
#include "editor/viewdata/node_views.h"

#include <algorithm>
#include <functional>

namespace editor {
namespace {

// Drives the apply functions of the relation pages as a sheet would: open a document, hand over
// the complete list a page would show, then compare stored relations, undo steps and the size of
// the command list. An apply function gets the wanted end state and not a set of changes, so it
// has to work out what to keep, create and delete. Commands can be collected in the list of a
// VSgbSheetDoneCommands, and some calls pass nullptr instead. A result type below 120 counts as
// success here: warning 72 passes, refusal 204 does not.
class RelationListsTest : public testing::NodeSheetFixture
{
protected:
    std::vector<VControlUnitAd*> UnitsOf(VEnvVarAd& v) { return db().CollectControlUnitsOfEnvVar(v); }
};

// EnvInt starts with N1 as its unit. Replacing it by N2 and N3 puts two creates into the sheet's
// list and deletes N1 in an undo step of its own, so the steps grow by 2: one for the list and one
// for the delete.
TEST_F(RelationListsTest, AVariablesControlUnitsKeepCreateIntoTheSheetAndDeleteAsStepsOfTheirOwn)
{
    OpenWithTables();
    struct Case
    {
        const char* name;
        std::vector<const char*> units;
        // Creates expected in the sheet's list; a delete is not counted here.
        std::size_t inSheetList;
        // Undo steps beyond the one for the list, here one for the removed unit.
        std::size_t ownSteps;
    };
    const Case cases[] = {
        { "unchanged", { "N1" }, 0, 0 },
        { "one added", { "N1", "N2" }, 1, 0 },
        { "one removed", {}, 0, 1 },
        { "both replaced", { "N2", "N3" }, 2, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh file per case brings N1 back as the unit of EnvInt. The index comes from the
        // address of c within cases, so c has to stay a reference; the second case writes
        // units_1.dbc.
        OpenWithTables(std::string("units_") + std::to_string(&c - cases) + ".dbc");
        std::vector<VControlUnitAd*> listed;
        for (const char* n : c.units)
            listed.push_back(&Unit(n));
        // Taken before the holder exists, so the step for the sheet's list is part of the
        // difference, even in the unchanged case, where that list stays empty.
        const std::size_t before = UndoSteps();
        VSgbSheetDoneCommands holder(*document, nullptr);
        VSgbDoneCommands& done = holder.GetDoneCommands();
        const VValidationResultSet result = ApplyEnvVarControlUnits(*document, Var("EnvInt"), listed, &done);
        EXPECT_LT(result.Type(), 120);
        EXPECT_EQ(done.Size(), c.inSheetList);
        EXPECT_EQ(UndoSteps(), before + 1 + c.ownSteps); // the sheet's list counts once
        std::vector<std::string> names;
        for (VControlUnitAd* u : UnitsOf(Var("EnvInt")))
            names.push_back(u->GetName());
        // The order of collection is not under test. A new case must name its units in
        // alphabetical order, because the expected names are not sorted.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, std::vector<std::string>(c.units.begin(), c.units.end()));
    }
}

// N1 has both variables in the file, so the list equals what is stored and the step must find
// nothing to do. Comparing the address of the first row proves more than the count of 2, which a
// delete followed by a create would reach as well.
TEST_F(RelationListsTest, AUnitRemovedAndAddedAgainIsNeitherDeletedNorCreated)
{
    OpenWithTables();
    VControlUnitAd& n1 = Unit("N1");
    std::vector<VControlUnitEnvVarAd*> rows;
    db().CollectEnvVarControlUnitRels(Var("EnvInt"), rows);
    ASSERT_EQ(rows.size(), 1u);
    const VControlUnitEnvVarAd* row = rows.front();
    // The page's list after Remove, then Add of the same unit: the adapter of the database again.
    const std::size_t before = UndoSteps();
    const VValidationResultSet result
        = ApplyControlUnitEnvVars(*document, n1, { &Var("EnvInt"), &Var("EnvFloat") }, nullptr);
    EXPECT_EQ(result.Type(), 0);
    EXPECT_EQ(UndoSteps(), before);
    std::vector<VControlUnitEnvVarAd*> after;
    db().CollectControlUnitEnvVars(n1, after);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after.front(), row);
}

// Runs one pattern over six list kinds: apply the stored list and see no change, then apply an
// empty list and see nothing left. The cases share one document and run in order, so a case must
// not need what an earlier one removed. That is why the unit's nodes are cleared for N1 but the
// node's units for N2.
TEST_F(RelationListsTest, EveryListKindKeepsAnUnchangedListAndEmptiesAnEmptyOne)
{
    OpenWithTables();
    struct Case
    {
        const char* name;
        // Counts the relations in the document at the time of the call. It is called again after
        // each apply, so it has to query anew.
        std::function<std::size_t()> stored;
        // With keep, applies the list just read from the document, otherwise an empty one.
        std::function<VValidationResultSet(bool keep, VSgbDoneCommands*)> apply;
    };
    VNodeGroupAd& group = NewGroup();
    // A new group is empty, while the loop below insists on at least one stored relation, so two
    // nodes go in first.
    ASSERT_EQ(ApplyNodeGroupNodes(*document, group, { &Node("N1"), &Node("N2") }, nullptr).Type(), 0);
    const std::vector<Case> cases = {
        { "control unit's vehicles",
            [&] { return db().CollectVehicleControlUnitsOfControlUnit(Unit("N1")).size(); },
            [&](bool keep, VSgbDoneCommands* d) {
                return ApplyControlUnitVehicles(*document, Unit("N1"),
                    keep ? db().CollectVehiclesOfControlUnit(Unit("N1")) : std::vector<VVehicleAd*> {}, d);
            } },
        { "control unit's nodes", [&] { return db().CollectRelationsOf(Unit("N1")).size(); },
            [&](bool keep, VSgbDoneCommands* d) {
                return ApplyControlUnitNodes(*document, Unit("N1"),
                    keep ? db().CollectNodesOfControlUnit(Unit("N1")) : std::vector<VNodeAd*> {}, d);
            } },
        { "node's control units", [&] { return db().CollectRelationsReferring(Node("N2")).size(); },
            [&](bool keep, VSgbDoneCommands* d) {
                return ApplyNodeControlUnits(*document, Node("N2"),
                    keep ? db().CollectControlUnitsOfNode(Node("N2")) : std::vector<VControlUnitAd*> {}, d);
            } },
        { "node's networks", [&] { return db().CollectNetworksOfNode(Node("N3")).size(); },
            [&](bool keep, VSgbDoneCommands* d) {
                return ApplyNodeNetworks(*document, Node("N3"),
                    keep ? db().CollectNetworksOfNode(Node("N3")) : std::vector<VNetworkAd*> {}, d);
            } },
        { "node's sent messages", [&] { return NodeTxMessages(*document, Node("N1")).size(); },
            [&](bool keep, VSgbDoneCommands* d) {
                return ApplyNodeTxMessages(*document, Node("N1"),
                    keep ? NodeTxMessages(*document, Node("N1")) : std::vector<VMessageAd*> {}, d);
            } },
        { "group's nodes", [&] { return db().CollectByOwner(group).size(); },
            [&](bool keep, VSgbDoneCommands* d) {
                return ApplyNodeGroupNodes(*document, group,
                    keep ? db().CollectNodesOfNodeGroup(group) : std::vector<VNodeAd*> {}, d);
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t stored = c.stored();
        // With nothing stored, both halves of the case would pass without testing anything.
        ASSERT_GT(stored, 0u);
        VSgbSheetDoneCommands holder(*document, nullptr);
        VSgbDoneCommands& done = holder.GetDoneCommands();
        // An unchanged list must leave no trace: type 0, no entries and no command. Emptying is
        // judged less strictly, by a type below 120, so warnings may come with it.
        const VValidationResultSet unchanged = c.apply(true, &done);
        EXPECT_EQ(unchanged.Type(), 0);
        EXPECT_TRUE(unchanged.GetEntries().empty());
        EXPECT_EQ(done.Size(), 0u);
        EXPECT_EQ(c.stored(), stored);
        EXPECT_LT(c.apply(false, &done).Type(), 120);
        EXPECT_EQ(c.stored(), 0u);
    }
}

// A node's sent messages follow its list with and without a transmitter relation table. Without one
// the message's single sender column counts: taking over M2 from N2 asks first, and a removed message
// has no sender left. With one N2 keeps sending M2 beside the new sender.
TEST_F(RelationListsTest, ANodesSentMessagesFollowItsListWithAndWithoutARelationTable)
{
    // Each pass opens the file afresh, so neither the relations nor the switched flag of one pass
    // reach the next.
    for (const bool tables : { true, false }) {
        SCOPED_TRACE(tables ? "relation table" : "sender column");
        OpenPlain();
        ASSERT_TRUE(db().HasNodeTxMsgTable());
        // The accessor returns a reference, so the flag of the open database can be switched. With
        // false, the same file has to be handled by the sender column.
        db().HasNodeTxMsgTable() = tables;
        EXPECT_TRUE(NodeTxMessages(*document, Node("N3")).empty());
        // The boxes shown so far are the base, and the answer is queued before the apply that
        // asks. The count must grow by 1 without the table and by 0 with it.
        const std::size_t boxes = ui.texts().size();
        if (!tables)
            ui.answer(platform::ui::IDYES);
        {
            // The block ends the life of the holder, and with it the sheet's command list, before
            // the results are read.
            VSgbSheetDoneCommands holder(*document, nullptr);
            ASSERT_LT(ApplyNodeTxMessages(*document, Node("N3"), { &Message("M2") }, &holder.GetDoneCommands())
                          .Type(),
                120);
        }
        EXPECT_EQ(ui.texts().size(), boxes + (tables ? 0 : 1));
        EXPECT_EQ(NodeTxMessages(*document, Node("N3")), std::vector<VMessageAd*> { &Message("M2") });
        EXPECT_EQ(NodeTxMessages(*document, Node("N2")).size(), tables ? 1u : 0u);
        EXPECT_EQ(NodeTxMessages(*document, Node("N1")), std::vector<VMessageAd*> { &Message("M1") });
        {
            VSgbSheetDoneCommands holder(*document, nullptr);
            ASSERT_LT(ApplyNodeTxMessages(*document, Node("N3"), {}, &holder.GetDoneCommands()).Type(), 120);
        }
        EXPECT_TRUE(NodeTxMessages(*document, Node("N3")).empty());
        EXPECT_EQ(Message("M2").GetTransmitterAd(db()), tables ? &Node("N2") : nullptr);
        EXPECT_EQ(NodeTxMessages(*document, Node("N1")), std::vector<VMessageAd*> { &Message("M1") });
    }
}

// The copy has the row values of N1 but another address. Type 0 and a single stored member show
// that a listed adapter is matched by its row, so a page may hand over an adapter other than the
// database's own.
TEST_F(RelationListsTest, AMemberEqualToOneAlreadyThereIsNotCreatedTwice)
{
    OpenWithTables();
    VNodeGroupAd& group = NewGroup();
    ASSERT_EQ(ApplyNodeGroupNodes(*document, group, { &Node("N1") }, nullptr).Type(), 0);
    VNodeAd twin(Node("N1")); // same row values, another adapter
    EXPECT_EQ(ApplyNodeGroupNodes(*document, group, { &twin }, nullptr).Type(), 0);
    EXPECT_EQ(db().CollectByOwner(group).size(), 1u);
}

// N1 is already a unit of EnvInt, so N2 is the first create, and it is refused with 204. The step
// ends there and N3 is not tried, which is why one entry comes back and not two.
TEST_F(RelationListsTest, AFailingCreateStopsTheStepAndRestoresTheUpdateMode)
{
    path = testing::WriteDbc(std::string(testing::kHeader) + testing::kNodesBody, "nodes_read_only.dbc");
    document = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(document->OpenReadOnly(path, true));
    const VValidationResultSet result = ApplyEnvVarControlUnits(
        *document, Var("EnvInt"), { &Unit("N2"), &Unit("N1"), &Unit("N3") }, nullptr);
    EXPECT_EQ(result.Type(), 204);
    EXPECT_EQ(result.GetEntries().size(), 1u); // the first refusal ends the step
    // Switches the mode on and reads the returned value as the mode before the call. True means
    // that the step put the mode back although it ended early.
    EXPECT_TRUE(document->EnableImmediateUpdates(true));
    EXPECT_EQ(UnitsOf(Var("EnvInt")).size(), 1u);
}

// Each of the two nodes gives an entry of its own with code 72, because a warning lets the step go
// on to the next member, whereas a refusal with 204 ends it.
TEST_F(RelationListsTest, WithoutAMembersTableAddingAMemberAnswersWarning72AndCreatesNothing)
{
    OpenWithTables();
    VNodeGroupAd& created = NewGroup();
    VNodeGroupAd* group = &created;
    db().HasGroupObjectTable() = false; // as in a DBC file: groups, but no table of their members
    // Read after the group was created, so that its creation is not part of the count.
    const std::size_t before = UndoSteps();
    const VValidationResultSet result
        = ApplyNodeGroupNodes(*document, *group, { &Node("N1"), &Node("N2") }, nullptr);
    EXPECT_LT(result.Type(), 120);
    ASSERT_EQ(result.GetEntries().size(), 2u); // a warning does not stop the step
    for (const VValidationResult& entry : result.GetEntries())
        EXPECT_EQ(entry.Code(), 72);
    EXPECT_TRUE(db().CollectByOwner(*group).empty());
    EXPECT_EQ(UndoSteps(), before);
}

// The first apply stores rows for N1 and N3. Listing N1 alone then deletes the row of N3, and the
// same list applied again finds nothing to do, so the list sizes are 1 and then 0. Unlike a unit
// removed from a variable, a removed transmitter becomes a command in the sheet's list.
TEST_F(RelationListsTest, RemovingATransmitterThenApplyingTwiceDeletesOnce)
{
    OpenWithTables();
    VNodeRxSignalAd& reception = Reception("N2", "M1", "A");
    VSgbSheetDoneCommands first(*document, nullptr);
    ASSERT_LT(ApplyReceptionTransmitters(
                  *document, reception, { &Node("N1"), &Node("N3") }, first.GetDoneCommands())
                  .Type(),
        120);
    ASSERT_EQ(TransmitterRows("N2", "M1", "A"), 2u);
    EXPECT_EQ(db().CollectTxNodesOfRxSignal(Reception("N2", "M1", "A")),
        (std::vector<VNodeAd*> { &Node("N1"), &Node("N3") }));
    for (int apply = 0; apply < 2; ++apply) {
        SCOPED_TRACE(apply);
        VSgbSheetDoneCommands holder(*document, nullptr);
        VSgbDoneCommands& done = holder.GetDoneCommands();
        EXPECT_LT(
            ApplyReceptionTransmitters(*document, Reception("N2", "M1", "A"), { &Node("N1") }, done).Type(),
            120);
        EXPECT_EQ(done.Size(), apply == 0 ? 1u : 0u);
        EXPECT_EQ(TransmitterRows("N2", "M1", "A"), 1u);
    }
}

// Where the units of a variable stop at the first refusal, transmitters are each tried: N1 and N3
// give two entries with 204, and no row is stored.
TEST_F(RelationListsTest, RefusedTransmitterChangesAreAllTriedAndReported)
{
    // The same tables, opened read-only: every create is refused, and each refusal is reported.
    path = testing::WriteDbc(std::string(testing::kHeader) + testing::kNodesBody, "nodes_tx_ro.dbc");
    // The IDs are used as read, without the step for the network, because the row built here
    // refers to a node, a message and a signal.
    std::map<std::string, DB_ID> ids = IdsOf(path);
    testing::TestTableContent content;
    content.overDbc = true;
    content.nodeRxSignalsWithTxNode = std::vector<VNodeRxSignal> { Reception(
        ids, "N2", "M1", "A", VNodeRxSignalAd::cDBIDBaseNodeRxSignalWithoutTxNodes) };
    // The content is registered under the path and has to be in place before the document opens
    // that path through the test provider.
    testing::SetTestTableContent(path, content);
    VSgbDataSourceDesc desc;
    desc.clsid = testing::CLSID_TestTables;
    // The description holds its source name as UTF-16 text in a Variant, so the UTF-8 path is
    // converted.
    desc.dataSourceName = platform::com::Variant(std::u16string_view(platform::com::Utf16FromUtf8(path)));
    document = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(document->OpenDatabase(desc, true));
    // Guards the point of the test: on a writable document the creates could succeed.
    ASSERT_TRUE(document->IsReadOnly());
    VSgbSheetDoneCommands holder(*document, nullptr);
    const VValidationResultSet result = ApplyReceptionTransmitters(
        *document, Reception("N2", "M1", "A"), { &Node("N1"), &Node("N3") }, holder.GetDoneCommands());
    ASSERT_EQ(result.GetEntries().size(), 2u);
    for (const VValidationResult& entry : result.GetEntries())
        EXPECT_EQ(entry.Code(), 204);
    EXPECT_GE(result.Type(), 120);
    EXPECT_EQ(TransmitterRows("N2", "M1", "A"), 0u);
}

// N3 receives nothing at first. Each of A, B and C needs a plain reception and a row naming N1,
// which makes 3 times 2 commands, held together in one undo step.
TEST_F(RelationListsTest, AddingAReceiverOfAThreeSignalMessageMakesSixRowsInOneList)
{
    OpenWithTables();
    VNodeTxMsgAd& sends = TxMsg("N1", "M1");
    // N2 receives these signals in the file, but its base rows name no sender, so they do not make
    // it a receiver of this sending.
    EXPECT_TRUE(TxMessageReceivers(*document, sends).empty());
    const std::size_t before = UndoSteps();
    VSgbSheetDoneCommands holder(*document, nullptr);
    VSgbDoneCommands& done = holder.GetDoneCommands();
    ASSERT_LT(ApplyTxMessageReceivers(*document, sends, { &Node("N3") }, done).Type(), 120);
    EXPECT_EQ(done.Size(), 6u); // per signal the missing plain reception and the one from N1
    EXPECT_EQ(UndoSteps(), before + 1);
    for (const char* s : { "A", "B", "C" }) {
        EXPECT_EQ(TransmitterRows("N3", "M1", s), 1u) << s;
        // Called for its check alone: a missing plain reception fails the test.
        Reception("N3", "M1", s);
    }
    EXPECT_EQ(TxMessageReceivers(*document, sends), std::vector<VNodeAd*> { &Node("N3") });
    // N2 already receives the plain signals: only the rows from N1.
    VSgbSheetDoneCommands second(*document, nullptr);
    // N3 is listed again so that it is kept. It adds no command, so the 3 come from N2, one per
    // signal.
    ASSERT_LT(
        ApplyTxMessageReceivers(*document, sends, { &Node("N3"), &Node("N2") }, second.GetDoneCommands())
            .Type(),
        120);
    EXPECT_EQ(second.GetDoneCommands().Size(), 3u);
    // Removing a receiver drops its rows from this transmitter and keeps the plain receptions.
    VSgbSheetDoneCommands third(*document, nullptr);
    ASSERT_LT(
        ApplyTxMessageReceivers(*document, sends, { &Node("N2") }, third.GetDoneCommands()).Type(), 120);
    for (const char* s : { "A", "B", "C" }) {
        EXPECT_EQ(TransmitterRows("N3", "M1", s), 0u) << s;
        Reception("N3", "M1", s);
    }
    // Takes back the latest step, the removal of N3, so its row for A from N1 is there again.
    Undo();
    EXPECT_EQ(TransmitterRows("N3", "M1", "A"), 1u);
}

// With two senders of M1, a transmitter's receivers are the rows of its own message from itself
// alone: N2's rows for M1 belong neither to N1's sending of M1 nor to N2's sending of M2.
TEST_F(RelationListsTest, TheReceiversOfASendingAreThoseOfThatMessageFromThatSender)
{
    OpenWithTables();
    // The list is the complete set of messages N2 sends. Leaving out M2 would delete that sending,
    // and the last check of the test looks it up.
    ASSERT_LT(ApplyNodeTxMessages(*document, Node("N2"), { &Message("M2"), &Message("M1") }, nullptr).Type(), 120);
    {
        VSgbSheetDoneCommands holder(*document, nullptr);
        ASSERT_LT(
            ApplyTxMessageReceivers(*document, TxMsg("N2", "M1"), { &Node("N3") }, holder.GetDoneCommands()).Type(),
            120);
    }
    {
        VSgbSheetDoneCommands holder(*document, nullptr);
        ASSERT_LT(
            ApplyTxMessageReceivers(*document, TxMsg("N1", "M1"), { &Node("N2") }, holder.GetDoneCommands()).Type(),
            120);
    }
    EXPECT_EQ(TxMessageReceivers(*document, TxMsg("N2", "M1")), std::vector<VNodeAd*> { &Node("N3") });
    EXPECT_EQ(TxMessageReceivers(*document, TxMsg("N1", "M1")), std::vector<VNodeAd*> { &Node("N2") });
    // N1 receives D of M2 through a base row, which names no sender, so this sending has no
    // receivers.
    EXPECT_TRUE(TxMessageReceivers(*document, TxMsg("N2", "M2")).empty());
}

// Both directions run on one document. The second pass starts with 0 sent links although the first
// left a received one, so the two kinds must be kept apart.
TEST_F(RelationListsTest, DirectSignalLinksOfANodeFollowItsList)
{
    OpenWithTables();
    for (const bool rx : { true, false }) {
        SCOPED_TRACE(rx ? "received" : "sent");
        // Queries on each call, so it shows the state after the latest apply.
        auto linked = [&] {
            return rx ? db().CollectNodeRxSigsMatching(Node("N3")).size()
                      : db().CollectNodeTxSigsMatching(Node("N3")).size();
        };
        ASSERT_EQ(linked(), 0u);
        VSgbSheetDoneCommands holder(*document, nullptr);
        VSgbDoneCommands& done = holder.GetDoneCommands();
        ASSERT_EQ(
            ApplyNodeSignals(*document, Node("N3"), rx, { &Signal("A"), &Signal("D") }, &done).Type(), 0);
        EXPECT_EQ(linked(), 2u);
        // The new list keeps D and drops A, so one of the two links remains.
        ASSERT_EQ(ApplyNodeSignals(*document, Node("N3"), rx, { &Signal("D") }, &done).Type(), 0);
        EXPECT_EQ(linked(), 1u);
    }
}

TEST_F(RelationListsTest, AnExistingReceptionIsRefusedWithCodeThree)
{
    OpenWithTables();
    // N2 receives M1::A already: the page's create refuses a second link after the message.
    VMessageSignalAd& a = Mapping("M1", "A");
    VSgbViewNode n2(Node("N2"), *document, 30);
    VSgbViewMessageSignal view(a, *document, 14, 30);
    // Goes through the view data, as a page's create does, and not through an apply function. The
    // refusal shows twice: as result type 3 and as a message box.
    const VValidationResultSet result = view.AddReceiverNode(n2, nullptr);
    EXPECT_EQ(result.Type(), 3);
    // The call to back needs at least one text, so an empty list has to end the test here.
    ASSERT_FALSE(ui.texts().empty());
    EXPECT_NE(ui.texts().back().find("is already being used"), std::string::npos);
}

TEST_F(RelationListsTest, MappedReceptionsOfANodeAreCreatedAndDeleted)
{
    OpenWithTables();
    // N3 receives nothing in the file, so the later counts of 2 and 1 are its new rows alone.
    const std::size_t before = db().CollectNodeRxSignalsOfNode(Node("N3")).size();
    ASSERT_EQ(before, 0u);
    VSgbSheetDoneCommands holder(*document, nullptr);
    ASSERT_LT(ApplyNodeMessageSignals(*document, Node("N3"), { &Mapping("M1", "A"), &Mapping("M2", "D") },
                  &holder.GetDoneCommands())
                  .Type(),
        120);
    EXPECT_EQ(db().CollectNodeRxSignalsOfNode(Node("N3")).size(), 2u);
    // Queues No for a question that may come with the removal. The row for A has to go all the
    // same, while D stays.
    ui.answer(platform::ui::IDNO);
    ASSERT_LT(
        ApplyNodeMessageSignals(*document, Node("N3"), { &Mapping("M2", "D") }, &holder.GetDoneCommands())
            .Type(),
        120);
    EXPECT_EQ(db().CollectNodeRxSignalsOfNode(Node("N3")).size(), 1u);
}

} // namespace
} // namespace editor
