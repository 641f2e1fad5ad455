// The editor's assertion: a failed internal check is shown to the user, who chooses between going on
// and ending the program, and the operation under way is abandoned by an exception.
#pragma once

#include <string>

namespace editor {

/// Thrown by AssertFailed; the application's message loop catches it. quit is true when the user
/// chose Cancel (end the program), false for OK (go on).
struct VSgbAssertException
{
    explicit VSgbAssertException(bool quitRequested)
        : quit(quitRequested)
    {
    }
    bool quit;
};

/// The text of the assertion box for a failed check.
std::string ComposeAssertionText(
    const std::string& programPath, const char* expression, const char* file, int line);

/// Shows the assertion box (error icon, OK and Cancel, task-modal) through platform::ui and throws
/// VSgbAssertException with the user's choice. While a VSgbHeldAssertions lives it shows nothing:
/// the first text waits for ShowHeldAssertion and the exception says OK. Never returns.
[[noreturn]] void AssertFailed(const char* expression, const char* file, int line);

/// Holds the assertion boxes back while it lives (a window paints: a modal box there would let the
/// paint run again inside it). Scopes nest.
class VSgbHeldAssertions
{
public:
    VSgbHeldAssertions();
    ~VSgbHeldAssertions();
    VSgbHeldAssertions(const VSgbHeldAssertions&) = delete;
    VSgbHeldAssertions& operator=(const VSgbHeldAssertions&) = delete;
};

/// Whether an assertion text waits to be shown.
bool HasHeldAssertion();
/// Shows the waiting text in the assertion box and forgets it; true when the user chose Cancel.
/// False when none waits.
bool ShowHeldAssertion();

/// AssertFailed when the condition does not hold.
inline void SgbAssert(bool condition, const char* expression, const char* file, int line)
{
    if (!condition)
        AssertFailed(expression, file, line);
}

} // namespace editor
