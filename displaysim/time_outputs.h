// Outputs that publish times: the time of day (adjusted by events), a stopwatch and a count-down watch
// that survive restarts, a performance timer from a start to an end condition, the lap timer's
// figures, the time of arrival, and a value or time held on a button event.
#pragma once

#include "displaysim/output.h"

#include <cstdint>

namespace displaysim {

/// A duration in ms (0 or more) as hours, minutes, seconds, hundredths and thousandths.
TimeValue renderDuration(std::uint32_t ms);
/// End minus start, plus a day when the end lies before the start.
std::uint32_t elapsedMs(std::uint32_t start, std::uint32_t end);
/// The shown time of day in ms (0 without a clock).
std::uint32_t timeOfDayMs();

/// A clock subscription kept once per output.
class ClockSubscriber
{
protected:
    // The derived class has to pair this with unsubscribe() itself, because this base has no
    // destructor that would do it. Private inheritance keeps both calls out of reach of code
    // outside the output.
    bool subscribe(Output* self);
    void unsubscribe(Output* self);
    bool subscribed_ = false;
};

class TimeOutput final : public EventOutput, private ClockSubscriber
{
public:
    TimeOutput(const char* name, std::uint16_t referenceIndex);
    ~TimeOutput() override;
    // Refuses each setting whatever its id, so this output can't be configured through
    // loadValue().
    bool loadValue(std::uint16_t, const void*) override { return false; }
    bool start() override;
    bool update() override;
    void onInputInteger(std::int32_t value, std::uint32_t stamp, std::uint16_t role) override;
    void onEvent(std::int16_t eventCode) override;

private:
    // A default record is 00:00:00 on day 1 of month 1, not eight zero bytes, since TimeValue
    // starts its day and month at 1.
    TimeValue time_ {};
};

/// Stopwatch and count-down states.
enum WatchState : std::int16_t { WatchRunning = 0, WatchStopped = 1, WatchReset = 2, WatchHeld = 19 };

// Holds the watch in three forms side by side: a state, moments in ms and a TimeValue record. A
// change to one form has to be checked against the other two.
class StopwatchOutput final : public EventOutput, private ClockSubscriber
{
public:
    using EventOutput::EventOutput;
    ~StopwatchOutput() override;
    bool loadValue(std::uint16_t valueId, const void* value) override;
    bool start() override;
    bool update() override;
    void onInputInteger(std::int32_t value, std::uint32_t stamp, std::uint16_t role) override;
    bool compute() override;
    void onEvent(std::int16_t eventCode) override;

    std::int16_t state() const { return state_; }
    // Returns a reference into the output: it shows later changes and ends with the object, so
    // copy the record to keep a reading.
    const TimeValue& time() const { return time_; }

private:
    void saveState();
    void saveTime();

    // A WatchState number in a plain 16-bit integer. The unscoped enum converts to it without a
    // cast, but the way back needs one.
    std::int16_t state_ = WatchReset;
    std::uint32_t nowMs_ = 0;
    std::uint32_t startMs_ = 0;
    std::uint32_t stoppedElapsed_ = 0;
    bool running_ = false;
    TimeValue time_ {};
};

class CDwatchOutput final : public EventOutput, private ClockSubscriber
{
public:
    CDwatchOutput(const char* name, std::uint16_t referenceIndex);
    ~CDwatchOutput() override;
    bool loadValue(std::uint16_t valueId, const void* value) override;
    bool start() override;
    bool update() override;
    void onInputInteger(std::int32_t value, std::uint32_t stamp, std::uint16_t role) override;
    bool compute() override;
    void onEvent(std::int16_t eventCode) override;

    std::int16_t state() const { return state_; }
    // Returned by value in ms although the watch keeps a TimeValue record, so callers need not
    // unpack hours, minutes and seconds.
    std::uint32_t remainingMs() const;

private:
    void setRemaining(std::uint32_t ms);
    void resetToPreset();
    void saveState();

