// The event manager: splash and first page, button timing, page select, night mode and actions.
#include "firmware_fixture.h"
#include "sample_setup.h"

#include "displaysim/event_mgr.h"
#include "displaysim/leds.h"
#include "displaysim/screen_mgr.h"
#include "displaysim/singletons.h"
#include "displaysim/system_clock.h"
#include "setupvocab/vocabulary.h"

#include <algorithm>

namespace {

using namespace displaysim;
using dstest::FirmwareTest;

// Records each event it gets with the button and kind its record stands for.
class RecordingEvents final : public EventOutput
{
public:
    RecordingEvents()
        : EventOutput("recorder", 900)
    {
    }
    bool loadValue(std::uint16_t, const void*) override { return false; }
    bool update() override { return false; }
    void onEvent(std::int16_t code) override
    {
        got.push_back({ code / 10 == 2 ? 5 : 1, code % 10, fw().clock->nowMs });
        codes.push_back(code);
    }
    struct Got
    {
        int button;
        int kind;
        std::uint32_t at;
    };
    std::vector<Got> got;
    std::vector<int> codes;
};

class EventTest : public FirmwareTest
{
protected:
    void SetUp() override
    {
        FirmwareTest::SetUp();
        boot(dstest::splashAndPageImage(0));
        run(20);
        events = fw().eventMgr;
        ASSERT_NE(events, nullptr);
        // Action codes that run the output: button 1 and kind k as 10 + k, button 5 as 20 + k.
        for (int button : { 1, 5 })
            for (int kind : { 0, 1, 2, 4 }) {
                const int code = (button == 5 ? 20 : 10) + kind;
                events->addEvent(&recorder, static_cast<std::uint16_t>(button), static_cast<std::uint16_t>(code),
                    static_cast<std::uint16_t>(kind), 0);
            }
    }
    void TearDown() override
    {
        recorder.releaseInputs();
        FirmwareTest::TearDown();
    }
    void press(std::uint32_t pin, bool down)
    {
        simrunner::PinRequest request { simrunner::PinSet, pin, down ? 1u : 0u, 0 };
        plugin->pinRequest(&request);
    }
    std::uint32_t now() const { return fw().clock->nowMs; }

