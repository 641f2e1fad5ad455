/*
 * Builds the text of a failed check, shows it and turns the user's answer into an exception that
 * abandons the running operation. While a hold scope is open, the text is stored instead, and
 * ShowHeldAssertion shows it later.
 */
#include "editor/shell/assertion.h"

#include "editor/shell/settings.h"

#include "platform/ui/ui.h"

#include <optional>

namespace editor {

std::string ComposeAssertionText(
    const std::string& programPath, const char* expression, const char* file, int line)
{
    std::string text = "Sorry, an error occurred in your Korvid tool!                         \n\nProgram: ";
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

namespace {

int gHoldDepth = 0;
std::optional<std::string> gHeldText;

bool ShowAssertionBox(const std::string& text)
{
    namespace ui = platform::ui;
    return ui::messageBox(text, "Sigbase++ Assertion", ui::MB_OKCANCEL | ui::MB_ICONERROR | ui::MB_TASKMODAL)
        == ui::IDCANCEL;
}

} // namespace

void AssertFailed(const char* expression, const char* file, int line)
{
    std::string text = ComposeAssertionText(ProgramPath(), expression, file, line);
    if (gHoldDepth > 0) {
        // Only the first text is kept until it is shown; later failures still throw but leave no
        // text.
        if (!gHeldText)
            gHeldText = std::move(text);
        throw VSgbAssertException(false);
    }
    throw VSgbAssertException(ShowAssertionBox(text));
}

VSgbHeldAssertions::VSgbHeldAssertions()
{
    ++gHoldDepth;
}

VSgbHeldAssertions::~VSgbHeldAssertions()
{
    // Ending the hold shows nothing; whoever held the boxes back must call ShowHeldAssertion
    // afterwards.
    --gHoldDepth;
}

bool HasHeldAssertion()
{
    return gHeldText.has_value();
}

bool ShowHeldAssertion()
{
    if (!gHeldText)
        return false;
    // The text is taken out before the box opens, because a modal box dispatches messages and a
    // paint inside it may store a new text, which a later reset would erase.
    const std::string text = std::move(*gHeldText);
    gHeldText.reset();
    return ShowAssertionBox(text);
}

} // namespace editor
