// The node of the docking tree: its place (parent, owning panel), its layout records, its docking
// state, the exchange of both with an archive, and the registry that recreates components by the
// class name a layout file names. Free of windows: panels reach their windows through DockPanelBase.
#pragma once

#include "vork/base/string.h"
#include "vork/signals/guarded.h"

#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

class wxWindow;

namespace vork {
class Archive;
}

class DockPanelBase;
class DockedWindowInfo;
class DockedWindowTarget;
class DockComponent;

using DockComponentRef = vork::RefCountedGuardedPtr<DockComponent>;

/// Docking states as stored in layout files.
enum DockState : int {
    DockStateDocked = 0,
    DockStateDragging = 1,
    DockStateFloating = 2,
    DockStateHidden = 3,
    DockStateAutoHide = 4,
};

/// Sides and drop positions: 0 none, 1 top, 2 left, 3 right, 4 bottom, 5 centre, 6 insert.
enum DockSide : int { DockNone = 0, DockTop = 1, DockLeft = 2, DockRight = 3, DockBottom = 4, DockCentre = 5, DockInsert = 6 };

/// A map from names to values plus the ordered names; a value without a name writes an empty text,
/// a text that is no name reads as 0.
class DockEnumNames
{
public:
    DockEnumNames(std::initializer_list<std::pair<const wchar_t*, int>> entries);
    vork::String name(int value) const;
    int value(const vork::String& name) const;

private:
    std::map<vork::String, int> byName_;
    std::vector<std::pair<vork::String, int>> names_;
};

const DockEnumNames& dockStateNames();
const DockEnumNames& dockOrientationNames();
const DockEnumNames& dockTabAttributeNames();

struct DockAxisLayout
{
    int position = 0;
    int size = 0;
    double frac1 = 0.0;
    double frac2 = 0.0;
    int min = 0;
    int max = 3000;
    int autohide = -1;
    int best = -1;
    int priority = 0;

    void serialize(vork::Archive& archive);
    friend bool operator==(const DockAxisLayout&, const DockAxisLayout&) = default;
};

struct DockLayout
{
    DockAxisLayout horz;
    DockAxisLayout vert;
    int priority = 0;
    friend bool operator==(const DockLayout&, const DockLayout&) = default;
};

struct DockRect
{
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const DockRect&, const DockRect&) = default;
};

/// The source of a docking drop: the components it drags and their layout record.
class IDragDockSource
{
public:
    virtual ~IDragDockSource() = default;
    /// Appends the dragged components for the given panel (when asFrame is false, new wrappers
    /// may be made).
    virtual void components(DockPanelBase* panel, bool asFrame, std::vector<DockComponentRef>& out) = 0;
    virtual void layoutRecord(DockLayout& out) = 0;
    /// The frame that follows the pointer while panel's drag runs (the caller shows and destroys
    /// it); null: no drag happens.
    virtual wxWindow* createDragFrame(DockPanelBase* /*panel*/) { return nullptr; }
};

class DockComponent : public vork::RefCountedGuardedObject
{
public:
    DockComponent();
    ~DockComponent() override;

    // --- operations every kind supplies
    virtual void children(std::vector<DockComponent*>& out) = 0;
    virtual void serialize(vork::Archive& archive) = 0;
    virtual void afterRead(vork::Archive& archive) = 0;
    virtual void updateSizeHints() = 0;
    virtual void layout() = 0;
    virtual void setRect(int x, int y, int width, int height, int mode);
    virtual class DockedWindow* asDockedWindow() { return nullptr; }
    virtual void ownerChanged(DockPanelBase* oldOwner, DockPanelBase* newOwner) = 0;
    virtual void attached() = 0;
    virtual void setChild(const DockComponentRef& child) = 0;
    virtual void replaceChild(DockComponent* oldChild, const DockComponentRef& newChild) = 0;
    virtual bool canDockAt(int position) = 0;
    virtual bool dockAt(IDragDockSource& source, int position) = 0;
    virtual void stateChanged(int newState, int oldState);
    virtual void refreshState() { }
    virtual void show(bool visible) = 0;
    virtual void activate() { }
    virtual bool revealWindow(wxWindow* window);
    virtual DockComponent* hitTest(int x, int y, DockComponent* excluded);
    virtual vork::String title() const { return {}; }
    virtual bool isEmpty() const { return false; }
    virtual DockComponent* findPanel(wxWindow* window);
    virtual DockComponent* holdsTab(DockedWindowInfo* tab);
    virtual void setParent(DockComponent* parent);
    virtual int orientation() const { return 0; }
    virtual int childIndex(DockComponent*) const { return -1; }
    virtual wxWindow* window() const { return nullptr; }
    virtual void setMoveFlag(bool on) { moveFlag_ = on; }
    virtual bool moveFlag() const { return moveFlag_; }
    virtual void setAuxFlag(bool on) { auxFlag_ = on; }

    // --- shared behaviour
    DockComponent* parent() const { return parent_.get(); }
    DockPanelBase* ownerPanel() const { return owner_.get(); }
    /// The owner's main (root) panel, or null without a live owner.
    DockPanelBase* rootPanel() const;
    /// Sets the owner (when it differs) and always runs ownerChanged.
    void setOwner(DockPanelBase* panel);
    void setState(int state);
    int state() const { return state_; }
    int unhidden() const { return unhidden_; }
    int settledState() const { return settledState_; }
    void setVisible(bool visible);
    bool contains(int x, int y) const;
    DockRect clampSize(const DockRect& rect) const;
    int dockSide() const;
    /// Whether the component takes part in a layout (state Docked).
    bool takesPart() const { return state_ == DockStateDocked; }

    DockLayout& layoutRecord() { return layout_; }
    const DockLayout& layoutRecord() const { return layout_; }

    /// Reads or writes the "size" group, "state" and "unhidden".
    void serializeLayout(vork::Archive& archive);
    /// Reads or writes one child in the group "component"; false when reading failed (a warning
    /// "Failed to read component: %1" is reported and ref is left unchanged).
    static bool serializeComponent(vork::Archive& archive, DockComponentRef& ref, DockComponent* parent,
        DockPanelBase* owner);

    // --- class registry
    using Factory = std::function<DockComponent*()>;
    static void registerComponentClass(std::type_index type, const vork::String& name, Factory factory);
    static DockComponent* createComponent(const vork::String& name);
    static vork::String componentClassName(const DockComponent& component);
    /// Registers "DockedWindow"... by their own modules; splitter and document here.
    static void registerCoreClasses();

protected:
    DockLayout layout_;

private:
    vork::GuardedPtr<DockComponent> parent_;
    vork::GuardedPtr<DockPanelBase> owner_;
    int state_ = DockStateDocked;
    int unhidden_ = DockStateDocked;
    int settledState_ = DockStateDocked;
    bool moveFlag_ = false;
    bool auxFlag_ = false;
};

/// An empty placeholder node.
class DummyHudDockComponent : public DockComponent
{
public:
    void children(std::vector<DockComponent*>& out) override { out.clear(); }
    void serialize(vork::Archive&) override { }
    void afterRead(vork::Archive&) override { }
    void updateSizeHints() override { }
    void layout() override { }
    void ownerChanged(DockPanelBase*, DockPanelBase*) override { }
    void attached() override { }
    void setChild(const DockComponentRef&) override { }
    void replaceChild(DockComponent*, const DockComponentRef&) override { }
    bool canDockAt(int) override { return false; }
    bool dockAt(IDragDockSource&, int) override { return false; }
    void show(bool) override { }
};
