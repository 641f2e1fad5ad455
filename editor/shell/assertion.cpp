#include "editor/shell/assertion.h"

#include "editor/shell/settings.h"

#include "platform/ui/ui.h"

namespace editor {

std::string ComposeAssertionText(
    const std::string& programPath, const char* expression, const char* file, int line)
{
    std::string text = "Sorry, an error occured in your Korvid tool!                         \n\nProgram: ";
    text += "Sigbase++ ";
    text += "\nVersion: ";
    text += "Version 3.1.21 (SP2)";
    text += "\n\nExecutable: ";
    text += programPath;
    text += "\nFile: ";
    text += file ? file : "";
    text += "\nLine: ";
    text += std::to_string(line);
    text += "\n\nExpression: ";
    text += expression ? expression : "";
    text += "\n\nPlease note Program, Version, File and Line and call your support contact to report "
            "this error.";
    text += "\n\nPress OK to continue. Press Cancel to abort";
    return text;
}

void AssertFailed(const char* expression, const char* file, int line)
{
    namespace ui = platform::ui;
    const int answer = ui::messageBox(ComposeAssertionText(ProgramPath(), expression, file, line),
        "Sigbase++ Assertion", ui::MB_OKCANCEL | ui::MB_ICONERROR | ui::MB_TASKMODAL);
    throw VSgbAssertException(answer == ui::IDCANCEL);
}

} // namespace editor
