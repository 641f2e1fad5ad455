/*
 * Splits the text of a description file into tokens, and hands each one over as a token number,
 * its text in the run state and, if values are wanted, a pending value. scanToken does the reading
 * and leaves a pending value as a kind and raw text; LDFScan turns that into a node at once, while
 * nextToken leaves it for takeValue or takeName. delayEntry and logicalValueEntry read several
 * tokens in one step and move the position only when the whole entry matches, so a caller can fall
 * back to single tokens. Keywords are found through tables built and checked at compile time. Line
 * count, token text and read position live in the shared run state.
 */
#include "zorov/ldf/internal/ldf_scanner.h"

#include "zorov/ldf/internal/parse_tree.h"
#include "zorov/ldf/internal/run_state.h"
#include "zorov/ldf/lexical.h"
#include "zorov/ldf/name_hash.h"

#include "ldf_syntax_tokens.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

namespace zorov_ldf {

namespace {

// One reserved word and the token it yields. The lookup tables refer to a keyword by its index in
// kKeywords, so text and token must stay in the same entry.
struct Keyword
{
    std::string_view text;
    int token;
    bool command; ///< the token carries an identifier naming the keyword
};

// The order is free, as the tables below are derived from it, but a word may stand here once only:
// a second copy would land on the same place and fail the collision check. Two spellings may share
// a token, as Signal_representation and Signal_representations do.
constexpr Keyword kKeywords[] = {
    { "LIN_description_file", LDF_TOKEN_LIN_description_file, false },
    { "LIN_protocol_version", LDF_TOKEN_LIN_protocol_version, false },
    { "LIN_language_version", LDF_TOKEN_LIN_language_version, false },
    { "LIN_speed", LDF_TOKEN_LIN_speed, false },
    { "Channel_name", LDF_TOKEN_Channel_name, false },
    { "LDF_file_revision", LDF_TOKEN_LDF_file_revision, false },
    { "LIN_sig_byte_order_big_endian", LDF_TOKEN_LIN_sig_byte_order_big_endian, false },
    { "LIN_sig_byte_order_little_endian", LDF_TOKEN_LIN_sig_byte_order_little_endian, false },
    { "Nodes", LDF_TOKEN_Nodes, false },
    { "Master", LDF_TOKEN_Master, false },
    { "Slaves", LDF_TOKEN_Slaves, false },
    { "composite", LDF_TOKEN_composite, false },
    { "configuration", LDF_TOKEN_configuration, false },
    { "Diagnostic_addresses", LDF_TOKEN_Diagnostic_addresses, false },
    { "Signals", LDF_TOKEN_Signals, false },
    { "Diagnostic_signals", LDF_TOKEN_Diagnostic_Signals, false },
    { "dynamic_frames", LDF_TOKEN_dynamic_frames, false },
    { "Frames", LDF_TOKEN_Frames, false },
    { "Sporadic_frames", LDF_TOKEN_sporadic, false },
    { "Event_triggered_frames", LDF_TOKEN_Event_triggered_frames, false },
    { "Diagnostic_frames", LDF_TOKEN_Diagnostic_frames, false },
    { "Node_attributes", LDF_TOKEN_Node_attributes, false },
    { "Schedule_tables", LDF_TOKEN_Schedule_tables, false },
    { "Signal_groups", LDF_TOKEN_Signal_groups, false },
    { "Signal_encoding_types", LDF_TOKEN_Signal_encoding_types, false },
    { "Signal_representation", LDF_TOKEN_Signal_representations, false },
    { "Signal_representations", LDF_TOKEN_Signal_representations, false },
    { "logical_value", LDF_TOKEN_logical_value, false },
    { "physical_value", LDF_TOKEN_physical_value, false },
    { "bcd_value", LDF_TOKEN_bcd_value, false },
    { "ascii_value", LDF_TOKEN_ascii_value, false },
    { "kbps", LDF_TOKEN_kbps, false },
    { "configured_NAD", LDF_TOKEN_configured_NAD, false },
    { "product_id", LDF_TOKEN_product_id, false },
    { "response_error", LDF_TOKEN_response_error, false },
    { "diagnostic_class", LDF_TOKEN_diagnostic_class, false },
    { "LIN_protocol", LDF_TOKEN_LIN_protocol, false },
    { "P2_min", LDF_TOKEN_P2_min, false },
    { "ST_min", LDF_TOKEN_ST_min, false },
    { "N_As_timeout", LDF_TOKEN_N_As_timeout, false },
    { "N_Cr_timeout", LDF_TOKEN_N_Cr_timeout, false },
    { "initial_NAD", LDF_TOKEN_initial_NAD, false },
    { "fault_state_signals", LDF_TOKEN_fault_state_signals, false },
    { "configurable_frames", LDF_TOKEN_configurable_frames, false },
    { "response_tolerance", LDF_TOKEN_response_tolerance, false },
    { "wakeup_time", LDF_TOKEN_wakeup_time, false },
    { "poweron_time", LDF_TOKEN_poweron_time, false },
    { "delay", LDF_TOKEN_delay, false },
    { "MasterReq", LDF_TOKEN_MasterReq, true },
    { "SlaveResp", LDF_TOKEN_SlaveResp, true },
    { "AssignFrameId", LDF_TOKEN_AssignFrameId, true },
    { "UnassignFrameId", LDF_TOKEN_UnassignFrameId, true },
    { "AssignNAD", LDF_TOKEN_AssignNAD, true },
    { "FreeFormat", LDF_TOKEN_FreeFormat, true },
    { "AssignFrameIdRange", LDF_TOKEN_AssignFrameIdRange, true },
    { "ConditionalChangeNAD", LDF_TOKEN_ConditionalChangeNAD, true },
    { "DataDump", LDF_TOKEN_DataDump, true },
    { "SaveConfiguration", LDF_TOKEN_SaveConfiguration, true },
    { "ms", LDF_TOKEN_ms, false },
    { "bits", LDF_TOKEN_bits, false },
};

// The names whose presence in a syntax error makes it one of kind 5.
constexpr std::string_view kKeywordTokenNames[] = { "TOKEN_LIN_description_file",
    "TOKEN_LIN_protocol_version", "TOKEN_LIN_language_version", "TOKEN_LIN_speed", "TOKEN_Nodes",
    "TOKEN_Signals", "TOKEN_Diagnostic_addresses", "TOKEN_Diagnostic_Signals", "TOKEN_Frames",
    "TOKEN_Event_triggered_frames", "TOKEN_Diagnostic_frames", "TOKEN_Schedule_tables", "TOKEN_delay",
    "TOKEN_Signal_groups", "TOKEN_Signal_encoding_types", "TOKEN_Signal_representations", "TOKEN_Master",
    "TOKEN_Slaves", "TOKEN_logical_value", "TOKEN_physical_value", "TOKEN_MasterReq", "TOKEN_SlaveResp",
    "TOKEN_Node_attributes", "TOKEN_configured_NAD", "TOKEN_response_error", "TOKEN_product_id",
    "TOKEN_composite", "TOKEN_configuration", "TOKEN_sporadic", "TOKEN_LIN_protocol", "TOKEN_P2_min",
    "TOKEN_ST_min", "TOKEN_configurable_frames", "TOKEN_AssignFrameId", "TOKEN_UnassignFrameId",
    "TOKEN_AssignNAD", "TOKEN_FreeFormat", "TOKEN_dynamic_frames", "TOKEN_bcd_value", "TOKEN_ascii_value",
    "TOKEN_Channel_name", "TOKEN_initial_NAD", "TOKEN_N_Cr_timeout", "TOKEN_N_As_timeout",
    "TOKEN_fault_state_signals", "TOKEN_ConditionalChangeNAD", "TOKEN_DataDump", "TOKEN_SaveConfiguration",
    "TOKEN_AssignFrameIdRange", "TOKEN_LDF_file_revision", "TOKEN_LIN_sig_byte_order_big_endian",
    "TOKEN_LIN_sig_byte_order_little_endian" };
static_assert(std::size(kKeywordTokenNames) == 52);

// Keywords in a table of 256 places without collisions. A word's place comes from its length and
// its first and last bytes (eight each from eight bytes on, else four or two, overlapping): words of
// up to sixteen bytes are these two numbers and their length, so that only longer ones compare the
// bytes in between.
constexpr std::size_t kShortestKeyword = 2;
// The length of LIN_sig_byte_order_little_endian. It has to stay below 64, because kKeywordLengths
// keeps one bit per length in a 64-bit number.
constexpr std::size_t kLongestKeyword = 32;
constexpr std::size_t kKeywordCount = std::size(kKeywords);
// What matters about this number is that it spreads the present keywords without a collision,
// which the assertion on kKeywordTable checks. Adding or renaming a keyword can make that
// assertion fail, and then another multiplier is needed.
constexpr std::uint64_t kKeywordMultiplier = 0xfebd684cf3bbef6fULL;

// The first and last bytes of a word as two numbers, which together with the length serve both to
// find its place and to compare it.
struct WordEnds
{
    std::uint64_t first = 0;
    std::uint64_t last = 0;
};

// count bytes at text as a number, the first lowest.
template <std::size_t count> constexpr std::uint64_t littleEndian(const char* text)
{
    // std::memcpy cannot run at compile time, so the tables are built by this loop while words
    // from the text go through the copies below. Both must give the same number for the same
    // bytes, which holds on machines that store the lowest byte first.
    if (std::is_constant_evaluated()) {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < count; ++i)
            value |= static_cast<std::uint64_t>(static_cast<unsigned char>(text[i])) << (8 * i);
        return value;
    }
    // The copy is used instead of a cast pointer because text may start at any address. The last
    // branch reads two bytes, so count has to be 8, 4 or 2.
    if constexpr (count == 8) {
        std::uint64_t value;
        std::memcpy(&value, text, 8);
        return value;
    } else if constexpr (count == 4) {
        std::uint32_t value;
        std::memcpy(&value, text, 4);
        return value;
    } else {
        std::uint16_t value;
        std::memcpy(&value, text, 2);
        return value;
    }
}

// The ends of a word of two bytes or more.
constexpr WordEnds wordEnds(const char* text, std::size_t length)
{
    // For "delay", five bytes, the ends are "dela" and "elay"; for "ms" both are "ms". A word of
    // one byte must not come here, as the last read would begin before it.
    if (length >= 8)
        return { littleEndian<8>(text), littleEndian<8>(text + length - 8) };
    if (length >= 4)
        return { littleEndian<4>(text), littleEndian<4>(text + length - 4) };
    return { littleEndian<2>(text), littleEndian<2>(text + length - 2) };
}

// The top eight bits of the product give a place from 0 to 255. The last end is shifted by one bit
// because words of exactly 2, 4 or 8 bytes have equal ends, which would otherwise cancel out and
// leave the length alone to choose the place.
constexpr std::size_t keywordPlace(WordEnds ends, std::size_t length)
{
    return static_cast<std::size_t>(((ends.first ^ (ends.last << 1) ^ length) * kKeywordMultiplier) >> 56);
}

struct KeywordTable
{
    std::array<unsigned char, 256> place {}; ///< 1 + the keyword's index, 0 for none
    // Same index as kKeywords, kept so that a lookup need not compute the ends of the keyword
    // again.
    std::array<WordEnds, kKeywordCount> ends {};
    // Set instead of stopping the build inside the lambda, so that the assertion after the table
    // can report it with a message.
    bool collision = false;
};

constexpr KeywordTable kKeywordTable = [] {
    KeywordTable table;
    for (std::size_t k = 0; k < kKeywordCount; ++k) {
        const std::string_view text = kKeywords[k].text;
        table.ends[k] = wordEnds(text.data(), text.size());
        const std::size_t place = keywordPlace(table.ends[k], text.size());
        if (table.place[place])
            table.collision = true;
        // The index is stored plus one, leaving 0 to mean an empty place; an unsigned char
        // therefore allows at most 255 keywords.
        table.place[place] = static_cast<unsigned char>(k + 1);
    }
    return table;
}();
static_assert(!kKeywordTable.collision, "every keyword has a place of its own");
static_assert(
    [] {
        // scanToken looks for keywords only in words that start with a letter, so one that started
        // with a digit or an underscore would not be found. The length limits protect wordEnds and
        // the bit shift in findKeyword.
        for (const Keyword& keyword : kKeywords) {
            if (!isLetter(static_cast<unsigned char>(keyword.text[0]))
                || keyword.text.size() < kShortestKeyword || keyword.text.size() > kLongestKeyword)
                return false;
        }
        return true;
    }(),
    "every keyword starts with a letter and has a length the table takes");

// For each letter, a bit per length of the keywords that start with it: most names are turned away
// by their first byte and length alone.
constexpr std::array<std::uint64_t, 256> kKeywordLengths = [] {
    // The entry for 'd' has bits 5, 14 and 16 set, for delay, dynamic_frames and diagnostic_class,
    // so a name such as "door" is refused on bit 4 without any hashing.
    std::array<std::uint64_t, 256> table {};
    for (const Keyword& keyword : kKeywords)
        table[static_cast<unsigned char>(keyword.text[0])] |= std::uint64_t(1) << keyword.text.size();
    return table;
}();

// Returns the entry of a word that is a keyword as a whole, case included, or null. The word must
// not be empty, since its first byte is read at once.
[[gnu::always_inline]] inline const Keyword* findKeyword(std::string_view word)
{
    const std::size_t length = word.size();
    // The limit is tested first so that the shift stays below 64. One-byte words end here too, as
    // no keyword has length 1, which keeps them away from wordEnds.
    if (length > kLongestKeyword || !((kKeywordLengths[static_cast<unsigned char>(word[0])] >> length) & 1))
        return nullptr;
    const WordEnds ends = wordEnds(word.data(), length);
    const unsigned char place = kKeywordTable.place[keywordPlace(ends, length)];
    if (!place)
        return nullptr;
    const Keyword& keyword = kKeywords[place - 1];
    const WordEnds& expected = kKeywordTable.ends[place - 1];
    // A name can share a place with a keyword, so the hit has to be confirmed. Up to sixteen bytes
    // the two ends cover the word completely, and equal ends with equal length mean equal words.
    if (keyword.text.size() != length || expected.first != ends.first || expected.last != ends.last)
        return nullptr;
    // From seventeen bytes on there is a gap between the two eight-byte ends, so a name that
    // differs from a keyword only in the middle is caught here.
    if (length > 16 && !sameName(keyword.text, word))
        return nullptr;
    return &keyword;
}

// The 0 for other bytes is also what kByteClass uses to tell punctuation apart, so a character
// added here becomes a token without a change to that table.
constexpr int punctuationToken(unsigned char c)
{
    switch (c) {
    case '{':
        return LDF_TOKEN_LBrace;
    case '}':
        return LDF_TOKEN_RBrace;
    case ':':
        return LDF_TOKEN_Colon;
    case ';':
        return LDF_TOKEN_Semis;
    case '=':
        return LDF_TOKEN_Equal;
    case ',':
        return LDF_TOKEN_Comma;
    case '(':
        return LDF_TOKEN_LParenthesis;
    case ')':
        return LDF_TOKEN_RParenthesis;
    case '%':
        return LDF_TOKEN_Percent;
    default:
        return 0;
    }
}

// Bytes that are refused as a token of their own rather than passed over. Those in neither this
// list nor another class, such as blanks, control characters, '|' and the bytes from 128 to 160,
// are skipped without a message.
constexpr bool isUnexpected(unsigned char c)
{
    switch (c) {
    case '!':
    case '#':
    case '$':
    case '&':
    case '\'':
    case '*':
    case '<':
    case '>':
    case '?':
    case '^':
    case '~':
    case '@':
    case '`':
        return true;
    default:
        return c >= 161;
    }
}

enum ByteClass : unsigned char { Ignored, LineEnd, Letter, Other, Slash, Quote, Punctuation, Unexpected };

// What each byte can start: Other covers digits, the underscore, signs and the point.
constexpr std::array<unsigned char, 256> kByteClass = [] {
    std::array<unsigned char, 256> table {};
    for (int c = 0; c < 256; ++c) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n')
            table[c] = LineEnd;
        else if (isLetter(byte))
            table[c] = Letter;
        else if (isDigit(byte) || c == '_' || c == '+' || c == '-' || c == '.')
            table[c] = Other;
        else if (c == '/')
            table[c] = Slash;
        else if (c == '"')
            table[c] = Quote;
        else if (punctuationToken(byte))
            table[c] = Punctuation;
        else if (isUnexpected(byte))
            table[c] = Unexpected;
        else
            table[c] = Ignored;
    }
    return table;
}();

} // namespace

