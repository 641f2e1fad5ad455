// Setup channels: construction, refresh and links, names, sources, cross references, editor range,
// units mode and removal. The sensor half is in setup_channel_sensor.cpp.
#include "trelliq/setup/setup_channel.h"

#include <algorithm>
#include <set>

#include "trelliq/display/display_model.h"
#include "trelliq/setup/enum_names.h"
#include "trelliq/setup/input_modifier_chain.h"
#include "trelliq/setup/sensor_conversion.h"
#include "trelliq/setup/sensor_items.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "trelliq/setup/unified_channel.h"
#include "trelliq/setup/unified_channel_model.h"
#include "trelliq/setup/units.h"
#include "vork/base/format.h"

namespace {

// An entry without VID_RID reads as key 0, which isSourceKey rejects, so it is passed over
// wherever sources are collected.
std::uint16_t keyOf(SetupItem& entry)
{
    return entry.getValueT<std::uint16_t>(VID_RID, 0);
}

// Keys 1 to 64 are sources. Key 65 is the sensor and must stay outside, or the sensor would be
// followed as a source by the circle check and the dependants list.
bool isSourceKey(std::uint16_t key)
{
    return key >= 1 && key <= 64;
}

/// The item's own reference entries (TID_REFERENCE children), in order.
std::vector<SetupItemPtr> referenceEntries(SetupItem& item)
{
    // The list is a copy, so callers can remove entries while they walk it, as
    // upgradeCrossReferences does.
    std::vector<SetupItemPtr> list;
    if (SetupGroupPtr refs = item.childGroup(TID_REFERENCE, false))
        for (int i = 0; i < refs->size(); ++i)
            if (SetupItemPtr entry = refs->item(i))
                list.push_back(entry);
    return list;
}

} // namespace

// The item's half of the association lives here, beside the only class that makes it.
void SetupItem::associateChannel(SetupChannel* channel)
{
    // Once set, the association can be confirmed with the same channel or cleared with null, but
    // not moved to another channel. A second mode-1 channel for the same item therefore throws
    // while the first is associated.
    if (channel && channel->item().get() != this)
        throw vork::InternalException("Unexpected SetupItem <=> SetupChannel association");
    SetupChannel* current = channel_.get();
    if (current && current != channel)
        throw vork::InternalException("Unexpected SetupItem <=> SetupChannel change of association");
    channel_ = channel;
}

// Mode 1 makes the item's own channel, associated with it and listening to it. Another mode, such
// as the 0 in removeChannelItem, gives a temporary wrapper that leaves association and listeners
// alone. listening_ is set before refresh so that attachSensor also registers with the sensor.
SetupChannel::SetupChannel(SetupItemPtr item, int mode)
    : item_(std::move(item))
{
    if (!item_)
        throw vork::InternalException("SetupChannel: no channel item");
    if (mode == 1) {
        item_->associateChannel(this);
        item_->addListener(this);
        listening_ = true;
    }
    // The destructor doesn't run when a constructor throws, so the listeners are taken off here;
    // left in place, they would point to a channel that no longer exists.
    try {
        refresh();
        upgradeCrossReferences();
    } catch (...) {
        if (listening_) {
            item_->removeListener(this);
            if (sensor_)
                sensor_->removeListener(this);
        }
        throw;
    }
}

SetupChannel::~SetupChannel()
{
    if (listening_) {
        item_->removeListener(this);
        if (sensor_)
            sensor_->removeListener(this);
    }
    unifiedChannel_.reset();
    dependants_.clear();
    conversion_.reset();
    value_ = vork::Variant();
    sensor_ = nullptr;
    item_ = nullptr;
}

Setup& SetupChannel::getSetup() const
{
    return item_->setup();
}

vork::String SetupChannel::undoText(const char* text, const vork::String& arg) const
{
    return vork::FormatArgs(vork::translate(text)).arg(arg).str();
}

// Any event of the item or its sensor only sets the flag; the reading is put off until update().
void SetupChannel::onNodeEvent(const SetupNodeEvent&)
{
    dirty_ = true;
}

// --- refresh and links

void SetupChannel::attachSensor(SetupItemPtr sensor)
{
    if (sensor == sensor_)
        return;
    if (listening_ && sensor_)
        sensor_->removeListener(this);
    sensor_ = std::move(sensor);
    if (listening_ && sensor_)
        sensor_->addListener(this);
}

