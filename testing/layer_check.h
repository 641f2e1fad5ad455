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

/// A target of the build's link graph.
struct LinkedTarget
{
    std::string name;
    std::string type; ///< CMake's: "STATIC_LIBRARY", "EXECUTABLE", ...
    std::string folder; ///< where its sources lie, below the source root
    std::vector<std::string> links; ///< the targets it links
};

/// The targets of the link graph the build writes (link_graph.txt: one line per target,
/// "name|type|file|links|usage|folder", links separated by commas). Throws std::runtime_error
/// naming the file when it cannot be read.
std::vector<LinkedTarget> readLinkGraph(const std::filesystem::path& file);

/// Checks the links of the libraries (static, shared, module) against the layers file: one problem
/// "NAME (FOLDER, layer N) links NAME2 (FOLDER2, layer M)" for each library of a later layer a library
/// links, in the order of the targets, unless a line "allow-link NAME NAME2" of the layers file
/// allows it; then "allow-link NAME NAME2: no such link to a later layer" for each allowance that
/// matched none. Targets of no listed folder, of test, benchmark or fuzz
/// folders and of the top folders the include check leaves alone, and programs, are not checked.
std::vector<std::string> checkLinkLayers(const std::vector<LinkedTarget>& targets, const std::filesystem::path& layersFile);

} // namespace qor::testing
