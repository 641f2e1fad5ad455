#include "zorov/core/internal/dbc_lexer.h"

#include "zorov/core/errors.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <system_error>

namespace zorov_core {

namespace {
constexpr int kEof = -1;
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
    for (int i = 0; i < kwCount; ++i) {
        if (kKeywords[i] == text)
            return i;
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
    return mFile != nullptr;
}

void Lexer::openMemory(std::string_view bytes)
{
    mMemory = bytes;
    mMemoryPos = 0;
}

// Fetches the next block; a carriage return before a line feed is dropped, as a text-mode read does.
bool Lexer::fill()
{
    if (mEnd)
        return false;
    unsigned char raw[sizeof mBlock];
    std::size_t count = 0;
    if (mFile) {
        count = std::fread(raw, 1, sizeof raw, mFile);
    } else {
        count = mMemory.size() - mMemoryPos;
        if (count > sizeof raw)
            count = sizeof raw;
        std::memcpy(raw, mMemory.data() + mMemoryPos, count);
        mMemoryPos += count;
    }
    std::size_t out = 0;
    if (count == 0) {
        mEnd = true;
        if (mPendingCr) {
            mBlock[out++] = '\r';
            mPendingCr = false;
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char c = raw[i];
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
    mPos = 0;
    mSize = out;
    return out > 0 || !mEnd;
}

int Lexer::get()
{
    int c;
    if (mPushed != -2) {
        c = mPushed;
        mPushed = -2;
    } else {
        while (mPos >= mSize) {
            if (!fill())
                return kEof;
        }
        c = mBlock[mPos++];
        if (c == 0xFF) {
            // The byte 0xFF ends the text for good.
            mEnd = true;
            mPos = mSize = 0;
            if (mFile) {
                std::fclose(mFile);
                mFile = nullptr;
            }
            mMemoryPos = mMemory.size();
            return kEof;
        }
    }
    if (c == '\n')
        ++mLine;
    return c;
}

void Lexer::unget(int c)
{
    if (c == kEof)
        return;
    if (c == '\n')
        --mLine;
    mPushed = c;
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

Token Lexer::next()
{
    while (true) {
        int c = get();
        while (c != kEof && (c <= 32 || c >= 128))
            c = get();
        if (c == kEof)
            return Token {};
        if (c == '/') {
            const int d = get();
            if (d == '/') {
                do {
                    c = get();
                } while (c != kEof && c != '\n');
                continue;
            }
            unget(d);
            Token t;
            t.kind = Tok::Char;
            t.ch = '/';
            return t;
        }
        if (isLetter(c)) {
            Token t = lexName(c);
            if (t.kind == Tok::Name && !mNewSymbols.empty() && mNewSymbols.count(t.text)) {
                sig_db_show_warning(kSigDbErrNewSymbol, mLine, t.text.c_str());
                skipPastSemicolon();
                continue;
            }
            return t;
        }
        if (isDigit(c))
            return lexNumber(c);
        if (c == '"')
            return lexString();
        Token t;
        t.kind = Tok::Char;
        t.ch = static_cast<char>(c);
        return t;
    }
}

Token Lexer::lexName(int first)
{
    mText.clear();
    int c = first;
    while (isLetter(c) || isDigit(c)) {
        if (mText.size() >= kMaxTokenLength)
            fail(kSigDbErrSyntax, mText);
        mText.push_back(static_cast<char>(c));
        c = get();
    }
    if (c >= 128) {
        const char bad = static_cast<char>(c);
        while (c != kEof && !(c <= 32) && c != ',' && c != ':' && c != ';') {
            if (mText.size() < 4 * kMaxTokenLength)
                mText.push_back(static_cast<char>(c));
            c = get();
        }
        unget(c);
        recordError(kSigDbErrInvalidChar, mText + " :" + bad);
        Token t;
        t.kind = Tok::Error;
        return t;
    }
    unget(c);
    Token t;
    const int keyword = findKeyword(mText);
    if (keyword >= 0) {
        t.kind = Tok::Keyword;
        t.keyword = keyword == kwENVVAR_DATA ? kwEV_DATA : keyword;
    } else {
        t.kind = Tok::Name;
    }
    t.text = mText;
    return t;
}

Token Lexer::lexNumber(int first)
{
    mText.clear();
    int c = first;
    auto append = [&](int ch) {
        if (mText.size() >= kMaxTokenLength)
            fail(kSigDbErrSyntax, mText);
        mText.push_back(static_cast<char>(ch));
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
            Token t;
            t.kind = Tok::Error;
            return t;
        }
        while (isDigit(c)) {
            append(c);
            c = get();
        }
    }
    unget(c);
    Token t;
    double asReal = 0;
    const auto parsed = std::from_chars(mText.data(), mText.data() + mText.size(), asReal);
    if (parsed.ec == std::errc::result_out_of_range) {
        // Too large for a double: the largest finite value keeps the number writable; too small: 0.
        bool huge = false;
        for (char ch : mText) {
            if (ch == 'e' || ch == 'E')
                break;
            if (ch >= '1' && ch <= '9') {
                huge = true;
                break;
            }
        }
        const std::size_t e = mText.find_first_of("eE");
        if (e != std::string::npos)
            huge = huge && mText[e + 1] != '-';
        asReal = huge ? std::numeric_limits<double>::max() : 0.0;
        real = real || huge;
    }
    if (real || asReal > 4294967295.0) {
        t.kind = Tok::Real;
        t.real = asReal;
        return t;
    }
    // The size test reads a leading 0 as octal; a small value is the decimal reading.
    std::uint64_t value = 0;
    if (mText.size() > 1 && mText[0] == '0') {
        std::size_t i = 1;
        while (i < mText.size() && mText[i] >= '0' && mText[i] <= '7')
            value = value * 8 + static_cast<unsigned>(mText[i++] - '0');
    } else {
        for (char d : mText)
            value = value * 10 + static_cast<unsigned>(d - '0');
    }
    if (value > 32767) {
        t.kind = Tok::Large;
        t.large = static_cast<std::uint32_t>(value);
        return t;
    }
    t.kind = Tok::Small;
    std::uint64_t decimal = 0;
    for (char d : mText) {
        decimal = decimal * 10 + static_cast<unsigned>(d - '0');
        if (decimal > 0xFFFFFFFFull)
            decimal = 0xFFFFFFFFull;
    }
    t.small = static_cast<std::int64_t>(decimal);
    return t;
}

Token Lexer::lexString()
{
    mText.clear();
    while (true) {
        int c = get();
        if (c == kEof) {
            Token t;
            t.kind = Tok::Error;
            return t;
        }
        if (c == '\\') {
            const int d = get();
            if (d == '"') {
                mText.push_back('"');
                continue;
            }
            mText.push_back('\\');
            unget(d);
            continue;
        }
        if (c == '"')
            break;
        mText.push_back(static_cast<char>(c));
    }
    Token t;
    t.kind = Tok::String;
    t.text = mText;
    return t;
}

} // namespace zorov_core
