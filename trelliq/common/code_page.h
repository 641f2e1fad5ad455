// The 8-bit text of the display: bytes below 0x80 are ASCII, the 128 bytes above stand for the
// characters of a custom code page that the setup image carries with its font. The builder collects
// the characters a setup's texts use, picks a code page that holds them and gives each one a byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

/// The code page the system converts with.
constexpr std::int32_t kSystemCodePage = 1252;

struct CustomCodePage
{
    std::int32_t codePage = 0;
    /// Ascending.
    std::array<std::uint32_t, 128> codePoints {};
    /// bytes[i] (0x80-0xFF) stands for codePoints[i].
    std::array<std::uint8_t, 128> bytes {};

    /// A code point below 128 itself; otherwise its byte, or a space when the table lacks it.
    std::uint8_t byteFor(std::uint32_t codePoint) const;
    /// The stored form (648 bytes, little-endian) as 162 words.
    std::vector<std::uint32_t> store() const;
};

/// Stored size of a table.
constexpr std::size_t kCustomCodePageBytes = 648;

/// Reads the stored form. Throws std::runtime_error "read error" when the buffer ends early and
/// "Unsupported codepage table format" when the entry count is not 128.
CustomCodePage readCustomCodePage(const void* buffer, std::size_t length);

class CodePageBuilder
{
public:
    /// Adds every code point above 127 of the UTF-8 text, up to its end or first invalid sequence.
    void addText(const std::string& utf8);
    /// Picks the code page and places the characters (see the source for the rules). Characters that
    /// find no byte are logged as a warning and print as spaces.
    CustomCodePage build() const;

private:
    std::unordered_set<std::uint32_t> codePoints_;
};

/// Each character of the UTF-8 text as its byte in the table (spaces for those it lacks).
std::string encodeText(const CustomCodePage& table, const std::string& utf8);
/// Entry k: the code point byte 0x80 + k shows; 0 where no entry has that byte.
std::array<std::uint32_t, 128> glyphCodePoints(const CustomCodePage& table);
/// Bytes below 0x80 stand for themselves, the others for their glyph's code point.
std::uint32_t codePointForByte(const std::array<std::uint32_t, 128>& glyphs, std::uint8_t byte);

/// The code point at p, advancing p past it; 0 (p not advanced) at the end or for an invalid sequence.
std::uint32_t decodeUtf8(const char*& p, const char* end);
/// Appends the UTF-8 form; code points above 0x10FFFF are skipped.
void appendUtf8(std::uint32_t codePoint, std::string& text);

// Command packets of the display's USB link.

/// 20 bytes, zero but for the command code in byte 0.
using CommandPacket = std::array<std::uint8_t, 20>;

struct LocalTime
{
    std::uint8_t second = 0;
    std::uint8_t minute = 0;
    std::uint8_t hour = 0;
    std::uint8_t day = 0;
    std::uint8_t month = 0;
    std::uint16_t year = 2000;
};

void makeCommandPacket(std::uint8_t command, CommandPacket& packet);
void copyCommandPacket(const CommandPacket& source, CommandPacket& packet);
/// Command 3 with second, minute, hour, day, month and year - 2000 as packed decimal in bytes 1-6.
void makeSetClockPacket(const LocalTime& time, CommandPacket& packet);
/// Throws std::runtime_error "could not convert calendar time to local time".
LocalTime localTimeNow();
