// The LDF syntax automaton (generated from ldf_syntax.y): replays the tokens of a text to find where
// and why the syntax fails, for the reader's error reports.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace zorov_ldf {

/// A replay of token codes: next gives them in turn (0 at the end); the automaton marks failed with the
/// names of the expected symbols, or overflowed when its stacks reached their limit.
struct SyntaxReplay
{
    virtual ~SyntaxReplay() = default;
    virtual int next() = 0;
    bool failed = false;
    bool overflowed = false;
    std::vector<std::string_view> expected;
};

/// Runs the automaton over the replay's tokens until it accepts, fails or overflows.
void runLdfSyntax(SyntaxReplay& replay);
/// The automaton's name of a token code ("$" for the end of the input).
std::string_view ldfTokenName(int code);

} // namespace zorov_ldf
