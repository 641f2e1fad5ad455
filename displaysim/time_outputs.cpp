// Time, timer and lap outputs.
#include "displaysim/time_outputs.h"

#include "displaysim/can_hal.h"
#include "displaysim/gauge.h"
#include "displaysim/internal/output_util.h"
#include "displaysim/lap_timer.h"
#include "displaysim/stat_outputs.h"
#include "displaysim/store.h"

#include "setupvocab/vocabulary.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace displaysim {

namespace ou = output_util;

namespace {

// Milliseconds in 24 hours. Clock times here wrap at midnight, so code that subtracts two of them
// adds this back.
constexpr std::uint32_t kDay = 86400000;
// Input role under which FreezeOutput receives its adjustment; the value to be frozen arrives
// under role 1.
constexpr std::uint16_t kAdjustRole = 32000;

// The first four bytes of a time value (minutes, hours, hundredths, seconds) as a little-endian word.
std::uint32_t timeBytes(const TimeValue& t)
{
    // A time of 1:02:03.45 packs to 0x032D0102. Thousandths have no place in the word, so a stored
    // time is exact only to 10 ms.
    return std::uint32_t(t.minutes) | (std::uint32_t(t.hours) << 8) | (std::uint32_t(t.hundredths) << 16)
        | (std::uint32_t(t.seconds) << 24);
}

// Inverse of timeBytes. Thousandths are set to zero because the word does not carry them and t may
// still hold an older digit.
void setTimeBytes(TimeValue& t, std::uint32_t word)
{
    t.minutes = static_cast<std::uint8_t>(word);
    t.hours = static_cast<std::uint8_t>(word >> 8);
    t.hundredths = static_cast<std::uint8_t>(word >> 16);
    t.seconds = static_cast<std::uint8_t>(word >> 24);
    t.thousandths = 0;
}

} // namespace

// Splits milliseconds into clock fields: 3723456 gives 1 h, 2 min, 3 s, 45 hundredths and 6
// thousandths. Thousandths hold just the last digit, not 0 to 999. Hours stop at 127, while the
// smaller fields go on counting beyond that.
TimeValue renderDuration(std::uint32_t d)
{
    TimeValue t;
    t.hours = static_cast<std::uint8_t>(std::min<std::uint32_t>(d / 3600000u, 0x7F));
    t.minutes = static_cast<std::uint8_t>((d / 60000u) % 60);
    t.seconds = static_cast<std::uint8_t>((d / 1000u) % 60);
    t.hundredths = static_cast<std::uint8_t>((d / 10u) % 100);
    t.thousandths = static_cast<std::uint8_t>(d % 10);
    return t;
}

// Allows for one midnight between two times of day: from 86399000 to 1000 gives 2000 ms. The
// unsigned subtraction may wrap on the way, but adding kDay brings it back. Whole days are lost,
// so a span of exactly 24 hours reads as 0.
std::uint32_t elapsedMs(std::uint32_t start, std::uint32_t end) { return end < start ? end - start + kDay : end - start; }

// Time base of the stopwatch and the count-down. It follows the shown clock, so whatever changes
// shownTime also shifts their running measurements. With no clock it stays at 0 and no time passes
// for them.
std::uint32_t timeOfDayMs()
{
    const SystemClock* clock = fw().clock;
    return clock ? timeValueToMs(clock->shownTime) : 0;
}

bool ClockSubscriber::subscribe(Output* self)
{
    SystemClock* clock = fw().clock;
    if (!clock)
        return false;
    // Drops the earlier subscription first, so that calling start() twice does not register the
    // same output twice.
    if (subscribed_)
        clock->unsubscribe(self);
    // The clock reports success as 0, which is turned into true here.
    subscribed_ = clock->subscribe(self, self->rate()) == 0;
    return subscribed_;
}

