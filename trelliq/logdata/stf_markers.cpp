// Lap markers of a native log: loading, beacon codes, conversion and writing back.
#include "trelliq/logdata/stf_markers.h"

#include <algorithm>
#include <map>

#include "trelliq/logdata/log_time_span.h"
#include "trelliq/logdata/stf_file.h"
#include "setupvocab/vocabulary.h"
#include "vork/value/datetime.h"

namespace zdm::stf {

namespace {

// Day numbers of 1400-01-01 and 9999-12-31, the days the calendar conversion holds.
constexpr std::int64_t kFirstDay = 2232400;
constexpr std::int64_t kLastDay = 5373484;

template <class T> void readInto(StoreItem* item, std::uint32_t vid, T& field)
{
    if (auto value = readFixed<T>(item, vid))
        field = *value;
}

} // namespace

std::uint8_t normaliseBeaconCode(std::uint8_t code)
{
    if (code >= 5 && code <= 35)
        return 32;
    static const std::uint8_t bandStarts[] = { 40, 47, 54, 62, 69, 76, 84, 92, 99, 106, 114, 121, 128, 136, 143,
        150, 158, 165, 172, 180, 187, 195, 202, 210, 217, 224, 231 };
    for (std::uint8_t start : bandStarts)
        if (code >= start && code <= start + 5)
            return static_cast<std::uint8_t>(start + 2);
    return code;
}

StoredMarker markerFromListEntry(const LogDataMarker& marker)
{
    StoredMarker r;
    r.runTime = static_cast<std::int32_t>(marker.time / 1000);
    r.beaconCode = marker.kind;
    r.extendedType = static_cast<std::int32_t>(marker.group);
    r.enabled = marker.enabled ? 1 : 0;
    r.visible = marker.userFlag ? 1 : 0;
    r.split = marker.split ? 1 : 0;
    r.name = marker.text1;
    r.longText = marker.text2;
    const LogTimeSpan time(marker.dateTime[1] / 1000);
    r.hours = static_cast<std::uint8_t>(time.hours);
    r.minutes = static_cast<std::uint8_t>(time.minutes);
    r.seconds = static_cast<std::uint8_t>(time.seconds);
    r.milliseconds = static_cast<std::uint16_t>(time.milliseconds);
    // An unset date stands for 1 January 2000; one the calendar cannot hold is brought into its
    // range rather than losing the marker.
    std::int64_t day = marker.dateTime[0];
    if (day != 0)
        day = std::clamp(day, kFirstDay, kLastDay);
    const vork::DateTime date(day, 0);
    r.year = static_cast<std::uint16_t>(date.year());
    r.month = static_cast<std::uint8_t>(date.month());
    r.day = static_cast<std::uint8_t>(date.day());
    return r;
}

void writeMarker(StoreItem* item, StoredMarker& r)
{
    if (r.bookmark < 0)
        r.bookmark = CBX_createBookmark(item);
    writeFixed<std::uint16_t>(item, VID_YEAR, r.year);
    writeFixed<std::uint8_t>(item, VID_MONTH, r.month);
    writeFixed<std::uint8_t>(item, VID_DAYS, r.day);
    writeFixed<std::uint8_t>(item, VID_HOURS, r.hours);
    writeFixed<std::uint8_t>(item, VID_MINUTES, r.minutes);
    writeFixed<std::uint8_t>(item, VID_SECONDS, r.seconds);
    writeFixed<std::uint16_t>(item, VID_MILLISECS, r.milliseconds);
    if (r.extendedType >= 0)
        writeFixed<std::uint8_t>(item, VID_MARKER_TYPE_EX, static_cast<std::uint8_t>(r.extendedType));
    else
        CBX_deleteValue(item, VID_MARKER_TYPE_EX);
    writeFixed<std::uint8_t>(item, VID_LMCODE, r.beaconCode);
    writeFixed<std::int32_t>(item, VID_RUNTIME, r.runTime);
    writeFixed<std::uint8_t>(item, VID_ENABLED, r.enabled);
    writeFixed<std::uint8_t>(item, VID_VISIBLE, r.visible);
    writeFixed<std::uint8_t>(item, VID_LT_LAP, r.split);
    writeTextOrDelete(item, VID_NAME, r.name);
    writeTextOrDelete(item, VID_LONG_VARSTR, r.longText);
}

void File::loadMarkers()
{
    markers.clear();
    lapStartBeacon = logItem ? readFixedOr<std::uint8_t>(logItem, VID_LAP_START_BEACON, 0) : 0;
    const std::uint32_t count = logItem ? CBX_getItemCount(logItem, TID_LAPMARK) : 0;
    markers.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        StoreItem* item = CBX_getItem(logItem, TID_LAPMARK, i);
        StoredMarker r;
        r.identity = vork::Uuid(true);
        r.bookmark = CBX_createBookmark(item);
        readInto(item, VID_MILLISECS, r.milliseconds);
        readInto(item, VID_SECONDS, r.seconds);
        readInto(item, VID_MINUTES, r.minutes);
        readInto(item, VID_HOURS, r.hours);
        readInto(item, VID_DAYS, r.day);
        readInto(item, VID_MONTH, r.month);
        readInto(item, VID_YEAR, r.year);
        readInto(item, VID_LMCODE, r.beaconCode);
        readInto(item, VID_RUNTIME, r.runTime);
        r.enabled = r.beaconCode <= 2 ? 0 : 1;
        readInto(item, VID_ENABLED, r.enabled);
        readInto(item, VID_VISIBLE, r.visible);
        readInto(item, VID_LT_LAP, r.split);
        r.name = readText(item, VID_NAME);
        r.longText = readText(item, VID_LONG_VARSTR);
        if (auto type = readFixed<std::uint8_t>(item, VID_MARKER_TYPE_EX))
            r.extendedType = *type;
        if (r.extendedType < 0 || r.extendedType == 255)
            r.beaconCode = normaliseBeaconCode(r.beaconCode);
        markers.push_back(std::move(r));
    }
    std::stable_sort(markers.begin(), markers.end(),
        [](const StoredMarker& a, const StoredMarker& b) { return a.runTime < b.runTime; });
    if (lapStartBeacon == 0) {
        lapStartBeacon = 32;
        for (const StoredMarker& r : markers) {
            if (r.beaconCode > 2 && (r.extendedType == -1 || r.extendedType == 255)) {
                lapStartBeacon = r.beaconCode;
                break;
            }
        }
    }
}

