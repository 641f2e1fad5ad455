// What the object choosers decide without a window: the order of the offered objects and whether an
// object's column text passes the filter.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace editor {

/// Case-insensitive byte order of two names (ASCII letters fold); <0, 0 or >0.
int CompareNamesNoCase(const std::string& lhs, const std::string& rhs);

/// The positions of the names in ascending case-insensitive order; equal names keep their order.
std::vector<std::size_t> SortedNameOrder(const std::vector<std::string>& names);

/// Longest filter value the chooser accepts.
inline constexpr std::size_t kSelectFilterMaxChars = 255;

/// An object passes when its text in the column begins with the value, compared without case over
/// the value's length; an empty value passes everything, a column the texts do not reach nothing.
bool PassesSelectFilter(const std::vector<std::string>& texts, int column, const std::string& value);

} // namespace editor
