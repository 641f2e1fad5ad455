/*
 * Asks for export targets and provider options in modal dialogs, and runs the export of chosen
 * control units. Both DBC dialogs hold a VProviderOptionControls, which reads the profile when
 * constructed and then goes through Create, Load, Save and Write in that order. The network dialog
 * edits the caller's request in place and leaves the export to the caller, while the unit dialog
 * exports by itself and can stay open between runs. Function-local statics keep the last folders
 * and a one-time warning for the rest of the process. InstallExportDialogs registers the callbacks
 * that open the network and CSV dialogs.
 */
#include "editor/options/export_dialogs.h"

#include "editor/adapters/network_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/document/export_prompts.h"
#include "editor/document/sgb_document.h"
#include "editor/filters/filter.h"
#include "editor/options/export_paths.h"
#include "editor/options/internal/dialog_help.h"
#include "editor/options/internal/dialog_units.h"
#include "editor/profile/profile.h"
#include "editor/settings/accessors.h"
#include "editor/strings/res_string.h"
#include "mfc/menu_resource.h"

#include "platform/ui/ui.h"
#include "vork/gui/file_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/combobox.h>
#include <wx/dirdlg.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <filesystem>

namespace editor {

using options_layout::At;
using options_layout::Extent;

namespace {

// Gives null both when no window has the id and when the one found is of another type, so callers
// can use it to probe what kind of control an id belongs to.
template <typename T> T* exportChild(wxWindow* parent, int id)
{
    return dynamic_cast<T*>(parent->FindWindow(ToToolkitId(id)));
}

// Tries a check box first and a radio button second, so one call serves both kinds. A control that
// does not exist counts as unchecked.
bool exportChecked(wxWindow* parent, int id)
{
    if (auto* box = exportChild<wxCheckBox>(parent, id))
        return box->GetValue();
    auto* radio = exportChild<wxRadioButton>(parent, id);
    return radio && radio->GetValue();
}

void exportSetChecked(wxWindow* parent, int id, bool on)
{
    if (auto* box = exportChild<wxCheckBox>(parent, id))
        box->SetValue(on);
    else if (auto* radio = exportChild<wxRadioButton>(parent, id))
        radio->SetValue(on);
}

void exportEnable(wxWindow* parent, int id, bool on)
{
    if (wxWindow* window = parent->FindWindow(ToToolkitId(id)))
        window->Enable(on);
}

// The error_code overload keeps exists() from throwing, and a path that cannot be queried counts
// as not existing. The empty path, which marks a removed target in the network dialog, is ruled
// out first.
bool fileExists(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::exists(path, error);
}

// Starts empty, is shared by all instances of the network dialog and is separate from the folder
// of the unit export. Callers store through the returned reference.
std::string& lastNetworkExportFolder()
{
    static std::string folder;
    return folder;
}

// True until the network dialog has shown its "DBName" warning once; nothing sets it back, so the
// warning appears at most once per run.
bool& dbNameWarningPending()
{
    static bool pending = true;
    return pending;
}

// The folder goes in as the starting point and comes out as the choice; on cancel it is left
// untouched.
bool askFolder(wxWindow* parent, const std::string& title, std::string& folder)
{
    wxDirDialog dialog(parent, wxString::FromUTF8(title), wxString::FromUTF8(folder),
        wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    folder = dialog.GetPath().utf8_string();
    return true;
}

} // namespace

std::string& LastEcuExportFolder()
{
    static std::string folder;
    return folder;
}

// ---- VProviderOptionControls

VProviderOptionControls::VProviderOptionControls(VSgbDatabase& database, const std::string& profilePath)
    : mDatabase(&database)
    , mProfilePath(profilePath)
    , mOptions(VProviderOptions::Read(profilePath, database.HasGatewaySignalTable()))
    , mOwnRemoveChoice(mOptions.removeExtMultiplexingInfo)
{
}

bool VProviderOptionControls::HasDbNameDefinition() const
{
    return mDatabase->FindAttrDef("DBName") != nullptr;
}

// The handlers bound here capture this and the parent, so the object has to live as long as the
// parent can send events. Both dialogs ensure that by holding it as a member.
void VProviderOptionControls::Create(wxWindow* parent, int x, int y)
{
    new wxStaticBox(parent, wxID_ANY, "Options", At(x, y), Extent(230, 112));
    // wxRB_GROUP opens a new group that the next radio button joins, so setting one clears the
    // other. Load depends on that and sets just one of the two.
    new wxRadioButton(parent, kByUnits, "Based on the EC&Us", At(x + 7, y + 11), Extent(100, 10), wxRB_GROUP);
    new wxRadioButton(parent, kByNodes, "Based on the &network nodes", At(x + 110, y + 11), Extent(115, 10));
    const std::pair<int, const char*> boxes[] = {
        { kCompatible, "Use &compatible DBC format" },
        { kEcuAttribute, "Generate the attribute \"ECU\"" },
        { kDbName, "Generate the attribute \"DBName\"" },
        { kGateway, "Generate the attribute \"Gateway_ID\"" },
        { kBusSpecific, "Generate bus t&ype-specific attributes" },
        { kRemoveExtMux, "Remove extended &multiplexing" },
    };
    // The rows start at y + 25 and are 14 apart, so the sixth box begins at y + 95 and ends at y +
    // 105, inside the frame of height 112. A seventh would end at y + 119 and need a taller frame.
    int row = y + 25;
    for (const auto& [id, text] : boxes) {
        new wxCheckBox(parent, id, text, At(x + 7, row), Extent(186, 10));
        row += 14;
    }
    parent->Bind(wxEVT_CHECKBOX, [this, parent](wxCommandEvent& event) {
        // The user's own choice is recorded only while the compatible format is off, because with
        // it on the removal box shows a forced check mark. Enable sets that mark through SetValue,
        // which sends no event, so it cannot reach this handler and overwrite the choice.
        if (event.GetId() == kRemoveExtMux && exportChild<wxCheckBox>(parent, kCompatible)
            && !exportChecked(parent, kCompatible))
            mOwnRemoveChoice = exportChecked(parent, kRemoveExtMux);
        Enable(parent);
        // The binding sits on the dialog and therefore also sees its other check boxes, such as
        // "Overwrite existing files"; Skip passes the event on to any other handler.
        event.Skip();
    });
    parent->Bind(wxEVT_RADIOBUTTON, [this, parent](wxCommandEvent& event) {
        Enable(parent);
        event.Skip();
    });
}

void VProviderOptionControls::Load(wxWindow* parent)
{
    exportSetChecked(parent, mOptions.storeEcuNameWithNode ? kByUnits : kByNodes, true);
    exportSetChecked(parent, kCompatible, mOptions.compatibleDbcFormat);
    exportSetChecked(parent, kEcuAttribute, mOptions.useEcuAttribute);
    exportSetChecked(parent, kGateway, mOptions.createGatewayAttribute);
    exportSetChecked(parent, kBusSpecific, mOptions.createBusspecificAttributes);
    exportSetChecked(parent, kRemoveExtMux, mOptions.removeExtMultiplexingInfo);
    // The stored option counts only while the database has no "DBName" definition. With one, the
    // box shows whether both its object type and its value type are 2, and Save later takes that
    // state into the option although the box is disabled.
    bool dbName = mOptions.createDbNameAttribute;
    if (const VAttrDefAd* definition = mDatabase->FindAttrDef("DBName"))
        dbName = definition->GetAttrObjectType() == 2 && definition->GetValueType() == 2;
    exportSetChecked(parent, kDbName, dbName);
    // Has to come last: it sets the removal box again from the compatible box and the user's own
    // choice, so the compatible box must already be loaded.
    Enable(parent);
}

// Disabled boxes are read like enabled ones, so what is shown is what gets stored, apart from the
// removal option handled at the end.
void VProviderOptionControls::Save(wxWindow* parent, bool checkedWhileCompatible)
{
    mOptions.storeEcuNameWithNode = exportChecked(parent, kByUnits);
    mOptions.compatibleDbcFormat = exportChecked(parent, kCompatible);
    mOptions.useEcuAttribute = exportChecked(parent, kEcuAttribute);
    mOptions.createDbNameAttribute = exportChecked(parent, kDbName);
    mOptions.createGatewayAttribute = exportChecked(parent, kGateway);
    mOptions.createBusspecificAttributes = exportChecked(parent, kBusSpecific);
    // Example: the user left removal off and then switched the compatible format on, so the box is
    // checked and disabled. The network dialog passes true and stores the box, giving true; the
    // unit dialog passes false and stores mOwnRemoveChoice, giving false. With the compatible
    // format off, both store the box as it stands.
    mOptions.removeExtMultiplexingInfo = mOptions.compatibleDbcFormat && !checkedWhileCompatible
        ? mOwnRemoveChoice
        : exportChecked(parent, kRemoveExtMux);
}

// Derives everything from the current boxes and the database, so it can run repeatedly: after
// Load, after a click and with each button update of the network dialog.
void VProviderOptionControls::Enable(wxWindow* parent)
{
    exportEnable(parent, kEcuAttribute, exportChecked(parent, kByUnits));
    exportEnable(parent, kGateway, mDatabase->HasGatewaySignalTable());
    exportEnable(parent, kDbName, !HasDbNameDefinition());
    const bool compatible = exportChecked(parent, kCompatible);
    exportEnable(parent, kRemoveExtMux, !compatible);
    // Switching the compatible format on forces the check mark; switching it off brings back the
    // user's own choice instead of leaving the forced one behind.
    exportSetChecked(parent, kRemoveExtMux, compatible || mOwnRemoveChoice);
}

// Writes mOptions and not the boxes, so Save has to run first for the user's changes to be
// included.
bool VProviderOptionControls::Write()
{
    if (!CheckProviderProfileWritable(mProfilePath))
        return false;
    return mOptions.Write(mProfilePath);
}

// ---- VSgbExportDbcNetworkDialog

VSgbExportDbcNetworkDialog::VSgbExportDbcNetworkDialog(
    VSgbDbcExportRequest& request, VSgbDatabase& database, const std::string& profilePath, wxWindow* parent)
    : CDialog(kTemplateId, parent)
    , mRequest(&request)
    , mOptions(database, profilePath)
{
    SetCaption("Export Sigbase++ data");
    chooseFolder = [this](std::string& folder) {
        return askFolder(this, VResString(33396).str(), folder);
    };
    chooseFile = [this](const std::string& title, std::string& path) {
        // There is no overwrite prompt in this file dialog because OnOK asks about the existing
        // targets together, once the choices are complete.
        vork::gui::wx::FileDialog dialog(this, wxString::FromUTF8(title), wxString::FromUTF8(FolderOf(path)),
            wxString::FromUTF8(FileNameOf(path)), "CAN Database (*.dbc)|*.dbc", wxFD_SAVE);
        if (dialog.ShowModal() != wxID_OK)
            return false;
        path = dialog.GetPath().utf8_string();
        return true;
    };
}

void VSgbExportDbcNetworkDialog::CreateControls()
{
    mList = new wxListView(this, kList, At(7, 7), Extent(300, 100), wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_SUNKEN);
    new wxStaticText(this, wxID_ANY, "Environment variables:", At(7, 115), Extent(92, 8));
    new wxTextCtrl(this, kEnvVars, wxEmptyString, At(100, 112), Extent(207, 13), wxTE_READONLY);
    new wxButton(this, kDirectory, "&Directory...", At(315, 7), Extent(60, 14));
    new wxButton(this, kFile, "&File...", At(315, 25), Extent(60, 14));
    new wxButton(this, kRemove, "&Remove", At(315, 43), Extent(60, 14));
    mOptions.Create(this, 7, 132);
    new wxButton(this, wxID_OK, "OK", At(315, 200), Extent(60, 14));
    new wxButton(this, wxID_CANCEL, "Cancel", At(315, 218), Extent(60, 14));
    new wxButton(this, wxID_HELP, "Help", At(315, 236), Extent(60, 14));
    options_layout::BindHelpButton(*this, kTemplateId);
    SetClientSize(Extent(385, 258));

    // Pressing File or Remove moves the focus to that button, so the control it should act on is
    // remembered when it gains the focus. Skip lets the control go on with its own focus handling.
    mList->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        SetLastFocus(kList);
        event.Skip();
    });
    FindWindow(kEnvVars)->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        SetLastFocus(kEnvVars);
        event.Skip();
    });
    // Activating a row opens the file choice directly; setting the last focus first makes OnFile
    // take the network branch even if the edit was used before.
    mList->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) {
        SetLastFocus(kList);
        OnFile();
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
        switch (event.GetId()) {
        case kDirectory: OnDirectory(); break;
        case kFile: OnFile(); break;
        case kRemove: OnRemove(); break;
        // OK, Cancel and Help are not handled here; without Skip their clicks would stop at this
        // handler.
        default: event.Skip();
        }
    });
}

bool VSgbExportDbcNetworkDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    mList->AppendColumn(wxString::FromUTF8(VResString(33392).str()));
    mList->AppendColumn(wxString::FromUTF8(VResString(33393).str()));
    // Both columns must exist before this call, since FillList writes the path into column 1.
    FillList();
    if (mList->GetItemCount() > 0)
        mList->Select(0);
    mOptions.Load(this);
    UpdateButtons();
    // the keyboard starts on OK, the default button: Return exports; the list is no focused control
    // yet, so File and Remove wait for the user's own move there
    if (wxWindow* ok = FindWindow(wxID_OK))
        ok->SetFocus();
    return true;
}

// Row i shows networks[i], and OnFile and OnRemove use the row number as an index into that
// vector. Sorting or leaving out rows here would make them change the wrong entry.
void VSgbExportDbcNetworkDialog::FillList()
{
    // Deleting the items loses the selection, so it is noted here and restored at the end;
    // otherwise a second File or Remove in a row would find nothing selected.
    const long selected = mList->GetFirstSelected();
    mList->DeleteAllItems();
    long row = 0;
    for (const VSgbDbcExportEntry& entry : mRequest->networks) {
        const std::string name = entry.network ? entry.network->GetName() : std::string();
        mList->InsertItem(row, wxString::FromUTF8(name));
        mList->SetItem(row, 1, wxString::FromUTF8(entry.path));
        ++row;
    }
    for (int column = 0; column < 2; ++column)
        mList->SetColumnWidth(column, wxLIST_AUTOSIZE_USEHEADER);
    if (selected >= 0 && selected < mList->GetItemCount())
        mList->Select(selected);
    if (auto* edit = dynamic_cast<wxTextCtrl*>(FindWindow(kEnvVars)))
        edit->ChangeValue(wxString::FromUTF8(mRequest->envVarPath));
}

