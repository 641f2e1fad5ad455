// The grids of the node lists (all nodes, the nodes of a network or of a control unit) and of the
// variables of a control unit. Each is a view class with its own columns as a table.
#pragma once

#include "editor/grids/grid_columns.h"
#include "editor/viewdata/control_unit_views.h"
#include "editor/viewdata/network_views.h"
#include "editor/viewdata/node_views.h"

namespace editor {

/// Node, Network, Address, Comment; the address and comment write the node.
class VSgbGridNetworkNode : public VSgbGridTable<VSgbGridDataRelation<VSgbViewNetworkNode>, VSgbViewNetworkNode>
{
public:
    VSgbGridNetworkNode(VNetworkNodeAd& adapter, VSgbDatabaseDocument& document);

    /// Address and Comment belong to the node (2), everything else to the row (1).
    int GetColumnOwner(unsigned column) override;

protected:
    std::span<const VSgbGridColumn<VSgbViewNetworkNode>> Columns() const override;
    const char* TableUnit() const override;
};

/// Node, ECU, Address, Comment; the address and comment write the node.
class VSgbGridControlUnitNode
    : public VSgbGridTable<VSgbGridDataRelation<VSgbViewControlUnitNode>, VSgbViewControlUnitNode>
{
public:
    VSgbGridControlUnitNode(VControlUnitNodeAd& adapter, VSgbDatabaseDocument& document);

    int GetColumnOwner(unsigned column) override;

protected:
    std::span<const VSgbGridColumn<VSgbViewControlUnitNode>> Columns() const override;
    const char* TableUnit() const override;
};

/// Name (shared names allowed), Address, Comment.
class VSgbGridNode : public VSgbGridTable<VSgbGridData<VSgbViewNode>, VSgbViewNode>
{
public:
    VSgbGridNode(VNodeAd& adapter, VSgbDatabaseDocument& document);

protected:
    std::span<const VSgbGridColumn<VSgbViewNode>> Columns() const override;
    const char* TableUnit() const override;
};

/// Environment Variable, ECU, Type, Unit, Minimum, Maximum, Initial Value, Length [Byte], Access,
/// Comment: the row's texts, every write going to the variable.
class VSgbGridControlUnitEnvVar
    : public VSgbGridTable<VSgbGridDataRelation<VSgbViewControlUnitEnvVar>, VSgbViewControlUnitEnvVar>
{
public:
    VSgbGridControlUnitEnvVar(VControlUnitEnvVarAd& adapter, VSgbDatabaseDocument& document);

    /// The variable's columns (2 to 9) answer 2, the rest 1.
    int GetColumnOwner(unsigned column) override;

protected:
    std::span<const VSgbGridColumn<VSgbViewControlUnitEnvVar>> Columns() const override;
    const char* TableUnit() const override;
};

} // namespace editor
