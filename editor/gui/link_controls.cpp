#include "editor/gui/link_controls.h"

#include "editor/shell/assertion.h"

#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include <utility>

namespace editor {

wxDEFINE_EVENT(EVT_SGB_LINK_CLICKED, wxCommandEvent);

namespace {

std::map<unsigned, MenuResourceBuilder>& menuResources()
{
    static std::map<unsigned, MenuResourceBuilder> resources;
    return resources;
}

void applyStates(wxMenu& menu, const std::map<unsigned, bool>& enabled)
{
    for (wxMenuItem* item : menu.GetMenuItems()) {
        if (wxMenu* sub = item->GetSubMenu())
            applyStates(*sub, enabled);
        const auto it = enabled.find(static_cast<unsigned>(item->GetId()));
        if (it != enabled.end() && !item->IsSeparator())
            item->Enable(it->second);
    }
}

} // namespace

void RegisterMenuResource(unsigned id, MenuResourceBuilder builder)
{
    menuResources()[id] = std::move(builder);
}

CMenuButton::CMenuButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos, const wxSize& size)
    : wxControl(parent, id, pos, size, wxBORDER_NONE | wxWANTS_CHARS)
{
    SetLabel(label);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CMenuButton::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) {
        mPressed = true;
        Refresh();
    });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent&) {
        if (!mPressed)
            return;
        mPressed = false;
        Refresh();
        wxCommandEvent click(wxEVT_BUTTON, GetId());
        click.SetEventObject(this);
        ProcessWindowEvent(click);
    });
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        Refresh();
    });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        Refresh();
    });
}

wxSize CMenuButton::DoGetBestSize() const
{
    const wxSize text = GetTextExtent(GetLabel());
    return wxSize(text.x + 10 + 25, text.y + 10);
}

void CMenuButton::ApplyItemStates(wxMenu& menu) const
{
    applyStates(menu, mEnabled);
}

unsigned CMenuButton::ShowMenu(unsigned menuResourceId)
{
    const auto it = menuResources().find(menuResourceId);
    std::unique_ptr<wxMenu> menu = it != menuResources().end() && it->second ? it->second() : nullptr;
    SgbAssert(menu != nullptr, "menu.LoadMenuA(uiIDMenuResource)", "Dialogs\\MfcEx\\MenuButton", 60);
    wxMenu* popup = menu->GetMenuItemCount() > 0 ? menu->FindItemByPosition(0)->GetSubMenu() : nullptr;
    SgbAssert(popup != nullptr, "pmenuPopup != 0", "Dialogs\\MfcEx\\MenuButton", 62);
    ApplyItemStates(*popup);
    const int chosen = GetPopupMenuSelectionFromUser(*popup, wxPoint(GetClientSize().x, 0));
    return chosen == wxID_NONE ? 0u : static_cast<unsigned>(chosen);
}

void CMenuButton::DrawItem(wxDC& dc, bool pressed, bool focused)
{
    const wxSize size = GetClientSize();
    const wxRect all(0, 0, size.x, size.y);
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    wxRendererNative::Get().DrawPushButton(this, dc, all, pressed ? static_cast<int>(wxCONTROL_PRESSED) : 0);
    const wxColour ink = wxSystemSettings::GetColour(IsEnabled() ? wxSYS_COLOUR_BTNTEXT : wxSYS_COLOUR_GRAYTEXT);
    dc.SetPen(wxPen(ink));
    const int x0 = size.x - 15;
    const int yc = size.y / 2;
    for (int i = 0; i < 6; ++i)
        dc.DrawLine(x0 + i, yc - 5 + i, x0 + i, yc + 5 - i + 1);
    dc.SetFont(GetFont());
    dc.SetTextForeground(ink);
    dc.DrawText(GetLabel(), 10, 5);
    if (focused) {
        wxRect focus = all;
        focus.Deflate(3);
        wxRendererNative::Get().DrawFocusRect(this, dc, focus);
    }
}

void CMenuButton::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    DrawItem(dc, mPressed, HasFocus());
}

// ---- CTextLink

CTextLink::CTextLink(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos, const wxSize& size)
    : wxControl(parent, id, pos, size, wxBORDER_NONE)
{
    SetLabel(label);
    mFont = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    SgbAssert(mFont.IsOk(), "pSysFont", "Dialogs\\TextLink", 40);
    mFont.SetUnderlined(true);
    SetCursor(wxCursor(wxCURSOR_HAND));
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CTextLink::OnPaint, this);
    Bind(wxEVT_ENTER_WINDOW, [this](wxMouseEvent& event) {
        event.Skip();
        OnMouseEnter();
    });
    Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) {
        event.Skip();
        OnMouseLeave();
    });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        event.Skip();
        OnClick();
    });
}

wxSize CTextLink::DoGetBestSize() const
{
    wxClientDC dc(const_cast<CTextLink*>(this));
    dc.SetFont(mFont);
    return dc.GetTextExtent(GetLabel());
}

wxColour CTextLink::CurrentColour() const
{
    if (!IsEnabled())
        return wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    if (mHover)
        return wxColour(128, 0, 128);
    if (mVisited)
        return wxColour(100, 0, 0);
    return wxColour(0, 0, 255);
}

bool CTextLink::Enable(bool enable)
{
    Refresh(false);
    return wxControl::Enable(enable);
}

void CTextLink::OnMouseEnter()
{
    if (!mHover) {
        mHover = true;
        Refresh(false);
    }
}

void CTextLink::OnMouseLeave()
{
    if (mHover) {
        mHover = false;
        Refresh(false);
    }
}

void CTextLink::OnClick()
{
    if (wxWindow* parent = GetParent()) {
        wxCommandEvent click(EVT_SGB_LINK_CLICKED, GetId());
        click.SetEventObject(this);
        parent->GetEventHandler()->ProcessEvent(click);
    }
    mVisited = true;
    Refresh(false);
}

void CTextLink::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_MENU)));
    dc.Clear();
    dc.SetFont(mFont);
    dc.SetTextForeground(CurrentColour());
    dc.DrawText(GetLabel(), 0, 0);
}

} // namespace editor
