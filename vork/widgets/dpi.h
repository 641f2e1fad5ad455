// Lengths written for a 96-dpi screen, scaled to the resolution of a window or device context.
// Nothing is cached: every call opens a device context and reads its vertical resolution.
#pragma once

class wxDC;
class wxSize;
class wxWindow;

namespace vork::gui::wx {

/// Vertical pixels per inch of a client device context on the window; the screen's for null.
unsigned getDpi(const wxWindow* window);
unsigned getScreenDpi();
unsigned dcDpi(const wxDC& dc);
/// getDpi x 100 / 96, truncated.
unsigned dpiScalePercent(const wxWindow* window);
/// length x dpiScalePercent / 100, truncated (unsigned arithmetic).
unsigned dpiScale(const wxWindow* window, unsigned length);
wxSize dpiScaleSize(const wxWindow* window, unsigned width, unsigned height);
/// The device context's vertical resolution x 100 / 96, truncated.
unsigned dcScalePercent(const wxDC& dc);
unsigned dcScale(const wxDC& dc, unsigned length);
wxSize dcScaleSize(const wxDC& dc, unsigned width, unsigned height);
/// The arithmetic of the helpers: dpi x 100 / 96, then length x percent / 100.
constexpr unsigned scalePercentOfDpi(unsigned dpi)
{
    return dpi * 100u / 96u;
}
constexpr unsigned scaleByPercent(unsigned length, unsigned percent)
{
    return length * percent / 100u;
}

} // namespace vork::gui::wx
