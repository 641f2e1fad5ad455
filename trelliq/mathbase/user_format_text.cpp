// Parsing user display format texts and formatting values with them; the user formatter.
#include "trelliq/mathbase/user_format_text.h"

#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>

#include "trelliq/mathbase/formatter.h"
#include "vork/base/format.h"

namespace zdm {

namespace {

/// printf into a string of any length (the length is asked for first).
std::string printText(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The measuring call uses up the list it is given, so it gets a copy and args stays fresh for
    // the real print.
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out;
    if (n > 0) {
        // One byte more than the text is needed, because vsnprintf also writes a terminating zero;
        // the second resize cuts it off again. An empty or failed print skips this and gives an
        // empty string.
        out.resize(std::size_t(n) + 1);
        std::vsnprintf(out.data(), out.size(), format, args);
        out.resize(std::size_t(n));
    }
    va_end(args);
    return out;
}

/// printText into the given string, replacing its content.
void printInto(std::string& out, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // The old content is overwritten here, before the second print reads the arguments, so no
    // argument may point into out. A failed print, where n is negative, leaves out empty.
    out.assign(std::size_t(n > 0 ? n : 0) + 1, '\0');
    if (n > 0)
        std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(std::size_t(n > 0 ? n : 0));
    va_end(args);
}

// Floating values lose their fraction, so 2.9 becomes 2; the rounding digits of a format are
// applied later, in formatNumber.
std::int64_t asInteger(const vork::Number& value)
{
    if (value.isFloating())
        return vork::truncateToInt64(value.toDouble());
    return value.toInt64();
}

// The order is tied to labelOf: its result minus one is the index here, and format checks against
// the count of 11. A new label needs a change in all three places.
const char* const kLabels[] = { "Version x.xx", "Serial number 25xxx", "Logging status", "CANDrv x.xx",
    "Network 255.255.255.255", "FRAM OK", "Used: 0 Hrs", "Reset Count: XXXXXX", "Current File Name", "fps:20",
    "CPU: 132, BUS: 396 MHz" };

const char* const kMonths[]
    = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };

// Gives the 1-based place of a label in kLabels, ignoring case, or 0 for a letter without one. 'D'
// gives 4, which is kLabels[3], "CANDrv x.xx".
int labelOf(char c)
{
    switch (std::toupper(static_cast<unsigned char>(c))) {
    case 'V':
        return 1;
    case 'S':
        return 2;
    case 'L':
        return 3;
    case 'D':
        return 4;
    case 'N':
        return 5;
    case 'F':
        return 6;
    case 'U':
        return 7;
    case 'R':
        return 8;
    case 'C':
        return 9;
    case 'A':
        return 10;
    case 'P':
        return 11;
    default:
        return 0;
    }
}

// These texts are handed to vork::translate before %0 is filled in, so the placeholder has to
// survive in each translation.
const char* const kUnexpected = "Unexpected character '%0'";
const char* const kOnlyAtStart = "'%0' may only be placed at the start of the format text";
const char* const kRoundingTwice = "Rounding mode already specified before '%0'";
const char* const kPointTwice = "'%0': floating point already specified earlier in the format text";

} // namespace

// Fields set before a failing character keep their values, which does no harm because format looks
// at parsed_ before any of them.
UserFormatText::UserFormatText(const std::string& utf8)
{
    parsed_ = parse(utf8);
}

// Builds the message in two layers: the character goes into the detail text, then the detail goes
// into the column text. The column counts bytes from 1, and the result is false so that parse can
// return the call directly.
bool UserFormatText::fail(std::size_t column, const char* message, char c)
{
    const vork::String detail
        = vork::FormatArgs(vork::translate(message))
              .arg(vork::String(std::wstring(1, wchar_t(static_cast<unsigned char>(c)))));
    errorText_ = vork::FormatArgs(vork::translate("Error at column %0: %1."))
                     .argNumber((unsigned long long)(column + 1))
                     .arg(detail);
    return false;
}

