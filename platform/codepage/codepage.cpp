// Code-page conversions: own UTF-8 and UTF-16 coders, byte tables for single-byte code pages (built once
// through iconv) and iconv for the rest, all replacing what they cannot convert.
#include "platform/codepage/codepage.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace platform::codepage {
namespace {

// Stands in for undecodable input on the way to wide text, and for surrogates or out-of-range
// values on the way out to UTF-8 and UTF-16.
constexpr wchar_t replacement = 0xFFFD;
// Written for characters that a single-byte or iconv code page cannot represent.
constexpr char defaultChar = '?';

bool isSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

// A negative wchar_t cast to char32_t becomes a huge value, so the upper bound rejects it as well.
bool isScalar(char32_t c)
{
    return c <= 0x10FFFF && !isSurrogate(c);
}

// iconv name of a code page, or nothing.
std::optional<std::string> iconvName(unsigned cp)
{
    switch (cp) {
    case 437:
        return "IBM437";
    case 850:
        return "IBM850";
    case 852:
        return "IBM852";
    case 866:
        return "IBM866";
    case 20127:
        return "ASCII";
    case 28591:
        return "ISO-8859-1";
    case 28592:
        return "ISO-8859-2";
    case 28593:
        return "ISO-8859-3";
    case 28594:
        return "ISO-8859-4";
    case 28595:
        return "ISO-8859-5";
    case 28596:
        return "ISO-8859-6";
    case 28597:
        return "ISO-8859-7";
    case 28598:
        return "ISO-8859-8";
    case 28599:
        return "ISO-8859-9";
    case 28603:
        return "ISO-8859-13";
    case 28605:
        return "ISO-8859-15";
    case 932:
        return "CP932";
    case 936:
        return "CP936";
    case 949:
        return "CP949";
    case 950:
        return "BIG5";
    default:
        break;
    }
    // The Windows pages build their name from the number, so 1251 gives "CP1251".
    if (cp >= 1250 && cp <= 1258)
        return "CP" + std::to_string(cp);
    return std::nullopt;
}

// Decides between the table path and the iconv path. The ISO range also takes in numbers that
// iconvName does not know, such as 28600; those get a null table and count as unsupported.
bool isSingleByte(unsigned cp)
{
    return cp == 437 || cp == 850 || cp == 852 || cp == 866 || cp == 20127 || (cp >= 1250 && cp <= 1258)
        || (cp >= 28591 && cp <= 28605);
}

// Owns one conversion descriptor and closes it on scope exit. Keep it as a local and do not copy
// it, since each copy would close the same descriptor.
struct IconvHandle
{
    iconv_t cd;
    explicit IconvHandle(iconv_t h)
        : cd(h)
    {
    }
    ~IconvHandle()
    {
        // iconv_open reports failure as -1 cast to iconv_t, not as null, so that value must not
        // reach iconv_close.
        if (cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd);
    }
    bool valid() const { return cd != reinterpret_cast<iconv_t>(-1); }
};

// Byte-to-character table of a single-byte code page and its reverse.
struct ByteTable
{
    std::array<wchar_t, 256> toChar {};
    std::unordered_map<wchar_t, char> fromChar;
};

// Converts each of the 256 byte values on its own and records the result, then inverts the table.
// Returns null when the page has no iconv name or iconv cannot open it.
std::unique_ptr<ByteTable> buildTable(unsigned cp)
{
    auto name = iconvName(cp);
    if (!name)
        return nullptr;
    IconvHandle h(iconv_open("WCHAR_T", name->c_str()));
    if (!h.valid())
        return nullptr;
    auto table = std::make_unique<ByteTable>();
    for (int b = 0; b < 256; ++b) {
        char in = static_cast<char>(b);
        wchar_t out = 0;
        char* inPtr = &in;
        size_t inLeft = 1;
        char* outPtr = reinterpret_cast<char*>(&out);
        size_t outLeft = sizeof out;
        // Resets the descriptor to its initial state, so that a byte that failed or was left
        // incomplete cannot affect the next one.
        iconv(h.cd, nullptr, nullptr, nullptr, nullptr);
        size_t r = iconv(h.cd, &inPtr, &inLeft, &outPtr, &outLeft);
        // A usable byte yields exactly one wchar_t, which leaves outLeft at 0. An error or a byte
        // that produces no character counts as a hole.
        if (r == static_cast<size_t>(-1) || outLeft != 0)
            out = cp == 1252 ? static_cast<wchar_t>(b) : replacement; // 1252 holes map to C1 controls
        table->toChar[static_cast<size_t>(b)] = out;
    }
    // Runs downwards so that the lowest byte is written last and wins when several bytes map to
    // the same character. Holes are left out, so U+FFFD has no byte of its own.
    for (int b = 255; b >= 0; --b) {
        wchar_t c = table->toChar[static_cast<size_t>(b)];
        if (c != replacement)
            table->fromChar[c] = static_cast<char>(b);
    }
    return table;
}

// Builds a page's table on first use and keeps it for the life of the process. The lock is held
// during the build, so two threads cannot build the same page twice. Entries are never erased, so
// the returned pointer stays usable after the lock is released. A failed build is cached as null
// and not tried again.
const ByteTable* byteTable(unsigned cp)
{
    static std::mutex mutex;
    static std::map<unsigned, std::unique_ptr<ByteTable>> tables;
    std::lock_guard lock(mutex);
    auto it = tables.find(cp);
    if (it == tables.end())
        it = tables.emplace(cp, buildTable(cp)).first;
    return it->second.get();
}

// Keeps the 1252 pointer in its own static, so later calls skip the mutex and the map lookup in
// byteTable.
const ByteTable* ansiTable()
{
    static const ByteTable* table = byteTable(1252);
    return table;
}

// Null means there is no table: either the page is not single-byte or its table could not be
// built. Callers then go on to iconvName.
const ByteTable* tableFor(unsigned cp)
{
    if (cp == 1252)
        return ansiTable();
    return isSingleByte(cp) ? byteTable(cp) : nullptr;
}

// UTF-8 with maximal-subpart replacement of ill-formed sequences; with escapeBytes every byte of
// an ill-formed sequence becomes U+DC00 + the byte instead.
std::wstring decodeUtf8(std::string_view in, bool escapeBytes = false)
{
    // A character takes at least one byte and an escaped byte gives one unit, so the input size is
    // an upper bound.
    std::wstring out;
    out.reserve(in.size());
    const auto* p = reinterpret_cast<const unsigned char*>(in.data());
    const auto* end = p + in.size();
    while (p < end) {
        unsigned char b = *p;
        if (b < 0x80) {
            out.push_back(static_cast<wchar_t>(b));
            ++p;
            continue;
        }
        int need = 0;
        char32_t c = 0;
        // Allowed range of the next continuation byte. Some lead bytes narrow it for the second
        // byte only: E0 and F0 raise the minimum to exclude overlong forms, ED lowers the maximum
        // to exclude surrogates, and F4 lowers it to stay within U+10FFFF.
        unsigned char lo = 0x80, hi = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            need = 1;
            c = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            need = 2;
            c = b & 0x0F;
            if (b == 0xE0)
                lo = 0xA0;
            else if (b == 0xED)
                hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            need = 3;
            c = b & 0x07;
            if (b == 0xF0)
                lo = 0x90;
            else if (b == 0xF4)
                hi = 0x8F;
        } else {
            // Bytes 80 to C1 and F5 to FF cannot start a sequence, so each is handled alone.
            out.push_back(escapeBytes ? static_cast<wchar_t>(0xDC00 + b) : replacement);
            ++p;
            continue;
        }
        const auto* start = p;
        ++p;
        bool ok = true;
        for (int i = 0; i < need; ++i) {
            // On a mismatch p stays on the offending byte, which the outer loop then reads as a
            // new start. E2 82 41 therefore gives one U+FFFD followed by 'A', and the 'A' is not
            // swallowed.
            if (p >= end || *p < lo || *p > hi) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits. For E2 82 AC, c goes from 0x2 to 0x82 to
            // 0x20AC.
            c = (c << 6) | (*p & 0x3F);
            ++p;
            lo = 0x80;
            hi = 0xBF;
        }
        // A whole code point goes into one wchar_t, which therefore has to be wide enough for
        // values above U+FFFF.
        if (ok)
            out.push_back(static_cast<wchar_t>(c));
        else if (!escapeBytes)
            out.push_back(replacement);
        else
            for (const auto* q = start; q < p; ++q)
                out.push_back(static_cast<wchar_t>(0xDC00 + *q));
    }
    return out;
}


