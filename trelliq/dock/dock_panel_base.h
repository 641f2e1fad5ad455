// The component side of a dock panel: the root of a docking tree, its permissions and layout
// switch, and, for the main panel, the document, docking drops and the auto-hide hooks. The window
// side (DockPanel, MainDockPanel) supplies the docking area and the sash windows.
#pragma once

#include "trelliq/dock/dock_component.h"

#include <memory>

/// Where a splitter's or pop-out's sash may go and what a drop means; positions are in the client
/// coordinates of the panel's content window.
class IDockSashHandler
{
public:
    virtual ~IDockSashHandler() = default;
    virtual void sashMoved(int x, int y) = 0;
    virtual void clampSashPosition(int& x, int& y) = 0;
};

/// The window of a sash as the tree sees it; destroying the view destroys the window.
class DockSashView
{
public:
    virtual ~DockSashView() = default;
    /// Thickness across the bar (the window's fixed minimum size).
    virtual int thickness() const = 0;
    /// 4 for a bar that moves up and down, 8 for one that moves left and right.
    virtual int orientationValue() const = 0;
    virtual void place(const DockRect& rect) = 0;
    virtual void show(bool visible) = 0;
    virtual bool isShown() const = 0;
    virtual void enable(bool enabled) = 0;
    virtual void reparent(DockPanelBase* panel) = 0;
};

class DockPanelBase : public DockComponent
{
public:
    DockPanelBase();
    ~DockPanelBase() override;

    // --- window side
    /// The docking area in the panel's client coordinates.
    virtual DockRect dockAreaRect() const = 0;
    virtual std::unique_ptr<DockSashView> createSash(IDockSashHandler* handler, int thickness, int orientationValue) = 0;
    /// The window that parents docked content.
    virtual wxWindow* contentWindow() { return nullptr; }
    /// Lays the panel's windows out (the sizer places the root at the docking area).
    virtual void layoutWindows() = 0;
    /// Emits the main panel's layout signal.
    virtual void requestLayout() { }
    /// The host's layout-changed hook; returns the panel that handled it.
    virtual DockPanelBase* layoutChanged();
    virtual void freezeWindows() { }
    virtual void thawWindows() { }

    // --- component operations
    void children(std::vector<DockComponent*>& out) override;
    void serialize(vork::Archive& archive) override;
    void afterRead(vork::Archive& archive) override;
    void updateSizeHints() override { }
    void layout() override;
    void ownerChanged(DockPanelBase*, DockPanelBase*) override { }
    void attached() override;
    void setChild(const DockComponentRef& child) override;
    void replaceChild(DockComponent* oldChild, const DockComponentRef& newChild) override;
    bool canDockAt(int position) override { return position == DockCentre; }
    bool dockAt(IDragDockSource& source, int position) override;
    void refreshState() override;
    void show(bool visible) override;
    bool isEmpty() const override { return !root_; }
    DockComponent* findPanel(wxWindow* window) override;
    DockComponent* holdsTab(DockedWindowInfo* tab) override;
    DockComponent* hitTest(int x, int y, DockComponent* excluded) override;
    bool revealWindow(wxWindow* window) override;

    DockComponent* root() const { return root_.get(); }
    /// Empties the panel: the tree gives up its windows, the root goes.
    virtual void clear();

    // --- layout switch and permissions
    void setLayoutEnabled(bool enabled);
    bool layoutEnabled() const { return layoutEnabled_; }
    bool layoutPending() const { return layoutPending_; }
    void setHost(DockPanelBase* host) { host_ = host; }
    DockPanelBase* host() const { return host_; }
    /// The top of the host chain (a panel without host is its own main panel).
    DockPanelBase* mainPanel();
    void setDragEnabled(bool on) { dragEnabled_ = on; }
    void setResizeEnabled(bool on) { resizeEnabled_ = on; }
    void setCloseEnabled(bool on) { closeEnabled_ = on; }
    void setAutoHideEnabled(bool on) { autoHideEnabled_ = on; }
    bool canDrag() const;
    bool canResize() const;
    bool canClose() const;
    bool canAutoHide() const;

    // --- main panel: document and docking
    DockComponent* documentComponent() const { return document_.get(); }
    void setDocumentComponent(DockComponent* document) { document_ = document; }
    /// Docks the component at the position relative to target (this panel when null).
    bool dockComponent(const DockComponentRef& component, int position, DockComponent* target = nullptr);
    /// Performs a drop of source on target at position 1-5; false when nothing was docked.
    virtual bool dropOn(IDragDockSource& source, DockComponent* target, int position);

    // --- auto-hide hooks (the main window's panel implements them)
    virtual bool setAutoHide(DockComponent*, bool /*enable*/, bool /*redock*/) { return false; }
    virtual void hideAutoHidePanel(bool /*animate*/) { }
    virtual void removeFromAutoHide(DockComponent*) { }
    virtual bool isInAutoHideStrip(DockComponent*) { return false; }
    virtual void restoreAutoHide(vork::Archive&, DockComponent*) { }
    virtual bool isAutoHidePanelOf(DockComponent*) { return false; }
    virtual void startHideTimer(int /*ms*/) { }

private:
    DockComponentRef root_;
    vork::GuardedPtr<DockComponent> document_;
    DockPanelBase* host_ = nullptr;
    bool layoutPending_ = true;
    bool layoutEnabled_ = true;
    bool dragEnabled_ = true;
    bool resizeEnabled_ = true;
    bool closeEnabled_ = true;
    bool autoHideEnabled_ = true;
};
