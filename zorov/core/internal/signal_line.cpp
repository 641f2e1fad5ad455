#include "zorov/core/internal/signal_line.h"

#include "zorov/core/internal/dbc_keywords.h"
#include "zorov/core/internal/dbc_lexer.h"

#include <array>
#include <atomic>

namespace zorov_core {

namespace {

std::atomic<bool> gScan { true };

constexpr std::size_t kMaxNameLength = 1023;

enum : unsigned char { kNameStart = 1, kNamePart = 2, kNotKeyword = 4, kNameDigit = 8 };

// Name bytes; keywords are spelt in capitals and underscores only.
constexpr std::array<unsigned char, 256> kBytes = [] {
    std::array<unsigned char, 256> table {};
    for (int c = 0; c < 256; ++c) {
        if ((c >= 'A' && c <= 'Z') || c == '_')
            table[c] = kNameStart | kNamePart;
        else if (c >= 'a' && c <= 'z')
            table[c] = kNameStart | kNamePart | kNotKeyword;
        else if (c >= '0' && c <= '9')
            table[c] = kNamePart | kNotKeyword | kNameDigit;
    }
    return table;
}();

// Through data(): a byte is always inside the table, and the checked operator[] is not inlined in
// the scanner's loops.
[[gnu::always_inline]] inline unsigned char kind(const char* p)
{
    return kBytes.data()[static_cast<unsigned char>(*p)];
}

constexpr double kPowers[]
    = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15 };

// A cursor over the statement's bytes; every step fails (false) on anything but the common form.
class Scan
{
public:
    Scan(const char* begin, const char* end)
        : mBegin(begin)
        , mPos(begin)
        , mEnd(end)
    {
    }

    std::size_t taken() const { return static_cast<std::size_t>(mPos - mBegin); }

    [[gnu::always_inline]] void blanks()
    {
        while (mPos < mEnd && (*mPos == ' ' || *mPos == '\t'))
            ++mPos;
    }

    [[gnu::always_inline]] bool at(char c)
    {
        blanks();
        return mPos < mEnd && *mPos == c;
    }

    [[gnu::always_inline]] bool character(char c)
    {
        if (!at(c))
            return false;
        ++mPos;
        return true;
    }

    // A name token that is no keyword and is followed by a byte below 128.
    [[gnu::always_inline]] bool name(std::string_view& out)
    {
        blanks();
        const char* p = mPos;
        if (p == mEnd || !(kind(p) & kNameStart))
            return false;
        unsigned char seen = 0;
        for (; p < mEnd && (kind(p) & kNamePart); ++p)
            seen |= kind(p);
        if (p == mEnd || static_cast<unsigned char>(*p) >= 128)
            return false;
        out = std::string_view(mPos, static_cast<std::size_t>(p - mPos));
        if (out.size() > kMaxNameLength || (!(seen & kNotKeyword) && findKeyword(out) >= 0))
            return false;
        mPos = p;
        return true;
    }

    // A number token; the lexer's rule for every form.
    bool number(NumberToken& out)
    {
        blanks();
        if (mPos == mEnd || !(kind(mPos) & kNameDigit))
            return false;
        const std::size_t length = scanNumber(mPos, mEnd, out);
        if (length == 0 || out.kind == Tok::Error)
            return false;
        mPos += length;
        return true;
    }

    // A small number token (0 to 32767).
    [[gnu::always_inline]] bool shortNumber(std::int64_t& out)
    {
        blanks();
        const char* p = mPos;
        // One to four digits without a leading zero, as most lengths and byte orders are.
        if (p + 5 < mEnd && (kind(p) & kNameDigit) && (*p != '0' || !(kind(p + 1) & kNameDigit))) {
            std::int64_t value = 0;
            const char* const limit = p + 4;
            while (p < limit && (kind(p) & kNameDigit))
                value = value * 10 + (*p++ - '0');
            if (!(kind(p) & kNameDigit) && *p != '.' && *p != 'e' && *p != 'E') {
                out = value;
                mPos = p;
                return true;
            }
        }
        NumberToken t;
        if (!number(t) || t.kind != Tok::Small)
            return false;
        out = t.small;
        return true;
    }

