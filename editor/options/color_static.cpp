/*
 * Paints a flat panel that holds either a centred icon or text in its own font and colours. The
 * setters store their value and repaint through Redraw if asked to; OnPaint reads everything back
 * and wraps the label afresh for the current width.
 */
#include "editor/options/color_static.h"

#include "editor/gui/link_controls.h"

#include <wx/dcclient.h>
#include <wx/fontutil.h>
#include <wx/settings.h>

namespace editor {

VColorStatic::VColorStatic(
    wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos, const wxSize& size, long style)
    : wxControl(parent, id, pos, size, style | wxBORDER_NONE)
    , mTextColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT))
{
    SetLabel(label);
    mFont = parent && parent->GetFont().IsOk() ? parent->GetFont() : wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    // With this style the system does not erase the background first, so OnPaint has to fill the
    // whole area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &VColorStatic::OnPaint, this);
}

// Update paints at once instead of waiting for the next paint event. Passing false lets a caller
// change several properties and repaint once at the end.
void VColorStatic::Redraw(bool redraw)
{
    if (!redraw)
        return;
    Refresh();
    Update();
}

void VColorStatic::SetTextColor(const wxColour& colour, bool redraw)
{
    mTextColour = colour;
    Redraw(redraw);
}

void VColorStatic::SetBkColor(const wxColour& colour, bool redraw)
{
    mBackColour = colour;
    Redraw(redraw);
}

wxColour VColorStatic::GetBkColor() const
{
    // An invalid colour means that none was set, and the parent's background shows instead.
    if (mBackColour.IsOk())
        return mBackColour;
    return GetParent() ? GetParent()->GetBackgroundColour() : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
}

wxColour VColorStatic::InkShown() const
{
    return ReadableInk(mTextColour, GetBkColor());
}

void VColorStatic::SetBold(bool bold, bool redraw)
{
    // Remembered apart from the font because SetFontFace replaces the font description and then
    // has to restore the weight.
    mBold = bold;
    mFont.SetWeight(bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
    Redraw(redraw);
}

void VColorStatic::SetFontFace(const wxString& face, int points, bool redraw)
{
    // An empty face or a size of 0 or less leaves that part of the font as it is.
    if (!face.empty()) {
        // Through the description: the font's own setter drops a face that is not installed, and
        // the size with it; drawing falls back to an installed face.
        wxNativeFontInfo description = *mFont.GetNativeFontInfo();
        description.SetFaceName(face.Left(31));
        mFont.SetNativeFontInfo(description);
    }
    if (points > 0)
        mFont.SetPointSize(points);
    mFont.SetWeight(mBold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
    Redraw(redraw);
}

void VColorStatic::SetIcon(const wxBitmap& icon, bool redraw)
{
    mIcon = icon;
    Redraw(redraw);
}

wxSize VColorStatic::DoGetBestSize() const
{
    wxClientDC dc(const_cast<VColorStatic*>(this));
    dc.SetFont(mFont);
    return dc.GetMultiLineTextExtent(GetLabel());
}

// Fills lines greedily, measuring with the font already set in dc. At width 100, words 60 and 30
// wide with a space of 5 share a line (95); a third of 40 starts the next. A word wider than the
// control gets its own line uncut. Vertically centred text is not wrapped.
wxArrayString VColorStatic::WrappedLines(wxDC& dc) const
{
    wxArrayString lines;
    const wxString text = GetLabel();
    if (HasFlag(wxALIGN_CENTRE_VERTICAL)) {
        lines.Add(text);
        return lines;
    }
    const int width = GetClientSize().x;
    // The '\0' turns off wxSplit's escape character, so backslashes in the label survive.
    for (const wxString& paragraph : wxSplit(text, '\n', '\0')) {
        wxString line;
        for (const wxString& word : wxSplit(paragraph, ' ', '\0')) {
            const wxString candidate = line.empty() ? word : line + " " + word;
            if (!line.empty() && dc.GetTextExtent(candidate).x > width) {
                lines.Add(line);
                line = word;
            } else {
                line = candidate;
            }
        }
        // Also runs for an empty paragraph, which keeps blank lines in the label.
        lines.Add(line);
    }
    return lines;
}

void VColorStatic::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxRect area(GetClientSize());
    const wxColour background = GetBkColor();
    dc.SetBrush(wxBrush(background));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(area);
    if (mIcon.IsOk()) {
        dc.DrawBitmap(mIcon, (area.width - mIcon.GetWidth()) / 2, (area.height - mIcon.GetHeight()) / 2, true);
        return;
    }
    dc.SetFont(mFont);
    dc.SetTextForeground(InkShown());
    dc.SetTextBackground(background);
    const wxArrayString lines = WrappedLines(dc);
    const int lineHeight = dc.GetCharHeight();
    // Centring assumes the single line that WrappedLines returns for this flag: height 40 and line
    // height 16 give y = 12.
    int y = HasFlag(wxALIGN_CENTRE_VERTICAL) ? (area.height - lineHeight) / 2 : 0;
    for (const wxString& line : lines) {
        const int width = dc.GetTextExtent(line).x;
        int x = 0;
        if (HasFlag(wxALIGN_CENTRE_HORIZONTAL))
            x = (area.width - width) / 2;
        else if (HasFlag(wxALIGN_RIGHT))
            x = area.width - width;
        dc.DrawText(line, x, y);
        y += lineHeight;
    }
}

} // namespace editor
