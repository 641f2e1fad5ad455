// The "Unit Preferences" dialog of a setup: the quantities with their preferred units (the Unit cell
// edited in place), the auto-apply switch (confirmed the first time it goes on) and the presets.
#pragma once

#include <memory>

#include "vork/gui/dialog.h"
#include "vork/signals/guarded.h"

class UnitPreferences;
class UnitPreferencesEditors;

namespace vork {
class ModelProxySort;
}

namespace vork::gui::wx {
class Button;
class CheckBox;
class ModelGridAuto;
} // namespace vork::gui::wx

class UnitPreferencesDialog : public vork::gui::wx::Dialog
{
public:
    /// Keeps the preferences (and their model) alive while it lives. Not shown yet.
    UnitPreferencesDialog(wxWindow* parent, std::shared_ptr<UnitPreferences> preferences);
    ~UnitPreferencesDialog() override;

    vork::gui::wx::ModelGridAuto* grid() const { return grid_; }
    /// Between the grid and the model: the order of a clicked column header.
    vork::ModelProxySort& sortProxy() const { return *sortProxy_; }
    vork::gui::wx::CheckBox* autoApplyBox() const { return autoApply_; }
    vork::gui::wx::Button* presetButton() const { return presets_; }
    UnitPreferences& preferences() const { return *preferences_; }

    /// The box follows the flag; an open Unit editor is reopened to show a change made elsewhere.
    void updateFromPreferences();
    /// Switching on asks first while the setup has auto-apply off; a refusal unticks the box.
    void onAutoApplyToggled(bool on);
    /// The task dialog; false for Cancel.
    bool confirmAutoApply();
    /// "SI Units" and "US Units" at the mouse pointer.
    void showPresetMenu();

private:
    void setHelpIds();
    void restoreSettings();
    void saveSettings();

    std::shared_ptr<UnitPreferences> preferences_;
    std::unique_ptr<UnitPreferencesEditors> editors_;
    vork::RefCountedGuardedPtr<vork::ModelProxySort> sortProxy_;
    vork::gui::wx::ModelGridAuto* grid_ = nullptr;
    vork::gui::wx::CheckBox* autoApply_ = nullptr;
    vork::gui::wx::Button* presets_ = nullptr;
};
