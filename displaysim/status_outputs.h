// Outputs that bring firmware and hardware state to the screens or drive display features: CAN bus and
// log status texts, log figures, display information, analogue and digital inputs, simulated speeds,
// GPS values, bitmaps of the setup image (PNG pictures converted to RGB565), a bitmap chosen by a
// value, text message commands, a toggled flag and menu commands.
#pragma once

#include "displaysim/output.h"

#include <cstdint>
#include <string>
#include <vector>

namespace displaysim {

/// The status text of a CAN bus word (bus counted from 0) or of the log recorder's status word.
std::string canStatusText(std::uint16_t word, int bus);
std::string logStatusText(std::uint16_t word);

/// Decodes a PNG picture into RGB565 pixels, low byte first; false (pixels untouched) when the bytes
/// are no picture libpng can read or the picture is too large.
bool decodePngTo565(const std::uint8_t* bytes, std::size_t size, std::vector<std::uint8_t>& pixels);

class FlagOutput final : public Output
{
public:
    using Output::Output;
    bool loadValue(std::uint16_t valueId, const void* value) override;
    bool start() override;
    bool update() override;

    const std::string& text() const { return text_; }

private:
    std::uint16_t source_ = 0;
    std::uint16_t lastFlags_ = 0xFFFF;
    bool ready_ = false;
    std::string text_;
};

class LogInfoOutput final : public Output
{
public:
    using Output::Output;
    bool loadValue(std::uint16_t valueId, const void* value) override;
    bool update() override;

private:
    std::int16_t figure_ = 0;
};

class DisplayInfoOutput final : public Output
{
public:
    using Output::Output;
    bool loadValue(std::uint16_t valueId, const void* value) override;
    bool update() override;
    bool compute() override;

private:
    double value_ = 0.0;
    std::uint16_t kind_ = 0;
    bool resetCountRead_ = false;
};

class A2DOutput final : public Output
{
public:
    using Output::Output;
    bool loadValue(std::uint16_t valueId, const void* value) override;
    bool update() override;

private:
    std::int16_t input_ = 0;
};

class SpeedOutput final : public Output
{
public:
    using Output::Output;
    bool loadValue(std::uint16_t valueId, const void* value) override;
    bool update() override;

private:
    std::uint16_t source_ = 0;
};

class UbloxGpsOutput final : public Output
{
public:
    using Output::Output;
    bool loadValue(std::uint16_t valueId, const void* value) override;
    bool update() override;

private:
    std::int16_t gpsIndex_ = 0;
};

class BitmapOutput final : public Output
{
public:
    using Output::Output;
    bool loadValue(std::uint16_t valueId, const void* value) override;
    bool addReader(Gauge* gauge, std::uint16_t rate, std::uint16_t inputId) override;
    bool addDependent(Output* dependent, std::uint16_t rate, std::uint16_t role) override;
    bool start() override;
    bool update() override { return false; }

    std::int32_t size() const { return size_; }
    const std::vector<std::uint8_t>& bitmap() const { return bitmap_; }

private:
    std::int32_t size_ = 0;
    std::vector<std::uint8_t> bitmap_;
    bool loaded_ = false;
};

class BMSelectOutput final : public Output
{
public:
    static constexpr std::uint16_t kDefaultRole = 69;
    static constexpr std::uint16_t kFirstBitmapRole = 1000;

    using Output::Output;
    ~BMSelectOutput() override;
    bool loadValue(std::uint16_t valueId, const void* value) override;
    bool start() override;
    bool update() override;
    void onInputValue(double value, std::uint32_t stamp, std::uint16_t role) override;
    void onInputBytes(const std::uint8_t* data, std::uint32_t stamp, std::uint16_t role) override;
    void onInputInteger(std::int32_t value, std::uint32_t stamp, std::uint16_t role) override;

    std::uint16_t currentIndex() const { return currentIndex_; }
    bool selfTest() const { return selfTest_; }

private:
    void show(std::uint16_t choice);
    static std::uint32_t at(const std::vector<std::uint32_t>& list, std::size_t i) { return i < list.size() ? list[i] : 0; }

    std::int32_t lastValue_ = 0;
    std::int32_t initialIndex_ = 0;
    std::uint16_t choiceCount_ = 0;
    std::uint16_t currentIndex_ = 0;
    bool haveValue_ = false;
    bool ready_ = false;
    bool changed_ = false;
    bool flashOn_ = false;
    bool showing_ = false;
    std::vector<std::uint32_t> durations_;
    std::vector<std::uint32_t> onTimes_;
    std::vector<std::uint32_t> offTimes_;
    std::vector<const std::uint8_t*> bitmaps_;
    std::vector<std::int32_t> values_;
    std::uint32_t shownSince_ = 0;
    std::uint32_t now_ = 0;
    std::int32_t selfTestIndex_ = 1;
    std::int32_t selfTestUntil_ = 0;
    bool selfTest_ = false;
    bool subscribed_ = false;
};

class TxtMsgOutput final : public EventOutput
{
public:
    static constexpr std::uint32_t kFreshFor = 5000;

    using EventOutput::EventOutput;
    bool loadValue(std::uint16_t valueId, const void* value) override;
    bool update() override;
    void onEvent(std::int16_t eventCode) override;

    bool flag() const { return flag_; }

private:
    bool asFlag_ = false;
    bool flag_ = false;
    std::uint32_t lastArrival_ = 0;
    std::int32_t lastCount_ = 0;
};

class ToggleOutput final : public EventOutput
{
public:
    using EventOutput::EventOutput;
    bool loadValue(std::uint16_t valueId, const void* value) override;
    bool start() override;
    bool update() override;
    void onEvent(std::int16_t eventCode) override;

    bool state() const { return state_; }

private:
    bool state_ = true;
};

class MenuOutput final : public EventOutput
{
public:
    using EventOutput::EventOutput;
    bool loadValue(std::uint16_t, const void*) override { return false; }
    bool update() override { return false; }
    void onEvent(std::int16_t eventCode) override;
};

} // namespace displaysim
