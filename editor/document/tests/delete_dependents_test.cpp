// Deleting messages, signals, signal groups and nodes with what depends on them: the questions, the
// rows that go along, the rows that stay, and one Undo that brings the saved file back row for row.
#include "editor/document/tests/delete_test_support.h"

#include "editor/commands/delete_command.h"

#include "platform/ui/ui.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace editor {
namespace {

using testing::DeleteFixture;

// N1 both sends M1 and receives A, which tests that it is counted once. G1 groups A and B, so M1
// has a group to take along. C is mapped by M2 alone and D by M3 alone, which decides what a
// message delete takes with it. BO_TX_BU_ names N3 and N1 as senders of M3. The exact counts in
// the question texts follow from this layout.
constexpr char kDependentsBody[] = R"(BU_: N1 N2 N3
BO_ 100 M1: 8 N1
 SG_ A : 0|8@1+ (1,0) [0|255] "" N1,N2
 SG_ B : 8|8@1+ (1,0) [0|255] "" N2
BO_ 200 M2: 8 N2
 SG_ C : 0|4@1+ (1,0) [0|15] "" N3
BO_ 300 M3: 8 N3
 SG_ D : 0|4@1+ (1,0) [0|15] "" N1
BO_TX_BU_ 300 : N3,N1;
BA_DEF_ BU_ "Weight" INT 0 100;
BA_DEF_ BO_ "Speed" INT 0 100;
BA_DEF_DEF_ "Weight" 1;
BA_DEF_DEF_ "Speed" 1;
BA_ "Weight" BU_ N1 7;
BA_ "Speed" BO_ 100 9;
SIG_GROUP_ 100 G1 1 : A B;
)";

/// Answers every confirmation with the button, recording the texts.
class Answers
{
public:
    // The handler captures this and writes into texts, so it must not outlive the object. Tests
    // therefore keep an Answers in the scope of the deletes it is to answer.
    explicit Answers(int button)
    {
        mPrevious
            = platform::ui::setTaskDialogHandler([this, button](const platform::ui::TaskDialogRequest& r) {
                  texts.push_back(r.text);
                  platform::ui::TaskDialogResult result;
                  result.button = button;
                  return result;
              });
    }
    // Puts back the handler that was active before. Instances that overlap have to end in reverse
    // order, as nested scopes do, or an outdated handler would be put back.
    ~Answers() { platform::ui::setTaskDialogHandler(std::move(mPrevious)); }
    std::vector<std::string> texts;

private:
    // Holds what setTaskDialogHandler returned when this object's own handler was installed.
    platform::ui::TaskDialogHandler mPrevious;
};

// Adds to the base fixture a document with dependents of many kinds and the setting that makes
// deletes ask. A typical test takes the rows and the number of undo steps, deletes under an
// Answers, checks what is left, and compares the rows again after UndoTo.
class DeleteDependentsTest : public DeleteFixture
{
protected:
    void SetUp() override
    {
        DeleteFixture::SetUp();
        OpenDocument(kDependentsBody, "dependents.dbc");
        // The value works against the name: true makes the deletes ask, and the tests count those
        // questions. The last test of the file sets false and deletes without any Answers.
        app.Settings().noConfirmForObjectsDeletion = true; // stored 1: ask
        // Off here, so nothing in these tests covers automatic DLC adaption.
        app.Settings().automaticDlcAdaption = false;
    }
    /// Undoes every step made since the count was taken.
    void UndoTo(std::size_t steps)
    {
        // Relies on each Undo taking one entry off the list, and does nothing when no step was
        // added.
        while (UndoSteps() > steps)
            EXPECT_EQ(TheCommandManager().Undo().Type(), 0);
    }
};

