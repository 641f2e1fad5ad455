// Message delegates: stored argument copies, clones and signal re-emission.
#include "vork/signals/message_delegate.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Tests delegates that bind a callable, or a signal, to copies of its arguments for a later
// invoke(). The creating functions and clone() return pointers that the caller owns, held here in
// unique_ptr. The signal sits inside a guarded object so that a test can destroy it while a
// delegate for it still exists.
struct Target : vork::GuardedObject
{
    vork::Signal<int, const std::string&> fired;
};

TEST(MessageDelegate, StoresCopiesAndClonesThem)
{
    std::vector<std::string> seen;
    std::string text = "before";
    std::unique_ptr<vork::MessageDelegate> d(vork::makeMessageDelegate(
        [&](const std::string& s, int n) { seen.push_back(s + std::to_string(n)); }, text, 3));
    // Changed after binding, so only a stored copy can still give "before"; the clone must also
    // outlive the delegate it came from.
    text = "after";
    std::unique_ptr<vork::MessageDelegate> copy(d->clone());
    d.reset();
    copy->invoke();
    EXPECT_EQ(seen, (std::vector<std::string> { "before3" }));
}

TEST(MessageDelegate, ArgumentCountsUpToThree)
{
    int total = 0;
    std::unique_ptr<vork::MessageDelegate> d0(vork::makeMessageDelegate([&] { total += 1; }));
    std::unique_ptr<vork::MessageDelegate> d3(
        vork::makeMessageDelegate([&](int a, int b, int c) { total += a * b * c; }, 2, 3, 4));
    d0->invoke();
    d3->invoke();
    // The call without arguments adds 1 and the other 2 * 3 * 4 = 24.
    EXPECT_EQ(total, 25);
}

TEST(MessageDelegate, SignalDelegateEmitsOnlyWhileTheSignalExists)
{
    std::vector<std::string> seen;
    auto target = std::make_unique<Target>();
    target->fired.connect(
        nullptr, [&](int v, const std::string& s) { seen.push_back(s + std::to_string(v)); });
    std::unique_ptr<vork::MessageDelegate> live(vork::makeSignalDelegate(target->fired, 1, std::string("a")));
    // Bound while the signal exists but invoked after its death, so the delegate has to check for
    // the signal at the time of the call.
    std::unique_ptr<vork::MessageDelegate> late(vork::makeSignalDelegate(target->fired, 2, std::string("b")));
    live->invoke();
    target.reset();
    late->invoke(); // the signal is gone: nothing happens
    EXPECT_EQ(seen, (std::vector<std::string> { "a1" }));
}

} // namespace
