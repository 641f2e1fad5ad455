// Where the consistency check of node receptions writes its findings: the program installs the save
// dialog; without one no file is chosen and nothing is written.
#pragma once

#include <functional>
#include <string>

namespace editor {

/// Installs the chooser of the log file (default extension "log", name "ConstistencyCheck"); it
/// stores the chosen path and answers true, or answers false on Cancel.
void SetConsistencyLogFileChooser(std::function<bool(std::string&)> chooser);
bool ChooseConsistencyLogFile(std::string& path);

} // namespace editor
