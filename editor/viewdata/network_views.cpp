/*
 * Gives the views of a network and of a node's membership in one their row texts, columns, edits,
 * links and copies to another document. A text edit changes a copy of the network's adapter, which
 * the document then assigns; a new link goes through the document's CreateDataAd. Calls that get a
 * view of unknown type are turned round onto that view with *this, so that overloading picks the
 * right handler. In another document both ends of a link are looked up by name, so they must exist
 * there before the link can be found or made. The column tables, the property texts and the column
 * numbers in CheckModifiable describe the same columns and have to change together.
 */
#include "editor/viewdata/internal/link_copy.h"
#include "editor/viewdata/network_views.h"

#include "editor/viewdata/internal/number_entry.h"

#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/commands/create_command.h"
#include "editor/data/attribute_ad.h"
#include "editor/globals/code_texts.h"
#include "editor/settings/accessors.h"
#include "editor/shell/settings.h"
#include "editor/strings/res_string.h"
#include "editor/viewdata/column_sets.h"
#include "editor/viewdata/group_views.h"
#include "editor/viewdata/node_views.h"
#include "editor/viewdata/vehicle_views.h"

#include <algorithm>
#include <cstdint>
#include <strings.h>
#include <sstream>

namespace editor {

namespace {

constexpr char kNetworkSource[] = "viewData\\SgbViewdata";

// The last number of a row is the smallest list kind that shows the column: kind 0 has the name
// only, kind 10 adds protocol and baud rate, kind 30 the comment. GetPropertyTexts has to push its
// texts in this order and at these limits, or the texts land under the wrong titles.
std::vector<VSgbFixedColumn> NetworkColumns()
{
    // "Protocol" and "Baud Rate" are kept as texts (1 and 2).
    return { { 33189, 250, 0 }, { 1, 100, 10 }, { 2, 50, 10 }, { 33191, 150, 30 } };
}

// Three columns show in a list of kind 0 and the fourth from kind 30. CheckModifiable counts on
// the order: 0 and 1 are the fixed names, 2 is the node's address.
std::vector<VSgbFixedColumn> NetworkNodeColumns()
{
    return { { 33220, 250, 0 }, { 33219, 250, 0 }, { 33224, 55, 0 }, { 33191, 150, 30 } };
}

// A plain function, so that FillListWith can take its address. The cast is unchecked: the owner
// must be a VSgbViewNetwork, which holds because FillListView hands in itself.
int FillNetworkRows(VSgbExplorerList& list, VSgbViewDataRoot& owner)
{
    return list.FillObjectList(owner.GetDocument(), static_cast<VSgbViewNetwork&>(owner), nullptr);
}

// As FillNetworkRows, but the owner must be a VSgbViewNetworkNode.
int FillNetworkNodeRows(VSgbExplorerList& list, VSgbViewDataRoot& owner)
{
    return list.FillObjectList(owner.GetDocument(), static_cast<VSgbViewNetworkNode&>(owner), nullptr);
}

/// Tx-messages branch, Tx-signals branch, node groups, network nodes, then the rest by name.
int NetworkChildRank(const VSgbViewDataRoot& view)
{
    switch (view.GetData().GetObjectType()) {
    case 1011: return 0;
    case 1012: return 1;
    case 16: return 2;
    case 3: return 3;
    default: return 4;
    }
}

// The rank decides before the name, so a node group "Z" stands before a network node "A". Names
// that differ only in case compare as equal.
int CompareNetworkChildren(const VSgbViewDataRoot& a, const VSgbViewDataRoot& b)
{
    const int rankA = NetworkChildRank(a);
    const int rankB = NetworkChildRank(b);
    if (rankA != rankB)
        return rankA < rankB ? -1 : 1;
    return strcasecmp(a.GetName().c_str(), b.GetName().c_str());
}

// Takes GetName and not GetCaption, so the real name appears even where the caption is "*".
std::string NetworkDescriptionText(const VSgbViewNetwork& view)
{
    return VResString(33219).str() + ": " + view.GetName() + ",     " + "Protocol" + ": " + view.GetProtocolText();
}

} // namespace

VSgbViewNetwork::VSgbViewNetwork(VNetworkAd& adapter, VSgbDatabaseDocument& document, int listKind)
    : VSgbViewDataEntity(adapter, document, listKind)
{
    // Counted from the same table and list kind as the titles; it has to equal the number of texts
    // GetPropertyTexts gives for that kind.
    mPropertyColumnCount = CountFixedColumns(NetworkColumns(), listKind);
}

std::string VSgbViewNetwork::GetCaption() const
{
    // The name gives way to "*" only when all three hold: the setting is on, the provider can save
    // and the database defines no "DBName" attribute. The attribute is looked up last, and only if
    // the first two hold.
    VSgbDatabaseDocument& document = GetDocument();
    if (GetIgnoreNetworkNameForDBC() && document.ProviderCanSave()
        && !document.GetDatabase().FindAttrDef("DBName", 2, 2))
        return "*";
    return GetName();
}

std::string VSgbViewNetwork::GetDescription() const
{
    return NetworkDescriptionText(*this);
}

// Fills without a hint, whatever the caller passed; UpdateListView is the one that hands the hint
// on to the list.
void VSgbViewNetwork::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    FillListWith(list, *this, &FillNetworkRows);
}