// Needs no check of its own, because appendUtf8 replaces surrogates and out-of-range values.
std::string encodeUtf8(std::wstring_view in)
{
    std::string out;
    out.reserve(in.size());
    for (wchar_t w : in)
        appendUtf8(out, static_cast<char32_t>(w));
    return out;
}

// Joins byte pairs into units and leaves surrogate handling to fromUtf16. AC 20 in little-endian
// order gives 0x20AC. A leading byte order mark is not stripped but comes out as U+FEFF, and an
// odd last byte becomes one U+FFFD.
std::wstring decodeUtf16(std::string_view in, bool bigEndian)
{
    std::u16string units(in.size() / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i) {
        auto b0 = static_cast<unsigned char>(in[2 * i]);
        auto b1 = static_cast<unsigned char>(in[2 * i + 1]);
        units[i] = static_cast<char16_t>(bigEndian ? (b0 << 8) | b1 : (b1 << 8) | b0);
    }
    std::wstring out = fromUtf16(units);
    if (in.size() % 2 != 0)
        out.push_back(replacement);
    return out;
}

std::string encodeUtf16(std::wstring_view in, bool bigEndian)
{
    std::u16string units = toUtf16(in);
    std::string out;
    out.reserve(units.size() * 2);
    for (char16_t u : units) {
        char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out.push_back(bigEndian ? hi : lo);
        out.push_back(bigEndian ? lo : hi);
    }
    return out;
}

