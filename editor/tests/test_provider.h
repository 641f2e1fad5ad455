// A small in-process OLE DB provider for the editor's tests: it offers the tables a DBC file never has
// (vehicles and their relations, node transmit and receive signals, unused value descriptions) with
// the column layouts of the editor's row records. Read-only unless the content is writable; the rows of
// each data source path are set by the test before a rowset is opened.
#pragma once

#include "editor/data/row_records.h"

#include "platform/com/guid.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace editor::testing {

inline constexpr platform::com::CLSID CLSID_TestTables
    = platform::com::guid("{26790757-7385-4407-921B-6A53992BA2C0}");

/// The rows one data source path offers, per table.
struct TestTableContent
{
    std::vector<VVehicle> vehicles; ///< Sgb_Vehicle: DB_ID, Name, Comment
    std::vector<VVehicleNetwork> vehicleNetworks; ///< Sgb_Vehicle_Network: Vehicle, Network
    std::vector<VVehicleControlUnit> vehicleEcus; ///< Sgb_Vehicle_ECU: Vehicle, ECU
    std::vector<VNodeSig> nodeTxSignals; ///< Sgb_Node_TxSig: Node, Signal
    std::vector<VNodeSig> nodeRxSignals; ///< Sgb_Node_RxSig: Node, Signal
    std::vector<VVTEntry> vtEntries; ///< Sgb_VT_Entries: DB_ID, Node, Message, Signal,
                                     ///< Rx_Node, Valuetable, Value
    std::vector<VDbInfo> dbInfos; ///< Sgb_Db_Info: DB_ID, Editor_Version, a text, a value, a text, five values
    /// Offered only when set (a DBC file's own group tables are used otherwise).
    std::optional<std::vector<VGroup>> groups; ///< Sgb_Group: DB_ID, Name, Object_Type, Group_Type, Comment
    std::optional<std::vector<VGroupObject>> groupObjects; ///< Sgb_Group_Object: the eight columns
    std::optional<std::vector<VVersioninfo>> versionInfos; ///< Sgb_Versioninfo: type, object, version, modified
    /// Sgb_Node_RxSignal with the transmitter column: Node, Message, Signal, TxNode.
    std::optional<std::vector<VNodeRxSignal>> nodeRxSignalsWithTxNode;
    /// Sgb_Attribute_Definition: DB_ID, Name, Objecttype, Valuetype, Minimum, Maximum, Enumvalues,
    /// Default_Number, Default_String, Column_Index, Comment (a DBC file's own definitions otherwise).
    std::optional<std::vector<VAttrDef>> attrDefs;
    /// Sgb_Gateway_Signal: DB_ID, Vehicle, the destination's signal, network, message and transmitter,
    /// the gateway ECU, the source's signal, network, message and receiver, Comment, Reserved_ID.
    std::optional<std::vector<VGatewaySignal>> gatewaySignals;
    /// Sgb_Network: DB_ID, Name, Comment, Protocol, Baudrate (a DBC file's own network otherwise).
    std::optional<std::vector<VNetwork>> networks;
    /// Sgb_Network_Node: Network, Node (a DBC file's own relations otherwise).
    std::optional<std::vector<VNetworkNode>> networkNodes;
    /// Sgb_Network as networks, with the name, comment, protocol and baud rate columns flagged
    /// writable; for a content that leaves networks unset.
    std::optional<std::vector<VNetwork>> editableNetworks;
    /// Sgb_Signal: DB_ID, Name, Bitsize, Byteorder, Valuetype, five numbers, Unit, Comment (a DBC
    /// file's own signals otherwise, whose value types never reach a packet's).
    std::optional<std::vector<VSignal>> signals;
    /// Tables offered in place of a file's own with one row of one integer column (the record's
    /// first; the attribute value tables: their six columns), for a test that only needs the table
    /// there, say with that row unreadable.
    std::vector<std::u16string> oneRowTables;
    /// Tables whose row at that position (from 0) cannot be read: GetData fails on it.
    std::map<std::u16string, std::size_t> unreadableRow;
    /// Tables that refuse DeleteRows once a rowset of theirs has deleted that many rows.
    std::map<std::u16string, std::size_t> refusedDeletion;
    /// The real provider opens the same path too and serves every table this one does not (but not
    /// its save interface: the database is one without a saving provider).
    bool overDbc = false;
    /// With overDbc: the session answers the real provider's save interface too, so the database is
    /// one with a saving provider.
    bool savesThroughFile = false;
    /// The data source is writable: rowsets grant IRowsetChange, and what they write stays with the
    /// path for the rowsets opened later in the process (SetTestTableContent starts it afresh).
    bool writable = false;
    /// The data source leaves out its information set: whether it is read-only cannot be asked.
    bool withoutSourceInfo = false;
};

/// Makes the provider available to CoCreateInstance in this process (once).
void RegisterTestTablesProvider();
/// Sets the rows a data source initialised with path offers to rowsets opened afterwards.
void SetTestTableContent(const std::string& path, TestTableContent content);
/// How often a rowset of this provider was asked to delete rows in this process.
std::size_t TestDeleteRowsCalls();
/// The names of the tables the provider offers.
std::vector<std::u16string> TestTableNames();

/// One vehicle, "Car" with key 1 and an empty comment.
std::vector<VVehicle> OneCarVehicles();
/// Two CAN networks at 500 kbit/s: "Powertrain" with key 1 and "Body" with key 2.
std::vector<VNetwork> PowertrainAndBodyNetworks();
/// Network/node rows, each a network key and a node key.
std::vector<VNetworkNode> NetworkNodeRows(const std::vector<std::pair<long, long>>& links);

} // namespace editor::testing