// The name is read before readFlags, which compares name_ with the predefined and special names.
// It is read again only when its hash has changed, and a detached item leaves the last name in
// place.
void SetupChannel::refresh()
{
    label_.clear();
    if (item_->isValid()) {
        const std::uint64_t hash = item_->getValueHash(VID_NAME);
        if (hash != nameHash_) {
            nameHash_ = hash;
            name_ = item_->name();
        }
    }
    readFlags();
    attachSensor(item_->getReference(65));
    dirty_ = false;
}

void SetupChannel::readFlags()
{
    if (!item_->isValid())
        return; // a detached channel answers from its caches
    ChannelFlags f = 0;
    if (item_->getValueT<std::uint8_t>(VID_HIDDEN, 0) != 0)
        f |= ChannelHidden;
    if (item_->isPredefined(vork::toUtf8(name_)))
        f |= ChannelPredefined;
    // Items other than outputs are inputs, and one that isn't CAN counts as predefined even when
    // its name isn't. The sensor tests below are for outputs only.
    if (item_->tid() != TID_OUTPUT) {
        f |= ChannelInput;
        f |= isCanItem(item_.get()) ? ChannelCan : ChannelPredefined;
        flags_ = f;
        return;
    }
    f |= ChannelOutput;
    const std::uint16_t type = outputType();
    if (type == 1)
        f |= ChannelOutputType1;
    if (type == 2)
        f |= ChannelOutputType2;
    if (specialChannelNames().contains(name_)) {
        f |= ChannelSystem | ChannelHidden;
    } else {
        const std::uint16_t t = sensorType();
        // Decides whether ChannelManual is possible at all. Text, alarm, timer and bitmap selector
        // channels leave it false; an on-change channel allows it except on display code 8. The
        // flag then also needs VID_AUTO to be 0 or missing.
        bool manualTest = false;
        switch (t) {
        case TID_ERROR_STRING:
            f |= ChannelText;
            break;
        case TID_ALARM:
            f |= ChannelAlarm;
            break;
        case TID_STOPWATCH:
        case 217:
        case TID_PERFORMANCE_TIMER:
            f |= ChannelTimer;
            break;
        case TID_BITMAP_SEL:
            f |= ChannelBitmapSelector;
            break;
        case TID_ON_CHANGE:
            f |= ChannelOnChange;
            manualTest = getSetup().displayModel().code != 8;
            break;
        default:
            manualTest = true;
            break;
        }
        if (manualTest && item_->getValueT<std::uint8_t>(VID_AUTO, 0) == 0)
            f |= ChannelManual;
        if (isInternalStateSourceType(t) || (t == TID_LAP_TIME_SSR && name_ == L"Fastest Lap Time"))
            f |= ChannelInternalState;
        if (isFilterType(t))
            f |= ChannelFilterKind;
    }
    // An output counts as CAN through the item under key 1, and remove() relies on this to delete
    // the source along with the channel.
    if (isCanItem(item_->getReference(1).get()))
        f |= ChannelCan;
    flags_ = f;
}

// Brings this channel and then its dependants up to date. If A feeds B and B feeds C, a change in
// A refreshes A and marks B, whose own update refreshes it and marks C.
void SetupChannel::update()
{
    if (updating_)
        return; // a source loop in the setup ends here
    updating_ = true;
    // Clears updating_ on every way out, also when refresh throws; otherwise later updates would
    // return at once.
    struct Reset
    {
        bool& flag;
        ~Reset() { flag = false; }
    } reset { updating_ };
    if (dirty_) {
        refresh();
        if (auto* unified = dynamic_cast<UnifiedChannel*>(unifiedChannel_.get()))
            unified->markDirty();
        // a dependant still updating further up is this channel's own source in a loop: marking it
        // again would leave it dirty after every pass
        for (const auto& d : dependants_)
            if (SetupChannel* dependant = d.get(); dependant && !dependant->updating_)
                dependant->markDirty();
    }
    // Walks a copy, since a nested update that changes dependants_ would invalidate the loop.
    // Dependants are visited even when this channel was clean, because one further down may be
    // dirty.
    const std::vector<vork::GuardedPtr<SetupChannel>> dependants = dependants_;
    for (const auto& d : dependants)
        if (SetupChannel* dependant = d.get())
            dependant->update();
}

