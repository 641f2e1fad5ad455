// Colours as text: the hexadecimal form ("#RRGGBB", or "#AARRGGBB" with alpha first when the
// colour is not opaque) and the decimal form ("r, g, b" or "r, g, b, a"). The readers never throw.
#pragma once

#include "vork/base/string.h"
#include "vork/value/colour.h"

#include <cstdint>

namespace vork {

using ColourBytes = ColourRgba<std::uint8_t>;

/// "#RRGGBB" for an opaque colour, else "#AARRGGBB"; upper-case digits. Replaces out.
void colourToHtml(const ColourBytes& colour, String& out);
/// Reads "#" and three (red, green, blue; alpha 255) or four (alpha first) pairs of hexadecimal
/// digits of either case; text after the last pair read is ignored. Any other count, or text that
/// does not start with "#", gives false and leaves the colour alone.
bool colourFromHtml(const String& text, ColourBytes& colour);
/// "r, g, b" for an opaque colour, else "r, g, b, a", in decimal. Replaces out.
void colourToDecimalText(const ColourBytes& colour, String& out);
/// Text that starts with "#" as colourFromHtml; otherwise three or four comma-separated decimal
/// numbers (blanks around them allowed, later parts ignored; each channel takes a number's low 8
/// bits). With three numbers the alpha stays as it was. False when fewer than three numbers are
/// given or a part is not a number; the channels read before it keep their new values.
bool colourFromText(const String& text, ColourBytes& colour);

} // namespace vork
