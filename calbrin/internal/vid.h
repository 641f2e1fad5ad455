// Value id classes: how the store keeps a value of each 16-bit id.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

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

/// The class of every id below 14000, computed at compile time.
struct VidTable
{
    std::array<uint8_t, 14000> cls {};

    constexpr void set(std::initializer_list<int> ids, VidClass c)
    {
        for (int id : ids)
            cls[id] = c;
    }
    constexpr void range(int lo, int hi, VidClass c)
    {
        for (int id = lo; id <= hi; ++id)
            cls[id] = c;
    }

    constexpr VidTable()
    {
        range(1000, 1168, kReal);
        set({ 1113, 1120, 1123, 1130, 1132, 1136, 1164 }, kFlag);
        set({ 1008, 1009, 1010, 1014, 1017, 1050, 1057, 1058, 1062, 1068, 1069, 1070, 1071, 1072, 1074, 1082,
                1083, 1085, 1086, 1090, 1091, 1092, 1093, 1094, 1095, 1096, 1097, 1104, 1105, 1106, 1107,
                1110, 1111, 1112, 1116, 1117, 1125, 1138, 1139, 1141, 1142 },
            kInt8);
        range(6000, 7999, kInt8);
        set({ 1013, 1015, 1019, 1020, 1021, 1022, 1023, 1024, 1025, 1029, 1030, 1032, 1033, 1034, 1036, 1038,
                1040, 1041, 1042, 1043, 1044, 1048, 1049, 1051, 1052, 1053, 1054, 1055, 1059, 1060, 1061,
                1067, 1073, 1076, 1077, 1084, 1089, 1124, 1137 },
            kInt16);
        range(8000, 9999, kInt16);
        set({ 1018, 1065, 1066, 1075, 1108, 1109, 1131, 1133, 1134, 1143, 1144, 1145, 1147, 1156, 1157, 1162,
                1163, 1166, 1167, 1168 },
            kInt32);
        range(10000, 11999, kInt32);
        range(12000, 13999, kReal);
        set({ 1000, 1001 }, kDate);
        range(1500, 1999, kDate);
        set({ 1002, 1004, 1007, 1016, 1027, 1037, 1039, 1064, 1151, 1152, 1153, 1154, 1155, 1165 }, kText);
        range(2000, 3999, kText);
        set({ 1135 }, kLongText);
        range(4000, 5999, kLongText);
        set({ 1063 }, kRawData);
        set({ 1028 }, kThreeBytes);
        set({ 1003 }, kFiveBytes);
    }
};

inline constexpr VidTable kVidTable {};

/// Class of a value id (kNoVid for ids that are no value ids).
inline VidClass vidClass(uint32_t vid)
{
    return vid < 1000 || vid >= 14000 ? kNoVid : static_cast<VidClass>(kVidTable.cls[vid]);
}

/// Stored size of the fixed-size classes; 0 for texts, raw data and non-value ids.
constexpr uint32_t fixedSize(VidClass c)
{
    constexpr uint8_t kSizes[12] = { 0, 1, 1, 2, 4, 8, 8, 0, 0, 0, 3, 5 };
    return c < 12 ? kSizes[c] : 0;
}
/// How the stored length of the bytes after each 16-bit id is found: the fixed size itself (0 to 8), or
/// one of the codes below. One table lookup for the readers of packed values.
enum : uint8_t {
    kLengthRaw = 0x80, // VID_DATA: the size the item's VID_DATA_SIZE gave
    kLengthText = 0x81, // one length byte, then that many bytes
    kLengthLongText = 0x82, // two length bytes, then that many bytes
    kLengthRawSize = 0x83, // VID_DATA_SIZE: four bytes, the size of the raw data after it
    kLengthNoValue = 0xFF, // the end mark or a type id
};
struct LengthTable
{
    std::array<uint8_t, 65536> code {};
    constexpr LengthTable()
    {
        // Through plain pointers: the checked operator[] of a bounds-checking build takes the 64K
        // steps past clang's limit for a constant expression.
        uint8_t* out = code.data();
        const uint8_t* cls = kVidTable.cls.data();
        for (int id = 0; id < 65536; ++id) {
            if (id < 1000 || id > 13999) {
                out[id] = kLengthNoValue;
                continue;
            }
            VidClass c = static_cast<VidClass>(cls[id]);
            uint8_t length = static_cast<uint8_t>(fixedSize(c));
            if (c == kText)
                length = kLengthText;
            else if (c == kLongText)
                length = kLengthLongText;
            else if (c == kRawData)
                length = kLengthRaw;
            out[id] = length;
        }
        out[1066] = kLengthRawSize;
    }
};
inline constexpr LengthTable kLengthTable {};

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
