// Application base: signals posted to the GUI thread, listeners, focus and activation tracking,
// the colour-change hook and the exit signal.
#include "app_test_app.h"

#include "testing/testsupport.h"
#include "vork/base/appinfo.h"
#include "vork/sys/registry_key.h"
#include "vork/thread/delegate_server.h"
#include "vork/thread/mutex.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

using vork::gui::wx::App;

// The application object under test; the shared GUI test main starts it.
wxIMPLEMENT_APP_NO_MAIN(AppUnderTest);

namespace {

// Drives the single running application object from the outside: events are handed straight to
// FilterEvent() and HandleEvent(), while posted signals are delivered by pumping the real event
// loop. Because the object is shared by the whole program, tests compare pool counts with a
// starting value, remove their listeners and connections, and put the top window back. Handlers
// capture locals by reference, so a connection to one of the application's signals has to be cut
// before the test returns.
App& app()
{
    return wxGetApp();
}

// The signal lives exactly as long as this object, so ending an Owner's scope is how a test lets a
// posted signal die before delivery.
struct Owner
{
    vork::Signal<> fired;
};

// Lets the queue settle so pool counts are comparable.
void settle()
{
    qor::testing::pumpFor(20);
}

TEST(App, IsThePublishedInstance)
{
    EXPECT_EQ(vork::gui::wx::theApp, &app());
    EXPECT_EQ(app().theme(), 0);
    EXPECT_EQ(app().makeTempFileName("SampleCache"), vork::String("SampleCache.tmp"));
}

TEST(App, SignalPostedFromAWorkerIsEmittedOnceOnTheGuiThread)
{
    const std::uint32_t gui = vork::currentThreadId();
    for (int round = 0; round < 200; ++round) {
        Owner owner;
        std::atomic<int> emitted { 0 };
        std::uint32_t emittedOn = 0;
        // The handler notes its thread id so that the test can tell delivery on the GUI thread
        // from emission inside the worker's post.
        owner.fired.connect(nullptr, [&] {
            ++emitted;
            emittedOn = vork::currentThreadId();
        });
        std::thread worker([&] { EXPECT_NE(app().postToMainThread(owner.fired.impl()), 0); });
        // Joining first proves that the post has completed, so the zero count below shows deferred
        // delivery and not a worker that has yet to start.
        worker.join();
        EXPECT_EQ(emitted.load(), 0); // nothing before the loop runs
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return emitted == 1; }));
        // One more pass over the pending events would expose a second delivery of the same post.
        wxTheApp->ProcessPendingEvents();
        ASSERT_EQ(emitted.load(), 1) << "round " << round;
        ASSERT_EQ(emittedOn, gui);
    }
}

TEST(App, SignalThatDiesBeforeTheDrainIsSkippedAndItsNodeReturns)
{
    settle();
    const std::size_t spareBefore = app().spareNodeCount();
    int emitted = 0;
    {
        // The inner scope ends the signal while its post is still queued. The queue entry outlives
        // it, which is why the spare count stays one lower until the loop runs.
        Owner owner;
        owner.fired.connect(nullptr, [&] { ++emitted; });
        std::thread([&] { app().postToMainThread(owner.fired.impl()); }).join();
        EXPECT_EQ(app().spareNodeCount(), spareBefore - 1);
    }
    settle();
    EXPECT_EQ(emitted, 0);
    // The skipped entry must still give its node back, or signals that die early would drain the
    // pool bit by bit.
    EXPECT_EQ(app().spareNodeCount(), spareBefore);
}