void VSgbViewNetwork::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

// The columns of the list that opens for the network, not those of the network's own row, which
// GetColumnTitles gives. StoreColumnWidths has to name the same column set, so that widths are
// kept for the columns built here.
void VSgbViewNetwork::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    BuildListColumns(VSgbColumnSet::Network, GetDocument(), titles);
}

void VSgbViewNetwork::StoreColumnWidths(const std::vector<int>& widths)
{
    StoreListColumnWidths(VSgbColumnSet::Network, GetDocument(), widths);
}

void VSgbViewNetwork::GetColumnTitles(VSgbColumnTitles& titles, int listKind)
{
    GetNetworkColumns(GetDocument(), titles, listKind);
}

void VSgbViewNetwork::GetNetworkColumns(VSgbDatabaseDocument& document, VSgbColumnTitles& titles, int listKind)
{
    BuildViewColumns(NetworkColumns(), document, 2, 2, listKind, titles);
}

// Double dispatch: here *this has the static type VSgbViewNetwork, so the target's overload for
// networks is chosen. The forwarders below for drop effect, link, paste and compare work the same
// way.
VValidationResultSet VSgbViewNetwork::Drop(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands)
{
    return target.Drop(*this, doneCommands);
}

int VSgbViewNetwork::GetDropEffect(unsigned keyState, VSgbViewDataRoot& target)
{
    return target.GetDropEffect(keyState, *this);
}

bool VSgbViewNetwork::CanInsertLink(VSgbViewDataRoot& target)
{
    return target.CanInsertLink(*this);
}

VValidationResultSet VSgbViewNetwork::InsertLink(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands)
{
    return target.InsertLink(*this, doneCommands);
}

bool VSgbViewNetwork::CanPaste(VSgbViewDataRoot& target)
{
    return target.CanPaste(*this);
}

VValidationResultSet VSgbViewNetwork::Paste(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands)
{
    return target.Paste(*this, doneCommands);
}

bool VSgbViewNetwork::CanCompare(VSgbViewDataRoot& other)
{
    return other.CanCompare(*this);
}

// The base class supplies the list; without one nothing is titled or filled. The title carries the
// adapter's name, never the "*" of GetCaption.
VSgbExplorerList* VSgbViewNetwork::OpenView()
{
    VSgbExplorerList* list = VSgbViewDataRoot::OpenView();
    if (!list)
        return nullptr;
    list->SetWindowTitle("Nodes from the network '" + GetAdName() + "'");
    FillListView(*list, nullptr);
    return list;
}

// Any answer of the base class other than type 0 is final, even a mild one. After that the
// database decides for each column, and 205 refuses. Columns beyond 3 have no rule here and pass.
VValidationResultSet VSgbViewNetwork::CheckModifiable(int column)
{
    VValidationResultSet root = VSgbViewDataRoot::CheckModifiable(column);
    if (root.Type() != 0)
        return root;
    VSgbDatabase& database = GetDatabase();
    bool writable = true;
    switch (column) {
    case 0: writable = database.CanWriteNetworkName(); break;
    case 1: writable = database.CanWriteNetworkProtocol(); break;
    case 2: writable = database.CanWriteNetworkBaudrate(); break;
    case 3: writable = database.CanWriteNetworkComment(); break;
    default: break;
    }
    return writable ? VValidationResultSet() : VValidationResultSet(VValidationResult(205));
}