TEST_F(DeleteDependentsTest, AMessageAsksOnceWithItsDistinctNodesAndTakesItsGroupAlong)
{
    const std::vector<std::string> before = Rows();
    VMessageAd* message = db().FindMessage("M1");
    // Confirms that M1 really has a group before the test claims that the delete takes it along.
    ASSERT_EQ(db().CollectGroupsContaining(*message).size(), 1u);
    {
        Answers no(platform::ui::IDCANCEL);
        // A question answered with Cancel gives type 3 here and in the other refused deletes,
        // while an accepted message delete gives 0.
        EXPECT_EQ(document->DeleteDataAd(*message).Type(), 3);
        // N1 transmits and receives, N2 receives: two nodes.
        ASSERT_EQ(no.texts.size(), 1u);
        EXPECT_EQ(
            no.texts[0], "Message 'M1' is being used by 2 node.\r\nShould the message be deleted anyway?");
    }
    ExpectRows(before);
    // Taken after the refused attempt, so the one step counted below belongs to the accepted
    // delete alone.
    const std::size_t steps = UndoSteps();
    {
        Answers yes(platform::ui::IDOK);
        EXPECT_EQ(document->DeleteDataAd(*db().FindMessage("M1")).Type(), 0);
        EXPECT_EQ(yes.texts.size(), 1u);
    }
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(db().FindMessage("M1"), nullptr);
    // The group, its memberships of A and B and the row that ties it to M1 all have to go; a
    // leftover row would name an object that no longer exists.
    EXPECT_EQ(db().FindSignalGroup("G1"), nullptr);
    EXPECT_EQ(db().GetSignalGroupSignalList().size(), 0u);
    EXPECT_EQ(db().GetMessageSignalGroupList().size(), 0u);
    // The signals stay: the message delete alone does not take them.
    EXPECT_NE(db().FindSignal("A"), nullptr);
    UndoTo(steps);
    ExpectRows(before);
}

// DeleteObject goes further than DeleteDataAd in the test above: it also removes signals left
// without a message. C is mapped by M2 only, so it goes in the same undo step.
TEST_F(DeleteDependentsTest, TheGenericMessageDeleteTakesTheSignalsNoOtherMessageMaps)
{
    const std::vector<std::string> before = Rows();
    const std::size_t steps = UndoSteps();
    Answers yes(platform::ui::IDOK);
    EXPECT_EQ(document->DeleteObject(*db().FindMessage("M2")).Type(), 0);
    EXPECT_EQ(db().FindMessage("M2"), nullptr);
    EXPECT_EQ(db().FindSignal("C"), nullptr);
    // Only the message question was asked: the signal goes without one.
    EXPECT_EQ(yes.texts.size(), 1u);
    EXPECT_EQ(UndoSteps(), steps + 1);
    UndoTo(steps);
    ExpectRows(before);
}

// The question counts messages only: one for A, although A also has two receivers and a group
// membership. Those rows go along without being mentioned.
TEST_F(DeleteDependentsTest, ASignalGoesWithItsMappingsReceptionsAndGroupMemberships)
{
    const std::vector<std::string> before = Rows();
    const std::size_t steps = UndoSteps();
    Answers yes(platform::ui::IDOK);
    EXPECT_EQ(document->DeleteDataAd(*db().FindSignal("A")).Type(), 0);
    EXPECT_EQ(db().FindSignal("A"), nullptr);
    ASSERT_EQ(yes.texts.size(), 1u);
    EXPECT_EQ(
        yes.texts[0], "Signal 'A' is being used by 1 message(s).\r\nShould the signal be deleted anyway?");
    // G1 held A and B, so the membership of B is the one that remains.
    EXPECT_EQ(db().GetSignalGroupSignalList().size(), 1u);
    EXPECT_EQ(UndoSteps(), steps + 1);
    UndoTo(steps);
    ExpectRows(before);
}

// A list shared by several deletes is all or nothing: refusing the second delete also takes back
// the first, which had already succeeded.
TEST_F(DeleteDependentsTest, ARefusedSignalDeleteUndoesItsListAndLeavesItEmpty)
{
    const std::vector<std::string> before = Rows();
    // The list is registered before anything is in it, so it is already an entry of the undo list
    // while the deletes fill it.
    auto* group = new VSgbDoneCommands(TheCommandManager());
    group->RegisterWithManager();
    // An earlier delete of the same user action sits in the list.
    Answers no(platform::ui::IDCANCEL);
    // This succeeds although every question would be answered with Cancel, so no refusal stops the
    // delete of a control unit. It gives the list one command that the refusal has to take back.
    EXPECT_EQ(document->DeleteDataAd(*db().FindControlUnit("N3"), group).Type(), 0);
    ASSERT_EQ(group->Size(), 1u);
    EXPECT_EQ(document->DeleteDataAd(*db().FindSignal("B"), group).Type(), 3);
    // Empty, not merely undone: commands left in the list would be undone a second time by the
    // Undo below.
    EXPECT_EQ(group->Size(), 0u);
    EXPECT_NE(db().FindControlUnit("N3"), nullptr);
    // The registered list is still an entry, now without content, so this Undo succeeds and
    // changes no row.
    EXPECT_EQ(TheCommandManager().Undo().Type(), 0);
    ExpectRows(before);
}

