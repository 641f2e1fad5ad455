#include "editor/sigsheet/message_signal_sheet.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/multiplex_ext_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/commands/command.h"
#include "editor/data/checks.h"
#include "editor/data/database.h"
#include "editor/document/assign_object.h"
#include "editor/document/sgb_document.h"
#include "editor/shell/assertion.h"
#include "editor/sigsheet/multiplex_ranges.h"
#include "editor/sigsheet/packet_layout.h"
#include "editor/viewdata/message_signal_views.h"
#include "editor/viewdata/signal_views.h"

namespace editor {

namespace {

constexpr char kPlacementSheetSource[] = "Dialogs\\SgbMessageSignalSheet";

} // namespace

VSgbMessageSignalSheet::VSgbMessageSignalSheet(VSgbViewMessageSignal& view, const std::string& caption,
    wxWindow* parent, unsigned firstPage, VSgbDoneCommands* doneCommands)
    : VSgbEntitySheet(view.GetDocument(), caption, parent, firstPage, doneCommands)
    , mView(std::make_unique<VSgbViewMessageSignal>(view.GetData(), view.GetDocument(), 20, 30))
    , mSignalView(std::make_unique<VSgbViewSignal>(view.GetData().GetSignalAd(), view.GetDocument(), 30))
{
    VSgbDatabase& database = mView->GetDatabase();
    VMessageSignalAd& row = mView->GetData();
    mValueTable = database.FindValueTableOfObject(row.GetSignalAd());
    mSignalByteOrder = row.GetSignalAd().GetByteOrder();
    mPlacement = std::make_unique<VSgbMessageSignalDialog>(*mView);
    mSignal = std::make_unique<VSgbSignalDialog>(*mView, row.GetSignalAd(), &mValueTable, 0u, true);
    mSignal->SetCaption("Signal");
    mDescriptions = std::make_unique<VSgbValueDescriptionDialog>(*mSignalView, &mValueTable, true);
    mAttributes = std::make_unique<VSgbUserAttributeListDialog>(*mView, true, VSgbAttrCategories {});
    mComment = std::make_unique<VSgbCommentDialog>(*mSignalView, true);
    AddPage(mPlacement.get());
    AddPage(mSignal.get());
    AddPage(mDescriptions.get());
    AddPage(mAttributes.get());
    AddPage(mComment.get());
    mSignal->SetByteOrderListener(this);
    if (database.HasExtendedMultiplexing()) {
        database.LinkMultiplexExtensions();
        if (VMultiplexExtAd* extended = row.GetMultiplexExtAd())
            mPlacement->SetExtendedMultiplexing(&extended->GetMultiplexorAd(), extended->GetValueRangesText());
    }
    mSignal->AttachValidationObserver(this);
}

VSgbMessageSignalSheet::~VSgbMessageSignalSheet() noexcept = default;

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
    const int byteOrder = byteOrderText == "Motorola" ? 1 : 0;
    if (byteOrder == mSignalByteOrder)
        return;
    const VMessageSignalAd& row = mView->GetData();
    const int length = row.GetSignalAd().GetBitsize();
    const int dlc = row.GetMessageAd().GetDlc();
    // the stored position in the old numbering, mirrored within its byte, shown in the new one
    const int stored = StoredStartBit(mPlacement->GetStartBit(), mSignalByteOrder, length, dlc);
    const int shown = DisplayedStartBit(MirrorInByte(stored), byteOrder, length, dlc);
    mPlacement->SetStartBit(shown);
    mPlacement->SetByteOrder(byteOrder);
    mSignalByteOrder = byteOrder;
}

VValidationResultSet VSgbMessageSignalSheet::ApplyChanges()
{
    VMessageSignalAd& stored = mView->GetData();
    VSignalAd& storedSignal = stored.GetSignalAd();
    VSgbDatabase& database = mView->GetDatabase();
    const bool anyModified = mPlacement->IsModified() || mSignal->IsModified() || mAttributes->IsModified()
        || mComment->IsModified() || mDescriptions->IsModified();
    if (!anyModified && !GetDoneCommandsHolder().HasPendingCommands())
        return VValidationResultSet();
    if (const int code = GetDocument().CanModify(); code >= 120)
        return VValidationResultSet(VValidationResult(code));
    VSgbDoneCommands& done = GetDoneCommandsHolder().GetDoneCommands();
    VSgbDeferredUpdates deferred(GetDocument());
    VValidationResultSet result;
    if (mSignal->IsModified() || mPlacement->IsModified() || mComment->IsModified()) {
        VSignalAd signalCopy(storedSignal);
        std::string tableName;
        mSignal->WriteToSignal(signalCopy, tableName);
        // the comment is the signal's: a placed signal has none of its own
        if (CheckText(mComment->GetText(), false) < 120)
            signalCopy.SetComment(mComment->GetText());
        VValueTableAd* current = database.FindValueTableOfObject(storedSignal);
        const VValidationResultSet assigned
            = GetDocument().AssignObject(storedSignal, signalCopy, current, mValueTable, &done);
        result.Append(assigned);
        mSignal->SetModified(assigned.Type() != 0 ? 1 : 0);
        mComment->SetModified(assigned.Type() != 0 ? 1 : 0);
        if (result.Type() >= 120) {
            if (result.Type() > 243)
                TraceCommandResult(33164, result.Type(), "GetDocument().AssignSignalWithValueTable(...)",
                    kPlacementSheetSource, 300);
            return result;
        }
    }
    VMessageSignalAd copy(stored);
    mAttributes->ApplyAttributesTo(copy);
    const bool wasMultiplexor = copy.IsMultiplexor();
    VMessageSignalAd* multiplexor = nullptr;
    std::string ranges;
    mPlacement->WriteToMessageSignal(copy, multiplexor, ranges);
    const bool extended = database.HasExtendedMultiplexing();
    if (extended)
        database.LinkMultiplexExtensions();
    if (VMultiplexExtAd* existing = extended ? stored.GetMultiplexExtAd() : nullptr) {
        if (!multiplexor)
            copy.SetMultiplexed(false);
        const VValidationResultSet removed = GetDocument().DeleteDataAd(*existing, &done);
        SgbAssert(removed.Type() < 120, "res.IsOk()", kPlacementSheetSource, 340);
        result.Append(removed);
    }
    if (!extended && wasMultiplexor && !copy.IsMultiplexor()) {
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
        const std::optional<std::int64_t> first = FirstMultiplexValue(ranges);
        SgbAssert(first.has_value(), "sscanf(ranges, \"%I64i\", &value) == 1", kPlacementSheetSource, 364);
        copy.SetMultiplexed(true);
        copy.SetMultiplexValue(static_cast<int>(*first));
    }
    if (result.Type() < 120 && (mPlacement->IsModified() || mAttributes->IsModified())) {
        const VValidationResultSet assigned = GetDocument().AssignObject(stored, copy, &done);
        result.Append(assigned);
        const int flag = assigned.Type() != 0 ? 1 : 0;
        mPlacement->SetModified(flag);
        mAttributes->SetModified(flag);
    }
    if (result.Type() < 120)
        mDescriptions->SetModified(0);
    if (extended)
        database.LinkMultiplexExtensions();
    if (result.Type() > 243)
        TraceCommandResult(33165, result.Type(), "valResSet", kPlacementSheetSource, 390);
    return result;
}

int OpenMessageSignalSheet(VSgbViewMessageSignal& view, VSgbDoneCommands* handedIn)
{
    VSgbMessageSignalSheet sheet(view, view.GetCaption(), nullptr, 0, handedIn);
    return RunObjectSheet(sheet);
}

} // namespace editor
