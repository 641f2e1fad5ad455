// The art of the toolbars: the toolkit's generic toolbar art with the colours of the application's
// scheme, its own rule for tool backgrounds and a drop-down arrow drawn at the window's scale.
#pragma once

#include <wx/aui/auibar.h>
#include <wx/aui/framemanager.h>

namespace vork::gui::wx {

class AuiToolbarArt : public wxAuiGenericToolBarArt
{
public:
    /// Keeps the toolkit's highlight colour as the base and highlights 5 % of the way from
    /// ButtonFace to ButtonText.
    AuiToolbarArt();

    wxAuiToolBarArt* Clone() override;
    /// Fills the rectangle grown by one pixel on every side with ButtonFace.
    void DrawPlainBackground(wxDC& dc, wxWindow* window, const wxRect& rect) override;
    /// Draws with the item colour as the highlight colour, which is restored afterwards.
    void DrawButton(wxDC& dc, wxWindow* window, const wxAuiToolBarItem& item, const wxRect& rect) override;
    void DrawDropDownButton(wxDC& dc, wxWindow* window, const wxAuiToolBarItem& item, const wxRect& rect) override;

    /// The background of a tool in the item's state.
    wxColour itemColour(const wxAuiToolBarItem& item) const;
    const wxColour& highlightColour() const { return m_highlightColour; }
    void setHighlightColour(const wxColour& colour) { m_highlightColour = colour; }
    const wxColour& baseHighlight() const { return baseHighlight_; }
    /// The scale percentage the arrow bitmaps were made for; 0 before the first drop-down button.
    int arrowScale() const { return arrowScale_; }
    /// How often the arrow bitmaps were made.
    int arrowBuilds() const { return arrowBuilds_; }
    const wxBitmapBundle& dropDownBitmap() const { return m_buttonDropDownBmp; }
    const wxBitmapBundle& disabledDropDownBitmap() const { return m_disabledButtonDropDownBmp; }

    /// Remakes the arrow bitmaps when the window's scale differs from the last one.
    void updateArrows(const wxWindow* window);

private:
    int arrowScale_ = 0;
    wxColour baseHighlight_;
    int arrowBuilds_ = 0;
};

} // namespace vork::gui::wx
