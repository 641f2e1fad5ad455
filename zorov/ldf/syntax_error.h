// Texts and limits shared by the table-driven parsers of the LIN description readers.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace zorov_ldf {

/// Entries of the parser stacks at the start and at most. The stacks hold an entry per element of
/// the longest list, so the limit is the size of file the parsers read.
inline constexpr int kParserInitialDepth = 200;
inline constexpr int kParserMaxDepth = 1 << 22;
/// The limit in force: kParserMaxDepth unless a test lowered it.
int parserMaxDepth();

inline constexpr const char* kParserStackOverflowText = "parser stack overflow";
/// What the reader of a file that overflows the stacks is told.
inline constexpr const char* kParserTooLargeText = "The file is too large for the parser";

namespace fault {
/// Test hook: lowers the stack limit of the parsers (0: back to kParserMaxDepth).
void setParserMaxDepth(int entries);
}

/// "parse error", followed by ", expecting `A'" and " or `B'" for each further name when one to four
/// symbols are expected (in the order given); "parse error" alone otherwise.
std::string syntaxErrorText(std::span<const std::string_view> expected);

} // namespace zorov_ldf
