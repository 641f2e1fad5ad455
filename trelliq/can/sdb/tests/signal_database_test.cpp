// The signal database: indexes, selection states and their propagation, attribute overrides and
// parent links after destruction.
#include "trelliq/can/sdb/signal_database.h"

#include <gtest/gtest.h>

#include <limits>

using namespace sdbapi;

namespace {

// Holds one database with one network linked to it. Members are destroyed in reverse order, so the
// handle to the network goes before the one to the database. Messages come from frame(), which
// links them to this network.
struct Fixture
{
    vork::RCPtr<SignalDatabase> db { new SignalDatabase };
    vork::RCPtr<SDBNetwork> net { new SDBNetwork("Net") };

    Fixture() { net->setDatabase(db.get()); }

    // Links the message to the network before its signals exist, so the network's signal lookup
    // has to take in signals that arrive later. Each signal gets its record, and with it its name,
    // before it joins the message.
    SDBFrame* frame(std::uint32_t id, const std::string& name, std::initializer_list<const char*> signals)
    {
        vork::RCPtr<SDBFrame> f(new SDBFrame);
        f->setName(name);
        f->setCanId(id);
        f->setNetwork(net.get());
        for (const char* s : signals) {
            vork::RCPtr<SDBSignal> sig(new SDBSignal);
            SignalRecord r;
            r.name = s;
            sig->setRecord(r);
            sig->setFrame(f.get());
        }
        // The local handle ends here. The plain pointer stays good because the network holds the
        // message, so it must not be used once the network is gone.
        return f.get();
    }
};

// Frees a block of four slots holding stray, so that the list growing next likely gets it back with
// stray still in the slots it has not filled: an index one past the end then finds junk, not null.
template <class T, class Add> void growOverStaleSlots(T* stray, Add add)
{
    {
        // Four pointers match the request of a list that doubles its room when it goes from two
        // entries to three. That is why the lists below hold two entries before this runs.
        std::vector<T*> junk(4, stray);
    }
    // Runs after the inner block has closed, because the slots must be back with the allocator
    // before the list asks for room.
    add();
}

} // namespace

TEST(SignalDatabase, IndexOnePastTheEndGivesNull)
{
    Fixture x;
    {
        SCOPED_TRACE("signals of a message");
        SDBFrame* f = x.frame(1, "F", { "a", "b" });
        // Both signals are made before the block of slots is freed, so their own allocations
        // cannot take it in place of the list.
        vork::RCPtr<SDBSignal> stray(new SDBSignal);
        vork::RCPtr<SDBSignal> third(new SDBSignal);
        growOverStaleSlots(stray.get(), [&] { third->setFrame(f); });
        ASSERT_EQ(f->signalCount(), 3);
        // Index 2 is the last valid one and index 3 equals the count. A bounds check that let the
        // count itself through would read the stale slot and return stray.
        EXPECT_EQ(f->signalAt(2), third);
        EXPECT_EQ(f->signalAt(3), nullptr);
    }
    SDBFrame* frames[3] {};
    {
        SCOPED_TRACE("messages of a network");
        // A network of its own, since the one in x already holds message F and the third message
        // here has to be the one that makes the list grow.
        Fixture y;
        frames[0] = y.frame(1, "A", {});
        frames[1] = y.frame(2, "B", {});
        vork::RCPtr<SDBFrame> stray(new SDBFrame);
        vork::RCPtr<SDBFrame> third(new SDBFrame);
        growOverStaleSlots(stray.get(), [&] { third->setNetwork(y.net.get()); });
        frames[2] = third.get();
        ASSERT_EQ(y.net->frameCount(), 3);
        EXPECT_EQ(y.net->frameAt(2), third);
        EXPECT_EQ(y.net->frameAt(3), nullptr);

        // Traces last to the end of their block, so a failure from here on also prints the one
        // above. The latest trace names the list being checked.
        SCOPED_TRACE("messages of a node");
        // No node N exists yet: linking a message to an unknown node name makes the node, which
        // findNode then returns below.
        y.net->setTransmitter(frames[0], "N");
        y.net->setTransmitter(frames[1], "N");
        vork::RCPtr<SDBFrame> strayFrame(new SDBFrame);
        growOverStaleSlots(strayFrame.get(), [&] { y.net->setTransmitter(frames[2], "N"); });
        SDBNode* node = y.net->findNode("N");
        ASSERT_NE(node, nullptr);
        ASSERT_EQ(node->frameCount(), 3);
        EXPECT_EQ(node->frameAt(2).get(), frames[2]);
        EXPECT_EQ(node->frameAt(3), nullptr);

        SCOPED_TRACE("nodes of a network");
        // N is already there from the links above, so M is the second node and L the third, the
        // one that makes the list grow.
        y.net->nodeFor("M");
        vork::RCPtr<SDBNode> strayNode(new SDBNode("stray"));
        SDBNode* last = nullptr;
        growOverStaleSlots(strayNode.get(), [&] { last = y.net->nodeFor("L"); });
        ASSERT_EQ(y.net->nodeCount(), 3);
        EXPECT_EQ(y.net->nodeAt(2).get(), last);
        EXPECT_EQ(y.net->nodeAt(3), nullptr);
    }
    {
        SCOPED_TRACE("networks of a database");
        vork::RCPtr<SDBNetwork> b(new SDBNetwork("B"));
        vork::RCPtr<SDBNetwork> c(new SDBNetwork("C"));
        vork::RCPtr<SDBNetwork> stray(new SDBNetwork("stray"));
        // x.net is the database's first network, so b is the second and c the third, at index 2.
        b->setDatabase(x.db.get());
        growOverStaleSlots(stray.get(), [&] { c->setDatabase(x.db.get()); });
        ASSERT_EQ(x.db->networkCount(), 3);
        EXPECT_EQ(x.db->networkAt(2), c);
        EXPECT_EQ(x.db->networkAt(3), nullptr);
        // Both networks leave while the database is still alive, which takes it back to the
        // network of the fixture.
        b->setDatabase(nullptr);
        c->setDatabase(nullptr);
    }
}

