#include "vork/value/version_number.h"

namespace vork {
namespace {

// Appends a decimal digit; wraps like the 32-bit register it models instead of overflowing.
std::int32_t appendDigit(std::int32_t value, char digit)
{
    const auto wide = static_cast<std::uint32_t>(value) * 10u + static_cast<std::uint32_t>(digit - '0');
    return static_cast<std::int32_t>(wide);
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

bool VersionNumber::parse(const std::string& text)
{
    enum class State { Skip, Major, Minor };
    major_ = -1;
    minor_ = -1;
    separator_ = 0;
    State state = State::Skip;
    for (const char c : text) {
        switch (state) {
        case State::Skip:
            if (isDigit(c)) {
                major_ = c - '0';
                state = State::Major;
            }
            break;
        case State::Major:
            if (isDigit(c)) {
                major_ = appendDigit(major_, c);
            } else {
                separator_ = static_cast<signed char>(c);
                state = State::Minor;
            }
            break;
        case State::Minor:
            if (isDigit(c))
                minor_ = appendDigit(minor_ < 0 ? 0 : minor_, c);
            else
                major_ = -1;
            break;
        }
    }
    if (state == State::Minor && major_ >= 0 && minor_ >= 0) {
        text_ = text;
        return true;
    }
    text_.clear();
    major_ = -1;
    minor_ = -1;
    return false;
}

bool VersionNumber::operator<(const VersionNumber& other) const
{
    if (major_ < 0) {
        if (other.major_ >= 0)
            return true;
        return text_ < other.text_;
    }
    if (other.major_ < 0)
        return false;
    if (major_ != other.major_)
        return major_ < other.major_;
    if (minor_ != other.minor_)
        return minor_ < other.minor_;
    return separator_ < other.separator_;
}

bool VersionNumber::operator==(const VersionNumber& other) const
{
    return major_ == other.major_ && minor_ == other.minor_;
}

bool VersionNumber::operator>(const VersionNumber& other) const
{
    return other.major_ < major_ || (other.major_ == major_ && other.minor_ < minor_);
}

} // namespace vork
