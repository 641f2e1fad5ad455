// Monitor gauges: hidden gauge elements (code 10) in the gauge group of screen page 0 that make the
// display evaluate a channel nobody draws (timers, trigger channels). Free functions over that group;
// they write inside the caller's undo macro.
#pragma once

#include "trelliq/setup/setup_node.h"

class Setup;

namespace monitors {
inline constexpr std::uint16_t gaugeCode = 10;
inline constexpr std::uint16_t targetKey = 66;
} // namespace monitors

/// The TID_GAUGE group of page 0, created when missing; null without page 0.
SetupGroupPtr monitorGaugeGroup(Setup& setup);
/// The first element whose reference key 66 points at the item, or null.
SetupItemPtr findMonitorGauge(const SetupGroupPtr& group, SetupItem* item);
bool hasMonitorGauge(const SetupGroupPtr& group, SetupItem* item);
/// A new monitor gauge for the item (VID_GAUGE 10, its name, VID_REL_RATE 1, key 66); null when the
/// group is null or holds one for the item already.
SetupItemPtr createMonitorGauge(const SetupGroupPtr& group, SetupItem* item);
/// createMonitorGauge, marking a new one VID_AUTO 1. An existing gauge is left as it is.
SetupItemPtr ensureMonitorGauge(const SetupGroupPtr& group, SetupItem* item);
/// Deletes the code-10 elements whose key-66 reference exists but names no item any more.
void removeDanglingMonitorGauges(const SetupGroupPtr& group);
