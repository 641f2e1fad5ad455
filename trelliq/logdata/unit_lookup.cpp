// Unit lookup by bare or qualified name.
#include "trelliq/logdata/unit_lookup.h"

namespace zdm {

namespace {

bool same(const vork::String& a, const vork::String& b)
{
    return a.length() == b.length() && a == b;
}

template <class Model> const UnitListModel* quantityUnits(const Model& catalogue, const vork::String& name)
{
    for (const auto& q : catalogue.elements())
        if (q && same(q->title(), name))
            return &q->units();
    return nullptr;
}

template <class Model>
const Unit* byQualifiedName(const Model& catalogue, const vork::String& text, vork::String& quantityName)
{
    const std::size_t colon = text.find(L':');
    if (colon == vork::String::npos) {
        for (const auto& q : catalogue.elements())
            if (const Unit* u = findUnit(text, &q->units())) {
                quantityName = q->title();
                return u;
            }
        return nullptr;
    }
    quantityName = text.mid(0, colon).trimmed();
    const vork::String unitName = text.mid(colon + 1).trimmed();
    return findUnit(unitName, quantityUnits(catalogue, quantityName));
}

} // namespace

const UnitListModel* findQuantityUnits(const vork::String& name)
{
    return quantityUnits(unitsCatalogue(), name);
}

const Unit* findUnit(const vork::String& name, const UnitListModel* units)
{
    if (!units)
        return nullptr;
    for (const Unit& u : units->elements())
        if (same(u.key, name))
            return &u;
    return nullptr;
}

const Unit* findUnitByQualifiedName(const vork::String& text, vork::String& quantityName)
{
    return byQualifiedName(unitsCatalogue(), text, quantityName);
}

const Unit* findUnitByQualifiedName(
    const vork::String& text, vork::String& quantityName, const ConstUnitQuantityModel& catalogue)
{
    return byQualifiedName(catalogue, text, quantityName);
}

} // namespace zdm
