/*
 * Shows a node as a row and as the owner of a signal list, edits its address, links it to messages
 * and message signals, and copies it with its links into another document. Calls that get an
 * untyped view turn round and call that view with the node as argument, so that both concrete
 * types choose the overload. Edits go through the document, while a copy passes one composed
 * command and one state object down through the views. Copies look the node up in the target by
 * name, so it has to be there before its links.
 */
#include "editor/viewdata/internal/link_copy.h"
#include "editor/viewdata/node_views.h"

#include "editor/viewdata/internal/number_entry.h"

#include "editor/data/checks.h"
#include "editor/shell/settings.h"
#include "editor/strings/res_string.h"
#include "editor/viewdata/column_sets.h"
#include "editor/viewdata/message_signal_views.h"
#include "editor/viewdata/message_views.h"
#include "editor/adapters/group_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/commands/command.h"
#include "editor/commands/create_command.h"
#include "editor/viewdata/control_unit_views.h"
#include "editor/viewdata/group_views.h"
#include "editor/viewdata/network_views.h"
#include "editor/viewdata/node_rx_signal_views.h"
#include "editor/viewdata/node_sig_views.h"
#include "editor/viewdata/node_tx_msg_view.h"

#include <cstdint>
#include <sstream>

namespace editor {

namespace {

// The order matters: CheckModifiable takes column 1, counted from 0, for the address, so a column
// inserted before it would shift that check.
std::vector<VSgbFixedColumn> NodeColumns()
{
    return { { 33189, 250, 0 }, { 33224, 55, 0 }, { 33191, 150, 30 } };
}

// Casts the owner without a check, so it may be handed only to lists owned by a VSgbViewNode, as
// FillListView does with *this.
int FillNodeRows(VSgbExplorerList& list, VSgbViewDataRoot& owner)
{
    return list.FillObjectList(owner.GetDocument(), static_cast<VSgbViewNode&>(owner), nullptr);
}

} // namespace

VSgbViewNode::VSgbViewNode(VNodeAd& adapter, VSgbDatabaseDocument& document, int listKind)
    : VSgbViewDataEntity(adapter, document, listKind)
{
    mPropertyColumnCount = CountFixedColumns(NodeColumns(), listKind);
}

std::string VSgbViewNode::GetDescription() const
{
    return VResString(33220).str() + ": " + GetAdName();
}

void VSgbViewNode::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    FillListWith(list, *this, &FillNodeRows);
}

void VSgbViewNode::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

void VSgbViewNode::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    // The node's list: the signals it sends and receives.
    BuildNodeSignalListColumns(GetDocument(), titles);
}

// These widths belong to the list the node owns, as in GetAllColumnTitles; GetColumnTitles
// describes lists in which the node is a row.
void VSgbViewNode::StoreColumnWidths(const std::vector<int>& widths)
{
    StoreNodeSignalListColumnWidths(GetDocument(), widths);
}

void VSgbViewNode::GetColumnTitles(VSgbColumnTitles& titles, int listKind)
{
    GetNodeColumns(GetDocument(), titles, listKind);
}

void VSgbViewNode::GetNodeColumns(VSgbDatabaseDocument& document, VSgbColumnTitles& titles, int listKind)
{
    BuildViewColumns(NodeColumns(), document, 6, 6, listKind, titles);
}

VValidationResultSet VSgbViewNode::Drop(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands)
{
    return target.Drop(*this, doneCommands);
}

int VSgbViewNode::GetDropEffect(unsigned keyState, VSgbViewDataRoot& target)
{
    return target.GetDropEffect(keyState, *this);
}

// Here the node is the place dropped on. The effect follows CanInsertLink, so dragging and linking
// obey one rule.
int VSgbViewNode::GetDropEffect(unsigned /*keyState*/, VSgbViewMessage& dragged)
{
    return CanInsertLink(dragged) ? DropLink : DropNone;
}

