/*
 * Routes boxes and dialogs to the handler in the process-wide slots, or picks the default answer.
 * The set functions swap a slot under its mutex and hand back the old handler; the show functions
 * copy it out under the same mutex and call the copy. No handler, or one that throws, leads to the
 * default answer.
 */
#include "platform/ui/ui.h"

#include "platform/ui/internal/handler_slots.h"

#include <mutex>
#include <utility>

namespace platform::ui {

namespace {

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

// Unknown types, such as 0x7, get the lone OK button, so the result is not empty and defaultAnswer
// can call front().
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
    // MB_DEFBUTTON2 is 0x100, which shifts down to index 1: with MB_YESNO that is IDNO.
    const std::size_t index = (style & MB_DEFMASK) >> 8;
    return index < buttons.size() ? buttons[index] : buttons.front();
}

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler)
{
    QorUiHandlerSlots& slots = *qor_ui_handler_slots();
    std::lock_guard lock(slots.mutex);
    return std::exchange(slots.box, std::move(handler));
}

int messageBox(std::string_view text, std::string_view caption, unsigned style, void* owner)
{
    // A copy, called after the lock is released, because the mutex is not recursive and a handler
    // may show another box or swap handlers.
    MessageBoxHandler handler;
    {
        QorUiHandlerSlots& slots = *qor_ui_handler_slots();
        std::lock_guard lock(slots.mutex);
        handler = slots.box;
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
    QorUiHandlerSlots& slots = *qor_ui_handler_slots();
    std::lock_guard lock(slots.mutex);
    return std::exchange(slots.dialog, std::move(handler));
}

TaskDialogResult taskDialog(const TaskDialogRequest& request)
{
    // Copied for the same reason; a handler replaced meanwhile lives on until this call ends.
    TaskDialogHandler handler;
    {
        QorUiHandlerSlots& slots = *qor_ui_handler_slots();
        std::lock_guard lock(slots.mutex);
        handler = slots.dialog;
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
