// Small owner-drawn controls of the editor's dialogs: CMenuButton, a push button with an arrow that
// opens a pop-up menu beside itself and returns the chosen command, its owner deciding beforehand
// which commands are enabled; and CTextLink, a text drawn as a link (underlined, coloured by state)
// that tells its parent about clicks.
#pragma once

#include <wx/control.h>
#include <wx/event.h>

#include <functional>
#include <map>
#include <memory>

class wxMenu;

namespace editor {

/// The pop-up menus of the menu buttons by resource id: the menu's first entry holds the sub-menu
/// that is shown.
using MenuResourceBuilder = std::function<std::unique_ptr<wxMenu>()>;
void RegisterMenuResource(unsigned id, MenuResourceBuilder builder);

class CMenuButton : public wxControl
{
public:
    CMenuButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos = wxDefaultPosition,
        const wxSize& size = wxDefaultSize);

    /// Enables or greys the command in every menu the button shows.
    void SetItemEnabled(unsigned command, bool enabled) { mEnabled[command] = enabled; }
    /// Shows the first sub-menu of the menu resource at the button's top-right corner; the chosen
    /// command, 0 when the user chose nothing. A missing resource or sub-menu is an assertion.
    unsigned ShowMenu(unsigned menuResourceId);
    /// The enabled flags applied to a menu: commands in the map follow it, others keep their state.
    void ApplyItemStates(wxMenu& menu) const;
    /// Draws the button: frame, arrow, text, focus rectangle.
    void DrawItem(wxDC& dc, bool pressed, bool focused);

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnPaint(wxPaintEvent& event);

    std::map<unsigned, bool> mEnabled;
    bool mPressed = false;
};

/// The contrast ratio of two colours by their relative luminance (1 to 21).
double ColourContrast(const wxColour& a, const wxColour& b);
/// The text colour moved towards black on a light ground or white on a dark one, a little at a time,
/// until it reads on the background with a contrast of at least 4.5; unchanged when it already does.
wxColour ReadableInk(const wxColour& text, const wxColour& background);

/// Sent to the parent when a link is clicked (the event's id is the link's).
wxDECLARE_EVENT(EVT_SGB_LINK_CLICKED, wxCommandEvent);

class CTextLink : public wxControl
{
public:
    CTextLink(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos = wxDefaultPosition,
        const wxSize& size = wxDefaultSize);

    bool IsVisited() const { return mVisited; }
    bool IsHovering() const { return mHover; }
    /// The colour of the link's state: grey disabled, purple under the mouse, dark red once
    /// clicked, else blue.
    wxColour CurrentColour() const;
    /// What is painted: the parent's background, and the state's colour made readable on it (the
    /// disabled grey as it is).
    wxColour BackgroundShown() const;
    wxColour InkShown() const;
    bool Enable(bool enable = true) override;

    /// What the mouse does: entering and leaving, and a click.
    void OnMouseEnter();
    void OnMouseLeave();
    void OnClick();

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnPaint(wxPaintEvent& event);

    wxFont mFont;
    bool mVisited = false;
    bool mHover = false;
};

} // namespace editor
