// EventMgr: button sampling and timing, splash and first page, night mode and event actions.
#include "displaysim/event_mgr.h"

#include "displaysim/data_mgr.h"
#include "displaysim/internal/output_util.h"
#include "displaysim/lap_timer.h"
#include "displaysim/leds.h"
#include "displaysim/output_mgr.h"
#include "displaysim/screen_mgr.h"
#include "displaysim/singletons.h"
#include "displaysim/system_clock.h"

#include "setupvocab/vocabulary.h"

#include <cmath>
#include <cstring>
#include <new>

namespace displaysim {

namespace {

// The two button bits are tested in digital word 4 after sampleButtons has applied the inversion;
// the night bit is tested in the word as it arrives.
constexpr std::uint32_t kButton5Bit = 1u << 22;
constexpr std::uint32_t kButton1Bit = 1u << 20;
constexpr std::uint32_t kNightBit = 1u << 21;
// Marks a press in buttonState_, whose low three bits hold the button number: button 5 held down
// is 0x85, and 0x05 once the flag is cleared.
constexpr std::uint8_t kPressed = 0x80;

// Actions of an event record.
enum : std::uint16_t { ActionPage = 5, ActionGoToPage = 6, ActionReturn = 29, ActionLastOutput = 34 };

std::uint8_t byteAt(const void* value) { return *static_cast<const std::uint8_t*>(value); }

// Copies the bytes because the setup value need not be aligned for a 16-bit read.
std::uint16_t u16At(const void* value)
{
    std::uint16_t v;
    std::memcpy(&v, value, 2);
    return v;
}

} // namespace

EventMgr::EventMgr(const char* name, std::uint16_t referenceIndex)
    : Output(name, referenceIndex)
{
}

EventMgr::~EventMgr()
{
    // Clears the pointer only if it still names this object, so destroying one manager cannot
    // unhook another that has taken its place.
    if (fw().eventMgr == this)
        fw().eventMgr = nullptr;
}

bool EventMgr::loadValue(std::uint16_t valueId, const void* value)
{
    switch (valueId) {
    case VID_MILLISECS:
        splashMs_ = u16At(value);
        break;
    case VID_CAN_PORT:
        // Stored zero-based: a setup byte of 1 becomes 0, and 0 wraps to 255.
        canPort_ = static_cast<std::uint8_t>(byteAt(value) - 1);
        break;
    case VID_USE_AIM_BEACON:
        lapTriggerMode_ = byteAt(value);
        // The lap timer gets the mode here only if it exists by now; the copy in lapTriggerMode_
        // is kept either way.
        if (LapTimer* laps = fw().lapTimer)
            laps->triggerFilter = lapTriggerMode_;
        break;
    case VID_SCREEN_BRIGHT_DAY:
        dayBacklight_ = byteAt(value);
        break;
    case VID_SCREEN_BRIGHT_NIGHT:
        nightBacklight_ = byteAt(value);
        break;
    case VID_SHIFTLIGHT_BRIGHT_DAY:
        dayLed_ = byteAt(value);
        break;
    case VID_SHIFTLIGHT_BRIGHT_NIGHT:
        nightLed_ = byteAt(value);
        break;
    default:
        break;
    }
    return true;
}

bool EventMgr::start()
{
    // From here on sampleButtons complements the port word, so a cleared input bit reads as a
    // pressed button.
    if (DataMgr* data = fw().dataMgr.get())
        data->inputsInverted = 1;
    // Day levels match the initial lastNightBit_ of 0, so followNightBit changes nothing until the
    // bit is set.
    applyBrightness(false);
    started_ = true;
    return true;
}

void EventMgr::applyBrightness(bool night)
{
    if (Backlight* backlight = fw().backlight.get())
        backlight->setBrightness(night ? nightBacklight_ : dayBacklight_);
    if (LedBank* leds = fw().leds.get())
        leds->setBrightness(night ? nightLed_ : dayLed_);
}

void EventMgr::addEvent(
    EventOutput* output, std::uint16_t button, std::uint16_t type, std::uint16_t kind, std::uint16_t screen)
{
    // If memory runs out the event is dropped and the setup carries on without it.
    try {
        events_.push_back({ output, type, button, kind, screen, 0 });
    } catch (const std::bad_alloc&) {
    }
}

void EventMgr::addPageEvent(
    std::uint16_t button, std::uint16_t type, std::uint16_t kind, std::uint16_t screen, std::uint16_t page)
{
    try {
        events_.push_back({ nullptr, type, button, kind, screen, page });
    } catch (const std::bad_alloc&) {
    }
}

void EventMgr::removeScreenEvents(std::uint16_t screen)
{
    // Walks from the end, so the last record moved into a freed place has already been checked;
    // the order of the records is not kept. The record leaves the list before its output is
    // released, and the index is tested again because releaseOutput runs between passes and the
    // list may have shrunk.
    for (std::size_t i = events_.size(); i-- > 0;) {
        if (i >= events_.size() || events_[i].screen != screen)
            continue;
        EventOutput* output = events_[i].output;
        events_[i] = events_.back();
        events_.pop_back();
        if (output && fw().outputMgr)
            fw().outputMgr->releaseOutput(output);
    }
}

void EventMgr::enqueue(std::uint16_t button, std::uint16_t kind)
{
    if (queueCount_ >= kQueueSize)
        return;
    // The write index moves before the store. It starts at -1, so the first entry lands in slot 0,
    // where queueRead_ starts.
    queueWrite_ = static_cast<std::int16_t>((queueWrite_ + 1) % kQueueSize);
    queueButtons_[queueWrite_] = button;
    queueKinds_[queueWrite_] = kind;
    ++queueCount_;
}

std::pair<std::uint16_t, std::uint16_t> EventMgr::queued(int i) const
{
    // Wraps round the ring: with queueRead_ at 23, entry 3 is in slot 26 % 25 = 1.
    const int at = (queueRead_ + i) % kQueueSize;
    return { queueButtons_[at], queueKinds_[at] };
}

void EventMgr::sampleButtons()
{
    const DataMgr* data = fw().dataMgr.get();
    // A time of 0 means that no port data has been stored yet.
    if (!data || data->digital.time == 0)
        return;
    std::uint32_t port = data->digital.words[4];
    if (data->inputsInverted)
        port = ~port;
    std::uint8_t code = 0;
    std::uint32_t time = 0;
    // Button 5 wins when both buttons are down, so a state never holds two buttons.
    if (port & kButton5Bit) {
        code = kPressed | 5;
        time = data->digital.time;
    } else if (port & kButton1Bit) {
        code = kPressed | 1;
        time = data->digital.time;
    } else {
        // A release takes two passes. The first only clears the pressed flag and skips timing; if
        // the next one still finds no button, the state becomes 0 with a new start time, and
        // timeButtons sees the release.
        if (buttonState_ & kPressed) {
            buttonState_ &= static_cast<std::uint8_t>(~kPressed);
            return;
        }
        time = data->analogue.time;
    }
    if (code == buttonState_) {
        pressDuration_ = static_cast<std::uint16_t>(time - pressStart_);
    } else {
        buttonState_ = code;
        pressStart_ = time;
        pressDuration_ = 0;
    }
    sampled_ = true;
    // Lets update() time this result exactly once.
    timed_ = false;
}

// Turns the growing duration d into queued press events. handledDuration_ records how far the
// press has been dealt with, so a threshold fires when it lies between that mark and d. The mark
// moves only when repeats are queued or the button changes, not on each pass.
void EventMgr::timeButtons()
{
    const std::uint16_t d = pressDuration_;
    const std::uint16_t button = buttonState_ & 0x07;
    const bool pressed = buttonState_ & kPressed;
    LedBank* leds = fw().leds.get();
    if (resetTiming_) {
        resetTiming_ = false;
        trackedButton_ = 0;
        handledDuration_ = 0;
        repeatInterval_ = 250;
    }
    if (!tracking_) {
        repeatInterval_ = 250;
        if (pressed) {
            tracking_ = true;
            trackedButton_ = button;
            // A press already long when first seen gets its held event and one repeat at once.
            // Setting handledDuration_ to d below then keeps the repeat loop from making up for
            // the time before.
            heldQueued_ = d >= 1500;
            longQueued_ = false;
            if (button == 1 && leds)
                leds->startBlink(1, output_util::nowMs());
            if (d >= 1500)
                enqueue(button, PressHeld);
            if (d >= 1000)
                enqueue(button, PressRepeat);
            handledDuration_ = d;
        } else if (d != handledDuration_) {
            handledDuration_ = d;
            trackedButton_ = button;
            if (d >= 20)
                enqueue(trackedButton_, PressShort);
        }
        return;
    }
    // A release shows up as button 0 and so enters here. handledDuration_ stays below 1000 until
    // the first repeat, due at 1249 ms, so a press let go before that still counts as short.
    if (trackedButton_ != button) {
        if (handledDuration_ < 1000)
            enqueue(trackedButton_, PressShort);
        handledDuration_ = d;
        trackedButton_ = button;
        heldQueued_ = longQueued_ = false;
    }
    if (!pressed) {
        tracking_ = false;
        if (handledDuration_ < 1000)
            enqueue(trackedButton_, PressShort);
    }
    // A held press is queued once per press, even when passes come faster than the samples.
    if (handledDuration_ < 1500 && d >= 1500 && !heldQueued_) {
        heldQueued_ = true;
        enqueue(trackedButton_, PressHeld);
    }
    if (handledDuration_ < 3000 && d >= 3000 && !longQueued_) {
        longQueued_ = true;
        enqueue(trackedButton_, PressLong);
        if (trackedButton_ == 1 && leds)
            leds->startBlink(0, output_util::nowMs());
    }
    if (d < 1000) {
        repeatInterval_ = 250;
        repeatPasses_ = 0;
        return;
    }
    // Puts the mark just under one second, which makes the first repeat due 250 ms later, at 1249
    // ms.
    if (handledDuration_ < 1000)
        handledDuration_ = 999;
    if (d - handledDuration_ < repeatInterval_)
        return;
    // Makes up for late passes: with the mark at 999, an interval of 250 and d at 1600, it queues
    // repeats for 999, 1249 and 1499.
    for (std::uint32_t t = handledDuration_; t < d; t += repeatInterval_)
        enqueue(trackedButton_, PressRepeat);
    // Every sixth repeating pass shortens the interval by 20 ms, from 250 to 230 and so on down to
    // 10, so a held button repeats faster and faster.
    if (repeatPasses_ > 4 && repeatInterval_ > 20) {
        repeatPasses_ = 0;
        repeatInterval_ = static_cast<std::uint16_t>(repeatInterval_ - 20);
    } else {
        ++repeatPasses_;
    }
    handledDuration_ = d;
}

void EventMgr::followNightBit()
{
    const DataMgr* data = fw().dataMgr.get();
    // Once the night-mode input has delivered a value other than -1, that input decides and the
    // port bit is ignored.
    if (!data || nightInput_ != -1)
        return;
    const std::uint32_t bit = data->digital.words[4] & kNightBit;
    if (bit == lastNightBit_)
        return;
    lastNightBit_ = bit;
    applyBrightness(bit != 0);
}

bool EventMgr::update()
{
    if (!started_)
        return false;
    // Actions call into other outputs, so a nested call returns here instead of running the queue
    // a second time.
    if (busy_)
        return true;
    busy_ = true;
    SystemClock* clock = fw().clock;
    ScreenMgr* screens = fw().screenMgr.get();

    if (splashMs_ > 0 && !splashShown_) {
        if (screens)
            screens->requestedScreen = ScreenMgr::kSplashScreen;
        if (clock)
            clock->splashHold = true;
        splashShown_ = true;
    }
    // Compares the clock itself, not the time since the splash was requested: with splashMs_ at
    // 3000 the splash ends at 3001. Clearing splashMs_ keeps it from starting again.
    if (splashShown_ && clock && clock->nowMs > splashMs_) {
        clock->splashHold = false;
        splashMs_ = 0;
        splashShown_ = false;
        // A page-select input has already requested its own page, which page 1 must not replace.
        if (pageSelectPage_ == -1)
            clock->pageRequest = 1;
        startupDone_ = true;
    }

    sampleButtons();
    followNightBit();
    if (sampled_ && !timed_) {
        timed_ = true;
        timeButtons();
    }
    // Start without a splash: page 1 is requested once the clock runs and no page is latched. The
    // signed cast makes 0xFFFF count as no page.
    if (!startupDone_ && !splashShown_ && clock && static_cast<std::int16_t>(clock->latchedPage) <= 0
        && clock->nowMs != 0) {
        startupDone_ = true;
        clock->pageRequest = 1;
    }
    runQueue();
    busy_ = false;
    return true;
}

void EventMgr::runQueue()
{
    while (queueCount_ > 0) {
        const std::uint16_t button = queueButtons_[queueRead_];
        const std::uint16_t kind = queueKinds_[queueRead_];
        // One button event runs all records that match it. The entry leaves the queue only after
        // its actions, and anything they enqueue is handled by this same loop.
        for (std::size_t i = 0; i < events_.size(); ++i)
            if (events_[i].button == button && events_[i].kind == kind)
                runAction(i);
        queueRead_ = static_cast<std::int16_t>((queueRead_ + 1) % kQueueSize);
        --queueCount_;
    }
}

void EventMgr::runAction(std::size_t record)
{
    SystemClock* clock = fw().clock;
    // A copy, because the action may change events_ and a reference into the vector could then
    // dangle.
    const EventRecord event = events_[record];
    switch (event.type) {
    case ActionPage:
        // actionPage_ is set by the page-select input; without one, or when already on that page,
        // nothing happens.
        if (clock && actionPage_ != -1 && actionPage_ != static_cast<std::int16_t>(clock->latchedPage)) {
            returnPage_ = static_cast<std::int16_t>(clock->latchedPage);
            clock->pageRequest = static_cast<std::uint16_t>(actionPage_);
        }
        return;
    case ActionGoToPage:
        if (clock) {
            // Only pages 1 to 4 are remembered. Going from 2 to 7 and then to 8 leaves returnPage_
            // at 2.
            if (clock->latchedPage >= 1 && clock->latchedPage <= 4)
                returnPage_ = static_cast<std::int16_t>(clock->latchedPage);
            clock->pageRequest = event.page;
        }
        return;
    case ActionReturn:
        if (clock && returnPage_ != -1 && returnPage_ != static_cast<std::int16_t>(clock->latchedPage))
            clock->pageRequest = static_cast<std::uint16_t>(returnPage_);
        return;
    case 18:
    case 25:
    case 26:
    case 27:
    case 28:
        return;
    default:
        if (event.type > ActionLastOutput || !event.output)
            return;
        event.output->onEvent(static_cast<std::int16_t>(event.type));
        // Follows onEvent so that dependents are updated after the event has taken effect.
        event.output->propagateUpdate();
        return;
    }
}

void EventMgr::onInputValue(double value, std::uint32_t, std::uint16_t role)
{
    SystemClock* clock = fw().clock;
    if (role == 4) {
        // Written as a negated range so that NaN is rejected too.
        if (!(value >= 1.0 && value <= 4.0))
            return;
        // Drops the fraction: 2.7 gives trunc(1.7) + 1 = page 2.
        const auto page = static_cast<std::int16_t>(std::trunc(value - 1.0) + 1.0);
        if (page == pageSelectPage_)
            return;
        pageSelectPage_ = actionPage_ = returnPage_ = page;
        if (clock)
            clock->pageRequest = static_cast<std::uint16_t>(page);
        return;
    }
    if (role == 3) {
        // Converting a non-finite or too large double to an integer is undefined, so such values
        // become 0, which selects the day levels.
        const std::int32_t input = std::isfinite(value) && std::fabs(value) < 2e9 ? static_cast<std::int32_t>(value) : 0;
        if (std::isfinite(value) && static_cast<double>(nightInput_) == value)
            return;
        nightInput_ = input;
        applyBrightness(input != 0);
    }
}

} // namespace displaysim
