/*
 * Shows the import choices, runs the import and presents its log in a second window. The check
 * boxes are the working copy while the user edits; ReadBoxes and WriteBoxes move their state to
 * and from mChoices, which the import run receives. OnOK does everything in one call: it saves the
 * choices, fills the results window while the import runs, then blocks on that window until its
 * OK. The documents are held by reference and must outlive the dialog.
 */
#include "editor/options/import_dialog.h"

#include "editor/data/database.h"
#include "editor/document/import_prompt.h"
#include "editor/document/sgb_document.h"
#include "editor/options/database_kinds.h"
#include "editor/options/import_run.h"
#include "editor/options/internal/dialog_help.h"
#include "editor/options/internal/dialog_units.h"
#include "mfc/menu_resource.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

namespace editor {

using options_layout::At;
using options_layout::Extent;

namespace {

// Runs parallel to kImportBoxTexts: the same index gives the kind, its label and its row in the
// dialog, so both tables must change together.
constexpr ImportKind kImportBoxOrder[] = { ImportKind::Vehicle, ImportKind::Network, ImportKind::ControlUnit,
    ImportKind::EnvVar, ImportKind::NodeGroup, ImportKind::Node, ImportKind::Message, ImportKind::Signal };
constexpr const char* kImportBoxTexts[] = { "Vehicles", "Networks", "ECUs", "Environment Variables", "Node Groups",
    "Network Nodes", "Messages", "Signals" };

// Gives null when the id is unknown or belongs to another sort of control; the callers then skip
// that box.
wxCheckBox* ImportBox(wxWindow* dialog, int id)
{
    return dynamic_cast<wxCheckBox*>(dialog->FindWindow(ToToolkitId(id)));
}

} // namespace

// The observer may fire before the edit control exists. Such text stays in mLog, and
// CreateControls copies it over once mEdit is set. The lambda captures this, which holds because
// mLog is a member and goes with the window.
VSgbImportLogDialog::VSgbImportLogDialog(VSgbImportConfigurationDialog* owner, wxWindow* parent)
    : CDialog(kTemplateId, parent)
    , mOwner(owner)
{
    SetCaption("Sigbase++ Import - Results");
    mLog.SetObserver([this](const std::string& text) {
        if (mEdit)
            mEdit->ChangeValue(wxString::FromUTF8(text));
    });
}

void VSgbImportLogDialog::CreateControls()
{
    mEdit = new wxTextCtrl(this, ToToolkitId(kLog), wxEmptyString, At(7, 7), Extent(300, 150),
        wxTE_MULTILINE | wxTE_READONLY | wxHSCROLL);
    auto* ok = new wxButton(this, wxID_OK, "OK", At(127, 164), Extent(60, 14));
    // Stays disabled until ReportCompleted, so the window can't be left through OK while the
    // import is still writing to it.
    ok->Disable();
    SetClientSize(Extent(314, 185));
    mEdit->ChangeValue(wxString::FromUTF8(mLog.Text()));
}

void VSgbImportLogDialog::ReportCompleted()
{
    // The log may have been completed already; the check keeps the closing line from appearing
    // twice.
    if (!mLog.IsCompleted())
        mLog.ReportCompleted();
    if (wxWindow* ok = FindWindow(wxID_OK))
        ok->Enable();
}

void VSgbImportLogDialog::OnOK()
{
    // With an owner the window waits modally for this OK; the owner then closes it and itself.
    if (IsModal()) {
        EndModal(IDOK);
        return;
    }
    if (wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr)
        top->Enable();
    // For a top-level window the toolkit delays the deletion, so the button handler can still
    // return through this object.
    Destroy();
}

VSgbImportConfigurationDialog::VSgbImportConfigurationDialog(
    VSgbDatabaseDocument& destination, VSgbDatabaseDocument& source, wxWindow* parent)
    : CDialog(kTemplateId, parent)
    , mDestination(destination)
    , mSource(source)
    , mChoices(LoadImportChoices(destination))
    , mDbcDestination(IsDbcDatabase(destination.GetDatabase()))
    , mHasEnvVars(destination.GetDatabase().HasEnvVars())
{
    SetCaption("Import Sigbase++ Data");
}

// Matters when the dialog goes before ResultsClosed has run; after a finished import mResults is
// null here.
VSgbImportConfigurationDialog::~VSgbImportConfigurationDialog()
{
    if (mResults)
        mResults->Destroy();
}

void VSgbImportConfigurationDialog::CreateControls()
{
    new wxStaticBox(this, wxID_ANY, "Objects", At(7, 7), Extent(125, 130));
    new wxStaticBox(this, wxID_ANY, "Attributes", At(139, 7), Extent(125, 130));
    for (std::size_t i = 0; i < std::size(kImportBoxOrder); ++i) {
        // Rows are 12 units apart: the first box is at 19 and the eighth at 103, so it ends at
        // 113, just above the buttons at 118.
        const int y = 19 + static_cast<int>(i) * 12;
        // Object ids run from 1234 to 1241 and attribute ids from 1242 to 1249. A ninth kind would
        // give its object box 1242, the id of the Vehicle attribute box, so the bases have to move
        // first.
        new wxCheckBox(this, ToToolkitId(ObjectBox(kImportBoxOrder[i])), kImportBoxTexts[i], At(14, y), Extent(113, 10));
        new wxCheckBox(
            this, ToToolkitId(AttributeBox(kImportBoxOrder[i])), kImportBoxTexts[i], At(146, y), Extent(113, 10));
    }
    new wxButton(this, ToToolkitId(kSelectObjects), "&Unselect All", At(14, 118), Extent(70, 14));
    new wxButton(this, ToToolkitId(kSelectAttributes), "U&nselect All", At(146, 118), Extent(70, 14));
    new wxStaticBox(this, wxID_ANY, "Existing Data", At(7, 142), Extent(257, 30));
    new wxCheckBox(this, ToToolkitId(kReplaceObjects), "Replace &Objects", At(14, 155), Extent(100, 10));
    new wxCheckBox(this, ToToolkitId(kReplaceValues), "Replace &Attribute Values", At(120, 155), Extent(140, 10));
    new wxButton(this, wxID_OK, "OK", At(272, 7), Extent(60, 14));
    new wxButton(this, wxID_CANCEL, "Cancel", At(272, 25), Extent(60, 14));
    new wxButton(this, wxID_HELP, "Help", At(272, 43), Extent(60, 14));
    options_layout::BindHelpButton(*this, kTemplateId);
    SetClientSize(Extent(340, 180));
    // The handler sees button events from the whole dialog. Without Skip, OK, Cancel and Help
    // would end here and do nothing.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
        if (event.GetId() == ToToolkitId(kSelectObjects))
            OnSelectAll(true);
        else if (event.GetId() == ToToolkitId(kSelectAttributes))
            OnSelectAll(false);
        else
            event.Skip();
    });
}

