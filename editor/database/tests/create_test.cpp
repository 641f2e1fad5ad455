// Creating and deleting objects against the real provider: missing tables, the values the database
// settles, packet signals with their virtual message signals, attribute values checked against their
// definitions, and deletions that undo links only once the row is gone.
#include "editor/data/database.h"

#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/adapters/vt_entry_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/database/session.h"
#include "editor/database/tests/database_fixture.h"
#include "editor/dialogs/oledb_check.h"
#include "editor/shell/assertion.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace editor {
namespace {

using testing::DatabaseFixture;

// Both messages hold one 8-bit signal at bit 0, so the next free start bit is 8 in each. The four
// definitions all belong to messages and cover the checks of a value: Mode has three texts with
// indexes 0 to 2, Level has a real range, Free has equal limits and Label is a text.
constexpr char kCreateBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ A : 0|8@1+ (1,0) [0|255] "" N2
BO_ 200 M2: 8 N2
 SG_ B : 0|8@1+ (1,0) [0|255] "" N1
BA_DEF_ BO_ "Mode" ENUM "off","on","auto";
BA_DEF_ BO_ "Level" INT 0 100;
BA_DEF_ BO_ "Free" INT 0 0;
BA_DEF_ BO_ "Label" STRING ;
BA_DEF_DEF_ "Mode" "off";
BA_DEF_DEF_ "Level" 5;
BA_DEF_DEF_ "Free" 0;
BA_DEF_DEF_ "Label" "";
)";

// Gives the tests a database file with the same content each time and counts the OLE DB error
// dialogs, so a test can tell a refusal that comes back as a code from one that also raised a
// dialog.
class CreateTest : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        // The handler captures this fixture and replaces the one in force, which is kept for
        // TearDown. It only counts, so no dialog can stop a test run.
        mPrevious = SetOleDbErrorsDialogHandler([this](const OleDbErrorReport&) { ++errorDialogs; });
    }
    void TearDown() override
    {
        // The previous handler goes back before the base class is torn down. The installed one
        // points at this fixture, and an error reported after the fixture's end would otherwise
        // reach a dead object.
        SetOleDbErrorsDialogHandler(mPrevious);
        DatabaseFixture::TearDown();
    }

    // Each caller passes a file name of its own choosing. Tests that save must not share a name
    // with one whose file is still in use, because the file is written anew here.
    std::string File(const std::string& name)
    {
        return testing::WriteDbc(std::string(testing::kHeader) + kCreateBody, name);
    }
    int Open(VSgbDatabase& database, const std::string& path, bool readOnly = false)
    {
        return database.Open(DescribeDataSource(path), readOnly).Type();
    }
    // Saves, closes and opens the same path in a second database, so what the caller then finds in
    // it was read from the file and not left over in memory. A failing ASSERT leaves just this
    // helper: the caller goes on with a database that may not be open.
    void SaveAndReopen(VSgbDatabase& database, VSgbDatabase& reopened, const std::string& path)
    {
        ASSERT_TRUE(database.Save()) << ::testing::PrintToString(ui.texts());
        database.Disconnect();
        ASSERT_EQ(Open(reopened, path), 0) << ::testing::PrintToString(ui.texts());
    }
    /// A new signal of the database with a name, written.
    VSignalAd* NewSignal(VSgbDatabase& database, const std::string& name, int bits)
    {
        // The signal is created first and then given its name and size through a changed copy that
        // is assigned back. EXPECT is used in place of ASSERT because the latter needs a function
        // without a return value. Null is returned if nothing was created; a refused name or size
        // is reported, but the signal is still returned.
        VSignalAd* signal = nullptr;
        EXPECT_EQ(database.CreateDataAdImp(signal).Type(), 0);
        if (!signal)
            return nullptr;
        VSignalAd changed(*signal);
        EXPECT_LT(changed.SetName(name).Type(), 120);
        EXPECT_LT(changed.SetBitsize(bits).Code(), 120);
        EXPECT_EQ(database.AssignDataAdImp(*signal, changed, true).Code(), 0);
        return signal;
    }

    // Raised by the handler installed in SetUp, and starts at 0 for each test because a fixture
    // object is built anew for every one.
    int errorDialogs = 0;

private:
    OleDbErrorsDialogHandler mPrevious;
};

// Tables a DBC file does not have, or cannot store.

TEST_F(CreateTest, AKindTheFileCannotStoreAnswersItsTableCodeWithoutAnObject)
{
    const std::string path = File("missing.dbc");
    VSgbDatabase database;
    ASSERT_EQ(Open(database, path), 0);
    auto* vehicle = new VVehicleAd(nullptr, database);
    // The vehicle is built by hand because the file can give none. It is in no list of the
    // database, so the test holds a reference itself and gives it up in the last line. It serves
    // as the owner in the vehicle and control unit case.
    vehicle->AddRef();
    VControlUnitAd* unit = database.GetControlUnitList().front();
    // Each case wraps its own typed create call. The call's result set is returned, and whether
    // the output pointer ended up null is reported through the reference parameter.
    struct Case
    {
        const char* name;
        std::function<VValidationResultSet(bool& madeNothing)> create;
        int code;
    };
    const std::vector<Case> cases = {
        { "node group",
            [&](bool& none) {
                // The pointer starts with a value that is not null and is never followed. If it is
                // null afterwards, the create call must have cleared it; a pointer that began as
                // null could not show that.
                VNodeGroupAd* made = reinterpret_cast<VNodeGroupAd*>(1);
                VValidationResultSet r = database.CreateDataAdImp(made);
                none = made == nullptr;
                return r;
            },
            71 },
        // The file's protocol column is not writable and no attribute carries the protocol.
        { "network",
            [&](bool& none) {
                VNetworkAd* made = reinterpret_cast<VNetworkAd*>(1);
                VValidationResultSet r = database.CreateDataAdImp(made);
                none = made == nullptr;
                return r;
            },
            213 },
        { "control unit group",
            [&](bool& none) {
                VControlUnitGroupAd* made = nullptr;
                VValidationResultSet r = database.CreateDataAdImp(made);
                none = made == nullptr;
                return r;
            },
            68 },
        { "vehicle",
            [&](bool& none) {
                VVehicleAd* made = nullptr;
                VValidationResultSet r = database.CreateDataAdImp(made);
                none = made == nullptr;
                return r;
            },
            221 },
        { "vehicle / control unit",
            [&](bool& none) {
                VVehicleControlUnitAd* made = reinterpret_cast<VVehicleControlUnitAd*>(1);
                VValidationResultSet r = database.CreateDataAdImp(*vehicle, *unit, made);
                none = made == nullptr;
                return r;
            },
            222 },
        { "value description entry",
            [&](bool& none) {
                none = true;
                // The polymorphic entry answers with a single result, so it is wrapped in a set
                // below to fit the other cases. With no parts the answer is 282, the code for an
                // unexpected request, and not the code of a missing table.
                VSgbCreateRequest request;
                request.objectType = 41;
                VDataAdRoot* made = nullptr;
                // Four parts are needed; without them the request is refused as unexpected.
                const VValidationResult r = database.CreateDataAdImp(request, made);
                none = made == nullptr;
                return VValidationResultSet(r);
            },
            282 },
    };
    // A refusal has to carry the expected code as its single entry, so no follow-up finding is
    // added to it, and it must leave no object. The flag starts as false, which makes a case fail
    // if its call leaves a pointer behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool none = false;
        const VValidationResultSet result = c.create(none);
        EXPECT_EQ(result.Type(), c.code);
        EXPECT_EQ(result.GetEntries().size(), 1u);
        EXPECT_TRUE(none);
    }
    EXPECT_TRUE(database.GetNodeGroupList().empty());
    EXPECT_EQ(database.GetNetworkList().size(), 1u);
    // The refusals are answered by codes alone: none of the cases got as far as an OLE DB error
    // dialog.
    EXPECT_EQ(errorDialogs, 0);
    vehicle->Release();
}

