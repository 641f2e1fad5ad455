// Lap markers as a native log keeps them: the stored marker record, the beacon code bands, and the
// conversion from the data source's markers.
#pragma once

#include <cstdint>

#include "calbrin/calbrin.h"
#include "trelliq/logdata/laps.h"
#include "vork/base/string.h"
#include "vork/sys/uuid.h"

namespace zdm::stf {

/// One TID_LAPMARK item in memory.
struct StoredMarker
{
    std::uint16_t milliseconds = 0;
    std::uint8_t seconds = 0;
    std::uint8_t minutes = 0;
    std::uint8_t hours = 0;
    std::uint8_t day = 0;
    std::uint8_t month = 0;
    std::uint16_t year = 0;
    std::uint8_t beaconCode = 0;
    std::int32_t runTime = 0; ///< milliseconds into the log
    std::uint8_t enabled = 1;
    std::uint8_t visible = 1;
    std::uint8_t split = 0;
    vork::String name;
    vork::String longText;
    std::int32_t extendedType = -1; ///< none
    std::int32_t bookmark = -1;
    vork::Uuid identity;
};

/// Codes 5 to 35 give 32; a code within 5 above one of the band starts gives that start plus 2;
/// any other code is kept.
std::uint8_t normaliseBeaconCode(std::uint8_t code);

/// A stored record of a marker of the data source (run time, date and time of day, texts, flags).
/// A date outside the years 1400 to 9999 is stored as the nearest day of that range.
StoredMarker markerFromListEntry(const LogDataMarker& marker);

/// Writes the record into its TID_LAPMARK item; a record without a bookmark gets one of the item.
void writeMarker(StoreItem* item, StoredMarker& record);

} // namespace zdm::stf
