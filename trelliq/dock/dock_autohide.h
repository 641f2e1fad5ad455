// Auto-hidden windows: a strip of tabs on one side of the docking area, and the pop-out that
// slides a window out over the area from that side.
#pragma once

#include "trelliq/dock/dock_panel.h"

#include <vector>

class DockedWindow;

class DockAutoHideStrip : public vork::gui::wx::Panel
{
public:
    DockAutoHideStrip(MainDockPanel* main, int side);
    ~DockAutoHideStrip() override;

    int side() const { return side_; }
    void addComponent(DockComponent* component);
    void removeComponent(DockComponent* component);
    void clearGroups();
    bool containsComponent(DockComponent* component) const;
    /// Visible tabs over all groups.
    int tabCount() const;
    DockComponent* componentAt(const wxPoint& screenPoint) const;
    DockComponent* groupForWindow(wxWindow* window) const;
    /// (group component, info) under a client point.
    std::pair<DockComponent*, DockedWindowInfo*> hitTest(const wxPoint& client) const;
    DockedWindowInfo* hoveredInfo() const { return hoveredInfo_.get(); }
    DockTimer& hoverTimer() const { return *hoverTimer_; }
    /// Recomputes the tab rectangles (the paint does it too).
    void computeTabs();
    std::vector<DockRect> tabRects(DockComponent* component) const;

    // pointer handling, also for tests
    void pointerMoved(const wxPoint& client);
    void pointerLeft();
    void pressed(const wxPoint& client);
    void showHovered();

private:
    struct Group
    {
        vork::GuardedPtr<DockComponent> component;
        std::vector<DockRect> rects;
    };
    DockedWindow* windowOf(const Group& g) const;
    void paint(wxDC& dc);

    MainDockPanel* main_;
    int side_;
    std::vector<Group> groups_;
    DockComponent* hoveredGroup_ = nullptr;
    DockedWindowInfoRef hoveredInfo_;
    std::unique_ptr<DockTimer> hoverTimer_;
};

class DockAutoHidePanel : public wxPanel, public IDockSashHandler
{
public:
    DockAutoHidePanel(wxWindow* parent, MainDockPanel* main, DockComponent* component, int side);
    ~DockAutoHidePanel() override;

    DockComponent* component() const { return component_.get(); }
    int side() const { return side_; }
    int mode() const { return mode_; }
    DockSash* sash() const { return sash_; }
    wxWindow* contentHost() const { return host_; }
    void startSlideIn();
    void startSlideOut();
    void layoutForSlide();
    void layoutContent();
    bool Destroy() override;

    void sashMoved(int x, int y) override;
    void clampSashPosition(int& x, int& y) override;

private:
    void onTick();

    MainDockPanel* main_;
    int side_;
    DockComponentRef component_;
    DockSash* sash_ = nullptr;
    wxPanel* host_ = nullptr;
    int mode_ = 1;
    int step_ = 0;
    std::unique_ptr<DockTimer> animation_;
};
