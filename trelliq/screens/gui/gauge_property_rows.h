// The gauges' properties as rows of a property model: each row stands for one gauge property (of
// one gauge, or several combined) and makes the editor control its kind needs; every edit goes
// through the gauge property, one undo step each. SelectionPropertyModel keeps a property model in
// step with the selected gauges of a page (the page's own properties when none is selected).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "trelliq/gauges/gauge_properties.h"
#include "vork/property/property_model.h"

class GaugeModel;
class ScreenPage;

class GaugePropertyRow : public vork::Property
{
public:
    GaugePropertyRow(std::shared_ptr<GaugeProperty> property, std::shared_ptr<Setup> setup);
    ~GaugePropertyRow() override;

    GaugeProperty& gaugeProperty() const { return *property_; }

    const vork::String& name() const override { return property_->key(); }
    const vork::String& label() const override;
    const vork::String& description() const override { return property_->info().description; }
    vork::String valueText() const override;
    void setValueText(const vork::String& text) override { property_->commitText(text); }
    vork::Variant value() const override { return vork::Variant(valueText()); }
    void setValue(const vork::Variant& value) override { setValueText(value.toString()); }
    /// A check box for a flag, a choice box for enumerations and channels, the graphic picker for a
    /// graphic, the installed tags editor for a tags row, a selectable label for read-only text, a
    /// text field otherwise; none for an input filter.
    wxWindow* createEditor(vork::PropertyModel* owner, wxWindow* parent) override;
    /// Hides the editor and destroys it from the main loop.
    void destroyEditor(vork::PropertyModel* owner, wxWindow* editor) override;
    bool isDefault() const override { return false; }
    bool isEditable() const override { return property_->isAlive() && !property_->isReadOnly(); }
    bool isDetached() const override { return !property_->isAlive(); }
    void detach() override { }

private:
    std::shared_ptr<GaugeProperty> property_;
    std::shared_ptr<Setup> setup_;
};

/// A maker of the editor of particular properties (by key): a window, or null for a property it does
/// not make editors for. Rows ask the installed makers first, in order.
using GaugePropertyEditorMaker
    = std::function<wxWindow*(wxWindow* parent, const std::shared_ptr<GaugeProperty>& property, const std::shared_ptr<Setup>& setup)>;
void addGaugePropertyEditorMaker(GaugePropertyEditorMaker maker);
/// Removes every maker (tests).
void clearGaugePropertyEditorMakers();

/// Fills the model with the list's categories, each holding its properties' rows.
void addGaugeProperties(vork::PropertyModel& model, const Properties& properties, const std::shared_ptr<Setup>& setup);

/// The property model of a page's gauge selection; rebuilt (modelReset) when the selection or the
/// list of properties changes.
class SelectionPropertyModel : public vork::PropertyModel
{
public:
    SelectionPropertyModel();
    ~SelectionPropertyModel() override;

    /// Follows the page's selection (none: empty).
    void setPage(ScreenPage* page, std::shared_ptr<Setup> setup);
    /// Rebuilds from the current selection.
    void rebuild();
    const MultiProperties& properties() const { return properties_; }

private:
    vork::GuardedPtr<GaugeModel> gauges_;
    ScreenPage* page_ = nullptr;
    std::shared_ptr<Setup> setup_;
    Properties pageProperties_;
    MultiProperties properties_;
    vork::Connection selectionConnection_;
    vork::Connection contentConnection_;
};
