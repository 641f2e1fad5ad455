// Unified channels: members and their cross references, refresh of flags and name, display units,
// the units, raw and on-change-revert companions, the input units conversion, and the Channel slots.
#include "trelliq/setup/unified_channel.h"

#include <algorithm>
#include <set>

#include "trelliq/setup/input_modifier_chain.h"
#include "trelliq/setup/sensor_items.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_checks.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "trelliq/setup/unified_channel_model.h"
#include "trelliq/setup/units.h"
#include "vork/base/format.h"

namespace {

vork::String tr(const char* text)
{
    return vork::translate(text);
}

/// The unique-name pattern of a companion: the base, "." and the number (a '%' of the base kept).
vork::String numberedPattern(const vork::String& base)
{
    // The doubling has to come before "%0" is appended, or the placeholder itself would be
    // escaped: "Load%" becomes "Load%%.%0".
    vork::String pattern = base;
    pattern.Replace(L"%", L"%%");
    return pattern + L".%0";
}

} // namespace

UnifiedChannel::UnifiedChannel(UnifiedChannelModel& owner, const vork::GuardedPtr<SetupChannel>& first)
    : owner_(&owner)
{
    // The row starts dirty, so the markDirty() at the end of this insert() returns early and
    // noteDirty() is not called from here. An empty pointer leaves the row without a main channel.
    insert(first);
}

UnifiedChannel::~UnifiedChannel()
{
    // Each connection holds a callback that captures this object, so all are cut before the
    // members go. The owner then gets noted_, which also lists channels whose slots were cleared
    // earlier.
    for (vork::Connection& c : connections_)
        c.disconnect();
    for (auto& m : members_)
        m.reset();
    owner_->forgetMembers(noted_, *this);
}

// --- members

void UnifiedChannel::setMember(Member slot, SetupChannel* channel)
{
    // Drops the removal callback of the slot's previous channel; otherwise that channel's later
    // removal would still call into this row. noted_ takes a channel once, however often it is
    // set, and clearMember() leaves its entry in place, so the destructor can report every channel
    // this row ever took.
    connections_[slot].disconnect();
    members_[slot] = channel;
    if (std::find(noted_.begin(), noted_.end(), channel) == noted_.end()) {
        noted_.push_back(channel);
        owner_->noteMember(*channel, *this);
    }
    connections_[slot] = channel->onRemoval(this, [this](Channel& gone) { onMemberRemoved(gone); });
    channel->setUnifiedChannel(vork::GuardedPtr<Channel>(this));
}

void UnifiedChannel::clearMember(Member slot)
{
    connections_[slot].disconnect();
    members_[slot].reset();
}

void UnifiedChannel::insert(const vork::GuardedPtr<SetupChannel>& channel)
{
    SetupChannel* c = channel.get();
    if (!c)
        return;
    for (const auto& m : members_)
        if (m.get() == c)
            return;
    // The main channel's cross references decide the slot. The main channel must therefore be
    // inserted first, and its reference to a companion must be set before that companion is
    // inserted. While no main channel lives, whatever arrives takes the main slot.
    SetupChannel* main = member(MainMember);
    if (!main) {
        setMember(MainMember, c);
    } else if (c->isCrossReferencedBy(*main, RID_RAW_OUTPUT)) {
        setMember(RawMember, c);
    } else if (c->isCrossReferencedBy(*main, RID_UNITS_OUTPUT)) {
        // a units companion that lost its primary source gets it back from its cross reference
        SetupItemPtr item = c->item();
        if (!item->getReference(1)) {
            if (SetupItemPtr target = item->xrefTarget(RID_SENSOR_OUTPUT))
                item->setReference(1, target.get());
            else
                item->removeReference(1);
        }
        setMember(UnitsMember, c);
    } else if (c->isCrossReferencedBy(*main, RID_REVERT_OUTPUT)) {
        setMember(RevertMember, c);
    } else {
        throw vork::InternalException(vork::FormatArgs(
            "UnifiedChannel::insert: The setup is corrupted - a channel exists '%0' that is not "
            "correctly associated with channel '%1'")
                                          .arg(c->getName())
                                          .arg(main->getName())
                                          .str());
    }
    markDirty();
}

