// TagsDefinitionsDialog: "Edit Tag Definitions": every known tag in a sorted grid with an insert row
// at the end where new names are typed; removing a definition also takes it out of every item of
// the setup that uses it, after a question when any does.
#pragma once

#include <vector>

#include "vork/grid/grid_interfaces_wx.h"
#include "vork/gui/dialog.h"
#include "vork/signals/signal.h"

class Setup;
class TagDefinitionsModel;
class wxKeyEvent;

namespace vork {
class ModelProxyBackInserter;
}
namespace vork::gui::wx {
class AbstractModelGrid;
class Button;
class GenericModelEditor;
} // namespace vork::gui::wx

class TagsDefinitionsDialog : public vork::gui::wx::Dialog, public vork::gui::wx::ModelEditorFactory
{
public:
    TagsDefinitionsDialog(wxWindow* parent, Setup& setup);
    ~TagsDefinitionsDialog() override;

    /// The names of the selected definition rows, in selection order (the insert row left out).
    std::vector<vork::String> selectedTags() const;
    /// Asks first when an item uses one of them; then one undo step "Remove Tags: %0".
    void removeSelected();
    /// Selects the insert row and scrolls to it.
    void selectInsertRow();
    /// Enter in a cell editor: a new name in the insert row is defined; other rows change nothing.
    void onNameEntered(const vork::String& text, int row);
    /// An existing name shows the already-defined message; a new one is defined.
    void defineTag(const vork::String& name);

    /// A text field with the tag-name validator, filled with the cell's text.
    wxWindow* createEditor(wxWindow* parent, vork::Model* model, const vork::ModelIndex& index,
        const vork::EditorAlignment& alignment, vork::ModelEditorHost* host) override;
    bool wantsSourceIndexes() const override { return false; }

    vork::gui::wx::AbstractModelGrid* grid() const;
    vork::gui::wx::Button* addButton() const;
    vork::gui::wx::Button* removeButton() const;
    vork::gui::wx::Button* okButton() const { return ok_; }
    /// The row of the grid that is the insert row.
    int insertRow() const;

    /// A definition row was activated (double click, Enter), with its name.
    vork::Signal<const vork::String&> tagActivated;

private:
    /// The row of the list model (definitions, then the insert row) behind a grid row.
    int listRow(int gridRow) const;
    void onKey(wxKeyEvent& event);

    Setup& setup_;
    TagDefinitionsModel& definitions_;
    vork::RefCountedGuardedPtr<vork::ModelProxyBackInserter> list_;
    std::unique_ptr<vork::gui::wx::GenericModelEditor> editor_;
    vork::gui::wx::Button* ok_ = nullptr;
};
