// Font choices and fitting a font to a pixel height.
#include "vork/widgets/font_helpers.h"

#include <wx/dc.h>

#include <algorithm>

namespace vork::gui::wx {

wxFont FontChoice::resolve(const wxFont& defaultFont) const
{
    wxFont result = useDefault || !font.IsOk() ? defaultFont : font;
    if (!keepStyle && result.IsOk()) {
        result.SetWeight(weight);
        result.SetStyle(style);
    }
    return result;
}

int fitPointSize(int height, int ppi, const std::function<int(int pointSize)>& measure)
{
    if (ppi <= 0)
        ppi = 96;
    int n = height * 72 / ppi + 2; // the first size tried is one above the estimate
    for (;;) {
        n = std::max(n - 1, 4); // small heights would start below the 4-point floor
        const int measured = measure(n);
        if (n <= 4 || (measured != 0 && measured <= height))
            return n;
    }
}

wxFont fitFontToHeight(wxFont& font, int height, wxDC& dc)
{
    fitPointSize(height, dc.GetPPI().y, [&](int pointSize) {
        font.SetPointSize(pointSize);
        dc.SetFont(font);
        return dc.GetTextExtent("8").y;
    });
    return font;
}

} // namespace vork::gui::wx
