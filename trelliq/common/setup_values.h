// Compound values of setup items: colours, fonts, data blocks and identifiers, laid out the same way
// by every writer and reader. They go through the item's typed value access, so on a setup item the
// writes are undoable edits like any other.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "trelliq/setup/value_interface.h"

namespace SetupValues {

/// red + green * 256 + blue * 65536 as a 4-byte value (alpha is not stored); the typed write's result.
/// Throws vork::InternalException "ValueInterface::insertValueT: incorrect sizeof" for an id of
/// another width.
bool writeColour(ValueInterface& values, std::uint16_t vid, const ColourRgba& colour);
/// The stored colour with alpha 255; absent: the default's colour, also with alpha 255.
ColourRgba readColour(ValueInterface& values, std::uint16_t vid, const ColourRgba& fallback);

/// Face, 2-byte point size and, unless 0, the 4-byte style (a 0 style deletes VID_FONT_STYLE).
void writeFont(ValueInterface& values, const FontChoice& font);
/// Absent values read as an empty face, size 18 and style 0.
FontChoice readFont(ValueInterface& values);

/// VID_DATA_SIZE bytes of VID_DATA; false with the buffer untouched when the size is absent or 0.
bool readData(ValueInterface& values, std::vector<std::uint8_t>& buffer);

/// VID_UUID_STR as 16 bytes: 32 hexadecimal digits (byte 0 first; a non-digit counts as 0), else the
/// hyphenated text form; zero bytes when absent or unreadable.
std::array<std::uint8_t, 16> readUuid(ValueInterface& values);

} // namespace SetupValues
