// Window placement in the application's registry profile, and keeping a rectangle on a monitor's work
// area. The screen layout comes from the caller (the program asks the toolkit), so nothing here needs
// a display.
#pragma once

#include <vector>

namespace editor {

struct SgbRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const SgbRect&) const = default;
};

struct SgbMonitor
{
    SgbRect area; ///< the monitor in screen coordinates
    SgbRect workArea; ///< without task bars and panels
};

struct SgbScreen
{
    std::vector<SgbMonitor> monitors; ///< the primary monitor first
    int iconWidth = 32;
    int iconHeight = 32;
};

/// Moves a rectangle onto the work area of the monitor nearest to its top-left corner (the primary's
/// when none is given): its top not above the work area, its left and right edges not within 10 pixels
/// outside, its top not within 10 pixels of the bottom. minimumSize grows it to 200 by 200 at least;
/// shrink cuts a rectangle larger than the work area to the work area's size.
void FitRectToWorkArea(SgbRect& rect, bool minimumSize, bool shrink, const SgbScreen& screen);
/// The form of the resizable dialogs: no minimum, shrinking.
void FitRectToWorkArea(SgbRect& rect, const SgbScreen& screen);

/// Where a main window of the given size opens when no placement is stored: centred on the primary
/// monitor's work area and no larger than it (less a 5 % border); the size as given without monitors.
SgbRect FirstWindowRect(int width, int height, const SgbScreen& screen);

/// A window's placement as the toolkit reports it.
struct SgbWindowPlacement
{
    int flags = 0;
    int showCmd = 1; ///< 1 normal, 2 minimised, 3 maximised
    SgbRect normalPosition; ///< in work-area coordinates
};

/// The creation values of a window that ApplyWindowPlacement sets.
struct SgbCreateParams
{
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    unsigned style = 0;
};

inline constexpr unsigned kStyleMinimize = 0x20000000;
inline constexpr unsigned kStyleMaximize = 0x01000000;

/// Writes ShowCmd, Flags, Top, Left, Bottom and Right to the registry section, unless a file name was
/// given on the program's command line.
void SaveWindowPlacement(
    const SgbWindowPlacement& placement, const char* section, bool fileNameOnCommandLine);

/// Reads the section's placement; when all six values are there, sets the creation values from the
/// rectangle fitted to the work area (moved by the primary work area's origin, kept where an icon still
/// shows), adds the minimised or maximised style, stores ShowCmd in *applicationShowCmd when that is
/// given, and returns true. With a value missing nothing changes and it returns false.
bool ApplyWindowPlacement(
    const char* section, SgbCreateParams& params, const SgbScreen& screen, int* applicationShowCmd);

} // namespace editor
