// The setup image's value sizes and the check of an image's structure.
#include "setupvocab/setup_image.h"

#include "setupvocab/vocabulary.h"

#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace setup_image {

namespace {

// The messages in walkValues spell these two tags out as 1066 and 1063, so a change here has to be
// carried over there.
constexpr std::uint16_t kRawLengthTag = VID_DATA_SIZE;
constexpr std::uint16_t kRawBlockTag = VID_DATA;
constexpr std::size_t kLongestNonImage = 14;
// The 32-bit length at byte 16 counts from kFirstEntry, not from the start of the file: a length
// of 100 puts the end of the records at byte 120.
constexpr std::uint64_t kLengthField = 16;
constexpr std::uint64_t kFirstEntry = 20;

bool inRange(std::uint16_t tag, std::uint16_t first, std::uint16_t last) { return tag >= first && tag <= last; }

} // namespace

// Sorts the tag by single ids and bands first, so that only 1000 to 1164 reach the switch. The ids
// with a length prefix or a raw size must be taken before it, since 1064 or 1135 would otherwise
// fall to its two-byte default.
ValueSize readerValueSize(std::uint16_t tag)
{
    using K = ValueSizeKind;
    const auto fixed = [](std::uint32_t size) { return ValueSize { K::Fixed, size }; };
    // The size value is itself four bytes wide and is stepped over like a fixed one; its own kind
    // tells the walker to remember what it holds for the block that follows.
    if (tag == kRawLengthTag)
        return { K::RawLength, 4 };
    if (tag == kRawBlockTag)
        return { K::RawBlock, 0 };
    if (tag == 1002 || tag == 1004 || tag == 1007 || tag == 1016 || tag == 1027 || tag == 1037 || tag == 1039
        || tag == 1064 || inRange(tag, 2000, 3999))
        return { K::Prefix8, 0 };
    if (tag == 1135 || inRange(tag, 4002, 5999))
        return { K::Prefix16, 0 };
    if (tag < 1000 || inRange(tag, 1500, 1999) || inRange(tag, 8000, 9999) || tag > 13998)
        return fixed(2);
    if (inRange(tag, 6000, 7999))
        return fixed(1);
    if (inRange(tag, 10000, 11999) || inRange(tag, 4000, 4001))
        return fixed(4);
    if (inRange(tag, 12000, 13998))
        return fixed(8);
    if (inRange(tag, 1165, 1499))
        return fixed(2);
    switch (tag) {
    case 1000:
    case 1001:
        return fixed(0);
    case 1003:
        return fixed(5);
    case 1028:
        return fixed(3);
    case 1018:
    case 1065:
    case 1075:
    case 1143:
    case 1144:
    case 1145:
    case 1147:
        return fixed(4);
    case 1005:
    case 1006:
    case 1011:
    case 1012:
    case 1026:
    case 1031:
    case 1035:
    case 1045:
    case 1046:
    case 1047:
    case 1056:
    case 1078:
    case 1079:
    case 1080:
    case 1081:
    case 1087:
    case 1088:
    case 1100:
    case 1101:
    case 1102:
    case 1103:
    case 1140:
    case 1146:
    case 1148:
    case 1149:
    case 1150:
    case 1158:
    case 1159:
    case 1160:
    case 1161:
        return fixed(8);
    case 1008:
    case 1009:
    case 1010:
    case 1014:
    case 1017:
    case 1050:
    case 1057:
    case 1058:
    case 1062:
    case 1068:
    case 1069:
    case 1070:
    case 1071:
    case 1072:
    case 1074:
    case 1082:
    case 1083:
    case 1085:
    case 1086:
    case 1090:
    case 1091:
    case 1092:
    case 1095:
    case 1096:
    case 1097:
    case 1104:
    case 1105:
    case 1106:
    case 1107:
    case 1117:
    case 1125:
    case 1136:
    case 1138:
    case 1139:
    case 1141:
    case 1142:
    case 1164:
        return fixed(1);
    default:
        // Every other tag of 1000-1164 is two bytes wide.
        return fixed(2);
    }
}

