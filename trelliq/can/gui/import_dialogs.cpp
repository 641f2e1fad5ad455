/*
 * Runs the import dialogs for DBC files and OBD-II, and the small question for a CAN id. The
 * shared base holds the tree, the buttons and the kept window geometry, and turns exceptions into
 * error messages. A derived dialog shows its model in the tree through plain pointers and, on OK,
 * imports from that model into the setup on its port. The OBD-II import can call back while it
 * runs to ask for the CAN id of an ECU.
 */
#include "trelliq/can/gui/import_dialogs.h"

#include <exception>

#include <wx/sizer.h>
#include <wx/utils.h>

#include "setupvocab/vocabulary.h"
#include "trelliq/can/gui/app_can_id_edit.h"
#include "trelliq/can/gui/internal/can_gui_support.h"
#include "trelliq/can/import_can.h"
#include "trelliq/can/import_tree_models.h"
#include "trelliq/can/obdii_import.h"
#include "trelliq/common/product.h"
#include "trelliq/common/user_task.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/settings/shell_messages.h"
#include "trelliq/settings/user_settings.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/grid/tree_grid.h"
#include "vork/gui/message_box.h"
#include "vork/settings/settings_property.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/panel.h"

namespace {

constexpr long kFrameStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER;

} // namespace

// --- the shared part

ImportDialogBase::ImportDialogBase(wxWindow* parent, const vork::String& title, const char* helpPrefix,
    const vork::String& geometryKey, int port, std::shared_ptr<Setup> setup)
    : Dialog(parent, title, kFrameStyle)
    , port_(port)
    , setup_(std::move(setup))
{
    using namespace vork::gui::wx;
    tree_ = new TreeGridAuto(this, wxVSCROLL | wxHSCROLL | themedBorder(wxBORDER_THEME));
    ok_ = createOkButton(this);
    cancel_ = createCancelButton(this);
    setEnterButton(ok_);
    const std::string prefix(helpPrefix);
    cangui::attachHelp((prefix + "/tree").c_str(), tree_);
    cangui::attachHelp((prefix + "/ok").c_str(), ok_);
    cangui::attachHelp((prefix + "/cancel").c_str(), cancel_);

    const int gap = defaultSpacing();
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer(1);
    buttons->Add(ok_, 0, wxRIGHT, gap);
    buttons->Add(cancel_, 0);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(tree_, 1, wxEXPAND | wxALL, gap);
    column->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    SetSizer(column);
    tree_->enableToolTips(true);
    // This default size is set before the kept geometry is loaded; setting it afterwards would
    // overwrite what was loaded.
    SetSize(dpiScaleSize(this, 480, 640));
    centreOn(nullptr);
    geometry_ = geometryProperty(geometryKey);
    cangui::loadProperties({ geometry_ });
    // the kept size never cuts off the buttons, and the dialog opens over its parent
    SetMinSize(GetBestSize());
    // IncTo raises each dimension on its own: a kept 300 x 700 with a minimum of 350 x 200 opens
    // as 350 x 700.
    wxSize size = GetSize();
    size.IncTo(GetMinSize());
    SetSize(size);
    centreOn(parent ? wxGetTopLevelParent(parent) : nullptr);
}

ImportDialogBase::~ImportDialogBase()
{
    cangui::saveProperties({ geometry_ });
}

// The tree holds the model in up to three roles, as model, renderer and editor factory, so all
// three are cleared before the model is released or replaced.
void ImportDialogBase::detachTree()
{
    tree_->setModel(nullptr);
    tree_->setRenderer(nullptr);
    tree_->setEditorFactory(nullptr);
}

void ImportDialogBase::showInTree(vork::Model* model, vork::gui::wx::IGridCellRenderer* renderer)
{
    tree_->setModel(model);
    tree_->setRenderer(renderer);
    // The cast gives null for a model that is not an editor factory, and the tree then gets no
    // factory.
    tree_->setEditorFactory(dynamic_cast<vork::gui::wx::ModelEditorFactory*>(model));
    tree_->expandAll(true);
}

// Returns false only if step threw. A plain early return inside step counts as success, so a
// caller that wants to stop without an error needs its own flag, as the OBD-II import has.
template <class F> bool ImportDialogBase::guarded(F&& step)
{
    try {
        step();
        return true;
    } catch (const vork::Exception& e) {
        showErrorMessage(e.message(), this);
    } catch (const std::exception& e) {
        showErrorMessage(vork::String::fromUtf8(e.what(), std::char_traits<char>::length(e.what())), this);
    } catch (...) {
        showErrorMessage(vork::translate("Unspecified Exception"), this);
    }
    return false;
}

// --- DBC

ImportDbcDialog::ImportDbcDialog(wxWindow* parent, int port, std::shared_ptr<Setup> setup)
    : ImportDialogBase(parent, vork::translate("Import CAN"), "ImportDbcDialog", "ImportDbcDialog/geometry", port,
        std::move(setup))
{
}

// Detaching has to happen here and not in the base destructor: model_ is destroyed as soon as this
// body ends, while the tree lives on until the window itself is torn down.
ImportDbcDialog::~ImportDbcDialog()
{
    detachTree();
}