bool VSgbImportConfigurationDialog::OnInitDialog()
{
    const bool done = CDialog::OnInitDialog();
    WriteBoxes();
    // Has to follow WriteBoxes, which would tick the boxes again. mChoices still holds the old
    // values at this point; the cleared state reaches it with the next ReadBoxes, which reads
    // disabled boxes too.
    const auto disable = [this](int id) {
        if (wxCheckBox* box = ImportBox(this, id)) {
            box->SetValue(false);
            box->Disable();
        }
    };
    if (mDbcDestination) {
        disable(ObjectBox(ImportKind::Vehicle));
        disable(AttributeBox(ImportKind::Vehicle));
        disable(ObjectBox(ImportKind::Network));
    }
    if (!mHasEnvVars) {
        disable(ObjectBox(ImportKind::EnvVar));
        disable(AttributeBox(ImportKind::EnvVar));
    }
    return done;
}

void VSgbImportConfigurationDialog::ReadBoxes()
{
    for (const ImportKind kind : kImportBoxOrder) {
        const std::size_t slot = static_cast<std::size_t>(kind);
        if (wxCheckBox* box = ImportBox(this, ObjectBox(kind)))
            mChoices.objects[slot] = box->GetValue();
        if (wxCheckBox* box = ImportBox(this, AttributeBox(kind)))
            mChoices.attributes[slot] = box->GetValue();
    }
    if (wxCheckBox* box = ImportBox(this, kReplaceObjects))
        mChoices.replaceObjects = box->GetValue();
    if (wxCheckBox* box = ImportBox(this, kReplaceValues))
        mChoices.replaceAttributeValues = box->GetValue();
}

