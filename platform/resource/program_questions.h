// The two questions every program answers before it starts anything else, so neither needs a
// display, a log or a settings folder: "--help" and "--version".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::resource {

/// "1.0.3.79": the file version of the running program's version record; "unknown" without one.
std::string programVersionText();

/// The program's answer when an argument is "-h" or "--help" (the usage) or "--version" ("NAME
/// VERSION" and a line end), whichever comes first; nothing when neither is there. Arguments after
/// "--" are file names and not looked at.
std::optional<std::string> questionAnswer(int argc, const char* const* argv, std::string_view name,
    std::string_view usage);

/// questionAnswer written to standard output: the exit status 0 then, nothing when nothing was asked.
std::optional<int> answerQuestion(int argc, const char* const* argv, std::string_view name, std::string_view usage);

/// Keeps the arguments as the system gave them, the program's name first: bytes unchanged, where the
/// toolkit's own copy drops an argument that is not text of the user's locale (a file name in
/// Latin-1 under UTF-8). main calls it before the toolkit starts.
void keepArguments(int argc, const char* const* argv);
/// The kept arguments; empty when keepArguments was not called.
const std::vector<std::string>& keptArguments();
/// The kept arguments for the toolkit, each made valid UTF-8 (a byte that is no UTF-8 becomes
/// U+FFFD), null-terminated, so that it drops none and warns of none; valid for the process's life.
char** argumentsForToolkit();

} // namespace platform::resource
