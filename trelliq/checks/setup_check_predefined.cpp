// The startup checks that bring a setup in line with its display: the predefined Speed Input, Odometer
// and Distance Trip channels with their sensors and events, the Log Status sensor, and the log rates
// of channels that cannot be logged.
#include "trelliq/checks/setup_check_algorithms.h"

#include <algorithm>
#include <optional>

#include "trelliq/checks/internal/check_support.h"
#include "trelliq/display/display_model.h"
#include "trelliq/setup/input_modifier_chain.h"
#include "trelliq/setup/keypad_events.h"
#include "trelliq/setup/sensor_items.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/setup/setup_item_helpers.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "trelliq/setup/unified_channel_model.h"
#include "trelliq/setup/unit_and_quantity.h"

using checks::text;

namespace {

const vork::String kSpeedInput(L"Speed Input");
const vork::String kOdometer(L"Odometer");
const vork::String kDistanceTrip(L"Distance Trip");
// The old names stay in use until odometerStep and distanceTripStep rename those channels.
// speedInputStep looks for the old odometer by this name, so it has to run before odometerStep.
const vork::String kOldOdometer(L"ODOMETER km");
const vork::String kOldDistanceTrip(L"Distance Trip km");

bool hasPredefined(SetupItem* item)
{
    // The presence of the value is what counts, not its number, and a null item is not predefined.
    return item && item->hasValue(VID_PREDEFINED);
}

/// The top item's child of the type with that name; appended and named when missing.
SetupItemPtr findOrCreate(Setup& setup, std::uint16_t tid, const vork::String& name, bool& created)
{
    created = false;
    SetupItemPtr top = setup.setupItem();
    if (!top)
        return nullptr;
    if (SetupItemPtr found = top->findShallowUtf16(tid, VID_NAME, name))
        return found;
    SetupItemPtr item = top->appendChild(tid);
    if (item) {
        item->insertUtf16(VID_NAME, name);
        created = true;
    }
    return item;
}

// Only a newly created output gets the type and the predefined mark; one found by name comes back
// unmarked. Callers therefore move a user's channel off the name first.
SetupItemPtr findOrCreateOutput(Setup& setup, const vork::String& name)
{
    bool created = false;
    SetupItemPtr item = findOrCreate(setup, TID_OUTPUT, name, created);
    if (item && created) {
        item->insertValueT<std::uint16_t>(VID_OUTPUT_TYPE, 1);
        item->insertValueT<std::uint8_t>(VID_PREDEFINED, 1);
    }
    return item;
}

/// The main channel item a companion points back at, else the item itself.
SetupItemPtr itemBehind(const SetupItemPtr& item)
{
    if (!item)
        return nullptr;
    if (SetupItemPtr main = item->xrefTarget(RID_SENSOR_OUTPUT))
        return main;
    return item;
}

void setText(SetupItem& item, std::uint16_t vid, const wchar_t* value)
{
    setTextIfChanged(item, vid, vork::String(value));
}

void setSource(SetupItem& item, const SetupItemPtr& source)
{
    if (source)
        item.setReference(1, source.get());
    else
        item.setReference(1, nullptr);
}

} // namespace

