// The page gauge model: tree, index mapping, brackets and notifications, loading and node events.
#include "trelliq/gauges/gauge_model.h"

#include <algorithm>
#include <exception>
#include <map>

#include "trelliq/display/display_model.h"
#include "trelliq/gauges/app_log.h"
#include "trelliq/gauges/gauge_copy_data.h"
#include "trelliq/gauges/gauge_group.h"
#include "trelliq/gauges/gauge_renderer.h"
#include "trelliq/gauges/gauge_selection.h"
#include "trelliq/setup/screen.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/base/format.h"
#include "vork/thread/delegate_server.h"
#include "vork/undo/command.h"

/// One update bracket of the model, closed on every path (an error while unwinding is dropped).
class GaugeModel::Bracket
{
public:
    // Opening the bracket here and closing it in the destructor pairs the calls on early returns
    // too, which many of the methods below rely on.
    explicit Bracket(GaugeModel& model)
        : model_(model)
    {
        model_.beginUpdate();
    }
    // A destructor is noexcept by default, and endUpdate can throw from the reset or the flush it
    // starts. Without noexcept(false) such an error would end the program instead of reaching the
    // caller.
    ~Bracket() noexcept(false)
    {
        // While another exception is unwinding, a second one leaving this destructor would call
        // std::terminate. The bracket is therefore still closed, so that the depth stays balanced,
        // but its own error is dropped in favour of the first.
        if (std::uncaught_exceptions() > 0) {
            try {
                model_.endUpdate();
            } catch (...) {
            }
            return;
        }
        model_.endUpdate();
    }
    Bracket(const Bracket&) = delete;
    Bracket& operator=(const Bracket&) = delete;

private:
    GaugeModel& model_;
};

// --- GaugeModelPrivate

GaugeModelPrivate::GaugeModelPrivate(Gauge* gauge)
    : gauge_(gauge)
{
}

// Nodes count as equal when they stand for the same gauge object, not only when they are the same
// node. A node of a foreign type is a programming error and throws rather than comparing unequal.
bool GaugeModelPrivate::equals(const vork::ModelPrivate& other) const
{
    if (&other == this)
        return true;
    const auto* node = dynamic_cast<const GaugeModelPrivate*>(&other);
    if (!node)
        throw vork::Exception(vork::String("GaugeModelPrivate: Invalid cast"));
    return gauge_.get() == node->gauge_.get();
}

// --- construction

GaugeModel::GaugeModel(ScreenPage& page)
    : page_(&page)
    , gaugeList_(page.item()->childGroup(TID_GAUGE, true))
{
    // The listeners are registered before the root exists. No gauge is loaded here; the tree stays
    // empty until reload or a node event fills it.
    setup().addSetupListener(this);
    if (gaugeList_)
        gaugeList_->addListener(this);
    root_ = std::make_shared<GaugeRoot>(*this);
    flushSignal_.connect(this, &GaugeModel::flushPending);
}

// The page must still be alive at this point, because setup() is reached through it.
GaugeModel::~GaugeModel()
{
    // Listening stops first, so that no setup event can reach a tree that is half taken down. The
    // gauges are then released before the item list they were built from.
    setup().removeSetupListener(this);
    if (gaugeList_)
        gaugeList_->removeListener(this);
    pending_.clear();
    selection_.reset();
    names_.clear();
    groups_.clear();
    root_.reset();
    gaugeList_.reset();
}

std::uint16_t GaugeModel::pageNumber() const
{
    return page_->number();
}

Setup& GaugeModel::setup() const
{
    return page_->screen().setup();
}

bool GaugeModel::isEmpty() const
{
    return root_->childCount() == 0;
}

// Made on first use, so a model that is only painted never gets a selection object. isSelected
// below tests the pointer itself and answers false instead of creating one.
GaugeSelection& GaugeModel::selection()
{
    if (!selection_)
        selection_ = std::make_shared<GaugeSelection>(this);
    return *selection_;
}

bool GaugeModel::isSelected(const Gauge* gauge) const
{
    return selection_ && selection_->isSelected(gauge);
}

bool GaugeModel::isDisplayFeatureEnabled(int flag) const
{
    return setup().displayModel().flag(flag);
}

// --- index mapping

vork::ModelIndex GaugeModel::indexOf(const Gauge* gauge) const
{
    // The root has no row of its own: it is represented by the invalid index, the same answer a
    // null or detached gauge gets. Callers cannot tell these cases apart from the index alone.
    if (!gauge || gauge == root_.get())
        return vork::ModelIndex();
    GaugeGroup* parent = gauge->parentGroup();
    if (!parent)
        return vork::ModelIndex();
    const std::uint32_t row = parent->indexOf(gauge);
    if (row == 0xFFFFFFFFu)
        return vork::ModelIndex();
    // An index carries the node of the containing group, not of the gauge itself. The third member
    // of the root is thus row 2 with the root's node, and gaugeAt reverses this by asking that
    // container for child 2.
    return vork::ModelIndex(static_cast<int>(row), 0, parent->modelNode());
}

vork::GuardedPtr<Gauge> GaugeModel::gaugeAt(const vork::ModelIndex& index) const
{
    if (!index.isValid())
        return {};
    const auto* node = dynamic_cast<const GaugeModelPrivate*>(index.node());
    if (!node)
        return {};
    // The node can outlive its gauge, so the container is tested again even when the cast
    // succeeded. A stale index then gives an empty pointer.
    Gauge* container = node->gauge();
    if (!container)
        return {};
    return vork::GuardedPtr<Gauge>(container->child(index.row()));
}

vork::ModelIndex GaugeModel::parentIndexOf(const Gauge* gauge) const
{
    if (!gauge)
        return vork::ModelIndex();
    GaugeGroup* parent = gauge->parentGroup();
    // Gauges directly under the root report no parent, which keeps the invisible root out of the
    // tree's views.
    if (!parent || parent == root_.get())
        return vork::ModelIndex();
    return indexOf(parent);
}

// Works on the row among the parent's members, so it never crosses into another group. For row 0
// it asks the parent for child -1 and passes on whatever that yields.
vork::GuardedPtr<Gauge> GaugeModel::previousSibling(const Gauge* gauge) const
{
    const vork::ModelIndex own = indexOf(gauge);
    if (!own.isValid())
        return {};
    return vork::GuardedPtr<Gauge>(gauge->parentGroup()->child(own.row() - 1));
}

vork::GuardedPtr<Gauge> GaugeModel::nextSibling(const Gauge* gauge) const
{
    const vork::ModelIndex own = indexOf(gauge);
    if (!own.isValid())
        return {};
    return vork::GuardedPtr<Gauge>(gauge->parentGroup()->child(own.row() + 1));
}

