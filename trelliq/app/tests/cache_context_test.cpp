// The preview cache context: memory budget and eviction order, the disk store behind it, the
// background loads with their cancelling, and delivery of service results on the clock's ticks.
#include "trelliq/app/cache_context.h"

#include "testing/testsupport.h"
#include "vork/base/exception.h"
#include "vork/files/paths.h"
#include "vork/thread/async_service.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/rawbmp.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;

namespace {

// The initialiser of context reads root, so root must stay declared first. The aliases below give
// this one fixture three suite names, so a change here reaches the memory, disk and async tests
// alike.
struct Fixture : public ::testing::Test
{
    fs::path root = qor::testing::scratchFolder() / "cache";
    std::unique_ptr<CacheContextDefault> context = std::make_unique<CacheContextDefault>(vork::fromNativePath(root));
};

using CacheContextMemory = Fixture;
using CacheContextDisk = Fixture;
using CacheContextAsync = Fixture;

// The bitmap asks for a depth of 32 so that it costs four bytes a pixel whatever the screen's
// depth; the cost checks count on this, as in 8 x 8 x 4 = 256.
wxBitmap filled(int width, int height, unsigned char red)
{
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), red, 20, 30);
    return wxBitmap(image, 32);
}

// Holds every worker of the load pool inside a callback until released.
class Gate
{
public:
    // A caller is counted before it blocks, under the mutex that waitFor takes, so a test that
    // sees the count knows that this many callers have arrived. The predicate also lets a caller
    // that comes after release pass straight through.
    void enter()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        ++inside_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
    }
    void waitFor(int count)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(10), [&] { return inside_ >= count; });
    }
    int inside()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return inside_;
    }
    // Opening is for good: nothing sets open_ back, so a test that needs to block again takes a
    // new gate.
    void release()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    // Counts arrivals and is never lowered, so after release it still grows with each later
    // caller.
    int inside_ = 0;
    bool open_ = false;
};

// Listeners write to one shared log, which shows their calls and the results in the order they
// came. log must be set before the listener is added, because both callbacks use it unchecked.
struct Listener : CacheContextListener
{
    std::vector<std::string>* log;
    std::string name;
    CacheContext* context = nullptr;
    // When set, this listener is removed from within beforeDelivery, while the context is in the
    // middle of telling its listeners; context must then be set too.
    CacheContextListener* removeOnBefore = nullptr;
    void beforeDelivery() override
    {
        log->push_back(name + " before");
        if (removeOnBefore)
            context->removeListener(removeOnBefore);
    }
    void afterDelivery() override { log->push_back(name + " after"); }
};

} // namespace

