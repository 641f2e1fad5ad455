// The two small dialogs of a performance timer's quick setup: SpeedTimerDialog asks for a speed unit
// and a range, DistanceTimerDialog for a distance and its unit. They write nothing; the timer editor
// reads their answers after an OK. Each keeps its geometry in the settings.
#pragma once

#include <vector>

#include "trelliq/setup/unit_and_quantity.h"
#include "vork/gui/dialog.h"
#include "vork/widgets/combo_box.h"

class Setup;
class UnitSelector;
namespace vork::gui::wx {
class DoubleEdit;
class Label;
} // namespace vork::gui::wx

class DistanceTimerDialog : public vork::gui::wx::Dialog
{
public:
    struct DistanceUnit
    {
        vork::String name;
        vork::String symbol;
    };

    explicit DistanceTimerDialog(wxWindow* parent);
    ~DistanceTimerDialog() override;

    double distance() const;
    /// speed:<symbol>/s of the chosen unit.
    vork::UnitAndQuantity speedUnit() const;

    vork::gui::wx::DoubleEdit* distanceEdit() const { return distance_; }
    vork::gui::wx::DataBoundComboBoxNative<int>* unitChoice() const { return units_; }
    const std::vector<DistanceUnit>& unitList() const { return unitList_; }

private:
    std::vector<DistanceUnit> unitList_;
    vork::gui::wx::Label* label_ = nullptr;
    vork::gui::wx::DoubleEdit* distance_ = nullptr;
    vork::gui::wx::DataBoundComboBoxNative<int>* units_ = nullptr;
};

class SpeedTimerDialog : public vork::gui::wx::Dialog
{
public:
    SpeedTimerDialog(wxWindow* parent, Setup& setup);
    ~SpeedTimerDialog() override;

    vork::UnitAndQuantity unit() const;
    double fromSpeed() const;
    double toSpeed() const;

    UnitSelector* unitSelector() const { return unit_; }
    vork::gui::wx::DoubleEdit* fromEdit() const { return from_; }
    vork::gui::wx::DoubleEdit* toEdit() const { return to_; }
    /// Takes the typed speeds; a range whose "To" is not above its "From" is refused with a box
    /// that says why (the timer would stop as soon as it starts), and the dialog stays open.
    bool TransferDataFromWindow() override;

private:
    UnitSelector* unit_ = nullptr;
    vork::gui::wx::DoubleEdit* from_ = nullptr;
    vork::gui::wx::DoubleEdit* to_ = nullptr;
};
