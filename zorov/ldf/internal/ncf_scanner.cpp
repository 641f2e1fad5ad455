// The NCF scanner. Each call takes the longest token at the read position over the forms of the
// current mode; a keyword wins over an identifier of the same text, a closed string over a run of
// unexpected bytes of the same length. A hexadecimal number counts its byte of right context.
#include "zorov/ldf/internal/ncf_scanner.h"

#include "zorov/ldf/lexical.h"

#include <algorithm>
#include <array>

namespace zorov_ldf::ncf {

namespace {

// Turns the text given to start into tokens, one per NCFScan call until the text ends. The loop in
// NCFScan skips a pending block comment, checks for the end and hands the read position to
// scanNormal or scanFreeText; both return 0 after consuming something that is no token, and the
// loop tries again from there. The mode carries over between calls: the free_text keyword switches
// to free text, the first closing brace there switches back, and a comment returns to the mode it
// interrupted. Token texts are views into the input, and the integer and real values change only
// when such a token is read.
struct Keyword
{
    std::string_view text;
    int token;
};

// Compared as whole words with exact case, so "Node" is an identifier and not the keyword. No text
// occurs twice, so the order of the entries has no effect.
constexpr Keyword kKeywords[] = {
    { "node_capability_file", TOKEN_node_capability_file },
    { "LIN_language_version", TOKEN_LIN_language_version },
    { "node", TOKEN_node },
    { "general", TOKEN_general },
    { "LIN_protocol_version", TOKEN_LIN_protocol_version },
    { "LIN_protocol", TOKEN_LIN_protocol },
    { "supplier", TOKEN_supplier },
    { "function", TOKEN_function },
    { "variant", TOKEN_variant },
    { "bitrate", TOKEN_bitrate },
    { "automatic", TOKEN_automatic },
    { "select", TOKEN_select },
    { "min", TOKEN_min },
    { "max", TOKEN_max },
    { "kbps", TOKEN_kbps },
    { "sends_wake_up_signal", TOKEN_sends_wake_up_signal },
    { "yes", TOKEN_yes },
    { "no", TOKEN_no },
    { "volt_range", TOKEN_volt_range },
    { "temp_range", TOKEN_temp_range },
    { "conformance", TOKEN_conformance },
    { "response_tolerance", TOKEN_response_tolerance },
    { "wakeup_time", TOKEN_wakeup_time },
    { "poweron_time", TOKEN_poweron_time },
    { "ms", TOKEN_ms },
    { "diagnostic", TOKEN_diagnostic },
    { "NAD", TOKEN_NAD },
    { "to", TOKEN_to },
    { "diagnostic_class", TOKEN_diagnostic_class },
    { "P2_min", TOKEN_p2min },
    { "ST_min", TOKEN_stmin },
    { "N_As_timeout", TOKEN_N_As_timeout },
    { "N_Cr_timeout", TOKEN_N_Cr_timeout },
    { "support_sid", TOKEN_support_sid },
    { "max_message_length", TOKEN_max_message_length },
    { "frames", TOKEN_frames },
    { "publish", TOKEN_publish },
    { "subscribe", TOKEN_subscribe },
    { "message_ID", TOKEN_message_ID },
    { "length", TOKEN_length },
    { "min_period", TOKEN_min_period },
    { "max_period", TOKEN_max_period },
    { "event_triggered_message_ID", TOKEN_event_triggered_message_ID },
    { "event_triggered_frame", TOKEN_event_triggered_frame },
    { "signals", TOKEN_signals },
    { "init_value", TOKEN_init_value },
    { "size", TOKEN_size },
    { "offset", TOKEN_offset },
    { "encoding", TOKEN_encoding },
    { "logical_value", TOKEN_logical_value },
    { "physical_value", TOKEN_physical_value },
    { "bcd_value", TOKEN_bcd_value },
    { "ascii_value", TOKEN_ascii_value },
    { "status_management", TOKEN_status_management },
    { "response_error", TOKEN_response_error },
    { "error_response", TOKEN_error_response },
    { "fault_state_signals", TOKEN_fault_state_signals },
    { "free_text", TOKEN_free_text },
    { "bits", TOKEN_bits },
    { "signal_encoding_types", TOKEN_signal_encoding_types },
};

int keywordToken(std::string_view word)
{
    for (const Keyword& keyword : kKeywords) {
        if (keyword.text == word)
            return keyword.token;
    }
    // 0 can stand for "no keyword" because the token codes start at 258.
    return 0;
}

// Bytes that separate tokens and are otherwise ignored in normal mode.
bool isIgnored(unsigned char c)
{
    // The line feed is left out because the scan functions consume it themselves to count lines. A
    // carriage return is ignored, so a CR LF pair counts as one line.
    return c == 0 || (c < 0x20 && c != '\n') || c == ' ' || c == '[' || c == ']' || c == '|' || c == '\\'
        || (c >= 0x7F && c <= 0xA0);
}

// Bytes of a run that no grammar rule accepts.
bool isUnexpected(unsigned char c)
{
    switch (c) {
    case 0x21:
    case 0x22:
    case 0x23:
    case 0x24:
    case 0x26:
    case 0x27:
    case 0x2A:
    case 0x3C:
    case 0x3E:
    case 0x3F:
    case 0x40:
    case 0x5E:
    case 0x60:
    case 0x7E:
        return true;
    default:
        return c >= 0xA1;
    }
}

// scanNormal asks here before it compares any lengths, so one of these bytes at the read position
// is a token of its own and takes no part in the longest match.
int punctuation(char c)
{
    switch (c) {
    case '{':
        return TOKEN_LBrace;
    case '}':
        return TOKEN_RBrace;
    case ':':
        return TOKEN_Colon;
    case ';':
        return TOKEN_Semis;
    case '=':
        return TOKEN_Equal;
    case ',':
        return TOKEN_Comma;
    case '(':
        return TOKEN_LParenthesis;
    case ')':
        return TOKEN_RParenthesis;
    case '%':
        return TOKEN_Percent;
    default:
        return 0;
    }
}

// A word of letters, digits and "_" is an identifier when it starts with a letter, or when a
// letter other than "e"/"E" or an "_" stands inside it with a word byte on either side.
bool isIdentifierWord(std::string_view word)
{
    if (word.empty())
        return false;
    if (isLetter(static_cast<unsigned char>(word[0])))
        return true;
    // The bounds leave out the first and the last byte: "1a2" and "1_2" are identifiers, "12a" and
    // "1_" are not, and "1e5" is left to the number forms.
    for (std::size_t i = 1; i + 1 < word.size(); ++i) {
        const char c = word[i];
        if ((isLetter(static_cast<unsigned char>(c)) && c != 'e' && c != 'E') || c == '_')
            return true;
    }
    return false;
}

std::size_t closedStringLength(std::string_view text, std::size_t pos)
{
    if (text[pos] != '"')
        return 0;
    // There is no escape character: the next quote closes the string. The length includes both
    // quotes, so "ab" gives 4 and an empty string 2.
    const std::size_t end = text.find('"', pos + 1);
    return end == std::string_view::npos ? 0 : end - pos + 1;
}

// Free-text reals: digits, a point, digits (maybe none) and an optional exponent.
std::size_t freeTextRealLength(std::string_view text, std::size_t pos)
{
    std::size_t at = pos;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    // Marks where the digits must begin, after the sign. At least one has to precede the point:
    // "-.5" gives 0, while "3." gives 2.
    const std::size_t whole = at;
    while (at < text.size() && isDigit(static_cast<unsigned char>(text[at])))
        ++at;
    if (at == whole || at >= text.size() || text[at] != '.')
        return 0;
    ++at;
    while (at < text.size() && isDigit(static_cast<unsigned char>(text[at])))
        ++at;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        std::size_t exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        // The exponent counts only if a digit follows: "-2.5e3" gives 6, but "1.5e+" gives 3 and
        // leaves the "e+" for the next scan.
        const std::size_t digits = exponent;
        while (exponent < text.size() && isDigit(static_cast<unsigned char>(text[exponent])))
            ++exponent;
        if (exponent > digits)
            at = exponent;
    }
    return at - pos;
}

bool isFreeTextSign(char c)
{
    return c == '!' || c == '?' || c == ',' || c == '.' || c == ':' || c == ';' || c == '_' || c == '-';
}

} // namespace