namespace {

/// Renames a user channel that stands where a predefined one belongs: its name, "." and a number.
void renameConflicting(SetupCheckModel& model, Setup& setup, SetupItem& item)
{
    const vork::String old = item.name();
    const vork::String renamed = setup.uniqueName(item.tid(), old, old + vork::String(L"."), vork::String());
    vork::GuardedPtr<Channel> channel = setup.channelForItem(&item);
    vork::GuardedPtr<Channel> unified = channel ? channel->getUnifiedChannel() : vork::GuardedPtr<Channel>();
    // The unified channel is renamed first. The item is renamed directly only if it is still valid
    // and its name has not followed, as when no channel was found for it.
    if (unified)
        unified->setName(renamed);
    if (item.isValid() && item.name() != renamed)
        item.rename(renamed);
    model.addInfo(text(L"Setup Upgrade: '%0' channel renamed to '%1' to avoid conflict with predefined channel.")
                      .arg(old)
                      .arg(renamed),
        SetupItemPtr(&item));
}

void removeConflicting(SetupCheckModel& model, Setup& setup, SetupItem& item)
{
    // The name is read before the removal because the message needs it afterwards. The message
    // carries no item, since the item is gone by then.
    const vork::String name = item.name();
    if (vork::GuardedPtr<Channel> channel = setup.channelForItem(&item))
        channel->remove();
    if (item.isValid())
        item.remove();
    model.addInfo(
        text(L"Setup Upgrade: '%0' channel removed to avoid conflict with predefined channel.").arg(name), nullptr);
}

// Accepts an item that is already invalid. This matters because callers first remove a channel and
// then the item behind it, and itemBehind returns the same item when there is no separate main
// one.
void removeChannelOf(Setup& setup, SetupItem& item)
{
    if (!item.isValid())
        return;
    if (vork::GuardedPtr<Channel> channel = setup.channelForItem(&item))
        channel->remove();
    if (item.isValid())
        item.remove();
}

} // namespace

// --- predefined channels

SetupCheckPredefined::~SetupCheckPredefined()
{
    odometer_.reset();
    speedInput_.reset();
}

void SetupCheckPredefined::run()
{
    Setup* setup = model().setup();
    if (!setup || !setup->setupItem())
        return;
    // Both results are cleared up front, so a step that returns early leaves null instead of an
    // item from an earlier run. setSource then clears the next channel's source.
    speedInput_.reset();
    odometer_.reset();
    if (setup->displayModel().hasPredefinedDistance()) {
        // The order is fixed: the odometer step takes speedInput_ as its source, and the trip step
        // takes odometer_.
        speedInputStep(*setup);
        odometerStep(*setup);
        distanceTripStep(*setup);
    }
    SetupItemPtr top = setup->setupItem();
    if (!top->childAt(TID_UNIT_PREFERENCES, 0))
        top->appendChild(TID_UNIT_PREFERENCES);
    if (setup->displayModel().hasLogger())
        logStatusStep(*setup);
}

