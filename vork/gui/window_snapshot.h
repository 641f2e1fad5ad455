// Drawing a window and all its descendants, as they look on screen, into a device context (a drag
// image, a preview). The toolkit draws the window tree offscreen: self-drawn windows run their own
// paint handlers into the target, native controls are drawn by the platform, children over their
// parents.
#pragma once

class wxDC;
class wxWindow;

namespace vork::gui::wx {

/// Draws the window with its descendants at the target's origin. Only what is shown on screen is
/// drawn: a hidden or not yet mapped window draws nothing, and separate top-level windows (popups,
/// dialogs) are not part of the tree. False when nothing could be drawn (no window, a target
/// without a drawing surface, or a platform without offscreen drawing).
bool renderWindowTo(wxWindow* window, wxDC& dc);

/// Text drawn into `target` (an off-screen bitmap's context) from now on is rendered as on the
/// surface `screen` draws on (its antialiasing, hinting and metrics): what is drawn off screen and
/// copied to the window then looks as drawn there directly. False when either has no drawing surface.
bool takeTextRendering(const wxDC& screen, wxDC& target);

/// Whether the platform draws controls with visual themes (always so with GTK).
bool visualThemesActive();

/// The border a themed window is drawn with: wxBORDER_THEME stays while visual themes are active
/// and becomes wxBORDER_SUNKEN otherwise; other borders are unchanged.
int themedBorderForPrint(int border, bool themesActive = visualThemesActive());

} // namespace vork::gui::wx