// Derived from kByteClass, so that what counts as a gap between tokens is the same here as in
// scanToken. Line ends are among the passed bytes, so code that skips by this table has to count
// them itself.
const std::array<bool, 256> kPassedBytes = [] {
    std::array<bool, 256> table {};
    for (int c = 0; c < 256; ++c)
        table[c] = kByteClass[c] == Ignored || kByteClass[c] == LineEnd;
    return table;
}();

namespace {

// Letters, digits and the underscore.
constexpr std::array<bool, 256> kWordByte = [] {
    std::array<bool, 256> table {};
    for (int c = 0; c < 256; ++c)
        table[c] = isWordByte(static_cast<unsigned char>(c));
    return table;
}();

// The first byte at or after at that is not a letter, digit or underscore, or end. It may return
// at itself.
inline const char* wordRunEnd(const char* at, const char* end)
{
#ifdef __SSE2__
    // A block is loaded only when sixteen bytes are left, so nothing past end is read. The mask
    // has a bit per word byte; inverted, its lowest set bit is the first other byte. Five word
    // bytes and then a blank give a count of 5. The inversion also sets the upper bits, hence the
    // mask to sixteen.
    while (end - at >= 16) {
        const unsigned others = ~wordBytes16(at) & 0xFFFFu;
        if (others)
            return at + std::countr_zero(others);
        at += 16;
    }
#endif
    while (at < end && kWordByte[static_cast<unsigned char>(*at)])
        ++at;
    return at;
}

// Whether the word at at is word, whole.
inline bool wordIs(const char* at, const char* end, std::string_view word)
{
    const std::size_t length = word.size();
    return static_cast<std::size_t>(end - at) >= length && std::memcmp(at, word.data(), length) == 0
        && (at + length == end || !kWordByte[static_cast<unsigned char>(at[length])]);
}

// Token forms in the order that decides a tie.
enum Form { formHex = 4, formName1 = 5, formDecimal = 7, formReal = 8 };

// 0 turns the hook off. With 3 the third counted value throws, and the counter is then back at 0,
// so scanning afterwards goes on normally. It is one counter for all scanners.
int gFailAfter = 0;

// Counts the token values made; throws std::bad_alloc when the test hook says so.
void countTokenValue()
{
    if (gFailAfter > 0 && --gFailAfter == 0)
        throw std::bad_alloc();
}

// Enters the text in the run's name table and makes a new node on that entry.
VGIdentifier* makeIdentifier(std::string_view text)
{
    return new VGIdentifier(runState().names.enter(text));
}

// A decimal integer with its range; beyond 32 bits it also keeps its value as a real.
[[gnu::noinline]] VGInt* makeDecimal(std::string_view token)
{
    // The token is an optional sign followed by digits only; the loop does not check them again.
    // The sign is kept apart so that the magnitude can be gathered unsigned.
    const bool negative = !token.empty() && token[0] == '-';
    const std::size_t digits = !token.empty() && (token[0] == '-' || token[0] == '+') ? 1 : 0;
    std::uint64_t magnitude = 0;
    bool cut = false;
    for (std::size_t i = digits; i < token.size(); ++i) {
        const unsigned digit = static_cast<unsigned>(token[i] - '0');
        // Tests before multiplying whether the next digit still fits. With 1844674407370955161
        // gathered, a 5 gives exactly the largest 64-bit value and is taken, while a 6 is cut.
        if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) {
            cut = true;
            magnitude = std::numeric_limits<std::uint64_t>::max();
            break;
        }
        magnitude = magnitude * 10 + digit;
    }
    // The negative side reaches one further: -9223372036854775808 is kept as it is, while
    // 9223372036854775808 without the sign is saturated to the largest value and marked kTooLarge.
    constexpr std::uint64_t kInt64Limit = std::uint64_t(std::numeric_limits<std::int64_t>::max()) + 1;
    if (cut || magnitude > (negative ? kInt64Limit : kInt64Limit - 1)) {
        const std::int64_t saturated
            = negative ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
        return new VGInt(saturated, VGInt::kTooLarge, cRealValue(token));
    }
    // The negation is done unsigned, where it wraps, because the lowest 64-bit value has no
    // positive counterpart to negate.
    const std::int64_t number
        = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    // 2147483647 is a plain integer; 2147483648 is the first that also carries its value as a
    // real.
    if (number >= std::numeric_limits<std::int32_t>::min()
        && number <= std::numeric_limits<std::int32_t>::max())
        return new VGInt(number);
    return new VGInt(number, VGInt::kFits64, cRealValue(token));
}