// Leaves an already predefined Speed Input as it is. Otherwise it creates a new one and picks its
// source: whatever the old odometer read from, or GPSi_Speed when there is no old odometer or it
// has no source.
void SetupCheckPredefined::speedInputStep(Setup& setup)
{
    SetupUndoScope scope(setup, SetupUndoScope::Immediate);
    SetupItemPtr speed = checks::findOutput(setup, kSpeedInput);
    if (speed && hasPredefined(speed.get())) {
        // Recorded even though nothing changes, because odometerStep still needs it as a source.
        speedInput_ = speed;
        return;
    }
    // Frees the name first; otherwise findOrCreateOutput would find the user's channel and return
    // it without the predefined mark.
    if (speed)
        renameConflicting(model(), setup, *speed);
    speed = findOrCreateOutput(setup, kSpeedInput);
    if (!speed)
        return;

    SetupItemPtr source;
    SetupItemPtr old = checks::findOutput(setup, kOldOdometer);
    // Follows the old odometer's input in two hops: g is what it reads, h is the main item behind
    // g (or g itself), and k is what h reads.
    SetupItemPtr g = old ? old->getReference(1) : nullptr;
    if (g) {
        SetupItemPtr h = itemBehind(g);
        SetupItemPtr k = h->getReference(1);
        bool onlyFromOld = true;
        std::vector<SetupItemPtr> entries;
        g->referrers(entries);
        for (const SetupItemPtr& entry : entries) {
            SetupItemPtr owner = entry->parentItem();
            // An entry owned by the old odometer or by a TID_XREF item does not count as another
            // use. Any other owner, or none, does: if a second output also reads g, onlyFromOld
            // turns false and g is kept.
            if (!owner || (owner != old && owner->tid() != TID_XREF))
                onlyFromOld = false;
        }
        // Here g does nothing but override the units of output k, and nothing else uses it. It can
        // be dropped and the old odometer connected straight to k.
        if (h->hasValue(VID_IS_UNITS_OVERRIDE) && isIdentityScalar(h->getReference(65).get()) && k
            && k->tid() == TID_OUTPUT && onlyFromOld) {
            if (k->getString(VID_UNITS).empty()) {
                // The units are taken over before h is removed below, as they could not be read
                // afterwards. Units already set on k are kept.
                const vork::UnitAndQuantity units = vork::UnitAndQuantity::fromText(h->getString(VID_UNITS));
                k->insertUtf16(VID_UNITS, units.text());
                model().addInfo(
                    text(L"Setup Upgrade: Set output units on '%0' to %1.").arg(k->name()).arg(units.unit), k);
            }
            InputModifierChain(h, 1).clear();
            removeConflicting(model(), setup, *g);
            removeChannelOf(setup, *h);
            source = k;
            // The old odometer pointed at g, which was just removed, so it is linked to k to keep
            // its input.
            old->setReference(1, k.get());
        } else {
            // Here g stays and becomes the source. Units are forced only where the override flag
            // or its text is missing, so an existing override is not overwritten.
            if (!h->hasValue(VID_IS_UNITS_OVERRIDE) || h->getString(VID_UNITS_OVERRIDE).empty()) {
                h->insertUtf16(VID_UNITS_OVERRIDE, vork::String(L"speed:km/s"));
                h->insertValueT<std::uint8_t>(VID_IS_UNITS_OVERRIDE, 1);
                model().addInfo(text(L"Setup Upgrade: Forced override units on '%0' to km/s.").arg(h->name()), h);
            }
            source = g;
        }
    } else {
        source = checks::findOutput(setup, vork::String(L"GPSi_Speed"));
        // The step goes on after this error: Speed Input is still set up, with its source
        // reference cleared.
        if (!source)
            model().addError(text(L"Could not find GPSi_Speed channel"), nullptr, true);
    }

    setText(*speed, VID_SEMANTIC, L"speed");
    speed->insertValueIfChangedT<std::uint8_t>(VID_UNITS_PASSTHROUGH, 1);
    if (SetupItemPtr sensor = createSensorItem(*setup.setupItem(), speed->name(), TID_SCALAR))
        speed->setReference(65, sensor.get());
    else
        speed->setReference(65, nullptr);
    setSource(*speed, source);
    speedInput_ = speed;
}