void NcfScanner::start(std::string_view text)
{
    mText = text;
    mPos = 0;
    mLine = 1;
    mMode = Mode::normal;
    mTokenText = {};
    mRawText = {};
}

std::size_t NcfScanner::lineCommentLength() const
{
    // The line feed stays unread so that the scan functions still count it. As mPos stands on two
    // slashes, a comment that is found has a length of at least 2, and 0 is free to mean "none".
    const std::size_t end = mText.find('\n', mPos);
    return end == std::string_view::npos ? 0 : end - mPos;
}

void NcfScanner::skipComment()
{
    const std::size_t end = mText.find("*/", mPos);
    const std::size_t stop = end == std::string_view::npos ? mText.size() : end;
    // The scan functions do not see the inside of the comment, so its line feeds have to be
    // counted here or later line numbers would be too low.
    mLine += static_cast<int>(std::count(mText.begin() + static_cast<std::ptrdiff_t>(mPos),
        mText.begin() + static_cast<std::ptrdiff_t>(stop), '\n'));
    if (end == std::string_view::npos) {
        // The mode stays a comment mode, which does no harm: a further NCFScan call finds nothing
        // left to skip and returns kEnd again.
        mPos = mText.size();
        return;
    }
    mPos = end + 2;
    mMode = mMode == Mode::freeTextComment ? Mode::freeText : Mode::normal;
}

