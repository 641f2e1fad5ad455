// What the view data needs of the explorer's list, tree and list windows. The explorer implements
// these interfaces; the view data fills and refreshes lists through them and never sees a window.
#pragma once

#include <memory>
#include <string>

namespace editor {

class VSgbDatabaseDocument;
class VSgbUpdateHint;
class VSgbViewDataRoot;
class VSgbViewAttrDef;
class VSgbViewControlUnit;
class VSgbViewControlUnitEnvVar;
class VSgbViewControlUnitNode;
class VSgbViewEnvVar;
class VSgbViewEnvVars;
class VSgbViewNetworkNodeGroup;
class VSgbViewNodeGroup;
class VSgbViewNodeGroupNode;
class VSgbViewNodeGroups;
class VSgbViewMessageSignalGroup;
class VSgbViewSignalGroup;
class VSgbViewSignalGroupSignalGroup;
class VSgbViewVehicle;
class VSgbViewVehicleControlUnit;
class VSgbViewVehicleControlUnits;
class VSgbViewVehicleNetworks;
class VSgbViewVehicleNetwork;
class VSgbViewVehicles;
class VSgbViewMessage;
class VSgbViewMessageSignal;
class VSgbViewMessages;
class VSgbViewNodes;
class VSgbViewAttrDefs;
class VSgbViewNodeTxMessages;
class VSgbViewNodeTxMsg;
class VSgbViewNodeRxSig;
class VSgbViewNodeTxSig;
class VSgbViewNodeRxSignal;
class VSgbViewNodeRxMessages;
class VSgbViewControlUnitEnvVars;
class VSgbViewNodeRxSignals;
class VSgbViewNodeTxSignals;
class VSgbViewVehicleGateways;
class VSgbViewVehicleGatewaySignals;
class VSgbViewVehicleNetworkTxMessages;
class VSgbViewVehicleNetworkSignals;
class VSgbViewNodeRxSigs;
class VSgbViewNodeTxSigs;
class VSgbViewNetworkTxMessages;
class VSgbViewNetworkTxSignals;
class VSgbViewControlUnits;
class VSgbViewNetworks;
class VSgbViewSignals;
class VSgbViewNode;
class VSgbViewNetwork;
class VSgbViewNetworkNode;
class VSgbViewSignal;
class VSgbViewSignalSubsignal;
class VSgbViewValueDescription;
class VSgbViewValueTable;
class VSgbViewValueTables;

/// One explorer list pane. Its rows' views and its owner (the object whose children it shows) belong
/// to the list.
class VSgbExplorerList
{
public:
    virtual ~VSgbExplorerList() = default;

    virtual const VSgbViewDataRoot* GetListOwner() const = 0;
    /// Keeps the view as the owner, deleting the previous one.
    virtual void SetListOwner(std::unique_ptr<VSgbViewDataRoot> owner) = 0;
    /// Destroys every row's view and removes every row and column.
    virtual void DeleteAllItemsAndColumns() = 0;
    virtual void SetRedraw(bool redraw) = 0;
    /// Drops the column set, turns dragging of column headers off and resets the sort (ascending, no
    /// sort column): the list is refilled next.
    virtual void PrepareRefill() = 0;
    virtual void Invalidate() = 0;
    /// Whether the pane shows a caption; a pane that shows one sits in an explorer frame.
    virtual bool ShowsCaption() const = 0;
    /// Sets the explorer frame's caption above the list; false when the pane has no frame.
    virtual bool SetListCaption(const std::string& caption) = 0;
    /// Titles the window of a list opened by OpenView.
    virtual void SetWindowTitle(const std::string& title) = 0;

