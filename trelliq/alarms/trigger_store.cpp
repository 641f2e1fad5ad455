// Triggers of a target item as keypad events: texts, the dialog's writes and the resets.
#include "trelliq/alarms/trigger_store.h"

#include <algorithm>
#include <set>

#include "setupvocab/vocabulary.h"
#include "trelliq/alarms/alarm_info.h"
#include "trelliq/display/display_model.h"
#include "trelliq/setup/channel.h"
#include "trelliq/setup/keypad_events.h"
#include "trelliq/setup/monitor_gauges.h"
#include "trelliq/setup/screen.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/base/format.h"

namespace {

// Turns the triggers of a target item into texts and entry lists, and writes entry lists back as
// keypad events. A button trigger is an event on a physical key; a channel trigger is an event on
// a virtual key, which a gauge on page 0 ties to its source channel. Reading follows that path in
// pageChannelItems, on which the descriptions, tooltips and readEntries build, while write creates
// the events and gauges it relies on. The changing methods work inside undo scopes and clean up
// unused buttons after removing events.
constexpr std::uint32_t kTriggerChannelFlags = 0x21000;
constexpr std::uint32_t kEvaluatedChannelFlags = 1024;
// Channel triggers have no gesture to pick, so write gives each virtual key event this one.
constexpr std::uint8_t kChannelGesture = EventOutput;

vork::String gestureText(std::uint16_t code)
{
    // Type names exist for one-byte codes only. A larger code is shown as its number: 300 gives
    // "300", where a cast to a byte would have named code 44.
    if (code <= 0xFF)
        return KeypadEvents::eventTypeName(static_cast<std::uint8_t>(code));
    return vork::String::number(static_cast<int>(code));
}

void removeAll(const std::vector<SetupItemPtr>& items)
{
    for (const SetupItemPtr& item : items)
        if (item && item->isValid())
            item->remove();
}

/// The item of the member of a channel that the display evaluates (filter flags 1024), or null.
SetupItemPtr evaluatedItem(const vork::GuardedPtr<Channel>& channel)
{
    if (!channel)
        return nullptr;
    vork::GuardedPtr<Channel> member = channel->matchFilter(kEvaluatedChannelFlags);
    SetupChannel* own = member ? member->asSetupChannel() : nullptr;
    return own ? own->item() : nullptr;
}

} // namespace

// Keeps a pointer to the setup without owning it, so the setup has to outlive the store.
TriggerStore::TriggerStore(Setup& setup, std::uint8_t actionKind)
    : setup_(&setup)
    , kind_(actionKind)
{
}

int TriggerStore::lastPage() const
{
    const std::uint32_t last = setup_->displayModel().lastPage();
    // Gives -1 when the page number does not fit below 0xFFFF. The loops over pages then run zero
    // times, and their casts to 16 bits lose nothing.
    return last >= 0xFFFF ? -1 : static_cast<int>(last);
}

// --- texts

vork::String TriggerStore::pageButtonText(SetupItem& target, std::uint16_t page) const
{
    // Groups the gestures by key, so two events on key A and one on key B read "A [g1, g2], B
    // [g3]". The map orders the keys by code, whatever the order of the events.
    KeypadEvents events(*setup_);
    std::map<std::uint8_t, std::vector<std::uint16_t>> byKey;
    for (const SetupItemPtr& event : events.eventsFor(kind_, page, &target)) {
        // An event lacking either its gesture code or its key cannot be put into words.
        if (!event->hasValue(VID_IDNUM) || !event->hasValue(VID_KEY_ID))
            continue;
        const std::uint8_t key = KeypadEvents::keyOf(*event);
        // Keys from the first virtual one upwards stand for channels and are left to
        // pageChannelItems; noKey is let through explicitly.
        if (key < events.firstVirtualKey() || key == KeypadEvents::noKey)
            byKey[key].push_back(event->getValueT<std::uint16_t>(VID_IDNUM, 0));
    }
    vork::String text;
    for (const auto& [key, gestures] : byKey) {
        if (!text.empty())
            text += ", ";
        text += events.keyName(key);
        text += " [";
        for (std::size_t i = 0; i < gestures.size(); ++i) {
            if (i > 0)
                text += ", ";
            text += gestureText(gestures[i]);
        }
        text += "]";
    }
    return text;
}

