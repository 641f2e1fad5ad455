// Where the editor's texts come from: the program's own (English) string table, or a language module
// beside the program chosen by the country number of the profile (Sigbase49.DLL for country 49, found
// as libSigbase49.so or Sigbase49.so).
#pragma once

#include <string>

namespace editor {

class StringTable;

/// The table texts are loaded from. On the first call of the process (unless LoadLanguageModule ran
/// before) the language module is chosen from the profile. Null when there is neither a language
/// module nor a string table compiled into the program.
const StringTable* GetResourceModule();

/// Makes the library named by the program's file name, the suffix and the extension DLL, in the
/// program's folder, the source of texts; when it cannot be loaded or holds no string table, the
/// program's own table. A language module loaded earlier is unloaded first.
void LoadLanguageModule(const std::string& suffix);

/// Reads key Country of section Language of the profile (default 1) and loads the language module of
/// that number, written with two digits at least.
void InitLanguageModule();

/// The file of the language module in use; empty when the program's own table is used.
std::string LanguageModuleFile();

} // namespace editor
