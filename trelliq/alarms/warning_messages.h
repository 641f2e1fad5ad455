// How a warning text channel keeps its messages: one label item per message under the sensor (text
// VID_VARSTR, label input format VID_FORMAT) and one entry item per message under the channel item
// (VID_IDNUM the label's row, reference 68 the input, reference 1 the label input); the on, off and
// minimum-on times are doubles in milliseconds on the sensor.
#pragma once

#include <cstdint>

#include "trelliq/setup/setup_node.h"
#include "vork/base/string.h"

namespace warnings {

inline constexpr std::uint16_t inputKey = 68;
inline constexpr std::uint16_t labelInputKey = 1;

/// Lines the entries up with the labels: entries without a label row go, the rest are sorted by
/// VID_IDNUM and every missing row gets a new entry, so that entry i names label i. Without a sensor
/// every entry goes. Runs inside the caller's undo macro: with an undo history and none open it
/// throws vork::InternalException "Active undo scope expected." before writing anything.
void validateWarningMessages(SetupItem& channelItem, SetupItem* sensor);

/// A new message at the end: an empty label under the channel's sensor (reference 65) and an entry
/// naming it. Nothing when the channel has no sensor. Inside the caller's macro.
void appendWarningMessage(SetupItem& channelItem);

/// The first entry of the channel item whose VID_IDNUM is the row, or null.
SetupItemPtr entryForRow(SetupItem& channelItem, int row);

/// One of VID_ON_TIME, VID_OFF_TIME, VID_MIN in milliseconds; 0 when absent.
double timingMs(SetupItem& sensor, std::uint16_t vid);
/// Writes seconds as whole milliseconds under the undo macro of the timing ("Set warning message on
/// time (%0)" ...). False, writing nothing, for a value outside 0 to 4294967.295 s.
bool setTiming(SetupItem& sensor, std::uint16_t vid, double seconds, const vork::String& channelName);

} // namespace warnings
