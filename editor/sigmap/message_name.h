// The names of the messages that signal mapping creates, built from a pattern such as "sgm#s2#4r_#d".
#pragma once

#include <cstdint>
#include <string>

namespace editor {

/// Splits the pattern at every "#". The first piece is copied; a further piece starts with an optional
/// width (as strtoul reads it with base 0) and a field letter: "d" the counter zero-padded to the width,
/// "r" the receiver's name, "s" the sender's name; a field longer than a non-zero width is cut to it, and
/// the rest of the piece follows. "##" copies the next piece unchanged. Any other letter is kept as it is.
/// An empty pattern fails the assertion "!format.empty()"; an "r" field without a receiver (null) fails
/// "node". Widths above 4096 count as 4096.
std::string FormatMappedMessageName(const std::string& format, std::uint16_t counter, const std::string& sender,
    const std::string* receiver);

} // namespace editor
