// ScreenGraphics: what an open setup hands out for drawing its screens, renderers and the font
// manager. ScreenGraphicsWxGdi (screen_graphics_wx.h) is the toolkit's.
#pragma once

#include <memory>

class FontManager;
class GaugeRenderer;

class ScreenGraphics
{
public:
    virtual ~ScreenGraphics();
    /// A new renderer, owned by the caller, bound to the font manager (which must outlive it).
    virtual std::unique_ptr<GaugeRenderer> createRenderer() = 0;
    virtual FontManager& fontManager() = 0;
};
