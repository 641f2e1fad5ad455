// Checks of the tree's own texts that no compiler makes: the words of the DBC placeholder names the
// project's fixtures and sources use, and the one way the programs open a file chooser.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qor::testing {

/// The dummy-node name every DBC text of the project uses.
inline constexpr const char* kOwnDummyNode = "Korvid__XXX";

/// The words placeholder names may be spelled with: the project's own first, then the made-up words
/// of the tests' texts in another tool's word. The dummy node "<Word>__XXX" spells them as here, the
/// access-type word "DUMMY_NODE_<WORD>" (with its hexadecimal code) and the message
/// "<WORD>__INDEPENDENT_SIG_MSG" in upper case.
inline constexpr const char* kPlaceholderWords[] = { "Korvid", "Zeta", "Qwil", "Vorn", "Zetad" };

/// Every placeholder name in the texts below root in a word kPlaceholderWords does not hold, as
/// "path:line: <name>", path below root, files in path order, names in text order: "<name>__XXX"
/// and "<NAME>__INDEPENDENT_SIG_MSG" (the letter of a C string escape before the name, as in "\\t",
/// is part of the word) and "DUMMY_NODE_<NAME>" (the letters, digits and underscores after it; a
/// prefix alone is no name). Top folders starting with "build" or "." and .git anywhere are left
/// out; so are binary files (a NUL in the first 4 KiB). Throws std::runtime_error naming a file that
/// cannot be read.
std::vector<std::string> foreignPlaceholderNames(const std::filesystem::path& root);

/// The files that alone may make the toolkit's file dialog itself; every other one makes
/// vork::gui::wx::FileDialog, whose end waits for the chooser's queued work.
inline constexpr const char* kFileDialogHome[] = { "vork/gui/file_dialog.h", "vork/gui/file_dialog.cpp" };

/// Every place in the C++ sources below root (.cpp, .cc, .cxx, .h, .hpp, .inl; the folders
/// foreignPlaceholderNames leaves out left out too) outside kFileDialogHome that makes a toolkit file
/// dialog directly, as "path:line: <name>", path below root, files in path order, places in text
/// order: wxFileDialog as the type of a variable, a temporary, a new, a template argument (before a
/// ">") or a base class, and a call of wxFileSelector, wxFileSelectorEx, wxLoadFileSelector or
/// wxSaveFileSelector. A pointer or reference (a cast), a scope ("wxFileDialog::") and the words in
/// comments and string literals are no such place. Throws std::runtime_error naming a file that
/// cannot be read.
std::vector<std::string> directFileDialogs(const std::filesystem::path& root);

} // namespace qor::testing