// True means that the target has no such network, the reverse of FindInDatabase. A target whose
// provider can save gives false with a null counterpart, so false alone does not promise a
// pointer: callers have to test it.
bool VSgbViewNetwork::FindCounterpart(VSgbDatabaseDocument& target, VDataAdRoot*& counterpart)
{
    counterpart = nullptr;
    if (target.ProviderCanSave())
        return false;
    counterpart = target.GetDatabase().FindNetwork(GetAdName());
    return counterpart == nullptr;
}

// True when the network is there, whatever the target's provider can do.
bool VSgbViewNetwork::FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found)
{
    found = target.GetDatabase().FindNetwork(GetAdName());
    return found != nullptr;
}

void VSgbViewNetwork::SortTreeChildren(VSgbExplorerTree& tree, void* item, const VSgbUpdateHint* hint)
{
    // Sorts on a full update or when the hint names modified or created objects. A hint with
    // neither, such as one for deletions only, leaves the order alone, as removing rows cannot
    // upset it.
    if (!hint || !hint->GetModifiedObjects().empty() || !hint->GetCreatedObjects().empty())
        tree.SortChildren(item, &CompareNetworkChildren);
}

// The limits 9 and 29 match the 10 and 30 in NetworkColumns: kind 10 gives three texts, kind 30
// four.
void VSgbViewNetwork::GetPropertyTexts(VSgbTextList& texts, int listKind)
{
    texts.push_back(GetAdName());
    if (listKind > 9) {
        texts.push_back(GetProtocolText());
        texts.push_back(GetBaudrateText());
    }
    if (listKind > 29)
        texts.push_back(GetComment());
}

std::string VSgbViewNetwork::GetProtocolText() const
{
    return GetNetworkProtocolText(mData.GetProtocolType());
}

std::string VSgbViewNetwork::GetBaudrateText() const
{
    return std::to_string(mData.GetBaudrate());
}

// The common end of the text setters. From type 120 on a result is a refusal: it is traced and
// returned, whether it came from the setter or from the assignment. Milder results are dropped, so
// a setter whose warnings matter has to return them before calling this.
VValidationResultSet VSgbViewNetwork::AssignNetwork(
    const VNetworkAd& changed, VSgbDoneCommands* doneCommands, const char* setter, const VValidationResultSet& setResult)
{
    if (setResult.Type() >= 120) {
        TraceViewResult(33159, setResult, setter, 1500);
        return setResult;
    }
    // An unchanged copy counts as success and never reaches the document, so entering the same
    // value again adds no command.
    if (changed == mData)
        return VValidationResultSet();
    VValidationResultSet assigned = GetDocument().AssignObject(mData, changed, doneCommands);
    if (assigned.Type() >= 120) {
        TraceViewResult(33164, assigned, "GetDocument().AssignObject(GetData(), newNetwork, doneCommands)", 1510);
        return assigned;
    }
    return VValidationResultSet();
}

// The setter works on a copy; mData stays as it is until AssignNetwork has the document assign the
// change.
VValidationResultSet VSgbViewNetwork::SetProtocolText(const std::string& text, VSgbDoneCommands* doneCommands)
{
    VNetworkAd newNetwork(mData);
    const VValidationResultSet set(newNetwork.SetProtocolType(GetNetworkProtocolFromText(text)));
    return AssignNetwork(newNetwork, doneCommands, "newNetwork.SetProtocol(protocol)", set);
}

VValidationResultSet VSgbViewNetwork::SetBaudrateText(const std::string& text, VSgbDoneCommands* doneCommands)
{
    std::int32_t baudrate = 0;
    VNetworkAd newNetwork(mData);
    if (!ReadEntryInteger(text, baudrate)) {
        // No number: the error form (warning code + 64) of the protocol's range message.
        VNetworkAd probe(mData);
        // Setting -1 on a throwaway copy brings up the range warning that fits the network's
        // protocol. Codes 89 to 97 become 153 to 161, so a warning 90 is returned as 154; any
        // other code falls back to 153.
        const int warning = probe.SetBaudrate(-1).Code();
        return VValidationResultSet(VValidationResult(warning >= 89 && warning <= 97 ? warning + 64 : 153));
    }
    const VValidationResult checked = newNetwork.SetBaudrate(baudrate);
    // A warning is returned here without assigning, so a baud rate the setter objects to is not
    // stored. Only code 0 and the refusals from 120 on go to AssignNetwork, which stores the one
    // and traces the others.
    if (checked.Code() != 0 && checked.Code() < 120)
        return VValidationResultSet(checked);
    return AssignNetwork(newNetwork, doneCommands, "newNetwork.SetBaudrate(baudrate)", VValidationResultSet(checked));
}

