// Runs a tool as a program of its own: its message boxes and file dialogs answered from a script
// (tools/common/tool_ui.h) and recorded, its output and exit status caught.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tools::testing {

/// One shown box or dialog: kind ("box" or "file"), caption or title, style or filter, text or answer.
using Shown = std::vector<std::string>;

struct ToolRun
{
    int status = -1;
    std::vector<Shown> shown;
    std::string output; ///< standard output
    std::string error; ///< standard error

    std::vector<std::string> texts() const
    {
        std::vector<std::string> result;
        for (const Shown& s : shown)
            result.push_back(s[0] == "box" ? s[3] : "file: " + s[1]);
        return result;
    }
};

/// Runs a program with the scripted answers, in folder cwd (the run's scratch folder when empty), with
/// extra environment variables (QOR_TOOL_UI_SCRIPT empty: no script, the program's own dialogs), its
/// standard output and error caught.
ToolRun runProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
    const std::vector<std::string>& answers = {}, std::filesystem::path cwd = {},
    const std::map<std::string, std::string>& extra = {});

} // namespace tools::testing
