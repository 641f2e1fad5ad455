/*
 * Presents a node's reception of one message signal as an editable list row and carries such
 * receptions into other documents. The row is put together from three sources: fixed texts and
 * checks come from a temporary view of the message signal, attributes first from the reception and
 * then from the signal view in mSignalView, with GetOwnAttributeCount giving the border. Copying
 * rests on FindEndsIn, which looks up the node and the mapping in the target. Message and mapping
 * must reach the target before the reception, which is created from node and mapping.
 */
#include "editor/viewdata/node_rx_signal_views.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/commands/command.h"
#include "editor/commands/create_command.h"
#include "editor/plugins/plugin_interfaces.h"
#include "editor/strings/res_string.h"
#include "editor/viewdata/column_sets.h"
#include "editor/viewdata/message_signal_views.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/node_relation_data.h"
#include "editor/viewdata/node_views.h"
#include "editor/viewdata/signal_views.h"
#include "platform/ui/ui.h"

#include <string>

namespace editor {

namespace {

// The cast is unchecked, so owner must really be a VSgbViewNodeRxSignal; FillListView ensures this
// by passing *this.
int FillNodeRxSignalRows(VSgbExplorerList& list, VSgbViewDataRoot& owner)
{
    return list.FillObjectList(owner.GetDocument(), static_cast<VSgbViewNodeRxSignal&>(owner), nullptr);
}

} // namespace

VSgbViewNodeRxSignal::VSgbViewNodeRxSignal(VNodeRxSignalAd& adapter, VSgbDatabaseDocument& document, int listKind)
    : VSgbViewDataRelation(adapter, document, listKind)
    , mSignalView(std::make_unique<VSgbViewSignal>(adapter.GetMessageSignalAd().GetSignalAd(), document, 30))
{
    mPropertyColumnCount = CountFixedColumns(VSgbViewMessageSignal::FixedColumns(), listKind);
}

// Defaulted here because the header only forward-declares VSgbViewSignal, and std::unique_ptr
// needs the complete type to destroy it.
VSgbViewNodeRxSignal::~VSgbViewNodeRxSignal() = default;

std::string VSgbViewNodeRxSignal::GetCaption() const
{
    return GetMessageAd().GetName() + "::" + GetSignalAd().GetName();
}

std::string VSgbViewNodeRxSignal::GetDescription() const
{
    const std::string separator = ",     ";
    return VResString(33540).str() + ": " + mSignalView->GetAdName() + VResString(33240, mData.GetNodeAd().GetName()).str()
        + separator + VResString(33232).str() + ": " + std::to_string(GetMessageSignalAd().GetStartBit()) + separator
        + VResString(33203).str() + ": " + mSignalView->GetValueTypeName() + separator + VResString(33197).str() + ": "
        + mSignalView->GetLengthText();
}

void VSgbViewNodeRxSignal::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    FillListWith(list, *this, &FillNodeRxSignalRows);
}

void VSgbViewNodeRxSignal::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

void VSgbViewNodeRxSignal::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    BuildListColumns(VSgbColumnSet::NodeRxSignals, GetDocument(), titles);
}

// The attribute columns keep the order of GetAttributeValueTexts, reception first and signal
// second; otherwise values would stand under the wrong titles.
void VSgbViewNodeRxSignal::GetColumnTitles(VSgbColumnTitles& titles, int listKind)
{
    AppendFixedColumns(VSgbViewMessageSignal::FixedColumns(), listKind, titles, {});
    AddPlugInColumns(GetDocument(), titles, {}, mData.GetObjectType());
    AddAttrDefColumns(GetDatabase(), mData.GetObjectType(), titles, titles.size(), {}, listKind);
    AddAttrDefColumns(GetDatabase(), 10, titles, titles.size(), {}, listKind);
}

// Counts by building the reception's texts. The qualified call is needed: the override in this
// class would add the signal's texts and move the border at which the attribute methods split.
unsigned VSgbViewNodeRxSignal::GetOwnAttributeCount()
{
    VSgbTextList own;
    VSgbViewDataRoot::GetAttributeValueTexts(own, 30);
    return static_cast<unsigned>(own.size());
}

void VSgbViewNodeRxSignal::GetAttributeValueTexts(VSgbTextList& texts, int listKind)
{
    VSgbViewDataRoot::GetAttributeValueTexts(texts, listKind);
    mSignalView->GetAttributeValueTexts(texts, listKind);
}

