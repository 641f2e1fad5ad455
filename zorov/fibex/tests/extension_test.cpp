// The network-management and transport-protocol objects of a FIBEX-plus file, as a load gives them
// (the cluster index filled by nothing).
#include "fibex_test_support.h"
#include "platform/ui/scripted_ui.h"
#include "testing/testsupport.h"
#include "zorov/db/manager.h"
#include "zorov/db/tests/test_access.h"
#include "zorov/fibex/extension_interfaces.h"
#include "zorov/fibex/internal/transport_protocol.h"

#include <gtest/gtest.h>

namespace {

// Opens a scratch copy of plus_extensions.xml before each fixture test and checks the objects the
// manager hands out for it. SetUp leaves the database name in the fixture, and the tests pass that
// name back to the manager to get the head of each list. From there they follow GetNext until it
// gives null. Optional numbers and flags come through getters that return a status and write to an
// out argument: 0 comes with a value from the file, 3 with the fallback -1 or false. The table of
// text codes is checked on its own, without a database.
struct FibexExtensionTest : ::testing::Test
{
    platform::ui::ScriptedUi ui;
    SigbaseManager manager { static_cast<void*>(nullptr) };
    const char* name = nullptr;

    void SetUp() override
    {
        auto path = qor::testing::scratchFolder() / "plus.xml";
        // copy_file without options fails when the target exists, so the scratch folder must not
        // hold a plus.xml yet.
        std::filesystem::copy_file(fibextest::dataFile("plus_extensions.xml"), path);
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on the
        // database being open.
        ASSERT_EQ(manager.OpenDatabase(path.c_str(), &name, 0u), kSigbaseOk);
    }
};

// The value is read after the getter ran (it is taken by reference).
template <class T> void statusAndValue(int status, const T& value, T expected, int expectedStatus)
{
    // Arguments are evaluated in no fixed order, so a by-value parameter could be copied before
    // the getter wrote to it. T is deduced from both value and expected, so the two must have
    // exactly the same type.
    EXPECT_EQ(value, expected);
    EXPECT_EQ(status, expectedStatus);
}

} // namespace

TEST_F(FibexExtensionTest, LoadGivesTheClusterAndTheExtensionLists)
{
    SigbaseDatabase& db = dbtest::db(manager, name);
    EXPECT_EQ(db.GetDbStatus(), 0);
    EXPECT_EQ(db.GetInfoStringLastDBError(), nullptr);
    EXPECT_EQ(SigbaseDatabaseTestAccess::messages(db), nullptr);
    EXPECT_EQ(SigbaseDatabaseTestAccess::nodes(db), nullptr);
    // The value list holds a single attribute, the bus type; the null next link below rules out a
    // second one.
    attr* busType = SigbaseDatabaseTestAccess::values(db);
    ASSERT_NE(busType, nullptr);
    EXPECT_STREQ(busType->def->name, "BusType");
    EXPECT_STREQ(busType->value.text, "FlexRay");
    EXPECT_EQ(busType->next, nullptr);
    EXPECT_STREQ(manager.GetFibexVersion(name), "2.0/1.3");

    std::vector<std::string> channels;
    for (IFRTPChannel* channel = manager.GetFRTPChannel(name); channel; channel = channel->GetNext())
        channels.push_back(channel->GetId());
    // Comparing whole vectors checks the number of channels and their order at once.
    EXPECT_EQ(channels, (std::vector<std::string> { "TP1", "TP2" }));
    std::vector<std::string> clusters;
    // Collected by short name and not by ID, because the first cluster's GetId is null and a
    // std::string cannot be built from that.
    for (IGNMCluster* cluster = manager.GetGNMCluster(name); cluster; cluster = cluster->GetNext())
        clusters.push_back(cluster->GetShortName());
    EXPECT_EQ(clusters, (std::vector<std::string> { "NetworkManagement", "Second" }));
    ASSERT_NE(manager.GetFRNMChannel(name), nullptr);
    EXPECT_STREQ(manager.GetFRNMChannel(name)->GetId(), "NM1");
    EXPECT_EQ(manager.GetFRNMChannel(name)->GetNext(), nullptr);
}

