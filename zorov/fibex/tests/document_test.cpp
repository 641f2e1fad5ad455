// The FIBEX document: loading, version, clusters, element queries and the identifier listing.
#include "fibex_test_support.h"
#include "testing/testsupport.h"
#include "zorov/fibex/internal/document.h"

#include <gtest/gtest.h>

using namespace Fibex;

namespace {
std::string write(const std::string& name, const std::string& text)
{
    auto path = qor::testing::scratchFolder() / name;
    qor::testing::writeFile(path, text);
    return path.string();
}
} // namespace

TEST(FibexDocument, Versions)
{
    struct Case
    {
        const char* name;
        std::string text;
        bool preVersion3, version3, plus;
        const char* versionText;
    } cases[] = {
        { "3.0.1", fibextest::fibex("", "3.0.1"), false, true, false, "3.0.1" },
        { "2.00", fibextest::fibex("", "2.00"), true, false, false, "2.00" },
        { "12.0", fibextest::fibex("", "12.0"), false, false, false, "12.0" },
        { "1.1", fibextest::fibex("", "1.1"), true, false, false, "1.1" },
        { "missing", "<fx:FIBEX xmlns:fx=\"http://www.asam.net/xml/fbx\"/>", false, false, false, "" },
        { "empty plus",
            fibextest::fibex("<fx:PROJECT><fx:MANUFACTURER-EXTENSION><fx:FIBEX-PLUS-VERSION/>"
                             "</fx:MANUFACTURER-EXTENSION></fx:PROJECT>",
                "2.0"),
            true, false, true, "2.0/" },
        { "plus",
            fibextest::fibex("<fx:PROJECT><fx:MANUFACTURER-EXTENSION><fx:FIBEX-PLUS-VERSION>1.4"
                             "</fx:FIBEX-PLUS-VERSION></fx:MANUFACTURER-EXTENSION></fx:PROJECT>",
                "1.2"),
            true, false, true, "1.2/1.4" },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        VFibexDocument document;
        ASSERT_TRUE(document.Load(write("v.xml", row.text).c_str()));
        VFibexVersion& version = document.Version();
        EXPECT_EQ(version.IsPreVersion3(), row.preVersion3);
        EXPECT_EQ(version.IsVersion3_0(), row.version3);
        EXPECT_EQ(version.IsUnknownVersion(), !row.preVersion3 && !row.version3);
        EXPECT_EQ(version.HasFibexPlusVersion(), row.plus);
        EXPECT_STREQ(version.GetVersionText(), row.versionText);
    }
    EXPECT_EQ(VFibexVersion().IsUnknownVersion(), true);
}

TEST(FibexDocument, LoadNeedsAFibexRoot)
{
    VFibexDocument document;
    EXPECT_FALSE(document.Load(write("x.xml", "<x/>").c_str()));
    EXPECT_FALSE(document.Load(nullptr));
    EXPECT_EQ(document.Path(), nullptr);
    EXPECT_FALSE(document.Load(write("y.xml", "<fx:FIBEX/>").c_str()));
    // Without the transformation library the file is read as it is.
    EXPECT_TRUE(document.Load(fibextest::dataFile("two_clusters.xml").c_str()));
    EXPECT_EQ(document.TransformResult(), kFibexFail);
}

TEST(FibexDocument, TransformsIntermediateFiles)
{
    // The stand-in library beside the test program converts files named "*intermediate.xml".
    std::string text = fibextest::fibex("", "0.9");
    VFibexDocument plain;
    ASSERT_TRUE(plain.Load(write("plain.xml", text).c_str()));
    EXPECT_EQ(plain.TransformResult(), kFibexFail);
    EXPECT_TRUE(plain.Version().IsUnknownVersion());
    VFibexDocument converted;
    ASSERT_TRUE(converted.Load(write("intermediate.xml", text).c_str()));
    EXPECT_EQ(converted.TransformResult(), kFibexOk);
    EXPECT_TRUE(converted.Version().IsVersion2_0());
    EXPECT_STREQ(converted.Version().GetVersionText(), "2.0/morphed");
}