std::shared_ptr<Gauge> GaugeModel::gaugeForItem(SetupItem* item) const
{
    if (!item)
        return nullptr;
    return root_->findByItem(item);
}

// --- names and groups

void GaugeModel::registerName(const vork::String& name)
{
    // Unnamed gauges are left out, so containsName does not report the empty name as taken on
    // their account.
    if (!name.empty())
        names_.insert(name);
}

bool GaugeModel::containsName(const vork::String& name) const
{
    return names_.count(name) != 0;
}

// The old name is dropped before the new one is entered, so renaming a gauge to the name it
// already has leaves that name registered.
void GaugeModel::replaceName(const vork::String& oldName, const vork::String& newName)
{
    names_.erase(oldName);
    registerName(newName);
}

void GaugeModel::registerGroup(const std::shared_ptr<GaugeGroup>& group)
{
    // Without a UUID no gauge could refer to the group, and several such groups would share one
    // map key. The group is only left out of the lookup; the caller still attaches it to the tree.
    if (group->uuid().isNil()) {
        logWarning(vork::FormatArgs(vork::translate("Group with null UUID detected on page %0"))
                       .argNumber(pageNumber())
                       .str());
        return;
    }
    // Assignment, not insert: when two groups carry the same UUID, the one registered last
    // receives the members looked up from then on.
    groups_[group->uuid()] = group;
}

void GaugeModel::unregisterGroup(const GaugeGroup* group)
{
    // Searched by address instead of by UUID. If another group has taken over the same UUID, its
    // entry stays untouched when the earlier group is unregistered.
    for (auto it = groups_.begin(); it != groups_.end(); ++it) {
        if (it->second.get() == group) {
            groups_.erase(it);
            return;
        }
    }
}

// Never fails: a nil UUID, an unknown one or one that would make a cycle all end at the root, so a
// gauge with a bad reference still shows on the page. A group is found only once registerGroup has
// run for it, so the order of registration decides.
GaugeGroup& GaugeModel::findParentGroup(Gauge& gauge)
{
    const vork::Uuid uuid = gauge.parentGroupUuid();
    if (uuid.isNil())
        return *root_;
    auto it = groups_.find(uuid);
    if (it == groups_.end())
        return *root_;
    GaugeGroup& group = *it->second;
    // a group that names itself (or one of its own members) would hold itself
    if (&group == &gauge || group.isDescendantOf(gauge))
        return *root_;
    return group;
}

// --- brackets and notifications

void GaugeModel::beginUpdate()
{
    ++updateDepth_;
}

// Only the outermost bracket does any work. With three nested brackets the depth goes 3, 2, 1
// silently, and at 0 the tree is reset once and the collected gauge changes are sent after it. The
// reset comes first so that the indexes in those notices match the new structure.
void GaugeModel::endUpdate()
{
    if (updateDepth_ == 0)
        throw vork::InternalException("GaugeModel: Invalid update state");
    if (--updateDepth_ != 0)
        return;
    if (structureDirty_) {
        // Cleared before reset(), so that a structure change reported by a slot running inside the
        // reset starts a new cycle instead of being lost.
        structureDirty_ = false;
        reset();
    }
    if (pending_.empty())
        return;
    if (setup().deferredUpdates()) {
        // The entries stay in pending_ until the posted signal calls flushPending. Several
        // brackets may post before that happens; the first delivery takes everything and the later
        // ones find an empty list.
        vork::MessageDelegateServer::instance().postSignal(flushSignal_.impl());
        return;
    }
    flushPending();
}

// The lenient form of the call: an end without a matching begin is ignored here, while the form
// without argument throws.
void GaugeModel::endUpdate(bool)
{
    if (updateDepth_ > 0)
        endUpdate();
}

// Must be called inside a bracket, since the reset begun here is completed only by the endUpdate
// that brings the depth back to 0. Repeated calls in one bracket begin it once.
void GaugeModel::structureChanged()
{
    if (updateDepth_ == 0)
        throw vork::InternalException("GaugeModel: Invalid update state on structure change notification");
    if (!structureDirty_) {
        structureDirty_ = true;
        beginReset();
    }
}

void GaugeModel::markGaugeChanged(Gauge* gauge, std::uint32_t bits)
{
    if (!gauge)
        return;
    // The bracket makes this work from anywhere. Called inside another bracket the entry waits for
    // the outer one; called outside, the closing of this bracket sends or posts it straight away,
    // also on the early return below.
    Bracket bracket(*this);
    for (Pending& entry : pending_) {
        if (entry.gauge.get() == gauge) {
            // One entry per gauge: a mark for ChangedProperties followed by one for ChangedValues
            // leaves a single entry with both bits, hence a single round of notices.
            entry.bits |= bits;
            return;
        }
    }
    pending_.push_back(Pending { vork::GuardedPtr<Gauge>(gauge), bits });
}

// Notified at once only when no bracket is open and the setup is not in the middle of an insert;
// otherwise the change is collected and merged with others for the same gauge.
void GaugeModel::gaugeChanged(Gauge* gauge)
{
    if (updateDepth_ == 0 && !setup().isInInsert())
        notifyGaugeChanged(gauge);
    else
        markGaugeChanged(gauge, ChangedValues);
}

void GaugeModel::notifyGaugeChanged(Gauge* gauge)
{
    if (!gauge)
        return;
    // The properties are refreshed before anyone is told, so that listeners reading them in
    // response see the new values. The page hears of it even when the gauge has no row, as with
    // the root or a detached gauge; only the views' notice needs a valid index.
    gauge->properties().refresh();
    page_->notifyGaugeChanged(gauge);
    const vork::ModelIndex index = indexOf(gauge);
    if (index.isValid())
        notifyDataChanged(vork::ModelSelection(index));
}

void GaugeModel::flushPending()
{
    std::vector<Pending> taken;
    // The list is emptied before the first callback. Changes marked by a slot go into the fresh
    // pending_ and cannot disturb the loop.
    taken.swap(pending_);
    for (const Pending& entry : taken) {
        vork::GuardedPtr<Gauge> gauge = entry.gauge;
        if (!gauge)
            continue;
        if (entry.bits & ChangedProperties)
            gauge->refreshPropertiesIfShown();
        // Tested a second time because refreshing the properties runs other code, which may have
        // destroyed the gauge in the meantime.
        if ((entry.bits & ChangedValues) && gauge)
            notifyGaugeChanged(gauge.get());
    }
}

// --- loading

