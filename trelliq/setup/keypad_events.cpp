// Keypad events, event buttons and event slots of screen pages.
#include "trelliq/setup/keypad_events.h"

#include <algorithm>
#include <set>

#include "trelliq/display/display_model.h"
#include "trelliq/setup/setup.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"

namespace {

// Finds, makes and deletes the keypad event items of a screen page and the gauge items that act as
// their buttons. An event and its button are children of the same page and belong together by an
// equal key value, not by a reference; a button points at its owner through reference 1, an event
// at its optional target through reference 66. Slots are virtual keys on page 0, and one counts as
// taken once a gauge there carries it, so a slot from allocateSlot must be bound before the next
// is asked for.
bool pointsAt(SetupItem& item, SetupItem* target)
{
    SetupItemPtr current = item.getReference(66);
    return current.get() == target;
}

// Copies the children into a list before the caller works on them, so a caller can remove items
// while it walks the result without shifting the indexes that childAt uses. Null children are left
// out, so callers dereference the entries unchecked.
std::vector<SetupItemPtr> children(SetupItem& page, std::uint16_t tid)
{
    std::vector<SetupItemPtr> out;
    const int n = page.childCount(tid);
    for (int i = 0; i < n; ++i)
        if (SetupItemPtr child = page.childAt(tid, i))
            out.push_back(child);
    return out;
}

} // namespace

KeypadEvents::KeypadEvents(Setup& setup)
    : setup_(&setup)
{
}

vork::String KeypadEvents::eventTypeName(std::uint8_t kind)
{
    // A kind outside the enum still gets a text, its plain number: 7 gives "7".
    switch (kind) {
    case EventClick: return vork::translate("Click");
    case EventLongClick: return vork::translate("Long Click");
    case EventHold: return vork::translate("Hold");
    case EventOutput: return vork::translate("Output Event");
    case EventLongHold: return vork::translate("Long Hold");
    default: return vork::String::number(static_cast<int>(kind));
    }
}

vork::String KeypadEvents::keyName(std::uint8_t key) const
{
    switch (key) {
    case 1: return vork::translate("Reset Button");
    case 2: return vork::translate("Select Button");
    case 4: return vork::translate("Down Button");
    // Key 5 is the one key whose label depends on the display model.
    case 5: return vork::translate(setup_->displayModel().code == 8 ? "Page Button" : "Up Button");
    // Keys without a name of their own get their number filled in, so key 3 becomes "Button3" in
    // the untranslated text.
    default: return vork::FormatArgs(vork::translate("Button%0")).argInt(key).str();
    }
}

std::uint8_t KeypadEvents::firstVirtualKey() const
{
    return setup_->displayModel().code == 8 ? 102 : 100;
}

bool KeypadEvents::isVirtualKey(std::uint8_t key) const
{
    // keyOf gives noKey (255) for an item without a key, and 255 lies above the first virtual key,
    // so it has to be ruled out by itself. On display code 8, keys 100 and 101 are neither virtual
    // nor physical.
    return key >= firstVirtualKey() && key != noKey;
}

bool KeypadEvents::isEventButton(SetupItem& item)
{
    // The fallback 0 differs from eventButtonGauge, so a gauge without a stored gauge type does
    // not pass as an event button.
    return item.tid() == TID_GAUGE && item.getValueT<std::uint16_t>(VID_GAUGE, 0) == eventButtonGauge;
}

SetupItemPtr KeypadEvents::findEvent(
    SetupItem& page, std::uint8_t kind, std::uint8_t key, std::uint16_t number, SetupItem* target) const
{
    // All four properties must match. A null target matches just those events whose reference 66
    // leads nowhere, so an event with a target is not found by a search without one. The fallback
    // 255 is no kind of the enum, so an event without a type matches none of the named kinds.
    for (const SetupItemPtr& event : children(page, TID_KEYPAD_EVENT))
        if (keyOf(*event) == key && event->getValueT<std::uint8_t>(VID_EVENT_TYPE, 255) == kind
            && event->getValueT<std::uint16_t>(VID_IDNUM, 0xFFFF) == number && pointsAt(*event, target))
            return event;
    return nullptr;
}

SetupItemPtr KeypadEvents::getOrCreateEvent(
    std::uint16_t screenId, std::uint8_t kind, std::uint8_t key, std::uint16_t number, SetupItem* target)
{
    SetupItemPtr page = setup_->pageItem(screenId);
    if (!page)
        return nullptr;
    if (SetupItemPtr found = findEvent(*page, kind, key, number, target))
        return found;
    // A new event goes behind the others of its page: stored priorities 2 and 5 give it 6, and the
    // first event of a page gets 1.
    std::uint16_t highest = 0;
    for (const SetupItemPtr& event : children(*page, TID_KEYPAD_EVENT))
        highest = std::max(highest, event->getValueT<std::uint16_t>(VID_PRIORITY, 0));
    SetupItemPtr event = page->appendChild(TID_KEYPAD_EVENT);
    event->insertValueT<std::uint8_t>(VID_KEY_ID, key);
    event->insertValueT<std::uint8_t>(VID_EVENT_TYPE, kind);
    event->insertValueT<std::uint16_t>(VID_IDNUM, number);
    event->insertValueT<std::uint16_t>(VID_PRIORITY, static_cast<std::uint16_t>(highest + 1));
    // Without a target the reference stays unset, which is what findEvent looks for when the same
    // call is made again.
    if (target)
        event->setReference(66, target);
    return event;
}

