// The main toolbar's art: tools of checked actions are drawn in the highlight colour; the link at
// its right end.
#pragma once

#include "vork/base/string.h"
#include "vork/widgets/toolbar_art.h"

class wxGenericHyperlinkCtrl;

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

/// The link at the right end of the main toolbar: the address's host (the whole address when it has
/// none), bold, 10 points, not underlined, white on a dark theme and dark teal otherwise, at least its
/// text's width and 8 pixels wide. The window belongs to parent.
wxGenericHyperlinkCtrl* createToolbarLink(wxWindow* parent, const vork::String& url, bool dark);
