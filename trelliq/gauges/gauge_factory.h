// The gauge type codes (VID_GAUGE) with their classes, and UnknownGauge, which keeps an item whose
// code has no class.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "trelliq/gauges/gauge.h"

/// One code of the table. make is null while the class is not part of the program; such codes
/// load as UnknownGauge.
struct GaugeTypeEntry
{
    using Maker = std::shared_ptr<Gauge> (*)(GaugeModel& model, SetupItemPtr item);

    std::uint16_t code;
    const char* className;
    Maker make;
};

/// Codes 1-9, 11-15, 20, 23, 25, 28, 31, 35, 38, 39 in ascending order: the 21 gauge types and the
/// group.
std::span<const GaugeTypeEntry> gaugeTypeTable();
/// The entry of a code, or null.
const GaugeTypeEntry* findGaugeType(std::uint16_t code);

/// Drawn as a red frame; its name, position and size can change, every other value of its item
/// stays as it is.
class UnknownGauge final : public Gauge
{
public:
    /// Keeps the stored code as its type code; the name is the user's.
    UnknownGauge(GaugeModel& model, SetupItemPtr item, std::uint16_t code);

    vork::String classKey() const override { return vork::String("gaugeClass/Unknown"); }
    vork::String icon(const vork::String& suffix) const override;
    vork::String svgIcon() const override { return vork::String("gauge-unknown.svg"); }
    void setupPreview(const GaugeRect& rect) override { setGeometry(rect); }
    GaugeSize defaultSize() const override { return { 30, 30 }; }
    /// A 1-pixel opaque red outline around the gauge's size.
    void draw(GaugeRenderer& renderer) override;
    vork::String inputName() override { return inputChannelName(); }

protected:
    /// std::domain_error "Should not be able to add an UnknownGauge".
    void add(const GaugeRect& rect) override;
    void load() override { loadCommon(); }
};