void VSgbExportDbcNetworkDialog::SetLastFocus(int id)
{
    mLastFocus = id;
    UpdateButtons();
}

// Looks the buttons up without a null check, so it may run only after CreateControls. Until the
// list or the edit has had the focus, mLastFocus is 0 and both buttons stay disabled.
void VSgbExportDbcNetworkDialog::UpdateButtons()
{
    const bool target = mLastFocus == kList || mLastFocus == kEnvVars;
    FindWindow(kFile)->Enable(target);
    FindWindow(kRemove)->Enable(target);
    mOptions.Enable(this);
}

// Moves the existing targets to another folder and keeps their file names: with "/out" chosen,
// "/a/x.dbc" becomes "/out/x.dbc". The remembered folder is stored before the slash is appended.
// Entries with an empty path stay empty, so a removed network does not come back.
void VSgbExportDbcNetworkDialog::OnDirectory()
{
    std::string folder = lastNetworkExportFolder();
    if (!chooseFolder || !chooseFolder(folder))
        return;
    lastNetworkExportFolder() = folder;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    for (VSgbDbcExportEntry& entry : mRequest->networks)
        if (!entry.path.empty())
            entry.path = folder + FileNameOf(entry.path);
    if (!mRequest->envVarPath.empty())
        mRequest->envVarPath = folder + FileNameOf(mRequest->envVarPath);
    FillList();
}

