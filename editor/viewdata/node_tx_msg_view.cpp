/*
 * Presents a node's link to a message it transmits as one row, as parent of that message's signal
 * rows, and as something to take over into another document. Most message questions go to a
 * short-lived VSgbViewMessage built over the link's message for a single call, while transmission,
 * cycle time and attribute values come from the link itself. Two-view operations are answered by
 * overloads chosen by the other view's type. A take-over copies the message first and then the
 * link, because the link can be created only between a node and a message that the target already
 * holds.
 */
#include "editor/viewdata/node_tx_msg_view.h"

#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/commands/command.h"
#include "editor/commands/create_command.h"
#include "editor/data/attribute_ad.h"
#include "editor/globals/code_texts.h"
#include "editor/plugins/plugin_interfaces.h"
#include "editor/shell/settings.h"
#include "editor/strings/res_string.h"
#include "editor/viewdata/column_sets.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/node_sig_views.h"
#include "editor/viewdata/node_views.h"
#include "editor/viewdata/signal_views.h"
#include "editor/viewdata/node_relation_data.h"
#include "platform/ui/ui.h"

#include <vector>

namespace editor {

VSgbViewNodeTxMsg::VSgbViewNodeTxMsg(VNodeTxMsgAd& adapter, VSgbDatabaseDocument& document, int listKind)
    : VSgbViewDataRelation(adapter, document, listKind)
{
    // The message view decides how many columns are fixed for this list kind, so the row's count
    // follows the message's own layout.
    mPropertyColumnCount = VSgbViewMessage(adapter.GetMessageAd(), document, listKind).GetPropertyColumnCount();
}

std::string VSgbViewNodeTxMsg::GetName() const
{
    return VSgbViewMessage(GetMessageAd(), GetDocument(), 30).GetName();
}

std::string VSgbViewNodeTxMsg::GetDescription() const
{
    return VResString(33668).str() + ": " + GetMessageAd().GetName() + VResString(33240, GetNodeAd().GetName()).str();
}

void VSgbViewNodeTxMsg::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    // The cast back to VSgbViewNodeTxMsg is valid because the owner handed to the callback is the
    // *this passed alongside it.
    FillListWith(list, *this, [](VSgbExplorerList& rows, VSgbViewDataRoot& owner) {
        return rows.FillObjectList(owner.GetDocument(), static_cast<VSgbViewNodeTxMsg&>(owner), nullptr);
    });
}

void VSgbViewNodeTxMsg::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

void VSgbViewNodeTxMsg::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    // The rows are the message's signals as the node sends them.
    BuildListColumns(VSgbColumnSet::NodeTxSignals, GetDocument(), titles);
}

// Uses the same column set as GetAllColumnTitles, so stored widths belong to the signal columns
// shown below this link, not to the link's own row.
void VSgbViewNodeTxMsg::StoreColumnWidths(const std::vector<int>& widths)
{
    StoreListColumnWidths(VSgbColumnSet::NodeTxSignals, GetDocument(), widths);
}

// Builds the row's columns in three blocks: the message's fixed columns, plug-in columns, then
// attribute columns. The defaults list grows in step with the fixed titles and carries their
// widths.
void VSgbViewNodeTxMsg::GetColumnTitles(VSgbColumnTitles& titles, int listKind)
{
    VSgbColumnTitles messageColumns;
    VSgbViewMessage::GetMessageColumns(GetDocument(), messageColumns, listKind);
    // Must use the same list kind as the column request above, since this count indexes that list
    // without a bounds check.
    const int fixed = VSgbViewMessage(GetMessageAd(), GetDocument(), listKind).GetPropertyColumnCount();
    std::vector<int> defaults;
    for (int i = 0; i < fixed; ++i) {
        titles.push_back(messageColumns[static_cast<std::size_t>(i)]);
        defaults.push_back(messageColumns[static_cast<std::size_t>(i)].width);
    }
    AddPlugInColumns(GetDocument(), titles, defaults, 35);
    // The size is read after the plug-in columns are in, so it counts both earlier blocks.
    AddAttrDefColumns(GetDatabase(), 35, titles, titles.size(), defaults, listKind);
}

