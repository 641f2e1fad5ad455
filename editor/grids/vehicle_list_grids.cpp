/*
 * Supplies the rows of a vehicle's lists: nodes of a placed control unit, nodes of a vehicle
 * network, the networks, and the gateways. A row wraps one adapter as its own data and keeps
 * member views on the related object, to which it hands reads and edits. Column numbers tie the
 * methods together: GetPropertyText, SetAttrValueFixed, CheckModifiable and the cut header lists
 * must agree on what each own column holds. A caller asks CheckModifiable before
 * SetAttrValueFixed, which asserts on columns it has no setter for. Network and control unit cells
 * are worked out from the database's relations at each read.
 */
#include "editor/grids/vehicle_list_grids.h"

#include "editor/adapters/group_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/grids/internal/grid_choices.h"
#include "editor/strings/res_string.h"
#include "editor/globals/code_texts.h"
#include "editor/viewdata/vehicle_columns.h"

#include <algorithm>

namespace editor {

using namespace grid_internal;

namespace {

constexpr int kVehicleNetworkNodeType = 3, kVehicleEcuNodeType = 5, kVehicleNodeType = 6;
// Serves as loop bound, header cut and own column count of the three node rows. It must match
// cases 0 to 4 of their GetPropertyText, since a sixth column would run into the assertion there.
constexpr unsigned kVehicleNodeColumns = 5;

/// "-" for none, the name of one, "<<multiple>>" for more.
std::string OneOrMultiple(const std::vector<const VDataAdRoot*>& objects)
{
    if (objects.empty())
        return "-";
    if (objects.size() == 1)
        return objects.front()->GetName();
    return VResString(34008).str();
}

// Compares addresses, not names, so two objects of the same name stay two entries. Without the
// search, a network reached both directly and through a group would count twice and show as
// multiple. First-found order is kept.
void AddOnce(std::vector<const VDataAdRoot*>& objects, const VDataAdRoot* object)
{
    if (std::find(objects.begin(), objects.end(), object) == objects.end())
        objects.push_back(object);
}

/// 205 for the long-name attribute where refused; the own columns 2 and 4 pass, the others give 205.
VValidationResultSet VehicleNodeColumnCheck(VSgbViewDataRoot& grid, int column, bool longNameRefused)
{
    const int own = grid.GetPropertyColumnCount();
    // Callers have already returned for negative columns, so this branch sees 0 to own - 1.
    if (column < own)
        return column == 2 || column == 4 ? VValidationResultSet() : Refused205Result();
    // Attributes follow the own and plug-in columns. With 5 own and 0 plug-in columns, first is 5,
    // so column 7 is attribute 2. The test column >= first must precede the subtraction, or a
    // plug-in column would turn into a huge unsigned index.
    const int first = own + grid.GetPlugInColumnCount();
    if (longNameRefused && column >= first
        && grid.GetDatabase().IsNodeLongNameAttribute(grid.GetAttribute(static_cast<unsigned>(column - first))))
        return Refused205Result();
    return VValidationResultSet();
}

} // namespace

// Goes from the node to its control units and keeps those the vehicle also contains. A node held
// by units X and Y, with just X in the vehicle, gives X's name; with neither, it gives "-".
std::string VehicleControlUnitsText(VSgbDatabase& database, const VNodeAd& node, const VVehicleAd& vehicle)
{
    std::vector<const VDataAdRoot*> units;
    for (const VControlUnitNodeAd* relation : database.CollectRelationsReferring(node))
        if (database.FindVehicleControlUnit(*vehicle.GetDbID(), *relation->GetControlUnitAd().GetDbID()))
            AddOnce(units, &relation->GetControlUnitAd());
    return OneOrMultiple(units);
}

// Lets the network rows pass the relation they hold; the vehicle is taken from it and the network
// itself plays no part in the result.
std::string VehicleControlUnitsText(VSgbDatabase& database, const VNodeAd& node, const VVehicleNetworkAd& vehicleNetwork)
{
    return VehicleControlUnitsText(database, node, vehicleNetwork.GetVehicleAd());
}

// --- the nodes of a vehicle's control unit ---

VSgbGridEcuNodeForVehicleEcu::VSgbGridEcuNodeForVehicleEcu(
    VControlUnitNodeAd& adapter, VSgbDatabaseDocument& document, VVehicleControlUnitAd& vehicleEcu)
    : VSgbVehicleEcuNodeContext(adapter, document, 30)
    , mViewNode(adapter.GetNodeAd(), document, 30)
    , mVehicleEcu(&vehicleEcu)
{
    mPropertyColumnCount = static_cast<int>(kVehicleNodeColumns);
    // The list's headers have no plug-in columns: counting them would move every later cell.
    mPlugInColumnCount = 0;
}

// Gathers the node's networks first and filters by vehicle afterwards, so a network reached on
// several paths is looked up once. Example: a node directly on A, and in a group linked to A and
// B, collects A and B; if the vehicle has just A, the cell shows A's name.
std::string VSgbGridEcuNodeForVehicleEcu::GetNetworksText() const
{
    VSgbDatabase& database = GetDatabase();
    const VNodeAd& node = mData.GetNodeAd();
    std::vector<const VDataAdRoot*> networks;
    std::vector<VNetworkNodeAd*> direct;
    for (const VNetworkNodeAd* relation : database.CollectNetworkNodesOf(node, direct))
        AddOnce(networks, &relation->GetNetworkAd());
    std::vector<VNodeGroupNodeAd*> memberships;
    // Second path to a network: node to group membership, then group to its network links. A node
    // without a direct relation gets its networks here.
    for (const VNodeGroupNodeAd* membership : database.CollectNodeGroupRelsOfNode(node, memberships))
        for (const VNetworkNodeGroupAd* link : database.CollectNetworkNodeGroupsOfNodeGroup(membership->GetNodeGroupAd()))
            AddOnce(networks, &link->GetNetworkAd());
    std::vector<const VDataAdRoot*> kept;
    const VSgbKey& vehicle = *mVehicleEcu->GetVehicleAd().GetDbID();
    // The lookup needs the vehicle's key first and the network's second. Networks of other
    // vehicles drop out here, before the count decides between a name and "<<multiple>>".
    for (const VDataAdRoot* network : networks)
        if (database.FindVehicleNetwork(vehicle, *network->GetDbID()))
            kept.push_back(network);
    return OneOrMultiple(kept);
}

void VSgbGridEcuNodeForVehicleEcu::GetColumnTitles(VSgbColumnTitles& titles, int /*listKind*/)
{
    BuildVehicleListColumns(VSgbVehicleList::ControlUnitNodes, GetDocument(), titles);
}

// Appends behind whatever titles already holds. The full list is built aside because it may be
// longer than the own columns, and cutting titles itself would remove the caller's entries.
void VSgbGridEcuNodeForVehicleEcu::GetContextHeaders(VSgbColumnTitles& titles)
{
    VSgbColumnTitles all;
    BuildVehicleListColumns(VSgbVehicleList::ControlUnitNodes, GetDocument(), all);
    all.resize(kVehicleNodeColumns);
    titles.insert(titles.end(), all.begin(), all.end());
}

// Reads through GetPropertyText, so the row's texts and the single-cell reads cannot drift apart.
void VSgbGridEcuNodeForVehicleEcu::GetPropertyTexts(VSgbTextList& texts, int /*listKind*/)
{
    for (unsigned column = 0; column < kVehicleNodeColumns; ++column)
        texts.push_back(GetPropertyText(column));
}

std::string VSgbGridEcuNodeForVehicleEcu::GetPropertyText(unsigned column)
{
    // Name, address and comment come from the node's view; columns 1 and 3 belong to the relation
    // and the vehicle, which is why they have no setter.
    switch (column) {
    case 0: return mViewNode.GetAdName();
    case 1: return GetFirstAd().GetName();
    case 2: return mViewNode.GetNodeIdText();
    case 3: return GetNetworksText();
    case 4: return mViewNode.GetComment();
    default: AssertFailed("0", Unit(), 150);
    }
}

// Accepts the same two columns as CanEditProperty and VehicleNodeColumnCheck. Making another
// column editable means changing all three. The edit goes to the node's view, not to the relation
// the row stands for.
VValidationResultSet VSgbGridEcuNodeForVehicleEcu::SetAttrValueFixed(
    unsigned attrIndex, const std::string& text, VSgbDoneCommands* doneCommands)
{
    if (attrIndex == 2)
        return mViewNode.SetNodeIdText(text, doneCommands);
    if (attrIndex == 4)
        return mViewNode.SetComment(text, doneCommands);
    AssertFailed("0", Unit(), 160);
}

VValidationResultSet VSgbGridEcuNodeForVehicleEcu::CheckModifiable(int column)
{
    // Passing -1 asks about the row as a whole. Its objection takes precedence over a column's
    // 205, and a negative column ends with the row's result.
    VValidationResultSet row = VSgbViewDataRoot::CheckModifiable(-1);
    if (row.Type() != 0 || column < 0)
        return row;
    return VehicleNodeColumnCheck(*this, column, true);
}

// The relation's range comes first, the node's second. Both pointers refer to this row or its
// member, so they are valid no longer than the row.
std::array<VSgbAttributeRange, 2> VSgbGridEcuNodeForVehicleEcu::AttributeRanges()
{
    return { { { kVehicleEcuNodeType, this }, { kVehicleNodeType, &mViewNode } } };
}

// --- the nodes of a vehicle network ---

VSgbGridNetworkNodeForVehicleNetwork::VSgbGridNetworkNodeForVehicleNetwork(
    VNetworkNodeAd& adapter, VSgbDatabaseDocument& document, VVehicleNetworkAd& vehicleNetwork)
    : VSgbVehicleNetworkNodeContext(adapter, document, 30)
    , mViewNode(adapter.GetNodeAd(), document, 30)
    , mVehicleNetworkAd(&vehicleNetwork)
{
    mPropertyColumnCount = static_cast<int>(kVehicleNodeColumns);
    // The list's headers have no plug-in columns: counting them would move every later cell.
    mPlugInColumnCount = 0;
}

void VSgbGridNetworkNodeForVehicleNetwork::GetColumnTitles(VSgbColumnTitles& titles, int /*listKind*/)
{
    BuildVehicleListColumns(VSgbVehicleList::NetworkNodes, GetDocument(), titles);
}

void VSgbGridNetworkNodeForVehicleNetwork::GetContextHeaders(VSgbColumnTitles& titles)
{
    VSgbColumnTitles all;
    BuildVehicleListColumns(VSgbVehicleList::NetworkNodes, GetDocument(), all);
    all.resize(kVehicleNodeColumns);
    titles.insert(titles.end(), all.begin(), all.end());
}

void VSgbGridNetworkNodeForVehicleNetwork::GetPropertyTexts(VSgbTextList& texts, int /*listKind*/)
{
    for (unsigned column = 0; column < kVehicleNodeColumns; ++column)
        texts.push_back(GetPropertyText(column));
}

// This row and the one for nodes reached through a group take their headers from the same
// NetworkNodes list, so the two switches must keep the same column order.
std::string VSgbGridNetworkNodeForVehicleNetwork::GetPropertyText(unsigned column)
{
    switch (column) {
    case 0: return mViewNode.GetAdName();
    case 1: return GetNetworkName();
    case 2: return mViewNode.GetNodeIdText();
    // The relation's node is passed on, and the vehicle comes from the vehicle network given to
    // the constructor; that object must outlive the row, which keeps just a pointer.
    case 3: return VehicleControlUnitsText(GetDatabase(), mData.GetNodeAd(), *mVehicleNetworkAd);
    case 4: return mViewNode.GetComment();
    default: AssertFailed("0", Unit(), 170);
    }
}

VValidationResultSet VSgbGridNetworkNodeForVehicleNetwork::SetAttrValueFixed(
    unsigned attrIndex, const std::string& text, VSgbDoneCommands* doneCommands)
{
    if (attrIndex == 2)
        return mViewNode.SetNodeIdText(text, doneCommands);
    if (attrIndex == 4)
        return mViewNode.SetComment(text, doneCommands);
    AssertFailed("0", Unit(), 180);
}

VValidationResultSet VSgbGridNetworkNodeForVehicleNetwork::CheckModifiable(int column)
{
    // Starts from the network node view's own check instead of the root's, which the control
    // unit's node row uses; the column rules afterwards are the same.
    VValidationResultSet row = VSgbViewNetworkNode::CheckModifiable(-1);
    if (row.Type() != 0 || column < 0)
        return row;
    return VehicleNodeColumnCheck(*this, column, true);
}

std::array<VSgbAttributeRange, 2> VSgbGridNetworkNodeForVehicleNetwork::AttributeRanges()
{
    return { { { kVehicleNetworkNodeType, this }, { kVehicleNodeType, &mViewNode } } };
}

// The adapter is the node itself, with no relation in between, so the base and mViewNode are two
// views on the same object.
VSgbGridNodeForVehicleNetwork::VSgbGridNodeForVehicleNetwork(
    VNodeAd& adapter, VSgbDatabaseDocument& document, VVehicleNetworkAd& vehicleNetwork)
    : VSgbVehicleNodeContext(adapter, document, 30)
    , mViewNode(adapter, document, 30)
    , mVehicleNetworkAd(&vehicleNetwork)
{
    mPropertyColumnCount = static_cast<int>(kVehicleNodeColumns);
    // The list's headers have no plug-in columns: counting them would move every later cell.
    mPlugInColumnCount = 0;
}

void VSgbGridNodeForVehicleNetwork::GetColumnTitles(VSgbColumnTitles& titles, int /*listKind*/)
{
    BuildVehicleListColumns(VSgbVehicleList::NetworkNodes, GetDocument(), titles);
}

void VSgbGridNodeForVehicleNetwork::GetContextHeaders(VSgbColumnTitles& titles)
{
    VSgbColumnTitles all;
    BuildVehicleListColumns(VSgbVehicleList::NetworkNodes, GetDocument(), all);
    all.resize(kVehicleNodeColumns);
    titles.insert(titles.end(), all.begin(), all.end());
}

void VSgbGridNodeForVehicleNetwork::GetPropertyTexts(VSgbTextList& texts, int /*listKind*/)
{
    for (unsigned column = 0; column < kVehicleNodeColumns; ++column)
        texts.push_back(GetPropertyText(column));
}

std::string VSgbGridNodeForVehicleNetwork::GetPropertyText(unsigned column)
{
    switch (column) {
    case 0: return mViewNode.GetAdName();
    // There is no direct network relation to take a name from, as the node is on the network
    // through a group.
    case 1: return "-";
    case 2: return mViewNode.GetNodeIdText();
    // Here mData already is the node, where the relation rows first have to fetch it.
    case 3: return VehicleControlUnitsText(GetDatabase(), mData, *mVehicleNetworkAd);
    case 4: return mViewNode.GetComment();
    default: AssertFailed("0", Unit(), 470);
    }
}

VValidationResultSet VSgbGridNodeForVehicleNetwork::SetAttrValueFixed(
    unsigned attrIndex, const std::string& text, VSgbDoneCommands* doneCommands)
{
    if (attrIndex == 2)
        return mViewNode.SetNodeIdText(text, doneCommands);
    if (attrIndex == 4)
        return mViewNode.SetComment(text, doneCommands);
    AssertFailed("0", Unit(), 480);
}

VValidationResultSet VSgbGridNodeForVehicleNetwork::CheckModifiable(int column)
{
    VValidationResultSet row = VSgbViewNode::CheckModifiable(-1);
    if (row.Type() != 0 || column < 0)
        return row;
    // With false, the long-name attribute is not refused, unlike in the two relation rows; columns
    // 0, 1 and 3 still give 205.
    return VehicleNodeColumnCheck(*this, column, false);
}

std::array<VSgbAttributeRange, 2> VSgbGridNodeForVehicleNetwork::AttributeRanges()
{
    // The first range has no object, since the pair does not exist for this row. The entry stays
    // in place so that the node's range keeps the second position, as in the rows with a relation.
    return { { { kVehicleNetworkNodeType, nullptr }, { kVehicleNodeType, &mViewNode } } };
}

// --- a vehicle's networks ---

namespace {

constexpr int kVehicleNetworkAttrType = 1, kNetworkAttrType = 2, kVehicleEcuAttrType = 13, kEcuAttrType = 4;

// Shared by the network and gateway rows. The count must equal the row's own columns, 5 or 3: a
// smaller one would drop headers, and a larger one would take in titles that follow them or pad
// with empty entries.
void AppendVehicleListHeaders(VSgbVehicleList list, VSgbDatabaseDocument& document, unsigned count, VSgbColumnTitles& titles)
{
    VSgbColumnTitles all;
    BuildVehicleListColumns(list, document, all);
    all.resize(count);
    titles.insert(titles.end(), all.begin(), all.end());
}

} // namespace

VSgbGridVehicleNetworkForVehicleNetworks::VSgbGridVehicleNetworkForVehicleNetworks(
    VVehicleNetworkAd& adapter, VSgbDatabaseDocument& document)
    : VSgbVehicleNetworkContext(adapter, document, 30)
    , mViewNetwork(adapter.GetNetworkAd(), document, 30)
    , mViewVehicleNetwork(adapter, document, 30)
{
    // This 5 is repeated in the header call and the text loop and must fit cases 0 to 4 of
    // GetPropertyText. The plug-in count is left as the base set it, unlike in the node rows.
    mPropertyColumnCount = 5;
}

void VSgbGridVehicleNetworkForVehicleNetworks::GetColumnTitles(VSgbColumnTitles& titles, int /*listKind*/)
{
    BuildVehicleListColumns(VSgbVehicleList::Networks, GetDocument(), titles);
}

void VSgbGridVehicleNetworkForVehicleNetworks::GetContextHeaders(VSgbColumnTitles& titles)
{
    AppendVehicleListHeaders(VSgbVehicleList::Networks, GetDocument(), 5, titles);
}

void VSgbGridVehicleNetworkForVehicleNetworks::GetPropertyTexts(VSgbTextList& texts, int /*listKind*/)
{
    for (unsigned column = 0; column < 5; ++column)
        texts.push_back(GetPropertyText(column));
}

std::string VSgbGridVehicleNetworkForVehicleNetworks::GetPropertyText(unsigned column)
{
    switch (column) {
    case 0: return mViewNetwork.GetAdName();
    case 1: return mData.GetVehicleAd().GetName();
    case 2: return mViewNetwork.GetProtocolText();
    case 3: return mViewNetwork.GetBaudrateText();
    case 4: return mViewNetwork.GetComment();
    default: AssertFailed("0", Unit(), 140);
    }
}

// Just the protocol is picked from choices, which is why CanEditProperty says no to typing in
// column 2. For other columns the list stays untouched and false is returned.
bool VSgbGridVehicleNetworkForVehicleNetworks::GetPropertyValueList(unsigned column, VSgbTextList& list, bool /*fill*/)
{
    if (column != 2)
        return false;
    AppendChoiceTexts(GetNetworkProtocols(), list);
    return true;
}

// Columns 0 and 1 count as typed in CanEditProperty but have no case here. CheckModifiable refuses
// them with 205, so it has to be asked before a text is written.
VValidationResultSet VSgbGridVehicleNetworkForVehicleNetworks::SetAttrValueFixed(
    unsigned attrIndex, const std::string& text, VSgbDoneCommands* doneCommands)
{
    switch (attrIndex) {
    case 2: return mViewNetwork.SetProtocolText(text, doneCommands);
    case 3: return mViewNetwork.SetBaudrateText(text, doneCommands);
    case 4: return mViewNetwork.SetComment(text, doneCommands);
    default: AssertFailed("0", Unit(), 150);
    }
}

// Column refusals come before the document's check, the reverse of the node rows. A name column
// therefore gives 205 even when the row itself could not be modified either.
VValidationResultSet VSgbGridVehicleNetworkForVehicleNetworks::CheckModifiable(int column)
{
    VSgbDatabase& database = GetDatabase();
    switch (column) {
    case 0:
    case 1: return Refused205Result();
    case 2:
        if (!database.CanWriteNetworkProtocol())
            return Refused205Result();
        break;
    case 3:
        if (!database.CanWriteNetworkBaudrate())
            return Refused205Result();
        break;
    case 4:
        if (!database.CanWriteNetworkComment())
            return Refused205Result();
        break;
    // Negative columns and those from 5 on have no rule of their own and depend on the row check
    // alone.
    default: break;
    }
    return VSgbViewDataRoot::CheckModifiable(-1);
}

std::array<VSgbAttributeRange, 2> VSgbGridVehicleNetworkForVehicleNetworks::AttributeRanges()
{
    // The pair's attributes go through a separate view on the same relation, not through this row
    // as in the node lists.
    return { { { kVehicleNetworkAttrType, &mViewVehicleNetwork }, { kNetworkAttrType, &mViewNetwork } } };
}

// --- a vehicle's gateways ---

VSgbGridVehicleEcuForVehicleGateways::VSgbGridVehicleEcuForVehicleGateways(
    VVehicleControlUnitAd& adapter, VSgbDatabaseDocument& document, VVehicleAd& vehicle)
    : VSgbVehicleGatewayContext(adapter, document, 30)
    , mViewControlUnit(adapter.GetControlUnitAd(), document, 30)
    , mVehicleAd(&vehicle)
{
    mPropertyColumnCount = 3;
}

// Collects over all nodes of the control unit, then keeps the vehicle's networks. Nodes on A, B
// and C, with C not in the vehicle, give "A / B", in the order found.
std::string VSgbGridVehicleEcuForVehicleGateways::GetNetworksText() const
{
    VSgbDatabase& database = GetDatabase();
    std::vector<const VDataAdRoot*> networks;
    // The network list lives outside this loop so that a network shared by two nodes counts once;
    // the relation buffers inside start empty for each node.
    for (const VControlUnitNodeAd* unitNode : database.CollectRelationsOf(mData.GetControlUnitAd())) {
        const VNodeAd& node = unitNode->GetNodeAd();
        std::vector<VNetworkNodeAd*> direct;
        for (const VNetworkNodeAd* relation : database.CollectNetworkNodesOf(node, direct))
            AddOnce(networks, &relation->GetNetworkAd());
        std::vector<VNodeGroupNodeAd*> memberships;
        for (const VNodeGroupNodeAd* membership : database.CollectNodeGroupRelsOfNode(node, memberships))
            for (const VNetworkNodeGroupAd* link : database.CollectNetworkNodeGroupsOfNodeGroup(membership->GetNodeGroupAd()))
                AddOnce(networks, &link->GetNetworkAd());
    }
    std::vector<const VDataAdRoot*> kept;
    for (const VDataAdRoot* network : networks)
        if (database.FindVehicleNetwork(*mVehicleAd->GetDbID(), *network->GetDbID()))
            kept.push_back(network);
    // Has to come before OneOrMultiple, which would turn two networks into "<<multiple>>". None,
    // one, or three and more are left to it.
    if (kept.size() == 2)
        return kept[0]->GetName() + " / " + kept[1]->GetName();
    return OneOrMultiple(kept);
}

void VSgbGridVehicleEcuForVehicleGateways::GetColumnTitles(VSgbColumnTitles& titles, int /*listKind*/)
{
    BuildVehicleListColumns(VSgbVehicleList::ControlUnits, GetDocument(), titles);
}

void VSgbGridVehicleEcuForVehicleGateways::GetContextHeaders(VSgbColumnTitles& titles)
{
    AppendVehicleListHeaders(VSgbVehicleList::ControlUnits, GetDocument(), 3, titles);
}

void VSgbGridVehicleEcuForVehicleGateways::GetPropertyTexts(VSgbTextList& texts, int /*listKind*/)
{
    for (unsigned column = 0; column < 3; ++column)
        texts.push_back(GetPropertyText(column));
}

std::string VSgbGridVehicleEcuForVehicleGateways::GetPropertyText(unsigned column)
{
    switch (column) {
    case 0: return mData.GetControlUnitAd().GetName();
    case 1: return mData.GetVehicleAd().GetName();
    case 2: return GetNetworksText();
    default: AssertFailed("0", Unit(), 240);
    }
}

// No gateway column can be written, so a call is a programming error. The column is added to the
// reported position: index 2 gives 252.
VValidationResultSet VSgbGridVehicleEcuForVehicleGateways::SetAttrValueFixed(
    unsigned attrIndex, const std::string& /*text*/, VSgbDoneCommands* /*doneCommands*/)
{
    AssertFailed("0", Unit(), 250 + static_cast<int>(attrIndex));
}

VValidationResultSet VSgbGridVehicleEcuForVehicleGateways::CheckModifiable(int column)
{
    // The three own columns are refused without asking the document; a negative column or one from
    // 3 on gets the row's result.
    if (column >= 0 && column < 3)
        return Refused205Result();
    return VSgbViewDataRoot::CheckModifiable(-1);
}

std::array<VSgbAttributeRange, 2> VSgbGridVehicleEcuForVehicleGateways::AttributeRanges()
{
    // The row itself answers for the pair, the member view for the control unit behind it.
    return { { { kVehicleEcuAttrType, this }, { kEcuAttrType, &mViewControlUnit } } };
}

} // namespace editor
