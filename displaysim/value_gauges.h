// The gauges that show text: a formatted number, time, system value or frame rate (ValueGauge), a
// fixed text in one of four directions (TextGauge) and a text an ECU delivers (ECUTextGauge). Each can
// switch to a warning colour and flash in it, and repaints itself when a warning box under it
// changes colour.
#pragma once

#include "displaysim/format_label.h"
#include "displaysim/gauge.h"

#include <cstdint>

namespace displaysim {

/// The warning input of the text gauges.
constexpr std::int16_t kWarningInput = 2;

class ValueGauge final : public Gauge
{
public:
    ValueGauge(std::int16_t screen, std::int16_t typeCode, std::uint32_t screenColour);

    void draw() override;
    void setValue(double value, std::uint32_t timeMs, std::int16_t inputId) override;
    void setTime(const TimeValue* time, std::uint32_t timeMs, std::int16_t inputId) override;
    int setProperty(std::uint16_t valueId, const void* value) override;
    void redrawArea(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom,
        std::uint32_t background) override;
    void tick(std::uint32_t nowMs) override;
    bool wantsTick() const override { return true; }

    /// Seconds as a time record: hours, minutes, seconds, hundredths and thousandths; bit 7 of the
    /// hours marks a negative value.
    static TimeValue timeOfSeconds(double seconds);

    const char* text() const { return text_; }
    bool hasText() const { return hasText_; }
    bool inWarning() const { return inWarning_; }
    bool hidden() const { return hidden_; }
    std::uint32_t colour() const { return colour_; }

private:
    void showLastValue();
    bool hiddenPhase() const { return inWarning_ && hidden_; }
    /// The text drawn again whole in the current colour.
    void redrawWhole();
    void setAnchor();

    std::uint32_t normalColour_ = 1;
    std::uint32_t backColour_ = 0;
    std::uint16_t x_ = 0;
    std::uint16_t y_ = 0;
    FormatLabel formatter_ { "#" };
    double lastValue_ = 0.0;
    double threshold_ = 0.0;
    bool hasThreshold_ = false;
    std::uint32_t warningColour_ = 0x00F800;
    std::uint32_t colour_ = 1;
    TimeValue lastTime_ {};
    bool hasText_ = false;
    char text_[FormatLabel::kTextSize] = {};
    std::uint8_t justify_ = 2;
    std::uint16_t fontSize_ = 1;
    const BitmapFont* font_ = nullptr;
    bool inWarning_ = false;
    bool flashAll_ = false;
    bool hidden_ = false;
    std::uint32_t phaseStart_ = 0;
    std::uint32_t frameCount_ = 0;
};

class TextGauge final : public Gauge
{
public:
    static constexpr std::size_t kTextSize = 64;

    TextGauge(std::int16_t screen, std::int16_t typeCode, std::uint32_t screenColour);

    void draw() override;
    void setValue(double value, std::uint32_t timeMs, std::int16_t inputId) override;
    int setProperty(std::uint16_t valueId, const void* value) override;
    void redrawArea(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom,
        std::uint32_t background) override;
    void tick(std::uint32_t nowMs) override;
    bool wantsTick() const override { return true; }

    const char* text() const { return text_; }
    bool inWarning() const { return inWarning_; }
    bool hidden() const { return hidden_; }
    std::uint32_t colour() const { return colour_; }

private:
    void drawStyled();

    std::uint32_t normalColour_ = 1;
    std::uint32_t backColour_ = 0;
    std::uint16_t x_ = 0;
    std::uint16_t y_ = 0;
    char text_[kTextSize] = {};
    std::uint16_t fontSize_ = 1;
    std::uint8_t style_ = 0;
    const BitmapFont* font_ = nullptr;
    std::uint32_t warningColour_ = 0x00F800;
    std::uint32_t colour_ = 1;
    bool inWarning_ = false;
    bool flashAll_ = false;
    std::uint32_t phaseStart_ = 0;
    bool hidden_ = false;
};

class ECUTextGauge final : public Gauge
{
public:
    static constexpr std::size_t kMaxText = 47;

    ECUTextGauge(std::int16_t screen, std::int16_t typeCode, std::uint32_t screenColour);

    void draw() override;
    void setValue(double value, std::uint32_t timeMs, std::int16_t inputId) override;
    /// A zero-terminated text; ignored until the gauge was drawn.
    void setData(const void* data, std::uint32_t timeMs) override;
    int setProperty(std::uint16_t valueId, const void* value) override;
    void redrawArea(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom,
        std::uint32_t background) override;
    void tick(std::uint32_t nowMs) override;
    bool wantsTick() const override { return true; }

    const char* text() const { return text_; }
    bool hasText() const { return hasText_; }
    bool inWarning() const { return inWarning_; }
    std::uint32_t colour() const { return colour_; }

private:
    bool hiddenPhase() const { return inWarning_ && hidden_; }
    void redrawWhole();
    void setAnchor();

    std::uint32_t normalColour_ = 1;
    std::uint32_t backColour_ = 0;
    std::int16_t x_ = 0;
    std::int16_t y_ = 0;
    bool hasText_ = false;
    char text_[kMaxText + 1] = {};
    std::uint16_t fontSize_ = 1;
    std::uint8_t justify_ = 0;
    const BitmapFont* font_ = nullptr;
    std::uint32_t warningColour_ = 0x00F800;
    std::uint32_t colour_ = 1;
    bool inWarning_ = false;
    bool flashAll_ = false;
    std::uint32_t phaseStart_ = 0;
    bool hidden_ = false;
};

} // namespace displaysim