// Turns the old odometer into the predefined one, or creates it when there is none. A user channel
// already named Odometer is removed if it only passed the old one through, else renamed.
void SetupCheckPredefined::odometerStep(Setup& setup)
{
    SetupUndoScope scope(setup, SetupUndoScope::Immediate);
    SetupItemPtr old = checks::findOutput(setup, kOldOdometer);
    SetupItemPtr odometer = checks::findOutput(setup, kOdometer);
    if (odometer && hasPredefined(itemBehind(odometer).get())) {
        // The sensor is checked even on a channel that is already predefined, but its units,
        // source and monitor entry are left alone.
        ensureOdometerSensor(setup, *itemBehind(odometer));
        odometer_ = odometer;
        return;
    }
    vork::String override;
    bool hasOverride = false;
    if (odometer && old) {
        SetupItemPtr x = itemBehind(odometer);
        // The user's Odometer reads the old odometer directly. Its units override is remembered
        // here, because the channel may be removed next, and is applied to the predefined channel
        // below.
        if (x->getReference(1) == old) {
            if (x->hasValue(VID_IS_UNITS_OVERRIDE)) {
                override = x->getString(VID_UNITS_OVERRIDE);
                hasOverride = true;
            }
            // With an identity scalar the channel adds nothing beyond units, so it is removed.
            // With any other sensor it stays valid and is renamed below.
            if (isIdentityScalar(x->getReference(65).get())) {
                removeConflicting(model(), setup, *odometer);
                removeChannelOf(setup, *x);
            }
        }
    }
    // The validity test skips a channel that was removed just above.
    if (odometer && odometer->isValid())
        renameConflicting(model(), setup, *odometer);

    SetupItemPtr channel;
    if (old) {
        // The name has to be free by now. Renaming keeps the same item, so what refers to it stays
        // connected.
        old->rename(kOdometer);
        old->insertValueIfChangedT<std::uint8_t>(VID_PREDEFINED, 1);
        channel = old;
    } else {
        channel = findOrCreateOutput(setup, kOdometer);
    }
    if (!channel)
        return;
    ensureOdometerSensor(setup, *channel);
    setText(*channel, VID_UNITS, L"distance:km");
    setText(*channel, VID_SEMANTIC, L"odometer");
    setSource(*channel, speedInput_);
    if (hasOverride) {
        setTextIfChanged(*channel, VID_UNITS_OVERRIDE, vork::UnitAndQuantity::fromText(override).text());
        channel->insertValueIfChangedT<std::uint8_t>(VID_IS_UNITS_OVERRIDE, 1);
    }
    odometer_ = channel;
    // A second scope, opened while the first is still alive, gives the monitor entry its own undo
    // text. An already predefined odometer returned earlier, so this step does not bring back an
    // entry that was deleted.
    SetupUndoScope monitor(setup, vork::translate(vork::String(L"Add monitor channel")));
    checks::addMonitorEntry(setup, *channel);
}

// Unlike the two steps before it, this one does not stop at an already predefined channel: the
// sensor and the three events are ensured on every run, while meaning, units and source are set
// only for a channel taken over or created here.
void SetupCheckPredefined::distanceTripStep(Setup& setup)
{
    SetupUndoScope scope(setup, SetupUndoScope::Immediate);
    SetupItemPtr old = checks::findOutput(setup, kOldDistanceTrip);
    SetupItemPtr trip = checks::findOutput(setup, kDistanceTrip);
    SetupItemPtr channel;
    if (trip && hasPredefined(itemBehind(trip).get())) {
        channel = itemBehind(trip);
    } else {
        if (trip)
            renameConflicting(model(), setup, *trip);
        if (old) {
            old->rename(kDistanceTrip);
            old->insertValueIfChangedT<std::uint8_t>(VID_PREDEFINED, 1);
            channel = old;
        } else {
            channel = findOrCreateOutput(setup, kDistanceTrip);
        }
        if (!channel)
            return;
        setText(*channel, VID_SEMANTIC, L"distance_trip");
        channel->insertValueIfChangedT<std::uint8_t>(VID_UNITS_PASSTHROUGH, 1);
        setSource(*channel, odometer_);
    }
    // Any existing sensor reference is kept, whatever its type. The new sensor shares the
    // channel's name without a clash, since the lookup goes by type and name together.
    if (!channel->hasReference(65)) {
        bool created = false;
        if (SetupItemPtr sensor = findOrCreate(setup, 158, kDistanceTrip, created))
            channel->setReference(65, sensor.get());
    }
    KeypadEvents events(setup);
    for (std::uint16_t number = 0; number < 3; ++number) {
        // Events 0, 1 and 2 are fetched or created for the trip channel, so a repeated run reuses
        // them, and the priority is written only if it differs.
        SetupItemPtr event = events.getOrCreateEvent(0, EventHold, 1, number, channel.get());
        if (event)
            event->insertValueIfChangedT<std::uint16_t>(VID_PRIORITY, 1);
    }
}

