// The run of one attribute tool: open the database named first on the command line, add the tool's
// sets, commit, and report with one message box.
#pragma once

#include <optional>
#include <string>

namespace tools {

enum class AttributeTool { marrow, tolkgenExtended, tolkgenBasic, burster };

/// The tool's program name, which titles its boxes.
const char* attributeToolName(AttributeTool tool);
/// The tool's usage, as --help prints it.
std::string attributeToolUsage(AttributeTool tool);
/// "--help" or "--version" answered on standard output (exit status 0); nothing when not asked.
std::optional<int> answerAttributeToolQuestion(AttributeTool tool, int argc, char** argv);

/// Runs the tool on a command line (without the program's name) and returns its exit status: 0 after
/// success, the tool's failure status (5 or 1) when the file does not open or a database error ends it.
/// A database that already holds every definition is left untouched.
int runAttributeTool(AttributeTool tool, const std::string& commandLine);

} // namespace tools