TEST(SignalDatabase, IndexesKeepDuplicatesAndCaseRules)
{
    Fixture x;
    SDBFrame* first = x.frame(0x100, "A", { "Speed" });
    // The same id as A on purpose: the network keeps both messages, and a lookup by id answers
    // with the one added first.
    SDBFrame* second = x.frame(0x100, "B", { "Other" });
    EXPECT_EQ(x.net->frameCount(), 2);
    EXPECT_EQ(x.net->findFrameById(0x100), first);
    EXPECT_EQ(x.net->findSignal("sPEED"), first->signalAt(0).get());
    EXPECT_EQ(second->findSignal("OTHER"), second->signalAt(0).get());
    // An index outside the list gives null on both sides, past the end as well as below zero.
    EXPECT_EQ(second->signalAt(5), nullptr);
    EXPECT_EQ(second->signalAt(-1), nullptr);

    // A renamed signal is found under its new name only.
    SignalRecord r = first->signalAt(0)->record();
    // The record is a copy, so the new name counts from setRecord on. That call also has to move
    // the signal in the network's name index, or the old name would still find it.
    r.name = "Velocity";
    first->signalAt(0)->setRecord(r);
    EXPECT_EQ(x.net->findSignal("speed"), nullptr);
    EXPECT_EQ(x.net->findSignal("VELOCITY"), first->signalAt(0).get());

    // A changed id moves the message in the id index.
    first->setCanId(0x200);
    // B was hidden behind A under 0x100. It can come forward now because the index kept both
    // entries for the id instead of dropping the second.
    EXPECT_EQ(x.net->findFrameById(0x100), second);
    EXPECT_EQ(x.net->findFrameById(0x200), first);

    // Nodes match exactly; nodeFor makes a second one for another case.
    SDBNode* ecu = x.net->nodeFor("ECU");
    EXPECT_EQ(x.net->findNode("ecu"), nullptr);
    SDBNode* lower = x.net->nodeFor("ecu");
    EXPECT_NE(ecu, lower);
    EXPECT_EQ(x.net->nodeCount(), 2);

    // A message belongs to the node of its latest link only.
    x.net->setTransmitter(first, "ECU");
    x.net->setTransmitter(first, "ecu");
    // Linking to the second node has to take the message out of the first, or it would be listed
    // under both.
    EXPECT_EQ(ecu->frameCount(), 0);
    EXPECT_EQ(lower->frameCount(), 1);
}

TEST(SignalDatabase, NetworksAreFoundUnderTheirCurrentNameOnly)
{
    // Built without Fixture, whose own network would add to the count checked at the end.
    vork::RCPtr<SignalDatabase> db { new SignalDatabase };
    vork::RCPtr<SDBNetwork> a { new SDBNetwork("CAN") };
    vork::RCPtr<SDBNetwork> b { new SDBNetwork("can") };
    a->setDatabase(db.get());
    b->setDatabase(db.get());
    using Found = std::vector<SDBNetwork*>;
    EXPECT_EQ(db->findNetworks("Can"), (Found { a.get(), b.get() })) << "names of any case, in their order";

    // the renamed one under its new name only, the other one still under the old
    a->setName("Body");
    // Both networks matched this name before. The rename must take out a alone and leave the other
    // entry of the same spelling-blind name in place.
    EXPECT_EQ(db->findNetworks("CAN"), (Found { b.get() }));
    EXPECT_EQ(db->findNetworks("body"), (Found { a.get() }));

    // one that leaves the database is found no more
    b->setDatabase(nullptr);
    EXPECT_TRUE(db->findNetworks("can").empty());
    EXPECT_EQ(db->networkCount(), 1);
    a->setDatabase(nullptr);
}