    /// Lists the owner's children: with a hint that creates nothing and rebuilds neither the list's
    /// type nor every type the shown rows are refreshed in place; otherwise the rows are collected
    /// again with the columns of the document's column set. The number of rows.
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewNetwork& owner, const VSgbUpdateHint* hint) = 0;
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewNetworkNode& owner, const VSgbUpdateHint* hint) = 0;
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewControlUnit& owner, const VSgbUpdateHint* hint) = 0;
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewControlUnitEnvVar& owner, const VSgbUpdateHint* hint) = 0;
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewControlUnitNode& owner, const VSgbUpdateHint* hint) = 0;
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewSignal& owner, const VSgbUpdateHint* hint) = 0;
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewSignalSubsignal& owner, const VSgbUpdateHint* hint) = 0;
    /// A message's signals; a node's sent and received signals.
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewMessage& owner, const VSgbUpdateHint* hint) = 0;
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewNode& owner, const VSgbUpdateHint* hint) = 0;
    /// The signals of a message signal's message.
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewMessageSignal& owner, const VSgbUpdateHint* hint) = 0;
    /// Every node, every message of the database.
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewNodes& owner, const VSgbUpdateHint* hint) = 0;
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewMessages& owner, const VSgbUpdateHint* hint) = 0;
    /// Every attribute definition; the messages a node sends.
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewAttrDefs& owner, const VSgbUpdateHint* hint) = 0;
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewNodeTxMessages& owner, const VSgbUpdateHint* hint) = 0;
    /// The signals of a node/transmitted-message row's message.
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewNodeTxMsg& owner, const VSgbUpdateHint* hint) = 0;
    /// Attribute definitions are no list owners: the explorer fails the assertion "0".
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewAttrDef& owner, const VSgbUpdateHint* hint) = 0;
    /// Every value table; a table's or a description's own row.
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewValueTables& owner, const VSgbUpdateHint* hint) = 0;
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewValueTable& owner, const VSgbUpdateHint* hint) = 0;
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewValueDescription& owner, const VSgbUpdateHint* hint) = 0;
    /// The ECUs that use the variable; every variable.
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewEnvVar& owner, const VSgbUpdateHint* hint) = 0;
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewEnvVars& owner, const VSgbUpdateHint* hint) = 0;
    /// A group's members; every group; a member's node children; the nodes of a network's group.
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewNodeGroup& owner, const VSgbUpdateHint* hint) = 0;
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewNodeGroups& owner, const VSgbUpdateHint* hint) = 0;
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewNodeGroupNode& owner, const VSgbUpdateHint* hint) = 0;
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewNetworkNodeGroup& owner, const VSgbUpdateHint* hint) = 0;
    /// The message signals of a group (a group by itself only repaints the list).
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewSignalGroup& owner, const VSgbUpdateHint* hint) = 0;
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewMessageSignalGroup& owner, const VSgbUpdateHint* hint) = 0;
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewSignalGroupSignalGroup& owner, const VSgbUpdateHint* hint) = 0;
    /// Every vehicle; a vehicle's ECU and network links; an ECU link's nodes; a network link's nodes.
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewVehicles& owner, const VSgbUpdateHint* hint) = 0;
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewVehicle& owner, const VSgbUpdateHint* hint) = 0;
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewVehicleControlUnit& owner, const VSgbUpdateHint* hint) = 0;
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewVehicleNetwork& owner, const VSgbUpdateHint* hint) = 0;
    /// A vehicle's ECU links; its network links.
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewVehicleControlUnits& owner, const VSgbUpdateHint* hint) = 0;
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewVehicleNetworks& owner, const VSgbUpdateHint* hint) = 0;
    /// The vehicle folders that only show lists; 0 (nothing listed) unless the explorer lists them.
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewVehicleGateways& owner, const VSgbUpdateHint* hint);
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewVehicleGatewaySignals& owner, const VSgbUpdateHint* hint);
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewVehicleNetworkTxMessages& owner, const VSgbUpdateHint* hint);
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewVehicleNetworkSignals& owner, const VSgbUpdateHint* hint);
    /// The rows under a node's direct signal link and under a mapped reception (the signal's row). The
    /// default adds none and answers 0; lists that show such owners override them.
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewNodeRxSig& owner, const VSgbUpdateHint* hint);
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewNodeTxSig& owner, const VSgbUpdateHint* hint);
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewNodeRxSignal& owner, const VSgbUpdateHint* hint);
    /// A node's received messages, received and sent message signals, received and sent direct
    /// signal links; the defaults add no row and answer 0.
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewNodeRxMessages& owner, const VSgbUpdateHint* hint);
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewNodeRxSignals& owner, const VSgbUpdateHint* hint);
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewNodeTxSignals& owner, const VSgbUpdateHint* hint);
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewNodeRxSigs& owner, const VSgbUpdateHint* hint);
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewNodeTxSigs& owner, const VSgbUpdateHint* hint);
    /// A network's sent messages and message signals; every control unit, network, signal. The
    /// defaults add no row and answer 0.
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewNetworkTxMessages& owner, const VSgbUpdateHint* hint);
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewNetworkTxSignals& owner, const VSgbUpdateHint* hint);
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewControlUnits& owner, const VSgbUpdateHint* hint);
    /// An ECU's environment variables; the default adds no row and answers 0.
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewControlUnitEnvVars& owner, const VSgbUpdateHint* hint);
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewNetworks& owner, const VSgbUpdateHint* hint);
    virtual int FillObjectList(VSgbDatabaseDocument& document, VSgbViewSignals& owner, const VSgbUpdateHint* hint);
};

/// The explorer tree, as far as a view sorts the children of its item.
class VSgbExplorerTree
{
public:
    virtual ~VSgbExplorerTree() = default;
    /// Orders the item's children by their texts.
    virtual void SortChildren(void* item) = 0;
    /// Orders the item's children with the comparison (negative: a before b).
    virtual void SortChildren(void* item, int (*compare)(const VSgbViewDataRoot& a, const VSgbViewDataRoot& b)) = 0;
};

/// The application side: list windows.
class VSgbExplorerHost
{
public:
    virtual ~VSgbExplorerHost() = default;
    /// Opens a list window of the document from the application's list template (visible, without
    /// the document title in its caption); its list, or null when no window could be made.
    virtual VSgbExplorerList* OpenListFrame(VSgbDatabaseDocument& document, VSgbViewDataRoot& owner) = 0;
};

/// Installs the host (null: none); the previous one.
VSgbExplorerHost* SetExplorerHost(VSgbExplorerHost* host);
VSgbExplorerHost* GetExplorerHost();

/// The steps every view runs to fill a list with its children: the list takes a clone of the owner
/// unless it shows it already, is cleared and prepared, runs fill, gets the owner's description as
/// caption (the assertion "mExplorerFrame" for a captioned pane without a frame) and is redrawn.
void FillListWith(VSgbExplorerList& list, VSgbViewDataRoot& owner, int (*fill)(VSgbExplorerList&, VSgbViewDataRoot&));

} // namespace editor
