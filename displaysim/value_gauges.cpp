// Value, text and ECU text gauges: formatting, warning colours, flashing and partial text updates.
#include "displaysim/value_gauges.h"

#include "displaysim/graphics.h"
#include "displaysim/internal/gauge_util.h"

#include "setupvocab/vocabulary.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace displaysim {

namespace gu = gauge_util;

namespace {

// What a tick has to do, not what is on the screen: None means leave the text as the last step
// left it. The three gauges share these steps, each with its own phase start.
enum class Flash { None, Hide, Show };

// Where a flashing text stands: shown for the first half of each second after the phase start,
// hidden for the second half, and shown again (a new phase) after that.
Flash flashStep(std::uint32_t now, std::uint32_t phaseStart)
{
    // Unsigned subtraction stays right when the ms counter wraps between the phase start and now.
    const std::uint32_t d = now - phaseStart;
    // The limits belong to the earlier step: 500 ms still gives None, 501 to 1000 give Hide, and
    // 1001 gives Show. A late tick can go straight to Show without a Hide.
    if (d <= 500)
        return Flash::None;
    return d <= 1000 ? Flash::Hide : Flash::Show;
}

// Rounds down, so 12345 gives 12000. Phases then start on whole seconds of the tick clock, and
// gauges that began their warnings at different moments flash in step.
std::uint32_t wholeSecond(std::uint32_t now) { return now - now % 1000; }

// The horizontal anchor of a justified text: the middle of a digit's width from the text's edge.
std::int16_t anchorXOf(int x, int justify, const BitmapFont* font)
{
    // With a digit 12 wide and x = 100, the anchor is 106 for justify 0, 94 for justify 2 and 100
    // otherwise. Moving it into the text keeps it inside a box whose border lies exactly on x.
    const int w = fontTextWidth("1", font);
    if (justify == 0)
        return static_cast<std::int16_t>(x + w / 2);
    if (justify == 2)
        return static_cast<std::int16_t>(x - w / 2);
    return static_cast<std::int16_t>(x);
}

// A point on the border counts as outside.
bool strictlyInside(int v, int low, int high) { return low < v && v < high; }

} // namespace

// ValueGauge

ValueGauge::ValueGauge(std::int16_t screen, std::int16_t typeCode, std::uint32_t screenColour)
    : Gauge(screen, typeCode)
    , backColour_(screenColour)
{
}

// Stores the setting and paints nothing. The anchor is worked out in draw(), so position and font
// have to be set before that call. Unknown ids are ignored, and the result is 0 either way.
int ValueGauge::setProperty(std::uint16_t id, const void* value)
{
    switch (id) {
    case VID_TEXT_COLOUR:
        // Sets the current colour too, so the first text appears in it without any warning having
        // to end first.
        normalColour_ = colour_ = gu::colour(value);
        break;
    case VID_BK_COLOUR:
        backColour_ = gu::colour(value);
        break;
    case VID_POSX:
        x_ = gu::u16(value);
        break;
    case VID_POSY:
        y_ = gu::u16(value);
        break;
    case VID_FORMAT:
        formatter_.parse(gu::text(value));
        break;
    case VID_LIMITER_START:
        threshold_ = gu::f64(value);
        // A flag of its own, because 0.0 is a valid threshold.
        hasThreshold_ = true;
        break;
    case VID_WARNING_COLOUR:
        warningColour_ = gu::colour(value);
        break;
    case VID_JUSTIFY:
        justify_ = gu::u8(value);
        break;
    case VID_FONT_SIZE:
        fontSize_ = gu::u16(value);
        break;
    case VID_FONT_ADDR:
        font_ = gu::fontAt(gu::u32(value));
        break;
    case VID_FLASH_ALL:
        flashAll_ = gu::u8(value) != 0;
        break;
    default:
        break;
    }
    return 0;
}

void ValueGauge::setAnchor()
{
    anchorY_ = static_cast<std::int16_t>(y_ + fontLineHeight(font_) / 2);
    anchorX_ = anchorXOf(x_, justify_, font_);
}

