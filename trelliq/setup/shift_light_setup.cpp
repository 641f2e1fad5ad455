// Shift light and alarm LED channels.
#include "trelliq/setup/shift_light_setup.h"

#include "trelliq/setup/tid_model.h"

#include <cmath>
#include <limits>

#include "trelliq/display/display_model.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/setup/setup_item_helpers.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/base/log.h"

namespace {

// On an alarm channel, reference 65 leads to the sensor that holds the conditions, and references
// 1 to 64 are the inputs. The two ranges must not meet, which addInput enforces.
constexpr std::uint16_t sensorKey = 65;
constexpr std::uint16_t lastInputKey = 64;

// One flag for the whole process, shared by all ShiftLightSetup objects; unusedLed() reads it.
bool makeUnusedLeds = false;

// Returns the conditions in index order as a separate list; a null sensor gives an empty one.
std::vector<SetupItemPtr> conditionsOf(SetupItem* sensor)
{
    std::vector<SetupItemPtr> out;
    if (!sensor)
        return out;
    const int n = sensor->childCount(TID_GROUP);
    for (int i = 0; i < n; ++i)
        out.push_back(sensor->childAt(TID_GROUP, i));
    return out;
}

} // namespace

ShiftLightSetup::ShiftLightSetup(Setup& setup)
    : setup_(setup)
{
}

// The setup and the followed LED items know this object as a listener and do not own it, so it has
// to sign off before it goes away.
ShiftLightSetup::~ShiftLightSetup()
{
    stopListening();
}

void ShiftLightSetup::stopListening()
{
    for (SetupItemPtr& item : listenedLeds_)
        setListenedItem(item, *this, nullptr);
    if (listening_)
        setup_.removeSetupListener(this);
    listening_ = false;
}

// Brings the items listened to in line with alarmLeds_, treating an expired LED as none. It has to
// run after each change to alarmLeds_, and does nothing until validate() has switched listening
// on.
void ShiftLightSetup::followLeds()
{
    if (!listening_)
        return;
    for (std::size_t side = 0; side < 2; ++side) {
        SetupItemPtr wanted = alarmLeds_[side] && alarmLeds_[side]->isValid() ? alarmLeds_[side] : nullptr;
        if (listenedLeds_[side] != wanted)
            setListenedItem(listenedLeds_[side], *this, wanted);
    }
}

void ShiftLightSetup::onNodeEvent(const SetupNodeEvent&)
{
    // Only noted here; endUpdate() emits the signal, so many events in one batch lead to a single
    // emission.
    ledChanged_ = true;
}

// Nothing is repaired while undo replays a recorded state or before the document is ready.
void ShiftLightSetup::endUpdate(bool changedBatch)
{
    // refreshing_ stops re-entry, since the repairs below are edits themselves and can bring
    // another endUpdate. When this returns early, ledChanged_ stays set and is reported by a later
    // call.
    if (refreshing_ || !setup_.isInitialized() || setup_.isUndoExecuting() || setup_.isReplayingUndo())
        return;
    if (changedBatch) {
        refreshing_ = true;
        try {
            refreshAlarmLed(0);
            refreshAlarmLed(1);
        } catch (...) {
            // Without this reset, one failed refresh would make each later endUpdate return at
            // once.
            refreshing_ = false;
            throw;
        }
        refreshing_ = false;
    }
    if (ledChanged_) {
        // Cleared before emitting, so a change made by a receiver of the signal is noted afresh
        // and not wiped out.
        ledChanged_ = false;
        changed.emit();
    }
}

// Creates what is missing and then starts to listen. It can be called again: the listener is
// registered only the first time, and the scope gathers all edits into one undo step.
void ShiftLightSetup::validate()
{
    if (!hasShiftLights())
        return;
    SetupUndoScope scope(setup_, vork::translate("Validate Shift Lights Setup"));
    // Called for its effect of creating the gauge when the page has none.
    shiftLightGauge();
    initAlarmLed(0);
    initAlarmLed(1);
    if (!listening_) {
        listening_ = true;
        setup_.addSetupListener(this);
    }
    // The followLeds() calls inside initAlarmLed did nothing on the first run, as listening_ was
    // still false, so the LEDs are picked up here.
    followLeds();
}

