// Statistics, filters, conditions and error messages.
#include "displaysim/stat_outputs.h"

#include "displaysim/can_hal.h"
#include "displaysim/internal/output_util.h"
#include "displaysim/screen_mgr.h"
#include "displaysim/store.h"

#include "setupvocab/vocabulary.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace displaysim {

namespace ou = output_util;

bool compareBy(std::uint8_t comparator, double value, double limit)
{
    switch (comparator) {
    case 1:
        return value < limit;
    case 2:
        return value > limit;
    case 3:
        return value == limit;
    case 4:
        return value != limit;
    case 5:
        return value <= limit;
    case 6:
        return value >= limit;
    default:
        return false;
    }
}

namespace {

std::uint32_t wholeMs(double value)
{
    if (!(value > 0.0))
        return 0;
    return value >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(value);
}

} // namespace

// Statistics

StatisticOutput::StatisticOutput(const char* name, std::uint16_t referenceIndex, Kind kind)
    : Output(name, referenceIndex)
    , kind_(kind)
{
}

bool StatisticOutput::loadValue(std::uint16_t id, const void* v)
{
    switch (id) {
    case VID_MIN:
        if (kind_ != Kind::Minimum)
            return false;
        result_ = ou::f64(v);
        hasMain_ = true;
        return true;
    case VID_MAX:
        if (kind_ != Kind::Maximum)
            return false;
        result_ = ou::f64(v);
        hasMain_ = true;
        return true;
    case VID_RESET_TYPE: {
        const std::uint16_t type = ou::u16(v);
        if (type > 3)
            return false;
        resetType_ = type;
        return true;
    }
    case VID_AVERAGE:
        if (kind_ != Kind::Average)
            return false;
        result_ = ou::f64(v);
        return true;
    case VID_LONG_COUNT:
        if (kind_ != Kind::Average)
            return false;
        sampleCount_ = ou::i32(v);
        return true;
    default:
        return false;
    }
}

void StatisticOutput::save()
{
    framWriteDouble(persistentAddress_, result_);
    if (kind_ == Kind::Average)
        framWriteU32(persistentAddress_ + 8, static_cast<std::uint32_t>(sampleCount_));
    framSetValid(1);
}

bool StatisticOutput::start()
{
    clearInputs();
    hasMain_ = false;
    if (persistent_) {
        if (framIsValid()) {
            result_ = framReadDouble(persistentAddress_);
            if (kind_ == Kind::Average) {
                sampleCount_ = static_cast<std::int32_t>(framReadU32(persistentAddress_ + 8));
                mainStamp_ = 0;
            }
            hasMain_ = true;
        } else {
            framWriteDouble(persistentAddress_, result_);
            if (kind_ == Kind::Average)
                framWriteU32(persistentAddress_ + 8, static_cast<std::uint32_t>(sampleCount_));
        }
    }
    ready_ = true;
    return true;
}

void StatisticOutput::onInputValue(double value, std::uint32_t stamp, std::uint16_t role)
{
    if (!ready_)
        return;
    if (role == 1) {
        const double before = result_;
        const std::int32_t countBefore = sampleCount_;
        if (kind_ == Kind::Average) {
            if (sampleCount_ <= 0) {
                result_ = value;
                sampleCount_ = 1;
            } else if (sampleCount_ > 1048575) {
                result_ += (value - result_) / 1048576.0;
            } else {
                ++sampleCount_;
                result_ += (value - result_) / sampleCount_;
            }
            hasMain_ = true;
        } else if (!hasMain_) {
            result_ = value;
            hasMain_ = true;
        } else if (kind_ == Kind::Minimum ? value < result_ : value > result_) {
            result_ = value;
        }
        mainStamp_ = stamp;
        const int main = findInput(1);
        if (main >= 0) {
            inputs_[static_cast<std::size_t>(main)].have = true;
            inputs_[static_cast<std::size_t>(main)].stamp = stamp;
        }
        if (persistent_ && (std::memcmp(&before, &result_, sizeof before) != 0 || countBefore != sampleCount_))
            save();
        return;
    }
    if (role != kResetRole || inputs_.size() < 2)
        return;
    const int index = findInput(kResetRole);
    if (index < 0)
        return;
    InputSlot& reset = inputs_[static_cast<std::size_t>(index)];
    bool holds = false;
    switch (resetType_) {
    case 0:
        holds = reset.have && reset.value == 0.0 && value != 0.0;
        break;
    case 1:
        holds = reset.have && reset.value != 0.0 && value == 0.0;
        break;
    case 2:
        holds = value != 0.0;
        break;
    case 3:
        holds = value == 0.0;
        break;
    default:
        holds = reset.have && reset.value != value;
        break;
    }
    if (holds) {
        hasMain_ = false;
        if (kind_ == Kind::Average)
            sampleCount_ = 0;
    }
    reset.previous = reset.value;
    reset.value = value;
    reset.stamp = stamp;
    reset.have = true;
}