// Paints a text here when labelType is not 0, formatted from 0.0; setValue() and setTime() ignore
// such a gauge. Other texts wait for the first tick.
void ValueGauge::draw()
{
    setAnchor();
    if (formatter_.labelType != 0 && formatter_.kind != 6) {
        formatter_.formatNumber(text_, 0.0);
        drawText(justify_, font_, x_, y_, text_, normalColour_);
    }
    drawn_ = true;
    // Nothing of the changing text counts as on screen after a draw, so the next update compares
    // with an empty old text and paints every character.
    hasText_ = false;
}

// Sends the stored value through the normal path with input id 0, which is not the warning input.
// Kind 5 needs lastTime_, because setValue() turns to setTime() for that kind before it stores
// lastValue_.
void ValueGauge::showLastValue()
{
    if (formatter_.kind == 5) {
        const TimeValue time = lastTime_;
        setTime(&time, 0, 0);
    } else {
        setValue(lastValue_, 0, 0);
    }
}

// The empty old text makes all characters count as new. After a change of colour alone, comparing
// the text with itself would find nothing to repaint.
void ValueGauge::redrawWhole() { updateText(justify_, font_, x_, y_, colour_, text_, ""); }

TimeValue ValueGauge::timeOfSeconds(double v)
{
    TimeValue time;
    // NaN becomes 0 and the magnitude is held at one day, so the hours stay at 24 or less and
    // leave bit 7 free for the sign.
    double s = std::isnan(v) ? 0.0 : std::min(std::fabs(v), 86400.0);
    const int hours = gu::toInt(s / 3600);
    s -= hours * 3600.0;
    const int minutes = gu::toInt(s / 60);
    s -= minutes * 60.0;
    const int seconds = gu::toInt(s);
    s -= seconds;
    const int hundredths = gu::toInt(s * 100 + 0.05);
    const int thousandths = gu::toInt((s - hundredths / 100.0) * 1000 + 0.5);
    time.hours = static_cast<std::uint8_t>(hours + (v < 0 ? 128 : 0));
    time.minutes = static_cast<std::uint8_t>(minutes);
    time.seconds = static_cast<std::uint8_t>(seconds);
    time.hundredths = static_cast<std::uint8_t>(hundredths);
    time.thousandths = static_cast<std::uint8_t>(thousandths);
    // A duration has no date, and a default record would carry day 1 and month 1.
    time.day = time.month = time.year = 0;
    return time;
}

// The order of the tests matters: the warning input is handled before the kind is looked at, so a
// warning flag is not formatted as a time or a number.
void ValueGauge::setValue(double v, std::uint32_t timeMs, std::int16_t inputId)
{
    if (formatter_.labelType != 0)
        return;
    if (inputId == kWarningInput) {
        // Acts on changes alone. A repeated flag falls through to the return, so it neither
        // repaints nor disturbs the flash phase.
        if (v == 0 && inWarning_) {
            inWarning_ = false;
            colour_ = normalColour_;
        } else if (v != 0 && !inWarning_) {
            inWarning_ = true;
            colour_ = warningColour_;
            // Clears a hidden state left from an earlier warning, so the new one starts visible.
            hidden_ = false;
        } else {
            return;
        }
        // Without a text yet, the new colour is just kept, and the first value is painted in it.
        if (hasText_)
            redrawWhole();
        return;
    }
    if (formatter_.kind == 5) {
        const TimeValue time = timeOfSeconds(v);
        setTime(&time, timeMs, inputId);
        return;
    }
    // lastValue_ starts at 0.0, so without hasText_ a first value of 0 would not be shown. NaN is
    // unequal to itself and gets formatted each time.
    if (hasText_ && v == lastValue_)
        return;
    char old[FormatLabel::kTextSize] = "";
    if (hasText_)
        std::memcpy(old, text_, sizeof old);
    formatter_.formatNumber(text_, v);
    // text_ is already renewed even when the paint is skipped, so the next Show step brings up the
    // newest number.
    if (!hiddenPhase())
        updateText(justify_, font_, x_, y_, colour_, text_, old);
    if (hasThreshold_) {
        // Works on crossings, with lastValue_ still the previous value. At threshold 100, going
        // from 99 to 100 starts the warning, 100 to 105 changes nothing, and 105 to 99.9 ends it.
        // A first value at or above the threshold warns at once.
        if ((!hasText_ || threshold_ > lastValue_) && v >= threshold_) {
            colour_ = warningColour_;
            inWarning_ = true;
            hidden_ = false;
            redrawWhole();
        } else if (threshold_ <= lastValue_ && v < threshold_) {
            colour_ = normalColour_;
            inWarning_ = false;
            redrawWhole();
        }
    }
    hasText_ = true;
    // Must stay behind the threshold test, which would otherwise compare the value with itself and
    // see no crossing.
    lastValue_ = v;
}

