/*
 * Finds the multiplexing that a set of message signals has in common and writes a new choice back
 * as commands. The find functions and the circle check only read; the two apply functions change
 * the document, one for databases with extended multiplexing and one for those without. Both
 * refuse first, then defer updates and run their steps through the caller's command list: a
 * signal's old row goes before the multiplexor is flagged, and the signal itself is flagged last.
 * Existing objects are changed by filling a copy and handing it to AssignObject with that list.
 */
#include "editor/netsheets/multiplexing_apply.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/multiplex_ext_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/commands/create_command.h"
#include "editor/commands/delete_command.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/document/assign_object.h"
#include "editor/document/sgb_document.h"
#include "editor/shell/assertion.h"

#include <algorithm>

namespace editor {

namespace {

constexpr char kMultiplexingSource[] = "Dialogs\\MultiplexingDialog";

// Yields 0 for a null pointer, so the multiplexor of a signal that has none can be passed in
// without a test.
std::uint32_t signalKey(const VMessageSignalAd* messageSignal)
{
    return messageSignal ? static_cast<std::uint32_t>(messageSignal->GetSignalAd().GetDbID()->id) : 0;
}

// Adds the command before running it, so that LastCommand is the one just passed in. Nothing here
// deletes the pointer; the extended path still reads its create command afterwards, which relies
// on the list keeping it alive.
VValidationResultSet muxAppendAndDo(VSgbDoneCommands& done, VSgbCommand* command)
{
    done.AddCommand(*command);
    return done.LastCommand().Do(false);
}

VValidationResultSet noMultiplexor()
{
    return VValidationResultSet(VValidationResult(241));
}

} // namespace

VMessageSignalAd* FindCommonMultiplexing(
    const VMessageSignalList& edited, bool extended, int numberFormat, VMultiplexValueRanges& ranges)
{
    // Emptied first, so that an early return leaves no old values behind. A multiplexor returned
    // with empty ranges means that the signals share it but have no common values.
    ranges = VMultiplexValueRanges();
    if (edited.empty())
        return nullptr;
    VMessageSignalAd* common = nullptr;
    for (const VMessageSignalAd* signal : edited) {
        if (!extended && !signal->IsMultiplexedSignal())
            return nullptr;
        VMessageSignalAd* multiplexor = signal->GetMultiplexor();
        if (!multiplexor || (common && multiplexor != common))
            return nullptr;
        common = multiplexor;
    }
    if (extended) {
        std::string display;
        for (std::size_t i = 0; i < edited.size(); ++i) {
            const VMultiplexExtAd* row = edited[i]->GetMultiplexExtAd();
            if (!row)
                return common;
            VMultiplexValueRanges own;
            if (VMultiplexValueRanges::Parse(row->GetValueRangesText(), own) != 0)
                return common;
            const std::string text = own.FormatDisplayText(numberFormat);
            if (i > 0 && text != display)
                return common;
            display = text;
            // Set only at the last signal, once every text has matched. If the third of three
            // signals differs, the function returns at i = 2 with ranges still empty.
            if (i + 1 == edited.size())
                ranges = own;
        }
        return common;
    }
    const int value = edited.front()->GetMultiplexValue();
    for (const VMessageSignalAd* signal : edited)
        if (signal->GetMultiplexValue() != value)
            return common;
    // Two signals with value 3 give the range 3 to 3; the values 3 and 4 return above with the
    // multiplexor alone.
    ranges.Add(static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(value));
    return common;
}

VMessageSignalAd* FindMultiplexorByName(const VMessageAd& message, const std::string& name)
{
    if (name.empty())
        return nullptr;
    for (VMessageSignalAd* signal : message.GetMessageSignals())
        if (signal->GetSignalAd().GetName() == name)
            return signal;
    return nullptr;
}

VMessageSignalAd* MessageMultiplexor(const VMessageAd& message)
{
    VMessageSignalAd* last = nullptr;
    // There is no early exit, so with two flagged signals the later one wins.
    for (VMessageSignalAd* signal : message.GetMessageSignals())
        if (signal->IsMultiplexor())
            last = signal;
    return last;
}

bool MakesMultiplexCircle(const VMessageAd& message, const VMessageSignalList& edited, const VMessageSignalAd& multiplexor)
{
    // The plan goes into this temporary graph only. If A is multiplexed by B, planning A as the
    // multiplexor of B closes the circle A, B, A.
    VMultiplexGraph graph;
    for (const VMessageSignalAd* signal : message.GetMessageSignals())
        graph.Add(signalKey(signal), signal->IsMultiplexor(), signalKey(signal->GetMultiplexor()));
    std::vector<std::uint32_t> keys;
    for (const VMessageSignalAd* signal : edited)
        keys.push_back(signalKey(signal));
    graph.Plan(keys, signalKey(&multiplexor), signalKey(multiplexor.GetMultiplexor()));
    return graph.HasRecursion();
}

VValidationResultSet ApplyExtendedMultiplexing(VSgbDatabaseDocument& document, VMessageSignalAd* multiplexor,
    const VMessageSignalList& edited, VMultiplexValueRanges ranges, VSgbDoneCommands& done)
{
    if (!multiplexor)
        return noMultiplexor();
    // Codes below 120 do not stop the write.
    if (const int code = document.CanModify(); code >= 120)
        return VValidationResultSet(VValidationResult(code));
    // Sorted before both the storage text and the first value are taken, so 5-7;1 gives 1 as the
    // first value. The list is passed by value, so the caller's order stays.
    ranges.SortByLower();
    const std::string storage = ranges.Format();
    const int firstValue = static_cast<int>(ranges.GetFirstValue());
    VSgbDeferredUpdates updates(document);
    if (!document.GetDatabase().HasExtendedMultiplexing())
        return VValidationResultSet();
    for (VMessageSignalAd* signal : edited) {
        // The old row has to go first, or the signal would have two once the new one is created.
        if (VMultiplexExtAd* row = signal->GetMultiplexExtAd())
            muxAppendAndDo(done, new VSgbDeleteMultiplexExtCommand(document, *row));
        auto* create = new VSgbCreateMultiplexExtCommand(document, *signal, *multiplexor, storage);
        const VValidationResultSet created = muxAppendAndDo(done, create);
        SgbAssert(created.Type() == 0, "res.IsOk()", kMultiplexingSource, 610);
        VMultiplexExtAd* row = create->GetNewObject();
        SgbAssert(row != nullptr, "pMultiplexExt", kMultiplexingSource, 612);
        VMessageSignalAd& rowMultiplexor = row->GetMultiplexorAd();
        VMessageSignalAd multiplexorCopy(rowMultiplexor);
        // Only this flag changes. A multiplexor that is itself multiplexed keeps that state, which
        // the standard path clears instead.
        multiplexorCopy.SetMultiplexor(true);
        document.AssignObject(rowMultiplexor, multiplexorCopy, &done);
        VMessageSignalAd signalCopy(*signal);
        signalCopy.SetMultiplexed(true);
        // The message signal holds a single value; the full set of ranges is in the row's text.
        signalCopy.SetMultiplexValue(firstValue);
        document.AssignObject(*signal, signalCopy, &done);
    }
    return VValidationResultSet();
}

VValidationResultSet ApplySimpleMultiplexing(VSgbDatabaseDocument& document, const VMessageAd& message,
    VMessageSignalAd* multiplexor, const VMessageSignalList& edited, std::uint32_t value, VSgbDoneCommands& done)
{
    if (!multiplexor)
        return noMultiplexor();
    if (const int code = document.CanModify(); code >= 120)
        return VValidationResultSet(VValidationResult(code));
    VSgbDeferredUpdates updates(document);
    if (document.GetDatabase().HasExtendedMultiplexing())
        return VValidationResultSet();
    for (VMessageSignalAd* signal : edited)
        if (VMultiplexExtAd* row = signal->GetMultiplexExtAd())
            muxAppendAndDo(done, new VSgbDeleteMultiplexExtCommand(document, *row));
    // Reset before the chosen signal is flagged. When both are the same signal, the next block
    // sets the flag again; in the other order it would end up without it.
    if (VMessageSignalAd* old = MessageMultiplexor(message)) {
        VMessageSignalAd copy(*old);
        copy.SetMultiplexor(false);
        copy.SetMultiplexed(false);
        document.AssignObject(*old, copy, &done);
    }
    {
        VMessageSignalAd copy(*multiplexor);
        copy.SetMultiplexed(false);
        copy.SetMultiplexor(true);
        document.AssignObject(*multiplexor, copy, &done);
    }
    // Runs after the reset above, so an edited signal that was the old multiplexor ends up as a
    // multiplexed one.
    for (VMessageSignalAd* signal : edited) {
        VMessageSignalAd copy(*signal);
        copy.SetMultiplexor(false);
        copy.SetMultiplexed(true);
        copy.SetMultiplexValue(static_cast<int>(value));
        document.AssignObject(*signal, copy, &done);
    }
    return VValidationResultSet();
}

} // namespace editor
