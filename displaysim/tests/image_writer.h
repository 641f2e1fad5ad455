// A small writer of setup images for the tests, written from the image format (header, tag lists,
// records, record lists) independently of the firmware's reader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dstest {

/// A tag list without its terminator: each item a u16 tag and its value, little-endian.
class TagList
{
public:
    /// A count tag (below 1000) and its u16 count.
    TagList& count(std::uint16_t tag, std::uint16_t n);
    TagList& u8(std::uint16_t tag, std::uint8_t value);
    TagList& u16(std::uint16_t tag, std::uint16_t value);
    TagList& u32(std::uint16_t tag, std::uint32_t value);
    TagList& f64(std::uint16_t tag, double value);
    /// A text with a one-byte length prefix.
    TagList& text(std::uint16_t tag, const std::string& value);
    /// A text with a u16 length prefix.
    TagList& longText(std::uint16_t tag, const std::string& value);
    /// A value of fixed size written as given.
    TagList& bytes(std::uint16_t tag, const std::string& value);
    /// A raw block: its length (1066) and the block (1063).
    TagList& block(const std::string& value);
    /// A gauge's input reference: name (1039), reference index (8000), role (1052), rate (1014).
    TagList& gaugeInput(const std::string& name, std::uint16_t index, std::uint16_t role, std::uint8_t rate);
    /// An output's input reference: name (1039), reference index (8000), role (1052).
    TagList& outputInput(const std::string& name, std::uint16_t index, std::uint16_t role);
    /// Bytes appended as they stand.
    TagList& raw(const std::string& bytes);

    const std::string& str() const { return bytes_; }

private:
    TagList& tag(std::uint16_t tag);
    std::string bytes_;
};

/// A record: u32 length, the tag list and its terminator, then the nested records.
std::string record(const TagList& values, const std::vector<std::string>& nested = {});

/// A whole image: the magic, the length field (the bytes from offset 20 to the end of the last
/// record), the top-level list and its terminator, then the record lists in the order of their count
/// tags; font tables go after it.
std::string setupImage(const TagList& top, const std::vector<std::string>& lists);

/// Little-endian integers as bytes.
std::string le16(std::uint16_t value);
std::string le32(std::uint32_t value);

/// A screen record: 1029 number, 1060 colour (RGB565), more values, the gauge and event records.
std::string screenRecord(std::uint16_t number, std::uint16_t colour, const std::vector<std::string>& gauges,
    const std::vector<std::string>& events = {}, const TagList& more = {});

/// The run-length form of bytes (pairs of equal bytes followed by a count), with its 8-byte head.
std::string runLength(const std::string& bytes);

} // namespace dstest