    std::int16_t state_ = WatchReset;
    std::uint32_t nowMs_ = 0;
    std::uint32_t lastMs_ = 0;
    TimeValue remaining_ {};
    // The default preset is 0 h 10 min 0 s, which is 600 s or 600000 ms. Hours above 23 leave the
    // range of a TimeValue, and from 128 on they would set the bit that marks a negative duration.
    std::uint8_t presetHours_ = 0;
    std::uint8_t presetMinutes_ = 10;
    std::uint8_t presetSeconds_ = 0;
    std::uint16_t step_ = 1000;
    bool running_ = false;
};

// Measures from a start condition to an end condition. Each has its own comparator and threshold,
// so the two can differ in kind as well as in value.
class PerformanceTimerOutput final : public EventOutput
{
public:
    using EventOutput::EventOutput;
    bool loadValue(std::uint16_t valueId, const void* value) override;
    bool start() override;
    bool update() override;
    void onInputValue(double value, std::uint32_t stamp, std::uint16_t role) override;
    bool compute() override;
    void onEvent(std::int16_t eventCode) override;

    std::int16_t state() const { return state_; }
    const TimeValue& time() const { return time_; }
    std::uint32_t finishMs() const { return finishMs_; }

private:
    void stepTimer();

    TimeValue time_ {};
    std::uint16_t mode_ = 0;
    std::uint8_t startComparator_ = 6;
    std::uint8_t endComparator_ = 6;
    double startThreshold_ = 0.0;
    double endThreshold_ = 0.0;
    std::uint32_t finishMs_ = 0;
    std::uint32_t startMs_ = 0;
    // The same number as WatchReset, but written as a literal, so renumbering WatchState does not
    // change it.
    std::int16_t state_ = 2;
    bool armed_ = false;
    // Eight bits wide: counting on from 255 would give 0 again.
    std::uint8_t sampleCount_ = 0;
    double startValue_ = 0.0;
    double measured_ = 0.0;
};

// Declares neither start() nor compute(), so the inherited versions of both apply here.
class LapTimeOutput final : public EventOutput
{
public:
    using EventOutput::EventOutput;
    bool loadValue(std::uint16_t valueId, const void* value) override;
    bool update() override;
    void onInputValue(double value, std::uint32_t stamp, std::uint16_t role) override;
    void onEvent(std::int16_t eventCode) override;

private:
    bool asTime_ = true;
    std::uint8_t predictMode_ = 0;
    std::uint8_t figure_ = 2;
    bool numeric_ = false;
    std::int32_t trackWidth_ = 10;
    // The slots start at -1, which no array index can be, so slot 0 stays distinct from a slot not
    // yet set.
    int speedSlot_ = -1;
    int latitudeSlot_ = -1;
    int longitudeSlot_ = -1;
    int headingSlot_ = -1;
};

// Derives from Output directly, not from EventOutput as the other outputs here do, and has no
// onEvent().
class ETAOutput final : public Output
{
public:
    using Output::Output;
    bool loadValue(std::uint16_t, const void*) override { return false; }
    bool start() override;
    bool update() override;
    void onInputValue(double value, std::uint32_t stamp, std::uint16_t role) override;
    bool compute() override;

    const TimeValue& time() const { return time_; }

private:
    TimeValue time_ {};
};

// Takes its input as a number or as a time, through two separate handlers, and keeps a current and
// a frozen member for each form.
class FreezeOutput final : public EventOutput
{
public:
    using EventOutput::EventOutput;
    bool loadValue(std::uint16_t valueId, const void* value) override;
    bool update() override;
    void onInputValue(double value, std::uint32_t stamp, std::uint16_t role) override;
    void onInputTime(const TimeValue* time, std::uint32_t stamp, std::uint16_t role) override;
    bool compute() override;
    void onEvent(std::int16_t eventCode) override;

    bool frozen() const { return isFrozen_; }
    // Hands out value_, which is a member apart from both currentValue_ and frozenValue_.
    double value() const { return value_; }

private:
    void freeze();
    void release();

    // Separate flags are needed because 0.0 and a default record are also possible inputs and
    // can't stand for "nothing received".
    bool haveValue_ = false;
    TimeValue current_ {};
    TimeValue frozen_ {};
    bool haveTime_ = false;
    double value_ = 0.0;
    double currentValue_ = 0.0;
    bool numeric_ = false;
    bool isFrozen_ = false;
    double adjust_ = 0.0;
    double frozenValue_ = 0.0;
    double adjustAtFreeze_ = 0.0;
    std::uint8_t method_ = 0;
};

} // namespace displaysim
