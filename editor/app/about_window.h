// The About window of the splash library with the installation report behind its info button, and
// the "More Info" dialog that shows the report.
#pragma once

#include <string>

class wxWindow;

namespace editor {

class VSgbEditorApp;

/// Product line, version line, copyright and info button, then the library's window, modally.
void ShowAboutWindow(VSgbEditorApp& app);

/// Dialog 147 "More Info": the text in a read-only field and an OK button, modally.
void ShowInfoDialog(wxWindow* parent, const std::string& text);

} // namespace editor
