// Setup channels, the sensor half: sensor type changes with sensor templates, library sensors,
// pasting, unsharing, units and the linear conversion between units.
#include "trelliq/setup/setup_channel.h"

#include "trelliq/setup/channel_filter.h"
#include "trelliq/setup/input_modifier_chain.h"
#include "trelliq/setup/sensor_items.h"
#include "trelliq/setup/sensor_library.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "trelliq/setup/unified_channel.h"
#include "trelliq/setup/units.h"
#include "vork/base/format.h"
#include "vork/sys/uuid.h"

bool SetupChannel::isLibrarySensor()
{
    // The flag rather than the sensor's type marks a library sensor, so a library scalar and a
    // plain scalar differ by this byte alone. An item without the value reads as 0, not from the
    // library.
    return item_->getValueT<std::uint8_t>(VID_FROM_LIBRARY, 0) != 0;
}

SetupItemPtr SetupChannel::getSensor()
{
    return item_->getReference(65);
}

SetupItemPtr SetupChannel::sensorOf(SetupItem* item)
{
    return item ? item->getReference(65) : nullptr;
}

bool SetupChannel::hasFunctionSensor()
{
    return isFunctionSensor(getSensor().get());
}

bool SetupChannel::hasScalarSensor()
{
    return isScalarSensor(getSensor().get());
}

// A library sensor counts as shared without looking at references. Otherwise the test asks who
// refers to the sensor: entries inside this channel's own item, such as its sensor templates, do
// not count, while one entry elsewhere is enough.
bool SetupChannel::isSensorShared()
{
    if (isLibrarySensor())
        return true;
    SetupItemPtr sensor = getSensor();
    if (!sensor)
        return false;
    std::vector<SetupItemPtr> entries;
    sensor->referrers(entries);
    for (const SetupItemPtr& entry : entries)
        if (!entry->isWithin(*item_))
            return true;
    return false;
}

// A channel without a sensor has no own sensor, although isSensorShared also returns false for it.
bool SetupChannel::hasOwnSensor()
{
    return getSensor() && !isSensorShared();
}

bool SetupChannel::hasPersistentlySharedSensor()
{
    SetupItemPtr sensor = getSensor();
    return sensor && isPersistentlySharedType(sensor->tid());
}

// Without a sensor there is no type to ask a unique name for, so the display name is returned as
// it is.
vork::String SetupChannel::sensorName()
{
    SetupItemPtr sensor = getSensor();
    const vork::String display = getDisplayName();
    if (!sensor)
        return display;
    return getSetup().uniqueName(sensor->tid(), display, display + L".", vork::String());
}

// --- templates (TID_REF_TEMPLATE children: one former sensor reference per sensor type)

namespace {

SetupItemPtr findTemplate(SetupItem& channelItem, std::uint16_t type)
{
    SetupGroupPtr templates = channelItem.childGroup(TID_REF_TEMPLATE, false);
    for (int i = 0; templates && i < templates->size(); ++i) {
        SetupItemPtr t = templates->item(i);
        bool found = false;
        // The found flag matters because a holder without VID_REF also reads as the default 0. It
        // would otherwise match a search for type 0.
        if (t && t->getValueT<std::uint16_t>(VID_REF, 0, &found) == type && found)
            return t;
    }
    return nullptr;
}

} // namespace

// Keeps the channel's current sensor reference under its type, so that restoreSensorTemplate can
// bring the same sensor back later. It must run while the reference is still in place and before
// VID_FROM_LIBRARY is set, since a library channel returns at once.
void SetupChannel::storeSensorAsTemplate()
{
    if (isLibrarySensor())
        return;
    SetupItemPtr entry = item_->findReferenceEntry(65);
    if (!entry)
        return;
    const auto type = entry->getValueT<std::uint16_t>(VID_REF, 0);
    // The older reference of this type goes first, so the holder ends with the current sensor and
    // not with two candidates.
    if (SetupItemPtr old = findTemplate(*item_, type))
        old->removeReference(65);
    // Holders without a type can't be found by findTemplate, so they are dropped. Counting down
    // keeps the remaining indexes valid while items are removed.
    if (SetupGroupPtr templates = item_->childGroup(TID_REF_TEMPLATE, false))
        for (int i = templates->size() - 1; i >= 0; --i)
            if (SetupItemPtr t = templates->item(i); t && !t->hasValue(VID_REF))
                templates->remove(i);
    SetupItemPtr holder = findTemplate(*item_, type);
    if (!holder) {
        holder = item_->appendChild(TID_REF_TEMPLATE);
        if (!holder)
            return;
        holder->insertValueT<std::uint16_t>(VID_REF, type);
    }
    // The values of the reference entry are copied, not the sensor, so the template and the
    // channel point to the same sensor item.
    if (SetupItemPtr copy = holder->appendChild(TID_REFERENCE))
        copy->copyValuesFrom(*entry);
}

