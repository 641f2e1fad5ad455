#include "trelliq/app/action_schemes_dialog.h"

#include "trelliq/settings/shell_messages.h"
#include "trelliq/settings/user_settings.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/base/translator.h"
#include "vork/files/file_ops.h"
#include "vork/files/paths.h"
#include "vork/files/special_folders.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/file_dialog.h"
#include "vork/gui/message_box.h"
#include "vork/model/model_selection.h"
#include "vork/settings/settings_property.h"
#include "vork/thread/app.h"
#include "vork/widgets/controls.h"

#include <wx/sizer.h>
#include <wx/textdlg.h>

namespace {

constexpr const char* kFolderKey = "folders/last_action_scheme";

vork::String wildcard()
{
    return vork::translate("Action Schemes (*.qortqact)|*.qortqact");
}

vork::String askName(wxWindow* parent, const vork::String& message, const vork::String& initial)
{
    return vork::String(wxGetTextFromUser(message, vork::translate("New Scheme"), initial, parent));
}

} // namespace

ActionSchemeTraits::ActionSchemeTraits()
{
    Field& name = addField(vork::translate("Name"));
    name.displayText = [](const ActionScheme& scheme, const vork::ModelIndex&) { return scheme.name; };
}

ActionSchemesConfigDialog::FileChooser& ActionSchemesConfigDialog::chooseFile()
{
    static FileChooser chooser = [](wxWindow* parent, bool save, const vork::String& folder) {
        vork::gui::wx::FileDialog dialog(parent,
            save ? vork::translate("Export Action Scheme") : vork::translate("Import Action Scheme"), folder,
            wxString(), wildcard(),
            save ? (wxFD_SAVE | wxFD_OVERWRITE_PROMPT) : (wxFD_OPEN | wxFD_FILE_MUST_EXIST),
            wxDefaultPosition, wxDefaultSize, "filedlg");
        return dialog.ShowModal() == wxID_OK ? vork::String(dialog.GetPath()) : vork::String();
    };
    return chooser;
}

ActionSchemesConfigDialog::ActionSchemesConfigDialog(
    wxWindow* parent, const ActionSchemeList& schemes, ActionGroupModel& model)
    : vork::gui::wx::Dialog(parent, vork::translate("Configure Action Schemes"), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
    , schemes_(new ActionSchemeList)
    , model_(&model)
{
    using namespace vork::gui::wx;
    for (const ActionScheme& scheme : schemes.elements())
        schemes_->append(scheme);
    schemes_->notifyAllChanged();

    grid_ = new ModelGridAuto(this, wxVSCROLL | wxBORDER_THEME);
    grid_->setModel(schemes_.get());
    saveNew_ = new Button(this, vork::translate("Save New..."));
    save_ = new Button(this, vork::translate("Save"));
    rename_ = new Button(this, vork::translate("Rename"));
    delete_ = new Button(this, vork::translate("Delete"));
    import_ = new Button(this, vork::translate("Import..."));
    export_ = new Button(this, vork::translate("Export..."));
    Button* ok = createOkButton(this);
    // Ok is its only way out: Escape presses it as the close box does
    SetEscapeId(wxID_OK);

    const int border = wxSizerFlags::GetDefaultBorder();
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    for (Button* b : { saveNew_, save_, rename_, delete_, import_, export_ })
        buttons->Add(b, 0, wxEXPAND | wxBOTTOM, border);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(grid_, 1, wxEXPAND | wxRIGHT, border);
    top->Add(buttons, 0, wxEXPAND);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(top, 1, wxEXPAND | wxALL, border);
    outer->Add(ok, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, border);
    SetSizer(outer);
    SetSize(FromDIP(wxSize(300, 300)));
    CentreOnParent();

    saveNew_->clicked.connect(this, [this] { onSaveNew(); });
    save_->clicked.connect(this, [this] { onSave(); });
    rename_->clicked.connect(this, [this] { onRename(); });
    delete_->clicked.connect(this, [this] { onDelete(); });
    import_->clicked.connect(this, [this] { onImport(); });
    export_->clicked.connect(this, [this] { onExport(); });
    grid_->selectionChanged.connect(this, [this](const vork::ModelSelection&) { updateButtons(); });
    updateButtons();
}

ActionSchemesConfigDialog::~ActionSchemesConfigDialog()
{
    if (grid_)
        grid_->setModel(nullptr);
}

int ActionSchemesConfigDialog::selectedRow() const
{
    const vork::ModelSelection& selection = grid_->selection();
    if (selection.isEmpty())
        return -1;
    const int row = selection.at(0).row();
    return schemes_->validRow(row) ? row : -1;
}

void ActionSchemesConfigDialog::selectRow(int row)
{
    if (schemes_->validRow(row))
        grid_->setSelection(vork::ModelSelection(schemes_->index(row, 0)));
    else
        grid_->clearSelection();
    updateButtons();
}

void ActionSchemesConfigDialog::updateButtons()
{
    const bool selected = selectedRow() >= 0;
    for (vork::gui::wx::Button* b : { save_, rename_, delete_, export_ })
        b->Enable(selected);
    saveNew_->Enable();
    import_->Enable();
}

void ActionSchemesConfigDialog::onSaveNew()
{
    const vork::String answer = askName(this, vork::translate("Please provide a name for the new scheme"), vork::String());
    if (answer.empty())
        return;
    // the name becomes a file of the scheme folder: nothing that leads elsewhere
    const vork::String name = plainSchemeFileName(answer);
    if (name.empty()) {
        showWarningMessage(vork::translate("The scheme needs a name that can be a file name."), wxOK, this);
        return;
    }
    const vork::String path = actionSchemePath(name);
    int existing = -1;
    for (int row = 0; row < schemes_->size(); ++row)
        if (vork::pathsEqual(schemes_->at(row).path, path))
            existing = row;
    if (vork::pathExists(path)) {
        const int answer = vork::gui::wx::AppMessageBox(
            vork::FormatArgs(vork::translate("\"%1\" already exists.  Overwrite?")).arg(vork::fileNameOf(path)).str(),
            wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this);
        if (answer != wxID_YES)
            return;
    }
    model_->save(path, name);
    if (existing < 0) {
        schemes_->append(ActionScheme { name, path });
        schemes_->notifyAllChanged();
        existing = schemes_->size() - 1;
    }
    selectRow(existing);
}

void ActionSchemesConfigDialog::onSave()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    if (vork::gui::wx::AppMessageBox(vork::translate("Overwrite selected scheme?"), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this)
        != wxID_YES)
        return;
    const ActionScheme scheme = schemes_->at(row);
    model_->save(scheme.path, scheme.name);
    model_->setSchemeName(scheme.name);
}

