// DPI scaling helpers.
#include "vork/widgets/dpi.h"

#include <wx/dcclient.h>
#include <wx/dcscreen.h>
#include <wx/gdicmn.h>
#include <wx/window.h>

namespace vork::gui::wx {

unsigned getDpi(const wxWindow* window)
{
    if (!window)
        return getScreenDpi();
    // The device context needs a non-const window, but only its resolution is read here.
    wxClientDC dc(const_cast<wxWindow*>(window));
    return dcDpi(dc);
}

unsigned getScreenDpi()
{
    wxScreenDC dc;
    return dcDpi(dc);
}

unsigned dcDpi(const wxDC& dc)
{
    return unsigned(dc.GetPPI().y);
}

unsigned dpiScalePercent(const wxWindow* window)
{
    return scalePercentOfDpi(getDpi(window));
}

unsigned dpiScale(const wxWindow* window, unsigned length)
{
    // At 144 dpi the percentage is 150, so a length of 15 gives 2250 / 100, truncated to 22.
    return scaleByPercent(length, dpiScalePercent(window));
}

wxSize dpiScaleSize(const wxWindow* window, unsigned width, unsigned height)
{
    // Reading the percentage once scales both sides alike and opens a single device context for
    // the pair.
    unsigned percent = dpiScalePercent(window);
    return wxSize(int(scaleByPercent(width, percent)), int(scaleByPercent(height, percent)));
}

unsigned dcScalePercent(const wxDC& dc)
{
    return scalePercentOfDpi(dcDpi(dc));
}

unsigned dcScale(const wxDC& dc, unsigned length)
{
    // Uses the resolution of the context being drawn on, which may differ from the screen's, for
    // example on a printer.
    return scaleByPercent(length, dcScalePercent(dc));
}

wxSize dcScaleSize(const wxDC& dc, unsigned width, unsigned height)
{
    unsigned percent = dcScalePercent(dc);
    return wxSize(int(scaleByPercent(width, percent)), int(scaleByPercent(height, percent)));
}

} // namespace vork::gui::wx
