// The framework's internal checks. A failed check goes to the handler the program installs (the
// editor shows its assertion box there); without one it throws std::logic_error.
#pragma once

namespace mfc {

/// Called with the failed expression, the source name and the line. It should not return (it throws
/// or ends the program); when it does return, AssertFailed throws as if none were installed.
using AssertHandler = void (*)(const char* expression, const char* file, int line);

/// Installs the handler of failed checks, null for the default; returns the one it replaces.
AssertHandler SetAssertHandler(AssertHandler handler) noexcept;
/// The installed handler; null when none is.
AssertHandler GetAssertHandler() noexcept;

/// Passes the failed check to the handler, then throws std::logic_error whose text names the
/// expression, the file and the line. Never returns.
[[noreturn]] void AssertFailed(const char* expression, const char* file, int line);

/// AssertFailed when the condition does not hold.
inline void Assert(bool condition, const char* expression, const char* file, int line)
{
    if (!condition)
        AssertFailed(expression, file, line);
}

} // namespace mfc
