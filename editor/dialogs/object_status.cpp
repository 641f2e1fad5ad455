/*
 * Shows a validation result through the installed handler, or as plain text in a message box while
 * the handler is empty.
 */
#include "editor/dialogs/object_status.h"

#include "platform/ui/ui.h"

#include <utility>

namespace editor {

namespace {

ObjectStatusDialogHandler& dialog()
{
    static ObjectStatusDialogHandler handler;
    return handler;
}

} // namespace

ObjectStatusDialogHandler SetObjectStatusDialogHandler(ObjectStatusDialogHandler handler)
{
    return std::exchange(dialog(), std::move(handler));
}

std::string ComposeObjectStatusText(const ObjectStatusInfo& info)
{
    std::string text;
    for (const ObjectStatusRow& row : info.rows) {
        // Every row adds at least ": ", so the text is empty only before the first row and the
        // newline falls between rows, with none at the end.
        if (!text.empty())
            text += '\n';
        text += row.type + ": " + row.title;
    }
    return text;
}

void ShowObjectStatusDialog(const ObjectStatusInfo& info)
{
    if (dialog())
        dialog()(info);
    else
        platform::ui::messageBox(
            ComposeObjectStatusText(info), info.caption, platform::ui::MB_OK | info.icon);
}

} // namespace editor
