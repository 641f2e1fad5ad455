// The maker of gauge backgrounds that the program installs.
#include "trelliq/gauges/gauge_background.h"

#include <utility>

namespace {

GaugeBackgroundMaker& makerSlot()
{
    static GaugeBackgroundMaker maker;
    return maker;
}

} // namespace

GaugeBackground::~GaugeBackground() = default;

void setGaugeBackgroundMaker(GaugeBackgroundMaker maker)
{
    makerSlot() = std::move(maker);
}

std::unique_ptr<GaugeBackground> makeGaugeBackground(Gauge& gauge)
{
    const GaugeBackgroundMaker& maker = makerSlot();
    return maker ? maker(gauge) : nullptr;
}