// Picks the path to edit from the control last focused. GetFirstSelected gives -1 when no row is
// selected, and the range check then ends the call.
void VSgbExportDbcNetworkDialog::OnFile()
{
    std::string* path = nullptr;
    unsigned title = 0;
    if (mLastFocus == kList) {
        const long row = mList->GetFirstSelected();
        if (row < 0 || row >= static_cast<long>(mRequest->networks.size()))
            return;
        path = &mRequest->networks[static_cast<std::size_t>(row)].path;
        title = 33395;
    } else if (mLastFocus == kEnvVars) {
        path = &mRequest->envVarPath;
        title = 33394;
    } else {
        return;
    }
    // The chooser works on a copy, so a cancelled dialog leaves the request as it was.
    std::string chosen = *path;
    if (chooseFile && chooseFile(VResString(title).str(), chosen)) {
        *path = chosen;
        FillList();
    }
}

// Clears the path but keeps the entry, so the network stays listed, its row still matches its
// index, and File can give it a target again.
void VSgbExportDbcNetworkDialog::OnRemove()
{
    if (mLastFocus == kList) {
        const long row = mList->GetFirstSelected();
        if (row >= 0 && row < static_cast<long>(mRequest->networks.size()))
            mRequest->networks[static_cast<std::size_t>(row)].path.clear();
    } else if (mLastFocus == kEnvVars) {
        mRequest->envVarPath.clear();
    }
    FillList();
}