TEST_F(CreateTest, ANewMessageGetsAFreeIdentifierAndItsMappingAFreeStartBit)
{
    const std::string path = File("new_message.dbc");
    VSgbDatabase database;
    ASSERT_EQ(Open(database, path), 0);
    VMessageAd* message = nullptr;
    const VValidationResultSet result = database.CreateDataAdImp(message);
    ASSERT_EQ(result.Type(), 0);
    ASSERT_NE(message, nullptr);
    // The file uses the identifiers 100 and 200, so 0 is free and is the one chosen. The message
    // is listed as the third one and is found under its new key at once, before anything is saved.
    EXPECT_EQ(message->GetCanId(), 0);
    EXPECT_EQ(database.GetMessageList().size(), 3u);
    EXPECT_EQ(database.FindMessageByKey(*message->GetDbID()), message);

    // Start bit -1: behind what the message holds.
    VSignalAd* a = database.FindSignal("A");
    VSignalAd* b = database.FindSignal("B");
    VMessageSignalAd* first = nullptr;
    VMessageSignalAd* second = nullptr;
    // The new message is empty, so A gets start bit 0 and fills bits 0 to 7. B then follows at bit
    // 8. Both signals keep their old mappings as well, which is why A is counted in two messages
    // below.
    ASSERT_EQ(database.CreateDataAdImp(*message, *a, -1, first).Type(), 0);
    ASSERT_EQ(database.CreateDataAdImp(*message, *b, -1, second).Type(), 0);
    EXPECT_EQ(first->GetStartBit(), 0);
    EXPECT_EQ(second->GetStartBit(), 8);
    EXPECT_EQ(message->GetMessageSignals(), (std::vector<VMessageSignalAd*> { first, second }));
    EXPECT_EQ(a->GetMessageSignals().size(), 2u);

    // Not stored: in no list.
    VMessageSignalAd* trial = nullptr;
    // The last argument asks for a mapping that is made but not stored. The object is returned,
    // yet neither the signal nor the message lists it: B still has its two mappings and M1 its
    // single one.
    ASSERT_EQ(database.CreateDataAdImp(*database.FindMessage("M1"), *b, -1, trial, nullptr, true).Type(), 0);
    ASSERT_NE(trial, nullptr);
    EXPECT_EQ(b->GetMessageSignals().size(), 2u);
    EXPECT_EQ(database.FindMessage("M1")->GetMessageSignals().size(), 1u);
    // No list holds the trial object. Taking one reference and giving it up again is how these
    // tests end the life of such an object.
    trial->AddRef();
    trial->Release();

    // The message gets a known name because the reopened database is searched by name. The
    // identifier 0 and both mappings must come back from the file with it.
    VMessageAd renamed(*message);
    ASSERT_LT(renamed.SetName("Added").Type(), 120);
    ASSERT_EQ(database.AssignDataAdImp(*message, renamed, true).Code(), 0);
    VSgbDatabase reopened;
    SaveAndReopen(database, reopened, path);
    VMessageAd* stored = reopened.FindMessage("Added");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetCanId(), 0);
    EXPECT_EQ(stored->GetMessageSignals().size(), 2u);
}

// Packet signals.

