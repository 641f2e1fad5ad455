// Token readers of the DBC text reader, over one statement's text. C-locale character classes;
// every reader first skips white space and leaves the position unchanged when it fails.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sdbapi::detail {

inline bool isSpaceC(unsigned char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

inline bool isPunctC(unsigned char c)
{
    return (c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) || (c >= 123 && c <= 126);
}

inline bool isDigitC(unsigned char c)
{
    return c >= '0' && c <= '9';
}

class Cursor
{
public:
    explicit Cursor(std::string_view text, std::size_t pos = 0)
        : s_(text)
        , p_(pos)
    {
    }

    bool atEnd() const { return p_ >= s_.size(); }
    /// The character at the position, 0 at the end.
    char peek() const { return atEnd() ? '\0' : s_[p_]; }
    std::size_t position() const { return p_; }
    std::string_view rest() const { return atEnd() ? std::string_view() : s_.substr(p_); }
    void skipSpace();
    /// The exact text at the position (no white space skipped), consumed.
    bool literal(std::string_view text);
    /// White space, then the character, consumed.
    bool character(char c);
    /// White space, then the keyword followed by white space, or by ':' which is consumed.
    bool keywordWithSeparator(std::string_view keyword);
    /// A run of characters that are neither white space nor punctuation ('_' belongs); may be empty.
    std::string word();
    /// Decimal digits into 32 bits with wrap-around; no sign.
    bool unsignedNumber(std::uint32_t& value);
    /// Optional sign, then decimal digits into 64 bits with wrap-around.
    bool signedNumber(std::int64_t& value);
    /// The run of 0-9 + - . E e, converted in the C locale (0 when it does not convert).
    bool realNumber(double& value);
    /// The run up to white space or ';'.
    std::string plainValue();
    /// A double-quoted text; escapes are decoded only when an escaped quote occurs. Without a closing
    /// quote the rest is taken, the position goes to the end and the read fails.
    bool quoted(std::string& text);

private:
    std::string_view s_;
    std::size_t p_ = 0;
};

/// The signed decimal number of a text (white space and a sign first); 0 without digits.
std::int64_t signedNumberOf(std::string_view text);
/// The real number of a text; 0 without one.
double realNumberOf(std::string_view text);

} // namespace sdbapi::detail
