// The toolkit's dialogs behind the editor's questions for files and folders: the Open question with
// its read-only box, the new database's file, and the file and folder dialogs of every other command;
// each starts in the folder of the file opened last.
#pragma once

#include <string>

namespace editor {

/// The Open question: a database file that exists and the state of the read-only box; false when
/// cancelled.
bool PromptDatabaseFile(std::string& path, bool& readOnly);
/// Where a new database goes; false when cancelled.
bool PromptNewDatabaseFile(std::string& path);

/// The folder a dialog starts in for a remembered path: the path itself when it is a folder (or
/// empty), else the folder of the file it names (with its separator).
std::string DialogFolderOf(const std::string& remembered);

/// Installs the toolkit's file and folder dialogs behind the editor's file questions (Save As, the
/// imports, exports, scripts, comparisons and logs); RemoveFileDialogs puts the ones before back.
void InstallFileDialogs();
void RemoveFileDialogs();

} // namespace editor
