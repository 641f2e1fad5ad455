// The checks of a file a command saved (or exported) from a file made for it: the lines that name none
// of the command's words are the original's, in order; the independent reader (canmatrix) finds only
// the fields the command may change changed, each it must change changed; and the saved file reads
// strictly (no overlapping signals, no signal past its message, every attribute value inside its
// definition).
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace editor::testing {

/// What a command may change in the file it saves.
struct CommandSave
{
    std::set<std::string> words; ///< the statements naming one of these may change; the other lines stay
    std::vector<std::string> may; ///< patterns of the independent reader's fields that may change
    std::vector<std::string> must; ///< patterns of fields that must change (each one at least one field)
    bool strict = true; ///< false where the user agreed to what the command keeps
    bool lines = true; ///< false for a file written anew (an export): its lines are not the original's
};

struct CommandSaveReport
{
    std::vector<std::string> faults; ///< one line each; empty when the save is as expected
    std::vector<std::string> changed; ///< the fields the independent reader finds changed
    std::string diff; ///< the unified difference of the two texts
};

/// Checks the saved file against the original by the rules of `save`.
CommandSaveReport checkCommandSave(
    const std::filesystem::path& original, const std::filesystem::path& saved, const CommandSave& save);

} // namespace editor::testing
