// CAN identifier text forms.
#include "vork/widgets/can_id.h"

#include "vork/base/hex.h"

namespace vork::gui::wx {

String formatCanId(std::uint32_t id, std::uint8_t flags)
{
    std::uint32_t n = id & canIdMask;
    if (flags & canFormatDecimal)
        return String::number(n);
    bool aligned = flags & canFormatAligned;
    int width;
    if (id & canExtendedBit) {
        n = aligned ? n * 8 : n;
        width = 8;
    } else {
        n = aligned ? n * 32 : n;
        width = aligned ? 4 : 3;
    }
    return String("0x") + String::number(n, 16).padded(width, L'0');
}

std::uint32_t readCanIdNumber(const String& text, std::uint8_t flags, bool* ok)
{
    bool good = true;
    std::uint32_t v = 0;
    if (flags & canFormatDecimal) {
        v = text.toUInt(&good, 10);
    } else {
        String rest;
        int base = detectRadix(text, rest);
        if (base == 2) {
            good = false;
        } else {
            // without a recognised prefix the whole text is read as hexadecimal digits
            v = (base == 0 ? text : rest).toUInt(&good, 16);
        }
    }
    if (text.empty())
        good = false;
    if (ok)
        *ok = good;
    return good ? v : 0;
}

std::uint32_t parseExtendedCanId(const String& text, std::uint8_t flags, bool* ok)
{
    std::uint32_t v = readCanIdNumber(text, flags, ok);
    if (flags & canFormatAligned)
        v >>= 3;
    return (v & canIdMask) | canExtendedBit;
}

std::uint32_t parseStandardCanId(const String& text, std::uint8_t flags, bool* ok)
{
    std::uint32_t v = readCanIdNumber(text, flags, ok);
    if (flags & canFormatAligned)
        v >>= 5;
    return v & 0x7FFu;
}

} // namespace vork::gui::wx
