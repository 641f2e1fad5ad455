// The commands of the CAN receive page: clearing a port, the imports, adding and deleting signals,
// the M800 data sets and the port's address mask.
#include "trelliq/can/gui/can_receive_tab.h"

#include "setupvocab/vocabulary.h"
#include "trelliq/can/gui/app_can_id_edit.h"
#include "trelliq/can/gui/can_port_panel.h"
#include "trelliq/can/gui/can_signals_model.h"
#include "trelliq/can/gui/import_dialogs.h"
#include "trelliq/can/gui/internal/can_gui_support.h"
#include "trelliq/can/gui/internal/grid_setup.h"
#include "trelliq/can/import_tree_models.h"
#include "trelliq/can/m800_data_sets.h"
#include "trelliq/can/obdii_import.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/settings/shell_messages.h"
#include "trelliq/settings/user_settings.h"
#include "trelliq/setup/channel.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/base/format.h"
#include "vork/files/paths.h"
#include "vork/files/special_folders.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/file_dialog.h"
#include "vork/gui/menu.h"
#include "vork/gui/message_box.h"
#include "vork/gui/ui_action.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/radio_button.h"

using vork::FormatArgs;
using vork::translate;

namespace {

// One chooser for all receive tabs, since the static belongs to the function and not to a tab.
std::function<vork::String(const CanFileRequest&)>& fileChooser()
{
    static std::function<vork::String(const CanFileRequest&)> chooser;
    return chooser;
}

// Gives null both for no setup and for a Setup that is not a SetupModel; the commands here treat
// the two alike and do nothing.
SetupModel* setupModelOf(const std::shared_ptr<Setup>& setup)
{
    return dynamic_cast<SetupModel*>(setup.get());
}

} // namespace

void CanReceiveTab::setFileChooser(std::function<vork::String(const CanFileRequest&)> chooser)
{
    // An empty function brings the file dialog back, because chooseFile tests the chooser before
    // calling it.
    fileChooser() = std::move(chooser);
}

// An empty string means that the user cancelled, and the import commands stop on it.
vork::String CanReceiveTab::chooseFile(const CanFileRequest& request)
{
    if (fileChooser())
        return fileChooser()(request);
    vork::gui::wx::FileDialog dialog(this, request.title, request.folder, wxEmptyString, request.wildcard,
        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return vork::String();
    return vork::String(dialog.GetPath());
}

// --- the port

void CanReceiveTab::clearPort()
{
    SetupModel* model = setupModelOf(setup_);
    const int port = portPanel_->portIndex();
    if (!model || port < 0)
        return;
    // Opened before unsetObdiiMode, which opens a scope of its own, so that both steps run inside
    // this one. The port index counts from 0 and the title from 1: index 0 reads "Delete Can Port
    // 1".
    SetupUndoScope macro(*model, FormatArgs(translate("Delete Can Port %0")).argInt(port + 1).str());
    if (isObdiiMode())
        unsetObdiiMode();
    model->deleteCanPortChannels(port);
}

void CanReceiveTab::unsetObdiiMode()
{
    const SetupItemPtr& item = portPanel_->currentPort();
    SetupModel* model = setupModelOf(setup_);
    if (!item || !model)
        return;
    SetupUndoScope macro(*model, FormatArgs(translate("Unset OBDII mode on %0")).arg(portPanel_->portName()).str());
    // Removing this value is what ends OBDII mode, as the port panel recognises an OBDII port by
    // its presence. The channels go in the same undo scope.
    item->deleteValue(VID_OBDII_PID);
    model->deleteCanPortChannels(portPanel_->portIndex());
}

// --- imports

void CanReceiveTab::showImportMenu()
{
    vork::gui::wx::MenuPopup menu;
    // Matched to actions_ by position, so both must keep the same order and actions_ may not hold
    // more entries than this array.
    const std::function<void()> commands[] = { [this] { importCan(); }, [this] { importObdiiScan(); },
        [this] { importObdiiDatabase(); } };
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        vork::gui::wx::UiAction& action = *actions_[i];
        auto* item = menu.append(action.label(), action.menuHelp(), action.icon(), commands[i]);
        // The enabled state is copied when the menu is built, so it is as current as the moment of
        // the click.
        if (item)
            item->Enable(action.isEnabled());
    }
    importButton_->PopupMenu(&menu, 0, importButton_->GetClientSize().y - 1);
}