// Follows each virtual key event to the gauges on page 0 with the same key, and from there to the
// source channel's item. An event without such a gauge yields nothing.
std::vector<SetupItemPtr> TriggerStore::pageChannelItems(SetupItem& target, std::uint16_t page) const
{
    std::vector<SetupItemPtr> out;
    KeypadEvents events(*setup_);
    SetupItemPtr first = setup_->pageItem(0);
    SetupGroupPtr gauges = first ? first->childGroup(TID_GAUGE, false) : nullptr;
    if (!gauges)
        return out;
    for (const SetupItemPtr& event : events.virtualKeyEventsFor(kind_, page, &target)) {
        const std::uint8_t key = KeypadEvents::keyOf(*event);
        const int n = gauges->size();
        for (int i = 0; i < n; ++i) {
            SetupItemPtr gauge = gauges->item(i);
            // The missing key reads as noKey, which could equal the event's key, so hasValue rules
            // out gauges without one.
            if (!gauge || gauge->getValueT<std::uint8_t>(VID_KEY_ID, KeypadEvents::noKey) != key
                || !gauge->hasValue(VID_KEY_ID))
                continue;
            if (SetupItemPtr source = gauge->getReference(1))
                out.push_back(source);
        }
    }
    return out;
}

bool TriggerStore::isAlarmChannel(SetupItem& item) const
{
    return item.getReferenceId() == TID_ALARM;
}

std::vector<SetupItemPtr> TriggerStore::conditionsOf(SetupItem& alarmChannel) const
{
    std::vector<SetupItemPtr> out;
    // The conditions are children of the alarm that the channel refers to, not of the channel item
    // itself. Without that reference the list is empty.
    SetupItemPtr alarm = alarmChannel.getReference(alarms::sourceKey);
    if (!alarm)
        return out;
    const int n = alarm->childCount(TID_GROUP);
    for (int i = 0; i < n; ++i)
        if (SetupItemPtr condition = alarm->childAt(TID_GROUP, i))
            out.push_back(condition);
    return out;
}

vork::String TriggerStore::conditionText(SetupItem& alarmChannel, SetupItem& condition) const
{
    const int position = condition.index();
    // The inputs are references of the alarm channel numbered from 1, while conditions count from
    // 0: the condition at index 2 takes its input from reference 3.
    SetupItemPtr input = position >= 0 ? alarmChannel.getReference(static_cast<std::uint16_t>(position + 1)) : nullptr;
    vork::String name;
    // The live channel's name is preferred, then the name of the item; "?" marks a condition whose
    // input cannot be found.
    if (!input)
        name = "?";
    else if (vork::GuardedPtr<Channel> channel = setup_->channelForItem(input.get()))
        name = channel->getName();
    else
        name = input->name();
    vork::String text = name;
    text += " ";
    text += comparisonOperatorSymbol(condition.getValueT<std::uint8_t>(VID_COMPARATOR, 0));
    text += " ";
    text += vork::String::number(condition.getValueT<double>(VID_DOUBLE, 0.0));
    const std::uint8_t logic = condition.getValueT<std::uint8_t>(VID_LOGIC, 0);
    // The operator that links to the next condition ends the text, so joining the texts with
    // spaces gives a readable chain. Zero means there is none.
    if (logic != 0) {
        text += " ";
        text += logicOperatorName(logic);
    }
    return text;
}

vork::String TriggerStore::channelTriggerText(SetupItem& channelItem) const
{
    if (!isAlarmChannel(channelItem))
        return channelItem.name();
    const std::vector<SetupItemPtr> conditions = conditionsOf(channelItem);
    vork::String text;
    // Up to two conditions are written out; three or more would make the row too long to read and
    // become a fixed phrase.
    if (conditions.size() < 3) {
        for (const SetupItemPtr& condition : conditions) {
            if (!text.empty())
                text += " ";
            text += conditionText(channelItem, *condition);
        }
    } else {
        text = vork::translate("{ multiple conditions }");
    }
    // Without the automatic mark, or with it at zero, the channel's own name leads the text.
    if (channelItem.getValueT<std::uint8_t>(VID_AUTO, 0) == 0)
        text = channelItem.name() + vork::String(": ") + text;
    return text;
}

// Buttons come first, then the channel part. One channel is described in full, several are summed
// up in a phrase. Empty means that the page has no trigger to show.
vork::String TriggerStore::pageDescription(SetupItem& target, std::uint16_t page) const
{
    vork::String text = pageButtonText(target, page);
    const std::vector<SetupItemPtr> channels = pageChannelItems(target, page);
    if (!channels.empty()) {
        if (!text.empty())
            text += " ";
        text += channels.size() == 1 ? channelTriggerText(*channels.front()) : vork::translate("{ Multiple Alarms }");
    }
    return text;
}