// Deletes the link and, if the user agrees, the node's own links to signals mapped in that
// message. With node signals A, B and C and a message mapping A and C, the question covers A and
// C, and B stays.
VValidationResultSet VSgbViewNodeTxMsg::Delete(VSgbDoneCommands* doneCommands)
{
    SgbAssert(CanDelete(), "CanDelete() == true", "viewData\\SgbViewdata", 3000);
    // The plug-ins hear of it before anything is deleted; their answer does not matter.
    PlugInTookOverNodeLink(kEventRemoveTxMsg, GetDocument(), GetNodeAd(), &GetMessageAd(), &mData);
    // Without a caller's command list, a new one is registered with the manager, and both the link
    // and the signal links are deleted through it.
    if (!doneCommands) {
        doneCommands = new VSgbDoneCommands(TheCommandManager());
        doneCommands->RegisterWithManager();
    }
    VSgbDatabase& database = GetDatabase();
    VNodeAd& node = GetNodeAd();
    VMessageAd& message = GetMessageAd();
    // Gathered before anything is deleted, so the relation list is not changed while it is being
    // walked.
    std::vector<VNodeTxSigAd*> carried;
    for (VNodeTxSigAd* relation : database.GetNodeTxSigList()) {
        if (!(*relation->GetDbID() == *node.GetDbID()))
            continue;
        // Signals are matched by database id, not by name. The break keeps a relation from being
        // gathered twice when the message maps its signal more than once.
        for (VMessageSignalAd* mapped : message.GetMessageSignals())
            if (*mapped->GetSignalAd().GetDbID() == *relation->GetOptID1()) {
                carried.push_back(relation);
                break;
            }
    }
    VValidationResultSet result = GetDocument().DeleteDataAd(mData, doneCommands);
    if (!carried.empty()) {
        // Asked once for the whole group, with No as the default button; any answer but Yes keeps
        // the signal links.
        const int answer = platform::ui::messageBox(VResString(34106, node.GetName()).str(), {},
            platform::ui::MB_YESNO | platform::ui::MB_ICONWARNING | platform::ui::MB_DEFBUTTON2);
        if (answer == platform::ui::IDYES)
            for (VNodeTxSigAd* relation : carried)
                result.Append(GetDocument().DeleteDataAd(*relation, doneCommands));
    }
    TraceViewResult(33165, result, "valResSet", 3010);
    return result;
}

void VSgbViewNodeTxMsg::EditMember()
{
    VSgbViewMessage message(GetMessageAd(), GetDocument(), mListKind);
    if (message.CanEdit())
        message.EditProperties();
}

int VSgbViewNodeTxMsg::GetIconIndex(bool /*selected*/) const
{
    return IsCanFdMessageType(GetMessageAd().GetIdFormat()) ? 70 : 10;
}

// A message signal dragged here is treated as if it were dragged over the message itself; Drop
// then inserts it through the message view.
int VSgbViewNodeTxMsg::GetDropEffect(unsigned keyState, VSgbViewMessageSignal& dragged)
{
    return VSgbViewMessage(GetMessageAd(), GetDocument(), 30).GetDropEffect(keyState, dragged);
}

VValidationResultSet VSgbViewNodeTxMsg::Drop(VSgbViewMessageSignal& dropped, VSgbDoneCommands* doneCommands)
{
    return VSgbViewMessage(GetMessageAd(), GetDocument(), 30).InsertLink(dropped, doneCommands);
}

int VSgbViewNodeTxMsg::GetDropEffect(unsigned /*keyState*/, VSgbViewNodeTxSig& dragged)
{
    return CanInsertLink(dragged) ? DropLink : DropNone;
}

VValidationResultSet VSgbViewNodeTxMsg::Drop(VSgbViewNodeTxSig& dropped, VSgbDoneCommands* doneCommands)
{
    return InsertLink(dropped, doneCommands);
}

