// Outputs that accumulate or adjust a quantity across restarts: fuel used since a reset, a trip
// distance with manual adjustment, the distance left to a target, the odometer integrated from a speed
// and a value the driver steps up and down.
#pragma once

#include "displaysim/output.h"

#include <cstdint>

namespace displaysim {

/// The role and input id of a distance output's adjustment total.
constexpr std::uint16_t kAdjustmentRole = 32000;

class FuelOutput final : public EventOutput
{
public:
    static constexpr double kResetMark = -1000001.0;

    using EventOutput::EventOutput;
    bool loadValue(std::uint16_t valueId, const void* value) override;
    bool start() override;
    bool update() override;
    void onInputValue(double value, std::uint32_t stamp, std::uint16_t role) override;
    bool compute() override;
    void onEvent(std::int16_t eventCode) override;

    double value() const { return value_; }
    bool resetPending() const { return resetPending_; }

private:
    void save();

    double startLevel_ = 0.0;
    double used_ = 0.0;
    double value_ = 0.0;
    bool resetPending_ = true;
    bool levelMode_ = true;
};

class DistanceOutput final : public EventOutput
{
public:
    using EventOutput::EventOutput;
    bool loadValue(std::uint16_t valueId, const void* value) override;
    bool start() override;
    bool update() override;
    void onInputValue(double value, std::uint32_t stamp, std::uint16_t role) override;
    bool compute() override;
    void onEvent(std::int16_t eventCode) override;

    double value() const { return value_; }

private:
    void save();

    double reference_ = 0.0;
    double distance_ = 0.0;
    double value_ = 0.0;
    bool resetPending_ = true;
    double step_ = 0.025;
    bool adjusted_ = false;
    double adjustTotal_ = 0.0;
};

/// Keeps three doubles: its slot is 24 bytes, so it never reaches into the next output's slot.
class DistCountdownOutput final : public EventOutput
{
public:
    using EventOutput::EventOutput;
    bool loadValue(std::uint16_t valueId, const void* value) override;
    bool start() override;
    bool update() override;
    void onInputValue(double value, std::uint32_t stamp, std::uint16_t role) override;
    bool compute() override;
    void onEvent(std::int16_t eventCode) override;
    std::uint32_t persistentSize() const override { return 24; }

    double value() const { return value_; }

private:
    void markValid();

    double reference_ = 0.0;
    double travelled_ = 0.0;
    double target_ = 10.0;
    double defaultTarget_ = 10.0;
    double value_ = 10.0;
    bool resetPending_ = true;
    double step_ = 0.1;
};

class OdometerOutput final : public Output
{
public:
    using Output::Output;
    bool loadValue(std::uint16_t, const void*) override { return false; }
    bool start() override;
    bool update() override;
    void onInputValue(double value, std::uint32_t stamp, std::uint16_t role) override;

    double total() const { return total_; }

private:
    double total_ = 0.0;
    bool ready_ = false;
};

class CalibrationOutput final : public EventOutput
{
public:
    using EventOutput::EventOutput;
    bool loadValue(std::uint16_t valueId, const void* value) override;
    bool start() override;
    bool update() override;
    bool compute() override;
    void onEvent(std::int16_t eventCode) override;

    double current() const { return current_; }

private:
    void limit();

    double value_ = 0.0;
    double step_ = 0.001;
    double current_ = 1.0;
    double defaultValue_ = 0.0;
    double minimum_ = 0.0;
    double maximum_ = 0.0;
    bool limited_ = false;
    bool wrap_ = false;
    bool alwaysDefault_ = false;
};

} // namespace displaysim