// The virtual entries of a mapped packet made on demand: one per subsignal not yet present, and the
// virtual receptions of one node removed for that node alone.
TEST_F(CreateTest, VirtualEntriesOfAMappedPacketOnDemand)
{
    VSgbDatabase database;
    ASSERT_EQ(Open(database, File("virtual.dbc")), 0);
    VSignalAd* packet = NewSignal(database, "Packet", 24);
    ASSERT_NE(packet, nullptr);
    // Value type 8 turns the plain signal into a packet signal. This has to happen before
    // subsignals are placed, as the virtual entries are made for the subsignals of a packet.
    VSignalAd changed(*packet);
    ASSERT_LT(changed.SetValuetype(8).Code(), 120);
    ASSERT_EQ(database.AssignDataAdImp(*packet, changed, true).Code(), 0);
    VMessageAd* m1 = database.FindMessage("M1");
    VMessageSignalAd* in1 = nullptr;
    // The packet takes bits 32 to 55 of M1, clear of A in bits 0 to 7.
    ASSERT_EQ(database.CreateDataAdImp(*m1, *packet, 32, in1).Type(), 0);
    // Creates a signal and the row that places it in the packet, and nothing more: the virtual
    // entries are left to the calls under test. The ASSERTs leave only the lambda, so after a
    // failure the test body still runs on.
    const auto addMember = [&](const std::string& name, int offset) {
        VSignalAd* sub = NewSignal(database, name, 8);
        ASSERT_NE(sub, nullptr);
        VSignalSubsignalAd* row = nullptr;
        ASSERT_EQ(database.CreateDataAdImp(*packet, *sub, offset, row).Type(), 0);
    };
    // The names are sorted, so the comparisons below depend on which entries exist and not on the
    // order in which the list holds them.
    const auto virtuals = [&] {
        std::vector<std::string> names;
        for (VVirtMessageSignalAd* virt : database.GetVirtMessageSignalList())
            names.push_back(virt->GetMessageAd().GetName() + "::" + virt->GetSignalAd().GetName());
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto receptions = [&] {
        std::vector<std::string> names;
        for (VVirtNodeRxSignalAd* virt : database.GetVirtNodeRxSignalList())
            names.push_back(virt->GetNodeAd().GetName() + ":" + virt->GetVirtMessageSignalAd().GetSignalAd().GetName());
        std::sort(names.begin(), names.end());
        return names;
    };
    addMember("Sub0", 0);
    // The row of a subsignal alone makes nothing virtual. The entry for M1 appears with the
    // explicit call that follows.
    ASSERT_TRUE(virtuals().empty());
    database.AddVirtualMessageSignals(*m1, *packet);
    EXPECT_EQ(virtuals(), (std::vector<std::string> { "M1::Sub0" }));
    // a second member: only the missing entry is added
    addMember("Sub1", 8);
    database.AddVirtualMessageSignals(*m1, *packet);
    EXPECT_EQ(virtuals(), (std::vector<std::string> { "M1::Sub0", "M1::Sub1" }));

    // Two nodes receive a packet with two subsignals, so four virtual receptions arise. Each of
    // them refers to a virtual message signal, which is why those are made first.
    database.AddVirtualNodeRxSignals(*database.FindNode("N1"), *in1);
    database.AddVirtualNodeRxSignals(*database.FindNode("N2"), *in1);
    EXPECT_EQ(receptions(), (std::vector<std::string> { "N1:Sub0", "N1:Sub1", "N2:Sub0", "N2:Sub1" }));
    database.RemoveVirtualNodeRxSignals(*database.FindNode("N1"), *in1);
    EXPECT_EQ(receptions(), (std::vector<std::string> { "N2:Sub0", "N2:Sub1" }));
    // another mapping of the packet's signals is none of these
    VMessageSignalAd* a = database.FindItem(*m1->GetDbID(), *database.FindSignal("A")->GetDbID());
    ASSERT_NE(a, nullptr);
    // The mapping given here is that of A, which carries no packet, so the two receptions of N2
    // stay. The same call with the packet's own mapping then removes them.
    database.RemoveVirtualNodeRxSignals(*database.FindNode("N2"), *a);
    EXPECT_EQ(receptions().size(), 2u);
    database.RemoveVirtualNodeRxSignals(*database.FindNode("N2"), *in1);
    EXPECT_TRUE(receptions().empty());
}

// The packet is mapped twice before it has any subsignals, so the test covers the direction in
// which a later subsignal has to reach the messages that already carry the packet.
TEST_F(CreateTest, APacketSignalGivesEveryMessageThatCarriesItTheVirtualSignalsOfItsSubsignals)
{
    const std::string path = File("packet.dbc");
    VSgbDatabase database;
    ASSERT_EQ(Open(database, path), 0);
    VSignalAd* packet = NewSignal(database, "Packet", 24);
    ASSERT_NE(packet, nullptr);
    VSignalAd changed(*packet);
    ASSERT_LT(changed.SetValuetype(8).Code(), 120);
    ASSERT_EQ(database.AssignDataAdImp(*packet, changed, true).Code(), 0);
    ASSERT_TRUE(packet->IsPacketSignal());

    // Mapped into both messages before it has subsignals: nothing virtual yet.
    VMessageAd* m1 = database.FindMessage("M1");
    VMessageAd* m2 = database.FindMessage("M2");
    VMessageSignalAd* in1 = nullptr;
    VMessageSignalAd* in2 = nullptr;
    ASSERT_EQ(database.CreateDataAdImp(*m1, *packet, 32, in1).Type(), 0);
    ASSERT_EQ(database.CreateDataAdImp(*m2, *packet, 32, in2).Type(), 0);
    database.AddVirtMessageSignals(*in1);
    database.AddVirtMessageSignals(*in2);
    EXPECT_EQ(database.GetVirtMessageSignalList().size(), 0u);

    // Three subsignals of 8 bits at the offsets 0, 8 and 16 fill the 24 bits of the packet
    // exactly. After each row the two calls bring the virtual entries of that subsignal up to
    // date, as creating the row does not do it.
    for (int i = 0; i < 3; ++i) {
        VSignalAd* sub = NewSignal(database, "Sub" + std::to_string(i), 8);
        ASSERT_NE(sub, nullptr);
        VSignalSubsignalAd* row = nullptr;
        ASSERT_EQ(database.CreateDataAdImp(*packet, *sub, 8 * i, row).Type(), 0);
        EXPECT_EQ(row->GetBitOffset(), 8 * i);
        database.AddVirtMessageSignalsOfSubsignal(*packet, *sub);
        database.AddVirtNodeRxSignalsOfSubsignal(*packet, *sub);
    }
    EXPECT_EQ(database.GetSignalSubsignalList().size(), 3u);
    // Three subsignals in two messages give six virtual message signals, and each has one proxy.
    // The two counts must stay equal through every later step.
    EXPECT_EQ(database.GetVirtMessageSignalList().size(), 6u);
    EXPECT_EQ(database.GetMessageSignalProxies().size(), 6u);
    // Mapping again adds none.
    database.AddVirtMessageSignals(*in1);
    // Both calls meet entries that are all present. They must add only what is missing, or the
    // same subsignal would appear twice in a message.
    database.AddVirtMessageSignalsOfMessage(*m2);
    EXPECT_EQ(database.GetVirtMessageSignalList().size(), 6u);

    // A refused offset leaves the row's initial one.
    VSignalAd* wide = NewSignal(database, "Wide", 16);
    VSignalSubsignalAd* trial = nullptr;
    // A 16-bit signal at offset 60 would end at bit 76, far outside the 24-bit packet. The
    // creation itself still succeeds, so a caller that needs the offset it asked for has to read
    // it back from the row. The last argument keeps the row out of the lists.
    ASSERT_EQ(database.CreateDataAdImp(*packet, *wide, 60, trial, true).Type(), 0);
    EXPECT_EQ(trial->GetBitOffset(), 0);
    trial->AddRef();
    trial->Release();

    // Deleting one mapping takes its virtual signals and their proxies with it.
    EXPECT_EQ(database.DeleteDataAdImp(*in2).Code(), 0);
    EXPECT_EQ(database.GetVirtMessageSignalList().size(), 3u);
    EXPECT_EQ(database.GetMessageSignalProxies().size(), 3u);
    for (VVirtMessageSignalAd* virt : database.GetVirtMessageSignalList())
        EXPECT_EQ(&virt->GetMessageAd(), m1);
    EXPECT_EQ(m2->GetMessageSignals().size(), 1u);

    // The file keeps a packet signal as a signal group whose members are placed at the packet's
    // start bit plus their offsets.
    VSgbDatabase reopened;
    SaveAndReopen(database, reopened, path);
    // The packet itself is no longer a signal of M1 after reading. Its members come back as
    // ordinary mappings: start bit 32 plus the offsets 0, 8 and 16 gives 32, 40 and 48.
    std::vector<std::pair<std::string, int>> placed;
    for (VMessageSignalAd* ms : reopened.FindMessage("M1")->GetMessageSignals())
        placed.emplace_back(ms->GetSignalAd().GetName(), ms->GetStartBit());
    EXPECT_EQ(placed, (std::vector<std::pair<std::string, int>> { { "A", 0 }, { "Sub0", 32 }, { "Sub1", 40 }, { "Sub2", 48 } }));
    EXPECT_EQ(reopened.FindMessage("M2")->GetMessageSignals().size(), 1u);
    EXPECT_NE(qor::testing::readFile(path).find("SIG_GROUP_ 100 Packet"), std::string::npos);
}

TEST_F(CreateTest, EveryReceiverOfAPacketSignalReceivesItsSubsignalsVirtually)
{
    const std::string path = File("packet_receivers.dbc");
    VSgbDatabase database;
    ASSERT_EQ(Open(database, path), 0);
    // Makes a 16-bit packet signal under the given name. One of the two is mapped into a message
    // below and the other stays unmapped, so that the same calls can be compared for both.
    auto makePacket = [&](const std::string& name) {
        VSignalAd* packet = NewSignal(database, name, 16);
        VSignalAd changed(*packet);
        EXPECT_LT(changed.SetValuetype(8).Code(), 120);
        EXPECT_EQ(database.AssignDataAdImp(*packet, changed, true).Code(), 0);
        return packet;
    };
    VSignalAd* packet = makePacket("Packet");
    VSignalAd* unmapped = makePacket("Loose");
    ASSERT_TRUE(packet && unmapped);
    VMessageSignalAd* mapping = nullptr;
    ASSERT_EQ(database.CreateDataAdImp(*database.FindMessage("M1"), *packet, 32, mapping).Type(), 0);
    // Both nodes receive the mapping of the packet before it has a subsignal. The receptions of
    // the part therefore have to be derived from those of the packet when the subsignal arrives.
    for (const char* node : { "N1", "N2" }) {
        VNodeRxSignalAd* reception = nullptr;
        ASSERT_EQ(database.CreateDataAdImp(*database.FindNode(node), *mapping, reception).Type(), 0);
    }
    VSignalAd* sub = NewSignal(database, "Part", 8);
    VSignalSubsignalAd* row = nullptr;
    ASSERT_EQ(database.CreateDataAdImp(*packet, *sub, 8, row).Type(), 0);
    // The virtual message signals are made before the receptions, because a virtual reception
    // refers to one. A single mapping gives one virtual signal, and its two receivers give two
    // receptions.
    database.AddVirtMessageSignalsOfSubsignal(*packet, *sub);
    database.AddVirtNodeRxSignalsOfSubsignal(*packet, *sub);
    ASSERT_EQ(database.GetVirtMessageSignalList().size(), 1u);
    ASSERT_EQ(database.GetVirtNodeRxSignalList().size(), 2u);
    std::vector<std::string> receivers;
    for (VVirtNodeRxSignalAd* virt : database.GetVirtNodeRxSignalList())
        receivers.push_back(virt->GetNodeAd().GetName());
    std::sort(receivers.begin(), receivers.end());
    EXPECT_EQ(receivers, (std::vector<std::string> { "N1", "N2" }));

    // A packet signal in no message: its subsignal is nowhere virtual.
    VSignalAd* other = NewSignal(database, "Piece", 8);
    VSignalSubsignalAd* looseRow = nullptr;
    ASSERT_EQ(database.CreateDataAdImp(*unmapped, *other, 0, looseRow).Type(), 0);
    // These overloads take the subsignal row itself in place of the packet and the signal. The
    // packet is in no message, so the counts must remain at one signal and two receptions.
    database.AddVirtMessageSignalsOfSubsignal(*looseRow);
    database.AddVirtNodeRxSignalsOfSubsignal(*looseRow);
    EXPECT_EQ(database.GetVirtMessageSignalList().size(), 1u);
    EXPECT_EQ(database.GetVirtNodeRxSignalList().size(), 2u);

    // A new definition for received signals reaches the virtual receptions too.
    VVirtNodeRxSignalAd* virtualReception = database.GetVirtNodeRxSignalList().front();
    VMessageAd* message = database.FindMessage("M2");
    // Both attribute lists are asked for while the definition does not exist yet. The new
    // definition then has to find its way into lists that were already in use, which a first
    // request after its creation would not show.
    virtualReception->GetAttributeList();
    message->GetAttributeList();
    VAttrDefAd* forReceptions = nullptr;
    // Object type 7 stands for received signals. The virtual reception must get the attribute and
    // the message must not, so the new definition is handed only to objects of its type.
    ASSERT_EQ(database.CreateDataAdImp(forReceptions, 7).Type(), 0);
    EXPECT_EQ(forReceptions->GetAttrObjectType(), 7);
    EXPECT_NE(virtualReception->FindAttribute(*forReceptions), nullptr);
    EXPECT_EQ(message->FindAttribute(*forReceptions), nullptr);
    // A file holds no attributes of mappings: the refused object type leaves the message type, and
    // the messages get the attribute instead.
    VAttrDefAd* forMappings = nullptr;
    // The request for type 9 succeeds although the type is not kept. A caller must read the object
    // type back from the definition and not assume the one it asked for.
    ASSERT_EQ(database.CreateDataAdImp(forMappings, 9).Type(), 0);
    EXPECT_EQ(forMappings->GetAttrObjectType(), 8);
    EXPECT_NE(message->FindAttribute(*forMappings), nullptr);
    EXPECT_EQ(virtualReception->FindAttribute(*forMappings), nullptr);

    // Taking the subsignal out leaves nothing virtual behind.
    database.RemoveVirtMessageSignalsOfSubsignal(*packet, *sub);
    database.RemoveVirtNodeRxSignalsOfSubsignal(*packet, *sub);
    EXPECT_TRUE(database.GetVirtMessageSignalList().empty());
    EXPECT_TRUE(database.GetVirtNodeRxSignalList().empty());
    EXPECT_TRUE(database.GetMessageSignalProxies().empty());
}

TEST_F(CreateTest, AValueTableWithItsDescriptionsIsLinkedToASignal)
{
    const std::string path = File("value_table.dbc");
    VSgbDatabase database;
    ASSERT_EQ(Open(database, path), 0);
    VValueTableAd* table = nullptr;
    ASSERT_EQ(database.CreateDataAdImp(table).Type(), 0);
    VValueTableAd named(*table);
    ASSERT_LT(named.SetName("Switch").Type(), 120);
    ASSERT_EQ(database.AssignDataAdImp(*table, named, true).Code(), 0);
    // Two descriptions are added in ascending order. Each must know its table at once, without a
    // reload.
    for (const auto& [value, text] : { std::pair<int, const char*> { 0, "off" }, { 1, "on" } }) {
        VValueDescriptionAd* description = nullptr;
        ASSERT_EQ(database.CreateDataAdImp(*table, value, text, description).Type(), 0);
        EXPECT_EQ(description->GetValueTableAd(), table);
    }
    VSignalAd* signal = database.FindSignal("A");
    VObjectValueTableAd* link = nullptr;
    // The link joins the signal to the table, and its object type 10 is that of a signal. The
    // table can then be found from the signal, which is also the way the reopened file is
    // searched.
    ASSERT_EQ(database.CreateDataAdImp(*signal, *table, link).Type(), 0);
    EXPECT_EQ(link->GetLinkedObjectType(), 10);
    EXPECT_EQ(database.FindValueTableOfObject(*signal), table);
    std::vector<VValueDescriptionAd*> descriptions;
    EXPECT_EQ(database.CollectValueDescriptionsSorted(*table, descriptions).size(), 2u);
    VSgbDatabase reopened;
    SaveAndReopen(database, reopened, path);
    const std::string text = qor::testing::readFile(path);
    EXPECT_NE(text.find("VAL_TABLE_ Switch 0 \"off\" 1 \"on\" ;"), std::string::npos) << text;
    // The file keeps a signal's descriptions on the signal; reading gives the signal a table of its own.
    EXPECT_NE(text.find("VAL_ 100 A 0 \"off\" 1 \"on\" ;"), std::string::npos) << text;
    VSignalAd* stored = reopened.FindSignal("A");
    // The table is looked up through the signal because its old name no longer leads to it: the
    // signal's table is now called VtSig_A, while Switch remains a table of its own in the file
    // text.
    VValueTableAd* storedTable = reopened.FindValueTableOfObject(*stored);
    ASSERT_NE(storedTable, nullptr);
    EXPECT_EQ(storedTable->GetName(), "VtSig_A");
    std::vector<VValueDescriptionAd*> storedDescriptions;
    reopened.CollectValueDescriptionsSorted(*storedTable, storedDescriptions);
    ASSERT_EQ(storedDescriptions.size(), 2u);
    EXPECT_EQ(storedDescriptions[0]->GetValue(), 0);
    EXPECT_EQ(storedDescriptions[1]->GetValue(), 1);
    EXPECT_EQ(storedDescriptions[1]->GetDescription(), "on");
}

// A provider that can save is judged by what the opening found, another one by the presence of any
// row. Both kinds are opened on files with the same two multiplexed signals.
TEST_F(CreateTest, ExtendedMultiplexingIsInUseByTheOpeningsFindingsOrByAnyRow)
{
    struct Case
    {
        const char* name;
        const char* ranges; ///< SG_MUL_VAL_ line, or none
        bool saving;
        bool expected;
    };
    // The first and third cases have the same file text and differ in the provider alone: false
    // for the one that can save, true for the other. The second adds the range 0-3, which makes
    // the answer true for the saving provider as well.
    const Case cases[] = {
        { "plain multiplexing, own provider", "", true, false },
        { "a range of four values, own provider", "SG_MUL_VAL_ 100 Data Mux 0-3;\n", true, true },
        { "plain multiplexing, other provider", "", false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Mux is the multiplexor and Data is present for the value 0. The extra line of the case
        // is appended after this text, so it names signals that are already defined.
        const std::string path = testing::WriteDbc(std::string(testing::kHeader) + R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Mux M : 0|8@1+ (1,0) [0|3] "" N2
 SG_ Data m0 : 8|8@1+ (1,0) [0|255] "" N2
)" + c.ranges,
            c.saving ? "ext_mux_own.dbc" : "ext_mux_other.dbc");
        VSgbDatabase database;
        if (c.saving) {
            ASSERT_EQ(Open(database, path), 0);
        } else {
            ASSERT_EQ(OpenOverDbc(database, path, {}), 0);
        }
        ASSERT_EQ(database.ProviderCanSave(), c.saving);
        // Rows are present in every case, including the one that expects false. That case
        // therefore proves that a row alone does not count for a provider that can save.
        ASSERT_FALSE(database.GetMultiplexExtList().empty());
        EXPECT_EQ(database.HasExtendedMultiplexing(), c.expected);
    }
}

// Multiplexor signal groups of a transfer's source.

TEST_F(CreateTest, AMultiplexorGroupOfTheSourceBecomesAValueTableOfTheTransferredSignal)
{
    // Each case after the first takes away one condition of the conversion: the group's type, the
    // absence of a source value table, the consent of the second filter or the link between the
    // two signals. The count of new tables then has to fall from one to zero.
    struct Case
    {
        const char* name;
        int groupType; ///< of the source's group named by both messages
        bool sourceValueTable;
        bool secondAccepts;
        bool transferred;
        std::size_t tables; ///< value tables made
    };
    const Case cases[] = {
        { "converted once for two messages", VSignalGroupAd::Multiplexor, false, true, true, 1 },
        { "no multiplexor group", VSignalGroupAd::Plain, false, true, true, 0 },
        { "value table in the source", VSignalGroupAd::Multiplexor, true, true, true, 0 },
        { "refused by the second filter", VSignalGroupAd::Multiplexor, false, false, true, 0 },
        { "signal not transferred", VSignalGroupAd::Multiplexor, false, true, false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string body = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Mux M : 0|8@1+ (1,0) [0|3] "" N2
BO_ 200 M2: 8 N2
 SG_ Other : 0|8@1+ (1,0) [0|3] "" N1
)";
        // The line gives the source signal a value table of its own. The multiplexor group must
        // then not be converted, although everything else is as in the first case.
        if (c.sourceValueTable)
            body += "VAL_ 100 Mux 0 \"Zero\" ;\n";
        const std::string sourcePath = testing::WriteDbc(std::string(testing::kHeader) + body, "mux_source.dbc");
        // The group rows below refer to messages by key, so the keys the provider gives for this
        // file are read first. Guessed keys would leave the rows pointing at nothing.
        const std::map<std::string, DB_ID> ids = IdsOf(sourcePath);
        // Builds a group row in which each column that is set has the status OK. Its key is chosen
        // by the caller, and the member rows refer to the groups by that same number.
        auto group = [](DB_ID id, const char* name, int kind) {
            VGroup g;
            g.dbId = testing::Key(id);
            g.name.Set(name, DBSTATUS_S_OK);
            g.objectType = { 9, DBSTATUS_S_OK };
            g.groupType = { kind, DBSTATUS_S_OK };
            g.comment.Set("", DBSTATUS_S_OK);
            return g;
        };
        // Builds a row that puts a signal group, object type 17, under a parent. The parent is a
        // message for type 8 and another group for type 17. The value is what selects the member,
        // and references that are not used get the key 0.
        auto member = [](int parentType, DB_ID parent, DB_ID object, int value) {
            VGroupObject o;
            o.parentType = { parentType, DBSTATUS_S_OK };
            o.parentDbId = testing::Key(parent);
            o.objectType = { 17, DBSTATUS_S_OK };
            o.objectDbId = testing::Key(object);
            o.objectDbId2 = testing::Key(0);
            o.optObjectRef1 = testing::Key(0);
            o.optObjectRef2 = testing::Key(0);
            o.optObjectValue = { value, DBSTATUS_S_OK };
            return o;
        };
        testing::TestTableContent content;
        content.groups = std::vector<VGroup> { group(60, "MuxValues", c.groupType),
            group(61, "Idle", VSignalGroupAd::Multiplexed), group(62, "Active", VSignalGroupAd::Multiplexed) };
        // Both messages name group 60, and group 60 holds group 61 under the value 0 and group 62
        // under the value 1. From this the conversion has to derive one table, MuxValues, with 0
        // as "Idle" and 1 as "Active".
        content.groupObjects = std::vector<VGroupObject> { member(8, ids.at("M1"), 60, 0),
            member(8, ids.at("M2"), 60, 0), member(17, 60, 61, 0), member(17, 60, 62, 1) };
        VSgbDatabase source;
        ASSERT_EQ(OpenOverDbc(source, sourcePath, content), 0) << ::testing::PrintToString(ui.texts());
        VSignalAd* sourceMux = source.FindSignal("Mux");
        ASSERT_NE(sourceMux, nullptr);
        // The signal is the multiplexor of M2 too, as in a source whose provider keeps a signal in
        // several messages (a file's does not: the mapping is listed by hand).
        VMessageSignalAd* second = nullptr;
        ASSERT_EQ(source.CreateDataAdImp(*source.FindMessage("M2"), *sourceMux, 8, second, nullptr, true).Type(), 0);
        // The mapping was created without being stored, so its row can be marked as a multiplexor
        // first. It is then entered in the mapping list and on the signal. Both entries are
        // needed, as the assertions that follow look at the signal's own list.
        second->GetRow().multiplexorSignal = { 1, DBSTATUS_S_OK };
        source.GetMessageSignalList().AddDataAd(*second);
        sourceMux->AddMessageSignal(second);
        ASSERT_TRUE(sourceMux->GetMessageSignals().front()->IsMultiplexor());
        ASSERT_TRUE(second->IsMultiplexor());
        ASSERT_EQ(sourceMux->GetMessageSignals().size(), 2u);
        ASSERT_EQ(source.GetSignalGroupSignalGroupList().size(), 2u);

        const std::string path = testing::WriteDbc(std::string(testing::kHeader) + R"(BU_: N1
BO_ 300 T1: 8 N1
 SG_ Mux : 0|8@1+ (1,0) [0|3] "" N1
)",
            "mux_target.dbc");
        VSgbDatabase target;
        ASSERT_EQ(Open(target, path), 0);
        VSignalAd* mux = target.FindSignal("Mux");
        // Ties the signal of the target to the one it was taken from. Without this link the
        // conversion has no signal to give the table to, and the last case expects that nothing is
        // made.
        if (c.transferred)
            target.RememberAssignedSignal(mux, sourceMux);
        const std::size_t tables = target.GetValueTableList().size();
        int asked = 0;
        // The first filter accepts everything and counts its calls. The second accepts Mux alone,
        // or nothing at all in the case where it refuses. Both get mappings of the source, not of
        // the target.
        const VValidationResultSet result = target.ConvertMultiplexorGroupsToValueTables(
            source, [&asked](const VMessageSignalAd&) { return ++asked, true; },
            [&c](const VMessageSignalAd& ms) { return c.secondAccepts && ms.GetSignalAd().GetName() == "Mux"; });
        EXPECT_EQ(result.Type(), 0) << ::testing::PrintToString(ui.texts());
        EXPECT_EQ(errorDialogs, 0);
        EXPECT_EQ(target.GetValueTableList().size(), tables + c.tables);
        if (c.groupType == VSignalGroupAd::Multiplexor) {
            // The source has three mappings: Mux in M1, and Other and Mux in M2. The first filter
            // is asked three times even in the cases that convert nothing, so the reasons for
            // leaving a signal out come into play after it.
            EXPECT_EQ(asked, 3);
        }
        if (c.tables == 0) {
            EXPECT_EQ(target.FindValueTableOfObject(*mux), nullptr);
            continue;
        }
        VValueTableAd* table = target.FindValueTableOfObject(*mux);
        ASSERT_NE(table, nullptr);
        // The table takes the name of the multiplexor group, and the member groups give the
        // descriptions: their names become the texts, and the values in the member rows become the
        // numbers.
        EXPECT_EQ(table->GetName(), "MuxValues");
        std::vector<VValueDescriptionAd*> descriptions;
        target.CollectValueDescriptionsSorted(*table, descriptions);
        ASSERT_EQ(descriptions.size(), 2u);
        EXPECT_EQ(descriptions[0]->GetValue(), 0);
        EXPECT_EQ(descriptions[0]->GetDescription(), "Idle");
        EXPECT_EQ(descriptions[1]->GetValue(), 1);
        EXPECT_EQ(descriptions[1]->GetDescription(), "Active");
        // The source is closed before the target is saved, so the new table has to stand without
        // it. The file must then show the two texts on signal Mux of message 300.
        source.Disconnect();
        VSgbDatabase reopened;
        SaveAndReopen(target, reopened, path);
        const std::string text = qor::testing::readFile(path);
        EXPECT_NE(text.find("VAL_ 300 Mux 0 \"Idle\" 1 \"Active\" ;"), std::string::npos) << text;
    }
}