TEST(SignalDatabase, SelectionStatesCombineAndPropagate)
{
    Fixture x;
    SDBFrame* a = x.frame(1, "A", { "a1", "a2" });
    SDBFrame* b = x.frame(2, "B", { "b1" });
    SDBFrame* empty = x.frame(3, "E", {});
    EXPECT_EQ(empty->selectionState(), kNoneSelected) << "a message without signals counts as none";
    // The message's own flag and the state worked out from its signals are separate: with no
    // signals the state is none while the flag is still set.
    EXPECT_TRUE(empty->isSelected());

    empty->setSelected(false);
    EXPECT_EQ(a->selectionState(), kAllSelected);
    // Messages A and B are fully selected and E counts as none, so the network as a whole is
    // partly selected.
    EXPECT_EQ(x.net->selectionState(), kPartlySelected) << "the empty message counts as none selected";

    a->signalAt(0)->setSelected(false);
    EXPECT_EQ(a->selectionState(), kPartlySelected);
    // One of two signals is off, and the change shows at the message and at the database without
    // any call on the levels between.
    EXPECT_EQ(x.db->selectionState(), kPartlySelected);
    a->signalAt(0)->setSelected(true);
    EXPECT_EQ(a->selectionState(), kAllSelected);

    // Deselecting every signal clears the network's any-selected flag.
    a->setSelected(false);
    // b1 is still selected, so clearing message A alone must leave the flag set.
    EXPECT_TRUE(x.net->anySelected());
    b->signalAt(0)->setSelected(false);
    // Clearing the last signal of B also clears the flag of the message, though setSelected was
    // called on the signal.
    EXPECT_FALSE(b->isSelected());
    EXPECT_FALSE(x.net->anySelected());
    EXPECT_EQ(x.db->selectionState(), kNoneSelected);

    b->signalAt(0)->setSelected(true);
    EXPECT_TRUE(x.net->anySelected());
    // Selecting at the top reaches down to the signals: A was cleared as a whole above and comes
    // back complete.
    x.db->setSelected(true);
    EXPECT_EQ(a->selectionState(), kAllSelected);
}

TEST(SignalDatabase, AttributeOverrides)
{
    Fixture x;
    SDBFrame* f = x.frame(1, "A", { "s" });
    AttributeDefinition intDef;
    intDef.name = "GenMsgCycleTime";
    intDef.objectType = ObjectType::Message;
    auto cycle = x.db->addAttributeDefinition(intDef);
    AttributeValue v;
    v.number.integer = 100;
    f->setAttribute(cycle, v);
    // The cycle time is read from the override of the definition with this name, so it needs no
    // setter of its own.
    EXPECT_EQ(f->cycleTime(), 100);
    ASSERT_EQ(f->attributes().size(), 1u);
    v.number.integer = 50;
    f->setAttribute(cycle, v);
    EXPECT_EQ(f->attributes().size(), 1u) << "a second value replaces the entry";
    EXPECT_EQ(f->attributes()[0].number.integer, 50);

    AttributeDefinition start;
    start.name = "GenSigStartValue";
    start.valueType = ValueType::Float;
    auto startDef = x.db->addAttributeDefinition(start);
    AttributeValue sv;
    sv.number.real = 2.5;
    f->signalAt(0)->setAttribute(startDef, sv);
    // A start value is moved into the signal's record. It does not stay behind as an override,
    // which is why the attribute list is empty below.
    EXPECT_TRUE(f->signalAt(0)->record().hasStartValue);
    EXPECT_DOUBLE_EQ(f->signalAt(0)->record().startValue, 2.5);
    EXPECT_TRUE(f->signalAt(0)->attributes().empty());

    // Re-adding a definition overwrites it in place.
    intDef.valueType = ValueType::Float;
    // The same object comes back, so overrides that refer to the definition stay attached and see
    // its new value type.
    EXPECT_EQ(x.db->addAttributeDefinition(intDef), cycle);
    EXPECT_EQ(cycle->valueType, ValueType::Float);

    f->removeAttribute(cycle.get());
    EXPECT_TRUE(f->attributes().empty());
}