// An owner can be set once or cleared, not exchanged: moving to another unified channel takes a
// call with an empty pointer first. The new owner has to contain this channel already.
void SetupChannel::setUnifiedChannel(const vork::GuardedPtr<Channel>& owner)
{
    if (!owner) {
        unifiedChannel_.reset();
        return;
    }
    if (unifiedChannel_.get() == owner.get())
        return;
    if (unifiedChannel_)
        throw vork::InternalException("SetupChannel::setUnifiedChannel unexpected change of ownership");
    auto* unified = dynamic_cast<UnifiedChannel*>(owner.get());
    if (!unified || !unified->contains(this))
        throw vork::InternalException("SetupChannel::setUnifiedChannel expected owner to contain 'this'");
    unifiedChannel_ = owner;
}

// Returns false only when the held owner still contains this channel. True means that the owner
// was looked up again, also when the same or none was found, and refreshLinks passes that on.
bool SetupChannel::recheckUnifiedChannel()
{
    if (Channel* held = unifiedChannel_.get()) {
        auto* unified = dynamic_cast<UnifiedChannel*>(held);
        if (unified && unified->contains(this))
            return false;
        unifiedChannel_.reset();
    }
    UnifiedChannelModel* model = nullptr;
    try {
        model = &getSetup().channelModel();
    } catch (const vork::InternalException&) {
        // "Channel model not created yet.": nothing can own the channel
    }
    SetupChannel* user = model ? findUserChannel() : nullptr;
    unifiedChannel_ = vork::GuardedPtr<Channel>(user ? model->findUnifiedChannel(*user) : nullptr);
    return true;
}

// Collects the outputs that use this channel as a source. Sensor references, gauges and cross
// references are left out by the key range and the owner type. An output that uses the channel
// under two keys appears twice.
void SetupChannel::readDependants(std::vector<vork::GuardedPtr<SetupChannel>>& out)
{
    Setup& setup = getSetup();
    std::vector<SetupItemPtr> entries;
    item_->referrers(entries);
    for (const SetupItemPtr& entry : entries) {
        SetupItemPtr owner = entry->parentItem();
        if (!owner || owner->tid() != TID_OUTPUT || !isSourceKey(keyOf(*entry)))
            continue;
        vork::GuardedPtr<Channel> channel = setup.channelForItem(owner.get());
        if (SetupChannel* dependant = channel ? channel->asSetupChannel() : nullptr)
            out.emplace_back(dependant);
    }
}

int SetupChannel::countSourceEntries()
{
    int sources = 0;
    for (const SetupItemPtr& entry : referenceEntries(*item_))
        if (isSourceKey(keyOf(*entry)))
            ++sources;
    return sources;
}

// The stamp makes repeated calls for one state of the setup cheap: the second returns false
// without reading. True means that the links may have changed, whether by a new owner lookup,
// other dependants or another number of sources.
bool SetupChannel::refreshLinks(std::int64_t stamp)
{
    if (linkStamp_ == stamp)
        return false;
    linkStamp_ = stamp;
    if (!item_->isValid())
        return false;
    const bool ownerChanged = recheckUnifiedChannel();
    std::vector<vork::GuardedPtr<SetupChannel>> dependants;
    readDependants(dependants);
    const int sources = countSourceEntries();
    // Compared by item and in order, not by channel pointer; a channel that is gone counts as a
    // difference. The source count is compared separately because a change in this channel's own
    // sources doesn't show in its dependants.
    const bool same = sources == sourceEntries_ && dependants.size() == dependants_.size()
        && std::equal(dependants.begin(), dependants.end(), dependants_.begin(),
            [](const auto& a, const auto& b) { return a && b && a->item() == b->item(); });
    if (same)
        return ownerChanged;
    dependants_.swap(dependants);
    sourceEntries_ = sources;
    return true;
}

// Works out the links as refreshLinks would and compares without storing them. The first
// difference is named in why, which is left untouched when all agree.
bool SetupChannel::linksCurrent(std::string& why)
{
    if (!item_->isValid())
        return true;
    // the owner a re-check would keep or find
    Channel* held = unifiedChannel_.get();
    auto* unified = dynamic_cast<UnifiedChannel*>(held);
    if (!unified || !unified->contains(this)) {
        UnifiedChannelModel* model = nullptr;
        try {
            model = &getSetup().channelModel();
        } catch (const vork::InternalException&) {
        }
        SetupChannel* user = model ? findUserChannel() : nullptr;
        Channel* expected = user ? model->findUnifiedChannel(*user) : nullptr;
        if (expected != held) {
            why = "owner";
            return false;
        }
    }
    std::vector<vork::GuardedPtr<SetupChannel>> dependants;
    readDependants(dependants);
    const bool same = dependants.size() == dependants_.size()
        && std::equal(dependants.begin(), dependants.end(), dependants_.begin(),
            [](const auto& a, const auto& b) { return a && b && a->item() == b->item(); });
    if (!same) {
        why = "dependants";
        return false;
    }
    if (countSourceEntries() != sourceEntries_) {
        why = "source entries";
        return false;
    }
    return true;
}

