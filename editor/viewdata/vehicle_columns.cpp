/*
 * Builds the column titles and widths of the vehicle-related lists and answers where their
 * attribute columns lie. A list's columns come in three blocks: fixed titles, then plug-in
 * columns, then one block of attribute columns per object type. The fixed table, the plug-in type
 * and the attribute types are chosen per list by helpers that both the builders and the counting
 * functions call, so titles and column indices agree. Stored widths come from the document's
 * column managers and go back there; the contents list has fixed widths and uses no manager.
 */
#include "editor/viewdata/vehicle_columns.h"

#include "editor/data/attribute_ad.h"
#include "editor/data/database.h"
#include "editor/document/sgb_document.h"
#include "editor/shell/assertion.h"
#include "editor/strings/res_string.h"
#include "editor/userinfo/user_infos.h"
#include "editor/viewdata/column_sets.h"

namespace editor {

namespace {

constexpr unsigned kTitleName = 33189, kTitleComment = 33191, kTitleEcu = 33222, kTitleNetwork = 33219,
                   kTitleVehicle = 33113, kTitleNetworks = 32874, kTitleNode = 33220, kTitleAddress = 33224,
                   kTitleMessage = 33208, kTitleId = 33190, kTitleIdFormat = 33213, kTitleDlc = 33210,
                   kTitleTxMethod = 33211, kTitleCycleTime = 33225, kTitleTransmitter = 33226,
                   kTitleMultiplexing = 33851, kTitleStartbit = 33232, kTitleLengthBit = 33197,
                   kTitleByteOrder = 33206, kTitleValueType = 33203, kTitleInitialValue = 33205, kTitleFactor = 33228,
                   kTitleOffset = 33229, kTitleMinimum = 33199, kTitleMaximum = 33198, kTitleUnit = 33204,
                   kTitleValueTable = 33268;
/// "Protocol" and "Baud Rate", kept as texts by the column builder.
constexpr unsigned kTitleProtocol = 1, kTitleBaudRate = 2;

// Fixed columns of a list in display order, each with its default width. The contents list returns
// nothing here because BuildVehicleListTitles composes its two titles itself.
std::vector<VSgbFixedColumn> VehicleListFixed(VSgbVehicleList list, VSgbDatabase& database)
{
    switch (list) {
    case VSgbVehicleList::Vehicles:
        return { { kTitleName, 250, 0 }, { kTitleComment, 150, 0 } };
    case VSgbVehicleList::Contents:
        return {};
    case VSgbVehicleList::Networks:
        return { { kTitleNetwork, 250, 0 }, { kTitleVehicle, 250, 0 }, { kTitleProtocol, 100, 0 },
            { kTitleBaudRate, 50, 0 }, { kTitleComment, 150, 0 } };
    case VSgbVehicleList::NetworkNodes:
        return { { kTitleNode, 250, 0 }, { kTitleNetwork, 250, 0 }, { kTitleAddress, 55, 0 }, { kTitleEcu, 250, 0 },
            { kTitleComment, 150, 0 } };
    case VSgbVehicleList::NetworkTxMessages: {
        std::vector<VSgbFixedColumn> columns = { { kTitleMessage, 250, 0 } };
        // The node column exists only when the database has this table, so the list has 9 fixed
        // columns with it and 8 without. The plug-in type and the attribute types switch on the
        // same condition and must change together with this one.
        if (database.HasNodeTxMsgTable())
            columns.push_back({ kTitleNode, 250, 0 });
        columns.insert(columns.end(), { { kTitleId, 55, 0 }, { kTitleIdFormat, 100, 0 }, { kTitleDlc, 50, 0 },
            { kTitleTxMethod, 100, 0 }, { kTitleCycleTime, 50, 0 }, { kTitleTransmitter, 100, 0 },
            { kTitleComment, 150, 0 } });
        return columns;
    }
    case VSgbVehicleList::NetworkSignals:
        return { { kTitleName, 250, 0 }, { kTitleMessage, 250, 0 }, { kTitleMultiplexing, 100, 0 },
            { kTitleStartbit, 50, 0 }, { kTitleTransmitter, 100, 0 }, { kTitleLengthBit, 50, 0 },
            { kTitleByteOrder, 100, 0 }, { kTitleValueType, 100, 0 }, { kTitleInitialValue, 50, 0 },
            { kTitleFactor, 50, 0 }, { kTitleOffset, 50, 0 }, { kTitleMinimum, 50, 0 }, { kTitleMaximum, 50, 0 },
            { kTitleUnit, 100, 0 }, { kTitleValueTable, 100, 0 }, { kTitleComment, 150, 0 } };
    case VSgbVehicleList::ControlUnitNodes:
        return { { kTitleNode, 250, 0 }, { kTitleEcu, 250, 0 }, { kTitleAddress, 55, 0 }, { kTitleNetwork, 250, 0 },
            { kTitleComment, 150, 0 } };
    case VSgbVehicleList::ControlUnits:
        return { { kTitleEcu, 250, 0 }, { kTitleVehicle, 250, 0 }, { kTitleNetworks, 100, 0 } };
    }
    // Reached only for a value that no case names; such a list gets no fixed columns.
    return {};
}

/// The plug-in object type of the list; -1 for none.
int VehicleListPlugInType(VSgbVehicleList list, VSgbDatabase& database)
{
    switch (list) {
    case VSgbVehicleList::Vehicles: return 0;
    case VSgbVehicleList::NetworkTxMessages: return database.HasNodeTxMsgTable() ? 35 : 8;
    case VSgbVehicleList::NetworkSignals: return 9;
    default: return -1;
    }
}

// Object types whose attribute definitions become columns, in column order. The title builder,
// CollectVehicleListAttrDefs and GetVehicleAttrColumnRange all walk this sequence, so reordering
// it moves the columns and their index ranges together.
std::vector<int> VehicleListAttrTypes(VSgbVehicleList list, VSgbDatabase& database)
{
    switch (list) {
    case VSgbVehicleList::Vehicles: return { 0 };
    case VSgbVehicleList::Contents: return {};
    case VSgbVehicleList::Networks: return { 1, 2 };
    case VSgbVehicleList::NetworkNodes: return { 3, 6 };
    case VSgbVehicleList::NetworkTxMessages:
        return database.HasNodeTxMsgTable() ? std::vector<int> { 35, 8 } : std::vector<int> { 8 };
    case VSgbVehicleList::NetworkSignals: return { 9, 10 };
    case VSgbVehicleList::ControlUnitNodes: return { 5, 6 };
    case VSgbVehicleList::ControlUnits: return { 13, 4 };
    }
    return {};
}

/// Fixed titles from the table at the list kind, then plug-in and attribute columns, default widths.
void BuildVehicleRowColumns(const std::vector<VSgbFixedColumn>& fixed, VSgbDatabaseDocument& document, int plugInType,
    int attrType, int listKind, VSgbColumnTitles& titles)
{
    // The default widths stand in for stored ones. The same vector then goes to the plug-in and
    // attribute steps, so they receive a filled vector here and not an empty one.
    std::vector<int> widths;
    for (const VSgbFixedColumn& column : fixed)
        widths.push_back(column.width);
    AppendFixedColumns(fixed, listKind, titles, widths);
    if (plugInType >= 0)
        AddPlugInColumns(document, titles, widths, plugInType);
    // Must come last: titles.size() is the number of columns already present, which places the
    // attribute columns behind the fixed and plug-in ones.
    AddAttrDefColumns(document.GetDatabase(), attrType, titles, titles.size(), widths, listKind);
}

} // namespace

// The enumerator's numeric value is the key of the column manager, so renumbering VSgbVehicleList
// would make a list look up another manager or none. A null result trips the assertion.
VSgbColumnManager& VehicleListManager(VSgbVehicleList list, VSgbDatabaseDocument& document)
{
    VSgbColumnManager* manager = document.GetUserInfos().GetColumnManager(static_cast<int>(list));
    SgbAssert(manager != nullptr, "columnManager", "ViewData\\SgbViewVehicle", 100);
    return *manager;
}

// Works like VehicleListManager, but with the literal key 1027, as this list is not selected
// through a VSgbVehicleList parameter.
VSgbColumnManager& GatewaySignalListManager(VSgbDatabaseDocument& document)
{
    VSgbColumnManager* manager = document.GetUserInfos().GetColumnManager(1027);
    SgbAssert(manager != nullptr, "columnManager", "ViewData\\SgbViewVehicle", 110);
    return *manager;
}

// Appends only the fixed titles. The widths are taken by value, so filling in the defaults for an
// empty vector does not reach the caller's copy.
void BuildVehicleListTitles(VSgbVehicleList list, VSgbDatabase& database, VSgbColumnTitles& titles,
    std::vector<int> storedWidths)
{
    // The first title joins two resource texts with " / ". Both widths are always 250, whatever
    // was stored.
    if (list == VSgbVehicleList::Contents) {
        titles.push_back({ VResString(kTitleEcu).str() + " / " + VResString(kTitleNetwork).str(), 250 });
        titles.push_back({ VResString(kTitleVehicle).str(), 250 });
        return;
    }
    const std::vector<VSgbFixedColumn> fixed = VehicleListFixed(list, database);
    if (storedWidths.empty())
        for (const VSgbFixedColumn& column : fixed)
            storedWidths.push_back(column.width);
    AppendFixedColumns(fixed, 30, titles, storedWidths);
}

// Full column set of a list: fixed titles, plug-in columns, then attribute columns for each type.
// When nothing is stored, the plug-in and attribute steps still get the empty vector, since the
// defaults are filled in only inside BuildVehicleListTitles.
void BuildVehicleListColumns(VSgbVehicleList list, VSgbDatabaseDocument& document, VSgbColumnTitles& titles)
{
    VSgbDatabase& database = document.GetDatabase();
    // Leaves before the manager lookup, so the contents list never needs a column manager.
    if (list == VSgbVehicleList::Contents) {
        BuildVehicleListTitles(list, database, titles, {});
        return;
    }
    const std::vector<int> stored = VehicleListManager(list, document).GetColumns();
    BuildVehicleListTitles(list, database, titles, stored);
    const int plugInType = VehicleListPlugInType(list, database);
    // The test has to include 0, because 0 is the plug-in type of the vehicles list; only -1 means
    // none.
    if (plugInType >= 0)
        AddPlugInColumns(document, titles, stored, plugInType);
    // titles.size() is read anew on each pass, so a type's columns start behind those of the type
    // before.
    for (int type : VehicleListAttrTypes(list, database))
        AddAttrDefColumns(database, type, titles, titles.size(), stored, 30);
}

void SaveVehicleListColumnWidths(VSgbVehicleList list, VSgbDatabaseDocument& document, const std::vector<int>& widths)
{
    // Without this return the manager lookup would run for a list whose widths are never read
    // back.
    if (list == VSgbVehicleList::Contents)
        return;
    VehicleListManager(list, document).SetColumnWidths(widths);
}

// The 2 matches the two titles that BuildVehicleListTitles appends by hand for the contents list;
// the table is empty there and would give 0. Plug-in columns are not counted.
int CountVehicleListFixedColumns(VSgbVehicleList list, VSgbDatabase& database)
{
    return list == VSgbVehicleList::Contents ? 2 : static_cast<int>(VehicleListFixed(list, database).size());
}

// Definitions in the order of the attribute columns, grouped by type. Nothing is sorted or merged
// across types, which keeps the indices in step with GetVehicleAttrColumnRange.
std::vector<VAttrDefAd*> CollectVehicleListAttrDefs(VSgbVehicleList list, VSgbDatabase& database)
{
    std::vector<VAttrDefAd*> definitions;
    for (int type : VehicleListAttrTypes(list, database)) {
        const std::vector<VAttrDefAd*> ofType = database.CollectAttrDefsOfObjectType(type);
        definitions.insert(definitions.end(), ofType.begin(), ofType.end());
    }
    return definitions;
}

int CountVehicleListAttrDefs(VSgbVehicleList list, VSgbDatabase& database)
{
    return static_cast<int>(CollectVehicleListAttrDefs(list, database).size());
}

// Yields the half-open range [begin, end) of the columns of one object type. firstAttrColumn must
// already count the plug-in columns, if the list has some. Example for the signal list with types
// 9 and 10, first column 16, three definitions for 9 and two for 10: asking for 10 passes 16 to 19
// and returns 19 to 21. A type without definitions gives begin equal to end.
void GetVehicleAttrColumnRange(VSgbVehicleList list, VSgbDatabase& database, int objectType, int firstAttrColumn,
    int& begin, int& end)
{
    begin = firstAttrColumn;
    end = firstAttrColumn;
    const std::vector<int> types = VehicleListAttrTypes(list, database);
    for (std::size_t i = 0; i < types.size(); ++i) {
        begin = end;
        end = begin + static_cast<int>(database.CollectAttrDefsOfObjectType(types[i]).size());
        if (types[i] == objectType)
            return;
    }
    // Reached when the list has no such object type. The outputs then hold the range of the last
    // type walked, or firstAttrColumn twice if the list has no types.
    AssertFailed("0", "ViewData\\SgbViewVehicle", 300);
}

// Plug-in type and attribute type are both 0 here, as in the vehicles list. The comment column
// carries 30 where that list's table has 0, because this set is built for a varying list kind.
void GetVehicleColumns(VSgbDatabaseDocument& document, VSgbColumnTitles& titles, int listKind)
{
    BuildVehicleRowColumns({ { kTitleName, 250, 0 }, { kTitleComment, 150, 30 } }, document, 0, 0, listKind, titles);
}

// Passes -1 to skip plug-in columns and takes attributes of type 13 only, while the control unit
// list also shows type 4 and a networks column.
void GetVehicleControlUnitColumns(VSgbDatabaseDocument& document, VSgbColumnTitles& titles, int listKind)
{
    BuildVehicleRowColumns({ { kTitleEcu, 250, 0 }, { kTitleVehicle, 250, 0 } }, document, -1, 13, listKind, titles);
}

// Likewise without plug-in columns, and with attributes of type 1 only; the networks list adds
// type 2 and the protocol, baud rate and comment columns.
void GetVehicleNetworkColumns(VSgbDatabaseDocument& document, VSgbColumnTitles& titles, int listKind)
{
    BuildVehicleRowColumns({ { kTitleNetwork, 250, 0 }, { kTitleVehicle, 250, 0 } }, document, -1, 1, listKind, titles);
}

} // namespace editor
