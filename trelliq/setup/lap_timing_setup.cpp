// The lap timing items of a setup and their settings.
#include "trelliq/setup/lap_timing_setup.h"

#include <algorithm>

#include "trelliq/display/display_model.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "trelliq/setup/tid_model.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"

namespace {

// Makes sure a bound setup has its lap timing outputs, links them to one another and stores the
// lap timing settings on them. setSetup runs the whole path, ensureItems and then the default
// sources, inside one undo scope, while bindSetup just stores the setup. The collator and event
// manager are cached and looked up by name again once they are no longer valid. Setters for
// sources, track width and predict mode go through collatorItem, which makes a missing collator;
// the matching getters go through findCollator, which does not.
const char* const kCollatorName = "_LTM_DATA_COLLATOR_";
const char* const kLapTimeSsrName = "LAPTIME_SSR";
constexpr int kOutputChannelKind = 4;
constexpr std::uint16_t kLapTimeSsrReference = 65;

// One output to keep: name is what it is looked up by, type is the VID_LT_TYPE value that proves
// it is the right one.
struct Prediction
{
    const char* name;
    std::uint8_t type;
};
constexpr Prediction kPredictions[] = {
    { "Predicted Lap Time", 7 },
    { "Predicted Fastest Delta", 8 },
    { "Predicted Last Delta", 9 },
    { "Last Lap Average Speed", 10 },
    { "Fastest Lap Average Speed", 11 },
};

bool isLapTimingOutput(SetupItem& output, std::uint8_t type)
{
    // Tells a stored type from the fallback 0, so an output without the value never matches.
    bool found = false;
    const std::uint8_t stored = output.getValueT<std::uint8_t>(VID_LT_TYPE, 0, &found);
    return output.getValueT<std::uint16_t>(VID_OUTPUT_TYPE, 0) == 1 && found && stored == type;
}

void pointAt(SetupItem& item, std::uint16_t rid, const SetupItemPtr& target)
{
    // A null target clears the reference, and the removal is tried just when there is one.
    if (target)
        item.createReference(rid, VID_NAME, target.get());
    else if (item.hasReference(rid))
        item.removeReference(rid);
}

} // namespace

LapTimingSetup::~LapTimingSetup()
{
    // The items are shared and may outlive this object, so it must stop listening to them before
    // it goes.
    releaseItems();
}

bool LapTimingSetup::hasLapTiming() const
{
    return setup_ && setup_->displayModel().hasLapTiming();
}

void LapTimingSetup::releaseItems()
{
    setListenedItem(collator_, *this, nullptr);
    setListenedItem(eventManager_, *this, nullptr);
}

void LapTimingSetup::setSetup(std::shared_ptr<Setup> setup)
{
    // Must come before the new setup is taken: findCollator returns a cached item as long as it is
    // valid and does not ask which setup it belongs to.
    releaseItems();
    setup_ = std::move(setup);
    if (!hasLapTiming())
        return;
    SetupUndoScope scope(*setup_, SetupUndoScope::Grouping);
    ensureItems();
    applyDefaultSources();
}

void LapTimingSetup::bindSetup(std::shared_ptr<Setup> setup)
{
    releaseItems();
    setup_ = std::move(setup);
}

void LapTimingSetup::ensureItems()
{
    if (!hasLapTiming())
        return;
    // Has to run before monitorCollator, which throws while collator_ is empty. The results are
    // not used here; both calls leave their item in the cache.
    collatorItem();
    eventManagerItem();
    monitorCollator();
    ensurePredictionOutputs();
}

SetupItemPtr LapTimingSetup::findOutput(const char* name) const
{
    SetupItemPtr top = setup_ ? setup_->setupItem() : SetupItemPtr();
    return top ? top->findShallowUtf8(TID_OUTPUT, VID_NAME, name) : SetupItemPtr();
}

