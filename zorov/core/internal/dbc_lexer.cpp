#include "zorov/core/internal/dbc_lexer.h"

#include "zorov/core/errors.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <system_error>

#include <sys/stat.h>

namespace zorov_core {

namespace {
constexpr std::size_t kMaxTokenLength = 1023;

bool isLetter(int c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool isDigit(int c)
{
    return c >= '0' && c <= '9';
}
} // namespace

int findKeyword(std::string_view text)
{
    // Keywords by length, in table order.
    struct ByLength
    {
        int first[17][kwCount];
        int count[17] = {};
        ByLength()
        {
            for (int i = 0; i < kwCount; ++i) {
                const std::size_t n = kKeywords[i].size();
                first[n][count[n]++] = i;
            }
        }
    };
    static const ByLength table;
    if (text.size() < 3 || text.size() > 16)
        return -1;
    const std::size_t n = text.size();
    for (int j = 0; j < table.count[n]; ++j) {
        const int k = table.first[n][j];
        if (kKeywords[k] == text)
            return k;
    }
    return -1;
}

Lexer::~Lexer()
{
    if (mFile)
        std::fclose(mFile);
}

bool Lexer::openFile(const char* path)
{
    mFile = std::fopen(path, "rb");
    if (!mFile)
        return false;
    // Only regular files: a device or a pipe could feed the reader without end.
    struct stat info
    {
    };
    if (fstat(fileno(mFile), &info) != 0 || !S_ISREG(info.st_mode)) {
        std::fclose(mFile);
        mFile = nullptr;
        return false;
    }
    return true;
}

void Lexer::openMemory(std::string_view bytes)
{
    mMemory = bytes;
    mMemoryPos = 0;
}

// Fetches the next block; a carriage return before a line feed is dropped, as a text-mode read does.
// The byte 0xFF ends the text for good. False at the end of the text.
bool Lexer::fill()
{
    mPos = mSize = 0;
    while (!mEnd) {
        // Bytes go behind the first place, so that a carriage return held back from the block
        // before can still lead; the line-end compaction never overtakes what it reads.
        unsigned char* raw = mBlock + 1;
        std::size_t count = 0;
        if (mFile) {
            count = std::fread(raw, 1, kBlockSize, mFile);
        } else {
            count = std::min(kBlockSize, mMemory.size() - mMemoryPos);
            std::memcpy(raw, mMemory.data() + mMemoryPos, count);
            mMemoryPos += count;
        }
        std::size_t out = 0;
        if (count == 0)
            mEnd = true;
        for (std::size_t i = 0; i < count; ++i) {
            const unsigned char c = raw[i];
            if (c == 0xFF) {
                mEnd = true;
                break;
            }
            if (mPendingCr) {
                mPendingCr = false;
                if (c != '\n')
                    mBlock[out++] = '\r';
            }
            if (c == '\r')
                mPendingCr = true;
            else
                mBlock[out++] = c;
        }
        if (mEnd && mPendingCr) {
            mBlock[out++] = '\r';
            mPendingCr = false;
        }
        if (out > 0) {
            mSize = out;
            return true;
        }
    }
    return false;
}

void Lexer::recordError(int code, const std::string& detail)
{
    if (mErrorRecorded)
        return;
    mErrorRecorded = true;
    sig_db_set_error_detail(code, mLine, detail.c_str(), 0);
}

void Lexer::fail(int code, const std::string& detail)
{
    recordError(code, detail);
    throw ReadFailure { code };
}

void Lexer::skipPastSemicolon()
{
    int c;
    do {
        c = get();
    } while (c != kEof && c != ';');
}

void Lexer::next(Token& t)
{
    t.text.clear();
    while (true) {
        int c = get();
        while (c != kEof && (c <= 32 || c >= 128))
            c = get();
        if (c == kEof) {
            t.kind = Tok::End;
            return;
        }
        if (c == '/') {
            const int d = get();
            if (d == '/') {
                do {
                    c = get();
                } while (c != kEof && c != '\n');
                continue;
            }
            unget(d);
            t.kind = Tok::Char;
            t.ch = '/';
            return;
        }
        if (isLetter(c)) {
            lexName(c, t);
            if (t.kind == Tok::Name && !mNewSymbols.empty() && mNewSymbols.count(t.text)) {
                sig_db_show_warning(kSigDbErrNewSymbol, mLine, t.text.c_str());
                skipPastSemicolon();
                t.text.clear();
                continue;
            }
            return;
        }
        if (isDigit(c))
            return lexNumber(c, t);
        if (c == '"')
            return lexString(t);
        t.kind = Tok::Char;
        t.ch = static_cast<char>(c);
        return;
    }
}

void Lexer::lexName(int first, Token& t)
{
    std::string& text = t.text;
    int c = first;
    while (isLetter(c) || isDigit(c)) {
        if (text.size() >= kMaxTokenLength)
            fail(kSigDbErrSyntax, text);
        text.push_back(static_cast<char>(c));
        c = get();
    }
    if (c >= 128) {
        const char bad = static_cast<char>(c);
        while (c != kEof && !(c <= 32) && c != ',' && c != ':' && c != ';') {
            if (text.size() < 4 * kMaxTokenLength)
                text.push_back(static_cast<char>(c));
            c = get();
        }
        unget(c);
        recordError(kSigDbErrInvalidChar, text + " :" + bad);
        t.kind = Tok::Error;
        return;
    }
    unget(c);
    const int keyword = findKeyword(text);
    if (keyword >= 0) {
        t.kind = Tok::Keyword;
        t.keyword = keyword == kwENVVAR_DATA ? kwEV_DATA : keyword;
    } else {
        t.kind = Tok::Name;
    }
}

void Lexer::lexNumber(int first, Token& t)
{
    std::string& text = t.text;
    int c = first;
    auto append = [&](int ch) {
        if (text.size() >= kMaxTokenLength)
            fail(kSigDbErrSyntax, text);
        text.push_back(static_cast<char>(ch));
    };
    while (isDigit(c)) {
        append(c);
        c = get();
    }
    bool real = false;
    if (c == '.') {
        real = true;
        append(c);
        c = get();
        while (isDigit(c)) {
            append(c);
            c = get();
        }
    }
    if (c == 'E' || c == 'e') {
        real = true;
        append(c);
        c = get();
        if (c == '+' || c == '-') {
            append(c);
            c = get();
        }
        if (!isDigit(c)) {
            unget(c);
            t.kind = Tok::Error;
            return;
        }
        while (isDigit(c)) {
            append(c);
            c = get();
        }
    }
    unget(c);
    double asReal = 0;
    // A digit run of up to nine digits is no real number; only others need the conversion.
    if (real || text.size() > 9) {
        const auto parsed = std::from_chars(text.data(), text.data() + text.size(), asReal);
        if (parsed.ec == std::errc::result_out_of_range) {
            // Too large for a double: the largest finite value keeps the number writable; too small: 0.
            bool huge = false;
            for (char ch : text) {
                if (ch == 'e' || ch == 'E')
                    break;
                if (ch >= '1' && ch <= '9') {
                    huge = true;
                    break;
                }
            }
            const std::size_t e = text.find_first_of("eE");
            if (e != std::string::npos)
                huge = huge && text[e + 1] != '-';
            asReal = huge ? std::numeric_limits<double>::max() : 0.0;
            real = real || huge;
        }
    }
    if (real || asReal > 4294967295.0) {
        t.kind = Tok::Real;
        t.real = asReal;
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
        t.kind = Tok::Large;
        t.large = static_cast<std::uint32_t>(value);
        return;
    }
    t.kind = Tok::Small;
    std::uint64_t decimal = 0;
    for (char d : text) {
        decimal = decimal * 10 + static_cast<unsigned>(d - '0');
        if (decimal > 0xFFFFFFFFull)
            decimal = 0xFFFFFFFFull;
    }
    t.small = static_cast<std::int64_t>(decimal);
}

void Lexer::lexString(Token& t)
{
    std::string& text = t.text;
    while (true) {
        int c = get();
        if (c == kEof) {
            t.kind = Tok::Error;
            return;
        }
        if (c == '\\') {
            const int d = get();
            if (d == '"') {
                text.push_back('"');
                continue;
            }
            text.push_back('\\');
            unget(d);
            continue;
        }
        if (c == '"')
            break;
        text.push_back(static_cast<char>(c));
    }
    t.kind = Tok::String;
}

} // namespace zorov_core
