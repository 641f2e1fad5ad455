// Shortening a path for a label of fixed width: the first folder, a "[..]" marker and as many of the
// last components as fit, the file name always kept.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace editor {

/// The width of a text in the label's units.
using VSgbTextWidth = std::function<int(std::string_view text)>;

/// result is text when its width is below available (a text exactly as wide is shortened too);
/// otherwise components are dropped from the second on. Both "/" and "\" separate components; "/"
/// joins them, and a leading "/" is kept. False when even the shortest form does not fit (result
/// then holds that form).
bool ShortenPathText(std::string& result, const std::string& text, int available, const VSgbTextWidth& width);

} // namespace editor
