// Label measurement for the axis tick generator with a font on a screen device context.
#pragma once

#include <memory>

#include <wx/font.h>

#include "vork/axis/axis_tick_gen.h"

class wxScreenDC;

namespace vork::gui::wx {

class AxisTickGenMetricsWxFont : public AxisTickGenMetrics
{
public:
    explicit AxisTickGenMetricsWxFont(const wxFont& font);
    ~AxisTickGenMetricsWxFont() override;

    /// Opens a new screen device context with the font (replacing one still open).
    void beginMeasure() override;
    void endMeasure() override;
    /// Measures on the open device context; outside a measurement on a temporary one.
    TextExtent textExtent(const String& text) override;

    const wxFont& font() const { return font_; }

private:
    wxFont font_;
    std::unique_ptr<wxScreenDC> dc_;
};

} // namespace vork::gui::wx
