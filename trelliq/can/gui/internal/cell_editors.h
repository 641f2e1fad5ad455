// Cell editors the CAN grids share: the themed text, number and units fields, with the cell's
// alignment and their whole text selected, and the units reader of the units column.
#pragma once

#include "trelliq/setup/unit_and_quantity.h"
#include "vork/base/string.h"
#include "vork/model/grid_interfaces.h"

class UnitQuantityModel;
class wxWindow;

namespace vork::gui::wx {
class DoubleEdit;
class TextEdit;
class UIntEdit;
} // namespace vork::gui::wx

namespace cangui {

vork::gui::wx::TextEdit* textEditor(wxWindow* parent, const vork::String& text, const vork::EditorAlignment& alignment);
vork::gui::wx::DoubleEdit* doubleEditor(wxWindow* parent, double value, const vork::EditorAlignment& alignment);
/// A text field holding the units' text ("quantity:unit").
vork::gui::wx::TextEdit* unitsEditor(
    wxWindow* parent, const vork::UnitAndQuantity& units, const vork::EditorAlignment& alignment);
/// An unsigned field in base 10 or 16 within 0..maximum.
vork::gui::wx::UIntEdit* uintEditor(wxWindow* parent, unsigned long long value, unsigned maximum, unsigned minDigits,
    int base, const vork::EditorAlignment& alignment);

/// Reads typed units: empty text (or no catalogue) is no units; "quantity:unit" names a unit of that
/// quantity; a bare unit is looked up in the preferred quantity first, then in every quantity. False
/// when the text names no unit (the units then stay as they are).
bool parseUnits(const vork::String& text, const UnitQuantityModel* catalogue, const vork::String& preferredQuantity,
    vork::UnitAndQuantity& out);

} // namespace cangui
