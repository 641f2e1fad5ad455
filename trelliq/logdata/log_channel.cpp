// The log channel base: default operations, notifications to the source, the value index and the
// descriptor changes every channel supports.
#include "trelliq/logdata/log_channel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "trelliq/logdata/log_data_source.h"
#include "trelliq/logdata/log_sensor_info.h"
#include "trelliq/logdata/sample_block.h"
#include "vork/value/number.h"

namespace zdm {

// The base takes part in lock ordering through the source's lock, or gets null when the channel
// has no source. source_ is a plain pointer that may be null, so every use below tests it first.
LogChannel::LogChannel(LogChannelInfoConstPtr info, LogDataSource* source)
    : LogChannelBase(std::move(info), source ? &source->lock() : nullptr)
    , source_(source)
{
}

LogChannel::~LogChannel() = default;

bool LogChannel::readDoubles(std::uint64_t, std::uint64_t, double*, std::uint64_t& got)
{
    got = 0;
    return false;
}

std::int64_t LogChannel::indexForValue(double value)
{
    LogChannelLock guard(*this);
    if (valueIndex_.empty())
        return 0;
    // The value becomes a Number because the keys compare as Numbers. The search relies on the
    // table being in ascending key order.
    const vork::Number key = vork::Number::fromDouble(value);
    // The first entry whose key is above the value; the one before it is the answer.
    const auto above = std::upper_bound(valueIndex_.begin(), valueIndex_.end(), key,
        [](const vork::Number& v, const ValueIndexEntry& e) { return v < e.key; });
    // With keys 10, 20 and 30, the value 25 stops at 30 and answers with the sample of 20. The
    // value 5 stops at the first entry, which has no predecessor, and 40 runs to the end and
    // answers with the sample of 30.
    if (above == valueIndex_.begin())
        return valueIndex_.front().sampleIndex;
    return std::prev(above)->sampleIndex;
}

ChannelCheckResult LogChannel::validate()
{
    return ChannelCheckResult();
}

bool LogChannel::needsValidation()
{
    return false;
}

void LogChannel::announceChange() { }

bool LogChannel::refersToChannel(const vork::String&)
{
    return false;
}

bool LogChannel::onLapsChanged()
{
    return false;
}

void LogChannel::attachContext() { }

void LogChannel::sourceText(vork::String& text, vork::String& copy, std::uint8_t& status)
{
    text = info()->sourceText();
    copy = text;
    status = text.empty() ? 1 : 0;
}

void LogChannel::releaseCache() { }

void LogChannel::onSourceClosed() { }

void LogChannel::notifyChanged()
{
    if (source_)
        source_->channelUpdated(this, 0, 0);
}

void LogChannel::reset()
{
    // The source is told before this channel's lock is taken, because channelChanged takes the
    // source's lock and calls into the other channels.
    if (source_)
        source_->channelChanged(this);
    LogChannelLock guard(*this);
    valueIndex_.clear();
}

void LogChannel::notifyLimitsChanged()
{
    if (source_)
        source_->channelEventA(this, 0, 0);
}

void LogChannel::notifyEnvelopeChanged()
{
    if (source_)
        source_->channelEventB(this, 0, 0);
}

std::uint32_t LogChannel::programRevision()
{
    return 0;
}

bool LogChannel::isConstant() const
{
    const LogChannelInfoConstPtr snapshot = info();
    // One sample at period 1000 counts as constant; one sample at period -1 (variable rate) does
    // not.
    return snapshot->timeBase().period != -1 && snapshot->sampleCount < 2;
}

vork::String LogChannel::idString() const
{
    const vork::Uuid& id = channelId();
    if (id.isNil())
        return vork::String();
    char hex[33];
    vork::uuidToHex(id.data(), hex);
    return vork::String("~{") + vork::String(hex);
}

std::int64_t LogChannel::convertThroughSensor(std::int64_t raw) const
{
    const vork::Number value = convertRaw(*info(), vork::Number::fromSigned(raw, vork::Number::S64));
    // Integer results skip the conversion to double, which could not hold every 64-bit value
    // exactly.
    if (!value.isFloating())
        return std::int64_t(value.payload());
    return vork::truncateToInt64(value.toDouble());
}

void LogChannel::decodeSamples(SampleBlock& block) const
{
    zdm::decodeSamples(*info(), block);
}

void LogChannel::markInUse()
{
    {
        LogChannelLock guard(*this);
        if (!info()->hasFlag(LogChannelInfo::FlagInUse)) {
            // Others may hold the current descriptor as a snapshot, so the flag is set on a clone
            // that then replaces it.
            LogChannelInfoPtr copy = info()->cloneDeep();
            copy->setFlag(LogChannelInfo::FlagInUse, true);
            setInfo(std::move(copy));
        }
    }
    // Runs outside the channel's lock, and also when the flag was already set, so repeated calls
    // still move a queued request forward.
    if (source_)
        source_->limitsChanged(this);
}

void LogChannel::markCalculated()
{
    publishCopy([](LogChannelInfo& copy) { copy.setFlag(LogChannelInfo::FlagDistance, true); });
}

bool LogChannel::setDefaultUnits(const UnitReference& units)
{
    bool accepted = false;
    // The lambda reports through accepted whether the units were taken; units that were already
    // set cause no notification.
    publishCopy([&](LogChannelInfo& copy) { accepted = copy.setUnitsIfUnset(units); });
    if (accepted)
        notifyChanged();
    return accepted;
}

void LogChannel::fixupSourceChannel(LogChannel* channel)
{
    publishCopy([channel](LogChannelInfo& copy) { copy.fixupOwningChannel(channel); });
}

void LogChannel::requestLimits()
{
    if (source_)
        source_->requestLimits(this);
}

void LogChannel::cancelLimits()
{
    if (source_)
        source_->cancelLimits(this);
}

void LogChannel::setValueIndex(std::vector<ValueIndexEntry>& table)
{
    LogChannelLock guard(*this);
    // The caller gets the previous table back and frees it after the lock is released.
    valueIndex_.swap(table);
}

} // namespace zdm
