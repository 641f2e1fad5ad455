/*
 * Counts the live VSgbWaitCursor objects in one function-local static, so the installed callback
 * runs only when the count leaves zero and when it returns to zero, while objects nested in
 * between change only the count.
 */
#include "editor/shell/wait_cursor.h"

#include <utility>

namespace editor {
namespace {

struct WaitState
{
    VSgbWaitCursorShow show;
    int depth = 0;
};

WaitState& State()
{
    static WaitState state;
    return state;
}

} // namespace

VSgbWaitCursorShow SetWaitCursorShow(VSgbWaitCursorShow show)
{
    return std::exchange(State().show, std::move(show));
}

bool IsWaitCursorShown()
{
    return State().depth > 0;
}

VSgbWaitCursor::VSgbWaitCursor()
{
    WaitState& state = State();
    if (state.depth++ == 0 && state.show)
        state.show(true);
}

VSgbWaitCursor::~VSgbWaitCursor()
{
    WaitState& state = State();
    if (--state.depth == 0 && state.show)
        state.show(false);
}

} // namespace editor