void SetupChannel::sourceChannels(std::vector<SetupChannel*>& out)
{
    if (!item_->isValid())
        return;
    for (const SetupItemPtr& entry : referenceEntries(*item_)) {
        if (!isSourceKey(keyOf(*entry)))
            continue;
        if (SetupItemPtr target = item_->getReference(keyOf(*entry)))
            if (SetupChannel* source = target->associatedChannel())
                out.push_back(source);
    }
}

// The cast value, -127, marks a kind not determined yet. After the first call the result is kept,
// and refresh() doesn't clear it.
std::int8_t SetupChannel::modifierKind()
{
    if (modifierKind_ == static_cast<std::int8_t>(0x81))
        modifierKind_ = modifierKindOf(*item_);
    return modifierKind_;
}

// Walks from an input modifier up to the channel it works for, following the first output that
// uses it. If a filter modifier feeds "Oil", a call on the filter gives "Oil", and a call on "Oil"
// gives itself. Null when no output uses the modifier or the modifiers form a loop.
SetupChannel* SetupChannel::findUserChannel()
{
    SetupChannel* channel = this;
    std::set<SetupChannel*> seen;
    while (channel && channel->modifierKind() != 0) {
        if (!seen.insert(channel).second)
            return nullptr;
        std::vector<SetupItemPtr> entries;
        channel->item()->referrers(entries);
        SetupChannel* next = nullptr;
        for (const SetupItemPtr& entry : entries) {
            SetupItemPtr owner = entry->parentItem();
            if (owner && owner->tid() == TID_OUTPUT && isSourceKey(keyOf(*entry))) {
                vork::GuardedPtr<Channel> user = getSetup().channelForItem(owner.get());
                next = user ? user->asSetupChannel() : nullptr;
                break;
            }
        }
        channel = next;
    }
    return channel;
}

vork::GuardedPtr<Channel> SetupChannel::firstUserChannel()
{
    std::vector<SetupItemPtr> entries;
    item_->referrers(entries);
    for (const SetupItemPtr& entry : entries)
        if (isSourceKey(keyOf(*entry)))
            if (SetupItemPtr owner = entry->parentItem())
                return getSetup().channelForItem(owner.get());
    return {};
}

bool SetupChannel::usesItemInChain(SetupItem* item)
{
    for (const SetupItemPtr& entry : referenceEntries(*item_)) {
        const std::uint16_t key = keyOf(*entry);
        if (!isSourceKey(key))
            continue;
        for (const SetupItemPtr& m : InputModifierChain(item_, key).modifiers())
            if (m.get() == item)
                return true;
    }
    return false;
}

bool SetupChannel::isRawPartnerOf(SetupChannel& text)
{
    if (&text == this || !item_->isValid())
        return false;
    const vork::String source = getSourceName();
    // Without the empty test, two channels with no source at all would pass as reading the same
    // one. The two then have to be a text sensor and an identity scalar, either way round.
    if (source.empty() || !(source == text.getSourceName()))
        return false;
    SetupItemPtr mine = getSensor();
    SetupItemPtr theirs = text.getSensor();
    return (isTextSensor(mine.get()) && isIdentityScalar(theirs.get()))
        || (isTextSensor(theirs.get()) && isIdentityScalar(mine.get()));
}

// Counts references of every kind, gauges and cross references included, so applyName's test for 1
// means that nothing else refers to the item.
int SetupChannel::referrerCount()
{
    std::vector<SetupItemPtr> entries;
    item_->referrers(entries);
    return static_cast<int>(entries.size());
}

// --- names

vork::String SetupChannel::baseName() const
{
    return stripChannelSuffixes(name_, flags_);
}

vork::String SetupChannel::getDisplayName() const
{
    return channelDisplayName(name_, flags_);
}

