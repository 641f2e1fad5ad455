// Base64 encoding and decoding, three bytes to four symbols.
#include "vork/crypto/base64.h"

#include "vork/base/exception.h"
#include "vork/base/format.h"

#include <array>

namespace vork {

namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::uint8_t, 128> makeDecodeTable()
{
    std::array<std::uint8_t, 128> table {};
    for (auto& v : table)
        v = 255;
    for (std::uint8_t i = 0; i < 64; ++i)
        table[std::size_t(alphabet[i])] = i;
    return table;
}

constexpr std::array<std::uint8_t, 128> decodeTable = makeDecodeTable();

std::size_t encodedLength(std::size_t count)
{
    return (count + 2) / 3 * 4;
}

[[noreturn]] void badSequence()
{
    throw Exception(translate("bad Base64 sequence"));
}

std::uint8_t symbol(char c)
{
    auto u = static_cast<unsigned char>(c);
    if (u >= 128 || decodeTable[u] == 255)
        badSequence();
    return decodeTable[u];
}

// Appends the bytes of the text to out through push(byte).
template <class Push> void decode(const char* text, std::size_t length, Push push)
{
    if (length % 4 != 0)
        badSequence();
    for (std::size_t i = 0; i < length; i += 4) {
        const char* g = text + i;
        bool pad4 = g[3] == '=';
        bool pad3 = pad4 && g[2] == '=';
        std::uint32_t a = symbol(g[0]), b = symbol(g[1]);
        std::uint32_t c = pad3 ? 0 : symbol(g[2]);
        std::uint32_t d = pad4 ? 0 : symbol(g[3]);
        std::uint32_t bits = (a << 18) | (b << 12) | (c << 6) | d;
        push(std::uint8_t(bits >> 16));
        if (!pad3)
            push(std::uint8_t(bits >> 8));
        if (!pad4)
            push(std::uint8_t(bits));
    }
}

} // namespace

void base64EncodeRaw(const void* bytes, std::size_t count, char* out)
{
    auto p = static_cast<const std::uint8_t*>(bytes);
    for (std::size_t i = 0; i < count; i += 3) {
        std::size_t left = count - i;
        std::uint32_t b0 = p[i];
        *out++ = alphabet[b0 >> 2];
        if (left == 1) {
            *out++ = alphabet[(b0 & 0x03) << 4];
            *out++ = '=';
            *out++ = '=';
            return;
        }
        std::uint32_t b1 = p[i + 1];
        *out++ = alphabet[((b0 & 0x03) << 4) | (b1 >> 4)];
        if (left == 2) {
            *out++ = alphabet[(b1 & 0x0F) << 2];
            *out++ = '=';
            return;
        }
        std::uint32_t b2 = p[i + 2];
        *out++ = alphabet[((b1 & 0x0F) << 2) | (b2 >> 6)];
        *out++ = alphabet[b2 & 0x3F];
    }
}

std::string base64Encode(const void* bytes, std::size_t count)
{
    std::string out(encodedLength(count), '\0');
    base64EncodeRaw(bytes, count, out.data());
    return out;
}

String base64EncodeString(const void* bytes, std::size_t count)
{
    std::string text = base64Encode(bytes, count);
    return String(std::wstring(text.begin(), text.end()));
}

void base64EncodeInto(const void* bytes, std::size_t count, ByteArray& out)
{
    out.resize(encodedLength(count));
    base64EncodeRaw(bytes, count, reinterpret_cast<char*>(out.data()));
}

void base64Decode(const char* text, std::size_t length, std::vector<char>& out)
{
    out.clear();
    out.reserve(length / 4 * 3);
    decode(text, length, [&](std::uint8_t b) { out.push_back(char(b)); });
}

void base64Decode(const std::string& text, std::vector<char>& out)
{
    base64Decode(text.data(), text.size(), out);
}

void base64DecodeInto(const char* text, std::size_t length, ByteArray& out)
{
    out.clear();
    out.reserve(length / 4 * 3);
    decode(text, length, [&](std::uint8_t b) { out.push_back(b); });
}

} // namespace vork
