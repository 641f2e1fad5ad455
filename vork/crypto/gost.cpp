// GOST R 34.11-94: 256-bit blocks, a step function built on four GOST 28147-89 block encryptions and
// the linear mixing of 16-bit words, with the test parameter set S-boxes. Numbers of 256 bits are
// kept as 32 bytes, least significant first.
#include "vork/crypto/gost.h"

#include <cstring>
#include <mutex>

namespace vork {

namespace {

// The test parameter set S-boxes K1 to K8; K1 substitutes the lowest nibble.
constexpr std::uint8_t kSBoxes[8][16] = {
    { 4, 10, 9, 2, 13, 8, 0, 14, 6, 11, 1, 12, 7, 15, 5, 3 },
    { 14, 11, 4, 12, 6, 13, 15, 10, 2, 3, 8, 1, 0, 7, 5, 9 },
    { 5, 8, 1, 13, 10, 3, 4, 2, 14, 15, 12, 7, 6, 0, 9, 11 },
    { 7, 13, 10, 1, 0, 8, 9, 15, 14, 4, 6, 12, 11, 2, 5, 3 },
    { 6, 12, 7, 1, 5, 15, 13, 8, 4, 10, 9, 14, 0, 3, 11, 2 },
    { 4, 11, 10, 0, 7, 2, 1, 13, 3, 6, 8, 5, 9, 12, 15, 14 },
    { 13, 11, 4, 1, 3, 15, 5, 9, 0, 10, 14, 7, 6, 8, 2, 12 },
    { 1, 15, 13, 0, 5, 7, 10, 4, 9, 2, 3, 14, 6, 11, 8, 12 },
};

// The third key constant.
constexpr std::uint8_t kC3[32]
    = { 0x00, 0xff, 0x00, 0xff, 0x00, 0xff, 0x00, 0xff, 0xff, 0x00, 0xff, 0x00, 0xff, 0x00, 0xff, 0x00, 0x00,
          0xff, 0xff, 0x00, 0xff, 0x00, 0x00, 0xff, 0xff, 0x00, 0x00, 0x00, 0xff, 0xff, 0x00, 0xff };

// Substitution and the rotation by 11 bits, one table per byte of the 32-bit word.
std::uint32_t gTables[4][256];
std::once_flag gTablesOnce;

std::uint32_t rotl11(std::uint32_t x)
{
    return (x << 11) | (x >> 21);
}

void buildTables()
{
    for (int b = 0; b < 4; ++b)
        for (std::uint32_t v = 0; v < 256; ++v) {
            const std::uint32_t low = kSBoxes[2 * b][v & 15];
            const std::uint32_t high = kSBoxes[2 * b + 1][v >> 4];
            gTables[b][v] = rotl11(((high << 4) | low) << (8 * b));
        }
}

std::uint32_t roundFunction(std::uint32_t x)
{
    return gTables[0][x & 255] ^ gTables[1][(x >> 8) & 255] ^ gTables[2][(x >> 16) & 255]
        ^ gTables[3][x >> 24];
}

std::uint32_t load32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16)
        | (std::uint32_t(p[3]) << 24);
}

void store32(std::uint8_t* p, std::uint32_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
    p[2] = std::uint8_t(v >> 16);
    p[3] = std::uint8_t(v >> 24);
}

// One 64-bit block enciphered with a 256-bit key: 24 rounds with the key words in order, 8 in reverse.
void encrypt(const std::uint8_t* key, const std::uint8_t* in, std::uint8_t* out)
{
    std::uint32_t k[8];
    for (int i = 0; i < 8; ++i)
        k[i] = load32(key + 4 * i);
    std::uint32_t n1 = load32(in);
    std::uint32_t n2 = load32(in + 4);
    for (int pass = 0; pass < 3; ++pass)
        for (int j = 0; j < 8; j += 2) {
            n2 ^= roundFunction(n1 + k[j]);
            n1 ^= roundFunction(n2 + k[j + 1]);
        }
    for (int j = 7; j > 0; j -= 2) {
        n2 ^= roundFunction(n1 + k[j]);
        n1 ^= roundFunction(n2 + k[j - 1]);
    }
    store32(out, n2);
    store32(out + 4, n1);
}

// The 64-bit words y4 y3 y2 y1 become (y1 ^ y2) y4 y3 y2.
void shiftA(std::uint8_t* y)
{
    std::uint8_t first[8];
    for (int i = 0; i < 8; ++i)
        first[i] = y[i] ^ y[8 + i];
    std::memmove(y, y + 8, 24);
    std::memcpy(y + 24, first, 8);
}

