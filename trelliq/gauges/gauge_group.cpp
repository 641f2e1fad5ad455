// Gauge groups and the root group.
#include "trelliq/gauges/gauge_group.h"

#include <algorithm>
#include <stdexcept>

#include "trelliq/display/display_model.h"
#include "trelliq/gauges/gauge_copy_data.h"
#include "trelliq/gauges/gauge_model.h"
#include "trelliq/gauges/gauge_renderer.h"
#include "trelliq/gauges/gauge_selection.h"
#include "trelliq/setup/setup.h"
#include "vork/base/format.h"

namespace {

// Where the gauge's item stands in the page's list (0 without an item).
std::uint16_t storedPosition(const Gauge& gauge)
{
    return gauge.item() ? static_cast<std::uint16_t>(gauge.item()->index()) : std::uint16_t(0);
}

} // namespace

GaugeGroup::GaugeGroup(GaugeModel& model, SetupItemPtr item)
    : Gauge(model, std::move(item), 0)
    , ownProperties_(&model.setup())
{
    nameEditable = true;
    propertiesChanged_ = properties().changed.connect(
        static_cast<const vork::GuardedObject*>(this), [this] { this->model().markGaugeChanged(this, GaugeModel::ChangedProperties); });
}

GaugeGroup::~GaugeGroup()
{
    // Disconnected first, so that no property change can call back into the group while it is
    // being taken apart.
    propertiesChanged_.disconnect();
    // Members are shared and may outlive the group, so each one that still names this group as its
    // parent is detached. A member that meanwhile belongs to another group keeps that parent.
    for (const std::shared_ptr<Gauge>& member : members_)
        if (member->parent_.get() == this) {
            member->parent_.reset();
            member->detached_ = true;
        }
}

void GaugeGroup::buildProperties(MultiProperties& properties)
{
    // The combined list draws on ownProperties_ and the members of this very group, so only the
    // group's own properties object may be filled.
    if (&properties != &this->properties())
        throw std::logic_error("Group: Unexpected properities reference");
    rebuildOwnProperties();
    std::vector<Gauge*> gauges;
    for (const std::shared_ptr<Gauge>& member : members_)
        gauges.push_back(member.get());
    properties.combine(ownProperties_, gauges);
}

void GaugeGroup::rebuildOwnProperties()
{
    // Cleared first so that a rebuild does not add the entries twice. The qualified call is
    // needed: the group's override would call this method again without end.
    ownProperties_.clear();
    Gauge::buildProperties(ownProperties_);
}

vork::String GaugeGroup::icon(const vork::String& suffix) const
{
    return vork::String("gauge-group") + suffix + ".png";
}

void GaugeGroup::draw(GaugeRenderer& renderer)
{
    // The whole group is skipped by its own bounding rectangle, so that rectangle must enclose the
    // members; updateLayout() computes it.
    if (!boundingRect().intersects(renderer.clipRect))
        return;
    // Iterates over a copy that also holds the members alive, so a change to members_ during
    // drawing cannot break the loop. The origin is set anew for every member because a nested
    // group overwrites it.
    for (const std::shared_ptr<Gauge>& member : std::vector<std::shared_ptr<Gauge>>(members_)) {
        renderer.origin = member->topLeft();
        renderer.reserved(renderer.origin);
        member->draw(renderer);
    }
}

void GaugeGroup::drawOverlay(GaugeRenderer& renderer)
{
    if (!boundingRect().intersects(renderer.clipRect))
        return;
    for (const std::shared_ptr<Gauge>& member : std::vector<std::shared_ptr<Gauge>>(members_)) {
        renderer.origin = member->topLeft();
        renderer.reserved(renderer.origin);
        member->drawOverlay(renderer);
    }
}

bool GaugeGroup::isAnimated() const
{
    return std::any_of(members_.begin(), members_.end(), [](const auto& m) { return m->isAnimated(); });
}

Gauge* GaugeGroup::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    return members_[static_cast<std::size_t>(index)].get();
}

std::uint16_t GaugeGroup::depthOrderNext() const
{
    // The answer comes from the last member, and a nested group passes the question on to its own
    // last member. An empty group in that place therefore throws as well.
    if (members_.empty())
        throw vork::Exception(vork::translate("GaugeGroup::depthOrderNext: group does not have any children"));
    return members_.back()->depthOrderNext();
}

