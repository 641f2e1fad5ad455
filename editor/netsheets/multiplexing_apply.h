// What the multiplexing dialogs find and write: the edited signals' common multiplexor and values,
// the multiplexor named in the field, the circle check of a choice, and the writes after OK as
// commands into one list (extended multiplexing rows replaced, flags and values assigned).
#pragma once

#include "editor/netsheets/mux_values.h"
#include "editor/validate/validation_result.h"

#include <string>
#include <vector>

namespace editor {

class VMessageAd;
class VMessageSignalAd;
class VSgbDatabaseDocument;
class VSgbDoneCommands;

using VMessageSignalList = std::vector<VMessageSignalAd*>;

/// The one multiplexor every signal has (extended: any multiplexor; standard: multiplexed signals
/// only), or null; ranges gets their common values when there are any (extended: equal display
/// texts of every signal's row, taken from the last; standard: one equal multiplex value).
VMessageSignalAd* FindCommonMultiplexing(
    const VMessageSignalList& edited, bool extended, int numberFormat, VMultiplexValueRanges& ranges);
/// The first message signal of the message whose signal is named so (exact); null for "" or none.
VMessageSignalAd* FindMultiplexorByName(const VMessageAd& message, const std::string& name);
/// The message's multiplexor: its last message signal flagged as one, or null.
VMessageSignalAd* MessageMultiplexor(const VMessageAd& message);
/// Whether giving the edited signals that multiplexor would make the message's multiplexing circular.
bool MakesMultiplexCircle(const VMessageAd& message, const VMessageSignalList& edited, const VMessageSignalAd& multiplexor);

/// Extended multiplexing: every edited signal's row is deleted and made anew with the storage form,
/// the multiplexor flagged, each signal flagged multiplexed with the first value. 241 without a
/// multiplexor, a read-only document's code before anything is written; the single steps' results are not merged in (the caller's list holds them).
VValidationResultSet ApplyExtendedMultiplexing(VSgbDatabaseDocument& document, VMessageSignalAd* multiplexor,
    const VMessageSignalList& edited, VMultiplexValueRanges ranges, VSgbDoneCommands& done);
/// Standard multiplexing: the edited signals' rows deleted, the message's multiplexor reset, the
/// chosen one set, each edited signal multiplexed with the value. 241 without a multiplexor.
VValidationResultSet ApplySimpleMultiplexing(VSgbDatabaseDocument& document, const VMessageAd& message,
    VMessageSignalAd* multiplexor, const VMessageSignalList& edited, std::uint32_t value, VSgbDoneCommands& done);

} // namespace editor