// Only asks and removes nothing itself. Without a port there is nothing to confirm, and No is the
// default button so that a hasty Return keeps the channels.
bool CanReceiveTab::confirmObdiiRemoval()
{
    if (!portPanel_->currentPort())
        return true;
    return vork::gui::wx::AppMessageBox(translate("This will remove all OBDII channels from this CAN port.\n\nContinue?"),
               wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this)
        == wxID_YES;
}

void CanReceiveTab::importCan()
{
    if (!setup_)
        return;
    if (isObdiiMode() && !confirmObdiiRemoval())
        return;
    // A dialog that is still open is brought to the front instead of asking for another file, so
    // its unfinished import is not lost.
    if (ImportDbcDialog* open = dbcDialog_.get()) {
        open->Show();
        open->Raise();
        open->RequestUserAttention(wxUSER_ATTENTION_INFO);
        return;
    }
    CanFileRequest request;
    request.folder = UserSettings::instance().dbcFolder();
    request.title = translate("Import CAN");
    // The pattern fills both places: "Signal Database Files (*.dbc;*.qorcan)|*.dbc;*.qorcan", the
    // part before the bar being shown and the part after it filtering.
    request.wildcard = FormatArgs(translate("Signal Database Files (%0)|%0")).arg("*.dbc;*.qorcan").str();
    const vork::String path = chooseFile(request);
    if (path.empty())
        return;
    // Remembered before loading, so the folder is kept even when the file turns out to be
    // unreadable. The OBDII database import shares it.
    UserSettings::instance().setDbcFolder(vork::folderOf(path));
    importCanFile(path);
}

void CanReceiveTab::importCanFile(const vork::String& path)
{
    if (!setup_)
        return;
    auto* dialog = new ImportDbcDialog(this, portPanel_->portIndex(), setup_);
    // The guarded pointer becomes null once the dialog is destroyed, which is how importCan knows
    // that none is open.
    dbcDialog_ = vork::GuardedPtr<ImportDbcDialog>(dialog);
    dialog->setDestroyOnHide(true);
    if (!dialog->loadFile(path)) {
        // The dialog was never shown, so it will not be hidden either and destroy-on-hide would
        // not take effect.
        dialog->Destroy();
        return;
    }
    dialog->Show();
}

// Returns the port to import to, or -1 when the caller should stop: there is no setup or selected
// port, checkSingleObdiiPort objects, or a dialog for this very port is open and has just been
// raised. A dialog open for a different port is destroyed, as its import would go to the wrong
// one.
int CanReceiveTab::obdiiImportPort()
{
    if (!setup_)
        return -1;
    const int port = portPanel_->portIndex();
    if (checkSingleObdiiPort(port, *setup_))
        return -1;
    if (ImportObdiiDialog* open = obdiiDialog_.get()) {
        if (open->port() == port) {
            open->Show();
            open->Raise();
            open->RequestUserAttention(wxUSER_ATTENTION_INFO);
            return -1;
        }
        open->Destroy();
    }
    return port;
}

void CanReceiveTab::importObdiiDatabase()
{
    const int port = obdiiImportPort();
    if (port < 0)
        return;
    CanFileRequest request;
    request.folder = UserSettings::instance().dbcFolder();
    request.title = translate("Import OBDII DB");
    request.wildcard = translate("ODBII Database Files (*.obdbc;*.qorobd)|*.obdbc;*.qorobd");
    const vork::String path = chooseFile(request);
    if (path.empty())
        return;
    UserSettings::instance().setDbcFolder(vork::folderOf(path));
    // A null model ends the command here without opening a dialog.
    if (auto model = loadObdiiDatabaseModel(this, path, port))
        showObdiiImport(model, port);
}

void CanReceiveTab::importObdiiScan()
{
    const int port = obdiiImportPort();
    if (port < 0)
        return;
    CanFileRequest request;
    // Scans start in the OBDII special folder each time; unlike the database import, the chosen
    // folder is not remembered.
    request.folder = vork::getSpecialFolderFile("OBDII", true);
    request.title = translate("Import OBDII Scan");
    request.wildcard = translate("OBDII Log Files (*.obdiilog)|*.obdiilog");
    const vork::String path = chooseFile(request);
    if (path.empty())
        return;
    if (auto model = loadObdiiScanModel(this, path, port))
        showObdiiImport(model, port);
}

