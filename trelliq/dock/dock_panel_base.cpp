/*
 * Keeps one tree of docked components per panel and carries out the changes to it. A drop on a
 * panel goes from dockAt() to the host's dropOn(), which takes the component out of its old place,
 * joins it to its neighbour in a new splitter and lets refreshState() collapse what is left over.
 * New roots pass through setChild(), which ties the component to the panel, lays out and reports
 * the change up the host chain. That chain ends at a panel without a host or one that is its own,
 * and permissions are asked along it too.
 */
#include "trelliq/dock/dock_panel_base.h"

#include "trelliq/dock/dock_document.h"
#include "trelliq/dock/dock_splitter.h"

#include "vork/stream/archive.h"

namespace {

/// A drag source for one component (dockComponent).
class SingleComponentSource : public IDragDockSource
{
public:
    explicit SingleComponentSource(const DockComponentRef& component) : component_(component) { }
    void components(DockPanelBase*, bool, std::vector<DockComponentRef>& out) override
    {
        // An empty reference leaves the list empty, and dropOn() then returns false before it
        // touches the tree.
        if (component_)
            out.push_back(component_);
    }
    void layoutRecord(DockLayout& out) override { out = component_ ? component_->layoutRecord() : DockLayout(); }

private:
    DockComponentRef component_;
};

} // namespace

DockPanelBase::DockPanelBase() = default;

DockPanelBase::~DockPanelBase()
{
    // Does not go through setChild(): that would lay out, and the derived panel is already
    // destroyed at this point.
    root_ = DockComponentRef();
}

DockPanelBase* DockPanelBase::mainPanel()
{
    DockPanelBase* p = this;
    // The second test stops at a panel that hosts itself, which would otherwise loop forever.
    while (p->host_ && p->host_ != p)
        p = p->host_;
    return p;
}

DockPanelBase* DockPanelBase::layoutChanged()
{
    if (host_ && host_ != this)
        return host_->layoutChanged();
    return this;
}

void DockPanelBase::children(std::vector<DockComponent*>& out)
{
    out.clear();
    if (root_)
        out.push_back(root_.get());
}

void DockPanelBase::serialize(vork::Archive& archive)
{
    serializeLayout(archive);
    if (!archive.isLoading()) {
        serializeComponent(archive, root_, this, this);
    } else {
        // Reads into a local reference, so the present tree stays in place until the new one is
        // complete; setChild() then gives it owner, parent and a layout.
        DockComponentRef read;
        serializeComponent(archive, read, this, this);
        setChild(read);
    }
    if (mainPanel() == this) {
        // the program has no further dock panels: "panels" is written empty and read without effect
        archive.beginGroup(L"panels");
        archive.endGroup();
    }
}

void DockPanelBase::afterRead(vork::Archive& archive)
{
    // The local reference keeps the component alive even if the call replaces root_. The same
    // pattern is used wherever the whole tree is told something.
    if (DockComponentRef r = root_)
        r->afterRead(archive);
}

void DockPanelBase::attached()
{
    if (DockComponentRef r = root_)
        r->attached();
}

void DockPanelBase::layout()
{
    // A request made while layouts are off is only remembered. Three calls in that time cost a
    // single layout once setLayoutEnabled(true) runs.
    if (!layoutEnabled_) {
        layoutPending_ = true;
        return;
    }
    layoutWindows();
    if (root_) {
        const DockLayout& r = root_->layoutRecord();
        layout_ = r;
    }
    layoutPending_ = false;
}

void DockPanelBase::setChild(const DockComponentRef& child)
{
    // The argument may refer to a reference held inside the old tree, which the assignment can
    // release, so a copy is taken first. Owner and parent are set before attached(), so the
    // component can rely on both there.
    DockComponentRef keep = child;
    root_ = keep;
    if (keep) {
        keep->setOwner(this);
        keep->setParent(this);
        keep->attached();
    }
    layout();
    layoutChanged();
}

void DockPanelBase::replaceChild(DockComponent*, const DockComponentRef& newChild)
{
    // A panel has one child, so which one is replaced need not be checked. An empty reference
    // takes the root out.
    setChild(newChild);
}

bool DockPanelBase::dockAt(IDragDockSource& source, int position)
{
    return host_ && host_->dropOn(source, this, position);
}

void DockPanelBase::refreshState()
{
    if (DockComponentRef r = root_) {
        r->refreshState();
        // a root splitter with one child is the form a centre drop makes: only its branches
        // collapse, and an empty root goes
        if (auto* s = dynamic_cast<DockSplitter*>(root_.get())) {
            s->collapseChildren();
            // A root splitter holding a single document stays as it is; one holding just another
            // splitter is replaced by that inner one, which saves a level. A splitter with only a
            // second child is left alone.
            DockComponent* only = s->second() ? nullptr : s->first();
            if (!s->first() && !s->second())
                setChild(DockComponentRef());
            else if (dynamic_cast<DockSplitter*>(only))
                setChild(DockComponentRef(only));
        }
    }
}

void DockPanelBase::show(bool visible)
{
    if (DockComponentRef r = root_)
        r->setVisible(visible);
}

DockComponent* DockPanelBase::findPanel(wxWindow* window)
{
    return root_ ? root_->findPanel(window) : nullptr;
}