// Lists only the exceptions and leaves every other tag to readerValueSize, so a change there
// changes this rule too. The reader gives 1000 and 1001 no bytes and each other id listed here
// two.
ValueSize imageValueSize(std::uint16_t tag)
{
    using K = ValueSizeKind;
    const auto fixed = [](std::uint32_t size) { return ValueSize { K::Fixed, size }; };
    // Where the store's width of an id is not the one the reader's table gives it.
    if (tag == 1000 || tag == 1001 || inRange(tag, 1098, 1099) || inRange(tag, 1114, 1115)
        || inRange(tag, 1118, 1119) || inRange(tag, 1121, 1122) || inRange(tag, 1126, 1129)
        || inRange(tag, 1500, 1999) || tag == 13999)
        return fixed(8);
    if (inRange(tag, 1108, 1109) || tag == 1131 || inRange(tag, 1133, 1134) || inRange(tag, 1156, 1157)
        || inRange(tag, 1162, 1163) || inRange(tag, 1166, 1168))
        return fixed(4);
    if (inRange(tag, 1093, 1094) || inRange(tag, 1110, 1113) || tag == 1116 || tag == 1120 || tag == 1123
        || tag == 1130 || tag == 1132)
        return fixed(1);
    if (inRange(tag, 1151, 1155) || tag == 1165)
        return { K::Prefix8, 0 };
    return readerValueSize(tag);
}

std::string headerProblem(std::span<const std::uint8_t> image)
{
    if (image.empty())
        return "empty";
    // Comes before the comparison below, which reads ten bytes without a check of its own.
    if (image.size() <= kLongestNonImage)
        return "cut short: " + std::to_string(image.size()) + " bytes, a setup image has more than "
            + std::to_string(kLongestNonImage);
    // Compares "Vx99 v3.00" only, so an image with other bytes from byte 10 on still passes.
    if (std::memcmp(image.data(), kMagic, kMagicCompared) != 0)
        return "not a setup image: it does not start with \"" + std::string(kMagic, kMagicCompared) + "\"";
    return {};
}

