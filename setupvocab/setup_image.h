// The setup image's layout: the size of a value by its tag (as the display reads it, and as the image
// format writes it), and the check of an image's own structure (its magic, its length field, the
// header's record counts, the records with their values and nested records, the font tables).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace setup_image {

/// How the size of a value follows from its tag.
enum class ValueSizeKind { Fixed, Prefix8, Prefix16, RawLength, RawBlock };

struct ValueSize
{
    ValueSizeKind kind = ValueSizeKind::Fixed;
    std::uint32_t size = 0; ///< bytes of a fixed-size value (4 for the raw length)
};

/// The size rule of a value tag (1000 and above) as the display's reader has it.
ValueSize readerValueSize(std::uint16_t tag);
/// The size rule of a value tag as the image format writes it: the width the store gives the id.
/// It differs from the reader's for a few bands of ids that display setups rarely carry.
ValueSize imageValueSize(std::uint16_t tag);

/// The magic at the start of a setup image: "Vx99 v3.00 file" and 0x1A; readers compare the first
/// ten bytes only (a transport may write the image's total length into bytes 10 to 13).
inline constexpr char kMagic[17] = "Vx99 v3.00 file\x1A";
inline constexpr std::size_t kMagicCompared = 10;

/// What keeps these bytes from being a setup image at all (empty, 14 bytes or fewer, another start
/// than the magic), worded to end the sentence "The setup file NAME is ..."; empty when they start
/// like one.
std::string headerProblem(std::span<const std::uint8_t> image);

/// What is wrong with the structure of an image that passed headerProblem, worded the same way
/// ("cut short: ..." or "damaged: ..."); empty for a sound image. Checked: the length field at
/// byte 16 against the file, the header's record counts, every record (its length, its values to
/// their terminator, a screen's gauge and key records filling it), the records filling the length
/// field's span exactly, and the font tables after it (zero padding to a multiple of 4, each table's
/// length and its run-length code unpacking to the size it states; bytes after the records or the
/// last whole table that begin no table are named as such). A record is sound when its values end
/// where it ends by the image format's value sizes or by the reader's.
std::string structureProblem(std::span<const std::uint8_t> image);

/// headerProblem, then structureProblem.
std::string problem(std::span<const std::uint8_t> image);

} // namespace setup_image