bool StatisticOutput::update()
{
    if (!hasMain_)
        return false;
    return publishValue(result_, mainStamp_);
}

// NoiseLimitOutput

bool NoiseLimitOutput::loadValue(std::uint16_t id, const void* v)
{
    switch (id) {
    case VID_MIN:
        low_ = ou::f64(v);
        hasLow_ = true;
        if (hasHigh_ && low_ > high_)
            high_ = low_;
        return true;
    case VID_MAX:
        high_ = ou::f64(v);
        hasHigh_ = true;
        if (high_ < low_)
            low_ = high_;
        return true;
    default:
        return false;
    }
}

bool NoiseLimitOutput::start()
{
    clearInputs();
    ready_ = true;
    return true;
}

void NoiseLimitOutput::onInputValue(double value, std::uint32_t stamp, std::uint16_t role)
{
    const int index = findInput(role);
    if (role != 1 || !ready_ || index < 0)
        return;
    if ((hasLow_ && value < low_) || (hasHigh_ && value > high_))
        return;
    InputSlot& slot = inputs_[static_cast<std::size_t>(index)];
    slot.previous = slot.value;
    slot.value = value;
    slot.stamp = stamp;
    slot.have = true;
}

bool NoiseLimitOutput::update()
{
    const int index = findInput(1);
    if (index < 0 || !inputs_[static_cast<std::size_t>(index)].have)
        return false;
    const InputSlot& slot = inputs_[static_cast<std::size_t>(index)];
    return publishValue(slot.value, slot.stamp);
}

// NoiseRateOutput

bool NoiseRateOutput::loadValue(std::uint16_t id, const void* v)
{
    if (id != VID_FILTER_RATE)
        return false;
    maxRate_ = ou::f64(v);
    return true;
}

bool NoiseRateOutput::start()
{
    clearInputs();
    ready_ = true;
    settling_ = true;
    settleCount_ = 0;
    return true;
}

void NoiseRateOutput::onInputValue(double value, std::uint32_t stamp, std::uint16_t role)
{
    const int index = findInput(role);
    if (role != 1 || !ready_ || index < 0)
        return;
    InputSlot& slot = inputs_[static_cast<std::size_t>(index)];
    if (slot.have && stamp == slot.stamp)
        return;
    const std::uint32_t dt = stamp - slot.stamp;
    const double rate = (value - slot.value) * 1000.0 / static_cast<double>(dt);
    const auto take = [&] {
        slot.previous = slot.value;
        slot.value = value;
        slot.stamp = stamp;
    };
    if (settling_) {
        if (!slot.have) {
            take();
            slot.have = true;
            settleCount_ = 0;
            return;
        }
        take();
        if (std::fabs(rate) > maxRate_) {
            settleCount_ = 0;
        } else if (++settleCount_ >= 2) {
            settling_ = false;
            stamp_ = slot.stamp;
        }
        return;
    }
    if (value == slot.value)
        slot.stamp = stamp;
    else if (-maxRate_ <= rate && rate <= maxRate_)
        take();
    stamp_ = stamp;
}

bool NoiseRateOutput::update()
{
    if (settling_)
        return true;
    const int index = findInput(1);
    if (index < 0)
        return false;
    return publishValue(inputs_[static_cast<std::size_t>(index)].value, stamp_);
}

// TimeFilterOutput

bool TimeFilterOutput::loadValue(std::uint16_t id, const void* v)
{
    switch (id) {
    case VID_UPDATE_PERIOD:
        updatePeriod_ = ou::u16(v) == 0 ? 1 : ou::u16(v);
        return true;
    case VID_ROLLING_PERIOD:
        rollingPeriod_ = ou::u16(v);
        return true;
    case VID_ROLLING_MODIFIER:
        modifier_ = ou::u16(v);
        return true;
    default:
        return false;
    }
}

