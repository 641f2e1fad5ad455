// What the exports into new database files share with their callers: the program's empty template
// databases, copying one to a target, and preparing a database's signals for writing a DBC file.
#pragma once

#include <optional>
#include <string>

namespace editor {

class VSgbDatabase;
class VValidationResultSet;

/// The folder of the program's template files; empty: the running program's own folder.
void SetProgramTemplateFolder(const std::string& folder);
/// "ProgTemplate" with the default extension of the provider kind (".dbc" for 1, ".zod" for 2) in the
/// program's folder.
std::string ProgramTemplatePath(int kind);
/// Copies the template over the target (an existing target is replaced) and makes the copy writable;
/// a failure is shown (33371, 33372 or 33373 with the system's text) and gives false.
bool CopyTemplateFile(const std::string& target, const std::string& templatePath);
/// Boolean signals become Unsigned and share one value table "vt_BooleanValues" (0 "false", 1 "true"),
/// made on the first; Ascii, BCD and Unicode signals become Unsigned. The creations' results are added
/// to result, which is returned.
VValidationResultSet& PrepareDbcSignals(VValidationResultSet& result, VSgbDatabase& database);
/// Deletes the file (made writable first) and answers true, whatever happened.
bool RemoveFileAlways(const std::string& path);

/// Why no export writes a ZOD database here (shown by every command that would).
extern const char kNoZodExportText[];

/// The version string of a DBC file (the text of its VERSION statement, escapes as the file has them),
/// or nothing when the file cannot be read or does not start with one.
std::optional<std::string> DbcVersionStatement(const std::string& path);
/// The template text with its VERSION statement replaced by version (a whole statement); a template
/// without one gets it in front.
std::string WithVersionStatement(const std::string& templateText, const std::string& version);

} // namespace editor
