// SHA-256, HMAC, PBKDF2 and ChaCha20 for the enciphered file variant.
#include "calbrin/internal/cipher.h"

#include <algorithm>
#include <cstring>

namespace calbrin {
namespace {

inline uint32_t rotr(uint32_t x, int n)
{
    return (x >> n) | (x << (32 - n));
}
inline uint32_t rotl(uint32_t x, int n)
{
    return (x << n) | (x >> (32 - n));
}

const uint32_t kK[64] = {
    0x428a2f98,
    0x71374491,
    0xb5c0fbcf,
    0xe9b5dba5,
    0x3956c25b,
    0x59f111f1,
    0x923f82a4,
    0xab1c5ed5,
    0xd807aa98,
    0x12835b01,
    0x243185be,
    0x550c7dc3,
    0x72be5d74,
    0x80deb1fe,
    0x9bdc06a7,
    0xc19bf174,
    0xe49b69c1,
    0xefbe4786,
    0x0fc19dc6,
    0x240ca1cc,
    0x2de92c6f,
    0x4a7484aa,
    0x5cb0a9dc,
    0x76f988da,
    0x983e5152,
    0xa831c66d,
    0xb00327c8,
    0xbf597fc7,
    0xc6e00bf3,
    0xd5a79147,
    0x06ca6351,
    0x14292967,
    0x27b70a85,
    0x2e1b2138,
    0x4d2c6dfc,
    0x53380d13,
    0x650a7354,
    0x766a0abb,
    0x81c2c92e,
    0x92722c85,
    0xa2bfe8a1,
    0xa81a664b,
    0xc24b8b70,
    0xc76c51a3,
    0xd192e819,
    0xd6990624,
    0xf40e3585,
    0x106aa070,
    0x19a4c116,
    0x1e376c08,
    0x2748774c,
    0x34b0bcb5,
    0x391c0cb3,
    0x4ed8aa4a,
    0x5b9cca4f,
    0x682e6ff3,
    0x748f82ee,
    0x78a5636f,
    0x84c87814,
    0x8cc70208,
    0x90befffa,
    0xa4506ceb,
    0xbef9a3f7,
    0xc67178f2,
};

struct Sha256
{
    uint32_t h[8]
        = { 0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19 };
    uint8_t buf[64];
    size_t used = 0;
    uint64_t total = 0;