// Looks up the template for the type and gives the channel a copy of its reference. The caller
// must have removed the channel's own reference 65 first, as setSensorType does, so that the
// lookup below tests the restored entry.
bool SetupChannel::restoreSensorTemplate(std::uint16_t type)
{
    SetupItemPtr holder = findTemplate(*item_, type);
    SetupItemPtr saved = holder ? holder->findReferenceEntry(65) : nullptr;
    if (!saved)
        return false;
    SetupItemPtr entry = item_->appendChild(TID_REFERENCE);
    if (!entry)
        return false;
    entry->copyValuesFrom(*saved);
    // A stored reference may no longer resolve. In that case the new entry is taken out again and
    // false tells setSensorType to create a sensor instead.
    if (SetupItemPtr sensor = item_->getReference(65)) {
        // The channel holds its own copy of the units, so it must follow the restored sensor. If
        // the sensor has none, the channel's value stays.
        if (sensor->hasValue(VID_UNITS))
            item_->insertUtf16(VID_UNITS, sensor->getString(VID_UNITS));
        return true;
    }
    entry->remove();
    return false;
}

// Gives the channel a sensor of this type when no template could be restored. If no item can be
// created, the reference is removed, so the channel ends without a sensor rather than with the old
// one.
void SetupChannel::createSensor(std::uint16_t type)
{
    SetupItemPtr top = getSetup().setupItem();
    if (!top)
        return;
    if (isPersistentlySharedType(type)) {
        // one instance serves every channel: it is referenced, never copied
        SetupItemPtr instance = top->childAt(type, 0);
        if (!instance)
            throw vork::Exception(vork::translate("Sensor instance not found"));
        item_->setReference(65, instance.get());
        return;
    }
    SetupItemPtr sensor = createSensorItem(*top, name_, type);
    if (sensor)
        item_->setReference(65, sensor.get());
    else
        item_->removeReference(65);
}

// --- library sensors (a copy kept in the channel item's TID_SENSOR_LIBRARY child)

void SetupChannel::attachLibrarySensor(SetupItem& sensor)
{
    // From here on isSensorShared reports true and storeSensorAsTemplate does nothing, so a caller
    // has to store the former sensor before this call.
    item_->insertValueT<std::uint8_t>(VID_FROM_LIBRARY, 1);
    item_->createReference(65, VID_UUID_STR, &sensor);
    // Units and output class are copied into the channel item because getSensorUnits reads the
    // channel before it looks at the sensor.
    item_->insertUtf16(VID_UNITS, sensor.getString(VID_UNITS));
    item_->insertValueT<std::uint16_t>(VID_OUTPUT_TYPE, sensorTypeInfo(sensor.tid()).outputClass);
    refresh();
}

// Reuses the copy already kept in the channel if there is one, so switching to another type and
// back brings the same library sensor. Otherwise it starts with a new scalar. In both cases
// VID_REF in the library child names the type of the sensor inside it.
void SetupChannel::makeLibrarySensor()
{
    SetupItemPtr sensor;
    if (SetupItemPtr library = item_->childAt(TID_SENSOR_LIBRARY, 0)) {
        const auto type = library->getValueT<std::uint16_t>(VID_REF, 0);
        if (type == 0)
            throw vork::Exception(vork::translate("Invalid library sensor reference"));
        sensor = library->childAt(type, 0);
        if (!sensor)
            throw vork::Exception(vork::translate("Invalid library sensor reference (2)"));
    } else {
        library = item_->insertChild(TID_SENSOR_LIBRARY, 0);
        sensor = library ? library->insertChild(TID_SCALAR, 0) : nullptr;
        if (!sensor)
            throw vork::Exception(vork::translate("Invalid library sensor reference (2)"));
        const vork::Uuid id(true);
        sensor->insertUtf16(VID_NAME, vork::uuidToString(id));
        sensor->setUuid(id);
        library->insertValueT<std::uint16_t>(VID_REF, TID_SCALAR);
    }
    attachLibrarySensor(*sensor);
}

void SetupChannel::setSensorFromLibrary(SensorLibraryEntry& entry)
{
    SetupUndoScope scope(*item_, undoText("Set sensor from library on channel %0", getDisplayName()));
    // Stored before the reference is removed, since the template is made from that entry.
    storeSensorAsTemplate();
    item_->removeReference(65);
    // Earlier copies are cleared so that child 0, which makeLibrarySensor reads, is the copy
    // inserted next.
    if (SetupGroupPtr libraries = item_->childGroup(TID_SENSOR_LIBRARY, false))
        libraries->clear();
    SetupItemPtr library = item_->insertChild(TID_SENSOR_LIBRARY, 0);
    if (!library)
        return;
    SetupItemPtr copy = entry.copyInto(*library);
    if (!copy)
        return;
    // The copy gets its own uuid before attachLibrarySensor makes the reference through
    // VID_UUID_STR.
    copy->setUuid(vork::Uuid(true));
    library->insertValueT<std::uint16_t>(VID_REF, copy->tid());
    attachLibrarySensor(*copy);
}