// Checks run in order: a target that is the open file is refused before anything is stored, then
// the options are saved and written, then overwriting is confirmed. Answering No there keeps the
// dialog open with the options already written.
void VSgbExportDbcNetworkDialog::OnOK()
{
    // The open file as a target: said at once, and the dialog stays for another choice.
    if (const std::vector<std::string> own = TargetsThatAreTheOpenFile(*mRequest); !own.empty()) {
        platform::ui::messageBox(OpenFileTargetRefusal(own), {}, platform::ui::MB_OK | platform::ui::MB_ICONWARNING);
        return;
    }
    // With true, the removal option follows the box even while the compatible format forces it on.
    mOptions.Save(this, true);
    mOptions.Write();
    std::vector<std::string> existing;
    for (const VSgbDbcExportEntry& entry : mRequest->networks)
        if (fileExists(entry.path))
            existing.push_back(entry.path);
    if (fileExists(mRequest->envVarPath))
        existing.push_back(mRequest->envVarPath);
    // An empty question means there is nothing to confirm, and the message box is skipped.
    const std::string question = OverwriteQuestion(existing, mRequest->openPath);
    if (!question.empty()
        && platform::ui::messageBox(question, {}, platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION)
            != platform::ui::IDYES)
        return;
    // Options() reflects the Save above, so a box that was checked because of an existing
    // definition counts here as well.
    if (mOptions.Options().createDbNameAttribute && dbNameWarningPending()) {
        dbNameWarningPending() = false;
        platform::ui::messageBox(
            VResString(34091).str() + VResString(34092).str(), {}, platform::ui::MB_OK | platform::ui::MB_ICONWARNING);
    }
    EndDialog(IDOK);
}

// ---- VSgbExportECUDialog

VSgbExportECUDialog::VSgbExportECUDialog(VSgbDatabase& database, VSgbDatabaseDocument& document,
    const std::string& profilePath, wxWindow* parent, const std::string& preselected)
    : CDialog(kTemplateId, parent)
    , mDatabase(&database)
    , mDocument(&document)
    , mOptions(database, profilePath)
    , mPreselected(preselected)
{
    SetCaption("Export ECUs");
    chooseFolder = [this](std::string& folder) { return askFolder(this, VResString(34160).str(), folder); };
    exportUnit = [this](const std::string& unitName, const std::string& path) {
        // Looks the unit up by name when called and gives false if none matches, which Export
        // reports as a failure. mWithTpMessages is also read at call time, so Export has to set it
        // before its loop.
        for (VControlUnitAd* unit : mDatabase->GetControlUnitList())
            if (unit->GetName() == unitName) {
                VSgbFilterAll all(*mDatabase);
                // With the TP messages: the unit with its diagnostic partners and their messages.
                return mWithTpMessages ? mDocument->ExportControlUnitForQb(*unit, path, 1, all)
                                       : mDocument->ExportControlUnit(*unit, path, 1, all);
            }
        return false;
    };
}

