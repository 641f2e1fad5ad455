/*
 * Brings a network's stored relation rows in line with the list a page shows. Both public
 * functions collect the current rows and hand them, with three small lambdas, to one shared
 * matcher that keeps, creates and deletes. Missing rows are created before surplus ones are
 * deleted. A failing change ends the step, and nothing here rolls back the changes made before it.
 */
#include "editor/netsheets/network_relations.h"

#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/commands/command.h"
#include "editor/data/database.h"
#include "editor/document/sgb_document.h"

#include <algorithm>

namespace editor {

namespace {

constexpr char kNetworkListsSource[] = "Dialogs\\SgbNetworkRelationLists";

bool endsNetworkListStep(const VValidationResultSet& result, int line)
{
    // Judges the result gathered so far, not just the last row's. A type of 150 ends the step
    // quietly, while 250 ends it and is traced as well.
    if (result.Type() < 120)
        return false;
    if (result.Type() > 243)
        TraceCommandResult(33164, result.Type(), "valResSet", kNetworkListsSource, line);
    return true;
}

// tied(row, object): the stored row relates the object.
template <typename Object, typename Row, typename Tied, typename Make, typename Drop>
VValidationResultSet matchNetworkRows(VSgbDatabaseDocument& document, const std::vector<Object*>& listed,
    std::vector<Row*> stored, Tied tied, Make make, Drop drop)
{
    VSgbDeferredUpdates deferred(document);
    VValidationResultSet result;
    for (Object* object : listed) {
        auto found = std::find_if(stored.begin(), stored.end(), [&](Row* row) { return tied(*row, *object); });
        if (found != stored.end()) {
            // A matched row leaves this working copy, so it can serve one listed object only, and
            // what remains after the loop is surplus. With A and B listed and rows for A and C
            // stored, A stays, B is made and C is dropped. An object listed twice with one row
            // asks for a second row.
            stored.erase(found);
            continue;
        }
        result.Append(make(*object));
        if (endsNetworkListStep(result, 40))
            return result;
    }
    for (Row* row : stored) {
        result.Append(drop(*row));
        if (endsNetworkListStep(result, 50))
            return result;
    }
    if (result.Type() > 243)
        TraceCommandResult(33165, result.Type(), "valResSet", kNetworkListsSource, 60);
    return result;
}

} // namespace

VValidationResultSet ApplyNetworkNodes(VSgbDatabaseDocument& document, VNetworkAd& network,
    const std::vector<VNodeAd*>& nodes, VSgbDoneCommands* doneCommands)
{
    std::vector<VNetworkNodeAd*> work;
    return matchNetworkRows(
        document, nodes, document.GetDatabase().CollectNetworkRelations(network, work),
        [](VNetworkNodeAd& row, VNodeAd& node) { return row.GetNodeAd().IsEqual(node); },
        [&](VNodeAd& node) {
            VNetworkNodeAd* made = nullptr;
            return document.CreateDataAd(network, node, made, doneCommands);
        },
        [&](VNetworkNodeAd& row) { return document.DeleteDataAd(row, doneCommands); });
}

VValidationResultSet ApplyNetworkVehicles(VSgbDatabaseDocument& document, VNetworkAd& network,
    const std::vector<VVehicleAd*>& vehicles, VSgbDoneCommands* doneCommands)
{
    return matchNetworkRows(
        document, vehicles, document.GetDatabase().CollectVehicleNetworksOfNetwork(network),
        [](VVehicleNetworkAd& row, VVehicleAd& vehicle) { return row.GetVehicleAd().IsEqual(vehicle); },
        [&](VVehicleAd& vehicle) {
            VVehicleNetworkAd* made = nullptr;
            // The vehicle is the first end of this relation, so the network comes second here,
            // unlike in the node relation.
            return document.CreateDataAd(vehicle, network, made, doneCommands);
        },
        [&](VVehicleNetworkAd& row) { return document.DeleteDataAd(row, doneCommands); });
}

} // namespace editor