// Numbers in names start at 1, so index 0 is "Auto_Shift_Light_1". The flash light has a name
// without a number.
vork::String ShiftLightSetup::autoShiftLightName(int index)
{
    if (index == flashLightIndex)
        return vork::String("Auto_Shift_Light_Flash");
    return vork::FormatArgs("Auto_Shift_Light_%0").argInt(index + 1).str();
}

// Ignores case, and covers the numbered lights, the flash light and both alarm LEDs.
bool ShiftLightSetup::isOwnChannelName(const vork::String& name)
{
    for (int index = 0; index <= flashLightIndex; ++index)
        if (name.CmpNoCase(autoShiftLightName(index)) == 0)
            return true;
    return name.CmpNoCase(alarmLedName(0)) == 0 || name.CmpNoCase(alarmLedName(1)) == 0;
}

vork::String ShiftLightSetup::alarmLedName(int side)
{
    switch (side) {
    case 0: return vork::String("Alarm LED Left");
    case 1: return vork::String("Alarm LED Right");
    default: return vork::String();
    }
}

bool ShiftLightSetup::hasShiftLights() const
{
    return setup_.displayModel().hasShiftLed();
}

// Finds the gauge among the direct children of page 0 and creates it if it is not there. Callers
// that look like plain getters, such as lightSource(), can therefore edit the setup. Null when the
// display has no shift lights or there is no page 0.
SetupItemPtr ShiftLightSetup::shiftLightGauge()
{
    if (!hasShiftLights())
        return nullptr;
    SetupItemPtr page = setup_.pageItem(0);
    if (!page)
        return nullptr;
    if (SetupItemPtr gauge = page->findShallowUtf8(TID_GAUGE, VID_NAME, "MONOCHROMELED"))
        return gauge;
    SetupItemPtr gauge = page->appendChild(TID_GAUGE);
    gauge->insertString(VID_NAME, "MONOCHROMELED");
    gauge->insertValueT<std::uint16_t>(VID_GAUGE, shiftLightGaugeCode);
    return gauge;
}

SetupItemPtr ShiftLightSetup::lightAlarmChannel(int index)
{
    if (index < 0 || index >= shiftLightCount)
        throw vork::InternalException("Invalid shift light index");
    SetupItemPtr gauge = shiftLightGauge();
    // Lights are counted from 0 and the gauge's references from 1, so light 0 is reference 1.
    return gauge ? gauge->getReference(static_cast<std::uint16_t>(index + 1)) : nullptr;
}

SetupItemPtr ShiftLightSetup::lightSensor(int index)
{
    SetupItemPtr channel = lightAlarmChannel(index);
    return channel ? channel->getReference(sensorKey) : nullptr;
}

SetupItemPtr ShiftLightSetup::lightSource(int index)
{
    SetupItemPtr channel = lightAlarmChannel(index);
    return channel ? channel->getReference(1) : nullptr;
}

// Takes the source of the first light that has one; the others are not compared with it.
SetupItemPtr ShiftLightSetup::shiftLightSource()
{
    for (int i = 0; i < shiftLightCount; ++i)
        if (SetupItemPtr source = lightSource(i))
            return source;
    return nullptr;
}

// NaN means no limit: no channel, no sensor, no condition or no stored value. Callers must test
// with isnan, since NaN compares unequal even to itself.
double ShiftLightSetup::shiftLightLimit(int index)
{
    const double none = std::numeric_limits<double>::quiet_NaN();
    SetupItemPtr sensor = lightSensor(index);
    SetupItemPtr first = sensor ? sensor->childAt(TID_GROUP, 0) : nullptr;
    if (!first)
        return none;
    bool found = false;
    const double limit = first->getValueT<double>(VID_DOUBLE, none, &found);
    return found ? limit : none;
}

