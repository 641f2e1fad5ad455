// The alarm page trigger: its two items, the page event and the chosen alarm channels.
#include "trelliq/alarms/alarm_trigger_model.h"

#include <algorithm>
#include <optional>

#include "setupvocab/vocabulary.h"
#include "trelliq/alarms/alarm_info.h"
#include "trelliq/display/display_model.h"
#include "trelliq/setup/channel.h"
#include "trelliq/setup/channel_filter_model.h"
#include "trelliq/setup/keypad_events.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/setup/setup_check_model.h"
#include "trelliq/setup/setup_item_helpers.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "trelliq/setup/tid_model.h"
#include "trelliq/setup/unified_channel.h"
#include "vork/base/format.h"

namespace {

// Keeps a choice of alarm channels in step with the setup items that carry it: a trigger output
// with one reference per chosen alarm, a math item and a button event on page 0. Ticking a row
// goes through setData to setTrigger, which writes the items and selected_ together inside an undo
// scope. Changes made to the items elsewhere set dirty_, and endUpdate then calls synchronise to
// read the items again and, outside an undo replay, repair them. busy_ spans the model's own
// writes, so that the events they raise start no second pass.
const char* const kTriggerName = "Alarm Page Trigger";
// findTriggerItem and findMathItem look the items up by these two texts, so changing either would
// leave the items of existing setups unadopted.
const char* const kMathName = "Alarm Page Math";
constexpr std::uint8_t kPageEventType = 6;

/// Sets a flag for its lifetime and restores the previous value.
class BusyFlag
{
public:
    explicit BusyFlag(bool& flag) : flag_(flag), previous_(flag) { flag = true; }
    // Scopes nest: selectAll holds one while each setTrigger opens another. Putting back the saved
    // value instead of false keeps busy_ set until the outermost scope ends.
    ~BusyFlag() { flag_ = previous_; }
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;

private:
    bool& flag_;
    bool previous_;
};

/// Brackets the trigger's repairs in the setup check list.
class TriggerCheckScope
{
public:
    explicit TriggerCheckScope(SetupCheckModel& model)
        : model_(model)
        , algorithm_(model.algorithm<SetupCheckAlarmTriggerModel>())
    {
        model_.beginUpdate(algorithm_);
    }
    ~TriggerCheckScope() { model_.endUpdate(algorithm_); }
    TriggerCheckScope(const TriggerCheckScope&) = delete;
    TriggerCheckScope& operator=(const TriggerCheckScope&) = delete;

private:
    SetupCheckModel& model_;
    SetupCheckAlgorithm& algorithm_;
};

std::uint16_t triggerEntryKey(SetupItem& entry)
{
    return entry.getValueT<std::uint16_t>(VID_RID, 0);
}

} // namespace

// --- outputs listener

AlarmTriggerModel::OutputsListener::OutputsListener(AlarmTriggerModel& owner, SetupGroupPtr group)
    : owner_(owner)
    , group_(std::move(group))
{
    if (group_)
        group_->addListener(this);
}

AlarmTriggerModel::OutputsListener::~OutputsListener()
{
    if (group_)
        group_->removeListener(this);
}

// Listening to the held items cannot report one that is not held yet, so this watches the group
// for outputs that appear or go, such as a trigger item coming back with undo. It only marks the
// model; endUpdate does the reading.
void AlarmTriggerModel::OutputsListener::onNodeEvent(const SetupNodeEvent& event)
{
    if ((event.flags & NodeGroup) && (event.flags & (NodeInserted | NodeRemoved)) && event.group() == group_
        && !owner_.busy_)
        owner_.dirty_ = true;
}

// --- construction

AlarmTriggerModel::AlarmTriggerModel(Setup& setup)
    : setup_(&setup)
{
    if (SetupItemPtr main = setup_->setupItem())
        outputs_ = std::make_unique<OutputsListener>(*this, main->childGroup(TID_OUTPUT, true));
    source_ = vork::RefCountedGuardedPtr<ChannelFilterModel>(&setup_->channelFilterModel(ChannelAlarm));
    if (ChannelFilterModel* source = source_.get())
        sourceChanged_ = source->dataChanged.connect(
            static_cast<const vork::GuardedObject*>(this), [this](const vork::ModelSelection&, const vork::Model*) {
                // the alarm list changed (a channel came back with undo, say): read the choice again
                if (!busy_ && setup_)
                    synchronise(false);
                notifyAllChanged();
            });
    setup_->addSetupListener(this);
    synchronise(true);
}

