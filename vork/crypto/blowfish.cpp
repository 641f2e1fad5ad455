// Blowfish key schedule and block rounds over the initial digits of pi.
#include "vork/crypto/blowfish.h"

#include "vork/crypto/internal/pi_words.h"

#include <cstring>
#include <stdexcept>

namespace vork {

namespace {

void checkLength(std::size_t length)
{
    if (length == 0 || length % 8 != 0)
        throw std::length_error("Incorrect buffer length");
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

Blowfish::Blowfish(const void* key, std::size_t length)
{
    if (length == 0 || length > 72)
        throw std::invalid_argument("Blowfish key length must be 1 to 72 bytes");
    std::memcpy(p_, detail::piWords, sizeof p_);
    std::memcpy(s_, detail::piWords + 18, sizeof s_);
    auto k = static_cast<const std::uint8_t*>(key);
    std::size_t at = 0;
    for (std::uint32_t& word : p_) {
        std::uint32_t data = 0;
        for (int i = 0; i < 4; ++i) {
            data = (data << 8) | k[at];
            at = (at + 1) % length;
        }
        word ^= data;
    }
    std::uint32_t left = 0, right = 0;
    for (int i = 0; i < 18; i += 2) {
        encipherBlock(left, right);
        p_[i] = left;
        p_[i + 1] = right;
    }
    for (auto& box : s_) {
        for (int i = 0; i < 256; i += 2) {
            encipherBlock(left, right);
            box[i] = left;
            box[i + 1] = right;
        }
    }
}

std::uint32_t Blowfish::f(std::uint32_t x) const
{
    return ((s_[0][x >> 24] + s_[1][(x >> 16) & 0xFF]) ^ s_[2][(x >> 8) & 0xFF]) + s_[3][x & 0xFF];
}

void Blowfish::encipherBlock(std::uint32_t& left, std::uint32_t& right) const
{
    std::uint32_t l = left, r = right;
    for (int i = 0; i < 16; ++i) {
        l ^= p_[i];
        r ^= f(l);
        std::swap(l, r);
    }
    std::swap(l, r);
    r ^= p_[16];
    l ^= p_[17];
    left = l;
    right = r;
}

void Blowfish::decipherBlock(std::uint32_t& left, std::uint32_t& right) const
{
    std::uint32_t l = left, r = right;
    for (int i = 17; i > 1; --i) {
        l ^= p_[i];
        r ^= f(l);
        std::swap(l, r);
    }
    std::swap(l, r);
    r ^= p_[1];
    l ^= p_[0];
    left = l;
    right = r;
}

void Blowfish::encrypt(void* data, std::size_t length) const
{
    checkLength(length);
    auto p = static_cast<std::uint8_t*>(data);
    for (std::size_t i = 0; i < length; i += 8) {
        std::uint32_t l = loadBE(p + i), r = loadBE(p + i + 4);
        encipherBlock(l, r);
        storeBE(p + i, l);
        storeBE(p + i + 4, r);
    }
}

void Blowfish::decrypt(void* data, std::size_t length) const
{
    checkLength(length);
    auto p = static_cast<std::uint8_t*>(data);
    for (std::size_t i = 0; i < length; i += 8) {
        std::uint32_t l = loadBE(p + i), r = loadBE(p + i + 4);
        decipherBlock(l, r);
        storeBE(p + i, l);
        storeBE(p + i + 4, r);
    }
}

} // namespace vork