TEST(App, HundredPostsAreAllDeliveredAndThePoolGrowsBy64)
{
    settle();
    const std::size_t spareBefore = app().spareNodeCount();
    Owner owner;
    int emitted = 0;
    owner.fired.connect(nullptr, [&] { ++emitted; });
    // No event is processed during this loop, so all 100 entries are queued at the same time and
    // need 100 nodes at once.
    for (int i = 0; i < 100; ++i)
        app().postToMainThread(owner.fired.impl());
    wxTheApp->ProcessPendingEvents(); // the first delivery request drains everything
    EXPECT_EQ(emitted, 100);
    // Delivery requests left over from the other posts must find an empty queue, so the count
    // stays at 100.
    settle();
    EXPECT_EQ(emitted, 100);
    std::size_t expected = spareBefore;
    // The pool grows in steps of 64 until it covers 100 nodes: from 64 spare it reaches 128, from
    // 10 it goes through 74 to 138. All nodes are spare again after the drain.
    while (expected < 100)
        expected += 64;
    EXPECT_EQ(app().spareNodeCount(), expected);
    if (spareBefore == 64) {
        EXPECT_EQ(app().spareNodeCount(), 128u);
    }
}

TEST(App, DelegateServerSignalsTravelThroughTheApplicationQueue)
{
    settle();
    const std::size_t spareBefore = app().spareNodeCount();
    Owner owner;
    int emitted = 0;
    owner.fired.connect(nullptr, [&] { ++emitted; });
    EXPECT_TRUE(vork::MessageDelegateServer::instance().postSignal(owner.fired.impl()));
    // One spare node fewer shows that the server handed the signal to the application's queue and
    // did not wrap it in a delegate of its own.
    EXPECT_EQ(app().spareNodeCount(), spareBefore - 1);
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return emitted == 1; }));
}

TEST(App, SignalEmittedDuringADrainThatPostsAgainIsDeliveredLater)
{
    Owner owner;
    int emitted = 0;
    owner.fired.connect(nullptr, [&] {
        // Only the first emission posts again. Without this condition each delivery would queue
        // the next and the count would never settle at 2.
        if (++emitted == 1)
            app().postToMainThread(owner.fired.impl());
    });
    app().postToMainThread(owner.fired.impl());
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return emitted == 2; }));
    settle();
    EXPECT_EQ(emitted, 2);
}

// Serves as the listener object: it records the order of the calls and holds the answer that
// listen() returns. The default of -1 lets the event continue to the next listener and to normal
// processing.
struct ListenerLog
{
    std::vector<int> calls;
    int answer = -1;
};

// Each Id gives a distinct function address, so two entries can share one log and still count as
// different listeners.
template <int Id> int listen(void* object, wxEvent&)
{
    auto* log = static_cast<ListenerLog*>(object);
    log->calls.push_back(Id);
    return log->answer;
}

TEST(App, ListenersAreAskedNewestFirstAndAddedOnce)
{
    ListenerLog log;
    const App::ListenerEntry first { &log, &listen<1> }, second { &log, &listen<2> };
    app().addListener(first);
    app().addListener(second);
    app().addListener(first); // moves to the front, kept once
    wxCommandEvent event(wxEVT_BUTTON);
    // Adding first, then second, then first again leaves the order first, second. Both answer -1,
    // so both are asked and the log reads 1, 2; a duplicate entry would have logged 1 twice.
    EXPECT_EQ(app().FilterEvent(event), -1);
    EXPECT_EQ(log.calls, (std::vector<int> { 1, 2 }));
    app().removeListener(first);
    app().removeListener(second);
    app().removeListener(second); // absent: nothing
    log.calls.clear();
    app().FilterEvent(event);
    EXPECT_TRUE(log.calls.empty());
}