// Reads the text once from left to right. Digit places build up scale_, the number of smallest
// shown units in 1: "#.##" ends with 100, "##5" with 0.2. Clock and date letters collect flags and
// switch the kind, after which the digit fields no longer matter.
bool UserFormatText::parse(const std::string& text)
{
    bool labelMode = false;
    int fCount = 0;
    for (std::size_t column = 0; column < text.size(); ++column) {
        const char c = text[column];
        const char upper = char(std::toupper(static_cast<unsigned char>(c)));
        // This has to come before the switches, where S or F would count as seconds or a fraction.
        // After a leading V the first letter with a label ends the parse, so "VN" gives label 5
        // and the rest of the text is not looked at.
        if (labelMode && std::isalpha(static_cast<unsigned char>(c)) && labelOf(c) != 0) {
            label_ = std::uint8_t(labelOf(c));
            return true;
        }
        switch (c) {
        case '#':
        case '9':
            if (!pointSeen_) {
                ++integerDigits_;
                if (c == '#') {
                    // An optional digit widens the zero padding only after a '9' has started it:
                    // "#9#" has width 2 and shows 7 as "07", while "###" has width 0 and shows
                    // "7".
                    ++optionalDigits_;
                    if (zeroPaddedWidth_ != 0)
                        ++zeroPaddedWidth_;
                } else {
                    ++zeroPaddedWidth_;
                }
                // Integer places after the rounding digit make the step coarser: in "#5#" the
                // scale goes from 0.2 to 0.02, a step of 50.
                if (roundingSpecified_)
                    scale_ *= 0.1;
            } else {
                if (roundingSpecified_)
                    return fail(column, kRoundingTwice, c);
                ++fractionDigits_;
                scale_ *= 10;
            }
            continue;
        case '0':
            if (roundingSpecified_)
                return fail(column, kRoundingTwice, c);
            if (pointSeen_)
                return fail(column, kPointTwice, c);
            roundingSpecified_ = true;
            ++integerDigits_;
            if (zeroPaddedWidth_ != 0)
                ++zeroPaddedWidth_;
            scale_ *= 0.1;
            continue;
        case '5':
            if (roundingSpecified_)
                return fail(column, kRoundingTwice, c);
            roundingSpecified_ = true;
            if (!pointSeen_) {
                ++integerDigits_;
                if (zeroPaddedWidth_ != 0)
                    ++zeroPaddedWidth_;
                scale_ *= 0.2;
            } else {
                ++fractionDigits_;
                scale_ *= 2;
                fractionMultiplier_ *= 5;
            }
            continue;
        case '.':
            if (pointSeen_)
                return fail(column, kPointTwice, c);
            if (roundingSpecified_)
                return fail(column, kRoundingTwice, c);
            pointSeen_ = true;
            continue;
        case '-':
            if (column != 0)
                return fail(column, kOnlyAtStart, c);
            // With this set, formatNumber puts "+" before zero and positive values; negative ones
            // get "-" either way.
            plusSign_ = true;
            continue;
        // The hour letter is the one place where case counts, so both forms are handled before the
        // switch on the upper-case letter. Each also turns the minutes on.
        case 'H':
            dateTimeFlags_ |= Hours24 | Minutes;
            kind_ = KindDateTime;
            continue;
        case 'h':
            dateTimeFlags_ |= Hours12 | Minutes;
            kind_ = KindDateTime;
            continue;
        default:
            break;
        }
        switch (upper) {
        case 'X':
        case 'B':
            if (column != 0)
                return fail(column, kOnlyAtStart, c);
            // The base letter settles the whole format, so parsing stops here and later characters
            // are not checked.
            kind_ = upper == 'X' ? KindHex : KindBinary;
            return true;
        case 'V':
            if (column == 0)
                labelMode = true;
            continue;
        case 'M':
            dateTimeFlags_ |= Minutes;
            kind_ = KindDateTime;
            continue;
        case 'S':
            dateTimeFlags_ |= Seconds;
            kind_ = KindDateTime;
            continue;
        case 'F':
            kind_ = KindDateTime;
            // Repeated letters add finer places: the first F shows tenths, the second hundredths,
            // and from the third on the further digit.
            dateTimeFlags_ |= fCount == 0 ? Tenths : fCount == 1 ? Hundredths : FurtherFraction;
            ++fCount;
            continue;
        case 'Y':
            dateTimeFlags_ |= NumericDate;
            kind_ = KindDateTime;
            continue;
        case 'Z':
            dateTimeFlags_ |= NamedDate;
            kind_ = KindDateTime;
            continue;
        default:
            return fail(column, kUnexpected, c);
        }
    }
    return true;
}

