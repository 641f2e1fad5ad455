// Network adapters read through the provider: protocol type and kind, baud rate, protocol changes and
// the network-management range.
#include "adapter_test_support.h"

namespace editor::testing {
namespace {

// Opens small DBC texts, takes the single network they yield and checks what its adapter makes of
// the protocol column, the attributes and the baud rate. Most tests write the protocol column
// straight into the row after opening, so the type under test does not come from the text. The
// kind is then derived from that type together with the attribute values, while in attribute mode
// the bus type attribute takes the place of the column. The global protocol type and kind are
// shared by all adapters and change when a protocol is set or a network assigned, so tests that
// check them first give them a known value.
class Networks : public AdapterTest
{
};

TEST_F(Networks, ProtocolKindFromTypeAndAttributes)
{
    struct Case
    {
        const char* name;
        std::string attributes;
        int protocolType;
        int kind;
    };
    // A definition's default counts like a value of the network's own: J1939PGN with default 1
    // gives kind 3 without any BA_ line. The attributes are read differently by type. ISO11783
    // gives 9 for type 0 but 0 for type 10, whereas J1939 gives 9 for type 10. Text values are
    // compared with case, so "nmea2000" leaves the kind at 0.
    const Case cases[] = {
        { "unspecified", "", -1, 0 },
        { "type 12", "", 12, 0 },
        { "CAN without definitions", "", 0, 0 },
        { "CAN, J1939PGN integer default 1", "BA_DEF_ \"J1939PGN\" INT 0 1;\nBA_DEF_DEF_ \"J1939PGN\" 1;\n",
            0, 3 },
        { "CAN, J1939PGN of string type plays no part",
            "BA_DEF_ \"J1939PGN\" STRING ;\nBA_DEF_DEF_ \"J1939PGN\" \"1\";\n", 0, 0 },
        { "CAN, own ProtocolType NMEA2000",
            "BA_DEF_ \"ProtocolType\" STRING ;\nBA_ \"ProtocolType\" \"NMEA2000\";\n", 0, 9 },
        { "CAN, ProtocolType in other case",
            "BA_DEF_ \"ProtocolType\" STRING ;\nBA_ \"ProtocolType\" \"nmea2000\";\n", 0, 0 },
        { "CAN, UseQbParameterIDs", "BA_DEF_ \"UseQbParameterIDs\" INT 0 1;\nBA_ \"UseQbParameterIDs\" 1;\n",
            0, 8 },
        { "CAN, IsNMEA", "BA_DEF_ \"IsNMEA\" INT 0 1;\nBA_ \"IsNMEA\" 1;\n", 0, 3 },
        { "CAN, IsNMEA 0", "BA_DEF_ \"IsNMEA\" INT 0 1;\nBA_ \"IsNMEA\" 0;\n", 0, 0 },
        { "CAN, own ProtocolType GBT27930",
            "BA_DEF_ \"ProtocolType\" STRING ;\nBA_ \"ProtocolType\" \"GBT27930\";\n", 0, 9 },
        { "CAN, own ProtocolType ISO11783",
            "BA_DEF_ \"ProtocolType\" STRING ;\nBA_ \"ProtocolType\" \"ISO11783\";\n", 0, 9 },
        { "type 1 reads the attributes as CAN does",
            "BA_DEF_ \"J1939PGN\" INT 0 1;\nBA_DEF_DEF_ \"J1939PGN\" 1;\n", 1, 3 },
        { "CAN FD, J1939", "BA_DEF_ \"ProtocolType\" STRING ;\nBA_ \"ProtocolType\" \"J1939\";\n", 10, 9 },
        { "CAN FD, ISO11783", "BA_DEF_ \"ProtocolType\" STRING ;\nBA_ \"ProtocolType\" \"ISO11783\";\n", 10,
            0 },
        { "type 2", "", 2, 2 },
        { "LIN", "", 3, 4 },
        { "type 4", "", 4, 5 },
        { "FlexRay", "", 5, 6 },
        { "type 6", "", 6, 7 },
        { "type 7", "", 7, 10 },
        { "J1708", "", 8, 11 },
        { "type 9", "", 9, 13 },
        { "ARINC429", "", 11, 16 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.attributes);
        ASSERT_EQ(db().networks.size(), 1u);
        VNetworkAd& network = **db().networks.begin();
        // Set after Open, because opening builds a new network from the text. The kind is worked
        // out when GetProtocol is called, so the changed column takes effect at once.
        network.GetRow().protocol.Set(c.protocolType, DBSTATUS_S_OK);
        EXPECT_EQ(network.GetProtocolType(), c.protocolType);
        EXPECT_EQ(network.GetProtocol(), c.kind);
    }
}

// The new kind depends on the type and, for types 0, 1, 12 and -1, also on the kind that was there
// before.
TEST(GlobalProtocolKind, TypesTwoToElevenSetTheKindCanTypesResetAllButThreeEightAndNine)
{
    struct Case
    {
        int before;
        int type;
        const char* text;
        int after;
    };
    // The text matters in the two type 10 rows: from kind 3, "J1939" gives 9 and "CAN" gives 0.
    // For types 0 and 1 a previous 5 falls to 0, while 3, 8 and 9 stay. Types 12 and -1 are
    // outside the handled range and leave 5 as it was.
    const Case cases[] = {
        { 0, 2, "", 2 }, { 0, 3, "", 4 }, { 0, 9, "", 13 }, { 0, 11, "", 16 },
        { 3, 10, "J1939", 9 }, { 3, 10, "CAN", 0 },
        { 5, 0, "", 0 }, { 5, 1, "", 0 }, { 3, 0, "", 3 }, { 8, 1, "", 8 }, { 9, 0, "", 9 },
        { 5, 12, "", 5 }, { 5, -1, "", 5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " / type " + std::to_string(c.type));
        SetGlobalProtocolKind(c.before);
        SetGlobalProtocolKindFromType(c.type, c.text);
        EXPECT_EQ(GetGlobalProtocolKind(), c.after);
    }
    // The kind is global and outlives this test, and the last row leaves it at 5. This test has no
    // fixture, so it puts the 0 back itself.
    SetGlobalProtocolKind(0);
}

TEST_F(Networks, AttributeModeReadsTheBusTypeAttributeWithoutCase)
{
    UseAttributeMode();
    for (const auto& [text, type] :
        std::vector<std::pair<std::string, int>> { { "flexray", 5 }, { "CAN", 0 }, { "Zigbee", -1 } }) {
        SCOPED_TRACE(text);
        // The default text stands for the network's own value.
        Open("BA_DEF_ \"BusType\" STRING ;\nBA_DEF_DEF_ \"BusType\" \"" + text + "\";\n");
        VNetworkAd& network = **db().networks.begin();
        // 7 differs from every expected type, so a result taken from the row instead of the
        // attribute would show. This includes "Zigbee": an unknown text gives -1 and does not fall
        // back to the row.
        network.GetRow().protocol.Set(7, DBSTATUS_S_OK);
        EXPECT_EQ(network.GetProtocolType(), type);
    }
}

TEST_F(Networks, BaudRateAndProtocolChanges)
{
    Open("");
    VNetworkAd& network = **db().networks.begin();
    network.GetRow().protocol.Set(0, DBSTATUS_S_OK);
    const int before = network.GetBaudrate();
    // Under type 0 a rate of 1000001 is refused with code 89 and the old rate stays; 250000 is
    // taken.
    EXPECT_EQ(network.SetBaudrate(1000001).Code(), 89);
    EXPECT_EQ(network.GetBaudrate(), before);
    EXPECT_EQ(network.SetBaudrate(250000).Code(), 0);
    EXPECT_EQ(network.GetBaudrate(), 250000);

    network.GetRow().protocol.Set(8, DBSTATUS_S_OK); // J1708 takes any rate
    EXPECT_EQ(network.SetBaudrate(5000000).Code(), 0);
    EXPECT_EQ(network.GetBaudrate(), 5000000);

    // Distinct starting values make it visible that a refused change touches neither the row nor
    // the global kind: after type 12 is refused with code 5, they are still 8 and 7.
    SetGlobalProtocolKind(7);
    SetGlobalProtocolType(8);
    EXPECT_EQ(network.SetProtocolType(12).Code(), 5);
    EXPECT_EQ(network.GetRow().protocol.value, 8);
    EXPECT_EQ(GetGlobalProtocolKind(), 7);
    EXPECT_THROW(network.SetProtocolType(1), VSgbAssertException); // "CAN" reads back as 0
    EXPECT_EQ(network.GetRow().protocol.value, 8);

    // An accepted change moves three things together: the row's column with its status, the global
    // type and the global kind, here 16 as for type 11 in the tables above.
    EXPECT_EQ(network.SetProtocolType(11).Code(), 0);
    EXPECT_EQ(network.GetRow().protocol, (VIntColumn { 11, DBSTATUS_S_OK }));
    EXPECT_EQ(GetGlobalProtocolType(), 11);
    EXPECT_EQ(GetGlobalProtocolKind(), 16);
    EXPECT_EQ(network.SetProtocolType(0).Code(), 0);
    EXPECT_EQ(GetGlobalProtocolKind(), 0);
}

// In attribute mode a protocol is written into the bus type attribute: a network without a value of
// its own gets one only for a protocol other than the default's, and one with a value has it
// replaced; the network's row follows in every case.
TEST_F(Networks, AttributeModeWritesTheProtocolIntoTheBusType)
{
    UseAttributeMode();
    Open("BA_DEF_ \"BusType\" STRING ;\nBA_DEF_DEF_ \"BusType\" \"CAN\";\n");
    VNetworkAd& network = **db().networks.begin();
    VAttrDefAd* bus = db().FindAttrDef("BusType");
    ASSERT_NE(bus, nullptr);
    // Looks the attribute up again on each call, since the value may come into being between
    // calls. Null covers both cases: no attribute found, or an attribute without a value row of
    // the network's own.
    const auto own = [&]() -> const VAttrValAd* {
        const VSgbAttribute* attribute = network.FindAttribute(*bus);
        return attribute ? attribute->GetAttrValAd() : nullptr;
    };
    // The rows build on each other, as the database is opened once. The third stores "CAN" only
    // because the second has already created a value; run alone it would leave none, like the
    // first.
    const struct
    {
        const char* name;
        int type;
        const char* stored; // null: no value of the network's own
    } cases[] = {
        { "the default's protocol", 0, nullptr },
        { "another protocol", 5, "FlexRay" },
        { "back to the default's", 0, "CAN" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(network.SetProtocolType(c.type).Code(), 0);
        EXPECT_EQ(network.GetRow().protocol.value, c.type);
        // Must stop the test on a mismatch, because the next check dereferences own() whenever a
        // text is expected.
        ASSERT_EQ(own() != nullptr, c.stored != nullptr);
        if (c.stored)
            EXPECT_EQ(own()->GetStringValue(), c.stored);
    }
}

// A network's name is free text: any but an empty one is taken.
TEST_F(Networks, ANetworkNameIsAnyTextButAnEmptyOne)
{
    Open("");
    VNetworkAd& network = **db().networks.begin();
    const std::string before = network.GetName();
    EXPECT_EQ(network.SetName("").Type(), 199);
    EXPECT_EQ(network.GetName(), before);
    const struct
    {
        const char* name;
    } cases[] = { { "Body" }, { "a b" }, { "1st" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(network.SetName(c.name).Type(), 0);
        EXPECT_EQ(network.GetName(), c.name);
    }
    // Tried again after accepted names: the name kept is the last accepted one, "1st", not the one
    // the network was opened with.
    EXPECT_EQ(network.SetName("").Type(), 199);
    EXPECT_EQ(network.GetName(), "1st");
}

TEST_F(Networks, AssignmentSetsTheGlobalKindAndCopiesKeepNoVersion)
{
    Open("BA_DEF_ \"J1939PGN\" INT 0 1;\nBA_DEF_DEF_ \"J1939PGN\" 1;\n");
    VNetworkAd& network = **db().networks.begin();
    network.GetRow().protocol.Set(0, DBSTATUS_S_OK);
    // Marking, labelling and marking again gives the source a version and a pending modification,
    // so the copy's version 0 and unmodified state cannot simply be taken over from it.
    network.MarkModified(db());
    network.LabelVersion(db());
    network.MarkModified(db());
    auto* copy = new VNetworkAd(network);
    // The copy is never appended to the database, so this reference keeps it alive until the
    // Release at the end.
    copy->AddRef();
    EXPECT_EQ(copy->GetVersion(), 0);
    EXPECT_FALSE(copy->IsModified());
    // The transmit messages adapter points back to its parent. A copy sharing it would lead back
    // to the source network, so it needs one of its own.
    EXPECT_NE(copy->GetTxMessagesAd(), network.GetTxMessagesAd());
    EXPECT_EQ(static_cast<VNetworkTxMessagesAd*>(copy->GetTxMessagesAd())->GetParentAd(), copy);

    // Cleared so that the 3 can only come from the assignment: the source has type 0 and J1939PGN
    // defaults to 1.
    SetGlobalProtocolKind(0);
    *copy = network;
    EXPECT_EQ(GetGlobalProtocolKind(), 3);
    EXPECT_TRUE(copy->IsEqual(network));
    copy->Release();
}

// A network read with a larger key moves the key counter on: new networks continue after it.
TEST_F(Networks, NewNetworksContinueAfterTheRead)
{
    Open("");
    VNetwork row;
    row.dbId = { 40, DBSTATUS_S_OK };
    row.name = { "Read", DBSTATUS_S_OK };
    db().networks.Append(*new VNetworkAd(row, nullptr, db()));
    auto* next = new VNetworkAd(nullptr, db());
    db().networks.Append(*next);
    // The key read was 40, so the next is 41, and the default name is built from that key.
    EXPECT_EQ(next->GetDbID()->id, 41);
    EXPECT_EQ(next->GetName(), "New_Network_41");
    // A smaller key leaves the counter where it is.
    row.dbId = { 7, DBSTATUS_S_OK };
    row.name = { "Older", DBSTATUS_S_OK };
    db().networks.Append(*new VNetworkAd(row, nullptr, db()));
    auto* after = new VNetworkAd(nullptr, db());
    db().networks.Append(*after);
    // 42 follows the 41 handed out before; a counter set back by the read key 7 would have given
    // 8.
    EXPECT_EQ(after->GetDbID()->id, 42);
}

TEST_F(Networks, NetworkManagementRange)
{
    // Base 1024 with count 16 covers 1024 to 1039. Message 1039 is the last one inside, and 1040
    // the first outside.
    const std::string nm
        = "BO_ 1039 Inside: 8 Engine\nBO_ 1040 Outside: 8 Engine\nBO_ 1030 Marked: 8 Engine\n\n"
          "BA_DEF_ \"NmBaseAddress\" HEX 0 2047;\nBA_DEF_ \"NmMessageCount\" INT 0 255;\n"
          "BA_DEF_ BO_ \"NmMessage\" ENUM \"no\",\"yes\";\nBA_DEF_DEF_ \"NmMessage\" \"no\";\n"
          "BA_ \"NmBaseAddress\" 1024;\nBA_ \"NmMessageCount\" 16;\n";
    // Message 1039 is inside but keeps the default "no", which gives 226. Message 1040 is marked
    // but outside, which gives 227. Message 1030 is marked and inside, so it gives nothing.
    Open(nm + "BA_ \"NmMessage\" BO_ 1040 1;\nBA_ \"NmMessage\" BO_ 1030 1;\n");
    VNetworkAd& network = **db().networks.begin();
    std::vector<std::string> found;
    const VValidationResultSet result = network.Validate(db());
    for (const VValidationResult& entry : result.GetEntries())
        if (entry.Code() == 226 || entry.Code() == 227)
            found.push_back(std::to_string(entry.Code()) + " " + entry.Params()[0] + " " + entry.Params()[1]);
    EXPECT_EQ(found, (std::vector<std::string> { "226 1039 Inside", "227 1040 Outside" }));

    // Missing definitions: 36 without a count, 225 without the message flag.
    Open("BA_DEF_ \"NmBaseAddress\" HEX 0 2047;\n", "nm36.dbc");
    // The message flag is undefined here as well, yet the result's type is 36: the missing count
    // comes first.
    EXPECT_EQ((**db().networks.begin()).Validate(db()).Type(), 36);
    Open("BA_DEF_ \"NmBaseAddress\" HEX 0 2047;\nBA_DEF_ \"NmMessageCount\" INT 0 255;\n", "nm225.dbc");
    EXPECT_EQ((**db().networks.begin()).Validate(db()).Type(), 225);
}

} // namespace
} // namespace editor::testing
