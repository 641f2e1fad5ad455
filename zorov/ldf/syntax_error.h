// Texts and limits shared by the table-driven parsers of the LIN description readers.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace zorov_ldf {

/// Entries of the parser stacks at the start and at most.
inline constexpr int kParserInitialDepth = 200;
inline constexpr int kParserMaxDepth = 10000;

inline constexpr const char* kParserStackOverflowText = "parser stack overflow";

/// "parse error", followed by ", expecting `A'" and " or `B'" for each further name when one to four
/// symbols are expected (in the order given); "parse error" alone otherwise.
std::string syntaxErrorText(std::span<const std::string_view> expected);

} // namespace zorov_ldf
