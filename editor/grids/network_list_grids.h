// The context grids of a network's node list (nodes on the network directly or through one of its
// node groups) and of the list of the messages transmitted in a network (message rows, or node and
// message pairs where the database keeps the node/transmitted-message table).
#pragma once

#include "editor/grids/context_grid.h"
#include "editor/viewdata/column_sets.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/network_views.h"
#include "editor/viewdata/node_tx_msg_view.h"
#include "editor/viewdata/node_views.h"

#include <span>

namespace editor {

using VSgbNetworkNodeContext = VSgbGridContext<VSgbGridDataRelation<VSgbViewNetworkNode>>;

/// Node, Network, Address, Comment; attributes of the pair (3), then of the node (6).
class VSgbGridNetworkNodeForNetwork : public VSgbNetworkNodeContext
{
public:
    VSgbGridNetworkNodeForNetwork(VNetworkNodeAd& adapter, VSgbDatabaseDocument& document);

    void GetColumnTitles(VSgbColumnTitles& titles, int listKind) override;
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;
    std::string GetPropertyText(unsigned column) override;
    bool CanEditProperty(unsigned column) override { return column == 2 || column == 3; }
    VValidationResultSet SetAttrValueFixed(unsigned attrIndex, const std::string& text, VSgbDoneCommands* doneCommands) override;
    /// The row's own refusal; then 205 for the names and the node's long-name attribute.
    VValidationResultSet CheckModifiable(int column) override;

protected:
    std::array<VSgbAttributeRange, 2> AttributeRanges() override;
    int OwnColumnOwner(unsigned column) override { return column < 2 ? ColumnOwnerSelf : ColumnOwnerMember; }
    void GetContextHeaders(VSgbColumnTitles& titles) override;
    const char* Unit() const override { return "ViewData\\SgbGridsForNetwork"; }

private:
    VSgbViewNode mViewNode;
};

using VSgbNodeContext = VSgbGridContext<VSgbGridDataRelation<VSgbViewNode>>;

/// A node on the network through a node group: "-" under Network and in the pair's attributes.
class VSgbGridNodeForNetwork : public VSgbNodeContext
{
public:
    VSgbGridNodeForNetwork(VNodeAd& adapter, VSgbDatabaseDocument& document);

    void GetColumnTitles(VSgbColumnTitles& titles, int listKind) override;
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;
    std::string GetPropertyText(unsigned column) override;
    bool CanEditProperty(unsigned column) override { return column == 2 || column == 3; }
    VValidationResultSet SetAttrValueFixed(unsigned attrIndex, const std::string& text, VSgbDoneCommands* doneCommands) override;
    VValidationResultSet CheckModifiable(int column) override;

protected:
    std::array<VSgbAttributeRange, 2> AttributeRanges() override;
    int OwnColumnOwner(unsigned column) override { return column < 2 ? ColumnOwnerSelf : ColumnOwnerMember; }
    void GetContextHeaders(VSgbColumnTitles& titles) override;
    const char* Unit() const override { return "ViewData\\SgbGridsForNetwork"; }

private:
    VSgbViewNode mViewNode;
};

/// The ID-Format choices of a message: with the provider's save interface the formats it may switch
/// to under the "ProtocolType" of the database's first network (an empty text without a network),
/// else all 18 message types.
bool MessageIdFormatListChoices(VSgbViewMessage& message, VSgbTextList& list);

/// The columns of the transmitted-message lists, each list a sequence of them.
enum class VSgbTxMessageColumn { Message, Node, Id, IdFormat, Dlc, TxMethod, CycleTime, Transmitter, Comment };

using VSgbTxMessageContext = VSgbGridContext<VSgbGridDataRelation<VSgbViewMessage>>;

/// Message, ID, ID-Format, DLC [Byte], Tx Method, Cycle Time, Transmitter, Comment; every column
/// the message's own (owner 1).
class VSgbGridMessageForNetworkTxMessages : public VSgbTxMessageContext
{
public:
    VSgbGridMessageForNetworkTxMessages(VMessageAd& adapter, VSgbDatabaseDocument& document);

    void GetColumnTitles(VSgbColumnTitles& titles, int listKind) override;
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;
    std::string GetPropertyText(unsigned column) override;
    bool CanEditProperty(unsigned column) override;
    bool GetPropertyValueList(unsigned column, VSgbTextList& list, bool fill) override;
    VValidationResultSet SetAttrValueFixed(unsigned attrIndex, const std::string& text, VSgbDoneCommands* doneCommands) override;
    VValidationResultSet CheckModifiable(int column) override;
    int GetColumnOwner(unsigned /*column*/) override { return ColumnOwnerSelf; }

protected:
    VSgbGridMessageForNetworkTxMessages(
        VMessageAd& adapter, VSgbDatabaseDocument& document, std::span<const VSgbTxMessageColumn> layout);
    std::array<VSgbAttributeRange, 2> AttributeRanges() override;
    int OwnColumnOwner(unsigned /*column*/) override { return ColumnOwnerSelf; }
    void GetContextHeaders(VSgbColumnTitles& titles) override;
    const char* Unit() const override { return "ViewData\\SgbGridsForNetworkTxMessages"; }
    /// The column set whose headers and stored widths the list uses.
    virtual VSgbColumnSet ColumnSet() const;
    /// The list's headers with their stored widths, plug-in and attribute columns.
    virtual void ListTitles(VSgbColumnTitles& titles);
    /// The text of the Transmitter column.
    virtual std::string TransmitterCell();

private:
    VSgbTxMessageColumn ColumnAt(unsigned column) const;