AlarmTriggerModel::~AlarmTriggerModel()
{
    detach();
}

void AlarmTriggerModel::detach()
{
    if (!setup_)
        return;
    setup_->removeSetupListener(this);
    sourceChanged_.disconnect();
    releaseItems();
    outputs_.reset();
    selected_.clear();
    scratch_.clear();
    source_ = nullptr;
    setup_ = nullptr;
    // Sent last, when source_ is already null, so that a view asking for rowCount in response gets
    // 0.
    notifyAllChanged();
}

// --- the choice

bool AlarmTriggerModel::isTrigger(const Channel* channel) const
{
    // Guards of dead channels read as null, so without this test a null argument would match one
    // of them.
    if (!channel)
        return false;
    return std::any_of(selected_.begin(), selected_.end(),
        [channel](const vork::GuardedPtr<Channel>& c) { return c.get() == channel; });
}

int AlarmTriggerModel::selectedCount() const
{
    return static_cast<int>(
        std::count_if(selected_.begin(), selected_.end(), [](const vork::GuardedPtr<Channel>& c) { return c.get() != nullptr; }));
}

// selected_ and the reference numbers run in parallel: the channel at position p has reference p +
// 1. Both branches have to keep that, since a removal finds its reference by position.
bool AlarmTriggerModel::setTrigger(Channel* channel, bool on)
{
    // A choice that already stands, a null channel or a detached model counts as success and opens
    // no undo macro.
    if (!setup_ || !channel || isTrigger(channel) == on)
        return true;
    // the model's own writes raise node events when the macro closes: they need no synchronising
    BusyFlag busy(busy_);
    SetupUndoScope scope(*setup_, vork::translate("Set Alarm Trigger"));
    if (on) {
        if (static_cast<int>(selected_.size()) >= maxTriggers)
            return false;
        SetupChannel* primary = primarySetupChannel(channel);
        if (!primary || !primary->item())
            return false;
        if (!trigger_ || !math_)
            ensureItems();
        // With three alarms chosen the new one gets number 4. The limit of maxTriggers keeps the
        // highest at 64, one below the number of the math link.
        const auto key = static_cast<std::uint16_t>(selected_.size() + 1);
        trigger_->createReference(key, VID_NAME, primary->item().get());
        selected_.emplace_back(channel);
    } else {
        const auto found = std::find_if(selected_.begin(), selected_.end(),
            [channel](const vork::GuardedPtr<Channel>& c) { return c.get() == channel; });
        const int p = static_cast<int>(found - selected_.begin());
        if (trigger_) {
            trigger_->removeReference(static_cast<std::uint16_t>(p + 1));
            // Closes the gap the removed reference leaves. With four alarms and p = 1, reference 2
            // goes, 3 becomes 2 and 4 becomes 3; the math link lies above maxTriggers and keeps
            // its number.
            for (const SetupItemPtr& entry : referenceEntries()) {
                const std::uint16_t m = triggerEntryKey(*entry);
                if (m > p + 1 && m <= maxTriggers)
                    entry->insertValueT<std::uint16_t>(VID_RID, static_cast<std::uint16_t>(m - 1));
            }
        }
        selected_.erase(std::remove_if(selected_.begin(), selected_.end(),
                            [channel](const vork::GuardedPtr<Channel>& c) { return c.get() == channel; }),
            selected_.end());
        // The last alarm takes both items with it. updateMathOperators below then finds math_ null
        // and does nothing.
        if (selected_.empty())
            removeItems();
    }
    updateMathOperators();
    notifyAllChanged();
    return true;
}

// Refusals are ignored. With 70 alarm rows, none chosen and each one storable, rows 0 to 63 are
// taken and the last six stay unchosen.
void AlarmTriggerModel::setAllTriggers(bool on)
{
    const int n = rowCount();
    for (int row = 0; row < n; ++row)
        setTrigger(channelAt(row).get(), on);
}