// Does nothing without a subscription, so the destructors can call it whether or not start() ever
// succeeded. The flag is cleared even when the clock has gone.
void ClockSubscriber::unsubscribe(Output* self)
{
    if (!subscribed_)
        return;
    subscribed_ = false;
    if (SystemClock* clock = fw().clock)
        clock->unsubscribe(self);
}

// TimeOutput

TimeOutput::TimeOutput(const char* name, std::uint16_t referenceIndex)
    : EventOutput(name, referenceIndex)
{
    rate_ = 10;
}

// The clock was given a raw pointer to this output, so it has to be withdrawn before the object
// goes away.
TimeOutput::~TimeOutput() { unsubscribe(this); }

bool TimeOutput::start() { return subscribe(this); }

// A tick supplies just the stamp; the time itself is read from the clock in update().
void TimeOutput::onInputInteger(std::int32_t, std::uint32_t stamp, std::uint16_t) { stamp_ = stamp; }

bool TimeOutput::update()
{
    // Without a clock the last known time is published again.
    if (const SystemClock* clock = fw().clock)
        time_ = clock->shownTime;
    return publishTime(time_, stamp_);
}

// These codes change the system clock itself, not a copy held by this output, so everything that
// reads the clock sees the new time.
void TimeOutput::onEvent(std::int16_t code)
{
    SystemClock* clock = fw().clock;
    if (!clock)
        return;
    switch (code) {
    case 2:
        clock->zeroSeconds();
        break;
    case 3:
        clock->minuteUpCarry();
        break;
    case 4:
        clock->minuteDownCarry();
        break;
    case 20:
        clock->dayUp();
        break;
    case 21:
        clock->dayDown();
        break;
    case 30:
        clock->hourUp();
        break;
    case 31:
        clock->hourDown();
        break;
    case 32:
        clock->minuteUp();
        break;
    case 33:
        clock->minuteDown();
        break;
    default:
        return;
    }
    valid_ = false;
}

// StopwatchOutput

StopwatchOutput::~StopwatchOutput() { unsubscribe(this); }

bool StopwatchOutput::loadValue(std::uint16_t id, const void* v)
{
    switch (id) {
    case VID_MILLISECS:
        // The setting is in milliseconds and the field in hundredths: 250 becomes 25.
        time_.hundredths = static_cast<std::uint8_t>(ou::i16(v) / 10);
        return true;
    case VID_SECONDS:
        time_.seconds = ou::u8(v);
        return true;
    case VID_MINUTES:
        time_.minutes = ou::u8(v);
        return true;
    case VID_HOURS:
        time_.hours = ou::u8(v);
        return true;
    // Accepted with true although nothing is stored from them.
    case VID_LONG:
    case VID_STOPWATCH_BUTTON_METHOD:
        return true;
    default:
        return false;
    }
}

// Layout at persistentAddress_: state at +0, start time at +4, packed time at +8. This writes just
// the state. start() ignores the whole block unless the valid flag is set, so the flag goes in
// after the data.
void StopwatchOutput::saveState()
{
    if (!persistent_)
        return;
    framWriteU32(persistentAddress_, static_cast<std::uint32_t>(static_cast<std::uint16_t>(state_)));
    framSetValid(1);
}

void StopwatchOutput::saveTime()
{
    if (persistent_)
        framWriteU32(persistentAddress_ + 8, timeBytes(renderDuration(elapsedMs(startMs_, nowMs_))));
}

