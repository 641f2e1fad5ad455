// Window-free stand-ins for the docking tests: a panel with a fixed docking area, sashes that only
// record where they are, a leaf component and a tab target with given sizes.
#pragma once

#include "trelliq/dock/dock_panel_base.h"
#include "trelliq/dock/docked_window_info.h"

#include <memory>

class FakeSash : public DockSashView
{
public:
    FakeSash(int thickness, int orientationValue) : thickness_(thickness), orientation_(orientationValue) { }
    int thickness() const override { return thickness_; }
    int orientationValue() const override { return orientation_; }
    void place(const DockRect& rect) override { rect_ = rect; }
    void show(bool visible) override { shown_ = visible; }
    bool isShown() const override { return shown_; }
    void enable(bool enabled) override { enabled_ = enabled; }
    void reparent(DockPanelBase*) override { }

    DockRect rect_;
    bool shown_ = true;
    bool enabled_ = true;

private:
    int thickness_;
    int orientation_;
};

class TestDockPanel : public DockPanelBase
{
public:
    explicit TestDockPanel(int width = 400, int height = 300);
    ~TestDockPanel() override;

    DockRect dockAreaRect() const override { return area_; }
    std::unique_ptr<DockSashView> createSash(IDockSashHandler* handler, int thickness, int orientationValue) override;
    void layoutWindows() override;
    void setArea(int width, int height) { area_ = { 0, 0, width, height }; }

    int layoutWindowsCalls = 0;
    int sashesMade = 0;

private:
    DockRect area_;
};

/// Keeps a panel alive for a test (the panel holds one reference on itself like a window would).
using TestPanelRef = vork::RefCountedGuardedPtr<TestDockPanel>;
TestPanelRef makeTestPanel(int width = 400, int height = 300);

/// A leaf that only keeps its rectangle.
class TestLeaf : public DockComponent
{
public:
    explicit TestLeaf(int priority = 0, int best = -1, int min = 0);

    void children(std::vector<DockComponent*>& out) override { out.clear(); }
    void serialize(vork::Archive& archive) override { serializeLayout(archive); }
    void afterRead(vork::Archive&) override { }
    void updateSizeHints() override { }
    void layout() override { ++layouts; }
    void ownerChanged(DockPanelBase*, DockPanelBase*) override { }
    void attached() override { }
    void setChild(const DockComponentRef&) override { }
    void replaceChild(DockComponent*, const DockComponentRef&) override { }
    bool canDockAt(int position) override { return position >= 1 && position <= 5; }
    bool dockAt(IDragDockSource& source, int position) override;
    void show(bool visible) override { shown = visible; }
    void activate() override { ++activations; }

    bool shown = true;
    int layouts = 0;
    int activations = 0;
};

/// A tab target without a window.
class FakeTarget : public DockedWindowTarget
{
public:
    FakeTarget(DockSize min = { 0, 0 }, DockSize max = { -1, -1 }, int id = 0) : min_(min), max_(max), id_(id) { }
    bool sameTarget(const DockedWindowTarget& other) const override;
    void setFocus() override { }
    wxWindow* window() const override { return windowStandIn; }
    void show(bool visible) override { shown = visible; }
    DockSize minSize() const override { return min_; }
    DockSize maxSize() const override { return max_; }
    DockRect rect() const override { return rect_; }
    void setRect(const DockRect& rect) override { rect_ = rect; }
    void serialize(vork::Archive&) override { }
    int id() const { return id_; }

    bool shown = true;
    /// What window() answers: an address the tab records only compare.
    wxWindow* windowStandIn = nullptr;

private:
    DockSize min_;
    DockSize max_;
    int id_;
    DockRect rect_;
};

/// Installs a target exchange that writes and reads FakeTargets as group "window" with "class" and
/// "id"; only the class "Fake" (any letter case) is known. Removes it again when destroyed.
class FakeTargetExchange
{
public:
    FakeTargetExchange();
    ~FakeTargetExchange();
};

/// A drag source for a fixed component.
class TestSource : public IDragDockSource
{
public:
    explicit TestSource(DockComponentRef c) : component(std::move(c)) { }
    void components(DockPanelBase*, bool, std::vector<DockComponentRef>& out) override
    {
        if (component)
            out.push_back(component);
    }
    void layoutRecord(DockLayout& out) override { out = component ? component->layoutRecord() : DockLayout(); }
    DockComponentRef component;
};
