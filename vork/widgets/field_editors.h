// In-place editors of one field of a model item: a text edit or an unsigned number edit that stores
// the field, tells the model and asks it to select the cell when editing finishes.
#pragma once

#include "vork/base/string.h"
#include "vork/signals/refcount.h"

#include <cstdint>

namespace vork {
struct FieldTraitsEditorParams;
template <class T> class FieldProperty;
} // namespace vork

namespace vork::gui::wx {

class TextEdit;
class UIntEdit;

/// A TextEdit child of params.parent showing the property's text, all selected. The connections
/// (and the references they hold) live as long as the edit.
TextEdit* createTextFieldEditor(
    const RCPtr<FieldProperty<String>>& property, const FieldTraitsEditorParams& params, long style = 0);

/// A UIntEdit child of params.parent showing the property's number in the base; emptied when
/// params.clear is set, else all selected.
UIntEdit* createUIntFieldEditor(const RCPtr<FieldProperty<std::uint32_t>>& property,
    const FieldTraitsEditorParams& params, int base = 10, long style = 0);

} // namespace vork::gui::wx