void SetupCheckPredefined::ensureOdometerSensor(Setup& setup, SetupItem& channel)
{
    if (!setup.displayModel().hasPredefinedDistance())
        return;
    SetupItemPtr current = channel.getReference(65);
    // A sensor of the right type is left alone, including its units.
    if (current && current->tid() == TID_ODOMETER_SSR)
        return;
    bool created = false;
    SetupItemPtr sensor = findOrCreate(setup, TID_ODOMETER_SSR, vork::String(L"ODOMETERSSR"), created);
    if (!sensor)
        return;
    // Units are written only to a new sensor. If the sensor already existed, the channel had
    // merely not been linked to it, and the relinking is reported as a fix.
    if (created) {
        sensor->insertUtf16(VID_INPUT_UNITS, vork::String(L"speed:km/s"));
        sensor->insertUtf16(VID_UNITS, vork::String(L"distance:km"));
    } else {
        model().addInfo(text(L"Fixed an issue with the Odometer setup"), SetupItemPtr(&channel));
    }
    channel.setReference(65, sensor.get());
}

// Does two separate jobs: it makes sure page 0 has a LOGGER gauge, then moves the Log Status
// channel to its flags sensor. A missing page does not prevent the second job.
void SetupCheckPredefined::logStatusStep(Setup& setup)
{
    SetupItemPtr page = setup.pageItem(0);
    if (page && !page->findShallowUtf16(TID_GAUGE, VID_NAME, vork::String(L"LOGGER")))
        if (SetupItemPtr logger = page->appendChild(TID_GAUGE))
            logger->insertUtf16(VID_NAME, vork::String(L"LOGGER"));
    vork::GuardedPtr<Channel> status = setup.channelGuardByName(vork::String(L"Log Status"), 0x900);
    if (!status)
        return;
    SetupItemPtr sensor = status->getSensor();
    if (sensor && sensor->tid() == TID_FLAGS)
        return;
    // The flags sensor is looked up, not created. Without it the channel keeps the sensor it has.
    SetupItemPtr flags = setup.setupItem()->findShallowUtf16(TID_FLAGS, VID_NAME, vork::String(L"Log Status"));
    // The channel found may itself be a setup channel; if not, its main channel holds the item to
    // change.
    vork::GuardedPtr<SetupChannel> main = status->asSetupChannel()
        ? vork::GuardedPtr<SetupChannel>(status->asSetupChannel())
        : status->getMainChannel();
    if (!flags || !main)
        return;
    SetupItemPtr item = main->item();
    {
        SetupUndoScope scope(setup, SetupUndoScope::Immediate);
        item->setReference(65, flags.get());
    }
    model().addInfo(text(L"Setup Upgrade: Changed Log Status sensor type."), item);
}

// --- log rates

