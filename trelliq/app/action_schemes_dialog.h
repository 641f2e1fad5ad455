// The "Configure Action Schemes" dialog: the named scheme files of the scheme folder, saved from the
// shortcuts being edited, renamed, deleted, imported and exported.
#pragma once

#include "trelliq/app/action_schemes.h"
#include "vork/gui/dialog.h"
#include "vork/model/field_traits.h"
#include "vork/model/list_model.h"

#include <functional>

namespace vork::gui::wx {
class Button;
class ModelGridAuto;
} // namespace vork::gui::wx

/// One column: the scheme's name.
class ActionSchemeTraits : public vork::FieldTraits<ActionScheme>
{
public:
    ActionSchemeTraits();
};

using ActionSchemeList = vork::DequeModel<ActionScheme, ActionSchemeTraits>;

class ActionSchemesConfigDialog : public vork::gui::wx::Dialog
{
public:
    /// The list starts as a copy of schemes; the rows written are those of model (not owned).
    ActionSchemesConfigDialog(wxWindow* parent, const ActionSchemeList& schemes, ActionGroupModel& model);
    ~ActionSchemesConfigDialog() override;

    /// Asks for a file to read (save false) or write (save true) in the folder given; empty: cancelled.
    /// Replaceable by tests; the default shows the toolkit's file dialog.
    using FileChooser = std::function<vork::String(wxWindow* parent, bool save, const vork::String& folder)>;
    static FileChooser& chooseFile();

    const ActionSchemeList& schemes() const { return *schemes_; }
    vork::gui::wx::ModelGridAuto* grid() const { return grid_; }
    /// The first selected row, -1 without one.
    int selectedRow() const;
    void selectRow(int row);

    void onSaveNew();
    void onSave();
    void onRename();
    void onDelete();
    void onImport();
    void onExport();
    void updateButtons();

    /// Where import and export start: the remembered folder when it exists, else the export folder.
    static vork::String initialFolder();

private:
    void rememberFolder(const vork::String& path);

    vork::RefCountedGuardedPtr<ActionSchemeList> schemes_; // grids hold their models by counted references
    ActionGroupModel* model_;
    vork::gui::wx::ModelGridAuto* grid_ = nullptr;
    vork::gui::wx::Button* saveNew_ = nullptr;
    vork::gui::wx::Button* save_ = nullptr;
    vork::gui::wx::Button* rename_ = nullptr;
    vork::gui::wx::Button* delete_ = nullptr;
    vork::gui::wx::Button* import_ = nullptr;
    vork::gui::wx::Button* export_ = nullptr;
};
