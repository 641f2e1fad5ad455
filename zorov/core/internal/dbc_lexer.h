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

    /// The next token. Throws ReadFailure for tokens that end the read at once.
    Token next();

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
    int get();
    void unget(int c);
    bool fill();
    void skipPastSemicolon();
    Token lexName(int first);
    Token lexNumber(int first);
    Token lexString();

    std::FILE* mFile = nullptr;
    std::string_view mMemory;
    std::size_t mMemoryPos = 0;
    unsigned char mBlock[65536];
    std::size_t mPos = 0;
    std::size_t mSize = 0;
    bool mEnd = false;
    bool mPendingCr = false;
    int mPushed = -2;
    int mLine = 0;
    bool mErrorRecorded = false;
    std::string mText;
    std::unordered_set<std::string> mNewSymbols;
};

} // namespace zorov_core
