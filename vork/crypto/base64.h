// Base64 of RFC 4648 section 4 ("A-Za-z0-9+/" with "=" padding), without line breaks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "vork/base/string.h"

namespace vork {

/// A growable byte buffer.
using ByteArray = std::vector<std::uint8_t>;

/// Encoders: 4 * ceil(count / 3) characters.
std::string base64Encode(const void* bytes, std::size_t count);
String base64EncodeString(const void* bytes, std::size_t count);
/// Sets out's size to the text length and fills it (no terminator).
void base64EncodeInto(const void* bytes, std::size_t count, ByteArray& out);
/// Writes the text at out, which the caller sizes.
void base64EncodeRaw(const void* bytes, std::size_t count, char* out);

/// Decoders: out holds exactly the decoded bytes. Each group of four characters stands alone: "=" is
/// accepted only as its fourth character or as its third and fourth. Any other character, a misplaced
/// "=" or a length that is not a multiple of four throws vork::Exception "bad Base64 sequence" (out is
/// then valid but unspecified). Nothing beyond `length` is read.
void base64Decode(const char* text, std::size_t length, std::vector<char>& out);
void base64Decode(const std::string& text, std::vector<char>& out);
void base64DecodeInto(const char* text, std::size_t length, ByteArray& out);

} // namespace vork
