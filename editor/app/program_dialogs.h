// The toolkit's dialogs behind the editor's questions for files and folders: the Open question with
// its read-only box, the new database's file, and the file and folder dialogs of every other command.
#pragma once

#include <string>

namespace editor {

/// The Open question: a database file that exists and the state of the read-only box; false when
/// cancelled.
bool PromptDatabaseFile(std::string& path, bool& readOnly);
/// Where a new database goes; false when cancelled.
bool PromptNewDatabaseFile(std::string& path);

} // namespace editor