void SetupChannel::applyName(const vork::String& name)
{
    if (name == name_)
        return;
    // The old base name is needed before name_ changes. The input follows the rename if it shared
    // that base name or if nothing but this channel refers to it; an input with its own name and
    // other users stays as it is.
    const vork::String oldBase = baseName();
    vork::GuardedPtr<Channel> source = getSource(1);
    if (source && (source->getFlags() & ChannelInput)) {
        SetupChannel* raw = source->asSetupChannel();
        if (raw && (raw->baseName() == oldBase || raw->referrerCount() == 1)) {
            vork::String follow = stripChannelSuffixes(name, flags_);
            if ((flags_ & ChannelCanInput) == ChannelCanInput)
                follow += channel_suffix::can;
            if (raw->getName().endsWith(channel_suffix::raw))
                follow += channel_suffix::raw;
            raw->applyName(follow);
        }
    }
    name_ = name;
    item_->rename(name);
    if (hasOwnSensor())
        if (SetupItemPtr sensor = getSensor())
            sensor->rename(sensorName());
}

void SetupChannel::setName(const vork::String&)
{
    throw vork::InternalException("Unexpected call SetupChannel::setName(name)");
}

void SetupChannel::swapName(SetupChannel& other)
{
    SetupUndoScope scope(*item_, vork::translate("Swap channel name"));
    std::swap(name_, other.name_);
    item_->insertUtf16(VID_NAME, name_);
    other.item_->insertUtf16(VID_NAME, other.name_);
}

// A reference entry holds the name of its target, so writing another name redirects it. Only
// entries inside gauges are moved; one that lies within the other channel's own item is passed
// over, as it would refer to itself.
void SetupChannel::moveGaugeReferencesTo(SetupChannel& other)
{
    std::vector<SetupItemPtr> entries;
    item_->referrers(entries);
    for (const SetupItemPtr& entry : entries) {
        SetupItemPtr owner = entry->parentItem();
        if (!owner || owner->tid() == TID_XREF || !entry->hasValue(VID_NAME)
            || !entry->findAncestor(TID_GAUGE))
            continue;
        if (entry->isWithin(*other.item_))
            continue;
        entry->insertUtf16(VID_NAME, other.name_);
    }
}

void SetupChannel::referTo(std::uint16_t key, SetupChannel& other)
{
    item_->setReference(key, other.item_.get());
}

void SetupChannel::assignReference(std::uint16_t key, SetupItem* item)
{
    if (item)
        item->setReference(key, item_.get());
}

SetupItemPtr SetupChannel::getReference(std::uint16_t key)
{
    return item_->getReference(key);
}

// --- sources

bool SetupChannel::wouldCircle(SetupItem* start)
{
    // Follows source references from start and reports whether they lead to this channel's item;
    // start itself counts. If A reads B and B reads C, making A the source of C starts at A,
    // passes B and meets C. The seen set ends loops that are in the setup already.
    std::vector<SetupItemPtr> pending { SetupItemPtr(start) };
    std::set<SetupItem*> seen;
    while (!pending.empty()) {
        SetupItemPtr current = pending.back();
        pending.pop_back();
        if (!current)
            continue;
        if (current == item_)
            return true;
        if (!seen.insert(current.get()).second)
            continue;
        const std::vector<SetupItemPtr> entries = referenceEntries(*current);
        for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
            const std::uint16_t key = keyOf(**e);
            if (isSourceKey(key))
                pending.push_back(current->getReference(key));
        }
    }
    return false;
}

void SetupChannel::setSource(int index, const vork::GuardedPtr<Channel>& source)
{
    vork::GuardedPtr<Channel> candidate = source ? source->matchFilter(0x400) : vork::GuardedPtr<Channel>();
    if (candidate.get() == getSource(index).get())
        return;
    InputModifierChain chain(item_, static_cast<std::uint16_t>(index));
    SetupChannel* channel = candidate ? candidate->asSetupChannel() : nullptr;
    if (!channel) {
        chain.setSource(nullptr);
        return;
    }
    // Checked before anything is written, so the exception leaves the source unchanged.
    if (wouldCircle(channel->item().get()))
        throw vork::Exception(
            vork::translate("Can't set a source channel hat would cause a circular reference"));
    chain.setSource(channel->item().get());
}

vork::GuardedPtr<Channel> SetupChannel::getSource(int index)
{
    return InputModifierChain(item_, static_cast<std::uint16_t>(index)).sourceChannel();
}

// Follows key 1 only. Without a source the result is the channel's own item, which getRootSource
// takes to mean itself; in a loop it is the last item not seen before.
SetupItemPtr SetupChannel::lastOfPrimaryChain()
{
    SetupItemPtr last = item_;
    std::set<SetupItem*> seen { item_.get() };
    while (SetupItemPtr next = last->getReference(1)) {
        if (!seen.insert(next.get()).second)
            break;
        last = next;
    }
    return last;
}