void ValueGauge::setTime(const TimeValue* time, std::uint32_t, std::int16_t)
{
    if (formatter_.labelType != 0 || !time)
        return;
    if (hasText_ && time->minutes == lastTime_.minutes && time->hours == lastTime_.hours
        && time->hundredths == lastTime_.hundredths && time->seconds == lastTime_.seconds
        && time->thousandths == lastTime_.thousandths)
        return;
    char old[FormatLabel::kTextSize] = "";
    if (hasText_)
        std::memcpy(old, text_, sizeof old);
    // The formatter clears the sign bit of the record it is given.
    TimeValue shown = *time;
    formatter_.formatTime(text_, shown);
    if (!hiddenPhase())
        updateText(justify_, font_, x_, y_, colour_, text_, old);
    // lastTime_ moves on only with the visible text. If the format shows just minutes, 12:30:01
    // stays stored while 12:30:02 gives the same text, and replaying it later yields that text
    // again.
    const bool sameText = hasText_ && std::strncmp(text_, old, FormatLabel::kTextSize) == 0;
    hasText_ = true;
    if (!sameText)
        lastTime_ = *time;
}

void ValueGauge::redrawArea(
    std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom, std::uint32_t background)
{
    if (!strictlyInside(anchorX_, left, right) || !strictlyInside(anchorY_, top, bottom))
        return;
    // While the text is hidden, colour_ holds the old background. Once backColour_ changes below,
    // the next Hide step sees the difference and paints in the new one.
    if (hasText_ && !hiddenPhase())
        redrawWhole();
    backColour_ = background;
}

void ValueGauge::tick(std::uint32_t now)
{
    // A number or a time shows from the first tick after its screen is drawn, as the design shows
    // it, not only once a value arrives (at the draw it would go into the saved background).
    if (drawn_ && !hasText_ && formatter_.labelType == 0 && formatter_.kind != 6)
        showLastValue();
    if (flashAll_ && inWarning_) {
        switch (flashStep(now, phaseStart_)) {
        case Flash::Hide:
            hidden_ = true;
            // Limits the painting to the first Hide tick of a phase; later ones find the colours
            // equal.
            if (colour_ != backColour_) {
                colour_ = backColour_;
                if (hasText_)
                    updateText(justify_, font_, x_, y_, colour_, "", text_);
            }
            break;
        case Flash::Show:
            hidden_ = false;
            if (colour_ != warningColour_) {
                colour_ = warningColour_;
                if (hasText_)
                    redrawWhole();
            }
            phaseStart_ = wholeSecond(now);
            break;
        case Flash::None:
            break;
        }
    }
    if (formatter_.kind != 6)
        return;
    ++frameCount_;
    // For kind 6, phaseStart_ marks the start of the counting window. Waiting for more than 1000
    // ms also rules out a division by zero.
    const std::uint32_t elapsed = now - phaseStart_;
    if (elapsed <= 1000)
        return;
    char old[FormatLabel::kTextSize] = "";
    if (hasText_)
        std::memcpy(old, text_, sizeof old);
    // 61 ticks in 1016 ms give 61000 / 1016, shown as 60. The 64-bit product avoids an overflow
    // for counts above 4294967.
    const std::uint32_t rate = static_cast<std::uint32_t>(std::uint64_t(frameCount_) * 1000 / elapsed);
    formatter_.formatNumber(text_, static_cast<double>(rate));
    updateText(justify_, font_, x_, y_, colour_, text_, old);
    hasText_ = true;
    phaseStart_ = now;
    frameCount_ = 0;
}