// With three own attributes, index 2 is answered by the reception and index 4 becomes index 1 of
// the signal.
std::string VSgbViewNodeRxSignal::GetAttributeValueText(unsigned attrIndex)
{
    const unsigned own = GetOwnAttributeCount();
    return attrIndex < own ? VSgbViewDataRoot::GetAttributeValueText(attrIndex)
                           : mSignalView->GetAttributeValueText(attrIndex - own);
}

// The keys passed in go with an own attribute only. For a signal attribute the index is shifted
// and the signal's own keys replace them; its three key pointers are dereferenced and must not be
// null.
VValidationResultSet VSgbViewNodeRxSignal::SetAttributeValueText(const VSgbKey& objectId, unsigned attrIndex,
    const std::string& text, const VSgbKey& optId1, const VSgbKey& optId2, VSgbDoneCommands* doneCommands)
{
    const unsigned own = GetOwnAttributeCount();
    if (attrIndex < own)
        return VSgbViewDataRoot::SetAttributeValueText(objectId, attrIndex, text, optId1, optId2, doneCommands);
    VSignalAd& signal = GetSignalAd();
    return mSignalView->SetAttributeValueText(
        *signal.GetDbID(), attrIndex - own, text, *signal.GetOptID1(), *signal.GetOptID2(), doneCommands);
}

// Signal attributes are reported as not editable in this row. The count is tested first, so the
// base class is not asked about an index beyond the reception's own.
bool VSgbViewNodeRxSignal::CanEditAttribute(unsigned attrIndex)
{
    return attrIndex < GetOwnAttributeCount() && VSgbViewDataRoot::CanEditAttribute(attrIndex);
}

bool VSgbViewNodeRxSignal::GetAttributeEnumTexts(unsigned attrIndex, VSgbTextList& list)
{
    const unsigned own = GetOwnAttributeCount();
    return attrIndex < own ? VSgbViewDataRoot::GetAttributeEnumTexts(attrIndex, list)
                           : mSignalView->GetAttributeEnumTexts(attrIndex - own, list);
}

VValidationResultSet VSgbViewNodeRxSignal::Delete(VSgbDoneCommands* doneCommands)
{
    SgbAssert(CanDelete(), "CanDelete() == true", "viewData\\SgbViewdata", 4100);
    // The plug-ins hear of it before anything is deleted; their answer does not stop it.
    PlugInTookOverNodeLink(kEventRemoveRxSignal, GetDocument(), mData.GetNodeAd(), &GetMessageSignalAd(), &mData);
    // Both deletions below go into one list. The parameter is a copy of the caller's pointer, so a
    // caller that passed null does not receive the list made here.
    if (!doneCommands) {
        doneCommands = new VSgbDoneCommands(TheCommandManager());
        doneCommands->RegisterWithManager();
    }
    VSgbDatabase& database = GetDatabase();
    // The ends stay counted by this view's adapter while the reception goes.
    VNodeAd& node = mData.GetNodeAd();
    VSignalAd& signal = GetSignalAd();
    VValidationResultSet result;
    // A reception naming a transmitting node is not deleted directly. The one found by
    // FindBaseNodeRxSignal goes instead; it must exist and must itself name no transmitting node.
    if (mData.HasTxNode()) {
        VNodeRxSignalAd* plain = database.FindBaseNodeRxSignal(mData);
        SgbAssert(plain != nullptr, "pNodeRxSignal", "viewData\\SgbViewdata", 4110);
        SgbAssert(!plain->HasTxNode(), "!pNodeRxSignal->HasTxNode()", "viewData\\SgbViewdata", 4111);
        result.Append(GetDocument().DeleteDataAd(*plain, doneCommands));
    } else {
        result.Append(GetDocument().DeleteDataAd(mData, doneCommands));
    }
    // Asked only when the node also has a direct link to the signal. MB_DEFBUTTON2 preselects No,
    // and any answer but IDYES leaves that link in place.
    if (VNodeRxSigAd* unmapped = database.FindNodeRxSig(node, signal)) {
        const int answer = platform::ui::messageBox(VResString(33726, signal.GetName()).str(), {},
            platform::ui::MB_YESNO | platform::ui::MB_ICONWARNING | platform::ui::MB_DEFBUTTON2);
        if (answer == platform::ui::IDYES)
            result.Append(GetDocument().DeleteDataAd(*unmapped, doneCommands));
    }
    TraceViewResult(33165, result, "valResSet", 4120);
    return result;
}

