/*
 * Runs the message sheet from opening to apply. The constructor copies the message's signal
 * mappings, sending nodes, DLC and priority into members of the sheet and hands these same members
 * to the pages, so an edit on one page is seen by the others while the stored message stays as it
 * was. ApplyChanges then compares this working state with the stored message and issues commands
 * for the differences, first the message itself, then its signal mappings, then its sender
 * relations. The commands go into one VSgbDoneCommands list, and their results are gathered in one
 * result set that decides whether the apply succeeded.
 */
#include "editor/msgsheet/message_sheet.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/commands/command.h"
#include "editor/data/database.h"
#include "editor/data/data_ad_list.h"
#include "editor/document/sgb_document.h"
#include "editor/msgsheet/definition_page.h"
#include "editor/msgsheet/layout_page.h"
#include "editor/msgsheet/message_node_pages.h"
#include "editor/msgsheet/signals_page.h"
#include "editor/sheets/attribute_page.h"
#include "editor/sheets/comment_page.h"
#include "editor/sheets/sheet_rules.h"
#include "editor/strings/res_string.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/node_views.h"

#include "platform/ui/ui.h"

#include <algorithm>
#include <map>
#include <set>

namespace editor {
namespace {

constexpr char kMessageSheetSource[] = "Dialogs\\SgbMessageSheet";

bool sameSignal(const VMessageSignalAd& a, const VMessageSignalAd& b)
{
    // Compares database ids, not addresses: a working copy and its stored mapping are different
    // objects that refer to the same signal.
    return *a.GetSignalAd().GetDbID() == *b.GetSignalAd().GetDbID();
}

} // namespace

VSgbMessageSheet::VSgbMessageSheet(VSgbViewMessage& view, const std::string& caption, wxWindow* parent,
    unsigned firstPage, VSgbDoneCommands* doneCommands, bool modifiable)
    : VSgbEntitySheet(view.GetDocument(), caption, parent, firstPage, doneCommands)
    , mViewMessage(std::make_unique<VSgbViewMessage>(view.GetData(), view.GetDocument(), 30))
    , mModifiable(modifiable)
{
    VMessageAd& message = mViewMessage->GetData();
    VSgbDatabase& database = mViewMessage->GetDatabase();
    mDlc = message.GetDlc();
    mPriority = message.GetPriority();
    // The members the pages work on are filled before the pages are built, as the constructors
    // below receive references and pointers to them.
    database.CollectTxNodesOfMessage(message, mTxNodes);
    LoadSignalLists();

    mDefinition = std::make_unique<VSgbMessageDialog>(*mViewMessage, &mDlc, &mPriority, &mTxNodes, modifiable);
    mSignals = std::make_unique<VSgbMessageSignalListSignalsDialog>(
        *mViewMessage, mMessageSignals, mLayoutSignals, mMultiplexGroups, modifiable);
    mLayout = modifiable
        ? std::make_unique<VSgbMessageLayoutDialog>(*mViewMessage, mMessageSignals, mLayoutSignals, mMultiplexGroups, mDlc)
        : std::make_unique<VSgbMessageLayoutDialog>(
            *mViewMessage, mMessageSignals, mLayoutSignals, mMultiplexGroups, mDlc, false);
    mReceivers = std::make_unique<VSgbRxNodeListDialog>(*mViewMessage, 0);
    mTransmitters = std::make_unique<VSgbTxNodeListDialog>(*mViewMessage, mTxNodes, 33568, modifiable);
    mAttributes = modifiable ? std::make_unique<VSgbUserAttributeListDialog>(*mViewMessage)
                             : std::make_unique<VSgbUserAttributeListDialog>(*mViewMessage, false, VSgbAttrCategories {});
    // The attribute "Prio" and the definition page's priority are one value.
    if (IsPriorityAttributeDefined())
        mAttributes->SetPriorityTarget(&mPriority);
    mComment = std::make_unique<VSgbCommentDialog>(
        *mViewMessage, modifiable && mViewMessage->CheckModifiable(7).Type() == 0);

    mDefinition->SetNeededDlc([this] { return mLayout->GetNeededDlc(); });
    // AdaptDlc changes mDlc through the reference the layout page was given, so the old value is
    // kept to detect a change. Only a real change marks the definition page as modified.
    mSignals->onSignalsPlaced = [this] {
        const int before = mDlc;
        mLayout->AdaptDlc();
        if (mDlc != before) {
            mDefinition->ShowDlc();
            mDefinition->SetModified(1);
        }
    };

    AddPage(mDefinition.get());
    AddPage(mSignals.get());
    // Without the table the page is not shown, but the object exists all the same, so ApplyChanges
    // can query it without a null check.
    if (database.HasNodeTxMsgTable())
        AddPage(mTransmitters.get());
    AddPage(mReceivers.get());
    AddPage(mLayout.get());
    AddPage(mAttributes.get());
    AddPage(mComment.get());
}

VSgbMessageSheet::~VSgbMessageSheet() noexcept
{
    // Gives back the reference LoadSignalLists took on each copy. mLayoutSignals and the multiplex
    // groups point to the same objects without a count of their own, so releasing through them too
    // would release twice.
    for (VMessageSignalAd* copy : mMessageSignals)
        copy->Release();
}

bool VSgbMessageSheet::OnInitDialog()
{
    const bool result = VSgbEntitySheet::OnInitDialog();
    SetMinSize(wxSize(580, 530));
    // Each dimension is raised on its own: 700 x 500 becomes 700 x 530, and a larger sheet keeps
    // its size.
    const wxSize size = GetSize();
    if (size.x < 580 || size.y < 530)
        SetSize(std::max(size.x, 580), std::max(size.y, 530));
    return result;
}

// Fills the working lists with counted copies of the stored mappings. Multiplexed signals are
// sorted into groups by multiplex value, the others, including a plain multiplexor, go to
// mLayoutSignals. With M as multiplexor, A and B at value 0 and C at value 2, the layout list
// holds M and the groups are 0 {A, B} and 2 {C}.
void VSgbMessageSheet::LoadSignalLists()
{
    const VMessageAd& message = mViewMessage->GetData();
    std::map<int, std::vector<VMessageSignalAd*>> byValue;
    VMessageSignalAd* multiplexor = nullptr;
    for (VMessageSignalAd* stored : message.GetMessageSignals()) {
        auto* copy = new VMessageSignalAd(*stored);
        copy->AddRef();
        mMessageSignals.push_back(copy);
        if (copy->IsMultiplexedSignal()) {
            byValue[copy->GetMultiplexValue()].push_back(copy);
        } else {
            mLayoutSignals.push_back(copy);
            if (copy->IsMultiplexor())
                multiplexor = copy;
        }
    }
    // Groups are built after the whole pass because the multiplexor may come later in the list
    // than the signals it switches. It stays null if no such signal was found. The map yields the
    // groups in ascending value.
    for (auto& [value, members] : byValue) {
        VSgbMultiplexGroup group;
        group.multiplexor = multiplexor;
        group.value = value;
        group.members = members;
        mMultiplexGroups.push_back(group);
    }
}

bool VSgbMessageSheet::IsPriorityAttributeDefined() const
{
    return mDefinition->IsPriorityAttributeDefined();
}

// Brings the stored mappings in line with the edited ones, matched by signal. With A at 0 and B at
// 8 stored, and B at 16 and C at 24 edited, A is deleted, B is assigned and C is created.
VValidationResultSet VSgbMessageSheet::ApplySignalMappings(VSgbDoneCommands& done)
{
    VSgbDatabaseDocument& document = GetDocument();
    VMessageAd& message = mViewMessage->GetData();
    VValidationResultSet result;
    // Both lists are copied, since the loop erases from one and the commands below change the
    // message's mappings.
    std::vector<VMessageSignalAd*> stored = message.GetMessageSignals();
    std::vector<VMessageSignalAd*> working = mMessageSignals;
    std::vector<VMessageSignalAd*> removed;
    for (VMessageSignalAd* relation : stored) {
        const auto it = std::find_if(working.begin(), working.end(),
            [relation](const VMessageSignalAd* edited) { return sameSignal(*relation, *edited); });
        if (it == working.end()) {
            removed.push_back(relation);
            continue;
        }
        if ((*it)->GetStartBit() != relation->GetStartBit())
            result.Append(document.AssignObject(*relation, **it, &done));
        // A matched entry is taken out, so what is left in working after the loop has no stored
        // mapping and must be created.
        working.erase(it);
    }
    for (VMessageSignalAd* relation : removed)
        result.Append(document.DeleteDataAd(*relation, &done, true));
    for (VMessageSignalAd* edited : working) {
        VMessageSignalAd* created = nullptr;
        result.Append(document.CreateDataAd(message, edited->GetSignalAd(), false, created, &done));
        // The new mapping may get another start bit than the one edited, which a second command
        // then corrects. created stays null if nothing was made.
        if (created && created->GetStartBit() != edited->GetStartBit())
            result.Append(document.AssignObject(*created, *edited, &done));
    }
    // Moving a signal cannot introduce a duplicate name, so the check runs only when mappings were
    // removed or added.
    if (!removed.empty() || !working.empty())
        message.CheckDuplicateSignalNames(result);
    return result;
}

// Returns an empty result when there is nothing to do, and otherwise the collected results of the
// commands. A type of 120 or more counts as failure.
VValidationResultSet VSgbMessageSheet::ApplyChanges()
{
    if (!mModifiable)
        return VValidationResultSet();
    const bool modified = mDefinition->IsModified() || mSignals->IsModified() || mLayout->IsModified() || mAttributes->IsModified()
        || mComment->IsModified() || mTransmitters->IsModified();
    // Commands already pending in the holder keep the apply going even when no page was edited.
    if (!modified && !GetDoneCommandsHolder().HasPendingCommands())
        return VValidationResultSet();
    if (const int code = GetDocument().CanModify(); code >= 120)
        return VValidationResultSet(VValidationResult(code));
    VSgbDatabaseDocument& document = GetDocument();
    VSgbDatabase& database = document.GetDatabase();
    VSgbDeferredUpdates deferred(document);
    VSgbDoneCommands& done = GetDoneCommandsHolder().GetDoneCommands();

    VMessageAd& stored = mViewMessage->GetData();
    // Page contents are written to a copy first, so the stored message changes only through a
    // command that lands in done.
    VMessageAd copy(stored);
    mAttributes->ApplyAttributesTo(copy);
    mDefinition->WriteToMessage(copy);
    // Set after the attribute and definition pages have written, so that the shared mPriority has
    // the last word.
    if (IsPriorityAttributeDefined())
        copy.SetPriority(mPriority);
    copy.SetComment(mComment->GetText());
    mDefinition->UpdateFullId();
    // Read before the assignment, which may change the transmitter; the comparison further down
    // needs the former one.
    VDataAdRoot* oldTransmitter = stored.GetTransmitterAd(database);

    VValidationResultSet result;
    // Attribute values are compared separately from the message, and without a difference in
    // either no command is issued.
    if (!(copy == stored && SameAttributeValues(stored.GetAttributeList(), copy.GetAttributeList())))
        result.Append(document.AssignObject(stored, copy, &done));
    result.Append(ApplySignalMappings(done));

    // The sender relations follow the Transmitters page.
    bool copysTransmitterDeleted = false;
    VDataAdRoot* transmitter = stored.GetTransmitterAd(database);
    if (database.HasNodeTxMsgTable()) {
        std::vector<VNodeTxMsgAd*> relations;
        database.CollectNodeTxMsgsOfMessage(stored, relations);
        for (VNodeTxMsgAd* relation : relations) {
            VNodeAd& node = relation->GetNodeAd();
            if (std::find(mTxNodes.begin(), mTxNodes.end(), &node) != mTxNodes.end())
                continue;
            // Remembered so that the last step does not add back a transmitter whose relation was
            // just removed on the user's wish.
            if (transmitter == &node)
                copysTransmitterDeleted = true;
            result.Append(document.DeleteDataAd(*relation, &done));
        }
        for (VNodeAd* node : mTxNodes)
            if (!database.FindRelationByIds(*node, stored)) {
                VSgbViewNode nodeView(*node, document, 30);
                result.Append(mViewMessage->AddTransmitterNode(nodeView, &done));
            }
    }
    // Read again because the commands above can have changed it.
    transmitter = stored.GetTransmitterAd(database);
    if (oldTransmitter && oldTransmitter != transmitter) {
        if (VNodeTxMsgAd* relation = database.FindRelationByIds(*oldTransmitter, stored)) {
            const std::string question = VResString(33576, oldTransmitter->GetName()).str();
            // The former transmitter still has a sender relation, and the user decides about it.
            // Only Yes keeps it; the preselected second button deletes it.
            if (platform::ui::messageBox(question, {}, platform::ui::MB_YESNO | platform::ui::MB_ICONWARNING | platform::ui::MB_DEFBUTTON2)
                != platform::ui::IDYES)
                result.Append(document.DeleteDataAd(*relation, &done));
        }
    }
    // Reconciles the transmitter with the relations. A transmitter node without a relation gets
    // one; without a transmitter node the first listed sender is passed on, so N1 for {N1, N2};
    // with no senders either, a transmitter that is not a node is removed.
    if (!copysTransmitterDeleted && database.HasNodeTxMsgTable()) {
        if (auto* node = dynamic_cast<VNodeAd*>(transmitter)) {
            if (!database.FindRelationByIds(*node, stored)) {
                VSgbViewNode nodeView(*node, document, 30);
                result.Append(mViewMessage->AddTransmitterNode(nodeView, &done));
            }
        } else if (!mTxNodes.empty()) {
            VSgbViewNode nodeView(*mTxNodes.front(), document, 30);
            result.Append(mViewMessage->AddTransmitterNode(nodeView, &done));
        } else if (transmitter) {
            result.Append(mViewMessage->RemoveTransmitter(&done));
        }
    }
    // Returning before the flags are cleared leaves the pages modified, so a later apply tries
    // again. A type of 200 is only returned, 250 is traced as well.
    if (result.Type() >= 120) {
        if (result.Type() > 243)
            TraceCommandResult(33164, result.Type(), "valResSet", kMessageSheetSource, 400);
        return result;
    }
    for (VSgbPropertyPage* page : std::initializer_list<VSgbPropertyPage*> {
             mDefinition.get(), mSignals.get(), mLayout.get(), mAttributes.get(), mComment.get() })
        page->SetModified(0);
    return result;
}

int OpenMessageSheet(VSgbViewMessage& view, VSgbDoneCommands* handedIn, bool viewOnly)
{
    const std::string caption = ObjectSheetCaption(33208, view.GetAdName());
    // The view-only form gets no command list, so the caller's stays untouched.
    VSgbMessageSheet sheet(view, caption, nullptr, 0, viewOnly ? nullptr : handedIn, !viewOnly);
    // The caption is built anew from the view on request, so it can follow a changed name. The
    // lambda refers to the caller's view, which outlives this local sheet.
    sheet.SetCaptionSource([&view] { return ObjectSheetCaption(33208, view.GetAdName()); });
    if (viewOnly)
        return sheet.DoModal();
    return RunObjectSheet(sheet);
}

void InstallMessageSheet()
{
    SetMessageSheetOpener([](VSgbViewMessage& view, VSgbDoneCommands* handedIn, bool viewOnly) {
        OpenMessageSheet(view, handedIn, viewOnly);
    });
}

} // namespace editor
