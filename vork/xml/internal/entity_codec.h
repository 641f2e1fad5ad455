// Character references and the XML text escapes on wide text; needs no toolkit.
#pragma once

#include <string>
#include <string_view>

namespace vork::xmlscan {

/// Replaces quotes, ampersand, apostrophe, angle brackets and every character outside 32-127
/// (tab, line feed and carriage return excepted) by a named or hexadecimal reference. A character
/// beyond U+FFFF is written as its two UTF-16 surrogates.
std::wstring encodeEntities(std::wstring_view text);

/// Replaces named, decimal and hexadecimal references by their characters; anything that does not
/// decode is copied unchanged, as is a numeric reference outside 0-0x10FFFF. An escaped surrogate
/// pair becomes the character it forms, a lone surrogate becomes U+FFFD.
std::wstring decodeEntities(std::wstring_view text);

/// The writer's escaping of text (attribute == false) or attribute values. Line feeds and carriage
/// returns are escaped in text too, so that line breaks survive a save and a load.
std::wstring escapeText(std::wstring_view text, bool attribute, bool escapeQuotesInText);

/// The reader's decoding of text and attribute values: white space normalised to single spaces,
/// then both entity layers resolved.
std::wstring unescapeText(std::wstring_view text);

} // namespace vork::xmlscan
