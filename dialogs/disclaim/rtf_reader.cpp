/*
 * Turns RTF text into runs of equally formatted UTF-8 text plus a colour table, in a single pass
 * over the bytes. Reader keeps a stack with one State per open brace group: '{' copies the top,
 * control words change the top and '}' drops it, which restores the format outside. Text and
 * paragraph ends are dropped inside skipped groups and otherwise appended to the run that current
 * picks. Skipped groups are still parsed, since their braces must be matched and the colour table
 * is read from one. RtfStream is separate and only hands a string out in pieces.
 */
#include "dialogs/disclaim/rtf_reader.h"

#include "platform/codepage/codepage.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace disclaim {

namespace {

struct State
{
    RtfRun format;
    bool skip = false; ///< inside a destination that is not text
    int unicodeSkip = 1; ///< \ucN: fallback characters after \uN
};

using platform::codepage::appendUtf8;

bool isDestination(std::string_view word)
{
    static constexpr std::string_view skipped[] = { "fonttbl", "colortbl", "stylesheet", "info", "pict",
        "header", "footer", "headerl", "headerr", "footerl", "footerr", "object", "listtable",
        "listoverridetable", "rsidtbl", "generator", "themedata", "latentstyles", "xmlnstbl" };
    for (std::string_view s : skipped)
        if (word == s)
            return true;
    return false;
}

// Good for one run, which moves the document out. The text is only viewed, so the caller's
// characters must live until run returns.
class Reader
{
public:
    explicit Reader(std::string_view text)
        : mText(text)
    {
    }

    RtfDocument run()
    {
        std::vector<State>& stack = mStack;
        // A base state lies below the document's group, so text outside braces has a state too and
        // stack.back() is valid throughout.
        stack.assign(1, State {});
        while (mPos < mText.size()) {
            const char c = mText[mPos];
            if (c == '{') {
                ++mPos;
                stack.push_back(stack.back());
                // "{\*\dest ...}" is an optional destination: skipped whole.
                if (mText.compare(mPos, 2, "\\*") == 0) {
                    stack.back().skip = true;
                    mPos += 2;
                }
            } else if (c == '}') {
                ++mPos;
                if (stack.size() <= 1)
                    break;
                // This must be tested before the pop, because mColourDepth is the stack size
                // inside the colour table's group. In "{\rtf1{\colortbl ;}" it is 3, and the brace
                // that closes the table finds size 3.
                if (stack.size() == mColourDepth)
                    mInColourTable = false;
                stack.pop_back();
                if (stack.size() == 1)
                    break; // the document's group is closed

            } else if (c == '\\') {
                ++mPos;
                control(stack.back());
            } else if (c == '\r' || c == '\n') {
                // Bare line breaks in the source are not text; paragraph ends come from \par,
                // \line or a backslash before the line break.
                ++mPos;
            } else {
                ++mPos;
                if (stack.back().skip)
                    colourText(c);
                else
                    emitByte(stack.back(), static_cast<unsigned char>(c));
            }
        }
        return std::move(mDocument);
    }

private:
    void emit(const State& state, char32_t c)
    {
        if (state.skip)
            return;
        RtfRun& last = current(state);
        appendUtf8(last.text, c);
    }

    void emitByte(const State& state, unsigned char byte)
    {
        if (byte < 0x80) {
            emit(state, byte);
            return;
        }
        // A byte from 0x80 up is converted on its own through the ANSI code page and the first
        // wide character is kept; an empty conversion shows as '?'.
        const std::wstring wide = platform::codepage::toWide(platform::codepage::ansi,
            std::string_view(reinterpret_cast<const char*>(&byte), 1));
        emit(state, wide.empty() ? U'?' : static_cast<char32_t>(wide[0]));
    }

    RtfRun& current(const State& state)
    {
        // A run starts only when text arrives in a format other than the last run's, so control
        // words with no text between them leave no empty runs, and equal formats in neighbouring
        // groups join. The returned reference holds until the next run is added.
        if (mDocument.runs.empty() || !mDocument.runs.back().sameFormat(state.format)) {
            RtfRun run = state.format;
            run.text.clear();
            mDocument.runs.push_back(run);
        }
        return mDocument.runs.back();
    }

    /// Text inside the colour table: ';' ends an entry.
    void colourText(char c)
    {
        if (!mInColourTable)
            return;
        if (c == ';') {
            // An entry with no red, green or blue word is stored as -1: ";\red192\green0\blue0;"
            // gives -1 and then 0xC00000.
            mDocument.colours.push_back(mColourOpen ? mColour : -1);
            mColour = 0;
            mColourOpen = false;
        }
    }

