// Proxies: forwarding to the current source, and the adjustment channel built on a snapshot and
// installed only when the snapshot is still current.
#include "trelliq/logdata/channel_proxy.h"

#include "trelliq/logdata/log_data_source.h"
#include "trelliq/logdata/log_sensor_info.h"
#include "trelliq/logdata/sample_block.h"
#include "vork/base/format.h"

namespace zdm {

namespace {

// The proxy's first descriptor. The sensor stays empty until refreshDescriptorLocked clones the
// target's, which it does only while no adjustment channel is installed.
LogChannelInfoPtr proxyInfo(LogChannel* target)
{
    LogChannelInfoPtr copy = target->info()->cloneWithoutChildren();
    copy->sensor.reset();
    copy->setFlag(LogChannelInfo::FlagProxy, true);
    return copy;
}

bool adjustmentApplies(const LogChannelInfo& proxy, const LogChannelInfo& target)
{
    return proxy.hasFlag(LogChannelInfo::FlagAdjustable) && proxy.hasFlag(LogChannelInfo::FlagAdjustmentOn)
        && target.zeroTriggerIndex >= 0 && target.hasFlag(LogChannelInfo::FlagAdjustable);
}

} // namespace

LogChannelProxy::LogChannelProxy(LogChannel* target)
    : LogChannel(proxyInfo(target), target->source())
    , target_(target)
{
}

LogChannelProxy::~LogChannelProxy() = default;

// Returns a counted reference, so a source that another thread replaces right afterwards stays
// alive until the forwarded call is done.
vork::RCPtr<LogChannel> LogChannelProxy::currentSource()
{
    LogChannelLock guard(*this);
    return override_ ? override_ : target_;
}

vork::RCPtr<LogChannel> LogChannelProxy::adjustmentChannel()
{
    LogChannelLock guard(*this);
    return override_;
}

std::uint64_t LogChannelProxy::readBlock(SampleBlock& block, std::uint64_t& nextIndex)
{
    const vork::RCPtr<LogChannel> source = currentSource();
    SampleFormat format;
    source->info()->readingPlan(format);
    // The block was prepared for another sample format, as can happen when the adjustment channel
    // came or went in the meantime. Nothing is read and nextIndex stays at the block's start, so
    // no samples are skipped.
    if (format.typeCode != block.format().typeCode || format.secondTypeCode != block.format().secondTypeCode) {
        nextIndex = block.startIndex;
        return 0;
    }
    return source->readBlock(block, nextIndex);
}

bool LogChannelProxy::indexAtTime(std::int64_t time, std::uint64_t& index)
{
    return currentSource()->indexAtTime(time, index);
}

std::int64_t LogChannelProxy::timeAtIndex(std::uint64_t index)
{
    return currentSource()->timeAtIndex(index);
}

bool LogChannelProxy::auxiliaryRange(std::int64_t& first, std::int64_t& second)
{
    return currentSource()->auxiliaryRange(first, second);
}

// This, endTime and isComputed ask the target even while an adjustment channel is installed;
// samples and index or time lookups go to the current source.
bool LogChannelProxy::hasData()
{
    return target_->hasData();
}

std::int64_t LogChannelProxy::endTime()
{
    return target_->endTime();
}

bool LogChannelProxy::isComputed()
{
    return target_->isComputed();
}

// The order matters: refreshAdjustment may switch the current source, refreshDescriptor then
// copies from whichever is current and zeroes the ranges, and only then are new limits requested.
bool LogChannelProxy::onChannelChanged(LogChannel* channel)
{
    if (channel == this)
        return false;
    if (channel == currentSource().get()) {
        refreshAdjustment();
        refreshDescriptor();
        requestLimits();
    }
    return true;
}

void LogChannelProxy::reset()
{
    refreshAdjustment();
    LogChannel::reset();
}

// The cached limits describe the target's own samples, so they are refused while an adjustment
// channel is installed. The target publishes loaded limits as not final, which is why its current
// range is copied here; the proxy takes it as final.
bool LogChannelProxy::loadLimitsCache()
{
    if (currentSource() != target_ || !target_->loadLimitsCache())
        return false;
    const LogChannelInfoConstPtr limits = target_->info();
    setLimits(limits->currentRange, limits->mean, limits->standardDeviation, limits->decimals, true);
    return true;
}

// The stamp holds the target's revision in the upper 32 bits and the proxy's in the lower: 3 and 7
// give 12884901895. It is taken before the descriptors, so a revision that moves in between makes
// the later comparison fail instead of passing with old data.
LogChannelProxy::Snapshot LogChannelProxy::snapshot() const
{
    Snapshot s;
    s.stamp = (std::uint64_t(target_->infoRevision()) << 32) + infoRevision();
    s.proxy = info();
    s.target = target_->info();
    return s;
}

std::pair<std::uint32_t, std::uint32_t> LogChannelProxy::revisions() const
{
    return { infoRevision(), target_->infoRevision() };
}

// With a target named Speed and a zero channel "~Z:Speed" the script is '<id>' - if
// (is_valid('~Z:Speed'),'~Z:Speed',0), so 0 is subtracted where is_valid fails. An empty result
// tells refreshAdjustment to remove the adjustment channel.
vork::String LogChannelProxy::adjustmentExpression(const Snapshot& s) const
{
    if (!adjustmentApplies(*s.proxy, *s.target))
        return vork::String();
    LogDataSource* source = target_->source();
    if (!source)
        return vork::String();
    const LogChannelPtr zero = source->findChannel(vork::String("~Z:") + s.target->name);
    if (!zero)
        return vork::String();
    const vork::String name = zero->name();
    return vork::String("'") + target_->idString() + "' - if (is_valid('" + name + "'),'" + name + "',0)";
}

void LogChannelProxy::refreshAdjustment()
{
    const Snapshot s = snapshot();
    const vork::String expression = adjustmentExpression(s);
    bool changed = false;
    if (expression.empty()) {
        changed = removeOverride(s);
    } else {
        const vork::RCPtr<LogChannel> current = adjustmentChannel();
        const bool stale = !current || current->info()->script != expression;
        ComputedChannelFactory* factory = computedChannelFactory();
        // An early check that spares building a channel for an outdated snapshot; the one that
        // decides is repeated under the lock in installOverride.
        if (stale && factory && snapshot().stamp == s.stamp) {
            LogChannelInfoPtr info = LogChannelInfo::create();
            info->setFlag(LogChannelInfo::FlagMath, true);
            info->format.typeCode = 72;
            info->format.size = 8;
            info->ownTimeBase = SampleRate { -2, -2 };
            char hex[33];
            vork::uuidToHex(info->guid.data(), hex);
            info->name = vork::String("~{") + vork::String(hex);
            info->setFlag(LogChannelInfo::FlagVisible, false);
            info->script = expression;
            const LogChannelPtr channel = factory->makeMathChannel(info, target_->source());
            if (channel) {
                // Added to the source before it is known whether it will be installed;
                // installOverride takes it out again if the snapshot is outdated.
                addToTargetSource(channel);
                channel->validate();
                changed = installOverride(channel, s);
            }
        }
    }
    if (changed)
        requestLimits();
}

void LogChannelProxy::refreshDescriptor()
{
    LogChannelLock guard(*this);
    refreshDescriptorLocked();
}

// The caller must hold the channel lock. The ranges are zeroed because they described the samples
// of the former source; the callers that change the source or follow its changes request new
// limits afterwards.
void LogChannelProxy::refreshDescriptorLocked()
{
    const vork::RCPtr<LogChannel> source = override_ ? override_ : target_;
    const LogChannelInfoConstPtr from = source->info();
    LogChannelInfoPtr copy = info()->cloneDeep();
    copy->format = from->format;
    copy->setFlag(LogChannelInfo::FlagDoubleValues, from->hasFlag(LogChannelInfo::FlagDoubleValues));
    copy->setSampleCount(from->sampleCount);
    copy->displayMinimum = copy->displayMaximum = 0.0;
    copy->currentRange = { 0.0, 0.0 };
    copy->finalRange = { 0.0, 0.0 };
    if (override_) {
        copy->sensor.reset();
    } else {
        const LogChannelInfoConstPtr target = target_->info();
        copy->sensor = target->sensor ? vork::RCPtr<const SensorRecord>(target->sensor->clone())
                                      : vork::RCPtr<const SensorRecord>();
    }
    setInfo(std::move(copy));
}

// handedBack is whichever channel loses: the new one when the snapshot is outdated, otherwise the
// one it replaces. It leaves the source only after the lock is released, so the source is not
// called from inside this lock.
bool LogChannelProxy::installOverride(const vork::RCPtr<LogChannel>& channel, const Snapshot& s)
{
    vork::RCPtr<LogChannel> handedBack;
    bool changed = false;
    {
        LogChannelLock guard(*this);
        if (snapshot().stamp != s.stamp) {
            handedBack = channel;
        } else if (override_ != channel) {
            handedBack = override_;
            override_ = channel;
            changed = true;
            refreshDescriptorLocked();
        }
    }
    if (handedBack)
        removeFromTargetSource(handedBack);
    // Calls the base version on purpose: the proxy's own reset would start refreshAdjustment again
    // from within itself.
    if (changed)
        LogChannel::reset();
    return changed;
}

// With an outdated snapshot the adjustment channel stays installed and false is returned, so the
// caller requests no limits.
bool LogChannelProxy::removeOverride(const Snapshot& s)
{
    vork::RCPtr<LogChannel> handedBack;
    {
        LogChannelLock guard(*this);
        if (!override_ || snapshot().stamp != s.stamp)
            return false;
        handedBack = override_;
        override_.reset();
        refreshDescriptorLocked();
    }
    removeFromTargetSource(handedBack);
    LogChannel::reset();
    return true;
}

void LogChannelProxy::addToTargetSource(const vork::RCPtr<LogChannel>& channel)
{
    if (LogDataSource* source = target_->source())
        source->addChannel(channel);
}

void LogChannelProxy::removeFromTargetSource(const vork::RCPtr<LogChannel>& channel)
{
    // A target without a source has nothing to remove from, and the call does nothing.
    if (LogDataSource* source = target_->source())
        source->removeChannel(channel);
}

} // namespace zdm