void StopwatchOutput::onEvent(std::int16_t code)
{
    // Code 17 is a start/stop toggle: it starts a stopped or reset watch and stops it in the other
    // states. It is translated first so that the switch handles both cases as plain events.
    if (code == 17)
        code = state_ == WatchStopped || state_ == WatchReset ? 0 : 1;
    const std::uint32_t now = timeOfDayMs();
    switch (code) {
    // Starting again while running or held must not move the start time, so it returns before
    // anything is saved.
    case 0:
        if (state_ == WatchRunning || state_ == WatchHeld)
            return;
        // Resuming moves the start back by the time already counted, so elapsedMs carries on from
        // there without a separate offset.
        startMs_ = state_ == WatchStopped ? now - stoppedElapsed_ : now;
        // The subtraction passed midnight and wrapped. With now at 1000 and 5000 ms counted, the
        // start becomes 86396000, from which elapsedMs again gives 5000.
        if (startMs_ > now)
            startMs_ += kDay;
        nowMs_ = now;
        state_ = WatchRunning;
        // Makes the next tick only mark the watch as running; ticks after that advance nowMs_.
        running_ = false;
        // With the start time stored, a running watch can be restored after a restart with the
        // time in between included.
        if (persistent_)
            framWriteU32(persistentAddress_ + 4, startMs_);
        break;
    case 1:
        if (state_ != WatchStopped && state_ != WatchHeld) {
            // Counts up to the last tick held in nowMs_, not to the moment of the event.
            stoppedElapsed_ = elapsedMs(startMs_, nowMs_);
            saveTime();
        }
        state_ = WatchStopped;
        break;
    case 2:
        time_ = TimeValue {};
        valid_ = false;
        running_ = false;
        stoppedElapsed_ = 0;
        state_ = WatchReset;
        break;
    case 19:
        if (state_ != WatchStopped && state_ != WatchHeld)
            saveTime();
        state_ = WatchHeld;
        break;
    default:
        return;
    }
    saveState();
}

// Reads the time of day while running and leaves the rendering to compute(). In other states only
// the stamp moves on, so the shown time stands still.
void StopwatchOutput::onInputInteger(std::int32_t, std::uint32_t stamp, std::uint16_t)
{
    if (state_ == WatchRunning) {
        if (!running_)
            running_ = true;
        else
            nowMs_ = timeOfDayMs();
        valid_ = false;
    }
    stamp_ = stamp;
}

bool StopwatchOutput::compute()
{
    // Renders only while running; otherwise time_ keeps what a stop, reset or restore left in it.
    if (running_ && !valid_ && state_ == WatchRunning)
        time_ = renderDuration(elapsedMs(startMs_, nowMs_));
    valid_ = true;
    return true;
}

// Restores a persistent watch from the layout used by saveState() and saveTime(). It subscribes
// last, so that ticks find the restored state in place.
bool StopwatchOutput::start()
{
    clearInputs();
    if (persistent_ && framIsValid()) {
        const auto stored = static_cast<std::int16_t>(framReadU32(persistentAddress_));
        switch (stored) {
        case WatchRunning:
            state_ = WatchRunning;
            startMs_ = framReadU32(persistentAddress_ + 4);
            nowMs_ = timeOfDayMs();
            // Set at once so that the first tick already advances nowMs_.
            running_ = true;
            valid_ = false;
            break;
        case WatchStopped:
        case WatchHeld:
            state_ = stored;
            startMs_ = framReadU32(persistentAddress_ + 4);
            setTimeBytes(time_, framReadU32(persistentAddress_ + 8));
            stoppedElapsed_ = timeValueToMs(time_);
            // Recreates a start and end pair whose difference is the stored time, so a later
            // elapsedMs gives the same figure.
            nowMs_ = startMs_ + stoppedElapsed_;
            valid_ = true;
            break;
        // A stored reset or an unknown state falls back to a reset, which also writes the reset
        // state back.
        default:
            onEvent(2);
            break;
        }
    } else {
        time_ = TimeValue {};
        state_ = WatchReset;
    }
    return subscribe(this);
}

bool StopwatchOutput::update()
{
    compute();
    return publishTime(time_, stamp_);
}

// CDwatchOutput

CDwatchOutput::CDwatchOutput(const char* name, std::uint16_t referenceIndex)
    : EventOutput(name, referenceIndex)
{
    remaining_.minutes = 10;
}