// Sixteen bitmaps of 1024 x 1024 x 4 bytes are 4 MiB each and fill 64 MiB exactly, so they all
// stay and the seventeenth pushes out one.
TEST_F(CacheContextMemory, SixteenLargeBitmapsFitAndTheLeastRecentlyUsedGoes)
{
    struct Case
    {
        const char* name;
        // Reading counts as use: with no reads "0" is the oldest entry, while a read of "0" makes
        // "1" the oldest.
        bool readFirst;
        const char* evicted;
        const char* kept;
    } cases[] = {
        { "no reads", false, "0", "1" },
        { "first read before the seventeenth", true, "1", "0" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CacheContextDefault cache(vork::fromNativePath(qor::testing::scratchFolder()));
        const wxBitmap big = filled(1024, 1024, 1);
        for (int i = 0; i < 16; ++i)
            cache.putBitmap(std::to_string(i), big);
        EXPECT_EQ(cache.memoryEntries(), 16u);
        EXPECT_EQ(cache.memoryCost(), 16u * 4 * 1024 * 1024);
        if (c.readFirst)
            EXPECT_TRUE(cache.getBitmap("0").IsOk());
        cache.putBitmap("16", big);
        EXPECT_EQ(cache.memoryEntries(), 16u);
        EXPECT_FALSE(cache.getBitmap(c.evicted).IsOk());
        EXPECT_TRUE(cache.getBitmap(c.kept).IsOk());
        EXPECT_TRUE(cache.getBitmap("16").IsOk());
    }
}

// 4100 x 4100 x 4 is 67,240,000 bytes against the 67,108,864 of 64 MiB. Such an entry leaves the
// cache empty: "small", although it would fit, goes as well.
TEST_F(CacheContextMemory, BitmapOverTheBudgetIsEvictedAtOnce)
{
    context->putBitmap("small", filled(8, 8, 1));
    context->putBitmap("huge", filled(4100, 4100, 2)); // 4 bytes a pixel: just over 64 MiB
    EXPECT_FALSE(context->getBitmap("huge").IsOk());
    EXPECT_FALSE(context->getBitmap("small").IsOk());
    EXPECT_EQ(context->memoryCost(), 0u);
}

// The cost follows the bitmap's depth: 64 x 64 pixels at one bit are 512 bytes, where four bytes a
// pixel would give 16,384.
TEST_F(CacheContextMemory, ABitmapOfOneBitAPixelCostsItsShareOfBytes)
{
    const wxBitmap mono(64, 64, 1);
    ASSERT_EQ(mono.GetDepth(), 1);
    context->putBitmap("mono", mono);
    EXPECT_EQ(context->memoryCost(), 64u * 64 / 8);
    // enough of them still fill the budget: the first goes
    const wxBitmap big(8192, 8192, 1); // 8 MiB each
    // With "mono" still in, eight big ones come to 64 MiB and 512 bytes, so "mono" goes first. The
    // ninth brings the total to 72 MiB, "big0" is then the oldest, and "big1" to "big8" fill the
    // budget exactly.
    for (int i = 0; i < 9; ++i)
        context->putBitmap("big" + std::to_string(i), big);
    EXPECT_FALSE(context->getBitmap("big0").IsOk());
    EXPECT_TRUE(context->getBitmap("big8").IsOk());
    EXPECT_LE(context->memoryCost(), CacheContextDefault::MemoryBudget);
}

TEST_F(CacheContextMemory, KeysAndCopies)
{
    try {
        context->putBitmap("", filled(2, 2, 1));
        FAIL() << "no exception";
    } catch (const vork::InternalException& error) {
        EXPECT_STREQ(error.what(), "Invalid cache key");
    }
    // An empty key is an error only when writing; reading it counts as a miss, like a key that was
    // never put, and gives an invalid bitmap.
    EXPECT_FALSE(context->getBitmap("").IsOk());
    EXPECT_FALSE(context->getBitmap("never").IsOk());

    const wxBitmap original = filled(4, 3, 200);
    context->putBitmap("k", original);
    wxBitmap copy = context->getBitmap("k");
    ASSERT_TRUE(copy.IsOk());
    // IsSameAs compares the shared data, not the pixels, so these checks show that the bitmap read
    // is separate both from the one put and from the next one read; drawing into it changes
    // neither.
    EXPECT_FALSE(copy.IsSameAs(original));
    EXPECT_FALSE(copy.IsSameAs(context->getBitmap("k")));
    EXPECT_EQ(copy.ConvertToImage().GetRed(3, 2), 200);
    // replacing the entry keeps one entry at the new cost
    context->putBitmap("k", filled(8, 8, 1));
    EXPECT_EQ(context->memoryEntries(), 1u);
    // The old entry's 4 x 3 x 4 = 48 bytes are taken off again; only the new 256 count.
    EXPECT_EQ(context->memoryCost(), 8u * 8 * 4);
}

TEST_F(CacheContextDisk, StoredImagesComeBackAndEqualOnesShareAHash)
{
    wxImage image(5, 4);
    image.SetRGB(wxRect(0, 0, 5, 4), 10, 200, 30);
    image.SetRGB(4, 3, 255, 0, 0);
    const std::string hash = context->storeImage(image);
    ASSERT_EQ(hash.size(), 40u);
    // The hash depends on the picture's content: storing it again, or as a bitmap of 24 bits
    // without alpha, gives the same name.
    EXPECT_EQ(context->storeImage(image), hash);
    EXPECT_EQ(context->storeBitmap(wxBitmap(image, 24)), hash);
    const wxBitmap loaded = context->loadBitmap(hash);
    ASSERT_TRUE(loaded.IsOk());
    const wxImage back = loaded.ConvertToImage();
    EXPECT_EQ(back.GetWidth(), 5);
    EXPECT_EQ(back.GetRed(4, 3), 255);
    EXPECT_EQ(back.GetGreen(0, 0), 200);
    EXPECT_FALSE(context->loadBitmap("0000000000000000000000000000000000000000").IsOk());

    context->setValue("screen", hash);
    EXPECT_EQ(context->getValue("screen"), hash);
    // removeValue takes the stored value, not the key: given the hash, it drops the key "screen"
    // that points to it, and getValue then answers with an empty string.
    context->removeValue(hash);
    EXPECT_EQ(context->getValue("screen"), "");
}

TEST_F(CacheContextDisk, ABitmapWithTransparencyKeepsItsAlpha)
{
    wxImage image(4, 4);
    image.SetRGB(wxRect(0, 0, 4, 4), 10, 200, 30);
    image.InitAlpha();
    // The alpha values run from 0 to 3 x 60 + 3 = 183, each pixel with its own, so swapped or lost
    // pixels show; pixel (3, 2) has 3 x 60 + 2 = 182.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            image.SetAlpha(x, y, static_cast<unsigned char>(x * 60 + y));
    const wxBitmap bitmap(image, 32);
    ASSERT_TRUE(bitmap.ConvertToImage().HasAlpha());
    const std::string hash = context->storeBitmap(bitmap);
    ASSERT_EQ(hash.size(), 40u);
    const wxImage back = context->loadBitmap(hash).ConvertToImage();
    ASSERT_TRUE(back.HasAlpha());
    EXPECT_EQ(back.GetAlpha(0, 0), 0);
    EXPECT_EQ(back.GetAlpha(3, 2), 182);
}

TEST_F(CacheContextDisk, FailedSaveStoresNothing)
{
    // an invalid picture, then a temp folder that is a file: both saves fail
    EXPECT_EQ(context->storeImage(wxImage()), "");
    // The fixture's context is let go first, so that it does not work on the same folders while
    // they are changed.
    context.reset();
    {
        CacheContextDefault first(vork::fromNativePath(root));
    }
    fs::remove_all(root / "temp");
    qor::testing::writeFile(root / "temp", "not a folder");
    CacheContextDefault cache(vork::fromNativePath(root));
    // The file is put back after the constructor, so the save meets a file at this path even if
    // the constructor made a folder there.
    fs::remove_all(root / "temp");
    qor::testing::writeFile(root / "temp", "not a folder");
    wxImage image(3, 3);
    EXPECT_EQ(cache.storeImage(image), "");
    std::size_t objects = 0;
    for (const auto& item : fs::recursive_directory_iterator(root / "objects"))
        objects += item.is_regular_file();
    EXPECT_EQ(objects, 0u);
}

TEST_F(CacheContextAsync, LoadsArriveOnWorkersAndFailuresGiveInvalidBitmaps)
{
    const std::string hash = context->storeBitmap(filled(6, 6, 77));
    std::mutex mutex;
    std::map<std::string, bool> results;
    auto record = [&](const AsyncDiskCacheRequest& request, const wxBitmap& bitmap) {
        // Callbacks run on the workers, perhaps several at once, while the test thread reads the
        // map.
        std::lock_guard<std::mutex> lock(mutex);
        results[request.tag] = bitmap.IsOk();
    };
    context->loadBitmapAsync({ hash, "stored", record, false });
    context->loadBitmapAsync({ "ffffffffffffffffffffffffffffffffffffffff", "unknown", record, false });
    context->loadBitmapAsync({ "../../etc/passwd", "bad", record, false });
    ASSERT_TRUE(qor::testing::pumpUntil([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return results.size() == 3;
    }));
    EXPECT_TRUE(results["stored"]);
    EXPECT_FALSE(results["unknown"]);
    EXPECT_FALSE(results["bad"]);
    EXPECT_TRUE(qor::testing::pumpUntil([&] { return !context->isBusy(); }));
}

TEST_F(CacheContextAsync, CancelRemovesOnlyItsTagAndThrowingCallbacksKeepThePoolAlive)
{
    const std::string hash = context->storeBitmap(filled(2, 2, 1));
    // shared with the callbacks: a released worker may leave the gate after the test body ended
    auto gate = std::make_shared<Gate>();
    // One blocking load for each worker: with fewer, a free worker would start the "drop" loads
    // before they can be cancelled.
    const int workers = static_cast<int>(CacheContextDefault::poolThreads());
    for (int i = 0; i < workers; ++i)
        context->loadBitmapAsync({ hash, "block", [gate](const AsyncDiskCacheRequest&, const wxBitmap&) { gate->enter(); }, false });
    gate->waitFor(workers);

    std::atomic<int> delivered { 0 };
    std::atomic<int> wrongTag { 0 };
    auto count = [&](const AsyncDiskCacheRequest& request, const wxBitmap&) {
        if (request.tag != "keep")
            ++wrongTag;
        ++delivered;
        // Thrown after the count, so the delivery is still seen; an exception that left the
        // worker's thread function would end the process.
        throw std::runtime_error("callback failure");
    };
    for (int i = 0; i < 3; ++i)
        context->loadBitmapAsync({ hash, "drop", count, false });
    for (int i = 0; i < 2; ++i)
        context->loadBitmapAsync({ hash, "keep", count, false });
    EXPECT_TRUE(context->isBusy());
    // the waiting requests by tag: what a source asks before it queues a load again
    EXPECT_EQ(context->pendingRequests("drop"), 3u);
    EXPECT_EQ(context->pendingRequests("keep"), 2u);
    EXPECT_EQ(context->pendingRequests("none"), 0u);
    EXPECT_EQ(context->cancelRequests("drop"), 3u);
    EXPECT_EQ(context->cancelRequests("drop"), 0u);
    EXPECT_EQ(context->pendingRequests("drop"), 0u);
    EXPECT_EQ(context->pendingRequests("keep"), 2u);
    gate->release();
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return delivered == 2 && !context->isBusy(); }));
    EXPECT_EQ(wrongTag, 0);

    // the workers survived the throwing callbacks
    std::atomic<bool> after { false };
    context->loadBitmapAsync({ hash, "after", [&](const AsyncDiskCacheRequest&, const wxBitmap& b) { after = b.IsOk(); }, false });
    EXPECT_TRUE(qor::testing::pumpUntil([&] { return after.load(); }));
}

