// The tests' setup image writer.
#include "image_writer.h"

#include <cstring>

namespace dstest {

// Writes the low byte first, so 0x1234 becomes 34 12. The braces build a string of exactly two
// characters, which keeps zero bytes that a C string would end at.
std::string le16(std::uint16_t value)
{
    return { static_cast<char>(value & 0xFF), static_cast<char>(value >> 8) };
}

// The low half goes first: 0x00012345 becomes 45 23 01 00.
std::string le32(std::uint32_t value) { return le16(value & 0xFFFF) + le16(value >> 16); }

TagList& TagList::tag(std::uint16_t tag)
{
    bytes_ += le16(tag);
    return *this;
}

// The bytes are the same as those of u16; the separate name marks the number of records that
// follow later.
TagList& TagList::count(std::uint16_t t, std::uint16_t n)
{
    tag(t);
    bytes_ += le16(n);
    return *this;
}

TagList& TagList::u8(std::uint16_t t, std::uint8_t value)
{
    tag(t);
    bytes_ += static_cast<char>(value);
    return *this;
}

TagList& TagList::u16(std::uint16_t t, std::uint16_t value)
{
    tag(t);
    bytes_ += le16(value);
    return *this;
}

TagList& TagList::u32(std::uint16_t t, std::uint32_t value)
{
    tag(t);
    bytes_ += le32(value);
    return *this;
}

TagList& TagList::f64(std::uint16_t t, double value)
{
    tag(t);
    char raw[8];
    // Copies the double's bytes in the host's own order.
    std::memcpy(raw, &value, 8);
    bytes_.append(raw, 8);
    return *this;
}

// The length goes into a single byte, so value may hold at most 255 bytes.
TagList& TagList::text(std::uint16_t t, const std::string& value)
{
    tag(t);
    bytes_ += static_cast<char>(value.size());
    bytes_ += value;
    return *this;
}

TagList& TagList::longText(std::uint16_t t, const std::string& value)
{
    tag(t);
    bytes_ += le16(static_cast<std::uint16_t>(value.size()));
    bytes_ += value;
    return *this;
}

// No length is written, so value must already have the size a reader expects for this tag.
TagList& TagList::bytes(std::uint16_t t, const std::string& value)
{
    tag(t);
    bytes_ += value;
    return *this;
}

TagList& TagList::block(const std::string& value)
{
    u32(1066, static_cast<std::uint32_t>(value.size()));
    tag(1063);
    bytes_ += value;
    return *this;
}

TagList& TagList::gaugeInput(const std::string& name, std::uint16_t index, std::uint16_t role, std::uint8_t rate)
{
    return text(1039, name).u16(8000, index).u16(1052, role).u8(1014, rate);
}

TagList& TagList::outputInput(const std::string& name, std::uint16_t index, std::uint16_t role)
{
    return text(1039, name).u16(8000, index).u16(1052, role);
}

TagList& TagList::raw(const std::string& bytes)
{
    bytes_ += bytes;
    return *this;
}

// The length counts the terminator and the nested records but not its own four bytes. An empty
// record is therefore 02 00 00 00 00 00.
std::string record(const TagList& values, const std::vector<std::string>& nested)
{
    std::string body = values.str() + le16(0);
    for (const std::string& r : nested)
        body += r;
    return le32(static_cast<std::uint32_t>(body.size())) + body;
}

std::string setupImage(const TagList& top, const std::vector<std::string>& lists)
{
    // The body starts at offset 20, after 16 bytes of magic and 4 of length. The magic is built
    // with an explicit count of 16.
    std::string body = top.str() + le16(0);
    for (const std::string& list : lists)
        body += list;
    // the length field counts every byte after it up to the end of the last record
    return std::string("Vx99 v3.00 file\x1A", 16) + le32(static_cast<std::uint32_t>(body.size())) + body;
}

std::string screenRecord(std::uint16_t number, std::uint16_t colour, const std::vector<std::string>& gauges,
    const std::vector<std::string>& events, const TagList& more)
{
    TagList values;
    values.u16(1029, number).u16(1060, colour).raw(more.str());
    values.count(109, static_cast<std::uint16_t>(gauges.size()));
    values.count(152, static_cast<std::uint16_t>(events.size()));
    // Gauges come before events, in the order of their counts 109 and 152.
    std::vector<std::string> nested = gauges;
    nested.insert(nested.end(), events.begin(), events.end());
    return record(values, nested);
}

// A run becomes its byte twice and the number of further repeats: "AAAB" gives A, A, 2, B. The
// head then holds 4, the plain size, and 12, the four coded bytes plus the head's own eight.
std::string runLength(const std::string& bytes)
{
    std::string data;
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t run = 1;
        // A run stops at 256 because run - 1 must fit in one byte. 300 equal bytes become a pair
        // with 255 and a second pair with 43.
        while (i + run < bytes.size() && bytes[i + run] == bytes[i] && run < 256)
            ++run;
        if (run >= 2) {
            data += bytes[i];
            data += bytes[i];
            data += static_cast<char>(run - 1);
        } else {
            data += bytes[i];
        }
        i += run;
    }
    return le32(static_cast<std::uint32_t>(bytes.size())) + le32(static_cast<std::uint32_t>(data.size() + 8)) + data;
}

} // namespace dstest
