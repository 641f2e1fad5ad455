// Warning boxes, limiter lamps, bit boxes, the LED gauge, the light gauge and the key event gauge.
#include "displaysim/indicator_gauges.h"

#include "displaysim/event_mgr.h"
#include "displaysim/graphics.h"
#include "displaysim/host.h"
#include "displaysim/internal/gauge_util.h"
#include "displaysim/leds.h"
#include "displaysim/singletons.h"

#include "setupvocab/vocabulary.h"

#include <algorithm>
#include <new>

namespace displaysim {

namespace gu = gauge_util;

// WarningGauge

int WarningGauge::setProperty(std::uint16_t id, const void* value)
{
    // Ids without a case are ignored, and the result is 0 either way. Values are only stored here;
    // a new colour or position shows at the next paint.
    switch (id) {
    case VID_LINE_COLOUR:
        borderColour_ = gu::colour(value);
        break;
    case VID_BK_COLOUR:
        offColour_ = gu::colour(value);
        break;
    case VID_FILL_COLOUR:
        onColour_ = gu::colour(value);
        break;
    case VID_POSX:
        x_ = gu::u16(value);
        break;
    case VID_POSY:
        y_ = gu::u16(value);
        break;
    case VID_SIZEX:
        width_ = gu::u16(value);
        break;
    case VID_SIZEY:
        height_ = gu::u16(value);
        break;
    case VID_BOOL:
        colourFromValue_ = gu::u8(value) != 0;
        break;
    case VID_BORDERLESS:
        borderless_ = gu::u8(value) != 0;
        break;
    default:
        break;
    }
    return 0;
}

void WarningGauge::fillBox(std::uint32_t outline, std::uint32_t fill)
{
    gfxRect(x_, y_, x_ + width_, y_ + height_, outline, 1, fill);
}

void WarningGauge::draw()
{
    // In this mode the box has no resting colour, so the first setValue does the painting.
    if (colourFromValue_)
        return;
    // Borderless still draws an outline, but in the fill colour, so the box covers the same area
    // with or without a border.
    fillBox(borderless_ ? offColour_ : borderColour_, offColour_);
    drawn_ = true;
    // The box now shows the off state, which stands for 0, so a following value of 0 needs no
    // repaint.
    lastValue_ = 0.0;
}

void WarningGauge::setValue(double v, std::uint32_t, std::int16_t)
{
    std::uint32_t fill;
    if (colourFromValue_) {
        if (drawn_ && v == lastValue_)
            return;
        drawn_ = true;
        lastValue_ = v;
        // The value itself is the colour: 65280 gives 0x00FF00. The mask keeps the low 24 bits, so
        // 16777216 (0x1000000) gives 0.
        fill = static_cast<std::uint32_t>(gu::toInt64(v)) & 0xFFFFFF;
        fillBox(fill, fill);
    } else {
        // With fixed colours, values are dropped until draw() has painted the box once.
        if (!drawn_ || v == lastValue_)
            return;
        lastValue_ = v;
        fill = v == 0 ? offColour_ : onColour_;
        fillBox(borderless_ ? fill : borderColour_, fill);
    }
    // Texts standing on the box repaint themselves on its new colour.
    gfxSaveBackgroundRect(x_, y_, width_, height_);
    // Must stay after the background save, or repainted texts could be saved as part of the
    // background. The area leaves out the border: with x_ 100 and width_ 50 it spans columns 101
    // to 148.
    gu::broadcastRedrawArea(x_ + 1, y_ + 1, x_ + width_ - 2, y_ + height_ - 2, fill);
}

// LimiterGauge

int LimiterGauge::setProperty(std::uint16_t id, const void* value)
{
    // Size and count only take effect at the next draw(), which builds the masks and resizes lit_.
    switch (id) {
    case VID_POSX:
        x_ = gu::u16(value);
        break;
    case VID_POSY:
        y_ = gu::u16(value);
        break;
    case VID_SIZE:
        size_ = gu::u16(value);
        break;
    case VID_COUNT:
        count_ = gu::u16(value);
        break;
    case VID_LIMITER_START:
        start_ = gu::f64(value);
        break;
    case VID_LIMITER_OFFSET:
        offset_ = gu::f64(value);
        break;
    case VID_LINE_COLOUR:
        outlineColour_ = gu::colour(value);
        break;
    case VID_BK_COLOUR:
        backColour_ = gu::colour(value);
        break;
    case VID_FILL_COLOUR:
        litColour_ = gu::colour(value);
        break;
    case VID_BOOL:
        roundLamps_ = gu::u8(value) != 0;
        break;
    default:
        break;
    }
    return 0;
}

void LimiterGauge::releaseMasks()
{
    // Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
    // Both masks go together because paintLamp tests only the outline mask before using either.
    std::vector<std::uint8_t>().swap(outlineMask_);
    std::vector<std::uint8_t>().swap(interiorMask_);
}

// Builds two square 1-bit masks for a round lamp, the outline and its interior. On false both are
// left empty, and paintLamp then draws no round lamps.
bool LimiterGauge::buildMasks()
{
    // The masks of an earlier draw are given back before new ones are made.
    releaseMasks();
    if (size_ > kMaxRoundLamp)
        return false;
    // Rounds the side up to a multiple of 16 so that rows are whole bytes: size 20 gives 32
    // columns, 4 bytes per row and 128 bytes per mask.
    maskWidth_ = static_cast<std::int16_t>((size_ + 15) / 16 * 16);
    const int bytesPerRow = maskWidth_ / 8;
    const std::size_t bytes = std::size_t(maskWidth_) * bytesPerRow;
    try {
        outlineMask_.assign(bytes, 0);
        interiorMask_.assign(bytes, 0);
    } catch (const std::bad_alloc&) {
        releaseMasks();
        return false;
    }
    ++masksBuilt_;
    // Bits outside the mask are dropped, so circle points beyond the edge cannot write past the
    // vector. The leftmost pixel is the high bit: column 10 is byte 1, bit 0x20.
    const auto set = [&](std::vector<std::uint8_t>& mask, int row, int column) {
        if (row >= 0 && row < maskWidth_ && column >= 0 && column < maskWidth_)
            mask[std::size_t(row) * bytesPerRow + std::size_t(column / 8)] |= std::uint8_t(0x80 >> (column % 8));
    };
    const int r = size_ / 2 - inset_;
    const int c = size_ / 2;
    if (r >= 0) {
        // Midpoint circle: one eighth is stepped and mirrored into the other seven, with the sign
        // of d deciding whether y shrinks. For r = 3 the steps are (0,3), (1,3) and (2,2), then x
        // passes y and the loop ends.
        int x = 0, y = r, d = 1 - r;
        while (x <= y) {
            const int pts[8][2] = { { x, y }, { y, x }, { -x, y }, { -y, x }, { x, -y }, { y, -x }, { -x, -y },
                { -y, -x } };
            for (const auto& p : pts)
                set(outlineMask_, c + p[1], c + p[0]);
            if (d < 0) {
                d += 2 * x + 3;
            } else {
                d += 2 * (x - y) + 5;
                --y;
            }
            ++x;
        }
    }
    // Inside: between the end of a row's first run of outline bits and its next outline bit.
    for (int row = 0; row < size_ && row < maskWidth_; ++row) {
        int col = 0;
        while (col < maskWidth_ && !maskBit(0, row, col))
            ++col;
        while (col < maskWidth_ && maskBit(0, row, col))
            ++col;
        const int from = col;
        while (col < maskWidth_ && !maskBit(0, row, col))
            ++col;
        // No second outline run means there is no inside: this skips empty rows and the top and
        // bottom rows, where the outline is a single run.
        if (col >= maskWidth_)
            continue;
        for (int k = from; k < col; ++k)
            set(interiorMask_, row, k);
    }
    return true;
}

bool LimiterGauge::maskBit(int mask, int row, int column) const
{
    const std::vector<std::uint8_t>& bits = mask == 0 ? outlineMask_ : interiorMask_;
    const int bytesPerRow = maskWidth_ / 8;
    if (bits.empty() || row < 0 || row >= maskWidth_ || column < 0 || column >= maskWidth_)
        return false;
    return (bits[std::size_t(row) * bytesPerRow + std::size_t(column / 8)] & (0x80 >> (column % 8))) != 0;
}

bool LimiterGauge::lit(int lamp) const { return lamp >= 0 && std::size_t(lamp) < lit_.size() && lit_[std::size_t(lamp)]; }

void LimiterGauge::paintLamp(int i, bool on, bool withOutline)
{
    // The state is recorded before the visibility tests, so lit() also answers for lamps that are
    // not painted. The bounds test matters when lit_ could not be allocated: lamps are still
    // painted, only not tracked.
    const std::uint32_t colour = on ? litColour_ : backColour_;
    if (std::size_t(i) < lit_.size())
        lit_[std::size_t(i)] = on;
    // Lamps right of the display show nothing.
    if (lampX(i) > kDisplayWidth)
        return;
    const int x = static_cast<int>(lampX(i));
    if (!roundLamps_) {
        gfxRect(x, y_, x + size_, y_ + size_, outlineColour_, 1, colour);
        return;
    }
    if (outlineMask_.empty())
        return;
    const int bytesPerRow = maskWidth_ / 8;
    // A value change repaints just the interior, as the outline keeps its colour. The circle's top
    // lies in mask row inset_, so drawing at y_ - inset_ puts it at y_.
    if (withOutline)
        gfxDrawMono(x, y_ - inset_, size_, size_, 0, 0, outlineMask_.data(), bytesPerRow, outlineColour_);
    gfxDrawMono(x, y_ - inset_, size_, size_, 0, 0, interiorMask_.data(), bytesPerRow, colour);
}

void LimiterGauge::draw()
{
    // The result can be ignored, since paintLamp checks for empty masks itself. Masks must exist
    // before the paint loop below.
    if (roundLamps_)
        buildMasks();
    try {
        lit_.assign(count_, false);
    } catch (const std::bad_alloc&) {
        lit_.clear();
    }
    // Every draw paints the whole lamp, its outline included (a redraw comes after the screen was cleared).
    for (int i = 0; i < count_; ++i)
        paintLamp(i, false, true);
    // All lamps are now off, so the next setValue must start from below the first limit and light
    // every lamp it reaches.
    hasLast_ = false;
    drawn_ = true;
}

void LimiterGauge::setValue(double v, std::uint32_t, std::int16_t)
{
    // Paints only lamps whose limit lies between the old and new value. With start_ 5000, offset_
    // 500 and four lamps, a first value of 6100 lights lamps 0 to 2; a drop to 5600 then clears
    // lamp 2 (limit 6000). The early breaks rely on limits that do not fall from lamp to lamp, so
    // offset_ must not be negative.
    const double previous = hasLast_ ? lastValue_ : start_ - 1;
    if (v == previous)
        return;
    if (v > previous) {
        if (v >= start_)
            for (int i = 0; i < count_; ++i) {
                const double limit = start_ + i * offset_;
                if (v < limit)
                    break;
                if (limit > previous)
                    paintLamp(i, true, false);
            }
    } else if (v < previous && previous >= start_) {
        for (int i = 0; i < count_; ++i) {
            const double limit = start_ + i * offset_;
            if (v >= limit)
                continue;
            if (limit > previous)
                break;
            paintLamp(i, false, false);
        }
    }
    lastValue_ = v;
    hasLast_ = true;
}

// BitGauge

int BitGauge::setProperty(std::uint16_t id, const void* value)
{
    switch (id) {
    case VID_POSX:
        x_ = gu::u16(value);
        break;
    case VID_POSY:
        y_ = gu::u16(value);
        break;
    case VID_SIZEX:
        boxWidth_ = gu::u16(value);
        break;
    case VID_SIZEY:
        boxHeight_ = gu::u16(value);
        break;
    case VID_COUNT:
        // The count must arrive before the masks: it sizes the list with zeros and restarts
        // filling at the first entry. Masks beyond the count are ignored, and an entry never
        // filled stays 0, so its box shows the off colour.
        count_ = gu::i16(value);
        try {
            masks_.assign(std::size_t(std::max<int>(count_, 0)), 0);
        } catch (const std::bad_alloc&) {
            masks_.clear();
        }
        nextMask_ = 0;
        break;
    case VID_SIZE:
        gap_ = gu::u16(value);
        break;
    case VID_DIRECTION:
        direction_ = gu::u8(value);
        break;
    case VID_BK_COLOUR:
        offColour_ = gu::colour(value);
        break;
    case VID_FILL_COLOUR:
        onColour_ = gu::colour(value);
        break;
    case VID_LONG_BITMASK:
        if (nextMask_ < masks_.size())
            masks_[nextMask_++] = gu::u32(value);
        break;
    default:
        break;
    }
    return 0;
}

void BitGauge::draw()
{
    // Paints nothing itself; forgetting the last value makes the next setValue paint every visible
    // box, even if the value is unchanged.
    drawn_ = true;
    hasLast_ = false;
}

void BitGauge::setValue(double v, std::uint32_t, std::int16_t)
{
    if (hasLast_ && v == lastValue_)
        return;
    lastValue_ = v;
    hasLast_ = true;
    const auto bits = static_cast<std::uint64_t>(gu::toInt64(v));
    const std::size_t n = masks_.size();
    // Directions 1 and 3 reverse the masks, not the box positions: with three masks, box 0 shows
    // masks_[2]. Directions 0 and 1 run across, other values run down.
    const bool reversed = direction_ == 1 || direction_ == 3;
    const bool across = direction_ == 0 || direction_ == 1;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t mask = reversed ? masks_[n - 1 - i] : masks_[i];
        const std::uint32_t colour = (bits & mask) != 0 ? onColour_ : offColour_;
        // With x_ 10, width 20 and gap 4 the boxes start at 10, 34 and 58, the first ending at
        // column 29. Positions grow with i, so the loop can stop at the first box past the
        // display.
        const long bx = across ? x_ + long(i) * (boxWidth_ + gap_) : x_;
        const long by = across ? y_ : y_ + long(i) * (boxHeight_ + gap_);
        if (bx > kDisplayWidth || by > kDisplayHeight)
            break;
        gfxRect(int(bx), int(by), int(bx) + boxWidth_ - 1, int(by) + boxHeight_ - 1, colour, 1, colour);
    }
}

