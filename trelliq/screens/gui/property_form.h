// PropertyForm: the properties of a property model as a scrolling two-column form: per category a
// bold heading, one row per property (label left, the property's own editor right) and a thin
// separator. The form never edits values itself; every change goes through the editors. Every
// change signal of the model rebuilds all rows.
#pragma once

#include <memory>
#include <vector>

#include <wx/font.h>
#include <wx/scrolwin.h>

#include "vork/signals/guarded.h"
#include "vork/widgets/panel.h"

class wxGridBagSizer;
class wxBoxSizer;

namespace vork {
class ModelIndex;
class Property;
class PropertyCategory;
class PropertyModel;
namespace gui::wx {
class IconLabel;
class Label;
} // namespace gui::wx
} // namespace vork

/// A line one pixel high in the button shadow colour taken when it is made.
class CategorySeparator : public vork::gui::wx::Panel
{
public:
    explicit CategorySeparator(wxWindow* parent);
};

class PropertyForm : public wxScrolledWindow, public vork::GuardedObject
{
public:
    struct PropertyRow
    {
        vork::GuardedPtr<vork::PropertyModel> model;
        vork::GuardedPtr<vork::Property> property;
        vork::gui::wx::Label* label = nullptr;
        wxWindow* editor = nullptr;
    };
    struct CategoryRow
    {
        vork::GuardedPtr<vork::PropertyModel> model;
        vork::GuardedPtr<vork::Property> category;
        vork::gui::wx::Label* heading = nullptr;
        CategorySeparator* separator = nullptr;
        std::vector<std::unique_ptr<PropertyRow>> properties;
    };

    explicit PropertyForm(wxWindow* parent);
    ~PropertyForm() override;

    /// Shows another model (null: the form stays blank); the same model again rebuilds the rows.
    void setModel(vork::PropertyModel* model);
    vork::PropertyModel* model() const { return model_.get(); }
    /// vork::InternalException "PropertyForm::buildControls() guard" when re-entered.
    void buildControls();
    /// vork::InternalException "PropertyForm::destroyControls() guard" when re-entered.
    void destroyControls();
    void layoutControls();
    void setSizerAndUpdateMinimumWidth(wxSizer* sizer);
    /// Focuses the first editor that takes input (not a read-only property, not a selectable label).
    void focusFirstEditor();

    const std::vector<std::unique_ptr<CategoryRow>>& categories() const { return categories_; }
    /// The "No properties" label; null while the form does not show it.
    vork::gui::wx::IconLabel* noPropertiesLabel() const { return noProperties_; }
    bool showsNoProperties() const;
    const wxFont& labelFont() const { return labelFont_; }
    const wxFont& headingFont() const { return headingFont_; }
    /// Connections this form holds on the model's change signal (for tests).
    int modelConnectionCount() const { return connections_; }

private:
    void appendCategory(vork::PropertyModel& model, vork::Property& category, const vork::ModelIndex& index);
    void unhookSizer();
    void onModelChanged();
    void showNoProperties(bool shown);

    vork::GuardedPtr<vork::PropertyModel> model_;
    std::vector<std::unique_ptr<CategoryRow>> categories_;
    vork::gui::wx::IconLabel* noProperties_ = nullptr;
    wxBoxSizer* mainSizer_ = nullptr;
    wxGridBagSizer* gridSizer_ = nullptr;
    wxFont labelFont_;
    wxFont headingFont_;
    bool busy_ = false;
    int connections_ = 0;
};