SetupItemPtr LapTimingSetup::findCollator()
{
    if (!setup_)
        return nullptr;
    if (collator_ && collator_->isValid())
        return collator_;
    // Replaces the stale entry even when the search finds nothing, so a dead item is not kept.
    setListenedItem(collator_, *this, findOutput(kCollatorName));
    return collator_;
}

SetupItemPtr LapTimingSetup::lapTimeSsrItem()
{
    SetupItemPtr top = setup_ ? setup_->setupItem() : SetupItemPtr();
    if (!top)
        return nullptr;
    if (SetupItemPtr found = top->findShallowUtf8(TID_LAP_TIME_SSR, VID_NAME, kLapTimeSsrName))
        return found;
    SetupItemPtr made = top->insertChild(TID_LAP_TIME_SSR, -1);
    // The name is the key of the search above; without it the next call would make another item.
    if (made)
        made->insertUtf8(VID_NAME, kLapTimeSsrName);
    return made;
}

SetupItemPtr LapTimingSetup::collatorItem()
{
    if (!setup_)
        return nullptr;
    if (SetupItemPtr found = findCollator())
        return found;
    SetupUndoScope scope(*setup_, SetupUndoScope::Grouping);
    SetupItemPtr made = setup_->addChannelUndoable(kOutputChannelKind, vork::String(kCollatorName));
    if (!made)
        return nullptr;
    // 6 sets the collator apart from the prediction outputs, which use 7 to 11.
    made->insertValueT<std::uint8_t>(VID_LT_TYPE, 6);
    made->insertValueT<std::uint8_t>(VID_HIDDEN, 1);
    pointAt(*made, kLapTimeSsrReference, lapTimeSsrItem());
    // The cache must be filled first, because monitorCollator reads collator_ and not the local
    // item.
    setListenedItem(collator_, *this, made);
    monitorCollator();
    return made;
}

SetupItemPtr LapTimingSetup::eventManagerItem()
{
    if (!setup_)
        return nullptr;
    if (eventManager_ && eventManager_->isValid())
        return eventManager_;
    // While the setup has no such output the cache stays null and each call searches again.
    setListenedItem(eventManager_, *this, findOutput("EVENT MGR"));
    return eventManager_;
}

void LapTimingSetup::monitorCollator()
{
    if (!collator_)
        throw vork::InternalException("Expected ltm data collator output to exist");
    setup_->addMonitorChannel(collator_.get());
}

void LapTimingSetup::ensurePredictionOutputs()
{
    const SetupItemPtr ssr = lapTimeSsrItem();
    for (const Prediction& p : kPredictions) {
        SetupItemPtr output = findOutput(p.name);
        // An output with the right name but the wrong type is replaced, not changed: "Predicted
        // Lap Time" with stored type 8 instead of 7 is removed and made again with 7.
        if (output && !isLapTimingOutput(*output, p.type)) {
            output->remove();
            output = nullptr;
        }
        if (!output) {
            output = setup_->addChannelUndoable(kOutputChannelKind, vork::String(p.name));
            // One output that cannot be made does not keep the others from being made.
            if (!output)
                continue;
            output->insertValueT<std::uint8_t>(VID_LT_TYPE, p.type);
        }
        // Compared first so that a correct link is not written again at each opening. If there is
        // no LAPTIME_SSR item, a leftover reference is cleared.
        if (output->getReference(kLapTimeSsrReference) != ssr)
            pointAt(*output, kLapTimeSsrReference, ssr);
    }
}

void LapTimingSetup::applyDefaultSources()
{
    // One source already set is enough to leave all four alone, so defaults are not mixed into an
    // existing choice.
    for (std::uint16_t rid = 1; rid <= 4; ++rid)
        if (source(rid))
            return;
    // An output the setup lacks comes back as null, and its reference simply stays unset.
    setSpeedSource(findOutput("Speed Input"));
    setLongitudeSource(findOutput("GPSi_Longitude"));
    setLatitudeSource(findOutput("GPSi_Latitude"));
    setCourseSource(findOutput("GPSi_Course"));
}

