// The destroy-later closure destroys only a window that is still alive.
#include "vork/thread/destroy_later.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Calls the closure on a live window, on one already gone and on a null pointer, counting
// Destroy() calls in an int that outlives them all.
struct FakeWindow : vork::GuardedObject
{
    explicit FakeWindow(int* destroyed)
        : destroyed(destroyed)
    {
    }
    void Destroy() { ++*destroyed; }
    int* destroyed;
};

TEST(GuardedDestroyLaterClosure, DestroysOnlyALiveWindow)
{
    int destroyed = 0;
    FakeWindow live(&destroyed);
    using Closure = vork::gui::wx::GuardedDestroyLaterClosure<FakeWindow>;
    // Declared outside the block so that the closure outlives its window.
    std::unique_ptr<Closure> late;
    {
        FakeWindow gone(&destroyed);
        late = std::make_unique<Closure>(&gone);
    }
    Closure first(&live), unset(nullptr);
    first();
    (*late)();
    unset();
    EXPECT_EQ(destroyed, 1);
}

} // namespace
