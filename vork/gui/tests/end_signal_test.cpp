// A signal handed to the event loop: it runs its handler in the loop that runs, the main one or one
// nested in it (a modal dialog's), while that loop sleeps with nothing else to do, and what the
// handler queues runs then too; its default comes back when the handling stops.
#include "vork/gui/end_signal.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include <unistd.h>

namespace {

using vork::gui::wx::handleSignalInLoop;
using vork::gui::wx::stopHandlingSignal;

struct SleepingLoop
{
    const char* name;
    bool nested;
};

void PrintTo(const SleepingLoop& c, std::ostream* out)
{
    *out << c.name;
}

wxGUIEventLoop* g_endsWithFrame = nullptr;

// Ends the loop of g_endsWithFrame once it is deleted.
struct Closing : wxFrame
{
    Closing() : wxFrame(nullptr, wxID_ANY, "closing") { }
    ~Closing() override
    {
        if (g_endsWithFrame && g_endsWithFrame->IsRunning())
            g_endsWithFrame->Exit();
    }
};

class EndSignal : public ::testing::TestWithParam<SleepingLoop>
{
};

// The loop is left to sleep (no timer, no idle work) before the signal comes from another thread;
// a late fallback timer ends a loop the signal did not wake, and the test then fails.
TEST_P(EndSignal, WakesTheSleepingLoopAndRunsTheHandlerThere)
{
    const SleepingLoop& c = GetParam();
    std::atomic<bool> sleeping { false };
    int runs = 0;
    bool onLoopThread = false;
    const std::thread::id loopThread = std::this_thread::get_id();
    wxGUIEventLoop outer;
    wxGUIEventLoop inner;
    wxGUIEventLoop& waiting = c.nested ? inner : outer;
    g_endsWithFrame = &waiting;
    auto* frame = new Closing();
    ASSERT_TRUE(handleSignalInLoop(SIGUSR2, [&] {
        ++runs;
        onLoopThread = std::this_thread::get_id() == loopThread;
        // what a handler leaves for the idle time runs without another event: a window it closes goes
        frame->Destroy();
    }));
    wxTimer fallback;
    bool fellBack = false;
    fallback.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        fellBack = true;
        if (waiting.IsRunning())
            waiting.Exit();
    });
    fallback.StartOnce(60000);
    std::thread sender([&] {
        while (!sleeping.load())
            std::this_thread::yield();
        ::kill(::getpid(), SIGUSR2);
    });
    wxTheApp->CallAfter([&] {
        if (c.nested) {
            wxTheApp->CallAfter([&] { sleeping = true; });
            inner.Run();
            outer.Exit();
        } else {
            sleeping = true;
        }
    });
    outer.Run();
    sender.join();
    fallback.Stop();
    stopHandlingSignal(SIGUSR2);
    g_endsWithFrame = nullptr;
    EXPECT_EQ(runs, 1) << "the signal did not wake the loop";
    if (runs == 0)
        delete frame;
    EXPECT_TRUE(onLoopThread);
    EXPECT_FALSE(fellBack) << "the loop slept on after the handler";
}

INSTANTIATE_TEST_SUITE_P(Loops, EndSignal,
    ::testing::Values(SleepingLoop { "main", false }, SleepingLoop { "nested", true }),
    [](const ::testing::TestParamInfo<SleepingLoop>& info) { return std::string(info.param.name); });

TEST(EndSignalHandling, StoppedHandlingGivesTheDefaultBackAndRefusesNoHandler)
{
    EXPECT_FALSE(handleSignalInLoop(SIGUSR2, {}));
    EXPECT_FALSE(handleSignalInLoop(0, [] { }));
    ASSERT_TRUE(handleSignalInLoop(SIGUSR2, [] { }));
    struct sigaction now {};
    ASSERT_EQ(::sigaction(SIGUSR2, nullptr, &now), 0);
    EXPECT_NE(now.sa_handler, SIG_DFL);
    stopHandlingSignal(SIGUSR2);
    ASSERT_EQ(::sigaction(SIGUSR2, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

} // namespace