namespace {

// This value is also the highest a rate can take, so it wins the maximum in logRate: one input
// without logging makes the whole derived channel count as not logged.
constexpr std::uint8_t kNotLogged = 255;
// Bounds the recursion. Without it, channels that read each other in a circle would never finish;
// at this depth a derived item counts as having no rate.
constexpr int kMaxDepth = 64;

// These types hold their rate themselves and end the recursion. logRate and clearLogRate share
// this test, so rates are cleared on the same kind of item they are read from.
bool carriesOwnRate(std::uint16_t tid)
{
    return tid == TID_SOURCE || tid == TID_A2D || tid == TID_SPEED_SSR || tid == TID_ZURUR_CAN_SOURCE
        || tid == TID_UBLOX_GPS_SOURCE;
}

bool takesSourceRate(std::uint16_t tid)
{
    return tid == TID_SCALAR || tid == TID_FUNCTION || tid == TID_BIT_STRING || tid == TID_BITMASK;
}

/// The inputs whose rates make up a derived item's rate; empty when it carries none.
std::vector<SetupItemPtr> rateInputs(SetupItem& item)
{
    SetupItemPtr sensor = item.getReference(65);
    const std::uint16_t type = sensor ? sensor->tid() : 0;
    std::vector<SetupItemPtr> inputs;
    if (takesSourceRate(type)) {
        if (SetupItemPtr input = item.getReference(1))
            inputs.push_back(input);
    } else if (type == TID_MATHS) {
        // Maths inputs are read from key 1 upwards, and the first gap ends the list: with keys 1,
        // 2 and 4 set, only the first two count.
        for (std::uint16_t key = 1; key <= 64; ++key) {
            SetupItemPtr input = item.getReference(key);
            if (!input)
                break;
            inputs.push_back(input);
        }
    }
    return inputs;
}

/// The log rate index by the rules of the logger's channel list; 255 when none; nullopt when the
/// item carries no rate at all.
std::optional<std::uint8_t> logRate(SetupItem& item, int depth = 0)
{
    if (carriesOwnRate(item.tid()))
        return item.getValueT<std::uint8_t>(VID_ABS_RATE, kNotLogged);
    if (depth >= kMaxDepth)
        return std::nullopt;
    const std::vector<SetupItemPtr> inputs = rateInputs(item);
    if (inputs.empty())
        return std::nullopt;
    std::optional<std::uint8_t> slowest;
    for (const SetupItemPtr& input : inputs) {
        std::optional<std::uint8_t> rate = logRate(*input, depth + 1);
        // An input without a rate ends the walk, but earlier ones still count. Rates 3 and 7 give
        // 7; 3, none, 7 gives 3; none in first place gives no rate.
        if (!rate)
            break;
        slowest = std::max(slowest.value_or(0), *rate);
    }
    return slowest;
}

// Follows the same path as logRate down to the items that store a rate, and deletes the rate and
// the log index there.
void clearLogRate(SetupItem& item, int depth = 0)
{
    if (carriesOwnRate(item.tid())) {
        item.deleteValue(VID_ABS_RATE);
        item.deleteValue(VID_LOG_INDEX);
        return;
    }
    if (depth >= kMaxDepth)
        return;
    for (const SetupItemPtr& input : rateInputs(item)) {
        // Stops at the same input as logRate, so only rates that contributed are cleared. A source
        // already cleared through another input reads 255, which still counts as a rate, so the
        // walk goes on past it.
        if (!logRate(*input, depth + 1))
            break;
        clearLogRate(*input, depth + 1);
    }
}

} // namespace

void SetupCheckLogging::run()
{
    Setup* setup = model().setup();
    if (!setup)
        return;
    UnifiedChannelModel& channels = setup->channelModel();
    // Output channels are gathered first and handled afterwards, so changes made in the second
    // loop cannot disturb the walk over the rows. The guarded pointers let that loop skip a
    // channel that has gone in the meantime.
    std::vector<vork::GuardedPtr<Channel>> found;
    for (int row = 0; row < channels.size(); ++row)
        if (UnifiedChannel* channel = channels.at(row); channel && (channel->getFlags() & ChannelOutput))
            found.emplace_back(channel);
    for (const vork::GuardedPtr<Channel>& channel : found) {
        if (!channel || channel->isLoggable())
            continue;
        vork::GuardedPtr<SetupChannel> main = channel->getMainChannel();
        if (!main || !main->item())
            continue;
        const std::optional<std::uint8_t> rate = logRate(*main->item());
        // No rate, or 255, means the channel is not set up for logging, so there is nothing to
        // clear or report.
        if (!rate || *rate == kNotLogged)
            continue;
        {
            SetupUndoScope scope(*setup, vork::translate(vork::String(L"Set channel log rate")));
            // The rate may sit on a source that several channels share. A later channel whose only
            // rate came from that source then reads 255 and gets no warning of its own.
            clearLogRate(*main->item());
        }
        vork::GuardedPtr<SetupChannel> units = channel->getUnitsChannel();
        model().addWarning(
            text(L"Fixed: Channel '%0' was configured for logging but it can't be logged.").arg(channel->getName()),
            units ? units->item() : main->item(), true);
    }
}