    void block(const uint8_t* p)
    {
        uint32_t w[64];
        for (int i = 0; i < 16; ++i)
            w[i] = (uint32_t(p[4 * i]) << 24) | (uint32_t(p[4 * i + 1]) << 16) | (uint32_t(p[4 * i + 2]) << 8)
                | p[4 * i + 3];
        for (int i = 16; i < 64; ++i) {
            uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
        for (int i = 0; i < 64; ++i) {
            uint32_t t1 = k + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + kK[i] + w[i];
            uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            k = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        h[0] += a;
        h[1] += b;
        h[2] += c;
        h[3] += d;
        h[4] += e;
        h[5] += f;
        h[6] += g;
        h[7] += k;
    }
    void update(const uint8_t* p, size_t n)
    {
        total += n;
        while (n > 0) {
            size_t take = std::min(n, 64 - used);
            std::memcpy(buf + used, p, take);
            used += take;
            p += take;
            n -= take;
            if (used == 64) {
                block(buf);
                used = 0;
            }
        }
    }
    void final(uint8_t out[32])
    {
        uint64_t bits = total * 8;
        uint8_t pad = 0x80;
        update(&pad, 1);
        uint8_t zero = 0;
        while (used != 56)
            update(&zero, 1);
        uint8_t len[8];
        for (int i = 0; i < 8; ++i)
            len[i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
        update(len, 8);
        for (int i = 0; i < 8; ++i) {
            out[4 * i] = static_cast<uint8_t>(h[i] >> 24);
            out[4 * i + 1] = static_cast<uint8_t>(h[i] >> 16);
            out[4 * i + 2] = static_cast<uint8_t>(h[i] >> 8);
            out[4 * i + 3] = static_cast<uint8_t>(h[i]);
        }
    }
};

struct Hmac
{
    Sha256 inner, outer;
    Hmac(const uint8_t* key, size_t n)
    {
        uint8_t k[64] = {};
        if (n > 64)
            sha256(key, n, k);
        else
            std::memcpy(k, key, n);
        uint8_t ipad[64], opad[64];
        for (int i = 0; i < 64; ++i) {
            ipad[i] = k[i] ^ 0x36;
            opad[i] = k[i] ^ 0x5c;
        }
        inner.update(ipad, 64);
        outer.update(opad, 64);
    }
    void mac(const uint8_t* data, size_t n, uint8_t out[32]) const
    {
        Sha256 i = inner, o = outer;
        i.update(data, n);
        uint8_t d[32];
        i.final(d);
        o.update(d, 32);
        o.final(out);
    }
};

void chachaBlock(const uint32_t key[8], const uint32_t nonce[2], uint64_t counter, uint8_t out[64])
{
    uint32_t s[16] = { 0x61707865, 0x3320646e, 0x79622d32, 0x6b206574, key[0], key[1], key[2], key[3], key[4],
        key[5], key[6], key[7], uint32_t(counter), uint32_t(counter >> 32), nonce[0], nonce[1] };
    uint32_t x[16];
    std::memcpy(x, s, sizeof x);
    auto qr = [&x](int a, int b, int c, int d) {
        x[a] += x[b];
        x[d] = rotl(x[d] ^ x[a], 16);
        x[c] += x[d];
        x[b] = rotl(x[b] ^ x[c], 12);
        x[a] += x[b];
        x[d] = rotl(x[d] ^ x[a], 8);
        x[c] += x[d];
        x[b] = rotl(x[b] ^ x[c], 7);
    };
    for (int i = 0; i < 10; ++i) {
        qr(0, 4, 8, 12);
        qr(1, 5, 9, 13);
        qr(2, 6, 10, 14);
        qr(3, 7, 11, 15);
        qr(0, 5, 10, 15);
        qr(1, 6, 11, 12);
        qr(2, 7, 8, 13);
        qr(3, 4, 9, 14);
    }
    for (int i = 0; i < 16; ++i) {
        uint32_t v = x[i] + s[i];
        out[4 * i] = static_cast<uint8_t>(v);
        out[4 * i + 1] = static_cast<uint8_t>(v >> 8);
        out[4 * i + 2] = static_cast<uint8_t>(v >> 16);
        out[4 * i + 3] = static_cast<uint8_t>(v >> 24);
    }
}

inline uint32_t le32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

} // namespace

void sha256(const uint8_t* data, size_t n, uint8_t out[32])
{
    Sha256 s;
    s.update(data, n);
    s.final(out);
}

Cipher::Cipher(const uint8_t* passPhrase, size_t passLength, const uint8_t* salt, size_t saltLength)
{
    // PBKDF2-HMAC-SHA256, two output blocks: 32 key bytes and 8 nonce bytes.
    Hmac prf(passPhrase, passLength);
    uint8_t derived[64];
    std::vector<uint8_t> first(salt, salt + saltLength);
    first.resize(saltLength + 4);
    for (uint32_t blockNo = 1; blockNo <= 2; ++blockNo) {
        first[saltLength] = static_cast<uint8_t>(blockNo >> 24);
        first[saltLength + 1] = static_cast<uint8_t>(blockNo >> 16);
        first[saltLength + 2] = static_cast<uint8_t>(blockNo >> 8);
        first[saltLength + 3] = static_cast<uint8_t>(blockNo);
        uint8_t u[32], t[32];
        prf.mac(first.data(), first.size(), u);
        std::memcpy(t, u, 32);
        for (uint32_t i = 1; i < kIterations; ++i) {
            prf.mac(u, 32, u);
            for (int k = 0; k < 32; ++k)
                t[k] ^= u[k];
        }
        std::memcpy(derived + 32 * (blockNo - 1), t, 32);
    }
    for (int i = 0; i < 8; ++i)
        key_[i] = le32(derived + 4 * i);
    nonce_[0] = le32(derived + 32);
    nonce_[1] = le32(derived + 36);
}

void Cipher::apply(uint64_t position, uint8_t* data, size_t n) const
{
    uint8_t ks[64];
    while (n > 0) {
        uint64_t counter = position / 64;
        size_t skip = static_cast<size_t>(position % 64);
        chachaBlock(key_, nonce_, counter, ks);
        size_t take = std::min(n, 64 - skip);
        for (size_t i = 0; i < take; ++i)
            data[i] ^= ks[skip + i];
        data += take;
        n -= take;
        position += take;
    }
}

} // namespace calbrin
