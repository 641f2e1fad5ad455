// The toolkit half of the tools' dialogs, set up for a program's lifetime.
#pragma once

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

private:
    bool mToolkit = false;
};

} // namespace tools
