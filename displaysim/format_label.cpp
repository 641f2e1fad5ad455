// FormatLabel: parsing display formats and formatting numbers, times and system information lines.
#include "displaysim/format_label.h"

#include "displaysim/plugin.h"
#include "displaysim/screen_mgr.h"
#include "displaysim/singletons.h"
#include "displaysim/store.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace displaysim {

namespace {

// Compiles a short format string into a few numbers and flags, then uses them to write texts of at
// most 29 characters. parse fills the fields, and formatNumber and formatTime only read them, so
// one label can format many values. A number format becomes a scale, the count of steps per unit:
// the value is multiplied, rounded to whole steps and split again into integer and fraction. A
// time format becomes a set of flags, whose fields come out in a fixed order whatever their order
// in the format.
constexpr const char* kMonths[12]
    = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };

// Largest magnitude a formatted integer part may reach.
constexpr double kIntegerLimit = 9.0e18;

// Cuts the text to 29 characters and always terminates it. The destination must have room for
// kTextSize characters, as its real size is not known here.
void put(char* destination, const std::string& text)
{
    const std::size_t n = std::min(text.size(), FormatLabel::kTextSize - 1);
    std::memcpy(destination, text.data(), n);
    destination[n] = 0;
}

// The arguments go straight to snprintf, so each must have exactly the type its conversion
// expects; that is why callers cast to int and pass C strings. Longer results are cut to 29
// characters.
template <class... A>
std::string printed(const char* format, A... args)
{
    char buffer[FormatLabel::kTextSize];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

} // namespace

FormatLabel::FormatLabel(const char* format)
{
    labelType = 0;
    parse(format);
}

// Resets every field first, so a label can be parsed again. A rejected format keeps what was set
// before the offending character, and the constructor does not pass the result on. Characters
// without a meaning here, such as the colon, are skipped.
bool FormatLabel::parse(const char* format)
{
    kind = 1;
    scale = 1.0;
    afterPoint = false;
    showPlus = false;
    intWidth = 0;
    fracDigits = 0;
    fiveFactor = 1;
    digitCount = 0;
    timeFlags = 0;
    labelType = 0;
    // A null format is accepted and leaves the plain number defaults.
    if (!format)
        return true;
    bool vFlag = false;
    bool five = false;
    for (std::size_t i = 0; format[i]; ++i) {
        const char c = format[i];
        const bool first = i == 0;
        // A leading V only arms the letters that follow. V alone leaves labelType at 0 and so
        // formats an ordinary number.
        if (first && (c == 'V' || c == 'v')) {
            vFlag = true;
            continue;
        }
        switch (c) {
        case '-':
            if (!first)
                return false;
            showPlus = true;
            break;
        case '#':
        case '9':
            if (afterPoint) {
                if (five)
                    return false;
                scale *= 10.0;
                ++fracDigits;
            } else {
                ++digitCount;
                // Zero padding starts at the first 9 and counts each place after it: #99 gives
                // width 2, so 7 reads 07, while ### gives width 0 and no padding.
                if (c == '9' || intWidth != 0)
                    ++intWidth;
                // Places after a 5 are coarser still: 5# gives 0.2 * 0.1 = 0.02 steps per unit, so
                // numbers move in fifties.
                if (five)
                    scale *= 0.1;
            }
            break;
        case '5':
            if (five)
                return false;
            five = true;
            if (afterPoint) {
                // A 5 as the last decimal means steps of five in that place. #.#5 gives scale 10 *
                // 2 = 20 and fiveFactor 5, which turns the remaining steps back into digits.
                scale *= 2.0;
                ++fracDigits;
                fiveFactor = static_cast<std::uint16_t>(fiveFactor * 5);
            } else {
                ++digitCount;
                if (intWidth != 0)
                    ++intWidth;
                // Rounds to fives: ##5 has scale 0.2, so 123 becomes 24.6, rounds to 25 steps and
                // reads 125.
                scale *= 0.2;
            }
            break;
        case '0':
            if (afterPoint || five)
                return false;
            ++digitCount;
            scale *= 0.1;
            if (intWidth != 0)
                ++intWidth;
            break;
        case '.':
            if (afterPoint || five)
                return false;
            afterPoint = true;
            break;
        case 'H':
            kind = 5;
            timeFlags |= TimeHours | TimeMinutes;
            break;
        case 'h':
            kind = 5;
            timeFlags |= TimeHours12 | TimeMinutes;
            break;
        case 'M':
            kind = 5;
            // After an hour field M means the minutes within the hour; without one it means the
            // whole duration in minutes. At 1:02:03, M:ss reads 62:03.
            timeFlags |= (timeFlags & (TimeHours | TimeHours12)) ? TimeMinutes : TimeTotalMinutes;
            break;
        case 'm':
            kind = 5;
            timeFlags |= TimeMinutes;
            break;
        case 'S':
        case 's':
            if (vFlag) {
                labelType = 2;
                return true;
            }
            kind = 5;
            // Lower-case s is always the second within the minute. Upper-case S is so only once a
            // minute field is set; SS alone at 1:02:03 gives 3723.
            if (c == 's' || (timeFlags & TimeMinutes))
                timeFlags |= TimeSeconds;
            else
                timeFlags |= TimeTotalSeconds;
            break;
        case 'F':
        case 'f':
            if (vFlag) {
                labelType = 6;
                return true;
            }
            kind = 5;
            // Each further F adds one digit: tenths, then hundredths, then thousandths.
            if (!(timeFlags & TimeTenths))
                timeFlags |= TimeTenths;
            else if (!(timeFlags & TimeHundredths))
                timeFlags |= TimeHundredths;
            else
                timeFlags |= TimeThousandths;
            break;
        case 'Y':
        case 'y':
            kind = 5;
            timeFlags |= TimeDate;
            break;
        case 'Z':
        case 'z':
            kind = 5;
            timeFlags |= TimeDateMonthName;
            break;
        case 'V':
        case 'v':
            if (vFlag) {
                labelType = c == 'v' ? 1 : 12;
                return true;
            }
            break;
        case 'X':
        case 'x':
            if (vFlag) {
                labelType = 13;
                return true;
            }
            if (first) {
                kind = c == 'X' ? 3 : 2;
                return true;
            }
            return false;
        case 'B':
        case 'b':
            if (first) {
                kind = 4;
                return true;
            }
            return false;
        case 'A':
        case 'a':
            if (!vFlag)
                return false;
            // Kind 6 comes together with label type 10, and formatNumber looks at the label type
            // first, so the value is written as a frame rate.
            kind = 6;
            labelType = 10;
            return true;
        case 'L':
        case 'l':
        case 'C':
        case 'c':
        case 'D':
        case 'd':
        case 'N':
        case 'n':
        case 'R':
        case 'r':
        case 'U':
        case 'u':
        case 'W':
        case 'w': {
            if (!vFlag)
                return false;
            switch (c | 0x20) {
            case 'l':
                labelType = 3;
                break;
            case 'c':
                labelType = 9;
                break;
            case 'd':
                labelType = 4;
                break;
            case 'n':
                labelType = 5;
                break;
            case 'r':
                labelType = 8;
                break;
            case 'u':
                labelType = 7;
                break;
            default:
                labelType = 11;
                break;
            }
            return true;
        }
        default:
            break;
        }
    }
    return true;
}