// --- type changes

SetupItemPtr SetupChannel::setSensorType(ChannelSensorType type)
{
    const bool library = isLibrarySensor();
    if (type == TID_SENSOR_LIBRARY) {
        if (library)
            return getSensor();
        SetupUndoScope scope(*item_, undoText("Change sensor type on channel %0", getDisplayName()));
        if (modifierKind() == 0)
            InputModifierChain(item_, 1).clear();
        storeSensorAsTemplate();
        // The type is asked while the old sensor is still attached; after the change the revert
        // channel could no longer be recognised by it.
        if (sensorType() == TID_ON_CHANGE)
            removeRevertChannel();
        makeLibrarySensor();
        return getSensor();
    }
    // A library channel goes on even for an equal type, because it still has to leave the library.
    // Returning here also avoids an empty undo step.
    if (!library && type == sensorType())
        return getSensor();
    // refused before anything changes: the channel keeps its sensor
    if (isPersistentlySharedType(type)) {
        SetupItemPtr top = getSetup().setupItem();
        if (top && !top->childAt(type, 0))
            throw vork::Exception(vork::translate("Sensor instance not found"));
    }
    SetupUndoScope scope(*item_, undoText("Change sensor type on channel %0", getDisplayName()));
    if (!ChannelFilter::TypeModel::instance().findByTid(type) && modifierKind() == 0)
        InputModifierChain(item_, 1).clear();
    if (sensorType() == TID_ON_CHANGE)
        removeRevertChannel();
    // The library copy is not stored as a template; it stays in the TID_SENSOR_LIBRARY child,
    // where makeLibrarySensor finds it.
    if (library)
        item_->insertValueT<std::uint8_t>(VID_FROM_LIBRARY, 0);
    else
        storeSensorAsTemplate();
    item_->removeReference(65);
    if (!restoreSensorTemplate(type))
        createSensor(type);
    item_->insertValueT<std::uint16_t>(VID_OUTPUT_TYPE, sensorTypeInfo(type).outputClass);
    refresh();
    if (auto* unified = dynamic_cast<UnifiedChannel*>(unifiedChannel_.get()))
        unified->ensureOnChangeRevertChannel();
    return getSensor();
}

// Gives the channel a private duplicate if others refer to its sensor, and returns the sensor in
// use afterwards. Callers that edit a sensor go through here first, so the other channels keep
// theirs. Persistently shared sensors are returned as they are, and without a sensor the result is
// null.
SetupItemPtr SetupChannel::unshareSensor()
{
    SetupItemPtr sensor = getSensor();
    if (sensor && !isPersistentlySharedType(sensor->tid()) && isSensorShared()) {
        SetupUndoScope scope(*item_, vork::translate("Unshare sensor"));
        if (SetupItemPtr copy = sensor->duplicate(sensorName())) {
            item_->setReference(65, copy.get());
            attachSensor(copy);
            // The template of this type may still point to the shared sensor. Storing again makes
            // it point to the duplicate.
            storeSensorAsTemplate();
        }
    }
    return getSensor();
}

void SetupChannel::pasteSensor(StoreItem* copied)
{
    if (!copied)
        return;
    SetupUndoScope scope(*item_, undoText("Paste sensor on channel %0", getDisplayName()));
    // Switching type first means the contents below land in a sensor of the same type as the
    // copied one.
    setSensorType(static_cast<ChannelSensorType>(CBX_getTid(copied, nullptr)));
    if (hasPersistentlySharedSensor())
        return;
    SetupItemPtr sensor = unshareSensor();
    if (!sensor)
        return;
    // Clearing and copying would replace the sensor's identity with that of the copied one. Name
    // and uuid are kept as raw bytes and put back; a value that was absent before is deleted, in
    // case the copy brought one.
    std::vector<std::uint8_t> name;
    std::vector<std::uint8_t> uuid;
    const bool hadName = sensor->getBytes(VID_NAME, name);
    const bool hadUuid = sensor->getBytes(VID_UUID_STR, uuid);
    sensor->clearAll();
    sensor->copyContentsFrom(copied);
    const auto restore = [&](std::uint16_t vid, bool had, const std::vector<std::uint8_t>& bytes) {
        if (had)
            sensor->insertBytes(vid, bytes);
        else
            sensor->deleteValue(vid);
    };
    restore(VID_NAME, hadName, name);
    restore(VID_UUID_STR, hadUuid, uuid);
}

// --- units

vork::RefCountedGuardedPtr<UnitQuantityModel> SetupChannel::getUnitCatalogue()
{
    return getSetup().unitQuantityModel();
}