bool UnifiedChannel::contains(SetupChannel* channel)
{
    if (!channel)
        return false;
    // For a modifier the source chain alone gives the answer and the slots are not looked at.
    // Without a main channel there is no chain to ask, so a modifier is then compared with the
    // slots like any other channel.
    SetupChannel* main = member(MainMember);
    if (channel->modifierKind() != 0 && main)
        return main->usesItemInChain(channel->item().get());
    for (const auto& m : members_)
        if (m.get() == channel)
            return true;
    return false;
}

SetupChannel* UnifiedChannel::mainSource() const
{
    // The units companion comes first because createUnitsChannel() swaps names: while it lives, it
    // carries the name the user knows and the main channel carries the suffixed one. refresh()
    // takes the row's base name from here.
    SetupChannel* units = member(UnitsMember);
    return units ? units : member(MainMember);
}

void UnifiedChannel::onMemberRemoved(Channel& channel)
{
    for (int slot = 0; slot < 4; ++slot) {
        if (members_[slot].get() != &channel)
            continue;
        if (slot == MainMember) {
            remove(); // the owner destroys this object: nothing may follow
            return;
        }
        // Losing a companion only empties its slot; the row and its other members stay. A units
        // companion that is still wanted is created again by a later updateUnitsChannel().
        clearMember(static_cast<Member>(slot));
        return;
    }
}

// --- refresh

void UnifiedChannel::markDirty()
{
    // The owner is told once per dirty period; refresh() clears the flag and so allows the next
    // notice.
    if (dirty_)
        return;
    dirty_ = true;
    owner_->noteDirty(*this);
}

void UnifiedChannel::mergeSourceFlags(Member slot)
{
    if (SetupChannel* m = member(slot)) {
        m->update();
        flags_ |= m->getFlags();
    }
}

void UnifiedChannel::updateFlags()
{
    // The word is rebuilt from the main and raw channels only. ChannelManual must come from the
    // main channel alone: if just the raw companion has it, the OR brings it in and the last step
    // takes it out again.
    flags_ = 0;
    mergeSourceFlags(MainMember);
    mergeSourceFlags(RawMember);
    SetupChannel* main = member(MainMember);
    if (main && !(main->getFlags() & ChannelManual))
        flags_ &= ~ChannelFlags(ChannelManual);
}

void UnifiedChannel::refresh()
{
    // Cleared before the work, so that a markDirty() raised by one of the steps below is
    // registered as a new request instead of being wiped at the end.
    dirty_ = false;
    label_.clear();
    displayUnitsCached_ = false;
    const ChannelFlags before = flags_;
    updateFlags();
    if (flags_ != before)
        owner_->noteFlagsChanged(*this);
    // The name has to be settled before the conversions below, because a newly created companion
    // gets its name from name_.
    SetupChannel* named = mainSource();
    name_ = named ? named->getDisplayName() : vork::String(L"INVALID");
    // after an undo or redo the companions and the conversion are as recorded: a repair now would
    // record a step over the redo list, or be taken as an automatic fix that clears the history
    if (getSetup().isReplayingUndo())
        return;
    updateInputUnitsConversion();
    if (!owner_->defersUnitsUpdates())
        updateUnitsChannel();
}

bool UnifiedChannel::refreshAndCheckName()
{
    // The members are updated first because refresh() reads the display name from one of them and
    // would otherwise compare an outdated name.
    const vork::String before = name_;
    for (const auto& m : members_)
        if (SetupChannel* c = m.get())
            c->update();
    refresh();
    return !(name_ == before);
}

void UnifiedChannel::update()
{
    if (dirty_)
        refresh();
}

