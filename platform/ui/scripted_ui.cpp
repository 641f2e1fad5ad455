/*
 * Answers boxes and dialogs from one shared queue. Construction swaps in two handlers that capture
 * this, record the request and then take the next answer through next(); destruction puts the
 * previous pair back. Nested instances must therefore end in reverse order of construction.
 */
#include "platform/ui/scripted_ui.h"

namespace platform::ui {

ScriptedUi::ScriptedUi()
{
    mPreviousBox = setMessageBoxHandler([this](const MessageBoxRequest& request) {
        mBoxes.push_back(request);
        return next(defaultAnswer(request.style));
    });
    mPreviousDialog = setTaskDialogHandler([this](const TaskDialogRequest& request) {
        mDialogs.push_back(request);
        TaskDialogResult result;
        int fallback = request.defaultButton;
        // Same choice as the headless one in ui.cpp: default id, else first button, else IDOK.
        if (fallback == 0)
            fallback = request.buttons.empty() ? IDOK : request.buttons.front().id;
        result.button = next(fallback);
        return result;
    });
}

ScriptedUi::~ScriptedUi()
{
    setMessageBoxHandler(std::move(mPreviousBox));
    setTaskDialogHandler(std::move(mPreviousDialog));
}

void ScriptedUi::answer(int id)
{
    mAnswers.push_back(id);
}

std::vector<std::string> ScriptedUi::texts() const
{
    std::vector<std::string> result;
    for (const MessageBoxRequest& box : mBoxes)
        result.push_back(box.text);
    return result;
}

void ScriptedUi::clear()
{
    mAnswers.clear();
    mBoxes.clear();
    mDialogs.clear();
}

int ScriptedUi::next(int fallback)
{
    if (mAnswers.empty())
        return fallback;
    const int id = mAnswers.front();
    mAnswers.pop_front();
    return id;
}

} // namespace platform::ui
