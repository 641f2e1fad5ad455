/*
 * Keeps one replaceable handler per question in a function-local static, which the Set functions
 * swap and the Ask functions call.
 */
#include "editor/dialogs/confirm_questions.h"

#include <utility>

namespace editor {

namespace {

DeleteConfirmHandler& deleteHandler()
{
    static DeleteConfirmHandler handler;
    return handler;
}

CopyMoveConfirmHandler& copyMoveHandler()
{
    static CopyMoveConfirmHandler handler;
    return handler;
}

} // namespace

DeleteConfirmHandler SetDeleteConfirmHandler(DeleteConfirmHandler handler)
{
    return std::exchange(deleteHandler(), std::move(handler));
}

std::optional<bool> AskDeleteConfirmation(const std::string& text)
{
    // Calling an empty std::function would throw bad_function_call; nullopt also lets the caller
    // tell a missing dialog from a No, which is false.
    if (!deleteHandler())
        return std::nullopt;
    return deleteHandler()(text);
}

CopyMoveConfirmHandler SetCopyMoveConfirmHandler(CopyMoveConfirmHandler handler)
{
    return std::exchange(copyMoveHandler(), std::move(handler));
}

std::optional<bool> AskCopyMoveConfirmation(const std::string& text)
{
    if (!copyMoveHandler())
        return std::nullopt;
    return copyMoveHandler()(text);
}

} // namespace editor
