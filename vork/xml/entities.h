// Character references of the HTML 4 kind: named ("&eacute;") where the table has a name,
// hexadecimal ("&#xA0;") otherwise, and back.
#pragma once

#include "vork/base/string.h"

namespace vork {

/// Replaces the double quote, ampersand, apostrophe, angle brackets and every character outside
/// 32-127 except tab, line feed and carriage return by a reference. "&nbsp;" stands for the space.
String encodeCharacterEntities(const String& text);

/// Replaces named, decimal ("&#65;") and hexadecimal ("&#x41;") references by their characters;
/// what does not decode is copied unchanged, as is an "&" without a ";" after it.
String decodeCharacterEntities(const String& text);

} // namespace vork
