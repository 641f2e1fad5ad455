// Small shared operations on setup items.
#include "trelliq/setup/setup_item_helpers.h"

#include "vork/base/exception.h"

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
        group.remove(group.size() - 1);
        changed = true;
    }
    return changed;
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