void KeypadEvents::setOutputEvent(
    std::uint16_t screenId, std::uint8_t kind, std::uint8_t key, std::uint16_t priority, std::uint16_t count)
{
    // The fixed number 3 and the null target make the event findable again, so a repeated call for
    // the same kind and key changes that event instead of adding a second one.
    SetupItemPtr event = getOrCreateEvent(screenId, kind, key, 3, nullptr);
    if (!event)
        return;
    // This replaces the priority that getOrCreateEvent picked for a new event.
    event->insertValueIfChangedT<std::uint16_t>(VID_PRIORITY, priority);
    event->insertValueIfChangedT<std::uint16_t>(VID_COUNT, count);
}

void KeypadEvents::removeEventForKey(SetupItem& page, std::uint8_t key)
{
    for (const SetupItemPtr& event : children(page, TID_KEYPAD_EVENT))
        if (keyOf(*event) == key) {
            // Stops after the first match; further events with the same key stay on the page.
            event->remove();
            return;
        }
}

// The shared filter behind the event lists: kind and target must match, then keep decides by key.
// keep is a plain function pointer, so the lambdas given to it cannot capture anything; the model
// and the wanted key are passed in as arguments for that reason. A missing page gives an empty
// list.
std::vector<SetupItemPtr> KeypadEvents::events(std::uint16_t screenId, std::uint8_t kind, SetupItem* target,
    bool (*keep)(const KeypadEvents&, std::uint8_t, std::uint8_t), std::uint8_t wanted)
{
    std::vector<SetupItemPtr> out;
    SetupItemPtr page = setup_->pageItem(screenId);
    if (!page)
        return out;
    for (const SetupItemPtr& event : children(*page, TID_KEYPAD_EVENT))
        if (event->getValueT<std::uint8_t>(VID_EVENT_TYPE, 255) == kind && pointsAt(*event, target)
            && keep(*this, keyOf(*event), wanted))
            out.push_back(event);
    return out;
}

std::vector<SetupItemPtr> KeypadEvents::eventsFor(std::uint8_t kind, std::uint16_t screenId, SetupItem* target)
{
    return events(screenId, kind, target, [](const KeypadEvents&, std::uint8_t, std::uint8_t) { return true; }, 0);
}

std::vector<SetupItemPtr> KeypadEvents::virtualKeyEventsFor(
    std::uint8_t kind, std::uint16_t screenId, SetupItem* target)
{
    return events(screenId, kind, target,
        [](const KeypadEvents& k, std::uint8_t key, std::uint8_t) { return k.isVirtualKey(key); }, 0);
}

std::vector<SetupItemPtr> KeypadEvents::eventsForKey(
    std::uint8_t key, std::uint8_t kind, std::uint16_t screenId, SetupItem* target)
{
    return events(screenId, kind, target,
        [](const KeypadEvents&, std::uint8_t k, std::uint8_t wanted) { return k == wanted; }, key);
}

std::vector<SetupItemPtr> KeypadEvents::physicalKeyEventsFor(std::uint8_t kind, SetupItem* target)
{
    // Looks at page 0 alone. Key 99 is kept and 100 is not, the same limit as isPhysicalKey; an
    // event without a key reads as 255 and drops out.
    return events(0, kind, target, [](const KeypadEvents&, std::uint8_t k, std::uint8_t) { return k <= 99; }, 0);
}

SetupItemPtr KeypadEvents::getOrCreateButton(std::uint16_t screenId, std::uint8_t key)
{
    SetupItemPtr page = setup_->pageItem(screenId);
    if (!page)
        return nullptr;
    // An existing gauge is recognised by its key alone and returned unchanged.
    for (const SetupItemPtr& gauge : children(*page, TID_GAUGE))
        if (keyOf(*gauge) == key)
            return gauge;
    SetupItemPtr button = page->appendChild(TID_GAUGE);
    button->insertString(VID_NAME, "VxG");
    button->insertValueT<std::uint16_t>(VID_GAUGE, eventButtonGauge);
    button->insertValueT<std::uint8_t>(VID_KEY_ID, key);
    button->insertValueT<std::uint8_t>(VID_REL_RATE, 1);
    return button;
}

void KeypadEvents::bindButton(SetupItem& owner, std::uint16_t screenId, std::uint8_t key)
{
    // The reference is written just when it differs, so binding the same owner again changes
    // nothing, while a button of another owner is pointed at the new one.
    if (SetupItemPtr button = getOrCreateButton(screenId, key))
        if (button->getReference(1).get() != &owner)
            button->setReference(1, &owner);
}

