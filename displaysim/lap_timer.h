// LapTimer: laps ended by a trigger (beacon input or button) or, in GPS mode, by crossing a start and
// finish line set by a trigger at the line. Keeps the last, best and current lap, lap-to-lap
// differences, average speeds and split times every 50 m, from which it predicts the difference to
// the best and the last lap. The best lap, its splits and the line survive restarts in FRAM.
#pragma once

#include "displaysim/time_value.h"

#include <array>
#include <cstdint>

namespace displaysim {

/// FRAM addresses of the lap timer.
enum LapFram : std::uint32_t {
    LapFramLineLat = 1180,
    LapFramLineLon = 1188,
    LapFramLineHeading = 1196,
    LapFramBest = 1204,
    LapFramSplits = 1208,
    LapFramSplitCount = 3208,
    LapFramMark = 3212,
};

class LapTimer
{
public:
    static constexpr int kSplits = 500;
    static constexpr std::uint32_t kMark = 0x4C544F4B;
    static constexpr std::int32_t kMinLap = 3000;

    /// Reads the best lap and the line from FRAM when they are marked valid, else stores the empty ones.
    LapTimer();

    /// The lap input.
    void trigger();
    /// A lap end at timeMs.
    void lap(std::int32_t timeMs);
    void positionSample(double longitude, double latitude, double heading, std::int32_t timeMs);
    /// Speed in km/h.
    void speedSample(double speedKmh, std::int32_t timeMs);
    /// Every lap value back to its start, the best lap included.
    void resetAll();
    /// The laps, keeping the best lap and the splits.
    void resetLaps();

    /// A duration as a time value; negative ones set bit 7 of the hours.
    static TimeValue toTimeValue(std::int32_t ms);
    /// Figures 0-9 as a time in ms; the number that goes with them.
    std::int32_t figureMs(int figure, std::uint32_t now) const;
    double figureNumber(int figure) const;

    std::int32_t lapCount = 0;
    std::int32_t bestLapNumber = 0;
    std::int32_t lastLapMs = -1;
    std::int32_t bestLapMs = -1;
    std::int32_t lastMinusPrevMs = 0;
    std::int32_t lastMinusBestMs = 0;
    std::int32_t lapStartMs = -1;
    std::int32_t lastTriggerMs = 0;
    std::int32_t furtherLapNumber = 0;
    std::int32_t furtherLapMs = 0;
    std::uint8_t triggerFilter = 0;
    std::int32_t triggerCount = 0;
    std::int32_t firstTriggerMs = 0;
    std::uint8_t mode = 0;
    std::int32_t trackWidth = 10;
    double lapAvgSpeed = 0.0;
    double lastLapAvgSpeed = 0.0;
    double bestLapAvgSpeed = 0.0;
    double lastLon = 0.0;
    double lastLat = 0.0;
    double lastHeading = 0.0;
    std::int32_t lastPosMs = 0;
    std::int32_t speedSamples = 0;
    double lineLon = 0.0;
    double lineLat = 0.0;
    double lineHeading = 0.0;
    double lineALon = 0.0;
    double lineALat = 0.0;
    double lineBLon = 0.0;
    double lineBLat = 0.0;
    bool positionValid = false;
    bool lineValid = false;
    double distance = 0.0;
    std::int32_t lastSpeedMs = -1;
    std::int32_t splitIndex = 0;
    std::int32_t lastSplitCount = 0;
    std::int32_t bestSplitCount = 0;
    std::int32_t deltaToLast = 0;
    std::int32_t deltaToBest = 0;
    std::array<std::int32_t, kSplits> splits {};
    std::array<std::int32_t, kSplits> lastSplits {};
    std::array<std::int32_t, kSplits> bestSplits {};
    double pendingLon = 0.0;
    double pendingLat = 0.0;
    double pendingHeading = 0.0;
    std::int32_t pendingMs = 0;
    bool linePending = false;

private:
    void saveBest();
    void setLine(double lon, double lat, double heading);
    void setLineFromPending();
    void startFirstLap(std::int32_t t);
};

/// Great-circle distance in metres of two positions in degrees.
double greatCircleMetres(double lat1, double lon1, double lat2, double lon2);

} // namespace displaysim
