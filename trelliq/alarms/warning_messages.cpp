// Warning message entries, labels and timings.
#include "trelliq/alarms/warning_messages.h"

#include <algorithm>

#include "trelliq/alarms/alarm_info.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "setupvocab/vocabulary.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/undo/undo_handler.h"

namespace warnings {

namespace {

// A missing VID_IDNUM reads as 0, the same as a real row 0; pass found where the two must be told
// apart.
std::uint16_t storedRow(SetupItem& entry, bool* found = nullptr)
{
    return entry.getValueT<std::uint16_t>(VID_IDNUM, 0, found);
}

SetupItemPtr newEntry(SetupGroup& entries, int at, int row)
{
    SetupItemPtr entry = entries.insert(at);
    if (entry)
        entry->insertValueT<std::uint16_t>(VID_IDNUM, static_cast<std::uint16_t>(row));
    return entry;
}

} // namespace

void validateWarningMessages(SetupItem& channelItem, SetupItem* sensor)
{
    SetupGroupPtr entries = channelItem.childGroup(TID_GROUP, true);
    // Without an undo history no macro is needed, and a running undo or redo is exempt as well.
    if (vork::UndoHandler* history = channelItem.setup().undoHandler())
        if (!history->isMacroOpen() && !channelItem.setup().isUndoExecuting())
            throw vork::InternalException("Active undo scope expected.");
    if (!sensor) {
        entries->clear();
        return;
    }
    const int n = sensor->childCount(TID_GROUP);
    // Walks backwards because each removal shifts the entries behind it. Entries without a stored
    // row go too, which lets the later steps call storedRow() without found.
    for (int i = entries->size() - 1; i >= 0; --i) {
        SetupItemPtr entry = entries->item(i);
        bool found = false;
        const std::uint16_t row = storedRow(*entry, &found);
        if (!found || row >= n)
            entries->remove(i);
    }
    // The pointers are copied first, since setIndex() reorders the group during the pass below.
    // The stable sort keeps entries with equal rows in their present order.
    std::vector<SetupItemPtr> sorted;
    for (int i = 0; i < entries->size(); ++i)
        sorted.push_back(entries->item(i));
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const SetupItemPtr& a, const SetupItemPtr& b) { return storedRow(*a) < storedRow(*b); });
    // Going upwards, positions below i are already settled, so moving a later entry to i disturbs
    // only those from i on.
    for (int i = 0; i < static_cast<int>(sorted.size()); ++i)
        if (sorted[static_cast<std::size_t>(i)]->index() != i)
            sorted[static_cast<std::size_t>(i)]->setIndex(i);
    // Fills gaps in ascending order. With stored rows 0 and 2 and n = 4, i = 1 finds row 2 and
    // inserts a new entry before it, i = 2 then matches, and i = 3 finds nothing and appends.
    for (int i = 0; i < n; ++i) {
        SetupItemPtr at = entries->item(i);
        if (!at)
            newEntry(*entries, -1, i);
        else if (storedRow(*at) != i)
            newEntry(*entries, i, i);
    }
}

void appendWarningMessage(SetupItem& channelItem)
{
    SetupItemPtr sensor = channelItem.getReference(alarms::sourceKey);
    if (!sensor)
        return;
    SetupGroupPtr labels = sensor->childGroup(TID_GROUP, true);
    SetupGroupPtr entries = channelItem.childGroup(TID_GROUP, true);
    // Counted before the insert, so it is the new label's row: with three labels in rows 0 to 2, k
    // is 3.
    const int k = labels->size();
    SetupItemPtr label = labels->insert(-1);
    SetupItemPtr entry = entries->insert(-1);
    if (label) {
        label->insertUtf16(VID_VARSTR, vork::String());
        label->insertUtf16(VID_FORMAT, vork::String());
    }
    if (entry)
        entry->insertValueT<std::uint16_t>(VID_IDNUM, static_cast<std::uint16_t>(k));
}

SetupItemPtr entryForRow(SetupItem& channelItem, int row)
{
    const int n = channelItem.childCount(TID_GROUP);
    for (int i = 0; i < n; ++i) {
        SetupItemPtr entry = channelItem.childAt(TID_GROUP, i);
        bool found = false;
        // The found test keeps an entry without VID_IDNUM from matching row 0. It must stand after
        // the storedRow() call that sets it.
        if (entry && storedRow(*entry, &found) == row && found)
            return entry;
    }
    return nullptr;
}

double timingMs(SetupItem& sensor, std::uint16_t vid)
{
    return sensor.getValueT<double>(vid, 0.0);
}

bool setTiming(SetupItem& sensor, std::uint16_t vid, double seconds, const vork::String& channelName)
{
    std::uint64_t ms = 0;
    // The range check precedes the undo scope, so a refused value leaves no undo step.
    if (!alarms::secondsToMs(seconds, 0xffffffffu, ms))
        return false;
    // Any vid other than the on and off time gets the minimum-on title, so only the three timing
    // ids belong here.
    const char* text = vid == VID_ON_TIME ? "Set warning message on time (%0)"
        : vid == VID_OFF_TIME             ? "Set warning message off time (%0)"
                                          : "Set warning message min on time (%0)";
    SetupUndoScope scope(sensor, vork::FormatArgs(vork::translate(text)).arg(channelName).str());
    // Stored in milliseconds although the parameter is in seconds: 1.5 becomes 1500.0, which
    // timingMs() returns unconverted.
    sensor.insertValueT<double>(vid, static_cast<double>(ms));
    return true;
}

} // namespace warnings