// MonochromeLEDGauge

int MonochromeLEDGauge::setProperty(std::uint16_t id, const void* value)
{
    if (id == VID_MIN)
        first_ = gu::toInt(gu::f64(value));
    else if (id == VID_MAX)
        last_ = gu::toInt(gu::f64(value));
    return 0;
}

void MonochromeLEDGauge::setValue(double v, std::uint32_t timeMs, std::int16_t inputId)
{
    LedBank* leds = fw().leds.get();
    if (!leds)
        return;
    const bool on = v > 0;
    constexpr int kPhase = 0, kFlashAll = 8;
    // Inputs 1 to 7 drive LEDs 0 to 6. While the flash runs, only their state is stored, and it is
    // written out when the flash ends. Inputs 9 and 10 drive LEDs 7 and 8 and are not held back.
    if (inputId >= 1 && inputId <= 7) {
        states_[std::size_t(inputId)] = on;
        if (!states_[kFlashAll])
            leds->setLed(inputId - 1, on);
    } else if (inputId == 9 || inputId == 10) {
        states_[std::size_t(inputId)] = on;
        leds->setLed(inputId - 2, on);
    } else if (inputId == kFlashAll) {
        // Acts only on a change, so repeated non-zero values do not restart the flash timing.
        if (on && !states_[kFlashAll]) {
            flashStart_ = timeMs;
            states_[kPhase] = 1;
            states_[kFlashAll] = 1;
            leds->shiftLightsOn();
        } else if (!on && states_[kFlashAll]) {
            states_[kFlashAll] = 0;
            for (int i = 1; i <= 7; ++i)
                leds->setLed(i - 1, states_[std::size_t(i)] != 0);
        }
    }
}