vork::GuardedPtr<Channel> SetupChannel::getRootSource()
{
    SetupItemPtr last = lastOfPrimaryChain();
    if (last == item_)
        return vork::GuardedPtr<Channel>(this);
    return getSetup().channelForItem(last.get());
}

// The port stored on the item wins, with 0 as a valid port, hence the found flag; otherwise the
// setup is asked. -1 means that the chain doesn't end in a CAN item.
int SetupChannel::getCanPort()
{
    SetupItemPtr last = lastOfPrimaryChain();
    if (!isCanItem(last.get()))
        return -1;
    bool found = false;
    const auto port = last->getValueT<std::uint8_t>(VID_CAN_PORT, 0, &found);
    return found ? port : getSetup().canPortOf(*last);
}

bool SetupChannel::isLoggable()
{
    if (isInput())
        return false;
    vork::GuardedPtr<Channel> root = getRootSource();
    if (!root)
        return false;
    SetupChannel* rootChannel = root->asSetupChannel();
    if (rootChannel) {
        // An A2D item without a log index is loggable up to id 255: "A05 A/D" with id 5 passes,
        // the reset button with id 1000 doesn't. A missing id reads as 0xffff and fails too.
        SetupItem& rootItem = *rootChannel->item();
        if (rootItem.tid() == TID_A2D && !rootItem.hasValue(VID_LOG_INDEX)
            && rootItem.getValueT<std::uint16_t>(VID_IDNUM, 0xffff) > 255)
            return false;
    }
    return true;
}

bool SetupChannel::isCanSourced()
{
    vork::GuardedPtr<Channel> source = getSource(1);
    return source && (source->getFlags() & ChannelCanInput) == ChannelCanInput;
}

// Takes the name from the key-1 entry itself, while getSourceDisplayName goes through the modifier
// chain.
vork::String SetupChannel::getSourceName()
{
    if (isInput())
        return name_;
    return item_->getReferenceName(1);
}

vork::String SetupChannel::getSourceDisplayName()
{
    if (isInput())
        return getDisplayName();
    vork::GuardedPtr<Channel> source = getSource(1);
    return source ? source->getDisplayName() : vork::String();
}

vork::GuardedPtr<Channel> SetupChannel::matchFilter(ChannelFilterMask mask)
{
    return channelFilterAccepts(flags_, mask) ? vork::GuardedPtr<Channel>(this) : vork::GuardedPtr<Channel>();
}

vork::GuardedPtr<Channel> SetupChannel::findChannelForItem(SetupItem* item)
{
    return item && item == item_.get() ? vork::GuardedPtr<Channel>(this) : vork::GuardedPtr<Channel>();
}

// --- cross references

void SetupChannel::upgradeCrossReferences()
{
    // Moves cross references kept directly on the item into its TID_XREF child. The undo scope
    // begins with the first change, so constructing a channel that needs none begins nothing.
    if (!item_->isValid())
        return;
    SetupUndoScope scope(getSetup(), SetupUndoScope::Grouping);
    bool begun = false;
    const auto beginOnce = [&] {
        if (!begun) {
            scope.begin();
            begun = true;
        }
    };
    // Gives the raw companion a link back to this channel when neither has one. This has to run
    // before the loop below, which removes the RID_RAW_OUTPUT entry that the companion is found
    // by.
    SetupItemPtr companion = item_->getReference(RID_RAW_OUTPUT);
    if (companion && !companion->findReferenceEntry(RID_SENSOR_OUTPUT)
        && !item_->findReferenceEntry(RID_SENSOR_OUTPUT)) {
        beginOnce();
        if (SetupItemPtr xref = companion->firstChildOrAppend(TID_XREF))
            xref->setReference(RID_SENSOR_OUTPUT, item_.get());
    }
    const std::vector<SetupItemPtr> entries = referenceEntries(*item_);
    for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
        const std::uint16_t key = keyOf(**e);
        if (key != RID_RAW_OUTPUT && key != RID_UNITS_OUTPUT && key != RID_SENSOR_OUTPUT)
            continue;
        beginOnce();
        if (SetupItemPtr target = item_->getReference(key))
            if (SetupItemPtr xref = item_->firstChildOrAppend(TID_XREF))
                xref->setReference(key, target.get());
        (*e)->remove();
    }
}

void SetupChannel::setCrossReference(std::uint16_t key, SetupChannel& target)
{
    if (SetupItemPtr xref = item_->firstChildOrAppend(TID_XREF))
        xref->setReference(key, target.item_.get());
}