void AlarmTriggerModel::selectAll()
{
    if (!setup_)
        return;
    BusyFlag busy(busy_);
    SetupUndoScope scope(*setup_, vork::translate("Alarm Triggers: Select All"));
    setAllTriggers(true);
}

void AlarmTriggerModel::selectNone()
{
    if (!setup_)
        return;
    BusyFlag busy(busy_);
    SetupUndoScope scope(*setup_, vork::translate("Alarm Triggers: Select None"));
    setAllTriggers(false);
}

vork::GuardedPtr<Channel> AlarmTriggerModel::channelAt(int row) const
{
    ChannelFilterModel* source = source_.get();
    if (!source || row < 0 || row >= source->rowCount())
        return {};
    return vork::GuardedPtr<Channel>(source->objectAt(row));
}

std::uint16_t AlarmTriggerModel::alarmPageIndex() const
{
    if (!setup_)
        return 0xffff;
    return setup_->displayModel().code == 8 ? 5 : 0xffff;
}

// --- items

void AlarmTriggerModel::setHeld(SetupItemPtr& holder, SetupItemPtr item)
{
    setListenedItem(holder, *this, std::move(item));
}

// Returns a separate list, so callers can remove or renumber entries in the loop without shifting
// the child indexes they walk.
std::vector<SetupItemPtr> AlarmTriggerModel::referenceEntries() const
{
    std::vector<SetupItemPtr> out;
    if (!trigger_)
        return out;
    const int n = trigger_->childCount(TID_REFERENCE);
    for (int i = 0; i < n; ++i)
        if (SetupItemPtr entry = trigger_->childAt(TID_REFERENCE, i))
            out.push_back(entry);
    return out;
}

SetupItemPtr AlarmTriggerModel::findTriggerItem() const
{
    SetupItemPtr main = setup_ ? setup_->setupItem() : nullptr;
    return main ? main->findShallowUtf8(TID_OUTPUT, VID_NAME, kTriggerName) : nullptr;
}

SetupItemPtr AlarmTriggerModel::findMathItem() const
{
    SetupItemPtr main = setup_ ? setup_->setupItem() : nullptr;
    return main ? main->findShallowUtf8(TID_MATHS, VID_NAME, kMathName) : nullptr;
}

SetupItemPtr AlarmTriggerModel::alarmPageItem() const
{
    const std::uint16_t page = alarmPageIndex();
    return page == 0xffff ? nullptr : setup_->pageItem(page);
}

void AlarmTriggerModel::createMathItem()
{
    SetupItemPtr main = setup_->setupItem();
    SetupItemPtr math = main ? main->insertChild(TID_MATHS, -1) : nullptr;
    if (!math)
        return;
    math->insertString(VID_NAME, kMathName);
    setHeld(math_, math);
}

void AlarmTriggerModel::ensureItems()
{
    if (!math_)
        createMathItem();
    if (!trigger_) {
        SetupItemPtr main = setup_->setupItem();
        SetupItemPtr trigger = main ? main->insertChild(TID_OUTPUT, -1) : nullptr;
        if (trigger) {
            trigger->insertString(VID_NAME, kTriggerName);
            trigger->insertValueT<std::uint16_t>(VID_OUTPUT_TYPE, 1);
            setHeld(trigger_, trigger);
        }
    }
    linkItems();
}

void AlarmTriggerModel::linkItems()
{
    if (!trigger_ || !math_)
        return;
    // Written only when the link differs, so a repair of a setup that is already linked adds no
    // change here.
    if (trigger_->getReference(alarms::sourceKey) != math_)
        trigger_->createReference(alarms::sourceKey, VID_NAME, math_.get());
    const std::uint16_t page = alarmPageIndex();
    KeypadEvents events(*setup_);
    if (setup_->pageItem(0))
        events.addButtonEvent(*trigger_, 0, kPageEventType, pageEventKey, 0, page);
    if (page != 0xffff)
        events.removeButton(page, pageEventKey);
}

