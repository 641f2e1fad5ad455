// The check of the tree's layers: the folders named in the layers file, lowest line first, and the
// project includes of the production sources against them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qor::testing {

/// Checks the sources under root against the layers file. Each problem is one text, in the order
/// of the sources' paths:
///   "path:line: FOLDER (layer N) includes HEADER of FOLDER2 (layer M)" for an include into a later line;
///   "FOLDER: in no layer" for a folder of sources that maps to no listed folder;
///   "circle: A B ..." followed by one line per edge, "  A -> B: path:line (K includes)", for folders
///   that include each other round a circle.
/// Layers count from 1 (the first line that names folders). Throws std::runtime_error naming the
/// file when the layers file cannot be read or names a folder twice.
std::vector<std::string> checkLayers(const std::filesystem::path& root, const std::filesystem::path& layersFile);

} // namespace qor::testing
