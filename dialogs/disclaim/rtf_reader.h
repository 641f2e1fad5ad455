// A small reader of rich text (RTF) for the terms texts: plain text runs with their character
// formatting and paragraph alignment. Font and colour tables, style sheets, document information and
// other destinations are skipped; \'hh bytes are Windows-1252, \uN characters are taken as given.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace disclaim {

struct RtfRun
{
    std::string text; ///< UTF-8; a paragraph ends with "\n"
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool centred = false;
    int halfPoints = 24; ///< font size in half points
    int colour = 0; ///< index into the colour table (0: automatic)

    bool sameFormat(const RtfRun& other) const
    {
        return bold == other.bold && italic == other.italic && underline == other.underline
            && centred == other.centred && halfPoints == other.halfPoints && colour == other.colour;
    }
};

struct RtfDocument
{
    std::vector<RtfRun> runs;
    /// The colour table as 0xRRGGBB, entry 0 the automatic colour (-1).
    std::vector<long> colours;

    std::string plainText() const;
};

/// Reads a document. Never fails: what it does not understand is left out; unbalanced braces end it.
RtfDocument readRtf(std::string_view rtf);

/// Hands out a text in pieces of at most a buffer's size, as a stream-in callback takes it: the whole
/// rest when it fits, else exactly one buffer full; nothing once the text is used up.
class RtfStream
{
public:
    explicit RtfStream(std::string text)
        : mText(std::move(text))
    {
    }
    /// Copies the next piece into buffer; returns its size (0 at the end).
    std::size_t read(char* buffer, std::size_t capacity);
    bool empty() const { return mText.empty(); }

private:
    std::string mText;
};

} // namespace disclaim
