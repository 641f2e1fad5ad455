// What a person sees of a window, as text: every control below it with its place, size and words, one
// line each, to compare with a table kept in a module's tests/data (GUI test mains only).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

class wxWindow;

namespace qor::testing {

/// One line per window from `top` down, children after their parent and indented by two spaces:
/// the class name, the id when the program gave one (not an automatic one), the rectangle (the
/// position in the parent's client area for children), "hidden" and "disabled" where so, and the
/// control's words: labels, values, the items of choices and lists, the columns of list and data
/// views, the pages of books. Children of a hidden window are left out.
std::string layoutTable(const wxWindow& top);

/// Words of a module's own kind of control: the text after the flags (starting with a blank) for a
/// window it knows, nothing for the others. A window a describer knows is written as a whole.
using LayoutDescriber = std::function<std::optional<std::string>(const wxWindow&)>;

/// Adds a describer to every table made after; the one added last is asked first. Answers true, so
/// that a header can add one from an inline variable.
bool addLayoutDescriber(LayoutDescriber describer);

/// Runs the event loop until layoutTable(top) equals the file's text (the toolkit sizes windows
/// late), for at most `timeoutMs`. On a mismatch the actual table is written to
/// QOR_BINARY_DIR/layouts/<the file's name> and the answer lists the lines that differ; a missing
/// file is a mismatch too (copy the written table into tests/data after reading it through).
::testing::AssertionResult matchesLayoutTable(const wxWindow& top, const std::filesystem::path& expected,
                                              int timeoutMs = 3000);

} // namespace qor::testing