// Edits the mapping inside its message, while EditMember edits the signal itself.
void VSgbViewNodeRxSignal::EditMappedSignal()
{
    VSgbViewMessageSignal mapped(GetMessageSignalAd(), GetDocument(), 14, 30);
    if (mapped.CanEdit())
        mapped.EditProperties();
}

void VSgbViewNodeRxSignal::EditMember()
{
    VSgbViewSignal signal(GetSignalAd(), GetDocument(), 30);
    if (signal.CanEdit())
        signal.EditProperties();
}

int VSgbViewNodeRxSignal::GetIconIndex(bool selected) const
{
    const int image = GetSignalAd().IsPacketSignal() ? 66 : 22;
    return selected ? image + 1 : image;
}

VValidationResultSet VSgbViewNodeRxSignal::CheckModifiable(int column)
{
    return VSgbViewMessageSignal(GetMessageSignalAd(), GetDocument(), 14, 30).CheckModifiable(column);
}

void VSgbViewNodeRxSignal::GetPropertyTexts(VSgbTextList& texts, int listKind)
{
    VSgbViewMessageSignal(GetMessageSignalAd(), GetDocument(), 14, 30).GetPropertyTexts(texts, listKind);
}

// The node is looked up independently of the mapping, which needs both message and signal, so
// callers have to test both results.
void VSgbViewNodeRxSignal::FindEndsIn(VSgbDatabaseDocument& target, bool messageByName, const VSgbTakeOverState* state,
    VNodeAd*& node, VMessageSignalAd*& mapping) const
{
    VSgbDatabase& database = target.GetDatabase();
    node = database.FindNode(mData.GetNodeAd().GetName());
    mapping = nullptr;
    // Matching by name serves FindInDatabase and CreateInDatabase; the link checks and the
    // take-over use the message view's matching.
    VMessageAd* message = messageByName
        ? database.FindMessage(GetMessageAd().GetName())
        : VSgbViewMessage(GetMessageAd(), GetDocument(), 30).FindCounterpartMessage(target);
    VSignalAd* signal = FindTakenOverSignal(target, GetSignalAd(), state);
    if (message && signal)
        mapping = database.FindItem(*message->GetDbID(), *signal->GetDbID());
}

// The order matters: the reception needs the mapping, and the mapping needs the message. The last
// call passes true so that it does not copy message and mapping again.
VValidationResultSet VSgbViewNodeRxSignal::CopyHierarchyToDocument(
    VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state)
{
    VSgbViewMessageSignal mapped(GetMessageSignalAd(), GetDocument(), 14, 30);
    VSgbViewNode node(mData.GetNodeAd(), GetDocument(), 30);
    VSgbViewMessage message(GetMessageAd(), GetDocument(), 30);
    VValidationResultSet result = message.CopyToDocument(target, command, state);
    result.Append(mapped.CopyHierarchyToDocument(target, command, state));
    result.Append(CopyLinkTo(target, node, command, state, true));
    return result;
}

bool VSgbViewNodeRxSignal::CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewNode& /*parent*/, VDataAdRoot*& existing)
{
    return IsLinkMissingIn(target, nullptr, existing);
}

// True covers two cases: a missing end, and two found ends without a reception between them.
// existing is set only when the answer is false.
bool VSgbViewNodeRxSignal::IsLinkMissingIn(
    VSgbDatabaseDocument& target, const VSgbTakeOverState* state, VDataAdRoot*& existing) const
{
    existing = nullptr;
    VNodeAd* node = nullptr;
    VMessageSignalAd* mapping = nullptr;
    FindEndsIn(target, false, state, node, mapping);
    if (!node || !mapping)
        return true;
    existing = target.GetDatabase().FindSubObject(*node, *mapping);
    return existing == nullptr;
}

// Turns the call round, so that other's overload is chosen by this view's concrete type.
bool VSgbViewNodeRxSignal::CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewDataRoot& other, VDataAdRoot*& existing)
{
    return other.CanCopyLinkTo(target, *this, existing);
}

