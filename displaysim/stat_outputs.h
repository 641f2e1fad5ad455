// Outputs that watch their inputs over time: minimum, maximum and average with a reset input, noise
// filters by limits and by rate, a rolling time filter, a default on silence, a flag after changes,
// an alarm from compared inputs joined by logic operators, and a rotating error message.
#pragma once

#include "displaysim/format_label.h"
#include "displaysim/output.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace displaysim {

/// Comparator codes: 1 <, 2 >, 3 =, 4 !=, 5 <=, 6 >=; other codes are false.
bool compareBy(std::uint8_t comparator, double value, double limit);

/// Minimum (code 5), maximum (code 4) and average (code 6).
class StatisticOutput : public Output
{
public:
    // The enumerators number 0, 1 and 2 and don't follow the codes named above (Minimum is 0 here
    // but code 5 there), so a code has to be mapped to a Kind and not cast to one.
    enum class Kind { Minimum, Maximum, Average };
    static constexpr std::uint16_t kResetRole = 67;

    StatisticOutput(const char* name, std::uint16_t referenceIndex, Kind kind);

    bool loadValue(std::uint16_t valueId, const void* value) override;
    bool start() override;
    bool update() override;
    void onInputValue(double value, std::uint32_t stamp, std::uint16_t role) override;

    // Starts at 0.0, which is also a possible measurement; the value alone can't tell whether a
    // sample has arrived.
    double result() const { return result_; }
    std::int32_t sampleCount() const { return sampleCount_; }

private:
    void save();

    // Set by the constructor from what the derived class passes.
    Kind kind_;
    double result_ = 0.0;
    std::int32_t sampleCount_ = 0;
    std::uint16_t resetType_ = 0;
    bool ready_ = false;
    // A separate flag is needed because mainStamp_ starts at 0, and 0 can also be a real stamp.
    bool hasMain_ = false;
    std::uint32_t mainStamp_ = 0;
};

// Adds nothing but the kind, so the three statistics share one implementation and a change in
// StatisticOutput reaches all of them.
class MinOutput final : public StatisticOutput
{
public:
    MinOutput(const char* name, std::uint16_t index) : StatisticOutput(name, index, Kind::Minimum) { }
};

class MaxOutput final : public StatisticOutput
{
public:
    MaxOutput(const char* name, std::uint16_t index) : StatisticOutput(name, index, Kind::Maximum) { }
};

class AverageOutput final : public StatisticOutput
{
public:
    AverageOutput(const char* name, std::uint16_t index) : StatisticOutput(name, index, Kind::Average) { }
};

// The inherited constructors know nothing of the members below, so the in-class initialisers are
// the whole starting state. A new member needs one too, or it starts indeterminate.
class NoiseLimitOutput final : public Output
{
public:
    using Output::Output;
    bool loadValue(std::uint16_t valueId, const void* value) override;
    bool start() override;
    bool update() override;
    void onInputValue(double value, std::uint32_t stamp, std::uint16_t role) override;

private:
    double high_ = 0.0;
    double low_ = 0.0;
    // Whether a limit was given is kept apart from its value, since 0.0 is a usable limit and also
    // the default.
    bool hasLow_ = false;
    bool hasHigh_ = false;
    bool ready_ = false;
};

class NoiseRateOutput final : public Output
{
public:
    using Output::Output;
    bool loadValue(std::uint16_t valueId, const void* value) override;
    bool start() override;
    bool update() override;
    void onInputValue(double value, std::uint32_t stamp, std::uint16_t role) override;

    bool settling() const { return settling_; }

private:
    double maxRate_ = 1.0;
    bool ready_ = false;
    // Starts true, so settling() reports a new filter as settling until the code clears it.
    bool settling_ = true;
    std::int16_t settleCount_ = 0;
};

class TimeFilterOutput final : public Output
{
public:
    using Output::Output;
    bool loadValue(std::uint16_t valueId, const void* value) override;
    bool start() override;
    bool update() override;
    void onInputValue(double value, std::uint32_t stamp, std::uint16_t role) override;
    void onInputInteger(std::int32_t value, std::uint32_t stamp, std::uint16_t role) override;
    bool compute() override;

    double value() const { return value_; }
    std::size_t sampleCount() const { return samples_.size(); }

private:
    // Each value carries its own time, so the age of a sample can be judged even when inputs
    // arrive at uneven intervals.
    struct Sample
    {
        double value;
        std::uint32_t stamp;
    };
    void take(double value, std::uint32_t stamp);