bool TimeFilterOutput::start()
{
    valid_ = false;
    ready_ = true;
    if (rollingPeriod_ == 0)
        rollingPeriod_ = updatePeriod_;
    return true;
}

void TimeFilterOutput::take(double value, std::uint32_t stamp)
{
    stamp_ = stamp;
    valid_ = false;
    try {
        if (modifier_ == 3) {
            samples_.assign(1, Sample { value, stamp });
            value_ = value;
            return;
        }
        if (!samples_.empty() && samples_.back().value == value && samples_.back().stamp == stamp)
            return;
        if (samples_.size() == samples_.capacity())
            samples_.reserve(std::max<std::size_t>(10, samples_.capacity() * 2));
        samples_.push_back(Sample { value, stamp });
    } catch (const std::bad_alloc&) {
    }
}

void TimeFilterOutput::onInputValue(double value, std::uint32_t stamp, std::uint16_t role)
{
    if (role == 1 && ready_)
        take(value, stamp);
}

void TimeFilterOutput::onInputInteger(std::int32_t value, std::uint32_t stamp, std::uint16_t role)
{
    if (role == 1 && ready_)
        take(static_cast<double>(value), stamp);
}

bool TimeFilterOutput::compute()
{
    if (!ready_ || samples_.empty())
        return false;
    if (nextDue_ == 0) {
        value_ = samples_.front().value;
        nextDue_ = samples_.front().stamp;
        return true;
    }
    if (stamp_ - nextDue_ < updatePeriod_)
        return false;
    if (modifier_ == 3) {
        nextDue_ = stamp_;
    } else if (samples_.size() == 1) {
        value_ = samples_.front().value;
        nextDue_ += updatePeriod_;
    } else if (modifier_ == 0 || modifier_ == 1) {
        double v = samples_.front().value;
        for (const Sample& s : samples_)
            v = modifier_ == 0 ? std::max(v, s.value) : std::min(v, s.value);
        value_ = v;
        nextDue_ += updatePeriod_;
    } else if (modifier_ == 2) {
        const std::int64_t windowEnd = std::int64_t(nextDue_) + updatePeriod_;
        const std::int64_t windowStart = windowEnd - rollingPeriod_;
        double weighted = 0.0, total = 0.0;
        for (std::size_t i = 0; i < samples_.size(); ++i) {
            const std::int64_t from = i == 0 ? windowStart : std::int64_t(samples_[i].stamp);
            std::int64_t to;
            if (i + 1 < samples_.size())
                to = samples_[i + 1].stamp;
            else
                to = std::int64_t(samples_[i].stamp) < windowEnd ? windowEnd : std::int64_t(samples_[i].stamp);
            const double weight = static_cast<double>(std::max<std::int64_t>(to - from, 0));
            weighted += samples_[i].value * weight;
            total += weight;
        }
        // Samples that span no time at all: the latest stands.
        value_ = total > 0.0 ? weighted / total : samples_.back().value;
        nextDue_ = static_cast<std::uint32_t>(windowEnd);
    }
    if (static_cast<std::int32_t>(nextDue_ - stamp_) < 0)
        nextDue_ = stamp_;
    const std::int64_t keepAfter = std::int64_t(nextDue_) + updatePeriod_ - rollingPeriod_;
    const auto firstKept = std::find_if(
        samples_.begin(), samples_.end(), [keepAfter](const Sample& s) { return std::int64_t(s.stamp) > keepAfter; });
    if (firstKept == samples_.end())
        samples_.erase(samples_.begin(), samples_.end() - 1);
    else
        samples_.erase(samples_.begin(), firstKept);
    return true;
}

bool TimeFilterOutput::update() { return compute() && publishValue(value_, stamp_); }

// TimeOutOutput

bool TimeOutOutput::loadValue(std::uint16_t id, const void* v)
{
    switch (id) {
    case VID_DOUBLE:
        defaultValue_ = ou::f64(v);
        return true;
    case VID_MILLISECS:
        timeout_ = std::max<std::uint16_t>(ou::u16(v), 100);
        return true;
    default:
        return false;
    }
}