void GaugeGroup::copyTo(GaugeCopyData& data)
{
    data.beginGroup();
    // The group opened in the copy data is closed on failure too, and the exception then goes on
    // to the caller.
    try {
        Gauge::copyTo(data);
        for (const std::shared_ptr<Gauge>& member : members_)
            member->copyTo(data);
    } catch (...) {
        data.endGroup();
        throw;
    }
    data.endGroup();
}

void GaugeGroup::createAt(const GaugeRect& rect)
{
    // The work runs inside insertBracket(). The identity is read from the item before add(), so a
    // group without an item or with a nil UUID throws before it is placed.
    insertBracket(false, [this, &rect] {
        name_ = vork::translate("Group");
        uuid_ = item() ? readItemUuid(*item()) : vork::Uuid();
        if (uuid_.isNil())
            throw vork::InternalException("Invalid Group UUID");
        add(rect);
        notifyChanged();
    });
}

void GaugeGroup::updateLayout()
{
    // An empty group keeps its last geometry. Otherwise the union of the member rectangles is
    // taken: (10,10) sized 20x20 and (40,5) sized 10x10 give (10,5) sized 40x25. It starts from an
    // empty rectangle, which united() ignores.
    if (members_.empty())
        return;
    GaugeRect bounds;
    for (const std::shared_ptr<Gauge>& member : members_)
        bounds = bounds.united(member->boundingRect());
    // Position and size are stored, and the parent is told, only when setGeometry() returns true.
    if (setGeometry(bounds)) {
        storePosition();
        storeSize();
        parentLayoutChanged();
    }
}

std::shared_ptr<Gauge> GaugeGroup::findByItem(SetupItem* item)
{
    // The group itself is tested before its members, and the search goes depth first, ending at
    // the first match.
    if (this->item().get() == item)
        return shared_from_this();
    for (const std::shared_ptr<Gauge>& member : members_)
        if (std::shared_ptr<Gauge> found = member->findByItem(item))
            return found;
    return nullptr;
}

std::uint16_t GaugeGroup::setDepthOrder(std::uint16_t n)
{
    // The group takes n and its members follow from n + 1; the return value is the next number to
    // hand out. A group given 4 with two members that each use one number passes them 5 and 6 and
    // returns 7.
    Gauge::setDepthOrder(n);
    std::uint16_t next = static_cast<std::uint16_t>(n + 1);
    for (const std::shared_ptr<Gauge>& member : members_)
        next = member->setDepthOrder(next);
    return next;
}

void GaugeGroup::writeDepthOrder()
{
    Gauge::writeDepthOrder();
    for (const std::shared_ptr<Gauge>& member : members_)
        member->writeDepthOrder();
}

void GaugeGroup::setRect(const GaugeRect& rect)
{
    if (members_.empty()) {
        Gauge::setRect(rect);
        return;
    }
    // A group with members has no free size of its own, so the rectangle is reached by resizing
    // the members together through a temporary selection. The transform must be begun before the
    // resize.
    std::unique_ptr<GaugeSelection> selection = GaugeSelection::temporary(members_, &model());
    selection->beginTransform();
    selection->resizeTo(rect, EdgeAll);
}

void GaugeGroup::moveBy(GaugePoint offset)
{
    // Each member may cut the offset down, and the next one starts from the result. Nothing moves
    // until all have been asked, so the group and its members shift by the same amount and keep
    // their spacing.
    GaugePoint d = offset;
    for (const std::shared_ptr<Gauge>& member : members_)
        d = member->clampDelta(d);
    Gauge::moveBy(d);
    for (const std::shared_ptr<Gauge>& member : std::vector<std::shared_ptr<Gauge>>(members_))
        member->moveBy(d);
}

void GaugeGroup::attach(const std::shared_ptr<Gauge>& gauge)
{
    gauge->parent_ = this;
    gauge->detached_ = false;
}