SetupItemPtr UnifiedChannel::firstSourceFailingPlainTest(SetupItem* start)
{
    // The walk begins behind the start item, which is not tested itself. With start -> A -> B,
    // where A passes and B fails, the result is B. It ends with null at the first item that is not
    // a modifier, at the end of the chain, or at an item already seen, so a loop of references
    // cannot keep it running.
    SetupItemPtr current = start && start->isValid() ? start->getReference(1) : nullptr;
    std::set<SetupItem*> seen;
    while (current && isModifierItem(*current) && seen.insert(current.get()).second) {
        bool plain = false;
        if (SetupChannel* channel = current->associatedChannel()) {
            plain = channel->takesUnitsFromSource();
        } else {
            // An item without a channel of its own is wrapped in a short-lived one, so that both
            // cases are judged by the same test.
            SetupChannel temporary(current, 0);
            plain = temporary.takesUnitsFromSource();
        }
        if (!plain)
            return current;
        current = current->getReference(1);
    }
    return nullptr;
}

bool UnifiedChannel::isPlain()
{
    SetupChannel* main = member(MainMember);
    return !firstSourceFailingPlainTest(main ? main->item().get() : nullptr);
}

bool UnifiedChannel::unitsDoNotApply() const
{
    // flags_ is the merged word of the last refresh, so the raw companion's output type counts
    // here too, while the main channel's flags are read directly.
    if (flags_ & ChannelOutputType2)
        return true;
    SetupChannel* main = member(MainMember);
    return !main || (main->getFlags() & ChannelNoUnits) != 0;
}

std::uint16_t UnifiedChannel::sensorType() const
{
    SetupChannel* main = member(MainMember);
    SetupItemPtr sensor = main ? main->getSensor() : nullptr;
    return sensor ? sensor->tid() : 0;
}

// --- display units

bool UnifiedChannel::inheritsSourceUnits()
{
    SetupChannel* main = member(MainMember);
    if (!main || !main->takesUnitsFromSource())
        return false;
    // Modifiers between the source and the main channel matter only if one of them changes the
    // value; an empty chain passes. A true result implies a live main channel, and callers rely on
    // that when they use the main channel without a null check.
    InputModifierChain chain(main->item(), 1);
    return chain.isEmpty() || chain.allModifiersPassThrough();
}

vork::UnitAndQuantity UnifiedChannel::computeDisplayUnits()
{
    // The order is the precedence: a units companion settles the question, since it is what the
    // row shows. Next comes Output mode with the sensor's units, then units inherited from the
    // source, and last the main channel's own.
    if (SetupChannel* units = member(UnitsMember))
        return units->getUnits();
    if (getUnitsMode() == UnitsMode::Output)
        return getSensorUnits();
    SetupChannel* main = member(MainMember);
    if (inheritsSourceUnits())
        return main->sourceDisplayUnits();
    return main ? main->getUnits() : vork::UnitAndQuantity();
}

vork::UnitAndQuantity UnifiedChannel::getUnits()
{
    if (!displayUnitsCached_) {
        // a source loop in a damaged setup ends here
        if (computingUnits_)
            return {};
        computingUnits_ = true;
        // Clears the flag on every way out, including an exception. If it stayed set, each later
        // call without a cached value would be taken for a loop and give empty units.
        struct Reset
        {
            bool& flag;
            ~Reset() { flag = false; }
        } reset { computingUnits_ };
        displayUnits_ = computeDisplayUnits();
        displayUnitsCached_ = true;
    }
    return displayUnits_;
}

// --- the units companion

SetupChannel* UnifiedChannel::createCompanion(int kind, const vork::String& name, const char* failure)
{
    SetupChannel* channel = owner_->createCompanion(kind, name);
    if (!channel)
        throw vork::InternalException(failure);
    return channel;
}

