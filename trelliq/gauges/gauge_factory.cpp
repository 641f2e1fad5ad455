// The gauge factory: the type code table and the unknown gauge.
#include "trelliq/gauges/gauge_factory.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "trelliq/gauges/gauge_group.h"
#include "trelliq/gauges/gauge_renderer.h"

namespace {

std::shared_ptr<Gauge> makeGroup(GaugeModel& model, SetupItemPtr item)
{
    return std::make_shared<GaugeGroup>(model, std::move(item));
}

// The classes without a maker are the gauge types that are not part of the program yet.
constexpr std::array<GaugeTypeEntry, 22> kTable { {
    { 1, "VTBarGauge", nullptr },
    { 2, "HTBarGauge", nullptr },
    { 3, "VSBarGauge", nullptr },
    { 4, "HSBarGauge", nullptr },
    { 5, "BarTachoGauge", nullptr },
    { 6, "ValueGauge", nullptr },
    { 7, "TextGauge", nullptr },
    { 8, "LimiterGauge", nullptr },
    { 9, "BitmapGauge", nullptr },
    { 11, "RoundTachoGauge", nullptr },
    { 12, "WarningGauge", nullptr },
    { 13, "TextInputGauge", nullptr },
    { 14, "ShapeGauge", nullptr },
    { 15, "CrossHairGauge", nullptr },
    { 20, "TextHistoryGauge", nullptr },
    { 23, "GraphGauge", nullptr },
    { 25, "TextMsgGauge", nullptr },
    { 28, "NeedleGauge", nullptr },
    { 31, "MenuGauge", nullptr },
    { 35, "AnimationGauge", nullptr },
    { 38, "GaugeGroup", &makeGroup },
    { 39, "BitGauge", nullptr },
} };

} // namespace

std::span<const GaugeTypeEntry> gaugeTypeTable()
{
    return kTable;
}

const GaugeTypeEntry* findGaugeType(std::uint16_t code)
{
    auto it = std::lower_bound(
        kTable.begin(), kTable.end(), code, [](const GaugeTypeEntry& e, std::uint16_t c) { return e.code < c; });
    return it != kTable.end() && it->code == code ? &*it : nullptr;
}

std::shared_ptr<Gauge> Gauge::create(GaugeModel& model, SetupItemPtr item, std::uint16_t code)
{
    const GaugeTypeEntry* entry = findGaugeType(code);
    if (!entry || !entry->make)
        return nullptr;
    return entry->make(model, std::move(item));
}

std::shared_ptr<Gauge> Gauge::createFromItem(GaugeModel& model, SetupItemPtr item)
{
    if (!item || !item->isValid())
        return nullptr;
    bool found = false;
    const auto code = item->getValueT<std::uint16_t>(VID_GAUGE, 0, &found);
    if (!found || code == 10 || code == 16)
        return nullptr;
    if (std::shared_ptr<Gauge> gauge = create(model, item, code))
        return gauge;
    return std::make_shared<UnknownGauge>(model, std::move(item), code);
}

UnknownGauge::UnknownGauge(GaugeModel& model, SetupItemPtr item, std::uint16_t code)
    : Gauge(model, std::move(item), code)
{
    nameEditable = true;
}

vork::String UnknownGauge::icon(const vork::String& suffix) const
{
    return vork::String("gauge-unknown") + suffix + ".png";
}

void UnknownGauge::draw(GaugeRenderer& renderer)
{
    renderer.setPen(GaugeColour { 255, 0, 0, 255 }, 1.0);
    renderer.drawRect(GaugeRect { 0, 0, width.value, height.value });
}

void UnknownGauge::add(const GaugeRect&)
{
    throw std::domain_error("Should not be able to add an UnknownGauge");
}
