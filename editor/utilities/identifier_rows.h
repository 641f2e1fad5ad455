// Identifier rows: the breakdown of a message identifier that the message dialog shows, as
// (caption, value) pairs in display order.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace editor {

using IdentifierRows = std::vector<std::pair<std::string, std::string>>;

/// A number of an identifier row: "0x%X" when the application's number format is 2, else "%u".
std::string FormatIdentifierNumber(unsigned long value);

} // namespace editor
