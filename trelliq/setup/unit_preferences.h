// The unit each quantity is shown in, kept per setup: the preference items under the root's
// TID_UNIT_PREFERENCES item, the list model over them and UnitPreferences, which the setup holds.
#pragma once

#include <memory>

#include "trelliq/setup/setup_node.h"
#include "trelliq/setup/unit_and_quantity.h"
#include "vork/model/grid_interfaces.h"
#include "vork/model/list_model.h"
#include "vork/signals/signal.h"

class Setup;
class UnitQuantityModel;

/// One preference item ("temperature:F" in VID_UNITS); reloads when its item's values change.
class UnitPreference : public SetupNodeListener
{
public:
    explicit UnitPreference(SetupItemPtr item);
    ~UnitPreference() override;
    UnitPreference(const UnitPreference&) = delete;
    UnitPreference& operator=(const UnitPreference&) = delete;

    const vork::UnitAndQuantity& units() const { return units_; }
    const SetupItemPtr& item() const { return item_; }
    void reload();
    /// Writes the pair inside the step "Change unit preference: <unit symbol>" and lets the setup
    /// re-apply its preferences when auto-apply is on. An empty pair does nothing; another quantity
    /// throws vork::InternalException "UnitPreference::setUnits: incorrect quantity".
    void setUnits(const vork::UnitAndQuantity& units);
    /// The quantity's name in the setup's unit catalogue, else the stored quantity.
    vork::String quantityText() const;
    /// The unit's symbol in the catalogue, else the stored unit.
    vork::String unitText() const;

    void onNodeEvent(const SetupNodeEvent& event) override;

private:
    SetupItemPtr item_;
    vork::UnitAndQuantity units_;
};

/// Columns 0 "Quantity", 1 "Unit".
class UnitPreferenceTraits : public vork::FieldTraits<std::shared_ptr<UnitPreference>>
{
public:
    UnitPreferenceTraits();
    /// Set while a unit picked in the editor is written.
    bool editing = false;
};

/// The rows in store order. Listens on the unit-preferences item and on the setup's batches.
class UnitPreferencesModel final
    : public vork::DequeModel<std::shared_ptr<UnitPreference>, UnitPreferenceTraits>,
      public vork::ModelSortPolicy,
      public SetupNodeListener,
      public SetupUpdateListener
{
public:
    explicit UnitPreferencesModel(SetupItemPtr item);
    ~UnitPreferencesModel() override;

    const SetupItemPtr& item() const { return item_; }
    /// Appends a row for every preference item.
    void load();
    /// A new preference item at the end, and its row.
    void add(const vork::UnitAndQuantity& units);
    /// The first row of that quantity (exact comparison); -1 when none.
    int findByQuantity(const vork::String& quantity) const;
    /// Adds the text's pair when no row has its quantity.
    void addIfMissing(const vork::String& text);
    /// The row of the text's quantity takes its pair (setUnits); without one, a row is added.
    void applyEntry(const vork::String& text);
    /// The units of the first row of the quantity; the argument when there is none.
    vork::UnitAndQuantity preferredUnits(const vork::UnitAndQuantity& units) const;

    /// Orders the row map by the rows' texts in the column, ignoring case; the rows and the store
    /// keep their order. Unsorted leaves the map as it is.
    void sort(vork::Model* source, vork::ModelRowMap& rows, int column, vork::ModelSortMode mode) override;

    bool dirty = false;
    bool changeFromEditor = false;

    void onNodeEvent(const SetupNodeEvent& event) override;
    void beginUpdate() override { }
    void endUpdate(bool changed) override;

private:
    SetupItemPtr item_;
    Setup* setup_;
};

/// What the setup holds. Every change of the model's data raises changed.
class UnitPreferences
{
public:
    /// Finds or appends the root's TID_UNIT_PREFERENCES item, loads the rows, adds the missing US
    /// defaults, and switches auto-apply off for a setup that had no preferences.
    explicit UnitPreferences(Setup& setup);
    ~UnitPreferences();
    UnitPreferences(const UnitPreferences&) = delete;
    UnitPreferences& operator=(const UnitPreferences&) = delete;

    UnitPreferencesModel& model() const { return *model_; }
    const SetupItemPtr& item() const { return model_->item(); }
    /// VID_AUTO (1 byte, absent is off).
    bool autoApply() const;
    /// Inside the macro "Auto-apply unit preferences: true|false"; applies nothing by itself.
    void setAutoApply(bool on);
    /// The US preset's entries whose quantity has no row; opens no macro.
    void addMissingDefaults();
    /// Every entry of the preset, in one step "Set units preset (US)" or "(SI)".
    void applyPresetUs();
    void applyPresetSi();
    vork::UnitAndQuantity preferredUnits(const vork::UnitAndQuantity& units) const;

    vork::Signal<> changed;

private:
    vork::RefCountedGuardedPtr<UnitPreferencesModel> model_;
};

/// The presets, in the order they are applied.
extern const char* const unitPresetUs[6];
extern const char* const unitPresetSi[6];