SetupItemPtr ShiftLightSetup::outputChannelNamed(const vork::String& name)
{
    SetupItemPtr top = setup_.setupItem();
    return top ? top->findShallowUtf16(TID_OUTPUT, VID_NAME, name) : nullptr;
}

// Sets up one light completely, or takes it down when source is null. The parts are found by the
// light's automatic name, so calling it again updates the same channel.
SetupItemPtr ShiftLightSetup::setShiftLight(int index, double threshold, SetupItem* source)
{
    if (!hasShiftLights())
        return nullptr;
    if (index < 0 || index >= shiftLightCount)
        throw vork::InternalException("Invalid shift light index");
    const vork::String name = autoShiftLightName(index);
    SetupItemPtr gauge = shiftLightGauge();
    // Channel and sensor are looked up separately by the shared name, so one that is left without
    // the other is removed too. The gauge's reference goes last.
    if (!source) {
        if (SetupItemPtr channel = outputChannelNamed(name))
            channel->remove();
        if (SetupItemPtr top = setup_.setupItem())
            if (SetupItemPtr sensor = top->findShallowUtf16(TID_ALARM, VID_NAME, name))
                sensor->remove();
        if (gauge)
            gauge->setReference(static_cast<std::uint16_t>(index + 1), nullptr);
        return nullptr;
    }
    SetupItemPtr channel = getOrCreateAlarmChannel(name);
    SetupItemPtr sensor = channel ? channel->getReference(sensorKey) : nullptr;
    if (!sensor || sensor->tid() != TID_ALARM)
        throw vork::InternalException("Invalid auto shift light alarm");
    // Skips the write when the source is unchanged. setReference alone would still rewrite a
    // reference that is not keyed by name.
    if (channel->getReference(1).get() != source)
        channel->setReference(1, source);
    // A light has exactly one condition. With any other number the sensor's children are all
    // cleared and a single new condition is appended.
    if (sensor->childCount(TID_GROUP) != 1) {
        sensor->clearChildren();
        sensor->appendChild(TID_GROUP);
    }
    SetupItemPtr condition = sensor->childAt(TID_GROUP, 0);
    condition->insertValueIfChangedT<std::uint8_t>(VID_LOGIC, 0);
    condition->insertValueIfChangedT<std::uint8_t>(VID_COMPARATOR, 2);
    condition->insertValueIfChangedT<double>(VID_DOUBLE, threshold);
    // This binding marks the channel as the gauge's own. Without it, the next
    // getOrCreateAlarmChannel call would take it for a user's channel, rename it and make another.
    if (gauge)
        gauge->setReference(static_cast<std::uint16_t>(index + 1), channel.get());
    return channel;
}

// Spaces the limits evenly: start 6000 and step 250 give 6000, 6250, 6500 and so on. A null source
// takes down each light instead.
void ShiftLightSetup::populateShiftLights(double start, double step, SetupItem* source)
{
    double threshold = start;
    for (int i = 0; i < shiftLightCount; ++i) {
        setShiftLight(i, threshold, source);
        threshold += step;
    }
}

void ShiftLightSetup::setShiftLightSource(SetupItem* source)
{
    if (!hasShiftLights())
        return;
    pickedSource_ = SetupItemPtr(source);
    for (int i = 0; i < shiftLightCount; ++i) {
        const double limit = shiftLightLimit(i);
        // Lights without a limit are skipped and not given an invented one. With a null source,
        // the lights that have a limit are removed, and their limits with them.
        if (!std::isnan(limit))
            setShiftLight(i, limit, source);
    }
    // the gauge keeps the channel chosen too, for lights that get a limit later: one chosen before
    // any light had a limit was held by the open setup only and lost with it
    if (SetupItemPtr gauge = shiftLightGauge(); gauge && gauge->getReference(sourceKey).get() != source)
        gauge->setReference(sourceKey, source);
}