// A hexadecimal integer: up to 32 bits it fits; "-" negates it in two's complement.
[[gnu::noinline]] VGInt* makeHex(std::string_view token)
{
    // The token holds an x or X after its optional sign, and the digits start behind it. Leading
    // zeros are not counted towards the sixteen digits that 64 bits can hold, so a long row of
    // zeros does not make a number too large.
    const bool negative = !token.empty() && token[0] == '-';
    const std::string_view digits = token.substr(token.find_first_of("xX") + 1);
    const std::size_t significant = digits.find_first_not_of('0');
    const bool cut = significant != std::string_view::npos && digits.size() - significant > 16;
    const std::uint64_t magnitude = hexValue(negative || token[0] == '+' ? token.substr(1) : token);
    const auto number = static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude);
    const double real = negative ? -static_cast<double>(magnitude) : static_cast<double>(magnitude);
    if (cut)
        return new VGInt(number, VGInt::kTooLarge, real);
    // The upper bound is the unsigned one, unlike for decimals: 0xFFFFFFFF is the plain integer
    // 4294967295, and -0x80000000 is the plain integer -2147483648.
    if (number >= std::numeric_limits<std::int32_t>::min() && number <= std::int64_t(0xFFFFFFFF))
        return new VGInt(number);
    return new VGInt(number, VGInt::kFits64, real);
}

