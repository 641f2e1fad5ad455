// The beta-version and educational-use notices: a yellow window with a red title and body.
#include "dialogs/disclaim/internal/dialogs.h"

#include <wx/dcclient.h>
#include <wx/tokenzr.h>

namespace disclaim {

namespace {

const wxColour kYellow(255, 255, 0);
const wxColour kRed(255, 0, 0);

// The height is given in pixels to match the dialog's pixel layout, and the width 0 leaves the
// letter width to the toolkit. When the face name gives no valid font, a sans-serif family of the
// same height stands in.
wxFont arial(int pixelHeight)
{
    wxFont font(wxFontInfo(wxSize(0, pixelHeight)).FaceName("Arial").Bold());
    return font.IsOk() ? font : wxFont(wxFontInfo(wxSize(0, pixelHeight)).Family(wxFONTFAMILY_SWISS).Bold());
}

/// Lines of text broken at blanks so that each fits width.
wxArrayString wrapped(wxDC& dc, const wxString& text, int width)
{
    // Widths are measured in the font selected into dc, so the caller must set it first. A line
    // exactly width pixels wide stays whole, and a single word wider than that gets a line of its
    // own, uncut.
    wxArrayString lines;
    // wxTOKEN_RET_EMPTY_ALL keeps empty paragraphs, so a doubled line feed shows as a blank line.
    for (const wxString& paragraph : wxStringTokenize(text, "\n", wxTOKEN_RET_EMPTY_ALL)) {
        wxString line;
        for (const wxString& word : wxStringTokenize(paragraph, " ")) {
            const wxString candidate = line.empty() ? word : line + " " + word;
            if (!line.empty() && dc.GetTextExtent(candidate).x > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
        }
        lines.push_back(line);
    }
    return lines;
}

/// Lines centred between left and right from top down, not clipped.
void drawCentred(wxDC& dc, const wxArrayString& lines, int left, int right, int top)
{
    int y = top;
    for (const wxString& line : lines) {
        // A blank is measured in place of an empty line so that y still moves down by one line
        // height.
        const wxSize size = dc.GetTextExtent(line.empty() ? wxString(" ") : line);
        // A 100-pixel line between 30 and 550 starts at 30 + (520 - 100) / 2 = 240.
        dc.DrawText(line, left + (right - left - size.x) / 2, y);
        y += size.y;
    }
}

} // namespace

bool NoticeDialog::CreateNotice()
{
    const NoticeTexts texts = Texts();
    if (!wxDialog::Create(nullptr, wxID_ANY, wxString::FromUTF8(texts.caption), wxDefaultPosition,
            wxSize(555, 280), wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX))
        return false;
    SetBackgroundColour(kYellow);
    SetSize(555, 280);
    Centre();
    mAccept = new NoticeAcceptButton;
    // A wxRect made from two corner points includes both, so this button is 531 x 35 pixels.
    mAccept->CreateButton(this, wxID_OK, wxString::FromUTF8(texts.accept), wxRect(wxPoint(8, 160), wxPoint(538, 194)),
        false);
    mDecline = new NoticeDeclineButton(this);
    mDecline->CreateButton(this, wxID_CANCEL, wxString::FromUTF8(texts.decline),
        wxRect(wxPoint(8, 202), wxPoint(538, 227)), false);
    SetTitle(wxString::FromUTF8(texts.caption));
    Bind(wxEVT_PAINT, &NoticeDialog::OnPaint, this);
    Bind(wxEVT_CHAR_HOOK, &NoticeDialog::OnCharHook, this);
    mAccept->SetFocus();
    return true;
}

void NoticeDialog::Decline()
{
    EndModal(wxID_CANCEL);
}

void NoticeDialog::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const NoticeTexts texts = Texts();
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextBackground(kYellow);
    dc.SetTextForeground(kRed);
    dc.SetFont(arial(20));
    // The wrap width 520 is the room between the margins 30 and 550. The body starts at row 50
    // however many lines the title takes.
    drawCentred(dc, wrapped(dc, wxString::FromUTF8(texts.title), 520), 30, 550, 10);
    dc.SetFont(arial(14));
    drawCentred(dc, wrapped(dc, wxString::FromUTF8(texts.body), 540), 10, 550, 50);
}

void NoticeDialog::OnCharHook(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        // Neither button is a default push button: Enter gives the dialog's default command, unless the
        // decline button has the focus.
        if (FindFocus() == mDecline)
            mDecline->Owner()->Decline();
        else
            EndModal(wxID_OK);
        return;
    case WXK_ESCAPE: EndModal(wxID_CANCEL); return;
    // Skip passes other keys on, so Tab and Space still reach the focused button.
    default: event.Skip(); return;
    }
}

} // namespace disclaim
