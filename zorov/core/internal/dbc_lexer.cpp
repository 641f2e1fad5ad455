#include "zorov/core/internal/dbc_lexer.h"

#include "zorov/core/errors.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <system_error>

#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace zorov_core {

namespace {

constexpr std::size_t kMaxTokenLength = 1023;

enum : unsigned char { kBlank = 1, kLetter = 2, kDigit = 4 };

// Bytes of 32 or less and of 128 or more separate tokens.
constexpr std::array<unsigned char, 256> kClass = [] {
    std::array<unsigned char, 256> table {};
    for (int c = 0; c < 256; ++c) {
        if (c <= 32 || c >= 128)
            table[c] = kBlank;
        else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_')
            table[c] = kLetter;
        else if (c >= '0' && c <= '9')
            table[c] = kDigit;
    }
    return table;
}();

unsigned char classOf(char c)
{
    return kClass[static_cast<unsigned char>(c)];
}

bool isDigit(int c)
{
    return c >= '0' && c <= '9';
}

// Keywords by length and first letter, in table order.
struct KeywordTable
{
    static constexpr std::size_t kMaxLength = 16;
    signed char first[kMaxLength + 1][26][6];
};

constexpr KeywordTable kKeywordTable = [] {
    KeywordTable table {};
    for (auto& byLength : table.first) {
        for (auto& byLetter : byLength) {
            for (signed char& slot : byLetter)
                slot = -1;
        }
    }
    for (int i = 0; i < kwCount; ++i) {
        const std::string_view word = kKeywords[i];
        signed char* slot = table.first[word.size()][word[0] - 'A'];
        while (*slot >= 0)
            ++slot;
        *slot = static_cast<signed char>(i);
    }
    return table;
}();

// Digit runs of up to 15 digits with a decimal point, divided exactly by a power of ten.
bool shortDecimal(std::string_view text, double& value)
{
    static constexpr double kPowers[]
        = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15 };
    std::uint64_t mantissa = 0;
    int digits = 0;
    int fraction = -1;
    for (char ch : text) {
        if (ch == '.') {
            fraction = 0;
            continue;
        }
        if (!isDigit(ch) || ++digits > 15)
            return false;
        mantissa = mantissa * 10 + static_cast<unsigned>(ch - '0');
        if (fraction >= 0)
            ++fraction;
    }
    value = fraction > 0 ? static_cast<double>(mantissa) / kPowers[fraction] : static_cast<double>(mantissa);
    return true;
}

} // namespace

double realValue(std::string_view text, bool& huge)
{
    huge = false;
    double value = 0;
    if (shortDecimal(text, value))
        return value;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
    if (parsed.ec != std::errc::result_out_of_range)
        return value;
    const std::size_t e = text.find_first_of("eE");
    const std::string_view mantissa = text.substr(0, e);
    huge = mantissa.find_first_of("123456789") != std::string_view::npos;
    if (e != std::string_view::npos)
        huge = huge && text[e + 1] != '-';
    if (huge)
        return std::numeric_limits<double>::max();
    // Below the normal range: the nearest subnormal value, or 0.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    const std::string copy(text);
    return cLocale ? strtod_l(copy.c_str(), nullptr, cLocale) : 0.0;
}

int findKeyword(std::string_view text)
{
    const KeywordTable& table = kKeywordTable;
    if (text.size() < 3 || text.size() > KeywordTable::kMaxLength || text[0] < 'A' || text[0] > 'Z')
        return -1;
    for (signed char k : table.first[text.size()][text[0] - 'A']) {
        if (k < 0)
            break;
        if (sameText(kKeywords[k], text))
            return k;
    }
    return -1;
}

Lexer::~Lexer()
{
    if (mFd >= 0)
        ::close(mFd);
}

bool Lexer::openFile(const char* path)
{
    // Opened without waiting, so that a pipe without writer or a device cannot hold the read up;
    // only a regular file is read.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    mBlock.reset(new (std::nothrow) char[kBlockSize]);
    if (!mBlock) {
        ::close(fd);
        return false;
    }
    mFd = fd;
    mPos = mEnd = mBlock.get();
    return true;
}

void Lexer::openMemory(std::string_view bytes)
{
    mPos = bytes.data();
    mEnd = bytes.data() + bytes.size();
    countLineEnds(mPos, mEnd);
}