// Both views must share one document, because InsertLink looks up the dragged signal's node in
// this view's database.
bool VSgbViewNodeTxMsg::CanInsertLink(VSgbViewNodeTxSig& linked)
{
    return &linked.GetDocument() == &GetDocument();
}

// Maps the dragged signal into this message, provided the signal's node is already linked to the
// message. The node tested is that of the dragged signal, not of this row: a signal from node B
// dropped on node A's row needs a link between B and the message, else a warning appears and
// nothing is inserted.
VValidationResultSet VSgbViewNodeTxMsg::InsertLink(VSgbViewNodeTxSig& linked, VSgbDoneCommands* doneCommands)
{
    VMessageAd& message = GetMessageAd();
    if (!GetDatabase().FindRelationByIds(linked.GetNodeAd(), message)) {
        platform::ui::messageBox(VResString(34093).Arg(message.GetName()).Arg(linked.GetNodeAd().GetName()).str(), {},
            platform::ui::MB_OK | platform::ui::MB_ICONWARNING);
        return VValidationResultSet(VValidationResult(3));
    }
    VSgbViewMessage messageView(message, GetDocument(), 30);
    VSgbViewSignal signal(linked.GetSignalAd(), linked.GetDocument(), 30);
    return messageView.InsertLink(signal, doneCommands);
}

// The message goes first so that the link finds its counterpart. Passing true tells CopyLinkTo not
// to copy it again. The node is not copied here, so a target without a node of that name gets the
// message but no link.
VValidationResultSet VSgbViewNodeTxMsg::CopyHierarchyToDocument(
    VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state)
{
    VSgbViewMessage message(GetMessageAd(), GetDocument(), 30);
    VSgbViewNode node(GetNodeAd(), GetDocument(), 30);
    VValidationResultSet result = message.CopyHierarchyToDocument(target, command, state);
    result.Append(CopyLinkTo(target, node, command, state, true));
    return result;
}

// True means that no such link exists yet, not that one can be created: it is also returned when
// the target lacks the node or message, so callers must check both ends. False with a null
// existing means the target has no table for these links; false with a set one means the link is
// already there.
bool VSgbViewNodeTxMsg::CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewNode& parent, VDataAdRoot*& existing)
{
    existing = nullptr;
    VSgbDatabase& database = target.GetDatabase();
    if (!database.HasNodeTxMsgTable())
        return false;
    VNodeAd* node = database.FindNode(parent.GetAdName());
    VMessageAd* message = VSgbViewMessage(GetMessageAd(), GetDocument(), 30).FindCounterpartMessage(target);
    if (!message || !node)
        return true;
    existing = database.FindRelationByIds(*node, *message);
    return existing == nullptr;
}

bool VSgbViewNodeTxMsg::CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewDataRoot& other, VDataAdRoot*& existing)
{
    return other.CanCopyLinkTo(target, *this, existing);
}

VValidationResultSet VSgbViewNodeTxMsg::CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewNode& parent,
    VSgbComposedCommand& command, VSgbTakeOverState& state, bool alreadyCopied)
{
    VValidationResultSet result;
    VSgbDatabase& database = target.GetDatabase();
    // Handled links are remembered by the address of the source link, in state shared across the
    // run.
    if (!database.HasNodeTxMsgTable() || state.handled.count(&mData))
        return result;
    VSgbViewMessage message(GetMessageAd(), GetDocument(), 30);
    if (!alreadyCopied)
        result.Append(message.CopyToDocument(target, command, state));
    VDataAdRoot* existing = nullptr;
    VDataAdRoot* counterpart = nullptr;
    bool created = false;
    // Must come after the message copy, which may have just supplied the counterpart looked up
    // here.
    if (CanCopyLinkTo(target, parent, existing)) {
        VNodeAd* node = database.FindNode(parent.GetAdName());
        VMessageAd* copy = message.FindCounterpartMessage(target);
        if (node && copy) {
            auto* create = new VSgbCreateNodeTxMsgCommand(target, *node, *copy);
            // The command runs before it is added to the composed one, because the new link is
            // needed below for its attributes.
            result.Append(create->Do(false));
            command.AddCommand(*create);
            counterpart = create->GetNewObject();
            created = counterpart != nullptr;
        }
    } else if (existing) {
        counterpart = existing;
        AskOverwrite(parent.GetAdName() + " - " + GetAdName(), state.mode);
    }
    // A new link takes the attribute values in any mode, an existing one only in mode 0 or 2; with
    // mode 1 an existing link stays as it is. A result type of 120 or more, including one from the
    // message copy, stops this step.
    if (counterpart && (created || state.mode == 0 || state.mode == 2) && result.Type() < 120)
        TakeOverAttributes(target, *counterpart, *this, command, state, result);
    state.handled.insert(&mData);
    return result;
}