VValidationResultSet VSgbViewNodeRxSignal::CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewNode& /*parent*/,
    VSgbComposedCommand& command, VSgbTakeOverState& state, bool alreadyCopied)
{
    VValidationResultSet result;
    // handled holds the addresses of source adapters. A reception reached twice in one run gives
    // an empty result the second time, even if the first pass created nothing.
    if (state.handled.count(&mData))
        return result;
    if (!alreadyCopied) {
        VSgbViewMessage message(GetMessageAd(), GetDocument(), 30);
        result.Append(message.CopyToDocument(target, command, state));
        VSgbViewMessageSignal mapped(GetMessageSignalAd(), GetDocument(), 14, 30);
        result.Append(mapped.CopyLinkTo(target, message, command, state, false));
    }
    VDataAdRoot* existing = nullptr;
    VDataAdRoot* counterpart = nullptr;
    bool created = false;
    if (IsLinkMissingIn(target, &state, existing)) {
        VNodeAd* node = nullptr;
        VMessageSignalAd* mapping = nullptr;
        // IsLinkMissingIn keeps the ends to itself and also answers true when one is absent, so
        // they are looked up again and tested.
        FindEndsIn(target, false, &state, node, mapping);
        if (node && mapping) {
            auto* create = new VSgbCreateNodeRxSignalCommand(target, *node, *mapping);
            // Run at once, because the new object is needed below to receive the attribute values.
            result.Append(create->Do(false));
            command.AddCommand(*create);
            counterpart = create->GetNewObject();
            created = counterpart != nullptr;
        }
    } else if (existing) {
        counterpart = existing;
        AskOverwrite(mData.GetNodeAd().GetName() + " - " + GetMessageAd().GetName() + " - " + GetSignalAd().GetName(),
            state.mode);
    }
    // A reception just created gets the attributes whatever the mode, an existing one only with
    // mode 0 or 2. A result set whose type reaches 120 blocks both, and that set also holds what
    // copying the message and mapping returned.
    if (counterpart && (created || state.mode == 0 || state.mode == 2) && result.Type() < 120)
        TakeOverAttributes(target, *counterpart, *this, command, state, result);
    state.handled.insert(&mData);
    return result;
}

VValidationResultSet VSgbViewNodeRxSignal::CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewDataRoot& other,
    VSgbComposedCommand& command, VSgbTakeOverState& state, bool alreadyCopied)
{
    return other.CopyLinkTo(target, *this, command, state, alreadyCopied);
}

bool VSgbViewNodeRxSignal::FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found)
{
    found = nullptr;
    VNodeAd* node = nullptr;
    VMessageSignalAd* mapping = nullptr;
    FindEndsIn(target, true, nullptr, node, mapping);
    if (node && mapping)
        found = target.GetDatabase().FindSubObject(*node, *mapping);
    return found != nullptr;
}

// Does not test for an existing reception; FindInDatabase answers that. With an end missing,
// command stays untouched; otherwise it receives the creating command even when created comes back
// null.
VValidationResultSet VSgbViewNodeRxSignal::CreateInDatabase(
    VSgbDatabaseDocument& target, VSgbComposedCommand& command, VDataAdRoot*& created)
{
    created = nullptr;
    VNodeAd* node = nullptr;
    VMessageSignalAd* mapping = nullptr;
    FindEndsIn(target, true, nullptr, node, mapping);
    if (!node || !mapping)
        return VValidationResultSet(VValidationResult(VValidationResult::RuntimeError_Unspecified));
    auto* create = new VSgbCreateNodeRxSignalCommand(target, *node, *mapping);
    VValidationResultSet result = create->Do(false);
    command.AddCommand(*create);
    created = create->GetNewObject();
    return result;
}

VSgbViewNodeRxSignalWithTxNode::VSgbViewNodeRxSignalWithTxNode(VNodeRxSignalAd& adapter, VSgbDatabaseDocument& document)
    : VSgbViewNodeRxSignal(adapter, document, 30)
{
}

std::string VSgbViewNodeRxSignalWithTxNode::GetCaption() const
{
    return VSgbViewNodeRxSignal::GetCaption() + " [RxNode: " + mData.GetNodeAd().GetName() + "]";
}

// The requested list kind is ignored; the view is made with 30.
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VNodeRxSignalAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbViewNodeRxSignal>(adapter, document, 30);
}

// Only for receptions with a transmitting node, since the class made here refuses deleting and
// editing.
VSgbViewPtr CreateViewNodeRxSignalWithTxNode(VSgbDatabaseDocument& document, VNodeRxSignalAd& adapter)
{
    SgbAssert(adapter.HasTxNode(), "dataAd.HasTxNode()", "viewData\\SgbViewFactory", 200);
    return std::make_unique<VSgbViewNodeRxSignalWithTxNode>(adapter, document);
}

} // namespace editor