// Here the port comes from the loaded scan and not from the panel, which is why -1 is passed to
// the loader.
void CanReceiveTab::importObdiiScanFile(const vork::String& path)
{
    if (!setup_)
        return;
    auto model = loadObdiiScanModel(this, path, -1);
    if (!model)
        return;
    int port = model->selectedPort;
    // A scan naming port index 1 on a display with one port falls back to index 0.
    if (port < 0 || port >= portPanel_->portCount())
        port = 0;
    // The panel follows, so that the page shows the port the import goes to.
    portPanel_->selectPort(port);
    showObdiiImport(model, port);
}

void CanReceiveTab::showObdiiImport(const vork::RefCountedGuardedPtr<ImportObdiiModel>& model, int port)
{
    // Checked again because importObdiiScanFile arrives here without passing through
    // obdiiImportPort.
    if (!setup_ || checkSingleObdiiPort(port, *setup_))
        return;
    if (ImportObdiiDialog* open = obdiiDialog_.get())
        open->Destroy();
    auto* dialog = new ImportObdiiDialog(this, port, setup_);
    obdiiDialog_ = vork::GuardedPtr<ImportObdiiDialog>(dialog);
    dialog->setDestroyOnHide(true);
    dialog->setModel(model);
    dialog->Show();
}

// --- signals

void CanReceiveTab::insertSignal()
{
    SetupModel* model = setupModelOf(setup_);
    if (!model)
        return;
    const CanSetupSignal created = CanSetupSignal::create(*model, currentSignal(), portPanel_->portIndex());
    // The pending events and the refresh must come before the row lookup, so that the signals
    // model already contains the new signal.
    model->flushNodeEvents();
    refresh();
    vork::gui::wx::AbstractModelGrid* grid = signalsGrid();
    // The model's row is translated to the grid's row, as the two can differ. An invalid result
    // means the grid does not show the signal, and there is no cell to edit.
    const vork::ModelIndex name = cangui::gridIndexOfBaseRow(*grid, signalsModel_->indexOf(created), 0);
    if (!name.isValid())
        return;
    cangui::selectCell(*grid, name);
    // the new signal's name takes what is typed next (the keyboard left on "+" typed into nothing,
    // and its Return added another signal)
    grid->editCell(name.row(), name.column(), true);
}

void CanReceiveTab::deleteSignals()
{
    SetupModel* model = setupModelOf(setup_);
    if (!model)
        return;
    vork::gui::wx::AbstractModelGrid* grid = signalsGrid();
    const vork::ModelIndex remembered = cangui::currentGridIndex(*grid);
    // All channels are collected before the first is removed, since rows shift once removal
    // begins. The guarded pointers turn null if removing one channel also destroys another in the
    // list, and the loop skips those.
    std::vector<vork::GuardedPtr<Channel>> doomed;
    for (int row : grid->sourceSelection().rows())
        if (signalsModel_->validRow(row))
            doomed.push_back(signalsModel_->at(row).channel);
    {
        SetupUndoScope macro(*model, translate("Delete CAN signals"));
        for (const auto& channel : doomed)
            if (Channel* c = channel.get())
                c->remove();
        forgetLayoutSignal();
    }
    model->flushNodeEvents();
    refresh();
    // Selects whatever moved into the old grid row: with five rows, deleting row 2 selects the new
    // row 2, while deleting row 4 leaves only rows 0 to 3 and selects nothing here.
    if (remembered.isValid() && remembered.row() < grid->model()->rowCount())
        cangui::selectCell(*grid, grid->model()->index(remembered.row(), std::max(remembered.column(), 0)));
}

// --- M800 data sets

void CanReceiveTab::onM800DataSet(int dataSet)
{
    if (updating_ || !m800_ || !setup_)
        return;
    vork::CanId id = 0;
    // Sets 1 and 3 bring their own base ID; every other number is turned into 0, which means
    // removing the data set.
    if (dataSet == 1)
        id = 0x5F0;
    else if (dataSet == 3)
        id = 0xE8;
    else
        dataSet = 0;
    const int current = m800_->dataSet();
    if (dataSet == current)
        return;
    // Writing the ID into the edit below could call onM800CanId; with the flag set, that returns
    // without opening a second change.
    cangui::FlagScope updating(updating_);
    // A removal names the set that was active, since the new number is just 0.
    const vork::String text = dataSet != 0
        ? FormatArgs(translate("Change to M800 Data Set %0 on %1")).argInt(dataSet).arg(portPanel_->portName()).str()
        : FormatArgs(translate("Remove M800 Data Set %0 from %1")).argInt(current).arg(portPanel_->portName()).str();
    SetupUndoScope macro(*setup_, text);
    if (dataSet != 0)
        baseIdEdit_->setCanId(id);
    m800_->apply(static_cast<std::uint8_t>(dataSet), baseIdEdit_->canId());
}

