// Pasting and dropping onto the J1939 matrix's nodes and nodes item, and the drop effects over a node.
#include "editor/matrix/j1939_transfer.h"

#include "editor/matrix/tests/j1939_fixture.h"
#include "editor/shell/output.h"
#include "editor/viewdata/folder_views.h"
#include "editor/viewdata/key_state.h"
#include "editor/viewdata/message_signal_views.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/node_tx_msg_view.h"
#include "editor/viewdata/node_views.h"
#include "editor/viewdata/signal_views.h"

#include <memory>

namespace editor {
namespace {

// Exercises the J1939Util transfer functions on a fixture document and checks what they return and
// what they change: identifiers, transmit relations, undo steps, beeps and status texts. The tests
// wrap database objects in views, pass them as raw pointers in a list while keeping ownership, and
// then look the objects up again by name. Set-up replaces the beep handler with a counter, so a
// refused transfer can be told from a quiet one. Tests that change the document by a transfer
// mostly undo it and check that the earlier state is back.
class J1939TransferTest : public testing::J1939DocumentTest
{
protected:
    void SetUp() override
    {
        J1939DocumentTest::SetUp();
        // SetBeepHandler hands back the handler it replaces, which is kept for TearDown.
        mBeep = SetBeepHandler([this] { ++beeps; });
    }
    void TearDown() override
    {
        // The counting lambda captures this, so the earlier handler must return before the fixture
        // goes away, or a later beep would touch a dead object.
        SetBeepHandler(mBeep);
        J1939DocumentTest::TearDown();
    }
    std::unique_ptr<VSgbViewNode> nodeView(const char* name)
    {
        return std::make_unique<VSgbViewNode>(node(name), *document, 30);
    }
    std::unique_ptr<VSgbViewMessage> messageView(const char* name)
    {
        return std::make_unique<VSgbViewMessage>(message(name), *document, 30);
    }
    std::unique_ptr<VSgbViewNodeTxMsg> sentView(const char* nodeName, const char* messageName)
    {
        // The relation is dereferenced unchecked, so the named node must already transmit the
        // named message.
        return std::make_unique<VSgbViewNodeTxMsg>(*sent(nodeName, messageName), *document, 30);
    }

