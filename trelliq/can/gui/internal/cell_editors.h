// Cell editors the CAN grids share: the themed text and number fields, with the cell's alignment and
// their whole text selected, and the unit selector of the units columns.
#pragma once

#include "trelliq/setup/unit_and_quantity.h"
#include "vork/base/string.h"
#include "vork/model/grid_interfaces.h"
#include "vork/signals/guarded.h"

#include <cstdint>
#include <vector>

class AppCanIdEdit;
class UnitQuantityModel;
class UnitSelector;
class wxWindow;
template <class T> class wxWeakRef;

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
/// The id field of a grid's id cells, showing `id`: the one the grid keeps while it sits on the same
/// parent (its earlier connections dropped), else a new one, which becomes the kept one (listed in
/// `created`) when the grid keeps none. Enter commits the edit through the host.
AppCanIdEdit* idCellEditor(vork::GuardedPtr<AppCanIdEdit>& kept, std::vector<wxWeakRef<wxWindow>>& created,
    wxWindow* parent, std::uint32_t id, const vork::EditorAlignment& alignment, vork::ModelEditorHost* host);

} // namespace cangui