// Counts the line feeds of a block by whether a carriage return stands before them.
void Lexer::countLineEnds(const char* begin, const char* end)
{
    if (begin == end)
        return;
    std::size_t feeds = *begin == '\n';
    std::size_t afterCr = feeds && mLastWasCr;
    const char* p = begin + 1;
#ifdef __SSE2__
    // Sixteen bytes a step, each beside the byte before it; the byte counters are summed before
    // they can overflow.
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    while (end - p >= 16) {
        __m128i feedCount = _mm_setzero_si128();
        __m128i crLfCount = _mm_setzero_si128();
        for (int step = 0; step < 255 && end - p >= 16; ++step, p += 16) {
            const __m128i isLf = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), lf);
            const __m128i afterCrByte
                = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p - 1)), cr);
            feedCount = _mm_sub_epi8(feedCount, isLf);
            crLfCount = _mm_sub_epi8(crLfCount, _mm_and_si128(isLf, afterCrByte));
        }
        const __m128i zero = _mm_setzero_si128();
        const __m128i feedSums = _mm_sad_epu8(feedCount, zero);
        const __m128i crLfSums = _mm_sad_epu8(crLfCount, zero);
        feeds += static_cast<std::size_t>(_mm_cvtsi128_si32(feedSums) + _mm_extract_epi16(feedSums, 4));
        afterCr += static_cast<std::size_t>(_mm_cvtsi128_si32(crLfSums) + _mm_extract_epi16(crLfSums, 4));
    }
#endif
    for (; p < end; ++p) {
        if (*p == '\n') {
            ++feeds;
            afterCr += p[-1] == '\r';
        }
    }
    mCrLfEnds += afterCr;
    mLfEnds += feeds - afterCr;
    mLastWasCr = end[-1] == '\r';
}

// The next block of the file; false at its end. Every byte is text: a byte 0xFF is no end mark.
bool Lexer::refill()
{
    if (mFd < 0)
        return false;
    ssize_t count;
    do {
        count = ::read(mFd, mBlock.get(), kBlockSize);
    } while (count < 0 && errno == EINTR);
    if (count <= 0)
        return false;
    mPos = mBlock.get();
    mEnd = mPos + count;
    countLineEnds(mPos, mEnd);
    return true;
}

// At the end of the text the block stays as it is, and so does a token being collected.
bool Lexer::advance(Token& t)
{
    if (!mCollecting)
        return refill();
    const std::size_t kept = t.text.size();
    const bool spilled = mSpilled;
    t.text.append(mTokenStart, mEnd);
    mSpilled = true;
    if (!refill()) {
        t.text.resize(kept);
        mSpilled = spilled;
        return false;
    }
    mTokenStart = mPos;
    return true;
}

// The collected token: in the block, or in the token's text when it ran across blocks.
std::string_view Lexer::tokenText(Token& t)
{
    mCollecting = false;
    if (!mSpilled)
        return std::string_view(mTokenStart, static_cast<std::size_t>(mPos - mTokenStart));
    t.text.append(mTokenStart, mPos);
    return t.text;
}

// Names and numbers longer than 1023 characters end the read with their start and the reason.
void Lexer::checkLength(std::string_view text, const char* what)
{
    constexpr std::size_t kShown = 20;
    if (text.size() > kMaxTokenLength)
        fail(kSigDbErrSyntax,
            std::string(text.substr(0, kShown)) + "...: " + what + " over the " + std::to_string(kMaxTokenLength)
                + " characters " + what + " may have");
}

void Lexer::recordError(int code, const std::string& detail)
{
    if (mErrorRecorded)
        return;
    mErrorRecorded = true;
    sig_db_set_error_detail(code, line(), detail.c_str(), 0);
}

void Lexer::fail(int code, const std::string& detail)
{
    recordError(code, detail);
    throw ReadFailure { code };
}

void Lexer::skipPastSemicolon(Token& t)
{
    while (current(t) != kEnd) {
        const char* p = mPos;
        while (p < mEnd && *p != ';') {
            mLine += *p == '\n';
            ++p;
        }
        mPos = p;
        if (p < mEnd) {
            ++mPos;
            return;
        }
    }
}

// A name declared after NS_: warned about, and its statement skipped. Kept out of the token loop.
[[gnu::noinline]] bool Lexer::skippedNewSymbol(Token& t)
{
    if (!mNewSymbols.count(t.text))
        return false;
    sig_db_show_warning(kSigDbErrNewSymbol, line(), t.text.c_str());
    skipPastSemicolon(t);
    t.text.clear();
    return true;
}

// A comment runs to the end of the line, its line feed included.
[[gnu::noinline]] void Lexer::skipComment(Token& t)
{
    while (current(t) != kEnd) {
        const void* lf = std::memchr(mPos, '\n', static_cast<std::size_t>(mEnd - mPos));
        if (lf) {
            mPos = static_cast<const char*>(lf) + 1;
            ++mLine;
            return;
        }
        mPos = mEnd;
    }
}

