#include "editor/grids/grid_makers.h"

#include "editor/grids/env_var_grids.h"
#include "editor/grids/grid_factory.h"
#include "editor/grids/message_grids.h"
#include "editor/grids/node_grids.h"
#include "editor/grids/node_signal_grids.h"
#include "editor/grids/object_grids.h"
#include "editor/grids/table_vehicle_grids.h"
#include "editor/viewdata/view_data.h"

#include <typeindex>
#include <typeinfo>

namespace editor {

namespace {

template <typename View, typename Grid, typename Ad>
void MakeGridsOf(std::unique_ptr<Grid> (*create)(VSgbDatabaseDocument&, Ad&, int))
{
    SetGridMaker(std::type_index(typeid(View)), [create](VSgbViewDataRoot& row) -> std::unique_ptr<VSgbViewDataRoot> {
        View& view = static_cast<View&>(row);
        return create(view.GetDocument(), view.GetData(), view.GetListKind());
    });
}

template <typename View> void ForgetGridsOf()
{
    SetGridMaker(std::type_index(typeid(View)), nullptr);
}

// Every view class with its grid, applied to one operation.
template <typename Visit> void EachGridView(Visit visit)
{
    visit.template operator()<VSgbViewAttrDef>(&CreateGridAttrDef);
    visit.template operator()<VSgbViewControlUnit>(&CreateGridControlUnit);
    visit.template operator()<VSgbViewNetwork>(&CreateGridNetwork);
    visit.template operator()<VSgbViewSignal>(&CreateGridSignal);
    visit.template operator()<VSgbViewSignalSubsignal>(&CreateGridSignalSubsignal);
    visit.template operator()<VSgbViewNetworkNode>(&CreateGridNetworkNode);
    visit.template operator()<VSgbViewControlUnitNode>(&CreateGridControlUnitNode);
    visit.template operator()<VSgbViewNode>(&CreateGridNode);
    visit.template operator()<VSgbViewControlUnitEnvVar>(&CreateGridControlUnitEnvVar);
    visit.template operator()<VSgbViewEnvVar>(&CreateGridEnvVar);
    visit.template operator()<VSgbViewGatewaySignal>(&CreateGridGatewaySignal);
    visit.template operator()<VSgbViewMessage>(&CreateGridMessage);
    // a node's received messages are messages with the node beside them
    visit.template operator()<VSgbViewNodeRxMessage>(&CreateGridMessage);
    visit.template operator()<VSgbViewMessageSignal>(&CreateGridMessageSignal);
    visit.template operator()<VSgbViewMessageSignalTx>(&CreateGridMessageSignalTx);
    visit.template operator()<VSgbViewNodeTxMsg>(&CreateGridNodeTxMsg);
    visit.template operator()<VSgbViewNodeRxSig>(&CreateGridNodeRxSig);
    visit.template operator()<VSgbViewNodeTxSig>(&CreateGridNodeTxSig);
    visit.template operator()<VSgbViewNodeRxSigUnmapped>(&CreateGridNodeRxSigUnmapped);
    visit.template operator()<VSgbViewNodeTxSigUnmapped>(&CreateGridNodeTxSigUnmapped);
    visit.template operator()<VSgbViewNodeRxSignal>(&CreateGridNodeRxSignal);
    visit.template operator()<VSgbViewValueTable>(&CreateGridValueTable);
    visit.template operator()<VSgbViewValueDescription>(&CreateGridValueDescription);
    visit.template operator()<VSgbViewVehicle>(&CreateGridVehicle);
    visit.template operator()<VSgbViewVehicleControlUnit>(&CreateGridVehicleControlUnit);
    visit.template operator()<VSgbViewVehicleNetwork>(&CreateGridVehicleNetwork);
    visit.template operator()<VSgbViewNodeGroup>(&CreateGridNodeGroup);
    visit.template operator()<VSgbViewNodeGroupNode>(&CreateGridNodeGroupNode);
    visit.template operator()<VSgbViewNetworkNodeGroup>(&CreateGridNetworkNodeGroup);
}

struct InstallMaker
{
    template <typename View, typename Grid, typename Ad>
    void operator()(std::unique_ptr<Grid> (*create)(VSgbDatabaseDocument&, Ad&, int)) const
    {
        MakeGridsOf<View>(create);
    }
};

struct RemoveMaker
{
    template <typename View, typename Grid, typename Ad>
    void operator()(std::unique_ptr<Grid> (*)(VSgbDatabaseDocument&, Ad&, int)) const
    {
        ForgetGridsOf<View>();
    }
};

} // namespace

void InstallGridMakers()
{
    EachGridView(InstallMaker {});
}

void RemoveGridMakers()
{
    EachGridView(RemoveMaker {});
}

} // namespace editor