// A No to the question leaves the undo list as it was: no empty step that Undo would spend, and no
// older step pushed off a full list.
TEST_F(DeleteDependentsTest, ANoLeavesTheUndoListAsItWas)
{
    struct Case
    {
        const char* name;
        // Each case looks its object up by name when it runs, because an Undo in an earlier case
        // may have replaced the adapters.
        std::function<VValidationResultSet(VSgbDatabaseDocument&, VSgbDatabase&)> remove;
    };
    const Case cases[] = {
        { "message", [](VSgbDatabaseDocument& d, VSgbDatabase& db) { return d.DeleteDataAd(*db.FindMessage("M1")); } },
        { "signal", [](VSgbDatabaseDocument& d, VSgbDatabase& db) { return d.DeleteDataAd(*db.FindSignal("A")); } },
        { "node", [](VSgbDatabaseDocument& d, VSgbDatabase& db) { return d.DeleteDataAd(*db.FindNode("N1")); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> before = Rows();
        // The list at its bound, the newest step a real one.
        for (std::size_t last = 0; last != UndoSteps();) {
            last = UndoSteps();
            (new VSgbDoneCommands(TheCommandManager()))->RegisterWithManager();
        }
        // A real delete as the newest entry: if the refused delete left an empty step behind, the
        // first Undo would spend itself on that and N3 would stay away.
        ASSERT_EQ(document->DeleteDataAd(*db().FindControlUnit("N3")).Type(), 0);
        // A copy of the command pointers, not just their number. On a full list, adding one entry
        // and dropping the oldest leaves the count unchanged, and only the contents show it.
        const std::deque<VSgbCommand*> steps = TheCommandManager().GetCommands();
        {
            Answers no(platform::ui::IDCANCEL);
            EXPECT_EQ(c.remove(*document, db()).Type(), 3);
            EXPECT_EQ(no.texts.size(), 1u);
        }
        EXPECT_EQ(TheCommandManager().GetCommands(), steps);
        EXPECT_EQ(TheCommandManager().Undo().Type(), 0);
        EXPECT_NE(db().FindControlUnit("N3"), nullptr) << "the first Undo takes the real step back";
        ExpectRows(before);
        while (TheCommandManager().CanUndo()) // the fillers
            TheCommandManager().Undo();
    }
}

// The messages N1 sends survive it: M1 stays in the database and merely has no transmitter. The
// question counts the one ECU that uses the node, and after Undo M1 has a transmitter again.
TEST_F(DeleteDependentsTest, ANodeKeepsItsMessagesWithoutTransmitterAndTakesItsControlUnit)
{
    const std::vector<std::string> before = Rows();
    const std::size_t steps = UndoSteps();
    VNodeAd* node = db().FindNode("N1");
    Answers yes(platform::ui::IDOK);
    EXPECT_LT(document->DeleteDataAd(*node).Type(), 120);
    ASSERT_EQ(yes.texts.size(), 1u);
    EXPECT_EQ(yes.texts[0], "Node 'N1' is being used by 1 ECU(s).\r\nShould the node be deleted anyway?");
    EXPECT_EQ(db().FindNode("N1"), nullptr);
    ASSERT_NE(db().FindMessage("M1"), nullptr);
    EXPECT_EQ(db().FindMessage("M1")->GetTransmitterAd(db()), nullptr);
    // A DBC file's node takes its control unit along.
    EXPECT_EQ(db().FindControlUnit("N1"), nullptr);
    EXPECT_EQ(UndoSteps(), steps + 1);
    UndoTo(steps);
    ASSERT_NE(db().FindMessage("M1")->GetTransmitterAd(db()), nullptr);
    ExpectRows(before);
}

// The counterpart of the test above with the same body: there the control unit N1 goes with its
// node, here it stays.
TEST_F(DeleteDependentsTest, ANodeOfAProviderWithoutSaveKeepsItsControlUnits)
{
    // Closes the document that SetUp opened before another one takes its place.
    document.reset();
    OpenOverDbcDocument(kDependentsBody, testing::TestTableContent(), "nosave.dbc");
    const std::vector<std::string> before = LiveRows();
    Answers yes(platform::ui::IDOK);
    EXPECT_LT(document->DeleteDataAd(*db().FindNode("N1")).Type(), 120);
    EXPECT_EQ(db().FindNode("N1"), nullptr);
    EXPECT_NE(db().FindControlUnit("N1"), nullptr);
    EXPECT_EQ(TheCommandManager().Undo().Type(), 0);
    // Comparing the differences with an empty list makes a failure print the rows that differ.
    EXPECT_EQ(testing::RowDifferences(before, LiveRows()), std::vector<std::string> {});
}

// One route row refers to S as both its source and its destination. A delete that gathers the rows
// of each role meets this row twice and must still delete and restore it once.
TEST_F(DeleteDependentsTest, AGatewaySignalNamingTheSignalTwiceIsDeletedOnce)
{
    document.reset();
    const char body[] = "BU_: N1 N2\nBO_ 100 M1: 8 N1\n SG_ S : 0|8@1+ (1,0) [0|255] \"\" N2\n";
    // The body is read once from a probe file to learn the ids the route has to name; the document
    // itself is opened from the same body afterwards.
    const std::string probe = testing::WriteDbc(std::string(testing::kHeader) + body, "probe.dbc");
    std::map<std::string, DB_ID> ids = IdsOf(probe);
    ++ids["net"]; // the provider numbers networks from one counter of the process
    testing::TestTableContent content;
    testing::AddCar(content, ids["net"], ids["ecu:N1"]);
    VGatewaySignal route;
    route.dbId = testing::Key(1);
    route.vehicle = testing::Key(1);
    // Both roles get the same key, and the network and message below likewise.
    route.destSignal = route.srcSignal = testing::Key(ids["S"]);
    route.destNetwork = route.srcNetwork = testing::Key(ids["net"]);
    route.destMessage = route.srcMessage = testing::Key(ids["M1"]);
    route.destTxNode = testing::Key(ids["N1"]);
    route.gatewayEcu = testing::Key(ids["ecu:N1"]);
    route.srcRxNode = testing::Key(ids["N2"]);
    route.comment.Set("", DBSTATUS_S_OK);
    route.reservedId.Set(0, DBSTATUS_S_OK);
    content.gatewaySignals = std::vector<VGatewaySignal> { route };
    OpenOverDbcDocument(body, content, "route.dbc");
    ASSERT_EQ(db().GetGatewaySignalList().size(), 1u);
    const std::vector<std::string> before = LiveRows();
    Answers yes(platform::ui::IDOK);
    EXPECT_LT(document->DeleteDataAd(*db().FindSignal("S")).Type(), 120);
    EXPECT_EQ(db().GetGatewaySignalList().size(), 0u);
    // A second delete of the same row would show up here, as a failing Undo or as a difference in
    // the rows.
    EXPECT_EQ(TheCommandManager().Undo().Type(), 0);
    EXPECT_EQ(testing::RowDifferences(before, LiveRows()), std::vector<std::string> {});
}

/// A signal group row of the test provider's group table.
VGroup GroupRow(DB_ID id, const char* name, int kind)
{
    // The columns set here carry an OK status, so an empty comment is an empty text and not a
    // null.
    VGroup g;
    g.dbId = testing::Key(id);
    g.name.Set(name, DBSTATUS_S_OK);
    g.objectType = { 9, DBSTATUS_S_OK }; // signal groups hold message signals
    g.groupType = { kind, DBSTATUS_S_OK };
    g.comment.Set("", DBSTATUS_S_OK);
    return g;
}

/// A group-object row: parent, object (with its second key) and the two references.
VGroupObject LinkRow(
    int parentType, DB_ID parent, int objectType, DB_ID object, DB_ID object2, DB_ID ref1, DB_ID ref2)
{
    VGroupObject o;
    o.parentType = { parentType, DBSTATUS_S_OK };
    o.parentDbId = testing::Key(parent);
    o.objectType = { objectType, DBSTATUS_S_OK };
    o.objectDbId = testing::Key(object);
    // The second key is needed where the object is a mapping: type 9 with M1 and A means A as
    // mapped in M1. Rows for a group pass 0.
    o.objectDbId2 = testing::Key(object2);
    // Used by the row that ties a group to a message, where the references M1 and Mux name the
    // multiplexor mapping. The other rows pass 0 for both.
    o.optObjectRef1 = testing::Key(ref1);
    o.optObjectRef2 = testing::Key(ref2);
    o.optObjectValue = { 0, DBSTATUS_S_OK };
    return o;
}

// A is multiplexed under value 1 of Mux, so the file starts with the multiplexing that deleting
// the group has to reset.
constexpr char kGroupBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Mux M : 0|4@1+ (1,0) [0|15] "" N2
 SG_ A m1 : 8|8@1+ (1,0) [0|255] "" N2
)";

TEST_F(DeleteFixture, ASignalGroupGoesWithItsNestedGroupsAndResetsTheMultiplexing)
{
    // The second run adds a link from the inner group back to the outer one. A delete that follows
    // nested groups without remembering those already visited would not come to an end there.
    for (bool cycle : { false, true }) {
        SCOPED_TRACE(cycle ? "nested groups in a cycle" : "nested group");
        const std::string probe = testing::WriteDbc(std::string(testing::kHeader) + kGroupBody, "probe.dbc");
        std::map<std::string, DB_ID> ids = IdsOf(probe);
        testing::TestTableContent content;
        content.groups = std::vector<VGroup> { GroupRow(60, "Selector", VSignalGroupAd::Multiplexor),
            GroupRow(61, "One", VSignalGroupAd::Multiplexed) };
        // M1 holds group 60 with Mux as its multiplexor, group 60 holds the mapping of A, and
        // group 60 also holds group 61.
        std::vector<VGroupObject> links { LinkRow(8, ids.at("M1"), 17, 60, 0, ids.at("M1"), ids.at("Mux")),
            LinkRow(17, 60, 9, ids.at("M1"), ids.at("A"), 0, 0), LinkRow(17, 60, 17, 61, 0, 0, 0) };
        if (cycle)
            links.push_back(LinkRow(17, 61, 17, 60, 0, 0, 0));
        content.groupObjects = links;
        ASSERT_NO_THROW(OpenOverDbcDocument(kGroupBody, content, cycle ? "cycle.dbc" : "nested.dbc"))
            << ::testing::PrintToString(ui.texts());
        // One nesting row for 60 to 61, and a second one for 61 back to 60 in the cycle.
        ASSERT_EQ(db().GetSignalGroupSignalGroupList().size(), cycle ? 2u : 1u);
        ASSERT_EQ(db().GetSignalGroupSignalList().size(), 1u);
        ASSERT_EQ(db().GetMessageSignalGroupList().size(), 1u);
        VMessageSignalAd* a
            = db().FindItem(*db().FindMessage("M1")->GetDbID(), *db().FindSignal("A")->GetDbID());
        VMessageSignalAd* mux
            = db().FindItem(*db().FindMessage("M1")->GetDbID(), *db().FindSignal("Mux")->GetDbID());
        ASSERT_TRUE(a->IsMultiplexedSignal());
        // The multiplexor column (the database may also know the multiplexor from extended multiplexing).
        auto flagged = [](const VMessageSignalAd& ms) { return ms.GetRow().multiplexorSignal.value == 1; };
        ASSERT_TRUE(flagged(*mux));
        const std::vector<std::string> before = LiveRows();
        const std::size_t steps = UndoSteps();
        // The two references of the link row must resolve to the mapping of Mux; otherwise the
        // reset checked below would have no multiplexor to find.
        ASSERT_EQ(db().GetMessageSignalGroupList().begin()[0]->LookupMultiplexorSignal(db()), mux);

        EXPECT_LT(document->DeleteDataAd(*db().FindSignalGroup("Selector")).Type(), 120);
        EXPECT_EQ(db().FindSignalGroup("Selector"), nullptr);
        EXPECT_EQ(db().FindSignalGroup("One"), nullptr);
        EXPECT_EQ(db().GetSignalGroupSignalGroupList().size(), 0u);
        EXPECT_EQ(db().GetSignalGroupSignalList().size(), 0u);
        EXPECT_EQ(db().GetMessageSignalGroupList().size(), 0u);
        // The mappings themselves stay, so a and mux can still be read. A loses its multiplexed
        // state and its value goes from 1 to 0, and Mux loses its flag.
        EXPECT_FALSE(a->IsMultiplexedSignal());
        EXPECT_EQ(a->GetMultiplexValue(), 0);
        EXPECT_FALSE(flagged(*mux));
        EXPECT_EQ(UndoSteps(), steps + 1);

        EXPECT_EQ(TheCommandManager().Undo().Type(), 0);
        EXPECT_EQ(testing::RowDifferences(before, LiveRows()), std::vector<std::string> {});
        // Closes this run's document before the next probe file is read.
        document.reset();
    }
}

/// Two packet signals made in the document's database, both holding the signal D.
class PacketSignalsTest : public DeleteDependentsTest
{
protected:
    VSignalAd* NewPacket(const char* name)
    {
        VSignalAd* packet = nullptr;
        // The checks are EXPECT rather than ASSERT because this function returns a value, and a
        // fatal GoogleTest assertion may only be used in a function returning void.
        EXPECT_EQ(db().CreateDataAdImp(packet).Type(), 0);
        // The changes are made on a copy and then assigned to the packet in one call, so the
        // database receives them together.
        VSignalAd changed(*packet);
        EXPECT_LT(changed.SetValuetype(8).Code(), 120);
        EXPECT_LT(changed.SetBitsize(16).Code(), 120);
        EXPECT_LT(changed.SetName(name).Type(), 120);
        EXPECT_EQ(db().AssignDataAdImp(*packet, changed, true).Code(), 0);
        VSignalSubsignalAd* link = nullptr;
        EXPECT_EQ(db().CreateDataAdImp(*packet, *db().FindSignal("D"), 0, link).Type(), 0);
        return packet;
    }
};

// With D in a single packet signal the question could name it; with P1 and P2 both holding it, the
// text shows the placeholder instead.
TEST_F(PacketSignalsTest, ASignalInTwoPacketSignalsNamesThemMultiple)
{
    NewPacket("P1");
    NewPacket("P2");
    ASSERT_TRUE(db().IsSubsignal(*db().FindSignal("D")));
    // Taken after the packets were made, so they count as part of the state that the refusal must
    // leave untouched.
    const std::vector<std::string> before = LiveRows();
    // Yes to the message question (a file has no direct receptions to ask about), No to the packet one.
    std::vector<std::string> asked;
    {
        // Answers gives the same button every time, and this test needs two different ones. The
        // first call makes calls 1, which is below 2 and gives OK; the second makes it 2 and gives
        // Cancel.
        int calls = 0;
        auto previous = platform::ui::setTaskDialogHandler([&](const platform::ui::TaskDialogRequest& r) {
            asked.push_back(r.text);
            platform::ui::TaskDialogResult result;
            result.button = ++calls < 2 ? platform::ui::IDOK : platform::ui::IDCANCEL;
            return result;
        });
        EXPECT_EQ(document->DeleteDataAd(*db().FindSignal("D")).Type(), 3);
        // The handler refers to calls, which ends with this block, so it is replaced before the
        // block closes.
        platform::ui::setTaskDialogHandler(std::move(previous));
    }
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1],
        "The signal 'D' is used in the packet signal '<<multiple>>'.\r\nDo you still wish to delete the "
        "signal?");
    // Agreeing to the first question must not have deleted anything yet, since the second one was
    // refused.
    EXPECT_EQ(testing::RowDifferences(before, LiveRows()), std::vector<std::string> {});
}