    void control(State& state)
    {
        if (mPos >= mText.size())
            return;
        const char c = mText[mPos];
        // A control symbol is one non-letter and takes no delimiter, so a blank after it stays
        // text.
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++mPos;
            switch (c) {
            case '\'': {
                if (mPos + 2 <= mText.size()) {
                    const std::string hex(mText.substr(mPos, 2));
                    mPos += 2;
                    char* end = nullptr;
                    const long value = std::strtol(hex.c_str(), &end, 16);
                    // The pair yields a byte only when strtol takes both characters; otherwise, as
                    // for \'zz, it is consumed with no output.
                    if (end == hex.c_str() + 2)
                        emitByte(state, static_cast<unsigned char>(value));
                }
                return;
            }
            case '\\':
            case '{':
            case '}': emitByte(state, static_cast<unsigned char>(c)); return;
            case '~': emit(state, 0xA0); return;
            case '_': emit(state, 0x2011); return;
            case '-': return; // optional hyphen
            case '*': state.skip = true; return;
            case '\r':
            // With a backslash before CR LF, the CR makes the paragraph end and run then drops the
            // LF as a bare line break.
            case '\n': newParagraph(state); return;
            default: return;
            }
        }
        const std::size_t start = mPos;
        while (mPos < mText.size() && std::isalpha(static_cast<unsigned char>(mText[mPos])))
            ++mPos;
        const std::string_view word = mText.substr(start, mPos - start);
        bool hasNumber = false;
        long number = 0;
        const std::size_t numberStart = mPos;
        if (mPos < mText.size() && (mText[mPos] == '-' || std::isdigit(static_cast<unsigned char>(mText[mPos])))) {
            ++mPos;
            while (mPos < mText.size() && std::isdigit(static_cast<unsigned char>(mText[mPos])))
                ++mPos;
            number = std::strtol(std::string(mText.substr(numberStart, mPos - numberStart)).c_str(), nullptr, 10);
            hasNumber = true;
        }
        if (mPos < mText.size() && mText[mPos] == ' ')
            ++mPos; // the delimiter belongs to the word
        apply(state, word, hasNumber, number);
    }

    void newParagraph(const State& state)
    {
        if (!state.skip)
            current(state).text.push_back('\n');
    }

    void apply(State& state, std::string_view word, bool hasNumber, long number)
    {
        const bool on = !hasNumber || number != 0;
        RtfRun& f = state.format;
        if (isDestination(word)) {
            // The flag stays on for the rest of this group and is copied into the groups opened
            // inside it.
            state.skip = true;
            if (word == "colortbl") {
                mInColourTable = true;
                mColourDepth = mStack.size();
            }
        } else if (word == "par" || word == "line") {
            newParagraph(state);
        } else if (word == "tab") {
            emit(state, '\t');
        } else if (word == "b") {
            f.bold = on;
        } else if (word == "i") {
            f.italic = on;
        } else if (word == "ul") {
            f.underline = on;
        } else if (word == "ulnone") {
            f.underline = false;
        } else if (word == "fs") {
            f.halfPoints = hasNumber && number > 0 ? static_cast<int>(number) : 24;
        } else if (word == "cf") {
            f.colour = static_cast<int>(number);
        } else if (word == "plain") {
            // Alignment belongs to the paragraph, so \plain keeps it while resetting the character
            // format; \pard does the reverse.
            const bool centred = f.centred;
            f = RtfRun {};
            f.centred = centred;
        } else if (word == "pard") {
            f.centred = false;
        } else if (word == "qc") {
            f.centred = true;
        } else if (word == "ql" || word == "qj" || word == "qr") {
            f.centred = false;
        } else if (word == "uc") {
            state.unicodeSkip = static_cast<int>(number);
        } else if (word == "u" && hasNumber) {
            emit(state, static_cast<char32_t>(number < 0 ? number + 65536 : number));
            skipFallback(state.unicodeSkip);
        } else if (word == "emdash") {
            emit(state, 0x2014);
        } else if (word == "endash") {
            emit(state, 0x2013);
        } else if (word == "bullet") {
            emit(state, 0x2022);
        } else if (word == "lquote") {
            emit(state, 0x2018);
        } else if (word == "rquote") {
            emit(state, 0x2019);
        } else if (word == "ldblquote") {
            emit(state, 0x201C);
        } else if (word == "rdblquote") {
            emit(state, 0x201D);
        } else if (mInColourTable && state.skip && (word == "red" || word == "green" || word == "blue")) {
            const long part = number & 0xFF;
            mColour |= word == "red" ? part << 16 : word == "green" ? part << 8 : part;
            mColourOpen = true;
        }
    }

    /// Skips the fallback characters that follow \uN (plain characters or \'hh).
    void skipFallback(int count)
    {
        while (count > 0 && mPos < mText.size()) {
            const char c = mText[mPos];
            if (c == '\\' && mPos + 1 < mText.size() && mText[mPos + 1] == '\'') {
                mPos += 4;
            } else if (c == '{' || c == '}' || c == '\\') {
                // A brace or another control word ends the fallback early, so that run still sees
                // it and the group stack stays in step.
                break;
            } else {
                ++mPos;
            }
            --count;
        }
    }

    std::string_view mText;
    std::size_t mPos = 0;
    RtfDocument mDocument;
    bool mInColourTable = false;
    long mColour = 0;
    bool mColourOpen = false;
    std::size_t mColourDepth = 0;
    std::vector<State> mStack;
};

} // namespace

std::string RtfDocument::plainText() const
{
    std::string text;
    for (const RtfRun& run : runs)
        text += run.text;
    return text;
}

RtfDocument readRtf(std::string_view rtf)
{
    return Reader(rtf).run();
}

std::size_t RtfStream::read(char* buffer, std::size_t capacity)
{
    // Pieces are counted in bytes, so a multi-byte character can be split between two calls. Ten
    // bytes read through a buffer of four come as 4, 4, 2 and then 0.
    const std::size_t size = mText.size() < capacity ? mText.size() : capacity;
    std::memcpy(buffer, mText.data(), size);
    mText.erase(0, size);
    return size;
}

} // namespace disclaim
