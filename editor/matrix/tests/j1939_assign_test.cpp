// The J1939 assignment rules over documents of DBC files: identifiers follow transmitters and
// receivers, each operation is one undo step.
#include "editor/matrix/j1939_assign.h"

#include "editor/adapters/plugin_events.h"

#include "editor/adapters/message_signal_ad.h"
#include "editor/commands/command.h"
#include "editor/matrix/tests/j1939_fixture.h"
#include "editor/shell/output.h"
#include "editor/tests/refusing_database.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <string>
#include <vector>

namespace editor {
namespace {

using J1939AssignTest = testing::J1939DocumentTest;

// The fields sit at fixed places: priority from bit 26, pages in bits 24 and 25, the 16-bit group
// from bit 8 and the source in the low byte. For priority 3 and page 1 the top byte is 3 * 4 + 1 =
// 0x0D, giving 0x0DF00400.
TEST(J1939Assign, MakeCanIdPlacesTheFields)
{
    const struct
    {
        const char* name;
        // A destination is passed in each row, but it enters the identifier only when the group's
        // high byte is below 0xF0. For 0xFEF1 the 0x20 is dropped, since writing it would
        // overwrite the group extension.
        std::uint32_t pgn16, sa, dest, priority, pages;
        std::uint32_t id;
    } cases[] = {
        { "PDU1 destination in bits 8-15", 0xEF00, 0x80, 0x20, 6, 0, 0x18EF2080 },
        { "PDU1 destination masked to a byte", 0xEF00, 0x80, 0x120, 6, 0, 0x18EF2080 },
        { "PDU2 keeps the group extension", 0xFEF1, 0x00, 0x20, 6, 0, 0x18FEF100 },
        { "page bits in 24-25", 0xF004, 0x00, 255, 3, 1, 0x0DF00400 },
        { "both page bits", 0xEA00, 0x11, 0xFE, 7, 3, 0x1FEAFE11 },
        { "priority above 7 masked", 0xEA00, 0x11, 0xFE, 9, 0, 0x04EAFE11 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(J1939Util::MakeCanId(c.pgn16, c.sa, c.dest, c.priority, c.pages), c.id);
        // Splitting is checked as the inverse of composing. Values wider than their field come
        // back masked, so priority 9 reads as 9 & 7 = 1.
        const J1939Util::CanIdParts parts = J1939Util::SplitCanId(c.id);
        EXPECT_EQ(parts.priority, c.priority & 7);
        EXPECT_EQ(parts.pages, c.pages & 3);
        EXPECT_EQ(parts.source, c.sa);
    }
    // A group with a destination gives it back and has its low byte cleared in the group number. A
    // broadcast group reports 255 as destination and keeps its low byte.
    EXPECT_EQ(J1939Util::SplitCanId(0x18EF2080).destination, 0x20u);
    EXPECT_EQ(J1939Util::SplitCanId(0x18FEF100).destination, 255u);
    EXPECT_EQ(J1939Util::SplitCanId(0x18EF2080).pgn16, 0xEF00u);
    EXPECT_EQ(J1939Util::SplitCanId(0x18FEF100).pgn16, 0xFEF1u);
}

// States what the tests below build on: TSC1 starts with the null destination 0xFE, Eng sends it,
// and Cab already receives EEC1 while Brk does not.
TEST_F(J1939AssignTest, TheFixtureHoldsParameterGroups)
{
    EXPECT_TRUE(J1939Util::IsJ1939Message(message("EEC1")));
    EXPECT_EQ(idOf("TSC1"), 0x0C00FE00u);
    EXPECT_EQ(node("Cab").GetAddress(), 3);
    EXPECT_TRUE(receives("Cab", "EEC1"));
    EXPECT_FALSE(receives("Brk", "EEC1"));
    EXPECT_NE(sent("Eng", "TSC1"), nullptr);
}

// The number of receivers decides the destination byte: none gives the null address 0xFE, one
// gives that node's address, and several give the global address 0xFF. Brk has address 1, so
// ticking it turns 0x0C00FE00 into 0x0C000100.
TEST_F(J1939AssignTest, TickingAndUntickingReceiversMovesTheDestination)
{
    // Each row: a click, the identifier afterwards, who receives TSC1; every click is one undo step.
    const struct
    {
        const char* name;
        const char* node;
        bool shift;
        std::uint32_t id;
        std::vector<std::string> receivers;
    } steps[] = {
        { "first receiver gives its address", "Brk", false, 0x0C000100, { "Brk" } },
        { "a second without Shift replaces it", "Cab", false, 0x0C000300, { "Cab" } },
        { "a second with Shift keeps both, global", "Tool", true, 0x0C00FF00, { "Cab", "Tool" } },
        { "unticking one of two names the other", "Tool", false, 0x0C000300, { "Cab" } },
        { "unticking the only one gives null", "Cab", false, 0x0C00FE00, {} },
    };
    std::size_t undoSteps = UndoSteps();
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(toggle(step.node, "TSC1", step.shift).Type(), 0);
        EXPECT_EQ(idOf("TSC1"), step.id);
        // Collected in the fixed order Brk, Cab, Tool, which is why the expected lists are written
        // in that order.
        std::vector<std::string> receivers;
        for (const char* name : { "Brk", "Cab", "Tool" })
            if (receives(name, "TSC1"))
                receivers.push_back(name);
        EXPECT_EQ(receivers, step.receivers);
        // The expected count grows with each click, so a click that recorded the identifier and
        // the receivers as separate steps would fail here.
        EXPECT_EQ(UndoSteps(), ++undoSteps);
    }

    // Undo takes back one click at a time: identifier and receivers together.
    Undo();
    // The last click had removed Cab, so undoing it brings back both Cab and its address 3. The
    // next undo returns to Cab and Tool with the global address.
    EXPECT_EQ(idOf("TSC1"), 0x0C000300u);
    EXPECT_TRUE(receives("Cab", "TSC1"));
    Undo();
    EXPECT_EQ(idOf("TSC1"), 0x0C00FF00u);
    EXPECT_TRUE(receives("Tool", "TSC1"));
}

// Without Shift, unticking one of two receivers would give the message the address of the one
// left, here 0x0C000100. With Shift held the global destination stays.
TEST_F(J1939AssignTest, ShiftWhileUntickingOneOfTwoAndTheAddressClaimKeepTheDestination)
{
    ASSERT_EQ(toggle("Brk", "TSC1").Type(), 0);
    ASSERT_EQ(toggle("Cab", "TSC1", true).Type(), 0);
    ASSERT_EQ(idOf("TSC1"), 0x0C00FF00u);
    EXPECT_EQ(toggle("Cab", "TSC1", true).Type(), 0);
    EXPECT_EQ(idOf("TSC1"), 0x0C00FF00u);
    EXPECT_FALSE(receives("Cab", "TSC1"));

    // The address claim goes to everybody.
    const std::uint32_t claim = idOf("AC");
    ASSERT_EQ(claim, 0x18EEFE00u);
    EXPECT_EQ(toggle("Brk", "AC").Type(), 0);
    // One receiver would normally mean its address as destination, which would be 0x18EE0100. The
    // address claim goes from the null address straight to 0xFF instead.
    EXPECT_EQ(idOf("AC"), 0x18EEFF00u);
    EXPECT_EQ(toggle("Cab", "AC", true).Type(), 0);
    EXPECT_TRUE(receives("Brk", "AC"));
    // Even a plain click that leaves a single receiver keeps the claim global, unlike TSC1.
    EXPECT_EQ(toggle("Cab", "AC").Type(), 0);
    EXPECT_EQ(idOf("AC"), 0x18EEFF00u);
    EXPECT_TRUE(receives("Brk", "AC"));
}

// EEC1 has the high byte 0xF0, so its identifier has no destination to adapt. Nor does a plain
// click replace receivers here: had Brk displaced Cab, the click on Cab would have ticked it again
// instead of unticking it.
TEST_F(J1939AssignTest, ABroadcastGroupNeverChangesItsIdentifier)
{
    const std::uint32_t id = idOf("EEC1");
    EXPECT_EQ(toggle("Brk", "EEC1").Type(), 0);
    EXPECT_TRUE(receives("Brk", "EEC1"));
    EXPECT_EQ(toggle("Cab", "EEC1").Type(), 0);
    EXPECT_FALSE(receives("Cab", "EEC1"));
    EXPECT_EQ(idOf("EEC1"), id);
}

// The click is answered with result 114 and one beep. No undo step may remain, and the identifier
// keeps its null destination, or the message would name a receiver that it does not have.
TEST_F(J1939AssignTest, AMessageWithoutSignalsTakesNoReceiver)
{
    int beeps = 0;
    // The beep handler is shared by the whole process and the lambda refers to a local counter, so
    // the previous handler has to be put back before the test ends.
    const BeepHandler previous = SetBeepHandler([&] { ++beeps; });
    const std::size_t steps = UndoSteps();
    EXPECT_EQ(toggle("Brk", "Req").Type(), 114);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_EQ(idOf("Req"), 0x18EAFE00u);
    // Without a sent message there is nothing to toggle, and the call returns without a complaint.
    EXPECT_EQ(J1939Util::ToggleReceiver(node("Brk"), nullptr, networks, *document, false).Type(), 0);
    SetBeepHandler(previous);
}

// A suffix is an underscore and four characters that read as a hexadecimal number. It is counted
// up and written back as four lowercase digits, so 00ff becomes 0100 and ffff wraps to 0000. Any
// other ending is kept as part of the name and gets _0000 behind it.
TEST_F(J1939AssignTest, UniqueNamesCountUpFromTheSuffix)
{
    // "Abc" receives a suffix like the others. "EEC1_-001" reads as minus one and counts up to
    // 0000, while "EEC1_0xg1" does not read to its end and is therefore extended.
    const struct
    {
        const char* base;
        const char* name;
    } cases[] = {
        { "EEC1", "EEC1_0000" },
        { "EEC1_0000", "EEC1_0001" },
        { "EEC1_00ff", "EEC1_0100" },
        { "EEC1_ffff", "EEC1_0000" },
        { "TSC1_zz99", "TSC1_zz99_0000" },
        { "Abc", "Abc_0000" },
        // the suffix reads as a hexadecimal number: a 0x or 0X before it, a blank or a sign
        { "EEC1_0x1a", "EEC1_001b" },
        { "EEC1_0X1A", "EEC1_001b" },
        { "EEC1_0xg1", "EEC1_0xg1_0000" },
        { "EEC1_ 0x1", "EEC1_0002" },
        { "EEC1_ 12a", "EEC1_012b" },
        { "EEC1_+0ff", "EEC1_0100" },
        { "EEC1_-001", "EEC1_0000" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        std::string name;
        EXPECT_EQ(J1939Util::MakeUniqueMessageName(c.base, name, db()).Code(), 0);
        EXPECT_EQ(name, c.name);
    }
}

// A step the database refuses with an error code, 120 the lowest, ends the operation with that
// refusal and leaves the groups as they were: an identifier change, a dropped copy whose copy or
// transmitter is refused, a node made a further or the new transmitter, a receiver whose destination
// is refused.
TEST_F(J1939AssignTest, ARefusedStepEndsTheOperationWithTheRefusal)
{
    const VNodeTxMsgAd* anyRelation = sent("Eng", "EEC1");
    ASSERT_NE(anyRelation, nullptr);
    // Both type numbers are read here because the loop replaces the document, after which the
    // relation pointer must not be used.
    const int messageType = message("EEC1").GetObjectType();
    const int relationType = anyRelation->GetObjectType();
    // DropCopy and DropLink go through the same function and differ in its copy flag; Move,
    // ChangeId and Receive have calls of their own.
    enum Operation { ChangeId, DropCopy, DropLink, Move, Receive };
    const struct
    {
        const char* name;
        Operation operation;
        int type;
        bool create; // the creation (or copy) refused, else the change
    } cases[] = {
        { "the identifier change", ChangeId, messageType, false },
        { "the copy of the group", DropCopy, messageType, true },
        { "the copy's transmitter", DropCopy, relationType, true },
        { "the further transmitter", DropLink, relationType, true },
        { "the moved group's new transmitter", Move, relationType, true },
        { "a new receiver's destination", Receive, messageType, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto owned = std::make_unique<testing::RefusingDatabase>();
        // The document takes ownership of the database in the next line, so this reference is kept
        // to switch the refusals on and off. It is valid as long as the document lives.
        testing::RefusingDatabase& refusing = *owned;
        document = std::make_unique<VSgbDatabaseDocument>(std::move(owned));
        ASSERT_TRUE(document->OnOpenDocument(path));
        // Read again from the new database, as the list held so far came from the document just
        // replaced.
        networks = db().CopyNetworkList();
        // The addresses have to be assigned before refusals are armed, since setting them changes
        // the database as well.
        for (const auto& [name, address] : { std::pair { "Eng", 0 }, { "Brk", 1 }, { "Cab", 3 }, { "Tool", 5 } })
            ASSERT_EQ(node(name).SetAddress(address).Type(), 0);
        const std::uint32_t before = idOf("EEC1");
        // Just one object type and one kind of step, creation or change, is refused per row. The
        // steps before it succeed, so the operation has something to take back.
        refusing.refuseType = c.type;
        refusing.refuseWith = 120;
        refusing.refuseCreate = c.create;
        refusing.refuseAssign = !c.create;
        // Deleting stays permitted, so that objects created before the refusal can be removed
        // again.
        refusing.refuseDelete = false;
        const std::uint32_t tsc1 = idOf("TSC1");
        VValidationResultSet result;
        if (c.operation == ChangeId) {
            // The composed command lives in this block alone and is finished before the state is
            // compared below.
            VSgbComposedCommand composed(TheCommandManager());
            // Adding one changes the source address from 0 to 1, giving 0x0CF00401, an identifier
            // the fixture's EEC1 does not have.
            result = J1939Util::ChangeCanId(message("EEC1"), before + 1, *document, composed);
        } else if (c.operation == Move) {
            result = J1939Util::DropTxMessageOnNode(*sent("Eng", "EEC1"), node("Cab"), true, nullptr, *document);
        } else if (c.operation == Receive) {
            ui.clear();
            result = J1939Util::ToggleReceiver(node("Cab"), sent("Eng", "TSC1"), networks, *document, false);
        } else {
            result = J1939Util::DropMessageOnNode(message("EEC1"), node("Cab"), c.operation == DropCopy, nullptr, *document);
        }
        EXPECT_EQ(result.Type(), 120);
        // Shows that the result 120 comes from the armed refusal and that the operation really
        // reached that step.
        EXPECT_GE(refusing.refused, 1);
        refusing.refuseWith = 0;
        EXPECT_EQ(idOf("EEC1"), before);
        EXPECT_EQ(idOf("TSC1"), tsc1);
        EXPECT_NE(sent("Eng", "EEC1"), nullptr);
        EXPECT_EQ(sent("Cab", "EEC1"), nullptr);
        EXPECT_FALSE(receives("Cab", "TSC1"));
        // Either no copy exists or Cab does not send it. The relation is looked up only if the
        // message was found.
        EXPECT_EQ(db().FindMessage("EEC1_0000") && sent("Cab", "EEC1_0000"), false);
        // Destroys the document together with the refusing database it owns, before the next row
        // builds its own.
        document.reset();
    }
}

// The copy keeps priority and group and takes the source address of the node it is dropped on, so
// Cab with address 3 makes 0x0CF00403 out of 0x0CF00400.
TEST_F(J1939AssignTest, ACopiedGroupIsSentByTheNodeUnderANewName)
{
    const std::size_t steps = UndoSteps();
    EXPECT_EQ(J1939Util::DropMessageOnNode(message("EEC1"), node("Cab"), true, nullptr, *document).Type(), 0);
    VMessageAd* copy = db().FindMessage("EEC1_0000");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(static_cast<std::uint32_t>(copy->GetCanId()), 0x0CF00403u);
    EXPECT_NE(db().FindRelationByIds(node("Cab"), *copy), nullptr);
    EXPECT_EQ(copy->GetMessageSignals().size(), 1u);
    // Message, signals, transmitter and new identifier together count as one undo step.
    EXPECT_EQ(UndoSteps(), steps + 1);

    // The copy of the copy counts on; the same address again is refused.
    EXPECT_EQ(J1939Util::DropMessageOnNode(*copy, node("Tool"), true, nullptr, *document).Type(), 0);
    VMessageAd* second = db().FindMessage("EEC1_0001");
    ASSERT_NE(second, nullptr);
    // Tool has address 5, and the name counts on from the _0000 of the message being copied.
    EXPECT_EQ(static_cast<std::uint32_t>(second->GetCanId()), 0x0CF00405u);
    // A further copy for Cab would need 0x0CF00403 again, which the first copy holds. The drop
    // ends with 139 and must leave neither a third message nor an undo step.
    EXPECT_EQ(
        J1939Util::DropMessageOnNode(message("EEC1"), node("Cab"), true, nullptr, *document).Type(), 139);
    EXPECT_EQ(db().FindMessage("EEC1_0002"), nullptr);
    EXPECT_EQ(UndoSteps(), steps + 2);

    Undo();
    Undo();
    EXPECT_EQ(db().FindMessage("EEC1_0000"), nullptr);
    EXPECT_EQ(db().FindMessage("EEC1_0001"), nullptr);
}

// With the copy flag false the message itself gains a second transmitter. It has room for one
// source address, which becomes that of the node dropped on last, here Brk with 1.
TEST_F(J1939AssignTest, ALinkedGroupGetsTheNodeAsFurtherTransmitter)
{
    EXPECT_EQ(
        J1939Util::DropMessageOnNode(message("EEC1"), node("Brk"), false, nullptr, *document).Type(), 0);
    EXPECT_NE(sent("Brk", "EEC1"), nullptr);
    EXPECT_NE(sent("Eng", "EEC1"), nullptr);
    EXPECT_EQ(idOf("EEC1"), 0x0CF00401u);
    Undo();
    // One undo takes back the relation and the identifier together; if either stayed, the source
    // address would no longer fit the transmitters.
    EXPECT_EQ(sent("Brk", "EEC1"), nullptr);
    EXPECT_EQ(idOf("EEC1"), 0x0CF00400u);
}

// A move adds the new transmitter, removes the old one and puts the new node's address 5 into the
// low byte.
TEST_F(J1939AssignTest, AMovedGroupLeavesItsOldTransmitter)
{
    EXPECT_EQ(
        J1939Util::DropTxMessageOnNode(*sent("Eng", "EEC1"), node("Tool"), true, nullptr, *document).Type(),
        0);
    EXPECT_NE(sent("Tool", "EEC1"), nullptr);
    EXPECT_EQ(sent("Eng", "EEC1"), nullptr);
    EXPECT_EQ(idOf("EEC1"), 0x0CF00405u);

    // Moving to a node of the same address keeps the identifier and is not refused.
    ASSERT_EQ(node("Brk").SetAddress(5).Type(), 0);
    EXPECT_EQ(
        J1939Util::DropTxMessageOnNode(*sent("Tool", "EEC1"), node("Brk"), true, nullptr, *document).Type(),
        0);
    EXPECT_NE(sent("Brk", "EEC1"), nullptr);
    EXPECT_EQ(idOf("EEC1"), 0x0CF00405u);
}

// Without a transmitter both addresses become null: 0xFE as destination and 0xFE as source give
// 0x0C00FEFE, and the receivers are dropped too.
TEST_F(J1939AssignTest, RemovingTheLastTransmitterNullsTheAddressesAndTheReceivers)
{
    // Spare occupies 0x0C00FEFE. It has to go first, or TSC1 could not take that identifier and
    // would be deleted instead.
    ASSERT_EQ(document->DeleteDataAd(message("Spare")).Type(), 0);
    ASSERT_EQ(toggle("Brk", "TSC1").Type(), 0);
    ASSERT_EQ(idOf("TSC1"), 0x0C000100u);
    // Counted after the preparations, so the difference measures the removal alone.
    const std::size_t steps = UndoSteps();
    J1939Util::DeleteTxMessageFromMatrix(*sent("Eng", "TSC1"), *document);
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(idOf("TSC1"), 0x0C00FEFEu);
    EXPECT_EQ(sent("Eng", "TSC1"), nullptr);
    EXPECT_FALSE(receives("Brk", "TSC1"));
    // A single undo restores the address, the transmitter and the receiver, all of which the
    // removal had changed.
    Undo();
    EXPECT_EQ(idOf("TSC1"), 0x0C000100u);
    EXPECT_NE(sent("Eng", "TSC1"), nullptr);
    EXPECT_TRUE(receives("Brk", "TSC1"));
}

// Two messages cannot share an identifier, so TSC1 cannot fall back to the null one here. It is
// deleted along with ReqSpeed, while Spare stays untouched.
TEST_F(J1939AssignTest, WhenTheNullIdentifierIsTakenTheLastTransmitterTakesTheMessageAlong)
{
    // Spare already has TSC1's null identifier: TSC1 goes, with its signal nothing else maps.
    const std::uint32_t spare = idOf("Spare");
    ASSERT_EQ(spare, 0x0C00FEFEu);
    ASSERT_NE(db().FindSignal("ReqSpeed"), nullptr);
    J1939Util::DeleteTxMessageFromMatrix(*sent("Eng", "TSC1"), *document);
    EXPECT_EQ(db().FindMessage("TSC1"), nullptr);
    EXPECT_EQ(db().FindSignal("ReqSpeed"), nullptr);
    EXPECT_EQ(idOf("Spare"), spare);
    // The single undo has to bring back the signal as well as the message, with its former
    // identifier.
    Undo();
    ASSERT_NE(db().FindMessage("TSC1"), nullptr);
    EXPECT_EQ(idOf("TSC1"), 0x0C00FE00u);
    EXPECT_NE(db().FindSignal("ReqSpeed"), nullptr);
}

// The nodes hold 0, 1, 3 and 5, so 2 is the lowest gap. The copy must not keep Tool's address 5,
// as an address may belong to one node of a network.
TEST_F(J1939AssignTest, ACopiedNodeTakesTheLowestFreeAddress)
{
    auto* commands = new VSgbDoneCommands(TheCommandManager());
    // Registering before the copy starts lets its steps collect in one entry of the undo list.
    commands->RegisterWithManager();
    VNodeAd* copy = nullptr;
    // Results from 120 up are refusals; lower ones may be notes and do not stop the copy.
    EXPECT_LT(J1939Util::CopyNode(node("Tool"), copy, networks, *commands, *document).Type(), 120);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetAddress(), 2);
    // Holds the number of undo steps after the copy. One undo must lower it by exactly one.
    const std::size_t relations = UndoSteps();
    Undo();
    EXPECT_EQ(UndoSteps(), relations - 1);
}

// The new node does not become a further transmitter of EEC1, as that would change the original's
// source address. It sends its own copy, EEC1_0000, with the new address 2 in the low byte.
TEST_F(J1939AssignTest, ACopiedNodeSendsCopiesOfItsGroups)
{
    auto* commands = new VSgbDoneCommands(TheCommandManager());
    commands->RegisterWithManager();
    VNodeAd* copy = nullptr;
    EXPECT_LT(J1939Util::CopyNode(node("Eng"), copy, networks, *commands, *document).Type(), 120);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetAddress(), 2);
    EXPECT_EQ(db().FindRelationByIds(*copy, message("EEC1")), nullptr);
    VMessageAd* eec1 = db().FindMessage("EEC1_0000");
    ASSERT_NE(eec1, nullptr);
    EXPECT_EQ(static_cast<std::uint32_t>(eec1->GetCanId()), 0x0CF00402u);
    EXPECT_NE(db().FindRelationByIds(*copy, *eec1), nullptr);
}

// Brk was the sole receiver of TSC1, so deleting it leaves the destination naming an address
// nobody has. The destination therefore returns to null in the same step, and undo restores the
// node and the address together.
TEST_F(J1939AssignTest, DeletingANodePutsTheDestinationsRightInTheSameStep)
{
    ASSERT_EQ(toggle("Brk", "TSC1").Type(), 0);
    ASSERT_EQ(idOf("TSC1"), 0x0C000100u);
    const std::size_t steps = UndoSteps();
    J1939Util::DeleteNodeFromMatrix(node("Brk"), networks, *document);
    EXPECT_EQ(db().FindNode("Brk"), nullptr);
    EXPECT_EQ(idOf("TSC1"), 0x0C00FE00u);
    EXPECT_EQ(UndoSteps(), steps + 1);
    Undo();
    ASSERT_NE(db().FindNode("Brk"), nullptr);
    EXPECT_EQ(idOf("TSC1"), 0x0C000100u);
}

// Deleting one of two receivers of a group sent to everybody gives the group the other's address; with
// two receivers left it stays global.
TEST_F(J1939AssignTest, DeletingOneOfSeveralReceiversNamesTheOneLeft)
{
    // Cab has address 3 and Brk 1, so the one left over is recognised from the destination byte.
    const struct
    {
        const char* name;
        std::vector<const char*> receivers;
        const char* deleted;
        std::uint32_t id;
    } cases[] = {
        { "the first of two", { "Brk", "Cab" }, "Brk", 0x0C000300 },
        { "the second of two", { "Brk", "Cab" }, "Cab", 0x0C000100 },
        { "one of three", { "Brk", "Cab", "Tool" }, "Cab", 0x0C00FF00 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t start = UndoSteps();
        // The first click goes without Shift and the following ones with it; otherwise each would
        // replace the receiver ticked before.
        bool shift = false;
        for (const char* receiver : c.receivers) {
            ASSERT_EQ(toggle(receiver, "TSC1", shift).Type(), 0);
            shift = true;
        }
        ASSERT_EQ(idOf("TSC1"), 0x0C00FF00u);
        J1939Util::DeleteNodeFromMatrix(node(c.deleted), networks, *document);
        EXPECT_EQ(db().FindNode(c.deleted), nullptr);
        EXPECT_EQ(idOf("TSC1"), c.id);
        // Takes back the deletion and the clicks of this row, because the next row needs the node
        // and the null destination again.
        while (UndoSteps() > start)
            Undo();
        ASSERT_NE(db().FindNode(c.deleted), nullptr);
        ASSERT_EQ(idOf("TSC1"), 0x0C00FE00u);
    }
}

// The matrix's drops and deletes run without plug-in events; the handler is back afterwards.
TEST_F(J1939AssignTest, DropsAndDeletesAskNoPlugIn)
{
    std::vector<int> events;
    // The handler is process-wide and this one writes to a local vector, so the earlier handler is
    // kept for the end of the test.
    const VSgbPlugInEventHandler before
        = SetPlugInEventHandler([&events](int kind, platform::com::IUnknown*) { events.push_back(kind); });
    struct Case
    {
        const char* name;
        std::function<void()> run;
    };
    // The calls are wrapped in lambdas so that messages and nodes are looked up when a row runs.
    // The rows share one document without undo, which is why the deletions come last.
    const std::vector<Case> cases = {
        { "message dropped on a node", [&] { J1939Util::DropMessageOnNode(message("EEC1"), node("Brk"), true, nullptr, *document); } },
        { "sent group dropped on a node",
            [&] { J1939Util::DropTxMessageOnNode(*sent("Eng", "TSC1"), node("Brk"), false, nullptr, *document); } },
        { "sent group deleted", [&] { J1939Util::DeleteTxMessageFromMatrix(*sent("Eng", "EEC1"), *document); } },
        { "node deleted", [&] { J1939Util::DeleteNodeFromMatrix(node("Brk"), networks, *document); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        c.run();
        EXPECT_TRUE(events.empty()) << events.size();
    }
    // Outside them the adapters' events reach the handler again.
    events.clear();
    // Shows that the silence above came from the operations and not from a handler that had been
    // lost: the event is delivered with its kind.
    EXPECT_TRUE(FirePlugInEvent(25, nullptr));
    EXPECT_EQ(events, std::vector<int> { 25 });
    SetPlugInEventHandler(before);
}

} // namespace
} // namespace editor