// Attribute values.

TEST_F(CreateTest, AnAttributeValueIsCheckedAgainstItsDefinitionBeforeItIsStored)
{
    struct Case
    {
        const char* definition;
        double number;
        std::string text;
        int code;
    };
    // Mode has three texts, so index 2 is the last valid one and 3 answers 124. Level accepts both
    // of its limits and answers 197 below and 198 above them. Free has the limits 0 and 0, which
    // means no limit, so -5000 passes. A text may have 255 characters; 256 answer 187, and a
    // quotation mark answers 192.
    const std::vector<Case> cases = {
        { "Mode", 0, "", 0 },
        { "Mode", 2, "", 0 },
        { "Mode", 3, "", 124 },
        { "Level", 0, "", 0 },
        { "Level", 100, "", 0 },
        { "Level", -1, "", 197 },
        { "Level", 101, "", 198 },
        { "Free", -5000, "", 0 },
        { "Label", 0, std::string(255, 'x'), 0 },
        { "Label", 0, std::string(256, 'x'), 187 },
        { "Label", 0, "say \"hi\"", 192 },
        { "Label", 0, "", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.definition) + " " + std::to_string(c.number) + " " + c.text.substr(0, 10));
        // The file is written anew for each case, so a value stored by one case cannot be met by
        // the next.
        const std::string path = File("attribute.dbc");
        VSgbDatabase database;
        ASSERT_EQ(Open(database, path), 0);
        VAttrDefAd* def = database.FindAttrDef(c.definition);
        VMessageAd* message = database.FindMessage("M2");
        ASSERT_TRUE(def && message);
        const std::size_t values = database.GetAttrValList().size();
        VAttrValAd* made = reinterpret_cast<VAttrValAd*>(1);
        const VValidationResultSet result
            = database.CreateDataAdImp(*message->GetDbID(), *def->GetDbID(), c.number, c.text, made);
        EXPECT_EQ(result.Type(), c.code);
        // A refused value must leave no trace: the pointer is cleared and the list keeps its
        // length. The first parameter of the message names the definition for the number checks;
        // for the two text codes this is not checked.
        if (c.code != 0) {
            EXPECT_EQ(made, nullptr);
            EXPECT_EQ(database.GetAttrValList().size(), values);
            ASSERT_FALSE(result.GetEntries().empty());
            if (c.code != 187 && c.code != 192) {
                EXPECT_EQ(result.GetEntries().front().Params().front(), c.definition);
            }
            continue;
        }
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(database.GetAttrValList().size(), values + 1);
        // A stored value has to be reachable in three ways: once in the database's list, among the
        // values of its definition and through the attribute of its message. The count also
        // catches a value that was listed twice.
        const auto listed = std::count(database.GetAttrValList().begin(), database.GetAttrValList().end(), made);
        EXPECT_EQ(listed, 1);
        bool inDefinition = false;
        for (VAttrValAd* value : def->GetValues())
            inDefinition = inDefinition || value == made;
        EXPECT_TRUE(inDefinition);
        VSgbAttribute* attribute = message->FindAttribute(*def);
        ASSERT_NE(attribute, nullptr);
        EXPECT_EQ(attribute->GetAttrValAd(), made);

        VSgbDatabase reopened;
        SaveAndReopen(database, reopened, path);
        VAttrDefAd* storedDef = reopened.FindAttrDef(c.definition);
        VMessageAd* storedMessage = reopened.FindMessage("M2");
        // The two empty keys say that the value belongs to a single object. Only a value of a
        // relation needs further keys to name its object.
        VAttrValAd* stored
            = reopened.FindAttrValue(*storedMessage->GetDbID(), *storedDef->GetDbID(), NoKey(), NoKey());
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->GetNumberValue(), c.number);
        // Value type 2 is the text type, which Label alone has among these definitions. For the
        // empty text the line looked for is BA_ "Label" BO_ 200 "";, so an empty value has to be
        // written as well and not dropped.
        if (storedDef->GetValueType() == 2) {
            const std::string line = "BA_ \"Label\" BO_ 200 \"" + c.text + "\";";
            EXPECT_NE(qor::testing::readFile(path).find(line), std::string::npos);
        }
    }
}

