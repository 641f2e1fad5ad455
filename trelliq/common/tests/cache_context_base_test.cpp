// The preview cache's shared part: the process-wide pointer and the listeners told around deliveries.
#include "trelliq/common/cache_context_base.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/image.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A cache that keeps nothing; the test calls the deliveries.
class QuietCache final : public CacheContext
{
public:
    wxBitmap getBitmap(const std::string&) override { return {}; }
    void putBitmap(const std::string&, const wxBitmap&) override { }
    std::string storeBitmap(const wxBitmap&) override { return {}; }
    std::string storeImage(const wxImage&) override { return {}; }
    wxBitmap loadBitmap(const std::string&) override { return {}; }
    vork::String newTempFilePath() override { return {}; }
    std::string storeFile(const vork::String&) override { return {}; }
    vork::String objectPath(const std::string&) override { return {}; }
    void setValue(const std::string&, const std::string&) override { }
    std::string getValue(const std::string&) override { return {}; }
    void removeKey(const std::string&) override { }
    void removeValue(const std::string&) override { }
    std::shared_ptr<vork::AsyncService> firstService() override { return {}; }
    std::shared_ptr<vork::AsyncService> secondService() override { return {}; }
    std::size_t cancelRequests(const std::string&) override { return 0; }
    void loadBitmapAsync(const AsyncDiskCacheRequest&) override { }
    bool isBusy() override { return false; }
    std::size_t pendingRequests(const std::string&) override { return 0; }

    using CacheContext::notifyAfterDelivery;
    using CacheContext::notifyBeforeDelivery;
};

// Writes "name<" before and "name>" after a delivery into the shared log and runs its hook.
class Listener final : public CacheContextListener
{
public:
    // The log is kept by reference and has to outlive the listener, so the tests declare it first.
    Listener(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) { }
    void beforeDelivery() override
    {
        log_.push_back(name_ + "<");
        if (hook)
            hook();
    }
    void afterDelivery() override
    {
        log_.push_back(name_ + ">");
        if (hook)
            hook();
    }
    std::function<void()> hook;

private:
    std::string name_;
    std::vector<std::string>& log_;
};

using Log = std::vector<std::string>;

// The end of a cache may clear the process-wide pointer only if it points at that very cache.
TEST(CacheContextBase, TheCurrentCacheIsClearedOnlyByItsOwnEnd)
{
    // Held by pointer so that the test can end this cache at a chosen moment.
    auto first = std::make_unique<QuietCache>();
    CacheContext::setCurrent(first.get());
    EXPECT_EQ(CacheContext::current(), first.get());
    {
        // Never made current, so its end at the closing brace must not touch the pointer to first.
        QuietCache other;
    }
    EXPECT_EQ(CacheContext::current(), first.get()) << "another cache's end leaves it";
    first.reset();
    EXPECT_EQ(CacheContext::current(), nullptr);
}

TEST(CacheContextBase, ListenersAreToldOnceEachInTheOrderAdded)
{
    QuietCache cache;
    Log log;
    Listener a("a", log), b("b", log);
    cache.addListener(&a);
    cache.addListener(&b);
    // Adding a again must neither tell it twice nor move it behind b, and the null after it must
    // be ignored.
    cache.addListener(&a);
    cache.addListener(nullptr);
    cache.notifyBeforeDelivery();
    cache.notifyAfterDelivery();
    EXPECT_EQ(log, (Log { "a<", "b<", "a>", "b>" }));

    log.clear();
    cache.removeListener(&a);
    // Removing a listener that is no longer there, or null, has no effect; b keeps its place.
    cache.removeListener(&a);
    cache.removeListener(nullptr);
    cache.notifyBeforeDelivery();
    EXPECT_EQ(log, (Log { "b<" }));
}

// Listeners may change the list while it is being walked. One removed before its turn is not told,
// and one added has to wait for the next pass.
TEST(CacheContextBase, ChangesDuringAPassTakeEffectAtOnceForRemovalsAndNextPassForAdditions)
{
    QuietCache cache;
    Log log;
    Listener a("a", log), b("b", log), c("c", log), late("late", log);
    cache.addListener(&a);
    cache.addListener(&b);
    cache.addListener(&c);
    // a removes itself and the not yet told c, and adds late
    a.hook = [&] {
        cache.removeListener(&a);
        cache.removeListener(&c);
        cache.addListener(&late);
        a.hook = nullptr;
    };
    cache.notifyBeforeDelivery();
    // a's hook ran after its own entry was written, so "a<" stands; c was removed before its turn,
    // and late was added too late for this pass.
    EXPECT_EQ(log, (Log { "a<", "b<" }));
    log.clear();
    cache.notifyAfterDelivery();
    // The list now holds b and late, in that order.
    EXPECT_EQ(log, (Log { "b>", "late>" }));

    // a listener told inside another's delivery: the inner pass keeps the outer one's places
    log.clear();
    // The hook runs inside the outer "before" pass, after b has logged "b<". It removes b and
    // starts a complete "after" pass from there.
    b.hook = [&] {
        b.hook = nullptr;
        cache.removeListener(&b);
        cache.notifyAfterDelivery();
    };
    cache.notifyBeforeDelivery();
    // The inner pass finds only late and writes "late>"; then the outer pass goes on to late and
    // writes "late<". If the inner pass closed the gap left by b, the outer one could lose its
    // position and miss late.
    EXPECT_EQ(log, (Log { "b<", "late>", "late<" }));
    log.clear();
    cache.notifyBeforeDelivery();
    // With both passes over, late is still told exactly once.
    EXPECT_EQ(log, (Log { "late<" }));
}

} // namespace