// The source picked in this session wins while it is valid; otherwise the one kept on the gauge is
// used. An expired pick is forgotten first, so it cannot hide the kept one.
SetupItemPtr ShiftLightSetup::pickedShiftLightSource()
{
    if (pickedSource_ && !pickedSource_->isValid())
        pickedSource_ = nullptr;
    if (pickedSource_ || !hasShiftLights())
        return pickedSource_;
    SetupItemPtr gauge = shiftLightGauge();
    SetupItemPtr kept = gauge ? gauge->getReference(sourceKey) : nullptr;
    return kept && kept->isValid() ? kept : nullptr;
}

SetupItemPtr ShiftLightSetup::getOrCreateAlarmChannel(const vork::String& name)
{
    if (!hasShiftLights())
        return nullptr;
    SetupItemPtr channel = outputChannelNamed(name);
    // The new name comes from uniqueName with the dotted name as both base and prefix: "Alarm LED
    // Left" becomes "Alarm LED Left.", and if that exists, "Alarm LED Left.1". This frees the
    // reserved name for the channel made below.
    if (channel && !isUsedByShiftLightGauge(*channel)) {
        // a user's channel that carries the reserved name is moved aside, never taken over
        channel->rename(setup_.uniqueName(TID_OUTPUT, name + ".", name + ".", vork::String()));
        channel = nullptr;
    }
    if (!channel)
        channel = setup_.addChannelUndoable(8, name);
    return channel;
}

// Ensures that the channel has a sensor of type TID_ALARM and that its inputs and conditions
// match. A sensor of another type is detached from the channel, not deleted.
void ShiftLightSetup::validateAlarmChannel(SetupItem& channel, const vork::String& name)
{
    SetupItemPtr sensor = channel.getReference(sensorKey);
    bool create = false;
    if (!sensor) {
        vork::logging::write(vork::logging::Level::Info, "Alarm channel did not have a sensor: ", name);
        create = true;
    } else if (sensor->tid() != TID_ALARM) {
        vork::logging::write(vork::logging::Level::Warning,
            vork::FormatArgs("ShiftLightSetup: Expected channel '%0' to have sensor of type TID_ALARM - rebuilding")
                .arg(name)
                .str());
        channel.removeReference(sensorKey);
        create = true;
    }
    if (create) {
        // The channel object is needed just for setSensorType; the result stays in the item after
        // it is destroyed.
        SetupChannel temporary(SetupItemPtr(&channel), 0);
        if (!temporary.setSensorType(TID_ALARM))
            throw vork::InternalException(
                "ShiftLightSetup::validateAlarmChannel: Did not expect sensor creation to fail");
    }
    if (renumberInputs(channel))
        vork::logging::write(vork::logging::Level::Warning,
            vork::FormatArgs("ShiftLightSetup: Fixed-up invalid alarm definition on channel '%0'").arg(name).str());
}

SetupItemPtr ShiftLightSetup::alarmLed(int side)
{
    if (side != 0 && side != 1)
        return nullptr;
    // The LEDs use gauge references 9 (left) and 10 (right); unusedLed and bindMissingLed compute
    // the same keys.
    return getOrCreateAlarmLed(alarmLedName(side), static_cast<std::uint16_t>(9 + side));
}

SetupItemPtr ShiftLightSetup::getOrCreateAlarmLed(const vork::String& name, std::uint16_t key)
{
    SetupItemPtr channel = getOrCreateAlarmChannel(name);
    if (!channel)
        return nullptr;
    validateAlarmChannel(*channel, name);
    SetupItemPtr gauge = shiftLightGauge();
    // Read before the reference is replaced. If another channel drove this LED, it becomes an
    // input of the new LED channel, so it keeps triggering the light.
    SetupItemPtr old = gauge ? gauge->getReference(key) : nullptr;
    if (gauge && old != channel) {
        gauge->setReference(key, channel.get());
        if (old)
            addInput(*channel, *old);
    }
    return channel;
}