void UnifiedChannel::updateUnitsChannel()
{
    SetupChannel* main = member(MainMember);
    if (!main || main->modifierKind() != 0)
        return;
    // The setters call this right after changing the settings, so the cached units are dropped
    // even if the companion turns out to need no change.
    displayUnitsCached_ = false;
    // what the companion is to show; none where the row wants no companion
    bool wanted = !unitsDoNotApply();
    vork::UnitAndQuantity sensor;
    vork::UnitAndQuantity target;
    if (wanted) {
        sensor = getSensorUnits();
        const UnitsMode mode = getUnitsMode();
        if (mode == UnitsMode::Override)
            target = main->unitsOverride();
        else if (mode == UnitsMode::Output)
            target = sensor;
        else if (sensor.empty())
            wanted = false;
        else
            target = getSetup().preferredUnit(sensor);
        // A companion is needed only to show something other than the sensor's units. With a
        // sensor in kPa and a preferred unit of psi the target differs and the companion stays or
        // is created; if kPa is preferred, it is removed. Output mode sets the target to the
        // sensor's units and so ends without a companion.
        wanted = wanted && !(target == sensor);
    }
    SetupChannel* units = member(UnitsMember);
    // a row without a companion that wants none has nothing to write: no undo step is opened
    if (!wanted && !units)
        return;
    SetupUndoScope scope(getSetup(), tr("Update units channel"));
    if (!wanted) {
        removeUnitsChannel();
        return;
    }
    if (!units) {
        createUnitsChannel(target);
        return;
    }
    // The companion converts the main channel's output, so the main channel has to be its source
    // 1. A different source is reported in the setup check and put right before the conversion is
    // computed.
    if (units->getSource(1).get() != main) {
        reportSetupCheckInfo(getSetup().setupCheckModel(),
            vork::FormatArgs(tr("Fixed issue with display units conversion chain on channel %0"))
                .arg(name_)
                .str(),
            main->item());
        units->setSource(1, vork::GuardedPtr<Channel>(main));
    }
    if (!(units->getUnits() == target))
        units->setUnits(target);
    updateUnitsConversion();
}

void UnifiedChannel::createUnitsChannel(const vork::UnitAndQuantity& target)
{
    SetupChannel* main = member(MainMember);
    // The companion is created under a suffixed name, and the swap below then hands it the plain
    // one. For a row called "Boost" the companion ends up as "Boost" and the main channel gets the
    // suffixed name, so name_ stays valid and whatever looks up the plain name finds the converted
    // value.
    const vork::String base = name_ + channel_suffix::sensor;
    SetupChannel* units = createCompanion(
        4, owner_->uniqueName(base, numberedPattern(base)), "Could not create units channel");
    setMember(UnitsMember, units);
    main->swapName(*units);
    // Under the name of a predefined channel it is that channel for the display's own pass, which
    // would otherwise mark it the next time the setup is opened.
    if (main->item()->getValueT<std::uint8_t>(VID_PREDEFINED, 0) != 0)
        units->item()->insertValueT<std::uint8_t>(VID_PREDEFINED, 1);
    units->setUnits(target);
    units->setSource(1, vork::GuardedPtr<Channel>(main));
    units->setAutomatic();
    // Needs the slot filled and the target units set, because it reads both ends of the conversion
    // back from the row.
    updateUnitsConversion();
    main->moveGaugeReferencesTo(*units);
    main->clearCrossReference(RID_SENSOR_OUTPUT);
    units->clearCrossReference(RID_UNITS_OUTPUT);
    // The two links form a pair. insert() recognises the companion by the main channel's link and
    // restores a lost source from the companion's link back.
    main->setCrossReference(RID_UNITS_OUTPUT, *units);
    units->setCrossReference(RID_SENSOR_OUTPUT, *main);
    units->referTo(1, *main);
}

void UnifiedChannel::updateUnitsConversion()
{
    SetupChannel* units = member(UnitsMember);
    if (units && units->setLinearConversion(getSensorUnits(), units->getUnits()))
        owner_->reevaluateDependants(*this);
}