// Byte i + 4k of the key is byte 8i + k of w.
void permute(const std::uint8_t* w, std::uint8_t* key)
{
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 8; ++k)
            key[i + 4 * k] = w[8 * i + k];
}

// The 16-bit words move down by one; the top word is y1 ^ y2 ^ y3 ^ y4 ^ y13 ^ y16.
void psi(std::uint8_t* y)
{
    const std::uint8_t lo = y[0] ^ y[2] ^ y[4] ^ y[6] ^ y[24] ^ y[30];
    const std::uint8_t hi = y[1] ^ y[3] ^ y[5] ^ y[7] ^ y[25] ^ y[31];
    std::memmove(y, y + 2, 30);
    y[30] = lo;
    y[31] = hi;
}

void step(std::uint8_t* h, const std::uint8_t* m)
{
    std::uint8_t keys[4][32];
    std::uint8_t u[32];
    std::uint8_t v[32];
    std::uint8_t w[32];
    std::memcpy(u, h, 32);
    std::memcpy(v, m, 32);
    for (int i = 0; i < 32; ++i)
        w[i] = u[i] ^ v[i];
    permute(w, keys[0]);
    for (int j = 1; j < 4; ++j) {
        shiftA(u);
        if (j == 2)
            for (int i = 0; i < 32; ++i)
                u[i] ^= kC3[i];
        shiftA(v);
        shiftA(v);
        for (int i = 0; i < 32; ++i)
            w[i] = u[i] ^ v[i];
        permute(w, keys[j]);
    }

    std::uint8_t s[32];
    for (int i = 0; i < 4; ++i)
        encrypt(keys[i], h + 8 * i, s + 8 * i);

    for (int i = 0; i < 12; ++i)
        psi(s);
    for (int i = 0; i < 32; ++i)
        s[i] ^= m[i];
    psi(s);
    for (int i = 0; i < 32; ++i)
        s[i] ^= h[i];
    for (int i = 0; i < 61; ++i)
        psi(s);
    std::memcpy(h, s, 32);
}

void addTo(std::uint8_t* sum, const std::uint8_t* m)
{
    unsigned carry = 0;
    for (int i = 0; i < 32; ++i) {
        const unsigned t = unsigned(sum[i]) + m[i] + carry;
        sum[i] = std::uint8_t(t);
        carry = t >> 8;
    }
}

} // namespace

void GostDigest::init()
{
    std::call_once(gTablesOnce, buildTables);
    std::memset(checksum, 0, sizeof checksum);
    std::memset(hash, 0, sizeof hash);
    std::memset(block, 0, sizeof block);
    length = 0;
    fill = 0;
}

void GostDigest::update(const void* data, std::size_t size)
{
    auto p = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        const std::size_t take = size < std::size_t(32 - fill) ? size : std::size_t(32 - fill);
        std::memcpy(block + fill, p, take);
        fill = std::uint8_t(fill + take);
        p += take;
        size -= take;
        if (fill == 32) {
            step(hash, block);
            addTo(checksum, block);
            length += 32;
            fill = 0;
        }
    }
}

void GostDigest::final(std::uint8_t* digest)
{
    std::uint64_t bits = (length + fill) * 8;
    if (fill > 0) {
        std::memset(block + fill, 0, std::size_t(32 - fill));
        step(hash, block);
        addTo(checksum, block);
        fill = 0;
    }
    std::uint8_t l[32] = {};
    for (int i = 0; i < 8; ++i, bits >>= 8)
        l[i] = std::uint8_t(bits);
    step(hash, l);
    step(hash, checksum);
    std::memcpy(digest, hash, 32);
}

GostHash gostDigest(const void* data, std::size_t size)
{
    GostDigest context;
    context.init();
    context.update(data, size);
    GostHash out;
    context.final(out.data());
    return out;
}

std::string gostDigestText(const GostHash& digest)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (int word = 0; word < 8; ++word) {
        std::uint32_t v = load32(digest.data() + 4 * word);
        char buffer[8];
        int n = 0;
        do {
            buffer[n++] = digits[v & 15];
            v >>= 4;
        } while (v != 0);
        if (word > 0)
            text += ' ';
        while (n > 0)
            text += buffer[--n];
    }
    return text;
}

} // namespace vork
