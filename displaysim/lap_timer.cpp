// LapTimer: triggers and line crossings, laps, splits and predictions, and the best lap in FRAM.
#include "displaysim/lap_timer.h"

#include "displaysim/leds.h"
#include "displaysim/log_recorder.h"
#include "displaysim/plugin.h"
#include "displaysim/singletons.h"
#include "displaysim/store.h"
#include "displaysim/system_clock.h"

#include <algorithm>
#include <cmath>

namespace displaysim {

namespace {

constexpr std::uint8_t kLapMarker = 0x20;
constexpr double kDegree = 3.14159265358979323846 / 180.0;
// While this bit of input port 0 reads set, positionSample() discards a pending line instead of
// setting it.
constexpr std::uint32_t kLapSwitch = 1u << 24;

std::int32_t systemTime()
{
    const SystemClock* clock = fw().clock;
    return clock ? static_cast<std::int32_t>(clock->nowMs) : 0;
}

void markLap(std::int32_t t)
{
    if (LogRecorder* recorder = fw().logRecorder.get())
        recorder->setMarker(kLapMarker, static_cast<std::uint32_t>(t));
}

} // namespace

// Haversine formula, with (1 - cos) / 2 in place of the squared sine of the half angle; 12742000 m
// is twice the mean earth radius. The clamp to 0..1 keeps rounding from pushing the arcsine out of
// its domain.
double greatCircleMetres(double lat1, double lon1, double lat2, double lon2)
{
    lat1 *= kDegree;
    lon1 *= kDegree;
    lat2 *= kDegree;
    lon2 *= kDegree;
    const double h = std::cos(lat1) * std::cos(lat2) * (1.0 - std::cos(lon2 - lon1)) / 2.0
        + (1.0 - std::cos(lat2 - lat1)) / 2.0;
    return 12742000.0 * std::asin(std::sqrt(std::max(0.0, std::min(1.0, h))));
}

// FRAM holds only the line's centre and heading, so setLine() works out its ends again. Without
// the mark, empty values are written but the mark is not, so later starts take the same branch
// until a best lap or a line is stored.
LapTimer::LapTimer()
{
    if (framReadU32(LapFramMark) == kMark) {
        setLine(framReadDouble(LapFramLineLon), framReadDouble(LapFramLineLat), framReadDouble(LapFramLineHeading));
        lineValid = true;
        bestLapMs = static_cast<std::int32_t>(framReadU32(LapFramBest));
        const auto stored = static_cast<std::int32_t>(framReadU32(LapFramSplitCount));
        // Keeps the loop inside the arrays: a stored 600 is read as 499, -5 as 0. The best splits
        // also stand in for the last lap's, so deltaToLast has something to compare with after a
        // restart.
        bestSplitCount = lastSplitCount = stored < 0 ? 0 : (stored > kSplits - 1 ? kSplits - 1 : stored);
        for (int i = 0; i < bestSplitCount; ++i)
            bestSplits[static_cast<std::size_t>(i)] = lastSplits[static_cast<std::size_t>(i)]
                = static_cast<std::int32_t>(framReadU32(LapFramSplits + 4u * static_cast<std::uint32_t>(i)));
    } else {
        saveBest();
        framWriteDouble(LapFramLineLat, 0.0);
        framWriteDouble(LapFramLineLon, 0.0);
        framWriteDouble(LapFramLineHeading, 0.0);
    }
}

// Writes only the splits in use; entries beyond the count may stem from an earlier best. An unset
// best of -1 is stored as 0xFFFFFFFF and reads back as -1. The mark is not written here.
void LapTimer::saveBest()
{
    framWriteU32(LapFramBest, static_cast<std::uint32_t>(bestLapMs));
    framWriteU32(LapFramSplitCount, static_cast<std::uint32_t>(bestSplitCount));
    for (int i = 0; i < bestSplitCount && i < kSplits; ++i)
        framWriteU32(LapFramSplits + 4u * static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(bestSplits[static_cast<std::size_t>(i)]));
}

void LapTimer::trigger()
{
    const std::int32_t now = systemTime();
    // In this mode a trigger ends no lap; it notes the last position as a candidate line, which
    // positionSample() later sets or drops.
    if (mode == 3) {
        if (positionValid) {
            pendingLon = lastLon;
            pendingLat = lastLat;
            pendingHeading = lastHeading;
            pendingMs = now;
            linePending = true;
        }
        return;
    }
    if (triggerFilter == 0) {
        lap(now);
        return;
    }
    // With the filter on, a lap needs three triggers within less than 7 ms of the first: 100, 102,
    // 105 ends a lap at 105, while 100, 102, 107 starts counting anew at 107.
    if (triggerCount == 0 || now - firstTriggerMs >= 7) {
        triggerCount = 1;
        firstTriggerMs = now;
        return;
    }
    if (++triggerCount >= 3) {
        lap(now);
        triggerCount = 0;
    }
}

void LapTimer::startFirstLap(std::int32_t t)
{
    lastTriggerMs = t;
    lapStartMs = t;
    splitIndex = 0;
    distance = 0.0;
    deltaToBest = 0;
    deltaToLast = 0;
    markLap(t);
}

void LapTimer::lap(std::int32_t t)
{
    // The gap runs from the last accepted trigger, as ignored ones leave lastTriggerMs alone:
    // after 10000, 13000 is dropped and 13001 counts. The 64-bit sum cannot overflow.
    if (static_cast<std::int64_t>(t) <= static_cast<std::int64_t>(lastTriggerMs) + kMinLap)
        return;
    const std::int32_t previous = lapStartMs;
    if (previous == -1) {
        startFirstLap(t);
        return;
    }
    lastTriggerMs = t;
    lapStartMs = t;
    const std::int32_t lapMs = t - previous;
    lastLapAvgSpeed = lapAvgSpeed;
    lastMinusPrevMs = lapMs - lastLapMs;
    lastLapMs = lapMs;
    // Must come before the best is replaced, so a record lap gives a negative figure: 61500
    // against 62000 is -500.
    lastMinusBestMs = lapMs - bestLapMs;
    ++lapCount;
    lapAvgSpeed = 0.0;
    speedSamples = 0;
    if (bestLapMs == -1 || lapMs < bestLapMs) {
        bestLapMs = lapMs;
        bestLapNumber = lapCount;
        bestLapAvgSpeed = lastLapAvgSpeed;
        lastSplits = splits;
        bestSplits = splits;
        lastSplitCount = bestSplitCount = splitIndex;
        splitIndex = 0;
        distance = 0.0;
        saveBest();
        framWriteU32(LapFramMark, kMark);
    } else {
        lastSplits = splits;
        lastSplitCount = splitIndex;
        distance = 0.0;
        splitIndex = 0;
    }
    markLap(t);
}

void LapTimer::speedSample(double v, std::int32_t t)
{
    if (lapStartMs >= 0) {
        if (speedSamples == 0) {
            lapAvgSpeed = v;
            speedSamples = 1;
        } else if (speedSamples > 0xFFFFF) {
            // The sample count stops at 1048576, and from then on each sample has this fixed
            // weight. Below that it is a plain running mean: 100, 110, 120 gives 100, 105, 110.
            lapAvgSpeed += (v - lapAvgSpeed) / 1048576.0;
        } else {
            lapAvgSpeed += (v - lapAvgSpeed) / (speedSamples + 1);
            ++speedSamples;
        }
    }
    if (lastSpeedMs >= 0 && lapStartMs >= 0) {
        // Speed times elapsed time: 100 ms at 180 km/h adds 5 m.
        distance += static_cast<double>(t - lastSpeedMs) * (v / 3.6) / 1000.0;
        // Split 0 falls due past 50 m, split 1 past 100 m, and one sample records at most one.
        // Both deltas hold their value until the next split that has a counterpart.
        if (splitIndex < kSplits && distance > splitIndex * 50.0 + 50.0) {
            const std::int32_t split = t - lapStartMs;
            splits[static_cast<std::size_t>(splitIndex)] = split;
            if (splitIndex < lastSplitCount)
                deltaToLast = split - lastSplits[static_cast<std::size_t>(splitIndex)];
            if (splitIndex < bestSplitCount)
                deltaToBest = split - bestSplits[static_cast<std::size_t>(splitIndex)];
            ++splitIndex;
        }
    }
    // Kept up to date without a running lap too, or the first sample of a lap would count the
    // whole wait before it as distance.
    lastSpeedMs = t;
}

void LapTimer::positionSample(double lon, double lat, double heading, std::int32_t t)
{
    if (mode == 3) {
        const bool moved = lon != lastLon || lat != lastLat;
        // Smallest angle between the two headings, across north as well: 350 and 10 give 20.
        // Crossing the line against its direction therefore ends no lap.
        const double off = 180.0 - std::fabs(std::fabs(lineHeading - heading) - 180.0);
        if (lineValid && positionValid && moved && off < 90.0) {
            const double dLon = lon - lastLon, dLat = lat - lastLat;
            const double hLon = lineBLon - lineALon, hLat = lineBLat - lineALat;
            const double denominator = hLon * dLat - hLat * dLon;
            if (denominator != 0.0) {
                const double wLon = lineALon - lastLon, wLat = lineALat - lastLat;
                // u is the crossing's place on the step between the two positions, along its place
                // on the line; both must lie in 0..1. A zero denominator means the two run
                // parallel.
                const double u = (hLon * wLat - hLat * wLon) / denominator;
                const double along = (dLon * wLat - dLat * wLon) / denominator;
                if (u >= 0.0 && u <= 1.0 && along >= 0.0 && along <= 1.0) {
                    const double crossLon = lastLon + u * dLon, crossLat = lastLat + u * dLat;
                    const double whole = greatCircleMetres(lastLat, lastLon, lat, lon);
                    const double part = greatCircleMetres(lastLat, lastLon, crossLat, crossLon);
                    const double fraction = whole > 0.0 ? part / whole : u;
                    // Interpolates the crossing time: 40 % of the way between samples at 60000 and
                    // 60100 gives 60040.
                    lap(lastPosMs + static_cast<std::int32_t>(static_cast<double>(t - lastPosMs) * fraction));
                }
            }
        }
        // Comes after the crossing test, so a new line is not tried against the step that sets it.
        if (linePending) {
            if (simulatedInputs().ports[0] & kLapSwitch)
                linePending = false;
            else if (t - pendingMs > 500)
                setLineFromPending();
        }
    }
    lastLon = lon;
    lastLat = lat;
    lastHeading = heading;
    lastPosMs = t;
    positionValid = true;
}

void LapTimer::setLine(double lon, double lat, double heading)
{
    lineLon = lon;
    lineLat = lat;
    lineHeading = heading;
    const double w = trackWidth;
    // A degree of longitude shrinks with the cosine of the latitude, so the same width in metres
    // spans more degrees away from the equator.
    const double dLon = w / (std::cos(lat * kDegree) * 111194.92665907778);
    const double dLat = w / 111200.0;
    if (heading == 0.0 || heading == 180.0 || heading == 360.0) {
        lineALon = lon - dLon / 2;
        lineALat = lat;
        lineBLon = lon + dLon / 2;
        lineBLat = lat;
    } else if (heading == 90.0 || heading == 270.0) {
        lineALon = lon;
        lineALat = lat - dLat / 2;
        lineBLon = lon;
        lineBLat = lat + dLat / 2;
    } else {
        const double c = std::cos(heading * kDegree), s = std::sin(heading * kDegree);
        lineALon = lon - c * dLon;
        lineALat = lat + s * dLat;
        lineBLon = lon + c * dLon;
        lineBLat = lat - s * dLat;
    }
}

void LapTimer::setLineFromPending()
{
    // Times and splits measured from the old line no longer compare, so they go first; resetAll()
    // leaves the line and the pending values alone.
    resetAll();
    setLine(pendingLon, pendingLat, pendingHeading);
    lineValid = true;
    linePending = false;
    // The first lap starts at the trigger, not at this later sample.
    if (pendingMs > kMinLap)
        startFirstLap(pendingMs);
    if (LedBank* leds = fw().leds.get())
        leds->startBlink(0, static_cast<std::uint32_t>(systemTime()));
    framWriteDouble(LapFramLineLat, lineLat);
    framWriteDouble(LapFramLineLon, lineLon);
    framWriteDouble(LapFramLineHeading, lineHeading);
    framWriteU32(LapFramMark, kMark);
}

void LapTimer::resetLaps()
{
    // With lapStartMs at -1 the next lap() starts a first lap instead of ending one.
    lapCount = 0;
    bestLapNumber = 0;
    lastTriggerMs = 0;
    lastLapMs = -1;
    lapStartMs = -1;
    lastMinusPrevMs = 0;
    lastMinusBestMs = 0;
    furtherLapNumber = 0;
    speedSamples = 0;
    lapAvgSpeed = lastLapAvgSpeed = bestLapAvgSpeed = 0.0;
}

void LapTimer::resetAll()
{
    resetLaps();
    bestLapMs = -1;
    furtherLapMs = 0;
    splitIndex = lastSplitCount = bestSplitCount = 0;
    splits.fill(0);
    lastSplits.fill(0);
    bestSplits.fill(0);
    deltaToBest = deltaToLast = 0;
    distance = 0.0;
    lastSpeedMs = -1;
    // Runs after the fields are cleared, so the best lap is erased in FRAM too.
    saveBest();
}

TimeValue LapTimer::toTimeValue(std::int32_t ms)
{
    // Unsigned negation also handles the smallest int32. For -83450 the result is 1 minute, 23
    // seconds, 45 hundredths and hours 0x80.
    const std::uint32_t m = ms < 0 ? 0u - static_cast<std::uint32_t>(ms) : static_cast<std::uint32_t>(ms);
    TimeValue t;
    t.hundredths = static_cast<std::uint8_t>((m / 10) % 100);
    t.seconds = static_cast<std::uint8_t>((m / 1000) % 60);
    t.minutes = static_cast<std::uint8_t>((m / 60000) % 60);
    t.hours = static_cast<std::uint8_t>(((m / 3600000) & 0x7F) | (ms < 0 ? 0x80 : 0));
    t.thousandths = 0;
    return t;
}

std::int32_t LapTimer::figureMs(int figure, std::uint32_t now) const
{
    switch (figure) {
    case 0:
        return lastLapMs < 0 ? 0 : lastLapMs;
    case 1:
        return bestLapMs < 0 ? 0 : bestLapMs;
    case 2: {
        if (lapStartMs < 0)
            return 0;
        const std::int32_t running = static_cast<std::int32_t>(now) - lapStartMs;
        // For the first 3 s of a lap the finished lap's time stays on show.
        return running < kMinLap && lastLapMs >= 0 ? lastLapMs : running;
    }
    case 3:
        return furtherLapMs;
    case 4:
        return lastMinusBestMs;
    case 5:
        return lastMinusPrevMs;
    case 7:
        return deltaToBest;
    case 8:
        // Predicted lap time: a best of 62000 with a delta of 200 gives 62200.
        return bestLapMs < 0 ? 0 : bestLapMs + deltaToBest;
    case 9:
        return deltaToLast;
    default:
        return 0;
    }
}

double LapTimer::figureNumber(int figure) const
{
    switch (figure) {
    case 0:
        return lapCount;
    case 1:
        return bestLapNumber;
    case 2:
        return lapStartMs < 0 ? 0 : lapCount + 1;
    case 3:
        return furtherLapNumber;
    case 10:
        return lastLapAvgSpeed;
    case 11:
        return bestLapAvgSpeed;
    default:
        return 0;
    }
}

} // namespace displaysim