// Converts in pieces through a fixed buffer. An unavailable converter gives an empty string, the
// same result as empty input, so ask isSupported first if the difference matters.
std::wstring decodeIconv(const std::string& name, std::string_view in)
{
    IconvHandle h(iconv_open("WCHAR_T", name.c_str()));
    if (!h.valid())
        return {};
    std::wstring out;
    std::wstring chunk(256, L'\0');
    // The cast only satisfies iconv's signature; the call advances the pointer and does not write
    // to the input.
    char* inPtr = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    while (inLeft > 0) {
        char* outPtr = reinterpret_cast<char*>(chunk.data());
        size_t outLeft = chunk.size() * sizeof(wchar_t);
        size_t r = iconv(h.cd, &inPtr, &inLeft, &outPtr, &outLeft);
        // Saved at once, because the append below may allocate and change errno.
        int err = errno;
        // Appended before the result is checked, since iconv may have converted part of the input
        // before it stopped.
        out.append(chunk.data(), chunk.size() - outLeft / sizeof(wchar_t));
        if (r != static_cast<size_t>(-1))
            break;
        // The buffer is full. inPtr and inLeft already stand after the converted part, so the next
        // round carries on from there.
        if (err == E2BIG)
            continue;
        out.push_back(replacement);
        // Skips one byte of the invalid sequence and tries again from the next, so one bad
        // sequence may leave several replacements.
        if (err == EILSEQ) {
            ++inPtr;
            --inLeft;
        } else {
            break; // incomplete sequence at the end, or an unexpected error
        }
    }
    return out;
}

// Mirror of decodeIconv, with the input counted in bytes although it moves in whole wchar_t units.
std::string encodeIconv(const std::string& name, std::wstring_view in)
{
    IconvHandle h(iconv_open(name.c_str(), "WCHAR_T"));
    if (!h.valid())
        return {};
    std::string out;
    std::string chunk(1024, '\0');
    char* inPtr = const_cast<char*>(reinterpret_cast<const char*>(in.data()));
    size_t inLeft = in.size() * sizeof(wchar_t);
    while (inLeft > 0) {
        char* outPtr = chunk.data();
        size_t outLeft = chunk.size();
        size_t r = iconv(h.cd, &inPtr, &inLeft, &outPtr, &outLeft);
        int err = errno;
        out.append(chunk.data(), chunk.size() - outLeft);
        if (r != static_cast<size_t>(-1))
            break;
        if (err == E2BIG)
            continue;
        out.push_back(defaultChar);
        // Steps over the whole character that the target page lacks, keeping inPtr aligned to
        // wchar_t.
        if (err == EILSEQ && inLeft >= sizeof(wchar_t)) {
            inPtr += sizeof(wchar_t);
            inLeft -= sizeof(wchar_t);
        } else {
            break;
        }
    }
    // Return to the initial shift state for stateful encodings.
    char* outPtr = chunk.data();
    size_t outLeft = chunk.size();
    if (iconv(h.cd, nullptr, nullptr, &outPtr, &outLeft) != static_cast<size_t>(-1))
        out.append(chunk.data(), chunk.size() - outLeft);
    return out;
}

} // namespace