bool UnifiedChannel::removeUnitsChannel()
{
    SetupChannel* main = member(MainMember);
    SetupChannel* units = member(UnitsMember);
    if (!main || !units)
        return false;
    // Undoes createUnitsChannel(). Names are swapped back and gauge references moved while the
    // companion still exists, so that the main channel regains the plain name and no gauge is left
    // pointing at a removed channel.
    main->clearCrossReference(RID_UNITS_OUTPUT);
    main->swapName(*units);
    units->moveGaugeReferencesTo(*main);
    // Fetched now because the companion cannot be asked after its removal. The validity test below
    // covers a sensor item that has already gone together with its channel.
    SetupItemPtr sensor = units->getSensor();
    clearMember(UnitsMember);
    units->remove();
    if (sensor && sensor->isValid())
        sensor->remove();
    owner_->reevaluateDependants(*this);
    return true;
}

// --- the raw companion

void UnifiedChannel::rebuildRawChannel()
{
    SetupChannel* main = member(MainMember);
    // Without a sensor there is no output class to judge by, so an existing raw companion is left
    // as it is.
    if (SetupItemPtr sensor = main ? main->getSensor() : nullptr) {
        if (sensorTypeInfo(sensor->tid()).outputClass == 2)
            createRawChannel();
        else
            removeRawChannel();
    }
    refresh();
    // refresh() leaves this step out while an undo is replayed or while the owner defers units
    // updates; called directly, it runs in those cases too.
    updateUnitsChannel();
}

void UnifiedChannel::createRawChannel()
{
    SetupChannel* main = member(MainMember);
    if (!main || member(RawMember))
        return;
    const vork::String base = name_ + channel_suffix::value;
    SetupChannel* raw
        = createCompanion(4, owner_->uniqueName(base, numberedPattern(base)), "Could not create raw channel");
    setMember(RawMember, raw);
    // The raw companion reads the same source as the main channel, and multiplier 1 with offset 0
    // passes that value on unchanged. Unlike the units companion it keeps its suffixed name, and
    // the main channel keeps the plain one.
    raw->setSource(1, main->getSource(1));
    raw->setAutomatic();
    SetupItemPtr sensor = raw->setSensorType(TID_SCALAR);
    scalar::setMultiplier(sensor.get(), 1.0);
    scalar::setOffset(sensor.get(), 0.0);
    main->setCrossReference(RID_RAW_OUTPUT, *raw);
    raw->setCrossReference(RID_SENSOR_OUTPUT, *main);
}

void UnifiedChannel::removeRawChannel()
{
    SetupChannel* main = member(MainMember);
    SetupChannel* raw = member(RawMember);
    if (!main || !raw)
        return;
    main->clearCrossReference(RID_RAW_OUTPUT);
    // Gauges that show the raw value fall back to the main channel, which has to happen before the
    // companion is removed.
    raw->moveGaugeReferencesTo(*main);
    SetupItemPtr sensor = raw->getSensor();
    clearMember(RawMember);
    raw->remove();
    if (sensor && sensor->isValid())
        sensor->remove();
}

// --- the on-change-revert companion

void UnifiedChannel::ensureOnChangeRevertChannel()
{
    // sensorType() gives 0 when no main channel lives, so nothing is created for such a row.
    if (sensorType() == TID_ON_CHANGE && !member(RevertMember))
        createOnChangeRevertChannel();
}

void UnifiedChannel::createOnChangeRevertChannel()
{
    SetupChannel* main = member(MainMember);
    if (!main)
        return;
    SetupChannel* revert
        = createCompanion(15, name_ + channel_suffix::revert, "Could not create OnChangeRevert channel");
    setMember(RevertMember, revert);
    revert->setAutomatic();
    revert->setHidden();
    revert->setCrossReference(RID_SENSOR_OUTPUT, *main);
    main->setCrossReference(RID_REVERT_OUTPUT, *revert);
}

// --- the input units conversion

