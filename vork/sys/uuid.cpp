// UUID creation from getrandom and the canonical text form over the GUID memory layout.
#include "vork/sys/uuid.h"

#include "vork/base/exception.h"
#include "vork/base/format.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>

namespace vork {

namespace {

// Byte positions of the canonical text's 16 digit pairs in the GUID memory layout.
constexpr int textOrder[16] = { 3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15 };

int hexValue(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

template <class Text> bool parseText(std::array<std::uint8_t, 16>& out, const Text& text)
{
    if (text.size() != 36)
        return false;
    std::array<std::uint8_t, 16> bytes {};
    std::size_t at = 0;
    for (int i = 0; i < 16; ++i) {
        if (at == 8 || at == 13 || at == 18 || at == 23) {
            if (text[at] != '-')
                return false;
            ++at;
        }
        auto hi = std::uint32_t(text[at]), lo = std::uint32_t(text[at + 1]);
        int h = hi < 128 ? hexValue(int(hi)) : -1, l = lo < 128 ? hexValue(int(lo)) : -1;
        if (h < 0 || l < 0)
            return false;
        bytes[std::size_t(textOrder[i])] = std::uint8_t(h * 16 + l);
        at += 2;
    }
    out = bytes;
    return true;
}

std::string canonical(const std::array<std::uint8_t, 16>& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            out += '-';
        std::uint8_t b = bytes[std::size_t(textOrder[i])];
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

} // namespace

const Uuid uuidOne(std::array<std::uint8_t, 16> { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 });

Uuid::Uuid(bool createNew)
{
    if (createNew)
        create(*this);
}

Uuid::Uuid(const String& text)
{
    if (!parse(*this, text))
        throw Exception(translate("Could not create UUID"));
}

bool Uuid::create(Uuid& out)
{
    std::array<std::uint8_t, 16> bytes;
    std::size_t got = 0;
    while (got < bytes.size()) {
        ssize_t n = ::getrandom(bytes.data() + got, bytes.size() - got, 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        got += std::size_t(n);
    }
    // Version 4 in the high nibble of the third field (stored little-endian), variant 10xx in byte 8.
    bytes[7] = std::uint8_t((bytes[7] & 0x0F) | 0x40);
    bytes[8] = std::uint8_t((bytes[8] & 0x3F) | 0x80);
    out.bytes_ = bytes;
    return true;
}

bool Uuid::parse(Uuid& out, const String& text)
{
    return parseText(out.bytes_, text.ToStdWstring());
}

bool Uuid::parse(Uuid& out, const std::string& narrow)
{
    return parseText(out.bytes_, narrow);
}

bool Uuid::isNil() const
{
    for (std::uint8_t b : bytes_)
        if (b)
            return false;
    return true;
}

String uuidToString(const Uuid& id)
{
    std::string text = canonical(id.bytes());
    return String(std::wstring(text.begin(), text.end()));
}

std::string uuidToNarrowString(const Uuid& id)
{
    return canonical(id.bytes());
}

String uuidToBracedString(const Uuid& id)
{
    std::string text = "{" + canonical(id.bytes()) + "}";
    return String(std::wstring(text.begin(), text.end()));
}

void uuidToHex(const std::uint8_t* bytes16, char* out33)
{
    static const char digits[] = "0123456789ABCDEF";
    for (int i = 0; i < 16; ++i) {
        out33[2 * i] = digits[bytes16[i] >> 4];
        out33[2 * i + 1] = digits[bytes16[i] & 15];
    }
    out33[32] = 0;
}

bool uuidFromHex(std::uint8_t* bytes16, const char* hex32)
{
    std::uint8_t bytes[16];
    for (int i = 0; i < 16; ++i) {
        int h = hexValue(static_cast<unsigned char>(hex32[2 * i]));
        if (h < 0)
            return false;
        int l = hexValue(static_cast<unsigned char>(hex32[2 * i + 1]));
        if (l < 0)
            return false;
        bytes[i] = std::uint8_t(h * 16 + l);
    }
    std::memcpy(bytes16, bytes, 16);
    return true;
}

bool copyHexUuid(char* out33, const std::string& text)
{
    if (text.size() != 32)
        return false;
    std::memcpy(out33, text.c_str(), 33);
    return true;
}

} // namespace vork