TEST_F(PacketSignalsTest, APacketMappingComesBackWithItsVirtualSignals)
{
    VSignalAd* packet = NewPacket("P1");
    VMessageAd* message = db().FindMessage("M2");
    VMessageSignalAd* mapping = nullptr;
    ASSERT_EQ(db().CreateDataAdImp(*message, *packet, 16, mapping).Type(), 0);
    // Adds the virtual mappings of the signals inside the packet. The packet holds D alone, so
    // exactly one row is expected.
    db().AddVirtualMessageSignals(*message, *packet);
    ASSERT_EQ(db().GetVirtMessageSignalList().size(), 1u);
    const VSgbKey messageKey = *message->GetDbID();
    const VSgbKey packetKey = *packet->GetDbID();

    auto* remove = new VSgbDeleteMessageSignalCommand(*document, *mapping);
    ASSERT_LT(remove->Do(true).Type(), 120);
    // The virtual row depends on the packet's mapping and goes with it, without a command of its
    // own in the test.
    EXPECT_TRUE(db().GetVirtMessageSignalList().empty());
    ASSERT_EQ(TheCommandManager().Undo().Type(), 0);
    VMessageSignalAd* restored = db().FindItem(messageKey, packetKey);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetStartBit(), 16);
    ASSERT_EQ(db().GetVirtMessageSignalList().size(), 1u);
    // M2 itself was never deleted, so the restored virtual row must refer to the same message
    // adapter as before.
    EXPECT_EQ(&db().GetVirtMessageSignalList().front()->GetMessageAd(), message);
}