// The list kind asked for is ignored: the view is always made for kind 30, so its property column
// count covers all four columns.
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VNetworkAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbViewNetwork>(adapter, document, 30);
}

// The network/node relation.

VSgbViewNetworkNode::VSgbViewNetworkNode(VNetworkNodeAd& adapter, VSgbDatabaseDocument& document, int listKind)
    : VSgbViewDataRelation(adapter, document, listKind)
{
    mPropertyColumnCount = CountFixedColumns(NetworkNodeColumns(), listKind);
}

// The relation goes by its node's name, which is also what CompareNetworkChildren sorts network
// nodes by.
std::string VSgbViewNetworkNode::GetName() const
{
    return GetFirstAd().GetName();
}

std::string VSgbViewNetworkNode::GetDescription() const
{
    return "Network Node: " + GetNodeName() + " [" + GetNetworkName() + "]";
}

void VSgbViewNetworkNode::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    FillListWith(list, *this, &FillNetworkNodeRows);
}

void VSgbViewNetworkNode::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

// If no view can be made for the node, the titles are left as they came.
void VSgbViewNetworkNode::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    // The list shows the node's children: the node's view knows their columns.
    if (VSgbViewPtr node = CreateViewFor(GetDocument(), GetFirstAd(), 30))
        node->GetAllColumnTitles(titles);
}

// Widths go to the node's signal list, since that list is what the relation's view shows.
void VSgbViewNetworkNode::StoreColumnWidths(const std::vector<int>& widths)
{
    StoreNodeSignalListColumnWidths(GetDocument(), widths);
}

void VSgbViewNetworkNode::GetColumnTitles(VSgbColumnTitles& titles, int listKind)
{
    GetNetworkNodeColumns(GetDocument(), titles, listKind);
}

void VSgbViewNetworkNode::GetNetworkNodeColumns(VSgbDatabaseDocument& document, VSgbColumnTitles& titles, int listKind)
{
    BuildViewColumns(NetworkNodeColumns(), document, -1, 3, listKind, titles);
}

// Opens the properties of the node itself, not of the relation, through a temporary node view, and
// only if that view allows editing.
void VSgbViewNetworkNode::EditMember()
{
    VSgbViewPtr node = CreateViewFor(GetDocument(), GetFirstAd(), 30);
    if (node && node->CanEdit())
        node->EditProperties();
}

bool VSgbViewNetworkNode::CanCompare(VSgbViewDataRoot& other)
{
    return other.CanCompare(*this);
}

VSgbExplorerList* VSgbViewNetworkNode::OpenView()
{
    VSgbExplorerList* list = VSgbViewDataRoot::OpenView();
    if (!list)
        return nullptr;
    list->SetWindowTitle("Signals from network node '" + GetAdName() + "'");
    FillListView(*list, nullptr);
    return list;
}

// The two names are refused with 205 whatever the database can write, because they belong to the
// node and the network. The address depends on the database; the comment and any further column
// pass.
VValidationResultSet VSgbViewNetworkNode::CheckModifiable(int column)
{
    VValidationResultSet root = VSgbViewDataRoot::CheckModifiable(column);
    if (root.Type() != 0)
        return root;
    if (column == 0 || column == 1)
        return VValidationResultSet(VValidationResult(205));
    // the address column, as the node's own list has it
    if (column == 2 && !GetDatabase().CanWriteNodeAddress())
        return VValidationResultSet(VValidationResult(205));
    return VValidationResultSet();
}

// The link is searched with the IDs of the target's own network and node, found by name first, as
// the IDs of this database mean nothing there. If either end is missing, found stays null.
bool VSgbViewNetworkNode::FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found)
{
    found = nullptr;
    VSgbDatabase& database = target.GetDatabase();
    VNetworkAd* network = database.FindNetwork(GetNetworkName());
    VNodeAd* node = database.FindNode(GetNodeName());
    if (network && node)
        found = database.FindNetworkNode(*network->GetDbID(), *node->GetDbID());
    return found != nullptr;
}

// Both ends have to be in the target already, so networks and nodes must be created before their
// relations; otherwise the result is RuntimeError_UnexpectedCase and created stays null. The
// relation is made directly in the target, with no command list.
VValidationResultSet VSgbViewNetworkNode::CreateInDatabase(
    VSgbDatabaseDocument& target, VSgbComposedCommand& /*command*/, VDataAdRoot*& created)
{
    created = nullptr;
    VSgbDatabase& database = target.GetDatabase();
    VNetworkAd* network = database.FindNetwork(GetNetworkName());
    VNodeAd* node = database.FindNode(GetNodeName());
    if (!network || !node)
        return VValidationResultSet(VValidationResult(VValidationResult::RuntimeError_UnexpectedCase));
    VNetworkNodeAd* relation = nullptr;
    VValidationResultSet result = target.CreateDataAd(*network, *node, relation, nullptr);
    created = relation;
    return result;
}

