// Windows-1252, UTF-8 and UTF-16 conversions.
#include "calbrin/internal/text.h"

#include "platform/codepage/codepage.h"

namespace calbrin {
namespace {

// Windows-1252 0x80..0x9F; the five unassigned codes map to the C1 control of the same number.
const char16_t kHigh[32] = { 0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
    0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013,
    0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178 };

} // namespace

// Counts 16-bit units before the terminating zero, which must be there. A surrogate pair counts as
// two.
size_t length16(const char16_t* text)
{
    size_t n = 0;
    while (text[n])
        ++n;
    return n;
}

std::u16string ansiToUtf16(const char* text, size_t n)
{
    std::u16string out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        auto b = static_cast<uint8_t>(text[i]);
        // Outside 0x80 to 0x9F the byte equals its Unicode code point, so only that range needs
        // the table: 0x80 gives U+20AC.
        out.push_back(b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char16_t(b));
    }
    return out;
}

std::string utf16ToAnsi(const char16_t* text, size_t n)
{
    std::string out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        char16_t c = text[i];
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        char mapped = '?';
        // The table index is the byte's distance from 0x80, so U+0178 at index 31 becomes 0x9F.
        for (int k = 0; k < 32; ++k)
            if (kHigh[k] == c) {
                mapped = static_cast<char>(0x80 + k);
                break;
            }
        // Skips the low half of a valid pair, so one character outside the 16-bit range yields one
        // '?' and not two.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            ++i;
        out.push_back(mapped);
    }
    return out;
}

bool utf16ToUtf8(const char16_t* text, size_t n, std::string& out)
{
    out.clear();
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        uint32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            // On failure out keeps the text converted so far.
            if (i + 1 >= n || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
                return false;
            // For D83D DE00 this is 0x10000 + 0xF400 + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
        platform::codepage::appendUtf8(out, c);
    }
    return true;
}

std::u16string utf8ToUtf16(const char* text, size_t n)
{
    std::u16string out;
    out.reserve(n);
    const auto* p = reinterpret_cast<const uint8_t*>(text);
    size_t i = 0;
    while (i < n) {
        uint32_t b = p[i];
        uint32_t c;
        int extra;
        if (b < 0x80) {
            out.push_back(static_cast<char16_t>(b));
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F;
            extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07;
            extra = 3;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            // The bounds test comes first, so a sequence cut off by the end of the input is not
            // read past n.
            if (i + k >= n || (p[i + k] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (p[i + k] & 0x3F);
        }
        static const uint32_t kMin[4] = { 0, 0x80, 0x800, 0x10000 };
        // kMin is the smallest code point that needs this many extra bytes and rejects overlong
        // forms: C0 80 decodes to 0, below 0x80. Only the lead byte is skipped, so decoding
        // resumes at the next one; a final E2 82 gives two U+FFFD.
        if (!ok || c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        i += extra + 1;
        // Splits the code point into a surrogate pair: 0x1F600 less 0x10000 is 0xF600, which gives
        // D83D and DE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

std::string ansiToUtf8(const char* text, size_t n)
{
    std::u16string wide = ansiToUtf16(text, n);
    std::string out;
    // The result needs no check, since the Windows-1252 conversion produces no surrogates.
    utf16ToUtf8(wide.data(), wide.size(), out);
    return out;
}

} // namespace calbrin
