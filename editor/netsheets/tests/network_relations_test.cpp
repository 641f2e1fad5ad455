// The network sheet's node and vehicle list applies against a document: kept rows stay, missing
// rows are made and the rest deleted, all in the sheet's list, which Undo takes back as one step.
#include "editor/netsheets/network_relations.h"

#include "editor/netsheets/tests/gateway_fixture.h"
#include "editor/tests/refusing_database.h"
#include "editor/netsheets/tests/undo_probe.h"

#include "editor/sheets/sheet_done_commands.h"

#include <algorithm>

namespace editor {
namespace {

// Reads the relations back from the database by name, so each test compares what an apply really
// left there and not what it reported.
class NetworkRelationsTest : public testing::GatewayFixture
{
protected:
    // Sorted, so that the comparison does not depend on the order in which rows were made or
    // deleted.
    std::vector<std::string> nodesOn(VNetworkAd& network)
    {
        std::vector<std::string> names;
        for (VNodeAd* node : db().CollectNodesOfNetwork(network))
            names.push_back(node->GetName());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> vehiclesOf(VNetworkAd& network)
    {
        std::vector<std::string> names;
        for (VVehicleAd* vehicle : db().CollectVehiclesOfNetwork(network))
            names.push_back(vehicle->GetName());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(NetworkRelationsTest, TheNodeListBecomesTheNetworksRowsInOneStep)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> listed;
        std::vector<std::string> after;
        // One command for each row made or deleted: going from three nodes to "GwB" alone takes
        // two, a mere change of order none.
        std::size_t commands;
    };
    const Case cases[] = {
        { "unchanged, other order", { "Other", "GwA", "GwB" }, { "GwA", "GwB", "Other" }, 0 },
        { "one removed", { "GwA", "GwB" }, { "GwA", "GwB" }, 1 },
        { "two removed", { "GwB" }, { "GwB" }, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The distance from the start of the array gives each case a file of its own. It holds
        // only while c is a reference into cases; a copy would have an unrelated address.
        OpenCar(false, std::string("netnodes_") + std::to_string(&c - cases) + ".dbc");
        ASSERT_EQ(nodesOn(*gw), (std::vector<std::string> { "GwA", "GwB", "Other" }));
        std::vector<VNodeAd*> listed;
        for (const char* name : c.listed)
            listed.push_back(&Node(name));
        const VSgbCommand* before = testing::NewestStep();
        {
            // The inner block ends the holder's life before the newest step is read and before
            // Undo runs.
            VSgbSheetDoneCommands holder(*document, nullptr);
            VSgbDoneCommands& done = holder.GetDoneCommands();
            // Result types from 120 on are errors, so anything below counts as done.
            EXPECT_LT(ApplyNetworkNodes(*document, *gw, listed, &done).Type(), 120);
            EXPECT_EQ(done.Size(), c.commands);
            EXPECT_EQ(nodesOn(*gw), c.after);
        }
        EXPECT_NE(testing::NewestStep(), before); // the sheet's list, also an empty one
        // The rows are gone from the whole database's list too, not just from this network's view
        // of it.
        EXPECT_EQ(db().GetNetworkNodeList().size(), c.after.size());
        // The unchanged case leaves an empty list as the newest step, so there is nothing in it
        // for Undo to show.
        if (c.commands) {
            Undo();
            EXPECT_EQ(nodesOn(*gw), (std::vector<std::string> { "GwA", "GwB", "Other" }));
        }
    }
}

// A link or an unlink the database refuses with an error code, 120 the lowest, ends the list there
// with that refusal: the next node is not asked.
TEST_F(NetworkRelationsTest, ARefusedLinkOrUnlinkEndsTheListWithTheRefusal)
{
    const struct
    {
        const char* name;
        bool onBody; // Body lacks GwA and Other: two links; the gateway network unlinks all three
        int code;
    } cases[] = {
        { "a link, code 120", true, 120 },
        { "a link, code 282", true, 282 },
        { "an unlink, code 120", false, 120 },
        { "an unlink, code 282", false, 282 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto owned = std::make_unique<testing::RefusingDatabase>();
        // Taken before the pointer is moved into OpenCar; the object itself stays where it is, so
        // the reference remains usable.
        testing::RefusingDatabase& refusing = *owned;
        OpenCar(true, std::string("refused_") + std::to_string(&c - cases) + ".dbc", std::move(owned));
        VNetworkAd& network = c.onBody ? *body : *gw;
        const std::vector<std::string> before = nodesOn(network);
        ASSERT_FALSE(db().GetNetworkNodeList().empty());
        // The type is read from an existing row, so that only operations on network node rows are
        // refused.
        refusing.refuseType = db().GetNetworkNodeList().front()->GetObjectType();
        refusing.refuseWith = c.code;
        std::vector<VNodeAd*> listed;
        // For the gateway network the list stays empty, which asks for all three of its nodes to
        // be unlinked.
        if (c.onBody)
            listed = { &Node("GwA"), &Node("GwB"), &Node("Other") };
        {
            VSgbSheetDoneCommands holder(*document, nullptr);
            EXPECT_EQ(ApplyNetworkNodes(*document, network, listed, &holder.GetDoneCommands()).Type(), c.code);
        }
        // Two links or three unlinks were due; a count of 1 shows that the list stopped at the
        // first refusal.
        EXPECT_EQ(refusing.refused, 1);
        refusing.refuseWith = 0;
        EXPECT_EQ(nodesOn(network), before);
    }
}

TEST_F(NetworkRelationsTest, AVehicleTakenOutAndPutBackIsDeletedThenCreated)
{
    OpenCar(true, "netvehicles.dbc");
    ASSERT_EQ(vehiclesOf(*gw), (std::vector<std::string> { "Car" }));
    const VSgbCommand* before = testing::NewestStep();
    {
        VSgbSheetDoneCommands holder(*document, nullptr);
        // An empty list takes every vehicle off the network, here the one relation to Car.
        EXPECT_LT(ApplyNetworkVehicles(*document, *gw, {}, &holder.GetDoneCommands()).Type(), 120);
        EXPECT_EQ(holder.GetDoneCommands().Size(), 1u);
    }
    EXPECT_TRUE(vehiclesOf(*gw).empty());
    EXPECT_NE(testing::NewestStep(), before);
    {
        VSgbSheetDoneCommands holder(*document, nullptr);
        // The same vehicle object is listed again: only its relation to the network was deleted,
        // not the vehicle.
        EXPECT_LT(ApplyNetworkVehicles(*document, *gw, { car }, &holder.GetDoneCommands()).Type(), 120);
    }
    EXPECT_EQ(vehiclesOf(*gw), (std::vector<std::string> { "Car" }));
    // An unchanged list writes nothing.
    const VSgbCommand* kept = testing::NewestStep();
    const std::size_t steps = UndoSteps();
    // No command list is passed here, so a step recorded by the function itself would show in the
    // newest step or in the count.
    EXPECT_EQ(ApplyNetworkVehicles(*document, *gw, { car }, nullptr).Type(), 0);
    EXPECT_EQ(testing::NewestStep(), kept);
    EXPECT_EQ(UndoSteps(), steps);
}

} // namespace
} // namespace editor