TEST_F(CreateTest, ARelationsValueGoesToTheRelationTableAndAnUnknownValueTypeIsRefusedFirst)
{
    std::string body = kCreateBody;
    // The relation definition is inserted in front of the first default line, which keeps all
    // definitions ahead of the defaults. Gain applies to a signal received by a node and allows 0
    // to 10.
    body.insert(body.find("BA_DEF_DEF_"), "BA_DEF_REL_ BU_SG_REL_ \"Gain\" INT 0 10;\n");
    const std::string path = testing::WriteDbc(std::string(testing::kHeader) + body, "relation_value.dbc");
    VSgbDatabase database;
    ASSERT_EQ(Open(database, path), 0);
    VAttrDefAd* gain = database.FindAttrDef("Gain");
    ASSERT_NE(gain, nullptr);
    ASSERT_EQ(gain->GetAttrObjectType(), 7);
    VNodeAd* n2 = database.FindNode("N2");
    VMessageAd* m1 = database.FindMessage("M1");
    VSignalAd* a = database.FindSignal("A");
    ASSERT_TRUE(n2 && m1 && a);

    // An unknown value type is answered before the object is looked for (no such object here).
    VAttrDefAd* level = database.FindAttrDef("Level");
    const int valueType = level->GetRow().valueType.value;
    level->GetRow().valueType.value = 6;
    VAttrValAd* refused = reinterpret_cast<VAttrValAd*>(1);
    // The key 999999 belongs to no message. A missing object would stop the call with an
    // exception, so getting a plain code back shows that the value type was looked at first. The
    // row's own type is put back right after, as the database is used further.
    EXPECT_EQ(database.CreateDataAdImp({ 999999, DBSTATUS_S_OK }, *level->GetDbID(), 1, "", refused).Type(),
        VValidationResult::RuntimeError_UnexpectedCase);
    EXPECT_EQ(refused, nullptr);
    level->GetRow().valueType.value = valueType;

    VAttrValAd* made = nullptr;
    // A reception is named by three keys: the node N2, then the message M1 and the signal A. The
    // rowset of the new value proves that it went to the relation table.
    ASSERT_EQ(database.CreateDataAdImp(*n2->GetDbID(), *gain->GetDbID(), 3, "", made, *m1->GetDbID(), *a->GetDbID())
                  .Type(),
        0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetRowset(), &database.GetSession().GetRowsetAttrRelVal());
    // The range of the definition holds for relations as well: 11 is above the maximum of 10 and
    // answers 198, as it would for a plain object.
    EXPECT_EQ(database.CreateDataAdImp(*n2->GetDbID(), *gain->GetDbID(), 11, "", made, *m1->GetDbID(), *a->GetDbID())
                  .Type(),
        198);

    VSgbDatabase reopened;
    SaveAndReopen(database, reopened, path);
    VAttrDefAd* storedGain = reopened.FindAttrDef("Gain");
    // The same three keys have to find the value after reading, now taken from the reopened
    // objects, since keys of the first database need not be valid there.
    VAttrValAd* stored = reopened.FindAttrValue(*reopened.FindNode("N2")->GetDbID(), *storedGain->GetDbID(),
        *reopened.FindMessage("M1")->GetDbID(), *reopened.FindSignal("A")->GetDbID());
    ASSERT_NE(stored, nullptr) << qor::testing::readFile(path);
    EXPECT_EQ(stored->GetNumberValue(), 3);
}