CDwatchOutput::~CDwatchOutput() { unsubscribe(this); }

bool CDwatchOutput::loadValue(std::uint16_t id, const void* v)
{
    switch (id) {
    case VID_MILLISECS:
        remaining_.hundredths = static_cast<std::uint8_t>(ou::i16(v) / 10);
        return true;
    case VID_SECONDS:
        presetSeconds_ = ou::u8(v);
        return true;
    case VID_MINUTES:
        presetMinutes_ = ou::u8(v);
        return true;
    case VID_HOURS:
        presetHours_ = ou::u8(v);
        return true;
    case VID_WORD:
        step_ = ou::u16(v);
        return true;
    case VID_LONG:
        return true;
    default:
        return false;
    }
}

std::uint32_t CDwatchOutput::remainingMs() const { return timeValueToMs(remaining_); }

void CDwatchOutput::setRemaining(std::uint32_t ms) { remaining_ = renderDuration(ms); }

// Clearing the whole value first drops left-over hundredths and thousandths, which have no preset.
void CDwatchOutput::resetToPreset()
{
    remaining_ = TimeValue {};
    remaining_.hours = presetHours_;
    remaining_.minutes = presetMinutes_;
    remaining_.seconds = presetSeconds_;
}

void CDwatchOutput::saveState()
{
    if (!persistent_)
        return;
    framWriteU32(persistentAddress_, static_cast<std::uint32_t>(static_cast<std::uint16_t>(state_)));
    framSetValid(1);
}

// Start, stop and reset end in saveState(). The two step events return early because they leave
// the state as it is.
void CDwatchOutput::onEvent(std::int16_t code)
{
    if (code == 17)
        code = state_ == WatchStopped || state_ == WatchReset ? 0 : 1;
    switch (code) {
    case 0:
        state_ = WatchRunning;
        break;
    case 1:
        // Brings remaining_ up to the last tick before storing it. Clearing valid_ is needed,
        // since compute() would otherwise skip the subtraction.
        if (persistent_ && state_ != WatchStopped) {
            valid_ = false;
            compute();
            framWriteU32(persistentAddress_ + 8, timeBytes(remaining_));
        }
        state_ = WatchStopped;
        // Forces the next start to take a new base time, so that the pause is not counted down.
        running_ = false;
        break;
    case 2:
        resetToPreset();
        state_ = WatchReset;
        valid_ = false;
        running_ = false;
        break;
    case 3:
        setRemaining(remainingMs() + step_);
        valid_ = false;
        return;
    case 4:
        // Stops at zero, as the unsigned subtraction would otherwise wrap to a huge time.
        setRemaining(remainingMs() > step_ ? remainingMs() - step_ : 0);
        valid_ = false;
        return;
    default:
        return;
    }
    saveState();
}

void CDwatchOutput::onInputInteger(std::int32_t, std::uint32_t stamp, std::uint16_t)
{
    if (state_ == WatchRunning) {
        const std::uint32_t now = timeOfDayMs();
        // The first tick after a start sets the base time, so counting begins there and not at the
        // event.
        if (!running_) {
            running_ = true;
            lastMs_ = nowMs_ = now;
            // Stores the base time and what remained at that moment as a pair. Later ticks need no
            // write, since start() can work out the present value from these two.
            if (persistent_) {
                framWriteU32(persistentAddress_, static_cast<std::uint32_t>(state_));
                framWriteU32(persistentAddress_ + 4, lastMs_);
                framWriteU32(persistentAddress_ + 8, timeBytes(remaining_));
                framSetValid(1);
            }
        } else {
            nowMs_ = now;
        }
        valid_ = false;
    }
    stamp_ = stamp;
}