    // A signed number as the reader's number rule reads it: an optional sign token, then a number.
    [[gnu::always_inline]] bool signedNumber(double& out)
    {
        double sign = 1;
        blanks();
        if (mPos < mEnd && (*mPos == '+' || *mPos == '-')) {
            sign = *mPos == '-' ? -1 : 1;
            ++mPos;
            blanks();
        }
        if (mPos == mEnd || !(kind(mPos) & kNameDigit))
            return false;
        // Up to 15 digits with or without a point, no exponent, and for whole numbers up to nine
        // digits without a leading zero: the value the lexer's rule gives, without its text.
        const char* p = mPos;
        std::uint64_t mantissa = 0;
        int digits = 0;
        while (p < mEnd && (kind(p) & kNameDigit) && digits < 16) {
            mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
            ++digits;
        }
        int fraction = -1;
        if (p < mEnd && *p == '.') {
            fraction = 0;
            ++p;
            while (p < mEnd && (kind(p) & kNameDigit) && digits < 16) {
                mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
                ++digits;
                ++fraction;
            }
        }
        const bool plain = p < mEnd && !(kind(p) & kNameDigit) && *p != '.' && *p != 'e' && *p != 'E'
            && digits <= 15 && (fraction >= 0 || (digits <= 9 && (*mPos != '0' || digits == 1)));
        if (plain) {
            const double value = fraction > 0 ? static_cast<double>(mantissa) / kPowers[fraction]
                                              : static_cast<double>(mantissa);
            out = sign * value;
            mPos = p;
            return true;
        }
        NumberToken t;
        if (!number(t))
            return false;
        mLongInteger = mLongInteger || t.digits;
        switch (t.kind) {
        case Tok::Small:
            out = sign * static_cast<double>(t.small);
            return true;
        case Tok::Large:
            out = sign * static_cast<double>(t.large);
            return true;
        default:
            out = sign * t.real;
            return true;
        }
    }

    // A quoted text without escapes, line ends or zero bytes.
    [[gnu::always_inline]] bool text(std::string_view& out)
    {
        if (!character('"'))
            return false;
        const char* p = mPos;
        while (p < mEnd && *p != '"') {
            if (*p == '\\' || *p == '\n' || *p == '\r' || *p == '\0')
                return false;
            ++p;
        }
        if (p == mEnd)
            return false;
        out = std::string_view(mPos, static_cast<std::size_t>(p - mPos));
        mPos = p + 1;
        return true;
    }

    // The next token after the statement is known and is no comma: a comma on a later line would
    // add a receiver, and a comment might hide one.
    bool endsHere() const
    {
        const char* p = mPos;
        while (p < mEnd && (static_cast<unsigned char>(*p) <= 32 || static_cast<unsigned char>(*p) >= 128))
            ++p;
        return p < mEnd && *p != ',' && *p != '/';
    }

    bool longInteger() const { return mLongInteger; }

private:
    const char* mBegin;
    const char* mPos;
    const char* mEnd;
    bool mLongInteger = false;
};

} // namespace

std::size_t scanSignalLine(std::string_view text, SignalLine& line)
{
    Scan s(text.data(), text.data() + text.size());
    line.order = 0;
    line.longInteger = false;
    if (!s.name(line.name) || !s.character(':'))
        return 0;
    NumberToken start;
    if (!s.number(start) || (start.kind != Tok::Small && start.kind != Tok::Large))
        return 0;
    line.startBit = start.kind == Tok::Small ? static_cast<std::uint32_t>(start.small) : start.large;
    if (line.startBit > 0xFFFF || !s.character('|') || !s.shortNumber(line.length) || line.length <= 0)
        return 0;
    line.hasOrder = s.at('@');
    if (line.hasOrder && (!s.character('@') || !s.shortNumber(line.order) || line.order > 4))
        return 0;
    if (s.at(':'))
        return 0;
    line.isSigned = s.at('-');
    if (line.isSigned || s.at('+'))
        s.character(line.isSigned ? '-' : '+');
    if (!s.character('(') || !s.signedNumber(line.factor) || !s.character(',') || !s.signedNumber(line.offset)
        || !s.character(')') || !s.character('[') || !s.signedNumber(line.min) || !s.character('|')
        || !s.signedNumber(line.max) || !s.character(']') || !s.text(line.unit))
        return 0;
    line.receiverCount = 0;
    do {
        if (line.receiverCount == SignalLine::kMaxReceivers || !s.name(line.receivers[line.receiverCount]))
            return 0;
        ++line.receiverCount;
    } while (s.character(','));
    if (!s.endsHere())
        return 0;
    line.longInteger = s.longInteger();
    return s.taken();
}

void setSignalLineScan(bool on)
{
    gScan.store(on, std::memory_order_relaxed);
}

bool signalLineScan()
{
    return gScan.load(std::memory_order_relaxed);
}

} // namespace zorov_core