std::shared_ptr<Gauge> GaugeModel::loadGauge(SetupItem& item, int position)
{
    // An error in one gauge is logged and answered with null, so the remaining gauges of the page
    // still load. The position serves only for the message.
    try {
        std::shared_ptr<Gauge> gauge = Gauge::createFromItem(*this, SetupItemPtr(&item));
        if (!gauge)
            return nullptr;
        // The values are loaded before the gauge is registered and attached: the name is needed
        // for registerName, and the group reference for finding the parent.
        gauge->loadExisting();
        registerName(gauge->name());
        attachLoadedGauge(gauge);
        return gauge;
    } catch (const vork::Exception& e) {
        logError(vork::FormatArgs(vork::translate("Failed to load Gauge %0 on page %1 due to error: %2"))
                     .argInt(position)
                     .argNumber(pageNumber())
                     .arg(e.message())
                     .str());
    } catch (const std::exception& e) {
        logError(vork::FormatArgs(vork::translate("Failed to load Gauge %0 on page %1 due to error: %2"))
                     .argInt(position)
                     .argNumber(pageNumber())
                     .arg(vork::String::fromUtf8(e.what(), std::char_traits<char>::length(e.what())))
                     .str());
    }
    return nullptr;
}

void GaugeModel::attachLoadedGauge(const std::shared_ptr<Gauge>& gauge)
{
    // a gauge loaded outside a reload (a paste whose item's own event is still held back) is new
    // to the tree's views too
    Bracket bracket(*this);
    // Registered before the parent is looked up, so a group that refers to itself does find itself
    // in the map; findParentGroup catches that case and answers with the root.
    if (gauge->asGroup())
        registerGroup(std::static_pointer_cast<GaugeGroup>(gauge));
    findParentGroup(*gauge).append(gauge);
    structureChanged();
}

void GaugeModel::loadGauges()
{
    if (!gaugeList_)
        return;
    // Gauges are appended in list order, which gives siblings the same order on screen as their
    // items have in the list.
    const int count = gaugeList_->size();
    for (int i = 0; i < count; ++i)
        if (SetupItemPtr item = gaugeList_->item(i))
            loadGauge(*item, i);
}

// Rebuilds the tree from the items without writing to the setup: the old members are only taken
// out of the root's list. The loop runs over a copy, because removeMember changes the list being
// walked, and the copy also keeps each gauge alive until it is out.
void GaugeModel::reload()
{
    Bracket bracket(*this);
    const bool hadChildren = root_->childCount() > 0;
    for (const std::shared_ptr<Gauge>& member : std::vector<std::shared_ptr<Gauge>>(root_->members()))
        root_->removeMember(member.get());
    groups_.clear();
    if (hadChildren)
        structureChanged();
    loadGauges();
    // Runs after all gauges are attached, since a gauge's number depends on everything in front of
    // it.
    renumberDepthOrder();
    // Emitted with the bracket still open, so these slots run before the views receive their
    // reset.
    sourceChanged.emit(this, nullptr);
}

// Unlike reload this deletes the items as well. Both checks at the end turn an incomplete removal
// into an error instead of leaving a half emptied page.
void GaugeModel::clear()
{
    Bracket bracket(*this);
    for (const std::shared_ptr<Gauge>& member : std::vector<std::shared_ptr<Gauge>>(root_->members()))
        deleteGauge(*member);
    groups_.clear();
    // Items that no gauge stands for (codes 10 and 16) leave with the rest: the page is emptied.
    if (gaugeList_)
        for (int i = gaugeList_->size(); i-- > 0;)
            if (SetupItemPtr item = gaugeList_->item(i))
                item->remove();
    if (root_->childCount() > 0)
        throw vork::InternalException("GaugeModel::clear() fail (1)");
    if (gaugeList_ && gaugeList_->size() > 0)
        throw vork::InternalException("GaugeModel::clear() fail (2)");
}

// Deletes a gauge with everything inside it: its item first, then its members by recursion, and
// the gauge leaves the tree last. To keep the members, move them out beforehand, as ungroup does.
void GaugeModel::deleteGauge(Gauge& gauge)
{
    // The tree may own the last reference; without this one the gauge could be destroyed inside
    // removeGauge while the caller's reference is still in use.
    std::shared_ptr<Gauge> hold = gauge.shared_from_this();
    SetupUndoScope macro(setup(), vork::FormatArgs(vork::translate("Delete %0")).arg(gauge.name()).str());
    gauge.removeFromSetup();
    if (GaugeGroup* group = gauge.asGroup())
        for (const std::shared_ptr<Gauge>& member : std::vector<std::shared_ptr<Gauge>>(group->members()))
            deleteGauge(*member);
    removeGauge(gauge);
}

// Moves a gauge in the tree to match a group reference that has already changed; the reference
// itself is not written here. A null groupItem means the root.
void GaugeModel::regroupGauge(const std::shared_ptr<Gauge>& gauge, SetupItem* groupItem)
{
    if (!gauge || gauge.get() == root_.get())
        return;
    Bracket bracket(*this);
    std::shared_ptr<Gauge> holder = groupItem ? root_->findByItem(groupItem) : root_;
    GaugeGroup* group = holder ? holder->asGroup() : nullptr;
    if (group && (group == gauge.get() || group->isDescendantOf(*gauge)))
        group = nullptr; // a group cannot hold itself
    if (!group) {
        // The wanted group is not usable, so a gauge that has a place keeps it. Only one without a
        // parent is put under the root.
        if (gauge->parentGroup())
            return;
        group = root_.get(); // a gauge is never left outside the tree
    }
    if (gauge->parentGroup() == group)
        return;
    if (GaugeGroup* current = gauge->parentGroup())
        current->removeMember(gauge.get());
    // The place follows from the order of the items in the page's list, not from the order in
    // which gauges are regrouped.
    group->insertSorted(gauge);
    structureChanged();
}

// Updates the numbers in memory only; storeDepthOrder is the one that writes them. With A, a group
// G holding B and C, and D on the page, the result is A 0, G 1, B 2, C 3, D 4.
void GaugeModel::renumberDepthOrder()
{
    Bracket bracket(*this);
    root_->renumber();
    structureChanged();
}

void GaugeModel::storeDepthOrder()
{
    root_->renumberAndWrite();
}

// The opposite direction to storeDepthOrder: the items' order is taken as given and the tree
// adapts to it. Nothing is written, so it can run as part of an undo. If no gauge moved, the views
// are not reset.
void GaugeModel::followStoredDepthOrder()
{
    Bracket bracket(*this);
    if (root_->sortByStoredOrder()) {
        root_->renumber();
        structureChanged();
    }
}

// --- node events

void GaugeModel::removeDeletedGauges(Gauge& under)
{
    GaugeGroup* group = under.asGroup();
    if (!group)
        return;
    // A copy, since removeGauge shortens the group's own list during the walk. Going down before
    // testing the gauge itself removes deleted members while their group is still in the tree.
    const std::vector<std::shared_ptr<Gauge>> members = group->members();
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
        removeDeletedGauges(**it);
        if ((*it)->isItemDeleted())
            removeGauge(**it);
    }
}

