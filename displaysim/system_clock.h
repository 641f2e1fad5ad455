// SystemClock: milliseconds since boot, the time of day kept in step with the real-time clock, the
// outputs subscribed to the timed update, and the hand-over of page requests to the screen manager.
#pragma once

#include "displaysim/time_value.h"

#include <array>
#include <cstdint>
#include <memory>

namespace displaysim {

class MessageHistory;
class Output;

class SystemClock
{
public:
    static constexpr int kTimedSlots = 20;
    static constexpr std::int32_t kNoRate = 0x7FFF;
    static constexpr std::uint8_t kTableFull = 130;

    /// Reads the real-time clock into the shown time and loads the text message history.
    SystemClock();
    ~SystemClock();
    SystemClock(const SystemClock&) = delete;
    SystemClock& operator=(const SystemClock&) = delete;

    /// 0, or 130 when 20 outputs are subscribed already (nothing changes then).
    std::uint8_t subscribe(Output* output, std::int32_t rate);
    void unsubscribe(Output* output);
    /// The clock's share of the main-loop pass.
    void update();

    void minuteUpCarry();
    void minuteDownCarry();
    void minuteUp();
    void minuteDown();
    void hourUp();
    void hourDown();
    void dayUp();
    void dayDown();
    void zeroSeconds();

    void enablePageRequests() { pageRequestsEnabled = true; }
    void disablePageRequests() { pageRequestsEnabled = false; }

    /// Subscribers get their timed update (phase 1 of the tick).
    void runTimed();
    /// Page hand-over (phase 2 of the tick).
    void pageHandOver();
    /// Second alignment and the shown sub-second digits (every tick).
    void tickTime(std::uint16_t& subSecond);

    /// The text message history (null when it could not be made).
    MessageHistory* messageHistory() const { return history_.get(); }

    std::int32_t timedCount() const { return timedCount_; }
    std::int32_t timedMinRate() const { return timedMinRate_; }
    bool timedTableStable() const { return timedStable_; }

    TimeValue liveTime;
    bool pageRequestsEnabled = false;
    bool splashHold = false;
    bool synchronised = false;
    bool rtcReadDone = false;
    std::uint16_t latchedPage = 0xFFFF;
    std::int32_t pageLatchCount = 0;
    std::uint32_t nowMs = 0;
    std::uint16_t pageRequest = 0;
    TimeValue shownTime;
    std::uint8_t lastCountedMinute = 0;

private:
    void recomputeMinRate();
    void adjusted(bool writeClock, bool countMinute);

    std::array<Output*, kTimedSlots> timedOutputs_ {};
    std::array<std::int32_t, kTimedSlots> timedRates_ {};
    std::int32_t timedCount_ = 0;
    std::int32_t timedMinRate_ = kNoRate;
    bool timedStable_ = true;
    std::unique_ptr<MessageHistory> history_;
};

} // namespace displaysim
