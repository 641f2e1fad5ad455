// Small helpers of the widget layer: character classes of the string helpers, the full path and
// drive kind of a path, narrowing with a range test, and sending one event to a window tree.
#pragma once

#include "vork/base/string.h"

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

class wxEvent;
class wxWindow;

namespace vork {

bool isZeroWidthSpace(wchar_t c);
/// c - '0'.
int digitValue(wchar_t c);
bool isPrint(wchar_t c);
bool isAlpha(wchar_t c);
bool isDigit(wchar_t c);
bool isPunct(wchar_t c);
/// Wide white space or U+200B.
bool isSpace(wchar_t c);

/// Thrown by narrow_cast; the message is the failed cast's signature followed by " failed".
class narrow_cast_error : public std::runtime_error
{
public:
    explicit narrow_cast_error(const std::string& message)
        : std::runtime_error(message)
    {
    }
};

/// The value as To; throws narrow_cast_error when it does not fit.
template <class To, class From> To narrow_cast(From value)
{
    const To result = static_cast<To>(value);
    if (static_cast<From>(result) != value || ((result < To {}) != (value < From {})))
        throw narrow_cast_error(std::string(__PRETTY_FUNCTION__) + " failed");
    return result;
}

/// The absolute, normalised form of the text with links resolved as far as the path exists; the
/// text unchanged when it cannot be made absolute (empty text, no current folder).
String fullPathName(const String& text);
/// The mount point holding the path's full form (the "drive" of a path), read from the mount table;
/// "/" when the table cannot be read.
String driveRoot(const String& text);
/// The drive kind (vork::DriveType, vork/files/paths.h) of the path's drive.
std::uint32_t getDriveType(const String& text);
/// getDriveType is DriveFixed.
bool isFixedDrive(const String& text);

} // namespace vork

namespace vork::gui::wx {

/// Depth first: each child's own children before the child, the window itself last. Each delivery
/// goes to the window's current event handler with propagation stopped.
void sendEventToTree(wxWindow* window, wxEvent& event);

} // namespace vork::gui::wx
