// What the tools show: message boxes (through platform::ui) and the file-open dialog. A program's
// toolkit half installs real ones; with QOR_TOOL_UI_SCRIPT set, both are answered from that file
// instead, one line per box or dialog in order, and recorded in the file QOR_TOOL_UI_LOG names.
//
// Script lines: a box takes the answer number on its line (1 OK, 2 Cancel, 6 Yes, 7 No; anything else
// or no line left: the box's default answer); a file dialog takes the line as the chosen path (an empty
// line, "<cancel>" or no line left: cancelled). Log lines, tab-separated, line breaks written as \n:
//   box <caption> <style in hexadecimal> <text>
//   file <title> <filter> <answer>
#pragma once

#include <functional>
#include <string>

namespace tools {

struct FileDialogRequest
{
    std::string title;
    std::string filter; ///< "Description|*.a;*.b|Description|*.*" (a trailing '|' is allowed)
    std::string initialName;
};

/// Returns the chosen file's full path, empty when cancelled.
using FileDialogHandler = std::function<std::string(const FileDialogRequest&)>;
/// Installs the file dialog; an empty handler restores the headless one (always cancelled). Returns the
/// previous handler.
FileDialogHandler setFileDialogHandler(FileDialogHandler handler);
std::string chooseFile(const FileDialogRequest& request);
/// The filter with each pattern's upper-case form beside it ("*.ldf" -> "*.ldf;*.LDF"), since the
/// toolkit's dialogs compare names with their case; descriptions are kept as they are.
std::string BothCasesFilter(const std::string& filter);

/// Installs the scripted handlers when QOR_TOOL_UI_SCRIPT is set; true then.
bool installScriptedUi();

/// Shows a tool's message box (OK button, no icon unless given) titled with the tool's name.
int toolMessage(const std::string& tool, const std::string& text, unsigned style = 0);

/// Runs a tool's body: a ToolFailure or platform::ado::Error that leaves it is shown as
/// "Error <number> <description>" and the tool ends with failureStatus.
int runGuarded(const std::string& tool, int failureStatus, const std::function<int()>& body);

} // namespace tools