// A cycle time given as a real is cut towards zero; one without a 32-bit integer (beyond either
// end, infinite or NaN) leaves the cycle time unset.
TEST(SignalDatabase, ARealCycleTimeIsCutToItsIntegerWhereItHasOne)
{
    Fixture x;
    SDBFrame* f = x.frame(1, "A", { "s" });
    AttributeDefinition realDef;
    realDef.name = "GenMsgCycleTime";
    realDef.objectType = ObjectType::Message;
    realDef.valueType = ValueType::Float;
    auto cycle = x.db->addAttributeDefinition(realDef);
    const double inf = std::numeric_limits<double>::infinity();
    // The range is judged after the cut: 2147483647.9 becomes 2147483647 and fits, while
    // 2147483648.0 is one too many. At the low end -2147483648.9 still fits and -2147483649.0 does
    // not. An unset cycle time reads as -1.
    const struct
    {
        double real;
        std::int32_t cycleTime;
    } cases[] = {
        { 100.7, 100 },
        { -5.5, -5 },
        { 2147483647.0, 2147483647 },
        { 2147483647.9, 2147483647 },
        { 2147483648.0, -1 },
        { -2147483648.0, std::numeric_limits<std::int32_t>::min() },
        { -2147483648.9, std::numeric_limits<std::int32_t>::min() },
        { -2147483649.0, -1 },
        { inf, -1 },
        { -inf, -1 },
        { std::numeric_limits<double>::quiet_NaN(), -1 },
    };
    // The rows share one message, so each value replaces the one before. After 2147483647.9 the
    // next row must fall back to -1 and not keep the earlier cycle time.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.real);
        AttributeValue v;
        v.number.real = c.real;
        f->setAttribute(cycle, v);
        EXPECT_EQ(f->cycleTime(), c.cycleTime);
    }
}

TEST(SignalDatabase, SurvivingChildrenLoseTheirParent)
{
    vork::RCPtr<SDBNetwork> net;
    // Both handles are declared outside the block so that they outlive the fixture and its
    // database.
    vork::RCPtr<SDBSignal> signal;
    {
        Fixture x;
        SDBFrame* f = x.frame(1, "A", { "s" });
        signal = f->signalAt(0);
        net = x.net;
    }
    ASSERT_TRUE(net);
    EXPECT_EQ(net->database(), nullptr);
    EXPECT_NE(signal->frame(), nullptr) << "the network still holds the message";
    // This was the last hold on the message. The signal lives on through its own handle, but its
    // link upwards does not keep the message alive and has to turn null.
    net = nullptr;
    EXPECT_EQ(signal->frame(), nullptr);
}

TEST(SignalDatabase, SignalValueTypeMatchesNamesExactly)
{
    Fixture x;
    x.frame(7, "A", { "Temp", "temp" });
    x.frame(7, "B", { "Temp" });
    // The value type is set by id and signal name, and reaches both messages with id 7. In A the
    // signal temp differs in case and keeps 0.
    x.db->setSignalValueType(7, "Temp", 1);
    EXPECT_EQ(x.net->frameAt(0)->signalAt(0)->record().valueType, 1);
    EXPECT_EQ(x.net->frameAt(0)->signalAt(1)->record().valueType, 0);
    EXPECT_EQ(x.net->frameAt(1)->signalAt(0)->record().valueType, 1);
}

TEST(SignalDatabase, ANodeSelectsAndClearsEachOfItsMessages)
{
    Fixture x;
    SDBFrame* a = x.frame(1, "A", { "a1", "a2" });
    SDBFrame* b = x.frame(2, "B", { "b1" });
    SDBFrame* other = x.frame(3, "C", { "c1" });
    x.net->setTransmitter(a, "Engine");
    x.net->setTransmitter(b, "Engine");
    x.net->setTransmitter(other, "Brakes");
    SDBNode* engine = x.net->findNode("Engine");
    ASSERT_TRUE(engine);
    ASSERT_EQ(engine->frameCount(), 2);

    engine->setSelected(false);
    EXPECT_EQ(a->selectionState(), kNoneSelected);
    EXPECT_EQ(b->selectionState(), kNoneSelected);
    EXPECT_EQ(engine->selectionState(), kNoneSelected);
    EXPECT_EQ(other->selectionState(), kAllSelected) << "another node's message keeps its signals";
    // c1 of the other node is still selected, so the network is partly selected and not cleared.
    EXPECT_EQ(x.net->selectionState(), kPartlySelected);

    // Both messages were fully cleared, so this shows that the node's call also restores all
    // signals of a message, not just the first.
    engine->setSelected(true);
    EXPECT_EQ(a->selectionState(), kAllSelected);
    EXPECT_EQ(b->selectionState(), kAllSelected);
    EXPECT_EQ(engine->selectionState(), kAllSelected);
}
