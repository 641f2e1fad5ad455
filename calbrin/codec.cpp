// Block codec: LZRW1-KH with 16-bit control words, 12-bit distances and run items.
#include "calbrin/internal/codec.h"

#include <cstring>

namespace calbrin {

// At each position a run of 16 or more equal bytes is taken first, then a match of 3 to 18 bytes,
// then a literal. The hash table holds one candidate position per hash, so a newer position
// replaces an older one.
uint32_t compressBlock(const uint8_t* in, uint8_t* out, uint32_t n)
{
    int16_t table[4096];
    std::memset(table, 0xFF, sizeof table);
    out[0] = 0x40;
    uint32_t ctrlPos = 1, y = 3, items = 0, x = 0;
    uint32_t ctrl = 0;
    auto putCtrl = [&] {
        out[ctrlPos] = static_cast<uint8_t>(ctrl >> 8);
        out[ctrlPos + 1] = static_cast<uint8_t>(ctrl);
    };
    // Coding stops once the output outgrows the input, since the raw copy below then replaces it.
    // An iteration entered at y == n adds at most a control word and a run, 2 + 4 bytes, hence the
    // 6 spare bytes in out.
    while (x < n && y <= n) {
        if (items == 16) {
            putCtrl();
            ctrlPos = y;
            y += 2;
            items = 0;
            ctrl = 0;
        }
        uint32_t run = 1;
        while (x + run < n && run < 4095 && in[x + run] == in[x])
            ++run;
        if (run >= 16) {
            // Distance 0 marks a run. Capping runs at 4095 keeps the high length byte at 15 or
            // less, so the distance nibble stays zero. A run of 300 stores 284 as 0, 1, 28.
            out[y] = 0;
            out[y + 1] = static_cast<uint8_t>((run - 16) >> 8);
            out[y + 2] = static_cast<uint8_t>(run - 16);
            out[y + 3] = in[x];
            ctrl = (ctrl << 1) | 1;
            x += run;
            y += 4;
        } else {
            uint32_t count = 0;
            int32_t e = -1;
            if (x + 3 <= n) {
                uint32_t h
                    = ((40543u * ((((uint32_t(in[x]) << 4) ^ in[x + 1]) << 4) ^ in[x + 2])) & 0xFFFF) >> 4;
                h &= 0xFFF;
                e = table[h];
                // Positions above 32767 change value in the 16-bit table; the distance test
                // rejects them, so they yield no match.
                if (e != -1 && int64_t(x) - e < 4096 && int64_t(x) - e > 0) {
                    while (count < 18 && x + count < n && in[e + count] == in[x + count])
                        ++count;
                }
                table[h] = static_cast<int16_t>(x);
            }
            if (count >= 3) {
                // Distance 5 with count 7 gives 5 * 16 + 4 = 84; the decoder splits it back.
                uint32_t word = (x - uint32_t(e)) * 16 + count - 3;
                out[y] = static_cast<uint8_t>(word >> 8);
                out[y + 1] = static_cast<uint8_t>(word);
                ctrl = (ctrl << 1) | 1;
                x += count;
                y += 2;
            } else {
                out[y] = in[x];
                ctrl <<= 1;
                x += 1;
                y += 1;
            }
        }
        ++items;
    }
    // Left-aligns a partly filled word, because the decoder tests the top bit first.
    ctrl <<= (16 - items);
    putCtrl();
    if (y > n) {
        out[0] = 0x80;
        if (n)
            std::memcpy(out + 1, in, n);
        return n + 1;
    }
    return y;
}

uint32_t decompressBlock(const uint8_t* in, uint32_t m, uint8_t* out, uint64_t capacity)
{
    constexpr uint32_t kBad = UINT32_MAX;
    if (m == 0)
        return 0;
    if (in[0] == 0x80) {
        if (m - 1 > capacity)
            return kBad;
        if (m > 1)
            std::memcpy(out, in + 1, m - 1);
        return m - 1;
    }
    if (m < 3)
        return kBad;
    uint32_t ctrl = (uint32_t(in[1]) << 8) | in[2];
    int bits = 16;
    uint32_t pos = 3;
    uint64_t o = 0;
    // Keeps the result below UINT32_MAX, which signals a malformed block.
    const uint64_t limit = capacity < kBad ? capacity : kBad - 1;
    while (pos < m) {
        if (bits == 0) {
            // A control word must be followed by at least one item byte.
            if (m - pos < 3)
                return kBad;
            ctrl = (uint32_t(in[pos]) << 8) | in[pos + 1];
            pos += 2;
            bits = 16;
        }
        if (!(ctrl & 0x8000)) {
            if (o + 1 > limit)
                return kBad;
            out[o++] = in[pos++];
        } else {
            if (m - pos < 2)
                return kBad;
            uint32_t d = uint32_t(in[pos]) * 16 + (in[pos + 1] >> 4);
            if (d != 0) {
                uint32_t len = (in[pos + 1] & 15u) + 3;
                if (d > o || o + len > limit)
                    return kBad;
                // Source and destination overlap when d < len, so bytes must be copied singly, in
                // ascending order.
                for (uint32_t i = 0; i < len; ++i, ++o)
                    out[o] = out[o - d];
                pos += 2;
            } else {
                if (m - pos < 4)
                    return kBad;
                uint32_t len = uint32_t(in[pos + 1]) * 256 + in[pos + 2] + 16;
                if (o + len > limit)
                    return kBad;
                std::memset(out + o, in[pos + 3], len);
                o += len;
                pos += 4;
            }
        }
        ctrl <<= 1;
        --bits;
    }
    return static_cast<uint32_t>(o);
}

} // namespace calbrin