void VSgbViewNetworkNode::GetPropertyTexts(VSgbTextList& texts, int listKind)
{
    mData.GetColumnTexts(texts, listKind);
}

// First is the node and second the network, the reverse of the argument order of CreateDataAd and
// FindNetworkNode.
VNodeAd& VSgbViewNetworkNode::GetFirstAd() const
{
    return mData.GetNodeAd();
}

VNetworkAd& VSgbViewNetworkNode::GetSecondAd() const
{
    return mData.GetNetworkAd();
}

// The address belongs to the node, so an edit here shows in every network the node is in.
// SetNodeComment changes the node in the same way.
VValidationResultSet VSgbViewNetworkNode::SetNodeIdText(const std::string& text, VSgbDoneCommands* doneCommands)
{
    VSgbViewNode node(GetFirstAd(), GetDocument(), 30);
    return node.SetNodeIdText(text, doneCommands);
}

VValidationResultSet VSgbViewNetworkNode::SetNodeComment(const std::string& text, VSgbDoneCommands* doneCommands)
{
    VSgbViewNode node(GetFirstAd(), GetDocument(), 30);
    return node.SetComment(text, doneCommands);
}

std::string VSgbViewNetworkNode::GetNetworkName() const
{
    return GetSecondAd().GetName();
}

std::string VSgbViewNetworkNode::GetNodeName() const
{
    return GetFirstAd().GetName();
}

std::string VSgbViewNetworkNode::GetNodeIdText() const
{
    const int address = GetFirstAd().GetAddress();
    std::ostringstream out;
    // The classic locale keeps digit grouping out: 1234 never becomes "1,234" under a user's
    // locale.
    out.imbue(std::locale::classic());
    // Address 254 reads "0xFE" in number format 2 and "254" in any other; -1 reads "0xFFFFFFFF"
    // and "-1".
    if (GetNumberFormat() == 2)
        out << "0x" << std::uppercase << std::hex << static_cast<std::uint32_t>(address);
    else
        out << address;
    return out.str();
}

VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VNetworkNodeAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbViewNetworkNode>(adapter, document, 30);
}

// Links and copies of a network.

int VSgbViewNetwork::GetDropEffect(unsigned /*keyState*/, VSgbViewNode& dragged)
{
    // The key state plays no part: a node or node group can only be linked, never moved or copied.
    // Drop and InsertLink do not ask CanInsertLink again, so the caller has to ask first.
    return CanInsertLink(dragged) ? DropLink : DropNone;
}

int VSgbViewNetwork::GetDropEffect(unsigned /*keyState*/, VSgbViewNodeGroup& dragged)
{
    return CanInsertLink(dragged) ? DropLink : DropNone;
}

VValidationResultSet VSgbViewNetwork::Drop(VSgbViewNode& dropped, VSgbDoneCommands* doneCommands)
{
    return InsertLink(dropped, doneCommands);
}

VValidationResultSet VSgbViewNetwork::Drop(VSgbViewNodeGroup& dropped, VSgbDoneCommands* doneCommands)
{
    return InsertLink(dropped, doneCommands);
}

bool VSgbViewNetwork::CanInsertLink(VSgbViewNode& linked)
{
    // Documents are compared by address, as a relation can only join adapters of one database. A
    // node is also refused where the provider can save; a node group, below, is not.
    return !GetDocument().ProviderCanSave() && &linked.GetDocument() == &GetDocument();
}

bool VSgbViewNetwork::CanInsertLink(VSgbViewNodeGroup& linked)
{
    return &linked.GetDocument() == &GetDocument();
}

