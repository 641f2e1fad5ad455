// Settings properties bound to toolkit controls.
#pragma once

#include <type_traits>

#include <wx/checkbox.h>
#include <wx/weakref.h>

#include "vork/settings/settings_property.h"

namespace vork::gui::wx {

/// A check box's state: Bool, or Int32 2 while a three-state box is undetermined; Invalid once the
/// box is gone.
class SettingsPropertyCheckBox : public SettingsProperty
{
public:
    SettingsPropertyCheckBox(const String& key, wxCheckBox* box);
    /// Nothing when the box is gone or the value is Invalid; a Bool checks or clears the box; any
    /// other value read as 0, 1 or 2 sets the three-state value.
    void apply(const Variant& value) override;
    Variant value() override;

private:
    wxWeakRef<wxCheckBox> box_;
};

} // namespace vork::gui::wx
