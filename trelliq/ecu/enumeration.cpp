#include "trelliq/ecu/enumeration.h"

#include <algorithm>

#include "trelliq/ecu/internal/visit.h"
#include "trelliq/ecu/value_text_table.h"
#include "vork/base/format.h"

namespace vorkcom {

using vork::Number;
using vork::String;

std::uint64_t Enumeration::accept(vork::Visitor& visitor)
{
    return internal::visitFirst<Enumeration, QinItem, MetaObject>(visitor, *this);
}

std::unique_ptr<MetaObject> Enumeration::clone() const
{
    return std::make_unique<Enumeration>(*this);
}

const String& Enumeration::name(ICalibration*)
{
    const String& stored = QinItem::storedName();
    if (stored.empty() && index() != -1)
        setName(vork::FormatArgs(vork::translate("Enumeration %1")).argInt(index() + 1).str());
    return QinItem::storedName();
}

std::uint32_t Enumeration::rawType(ICalibration*)
{
    return entries.empty() ? Number::S32 : entries.front().low.type();
}

void Enumeration::rawToText(String& out, const Number& raw, const ElementIndexes&, int, ICalibration*)
{
    out = entryText(findEntry(raw));
}

Number Enumeration::textToRaw(const String& text, const ElementIndexes&, bool* ok, ICalibration*)
{
    const std::int32_t i = findText(text);
    if (ok)
        *ok = i >= 0;
    return entryValue(i);
}

Number Enumeration::stepRaw(const Number& raw, int steps, const ElementIndexes&, ICalibration*)
{
    if (entries.empty())
        return Number();
    const std::int32_t i = findEntry(raw);
    if (i < 0)
        return entries.front().low;
    const std::int64_t target = std::clamp<std::int64_t>(std::int64_t(i) + steps, 0, entryCount() - 1);
    return entries[static_cast<std::size_t>(target)].low;
}

void Enumeration::minimum(Number& out, ICalibration*)
{
    out = Number();
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (i == 0 || entries[i].low < out)
            out = entries[i].low;
}

void Enumeration::maximum(Number& out, ICalibration*)
{
    out = Number();
    const Entry* largest = nullptr;
    for (const Entry& e : entries)
        if (!largest || e.low > largest->low)
            largest = &e;
    if (largest)
        out = largest->high.type() != Number::None ? largest->high : largest->low;
}

void Enumeration::rawLimits(
    Number* low, Number* high, const ElementIndexes& indexes, ICalibration* calibration)
{
    Number a, b;
    minimum(a, calibration);
    maximum(b, calibration);
    if (low)
        *low = toRaw(a, indexes, calibration);
    if (high)
        *high = toRaw(b, indexes, calibration);
}

void Enumeration::engineeringLimits(
    Number* low, Number* high, const ElementIndexes&, ICalibration* calibration)
{
    if (low)
        minimum(*low, calibration);
    if (high)
        maximum(*high, calibration);
}

void Enumeration::widestEntryText(String& text) const
{
    const String* widest = nullptr;
    for (const Entry& e : entries)
        if (e.text.length() > text.length())
            widest = &e.text;
    text = widest ? *widest : String(L"-");
}

std::int32_t Enumeration::findEntry(const Number& value) const
{
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        const bool covered
            = e.high.type() == Number::None ? value == e.low : (value >= e.low && value < e.high);
        if (covered)
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

std::int32_t Enumeration::findText(const String& text) const
{
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].text == text)
            return static_cast<std::int32_t>(i);
    return -1;
}

String Enumeration::entryText(std::int32_t position) const
{
    if (position < 0 || position >= entryCount())
        return invalidText;
    return entries[static_cast<std::size_t>(position)].text;
}

Number Enumeration::entryValue(std::int32_t position) const
{
    if (entries.empty())
        return Number();
    if (position < 0 || position >= entryCount())
        return entries.front().low;
    return entries[static_cast<std::size_t>(position)].low;
}

void Enumeration::toTextTable(zdm::ValueTextTable& table) const
{
    std::vector<const Entry*> sorted;
    sorted.reserve(entries.size());
    for (const Entry& e : entries)
        sorted.push_back(&e);
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const Entry* a, const Entry* b) { return a->low.payload() < b->low.payload(); });
    table.entries.clear();
    table.firstStatus = 1;
    table.secondStatus = 0;
    std::uint16_t sequence = 0;
    for (const Entry* e : sorted)
        table.entries.push_back({ sequence++, e->low.payload(), e->text });
}

} // namespace vorkcom
