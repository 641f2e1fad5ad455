/*
 * Builds the dialog, fills it and hands back the choice. The folder is read once per format in
 * OnInitDialog, and ShowTemplates then copies one of the two name lists into the one-column list
 * view. Each format change, by the user or through ChooseFormat, empties the list before it is
 * filled again. OnOK stores format and path and closes the dialog; GetFormat and GetTemplatePath
 * are meant to be read after that.
 */
#include "editor/options/template_dialog.h"

#include "editor/options/internal/dialog_help.h"
#include "editor/options/option_rules.h"
#include "editor/strings/res_string.h"

#include "platform/ui/ui.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace editor {

VTemplateListDialog::VTemplateListDialog(const std::string& templateFolder, wxWindow* parent)
    : CDialog(kTemplateId, parent)
    , mFolder(templateFolder)
{
    SetCaption("Template");
}

void VTemplateListDialog::CreateControls()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, "Template for:"), wxSizerFlags().Border(wxLEFT | wxTOP, 7));
    mCombo = new wxChoice(this, kFormat, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_SORT);
    sizer->Add(mCombo, wxSizerFlags().Expand().Border(wxALL, 7));
    mList = new wxListView(this, kList, wxDefaultPosition, wxSize(260, 330),
        wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_NO_HEADER | wxBORDER_SUNKEN);
    sizer->Add(mList, wxSizerFlags(1).Expand().Border(wxLEFT | wxRIGHT, 7));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, wxSizerFlags().Border(wxALL, 4));
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), wxSizerFlags().Border(wxALL, 4));
    buttons->Add(new wxButton(this, wxID_HELP, "Help"), wxSizerFlags().Border(wxALL, 4));
    sizer->Add(buttons, wxSizerFlags().Right().Border(wxALL, 3));
    options_layout::BindHelpButton(*this, kTemplateId);
    SetSizerAndFit(sizer);

    // ShowTemplates appends, so the old rows have to go first.
    mCombo->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        mList->DeleteAllItems();
        ShowTemplates(SelectedFormat());
    });
    mList->Bind(wxEVT_LIST_ITEM_SELECTED, &VTemplateListDialog::OnItemChanged, this);
    mList->Bind(wxEVT_LIST_ITEM_DESELECTED, &VTemplateListDialog::OnItemChanged, this);
    // A double click or Enter on a row counts as OK.
    mList->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) {
        if (mList->GetFirstSelected() != -1)
            OnOK();
    });
}

bool VTemplateListDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // AssignImageList hands ownership to the list view, so nothing here deletes the images.
    auto* images = new wxImageList(16, 16, true, 1);
    images->Add(wxArtProvider::GetBitmap(wxART_NORMAL_FILE, wxART_LIST, wxSize(16, 16)));
    mList->AssignImageList(images, wxIMAGE_LIST_SMALL);
    mList->AppendColumn(wxEmptyString);
    // The combo sorts its entries, so an entry's position does not tell its format; the client
    // data carries it.
    mCombo->Append(wxString::FromUTF8(VResString(33347).str()), reinterpret_cast<void*>(wxIntPtr(kDbc)));
    mCombo->Append(wxString::FromUTF8(VResString(33346).str()), reinterpret_cast<void*>(wxIntPtr(kZod)));
    // Both lists are read once; switching the format does not look at the folder again.
    mDbcNames = CollectTemplates(mFolder, "dbc");
    mZodNames = CollectTemplates(mFolder, "zod");
    // Setting the selection from code sends no wxEVT_CHOICE, hence the explicit ShowTemplates.
    mCombo->SetSelection(0);
    ShowTemplates(SelectedFormat());
    return true;
}

int VTemplateListDialog::SelectedFormat() const
{
    const int index = mCombo->GetSelection();
    return index == wxNOT_FOUND ? kDbc : static_cast<int>(reinterpret_cast<wxIntPtr>(mCombo->GetClientData(index)));
}

// A format that no entry carries leaves the selection as it was; the list is refilled all the
// same.
void VTemplateListDialog::ChooseFormat(int format)
{
    for (unsigned i = 0; i < mCombo->GetCount(); ++i)
        if (static_cast<int>(reinterpret_cast<wxIntPtr>(mCombo->GetClientData(i))) == format)
            mCombo->SetSelection(static_cast<int>(i));
    mList->DeleteAllItems();
    ShowTemplates(SelectedFormat());
}

void VTemplateListDialog::ShowTemplates(int format)
{
    const std::vector<std::string>& names = format == kZod ? mZodNames : mDbcNames;
    for (const std::string& name : names)
        mList->InsertItem(mList->GetItemCount(), wxString::FromUTF8(name), 0);
    if (mList->GetItemCount() > 0)
        mList->Select(0);
    mList->SetColumnWidth(0, wxLIST_AUTOSIZE);
}

// Runs for selecting and deselecting alike. A deselected row is no longer selected when its event
// arrives, so OK goes grey until another row is chosen.
void VTemplateListDialog::OnItemChanged(wxListEvent& event)
{
    if (wxWindow* ok = FindWindow(wxID_OK))
        ok->Enable(event.GetIndex() != -1 && mList->IsSelected(event.GetIndex()));
}

void VTemplateListDialog::OnOK()
{
    // Stored before the row is checked, so the format is up to date even when the missing row
    // keeps the dialog open.
    mFormat = SelectedFormat();
    const long row = mList->GetFirstSelected();
    if (row == -1) {
        platform::ui::messageBox(VResString(33635).str(), {}, platform::ui::MB_OK);
        return;
    }
    mPath = TemplatePath(mFolder, mList->GetItemText(row).ToStdString(wxConvUTF8));
    EndDialog(IDOK);
}

} // namespace editor
