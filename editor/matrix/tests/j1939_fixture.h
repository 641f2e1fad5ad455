// The J1939 document the matrix tests share: four nodes on one J1939 network and a few parameter
// groups, with helpers to find objects and toggle receivers.
#pragma once

#include "editor/adapters/message_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/matrix/j1939_assign.h"
#include "editor/viewdata/tests/view_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace editor::testing {

// A J1939 network with four nodes at addresses 0, 1, 3 and 5. EEC1 (PDU2 F004) from Eng; TSC1 (PDU1,
// destination 254) from Eng; Req (PDU1, no signals) from Eng; AC (address claim EE00) from Eng; Spare
// (TSC1's group with both addresses null) from nobody.
inline constexpr char kJ1939Body[] = R"(BU_: Eng Brk Cab Tool
BO_ 2364539904 EEC1: 8 Eng
 SG_ EngSpeed : 24|16@1+ (0.125,0) [0|8031.875] "rpm" Cab
BO_ 2348875264 TSC1: 8 Eng
 SG_ ReqSpeed : 8|16@1+ (0.125,0) [0|8031.875] "rpm" Unlisted
BO_ 2565537280 Req: 3 Eng
BO_ 2348875518 Spare: 8 Unlisted
BO_ 2565799424 AC: 8 Eng
 SG_ Name : 0|64@1+ (1,0) [0|0] "" Unlisted
BA_DEF_ "ProtocolType" STRING;
BA_DEF_ BO_ "VFrameFormat" ENUM "StandardCAN","ExtendedCAN","reserved","J1939PG";
BA_DEF_DEF_ "ProtocolType" "J1939";
BA_DEF_DEF_ "VFrameFormat" "J1939PG";
BA_ "ProtocolType" "J1939";
BA_ "VFrameFormat" BO_ 2364539904 3;
BA_ "VFrameFormat" BO_ 2348875264 3;
BA_ "VFrameFormat" BO_ 2565537280 3;
BA_ "VFrameFormat" BO_ 2348875518 3;
BA_ "VFrameFormat" BO_ 2565799424 3;
)";

class J1939DocumentTest : public ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kJ1939Body, "j1939.dbc");
        networks = db().CopyNetworkList();
        ASSERT_EQ(networks.size(), 1u);
        // The node rows carry the addresses (the provider reads no address from the file).
        const std::pair<const char*, int> addresses[]
            = { { "Eng", 0 }, { "Brk", 1 }, { "Cab", 3 }, { "Tool", 5 } };
        for (const auto& entry : addresses)
            ASSERT_EQ(node(entry.first).SetAddress(entry.second).Type(), 0);
    }
    VNodeAd& node(const char* name)
    {
        VNodeAd* found = db().FindNode(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    VMessageAd& message(const char* name)
    {
        VMessageAd* found = db().FindMessage(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    std::uint32_t idOf(const char* name) { return static_cast<std::uint32_t>(message(name).GetCanId()); }
    VNodeTxMsgAd* sent(const char* nodeName, const char* messageName)
    {
        return db().FindRelationByIds(node(nodeName), message(messageName));
    }
    bool receives(const char* nodeName, const char* messageName)
    {
        return J1939Util::NodeReceivesMessage(node(nodeName), message(messageName), db());
    }
    VValidationResultSet toggle(const char* nodeName, const char* messageName, bool shift = false)
    {
        return J1939Util::ToggleReceiver(
            node(nodeName), sent("Eng", messageName), networks, *document, shift);
    }

    std::vector<VNetworkAd*> networks;
};

} // namespace editor::testing