// The counterpart of loadGauge for items that appear in a list already being shown. It leaves the
// placing to resolveParentGroup instead of calling attachLoadedGauge.
void GaugeModel::createGaugeForNewItem(SetupItem& item)
{
    try {
        std::shared_ptr<Gauge> gauge = Gauge::createFromItem(*this, SetupItemPtr(&item));
        if (!gauge)
            return;
        gauge->readExisting();
        registerName(gauge->name());
        if (gauge->asGroup())
            registerGroup(std::static_pointer_cast<GaugeGroup>(gauge));
        gauge->resolveParentGroup();
    } catch (const vork::Exception& e) {
        logError(vork::FormatArgs(vork::translate("Failed to load Gauge %0 on page %1 due to error: %2"))
                     .argInt(item.index())
                     .argNumber(pageNumber())
                     .arg(e.message())
                     .str());
    }
}

void GaugeModel::addNewGauges()
{
    if (!gaugeList_)
        return;
    // Compares the list with the tree instead of relying on the event to name the new item. An
    // item that already has a gauge is passed over, so running this twice makes no second gauge.
    for (int i = 0; i < gaugeList_->size(); ++i) {
        SetupItemPtr item = gaugeList_->item(i);
        if (item && item->isValid() && !root_->findByItem(item.get()))
            createGaugeForNewItem(*item);
    }
}

void GaugeModel::onNodeEvent(const SetupNodeEvent& event)
{
    // Events of other nodes are ignored; only the page's own gauge list matters here.
    if (!gaugeList_ || event.node.get() != static_cast<SetupNode*>(gaugeList_.get()))
        return;
    // One event may carry several flags. They are handled as removed, inserted, moved, so that the
    // renumbering sees the final set of gauges, and the shared bracket gives the views a single
    // reset.
    Bracket bracket(*this);
    if ((event.flags & NodeGroup) && (event.flags & NodeRemoved))
        removeDeletedGauges(*root_);
    if ((event.flags & NodeGroup) && (event.flags & NodeInserted))
        addNewGauges();
    if ((event.flags & NodeGroup) && (event.flags & NodeMoved))
        renumberDepthOrder();
}

// --- queries

vork::GuardedPtr<Gauge> GaugeModel::hitTest(GaugePoint point, const vork::ModelIndex& parent) const
{
    Gauge* container = parent.isValid() ? gaugeAt(parent).get() : root_.get();
    if (!container)
        return {};
    // Members are kept back to front, so the search starts at the end and the gauge drawn on top
    // wins. Only one level is searched: a point on a member of a group gives the group, and its
    // index must be passed as parent to look inside.
    for (int row = container->childCount() - 1; row >= 0; --row) {
        Gauge* child = container->child(row);
        if (child && child->boundingRect().contains(point))
            return vork::GuardedPtr<Gauge>(child);
    }
    return {};
}

void GaugeModel::paint(GaugeRenderer& renderer)
{
    // Two passes over the whole tree, so that the overlay of a gauge at the back is not covered by
    // gauges in front of it.
    root_->draw(renderer);
    if (!renderer.hideSelectionOverlay)
        root_->drawOverlay(renderer);
}

std::vector<std::shared_ptr<Gauge>> GaugeModel::selectedGauges(const vork::ModelSelection& selection) const
{
    std::vector<std::shared_ptr<Gauge>> out;
    for (vork::ModelIndex index : selection) {
        if (index.row() == -1)
            continue;
        // Changes the loop's own copy, not the selection. Entries that no longer lead to a gauge
        // are left out of the result.
        index.setColumn(-1);
        if (Gauge* gauge = gaugeAt(index).get())
            out.push_back(gauge->shared_from_this());
    }
    return out;
}

std::vector<std::shared_ptr<Gauge>> GaugeModel::selectedGaugesByDepth(const vork::ModelSelection& selection) const
{
    std::vector<std::shared_ptr<Gauge>> out = selectedGauges(selection);
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a->depthOrder() < b->depthOrder(); });
    return out;
}

// Keeps the gauges that share a parent with the rearmost selected one. With depth 2 and 3 inside a
// group and 7 on the page, the result is the first two.
std::vector<std::shared_ptr<Gauge>> GaugeModel::selectedSiblings(const vork::ModelSelection& selection) const
{
    std::vector<std::shared_ptr<Gauge>> out = selectedGaugesByDepth(selection);
    if (out.empty())
        return out;
    GaugeGroup* parent = out.front()->parentGroup();
    out.erase(std::remove_if(out.begin(), out.end(), [parent](const auto& g) { return g->parentGroup() != parent; }),
        out.end());
    return out;
}

// Indexes hold row numbers, so a selection must be built after the gauges have reached their final
// places; one made earlier would point at their neighbours.
vork::ModelSelection GaugeModel::selectionOf(const std::vector<std::shared_ptr<Gauge>>& gauges) const
{
    vork::ModelSelection selection;
    for (const std::shared_ptr<Gauge>& gauge : gauges)
        selection.select(indexOf(gauge.get()));
    return selection;
}

// --- editing

void GaugeModel::detachGauge(Gauge& gauge)
{
    Bracket bracket(*this);
    if (GaugeGroup* parent = gauge.parentGroup()) {
        // The caller may hold only a plain reference, and the parent's list can be the last owner.
        std::shared_ptr<Gauge> hold = gauge.shared_from_this();
        parent->removeChild(&gauge);
        parent->structureChanged();
        structureChanged();
    }
}

void GaugeModel::insertGauge(const std::shared_ptr<Gauge>& gauge, GaugeGroup& group, std::size_t position)
{
    Bracket bracket(*this);
    group.insertImpl(position, gauge);
    // Reached only when the insert succeeded: insertImpl throws before changing anything, and then
    // no reset is started for it.
    structureChanged();
}

void GaugeModel::appendGauge(const std::shared_ptr<Gauge>& gauge, GaugeGroup& group)
{
    insertGauge(gauge, group, static_cast<std::size_t>(group.childCount()));
}

void GaugeModel::appendAndRenumber(const std::shared_ptr<Gauge>& gauge, GaugeGroup& group)
{
    Bracket bracket(*this);
    appendGauge(gauge, group);
    renumberDepthOrder();
}

std::shared_ptr<Gauge> GaugeModel::insertGaugeBefore(const std::shared_ptr<Gauge>& gauge, Gauge& target)
{
    SetupUndoScope macro(setup(), vork::translate("Insert Gauge"));
    Bracket bracket(*this);
    GaugeGroup* parent = target.parentGroup();
    if (!parent)
        parent = root_.get();
    const std::uint32_t position = parent->indexOf(&target);
    // A target not found among the parent's members makes the gauge go to the end instead of
    // failing on a position of all ones.
    parent->insertImpl(position == 0xFFFFFFFFu ? static_cast<std::size_t>(parent->childCount()) : position, gauge);
    storeDepthOrder();
    structureChanged();
    return gauge;
}

