/*
 * Splits a rectangle between two child components and keeps the sash between them in step. Changes
 * to the children go through setChildren, which decides the starting sizes and passes them to
 * setSizes; a new rectangle comes in through setRect, which shares out the change in length. Both
 * end in layoutWith, which fits the sizes to the minimums, places children and sash and then lays
 * the children out. Size hints travel the other way, from the children up. The sash reports drags
 * to sashMoved, which turns the position into two sizes. The last function runs these same rules
 * on throwaway components to predict a drop.
 */
#include "trelliq/dock/dock_splitter.h"

#include "vork/stream/archive.h"

#include <algorithm>
#include <cmath>

namespace {

int truncated(double v)
{
    // a proportion taken from integer sizes gives those sizes back
    return static_cast<int>(v + (v >= 0 ? 1e-9 : -1e-9));
}

} // namespace

DockSplitter::DockSplitter() = default;

DockSplitter::~DockSplitter()
{
    // The sash was created with this object as its handler, so it goes while the splitter is still
    // whole.
    sash_.reset();
}

DockAxisLayout& DockSplitter::axisOf(DockComponent* c, int orientation)
{
    return orientation == 1 ? c->layoutRecord().vert : c->layoutRecord().horz;
}

int DockSplitter::sashThickness() const
{
    // Counts as 0 without a sash, so the length arithmetic elsewhere needs no special case.
    return sash_ ? sash_->thickness() : 0;
}

int DockSplitter::axisLength() const
{
    return orientation_ == 1 ? layout_.vert.size : layout_.horz.size;
}

int DockSplitter::axisStart() const
{
    return orientation_ == 1 ? layout_.vert.position : layout_.horz.position;
}

void DockSplitter::children(std::vector<DockComponent*>& out)
{
    out.clear();
    if (first_)
        out.push_back(first_.get());
    if (second_)
        out.push_back(second_.get());
}

int DockSplitter::childIndex(DockComponent* child) const
{
    // Without this test a null argument would match an empty slot and report a valid index.
    if (!child)
        return -1;
    if (first_.get() == child)
        return 0;
    if (second_.get() == child)
        return 1;
    return -1;
}

void DockSplitter::setChildren(const DockComponentRef& first, const DockComponentRef& second, int orientation)
{
    // Read before the members are overwritten: it tells a fresh pairing from a rearrangement of
    // two children already in place, and the priority rule below applies to the former.
    const bool hadBoth = first_ && second_;
    DockComponentRef a = first, b = second; // the arguments may be our own members
    first_ = a;
    second_ = b;
    orientation_ = orientation;
    for (DockComponent* child : { first_.get(), second_.get() }) {
        if (!child)
            continue;
        child->setParent(this);
        child->setOwner(ownerPanel());
        if (child->takesPart())
            child->setVisible(true);
    }
    // A sash window has its orientation fixed at creation, so a changed split direction needs a
    // new one.
    const int wanted = orientation_ == 1 ? 4 : 8;
    if (sash_ && sash_->orientationValue() != wanted)
        sash_.reset();
    DockPanelBase* owner = ownerPanel();
    // A splitter outside a panel gets no sash here; ownerChanged calls this method again once
    // there is an owner.
    if (!sash_ && owner && first_ && second_) {
        sash_ = owner->createSash(this, kSashThickness, wanted);
        if (sash_)
            sash_->enable(owner->canResize());
    }
    int s1 = size1_, s2 = size2_;
    if (first_ && second_) {
        const DockAxisLayout& ax1 = axisOf(first_.get(), orientation_);
        const DockAxisLayout& ax2 = axisOf(second_.get(), orientation_);
        // A child that has no length along the split yet starts from its best size, if it has one.
        if (ax1.size <= 0 && ax1.best >= 0)
            s1 = ax1.best;
        if (ax2.size <= 0 && ax2.best >= 0)
            s2 = ax2.best;
        // On a fresh pairing the child of lower priority gets its best size and the other takes
        // the rest of the old total. With sizes 200 and 200 and a first child of lower priority
        // and best size 120, the result is 120 and 280. Equal priorities leave the sizes as they
        // are.
        if (!hadBoth) {
            const int p1 = first_->layoutRecord().priority;
            const int p2 = second_->layoutRecord().priority;
            // a child without a best size keeps the share it has
            if (p2 < p1 && ax2.best >= 0) {
                s2 = ax2.best;
                s1 = size1_ + size2_ - s2;
            } else if (p1 < p2 && ax1.best >= 0) {
                s1 = ax1.best;
                s2 = size1_ + size2_ - s1;
            }
        }
    }
    // The two sizes need not add up to the real length; setSizes treats them as a ratio.
    setSizes(s1, s2);
    if (owner)
        owner->requestLayout();
}

