// The system's double-click time, read from the toolkit's settings.
#pragma once

namespace vork::gui::wx {

/// The longest time in milliseconds between two clicks that make a double click: the toolkit's
/// setting, or 500 when it cannot be read. A time set with setDoubleClickTime wins.
int doubleClickTime();

/// Makes doubleClickTime give `milliseconds` (for tests); a negative value returns to the system's.
void setDoubleClickTime(int milliseconds);

} // namespace vork::gui::wx
