// What gauges measure their text through: FontManager hands out the metrics of a GaugeFont, which
// FontMetricsImpl answers. The toolkit's implementation is FontManagerWx (font_manager_wx.h).
#pragma once

#include <memory>

#include "trelliq/gauges/gauge_font.h"
#include "trelliq/gauges/gauge_geometry.h"

/// Measures text in one font. GUI thread only.
class FontMetricsImpl
{
public:
    virtual ~FontMetricsImpl();
    /// Width and height of the text; the last text measured is answered from a cache.
    virtual GaugeSize textExtent(const vork::String& text) = 0;
    virtual int charHeight() = 0;
    virtual int lineHeight() = 0;
};

class FontManager
{
public:
    virtual ~FontManager();
    /// The shared metrics of the font, made on first request. A font with an empty face or height
    /// 0 throws std::domain_error "FontManagerWx unexpected cache fail".
    virtual std::shared_ptr<FontMetricsImpl> metrics(const GaugeFont& font) = 0;
};
