// UnitSelector: the one-line chooser of a unit and its quantity (a text field with completion over
// the catalogue's units and a "..." button), and UnitSelectorDialog, the dialog behind the button
// that lists quantities and their units and shows the units overview.
#pragma once

#include <memory>

#include "trelliq/channels/unit_choice.h"
#include "trelliq/setup/unit_and_quantity.h"
#include "vork/gui/dialog.h"
#include "vork/signals/signal.h"
#include "vork/widgets/text_edit.h"

#include <wx/weakref.h>

namespace vork {
class Settings;
}
namespace vork::gui::wx {
class AutoCompleteHandler;
class Button;
class GridKbdFindController;
class ModelGridAuto;
class Splitter;
} // namespace vork::gui::wx

class UnitSelectorDialog;

class UnitSelector : public vork::gui::wx::ButtonEdit
{
public:
    UnitSelector(wxWindow* parent, long style = 0, const vork::UnitAndQuantity& value = vork::UnitAndQuantity());
    ~UnitSelector() override;

    /// The units offered (null offers none); rebuilds the completion rows.
    void setCatalogue(const vork::RefCountedGuardedPtr<UnitQuantityModel>& catalogue);
    UnitQuantityModel* catalogue() const { return catalogue_.get(); }
    /// Only the units of the quantity with this key (empty: every quantity).
    void setQuantityFilter(const vork::String& quantity);
    const vork::String& quantityFilter() const { return quantityFilter_; }

    const vork::UnitAndQuantity& value() const { return value_; }
    /// Shows the value and emits valueChanged, when either key differs from the current value.
    void setValue(const vork::UnitAndQuantity& value);
    /// Shows a stored value without a notification: text, and the unit's description as tooltip.
    void showValue(const vork::UnitAndQuantity& value);
    /// What the field shows for a value: the unit's symbol, with its quantity's name unless the field
    /// offers one quantity; the stored keys for a unit the catalogue does not have.
    vork::String shownText(const vork::UnitAndQuantity& value) const;
    /// What committing the text does: empty clears, a unit named by the text (a key, or
    /// "quantity:key") is chosen, anything else restores the shown value.
    void commitText(const vork::String& text);
    /// The button: the dialog, modal; OK takes its result.
    virtual void openDialog();

    UnitsAutoCompleteModel& unitsModel() { return units_; }
    vork::gui::wx::AutoCompleteHandler* completion() const { return completion_.get(); }
    UnitSelectorDialog* dialog() const { return dialog_.get(); }

    vork::Signal<const vork::UnitAndQuantity&> valueChanged;

private:
    void rebuildCandidates();
    void onKey(wxKeyEvent& event);

    vork::UnitAndQuantity value_;
    vork::String dialogTitle_;
    vork::RefCountedGuardedPtr<UnitQuantityModel> catalogue_;
    std::unique_ptr<vork::gui::wx::AutoCompleteHandler> completion_;
    UnitsAutoCompleteModel units_;
    vork::String quantityFilter_;
    wxWeakRef<UnitSelectorDialog> dialog_;
};

class UnitSelectorDialog : public vork::gui::wx::Dialog
{
public:
    /// With an empty fixed quantity the dialog shows the quantities beside their units; otherwise
    /// the units of that quantity only. The geometry is kept in the settings (the application's
    /// store when null).
    UnitSelectorDialog(wxWindow* parent, const vork::String& title,
        const vork::RefCountedGuardedPtr<UnitQuantityModel>& catalogue, const vork::String& fixedQuantity,
        vork::Settings* settings = nullptr);
    ~UnitSelectorDialog() override;

    /// Selects the value's quantity and unit (a value of another quantity than the fixed one: no
    /// unit of the fixed quantity; an unknown quantity: the first rows).
    void setValue(const vork::UnitAndQuantity& value);
    /// Valid after the dialog ended with OK.
    const vork::UnitAndQuantity& result() const { return result_; }
    /// The units overview in a frame of its own (owned by the toolkit); the frame.
    wxWindow* showOverview();

    vork::gui::wx::ModelGridAuto* quantitiesGrid() const { return quantitiesGrid_; }
    vork::gui::wx::ModelGridAuto* unitsGrid() const { return unitsGrid_; }
    vork::gui::wx::Button* infoButton() const { return infoButton_; }
    vork::gui::wx::Button* noneButton() const { return noneButton_; }
    vork::gui::wx::Button* okButton() const { return okButton_; }

private:
    void selectQuantity(int row);
    void onUnitSelected();
    void accept(const vork::UnitAndQuantity& value);
    vork::String geometryKey() const;
    vork::Settings& settings() const;

    vork::gui::wx::Splitter* splitter_ = nullptr;
    vork::gui::wx::ModelGridAuto* quantitiesGrid_ = nullptr;
    vork::gui::wx::ModelGridAuto* unitsGrid_ = nullptr;
    // typing in a list selects the row that starts with what was typed
    std::unique_ptr<vork::gui::wx::GridKbdFindController> findQuantity_;
    std::unique_ptr<vork::gui::wx::GridKbdFindController> findUnit_;
    vork::gui::wx::Button* infoButton_ = nullptr;
    vork::gui::wx::Button* noneButton_ = nullptr;
    vork::gui::wx::Button* okButton_ = nullptr;
    vork::gui::wx::Button* cancelButton_ = nullptr;
    vork::RefCountedGuardedPtr<UnitQuantityModel> catalogue_;
    vork::RefCountedGuardedPtr<UnitListModel> currentUnits_;
    vork::UnitAndQuantity result_;
    /// The value shown names no quantity: the keyboard starts in the quantities.
    bool noQuantity_ = true;
    vork::String fixedQuantity_;
    vork::Settings* settings_;
};
