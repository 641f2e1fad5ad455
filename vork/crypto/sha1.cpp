// SHA-1 compression and padding.
#include "vork/crypto/sha1.h"

#include <cstring>

namespace vork {

namespace {

inline std::uint32_t rotl(std::uint32_t x, int n)
{
    return (x << n) | (x >> (32 - n));
}

inline std::uint32_t loadBE(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

inline void storeBE(std::uint8_t* p, std::uint32_t v)
{
    p[0] = std::uint8_t(v >> 24);
    p[1] = std::uint8_t(v >> 16);
    p[2] = std::uint8_t(v >> 8);
    p[3] = std::uint8_t(v);
}

} // namespace

void Sha1::init()
{
    state[0] = 0x67452301;
    state[1] = 0xEFCDAB89;
    state[2] = 0x98BADCFE;
    state[3] = 0x10325476;
    state[4] = 0xC3D2E1F0;
    bitCountLow = 0;
    bitCountHigh = 0;
    index = 0;
}

void Sha1::compress(const std::uint8_t* chunk)
{
    std::uint32_t w[80];
    for (int t = 0; t < 16; ++t)
        w[t] = loadBE(chunk + 4 * t);
    for (int t = 16; t < 80; ++t)
        w[t] = rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    auto step = [&](std::uint32_t f, std::uint32_t k, std::uint32_t word) {
        std::uint32_t temp = rotl(a, 5) + f + e + k + word;
        e = d;
        d = c;
        c = rotl(b, 30);
        b = a;
        a = temp;
    };
    for (int t = 0; t < 20; ++t)
        step((b & c) | (~b & d), 0x5A827999, w[t]);
    for (int t = 20; t < 40; ++t)
        step(b ^ c ^ d, 0x6ED9EBA1, w[t]);
    for (int t = 40; t < 60; ++t)
        step((b & c) | (b & d) | (c & d), 0x8F1BBCDC, w[t]);
    for (int t = 60; t < 80; ++t)
        step(b ^ c ^ d, 0xCA62C1D6, w[t]);
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
}

void Sha1::transform()
{
    compress(block);
}

void Sha1::update(const void* data, std::uint64_t size)
{
    auto p = static_cast<const std::uint8_t*>(data);
    std::uint64_t bits = size * 8; // the count is modulo 2^64 bits
    std::uint32_t low = bitCountLow;
    bitCountLow += std::uint32_t(bits);
    bitCountHigh += std::uint32_t(bits >> 32) + (bitCountLow < low ? 1 : 0);
    if (index) {
        std::size_t take = std::size_t(64 - index) < size ? std::size_t(64 - index) : std::size_t(size);
        std::memcpy(block + index, p, take);
        index = std::uint8_t(index + take);
        p += take;
        size -= take;
        if (index < 64)
            return;
        transform();
        index = 0;
    }
    for (; size >= 64; size -= 64, p += 64)
        compress(p);
    if (size) {
        std::memcpy(block, p, std::size_t(size));
        index = std::uint8_t(size);
    }
}

void Sha1::pad()
{
    block[index] = 0x80;
    if (index < 56) {
        std::memset(block + index + 1, 0, 55 - index);
    } else {
        std::memset(block + index + 1, 0, 63 - index);
        transform();
        std::memset(block, 0, 56);
    }
    storeBE(block + 56, bitCountHigh);
    storeBE(block + 60, bitCountLow);
    transform();
    index = 0;
}

void Sha1::final(std::uint8_t* digest)
{
    pad();
    for (int i = 0; i < 5; ++i)
        storeBE(digest + 4 * i, state[i]);
    bitCountLow = 0;
    bitCountHigh = 0;
}

void Sha1::digest(const void* data, std::size_t size, std::uint8_t* out)
{
    Sha1 sha;
    sha.init();
    sha.update(data, size);
    sha.final(out);
}

} // namespace vork
