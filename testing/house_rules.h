// Checks of the tree's own texts that no compiler makes: the DBC dummy-node name the project's
// fixtures and sources use.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qor::testing {

/// The dummy-node name every DBC text of the project uses.
inline constexpr const char* kOwnDummyNode = "Korvid__XXX";

/// Every word "<name>__XXX" in the texts below root that is not the project's own dummy node, as
/// "path:line: <word>", path below root, files in path order; the letter of a C string escape
/// ("\\t" before the name) is not part of the word. Top folders starting with "build" or "." and
/// .git anywhere are left out; so are binary files (a NUL in the first 4 KiB). Throws
/// std::runtime_error naming a file that cannot be read.
std::vector<std::string> foreignDummyNodes(const std::filesystem::path& root);

} // namespace qor::testing
