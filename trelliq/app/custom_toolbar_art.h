// The main toolbar's art: tools of checked actions are drawn in the highlight colour.
#pragma once

#include "vork/widgets/toolbar_art.h"

class CustomToolBarArt : public vork::gui::wx::AuiToolbarArt
{
public:
    /// The checked colour is the current highlight system colour.
    CustomToolBarArt();
    ~CustomToolBarArt() override;

    wxAuiToolBarArt* Clone() override;
    void DrawButton(wxDC& dc, wxWindow* window, const wxAuiToolBarItem& item, const wxRect& rect) override;

    /// The highlight colour the tool is drawn with in its state.
    wxColour buttonColour(const wxAuiToolBarItem& item) const;
    const wxColour& checkedColour() const { return checked_; }

private:
    wxColour checked_;
};
