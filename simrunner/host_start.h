// The program's entry steps: the run log, the command line, the optional start-up delay, and one run
// of the host object.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace simrunner {

/// The longest start-up delay taken, in milliseconds (an hour).
inline constexpr std::uint32_t kLongestStartupDelayMs = 3'600'000;

/// The start-up delay of the option's text: decimal digits only, 0 to kLongestStartupDelayMs; an
/// empty text (no option) is 0. Nothing for anything else (a sign, a blank, a larger number).
std::optional<std::uint32_t> parseStartupDelay(std::string_view text);

/// Opens the run log, parses the command line and runs the host. Returns 0 after a run and -1 for
/// invalid arguments; every other failure throws (std::exception).
int runSimulatorHost(int argc, char** argv);

/// main's body: runSimulatorHost inside a handler that logs, flushes and prints an exception's text
/// and then returns -1.
int hostMain(int argc, char** argv);

} // namespace simrunner