// TextGauge

TextGauge::TextGauge(std::int16_t screen, std::int16_t typeCode, std::uint32_t screenColour)
    : Gauge(screen, typeCode)
    , backColour_(screenColour)
{
}

int TextGauge::setProperty(std::uint16_t id, const void* value)
{
    switch (id) {
    case VID_TEXT_COLOUR:
        normalColour_ = colour_ = gu::colour(value);
        break;
    case VID_POSX:
        x_ = gu::u16(value);
        break;
    case VID_POSY:
        y_ = gu::u16(value);
        break;
    case VID_VARSTR:
        std::memset(text_, 0, sizeof text_);
        // Copies at most 63 characters into the cleared 64-byte buffer, so the last byte stays
        // zero and longer texts are cut.
        std::strncpy(text_, gu::text(value), kTextSize - 1);
        break;
    case VID_FONT_SIZE:
        fontSize_ = gu::u16(value);
        break;
    case VID_DIRECTION:
        style_ = gu::u8(value);
        break;
    case VID_FONT_ADDR:
        font_ = gu::fontAt(gu::u32(value));
        break;
    case VID_WARNING_COLOUR:
        warningColour_ = gu::colour(value);
        break;
    case VID_FLASH_ALL:
        flashAll_ = gu::u8(value) != 0;
        break;
    default:
        break;
    }
    return 0;
}

// Paints the whole text in colour_, with no comparison to an old one, since the text does not
// change with values.
void TextGauge::drawStyled() { drawStyledText(style_, 0, font_, x_, y_, text_, colour_); }

void TextGauge::draw()
{
    anchorY_ = static_cast<std::int16_t>(y_ + fontLineHeight(font_) / 2);
    drawStyled();
}

void TextGauge::redrawArea(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom, std::uint32_t)
{
    // Tests x_ itself rather than a shifted anchor. The new background is not taken over, so
    // hiding goes on using the colour given to the constructor.
    if (strictlyInside(x_, left, right) && strictlyInside(anchorY_, top, bottom) && !(inWarning_ && hidden_))
        drawStyled();
}

void TextGauge::setValue(double v, std::uint32_t, std::int16_t inputId)
{
    // The text is fixed, so values from other inputs have no effect.
    if (inputId != kWarningInput)
        return;
    if (v == 0 && inWarning_) {
        colour_ = normalColour_;
        inWarning_ = false;
        drawStyled();
    } else if (v != 0 && !inWarning_) {
        colour_ = warningColour_;
        inWarning_ = true;
        hidden_ = false;
        drawStyled();
    }
}

void TextGauge::tick(std::uint32_t now)
{
    if (!flashAll_ || !inWarning_)
        return;
    switch (flashStep(now, phaseStart_)) {
    case Flash::Hide:
        hidden_ = true;
        // Hiding means drawing the same text in the background colour, once per phase.
        if (colour_ != backColour_) {
            colour_ = backColour_;
            // The characters are painted over where the style drew them: the background layer holds
            // the text itself, as it was drawn when the screen loaded.
            drawStyled();
        }
        break;
    case Flash::Show:
        hidden_ = false;
        if (colour_ != warningColour_) {
            colour_ = warningColour_;
            drawStyled();
        }
        phaseStart_ = wholeSecond(now);
        break;
    case Flash::None:
        break;
    }
}

// ECUTextGauge

ECUTextGauge::ECUTextGauge(std::int16_t screen, std::int16_t typeCode, std::uint32_t screenColour)
    : Gauge(screen, typeCode)
    , backColour_(screenColour)
{
}

