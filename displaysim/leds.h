// The nine indicator LEDs (seven shift lights and two warning lamps) with their common brightness and
// the warning-lamp blink, and the backlight whose level lives in the non-volatile store.
#pragma once

#include <array>
#include <cstdint>

namespace displaysim {

class LedBank
{
public:
    static constexpr int kLeds = 9;
    static constexpr std::uint8_t kOn = 2;
    static constexpr std::uint8_t kOff = 255;

    /// Sends every LED's colour, switches all off and applies.
    LedBank();

    void allOff();
    void shiftLightsOff();
    void shiftLightsOn();
    void setBrightness(int level);
    /// Index 0..8; while blinking, LEDs 7 and 8 only change their saved states.
    void setLed(int index, bool on);
    /// Kind 0 blinks LEDs 7 and 8, 1 only LED 7, 2 only LED 8, for 900 ms.
    void startBlink(int kind, std::uint32_t now);
    /// Once per main-loop pass.
    void updateBlink(std::uint32_t now);
    /// Sends the levels to the host when something changed.
    void apply();

    bool isOn(int index) const { return index >= 0 && index < kLeds && states_[index] == kOn; }
    int brightness() const { return brightness_; }
    bool blinking() const { return blinking_; }

    /// Colour and largest drive value of each LED.
    static std::uint32_t colourOf(int index);
    static int maximumOf(int index);

private:
    std::array<std::uint8_t, kLeds> states_ {};
    bool saved7_ = false;
    bool saved8_ = false;
    std::uint8_t brightness_ = 254;
    bool changed_ = false;
    bool blinking_ = false;
    std::uint32_t blinkStart_ = 0;
    bool blink7_ = false;
    bool blink8_ = false;
};

class Backlight
{
public:
    /// Takes the stored level (100 when the store is not valid) and passes it to the host.
    Backlight();
    void setBrightness(double value);
};

} // namespace displaysim