TEST_F(FibexExtensionTest, TransportProtocolChannel)
{
    IFRTPChannel* channel = manager.GetFRTPChannel(name);
    ASSERT_NE(channel, nullptr);
    EXPECT_STREQ(channel->GetShortName(), "Diagnostics");
    EXPECT_STREQ(channel->GetDescription(), "Diagnostic transport");
    // By the table in ExactTexts, acknowledgement 1 stands for FRTP-NO, address type 2 for FRTP-TB
    // and the 2 from GetLm for FRTP-ISO6.
    EXPECT_EQ(channel->GetAckType(), 1);
    EXPECT_EQ(channel->GetAdrType(), 2);
    EXPECT_EQ(channel->GetLm(), 2);
    bool flag = false;
    int number = 0;
    statusAndValue(channel->GetGrpSeg(&flag), flag, true, 0);
    // flag is still true from the call before, so the false seen here was written by the getter
    // although its status is 3. The same holds for number below, which goes from 4 to -1.
    statusAndValue(channel->GetTc(&flag), flag, false, 3);
    statusAndValue(channel->GetMaxBufReq(&number), number, 4, 0);
    statusAndValue(channel->GetMaxRn(&number), number, -1, 3);
    statusAndValue(channel->GetTimeoutCr(&number), number, 150, 0);

    IPDUUsage* usage = channel->GetFirstPduUsage();
    ASSERT_NE(usage, nullptr);
    EXPECT_STREQ(usage->GetId(), "U1");
    EXPECT_STREQ(usage->GetFrameTriggeringRef(), "FT_TX");
    ASSERT_NE(usage->GetNext(), nullptr);
    // The second usage names no frame triggering, which gives null, not an empty text.
    EXPECT_EQ(usage->GetNext()->GetFrameTriggeringRef(), nullptr);
    EXPECT_EQ(usage->GetNext()->GetNext(), nullptr);

    // A flow-control PDU usage of its own, outside the channel's list; none without FRTP-PDU-FC.
    IFRTPChannelNode* node = channel->GetFirstChannelNode();
    ASSERT_NE(node, nullptr);
    statusAndValue(node->GetChannelId(&number), number, 7, 0);
    statusAndValue(node->GetStMin(&number), number, 20, 0);
    statusAndValue(node->GetMaxAr(&number), number, -1, 3);
    statusAndValue(node->GetUsePduFc(&flag), flag, true, 0);
    EXPECT_STREQ(node->GetControllerRef(), "CTRL1");
    ASSERT_NE(node->GetPduFc(), nullptr);
    EXPECT_STREQ(node->GetPduFc()->GetId(), "FC1");
    EXPECT_STREQ(node->GetPduFc()->GetFrameTriggeringRef(), "FT_FC");
    // The flow-control usage is linked to nothing, so a walk from it cannot run into U1 and its
    // successor.
    EXPECT_EQ(node->GetPduFc()->GetNext(), nullptr);
    ASSERT_NE(node->GetNext(), nullptr);
    EXPECT_EQ(node->GetNext()->GetPduFc(), nullptr);
    EXPECT_EQ(node->GetNext()->GetControllerRef(), nullptr);

    // Two PDU-usage references in order; one without REF-ID is empty, not null.
    IFRTPConnection* connection = channel->GetFirstConnection();
    ASSERT_NE(connection, nullptr);
    // GetMultRec returns the flag itself, with no status beside it, unlike the getters above.
    EXPECT_TRUE(connection->GetMultRec());
    EXPECT_STREQ(connection->GetFrameRef(), "F_TP");
    IFibexItemRef* reference = connection->GetFirstPduUsageRef();
    ASSERT_NE(reference, nullptr);
    EXPECT_STREQ(reference->GetRef(), "U1");
    ASSERT_NE(reference->GetNext(), nullptr);
    ASSERT_NE(reference->GetNext()->GetRef(), nullptr);
    EXPECT_STREQ(reference->GetNext()->GetRef(), "");
    EXPECT_EQ(reference->GetNext()->GetNext(), nullptr);
    IFRTPConnectionNode* connectionNode = connection->GetFirstConnectionNode();
    ASSERT_NE(connectionNode, nullptr);
    statusAndValue(connectionNode->GetConNodeAddress(&number), number, 17, 0);
    EXPECT_STREQ(connectionNode->GetControllerRef(), "CTRL2");
    ASSERT_NE(connection->GetNext(), nullptr);
    EXPECT_FALSE(connection->GetNext()->GetMultRec());
    // An empty list is a null head; the second connection has no references at all.
    EXPECT_EQ(connection->GetNext()->GetFirstPduUsageRef(), nullptr);

    // The lower-case acknowledgement text has no code; a channel without lists has no objects.
    IFRTPChannel* lower = channel->GetNext();
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(lower->GetAckType(), 0);
    EXPECT_EQ(lower->GetDescription(), nullptr);
    EXPECT_EQ(lower->GetFirstPduUsage(), nullptr);
    EXPECT_EQ(lower->GetFirstChannelNode(), nullptr);
    EXPECT_EQ(lower->GetFirstConnection(), nullptr);
}

