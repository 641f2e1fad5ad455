// The gateway dialog's working state over a vehicle with one gateway: no gateway, the first choices
// and the swap of source and destination, Define towards two destinations, Remove of fresh and stored
// entries, OK as one undo step, and the choices kept for the next opening.
#include "editor/netsheets/gateway_model.h"

#include "editor/netsheets/tests/gateway_fixture.h"
#include "editor/netsheets/tests/undo_probe.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/signal_ad.h"

#include <algorithm>

namespace editor {
namespace {

class GatewayModelTest : public testing::GatewayFixture
{
protected:
    std::vector<std::string> names(const std::vector<VNodeRxSigAd*>& list)
    {
        std::vector<std::string> out;
        for (const VNodeRxSigAd* r : list)
            out.push_back(r->GetName());
        return out;
    }
    std::vector<std::string> names(const std::vector<VNodeTxSigAd*>& list)
    {
        std::vector<std::string> out;
        for (const VNodeTxSigAd* r : list)
            out.push_back(r->GetName());
        return out;
    }
    template <typename T> T* named(const std::vector<T*>& list, const std::string& name)
    {
        for (T* item : list)
            if (item->GetName() == name)
                return item;
        ADD_FAILURE() << name;
        return nullptr;
    }
    /// gw to Body, source S, destinations W and Y defined.
    void defineTwo(VGatewaySignalModel& model)
    {
        model.SelectSourceNetwork(gw);
        model.SetSourceSelection({ named(model.SourceSignals(), "S") });
        model.SetDestSelection({ named(model.DestSignals(), "W"), named(model.DestSignals(), "Y") });
        ASSERT_TRUE(model.CanDefine());
        model.Define();
    }
    std::size_t storedGatewaySignals()
    {
        std::vector<VGatewaySignalAd*> stored;
        db().CollectGatewaySignalsOfVehicle(*car, stored);
        return stored.size();
    }
};

TEST_F(GatewayModelTest, AVehicleWithoutAGatewayHasNothingToOffer)
{
    OpenCar(false, "gw_none.dbc");
    VGatewaySignalModel model(*document, *car, nullptr, true);
    EXPECT_FALSE(model.HasGateway());
}

TEST_F(GatewayModelTest, TwoNetworksStartAsSourceAndDestinationAndChoosingTheDestinationSwapsThem)
{
    OpenCar(true, "gw_start.dbc");
    VGatewaySignalModel model(*document, *car, nullptr, true);
    ASSERT_TRUE(model.HasGateway());
    EXPECT_EQ(model.Gateway(), &Unit("GwA"));
    EXPECT_TRUE(model.CanChooseGateway());
    ASSERT_EQ(model.SourceNetworks(), (std::vector<VNetworkAd*> { body, gw }));
    EXPECT_EQ(model.SourceNetwork(), body);
    EXPECT_EQ(model.DestNetwork(), gw);
    model.SelectSourceNetwork(gw);
    EXPECT_EQ(model.SourceNetwork(), gw);
    EXPECT_EQ(model.DestNetwork(), body);
    // The only node on each side is chosen at once.
    EXPECT_EQ(model.RxNode(), &Node("GwA"));
    EXPECT_EQ(model.TxNode(), &Node("GwB"));
    EXPECT_EQ(names(model.SourceSignals()), (std::vector<std::string> { "S", "V" }));
    EXPECT_EQ(names(model.DestSignals()), (std::vector<std::string> { "S", "W", "Y" }));
    // S already reaches Body through the gateway (a derived row): grey, never selected.
    EXPECT_TRUE(model.IsDestinationUsed(*named(model.DestSignals(), "S")));
    model.SetDestSelection({ named(model.DestSignals(), "S") });
    EXPECT_TRUE(model.DestSelection().empty());
    model.SelectDestNetwork(gw);
    EXPECT_EQ(model.SourceNetwork(), body);
}

// Of the destinations, the last one left free is chosen at once; two free ones wait for the user.
TEST_F(GatewayModelTest, TheOnlyFreeDestinationIsChosenAtOnce)
{
    OpenCar(true, "gw_free.dbc");
    VGatewaySignalModel model(*document, *car, nullptr, true);
    model.SelectSourceNetwork(gw);
    ASSERT_EQ(names(model.DestSignals()), (std::vector<std::string> { "S", "W", "Y" }));
    EXPECT_TRUE(model.DestSelection().empty()); // W and Y free
    model.SetSourceSelection({ named(model.SourceSignals(), "S") });
    model.SetDestSelection({ named(model.DestSignals(), "W") });
    ASSERT_TRUE(model.CanDefine());
    model.Define();
    EXPECT_EQ(names(model.DestSelection()), std::vector<std::string> { "Y" });
}

TEST_F(GatewayModelTest, OneSourceToTwoDestinationsMakesTwoAndGreysBoth)
{
    OpenCar(true, "gw_define.dbc");
    const VSgbCommand* before = testing::NewestStep();
    {
        VGatewaySignalModel model(*document, *car, nullptr, true);
        defineTwo(model);
        ASSERT_EQ(model.WorkingList().size(), 2u);
        EXPECT_TRUE(model.IsDestinationUsed(*named(model.DestSignals(), "W")));
        EXPECT_TRUE(model.IsDestinationUsed(*named(model.DestSignals(), "Y")));
        model.SetDestSelection({ named(model.DestSignals(), "W"), named(model.DestSignals(), "Y") });
        EXPECT_TRUE(model.DestSelection().empty());
        EXPECT_FALSE(model.CanDefine());
        EXPECT_LT(model.Commit().Type(), 120);
    }
    EXPECT_EQ(storedGatewaySignals(), 2u);
    std::vector<VGatewaySignalAd*> stored;
    db().CollectGatewaySignalsOfVehicle(*car, stored);
    std::vector<std::string> routes;
    for (const VGatewaySignalAd* row : stored) {
        std::string route;
        for (const VDataAdRoot* part : row->GetParts())
            route += (part ? part->GetName() : std::string("-")) + " ";
        routes.push_back(route);
    }
    std::sort(routes.begin(), routes.end());
    // destination signal, network and sender, the gateway, then the source signal, network and receiver
    EXPECT_EQ(routes,
        (std::vector<std::string> { "W Body GwB GwA S gw_define GwA ", "Y Body GwB GwA S gw_define GwA " }));
    EXPECT_NE(testing::NewestStep(), before);
    Undo();
    EXPECT_EQ(storedGatewaySignals(), 0u);
}

TEST_F(GatewayModelTest, RemovingAFreshEntryCreatesNothingAndAStoredOneIsDeletedInOneStep)
{
    OpenCar(true, "gw_remove.dbc");
    {
        VGatewaySignalModel model(*document, *car, nullptr, true);
        defineTwo(model);
        const VGatewaySignalAd* first = model.WorkingList().front();
        EXPECT_TRUE(model.CanRemove({ first }));
        ASSERT_TRUE(model.Remove({ first }));
        ASSERT_TRUE(model.Remove({ model.WorkingList().front() }));
        const VSgbCommand* before = testing::NewestStep();
        EXPECT_EQ(model.Commit().Type(), 0);
        EXPECT_NE(testing::NewestStep(), before); // an empty step all the same
        EXPECT_EQ(storedGatewaySignals(), 0u);
    }
    {
        VGatewaySignalModel model(*document, *car, nullptr, true);
        defineTwo(model);
        EXPECT_LT(model.Commit().Type(), 120);
    }
    ASSERT_EQ(storedGatewaySignals(), 2u);
    const VSgbCommand* before = testing::NewestStep();
    {
        VGatewaySignalModel model(*document, *car, nullptr, true);
        ASSERT_EQ(model.WorkingList().size(), 2u);
        ASSERT_TRUE(model.Remove({ model.WorkingList().front() }));
        EXPECT_LT(model.Commit().Type(), 120);
    }
    EXPECT_EQ(storedGatewaySignals(), 1u);
    EXPECT_NE(testing::NewestStep(), before);
    Undo();
    EXPECT_EQ(storedGatewaySignals(), 2u);
}

TEST_F(GatewayModelTest, ARowOutsideTheWorkingListEndsTheRemoval)
{
    OpenCar(true, "gw_foreign.dbc");
    VGatewaySignalModel model(*document, *car, nullptr, true);
    defineTwo(model);
    VGatewaySignalAd foreign(*model.WorkingList().front());
    EXPECT_FALSE(model.CanRemove({ &foreign }));
    EXPECT_FALSE(model.Remove({ &foreign, model.WorkingList().front() }));
    EXPECT_EQ(model.WorkingList().size(), 2u);
}

TEST_F(GatewayModelTest, TheChoicesOfTheLastOpeningComeBackAndAReadOnlyModelDefinesNothing)
{
    OpenCar(true, "gw_remember.dbc");
    {
        VGatewaySignalModel model(*document, *car, nullptr, true);
        model.SelectSourceNetwork(gw);
        model.RememberState();
    }
    VGatewaySignalModel again(*document, *car, &Unit("GwA"), false);
    EXPECT_EQ(again.SourceNetwork(), gw);
    EXPECT_EQ(again.DestNetwork(), body);
    EXPECT_FALSE(again.CanChooseGateway());
    again.SetSourceSelection({ named(again.SourceSignals(), "S") });
    again.SetDestSelection({ named(again.DestSignals(), "W") });
    EXPECT_FALSE(again.CanDefine());
    const VGatewayDialogWidths& widths = GatewayDialogWidths();
    EXPECT_EQ(widths.source.size(), 2u);
    EXPECT_EQ(widths.gatewaySignals.size(), 7u);
}

// With three networks, a remembered destination that is not the default comes back too.
TEST_F(GatewayModelTest, ARememberedDestinationOtherThanTheDefaultComesBack)
{
    OpenCar(true, "gw_three.dbc");
    // "Cabin" also carries GwB: the networks sort as Body, Cabin, then the file's own.
    VNetwork row;
    row.dbId = testing::Key(9002);
    row.name.Set("Cabin", DBSTATUS_S_OK);
    auto* cabin = new VNetworkAd(row, nullptr, db());
    db().GetNetworkList().AddDataAd(*cabin);
    VNetworkNode onCabin;
    onCabin.first = testing::Key(9002);
    onCabin.second = testing::Key(ids["GwB"]);
    db().GetNetworkNodeList().AddDataAd(*new VNetworkNodeAd(onCabin, *cabin, Node("GwB"), nullptr, db()));
    VVehicleNetwork inCar;
    inCar.first = *car->GetDbID();
    inCar.second = testing::Key(9002);
    db().GetVehicleNetworkList().AddDataAd(*new VVehicleNetworkAd(inCar, *car, *cabin, nullptr, db()));
    {
        VGatewaySignalModel model(*document, *car, nullptr, true);
        ASSERT_EQ(model.SourceNetworks(), (std::vector<VNetworkAd*> { body, cabin, gw }));
        // Without a remembered choice: the first network, then the second.
        EXPECT_EQ(model.SourceNetwork(), body);
        EXPECT_EQ(model.DestNetwork(), cabin);
        model.SelectSourceNetwork(gw);
        model.SelectDestNetwork(body);
        ASSERT_EQ(model.SourceNetwork(), gw);
        ASSERT_EQ(model.DestNetwork(), body);
        model.RememberState();
    }
    VGatewaySignalModel again(*document, *car, nullptr, true);
    EXPECT_EQ(again.SourceNetwork(), gw);
    EXPECT_EQ(again.DestNetwork(), body);
}

// A model made with width lists shorter than the defaults replaces them by the defaults; lists as
// long as the defaults or longer stay as they are.
TEST_F(GatewayModelTest, ShortWidthListsTakeTheDefaults)
{
    OpenCar(true, "gw_widths.dbc");
    const VGatewayDialogWidths defaults { { 115, 80 }, { 115, 80 }, { 95, 75, 75, 55, 95, 75, 75 } };
    const VGatewayDialogWidths kept { { 60, 61 }, { 62, 63, 64 }, { 1, 2, 3, 4, 5, 6, 7 } };
    const struct
    {
        const char* name;
        VGatewayDialogWidths before;
        VGatewayDialogWidths after;
    } cases[] = {
        { "empty", {}, defaults },
        { "one short of each", { { 60 }, { 62 }, { 1, 2, 3, 4, 5, 6 } }, defaults },
        { "long enough", kept, kept },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GatewayDialogWidths() = c.before;
        VGatewaySignalModel model(*document, *car, nullptr, true);
        EXPECT_EQ(GatewayDialogWidths().source, c.after.source);
        EXPECT_EQ(GatewayDialogWidths().destination, c.after.destination);
        EXPECT_EQ(GatewayDialogWidths().gatewaySignals, c.after.gatewaySignals);
    }
    GatewayDialogWidths() = {};
}

// The lists are sorted by name without regard to case; names equal but for case keep the database's
// order.
TEST_F(GatewayModelTest, NamesEqualButForCaseKeepTheDatabaseOrder)
{
    OpenCar(true, "gw_case.dbc");
    db().FindSignal("V")->SetName("s");
    const std::vector<std::string> collected = names(db().CollectNodeRxSigsMatching(Node("GwA")));
    ASSERT_EQ(collected.size(), 2u);
    VGatewaySignalModel model(*document, *car, nullptr, true);
    model.SelectSourceNetwork(gw);
    EXPECT_EQ(names(model.SourceSignals()), collected);

    db().FindSignal("s")->SetName("a");
    model.SelectSourceNetwork(body);
    model.SelectSourceNetwork(gw);
    EXPECT_EQ(names(model.SourceSignals()), (std::vector<std::string> { "a", "S" }));
}

} // namespace
} // namespace editor
