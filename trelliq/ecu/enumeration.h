// vorkcom::Enumeration: texts for raw values or ranges of raw values, used to show, parse and step
// the values of options and channels, and turned into the value-text table of a logged channel.
#pragma once

#include <vector>

#include "trelliq/ecu/qin_item.h"

namespace zdm {
struct ValueTextTable;
}

namespace vorkcom {

class Enumeration : public QinItem
{
public:
    struct Entry
    {
        vork::String text;
        vork::Number low;
        vork::Number high; ///< type 0: a single value; else the range low <= v < high
    };

    using QinItem::QinItem;

    std::uint64_t accept(vork::Visitor& visitor) override;
    std::unique_ptr<MetaObject> clone() const override;
    Enumeration* asEnumeration() override { return this; }
    int kind() override { return KindEnumeration; }
    /// An empty stored name becomes "Enumeration <index + 1>" once the item has an index.
    const String& name(ICalibration* calibration) override;
    std::uint32_t rawType(ICalibration* calibration) override;
    Number toEngineering(const Number& raw, const ElementIndexes&, ICalibration*) override { return raw; }
    Number toRaw(const Number& value, const ElementIndexes&, ICalibration*) override { return value; }
    /// The text of the covering entry, else the invalid-value text.
    void rawToText(String& out, const Number& raw, const ElementIndexes& indexes, int decimals,
        ICalibration* calibration) override;
    /// The value of the first entry with exactly that text; else ok false and entry 0's value.
    Number textToRaw(
        const String& text, const ElementIndexes& indexes, bool* ok, ICalibration* calibration) override;
    /// The value of the entry steps away from the covering one, kept within the list.
    Number stepRaw(
        const Number& raw, int steps, const ElementIndexes& indexes, ICalibration* calibration) override;
    void minimum(Number& out, ICalibration* calibration) override;
    void maximum(Number& out, ICalibration* calibration) override;
    void rawLimits(
        Number* minimum, Number* maximum, const ElementIndexes& indexes, ICalibration* calibration) override;
    void engineeringLimits(
        Number* minimum, Number* maximum, const ElementIndexes& indexes, ICalibration* calibration) override;

    /// The text of the last entry longer than the text passed in; "-" when none is.
    void widestEntryText(String& text) const;
    /// The first entry that covers the value, -1 when none does.
    std::int32_t findEntry(const Number& value) const;
    std::int32_t findText(const String& text) const;
    String entryText(std::int32_t position) const;
    Number entryValue(std::int32_t position) const;
    std::int32_t entryCount() const { return static_cast<std::int32_t>(entries.size()); }
    /// Fills the value-text table of a logged channel: the entries sorted by the unsigned payload
    /// of their values, numbered from 0.
    void toTextTable(zdm::ValueTextTable& table) const;

    std::vector<Entry> entries;
    String invalidText;
};

} // namespace vorkcom
