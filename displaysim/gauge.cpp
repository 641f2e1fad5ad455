// Gauge base: sources, default operations and the shared text helpers.
#include "displaysim/gauge.h"

#include "displaysim/graphics.h"
#include "displaysim/internal/gauge_util.h"
#include "displaysim/output_mgr.h"
#include "displaysim/screen_mgr.h"
#include "displaysim/singletons.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace displaysim {

// Gives every gauge its neutral behaviour, its list of bound outputs and the text drawing that
// derived gauges share. Outputs are recorded through addSource and released together by
// detachSources, which goes through the output manager in the firmware's singletons. Text reaches
// the font functions either whole, through drawText and drawStyledText, or as a difference,
// through updateText, which leaves characters that did not change or move on the screen.
Gauge::Gauge(std::int16_t screen, std::int16_t typeCode)
    : screen_(screen)
    , typeCode_(typeCode)
{
}

// By now the derived part is gone, so a virtual call made back into the gauge while detaching
// would reach only the versions of this class. A class that needs its own must call detachSources
// earlier; the second call then finds an empty list.
Gauge::~Gauge() { detachSources(); }

void Gauge::detachSources()
{
    OutputMgr* outputs = fw().outputMgr.get();
    // The list is taken over and emptied before the first detachGauge call, so the loop runs on a
    // private copy that changes to sources_ cannot disturb. Without an output manager the pointers
    // are simply dropped.
    const std::vector<Output*> sources = std::move(sources_);
    sources_.clear();
    if (!outputs)
        return;
    for (Output* output : sources)
        outputs->detachGauge(this, output);
}

void Gauge::setValue(double, std::uint32_t, std::int16_t) { }

void Gauge::setData(const void*, std::uint32_t) { }

int Gauge::command(std::int16_t, std::int16_t) { return 0; }

void Gauge::setTime(const TimeValue*, std::uint32_t, std::int16_t) { }

int Gauge::setProperty(std::uint16_t, const void*) { return 0; }

void Gauge::redrawArea(std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::uint32_t) { }

void Gauge::tick(std::uint32_t) { }

