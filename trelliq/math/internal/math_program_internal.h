// Helpers shared by the program's build and prepare steps.
#pragma once

#include "trelliq/logdata/sample_cursor.h"
#include "trelliq/math/math_program.h"
#include "trelliq/mathbase/units.h"

namespace zdm {

/// A channel the program reads: its cursor and the flags word it was made with.
struct MathProgram::BoundEntry
{
    BoundEntry(LogChannel* channel, std::uint32_t flags)
        : cursor(channel)
        , flags(flags)
    {
    }
    SampleCursor cursor;
    std::uint32_t flags;
};

} // namespace zdm

namespace zdm::math_program_detail {

/// A unit named in a math text: "quantity:key" (both parts trimmed) looks in that quantity only, a
/// bare key in every quantity in catalogue order; keys compare exactly.
template <class Model> bool findUnitByText(const Model& catalogue, const vork::String& text, Unit& out)
{
    auto byKey = [&](const UnitQuantity& q, const vork::String& key) {
        for (const Unit& u : q.units().elements())
            if (u.key == key) {
                out = u;
                return true;
            }
        return false;
    };
    const std::size_t colon = text.find(L':');
    if (colon != vork::String::npos) {
        const vork::String quantity = text.mid(0, colon).trimmed();
        const vork::String key = text.mid(colon + 1).trimmed();
        const UnitQuantity* q = catalogue.findQuantity(quantity);
        return q && byKey(*q, key);
    }
    for (const auto& q : catalogue.elements())
        if (q && byKey(*q, text))
            return true;
    return false;
}

} // namespace zdm::math_program_detail