void GaugeGroup::insertImpl(std::size_t index, const std::shared_ptr<Gauge>& gauge)
{
    // Both checks come before any change. An index equal to the member count is allowed and
    // appends.
    if (index > members_.size())
        throw vork::Exception(vork::String("GaugeGroup::insertImpl: Invalid insert position"));
    if (gauge->parent_.get())
        throw vork::Exception(vork::String("GaugeGroup::insertImpl: Node should be detached before insert/append"));
    SetupUndoScope macro(setup(), vork::translate("Insert Gauge"));
    // Only a group that itself has a parent and an item writes the reference, so direct members of
    // the root get none. This happens before attach(), so a failure here leaves the parent pointer
    // and the member list untouched.
    if (parentGroup() && gauge->item() && item()) {
        SetupItemPtr xref = gauge->item()->firstChildOrAppend(TID_XREF);
        if (!xref)
            throw vork::Exception(vork::translate("Could not create reference"));
        xref->createReference(95, VID_UUID_STR, item().get());
    }
    attach(gauge);
    members_.insert(members_.begin() + static_cast<std::ptrdiff_t>(index), gauge);
    structureChanged();
}

void GaugeGroup::append(const std::shared_ptr<Gauge>& gauge)
{
    // Unlike insertImpl(), this neither writes a reference nor reports a change, and it does not
    // look at an existing parent.
    attach(gauge);
    members_.push_back(gauge);
}

void GaugeGroup::insertSorted(const std::shared_ptr<Gauge>& gauge)
{
    const std::uint16_t mine = storedPosition(*gauge);
    attach(gauge);
    // Stops at the first greater position, so equal ones keep their arrival order: inserting 5
    // into 2, 5, 9 puts it just before the 9. A gauge without an item counts as 0.
    auto it = std::find_if(members_.begin(), members_.end(), [&](const auto& m) { return storedPosition(*m) > mine; });
    members_.insert(it, gauge);
    model().markGaugeChanged(this, GaugeModel::ChangedProperties);
}

bool GaugeGroup::sortByStoredOrder()
{
    bool moved = false;
    for (const std::shared_ptr<Gauge>& member : members_)
        if (GaugeGroup* group = member->asGroup())
            moved = group->sortByStoredOrder() || moved;
    auto earlier = [](const std::shared_ptr<Gauge>& a, const std::shared_ptr<Gauge>& b) {
        return storedPosition(*a) < storedPosition(*b);
    };
    if (!std::is_sorted(members_.begin(), members_.end(), earlier)) {
        // Stable, so members with the same position keep their present order.
        std::stable_sort(members_.begin(), members_.end(), earlier);
        model().markGaugeChanged(this, GaugeModel::ChangedProperties);
        moved = true;
    }
    return moved;
}

void GaugeGroup::removeMember(Gauge* gauge)
{
    if (!gauge)
        return;
    // Keeps the gauge alive until the method returns, even when the list held its last owner,
    // because the raw pointer is still compared while the list is being searched.
    std::shared_ptr<Gauge> hold;
    if (gauge->parent_.get() == this) {
        gauge->parent_.reset();
        gauge->detached_ = true;
    }
    members_.erase(std::remove_if(members_.begin(), members_.end(),
                       [&](const std::shared_ptr<Gauge>& m) {
                           if (m.get() != gauge)
                               return false;
                           hold = m;
                           return true;
                       }),
        members_.end());
}

void GaugeGroup::removeChild(Gauge* gauge)
{
    if (!gauge)
        return;
    SetupUndoScope macro(setup(), vork::translate("Remove Gauge"));
    if (gauge->parent_.get() == this) {
        // The stored reference is dropped while the item is still valid; 95 is the same number
        // insertImpl() creates it under. The parent is cleared afterwards, so removeMember() only
        // has to take the gauge off the list.
        if (gauge->item() && gauge->item()->isValid())
            if (SetupItemPtr xref = gauge->item()->childAt(TID_XREF, 0))
                xref->removeReference(95);
        gauge->parent_.reset();
        gauge->detached_ = true;
    }
    removeMember(gauge);
}

void GaugeGroup::removeChildAndNotify(Gauge* gauge)
{
    // removeChild() alone leaves the structure change unreported, so callers who use it directly
    // must report it themselves.
    removeChild(gauge);
    structureChanged();
}

