#include "editor/grids/network_list_grids.h"

#include "editor/grids/internal/grid_choices.h"
#include "editor/userinfo/column_manager.h"
#include "editor/viewdata/column_sets.h"

namespace editor {

using namespace grid_internal;

namespace {

constexpr int kNetworkNodeType = 3, kNodeAttrType = 6, kMessageAttrType = 8, kNodeTxMsgType = 35;

/// The attribute definition behind an attribute column of the grid, or null.
const VSgbAttribute* AttributeOfColumn(VSgbViewDataRoot& grid, int column)
{
    const int first = grid.GetPropertyColumnCount() + grid.GetPlugInColumnCount();
    return column < first ? nullptr : grid.GetAttribute(static_cast<unsigned>(column - first));
}

/// Columns 0 and 1 give 205, 2 and 3 pass; attribute columns pass unless longName says otherwise.
VValidationResultSet NodeRowCheck(VSgbViewDataRoot& grid, int column, bool longNameRefused)
{
    if (column == 0 || column == 1)
        return Refused205Result();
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
    mPropertyColumnCount = 4;
}

void VSgbGridNetworkNodeForNetwork::GetColumnTitles(VSgbColumnTitles& titles, int /*listKind*/)
{
    BuildListColumns(VSgbColumnSet::Network, GetDocument(), titles);
}

void VSgbGridNetworkNodeForNetwork::GetContextHeaders(VSgbColumnTitles& titles)
{
    std::vector<int> stored = ListColumnManager(VSgbColumnSet::Network, GetDocument()).GetColumns();
    BuildPropertyColumns(VSgbColumnSet::Network, GetDatabase(), titles, stored);
}

void VSgbGridNetworkNodeForNetwork::GetPropertyTexts(VSgbTextList& texts, int /*listKind*/)
{
    for (unsigned column = 0; column < 4; ++column)
        texts.push_back(GetPropertyText(column));
}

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
    VValidationResultSet row = VSgbViewNetworkNode::CheckModifiable(-1);
    if (row.Type() != 0 || column < 0)
        return row;
    return NodeRowCheck(*this, column, true);
}

std::array<VSgbAttributeRange, 2> VSgbGridNetworkNodeForNetwork::AttributeRanges()
{
    return { { { kNetworkNodeType, this }, { kNodeAttrType, &mViewNode } } };
}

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
    return NodeRowCheck(*this, column, false);
}

std::array<VSgbAttributeRange, 2> VSgbGridNodeForNetwork::AttributeRanges()
{
    return { { { kNetworkNodeType, nullptr }, { kNodeAttrType, &mViewNode } } };
}

// --- the messages transmitted in a network ---

bool MessageIdFormatListChoices(VSgbViewMessage& message, VSgbTextList& list)
{
    VSgbDatabase& database = message.GetDatabase();
    if (!database.ProviderCanSave()) {
        AppendChoiceTexts(GetMessageTypes(), list);
        return true;
    }
    VSgbMessageTypeChoice choice;
    choice.messageType = message.GetData().GetIdFormat();
    if (const VNetworkAd* network = database.GetFirstNetwork())
        choice.protocolName = network->GetProtocolTypeAttribute();
    AppendChoiceTexts(GetSelectableMessageTypes(choice), list);
    return true;
}

VSgbGridMessageForNetworkTxMessages::VSgbGridMessageForNetworkTxMessages(VMessageAd& adapter, VSgbDatabaseDocument& document)
    : VSgbTxMessageContext(adapter, document, 30)
{
    mPropertyColumnCount = 8;
}

void VSgbGridMessageForNetworkTxMessages::GetColumnTitles(VSgbColumnTitles& titles, int /*listKind*/)
{
    BuildListColumns(VSgbColumnSet::NetworkTxMessages, GetDocument(), titles);
}

void VSgbGridMessageForNetworkTxMessages::GetContextHeaders(VSgbColumnTitles& titles)
{
    std::vector<int> stored = ListColumnManager(VSgbColumnSet::NetworkTxMessages, GetDocument()).GetColumns();
    BuildPropertyColumns(VSgbColumnSet::NetworkTxMessages, GetDatabase(), titles, stored);
}

void VSgbGridMessageForNetworkTxMessages::GetPropertyTexts(VSgbTextList& texts, int /*listKind*/)
{
    for (unsigned column = 0; column < 8; ++column)
        texts.push_back(GetPropertyText(column));
}

std::string VSgbGridMessageForNetworkTxMessages::GetPropertyText(unsigned column)
{
    switch (column) {
    case 0: return GetNameText();
    case 1: return GetIdText();
    case 2: return GetIdFormatText();
    case 3: return GetDlcText();
    case 4: return GetTxMethodText();
    case 5: return GetCycleTimeText();
    case 6: return GetTransmitterText();
    case 7: return GetComment();
    default: AssertFailed("0", Unit(), 476);
    }
}

bool VSgbGridMessageForNetworkTxMessages::CanEditProperty(unsigned column)
{
    return column == 1 || column == 3 || column == 5 || column == 7;
}

bool VSgbGridMessageForNetworkTxMessages::GetPropertyValueList(unsigned column, VSgbTextList& list, bool /*fill*/)
{
    if (column == 2)
        return MessageIdFormatListChoices(*this, list);
    if (column == 4)
        return TxMethodChoices(list);
    return false;
}

