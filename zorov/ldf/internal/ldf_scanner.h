// The LDF scanner: the longest token at the read position, the earlier token form on a tie. It keeps
// the run's line counter and the text of the token just read.
#pragma once

#include "zorov/ldf/internal/run_state.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zorov_ldf {

class VGNode;
struct NameEntry;

/// The bytes the scanner passes over between tokens: blanks, line ends and the bytes that start no
/// token.
extern const std::array<bool, 256> kPassedBytes;

/// Where the passed bytes from at end, the line ends among them added to lines.
[[gnu::always_inline]] inline const char* blanksEnd(const char* at, const char* end, int& lines)
{
    for (; at < end && kPassedBytes[static_cast<unsigned char>(*at)]; ++at)
        lines += *at == '\n';
    return at;
}

class LdfScanner
{
public:
    /// Reads text from its start in normal mode.
    void restart(std::string_view text);
    /// The next token code with its value (a new node, or none); 0 at the end of the input.
    int LDFScan(VGNode** value);
    /// The next token code as LDFScan gives it; its value is made only when takeValue asks for it.
    int nextToken();
    /// The value of the token nextToken read, as LDFScan makes it (none when it has none or was
    /// taken); a name is entered here.
    VGNode* takeValue();
    /// The token's value when it is an integer of up to nine decimal digits, without a node.
    bool smallInteger(std::int32_t& number) const
    {
        if (mPending != Pending::kSmall)
            return false;
        number = smallValue(mPendingText);
        return true;
    }
    /// The name a name token stands for, entered, without a node (null for any other token); the
    /// value is taken.
    NameEntry* takeName();
    /// The text of the name a name token stands for, not entered (false for any other token); the
    /// value is taken.
    bool takeNameText(std::string_view& text) { return takePending(Pending::kName, text); }
    /// The text of a string token (between its quotes), not copied (false for any other token); the
    /// value is taken.
    bool takeStringText(std::string_view& text) { return takePending(Pending::kText, text); }
    /// The four tokens "delay N ms ;" of a frame entry at once, when they come with blanks and line
    /// ends only between them and N is up to nine decimal digits: the number and its digits, and the
    /// scanner is where it would be after the ";" token. False, with nothing read, for anything else.
    bool delayEntry(std::int32_t& number, std::string_view& digits);
    /// The four tokens ", N , \"text\"" after a logical value's keyword at once, on the same terms as
    /// delayEntry: the number and the string's text (between its quotes), and the scanner is where it
    /// would be after the string token, its value taken. False, with nothing read, for anything else.
    bool logicalValueEntry(std::int32_t& number, std::string_view& text);
    /// The next token when it is the punctuation byte byte with only passed bytes before it, read
    /// as nextToken reads it. False, with nothing read, for anything else.
    [[gnu::always_inline]] bool punctuation(char byte)
    {
        const char* const end = mText.data() + mText.size();
        int lines = 0;
        const char* const at = blanksEnd(mText.data() + mPos, end, lines);
        if (at == end || *at != byte)
            return false;
        readTo(at + 1, lines, std::string_view(at, 1));
        return true;
    }
    /// Whether tokens get their values (on at start); without, names are not entered either.
    void makeValues(bool on) { mValues = on; }

private:
    /// The value the token read holds until it is taken.
    enum class Pending : unsigned char { kNone, kText, kName, kSmall, kDecimal, kHex, kReal };

    [[gnu::always_inline]] inline int scanToken();
    /// Up to nine decimal digits.
    static std::int32_t smallValue(std::string_view digits)
    {
        std::int32_t number = 0;
        for (const char digit : digits)
            number = number * 10 + (digit - '0');
        return number;
    }
    void skipBlockComment();
    /// Where the run of at most nine digits at at ends, when it is a token by itself (else null).
    static const char* smallIntegerEnd(const char* at, const char* end);
    /// The scanner moved to at (after its tokens' lines), the token token just read.
    void readTo(const char* at, int lines, std::string_view token)
    {
        RunState& run = runState();
        run.line += lines;
        mPos = static_cast<std::size_t>(at - mText.data());
        run.tokenText = token;
        run.readPosition = mPos;
        mPending = Pending::kNone;
    }
    bool takePending(Pending kind, std::string_view& text)
    {
        if (mPending != kind)
            return false;
        mPending = Pending::kNone;
        text = mPendingText;
        return true;
    }
    void pend(Pending kind, std::string_view text)
    {
        mPending = kind;
        mPendingText = text;
    }

    std::string_view mText;
    std::size_t mPos = 0;
    bool mInComment = false; ///< true after a token only when the text ends in an open comment
    bool mValues = true;
    Pending mPending = Pending::kNone;
    std::string_view mPendingText;
};

/// Test hook: the scanner fails for want of memory when it has made count more token values
/// (0: never).
namespace fault {
void failScannerAfter(int count);
}

/// Whether a text names a keyword token (or "$"): such syntax errors are of kind 5.
bool LDFIsTokenNameText(std::string_view text);

} // namespace zorov_ldf
