// ScreenMgr: what the display shows. It loads screen 0 (permanent) and one page or the splash screen
// from the setup image, creating gauges through the gauge factory, setting their properties, binding
// their inputs and handing the screen's events to the event manager; it carries out screen changes and
// shows the status texts of a missing or damaged setup. It is itself a gauge: its command operation
// loads screens and shows status texts.
#pragma once

#include "displaysim/gauge.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace displaysim {

class SetupReader;

/// A gauge whose command operation is its purpose; never created by itself.
class InfoGauge : public Gauge
{
public:
    using Gauge::Gauge;
    int command(std::int16_t code, std::int16_t argument) override = 0;
};

/// The gauges of screen 0 and of the current screen, in load order, and those that want ticks.
class GaugeList
{
public:
    GaugeList() = default;
    ~GaugeList();
    GaugeList(const GaugeList&) = delete;
    GaugeList& operator=(const GaugeList&) = delete;

    /// The gauge factory: a gauge of the class of typeCode for screen, appended to the list (and to the
    /// tick list when it wants ticks); the data manager for code 21 (in neither list); null for a code
    /// without a class.
    Gauge* createGauge(std::int16_t typeCode, std::int16_t screen);
    /// Destroys every gauge of screen n; the last entry moves into each freed place.
    void removeScreen(std::int16_t n);
    /// Draws the gauges of screen n: background gauges first.
    void drawScreen(std::int16_t n);
    void tickAll(std::uint32_t nowMs);
    void broadcastRedrawArea(
        std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom, std::uint32_t colour);
    void destroyAll();

    /// The colour of the screen being loaded; text gauges take it as their background.
    void setScreenColour(std::uint32_t colour) { screenColour_ = colour; }
    std::uint32_t screenColour() const { return screenColour_; }

    std::size_t count() const { return all_.size(); }
    Gauge* at(std::size_t i) const { return all_[i].get(); }
    std::size_t tickCount() const { return tick_.size(); }
    Gauge* tickAt(std::size_t i) const { return tick_[i]; }

private:
    std::vector<std::unique_ptr<Gauge>> all_;
    std::vector<Gauge*> tick_;
    std::uint32_t screenColour_ = 0;
};

/// Status codes of ScreenMgr::command.
enum ScreenCommand : std::int16_t {
    CommandLoadScreen = 0,
    CommandQuitting = 1,
    CommandNoSetup = 2,
    CommandNoScreen = 3,
    CommandNoGaugeType = 4,
    CommandCommsError = 5,
    CommandCommsFailure = 6,
    CommandEcuOnline = 7,
    CommandEcuOffline = 8,
    CommandBadMessage = 14,
    CommandUnexpectedEnd = 15,
    CommandExpected = 16,
};

class ScreenMgr final : public InfoGauge
{
public:
    static constexpr std::uint16_t kSplashScreen = 253;
    static constexpr int kStatusRow = 64;

    /// Loads screen 0, starts the event manager and allows page requests.
    ScreenMgr();
    /// Leaves the current screen and screen 0 and destroys every gauge.
    ~ScreenMgr() override;

    void loadScreen(std::uint16_t n);
    void leaveScreen(std::uint16_t n);
    void pollScreenRequest();
    void redrawScreen();
    int command(std::int16_t code, std::int16_t argument) override;

    GaugeList& gauges() { return gauges_; }
    const std::string& fileName() const { return fileName_; }
    std::uint32_t setupVersionNumber() const { return setupVersionNumber_; }
    std::uint32_t setupVersionLabel() const { return setupVersionLabel_; }
    std::uint32_t screenColour() const { return screenColour_; }
    bool quitting() const { return quitting_; }
    std::uint16_t currentScreen() const { return currentScreen_; }

    bool screenChanged = false;
    std::uint16_t requestedScreen = 0;

private:
    /// False when the load must stop (a status text was shown).
    bool loadGauge(SetupReader& reader, std::uint16_t n);
    void loadEvent(SetupReader& reader, std::uint16_t n);

    GaugeList gauges_;
    std::string fileName_ = "File name not set";
    std::uint32_t setupVersionNumber_ = 0;
    std::uint32_t setupVersionLabel_ = 0x52000000;
    std::uint32_t screenColour_ = 0;
    bool quitting_ = false;
    std::uint16_t currentScreen_ = 0;
    bool ready_ = false;
};

} // namespace displaysim
