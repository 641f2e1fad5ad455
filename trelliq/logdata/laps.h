// Markers and laps of a log: the marker record, the immutable marker and lap sets a data source
// publishes, the marker order, lap and split times, and the lap holding a time.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "vork/base/string.h"
#include "vork/signals/refcount.h"

namespace zdm {

struct LogDataMarker
{
    std::int64_t group = 0;
    std::int64_t time = 0; ///< microseconds from the start of the log
    std::uint8_t kind = 0; ///< the source's lap marker kind selects the lap markers
    bool enabled = true; ///< disabled markers take part in nothing
    bool userFlag = false;
    bool split = false; ///< divides a lap, never ends one
    vork::String label;
    vork::String text1;
    vork::String text2;
    std::array<std::int64_t, 2> dateTime {}; ///< wall-clock date and time, two halves
    std::int64_t splitTime = 0; ///< computed: time since the last lap marker before it
    std::int64_t lapTime = 0; ///< computed: time since the previous lap marker
    std::int64_t value1 = 0;
    std::int64_t value2 = 0;
    std::array<std::uint8_t, 16> uuid {};
};

/// One published marker set; never changed after it is published.
class LogDataMarkerInfo : public vork::RCObject
{
public:
    std::vector<LogDataMarker> markers;
};

struct LogDataLap
{
    std::int64_t duration = 0;
    std::int64_t start = 0;
    std::int64_t end = 0;
    std::int64_t extra = 0;
    double value = 0.0;
    std::vector<std::int64_t> splits; ///< markers inside the lap that do not end it
    std::vector<std::pair<double, std::int64_t>> points; ///< (distance from the lap's start, time)

    /// Field by field; value and the points' distances compared as doubles.
    friend bool operator==(const LogDataLap&, const LogDataLap&) = default;
};

/// One published lap set; never changed after it is published.
class LogDataLapInfo : public vork::RCObject
{
public:
    std::vector<LogDataLap> laps;
    std::int64_t endTime = 0; ///< the log's end
    std::uint64_t generation = 0; ///< one more than the set it replaced

    /// Index -1: (0, end time); a lap: its start and end; anything else (0, 0). The smaller first.
    std::pair<std::int64_t, std::int64_t> lapRange(int index) const;
};

/// Ascending by time, group, kind, enabled, userFlag, split, date-time, label, text1, text2. Not
/// stable.
void sortMarkers(std::vector<LogDataMarker>& markers);
/// Split markers get the time since the last lap marker (0 before any), lap markers of the kind the
/// time since the previous one (0 for the first); disabled markers and other kinds keep 0.
void computeLapTimes(std::vector<LogDataMarker>& markers, std::uint8_t lapMarkerKind);
/// The last lap whose start is not after the time (0 before the first lap); -1 without laps or info.
std::int32_t lapIndexAtTime(const LogDataLapInfo* laps, std::int64_t time);

/// A counted reference that any thread may copy or replace at once.
template <class T> class AtomicRCRef
{
public:
    vork::RCPtr<T> load() const
    {
        std::lock_guard<std::mutex> guard(mutex_);
        return value_;
    }
    /// Stores the new reference and hands back the old one (released by the caller, outside).
    vork::RCPtr<T> exchange(vork::RCPtr<T> value)
    {
        std::lock_guard<std::mutex> guard(mutex_);
        value_.swap(value);
        return value;
    }

private:
    mutable std::mutex mutex_;
    vork::RCPtr<T> value_;
};

} // namespace zdm
