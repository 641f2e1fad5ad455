#include "editor/gui/resize_window.h"

#include "editor/gui/help.h"
#include "editor/strings/res_string.h"
#include "vork/settings/gui/window_frame.h"

#include <algorithm>

#include <wx/display.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

namespace editor {

SgbScreen CurrentScreen()
{
    SgbScreen screen;
    const unsigned count = wxDisplay::GetCount();
    for (unsigned i = 0; i < count; ++i) {
        const wxDisplay display(i);
        const wxRect area = display.GetGeometry();
        const wxRect work = display.GetClientArea();
        SgbMonitor monitor;
        monitor.area = { area.x, area.y, area.x + area.width, area.y + area.height };
        monitor.workArea = { work.x, work.y, work.x + work.width, work.y + work.height };
        if (display.IsPrimary())
            screen.monitors.insert(screen.monitors.begin(), monitor);
        else
            screen.monitors.push_back(monitor);
    }
    return screen;
}

bool ChildClientRect(wxWindow* window, int id, SgbRect& rect)
{
    wxWindow* child = window->FindWindow(id);
    if (!child || child == window || child->GetParent() != window)
        return false;
    const wxRect r = child->GetRect();
    rect = { r.x, r.y, r.x + r.width, r.y + r.height };
    return true;
}

wxSize PlacedControlsSize(wxWindow* window)
{
    int left = -1, top = -1, right = 0, bottom = 0;
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel())
            continue;
        const wxRect r = child->GetRect();
        left = left < 0 ? r.x : std::min(left, r.x);
        top = top < 0 ? r.y : std::min(top, r.y);
        right = std::max(right, r.GetRight() + 1);
        bottom = std::max(bottom, r.GetBottom() + 1);
    }
    if (left < 0)
        return wxSize(0, 0);
    return wxSize(right + std::max(0, left), bottom + std::max(0, top));
}

void GrowToPlacedSize(wxWindow* page, const wxSize& placed)
{
    wxWindow* top = wxGetTopLevelParent(page);
    if (!top || top == page || !top->IsShown())
        return;
    const wxSize client = page->GetClientSize();
    const wxSize grow(std::max(0, placed.x - client.x), std::max(0, placed.y - client.y));
    if (grow == wxSize(0, 0))
        return;
    const wxSize minimum = top->GetMinSize();
    if (minimum.x > 0 && minimum.y > 0)
        top->SetMinSize(minimum + grow);
    top->SetSize(top->GetSize() + grow);
}

void ApplyControlMoves(wxWindow* window, const std::vector<VResizeLayout::Move>& moves)
{
    for (const VResizeLayout::Move& move : moves) {
        wxWindow* child = window->FindWindow(move.id);
        if (!child)
            continue;
        child->SetSize(move.rect.left, move.rect.top, move.rect.Width(), move.rect.Height());
        if (dynamic_cast<wxStaticText*>(child))
            child->Refresh(false);
    }
}

bool RestoreWindowPlacement(wxWindow* window, unsigned placementId)
{
    if (!window)
        return false;
    const VRestoredPlacement placement = LoadPlacement(placementId, CurrentScreen());
    // a top-level window's rectangle is its outer one, with the window manager's frame
    auto* top = dynamic_cast<wxTopLevelWindow*>(window);
    const wxRect rect(placement.rect.left, placement.rect.top, placement.rect.Width(), placement.rect.Height());
    switch (placement.kind) {
    case VRestoredPlacement::MoveAndSize:
        if (top)
            vork::setOuterRect(top, rect);
        else
            window->SetSize(rect);
        return true;
    case VRestoredPlacement::SizeOnly:
        if (top)
            vork::setOuterSize(top, rect.GetSize());
        else
            window->SetSize(rect.GetSize());
        return false;
    case VRestoredPlacement::Nothing:
        break;
    }
    return false;
}

void CentreOnOwner(wxWindow* window)
{
    auto* top = dynamic_cast<wxTopLevelWindow*>(window);
    wxWindow* parent = window ? window->GetParent() : nullptr;
    wxWindow* owner = parent ? wxGetTopLevelParent(parent) : nullptr;
    if (!top) {
        if (window)
            window->CentreOnParent();
        return;
    }
    // over the owner when it shows, else where the toolkit would centre it on its parent
    vork::centreOuterOn(top, owner && owner != window && owner->IsShown() ? owner : parent);
}

void SaveWindowPlacement(wxWindow* window, unsigned placementId)
{
    if (!window)
        return;
    auto* top = dynamic_cast<wxTopLevelWindow*>(window);
    const wxRect r = top ? vork::outerRect(top) : window->GetScreenRect();
    StorePlacement(placementId, SgbRect { r.x, r.y, r.x + r.width, r.y + r.height });
}

void HandleContextHelp(wxWindow* window, unsigned ownTopic, wxHelpEvent& event)
{
    auto* source = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (source && source != window && event.GetId() > 0 && event.GetId() <= 0xFFFF)
        ShowHelp(std::string(), 0x10000u + static_cast<unsigned>(event.GetId()));
    else if (ownTopic != 0)
        ShowHelp(std::string(), ownTopic);
    else
        event.Skip(); // no topic here: the window around answers
}

VResizingPropertyPage::VResizingPropertyPage(
    unsigned templateId, unsigned captionId, unsigned iconId, bool savePlacement)
    : VResizeWindow<CPropertyPage>(templateId, savePlacement, templateId,
        captionId ? VResString(captionId).str() : std::string())
    , mIconId(iconId)
{
}

void VResizingPropertyPage::SetModified(int flag)
{
    mModified = flag;
    CPropertyPage::SetModified(flag != 0);
}

bool VResizingPropertyPage::OnSetActive()
{
    const bool result = VResizeWindow<CPropertyPage>::OnSetActive();
    if (wxWindow* page = GetSafeWnd()) {
        page->CallAfter([page] {
            wxWindow* focus = wxWindow::FindFocus();
            auto* edit = dynamic_cast<wxTextCtrl*>(focus);
            if (edit && (edit == page || page->IsDescendant(edit)))
                edit->SetSelection(0, 0);
        });
    }
    return result;
}

} // namespace editor
