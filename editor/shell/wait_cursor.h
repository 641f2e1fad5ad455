// The application's wait cursor while a long command runs: shown from the first VSgbWaitCursor of a
// command to the end of the last one (nested ones count once), also when an exception leaves it.
#pragma once

#include <functional>

namespace editor {

/// Shows (true) or takes away (false) the wait cursor; the program installs the toolkit's busy cursor.
using VSgbWaitCursorShow = std::function<void(bool shown)>;
/// Installs how the cursor is shown; the previous way. Without one, only the state is kept.
VSgbWaitCursorShow SetWaitCursorShow(VSgbWaitCursorShow show);
/// Whether a wait cursor is up.
bool IsWaitCursorShown();

class VSgbWaitCursor
{
public:
    VSgbWaitCursor();
    ~VSgbWaitCursor();
    VSgbWaitCursor(const VSgbWaitCursor&) = delete;
    VSgbWaitCursor& operator=(const VSgbWaitCursor&) = delete;
};

} // namespace editor
