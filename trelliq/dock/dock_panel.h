// The window side of docking: the sash bar and its drag hint, the window target of tabs, the sizer
// that places the tree, the dock panel window and the main window's dock panel with its auto-hide
// strips and pop-out.
#pragma once

#include "trelliq/dock/dock_panel_base.h"
#include "trelliq/dock/dock_timer.h"
#include "trelliq/dock/docked_window_info.h"

#include "vork/gui/drag_drop.h"
#include "vork/signals/signal.h"
#include "vork/widgets/panel.h"

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/weakref.h>

#include <array>

class DockAutoHideStrip;
class DockAutoHidePanel;
class DockDragController;
class DragFrame;

/// The translucent frame that follows a dragged sash.
class DockSashHint : public wxFrame
{
public:
    DockSashHint(wxWindow* parent, const wxRect& screenRect);
};

/// The bar between two docked areas; the owner decides where it may go and what a drop means.
class DockSash : public vork::gui::wx::Panel, public vork::gui::wx::IDragHandler
{
public:
    /// orientationValue 4: a horizontal bar moving up and down; 8: a vertical bar moving sideways.
    DockSash(wxWindow* parent, IDockSashHandler* handler, int thickness, int orientationValue);
    ~DockSash() override;
    int orientationValue() const { return orientation_; }
    int thickness() const;
    DockSashHint* hint() const { return hint_; }
    /// Moved by the mouse only: the keyboard's Tab passes it by.
    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }

    void onDragStart(const vork::gui::wx::DragState& state) override;
    void onDragMove(const vork::gui::wx::DragState& state) override;
    bool onDrop(bool cancelled, const vork::gui::wx::DragState& state) override;
    bool startsAtOnce(const vork::gui::wx::DragState&) override { return true; }
    /// The screen position the hint takes for a pointer at screen point (clamped by the handler).
    wxPoint dragPosition(const wxPoint& pointer, const wxPoint& pressed) const;

private:
    void onLeftDown(wxMouseEvent& event);
    void endHint();

    int orientation_;
    IDockSashHandler* handler_;
    DockSashHint* hint_ = nullptr;
    wxPoint startScreen_;
};

/// The tab target of one panel window.
class DockedWindowTargetWindow : public DockedWindowTarget
{
public:
    explicit DockedWindowTargetWindow(wxWindow* window);
    bool sameTarget(const DockedWindowTarget& other) const override;
    void setFocus() override;
    wxWindow* window() const override { return window_; }
    void show(bool visible) override;
    DockSize minSize() const override;
    DockSize maxSize() const override;
    DockRect rect() const override;
    void setRect(const DockRect& rect) override;
    void serialize(vork::Archive& archive) override;
    void reparent(wxWindow* parent) override;
    void restoreParent() override;

private:
    wxWeakRef<wxWindow> window_;
    wxWeakRef<wxWindow> formerParent_;
};

/// Lets the toolkit's sizer layout drive the dock layout.
class DockWxSizerAdapter : public wxSizer
{
public:
    void setRoot(DockComponent* root);
    wxSize CalcMin() override;
    void RepositionChildren(const wxSize& minSize) override;
    bool AreAnyItemsShown() const override { return true; }
    /// The rectangle the sizer last gave the tree.
    wxRect assigned() const { return wxRect(m_position, m_size); }

private:
    vork::GuardedPtr<DockComponent> root_;
};

class DockPanel : public wxPanel, public DockPanelBase
{
public:
    explicit DockPanel(wxWindow* parent);
    ~DockPanel() override;

    DockRect dockAreaRect() const override;
    std::unique_ptr<DockSashView> createSash(IDockSashHandler* handler, int thickness, int orientationValue) override;
    wxWindow* contentWindow() override { return this; }
    void layoutWindows() override;
    void show(bool visible) override;
    void freezeWindows() override;
    void thawWindows() override;
    DockWxSizerAdapter* dockSizer() const { return sizer_; }
    /// The process-wide list of live dock panels, in creation order.
    static const std::vector<DockPanel*>& panels();
    /// The component of any dock panel that holds the window.
    static DockComponent* findComponentOfPanel(wxWindow* window);
    /// Told when a layout gave the panel another least size (its docked windows' needs).
    vork::Signal<> leastSizeChanged;

protected:
    void onSize(wxSizeEvent& event);