// The length of the unit keyword at the end of a word that is decimal digits followed by that unit
// ("10ms", "19kbps", "8bits"); 0 when the word is not such a pair. (Digits with an exponent are a
// name by themselves, and stay one with a unit.)
[[gnu::noinline]] std::size_t unitAfterNumber(std::string_view word)
{
    for (const std::string_view unit :
        { std::string_view("ms"), std::string_view("kbps"), std::string_view("bits") }) {
        // The unit alone is refused by the size test, so at least one byte stands before it. For
        // "10ms" the rest is "10", which must be a decimal number over its full length, and the
        // result is 2.
        if (word.size() <= unit.size() || !word.ends_with(unit))
            continue;
        const std::string_view number = word.substr(0, word.size() - unit.size());
        if (decimalLength(number, 0) == number.size())
            return unit.size();
    }
    return 0;
}

} // namespace

// Sets the countdown that countTokenValue uses; 0 or less switches it off. While it is above 0,
// delayEntry and logicalValueEntry refuse, so every value passes through scanToken and is counted.
void fault::failScannerAfter(int count)
{
    gFailAfter = count;
}

// The names are searched for anywhere in the text, so one also matches as the start of a longer
// name: TOKEN_LIN_protocol is found in TOKEN_LIN_protocol_version. Any dollar sign counts as well.
bool LDFIsTokenNameText(std::string_view text)
{
    if (text.find('$') != std::string_view::npos)
        return true;
    return std::any_of(std::begin(kKeywordTokenNames), std::end(kKeywordTokenNames),
        [&](std::string_view name) { return text.find(name) != std::string_view::npos; });
}

