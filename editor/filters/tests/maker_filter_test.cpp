// The maker-specific selections over DBC files read through the real provider.
#include "editor/filters/maker_filters.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/shell/assertion.h"

#include "editor/database/tests/database_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace editor {
namespace {

// E is N1. N3 sends D1 (its own DiagRequest "YES") to N1; N1 sends D2 (diagnostic) that N3 receives;
// N2 sends D3, diagnostic only through DiagState's default, to N1 and N3.
const char kDiagDbc[] = R"(BU_: N1 N2 N3
BO_ 1 D1: 8 N3
 SG_ Q1 : 0|8@1+ (1,0) [0|255] "" N1
BO_ 2 D2: 8 N1
 SG_ Q2 : 0|8@1+ (1,0) [0|255] "" N3
BO_ 3 D3: 8 N2
 SG_ Q3 : 0|8@1+ (1,0) [0|255] "" N1,N3
BA_DEF_ BO_ "DiagRequest" ENUM "No","YES";
BA_DEF_ BO_ "DiagState" ENUM "No","Yes";
BA_DEF_DEF_ "DiagRequest" "No";
BA_DEF_DEF_ "DiagState" "Yes";
BA_ "DiagRequest" BO_ 1 1;
BA_ "DiagRequest" BO_ 2 1;
)";

using MakerFilterTest = testing::DatabaseFixture;

const VNodeRxSignalAd* Reception(VSgbDatabase& database, const char* node, const char* message)
{
    for (const VNodeRxSignalAd* r : database.GetNodeRxSignalList())
        if (r->GetNodeAd().GetName() == node && r->GetMessageSignalAd().GetMessageAd().GetName() == message)
            return r;
    return nullptr;
}

TEST_F(MakerFilterTest, DiagnosticPartnersOfAControlUnit)
{
    VSgbDatabase database;
    ASSERT_EQ(OpenDbc(database, kDiagDbc, "diag.dbc"), 0) << ::testing::PrintToString(ui.texts());
    VSgbFilterControlUnitForQb filter(database, *database.FindControlUnit("N1"));
    EXPECT_TRUE(ui.texts().empty()) << ::testing::PrintToString(ui.texts());
    std::string names;
    for (const char* name : { "D1", "D2", "D3" })
        if (filter.GetDiagMessages().count(database.FindMessage(name)))
            names += name;
    EXPECT_EQ(names, "D1D2");
    EXPECT_EQ(filter.GetNetwork(), database.GetNetworkList().front());

    EXPECT_TRUE(filter(*database.FindControlUnit("N1")));
    EXPECT_TRUE(filter(*database.FindControlUnit("N3"))); // sends D1 to N1
    EXPECT_FALSE(filter(*database.FindControlUnit("N2")));
    EXPECT_TRUE(filter(*database.FindNode("N3")));
    EXPECT_FALSE(filter(*database.FindNode("N2")));
    EXPECT_TRUE(filter.IsPartnerNode(*database.FindNode("N3")));
    EXPECT_FALSE(filter.IsPartnerNode(*database.FindNode("N1")));

    // A partner's reception passes for a diagnostic message only; own receptions always.
    ASSERT_TRUE(Reception(database, "N3", "D2") && Reception(database, "N3", "D3")
        && Reception(database, "N1", "D3"));
    EXPECT_TRUE(filter(*Reception(database, "N3", "D2")));
    EXPECT_FALSE(filter(*Reception(database, "N3", "D3")));
    EXPECT_TRUE(filter(*Reception(database, "N1", "D3")));
    // D3 reaches E only as a receiver.
    EXPECT_TRUE(filter(*database.FindMessage("D3"), true));
    EXPECT_FALSE(filter(*database.FindMessage("D3"), false));
    EXPECT_TRUE(filter(*database.FindMessage("D1"), false));

    std::vector<VNodeAd*> nodes { database.FindNode("N2") };
    filter.CollectNodes(database.FindControlUnit("N3"), nodes);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes.front()->GetName(), "N3");
    filter.CollectNodes(nullptr, nodes);
    EXPECT_TRUE(nodes.empty());
}