void DockSplitter::setSizes(int size1, int size2)
{
    size1_ = size1;
    size2_ = size2;
    // both sizes 0 would make the proportion undefined: keep the previous one
    if (size1 + size2 != 0)
        proportion_ = static_cast<double>(size1) / (size1 + size2);
    // The ratio is applied to the length without the sash: sizes 60 and 140 on a length of 104
    // with a sash of 4 give 0.3 of 100, so 30 and 70. The second size is the remainder, so no
    // pixel is lost to rounding.
    const int available = axisLength() - sashThickness();
    size1_ = truncated(available * proportion_);
    size2_ = available - size1_;
    // Mode 2 tells nested splitters that a size was set directly, so they let the child next to
    // the moved edge take the change.
    layoutWith(2);
    if (DockPanelBase* owner = ownerPanel())
        owner->layout();
}

// At most one minimum is enforced per call, the first child's being tested first. With 50
// available and both minimums 30, sizes 10 and 40 become 30 and 20, while 35 and 15 become 20 and
// 30. A negative minimum means there is none.
void DockSplitter::fit(int& size1, int& size2, int available, int full, int m1, int m2, bool bothTakePart)
{
    size1 = std::max(size1, 0);
    size2 = std::max(size2, 0);
    if (bothTakePart) {
        if (m1 >= 0 && size1 < m1) {
            size1 = m1;
            size2 = available - size1;
        } else if (m2 >= 0 && size2 < m2) {
            size2 = m2;
            size1 = available - size2;
        }
    }
    // Giving one child its minimum can push the other below zero when space is short, so both are
    // clamped again.
    size1 = std::max(size1, 0);
    size2 = std::max(size2, 0);
    if (size2 > available) {
        size1 = 0;
        size2 = available;
    } else if (size1 > full) {
        size2 = 0;
        size1 = available;
    }
}

// Changes the sizes but not the proportion, so a share squeezed by a minimum can come back when
// the splitter grows.
void DockSplitter::fitSizes(int available, int full)
{
    const bool both = first_ && second_ && first_->takesPart() && second_->takesPart();
    const int m1 = first_ ? axisOf(first_.get(), orientation_).min : 0;
    const int m2 = second_ ? axisOf(second_.get(), orientation_).min : 0;
    fit(size1_, size2_, available, full, m1, m2, both);
}

