// The information pane of the difference list.
#include "editor/compare/gui/info_pane.h"

#include "editor/compare/path_text.h"
#include "editor/settings/accessors.h"

#include <wx/dcclient.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace editor {

// Shows four rows of caption and value and fits the database and reference texts to the width of
// their labels. The setters keep the full text beside the label, since a shortened one can't be
// widened again; ShowTexts starts from the stored texts after each accepted resize. The mode row
// is read from the settings in ShowTexts, so a changed setting appears with the next refresh.
VSgbDiffListViewDialog::VSgbDiffListViewDialog(wxWindow* parent)
    : wxPanel(parent, 160)
{
    auto* grid = new wxFlexGridSizer(2, wxSize(12, 4));
    grid->AddGrowableCol(1);
    const auto row = [&](const char* title, int id) {
        grid->Add(new wxStaticText(this, wxID_ANY, title), 0, wxALIGN_CENTER_VERTICAL);
        // Without automatic resizing the label keeps the width the sizer gave it; otherwise a
        // shortened text would shrink the label and, with it, the width measured next time.
        auto* value = new wxStaticText(this, id, wxEmptyString, wxDefaultPosition, wxDefaultSize,
            wxST_NO_AUTORESIZE);
        grid->Add(value, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);
        return value;
    };
    mDatabase = row("Database", kDatabase);
    mReference = row("Reference", kReference);
    mPath = row("Type Of", kDisplayPath);
    // The toolkit takes window ids below 32767 only; the mode label is found by its pointer.
    mMode = row("Compare messages", wxID_ANY);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 1, wxEXPAND | wxALL, 6);
    SetSizer(top);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // Narrower or lower than its form: the pane keeps its layout and texts.
        const wxSize form = GetSizer()->CalcMin();
        if (event.GetSize().x < form.x || event.GetSize().y < form.y)
            return;
        // Skip lets the panel lay out its sizer; CallAfter runs ShowTexts once that is done, so
        // the labels already have their new widths.
        event.Skip();
        CallAfter([this] { ShowTexts(); });
    });
    ShowTexts();
}

void VSgbDiffListViewDialog::SetDatabaseText(const std::string& text)
{
    mDatabaseText = text;
    ShowShortened(mDatabase, text);
}

void VSgbDiffListViewDialog::SetReferenceText(const std::string& text)
{
    mReferenceText = text;
    ShowShortened(mReference, text);
}

void VSgbDiffListViewDialog::SetDisplayPath(const std::string& text)
{
    mDisplayPath = text;
    mPath->SetLabel(wxString::FromUTF8(text));
}

std::string VSgbDiffListViewDialog::GetShownText(int id) const
{
    // No window carries the id kCompareMode, so FindWindow can't find the mode label.
    const wxWindow* label = id == kCompareMode ? mMode : FindWindow(id);
    return label ? label->GetLabel().utf8_string() : std::string();
}

void VSgbDiffListViewDialog::ShowTexts()
{
    ShowShortened(mDatabase, mDatabaseText);
    ShowShortened(mReference, mReferenceText);
    mPath->SetLabel(wxString::FromUTF8(mDisplayPath));
    mMode->SetLabel(GetCompareMessages() == 1 ? "by Name" : "by Identifier");
}

void VSgbDiffListViewDialog::ShowShortened(wxStaticText* label, const std::string& text)
{
    if (!label)
        return;
    wxClientDC dc(label);
    dc.SetFont(label->GetFont());
    const auto width = [&dc](std::string_view part) {
        return dc.GetTextExtent(wxString::FromUTF8(part.data(), part.size())).x;
    };
    std::string shown;
    ShortenPathText(shown, text, label->GetClientSize().x, width);
    label->SetLabel(wxString::FromUTF8(shown));
}

} // namespace editor
