// The keys of a dialog as the system's dialog manager answers them: Return presses the default
// button where the focused control has no use for Return (a choice, a check or radio button, a list,
// or no control at all), a marked letter typed where the focused control takes no text presses the
// control it marks (Y for "&Yes"), and F1 asks for help. The framework's dialogs and sheets install
// them; a plain toolkit dialog of the editor may too.
#pragma once

class wxKeyEvent;
class wxTopLevelWindow;
class wxWindow;

namespace editor {

/// Binds the keys on the dialog's key hook; a handler a control or the dialog binds later (and so
/// sees first) keeps its keys. helpFromFocus: F1 asks help of the focused control (a sheet's page
/// answers for its controls), else of the dialog itself. A help request nobody answers goes on to the
/// application.
void InstallDialogKeys(wxTopLevelWindow& dialog, bool helpFromFocus);

/// Asks help of the window as F1 there does (the request goes up to the dialog, then the application).
void AskHelp(wxWindow& source);

/// The default button of the dialog that Return presses: its default item when that is an enabled
/// button, else its enabled OK button; null when there is none.
wxWindow* DefaultButtonOf(wxTopLevelWindow& dialog);

/// The letter a label marks with '&' ("&&" is a plain '&'), in upper case; '\0' for none.
char MarkedLetter(const char* label);

} // namespace editor