void UnifiedChannel::updateInputUnitsConversion()
{
    SetupChannel* main = member(MainMember);
    if (!main || main->modifierKind() != 0)
        return;
    // Compares what the source delivers with what the sensor expects. With a source in mV and an
    // input in V, the scalar modifier in between gets input units mV and units V. If both sides
    // agree, no modifier is needed and a leftover one is removed.
    const vork::UnitAndQuantity from = main->sourceDisplayUnits();
    const vork::UnitAndQuantity to = main->getInputUnits();
    InputModifierChain chain(main->item(), 1);
    SetupItemPtr conv = chain.findScalar();
    if (from == to) {
        if (conv) {
            SetupUndoScope scope(getSetup(), SetupUndoScope::Immediate);
            chain.removeScalar();
        }
        return;
    }
    // With one side unknown there is no conversion to compute; an existing modifier keeps its
    // values.
    if (from.empty() || to.empty())
        return;
    SetupUndoScope scope(getSetup(), SetupUndoScope::Grouping);
    scope.begin();
    if (!conv) {
        conv = chain.scalar();
        if (!conv)
            return;
    } else if (vork::UnitAndQuantity::fromText(conv->getString(VID_UNITS)) == to
        && vork::UnitAndQuantity::fromText(conv->getString(VID_INPUT_UNITS)) == from) {
        // The modifier already converts this pair. refresh() comes through here each time, so
        // without this exit the same values would be written again at every refresh.
        return;
    }
    SetupItemPtr sensor = conv->getReference(65);
    if (!sensor || sensor->tid() != TID_SCALAR) {
        if (SetupChannel* channel = conv->associatedChannel()) {
            sensor = channel->setSensorType(TID_SCALAR);
        } else {
            // The modifier item has no channel object, so a temporary one is put around it just to
            // set its sensor type.
            SetupChannel temporary(conv, 0);
            sensor = temporary.setSensorType(TID_SCALAR);
        }
    }
    double scale = 1.0;
    double offset = 0.0;
    vork::RefCountedGuardedPtr<UnitQuantityModel> catalogue = getSetup().unitQuantityModel();
    if (!catalogue || !catalogue->conversion(from, to, scale, offset)) {
        // Set again because the failed call may have changed them. Without a known conversion the
        // value passes through unchanged.
        scale = 1.0;
        offset = 0.0;
    }
    if (sensor) {
        scalar::setMultiplier(sensor.get(), scale);
        scalar::setOffset(sensor.get(), offset);
        // A scalar that existed before may have this set; it is cleared so that the multiplier and
        // offset apply as written above.
        sensor->insertValueT<std::uint8_t>(VID_RECIPROCAL, 0);
        sensor->insertUtf16(VID_UNITS, to.text());
    }
    // These two texts are what the early exit above compares on the next pass, so they must be
    // written together with the factors they belong to.
    conv->insertUtf16(VID_UNITS, to.text());
    conv->insertUtf16(VID_INPUT_UNITS, from.text());
    conv->insertUtf16(VID_UNITS_OVERRIDE, to.text());
    conv->insertValueT<std::uint8_t>(VID_IS_UNITS_OVERRIDE, 1);
}

// --- Channel slots

Setup& UnifiedChannel::getSetup() const
{
    SetupChannel* main = member(MainMember);
    // The owner's setup stands in when the main channel is gone, so the row can still reach its
    // setup.
    return main ? main->getSetup() : owner_->setup();
}

void UnifiedChannel::applyName(const vork::String& name)
{
    // The part of each member's name after the old base is kept. With base "Boost" (length 5) and
    // new name "Oil", a member "Boost.1" becomes "Oil.1". name_ must match the members' current
    // names when this is called, and it changes only after the loop, which still compares against
    // the old base.
    const std::size_t baseLength = name_.length();
    for (const auto& m : members_) {
        SetupChannel* c = m.get();
        if (!c)
            continue;
        const vork::String& current = c->getName();
        if (!current.startsWith(name_))
            throw vork::InternalException("getNameSuffix: Invalid base name");
        c->applyName(name + current.substr(baseLength));
    }
    name_ = name;
    label_.clear();
}

void UnifiedChannel::setName(const vork::String& name)
{
    owner_->rename(vork::GuardedPtr<UnifiedChannel>(this), name);
}

void UnifiedChannel::setSource(int index, const vork::GuardedPtr<Channel>& source)
{
    for (const auto& m : members_)
        if (SetupChannel* c = m.get())
            c->setSource(index, source);
}