// Removes a gauge from the tree and the group lookup but does not touch its item, which makes it
// fit for items that are already gone. Deleting both is the job of deleteGauge.
void GaugeModel::removeGauge(Gauge& gauge)
{
    // Declared before the bracket and therefore released after it, so the gauge is alive both for
    // the gaugeRemoved slots and for the reset sent when the bracket closes.
    std::shared_ptr<Gauge> hold = gauge.shared_from_this();
    Bracket bracket(*this);
    if (GaugeGroup* group = gauge.asGroup())
        unregisterGroup(group);
    if (GaugeGroup* parent = gauge.parentGroup()) {
        parent->removeChild(&gauge);
        parent->structureChanged();
    }
    structureChanged();
    gaugeRemoved.emit(&gauge);
}

std::shared_ptr<Gauge> GaugeModel::pasteItem(StoreItem* storeItem)
{
    if (!storeItem || CBX_getTid(storeItem, nullptr) != TID_GAUGE)
        throw vork::Exception(vork::translate("Pasted item is not a Gauge."));
    if (!gaugeList_)
        return nullptr;
    SetupItemPtr item = gaugeList_->insertCopyOf(storeItem);
    if (!item)
        return nullptr;
    // Inserting the copy can raise the node event at once, and addNewGauges has then already made
    // the gauge. Loading it again would put two gauges on one item; when the event is held back,
    // the gauge is loaded here.
    if (std::shared_ptr<Gauge> existing = root_->findByItem(item.get()))
        return existing;
    std::shared_ptr<Gauge> gauge = loadGauge(*item, item->index());
    if (gauge)
        gauge->refreshOutputReferences();
    return gauge;
}

void GaugeModel::copySelection(const vork::ModelSelection& selection, GaugeCopyData& data)
{
    for (const std::shared_ptr<Gauge>& gauge : selectedGauges(selection))
        gauge->copyTo(data);
    // Done once after everything has been copied, so that it covers the whole set of gauges.
    data.regenerateCalbrinUuids();
}

// Moves the selected gauges into, before or after the target; a position other than DropInto and
// DropAfter means before. The target and selection checks come before the first detach, so a
// refused drop leaves the tree unchanged.
bool GaugeModel::dropGauges(std::int32_t position, const vork::ModelIndex& target,
    const vork::ModelSelection& selection, vork::ModelSelection* result)
{
    SetupUndoScope macro(setup(), vork::translate("Insert Gauge Selection"));
    Bracket bracket(*this);
    std::shared_ptr<Gauge> targetGauge;
    if (Gauge* found = gaugeAt(target).get())
        targetGauge = found->shared_from_this();
    else if (!target.isValid() && position == DropInto)
        targetGauge = root_;
    else
        return false;
    if (position == DropInto && !targetGauge->asGroup())
        return false;
    const std::vector<std::shared_ptr<Gauge>> moved = selectedGauges(selection);
    // A group dropped on itself or on something inside it would end up cut off from the root
    // together with the target.
    for (const std::shared_ptr<Gauge>& gauge : moved)
        if (gauge == targetGauge || gauge->isAncestorOf(*targetGauge))
            return false;
    for (const std::shared_ptr<Gauge>& gauge : moved)
        detachGauge(*gauge);
    if (position == DropInto) {
        for (const std::shared_ptr<Gauge>& gauge : moved)
            appendAndRenumber(gauge, *targetGauge->asGroup());
    } else if (position == DropAfter) {
        // Looked up after the detaching. Dropping B after A in A, B, C leaves A, C, so the next
        // sibling is C and B goes before it; looked up earlier, it would have been B itself.
        vork::GuardedPtr<Gauge> next = nextSibling(targetGauge.get());
        if (Gauge* before = next.get()) {
            std::shared_ptr<Gauge> hold = before->shared_from_this();
            // Each gauge goes directly before the same fixed neighbour, which keeps their order: X
            // and then Y before C gives X, Y, C.
            for (const std::shared_ptr<Gauge>& gauge : moved)
                insertGaugeBefore(gauge, *hold);
        } else {
            GaugeGroup* parent = targetGauge->parentGroup();
            for (const std::shared_ptr<Gauge>& gauge : moved)
                appendAndRenumber(gauge, parent ? *parent : *root_);
        }
    } else {
        for (const std::shared_ptr<Gauge>& gauge : moved)
            insertGaugeBefore(gauge, *targetGauge);
    }
    storeDepthOrder();
    if (result) {
        // Built last, because each insert can shift the rows of gauges placed before it.
        result->clear();
        for (const std::shared_ptr<Gauge>& gauge : moved)
            result->select(indexOf(gauge.get()));
    }
    return true;
}

// --- editing operations of the screen editor

std::shared_ptr<Gauge> GaugeModel::addGauge(std::uint16_t code, const GaugeRect& rect, GaugeGroup* group)
{
    SetupUndoScope macro(setup(), vork::translate("Add Gauge"));
    Bracket bracket(*this);
    if (!gaugeList_)
        return nullptr;
    SetupItemPtr item = gaugeList_->insert(-1);
    // A maker set on the model replaces the standard creation completely; a null answer from
    // either is treated the same way.
    std::shared_ptr<Gauge> gauge = gaugeMaker_ ? gaugeMaker_(*this, item, code) : Gauge::create(*this, item, code);
    if (!gauge) {
        // a type without a class leaves no empty item behind
        item->remove();
        return nullptr;
    }
    // The step's text is completed here because the display name is known only once the gauge
    // object exists.
    macro.setText(vork::FormatArgs(vork::translate("Add %0 Gauge")).arg(gauge->classDisplayName()).str());
    GaugeRect placed = rect;
    // One missing measure replaces both. A group asked for at 50 by 0 gets its default 30 by 30,
    // not 50 by 30.
    if (placed.width <= 0 || placed.height <= 0) {
        // made at its type's own size, so that what the type derives from its size fits it
        const GaugeSize size = gauge->defaultSize();
        placed.width = size.width;
        placed.height = size.height;
    }
    gauge->createAt(placed);
    registerName(gauge->name());
    appendAndRenumber(gauge, group ? *group : *root_);
    return gauge;
}

// deleteGauge leaves gaps in the stored numbers, so those that remain are numbered again and
// written within the same bracket.
void GaugeModel::deleteGaugeAndStore(Gauge& gauge)
{
    Bracket bracket(*this);
    deleteGauge(gauge);
    storeDepthOrder();
}