DockComponent* DockPanelBase::holdsTab(DockedWindowInfo* tab)
{
    return root_ ? root_->holdsTab(tab) : nullptr;
}

DockComponent* DockPanelBase::hitTest(int x, int y, DockComponent* excluded)
{
    // Leaving out the root leaves out everything below it, so there is nothing to hit.
    if (!root_ || excluded == root_.get())
        return nullptr;
    return root_->hitTest(x, y, excluded);
}

bool DockPanelBase::revealWindow(wxWindow* window)
{
    return root_ && root_->revealWindow(window);
}

void DockPanelBase::clear()
{
    setChild(DockComponentRef());
    layout();
}

void DockPanelBase::setLayoutEnabled(bool enabled)
{
    layoutEnabled_ = enabled;
    if (enabled && layoutPending_)
        layout();
}

bool DockPanelBase::canDrag() const
{
    // A switch turned off anywhere up the chain wins: a panel that allows dragging still refuses
    // if its host does. The test for host_ == this keeps a self-hosted panel from asking itself
    // without end. The three checks below work alike.
    return dragEnabled_ && (!host_ || host_ == this || host_->canDrag());
}

bool DockPanelBase::canResize() const
{
    return resizeEnabled_ && (!host_ || host_ == this || host_->canResize());
}

bool DockPanelBase::canClose() const
{
    return closeEnabled_ && (!host_ || host_ == this || host_->canClose());
}

bool DockPanelBase::canAutoHide() const
{
    return autoHideEnabled_ && (!host_ || host_ == this || host_->canAutoHide());
}

bool DockPanelBase::dockComponent(const DockComponentRef& component, int position, DockComponent* target)
{
    if (!target)
        target = this;
    SingleComponentSource source(component);
    return target->dockAt(source, position);
}

bool DockPanelBase::dropOn(IDragDockSource& source, DockComponent* target, int position)
{
    struct Frozen
    {
        // Being tied to scope, the thaw happens on each of the early returns as well.
        DockPanelBase& panel;
        explicit Frozen(DockPanelBase& p) : panel(p) { panel.freezeWindows(); }
        ~Frozen() { panel.thawWindows(); }
    } frozen(*this);

    auto* targetPanel = dynamic_cast<DockPanelBase*>(target);
    // The centre is accepted only for this panel itself or no target; other positions must lie
    // from DockTop to DockBottom. A refusal still refreshes the state.
    if (position == DockCentre) {
        if (target && target != this) {
            refreshState();
            return false;
        }
    } else if (position < DockTop || position > DockBottom) {
        refreshState();
        return false;
    }
    DockPanelBase* ownerOfTarget = position == DockCentre || !target
        ? this
        : (targetPanel ? targetPanel : target->ownerPanel());
    std::vector<DockComponentRef> dragged;
    source.components(ownerOfTarget, false, dragged);
    if (dragged.empty() || !dragged.front())
        return false;
    DockComponentRef component = dragged.front();

    DockComponentRef anchor;
    DockComponent* parent = nullptr;
    bool keepState = false;
    if (position != DockCentre) {
        if (target && !targetPanel) {
            anchor = DockComponentRef(target);
            parent = target->parent();
            // Beside an ordinary component the newcomer takes over that neighbour's state; beside
            // a document or at a panel's edge it becomes docked.
            keepState = dynamic_cast<DockDocument*>(target) == nullptr;
        } else {
            DockPanelBase* panel = targetPanel ? targetPanel : this;
            anchor = DockComponentRef(panel->root());
            parent = panel;
        }
        // A component cannot be docked beside itself: taking it out below would remove the very
        // anchor it is to be placed at.
        if (anchor.get() == component.get()) {
            refreshState();
            return false;
        }
    }
    // Taken out before it is put in again, so it never has two places in the tree. The component
    // reference keeps it alive in between.
    if (DockComponent* oldParent = component->parent())
        oldParent->replaceChild(component.get(), DockComponentRef());
    DockComponentRef splitter(new DockSplitter());

    if (position == DockCentre || !anchor) {
        setChild(splitter);
        splitter->setChild(component);
        component->setState(DockStateDocked);
        component->activate();
        layout();
    } else {
        // The splitter takes the anchor's rectangle and then its place in the parent. An anchor of
        // 400 by 300 at (10, 20) gives a splitter of just that size and position, which both
        // components then share. The parent was noted earlier, because setChild() on the splitter
        // may give the anchor a new one.
        const DockLayout& a = anchor->layoutRecord();
        splitter->setRect(a.horz.position, a.vert.position, a.horz.size, a.vert.size, 0);
        splitter->setChild(anchor);
        if (parent)
            parent->replaceChild(anchor.get(), splitter);
        static_cast<DockSplitter*>(splitter.get())->insertChild(component, position);
        component->setState(keepState ? anchor->state() : DockStateDocked);
        component->activate();
        if (DockPanelBase* owner = anchor->ownerPanel())
            owner->layout();
    }
    // Runs after the insertion, to collapse splitters that removing the component left with a
    // single child or none.
    refreshState();
    return true;
}

void DockComponent::registerCoreClasses()
{
    // The names are fixed text and not taken from typeid, whose spelling differs between
    // toolchains.
    registerComponentClass(typeid(DockSplitter), "DockSplitter", [] { return new DockSplitter(); });
    registerComponentClass(typeid(DockDocument), "DockDocument", [] { return new DockDocument(); });
}
