/*
 * Builds the tabbed sheet for a signal placed in a message and turns its edits into document
 * commands. The constructor makes its own views of the row and its signal, creates the pages on
 * them and adds one for a sending node's receivers when a transmitter is given. While the sheet is
 * open, a byte order change on the signal page moves the start bit on the placement page.
 * ApplyChanges works in a fixed order: receivers, value descriptions, the signal, extended
 * multiplexing, the placed row, then the transmitter's receivers. Later steps rely on earlier
 * ones, and a result type of 120 or more stops the sequence.
 */
#include "editor/sigsheet/message_signal_sheet.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/multiplex_ext_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/commands/command.h"
#include "editor/data/checks.h"
#include "editor/data/database.h"
#include "editor/document/assign_object.h"
#include "editor/document/sgb_document.h"
#include "editor/msgsheet/definition_page.h"
#include "editor/shell/assertion.h"
#include "editor/sigsheet/multiplex_ranges.h"
#include "editor/sigsheet/packet_layout.h"
#include "editor/viewdata/message_signal_views.h"
#include "editor/viewdata/signal_views.h"

#include <algorithm>

namespace editor {

namespace {

constexpr char kPlacementSheetSource[] = "Dialogs\\SgbMessageSignalSheet";

/// The rows naming the transmitter for the row's message and signal.
std::vector<VNodeRxSignalAd*> txSignalReceptions(
    VSgbDatabase& database, const VMessageSignalAd& row, const VNodeAd& transmitter)
{
    // All three keys must match, so the result holds the reception entries of one sender for one
    // signal in one message. The vector borrows pointers from the database's own list.
    std::vector<VNodeRxSignalAd*> rows;
    for (VNodeRxSignalAd* rx : database.GetNodeRxSignalSubObjList())
        if (rx->GetTxNodeDbID() == *transmitter.GetDbID() && rx->GetMessageKey() == *row.GetDbID()
            && rx->GetSignalKey() == *row.GetOptID1())
            rows.push_back(rx);
    return rows;
}

} // namespace

// The pages are built on mView and mSignalView rather than on the caller's view, so both must
// exist before the first page is created.
VSgbMessageSignalSheet::VSgbMessageSignalSheet(VSgbViewMessageSignal& view, const std::string& caption,
    wxWindow* parent, unsigned firstPage, VSgbDoneCommands* doneCommands, VNodeAd* transmitter)
    : VSgbEntitySheet(view.GetDocument(), caption, parent, firstPage, doneCommands)
    , mView(std::make_unique<VSgbViewMessageSignal>(view.GetData(), view.GetDocument(), 20, 30))
    , mSignalView(std::make_unique<VSgbViewSignal>(view.GetData().GetSignalAd(), view.GetDocument(), 30))
{
    VSgbDatabase& database = mView->GetDatabase();
    VMessageSignalAd& row = mView->GetData();
    // The signal page and the description page both receive the address of this member, so they
    // share one choice of table. ApplyChanges later compares it with the table the database has
    // linked.
    mValueTable = database.FindValueTableOfObject(row.GetSignalAd());
    // Records the byte order in which the placement page currently shows the start bit;
    // OnSignalByteOrderChanged converts from it.
    mSignalByteOrder = row.GetSignalAd().GetByteOrder();
    mPlacement = std::make_unique<VSgbMessageSignalDialog>(*mView);
    mMessage = std::make_unique<VSgbMessageDialog>(row.GetMessageAd(), view.GetDocument(), 1015u);
    mSignal = std::make_unique<VSgbSignalDialog>(*mView, row.GetSignalAd(), &mValueTable, 0u, true);
    mSignal->SetCaption("Signal");
    mReceivers = std::make_unique<VSgbMessageSignalRxNodeListDialog>(*mView, 33426u);
    mDescriptions = std::make_unique<VSgbValueDescriptionDialog>(*mSignalView, &mValueTable, true);
    mAttributes = std::make_unique<VSgbUserAttributeListDialog>(*mView, true, VSgbAttrCategories {});
    // The placement's attributes above are rarely defined; the signal's own are beside them.
    mSignalAttributes = std::make_unique<VSgbUserAttributeListDialog>(*mSignalView, true, VSgbAttrCategories {});
    mSignalAttributes->SetCaption("Signal Attributes");
    mComment = std::make_unique<VSgbCommentDialog>(*mSignalView, true);
    AddPage(mPlacement.get());
    AddPage(mMessage.get());
    AddPage(mSignal.get());
    AddPage(mReceivers.get());
    AddPage(mDescriptions.get());
    AddPage(mAttributes.get());
    AddPage(mSignalAttributes.get());
    AddPage(mComment.get());
    // Without a transmitter, or when the reception table has no column for one, mTxSignalReceivers
    // stays null, and ApplyChanges tests for that before using it.
    if (transmitter && database.NodeRxSignalTableHasTxNode()) {
        mTransmitter = transmitter;
        for (VNodeRxSignalAd* rx : txSignalReceptions(database, row, *transmitter)) {
            VNodeAd* receiver = database.FindNodeByKey(rx->GetNodeKey());
            SgbAssert(receiver != nullptr, "pNode", kPlacementSheetSource, 120);
            // This list is the starting state against which ApplyTxSignalRxNodes compares the
            // user's selection.
            mTxSignalReceivers0.push_back(receiver);
        }
        mTxSignalReceivers = std::make_unique<VSgbTxMessageSignalRxNodeListDialog>(
            view.GetDocument(), mTxSignalReceivers0, *mView, 34254u);
        // Added last, so the other pages keep their positions whether or not this one exists.
        AddPage(mTxSignalReceivers.get());
    }
    // Registered once the placement page exists, because the handler reads and writes its start
    // bit.
    mSignal->SetByteOrderListener(this);
    if (database.HasExtendedMultiplexing()) {
        // The links are refreshed before the row is asked for its extension. A row without one
        // leaves the placement page's extended multiplexing unset.
        database.LinkMultiplexExtensions();
        if (VMultiplexExtAd* extended = row.GetMultiplexExtAd())
            mPlacement->SetExtendedMultiplexing(&extended->GetMultiplexorAd(), extended->GetValueRangesText());
    }
    mSignal->AttachValidationObserver(this);
}

VSgbMessageSignalSheet::~VSgbMessageSignalSheet() noexcept = default;

// Checks the signal page's current entries on a throwaway copy, so the stored signal stays
// untouched. Code 0 gives an empty result set; any other code is wrapped as the single result.
VValidationResultSet VSgbMessageSignalSheet::ValidateObject()
{
    VSignalAd copy(mView->GetData().GetSignalAd());
    std::string tableName;
    mSignal->WriteToSignal(copy, tableName);
    const int code = CheckSignalType(mView->GetDatabase(), copy, copy.GetValueType());
    return code == 0 ? VValidationResultSet() : VValidationResultSet(VValidationResult(code));
}

void VSgbMessageSignalSheet::OnSignalByteOrderChanged(const std::string& byteOrderText)
{
    // Only the exact text "Motorola" gives 1; every other text counts as 0.
    const int byteOrder = byteOrderText == "Motorola" ? 1 : 0;
    // A repeated notification for the same order must stop here, or the start bit would be
    // converted a second time.
    if (byteOrder == mSignalByteOrder)
        return;
    const VMessageSignalAd& row = mView->GetData();
    const int length = row.GetSignalAd().GetBitsize();
    const int dlc = row.GetMessageAd().GetDlc();
    // the stored position in the old order, moved as a written change of byte order moves it, shown
    // in the new one
    const int stored = StoredStartBit(mPlacement->GetStartBit(), mSignalByteOrder, length, dlc);
    const int shown
        = DisplayedStartBit(StartBitForOtherByteOrder(stored, mSignalByteOrder, length, length), byteOrder, length, dlc);
    // Setting the start bit also marks the placement page modified, so a change made only on the
    // signal page still gets the row written by ApplyChanges.
    mPlacement->SetStartBit(shown);
    mPlacement->SetByteOrder(byteOrder);
    // The new order becomes the base for the next conversion, so switching back starts from the
    // position now shown.
    mSignalByteOrder = byteOrder;
}

VValidationResultSet VSgbMessageSignalSheet::ApplyChanges()
{
    VMessageSignalAd& stored = mView->GetData();
    VSignalAd& storedSignal = stored.GetSignalAd();
    VSgbDatabase& database = mView->GetDatabase();
    const bool anyModified = mPlacement->IsModified() || mSignal->IsModified() || mAttributes->IsModified()
        || mSignalAttributes->IsModified() || mComment->IsModified() || mDescriptions->IsModified() || mReceivers->IsModified()
        || (mTxSignalReceivers && mTxSignalReceivers->IsModified());
    // Commands still pending in the holder keep the apply going even if no page was touched.
    if (!anyModified && !GetDoneCommandsHolder().HasPendingCommands())
        return VValidationResultSet();
    if (const int code = GetDocument().CanModify(); code >= 120)
        return VValidationResultSet(VValidationResult(code));
    VSgbDoneCommands& done = GetDoneCommandsHolder().GetDoneCommands();
    VSgbDeferredUpdates deferred(GetDocument());
    VValidationResultSet result;
    // Receivers go first because ApplyTxSignalRxNodes accepts only nodes that already receive the
    // signal; one added on this page in the same apply then qualifies.
    if (mReceivers->IsModified()) {
        result.Append(mReceivers->ApplyChanges(&done));
        if (result.Type() >= 120)
            return result;
    }
    if (mDescriptions->IsModified()) {
        result.Append(GetDocument().ApplySignalValueDescriptions(
            storedSignal.GetName(), mValueTable, mDescriptions->GetValueDescriptions(), done));
        if (result.Type() >= 120)
            return result;
    }
    // Evaluated after the descriptions were applied, since that call is given mValueTable. A
    // differing table forces the signal to be assigned even when no other page changed.
    const bool linkTable = mDescriptions->IsModified() && mValueTable != database.FindValueTableOfObject(storedSignal);
    if (linkTable || mSignal->IsModified() || mPlacement->IsModified() || mComment->IsModified()
        || mSignalAttributes->IsModified()) {
        // Edits gather in a copy; the stored signal changes only through AssignObject, which
        // records its work in done.
        VSignalAd signalCopy(storedSignal);
        mSignalAttributes->ApplyAttributesTo(signalCopy);
        std::string tableName;
        mSignal->WriteToSignal(signalCopy, tableName);
        // the comment is the signal's: a placed signal has none of its own
        if (CheckText(mComment->GetText(), false) < 120)
            signalCopy.SetComment(mComment->GetText());
        VValueTableAd* current = database.FindValueTableOfObject(storedSignal);
        const VValidationResultSet assigned
            = GetDocument().AssignObject(storedSignal, signalCopy, current, mValueTable, &done);
        result.Append(assigned);
        // The flags clear only on result type 0. A type from 1 to 119 leaves these pages marked
        // modified while the apply carries on.
        mSignal->SetModified(assigned.Type() != 0 ? 1 : 0);
        mComment->SetModified(assigned.Type() != 0 ? 1 : 0);
        mSignalAttributes->SetModified(assigned.Type() != 0 ? 1 : 0);
        if (result.Type() >= 120) {
            // Types from 120 to 243 are returned without a trace: 130 just ends the apply, 250 is
            // traced first.
            if (result.Type() > 243)
                TraceCommandResult(33164, result.Type(), "GetDocument().AssignSignalWithValueTable(...)",
                    kPlacementSheetSource, 300);
            return result;
        }
    }
    VMessageSignalAd copy(stored);
    mAttributes->ApplyAttributesTo(copy);
    // Must be read before WriteToMessageSignal overwrites the role in the copy; the cleanup below
    // needs to know what the row was before.
    const bool wasMultiplexor = copy.IsMultiplexor();
    VMessageSignalAd* multiplexor = nullptr;
    std::string ranges;
    mPlacement->WriteToMessageSignal(copy, multiplexor, ranges);
    const bool extended = database.HasExtendedMultiplexing();
    if (extended)
        database.LinkMultiplexExtensions();
    // An existing extension is never edited in place: it is deleted here and, if a multiplexor is
    // still chosen, created anew below. With none chosen, the row also stops being multiplexed.
    if (VMultiplexExtAd* existing = extended ? stored.GetMultiplexExtAd() : nullptr) {
        if (!multiplexor)
            copy.SetMultiplexed(false);
        const VValidationResultSet removed = GetDocument().DeleteDataAd(*existing, &done);
        SgbAssert(removed.Type() < 120, "res.IsOk()", kPlacementSheetSource, 340);
        result.Append(removed);
    }
    if (!extended && wasMultiplexor && !copy.IsMultiplexor()) {
        // When the row gives up its role as the switch, extension rows naming it as multiplexor
        // would refer to a signal that no longer switches. They are collected first so that
        // deleting them cannot disturb the walk over the database's list.
        std::vector<VMultiplexExtAd*> rows;
        for (VMultiplexExtAd* row : database.GetMultiplexExtList())
            if (&row->GetMultiplexorAd() == &stored)
                rows.push_back(row);
        for (VMultiplexExtAd* row : rows) {
            const VValidationResultSet removed = GetDocument().DeleteDataAd(*row, &done);
            SgbAssert(removed.Type() < 120, "res.IsOk()", kPlacementSheetSource, 352);
            result.Append(removed);
        }
    }
    if (extended && multiplexor) {
        VMultiplexExtAd* created = nullptr;
        const VValidationResultSet made = GetDocument().CreateDataAd(stored, *multiplexor, ranges, created, &done);
        SgbAssert(made.Type() < 120, "res.IsOk()", kPlacementSheetSource, 360);
        result.Append(made);
        // The row itself holds a single value beside the ranges, taken from the first number in
        // the text: "5-7;1;2" gives 5. The ranges must therefore start with a number.
        const std::optional<std::int64_t> first = FirstMultiplexValue(ranges);
        SgbAssert(first.has_value(), "sscanf(ranges, \"%I64i\", &value) == 1", kPlacementSheetSource, 364);
        copy.SetMultiplexed(true);
        copy.SetMultiplexValue(static_cast<int>(*first));
    }
    // The row is assigned this late because the copy only now holds its attributes, placement and
    // multiplexing together.
    if (result.Type() < 120 && (mPlacement->IsModified() || mAttributes->IsModified())) {
        const VValidationResultSet assigned = GetDocument().AssignObject(stored, copy, &done);
        result.Append(assigned);
        const int flag = assigned.Type() != 0 ? 1 : 0;
        mPlacement->SetModified(flag);
        mAttributes->SetModified(flag);
    }
    if (result.Type() < 120)
        mDescriptions->SetModified(0);
    if (mTxSignalReceivers && result.Type() < 120)
        result.Append(ApplyTxSignalRxNodes(done));
    // Extension rows may have been deleted or created above, so the links are rebuilt. The early
    // returns all come before those changes and need no relinking.
    if (extended)
        database.LinkMultiplexExtensions();
    if (result.Type() > 243)
        TraceCommandResult(33165, result.Type(), "valResSet", kPlacementSheetSource, 390);
    return result;
}

// Applies the difference between the initial and chosen receivers. With A and B before and B and C
// chosen, A's entry is deleted, B is left alone and C gets a new entry if it receives the signal.
VValidationResultSet VSgbMessageSignalSheet::ApplyTxSignalRxNodes(VSgbDoneCommands& done)
{
    SgbAssert(mTxSignalReceivers != nullptr, "mDxExt.mpTxMsgSigRxNodeListDlg != 0", kPlacementSheetSource, 400);
    VValidationResultSet result;
    if (!mTxSignalReceivers->IsModified())
        return result;
    VSgbDatabase& database = mView->GetDatabase();
    VMessageSignalAd& row = mView->GetData();
    const std::vector<VNodeAd*> chosen = mTxSignalReceivers->GetNodes();
    // Nodes are matched with IsEqual, not by pointer.
    auto listed = [](const std::vector<VNodeAd*>& nodes, const VNodeAd& node) {
        return std::any_of(nodes.begin(), nodes.end(), [&node](const VNodeAd* n) { return n->IsEqual(node); });
    };
    for (VNodeAd* old : mTxSignalReceivers0) {
        if (listed(chosen, *old))
            continue;
        VNodeRxSignalAd* entry = nullptr;
        // The entries are searched afresh for each removed node, because the previous pass may
        // have deleted one from the database.
        for (VNodeRxSignalAd* rx : txSignalReceptions(database, row, *mTransmitter))
            if (rx->GetNodeKey() == *old->GetDbID())
                entry = rx;
        SgbAssert(entry != nullptr, "nrxIter != subObjList.end()", kPlacementSheetSource, 420);
        result.Append(GetDocument().DeleteDataAd(*entry, *mTransmitter, &done));
    }
    for (VNodeAd* node : chosen) {
        if (listed(mTxSignalReceivers0, *node))
            continue;
        // only a node that receives the signal already gets the entry for the transmitter
        if (!database.FindSubObject(*node, row))
            continue;
        VNodeRxSignalAd* created = nullptr;
        result.Append(GetDocument().CreateDataAd(*mTransmitter, *node, row, created, &done));
    }
    if (result.Type() < 120) {
        mTxSignalReceivers0 = chosen;
        mTxSignalReceivers->SetModified(0);
    }
    return result;
}

int OpenMessageSignalSheet(VSgbViewMessageSignal& view, VSgbDoneCommands* handedIn)
{
    // A node's transmitted signal shows the receivers of that node's sending too.
    auto* sent = dynamic_cast<VSgbViewMessageSignalTx*>(&view);
    // The transmitter is passed separately because the sheet builds a plain VSgbViewMessageSignal
    // of its own, which would no longer reveal the sending node. Any other kind of view passes
    // null and gets no transmitter page.
    VSgbMessageSignalSheet sheet(view, view.GetCaption(), nullptr, 0, handedIn, sent ? sent->GetTxNode() : nullptr);
    return RunObjectSheet(sheet);
}

} // namespace editor
