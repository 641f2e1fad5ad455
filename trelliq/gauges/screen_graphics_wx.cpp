// The screen graphics of an open setup.
#include "trelliq/gauges/screen_graphics_wx.h"

#include "trelliq/gauges/gauge_renderer_gdi.h"

// Binds each renderer it creates to the one font manager it owns, so renderers must go before this
// object.
ScreenGraphicsWxGdi::ScreenGraphicsWxGdi()
    : fonts_(FontManagerWx::ClearTypeAll)
{
}

ScreenGraphicsWxGdi::~ScreenGraphicsWxGdi() = default;

std::unique_ptr<GaugeRenderer> ScreenGraphicsWxGdi::createRenderer()
{
    return std::make_unique<GaugeRendererGdi>(fonts_);
}
