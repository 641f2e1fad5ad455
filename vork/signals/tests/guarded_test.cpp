// Guarded pointers and reference-counted guarded pointers.
#include "vork/signals/guarded.h"

#include "testing/alloc_counter.h"
#include "guarded_access.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using vork::GuardedPtr;
using vork::RefCountedGuardedPtr;
using vork::detail::GuardedAccess;

namespace {

// Exercises weak pointers that read null once their object dies, and strong ones that also delete
// the object on the last release. Guarded pointers to one object share a heap-allocated control
// word, read here through GuardedAccess; while the object lives the tests expect it to hold
// 0x80000000 plus the number of watchers. Live-allocation counts taken before and after show
// whether the word was freed. The threaded tests race first watchers, copies and destruction
// against each other.
struct Watched : vork::GuardedObject
{
    int value = 7;
};

// Reports its destruction through a counter outside the object, so a test can read it after the
// delete. The counter is atomic because the last release may happen on any thread; null means no
// report.
struct Counted : vork::RefCountedGuardedObject
{
    explicit Counted(std::atomic<int>* deaths = nullptr)
        : deaths(deaths)
    {
    }
    ~Counted() override
    {
        if (deaths)
            ++*deaths;
    }
    std::atomic<int>* deaths;
};

TEST(GuardedPtr, ReadsNullAfterDestructionAndLastWatcherFreesTheWord)
{
    // Taken before the object is created, so the final comparison holds only if both the object
    // and its control word have been freed.
    const auto before = qor::testing::liveAllocations();
    auto* object = new Watched;
    GuardedPtr<Watched> p(object);
    GuardedPtr<Watched> q = p;
    ASSERT_EQ(p.get(), object);
    EXPECT_EQ(GuardedAccess::word(*object)->load(), 0x80000002u);
    EXPECT_EQ(p->value, 7);

    delete object;
    EXPECT_EQ(p.get(), nullptr);
    EXPECT_FALSE(q);
    GuardedPtr<Watched> copyAfterDeath = q;
    EXPECT_EQ(copyAfterDeath.get(), nullptr);
    EXPECT_TRUE(copyAfterDeath == nullptr);

    p.reset();
    q.reset();
    EXPECT_GT(qor::testing::liveAllocations(), before); // the copy still holds the word
    copyAfterDeath.reset();
    EXPECT_EQ(qor::testing::liveAllocations(), before);
}

TEST(GuardedPtr, UnwatchedObjectAllocatesNothing)
{
    const auto before = qor::testing::allocationCount();
    {
        Watched local;
        // A null pointer has nothing to watch, so it creates no word; neither does constructing
        // the object.
        GuardedPtr<Watched> none(nullptr);
        EXPECT_FALSE(none);
        EXPECT_EQ(GuardedAccess::word(local), nullptr);
    }
    EXPECT_EQ(qor::testing::allocationCount(), before);
}

TEST(GuardedPtr, UnguardedPointerIsAlwaysLiveAndOwnsNoWord)
{
    Watched object;
    const auto before = qor::testing::allocationCount();
    {
        // An unguarded pointer leaves the object without a word, so it cannot notice the object's
        // death. The caller must keep the object alive as long as the pointer is used.
        auto p = GuardedPtr<Watched>::unguarded(&object);
        auto copy = p;
        EXPECT_TRUE(p.isLive());
        EXPECT_EQ(copy.get(), &object);
        auto none = GuardedPtr<Watched>::unguarded(nullptr);
        // Being live does not mean being non-null here, so check get() before using the pointer.
        EXPECT_TRUE(none.isLive());
        EXPECT_EQ(none.get(), nullptr);
    }
    EXPECT_EQ(qor::testing::allocationCount(), before);
    EXPECT_EQ(GuardedAccess::word(object), nullptr);
}

TEST(GuardedPtr, SaturatedWatcherCountThrowsAndLeavesTheCount)
{
    Watched object;
    GuardedPtr<Watched> first(&object);
    auto* word = GuardedAccess::word(object);
    // Fakes 2^31 - 2 watchers. One more still fits into the low 31 bits and gives 0xFFFFFFFF; a
    // further one would carry into the top bit and destroy it, so it has to be refused.
    word->store(0x80000000u | 0x7FFFFFFEu);
    GuardedPtr<Watched> last(&object); // reaches the largest count
    EXPECT_EQ(word->load(), 0xFFFFFFFFu);
    EXPECT_THROW(GuardedPtr<Watched> tooMany(&object), vork::EBadGuardedPtr);
    EXPECT_THROW(GuardedPtr<Watched> copy(last), vork::EBadGuardedPtr);
    GuardedPtr<Watched> target;
    // A refused assignment must leave the target null and the count unchanged, or a later release
    // would give back a watch that was never taken.
    EXPECT_THROW(target = last, vork::EBadGuardedPtr);
    EXPECT_FALSE(target);
    EXPECT_EQ(word->load(), 0xFFFFFFFFu);
    EXPECT_STREQ(vork::EBadGuardedPtr().what(), "EBadGuardedPtr");
    // With the faked count left in place, the releases of first and last could not bring it down
    // to zero.
    word->store(0x80000002u); // back to the two real watchers
}

TEST(GuardedPtr, CopiedObjectGetsItsOwnWord)
{
    Watched original;
    GuardedPtr<Watched> p(&original);
    // A word stands for the lifetime of one object, so neither copy construction nor assignment
    // carries it over. If it were shared, the death of the copy would null the pointers to the
    // original.
    Watched copy(original);
    EXPECT_EQ(GuardedAccess::word(copy), nullptr);
    copy = original;
    EXPECT_EQ(GuardedAccess::word(copy), nullptr);
    GuardedPtr<Watched> q(&copy);
    EXPECT_NE(GuardedAccess::word(copy), GuardedAccess::word(original));
}

TEST(GuardedPtr, ConvertsToBaseAndComparesWithRawPointers)
{
    Watched object;
    GuardedPtr<Watched> p(&object);
    GuardedPtr<vork::GuardedObject> base = p;
    GuardedPtr<const Watched> constant(&object);
    EXPECT_TRUE(base == static_cast<vork::GuardedObject*>(&object));
    EXPECT_TRUE(p == &object);
    EXPECT_EQ(constant.get(), &object);
    // Three watchers, p, base and constant, are counted in one word whatever their pointer type.
    EXPECT_EQ(GuardedAccess::word(object)->load(), 0x80000003u);
}

TEST(GuardedPtr, ConcurrentFirstWatchersShareOneWord)
{
    const auto before = qor::testing::liveAllocations();
    // Repeated because the race depends on timing: both threads may find no word and each make
    // one, but only one word may end up in the object.
    for (int round = 0; round < 300; ++round) {
        auto object = std::make_unique<Watched>();
        std::atomic<int> ready { 0 };
        GuardedPtr<Watched> a, b;
        auto watch = [&](GuardedPtr<Watched>& out) {
            ready.fetch_add(1);
            // Each thread reports in and spins until both have, so the two first assignments
            // overlap as closely as possible.
            while (ready.load() < 2) { }
            out = object.get();
        };
        std::thread t1(watch, std::ref(a));
        std::thread t2(watch, std::ref(b));
        t1.join();
        t2.join();
        ASSERT_EQ(GuardedAccess::word(a), GuardedAccess::word(b)) << "round " << round;
        // A count of two shows that the watch of the slower thread was not lost along with its own
        // word.
        ASSERT_EQ(GuardedAccess::word(a)->load(), 0x80000002u);
        object.reset();
        EXPECT_FALSE(a);
        EXPECT_FALSE(b);
    }
    EXPECT_EQ(qor::testing::liveAllocations(), before); // losers' words were freed
}

TEST(GuardedPtr, ObjectDestroyedOnAnotherThreadReadsNull)
{
    for (int round = 0; round < 200; ++round) {
        auto* object = new Watched;
        // The eight watchers exist before either thread starts, so the word stays valid for the
        // copier even when the object dies first.
        std::vector<GuardedPtr<Watched>> watchers(8, GuardedPtr<Watched>(object));
        std::thread killer([object] { delete object; });
        std::thread copier([&] {
            for (int i = 0; i < 50; ++i) {
                // Depending on the race, get() returns the object or null. The result is dropped,
                // because the object may die right after the read and must not be dereferenced.
                GuardedPtr<Watched> extra = watchers[i % 8];
                (void)extra.get();
            }
        });
        killer.join();
        copier.join();
        for (auto& w : watchers)
            ASSERT_FALSE(w);
    }
}

TEST(RefCountedGuardedPtr, LastStrongPointerDeletesTheObject)
{
    std::atomic<int> deaths { 0 };
    auto* object = new Counted(&deaths);
    {
        RefCountedGuardedPtr<Counted> a(object);
        RefCountedGuardedPtr<Counted> b = a;
        EXPECT_EQ(object->referenceCount(), 2);
        a = b; // same object: unchanged
        EXPECT_EQ(object->referenceCount(), 2);
        a.reset(object);
        EXPECT_EQ(object->referenceCount(), 2);
        // The move hands a's reference over, so the count stays at two, now held by b and c.
        RefCountedGuardedPtr<Counted> c = std::move(a);
        EXPECT_FALSE(a);
        EXPECT_EQ(object->referenceCount(), 2);
        b.reset();
        EXPECT_EQ(deaths.load(), 0);
    }
    EXPECT_EQ(deaths.load(), 1);
}

TEST(RefCountedGuardedPtr, DirectlyDestroyedObjectReleasesOnlyTheWatch)
{
    const auto before = qor::testing::liveAllocations();
    std::atomic<int> deaths { 0 };
    auto* object = new Counted(&deaths);
    RefCountedGuardedPtr<Counted> strong(object);
    RefCountedGuardedPtr<Counted> other(strong);
    // Both strong pointers still hold a reference at this point. They must see that the object is
    // dead and neither count down in it nor delete it again; giving up their watches then frees
    // the word.
    delete object; // its owner destroys it directly
    EXPECT_EQ(deaths.load(), 1);
    EXPECT_FALSE(strong);
    other = strong; // both dead: nothing is counted
    strong.reset();
    other.reset();
    EXPECT_EQ(deaths.load(), 1);
    EXPECT_EQ(qor::testing::liveAllocations(), before);
}

TEST(RefCountedGuardedPtr, AssignmentMovesTheReferenceBetweenObjects)
{
    std::atomic<int> deaths { 0 };
    auto* first = new Counted(&deaths);
    auto* second = new Counted(&deaths);
    RefCountedGuardedPtr<Counted> p(first);
    RefCountedGuardedPtr<Counted> q(second);
    p = q;
    EXPECT_EQ(deaths.load(), 1); // first lost its only reference
    EXPECT_EQ(second->referenceCount(), 2);
    // Assigning an empty pointer releases q's reference and leaves p as the only holder.
    q = RefCountedGuardedPtr<Counted>();
    EXPECT_EQ(second->referenceCount(), 1);
    RefCountedGuardedPtr<vork::RefCountedGuardedObject> base = p;
    EXPECT_EQ(second->referenceCount(), 2);
    p.reset();
    // The last reference is dropped through a base-typed pointer and still runs ~Counted, so
    // deaths reaches two, one for first and one for second.
    base.reset();
    EXPECT_EQ(deaths.load(), 2);
}

TEST(RefCountedGuardedPtr, CopiesOnManyThreadsDeleteExactlyOnce)
{
    for (int round = 0; round < 100; ++round) {
        std::atomic<int> deaths { 0 };
        RefCountedGuardedPtr<Counted> root(new Counted(&deaths));
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([copy = root]() mutable {
                for (int i = 0; i < 200; ++i) {
                    RefCountedGuardedPtr<Counted> local = copy;
                    local.reset();
                }
            });
        // Each worker captured its own copy when it was created, so root can go while they run.
        // The thread that drops the last reference deletes the object, and deaths is read only
        // after all have joined.
        root.reset();
        for (auto& t : threads)
            t.join();
        ASSERT_EQ(deaths.load(), 1);
    }
}

} // namespace