// Does not ask CanInsertLink again, so the caller must have got DropLink from GetDropEffect first.
VValidationResultSet VSgbViewNode::Drop(VSgbViewMessage& dropped, VSgbDoneCommands* doneCommands)
{
    return InsertLink(dropped, doneCommands);
}

bool VSgbViewNode::CanInsertLink(VSgbViewDataRoot& target)
{
    return target.CanInsertLink(*this);
}

VValidationResultSet VSgbViewNode::InsertLink(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands)
{
    return target.InsertLink(*this, doneCommands);
}

// Compares addresses, not contents: a message from another document is refused even if both
// documents hold the same names.
bool VSgbViewNode::CanInsertLink(VSgbViewMessage& linked)
{
    return &linked.GetDocument() == &GetDocument();
}

VValidationResultSet VSgbViewNode::InsertLink(VSgbViewMessage& linked, VSgbDoneCommands* doneCommands)
{
    return linked.AddTransmitterNode(*this, doneCommands);
}

int VSgbViewNode::GetDropEffect(unsigned /*keyState*/, VSgbViewMessageSignal& dragged)
{
    return CanInsertLink(dragged) ? DropLink : DropNone;
}

VValidationResultSet VSgbViewNode::Drop(VSgbViewMessageSignal& dropped, VSgbDoneCommands* doneCommands)
{
    return InsertLink(dropped, doneCommands);
}

bool VSgbViewNode::CanInsertLink(VSgbViewMessageSignal& linked)
{
    return &linked.GetDocument() == &GetDocument();
}

VValidationResultSet VSgbViewNode::InsertLink(VSgbViewMessageSignal& linked, VSgbDoneCommands* doneCommands)
{
    return linked.AddReceiverNode(*this, doneCommands);
}

bool VSgbViewNode::CanPaste(VSgbViewDataRoot& target)
{
    return target.CanPaste(*this);
}

VValidationResultSet VSgbViewNode::Paste(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands)
{
    return target.Paste(*this, doneCommands);
}

bool VSgbViewNode::CanCompare(VSgbViewDataRoot& other)
{
    return other.CanCompare(*this);
}

VSgbExplorerList* VSgbViewNode::OpenView()
{
    VSgbExplorerList* list = VSgbViewDataRoot::OpenView();
    if (!list)
        return nullptr;
    list->SetWindowTitle(VResString(33305, GetName()).str());
    FillListView(*list, nullptr);
    return list;
}

// The base check comes first and any result other than 0 wins, so the address rule can add a
// refusal but not lift one.
VValidationResultSet VSgbViewNode::CheckModifiable(int column)
{
    VValidationResultSet root = VSgbViewDataRoot::CheckModifiable(column);
    if (root.Type() != 0)
        return root;
    if (column == 1 && !GetDatabase().CanWriteNodeAddress())
        return VValidationResultSet(VValidationResult(205));
    return VValidationResultSet();
}

// True means missing, the reverse of FindInDatabase, which negates this result. The pointer is set
// either way, to null when the target has no such node.
bool VSgbViewNode::FindCounterpart(VSgbDatabaseDocument& target, VDataAdRoot*& counterpart)
{
    counterpart = target.GetDatabase().FindNode(GetAdName());
    return counterpart == nullptr;
}

bool VSgbViewNode::FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found)
{
    return !FindCounterpart(target, found);
}

void VSgbViewNode::GetPropertyTexts(VSgbTextList& texts, int listKind)
{
    mData.GetColumnTexts(texts, listKind);
}

// Address 26 gives "0x1A" with format 2 and "26" otherwise. The prefix is a literal, so
// std::uppercase changes the digits but leaves the x small.
std::string VSgbViewNode::GetNodeIdText() const
{
    std::ostringstream out;
    // The classic locale keeps digit grouping out: 1234 must not become "1,234", which
    // SetNodeIdText could not read back.
    out.imbue(std::locale::classic());
    const int address = mData.GetAddress();
    if (GetNumberFormat() == 2)
        out << "0x" << std::uppercase << std::hex << static_cast<std::uint32_t>(address);
    else
        out << address;
    return out.str();
}