// Returns a separate list in store order, so callers can rewrite the ids while they go through it.
// A missing VID_RID reads as 0 and is left out, as is the sensor's 65.
std::vector<SetupItemPtr> ShiftLightSetup::inputEntries(SetupItem& alarm)
{
    std::vector<SetupItemPtr> out;
    const int n = alarm.childCount(TID_REFERENCE);
    for (int i = 0; i < n; ++i) {
        SetupItemPtr entry = alarm.childAt(TID_REFERENCE, i);
        const std::uint16_t rid = entry->getValueT<std::uint16_t>(VID_RID, 0);
        if (rid >= 1 && rid <= lastInputKey)
            out.push_back(entry);
    }
    return out;
}

bool ShiftLightSetup::isInputOf(SetupItem& alarm, SetupItem& item)
{
    for (const SetupItemPtr& entry : inputEntries(alarm))
        if (alarm.getReference(entry->getValueT<std::uint16_t>(VID_RID, 0)).get() == &item)
            return true;
    return false;
}

// Tries three sources in turn: the channel matched by the filter, then the units channel, then the
// channel itself. Null when none of them is a setup channel. Editing and querying triggers both
// use this mapping, so they agree on the item.
SetupItemPtr ShiftLightSetup::triggerItemOf(Channel& channel)
{
    SetupChannel* resolved = nullptr;
    if (Channel* matched = channel.matchFilter(0x400).get())
        resolved = matched->asSetupChannel();
    if (!resolved)
        if (SetupChannel* units = channel.getUnitsChannel().get())
            resolved = units;
    if (!resolved)
        resolved = channel.asSetupChannel();
    return resolved ? resolved->item() : nullptr;
}

bool ShiftLightSetup::isChannelInputOf(SetupItem& alarm, Channel& channel)
{
    SetupItemPtr item = triggerItemOf(channel);
    return item && isInputOf(alarm, *item);
}

void ShiftLightSetup::editLedTrigger(int side, const vork::GuardedPtr<Channel>& channel, bool enable)
{
    Channel* live = channel.get();
    if (!hasShiftLights() || !live || (side != 0 && side != 1))
        return;
    SetupItemPtr item = triggerItemOf(*live);
    if (!item)
        return;
    // A reference to the array element, so creating the LED below, or removing it in
    // removeIfNoConditions, also updates alarmLeds_.
    SetupItemPtr& led = alarmLeds_[static_cast<std::size_t>(side)];
    if (led && !led->isValid())
        led = nullptr;
    if (!led && !enable)
        return; // no LED channel, so nothing triggers it
    SetupUndoScope scope(setup_, vork::translate("Edit LED Triggers"));
    if (!led)
        led = alarmLed(side);
    // Acts only when the wanted state differs from the present one, so repeating a call adds no
    // second input.
    if (led && enable != isInputOf(*led, *item)) {
        if (enable)
            addInput(*led, *item);
        else
            removeInput(*led, *item);
    }
    // a LED channel lives only while it has a trigger
    removeIfNoConditions(led);
    followLeds();
}

bool ShiftLightSetup::isLedTrigger(int side, const vork::GuardedPtr<Channel>& channel)
{
    Channel* live = channel.get();
    if (!hasShiftLights() || !live || (side != 0 && side != 1))
        return false;
    // Uses the remembered LED and does not call alarmLed(), which would create a channel just to
    // answer the question.
    SetupItemPtr led = alarmLeds_[static_cast<std::size_t>(side)];
    return led && led->isValid() && isChannelInputOf(*led, *live);
}

void ShiftLightSetup::addInput(SetupItem& alarm, SetupItem& item)
{
    if (isInputOf(alarm, item))
        return;
    SetupItemPtr sensor = alarm.getReference(sensorKey);
    // The next input number comes from the number of conditions, which relies on renumberInputs
    // having kept one condition per input: 2 conditions give input 3. With 64 the next would be
    // 65, the sensor's key, so it is refused.
    const int k = (sensor ? sensor->childCount(TID_GROUP) : 0) + 1;
    if (k > lastInputKey)
        throw NoFreeAlarmSlotsException(
            vork::FormatArgs(vork::translate("No free alarm condition slots for %0")).arg(alarm.name()).str());
    alarm.setReference(static_cast<std::uint16_t>(k), &item);
    // Adds the condition that belongs to the new input.
    renumberInputs(alarm);
}

