// Tokens of a DBC text, read from a file in blocks or from a text in memory.
#pragma once

#include "zorov/core/dbc_line_ends.h"
#include "zorov/core/internal/dbc_keywords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

namespace zorov_core {

enum class Tok { End, Error, Name, Keyword, Small, Large, Real, String, Char };

struct Token
{
    Tok kind = Tok::End;
    int keyword = -1;
    std::int64_t small = 0; ///< Small: the decimal reading of the digits
    std::uint32_t large = 0; ///< Large: the value
    double real = 0;
    bool digits = false; ///< Real: a run of digits only, which is also in text
    char ch = 0;
    bool unclosed = false; ///< Error: a string the text ends in (else a number without its exponent)
    std::string text; ///< Name, String, Keyword
};

/// The value of a number token.
struct NumberToken
{
    Tok kind = Tok::Error; ///< Small, Large, Real, or Error (an exponent without digits)
    std::int64_t small = 0;
    std::uint32_t large = 0;
    double real = 0;
    bool digits = false; ///< Real: a run of digits only (an integer beyond 32 bits)
};

/// The number token at p (a digit) of a text that goes on to end, as the lexer reads it: its length,
/// or 0 when the number may go on past end or is longer than the longest token.
std::size_t scanNumber(const char* p, const char* end, NumberToken& number);

/// Ends a read with a code; the first error's detail is already recorded.
struct ReadFailure
{
    int code;
};

/// The value of the text of a real number (digits, an optional point and digits, an optional
/// exponent). Too large for a double: the largest finite value, and huge is set; below the
/// smallest subnormal: 0.
double realValue(std::string_view text, bool& huge);

class Lexer
{
public:
    Lexer() = default;
    ~Lexer();
    Lexer(const Lexer&) = delete;
    Lexer& operator=(const Lexer&) = delete;

    /// Reads from a regular file; false when the path names no regular file or it cannot be opened.
    /// A pipe, a device or a folder is refused without reading from it.
    bool openFile(const char* path);
    /// Reads from bytes that stay alive during the read.
    void openMemory(std::string_view bytes);

    /// Reads the next token into t. Throws ReadFailure for tokens that end the read at once.
    void next(Token& t);

    /// The line being read: 1 for the first, one more for every line feed consumed so far. An error
    /// names the line where reading stopped, also when that is the first.
    int line() const { return mLine + 1; }

    /// Records the first error of the read (detail and current line); later ones are ignored.
    void recordError(int code, const std::string& detail);
    /// Records the error and throws ReadFailure with its code.
    [[noreturn]] void fail(int code, const std::string& detail);
    bool errorRecorded() const { return mErrorRecorded; }

    /// Words declared after NS_ that are no keywords.
    void addNewSymbol(const std::string& name) { mNewSymbols.insert(name); }
    /// A word declared after NS_ (whose statement the lexer skips).
    bool isNewSymbol(std::string_view name) const
    {
        return !mNewSymbols.empty() && mNewSymbols.count(std::string(name)) != 0;
    }

    /// The bytes of the current block from the read position on, between two tokens: whatever a
    /// reader takes of them it hands back to skip.
    std::string_view rest() const { return std::string_view(mPos, static_cast<std::size_t>(mEnd - mPos)); }
    /// Moves the read position on by n bytes of rest(), which hold no line feed.
    void skip(std::size_t n) { mPos += n; }

    /// The line ends of the text read so far: CR LF when more lines end with a carriage return and a
    /// line feed than with a line feed alone, else LF (also for a text without line ends).
    DbcLineEnds lineEnds() const { return mCrLfEnds > mLfEnds ? DbcLineEnds::CrLf : DbcLineEnds::Lf; }

private:
    static constexpr int kEnd = -1;
    static constexpr std::size_t kBlockSize = 65536;

    /// The byte at the read position, fetching the next block when the current one is used up;
    /// kEnd at the end of the text. A token being collected is kept in the token's text.
    int current(Token& t)
    {
        if (mPos == mEnd && !advance(t))
            return kEnd;
        return static_cast<unsigned char>(*mPos);
    }

    bool advance(Token& t);
    bool refill();
    void beginToken() { mTokenStart = mPos, mSpilled = false; }
    std::string_view tokenText(Token& t);
    void checkLength(std::string_view text, const char* what);
    void skipPastSemicolon(Token& t);
    bool skippedNewSymbol(Token& t);
    void skipComment(Token& t);
    void lexName(Token& t);
    void lexNumber(Token& t);
    void lexString(Token& t);
    void countLineEnds(const char* begin, const char* end);

    int mFd = -1;
    std::unique_ptr<char[]> mBlock;
    const char* mPos = nullptr;
    const char* mEnd = nullptr;
    const char* mTokenStart = nullptr; ///< start of the token in the block, while one is collected
    bool mSpilled = false; ///< part of the token went to its text before a block change
    bool mCollecting = false;
    int mLine = 0;
    bool mErrorRecorded = false;
    std::size_t mCrLfEnds = 0;
    std::size_t mLfEnds = 0;
    bool mLastWasCr = false; ///< the block before ended with a carriage return
    std::unordered_set<std::string> mNewSymbols;
};

} // namespace zorov_core
