/*
 * Runs the settings sheet from opening to commit. The opener takes the context and callbacks from
 * one shared host, builds the sheet over the live settings record and runs it modally. The pages
 * hold their own values, and the sheet writes them all into the record together. After OK the
 * opener asks the pages, which outlive the modal run, what has changed.
 */
#include "editor/options/options_sheet.h"

#include "editor/settings/accessors.h"
#include "editor/strings/res_string.h"

#include <algorithm>

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace editor {

VSgbOptionsDialog::VSgbOptionsDialog(
    VSgbEditorSettings& record, const VOptionsContext& context, wxWindow* parent, unsigned selectPage)
    : VPropertySheet(33319, parent, selectPage)
    , mRecord(&record)
    , mDisplay(record, context)
    , mEdit(record, context)
    , mCheck(record)
    , mDefaults(record, context)
    , mLongNames(record, context)
    , mVersion(record)
{
    SetHasHelp(true);
    // The order matches the Page enum, whose values callers pass as selectPage. The version page
    // comes last, so leaving it out shifts no other page.
    AddPage(&mDisplay);
    AddPage(&mEdit);
    AddPage(&mCheck);
    AddPage(&mDefaults);
    AddPage(&mLongNames);
    if (context.withVersionPage)
        AddPage(&mVersion);
    // a larger sheet gives the pages' texts room
    mCreateStyle |= wxRESIZE_BORDER;
}

bool VSgbOptionsDialog::OnInitDialog()
{
    VPropertySheet::OnInitDialog();
    // Pages make their controls when first shown: the sheet is sized for the largest of them.
    const wxSize client = GetClientSize();
    // the long-name hints keep a margin to the page's edge
    Layout();
    int width = std::max(client.x, 600);
    if (wxBookCtrlBase* book = GetBookCtrl()) {
        // The width beside the book is kept apart from the page's: with a client of 640 and a book
        // of 620, around is 20, so a page needing 700 gives 720 plus the book's own borders.
        const int around = client.x - book->GetSize().x;
        width = std::max(width, around + book->CalcSizeFromPage(wxSize(VSgbLongNameOptionsDialog::NeededWidth(book), 1)).x);
    }
    SetClientSize(wxSize(width, std::max(client.y, 560)));
    // Taken after the resize, so the opening size becomes the smallest one.
    SetMinSize(GetSize());
    return true;
}

bool VSgbOptionsDialog::ApplyAll()
{
    mDisplay.WriteSettings(*mRecord);
    mVersion.WriteSettings(*mRecord);
    mEdit.WriteSettings(*mRecord);
    mDefaults.WriteSettings(*mRecord);
    mCheck.WriteSettings(*mRecord);
    mLongNames.WriteSettings(*mRecord);
    // The page takes its lengths back, so it goes on with what the record holds after the write.
    mLongNames.ReadSettings(*mRecord);
    for (int i = 0; i < GetPageCount(); ++i)
        GetPage(i)->SetModified(false);
    if (refreshViews)
        refreshViews();
    return true;
}

void VSgbOptionsDialog::PageApplied(VOptionsPage* page)
{
    // The loop ends at the first page that has a window. If pages 0 and 2 have one, page 0's call
    // applies everything and page 2's does nothing, so a round over all pages writes the record
    // once.
    for (int i = 0; i < GetPageCount(); ++i) {
        if (!GetPage(i)->GetSafeWnd())
            continue;
        if (GetPage(i) == page)
            ApplyAll();
        return;
    }
}

VSgbInfoDialog::VSgbInfoDialog(const std::string& text, wxWindow* parent)
    : CDialog(kTemplateId, parent)
    , mText(text)
{
    SetCaption("More Info");
}

void VSgbInfoDialog::CreateControls()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* edit = new wxTextCtrl(this, kText, wxEmptyString, wxDefaultPosition, wxSize(420, 260),
        wxTE_MULTILINE | wxHSCROLL);
    sizer->Add(edit, wxSizerFlags(1).Expand().Border(wxALL, 7));
    auto* ok = new wxButton(this, wxID_OK, "OK");
    sizer->Add(ok, wxSizerFlags().Right().Border(wxALL, 7));
    SetSizerAndFit(sizer);
}

bool VSgbInfoDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    auto* edit = dynamic_cast<wxTextCtrl*>(FindWindow(kText));
    edit->SetEditable(false);
    FindWindow(wxID_OK)->SetFocus();
    // The text has to be valid UTF-8; FromUTF8 yields an empty string otherwise.
    edit->SetValue(wxString::FromUTF8(mText));
    return true;
}

namespace {

VSettingsSheetHost& settingsSheetHost()
{
    // Built on first use, with empty callbacks that callers test before calling.
    static VSettingsSheetHost host;
    return host;
}

} // namespace

void SetSettingsSheetHost(VSettingsSheetHost host)
{
    settingsSheetHost() = std::move(host);
}

bool OpenSettingsSheet(wxWindow* parent, unsigned page)
{
    const VSettingsSheetHost& host = settingsSheetHost();
    VSgbEditorSettings& record = GetEditorAppSettings().Settings();
    VSgbOptionsDialog sheet(record, host.context ? host.context() : VOptionsContext {}, parent, page);
    sheet.refreshViews = host.refreshViews;
    if (sheet.DoModal() != IDOK)
        return false;
    // Both questions compare with the values at building, so clearing the modified marks in
    // ApplyAll does not hide a change.
    if (sheet.VersionPage().HasChanged() && host.closeVersionConnections)
        host.closeVersionConnections();
    if (sheet.EditPage().ChangedSinceBuilt() && record.automaticDlcAdaption)
        ConfirmAutomaticDlcAdaption(true);
    return true;
}

} // namespace editor