void ActionSchemesConfigDialog::onRename()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    const ActionScheme old = schemes_->at(row);
    const vork::String answer = askName(this, vork::translate("Please provide a new name for the scheme"), old.name);
    if (answer.empty() || answer == old.name)
        return;
    const vork::String name = plainSchemeFileName(answer);
    if (name.empty()) {
        showWarningMessage(vork::translate("The scheme needs a name that can be a file name."), wxOK, this);
        return;
    }
    const vork::String path = actionSchemePath(name);
    if (vork::pathExists(path) && name.toLower() != old.name.toLower()) {
        const int reply = showWarningMessage(
            vork::FormatArgs(vork::translate("A scheme called \"%1\" already exists.  Overwrite?")).arg(name).str(),
            wxYES_NO | wxNO_DEFAULT, this);
        if (reply != wxID_YES)
            return;
    }
    if (!vork::moveFile(old.path, path)) {
        showWarningMessage(vork::translate("Failed to rename the scheme"));
        return;
    }
    if (model_->schemeName() == old.name)
        model_->setSchemeName(name);
    // a file of the new name that another row listed is gone now
    for (int other = schemes_->size() - 1; other >= 0; --other)
        if (other != row && vork::pathsEqual(schemes_->at(other).path, path))
            schemes_->removeAt(other);
    for (int r = 0; r < schemes_->size(); ++r)
        if (schemes_->at(r).path == old.path) {
            schemes_->at(r) = ActionScheme { name, path };
            schemes_->notifyAllChanged();
            selectRow(r);
            break;
        }
    grid_->Refresh();
}

void ActionSchemesConfigDialog::onDelete()
{
    const int row = selectedRow();
    if (row >= 0
        && vork::gui::wx::AppMessageBox(vork::translate("This will permanently delete the selected scheme.  Continue?"),
               wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this)
            == wxID_YES) {
        if (vork::deleteFile(schemes_->at(row).path)) {
            grid_->clearSelection();
            schemes_->removeRow(row);
        } else {
            showWarningMessage(vork::translate("Failed to delete the scheme"));
        }
    }
    updateButtons();
}

vork::String ActionSchemesConfigDialog::initialFolder()
{
    vork::SettingsPropertyAccess remembered(kFolderKey, &UserSettings::instance());
    const vork::String folder = remembered.value().toString();
    if (!folder.empty() && vork::isDirectory(folder))
        return folder;
    return vork::getSpecialFolderFile("export", true);
}

void ActionSchemesConfigDialog::rememberFolder(const vork::String& path)
{
    vork::SettingsPropertyAccess remembered(kFolderKey, &UserSettings::instance());
    remembered.apply(vork::Variant(vork::folderOf(path)));
    try {
        UserSettings::instance().saveDefault();
    } catch (const vork::Exception&) {
        // the folder is only a convenience; the scheme is what counts
    }
}

void ActionSchemesConfigDialog::onImport()
{
    const vork::String source = chooseFile()(this, false, initialFolder());
    if (source.empty())
        return;
    rememberFolder(source);
    ActionGroupModel scratch = *model_;
    try {
        const SchemeImport result = importActionScheme(scratch, source, [] {
            return showWarningMessage(vork::translate("A scheme with the same name is already installed.  Overwite?"),
                       wxYES_NO | wxNO_DEFAULT)
                == wxID_YES;
        });
        switch (result) {
        case SchemeImport::Imported:
            vork::gui::wx::AppMessageBox(vork::translate("Scheme has been imported."), wxOK | wxICON_INFORMATION, this);
            break;
        case SchemeImport::Unreadable: showWarningMessage(vork::translate("Failed to open the file")); break;
        case SchemeImport::NoName:
            showWarningMessage(vork::translate("The scheme in the file has no name that can be a file name."));
            break;
        case SchemeImport::CopyFailed: showWarningMessage(vork::translate("Failed to import the file")); break;
        case SchemeImport::Declined: break;
        }
    } catch (const std::exception& e) {
        showWarningMessage(
            vork::FormatArgs(vork::translate("Failed to import scheme: %1")).arg(vork::String::FromUTF8(e.what())).str());
    }
}

void ActionSchemesConfigDialog::onExport()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    const ActionScheme scheme = schemes_->at(row);
    if (scheme.path.empty()) {
        showWarningMessage(vork::translate("The selected scheme is empty - nothing to export."));
        return;
    }
    const vork::String target = chooseFile()(this, true, initialFolder());
    if (target.empty())
        return;
    rememberFolder(target);
    vork::copyFile(scheme.path, target, true);
}
