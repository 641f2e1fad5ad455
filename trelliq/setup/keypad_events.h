// KeypadEvents: the keypad events of screen pages and the event slots (virtual keys) that event-button
// gauges on screen page 0 hand to setup objects. Works on the setup's items inside the caller's undo
// macro; holds nothing but the setup.
#pragma once

#include <cstdint>
#include <vector>

#include "trelliq/setup/setup_node.h"
#include "vork/base/string.h"

class Setup;

enum KeypadEventKind : std::uint8_t {
    EventClick = 0,
    EventLongClick = 1,
    EventHold = 2,
    EventOutput = 3,
    EventLongHold = 4,
};

class KeypadEvents
{
public:
    static constexpr std::uint8_t noKey = 255;
    static constexpr std::uint8_t lastSlot = 254;
    static constexpr std::uint16_t eventButtonGauge = 16;

    explicit KeypadEvents(Setup& setup);

    static vork::String eventTypeName(std::uint8_t kind);
    vork::String keyName(std::uint8_t key) const;
    /// 102 on display type 8, else 100.
    std::uint8_t firstVirtualKey() const;
    bool isVirtualKey(std::uint8_t key) const;
    static bool isPhysicalKey(std::uint8_t key) { return key < 100; }

    // --- events
    SetupItemPtr findEvent(SetupItem& page, std::uint8_t kind, std::uint8_t key, std::uint16_t number,
        SetupItem* target) const;
    SetupItemPtr getOrCreateEvent(std::uint16_t screenId, std::uint8_t kind, std::uint8_t key,
        std::uint16_t number, SetupItem* target);
    void setOutputEvent(std::uint16_t screenId, std::uint8_t kind, std::uint8_t key, std::uint16_t priority,
        std::uint16_t count);
    void removeEventForKey(SetupItem& page, std::uint8_t key);
    std::vector<SetupItemPtr> eventsFor(std::uint8_t kind, std::uint16_t screenId, SetupItem* target);
    std::vector<SetupItemPtr> virtualKeyEventsFor(std::uint8_t kind, std::uint16_t screenId, SetupItem* target);
    std::vector<SetupItemPtr> eventsForKey(
        std::uint8_t key, std::uint8_t kind, std::uint16_t screenId, SetupItem* target);
    std::vector<SetupItemPtr> physicalKeyEventsFor(std::uint8_t kind, SetupItem* target);

    // --- event buttons
    SetupItemPtr getOrCreateButton(std::uint16_t screenId, std::uint8_t key);
    void bindButton(SetupItem& owner, std::uint16_t screenId, std::uint8_t key);
    void addButtonEvent(SetupItem& owner, std::uint16_t screenId, std::uint8_t kind, std::uint8_t key,
        std::uint16_t priority, std::uint16_t count);
    void removeButton(std::uint16_t screenId, std::uint8_t key);
    std::vector<SetupItemPtr> buttonsBoundTo(SetupItem& owner);
    /// The lowest free slot from the first virtual key; throws vork::Exception "Invalid screen ID"
    /// without page 0 and "No more event slots available" past 254.
    std::uint8_t allocateSlot();
    /// The slot of the owner's first button, else a new slot bound to the owner.
    std::uint8_t slotFor(SetupItem& owner);
    /// Deletes the event buttons (and their keys' first events) that reference the item.
    bool removeButtonsReferencing(SetupItem& item);
    /// Deletes event buttons of virtual keys that no keypad event of the page uses.
    void removeUnusedButtons(std::uint16_t screenId);

    static std::uint8_t keyOf(SetupItem& item) { return item.getValueT<std::uint8_t>(VID_KEY_ID, noKey); }
    static bool isEventButton(SetupItem& item);

private:
    std::vector<SetupItemPtr> events(std::uint16_t screenId, std::uint8_t kind, SetupItem* target,
        bool (*keep)(const KeypadEvents&, std::uint8_t key, std::uint8_t wanted), std::uint8_t wanted);

    Setup* setup_;
};