// Half the hardware threads load at once (at least one); a further load waits for a free worker.
TEST_F(CacheContextAsync, HalfTheHardwareThreadsLoadAtOnce)
{
    const std::string hash = context->storeBitmap(filled(2, 2, 3));
    const int workers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency() / 2));
    auto gate = std::make_shared<Gate>();
    // One request more than there are workers, so exactly one has to wait.
    for (int i = 0; i <= workers; ++i)
        context->loadBitmapAsync({ hash, "block", [gate](const AsyncDiskCacheRequest&, const wxBitmap&) { gate->enter(); }, false });
    gate->waitFor(workers);
    EXPECT_EQ(gate->inside(), workers);
    EXPECT_EQ(context->pendingRequests("block"), 1u);
    gate->release();
    // The gate counts arrivals, so the last load is seen although the gate is open.
    gate->waitFor(workers + 1);
    EXPECT_EQ(gate->inside(), workers + 1);
    EXPECT_TRUE(qor::testing::pumpUntil([&] { return !context->isBusy(); }));
}

TEST_F(CacheContextAsync, ServiceResultsAreDeliveredBetweenTheListenersCalls)
{
    std::vector<std::string> log;
    Listener a, b;
    a.log = b.log = &log;
    a.name = "a";
    b.name = "b";
    a.context = context.get();
    a.removeOnBefore = &b; // b is dropped during the pass and told nothing more
    context->addListener(&a);
    context->addListener(&b);

    // nothing pending: nothing told
    context->deliverResults();
    EXPECT_TRUE(log.empty());

    struct Requester : vork::GuardedObject
    {
        std::vector<std::string>* log;
    } requester;
    requester.log = &log;
    std::atomic<bool> worked { false };
    context->firstService()->post(&requester, [&] { worked = true; return 5; },
        [](Requester& r, int value) { r.log->push_back("result " + std::to_string(value)); });
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return worked.load() && !context->isBusy(); }));
    context->deliverResults();
    EXPECT_EQ(log, (std::vector<std::string> { "a before", "result 5", "a after" }));
    // The context outlives this local listener, so it must be removed before the test body ends.
    context->removeListener(&a);
}

