// A static text that paints its text in a colour of its own on a background of its own, with its own
// copy of the font; the "Long names" page colours its hints with it.
#pragma once

#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/font.h>

namespace editor {

class VColorStatic : public wxControl
{
public:
    VColorStatic(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos, const wxSize& size,
        long style = wxALIGN_LEFT);

    /// "Redraw" repaints at once; without it the change shows at the next repaint.
    void SetTextColor(const wxColour& colour, bool redraw = true);
    void SetBkColor(const wxColour& colour, bool redraw = true);
    void SetBold(bool bold, bool redraw = true);
    /// Face name (at most 31 characters; empty: the current face) and size in points.
    void SetFontFace(const wxString& face, int points, bool redraw = true);
    /// While an icon is set it is shown centred instead of the text.
    void SetIcon(const wxBitmap& icon, bool redraw = true);

    const wxColour& GetTextColor() const { return mTextColour; }
    /// The background set, else the parent's (the theme's) background.
    wxColour GetBkColor() const;
    /// The text colour painted: the one set, made readable on the background.
    wxColour InkShown() const;
    bool IsBold() const { return mBold; }
    const wxFont& GetOwnFont() const { return mFont; }

    /// The text broken into the lines it is painted in (word-wrapped unless single-line centred).
    wxArrayString WrappedLines(wxDC& dc) const;

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnPaint(wxPaintEvent& event);
    void Redraw(bool redraw);

    wxFont mFont;
    wxColour mTextColour;
    wxColour mBackColour;
    bool mBold = false;
    wxBitmap mIcon;
};

} // namespace editor
