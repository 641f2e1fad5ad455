// ScreenGraphicsWxGdi: the screen graphics of an open setup, with one font manager in mode 0 (every
// face anti-aliased) and renderers that draw into bitmaps.
#pragma once

#include "trelliq/gauges/font_manager_wx.h"
#include "trelliq/gauges/screen_graphics.h"

class ScreenGraphicsWxGdi final : public ScreenGraphics
{
public:
    ScreenGraphicsWxGdi();
    ~ScreenGraphicsWxGdi() override;

    /// A GaugeRendererGdi bound to the font manager.
    std::unique_ptr<GaugeRenderer> createRenderer() override;
    FontManagerWx& fontManager() override { return fonts_; }

private:
    FontManagerWx fonts_;
};
