// Keypad events, event buttons and event slots.
#include "trelliq/setup/keypad_events.h"

#include <gtest/gtest.h>

#include "document_helpers.h"
#include "vork/base/exception.h"

namespace {

// Turns a vork string into UTF-8 bytes so that EXPECT_EQ compares its content with a plain literal
// and prints it readably on failure.
std::string text(const vork::String& s)
{
    return vork::toUtf8(s);
}

// Each test gets a new document and a KeypadEvents working on that document's setup. The member
// doc must stay declared above events, because members are initialised in declaration order and
// events is built from *doc.setup.
class Keypad : public ::testing::Test
{
protected:
    // The result must be kept in a named local: the edit stays open for as long as that local
    // lives. Calling this without keeping the result closes the edit at once.
    SetupUndoScope scope() { return SetupUndoScope(*doc.setup, vork::String("edit")); }
    SetupItem& page0() { return *doc.setup->pageItem(0); }

    // Opens and closes its own edit, so a test can call it without holding a scope. The key is a
    // std::uint8_t, hence 0 to 255 can be stored, including keys that are no virtual key. Passing
    // another gauge number stores a gauge that is not an event button.
    SetupItemPtr button(std::uint8_t key, std::uint16_t gauge = KeypadEvents::eventButtonGauge)
    {
        auto s = scope();
        SetupItemPtr g = page0().appendChild(TID_GAUGE);
        g->insertValueT<std::uint16_t>(VID_GAUGE, gauge);
        g->insertValueT<std::uint8_t>(VID_KEY_ID, key);
        return g;
    }

