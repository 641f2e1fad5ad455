// The column sets of the vehicle lists (vehicles, a vehicle's contents, its networks and their nodes,
// transmitted messages and signals, its ECUs and their nodes) and of vehicle and link rows: fixed
// columns, plug-in columns of one type, attribute columns of one or two types.
#pragma once

#include "editor/viewdata/view_data_root.h"

#include <vector>

namespace editor {

class VAttrDefAd;
class VSgbColumnManager;
class VSgbDatabase;
class VSgbDatabaseDocument;

/// The vehicle lists by the number of their column settings.
enum class VSgbVehicleList : int {
    Vehicles = 1000,
    Contents = 0,
    Networks = 1008,
    NetworkNodes = 1,
    NetworkTxMessages = 1028,
    NetworkSignals = 1029,
    ControlUnitNodes = 13,
    ControlUnits = 1010,
};

/// Appends the list's fixed titles; empty stored widths stand for the defaults, a column beyond the
/// stored ones gets -1.
void BuildVehicleListTitles(VSgbVehicleList list, VSgbDatabase& database, VSgbColumnTitles& titles,
    std::vector<int> storedWidths);
/// The whole set with the stored widths of the list's column settings (a vehicle's contents always
/// 250 and 250).
void BuildVehicleListColumns(VSgbVehicleList list, VSgbDatabaseDocument& document, VSgbColumnTitles& titles);
/// The column settings of the list's kind (a vehicle's contents have none: the assertion fails).
VSgbColumnManager& VehicleListManager(VSgbVehicleList list, VSgbDatabaseDocument& document);
/// The column settings of a vehicle's gateway-signal list (kind 1027).
VSgbColumnManager& GatewaySignalListManager(VSgbDatabaseDocument& document);
/// Stores the widths (a vehicle's contents store nothing).
void SaveVehicleListColumnWidths(VSgbVehicleList list, VSgbDatabaseDocument& document, const std::vector<int>& widths);
int CountVehicleListFixedColumns(VSgbVehicleList list, VSgbDatabase& database);
/// The definitions behind the list's attribute columns, in column order.
std::vector<VAttrDefAd*> CollectVehicleListAttrDefs(VSgbVehicleList list, VSgbDatabase& database);
int CountVehicleListAttrDefs(VSgbVehicleList list, VSgbDatabase& database);
/// The half-open range of one of the list's attribute types from firstAttrColumn on; a type the list
/// does not show fails the assertion "0".
void GetVehicleAttrColumnRange(VSgbVehicleList list, VSgbDatabase& database, int objectType, int firstAttrColumn,
    int& begin, int& end);

/// Row sets at a list kind, default widths: a vehicle ("Name", from 30 "Comment", plug-in and
/// attribute columns of type 0), a vehicle/ECU link (type 13) and a vehicle/network link (type 1).
void GetVehicleColumns(VSgbDatabaseDocument& document, VSgbColumnTitles& titles, int listKind);
void GetVehicleControlUnitColumns(VSgbDatabaseDocument& document, VSgbColumnTitles& titles, int listKind);
void GetVehicleNetworkColumns(VSgbDatabaseDocument& document, VSgbColumnTitles& titles, int listKind);

} // namespace editor