void TimeOutOutput::onInputValue(double value, std::uint32_t stamp, std::uint16_t role)
{
    const int index = findInput(role);
    if (role != 1 || index < 0)
        return;
    InputSlot& slot = inputs_[static_cast<std::size_t>(index)];
    slot.previous = slot.value;
    slot.value = value;
    slot.stamp = stamp;
    slot.have = true;
}

bool TimeOutOutput::update()
{
    const std::uint32_t now = ou::nowMs();
    const int index = findInput(1);
    const InputSlot* slot = index >= 0 ? &inputs_[static_cast<std::size_t>(index)] : nullptr;
    const std::uint32_t inputStamp = slot ? slot->stamp : 0;
    if (now - inputStamp > timeout_) {
        value_ = defaultValue_;
        return publishValue(value_, now);
    }
    if (!slot || !slot->have)
        return false;
    value_ = slot->value;
    return publishValue(value_, slot->stamp);
}

// OnChangeOutput

bool OnChangeOutput::loadValue(std::uint16_t id, const void* v)
{
    switch (id) {
    case VID_MILLISECS:
        holdTime_ = std::max<std::uint16_t>(ou::u16(v), 500);
        return true;
    case VID_DIRECTION:
        invert_ = ou::u8(v) != 0;
        return true;
    case VID_TIME_DELAY_MS:
        startDelay_ = ou::u16(v);
        return true;
    default:
        return false;
    }
}

bool OnChangeOutput::start()
{
    clearInputs();
    changed_ = false;
    if (invert_) {
        state_ = publishedState_ = true;
        changeTime_ = ou::nowMs();
    } else {
        state_ = publishedState_ = false;
    }
    valid_ = false;
    ready_ = true;
    return true;
}

void OnChangeOutput::onInputValue(double value, std::uint32_t stamp, std::uint16_t role)
{
    const int index = findInput(role);
    if (!ready_ || index < 0)
        return;
    InputSlot& slot = inputs_[static_cast<std::size_t>(index)];
    if (!slot.have || stamp < startDelay_) {
        slot.have = true;
        slot.value = value;
        slot.stamp = stamp;
        return;
    }
    if (slot.value == value) {
        slot.stamp = stamp;
        return;
    }
    slot.previous = slot.value;
    slot.value = value;
    slot.stamp = stamp;
    changed_ = true;
    changeTime_ = stamp;
    valid_ = false;
}

bool OnChangeOutput::compute()
{
    if (changed_) {
        state_ = true;
        changed_ = false;
    } else if (ou::nowMs() - changeTime_ > holdTime_) {
        state_ = false;
    }
    if (state_ == publishedState_)
        return false;
    publishedState_ = state_;
    return true;
}

bool OnChangeOutput::update()
{
    if (!compute())
        return false;
    const bool shown = invert_ ? !state_ : state_;
    return publishValue(shown ? 1.0 : 0.0, inputs_.empty() ? 0 : inputs_[0].stamp);
}

// OOROutput

bool OOROutput::loadValue(std::uint16_t id, const void* v)
{
    switch (id) {
    case VID_COUNT: {
        const std::int16_t n = ou::i16(v);
        if (n < 0)
            return false;
        try {
            limits_.clear();
            comparators_.clear();
            logicOps_.clear();
            limits_.reserve(static_cast<std::size_t>(n));
            comparators_.reserve(static_cast<std::size_t>(n));
            logicOps_.reserve(static_cast<std::size_t>(n));
            results_.assign(static_cast<std::size_t>(n), false);
            evaluated_.assign(static_cast<std::size_t>(n), false);
        } catch (const std::bad_alloc&) {
            return false;
        }
        conditionCount_ = n;
        return true;
    }
    case VID_DOUBLE:
        if (static_cast<int>(limits_.size()) >= conditionCount_)
            return false;
        limits_.push_back(ou::f64(v));
        return true;
    case VID_COMPARATOR:
        if (static_cast<int>(comparators_.size()) >= conditionCount_)
            return false;
        comparators_.push_back(ou::u8(v));
        return true;
    case VID_LOGIC:
        if (static_cast<int>(logicOps_.size()) >= conditionCount_ - 1)
            return false;
        logicOps_.push_back(ou::u8(v));
        return true;
    case VID_LONG:
        autoClear_ = ou::u32(v);
        return true;
    case VID_TIME_DELAY_MS:
        delay_ = ou::u16(v);
        return true;
    default:
        return false;
    }
}

