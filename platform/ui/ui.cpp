#include "platform/ui/ui.h"

#include <mutex>
#include <utility>

namespace platform::ui {

namespace {
std::mutex gMutex;
MessageBoxHandler gBoxHandler;
TaskDialogHandler gDialogHandler;

TaskDialogResult defaultDialogResult(const TaskDialogRequest& request)
{
    TaskDialogResult result;
    if (request.defaultButton != 0)
        result.button = request.defaultButton;
    else if (!request.buttons.empty())
        result.button = request.buttons.front().id;
    else
        result.button = IDOK;
    return result;
}
} // namespace

std::vector<int> buttonsOf(unsigned style)
{
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return { IDOK, IDCANCEL };
    case MB_ABORTRETRYIGNORE:
        return { IDABORT, IDRETRY, IDIGNORE };
    case MB_YESNOCANCEL:
        return { IDYES, IDNO, IDCANCEL };
    case MB_YESNO:
        return { IDYES, IDNO };
    case MB_RETRYCANCEL:
        return { IDRETRY, IDCANCEL };
    case MB_CANCELTRYCONTINUE:
        return { IDCANCEL, IDTRYAGAIN, IDCONTINUE };
    default:
        return { IDOK };
    }
}

int defaultAnswer(unsigned style)
{
    const std::vector<int> buttons = buttonsOf(style);
    const std::size_t index = (style & MB_DEFMASK) >> 8;
    return index < buttons.size() ? buttons[index] : buttons.front();
}

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler)
{
    std::lock_guard lock(gMutex);
    return std::exchange(gBoxHandler, std::move(handler));
}

int messageBox(std::string_view text, std::string_view caption, unsigned style, void* owner)
{
    MessageBoxHandler handler;
    {
        std::lock_guard lock(gMutex);
        handler = gBoxHandler;
    }
    if (!handler)
        return defaultAnswer(style);
    try {
        return handler(MessageBoxRequest { std::string(text), std::string(caption), style, owner });
    } catch (...) {
        return defaultAnswer(style);
    }
}

TaskDialogHandler setTaskDialogHandler(TaskDialogHandler handler)
{
    std::lock_guard lock(gMutex);
    return std::exchange(gDialogHandler, std::move(handler));
}

TaskDialogResult taskDialog(const TaskDialogRequest& request)
{
    TaskDialogHandler handler;
    {
        std::lock_guard lock(gMutex);
        handler = gDialogHandler;
    }
    if (!handler)
        return defaultDialogResult(request);
    try {
        return handler(request);
    } catch (...) {
        return defaultDialogResult(request);
    }
}

} // namespace platform::ui
