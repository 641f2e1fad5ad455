// Format patterns: a formatter string compiled once ("#.#5", "-##.##", "99", "X") that says how an
// item shows its values: decimals, rounding steps, the least number of digits, the plus sign, or
// base 16 or 2.
#pragma once

#include <cstdint>

#include "vork/base/string.h"
#include "vork/value/number.h"

namespace vorkcom {

class FormatPattern
{
public:
    /// Reads the pattern up to the first character that breaks its rules.
    explicit FormatPattern(const vork::String& pattern);

    /// The value's text into out; "Error" for an unknown mode, "+inf" or "-inf" for a vanishing
    /// step factor.
    void format(vork::String& out, const vork::Number& value);
    vork::String formatToString(const vork::Number& value);
    std::uint32_t fractionDigits() const { return fractionDigits_; }

    std::int32_t patternMode() const { return patternMode_; }
    double stepFactor() const { return stepFactor_; }
    bool hasPoint() const { return hasPoint_; }
    bool explicitSign() const { return explicitSign_; }
    std::int32_t minIntegerDigits() const { return minIntegerDigits_; }
    std::int32_t fractionMultiplier() const { return fractionMultiplier_; }

private:
    std::int32_t patternMode_ = 0; ///< 0 decimal, 1 hexadecimal, 2 base 2
    double stepFactor_ = 1.0;
    bool hasPoint_ = false;
    bool explicitSign_ = false;
    std::int32_t minIntegerDigits_ = 0;
    std::uint32_t fractionDigits_ = 0;
    std::int32_t fractionMultiplier_ = 1;
    vork::String scratch_;
};

} // namespace vorkcom
