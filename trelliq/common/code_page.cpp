/*
 * Converts UTF-8 text to the display's 8-bit text through a table of 128 code points, and fills
 * the clock and command packets for the display. addText gathers code points in a set, build picks
 * a code page and gives each of the upper 128 bytes one code point, and store and
 * readCustomCodePage move that table to and from its stored form. addText and encodeText both step
 * through text with decodeUtf8, so they stop at the same character. The table's code points must
 * stay ascending, because byteFor finds them by binary search.
 */
#include "trelliq/common/code_page.h"

#include "platform/codepage/codepage.h"
#include "vork/base/log.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <stdexcept>

namespace {

// The code page's byte for the code point, or -1 when the code point does not survive the round trip.
int byteInCodePage(std::uint32_t codePoint, unsigned codePage)
{
    const std::wstring wide(1, static_cast<wchar_t>(codePoint));
    const std::string bytes = platform::codepage::fromWide(codePage, wide);
    // If the conversion puts '?' in place of a character it lacks, the way back gives '?' and not
    // the character, so it counts as missing.
    if (bytes.empty() || platform::codepage::toWide(codePage, bytes) != wide)
        return -1;
    // The cast keeps bytes from 0x80 up positive where char is signed, so that no byte can look
    // like -1.
    return static_cast<std::uint8_t>(bytes[0]);
}

// True for an empty list, so a setup without characters above 127 gets the system's code page.
bool holdsAll(const std::vector<std::uint32_t>& codePoints, unsigned codePage)
{
    return std::all_of(codePoints.begin(), codePoints.end(),
        [&](std::uint32_t c) { return byteInCodePage(c, codePage) >= 0; });
}

// The system's code page when it holds every character, else the first of 1252, 1250 and 1251 that
// does, else the system's (whose conversions a table without a code page would use anyway).
unsigned chooseCodePage(const std::vector<std::uint32_t>& codePoints)
{
    if (holdsAll(codePoints, kSystemCodePage))
        return kSystemCodePage;
    // 1252 equals kSystemCodePage and was tried above, so the first page tested here is 1250.
    for (unsigned candidate : { 1252u, 1250u, 1251u })
        if (candidate != unsigned(kSystemCodePage) && holdsAll(codePoints, candidate))
            return candidate;
    return kSystemCodePage;
}

void putWord(std::vector<std::uint8_t>& out, std::uint32_t word)
{
    // Lowest byte first whatever the host's byte order: 128 is written as 80 00 00 00.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
}

std::uint32_t getWord(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// Tens in the upper four bits, ones in the lower: 59 gives 0x59. Hundreds are dropped, so 123
// gives 0x23.
std::uint8_t packedDecimal(unsigned value)
{
    return static_cast<std::uint8_t>((value / 10 % 10) << 4 | value % 10);
}

} // namespace

std::uint8_t CustomCodePage::byteFor(std::uint32_t codePoint) const
{
    if (codePoint < 128)
        return static_cast<std::uint8_t>(codePoint);
    const auto it = std::lower_bound(codePoints.begin(), codePoints.end(), codePoint);
    if (it == codePoints.end() || *it != codePoint)
        return ' ';
    return bytes[std::size_t(it - codePoints.begin())];
}

std::vector<std::uint32_t> CustomCodePage::store() const
{
    std::vector<std::uint8_t> raw;
    raw.reserve(kCustomCodePageBytes);
    // The layout is 4 bytes of entry count, 4 of code page, 512 of code points and 128 of byte
    // values, 648 in all.
    putWord(raw, 128);
    putWord(raw, static_cast<std::uint32_t>(codePage));
    for (std::uint32_t c : codePoints)
        putWord(raw, c);
    raw.insert(raw.end(), bytes.begin(), bytes.end());
    // The last 32 of the 162 words each pack four of the table's byte values.
    std::vector<std::uint32_t> words(raw.size() / 4);
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = getWord(raw.data() + 4 * i);
    return words;
}

CustomCodePage readCustomCodePage(const void* buffer, std::size_t length)
{
    const auto* p = static_cast<const std::uint8_t*>(buffer);
    // Only the count is needed at first, so a short buffer with another count is reported as an
    // unsupported format and not as a read error.
    if (length < 4)
        throw std::runtime_error("read error");
    if (getWord(p) != 128)
        throw std::runtime_error("Unsupported codepage table format");
    if (length < kCustomCodePageBytes)
        throw std::runtime_error("read error");
    CustomCodePage table;
    table.codePage = static_cast<std::int32_t>(getWord(p + 4));
    for (std::size_t i = 0; i < 128; ++i)
        table.codePoints[i] = getWord(p + 8 + 4 * i);
    // 520 is the 8 bytes of header plus 128 code points of 4 bytes.
    std::memcpy(table.bytes.data(), p + 520, 128);
    return table;
}

void CodePageBuilder::addText(const std::string& utf8)
{
    const char* p = utf8.data();
    const char* end = p + utf8.size();
    while (p < end) {
        const std::uint32_t c = decodeUtf8(p, end);
        // A zero character ends the text just as an invalid sequence does; what was collected
        // before it stays.
        if (c == 0)
            break;
        if (c > 127)
            codePoints_.insert(c);
    }
}

CustomCodePage CodePageBuilder::build() const
{
    // Ascending, so that the same texts always give the same table.
    std::vector<std::uint32_t> collected(codePoints_.begin(), codePoints_.end());
    std::sort(collected.begin(), collected.end());
    const unsigned codePage = chooseCodePage(collected);

    std::array<std::uint32_t, 128> slots {}; // 0: empty
    std::vector<std::uint32_t> overflow;
    for (std::uint32_t c : collected) {
        const int b = byteInCodePage(c, codePage);
        // A character the code page holds keeps its usual byte: U+00E9 is 0xE9 in 1252 and goes to
        // slot 0x69. Those without a byte of 0x80 or above wait for a free slot.
        if (b >= 0x80)
            slots[std::size_t(b - 0x80)] = c;
        else
            overflow.push_back(c); // all of them, so that those left over are reported
    }
    std::size_t next = 0;
    // Waiting characters take the free slots in ascending order. Slots still free after that get
    // the code page's own character for their byte.
    for (std::size_t k = 0; k < 128; ++k) {
        if (slots[k] != 0)
            continue;
        if (next < overflow.size()) {
            slots[k] = overflow[next++];
        } else {
            const std::string byte(1, static_cast<char>(0x80 + k));
            const std::wstring own = platform::codepage::toWide(codePage, byte);
            slots[k] = own.empty() ? 0xFFFD : static_cast<std::uint32_t>(own[0]);
        }
    }
    if (next < overflow.size())
        vork::logging::logWarning("Can't fit all glyphs into custom font code page");

    CustomCodePage table;
    table.codePage = static_cast<std::int32_t>(codePage);
    table.codePoints = slots;
    // slots is ordered by byte, codePoints by value. The loop below finds where each slot's code
    // point went and writes its byte at the same index.
    std::sort(table.codePoints.begin(), table.codePoints.end());
    std::array<bool, 128> assigned {};
    for (std::size_t k = 0; k < 128; ++k) {
        // The search lands on the first of several equal code points; stepping over the assigned
        // ones gives each slot an index of its own.
        auto it = std::lower_bound(table.codePoints.begin(), table.codePoints.end(), slots[k]);
        // A code page may give one code point (the replacement character) to several bytes.
        while (it != table.codePoints.end() && *it == slots[k] && assigned[std::size_t(it - table.codePoints.begin())])
            ++it;
        // codePoints is a sorted copy of slots, so a free match exists for each slot.
        if (it == table.codePoints.end() || *it != slots[k])
            throw std::logic_error("code table builder internal error");
        const std::size_t i = std::size_t(it - table.codePoints.begin());
        table.bytes[i] = static_cast<std::uint8_t>(0x80 + k);
        assigned[i] = true;
    }
    return table;
}

std::string encodeText(const CustomCodePage& table, const std::string& utf8)
{
    std::string out;
    const char* p = utf8.data();
    const char* end = p + utf8.size();
    while (p < end) {
        const std::uint32_t c = decodeUtf8(p, end);
        if (c == 0)
            break;
        out.push_back(static_cast<char>(table.byteFor(c)));
    }
    return out;
}

std::array<std::uint32_t, 128> glyphCodePoints(const CustomCodePage& table)
{
    std::array<std::uint32_t, 128> glyphs {};
    // The test keeps the index within 0 to 127 for a table that holds smaller byte values. Where
    // two entries share a byte, the later one wins.
    for (std::size_t i = 0; i < 128; ++i)
        if (table.bytes[i] >= 0x80)
            glyphs[table.bytes[i] - 0x80u] = table.codePoints[i];
    return glyphs;
}

std::uint32_t codePointForByte(const std::array<std::uint32_t, 128>& glyphs, std::uint8_t byte)
{
    return byte < 0x80 ? byte : glyphs[byte - 0x80u];
}

std::uint32_t decodeUtf8(const char*& p, const char* end)
{
    if (p >= end)
        return 0;
    const auto lead = static_cast<std::uint8_t>(*p);
    int extra;
    std::uint32_t c;
    if (lead < 0x80) {
        extra = 0;
        // Leads from 0x80 to 0xBF are continuation bytes and those from 0xF8 start no sequence;
        // both end in the last branch.
        c = lead;
    } else if (lead >= 0xC0 && lead < 0xE0) {
        extra = 1;
        c = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        extra = 2;
        c = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead < 0xF8) {
        extra = 3;
        c = lead & 0x07u;
    } else {
        return 0;
    }
    // Checked before the continuation bytes are read, so a sequence cut off at the end is not read
    // past it.
    if (end - p < extra + 1)
        return 0;
    for (int i = 1; i <= extra; ++i) {
        const auto b = static_cast<std::uint8_t>(p[i]);
        if (b < 0x80 || b > 0xBF)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        c = c << 6 | (b & 0x3Fu);
    }
    // Moves p only once the whole sequence has passed. After a failure p stands still, so a
    // caller's loop must stop on 0 or it would never end.
    p += extra + 1;
    return c;
}

void appendUtf8(std::uint32_t c, std::string& text)
{
    if (c < 0x80) {
        text.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        text.push_back(static_cast<char>(0xC0 | c >> 6));
        text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        // The shifts bind tighter than the or: 0x20AC gives E2 82 AC.
        text.push_back(static_cast<char>(0xE0 | c >> 12));
        text.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c <= 0x10FFFF) {
        text.push_back(static_cast<char>(0xF0 | c >> 18));
        text.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

void makeCommandPacket(std::uint8_t command, CommandPacket& packet)
{
    // Clears the whole packet first, so a reused one keeps nothing of its earlier command.
    packet.fill(0);
    packet[0] = command;
}

void copyCommandPacket(const CommandPacket& source, CommandPacket& packet)
{
    packet = source;
}

void makeSetClockPacket(const LocalTime& time, CommandPacket& packet)
{
    makeCommandPacket(3, packet);
    packet[1] = packedDecimal(time.second);
    packet[2] = packedDecimal(time.minute);
    packet[3] = packedDecimal(time.hour);
    packet[4] = packedDecimal(time.day);
    packet[5] = packedDecimal(time.month);
    // Two digits are kept: 2024 is sent as 0x24.
    packet[6] = packedDecimal(static_cast<unsigned>(time.year - 2000) % 100);
}

LocalTime localTimeNow()
{
    const std::time_t now = std::time(nullptr);
    // localtime_r fills this local structure, where localtime would use a buffer shared with other
    // callers.
    std::tm parts {};
    if (now == std::time_t(-1) || !localtime_r(&now, &parts))
        throw std::runtime_error("could not convert calendar time to local time");
    LocalTime time;
    time.second = static_cast<std::uint8_t>(parts.tm_sec);
    time.minute = static_cast<std::uint8_t>(parts.tm_min);
    time.hour = static_cast<std::uint8_t>(parts.tm_hour);
    time.day = static_cast<std::uint8_t>(parts.tm_mday);
    // tm_mon counts from 0 and tm_year from 1900, so both are shifted to calendar values.
    time.month = static_cast<std::uint8_t>(parts.tm_mon + 1);
    time.year = static_cast<std::uint16_t>(parts.tm_year + 1900);
    return time;
}
