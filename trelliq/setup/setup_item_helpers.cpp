// Small shared operations on setup items.
#include "trelliq/setup/setup_item_helpers.h"

#include "setupvocab/vocabulary.h"
#include "vork/base/exception.h"

// Brings setup items to a wanted state and reports whether anything was changed. The keypad
// functions build on setChildCount to make room for an entry and then write just the values that
// differ, so a second call on an item already in order returns false. A true result does not prove
// that the full state was reached, because a refused change ends the work early.
bool setChildCount(SetupGroup& group, int n)
{
    if (n < 0)
        throw vork::InternalException("setChildCount: negative count");
    bool changed = false;
    while (group.size() < n) {
        if (!group.insert(-1))
            return changed; // the store refused: no endless retry
        changed = true;
    }
    while (group.size() > n) {
        const int before = group.size();
        group.remove(before - 1);
        // An unchanged size is the sign of a refused removal; without this exit the loop would not
        // end.
        if (group.size() == before)
            return changed;
        changed = true;
    }
    return changed;
}

bool setChildCount(SetupItem& item, std::uint16_t tid, int n)
{
    SetupGroupPtr group = item.childGroup(tid, n > 0);
    return group ? setChildCount(*group, n) : false;
}

bool setTextIfChanged(ValueInterface& values, std::uint16_t vid, const vork::String& text)
{
    if (values.hasValue(vid)) {
        vork::String current;
        values.getString(vid, current);
        if (current == text)
            return false;
    }
    return values.insertUtf16(vid, text);
}

double getItemDouble(SetupItem* item, std::uint16_t vid, double fallback)
{
    return item ? item->getValueT<double>(vid, fallback) : fallback;
}

bool ensureKeypadEvent(
    SetupItem& screen, int index, std::uint16_t idnum, std::uint8_t eventType, std::uint16_t count)
{
    bool changed = false;
    SetupGroupPtr events = screen.childGroup(TID_KEYPAD_EVENT, true);
    if (!events)
        return false;
    if (events->size() <= index)
        changed = setChildCount(*events, index + 1) || changed;
    // Growing the list may have stopped short, so the entry can be missing even though some were
    // appended.
    SetupItemPtr entry = events->item(index);
    if (!entry)
        return changed;
    // The write stands left of || so that it runs even when changed is already true.
    changed = entry->insertValueIfChangedT<std::uint8_t>(VID_KEY_ID, 5) || changed;
    changed = entry->insertValueIfChangedT<std::uint8_t>(VID_EVENT_TYPE, eventType) || changed;
    changed = entry->insertValueIfChangedT<std::uint16_t>(VID_IDNUM, idnum) || changed;
    changed = entry->insertValueIfChangedT<std::uint16_t>(VID_PRIORITY, 0) || changed;
    if (eventType == 6)
        changed = entry->insertValueIfChangedT<std::uint16_t>(VID_COUNT, count) || changed;
    return changed;
}

bool fixScreenButtonEvents(SetupItem& screen)
{
    const std::uint16_t id = screen.getValueT<std::uint16_t>(VID_IDNUM, 0);
    switch (id) {
    case 1:
    case 2:
    // Screens 1, 2 and 3 get counts 2, 3 and 4, and screen 4 gets 1.
    case 3: return ensureKeypadEvent(screen, 0, 0, 6, static_cast<std::uint16_t>(id + 1));
    case 4: return ensureKeypadEvent(screen, 0, 0, 6, 1);
    case 5:
    case 6: {
        // Both calls are made before the results are joined; a direct || would skip the second
        // event whenever the first one changed.
        const bool first = ensureKeypadEvent(screen, 0, 0, 29, 0);
        const bool second = ensureKeypadEvent(screen, 1, 2, 6, 1);
        return first || second;
    }
    default: return false;
    }
}
