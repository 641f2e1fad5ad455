// A branch of the docking tree: two children side by side (orientation 2) or one above the other
// (orientation 1) with a draggable sash between them; aggregates their size limits and shares its
// length between them by priorities and a proportion.
#pragma once

#include "trelliq/dock/dock_panel_base.h"

class DockSplitter : public DockComponent, public IDockSashHandler
{
public:
    static constexpr int kSashThickness = 4;

    DockSplitter();
    ~DockSplitter() override;

    void children(std::vector<DockComponent*>& out) override;
    void serialize(vork::Archive& archive) override;
    void afterRead(vork::Archive& archive) override;
    void updateSizeHints() override;
    void layout() override { layoutWith(0); }
    void setRect(int x, int y, int width, int height, int mode) override;
    void ownerChanged(DockPanelBase* oldOwner, DockPanelBase* newOwner) override;
    void attached() override { }
    void setChild(const DockComponentRef& child) override;
    void replaceChild(DockComponent* oldChild, const DockComponentRef& newChild) override;
    bool canDockAt(int) override { return false; }
    bool dockAt(IDragDockSource& source, int position) override;
    void stateChanged(int newState, int oldState) override;
    void refreshState() override;
    void show(bool visible) override;
    DockComponent* hitTest(int x, int y, DockComponent* excluded) override;
    bool revealWindow(wxWindow* window) override;
    DockComponent* findPanel(wxWindow* window) override;
    DockComponent* holdsTab(DockedWindowInfo* tab) override;
    int orientation() const override { return orientation_; }
    int childIndex(DockComponent* child) const override;

    void setChildren(const DockComponentRef& first, const DockComponentRef& second, int orientation);
    bool insertChild(const DockComponentRef& component, int position);
    /// Sets the sizes; with both 0 the previous proportion is kept.
    void setSizes(int size1, int size2);
    void updateAppearance();
    /// Collapses children first; a splitter left with one child is replaced by it, with none removed.
    void collapse();
    void collapseChildren();

    DockComponent* first() const { return first_.get(); }
    DockComponent* second() const { return second_.get(); }
    double proportion() const { return proportion_; }
    int size1() const { return size1_; }
    int size2() const { return size2_; }
    DockSashView* sash() const { return sash_.get(); }

    /// Fits the two sizes into the available length L and the full length F (minimum of a child
    /// first, then the bounds).
    static void fit(int& size1, int& size2, int available, int full, int min1, int min2, bool bothTakePart);

    // IDockSashHandler (client coordinates of the panel's content window)
    void sashMoved(int x, int y) override;
    void clampSashPosition(int& x, int& y) override;

private:
    void layoutWith(int flags);
    void fitSizes(int available, int full);
    int sashThickness() const;
    /// Length along the split axis, and the start.
    int axisLength() const;
    int axisStart() const;
    static DockAxisLayout& axisOf(DockComponent* c, int orientation);

    DockComponentRef first_;
    DockComponentRef second_;
    int orientation_ = 2;
    double proportion_ = 0.5;
    int size1_ = 1;
    int size2_ = 1;
    std::unique_ptr<DockSashView> sash_;
};

/// Where a component of layout record dragged would land when docked at position on target, by a
/// splitter's own rules (a splitter without panel has no sash): positions 1-4 share the target's
/// rectangle; 5, 6 and anything else give the target's rectangle.
DockRect dockHintRect(const DockLayout& dragged, const DockComponent& target, int position);