std::string formatGeneral(double value)
{
    return printText("%.7g", value);
}

void formatPaddedInteger(std::string& out, const char* sign, std::int32_t digits, std::int64_t magnitude)
{
    // The sign is printed apart from the number, so it does not use up padding: "-" with 3 digits
    // and magnitude 7 gives "-007".
    printInto(out, "%s%0*lld", sign, digits, static_cast<long long>(magnitude));
}

void formatPaddedFixed(std::string& out, const char* sign, std::int32_t integerDigits,
    std::int32_t integerPart, std::int32_t fractionDigits, std::int32_t fraction)
{
    printInto(out, "%s%0*d.%0*d", sign, integerDigits, integerPart, fractionDigits, fraction);
}

std::string formatDatePart(const char* separator, std::int32_t day, const char* month, std::int32_t year)
{
    return printText("%s%02d %s %02d", separator, day, month, year);
}

std::string UserFormatText::format(const vork::Number& value) const
{
    if (!parsed_)
        return formatGeneral(value.toDouble());
    // A label replaces the value altogether, whatever the kind says, so it is tested before the
    // kind.
    if (label_ != 0)
        return label_ <= 11 ? kLabels[label_ - 1] : "Bad label format";
    switch (kind_) {
    case KindNumber:
        return formatNumber(value);
    case KindHex:
        return formatHex(value);
    case KindBinary:
        return formatBinary(value);
    case KindDateTime:
        return formatDateTime(value);
    default:
        return std::string();
    }
}

std::string UserFormatText::formatNumber(const vork::Number& value) const
{
    // The sign comes from the value before rounding, and both paths below work on the magnitude.
    const char* sign = value.toDouble() < 0 ? "-" : plusSign_ ? "+" : "";
    if (value.isFloating() && !roundingSpecified_) {
        const double x = std::fabs(value.toDouble());
        // Values and scales beyond the 32-bit range are cut to its end.
        constexpr std::int64_t kMost = std::numeric_limits<std::int32_t>::max();
        // The value is turned into a whole number of smallest units, rounded half up, and then
        // split. With "#.##" and 3.14159 the scale is 100, d is 314, and the parts are 3 and 14,
        // giving "3.14".
        const auto d = static_cast<std::int32_t>(std::min(vork::truncateToInt64(scale_ * x + 0.5), kMost));
        const auto unit = static_cast<std::int32_t>(std::min(vork::truncateToInt64(scale_), kMost));
        const auto integerPart = static_cast<std::int32_t>(d / scale_);
        const auto fraction = (d % unit) * fractionMultiplier_;
        std::string out;
        formatPaddedFixed(out, sign, zeroPaddedWidth_, integerPart, fractionDigits_, fraction);
        return out;
    }
    const std::int64_t v = asInteger(value);
    // The step is the value of the last kept place, 5 for "##5" and 10 for "##0". The ceiling
    // lifts quotients that fall just short of a whole number, and keeps the step at 1 for formats
    // with a fraction.
    const auto step = vork::truncateToInt64(std::ceil(1.0 / scale_));
    // Negating in unsigned arithmetic also works for the lowest 64-bit integer, whose magnitude
    // has no signed form.
    const std::uint64_t magnitude = v < 0 ? std::uint64_t(0) - std::uint64_t(v) : std::uint64_t(v);
    // Adds half a step and then drops the remainder, which rounds to the nearest multiple. With
    // step 5, 1238 becomes 1240 and 1240 is kept, while 1237 becomes 1239 and drops to 1235.
    auto r = vork::truncateToInt64(double(magnitude) + double(step) * 0.5);
    if (step > 0)
        r -= r % step;
    std::string out;
    formatPaddedInteger(out, sign, zeroPaddedWidth_, r);
    return out;
}

