// Names for copied messages and nodes, and the editor's rules for object names.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace j1939 {

/// Whether an object of that name exists already.
using NameTaken = std::function<bool(const std::string&)>;

/// 1 longer than 32 characters, 2 empty, 3 not starting with a letter or "_", else 0.
int CheckObjectName(const std::string& name);

/// The suffix as appended to a message name: apostrophes removed, and when still longer than 10
/// characters, its lower-case letters too.
std::string ShortenNameSuffix(const std::string& suffix);

/// base + "_" + suffix (unless it ends so already), then "_%04x" with a counting number until the
/// name is free; a base ending in "_" and four hex digits continues from those digits.
std::optional<std::string> MakeUniqueMessageName(
    const std::string& suffix, const std::string& base, const NameTaken& taken);
/// base + "_Copy_" + n for the first free n from 1 on (the stem of a copy of a copy counts on).
std::optional<std::string> MakeUniqueNodeName(
    const std::string& base, const NameTaken& taken, const std::string& copyWord = "Copy");

} // namespace j1939
