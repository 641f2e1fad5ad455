// The editor's help call: the windows hand a help file and a context id to the handler the program
// installs (no help viewer is installed by default; the request is then dropped).
#pragma once

#include <functional>
#include <string>

namespace editor {

/// file: the help file (empty for the editor's own help); context: the topic's id, 0 for the default.
using HelpHandler = std::function<void(const std::string& file, unsigned context)>;
/// Installs the handler; returns the previous one.
HelpHandler SetHelpHandler(HelpHandler handler);
void ShowHelp(const std::string& file, unsigned context);

} // namespace editor
