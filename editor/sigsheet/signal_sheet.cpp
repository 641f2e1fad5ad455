/*
 * Lets a signal be edited on a set of pages and writes the edits back to the database as commands.
 * The constructor makes its own view of the signal, copies its member rows and builds the pages,
 * which share the value table, the member list and the packet flag through pointers into the
 * sheet. ApplyChanges gathers the pages' values in a copy of the signal and then runs the steps in
 * order: node relations, messages, value descriptions, the signal itself and last its members
 * through ApplySubsignals. A result type of 120 or more ends that sequence.
 */
#include "editor/sigsheet/signal_sheet.h"

#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/checks.h"
#include "editor/data/database.h"
#include "editor/document/assign_object.h"
#include "editor/document/sgb_document.h"
#include "editor/profile/profile.h"
#include "editor/commands/command.h"
#include "editor/sheets/sheet_rules.h"
#include "editor/sigsheet/message_signal_sheet.h"
#include "editor/shell/assertion.h"
#include "editor/viewdata/message_signal_views.h"
#include "editor/viewdata/signal_views.h"

#include <algorithm>

namespace editor {

namespace {

constexpr char kSignalSheetSource[] = "Dialogs\\SgbSignalSheet";

} // namespace

// Transmitters and receivers are created together or not at all, with the mapped receivers in
// their place, and the packet and layout pages are a pair too. AddPages relies on this and tests
// only one pointer of each pair.
VSgbSignalSheet::VSgbSignalSheet(VSgbViewSignal& view, const std::string& caption, wxWindow* parent,
    unsigned firstPage, VSgbDoneCommands* doneCommands, bool editable)
    : VSgbEntitySheet(view.GetDocument(), caption, parent, firstPage, doneCommands)
    , mViewSignal(std::make_unique<VSgbViewSignal>(view.GetData(), view.GetDocument(), 30))
{
    VSgbDatabase& database = mViewSignal->GetDatabase();
    mValueTable = database.FindValueTableOfObject(mViewSignal->GetData());
    std::vector<VSignalSubsignalAd*> stored;
    for (VSignalSubsignalAd* member : database.CollectMembersOf(mViewSignal->GetData(), stored)) {
        // The pages work on copies, so the stored rows stay as they are until ApplySubsignals.
        // Each copy holds one reference, given back in the destructor.
        auto* copy = new VSignalSubsignalAd(*member);
        copy->AddRef();
        mSubsignals.push_back(copy);
    }
    // The members behind these pointers are declared before the pages in the class and so outlive
    // them; keep that order.
    mDefinition = std::make_unique<VSgbSignalDialog>(*mViewSignal, &mValueTable, &mSubsignals, &mIsPacket, 0u, editable);
    mAttributes = std::make_unique<VSgbUserAttributeListDialog>(*mViewSignal, editable, VSgbAttrCategories {});
    mDescriptions = std::make_unique<VSgbValueDescriptionDialog>(*mViewSignal, &mValueTable, editable);
    mComment = std::make_unique<VSgbCommentDialog>(*mViewSignal, editable);
    // A signal that is itself a member of another signal cannot have its message and node
    // relations edited here.
    const bool relationsModifiable = editable && !database.IsSubsignal(mViewSignal->GetData());
    mMessages = std::make_unique<VSgbSignalMessageListDialog>(
        *mViewSignal, relationsModifiable && mViewSignal->CheckModifiable(-1).Type() == 0);
    if (database.HasNodeTxSigTable() && database.HasNodeRxSigTable()) {
        mTransmitters = std::make_unique<VSgbSignalTxNodeListDialog>(*mViewSignal, 33577u, relationsModifiable);
        mReceivers = std::make_unique<VSgbSignalRxNodeListDialog>(*mViewSignal, 33578u, relationsModifiable);
    } else {
        mMappedReceivers = std::make_unique<VSgbRxNodeListDialog>(*mViewSignal, 0u);
    }
    if (!database.ProviderCanSave()) {
        const bool modifiable = editable && mViewSignal->CheckModifiable(-1).Type() == 0;
        mPackets = std::make_unique<VSgbSignalSignalListDialog>(*mViewSignal, &mSubsignals, &mIsPacket, modifiable);
        mLayout = std::make_unique<VSgbPacketSignalLayoutDialog>(*mViewSignal, &mSubsignals, &mIsPacket, modifiable);
    }
    AddPages();
}

// Runs before the pages are destroyed, and they still hold the address of mSubsignals: clearing
// the list leaves them no released pointers.
VSgbSignalSheet::~VSgbSignalSheet() noexcept
{
    for (VSignalSubsignalAd* member : mSubsignals)
        member->Release();
    mSubsignals.clear();
}

void VSgbSignalSheet::AddPages()
{
    AddPage(mDefinition.get());
    AddPage(mMessages.get());
    if (mTransmitters) {
        AddPage(mTransmitters.get());
        AddPage(mReceivers.get());
    } else {
        AddPage(mMappedReceivers.get());
    }
    if (mPackets) {
        AddPage(mPackets.get());
        AddPage(mLayout.get());
    }
    AddPage(mAttributes.get());
    AddPage(mDescriptions.get());
    AddPage(mComment.get());
    mAttributes->SetInitialValuePublisher(this);
    mAttributes->AttachValidationObserver(this);
    mDefinition->SetInitialValuePublisher(this);
    mDefinition->AttachValidationObserver(this);
    // The initial value counts as being at its default when the signal has no stored value for the
    // start-value attribute. Without that definition in the database the flag stays false.
    mInitialValueAtDefault = false;
    if (VAttrDefAd* definition = FindInitialValueAttrDef()) {
        const VSignalAd& signal = mViewSignal->GetData();
        mInitialValueAtDefault
            = mViewSignal->GetDatabase().FindAttributeValue(*signal.GetDbID(), *definition->GetDbID(), NoKey(), NoKey())
            == nullptr;
        mRawInitialValue = definition->GetNumberValue();
    }
}

VAttrDefAd* VSgbSignalSheet::FindInitialValueAttrDef() const
{
    return mViewSignal->GetDatabase().InitialValueAttrDef();
}

// The raw value is kept even when there is no definition and nobody is notified. The source is
// skipped, so the publisher does not get its own change back.
void VSgbSignalSheet::PublishInitialValue(double raw, IInitialValueObserver* source)
{
    mRawInitialValue = raw;
    if (!FindInitialValueAttrDef())
        return;
    // Loops over a copy, because a callback that detaches its observer would otherwise invalidate
    // the iterator in use.
    const std::set<IInitialValueObserver*> observers = mInitialValueObservers;
    for (IInitialValueObserver* observer : observers)
        if (observer != source)
            observer->OnInitialValueChanged(raw);
}

void VSgbSignalSheet::PublishInitialValue(double raw, IInitialValueObserver* source, bool atDefault)
{
    // Set before the notification, so an observer that asks the sheet already reads the new flag.
    mInitialValueAtDefault = atDefault;
    PublishInitialValue(raw, source);
}

// Checks the value type on a temporary copy that carries the edits, so nothing is stored. The
// definition page is written after the attributes, so its value stands where both write the same
// field.
VValidationResultSet VSgbSignalSheet::ValidateObject()
{
    VSignalAd copy(mViewSignal->GetData());
    mAttributes->ApplyAttributesTo(copy);
    std::string tableName;
    mDefinition->WriteToSignal(copy, tableName);
    const int code = CheckSignalType(mViewSignal->GetDatabase(), copy, copy.GetValueType());
    return code == 0 ? VValidationResultSet() : VValidationResultSet(VValidationResult(code));
}

VValidationResultSet VSgbSignalSheet::ApplyChanges()
{
    VSignalAd& stored = mViewSignal->GetData();
    // A new initial value needs the start-value definition before the copy is made.
    if (mDefinition->IsModified() && mDefinition->GetInitialValue() != stored.GetInitialValue()
        && !mViewSignal->GetDatabase().InitialValueAttrDef() && GetDocument().CanModify() < 120) {
        // A document that cannot be modified skips this block. The definition page is modified in
        // that case, so the CanModify test further down still returns the code.
        VSgbDeferredUpdates deferred(GetDocument());
        const VValidationResultSet made
            = GetDocument().EnsureInitialValueAttrDef(GetDoneCommandsHolder().GetDoneCommands());
        if (made.Type() >= 120)
            return made;
    }
    VSignalAd copy(stored);
    mAttributes->ApplyAttributesTo(copy);
    std::string tableName;
    mDefinition->WriteToSignal(copy, tableName);
    // A text that CheckText rates 120 or higher is not taken over; the copy keeps the comment it
    // has.
    if (CheckText(mComment->GetText(), false) < 120)
        copy.SetComment(mComment->GetText());
    VSgbDatabase& database = mViewSignal->GetDatabase();
    // Read before any step runs, because the assignment below takes both this table and the one
    // now in mValueTable.
    VValueTableAd* current = database.FindValueTableOfObject(stored);
    const bool anyModified = mDefinition->IsModified() || mAttributes->IsModified() || mComment->IsModified()
        || mDescriptions->IsModified() || mMessages->IsModified() || (mPackets && mPackets->IsModified())
        || (mLayout && mLayout->IsModified()) || (mTransmitters && mTransmitters->IsModified())
        || (mReceivers && mReceivers->IsModified());
    // Pending commands keep the apply going even when no page was touched.
    if (!anyModified && !GetDoneCommandsHolder().HasPendingCommands())
        return VValidationResultSet();
    if (const int code = GetDocument().CanModify(); code >= 120)
        return VValidationResultSet(VValidationResult(code));
    VSgbDoneCommands& done = GetDoneCommandsHolder().GetDoneCommands();
    VSgbDeferredUpdates deferred(GetDocument());
    VValidationResultSet result;
    // Common exit of a failed step: it returns the results collected so far and traces only types
    // above 243. A type of 130 therefore stops the apply without a trace.
    auto stop = [&result](const char* call, int line) {
        if (result.Type() > 243)
            TraceCommandResult(33164, result.Type(), call, kSignalSheetSource, line);
        return result;
    };
    if (mTransmitters) {
        result.Append(mTransmitters->ApplyNodes(&done));
        result.Append(mReceivers->ApplyNodes(&done));
        if (result.Type() >= 120)
            return stop("ApplyNodes(doneCommands)", 380);
    }
    result.Append(mMessages->ApplyToSignal(&done));
    if (result.Type() >= 120)
        return stop("ApplyToSignal(valResSet, doneCommands)", 390);
    // A signal given value type 8 while it is a member of other signals gives up those
    // memberships. They are gathered in a vector first, so the deletions do not disturb the loop.
    if (copy.GetValueType() == 8 && database.IsSubsignal(stored)) {
        std::vector<VSignalSubsignalAd*> memberships;
        database.CollectSubsignalRelationsOfMember(stored, memberships);
        for (VSignalSubsignalAd* membership : memberships) {
            result.Append(GetDocument().DeleteDataAd(*membership, &done));
            if (result.Type() >= 120) {
                if (result.Type() > 243)
                    TraceCommandResult(33164, result.Type(), "GetDocument().DeleteSignalSubsignal(...)",
                        kSignalSheetSource, 410);
                return result;
            }
        }
    }
    // A value still at its default is not stored as an explicit one. If the definition's number is
    // 5 and the raw value is 5, the attribute in the copy loses its value; with a raw value of 7
    // it is left alone.
    if (mInitialValueAtDefault) {
        if (VAttrDefAd* definition = FindInitialValueAttrDef()) {
            if (definition->GetNumberValue() == mRawInitialValue)
                for (const VSgbAttribute& attribute : copy.GetAttributeList())
                    if (attribute.GetAttrDefAd() == definition)
                        const_cast<VSgbAttribute&>(attribute).SetAttrValAd(nullptr);
        }
    }
    if (mDescriptions->IsModified()) {
        result.Append(GetDocument().ApplySignalValueDescriptions(
            copy.GetName(), mValueTable, mDescriptions->GetValueDescriptions(), done));
        if (result.Type() >= 120)
            return stop("ApplySignalValueDescriptions(...)", 435);
    }
    result.Append(GetDocument().AssignObject(stored, copy, current, mValueTable, &done));
    if (result.Type() >= 120) {
        if (result.Type() > 243)
            TraceCommandResult(33164, result.Type(),
                "GetDocument().AssignSignalWithValueTable(signal, newSignal, valueTable, mValueTable, doneCommands)",
                kSignalSheetSource, 440);
        return result;
    }
    result.Append(ApplySubsignals(done));
    if (result.Type() < 120) {
        // Cleared only after every step has passed, so after a failure these pages keep their
        // modified state for the next apply.
        mDefinition->SetModified(0);
        mAttributes->SetModified(0);
        mComment->SetModified(0);
        mDescriptions->SetModified(0);
        mMessages->SetModified(0);
        if (mMappedReceivers)
            mMappedReceivers->SetModified(0);
        if (mPackets) {
            mPackets->SetModified(0);
            mLayout->SetModified(0);
        }
    } else if (result.Type() > 243) {
        TraceCommandResult(33164, result.Type(), "ApplySubsignals(doneCommands)", kSignalSheetSource, 460);
    }
    return result;
}

// Brings the stored members in line with the edited list. With A at 0 and B at 8 stored, and A at
// 4 and C at 16 edited, A is moved, B is deleted and C is created. Errors are collected without
// stopping the loops; the caller judges the combined result.
VValidationResultSet VSgbSignalSheet::ApplySubsignals(VSgbDoneCommands& done)
{
    VValidationResultSet result;
    VSgbDatabase& database = mViewSignal->GetDatabase();
    std::vector<VSignalSubsignalAd*> stored;
    database.CollectMembersOf(mViewSignal->GetData(), stored);
    std::vector<VSignalSubsignalAd*> added = mSubsignals;
    for (VSignalSubsignalAd* row : stored) {
        auto match = std::find_if(added.begin(), added.end(), [row](const VSignalSubsignalAd* entry) {
            // Rows pair up by the database ID of their signal, since the edited entries are other
            // objects than the stored rows.
            return *entry->GetSignalAd().GetDbID() == *row->GetSignalAd().GetDbID();
        });
        if (match == added.end()) {
            result.Append(GetDocument().DeleteDataAd(*row, &done));
            continue;
        }
        if ((*match)->GetBitOffset() != row->GetBitOffset())
            result.Append(GetDocument().AssignObject(*row, **match, &done));
        // What is left in the list after this loop has no stored row and must be created.
        added.erase(match);
    }
    for (VSignalSubsignalAd* entry : added) {
        VSignalSubsignalAd* created = nullptr;
        result.Append(GetDocument().CreateDataAd(mViewSignal->GetData(), entry->GetSignalAd(), created, &done));
        if (!created)
            continue;
        // The creation call takes no bit offset, so an offset that differs from the created one is
        // set by a second command.
        if (created->GetBitOffset() != entry->GetBitOffset()) {
            VSignalSubsignalAd moved(*created);
            moved.SetBitOffset(entry->GetBitOffset());
            result.Append(GetDocument().AssignObject(*created, moved, &done));
        }
        // a member's links belong to its packet: its mappings and node links go
        VSignalAd& member = entry->GetSignalAd();
        // Each list is filled completely before its rows are deleted. Members that were already
        // stored do not get here and keep their links.
        std::vector<VMessageSignalAd*> mappings;
        for (VMessageSignalAd* mapping : database.CollectReferencing(member, mappings))
            result.Append(GetDocument().DeleteDataAd(*mapping, &done, true));
        std::vector<VNodeRxSigAd*> receivers;
        for (VNodeRxSigAd* receiver : database.CollectNodeRxSigsReferring(member, receivers))
            result.Append(GetDocument().DeleteDataAd(*receiver, &done));
        std::vector<VNodeTxSigAd*> senders;
        for (VNodeTxSigAd* sender : database.CollectNodeTxSigsReferring(member, senders))
            result.Append(GetDocument().DeleteDataAd(*sender, &done));
    }
    return result;
}

int OpenSignalSheet(VSgbViewSignal& view, VSgbDoneCommands* handedIn)
{
    VSgbSignalSheet sheet(view, ObjectSheetCaption(33207, view.GetAdName()), nullptr, 0, handedIn);
    // Builds the caption again from the view, so that a renamed signal can show its new name. The
    // reference to the view holds because the sheet ends with this function.
    sheet.SetCaptionSource([&view] { return ObjectSheetCaption(33207, view.GetAdName()); });
    return RunObjectSheet(sheet);
}

void InstallSignalSheets()
{
    SetSignalSheetOpener([](VSgbViewSignal& view, VSgbDoneCommands* handedIn, bool viewOnly) {
        if (!viewOnly) {
            OpenSignalSheet(view, handedIn);
            return;
        }
        // For viewing, the sheet is not editable, gets no handed-in commands and runs through
        // DoModal directly.
        VSgbSignalSheet sheet(view, ObjectSheetCaption(33207, view.GetAdName()), nullptr, 0, nullptr, false);
        sheet.DoModal();
    });
    SetMessageSignalSheetOpener(
        [](VSgbViewMessageSignal& view, VSgbDoneCommands* handedIn) { OpenMessageSignalSheet(view, handedIn); });
}

} // namespace editor