// Starts over on a new text, dropping any open comment and pending value. The text is kept as a
// view, so its owner has to hold it for as long as it is scanned. The run's line count is not
// reset here.
void LdfScanner::restart(std::string_view text)
{
    mText = text;
    // A UTF-8 byte-order mark is not part of the description.
    mPos = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    mInComment = false;
    mPending = Pending::kNone;
    runState().readPosition = 0;
}

void LdfScanner::skipBlockComment()
{
    RunState& run = runState();
    while (mPos < mText.size()) {
        const char c = mText[mPos];
        if (c == '*' && mPos + 1 < mText.size() && mText[mPos + 1] == '/') {
            mPos += 2;
            mInComment = false;
            return;
        }
        if (c == '\n')
            ++run.line;
        ++mPos;
    }
}

// Reads one token from mPos and returns its number, or 0 at the end of the text, where further
// calls return 0 again. Each token leaves mPos behind it and its text in run.tokenText. The byte
// class picks the branch; only tokens that start with a digit, underscore, sign or point need
// several forms compared.
inline int LdfScanner::scanToken()
{
    RunState& run = runState();
    const std::size_t size = mText.size();
    const char* const text = mText.data();
    const char* const end = text + size;
    for (;;) {
        if (mInComment)
            skipBlockComment();
        // Blanks and the other bytes that start no token; line ends are counted here too.
        const char* at = text + mPos;
        unsigned char byteClass = Ignored;
        for (; at < end; ++at) {
            byteClass = kByteClass[static_cast<unsigned char>(*at)];
            if (byteClass == LineEnd)
                ++run.line;
            else if (byteClass != Ignored)
                break;
        }
        mPos = static_cast<std::size_t>(at - text);
        if (at >= end)
            return 0;
        const std::size_t start = mPos;
        const unsigned char c = static_cast<unsigned char>(*at);
        switch (byteClass) {
        case Slash:
            if (start + 1 < size && mText[start + 1] == '/') {
                // Stops on the line end rather than behind it, so that the loop over the blanks
                // counts that line.
                const std::size_t feed = mText.find('\n', start);
                mPos = feed == std::string_view::npos ? size : feed;
            } else if (start + 1 < size && mText[start + 1] == '*') {
                // Only marks the comment as open; the next turn of the loop skips it. A slash that
                // starts no comment is passed over without a token.
                mPos += 2;
                mInComment = true;
            } else {
                ++mPos;
            }
            continue;
        case Quote: {
            // A string runs to the next quote, with no escapes, and may span lines, whose ends are
            // not added to the line count. Without a closing quote just the opening one is
            // refused, and scanning resumes right behind it.
            const std::size_t close = mText.find('"', start + 1);
            if (close == std::string_view::npos) {
                mPos = start + 1;
                run.tokenText = mText.substr(start, 1);
                return LDF_TOKEN_unexpexted_char;
            }
            mPos = close + 1;
            // The token text keeps the quotes, while the pending value is the part between them.
            run.tokenText = mText.substr(start, mPos - start);
            if (mValues)
                pend(Pending::kText, mText.substr(start + 1, close - start - 1));
            return LDF_TOKEN_char_string;
        }
        case Punctuation:
            mPos = start + 1;
            run.tokenText = mText.substr(start, 1);
            return punctuationToken(c);
        case Unexpected:
            mPos = start + 1;
            run.tokenText = mText.substr(start, 1);
            return LDF_TOKEN_unexpexted_char;
        case Letter: {
            // A keyword, or a name of either form: nothing else starts with a letter.
            if (mValues)
                countTokenValue();
            const char* const wordEnd = wordRunEnd(at + 1, end);
            const std::string_view token(at, static_cast<std::size_t>(wordEnd - at));
            mPos = static_cast<std::size_t>(wordEnd - text);
            run.tokenText = token;
            // A command keyword yields its own token and a pending name, so the parser can both
            // tell it apart and record what was written. Other keywords leave no value.
            if (const Keyword* keyword = findKeyword(token)) {
                if (keyword->command && mValues)
                    pend(Pending::kName, token);
                return keyword->token;
            }
            if (mValues)
                pend(Pending::kName, token);
            return LDF_TOKEN_identifier;
        }
        default:
            break;
        }

        // A shortcut for plain numbers that avoids comparing the forms below. "10ms", "0x1F" and
        // "1.5" do not qualify, because a word byte or a point follows the first digits.
        if (isDigit(c)) {
            // Digits alone, followed by no word byte and no point: only the decimal form matches.
            const char* digitsEnd = at + 1;
            while (digitsEnd < end && isDigit(static_cast<unsigned char>(*digitsEnd)))
                ++digitsEnd;
            if (digitsEnd == end
                || (!kWordByte[static_cast<unsigned char>(*digitsEnd)] && *digitsEnd != '.')) {
                if (mValues)
                    countTokenValue();
                const std::size_t length = static_cast<std::size_t>(digitsEnd - at);
                const std::string_view token(at, length);
                mPos = start + length;
                run.tokenText = token;
                // Nine digits reach 999999999 at most, which fits 32 bits, so such a number needs
                // none of the range checks of makeDecimal.
                if (mValues)
                    pend(length <= 9 ? Pending::kSmall : Pending::kDecimal, token);
                return LDF_TOKEN_integer;
            }
        }

        // Digits, underscores, signs and points: the longest candidate wins, the earlier form on a
        // tie. A hexadecimal number counts the byte after it for the length.
        std::size_t best = 0;
        std::size_t bestCompare = 0;
        int bestForm = 0;
        // Length decides, then the lower form number. A hexadecimal number of 4 bytes is compared
        // as 5, so it beats a name of 5 bytes on the tie, yet only its own 4 bytes are taken. A
        // decimal and a real of equal length give the decimal.
        auto offer = [&](std::size_t length, std::size_t compareLength, int form) {
            if (length
                && (compareLength > bestCompare || (compareLength == bestCompare && form < bestForm))) {
                best = length;
                bestCompare = compareLength;
                bestForm = form;
            }
        };
        if (const std::size_t word = wordRunLength(mText, start)) {
            // A name that does not start with a letter needs a letter or underscore strictly
            // between its first and last bytes: "1ab" qualifies, "1a" does not. For "10ms" no name
            // is offered, so the number is taken alone and "ms" follows as the next token.
            for (std::size_t i = 1; i + 1 < word; ++i) {
                const unsigned char inner = static_cast<unsigned char>(mText[start + i]);
                if (isLetter(inner) || inner == '_') {
                    // A unit right after its number ("10ms") is the number and the unit.
                    if (unitAfterNumber(mText.substr(start, word)) == 0)
                        offer(word, word, formName1);
                    break;
                }
            }
        }
        if (c != '_') {
            if (const std::size_t hex = hexLength(mText, start))
                offer(hex, hex + 1, formHex);
            if (const std::size_t decimal = decimalLength(mText, start))
                offer(decimal, decimal, formDecimal);
            if (const std::size_t real = realLength(mText, start))
                offer(real, real, formReal);
        }

        // Moving one byte on guarantees progress when no form matches. A lone underscore or point
        // is then passed over.
        if (!bestForm) {
            mPos = start + 1;
            // A sign that does not start a number is refused rather than skipped, so that "- 5"
            // does not read as 5.
            if (c == '+' || c == '-') {
                run.tokenText = mText.substr(start, 1);
                return LDF_TOKEN_unexpexted_char;
            }
            continue;
        }
        if (mValues)
            countTokenValue();
        mPos = start + best;
        const std::string_view token = mText.substr(start, best);
        run.tokenText = token;
        switch (bestForm) {
        case formHex:
            if (mValues)
                pend(Pending::kHex, token);
            return LDF_TOKEN_integer;
        case formDecimal:
            if (mValues)
                pend(Pending::kDecimal, token);
            return LDF_TOKEN_integer;
        case formReal:
            if (mValues)
                pend(Pending::kReal, token);
            return LDF_TOKEN_real;
        default:
            if (mValues)
                pend(Pending::kName, token);
            return LDF_TOKEN_identifier;
        }
    }
}

