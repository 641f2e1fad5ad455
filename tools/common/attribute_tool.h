// The run of one attribute tool: open the database named first on the command line, add the tool's
// sets, commit, and report with one message box.
#pragma once

#include <string>

namespace tools {

enum class AttributeTool { marrow, tolkgenExtended, tolkgenBasic, burster };

/// The tool's program name, which titles its boxes.
const char* attributeToolName(AttributeTool tool);

/// Runs the tool on a command line (without the program's name) and returns its exit status: 2 after
/// success, the tool's failure status (5 or 1) when the file does not open or a database error ends it.
int runAttributeTool(AttributeTool tool, const std::string& commandLine);

} // namespace tools