bool OOROutput::start()
{
    clearInputs();
    std::fill(results_.begin(), results_.end(), false);
    std::fill(evaluated_.begin(), evaluated_.end(), false);
    ready_ = true;
    active_ = false;
    valid_ = false;
    return true;
}

void OOROutput::take(double value, std::uint32_t stamp, std::uint16_t role)
{
    const int index = findInput(role);
    if (index < 0)
        return;
    InputSlot& slot = inputs_[static_cast<std::size_t>(index)];
    const bool first = !slot.have;
    slot.previous = slot.value;
    slot.stamp = stamp;
    stamp_ = stamp;
    slot.have = true;
    // A first value always counts, even one equal to the slot's initial 0.
    if (!first && slot.value == value)
        return;
    slot.value = value;
    const int condition = static_cast<int>(role) - 1;
    if (condition >= 0 && condition < static_cast<int>(evaluated_.size()))
        evaluated_[static_cast<std::size_t>(condition)] = false;
    valid_ = false;
}

void OOROutput::onInputValue(double value, std::uint32_t stamp, std::uint16_t role) { take(value, stamp, role); }

void OOROutput::onInputTime(const TimeValue* time, std::uint32_t stamp, std::uint16_t role)
{
    if (time)
        take(static_cast<double>(timeValueToMs(*time)), stamp, role);
}

bool OOROutput::compute()
{
    if (!ready_)
        return false;
    const std::uint32_t now = ou::nowMs();
    if (autoClear_ > 0 && active_) {
        const ScreenMgr* screens = fw().screenMgr.get();
        const std::int32_t screen = screens ? screens->currentScreen() : -1;
        if (screen != lastScreen_) {
            activeSince_ = now;
            lastScreen_ = screen;
            return true;
        }
        if (now - activeSince_ > autoClear_) {
            active_ = false;
            valid_ = false;
            activeSince_ = now;
            return true;
        }
    }
    if (valid_)
        return true;
    for (std::size_t k = 0; k < results_.size(); ++k) {
        if (evaluated_[k])
            continue;
        const int index = findInput(static_cast<std::uint16_t>(k + 1));
        bool result = false;
        if (index >= 0 && inputs_[static_cast<std::size_t>(index)].have)
            result = compareBy(k < comparators_.size() ? comparators_[k] : 0,
                inputs_[static_cast<std::size_t>(index)].value, k < limits_.size() ? limits_[k] : 0.0);
        results_[k] = result;
        evaluated_[k] = true;
    }
    bool active = !results_.empty() && results_[0];
    for (std::size_t k = 0; k + 1 < results_.size(); ++k) {
        const bool b = results_[k + 1];
        switch (k < logicOps_.size() ? logicOps_[k] : 0) {
        case 1:
            active = active && b;
            break;
        case 2:
            active = active || b;
            break;
        case 3:
            active = !(active || b);
            break;
        case 4:
            active = active != b;
            break;
        case 5:
            active = active && !b;
            break;
        default:
            break;
        }
    }
    if (active && !active_)
        activeSince_ = now;
    active_ = active;
    lastActive_ = active;
    valid_ = true;
    return true;
}

bool OOROutput::update()
{
    if (!compute())
        return false;
    const bool show = active_ && ou::nowMs() - activeSince_ >= delay_;
    return publishValue(show ? 1.0 : 0.0, stamp_);
}

// ErrorOutput

bool ErrorOutput::loadValue(std::uint16_t id, const void* v)
{
    switch (id) {
    case VID_COUNT: {
        const std::int16_t n = ou::i16(v);
        if (n < 0)
            return false;
        try {
            texts_.clear();
            formats_.clear();
            texts_.reserve(static_cast<std::size_t>(n));
            formats_.reserve(static_cast<std::size_t>(n));
        } catch (const std::bad_alloc&) {
            return false;
        }
        messageCount_ = n;
        return true;
    }
    case VID_VARSTR:
        if (static_cast<int>(texts_.size()) >= messageCount_)
            return false;
        texts_.emplace_back(ou::text(v));
        return true;
    case VID_FORMAT:
        if (static_cast<int>(formats_.size()) >= messageCount_)
            return false;
        formats_.emplace_back(ou::text(v));
        return true;
    case VID_ON_TIME:
        onTime_ = wholeMs(ou::f64(v));
        return true;
    case VID_OFF_TIME:
        offTime_ = wholeMs(ou::f64(v));
        return true;
    case VID_MIN:
        clearTime_ = wholeMs(ou::f64(v));
        return true;
    default:
        return false;
    }
}