int ECUTextGauge::setProperty(std::uint16_t id, const void* value)
{
    switch (id) {
    case VID_TEXT_COLOUR:
        normalColour_ = colour_ = gu::colour(value);
        break;
    case VID_BK_COLOUR:
        backColour_ = gu::colour(value);
        break;
    case VID_POSX: {
        const std::int16_t x = gu::i16(value);
        // Read as signed so that a negative position is recognised. A value outside 0 to the
        // display size, both ends included, is dropped and the previous one stays.
        if (x >= 0 && x <= kDisplayWidth)
            x_ = x;
        break;
    }
    case VID_POSY: {
        const std::int16_t y = gu::i16(value);
        if (y >= 0 && y <= kDisplayHeight)
            y_ = y;
        break;
    }
    case VID_FONT_SIZE:
        fontSize_ = gu::u16(value);
        break;
    case VID_JUSTIFY:
        justify_ = gu::u8(value);
        break;
    case VID_FONT_ADDR:
        font_ = gu::fontAt(gu::u32(value));
        break;
    case VID_WARNING_COLOUR:
        warningColour_ = gu::colour(value);
        break;
    case VID_FLASH_ALL:
        flashAll_ = gu::u8(value) != 0;
        break;
    default:
        break;
    }
    return 0;
}

void ECUTextGauge::setAnchor()
{
    anchorY_ = static_cast<std::int16_t>(y_ + fontLineHeight(font_) / 2);
    anchorX_ = anchorXOf(x_, justify_, font_);
}

void ECUTextGauge::redrawWhole() { updateText(justify_, font_, x_, y_, colour_, text_, ""); }

void ECUTextGauge::draw()
{
    setAnchor();
    // Paints the previous text over in the background colour and forgets it, so the next setData()
    // paints even an identical text.
    if (hasText_) {
        drawText(justify_, font_, x_, y_, text_, backColour_);
        hasText_ = false;
    }
    drawn_ = true;
}

void ECUTextGauge::setData(const void* data, std::uint32_t)
{
    if (!drawn_ || !data)
        return;
    char next[kMaxText + 1] = {};
    // Copies at most 47 characters into 48 zeroed bytes, which leaves the terminator in place for
    // strcmp.
    std::strncpy(next, static_cast<const char*>(data), kMaxText);
    if (hasText_ && std::strcmp(next, text_) == 0)
        return;
    char old[kMaxText + 1] = "";
    if (hasText_)
        std::memcpy(old, text_, sizeof old);
    hasText_ = true;
    // Runs after the old text was saved for the partial update, and in the hidden phase too, so
    // the Show step paints the latest text.
    std::memcpy(text_, next, sizeof text_);
    if (!hiddenPhase())
        updateText(justify_, font_, x_, y_, colour_, text_, old);
}

void ECUTextGauge::setValue(double v, std::uint32_t, std::int16_t inputId)
{
    // The text itself comes through setData(); here only the warning flag matters.
    if (inputId != kWarningInput)
        return;
    if (v == 0 && inWarning_) {
        inWarning_ = false;
        colour_ = normalColour_;
    } else if (v != 0 && !inWarning_) {
        inWarning_ = true;
        colour_ = warningColour_;
        hidden_ = false;
    } else {
        return;
    }
    if (hasText_)
        redrawWhole();
}

void ECUTextGauge::redrawArea(
    std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom, std::uint32_t background)
{
    if (!strictlyInside(anchorX_, left, right) || !strictlyInside(anchorY_, top, bottom))
        return;
    if (hasText_ && !hiddenPhase())
        redrawWhole();
    backColour_ = background;
}

void ECUTextGauge::tick(std::uint32_t now)
{
    if (!flashAll_ || !inWarning_)
        return;
    switch (flashStep(now, phaseStart_)) {
    case Flash::Hide:
        hidden_ = true;
        if (colour_ != backColour_) {
            colour_ = backColour_;
            // Clears the characters on screen but leaves text_ and hasText_ as they are, so
            // redrawWhole() can bring the text back.
            if (hasText_)
                updateText(justify_, font_, x_, y_, colour_, "", text_);
        }
        break;
    case Flash::Show:
        hidden_ = false;
        if (colour_ != warningColour_) {
            colour_ = warningColour_;
            if (hasText_)
                redrawWhole();
        }
        phaseStart_ = wholeSecond(now);
        break;
    case Flash::None:
        break;
    }
}

} // namespace displaysim
