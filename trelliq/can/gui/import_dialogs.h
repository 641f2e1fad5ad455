// The dialogs of the CAN imports: ImportDbcDialog (the tree of a DBC file, imported onto one port),
// ImportObdiiDialog (the tree of an OBD-II database or scan log) and CanIdDialog, which asks for
// the CAN id of an ECU the OBD-II file does not give. The import dialogs run without blocking and
// stay open after a failed import.
#pragma once

#include <cstdint>
#include <memory>

#include "vork/gui/dialog.h"
#include "vork/signals/guarded.h"

class AppCanIdEdit;
class ImportDbcModel;
class ImportObdiiModel;
class Setup;

namespace vork {
class Model;
}

namespace vork::gui::wx {
class Button;
class IGridCellRenderer;
class Label;
class TreeGridAuto;
} // namespace vork::gui::wx

/// What both import dialogs share: the port, the setup, the tree and its buttons, and the geometry
/// kept in the user settings.
class ImportDialogBase : public vork::gui::wx::Dialog
{
public:
    ~ImportDialogBase() override;

    int port() const { return port_; }
    vork::gui::wx::TreeGridAuto* tree() const { return tree_; }
    vork::gui::wx::Button* okButton() const { return ok_; }

protected:
    ImportDialogBase(wxWindow* parent, const vork::String& title, const char* helpPrefix, const vork::String& geometryKey,
        int port, std::shared_ptr<Setup> setup);
    /// The tree shows no model.
    void detachTree();
    void showInTree(vork::Model* model, vork::gui::wx::IGridCellRenderer* renderer);
    /// Runs the step, showing its exception in an error box over the dialog; false after an error.
    template <class F> bool guarded(F&& step);

    int port_;
    std::shared_ptr<Setup> setup_;

private:
    vork::gui::wx::TreeGridAuto* tree_ = nullptr;
    vork::gui::wx::Button* ok_ = nullptr;
    vork::gui::wx::Button* cancel_ = nullptr;
    std::shared_ptr<vork::SettingsProperty> geometry_;
};

class ImportDbcDialog final : public ImportDialogBase
{
public:
    ImportDbcDialog(wxWindow* parent, int port, std::shared_ptr<Setup> setup);
    ~ImportDbcDialog() override;

    /// Loads the file into a new tree; false after the error was shown.
    bool loadFile(const vork::String& path);
    ImportDbcModel* model() const { return model_.get(); }

    /// Imports what is ticked, then closes; stays open after an error.
    void runGuarded(wxCommandEvent& event) override;

private:
    vork::RefCountedGuardedPtr<ImportDbcModel> model_;
};

class ImportObdiiDialog final : public ImportDialogBase
{
public:
    ImportObdiiDialog(wxWindow* parent, int port, std::shared_ptr<Setup> setup);
    ~ImportObdiiDialog() override;

    /// Takes the model over; an earlier one is released.
    void setModel(const vork::RefCountedGuardedPtr<ImportObdiiModel>& model);
    ImportObdiiModel* model() const { return model_.get(); }

    /// The one-OBD-II-port rule, the question about existing channels, then the import.
    void runGuarded(wxCommandEvent& event) override;

private:
    vork::RefCountedGuardedPtr<ImportObdiiModel> model_;
};

class CanIdDialog final : public vork::gui::wx::Dialog
{
public:
    CanIdDialog(wxWindow* parent, const vork::String& prompt);
    AppCanIdEdit* edit() const { return edit_; }

private:
    vork::gui::wx::Label* label_ = nullptr;
    AppCanIdEdit* edit_ = nullptr;
};

/// Asks for an ECU's CAN id; true (and the id written) only for OK.
bool askCanId(wxWindow* parent, const vork::String& ecuName, std::uint32_t* id);
