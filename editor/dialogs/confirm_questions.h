// The two questions the user can switch off: deleting an object that others still use, and copying
// or moving a transmitted signal onto another message. The program installs its dialogs; library
// code asks through these functions, which answer "no dialog" while none is installed.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace editor {

/// Shows the delete question with the text; true for "Yes".
using DeleteConfirmHandler = std::function<bool(const std::string& text)>;
/// Installs the delete question (empty: none); returns the previous one.
DeleteConfirmHandler SetDeleteConfirmHandler(DeleteConfirmHandler handler);
/// The installed question's answer; nothing when no question is installed.
std::optional<bool> AskDeleteConfirmation(const std::string& text);

/// Shows the copy/move question with the text; true for OK (the choice is then in the settings).
using CopyMoveConfirmHandler = std::function<bool(const std::string& text)>;
CopyMoveConfirmHandler SetCopyMoveConfirmHandler(CopyMoveConfirmHandler handler);
std::optional<bool> AskCopyMoveConfirmation(const std::string& text);

} // namespace editor