// Stores the pointer without owning it and without looking for duplicates: an output added twice
// is also detached twice. A failed push_back leaves the list as it was.
bool Gauge::addSource(Output* output)
{
    try {
        sources_.push_back(output);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void Gauge::drawText(int align, const BitmapFont* font, int x, int y, const char* text, std::uint32_t colour)
{
    fontDrawText(text, align, x, y, colour, font);
}

namespace {

// Calls put(text, align, x, y) for the pieces of a text laid out in a style: whole for styles 0 and 1
// (1 reversed), one character per line for 2 (bottom to top) and 3 (top to bottom).
template <class F>
void styledWalk(int style, int align, const BitmapFont* font, int x, int y, const char* text, F put)
{
    if (!text)
        return;
    switch (style) {
    case 0:
        put(text, align, x, y);
        break;
    // Reverses a copy, since the caller's text is constant; the copy lives only until put returns.
    case 1: {
        std::string reversed(text);
        std::reverse(reversed.begin(), reversed.end());
        put(reversed.c_str(), align, x, y);
        break;
    }
    case 2:
    // Vertical styles ignore align and centre each character on x. In both, y is the top of the
    // column: with three characters, line height 14 and y 10, style 3 uses rows 10, 24 and 38, and
    // style 2 uses 38, 24 and 10.
    case 3: {
        const int length = static_cast<int>(std::strlen(text));
        const int line = fontLineHeight(font);
        for (int i = 0; i < length; ++i) {
            const char one[2] = { text[i], 0 };
            const int rowY = style == 2 ? y + line * (length - 1 - i) : y + line * i;
            put(one, 1, x, rowY);
        }
        break;
    }
    default:
        break;
    }
}

} // namespace

void Gauge::drawStyledText(
    int style, int align, const BitmapFont* font, int x, int y, const char* text, std::uint32_t colour)
{
    styledWalk(style, align, font, x, y, text,
        [&](const char* piece, int a, int px, int py) { drawText(a, font, px, py, piece, colour); });
}

namespace gauge_util {

const BitmapFont* fontAt(std::uint32_t offset)
{
    BitmapCache* cache = fw().fontCache.get();
    return cache ? cache->font(offset) : nullptr;
}

void broadcastRedrawArea(int left, int top, int right, int bottom, std::uint32_t colour)
{
    ScreenMgr* screens = fw().screenMgr.get();
    if (!screens)
        return;
    // Coordinates outside 16 bits stop at the nearest limit; a plain cast would wrap 40000 to
    // -25536 and move the edge to the other side.
    const auto narrow = [](int v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); };
    screens->gauges().broadcastRedrawArea(narrow(left), narrow(top), narrow(right), narrow(bottom), colour);
}

} // namespace gauge_util

namespace {

void drawChar(const BitmapFont* font, int x, int y, char c, std::uint32_t colour)
{
    const char one[2] = { c, 0 };
    fontDrawText(one, 0, x, y, colour, font);
}

void eraseChar(const BitmapFont* font, int x, int y, char c)
{
    const char one[2] = { c, 0 };
    fontEraseText(one, 0, x, y, font);
}

// The cast keeps character codes from 128 up positive where char is signed.
int widthOf(const BitmapFont* font, char c) { return fontCharWidth(static_cast<unsigned char>(c), font); }

} // namespace

// Expects oldText to be what stands on the screen, drawn with the same font, position and
// alignment, because it erases by drawing over those places. Null texts count as empty; without a
// font or with another align value nothing happens.
void Gauge::updateText(int align, const BitmapFont* font, int x, int y, std::uint32_t colour,
    const char* newText, const char* oldText)
{
    if (!font)
        return;
    const std::string next = newText ? newText : "";
    const std::string old = oldText ? oldText : "";
    if (align == 0) {
        std::size_t i = 0;
        int pen = x;
        for (; i < next.size() && i < old.size(); ++i) {
            if (next[i] == old[i]) {
                pen += widthOf(font, next[i]);
                continue;
            }
            // Equal widths keep everything to the right in place, so one character can be swapped
            // alone.
            if (widthOf(font, next[i]) == widthOf(font, old[i])) {
                eraseChar(font, pen, y, old[i]);
                drawChar(font, pen, y, next[i], colour);
                pen += widthOf(font, next[i]);
                continue;
            }
            // From the first change of width on, everything is erased and drawn again.
            fontEraseText(old.c_str() + i, 0, pen, y, font);
            fontDrawText(next.c_str() + i, 0, pen, y, colour, font);
            return;
        }
        // At least one text is used up here, so only one of the two loops does work. From 12 to
        // 123 just the 3 is drawn; from 123 to 12 just the 3 is erased.
        int oldPen = pen;
        for (std::size_t k = i; k < next.size(); ++k) {
            drawChar(font, pen, y, next[k], colour);
            pen += widthOf(font, next[k]);
        }
        for (std::size_t k = i; k < old.size(); ++k) {
            eraseChar(font, oldPen, y, old[k]);
            oldPen += widthOf(font, old[k]);
        }
        return;
    }
    if (align == 1) {
        const int newWidth = fontTextWidth(next.c_str(), font);
        const int oldWidth = fontTextWidth(old.c_str(), font);
        // Another width shifts the left edge of centred text, so the whole text is redrawn.
        if (newWidth != oldWidth) {
            fontEraseText(old.c_str(), 1, x, y, font);
            fontDrawText(next.c_str(), 1, x, y, colour, font);
            return;
        }
        // A character stays when the other text has the same one at the same place. All erasing
        // comes first: with the pens out of step an old character can overlap a new one drawn before it.
        const int start = x - newWidth / 2;
        // Both pens must agree as well as the characters. With i 3 wide, m 7 and a 5, changing ima
        // to mia keeps the a, as both pens stand at 10; changing iam to mai does not, with pens at
        // 3 and 7.
        std::vector<bool> stays(std::min(next.size(), old.size()));
        for (int newPen = start, oldPen = start, i = 0; i < int(stays.size()); ++i) {
            stays[i] = next[i] == old[i] && newPen == oldPen;
            newPen += widthOf(font, next[i]);
            oldPen += widthOf(font, old[i]);
        }
        int pen = start;
        // The pen steps by the width of character k before k grows, and it does so for kept
        // characters too.
        for (std::size_t k = 0; k < old.size(); pen += widthOf(font, old[k]), ++k)
            if (k >= stays.size() || !stays[k])
                eraseChar(font, pen, y, old[k]);
        pen = start;
        for (std::size_t k = 0; k < next.size(); pen += widthOf(font, next[k]), ++k)
            if (k >= stays.size() || !stays[k])
                drawChar(font, pen, y, next[k], colour);
        return;
    }
    if (align == 2) {
        // Both texts end at x; a character stays when the other text has the same one at the same
        // place counted from the end, with both pens in step.
        const auto sameFromEnd = [&](const std::string& a, const std::string& b, std::size_t fromEnd) {
            if (fromEnd >= a.size() || fromEnd >= b.size())
                return false;
            if (a[a.size() - 1 - fromEnd] != b[b.size() - 1 - fromEnd])
                return false;
            // Adds up the widths from x again for each character asked about, so the work grows
            // with the square of the text length.
            int penA = x, penB = x;
            for (std::size_t k = 0; k <= fromEnd; ++k) {
                penA -= widthOf(font, a[a.size() - 1 - k]);
                penB -= widthOf(font, b[b.size() - 1 - k]);
            }
            return penA == penB;
        };
        int pen = x;
        for (std::size_t k = 0; k < old.size(); ++k) {
            const char c = old[old.size() - 1 - k];
            // The pen moves first because characters are drawn from their left edge. From 19 to
            // 119 the last two characters match in place, so only the new leading 1 is drawn.
            pen -= widthOf(font, c);
            if (!sameFromEnd(old, next, k))
                eraseChar(font, pen, y, c);
        }
        pen = x;
        for (std::size_t k = 0; k < next.size(); ++k) {
            const char c = next[next.size() - 1 - k];
            pen -= widthOf(font, c);
            if (!sameFromEnd(next, old, k))
                drawChar(font, pen, y, c, colour);
        }
    }
}

} // namespace displaysim
