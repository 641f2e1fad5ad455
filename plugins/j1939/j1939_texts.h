// The plug-in's string table: English texts built in, a language module may answer first.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace j1939 {

/// The text of an id, or an empty text for an unknown id.
std::string Text(int id);
/// The built-in English text.
std::string EnglishText(int id);

/// A lookup asked before the built-in texts (a language module); empty: none.
using TextLookup = std::function<std::optional<std::string>(int)>;
void SetTextLookup(TextLookup lookup);

/// The text with "%s" replaced by the arguments in order.
std::string FormatText(int id, std::initializer_list<std::string> arguments);

/// Shows a message box with the OK button and no icon.
void Report(const std::string& text);

} // namespace j1939
