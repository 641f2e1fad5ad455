// File names that come from the toolkit (its file dialogs, files dropped on the window): the
// toolkit keeps a byte of a name that is not UTF-8 as a private character (U+100000 + byte), or,
// without a display, reads the whole name as Latin-1; the file system's bytes are found again.
#pragma once

#include <string>

class wxString;

namespace editor {

/// The file system's path of a name the toolkit gives: the bytes its private characters stand for;
/// else its UTF-8 form, or its characters as Latin-1 bytes when those name a file (or a folder to
/// put a new one in) and the UTF-8 form does not.
std::string FileSystemPathOf(const wxString& given);

/// The path as the toolkit's file dialogs take it (a folder to start in, a name to offer): a byte
/// that is no UTF-8 as the toolkit's own character for it, so the dialog reaches that very file.
wxString ToolkitFileName(const std::string& path);

/// The path as text for a window: valid UTF-8, a byte that is no UTF-8 shown as U+FFFD.
wxString ShownPath(const std::string& path);

} // namespace editor
