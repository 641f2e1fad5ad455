// Value id classes: how the store keeps a value of each 16-bit id.
#pragma once

#include <cstdint>

namespace calbrin {

enum VidClass : uint8_t {
    kNoVid = 0,
    kFlag = 1,
    kInt8 = 2,
    kInt16 = 3,
    kInt32 = 4,
    kReal = 5,
    kDate = 6,
    kText = 7,
    kLongText = 8,
    kRawData = 9,
    kThreeBytes = 10,
    kFiveBytes = 11,
};

/// Class of a value id (kNoVid for ids that are no value ids).
VidClass vidClass(uint32_t vid);
/// Stored size of the fixed-size classes; 0 for texts, raw data and non-value ids.
uint32_t fixedSize(VidClass c);
/// Length prefix of the text classes (1 or 2), 0 otherwise.
inline uint32_t prefixSize(VidClass c)
{
    return c == kText ? 1 : c == kLongText ? 2 : 0;
}
/// True for ids the file reads as value ids (1000 to 13999).
inline bool isValueIdRange(uint32_t id)
{
    return id >= 1000 && id <= 13999;
}
/// True for ids that can name a child group.
inline bool isTypeId(uint32_t id)
{
    return id != 0 && id <= 0xFFFF && !isValueIdRange(id);
}

} // namespace calbrin
