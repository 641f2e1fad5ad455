// The signal's columns as the signal lists show them, by position from Length [Bit] on: 0 Length,
// 1 Byte Order, 2 Value Type, 3 Initial Value, 4 Factor, 5 Offset, 6 Minimum, 7 Maximum, 8 Unit,
// 9 Value Table, 10 Comment. Each answers through the row's signal view.
#pragma once

#include "editor/grids/grid_data.h"
#include "editor/viewdata/signal_views.h"

#include <string>

namespace editor::grid_internal {

inline constexpr unsigned kTailValueTable = 9, kTailComment = 10, kTailCount = 11;

std::string SignalTailText(VSgbViewSignal& signal, unsigned k);
VValidationResultSet SignalTailWrite(VSgbViewSignal& signal, unsigned k, const std::string& text, VSgbDoneCommands* doneCommands);
/// The signal's check of the column; the value table (no column of the signal's own) is refused
/// with 205 where the document is read-only.
VValidationResultSet SignalTailCheck(VSgbViewSignal& signal, unsigned k);
/// Typed into: a packet signal only its comment; others all but the choice columns.
bool SignalTailTyped(VSgbViewSignal& signal, unsigned k);
bool SignalTailHasChoices(unsigned k);
bool SignalTailChoices(VSgbViewSignal& signal, unsigned k, VSgbTextList& list);

} // namespace editor::grid_internal