TEST_F(CreateTest, ADefaultValueIsMadeWithoutBeingStored)
{
    const std::string path = File("default_value.dbc");
    VSgbDatabase database;
    ASSERT_EQ(Open(database, path), 0);
    VAttrDefAd* def = database.FindAttrDef("Level");
    VMessageAd* message = database.FindMessage("M1");
    const std::size_t values = database.GetAttrValList().size();
    VAttrValAd* made = nullptr;
    ASSERT_EQ(database.MakeDefaultAttrValAd(*message->GetDbID(), *def->GetDbID(), made).Type(), 0);
    ASSERT_NE(made, nullptr);
    // The number 5 is the default that the file gives for Level. The value is handed to the caller
    // alone: the list does not grow, and the attribute of the message still reports that it has no
    // value.
    EXPECT_EQ(made->GetNumberValue(), 5);
    EXPECT_EQ(database.GetAttrValList().size(), values);
    EXPECT_EQ(message->FindAttribute(*def)->GetAttrValAd(), nullptr);
    made->AddRef();
    made->Release();
}

// A value whose definition or object is not in the database stops with the one-key warning naming
// the value table, the table it points into and the key.
TEST_F(CreateTest, AValueForAMissingDefinitionOrObjectStopsWithTheForeignKeyWarning)
{
    const std::string path = File("broken_value_keys.dbc");
    VSgbDatabase database;
    ASSERT_EQ(Open(database, path), 0);
    // Both keys are copied from objects that exist, so each case below breaks exactly one of the
    // two references and leaves the other one valid.
    const VSgbKey level = *database.FindAttrDef("Level")->GetDbID();
    const VSgbKey m1 = *database.FindMessage("M1")->GetDbID();
    const VSgbKey missing { 987654, DBSTATUS_S_OK };
    struct Case
    {
        // The make function returns nothing because these calls are expected to end in an
        // exception; the case has the start of the warning instead of a code.
        const char* name;
        std::function<void(VAttrValAd*&)> make;
        std::string warning;
    };
    const std::string head
        = "A foreign key was violated. The table 'Sgb_Attribute_Value' references the table ";
    // Storing a value and making a default are both tried with each missing key. The warning names
    // Sgb_Attribute_Definition when the definition is missing and Message when the object is,
    // because Level is defined for messages.
    const std::vector<Case> cases = {
        { "value of a missing definition",
            [&](VAttrValAd*& made) { database.CreateDataAdImp(m1, missing, 1, "", made); },
            head + "'Sgb_Attribute_Definition' with the database ID '987654'" },
        { "default of a missing definition",
            [&](VAttrValAd*& made) { database.MakeDefaultAttrValAd(m1, missing, made); },
            head + "'Sgb_Attribute_Definition' with the database ID '987654'" },
        { "value of a missing message",
            [&](VAttrValAd*& made) { database.CreateDataAdImp(missing, level, 1, "", made); },
            head + "'Message' with the database ID '987654'" },
        { "default of a missing message",
            [&](VAttrValAd*& made) { database.MakeDefaultAttrValAd(missing, level, made); },
            head + "'Message' with the database ID '987654'" },
    };
    const std::size_t values = database.GetAttrValList().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorded texts are cleared for each case, so the first text afterwards is the
        // warning of this case and not of the one before.
        ui.clear();
        VAttrValAd* made = nullptr;
        EXPECT_THROW(c.make(made), VSgbAssertException);
        EXPECT_EQ(made, nullptr);
        const std::vector<std::string> texts = ui.texts();
        ASSERT_FALSE(texts.empty());
        // rfind with position 0 compares only the beginning, so the warning may go on after the
        // key.
        EXPECT_EQ(texts.front().rfind(c.warning, 0), 0u) << texts.front();
    }
    EXPECT_EQ(database.GetAttrValList().size(), values);
}

// Deleting.

TEST_F(CreateTest, ADeletedMappingLeavesItsMessageAndSignalOnlyWhenItsRowIsGone)
{
    // The same deletion is tried on a file opened for reading and on a writable one. The first
    // shows that a refused row leaves every link in place, the second that a deleted row takes
    // them all away.
    for (bool readOnly : { true, false }) {
        SCOPED_TRACE(readOnly ? "read-only" : "writable");
        const std::string path = File(readOnly ? "delete_ro.dbc" : "delete.dbc");
        VSgbDatabase database;
        ASSERT_EQ(Open(database, path, readOnly), 0);
        VMessageAd* message = database.FindMessage("M1");
        VSignalAd* signal = database.FindSignal("A");
        ASSERT_EQ(message->GetMessageSignals().size(), 1u);
        VMessageSignalAd* ms = message->GetMessageSignals().front();
        const VValidationResult result = database.DeleteDataAdImp(*ms);
        // The refusal names the kind of object and the mapping as message::signal. The lists must
        // be untouched, or the editor would show less than the file still holds.
        if (readOnly) {
            EXPECT_EQ(result.Code(), 275);
            EXPECT_EQ(result.Params(), (std::vector<std::string> { "Message - Signal", "M1::A" }));
            // Still in the file, so still in the editor.
            EXPECT_EQ(message->GetMessageSignals().size(), 1u);
            EXPECT_EQ(signal->GetMessageSignals().size(), 1u);
            EXPECT_EQ(database.GetMessageSignalList().size(), 2u);
            continue;
        }
        EXPECT_EQ(result.Code(), 0);
        EXPECT_TRUE(message->GetMessageSignals().empty());
        EXPECT_TRUE(signal->GetMessageSignals().empty());
        // Of the two mappings in the file, that of M2 is left. Deleting the mapping did not delete
        // the signal object itself, so the test does that as a step of its own before saving.
        EXPECT_EQ(database.GetMessageSignalList().size(), 1u);
        // The file holds no signal outside a message: the signal goes too.
        EXPECT_EQ(database.DeleteDataAdImp(*signal).Code(), 0);
        VSgbDatabase reopened;
        SaveAndReopen(database, reopened, path);
        EXPECT_TRUE(reopened.FindMessage("M1")->GetMessageSignals().empty());
        // The blank after A belongs to the search text: it keeps the search from matching a longer
        // signal name that starts with A.
        EXPECT_EQ(qor::testing::readFile(path).find("SG_ A "), std::string::npos);
    }
}

TEST_F(CreateTest, ADeletedValueLeavesItsDefinitionAndTheFile)
{
    const std::string path = File("delete_value.dbc");
    VSgbDatabase database;
    ASSERT_EQ(Open(database, path), 0);
    VAttrDefAd* def = database.FindAttrDef("Level");
    VMessageAd* message = database.FindMessage("M2");
    VAttrValAd* made = nullptr;
    ASSERT_EQ(database.CreateDataAdImp(*message->GetDbID(), *def->GetDbID(), 42, "", made).Type(), 0);
    // The count is taken after the value was created, so the deletion has to bring it down by one.
    const std::size_t values = database.GetAttrValList().size();
    EXPECT_EQ(database.DeleteDataAdImp(*made).Code(), 0);
    EXPECT_EQ(database.GetAttrValList().size(), values - 1);
    // The file holds no other value of the definition.
    for (VAttrValAd* value : def->GetValues())
        ADD_FAILURE() << "the definition still lists a value of " << value->GetDbID()->id;
    VSgbDatabase reopened;
    SaveAndReopen(database, reopened, path);
    // The search covers the value line of M2. The definition and its default also contain the name
    // Level and are meant to stay in the file.
    EXPECT_EQ(qor::testing::readFile(path).find("BA_ \"Level\" BO_ 200"), std::string::npos);
}

TEST_F(CreateTest, ADeletedDefinitionLeavesTheAttributesOfItsObjects)
{
    const std::string path = File("delete_definition.dbc");
    VSgbDatabase database;
    ASSERT_EQ(Open(database, path), 0);
    VAttrDefAd* def = database.FindAttrDef("Level");
    VMessageAd* message = database.FindMessage("M1");
    // The message must have the attribute before the deletion, otherwise its absence afterwards
    // would prove nothing.
    ASSERT_NE(message->FindAttribute(*def), nullptr);
    // The key is copied because the definition is not to be used after its deletion. The lookup by
    // key and the loop over the message's attributes both compare against the copy.
    const VSgbKey key = *def->GetDbID();
    EXPECT_EQ(database.DeleteDataAdImp(*def).Code(), 0);
    EXPECT_EQ(database.FindAttrDefByKey(key), nullptr);
    EXPECT_EQ(database.FindAttrDef("Level"), nullptr);
    for (const VSgbAttribute& attribute : message->GetAttributeList())
        EXPECT_NE(*attribute.GetAttrDefAd()->GetDbID(), key);
    VSgbDatabase reopened;
    SaveAndReopen(database, reopened, path);
    // The name is searched with its quotation marks, which finds the definition line, its default
    // and any value line alike. None of them may be left.
    EXPECT_EQ(qor::testing::readFile(path).find("\"Level\""), std::string::npos);
}