std::uint32_t GaugeGroup::indexOf(const Gauge* gauge) const
{
    for (std::size_t i = 0; i < members_.size(); ++i)
        if (members_[i].get() == gauge)
            return static_cast<std::uint32_t>(i);
    return 0xFFFFFFFFu;
}

bool GaugeGroup::moveMember(Gauge* gauge, int to)
{
    const std::uint32_t from = indexOf(gauge);
    // An unknown gauge, a target outside the list or the present position changes nothing and
    // reports nothing.
    if (from == 0xFFFFFFFFu || to < 0 || to >= childCount() || static_cast<int>(from) == to)
        return false;
    std::shared_ptr<Gauge> moving = members_[from];
    members_.erase(members_.begin() + from);
    // The target is the final index, counted after the erase: moving the first of A, B, C, D to 2
    // gives B, C, A, D.
    members_.insert(members_.begin() + to, moving);
    structureChanged();
    return true;
}

bool GaugeGroup::moveUp(Gauge* gauge)
{
    const std::uint32_t i = indexOf(gauge);
    // Up means towards the end of members_, which draw() visits last. For the last member the
    // target equals the member count, and moveMember() refuses it.
    return i != 0xFFFFFFFFu && moveMember(gauge, static_cast<int>(i) + 1);
}

bool GaugeGroup::moveDown(Gauge* gauge)
{
    const std::uint32_t i = indexOf(gauge);
    // For the first member the target is -1, which moveMember() refuses.
    return i != 0xFFFFFFFFu && moveMember(gauge, static_cast<int>(i) - 1);
}

bool GaugeGroup::moveToFront(Gauge* gauge)
{
    return moveMember(gauge, childCount() - 1);
}

bool GaugeGroup::moveToBack(Gauge* gauge)
{
    return moveMember(gauge, 0);
}

bool GaugeGroup::canMoveUp(const Gauge* gauge) const
{
    const std::uint32_t i = indexOf(gauge);
    return i != 0xFFFFFFFFu && static_cast<int>(i) + 1 < childCount();
}

bool GaugeGroup::canMoveDown(const Gauge* gauge) const
{
    const std::uint32_t i = indexOf(gauge);
    return i != 0xFFFFFFFFu && i > 0;
}

void GaugeGroup::add(const GaugeRect& rect)
{
    // Only the corner of the rectangle is used; the size comes from the members through
    // updateLayout().
    setPosition(rect.topLeft());
}

void GaugeGroup::load()
{
    uuid_ = item() ? readItemUuid(*item()) : vork::Uuid();
    expanded_ = true;
    // Checked before loadCommon(), so a group without an identity loads none of its common values.
    if (uuid_.isNil())
        throw vork::InternalException("Invalid Group UUID");
    loadCommon();
}

// --- GaugeRoot

GaugeRoot::GaugeRoot(GaugeModel& model)
    : GaugeGroup(model, nullptr)
{
    // The root is built without an item, so its size comes from the display model. Both sides must
    // be assigned before the combined size value is recomputed.
    const DisplayModelInfo& display = model.setup().displayModel();
    width.assign(static_cast<std::int16_t>(display.width));
    height.assign(static_cast<std::int16_t>(display.height));
    recomputeSizeValue();
}

void GaugeRoot::removeFromSetup()
{
    throw vork::Exception(vork::String("GaugeRoot::removeFromSetup invalid operation"));
}

void GaugeRoot::add(const GaugeRect&)
{
    throw vork::Exception(vork::String("GaugeRoot::add invalid operation"));
}

void GaugeRoot::load()
{
    throw vork::Exception(vork::String("GaugeRoot::load invalid operation"));
}

void GaugeRoot::renumber()
{
    // The root takes no number itself, so its first member gets 0, unlike a group, which uses the
    // first number for itself.
    std::uint16_t next = 0;
    for (const std::shared_ptr<Gauge>& member : members())
        next = member->setDepthOrder(next);
}

void GaugeRoot::renumberAndWrite()
{
    // Numbers are assigned to the whole tree before the first one is written. The write loop runs
    // over a copy, so it stays valid if the member list changes meanwhile.
    renumber();
    for (const std::shared_ptr<Gauge>& member : std::vector<std::shared_ptr<Gauge>>(members()))
        member->writeDepthOrder();
}