    std::span<const VSgbTxMessageColumn> mLayout;
};

/// A node's transmitted messages without the relation table: the same without Transmitter (7).
class VSgbGridMessageForNodeTxMessages : public VSgbGridMessageForNetworkTxMessages
{
public:
    VSgbGridMessageForNodeTxMessages(VMessageAd& adapter, VSgbDatabaseDocument& document);

protected:
    const char* Unit() const override { return "ViewData\\SgbGridsForNodeTxMessages"; }
    VSgbColumnSet ColumnSet() const override;
};

using VSgbNodeTxMsgContext = VSgbGridContext<VSgbGridDataRelation<VSgbViewNodeTxMsg>>;

/// Message, Node, ID, ID-Format, DLC [Byte], Tx Method, Cycle Time, Transmitter, Comment: the
/// message's columns with the relation's node, Tx method and cycle time; attributes of the pair (35),
/// then of the message (8).
class VSgbGridNodeTxMsgForNetworkTxMessages : public VSgbNodeTxMsgContext
{
public:
    VSgbGridNodeTxMsgForNetworkTxMessages(VNodeTxMsgAd& adapter, VSgbDatabaseDocument& document);

    void GetColumnTitles(VSgbColumnTitles& titles, int listKind) override;
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;
    std::string GetPropertyText(unsigned column) override;
    bool CanEditProperty(unsigned column) override;
    bool GetPropertyValueList(unsigned column, VSgbTextList& list, bool fill) override;
    VValidationResultSet SetAttrValueFixed(unsigned attrIndex, const std::string& text, VSgbDoneCommands* doneCommands) override;
    VValidationResultSet CheckModifiable(int column) override;

protected:
    VSgbGridNodeTxMsgForNetworkTxMessages(
        VNodeTxMsgAd& adapter, VSgbDatabaseDocument& document, std::span<const VSgbTxMessageColumn> layout);
    std::array<VSgbAttributeRange, 2> AttributeRanges() override;
    int OwnColumnOwner(unsigned column) override { return column < 2 ? ColumnOwnerSelf : ColumnOwnerMember; }
    void GetContextHeaders(VSgbColumnTitles& titles) override;
    const char* Unit() const override { return "ViewData\\SgbGridsForNetworkTxMessages"; }
    virtual VSgbColumnSet ColumnSet() const;
    virtual void ListTitles(VSgbColumnTitles& titles);
    virtual std::string TransmitterCell();

private:
    VSgbTxMessageColumn ColumnAt(unsigned column) const;

    VSgbViewMessage mViewMessage;
    std::span<const VSgbTxMessageColumn> mLayout;
};

/// A node's transmitted messages with the relation table: the same without Transmitter (8); the
/// plug-in columns are owned by nobody (3).
class VSgbGridNodeTxMsgForNodeTxMessages : public VSgbGridNodeTxMsgForNetworkTxMessages
{
public:
    VSgbGridNodeTxMsgForNodeTxMessages(VNodeTxMsgAd& adapter, VSgbDatabaseDocument& document);

    int GetColumnOwner(unsigned column) override;

protected:
    const char* Unit() const override { return "ViewData\\SgbGridsForNodeTxMessages"; }
    VSgbColumnSet ColumnSet() const override;
};

class VVehicleNetworkAd;

/// The vehicle network whose transmitted-messages branch is given, or null.
VVehicleNetworkAd* VehicleNetworkOfBranch(VSgbDatabase& database, const VDataAdRoot& branch);

/// A message of a vehicle network's transmitted-message list (no relation table): the network list's
/// columns, the transmitter named with its control units in the vehicle.
class VSgbGridMessageForVehicleNetworkTxMessages : public VSgbGridMessageForNetworkTxMessages
{
public:
    /// branch: the vehicle network's transmitted-messages branch of the list (not owned).
    VSgbGridMessageForVehicleNetworkTxMessages(VMessageAd& adapter, VSgbDatabaseDocument& document, VDataAdRoot& branch);

protected:
    const char* Unit() const override { return "ViewData\\SgbGridsForVNTxMessages"; }
    void ListTitles(VSgbColumnTitles& titles) override;
    /// " - " without a transmitter, else its control units in the vehicle, " - " and the node.
    std::string TransmitterCell() override;

private:
    VDataAdRoot* mTxMessagesBranchAd;
};

/// A node and message pair of a vehicle network's transmitted-message list.
class VSgbGridNodeTxMsgForVehicleNetworkTxMessages : public VSgbGridNodeTxMsgForNetworkTxMessages
{
public:
    VSgbGridNodeTxMsgForVehicleNetworkTxMessages(VNodeTxMsgAd& adapter, VSgbDatabaseDocument& document, VDataAdRoot& branch);

protected:
    const char* Unit() const override { return "ViewData\\SgbGridsForVNTxMessages"; }
    void ListTitles(VSgbColumnTitles& titles) override;
    std::string TransmitterCell() override;

private:
    VDataAdRoot* mTxMessagesBranchAd;
};

} // namespace editor