// This dialog's own ids pass through ToToolkitId when a control is created and looked up, and
// event ids pass back through FromToolkitId before they are compared. A new control has to follow
// both directions.
void VSgbExportECUDialog::CreateControls()
{
    mUnits = new wxCheckListBox(this, ToToolkitId(kUnits), At(7, 7), Extent(150, 150));
    new wxTextCtrl(this, ToToolkitId(kFolder), wxEmptyString, At(165, 7), Extent(190, 13), wxTE_READONLY);
    new wxButton(this, ToToolkitId(kBrowse), "...", At(358, 7), Extent(14, 13), wxBU_EXACTFIT);
    new wxCheckBox(this, ToToolkitId(kOverwrite), "&Overwrite existing files", At(165, 25), Extent(150, 10));
    new wxCheckBox(this, ToToolkitId(kWithTp), "Include &TP messages", At(165, 38), Extent(150, 10));
    new wxStaticText(this, wxID_ANY, "A&ppendix:", At(165, 54), Extent(40, 8));
    new wxTextCtrl(this, ToToolkitId(kAppendix), wxEmptyString, At(207, 51), Extent(90, 13));
    mOptions.Create(this, 165, 70);
    new wxButton(this, ToToolkitId(kSelectAll), "&Select all", At(7, 162), Extent(70, 14));
    new wxButton(this, ToToolkitId(kDeselectAll), "&Deselect all", At(87, 162), Extent(70, 14));
    new wxButton(this, wxID_OK, "E&xport", At(195, 190), Extent(60, 14));
    new wxButton(this, wxID_CANCEL, "&Close", At(265, 190), Extent(60, 14));
    new wxButton(this, wxID_HELP, "&Help", At(335, 190), Extent(60, 14));
    options_layout::BindHelpButton(*this, kTemplateId);
    SetClientSize(Extent(405, 212));
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
        const unsigned id = FromToolkitId(event.GetId());
        if (id == kSelectAll || id == kDeselectAll) {
            for (unsigned i = 0; i < mUnits->GetCount(); ++i)
                mUnits->Check(i, id == kSelectAll);
        } else if (id == kBrowse) {
            // The static and the edit are changed together: Export reads its folder from the edit,
            // while the next dialog fills its edit from the static. A cancelled choice changes
            // neither.
            std::string folder = LastEcuExportFolder();
            if (chooseFolder && chooseFolder(folder)) {
                LastEcuExportFolder() = folder;
                SetControlText(ToToolkitId(kFolder), folder);
            }
        } else {
            event.Skip();
        }
    });
}

bool VSgbExportECUDialog::OnInitDialog()
{
    std::vector<std::string> names;
    for (VControlUnitAd* unit : mDatabase->GetControlUnitList())
        names.push_back(unit->GetName());
    // Sorting gives the list an order of its own, so a list index says nothing about a unit's
    // position in the database; Export therefore matches by name.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const int index = mUnits->Append(wxString::FromUTF8(name));
        if (name == mPreselected) {
            mUnits->Check(static_cast<unsigned>(index));
            mUnits->SetSelection(index);
        }
    }
    SetControlText(ToToolkitId(kFolder), LastEcuExportFolder());
    CDialog::OnInitDialog();
    mOptions.Load(this);
    return true;
}

// Works in both directions: without m_bSaveAndValidate it fills the edit from mAppendix, with it
// it reads and checks the edit. Export triggers the second through UpdateData(true) and stops if
// that fails, before options or files are written.
void VSgbExportECUDialog::DoDataExchange(CDataExchange* pDX)
{
    pDX->PrepareEditCtrl(ToToolkitId(kAppendix));
    if (!pDX->m_bSaveAndValidate) {
        pDX->Window()->SetControlText(ToToolkitId(kAppendix), mAppendix);
        return;
    }
    const std::string appendix = pDX->Window()->GetControlText(ToToolkitId(kAppendix));
    if (!IsValidAppendix(appendix)) {
        platform::ui::messageBox(VResString(34155).str(), {}, platform::ui::MB_OK | platform::ui::MB_ICONWARNING);
        pDX->Fail();
    }
    mAppendix = appendix;
}