// Subtracts only the time since the previous calculation, then moves lastMs_ up to nowMs_. A
// repeated call therefore subtracts nothing more. At zero the value stays at zero and the state
// remains running.
bool CDwatchOutput::compute()
{
    if (running_ && !valid_) {
        const std::uint32_t passed = elapsedMs(lastMs_, nowMs_);
        const std::uint32_t left = remainingMs();
        setRemaining(left > passed ? left - passed : 0);
        lastMs_ = nowMs_;
    }
    valid_ = true;
    return true;
}

bool CDwatchOutput::start()
{
    clearInputs();
    if (persistent_ && framIsValid()) {
        const auto stored = static_cast<std::int16_t>(framReadU32(persistentAddress_));
        if (stored == WatchRunning) {
            // The count-down went on while the display was off.
            state_ = WatchRunning;
            lastMs_ = framReadU32(persistentAddress_ + 4);
            setTimeBytes(remaining_, framReadU32(persistentAddress_ + 8));
            const std::uint32_t now = timeOfDayMs();
            const std::uint32_t passed = elapsedMs(lastMs_, now);
            // With 10:00 stored at noon and a restart at 12:04, 6:00 remains. The stored pair is
            // left alone, as it still gives the right value on a further restart the same day.
            setRemaining(remainingMs() > passed ? remainingMs() - passed : 0);
            lastMs_ = nowMs_ = now;
            running_ = true;
            valid_ = true;
        } else if (stored == WatchStopped) {
            state_ = WatchStopped;
            setTimeBytes(remaining_, framReadU32(persistentAddress_ + 8));
            valid_ = true;
        } else {
            onEvent(2);
        }
    } else {
        resetToPreset();
        state_ = WatchReset;
    }
    return subscribe(this);
}

bool CDwatchOutput::update() { return compute() && publishTime(remaining_, stamp_); }

// PerformanceTimerOutput

bool PerformanceTimerOutput::loadValue(std::uint16_t id, const void* v)
{
    switch (id) {
    case VID_OPERATOR:
        mode_ = static_cast<std::uint16_t>(ou::i16(v));
        return true;
    case VID_COMPARATOR:
        startComparator_ = ou::u8(v);
        return true;
    case VID_COMPARATOR2:
        endComparator_ = ou::u8(v);
        return true;
    case VID_LOW:
        startThreshold_ = ou::f64(v);
        return true;
    case VID_HIGH:
        endThreshold_ = ou::f64(v);
        return true;
    default:
        return false;
    }
}

bool PerformanceTimerOutput::start()
{
    sampleCount_ = 0;
    // With fewer than two inputs there is no arming input, so the timer is armed from the outset.
    armed_ = inputs_.size() < 2;
    clearInputs();
    time_ = TimeValue {};
    // States of this timer: 2 waits for the start condition, 0 is measuring, 1 is finished and
    // holds its result.
    state_ = 2;
    return true;
}

void PerformanceTimerOutput::onInputValue(double value, std::uint32_t stamp, std::uint16_t role)
{
    if (role == 1 && !inputs_.empty()) {
        InputSlot& slot = inputs_[0];
        slot.previous = slot.value;
        // The slot takes the stamp of the previous sample before stamp_ moves on; stepTimer() gets
        // the step length from the difference.
        slot.stamp = stamp_;
        slot.value = value;
        stamp_ = stamp;
        if (sampleCount_ < 255)
            ++sampleCount_;
        // Mode 41 averages two neighbouring samples, so it needs a second one before the input
        // counts as usable.
        if (sampleCount_ >= (mode_ == 41 ? 2 : 1))
            slot.have = true;
        if (sampleCount_ <= 2)
            return;
    } else if (role == 2 && inputs_.size() >= 2) {
        InputSlot& arm = inputs_[1];
        arm.previous = arm.value;
        arm.value = value;
        arm.stamp = stamp;
        arm.have = true;
        armed_ = value != 0.0;
    }
    valid_ = false;
    compute();
}

bool PerformanceTimerOutput::compute()
{
    if (!valid_)
        stepTimer();
    valid_ = true;
    return true;
}

