// Helpers of the widget tests: screenshots of open windows and golden-image comparison.
#pragma once

#include <string>

class wxImage;
class wxRect;
class wxWindow;

namespace vork::gui::wx::testing {

/// Shows and paints the window, then saves what the screen shows of it as
/// <build>/screenshots/<name>.png.
void saveScreenshot(wxWindow* window, const std::string& name);

/// Lays out the top-level window's pending size changes, then paints it at once.
void paintNow(wxWindow* top);

/// Saves an image drawn off screen as <build>/screenshots/<name>.png.
void saveImage(const wxImage& image, const std::string& name);

/// What the display shows in the area (screen coordinates), read from the X server; a null image
/// without an X display.
wxImage grabScreen(const wxRect& area);

/// Handles in the toolkit every event the display server has sent so far (a round trip to the
/// server, then the toolkit's queue run empty); false without an X display.
bool handleDisplayEvents();

/// Raises the window's frame, puts the pointer over the window and gives it the keyboard focus, so
/// that simulated keys reach it; true once it has the focus.
bool focusForTyping(wxWindow* window);

/// Whether the toolkit lays the window's scroll bars over its contents (1) or gives them room of
/// their own (0); -1 where the window is no scrolled window of the toolkit's.
int toolkitOverlayScrolling(const wxWindow* window);

/// Sets the application's theme number while it lives. The test main makes a plain toolkit
/// application, so the first scope makes an application object of the program's kind beside it.
class ThemeScope
{
public:
    explicit ThemeScope(int mode);
    ~ThemeScope();
    ThemeScope(const ThemeScope&) = delete;
    ThemeScope& operator=(const ThemeScope&) = delete;

private:
    int old_;
};

/// Compares with <dataDir>/<name> channel by channel (alpha included) within `tolerance`. On a
/// mismatch or a missing golden file the actual image is written to <build>/golden-actual/<name>
/// and the answer says why.
std::string compareGoldenIn(
    const std::string& dataDir, const wxImage& actual, const std::string& name, int tolerance = 2);

#ifdef QOR_TEST_DATA
/// The same with the calling test program's own tests/data (inline: the helpers' object is shared
/// by test programs of other modules).
inline std::string compareGolden(const wxImage& actual, const std::string& name, int tolerance = 2)
{
    return compareGoldenIn(QOR_TEST_DATA, actual, name, tolerance);
}
#endif

} // namespace vork::gui::wx::testing
