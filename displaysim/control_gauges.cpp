// Menu, message list and logger control gauges.
#include "displaysim/control_gauges.h"

#include "displaysim/graphics.h"
#include "displaysim/internal/gauge_util.h"
#include "displaysim/log_recorder.h"
#include "displaysim/message_history.h"
#include "displaysim/screen_mgr.h"
#include "displaysim/setup_reader.h"
#include "displaysim/singletons.h"
#include "displaysim/store.h"
#include "displaysim/system_clock.h"

#include "setupvocab/vocabulary.h"

#include <algorithm>
#include <new>

namespace displaysim {

namespace gu = gauge_util;

namespace {

// One latch shared by the logger gauges, so it outlasts a change of screen. While it is set, input
// 2 can't start logging.
bool stopLatch = true;

// Null while there is no clock, so callers have to test the result before using it.
MessageHistory* history()
{
    const SystemClock* clock = fw().clock;
    return clock ? clock->messageHistory() : nullptr;
}

// Clamps while the value is still an int, so the narrowing to 16 bits can't wrap for limits that
// fit.
std::int16_t clampTo(int v, int low, int high) { return static_cast<std::int16_t>(std::clamp(v, low, high)); }

} // namespace

void resetLoggerStopLatch() { stopLatch = true; }

bool loggerStopLatch() { return stopLatch; }

// MenuGauge

MenuGauge::MenuGauge(std::int16_t screen, std::int16_t typeCode, std::uint32_t screenColour)
    : Gauge(screen, typeCode)
    , backColour_(screenColour)
{
}

// Returns 1 for an id the gauge knows, even if the value itself is refused, and 0 for an id it
// doesn't handle.
int MenuGauge::setProperty(std::uint16_t id, const void* v)
{
    switch (id) {
    case VID_BK_COLOUR:
        backColour_ = gu::colour(v);
        break;
    case VID_WARNING_COLOUR:
        highlightColour_ = gu::colour(v);
        break;
    case VID_TEXT_COLOUR:
        textColour_ = gu::colour(v);
        break;
    case VID_LINE_COLOUR:
        borderColour_ = gu::colour(v);
        break;
    case VID_POSX:
        x_ = clampTo(gu::i16(v), 0, kDisplayWidth);
        break;
    case VID_POSY:
        y_ = clampTo(gu::i16(v), 0, kDisplayHeight);
        break;
    case VID_SIZEX:
        width_ = clampTo(gu::i16(v), 50, kDisplayWidth);
        break;
    case VID_SIZEY:
        height_ = clampTo(gu::i16(v), 50, kDisplayHeight);
        break;
    // The count has to come before the texts and ids, because it empties both lists and sets how
    // many of each are accepted. A count outside 0 to 255 leaves the present list as it is.
    case VID_COUNT: {
        const std::int16_t n = gu::i16(v);
        if (n < 0 || n >= 256)
            break;
        try {
            texts_.clear();
            ids_.clear();
            texts_.reserve(static_cast<std::size_t>(n));
            ids_.reserve(static_cast<std::size_t>(n));
            itemCount_ = n;
        } catch (const std::bad_alloc&) {
            // With a count of 0 the texts and ids that follow are dropped, so the menu stays empty
            // instead of half filled.
            itemCount_ = 0;
        }
        break;
    }
    case VID_VARSTR:
        // Texts and ids belong together by index; entries beyond the announced count are ignored.
        if (static_cast<int>(texts_.size()) < itemCount_)
            texts_.emplace_back(gu::text(v));
        break;
    case VID_IDNUM:
        if (static_cast<int>(ids_.size()) < itemCount_)
            ids_.push_back(gu::u16(v));
        break;
    case VID_FONT_ADDR:
        font_ = gu::fontAt(gu::u32(v));
        break;
    case VID_LINE_HEIGHT:
        lineSpacing_ = gu::u8(v);
        break;
    default:
        return 0;
    }
    return 1;
}

void MenuGauge::draw()
{
    gfxRect(x_, y_, x_ + width_ - 1, y_ + height_ - 1, borderColour_, 1, backColour_);
    rowHeight_ = fontLineHeight(font_) + lineSpacing_;
    // Whole rows inside the frame: a height of 100 with a row height of 14 gives 98 / 14 = 7. A
    // row height of 0 gives no rows, which also turns setValue() off.
    visibleRows_ = rowHeight_ > 0 ? (height_ - 2) / rowHeight_ : 0;
    const int shown = std::min<int>(visibleRows_, itemCount_);
    for (int item = first_; item < first_ + shown && item < itemCount_; ++item) {
        const int r = item - first_;
        const bool isSelected = item == selected_;
        const std::uint32_t colour = isSelected ? highlightColour_ : textColour_;
        if (isSelected) {
            // Centres the marker on the text of the row, leaving the line spacing out of the
            // height that is halved.
            const int cy = y_ + r * rowHeight_ + (rowHeight_ - lineSpacing_) / 2 + 2;
            gfxCircle(x_ + 8, cy, 4, highlightColour_, false);
            gfxCircle(x_ + 8, cy, 3, highlightColour_, false);
        }
        // Fewer texts than the count may have been loaded; such an item is drawn as an empty row.
        const char* text = static_cast<std::size_t>(item) < texts_.size() ? texts_[static_cast<std::size_t>(item)].c_str() : "";
        drawStyledText(0, 0, font_, x_ + 16, y_ + 2 + r * rowHeight_, text, colour);
    }
    drawn_ = true;
}

// Only the input id matters; the value is ignored. Nothing happens until draw() has worked out
// visibleRows_, since scrolling depends on it.
void MenuGauge::setValue(double, std::uint32_t, std::int16_t inputId)
{
    if (visibleRows_ == 0)
        return;
    switch (inputId) {
    case MenuUp:
        if (selected_ > 0) {
            --selected_;
            // Moves the window up just far enough to keep the selected item in view.
            if (selected_ < first_)
                first_ = selected_;
            draw();
        }
        break;
    case MenuDown:
        ++selected_;
        if (selected_ < itemCount_) {
            // Scrolls so that the selected item becomes the bottom row: with 7 rows and first_ 0,
            // moving to item 7 sets first_ to 1.
            if (selected_ >= first_ + visibleRows_)
                first_ = static_cast<std::int16_t>(selected_ - visibleRows_ + 1);
            draw();
        } else {
            // Takes back the step past the last item without a redraw; the max keeps an empty menu
            // at 0 instead of -1.
            selected_ = static_cast<std::int16_t>(std::max(itemCount_ - 1, 0));
        }
        break;
    case MenuEnter:
        // Enter only leaves a page request with the clock. An item for which no id was loaded
        // requests nothing.
        if (SystemClock* clock = fw().clock)
            if (static_cast<std::size_t>(selected_) < ids_.size())
                clock->pageRequest = ids_[static_cast<std::size_t>(selected_)];
        break;
    default:
        break;
    }
}

// TxtMsgGauge

TxtMsgGauge::TxtMsgGauge(std::int16_t screen, std::int16_t typeCode, std::uint32_t screenColour)
    : Gauge(screen, typeCode)
    , backColour_(screenColour)
    , borderColour_(screenColour)
{
}

int TxtMsgGauge::setProperty(std::uint16_t id, const void* v)
{
    switch (id) {
    case VID_BK_COLOUR:
        backColour_ = gu::colour(v);
        break;
    case VID_LINE_COLOUR:
        borderColour_ = gu::colour(v);
        break;
    case VID_POSX:
        x_ = gu::i16(v);
        break;
    case VID_POSY:
        y_ = gu::i16(v);
        break;
    case VID_SIZEX:
        width_ = gu::i16(v);
        break;
    case VID_SIZEY:
        height_ = gu::i16(v);
        break;
    case VID_NEWEST_ON_TOP:
        newestOnTop_ = gu::u8(v) != 0;
        break;
    case VID_NEWEST_IN_BOLD:
        newestBold_ = gu::u8(v) != 0;
        break;
    case VID_FONT_ADDR:
        // Fonts are told apart by order of arrival: the first is for plain lines, the second for
        // lines with flag bit 0 set. Further ones are ignored, and the colours work the same way.
        if (fontCount_ < 2)
            fonts_[static_cast<std::size_t>(fontCount_++)] = gu::fontAt(gu::u32(v));
        break;
    case VID_TEXT_COLOUR:
        if (colourCount_ < 2)
            colours_[static_cast<std::size_t>(colourCount_++)] = gu::colour(v);
        break;
    case VID_JUSTIFY:
        justify_ = gu::u8(v);
        break;
    case VID_BOOL:
        popUp_ = gu::u8(v) != 0;
        // A pop-up starts hidden and counts the messages already there as seen, so only a later
        // change of the count can bring it up.
        if (popUp_) {
            visible_ = false;
            const MessageHistory* h = history();
            seenCount_ = static_cast<std::int16_t>(h ? h->count(true) : 0);
            savedFirst_ = seenCount_;
        } else {
            savedFirst_ = 0;
        }
        break;
    default:
        return 0;
    }
    return 1;
}

// Draws just the frame and background; the text lines come from drawList(), which calls this
// first. A hidden pop-up draws nothing but still counts as drawn.
void TxtMsgGauge::draw()
{
    if (visible_)
        gfxRect(x_, y_, x_ + width_ - 1, y_ + height_ - 1, borderColour_, 1, backColour_);
    drawn_ = true;
}

int TxtMsgGauge::messageOf(int line) const { return newestOnTop_ ? lineCount_ - 1 - line : line; }

// False when there is no history or it can't supply the message; the text and flags must not be
// used then.
bool TxtMsgGauge::fetch(int line, char (&text)[MessageHistory::kMaxText + 1], std::uint16_t& flags) const
{
    const MessageHistory* h = history();
    if (!h || !h->get(messageOf(line), text, flags, popUp_))
        return false;
    if (newestBold_)
        flags = static_cast<std::uint16_t>(line == 0 ? flags | 1 : flags & ~1);
    return true;
}

// Tells whether the lines from one to the other fit the box together. Three lines of height 10
// with tops 1, 11 and 21 need 21 + 10 - 1 + 1 = 31, which must be below the height, so 32 is the
// least that works. An empty range fits.
bool TxtMsgGauge::fits(int from, int to) const
{
    if (to < from)
        return true;
    const Line& a = lines_[static_cast<std::size_t>(from)];
    const Line& b = lines_[static_cast<std::size_t>(to)];
    return b.top + b.height - a.top + 1 < height_;
}

// Does one of three things per call: a changed message count lays out and redraws the list, a
// moved first line redraws it, and otherwise only the blinking lines are updated. The data pointer
// is not used.
void TxtMsgGauge::setData(const void*, std::uint32_t timeMs)
{
    const MessageHistory* h = history();
    if (!h)
        return;
    const int count = h->count(popUp_);
    if (count != seenCount_) {
        seenCount_ = static_cast<std::int16_t>(count);
        lineCount_ = static_cast<std::int16_t>(std::min(count, kMaxLines));
        int total = 1;
        int laid = 0;
        for (int i = 0; i < lineCount_; ++i) {
            char text[MessageHistory::kMaxText + 1];
            std::uint16_t flags = 0;
            if (!fetch(i, text, flags))
                break;
            Line& line = lines_[static_cast<std::size_t>(i)];
            line.flags = flags;
            line.top = total;
            line.height = fontLineHeight(fonts_[(flags & 1) ? 1 : 0]);
            total += line.height;
            ++laid;
        }
        // If a message couldn't be fetched the layout stopped early, so the count is cut to the
        // entries of lines_ that were really filled.
        lineCount_ = static_cast<std::int16_t>(laid);
        lastLine_ = lineCount_ - 1;
        if (newestOnTop_) {
            firstLine_ = 0;
        } else if (lastLine_ >= 0 && !fits(0, lastLine_)) {
            // Skips lines from the top until the rest fits down to the last one, but starts no
            // earlier than savedFirst_, so that messages dismissed with a pop-up stay out. With
            // first 2 and savedFirst_ 3 the list starts at 3.
            int first = 0;
            while (first < lastLine_ && !fits(first, lastLine_))
                ++first;
            firstLine_ = std::max(first, savedFirst_);
        } else {
            firstLine_ = savedFirst_;
        }
        drawnFirst_ = firstLine_;
        if (!visible_) {
            // A hidden pop-up opens only if the last laid-out line carries flag 4. Otherwise it
            // stays hidden, and as seenCount_ is already updated this count is not looked at
            // again.
            if (lastLine_ < 0 || !(lines_[static_cast<std::size_t>(lastLine_)].flags & 4))
                return;
            visible_ = true;
        }
        drawList();
        return;
    }
    if (!visible_)
        return;
    // setValue() only moves firstLine_; the redraw for scrolling happens here, on the next call.
    if (firstLine_ != drawnFirst_) {
        drawnFirst_ = firstLine_;
        drawList();
        return;
    }
    // The phase flips every 500 ms: 1250 ms gives 0 and 1750 ms gives 1. Calls within the same
    // half second draw nothing.
    const auto phase = static_cast<std::uint8_t>((timeMs / 500) % 2);
    if (phase == blinkPhase_)
        return;
    blinkPhase_ = phase;
    for (int line = std::max(firstLine_, 0); line <= lastLine_ && line < lineCount_; ++line) {
        const Line& l = lines_[static_cast<std::size_t>(line)];
        // Lines with flag 2 blink: phase 0 draws the same text in the background colour, which
        // hides it, and phase 1 brings it back.
        if (l.flags & 2)
            drawLine(line, phase ? colours_[(l.flags & 1) ? 1 : 0] : backColour_);
    }
}

void TxtMsgGauge::drawLine(int line, std::uint32_t colour)
{
    char text[MessageHistory::kMaxText + 1];
    std::uint16_t flags = 0;
    if (!fetch(line, text, flags))
        return;
    const Line& l = lines_[static_cast<std::size_t>(line)];
    const Line& top = lines_[static_cast<std::size_t>(std::max(firstLine_, 0))];
    drawText(justify_, fonts_[(flags & 1) ? 1 : 0], x_ + 1, y_ + l.top - top.top, text, colour);
}

void TxtMsgGauge::drawList()
{
    if (lineCount_ > 0) {
        // Brings both ends into range first, then drops lines from the bottom until the rest fits.
        // At least one line is kept, even if it is taller than the box.
        firstLine_ = std::clamp(firstLine_, 0, lineCount_ - 1);
        lastLine_ = lineCount_ - 1;
        while (lastLine_ > firstLine_ && !fits(firstLine_, lastLine_))
            --lastLine_;
        // Fills space left at the bottom by pulling earlier lines back in. A pop-up skips this,
        // since it would bring back messages that were dismissed before.
        if (!popUp_) {
            while (firstLine_ > 0 && fits(firstLine_ - 1, lastLine_))
                --firstLine_;
            drawnFirst_ = firstLine_;
        }
    }
    draw();
    if (popUp_)
        gfxDrawToDisplay();
    for (int line = firstLine_; line <= lastLine_ && line < lineCount_; ++line) {
        std::uint16_t flags = static_cast<std::uint16_t>(lines_[static_cast<std::size_t>(line)].flags);
        drawLine(line, colours_[(flags & 1) ? 1 : 0]);
    }
    if (popUp_)
        gfxDrawToWorkLayer();
    // The lines were just drawn in their text colours, which is phase 1, so blinking goes on with
    // the next phase 0.
    blinkPhase_ = 1;
}

// The value is a command: above 0 scrolls down one line, 0 to -5 scrolls up one line, and anything
// lower, such as -6, closes an open pop-up.
void TxtMsgGauge::setValue(double v, std::uint32_t, std::int16_t)
{
    if (v > 0.0) {
        firstLine_ = std::min(firstLine_ + 1, std::max(lineCount_ - 1, 0));
    } else if (v >= -5.0) {
        firstLine_ = std::max(firstLine_ - 1, 0);
    } else if (popUp_ && visible_) {
        visible_ = false;
        // The screen is redrawn to restore what the pop-up covered.
        if (ScreenMgr* screens = fw().screenMgr.get())
            screens->redrawScreen();
        // Remembers how many messages were there on closing, so the next pop-up starts with the
        // first one after them.
        savedFirst_ = seenCount_;
    }
}

// Kx10_LoggerGauge

std::uint16_t Kx10_LoggerGauge::dataRate(const std::vector<std::uint8_t>& block, int periodMs)
{
    std::uint32_t bytes = 0, frames = 0;
    // Entries are 16 bits, low byte first, and 0xFFFF ends the list; an odd last byte is not read.
    for (std::size_t i = 0; i + 1 < block.size(); i += 2) {
        const std::uint16_t entry = static_cast<std::uint16_t>(block[i] | (block[i + 1] << 8));
        if (entry == 0xFFFF)
            break;
        const int high = entry >> 8;
        if (high >= 1 && high <= 9)
            bytes += 2;
        else if (entry == 0x00FF)
            ++frames;
        else if ((entry >> 12) == 1 || (entry >> 12) == 3)
            bytes += ((entry >> 8) & 7) + 1u;
    }
    // A block without a frame marker counts as one frame, which also keeps the divisor above zero.
    frames = std::max<std::uint32_t>(frames, 1);
    // A period of 0 counts as 1 ms (no division by zero).
    const std::uint32_t period = static_cast<std::uint32_t>(std::max(periodMs, 1));
    // For 20 bytes in 2 frames at 10 ms this gives 20 * 1000 / (2 * 10) = 1000 bytes per second.
    return static_cast<std::uint16_t>(bytes * 1000u / (frames * period));
}

// Runs after new set-up data and after a new period, so the stored rate is right whichever of the
// two arrives last.
void Kx10_LoggerGauge::computeRate()
{
    framWriteU16(kRateAddress, dataRate(setupBlock_, periodMs_));
}

int Kx10_LoggerGauge::setProperty(std::uint16_t id, const void* v)
{
    LogRecorder* recorder = fw().logRecorder.get();
    switch (id) {
    // The size has to come before the data: it makes a zero-filled block of that length, and
    // without a block the data is ignored. A refused size leaves the recorder's definition
    // untouched.
    case VID_DATA_SIZE: {
        setupSize_ = gu::i32(v);
        setupBlock_.clear();
        hasBlock_ = false;
        // A set-up block never exceeds the image it comes from.
        if (setupSize_ > 0 && static_cast<std::uint32_t>(setupSize_) <= setupImageLength()) {
            try {
                setupBlock_.assign(static_cast<std::size_t>(setupSize_), 0);
                hasBlock_ = true;
            } catch (const std::bad_alloc&) {
                setupBlock_.clear();
            }
        }
        if (recorder && hasBlock_)
            recorder->setDefinition(setupBlock_.data(), setupBlock_.size());
        break;
    }
    case VID_DATA:
        if (hasBlock_) {
            const auto* bytes = static_cast<const std::uint8_t*>(v);
            // Copies as many bytes as the size announced, so the value must hold at least that
            // many.
            std::copy(bytes, bytes + setupBlock_.size(), setupBlock_.begin());
            // The recorder keeps its own copy: it outlives the screen this gauge belongs to.
            if (recorder)
                recorder->setDefinition(setupBlock_.data(), setupBlock_.size());
            computeRate();
        }
        break;
    case VID_MILLISECS:
        periodMs_ = gu::i16(v);
        if (recorder)
            recorder->setPeriod(periodMs_);
        if (hasBlock_)
            computeRate();
        break;
    case VID_LOOP_LOG_ENABLED:
        loop_ = gu::u8(v);
        if (recorder)
            recorder->setLoopLogging(loop_ != 0);
        break;
    case VID_BOOL:
        autoStart_ = gu::u8(v) != 0;
        break;
    default:
        return 0;
    }
    return 1;
}

void Kx10_LoggerGauge::startLogging()
{
    if (LogRecorder* recorder = fw().logRecorder.get())
        recorder->start();
}

// There is nothing to paint; drawing is the moment at which automatic logging starts. A recorder
// that is already running is left alone, so a redraw doesn't restart it.
void Kx10_LoggerGauge::draw()
{
    drawn_ = true;
    const LogRecorder* recorder = fw().logRecorder.get();
    if (autoStart_ && hasBlock_ && recorder && !recorder->running())
        startLogging();
}

// Ignored without a set-up block or recorder, and when logging starts automatically.
void Kx10_LoggerGauge::setValue(double v, std::uint32_t, std::int16_t inputId)
{
    LogRecorder* recorder = fw().logRecorder.get();
    if (!hasBlock_ || autoStart_ || !recorder)
        return;
    switch (inputId) {
    // Input 1 is a plain switch that works whatever the latch says.
    case 1:
        if (v == 0.0)
            recorder->stop();
        else
            recorder->start();
        break;
    // Input 2 only starts, and only once input 3 has been seen at zero.
    case 2:
        if (!recorder->running() && v != 0.0 && !stopLatch)
            recorder->start();
        break;
    case 3:
        // Input 3 stops on a non-zero value and releases the latch at zero. After a stop, a start
        // signal still held on input 2 can't restart logging until input 3 has returned to zero.
        if (v == 0.0) {
            stopLatch = false;
        } else if (recorder->running()) {
            recorder->stop();
            stopLatch = true;
        }
        break;
    default:
        break;
    }
}

} // namespace displaysim