void PerformanceTimerOutput::stepTimer()
{
    if (state_ == 1 || inputs_.empty() || !inputs_[0].have)
        return;
    InputSlot& slot = inputs_[0];
    // The signed difference copes with a wrapping stamp counter and turns a stamp that runs
    // backwards into a zero step.
    std::uint32_t dt = static_cast<std::int32_t>(stamp_ - slot.stamp) < 0 ? 0 : stamp_ - slot.stamp;
    // Uses up the step. A further call without a new sample, such as one caused by the arming
    // input, sees dt as 0 and adds nothing to the sum.
    slot.stamp = stamp_;
    const double value = slot.value;
    if (state_ == 2 && armed_) {
        if (!compareBy(startComparator_, value, startThreshold_))
            return;
        state_ = 0;
        startValue_ = value;
        startMs_ = finishMs_ = stamp_;
        measured_ = 0.0;
        time_ = TimeValue {};
        // The sample that starts the run is its zero point; measuring begins with the next one.
        dt = 0;
    }
    if (state_ != 0 || dt == 0)
        return;
    const double before = measured_;
    switch (mode_) {
    case 0:
        measured_ = value;
        break;
    case 1:
        measured_ = value + measured_;
        break;
    case 2:
        measured_ = value - startValue_;
        break;
    case 41:
        // Trapezoidal integration over seconds: samples 10 and 14 taken 500 ms apart add 24 * 500
        // / 2000 = 6.
        measured_ += (slot.previous + value) * static_cast<double>(dt) / 2000.0;
        break;
    default:
        break;
    }
    finishMs_ = stamp_;
    // The run goes on while it is armed and the end condition is not met. Losing the arming signal
    // also ends it.
    if (armed_ && !compareBy(endComparator_, measured_, endThreshold_)) {
        time_ = renderDuration(elapsedMs(startMs_, stamp_));
        return;
    }
    // The moment the end threshold was crossed, by linear interpolation over the last step.
    const double d = static_cast<double>(dt);
    // Milliseconds to go back from the current stamp. If the value rises from 90 to 110 in 200 ms
    // and the threshold is 100, the crossing is at 100 ms, so the finish lies 100 ms back. The
    // check for a change avoids dividing by zero, and the clamp keeps the finish within this step.
    double back = 0.0;
    if (measured_ != before) {
        const double crossedAt = (endThreshold_ - before) / (measured_ - before) * d;
        if (std::isfinite(crossedAt))
            back = std::clamp(d - crossedAt, 0.0, d);
    }
    finishMs_ = stamp_ - static_cast<std::uint32_t>(back);
    state_ = 1;
    time_ = renderDuration(elapsedMs(startMs_, finishMs_));
}

// Code 2 rearms the wait for a start but keeps the last sample, so a value that already meets the
// start condition can begin a new run at the next calculation.
void PerformanceTimerOutput::onEvent(std::int16_t code)
{
    if (code != 2)
        return;
    time_ = TimeValue {};
    state_ = 2;
    valid_ = false;
}

bool PerformanceTimerOutput::update()
{
    compute();
    return publishTime(time_, stamp_);
}

// LapTimeOutput

bool LapTimeOutput::loadValue(std::uint16_t id, const void* v)
{
    LapTimer* laps = fw().lapTimer;
    switch (id) {
    case VID_BOOL:
        asTime_ = ou::u8(v) != 0;
        return true;
    case VID_LT_TYPE:
        figure_ = ou::u8(v);
        // These two figures are plain numbers. numeric_ keeps dependents on the number even if a
        // later VID_BOOL turns asTime_ on again.
        if (figure_ == 10 || figure_ == 11) {
            numeric_ = true;
            asTime_ = false;
        }
        return true;
    case VID_LAP_PREDICT_MODE:
        predictMode_ = ou::u8(v);
        // The mode belongs to the common lap timer, so the last output loaded with this setting
        // decides it for all.
        if (laps)
            laps->mode = predictMode_;
        return true;
    case VID_TRACK_WIDTH_M:
        trackWidth_ = ou::i32(v);
        if (laps)
            laps->trackWidth = trackWidth_;
        return true;
    default:
        return false;
    }
}