VValidationResultSet VSgbGridMessageForNetworkTxMessages::SetAttrValueFixed(
    unsigned attrIndex, const std::string& text, VSgbDoneCommands* doneCommands)
{
    switch (attrIndex) {
    case 1: return SetIdText(text, doneCommands);
    case 2: return SetIdFormatText(text, doneCommands);
    case 3: return SetDlcText(text, doneCommands);
    case 4: return SetTxMethodText(text, doneCommands);
    case 5: return SetCycleTimeText(text, doneCommands);
    case 7: return SetComment(text, doneCommands);
    default: AssertFailed("0", Unit(), 476);
    }
}

VValidationResultSet VSgbGridMessageForNetworkTxMessages::CheckModifiable(int column)
{
    VValidationResultSet row = VSgbViewDataRoot::CheckModifiable(-1);
    if (row.Type() != 0 || column < 0)
        return row;
    switch (column) {
    case 0:
    case 6: return Refused205Result();
    case 4: return CheckTxMethodModifiable();
    case 5: return CheckCycleTimeModifiable();
    default: return VValidationResultSet();
    }
}

std::array<VSgbAttributeRange, 2> VSgbGridMessageForNetworkTxMessages::AttributeRanges()
{
    return { { { kMessageAttrType, this }, { -1, nullptr } } };
}

VSgbGridNodeTxMsgForNetworkTxMessages::VSgbGridNodeTxMsgForNetworkTxMessages(
    VNodeTxMsgAd& adapter, VSgbDatabaseDocument& document)
    : VSgbNodeTxMsgContext(adapter, document, 30)
    , mViewMessage(adapter.GetMessageAd(), document, 30)
{
    mPropertyColumnCount = 9;
}

void VSgbGridNodeTxMsgForNetworkTxMessages::GetColumnTitles(VSgbColumnTitles& titles, int /*listKind*/)
{
    BuildListColumns(VSgbColumnSet::NetworkTxMessages, GetDocument(), titles);
}

void VSgbGridNodeTxMsgForNetworkTxMessages::GetContextHeaders(VSgbColumnTitles& titles)
{
    std::vector<int> stored = ListColumnManager(VSgbColumnSet::NetworkTxMessages, GetDocument()).GetColumns();
    BuildPropertyColumns(VSgbColumnSet::NetworkTxMessages, GetDatabase(), titles, stored);
}

void VSgbGridNodeTxMsgForNetworkTxMessages::GetPropertyTexts(VSgbTextList& texts, int /*listKind*/)
{
    for (unsigned column = 0; column < 9; ++column)
        texts.push_back(GetPropertyText(column));
}

std::string VSgbGridNodeTxMsgForNetworkTxMessages::GetPropertyText(unsigned column)
{
    switch (column) {
    case 0: return mViewMessage.GetNameText();
    case 1:
    case 7: return GetNodeAd().GetName();
    case 2: return mViewMessage.GetIdText();
    case 3: return mViewMessage.GetIdFormatText();
    case 4: return mViewMessage.GetDlcText();
    case 5: return mData.GetTxMethodText();
    case 6: return std::to_string(mData.GetCycleTime());
    case 8: return mViewMessage.GetComment();
    default: AssertFailed("0", Unit(), 196);
    }
}

bool VSgbGridNodeTxMsgForNetworkTxMessages::CanEditProperty(unsigned column)
{
    return column == 2 || column == 4 || column == 6 || column == 8;
}

bool VSgbGridNodeTxMsgForNetworkTxMessages::GetPropertyValueList(unsigned column, VSgbTextList& list, bool /*fill*/)
{
    if (column == 3)
        return MessageIdFormatListChoices(mViewMessage, list);
    if (column == 5)
        return TxMethodChoices(list);
    return false;
}

VValidationResultSet VSgbGridNodeTxMsgForNetworkTxMessages::SetAttrValueFixed(
    unsigned attrIndex, const std::string& text, VSgbDoneCommands* doneCommands)
{
    switch (attrIndex) {
    case 2: return mViewMessage.SetIdText(text, doneCommands);
    case 3: return mViewMessage.SetIdFormatText(text, doneCommands);
    case 4: return mViewMessage.SetDlcText(text, doneCommands);
    case 5: return mViewMessage.SetTxMethodText(text, doneCommands);
    case 6: return mViewMessage.SetCycleTimeText(text, doneCommands);
    case 8: return mViewMessage.SetComment(text, doneCommands);
    default: AssertFailed("0", Unit(), 196);
    }
}

VValidationResultSet VSgbGridNodeTxMsgForNetworkTxMessages::CheckModifiable(int column)
{
    VValidationResultSet row = VSgbViewDataRoot::CheckModifiable(-1);
    if (row.Type() != 0 || column < 0)
        return row;
    switch (column) {
    case 0:
    case 1:
    case 7: return Refused205Result();
    case 5: return mViewMessage.CheckTxMethodModifiable();
    case 6: return mViewMessage.CheckCycleTimeModifiable();
    default:
        if (column >= mPropertyColumnCount + mPlugInColumnCount
            && GetDatabase().IsMessageLongNameAttribute(AttributeOfColumn(*this, column)))
            return Refused205Result();
        return VValidationResultSet();
    }
}

std::array<VSgbAttributeRange, 2> VSgbGridNodeTxMsgForNetworkTxMessages::AttributeRanges()
{
    return { { { kNodeTxMsgType, this }, { kMessageAttrType, &mViewMessage } } };
}

} // namespace editor