// The shared UTF-8 encoder. U+20AC takes the three-byte branch and gives E2 82 AC; U+1F600 takes
// the four-byte branch and gives F0 9F 98 80.
void appendUtf8(std::string& out, char32_t c)
{
    if (!isScalar(c))
        c = replacement;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Finds out by trying. For a single-byte page this builds and caches the table that later
// conversions use; for the others it opens a descriptor and closes it again.
bool isSupported(unsigned codePage)
{
    if (codePage == utf8 || codePage == utf16le || codePage == utf16be)
        return true;
    if (isSingleByte(codePage))
        return tableFor(codePage) != nullptr;
    auto name = iconvName(codePage);
    if (!name)
        return false;
    IconvHandle h(iconv_open("WCHAR_T", name->c_str()));
    return h.valid();
}

// Picks the path by page: own coders first, then a byte table, then iconv. An unknown page gives
// an empty string.
std::wstring toWide(unsigned codePage, std::string_view bytes)
{
    if (codePage == utf8)
        return decodeUtf8(bytes);
    if (codePage == utf16le || codePage == utf16be)
        return decodeUtf16(bytes, codePage == utf16be);
    if (const ByteTable* t = tableFor(codePage)) {
        // One byte is one character here, so the output length is known and positions match the
        // input.
        std::wstring out(bytes.size(), L'\0');
        for (size_t i = 0; i < bytes.size(); ++i)
            out[i] = t->toChar[static_cast<unsigned char>(bytes[i])];
        return out;
    }
    auto name = iconvName(codePage);
    return name ? decodeIconv(*name, bytes) : std::wstring();
}

std::string fromWide(unsigned codePage, std::wstring_view text)
{
    if (codePage == utf8)
        return encodeUtf8(text);
    if (codePage == utf16le || codePage == utf16be)
        return encodeUtf16(text, codePage == utf16be);
    if (const ByteTable* t = tableFor(codePage)) {
        std::string out(text.size(), '\0');
        for (size_t i = 0; i < text.size(); ++i) {
            wchar_t c = text[i];
            if (c < 0x80 && t->toChar[static_cast<size_t>(c)] == c) {
                out[i] = static_cast<char>(c);
                continue;
            }
            // A character without a byte in this page becomes '?', and so does U+FFFD, which the
            // table never lists.
            auto it = t->fromChar.find(c);
            out[i] = it == t->fromChar.end() ? defaultChar : it->second;
        }
        return out;
    }
    auto name = iconvName(codePage);
    return name ? encodeIconv(*name, text) : std::string();
}

// U+1F600 minus 0x10000 is 0xF600; its top ten bits give D83D and its low ten bits DE00.
// Surrogates in the input are replaced, so the result holds only proper pairs.
std::u16string toUtf16(std::wstring_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (wchar_t w : text) {
        auto c = static_cast<char32_t>(w);
        if (!isScalar(c))
            c = replacement;
        if (c < 0x10000) {
            out.push_back(static_cast<char16_t>(c));
        } else {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        }
    }
    return out;
}

std::wstring fromUtf16(std::u16string_view units)
{
    std::wstring out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        char16_t u = units[i];
        // A high surrogate counts only with a low one right behind it. D83D DE00 is joined to
        // U+1F600 and both units are consumed; an unpaired surrogate falls through to the
        // replacement.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00
            && units[i + 1] <= 0xDFFF) {
            char32_t c = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            out.push_back(static_cast<wchar_t>(c));
            ++i;
        } else if (isSurrogate(u)) {
            out.push_back(replacement);
        } else {
            out.push_back(static_cast<wchar_t>(u));
        }
    }
    return out;
}

// Must agree with the length toUtf16 produces: an invalid value counts as 1 because it is written
// there as the single unit U+FFFD.
std::size_t utf16Length(std::wstring_view text)
{
    std::size_t n = 0;
    for (wchar_t w : text) {
        auto c = static_cast<char32_t>(w);
        n += (isScalar(c) && c >= 0x10000) ? 2 : 1;
    }
    return n;
}

bool isValidUtf8(std::string_view bytes)
{
    // Well-formed UTF-8 never decodes to a surrogate, and bytes in ill-formed sequences are all
    // 0x80 or above, so a value from DC80 to DCFF can only be an escaped byte.
    for (const wchar_t c : decodeUtf8(bytes, true))
        if (c >= 0xDC80 && c <= 0xDCFF)
            return false;
    return true;
}

// Well-formed text comes back unchanged, while ill-formed parts become U+FFFD for good. Use the
// file name pair below where the bytes must survive.
std::string readableUtf8(std::string_view bytes)
{
    return encodeUtf8(decodeUtf8(bytes));
}

// Carries names that are not valid UTF-8 without loss: the bytes 61 FF become 0061 DCFF, and
// fileNameFromUtf16 turns them back into 61 FF.
std::u16string fileNameToUtf16(std::string_view bytes)
{
    std::u16string out;
    out.reserve(bytes.size());
    for (const wchar_t c : decodeUtf8(bytes, true)) {
        const auto code = static_cast<char32_t>(c);
        // The pairs are built here and not by toUtf16, which would replace the lone surrogates
        // that hold the escaped bytes.
        if (code >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
    }
    return out;
}

std::string fileNameFromUtf16(std::u16string_view units)
{
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        // Testing for escapes first does not break real pairs, because the low half of a pair is
        // skipped together with its high half below.
        if (u >= 0xDC80 && u <= 0xDCFF) {
            out.push_back(static_cast<char>(u - 0xDC00)); // a byte of the name that is no UTF-8
        } else if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            appendUtf8(out, u); // other lone surrogates become U+FFFD
        }
    }
    return out;
}

} // namespace platform::codepage