void FormatLabel::formatNumber(char* destination, double value) const
{
    if (!destination)
        return;
    if (labelType != 0) {
        const ScreenMgr* screens = fw().screenMgr.get();
        switch (labelType) {
        case 1:
            put(destination, printed("Version: %s", kFirmwareVersion));
            return;
        case 2:
            put(destination, printed("Serial number: %d", static_cast<int>(readSerialNumber())));
            return;
        case 3:
            put(destination, simulatedInputs().loggingSupported ? "Logging supported" : "Logging not supported");
            return;
        case 4:
            put(destination, "Integrated CAN");
            return;
        case 5:
            put(destination, "No Ethernet");
            return;
        case 6:
            put(destination, framLayout().stride == 672 ? "FRAM 16Kb" : "FRAM 256Kb");
            return;
        case 7:
            put(destination, printed("Used: %d hrs", static_cast<int>(framReadU32(FramUsageMinutes) / 60)));
            return;
        case 8:
            put(destination, printed("Reset Count: %d", static_cast<int>(framReadU32(FramResetCount))));
            return;
        case 9:
            put(destination, printed("%.23s", screens ? screens->fileName().c_str() : ""));
            return;
        case 10:
            put(destination, printed("fps:%0.0f", value));
            return;
        case 11:
            put(destination, "Boot version: -- --");
            return;
        case 12:
            put(destination, printed("%s", kFirmwareVersion));
            return;
        case 13: {
            // The top byte of the label is a letter and its low ten bits a number: setup 3 with
            // label 0x41000007 reads 3A007. Without a screen manager the letter is a zero
            // character, which ends the text after the first 0.
            const std::uint32_t label = screens ? screens->setupVersionLabel() : 0;
            put(destination,
                printed("%d%c%03d", static_cast<int>(screens ? screens->setupVersionNumber() : 0),
                    static_cast<char>(label >> 24), static_cast<int>(label & 0x3FF)));
            return;
        }
        default:
            put(destination, "Bad version label type");
            return;
        }
    }
    switch (kind) {
    case 1: {
        // Tested before the divisions by scale below. Eight zeros as a format give about 1e-8 and
        // end here for any value.
        if (std::fabs(scale) < 1e-7) {
            put(destination, scale < 0 ? "-inf" : "+inf");
            return;
        }
        // Works on the magnitude, with the sign added later, so halves round away from zero: -2.5
        // in ### becomes 3.0 and reads -3.
        const double d = scale * std::fabs(value) + 0.5;
        // Must precede the infinity test, because isfinite is false for NaN too.
        if (std::isnan(d)) {
            put(destination, "NaN");
            return;
        }
        const char* sign = value < 0 ? "-" : showPlus ? "+" : "";
        // Values too large for the integer part read as infinite.
        if (!std::isfinite(d) || d > kIntegerLimit || std::trunc(d) / scale > kIntegerLimit) {
            put(destination, value < 0 ? "-inf" : "+inf");
            return;
        }
        // At most 28 digits of padding, so that a sign, the digits and the terminator fill the 30
        // characters exactly.
        const int width = std::min<int>(intWidth, 28);
        if (!afterPoint) {
            // Dividing by a scale such as 0.1 can land just under a whole number; the small
            // addition keeps 12 / 0.1 from being cut to 119.
            const auto n = static_cast<long>(std::trunc(std::trunc(d) / scale + 0.00001));
            put(destination, printed("%s%0*ld", sign, width, n));
            return;
        }
        // The value in whole steps. For 12.5 in ###.##, d is 1250.5 and e is 1250; whole becomes
        // 12, and the fraction 1250 % 100 = 50, giving 12.50. In #.5, 1.3 becomes 3 steps, and 3 %
        // 2 = 1 step times 5 gives 1.5.
        const auto e = static_cast<long long>(d);
        const auto whole = static_cast<long long>(std::trunc(e / scale + 0.00001));
        const auto divisor = static_cast<long long>(std::trunc(scale));
        // A scale below 1 truncates to 0, as in the format 0. with its point, and a remainder by
        // zero must not be taken.
        const long long fraction = divisor != 0 ? (e % divisor) * fiveFactor : 0;
        put(destination,
            printed("%s%0*lld.%0*lld", sign, width, whole, std::min<int>(fracDigits, 28), fraction));
        return;
    }
    case 2:
    case 3: {
        // NaN counts as 0, and the range spans signed and unsigned 32-bit numbers, so the
        // conversion below is defined.
        const double clamped = std::isnan(value) ? 0.0 : std::fmax(std::fmin(value, 4294967295.0), -2147483648.0);
        // Going through 64 bits wraps negative numbers to two's complement: -1 becomes 0xFFFFFFFF.
        // A direct conversion of a negative double to unsigned would be undefined.
        const auto bits = static_cast<std::uint32_t>(static_cast<std::int64_t>(clamped));
        // Small numbers get four digits, 255 as 0x00ff. Larger ones print as two halves: 74565 is
        // 1 and 0x2345, giving 0x00012345.
        if (value < 0x10000)
            put(destination, printed(kind == 2 ? "0x%.4x" : "0x%.4X", bits));
        else
            put(destination, printed(kind == 2 ? "0x%.4x%.4x" : "0x%.4X%.4X", bits >> 16, bits & 0xFFFF));
        return;
    }
    case 4:
        put(destination, "BINARY");
        return;
    default:
        return;
    }
}