TEST_F(DeleteFixture, AMultiplexorMappingWithoutExtendedMultiplexingLeavesItsGroupsWithoutMultiplexor)
{
    // No multiplexed signal: no extended-multiplexing rows, and the provider does not save.
    const char body[] = "BU_: N1 N2\nBO_ 100 M1: 8 N1\n SG_ Mux M : 0|4@1+ (1,0) [0|15] \"\" N2\n"
                        " SG_ A : 8|8@1+ (1,0) [0|255] \"\" N2\n";
    const std::string probe = testing::WriteDbc(std::string(testing::kHeader) + body, "probe.dbc");
    std::map<std::string, DB_ID> ids = IdsOf(probe);
    testing::TestTableContent content;
    content.groups = std::vector<VGroup> { GroupRow(60, "Selector", VSignalGroupAd::Multiplexor) };
    content.groupObjects
        = std::vector<VGroupObject> { LinkRow(8, ids.at("M1"), 17, 60, 0, ids.at("M1"), ids.at("Mux")) };
    OpenOverDbcDocument(body, content, "mux_refs.dbc");
    // The precondition that sets this test apart: with extended multiplexing rows present, the
    // delete would run under other conditions.
    ASSERT_FALSE(db().IsExtMultiplexing());
    ASSERT_EQ(db().GetMessageSignalGroupList().size(), 1u);
    VMessageSignalGroupAd* row = db().GetMessageSignalGroupList().begin()[0];
    VMessageSignalAd* mux
        = db().FindItem(*db().FindMessage("M1")->GetDbID(), *db().FindSignal("Mux")->GetDbID());
    ASSERT_EQ(row->LookupMultiplexorSignal(db()), mux);
    const std::vector<std::string> before = LiveRows();
    const std::size_t steps = UndoSteps();
    EXPECT_EQ(document->DeleteDataAd(*mux, nullptr, true).Type(), 0);
    ASSERT_EQ(db().GetMessageSignalGroupList().size(), 1u);
    // Fetched again instead of reusing the earlier pointer, so the check reads the row that is in
    // the list now.
    row = db().GetMessageSignalGroupList().begin()[0];
    // Before the delete these named M1 and Mux. The row stays, because the group still belongs to
    // M1, but both references are cleared together.
    EXPECT_EQ(row->GetRow().optObjectRef1, NullKey());
    EXPECT_EQ(row->GetRow().optObjectRef2, NullKey());
    // The number of steps is left open here; what matters is that undoing all of them restores the
    // rows.
    while (UndoSteps() > steps)
        EXPECT_EQ(TheCommandManager().Undo().Type(), 0);
    EXPECT_EQ(testing::RowDifferences(before, LiveRows()), std::vector<std::string> {});
}

