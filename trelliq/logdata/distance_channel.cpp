// Choosing and installing the distance channel, its expressions and preparation, and the distance
// cursor.
#include "trelliq/logdata/distance_channel.h"

#include <cmath>

#include "trelliq/logdata/channel_value_index.h"
#include "trelliq/logdata/log_data_source.h"

namespace zdm {

// Distance comes from a logged channel or from an expression built out of speed or GPS channels,
// and setDistanceSource installs the choice under the source's lock before telling the other
// channels. DistanceCursor then walks the chosen channel, using its value index to start close to
// the wanted distance. Its two sample cursors keep separate positions, so looking up times does
// not disturb looking up distances.
vork::String speedDistanceExpression(const vork::String& name, const vork::String& unit)
{
    vork::String text = vork::String("integrate('") + name + "'";
    if (!unit.empty())
        text += vork::String("[") + unit + "]";
    // Speed in km/h gives integrate('Speed'[km/h][m/s]); with unit m/s or no unit the result is
    // integrate('Speed'[m/s]), as an empty unit skips only the first part.
    if (unit != L"m/s")
        text += "[m/s]";
    return text + ")";
}

vork::String coordinateTerm(const vork::String& name, const vork::String& unit)
{
    vork::String text = vork::String("'") + name + "'";
    if (!unit.empty())
        text += vork::String("[") + unit + "]";
    if (unit != L"rad")
        text += "[rad]";
    return text;
}

vork::String gpsDistanceExpression(
    const vork::String& longitudeTerm, const vork::String& latitudeTerm, const vork::String& validName)
{
    vork::String text = "integrate_sum(";
    // The validity test opens here and closes with ",0)" below, so both conditions must stay the
    // same or the parentheses no longer match. Steps judged invalid then add 0 to the sum.
    if (!validName.empty())
        text += vork::String("if(prev('") + validName + "'),";
    text += vork::String("gps_haversine_delta(") + longitudeTerm + "," + latitudeTerm + ",1000)";
    if (!validName.empty())
        text += ",0)";
    return text + ")";
}

LogChannelInfoPtr calculatedDistanceInfo(const vork::String& expression)
{
    LogChannelInfoPtr info = LogChannelInfo::create();
    info->name = "Calculated Distance";
    info->flags |= 0x22 | 0x180000;
    info->script = expression;
    info->setBaseUnits(UnitReference { "m", "distance" });
    return info;
}

vork::String channelUnitText(const LogChannel& channel, const vork::String& fallback)
{
    const UnitReference units = channel.info()->units();
    return units.isEmpty() ? fallback : units.key;
}

void prepareDistanceChannel(LogChannel& channel)
{
    channel.markInUse();
    channel.computeLimits();
    ChannelValueIndex index;
    index.build(channel);
    std::vector<ValueIndexEntry> entries = index.take();
    channel.setValueIndex(entries);
}

// Tries the logged channel, then speed, then GPS, each only while nothing has been found. Returns
// the installed channel, or null when none results.
LogChannelPtr LogDataSource::setDistanceSource(const DistanceSettings& settings)
{
    LogChannelPtr result;
    LogChannelPtr made;
    ComputedChannelFactory* factory = computedChannelFactory();
    // Also records the channel in made, which stays null for a logged channel and so tells the two
    // kinds apart later. Without a factory this returns null and the next method gets its turn.
    auto makeChannel = [&](const vork::String& expression) {
        if (factory)
            made = factory->makeMathChannel(calculatedDistanceInfo(expression), this);
        return made;
    };
    if (settings.useDistanceChannel)
        if (const LogChannelPtr logged = findChannel(settings.distanceNames)) {
            logged->setDefaultUnits(UnitReference { settings.distanceUnit, "distance" });
            logged->markCalculated();
            result = logged;
        }
    if (!result && settings.useSpeed)
        if (const LogChannelPtr speed = findChannel(settings.speedNames))
            result = makeChannel(
                speedDistanceExpression(speed->name(), channelUnitText(*speed, settings.defaultSpeedUnit)));
    if (!result && settings.useGps) {
        const LogChannelPtr latitude = findChannel(settings.latitudeNames);
        const LogChannelPtr longitude = findChannel(settings.longitudeNames);
        const LogChannelPtr valid = findChannel(settings.gpsValidNames);
        if (latitude && longitude)
            result = makeChannel(gpsDistanceExpression(
                coordinateTerm(longitude->name(), channelUnitText(*longitude, settings.defaultGpsUnit)),
                coordinateTerm(latitude->name(), channelUnitText(*latitude, settings.defaultGpsUnit)),
                valid ? valid->name() : vork::String()));
    }
    // Checked after the choice, so an empty channel ends with no distance channel instead of
    // trying the next method. A channel still awaiting validation is kept, as its data may not be
    // known yet.
    if (result && !result->hasData() && !result->needsValidation()) {
        result.reset();
        made.reset();
    }

    LogChannelPtr previous;
    bool changed = false;
    LogChannelList channels;
    {
        vork::RwMutexExclusiveGuard guard(lock_);
        // Equal scripts mean the same calculation, so the installed channel stays, with whatever
        // was prepared on it, and the new one is dropped. Logged channels leave made null and go
        // through the replacement below.
        const bool sameExpression = distanceChannel_ && result && made && calculatedDistance_
            && distanceChannel_->info()->script == result->info()->script;
        if (sameExpression) {
            result = distanceChannel_;
        } else {
            previous = distanceChannel_;
            distanceChannel_ = result;
            // Cursors still attached to the old calculated channel see the deleted mark and stop
            // using it.
            if (calculatedDistance_ && calculatedDistance_ != made)
                calculatedDistance_->markDeleted();
            calculatedDistance_ = made;
            rebuildIndex();
            // A copy of the list lets the notifications below run after the lock is released;
            // previous likewise keeps the replaced channel alive until they are done.
            channels = allChannels_;
            changed = true;
        }
    }
    if (result)
        result->validate();
    if (previous && changed)
        for (const LogChannelPtr& channel : channels)
            channel->onChannelChanged(previous.get());
    return result;
}

// --- the distance cursor

void DistanceCursor::attach(LogChannel* channel)
{
    first_.clear();
    second_.clear();
    first_.setChannel(channel);
    SampleCursor fresh(channel, 256);
    second_.swap(fresh);
    ChannelUnitConversion conversion(channel);
    conversion.update(UnitReference { "m", "distance" });
    first_.setGain(conversion.scale(), conversion.offset());
    second_.setGain(conversion.scale(), conversion.offset());
    first_.setInterpolationOverride(1);
    second_.setInterpolationOverride(1);
    channel_ = channel;
    counter_ = 0;
    defaultValue_ = vork::Number::fromDouble(1.0);
    limit_ = std::numeric_limits<std::int64_t>::max();
}

std::int64_t DistanceCursor::walk(double d, bool interpolate)
{
    if (!channel_ || channel_->isDeleted())
        return 0;
    SampleCursor& c = first_;
    // Repeated queries for the distance the cursor already stands on need no search.
    if (c.onData() && c.value().toDouble() == d)
        return c.time();
    const double gain = c.gain() == 0.0 ? 1.0 : c.gain();
    // The value index holds the channel's own units, so metres are converted back first: with gain
    // 1000 and offset 0, 2500 m looks up 2.5. A zero gain is replaced by 1 to avoid dividing by
    // zero.
    auto target = std::uint64_t(std::max<std::int64_t>(channel_->indexForValue((d - c.offset()) / gain), 0));
    // When moving forward, the current position can be a better start than the coarse index, so
    // the walk does not go back over samples already passed.
    if (c.onData() && d > c.value().toDouble() && target < c.index())
        target = c.index();
    if (!c.seekIndex(target))
        return 0;
    bool havePrevious = false;
    double previousValue = 0.0;
    std::int64_t previousTime = 0;
    std::int64_t last = c.time();
    while (c.onData()) {
        const double v = c.value().toDouble();
        const std::int64_t t = c.time();
        if (v == d)
            return t;
        if (v > d) {
            // No sample before this one has been seen, so there is nothing to interpolate from.
            if (!havePrevious)
                return t;
            if (!interpolate)
                return previousTime;
            // The previous value is below d and v above it, so the divisor is not zero. For 100 m
            // at time 1000 and 110 m at 1200, d = 105 gives 0.5 and time 1100; without
            // interpolation the answer is 1000.
            const double fraction = (d - previousValue) / (v - previousValue);
            return previousTime + std::int64_t(std::llround(fraction * double(t - previousTime)));
        }
        havePrevious = true;
        previousValue = v;
        previousTime = t;
        last = t;
        c.advance(1);
    }
    // The data ended below d, so the last sample's time is returned.
    return last;
}

std::int64_t DistanceCursor::timeAtDistance(double distance)
{
    return walk(distance, true);
}

std::int64_t DistanceCursor::timeBeforeDistance(double distance)
{
    return walk(distance, false);
}

vork::Number DistanceCursor::distanceAtTime(std::int64_t time)
{
    if (!channel_ || channel_->isDeleted())
        return vork::Number::fromDouble(0.0);
    if (second_.seekTime(time))
        return second_.valueAt(time);
    // Reached when the seek failed and left the cursor off the data; the last sample then stands
    // in.
    if (!second_.onData() && second_.seekLast())
        return second_.value();
    return defaultValue_;
}

void DistanceCursor::swap(DistanceCursor& other) noexcept
{
    first_.swap(other.first_);
    second_.swap(other.second_);
    channel_.swap(other.channel_);
    std::swap(flag_, other.flag_);
    std::swap(counter_, other.counter_);
    std::swap(defaultValue_, other.defaultValue_);
    std::swap(limit_, other.limit_);
}

} // namespace zdm
