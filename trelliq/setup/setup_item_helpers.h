// Small operations on setup items that channel, alarm and check code share: sizing a child list,
// writing a text only when it changed, reading a double with a default, a page's standard button
// events.
#pragma once

#include <cstdint>

#include "trelliq/setup/setup_node.h"

/// Makes the group hold exactly n items by appending empty ones or removing the last ones (each its
/// own undoable edit); true when anything changed. It stops where the store refuses a change (an item
/// holds at most 0xFFFF children of one type). A negative n throws vork::InternalException
/// "setChildCount: negative count".
bool setChildCount(SetupGroup& group, int n);
/// The same for the item's children of type tid; the list is made only when n is above 0.
bool setChildCount(SetupItem& item, std::uint16_t tid, int n);
/// Writes the text only when it differs from the stored one (an absent value is written, even with
/// an empty text); true when a write took place and succeeded.
bool setTextIfChanged(ValueInterface& values, std::uint16_t vid, const vork::String& text);
/// The double, or the default when absent or without item.
double getItemDouble(SetupItem* item, std::uint16_t vid, double fallback);
/// Makes sure the screen's keypad event at index holds key 5, the event type, idnum, priority 0 and,
/// for event type 6, the count. Missing entries up to index are appended. True when anything changed.
bool ensureKeypadEvent(
    SetupItem& screen, int index, std::uint16_t idnum, std::uint8_t eventType, std::uint16_t count);
/// The standard button events of a screen of display kind 8 by its VID_IDNUM (1-3, 4, 5-6); true
/// when any changed.
bool fixScreenButtonEvents(SetupItem& screen);
