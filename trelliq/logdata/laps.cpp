// Marker order, lap and split times, lap ranges and the lap holding a time.
#include "trelliq/logdata/laps.h"

#include <algorithm>
#include <tuple>

namespace zdm {

// Fills in lap and split times on a marker list in place, and reads ranges and indexes from a lap
// set without changing it. The time computation walks the markers in list order, so sortMarkers,
// or an equal ordering by time, has to come first. The lap search likewise relies on laps in
// ascending order of start.
std::pair<std::int64_t, std::int64_t> LogDataLapInfo::lapRange(int index) const
{
    std::int64_t a = 0;
    std::int64_t b = 0;
    if (index == -1) {
        b = endTime;
    } else if (index >= 0 && std::size_t(index) < laps.size()) {
        a = laps[std::size_t(index)].start;
        b = laps[std::size_t(index)].end;
    }
    return { std::min(a, b), std::max(a, b) };
}

void sortMarkers(std::vector<LogDataMarker>& markers)
{
    std::sort(markers.begin(), markers.end(), [](const LogDataMarker& a, const LogDataMarker& b) {
        const auto key = [](const LogDataMarker& m) {
            return std::tie(
                m.time, m.group, m.kind, m.enabled, m.userFlag, m.split, m.dateTime[0], m.dateTime[1]);
        };
        if (key(a) != key(b))
            return key(a) < key(b);
        if (const int c = a.label.compare(b.label); c != 0)
            return c < 0;
        if (const int c = a.text1.compare(b.text1); c != 0)
            return c < 0;
        return a.text2.compare(b.text2) < 0;
    });
}

void computeLapTimes(std::vector<LogDataMarker>& markers, std::uint8_t lapMarkerKind)
{
    bool seen = false;
    std::int64_t last = 0;
    for (LogDataMarker& m : markers) {
        m.splitTime = 0;
        m.lapTime = 0;
    }
    for (LogDataMarker& m : markers) {
        if (!m.enabled)
            continue;
        // With lap markers at 10 and 70 and a split marker at 40, the split gets 30 and the lap
        // times are 0 and 60. A split leaves last alone, even when it is of the lap kind.
        if (m.split) {
            m.splitTime = seen ? m.time - last : 0;
        } else if (m.kind == lapMarkerKind) {
            m.lapTime = seen ? m.time - last : 0;
            last = m.time;
            seen = true;
        }
    }
}

std::int32_t lapIndexAtTime(const LogDataLapInfo* info, std::int64_t time)
{
    if (!info || info->laps.empty())
        return -1;
    const auto& laps = info->laps;
    const auto after = std::upper_bound(
        laps.begin(), laps.end(), time, [](std::int64_t t, const LogDataLap& lap) { return t < lap.start; });
    if (after == laps.begin())
        return 0;
    // With lap starts 0, 100 and 200, time 150 stops the search at the third lap and gives 1; so
    // does time 100.
    return std::int32_t(after - laps.begin() - 1);
}

} // namespace zdm