void LapTimingSetup::setSource(std::uint16_t rid, const SetupItemPtr& item)
{
    // Clearing a source also goes through collatorItem, so it too can make the collator.
    SetupItemPtr collator = collatorItem();
    if (!collator)
        return;
    if (item)
        collator->setReference(rid, item.get());
    else if (collator->hasReference(rid))
        collator->removeReference(rid);
}

SetupItemPtr LapTimingSetup::source(std::uint16_t rid)
{
    // reading never makes the collator
    SetupItemPtr collator = findCollator();
    return collator ? collator->getReference(rid) : SetupItemPtr();
}

// --- settings

template <class T> T LapTimingSetup::readSetting(SetupItemPtr item, std::uint16_t vid, T& member, T fallback)
{
    // The member keeps its last value here; the caller gets the fallback without it being
    // recorded.
    if (!item)
        return fallback;
    member = item->getValueT<T>(vid, fallback);
    return member;
}

// The member follows the store: it takes the new value only once the item took it, so a refused
// write leaves both as they were.
template <class T>
void LapTimingSetup::writeSetting(SetupItemPtr item, std::uint16_t vid, T& member, T fallback, T value)
{
    if (!item)
        return;
    // A value that was never stored is written even if it equals the default: setPredictMode(0) on
    // a new collator stores 0. Otherwise the comparison is with the store and not with the member,
    // which may be behind after an undo or a change made elsewhere.
    if (item->hasValue(vid)) {
        member = item->getValueT<T>(vid, fallback);
        if (member == value)
            return;
    }
    if (!item->insertValueT<T>(vid, value))
        throw vork::Exception(vork::translate(vork::String("The lap timing setting could not be stored.")));
    member = value;
}

void LapTimingSetup::setTrackWidth(std::int32_t width)
{
    writeSetting<std::int32_t>(collatorItem(), VID_TRACK_WIDTH_M, trackWidth_, defaultTrackWidth, width);
}

std::int32_t LapTimingSetup::trackWidth()
{
    return readSetting<std::int32_t>(findCollator(), VID_TRACK_WIDTH_M, trackWidth_, defaultTrackWidth);
}

void LapTimingSetup::setPredictMode(std::uint8_t mode)
{
    writeSetting<std::uint8_t>(collatorItem(), VID_LAP_PREDICT_MODE, predictMode_, 0, mode);
}

std::uint8_t LapTimingSetup::predictMode()
{
    return readSetting<std::uint8_t>(findCollator(), VID_LAP_PREDICT_MODE, predictMode_, 0);
}

void LapTimingSetup::setUseAimBeacon(bool use)
{
    // The event manager is never made here, so without an "EVENT MGR" output this stores nothing
    // and useAimBeacon keeps answering false.
    writeSetting<std::uint8_t>(eventManagerItem(), VID_USE_AIM_BEACON, useAimBeacon_, 0, use ? 1 : 0);
}

bool LapTimingSetup::useAimBeacon()
{
    return readSetting<std::uint8_t>(eventManagerItem(), VID_USE_AIM_BEACON, useAimBeacon_, 0) != 0;
}

// --- listeners

void LapTimingSetup::addListener(SetupNodeListener* listener)
{
    // Null and repeated listeners are ignored, so each one hears an event once. The list does not
    // own them: a listener must be removed before it is destroyed.
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void LapTimingSetup::removeListener(SetupNodeListener* listener)
{
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void LapTimingSetup::onNodeEvent(const SetupNodeEvent& event)
{
    // Works on a copy because a listener may add or remove listeners while it is called. The
    // second lookup skips one that an earlier listener removed; one added meanwhile hears the next
    // event.
    const std::vector<SetupNodeListener*> listeners = listeners_;
    for (SetupNodeListener* listener : listeners)
        if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end())
            listener->onNodeEvent(event);
}
