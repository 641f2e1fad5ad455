// Message boxes and task dialogs for library code. Programs install a toolkit handler; without one
// (headless runs) every box answers with its default button. Tests install a ScriptedUi.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

// Button sets (style & MB_TYPEMASK).
inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_OKCANCEL = 0x1;
inline constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
inline constexpr unsigned MB_YESNOCANCEL = 0x3;
inline constexpr unsigned MB_YESNO = 0x4;
inline constexpr unsigned MB_RETRYCANCEL = 0x5;
inline constexpr unsigned MB_CANCELTRYCONTINUE = 0x6;
inline constexpr unsigned MB_TYPEMASK = 0xF;
// Icons (style & MB_ICONMASK).
inline constexpr unsigned MB_ICONERROR = 0x10;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONWARNING = 0x30;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;
inline constexpr unsigned MB_ICONMASK = 0xF0;
// Default button (style & MB_DEFMASK).
inline constexpr unsigned MB_DEFBUTTON1 = 0x0;
inline constexpr unsigned MB_DEFBUTTON2 = 0x100;
inline constexpr unsigned MB_DEFBUTTON3 = 0x200;
inline constexpr unsigned MB_DEFBUTTON4 = 0x300;
inline constexpr unsigned MB_DEFMASK = 0xF00;
// Modality and placement.
inline constexpr unsigned MB_APPLMODAL = 0x0;
inline constexpr unsigned MB_SYSTEMMODAL = 0x1000;
inline constexpr unsigned MB_TASKMODAL = 0x2000;
inline constexpr unsigned MB_SETFOREGROUND = 0x10000;
inline constexpr unsigned MB_TOPMOST = 0x40000;

// Answers.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
inline constexpr int IDTRYAGAIN = 10;
inline constexpr int IDCONTINUE = 11;

struct MessageBoxRequest
{
    std::string text;
    std::string caption; ///< empty: the program's default title
    unsigned style = MB_OK;
    void* owner = nullptr; ///< owner window, null for none
};

/// The buttons of a style's button set, in display order.
std::vector<int> buttonsOf(unsigned style);
/// The answer of the style's default button (the first button when the index is out of range).
int defaultAnswer(unsigned style);

using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;
/// Installs the handler that shows message boxes; an empty handler restores the headless default.
/// Returns the previous handler.
MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler);

/// Shows a message box and returns the answer (an ID... value). Never throws: a handler that
/// throws counts as the default answer.
int messageBox(
    std::string_view text, std::string_view caption = {}, unsigned style = MB_OK, void* owner = nullptr);

struct TaskDialogButton
{
    int id = IDOK;
    std::string label;
};

struct TaskDialogRequest
{
    std::string title;
    std::string heading;
    std::string text;
    unsigned icon = 0; ///< one of the MB_ICON values, or 0
    std::vector<TaskDialogButton> buttons;
    int defaultButton = 0; ///< id; 0: the first button
    std::string verificationText; ///< check box text; empty: no check box
    void* owner = nullptr;
};

struct TaskDialogResult
{
    int button = IDCANCEL;
    bool verified = false;
};

using TaskDialogHandler = std::function<TaskDialogResult(const TaskDialogRequest&)>;
/// Installs the task dialog handler; an empty handler restores the headless default.
TaskDialogHandler setTaskDialogHandler(TaskDialogHandler handler);

/// Shows a task dialog. Headless: the default button, check box clear. Never throws.
TaskDialogResult taskDialog(const TaskDialogRequest& request);

} // namespace platform::ui