void DockSplitter::layoutWith(int flags)
{
    // A lone child is kept in the first slot; replaceChild relies on this when it empties that
    // slot.
    if (!first_ && second_) {
        first_ = second_;
        second_ = DockComponentRef();
    }
    if (!second_)
        sash_.reset();
    const int x = layout_.horz.position, y = layout_.vert.position;
    const int w = layout_.horz.size, h = layout_.vert.size;
    // A zero-sized splitter leaves the children's rectangles alone, but the slot and sash clean-up
    // above has already been done.
    if (!first_ || w == 0 || h == 0)
        return;
    const bool part1 = first_ && first_->takesPart();
    const bool part2 = second_ && second_->takesPart();
    // With one child taking part it gets the whole rectangle. The sash is hidden rather than
    // destroyed, since the other child still occupies its slot and may return.
    if (part1 != part2) {
        DockComponent* only = part1 ? first_.get() : second_.get();
        only->setRect(x, y, w, h, flags);
        if (sash_)
            sash_->show(false);
        only->layout();
        return;
    }
    if (!part1) {
        if (sash_)
            sash_->show(false);
        return;
    }
    const int t = sashThickness();
    const int full = orientation_ == 1 ? h : w;
    // Sizes are fitted before anything is placed, because the sash and the second child are
    // positioned from the first size: at x 0 with sizes 50 and 150 and a sash of 4, the sash sits
    // at 50 and the second child at 54.
    fitSizes(full - t, full);
    if (orientation_ == 1) {
        first_->setRect(x, y, w, size1_, flags);
        second_->setRect(x, y + size1_ + t, w, size2_, flags);
        if (sash_) {
            sash_->place({ x, y + size1_, w, t });
            sash_->show(true);
        }
    } else {
        first_->setRect(x, y, size1_, h, flags);
        second_->setRect(x + size1_ + t, y, size2_, h, flags);
        if (sash_) {
            sash_->place({ x + size1_, y, t, h });
            sash_->show(true);
        }
    }
    // Local references keep both children alive even if a layout call changes the members.
    DockComponentRef keep1 = first_, keep2 = second_;
    keep1->layout();
    if (keep2)
        keep2->layout();
}

void DockSplitter::setRect(int x, int y, int width, int height, int mode)
{
    const DockLayout& l = layout_;
    // An unchanged rectangle still needs a layout pass, as the children or their sizes may have
    // changed.
    if (l.horz.position == x && l.vert.position == y && l.horz.size == width && l.vert.size == height) {
        layoutWith(mode);
        return;
    }
    // Old start and length are taken before the base class call, since the change in length is
    // computed from them.
    const int oldStart = axisStart();
    const int oldLength = axisLength();
    const int newStart = orientation_ == 1 ? y : x;
    const int newLength = orientation_ == 1 ? height : width;
    if (!(oldStart == newStart && oldLength == newLength) && first_ && second_) {
        const int delta = newLength - oldLength;
        const int available = newLength - sashThickness();
        // In mode 2 the child at the edge that moved absorbs the change. If the start goes from
        // 104 to 124 and the length from 200 to 180, sizes 60 and 136 beside a sash of 4 become 40
        // and 136; with an unmoved start the second child would shrink instead.
        if (mode == 2) {
            if (newStart != oldStart) {
                size1_ += delta;
                size2_ = available - size1_;
            } else {
                size2_ += delta;
                size1_ = available - size2_;
            }
        } else {
            // Otherwise equal priorities share by proportion, and with unequal ones the child of
            // higher priority takes the whole change while the other keeps its size.
            const int p1 = first_->layoutRecord().priority;
            const int p2 = second_->layoutRecord().priority;
            if (p1 == p2) {
                size1_ = truncated(available * proportion_);
                size2_ = available - size1_;
            } else if (p1 > p2) {
                size1_ += delta;
                size2_ = available - size1_;
            } else {
                size2_ += delta;
                size1_ = available - size2_;
            }
        }
        if (size1_ + size2_ != 0)
            proportion_ = static_cast<double>(size1_) / (size1_ + size2_);
    }
    DockComponent::setRect(x, y, width, height, mode);
    layoutWith(mode);
}