// The long form for the tooltip: it writes out each condition of the alarm channel it reaches,
// where pageDescription shortens three or more.
vork::String TriggerStore::pageDetails(SetupItem& target, std::uint16_t page) const
{
    vork::String text = pageButtonText(target, page);
    for (const SetupItemPtr& item : pageChannelItems(target, page)) {
        text += "\n";
        if (!isAlarmChannel(*item)) {
            text += item->name();
            continue;
        }
        if (item->getValueT<std::uint8_t>(VID_AUTO, 0) == 0) {
            text += item->name();
            text += ":";
        }
        for (const SetupItemPtr& condition : conditionsOf(*item)) {
            if (!text.empty())
                text += "\n";
            text += conditionText(*item, *condition);
        }
        break; // the page's details end after its first alarm channel
    }
    return text;
}

// Sums up all pages in one line. If pages 0 and 2 both give text T, the result is "Multiple
// Screens: T"; if they differ, the phrase for mixed configurations takes the place of T. A single
// page is named in front of its text.
vork::String TriggerStore::description(SetupItem& target) const
{
    const int last = lastPage();
    int firstPage = -1;
    vork::String kept;
    bool several = false;
    for (int p = 0; p <= last; ++p) {
        const vork::String text = pageDescription(target, static_cast<std::uint16_t>(p));
        if (text.empty())
            continue;
        if (firstPage < 0) {
            firstPage = p;
            kept = text;
            continue;
        }
        several = true;
        // Once the texts have differed, kept holds the phrase, and a further page's own text
        // replaces it with the same phrase again.
        if (text != kept)
            kept = vork::translate("{ Mixed Configurations }");
    }
    // The row takes an empty text as a sign that no trigger is set.
    if (firstPage < 0)
        return vork::String();
    if (several)
        return vork::FormatArgs(vork::translate("Multiple Screens: %0")).arg(kept).str();
    return vork::FormatArgs(vork::translate("%0: %1"))
        .arg(Screen::displayName(*setup_, static_cast<std::uint16_t>(firstPage)))
        .arg(kept)
        .str();
}

// Lists each page that has details under its display name, with a blank line between pages, and
// does not merge pages that are alike.
vork::String TriggerStore::toolTip(SetupItem& target) const
{
    vork::String text;
    const int last = lastPage();
    for (int p = 0; p <= last; ++p) {
        const vork::String details = pageDetails(target, static_cast<std::uint16_t>(p));
        if (details.empty())
            continue;
        if (!text.empty())
            text += "\n\n";
        text += vork::FormatArgs(vork::String("%0:\n")).arg(Screen::displayName(*setup_, static_cast<std::uint16_t>(p))).str();
        text += details;
    }
    return text;
}

// --- reading and writing

std::vector<TriggerEntry> TriggerStore::readEntries(
    SetupItem& target, std::uint16_t page, const std::vector<std::uint8_t>& buttons) const
{
    std::vector<TriggerEntry> out;
    KeypadEvents events(*setup_);
    // Entries follow the order of the given buttons; triggers on buttons outside that list are not
    // reported.
    for (std::uint8_t button : buttons)
        for (const SetupItemPtr& event : events.eventsForKey(button, kind_, page, &target))
            if (event->hasValue(VID_IDNUM))
                out.push_back(TriggerEntry::forButton(
                    button, static_cast<std::uint8_t>(event->getValueT<std::uint16_t>(VID_IDNUM, 0) & 0xFF)));
    for (const SetupItemPtr& item : pageChannelItems(target, page)) {
        // An item without a live channel is dropped, since an entry refers to its channel by name.
        vork::GuardedPtr<Channel> channel = setup_->channelForItem(item.get());
        if (channel)
            out.push_back(TriggerEntry::forChannel(channel->getName()));
    }
    return out;
}

