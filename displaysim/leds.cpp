// LED bank and backlight.
#include "displaysim/leds.h"

#include "displaysim/host.h"
#include "displaysim/store.h"

#include <algorithm>
#include <cmath>

namespace displaysim {

namespace {

struct LedInfo
{
    std::uint32_t colour;
    int maximum;
};

constexpr LedInfo kLedTable[LedBank::kLeds] = {
    { 0x00FF00, 176 },
    { 0x00FF00, 176 },
    { 0xFFFF00, 254 },
    { 0xFFFF00, 254 },
    { 0x0000FF, 240 },
    { 0x0000FF, 240 },
    { 0x0000FF, 240 },
    { 0xFFFF00, 254 },
    { 0xFF0000, 160 },
};

constexpr std::uint32_t kBlinkTime = 900;
constexpr std::uint32_t kBlinkPhase = 150;

} // namespace

std::uint32_t LedBank::colourOf(int index) { return kLedTable[index].colour; }

int LedBank::maximumOf(int index) { return kLedTable[index].maximum; }

LedBank::LedBank()
{
    for (int i = 0; i < kLeds; ++i)
        hostSetLedColour(static_cast<std::uint32_t>(i), kLedTable[i].colour);
    allOff();
    apply();
}

void LedBank::allOff()
{
    states_.fill(kOff);
    changed_ = true;
}

void LedBank::shiftLightsOff()
{
    std::fill(states_.begin(), states_.begin() + 7, kOff);
    changed_ = true;
}

void LedBank::shiftLightsOn()
{
    std::fill(states_.begin(), states_.begin() + 7, kOn);
    changed_ = true;
}

void LedBank::setBrightness(int level)
{
    if (level == brightness_)
        return;
    brightness_ = static_cast<std::uint8_t>(std::clamp(level, 0, 100));
    changed_ = true;
}

void LedBank::setLed(int index, bool on)
{
    if (index < 0 || index >= kLeds)
        return;
    if (blinking_ && index == 7) {
        saved7_ = on;
        return;
    }
    if (blinking_ && index == 8) {
        saved8_ = on;
        return;
    }
    states_[index] = on ? kOn : kOff;
    changed_ = true;
}

void LedBank::startBlink(int kind, std::uint32_t now)
{
    if (!blinking_) {
        saved7_ = states_[7] == kOn;
        saved8_ = states_[8] == kOn;
    }
    blink7_ = kind == 0 || kind == 1;
    blink8_ = kind == 0 || kind == 2;
    blinkStart_ = now;
    blinking_ = true;
}

void LedBank::updateBlink(std::uint32_t now)
{
    if (!blinking_)
        return;
    const std::uint32_t elapsed = now - blinkStart_;
    if (elapsed < kBlinkTime) {
        const bool odd = (elapsed / kBlinkPhase) % 2 == 1;
        states_[7] = !odd && blink7_ ? kOn : kOff;
        states_[8] = !odd && blink8_ ? kOn : kOff;
        changed_ = true;
        apply();
        return;
    }
    blinking_ = false;
    states_[7] = saved7_ ? kOn : kOff;
    states_[8] = saved8_ ? kOn : kOff;
    changed_ = true;
    apply();
}

void LedBank::apply()
{
    if (!changed_)
        return;
    for (int i = 0; i < kLeds; ++i) {
        int drive = 255;
        if (states_[i] == kOn && brightness_ != 0)
            drive = (brightness_ * (kLedTable[i].maximum - 3) / 100 + 3) & 0xFF;
        hostSetLedLevel(static_cast<std::uint32_t>(i), (255 - drive) / 255.0);
    }
    changed_ = false;
}

Backlight::Backlight()
{
    const std::uint32_t stored = framIsValid() ? framReadU32(FramBacklight) : 100;
    framWriteU32(FramBacklight, std::min<std::uint32_t>(stored, 100));
    hostSetBrightness(static_cast<double>(stored));
}

void Backlight::setBrightness(double value)
{
    double whole = std::isnan(value) ? 0.0 : std::trunc(value);
    whole = std::clamp(whole, 0.0, 100.0);
    framWriteU32(FramBacklight, static_cast<std::uint32_t>(whole));
    hostSetBrightness(value);
}

} // namespace displaysim
