// Settings properties bound to toolkit controls.
#include "vork/settings/gui/settings_property_wx.h"

#include <wx/checkbox.h>

namespace vork::gui::wx {

SettingsPropertyCheckBox::SettingsPropertyCheckBox(const String& key, wxCheckBox* box)
    : SettingsProperty(key), box_(box)
{
}

void SettingsPropertyCheckBox::apply(const Variant& value)
{
    wxCheckBox* box = box_.get();
    if (!box || !value.isValid())
        return;
    if (value.type() == Variant::Type::Bool) {
        box->SetValue(value.toBool());
        return;
    }
    bool ok = true;
    const std::uint32_t state = value.toUInt(&ok);
    // States run from 0 to 2; a larger number, such as 3, leaves the box as it was instead of
    // being cast to a state that does not exist.
    if (!ok || state > 2)
        return;
    // A two-state box cannot show the undetermined state, and the toolkit asserts when asked to.
    if (state == wxCHK_UNDETERMINED && !box->Is3State())
        return;
    box->Set3StateValue(static_cast<wxCheckBoxState>(state));
}

Variant SettingsPropertyCheckBox::value()
{
    wxCheckBox* box = box_.get();
    if (!box)
        return Variant();
    // Tested first because GetValue has only true and false; apply turns the 2 back into
    // undetermined.
    if (box->Is3State() && box->Get3StateValue() == wxCHK_UNDETERMINED)
        return Variant(std::int32_t(2));
    return Variant(box->GetValue());
}

} // namespace vork::gui::wx