// Failures are collected and do not stop the loop. With A, B and C checked, if A's file exists and
// overwriting is off, B succeeds and C gets no target path, then B's file is written, the message
// lists A and C, and the result is false. False thus means the dialog stays open, not that nothing
// was exported.
bool VSgbExportECUDialog::Export()
{
    if (!UpdateData(true))
        return false;
    // With false, a removal box that is merely forced on by the compatible format does not replace
    // the user's own choice.
    mOptions.Save(this, false);
    mOptions.Write();
    std::vector<std::string> checked;
    for (unsigned i = 0; i < mUnits->GetCount(); ++i)
        if (mUnits->IsChecked(i))
            checked.push_back(mUnits->GetString(i).utf8_string());
    const std::string folder = GetControlText(ToToolkitId(kFolder));
    const bool overwrite = exportChecked(this, kOverwrite);
    mWithTpMessages = exportChecked(this, kWithTp);
    std::string noted;
    // Runs in the database's order, not in the sorted order of the list.
    for (VControlUnitAd* unit : mDatabase->GetControlUnitList()) {
        const std::string name = unit->GetName();
        if (std::find(checked.begin(), checked.end(), name) == checked.end())
            continue;
        const std::optional<std::string> path = EcuTargetPath(folder, name, mAppendix);
        if (!path) {
            noted += name + "\n";
            continue;
        }
        if (!overwrite && fileExists(*path)) {
            noted += name + " " + VResString(34157).str() + "\n";
            continue;
        }
        if (!exportUnit || !exportUnit(name, *path))
            noted += name + "\n";
    }
    if (!noted.empty()) {
        platform::ui::messageBox(VResString(34156).str() + noted, {}, platform::ui::MB_OK | platform::ui::MB_ICONERROR);
        return false;
    }
    // With nothing checked the loop has done nothing, so the call ends without a message and the
    // dialog stays open.
    if (checked.empty())
        return false;
    // Reached only when every checked unit was exported; Yes closes the dialog, any other answer
    // keeps it open for another export.
    if (platform::ui::messageBox(VResString(34158).str(), {}, platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION)
        != platform::ui::IDYES)
        return false;
    EndDialog(IDOK);
    return true;
}

// ---- installation

void InstallExportDialogs(wxWindow* parent)
{
    // The callback keeps the bare parent pointer, so that window must outlive the registration. A
    // new dialog is built per call and reads the options from the profile afresh. On IDOK the
    // targets are already in the request, because the dialog edited it directly.
    SetDbcExportPrompt([parent](VSgbDatabaseDocument& document, VSgbDbcExportRequest& request) {
        VSgbExportDbcNetworkDialog dialog(request, document.GetDatabase(), GetSgbProfile().GetPath(), parent);
        return dialog.DoModal() == IDOK;
    });
    // Here the file dialog itself asks before overwriting. The path is replaced only on
    // confirmation, and an empty one is offered as "ObjectList.csv".
    SetCsvExportPrompt([parent](std::string& path, std::string& separator) {
        vork::gui::wx::FileDialog dialog(parent, wxString::FromUTF8(VResString(34033).str()),
            wxString::FromUTF8(FolderOf(path)),
            wxString::FromUTF8(FileNameOf(path.empty() ? std::string("ObjectList.csv") : path)),
            wxString::FromUTF8(VResString(33881).str()) + "|*.csv", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        std::string typed = separator;
        // The creator lambda captures nothing, so it reaches the local text through this static
        // pointer, which is usable without a capture. The pointer is valid only while the dialog
        // runs, and it allows for one such dialog at a time.
        static std::string* gTyped = nullptr;
        gTyped = &typed;
        dialog.SetExtraControlCreator([](wxWindow* extraParent) -> wxWindow* {
            auto* panel = new wxPanel(extraParent);
            auto* sizer = new wxBoxSizer(wxHORIZONTAL);
            sizer->Add(new wxStaticText(panel, 1437, wxString::FromUTF8(VResString(34040).str())),
                wxSizerFlags().Centre().Border(wxRIGHT, 6));
            const wxString entries[] = { ";", ",", "Tab" };
            auto* combo = new wxComboBox(panel, 1416, wxString::FromUTF8(*gTyped), wxDefaultPosition, wxDefaultSize,
                3, entries);
            // Copies the text on every change, so the typed separator is at hand after ShowModal
            // without asking the combo box again.
            combo->Bind(wxEVT_TEXT, [combo](wxCommandEvent&) { *gTyped = combo->GetValue().utf8_string(); });
            sizer->Add(combo);
            panel->SetSizer(sizer);
            return panel;
        });
        const bool chosen = dialog.ShowModal() == wxID_OK;
        gTyped = nullptr;
        // The separator is kept whether or not the dialog was confirmed.
        separator = StoredSeparator(typed);
        // The separator also goes into the settings, if there are any; without them it is handed
        // back to the caller alone.
        if (VSgbAppSettings* settings = FindEditorAppSettings())
            settings->Settings().exportDiffNetworkDelimiterString = separator;
        if (!chosen)
            return false;
        path = dialog.GetPath().utf8_string();
        return true;
    });
}

} // namespace editor
