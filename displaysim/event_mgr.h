// EventMgr: turns the two front-panel buttons into timed button events and carries out the actions the
// setup attaches to them (page changes, events for event outputs); times the splash page, requests the
// first page, follows the page-select and night-mode inputs and switches day and night brightness.
#pragma once

#include "displaysim/output.h"

#include <array>
#include <cstdint>
#include <vector>

namespace displaysim {

struct EventRecord
{
    EventOutput* output = nullptr;
    std::uint16_t type = 0;
    std::uint16_t button = 0;
    std::uint16_t kind = 0;
    std::uint16_t screen = 0;
    std::uint16_t page = 0;
};

/// Press kinds of a button event.
enum PressKind : std::uint16_t { PressShort = 0, PressHeld = 1, PressRepeat = 2, PressLong = 4 };

class EventMgr final : public Output
{
public:
    static constexpr int kQueueSize = 25;

    EventMgr(const char* name, std::uint16_t referenceIndex);
    /// Clears the module-wide event manager.
    ~EventMgr() override;

    bool loadValue(std::uint16_t valueId, const void* value) override;
    bool start() override;
    bool update() override;
    /// Role 4 page select, role 3 night mode.
    void onInputValue(double value, std::uint32_t stamp, std::uint16_t role) override;

    void addEvent(EventOutput* output, std::uint16_t button, std::uint16_t type, std::uint16_t kind,
        std::uint16_t screen);
    void addPageEvent(
        std::uint16_t button, std::uint16_t type, std::uint16_t kind, std::uint16_t screen, std::uint16_t page);
    void removeScreenEvents(std::uint16_t screen);
    /// Appends a button event; dropped when 25 are queued.
    void enqueue(std::uint16_t button, std::uint16_t kind);

    const std::vector<EventRecord>& events() const { return events_; }
    int queueCount() const { return queueCount_; }
    /// Queued entry i counted from the oldest.
    std::pair<std::uint16_t, std::uint16_t> queued(int i) const;
    std::uint16_t splashMs() const { return splashMs_; }
    std::int16_t pageSelectPage() const { return pageSelectPage_; }
    std::int16_t returnPage() const { return returnPage_; }
    std::uint8_t canPort() const { return canPort_; }
    std::uint8_t lapTriggerMode() const { return lapTriggerMode_; }
    std::int32_t nightInput() const { return nightInput_; }
    bool started() const { return started_; }
    bool startupDone() const { return startupDone_; }

private:
    void sampleButtons();
    void timeButtons();
    void followNightBit();
    void applyBrightness(bool night);
    void runQueue();
    void runAction(std::size_t record);

    std::vector<EventRecord> events_;
    std::array<std::uint16_t, kQueueSize> queueButtons_ {};
    std::array<std::uint16_t, kQueueSize> queueKinds_ {};
    std::int16_t queueCount_ = 0;
    std::int16_t queueWrite_ = -1;
    std::int16_t queueRead_ = 0;
    std::uint8_t buttonState_ = 0;
    std::uint32_t pressStart_ = 0;
    std::uint16_t pressDuration_ = 0;
    bool sampled_ = false;
    bool timed_ = false;
    bool tracking_ = false;
    std::uint16_t trackedButton_ = 0;
    std::uint16_t handledDuration_ = 0;
    bool heldQueued_ = false;
    bool longQueued_ = false;
    std::uint16_t repeatInterval_ = 250;
    std::int32_t repeatPasses_ = 0;
    bool resetTiming_ = true;
    std::int16_t pageSelectPage_ = -1;
    std::int16_t actionPage_ = -1;
    std::int16_t returnPage_ = -1;
    std::uint16_t splashMs_ = 0;
    bool splashShown_ = false;
    bool startupDone_ = false;
    bool started_ = false;
    bool busy_ = false;
    std::uint8_t canPort_ = 0;
    std::uint8_t lapTriggerMode_ = 0;
    std::uint8_t dayBacklight_ = 100;
    std::uint8_t nightBacklight_ = 40;
    std::uint8_t dayLed_ = 100;
    std::uint8_t nightLed_ = 40;
    std::uint32_t lastNightBit_ = 0;
    std::int32_t nightInput_ = -1;
};

} // namespace displaysim
