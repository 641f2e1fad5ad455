/*
 * Carries compound values between callers and an item's typed access. Colours and fonts are handed
 * straight on, while a data block needs its size value read before its bytes, and an identifier is
 * decoded from one of two text forms chosen by the length of the string.
 */
#include "trelliq/common/setup_values.h"

#include "vork/sys/uuid.h"

#include <string>

namespace SetupValues {

namespace {

int nibble(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

} // namespace

bool writeColour(ValueInterface& values, std::uint16_t vid, const ColourRgba& colour)
{
    return values.setColour(vid, colour);
}

ColourRgba readColour(ValueInterface& values, std::uint16_t vid, const ColourRgba& fallback)
{
    return values.getColour(vid, fallback);
}

void writeFont(ValueInterface& values, const FontChoice& font)
{
    values.setFont(font);
}

FontChoice readFont(ValueInterface& values)
{
    return values.getFont();
}

bool readData(ValueInterface& values, std::vector<std::uint8_t>& buffer)
{
    const std::uint32_t size = values.getValueT<std::uint32_t>(VID_DATA_SIZE, 0);
    if (size == 0)
        return false;
    // The buffer has to hold size bytes before its pointer is handed over; if the read then fails,
    // it keeps the new size.
    buffer.resize(size);
    return values.getValue(VID_DATA, buffer.data(), size);
}

std::array<std::uint8_t, 16> readUuid(ValueInterface& values)
{
    std::array<std::uint8_t, 16> bytes {};
    std::string text;
    values.getString(VID_UUID_STR, text);
    if (text.size() == 32) {
        // The first digit of a pair is the high half: "1f" gives 1 << 4 | 15 = 31.
        for (std::size_t i = 0; i < 16; ++i)
            bytes[i] = static_cast<std::uint8_t>(nibble(text[2 * i]) << 4 | nibble(text[2 * i + 1]));
        return bytes;
    }
    vork::Uuid id;
    if (vork::Uuid::parse(id, text))
        bytes = id.bytes();
    return bytes;
}

} // namespace SetupValues