void ShiftLightSetup::removeInput(SetupItem& alarm, SetupItem& item)
{
    if (SetupItemPtr entry = alarm.findReferenceEntryTo(item)) {
        entry->remove();
        // Closes the gap: removing input 2 of 1, 2, 3 leaves 1 and 3, which become 1 and 2, and
        // the number of conditions is brought down to match.
        renumberInputs(alarm);
    }
}

// Restores the rule that inputs are numbered 1 to n without gaps and that the sensor has n
// conditions. The result reports changed input numbers only, not dropped references or corrected
// conditions.
bool ShiftLightSetup::renumberInputs(SetupItem& alarm)
{
    // Must come first, so that dead inputs get neither a number nor a condition.
    alarm.removeBrokenReferences();
    bool changed = false;
    std::uint16_t number = 0;
    for (const SetupItemPtr& entry : inputEntries(alarm)) {
        ++number;
        // Numbers follow store order: ids 2 and 5 become 1 and 2.
        if (entry->getValueT<std::uint16_t>(VID_RID, 0) != number) {
            entry->insertValueT<std::uint16_t>(VID_RID, number);
            changed = true;
        }
    }
    SetupItemPtr sensor = alarm.getReference(sensorKey);
    if (!sensor)
        return changed;
    setChildCount(*sensor, TID_GROUP, number);
    const std::vector<SetupItemPtr> conditions = conditionsOf(sensor.get());
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        SetupItem& c = *conditions[i];
        // The last condition gets 0 and those before it 2, so three inputs give 2, 2, 0. This has
        // to be redone whenever the count changes, because another condition is then the last.
        c.insertValueIfChangedT<std::uint8_t>(VID_LOGIC, i + 1 == conditions.size() ? 0 : 2);
        c.insertValueIfChangedT<std::uint8_t>(VID_COMPARATOR, 2);
        bool found = false;
        // A missing value is written too, so each condition ends up with an explicit 0.0.
        if (c.getValueT<double>(VID_DOUBLE, 1.0, &found) != 0.0 || !found)
            c.insertValueT<double>(VID_DOUBLE, 0.0);
    }
    return changed;
}

bool ShiftLightSetup::hasNoConditions(SetupItem& alarm)
{
    SetupItemPtr sensor = alarm.getReference(sensorKey);
    return !sensor || sensor->childCount(TID_GROUP) == 0;
}

// Takes the pointer by reference and sets it to null when the channel is removed, so the caller is
// not left with an expired item. Accepts null.
void ShiftLightSetup::removeIfNoConditions(SetupItemPtr& alarm)
{
    if (!alarm || !hasNoConditions(*alarm))
        return;
    if (SetupItemPtr sensor = alarm->getReference(sensorKey)) {
        std::vector<SetupItemPtr> entries;
        sensor->referrers(entries);
        // The sensor goes too only if this channel is its sole referrer; a shared one stays. It is
        // handled before the channel because it is reached through the channel's reference.
        if (entries.size() == 1)
            sensor->remove();
    }
    alarm->remove();
    alarm = nullptr;
}

bool ShiftLightSetup::isUsedByShiftLightGauge(SetupItem& item)
{
    if (!hasShiftLights())
        return false;
    SetupItemPtr page = setup_.pageItem(0);
    // Searches directly instead of calling shiftLightGauge(), which would create a gauge during a
    // mere query.
    SetupItemPtr gauge = page ? page->findShallowUtf8(TID_GAUGE, VID_NAME, "MONOCHROMELED") : nullptr;
    if (!gauge)
        return false;
    std::vector<SetupItemPtr> entries;
    item.referrers(entries);
    for (const SetupItemPtr& entry : entries)
        if (entry->parentItem() == gauge)
            return true;
    return false;
}