// n operands need n - 1 operators between them. Three alarms give 5 entries with VID_OPERATOR 0,
// 1, 0, 1, 0; one alarm gives a single entry 0, and an empty choice gives none.
bool AlarmTriggerModel::updateMathOperators()
{
    if (!math_)
        return false;
    const int n = static_cast<int>(selected_.size());
    const int wanted = n == 0 ? 0 : 2 * n - 1;
    bool changed = setChildCount(*math_, TID_GROUP, wanted);
    for (int i = 0; i < wanted; ++i)
        if (SetupItemPtr entry = math_->childAt(TID_GROUP, i))
            changed = entry->insertValueIfChangedT<std::uint16_t>(VID_OPERATOR, static_cast<std::uint16_t>(i % 2))
                || changed;
    return changed;
}

void AlarmTriggerModel::removeItems()
{
    KeypadEvents(*setup_).removeButton(0, pageEventKey);
    // The local copy keeps the item reachable after the release has cleared trigger_, and the
    // release comes first so that the model has let go of the item before it is removed.
    if (SetupItemPtr trigger = trigger_) {
        releaseTriggerItem();
        if (trigger->isValid())
            trigger->remove();
    }
    if (SetupItemPtr math = math_) {
        releaseMathItem();
        if (math->isValid()) {
            math->removeReferrers();
            math->remove();
        }
    }
}

void AlarmTriggerModel::releaseTriggerItem()
{
    setHeld(trigger_, nullptr);
}

void AlarmTriggerModel::releaseMathItem()
{
    setHeld(math_, nullptr);
}

void AlarmTriggerModel::releaseItems()
{
    releaseTriggerItem();
    releaseMathItem();
}

// --- synchronising

bool AlarmTriggerModel::synchronise()
{
    return synchronise(true);
}

// Lets go of removed items and adopts others by name, builds the list from the references in
// scratch_, takes it over if it differs, then with repair renumbers the references or removes an
// empty trigger. Returns false at once while busy_ is set, so it cannot re-enter itself.
bool AlarmTriggerModel::synchronise(bool repair)
{
    if (busy_ || !setup_)
        return false;
    // Declared before the undo and check scopes and therefore destroyed after them, so busy_ is
    // still set when they close and raise their events.
    BusyFlag busy(busy_);
    bool changed = false;
    if (trigger_ && !trigger_->isValid()) {
        releaseTriggerItem();
        changed = true;
    }
    if (math_ && !math_->isValid()) {
        releaseMathItem();
        changed = true;
    }
    if (!trigger_)
        if (SetupItemPtr found = findTriggerItem()) {
            setHeld(trigger_, found);
            changed = true;
        }
    if (!math_)
        if (SetupItemPtr found = findMathItem()) {
            setHeld(math_, found);
            changed = true;
        }

    scratch_.clear();
    // Optional, because reading alone must open neither scope, while a repair needs both until the
    // function returns.
    std::optional<SetupUndoScope> undo;
    std::optional<TriggerCheckScope> checks;
    if (repair) {
        undo.emplace(*setup_, SetupUndoScope::Immediate);
        checks.emplace(setup_->setupCheckModel());
    }
    ChannelFilterModel* source = source_.get();
    for (const SetupItemPtr& entry : referenceEntries()) {
        const std::uint16_t key = triggerEntryKey(*entry);
        if (key == alarms::sourceKey)
            continue;
        SetupItemPtr target = trigger_->getReference(key);
        Channel* channel = target && source ? source->findByItem(target.get()) : nullptr;
        if (channel) {
            scratch_.emplace_back(channel);
            continue;
        }
        if (!repair)
            continue;
        setup_->setupCheckModel().addWarning(
            vork::FormatArgs(vork::translate("Removed invalid reference \"%0\" from Alarm Page Trigger"))
                .arg(entry->name())
                .str(),
            alarmPageItem(), true);
        entry->remove();
        changed = true;
    }
    // Compares live pointers in order, so a chosen channel that has died, now null in selected_,
    // counts as a change.
    const bool same = scratch_.size() == selected_.size()
        && std::equal(scratch_.begin(), scratch_.end(), selected_.begin(),
            [](const vork::GuardedPtr<Channel>& a, const vork::GuardedPtr<Channel>& b) { return a.get() == b.get(); });
    if (!same) {
        selected_ = scratch_;
        changed = true;
    }
    if (repair) {
        if (!selected_.empty() && trigger_) {
            // Numbers follow the order of the entries, the order in which scratch_ was filled,
            // which restores the match between position and number. Entries 1, 3 and 65 with two
            // alarms become 1, 2 and 65.
            int number = 0;
            for (const SetupItemPtr& entry : referenceEntries()) {
                if (triggerEntryKey(*entry) == alarms::sourceKey)
                    continue;
                // Number 65 belongs to the math link, so a 65th alarm entry would get 66.
                if (++number == alarms::sourceKey)
                    ++number;
                if (triggerEntryKey(*entry) != number) {
                    entry->insertValueT<std::uint16_t>(VID_RID, static_cast<std::uint16_t>(number));
                    changed = true;
                }
            }
            changed = updateMathOperators() || changed;
        } else if (selected_.empty() && trigger_) {
            setup_->setupCheckModel().addWarning(
                vork::translate("Removed empty Alarm Page Trigger"), alarmPageItem(), true);
            removeItems();
            changed = true;
        }
        linkItems();
    }
    return changed;
}

