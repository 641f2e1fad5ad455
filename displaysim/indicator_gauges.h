// Gauges that turn values into on/off indications: the warning box (WarningGauge), the row of shift
// lamps (LimiterGauge), boxes for the bits of a value (BitGauge), the display's nine indicator LEDs
// (MonochromeLEDGauge), one light of the display (Vx25LightGauge) and a key event (EventGauge).
#pragma once

#include "displaysim/gauge.h"

#include <array>
#include <cstdint>
#include <vector>

namespace displaysim {

class WarningGauge final : public Gauge
{
public:
    using Gauge::Gauge;

    void draw() override;
    void setValue(double value, std::uint32_t timeMs, std::int16_t inputId) override;
    int setProperty(std::uint16_t valueId, const void* value) override;

private:
    void fillBox(std::uint32_t outline, std::uint32_t fill);

    std::uint32_t borderColour_ = 3;
    std::uint32_t offColour_ = 1;
    std::uint32_t onColour_ = 2;
    std::uint16_t x_ = 0;
    std::uint16_t y_ = 0;
    std::uint16_t width_ = 10;
    std::uint16_t height_ = 10;
    double lastValue_ = 0.0;
    bool colourFromValue_ = false;
    bool borderless_ = false;
};

class LimiterGauge final : public Gauge
{
public:
    /// Round lamps larger than the display are not built.
    static constexpr int kMaxRoundLamp = 800;

    using Gauge::Gauge;

    void draw() override;
    void setValue(double value, std::uint32_t timeMs, std::int16_t inputId) override;
    int setProperty(std::uint16_t valueId, const void* value) override;

    /// The lamp's colour as last painted (its interior for round lamps).
    bool lit(int lamp) const;
    int maskWidth() const { return maskWidth_; }
    /// One bit of a lamp mask (0 outline, 1 interior).
    bool maskBit(int mask, int row, int column) const;
    /// Times the masks were built and released.
    int masksBuilt() const { return masksBuilt_; }

private:
    bool buildMasks();
    void releaseMasks();
    void paintLamp(int i, bool on, bool withOutline);
    long long lampX(int i) const { return x_ + static_cast<long long>(i) * (size_ + 3); }

    std::uint16_t x_ = 0;
    std::uint16_t y_ = 0;
    std::uint16_t size_ = 10;
    std::uint16_t count_ = 1;
    double start_ = 0.0;
    double offset_ = 1.0;
    std::uint32_t outlineColour_ = 1;
    std::uint32_t backColour_ = 2;
    std::uint32_t litColour_ = 3;
    bool roundLamps_ = false;
    double lastValue_ = 0.0;
    bool hasLast_ = false;
    std::int16_t maskWidth_ = 0;
    std::int16_t inset_ = 3;
    std::vector<std::uint8_t> outlineMask_;
    std::vector<std::uint8_t> interiorMask_;
    std::vector<bool> lit_;
    int masksBuilt_ = 0;
};

class BitGauge final : public Gauge
{
public:
    using Gauge::Gauge;

    void draw() override;
    void setValue(double value, std::uint32_t timeMs, std::int16_t inputId) override;
    int setProperty(std::uint16_t valueId, const void* value) override;

    const std::vector<std::uint32_t>& masks() const { return masks_; }

private:
    std::uint16_t x_ = 0;
    std::uint16_t y_ = 0;
    std::uint16_t boxWidth_ = 10;
    std::uint16_t boxHeight_ = 10;
    std::int16_t count_ = 0;
    std::uint16_t gap_ = 2;
    std::uint8_t direction_ = 0;
    std::uint32_t offColour_ = 2;
    std::uint32_t onColour_ = 3;
    std::vector<std::uint32_t> masks_;
    std::size_t nextMask_ = 0;
    double lastValue_ = 0.0;
    bool hasLast_ = false;
};

class MonochromeLEDGauge final : public Gauge
{
public:
    /// Shift lights flash at this interval while input 8 is on.
    static constexpr std::uint32_t kFlashMs = 80;

    using Gauge::Gauge;

    void setValue(double value, std::uint32_t timeMs, std::int16_t inputId) override;
    int setProperty(std::uint16_t valueId, const void* value) override;
    void tick(std::uint32_t nowMs) override;
    bool wantsTick() const override { return true; }

private:
    std::array<std::uint8_t, 11> states_ {};
    std::uint32_t flashStart_ = 0;
    std::int32_t first_ = 1;
    std::int32_t last_ = 7;
};

class Vx25LightGauge final : public Gauge
{
public:
    using Gauge::Gauge;
    /// Passes the value to the host as the light's level.
    void setValue(double value, std::uint32_t timeMs, std::int16_t inputId) override;
    int setProperty(std::uint16_t valueId, const void* value) override;

private:
    std::uint16_t lightNumber_ = 0;
};

class EventGauge final : public Gauge
{
public:
    static constexpr std::uint8_t kNoKey = 255;
    /// The key event kind the gauge queues.
    static constexpr std::uint16_t kKeyKind = 3;

    using Gauge::Gauge;
    void setValue(double value, std::uint32_t timeMs, std::int16_t inputId) override;
    int setProperty(std::uint16_t valueId, const void* value) override;

private:
    double lastValue_ = 0.0;
    bool hasValue_ = false;
    std::uint8_t keyId_ = kNoKey;
};

} // namespace displaysim
