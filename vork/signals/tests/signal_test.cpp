// Signals and slots: order, guarded receivers, changes during emission, blocking and chaining.
#include "vork/signals/signal.h"

#include "testing/alloc_counter.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using vork::Signal;

namespace {

using Log = std::vector<std::string>;

// Tests how signals call receiver methods and lambdas. Each connection adds a node to the signal's
// ordered list, and a slot tied to a receiver is skipped once that receiver is dead. Slots may
// disconnect, kill receivers, emit again or destroy the signal while an emission runs, so a node
// is then only emptied; an outermost emission unlinks dead nodes as it comes to them. The tests
// read what was called from a log and what is still linked from nodeCount().
struct Receiver : vork::GuardedObject
{
    Receiver(Log* log, std::string name)
        : log(log)
        , name(std::move(name))
    {
    }
    void onValue(int v) { log->push_back(name + ":" + std::to_string(v)); }
    void onNothing() { log->push_back(name); }
    void onBoth(int v, const std::string& s) { log->push_back(name + ":" + std::to_string(v) + s); }
    Log* log;
    std::string name;
};

// Gives the signal an owner that can be destroyed, even from inside one of the signal's own slots.
struct Owner
{
    Signal<int> changed;
};

class SignalTest : public ::testing::Test
{
protected:
    // The fixture keeps ownership; the returned pointer is valid until kill() or the end of the
    // test.
    Receiver* make(const std::string& name)
    {
        receivers.push_back(std::make_unique<Receiver>(&log, name));
        return receivers.back().get();
    }
    // Destroys the receiver but leaves an empty entry in the vector, so the other entries keep
    // their places.
    void kill(Receiver* r)
    {
        for (auto& p : receivers)
            if (p.get() == r)
                p.reset();
    }
    Log log;
    std::vector<std::unique_ptr<Receiver>> receivers;
};

TEST_F(SignalTest, EmptyAndBlockedSignalsCallNothing)
{
    Signal<int> s;
    s.emit(1);
    auto* a = make("A");
    s.connect(a, &Receiver::onValue);
    s.block();
    // Blocks are counted: after two calls to block(), one unblock() still leaves the signal
    // blocked. Values emitted meanwhile are lost, not kept for later.
    s.block();
    s.emit(2);
    s.unblock();
    s.emit(3); // still blocked once
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(s->nodeCount(), 1u);
    s.unblock();
    {
        // The blocker lifts its block at the end of the scope, so 4 is dropped and 5 arrives.
        vork::SignalBlocker blocker(s);
        s.emit(4);
    }
    s.emit(5);
    EXPECT_EQ(log, (Log { "A:5" }));
}

TEST_F(SignalTest, SlotsRunInConnectionOrderAndDeadReceiversArePruned)
{
    Signal<int> s;
    auto *a = make("A"), *b = make("B"), *c = make("C");
    s.connect(a, &Receiver::onValue);
    s.connect(b, &Receiver::onValue);
    s.connect(c, &Receiver::onValue);
    s.emit(1);
    EXPECT_EQ(log, (Log { "A:1", "B:1", "C:1" }));
    kill(b);
    log.clear();
    s.emit(2);
    EXPECT_EQ(log, (Log { "A:2", "C:2" }));
    // The second emission unlinked B's node on its way, so three nodes became two.
    EXPECT_EQ(s->nodeCount(), 2u);
}

TEST_F(SignalTest, ReceiverKilledDuringEmissionIsNotCalled)
{
    Signal<int> s;
    auto *a = make("A"), *b = make("B");
    // Runs first, so B is dead by the time the emission gets to its node. This holds only if a
    // receiver is checked right before its call and not once at the start.
    s.connect(nullptr, [&](int) { kill(b); });
    s.connect(a, &Receiver::onValue);
    s.connect(b, &Receiver::onValue);
    s.emit(1);
    EXPECT_EQ(log, (Log { "A:1" }));
    EXPECT_EQ(s->nodeCount(), 2u); // the outermost emission pruned B
}

TEST_F(SignalTest, ReceiverKilledOnAnotherThreadIsSkipped)
{
    for (int round = 0; round < 200; ++round) {
        Signal<int> s;
        auto* a = make("A");
        s.connect(a, &Receiver::onValue);
        std::thread killer([&] { kill(a); });
        // Joining puts the kill before the emission, so this checks that a death on another thread
        // is seen, not a race between killing and calling.
        killer.join();
        s.emit(round);
        ASSERT_TRUE(log.empty());
    }
}

TEST_F(SignalTest, SlotThatDisconnectsItselfStaysAsEmptyNodeUntilPruned)
{
    Signal<int> s;
    Signal<int>* self = &s;
    // Captured by reference, because it is still empty when the lambda is made and is filled only
    // when connect() returns.
    vork::Connection me;
    int calls = 0;
    me = s.connect(nullptr, [&](int) {
        ++calls;
        self->disconnect(me);
        EXPECT_EQ(self->operator->()->nodeCount(), 2u); // kept while emitting
        EXPECT_FALSE(self->isConnected(me));
    });
    auto* a = make("A");
    s.connect(a, &Receiver::onValue);
    s.emit(1);
    // The slot was emptied during the first emission; by the end of this one its node is unlinked
    // and only A's is left.
    s.emit(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log, (Log { "A:1", "A:2" }));
    EXPECT_EQ(s->nodeCount(), 1u);
}

TEST_F(SignalTest, SlotThatDisconnectsALaterSlotPreventsItsCall)
{
    Signal<int> s;
    auto *a = make("A"), *b = make("B");
    s.connect(nullptr, [&](int) { s.disconnect(static_cast<vork::GuardedObject*>(b)); });
    s.connect(a, &Receiver::onValue);
    s.connect(b, &Receiver::onValue);
    s.emit(1);
    EXPECT_EQ(log, (Log { "A:1" }));
    // The node emptied by the first slot is unlinked when the same emission comes to it.
    EXPECT_EQ(s->nodeCount(), 2u);
}

TEST_F(SignalTest, NestedEmissionCallsLiveSlotsAndPrunesNothing)
{
    Signal<int> s;
    auto *a = make("A"), *dead = make("D");
    s.connect(a, &Receiver::onValue);
    s.connect(dead, &Receiver::onValue);
    s.connect(nullptr, [&](int v) {
        if (v == 1) {
            kill(dead);
            // Four nodes are linked here, D's dead one included. Unlinking during the nested
            // emission could take away a node that the outer one still needs to walk on.
            std::size_t before = s->nodeCount();
            s.emit(2);
            EXPECT_EQ(s->nodeCount(), before); // the nested emission unlinks nothing
        }
    });
    auto* c = make("C");
    s.connect(c, &Receiver::onValue);
    s.emit(1);
    // A:1 and D:1 run, then the third slot kills D and emits 2, which gives A:2 and C:2 without D.
    // The outer emission then goes on to C:1.
    EXPECT_EQ(log, (Log { "A:1", "D:1", "A:2", "C:2", "C:1" }));
    log.clear();
    // D died after the outer emission had passed it, so this is the first outermost emission to
    // meet its dead node and unlink it.
    s.emit(3);
    EXPECT_EQ(log, (Log { "A:3", "C:3" }));
    EXPECT_EQ(s->nodeCount(), 3u);
}

TEST_F(SignalTest, SlotThatDestroysTheOwnerEndsTheEmission)
{
    auto owner = std::make_unique<Owner>();
    auto *a = make("A"), *b = make("B");
    owner->changed.connect(a, &Receiver::onValue);
    // Destroys the signal from inside one of its own slots. The emission has to notice this when
    // the slot returns and stop before B, without using the signal again.
    owner->changed.connect(nullptr, [&](int) { owner.reset(); });
    owner->changed.connect(b, &Receiver::onValue);
    owner->changed.emit(1);
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(log, (Log { "A:1" }));
}

TEST_F(SignalTest, OwnerDestroyedInsideANestedEmission)
{
    auto owner = std::make_unique<Owner>();
    auto* a = make("A");
    owner->changed.connect(nullptr, [&](int v) {
        // The slot first emits 2 and is entered again, and that inner call destroys the owner.
        // Both levels must then stop, so A, connected after this slot, is reached by neither.
        if (v == 1)
            owner->changed.emit(2);
        else
            owner.reset();
    });
    owner->changed.connect(a, &Receiver::onValue);
    owner->changed.emit(1);
    EXPECT_EQ(owner, nullptr);
    EXPECT_TRUE(log.empty());
}

TEST_F(SignalTest, SlotConnectedDuringEmissionRunsOnlyIfNodesRemained)
{
    // A slot added while a later node is still waiting is reached by the same emission. One added
    // by the last slot has to wait for the next emission.
    struct Case
    {
        const char* name;
        bool connectFromLastSlot;
        Log expected;
    };
    const Case cases[] = {
        { "connected from a middle slot", false, { "first", "last", "new" } },
        { "connected from the last slot", true, { "first", "last" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Signal<> s;
        Log calls;
        // Keeps the second emission from connecting another "new" slot, so both cases end with the
        // same three calls.
        bool added = false;
        auto addNew = [&] {
            if (!added) {
                added = true;
                s.connect(nullptr, [&] { calls.push_back("new"); });
            }
        };
        s.connect(nullptr, [&] {
            calls.push_back("first");
            if (!c.connectFromLastSlot)
                addNew();
        });
        s.connect(nullptr, [&] {
            calls.push_back("last");
            if (c.connectFromLastSlot)
                addNew();
        });
        s.emit();
        EXPECT_EQ(calls, c.expected);
        calls.clear();
        s.emit();
        EXPECT_EQ(calls, (Log { "first", "last", "new" }));
    }
}

TEST_F(SignalTest, DisconnectingAReceiverAlsoPrunesDeadNodes)
{
    Signal<int> s;
    auto *a = make("A"), *b = make("B"), *c = make("C");
    s.connect(a, &Receiver::onValue);
    s.connect(b, &Receiver::onValue);
    s.connect(a, &Receiver::onValue);
    s.connect(c, &Receiver::onValue);
    kill(b);
    // One call removes both of A's connections and the dead one of B, so four nodes become one.
    s.disconnect(static_cast<vork::GuardedObject*>(a));
    EXPECT_EQ(s->nodeCount(), 1u);
    s.disconnect(static_cast<vork::GuardedObject*>(nullptr)); // matches nothing
    EXPECT_EQ(s->nodeCount(), 1u);
    s.emit(4);
    EXPECT_EQ(log, (Log { "C:4" }));
}

TEST_F(SignalTest, DisconnectingAReceiverDuringEmissionKeepsTheListIntact)
{
    Signal<int> s;
    auto *a = make("A"), *b = make("B");
    s.connect(nullptr, [&](int) {
        s.disconnect(static_cast<vork::GuardedObject*>(b));
        // While the signal emits, B's node is only emptied: three nodes stay linked and two are
        // live. The emission unlinks it when it gets there, which leaves the two counted at the
        // end.
        EXPECT_EQ(s->nodeCount(), 3u);
        EXPECT_EQ(s->liveSlotCount(), 2u);
    });
    s.connect(b, &Receiver::onValue);
    s.connect(a, &Receiver::onValue);
    s.emit(1);
    EXPECT_EQ(log, (Log { "A:1" }));
    EXPECT_EQ(s->nodeCount(), 2u);
}

TEST_F(SignalTest, SlotWithoutReceiverIsNeverSkipped)
{
    Signal<int> s;
    int calls = 0;
    // With a null receiver there is nothing to watch, so this slot stays until it is disconnected.
    // The lambda tied to A goes with A, although it never uses it, and two emissions give two
    // calls.
    s.connect(nullptr, [&](int) { ++calls; });
    auto* a = make("A");
    s.connect(a, [&](int) { ++calls; });
    kill(a);
    s.emit(1);
    s.emit(2);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(s->nodeCount(), 1u);
}

TEST_F(SignalTest, ThrowingSlotEndsTheEmissionAndLeavesTheSignalUsable)
{
    Signal<int> s;
    auto* a = make("A");
    s.connect(nullptr, [](int v) {
        if (v == 1)
            throw std::runtime_error("boom");
    });
    s.connect(a, &Receiver::onValue);
    // The exception leaves through emit() before A is called. The emitting state has to be undone
    // on the way, or later emissions would count as nested and unlink nothing.
    EXPECT_THROW(s.emit(1), std::runtime_error);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(s->isEmitting());
    s.emit(2);
    EXPECT_EQ(log, (Log { "A:2" }));
}

TEST_F(SignalTest, SlotsTakeLeadingArguments)
{
    Signal<int, const std::string&> s;
    auto* a = make("A");
    // A slot may take fewer arguments than the signal sends, and the trailing ones are dropped.
    // With 3 and "x", onNothing gets none, onValue gets 3 and onBoth gets both; the same goes for
    // lambdas.
    s.connect(a, &Receiver::onNothing);
    s.connect(a, &Receiver::onValue);
    s.connect(a, &Receiver::onBoth);
    s.connect(a, [&] { log.push_back("lambda0"); });
    s.connect(a, [&](int v, const std::string& t) { log.push_back("lambda2:" + std::to_string(v) + t); });
    s.emit(3, "x");
    EXPECT_EQ(log, (Log { "A", "A:3", "A:3x", "lambda0", "lambda2:3x" }));
}

TEST_F(SignalTest, ChainedSignalForwardsWhileTheTargetLives)
{
    Signal<int> source;
    auto target = std::make_unique<Owner>();
    auto* a = make("A");
    target->changed.connect(a, &Receiver::onValue);
    // Chaining does not keep the target alive, so the source has to cope with a target that is
    // destroyed first.
    source.connect(target->changed);
    source.emit(1);
    target.reset();
    source.emit(2); // proxy finds no target
    EXPECT_EQ(log, (Log { "A:1" }));
}

TEST_F(SignalTest, ConnectionWatchesSignalAndSlot)
{
    auto owner = std::make_unique<Owner>();
    auto* a = make("A");
    vork::Connection c = owner->changed.connect(a, &Receiver::onValue);
    EXPECT_TRUE(owner->changed.isConnected(c));
    EXPECT_EQ(c.slot()->receiver(), a);
    // No emission is running, so the node is removed at once and its slot goes with it.
    c.disconnect();
    EXPECT_FALSE(owner->changed.isConnected(c));
    EXPECT_EQ(c.slot(), nullptr); // the slot died with its node

    vork::Connection d = owner->changed.connect(a, &Receiver::onValue);
    // The connection only watches the signal: once that is gone signal() reads null, and
    // disconnecting finds nothing to act on.
    owner.reset();
    EXPECT_EQ(d.signal(), nullptr);
    d.disconnect(); // harmless
}

TEST_F(SignalTest, SlotDisconnectedWhileRunningStaysAliveUntilItReturns)
{
    Signal<> s;
    vork::Connection me;
    // The lambda holds a copy of this pointer, so the use count shows whether its captures still
    // exist.
    auto marker = std::make_shared<int>(42);
    int seen = 0;
    me = s.connect(nullptr, [&, marker] {
        // Has to come before the nested emission, or the slot would call itself without end. The
        // callable must still survive until it returns, although its connection is gone.
        s.disconnect(me);
        s.emit(); // nested: the slot is skipped now
        seen = *marker; // captures are still valid
    });
    s.emit();
    EXPECT_EQ(seen, 42);
    // Back to one: the callable and its captures were freed after the slot returned, while the
    // empty node is still linked.
    EXPECT_EQ(marker.use_count(), 1);
    EXPECT_EQ(s->nodeCount(), 1u); // pruned by the next outermost emission
    s.emit();
    EXPECT_EQ(s->nodeCount(), 0u);
}

TEST_F(SignalTest, EmissionAllocatesNothing)
{
    Signal<int, const std::string&> s;
    auto *a = make("A"), *b = make("B");
    int sum = 0;
    s.connect(a, [&](int v) { sum += v; });
    s.connect(b, [&](int v, const std::string&) { sum += v; });
    s.connect(nullptr, [&](int v) { sum += v; });
    // Built once outside the counted loop, since passing a literal would construct a string for
    // each emission and might allocate.
    const std::string text = "no allocation";
    s.emit(1, text); // first emission creates the signal's control word
    const auto before = qor::testing::allocationCount();
    for (int i = 0; i < 100; ++i)
        s.emit(1, text);
    EXPECT_EQ(qor::testing::allocationCount(), before);
    // 101 emissions, the first one included, each add 1 through three slots.
    EXPECT_EQ(sum, 303);
}

TEST_F(SignalTest, CopiedOwnerGetsAnUnconnectedSignal)
{
    Owner original;
    auto* a = make("A");
    original.changed.connect(a, &Receiver::onValue);
    // Copying an owner copies no connections, so A answers only to the original's signal.
    Owner copy = original;
    copy.changed.emit(1);
    EXPECT_TRUE(log.empty());
    original.changed.emit(2);
    EXPECT_EQ(log, (Log { "A:2" }));
}

} // namespace

namespace {

TEST(SignalSlotCopy, BothSignalsCallTheSameSlotsAndDeadReceiversAreSkipped)
{
    Log log;
    Signal<int> original;
    auto first = std::make_unique<Receiver>(&log, "a");
    Receiver second(&log, "b");
    original.connect(first.get(), &Receiver::onValue);
    original.connect(&second, &Receiver::onValue);

    Signal<int> copy;
    // Both signals now lead to the same slots in the same order, but each keeps its own list of
    // connections.
    copy.connectSlotsOf(original);
    copy.emit(1);
    EXPECT_EQ(log, (Log { "a:1", "b:1" }));

    // The slot is held by both signals when its receiver dies, so each of them has to skip it.
    first.reset();
    log.clear();
    copy.emit(2);
    original.emit(3);
    EXPECT_EQ(log, (Log { "b:2", "b:3" }));

    // Disconnecting on one signal leaves the other's connection.
    original.disconnect(&second);
    log.clear();
    copy.emit(4);
    // The original has no live slot left, so 5 is not logged, while 4 went through the copy's own
    // connection.
    original.emit(5);
    EXPECT_EQ(log, (Log { "b:4" }));
}

} // namespace

// A connection whose signal is gone while its slot lives on in another signal disconnects nothing.
TEST(SignalSlotCopy, ConnectionOfAGoneSignalLeavesTheSharedSlot)
{
    Log log;
    Receiver r(&log, "r");
    Signal<int> copy;
    vork::Connection c;
    {
        Signal<int> original;
        c = original.connect(&r, &Receiver::onValue);
        // Gives the slot a second holder, so it survives the end of the block although its first
        // signal does not.
        copy.connectSlotsOf(original);
    }
    EXPECT_EQ(c.signal(), nullptr);
    ASSERT_NE(c.slot(), nullptr);
    // With no signal to remove the slot from, this must do nothing; emptying the shared slot
    // instead would silence the other signal as well.
    c.disconnect();
    copy.emit(7);
    EXPECT_EQ(log, (Log { "r:7" }));
}

// Removing the last node moves the list's end back: later connections still join and run in order.
TEST_F(SignalTest, ConnectingAfterRemovingTheLastSlot)
{
    Signal<int> s;
    auto *a = make("A"), *b = make("B"), *c = make("C"), *d = make("D");
    s.connect(a, &Receiver::onValue);
    s.connect(b, &Receiver::onValue);
    s.connect(c, &Receiver::onValue);
    // C is the last node, so the end must go back to B. Otherwise D would be attached to a node no
    // longer in the list and never be called.
    s.disconnect(static_cast<vork::GuardedObject*>(c));
    s.connect(d, &Receiver::onValue);
    s.disconnect(static_cast<vork::GuardedObject*>(a));
    // A receiver may be connected again after being disconnected. C now joins behind D, which
    // gives the order B, D, C.
    s.connect(c, &Receiver::onValue);
    s.emit(1);
    EXPECT_EQ(log, (Log { "B:1", "D:1", "C:1" }));
    EXPECT_EQ(s->nodeCount(), 3u);
}