// Tries the address on a copy of the node and hands the copy to the document only if it was
// accepted and differs. Until AssignObject runs, mData keeps its old address.
VValidationResultSet VSgbViewNode::SetNodeIdText(const std::string& text, VSgbDoneCommands* doneCommands)
{
    std::uint32_t nodeId = 0;
    std::int32_t negative = 0;
    // The sign is tested first and in decimal, even with format 2, because ReadEntryHexOrDecimal
    // accepts no minus. "-1" becomes 4294967295 here, and the cast below makes it -1 again, so
    // SetAddress sees the negative value. A text such as "10" fails this test and is read by the
    // next branch, as 16 with format 2.
    if (ReadEntryInteger(text, negative) && negative < 0)
        nodeId = static_cast<std::uint32_t>(negative); // refused below as no address
    else if (!ReadEntryHexOrDecimal(text, GetNumberFormat(), nodeId))
        return NotAnInteger();
    VNodeAd newNode(mData);
    const VValidationResultSet set = newNode.SetAddress(static_cast<std::int32_t>(nodeId));
    // Types from 120 up count as failure and go back to the caller; a lower one is dropped and the
    // edit goes on.
    if (set.Type() >= 120) {
        TraceViewResult(33159, set, "newNode.SetNodeID(nodeID)", 2600);
        return set;
    }
    // An entry that gives the same address ends here, so doneCommands gets nothing.
    if (newNode == mData)
        return VValidationResultSet();
    VValidationResultSet assigned = GetDocument().AssignObject(mData, newNode, doneCommands);
    if (assigned.Type() >= 120) {
        TraceViewResult(33164, assigned, "GetDocument().AssignObject(GetData(), newNode, doneCommands)", 2610);
        return assigned;
    }
    return VValidationResultSet();
}

// Taking the node and its links over into another document.

namespace {

/// A take-over that finds no place for the link: warning 2 naming it, nothing created.
VValidationResultSet LinkNotOffered(const std::string& name)
{
    VValidationResult notCopied(kTakeOverNotOffered);
    notCopied.AddParam(name);
    return VValidationResultSet(notCopied);
}

/// The target's network the node's network link stands for: where the target's provider saves, the
/// one with the key of the source's first network, else the one of the same name.
VNetworkAd* TargetNetworkFor(VSgbDatabaseDocument& target, VSgbDatabase& source, const VNetworkAd& network)
{
    VSgbDatabase& database = target.GetDatabase();
    if (target.ProviderCanSave()) {
        // The network argument plays no part in this case: the source's first network decides, and
        // a source without networks gives null.
        VNetworkAd* first = source.GetFirstNetwork();
        return first ? database.FindNetworkByKey(*first->GetDbID()) : nullptr;
    }
    return database.FindNetwork(network.GetName());
}

} // namespace

