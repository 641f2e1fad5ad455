// The toolkit half of the tools' dialogs, set up for a program's lifetime.
#pragma once

#include <string>

namespace tools {

/// The scripted dialogs when QOR_TOOL_UI_SCRIPT is set; otherwise the toolkit's message boxes and
/// file dialog once the toolkit starts (without a display, a box's text goes to standard error and it
/// takes its default answer; file dialogs count as cancelled).
class ToolUi
{
public:
    ToolUi(int& argc, char** argv);
    ~ToolUi();
    ToolUi(const ToolUi&) = delete;
    ToolUi& operator=(const ToolUi&) = delete;

    /// Whether file dialogs can be shown (scripted, or the toolkit started on a display).
    bool HasDialogs() const { return mDialogs; }
    /// Why there are none: "DISPLAY is not set" or that the display could not be opened.
    const std::string& NoDialogsReason() const { return mNoDialogsReason; }

private:
    bool mToolkit = false;
    bool mDialogs = false;
    std::string mNoDialogsReason;
};

/// For a tool that cannot work without its dialogs: when ui has none, writes "<tool>: <what needs
/// them> needs a display: <reason>" to standard error and gives 1; else gives 0.
int RequireDialogs(const ToolUi& ui, const char* tool, const char* what);

} // namespace tools
