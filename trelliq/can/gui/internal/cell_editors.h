// Cell editors the CAN grids share: the themed text and number fields, with the cell's alignment and
// their whole text selected, and the unit selector of the units columns.
#pragma once

#include "trelliq/setup/unit_and_quantity.h"
#include "vork/base/string.h"
#include "vork/model/grid_interfaces.h"
#include "vork/signals/guarded.h"

class UnitQuantityModel;
class UnitSelector;
class wxWindow;

namespace vork::gui::wx {
class DoubleEdit;
class TextEdit;
class UIntEdit;
} // namespace vork::gui::wx

namespace cangui {

vork::gui::wx::TextEdit* textEditor(wxWindow* parent, const vork::String& text, const vork::EditorAlignment& alignment);
vork::gui::wx::DoubleEdit* doubleEditor(wxWindow* parent, double value, const vork::EditorAlignment& alignment);
/// A unit selector with a themed border holding the units, offering the catalogue's units (none
/// without a catalogue), its text selected.
UnitSelector* unitsEditor(wxWindow* parent, const vork::UnitAndQuantity& units,
    const vork::RefCountedGuardedPtr<UnitQuantityModel>& catalogue);
/// An unsigned field in base 10 or 16 within 0..maximum.
vork::gui::wx::UIntEdit* uintEditor(wxWindow* parent, unsigned long long value, unsigned maximum, unsigned minDigits,
    int base, const vork::EditorAlignment& alignment);

} // namespace cangui
