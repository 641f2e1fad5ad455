// The title bar of a docked window: icon, title, and a row of small push and toggle buttons at its
// right end; its colours follow whether the focus is inside the window it heads.
#pragma once

#include "trelliq/dock/docked_window_info.h"

#include "vork/signals/refcount.h"
#include "vork/signals/signal.h"
#include "vork/widgets/icon.h"

#include <wx/window.h>

#include <functional>
#include <vector>

class DockedWindow;

/// A caption button: a record the caption lays out, hit-tests and paints.
class DockButton : public vork::RCObject
{
public:
    DockButton(vork::gui::wx::Icon icon, std::function<void()> clicked);
    DockButton(vork::gui::wx::Icon icon, vork::gui::wx::Icon toggledIcon, std::function<void(bool)> toggledChanged);

    void setToggled(bool on);
    void setVisible(bool on);
    bool toggled() const { return toggled_; }
    bool visible() const { return visible_; }
    bool pressed() const { return pressed_; }
    bool hover() const { return hover_; }
    void setHover(bool on) { hover_ = on; }
    void setPressed(bool on) { pressed_ = on; }
    void setColour(const wxColour& colour);
    const wxRect& rect() const { return rect_; }
    void setRect(const wxRect& rect) { rect_ = rect; }
    void mouseDown() { pressed_ = true; }
    /// Release at point: toggles and calls back when the point is inside the pressed button.
    void mouseUp(const wxPoint& point);
    void paint(wxDC& dc, wxWindow* window, const wxColour& background);
    /// What the button draws without an icon: 'x' close, 'p' pin.
    void setGlyph(char glyph) { glyph_ = glyph; }

    vork::String toolTip;
    vork::Signal<> changed;
    std::function<void()> clicked;
    std::function<void(bool)> toggledChanged;

private:
    vork::gui::wx::Icon icon_;
    vork::gui::wx::Icon toggledIcon_;
    wxRect rect_ { 0, 0, 16, 16 };
    wxColour colour_ { 0, 0, 0, 0 };
    bool hover_ = false;
    bool pressed_ = false;
    bool toggled_ = false;
    bool visible_ = true;
    char glyph_ = 0;
};

using DockButtonRef = vork::RCPtr<DockButton>;

class DockCaption : public wxWindow, public vork::GuardedObject
{
public:
    DockCaption(wxWindow* parent, const vork::String& title, DockedWindow* dockedWindow);
    DockedWindow* dockedWindow() const { return dockedWindow_; }
    ~DockCaption() override;

    DockButtonRef addButton(vork::gui::wx::Icon icon, std::function<void()> clicked, const vork::String& toolTip);
    DockButtonRef addToggleButton(vork::gui::wx::Icon icon, vork::gui::wx::Icon toggledIcon,
        std::function<void(bool)> toggledChanged, const vork::String& toolTip);
    void setExtraButtons(const std::vector<DockButtonRef>& buttons);
    void rebuildVisibleButtons();
    const std::vector<DockButtonRef>& visibleButtons() const { return visible_; }
    DockButton* buttonAt(const wxPoint& point) const;

    void setTitle(const vork::String& title);
    /// Raises the minimum width to the title's text width + 4 when that is more.
    void fitTitleWidth();
    const vork::String& title() const { return title_; }
    void setIcon(const DockIcon& icon);
    bool active() const { return active_; }
    void updateActiveFrom(wxWindow* focused);
    bool SetFont(const wxFont& font) override;
    /// 0: from the screen; else the percent used for sizes (tests).
    void setScaleOverride(int percent);
    int scalePercent() const;
    /// Draws the caption into dc at the client size (lays the buttons out).
    void paintTo(wxDC& dc);
    /// The title as last drawn (empty when none was drawn).
    const vork::String& drawnTitle() const { return drawnTitle_; }

    static wxColour background(bool active);
    static wxColour textColour(bool active);

private:
    void updateHeight();
    void connectButton(DockButton& b);
    void onPaint(wxPaintEvent& event);
    void onLeftDown(wxMouseEvent& event);
    void onDoubleClick(wxMouseEvent& event);
    void onLeftUp(wxMouseEvent& event);
    void onMotion(wxMouseEvent& event);
    void onLeave(wxMouseEvent& event);
    void onCaptureLost(wxMouseCaptureLostEvent& event);
    void forgetHot();

    vork::String title_;
    DockIcon icon_;
    bool active_ = false;
    DockedWindow* dockedWindow_;
    std::vector<DockButtonRef> own_;
    std::vector<DockButtonRef> extra_;
    std::vector<DockButtonRef> visible_;
    DockButton* hot_ = nullptr;
    int scaleOverride_ = 0;
    vork::String drawnTitle_;
};
