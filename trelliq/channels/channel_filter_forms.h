// The windows that choose a channel filter's kind and edit its parameters: the parameters form
// (kinds beside or above a property grid; every change written at once), the "Configure Filter"
// dialog (written on OK), the picker field that opens it, the list panel of a whole filter chain
// with its buttons and the form of the selected filter, that panel in its own window, and the
// one-line summary of a chain that opens the window (the chain's editor in property grids).
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "trelliq/setup/channel_filter.h"
#include "trelliq/setup/channel_filter_list_model.h"
#include "vork/grid/grid_interfaces_wx.h"
#include "vork/gui/dialog.h"
#include "vork/property/property.h"
#include "vork/widgets/panel.h"
#include "vork/widgets/text_edit.h"

class GaugeProperty;
class Setup;

namespace vork {
class PropertyModel;
class Settings;
} // namespace vork
namespace vork::gui::wx {
class AbstractModelGrid;
class Button;
class ComboBox;
class GenericModelEditor;
class ModelGridAuto;
class ModelGridDragDrop;
class PropertyGrid;
class Splitter;
} // namespace vork::gui::wx

namespace ChannelFilter {

/// One parameter of a filter as a property row: its text read and written through two functions.
class ParameterProperty : public vork::Property
{
public:
    using Reader = std::function<vork::String()>;
    /// Answers whether the text was taken.
    using Writer = std::function<bool(const vork::String&)>;

    ParameterProperty(const vork::String& name, const vork::String& label, const std::string& helpId, Reader read,
        Writer write);

    const vork::String& name() const override { return name_; }
    const vork::String& label() const override { return label_; }
    const vork::String& description() const override { return description_; }
    const std::string& helpId() const { return helpId_; }
    vork::String valueText() const override { return read_ ? read_() : vork::String(); }
    /// A text the writer takes notifies the listeners.
    void setValueText(const vork::String& text) override;
    vork::Variant value() const override { return vork::Variant(valueText()); }
    void setValue(const vork::Variant& value) override { setValueText(value.toString()); }
    /// A text field committing into setValueText; none without a writer.
    wxWindow* createEditor(vork::PropertyModel* owner, wxWindow* parent) override;
    bool isDefault() const override { return false; }
    bool isEditable() const override { return static_cast<bool>(write_) || static_cast<bool>(factory_); }
    void detach() override;
    /// True once detached: the record the property was bound to may be gone.
    bool isDetached() const override { return detached_; }
    /// Texts to pick from: the editor is then a drop-down of them instead of a text field.
    void setChoices(std::vector<vork::String> choices) { choices_ = std::move(choices); }
    const std::vector<vork::String>& choices() const { return choices_; }
    /// An editor of its own (a value that is no text); it tells of a change with notifyWritten.
    using EditorFactory = std::function<wxWindow*(wxWindow* parent, ParameterProperty& property)>;
    void setEditorFactory(EditorFactory factory) { factory_ = std::move(factory); }
    /// The value was changed from outside the text: the listeners hear of it.
    void notifyWritten() { notifyChanged(); }

private:
    vork::String name_;
    vork::String label_;
    vork::String description_;
    std::string helpId_;
    Reader read_;
    Writer write_;
    std::vector<vork::String> choices_;
    EditorFactory factory_;
    bool detached_ = false;
};

/// Adds the kind's parameter properties, bound to the record, in the kind's order.
void addParameterProperties(const Type& type, vork::PropertyModel& properties, Item& params);

/// The kinds in a list (form 0) or a drop-down under "Type" (form 1), with the chosen kind's
/// parameters beside or below; every choice and change is applied to the filter at once.
class ParamsForm : public vork::gui::wx::Panel, public SetupUpdateListener
{
public:
    ParamsForm(wxWindow* parent, int form);
    ~ParamsForm() override;

    /// Follows the filter channel item (null: none): selects its kind and shows its parameters.
    void setItem(const SetupItemPtr& channelItem);
    /// The user's choice of a kind row (-1: none): shows its parameters and applies it.
    void chooseKind(int row);
    /// The selected kind's row, -1 for none.
    int selectedKind() const { return selected_; }
    const Item& item() const { return item_; }
    vork::PropertyModel& properties() { return *properties_; }
    vork::gui::wx::ModelGridAuto* kindGrid() const { return kindGrid_; }
    vork::gui::wx::ComboBox* kindCombo() const { return kindCombo_; }
    vork::gui::wx::PropertyGrid* propertiesForm() const { return form_; }
    bool Enable(bool enable = true) override;

    void beginUpdate() override { }
    void endUpdate(bool changed) override;

private:
    void showKind(int row);
    void apply();
    void listen(Setup* setup);
    void selectRow(int row);

    vork::RefCountedGuardedPtr<TypeModel> kinds_ { new TypeModel };
    vork::RefCountedGuardedPtr<vork::PropertyModel> properties_;
    Item item_;
    int selected_ = -1;
    bool updating_ = false;
    Setup* listened_ = nullptr;
    vork::gui::wx::ModelGridAuto* kindGrid_ = nullptr;
    vork::gui::wx::ComboBox* kindCombo_ = nullptr;
    vork::gui::wx::Label* typeLabel_ = nullptr;
    vork::gui::wx::PropertyGrid* form_ = nullptr;
};

/// "Configure Filter": the kinds beside the parameters of a working copy; OK applies the selected
/// kind with those parameters to the filter, Cancel writes nothing.
class PickerDialog : public vork::gui::wx::Dialog
{
public:
    /// The geometry and splitter are kept in the settings (the application's store when null).
    PickerDialog(wxWindow* parent, const SetupItemPtr& channelItem, vork::Settings* settings = nullptr);
    ~PickerDialog() override;

