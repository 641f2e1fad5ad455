// The code editor registered for every file type under the shell verb "*/shell/VSCode/command":
// finding its program through the registry and starting it on a file.
#pragma once

#include "vork/base/string.h"

namespace vork {

/// The registry key (below the classes root) of the editor's command line.
inline constexpr const wchar_t* codeEditorKey = L"*/shell/VSCode/command";

/// The editor's program: the first quoted part of the key's default value (the whole value when it
/// has no quotes), environment variables (%NAME%) expanded for an expandable value when the result
/// stays below 260 characters, doubled backslashes made single. Empty when it is not registered or
/// anything fails.
String findCodeEditor();

/// Starts the editor detached on the target, with the arguments of `"%0" -g "%1"`: the program, -g
/// and the target, handed over as they are (no shell and no splitting of a command line, so a
/// target never becomes more than one argument). False when no editor is registered or its program
/// file does not exist. Throws vork::WinApiException "CreateProcess" when it cannot be started.
bool openInCodeEditor(const String& target);

/// ExpandEnvironmentStrings: each %NAME% of a defined variable replaced by its value; others stay.
String expandEnvironmentText(const String& text);

} // namespace vork
