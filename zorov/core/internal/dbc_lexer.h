// Tokens of a DBC text, read from a file or a text in memory in blocks.
#pragma once

#include "zorov/core/internal/dbc_keywords.h"

#include <cstdint>
#include <cstdio>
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
    char ch = 0;
    std::string text; ///< Name, String, Keyword
};

/// Ends a read with a code; the first error's detail is already recorded.
struct ReadFailure
{
    int code;
};

class Lexer
{
public:
    Lexer() = default;
    ~Lexer();
    Lexer(const Lexer&) = delete;
    Lexer& operator=(const Lexer&) = delete;

    /// Reads from a file; false when it cannot be opened.
    bool openFile(const char* path);
    /// Reads from bytes that stay alive during the read.
    void openMemory(std::string_view bytes);

    /// Reads the next token into t. Throws ReadFailure for tokens that end the read at once.
    void next(Token& t);

    /// Line feeds consumed so far.
    int line() const { return mLine; }

    /// Records the first error of the read (detail and current line); later ones are ignored.
    void recordError(int code, const std::string& detail);
    /// Records the error and throws ReadFailure with its code.
    [[noreturn]] void fail(int code, const std::string& detail);
    bool errorRecorded() const { return mErrorRecorded; }

    /// Words declared after NS_ that are no keywords.
    void addNewSymbol(const std::string& name) { mNewSymbols.insert(name); }

private:
    static constexpr int kEof = -1;

    int get()
    {
        int c;
        if (mPushed != -2) {
            c = mPushed;
            mPushed = -2;
        } else {
            if (mPos >= mSize && !fill())
                return kEof;
            c = mBlock[mPos++];
        }
        if (c == '\n')
            ++mLine;
        return c;
    }

    void unget(int c)
    {
        if (c == kEof)
            return;
        if (c == '\n')
            --mLine;
        mPushed = c;
    }

    bool fill();
    void skipPastSemicolon();
    void lexName(int first, Token& t);
    void lexNumber(int first, Token& t);
    void lexString(Token& t);

    std::FILE* mFile = nullptr;
    std::string_view mMemory;
    std::size_t mMemoryPos = 0;
    static constexpr std::size_t kBlockSize = 65536;
    unsigned char mBlock[kBlockSize + 1]; ///< a carriage return held back from the block before may lead
    std::size_t mPos = 0;
    std::size_t mSize = 0;
    bool mEnd = false;
    bool mPendingCr = false;
    int mPushed = -2;
    int mLine = 0;
    bool mErrorRecorded = false;
    std::unordered_set<std::string> mNewSymbols;
};

} // namespace zorov_core