namespace {

using SizeRule = ValueSize (*)(std::uint16_t);

// Has to be asked before isCountTag, which would also accept both values: 0 is below 1000, and
// 0xFFFF is -1 as a signed number.
bool isEnd(std::uint16_t tag) { return tag == 0 || tag == 0xFFFF; }
// The tag is compared as a signed number, so 0x8000 to 0xFFFE are negative and count as four-byte
// count entries; they never get as far as a size rule in walkValues.
bool isCountTag(std::uint16_t tag) { return static_cast<std::int16_t>(tag) < 1000; }

std::string byteText(std::uint64_t offset) { return "byte " + std::to_string(offset); }

// Reads the image's bytes; every read is checked against the image's size by its caller.
class Image
{
public:
    explicit Image(std::span<const std::uint8_t> bytes)
        : bytes_(bytes)
    {
    }
    std::uint64_t size() const { return bytes_.size(); }
    std::uint8_t u8(std::uint64_t at) const { return bytes_[at]; }
    std::uint16_t u16(std::uint64_t at) const
    {
        // Low byte first: the bytes 34 12 (hex) give 0x1234.
        return static_cast<std::uint16_t>(bytes_[at] | (bytes_[at + 1] << 8));
    }
    std::uint32_t u32(std::uint64_t at) const
    {
        // Each half is widened to unsigned before the shift, since a high half of 0x8000 or more
        // would not fit a signed int once shifted.
        return std::uint32_t(u16(at)) | (std::uint32_t(u16(at + 2)) << 16);
    }

private:
    // A view only: the caller's bytes must outlive the Image.
    std::span<const std::uint8_t> bytes_;
};

// Where a record's values end, and the counts of the nested records a screen's values give.
struct ValuesEnd
{
    std::uint64_t after = 0; // past the terminator
    std::uint32_t gauges = 0;
    std::uint32_t keys = 0;
};

// Walks the values from `at` to their terminator, all of it before `end`.
std::string walkValues(const Image& image, std::uint64_t at, std::uint64_t end, SizeRule sizeOf, ValuesEnd& out)
{
    const std::string pastTheEnd = "its values run past its end (" + byteText(end) + ")";
    std::optional<std::uint32_t> rawLength;
    // Clears what an earlier walk left, since the counts are set only when their tags turn up.
    // After a failure the counts may be partly filled and `after` stays 0, so they mean something
    // only when the returned text is empty.
    out = ValuesEnd {};
    for (;;) {
        // Offsets are 64 bits wide, so adding a 32-bit length from the file cannot wrap round and
        // slip past these comparisons.
        if (at + 2 > end)
            return pastTheEnd;
        const std::uint16_t tag = image.u16(at);
        if (isEnd(tag)) {
            out.after = at + 2;
            return {};
        }
        if (isCountTag(tag)) {
            if (at + 4 > end)
                return pastTheEnd;
            // A count entry is a tag and a 16-bit count. Only these two counts are kept, and a
            // repeated one replaces the earlier; other count entries are stepped over.
            if (tag == TID_GAUGE)
                out.gauges = image.u16(at + 2);
            else if (tag == TID_KEYPAD_EVENT)
                out.keys = image.u16(at + 2);
            at += 4;
            continue;
        }
        const ValueSize size = sizeOf(tag);
        std::uint64_t data = at + 2;
        std::uint64_t length = size.size;
        switch (size.kind) {
        case ValueSizeKind::Fixed:
            break;
        case ValueSizeKind::Prefix8:
            if (data + 1 > end)
                return pastTheEnd;
            // The prefix counts the bytes after itself: a prefix of 5 at tag offset 100 puts the
            // data at 103 and the next tag at 108.
            length = image.u8(data);
            data += 1;
            break;
        case ValueSizeKind::Prefix16:
            if (data + 2 > end)
                return pastTheEnd;
            length = image.u16(data);
            data += 2;
            break;
        case ValueSizeKind::RawLength:
            if (data + 4 > end)
                return pastTheEnd;
            // Only remembers the size; `length` stays 4, so the walk steps over the field itself.
            // A second size before a block replaces the first, and a size that no block follows is
            // accepted.
            rawLength = image.u32(data);
            break;
        case ValueSizeKind::RawBlock:
            if (!rawLength)
                return "its data block at " + byteText(at) + " (tag 1063) has no size (tag 1066) before it";
            // Takes the size and clears it, so each block needs a size of its own. The optional
            // keeps a stated size of zero, which is valid, apart from no size at all.
            length = *std::exchange(rawLength, std::nullopt);
            break;
        }
        // A value may end exactly at `end`; the next turn then fails for want of a terminator.
        if (data + length > end)
            return "the value of tag " + std::to_string(tag) + " at " + byteText(at) + " runs past its end ("
                + byteText(end) + ")";
        at = data + length;
    }
}

const char* recordKind(std::uint16_t countTag)
{
    switch (countTag) {
    case TID_CONNECTION: return "connection";
    case TID_BACKUP: return "backup";
    case TID_SCREEN_PAGES: return "screen";
    // Serves TID_OUTPUT, the one other tag structureProblem lets through.
    default: return "item";
    }
}

std::string recordName(const char* kind, std::uint32_t index, std::uint32_t count, std::uint64_t at)
{
    // The index comes in from zero and is shown from one: index 0 of 3 reads "record 1 of 3".
    return std::string(kind) + " record " + std::to_string(index + 1) + " of " + std::to_string(count) + " (at "
        + byteText(at) + ")";
}

// Checks the record at `at`, which must end by `limit`; `next` becomes its end. A screen's gauge and
// key records follow its values and fill it; every other record ends with its values.
std::string checkRecord(const Image& image, std::uint64_t at, std::uint64_t limit, bool screen, std::uint64_t& next)
{
    if (at + 4 > limit)
        return "its length field runs past the end of the records (" + byteText(limit) + ")";
    // The length leaves out its own four bytes: a length of 10 at byte 100 ends the record at 114.
    const std::uint64_t end = at + 4 + image.u32(at);
    if (end > limit)
        return "it is " + std::to_string(image.u32(at)) + " bytes long and runs past the end of the records ("
            + byteText(limit) + ")";
    std::string first;
    // The whole record has to fit one size rule, with the image format's tried first and each try
    // starting again at the first value. Nested records go through checkRecord themselves, so each
    // may fit by either rule, whichever its screen is being read by.
    for (const SizeRule sizeOf : { imageValueSize, readerValueSize }) {
        ValuesEnd values;
        std::string why = walkValues(image, at + 4, end, sizeOf, values);
        std::uint64_t p = values.after;
        if (why.empty() && screen) {
            const std::uint32_t nested = values.gauges + values.keys;
            // Gauge records come first, then key records, in one run: with 2 gauges and 3 keys, i
            // = 2 is key index 0. Passing false for `screen` stops the recursion at this one
            // level.
            for (std::uint32_t i = 0; i < nested && why.empty(); ++i) {
                const bool gauge = i < values.gauges;
                const std::uint32_t index = gauge ? i : i - values.gauges;
                const std::uint64_t start = p;
                why = checkRecord(image, start, end, false, p);
                if (!why.empty())
                    why = "its " + recordName(gauge ? "gauge" : "key", index, gauge ? values.gauges : values.keys, start)
                        + ": " + why;
            }
        }
        // p cannot lie beyond `end`, as the values and the nested records were both held to it, so
        // the subtraction does not wrap.
        if (why.empty() && p != end)
            why = std::string(screen ? "its values and its gauge and key records" : "its values") + " end at "
                + byteText(p) + ", " + std::to_string(end - p) + " bytes before its end";
        if (why.empty()) {
            next = end;
            return {};
        }
        // When both rules fail, the reason reported is the one found with the image format's
        // sizes. `next` is left untouched then.
        if (first.empty())
            first = why;
    }
    return first;
}

// The size the firmware's run-length code unpacks to: a byte alone stands for itself, two equal bytes
// and a count n for n + 1 of them (a pair at the very end, without its count, for two).
std::uint64_t unpackedSize(const Image& image, std::uint64_t from, std::uint64_t to)
{
    std::uint64_t size = 0;
    for (std::uint64_t i = from; i < to;) {
        // The bytes 5 5 3 7 unpack to 5: the pair with count 3 gives four, the lone 7 one.
        // Stepping over all three bytes keeps the count from being taken for data, and a count of
        // 0 makes the pair stand for a single byte.
        if (i + 1 < to && image.u8(i + 1) == image.u8(i)) {
            if (i + 2 >= to)
                return size + 2;
            size += std::uint64_t(image.u8(i + 2)) + 1;
            i += 3;
        } else {
            ++size;
            ++i;
        }
    }
    return size;
}

// The font tables from `from` to the end of the file. headCounted: a table's length counts its 8-byte
// head too (the display's reading) rather than only the code after it (the image format's).
std::string checkFontTables(const Image& image, std::uint64_t from, bool headCounted)
{
    std::uint64_t p = from;
    for (std::uint32_t n = 1;; ++n) {
        // the gap before a table, zero bytes up to a multiple of 4
        const std::uint64_t before = p;
        // The padding goes by the offset in the file, not by the distance from the last table: a
        // table ending at 101 is followed by a gap up to 104.
        for (; p < image.size() && p % 4 != 0; ++p)
            if (image.u8(p) != 0) {
                // a damaged gap when whole tables follow it; otherwise bytes that are no table at all
                const std::uint64_t next = (p + 3) / 4 * 4;
                // p is not a multiple of 4 here, so `next` lies past it and the recursion moves
                // forward. The test against the size matters because a check started at the end of
                // the file finds no fault, which would pass stray last bytes off as a gap before a
                // table.
                if (next < image.size() && checkFontTables(image, next, headCounted).empty())
                    return "damaged: the gap before its font table " + std::to_string(n)
                        + " holds a byte that is not zero (" + byteText(p) + ")";
                // Counted from the start of the gap, so zero bytes already passed are included.
                const std::uint64_t left = image.size() - before;
                return "damaged: it holds " + std::to_string(left) + (left == 1 ? " byte" : " bytes") + " after its "
                    + (n == 1 ? "records" : "last font table") + " (from " + byteText(before) + ") that "
                    + (left == 1 ? "is" : "are") + " no font table";
            }
        // Running out of bytes at a table boundary or within zero padding is a sound end, so an
        // image with no font tables passes.
        if (p >= image.size())
            return {};
        const std::string name = "its font table " + std::to_string(n) + " (at " + byteText(p) + ")";
        if (p + 8 > image.size())
            return "cut short: " + name + " ends inside its 8-byte head, but it holds only " + std::to_string(image.size())
                + " bytes";
        const std::uint32_t unpacked = image.u32(p);
        const std::uint32_t length = image.u32(p + 4);
        // A shorter length would put the end before the code at p + 8, and a length of 0 would
        // leave p where it is and the loop without an end.
        if (headCounted && length < 8)
            return "damaged: " + name + " is " + std::to_string(length) + " bytes long, shorter than its head";
        // A table at byte 200 with length 100 ends at 300 when the head is counted and at 308 when
        // it is not.
        const std::uint64_t end = p + length + (headCounted ? 0 : 8);
        if (end > image.size())
            return "cut short: " + name + " runs to " + byteText(end) + ", but it holds only " + std::to_string(image.size())
                + " bytes";
        // Only counts the unpacked bytes and builds no output, so a huge stated size costs no
        // memory.
        const std::uint64_t got = unpackedSize(image, p + 8, end);
        if (got != unpacked)
            return "damaged: " + name + " unpacks to " + std::to_string(got) + " bytes, not the "
                + std::to_string(unpacked) + " it gives";
        p = end;
    }
}

} // namespace

