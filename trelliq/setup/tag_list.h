// Tag names and the tag list text of a setup item (VID_TAGS): tags separated by ";".
#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "vork/base/string.h"

/// At most 32 code units; letters, digits, blanks, "+", "-", "." and "_"; not blank.
bool isValidTagName(const vork::String& name);

/// The tags of a list text, empty parts dropped, nothing trimmed.
std::vector<vork::String> splitTagList(const vork::String& list);

/// Start and end of the tag as a whole element of the list; none when it is not one.
std::optional<std::pair<std::size_t, std::size_t>> findTagInList(const vork::String& list, const vork::String& tag);

/// Removes the element and the ";" after it; false when the tag is not an element.
bool removeTagFromList(vork::String& list, const vork::String& tag);

/// "Tags: Engine, Race", or "Tags: none" for an empty list.
vork::String tagsTooltip(const vork::String& list);
