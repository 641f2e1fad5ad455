// Code-page conversions between byte text and wide text (wchar_t holds Unicode code points). File names
// never go through them: a narrow path is the file system's own bytes (UTF-8) and is passed on as it is;
// where a name must travel as UTF-16, fileNameToUtf16 carries every byte of it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::codepage {

constexpr unsigned ansi = 1252; ///< the ANSI code page
constexpr unsigned oem = 437; ///< the OEM code page
constexpr unsigned utf16le = 1200;
constexpr unsigned utf16be = 1201;
constexpr unsigned latin1 = 28591;
constexpr unsigned utf8 = 65001;

/// True when conversions in this code page are available.
bool isSupported(unsigned codePage);

/// Decodes bytes in a code page. Never fails: undecodable bytes become U+FFFD (in Windows-1252 the five
/// unassigned bytes map to the C1 controls of the same value); an unsupported code page gives empty text.
std::wstring toWide(unsigned codePage, std::string_view bytes);

/// Encodes wide text in a code page. Never fails: characters the code page cannot hold become its default
/// character '?' (in UTF-8, surrogates and values beyond U+10FFFF become U+FFFD); an unsupported code
/// page gives empty bytes.
std::string fromWide(unsigned codePage, std::wstring_view text);

/// UTF-16 code units of wide text; surrogates and values beyond U+10FFFF become U+FFFD.
std::u16string toUtf16(std::wstring_view text);

/// Wide text of UTF-16 code units; pairs are joined, lone surrogates become U+FFFD.
std::wstring fromUtf16(std::u16string_view units);

/// Appends the UTF-8 bytes of one character; surrogates and values beyond U+10FFFF become U+FFFD.
void appendUtf8(std::string& out, char32_t c);

/// True when the bytes are valid UTF-8.
bool isValidUtf8(std::string_view bytes);

/// The bytes as valid UTF-8 for a person to read: each ill-formed sequence becomes U+FFFD.
std::string readableUtf8(std::string_view bytes);

/// A file name's bytes as UTF-16 (automation, a provider's data source name): a byte that is no part
/// of valid UTF-8 is carried as the lone surrogate U+DC00 + byte (U+DC80 to U+DCFF), which no text
/// holds, so that fileNameFromUtf16 gives the file system's bytes back unchanged.
std::u16string fileNameToUtf16(std::string_view bytes);
/// The bytes of a file name carried as fileNameToUtf16 carries it; other lone surrogates become U+FFFD.
std::string fileNameFromUtf16(std::u16string_view units);

/// Number of UTF-16 code units that toUtf16 would give.
std::size_t utf16Length(std::wstring_view text);

} // namespace platform::codepage