    void chooseKind(int row);
    int selectedKind() const { return selected_; }
    Item& workingCopy() { return item_; }
    vork::PropertyModel& properties() { return *properties_; }
    vork::gui::wx::ModelGridAuto* kindGrid() const { return kindGrid_; }
    /// Applies the selected kind with its parameters to the filter (what OK does before it closes).
    void applyChoice();
    void runGuarded(wxCommandEvent& event) override;
    void accept() override;

private:
    vork::Settings& settings() const;

    vork::RefCountedGuardedPtr<TypeModel> kinds_ { new TypeModel };
    vork::RefCountedGuardedPtr<vork::PropertyModel> properties_;
    Item item_;
    int selected_ = -1;
    vork::gui::wx::ModelGridAuto* kindGrid_ = nullptr;
    vork::gui::wx::PropertyGrid* form_ = nullptr;
    vork::gui::wx::Splitter* splitter_ = nullptr;
    vork::Settings* settings_;
};

/// A text field (set by the owner to the kind's name) with a "..." button that opens the dialog;
/// in the field F4, Alt+Down and Alt+Up press the button, as in the other pickers with a button.
class Picker : public vork::gui::wx::ButtonEdit
{
public:
    Picker(wxWindow* parent, const SetupItemPtr& channelItem);
    /// The dialog, modal; the changed signal follows whatever its answer.
    void openDialog();
    const SetupItemPtr& channelItem() const { return item_; }

    vork::Signal<> changed;

private:
    SetupItemPtr item_;
};

} // namespace ChannelFilter

/// The rows of one filter chain with Add, Remove, Up and Down, and under them the parameters form
/// of the one selected filter. Errors of the buttons are shown in a message box.
class ChannelFilterListPanel : public vork::gui::wx::Panel, public vork::gui::wx::ModelEditorFactory
{
public:
    /// Bit 1 of the flags: the form's drop-down kind list.
    ChannelFilterListPanel(wxWindow* parent, int flags);
    ~ChannelFilterListPanel() override;

    /// Shows the chain; a chain without owner clears the grid and drops the model.
    void setChain(const InputModifierChain& chain);
    ChannelFilter::ListModel* model() const { return model_.get(); }
    vork::gui::wx::AbstractModelGrid* grid() const;
    ChannelFilter::ParamsForm* paramsForm() const { return form_; }

    /// The buttons' actions on the grid's selection.
    void addFilter();
    void removeSelection();
    void moveSelection(int direction);
    /// The form follows a single selected row.
    void onSelectionChanged();

    wxWindow* createEditor(wxWindow* parent, vork::Model* model, const vork::ModelIndex& index,
        const vork::EditorAlignment& alignment, vork::ModelEditorHost* host) override;

    vork::Signal<> changed;

private:
    class GridEditor;
    /// Runs the action; an exception is shown as an error message.
    void guarded(const std::function<void()>& action);

    std::unique_ptr<vork::gui::wx::GenericModelEditor> editor_;
    std::unique_ptr<vork::gui::wx::ModelGridDragDrop> dragDrop_;
    vork::RefCountedGuardedPtr<ChannelFilter::ListModel> model_;
    ChannelFilter::ParamsForm* form_ = nullptr;
    bool updating_ = false;
};

/// "Input Filter": the list panel (with the drop-down kind list) in a window of its own that is not
/// modal; every change applies at once.
class ChannelFilterListDialog : public vork::gui::wx::Dialog
{
public:
    /// The geometry is kept in the settings (the application's store when null).
    ChannelFilterListDialog(wxWindow* parent, const InputModifierChain& chain, vork::Settings* settings = nullptr);
    ~ChannelFilterListDialog() override;

    ChannelFilterListPanel* panel() const { return panel_; }

private:
    vork::Settings* settings() const;

    ChannelFilterListPanel* panel_ = nullptr;
    vork::Settings* settings_;
};

/// A read-only summary of a chain ("Multiple Filters", the one filter's kind, or nothing) with a
/// button that opens the chain's window; the window closes when the picker is no longer shown.
class ChannelFilterListPicker : public vork::gui::wx::Panel
{
public:
    ChannelFilterListPicker(wxWindow* parent, const InputModifierChain& chain);
    ~ChannelFilterListPicker() override;

    /// Writes the summary text and tip when they differ from what is shown.
    void updateText();
    /// The summary of the chain and its tip.
    static std::pair<vork::String, vork::String> summaryOf(const InputModifierChain& chain);
    /// Opens the window when none is open and shows it.
    void openDialog();
    /// Closes an open window once the picker is not on screen.
    void closeWhenHidden();
    ChannelFilterListDialog* dialog() const { return dialog_.get(); }
    vork::gui::wx::TextEdit* textField() const { return text_; }
    vork::gui::wx::Button* button() const { return button_; }

    vork::Signal<> changed;

private:
    InputModifierChain chain_;
    vork::gui::wx::TextEdit* text_ = nullptr;
    vork::gui::wx::Button* button_ = nullptr;
    vork::GuardedPtr<ChannelFilterListDialog> dialog_;
};

/// The editor of a gauge's input filter row ("gauge/inputFilter" and the other rows of that kind):
/// the summary of the first gauge's chain; a change through its window is set on the row, so that
/// every selected gauge takes the chain. Null for a row of another kind.
wxWindow* createInputFilterPropertyEditor(
    wxWindow* parent, const std::shared_ptr<GaugeProperty>& property, const std::shared_ptr<Setup>& setup);
