// A vehicle with one gateway for the gateway dialog's tests: a DBC file (network "gw") under the
// suite's test provider with the vehicle "Car", direct node signals and a writable gateway signal
// table (GwA receives S and V, GwB sends S, W and Y), and a second network "Body" added in memory on which the control unit GwA has its node GwB.
#pragma once

#include "editor/viewdata/tests/view_fixture.h"

#include "editor/netsheets/gateway_model.h"

#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/tests/test_provider.h"

#include <map>
#include <memory>
#include <string>

namespace editor::testing {

inline constexpr char kGatewayBody[] = R"(BU_: GwA GwB Other
BO_ 1 M1: 8 GwB
 SG_ S : 0|8@1+ (1,0) [0|255] "" GwA
 SG_ W : 8|8@1+ (1,0) [0|255] "" GwA
BO_ 2 M2: 8 Other
 SG_ V : 0|8@1+ (1,0) [0|255] "" GwA
BO_ 3 M3: 8 Other
 SG_ Y : 0|8@1+ (1,0) [0|255] "" Other
)";

class GatewayFixture : public ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        ForgetGatewayChoices();
    }
    /// withBody false leaves GwA on one network only: no gateway. made, when given, is the database opened.
    void OpenCar(bool withBody, const std::string& name = "gw.dbc", std::unique_ptr<VSgbDatabase> made = nullptr)
    {
        path = WriteDbc(std::string(kHeader) + kGatewayBody, name);
        ids = IdsOf(path);
        ++ids["net"]; // the provider numbers networks from one counter of the process
        TestTableContent content;
        AddCar(content, ids["net"], ids["ecu:GwA"]);
        auto link = [&](const char* node, const char* signal) {
            VNodeSig row;
            row.first = Key(ids[node]);
            row.second = Key(ids[signal]);
            return row;
        };
        content.nodeRxSignals = { link("GwA", "S"), link("GwA", "V") };
        content.nodeTxSignals = { link("GwB", "S"), link("GwB", "W"), link("GwB", "Y"), link("Other", "V") };
        content.gatewaySignals = std::vector<VGatewaySignal> {};
        content.writable = true;
        std::unique_ptr<VSgbDatabase> database = made ? std::move(made) : std::make_unique<VSgbDatabase>();
        ASSERT_EQ(OpenOverDbc(*database, path, content), 0);
        document = std::make_unique<VSgbDatabaseDocument>(std::move(database));
        gw = db().GetNetworkList().front();
        car = db().GetVehicleList().front();
        if (withBody)
            AddBody();
    }
    void AddBody()
    {
        VNetwork row;
        row.dbId = Key(9001);
        row.name.Set("Body", DBSTATUS_S_OK);
        body = new VNetworkAd(row, nullptr, db());
        db().GetNetworkList().AddDataAd(*body);
        VNetworkNode onBody;
        onBody.first = Key(9001);
        onBody.second = Key(ids["GwB"]);
        db().GetNetworkNodeList().AddDataAd(*new VNetworkNodeAd(onBody, *body, Node("GwB"), nullptr, db()));
        VVehicleNetwork inCar;
        inCar.first = *car->GetDbID();
        inCar.second = Key(9001);
        db().GetVehicleNetworkList().AddDataAd(*new VVehicleNetworkAd(inCar, *car, *body, nullptr, db()));
        VControlUnitNode second;
        second.first = *Unit("GwA").GetDbID();
        second.second = Key(ids["GwB"]);
        db().GetControlUnitNodeList().AddDataAd(
            *new VControlUnitNodeAd(second, Unit("GwA"), Node("GwB"), nullptr, db()));
    }
    VNodeAd& Node(const char* name) { return *db().FindNode(name); }
    VControlUnitAd& Unit(const char* name) { return *db().FindControlUnit(name); }

    std::map<std::string, DB_ID> ids;
    VNetworkAd* gw = nullptr;
    VNetworkAd* body = nullptr;
    VVehicleAd* car = nullptr;
};

} // namespace editor::testing