void UnifiedChannel::assignReference(std::uint16_t, SetupItem*)
{
    throw vork::Exception(
        tr("Can't set reference in setup to a unified channel.  The channel must be resolved."));
}

vork::String UnifiedChannel::getSourceName()
{
    SetupChannel* main = member(MainMember);
    return main ? main->getSourceName() : vork::String();
}

vork::String UnifiedChannel::getSourceDisplayName()
{
    SetupChannel* main = member(MainMember);
    return main ? main->getSourceDisplayName() : vork::String();
}

vork::GuardedPtr<Channel> UnifiedChannel::matchFilter(ChannelFilterMask mask)
{
    // Slot order makes the units companion win over the main channel when both pass the filter,
    // the same preference as in mainSource().
    for (const auto& m : members_)
        if (SetupChannel* c = m.get(); c && channelFilterAccepts(c->getFlags(), mask))
            return vork::GuardedPtr<Channel>(c);
    return {};
}

vork::GuardedPtr<SetupChannel> UnifiedChannel::getUnitsChannel()
{
    return vork::GuardedPtr<SetupChannel>(mainSource());
}

bool UnifiedChannel::isLibrarySensor()
{
    SetupChannel* main = member(MainMember);
    return main && main->isLibrarySensor();
}

bool UnifiedChannel::hasFunctionSensor()
{
    SetupChannel* main = member(MainMember);
    return main && main->hasFunctionSensor();
}

bool UnifiedChannel::hasScalarSensor()
{
    SetupChannel* main = member(MainMember);
    return main && main->hasScalarSensor();
}

bool UnifiedChannel::isCanSourced()
{
    SetupChannel* main = member(MainMember);
    return main && main->isCanSourced();
}

SetupItemPtr UnifiedChannel::getSensor()
{
    SetupChannel* main = member(MainMember);
    return main ? main->getSensor() : nullptr;
}

SetupItemPtr UnifiedChannel::setSensorType(ChannelSensorType type)
{
    SetupChannel* main = member(MainMember);
    if (!main)
        return nullptr;
    // Choosing the current type again opens no undo step and leaves the sensor's settings alone.
    if (main->sensorType() == type)
        return main->getSensor();
    SetupUndoScope scope(getSetup(), tr("Change sensor type"));
    const ChannelFlags before = main->getFlags();
    SetupItemPtr sensor = main->setSensorType(type);
    rebuildRawChannel();
    // Read after rebuildRawChannel(), which creates the raw companion if the new type needs one
    // and whose refresh() updates the main channel. When the output goes from type 1 to type 2,
    // the gauges that pointed at the main channel are moved to the raw companion.
    const ChannelFlags after = main->getFlags();
    SetupChannel* raw = member(RawMember);
    if (before != after && raw && (before & ChannelOutputType1) && (after & ChannelOutputType2))
        main->moveGaugeReferencesTo(*raw);
    return sensor;
}

SetupItemPtr UnifiedChannel::getReference(std::uint16_t)
{
    throw vork::InternalException("UnifiedChannel::getReference unexpected");
}

void UnifiedChannel::setSensorFromLibrary(SensorLibraryEntry& entry)
{
    if (SetupChannel* main = member(MainMember))
        main->setSensorFromLibrary(entry);
}

std::pair<double, double> UnifiedChannel::getEditorRange()
{
    SetupChannel* main = member(MainMember);
    return main ? main->getEditorRange() : std::pair<double, double>(0.0, 0.0);
}

void UnifiedChannel::setEditorRange(double min, double max)
{
    if (SetupChannel* main = member(MainMember))
        main->setEditorRange(min, max);
}

vork::GuardedPtr<Channel> UnifiedChannel::getSource(int index)
{
    SetupChannel* main = member(MainMember);
    return main ? main->getSource(index) : vork::GuardedPtr<Channel>();
}

vork::GuardedPtr<Channel> UnifiedChannel::getRootSource()
{
    SetupChannel* main = member(MainMember);
    return main ? main->getRootSource() : vork::GuardedPtr<Channel>();
}