// The commands' entry point.

TEST_F(CreateTest, TheRequestOfACommandReachesTheCreationOfItsKind)
{
    const std::string path = File("request.dbc");
    VSgbDatabase database;
    ASSERT_EQ(Open(database, path), 0);
    VSgbCreateRequest request;
    // Kind 9 is a mapping. Its parts are the message and then the signal, and the integer is the
    // start bit, where -1 asks for a free one. A fills bits 0 to 7 of M1, so B is placed at bit 8.
    request.objectType = 9;
    request.parts = { database.FindMessage("M1"), database.FindSignal("B") };
    request.integer = -1;
    VDataAdRoot* made = nullptr;
    EXPECT_EQ(database.CreateDataAdImp(request, made).Code(), 0);
    auto* ms = dynamic_cast<VMessageSignalAd*>(made);
    ASSERT_NE(ms, nullptr);
    EXPECT_EQ(ms->GetStartBit(), 8);
    // The live object of a copy, and its deletion through the polymorphic entry point.
    const VMessageSignalAd copy(*ms);
    EXPECT_EQ(database.FindLiveObject(copy), ms);
    EXPECT_EQ(database.DeleteDataAdImp(*static_cast<VDataAdRoot*>(ms)).Code(), 0);
    EXPECT_EQ(database.FindLiveObject(copy), nullptr);
}

// Holds at least one object of each kind that the relations below need. N3 neither sends nor
// receives, so its relations are new ones, and P with its 16 bits has room for S with 4.
constexpr char kRequestBody[] = R"(BU_: N1 N2 N3
VAL_TABLE_ Levels 1 "high" 0 "low" ;
BO_ 100 M1: 8 N1
 SG_ A : 0|8@1+ (1,0) [0|255] "" N2
 SG_ P : 8|16@1+ (1,0) [0|65535] "" N2
BO_ 200 M2: 8 N2
 SG_ B : 0|8@1+ (1,0) [0|255] "" N1
 SG_ S : 8|4@1+ (1,0) [0|15] "" N1
EV_ Ev: 0 [0|10] "" 0 1 DUMMY_NODE_KORVID0 N1;
BA_DEF_ BO_ "Level" INT 0 100;
BA_DEF_DEF_ "Level" 5;
SIG_GROUP_ 100 G1 1 : A;
SIG_GROUP_ 200 G2 1 : B;
)";

TEST_F(CreateTest, EachKindOfRequestMakesAnObjectOfThatKindFromItsParts)
{
    const std::string path = testing::WriteDbc(std::string(testing::kHeader) + kRequestBody, "kinds.dbc");
    VSgbDatabase d;
    ASSERT_EQ(Open(d, path), 0) << ::testing::PrintToString(ui.texts());
    VNodeAd* n1 = d.FindNode("N1");
    VNodeAd* n2 = d.FindNode("N2");
    VNodeAd* n3 = d.FindNode("N3");
    VMessageAd* m1 = d.FindMessage("M1");
    VMessageAd* m2 = d.FindMessage("M2");
    VSignalAd* a = d.FindSignal("A");
    VSignalAd* p = d.FindSignal("P");
    VSignalAd* s = d.FindSignal("S");
    ASSERT_TRUE(n1 && n2 && n3 && m1 && m2 && a && p && s);
    // The mappings are looked up by the keys of message and signal, because requests for
    // receptions, group members and extended multiplexing take a mapping as a part and not the
    // signal.
    VMessageSignalAd* m1a = d.FindItem(*m1->GetDbID(), *a->GetDbID());
    VMessageSignalAd* m1p = d.FindItem(*m1->GetDbID(), *p->GetDbID());
    VMessageSignalAd* m2s = d.FindItem(*m2->GetDbID(), *d.FindSignal("S")->GetDbID());
    ASSERT_TRUE(m1a && m1p && m2s);
    VSignalGroupAd* g1 = d.FindSignalGroup("G1");
    VSignalGroupAd* g2 = d.FindSignalGroup("G2");
    VEnvVarAd* ev = d.FindEnvVar("Ev");
    VControlUnitAd* unit = d.GetControlUnitList().front();
    VNetworkAd* network = d.GetNetworkList().front();
    ASSERT_FALSE(d.GetValueTableList().empty());
    VValueTableAd* levels = d.GetValueTableList().front();
    VAttrDefAd* level = d.FindAttrDef("Level");
    ASSERT_TRUE(g1 && g2 && ev && unit && network && level);
    // Parts the file keeps no table for, made here: their pairs answer the missing table's code.
    auto* vehicle = new VVehicleAd(nullptr, d);
    vehicle->AddRef();
    auto* nodeGroup = new VNodeGroupAd(nullptr, d);
    nodeGroup->AddRef();
    auto* unitGroup = new VControlUnitGroupAd(nullptr, d);
    unitGroup->AddRef();

    // A row with code 0 expects an object of the kind; any other code expects the pointer to be
    // cleared. Where the ends are given, they are compared with the owner's name and the object's
    // own name, joined by a slash.
    struct Case
    {
        const char* name;
        int kind;
        std::vector<VDataAdRoot*> parts;
        int code; ///< 0: an object of the kind is made
        const char* ends = nullptr; ///< owner/member of a made relation
        bool restoring = false;
    };
    // The rows run one after the other on the same database, and what one row makes is still there
    // for those that follow. In "kinds/N3" the network goes by the name of the opened file, and
    // "N1/Ev" shows that the first control unit is called N1.
    const std::vector<Case> cases = {
        { "attribute definition", 11, {}, 0 },
        { "control unit", 4, {}, 0 },
        { "environment variable", 20, {}, 0 },
        { "message", 8, {}, 0 },
        { "node", 6, {}, 0 },
        { "signal", 10, {}, 0 },
        { "signal group", 17, {}, 0 },
        { "value table", 22, {}, 0 },
        { "network", 2, {}, 213 },
        { "node group", 14, {}, 71 },
        { "vehicle", 0, {}, 221 },
        { "control unit group", 29, {}, 68 },
        { "control unit / environment variable", 21, { unit, ev }, 0, "N1/Ev" },
        { "network / node", 3, { network, n3 }, 0, "kinds/N3" },
        { "node / sent message", 35, { n3, m2 }, 0, "N3/M2" },
        { "node / received signal", 33, { n3, a }, 79 },
        { "node / sent signal", 34, { n3, a }, 80 },
        { "signal group / message signal", 18, { g2, m2s }, 0 },
        { "message / signal group", 19, { m1, g2 }, 0 },
        { "signal group in signal group", 17, { g1, g2 }, 0 },
        { "object / value table", 24, { s, levels }, 0 },
        { "reception", 7, { n3, m1a }, 0, "N3/A" },
        { "mapping", 9, { m2, a }, 0, "M2/A" },
        { "subsignal", 39, { p, s }, 0 },
        { "extended multiplexing", 45, { m1a, m1p }, 0 },
        { "value description", 23, { levels }, 0 },
        // A file keeps no transmitter of a reception, nor value description entries.
        { "reception from a transmitter", 7, { n2, m1p, n1 }, 216 },
        { "value description entry", 41, { n1, m1a, d.GetValueDescriptionList().front(), n2 }, 83 },
        { "gateway signal", 40, { n1, n2, n3, m1, m2, a, s }, 0 },
        { "control unit / node", 5, { unit, n3 }, 0 },
        { "vehicle / network", 1, { vehicle, network }, 223 },
        { "vehicle / control unit", 13, { vehicle, unit }, 222 },
        { "node group / node", 15, { nodeGroup, n3 }, 72 },
        { "network / node group", 16, { network, nodeGroup }, 73 },
        { "control unit group / control unit", 30, { unitGroup, unit }, 69 },
        { "vehicle / control unit group", 31, { vehicle, unitGroup }, 70 },
        // Parts of other kinds, or too few, are refused as unexpected.
        { "mapping of two messages", 9, { m1, m2 }, 282 },
        { "reception of a message", 7, { n3, m1 }, 282 },
        { "value description entry of three parts", 41, { n1, m1a, d.GetValueDescriptionList().front() }, 282 },
        { "gateway signal of six parts", 40, { n1, n2, n3, m1, m2, a }, 282 },
        { "value description without its table", 23, { m1 }, 282 },
        // A deleted network comes back on Undo although a new one could not be made.
        { "network restored", 2, {}, 0, nullptr, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VSgbCreateRequest request;
        request.objectType = c.kind;
        request.parts = c.parts;
        // The integer has a meaning that depends on the kind. For an attribute definition it is
        // the object type, here 8 for messages; for a mapping the -1 asks for a free start bit.
        // The other kinds get the -1 too.
        request.integer = c.kind == 11 ? 8 : -1;
        request.restoring = c.restoring;
        // The pointer starts as a value that is not null, so a refused request has to clear it for
        // the check to pass. It is never followed before the call has set it.
        VDataAdRoot* made = reinterpret_cast<VDataAdRoot*>(1);
        EXPECT_EQ(d.CreateDataAdImp(request, made).Code(), c.code);
        if (c.code != 0) {
            EXPECT_EQ(made, nullptr);
            continue;
        }
        if (!made) {
            ADD_FAILURE() << "nothing made";
            continue;
        }
        // The type of the object made must equal the kind that was asked for, which catches a
        // request that ends up in the creation of another kind.
        EXPECT_EQ(made->GetObjectType(), c.kind);
        // A relation is made between the parts given, in their order.
        // A relation between the parts given, in their order: its owner and its member.
        if (c.ends)
            EXPECT_EQ(made->GetOwnerName() + "/" + made->GetName(), c.ends);
    }
    // The parts built by hand are released only now, because the requests in the loop used them.
    unitGroup->Release();
    nodeGroup->Release();
    vehicle->Release();
    // An attribute value is asked by keys: the object's and the definition's, with the number.
    VSgbCreateRequest value;
    value.objectType = 12;
    // With the object's key alone the request is refused as unexpected and the pointer is cleared.
    // Once the definition's key is added as the second one, the same request succeeds and stores
    // 7.
    value.keys = { *m2->GetDbID() };
    value.number = 7;
    VDataAdRoot* made = reinterpret_cast<VDataAdRoot*>(1);
    EXPECT_EQ(d.CreateDataAdImp(value, made).Code(), 282);
    EXPECT_EQ(made, nullptr);
    value.keys.push_back(*level->GetDbID());
    EXPECT_EQ(d.CreateDataAdImp(value, made).Code(), 0);
    auto* number = dynamic_cast<VAttrValAd*>(made);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->GetNumberValue(), 7);
    // The value has to be found by the same two keys; the empty ones stand for the parts that only
    // a relation has.
    EXPECT_EQ(d.FindAttributeValue(*m2->GetDbID(), *level->GetDbID(), NoKey(), NoKey()), number);
}