void SetupChannel::clearCrossReference(std::uint16_t key)
{
    if (SetupItemPtr xref = item_->childAt(TID_XREF, 0))
        xref->removeReference(key);
}

SetupItemPtr SetupChannel::getCrossReference(std::uint16_t key)
{
    return item_->xrefTarget(key);
}

bool SetupChannel::isCrossReferencedBy(SetupChannel& owner, std::uint16_t key)
{
    SetupItemPtr target = owner.getCrossReference(key);
    return target && target == item_;
}

bool SetupChannel::isDetached() const
{
    return !item_->isValid();
}

vork::GuardedPtr<Channel> SetupChannel::revertChannel()
{
    SetupItemPtr target = getCrossReference(RID_REVERT_OUTPUT);
    return target ? getSetup().channelForItem(target.get()) : vork::GuardedPtr<Channel>();
}

bool SetupChannel::removeRevertChannel()
{
    vork::GuardedPtr<Channel> revert = revertChannel();
    if (!revert)
        return false;
    revert->remove();
    clearCrossReference(RID_REVERT_OUTPUT);
    return true;
}

// --- values

std::pair<double, double> SetupChannel::getEditorRange()
{
    // Each editor limit replaces its channel limit by itself, and the result is put in order. With
    // VID_MIN 0, VID_MAX 100 and only VID_EDITOR_MIN set to 120, the range is 100 to 120.
    double min = item_->getValueT<double>(VID_MIN, 0.0);
    double max = item_->getValueT<double>(VID_MAX, 10.0);
    bool found = false;
    const double editorMin = item_->getValueT<double>(VID_EDITOR_MIN, 0.0, &found);
    if (found)
        min = editorMin;
    const double editorMax = item_->getValueT<double>(VID_EDITOR_MAX, 0.0, &found);
    if (found)
        max = editorMax;
    return { std::min(min, max), std::max(min, max) };
}

void SetupChannel::setEditorRange(double min, double max)
{
    SetupUndoScope scope(*item_, undoText("Change editor range on channel '%0'", getName()));
    item_->insertValueT<double>(VID_EDITOR_MIN, min);
    item_->insertValueT<double>(VID_EDITOR_MAX, max);
}

// If both flags are set, override wins. setUnitsMode writes both each time, so choosing one mode
// clears the other; the text of the override stays stored.
UnitsMode SetupChannel::getUnitsMode()
{
    if (unitsDoNotApply())
        return UnitsMode::None;
    if (item_->getValueT<std::uint8_t>(VID_IS_UNITS_OVERRIDE, 0) != 0)
        return UnitsMode::Override;
    if (item_->getValueT<std::uint8_t>(VID_UNITS_PASSTHROUGH, 0) != 0)
        return UnitsMode::Output;
    return UnitsMode::Preferences;
}

void SetupChannel::setUnitsMode(UnitsMode mode)
{
    if (unitsDoNotApply())
        return;
    item_->insertValueT<std::uint8_t>(VID_IS_UNITS_OVERRIDE, mode == UnitsMode::Override ? 1 : 0);
    item_->insertValueT<std::uint8_t>(VID_UNITS_PASSTHROUGH, mode == UnitsMode::Output ? 1 : 0);
}

void SetupChannel::setUnitsOverride(const vork::UnitAndQuantity& units)
{
    item_->insertUtf16(VID_UNITS_OVERRIDE, units.text());
}

vork::UnitAndQuantity SetupChannel::unitsOverride()
{
    return vork::UnitAndQuantity::fromText(item_->getString(VID_UNITS_OVERRIDE));
}

bool SetupChannel::isTimeChannel()
{
    if (isTimer())
        return true;
    SetupItemPtr sensor = getSensor();
    if (!sensor)
        return false;
    if (sensor->tid() == TID_ETA_SSR)
        return true;
    if (sensor->tid() != TID_LAP_TIME_SSR)
        return false;
    // Types 10 and 11 aren't times whatever VID_BOOL says; for the others a missing VID_BOOL reads
    // as 1 and counts as a time.
    const auto type = sensor->getValueT<std::uint8_t>(VID_LT_TYPE, 0);
    return type != 10 && type != 11 && sensor->getValueT<std::uint8_t>(VID_BOOL, 1) != 0;
}

bool SetupChannel::isLapTimeChannel()
{
    SetupItemPtr sensor = getSensor();
    return sensor && sensor->tid() == TID_LAP_TIME_SSR;
}

