// The tab records of docked windows: what a tab shows (a target, normally one panel window), its
// title, icon, attributes and preferred size; the ordered tab list with its active entry; and their
// exchange with the workspace layout.
#pragma once

#include "trelliq/dock/dock_component.h"

#include "vork/signals/refcount.h"
#include "vork/signals/signal.h"

#include <functional>
#include <memory>
#include <vector>

namespace vork::gui::wx {
class IconSource;
}

struct DockSize
{
    int width = -1;
    int height = -1;
    friend bool operator==(const DockSize&, const DockSize&) = default;
};

enum : unsigned { DockedWindowAttributesNone = 0, DockedWindowNonDestructiveClose = 1 };

/// What a tab controls; the window kind wraps one panel window and never owns it.
class DockedWindowTarget : public vork::RCObject
{
public:
    virtual void detach() { }
    virtual bool sameTarget(const DockedWindowTarget& other) const = 0;
    virtual void setFocus() = 0;
    virtual wxWindow* window() const = 0;
    virtual void show(bool visible) = 0;
    virtual DockSize minSize() const = 0;
    virtual DockSize maxSize() const = 0;
    virtual DockRect rect() const = 0;
    virtual void setRect(const DockRect& rect) = 0;
    virtual void serialize(vork::Archive& archive) = 0;
    /// Moves the window into another parent window.
    virtual void reparent(wxWindow* /*parent*/) { }
    /// Gives the window back to the parent it had when the target was made (when that still lives).
    virtual void restoreParent() { }
};

using DockedWindowTargetRef = vork::RCPtr<DockedWindowTarget>;

/// A tab icon: a name in the icon library, the file it came from, or an image.
struct DockIcon
{
    std::shared_ptr<vork::gui::wx::IconSource> source;
    vork::String name;
    vork::String path;
    bool isNull() const { return !source && name.empty() && path.empty(); }
};

class DockedWindowInfo : public vork::RCObject
{
public:
    DockedWindowInfo();
    /// A target is made for the window by the window exchange hook's factory (none headless).
    DockedWindowInfo(DockedWindowTargetRef target, const vork::String& title, const DockIcon& icon = {},
        unsigned attributes = 0, DockSize bestSize = {});
    ~DockedWindowInfo() override;

    DockedWindowTargetRef target;
    vork::String title;
    DockIcon icon;
    unsigned attributes = 0;
    bool hidden = false;
    DockSize bestSize;

    wxWindow* window() const { return target ? target->window() : nullptr; }
    bool isNonDestructiveClose() const { return (attributes & DockedWindowNonDestructiveClose) != 0; }
    void show(bool visible);
    DockSize minSize() const;
    DockSize maxSize() const;
    /// Sets the target's rectangle; true when that changed it.
    bool setRectChanged(const DockRect& rect);
    /// The layout record of this window alone (when dragged out).
    DockLayout constraints() const;
    void serialize(vork::Archive& archive);
    /// Moves the info to the front of the program's most-recently-used order.
    void touch();
    static DockedWindowInfo* mostRecent();

private:
    DockedWindowInfo* mruPrev_ = nullptr;
    DockedWindowInfo* mruNext_ = nullptr;
};

using DockedWindowInfoRef = vork::RCPtr<DockedWindowInfo>;

/// Exchanges a tab's target: writing names the window's class (group "window"), reading makes the
/// target or leaves it empty. Installed by the window side; without one, nothing is exchanged.
using DockTargetExchange = std::function<void(vork::Archive&, DockedWindowTargetRef&)>;
void setDockTargetExchange(DockTargetExchange exchange);
/// Runs the installed target exchange (nothing without one).
void exchangeDockTarget(vork::Archive& archive, DockedWindowTargetRef& target);
/// Exchanges a tab icon (group "icon"); without one only the name is kept.
using DockIconExchange = std::function<void(vork::Archive&, DockIcon&)>;
void setDockIconExchange(DockIconExchange exchange);

class DockedWindowInfoList
{
public:
    DockedWindowInfoList();
    ~DockedWindowInfoList();

    const std::vector<DockedWindowInfoRef>& infos() const { return infos_; }
    DockedWindowInfo* active() const { return active_.get(); }
    /// (new, old)
    vork::Signal<DockedWindowInfo*, DockedWindowInfo*>& activeChanged() { return *activeChanged_; }

    void add(const DockedWindowInfoRef& info);
    void remove(DockedWindowInfo* info);
    void hide(DockedWindowInfo* info);
    void setActive(DockedWindowInfo* info);
    bool setActiveIfPresent(DockedWindowInfo* info);
    bool activateWindow(wxWindow* window);
    void mergeInto(DockedWindowInfoList& other);
    bool contains(const DockedWindowInfo* info) const;
    int visibleCount() const;
    bool hasNoVisible() const { return visibleCount() == 0; }
    bool empty() const { return infos_.empty(); }
    DockSize minimumSize() const;
    DockSize maximumSize() const;
    DockSize bestSize() const;
    void fillConstraints(DockLayout& record) const;
    void serialize(vork::Archive& archive);
    /// Empties the list without signals (the caller takes the infos over).
    std::vector<DockedWindowInfoRef> takeAll();

private:
    DockedWindowInfo* neighbour(DockedWindowInfo* info) const;

    std::vector<DockedWindowInfoRef> infos_;
    DockedWindowInfoRef active_;
    std::shared_ptr<vork::Signal<DockedWindowInfo*, DockedWindowInfo*>> activeChanged_;
};
