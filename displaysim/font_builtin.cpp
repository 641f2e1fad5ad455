// The built-in 8 x 14 font of status texts: one picture per character 32..125, drawn here as rows of
// '.' and 'X' (seven columns; the eighth is the gap), each headed by its code and its first row.
#include "displaysim/graphics.h"

#include <array>
#include <string_view>

namespace displaysim {

namespace {

// Turns character pictures kept as text into bytes that callers read through builtinGlyph. The
// first call makes glyphs run parseGlyphs over the art, and the finished table then serves later
// calls without parsing. A header line in the art selects a character and a row, and the picture
// lines after it fill one byte each, going down. Rows that the art leaves out stay blank, so a
// picture lists only the rows it needs.
constexpr std::string_view kGlyphArt = R"(
=33 2
...X...
..XXX..
..XXX..
..XXX..
...X...
...X...
.......
...X...
...X...
=34 2
.XX.XX.
.XX.XX.
..X..X.
=35 3
.XX.XX.
.XX.XX.
XXXXXXX
.XX.XX.
XXXXXXX
.XX.XX.
.XX.XX.
=36 1
...XX..
.XXXXX.
XX...XX
XX.....
.XXXXX.
.....XX
.....XX
XX...XX
.XXXXX.
...XX..
...XX..
=37 3
XX....X
XX...XX
....XX.
...XX..
..XX...
.XX....
XX...XX
X....XX
=38 2
..XXX..
.XX.XX.
.XX.XX.
..XXX..
.XXX.XX
XX.XXX.
XX..XX.
XX..XX.
.XXX.XX
=39 2
..XX...
..XX...
.XX....
=40 2
....XX.
...XX..
..XX...
..XX...
..XX...
..XX...
..XX...
...XX..
....XX.
=41 2
.XX....
..XX...
...XX..
...XX..
...XX..
...XX..
...XX..
..XX...
.XX....
=42 4
.XX.XX.
..XXX..
XXXXXXX
..XXX..
.XX.XX.
=43 4
..XX...
..XX...
XXXXXX.
..XX...
..XX...
=44 9
..XX...
..XX...
.XX....
=45 6
XXXXXX.
=46 9
..XX...
..XX...
=47 2
......X
.....XX
....XX.
...XX..
..XX...
.XX....
XX.....
X......
=48 2
.XXXXX.
XX...XX
XX..XXX
XX.XXXX
XXXX.XX
XXX..XX
XX...XX
XX...XX
.XXXXX.
=49 2
...XX..
..XXX..
.XXXX..
...XX..
...XX..
...XX..
...XX..
...XX..
.XXXXXX
=50 2
.XXXXX.
XX...XX
.....XX
....XX.
...XX..
..XX...
.XX....
XX.....
XXXXXXX
=51 2
.XXXXX.
XX...XX
.....XX
.....XX
..XXXX.
.....XX
.....XX
XX...XX
.XXXXX.
=52 2
....XX.
...XXX.
..XXXX.
.XX.XX.
XX..XX.
XXXXXXX
....XX.
....XX.
...XXXX
=53 2
XXXXXXX
XX.....
XX.....
XXXXXX.
.....XX
.....XX
.....XX
XX...XX
.XXXXX.
=54 2
..XXX..
.XX....
XX.....
XXXXXX.
XX...XX
XX...XX
XX...XX
XX...XX
.XXXXX.
=55 2
XXXXXXX
XX...XX
.....XX
....XX.
...XX..
..XX...
..XX...
..XX...
..XX...
=56 2
.XXXXX.
XX...XX
XX...XX
XX...XX
.XXXXX.
XX...XX
XX...XX
XX...XX
.XXXXX.
=57 2
.XXXXX.
XX...XX
XX...XX
XX...XX
.XXXXXX
.....XX
.....XX
....XX.
.XXXX..
=58 4
..XX...
..XX...
.......
.......
.......
..XX...
..XX...
=59 4
..XX...
..XX...
.......
.......
.......
..XX...
..XX...
.XX....
=60 2
....XX.
...XX..
..XX...
.XX....
XX.....
.XX....
..XX...
...XX..
....XX.
=61 5
XXXXXX.
.......
XXXXXX.
=62 2
.XX....
..XX...
...XX..
....XX.
.....XX
....XX.
...XX..
..XX...
.XX....
=63 2
.XXXXX.
XX...XX
XX...XX
....XX.
...XX..
...XX..
.......
...XX..
...XX..
=64 2
.XXXXX.
XX...XX
XX...XX
XX.XXXX
XX.XXXX
XX.XXX.
XX.....
XX.....
.XXXXX.
=65 2
...X...
..XXX..
.XX.XX.
XX...XX
XX...XX
XXXXXXX
XX...XX
XX...XX
XX...XX
=66 2
XXXXXX.
.XX..XX
.XX..XX
.XX..XX
.XXXXX.
.XX..XX
.XX..XX
.XX..XX
XXXXXX.
=67 2
..XXXX.
.XX..XX
XX....X
XX.....
XX.....
XX.....
XX....X
.XX..XX
..XXXX.
=68 2
XXXXX..
.XX.XX.
.XX..XX
.XX..XX
.XX..XX
.XX..XX
.XX..XX
.XX.XX.
XXXXX..
=69 2
XXXXXXX
.XX..XX
.XX...X
.XX.X..
.XXXX..
.XX.X..
.XX...X
.XX..XX
XXXXXXX
=70 2
XXXXXXX
.XX..XX
.XX...X
.XX.X..
.XXXX..
.XX.X..
.XX....
.XX....
XXXX...
=71 2
..XXXX.
.XX..XX
XX....X
XX.....
XX.....
XX..XXX
XX...XX
.XX..XX
..XXX.X
=72 2
XX...XX
XX...XX
XX...XX
XX...XX
XXXXXXX
XX...XX
XX...XX
XX...XX
XX...XX
=73 2
.XXXX..
..XX...
..XX...
..XX...
..XX...
..XX...
..XX...
..XX...
.XXXX..
=74 2
...XXXX
....XX.
....XX.
....XX.
....XX.
....XX.
XX..XX.
XX..XX.
.XXXX..
=75 2
XXX..XX
.XX..XX
.XX.XX.
.XXXX..
.XXX...
.XXXX..
.XX.XX.
.XX..XX
XXX..XX
=76 2
XXXX...
.XX....
.XX....
.XX....
.XX....
.XX....
.XX...X
.XX..XX
XXXXXXX
=77 2
XX...XX
XXX.XXX
XXXXXXX
XX.X.XX
XX...XX
XX...XX
XX...XX
XX...XX
XX...XX
=78 2
XX...XX
XXX..XX
XXXX.XX
XX.XXXX
XX..XXX
XX...XX
XX...XX
XX...XX
XX...XX
=79 2
..XXX..
.XX.XX.
XX...XX
XX...XX
XX...XX
XX...XX
XX...XX
.XX.XX.
..XXX..
=80 2
XXXXXX.
.XX..XX
.XX..XX
.XX..XX
.XXXXX.
.XX....
.XX....
.XX....
XXXX...
=81 2
.XXXXX.
XX...XX
XX...XX
XX...XX
XX...XX
XX.X.XX
XX.XXXX
.XXXXX.
....XX.
.....XX
=82 2
XXXXXX.
.XX..XX
.XX..XX
.XX..XX
.XXXXX.
.XX.XX.
.XX..XX
.XX..XX
XXX..XX
=83 2
.XXXXX.
XX...XX
XX.....
.XX....
..XXX..
....XX.
.....XX
XX...XX
.XXXXX.
=84 2
XXXXXX.
X.XX.X.
..XX...
..XX...
..XX...
..XX...
..XX...
..XX...
.XXXX..
=85 2
XX...XX
XX...XX
XX...XX
XX...XX
XX...XX
XX...XX
XX...XX
XX...XX
.XXXXX.
=86 2
XX...XX
XX...XX
XX...XX
XX...XX
XX...XX
XX...XX
.XX.XX.
..XXX..
...X...
=87 2
XX...XX
XX...XX
XX...XX
XX...XX
XX.X.XX
XX.X.XX
XXXXXXX
.XX.XX.
.XX.XX.
=88 2
XX...XX
XX...XX
.XX.XX.
..XXX..
...X...
..XXX..
.XX.XX.
XX...XX
XX...XX
=89 2
XX..XX.
XX..XX.
XX..XX.
.XXXX..
..XX...
..XX...
..XX...
..XX...
.XXXX..
=90 2
XXXXXXX
XX...XX
X...XX.
...XX..
..XX...
.XX....
XX....X
XX...XX
XXXXXXX
=91 2
..XXXX.
..XX...
..XX...
..XX...
..XX...
..XX...
..XX...
..XX...
..XXXX.
=92 2
X......
XX.....
.XX....
..XX...
...XX..
....XX.
.....XX
......X
=93 2
.XXXX..
...XX..
...XX..
...XX..
...XX..
...XX..
...XX..
...XX..
.XXXX..
=94 1
...X...
..XXX..
.XX.XX.
XX...XX
=95 12
XXXXXXX
=96 1
..XX...
..XX...
...XX..
=97 5
.XXXX..
....XX.
.XXXXX.
XX..XX.
XX..XX.
.XXX.XX
=98 2
XXX....
.XX....
.XX....
.XXXX..
.XX.XX.
.XX..XX
.XX..XX
.XX..XX
XX.XXX.
=99 5
.XXXXX.
XX...XX
XX.....
XX.....
XX...XX
.XXXXX.
=100 2
...XXX.
....XX.
....XX.
..XXXX.
.XX.XX.
XX..XX.
XX..XX.
XX..XX.
.XXX.XX
=101 5
.XXXXX.
XX...XX
XXXXXXX
XX.....
XX...XX
.XXXXX.
=102 2
..XXX..
.XX.XX.
.XX..X.
.XX....
XXXX...
.XX....
.XX....
.XX....
XXXX...
=103 5
.XXX.XX
XX..XX.
XX..XX.
XX..XX.
.XXXXX.
....XX.
XX..XX.
.XXXX..
=104 2
XXX....
.XX....
.XX....
.XX.XX.
.XXX.XX
.XX..XX
.XX..XX
.XX..XX
XXX..XX
=105 3
..XX...
.......
.XXX...
..XX...
..XX...
..XX...
..XX...
.XXXX..
=106 3
....XX.
.......
...XXX.
....XX.
....XX.
....XX.
....XX.
....XX.
XX..XX.
.XXXX..
=107 2
XXX....
.XX....
.XX....
.XX..XX
.XX.XX.
.XXXX..
.XXXX..
.XX.XX.
XXX..XX
=108 2
.XXX...
..XX...
..XX...
..XX...
..XX...
..XX...
..XX...
..XX...
.XXXX..
=109 5
XXX.XX.
XXXXXXX
XX.X.XX
XX.X.XX
XX.X.XX
XX...XX
=110 5
XX.XXX.
.XX..XX
.XX..XX
.XX..XX
.XX..XX
.XX..XX
=111 5
.XXXXX.
XX...XX
XX...XX
XX...XX
XX...XX
.XXXXX.
=112 5
XX.XXX.
.XX..XX
.XX..XX
.XX..XX
.XXXXX.
.XX....
.XX....
XXXX...
=113 5
.XXX.XX
XX..XX.
XX..XX.
XX..XX.
.XXXXX.
....XX.
....XX.
...XXXX
=114 5
XX.XXX.
.XXX.XX
.XX..XX
.XX....
.XX....
XXXX...
=115 5
.XXXXX.
XX...XX
.XXX...
....XX.
XX...XX
.XXXXX.
=116 3
...X...
..XX...
XXXXXX.
..XX...
..XX...
..XX...
..XX.XX
...XXX.
=117 5
XX..XX.
XX..XX.
XX..XX.
XX..XX.
XX..XX.
.XXX.XX
=118 5
XX...XX
XX...XX
XX...XX
.XX.XX.
..XXX..
...X...
=119 5
XX...XX
XX...XX
XX.X.XX
XX.X.XX
XXXXXXX
.XX.XX.
=120 5
XX...XX
.XX.XX.
..XXX..
..XXX..
.XX.XX.
XX...XX
=121 5
XX...XX
XX...XX
XX...XX
XX...XX
.XXXXXX
.....XX
....XX.
XXXXX..
=122 5
XXXXXXX
XX..XX.
...XX..
..XX...
.XX..XX
XXXXXXX
=123 2
....XXX
...XX..
...XX..
...XX..
.XXX...
...XX..
...XX..
...XX..
....XXX
=124 2
..XX...
..XX...
..XX...
..XX...
..XX...
..XX...
..XX...
..XX...
..XX...
=125 2
XXX....
..XX...
..XX...
..XX...
...XXX.
..XX...
..XX...
..XX...
XXX....
)";

// Both ends are inclusive, so the table has 125 - 32 + 1 = 94 entries and code c sits at index c -
// 32. The space, code 32, has no picture and keeps an entry of zeros. Raising kLast without adding
// art would make the new codes blank instead of showing the question mark.
constexpr int kFirst = 32;
constexpr int kLast = 125;
// Bytes per character, one for each row. builtinGlyph returns a bare pointer without a length, so
// whoever reads the rows must count on this same number.
constexpr int kRows = 14;

using GlyphTable = std::array<std::array<std::uint8_t, kRows>, kLast - kFirst + 1>;

// Keeps two cursors, code and row, which a header sets and a picture line advances. For example,
// =45 6 followed by XXXXXX. stores 0xFC in row 6 of index 13 and leaves the other thirteen rows at
// zero.
GlyphTable parseGlyphs()
{
    // The empty braces zero the whole table. The rows above and below a picture rely on this,
    // since nothing else writes them.
    GlyphTable table {};
    // No character is selected yet: -1 lies below kFirst, so picture lines ahead of the first
    // header would fail the range check below.
    int code = -1;
    int row = 0;
    std::size_t at = 0;
    while (at < kGlyphArt.size()) {
        std::size_t end = kGlyphArt.find('\n', at);
        // A last line without a newline runs to the end of the text; at then becomes size + 1,
        // which still ends the loop.
        if (end == std::string_view::npos)
            end = kGlyphArt.size();
        const std::string_view line = kGlyphArt.substr(at, end - at);
        at = end + 1;
        // The raw string opens with a newline, so the first line found is empty. Skipping it also
        // keeps line[0] from reading an empty view.
        if (line.empty())
            continue;
        // The digits are not checked, so a header must be exactly the equals sign, the code, one
        // space and the row. For =103 5 the code grows 1, 10, 103.
        if (line[0] == '=') {
            code = 0;
            std::size_t i = 1;
            for (; i < line.size() && line[i] != ' '; ++i)
                code = code * 10 + (line[i] - '0');
            row = 0;
            // The first ++i steps over the space on which the previous loop stopped.
            for (++i; i < line.size(); ++i)
                row = row * 10 + (line[i] - '0');
            continue;
        }
        // Guards the store below. A picture starting at row 12 has room for two lines; a third
        // would be dropped instead of running into the next character.
        if (code < kFirst || code > kLast || row >= kRows)
            continue;
        std::uint8_t bits = 0;
        // Column 0 goes to the highest bit: .XX.XX. sets 0x40, 0x20, 0x08 and 0x04, giving 0x6C.
        // Seven columns leave the lowest bit clear, and the limit of 8 keeps a longer line from
        // shifting past the byte.
        for (std::size_t x = 0; x < line.size() && x < 8; ++x)
            if (line[x] == 'X')
                bits |= static_cast<std::uint8_t>(0x80 >> x);
        table[code - kFirst][row++] = bits;
    }
    return table;
}

const GlyphTable& glyphs()
{
    // A local static is built on the first call and lives until the program ends, so pointers into
    // it stay valid.
    static const GlyphTable table = parseGlyphs();
    return table;
}

} // namespace

const std::uint8_t* builtinGlyph(unsigned char code)
{
    // Codes without an entry borrow the question mark, index 63 - 32 = 31, so the result is never
    // null. The replacement must come before the subtraction, which would otherwise index outside
    // the table.
    if (code < kFirst || code > kLast)
        code = '?';
    return glyphs()[code - kFirst].data();
}

} // namespace displaysim