void MonochromeLEDGauge::tick(std::uint32_t now)
{
    LedBank* leds = fw().leds.get();
    if (!leds)
        return;
    // The phase flips on the first tick more than kFlashMs after the last flip. Timing restarts
    // from now, so a late tick delays later flips instead of causing a burst.
    if (states_[8] && now - flashStart_ > kFlashMs) {
        flashStart_ = now;
        if (states_[0])
            leds->shiftLightsOff();
        else
            leds->shiftLightsOn();
        states_[0] = !states_[0];
    }
    // Runs on every tick, whether or not the flash is active.
    leds->apply();
}

// Vx25LightGauge

int Vx25LightGauge::setProperty(std::uint16_t id, const void* value)
{
    if (id == VID_IDNUM)
        lightNumber_ = gu::u16(value);
    return 0;
}

void Vx25LightGauge::setValue(double v, std::uint32_t, std::int16_t) { hostSetLedLevel(lightNumber_, v); }

// EventGauge

int EventGauge::setProperty(std::uint16_t id, const void* value)
{
    if (id == VID_KEY_ID)
        keyId_ = gu::u8(value);
    return 0;
}

void EventGauge::setValue(double v, std::uint32_t, std::int16_t)
{
    // A press is a step from zero to non-zero, and a first value that is non-zero counts too: 0,
    // 1, 2, 0, 1 gives two presses. The value is stored even without a key, so a key assigned
    // while the input is held waits for the next step.
    const bool press = hasValue_ ? lastValue_ == 0 && v != 0 : v != 0;
    lastValue_ = v;
    hasValue_ = true;
    if (!press || keyId_ == kNoKey)
        return;
    if (EventMgr* events = fw().eventMgr)
        events->enqueue(keyId_, kKeyKind);
}

} // namespace displaysim