// Reads a token and makes its value at once; value is null for tokens that carry none. If making
// the value throws, value stays null and the run's read position is still that of the token
// before.
int LdfScanner::LDFScan(VGNode** value)
{
    *value = nullptr;
    mPending = Pending::kNone;
    const int token = scanToken();
    *value = takeValue();
    runState().readPosition = mPos;
    if (token == 0)
        runState().pidCounter = 0;
    return token;
}

// Like LDFScan but makes no node. The value waits until takeValue or takeName fetches it, and the
// next token read discards it if nobody did.
int LdfScanner::nextToken()
{
    mPending = Pending::kNone;
    const int token = scanToken();
    runState().readPosition = mPos;
    if (token == 0)
        runState().pidCounter = 0;
    return token;
}

// Takes the rest of a schedule entry, from "delay" through the semicolon, in one step. On false
// nothing has moved: line ends are gathered in a local count and handed over by readTo at the end,
// so the caller can read the same bytes again token by token.
bool LdfScanner::delayEntry(std::int32_t& number, std::string_view& digitsText)
{
    // The test hook counts every value made, so it takes the tokens one at a time.
    if (gFailAfter > 0)
        return false;
    const char* const text = mText.data();
    const char* const end = text + mText.size();
    int lines = 0;
    const char* at = text + mPos;
    const char* digits = nullptr;
    // Mostly written with one space between the tokens: " delay N ms;" is taken by its bytes.
    constexpr std::uint64_t kSevenBytes = 0x00FF'FFFF'FFFF'FFFFULL;
    // Eight bytes are loaded but the mask drops the last, so " delay " is matched and the digits
    // begin at the eighth. If a second space stands there, smallIntegerEnd finds no digit and the
    // entry is left to the single tokens.
    if (end - at >= 8 && (littleEndian<8>(at) & kSevenBytes) == (littleEndian<8>(" delay  ") & kSevenBytes)) {
        digits = at + 7;
    } else {
        at = blanksEnd(at, end, lines);
        if (!wordIs(at, end, "delay"))
            return false;
        digits = blanksEnd(at + 5, end, lines);
    }
    const char* const digitsEnd = smallIntegerEnd(digits, end);
    if (!digitsEnd)
        return false;
    // The semicolon is part of the comparison, so no check for the end of the word is needed.
    // "10ms" written together does not get this far, as smallIntegerEnd refuses digits followed by
    // a letter.
    if (end - digitsEnd >= 4 && littleEndian<4>(digitsEnd) == littleEndian<4>(" ms;")) {
        at = digitsEnd + 3;
    } else {
        at = blanksEnd(digitsEnd, end, lines);
        if (!wordIs(at, end, "ms"))
            return false;
        at = blanksEnd(at + 2, end, lines);
        if (at == end || *at != ';')
            return false;
    }
    readTo(at + 1, lines, std::string_view(at, 1));
    digitsText = std::string_view(digits, static_cast<std::size_t>(digitsEnd - digits));
    number = smallValue(digitsText);
    return true;
}