void LapTimeOutput::onInputValue(double value, std::uint32_t stamp, std::uint16_t role)
{
    const int index = findInput(role);
    if (index < 0)
        return;
    InputSlot& slot = inputs_[static_cast<std::size_t>(index)];
    slot.value = value;
    slot.stamp = stamp;
    slot.have = true;
    stamp_ = stamp;
    // Remembers which slot holds each quantity, because update() looks them up by meaning and
    // takes a negative index as not available.
    switch (role) {
    case 1:
        speedSlot_ = index;
        break;
    case 2:
        latitudeSlot_ = index;
        break;
    case 3:
        longitudeSlot_ = index;
        break;
    case 4:
        headingSlot_ = index;
        break;
    default:
        break;
    }
}

bool LapTimeOutput::update()
{
    LapTimer* laps = fw().lapTimer;
    if (!laps)
        return false;
    const std::uint32_t now = ou::nowMs();
    const auto at = [this](int slot) { return inputs_[static_cast<std::size_t>(slot)].value; };
    // Only figure 6 passes samples on to the lap timer, and it does so before the figure is read,
    // so that the newest sample can count. Mode 1 needs the speed; mode 3 also needs latitude,
    // longitude and heading together.
    if (figure_ == 6) {
        if ((predictMode_ == 1 || predictMode_ == 3) && speedSlot_ >= 0)
            laps->speedSample(at(speedSlot_), static_cast<std::int32_t>(stamp_));
        if (predictMode_ == 3 && latitudeSlot_ >= 0 && longitudeSlot_ >= 0 && headingSlot_ >= 0)
            laps->positionSample(at(longitudeSlot_), at(latitudeSlot_), at(headingSlot_), static_cast<std::int32_t>(stamp_));
    }
    const std::int32_t ms = laps->figureMs(figure_, now);
    const TimeValue time = LapTimer::toTimeValue(ms);
    const double number = laps->figureNumber(figure_);
    // Dependents take a plain double, so a time reaches them in milliseconds, while gauges below
    // get the split time value.
    const double toDependents = asTime_ && !numeric_ ? static_cast<double>(ms) : number;
    for (const DependentLink& link : dependents_)
        link.output->onInputValue(toDependents, stamp_, link.role);
    for (const ReaderLink& link : readers_) {
        if (asTime_)
            link.gauge->setTime(&time, now, 0);
        else
            link.gauge->setValue(number, now, 0);
    }
    return true;
}

void LapTimeOutput::onEvent(std::int16_t code)
{
    LapTimer* laps = fw().lapTimer;
    if (!laps)
        return;
    // Both resets act on the common lap timer and so affect other lap outputs too.
    if (code == 2)
        laps->resetAll();
    else if (code == 34)
        laps->resetLaps();
}

// ETAOutput

bool ETAOutput::start()
{
    clearInputs();
    return true;
}

void ETAOutput::onInputValue(double value, std::uint32_t stamp, std::uint16_t role)
{
    const int index = findInput(role);
    if (index < 0)
        return;
    InputSlot& slot = inputs_[static_cast<std::size_t>(index)];
    slot.value = value;
    slot.stamp = stamp;
    slot.have = true;
    stamp_ = stamp;
    valid_ = false;
}

