// File-type filters of file dialogs: descriptions and patterns alternating, separated by "|".
#pragma once

#include "vork/base/string.h"

#include <utility>
#include <vector>

namespace vork {

/// (description, pattern list such as "*.abc;*.def").
using FileFilterPair = std::pair<String, String>;

/// Splits at every "|" (empty parts kept) and pairs the parts in order; a last unpaired part gets an
/// empty pattern.
std::vector<FileFilterPair> parseFileFilter(const String& filter);

/// The text after the first "." of the first pattern that has one and no "*" after it; empty when
/// there is none.
String defaultExtension(const FileFilterPair& pair);

} // namespace vork