std::uint16_t SetupChannel::sensorType()
{
    return item_->getReferenceId();
}

std::uint16_t SetupChannel::itemType() const
{
    return item_->tid();
}

std::uint16_t SetupChannel::outputType()
{
    return item_->getValueT<std::uint16_t>(VID_OUTPUT_TYPE, 1);
}

std::uint16_t SetupChannel::inputId()
{
    return item_->getValueT<std::uint16_t>(VID_IDNUM, 0xffff);
}

bool SetupChannel::isGpsField() const
{
    return item_->tid() == TID_UBLOX_GPS_SOURCE;
}

bool SetupChannel::isAnalogueInput() const
{
    return item_->tid() == TID_A2D;
}

bool SetupChannel::isAutomatic()
{
    return item_->getValueT<std::uint8_t>(VID_AUTO, 0) != 0;
}

void SetupChannel::setAutomatic()
{
    setAutomatic(*item_);
}

void SetupChannel::setHidden()
{
    setHidden(*item_);
}

void SetupChannel::setAutomatic(SetupItem& item)
{
    item.insertValueT<std::uint8_t>(VID_AUTO, 1);
}

void SetupChannel::setHidden(SetupItem& item)
{
    item.insertValueT<std::uint8_t>(VID_HIDDEN, 1);
}

vork::String SetupChannel::comment()
{
    return item_ ? item_->getString(VID_COMMENT) : vork::String();
}

// The cached conversion is reloaded after any change to the setup, not just to the sensor. The
// stamp is stored after load, so a load that throws is tried again at the next call.
const SensorConversion& SetupChannel::conversion()
{
    if (!conversion_)
        conversion_ = std::make_unique<SensorConversion>();
    const std::int64_t stamp = getSetup().changeStamp();
    if (conversion_->stamp != stamp) {
        conversion_->load(getSensor().get());
        conversion_->stamp = stamp;
    }
    return *conversion_;
}

// --- removal

void SetupChannel::remove()
{
    // Sensor and CAN source are found through this item's references, so the item itself goes
    // last. A library sensor, or one that isn't the channel's own, is left alone. The last
    // validity test covers an item that the earlier removals have already taken along.
    if (!item_->isValid())
        return;
    SetupUndoScope scope(*item_, undoText("Remove channel %0", getName()));
    if (hasOwnSensor() && !isLibrarySensor())
        if (SetupItemPtr sensor = getSensor())
            sensor->remove();
    if (flags_ & ChannelCan)
        if (vork::GuardedPtr<Channel> source = getSource(1))
            source->remove();
    if (item_->isValid())
        item_->remove();
}

void SetupChannel::removeChannelItem(SetupItem* item)
{
    if (!item)
        return;
    if (SetupChannel* channel = item->associatedChannel()) {
        channel->remove();
        return;
    }
    // Mode 0 avoids taking over the item's association; the constructor still reads the flags that
    // remove() goes by.
    SetupChannel temporary(SetupItemPtr(item), 0);
    temporary.remove();
}

bool SetupChannel::isCanItem(SetupItem* item)
{
    if (!item)
        return false;
    return item->tid() == TID_ZURUR_CAN_SOURCE || item->hasValue(VID_CAN_OUTPUT)
        || item->hasValue(VID_EXT_CAN_OUTPUT) || item->hasValue(VID_PROTECTED_CANCODE)
        || item->hasValue(VID_PROTECTED_EXT_CAN_CODE);
}

bool SetupChannel::isRawInputType(std::uint16_t tid)
{
    return tid == TID_SOURCE || tid == TID_A2D || tid == TID_SPEED_SSR || tid == TID_ZURUR_CAN_SOURCE
        || tid == TID_UBLOX_GPS_SOURCE;
}

// Looks for a gauge that sits directly on a page with a non-zero id. Page 0, where the setup
// builder puts its event, timer and LED gauges, doesn't count, nor does a page without an id,
// which reads as 0.
bool SetupChannel::isUsedByScreenGauge(SetupItem* item)
{
    if (!item)
        return false;
    std::vector<SetupItemPtr> entries;
    item->referrers(entries);
    for (const SetupItemPtr& entry : entries) {
        SetupItemPtr owner = entry->parentItem();
        if (!owner || owner->tid() != TID_GAUGE)
            continue;
        SetupItemPtr page = owner->parentItem();
        if (page && page->tid() == TID_SCREEN_PAGES && page->getValueT<std::uint16_t>(VID_IDNUM, 0) != 0)
            return true;
    }
    return false;
}