std::shared_ptr<GaugeGroup> GaugeModel::createGroup(GaugeGroup& parent, std::size_t position)
{
    Bracket bracket(*this);
    SetupItemPtr item = page_->createGroupNode(vork::translate("Group"));
    auto group = std::make_shared<GaugeGroup>(*this, item);
    // The empty rectangle is only a start: a group takes its geometry from its members when its
    // layout is updated.
    group->createAt({ 0, 0, 0, 0 });
    group->setExpanded(true);
    // Registered before it is inserted, so that gauges referring to its UUID can be resolved from
    // then on.
    registerGroup(group);
    insertGauge(group, parent, position);
    storeDepthOrder();
    return group;
}

// The gauges end up in the group in the order of the vector, behind members already there. A
// caller that cares about depth must sort them first, as group does.
void GaugeModel::moveGaugesToGroup(const std::vector<std::shared_ptr<Gauge>>& gauges, GaugeGroup& group)
{
    SetupUndoScope macro(setup(), vork::translate("Move Gauges to Group"));
    Bracket bracket(*this);
    for (const std::shared_ptr<Gauge>& gauge : gauges) {
        detachGauge(*gauge);
        appendGauge(gauge, group);
    }
}

// Takes the place of the rearmost gauge. With A, B, C, D and the list C, B, the order becomes B, C
// and the position 1; the new group goes in before B, and after the move the page holds A, the
// group with B and C, and D. Gauges of other parents are brought along.
std::shared_ptr<GaugeGroup> GaugeModel::group(const std::vector<std::shared_ptr<Gauge>>& gauges)
{
    std::vector<std::shared_ptr<Gauge>> sorted;
    // Nulls are dropped and a gauge listed twice is taken once, so that it is not detached and
    // appended a second time.
    for (const std::shared_ptr<Gauge>& gauge : gauges)
        if (gauge && std::find(sorted.begin(), sorted.end(), gauge) == sorted.end())
            sorted.push_back(gauge);
    if (sorted.empty())
        return nullptr;
    std::stable_sort(
        sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a->depthOrder() < b->depthOrder(); });
    GaugeGroup* parent = sorted.front()->parentGroup();
    // Checked before the macro and bracket open, so the failure leaves no undo step.
    if (!parent)
        throw vork::Exception(vork::String("GaugeModel::group() invalid parent"));
    Bracket bracket(*this);
    SetupUndoScope macro(setup(), vork::translate("Group Gauges"));
    const std::uint32_t position = parent->indexOf(sorted.front().get());
    std::shared_ptr<GaugeGroup> made = createGroup(*parent, position);
    moveGaugesToGroup(sorted, *made);
    storeDepthOrder();
    return made;
}

// Puts the members where the group stands, keeping their order. With A, G holding B and C, and D,
// B goes to position 1 and C to 2, each pushing G back by one, which leaves A, B, C, G, D until G
// is deleted.
void GaugeModel::ungroup(GaugeGroup& group)
{
    std::shared_ptr<Gauge> hold = group.shared_from_this();
    GaugeGroup* parent = group.parentGroup();
    if (!parent)
        throw vork::Exception(vork::String("GaugeModel::ungroup() invalid parent"));
    SetupUndoScope macro(setup(), vork::translate("Ungroup Gauges"));
    Bracket bracket(*this);
    std::size_t position = parent->indexOf(&group);
    for (const std::shared_ptr<Gauge>& member : std::vector<std::shared_ptr<Gauge>>(group.members())) {
        detachGauge(*member);
        insertGauge(member, *parent, position++);
    }
    // Only now that the group is empty, because deleteGauge would delete its members with it.
    deleteGauge(group);
    storeDepthOrder();
}

namespace {

enum class DepthStep { Raise, Lower, Top, Bottom };

// Undoing or redoing a depth step moves the items back or again; the tree then follows them.
class DepthStepCommand final : public vork::MacroCommand
{
public:
    DepthStepCommand(GaugeModel& model, const vork::String& text) : vork::MacroCommand(text), model_(&model) { }

    void undo() override
    {
        // The items must be back in place before follow() runs, since it sorts the tree by their
        // order.
        vork::MacroCommand::undo();
        follow();
    }
    void redo() override
    {
        vork::MacroCommand::redo();
        follow();
    }

private:
    void follow()
    {
        if (GaugeModel* model = model_.get())
            model->followStoredDepthOrder();
    }

    // The command sits in the undo history and may be undone after the model is gone; follow()
    // then finds a null pointer and does nothing.
    vork::GuardedPtr<GaugeModel> model_;
};

} // namespace

// Shared by the four depth commands: picks the siblings, moves them one at a time, writes the new
// order and returns a selection that fits the new rows.
static vork::ModelSelection reorderSiblings(GaugeModel& model, const vork::ModelSelection& selection,
    const char* text, DepthStep step)
{
    SetupUndoScope macro(model.setup(), new DepthStepCommand(model, vork::translate(text)));
    model.beginUpdate();
    vork::ModelSelection result;
    try {
        const std::vector<std::shared_ptr<Gauge>> siblings = model.selectedSiblings(selection);
        // The visiting order keeps the selected gauges in order among themselves. Raising B and C
        // in A, B, C, D takes C first, giving A, B, D, C and then A, D, B, C; taking B first would
        // swap the two and then swap them back. Sending to the bottom also starts from the last,
        // since each gauge goes in front of the one before it.
        const bool lastFirst = step == DepthStep::Raise || step == DepthStep::Bottom;
        auto visit = [step](Gauge& gauge) {
            switch (step) {
            case DepthStep::Raise:
                gauge.moveUp();
                break;
            case DepthStep::Lower:
                gauge.moveDown();
                break;
            case DepthStep::Top:
                gauge.moveToFront();
                break;
            case DepthStep::Bottom:
                gauge.moveToBack();
                break;
            }
        };
        if (lastFirst)
            for (auto it = siblings.rbegin(); it != siblings.rend(); ++it)
                visit(**it);
        else
            for (const std::shared_ptr<Gauge>& gauge : siblings)
                visit(*gauge);
        model.storeDepthOrder();
        model.structureChanged();
        result = model.selectionOf(siblings);
    } catch (...) {
        // The bracket is managed by hand here, so this path has to close it too; otherwise the
        // depth would stay above 0 and no later change would reach the views. An error while
        // closing gives way to the original one.
        try {
            model.endUpdate();
        } catch (...) {
        }
        throw;
    }
    model.endUpdate();
    return result;
}

vork::ModelSelection GaugeModel::raiseSelection(const vork::ModelSelection& selection)
{
    return reorderSiblings(*this, selection, "Raise Selected Gauges", DepthStep::Raise);
}