void FormatLabel::formatTime(char* destination, TimeValue& time) const
{
    if (!destination || kind != 5)
        return;
    std::string text;
    // The top bit of hours is the sign of a duration. It is removed so that the sums below use the
    // magnitude; formatting the same TimeValue a second time therefore shows no minus.
    if (time.hours & 0x80) {
        time.hours &= 0x7F;
        text = "-";
    } else if (showPlus) {
        text = "+";
    }
    const int hours = time.hours;
    // The colon can be fixed because parse sets minutes along with either hour flag. On the
    // 12-hour clock 0 reads 12 and 13 reads 1.
    if (timeFlags & TimeHours)
        text += printed("%02d:", hours);
    else if (timeFlags & TimeHours12)
        text += printed("%d:", hours > 12 ? hours - 12 : hours == 0 ? 12 : hours);
    if (timeFlags & TimeMinutes)
        text += printed("%02d%s", time.minutes, (timeFlags & TimeSeconds) ? ":" : "");
    if (timeFlags & TimeTotalMinutes)
        text += printed("%d%s", hours * 60 + time.minutes, (timeFlags & TimeSeconds) ? ":" : "");
    if (timeFlags & TimeSeconds)
        text += printed("%02d%s", time.seconds, (timeFlags & TimeTenths) ? "." : "");
    if (timeFlags & TimeTotalSeconds)
        text += printed(
            "%d%s", hours * 3600 + time.minutes * 60 + time.seconds, (timeFlags & TimeTenths) ? "." : "");
    // One hundredths field supplies two digits: 57 gives 5 here and 7 below. Thousandths have a
    // field of their own.
    if (timeFlags & TimeTenths)
        text += printed("%d", time.hundredths / 10);
    if (timeFlags & TimeHundredths)
        text += printed("%d", time.hundredths % 10);
    if (timeFlags & TimeThousandths)
        text += printed("%d", time.thousandths);
    // The mask covers flags 0x001 to 0x020, so a date on its own starts without a blank.
    const char* separator = (timeFlags & 0x03F) ? " " : "";
    if (timeFlags & TimeDate)
        text += printed("%s%02d-%02d-%02d", separator, time.day, time.month, time.year);
    // Months count from 1; the range check protects the table index.
    if (timeFlags & TimeDateMonthName)
        text += printed("%s%02d %s %02d", separator, time.day,
            time.month >= 1 && time.month <= 12 ? kMonths[time.month - 1] : "???", time.year);
    put(destination, text);
}

} // namespace displaysim
