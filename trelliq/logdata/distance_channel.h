// The distance channel of a data source: a logged distance channel, or a maths channel named
// "Calculated Distance" that integrates a speed channel or sums GPS position steps; its
// preparation, and the cursor that converts between time and distance along it.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "trelliq/logdata/sample_cursor.h"

namespace zdm {

/// The user's distance settings, handed in by the host.
struct DistanceSettings
{
    bool useDistanceChannel = false;
    std::vector<vork::String> distanceNames;
    bool useSpeed = false;
    std::vector<vork::String> speedNames;
    bool useGps = false;
    std::vector<vork::String> latitudeNames;
    std::vector<vork::String> longitudeNames;
    std::vector<vork::String> gpsValidNames;
    vork::String distanceUnit;
    vork::String defaultSpeedUnit;
    vork::String defaultGpsUnit;
};

/// integrate('N'[U][m/s]): the unit part left out when U is empty, the conversion when U is "m/s".
vork::String speedDistanceExpression(const vork::String& name, const vork::String& unit);
/// 'N'[U][rad]: the unit part left out when U is empty, the conversion when U is "rad".
vork::String coordinateTerm(const vork::String& name, const vork::String& unit);
/// integrate_sum(gps_haversine_delta(lon,lat,1000)), wrapped in if(prev('V'),...,0) with a validity
/// channel.
vork::String gpsDistanceExpression(
    const vork::String& longitudeTerm, const vork::String& latitudeTerm, const vork::String& validName);
/// The "Calculated Distance" maths definition of an expression, in metres.
LogChannelInfoPtr calculatedDistanceInfo(const vork::String& expression);
/// The unit text a distance expression uses for a channel: its unit's name when it has units, else
/// the fallback.
vork::String channelUnitText(const LogChannel& channel, const vork::String& fallback);

/// Marks the channel in use, computes its exact limits and gives it its value index.
void prepareDistanceChannel(LogChannel& channel);

/// Converts between time and distance along a distance channel (values in metres).
class DistanceCursor
{
public:
    DistanceCursor() = default;

    /// Both cursors over the channel, converting into metres, with linear interpolation.
    void attach(LogChannel* channel);
    /// The time at which the distance is reached, interpolated between the samples around it; 0
    /// without a channel.
    std::int64_t timeAtDistance(double distance);
    /// The time of the last sample before the distance is reached.
    std::int64_t timeBeforeDistance(double distance);
    /// The distance at a time; the last sample's past the end; the default value when nothing fits.
    vork::Number distanceAtTime(std::int64_t time);
    void swap(DistanceCursor& other) noexcept;

    LogChannel* channel() const { return channel_.get(); }

private:
    std::int64_t walk(double distance, bool interpolate);

    SampleCursor first_;
    SampleCursor second_;
    vork::RCPtr<LogChannel> channel_;
    bool flag_ = false;
    std::int64_t counter_ = 0;
    vork::Number defaultValue_;
    std::int64_t limit_ = std::numeric_limits<std::int64_t>::max();
};

} // namespace zdm
