// The list popup of combo boxes.
#include "vork/gui/list_combo_popup.h"

#include <algorithm>

namespace vork::gui::wx {

void ListViewComboPopup::Init()
{
    value_ = -1;
    highlight_ = -1;
}

bool ListViewComboPopup::Create(wxWindow* parent)
{
    if (!wxListBox::Create(parent, 1, wxPoint(0, 0), wxDefaultSize, 0, nullptr, wxLB_SINGLE,
            wxDefaultValidator, "listBox"))
        return false;
    Bind(wxEVT_MOTION, &ListViewComboPopup::onMotion, this);
    Bind(wxEVT_LEFT_DOWN, &ListViewComboPopup::onLeftDown, this);
    Bind(wxEVT_LEFT_UP, &ListViewComboPopup::onLeftUp, this);
    Bind(wxEVT_KEY_DOWN, &ListViewComboPopup::onKeyDown, this);
    return true;
}

void ListViewComboPopup::SetStringValue(const wxString& text)
{
    SetStringSelection(text);
    value_ = GetSelection();
}

wxString ListViewComboPopup::GetStringValue() const
{
    return value_ >= 0 && value_ < int(GetCount()) ? GetString(unsigned(value_)) : wxString();
}

int ListViewComboPopup::rowsHeight() const
{
    // the toolkit's rows: the text line, two pixels of cell padding and one of focus line at each side,
    // inside a one-pixel frame
    return int(GetCount()) * (GetCharHeight() + 6) + 2;
}

wxSize ListViewComboPopup::GetAdjustedSize(int minWidth, int, int maxHeight)
{
    // never shorter than the rows: a list that seemed to need a scroll bar would get one too short
    const wxSize best = GetBestSize();
    return wxSize(std::max(minWidth, best.x), std::min(std::max(best.y, rowsHeight()), maxHeight));
}

void ListViewComboPopup::onMotion(wxMouseEvent& event)
{
    event.Skip();
    const int row = HitTest(event.GetPosition());
    if (row != wxNOT_FOUND) {
        SetSelection(row);
        highlight_ = row;
    }
}

void ListViewComboPopup::onLeftDown(wxMouseEvent&)
{
    SetSelection(highlight_);
    value_ = highlight_;
}

void ListViewComboPopup::choose()
{
    Dismiss();
    chosen.emit();
}

void ListViewComboPopup::onLeftUp(wxMouseEvent&)
{
    choose();
}

void ListViewComboPopup::onKeyDown(wxKeyEvent& event)
{
    if (event.GetModifiers() & (wxMOD_ALT | wxMOD_CONTROL | wxMOD_SHIFT | wxMOD_META | wxMOD_RAW_CONTROL)) {
        event.Skip();
        return;
    }
    switch (event.GetKeyCode()) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        SetSelection(highlight_);
        value_ = highlight_;
        choose();
        break;
    case WXK_UP:
    case WXK_DOWN: {
        const int count = int(GetCount());
        if (count == 0)
            break;
        const int step = event.GetKeyCode() == WXK_UP ? -1 : 1;
        const int row = std::clamp(GetSelection() + step, 0, count - 1);
        SetSelection(row);
        highlight_ = row;
        break;
    }
    default:
        event.Skip();
    }
}

} // namespace vork::gui::wx