TEST_F(CacheContextAsync, AJobOnEitherServiceKeepsTheContextBusy)
{
    struct Requester : vork::GuardedObject
    {
    } requester;
    for (const bool second : { false, true }) {
        SCOPED_TRACE(second ? "second service" : "first service");
        auto gate = std::make_shared<Gate>();
        std::shared_ptr<vork::AsyncService> service
            = second ? context->secondService() : context->firstService();
        service->post(
            &requester,
            [gate] {
                gate->enter();
                return 0;
            },
            [](Requester&, int) {});
        gate->waitFor(1);
        EXPECT_TRUE(context->isBusy());
        gate->release();
        // An idle service has run its job, but the result may still have to be handed over, which
        // deliverResults does.
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return service->isIdle(); }));
        context->deliverResults();
        EXPECT_TRUE(qor::testing::pumpUntil([&] { return !context->isBusy(); }));
    }
}

TEST(CacheContextCurrent, ThePointerIsClearedWithItsContext)
{
    {
        // The inner scope ends the context's life before the second check; a pointer left set
        // would point to a destroyed object.
        CacheContextDefault context(vork::fromNativePath(qor::testing::scratchFolder()));
        CacheContext::setCurrent(&context);
        EXPECT_EQ(CacheContext::current(), &context);
    }
    EXPECT_EQ(CacheContext::current(), nullptr);
}