void DockSplitter::updateSizeHints()
{
    // Children go first, because their records and states are read below.
    if (first_)
        first_->updateSizeHints();
    if (second_)
        second_->updateSizeHints();
    const bool part1 = first_ && first_->takesPart();
    const bool part2 = second_ && second_->takesPart();
    // The splitter follows its children: it hides when neither takes part and reappears when one
    // does.
    if (state() == DockStateHidden) {
        if (part1 || part2)
            setVisible(true);
    } else if (!part1 && !part2) {
        setState(DockStateHidden);
    }
    for (DockAxisLayout* ax : { &layout_.horz, &layout_.vert }) {
        ax->min = 0;
        ax->max = 0;
        ax->best = 0;
    }
    layout_.priority = 0;
    if (part1) {
        const DockLayout& c = first_->layoutRecord();
        layout_.priority = std::max(layout_.priority, c.priority);
        layout_.horz.min = c.horz.min;
        layout_.horz.max = c.horz.max;
        layout_.horz.best = c.horz.best;
        layout_.vert.min = c.vert.min;
        layout_.vert.max = c.vert.max;
        layout_.vert.best = c.vert.best;
    }
    // Negative values mean unset and are raised to 0 before adding; otherwise a first minimum of
    // -1 would take a pixel off the sum.
    for (DockAxisLayout* ax : { &layout_.horz, &layout_.vert }) {
        ax->min = std::max(ax->min, 0);
        ax->best = std::max(ax->best, 0);
    }
    // Along the split the minimums add up with the sash, across it the larger one counts: minimum
    // widths 50 and 80 beside a sash of 4 need 134 side by side, but 80 when stacked.
    DockAxisLayout& along = orientation_ == 1 ? layout_.vert : layout_.horz;
    DockAxisLayout& across = orientation_ == 1 ? layout_.horz : layout_.vert;
    if (sash_ && sash_->isShown()) {
        along.min += sash_->thickness();
        if (along.max >= 0)
            along.max += sash_->thickness();
    }
    if (part2) {
        const DockLayout& c = second_->layoutRecord();
        layout_.priority = std::max(layout_.priority, c.priority);
        const DockAxisLayout& cAlong = orientation_ == 1 ? c.vert : c.horz;
        const DockAxisLayout& cAcross = orientation_ == 1 ? c.horz : c.vert;
        if (cAlong.min >= 0)
            along.min += cAlong.min;
        if (cAlong.best >= 0)
            along.best += cAlong.best;
        if (cAcross.min >= 0)
            across.min = std::max(across.min, cAcross.min);
        if (cAcross.best >= 0)
            across.best = std::max(across.best, cAcross.best);
    }
}

void DockSplitter::ownerChanged(DockPanelBase* oldOwner, DockPanelBase* newOwner)
{
    if (sash_) {
        if (newOwner)
            sash_->reparent(newOwner);
        else
            sash_.reset();
    }
    if (first_)
        first_->setOwner(newOwner);
    if (second_)
        second_->setOwner(newOwner);
    // While there was no owner no sash could be created, so the children are set again to make one
    // and recompute the sizes.
    if (!oldOwner && newOwner)
        setChildren(first_, second_, orientation_);
    updateAppearance();
}

void DockSplitter::updateAppearance()
{
    DockPanelBase* owner = ownerPanel();
    if (sash_)
        sash_->enable(owner && owner->canResize());
    // Recursion covers nested splitters, the components here that have sashes of their own.
    for (DockComponent* c : { first_.get(), second_.get() })
        if (auto* s = dynamic_cast<DockSplitter*>(c))
            s->updateAppearance();
}

void DockSplitter::setChild(const DockComponentRef& child)
{
    // The splitter takes over the state of its single child, so wrapping a component does not
    // change how the branch appears.
    if (child)
        setState(child->state());
    second_ = DockComponentRef();
    setChildren(child, DockComponentRef(), 2);
}

void DockSplitter::replaceChild(DockComponent* oldChild, const DockComponentRef& newChild)
{
    if (!oldChild)
        return;
    if (first_.get() == oldChild)
        first_ = newChild;
    else if (second_.get() == oldChild)
        second_ = newChild;
    else
        return;
    // Both slots are already updated, so with two children the priority rule is skipped and the
    // newcomer inherits the old share, unless it has no length yet but has a best size. A null
    // replacement empties the slot.
    setChildren(first_, second_, orientation_);
}

bool DockSplitter::dockAt(IDragDockSource& source, int position)
{
    DockPanelBase* main = rootPanel();
    return main && main->dropOn(source, this, position);
}

