// Text conversions of the store: Windows-1252 ("ANSI"), UTF-8 and UTF-16.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace calbrin {

std::u16string ansiToUtf16(const char* text, size_t n);
/// Characters without a Windows-1252 form become '?'.
std::string utf16ToAnsi(const char16_t* text, size_t n);
/// False for unpaired surrogates.
bool utf16ToUtf8(const char16_t* text, size_t n, std::string& out);
/// Malformed sequences become U+FFFD.
std::u16string utf8ToUtf16(const char* text, size_t n);
std::string ansiToUtf8(const char* text, size_t n);
size_t length16(const char16_t* text);

} // namespace calbrin