void AlarmTriggerModel::onNodeEvent(const SetupNodeEvent&)
{
    if (!busy_)
        dirty_ = true;
}

// While busy_ is set or the setup is not yet initialised, dirty_ is kept, so the work is done at
// the end of a later batch.
void AlarmTriggerModel::endUpdate(bool)
{
    if (busy_ || !setup_ || !setup_->isInitialized() || !dirty_)
        return;
    dirty_ = false;
    const bool replaying = setup_->isUndoExecuting() || setup_->isReplayingUndo();
    // A replay puts the items back itself, so here they are only read; a repair would write to the
    // setup and open an undo scope in the middle of the replay.
    if (synchronise(!replaying))
        notifyAllChanged();
}

// --- model

vork::String AlarmTriggerModel::text(const vork::ModelIndex& index, int kind) const
{
    ChannelFilterModel* source = source_.get();
    if (!source || index.row() < 0 || index.row() >= source->rowCount())
        return vork::String();
    // Rows match the source one to one, but the index belongs to this model, so a new one is made
    // for the source.
    return source->text(source->index(index.row(), 0), kind);
}

vork::Variant AlarmTriggerModel::data(const vork::ModelIndex& index, int role) const
{
    if (role == vork::RoleCheckState) {
        vork::GuardedPtr<Channel> channel = channelAt(index.row());
        return channel ? vork::Variant(isTrigger(channel.get())) : vork::noValue();
    }
    ChannelFilterModel* source = source_.get();
    if (!source || index.row() < 0 || index.row() >= source->rowCount())
        return vork::noValue();
    return source->data(source->index(index.row(), 0), role);
}

bool AlarmTriggerModel::setData(const vork::ModelIndex& index, int role, const vork::Variant& value)
{
    if (role != vork::RoleCheckState)
        return false;
    vork::GuardedPtr<Channel> channel = channelAt(index.row());
    if (!channel)
        return false;
    // A value that does not convert to bool leaves ok false, and the choice is not touched.
    bool ok = false;
    const bool on = value.toBool(&ok);
    return ok && setTrigger(channel.get(), on);
}

int AlarmTriggerModel::rowCount(const vork::ModelIndex& parent) const
{
    ChannelFilterModel* source = source_.get();
    return source && !parent.isValid() ? source->rowCount() : 0;
}

int AlarmTriggerModel::columnCount(const vork::ModelIndex&) const
{
    return 1;
}

vork::String AlarmTriggerModel::columnTitle(int column, const vork::ModelIndex&) const
{
    return column == 0 ? vork::translate("Alarm") : vork::String();
}

std::uint32_t AlarmTriggerModel::flags(const vork::ModelIndex& index) const
{
    return index.row() >= 0 && index.row() < rowCount() && index.column() == 0
        ? vork::ItemPlain | vork::ItemCheckable
        : 0u;
}