void DockSplitter::stateChanged(int newState, int)
{
    if (sash_)
        sash_->show(newState != DockStateHidden && newState != DockStateAutoHide);
}

void DockSplitter::refreshState()
{
    // References to itself and to both children keep them alive through the walk, even if a
    // refresh rearranges the tree.
    DockComponentRef keep(this);
    DockComponentRef a = first_, b = second_;
    if (a)
        a->refreshState();
    if (b)
        b->refreshState();
}

void DockSplitter::collapseChildren()
{
    DockComponentRef keep(this);
    if (auto* s = dynamic_cast<DockSplitter*>(first_.get()))
        s->collapse();
    if (auto* s = dynamic_cast<DockSplitter*>(second_.get()))
        s->collapse();
}

void DockSplitter::collapse()
{
    // The parent may drop its last reference in replaceChild, so this one keeps the object alive
    // until the method returns.
    DockComponentRef keep(this);
    // Must precede the test below, since a collapsing child can empty one of our slots. In a
    // splitter holding A and an empty splitter, the inner one is removed first, and then the outer
    // one is replaced by A.
    collapseChildren();
    if (first_ && second_)
        return;
    DockComponentRef only = first_ ? first_ : second_;
    DockComponent* p = parent();
    if (!p)
        return;
    // The child is released and the sash destroyed before the parent takes the child, so two
    // splitters do not hold it at once.
    if (only) {
        first_ = DockComponentRef();
        second_ = DockComponentRef();
        sash_.reset();
    }
    p->replaceChild(this, only);
}

void DockSplitter::show(bool visible)
{
    for (DockComponent* c : { second_.get(), first_.get() })
        if (c && c->takesPart())
            c->setVisible(visible);
    if (sash_)
        sash_->show(visible);
}

// Returns a hit from a child, not the splitter itself. Excluding a component cuts off its whole
// branch, and children that take no part are skipped because their rectangles may be out of date.
DockComponent* DockSplitter::hitTest(int x, int y, DockComponent* excluded)
{
    if (this == excluded || !contains(x, y))
        return nullptr;
    if (first_ && first_->takesPart())
        if (DockComponent* hit = first_->hitTest(x, y, excluded))
            return hit;
    if (second_ && second_->takesPart())
        return second_->hitTest(x, y, excluded);
    return nullptr;
}

bool DockSplitter::revealWindow(wxWindow* window)
{
    return (first_ && first_->revealWindow(window)) || (second_ && second_->revealWindow(window));
}

DockComponent* DockSplitter::findPanel(wxWindow* window)
{
    DockComponent* found = first_ ? first_->findPanel(window) : nullptr;
    if (!found && second_)
        found = second_->findPanel(window);
    return found;
}

DockComponent* DockSplitter::holdsTab(DockedWindowInfo* tab)
{
    DockComponent* found = first_ ? first_->holdsTab(tab) : nullptr;
    if (!found && second_)
        found = second_->holdsTab(tab);
    return found;
}

bool DockSplitter::insertChild(const DockComponentRef& component, int position)
{
    if (first_ && second_)
        return false;
    // An empty splitter accepts the component at any position, as there is nothing to place it
    // against.
    if (!first_ && !second_) {
        setChild(component);
        return true;
    }
    if (position < 1 || position > 4)
        return false;
    if (!first_) {
        first_ = second_;
        second_ = DockComponentRef();
    }
    // halved along the axis of the new split, not the one the splitter had
    const bool vertical = position == DockTop || position == DockBottom;
    const int length = vertical ? layout_.vert.size : layout_.horz.size;
    // An odd length gives the extra pixel to the second size: 101 becomes 50 and 51. These are
    // starting values that setChildren may replace by best sizes.
    size1_ = length / 2;
    size2_ = length - size1_;
    // Kept in a local reference because setChildren reassigns the slot it comes from.
    DockComponentRef existing = first_;
    switch (position) {
    case DockTop: setChildren(component, existing, 1); break;
    case DockLeft: setChildren(component, existing, 2); break;
    case DockRight: setChildren(existing, component, 2); break;
    default: setChildren(existing, component, 1); break;
    }
    return true;
}

