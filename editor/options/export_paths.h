// What the export dialogs compute before the document writes: the target file of a control unit, the
// check of the name appendix, the stored form of the CSV separator and the per-network target records
// with the folder change of the "Directory..." button.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace editor {

class VNetworkAd;

/// Longest target path kept as built; longer ones are cut.
inline constexpr std::size_t kMaxExportPath = 260;

/// The target of one control unit: folder, "/", name, "_" and the appendix when there is one, ".dbc".
/// A path over 260 characters is cut to its first 255 and ".dbc" is appended; nothing when that cut
/// would fall inside the folder (the file would land somewhere else).
std::optional<std::string> EcuTargetPath(
    const std::string& folder, const std::string& unitName, const std::string& appendix);

/// An appendix may hold letters, digits, "-" and "_" only (the empty one too).
bool IsValidAppendix(const std::string& appendix);

/// The separator as the setting keeps it: a lone tab becomes "Tab".
std::string StoredSeparator(const std::string& typed);
/// The separator the export uses: "Tab" becomes a tab character.
std::string SeparatorCharacters(const std::string& stored);

/// One network offered for export: an empty path means it is not exported.
struct VNetworkExportTarget
{
    const VNetworkAd* network = nullptr;
    std::string name;
    std::string path;
    int format = 1; ///< 1: DBC
};

/// The folder part of a path ("" when it has none), with its trailing separator.
std::string FolderOf(const std::string& path);
/// The file part of a path.
std::string FileNameOf(const std::string& path);
/// Every non-empty path keeps its file name and moves into the folder (a trailing "/" is added).
void MoveTargetsToFolder(std::vector<VNetworkExportTarget>& targets, std::string& envVarPath, std::string folder);
/// The path a network starts with: the folder of the last export, its name and ".dbc".
std::string DefaultNetworkPath(const std::string& lastExportDir, const std::string& name);
/// The question before existing targets are replaced: each file of existing once, marked when it is
/// the open database (openPath); empty when none exists.
std::string OverwriteQuestion(const std::vector<std::string>& existing, const std::string& openPath);
/// The targets that are exported (non-empty paths), in order.
std::vector<const VNetworkExportTarget*> ChosenTargets(const std::vector<VNetworkExportTarget>& targets);

} // namespace editor
