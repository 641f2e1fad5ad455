// Out-of-line parts of the drawing interfaces: destructors and the base renderer's defaults.
#include "trelliq/gauges/gauge_renderer.h"

#include "trelliq/gauges/font_manager.h"
#include "trelliq/gauges/screen_graphics.h"

FontMetricsImpl::~FontMetricsImpl() = default;
FontManager::~FontManager() = default;
ScreenGraphics::~ScreenGraphics() = default;
GaugeRenderer::~GaugeRenderer() = default;

void GaugeRenderer::setClip(const GaugeRect& rect)
{
    clipRect = rect;
}

void GaugeRenderer::setRasterOperation(RasterOperation) { }

void GaugeRenderer::reserved(GaugePoint) { }
