// The disclaimer dialog and its rich-text view.
#include "dialogs/disclaim/internal/dialogs.h"
#include "dialogs/disclaim/rtf_reader.h"

#include <wx/button.h>

#include <vector>

namespace disclaim {

namespace {

constexpr int kCheckBoxId = 2007;

// The terms are a document: dark ink on white paper in every theme, so that the colours it names
// stay readable.
const wxColour kPaper(255, 255, 255);
const wxColour kInk(0, 0, 0);

// Gives the ink colour for index 0, an index outside the table and a negative entry. Other entries
// hold red, green and blue from the high byte down: 0xFF8000 becomes 255, 128, 0.
wxColour colourOf(const RtfDocument& document, int index)
{
    if (index <= 0 || static_cast<std::size_t>(index) >= document.colours.size() || document.colours[index] < 0)
        return kInk;
    const long c = document.colours[index];
    return wxColour((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
}

} // namespace

bool RtfTextView::Create(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
    const wxSize& size, long style)
{
    if (!wxTextCtrl::Create(parent, id, value, pos, size, style))
        return false;
    SetBackgroundColour(kPaper);
    SetForegroundColour(kInk);
    return true;
}

// Collects the whole text before parsing, so a piece may end anywhere, even inside a control word.
// The loop ends when a read returns 0.
void RtfTextView::StreamIn(const std::string& rtf, std::size_t bufferSize)
{
    RtfStream stream(rtf);
    std::string received;
    std::vector<char> buffer(bufferSize);
    while (std::size_t got = stream.read(buffer.data(), buffer.size()))
        received.append(buffer.data(), got);
    const RtfDocument document = readRtf(received);
    Clear();
    // Each run starts from the control's own font, so the face stays the same and one run's bold
    // or italic does not carry over to the next.
    const wxFont base = GetFont();
    for (const RtfRun& run : document.runs) {
        wxFont font = base;
        // Sizes come in half points: 24 gives 12 points, 25 also gives 12, and anything below 12
        // is raised to 6 points.
        font.SetPointSize(std::max(6, run.halfPoints / 2));
        font.SetWeight(run.bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
        font.SetStyle(run.italic ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL);
        font.SetUnderlined(run.underline);
        wxTextAttr attr(colourOf(document, run.colour));
        attr.SetFont(font);
        attr.SetAlignment(run.centred ? wxTEXT_ALIGNMENT_CENTRE : wxTEXT_ALIGNMENT_LEFT);
        // The default style applies to text appended afterwards, so it has to be set before each
        // AppendText.
        SetDefaultStyle(attr);
        AppendText(wxString::FromUTF8(run.text));
    }
    // Appending leaves the view at the end; this returns it to the start of the terms.
    SetInsertionPoint(0);
    ShowPosition(0);
}

DisclaimerDialog::DisclaimerDialog(
    int country, bool extendedTerms, bool withBetaNotice, bool withEducationalNotice, bool withCheckBox)
    : mExtendedTerms(extendedTerms)
    , mCountry(country)
    , mWithBetaNotice(withBetaNotice)
    , mWithEducationalNotice(withEducationalNotice)
    , mWithCheckBox(withCheckBox)
{
}

bool DisclaimerDialog::CreateDialog()
{
    if (!wxDialog::Create(nullptr, wxID_ANY, "DISCLAIMER", wxDefaultPosition, wxDefaultSize,
            wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX))
        return false;
    // Positions and sizes are in dialog units, which follow the dialog's font, so the layout
    // scales with it. The window must exist before they can be converted.
    const auto rect = [this](int x, int y, int w, int h) {
        return wxRect(ConvertDialogToPixels(wxPoint(x, y)), ConvertDialogToPixels(wxSize(w, h)));
    };
    SetClientSize(ConvertDialogToPixels(wxSize(362, 233)));
    const wxRect accept = rect(160, 216, 93, 14);
    const wxRect cancel = rect(257, 216, 93, 14);
    const wxRect view = rect(6, 8, 349, 181);
    const wxRect box = rect(6, 196, 349, 10);
    mView = new RtfTextView;
    if (!mView->Create(this, 2004, wxString(), view.GetPosition(), view.GetSize(),
            wxTE_MULTILINE | wxTE_RICH2 | wxTE_READONLY | wxVSCROLL | wxBORDER_SUNKEN))
        return false;
    // The check box is created even when it is not wanted, and Initialise hides it, so other
    // methods can use mCheckBox without a null test.
    mCheckBox = new wxCheckBox(this, kCheckBoxId, "Do not show this disclaimer for this project any more",
        box.GetPosition(), box.GetSize());
    auto* ok = new wxButton(this, wxID_OK, "I accept", accept.GetPosition(), accept.GetSize());
    new wxButton(this, wxID_CANCEL, "Cancel", cancel.GetPosition(), cancel.GetSize());
    ok->SetDefault();
    // Escape and the close box now act as Cancel, which Run reports as 2.
    SetEscapeId(wxID_CANCEL);
    // Must come after the controls are made: it uses the view and the check box, and finds the two
    // buttons by their ids.
    Initialise();
    Centre();
    return true;
}

void DisclaimerDialog::Initialise()
{
    // The check box: shown (with the label of the terms) only when asked for.
    if (mWithCheckBox) {
        if (mExtendedTerms)
            mCheckBox->SetLabel("DO NOT SHOW THIS WARNING SCREEN FOR THIS PROJECT ANY MORE");
        else if (mCountry == 49)
            mCheckBox->SetLabel(wxString::FromUTF8("Warnung für dieses Projekt nicht mehr anzeigen"));
        else
            mCheckBox->SetLabel("Do not show this warning for this project any more");
        mCheckBox->Show();
    } else {
        mCheckBox->Hide();
    }
    Terms terms = Terms::english;
    // Extended terms win over the country: with country 49 they still keep the English button
    // labels, and the check box label follows the same order.
    if (mExtendedTerms) {
        terms = Terms::extended;
    } else if (mCountry == 49) {
        terms = Terms::german;
        FindWindow(wxID_OK)->SetLabel("Ich bin einverstanden");
        FindWindow(wxID_CANCEL)->SetLabel("Abbrechen");
    }
    mView->StreamIn(termsText(terms));
    mView->SetEditable(false);
    mCheckValue = 0;
    mCheckBox->SetValue(false);
}

// The toolkit calls this when the dialog is accepted, before it closes. Cancelling skips it, so
// mCheckValue keeps the 0 from Initialise even if the box was ticked.
bool DisclaimerDialog::TransferDataFromWindow()
{
    mCheckValue = mCheckBox->GetValue() ? 1 : 0;
    return true;
}

int DisclaimerDialog::Run()
{
    // Both notices come before the disclaimer shows, beta first; a declined one cancels it unanswered.
    if (mWithBetaNotice) {
        BetaNoticeDialog notice(mCountry);
        // A notice that cannot be created counts as declined, so the disclaimer is not shown
        // without it.
        if (!notice.CreateNotice() || notice.ShowModal() != wxID_OK)
            return 2;
    }
    if (mWithEducationalNotice) {
        EducationalNoticeDialog notice(mCountry);
        if (!notice.CreateNotice() || notice.ShowModal() != wxID_OK)
            return 2;
    }
    // Starts the focus on the accept button rather than in the terms view, which was created
    // first.
    FindWindow(wxID_OK)->SetFocus();
    return ShowModal() == wxID_OK ? 1 : 2;
}

} // namespace disclaim