namespace {

// Quick results of both services all arrive on the one tick that follows them.
TEST_F(CacheContextAsync, QuickResultsOfBothServicesArriveOnOneTick)
{
    struct Requester : vork::GuardedObject
    {
        int handled = 0;
    } requester;
    for (int i = 0; i < 3; ++i) {
        context->firstService()->post(
            &requester, [] { return 0; }, [](Requester& r, int) { ++r.handled; });
        context->secondService()->post(
            &requester, [] { return 0; }, [](Requester& r, int) { ++r.handled; });
    }
    // Sleeps instead of pumping events, so no tick can deliver early and the single call below has
    // to bring all six results.
    for (int i = 0; i < 5000 && !(context->firstService()->isIdle() && context->secondService()->isIdle());
         ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    context->deliverResults();
    EXPECT_EQ(requester.handled, 6);
}

// A burst of results is handed over a slice at a time, and what is left comes on the next ticks
// without being announced again.
TEST_F(CacheContextAsync, ABurstOfResultsIsHandedOverInSlicesOfTheBudget)
{
    struct Requester : vork::GuardedObject
    {
        int handled = 0;
    } requester;
    const int slow = CacheContextDefault::DeliveryBudgetMs; // each result takes the whole budget
    for (int i = 0; i < 4; ++i)
        context->firstService()->post(&requester, [] { return 0; }, [slow](Requester& r, int) {
            std::this_thread::sleep_for(std::chrono::milliseconds(slow));
            ++r.handled;
        });
    for (int i = 0; i < 5000 && !context->firstService()->isIdle(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    context->deliverResults();
    EXPECT_EQ(requester.handled, 1) << "one result fills the budget";
    // Three more calls are enough at one result each; the limit of ten ends the loop if results
    // stop coming.
    for (int tick = 0; tick < 10 && requester.handled < 4; ++tick)
        context->deliverResults();
    EXPECT_EQ(requester.handled, 4);
}

} // namespace
