// Where the consistency check of node receptions writes its findings: a chooser the caller installs, or
// the save dialog of the file questions (headless: cancelled, so nothing is written).
#pragma once

#include <ctime>
#include <functional>
#include <string>

namespace editor {

/// Installs the chooser of the log file (default extension "log", name "ConstistencyCheck"); it
/// stores the chosen path and answers true, or answers false on Cancel.
void SetConsistencyLogFileChooser(std::function<bool(std::string&)> chooser);
/// The installed chooser, else the save dialog of the file questions (logs or texts, the path must
/// exist, ".log" added to a name without extension).
bool ChooseConsistencyLogFile(std::string& path);
/// The log's first line, "Tuesday, 03.09.2024: 14:05:09", in the C locale whatever the program's.
std::string FormatConsistencyStamp(const std::tm& time);

} // namespace editor