int NcfScanner::NCFScan()
{
    for (;;) {
        // Comes before the end test because the skip may use up the rest of the text. If text
        // remains, the mode is normal or free text again when the scan function is chosen below.
        if (mMode == Mode::comment || mMode == Mode::freeTextComment)
            skipComment();
        if (mPos >= mText.size()) {
            mTokenText = {};
            mRawText = {};
            return kEnd;
        }
        const int token = mMode == Mode::freeText ? scanFreeText() : scanNormal();
        // The loop terminates because a scan function that returns 0 has moved mPos forward by at
        // least one byte.
        if (token != 0)
            return token;
    }
}

int NcfScanner::scanNormal()
{
    const std::string_view text = mText;
    const std::size_t pos = mPos;
    // Unsigned, because isIgnored and isUnexpected compare with values from 0x7F up, which a
    // signed char would fail.
    const unsigned char c = static_cast<unsigned char>(text[pos]);
    if (c == '\n') {
        ++mLine;
        ++mPos;
        return 0;
    }
    if (isIgnored(c)) {
        ++mPos;
        return 0;
    }
    if (c == '/' && pos + 1 < text.size() && text[pos + 1] == '*') {
        mPos += 2;
        mMode = Mode::comment;
        return 0;
    }
    if (c == '/' && pos + 1 < text.size() && text[pos + 1] == '/') {
        if (const std::size_t length = lineCommentLength()) {
            mPos += length;
            return 0;
        }
    }
    if (const int token = punctuation(static_cast<char>(c))) {
        mRawText = mTokenText = text.substr(pos, 1);
        ++mPos;
        return token;
    }

    // The candidates, longest first; on equal lengths the earlier one below.
    int best = 0;
    std::size_t bestLength = 0;
    std::size_t bestTokenLength = 0;
    // matchLength decides the contest and tokenLength how far the scan moves; they differ only for
    // hexadecimal numbers. The strict comparison makes the order of the offers below matter and
    // keeps a length of 0 from winning.
    auto offer = [&](int token, std::size_t matchLength, std::size_t tokenLength) {
        if (matchLength > bestLength) {
            best = token;
            bestLength = matchLength;
            bestTokenLength = tokenLength;
        }
    };
    const std::size_t word = wordRunLength(text, pos);
    const std::string_view wordText = text.substr(pos, word);
    if (const int keyword = keywordToken(wordText))
        offer(keyword, word, word);
    // Offered ahead of the run below, to which a quote can also belong: two quotes are an empty
    // string, but two quotes followed by # are an unexpected run of 3 against 2.
    if (const std::size_t length = closedStringLength(text, pos))
        offer(TOKEN_char_string, length, length);
    const std::size_t decimal = decimalLength(text, pos);
    if (decimal)
        offer(TOKEN_integer, decimal, decimal);
    const std::size_t hex = hexLength(text, pos);
    // The extra byte lets the number beat an identifier of the same text. "0x1F" is also an
    // identifier word because of its inner x; with a hex length of 4 the number is offered as 5
    // and wins.
    if (hex)
        offer(TOKEN_integer, hex + 1, hex);
    const std::size_t real = realLength(text, pos);
    if (real)
        offer(TOKEN_real, real, real);
    if (isIdentifierWord(wordText)) {
        std::size_t length = word;
        // A word that starts with a letter also takes a point and exactly one digit. So "node.1"
        // is an identifier of length 6, which beats the keyword's 4, and "ab.12" ends after the 1.
        if (isLetter(c) && pos + word + 1 < text.size() && text[pos + word] == '.'
            && isDigit(static_cast<unsigned char>(text[pos + word + 1])))
            length += 2;
        offer(TOKEN_identifier, length, length);
    }
    std::size_t run = 0;
    while (pos + run < text.size() && isUnexpected(static_cast<unsigned char>(text[pos + run])))
        ++run;
    if (run)
        offer(TOKEN_unexpexted_char, run, run);

    if (!best) {
        // A byte that begins no token.
        ++mPos;
        return 0;
    }
    mRawText = text.substr(pos, bestTokenLength);
    mTokenText = mRawText;
    // Moves by the token's own length, so the context byte after a hexadecimal number is scanned
    // again: in "0x1F;" the semicolon is still the next token.
    mPos += bestTokenLength;
    if (best == TOKEN_char_string) {
        mTokenText = mRawText.substr(1, mRawText.size() - 2);
    } else if (best == TOKEN_integer) {
        // Both number forms share one token code, so the winning length selects the conversion:
        // with a hex length of 4, a best length of 5 means hexadecimal.
        mInteger = hex && bestLength == hex + 1 ? static_cast<std::int64_t>(hexValue(mRawText))
                                                : static_cast<std::int64_t>(decimalValue(mRawText));
    } else if (best == TOKEN_real) {
        mReal = cRealValue(mRawText);
    } else if (best == TOKEN_free_text) {
        // Takes effect with the next call, so the brace that opens the section already arrives as
        // TOKEN_FTLBrace and not as TOKEN_LBrace.
        mMode = Mode::freeText;
    }
    return best;
}