vork::RefCountedGuardedPtr<UnitQuantityModel> UnifiedChannel::getUnitCatalogue()
{
    SetupChannel* main = member(MainMember);
    return main ? main->getUnitCatalogue() : nullptr;
}

vork::UnitAndQuantity UnifiedChannel::getInputUnits()
{
    SetupChannel* main = member(MainMember);
    if (inheritsSourceUnits())
        return main->sourceDisplayUnits();
    return main ? main->getInputUnits() : vork::UnitAndQuantity();
}

void UnifiedChannel::setInputUnits(const vork::UnitAndQuantity& units)
{
    SetupChannel* main = member(MainMember);
    if (!main)
        return;
    SetupUndoScope scope(getSetup(), tr("Change channel input units"));
    main->setInputUnits(units);
    updateInputUnitsConversion();
}

vork::UnitAndQuantity UnifiedChannel::getSensorUnits()
{
    SetupChannel* main = member(MainMember);
    if (inheritsSourceUnits())
        return main->sourceDisplayUnits();
    return main ? main->getSensorUnits() : vork::UnitAndQuantity();
}

void UnifiedChannel::setSensorUnits(const vork::UnitAndQuantity& units)
{
    SetupChannel* main = member(MainMember);
    if (!main)
        return;
    SetupUndoScope scope(getSetup(), tr("Change channel sensor units"));
    main->setSensorUnits(units);
    // The sensor's units are the starting side of the display conversion, so a change here can
    // create, adjust or remove the companion.
    updateUnitsChannel();
}

void UnifiedChannel::setUnits(const vork::UnitAndQuantity& units)
{
    SetupChannel* main = member(MainMember);
    if (!main)
        return;
    SetupUndoScope scope(getSetup(), tr("Override display units"));
    // Mode and override both have to be stored before updateUnitsChannel(), which reads them back;
    // in another mode it would ignore the override. Setting the sensor's own units removes the
    // companion, but the mode stays Override.
    main->setUnitsMode(UnitsMode::Override);
    main->setUnitsOverride(units);
    updateUnitsChannel();
}

UnitsMode UnifiedChannel::getUnitsMode()
{
    SetupChannel* main = member(MainMember);
    return main ? main->getUnitsMode() : UnitsMode::Preferences;
}

void UnifiedChannel::setUnitsMode(UnitsMode mode)
{
    if (SetupChannel* main = member(MainMember)) {
        SetupUndoScope scope(getSetup(), tr("Change units mode"));
        main->setUnitsMode(mode);
        updateUnitsChannel();
    }
    owner_->channelUnitsChanged();
}

void UnifiedChannel::pasteSensor(StoreItem* sensor)
{
    if (SetupChannel* main = member(MainMember))
        main->pasteSensor(sensor);
}

vork::GuardedPtr<Channel> UnifiedChannel::findChannelForItem(SetupItem* item)
{
    for (const auto& m : members_)
        if (SetupChannel* c = m.get())
            if (vork::GuardedPtr<Channel> found = c->findChannelForItem(item))
                return found;
    return {};
}

int UnifiedChannel::getCanPort()
{
    SetupChannel* main = member(MainMember);
    return main ? main->getCanPort() : -1;
}

void UnifiedChannel::remove()
{
    // Cut first, because removing the main channel would otherwise call onMemberRemoved(), which
    // would start this method again from within the loop.
    for (vork::Connection& c : connections_)
        c.disconnect();
    for (auto& m : members_) {
        if (SetupChannel* c = m.get())
            c->remove();
        m.reset();
    }
    // the owner's receiver destroys this object
    std::shared_ptr<RemovalSignal> signal = removalSignal();
    // The local shared pointer keeps the signal alive while it is being emitted, even though the
    // row that owned it is destroyed during the call. No member may be used after this line.
    signal->emit(*this);
}

bool UnifiedChannel::isLoggable()
{
    SetupChannel* main = member(MainMember);
    return main && main->isLoggable();
}