TEST(FibexDocument, FlexRayClusters)
{
    VFibexDocument document;
    ASSERT_TRUE(document.Load(fibextest::dataFile("two_clusters.xml").c_str()));
    std::vector<std::string> names { "kept" };
    document.ListFlexRayClusters(names);
    EXPECT_EQ(names, (std::vector<std::string> { "kept", "Chassis", "Powertrain" }));
    EXPECT_TRUE(document.HasFlexRayCluster("Powertrain"));
    EXPECT_FALSE(document.HasFlexRayCluster("Lowercase"));
    EXPECT_FALSE(document.HasFlexRayCluster("Body"));
    EXPECT_FALSE(document.HasFlexRayCluster("chassis"));

    document.SelectCluster("Powertrain");
    std::string id;
    EXPECT_TRUE(ReadOwnNameItem(document.ClusterNode(), id, kFibexIdentifier));
    EXPECT_EQ(id, "CL_FR2");
    ASSERT_NE(document.ClusterIndex(), nullptr);
    // The index holds the cluster's one channel, which has no channel letter.
    EXPECT_EQ(document.ClusterIndex()->channels.size(), 1u);
    EXPECT_EQ(document.ClusterIndex()->channels.count("CH_P"), 1u);
    EXPECT_TRUE(document.ClusterIndex()->channelsByNumber.empty());
    EXPECT_EQ(document.ReferenceResolver().FindChannel(1), nullptr);
    // A cluster of another protocol is not selected, and its index stays empty.
    document.SelectCluster("Body");
    EXPECT_EQ(document.ClusterNode(), nullptr);
    ASSERT_NE(document.ClusterIndex(), nullptr);
    EXPECT_TRUE(document.ClusterIndex()->elementsById.empty());
    EXPECT_TRUE(document.ClusterIndex()->channels.empty());
    document.SelectCluster("Powertrain");
    EXPECT_TRUE(document.Reopen());
    ASSERT_NE(document.ClusterNode(), nullptr);
    document.SelectCluster("Nowhere");
    EXPECT_EQ(document.ClusterNode(), nullptr);
    EXPECT_FALSE(document.Reopen());
}

TEST(FibexDocument, ElementQueries)
{
    VFibexDocument document;
    ASSERT_TRUE(document.Load(fibextest::dataFile("two_clusters.xml").c_str()));
    struct Case
    {
        const char* path;
        XMLNodeReadStatus status;
        std::size_t count;
    } cases[] = { { "SHORT-NAME", XMLNodeReadNotFound, 0 }, { "/SHORT-NAME", XMLNodeReadOk, 9 },
        { "/FIBEX/ELEMENTS/CLUSTERS/CLUSTER/SHORT-NAME", XMLNodeReadOk, 4 },
        { "CLUSTERS/", XMLNodeReadNotFound, 0 }, { "/CHANNEL/SHORT-NAME", XMLNodeReadOk, 4 },
        { "/NOTHING", XMLNodeReadNotFound, 0 } };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.path);
        std::vector<VFibexElementRecord> records;
        EXPECT_EQ(document.FindElements(row.path, records), row.status);
        EXPECT_EQ(records.size(), row.count);
    }
    std::vector<VFibexElementRecord> records;
    document.FindElements("/CLUSTERS/CLUSTER/SHORT-NAME", records);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[1].path, "/FIBEX/ELEMENTS/CLUSTERS/CLUSTER/SHORT-NAME");
    EXPECT_EQ(records[1].elementName, "SHORT-NAME");
    EXPECT_EQ(records[1].elementText, "Chassis");

    records.clear();
    EXPECT_EQ(document.FindElementsWithAttribute("/CLUSTER", "ID", "CL_FR2", records), XMLNodeReadOk);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_NE(records[0].elementText.find("Powertrain"), std::string::npos);

    std::vector<VFibexAttributeRecord> attributes;
    EXPECT_EQ(document.FindAttributes("/CHANNEL-REF", "ID-REF", attributes), XMLNodeReadOk);
    ASSERT_EQ(attributes.size(), 5u);
    EXPECT_EQ(attributes[1].attributeValue, "CH_A");
    EXPECT_EQ(attributes[1].path, "/FIBEX/ELEMENTS/CLUSTERS/CLUSTER/CHANNEL-REFS/CHANNEL-REF");

    XmlNode* anchor = document.FindAnchorElement("ID", "CL_FR1");
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(document.FindAnchorElement("ID", "nope"), nullptr);
    records.clear();
    EXPECT_EQ(document.CollectChildElements(anchor, "SHORT-NAME", records), 1u);
    EXPECT_EQ(records[0].path, "/CLUSTER/SHORT-NAME");
    records.clear();
    EXPECT_EQ(document.CollectChildElements(anchor, "CLUSTER", records), 1u);
    EXPECT_EQ(records[0].path, "/CLUSTER");
    attributes.clear();
    EXPECT_EQ(document.CollectChildAttributes(anchor, "CHANNEL-REF", "ID-REF", attributes), 3u);
    EXPECT_EQ(attributes[2].attributeValue, "CH_MISSING");
}