// The first message of an identifier wins, once; the signals of the others fail.
TEST_F(MakerFilterTest, OneMessagePerIdentifier)
{
    VSgbDatabase database;
    ASSERT_EQ(OpenDbc(database, kDiagDbc, "ids.dbc"), 0);
    std::map<std::int32_t, VMessageAd*> byId;
    VSgbTormundMsgFilter filter(database, byId);
    VMessageAd& d1 = *database.FindMessage("D1");
    VMessageAd& d2 = *database.FindMessage("D2");
    EXPECT_TRUE(filter(d1, false));
    EXPECT_FALSE(filter(d1, true)); // asked again: refused
    byId[d2.GetCanId()] = &d1; // another message took D2's identifier first
    EXPECT_FALSE(filter(d2, false));
    for (const VMessageSignalAd* mapping : database.GetMessageSignalList())
        EXPECT_EQ(filter(*mapping), &mapping->GetMessageAd() == &d1) << mapping->GetMessageAd().GetName();
    EXPECT_TRUE(filter(*database.FindSignal("Q2")));
    EXPECT_FALSE(filter(*database.FindNode("N1")));
}

// Definitions by object type: those of the network's kinds follow the network, the others are fixed;
// a type no selection knows fails the assertion.
TEST_F(MakerFilterTest, AttributeDefinitionsOfAControlUnitByObjectType)
{
    VSgbDatabase database;
    ASSERT_EQ(OpenDbc(database, kDiagDbc, "diag_defs.dbc"), 0) << ::testing::PrintToString(ui.texts());
    VSgbFilterControlUnitForQb filter(database, *database.FindControlUnit("N1"));
    ASSERT_NE(filter.GetNetwork(), nullptr);
    const auto definition = [&database](int objectType) {
        VAttrDef row;
        row.dbId = testing::Key(9000 + objectType);
        row.name.Set("Plain", DBSTATUS_S_OK);
        row.objectType = { objectType, DBSTATUS_S_OK };
        row.valueType = { 0, DBSTATUS_S_OK };
        auto* made = new VAttrDefAd(row, nullptr, database);
        made->AddRef();
        return std::shared_ptr<VAttrDefAd>(made, [](VAttrDefAd* d) { d->Release(); });
    };
    std::string answers;
    for (int type : { -1, 0, 1, 3, 13, 2, 4, 6, 8, 10, 5, 7, 9, 14, 17, 20, 21, 22, 33, 34, 35 })
        answers += filter(*definition(type)) ? '+' : '-';
    EXPECT_EQ(answers, "-----++++++++++++++++");
    ui.answer(platform::ui::IDOK);
    EXPECT_THROW(filter(*definition(42)), VSgbAssertException);
}

// A transmission passes for the control unit's own node, and for a partner's diagnostic message only.
TEST_F(MakerFilterTest, TransmissionsOfTheDiagnosticPartners)
{
    std::string body = kDiagDbc;
    body.insert(body.find("BA_DEF_ "), "BO_TX_BU_ 3 : N2,N3;\n");
    VSgbDatabase database;
    ASSERT_EQ(OpenDbc(database, body, "diag_tx.dbc"), 0) << ::testing::PrintToString(ui.texts());
    VSgbFilterControlUnitForQb filter(database, *database.FindControlUnit("N1"));
    const auto sends = [&database](const char* node, const char* message) -> const VNodeTxMsgAd* {
        for (const VNodeTxMsgAd* link : database.GetNodeTxMsgList())
            if (link->GetNodeAd().GetName() == node && link->GetMessageAd().GetName() == message)
                return link;
        return nullptr;
    };
    const struct {
        const char* node;
        const char* message;
        bool passes;
    } cases[] = {
        { "N1", "D2", true }, // its own node
        { "N3", "D1", true }, // a partner's diagnostic message
        { "N3", "D3", false }, // a partner's other message
        { "N2", "D3", false }, // no partner
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.node) + " sends " + c.message);
        const VNodeTxMsgAd* link = sends(c.node, c.message);
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(filter(*link), c.passes);
    }
}

} // namespace
} // namespace editor