// Takes a comma, a small number, a comma and a quoted string in one step, leaving whatever follows
// the string unread. As in delayEntry, false means that nothing has moved; an unclosed string is
// thus left for scanToken to refuse.
bool LdfScanner::logicalValueEntry(std::int32_t& number, std::string_view& quoted)
{
    if (gFailAfter > 0)
        return false;
    const char* const text = mText.data();
    const char* const end = text + mText.size();
    int lines = 0;
    const char* at = blanksEnd(text + mPos, end, lines);
    if (at == end || *at != ',')
        return false;
    const char* const digits = blanksEnd(at + 1, end, lines);
    const char* const digitsEnd = smallIntegerEnd(digits, end);
    if (!digitsEnd)
        return false;
    at = blanksEnd(digitsEnd, end, lines);
    if (at == end || *at != ',')
        return false;
    const char* const open = blanksEnd(at + 1, end, lines);
    if (open == end || *open != '"')
        return false;
    // The line ends inside a string are not counted, as the string token does not count them.
    const auto close
        = static_cast<const char*>(std::memchr(open + 1, '"', static_cast<std::size_t>(end - open - 1)));
    if (!close)
        return false;
    readTo(close + 1, lines, std::string_view(open, static_cast<std::size_t>(close + 1 - open)));
    number = smallValue(std::string_view(digits, static_cast<std::size_t>(digitsEnd - digits)));
    // The caller gets the text without its quotes, though readTo was given it with them, matching
    // what scanToken does for a string.
    quoted = std::string_view(open + 1, static_cast<std::size_t>(close - open - 1));
    return true;
}