    DockWxSizerAdapter* sizer_ = nullptr;
    int freezes_ = 0;
};

/// The docking area of the main window: its own host, the drop target of every docking drop and
/// the handler of every docking drag, and the auto-hide strips on its four sides with the pop-out
/// that shows an auto-hidden window.
class MainDockPanel : public DockPanel, public vork::gui::wx::IDragHandler
{
public:
    explicit MainDockPanel(wxWindow* parent);
    ~MainDockPanel() override;

    wxWindow* contentWindow() override { return contentPanel_; }
    wxWindow* outerPanel() const { return outerPanel_; }
    DockRect dockAreaRect() const override;
    wxRect dockAreaScreenRect() const;
    void layoutWindows() override;
    void requestLayout() override { layoutSignal.emit(); }
    DockPanelBase* layoutChanged() override;
    void serialize(vork::Archive& archive) override;
    void clear() override;
    bool revealWindow(wxWindow* window) override;

    bool setAutoHide(DockComponent* component, bool enable, bool redock) override;
    void hideAutoHidePanel(bool animate) override;
    void removeFromAutoHide(DockComponent* component) override;
    bool isInAutoHideStrip(DockComponent* component) override;
    void restoreAutoHide(vork::Archive& archive, DockComponent* component) override;
    bool isAutoHidePanelOf(DockComponent* component) override;
    void startHideTimer(int milliseconds) override;

    /// Shows the pop-out for an auto-hidden component (again: restarts the close countdown).
    void showAutoHidePanel(DockComponent* component, int side, bool animate);
    DockAutoHidePanel* popOut() const { return popOut_; }
    DockAutoHideStrip* strip(int side) const;
    DockTimer& hideTimer() const { return *hideTimer_; }
    void layoutAutoHideArea();
    /// One pass of the idle check that starts or stops the close countdown.
    void idleCheck(const wxPoint& mouseScreen);

    /// The dock panel of this layout under a screen point whose topmost window (drag feedback
    /// frames not counted) lies in it; null when none.
    DockPanel* panelAt(const wxPoint& screen);
    /// A caption drag frame parented by the content window (the caller shows and destroys it).
    DragFrame* makeDragFrame(const vork::String& title, const DockIcon& icon);
    /// The drag in progress: its controller and drag frame (null when none).
    DockDragController* dragController() const { return dragController_.get(); }
    wxWindow* dragFrame() const { return dragFrame_.get(); }

    // a docking drag (started by a caption or a tab strip)
    void onDragStart(const vork::gui::wx::DragState& state) override;
    void onDragMove(const vork::gui::wx::DragState& state) override;
    bool onDrop(bool cancelled, const vork::gui::wx::DragState& state) override;
    void onDragEnd(bool failed, const vork::gui::wx::DragState& state) override;

    vork::Signal<> layoutSignal;
    vork::Signal<> layoutChangedSignal;

private:
    void OnInternalIdle() override;
public:
    /// The application's event hook: a button press outside the pop-out slides it out.
    static int appEventHook(void* panel, wxEvent& event);

    wxPanel* outerPanel_ = nullptr;
    wxPanel* contentPanel_ = nullptr;
    std::array<DockAutoHideStrip*, 4> strips_ {}; // left, top, right, bottom
    DockAutoHidePanel* popOut_ = nullptr;
    std::unique_ptr<DockTimer> hideTimer_;
    bool showStrips_ = true;
    wxPoint lastMouse_ { -1, -1 };
    std::unique_ptr<DockDragController> dragController_;
    wxWeakRef<wxWindow> dragFrame_;
};