void Lexer::next(Token& t)
{
    t.text.clear();
    t.unclosed = false;
    while (true) {
        const char* p = mPos;
        const char* const end = mEnd;
        int lines = 0;
        while (p < end && (classOf(*p) & kBlank)) {
            lines += *p == '\n';
            ++p;
        }
        mLine += lines;
        mPos = p;
        if (p == end) {
            if (!refill()) {
                t.kind = Tok::End;
                return;
            }
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(*p);
        const unsigned char kind = kClass[c];
        // The signal keyword, the most frequent token, before a blank: a keyword without collecting it.
        if (c == 'S' && end - p > 3 && p[1] == 'G' && p[2] == '_' && (p[3] == ' ' || p[3] == '\t')) {
            mPos = p + 3;
            t.kind = Tok::Keyword;
            t.keyword = kwSG;
            return;
        }
        if (kind & kLetter) {
            lexName(t);
            if (t.kind == Tok::Name && !mNewSymbols.empty() && skippedNewSymbol(t))
                continue;
            return;
        }
        if (kind & kDigit)
            return lexNumber(t);
        ++mPos;
        if (c == '"')
            return lexString(t);
        if (c == '/' && current(t) == '/') {
            skipComment(t);
            continue;
        }
        t.kind = Tok::Char;
        t.ch = static_cast<char>(c);
        return;
    }
}

void Lexer::lexName(Token& t)
{
    beginToken();
    mCollecting = true;
    do {
        const char* p = mPos;
        while (p < mEnd && (classOf(*p) & (kLetter | kDigit)))
            ++p;
        mPos = p;
    } while (mPos == mEnd && advance(t));
    const std::string_view word = tokenText(t);
    checkLength(word, "a name");
    // Inside the block and not followed by an invalid character: a keyword needs no text.
    if (mPos < mEnd && static_cast<unsigned char>(*mPos) < 128) {
        const int keyword = findKeyword(word);
        if (keyword >= 0) {
            t.text.clear();
            t.kind = Tok::Keyword;
            t.keyword = keyword == kwENVVAR_DATA ? kwEV_DATA : keyword;
            return;
        }
        if (!mSpilled)
            t.text.append(word);
        t.kind = Tok::Name;
        return;
    }
    if (!mSpilled)
        t.text.append(word);
    std::string& text = t.text;
    int c = current(t);
    if (c >= 128) {
        const char bad = static_cast<char>(c);
        while (c != kEnd && c > 32 && c != ',' && c != ':' && c != ';') {
            if (text.size() < 4 * kMaxTokenLength)
                text.push_back(static_cast<char>(c));
            ++mPos;
            c = current(t);
        }
        char code[48];
        std::snprintf(code, sizeof code, " (byte 0x%02X is no character of a name)", static_cast<unsigned char>(bad));
        recordError(kSigDbErrInvalidChar, text + " :" + bad + code);
        t.kind = Tok::Error;
        return;
    }
    const int keyword = findKeyword(text);
    if (keyword >= 0) {
        t.kind = Tok::Keyword;
        t.keyword = keyword == kwENVVAR_DATA ? kwEV_DATA : keyword;
    } else {
        t.kind = Tok::Name;
    }
}

namespace {

// The value of a complete number text (digits, an optional point and digits, an optional exponent).
void numberValue(std::string_view text, bool real, NumberToken& number)
{
    double asReal = 0;
    // A digit run of up to nine digits is no real number; only others need the conversion.
    if (real || text.size() > 9) {
        bool huge = false;
        asReal = realValue(text, huge);
        real = real || huge;
    }
    if (real || asReal > 4294967295.0) {
        number.kind = Tok::Real;
        number.real = asReal;
        number.digits = !real;
        return;
    }
    // The size test reads a leading 0 as octal; a small value is the decimal reading.
    std::uint64_t value = 0;
    if (text.size() > 1 && text[0] == '0') {
        std::size_t i = 1;
        while (i < text.size() && text[i] >= '0' && text[i] <= '7')
            value = value * 8 + static_cast<unsigned>(text[i++] - '0');
    } else {
        for (char d : text)
            value = value * 10 + static_cast<unsigned>(d - '0');
    }
    if (value > 32767) {
        number.kind = Tok::Large;
        number.large = static_cast<std::uint32_t>(value);
        return;
    }
    number.kind = Tok::Small;
    std::uint64_t decimal = 0;
    for (char d : text) {
        decimal = decimal * 10 + static_cast<unsigned>(d - '0');
        if (decimal > 0xFFFFFFFFull)
            decimal = 0xFFFFFFFFull;
    }
    number.small = static_cast<std::int64_t>(decimal);
}

void setNumber(Token& t, const NumberToken& number)
{
    t.kind = number.kind;
    t.small = number.small;
    t.large = number.large;
    t.real = number.real;
    t.digits = number.digits;
}

} // namespace

std::size_t scanNumber(const char* start, const char* end, NumberToken& number)
{
    // Most numbers are short digit runs: their value needs no text.
    const char* p = start;
    const char* const limit = p + 9 < end ? p + 9 : end;
    std::uint32_t value = 0;
    while (p < limit && isDigit(*p))
        value = value * 10 + static_cast<unsigned>(*p++ - '0');
    const bool octal = *start == '0' && p - start > 1;
    if (p < limit && !octal && *p != '.' && *p != 'e' && *p != 'E') {
        if (value > 32767) {
            number.kind = Tok::Large;
            number.large = value;
        } else {
            number.kind = Tok::Small;
            number.small = value;
        }
        return static_cast<std::size_t>(p - start);
    }
    auto digits = [&] {
        while (p < end && isDigit(*p))
            ++p;
        return p < end;
    };
    p = start;
    if (!digits())
        return 0;
    bool real = false;
    bool complete = true;
    if (*p == '.') {
        real = true;
        ++p;
        if (!digits())
            return 0;
    }
    if (*p == 'E' || *p == 'e') {
        real = true;
        if (++p == end)
            return 0;
        if ((*p == '+' || *p == '-') && ++p == end)
            return 0;
        if (isDigit(*p)) {
            if (!digits())
                return 0;
        } else {
            complete = false;
        }
    }
    const auto length = static_cast<std::size_t>(p - start);
    if (length > kMaxTokenLength)
        return 0;
    if (complete)
        numberValue(std::string_view(start, length), real, number);
    else
        number.kind = Tok::Error;
    return length;
}

void Lexer::lexNumber(Token& t)
{
    NumberToken number;
    if (const std::size_t length = scanNumber(mPos, mEnd, number)) {
        if (number.digits)
            t.text.assign(mPos, length);
        mPos += length;
        setNumber(t, number);
        return;
    }
    // A number that reaches the block's end, or too long a one.
    beginToken();
    mCollecting = true;
    auto digits = [&] {
        do {
            const char* p = mPos;
            while (p < mEnd && isDigit(*p))
                ++p;
            mPos = p;
        } while (mPos == mEnd && advance(t));
    };
    digits();
    bool real = false;
    bool complete = true;
    int c = current(t);
    if (c == '.') {
        real = true;
        ++mPos;
        digits();
        c = current(t);
    }
    if (c == 'E' || c == 'e') {
        real = true;
        ++mPos;
        c = current(t);
        if (c == '+' || c == '-') {
            ++mPos;
            c = current(t);
        }
        if (isDigit(c))
            digits();
        else
            complete = false;
    }
    const std::string_view text = tokenText(t);
    checkLength(text, "a number");
    if (!complete) {
        t.kind = Tok::Error;
        return;
    }
    numberValue(text, real, number);
    setNumber(t, number);
    if (number.digits && text.data() != t.text.data())
        t.text.assign(text);
}

namespace {

// Texts are held as C strings, so a text ends at a zero byte in it. A backslash the cut leaves at
// the end goes too: written before the closing quote, it would escape the quote.
void cutAtNul(std::string& text)
{
    const std::size_t nul = text.find('\0');
    if (nul == std::string::npos)
        return;
    text.resize(nul);
    while (!text.empty() && text.back() == '\\')
        text.pop_back();
}

} // namespace

// A carriage return directly before a line feed is dropped, as a text-mode read does.
void Lexer::lexString(Token& t)
{
    std::string& text = t.text;
    while (true) {
        const char* p = mPos;
        const char* const end = mEnd;
        while (p < end && *p != '"' && *p != '\\' && *p != '\n' && *p != '\r')
            ++p;
        text.append(mPos, p);
        mPos = p;
        if (p == end) {
            if (!refill()) {
                t.kind = Tok::Error;
                t.unclosed = true;
                return;
            }
            continue;
        }
        const char c = *mPos++;
        switch (c) {
        case '"':
            t.kind = Tok::String;
            cutAtNul(text);
            return;
        case '\n':
            ++mLine;
            text.push_back('\n');
            break;
        case '\\':
            if (current(t) == '"') {
                ++mPos;
                text.push_back('"');
            } else {
                text.push_back('\\');
            }
            break;
        default: // '\r'
            if (current(t) != '\n')
                text.push_back('\r');
            break;
        }
    }
}

} // namespace zorov_core