bool ETAOutput::compute()
{
    // Until both inputs have arrived, or while nothing new has come in, the previous time is kept
    // and still reported as a success.
    if (inputs_.size() < 2 || !inputs_[0].have || !inputs_[1].have || valid_)
        return true;
    const double distance = inputs_[0].value, speed = inputs_[1].value;
    std::uint32_t t = 0;
    if (distance <= 0.0)
        t = 0;
    else if (!(speed > 0.0))
        t = 43199;
    else
        t = static_cast<std::uint32_t>(std::min(distance * 3600.0 / speed, 43199.0));
    if (const SystemClock* clock = fw().clock)
        time_ = clock->shownTime;
    time_.hundredths = 0;
    // Adds the travel time with carries from seconds to minutes to hours. At 23:50:40 plus 1800 s,
    // the minutes reach 80, leaving 20 and a carry, and hour 24 wraps to 0, giving 00:20:40.
    std::uint32_t seconds = time_.seconds + t % 60;
    std::uint32_t minutes = time_.minutes + (t / 60) % 60 + seconds / 60;
    std::uint32_t hours = time_.hours + t / 3600 + minutes / 60;
    time_.seconds = static_cast<std::uint8_t>(seconds % 60);
    time_.minutes = static_cast<std::uint8_t>(minutes % 60);
    time_.hours = static_cast<std::uint8_t>(hours % 24);
    valid_ = true;
    return true;
}

bool ETAOutput::update()
{
    compute();
    return publishTime(time_, stamp_);
}

// FreezeOutput

bool FreezeOutput::loadValue(std::uint16_t id, const void* v)
{
    if (id != VID_FREEZE_BUTTON_METHOD)
        return false;
    method_ = ou::u8(v);
    return true;
}

void FreezeOutput::onInputValue(double value, std::uint32_t stamp, std::uint16_t role)
{
    // The kind of input that came last decides whether update() publishes a number or a time.
    numeric_ = true;
    if (role == 1) {
        currentValue_ = value;
        haveValue_ = true;
        stamp_ = stamp;
    } else if (role == kAdjustRole) {
        adjust_ = value;
    }
}

void FreezeOutput::onInputTime(const TimeValue* time, std::uint32_t stamp, std::uint16_t)
{
    if (!time)
        return;
    numeric_ = false;
    if (!haveTime_)
        frozen_ = *time;
    haveTime_ = true;
    haveValue_ = true;
    current_ = *time;
    stamp_ = stamp;
}

void FreezeOutput::freeze()
{
    // Before the first input there is nothing to hold, so the event is ignored.
    if (!haveValue_)
        return;
    if (numeric_) {
        frozenValue_ = currentValue_;
        // The adjustment is captured with the value, so that compute() can offset later changes to
        // it.
        adjustAtFreeze_ = adjust_;
    } else {
        frozen_ = current_;
    }
    isFrozen_ = true;
}

void FreezeOutput::release()
{
    isFrozen_ = false;
    adjustAtFreeze_ = adjust_;
}

void FreezeOutput::onEvent(std::int16_t code)
{
    // Method 0 has separate codes, 1 to freeze and 0 to release, and a repeated 1 takes a newer
    // reading. Method 1 toggles on each code 0.
    if (method_ == 0) {
        if (code == 1)
            freeze();
        else if (code == 0)
            release();
    } else if (method_ == 1 && code == 0) {
        if (isFrozen_)
            release();
        else
            freeze();
    }
}

bool FreezeOutput::compute()
{
    if (!haveValue_)
        return false;
    if (!isFrozen_) {
        value_ = currentValue_;
        // frozen_ is also what update() publishes for times, so it follows the input until a
        // freeze stops this copy.
        frozen_ = current_;
    } else if (numeric_) {
        // Keeps value_ plus the present adjustment constant. Frozen at 50 with an adjustment of 3,
        // a later adjustment of 5 gives 48, and both pairs add up to 53.
        value_ = adjustAtFreeze_ + frozenValue_ - adjust_;
    }
    return true;
}

bool FreezeOutput::update()
{
    if (!compute())
        return false;
    return numeric_ ? publishValue(value_, stamp_) : publishTime(frozen_, stamp_);
}

} // namespace displaysim
