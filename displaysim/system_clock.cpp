// SystemClock: timed subscribers, page hand-over, second alignment and time adjustments.
#include "displaysim/system_clock.h"

#include "displaysim/message_history.h"
#include "displaysim/output.h"
#include "displaysim/screen_mgr.h"
#include "displaysim/singletons.h"
#include "displaysim/store.h"

#include <algorithm>
#include <new>

namespace displaysim {

SystemClock::SystemClock()
{
    rtcRead(shownTime);
    lastCountedMinute = shownTime.minutes;
    liveTime = shownTime;
    try {
        history_ = std::make_unique<MessageHistory>();
    } catch (const std::bad_alloc&) {
        history_.reset();
    }
}

SystemClock::~SystemClock() = default;

std::uint8_t SystemClock::subscribe(Output* output, std::int32_t rate)
{
    if (timedCount_ >= kTimedSlots)
        return kTableFull;
    timedStable_ = false;
    timedOutputs_[timedCount_] = output;
    timedRates_[timedCount_] = rate;
    timedMinRate_ = timedCount_ == 0 ? rate : std::min(timedMinRate_, rate);
    if (timedMinRate_ == 0)
        timedMinRate_ = 1;
    ++timedCount_;
    timedStable_ = true;
    return 0;
}

void SystemClock::unsubscribe(Output* output)
{
    timedStable_ = false;
    for (std::int32_t i = 0; i < timedCount_;) {
        if (timedOutputs_[i] == output) {
            timedOutputs_[i] = timedOutputs_[timedCount_ - 1];
            timedRates_[i] = timedRates_[timedCount_ - 1];
            timedOutputs_[timedCount_ - 1] = nullptr;
            --timedCount_;
        } else {
            ++i;
        }
    }
    recomputeMinRate();
    timedStable_ = true;
}

void SystemClock::recomputeMinRate()
{
    if (timedCount_ == 0) {
        timedMinRate_ = kNoRate;
        return;
    }
    timedMinRate_ = *std::min_element(timedRates_.begin(), timedRates_.begin() + timedCount_);
    if (timedMinRate_ == 0)
        timedMinRate_ = 1;
}

void SystemClock::runTimed()
{
    if (!timedStable_ || timedCount_ == 0 || timedMinRate_ <= 0)
        return;
    if ((nowMs / 5) % static_cast<std::uint32_t>(timedMinRate_) != 0)
        return;
    for (std::int32_t i = 0; i < timedCount_; ++i)
        if (timedOutputs_[i])
            timedOutputs_[i]->onInputInteger(0, nowMs, 0);
}

void SystemClock::pageHandOver()
{
    if (!pageRequestsEnabled || splashHold)
        return;
    if (pageRequest != 0) {
        latchedPage = pageRequest;
        pageRequest = 0;
        pageLatchCount = 1;
    } else if (pageLatchCount > 0) {
        if (++pageLatchCount > 2) {
            pageLatchCount = 0;
            if (ScreenMgr* screens = fw().screenMgr.get())
                screens->requestedScreen = latchedPage;
        }
    }
}

void SystemClock::tickTime(std::uint16_t& subSecond)
{
    if (synchronised) {
        if (subSecond > 995 && rtcReadDone) {
            if (liveTime.seconds != shownTime.seconds) {
                shownTime = liveTime;
                subSecond = 0;
            }
            rtcReadDone = false;
        }
        if (subSecond > 999)
            subSecond = 999;
    } else if (rtcReadDone) {
        if (liveTime.seconds != shownTime.seconds) {
            shownTime = liveTime;
            synchronised = true;
            subSecond = 0;
        }
        rtcReadDone = false;
    }
    shownTime.hundredths = static_cast<std::uint8_t>(subSecond / 10);
    shownTime.thousandths = static_cast<std::uint8_t>(subSecond % 10);
}

void SystemClock::update()
{
    if (!rtcReadDone) {
        if (!synchronised || shownTime.hundredths > 98)
            rtcRead(liveTime);
        rtcReadDone = true;
    }
    if (shownTime.minutes != lastCountedMinute) {
        framWriteU32(FramUsageMinutes, framReadU32(FramUsageMinutes) + 1);
        lastCountedMinute = shownTime.minutes;
    }
    if (history_)
        history_->service();
}

void SystemClock::adjusted(bool writeClock, bool countMinute)
{
    if (writeClock)
        rtcWrite(shownTime);
    if (countMinute)
        lastCountedMinute = shownTime.minutes;
    synchronised = false;
    shownTime.hundredths = 0;
}

void SystemClock::minuteUpCarry()
{
    if (++shownTime.minutes > 59) {
        shownTime.minutes = 0;
        if (++shownTime.hours > 23)
            shownTime.hours = 0;
    }
    adjusted(true, true);
}

void SystemClock::minuteDownCarry()
{
    if (shownTime.minutes == 0) {
        shownTime.minutes = 59;
        shownTime.hours = shownTime.hours == 0 ? 23 : shownTime.hours - 1;
    } else {
        --shownTime.minutes;
    }
    adjusted(true, true);
}

void SystemClock::minuteUp()
{
    shownTime.minutes = shownTime.minutes >= 59 ? 0 : shownTime.minutes + 1;
    adjusted(true, true);
}

void SystemClock::minuteDown()
{
    shownTime.minutes = shownTime.minutes == 0 ? 59 : shownTime.minutes - 1;
    adjusted(true, true);
}

void SystemClock::hourUp()
{
    shownTime.hours = shownTime.hours >= 23 ? 0 : shownTime.hours + 1;
    adjusted(true, false);
}

void SystemClock::hourDown()
{
    shownTime.hours = shownTime.hours == 0 ? 23 : shownTime.hours - 1;
    adjusted(true, false);
}

void SystemClock::dayUp()
{
    if (++shownTime.day > monthLength(shownTime.month, shownTime.year)) {
        shownTime.day = 1;
        if (++shownTime.month > 12) {
            shownTime.month = 1;
            shownTime.year = shownTime.year >= 99 ? 0 : shownTime.year + 1;
        }
    }
    adjusted(false, false);
}

void SystemClock::dayDown()
{
    if (--shownTime.day == 0) {
        if (shownTime.month <= 1) {
            shownTime.month = 12;
            shownTime.year = shownTime.year == 0 ? 99 : shownTime.year - 1;
        } else {
            --shownTime.month;
        }
        shownTime.day = static_cast<std::uint8_t>(monthLength(shownTime.month, shownTime.year));
    }
    adjusted(false, false);
}

void SystemClock::zeroSeconds()
{
    shownTime.seconds = 0;
    rtcWrite(shownTime);
    shownTime.seconds = 1;
    synchronised = false;
    shownTime.hundredths = 0;
}

} // namespace displaysim