std::string structureProblem(std::span<const std::uint8_t> bytes)
{
    const Image image(bytes);
    // headerProblem lets 15 to 19 bytes through, too few for the read of the length field below.
    if (image.size() < kFirstEntry)
        return "cut short: its " + std::to_string(image.size()) + " bytes end before its length field (bytes 16 to 19)";
    const std::uint64_t recordsEnd = kFirstEntry + image.u32(kLengthField);
    if (recordsEnd > image.size())
        return "cut short: its length field says its records end at " + byteText(recordsEnd) + ", but it holds only "
            + std::to_string(image.size()) + " bytes";

    // The header: the record counts, each kind at most once, in the order the record lists follow.
    std::vector<std::pair<std::uint16_t, std::uint16_t>> lists;
    std::uint64_t p = kFirstEntry;
    for (;;) {
        if (p + 2 > recordsEnd)
            return "damaged: its header runs past the end of its records (" + byteText(recordsEnd) + ")";
        const std::uint16_t tag = image.u16(p);
        // Only zero ends the header. 0xFFFF, which also ends a record's values, is refused here as
        // a tag that counts no records.
        if (tag == 0)
            break;
        if (tag != TID_CONNECTION && tag != TID_BACKUP && tag != TID_SCREEN_PAGES && tag != TID_OUTPUT)
            return "damaged: its header entry at " + byteText(p) + " has the tag " + std::to_string(tag)
                + ", which counts no records";
        for (const auto& list : lists)
            if (list.first == tag)
                return "damaged: its header counts the " + std::string(recordKind(tag)) + " records twice (at "
                    + byteText(p) + ")";
        if (p + 4 > recordsEnd)
            return "damaged: its header runs past the end of its records (" + byteText(recordsEnd) + ")";
        // Keeps the order of the file, because the record lists are walked in that order below. A
        // count of 0 is kept too and simply adds no records.
        lists.emplace_back(tag, image.u16(p + 2));
        p += 4;
    }
    // Steps over the two-byte terminator to the first record.
    p += 2;

    for (const auto& [tag, count] : lists)
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint64_t start = p;
            // Each record's end, put into p, is the start of the next, across the lists as well,
            // so one wrong length shows up at that record or at a later one.
            const std::string why = checkRecord(image, start, recordsEnd, tag == TID_SCREEN_PAGES, p);
            if (!why.empty())
                return "damaged: its " + recordName(recordKind(tag), i, count, start) + ": " + why;
        }
    // No record may pass recordsEnd, so this catches bytes left over between the last record and
    // the end the length field gives.
    if (p != recordsEnd)
        return "damaged: its records end at " + byteText(p) + ", its length field says " + byteText(recordsEnd);

    const std::string fonts = checkFontTables(image, recordsEnd, false);
    // The second reading is tried only when the first fails, and it has to fit all the tables: one
    // file cannot mix the two ways of counting. If neither fits, the reason from the image
    // format's reading is given.
    if (fonts.empty() || checkFontTables(image, recordsEnd, true).empty())
        return {};
    return fonts;
}

std::string problem(std::span<const std::uint8_t> image)
{
    std::string why = headerProblem(image);
    // The structure is looked at only once the start has passed, so a file of another kind is
    // reported as such and not as a damaged image.
    return why.empty() ? structureProblem(image) : why;
}

} // namespace setup_image
