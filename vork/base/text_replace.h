// Small text edits used by the XML reader and writer and the code editor launch: collapsing runs
// of blanks, replacing or removing every occurrence of a text, and filling three or four arguments
// into a format text.
#pragma once

#include "vork/base/string.h"

namespace vork {

/// Every run of two or more blanks (code 32 only) becomes one blank.
void collapseSpaces(String& text);
/// Removes every occurrence of pattern, comparing both after upper-casing the letters a to z only;
/// the search runs left to right and removals never overlap. An empty pattern changes nothing.
void removeAllNoCase(String& text, const String& pattern);
/// Replaces every occurrence of searched, left to right; replacements are not searched again. An
/// empty searched text changes nothing.
void replaceAll(String& text, const String& searched, const String& replacement);
/// The format text with its placeholders (%N or %{N}) filled, the k-th smallest number taking the
/// k-th argument.
String formatString3(const String& format, const String& a1, const String& a2, const String& a3);
String formatString4(
    const String& format, const String& a1, const String& a2, const String& a3, const String& a4);

} // namespace vork
