#include "vork/value/colour_text.h"

#include "vork/base/format.h"
#include "vork/base/hex.h"

#include <list>

namespace vork {

namespace {

String hexByte(std::uint8_t value)
{
    return String::number(static_cast<unsigned int>(value), 16).padded(2, L'0');
}

} // namespace

void colourToHtml(const ColourBytes& c, String& out)
{
    if (c.alpha == 255)
        out = FormatArgs("#%0%1%2").arg(hexByte(c.red)).arg(hexByte(c.green)).arg(hexByte(c.blue)).str();
    else
        out = FormatArgs("#%0%1%2%3")
                  .arg(hexByte(c.alpha))
                  .arg(hexByte(c.red))
                  .arg(hexByte(c.green))
                  .arg(hexByte(c.blue))
                  .str();
}

bool colourFromHtml(const String& text, ColourBytes& colour)
{
    if (text.empty() || text[0] != L'#')
        return false;
    std::uint8_t bytes[4] = {};
    int count = 0;
    for (std::size_t i = 1; count < 4 && i + 2 <= text.size(); i += 2) {
        if (!parseHexByte(text[i], text[i + 1], bytes[count]))
            break;
        ++count;
    }
    if (count == 3) {
        colour = { bytes[0], bytes[1], bytes[2], 255 };
        return true;
    }
    if (count == 4) {
        colour = { bytes[1], bytes[2], bytes[3], bytes[0] };
        return true;
    }
    return false;
}

void colourToDecimalText(const ColourBytes& c, String& out)
{
    out.clear();
    FormatArgs f(c.alpha == 255 ? "%1, %2, %3" : "%1, %2, %3, %4");
    f.argInt(c.red).argInt(c.green).argInt(c.blue);
    if (c.alpha != 255)
        f.argInt(c.alpha);
    out = f.str();
}

bool colourFromText(const String& text, ColourBytes& colour)
{
    if (!text.empty() && text[0] == L'#')
        return colourFromHtml(text, colour);
    std::list<String> parts;
    splitString(parts, text, L',', false);
    if (parts.size() < 3)
        return false;
    std::uint8_t* channels[4] = { &colour.red, &colour.green, &colour.blue, &colour.alpha };
    int i = 0;
    for (const String& part : parts) {
        if (i == 4)
            break;
        const String number = part.trimmed();
        bool ok = true;
        const int value = number.toInt(&ok, 10);
        if (!ok || number.empty())
            return false;
        *channels[i++] = static_cast<std::uint8_t>(value & 0xFF);
    }
    return true;
}

} // namespace vork