// Feeds hand-made focus events to the filter and records each emitted pair of previous and current
// window. Real focus is not moved, so the outcome does not depend on the window manager.
class FocusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "focus");
        a = new wxPanel(frame);
        b = new wxPanel(frame);
        changes.clear();
        connection = app().focusChangedSignal().connect(nullptr,
            [this](wxWindow* previous, wxWindow* current) { changes.emplace_back(previous, current); });
        resetFocus();
    }
    void TearDown() override
    {
        // The handler captures this fixture, so it is disconnected before the windows and the
        // fixture go away.
        connection.disconnect();
        frame->Destroy();
        // Destroying a frame is deferred by the toolkit; pumping lets the deletion happen before
        // the next test starts.
        qor::testing::pumpFor(10);
    }
    // a known starting pair: (none, frame)
    void resetFocus()
    {
        auto e = focusEvent(wxEVT_SET_FOCUS, frame, nullptr);
        app().FilterEvent(e);
        // The reset may itself emit a change, which must not count towards the test that follows.
        changes.clear();
    }
    // The object is the window the event is about and the other window is its counterpart: the one
    // losing focus for a set event, the one gaining it for a kill event.
    static wxFocusEvent focusEvent(wxEventType type, wxWindow* object, wxWindow* other)
    {
        wxFocusEvent e(type);
        e.SetEventObject(object);
        e.SetWindow(other);
        return e;
    }
    wxFrame* frame = nullptr;
    wxPanel* a = nullptr;
    wxPanel* b = nullptr;
    vork::Connection connection;
    std::vector<std::pair<wxWindow*, wxWindow*>> changes;
};

TEST_F(FocusTest, MovingFocusEmitsOnceWhicheverEventComesFirst)
{
    struct Case
    {
        const char* name;
        bool killFirst;
    };
    for (const Case& c : { Case { "kill focus first", true }, Case { "set focus first", false } }) {
        SCOPED_TRACE(c.name);
        resetFocus();
        // Both events describe the same move from a to b, seen from either side. Whichever arrives
        // first must update the pair and emit; the second then finds nothing changed.
        auto kill = focusEvent(wxEVT_KILL_FOCUS, a, b);
        auto set = focusEvent(wxEVT_SET_FOCUS, b, a);
        if (c.killFirst) {
            app().FilterEvent(kill);
            app().FilterEvent(set);
        } else {
            app().FilterEvent(set);
            app().FilterEvent(kill);
        }
        app().FilterEvent(set); // repeated: unchanged windows
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].first, a);
        EXPECT_EQ(changes[0].second, b);
        EXPECT_EQ(app().focusWindow(), b);
        EXPECT_EQ(app().previousFocusWindow(), a);
    }
}

TEST_F(FocusTest, ListenerThatDecidesStopsFocusTracking)
{
    ListenerLog log;
    // An answer other than -1 settles the event, so FilterEvent() returns it at once and the focus
    // pair is left alone.
    log.answer = 0;
    const App::ListenerEntry entry { &log, &listen<7> };
    app().addListener(entry);
    auto set = focusEvent(wxEVT_SET_FOCUS, b, a);
    EXPECT_EQ(app().FilterEvent(set), 0);
    app().removeListener(entry);
    EXPECT_TRUE(changes.empty());
    // The frame is still the focus window because SetUp() put it there and the event for b never
    // reached the tracking.
    EXPECT_EQ(app().focusWindow(), frame);
}

TEST_F(FocusTest, BlockedFocusSignalEmitsNothingButTracks)
{
    // Blocking silences the emission only. The stored focus window has to move on, or the first
    // change after unblocking would report a stale previous window.
    vork::SignalBlocker blocker(app().focusChangedSignal());
    auto set = focusEvent(wxEVT_SET_FOCUS, b, a);
    app().FilterEvent(set);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(app().focusWindow(), b);
}

TEST(App, ActivationIsReported)
{
    std::vector<bool> seen;
    auto c = app().activateSignal().connect(nullptr, [&](bool active) { seen.push_back(active); });
    // The flag passed to each event is what the signal must carry, so the two events yield true
    // and then false.
    wxActivateEvent on(wxEVT_ACTIVATE_APP, true), off(wxEVT_ACTIVATE_APP, false);
    app().FilterEvent(on);
    app().FilterEvent(off);
    c.disconnect();
    EXPECT_EQ(seen, (std::vector<bool> { true, false }));
}