// A signal that another message maps too stays when a message goes with its signals; the ones only
// this message mapped go along.
TEST_F(DeleteDependentsTest, TheGenericMessageDeleteKeepsASignalAnotherMessageMaps)
{
    VMessageSignalAd* alsoInM3 = nullptr;
    // Maps C into M3 as well as M2, so that deleting M2 no longer leaves C without a message.
    ASSERT_LT(document->CreateDataAd(*db().FindMessage("M3"), *db().FindSignal("C"), false, alsoInM3, nullptr).Type(), 120);
    ASSERT_NE(alsoInM3, nullptr);
    // Counted after the extra mapping was made, so UndoTo stops before it and takes back the two
    // message deletes only.
    const std::size_t steps = UndoSteps();
    Answers yes(platform::ui::IDOK);
    EXPECT_EQ(document->DeleteObject(*db().FindMessage("M2")).Type(), 0);
    EXPECT_EQ(db().FindMessage("M2"), nullptr);
    EXPECT_NE(db().FindSignal("C"), nullptr) << "M3 still maps it";
    EXPECT_EQ(document->DeleteObject(*db().FindMessage("M1")).Type(), 0);
    // The contrast to C: A and B are mapped by M1 alone, so they go with it.
    EXPECT_EQ(db().FindSignal("A"), nullptr);
    EXPECT_EQ(db().FindSignal("B"), nullptr);
    UndoTo(steps);
    EXPECT_NE(db().FindMessage("M2"), nullptr);
    EXPECT_NE(db().FindSignal("A"), nullptr);
}