void File::storeMarkers(const std::vector<LogDataMarker>& list, std::uint8_t beacon)
{
    sessionOrNewLog();
    if (logItem == nullptr) {
        const std::uint32_t count = CBX_getItemCount(CBX_getRoot(session()), modelCode);
        CBX_appendItems(CBX_getRoot(session()), modelCode, 1);
        logItem = CBX_getItem(CBX_getRoot(session()), modelCode, count);
        if (logItem == nullptr)
            return;
    }
    lapStartBeacon = beacon;
    writeFixed<std::uint8_t>(logItem, VID_LAP_START_BEACON, beacon);

    std::map<vork::Uuid, StoredMarker> index;
    for (StoredMarker& r : markers)
        index.emplace(r.identity, std::move(r));
    markers.clear();
    markers.reserve(list.size());

    const auto appendItem = [this]() {
        const std::uint32_t count = CBX_getItemCount(logItem, TID_LAPMARK);
        CBX_appendItems(logItem, TID_LAPMARK, 1);
        return CBX_getItem(logItem, TID_LAPMARK, count);
    };
    for (const LogDataMarker& marker : list) {
        const vork::Uuid id(marker.uuid);
        StoredMarker r = markerFromListEntry(marker);
        StoreItem* item = nullptr;
        auto found = index.find(id);
        if (found != index.end()) {
            r.identity = found->second.identity;
            r.bookmark = found->second.bookmark;
            if (r.bookmark >= 0)
                item = CBX_getBookmark(session(), r.bookmark);
            if (item == nullptr)
                r.bookmark = -1;
            index.erase(found);
        } else {
            r.identity = vork::Uuid(true);
        }
        if (item == nullptr)
            item = appendItem();
        if (item == nullptr)
            continue;
        writeMarker(item, r);
        markers.push_back(std::move(r));
    }
    for (const auto& [id, r] : index) {
        if (r.bookmark < 0)
            continue;
        StoreItem* item = CBX_getBookmark(session(), r.bookmark);
        if (item != nullptr && CBX_getParent(item) != nullptr)
            CBX_deleteItem(item);
    }
}

} // namespace zdm::stf