// The columns differ from those of a new object, so a column that was not carried over shows up.
// Turned has the other byte order, a sign, a factor and an offset, and Plain starts at bit 20. The
// name Taken is used by a node and a message, which do not get in each other's way.
constexpr char kValuesSource[] = R"(BU_: N1 N2 Taken
VAL_TABLE_ Levels 1 "high" 0 "low" ;
BO_ 300 Taken: 6 N1
 SG_ Turned : 7|12@0- (0.5,-4) [-4|100] "rpm" N2
 SG_ Plain : 20|8@1+ (1,0) [0|255] "" N2
EV_ Fuel: 1 [0|50] "l" 3 7 DUMMY_NODE_KORVID0 N1;
)";

// A create that is given an object's values writes the row an assignment right after a plain create
// would have made, in every column and key, and both files save to the same bytes.
TEST_F(CreateTest, ACreateWithValuesWritesTheRowOfACreateAndAnAssignmentAfterIt)
{
    const std::string sourcePath = testing::WriteDbc(std::string(testing::kHeader) + kValuesSource, "values_source.dbc");
    VSgbDatabase source;
    ASSERT_EQ(Open(source, sourcePath), 0) << ::testing::PrintToString(ui.texts());
    VMessageAd* taken = source.FindMessage("Taken");
    VSignalAd* turned = source.FindSignal("Turned");
    VSignalAd* plain = source.FindSignal("Plain");
    ASSERT_TRUE(taken && turned && plain && source.FindEnvVar("Fuel") && !source.GetValueTableList().empty());
    VMessageSignalAd* mapping = source.FindItem(*taken->GetDbID(), *plain->GetDbID());
    ASSERT_NE(mapping, nullptr);

    // The source object is given as the values of the request. The message and signal names are
    // set for the mapping alone, as its parts must be objects of the destination.
    struct Case
    {
        const char* name;
        int kind;
        const VDataAdRoot* values;
        const char* text; ///< what the saved file shows of the new object
        const char* message = nullptr; ///< a mapping's parts in the destination
        const char* signal = nullptr;
    };
    // The mapping case joins M1 and B of the destination but takes its values from the mapping of
    // Plain. The file must therefore show B at start bit 20, while its size of 8 bits is its own.
    const Case cases[] = {
        { "signal of the other byte order", 10, turned, "Turned" },
        { "signal", 10, plain, "Plain" },
        { "message", 8, taken, "BO_ 300 Taken: 6 N1" },
        { "node", 6, source.FindNode("Taken"), "BU_: N1 N2 Taken" },
        { "value table", 22, source.GetValueTableList().front(), "VAL_TABLE_ Levels" },
        { "environment variable", 20, source.FindEnvVar("Fuel"), "EV_ Fuel" },
        { "mapping", 9, mapping, "SG_ B : 20|8@1+", "M1", "B" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.values, nullptr);
        std::string saved[2];
        std::string rows[2];
        // Way 0 creates a plain object and assigns the values to it, and way 1 hands the values to
        // the create. Each way gets a freshly written file and a database of its own, and the
        // results are compared after both are done.
        for (int way = 0; way < 2; ++way) {
            // New keys are counted on across databases. Without the reset the second way would get
            // other keys than the first, and the comparison of the rows, which contain the keys,
            // would fail for that reason alone.
            ResetNewKeyCounters();
            const std::string path = File(std::string("values_") + std::to_string(c.kind) + "_" + std::to_string(way) + ".dbc");
            VSgbDatabase d;
            ASSERT_EQ(Open(d, path), 0) << ::testing::PrintToString(ui.texts());
            VSgbCreateRequest request;
            request.objectType = c.kind;
            if (c.message) {
                request.parts = { d.FindMessage(c.message), d.FindSignal(c.signal) };
                request.integer = -1;
            }
            if (way == 1)
                request.values = c.values;
            VDataAdRoot* made = nullptr;
            ASSERT_LT(d.CreateDataAdImp(request, made).Code(), 120) << ::testing::PrintToString(ui.texts());
            ASSERT_NE(made, nullptr);
            // The source object comes from another database, so its key must not be taken over;
            // false is passed for setPrimaryKeys. Warnings are accepted here, as codes below 120
            // are in the create above.
            if (way == 0)
                ASSERT_LT(d.AssignDataAdImp(*made, *c.values, false).Code(), 120);
            // Each kind is reduced to one text made of the columns that matter for it, so both
            // ways can be compared with a single expectation. A mapping is described by its start
            // bit and the names of its two parts, the others with their key.
            if (auto* signal = dynamic_cast<VSignalAd*>(made))
                rows[way] = signal->GetName() + std::to_string(signal->GetByteOrder()) + std::to_string(signal->GetBitsize())
                    + std::to_string(signal->GetDbID()->id);
            else if (auto* message = dynamic_cast<VMessageAd*>(made))
                rows[way] = message->GetName() + std::to_string(message->GetCanId()) + std::to_string(message->GetDlc())
                    + std::to_string(message->GetDbID()->id);
            else if (auto* ms = dynamic_cast<VMessageSignalAd*>(made))
                rows[way] = std::to_string(ms->GetStartBit()) + ms->GetMessageAd().GetName() + ms->GetSignalAd().GetName();
            else
                rows[way] = made->GetDisplayText() + std::to_string(made->GetDbID()->id);
            // Both ways the database knows the new object as the counterpart of the one it copies.
            if (c.kind == 10)
                EXPECT_EQ(d.FindSignalCounterpart(*c.values), made);
            // A copied value table is found by the key it had in the source, a signal by the
            // source object itself. Way 1 must record this during the create, as no assignment
            // follows it.
            if (c.kind == 22)
                EXPECT_EQ(d.FindInValueTableCounterparts(c.values->GetDbID()->id), made);
            ASSERT_TRUE(d.Save()) << ::testing::PrintToString(ui.texts());
            d.Disconnect();
            saved[way] = qor::testing::readFile(path);
        }
        EXPECT_EQ(rows[1], rows[0]);
        EXPECT_EQ(saved[1], saved[0]);
        // Two equal files could both lack the new object. The text of the case is therefore looked
        // for as well.
        EXPECT_NE(saved[1].find(c.text), std::string::npos) << saved[1];
    }
}

// A request whose kind cannot be made leaves its values to no later create.
TEST_F(CreateTest, ValuesOfARefusedCreateReachNoLaterOne)
{
    const std::string sourcePath = testing::WriteDbc(std::string(testing::kHeader) + kValuesSource, "values_refused.dbc");
    VSgbDatabase source;
    ASSERT_EQ(Open(source, sourcePath), 0);
    const std::string path = File("values_refused_into.dbc");
    VSgbDatabase d;
    ASSERT_EQ(Open(d, path), 0);
    // The request carries the values of Plain but asks for a kind the file has no table for. The
    // values must be dropped along with the refusal, although they were never used.
    VSgbCreateRequest refused;
    refused.objectType = 0; // a vehicle: no table in a DBC file
    refused.values = source.FindSignal("Plain");
    VDataAdRoot* made = nullptr;
    EXPECT_GE(d.CreateDataAdImp(refused, made).Code(), 120);
    EXPECT_EQ(made, nullptr);
    // The next create is given no values. If those of the refused request were still waiting, this
    // signal would be called Plain; the search by name makes sure that no other signal took them
    // either.
    VSignalAd* fresh = nullptr;
    ASSERT_EQ(d.CreateDataAdImp(fresh).Type(), 0);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh->GetName(), "Plain");
    EXPECT_EQ(d.FindSignal("Plain"), nullptr);
}

} // namespace
} // namespace editor
