// vork::Uuid: 16 bytes in the GUID memory layout (a 32-bit field and two 16-bit fields little-endian,
// then 8 bytes), with creation from the system's random source and the text forms.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "vork/base/string.h"

namespace vork {

class Uuid
{
public:
    /// The nil UUID, or a new random one when create is true (nil if the system has no random source).
    explicit Uuid(bool create = false);
    /// From the canonical text without braces (either letter case); throws vork::Exception "Could not
    /// create UUID" for anything else.
    explicit Uuid(const String& text);
    constexpr explicit Uuid(const std::array<std::uint8_t, 16>& bytes)
        : bytes_(bytes)
    {
    }

    static Uuid nil() { return Uuid(); }
    /// A new random UUID (version 4); false when the system's random source failed.
    static bool create(Uuid& out);
    /// Parses the canonical text; false and out untouched on failure.
    static bool parse(Uuid& out, const String& text);
    static bool parse(Uuid& out, const std::string& narrow);

    bool isNil() const;
    const std::array<std::uint8_t, 16>& bytes() const { return bytes_; }
    std::uint8_t* data() { return bytes_.data(); }
    const std::uint8_t* data() const { return bytes_.data(); }

    friend bool operator==(const Uuid& a, const Uuid& b) { return a.bytes_ == b.bytes_; }
    friend bool operator!=(const Uuid& a, const Uuid& b) { return !(a == b); }
    /// Byte order in memory, each byte unsigned (not the order of the texts).
    friend bool operator<(const Uuid& a, const Uuid& b) { return a.bytes_ < b.bytes_; }

private:
    std::array<std::uint8_t, 16> bytes_ {};
};

/// "00000000-0000-0000-0000-000000000001".
extern const Uuid uuidOne;

/// Lower-case canonical text without braces, 36 characters.
String uuidToString(const Uuid& id);
std::string uuidToNarrowString(const Uuid& id);
/// The canonical text between "{" and "}" (38 characters); the conversion cannot fail here.
String uuidToBracedString(const Uuid& id);
/// 32 upper-case hexadecimal digits, two per byte in memory order, and a terminating zero (33 chars).
void uuidToHex(const std::uint8_t* bytes16, char* out33);
/// The inverse of uuidToHex; false (bytes untouched) when a character is not a hexadecimal digit.
bool uuidFromHex(std::uint8_t* bytes16, const char* hex32);
/// Copies text with its terminating zero into out33 and returns true only when it is exactly 32
/// characters long; otherwise out33 is untouched.
bool copyHexUuid(char* out33, const std::string& text);

} // namespace vork