TEST(FibexTransportCodes, ExactTexts)
{
    struct Case
    {
        const char* text;
        int ack, address, lm;
    } cases[] = {
        { "FRTP-NO", 1, 0, 0 },
        { "frtp-no", 0, 0, 0 },
        { "FRTP-ACK-WITHOUT-RT", 2, 0, 0 },
        { "FRTP-ACK-WITH-RT", 3, 0, 0 },
        { "FRTP-OB", 0, 1, 0 },
        { "FRTP-TB", 0, 2, 0 },
        { "FRTP-ISO", 0, 0, 1 },
        { "FRTP-ISO6", 0, 0, 2 },
        { "FRTP-L4G", 0, 0, 3 },
        { "", 0, 0, 0 },
    };
    // Each text goes through all three functions, so a row also shows that a text of one kind
    // gives 0 in the other two: FRTP-OB is address type 1 and nothing else.
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(FrtpAckTypeCode(row.text), row.ack);
        EXPECT_EQ(FrtpAdrTypeCode(row.text), row.address);
        EXPECT_EQ(FrtpLmCode(row.text), row.lm);
    }
}

TEST_F(FibexExtensionTest, NetworkManagementClusters)
{
    IGNMCluster* cluster = manager.GetGNMCluster(name);
    ASSERT_NE(cluster, nullptr);
    EXPECT_EQ(cluster->GetId(), nullptr) << "an empty ID gives no identifier";
    EXPECT_EQ(cluster->GetDescription(), nullptr);
    int number = 0;
    statusAndValue(cluster->GetMaxNumberOfNodes(&number), number, 12, 0);
    // A negative number can be a real value with status 0. Only the status tells the -1 of a
    // missing value, as in the next check, from a -1 read from the file.
    statusAndValue(cluster->GetRsNo(&number), number, -3, 0);
    statusAndValue(cluster->GetTimeoutTime(&number), number, -1, 3);

    IGNMClusterChannel* channel = cluster->GetFirstClusterChannel();
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->GetShortName(), nullptr) << "cluster channels have no names";
    EXPECT_EQ(channel->GetId(), nullptr);
    EXPECT_STREQ(channel->GetFrNmChannelRef(), "NM1");
    // NM-CHANNEL-ACTIVE: "true" and "1" are true, "yes" is false.
    struct Case
    {
        bool active;
        int status;
    } nodes[] = { { true, 0 }, { true, 0 }, { false, 0 } };
    IGNMNode* node = channel->GetFirstNode();
    for (const Case& row : nodes) {
        ASSERT_NE(node, nullptr);
        // Starting from the opposite of the expected value proves that the getter writes. For
        // "yes" the flag starts true and comes back false with status 0, so an unknown text counts
        // as present, not as missing.
        bool active = !row.active;
        statusAndValue(node->GetNmChannelActive(&active), active, row.active, row.status);
        node = node->GetNext();
    }
    // Three rows have moved node three steps, so null here means that the channel has exactly
    // three nodes.
    EXPECT_EQ(node, nullptr);
    IGNMNode* first = channel->GetFirstNode();
    statusAndValue(first->GetNmChannelId(&number), number, 1, 0);
    EXPECT_STREQ(first->GetControllerRef(), "CTRL1");
    EXPECT_EQ(first->GetNext()->GetControllerRef(), nullptr);
    bool flag = true;
    // False with status 3, in contrast to the false with status 0 that "yes" gave above.
    statusAndValue(first->GetNmBusLoadReductionActive(&flag), flag, false, 3);

    ASSERT_NE(channel->GetNext(), nullptr);
    // A cluster channel without nodes stays in the chain with a null node list; the second cluster
    // likewise has no channels.
    EXPECT_EQ(channel->GetNext()->GetFirstNode(), nullptr);
    EXPECT_EQ(channel->GetNext()->GetNext(), nullptr);
    EXPECT_EQ(cluster->GetNext()->GetFirstClusterChannel(), nullptr);
    EXPECT_STREQ(cluster->GetNext()->GetId(), "GNM2");
}

TEST_F(FibexExtensionTest, FlexRayNetworkManagementChannel)
{
    IFRNMChannel* channel = manager.GetFRNMChannel(name);
    ASSERT_NE(channel, nullptr);
    EXPECT_STREQ(channel->GetShortName(), "NmChannel");
    int number = 0;
    statusAndValue(channel->GetMsgTimeoutTime(&number), number, 500, 0);
    IFRNMNode* node = channel->GetFirstNode();
    ASSERT_NE(node, nullptr);
    statusAndValue(node->GetNodeId(&number), number, 3, 0);
    // Preset to true, so that the false below has to come from the getter; its status 0 marks it
    // as a value of the file.
    bool flag = true;
    statusAndValue(node->GetEnableCwmCallback(&flag), flag, false, 0);
    // The access mode is handed out as its text, not as a number like the transport codes.
    EXPECT_STREQ(node->GetFrIfAccessMode(), "DIRECT");
    statusAndValue(node->GetMsgCycleOffset(&number), number, -1, 3);
    statusAndValue(node->GetMsgCycleRepeat(&number), number, 4, 0);
    EXPECT_STREQ(node->GetControllerRef(), "CTRL3");
}
