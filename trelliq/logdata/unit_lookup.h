// Resolving unit texts, a bare unit name ("kPa") or a quantity name, a colon and a unit name
// ("Pressure:kPa"), against the math units catalogue or a snapshot of it. Names compare exactly:
// a quantity by its title, a unit by its key.
#pragma once

#include "trelliq/mathbase/units.h"

namespace zdm {

/// The units of the first catalogue quantity titled name, or null. Callers hold
/// unitsCatalogueLock().
const UnitListModel* findQuantityUnits(const vork::String& name);
/// The first unit of the list whose key is name, or null.
const Unit* findUnit(const vork::String& name, const UnitListModel* units);
/// A bare name is looked up in every quantity in catalogue order (quantityName receives the finding
/// quantity's title); with a colon, the trimmed texts on both sides name the quantity
/// (quantityName receives it) and the unit. Callers hold unitsCatalogueLock().
const Unit* findUnitByQualifiedName(const vork::String& text, vork::String& quantityName);
/// The same over a snapshot's quantities.
const Unit* findUnitByQualifiedName(
    const vork::String& text, vork::String& quantityName, const ConstUnitQuantityModel& catalogue);

} // namespace zdm