// Copies the node first and then what hangs on it, since the links look their ends up in the
// target. Results are collected without being tested, so a failing part does not stop the rest.
VValidationResultSet VSgbViewNode::CopyHierarchyToDocument(
    VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state)
{
    VSgbDatabase& database = GetDatabase();
    VValidationResultSet result = CopyToDocument(target, command, state);
    std::vector<VNodeTxMsgAd*> sent;
    for (VNodeTxMsgAd* relation : database.CollectNodeTxMsgsOfNode(mData, sent)) {
        VSgbViewMessage message(relation->GetMessageAd(), GetDocument(), 30);
        result.Append(message.CopyHierarchyToDocument(target, command, state));
        VSgbViewNodeTxMsg link(*relation, GetDocument(), 30);
        // Passes true because the node was copied above and the message just before, so the link
        // need not copy them again.
        result.Append(link.CopyLinkTo(target, *this, command, state, true));
    }
    for (VNodeRxSignalAd* relation : database.CollectNodeRxSignalsOfNode(mData)) {
        VSgbViewNodeRxSignal reception(*relation, GetDocument(), 30);
        result.Append(reception.CopyHierarchyToDocument(target, command, state));
    }
    // The direct signal links live in tables a database may lack, so each table is asked for
    // before its relations are collected.
    if (database.HasNodeRxSigTable())
        for (VNodeRxSigAd* relation : database.CollectNodeRxSigsMatching(mData)) {
            VSgbViewNodeRxSig link(*relation, GetDocument(), 30);
            result.Append(link.CopyHierarchyToDocument(target, command, state));
        }
    if (database.HasNodeTxSigTable())
        for (VNodeTxSigAd* relation : database.CollectNodeTxSigsMatching(mData)) {
            VSgbViewNodeTxSig link(*relation, GetDocument(), 30);
            result.Append(link.CopyHierarchyToDocument(target, command, state));
        }
    return result;
}

// True means only that no link was found, which includes a target without the node or the unit.
// Whoever goes on to create the link must therefore check both ends. The pointer is cleared first,
// so it is null whenever the result is true.
bool VSgbViewNode::CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewControlUnit& parent, VDataAdRoot*& existing)
{
    existing = nullptr;
    VSgbDatabase& database = target.GetDatabase();
    VNodeAd* node = database.FindNode(GetAdName());
    VControlUnitAd* unit = database.FindControlUnit(parent.GetAdName());
    if (node && unit)
        existing = database.FindControlUnitNode(*unit, *node);
    return existing == nullptr;
}

bool VSgbViewNode::CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewNetwork& parent, VDataAdRoot*& existing)
{
    existing = nullptr;
    VSgbDatabase& database = target.GetDatabase();
    VNodeAd* node = database.FindNode(GetAdName());
    VNetworkAd* network = TargetNetworkFor(target, GetDatabase(), parent.GetData());
    if (node && network)
        existing = database.FindNetworkNode(*network->GetDbID(), *node->GetDbID());
    return existing == nullptr;
}

bool VSgbViewNode::CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewNodeGroup& parent, VDataAdRoot*& existing)
{
    existing = nullptr;
    VSgbDatabase& database = target.GetDatabase();
    VNodeAd* node = database.FindNode(GetAdName());
    VNodeGroupAd* group = database.FindNodeGroup(parent.GetAdName());
    if (node && group)
        existing = database.FindNodeGroupNode(*group, *node);
    return existing == nullptr;
}

bool VSgbViewNode::CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewDataRoot& other, VDataAdRoot*& existing)
{
    return other.CanCopyLinkTo(target, *this, existing);
}

VValidationResultSet VSgbViewNode::CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewControlUnit& parent,
    VSgbComposedCommand& command, VSgbTakeOverState& state, bool alreadyCopied)
{
    return link_copy::CopyLink<VSgbViewControlUnitNode>(*this, target,
        GetDatabase().FindControlUnitNode(parent.GetData(), mData), parent.GetAdName() + " - " + GetAdName(), command,
        state, alreadyCopied, [&](VDataAdRoot*& existing) { return CanCopyLinkTo(target, parent, existing); },
        [&]() -> VSgbCreateControlUnitNodeCommand* {
            // Both ends are looked up inside the callback, not before the call, since the node may
            // reach the target only during CopyLink. Null reports that one end is missing.
            VNodeAd* node = target.GetDatabase().FindNode(GetAdName());
            VControlUnitAd* unit = target.GetDatabase().FindControlUnit(parent.GetAdName());
            return node && unit ? new VSgbCreateControlUnitNodeCommand(target, *unit, *node) : nullptr;
        });
}