// A message takes the extended multiplexing rows of its own signals along and leaves those of other
// messages; Undo brings the file back row for row.
TEST_F(DeleteFixture, AMessageTakesOnlyItsOwnMultiplexingRows)
{
    // Two messages, each with its own multiplexor and one extended row, so a delete that took
    // every row instead of those of M1 would show at once.
    OpenDocument(R"(BU_: N1
BO_ 100 M1: 8 N1
 SG_ Mux M : 0|8@1+ (1,0) [0|255] "" N1
 SG_ A m1 : 8|8@1+ (1,0) [0|255] "" N1
BO_ 200 M2: 8 N1
 SG_ Sel M : 0|8@1+ (1,0) [0|255] "" N1
 SG_ B m2 : 8|8@1+ (1,0) [0|255] "" N1
SG_MUL_VAL_ 100 A Mux 1-1;
SG_MUL_VAL_ 200 B Sel 2-4;
)",
        "own_rows.dbc");
    app.Settings().automaticDlcAdaption = false;
    const std::vector<std::string> before = Rows();
    // Reads the live list on each call and gives texts such as "M2.B 2-4". The set makes the
    // comparison independent of the order of the rows, and the ranges show whether Undo restored
    // them too.
    const auto rows = [this] {
        std::set<std::string> texts;
        for (VMultiplexExtAd* row : db().GetMultiplexExtList())
            texts.insert(row->GetMultiplexedSignalAd().GetMessageAd().GetName() + "."
                + row->GetMultiplexedSignalAd().GetSignalAd().GetName() + " " + row->GetValueRangesText());
        return texts;
    };
    ASSERT_EQ(rows(), (std::set<std::string> { "M1.A 1-1", "M2.B 2-4" }));
    const std::size_t steps = UndoSteps();
    // With false the delete asks nothing, so the test needs no Answers.
    app.Settings().noConfirmForObjectsDeletion = false;
    ASSERT_TRUE(document->DeleteMessageWithDependents(*db().FindMessage("M1"), nullptr));
    EXPECT_EQ(db().FindMessage("M1"), nullptr);
    EXPECT_EQ(rows(), (std::set<std::string> { "M2.B 2-4" }));
    while (UndoSteps() > steps)
        ASSERT_EQ(TheCommandManager().Undo().Type(), 0);
    EXPECT_EQ(rows(), (std::set<std::string> { "M1.A 1-1", "M2.B 2-4" }));
    ExpectRows(before);
}

} // namespace
} // namespace editor
