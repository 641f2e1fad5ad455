// The setup audit graph: every channel of a setup with the items its references point at, its
// groups and the gauges that show it, as a Graphviz DOT text ("actions/audit" writes it to
// "Audit/audit.gv" in the documents folder and opens it in the code editor).
#pragma once

#include "vork/base/string.h"

#include <ostream>
#include <string>

class Setup;

/// Writes the graph; lines end with a line feed. Names and units are UTF-8, escaped for DOT strings.
void writeAuditGraph(Setup& setup, std::ostream& out);
/// The text between the quotes of a DOT string: '"' and '\' escaped, a line break as "\n".
std::string dotEscaped(const std::string& text);
/// The graph file below the documents folder ("Audit/audit.gv"), its folder created when asked.
vork::String auditGraphPath(bool create);