VValidationResultSet VSgbViewNetwork::InsertLink(VSgbViewNode& linked, VSgbDoneCommands* doneCommands)
{
    VNodeAd& node = linked.GetData();
    std::vector<VNodeAd*> nodes;
    GetDatabase().CollectNetworkNodePartners(mData, nodes);
    // Partners are compared as adapters, not by name, which is enough within one document. A node
    // that is already linked is refused with a message, and no second relation is made.
    if (std::find(nodes.begin(), nodes.end(), &node) != nodes.end())
        return RefuseLinkAfterTelling(VResString(33284).Arg(node.GetName()).Arg(GetAdName()).str());
    VNetworkNodeAd* relation = nullptr;
    VValidationResultSet result = GetDocument().CreateDataAd(mData, node, relation, doneCommands);
    TraceViewResult(33165, result, "GetDocument().CreateDataAd(GetData(), linkedNode.GetData(), lNtwNode, doneCommands)", 600);
    return result;
}

VValidationResultSet VSgbViewNetwork::InsertLink(VSgbViewNodeGroup& linked, VSgbDoneCommands* doneCommands)
{
    return LinkNodeGroupToNetwork(GetDocument(), mData, linked.GetData(), doneCommands);
}

// The order matters: first the network, then each node or node group with all it holds, and only
// then its link, since a link looks up both ends in the target by name. The final true says that
// the ends are already copied. A refusal does not stop the loops; all results are gathered into
// one.
VValidationResultSet VSgbViewNetwork::CopyHierarchyToDocument(
    VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state)
{
    VValidationResultSet result = CopyToDocument(target, command, state);
    VSgbDatabase& database = GetDatabase();
    std::vector<VNetworkNodeAd*> work;
    for (VNetworkNodeAd* relation : database.CollectNetworkRelations(mData, work)) {
        VSgbViewNode node(relation->GetNodeAd(), GetDocument(), 30);
        result.Append(node.CopyHierarchyToDocument(target, command, state));
        result.Append(node.CopyLinkTo(target, *this, command, state, true));
    }
    for (VNetworkNodeGroupAd* link : database.CollectNetworkNodeGroupsOfNetwork(mData)) {
        VSgbViewNodeGroup group(link->GetNodeGroupAd(), GetDocument(), 30);
        result.Append(group.CopyHierarchyToDocument(target, command, state));
        result.Append(group.CopyLinkTo(target, *this, command, state, true));
    }
    return result;
}

// False only when the target has the network, the vehicle and the link between them, which
// existing then names. If either end is missing there can be no link yet, so the answer is true
// and existing is null.
bool VSgbViewNetwork::CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewVehicle& parent, VDataAdRoot*& existing)
{
    VDataAdRoot* network = nullptr;
    existing = nullptr;
    if (FindCounterpart(target, network))
        return true;
    VSgbDatabase& other = target.GetDatabase();
    VVehicleAd* vehicle = other.FindVehicle(parent.GetAdName());
    if (vehicle && network)
        existing = other.FindVehicleNetwork(*vehicle->GetDbID(), *network->GetDbID());
    return existing == nullptr;
}

// Turns the question round, so that the other view's own type picks the overload; CopyLinkTo below
// does the same.
bool VSgbViewNetwork::CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewDataRoot& other, VDataAdRoot*& existing)
{
    return other.CanCopyLinkTo(target, *this, existing);
}

// Passes CopyLink this database's own relation, a "vehicle - network" text, the test for an
// existing link and a factory for the create command. Both lambdas capture by reference, so they
// are valid only during this call.
VValidationResultSet VSgbViewNetwork::CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewVehicle& parent,
    VSgbComposedCommand& command, VSgbTakeOverState& state, bool alreadyCopied)
{
    return link_copy::CopyLink<VSgbViewVehicleNetwork>(*this, target,
        GetDatabase().FindVehicleNetwork(*parent.GetData().GetDbID(), *mData.GetDbID()),
        parent.GetAdName() + " - " + GetAdName(), command, state, alreadyCopied,
        [&](VDataAdRoot*& existing) { return CanCopyLinkTo(target, parent, existing); },
        [&]() -> VSgbCreateVehicleNetworkCommand* {
            // The ends are looked up when the factory runs, not when it is passed, so it sees the
            // target as it is at that moment. If one is missing it gives null instead of a
            // command.
            VVehicleAd* vehicle = target.GetDatabase().FindVehicle(parent.GetAdName());
            VNetworkAd* network = target.GetDatabase().FindNetwork(GetAdName());
            return vehicle && network ? new VSgbCreateVehicleNetworkCommand(target, *vehicle, *network) : nullptr;
        });
}

VValidationResultSet VSgbViewNetwork::CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewDataRoot& other,
    VSgbComposedCommand& command, VSgbTakeOverState& state, bool alreadyCopied)
{
    return other.CopyLinkTo(target, *this, command, state, alreadyCopied);
}

} // namespace editor