VValidationResultSet VSgbViewNodeTxMsg::CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewDataRoot& other,
    VSgbComposedCommand& command, VSgbTakeOverState& state, bool alreadyCopied)
{
    return other.CopyLinkTo(target, *this, command, state, alreadyCopied);
}

// Matches both ends by name and leaves found null if the node, the message or the link is missing.
bool VSgbViewNodeTxMsg::FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found)
{
    found = nullptr;
    VSgbDatabase& database = target.GetDatabase();
    VNodeAd* node = database.FindNode(GetNodeAd().GetName());
    VMessageAd* message = database.FindMessage(GetMessageAd().GetName());
    if (node && message)
        found = database.FindRelationByIds(*node, *message);
    return found != nullptr;
}

// Copies neither end: if the target lacks the node or the message, it returns an error, with
// created null and no command added.
VValidationResultSet VSgbViewNodeTxMsg::CreateInDatabase(
    VSgbDatabaseDocument& target, VSgbComposedCommand& command, VDataAdRoot*& created)
{
    created = nullptr;
    VSgbDatabase& database = target.GetDatabase();
    VNodeAd* node = database.FindNode(GetNodeAd().GetName());
    VMessageAd* message = database.FindMessage(GetMessageAd().GetName());
    if (!node || !message)
        return VValidationResultSet(VValidationResult(VValidationResult::RuntimeError_Unspecified));
    auto* create = new VSgbCreateNodeTxMsgCommand(target, *node, *message);
    VValidationResultSet result = create->Do(false);
    command.AddCommand(*create);
    created = create->GetNewObject();
    return result;
}

VValidationResultSet VSgbViewNodeTxMsg::CheckModifiable(int column)
{
    if (column == 0)
        return VValidationResultSet(VValidationResult(205));
    // Column numbers can be passed on unchanged because the row starts with the message's columns
    // in the same order.
    return VSgbViewMessage(GetMessageAd(), GetDocument(), mListKind).CheckModifiable(column);
}

// Text order must match the message columns used by GetColumnTitles. Higher list kinds add to the
// lower ones: kind 5 gives 2 texts, 10 gives 4, 20 gives 7 and 30 gives 8.
void VSgbViewNodeTxMsg::GetPropertyTexts(VSgbTextList& texts, int listKind)
{
    VSgbViewMessage message(GetMessageAd(), GetDocument(), listKind);
    texts.push_back(GetMessageAd().GetName());
    texts.push_back(FormatIdValue(static_cast<std::uint32_t>(GetMessageAd().GetCanId()), GetNumberFormat()));
    if (listKind > 9) {
        texts.push_back(message.GetIdFormatText());
        texts.push_back(message.GetDlcText());
    }
    if (listKind > 19) {
        // These two are read from the link, whereas the texts around them come from the message.
        texts.push_back(mData.GetKeptTransmissionText());
        texts.push_back(mData.GetCycleTimeText());
        texts.push_back(message.GetTransmitterText());
    }
    if (listKind > 29)
        texts.push_back(GetMessageAd().GetComment());
}

// The view is built with list kind 30 whatever kind the caller asks for.
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VNodeTxMsgAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbViewNodeTxMsg>(adapter, document, 30);
}

} // namespace editor
