// Test helper: answers message boxes and task dialogs from a script and records what was shown.
#pragma once

#include "platform/ui/ui.h"

#include <deque>
#include <string>
#include <vector>

namespace platform::ui {

/// Installs itself as the message-box and task-dialog handler for its lifetime and restores the
/// previous handlers afterwards. Scripted answers are used in order; when none is left, a box gets
/// its default answer.
class ScriptedUi
{
public:
    ScriptedUi();
    ~ScriptedUi();
    ScriptedUi(const ScriptedUi&) = delete;
    ScriptedUi& operator=(const ScriptedUi&) = delete;

    /// Queues the answer of the next message box or task dialog.
    void answer(int id);

    const std::vector<MessageBoxRequest>& boxes() const { return mBoxes; }
    const std::vector<TaskDialogRequest>& dialogs() const { return mDialogs; }
    /// The texts of the message boxes shown so far.
    std::vector<std::string> texts() const;
    void clear();

private:
    int next(int fallback);

    std::deque<int> mAnswers;
    std::vector<MessageBoxRequest> mBoxes;
    std::vector<TaskDialogRequest> mDialogs;
    MessageBoxHandler mPreviousBox;
    TaskDialogHandler mPreviousDialog;
};

} // namespace platform::ui
