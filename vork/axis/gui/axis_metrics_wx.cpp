// Label measurement with a wxFont on a screen device context.
#include "vork/axis/gui/axis_metrics_wx.h"

#include <wx/dcscreen.h>

namespace vork::gui::wx {

// Measures label texts with a stored font, keeping one screen device context open from
// beginMeasure to endMeasure so that a series of labels shares it.
AxisTickGenMetricsWxFont::AxisTickGenMetricsWxFont(const wxFont& font)
    : font_(font)
{
}

AxisTickGenMetricsWxFont::~AxisTickGenMetricsWxFont() = default;

void AxisTickGenMetricsWxFont::beginMeasure()
{
    dc_ = std::make_unique<wxScreenDC>();
    dc_->SetFont(font_);
}

void AxisTickGenMetricsWxFont::endMeasure()
{
    dc_.reset();
}

TextExtent AxisTickGenMetricsWxFont::textExtent(const String& text)
{
    wxSize size;
    // Without an open series, the local context lives just for this call.
    if (dc_) {
        size = dc_->GetTextExtent(text);
    } else {
        wxScreenDC dc;
        dc.SetFont(font_);
        size = dc.GetTextExtent(text);
    }
    return { size.x, size.y };
}

} // namespace vork::gui::wx