void VSgbImportConfigurationDialog::WriteBoxes()
{
    for (const ImportKind kind : kImportBoxOrder) {
        const std::size_t slot = static_cast<std::size_t>(kind);
        if (wxCheckBox* box = ImportBox(this, ObjectBox(kind)))
            box->SetValue(mChoices.objects[slot]);
        if (wxCheckBox* box = ImportBox(this, AttributeBox(kind)))
            box->SetValue(mChoices.attributes[slot]);
    }
    if (wxCheckBox* box = ImportBox(this, kReplaceObjects))
        box->SetValue(mChoices.replaceObjects);
    if (wxCheckBox* box = ImportBox(this, kReplaceValues))
        box->SetValue(mChoices.replaceAttributeValues);
}

// Toggles one column. The flag starts as true and is not derived from the boxes, so the first
// click clears the column whatever is ticked, and the second ticks it.
void VSgbImportConfigurationDialog::OnSelectAll(bool objects)
{
    // WriteBoxes below rewrites both columns, so ticks the user has set by hand in the other one
    // must be fetched first or they would be lost.
    ReadBoxes();
    bool& flag = objects ? mSelectObjects : mSelectAttributes;
    flag = !flag;
    auto& column = objects ? mChoices.objects : mChoices.attributes;
    column.fill(flag);
    // fill also reached the kinds whose boxes are disabled. They are taken out again, since
    // WriteBoxes would otherwise tick them and the import would get them.
    if (mDbcDestination) {
        if (objects) {
            mChoices.objects[static_cast<std::size_t>(ImportKind::Vehicle)] = false;
            mChoices.objects[static_cast<std::size_t>(ImportKind::Network)] = false;
        } else {
            mChoices.attributes[static_cast<std::size_t>(ImportKind::Vehicle)] = false;
        }
    }
    if (!mHasEnvVars)
        column[static_cast<std::size_t>(ImportKind::EnvVar)] = false;
    if (wxWindow* button = FindWindow(ToToolkitId(objects ? kSelectObjects : kSelectAttributes)))
        button->SetLabel(objects ? (flag ? "&Unselect All" : "&Select All") : (flag ? "U&nselect All" : "S&elect All"));
    WriteBoxes();
    Refresh();
}

void VSgbImportConfigurationDialog::OnOK()
{
    ReadBoxes();
    SaveImportChoices(mChoices);
    // The dialog stays up beneath the results: the toolkit ends a modal run whose window is hidden.
    Disable();
    mResults = new VSgbImportLogDialog(this, this);
    // Shown modeless first so that control comes back here and the run can fill the log; ShowModal
    // below then waits on the same window.
    mResults->CreateModeless();
    mResults->Show();
    {
        // The inner block ends the busy cursor before the modal wait starts.
        wxBusyCursor busy;
        VSgbImportRun run(mDestination, mSource, mChoices, mResults->Log());
        run.Run();
    }
    // Must come before ShowModal, because it enables the OK button that ends the wait.
    mResults->ReportCompleted();
    mResults->ShowModal();
    ResultsClosed();
}

void VSgbImportConfigurationDialog::ResultsClosed()
{
    if (mResults)
        mResults->Destroy();
    // Cleared so that the destructor does not destroy the window a second time.
    mResults = nullptr;
    Enable();
    EndDialog(IDOK);
}

void InstallImportDialog(wxWindow* parent)
{
    // The installed function keeps the parent pointer, so parent has to live as long as the
    // command can be used. The dialog's result is dropped: the caller can't tell OK from Cancel
    // here.
    SetImportDatabaseDialog([parent](VSgbDatabaseDocument& destination, VSgbDatabaseDocument& source) {
        VSgbImportConfigurationDialog dialog(destination, source, parent);
        dialog.DoModal();
    });
}

} // namespace editor
