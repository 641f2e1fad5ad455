// Format text grammar and value output of DisplayFormat.
#include "trelliq/setup/display_format.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "trelliq/setup/setup.h"
#include "setupvocab/vocabulary.h"
#include "vork/base/format.h"
#include "vork/value/number.h"

namespace {

template <class... Args> std::string printed(const char* format, Args... args)
{
    const int length = std::snprintf(nullptr, 0, format, args...);
    if (length <= 0)
        return std::string();
    std::string out(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(out.data(), out.size(), format, args...);
    out.resize(static_cast<std::size_t>(length));
    return out;
}

struct TimeBytes
{
    int minutes, hours, hundredths, seconds, day, month, year, thousandths;
    bool negative;
};

TimeBytes unpack(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    auto byte = [bits](int i) { return static_cast<int>((bits >> (8 * i)) & 0xFF); };
    return { byte(0), byte(1) & 0x7F, byte(2), byte(3), byte(4), byte(5), byte(6), byte(7),
        (byte(1) & 0x80) != 0 };
}

bool isLabelLetter(char c, int& code)
{
    switch (c) {
    case 'A': case 'a': code = 10; return true;
    case 'C': case 'c': code = 9; return true;
    case 'D': case 'd': code = 4; return true;
    case 'L': case 'l': code = 3; return true;
    case 'N': case 'n': code = 5; return true;
    case 'P': case 'p': code = 11; return true;
    case 'R': case 'r': code = 8; return true;
    case 'U': case 'u': code = 7; return true;
    default: return false;
    }
}

} // namespace

DisplayFormat::DisplayFormat(const std::string& text, Setup* setup)
    : setup_(setup)
{
    valid_ = parse(text);
}

bool DisplayFormat::fail(std::size_t index, const char* detail, char character)
{
    const vork::String what =
        vork::FormatArgs(vork::translate(detail)).arg(vork::String(1, static_cast<wchar_t>(
                                                          static_cast<unsigned char>(character))))
            .str();
    errorText_ = vork::FormatArgs(vork::translate("Error at column %0: %1."))
                     .argInt(static_cast<int>(index + 1))
                     .arg(what)
                     .str();
    return false;
}

bool DisplayFormat::parse(const std::string& text)
{
    kind_ = Decimal;
    scale_ = 1.0;
    point_ = false;
    plus_ = false;
    zeroPad_ = 0;
    fractionDigits_ = 0;
    roundingNumerator_ = 1;
    integerDigits_ = 0;
    timeFlags_ = 0;
    errorText_ = vork::String();
    bool rounding = false;
    bool labelMode = false;

    // one digit place before the point
    auto integerPlace = [&](bool startsPadding, double factor) {
        ++integerDigits_;
        if (startsPadding || zeroPad_ != 0)
            ++zeroPad_;
        scale_ *= factor;
    };

    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool first = i == 0;
        int code = 0;
        switch (c) {
        case '-':
            if (!first)
                return fail(i, onlyAtStart, c);
            plus_ = true;
            break;
        case '#':
        case '9':
            if (!point_) {
                integerPlace(c == '9', rounding ? 0.1 : 1.0);
            } else {
                if (rounding)
                    return fail(i, roundingAlreadySpecified, c);
                ++fractionDigits_;
                scale_ *= 10.0;
            }
            break;
        case '0':
            if (rounding)
                return fail(i, roundingAlreadySpecified, c);
            if (point_)
                return fail(i, pointAlreadySpecified, c);
            integerPlace(false, 0.1);
            break;
        case '5':
            if (rounding)
                return fail(i, roundingAlreadySpecified, c);
            rounding = true;
            if (!point_) {
                integerPlace(false, 0.2);
            } else {
                ++fractionDigits_;
                scale_ *= 2.0;
                roundingNumerator_ *= 5;
            }
            break;
        case '.':
            if (point_)
                return fail(i, pointAlreadySpecified, c);
            if (rounding || scale_ < 1.0)
                return fail(i, roundingAlreadySpecified, c);
            point_ = true;
            break;
        case 'B':
        case 'b':
            if (!first)
                return fail(i, onlyAtStart, c);
            kind_ = Binary;
            return true;
        case 'X':
        case 'x':
            if (labelMode) {
                labelCode_ = 14;
                return true;
            }
            if (first) {
                kind_ = Hexadecimal;
                return true;
            }
            return false;
        case 'V':
        case 'v':
            if (first) {
                labelMode = true;
            } else if (labelMode) {
                labelCode_ = c == 'v' ? 1 : 13;
                return true;
            }
            break;
        case 'W':
        case 'w':
            if (!labelMode)
                return false;
            labelCode_ = 12;
            return true;
        case 'F':
        case 'f':
            if (labelMode) {
                labelCode_ = 6;
                return true;
            }
            kind_ = Time;
            if (!(timeFlags_ & Tenths))
                timeFlags_ |= Tenths;
            else if (!(timeFlags_ & Hundredths))
                timeFlags_ |= Hundredths;
            else
                timeFlags_ |= Thousandths;
            break;
        case 'S':
        case 's':
            if (labelMode) {
                labelCode_ = 2;
                return true;
            }
            kind_ = Time;
            timeFlags_ |= (c == 's' || (timeFlags_ & Minutes)) ? Seconds : TotalSeconds;
            break;
        case 'H':
            kind_ = Time;
            timeFlags_ |= Hours24 | Minutes;
            break;
        case 'h':
            kind_ = Time;
            timeFlags_ |= Hours12 | Minutes;
            break;
        case 'M':
        case 'm':
            kind_ = Time;
            timeFlags_ |= (timeFlags_ & (Hours24 | Hours12)) ? Minutes : TotalMinutes;
            break;
        case 'Y':
        case 'y':
            kind_ = Time;
            timeFlags_ |= DateNumbers;
            break;
        case 'Z':
        case 'z':
            kind_ = Time;
            timeFlags_ |= DateMonthName;
            break;
        default:
            if (isLabelLetter(c, code)) {
                if (!labelMode)
                    return fail(i, unexpectedCharacter, c);
                labelCode_ = code;
                return true;
            }
            return fail(i, unexpectedCharacter, c);
        }
    }
    return true;
}

