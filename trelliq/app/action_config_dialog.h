// The "Configure Keyboard Shortcuts" dialog: a scheme for the main window's commands, or shortcuts
// assigned one by one (captured from the keyboard). Nothing reaches the actions before "&Ok".
#pragma once

#include "trelliq/app/action_schemes.h"
#include "trelliq/app/action_schemes_dialog.h"

#include "vork/grid/cell_renderer.h"
#include "vork/gui/dialog.h"

#include <memory>
#include <optional>

class AppActions;
class wxComboBox;

namespace vork::gui::wx {
class Button;
class GridKbdFindController;
class Label;
class ModelGridAuto;
} // namespace vork::gui::wx

/// One column: the category's (translated) name.
class ActionCategoryTraits : public vork::FieldTraits<const ActionGroup*>
{
public:
    ActionCategoryTraits();
};

/// Columns "Action" (label without marks) and "Shortcut".
class ActionRowTraits : public vork::FieldTraits<ActionInfo*>
{
public:
    ActionRowTraits();
};

using ActionCategoryList = vork::DequeModel<const ActionGroup*, ActionCategoryTraits>;
using ActionRowList = vork::DequeModel<ActionInfo*, ActionRowTraits>;

/// Cells of the actions grid, 2 pixels in from the cell: the "Action" column draws the action's
/// icon at the top left and its text 2 + 16 (scaled) pixels further right, room left empty without
/// an icon; the "Shortcut" column draws its text alone.
struct ActionGridCellRenderPolicy : vork::gui::wx::BasicGridCellRenderPolicy
{
    const ActionRowList* rows = nullptr;
    void drawText(vork::gui::wx::GridCellPaintContext& context);
    /// Where the text of the "Action" column starts, from the cell's left edge.
    static int textOffset(const wxWindow* grid);
};
using ActionGridCellRenderer = vork::gui::wx::TemplateGridCellRenderer<ActionGridCellRenderPolicy>;

class ActionConfigDialog : public vork::gui::wx::Dialog
{
public:
    /// Modeless; the rows start as the actions' accelerators and the set's active scheme name.
    ActionConfigDialog(wxWindow* parent, AppActions& actions);
    ~ActionConfigDialog() override;

    ActionGroupModel& model() { return *model_; }
    const ActionSchemeList& schemes() const { return *schemes_; }
    wxComboBox* schemeSelector() const { return selector_; }
    vork::gui::wx::ModelGridAuto* categoriesGrid() const { return categories_; }
    vork::gui::wx::ModelGridAuto* actionsGrid() const { return actions_; }
    ActionGridCellRenderer* actionRenderer() const { return actionRenderer_.get(); }
    const ActionRowList& actionRows() const { return *rows_; }
    /// The bold label with the selected row's shortcut.
    vork::String shownShortcut() const;
    vork::gui::wx::Button* setupButton() const { return setup_; }
    vork::gui::wx::Button* clearButton() const { return clear_; }

    void fillSchemes();
    /// 0 "Custom", 1 "Default", then the schemes in list order.
    void onSchemeSelected(int index);
    void onConfigureSchemes();
    void selectCategory(int row);
    void selectAction(int row);
    void onGroupSelected();
    void onActionSelected();
    /// Waits for a key sequence in the prompt and assigns it to the selected row.
    void onSetup();
    /// Gives the selected row the keys (flags Alt 1, Ctrl 2, Shift 4, Super 8), asking first when
    /// another row holds them; false when nothing changed.
    bool assignShortcut(int modifiers, int keyCode);
    void onClear();
    void onOk();
    /// "&Ok": onOk. "&Cancel": the dialog goes; actions and the user scheme file stay.
    void runGuarded(wxCommandEvent& event) override;
    void rejectGuarded(wxCommandEvent& event) override;
    void refreshActions();
    /// The first selected row of the actions grid, null without one.
    ActionInfo* selectedAction() const;

    /// The prompt's capture of one key press: flags and key code, or nothing when cancelled.
    struct Captured
    {
        int modifiers = 0;
        int keyCode = 0;
    };
    std::optional<Captured> captureKeys();

private:
    AppActions* actionSet_;
    std::unique_ptr<ActionGroupModel> model_;
    vork::RefCountedGuardedPtr<ActionSchemeList> schemes_;
    vork::RefCountedGuardedPtr<ActionCategoryList> categoryList_;
    vork::RefCountedGuardedPtr<ActionRowList> rows_;
    int category_ = -1;
    vork::String customText_;
    vork::String defaultText_;
    wxComboBox* selector_ = nullptr;
    vork::gui::wx::ModelGridAuto* categories_ = nullptr;
    vork::gui::wx::ModelGridAuto* actions_ = nullptr;
    vork::RCPtr<ActionGridCellRenderer> actionRenderer_;
    vork::gui::wx::Label* shortcut_ = nullptr;
    vork::gui::wx::Button* setup_ = nullptr;
    vork::gui::wx::Button* clear_ = nullptr;
    /// A name typed in either list chooses the row that starts with it.
    std::unique_ptr<vork::gui::wx::GridKbdFindController> findCategory_;
    std::unique_ptr<vork::gui::wx::GridKbdFindController> findAction_;
};
