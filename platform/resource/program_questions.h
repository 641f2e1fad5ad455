// The two questions every program answers before it starts anything else, so neither needs a
// display, a log or a settings folder: "--help" and "--version".
#pragma once

#include <optional>
#include <string>
#include <string_view>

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

} // namespace platform::resource