std::string DisplayFormat::decimalText(double value, int width) const
{
    const char* sign = value < 0 ? "-" : plus_ ? "+" : "";
    const std::int32_t c = vork::truncateToInt32(scale_ * std::fabs(value) + 0.5);
    const std::int32_t whole = vork::truncateToInt32(c / scale_);
    if (!point_)
        return printed("%s%0*d", sign, width, whole);
    const std::int32_t divisor = vork::truncateToInt32(scale_);
    const long long fraction = divisor == 0 ? 0 : static_cast<long long>(c % divisor) * roundingNumerator_;
    return printed("%s%0*d.%0*lld", sign, width, whole, fractionDigits_, fraction);
}

std::string DisplayFormat::timeText(double value) const
{
    const TimeBytes t = unpack(value);
    const std::uint32_t f = timeFlags_;
    std::string out;
    if (t.negative)
        out += '-';
    else if (plus_)
        out += '+';
    if (f & Hours24) {
        out += printed("%02d:", t.hours);
    } else if (f & Hours12) {
        int h = t.hours > 12 ? t.hours - 12 : t.hours;
        if (h == 0)
            h = 12;
        out += printed("%2d:", h);
    }
    const char* afterMinutes = (f & Seconds) ? ":" : "";
    if (f & Minutes)
        out += printed("%02d%s", t.minutes, afterMinutes);
    if (f & TotalMinutes)
        out += printed("%d%s", t.hours * 60 + t.minutes, afterMinutes);
    const char* afterSeconds = (f & Tenths) ? "." : "";
    if (f & Seconds)
        out += printed("%02d%s", t.seconds, afterSeconds);
    if (f & TotalSeconds)
        out += printed("%d%s", t.hours * 3600 + t.minutes * 60 + t.seconds, afterSeconds);
    if (f & Tenths)
        out += printed("%d", t.hundredths / 10);
    if (f & Hundredths)
        out += printed("%d", t.hundredths % 10);
    if (f & Thousandths)
        out += printed("%d", t.thousandths);
    const char* lead = (f & 0x3F) ? " " : "";
    if (f & DateNumbers)
        out += printed("%s%02d-%02d-%02d", lead, t.day, t.month, t.year);
    if (f & DateMonthName) {
        static const char* const months[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug",
            "Sep", "Oct", "Nov", "Dec" };
        const char* month = t.month >= 1 && t.month <= 12 ? months[t.month - 1] : "???";
        out += printed("%s%02d %s %02d", lead, t.day, month, t.year);
    }
    return out;
}