std::string UserFormatText::formatHex(const vork::Number& value) const
{
    std::uint64_t bits;
    if (value.isFloating())
        bits = vork::truncateToWord64(value.toDouble());
    else
        bits = value.payload();
    return printText("0x%llx", static_cast<unsigned long long>(bits));
}

// Writes the highest bit first with leading zeros to the full width of the value's type, so a
// one-byte 5 gives "00000101". Floating values are cut to an integer first but keep the width of
// their own type.
std::string UserFormatText::formatBinary(const vork::Number& value) const
{
    const std::uint64_t bits = static_cast<std::uint64_t>(asInteger(value));
    const int width = int(vork::Number::widthOf(value.type()));
    std::string out;
    for (int bit = 8 * width - 1; bit >= 0; --bit)
        out += ((bits >> bit) & 1) ? '1' : '0';
    return out;
}

// The payload is read as eight one-byte fields, lowest byte first, in the order of the variables
// below. A payload of 0x0E05 is hour 14, minute 5, which the format "H" shows as "14: 5" because
// %2d pads with a blank.
std::string UserFormatText::formatDateTime(const vork::Number& value) const
{
    const std::uint64_t p = value.payload();
    auto byteAt = [p](int i) { return int((p >> (8 * i)) & 0xFF); };
    const int minutes = byteAt(0);
    const int hours = byteAt(1);
    const int hundredths = byteAt(2);
    const int seconds = byteAt(3);
    const int day = byteAt(4);
    const int month = byteAt(5);
    const int year = byteAt(6);
    const int further = byteAt(7);
    const std::uint32_t f = dateTimeFlags_;
    std::string out;
    if (f & Hours24)
        out += printText("%2d:", hours);
    else if (f & Hours12)
        out += printText("%2d:", hours > 12 ? hours - 12 : hours == 0 ? 12 : hours);
    // Separators depend on the neighbouring part: the colon needs both minutes and seconds, and
    // the point needs both seconds and tenths, so a part shown alone has none.
    if (f & Minutes) {
        out += printText("%2d", minutes);
        if (f & Seconds)
            out += ":";
    }
    if (f & Seconds) {
        out += printText("%2d", seconds);
        if (f & Tenths)
            out += ".";
    }
    if (f & Tenths)
        out += printText("%d", hundredths / 10);
    if (f & Hundredths)
        out += printText("%d", hundredths % 10);
    if (f & FurtherFraction)
        out += printText("%d", further);
    // The mask covers the flags from Hours24 to Hundredths, so a date gets a leading blank after a
    // clock time and none when it stands alone.
    const char* prefix = (f & 0x3F) ? " " : "";
    if (f & NumericDate)
        out += printText("%s%02d-%02d-%02d", prefix, day, month, year);
    // The range check keeps a month byte of 0 or above 12 from indexing outside kMonths.
    if (f & NamedDate)
        out += formatDatePart(prefix, day, month >= 1 && month <= 12 ? kMonths[month - 1] : "???", year);
    return out;
}

UserFormatter::UserFormatter(const vork::String& formatText)
    : text_(vork::toUtf8(formatText))
{
}

vork::String UserFormatter::format(const vork::Number& value) const
{
    const std::string utf8 = text_.format(value);
    return vork::String::fromUtf8(utf8.data(), utf8.size());
}

} // namespace zdm