    setuptest::Document doc; // display type 8
    KeypadEvents events { *doc.setup };
};

TEST_F(Keypad, NamesFollowTheDisplayType)
{
    // Key 5 is the one that shows the dependence on the display: it is the page button on type 8
    // and the up button on type 5 further down.
    EXPECT_EQ(text(events.keyName(5)), "Page Button");
    EXPECT_EQ(events.firstVirtualKey(), 102);
    EXPECT_EQ(text(events.keyName(3)), "Button3");
    EXPECT_EQ(text(events.keyName(1)), "Reset Button");
    EXPECT_EQ(text(events.keyName(2)), "Select Button");
    EXPECT_EQ(text(events.keyName(4)), "Down Button");
    EXPECT_EQ(text(events.keyName(6)), "Button6");
    // A type without a name of its own is shown as its number, so 6 gives "6".
    EXPECT_EQ(text(KeypadEvents::eventTypeName(6)), "6");
    EXPECT_EQ(text(KeypadEvents::eventTypeName(EventLongHold)), "Long Hold");
    // The virtual range has an upper end as well as a lower one: 255 lies above the first virtual
    // key, 102, and is still refused.
    EXPECT_FALSE(events.isVirtualKey(255));
    EXPECT_TRUE(events.isVirtualKey(102));
    EXPECT_FALSE(events.isVirtualKey(101));

    std::shared_ptr<SetupModel> other = SetupModel::createNew(5);
    KeypadEvents otherEvents(*other);
    EXPECT_EQ(text(otherEvents.keyName(5)), "Up Button");
    EXPECT_EQ(otherEvents.firstVirtualKey(), 100);
}

TEST_F(Keypad, EventsAreFoundBeforeTheyAreMade)
{
    auto s = scope();
    // A new page may already hold events, so the later count is compared with this one and not
    // with a fixed number.
    const int before = page0().childCount(TID_KEYPAD_EVENT);
    SetupItemPtr target = doc.setup->setupItem()->appendChild(TID_GROUP);
    target->insertString(VID_NAME, "Target");
    SetupItemPtr a = events.getOrCreateEvent(0, EventClick, 103, 7, target.get());
    ASSERT_TRUE(a);
    // The same page, type, key, number and target must lead back to the stored item. The count
    // below shows that the second call appended nothing.
    EXPECT_EQ(events.getOrCreateEvent(0, EventClick, 103, 7, target.get()), a);
    EXPECT_EQ(page0().childCount(TID_KEYPAD_EVENT), before + 1);
    SetupItemPtr b = events.getOrCreateEvent(0, EventClick, 103, 7, nullptr); // another target
    EXPECT_NE(b, a);
    // The new event is queued behind the one already on the page by taking the next priority.
    EXPECT_EQ(b->getValueT<std::uint16_t>(VID_PRIORITY, 0), a->getValueT<std::uint16_t>(VID_PRIORITY, 0) + 1);
    EXPECT_EQ(events.eventsFor(EventClick, 0, target.get()), std::vector<SetupItemPtr> { a });
    // A null target is a search value like any other and not a wildcard: it finds b, which was
    // made without a target, and leaves out a.
    EXPECT_EQ(events.virtualKeyEventsFor(EventClick, 0, nullptr), std::vector<SetupItemPtr> { b });
    // The event does exist, but its key 103 is a virtual one, so the search over physical keys
    // passes it by.
    EXPECT_TRUE(events.physicalKeyEventsFor(EventClick, target.get()).empty());
    EXPECT_TRUE(events.eventsFor(EventClick, 77, nullptr).empty()); // no such page
    EXPECT_FALSE(events.getOrCreateEvent(77, EventClick, 1, 1, nullptr));
}

// Keys up to 99 are the physical keys; 100 and above are not.
TEST_F(Keypad, PhysicalKeysEndAtNinetyNine)
{
    auto s = scope();
    SetupItemPtr target = doc.setup->setupItem()->appendChild(TID_GROUP);
    target->insertString(VID_NAME, "Target");
    std::vector<SetupItemPtr> physical;
    // The keys stand on both sides of the limit. On this display virtual keys begin at 102, so 100
    // belongs to neither range, while 103 is a virtual key.
    for (std::uint8_t key : { 1, 99, 100, 103 }) {
        SetupItemPtr e = events.getOrCreateEvent(0, EventClick, key, 7, target.get());
        ASSERT_TRUE(e) << int(key);
        if (key <= 99)
            physical.push_back(e);
    }
    // Comparing vectors checks the order too: the events come back in the order they were made.
    EXPECT_EQ(events.physicalKeyEventsFor(EventClick, target.get()), physical);
}

// An event without a stored type is of no type: not a click (type 0), whichever way it is looked for.
TEST_F(Keypad, AnEventWithoutATypeIsNoClick)
{
    auto s = scope();
    // Removing index 0 until the count is zero avoids stepping through indices that shift with
    // each removal. The page must be empty so that the expected lists below can be complete.
    while (page0().childCount(TID_KEYPAD_EVENT) > 0)
        page0().childAt(TID_KEYPAD_EVENT, 0)->remove();
    SetupItemPtr target = doc.setup->setupItem()->appendChild(TID_GROUP);
    target->insertString(VID_NAME, "Target");
    // The event starts as a long hold, not a click, before its type is deleted. If the deletion
    // failed, the event would turn up in the "long holds" case, which expects an empty list.
    const auto untyped = [&](std::uint8_t key) {
        SetupItemPtr e = events.getOrCreateEvent(0, EventLongHold, key, 7, target.get());
        e->deleteValue(VID_EVENT_TYPE);
        return e;
    };
    const SetupItemPtr virtualClick = events.getOrCreateEvent(0, EventClick, 103, 7, target.get());
    const SetupItemPtr physicalClick = events.getOrCreateEvent(0, EventClick, 3, 7, target.get());
    const SetupItemPtr virtualUntyped = untyped(104);
    const SetupItemPtr physicalUntyped = untyped(4);
    ASSERT_TRUE(virtualClick && physicalClick && virtualUntyped && physicalUntyped);
    // Makes sure the value is really gone; otherwise the click searches would leave the event out
    // merely because it is a long hold.
    ASSERT_FALSE(virtualUntyped->hasValue(VID_EVENT_TYPE));
    using Events = std::vector<SetupItemPtr>;
    // The searches run while this table is being filled, so each result is taken before the first
    // comparison. The first row expects key 103 ahead of key 3, which is the order of creation and
    // not of keys.
    const struct
    {
        const char* name;
        Events found;
        Events expected;
    } cases[] = {
        { "every click of the page", events.eventsFor(EventClick, 0, target.get()), { virtualClick, physicalClick } },
        { "clicks of virtual keys", events.virtualKeyEventsFor(EventClick, 0, target.get()), { virtualClick } },
        { "clicks of physical keys", events.physicalKeyEventsFor(EventClick, target.get()), { physicalClick } },
        { "clicks of the key of a click", events.eventsForKey(103, EventClick, 0, target.get()), { virtualClick } },
        { "clicks of a key without a type", events.eventsForKey(104, EventClick, 0, target.get()), {} },
        { "long holds", events.eventsFor(EventLongHold, 0, target.get()), {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.found, c.expected);
    }
}

TEST_F(Keypad, OutputEventOnAPageWithoutEvents)
{
    auto s = scope();
    while (page0().childCount(TID_KEYPAD_EVENT) > 0)
        page0().childAt(TID_KEYPAD_EVENT, 0)->remove();
    // The last two arguments end up as priority 4 and count 9. The stored number 3 is not among
    // the arguments; it is what the event gets on a page that has just been emptied.
    events.setOutputEvent(0, EventOutput, 110, 4, 9);
    ASSERT_EQ(page0().childCount(TID_KEYPAD_EVENT), 1);
    SetupItemPtr e = page0().childAt(TID_KEYPAD_EVENT, 0);
    // Reading with a default of 0 means that a value which was not stored fails here, since 0 is
    // none of the expected numbers.
    EXPECT_EQ(e->getValueT<std::uint16_t>(VID_IDNUM, 0), 3);
    EXPECT_EQ(e->getValueT<std::uint16_t>(VID_PRIORITY, 0), 4);
    EXPECT_EQ(e->getValueT<std::uint16_t>(VID_COUNT, 0), 9);
    events.removeEventForKey(page0(), 110);
    EXPECT_EQ(page0().childCount(TID_KEYPAD_EVENT), 0);
}

TEST_F(Keypad, SlotsSkipTakenKeys)
{
    // With no button on the page the search gives the first virtual key of display type 8.
    EXPECT_EQ(events.allocateSlot(), 102);
    button(102);
    button(103);
    button(105);
    button(255, 1);
    // The lowest gap wins: 102 and 103 are taken, 104 is free. A search that went on from the
    // highest key would be misled by 105 and by the gauge with key 255.
    EXPECT_EQ(events.allocateSlot(), 104);

    std::shared_ptr<SetupModel> other = SetupModel::createNew(5);
    KeypadEvents otherEvents(*other);
    {
        SetupUndoScope s(*other, vork::String("buttons"));
        // These gauges store a key but no gauge number, and still count as taking their keys: 100
        // and 101 are skipped and 102 is the first gap. Key 7 lies below the virtual range and has
        // no effect.
        for (int key : { 100, 101, 103, 7 }) {
            SetupItemPtr g = other->pageItem(0)->appendChild(TID_GAUGE);
            g->insertValueT<std::uint8_t>(VID_KEY_ID, static_cast<std::uint8_t>(key));
        }
    }
    EXPECT_EQ(otherEvents.allocateSlot(), 102);
}

TEST_F(Keypad, SlotsRunOutAt254)
{
    {
        auto s = scope();
        // Fills each key from 102 to 254, which is 153 gauges. Key 255 stays unused and must not
        // be handed out.
        for (int key = 102; key <= 254; ++key) {
            SetupItemPtr g = page0().appendChild(TID_GAUGE);
            g->insertValueT<std::uint16_t>(VID_GAUGE, 16);
            g->insertValueT<std::uint8_t>(VID_KEY_ID, static_cast<std::uint8_t>(key));
        }
    }
    const int gauges = page0().childCount(TID_GAUGE);
    // A try block is used so that the message can be compared. FAIL leaves the test through a
    // return and does not pass through the handler.
    try {
        events.allocateSlot();
        FAIL() << "no exception";
    } catch (const vork::Exception& e) {
        EXPECT_EQ(text(e.message()), "No more event slots available");
    }
    // A failed allocation must not leave a new gauge behind on the page.
    EXPECT_EQ(page0().childCount(TID_GAUGE), gauges);
}

TEST_F(Keypad, ButtonsAreBoundAndCleanedUp)
{
    auto s = scope();
    SetupItemPtr owner = doc.setup->setupItem()->appendChild(TID_GROUP);
    owner->insertString(VID_NAME, "Owner");
    // The first call makes a button bound to the owner and returns its key. The second finds that
    // button, so one owner does not use up a slot with each call.
    const std::uint8_t slot = events.slotFor(*owner);
    EXPECT_EQ(slot, 102);
    EXPECT_EQ(events.slotFor(*owner), slot);
    ASSERT_EQ(events.buttonsBoundTo(*owner).size(), 1u);
    // The handle is kept so that isValid can tell later whether this very button was removed.
    SetupItemPtr b = events.buttonsBoundTo(*owner).front();
    EXPECT_EQ(text(b->name()), "VxG");
    EXPECT_EQ(b->getValueT<std::uint8_t>(VID_REL_RATE, 0), 1);

    // a button whose key still has an event stays, one without goes
    events.addButtonEvent(*owner, 0, EventOutput, 103, 1, 1);
    // Button 102 came from slotFor and has no event, so it goes. Button 103 came from
    // addButtonEvent together with its event, so it stays.
    events.removeUnusedButtons(0);
    EXPECT_FALSE(b->isValid());
    ASSERT_EQ(events.buttonsBoundTo(*owner).size(), 1u);
    EXPECT_EQ(KeypadEvents::keyOf(*events.buttonsBoundTo(*owner).front()), 103);

    // The return value tells whether anything was removed: true here, false on the repeat below,
    // when no button is left.
    EXPECT_TRUE(events.removeButtonsReferencing(*owner));
    EXPECT_TRUE(events.buttonsBoundTo(*owner).empty());
    EXPECT_TRUE(events.eventsForKey(103, EventOutput, 0, nullptr).empty());
    EXPECT_FALSE(events.removeButtonsReferencing(*owner));
}

// Removing a button takes the first button of that key and the key's events; other keys stay.
TEST_F(Keypad, RemovingAButtonTakesItsKeysEvents)
{
    auto s = scope();
    SetupItemPtr owner = doc.setup->setupItem()->appendChild(TID_GROUP);
    owner->insertString(VID_NAME, "Owner");
    events.addButtonEvent(*owner, 0, EventOutput, 103, 1, 1);
    events.addButtonEvent(*owner, 0, EventOutput, 104, 1, 1);
    ASSERT_EQ(events.buttonsBoundTo(*owner).size(), 2u);
    events.removeButton(0, 104);
    ASSERT_EQ(events.buttonsBoundTo(*owner).size(), 1u);
    EXPECT_EQ(KeypadEvents::keyOf(*events.buttonsBoundTo(*owner).front()), 103);
    EXPECT_TRUE(events.eventsForKey(104, EventOutput, 0, nullptr).empty());
    // Shows that this search does find button events, so the empty result for key 104 means
    // removal and not a search that cannot match.
    EXPECT_FALSE(events.eventsForKey(103, EventOutput, 0, nullptr).empty());
    events.removeButton(200, 103); // no such page: nothing
    EXPECT_EQ(events.buttonsBoundTo(*owner).size(), 1u);
}

} // namespace
