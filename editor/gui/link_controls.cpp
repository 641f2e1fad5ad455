/*
 * Draws two small controls by hand and turns mouse input into command events. The menu button
 * reports a click as wxEVT_BUTTON; showing a menu is a separate call that builds it from a table
 * shared by all buttons, so its builder must be registered first. The link keeps hover and visited
 * flags, and each change of them asks for a repaint. Painting then picks a colour from the flags
 * and corrects it for contrast with the parent's background.
 */
#include "editor/gui/link_controls.h"

#include "editor/shell/assertion.h"
#include "vork/gui/dialog.h"

#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace editor {

wxDEFINE_EVENT(EVT_SGB_LINK_CLICKED, wxCommandEvent);

namespace {

// The weights add up to 1, so black gives 0 and white gives 1.
double RelativeLuminance(const wxColour& c)
{
    // Undoes the sRGB curve before weighting: a channel value of 128 counts as about 0.216, not
    // 0.5.
    const auto channel = [](unsigned char value) {
        const double v = value / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.Red()) + 0.7152 * channel(c.Green()) + 0.0722 * channel(c.Blue());
}

// Built on the first call, so a registration made during static initialisation also finds the
// table constructed.
std::map<unsigned, MenuResourceBuilder>& menuResources()
{
    static std::map<unsigned, MenuResourceBuilder> resources;
    return resources;
}

// Walks sub-menus too. An item that opens a sub-menu is itself looked up by its id after its
// children.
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

// Registering an id again replaces its earlier builder.
void RegisterMenuResource(unsigned id, MenuResourceBuilder builder)
{
    menuResources()[id] = std::move(builder);
}

CMenuButton::CMenuButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos, const wxSize& size)
    : wxControl(parent, id, pos, size, wxBORDER_NONE | wxWANTS_CHARS)
{
    SetLabel(label);
    // Nothing erases the background for this style, so DrawItem has to cover the whole client
    // area.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CMenuButton::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) {
        mPressed = true;
        Refresh();
    });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent&) {
        if (!mPressed)
            return;
        // The flag is cleared before the event goes out, so a handler that opens a menu does not
        // leave the button drawn as pressed.
        mPressed = false;
        Refresh();
        wxCommandEvent click(wxEVT_BUTTON, GetId());
        click.SetEventObject(this);
        ProcessWindowEvent(click);
    });
    // The focus rectangle is part of DrawItem's picture, so gaining or losing the focus needs a
    // repaint.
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
    // Matches DrawItem's layout: 10 pixels left of the text, 25 right of it for the arrow, 5 above
    // and below. A text of 60 x 16 gives 95 x 26; the arrow then starts at x = 80, 10 pixels after
    // the text.
    return wxSize(text.x + 10 + 25, text.y + 10);
}

void CMenuButton::ApplyItemStates(wxMenu& menu) const
{
    applyStates(menu, mEnabled);
}

unsigned CMenuButton::ShowMenu(unsigned menuResourceId)
{
    const auto it = menuResources().find(menuResourceId);
    // The menu is built afresh for each call and owned here. The sub-menu shown belongs to it, so
    // the menu must live until the selection has returned.
    std::unique_ptr<wxMenu> menu = it != menuResources().end() && it->second ? it->second() : nullptr;
    SgbAssert(menu != nullptr, "menu.LoadMenuA(uiIDMenuResource)", "Dialogs\\MfcEx\\MenuButton", 60);
    wxMenu* popup = menu->GetMenuItemCount() > 0 ? menu->FindItemByPosition(0)->GetSubMenu() : nullptr;
    SgbAssert(popup != nullptr, "pmenuPopup != 0", "Dialogs\\MfcEx\\MenuButton", 62);
    ApplyItemStates(*popup);
    const int chosen = vork::gui::wx::popupMenuSelection(*this, *popup, wxPoint(GetClientSize().x, 0));
    // 0 stands for no choice, so a command with id 0 could not be told from it.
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
    // Six columns form a triangle pointing right. DrawLine leaves out its end point, hence the +
    // 1: column 0 is 11 pixels high and column 5 is a single pixel.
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
    // The same underlined font measures the text in DoGetBestSize and paints it, so the two agree.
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

double ColourContrast(const wxColour& a, const wxColour& b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // The 0.05 keeps the division defined for black; black and white give 1.05 / 0.05 = 21, in
    // either order.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

wxColour ReadableInk(const wxColour& text, const wxColour& background)
{
    constexpr double kLeast = 4.5;
    // An invalid colour also comes back as it was given.
    if (!text.IsOk() || !background.IsOk() || ColourContrast(text, background) >= kLeast)
        return text;
    // The contrasts with black and with white multiply to 21, so the better one is at least 4.58
    // and the loop can always reach 4.5.
    const wxColour towards = ColourContrast(background, *wxBLACK) >= ColourContrast(background, *wxWHITE) ? *wxBLACK : *wxWHITE;
    wxColour moved = text;
    // Each step mixes from the original colour, so step 20 lands exactly on black or white. Blue
    // (0, 0, 255) on black starts at about 2.4; step 7 gives about 4.3 and step 8, (102, 102,
    // 255), about 4.9, which ends the loop.
    for (int step = 1; step <= 20 && ColourContrast(moved, background) < kLeast; ++step) {
        const auto mix = [step](unsigned char from, unsigned char to) {
            return static_cast<unsigned char>(std::lround(from + (to - from) * step / 20.0));
        };
        moved = wxColour(mix(text.Red(), towards.Red()), mix(text.Green(), towards.Green()), mix(text.Blue(), towards.Blue()));
    }
    return moved;
}

wxColour CTextLink::CurrentColour() const
{
    // The order of the tests ranks the states: disabled hides hovering, and hovering hides
    // visited.
    if (!IsEnabled())
        return wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    if (mHover)
        return wxColour(128, 0, 128);
    if (mVisited)
        return wxColour(100, 0, 0);
    return wxColour(0, 0, 255);
}

wxColour CTextLink::BackgroundShown() const
{
    return GetParent() ? GetParent()->GetBackgroundColour() : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
}

wxColour CTextLink::InkShown() const
{
    // the theme's grey stays the mark of a disabled link
    return IsEnabled() ? ReadableInk(CurrentColour(), BackgroundShown()) : CurrentColour();
}

bool CTextLink::Enable(bool enable)
{
    // This only queues the repaint, which then runs after the base class has switched the state.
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
        // The parent handles the click before this returns. It still sees IsVisited() as false on
        // a first click, and it must not delete the link, whose members are written afterwards.
        parent->GetEventHandler()->ProcessEvent(click);
    }
    mVisited = true;
    Refresh(false);
}

void CTextLink::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.SetBackground(wxBrush(BackgroundShown()));
    dc.Clear();
    dc.SetFont(mFont);
    dc.SetTextForeground(InkShown());
    dc.DrawText(GetLabel(), 0, 0);
}

} // namespace editor