void KeypadEvents::addButtonEvent(SetupItem& owner, std::uint16_t screenId, std::uint8_t kind, std::uint8_t key,
    std::uint16_t priority, std::uint16_t count)
{
    // Both calls must get the same screen and key, since the key is what joins the button to its
    // event.
    bindButton(owner, screenId, key);
    setOutputEvent(screenId, kind, key, priority, count);
}

void KeypadEvents::removeButton(std::uint16_t screenId, std::uint8_t key)
{
    SetupItemPtr page = setup_->pageItem(screenId);
    if (!page)
        return;
    for (const SetupItemPtr& gauge : children(*page, TID_GAUGE))
        if (keyOf(*gauge) == key) {
            gauge->remove();
            break;
        }
    // Runs even when no gauge had the key, so an event left without its button goes too.
    removeEventForKey(*page, key);
}

std::vector<SetupItemPtr> KeypadEvents::buttonsBoundTo(SetupItem& owner)
{
    std::vector<SetupItemPtr> out;
    SetupItemPtr page = setup_->pageItem(0);
    if (!page)
        return out;
    // Owners are compared by address, so this finds buttons of this very item and not of an equal
    // one.
    for (const SetupItemPtr& gauge : children(*page, TID_GAUGE))
        if (isEventButton(*gauge) && isVirtualKey(keyOf(*gauge)) && gauge->getReference(1).get() == &owner)
            out.push_back(gauge);
    return out;
}

std::uint8_t KeypadEvents::allocateSlot()
{
    SetupItemPtr page = setup_->pageItem(0);
    if (!page)
        throw vork::Exception(vork::translate("Invalid screen ID"));
    const int first = firstVirtualKey();
    const std::vector<SetupItemPtr> gauges = children(*page, TID_GAUGE);
    const int n = static_cast<int>(gauges.size());
    // n gauges can fill at most n slots, so the lowest free one is at offset n or below and n
    // flags are enough. With first 100 and gauge keys 100, 101 and 103, n is 3, offset 3 falls
    // outside the table, the search stops at 2 and the slot is 102.
    std::vector<bool> taken(static_cast<std::size_t>(n), false);
    for (const SetupItemPtr& gauge : gauges) {
        const int offset = keyOf(*gauge) - first;
        if (offset >= 0 && offset < n)
            taken[static_cast<std::size_t>(offset)] = true;
    }
    int i = 0;
    while (i < n && taken[static_cast<std::size_t>(i)])
        ++i;
    // Checked as int before the narrowing cast; 255 must not be handed out because it means no
    // key.
    if (first + i > lastSlot)
        throw vork::Exception(vork::translate("No more event slots available"));
    return static_cast<std::uint8_t>(first + i);
}

std::uint8_t KeypadEvents::slotFor(SetupItem& owner)
{
    const std::vector<SetupItemPtr> bound = buttonsBoundTo(owner);
    if (!bound.empty())
        return keyOf(*bound.front());
    const std::uint8_t slot = allocateSlot();
    // Binding makes the gauge that marks the slot as taken; without it the next allocateSlot would
    // return the same key.
    bindButton(owner, 0, slot);
    return slot;
}

bool KeypadEvents::removeButtonsReferencing(SetupItem& item)
{
    std::vector<SetupItemPtr> entries;
    item.referrers(entries);
    bool removed = false;
    for (const SetupItemPtr& entry : entries) {
        // Removing a button in an earlier turn can invalidate entries collected before the loop.
        if (!entry->isValid())
            continue;
        // A referrer is the reference entry itself; the item that holds it is its parent.
        SetupItemPtr button = entry->parentItem();
        if (!button || !button->isValid() || !isEventButton(*button))
            continue;
        // Key and page are read while the button is still in the tree, because the event can be
        // found only through them.
        const std::uint8_t key = button->getValueT<std::uint8_t>(VID_KEY_ID, 0);
        if (SetupItemPtr page = button->parentItem())
            removeEventForKey(*page, key);
        button->remove();
        removed = true;
    }
    return removed;
}

void KeypadEvents::removeUnusedButtons(std::uint16_t screenId)
{
    SetupItemPtr page = setup_->pageItem(screenId);
    if (!page)
        return;
    // Events of whatever kind keep a button alive. With buttons 100 and 101 and one event on key
    // 101, button 100 goes.
    std::set<std::uint8_t> used;
    for (const SetupItemPtr& event : children(*page, TID_KEYPAD_EVENT))
        if (isVirtualKey(keyOf(*event)))
            used.insert(keyOf(*event));
    std::vector<SetupItemPtr> unused;
    for (const SetupItemPtr& gauge : children(*page, TID_GAUGE))
        if (isEventButton(*gauge) && isVirtualKey(keyOf(*gauge)) && !used.count(keyOf(*gauge)))
            unused.push_back(gauge);
    for (const SetupItemPtr& gauge : unused)
        gauge->remove();
}
