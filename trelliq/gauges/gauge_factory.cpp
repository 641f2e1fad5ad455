// The gauge factory: the type code table and the unknown gauge.
#include "trelliq/gauges/gauge_factory.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "trelliq/gauges/gauge_group.h"
#include "trelliq/gauges/gauge_renderer.h"
#include "trelliq/gauges/gauge_types.h"

namespace {

// Turns the type code stored in a setup item into a gauge object through a sorted table of codes,
// class names and makers. Loading an item reads its code and asks the table for a maker; a code
// that yields no gauge falls back to a placeholder that keeps the code and draws a red frame,
// except for two codes that give no gauge at all.
std::shared_ptr<Gauge> makeGroup(GaugeModel& model, SetupItemPtr item)
{
    return std::make_shared<GaugeGroup>(model, std::move(item));
}

// The classes without a maker are the gauge types that are not part of the program yet.
const std::array<GaugeTypeEntry, 22> kTable { {
    { 1, "VTBarGauge", gaugeTypeMaker(1) },
    { 2, "HTBarGauge", gaugeTypeMaker(2) },
    { 3, "VSBarGauge", gaugeTypeMaker(3) },
    { 4, "HSBarGauge", gaugeTypeMaker(4) },
    { 5, "BarTachoGauge", gaugeTypeMaker(5) },
    { 6, "ValueGauge", gaugeTypeMaker(6) },
    { 7, "TextGauge", gaugeTypeMaker(7) },
    { 8, "LimiterGauge", gaugeTypeMaker(8) },
    { 9, "BitmapGauge", gaugeTypeMaker(9) },
    { 11, "RoundTachoGauge", gaugeTypeMaker(11) },
    { 12, "WarningGauge", gaugeTypeMaker(12) },
    { 13, "TextInputGauge", gaugeTypeMaker(13) },
    { 14, "ShapeGauge", gaugeTypeMaker(14) },
    { 15, "CrossHairGauge", gaugeTypeMaker(15) },
    { 20, "TextHistoryGauge", gaugeTypeMaker(20) },
    { 23, "GraphGauge", gaugeTypeMaker(23) },
    { 25, "TextMsgGauge", gaugeTypeMaker(25) },
    { 28, "NeedleGauge", gaugeTypeMaker(28) },
    { 31, "MenuGauge", gaugeTypeMaker(31) },
    { 35, "AnimationGauge", gaugeTypeMaker(35) },
    { 38, "GaugeGroup", &makeGroup },
    { 39, "BitGauge", gaugeTypeMaker(39) },
} };

} // namespace

// The span views a constant table of static storage, so it stays valid after the call.
std::span<const GaugeTypeEntry> gaugeTypeTable()
{
    return kTable;
}

const GaugeTypeEntry* findGaugeType(std::uint16_t code)
{
    // The binary search needs kTable in ascending code order, so a new entry must go in its
    // numeric place. Code 10 lands on the entry for 11, and the equality test below turns that
    // into null.
    auto it = std::lower_bound(
        kTable.begin(), kTable.end(), code, [](const GaugeTypeEntry& e, std::uint16_t c) { return e.code < c; });
    return it != kTable.end() && it->code == code ? &*it : nullptr;
}

std::shared_ptr<Gauge> Gauge::create(GaugeModel& model, SetupItemPtr item, std::uint16_t code)
{
    const GaugeTypeEntry* entry = findGaugeType(code);
    // An entry may exist without a maker; both cases give the same empty answer.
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
    // The item is passed as a copy because the fallback below still needs it. Code 99 has no
    // entry, so it ends as an UnknownGauge holding 99.
    if (std::shared_ptr<Gauge> gauge = create(model, item, code))
        return gauge;
    return std::make_shared<UnknownGauge>(model, std::move(item), code);
}

UnknownGauge::UnknownGauge(GaugeModel& model, SetupItemPtr item, std::uint16_t code)
    : Gauge(model, std::move(item), code)
{
    // Makes the name writable, so it counts as automatic only while it is empty.
    nameEditable = true;
}

vork::String UnknownGauge::icon(const vork::String& suffix) const
{
    return vork::String("gauge-unknown") + suffix + ".png";
}

void UnknownGauge::draw(GaugeRenderer& renderer)
{
    renderer.setPen(GaugeColour { 255, 0, 0, 255 }, 1.0);
    // The frame starts at 0, 0 and takes just the size; the gauge's x and y play no part here.
    renderer.drawRect(GaugeRect { 0, 0, width.value, height.value });
}

void UnknownGauge::add(const GaugeRect&)
{
    // The base class demands an override, but a placeholder has no defaults to create; it stands
    // for an item that already exists.
    throw std::domain_error("Should not be able to add an UnknownGauge");
}