void CanReceiveTab::onM800CanId(std::uint32_t id)
{
    if (updating_ || !m800_ || !setup_)
        return;
    cangui::FlagScope updating(updating_);
    // Only the identifier bits are compared, so flag bits do not make an ID look too large. 0x7FF
    // is the largest 11-bit ID: 0x800 is replaced by 0x7FF, and the edit is corrected to match
    // under the flag.
    if ((id & canid::kIdentifier) > 0x7FF) {
        id = 0x7FF;
        baseIdEdit_->setCanId(id);
    }
    SetupUndoScope macro(*setup_, FormatArgs(translate("Change M800 CAN ID on %1")).arg(portPanel_->portName()).str());
    m800_->setBaseId(id);
}

// --- the address mask

bool CanReceiveTab::confirmMaskOverM800()
{
    // Button 0 stands for no data set; while it is checked there is nothing to remove and the mask
    // may be enabled without asking.
    if (!m800_ || dataSetButtons_[0]->GetValue())
        return true;
    if (showWarningMessage("Enabling address masking will remove Zurur M800 support.\nContinue?", wxYES_NO, this)
        != wxID_YES) {
        // onAddressMaskEnabled has already checked the box, so a refusal has to uncheck it again.
        maskEnabled_->SetValue(false);
        return false;
    }
    SetupUndoScope macro(*setup_, FormatArgs(translate("Remove M800 Data Set on %1")).arg(portPanel_->portName()).str());
    {
        // Keeps the button change from running onM800DataSet, because the removal is done directly
        // below.
        cangui::FlagScope updating(updating_);
        dataSetButtons_[0]->SetValue(true);
    }
    m800_->remove();
    return true;
}

void CanReceiveTab::onAddressMaskEnabled(bool enabled)
{
    const SetupItemPtr port = portPanel_->currentPort();
    if (!port || !setup_)
        return;
    // Set explicitly because writeAddressMask reads the box and writes nothing while it is
    // unchecked.
    maskEnabled_->SetValue(enabled);
    if (!enabled) {
        SetupUndoScope macro(*setup_, FormatArgs(translate("Change CAN Address Mask on %1")).arg(portPanel_->portName()).str());
        // Either width may be stored, depending on the last ID, so both are deleted.
        port->deleteValue(VID_ADDRESS_MASK_16);
        port->deleteValue(VID_ADDRESS_MASK_32);
    } else {
        if (!confirmMaskOverM800()) {
            updateMaskEnabling();
            return;
        }
        SetupUndoScope macro(*setup_, FormatArgs(translate("Change CAN Address Mask on %1")).arg(portPanel_->portName()).str());
        writeAddressMask(maskEdit_->canId());
    }
    updateMaskEnabling();
}

void CanReceiveTab::writeAddressMask(std::uint32_t id)
{
    const SetupItemPtr port = portPanel_->currentPort();
    // Editing the ID while masking is off therefore leaves the setup untouched; the ID is written
    // when the mask is enabled.
    if (!port || !setup_ || !maskEnabled_->GetValue())
        return;
    SetupUndoScope macro(*setup_, FormatArgs(translate("Change CAN Address Mask on %1")).arg(portPanel_->portName()).str());
    const std::uint32_t value = id & canid::kIdentifier;
    if (id & canid::kExtended) {
        // Times 8 moves a 29-bit ID to the top of the 32-bit value: 0x1FFFFFFF becomes 0xFFFFFFF8.
        // The 16-bit value is then deleted so that only one width remains.
        port->insertValueT<std::uint32_t>(VID_ADDRESS_MASK_32, value * 8u);
        port->deleteValue(VID_ADDRESS_MASK_16);
    } else {
        // Times 32 moves an 11-bit ID to the top of the 16-bit value: 0x7FF becomes 0xFFE0, which
        // still fits.
        port->insertValueT<std::uint16_t>(VID_ADDRESS_MASK_16, static_cast<std::uint16_t>(value * 32u));
        port->deleteValue(VID_ADDRESS_MASK_32);
    }
}