    std::uint16_t updatePeriod_ = 1;
    std::uint16_t rollingPeriod_ = 0;
    std::uint16_t modifier_ = 0;
    std::vector<Sample> samples_;
    std::uint32_t nextDue_ = 0;
    bool ready_ = false;
    double value_ = 0.0;
};

class TimeOutOutput final : public Output
{
public:
    using Output::Output;
    bool loadValue(std::uint16_t valueId, const void* value) override;
    bool update() override;
    void onInputValue(double value, std::uint32_t stamp, std::uint16_t role) override;

    // Held in 16 bits: 1000 unless loaded otherwise, and at most 65535.
    std::uint16_t timeout() const { return timeout_; }

private:
    double defaultValue_ = 0.0;
    std::uint16_t timeout_ = 1000;
    double value_ = 0.0;
};

class OnChangeOutput final : public Output
{
public:
    using Output::Output;
    bool loadValue(std::uint16_t valueId, const void* value) override;
    bool start() override;
    bool update() override;
    void onInputValue(double value, std::uint32_t stamp, std::uint16_t role) override;
    bool compute() override;

private:
    bool state_ = false;
    // Kept apart from state_, so the current state and the one last sent out can differ for a
    // while.
    bool publishedState_ = false;
    bool ready_ = false;
    bool changed_ = false;
    std::uint32_t changeTime_ = 0;
    std::uint16_t holdTime_ = 3000;
    std::uint16_t startDelay_ = 2000;
    bool invert_ = false;
};

class OOROutput final : public Output
{
public:
    using Output::Output;
    bool loadValue(std::uint16_t valueId, const void* value) override;
    bool start() override;
    bool update() override;
    void onInputValue(double value, std::uint32_t stamp, std::uint16_t role) override;
    void onInputTime(const TimeValue* time, std::uint32_t stamp, std::uint16_t role) override;
    bool compute() override;

    bool active() const { return active_; }

private:
    void take(double value, std::uint32_t stamp, std::uint16_t role);

    std::int16_t conditionCount_ = 0;
    // Limits, comparators, logic operators and results sit in separate vectors instead of one
    // struct per condition, so their sizes and indexes must be kept in step by hand.
    std::vector<double> limits_;
    std::vector<std::uint8_t> comparators_;
    std::vector<std::uint8_t> logicOps_;
    // std::vector<bool> packs its elements into bits, so an element can't be bound to a bool& or
    // have its address taken as a bool*.
    std::vector<bool> results_;
    std::vector<bool> evaluated_;
    bool ready_ = false;
    bool active_ = false;
    bool lastActive_ = false;
    std::uint32_t autoClear_ = 0;
    std::uint32_t activeSince_ = 0;
    // Starts at -1, which no screen number from 0 upwards equals, so a first comparison with one
    // sees a difference.
    std::int32_t lastScreen_ = -1;
    std::uint16_t delay_ = 0;
};

class ErrorOutput final : public Output
{
public:
    /// The message buffer: 63 characters and the terminator.
    static constexpr std::size_t kMessageSize = 64;
    static constexpr std::uint16_t kFirstFlagRole = 68;

    using Output::Output;
    bool loadValue(std::uint16_t valueId, const void* value) override;
    bool start() override;
    bool update() override;
    void onInputValue(double value, std::uint32_t stamp, std::uint16_t role) override;
    void onInputTime(const TimeValue* time, std::uint32_t stamp, std::uint16_t role) override;
    bool compute() override;

    // Points into this object's own buffer: it dies with the object, and the text under it changes
    // when the buffer is rewritten. Copy it to keep a message.
    const char* message() const { return message_.data(); }
    std::int32_t activeCount() const { return activeCount_; }

private:
    void produce(int message);

    std::int16_t messageCount_ = 0;
    std::vector<std::string> texts_;
    std::vector<FormatLabel> formats_;
    bool ready_ = false;
    // -1 means that no slot has been chosen, so test for it before using this as an index.
    int current_ = -1; ///< input slot of the message on show
    // The braces fill the array with zeros, so message() is a terminated, empty string before
    // anything is written.
    std::array<char, kMessageSize> message_ {};
    std::int32_t activeCount_ = 0;
    std::uint32_t onTime_ = 1000;
    std::uint32_t offTime_ = 0;
    std::uint32_t clearTime_ = 0;
    std::uint32_t lastSwitch_ = 0;
    TimeValue time_ {};
};

} // namespace displaysim
