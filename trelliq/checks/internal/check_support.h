// What the setup check algorithms share: message texts, item lists that survive removals, names of
// channel items and the few setup lookups the checks make.
#pragma once

#include <cstdint>
#include <vector>

#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_node.h"
#include "vork/base/format.h"

namespace checks {

/// The translated template, to be filled with FormatArgs.
inline vork::FormatArgs text(const wchar_t* templ)
{
    return vork::FormatArgs(vork::translate(vork::String(templ)));
}

/// The items of a group as they are now; later removals do not shift the walk.
std::vector<SetupItemPtr> itemsOf(const SetupGroupPtr& group);
/// The setup item's children of a type, the group created in memory when missing.
std::vector<SetupItemPtr> topChildren(Setup& setup, std::uint16_t tid);
/// The setup item's TID_OUTPUT child of that name, or null.
SetupItemPtr findOutput(Setup& setup, const vork::String& name);
/// The channel's display name for a channel item, else the item's VID_NAME.
vork::String displayName(Setup& setup, SetupItem& item);
/// The reference key of an entry; found is false when it has none.
std::uint16_t entryKey(SetupItem& entry, bool* found);
/// The reference entries of the item, in order.
std::vector<SetupItemPtr> referenceEntries(SetupItem& item);
/// VID_GAUGE of a monitor entry.
inline constexpr std::uint16_t kMonitorGauge = 10;
/// A TID_GAUGE item of page 0 that lists a channel for the monitor.
bool isMonitorEntry(SetupItem& entry);
/// Page 0's TID_GAUGE group (created when missing); null without page 0.
SetupGroupPtr monitorList(Setup& setup);
/// Whether an entry's key 66 points at the channel item.
bool isMonitored(Setup& setup, SetupItem& channel);
/// Appends an entry for the channel unless it has one; true when it did.
bool addMonitorEntry(Setup& setup, SetupItem& channel);

} // namespace checks