// Counts every event its handler receives, whatever the type, so a test can tell how often the
// handler ran and whether it had run when the signal was emitted.
class ColourFrame : public wxFrame
{
public:
    ColourFrame()
        : wxFrame(nullptr, wxID_ANY, "colours")
    {
    }
    void onAny(wxEvent&) { ++handled; }
    int handled = 0;
};

TEST(App, ColourChangeAtTheTopWindowEmitsTheProcessSignalBeforeTheHandler)
{
    auto* top = new ColourFrame;
    auto* other = new ColourFrame;
    wxWindow* oldTop = app().GetTopWindow();
    app().SetTopWindow(top);
    const wxEventFunction handler = wxEventHandler(ColourFrame::onAny);
    int emitted = 0;
    int handledWhenEmitted = -1;
    bool nestedDone = false;
    auto c = vork::gui::wx::systemColoursChanged().connect(nullptr, [&] {
        ++emitted;
        handledWhenEmitted = top->handled;
        if (!nestedDone) {
            // Set before the nested call, so that an emission from inside it would raise the count
            // instead of recursing without end.
            nestedDone = true; // an event raised while emitting does not emit again
            wxSysColourChangedEvent nested;
            app().HandleEvent(top, handler, nested);
        }
    });

    wxSysColourChangedEvent event;
    app().HandleEvent(other, handler, event);
    EXPECT_EQ(emitted, 0); // not the top window
    EXPECT_EQ(other->handled, 1);

    wxCommandEvent unrelated(wxEVT_BUTTON);
    // This handler call leaves top->handled at 1, which is the value the signal handler should see
    // later if it runs before the frame's own handler.
    app().HandleEvent(top, handler, unrelated);
    EXPECT_EQ(emitted, 0);

    app().HandleEvent(top, handler, event);
    EXPECT_EQ(emitted, 1);
    EXPECT_EQ(handledWhenEmitted, 1); // emitted before the handler ran (the nested one ran inside)
    // The three calls are the unrelated button event, the nested colour event raised during the
    // emission, and the outer colour event once the emission has returned.
    EXPECT_EQ(top->handled, 3);

    app().HandleEvent(top, handler, event); // a later event emits again
    // The guard against nested emission must be lifted when the first event is done, otherwise
    // this count would stay at 1.
    EXPECT_EQ(emitted, 2);

    c.disconnect();
    // The old top window is restored before the frames are destroyed, so the application never
    // points at a deleted window.
    app().SetTopWindow(oldTop);
    top->Destroy();
    other->Destroy();
    qor::testing::pumpFor(10);
}

TEST(App, MainLoopExceptionsAreRethrown)
{
    try {
        throw std::runtime_error("escaped");
    } catch (...) {
        // Called from within the catch block because rethrowing needs a current exception.
        EXPECT_THROW(app().OnExceptionInMainLoop(), std::runtime_error);
    }
}

TEST(App, ExitEmitsTheExitSignal)
{
    int emitted = 0;
    auto c = app().exitSignal().connect(nullptr, [&] { ++emitted; });
    app().OnExit();
    c.disconnect();
    EXPECT_EQ(emitted, 1);
}