bool ErrorOutput::start()
{
    clearInputs();
    valid_ = false;
    activeCount_ = 0;
    current_ = -1;
    message_.fill('\0');
    ready_ = true;
    return true;
}

void ErrorOutput::onInputValue(double value, std::uint32_t stamp, std::uint16_t role)
{
    const int index = findInput(role);
    if (!ready_ || index < 0)
        return;
    InputSlot& slot = inputs_[static_cast<std::size_t>(index)];
    if (role >= kFirstFlagRole) {
        if (!slot.have) {
            slot.have = true;
            if (value != 0.0)
                ++activeCount_;
        } else if (value != slot.value) {
            // Counted as it switches between zero and non-zero.
            if (value == 0.0)
                --activeCount_;
            else if (slot.value == 0.0)
                ++activeCount_;
            valid_ = false;
        }
        slot.previous = slot.value;
        slot.value = value;
        slot.stamp = stamp;
        return;
    }
    const bool first = !slot.have;
    const bool changed = slot.value != value;
    slot.previous = slot.value;
    slot.value = value;
    slot.stamp = stamp;
    slot.have = true;
    const bool onShow = current_ >= 0 && inputs_[static_cast<std::size_t>(current_)].role == role + 67;
    if (onShow && (first || changed))
        valid_ = false;
}

void ErrorOutput::onInputTime(const TimeValue* time, std::uint32_t stamp, std::uint16_t)
{
    if (!time)
        return;
    time_ = *time;
    stamp_ = stamp;
    valid_ = false;
}

void ErrorOutput::produce(int m)
{
    std::string text = m >= 0 && m < static_cast<int>(texts_.size()) ? texts_[static_cast<std::size_t>(m)] : "";
    const auto at = text.find('@');
    if (at != std::string::npos) {
        std::string shown = "-";
        const int valueInput = findInput(static_cast<std::uint16_t>(1 + m));
        if (valueInput >= 0 && inputs_[static_cast<std::size_t>(valueInput)].have) {
            char formatted[FormatLabel::kTextSize] = {};
            const FormatLabel fallback("#");
            const FormatLabel& format
                = m < static_cast<int>(formats_.size()) ? formats_[static_cast<std::size_t>(m)] : fallback;
            if (format.kind == 5) {
                TimeValue t = time_;
                format.formatTime(formatted, t);
            } else {
                format.formatNumber(formatted, inputs_[static_cast<std::size_t>(valueInput)].value);
            }
            shown = formatted;
        }
        text.replace(at, 1, shown);
    }
    // Texts longer than the buffer are cut.
    const std::size_t n = std::min(text.size(), kMessageSize - 1);
    std::memcpy(message_.data(), text.data(), n);
    message_[n] = '\0';
}

bool ErrorOutput::compute()
{
    if (inputs_.empty())
        return false;
    const std::uint32_t now = ou::nowMs();
    const int slots = static_cast<int>(inputs_.size());
    int found = -1;
    for (int step = 1; step <= slots && found < 0; ++step) {
        const int i = ((current_ < 0 ? -1 : current_) + step + slots) % slots;
        const InputSlot& slot = inputs_[static_cast<std::size_t>(i)];
        if (slot.role >= kFirstFlagRole && slot.have && slot.value != 0.0)
            found = i;
    }
    if (found >= 0) {
        if (now - lastSwitch_ < onTime_)
            return false;
        if (found == current_ && now - lastSwitch_ < onTime_ + offTime_) {
            message_[0] = '\0';
            valid_ = true;
            return true;
        }
        produce(inputs_[static_cast<std::size_t>(found)].role - kFirstFlagRole);
        current_ = found;
        lastSwitch_ = now;
        valid_ = true;
        return true;
    }
    current_ = -1;
    if (now - lastSwitch_ >= clearTime_)
        message_[0] = '\0';
    valid_ = true;
    return true;
}

bool ErrorOutput::update()
{
    if (!compute())
        return false;
    return publishBytes(message_.data(), inputs_.empty() ? 0 : inputs_[0].stamp);
}

} // namespace displaysim