vork::UnitAndQuantity SetupChannel::getInputUnits()
{
    SetupItemPtr sensor = getSensor();
    return sensor ? vork::UnitAndQuantity::fromText(sensor->getString(VID_INPUT_UNITS))
                  : vork::UnitAndQuantity();
}

void SetupChannel::setInputUnits(const vork::UnitAndQuantity& units)
{
    if (isLibrarySensor())
        throw vork::Exception(vork::translate("Can't set input units on channel with library sensor"));
    if (hasPersistentlySharedSensor())
        throw vork::Exception(
            vork::translate("Can't set input units on channel with persitently shared sensor"));
    SetupUndoScope scope(*item_, undoText("Set input units on channel '%0'", getName()));
    SetupItemPtr sensor = unshareSensor();
    if (!sensor)
        throw vork::Exception(
            vork::translate("Can't set input units on channel that does not have a sensor"));
    sensor->insertUtf16(VID_INPUT_UNITS, units.text());
}

// The channel's own units win; input units serve as the fallback. With no units on the channel and
// "V" as input units, the result is "V".
vork::UnitAndQuantity SetupChannel::getSensorUnits()
{
    vork::UnitAndQuantity units = vork::UnitAndQuantity::fromText(item_->getString(VID_UNITS));
    return units.empty() ? getInputUnits() : units;
}

void SetupChannel::setSensorUnits(const vork::UnitAndQuantity& units)
{
    if (isLibrarySensor())
        throw vork::Exception(vork::translate("Can't set sensor units on channel with library sensor"));
    if (hasPersistentlySharedSensor())
        throw vork::Exception(
            vork::translate("Can't set sensor units on channel with persitently shared sensor"));
    SetupUndoScope scope(*item_, undoText("Set units on channel '%0'", getName()));
    item_->insertUtf16(VID_UNITS, units.text());
    // The units are also written to the sensor, because restoreSensorTemplate copies them from
    // there to the channel. A channel without a sensor keeps them in its own item.
    if (SetupItemPtr sensor = unshareSensor())
        sensor->insertUtf16(VID_UNITS, units.text());
}

vork::UnitAndQuantity SetupChannel::getUnits()
{
    return unitsDoNotApply() ? vork::UnitAndQuantity() : getSensorUnits();
}

void SetupChannel::setUnits(const vork::UnitAndQuantity& units)
{
    if (!unitsDoNotApply())
        setSensorUnits(units);
}

// Returns false if the sensor already performs the conversion, true if it was changed. Without a
// catalogue or a known conversion the scalar becomes 1 and 0, which passes values on unchanged.
bool SetupChannel::setLinearConversion(const vork::UnitAndQuantity& from, const vork::UnitAndQuantity& to)
{
    double scale = 1.0;
    double offset = 0.0;
    vork::RefCountedGuardedPtr<UnitQuantityModel> catalogue = getUnitCatalogue();
    if (!catalogue || !catalogue->conversion(from, to, scale, offset)) {
        scale = 1.0;
        offset = 0.0;
    }
    SetupItemPtr sensor = getSensor();
    // The comparison is exact, and absent values count as 1 and 0. A scalar with neither stored
    // thus already matches scale 1 and offset 0, unless it is reciprocal.
    if (sensor && sensor->tid() == TID_SCALAR && sensor->getValueT<double>(VID_MULTIPLIER, 1.0) == scale
        && sensor->getValueT<double>(VID_OFFSET, 0.0) == offset && !scalar::getReciprocal(sensor.get()))
        return false;
    setSensorType(TID_SCALAR);
    sensor = getSensor();
    scalar::setMultiplier(sensor.get(), scale);
    scalar::setOffset(sensor.get(), offset);
    scalar::setReciprocal(sensor.get(), false);
    return true;
}

bool SetupChannel::takesUnitsFromSource()
{
    if (unitsDoNotApply())
        return false;
    // getInputUnits and getSensorUnits both empty, reading the sensor once
    SetupItemPtr sensor = getSensor();
    if (sensor && !vork::UnitAndQuantity::fromText(sensor->getString(VID_INPUT_UNITS)).empty())
        return false;
    if (!vork::UnitAndQuantity::fromText(item_->getString(VID_UNITS)).empty())
        return false;
    // Units can be inherited only if the values are not altered on the way, so the sensor has the
    // last word.
    return passesValuesThrough(sensor.get());
}

vork::UnitAndQuantity SetupChannel::sourceDisplayUnits()
{
    vork::GuardedPtr<Channel> source = getSource(1);
    if (!source)
        return {};
    // The unified channel's units take precedence over those of the source itself; without a
    // source the result is empty.
    if (vork::GuardedPtr<Channel> unified = source->getUnifiedChannel())
        return unified->getUnits();
    return source->getUnits();
}
