// What the unit selector offers, without windows: the text of a unit, the completion rows (one per
// unit of the catalogue, with its quantity), the match of a typed text against a row, and the HTML
// overview of every unit.
#pragma once

#include "trelliq/setup/units.h"
#include "vork/model/list_model.h"

/// "quantity:key [symbol, name]" (translated format); empty for no unit.
vork::String unitDescription(const Unit* unit);

/// What a field showing the unit tells in its tooltip: "name (symbol), quantity name" in the
/// user's words, no keys; empty for no unit.
vork::String unitToolTip(const Unit* unit, const UnitQuantity* quantity);

/// One completion row: a unit and the quantity that owns it (kept alive by the row).
struct UnitsAutoCompleteModelItem
{
    vork::RCPtr<UnitQuantity> quantity;
    const Unit* unit = nullptr;
};

/// One column; kinds 5 and 6 are the unit's description, every other kind empty.
class UnitsAutoCompleteModelTraits : public vork::FieldTraits<UnitsAutoCompleteModelItem>
{
public:
    UnitsAutoCompleteModelTraits();
};

class UnitsAutoCompleteModel final
    : public vork::DequeModel<UnitsAutoCompleteModelItem, UnitsAutoCompleteModelTraits>,
      public vork::ModelSortPolicy
{
public:
    /// Appends every unit of every quantity in catalogue order (of the quantity whose key equals the
    /// filter exactly, when the filter is not empty), then resets.
    void fill(const UnitQuantityModel& catalogue, const vork::String& quantityFilter);
    /// The unit of a row, or null.
    const Unit* unitAt(int row) const;
    /// The typed text, without regard to case, begins the unit's key, its quantity key or its name.
    /// False for rows outside the list.
    bool matches(int row, const vork::String& typed) const;

    /// Rows by their kind-5 text without regard to case; 1 ascending, 2 descending, else unchanged.
    void sort(vork::Model* source, vork::ModelRowMap& rows, int column, vork::ModelSortMode mode) override;
};

/// The HTML page of the units overview: per quantity a table of name, symbol and "quantity:key"
/// (with the aliases); every text escaped, apostrophes as "&apos;".
vork::String unitsOverviewHtml(const UnitQuantityModel& catalogue, const vork::String& productName);