void DockSplitter::clampSashPosition(int& x, int& y)
{
    // Just the coordinate along the split is limited; the other passes through unchanged. With
    // start 100, length 204, a sash of 4 and minimums 30 and 50, the position stays within 130 to
    // 250.
    int& pos = orientation_ == 1 ? y : x;
    const int s = axisStart();
    const int full = axisLength();
    const int m1 = first_ ? std::max(axisOf(first_.get(), orientation_).min, 0) : 0;
    const int m2 = second_ ? std::max(axisOf(second_.get(), orientation_).min, 0) : 0;
    if (pos <= s + m1)
        pos = s + m1;
    else
        pos = std::min(pos, s + full - m2 - sashThickness());
}

void DockSplitter::sashMoved(int x, int y)
{
    clampSashPosition(x, y);
    const int pos = orientation_ == 1 ? y : x;
    // The sash position is the end of the first child: position 150 with start 100, length 204 and
    // a sash of 4 gives sizes 50 and 150.
    const int size1 = pos - axisStart();
    const int size2 = axisLength() - sashThickness() - size1;
    setSizes(size1, size2);
}

// Reading and writing share one order: layout, split, proportion, sizes, first child, second
// child. Changing it on one side would break stored layouts.
void DockSplitter::serialize(vork::Archive& archive)
{
    serializeLayout(archive);
    vork::String split = dockOrientationNames().name(orientation_);
    if (archive.exchangeElement(L"split", split) && archive.isLoading())
        orientation_ = dockOrientationNames().value(split);
    archive.exchangeElement(L"proportion", proportion_);
    archive.exchangeElement(L"size1", size1_);
    archive.exchangeElement(L"size2", size2_);
    if (!archive.isLoading()) {
        serializeComponent(archive, first_, this, ownerPanel());
        serializeComponent(archive, second_, this, ownerPanel());
        return;
    }
    first_ = DockComponentRef();
    second_ = DockComponentRef();
    // The loaded sizes are put aside while the children are read with this splitter as parent, and
    // restored before setChildren uses them.
    const int s1 = size1_, s2 = size2_;
    serializeComponent(archive, first_, this, ownerPanel());
    serializeComponent(archive, second_, this, ownerPanel());
    for (DockComponent* c : { first_.get(), second_.get() })
        if (c && c->state() != DockStateDocked)
            c->show(false);
    size1_ = s1;
    size2_ = s2;
    // Both slots are filled by now, so the priority rule does not override the stored sizes. The
    // proportion is derived from them again; the loaded one counts when they add up to 0.
    setChildren(first_, second_, orientation_);
}

void DockSplitter::afterRead(vork::Archive& archive)
{
    DockComponentRef a = first_, b = second_;
    if (a)
        a->afterRead(archive);
    if (b)
        b->afterRead(archive);
}

DockRect dockHintRect(const DockLayout& dragged, const DockComponent& target, int position)
{
    const DockLayout& t = target.layoutRecord();
    const DockRect own { t.horz.position, t.vert.position, t.horz.size, t.vert.size };
    if (position < DockTop || position > DockBottom)
        return own;
    DockComponentRef newcomer(new DummyHudDockComponent());
    newcomer->layoutRecord() = dragged;
    DockComponentRef copy(new DummyHudDockComponent());
    copy->layoutRecord() = t;
    DockComponentRef holder(new DockSplitter());
    auto* splitter = static_cast<DockSplitter*>(holder.get());
    // The rectangle must be set before insertChild, which halves the splitter's current length.
    splitter->setRect(own.x, own.y, own.width, own.height, 0);
    splitter->setChild(copy);
    splitter->insertChild(newcomer, position);
    splitter->layout();
    const DockLayout& n = newcomer->layoutRecord();
    return { n.horz.position, n.vert.position, n.horz.size, n.vert.size };
}
