#include "vork/gui/icon_label.h"

#include "vork/gui/image_widget.h"

#include <wx/sizer.h>

namespace vork::gui::wx {

IconLabel::IconLabel(wxWindow* parent, const Icon& icon, const String& text)
    : Panel(parent, 0, "vorkpanel")
{
    image_ = new ImageWidget(this, icon);
    label_ = new Label(this, text);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(image_, 0, 0);
    row->AddSpacer(5);
    row->Add(label_, 1, wxALIGN_CENTER_VERTICAL);
    SetSizer(row);
    row->Fit(this);
    Layout();
    for (wxWindow* window : { static_cast<wxWindow*>(this), static_cast<wxWindow*>(image_), static_cast<wxWindow*>(label_) })
        window->Bind(wxEVT_LEFT_DOWN, &IconLabel::onLeftDown, this);
}

// The click signal goes first (a member), then the panel base destroys the children.
IconLabel::~IconLabel() = default;

bool IconLabel::SetFont(const wxFont& font)
{
    if (!Panel::SetFont(font))
        return false;
    return label_->SetFont(font);
}

void IconLabel::onLeftDown(wxMouseEvent& event)
{
    // The window under the mouse still takes its normal handling (focus and the like).
    event.Skip();
    clicked.emit();
}

} // namespace vork::gui::wx