vork::ModelSelection GaugeModel::lowerSelection(const vork::ModelSelection& selection)
{
    return reorderSiblings(*this, selection, "Lower Selected Gauges", DepthStep::Lower);
}

vork::ModelSelection GaugeModel::raiseSelectionToTop(const vork::ModelSelection& selection)
{
    return reorderSiblings(*this, selection, "Raise Selected Gauges to Top", DepthStep::Top);
}

vork::ModelSelection GaugeModel::lowerSelectionToBottom(const vork::ModelSelection& selection)
{
    return reorderSiblings(*this, selection, "Lower Selected Gauges to Bottom", DepthStep::Bottom);
}

bool GaugeModel::canRaise(const vork::ModelSelection& selection) const
{
    // Answered separately because all_of is true for an empty range.
    if (selection.isEmpty())
        return false;
    const std::vector<std::shared_ptr<Gauge>> siblings = selectedSiblings(selection);
    // One sibling that cannot go further is enough to refuse the step for the whole selection.
    return std::all_of(siblings.begin(), siblings.end(), [](const auto& g) { return g->canMoveUp(); });
}

bool GaugeModel::canLower(const vork::ModelSelection& selection) const
{
    if (selection.isEmpty())
        return false;
    const std::vector<std::shared_ptr<Gauge>> siblings = selectedSiblings(selection);
    return std::all_of(siblings.begin(), siblings.end(), [](const auto& g) { return g->canMoveDown(); });
}

// A twin is a different gauge with the same type code, position and name. The search goes through
// nested groups, and comparing the pointers first keeps a listed gauge from matching itself.
static bool findTwin(const GaugeGroup& group, const std::vector<std::shared_ptr<Gauge>>& gauges)
{
    for (const std::shared_ptr<Gauge>& member : group.members()) {
        for (const std::shared_ptr<Gauge>& listed : gauges) {
            if (listed && member != listed && member->typeCode() == listed->typeCode()
                && member->position() == listed->position() && member->name() == listed->name())
                return true;
        }
        if (const GaugeGroup* inner = member->asGroup(); inner && findTwin(*inner, gauges))
            return true;
    }
    return false;
}

bool GaugeModel::hasDuplicate(const std::vector<std::shared_ptr<Gauge>>& gauges) const
{
    return findTwin(*root_, gauges);
}

// --- property descriptions

std::shared_ptr<PropInfo> GaugeModel::propertyInfo(const vork::String& key)
{
    struct Group
    {
        const char* key;
        const char* caption;
    };
    // These are static because the table, which is built once, stores pointers to them.
    static const Group design { "design", "Design" };
    static const Group layout { "layout", "Layout" };
    static const Group appearance { "appearance", "Appearance" };
    static const Group data { "data", "Data" };
    static const Group colourMode { "colour_mode", "Colour Mode" };
    static const Group cursor { "cursor", "Cursor" };
    static const Group lowerLimit { "lower_limit", "Lower Limit" };
    static const Group upperLimit { "upper_limit", "Upper Limit" };
    static const Group flash { "flash", "Flash" };
    static const Group gradient { "gradient", "Gradient" };
    static const Group parameters { "parameters", "Parameters" };
    struct Entry
    {
        const char* label; ///< null: only the help registry's text
        const Group* group;
    };
    static const std::map<std::string, Entry> table = {
        { "gauge/name", { "Name", &design } },
        { "gauge/input", { "Input", &design } },
        { "gauge/inputFilter", { "Input Filter", &design } },
        { "gauge/inputPreviewValue", { "Preview Value", &design } },
        { "gauge/left", { "Left", &layout } },
        { "gauge/top", { "Top", &layout } },
        { "gauge/width", { "Width", &layout } },
        { "gauge/height", { "Height", &layout } },
        { "gauge/lineColour", { "Line Colour", &appearance } },
        { "gauge/backgroundColour", { "Background Colour", &appearance } },
        { "gauge/fillColour", { "Fill Colour", &appearance } },
        { "gauge/backgroundImage", { "Background Image", &appearance } },
        { "gauge/transparentColour", { "Transparent Colour", &appearance } },
        { "gauge/transparent", { "Transparent", &appearance } },
        { "gauge/textColour", { "Text Colour", &appearance } },
        { "gauge/font", { "Font", &appearance } },
        { "gauge/textJustify", { "Justify", &appearance } },
        { "gauge/textDirection", { "Direction", &appearance } },
        { "gauge/startValue", { "Start Value", &data } },
        { "gauge/endValue", { "End Value", &data } },
        { "gauge/segmentSize", { "Segment Size", &data } },
        { "gauge/colourMode", { "Colour Mode", &colourMode } },
        { "gauge/alarmLimit", { "Alarm Limit", &colourMode } },
        { "gauge/alarmColour", { "Alarm Colour", &colourMode } },
        { "gauge/alarmFlash", { "Alarm Flash", &colourMode } },
        { "gauge/colourModeInput", { "Alarm Input", &colourMode } },
        { "gauge/colourDriveInput", { "Colour Input", &colourMode } },
        { "gauge/colourDriveColourMap", { "Colour Map", &colourMode } },
        { "gauge/colourPreview", { "Colour Preview", &colourMode } },
        { "gauge/graphicInput", { nullptr, &design } },
        { "gauge/inputX", { nullptr, &design } },
        { "gauge/inputY", { nullptr, &design } },
        { "gauge/inputFilterX", { nullptr, &design } },
        { "gauge/inputFilterY", { nullptr, &design } },
        { "gauge/inputPreviewValueX", { nullptr, &design } },
        { "gauge/inputPreviewValueY", { nullptr, &design } },
        { "gauge/caption", { nullptr, &design } },
        { "gauge/onColour", { nullptr, &appearance } },
        { "gauge/offColour", { nullptr, &appearance } },
        { "gauge/labelColour", { nullptr, &appearance } },
        { "gauge/labelFont", { nullptr, &appearance } },
        { "gauge/borderColour", { nullptr, &appearance } },
        { "gauge/singleLineMode", { nullptr, &appearance } },
        { "gauge/fillBarFromCenterHorizontal", { nullptr, &appearance } },
        { "gauge/fillBarFromCenterVertical", { nullptr, &appearance } },
        { "gauge/barTachoRectangular", { nullptr, &appearance } },
        { "gauge/smoothEdges", { nullptr, &appearance } },
        { "gauge/separatorsBetweenBars", { nullptr, &appearance } },
        { "gauge/squareMode", { nullptr, &appearance } },
        { "gauge/colourMap", { nullptr, &appearance } },
        { "gauge/animationFile", { nullptr, &appearance } },
        { "gauge/formatString", { nullptr, &data } },
        { "gauge/labelFrequency", { nullptr, &data } },
        { "gauge/labelDivisor", { nullptr, &data } },
        { "gauge/minimumValueX", { nullptr, &data } },
        { "gauge/minimumValueY", { nullptr, &data } },
        { "gauge/maximumValueX", { nullptr, &data } },
        { "gauge/maximumValueY", { nullptr, &data } },
        { "gauge/textHistoryLineCount", { nullptr, &data } },
        { "gauge/specialFormat", { nullptr, &data } },
        { "gauge/cursorPixelSize", { nullptr, &cursor } },
        { "gauge/cursorShape", { nullptr, &cursor } },
        { "gauge/cursorThickness", { nullptr, &cursor } },
        { "gauge/lowerLimitEnabled", { nullptr, &lowerLimit } },
        { "gauge/lowerLimitEnd", { nullptr, &lowerLimit } },
        { "gauge/lowerLimitColour", { nullptr, &lowerLimit } },
        { "gauge/upperLimitEnabled", { nullptr, &upperLimit } },
        { "gauge/upperLimitStart", { nullptr, &upperLimit } },
        { "gauge/upperLimitColour", { nullptr, &upperLimit } },
        { "gauge/lowerLimitFlash", { nullptr, &flash } },
        { "gauge/upperLimitFlash", { nullptr, &flash } },
        { "gauge/flashAllEnabled", { nullptr, &flash } },
        { "gauge/flashAllStart", { nullptr, &flash } },
        { "gauge/flashRate", { nullptr, &flash } },
        { "gauge/gradientFillEnable", { nullptr, &gradient } },
        { "gauge/gradientDirection", { nullptr, &gradient } },
        { "gauge/gradientStartColour", { nullptr, &gradient } },
        { "gauge/gradientEndColour", { nullptr, &gradient } },
        { "filter/valueLimitMin", { nullptr, &parameters } },
        { "filter/valueLimitMax", { nullptr, &parameters } },
        { "filter/rateLimitRate", { nullptr, &parameters } },
        { "filter/timeUpdatePeriodMs", { nullptr, &parameters } },
        { "filter/timeRollingPeriodMs", { nullptr, &parameters } },
        { "filter/filterTimeoutValue", { nullptr, &parameters } },
        { "filter/filterTimeoutMillisec", { nullptr, &parameters } },
        { "filter/filterResetSource", { nullptr, &parameters } },
        { "filter/filterResetTrigger", { nullptr, &parameters } },
        { "gauge/bitCount", { nullptr, &parameters } },
    };
    std::shared_ptr<PropInfo> info = PropInfo::find(key);
    // Only a description without a group is completed; one that already has a group is returned as
    // it was found.
    if (info->groupKey.empty()) {
        auto it = table.find(vork::toUtf8(key));
        // A key missing from the table falls under Design. An existing label is kept, and the
        // table's label is used only when there is none.
        const Group& group = it != table.end() ? *it->second.group : design;
        info->groupKey = vork::String(group.key);
        info->groupCaption = vork::translate(group.caption);
        if (info->label.empty() && it != table.end() && it->second.label)
            info->label = vork::translate(it->second.label);
    }
    return info;
}