// Makes the stored events match the entries, for the given pages and buttons only; button events
// elsewhere stay as they are. An empty entry list for a page removes its triggers.
void TriggerStore::write(SetupItem& target, const TriggerPages& pages, const std::vector<std::uint8_t>& buttons,
    const vork::String& targetName)
{
    SetupUndoScope scope(*setup_, vork::translate("Set Trigger"));
    KeypadEvents events(*setup_);
    for (const auto& [page, entries] : pages) {
        for (std::uint8_t button : buttons) {
            const std::vector<SetupItemPtr> existing = events.eventsForKey(button, kind_, page, &target);
            std::vector<std::uint16_t> wanted;
            for (const TriggerEntry& entry : entries)
                if (entry.isButton() && entry.button == button)
                    wanted.push_back(entry.gesture);
            // Compares without regard to order: existing gestures 1, 3 and wanted 3, 1 count as
            // the same. An unchanged button keeps its events along with their other values, such
            // as the priority that setTimerTriggerKey sets.
            const bool same = existing.size() == wanted.size()
                && std::all_of(existing.begin(), existing.end(), [&wanted](const SetupItemPtr& event) {
                       // A missing code reads as 0xFFFF, above any one-byte gesture, so such an
                       // event makes the button count as changed.
                       const std::uint16_t code = event->getValueT<std::uint16_t>(VID_IDNUM, 0xFFFF);
                       return std::find(wanted.begin(), wanted.end(), code) != wanted.end();
                   });
            if (same)
                continue;
            removeAll(existing);
            for (std::uint16_t gesture : wanted)
                events.getOrCreateEvent(page, kind_, button, gesture, &target);
        }

        std::vector<vork::GuardedPtr<Channel>> channels;
        for (const TriggerEntry& entry : entries)
            if (!entry.isButton())
                channels.push_back(setup_->channelGuardByName(entry.channelName, kTriggerChannelFlags));
        {
            const char* text = channels.empty() ? "Clear Trigger Channels on %0" : "Set Trigger Channels on %0";
            // The inner scope carries the target's name and covers just the channel part of this
            // page.
            SetupUndoScope nested(*setup_, vork::FormatArgs(vork::translate(text)).arg(targetName).str());
            const std::vector<SetupItemPtr> existing = events.virtualKeyEventsFor(kind_, page, &target);
            if (channels.empty()) {
                removeAll(existing);
            } else {
                SetupGroupPtr group = monitorGaugeGroup(*setup_);
                std::vector<std::uint8_t> slots;
                for (const vork::GuardedPtr<Channel>& channel : channels) {
                    SetupItemPtr item = evaluatedItem(channel);
                    // Covers both a name that found no channel and a channel without an evaluated
                    // member. If no channel is left, slots stays empty and the loop below removes
                    // all the existing events.
                    if (!item)
                        continue;
                    slots.push_back(events.slotFor(*item));
                    // Reading goes from key to gauge to channel, so a channel trigger needs a
                    // gauge as well as its event.
                    ensureMonitorGauge(group, item.get());
                }
                // Events whose slot is still wanted are left in place; only the others go.
                for (const SetupItemPtr& event : existing) {
                    const std::uint8_t key = event->getValueT<std::uint8_t>(VID_KEY_ID, KeypadEvents::noKey);
                    if (std::find(slots.begin(), slots.end(), key) == slots.end() && event->isValid())
                        event->remove();
                }
                for (std::uint8_t slot : slots)
                    events.getOrCreateEvent(page, kind_, slot, kChannelGesture, &target);
            }
        }
        // Runs after both the buttons and the channels of the page are done, when it is settled
        // which keys still have events.
        events.removeUnusedButtons(page);
    }
}

// The outer scope holds both halves together, with the channel half opening its own inside it.
void TriggerStore::reset(SetupItem& target)
{
    SetupUndoScope scope(*setup_, vork::translate("Reset Timer Trigger"));
    clearChannelTriggers(target);
    clearButtonTriggers(target);
}

void TriggerStore::clearChannelTriggers(SetupItem& target)
{
    // Has its own scope, since setTimerTriggerKey calls this without going through reset.
    SetupUndoScope scope(*setup_, vork::translate("Reset Timer Trigger"));
    KeypadEvents events(*setup_);
    const int last = lastPage();
    for (int p = 0; p <= last; ++p) {
        const auto page = static_cast<std::uint16_t>(p);
        removeAll(events.virtualKeyEventsFor(kind_, page, &target));
        events.removeUnusedButtons(page);
    }
}

// Looks up the events without a page, unlike the channel half. It opens no undo scope itself and
// runs inside the one that reset holds.
void TriggerStore::clearButtonTriggers(SetupItem& target)
{
    KeypadEvents events(*setup_);
    removeAll(events.physicalKeyEventsFor(kind_, &target));
    events.removeUnusedButtons(0);
}

void TriggerStore::setTimerTriggerKey(SetupItem& target)
{
    SetupUndoScope scope(*setup_, vork::translate("Set Timer Trigger Key"));
    // Only channel triggers are cleared, on all pages; button triggers the target already has
    // remain.
    clearChannelTriggers(target);
    KeypadEvents events(*setup_);
    // Each gesture gets its own event on page 0. One that exists already is reused, and its
    // priority is written only if it differs from 10.
    for (std::uint16_t gesture : { EventClick, EventLongClick, EventHold })
        if (SetupItemPtr event = events.getOrCreateEvent(0, kind_, static_cast<std::uint8_t>(resetButton), gesture, &target))
            event->insertValueIfChangedT<std::uint16_t>(VID_PRIORITY, 10);
}