TEST(FibexDocument, QueriesMatchPrefixedAttributesByTheirWholeName)
{
    VFibexDocument document;
    ASSERT_TRUE(document.Load(write("p.xml",
        fibextest::fibex("<fx:A xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:type=\"t\"/>"))
                                  .c_str()));
    std::vector<VFibexAttributeRecord> attributes;
    EXPECT_EQ(document.FindAttributes("/A", "type", attributes), XMLNodeReadNotFound);
    EXPECT_EQ(document.FindAttributes("/A", "xsi:type", attributes), XMLNodeReadOk);
}

// An element whose prefix no namespace declares is still found under the name after the prefix.
TEST(FibexDocument, QueriesFindElementsOfUndeclaredPrefixesByTheirLocalName)
{
    VFibexDocument document;
    ASSERT_TRUE(document.Load(write("u.xml",
        fibextest::fibex("<fx:ELEMENTS><ab:ITEM ID=\"I1\">one</ab:ITEM><fx:ITEM ID=\"I2\">two</fx:ITEM>"
                         "<ITEM ID=\"I3\">three</ITEM><fx:OTHER><xy:ITEM>four</xy:ITEM></fx:OTHER></fx:ELEMENTS>"))
                                  .c_str()));
    std::vector<VFibexElementRecord> records;
    EXPECT_EQ(document.FindElements("/ELEMENTS/ITEM", records), XMLNodeReadOk);
    std::vector<std::string> found;
    for (const VFibexElementRecord& record : records)
        found.push_back(record.path + "=" + record.elementName + ":" + record.elementText);
    EXPECT_EQ(found,
        (std::vector<std::string> { "/FIBEX/ELEMENTS/ITEM=ITEM:one", "/FIBEX/ELEMENTS/ITEM=ITEM:two",
            "/FIBEX/ELEMENTS/ITEM=ITEM:three" }));
    records.clear();
    EXPECT_EQ(document.FindElements("/OTHER/ITEM", records), XMLNodeReadOk);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].path, "/FIBEX/ELEMENTS/OTHER/ITEM");
    EXPECT_EQ(records[0].elementText, "four");
    std::vector<VFibexAttributeRecord> attributes;
    EXPECT_EQ(document.FindAttributes("/ITEM", "ID", attributes), XMLNodeReadOk);
    EXPECT_EQ(attributes.size(), 3u);
    records.clear();
    EXPECT_EQ(document.FindElementsWithAttribute("/ELEMENTS/ITEM", "ID", "I1", records), XMLNodeReadOk);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].elementText, "one");
    XmlNode* anchor = document.FindAnchorElement("ID", "I1");
    ASSERT_NE(anchor, nullptr);
    records.clear();
    EXPECT_EQ(document.CollectChildElements(anchor, "ITEM", records), 1u);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].path, "/ITEM");
}

TEST(FibexDocument, IdentifierListing)
{
    VFibexDocument document;
    ASSERT_TRUE(document.Load(fibextest::dataFile("two_clusters.xml").c_str()));
    VFibexDBIdentifier* head = ListFibexDBIdentifiers(document.Root());
    std::vector<std::string> rows;
    for (VFibexDBIdentifier* record = head; record; record = record->next)
        rows.push_back(std::string(record->clusterId) + "|" + record->clusterName + "|" + record->protocol
            + "|" + record->channelRef + "|" + record->channelName);
    EXPECT_EQ(rows,
        (std::vector<std::string> { "CL_CAN|Body|CAN|CH_CAN|BodyCan", "CL_FR1|Chassis|FlexRay|CH_A|ChannelA",
            "CL_FR1|Chassis|FlexRay|CH_B|ChannelB", "CL_FR2|Powertrain|FlexRay 2.1|CH_P|PowerA" }));
    while (head) {
        VFibexDBIdentifier* next = head->next;
        delete head;
        head = next;
    }
}
