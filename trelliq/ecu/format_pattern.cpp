#include "trelliq/ecu/format_pattern.h"

#include <cmath>
#include <limits>

namespace vorkcom {

using vork::Number;
using vork::String;

namespace {

String zeroPadded(const String& digits, std::int64_t width)
{
    if (width <= 0 || static_cast<std::int64_t>(digits.length()) >= width)
        return digits;
    return String(static_cast<std::size_t>(width) - digits.length(), L'0') + digits;
}

} // namespace

FormatPattern::FormatPattern(const String& pattern)
{
    bool pastFive = false;
    auto integerDigit = [this] {
        if (minIntegerDigits_ > 0)
            ++minIntegerDigits_;
    };
    for (std::size_t i = 0; i < pattern.length(); ++i) {
        const wchar_t c = pattern[i].GetValue();
        switch (c) {
        case L'B':
        case L'b':
        case L'X':
        case L'x':
            if (i == 0)
                patternMode_ = (c == L'B' || c == L'b') ? 2 : 1;
            return;
        case L'-':
            if (i != 0)
                return;
            explicitSign_ = true;
            break;
        case L'.':
            if (hasPoint_ || pastFive)
                return;
            hasPoint_ = true;
            break;
        case L'#':
        case L'9':
            if (!hasPoint_) {
                if (c == L'9')
                    ++minIntegerDigits_;
                else
                    integerDigit();
                if (pastFive)
                    stepFactor_ *= 0.1;
            } else {
                if (pastFive)
                    return;
                ++fractionDigits_;
                stepFactor_ *= 10;
            }
            break;
        case L'0':
            if (hasPoint_ || pastFive)
                return;
            integerDigit();
            stepFactor_ *= 0.1;
            break;
        case L'5':
            if (pastFive)
                return;
            if (!hasPoint_) {
                integerDigit();
                stepFactor_ *= 0.2;
            } else {
                ++fractionDigits_;
                stepFactor_ *= 2;
                fractionMultiplier_ *= 5;
            }
            pastFive = true;
            break;
        default:
            break;
        }
    }
}

void FormatPattern::format(String& out, const Number& value)
{
    if (patternMode_ == 1 || patternMode_ == 2) {
        out = String();
        value.toTextInBase(patternMode_ == 1 ? 16 : 2, out);
        return;
    }
    if (patternMode_ != 0) {
        out = String(L"Error");
        return;
    }
    if (stepFactor_ > -1e-7 && stepFactor_ < 1e-7) {
        out = String(stepFactor_ < 0 ? L"-inf" : L"+inf");
        return;
    }
    Number v = value;
    const bool negative = v < Number::fromSigned(0, Number::S32);
    if (negative)
        v = v * Number::fromSigned(-1, Number::S32);
    if (stepFactor_ != 1.0)
        v = v * Number::fromDouble(stepFactor_);
    if (v.isFloating())
        v = v + Number::fromDouble(0.5);

    scratch_ = String();
    if (negative || explicitSign_)
        scratch_ += negative ? L"-" : L"+";
    if (hasPoint_) {
        const double e = v.toDouble();
        const double whole = std::trunc(e);
        // A factor below 1 leaves no whole divisor for the remainder: the fraction is then 0.
        const std::int64_t divisor = vork::truncateToInt64(stepFactor_);
        // A whole factor divides exactly: the margin against rounding errors would carry a fraction
        // of .99999 or more into the integer part once there are five digits after the point.
        const std::int64_t integerPart = divisor >= 1 && double(divisor) == stepFactor_
            ? vork::truncateToInt64(whole) / divisor
            : vork::truncateToInt64(whole / stepFactor_ + 1e-5);
        scratch_ += zeroPadded(String::number(static_cast<long long>(integerPart)), minIntegerDigits_);
        scratch_ += L".";
        const std::int64_t remainder = divisor != 0 && !(divisor == -1) ? vork::truncateToInt64(whole) % divisor : 0;
        const auto fraction
            = static_cast<std::int32_t>(vork::truncateToInt64(double(remainder) * fractionMultiplier_ + 1e-5));
        scratch_ += zeroPadded(String::number(fraction), fractionDigits_);
    } else {
        const std::int64_t e
            = v.isFloating() ? vork::truncateToInt64(v.toDouble()) : static_cast<std::int64_t>(v.payload());
        const std::int64_t digits = vork::truncateToInt64(double(e) / stepFactor_ + 1e-5);
        scratch_ += zeroPadded(String::number(static_cast<long long>(digits)), minIntegerDigits_);
    }
    out = scratch_;
}

String FormatPattern::formatToString(const Number& value)
{
    String out;
    format(out, value);
    return out;
}

} // namespace vorkcom