// --- vork::Model

vork::String GaugeModel::text(const vork::ModelIndex& index, int kind) const
{
    // Other roles get an empty string, as does an index that leads to no gauge.
    if (kind != vork::RoleDisplay && kind != vork::RoleAltText)
        return vork::String();
    Gauge* gauge = gaugeAt(index).get();
    return gauge ? gauge->name() : vork::String();
}

bool GaugeModel::setData(const vork::ModelIndex& index, int role, const vork::Variant& value)
{
    // The only editable value is the name shown in the tree; the return value tells the view
    // whether the edit was taken.
    if (role != vork::RoleDisplay)
        return false;
    Gauge* gauge = gaugeAt(index).get();
    if (!gauge)
        return false;
    gauge->setName(value.toString());
    notifyDataChanged(vork::ModelSelection(index));
    return true;
}

int GaugeModel::rowCount(const vork::ModelIndex& parent) const
{
    // The invalid index stands for the root, so the top level of the view lists the page's own
    // gauges.
    if (!parent.isValid())
        return root_->childCount();
    Gauge* gauge = gaugeAt(parent).get();
    return gauge ? gauge->childCount() : 0;
}

int GaugeModel::columnCount(const vork::ModelIndex&) const
{
    return 1;
}

vork::String GaugeModel::columnTitle(int, const vork::ModelIndex&) const
{
    return vork::translate("Gauge Structure");
}

std::uint32_t GaugeModel::flags(const vork::ModelIndex&) const
{
    return vork::ItemPlain;
}

bool GaugeModel::hasChildren(const vork::ModelIndex& index) const
{
    return rowCount(index) > 0;
}

// Asks whether children are possible, not whether there are some: an empty group says yes here and
// no in hasChildren, which lets it serve as a drop target. The page level also says yes, but an
// index that no longer leads to a gauge does not.
bool GaugeModel::canHaveChildren(const vork::ModelIndex& index) const
{
    if (Gauge* gauge = gaugeAt(index).get())
        return gauge->asGroup() != nullptr;
    return !index.isValid();
}

vork::ModelIndex GaugeModel::index(int row, int column, const vork::ModelIndex& parent) const
{
    // The node put in is that of the parent, matching indexOf. The row is not checked here; one
    // out of range shows only when gaugeAt asks the container for that child.
    if (!parent.isValid())
        return vork::ModelIndex(row, column, root_->modelNode());
    Gauge* gauge = gaugeAt(parent).get();
    if (!gauge)
        return vork::ModelIndex();
    return vork::ModelIndex(row, column, gauge->modelNode());
}

vork::ModelIndex GaugeModel::parent(const vork::ModelIndex& index) const
{
    Gauge* gauge = gaugeAt(index).get();
    if (!gauge)
        return vork::ModelIndex();
    vork::ModelIndex parentIndex = parentIndexOf(gauge);
    // The parent takes over the column of the index asked about; an invalid index, meaning the
    // page level, is returned unchanged.
    if (parentIndex.isValid())
        parentIndex.setColumn(index.column());
    return parentIndex;
}

bool GaugeModel::isExpanded(const vork::ModelIndex& index) const
{
    Gauge* gauge = gaugeAt(index).get();
    return gauge && gauge->isExpanded();
}

void GaugeModel::setExpanded(const vork::ModelIndex& index, bool expanded)
{
    if (Gauge* gauge = gaugeAt(index).get())
        gauge->setExpanded(expanded);
}

bool GaugeModel::dropSelection(
    int action, const vork::ModelIndex& target, const vork::ModelSelection& items, vork::ModelSelection* out)
{
    // The view's action number is used directly as the drop position, so it must carry the values
    // DropInto and DropAfter that dropGauges compares with.
    return dropGauges(action, target, items, out);
}
