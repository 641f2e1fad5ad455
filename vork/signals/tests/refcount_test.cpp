// Intrusive reference counting: RCPtr, the last-release hook and copy-on-write objects.
#include "vork/signals/refcount.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using vork::RCPtr;

namespace {

// Checks intrusive counting, where the count sits in the object and RCPtr raises and lowers it.
// Items write their last-release hook and their destructor to a journal outside them, which shows
// when deletion happens and in what order. Further tests cover objects that are copied instead of
// shared, a counter for a single thread, const pointers and the atomic wrapper on its own.
struct Journal
{
    std::vector<std::string> events;
};

// The journal is not owned. It has to be declared before the pointers that hold the item, because
// the destructor still writes to it.
struct Item : vork::RCObject
{
    explicit Item(Journal* j)
        : journal(j)
    {
    }
    ~Item() override { journal->events.push_back("destroyed"); }
    void onLastRelease() override { journal->events.push_back("last release"); }
    Journal* journal;
};

struct Data : vork::RCObjectShareable
{
    explicit Data(int v)
        : value(v)
    {
    }
    int value;
};

// Uses int as the counter type, so its pointers must stay on one thread.
struct LocalItem : vork::RCObjectBase<int>
{
    explicit LocalItem(int* destroyed)
        : destroyed(destroyed)
    {
    }
    ~LocalItem() override { ++*destroyed; }
    int* destroyed;
};

TEST(RCPtr, LastReleaseCallsTheHookOnceThenDeletes)
{
    Journal journal;
    {
        RCPtr<Item> a(new Item(&journal));
        RCPtr<Item> b = a;
        EXPECT_EQ(a->referenceCount(), 2);
        a.reset();
        EXPECT_TRUE(journal.events.empty());
    }
    // Resetting a only lowers the count to 1. The end of the block releases b, and the hook runs
    // while the item is still whole, before its destructor.
    EXPECT_EQ(journal.events, (std::vector<std::string> { "last release", "destroyed" }));
}

TEST(RCPtr, AssigningTheHeldObjectKeepsItAlive)
{
    Journal journal;
    RCPtr<Item> a(new Item(&journal));
    Item* raw = a.get();
    // The count is 1 here. Releasing the old object before counting the new one would reach 0 and
    // delete the very item being assigned.
    a = raw;
    EXPECT_EQ(raw->referenceCount(), 1);
    a.reset(raw);
    EXPECT_EQ(raw->referenceCount(), 1);
    a = a;
    EXPECT_EQ(raw->referenceCount(), 1);
    EXPECT_TRUE(journal.events.empty());

    RCPtr<Item> other(new Item(&journal));
    a = other; // the old object goes, the new one is counted twice
    // The two events are the hook and the destructor of the first item.
    EXPECT_EQ(journal.events.size(), 2u);
    EXPECT_EQ(other->referenceCount(), 2);
    RCPtr<Item> moved = std::move(a);
    EXPECT_FALSE(a);
    EXPECT_EQ(other->referenceCount(), 2);
}

TEST(RCPtr, AnotherThreadsCountDelaysDeletion)
{
    Journal journal;
    RCPtr<Item> mine(new Item(&journal));
    // The first flag says that the other thread is running with its copy; the second makes it keep
    // that copy until the main thread has dropped its own.
    std::atomic<bool> holding { false }, release { false };
    std::thread other([copy = mine, &holding, &release]() mutable {
        holding = true;
        while (!release) { }
        copy.reset();
    });
    while (!holding) { }
    mine.reset();
    // The journal has no lock. Reading it here works because the other thread cannot drop the last
    // count, and so cannot write, before release is set.
    EXPECT_TRUE(journal.events.empty());
    release = true;
    other.join();
    EXPECT_EQ(journal.events.size(), 2u);
}

TEST(RCPtr, ConcurrentCopiesDeleteExactlyOnce)
{
    for (int round = 0; round < 100; ++round) {
        std::atomic<int> destroyed { 0 };
        struct Obj : vork::RCObject
        {
            explicit Obj(std::atomic<int>* d)
                : d(d)
            {
            }
            ~Obj() override { ++*d; }
            std::atomic<int>* d;
        };
        RCPtr<Obj> root(new Obj(&destroyed));
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([copy = root]() {
                for (int i = 0; i < 500; ++i)
                    RCPtr<Obj> local = copy;
            });
        // Each thread captured its own copy before this point, so the object survives until the
        // last of them lets go.
        root.reset();
        for (auto& t : threads)
            t.join();
        ASSERT_EQ(destroyed.load(), 1);
    }
}

TEST(RCPtr, UnshareableObjectIsCopiedNotShared)
{
    Data original(5);
    // The object is on the stack, so it must never be deleted through a count. Marked unshareable,
    // it is copied by RCPtr, and its own count stays 0.
    original.setShareable(false);
    RCPtr<Data> p(&original);
    EXPECT_NE(p.get(), &original);
    EXPECT_EQ(original.referenceCount(), 0);
    EXPECT_EQ(p->referenceCount(), 1);
    EXPECT_EQ(p->value, 5);
    // The mark does not carry over to the copy, which can be shared as usual.
    EXPECT_TRUE(p->isShareable());

    RCPtr<Data> q = p; // shareable copy: shared
    EXPECT_EQ(q.get(), p.get());
    EXPECT_TRUE(q->isShared());
    q->setShareable(false); // a holder handed out a reference into the data
    // The mark takes effect for pointers made after it: r gets an object of its own with a count
    // of 1.
    RCPtr<Data> r = q;
    EXPECT_NE(r.get(), q.get());
    EXPECT_EQ(r->referenceCount(), 1);
}

TEST(RCPtr, SingleThreadCounterWorksTheSameWay)
{
    int destroyed = 0;
    {
        RCPtr<LocalItem> a(new LocalItem(&destroyed));
        RCPtr<LocalItem> b = a;
        EXPECT_EQ(b->referenceCount(), 2);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(RCPtrConst, GivesConstAccessAndOwnsACount)
{
    Journal journal;
    RCPtr<Item> p(new Item(&journal));
    // The const pointer is a full holder: the item outlives p and goes when c is reset.
    vork::RCPtrConst<Item> c(p);
    const Item* raw = c.get();
    EXPECT_EQ(raw, p.get());
    EXPECT_EQ(raw->referenceCount(), 2);
    p.reset();
    EXPECT_TRUE(journal.events.empty());
    c.reset();
    EXPECT_EQ(journal.events.size(), 2u);
}

TEST(ThreadAtomic, OperationsReturnTheDocumentedValues)
{
    vork::thread::Atomic<int> a(3);
    // increment() and decrement() return the new value, exchange() the old one.
    EXPECT_EQ(a.increment(), 4);
    EXPECT_EQ(a.decrement(), 3);
    EXPECT_EQ(a.exchange(9), 3);
    int expected = 1;
    // On failure compareExchange() writes the value it found, 9, into expected, so repeating the
    // same call succeeds and stores 2.
    EXPECT_FALSE(a.compareExchange(expected, 2));
    EXPECT_EQ(expected, 9);
    EXPECT_TRUE(a.compareExchange(expected, 2));
    EXPECT_EQ(int(a), 2);
}

} // namespace