// Drops an expired LED, looks for a replacement by name and repairs its numbering. It does not
// create a channel, and accepts one found by name only if the gauge refers to it.
void ShiftLightSetup::refreshAlarmLed(int side)
{
    if (!hasShiftLights() || (side != 0 && side != 1))
        return;
    SetupItemPtr& led = alarmLeds_[static_cast<std::size_t>(side)];
    if (led && !led->isValid())
        led = nullptr;
    if (!led) {
        SetupItemPtr channel = outputChannelNamed(alarmLedName(side));
        if (channel && isUsedByShiftLightGauge(*channel))
            led = channel;
    }
    // Done before the repair, so that events from the renumbering can still reach onNodeEvent and
    // be reported by the same endUpdate.
    followLeds();
    if (led) {
        // Mode 0 joins a macro that is already open and otherwise opens one of its own.
        SetupUndoScope scope(setup_, 0);
        renumberInputs(*led);
    }
}

void ShiftLightSetup::setMakeUnusedLeds(bool on)
{
    makeUnusedLeds = on;
}

// Making an LED channel that gets no inputs and deleting it again leaves the gauge's binding to its
// name behind. Without a channel of that name and an old binding to take over, that binding is all
// it changes: a binding that would find the new channel stays, one to another name is replaced.
ShiftLightSetup::UnusedLed ShiftLightSetup::unusedLed(int side)
{
    // An existing channel of that name may have triggers, so it takes the full path through
    // alarmLed().
    if (makeUnusedLeds || outputChannelNamed(alarmLedName(side)))
        return UnusedLed::Make;
    SetupItemPtr gauge = shiftLightGauge();
    if (!gauge)
        return UnusedLed::Make;
    const auto key = static_cast<std::uint16_t>(9 + side);
    SetupItemPtr entry = gauge->findReferenceEntry(key);
    if (!entry)
        return UnusedLed::Bind;
    StoreItem* store = entry->storeItem();
    // only the plain form: key, type and name
    if (gauge->getReference(key) || !store || CBX_getValueList(store, nullptr, 0) != 3
        || CBX_getTypeList(store, nullptr, 0) != 0)
        return UnusedLed::Make;
    vork::String name;
    if (!entry->getString(VID_NAME, name))
        return UnusedLed::Make;
    if (name != alarmLedName(side))
        return UnusedLed::Bind;
    // the LED's own name: it finds the channel, or another item made with it (which it then takes over)
    return entry->getValueT<std::uint16_t>(VID_REF, 0) == TID_OUTPUT ? UnusedLed::Keep : UnusedLed::Make;
}

// Writes the entry by hand because createReference needs an existing target to take the key from.
// These three values are the plain form that unusedLed() recognises, so the next run answers Keep.
// The gauge must exist, which a Bind answer guarantees.
void ShiftLightSetup::bindMissingLed(int side)
{
    SetupItemPtr gauge = shiftLightGauge();
    const auto key = static_cast<std::uint16_t>(9 + side);
    gauge->removeReference(key);
    SetupItemPtr entry = gauge->appendChild(TID_REFERENCE);
    entry->insertValueT<std::uint16_t>(VID_RID, key);
    entry->insertValueT<std::uint16_t>(VID_REF, TID_OUTPUT);
    entry->insertUtf16(VID_NAME, alarmLedName(side));
}

void ShiftLightSetup::initAlarmLed(int side)
{
    if (!hasShiftLights() || (side != 0 && side != 1))
        return;
    SetupItemPtr led;
    switch (unusedLed(side)) {
    case UnusedLed::Make:
        led = alarmLed(side);
        break;
    case UnusedLed::Bind:
        bindMissingLed(side);
        break;
    case UnusedLed::Keep:
        break;
    }
    // A channel just made that has no inputs is removed again, and led becomes null. After Bind or
    // Keep it is null already, so alarmLeds_ holds an LED only if it has conditions.
    removeIfNoConditions(led);
    alarmLeds_[static_cast<std::size_t>(side)] = led;
    followLeds();
}
