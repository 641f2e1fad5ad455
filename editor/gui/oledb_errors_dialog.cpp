#include "editor/gui/oledb_errors_dialog.h"

#include "editor/dialogs/oledb_check.h"
#include "editor/gui/help.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace editor {

VSgbOLEDBErrorsDialog::VSgbOLEDBErrorsDialog(wxWindow* parent)
    : CDialog(kTemplateId, parent)
{
    SetCaption("Sigbase++ OLE DB Error");
}

void VSgbOLEDBErrorsDialog::SetFailedCall(platform::com::IUnknown* object, platform::com::REFIID iid)
{
    mObject = platform::com::ComPtr<platform::com::IUnknown>(object);
    mIid = iid;
}

void VSgbOLEDBErrorsDialog::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* columns = new wxBoxSizer(wxHORIZONTAL);

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(this, wxID_ANY, "&Creator:"), wxSizerFlags().Border(wxBOTTOM, 2));
    mCreators = new wxListBox(this, kCreatorList, wxDefaultPosition, wxSize(200, 180), 0, nullptr,
        wxLB_SINGLE | wxLB_ALWAYS_SB);
    left->Add(mCreators, wxSizerFlags(1).Expand());
    columns->Add(left, wxSizerFlags(2).Expand().Border(wxRIGHT, 8));

    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(new wxStaticText(this, wxID_ANY, "&Error Description"), wxSizerFlags().Border(wxBOTTOM, 2));
    mDescription = new wxTextCtrl(this, kDescription, wxEmptyString, wxDefaultPosition, wxSize(340, 110),
        wxTE_MULTILINE | wxTE_READONLY);
    right->Add(mDescription, wxSizerFlags(1).Expand());
    right->Add(new wxStaticText(this, wxID_ANY, "&GUID"), wxSizerFlags().Border(wxTOP | wxBOTTOM, 2));
    mGuid = new wxTextCtrl(this, kGuid, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    right->Add(mGuid, wxSizerFlags().Expand());
    columns->Add(right, wxSizerFlags(3).Expand());
    top->Add(columns, wxSizerFlags(1).Expand().Border(wxALL, 8));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, wxSizerFlags().Border(wxRIGHT, 8));
    auto* help = new wxButton(this, wxID_HELP, "&Help");
    mHelp = help;
    buttons->Add(help);
    top->Add(buttons, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxBOTTOM, 8));
    SetSizerAndFit(top);
    SetEscapeId(wxID_OK);

    mCreators->Bind(wxEVT_LISTBOX, &VSgbOLEDBErrorsDialog::OnSelChange, this);
    help->Bind(wxEVT_BUTTON, &VSgbOLEDBErrorsDialog::OnHelp, this);
}

bool VSgbOLEDBErrorsDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    mHelp->Disable();
    mView = std::make_unique<VOleDbErrorsView>(ReadOleDbErrorListing(mObject.get(), mIid));
    for (const std::string& creator : mView->Creators())
        mCreators->Append(wxString::FromUTF8(creator));
    if (!mView->Creators().empty())
        mCreators->SetSelection(0);
    mView->Select(0);
    ShowRecord(0);
    return true;
}

void VSgbOLEDBErrorsDialog::ShowRecord(int index)
{
    const VOleDbErrorsView::Record record = mView->ShowRecord(index);
    mDescription->ChangeValue(wxString::FromUTF8(record.description));
    mGuid->ChangeValue(wxString::FromUTF8(record.guid));
    mHelp->Enable(record.helpEnabled);
}

void VSgbOLEDBErrorsDialog::OnSelChange(wxCommandEvent&)
{
    const int selection = mCreators->GetSelection();
    mView->Select(selection);
    if (selection >= 0)
        ShowRecord(selection);
}

void VSgbOLEDBErrorsDialog::OnHelp(wxCommandEvent&)
{
    if (const VErrorRecordInfo* entry = mView ? mView->HelpEntry() : nullptr)
        ShowHelp(entry->helpFile, entry->helpContext);
}

void ShowOLEDBErrors(platform::com::IUnknown* object, platform::com::REFIID iid)
{
    VSgbOLEDBErrorsDialog dialog(nullptr);
    dialog.SetFailedCall(object, iid);
    dialog.DoModal();
}

void InstallOleDbErrorsDialog()
{
    SetOleDbErrorsDialogHandler([](const OleDbErrorReport& report) { ShowOLEDBErrors(report.object, report.iid); });
}

} // namespace editor