bool ImportDbcDialog::loadFile(const vork::String& path)
{
    return guarded([&] {
        // The old model leaves the tree before the assignment below drops this dialog's reference
        // to it. If open() throws, the new model is never shown, the tree stays empty and the
        // result is false.
        detachTree();
        model_ = vork::RefCountedGuardedPtr<ImportDbcModel>(new ImportDbcModel);
        model_->open(path);
        showInTree(model_.get(), model_.get());
    });
}

void ImportDbcDialog::runGuarded(wxCommandEvent& event)
{
    const bool done = guarded([&] {
        if (!model_ || !setup_)
            return;
        // The cursor and the task live until the lambda ends. On an exception they are already
        // unwound when guarded() shows its message, so the message box does not appear under a
        // busy cursor.
        wxBusyCursor busy;
        UserTask task(this, vork::translate("Import CAN"), setup_);
        ImportTask importTask;
        importTask.parent = this;
        importTask.title = task.title;
        importTask.setup = setup_.get();
        ImportDbc import(*model_, port_, importTask);
        import.run();
    });
    // After an error the base handling of OK is skipped.
    if (done)
        Dialog::runGuarded(event);
}

// --- OBD-II

ImportObdiiDialog::ImportObdiiDialog(wxWindow* parent, int port, std::shared_ptr<Setup> setup)
    : ImportDialogBase(parent, vork::FormatArgs(vork::translate("Import OBDII on Port %0")).argInt(port + 1).str(),
        "ImportObdiiDialog", "ImportObdiiDialog/geometry", port, std::move(setup))
{
}

ImportObdiiDialog::~ImportObdiiDialog()
{
    detachTree();
}

// A null model is allowed and leaves the tree empty.
void ImportObdiiDialog::setModel(const vork::RefCountedGuardedPtr<ImportObdiiModel>& model)
{
    detachTree();
    model_ = model;
    if (model_)
        showInTree(model_.get(), model_.get());
}

void ImportObdiiDialog::runGuarded(wxCommandEvent& event)
{
    // Set when the import is called off without an exception, which guarded() alone would report
    // as success.
    bool stop = false;
    const bool done = guarded([&] {
        if (!model_ || !setup_)
            return;
        // A true result calls the import off. This check and the question below come before the
        // task is created, so calling off leaves no task behind.
        if (checkSingleObdiiPort(port_, *setup_)) {
            stop = true;
            return;
        }
        auto* model = dynamic_cast<SetupModel*>(setup_.get());
        // A setup that is not a SetupModel yields no equipment, and the import goes on without
        // asking.
        SetupItemPtr equipment = model ? model->externalEquipment(port_) : SetupItemPtr();
        if (equipment && equipment->childCount(TID_SOURCE) > 0) {
            const int answer = vork::gui::wx::AppMessageBox(
                vork::FormatArgs(vork::translate("Existing channels on Port %0 will be removed.\n\nContinue?"))
                    .argInt(port_ + 1)
                    .str(),
                wxYES_NO | wxICON_QUESTION, this);
            if (answer != wxID_YES) {
                stop = true;
                return;
            }
        }
        wxBusyCursor busy;
        UserTask task(this, vork::translate("Import OBDII"), setup_);
        ImportTask importTask;
        importTask.parent = this;
        importTask.title = task.title;
        importTask.setup = setup_.get();
        ImportObdii import(*model_, port_, importTask);
        // The callback gets the dialog through a guarded pointer of its own, copied into the
        // lambda, to use as parent of the id question.
        vork::GuardedPtr<vork::gui::wx::Dialog> self(this);
        import.ecuIdRequest = [self](const vork::String& ecu, vork::CanId* id) {
            return askCanId(self.get(), ecu, id);
        };
        import.run();
    });
    if (done && !stop)
        Dialog::runGuarded(event);
}

// --- the CAN id question

CanIdDialog::CanIdDialog(wxWindow* parent, const vork::String& prompt)
    : Dialog(parent, vork::String(product::kFullName), kFrameStyle)
{
    using namespace vork::gui::wx;
    label_ = new Label(this, prompt);
    edit_ = new AppCanIdEdit(this, 0x100, themedBorder(wxBORDER_THEME));
    Button* ok = createOkButton(this);
    Button* cancel = createCancelButton(this);
    const int gap = defaultSpacing();
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(ok, 1, wxEXPAND | wxRIGHT, gap);
    buttons->Add(cancel, 1, wxEXPAND);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(label_, 0, wxEXPAND | wxALL, gap);
    column->Add(edit_, 0, wxEXPAND | wxLEFT | wxRIGHT, gap);
    column->AddStretchSpacer(1);
    column->Add(buttons, 0, wxEXPAND | wxALL, gap);
    SetSizerAndFit(column);
    // Entering an id takes the same path as the OK button, by way of a button event made up here.
    edit_->idEntered.connect(this, [this] {
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        runGuarded(ok);
    });
}

// Returns true only when the dialog ends with OK. The id is read in the accepted handler, while
// the edit still exists; id may be null if only the answer matters. Capturing the local dialog by
// reference works because ShowModal() does not return before the dialog is finished.
bool askCanId(wxWindow* parent, const vork::String& ecuName, std::uint32_t* id)
{
    CanIdDialog dialog(parent, vork::FormatArgs(vork::translate("Enter CAN ID for %0")).arg(ecuName).str());
    dialog.accepted.connect(&dialog, [&dialog, id] {
        if (id)
            *id = dialog.edit()->canId();
    });
    return dialog.ShowModal() == wxID_OK;
}