int NcfScanner::scanFreeText()
{
    const std::string_view text = mText;
    const std::size_t pos = mPos;
    const char c = text[pos];
    if (c == '\n') {
        ++mLine;
        ++mPos;
        return 0;
    }
    if (c == '/' && pos + 1 < text.size() && text[pos + 1] == '*') {
        mPos += 2;
        mMode = Mode::freeTextComment;
        return 0;
    }
    if (c == '/' && pos + 1 < text.size() && text[pos + 1] == '/') {
        if (const std::size_t length = lineCommentLength()) {
            mPos += length;
            return 0;
        }
    }
    if (c == '{' || c == '}') {
        mRawText = mTokenText = text.substr(pos, 1);
        ++mPos;
        // Braces are not counted: in "{ a { b } c }" the first closing brace ends free text, and c
        // is scanned as an ordinary identifier.
        if (c == '}')
            mMode = Mode::normal;
        return c == '{' ? TOKEN_FTLBrace : TOKEN_FTRBrace;
    }
    std::size_t best = 0;
    std::size_t bestToken = 0;
    auto offer = [&](std::size_t matchLength, std::size_t tokenLength) {
        if (matchLength > best) {
            best = matchLength;
            bestToken = tokenLength;
        }
    };
    const std::size_t word = wordRunLength(text, pos);
    // Keywords are not looked up here, so "node" inside free text is a plain word.
    if (isIdentifierWord(text.substr(pos, word)))
        offer(word, word);
    offer(decimalLength(text, pos), decimalLength(text, pos));
    if (const std::size_t hex = hexLength(text, pos))
        offer(hex + 1, hex);
    offer(freeTextRealLength(text, pos), freeTextRealLength(text, pos));
    offer(closedStringLength(text, pos), closedStringLength(text, pos));
    // A sign is a word by itself unless a longer form starts with it, as in "-2.5", where the real
    // has length 4.
    if (isFreeTextSign(c))
        offer(1, 1);
    if (!best) {
        ++mPos;
        return 0;
    }
    // Unlike in scanNormal, a string keeps its quotes in the token text, and numbers are not
    // converted.
    mRawText = mTokenText = text.substr(pos, bestToken);
    mPos += bestToken;
    return TOKEN_ftext;
}

} // namespace zorov_ldf::ncf