std::string DisplayFormat::timePattern() const
{
    const std::uint32_t f = timeFlags_;
    std::string out = plus_ ? "+" : "";
    if (f & Hours24)
        out += "24:";
    else if (f & Hours12)
        out += "12:";
    const char* afterMinutes = (f & Seconds) ? ":" : "";
    if (f & Minutes)
        out += printed("mm%s", afterMinutes);
    if (f & TotalMinutes)
        out += printed("mm%s", afterMinutes);
    const char* afterSeconds = (f & Tenths) ? "." : "";
    if (f & Seconds)
        out += printed("ss%s", afterSeconds);
    if (f & TotalSeconds)
        out += printed("SS%s", afterSeconds);
    for (std::uint32_t bit : { Tenths, Hundredths, Thousandths })
        if (f & bit)
            out += 'f';
    if (f & DateNumbers)
        out += " 01-01-09";
    if (f & DateMonthName)
        out += " 01 Jan 09";
    return out;
}

std::string DisplayFormat::labelText() const
{
    switch (labelCode_) {
    case 1: return "Version x.xx";
    case 2: return "Serial number 25xxx";
    case 3: return "Logging status";
    case 4: return "CANDrv x.xx";
    case 5: return "Network 255.255.255.255";
    case 6: return "FRAM OK";
    case 7: return "Used: 0 Hrs";
    case 8: return "Reset Count: XXXXXX";
    case 9: return "Current File Name";
    case 10: return "fps:20";
    case 11: return "CPU:396 MHz, BUS:132 MHz";
    case 12: return "Boot version XX.xx";
    case 13: return "XXvXX";
    case 14: {
        // the setup version of page 0, as the setup document prints it
        const SetupItemPtr page = setup_ ? setup_->pageItem(0) : nullptr;
        if (!page)
            return vork::toUtf8(vork::translate("Unknown version"));
        const auto major = page->getValueT<std::int32_t>(VID_SETUP_VER_MAJOR, 0);
        const auto minor = page->getValueT<std::uint32_t>(VID_SETUP_VER_MINOR, 0x52000000u);
        return printed("%d%c%03d", major, static_cast<char>(minor >> 24), static_cast<int>(minor & 0x3FF));
    }
    default: return "Bad label format";
    }
}

const std::string& DisplayFormat::format(double value)
{
    if (!valid_) {
        buffer_ = printed("%.7g", value);
    } else if (labelCode_ != 0) {
        buffer_ = labelText();
    } else {
        switch (kind_) {
        case Hexadecimal:
            buffer_ = printed("0x%x", static_cast<unsigned>(vork::truncateToInt32(value)));
            break;
        case Binary:
            buffer_ = "BINARY";
            break;
        case Time:
            buffer_ = timeText(value);
            break;
        default:
            buffer_ = decimalText(value, zeroPad_);
            break;
        }
    }
    return buffer_;
}

vork::String DisplayFormat::formatToString(double value)
{
    buffer_.clear();
    const std::string& text = format(value);
    return vork::String::fromUtf8(text.data(), text.size());
}

std::string DisplayFormat::sampleText() const
{
    try {
        if (labelCode_ != 0)
            return labelText();
        switch (kind_) {
        case Hexadecimal: return "0x0";
        case Binary: return "BINARY";
        case Time: return timePattern();
        default: return decimalText(0.0, integerDigits_);
        }
    } catch (...) {
        return "CHECK FORMAT";
    }
}

double DisplayFormat::packTime(int hours, int minutes, int seconds, int hundredths, int day, int month,
    int year, int thousandths, bool negative)
{
    const std::uint8_t bytes[8] = { static_cast<std::uint8_t>(minutes),
        static_cast<std::uint8_t>((hours & 0x7F) | (negative ? 0x80 : 0)), static_cast<std::uint8_t>(hundredths),
        static_cast<std::uint8_t>(seconds), static_cast<std::uint8_t>(day), static_cast<std::uint8_t>(month),
        static_cast<std::uint8_t>(year), static_cast<std::uint8_t>(thousandths) };
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | bytes[i];
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