TEST(App, RestartCommandLineQuotesEveryArgumentAndDoublesItsQuotes)
{
    // Each argument is wrapped in quotes, inner quotes are doubled and single spaces join the
    // results. A lone quote becomes four: the opening one, the doubled pair and the closing one.
    // An empty argument still yields a pair of quotes, so it is not lost, while an empty list
    // gives an empty line.
    const struct
    {
        std::vector<vork::String> arguments;
        const wchar_t* line;
    } cases[] = {
        { {}, L"" },
        { { L"/opt/qor/bin/studio" }, L"\"/opt/qor/bin/studio\"" },
        { { L"/opt/a b/studio", L"--open", L"/home/u/my file.sgb" },
            L"\"/opt/a b/studio\" \"--open\" \"/home/u/my file.sgb\"" },
        { { L"prog", L"" }, L"\"prog\" \"\"" },
        { { L"prog", L"say \"hi\"" }, L"\"prog\" \"say \"\"hi\"\"\"" },
        { { L"\"", L"x\"\"" }, L"\"\"\"\" \"x\"\"\"\"\"" },
        { { L"\u00e4\u20ac" }, L"\"\u00e4\u20ac\"" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vork::toUtf8(vork::String(c.line)));
        EXPECT_EQ(App::restartCommandLine(c.arguments), vork::String(c.line));
    }
}

// The test program carries the version record 3.14.15.92; the stored version lives under the
// current user's Software\<vendor>\<product>\version.
TEST(App, VersionsComeFromTheProgramRecordAndTheUserKey)
{
    EXPECT_EQ(app().currentVersion(), vork::String(L"3.14.15.92"));
    EXPECT_TRUE(app().storedVersion().empty()) << "no vendor named: nothing is read";

    // Vendor and product are process-wide and select the key to read, so they are set before
    // loadVersions() and cleared again at the end for the tests that follow.
    vork::appVendor = L"QorTest";
    vork::appProduct = L"AppVersions";
    app().loadVersions();
    EXPECT_EQ(app().currentVersion(), vork::String(L"3.14.15.92"));
    EXPECT_TRUE(app().storedVersion().empty()) << "nothing stored yet";

    {
        namespace reg = platform::registry;
        // Writes an older version directly, 91 against the running 92, so that the later
        // storeVersion() has something to replace. The block ends the key's lifetime before the
        // value is read back.
        vork::RegistryKey key(vork::RegistryRoot { reg::HKEY_CURRENT_USER, reg::KEY_ALL_ACCESS, vork::String() });
        key.create(L"Software\\QorTest\\AppVersions\\version", reg::KEY_ALL_ACCESS);
        key.setValue(L"current", vork::RegistryValue(vork::String(L"3.14.15.91")));
    }
    app().loadVersions();
    EXPECT_EQ(app().storedVersion(), vork::String(L"3.14.15.91"));

    app().storeVersion();
    app().loadVersions();
    EXPECT_EQ(app().storedVersion(), vork::String(L"3.14.15.92")) << "the newer version was written";

    vork::appProduct = L"Other";
    app().loadVersions();
    EXPECT_TRUE(app().storedVersion().empty()) << "another product has its own key";
    vork::appProduct.clear();
    app().storeVersion();
    vork::appProduct = L"Other";
    app().loadVersions();
    EXPECT_TRUE(app().storedVersion().empty()) << "without a product name nothing was written";
    vork::appVendor.clear();
    vork::appProduct.clear();
}

TEST(App, RestartNeedsATopWindowThatAgreesToClose)
{
    // A wrongly set flag would start this program again at its exit: give it no arguments to start.
    app().argc = 0;
    // Remembered because the test swaps the shared application's top window twice.
    wxWindow* const oldTop = app().GetTopWindow();
    app().SetTopWindow(nullptr);
    app().restart();
    EXPECT_FALSE(App::restartRequested()) << "no top window";

    auto* top = new wxFrame(nullptr, wxID_ANY, "vetoes");
    int asked = 0;
    // The veto makes the window refuse to close. restart() must ask once and then leave the
    // restart flag unset.
    top->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& event) {
        ++asked;
        event.Veto();
    });
    app().SetTopWindow(top);
    app().restart();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(App::restartRequested()) << "the window refused to close";
    EXPECT_FALSE(top->IsBeingDeleted());

    app().SetTopWindow(oldTop);
    // Destroy() does not go through the close event, so the veto above cannot keep the window
    // alive.
    top->Destroy();
    qor::testing::pumpFor(10);
}

} // namespace
