// The grids of value tables and their value descriptions, of vehicles and of a vehicle's control
// units and networks, and of node groups, their members and a network's node groups.
#pragma once

#include "editor/grids/grid_columns.h"
#include "editor/viewdata/group_views.h"
#include "editor/viewdata/value_table_views.h"
#include "editor/viewdata/vehicle_views.h"

namespace editor {

/// Name (unique), Comment, Usage (shown, never written).
class VSgbGridValueTable : public VSgbGridTable<VSgbGridData<VSgbViewValueTable>, VSgbViewValueTable>
{
public:
    VSgbGridValueTable(VValueTableAd& adapter, VSgbDatabaseDocument& document);

protected:
    std::span<const VSgbGridColumn<VSgbViewValueTable>> Columns() const override;
    const char* TableUnit() const override;
};

/// Value (never written) and description: two own columns, so that a list reaches both; the
/// description is written as an undoable assignment.
class VSgbGridValueDescription
    : public VSgbGridTable<VSgbGridData<VSgbViewValueDescription>, VSgbViewValueDescription>
{
public:
    VSgbGridValueDescription(VValueDescriptionAd& adapter, VSgbDatabaseDocument& document);

    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;

protected:
    std::span<const VSgbGridColumn<VSgbViewValueDescription>> Columns() const override;
    const char* TableUnit() const override;
};

/// Name (unique), Comment.
class VSgbGridVehicle : public VSgbGridTable<VSgbGridData<VSgbViewVehicle>, VSgbViewVehicle>
{
public:
    VSgbGridVehicle(VVehicleAd& adapter, VSgbDatabaseDocument& document);

protected:
    std::span<const VSgbGridColumn<VSgbViewVehicle>> Columns() const override;
    const char* TableUnit() const override;
};

/// ECU, Vehicle: shown, never written (282); every column the row's.
class VSgbGridVehicleControlUnit : public VSgbGridDataRelation<VSgbViewVehicleControlUnit>
{
public:
    VSgbGridVehicleControlUnit(VVehicleControlUnitAd& adapter, VSgbDatabaseDocument& document);

    int GetColumnOwner(unsigned /*column*/) override { return ColumnOwnerSelf; }
    std::string GetPropertyText(unsigned column) override;
};

/// Network, Vehicle: shown, never written (282); every column the row's.
class VSgbGridVehicleNetwork : public VSgbGridDataRelation<VSgbViewVehicleNetwork>
{
public:
    VSgbGridVehicleNetwork(VVehicleNetworkAd& adapter, VSgbDatabaseDocument& document);

    int GetColumnOwner(unsigned /*column*/) override { return ColumnOwnerSelf; }
    std::string GetPropertyText(unsigned column) override;
};

/// Name (unique among node groups), Comment.
class VSgbGridNodeGroup : public VSgbGridTable<VSgbGridDataRelation<VSgbViewNodeGroup>, VSgbViewNodeGroup>
{
public:
    VSgbGridNodeGroup(VNodeGroupAd& adapter, VSgbDatabaseDocument& document);

protected:
    std::span<const VSgbGridColumn<VSgbViewNodeGroup>> Columns() const override;
    const char* TableUnit() const override;
};

/// Node, Node Group, Address, Comment; the address and comment write the node itself.
class VSgbGridNodeGroupNode : public VSgbGridTable<VSgbGridDataRelation<VSgbViewNodeGroupNode>, VSgbViewNodeGroupNode>
{
public:
    VSgbGridNodeGroupNode(VNodeGroupNodeAd& adapter, VSgbDatabaseDocument& document);

    /// The node's columns (2 and 3) answer 2, every other 1.
    int GetColumnOwner(unsigned column) override;

protected:
    std::span<const VSgbGridColumn<VSgbViewNodeGroupNode>> Columns() const override;
    const char* TableUnit() const override;
};

/// Network, Node Group: shown, never written (282); owned by nobody (0).
class VSgbGridNetworkNodeGroup : public VSgbGridDataRelation<VSgbViewNetworkNodeGroup>
{
public:
    VSgbGridNetworkNodeGroup(VNetworkNodeGroupAd& adapter, VSgbDatabaseDocument& document);

    int GetColumnOwner(unsigned /*column*/) override { return ColumnOwnerNone; }
};

} // namespace editor
