/*
 * Reads tokens from one string view by moving a single offset, p_, forward over it. Callers chain
 * readers on the same Cursor, so each successful read leaves the offset where the next one starts.
 * Readers that can reject their input note the offset before skipping white space and go back to
 * it on a mismatch, which lets a caller try another reader at the same place. The two free
 * functions at the end wrap a temporary Cursor around a text and turn failure into 0.
 */
#include "trelliq/can/sdb/internal/dbc_tokens.h"

#include <charconv>
#include <clocale>
#include <string>
#include <system_error>
#include <cstdlib>
#include <locale.h>

namespace sdbapi::detail {

void Cursor::skipSpace()
{
    while (p_ < s_.size() && isSpaceC(static_cast<unsigned char>(s_[p_])))
        ++p_;
}

bool Cursor::literal(std::string_view text)
{
    // The clamp matters because the constructor accepts any offset, and substr throws when it
    // starts beyond the end.
    if (s_.substr(std::min(p_, s_.size())).substr(0, text.size()) != text)
        return false;
    p_ += text.size();
    return true;
}

bool Cursor::character(char c)
{
    const std::size_t start = p_;
    skipSpace();
    // peek() returns 0 at the end, so without atEnd() a search for a NUL character would match
    // there and move past the text.
    if (peek() == c && !atEnd()) {
        ++p_;
        return true;
    }
    p_ = start;
    return false;
}

// The separator test stops a keyword from matching the start of a longer one: "SG_" is rejected on
// "SG_MUL_VAL_ ". White space after the keyword is left in place, and a keyword that ends the text
// fails.
bool Cursor::keywordWithSeparator(std::string_view keyword)
{
    const std::size_t start = p_;
    skipSpace();
    if (literal(keyword)) {
        if (!atEnd() && isSpaceC(static_cast<unsigned char>(s_[p_])))
            return true;
        if (peek() == ':' && !atEnd()) {
            ++p_;
            return true;
        }
    }
    p_ = start;
    return false;
}

// On "Speed:8" this returns "Speed" and stays on the colon. Bytes above 127 are in neither class,
// so they belong to the word. An empty result still leaves the leading white space consumed.
std::string Cursor::word()
{
    skipSpace();
    const std::size_t start = p_;
    while (p_ < s_.size()) {
        const auto c = static_cast<unsigned char>(s_[p_]);
        if (isSpaceC(c) || (isPunctC(c) && c != '_'))
            break;
        ++p_;
    }
    return std::string(s_.substr(start, p_ - start));
}

bool Cursor::unsignedNumber(std::uint32_t& value)
{
    const std::size_t start = p_;
    skipSpace();
    if (atEnd() || !isDigitC(static_cast<unsigned char>(s_[p_]))) {
        p_ = start;
        return false;
    }
    // Excess digits wrap modulo 2^32 instead of failing: "4294967297" yields 1.
    std::uint32_t v = 0;
    while (p_ < s_.size() && isDigitC(static_cast<unsigned char>(s_[p_])))
        v = v * 10u + static_cast<std::uint32_t>(s_[p_++] - '0');
    value = v;
    return true;
}

bool Cursor::signedNumber(std::int64_t& value)
{
    const std::size_t start = p_;
    skipSpace();
    bool negative = false;
    if (peek() == '-' || peek() == '+') {
        negative = peek() == '-';
        ++p_;
    }
    // Digits must follow the sign directly, so "- 5" fails and the sign is given back too.
    if (atEnd() || !isDigitC(static_cast<unsigned char>(s_[p_]))) {
        p_ = start;
        return false;
    }
    // Accumulating unsigned keeps overflow defined. ~v + 1 is the two's complement negation, which
    // also reaches the lowest value: "-9223372036854775808" has no positive counterpart in 64
    // signed bits.
    std::uint64_t v = 0;
    while (p_ < s_.size() && isDigitC(static_cast<unsigned char>(s_[p_])))
        v = v * 10u + static_cast<std::uint64_t>(s_[p_++] - '0');
    value = static_cast<std::int64_t>(negative ? (~v + 1u) : v);
    return true;
}

namespace {

locale_t cLocale()
{
    // Created once on first use and kept for the life of the process.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

bool isRealChar(char c)
{
    return isDigitC(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e';
}

} // namespace

// The whole run is consumed even when only its start converts: "1-2" yields 1 and the offset ends
// after the 2. A lone "-" succeeds with 0; only an empty run fails.
bool Cursor::realNumber(double& value)
{
    const std::size_t start = p_;
    skipSpace();
    const std::size_t runStart = p_;
    while (p_ < s_.size() && isRealChar(s_[p_]))
        ++p_;
    if (p_ == runStart) {
        p_ = start;
        return false;
    }
    // from_chars accepts no leading plus, so one is cut off. "+-5" keeps its plus and converts to
    // 0; cutting it would give -5.
    std::string_view run = s_.substr(runStart, p_ - runStart);
    // As strtod reads the run: its longest number prefix, 0 when there is none.
    if (run.size() > 1 && run[0] == '+' && run[1] != '+' && run[1] != '-')
        run.remove_prefix(1);
    double parsed = 0;
    const auto result = std::from_chars(run.data(), run.data() + run.size(), parsed);
    value = result.ec == std::errc() || result.ec == std::errc::result_out_of_range ? parsed : 0.0;
    // from_chars gives no usable value on overflow or underflow, so strtod_l supplies the limit,
    // such as infinity for "1e999". It needs the terminated copy.
    if (result.ec == std::errc::result_out_of_range)
        value = strtod_l(std::string(run).c_str(), nullptr, cLocale());
    return true;
}

std::string Cursor::plainValue()
{
    skipSpace();
    const std::size_t start = p_;
    while (p_ < s_.size() && s_[p_] != ';' && !isSpaceC(static_cast<unsigned char>(s_[p_])))
        ++p_;
    return std::string(s_.substr(start, p_ - start));
}

bool Cursor::quoted(std::string& text)
{
    const std::size_t start = p_;
    skipSpace();
    if (peek() != '"' || atEnd()) {
        p_ = start;
        return false;
    }
    const std::size_t open = ++p_;
    // First pass: find the closing quote. A backslash arms the next character, and a further
    // backslash keeps it armed, so a quote after any run of backslashes does not close the text.
    bool armed = false;
    bool escapedQuote = false;
    std::size_t close = std::string_view::npos;
    for (std::size_t i = open; i < s_.size(); ++i) {
        const char c = s_[i];
        if (armed) {
            if (c == '"')
                escapedQuote = true;
            armed = c == '\\';
            continue;
        }
        if (c == '\\') {
            armed = true;
        } else if (c == '"') {
            close = i;
            break;
        }
    }
    const std::string_view raw = s_.substr(open, (close == std::string_view::npos ? s_.size() : close) - open);
    // With no escaped quote the bytes are copied as they stand, so a backslash followed by t stays
    // two characters; one escaped quote anywhere turns on decoding for the whole text.
    if (!escapedQuote) {
        text.assign(raw);
    } else {
        text.clear();
        // Two backslashes and an n decode to one backslash and a line feed, because the second
        // backslash is written but stays armed.
        bool esc = false;
        for (const char c : raw) {
            if (!esc) {
                if (c == '\\')
                    esc = true;
                else
                    text.push_back(c);
                continue;
            }
            switch (c) {
            case '"': text.push_back('"'); esc = false; break;
            case 't': text.push_back('\t'); esc = false; break;
            case 'r': text.push_back('\r'); esc = false; break;
            case 'n': text.push_back('\n'); esc = false; break;
            case '\\': text.push_back('\\'); break; // stays armed
            default: esc = false; break; // both dropped
            }
        }
    }
    // text already holds the remainder here. The offset at the end tells this failure from a
    // missing opening quote, which restores it.
    if (close == std::string_view::npos) {
        p_ = s_.size();
        return false;
    }
    p_ = close + 1;
    return true;
}

// Text after the digits is ignored: "12abc" gives 12.
std::int64_t signedNumberOf(std::string_view text)
{
    Cursor c(text);
    std::int64_t v = 0;
    return c.signedNumber(v) ? v : 0;
}

double realNumberOf(std::string_view text)
{
    Cursor c(text);
    double v = 0;
    return c.realNumber(v) ? v : 0;
}

} // namespace sdbapi::detail