VValidationResultSet VSgbViewNode::CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewNetwork& parent,
    VSgbComposedCommand& command, VSgbTakeOverState& state, bool alreadyCopied)
{
    return link_copy::CopyLink<VSgbViewNetworkNode>(*this, target,
        GetDatabase().FindNetworkNode(*parent.GetData().GetDbID(), *mData.GetDbID()), parent.GetAdName() + " - " + GetAdName(),
        command, state, alreadyCopied, [&](VDataAdRoot*& existing) { return CanCopyLinkTo(target, parent, existing); },
        [&]() -> VSgbCreateNetworkNodeCommand* {
            VNodeAd* node = target.GetDatabase().FindNode(GetAdName());
            VNetworkAd* network = target.GetDatabase().FindNetwork(parent.GetAdName());
            return node && network ? new VSgbCreateNetworkNodeCommand(target, *network, *node) : nullptr;
        });
}

// Does without CopyLink, because an existing membership is left alone and there is no overwriting
// to ask about.
VValidationResultSet VSgbViewNode::CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewNodeGroup& parent,
    VSgbComposedCommand& command, VSgbTakeOverState& state, bool alreadyCopied)
{
    VValidationResultSet result;
    if (!alreadyCopied)
        result.Append(CopyToDocument(target, command, state));
    VDataAdRoot* existing = nullptr;
    if (!CanCopyLinkTo(target, parent, existing))
        return result;
    VNodeAd* node = target.GetDatabase().FindNode(GetAdName());
    VNodeGroupAd* group = target.GetDatabase().FindNodeGroup(parent.GetAdName());
    // Still needed after CanCopyLinkTo answered true, since that answer also covers a missing node
    // or group, and both pointers are dereferenced below.
    if (!node || !group) {
        result.Append(LinkNotOffered(parent.GetAdName() + " - " + GetAdName()));
        return result;
    }
    auto* create = new VSgbCreateNodeGroupNodeCommand(target, *group, *node);
    // The command runs at once and joins the composed command whatever its result, while the
    // result goes to the caller.
    result.Append(create->Do(false));
    command.AddCommand(*create);
    return result;
}

VValidationResultSet VSgbViewNode::CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewDataRoot& other,
    VSgbComposedCommand& command, VSgbTakeOverState& state, bool alreadyCopied)
{
    return other.CopyLinkTo(target, *this, command, state, alreadyCopied);
}

// Transmitting nodes.

VSgbViewTxNode::VSgbViewTxNode(VTxNodeAd& adapter, VSgbDatabaseDocument& document, int listKind)
    : VSgbViewData(adapter, document, listKind)
{
}

// A transmitter entry owns no list, so a call to this or the next two methods is a programming
// error and is reported by an assertion.
void VSgbViewTxNode::FillListView(VSgbExplorerList& /*list*/, const VSgbUpdateHint* /*hint*/)
{
    AssertFailed("0", "ViewData\\SgbViewTxNode", 100);
}

void VSgbViewTxNode::UpdateListView(VSgbExplorerList& /*list*/, const VSgbUpdateHint* /*hint*/)
{
    AssertFailed("0", "ViewData\\SgbViewTxNode", 110);
}

void VSgbViewTxNode::GetAllColumnTitles(VSgbColumnTitles& /*titles*/)
{
    AssertFailed("0", "ViewData\\SgbViewTxNode", 120);
}

// The adapter is passed on as a VNodeAd, so the deletion concerns the node itself and not just its
// role as a transmitter.
VValidationResultSet VSgbViewTxNode::Delete(VSgbDoneCommands* doneCommands)
{
    SgbAssert(CanDelete(), "CanDelete() == true", "ViewData\\SgbViewTxNode", 130);
    return GetDocument().DeleteDataAd(static_cast<VNodeAd&>(mData), doneCommands);
}

VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VTxNodeAd& adapter, int listKind)
{
    return std::make_unique<VSgbViewTxNode>(adapter, document, listKind);
}

} // namespace editor
