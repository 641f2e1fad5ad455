/*
 * Builds the rows of the node list and of the transmitted-message lists, in one form over a plain
 * object and one over a relation. Node rows have four fixed columns; message rows turn a column
 * index into a column kind through a layout, and shared helpers then read, offer, check or write
 * by kind. Relation rows hold a second view of the linked node or message and send cell writes
 * there. CheckModifiable has to come before a write, since SetAttrValueFixed asserts on a column
 * without a setter. The vehicle rows change only the titles and the transmitter cell.
 */
#include "editor/grids/network_list_grids.h"

#include "editor/grids/internal/grid_choices.h"
#include "editor/userinfo/column_manager.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/grids/vehicle_list_grids.h"
#include "editor/viewdata/column_sets.h"
#include "editor/viewdata/vehicle_columns.h"

namespace editor {

using namespace grid_internal;

namespace {

// Object type numbers that tag the ranges returned by the AttributeRanges methods, so that each
// range of attribute columns is paired with the view that answers it.
constexpr int kNetworkNodeType = 3, kNodeAttrType = 6, kMessageAttrType = 8, kNodeTxMsgType = 35;

/// The attribute definition behind an attribute column of the grid, or null.
const VSgbAttribute* AttributeOfColumn(VSgbViewDataRoot& grid, int column)
{
    // Attribute columns follow the property and plug-in columns. With 4 and 1 of those, column 6
    // is attribute 1, while column 4 is the plug-in's and gives null.
    const int first = grid.GetPropertyColumnCount() + grid.GetPlugInColumnCount();
    return column < first ? nullptr : grid.GetAttribute(static_cast<unsigned>(column - first));
}

/// Columns 0 and 1 give 205, 2 and 3 pass; attribute columns pass unless longName says otherwise.
VValidationResultSet NodeRowCheck(VSgbViewDataRoot& grid, int column, bool longNameRefused)
{
    // These two have no setter in either node grid, so letting them pass would end in the
    // assertion of SetAttrValueFixed.
    if (column == 0 || column == 1)
        return Refused205Result();
    // an address the database cannot write would be lost by the next save
    if (column == 2 && !grid.GetDatabase().CanWriteNodeAddress())
        return Refused205Result();
    // Property and plug-in columns get here too, the comment column 3 for one, and hand a null
    // attribute to the long name test.
    if (longNameRefused && grid.GetDatabase().IsNodeLongNameAttribute(AttributeOfColumn(grid, column)))
        return Refused205Result();
    return VValidationResultSet();
}

} // namespace

// --- the nodes of a network ---

VSgbGridNetworkNodeForNetwork::VSgbGridNetworkNodeForNetwork(VNetworkNodeAd& adapter, VSgbDatabaseDocument& document)
    : VSgbNetworkNodeContext(adapter, document, 30)
    , mViewNode(adapter.GetNodeAd(), document, 30)
{
    // Has to equal the number of cases in GetPropertyText, as the first plug-in and attribute
    // columns are counted from it.
    mPropertyColumnCount = 4;
}

void VSgbGridNetworkNodeForNetwork::GetColumnTitles(VSgbColumnTitles& titles, int /*listKind*/)
{
    BuildListColumns(VSgbColumnSet::Network, GetDocument(), titles);
}

// Adds the property columns alone, in contrast to the full list of GetColumnTitles. The column
// manager is a temporary, so its columns are held in a vector of their own.
void VSgbGridNetworkNodeForNetwork::GetContextHeaders(VSgbColumnTitles& titles)
{
    std::vector<int> stored = ListColumnManager(VSgbColumnSet::Network, GetDocument()).GetColumns();
    BuildPropertyColumns(VSgbColumnSet::Network, GetDatabase(), titles, stored);
}

// Appends without clearing, so texts already in the list keep their place before the four cells.
void VSgbGridNetworkNodeForNetwork::GetPropertyTexts(VSgbTextList& texts, int /*listKind*/)
{
    for (unsigned column = 0; column < 4; ++column)
        texts.push_back(GetPropertyText(column));
}

// Only the network name comes from the relation; the other three cells are the node's. The default
// branch returns nothing, so it relies on AssertFailed not coming back.
std::string VSgbGridNetworkNodeForNetwork::GetPropertyText(unsigned column)
{
    switch (column) {
    case 0: return mViewNode.GetAdName();
    case 1: return GetNetworkName();
    case 2: return mViewNode.GetNodeIdText();
    case 3: return mViewNode.GetComment();
    default: AssertFailed("0", Unit(), 172);
    }
}

// Both writes go to the node and not to its relation with the network, so they hold for the node
// wherever it is listed.
VValidationResultSet VSgbGridNetworkNodeForNetwork::SetAttrValueFixed(
    unsigned attrIndex, const std::string& text, VSgbDoneCommands* doneCommands)
{
    if (attrIndex == 2)
        return mViewNode.SetNodeIdText(text, doneCommands);
    if (attrIndex == 3)
        return mViewNode.SetComment(text, doneCommands);
    AssertFailed("0", Unit(), 172);
}

VValidationResultSet VSgbGridNetworkNodeForNetwork::CheckModifiable(int column)
{
    // The row is asked first and its refusal wins over the column's. The qualified call is needed:
    // a plain CheckModifiable(-1) would call this method again without end.
    VValidationResultSet row = VSgbViewNetworkNode::CheckModifiable(-1);
    if (row.Type() != 0 || column < 0)
        return row;
    // On a relation row the node's long name attribute is refused as well, which the plain node
    // row allows.
    return NodeRowCheck(*this, column, true);
}

// The relation's attributes come first and the node's second. The ranges point at this grid and
// its member view, so they are good only as long as the grid lives.
std::array<VSgbAttributeRange, 2> VSgbGridNetworkNodeForNetwork::AttributeRanges()
{
    return { { { kNetworkNodeType, this }, { kNodeAttrType, &mViewNode } } };
}

// The context base and the member view stand on the same node; the member lets the cells be read
// and written as in the relation row.
VSgbGridNodeForNetwork::VSgbGridNodeForNetwork(VNodeAd& adapter, VSgbDatabaseDocument& document)
    : VSgbNodeContext(adapter, document, 30)
    , mViewNode(adapter, document, 30)
{
    mPropertyColumnCount = 4;
}

void VSgbGridNodeForNetwork::GetColumnTitles(VSgbColumnTitles& titles, int /*listKind*/)
{
    BuildListColumns(VSgbColumnSet::Network, GetDocument(), titles);
}

void VSgbGridNodeForNetwork::GetContextHeaders(VSgbColumnTitles& titles)
{
    std::vector<int> stored = ListColumnManager(VSgbColumnSet::Network, GetDocument()).GetColumns();
    BuildPropertyColumns(VSgbColumnSet::Network, GetDatabase(), titles, stored);
}

void VSgbGridNodeForNetwork::GetPropertyTexts(VSgbTextList& texts, int /*listKind*/)
{
    for (unsigned column = 0; column < 4; ++column)
        texts.push_back(GetPropertyText(column));
}

// The same columns as in the relation row, so both kinds can stand in one list. Column 1 has a
// dash because this row knows no network.
std::string VSgbGridNodeForNetwork::GetPropertyText(unsigned column)
{
    switch (column) {
    case 0: return mViewNode.GetAdName();
    case 1: return "-";
    case 2: return mViewNode.GetNodeIdText();
    case 3: return mViewNode.GetComment();
    default: AssertFailed("0", Unit(), 417);
    }
}

// Takes columns 2 and 3 only; NodeRowCheck has refused 0 and 1 for a caller that asked first.
VValidationResultSet VSgbGridNodeForNetwork::SetAttrValueFixed(unsigned attrIndex, const std::string& text, VSgbDoneCommands* doneCommands)
{
    if (attrIndex == 2)
        return mViewNode.SetNodeIdText(text, doneCommands);
    if (attrIndex == 3)
        return mViewNode.SetComment(text, doneCommands);
    AssertFailed("0", Unit(), 417);
}

VValidationResultSet VSgbGridNodeForNetwork::CheckModifiable(int column)
{
    VValidationResultSet row = VSgbViewNode::CheckModifiable(-1);
    if (row.Type() != 0 || column < 0)
        return row;
    // Passing false leaves the node's long name attribute open to change in this row.
    return NodeRowCheck(*this, column, false);
}

std::array<VSgbAttributeRange, 2> VSgbGridNodeForNetwork::AttributeRanges()
{
    // The relation range keeps its first place with a null view, as there is no relation to answer
    // it. The node's range thus stays second, as in the relation row.
    return { { { kNetworkNodeType, nullptr }, { kNodeAttrType, &mViewNode } } };
}

// --- the messages transmitted in a network ---

bool MessageIdFormatListChoices(VSgbViewMessage& message, VSgbTextList& list)
{
    VSgbDatabase& database = message.GetDatabase();
    // Where the provider cannot save, the whole list of message types is offered and neither the
    // current format nor the protocol narrows it.
    if (!database.ProviderCanSave()) {
        AppendChoiceTexts(GetMessageTypes(), list);
        return true;
    }
    // Otherwise the choices depend on the message's format and the first network's protocol; with
    // no network protocolName stays as constructed.
    VSgbMessageTypeChoice choice;
    choice.messageType = message.GetData().GetIdFormat();
    if (const VNetworkAd* network = database.GetFirstNetwork())
        choice.protocolName = network->GetProtocolTypeAttribute();
    AppendChoiceTexts(GetSelectableMessageTypes(choice), list);
    return true;
}

namespace {

using TxColumn = VSgbTxMessageColumn;
// A position in a layout is the column index, so the order has to match the titles of the list.
// The grids keep a span of these arrays, which works because they have static storage. The node
// layouts leave out the transmitter.
constexpr TxColumn kNetworkMessageLayout[] = { TxColumn::Message, TxColumn::Id, TxColumn::IdFormat, TxColumn::Dlc,
    TxColumn::TxMethod, TxColumn::CycleTime, TxColumn::Transmitter, TxColumn::Comment };
constexpr TxColumn kNodeMessageLayout[] = { TxColumn::Message, TxColumn::Id, TxColumn::IdFormat, TxColumn::Dlc,
    TxColumn::TxMethod, TxColumn::CycleTime, TxColumn::Comment };
// The relation layouts put the node after the message, which moves the later columns by one: the
// DLC is column 3 in a message row and 4 in a relation row.
constexpr TxColumn kNetworkRelationLayout[] = { TxColumn::Message, TxColumn::Node, TxColumn::Id, TxColumn::IdFormat,
    TxColumn::Dlc, TxColumn::TxMethod, TxColumn::CycleTime, TxColumn::Transmitter, TxColumn::Comment };
constexpr TxColumn kNodeRelationLayout[] = { TxColumn::Message, TxColumn::Node, TxColumn::Id, TxColumn::IdFormat,
    TxColumn::Dlc, TxColumn::TxMethod, TxColumn::CycleTime, TxColumn::Comment };

// Format and Tx method are left out because they are picked from a list; message, node and
// transmitter have no write at all.
bool TxColumnTyped(TxColumn column)
{
    return column == TxColumn::Id || column == TxColumn::Dlc || column == TxColumn::CycleTime || column == TxColumn::Comment;
}

/// The message view's text of a column the message answers alone.
std::string TxMessageText(VSgbViewMessage& message, TxColumn column)
{
    // The node kind has no case and would give the comment. The relation grid therefore answers it
    // before calling, and the message layouts do not contain it.
    switch (column) {
    case TxColumn::Message: return message.GetNameText();
    case TxColumn::Id: return message.GetIdText();
    case TxColumn::IdFormat: return message.GetIdFormatText();
    case TxColumn::Dlc: return message.GetDlcText();
    case TxColumn::TxMethod: return message.GetTxMethodText();
    case TxColumn::CycleTime: return message.GetCycleTimeText();
    case TxColumn::Transmitter: return message.GetTransmitterText();
    default: return message.GetComment();
    }
}

// Gives false and leaves the list alone for a kind without choices, the transmitter included.
bool TxMessageChoices(VSgbViewMessage& message, TxColumn column, VSgbTextList& list)
{
    if (column == TxColumn::IdFormat)
        return MessageIdFormatListChoices(message, list);
    if (column == TxColumn::TxMethod)
        return TxMethodChoices(list);
    return false;
}

/// The message view's write of the column; false for a column without one.
bool TxMessageWrite(VSgbViewMessage& message, TxColumn column, const std::string& text, VSgbDoneCommands* doneCommands,
    VValidationResultSet& result)
{
    // The return value tells only whether the kind has a setter. A refused write still gives true,
    // with the refusal in result; for message, node and transmitter the answer is false and result
    // stays as it was.
    switch (column) {
    case TxColumn::Id: result = message.SetIdText(text, doneCommands); return true;
    case TxColumn::IdFormat: result = message.SetIdFormatText(text, doneCommands); return true;
    case TxColumn::Dlc: result = message.SetDlcText(text, doneCommands); return true;
    case TxColumn::TxMethod: result = message.SetTxMethodText(text, doneCommands); return true;
    case TxColumn::CycleTime: result = message.SetCycleTimeText(text, doneCommands); return true;
    case TxColumn::Comment: result = message.SetComment(text, doneCommands); return true;
    default: return false;
    }
}

VValidationResultSet TxMessageCheck(VSgbViewMessage& message, TxColumn column)
{
    // The three kinds refused outright are those TxMessageWrite has no case for. The two switches
    // have to be kept in step, or a column that passes here runs into the assertion on writing.
    // ID, format, DLC and comment get an empty result, which means no objection.
    switch (column) {
    case TxColumn::Message:
    case TxColumn::Node:
    case TxColumn::Transmitter: return Refused205Result();
    case TxColumn::TxMethod: return message.CheckTxMethodModifiable();
    case TxColumn::CycleTime: return message.CheckCycleTimeModifiable();
    default: return VValidationResultSet();
    }
}

} // namespace

VSgbGridMessageForNetworkTxMessages::VSgbGridMessageForNetworkTxMessages(VMessageAd& adapter, VSgbDatabaseDocument& document)
    : VSgbGridMessageForNetworkTxMessages(adapter, document, kNetworkMessageLayout)
{
}

// Keeps the span and does not copy the layout, so the array behind it has to outlive the grid.
VSgbGridMessageForNetworkTxMessages::VSgbGridMessageForNetworkTxMessages(
    VMessageAd& adapter, VSgbDatabaseDocument& document, std::span<const VSgbTxMessageColumn> layout)
    : VSgbTxMessageContext(adapter, document, 30)
    , mLayout(layout)
{
    // Gives 8 for the network layout and 7 for the node layout, so plug-in and attribute columns
    // start at different indexes in the two lists.
    mPropertyColumnCount = static_cast<int>(layout.size());
}

VSgbColumnSet VSgbGridMessageForNetworkTxMessages::ColumnSet() const { return VSgbColumnSet::NetworkTxMessages; }

VSgbTxMessageColumn VSgbGridMessageForNetworkTxMessages::ColumnAt(unsigned column) const
{
    // Guards the span's operator[], which does not check its index. With 8 entries, column 8 is
    // the first to assert.
    if (column >= mLayout.size())
        AssertFailed("0", Unit(), 476);
    return mLayout[column];
}

void VSgbGridMessageForNetworkTxMessages::GetColumnTitles(VSgbColumnTitles& titles, int /*listKind*/)
{
    ListTitles(titles);
}

// The one place the titles come from, for the full list and the context headers alike, so
// replacing it changes both.
void VSgbGridMessageForNetworkTxMessages::ListTitles(VSgbColumnTitles& titles)
{
    BuildListColumns(ColumnSet(), GetDocument(), titles);
}

void VSgbGridMessageForNetworkTxMessages::GetContextHeaders(VSgbColumnTitles& titles)
{
    VSgbColumnTitles all;
    ListTitles(all);
    // Keeps the property titles, which have to come first in the list: with 8 columns in the
    // layout and 13 titles, the last 5 are dropped. A shorter list would be filled up with empty
    // titles.
    all.resize(mLayout.size());
    titles.insert(titles.end(), all.begin(), all.end());
}

void VSgbGridMessageForNetworkTxMessages::GetPropertyTexts(VSgbTextList& texts, int /*listKind*/)
{
    for (unsigned column = 0; column < mLayout.size(); ++column)
        texts.push_back(GetPropertyText(column));
}

std::string VSgbGridMessageForNetworkTxMessages::GetPropertyText(unsigned column)
{
    const TxColumn kind = ColumnAt(column);
    // The transmitter takes its own path so that the vehicle row can replace this single cell and
    // keep the rest.
    return kind == TxColumn::Transmitter ? TransmitterCell() : TxMessageText(*this, kind);
}

std::string VSgbGridMessageForNetworkTxMessages::TransmitterCell() { return GetTransmitterText(); }

bool VSgbGridMessageForNetworkTxMessages::CanEditProperty(unsigned column) { return TxColumnTyped(ColumnAt(column)); }

bool VSgbGridMessageForNetworkTxMessages::GetPropertyValueList(unsigned column, VSgbTextList& list, bool /*fill*/)
{
    return TxMessageChoices(*this, ColumnAt(column), list);
}

VValidationResultSet VSgbGridMessageForNetworkTxMessages::SetAttrValueFixed(
    unsigned attrIndex, const std::string& text, VSgbDoneCommands* doneCommands)
{
    VValidationResultSet result;
    // Asserts only for a column without a setter; a write the message refuses comes back to the
    // caller in result.
    if (!TxMessageWrite(*this, ColumnAt(attrIndex), text, doneCommands, result))
        AssertFailed("0", Unit(), 476);
    return result;
}

VValidationResultSet VSgbGridMessageForNetworkTxMessages::CheckModifiable(int column)
{
    VValidationResultSet row = VSgbViewDataRoot::CheckModifiable(-1);
    // Plug-in and attribute columns get the row's answer here, since the layout has no entry for
    // them and ColumnAt would assert.
    if (row.Type() != 0 || column < 0 || column >= mPropertyColumnCount)
        return row;
    return TxMessageCheck(*this, ColumnAt(static_cast<unsigned>(column)));
}

std::array<VSgbAttributeRange, 2> VSgbGridMessageForNetworkTxMessages::AttributeRanges()
{
    // A message row has one range of attributes, so the second place of the fixed pair is filled
    // with -1 and no view.
    return { { { kMessageAttrType, this }, { -1, nullptr } } };
}

// Differs from the network's row by its layout and column set; the two have to be changed
// together, or titles and cells no longer match.
VSgbGridMessageForNodeTxMessages::VSgbGridMessageForNodeTxMessages(VMessageAd& adapter, VSgbDatabaseDocument& document)
    : VSgbGridMessageForNetworkTxMessages(adapter, document, kNodeMessageLayout)
{
}

VSgbColumnSet VSgbGridMessageForNodeTxMessages::ColumnSet() const { return VSgbColumnSet::NodeTxMessages; }

VSgbGridNodeTxMsgForNetworkTxMessages::VSgbGridNodeTxMsgForNetworkTxMessages(
    VNodeTxMsgAd& adapter, VSgbDatabaseDocument& document)
    : VSgbGridNodeTxMsgForNetworkTxMessages(adapter, document, kNetworkRelationLayout)
{
}

// The base stands on the relation and mViewMessage on its message. Cell writes, choices and column
// checks go to the message view.
VSgbGridNodeTxMsgForNetworkTxMessages::VSgbGridNodeTxMsgForNetworkTxMessages(
    VNodeTxMsgAd& adapter, VSgbDatabaseDocument& document, std::span<const VSgbTxMessageColumn> layout)
    : VSgbNodeTxMsgContext(adapter, document, 30)
    , mViewMessage(adapter.GetMessageAd(), document, 30)
    , mLayout(layout)
{
    mPropertyColumnCount = static_cast<int>(layout.size());
}

VSgbColumnSet VSgbGridNodeTxMsgForNetworkTxMessages::ColumnSet() const { return VSgbColumnSet::NetworkTxMessages; }

VSgbTxMessageColumn VSgbGridNodeTxMsgForNetworkTxMessages::ColumnAt(unsigned column) const
{
    if (column >= mLayout.size())
        AssertFailed("0", Unit(), 196);
    return mLayout[column];
}

void VSgbGridNodeTxMsgForNetworkTxMessages::GetColumnTitles(VSgbColumnTitles& titles, int /*listKind*/)
{
    ListTitles(titles);
}

void VSgbGridNodeTxMsgForNetworkTxMessages::ListTitles(VSgbColumnTitles& titles)
{
    BuildListColumns(ColumnSet(), GetDocument(), titles);
}

void VSgbGridNodeTxMsgForNetworkTxMessages::GetContextHeaders(VSgbColumnTitles& titles)
{
    VSgbColumnTitles all;
    ListTitles(all);
    // Cuts the titles down to the layout's own, 9 in the network list and 8 in the node list.
    all.resize(mLayout.size());
    titles.insert(titles.end(), all.begin(), all.end());
}

void VSgbGridNodeTxMsgForNetworkTxMessages::GetPropertyTexts(VSgbTextList& texts, int /*listKind*/)
{
    for (unsigned column = 0; column < mLayout.size(); ++column)
        texts.push_back(GetPropertyText(column));
}

// Node and transmitter come from the relation's node, Tx method and cycle time from the row's own
// data, and the remaining kinds from the message view.
std::string VSgbGridNodeTxMsgForNetworkTxMessages::GetPropertyText(unsigned column)
{
    switch (const TxColumn kind = ColumnAt(column)) {
    case TxColumn::Node: return GetNodeAd().GetName();
    case TxColumn::Transmitter: return TransmitterCell();
    case TxColumn::TxMethod: return mData.GetKeptTransmissionText();
    case TxColumn::CycleTime: return mData.GetCycleTimeText();
    default: return TxMessageText(mViewMessage, kind);
    }
}

// In the plain network list this repeats the node column; the vehicle row puts the control units
// in front of the name.
std::string VSgbGridNodeTxMsgForNetworkTxMessages::TransmitterCell() { return GetNodeAd().GetName(); }

bool VSgbGridNodeTxMsgForNetworkTxMessages::CanEditProperty(unsigned column) { return TxColumnTyped(ColumnAt(column)); }

bool VSgbGridNodeTxMsgForNetworkTxMessages::GetPropertyValueList(unsigned column, VSgbTextList& list, bool /*fill*/)
{
    return TxMessageChoices(mViewMessage, ColumnAt(column), list);
}

VValidationResultSet VSgbGridNodeTxMsgForNetworkTxMessages::SetAttrValueFixed(
    unsigned attrIndex, const std::string& text, VSgbDoneCommands* doneCommands)
{
    VValidationResultSet result;
    if (!TxMessageWrite(mViewMessage, ColumnAt(attrIndex), text, doneCommands, result))
        AssertFailed("0", Unit(), 196);
    return result;
}

VValidationResultSet VSgbGridNodeTxMsgForNetworkTxMessages::CheckModifiable(int column)
{
    // The row check comes before the column, and a negative column ends with it.
    VValidationResultSet row = VSgbViewDataRoot::CheckModifiable(-1);
    if (row.Type() != 0 || column < 0)
        return row;
    if (column < mPropertyColumnCount)
        return TxMessageCheck(mViewMessage, ColumnAt(static_cast<unsigned>(column)));
    // With 9 property columns and 1 plug-in column, 0 to 8 are checked by kind, 9 passes, and from
    // 10 on only the message's long name attribute is refused.
    if (column >= mPropertyColumnCount + mPlugInColumnCount
        && GetDatabase().IsMessageLongNameAttribute(AttributeOfColumn(*this, column)))
        return Refused205Result();
    return VValidationResultSet();
}

std::array<VSgbAttributeRange, 2> VSgbGridNodeTxMsgForNetworkTxMessages::AttributeRanges()
{
    // The relation's attributes come first, answered by this grid, then the message's through the
    // member view.
    return { { { kNodeTxMsgType, this }, { kMessageAttrType, &mViewMessage } } };
}

VSgbGridNodeTxMsgForNodeTxMessages::VSgbGridNodeTxMsgForNodeTxMessages(VNodeTxMsgAd& adapter, VSgbDatabaseDocument& document)
    : VSgbGridNodeTxMsgForNetworkTxMessages(adapter, document, kNodeRelationLayout)
{
}

VSgbColumnSet VSgbGridNodeTxMsgForNodeTxMessages::ColumnSet() const { return VSgbColumnSet::NodeTxMessages; }

int VSgbGridNodeTxMsgForNodeTxMessages::GetColumnOwner(unsigned column)
{
    const unsigned own = static_cast<unsigned>(mPropertyColumnCount);
    // With 8 property and 2 plug-in columns, 8 and 9 are given to ColumnOwnerOther; the columns on
    // either side are left to the base class.
    if (column >= own && column < own + static_cast<unsigned>(mPlugInColumnCount))
        return ColumnOwnerOther;
    return VSgbGridNodeTxMsgForNetworkTxMessages::GetColumnOwner(column);
}

// --- the messages transmitted on a vehicle network ---

VVehicleNetworkAd* VehicleNetworkOfBranch(VSgbDatabase& database, const VDataAdRoot& branch)
{
    for (VVehicleNetworkAd* relation : database.GetVehicleNetworkList())
        if (relation->GetTxMessagesAd() == &branch)
            return relation;
    return nullptr;
}

namespace {

/// The node's control units in the vehicle of the branch's vehicle network, " - " and the node.
std::string VehicleSenderText(VSgbDatabase& database, const VDataAdRoot& branch, const VNodeAd& node)
{
    const VVehicleNetworkAd* relation = VehicleNetworkOfBranch(database, branch);
    // Control units "A" and node "B" give "A - B". When the branch belongs to no vehicle network
    // the units become a dash, and the text is "- - B".
    const std::string units = relation ? VehicleControlUnitsText(database, node, *relation) : "-";
    return units + " - " + node.GetName();
}

} // namespace

// Stores the branch's address without owning it, so the branch has to outlive the row. The layout
// is that of the plain network list.
VSgbGridMessageForVehicleNetworkTxMessages::VSgbGridMessageForVehicleNetworkTxMessages(
    VMessageAd& adapter, VSgbDatabaseDocument& document, VDataAdRoot& branch)
    : VSgbGridMessageForNetworkTxMessages(adapter, document)
    , mTxMessagesBranchAd(&branch)
{
}

void VSgbGridMessageForVehicleNetworkTxMessages::ListTitles(VSgbColumnTitles& titles)
{
    BuildVehicleListColumns(VSgbVehicleList::NetworkTxMessages, GetDocument(), titles);
}

std::string VSgbGridMessageForVehicleNetworkTxMessages::TransmitterCell()
{
    // The cast gives null both for a message without a transmitter and for a transmitter that is
    // not a node, so both show the bare separator.
    const auto* node = dynamic_cast<const VNodeAd*>(mData.GetTransmitterAd(GetDatabase()));
    if (!node)
        return " - ";
    return VehicleSenderText(GetDatabase(), *mTxMessagesBranchAd, *node);
}

VSgbGridNodeTxMsgForVehicleNetworkTxMessages::VSgbGridNodeTxMsgForVehicleNetworkTxMessages(
    VNodeTxMsgAd& adapter, VSgbDatabaseDocument& document, VDataAdRoot& branch)
    : VSgbGridNodeTxMsgForNetworkTxMessages(adapter, document)
    , mTxMessagesBranchAd(&branch)
{
}

// GetContextHeaders cuts these titles to the relation layout as well, so they have to begin with
// the same 9 columns.
void VSgbGridNodeTxMsgForVehicleNetworkTxMessages::ListTitles(VSgbColumnTitles& titles)
{
    BuildVehicleListColumns(VSgbVehicleList::NetworkTxMessages, GetDocument(), titles);
}

std::string VSgbGridNodeTxMsgForVehicleNetworkTxMessages::TransmitterCell()
{
    // Needs no case for a missing sender, unlike the message row, because the relation itself
    // supplies the node.
    return VehicleSenderText(GetDatabase(), *mTxMessagesBranchAd, GetNodeAd());
}

} // namespace editor