// The end of a run of one to nine digits, or null. The limit lets callers use smallValue without a
// range check; a longer number or one with a sign goes through scanToken.
const char* LdfScanner::smallIntegerEnd(const char* at, const char* end)
{
    const char* digitsEnd = at;
    while (digitsEnd < end && isDigit(static_cast<unsigned char>(*digitsEnd)))
        ++digitsEnd;
    const auto length = static_cast<std::size_t>(digitsEnd - at);
    // A word byte after the digits makes them part of another token; a point cannot be followed by
    // the blanks and bytes the callers ask for next.
    if (length == 0 || length > 9 || (digitsEnd < end && kWordByte[static_cast<unsigned char>(*digitsEnd)]))
        return nullptr;
    return digitsEnd;
}

// Makes the node for the pending text, or returns null if there is none. The kind is cleared
// before the node is made, so a second call gives null, even after an allocation failed.
VGNode* LdfScanner::takeValue()
{
    const Pending pending = mPending;
    mPending = Pending::kNone;
    switch (pending) {
    case Pending::kNone:
        return nullptr;
    case Pending::kText:
        return new VGString(std::string(mPendingText));
    case Pending::kName:
        return makeIdentifier(mPendingText);
    case Pending::kSmall:
        return new VGInt(smallValue(mPendingText));
    case Pending::kDecimal:
        return makeDecimal(mPendingText);
    case Pending::kHex:
        return makeHex(mPendingText);
    case Pending::kReal:
        return new VGReal(cRealValue(mPendingText));
    }
    return nullptr;
}

// Gives the entry of a pending name without making an identifier node, or null when takeNameText
// has no name to give. The entry belongs to the run's name table, not to the caller.
NameEntry* LdfScanner::takeName()
{
    std::string_view text;
    return takeNameText(text) ? &runState().names.enter(text) : nullptr;
}

} // namespace zorov_ldf
