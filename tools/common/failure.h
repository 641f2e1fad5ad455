// The error a tool ends with when something it does not handle fails: a number and a description,
// shown in one message box.
#pragma once

#include <stdexcept>
#include <string>

namespace tools {

class ToolFailure : public std::runtime_error
{
public:
    ToolFailure(long number, const std::string& description)
        : std::runtime_error(description)
        , mNumber(number)
    {
    }
    long Number() const { return mNumber; }

private:
    long mNumber;
};

/// A run that cannot be done as asked: its text says why; nothing is written.
class ToolRefusal : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Number of the error of a list index outside its bounds.
inline constexpr long kSubscriptOutOfRange = 9;
/// Number of the error of a value outside the range of its type.
inline constexpr long kOverflow = 6;

} // namespace tools