    int beeps = 0;
    std::vector<std::pair<std::string, int>> statuses;
    // Collects each reported text with its icon, so a test can check both how many reports came
    // and what they said.
    J1939Util::StatusSink status
        = [this](const std::string& text, int icon) { statuses.emplace_back(text, icon); };

private:
    BeepHandler mBeep;
};

TEST_F(J1939TransferTest, PastingAnEmptyListBeepsAndChangesNothing)
{
    const auto target = nodeView("Brk");
    const std::size_t steps = UndoSteps();
    EXPECT_EQ(J1939Util::TransferOntoNode(*target, {}, false, 0, *document, status).Type(), 280);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(UndoSteps(), steps);
}

TEST_F(J1939TransferTest, DroppedGroupsAreLinkedWithCtrlCopiedWithoutAndMovedWithShift)
{
    // In the link and move rows EEC1 itself is readdressed: 0x0CF00400 becomes 0x0CF00401, the
    // last byte being the J1939 source address. In the copy rows EEC1 keeps 00 and the new
    // EEC1_0000 gets 01. Only the move takes EEC1 away from Eng.
    const struct
    {
        const char* name;
        unsigned keys;
        bool transmitted;
        std::uint32_t eec1;
        bool engSends;
        bool brkSends;
        // Null means that the row expects no new message.
        const char* copy;
    } cases[] = {
        { "Ctrl links", kKeyStateControl, false, 0x0CF00401, true, true, nullptr },
        { "no key copies", 0, false, 0x0CF00400, true, false, "EEC1_0000" },
        { "Shift moves the transmitted group", kKeyStateShift, true, 0x0CF00401, false, true, nullptr },
        { "no key copies the transmitted group", 0, true, 0x0CF00400, true, false, "EEC1_0000" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto target = nodeView("Brk");
        std::unique_ptr<VSgbViewDataRoot> dragged;
        if (c.transmitted)
            dragged = sentView("Eng", "EEC1");
        else
            dragged = messageView("EEC1");
        const std::size_t steps = UndoSteps();
        EXPECT_EQ(
            J1939Util::TransferOntoNode(*target, { dragged.get() }, true, c.keys, *document, status).Type(),
            0);
        // The whole transfer must be one undo step, however many objects it touches, because a
        // single Undo below has to revert it.
        EXPECT_EQ(UndoSteps(), steps + 1);
        EXPECT_EQ(idOf("EEC1"), c.eec1);
        EXPECT_EQ(sent("Eng", "EEC1") != nullptr, c.engSends);
        EXPECT_EQ(sent("Brk", "EEC1") != nullptr, c.brkSends);
        if (c.copy) {
            VMessageAd* copy = db().FindMessage(c.copy);
            // Stops the test here on a missing copy, since the next lines dereference it.
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(static_cast<std::uint32_t>(copy->GetCanId()), 0x0CF00401u);
            EXPECT_NE(db().FindRelationByIds(node("Brk"), *copy), nullptr);
        }
        // Released first, so that no drag view is alive while the undo changes the objects it was
        // built from.
        dragged.reset();
        Undo();
        // These checks also guard the next row, which starts from the same document and needs EEC1
        // back at Eng with its old identifier.
        EXPECT_EQ(idOf("EEC1"), 0x0CF00400u);
        EXPECT_EQ(db().FindMessage("EEC1_0000"), nullptr);
        EXPECT_NE(sent("Eng", "EEC1"), nullptr);
        EXPECT_EQ(sent("Brk", "EEC1"), nullptr);
    }
    EXPECT_EQ(beeps, 0);
}

TEST_F(J1939TransferTest, ACopyWithAUsedIdentifierBeepsAndSaysWhy)
{
    // This first drop uses up the identifier that a copy on Brk would get, so the paste below has
    // to collide.
    ASSERT_EQ(J1939Util::DropMessageOnNode(message("EEC1"), node("Brk"), true, nullptr, *document).Type(), 0);
    const auto target = nodeView("Brk");
    const auto pasted = messageView("EEC1");
    EXPECT_EQ(
        J1939Util::TransferOntoNode(*target, { pasted.get() }, false, 0, *document, status).Type(), 139);
    // Must hold before statuses[0] is read; it also shows that the failure is reported once.
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_EQ(statuses[0].first,
        "Operation failed: Cannot duplicate message because a message with the target CAN ID already exists");
    EXPECT_EQ(statuses[0].second, 5);
    EXPECT_GE(beeps, 1);
}

TEST_F(J1939TransferTest, PastingOnTheNodesItemCopiesOnlyNodes)
{
    VSgbViewNodes nodes(*db().GetNodesRoot(), *document);
    const auto tool = nodeView("Tool");
    const auto group = messageView("EEC1");
    const std::size_t count = db().GetNodeList().size();
    const std::size_t messages = db().GetMessageList().size();
    // The message comes first in the list on purpose: it has to be skipped without failing the
    // paste or stopping the node behind it from being copied.
    EXPECT_EQ(
        J1939Util::TransferOntoNodes(nodes, { group.get(), tool.get() }, false, networks, *document).Type(), 0);
    EXPECT_EQ(beeps, 0); // a paste that worked is quiet
    EXPECT_EQ(db().GetNodeList().size(), count + 1);
    EXPECT_EQ(db().GetMessageList().size(), messages);
    Undo();
    EXPECT_EQ(db().GetNodeList().size(), count);
}

TEST_F(J1939TransferTest, DropEffectsOverANode)
{
    const auto target = nodeView("Brk");
    const auto group = messageView("EEC1");
    const auto transmitted = sentView("Eng", "EEC1");
    const auto other = nodeView("Cab");
    VSignalAd* signal = db().FindSignal("EngSpeed");
    ASSERT_NE(signal, nullptr);
    const auto signalView = std::make_unique<VSgbViewSignal>(*signal, *document, 30);
    const int nodeEffect = other->GetDropEffect(0, *target);
    const int signalEffect = signalView->GetDropEffect(0, *target);
    EXPECT_EQ(J1939Util::DropEffectOnNode({}, 0, *target), -1);
    EXPECT_EQ(J1939Util::DropEffectOnNode({ group.get() }, kKeyStateControl, *target), DropLink);
    EXPECT_EQ(J1939Util::DropEffectOnNode({ group.get() }, 0, *target), DropCopy);
    EXPECT_EQ(J1939Util::DropEffectOnNode({ transmitted.get() }, kKeyStateShift, *target), DropMove);
    EXPECT_EQ(J1939Util::DropEffectOnNode({ transmitted.get() }, 0, *target), DropCopy);
    // A parameter group first keeps its effect over objects that answer otherwise (a node or a signal
    // dropped on a node answers none).
    ASSERT_EQ(nodeEffect, DropNone);
    // The mixed lists below prove something only if these views answer DropNone on their own;
    // otherwise DropLink or DropCopy might not come from the group.
    ASSERT_EQ(signalEffect, DropNone);
    EXPECT_EQ(J1939Util::DropEffectOnNode({ group.get(), other.get() }, kKeyStateControl, *target), DropLink);
    EXPECT_EQ(J1939Util::DropEffectOnNode({ group.get(), signalView.get(), transmitted.get() }, 0, *target),
        DropCopy);
    // Without a group in the list nothing overrides the objects' own answers.
    EXPECT_EQ(J1939Util::DropEffectOnNode({ other.get(), signalView.get() }, 0, *target), DropNone);

    // A message that is no parameter group answers for itself: it links, also beside a second one that
    // links; beside one that answers none, nothing.
    for (const char* name : { "Spare", "Req" }) {
        // The format is changed on a copy and then assigned through the document. Codes below 120
        // count as success here; the refusals in the tests above are 139 and 280.
        VMessageAd copy(message(name));
        ASSERT_LT(copy.SetIdFormat(1).Code(), 120);
        ASSERT_LT(document->AssignObject(message(name), copy).Type(), 120);
        ASSERT_EQ(message(name).GetIdFormat(), 1);
    }
    // Built after the format change, so the views stand for messages that are no longer parameter
    // groups.
    const auto spare = messageView("Spare");
    const auto request = messageView("Req");
    EXPECT_EQ(J1939Util::DropEffectOnNode({ spare.get() }, 0, *target), DropLink);
    // Ctrl makes no difference here, whereas a parameter group copies without a key and links only
    // with Ctrl.
    EXPECT_EQ(J1939Util::DropEffectOnNode({ spare.get() }, kKeyStateControl, *target), DropLink);
    EXPECT_EQ(J1939Util::DropEffectOnNode({ spare.get(), request.get() }, 0, *target), DropLink);
    EXPECT_EQ(J1939Util::DropEffectOnNode({ spare.get(), other.get() }, 0, *target), DropNone);
    // Both orders are tried because being first does not help such a message, unlike a parameter
    // group.
    EXPECT_EQ(J1939Util::DropEffectOnNode({ other.get(), spare.get() }, 0, *target), DropNone);
}

TEST_F(J1939TransferTest, ASignalOfAGroupDroppedOnANodeBecomesOneItReceives)
{
    const auto target = nodeView("Brk");
    VMessageSignalAd* mapping = nullptr;
    // Finds the relation between message and signal by the signal's name; if several matched, the
    // last would be used.
    for (VMessageSignalAd* relation : db().GetMessageSignalList())
        if (relation->GetSignalAd().GetName() == "EngSpeed")
            mapping = relation;
    ASSERT_NE(mapping, nullptr);
    const auto dragged = std::make_unique<VSgbViewMessageSignal>(*mapping, *document, 14, 30);
    EXPECT_EQ(J1939Util::DropEffectOnNode({ dragged.get() }, 0, *target), DropLink);
    // Searches the database anew on each call, so the same check serves before the drop, after it
    // and after the undo.
    const auto receivers = [&] { return db().FindSubObject(node("Brk"), *mapping) != nullptr; };
    // Brk must not receive the signal yet, or the check after the drop would pass without any
    // change.
    ASSERT_FALSE(receivers());
    const std::size_t steps = UndoSteps();
    EXPECT_EQ(J1939Util::TransferOntoNode(*target, { dragged.get() }, true, 0, *document, status).Type(), 0);
    EXPECT_TRUE(receivers());
    EXPECT_EQ(UndoSteps(), steps + 1);
    Undo();
    EXPECT_FALSE(receivers());
}

} // namespace
} // namespace editor