    EventMgr* events = nullptr;
    RecordingEvents recorder;
};

TEST_F(EventTest, AShortPressQueuesAShortPressAtItsRelease)
{
    press(3, true);
    run(300);
    EXPECT_TRUE(recorder.got.empty());
    press(3, false);
    const std::uint32_t released = now();
    run(20);
    ASSERT_EQ(recorder.got.size(), 1u);
    EXPECT_EQ(recorder.got[0].button, 1);
    EXPECT_EQ(recorder.got[0].kind, PressShort);
    EXPECT_LE(recorder.got[0].at - released, 12u);
}

// Action types up to 34 are handed to their output; a higher one is not.
TEST_F(EventTest, ActionTypesUpTo34RunTheirOutput)
{
    events->addEvent(&recorder, 1, 34, PressShort, 0);
    events->addEvent(&recorder, 1, 35, PressShort, 0);
    press(3, true);
    run(300);
    press(3, false);
    run(20);
    EXPECT_EQ(recorder.codes, (std::vector<int> { 10, 34 })) << "10 is the fixture's own";
}

// Action types 18 and 25 to 28 are no output actions: they are not handed to the output.
TEST_F(EventTest, ActionTypes18And25To28AreNotHandedToTheOutput)
{
    for (const std::uint16_t type : { 17, 18, 19, 24, 25, 26, 27, 28 })
        events->addEvent(&recorder, 1, type, PressShort, 0);
    press(3, true);
    run(300);
    press(3, false);
    run(20);
    EXPECT_EQ(recorder.codes, (std::vector<int> { 10, 17, 19, 24 })) << "10 is the fixture's own";
}

TEST_F(EventTest, AHeldButtonRepeatsAndQueuesItsHeldEvents)
{
    press(5, true);
    const std::uint32_t pressed = now();
    run(3200);
    press(5, false);
    run(20);
    std::vector<std::uint32_t> repeats;
    int held = 0, longHeld = 0, shortPresses = 0;
    std::uint32_t heldAt = 0, longAt = 0;
    for (const auto& e : recorder.got) {
        EXPECT_EQ(e.button, 5);
        const std::uint32_t since = e.at - pressed;
        if (e.kind == PressRepeat)
            repeats.push_back(since);
        else if (e.kind == PressHeld)
            ++held, heldAt = since;
        else if (e.kind == PressLong)
            ++longHeld, longAt = since;
        else
            ++shortPresses;
    }
    EXPECT_EQ(held, 1);
    EXPECT_NEAR(heldAt, 1500.0, 12.0);
    EXPECT_EQ(longHeld, 1);
    EXPECT_NEAR(longAt, 3000.0, 12.0);
    EXPECT_EQ(shortPresses, 0) << "a long press is no short press";
    ASSERT_GE(repeats.size(), 8u);
    EXPECT_GE(repeats.front(), 1249u);
    EXPECT_LE(repeats.front(), 1262u);
    // That first pass catches up: one repeat for the second held and one for the 250 ms after it.
    EXPECT_EQ(std::count(repeats.begin(), repeats.end(), repeats.front()), 2);
    // After the first pass that repeats, one repeat each 250 ms, then each 230 ms once five went by.
    std::vector<std::uint32_t> gaps;
    for (std::size_t i = 1; i < repeats.size(); ++i)
        if (repeats[i] != repeats.front())
            gaps.push_back(repeats[i] - repeats[i - 1]);
    EXPECT_EQ(gaps, (std::vector<std::uint32_t> { 250, 250, 250, 250, 250, 230, 230, 230 }));
}

// The first button (pin 3) blinks the LEDs, another (pin 5) does not.
struct ButtonRow
{
    std::uint32_t pin;
    bool blinks;
};
constexpr ButtonRow kFirstButtonOnly[] = { { 3, true }, { 5, false } };

// A press of the first button starts a short blink of LED 7 at once; other buttons do not.
TEST_F(EventTest, APressOfTheFirstButtonAloneBlinksAtOnce)
{
    for (const ButtonRow& row : kFirstButtonOnly) {
        SCOPED_TRACE(row.pin);
        ASSERT_NE(fw().leds, nullptr);
        ASSERT_FALSE(fw().leds->blinking());
        press(row.pin, true);
        run(30);
        EXPECT_EQ(fw().leds->blinking(), row.blinks);
        EXPECT_EQ(fw().leds->isOn(7), row.blinks) << "LED 7 lit in the blink's first phase";
        EXPECT_FALSE(fw().leds->isOn(8));
        press(row.pin, false);
        run(20);
        TearDown();
        SetUp();
    }
}

// Holding the first button for three seconds blinks the LEDs; other buttons do not.
TEST_F(EventTest, ALongPressOfTheFirstButtonAloneBlinksTheLeds)
{
    for (const ButtonRow& row : kFirstButtonOnly) {
        SCOPED_TRACE(row.pin);
        ASSERT_NE(fw().leds, nullptr);
        press(row.pin, true);
        run(2900);
        EXPECT_FALSE(fw().leds->blinking()) << "not yet three seconds";
        run(150);
        EXPECT_EQ(fw().leds->blinking(), row.blinks);
        press(row.pin, false);
        run(20);
        TearDown();
        SetUp();
    }
}

TEST_F(EventTest, AReleaseJustAfterASecondStillCountsAsAShortPress)
{
    press(3, true);
    run(1100);
    press(3, false);
    run(20);
    ASSERT_FALSE(recorder.got.empty());
    EXPECT_EQ(recorder.got.back().kind, PressShort);
}

// Key 0 stands for no button: its short press runs on each pass once no button has been down for
// 20 ms, and once at a release, with the released button's short press.
TEST_F(EventTest, AShortPressOfKeyZeroRunsOnEachPassWhileNoButtonIsDown)
{
    events->addEvent(&recorder, 0, 30, PressShort, 0);
    run(100);
    press(3, true);
    const std::uint32_t pressed = now();
    run(300);
    press(3, false);
    const std::uint32_t released = now();
    run(40);
    std::vector<std::uint32_t> idle, afterRelease;
    std::uint32_t releaseShortAt = 0;
    for (std::size_t i = 0; i < recorder.codes.size(); ++i) {
        const std::uint32_t at = recorder.got[i].at;
        if (recorder.codes[i] == 10)
            releaseShortAt = at;
        else if (recorder.codes[i] == 30)
            (at < released ? idle : afterRelease).push_back(at);
    }
    ASSERT_FALSE(idle.empty());
    EXPECT_GE(idle.back(), pressed);
    EXPECT_LE(idle.back() - pressed, 12u) << "until the press is seen";
    std::vector<std::uint32_t> everyMs;
    for (std::uint32_t t = 21; t <= idle.back(); ++t)
        everyMs.push_back(t);
    EXPECT_EQ(idle, everyMs) << "from 20 ms after boot";
    ASSERT_GT(releaseShortAt, released);
    ASSERT_LE(releaseShortAt - released, 12u);
    everyMs = { releaseShortAt };
    for (std::uint32_t t = releaseShortAt + 20; t <= released + 40; ++t)
        everyMs.push_back(t);
    EXPECT_EQ(afterRelease, everyMs) << "once at the release, then from 20 ms after it";
}

TEST_F(EventTest, AFullRingDropsFurtherEvents)
{
    EventMgr own("own", 1);
    for (int i = 0; i < 30; ++i)
        own.enqueue(1, static_cast<std::uint16_t>(i));
    EXPECT_EQ(own.queueCount(), 25);
    EXPECT_EQ(own.queued(24).second, 24);
}

TEST_F(EventTest, PageSelect)
{
    const struct {
        double value;
        int page;
    } rows[] = { { 2.7, 2 }, { 0.5, 2 }, { 4.5, 2 }, { 1.0, 1 }, { 4.0, 4 } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        fw().clock->pageRequest = 0;
        events->onInputValue(row.value, 0, 4);
        EXPECT_EQ(events->pageSelectPage(), row.page);
    }
    fw().clock->pageRequest = 0;
    events->onInputValue(4.2, 0, 4);
    EXPECT_EQ(fw().clock->pageRequest, 0) << "the same page again requests nothing";
}

TEST_F(EventTest, GoToPageFromPageSevenKeepsTheReturnPage)
{
    events->addPageEvent(1, 6, PressShort, 0, 3);
    fw().clock->latchedPage = 7;
    events->enqueue(1, PressShort);
    events->update();
    EXPECT_EQ(fw().clock->pageRequest, 3);
    EXPECT_EQ(events->returnPage(), -1);
    fw().clock->latchedPage = 2;
    events->enqueue(1, PressShort);
    events->update();
    EXPECT_EQ(events->returnPage(), 2);
}

TEST_F(EventTest, ReturnToThePreviousPage)
{
    events->addPageEvent(1, 6, PressShort, 0, 3);
    events->addPageEvent(5, 29, PressShort, 0, 0);
    fw().clock->latchedPage = 2;
    events->enqueue(1, PressShort);
    events->update();
    fw().clock->latchedPage = 3;
    events->enqueue(5, PressShort);
    events->update();
    EXPECT_EQ(fw().clock->pageRequest, 2);
}

TEST_F(EventTest, ThePageActionGoesToTheSelectedPageOnceOneIsSelected)
{
    events->addPageEvent(1, 5, PressShort, 0, 0);
    fw().clock->latchedPage = 2;
    fw().clock->pageRequest = 0;
    events->enqueue(1, PressShort);
    events->update();
    EXPECT_EQ(fw().clock->pageRequest, 0) << "no page selected yet";
    EXPECT_EQ(events->returnPage(), -1);

    events->onInputValue(3.0, 0, 4);
    fw().clock->latchedPage = 3;
    fw().clock->pageRequest = 0;
    events->enqueue(1, PressShort);
    events->update();
    EXPECT_EQ(fw().clock->pageRequest, 0) << "already on the selected page";

    fw().clock->latchedPage = 1;
    events->enqueue(1, PressShort);
    events->update();
    EXPECT_EQ(fw().clock->pageRequest, 3);
    EXPECT_EQ(events->returnPage(), 1);
}

TEST_F(EventTest, NightModeFromThePortAndFromAnInput)
{
    host.brightness.clear();
    press(4, true);
    run(10);
    EXPECT_EQ(host.brightness, std::vector<double> { 40.0 });
    EXPECT_EQ(fw().leds->brightness(), 40);
    press(4, false);
    run(10);
    EXPECT_EQ(host.brightness.back(), 100.0);
    events->onInputValue(1.0, 0, 3);
    EXPECT_EQ(host.brightness.back(), 40.0);
    EXPECT_EQ(events->nightInput(), 1);
    host.brightness.clear();
    press(4, true);
    run(10);
    EXPECT_TRUE(host.brightness.empty()) << "with a night-mode input the port bit is not followed";
}

// The set-up numbers CAN ports from 1; the manager keeps the port from 0.
TEST_F(EventTest, TheCanPortIsKeptFromZero)
{
    for (const std::uint8_t port : { 1, 2 }) {
        SCOPED_TRACE(int(port));
        const std::uint8_t value[2] = { port, 0 };
        EXPECT_TRUE(events->loadValue(VID_CAN_PORT, value));
        EXPECT_EQ(events->canPort(), port - 1);
    }
}

TEST_F(EventTest, RemovingAScreensEventsKeepsTheOthers)
{
    events->addPageEvent(1, 6, PressShort, 2, 3);
    events->addPageEvent(1, 6, PressShort, 3, 4);
    const std::size_t before = events->events().size();
    events->removeScreenEvents(2);
    EXPECT_EQ(events->events().size(), before - 1);
    EXPECT_EQ(events->events().back().screen == 2, false);
}

class SplashTest : public FirmwareTest
{
};

TEST_F(SplashTest, TheSplashPageStaysForItsTimeThenTheFirstPageIsRequested)
{
    boot(dstest::splashAndPageImage(3000));
    SystemClock& clock = *fw().clock;
    ScreenMgr& screens = *fw().screenMgr;
    run(1);
    EXPECT_EQ(screens.currentScreen(), 253);
    while (clock.nowMs < 3000) {
        run(1);
        ASSERT_EQ(clock.pageRequest, 0) << clock.nowMs;
        ASSERT_EQ(screens.currentScreen(), 253);
    }
    run(1);
    EXPECT_EQ(clock.nowMs, 3001u);
    EXPECT_EQ(clock.pageRequest, 1);
    EXPECT_TRUE(fw().eventMgr->startupDone());
    run(15);
    EXPECT_EQ(screens.currentScreen(), 1);
}

TEST_F(SplashTest, WithoutASplashTheFirstPassRequestsTheFirstPage)
{
    boot(dstest::splashAndPageImage(0));
    EXPECT_EQ(fw().clock->pageRequest, 0);
    run(1);
    EXPECT_EQ(fw().clock->pageRequest, 1);
}

} // namespace
